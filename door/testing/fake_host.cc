/*
 * Fake host calls: environment lookups come from the test's map, Exit throws SessionExit, and Exec
 * and RunCommandInterpreter record each call they are given.
 */
#include "door/testing/fake_host.h"

namespace door {

std::optional<std::string> FakeHost::GetEnv(const std::string& name) {
  auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

void FakeHost::Exit(int code) { throw SessionExit{code}; }

void FakeHost::Exec(const std::string& path, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& exec_env) {
  execs.push_back({path, args, exec_env});
  // With execError 0 the program replaced itself, so the session ends here; otherwise Exec returns
  // with errno set.
  if (execError == 0) throw SessionExit{0, true};
  errno = execError;
}

bool FakeHost::RunCommandInterpreter(const std::string& program, int terminal_fd) {
  shells.push_back(program);
  if (duringShell) duringShell(terminal_fd);
  return true;
}

}  // namespace door
