#include "door/drop/command_line.h"

#include <cctype>
#include <cstdlib>

namespace door {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The usual decimal reading: leading blanks skipped, stops at the first
// character that does not belong to a number, nothing reads as 0.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words, const EnvLookup& env) {
  CommandLine cl;
  cl.words = words;
  cl.line = ParseLineOptions(words);
  bool irq_from_env = false;
  bool slash_or_star = false;
  for (const std::string& word : words) {
    if (IsLineOption(word)) continue;
    if (cl.configPath.empty()) {
      cl.configPath = word;
      continue;
    }
    std::string upper = Upper(word);
    if (upper == "LOCAL") cl.local = true;
    if (upper == "/FD") cl.fossil = true;
    if (upper == "%IRQ%") irq_from_env = true;
    if (upper.find('/') != std::string::npos || upper.find('*') != std::string::npos) slash_or_star = true;
    if (cl.irq == 0 && upper.size() > 1 && upper[0] == '/' && std::isdigit(static_cast<unsigned char>(upper[1]))) {
      cl.irq = Number(upper.substr(1, 2));
    }
  }
  if (Upper(cl.configPath) == "LOCAL") cl.local = true;
  if (irq_from_env && slash_or_star) {
    std::optional<std::string> value = env("IRQ");
    cl.irq = value ? Number(*value) : 0;
  }
  return cl;
}

}  // namespace door
