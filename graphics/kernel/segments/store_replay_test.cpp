// The segment store and the replay on a kind 4 device: stored forms,
// priorities, update states, erasing, highlighting, overflow into extension
// areas and damaged records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/segments/redraw.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/segments/segments_test_support.h"

namespace blm {
namespace {

using namespace segment_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Trace = std::vector<std::string>;

// The replayed points of a stroke segment at (x, y) NDC: 1/8192 units.
Trace stroke_points(std::int32_t x, std::int32_t y) {
  return {"13.1/0", "5.1(" + std::to_string(x) + "," + std::to_string(y) + ")",
          "5.3(" + std::to_string(x + 128) + "," + std::to_string(y) + ")"};
}

Trace join(std::initializer_list<Trace> parts) {
  Trace out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class StoreTest : public SegmentTest {};

TEST_F(StoreTest, PointsAreStoredInEighthousandthsOfNdc) {
  open_screen();
  BGNPIC(1);
  LINE(0.5f, 0.5f, 0);
  LINE(0.25f, 0.5f, 1);
  LINE(5.0f, 0.25f, 1);      // beyond the picture: long form, 40960 = 2 * 16384 + 8192
  LINE(-0.25f, -0.5f, 1);    // left of and below it
  ENDPIC();
  EXPECT_THAT(values(1), ElementsAre(21, 4096, 4096, 53, 2048, 4096,  //
                                     53 + 1024, 2, 8192, 0, 2048,     //
                                     53 + 1024, 65535, 14336, 65535, 12288));
  // The segment was drawn at its end, every point where it was drawn.
  EXPECT_THAT(received(), ElementsAre("C66", "13.1/0", "5.1(4096,4096)", "5.3(2048,4096)",
                                      "5.3(40960,2048)", "5.3(-2048,-4096)", "C71", "C69", "C66"));
}

TEST_F(StoreTest, AThreeCharacterTextTakesThreeValues) {
  open_screen();
  SOFCHA(0);
  BGNPIC(1);
  LINE(0.1f, 0.1f, 0);
  CHARC("ABC");
  ENDPIC();
  const auto v = values(1);
  const auto text = std::find(v.begin(), v.end(), 7 + 16 + 256 * 3);
  ASSERT_NE(text, v.end());
  EXPECT_THAT(std::vector<std::int32_t>(text + 1, v.end()),
              ::testing::AnyOf(ElementsAre(0x4142, 0x4300), ElementsAre(0x4142, 0x4300, 0)));
}

TEST_F(StoreTest, OneHundredTwentyPrioritiesReplayInStrictOrder) {
  open_screen(0, 100000);
  std::vector<std::int32_t> priority(121);
  for (std::int32_t s = 1; s <= 120; ++s) {
    stroke(s, s / 1024.0f, 0.5f);
    priority[s] = (s * 37) % 120 * 3 + 1;  // distinct, shuffled
    PRIPIC(s, priority[s]);
  }
  forget();
  REDRAW();
  std::vector<std::int32_t> order;
  for (const auto& r : recording(0).log)
    if (r.operation == 2 && r.cls() == 5 && r.sub() == 1) order.push_back(std::lround(r.real(1) * 1024));
  ASSERT_EQ(order.size(), 120u);
  for (std::size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(priority[order[i - 1]], priority[order[i]]) << i;
}

TEST_F(StoreTest, EqualPrioritiesFollowTheBufferChain) {
  open_screen(0, 2000);
  const std::int32_t first = buffer_;
  stroke(1, 0.25f, 0.25f);
  std::int32_t second = 0;
  ALOBUF(2000, 0, 0, second);
  stroke(2, 0.5f, 0.5f);
  forget();
  REDRAW();
  EXPECT_EQ(received(), join({{"13.0/0"}, stroke_points(4096, 4096), stroke_points(2048, 2048),
                              {"C71", "C71"}}));
  SELBUF(first);
  forget();
  REDRAW();
  EXPECT_EQ(received(), join({{"13.0/0"}, stroke_points(2048, 2048), stroke_points(4096, 4096),
                              {"C71", "C71"}}));
}

// Update state 0 shows every change; 1 shows draws and defers erases; 2
// and 3 defer everything until REDRAW.
TEST_F(StoreTest, UpdateStatesDecideWhatIsShownAtOnce) {
  open_screen();
  stroke(1, 0.25f, 0.25f);
  stroke(2, 0.5f, 0.5f);
  const Trace one = stroke_points(2048, 2048), two = stroke_points(4096, 4096);

  forget();  // state 0
  VISPIC(1, 0);
  EXPECT_EQ(received(), join({{"C68", "13.0/1"}, two, {"C71"}}));
  forget();
  VISPIC(1, 1);
  EXPECT_EQ(received(), join({{"C68"}, one, {"C71"}}));

  UPDSTA(1);
  forget();
  VISPIC(2, 1);
  EXPECT_EQ(received(), join({{"C68"}, two, {"C71"}}));
  forget();
  VISPIC(1, 0);
  EXPECT_EQ(received(), Trace{"C68"});
  EXPECT_EQ(grax_state().store.update[1], 3);
  forget();
  REDRAW();
  EXPECT_EQ(received(), join({{"13.0/0"}, two, {"C71", "C71"}}));
  EXPECT_EQ(grax_state().store.update[1], 0);

  UPDSTA(2);
  forget();
  DELPIC(2);
  PRIPIC(1, 7);
  VISPIC(1, 1);
  EXPECT_EQ(received(), (Trace{"C68", "C68", "C68"}));
  forget();
  REDRAW();
  EXPECT_EQ(received(), join({{"13.0/0"}, one, {"C71", "C71"}}));

  UPDSTA(3);
  forget();
  stroke(3, 0.75f, 0.75f);  // not drawn at its end
  EXPECT_EQ(received(), (Trace{"C66", "C69", "C66"}));
  forget();
  REDRAW();  // priority 0 before 7
  EXPECT_EQ(received(), join({{"13.0/0"}, stroke_points(6144, 6144), one, {"C71", "C71"}}));
}

TEST_F(StoreTest, ErasingWithoutEraseModeRedrawsTheRestOfThatWindow) {
  for (const std::int32_t cap1 : {0, 32}) {
    SCOPED_TRACE(cap1);
    open_screen(cap1);
    SlotRecord& slot = grax_state().dev.slot[1];
    stroke(1, 0.25f, 0.25f);
    slot.device_window = 2;
    stroke(2, 0.5f, 0.5f);
    stroke(3, 0.75f, 0.75f);
    slot.device_window = 1;
    forget();
    DELPIC(2);
    if (cap1 == 0)
      EXPECT_EQ(received(), join({{"C68", "2.3/2", "13.0/2"}, stroke_points(6144, 6144), {"2.3/1", "C71"}}));
    else
      EXPECT_EQ(received(), join({{"C68", "2.3/2", "13.3/1"}, stroke_points(4096, 4096),
                                  {"13.3/0", "2.3/1", "C71"}}));
    // A full redraw selects each segment's window in turn.
    forget();
    REDRAW();
    EXPECT_EQ(received(), join({{"13.0/0"}, stroke_points(2048, 2048), {"2.3/2"},
                                stroke_points(6144, 6144), {"2.3/1", "C71", "C71"}}));
    RLSDEV(72);
  }
}

TEST_F(StoreTest, HighlightingReplaysBetweenOnAndOff) {
  open_screen(128);
  stroke(1, 0.25f, 0.25f);
  forget();
  HGHPIC(1, 5);
  EXPECT_EQ(received(), join({{"13.4/1"}, stroke_points(2048, 2048), {"C71", "13.4/0"}}));
  EXPECT_EQ(recording(0).log[0].words.at(1), 5);
  RLSDEV(72);
  open_screen(0);
  stroke(1, 0.25f, 0.25f);
  forget();
  HGHPIC(1, 5);
  EXPECT_TRUE(received().empty());
}

TEST_F(StoreTest, ASegmentBeingWrittenIsShownOnlyOnceMadeVisible) {
  open_screen();
  stroke(1, 0.25f, 0.25f);
  BGNPIC(2);
  LINE(0.5f, 0.5f, 0);
  LINE(0.5f + 1.0f / 64, 0.5f, 1);
  forget();
  REDRAW();
  EXPECT_EQ(received(), join({{"13.0/0", "13.2/1"}, stroke_points(2048, 2048), {"13.2/0", "C71", "C71"}}));
  forget();
  VISPIC(2, 1);  // drawn so far, and from now on while it is written
  EXPECT_EQ(received(), join({{"C68"}, stroke_points(4096, 4096), {"C71"}}));
  forget();
  LINE(0.75f, 0.5f, 1);
  EXPECT_EQ(received(), Trace{"5.3(6144,4096)"});
  forget();
  REDRAW();
  EXPECT_EQ(received(), join({{"13.0/0", "13.2/1"}, stroke_points(2048, 2048),
                              {"13.1/0", "5.1(4096,4096)", "5.3(4224,4096)", "5.3(6144,4096)"},
                              {"13.2/0", "C71", "C71"}}));
  forget();
  ENDPIC();  // shown already: not drawn again; the end goes on to the device
  EXPECT_EQ(received(), (Trace{"10/0", "C69", "C66"}));
}

TEST_F(StoreTest, ASegmentHiddenWhileWrittenIsNotDrawnAtItsEnd) {
  open_screen();
  BGNPIC(1);
  LINE(0.5f, 0.5f, 0);
  LINE(0.75f, 0.5f, 1);
  VISPIC(1, 0);
  forget();
  ENDPIC();
  EXPECT_EQ(received(), (Trace{"C69", "C66"}));
}

TEST_F(StoreTest, AChangedWindowMovesTheReplayedPicture) {
  open_screen();
  stroke(1, 0.5f, 0.5f);
  WINDW({0, 2, 0, 2});
  forget();
  REDRAW();
  const auto& log = recording(0).log;
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(text_of(log[1]), "4.11/6");
  EXPECT_EQ(log[1].real(1), 2.0f);
  EXPECT_EQ(log[1].real(2), 1.0f);
  // NDC 0.5 is window 1.0 now.
  EXPECT_EQ(text_of(log[3]), "5.1(8192,8192)");
}

// The text overflows its area in the middle of its values and goes on at
// the start of the record's new place.
TEST_F(StoreTest, AnOverflowingInstructionContinuesInTheExtensionArea) {
  open_screen(0, 500, 1000, 2);
  // 417 words of stream: one value, then points of 3 values each; the
  // 278th point finds room for 2 of its 3 values.
  BGNPIC(1);
  LPSCTL(1);
  Trace expected = {"13.1/0", "8.7/1"};
  for (std::int32_t i = 0; i < 300; ++i) {
    const std::int32_t x = 1000 + 8 * i, y = 2000 + (i % 7) * 16;
    LINE(x / 8192.0f, y / 8192.0f, i == 0 ? 0 : 1);
    if (i == 0) continue;
    if (i == 1) expected.push_back("5.1(1000,2000)");
    expected.push_back("5.3(" + std::to_string(x) + "," + std::to_string(y) + ")");
  }
  forget();
  ENDPIC();
  expected.insert(expected.end(), {"C71", "C69", "C66"});
  EXPECT_EQ(received(), expected);
  const SegmentPlace at = place(1);
  EXPECT_NE(at.area, buffer_);
  EXPECT_EQ(Area(at.area)[at.record], 6 + (1 + 300 * 3 + 1) / 2);
  EXPECT_EQ(Area(buffer_)[kFirstRecord], 424);  // the old place is free again
}

// The store moves a segment when told so (the kernel itself never does):
// erased at its old place, drawn at the new one, translation kept.
TEST_F(StoreTest, AMovedSegmentIsRedrawnWithItsTranslation) {
  open_screen(32);
  stroke(1, 0.25f, 0.25f);
  const SegmentPlace at = place(1);
  record_notice(at.area, at.record, 0, 0);
  forget();
  OperandBlock& op = grax_state().op;
  op.count = 4;
  op.word[1] = 6 + 16;
  op.word[2] = 1;
  op.set_real(3, 0.25f);
  op.set_real(4, -0.125f);
  PICSTO(2);
  EXPECT_EQ(received(), join({{"13.3/1"}, stroke_points(2048, 2048), {"13.3/0", "C71"},
                              stroke_points(4096, 1024), {"C71"}}));
  EXPECT_EQ(Area(at.area)[at.record + 4], 2048);
  EXPECT_EQ(Area(at.area)[at.record + 5], -1024);
}

TEST_F(StoreTest, ARecordCutInsideAPointIsADriverError) {
  open_screen();
  stroke(1, 0.25f, 0.25f);
  const SegmentPlace at = place(1);
  Area a(at.area);
  ASSERT_EQ(a[at.record], 9);
  a[at.record] = 8;  // the draw loses its coordinates
  forget();
  REDRAW();
  EXPECT_EQ(received(), (Trace{"13.0/0", "13.1/0", "5.1(2048,2048)", "C71", "C71"}));
  EXPECT_THAT(report(23), ElementsAre(23, 1, 1));
}

}  // namespace
}  // namespace blm
