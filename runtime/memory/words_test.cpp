/*
 * Exercises allocation and release of word blocks through the MEMAL and MEMFR calls, checking
 * offsets, contents and usage counts. The tests share the process-wide word spaces, so usage is
 * compared with a starting value instead of zero, and blocks are freed at the end of a test. A
 * limit set on a space likewise outlives the test unless it is lifted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "runtime/memory/memory.h"
#include "runtime/messages/messages.h"

namespace blm {
namespace {

TEST(WordMemoryTest, BlocksAreDisjointAndAddressedFromTheBase) {
  WordSpace<std::int32_t>& base = word_memory();
  const std::int64_t before = base.words_in_use();
  std::int32_t a = -1, b = -1;
  EXPECT_EQ(MEMAL1(10, base, a), a);
  MEMAL1(20, base, b);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  // Both blocks are filled before either is read back, so an overlap would show as overwritten
  // values.
  for (std::int32_t i = 0; i < 10; ++i) base[a + i] = 1000 + i;
  std::int32_t* pb = base.block(b);
  for (std::int32_t i = 0; i < 20; ++i) pb[i] = 2000 + i;
  for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(base[a + i], 1000 + i);
  for (std::int32_t i = 0; i < 20; ++i) EXPECT_EQ(base[b + i], 2000 + i);
  EXPECT_EQ(base.words_in_use(), before + 30);
  MEMFR1(base, a);
  MEMFR1(base, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(base.words_in_use(), before);
}

TEST(WordMemoryTest, LargeBlocksSpanSlotsAndGoBack) {
  WordSpace<std::int32_t>& base = word_memory();
  const std::int64_t before = base.words_in_use();
  // 196,625 words: above the small-block size, so the block takes four whole slots, the last
  // holding 17 words.
  const std::int32_t n = 3 * WordSpace<std::int32_t>::kSlotWords + 17;
  std::int32_t off = 0;
  MEMAL3(n, base, off);
  ASSERT_NE(off, 0);
  std::int32_t* p = base.block(off);
  std::iota(p, p + n, 0);
  EXPECT_EQ(base[off + n - 1], n - 1);
  EXPECT_EQ(base[off + WordSpace<std::int32_t>::kSlotWords], WordSpace<std::int32_t>::kSlotWords);
  EXPECT_EQ(base.size_of(off), n);
  MEMFR1(base, off);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(base.words_in_use(), before);
}

TEST(WordMemoryTest, RealWordsAndTheDrawingFamily) {
  WordSpace<float>& base = real_memory();
  std::int32_t off = 0;
  MEMAL2(4, base, off);
  ASSERT_NE(off, 0);
  for (int i = 0; i < 4; ++i) base[off + i] = 0.5f * static_cast<float>(i);
  EXPECT_EQ(base[off + 3], 1.5f);
  MEMFR2(base, off);
  EXPECT_EQ(off, 0);
}

TEST(WordMemoryTest, FreedBlocksAreReusedAndEmptyBlocksAreDistinct) {
  WordSpace<std::int32_t>& base = word_memory();
  std::int32_t a = 0;
  MEMAL1(93, base, a);
  const std::int32_t first = a;
  MEMFR1(base, a);
  MEMAL1(93, base, a);
  // Small blocks are recycled by exact size, last freed first, so the same offset returns.
  EXPECT_EQ(a, first);
  std::int32_t e1 = 0, e2 = 0;
  MEMAL1(0, base, e1);
  MEMAL1(0, base, e2);
  EXPECT_NE(e1, 0);
  EXPECT_NE(e2, 0);
  EXPECT_NE(e1, e2);
  MEMFR1(base, a);
  MEMFR1(base, e1);
  MEMFR1(base, e2);
}

TEST(WordMemoryTest, FailedAllocationGivesOffsetZero) {
  WordSpace<std::int32_t>& base = word_memory();
  std::int32_t off = 5;
  EXPECT_EQ(MEMAL1(-1, base, off), 0);
  EXPECT_EQ(off, 0);
  // The limit is inclusive: 101 more words fail, 100 just reach it.
  base.set_limit(base.words_in_use() + 100);
  off = 5;
  EXPECT_EQ(MEMAL1(101, base, off), 0);
  EXPECT_EQ(off, 0);
  MEMAL1(100, base, off);
  EXPECT_NE(off, 0);
  base.set_limit(-1);
  MEMFR1(base, off);
  MEMFR1(base, off);  // OFF 0: nothing
  EXPECT_EQ(off, 0);
}

TEST(WordMemoryTest, FreeingWhatIsNoBlockIsAnIllegalUse) {
  WordSpace<std::int32_t>& base = word_memory();
  std::int32_t off = 0;
  MEMAL1(8, base, off);
  std::int32_t inside = off + 3;
  // The exit happens in a child process, so the block at off is still live here afterwards.
  EXPECT_EXIT(MEMFR1(base, inside), ::testing::ExitedWithCode(1), "");
  MSGILL("NO ABORT", " ", 0);
  MEMFR1(base, inside);  // reported, not stopped: the offset stays
  EXPECT_EQ(inside, off + 3);
  std::int32_t twice = off;
  MEMFR1(base, off);
  // Requested again, ahead of the second report that has to return.
  MSGILL("NO ABORT", " ", 0);
  MEMFR1(base, twice);
  // off is 0 by now; inside - 3 still gives the block's old offset.
  EXPECT_EQ(twice, inside - 3);
}

TEST(WordMemoryTest, Identification) {
  // The string sizes set the padded widths; the x filling shows that blank texts overwrite too.
  std::string tag(8, 'x'), desc(10, 'x'), version(8, 'x'), f4(2, 'x'), f5(2, 'x'), date(11, 'x');
  STOIDN(tag, desc, version, f4, f5, date);
  EXPECT_EQ(tag, "STOVAK  ");
  EXPECT_EQ(desc, std::string(10, ' '));
  EXPECT_EQ(version, "2.1-03  ");
  EXPECT_EQ(f4, "  ");
  EXPECT_EQ(f5, "  ");
  EXPECT_EQ(date, "10-FEB-2004");
}

}  // namespace
}  // namespace blm
