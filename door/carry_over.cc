/*
 * Turns chosen session fields and a HandOff into one text of ";"-separated name=number items
 * headed by the writer's pid. The text is read back in two ways: ApplyCarryOver lays the session
 * values over a DoorSession, and CarriedHandOff fills a HandOff. Both parse the whole text with
 * ParseNamedNumbers first and refuse it unless its pid item matches the reader's. kFields drives
 * both the writing and the applying of the eight plain int fields through member pointers, so a
 * field added there travels both ways.
 */
#include "door/carry_over.h"

#include <map>
#include <optional>
#include <string_view>

#include "door/platform/text.h"

namespace door {
namespace {

// The session fields handed on, by their names in the text.
struct CarriedField {
  const char* name;
  // A pointer to an int member of DoorSession, so one loop can read or write each listed field.
  int DoorSession::*field;
};

constexpr CarriedField kFields[] = {
    {"start", &DoorSession::doorStartMinute}, {"adjust", &DoorSession::timeAdjust},
    {"print", &DoorSession::printFlag},       {"page", &DoorSession::pageFlag},
    {"alarm", &DoorSession::alarm},           {"display", &DoorSession::localDisplay},
    {"ansi", &DoorSession::ansi},             {"colour", &DoorSession::colour},
};

using Values = NamedNumbers;

// The "name=number" items of `text` when it is whole and written by `pid`.
std::optional<Values> ParseCarried(std::string_view text, long pid) {
  std::optional<Values> values = ParseNamedNumbers(text);
  if (!values) return std::nullopt;
  auto stamp = values->find("pid");
  if (stamp == values->end() || stamp->second != pid) return std::nullopt;
  return values;
}

void Append(std::string& out, const char* name, long value) {
  out += ';';
  out += name;
  out += '=';
  out += std::to_string(value);
}

// The descriptor under `name`, -1 when there is none.
int Descriptor(const Values& values, const char* name) {
  auto it = values.find(name);
  // A negative value or one above 65535 reads as -1, the same as a missing item, so a damaged
  // number never becomes a descriptor.
  return it != values.end() && it->second >= 0 && it->second <= 65535 ? static_cast<int>(it->second) : -1;
}

bool Flag(const Values& values, const char* name) {
  auto it = values.find(name);
  // Only exactly 1 is true; 0, 2 or a missing item are false.
  return it != values.end() && it->second == 1;
}

}  // namespace

std::string EncodeCarryOver(const DoorSession& s, long pid, const HandOff& handOff) {
  std::string out = "pid=" + std::to_string(pid);
  for (const CarriedField& f : kFields) Append(out, f.name, s.*(f.field));
  Append(out, "level", s.securityLevel);
  // The first character of sysopNext, or a blank when it is empty, is written as its character
  // code: "X" goes out as next=88.
  Append(out, "next", static_cast<int>(s.sysopNext.empty() ? ' ' : s.sysopNext[0]));
  Append(out, "socket", handOff.callerSocket);
  Append(out, "noterm", handOff.noSysopTerminal ? 1 : 0);
  Append(out, "greeted", handOff.greeted ? 1 : 0);
  Append(out, "serial", handOff.serialFd);
  Append(out, "who", handOff.nodeStatusFd);
  Append(out, "watch", handOff.watchSocketFd);
  Append(out, "sockino", handOff.watchSocketInode);
  Append(out, "signals", handOff.signalFd);
  // The zone is written only when its span is non-empty, and then as all three items together.
  if (handOff.zone.until > handOff.zone.from) {
    Append(out, "zone", handOff.zone.offsetSeconds);
    Append(out, "zonefrom", static_cast<long>(handOff.zone.from));
    Append(out, "zoneuntil", static_cast<long>(handOff.zone.until));
  }
  return out;
}

bool ApplyCarryOver(const std::string& text, long pid, DoorSession& s) {
  std::optional<Values> values = ParseCarried(text, pid);
  if (!values) return false;
  for (const CarriedField& f : kFields) {
    // Every kFields item must be present before anything is assigned, so a refused text leaves `s`
    // untouched.
    if (values->count(f.name) == 0) return false;
  }
  if (values->count("level") == 0 || values->count("next") == 0) return false;
  long next = (*values)["next"];
  // Only a blank, N or X is accepted; next=65 ('A') is refused.
  if (next != ' ' && next != 'N' && next != 'X') return false;

  for (const CarriedField& f : kFields) s.*(f.field) = static_cast<int>((*values)[f.name]);
  s.securityLevel = static_cast<int32_t>((*values)["level"]);
  s.sysopNext = std::string(1, static_cast<char>(next));
  s.carriedOver = 1;
  return true;
}

HandOff CarriedHandOff(const std::string& text, long pid) {
  HandOff handOff;
  std::optional<Values> values = ParseCarried(text, pid);
  if (!values) return handOff;
  handOff.handedOn = true;
  handOff.callerSocket = Descriptor(*values, "socket");
  handOff.noSysopTerminal = Flag(*values, "noterm");
  handOff.greeted = Flag(*values, "greeted");
  handOff.serialFd = Descriptor(*values, "serial");
  handOff.nodeStatusFd = Descriptor(*values, "who");
  handOff.watchSocketFd = Descriptor(*values, "watch");
  handOff.signalFd = Descriptor(*values, "signals");
  auto inode = values->find("sockino");
  // Only a positive inode is kept; anything else becomes 0.
  handOff.watchSocketInode = inode != values->end() && inode->second > 0 ? inode->second : 0;
  auto offset = values->find("zone");
  auto from = values->find("zonefrom");
  auto until = values->find("zoneuntil");
  // An offset beyond a day is no zone's.
  if (offset != values->end() && from != values->end() && until != values->end() && offset->second > -86400 &&
      offset->second < 86400) {
    handOff.zone = ZoneSpan{static_cast<int32_t>(offset->second), from->second, until->second};
  }
  return handOff;
}

}  // namespace door
