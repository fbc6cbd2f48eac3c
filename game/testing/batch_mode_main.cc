// The game's tests run twice: with the file batches of this machine's
// kernel, and with --one-by-one, where every file call is made alone (the
// way of kernels that take no batches). Both must leave the same files.
#include <gtest/gtest.h>

#include <string_view>

#include "door/platform/file_batch.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--one-by-one") door::SetBatchMode(door::BatchMode::kOneByOne);
  }
  return RUN_ALL_TESTS();
}
