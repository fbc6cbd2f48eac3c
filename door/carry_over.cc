#include "door/carry_over.h"

#include <charconv>
#include <map>
#include <sstream>

namespace door {
namespace {

// The session fields handed on, by their names in the text.
struct CarriedField {
  const char* name;
  int DoorSession::*field;
};

constexpr CarriedField kFields[] = {
    {"start", &DoorSession::doorStartMinute}, {"adjust", &DoorSession::timeAdjust},
    {"print", &DoorSession::printFlag},       {"page", &DoorSession::pageFlag},
    {"alarm", &DoorSession::alarm},           {"display", &DoorSession::localDisplay},
    {"ansi", &DoorSession::ansi},             {"colour", &DoorSession::colour},
};

bool ParseNumber(const std::string& text, long* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string EncodeCarryOver(const DoorSession& s, long pid) {
  std::ostringstream out;
  out << "pid=" << pid;
  for (const CarriedField& f : kFields) out << ";" << f.name << "=" << s.*(f.field);
  out << ";level=" << s.securityLevel;
  out << ";next=" << static_cast<int>(s.sysopNext.empty() ? ' ' : s.sysopNext[0]);
  return out.str();
}

bool ApplyCarryOver(const std::string& text, long pid, DoorSession& s) {
  std::map<std::string, long> values;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    size_t equals = item.find('=');
    long value = 0;
    if (equals == std::string::npos || !ParseNumber(item.substr(equals + 1), &value)) return false;
    values[item.substr(0, equals)] = value;
  }
  if (values.count("pid") == 0 || values["pid"] != pid) return false;
  for (const CarriedField& f : kFields) {
    if (values.count(f.name) == 0) return false;
  }
  if (values.count("level") == 0 || values.count("next") == 0) return false;
  long next = values["next"];
  if (next != ' ' && next != 'N' && next != 'X') return false;

  for (const CarriedField& f : kFields) s.*(f.field) = static_cast<int>(values[f.name]);
  s.securityLevel = static_cast<int32_t>(values["level"]);
  s.sysopNext = std::string(1, static_cast<char>(next));
  s.carriedOver = 1;
  return true;
}

}  // namespace door
