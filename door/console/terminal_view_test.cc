#include "door/console/terminal_view.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/platform/cp437.h"

namespace door {
namespace {

// What an independent terminal emulator (pyte, run by Debian's Python)
// shows after reading a sequence of byte chunks: one snapshot per chunk.
struct Snapshot {
  int row = 0;  // cursor, 1-based
  int column = 0;
  bool hidden = false;
  std::vector<std::string> text;     // 25 rows, UTF-8
  std::vector<std::string> colours;  // 25 rows of "fg/bg/bold" words
};

constexpr char kPyteScript[] = R"(import sys, pyte
screen = pyte.Screen(80, 25)
stream = pyte.Stream(screen)
out = []
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        stream.feed(f.read().decode("utf-8"))
    c = screen.cursor
    out.append("SNAPSHOT %d %d %d" % (c.y + 1, c.x + 1, 1 if c.hidden else 0))
    for y in range(25):
        out.append("".join(screen.buffer[y][x].data for x in range(80)))
    for y in range(25):
        row = screen.buffer[y]
        out.append(" ".join("%s/%s/%d" % (row[x].fg, row[x].bg, row[x].bold) for x in range(80)))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
)";

class Pyte {
 public:
  Pyte() {
    std::string pattern = ::testing::TempDir() + "pyte-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~Pyte() {
    for (const std::string& f : files_) unlink(f.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }

  void Feed(const std::string& bytes) { chunks_.push_back(bytes); }

  // Runs the emulator over every chunk fed so far.
  std::vector<Snapshot> Run() {
    std::vector<Snapshot> snapshots;
    if (dir_.empty()) {
      ADD_FAILURE() << "no temporary directory";
      return snapshots;
    }
    std::string command = "/usr/bin/python3 " + Write("view.py", kPyteScript);
    for (size_t i = 0; i < chunks_.size(); ++i) {
      command += " " + Write("chunk" + std::to_string(i), chunks_[i]);
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      ADD_FAILURE() << "cannot run " << command;
      return snapshots;
    }
    std::string out;
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "pyte run failed (is python3-pyte installed for /usr/bin/python3?)";

    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
      Snapshot s;
      int hidden = 0;
      if (sscanf(line.c_str(), "SNAPSHOT %d %d %d", &s.row, &s.column, &hidden) != 3) break;
      s.hidden = hidden != 0;
      for (int i = 0; i < 25 && std::getline(lines, line); ++i) s.text.push_back(line);
      for (int i = 0; i < 25 && std::getline(lines, line); ++i) s.colours.push_back(line);
      snapshots.push_back(std::move(s));
    }
    EXPECT_EQ(snapshots.size(), chunks_.size()) << out.substr(0, 2000);
    return snapshots;
  }

 private:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path;
  }

  std::string dir_;
  std::vector<std::string> files_;
  std::vector<std::string> chunks_;
};

// pyte names them in ANSI order; this table lists them the PC way round.
const char* PcColourName(int pc) {
  static constexpr const char* kNames[8] = {"black", "blue",    "green", "cyan",
                                            "red",   "magenta", "brown", "white"};
  return kNames[pc & 7];
}

// Differences between the model and the emulator, at most a few, as text.
std::string Compare(const Screen& screen, const Snapshot& got) {
  std::ostringstream diff;
  int reported = 0;
  auto report = [&](const std::string& what) {
    if (reported++ < 8) diff << what << "\n";
  };
  if (got.text.size() != 25 || got.colours.size() != 25) return "incomplete snapshot";
  for (int r = 1; r <= Screen::kRows; ++r) {
    std::string want_text;
    std::string want_colours;
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const Cell& cell = screen.at(r, c);
      AppendCp437AsUtf8(cell.ch, want_text);
      if (c > 1) want_colours += ' ';
      want_colours += std::string(PcColourName(cell.attr & 7)) + "/" +
                      PcColourName((cell.attr >> 4) & 7) + "/" + ((cell.attr & 8) ? "1" : "0");
    }
    if (got.text[r - 1] != want_text) {
      report("row " + std::to_string(r) + " text\n  got:  " + got.text[r - 1] +
             "\n  want: " + want_text);
    }
    if (got.colours[r - 1] != want_colours) {
      std::istringstream g(got.colours[r - 1]), w(want_colours);
      std::string gw, ww;
      for (int c = 1; g >> gw && w >> ww; ++c) {
        if (gw != ww) {
          report("cell " + std::to_string(r) + "," + std::to_string(c) + " colours " + gw +
                 ", want " + ww);
        }
      }
    }
  }
  if (got.row != screen.row() || got.column != screen.column()) {
    report("cursor at " + std::to_string(got.row) + "," + std::to_string(got.column) + ", want " +
           std::to_string(screen.row()) + "," + std::to_string(screen.column()));
  }
  if (got.hidden == screen.cursorVisible()) report("cursor visibility");
  return diff.str();
}

// A deterministic stream of numbers for scattering edits.
class Lcg {
 public:
  int Next(int bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(bound));
  }

 private:
  uint64_t state_ = 12345;
};

// The screens a caller would see: a framed menu in colours, every glyph of
// the code page, every colour pair, then a run of changes; after each
// Render the emulator must show exactly the model.
TEST(TerminalViewPyte, EmulatorShowsWhatTheModelHolds) {
  Screen screen;
  TerminalView view;
  Pyte pyte;
  std::vector<Screen> expected;
  auto render = [&](const std::string& before = "") {
    pyte.Feed(before + view.Render(screen));
    expected.push_back(screen);
  };

  // 1. A framed menu written the way the game writes it.
  screen.Write("\x1b[0;1;33;44m\x1b[2J");
  screen.Write("\x1b[2;10H\xc9" + std::string(40, '\xcd') + "\xbb");
  for (int r = 3; r <= 6; ++r) screen.Write("\x1b[" + std::to_string(r) + ";10H\xba\x1b[40C\xba");
  screen.Write("\x1b[7;10H\xc8" + std::string(40, '\xcd') + "\xbc");
  screen.Write("\x1b[3;12H\x1b[0;1;37;44mNOVA DRIFT \x1b[0;36;44m\xb3 \x1b[1;31mcaf\x82");
  screen.Write("\x1b[0;5;35;47m blink ");
  screen.Write("\x1b[4;12H\x1b[0;7;32m reversed \x1b[0;8m hidden ");
  screen.Write("\x1b[0;30;47m\xb0\xb1\xb2\xdb\xdc\xdf");
  // 2. Every glyph, through Put so that 0-31 show as glyphs.
  for (int b = 0; b < 256; ++b) {
    screen.Put(9 + b / 64, 1 + b % 64, Cell{static_cast<uint8_t>(b), 0x07});
  }
  // 3. Every foreground on every background.
  for (int a = 0; a < 128; ++a) {
    screen.Put(14 + a / 64, 1 + a % 64, Cell{'#', static_cast<Attribute>(a)});
  }
  screen.Write("\x1b[22;80H");
  render(TerminalView::Begin());

  // 4. Small changes: a word recoloured, bright to normal and back, the
  // cursor hidden and moved.
  screen.Write("\x1b[3;12H\x1b[0;33;44mNOVA\x1b[0;1;37mX\x1b[0;37mY\x1b[1;37mZ");
  screen.ShowCursor(false);
  screen.SetCursor(25, 1);
  render();

  // 5. The window scrolls under a status bar.
  screen.SetWindow(1, 23);
  for (int c = 1; c <= 80; ++c) screen.Put(24, c, Cell{0xC4, 0x1F});
  screen.SetCursor(23, 1);
  for (int i = 0; i < 7; ++i) {
    screen.Write("\x1b[0;" + std::to_string(31 + i) + "mscroll line " + std::to_string(i) + "\r\n");
  }
  screen.ShowCursor(true);
  render();

  // 6. Scattered edits, a few rounds.
  Lcg rng;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 150; ++i) {
      screen.Put(1 + rng.Next(25), 1 + rng.Next(80),
                 Cell{static_cast<uint8_t>(rng.Next(256)), static_cast<Attribute>(rng.Next(256))});
    }
    screen.SetCursor(1 + rng.Next(25), 1 + rng.Next(80));
    render();
  }

  // 7. Nothing changed.
  const std::string idle = view.Render(screen);
  EXPECT_EQ(idle, "");

  // 8. Someone scribbled on the terminal; after Invalidate the view repaints.
  pyte.Feed("\x1b[0;35;42m\x1b[5;5Hjunk junk junk\x1b[20;70Hmore junk\x1b[?25l");
  expected.push_back(screen);  // not compared: the junk
  view.Invalidate();
  render();

  const std::vector<Snapshot> snapshots = pyte.Run();
  ASSERT_EQ(snapshots.size(), expected.size());
  for (size_t i = 0; i < snapshots.size(); ++i) {
    if (i == snapshots.size() - 2) continue;  // the junk
    EXPECT_EQ(Compare(expected[i], snapshots[i]), "") << "after render " << i;
  }
}

// The escape sequences in `bytes` (ESC [ ... final), in order.
std::vector<std::string> Sequences(const std::string& bytes) {
  std::vector<std::string> found;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    size_t j = i + 2;
    while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
    found.push_back(bytes.substr(i, j + 1 - i));
    i = j;
  }
  return found;
}

int CountEnding(const std::vector<std::string>& sequences, char final_byte) {
  int n = 0;
  for (const std::string& s : sequences) n += s.back() == final_byte;
  return n;
}

TEST(TerminalView, FirstRenderDrawsEverythingThenNothing) {
  Screen screen;
  TerminalView view;
  const std::string first = view.Render(screen);
  EXPECT_GE(first.size(), 2000u);
  EXPECT_EQ(view.Render(screen), "");
}

TEST(TerminalView, OneChangedCellIsOneMoveAndOneCharacter) {
  Screen screen;
  TerminalView view;
  view.Render(screen);
  screen.Put(10, 5, Cell{'A', 0x07});
  // Same colours as the last cell drawn, so no SGR; the cursor goes back home.
  EXPECT_EQ(view.Render(screen), "\x1b[10;5HA\x1b[H");
}

TEST(TerminalView, AdjacentCellsShareOneMoveAndOneColourChange) {
  Screen screen;
  TerminalView view;
  view.Render(screen);
  screen.Write("\x1b[12;30H\x1b[1;33;44mHELLO WORLD");
  const std::string out = view.Render(screen);
  const std::vector<std::string> seqs = Sequences(out);
  EXPECT_EQ(CountEnding(seqs, 'm'), 1) << out;
  EXPECT_EQ(seqs.size(), 2u) << "one move, one colour; the cursor stays after the text: " << out;
  EXPECT_NE(out.find("HELLO WORLD"), std::string::npos);
}

TEST(TerminalView, SpacedChangesOnOneRowUseShortMoves) {
  Screen screen;
  TerminalView view;
  view.Render(screen);
  screen.Put(7, 10, Cell{'a', 0x07});
  screen.Put(7, 14, Cell{'b', 0x07});
  screen.SetCursor(7, 1);
  EXPECT_EQ(view.Render(screen), "\x1b[7;10Ha\x1b[3Cb\r");
}

TEST(TerminalView, CursorOnlyChanges) {
  Screen screen;
  TerminalView view;
  view.Render(screen);
  screen.ShowCursor(false);
  EXPECT_EQ(view.Render(screen), "\x1b[?25l");
  screen.ShowCursor(true);
  screen.SetCursor(3, 1);
  EXPECT_EQ(view.Render(screen), "\x1b[?25h\x1b[3H");
  screen.SetCursor(3, 80);
  EXPECT_EQ(view.Render(screen), "\x1b[79C");
}

// pyte does not model blinking, so this one is read from the bytes.
TEST(TerminalView, BlinkTurnsOnAndOff) {
  Screen screen;
  TerminalView view;
  view.Render(screen);
  screen.Put(1, 1, Cell{'*', 0x8C});
  std::vector<std::string> seqs = Sequences(view.Render(screen));
  ASSERT_EQ(CountEnding(seqs, 'm'), 1);
  for (const std::string& s : seqs) {
    if (s.back() == 'm') {
      EXPECT_EQ(s, "\x1b[91;5m");
    }
  }
  screen.Put(1, 1, Cell{'*', 0x0C});
  seqs = Sequences(view.Render(screen));
  ASSERT_EQ(CountEnding(seqs, 'm'), 1);
  for (const std::string& s : seqs) {
    if (s.back() == 'm') {
      EXPECT_EQ(s, "\x1b[25m");
    }
  }
}

TEST(TerminalView, BeginAndEndSwapScreens) {
  EXPECT_NE(TerminalView::Begin().find("\x1b[?1049h"), std::string::npos);
  const std::string end = TerminalView::End();
  EXPECT_NE(end.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(end.find("\x1b[0m"), std::string::npos);
  EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos);
}

}  // namespace
}  // namespace door
