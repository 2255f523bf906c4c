// Picture buffers: allocation, selection and inquiry, the area chosen for a
// new record, extension areas, deletion, compaction and damaged trailers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "graphics/kernel/errors.h"
#include "graphics/kernel/segments/redraw.h"
#include "graphics/kernel/segments/index.h"
#include "graphics/kernel/segments/segments_test_support.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace segment_test;
using ::testing::ElementsAre;

class BufferTest : public SegmentTest {
 protected:
  std::array<std::int32_t, 4> inquire() {
    std::array<std::int32_t, 4> d{-1, -1, -1, -1};
    DATBUF(d, 4);
    return d;
  }
  const ErrorBlock& last_error() { return grax_state().err.block; }
  // A record of exactly WORDS words for segment SEGMENT, made through the
  // buffer operations as a recording device would.
  void record_of(std::int32_t segment, std::int32_t words) {
    std::int32_t arg = segment;
    BUFOPR(1, arg);
    arg = words;
    BUFOPR(2, arg);
  }
  Area area(std::int32_t id) { return Area(id); }
};

TEST_F(BufferTest, ASmallestBufferHas424FreeWords) {
  NITDEV(72);
  std::int32_t id = 0;
  ALOBUF(499, 0, 0, id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(last_error().number, 11);
  EXPECT_EQ(last_error().argument, 1);
  EXPECT_EQ(last_error().value, 499);
  ALOBUF(500, 0, 0, id);
  EXPECT_NE(id, 0);
  EXPECT_THAT(inquire(), ElementsAre(424, 424, 500, 0));
}

TEST_F(BufferTest, BadExtensionArgumentsAreRefused) {
  struct Case {
    std::int32_t size, extension, count, argument, value;
  };
  for (const Case& c : {Case{1000, 400, 2, 2, 400}, Case{1000, 600, -1, 3, -1}}) {
    std::int32_t id = 0;
    ALOBUF(c.size, c.extension, c.count, id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(last_error().number, 11);
    EXPECT_EQ(last_error().argument, c.argument);
    EXPECT_EQ(last_error().value, c.value);
  }
  // Without extensions their size does not matter.
  std::int32_t id = 0;
  ALOBUF(1000, 0, 0, id);
  EXPECT_NE(id, 0);
}

TEST_F(BufferTest, SelectionMovesABufferToTheHeadOfTheChain) {
  std::int32_t first = 0, second = 0;
  ALOBUF(600, 0, 0, first);
  ALOBUF(700, 0, 0, second);
  GraxState& g = grax_state();
  EXPECT_EQ(g.seg.chain_head, second);
  EXPECT_EQ(area(second)[kLink], first);
  EXPECT_EQ(inquire()[2], 700);
  SELBUF(first);
  EXPECT_EQ(g.seg.chain_head, first);
  EXPECT_EQ(area(first)[kLink], second);
  EXPECT_EQ(area(second)[kLink], 0);
  EXPECT_EQ(inquire()[2], 600);
  SELBUF(first + 1);
  EXPECT_EQ(last_error().number, 2);
  EXPECT_EQ(g.seg.chain_head, first);
  EXPECT_EQ(inquire()[2], 600);
}

TEST_F(BufferTest, InquiryNeedsABufferAndACount) {
  std::array<std::int32_t, 4> d{};
  DATBUF(d, 4);
  EXPECT_EQ(last_error().number, 3);
  std::int32_t id = 0;
  ALOBUF(500, 0, 0, id);
  DATBUF(d, 0);
  EXPECT_EQ(last_error().number, 11);
  EXPECT_EQ(last_error().argument, 2);
}

TEST_F(BufferTest, ALowWaterMarkIsKeptUntilTheNextInquiry) {
  open_screen(0, 1000);
  EXPECT_EQ(inquire()[0], 924);
  record_of(1, 100);
  DELPIC(1);
  // The deleted words come back with the compaction of the inquiry, the
  // smallest free length seen stays until it is read.
  EXPECT_THAT(inquire(), ElementsAre(924, 824, 1000, 0));
  EXPECT_THAT(inquire(), ElementsAre(924, 924, 1000, 0));
}

// A fresh 500-word area has 424 free words less a reserve of 106 for the
// index: 318 usable. A record of 308 words leaves 10 usable, which still
// take a record; 2 more words leave 8, and the next record goes into an
// extension area.
TEST_F(BufferTest, AnExtensionAreaIsAddedWhenFewerThanTenWordsAreUsable) {
  open_screen(0, 500, 500, 1);
  record_of(1, 308);
  record_of(2, 2);
  EXPECT_EQ(place(2).area, buffer_);
  record_of(3, 50);
  const SegmentPlace at = place(3);
  EXPECT_NE(at.area, buffer_);
  EXPECT_EQ(area(at.area)[kLink], buffer_);
  EXPECT_EQ(area(at.area)[kExtension], 1);
  EXPECT_EQ(area(buffer_)[kNextArea], at.area);
  EXPECT_EQ(inquire()[3], 1);
}

TEST_F(BufferTest, WithoutRoomOrExtensionsBeginningIsFatal) {
  open_screen(0, 500, 0, 0);
  record_of(1, 309);
  EXPECT_THROW(BGNPIC(2), RunEnded);
  EXPECT_EQ(last_error().number, 1);
  EXPECT_EQ(last_error().value, 2);
}

TEST_F(BufferTest, ASegmentThatExistsElsewhereIsReplaced) {
  open_screen();
  std::int32_t other = 0;
  stroke(7, 0.5f, 0.5f);
  const SegmentPlace old = place(7);
  ALOBUF(3000, 0, 0, other);
  stroke(7, 0.25f, 0.25f);
  EXPECT_THAT(report(10), ElementsAre(10, 2, 7));
  EXPECT_EQ(place(7).area, other);
  Area a(old.area);
  EXPECT_EQ(a[old.record + 1], 0);
  EXPECT_EQ(a[kDeleted], a[old.record]);
  EXPECT_FALSE(index_search(a, segment_key(1, 7)));
}

TEST_F(BufferTest, DeletingEverySegmentGivesTheWholeAreaBack) {
  open_screen(0, 4000);
  for (std::int32_t s = 1; s <= 24; ++s) stroke(s, 0.01f * s, 0.5f);
  EXPECT_LT(inquire()[0], 3924);
  for (std::int32_t s = 24; s >= 1; --s) DELPIC(s);
  EXPECT_EQ(inquire()[0], 3924);
}

TEST_F(BufferTest, CompactionMovesLiveRecordsAndTellsTheirDevice) {
  open_screen(0, 4000);
  for (std::int32_t s = 1; s <= 30; ++s) stroke(s, 0.01f * s, 0.25f);
  std::vector<std::vector<std::int32_t>> before(31);
  for (std::int32_t s = 1; s <= 30; ++s) before[s] = values(s);
  const std::int32_t length = area(buffer_)[place(2).record];
  for (std::int32_t s = 1; s <= 30; s += 2) DELPIC(s);
  EXPECT_EQ(area(buffer_)[kDeleted], 15 * length);
  forget();
  const std::int32_t free_before = area(buffer_)[area(buffer_)[kFree]];
  inquire();
  EXPECT_EQ(area(buffer_)[kDeleted], 0);
  EXPECT_EQ(area(buffer_)[area(buffer_)[kFree]], free_before + 15 * length);
  // Each live record moved down, announced before (mode 1) and after (2).
  std::vector<std::int32_t> modes;
  for (const auto& r : recording(0).log)
    if (r.code() == 68) modes.push_back(r.words[2]);
  ASSERT_EQ(modes.size(), 30u);
  for (std::size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(modes[i], i % 2 == 0 ? 1 : 2);
  for (std::int32_t s = 2; s <= 30; s += 2) {
    EXPECT_EQ(values(s), before[s]) << s;
    EXPECT_EQ(place(s).record, kFirstRecord + (s / 2 - 1) * length);
  }
}

TEST_F(BufferTest, ClearingADeviceDeletesItsSegmentsOnly) {
  use_recording_driver<1>(58);  // device code 90, kind 4 as well
  recording(1).kind = 4;
  open_screen();
  NITDEV(90);
  for (std::int32_t s = 1; s <= 3; ++s) stroke(s, 0.1f, 0.1f);  // slot 2
  SELDEV(72);
  for (std::int32_t s = 1; s <= 3; ++s) stroke(s, 0.1f, 0.1f);  // slot 1
  CLRDEV(90, 0);
  SegmentPlace at;
  for (std::int32_t s = 1; s <= 3; ++s) {
    EXPECT_TRUE(find_segment(1, s, 0, at));
    EXPECT_FALSE(find_segment(2, s, 0, at));
  }
}

TEST_F(BufferTest, ADamagedTrailerIsASystemError) {
  open_screen(0, 500);
  stroke(1, 0.5f, 0.5f);
  std::array<std::int32_t, 1> word{0};
  ASSERT_TRUE(CopyAbsWords(buffer_, 500, word, 1, 1));
  const std::int32_t handle = buffer_ + 495;
  EXPECT_THROW(BGNPIC(2), RunEnded);
  EXPECT_EQ(last_error().number, 19);
  EXPECT_EQ(last_error().severity, 4);
  EXPECT_EQ(last_error().value, handle);
}

// Segments of random sizes come and go in small areas: records overflow
// into extension areas, deleted ones are compacted away, and the replay
// still gives every live segment whole.
TEST_F(BufferTest, ExtensionsAndCompactionKeepEverySegmentWhole) {
  open_screen(32, 600, 600, 40);
  std::mt19937 rng(2024);
  std::map<std::int32_t, std::vector<std::string>> live;
  for (std::int32_t step = 1; step <= 400; ++step) {
    std::uniform_int_distribution<int> what(0, 9);
    const int op = what(rng);
    if (op < 6 || live.size() < 3) {
      const std::int32_t s = static_cast<std::int32_t>(rng() % 40) + 1;
      const std::int32_t points = static_cast<std::int32_t>(rng() % 200) + 2;
      std::vector<std::string> expect{"5.1(" + std::to_string(s * 8) + ",100)"};
      BGNPIC(s);
      LINE(s * 8 / 8192.0f, 100 / 8192.0f, 0);
      for (std::int32_t i = 1; i < points; ++i) {
        const std::int32_t x = static_cast<std::int32_t>(rng() % 8000), y = static_cast<std::int32_t>(rng() % 8000);
        LINE(x / 8192.0f, y / 8192.0f, 1);
        expect.push_back("5.3(" + std::to_string(x) + "," + std::to_string(y) + ")");
      }
      ENDPIC();
      live[s] = expect;
    } else if (op < 9) {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      DELPIC(it->first);
      live.erase(it);
    } else {
      inquire();
    }
  }
  EXPECT_GT(inquire()[3], 1);
  // Records that outgrew their area were moved: announced again with the
  // words they had used.
  const auto moves = std::count_if(recording(0).log.begin(), recording(0).log.end(),
                                   [](const Received& r) { return r.code() == 66 && r.words[3] > 2; });
  EXPECT_GE(moves, 5);
  forget();
  REDRAW();
  std::map<std::int32_t, std::vector<std::string>> drawn;
  std::vector<std::string>* current = nullptr;
  for (const auto& r : recording(0).log) {
    if (r.operation != 2 || r.cls() != 5) continue;
    if (r.sub() == 1) current = &drawn[static_cast<std::int32_t>(std::lround(r.real(1) * 1024))];
    ASSERT_NE(current, nullptr);
    current->push_back(text_of(r));
  }
  EXPECT_EQ(drawn.size(), live.size());
  for (const auto& [s, points] : live) EXPECT_EQ(drawn[s], points) << s;
}

// A record that cannot move keeps its place and its words.
TEST_F(BufferTest, AFailedMoveLosesNothing) {
  open_screen(0, 2000, 500, 1);
  std::int32_t arg = 5;
  BUFOPR(1, arg);
  const std::int32_t record = grax_state().seg.open_record;
  EXPECT_EQ(grax_state().ir.p[2], 1923);  // the room: one word stays for the free record
  std::int32_t result = 0;
  BUFOPR(6, result);  // 1924 free words do not fit into 424
  EXPECT_EQ(result, -1);
  EXPECT_EQ(area(buffer_)[kNextArea], 0);
  const SegmentPlace at = place(5);
  EXPECT_EQ(at.area, buffer_);
  EXPECT_EQ(at.record, record);
  EXPECT_EQ(area(buffer_)[record + 1], segment_key(1, 5) + kVisibleBit);
}

}  // namespace
}  // namespace blm
