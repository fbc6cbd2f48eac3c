/*
 * Reads the BBS drop file that describes the caller and fills SessionFacts from it. ReadDropFile
 * copies the configuration's names and picks the format from the variable named by kBbsdevVariable
 * or from the drop-file path's ending. BBSDEV and PCBoard formats go to their own readers. Every
 * text format goes through ReadTextFile and ReadDropText, which split the text using LineCountOf
 * and pass it to a per-format reader. Each reader assigns fields by 1-based line number, so lines
 * a file lacks leave those fields as they were. After a successful read, an empty first name is
 * taken from the user name and localMode is recomputed from baudText.
 */
#include "door/drop/drop_file.h"

#include <algorithm>
#include <optional>

#include "door/platform/files.h"
#include "door/drop/drop_text.h"
#include "door/drop/shared_file.h"

namespace door {

namespace {

// -1 only for exactly "Y"; "y", "YES" and anything else give 0.
int YesFlag(const std::string& text) { return text == "Y" ? -1 : 0; }

// The port number of a port text such as "COM2" or "COM1:".
int PortNumber(const std::string& port_text) { return ReadNumber(Mid(port_text, 3)); }

// Port 0, as from a text with no number, and anything above 15 count as local.
bool PortIsLocal(int port) { return port < 1 || port > 15; }

// Overrides whatever speed the file gave with "LOCAL".
void MakeLocal(SessionFacts& s) {
  s.comPort = 0;
  s.localMode = 1;
  s.baudText = "LOCAL";
}

void SetLoginTime(SessionFacts& s, const std::string& hh_mm) {
  s.loginTimeText = hh_mm;
  s.loginMinute = MinuteOfTimeText(hh_mm);
}

void ReadDoorSys(std::vector<std::string>& L, const ClockTime& now, SessionFacts& s) {
  bool local_port = false;
  for (size_t n = 1; n <= L.size(); ++n) {
    const std::string t = Trim(L[n - 1]);
    switch (n) {
      case 1:
        s.comPort = PortNumber(t);
        local_port = PortIsLocal(s.comPort);
        break;
      case 2: s.baudText = t; break;
      case 4: s.nodeNumber = ReadNumber(t); break;
      case 5: s.lockedRate = t; break;
      case 6: s.localDisplay = YesFlag(t); break;
      case 7: s.printFlag = YesFlag(t); break;
      case 8: s.pageFlag = YesFlag(t); break;
      case 9: s.alarm = YesFlag(t); break;
      case 10: s.userName = t; break;
      case 15: s.securityLevel = ReadNumber(t); break;
      case 16: s.timesOn = ReadNumber(t); break;
      case 17:
        // An empty date stays empty rather than going back as "--".
        s.lastCallDate = t.empty() ? t : Mid(t, 0, 2) + "-" + Mid(t, 3, 2) + "-" + Right(t, 2);
        break;
      case 19: s.timeAllowed = ClampTo16(ReadNumber(t)); break;
      case 20: {
        L[19] = ToUpper(L[19]);
        const std::string graphics = ToUpper(t);
        // Compared after upper-casing, so "gr" or "Rip" also turn colour on.
        s.colour = graphics == "GR" || graphics == "RIP" ? -1 : 0;
        break;
      }
      case 21: s.pageLength = ReadNumber(t); break;
      case 26: s.userRecord = ReadNumber(t); break;
      case 28: s.uploads = ReadNumber(t); break;
      case 29: s.downloads = ReadNumber(t); break;
      case 38: s.errorCorrecting = t == "Y" ? 1 : 0; break;
      default: break;
    }
  }
  // The port decides over whatever speed line 2 gives.
  if (local_port) MakeLocal(s);
  const std::string login = L.size() >= 44 ? Trim(L[43]) : std::string();
  SetLoginTime(s, !login.empty() ? login : TimeText(now));
}

const char* SpeedOfCallinfoCode(const std::string& code) {
  static const char* const kSpeeds[] = {"2400", "300", "1200", "9600", "19200", "LOCAL"};
  // Only a single digit 0 to 5 is a code, indexing the table so that "1" gives "300" and "5" gives
  // "LOCAL". Any other text is kept as written.
  if (code.size() != 1 || code[0] < '0' || code[0] > '5') return nullptr;
  return kSpeeds[code[0] - '0'];
}

void ReadCallinfo(std::vector<std::string>& L, SessionFacts& s) {
  s.localDisplay = -1;
  s.nodeNumber = 1;
  for (size_t n = 1; n <= L.size(); ++n) {
    const std::string t = Trim(L[n - 1]);
    switch (n) {
      case 1: s.userName = t; break;
      case 2: {
        const char* speed = SpeedOfCallinfoCode(t);
        s.baudText = speed != nullptr ? speed : t;
        if (s.baudText == "LOCAL") s.localMode = 1;
        break;
      }
      case 4: s.securityLevel = ReadNumber(t); break;
      case 5: s.timeAllowed = ClampTo16(ReadNumber(t)); break;
      case 6: s.colour = t == "COLOR" ? -1 : 0; break;
      case 8: s.userRecord = ReadNumber(t); break;
      // Keeps the first five characters as the time text.
      case 11: SetLoginTime(s, Mid(t, 0, 5)); break;
      case 18: {
        std::string date = Mid(t, 0, 8);
        // Takes the first eight characters and turns every '/' into '-'.
        std::replace(date.begin(), date.end(), '/', '-');
        s.lastCallDate = date;
        break;
      }
      case 22: s.timesOn = ReadNumber(t); break;
      case 23: s.pageLength = ReadNumber(t); break;
      case 25: s.uploads = ReadNumber(t); break;
      case 26: s.downloads = ReadNumber(t); break;
      case 28:
        if (EqualsNoCase(t, "LOCAL")) {
          s.baudText = "LOCAL";
          s.localMode = 1;
        }
        break;
      case 29:
        s.comPort = PortNumber(t);
        if (PortIsLocal(s.comPort)) MakeLocal(s);
        break;
      case 31:
        if (!t.empty()) s.lockedRate = t;
        break;
      case 33:
        // Any text containing "MNP" gives -1, other text gives 0, and an empty line keeps the
        // earlier value.
        if (!t.empty()) s.errorCorrecting = t.find("MNP") != std::string::npos ? -1 : 0;
        break;
      case 35:
        if (!t.empty()) s.nodeNumber = std::max(1, static_cast<int>(ReadNumber(t)));
        break;
      default: break;
    }
  }
}

void ReadDorinfo(std::vector<std::string>& L, std::string_view path, const ClockTime& now, SessionFacts& s) {
  // The node is the eighth of the path's last twelve characters: a path ending "DORINFO3.DEF"
  // gives node 3, and anything reading below 1 gives 1.
  s.nodeNumber = std::max(1, static_cast<int>(ReadNumber(Mid(Right(path, 12), 7, 1))));
  bool local_port = false;
  for (size_t n = 1; n <= L.size(); ++n) {
    const std::string t = Trim(L[n - 1]);
    switch (n) {
      case 4:
        s.comPort = PortNumber(t);
        local_port = PortIsLocal(s.comPort);
        s.localMode = local_port ? 1 : 0;
        break;
      case 5:
        // Keeps the speed up to the first blank, so "2400 BAUD" gives "2400"; without a blank,
        // baudText is left unchanged.
        if (size_t blank = t.find(' '); blank != std::string::npos) s.baudText = t.substr(0, blank);
        break;
      case 7: s.firstName = t; break;
      case 8: s.userName = Trim(L[6]) + " " + t; break;
      case 10: s.colour = t == "0" ? 0 : -1; break;
      case 11: s.securityLevel = ReadNumber(t); break;
      case 12: s.timeAllowed = ClampTo16(ReadNumber(t)); break;
      default: break;
    }
  }
  // The port decides over the speed text, which local BBSes give as "0 BAUD".
  if (local_port) MakeLocal(s);
  s.localDisplay = -1;
  // Copied after MakeLocal, so a local call gets "LOCAL" here too.
  s.lockedRate = s.baudText;
  SetLoginTime(s, TimeText(now));
  s.timesOn = 1;
  s.lastCallDate = "01-01-80";
}

void ReadSfdoors(std::vector<std::string>& L, const ClockTime& now, SessionFacts& s) {
  s.localDisplay = -1;
  s.lastCallDate = DateText(now);
  SetLoginTime(s, TimeText(now));
  s.timesOn = 1;
  for (size_t n = 1; n <= L.size(); ++n) {
    const std::string t = Trim(L[n - 1]);
    switch (n) {
      case 1: s.userRecord = ReadNumber(t); break;
      case 2: s.userName = t; break;
      case 4: s.firstName = t; break;
      // A speed that reads as 0 marks the call local.
      case 5: s.baudText = ReadNumber(t) == 0 ? "LOCAL" : t; break;
      case 6: s.comPort = ReadNumber(t); break;
      case 7: s.timeAllowed = ClampTo16(ReadNumber(t)); break;
      case 10:
        // "TRUE" in any case turns on both ansi and colour.
        if (EqualsNoCase(t, "TRUE")) s.ansi = s.colour = -1;
        break;
      case 11: s.securityLevel = ReadNumber(t); break;
      case 12: s.uploads = ReadNumber(t); break;
      case 13: s.downloads = ReadNumber(t); break;
      case 15: {
        int32_t seconds = ReadNumber(t);
        // Seconds since midnight: 45296 gives hours 12 and minutes 34 joined with a colon.
        s.loginTimeText = DecimalText(seconds / 3600) + ":" + DecimalText(seconds % 3600 / 60);
        // The minutes used count from the log-on, as in the other formats; a
        // number that is no time of day leaves them counting from now.
        if (seconds >= 0 && seconds < 24 * 3600) s.loginMinute = seconds / 60;
        break;
      }
      case 21: s.errorCorrecting = EqualsNoCase(t, "TRUE") ? 1 : 0; break;
      case 24: s.nodeNumber = ReadNumber(t); break;
      default: break;
    }
  }
}

// Reads only five fields; ReadDropFile has already filled the rest from the DOOR.SYS beside this
// file, and these lines override it.
void ReadUserinfo(std::vector<std::string>& L, SessionFacts& s) {
  for (size_t n = 1; n <= L.size(); ++n) {
    const std::string t = Trim(L[n - 1]);
    switch (n) {
      case 1: s.userName = t; break;
      case 2: s.baudText = t; break;
      case 5: s.errorCorrecting = t == "Y" ? 1 : 0; break;
      case 6: SetLoginTime(s, Trim(Mid(t, 0, 5))); break;
      case 8: s.timeAllowed = ClampTo16(ReadNumber(t)); break;
      default: break;
    }
  }
}

// The privilege letter of GTUSER.BBS as a security level.
int GtuserLevel(char c) {
  // Levels fall along each range: '0' gives 62 down to '9' at 53, 'A' gives 52 down to 'Z' at 27,
  // 'a' gives 26 down to 'z' at 1, and anything else gives 63.
  if (c >= '0' && c <= '9') return 110 - c;
  if (c >= 'A' && c <= 'Z') return 117 - c;
  if (c >= 'a' && c <= 'z') return 123 - c;
  return 63;
}

void ReadGtuser(const std::string& line, const ConfigFile& config, const ClockTime& now, SessionFacts& s) {
  // b[1]..b[8]: 1-based positions of the field-separating blanks; a blank
  // that is not there is taken at the end of the line, so the fields after
  // it are empty.
  size_t b[9] = {0};
  // Takes a 1-based start and returns the 1-based position of the next blank at or after it.
  auto blank_from = [&line](size_t from) {
    size_t at = from <= line.size() ? line.find(' ', from - 1) : std::string::npos;
    return at == std::string::npos ? line.size() + 1 : at + 1;
  };
  for (int i = 1; i <= 6; ++i) b[i] = blank_from(b[i - 1] + 1);
  // Starts two past the sixth blank, so the character right after it is never taken as the seventh
  // blank.
  b[7] = blank_from(b[6] + 2);
  b[8] = blank_from(b[7] + 1);
  // b[from] as a 1-based position is also the 0-based start of the field. For "A FIRST LAST",
  // b[1]=2 and b[2]=8, so field(1,2) is Mid(line, 2, 5), giving "FIRST".
  auto field = [&line, &b](int from, int to) {
    return b[to] > b[from] ? Trim(Mid(line, b[from], b[to] - b[from] - 1)) : std::string();
  };

  // The line's first character is the privilege letter; an empty line gives level 63.
  s.securityLevel = GtuserLevel(line.empty() ? ' ' : line[0]);
  s.firstName = field(1, 2);
  std::string last = field(2, 3);
  std::replace(last.begin(), last.end(), ';', ' ');
  s.userName = s.firstName + " " + last;
  std::string speed = field(3, 4);
  // A field such as "19200,2400" gives a lockedRate of "19200" and a baudText of "2400".
  if (size_t comma = speed.find(','); comma != std::string::npos) {
    s.lockedRate = speed.substr(0, comma);
    s.baudText = speed.substr(comma + 1);
  } else {
    s.baudText = speed;
  }
  if (speed.find("LOCAL") != std::string::npos) {
    s.baudText = "LOCAL";
    s.localMode = 1;
  }
  s.colour = field(4, 5) == "ANSI" ? -1 : 0;
  s.lastCallDate = field(5, 6);
  // Uses the smaller of the two minute fields.
  int limit = std::min(ClampTo16(ReadNumber(field(6, 7))), ClampTo16(ReadNumber(field(7, 8))));
  // The line's last five characters are the log-on time.
  SetLoginTime(s, Right(line, 5));
  int since_login = (now.hour * 60 + now.minute) - s.loginMinute;
  // Wraps past midnight: a log-on at 23:50 and a current time of 00:10 give 10 - 1430 + 1440 = 20
  // minutes.
  if (since_login < 0) since_login += 1440;
  // The subtraction is done in 64 bits before clamping; a limit of 60 after 20 minutes leaves 40.
  s.timeAllowed = ClampTo16(int64_t{limit} - since_login);
  s.localDisplay = -1;
  s.comPort = config.gtuserComPort;
  s.nodeNumber = config.gtuserNode;
}

void ReadTribbs(std::vector<std::string>& L, const ClockTime& now, SessionFacts& s) {
  s.localDisplay = -1;
  SetLoginTime(s, TimeText(now));
  s.timesOn = 1;
  s.lastCallDate = "01-01-80";
  for (size_t n = 1; n <= L.size(); ++n) {
    std::string& t = L[n - 1];
    switch (n) {
      case 1: s.userRecord = ReadNumber(t); break;
      case 2:
        s.userName = t;
        // The first name is the text before the first blank; with no blank it stays empty and
        // ReadDropFile fills it in later.
        if (size_t blank = t.find(' '); blank != std::string::npos) s.firstName = t.substr(0, blank);
        break;
      case 4: s.securityLevel = ReadNumber(t); break;
      case 5: t = Trim(t); break;
      case 6: s.ansi = Trim(t) == "Y" ? -1 : 0; break;
      case 7: s.timeAllowed = ClampTo16(ReadNumber(t)); break;
      case 11: s.nodeNumber = ReadNumber(t); break;
      case 12: s.comPort = ReadNumber(t); break;
      case 13: s.baudText = t == "0" ? "LOCAL" : t; break;
      case 14: s.lockedRate = t == "0" ? s.baudText : t; break;
      case 16: s.errorCorrecting = Trim(t) == "Y" ? -1 : 0; break;
      case 18: s.sysopName = Trim(t); break;
      default: break;
    }
  }
}

void ReadDoor32(std::vector<std::string>& L, const ClockTime& now, SessionFacts& s, DropFileState* state) {
  for (size_t n = 1; n <= L.size(); ++n) {
    const std::string t = Trim(L[n - 1]);
    switch (n) {
      // The type and handle go into the state rather than into SessionFacts.
      case 1: state->commType = ReadNumber(t); break;
      case 2: state->commHandle = ReadNumber(t); break;
      case 3: s.baudText = t; break;
      case 5: s.userRecord = ReadNumber(t); break;
      case 6: s.userName = t; break;
      case 7:
        if (s.userName.empty()) s.userName = t;
        break;
      case 8: s.securityLevel = ReadNumber(t); break;
      case 9: s.timeAllowed = ClampTo16(ReadNumber(t)); break;
      case 10: s.ansi = s.colour = ReadNumber(t) >= 1 ? -1 : 0; break;
      case 11: s.nodeNumber = ReadNumber(t); break;
      default: break;
    }
  }
  if (state->commType == 0) s.baudText = "LOCAL";
  // A serial or socket caller is on "a port"; which one the line options
  // say (line_options.h).
  s.comPort = state->commType == 0 ? 0 : 1;
  s.lockedRate = s.baudText;
  s.localDisplay = -1;
  SetLoginTime(s, TimeText(now));
  s.timesOn = 1;
  s.lastCallDate = DateText(now);
}

// The place number reported with a failure for each format; an unknown type gives 0.
int CheckNumberOf(int type) {
  switch (type) {
    case kPcboardSys: return kPlacePcboardSys;
    case kUsersSys: return kPlaceUsersSys;
    case kDoorSys: return kPlaceDoorSys;
    case kCallinfoBbs: return kPlaceCallinfo;
    case kDorinfoDef: return kPlaceDorinfo;
    case kSfdoorsDat: return kPlaceSfdoors;
    case kUserinfoDat: return kPlaceUserinfo;
    case kGtuserBbs: return kPlaceGtuser;
    case kTribbsSys: return kPlaceTribbs;
    case kDoor32Sys: return kPlaceDoor32;
    case kBbsdevDrp: return kPlaceBbsdev;
    default: return 0;
  }
}

// Reads the text drop file of `type` at `spelled`, or when nothing is there
// under that spelling at `path` in any case (ReadWholeFileSpelledFirst);
// state->path becomes the file read. A missing file is kDropFileMissing at
// the type's check number.
DropResult ReadTextFile(int type, const std::string& spelled, const std::string& path, const ConfigFile& config,
                        const ClockTime& now, SessionFacts& s, DropFileState* state) {
  std::string text;
  // state->path receives the file tried or read, and a failure reports it.
  int error = ReadWholeFileSpelledFirst(spelled, path, kMaxDropTextBytes, &text, &state->path);
  if (error != 0) {
    DropFailure failure = error == kErrFileNotFound ? DropFailure::kDropFileMissing : DropFailure::kFileError;
    return DropResult::Fail(failure, error, CheckNumberOf(type), state->path);
  }
  ReadDropText(type, state->path, text, config, now, s, state);
  return DropResult{};
}

}  // namespace

int DropFileTypeOf(std::string_view path) {
  // The ending is matched after upper-casing, so any case in the configured path works.
  std::string p = ToUpper(path);
  if (EndsWith(p, "PCBOARD.SYS")) return kPcboardSys;
  if (EndsWith(p, "USERS.SYS")) return kUsersSys;
  if (EndsWith(p, "DOOR.SYS")) return kDoorSys;
  if (EndsWith(p, "CALLINFO.BBS")) return kCallinfoBbs;
  // Matches "DORINFO" anywhere in the last twelve characters, so any node digit and extension are
  // accepted.
  if (Right(p, 12).find("DORINFO") != std::string::npos) return kDorinfoDef;
  if (EndsWith(p, "SFDOORS.DAT")) return kSfdoorsDat;
  if (EndsWith(p, "USERINFO.DAT")) return kUserinfoDat;
  if (EndsWith(p, "GTUSER.BBS")) return kGtuserBbs;
  if (EndsWith(p, "TRIBBS.SYS")) return kTribbsSys;
  if (EndsWith(p, "DOOR32.SYS")) return kDoor32Sys;
  if (EndsWith(p, "BBSDEV.DRP")) return kBbsdevDrp;
  return kNoDropFile;
}

size_t LineCountOf(int type) {
  switch (type) {
    case kDoorSys: return 52;
    case kCallinfoBbs: return 36;
    case kDorinfoDef: return 13;
    case kSfdoorsDat: return 33;
    case kUserinfoDat: return 19;
    case kGtuserBbs: return 1;
    case kTribbsSys: return 18;
    case kDoor32Sys: return 11;
    default: return 0;
  }
}

void ReadDropText(int type, std::string_view path, std::string_view text, const ConfigFile& config,
                  const ClockTime& now, SessionFacts& s, DropFileState* state) {
  std::vector<std::string>& L = state->lines;
  L = SplitLines(text, LineCountOf(type));
  state->lineEnd = LineEndOf(text);
  switch (type) {
    case kDoorSys: ReadDoorSys(L, now, s); break;
    case kCallinfoBbs: ReadCallinfo(L, s); break;
    case kDorinfoDef: ReadDorinfo(L, path, now, s); break;
    case kSfdoorsDat: ReadSfdoors(L, now, s); break;
    case kUserinfoDat: ReadUserinfo(L, s); break;
    // GTUSER.BBS is a single trimmed line; an empty file reads as an empty line.
    case kGtuserBbs: ReadGtuser(L.empty() ? std::string() : Trim(L[0]), config, now, s); break;
    case kTribbsSys: ReadTribbs(L, now, s); break;
    case kDoor32Sys: ReadDoor32(L, now, s, state); break;
    default: break;
  }
}

DropResult ReadDropFile(ConfigFile& config, const EnvLookup& env, const ClockTime& now, SessionFacts& s,
                        DropFileState* state, int64_t epoch_now) {
  *state = DropFileState{};
  s.dropFilePath = config.dropFilePath;
  s.bbsName = config.bbsName;
  s.sysopName = config.sysopName;
  std::optional<std::string> bbsdev = env ? env(kBbsdevVariable) : std::nullopt;
  // A non-empty variable replaces the configured path and forces the BBSDEV format; an empty one
  // counts as unset.
  if (bbsdev && !bbsdev->empty()) s.dropFilePath = *bbsdev;
  int type = bbsdev && !bbsdev->empty() ? kBbsdevDrp : DropFileTypeOf(config.dropFilePath);
  s.dropFileType = type;
  // An unrecognised ending fails at place 0 with the configured path.
  if (type == kNoDropFile) return DropResult::Fail(DropFailure::kUnknownDropFile, 0, 0, config.dropFilePath);
  DropResult result;
  if (type == kBbsdevDrp) {
    // This branch is also reached when the configured path itself ends in BBSDEV.DRP, and then the
    // path's own spelling is used.
    const std::string& spelled = bbsdev && !bbsdev->empty() ? *bbsdev : config.dropFileAsWritten;
    std::string text;
    int error = ReadWholeFileSpelledFirst(spelled, s.dropFilePath, kMaxDropTextBytes, &text, &state->path);
    if (error != 0) {
      DropFailure failure = error == kErrFileNotFound ? DropFailure::kDropFileMissing : DropFailure::kFileError;
      return DropResult::Fail(failure, error, kPlaceBbsdev, state->path);
    }
    result = ReadBbsdevText(text, now, epoch_now, s, &state->bbsdev);
    // Records the file actually read, whatever path the reader set.
    result.path = state->path;
  } else if (type == kPcboardSys || type == kUsersSys) {
    state->path = ResolvePathSpelledFirst(config.dropFileAsWritten, config.dropFilePath);
    result = ReadPcboardFiles(type, state->path, env, s, &state->pcboard);
  } else {
    std::string spelled = config.dropFileAsWritten;
    if (type == kUserinfoDat) {
      // For USERINFO.DAT, the DOOR.SYS in the same folder is read into s first with a separate
      // state. Its failure ends the read, and the USERINFO lines then override its fields.
      state->path = ResolvePathSpelledFirst(spelled, config.dropFilePath);
      spelled = state->path;
      DropFileState beside;
      const std::string door_sys = DirectoryOf(state->path) + "DOOR.SYS";
      result = ReadTextFile(kDoorSys, "", door_sys, config, now, s, &beside);
      if (!result.ok()) return result;
    }
    if (type == kGtuserBbs) config.nextLine = std::max<size_t>(config.nextLine, 6);
    result = ReadTextFile(type, spelled, config.dropFilePath, config, now, s, state);
  }
  if (!result.ok()) return result;

  // Takes the name up to its first blank, or the whole name if it has none.
  if (s.firstName.empty()) s.firstName = s.userName.substr(0, s.userName.find(' '));
  // Recomputed for every format, so localMode ends as 1 exactly when baudText is "LOCAL".
  s.localMode = s.baudText == "LOCAL" ? 1 : 0;
  return result;
}

}  // namespace door
