// Memory services: blocks of words named by checked handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;

class MemoryTest : public GraxTest {};

TEST_F(MemoryTest, WordsAreCopiedOnlyInsideALiveBlock) {
  std::int32_t a = 0, b = 0;
  AllocBytes(40, a);  // 10 words
  AllocBytes(9, b);   // rounded up to 3 words
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_EQ(block_size(a), 10);
  EXPECT_EQ(block_size(b), 3);
  std::array<std::int32_t, 3> in{7, 8, 9}, out{};
  // Offset 1 is the word at the handle itself.
  EXPECT_TRUE(CopyAbsWords(a, 1, in, 3, 1));
  EXPECT_TRUE(CopyAbsWords(a + 2, -1, out, 2, 0));
  EXPECT_THAT(out, ElementsAre(7, 8, 0));
  EXPECT_TRUE(CopyAbsWords(a, 8, in, 3, 1));   // words 8..10
  EXPECT_FALSE(CopyAbsWords(a, 9, in, 3, 1));  // word 11 is past the block
  EXPECT_FALSE(CopyAbsWords(a, 0, in, 1, 1));  // before it
  EXPECT_FALSE(CopyAbsWords(a, 11, in, 1, 0)); // in the gap to the next block
  EXPECT_FALSE(CopyAbsWords(a, 1, in, 4, 0));  // more than the array holds
  EXPECT_FALSE(CopyAbsWords(12345, 1, in, 1, 1));
  FreeBlock(a);
  EXPECT_FALSE(CopyAbsWords(a, 1, out, 1, 0));
  EXPECT_EQ(block_size(a), 0);
  EXPECT_TRUE(CopyAbsWords(b, 1, in, 3, 1));
  // A new block never takes the handle of a freed one.
  std::int32_t c = 0;
  AllocBytes(40, c);
  EXPECT_NE(c, a);
}

TEST_F(MemoryTest, ImpossibleSizesGetNoMemory) {
  std::int32_t id = -1;
  AllocBytes(0, id);
  EXPECT_EQ(id, 0);
  AllocBytes(std::int64_t{1} << 40, id);
  EXPECT_EQ(id, 0);
}

}  // namespace
}  // namespace blm
