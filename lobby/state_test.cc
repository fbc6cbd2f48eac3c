#include "lobby/state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lobby {
namespace {

TEST(LoggedGamesTest, TheTextGoesAndComesBackInTheSameProcess) {
  const std::set<int> none, some{2, 5, 10};
  EXPECT_EQ("pid=812", LoggedGamesText(none, 812));
  EXPECT_EQ("pid=812;2=1;5=1;10=1", LoggedGamesText(some, 812));
  EXPECT_EQ(some, LoggedGamesOf(LoggedGamesText(some, 812), 812));
  EXPECT_EQ(none, LoggedGamesOf(LoggedGamesText(none, 812), 812));
}

// A text this process did not write, or a damaged one, logs every game
// anew: a line too many beats a game never logged.
TEST(LoggedGamesTest, AnyOtherTextNamesNoGame) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"another process", "pid=813;2=1;5=1"},
      {"empty", ""},
      {"no process", "2=1;5=1"},
      {"a word for a game", "pid=812;2=1;five=1"},
      {"game 0", "pid=812;0=1"},
      {"an empty item", "pid=812;;2=1"},
      {"a game without its mark", "pid=812;2"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::set<int>{}, LoggedGamesOf(c.text, 812)) << c.name;
}

}  // namespace
}  // namespace lobby
