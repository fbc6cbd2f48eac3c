// The process the door runs in: its environment, its end and its
// replacement by the other program. Tests swap in a fake that records.
#ifndef NOVADRIFT_DOOR_HOST_H_
#define NOVADRIFT_DOOR_HOST_H_

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace door {

class Host {
 public:
  virtual ~Host() = default;

  // Value of an environment variable, if set.
  virtual std::optional<std::string> GetEnv(const std::string& name) = 0;

  // Ends the process with `code`, terminals restored (see tty_restore.h).
  [[noreturn]] virtual void Exit(int code) = 0;

  // The running program's own file (to find the other program beside it).
  virtual std::string ProgramPath() = 0;

  // Replaces the process with `path`, keeping open descriptors (the caller's
  // line) and adding `env` to the environment. Returns only on failure, with
  // errno set.
  virtual void Exec(const std::string& path, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env) = 0;

  // Runs the command interpreter `program` (falling back to /bin/sh when it
  // cannot be started) on the terminal `terminal_fd` and waits until the
  // sysop leaves it. The terminal must already be in the modes the
  // interpreter expects. Returns false when no process could be started.
  virtual bool RunCommandInterpreter(const std::string& program, int terminal_fd) = 0;
};

class SystemHost : public Host {
 public:
  std::optional<std::string> GetEnv(const std::string& name) override;
  std::string ProgramPath() override;
  [[noreturn]] void Exit(int code) override;
  void Exec(const std::string& path, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env) override;
  bool RunCommandInterpreter(const std::string& program, int terminal_fd) override;
};

// Thrown by FakeHost::Exit so a test can see the end of a session, and by
// FakeHost::Exec for a program that started in this one's place.
struct FakeExit {
  int code;
  bool replaced = false;
};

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

#endif  // NOVADRIFT_DOOR_HOST_H_
