// Picture library files, checked word by word in real files: directory
// chains, data pages, free pages, the segment store writing through the
// staging array, closing and reopening.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "graphics/kernel/segments/library.h"
#include "graphics/kernel/segments/segments_test_support.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"

namespace blm {
namespace {

using namespace segment_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Trace = std::vector<std::string>;

constexpr std::int32_t kUnit = 40;

class LibraryTest : public SegmentTest {
 protected:
  void SetUp() override {
    SegmentTest::SetUp();
    file_ = dir_ / "pictures.lib";
    recording(0).kind = 0;
    NITDEV(72);
  }
  void TearDown() override {
    fio::close(kUnit);
    SegmentTest::TearDown();
  }
  void open_library(std::int32_t hashing, bool create = true) {
    ASSERT_EQ(fio::open(kUnit, {.file = file_.string(),
                                .status = create ? "REPLACE" : "OLD",
                                .access = "DIRECT",
                                .recl = 1024}),
              fio::kOk);
    ASSERT_EQ(library_attach(kUnit, create, 0, hashing), 0);
  }
  // Record index R of the file on disk: 256 words, little-endian.
  std::vector<std::int32_t> record(std::int32_t r) {
    const std::string bytes = read_file(file_);
    std::vector<std::int32_t> w(256);
    for (std::size_t i = 0; i < 256; ++i) {
      std::uint32_t v = 0;
      for (int b = 3; b >= 0; --b)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(r) * 1024 + 4 * i + b));
      w[i] = static_cast<std::int32_t>(v);
    }
    return w;
  }
  std::vector<std::int32_t> head(std::int32_t r, std::size_t n) {
    auto w = record(r);
    return {w.begin(), w.begin() + static_cast<std::ptrdiff_t>(n)};
  }
  // Segment SEGMENT with the data words 1..N (N multiple pieces of at
  // most 200 through the staging array).
  void segment_of(std::int32_t segment, std::int32_t n) {
    G1LIB(1, segment);
    std::int32_t next = 1;
    while (n > 0) {
      const std::int32_t piece = std::min(n, 200);
      std::vector<std::int32_t> words(static_cast<std::size_t>(piece));
      std::iota(words.begin(), words.end(), next);
      ASSERT_TRUE(CopyAbsWords(grax_state().lib.staging, 1, words, piece, 1));
      next += piece;
      n -= piece;
      if (piece == 200 && n > 0) {
        G1LIB(4, 0);
      } else {
        grax_state().ir.p[1] = piece;
        G1LIB(2, 0);
      }
    }
  }
  const std::array<std::int32_t, 32>& descriptor() { return grax_state().lib.table[0]; }
  fs::path file_;
};

TEST_F(LibraryTest, SegmentsAreHashedIntoDirectoryChains) {
  open_library(1);
  for (std::int32_t s : {5, 21, 261}) G1LIB(1, s);  // chains 0, 1 and 0
  G1LIB(5, 0);
  const auto h = head(0, 32);
  EXPECT_EQ(h[0], 33);
  EXPECT_EQ(h[1], kUnit);
  EXPECT_EQ(h[9], 0);   // transfers are not kept
  EXPECT_EQ(h[12], 3);
  EXPECT_EQ(h[13], 1);
  EXPECT_EQ(h[14], -1);
  EXPECT_EQ(h[15], 6);  // records 1..5 in use
  EXPECT_THAT(std::vector<std::int32_t>(h.begin() + 16, h.end()),
              ElementsAre(1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_THAT(head(1, 6), ElementsAre(0, 5, 2, 261, 5, 0));
  EXPECT_THAT(head(3, 4), ElementsAre(0, 21, 4, 0));
  EXPECT_THAT(head(2, 4), ElementsAre(-1, -1, 1, 0));
  // The header's first bytes as they lie in the file.
  EXPECT_EQ(read_file(file_).substr(0, 8), std::string("\x21\0\0\0\x28\0\0\0", 8));
}

TEST_F(LibraryTest, TheHundredTwentyEighthSegmentOfAChainTakesASecondPage) {
  open_library(0);  // two chains by parity
  for (std::int32_t s = 2; s <= 256; s += 2) G1LIB(1, s);
  G1LIB(5, 0);
  const std::int32_t first = head(0, 17)[16];
  const auto page = record(first);
  EXPECT_EQ(page[253], 254);  // entry 127: segment 254
  ASSERT_NE(page[0], 0);
  EXPECT_THAT(head(page[0], 4), ElementsAre(0, 256, page[0] + 1, 0));
}

TEST_F(LibraryTest, DataFillPagesOf252Words) {
  open_library(1);
  segment_of(1, 252);
  segment_of(2, 253);
  G1LIB(5, 0);
  // Segment 1: directory 1, one data page 2.
  auto one = record(2);
  EXPECT_THAT(std::vector<std::int32_t>(one.begin(), one.begin() + 5), ElementsAre(-1, 2, 1, 252, 1));
  EXPECT_EQ(one[255], 252);
  // Segment 2: pages 3 and 4, the second holding one word.
  auto two = record(3);
  EXPECT_THAT(std::vector<std::int32_t>(two.begin(), two.begin() + 4), ElementsAre(4, 4, 1, 253));
  EXPECT_THAT(head(4, 5), ElementsAre(-1, 3, 2, 1, 253));
  // Read back across the page boundary.
  open_library(1, false);
  std::array<std::int32_t, 4> w{};
  EXPECT_EQ(library_read(2, 251, w, 3), 0);
  EXPECT_THAT(w, ElementsAre(251, 252, 253, 0));
  EXPECT_EQ(library_read(2, 252, w, 3), -5);
  EXPECT_EQ(library_read(2, 0, w, 1), -3);
  EXPECT_EQ(library_read(3, 1, w, 1), -2);
}

TEST_F(LibraryTest, ADeletedSegmentsPagesAreUsedBeforeTheFileGrows) {
  open_library(1);
  segment_of(1, 253);  // directory 1, pages 2 and 3
  G1LIB(3, 1);
  EXPECT_EQ(descriptor()[14], 2);
  EXPECT_EQ(descriptor()[12], 0);
  segment_of(7, 253);
  EXPECT_EQ(descriptor()[15], 4);
  EXPECT_EQ(descriptor()[14], -1);
  G1LIB(5, 0);
  EXPECT_THAT(head(1, 3), ElementsAre(0, 7, 2));
  EXPECT_THAT(head(2, 4), ElementsAre(3, 3, 1, 253));
  // Deleting what is not there.
  open_library(1, false);
  G1LIB(3, 8);
  EXPECT_THAT(report(9), ElementsAre(9, 2, 8));
}

TEST_F(LibraryTest, CodesOutsideTheTable) {
  open_library(1);
  G1LIB(6, 0);
  EXPECT_EQ(output().back(), " G1LIB: Illegal code          0");
  G1LIB(7, 9);  // begins segment 9
  EXPECT_EQ(descriptor()[12], 1);
  EXPECT_EQ(grax_state().lib.segment, 9);
}

// Storage mode 2: the segment store writes the open segment into the
// staging array, which goes to the file whenever it is full and at the end.
TEST_F(LibraryTest, TheStoreWritesSegmentsIntoTheLibrary) {
  RLSDEV(72);
  recording(0).kind = 4;
  NITDEV(72);
  RETAIN(1);
  open_library(1);
  grax_state().seg.storage_mode = 2;
  forget();
  BGNPIC(3);
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < 150; ++i) {
    const std::int32_t x = 100 + i, y = 200 + 2 * i;
    LINE(x / 8192.0f, y / 8192.0f, i == 0 ? 0 : 1);
    if (i == 0) continue;
    if (i == 1) values.insert(values.end(), {5 + 16, 100, 200});
    values.insert(values.end(), {5 + 48, x, y});
  }
  ENDPIC();
  // Nothing is drawn from a library file.
  EXPECT_EQ(received(), (Trace{"C66", "C66", "C69", "C66"}));
  if (values.size() % 2 == 1) values.push_back(0);
  const std::int32_t n = 5 + static_cast<std::int32_t>(values.size()) / 2;
  EXPECT_GT(n, 200);
  std::vector<std::int32_t> words(static_cast<std::size_t>(n));
  ASSERT_EQ(library_read(3, 1, words, n), 0);
  EXPECT_THAT(std::vector<std::int32_t>(words.begin(), words.begin() + 5), ElementsAre(72, 1, 0, 0, 0));
  std::vector<std::int32_t> stored;
  for (std::size_t i = 5; i < words.size(); ++i) {
    stored.push_back(words[i] & 0xFFFF);
    stored.push_back(static_cast<std::uint32_t>(words[i]) >> 16);
  }
  EXPECT_EQ(stored, values);
  std::array<std::int32_t, 2> past{};
  EXPECT_EQ(library_read(3, n, past, 2), -5);
  // Kept over closing and reopening, until deleted.
  G1LIB(5, 0);
  open_library(1, false);
  ASSERT_EQ(library_read(3, 1, words, n), 0);
  EXPECT_EQ(words[0], 72);
  DELPIC(3);
  EXPECT_EQ(library_read(3, 1, words, 1), -2);
}

TEST_F(LibraryTest, AHeaderThatCannotBeWrittenIsReported) {
  open_library(1);
  segment_of(1, 10);
  fio::close(kUnit);
  G1LIB(5, 0);
  EXPECT_THAT(report(35), ElementsAre(35, 2, kUnit));
  EXPECT_EQ(descriptor()[0], 33);  // still open: nothing was lost silently
}

}  // namespace
}  // namespace blm
