/*
 * Implements the host twice. SystemHost works on the real process: its environment,
 * /proc/self/exe, and std::exit or execv, restoring the terminals first. FakeHost answers from its
 * env map, throws FakeExit instead of exiting, and records each Exec call.
 */
#include "door/host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "door/tty_restore.h"

namespace door {

std::optional<std::string> SystemHost::GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string SystemHost::ProgramPath() {
  char path[4096];
  // readlink adds no terminator, so the returned length bounds the string; one buffer byte is held
  // back. Failure gives an empty path.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  return std::string(path, static_cast<size_t>(length));
}

void SystemHost::Exit(int code) {
  RestoreTerminals();
  std::exit(code);
}

void SystemHost::Exec(const std::string& path, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env) {
  std::vector<char*> argv;
  // The pointers point into `args`, which lives until execv takes them.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // execv hands over this process's environment, so setting the variables here passes them on.
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  // The terminals go back to how the new program expects to find them; it
  // sets them up again itself.
  RestoreTerminals();
  execv(path.c_str(), argv.data());
}

std::optional<std::string> FakeHost::GetEnv(const std::string& name) {
  auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

void FakeHost::Exit(int code) { throw FakeExit{code}; }

void FakeHost::Exec(const std::string& path, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& exec_env) {
  execs.push_back({path, args, exec_env});
  // A recorded call returns as a failed start does, with errno set.
  errno = ENOENT;
}

}  // namespace door
