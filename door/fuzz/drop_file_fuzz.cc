// libFuzzer target for the configuration file and the drop-file readers,
// with the write-back of whatever was read. Built and run by
// scripts/fuzz-drop-files.sh.
//
// An input is one selector byte and then the files, separated by two
// record-separator bytes (0x1e 0x1e). The low four bits of the selector
// (modulo 12) choose what is read: 0 the configuration text alone, else the
// drop-file type. Bits 4-6 are the digit of a DORINFOx.DEF, bit 7 asks for
// a hang-up at the write-back. The files, in order:
//   text types:   the drop file, then the configuration's lines 2 and on
//   USERINFO.DAT: DOOR.SYS, USERINFO.DAT, configuration lines
//   PCBOARD.SYS:  PCBOARD.SYS, PCBOARD.DAT, the user file, configuration lines
//   USERS.SYS:    PCBOARD.SYS, PCBOARD.DAT, the user file, USERS.SYS,
//                 configuration lines
// Every file goes into one scratch directory, and lines 29 and 30 of
// PCBOARD.DAT are set to files in it, so nothing outside is read or written.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "door/drop/config_file.h"
#include "door/drop/drop_file.h"
#include "door/drop/drop_text.h"
#include "door/drop/drop_write.h"
#include "door/drop/session_facts.h"

namespace {

std::string scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

std::vector<std::string_view> Parts(std::string_view data) {
  std::vector<std::string_view> parts;
  for (size_t at; (at = data.find("\x1e\x1e")) != std::string_view::npos; data.remove_prefix(at + 2)) {
    parts.push_back(data.substr(0, at));
  }
  parts.push_back(data);
  return parts;
}

void Put(const std::string& name, std::string_view bytes) {
  std::ofstream out(scratch + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string SafePcboardDat(std::string_view text) {
  std::vector<std::string> lines = door::SplitLines(text, 200);
  if (lines.size() < 30) lines.resize(30);
  lines[28] = scratch + "/USERS";
  lines[29] = scratch + "/CALLER";
  return door::JoinCrLf(lines);
}

std::string DropFileName(int type, int digit) {
  switch (type) {
    case door::kPcboardSys: return "PCBOARD.SYS";
    case door::kUsersSys: return "USERS.SYS";
    case door::kDoorSys: return "DOOR.SYS";
    case door::kCallinfoBbs: return "callinfo.bbs";
    case door::kDorinfoDef: return "DORINFO" + std::to_string(digit) + ".DEF";
    case door::kSfdoorsDat: return "SFDOORS.DAT";
    case door::kUserinfoDat: return "USERINFO.DAT";
    case door::kGtuserBbs: return "GTUSER.BBS";
    case door::kTribbsSys: return "TRIBBS.SYS";
    default: return "door32.sys";
  }
}

// The files of the input, named for `type`; returns the configuration's
// lines 2 and on.
std::string_view PlaceFiles(int type, const std::vector<std::string_view>& parts, const std::string& name) {
  auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
  size_t next = 1;
  if (type == door::kPcboardSys || type == door::kUsersSys) {
    Put("PCBOARD.SYS", part(0));
    Put("PCBOARD.DAT", SafePcboardDat(part(1)));
    Put("USERS", part(2));
    next = 3;
    if (type == door::kUsersSys) Put("USERS.SYS", part(next++));
  } else if (type == door::kUserinfoDat) {
    Put("DOOR.SYS", part(0));
    Put(name, part(1));
    next = 2;
  } else {
    Put(name, part(0));
  }
  return part(next);
}

std::optional<std::string> Env(const std::string& name) {
  if (name == "PCBDIR") return scratch;
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/nd-drop-fuzz-XXXXXX";
  scratch = mkdtemp(pattern.data());
  atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  int selector = bytes[0];
  std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  int type = (selector & 0x0f) % 12;
  door::ClockTime now{2026, 12, 14, 12, 0, 0};

  if (type == 0 || type == 5) {
    door::ConfigFile config = door::ParseConfigText(data, Env);
    door::DropFileTypeOf(config.dropFilePath);
    while (door::NextConfigLine(config)) {
    }
    door::MinuteOfTimeText(data);
    return 0;
  }

  for (const auto& entry : std::filesystem::directory_iterator(scratch)) std::filesystem::remove_all(entry.path());
  std::string name = DropFileName(type, selector >> 4 & 7);
  std::string_view config_tail = PlaceFiles(type, Parts(data), name);
  std::string config_text = "%PCBDIR%/" + name + "\r\n" + std::string(config_tail);
  door::ConfigFile config = door::ParseConfigText(config_text, Env);

  door::SessionFacts session;
  session.doorStartMinute = 11 * 60 + 55;
  session.doorTitle = "Nova Drift";
  door::DropFileState state;
  door::DropResult read = door::ReadDropFile(config, Env, now, session, &state);
  if (!read.ok()) return 0;
  session.hangUp = selector >> 7;
  door::WriteResult written = door::WriteDropFile(session, state, now);
  if (!written.ok()) abort();  // everything read can be written back into the scratch directory
  return 0;
}
