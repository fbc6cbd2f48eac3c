// A process for tests: it records what the door asks of it, and its Exit
// and a successful Exec end the session by throwing SessionExit.
#ifndef NOVADRIFT_DOOR_TESTING_FAKE_HOST_H_
#define NOVADRIFT_DOOR_TESTING_FAKE_HOST_H_

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "door/platform/host.h"

namespace door {

// What a test catches to see the end of a session.
using FakeExit = SessionExit;

class FakeHost : public Host {
 public:
  std::map<std::string, std::string> env;
  struct ExecCall {
    std::string path;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
  };
  std::vector<ExecCall> execs;
  // errno of a program that cannot be started; 0: it starts, and Exec ends
  // this program as a real replacement does (FakeExit, replaced).
  int execError = ENOENT;
  std::string programPath = "/opt/novadrift/nd1";
  // The interpreters "run" so far; `duringShell`, when set, is called in
  // place of the sysop's work in it.
  std::vector<std::string> shells;
  std::function<void(int terminal_fd)> duringShell;

  std::optional<std::string> GetEnv(const std::string& name) override;
  std::string ProgramPath() override { return programPath; }
  [[noreturn]] void Exit(int code) override;
  void Exec(const std::string& path, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& exec_env) override;
  bool RunCommandInterpreter(const std::string& program, int terminal_fd) override;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_TESTING_FAKE_HOST_H_
