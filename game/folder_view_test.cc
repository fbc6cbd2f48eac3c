#include "game/folder_view.h"

#include <gtest/gtest.h>

#include <string>

#include "game/file_read.h"
#include "game/test_util.h"

namespace game {
namespace {

TEST(FolderViewTest, FindsFilesWithoutRegardToCase) {
  testing::ScratchDir dir;
  dir.Write("3.PLT", "a");
  std::string actual;
  ASSERT_TRUE(FindFile(dir.path(), "3.plt", &actual));
  EXPECT_EQ("3.PLT", actual);
  dir.Write("3.plt", "b");
  ASSERT_TRUE(FindFile(dir.path(), "3.plt", &actual));
  EXPECT_EQ("3.plt", actual);  // the exact spelling wins
  EXPECT_FALSE(FindFile(dir.path(), "3.pl", &actual));
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(dir.path(), "3.plt", &contents).ok());
  EXPECT_EQ("b", contents);
  ASSERT_TRUE(ReadWholeFile(dir.path(), "3.Plt", &contents).ok());
  EXPECT_EQ("a", contents);  // of two other spellings, the first in byte order
}

}  // namespace
}  // namespace game
