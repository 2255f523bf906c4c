// The symbol protocol: order, sizes in millimetres, directions, stretched
// figures and clipping.
#include "picture/symbols.h"

#include <gtest/gtest.h>

#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "picture/views.h"
#include "picture/zoom.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

// Slot 1 shows (0, 0)-(1, 1) looking down the z axis, 2 model units
// across; model (x, y) is drawn at (0.5 + x / 2, 0.5 + y / 2). 2 mm on the
// screen (0.2 m per unit) are 0.01 units.
class SymbolsTest : public PictureTest {
 protected:
  // Builds the view described above by hand on top of the common set-up, so that expected
  // positions can be worked out on paper.
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    // The device is marked open without opening one. Slot state, s.current and the fake kernel's
    // current device 72 have to agree, as they would after a real opening.
    s.slot[1] = {72, kCurrentOpen, 3, 127, 1};
    s.current = 1;
    fake().current = 72;
    SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
    PEYEDR(1, {0, 0, 1}, 3);
    SCLTRN(2.0f, {0, 0, 0}, 1);
    // Drops whatever the set-up sent to the kernel, so lines() holds symbol strokes only and can
    // be indexed from 0.
    fake().calls.clear();
  }
  // One entry per LINE call in call order, holding x, y and mode.
  static std::vector<std::vector<float>> lines() {
    std::vector<std::vector<float>> out;
    for (const Call& c : calls("LINE")) out.push_back(c.v);
    return out;
  }
};

::testing::AssertionResult line_is(const std::vector<float>& v, float x, float y, float mode) {
  // Positions may differ by rounding, up to 1e-6; the mode must match exactly.
  if (v.size() == 3 && std::fabs(v[0] - x) < 1e-6f && std::fabs(v[1] - y) < 1e-6f && v[2] == mode)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "LINE(" << v[0] << ", " << v[1] << ", " << v[2] << ") instead of ("
                                       << x << ", " << y << ", " << mode << ")";
}

TEST_F(SymbolsTest, ASymbolOfFixedSize) {
  SYMNIT();
  SYMSTR({0.2f, 0.2f, 0});  // starts at (0.6, 0.6)
  SYMSIZ(2.0f);
  SYMDRW(1, 0, 0);
  SYMDRW(0, 1, 1);
  const auto l = lines();
  // Two strokes give four calls, a move and a line each. Even entries are therefore stroke starts
  // and odd entries stroke ends.
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(line_is(l[2], 0.61f, 0.6f, 0));
  // Symbol point (0, 1) is measured from the start (0.6, 0.6), not from the last pen position,
  // which would give (0.61, 0.61).
  EXPECT_TRUE(line_is(l[3], 0.6f, 0.61f, 1));
  EXPECT_FLOAT_EQ(picture_state().view[1].current[0], 0.6f);
}

TEST_F(SymbolsTest, TheSizeStaysWhenThePictureIsZoomed) {
  float dx = 0.25f, dy = 0.25f;
  ZOOMIN(dx, dy, 1, {0.5f, 0.5f});  // four times larger
  picture_state().view[1].unzoomed = 0;
  SYMNIT();
  // The start lands at x = 0.7. The strokes must reach 0.01 to each side of it; a size that
  // followed the zoom would reach 0.04, to 0.66 and 0.74.
  SYMSTR({0.1f, 0, 0});  // (0.5 + 4 x 0.05, 0.5)
  SYMSIZ(2.0f);
  SYMDRW(-1, 0, 0);
  SYMDRW(1, 0, 1);
  const auto l = lines();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(line_is(l[2], 0.69f, 0.5f, 0));
  EXPECT_TRUE(line_is(l[3], 0.71f, 0.5f, 1));
}

TEST_F(SymbolsTest, AlongAProjectedDirection) {
  SYMNIT();
  SYMSTR({0, 0, 0});
  SYMSIZ(2.0f);
  SYMDIR({0, 3, 0});  // up the screen: x axis (0, 1), y axis (-1, 0)
  SYMDRW(1, 0, 1);
  // 0.01 along the x axis (0, 1) plus 0.01 along the y axis (-1, 0) leads from (0.5, 0.5) to
  // (0.49, 0.51). The length 3 of the direction has no influence.
  SYMDRW(1, 1, 1);
  const auto l = lines();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(line_is(l[1], 0.5f, 0.51f, 1));
  EXPECT_TRUE(line_is(l[3], 0.49f, 0.51f, 1));
}

TEST_F(SymbolsTest, ADirectionTowardsTheEyeCollapsesTheSymbol) {
  SYMNIT();
  SYMSTR({0, 0, 0});
  SYMSIZ(2.0f);
  // The view looks down z, so this direction projects to length zero and SYMDIR collapses the
  // frame.
  SYMDIR({0, 0, 5});
  SYMDRW(1, 0, 1);
  SYMDRW(0, 1, 1);
  // Starts and ends alike must stay on the start point; passing v[2] as the expected mode leaves
  // the mode out of the check.
  for (const auto& v : lines()) EXPECT_TRUE(line_is(v, 0.5f, 0.5f, v[2]));
}

TEST_F(SymbolsTest, AFigureStretchedBetweenTwoPoints) {
  SYMNIT();
  SYMSTR({0, 0, 0});
  SYMEND({0.4f, 0, 0});  // 0.2 units to the right
  // The size is 0.2, so this goes 0.1 right and 0.1 up from (0.5, 0.5); symbol point (1, 0) then
  // reaches the end point at x = 0.7.
  SYMDRW(0.5f, 0.5f, 1);
  SYMDRW(1, 0, 1);
  const auto l = lines();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(line_is(l[1], 0.6f, 0.6f, 1));
  EXPECT_TRUE(line_is(l[3], 0.7f, 0.5f, 1));

  // The first figure left its order flags set, so without this call SYMSTR would end the run.
  SYMNIT();
  SYMSTR({0, 0, 0});
  SYMEND({0, 0, 1});  // straight at the eye: a point
  // Removes the first figure's strokes, so that entry 1 below is the end of this symbol's only
  // stroke.
  fake().calls.clear();
  SYMDRW(1, 1, 1);
  EXPECT_TRUE(line_is(lines()[1], 0.5f, 0.5f, 1));
}

TEST_F(SymbolsTest, ASymbolIsCutAtTheWindowEdge) {
  SYMNIT();
  SYMSTR({0.99f, 0, 0});  // (0.995, 0.5)
  SYMSIZ(2.0f);
  // The stroke aims at x = 0.995 + 0.01 = 1.005 and is cut at the window edge 1.0.
  SYMDRW(1, 0, 1);
  const auto l = lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_TRUE(line_is(l[0], 0.995f, 0.5f, 0));
  EXPECT_TRUE(line_is(l[1], 1.0f, 0.5f, 1));
}

TEST_F(SymbolsTest, CallsOutOfOrderEndTheRun) {
  // One wrong call sequence, the routine expected to end the run and a piece of its message; what
  // only labels a failure.
  struct Case {
    const char* what;
    void (*calls)();
    const char* routine;
    const char* text;
  };
  // Every sequence begins with SYMNIT because the flags of the case before it are still in the
  // state block. The last call in each is the one that must fail.
  const Case cases[] = {
      {"start twice", [] { SYMNIT(); SYMSTR({0, 0, 0}); SYMSTR({0, 0, 0}); }, "SYMSTR", "NOT CALLED SYMNIT"},
      {"size without start", [] { SYMNIT(); SYMSIZ(1); }, "SYMSIZ", "SYMSTR HAS NOT BEEN CALLED"},
      {"size after end", [] { SYMNIT(); SYMSTR({0, 0, 0}); SYMEND({1, 0, 0}); SYMSIZ(1); }, "SYMSIZ",
       "SYMSIZ MUST NOT BE CALLED AFTER:"},
      {"direction twice", [] { SYMNIT(); SYMSTR({0, 0, 0}); SYMSIZ(1); SYMDIR({1, 0, 0}); SYMDIR({1, 0, 0}); },
       "SYMDIR", "SYMDIR MUST NOT BE CALLED AFTER:"},
      {"direction without size", [] { SYMNIT(); SYMSTR({0, 0, 0}); SYMDIR({1, 0, 0}); }, "SYMDIR",
       "NOT CALLED SYMSTR OR SYMSIZ"},
      {"end after size", [] { SYMNIT(); SYMSTR({0, 0, 0}); SYMSIZ(1); SYMEND({1, 0, 0}); }, "SYMEND",
       "SYMEND MUST NOT BE CALLED AFTER:"},
      {"end without start", [] { SYMNIT(); SYMEND({1, 0, 0}); }, "SYMEND", "SYMSTR HAS NOT BEEN CALLED"},
      {"draw without size", [] { SYMNIT(); SYMSTR({0, 0, 0}); SYMDRW(1, 0, 1); }, "SYMDRW",
       "SYMDRW MUST ONLY BE CALLED AFTER:"},
  };
  for (const Case& c : cases) {
    // Two cases expect the same text, SYMSTR HAS NOT BEEN CALLED, so an uncleared log could let
    // the later one pass on the earlier one's message.
    testing_messages::lines().clear();
    EXPECT_TRUE(ends_in_system_error(c.calls, c.routine)) << c.what;
    EXPECT_TRUE(said(c.text)) << c.what;
  }
}

}  // namespace
}  // namespace blm
