#include "door/spill_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace door {
namespace {

constexpr int64_t kGap = SpillGuard::kBurstGapMs;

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

TEST(SpillGuardTest, TheRestOfTheBurstGoesUpToEnter) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string kept;
  } cases[] = {
      {"an over-long name pasted, its Enter and the next answer",
       {{0, 'f'}, {0, ' '}, {1, 'Q'}, {1, '\r'}, {2, 'q'}},
       "q"},
      {"the paste coming in pieces while the door looks on",
       {{0, -1}, {40, 'f'}, {41, -1}, {80, 'Q'}, {81, -1}, {120, '\r'}, {121, -1}, {122, '2'}},
       "2"},
      {"a fast typist typing on, then answering the next prompt",
       {{1, -1}, {150, '9'}, {151, -1}, {320, '\r'}, {321, -1}, {900, 'N'}},
       "N"},
      {"a gap just short of the burst's", {{0, -1}, {kGap - 1, '5'}, {kGap, -1}, {2 * kGap - 1, '\r'}}, ""},
      {"Backspace is typing too", {{0, '\b'}, {1, '\r'}, {2, 'k'}}, "k"},
      {"other control keys pass", {{0, 27}, {1, '\t'}, {2, 'a'}, {3, '\r'}}, "\x1b\t"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kept, Kept(c.steps)) << c.what;
}

TEST(SpillGuardTest, AGapTheDoorSawEndsTheBurst) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string kept;
  } cases[] = {
      {"9999, half a second, then N", {{2, -1}, {500, 'N'}}, "N"},
      {"the gap exactly", {{0, -1}, {kGap, 'N'}, {kGap + 1, 'o'}}, "No"},
      {"a gap amid the rest of the line", {{0, -1}, {100, 'f'}, {101, -1}, {101 + kGap, 'Q'}}, "Q"},
      {"a quiet look alone ends it", {{0, -1}, {kGap, -1}, {kGap + 1, '5'}}, "5"},
      // The program took 9 s between the two prompts: the keys were there
      // before the next prompt went out.
      {"keys that waited while the door was busy", {{9000, 'f'}, {9000, '\r'}, {9001, -1}, {9002, '7'}}, "7"},
      // The next prompt went out at 2 s; a key 100 ms after it was typed
      // before the caller saw it.
      {"the gap counts from the door's look, not the full field", {{2000, -1}, {2100, 'f'}, {2101, '\r'}}, ""},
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
