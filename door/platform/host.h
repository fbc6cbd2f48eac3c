// The process the door runs in: its environment, its end and its
// replacement by the other program. Tests swap in a fake that records.
#ifndef NOVADRIFT_DOOR_PLATFORM_HOST_H_
#define NOVADRIFT_DOOR_PLATFORM_HOST_H_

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

  // This program was started by the other one in its place (Exec, with the
  // other one's session handed on): the path it was started by names its own
  // file, so ProgramPath need not ask the system.
  virtual void StartedInPlace() {}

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
  void StartedInPlace() override;
  [[noreturn]] void Exit(int code) override;
  void Exec(const std::string& path, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env) override;
  bool RunCommandInterpreter(const std::string& program, int terminal_fd) override;

 private:
  std::string program_path_;  // known without asking (StartedInPlace)
};

// Ends a session without ending the process: thrown by a Host whose Exit
// does not end the process (a test's), for a plain end and for a program
// that started in this one's place. Every handler between the program and
// its caller lets it through.
struct SessionExit {
  int code;
  bool replaced = false;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_HOST_H_
