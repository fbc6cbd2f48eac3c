/*
 * Table test for ParseNamedNumbers: each text is paired with the map it must give, or with nothing
 * when any item lacks '=', has a bad or out-of-range number, or is empty between separators.
 */
#include "door/platform/text.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(ParseNamedNumbersTest, ItemsOfNameAndNumberOrNothing) {
  struct Case {
    const char* text;
    std::optional<NamedNumbers> want;
  } cases[] = {
      {"", NamedNumbers{}},
      {"pid=12", NamedNumbers{{"pid", 12}}},
      {"pid=12;3=7;ansi=-1", NamedNumbers{{"pid", 12}, {"3", 7}, {"ansi", -1}}},
      {"a=1;a=2", NamedNumbers{{"a", 2}}},
      {"pid=12;", NamedNumbers{{"pid", 12}}},
      {"pid", std::nullopt},
      {"pid=", std::nullopt},
      {"pid=1x", std::nullopt},
      {"pid= 1", std::nullopt},
      {"pid=1;;a=2", std::nullopt},
      {"pid=99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, ParseNamedNumbers(c.text)) << c.text;
}

}  // namespace
}  // namespace door
