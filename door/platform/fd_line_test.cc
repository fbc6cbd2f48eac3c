#include "door/platform/fd_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace door {
namespace {

// The caller's end of a line: the door's FdLine on one side, `fd` on the
// other. A line on standard input and output borrows descriptors 0 and 1
// and gives them back when the end goes (before any test output).
struct CallerEnd {
  std::unique_ptr<FdLine> line;
  int fd = -1;       // what the caller reads
  int keys = -1;     // where the caller would type, when apart from `fd`
  int door_fd = -1;  // the door's end, when the line does not own it
  int saved_in = -1;
  int saved_out = -1;

  CallerEnd() = default;
  CallerEnd(const CallerEnd&) = delete;
  CallerEnd& operator=(const CallerEnd&) = delete;
  ~CallerEnd() { Release(); }

  void Release() {
    line.reset();
    if (saved_in >= 0) dup2(saved_in, STDIN_FILENO), close(saved_in), saved_in = -1;
    if (saved_out >= 0) dup2(saved_out, STDOUT_FILENO), close(saved_out), saved_out = -1;
    for (int* open : {&fd, &keys, &door_fd}) {
      if (*open >= 0) close(*open), *open = -1;
    }
  }
};

void OverSocket(CallerEnd& end, LineSettings settings) {
  int fds[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  end.fd = fds[1];
  end.door_fd = fds[0];
  end.line = FdLine::Socket(fds[0], settings);
  ASSERT_NE(nullptr, end.line);
}

// A pseudo terminal opened by its name, as a serial device is.
void OverTerminal(CallerEnd& end, LineSettings settings) {
  int master = -1;
  int slave = -1;
  char name[128];
  ASSERT_EQ(0, openpty(&master, &slave, name, nullptr, nullptr));
  end.fd = master;
  end.line = FdLine::Serial(name, settings);
  close(slave);
  ASSERT_NE(nullptr, end.line);
}

// Pipes on standard input and output, as a BBS that redirects them leaves
// them: blocking.
void OverStdio(CallerEnd& end, LineSettings settings) {
  int in[2];
  int out[2];
  ASSERT_EQ(0, pipe(in));
  ASSERT_EQ(0, pipe(out));
  end.saved_in = dup(STDIN_FILENO);
  end.saved_out = dup(STDOUT_FILENO);
  dup2(in[0], STDIN_FILENO);
  dup2(out[1], STDOUT_FILENO);
  close(in[0]);
  close(out[1]);
  end.keys = in[1];
  end.fd = out[0];
  end.line = FdLine::Stdio(settings);
}

struct Kind {
  const char* name;
  std::function<void(CallerEnd&, LineSettings)> connect;
};
const Kind kKinds[] = {{"socket", OverSocket}, {"pseudo terminal", OverTerminal}, {"pipes", OverStdio}};

// More than any line holds unread.
const std::string kFlood(8 << 20, 'x');

TEST(FdLineTest, ACallerWhoStopsReadingIsGoneAfterTheStallLimit) {
  for (const Kind& kind : kKinds) {
    CallerEnd end;
    kind.connect(end, LineSettings{false, false, 100});
    if (end.line == nullptr) continue;  // reported by connect
    ASSERT_TRUE(end.line->Open()) << kind.name;
    end.line->Send(kFlood);  // returns instead of waiting for a reader
    bool lost = end.line->CarrierLost();
    bool blocking_again = !(fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK);
    end.Release();
    EXPECT_TRUE(lost) << kind.name;
    EXPECT_TRUE(blocking_again) << kind.name;  // standard output as the BBS gave it
  }
}

TEST(FdLineTest, ACallerWhoReadsGetsEveryByte) {
  for (const Kind& kind : kKinds) {
    CallerEnd end;
    // The stall limit is far beyond any pause of a reader on a busy machine.
    kind.connect(end, LineSettings{false, false, 20 * 1000});
    if (end.line == nullptr) continue;
    ASSERT_TRUE(end.line->Open()) << kind.name;
    size_t received = 0;
    std::thread reader([&] {
      char buffer[4096];
      while (received < kFlood.size()) {
        ssize_t got = read(end.fd, buffer, sizeof buffer);
        if (got <= 0) break;
        received += static_cast<size_t>(got);
      }
    });
    end.line->Send(kFlood);
    reader.join();
    bool lost = end.line->CarrierLost();
    end.Release();
    EXPECT_EQ(kFlood.size(), received) << kind.name;
    EXPECT_FALSE(lost) << kind.name;
  }
}

void Type(const CallerEnd& end, const std::string& bytes) {
  int to = end.keys >= 0 ? end.keys : end.fd;
  ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(to, bytes.data(), bytes.size()));
}

std::string ReadAll(FdLine& line) {
  std::string got;
  for (int c = line.ReadByte(); c >= 0; c = line.ReadByte()) got.push_back(static_cast<char>(c));
  return got;
}

// Once a look has emptied the line, keys typed after it wait in the line
// until the door writes to the caller or waits; then none is lost and each
// comes in order. A hang-up shows at the next wait as well.
TEST(FdLineTest, TheLineIsLookedAtAgainAfterTheDoorWritesOrWaits) {
  for (const Kind& kind : kKinds) {
    CallerEnd end;
    kind.connect(end, LineSettings{});
    if (end.line == nullptr) continue;
    ASSERT_TRUE(end.line->Open()) << kind.name;
    Type(end, "ab");
    EXPECT_EQ("", ReadAll(*end.line)) << kind.name;  // typed before the door's first wait
    end.line->Waited();
    EXPECT_EQ("ab", ReadAll(*end.line)) << kind.name;
    Type(end, "c");
    EXPECT_EQ("", ReadAll(*end.line)) << kind.name;  // not looked for: the next wait finds it
    end.line->Waited();
    EXPECT_EQ("c", ReadAll(*end.line)) << kind.name;
    Type(end, "d");
    end.line->Send("?");
    EXPECT_EQ("d", ReadAll(*end.line)) << kind.name;
    Type(end, "e");
    end.line->Purge();  // throws away all the caller sent, the latest too
    end.line->Waited();
    EXPECT_EQ("", ReadAll(*end.line)) << kind.name;
    EXPECT_FALSE(end.line->CarrierLost()) << kind.name;

    close(end.fd);  // the caller hangs up
    end.fd = -1;
    if (end.keys >= 0) close(end.keys), end.keys = -1;
    end.line->Waited();
    bool lost = end.line->CarrierLost();
    end.Release();
    EXPECT_TRUE(lost) << kind.name;
  }
}

}  // namespace
}  // namespace door
