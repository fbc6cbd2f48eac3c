/*
 * Checks the error numbers ReadWholeFile gives for a missing file and a missing folder, and how
 * ErrorFromErrno maps several errno values.
 */
#include "game/file_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "game/test_util.h"

namespace game {
namespace {

TEST(FileReadTest, ErrorNumbers) {
  testing::ScratchDir dir;
  std::string contents;
  EXPECT_EQ(53, ReadWholeFile(dir.path(), "none", &contents).number());
  EXPECT_EQ(76, ReadWholeFile(dir.path() + "/missing", "none", &contents).number());
  dir.Write("plain", "x");
  // A plain file in place of the folder also gives 76, since ENOTDIR maps to kPathNotFound.
  EXPECT_EQ(76, ReadWholeFile(dir.path() + "/plain", "x", &contents).number());
  EXPECT_EQ(ErrorCode::kFileNotFound, ErrorFromErrno(ENOENT));
  EXPECT_EQ(ErrorCode::kDiskFull, ErrorFromErrno(ENOSPC));
  EXPECT_EQ(ErrorCode::kPermissionDenied, ErrorFromErrno(EACCES));
  EXPECT_EQ(ErrorCode::kPermissionDenied, ErrorFromErrno(EPERM));
  EXPECT_EQ(ErrorCode::kDeviceIoError, ErrorFromErrno(EIO));
  EXPECT_EQ(ErrorCode::kPathNotFound, ErrorFromErrno(ENOTDIR));
  EXPECT_EQ(ErrorCode::kPathFileAccessError, ErrorFromErrno(EBUSY));
}

}  // namespace
}  // namespace game
