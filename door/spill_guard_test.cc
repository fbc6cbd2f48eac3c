#include "door/spill_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace door {
namespace {

constexpr int64_t kPause = SpillGuard::kPauseMs;

// What happens after a full field: a key typed, or a look that found none.
struct Step {
  int64_t at_ms;
  int key;  // -1: a quiet look
};

// The keys of `steps` that get through, after a field filled at time 0.
std::string Kept(const std::vector<Step>& steps) {
  SpillGuard guard;
  guard.Start();
  std::string kept;
  for (const Step& s : steps) {
    if (s.key < 0) {
      guard.Quiet(s.at_ms);
    } else if (!guard.Swallows(static_cast<uint8_t>(s.key), s.at_ms)) {
      kept += static_cast<char>(s.key);
    }
  }
  return kept;
}

TEST(SpillGuardTest, TheRestOfTheLineGoesUpToEnterOrAPause) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string kept;
  } cases[] = {
      {"rest and Enter typed straight on",
       {{0, 'f'}, {100, ' '}, {200, 'Q'}, {300, '\r'}, {400, 'q'}},
       "q"},
      {"rest typed while the door looks on",
       {{0, -1}, {500, 'f'}, {600, -1}, {1500, 'Q'}, {1600, -1}, {2000, '\r'}, {2100, -1}, {2200, '2'}},
       "2"},
      {"a pause the door saw ends it", {{0, -1}, {kPause - 1, -1}, {kPause, '2'}, {kPause + 1, '3'}}, "23"},
      {"a shorter pause does not", {{0, -1}, {kPause - 1, '2'}, {kPause, -1}, {2 * kPause - 1, '3'}}, ""},
      {"a quiet look alone ends it", {{0, -1}, {kPause, -1}, {kPause + 1, '5'}}, "5"},
      {"time the door was busy is no pause", {{9000, '\r'}, {9001, -1}, {9002, '7'}}, "7"},
      {"Backspace is typing too", {{0, '\b'}, {1, '\r'}, {2, 'k'}}, "k"},
      {"other control keys pass", {{0, 27}, {1, '\t'}, {2, 'a'}, {3, '\r'}}, "\x1b\t"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kept, Kept(c.steps)) << c.what;
}

TEST(SpillGuardTest, NothingIsSwallowedBeforeAFieldFills) {
  SpillGuard guard;
  EXPECT_FALSE(guard.Swallows('x', 0));
  EXPECT_FALSE(guard.active());
}

}  // namespace
}  // namespace door
