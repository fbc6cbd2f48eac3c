#include "game/markers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <vector>

#include "game/directory_lock.h"
#include "game/hand_off.h"

#include "game/test_util.h"
#include "game/text_number.h"

namespace game {
namespace {

using testing::InChild;

// What another node finds when it tries to take game `game_no`: 0 taken,
// else the holder's node + 10.
int OtherNodeTries(const testing::ScratchDir& dir, int game_no, int node) {
  return InChild([&] {
    LockAttempt a;
    if (!TryLockGame(dir.path(), game_no, node, &a).ok()) return 99;
    return a.locked ? 0 : 10 + a.holderNode;
  });
}

TEST(MarkersTest, AGameLockIsHeldByTheProcessThatTookIt) {
  testing::ScratchDir dir;
  EXPECT_FALSE(GameLockExists(dir.path(), 3));
  LockAttempt a;
  ASSERT_TRUE(TryLockGame(dir.path(), 3, 2, &a).ok());
  EXPECT_TRUE(a.locked);
  EXPECT_EQ(" 3 \r\n 2 \r\n", dir.Read("3.loc"));
  EXPECT_TRUE(HoldsGameLock(dir.path(), 3));
  ASSERT_TRUE(TryLockGame(dir.path(), 3, 2, &a).ok());
  EXPECT_TRUE(a.locked);  // its own already

  EXPECT_EQ(12, OtherNodeTries(dir, 3, 5));
  EXPECT_EQ(12, OtherNodeTries(dir, 3, 2));  // the same number in another process owns nothing
  EXPECT_EQ(" 3 \r\n 2 \r\n", dir.Read("3.loc"));

  ASSERT_TRUE(ReleaseGameLock(dir.path(), 3).ok());
  EXPECT_FALSE(GameLockExists(dir.path(), 3));
  EXPECT_FALSE(HoldsGameLock(dir.path(), 3));
  EXPECT_TRUE(ReleaseGameLock(dir.path(), 3).ok());  // nothing to release is fine
  EXPECT_EQ(0, OtherNodeTries(dir, 3, 5));
}

// A lock file nobody holds is stale, whatever it holds, in any case of its
// name: the next node takes the game.
TEST(MarkersTest, StaleLocksAreTakenOver) {
  for (const char* contents : {" 4 \r\n 1 \r\n", "", "garbage"}) {
    for (const char* name : {"4.loc", "4.LOC"}) {
      testing::ScratchDir dir;
      dir.Write(name, contents);
      LockAttempt a;
      ASSERT_TRUE(TryLockGame(dir.path(), 4, 5, &a).ok());
      EXPECT_TRUE(a.locked) << name << " holding " << contents;
      EXPECT_EQ((std::set<std::string>{"4.loc"}), dir.Names()) << name;
      EXPECT_EQ(" 4 \r\n 5 \r\n", dir.Read("4.loc"));
      ASSERT_TRUE(ReleaseGameLock(dir.path(), 4).ok());
    }
  }
}

TEST(MarkersTest, ALockOfAnotherLivingProcessIsLeftAlone) {
  testing::ScratchDir dir;
  testing::OtherNodeHold other(dir, "4.LOC", " 4 \r\n 7 \r\n");
  LockAttempt a;
  ASSERT_TRUE(TryLockGame(dir.path(), 4, 7, &a).ok());
  EXPECT_FALSE(a.locked);
  EXPECT_EQ(7, a.holderNode);
  EXPECT_FALSE(HoldsGameLock(dir.path(), 4));
  ASSERT_TRUE(ReleaseGameLock(dir.path(), 4).ok());
  ASSERT_TRUE(RecoverStaleFiles(dir.path()).ok());
  EXPECT_TRUE(dir.Has("4.LOC"));
  GameLock lock;
  ASSERT_TRUE(ReadGameLock(dir.path(), 4, &lock).ok());
  EXPECT_EQ(4, lock.gameNo);
  other.Release();  // its process ends
  ASSERT_TRUE(TryLockGame(dir.path(), 4, 1, &a).ok());
  EXPECT_TRUE(a.locked);
  ASSERT_TRUE(ReleaseGameLock(dir.path(), 4).ok());
}

// The hold goes on in the program that replaces the taker (exec) and ends
// with its process, however it ends.
TEST(MarkersTest, TheHoldLastsThroughExecAndEndsWithTheProcess) {
  testing::ScratchDir dir;
  int ready[2];
  ASSERT_EQ(0, pipe(ready));
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    LockAttempt a;
    if (!TryLockGame(dir.path(), 6, 2, &a).ok() || !a.locked) _exit(1);
    std::string script = "echo ready >&" + std::to_string(ready[1]) + "; exec sleep 30";
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(2);
  }
  close(ready[1]);
  char buf[8];
  ASSERT_GT(read(ready[0], buf, sizeof buf), 0);  // written after the exec
  close(ready[0]);
  EXPECT_EQ(12, OtherNodeTries(dir, 6, 3));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(0, OtherNodeTries(dir, 6, 3));
}

// The program that replaces the taker takes the hold over only through a
// descriptor that is open on the game's lock file (in whatever case it is
// spelled) and holds its flock, named by text stamped with its own process id.
TEST(MarkersTest, AHoldIsTakenOverOnlyThroughTheLockFilesOwnDescriptor) {
  struct Case {
    const char* what;
    bool adopted;
    std::function<std::string(const testing::ScratchDir&, int fd)> text;  // in the child, before the take-over
  } cases[] = {
      {"its descriptor", true,
       [](const testing::ScratchDir&, int fd) { return "pid=" + std::to_string(getpid()) + ";3=" + std::to_string(fd); }},
      {"spelled in another case", true,
       [](const testing::ScratchDir& dir, int fd) {
         rename((dir.path() + "/3.loc").c_str(), (dir.path() + "/3.LOC").c_str());
         return "pid=" + std::to_string(getpid()) + ";3=" + std::to_string(fd);
       }},
      {"another process's text", false,
       [](const testing::ScratchDir&, int fd) { return "pid=" + std::to_string(getppid()) + ";3=" + std::to_string(fd); }},
      {"a closed descriptor", false,
       [](const testing::ScratchDir&, int) { return "pid=" + std::to_string(getpid()) + ";3=987"; }},
      {"another file's descriptor", false,
       [](const testing::ScratchDir& dir, int) {
         dir.Write("other", "x");
         int other = open((dir.path() + "/other").c_str(), O_RDWR);
         return "pid=" + std::to_string(getpid()) + ";3=" + std::to_string(other);
       }},
      {"a lock file made anew", false,
       [](const testing::ScratchDir& dir, int fd) {
         unlink((dir.path() + "/3.loc").c_str());
         dir.Write("3.loc", " 3 \r\n 2 \r\n");
         return "pid=" + std::to_string(getpid()) + ";3=" + std::to_string(fd);
       }},
  };
  for (const Case& c : cases) {
    testing::ScratchDir dir;
    LockAttempt a;
    ASSERT_TRUE(TryLockGame(dir.path(), 3, 2, &a).ok());
    const std::string text = HeldLocksText(getpid());
    const int fd = std::stoi(text.substr(text.find(";3=") + 3));
    EXPECT_EQ(c.adopted ? 1 : 0, InChild([&] {
                EXPECT_FALSE(HoldsGameLock(dir.path(), 3));  // the parent's, not the child's
                AdoptHeldLocks(dir.path(), c.text(dir, fd), getpid());
                return HoldsGameLock(dir.path(), 3) ? 1 : 0;
              }))
        << c.what;
    ASSERT_TRUE(ReleaseGameLock(dir.path(), 3).ok());
  }
}

TEST(MarkersTest, NodeMarker) {
  testing::ScratchDir dir;
  EXPECT_FALSE(NodeMarkerExists(dir.path(), 2));
  ASSERT_TRUE(WriteNodeMarker(dir.path(), 2, 7).ok());
  EXPECT_EQ(" 7 \r\n", dir.Read("2.nod"));
  EXPECT_TRUE(NodeMarkerExists(dir.path(), 2));
  int game = 0;
  ASSERT_TRUE(ReadNodeMarker(dir.path(), 2, &game).ok());
  EXPECT_EQ(7, game);
  EXPECT_EQ(ErrorCode::kFileNotFound, ReadNodeMarker(dir.path(), 3, &game).code());
}

// A marker counts as a return only when it is the node's own and its game's
// lock is held by this very process (handed on through the turn program).
TEST(MarkersTest, OnlyALiveMarkerIsAReturn) {
  testing::ScratchDir dir;
  LockAttempt a;
  ASSERT_TRUE(TryLockGame(dir.path(), 2, 1, &a).ok());
  ASSERT_TRUE(WriteNodeMarker(dir.path(), 1, 2).ok());
  ASSERT_TRUE(WriteHandOff(dir.path(), 1, {1, 2, 1, ""}).ok());
  int game = -1;
  EXPECT_EQ(0, InChild([&] {  // the same node number in a process that holds nothing
    int seen = -1;
    return TakeReturn(dir.path(), 1, &seen).ok() ? seen : 99;
  }));
  EXPECT_TRUE(dir.Has("1.nod"));  // live: left for its owner
  EXPECT_TRUE(dir.Has("PLAYER1.ND"));
  ASSERT_TRUE(TakeReturn(dir.path(), 1, &game).ok());
  EXPECT_EQ(2, game);
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_FALSE(HoldsGameLock(dir.path(), 2));
}

// The lobby takes its caller back inside one hold of the folder, around
// the return and the reads after it: the marker and the lock go, and no
// other node comes in between.
TEST(MarkersTest, AReturnInsideALongerHoldTakesItsFilesBack) {
  testing::ScratchDir dir;
  LockAttempt a;
  ASSERT_TRUE(TryLockGame(dir.path(), 2, 1, &a).ok());
  ASSERT_TRUE(WriteNodeMarker(dir.path(), 1, 2).ok());
  {
    DirectoryLock hold;
    ASSERT_TRUE(hold.Acquire(dir.path()).ok());
    int game = 0;
    ASSERT_TRUE(TakeReturn(dir.path(), 1, &game).ok());
    EXPECT_EQ(2, game);
    EXPECT_FALSE(NodeMarkerExists(dir.path(), 1));
    EXPECT_FALSE(GameLockExists(dir.path(), 2));
    EXPECT_FALSE(testing::AnotherProcessCanLock(dir));  // still this hold's
  }
  EXPECT_TRUE(testing::AnotherProcessCanLock(dir));
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_EQ(0, OtherNodeTries(dir, 2, 3));
}

TEST(MarkersTest, StaleMarkersLocksAndHandOffsAreRecovered) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  } cases[] = {
      {"a killed node's marker and lock", {{"1.nod", " 2 \r\n"}, {"2.loc", " 2 \r\n 1 \r\n"}}},
      {"an empty marker", {{"1.nod", ""}}},
      {"an empty lock", {{"2.loc", ""}}},
      {"a marker without its lock", {{"1.nod", " 3 \r\n"}}},
      {"a hand-off nobody took", {{"PLAYER1.ND", " 1 \r\n 2\r\n 1\r\n"}, {"1.nod", " 2 \r\n"}}},
  };
  for (const Case& c : cases) {
    testing::ScratchDir dir;
    for (const auto& [name, contents] : c.files) dir.Write(name, contents);
    int game = -1;
    ASSERT_TRUE(TakeReturn(dir.path(), 1, &game).ok()) << c.what;
    EXPECT_EQ(0, game) << c.what;
    EXPECT_TRUE(dir.Names().empty()) << c.what;
  }
}

// Another node's marker and hand-off stay while that node's process holds
// their game; its marker goes once the lock is another node's.
TEST(MarkersTest, AnotherNodesLiveFilesStay) {
  testing::ScratchDir dir;
  testing::OtherNodeHold node3(dir, "5.loc", " 5 \r\n 3 \r\n");
  dir.Write("3.nod", " 5 \r\n");
  dir.Write("PLAYER3.ND", " 1 \r\n 5\r\n 2\r\n");
  dir.Write("4.nod", " 5 \r\n");  // node 4 played game 5 before and was killed
  int game = -1;
  ASSERT_TRUE(TakeReturn(dir.path(), 1, &game).ok());
  EXPECT_EQ(0, game);
  EXPECT_EQ((std::set<std::string>{"5.loc", "3.nod", "PLAYER3.ND"}), dir.Names());
  node3.Release();
  ASSERT_TRUE(RecoverStaleFiles(dir.path()).ok());
  EXPECT_TRUE(dir.Names().empty());
}

TEST(MarkersTest, OpeningScreensTakeTurns) {
  struct Case {
    const char* counter;  // null: no file
    int screen;
    const char* left;
  } cases[] = {
      {" 1 \r\n", 1, " 2 \r\n"}, {" 2 \r\n", 2, " 1 \r\n"}, {" 5 \r\n", 1, " 1 \r\n"},
      {"0\r\n", 1, " 1 \r\n"},   {nullptr, 1, " 2 \r\n"},
      {"", 1, " 2 \r\n"},  // cut to nothing by a node that died rewriting it: as if missing
  };
  for (const Case& c : cases) {
    testing::ScratchDir dir;
    if (c.counter != nullptr) dir.Write("OPEN.FIL", c.counter);
    int screen = 0;
    ASSERT_TRUE(NextOpeningScreen(dir.path(), &screen).ok());
    EXPECT_EQ(c.screen, screen) << (c.counter ? c.counter : "none");
    int n = 0;
    ASSERT_TRUE(ReadOpenCounter(dir.path(), &n).ok());
    EXPECT_EQ(c.left, NumberLine(n)) << (c.counter ? c.counter : "none");
    EXPECT_EQ(1u, dir.Names().size());
  }
}

}  // namespace
}  // namespace game
