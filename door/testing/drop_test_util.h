// Helpers for the tests of the configuration file, the drop files and their
// write-back: a scratch directory, the fixtures of door/testdata, and a
// session read from a drop file.
#ifndef NOVADRIFT_DOOR_TESTING_DROP_TEST_UTIL_H_
#define NOVADRIFT_DOOR_TESTING_DROP_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "door/drop/config_file.h"
#include "door/drop/drop_file.h"
#include "door/drop/drop_write.h"
#include "door/platform/clock.h"
#include "door/session.h"

namespace door {

// A fixture file of door/testdata.
inline std::string TestDataPath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "testdata" / name).string();
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The lines of a file written with CR LF line ends; a line end of any other
// kind stays in the line, so the test sees it.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start) + "<no line end>");
  return lines;
}

// A directory of its own for each test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nd-drop-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The session fields every reader may fill, as one comparable record.
struct Caller {
  std::string userName, firstName, baudText, lockedRate;
  int comPort, nodeNumber, localMode;
  int32_t securityLevel;
  int timeAllowed, timesOn;
  std::string lastCallDate, loginTimeText;
  int loginMinute, userRecord;
  int32_t uploads, downloads;
  int pageLength, colour, ansi, errorCorrecting, localDisplay, printFlag, pageFlag, alarm;
};

inline Caller CallerOf(const DoorSession& s) {
  return Caller{s.userName,    s.firstName,       s.baudText,     s.lockedRate, s.comPort,      s.nodeNumber,
                s.localMode,   s.securityLevel,   s.timeAllowed,  s.timesOn,    s.lastCallDate, s.loginTimeText,
                s.loginMinute, s.userRecord,      s.uploads,      s.downloads,  s.pageLength,   s.colour,
                s.ansi,        s.errorCorrecting, s.localDisplay, s.printFlag,  s.pageFlag,     s.alarm};
}

inline void ExpectCaller(const Caller& want, const DoorSession& s, const std::string& what) {
  Caller got = CallerOf(s);
#define CHECK_FIELD(f) EXPECT_EQ(want.f, got.f) << what << ": " #f
  CHECK_FIELD(userName);
  CHECK_FIELD(firstName);
  CHECK_FIELD(baudText);
  CHECK_FIELD(lockedRate);
  CHECK_FIELD(comPort);
  CHECK_FIELD(nodeNumber);
  CHECK_FIELD(localMode);
  CHECK_FIELD(securityLevel);
  CHECK_FIELD(timeAllowed);
  CHECK_FIELD(timesOn);
  CHECK_FIELD(lastCallDate);
  CHECK_FIELD(loginTimeText);
  CHECK_FIELD(loginMinute);
  CHECK_FIELD(userRecord);
  CHECK_FIELD(uploads);
  CHECK_FIELD(downloads);
  CHECK_FIELD(pageLength);
  CHECK_FIELD(colour);
  CHECK_FIELD(ansi);
  CHECK_FIELD(errorCorrecting);
  CHECK_FIELD(localDisplay);
  CHECK_FIELD(printFlag);
  CHECK_FIELD(pageFlag);
  CHECK_FIELD(alarm);
#undef CHECK_FIELD
}

class DropFileTest : public ::testing::Test {
 protected:
  DropFileTest() {
    session.doorStartMinute = now.hour * 60 + now.minute - 5;  // the door started 5 minutes ago
  }

  // Copies the fixture `fixture` into the scratch directory as `name`.
  std::string Place(const std::string& fixture, const std::string& name) {
    std::string path = dir / name;
    WriteBytes(path, ReadBytes(TestDataPath(fixture)));
    return path;
  }
  std::string PlaceText(const std::string& name, const std::string& bytes) {
    WriteBytes(dir / name, bytes);
    return dir / name;
  }

  EnvLookup Env() {
    return [this](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
  }

  // Reads the drop file `name` of the scratch directory through a
  // configuration file that names it.
  DropResult Read(const std::string& name) {
    env["PCBDIR"] = dir.path();
    config = ParseConfigText("%PCBDIR%/" + name + "\r\nNova BBS\r\nSam\r\nSysop\r\n", Env());
    return ReadDropFile(config, Env(), now, session, &state);
  }

  WriteResult WriteBack() { return WriteDropFile(session, state, now); }

  ScratchDir dir;
  ClockTime now{2026, 12, 14, 12, 0, 0};
  std::map<std::string, std::string> env;
  ConfigFile config;
  DoorSession session;
  DropFileState state;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_TESTING_DROP_TEST_UTIL_H_
