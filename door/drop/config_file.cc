#include "door/drop/config_file.h"

#include <algorithm>

#include "door/platform/files.h"
#include "door/drop/drop_text.h"
#include "door/drop/shared_file.h"
#include "door/platform/host.h"

namespace door {

EnvLookup EnvOf(Host& host) {
  // Captures host by reference; every call reads the host's current environment.
  return [&host](const std::string& name) { return host.GetEnv(name); };
}

namespace {

const char* const kPathVariables[] = {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID"};

std::string SubstituteVariables(std::string path, const EnvLookup& env) {
  for (const char* name : kPathVariables) {
    // Each name is looked for as "%NAME%", and only its first occurrence is replaced.
    std::string token = std::string("%") + name + "%";
    size_t at = path.find(token);
    if (at == std::string::npos) continue;
    // An empty lookup function or an unset variable both put nothing in the token's place.
    std::optional<std::string> value = env ? env(name) : std::nullopt;
    path.replace(at, token.size(), value.value_or(""));
  }
  return path;
}

std::string LineOf(const std::vector<std::string>& lines, size_t number) {
  // Lines count from 1; a line past the end reads as empty, so a short file leaves later fields
  // blank.
  return number <= lines.size() ? lines[number - 1] : std::string();
}

// Lines 5 and 6: a port or node number, 1 when missing or below 1.
int AtLeastOne(const std::vector<std::string>& lines, size_t number) {
  // The clamped number gets a floor of 1: "0", "-3" and "x" give 1, and " 15 " gives 15.
  return std::max(1, static_cast<int>(ClampTo16(ReadNumber(LineOf(lines, number)))));
}

}  // namespace

ConfigFile ParseConfigText(std::string_view text, const EnvLookup& env) {
  ConfigFile config;
  config.lines = SplitLines(text, kMaxConfigBytes);
  // Upper-casing comes before substitution, so a token written "%pcbdrive%" still matches, while
  // substituted values keep their own case.
  config.dropFilePath = SubstituteVariables(ToUpper(Trim(LineOf(config.lines, 1))), env);
  // This spelling is tried first when the drop file is opened, before the search that ignores
  // case.
  config.dropFileAsWritten = SubstituteVariables(Trim(LineOf(config.lines, 1)), env);
  config.bbsName = Trim(LineOf(config.lines, 2));
  config.sysopName = Trim(LineOf(config.lines, 3)) + " " + Trim(LineOf(config.lines, 4));
  config.gtuserComPort = AtLeastOne(config.lines, 5);
  config.gtuserNode = AtLeastOne(config.lines, 6);
  return config;
}

DropResult ReadConfigFile(const std::string& path, const EnvLookup& env, ConfigFile* config) {
  std::string name = Trim(path);
  if (name.empty()) return DropResult::Fail(DropFailure::kNoConfigPath, 0, kPlaceConfigFile, "");
  std::string text, resolved;
  // resolved receives the path that was tried or found, and failures report it.
  if (int error = ReadWholeFileSpelledFirst(name, name, kMaxConfigBytes, &text, &resolved)) {
    // Only a missing file is kConfigMissing; every other error number becomes kFileError.
    DropFailure failure = error == kErrFileNotFound ? DropFailure::kConfigMissing : DropFailure::kFileError;
    return DropResult::Fail(failure, error, kPlaceConfigFile, resolved);
  }
  *config = ParseConfigText(text, env);
  return DropResult{};
}

std::optional<std::string> NextConfigLine(ConfigFile& config) {
  if (config.nextLine >= config.lines.size()) return std::nullopt;
  return config.lines[config.nextLine++];
}

}  // namespace door
