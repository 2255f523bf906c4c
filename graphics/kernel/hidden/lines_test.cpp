// Tests of the line pass: which parts of lines are drawn in front of,
// behind, through and along polygons.
#include <algorithm>

#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden_test_support.h"

namespace blm {
namespace {

using namespace hidden_test;

constexpr std::int32_t kLine = 50;

class LinePass : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake();
    NITHID();
  }

  // Drawn parts of the test line, as x ranges (the lines here run along x
  // or are points), joined where they meet.
  static std::vector<std::array<double, 2>> drawn_x() {
    std::vector<std::array<double, 2>> out;
    for (const Segment& s : segments()) {
      if (s.colour != kLine) continue;
      out.push_back({std::min(s.a[0], s.b[0]), std::max(s.a[0], s.b[0])});
    }
    std::sort(out.begin(), out.end());
    std::vector<std::array<double, 2>> joined;
    for (const auto& r : out) {
      if (!joined.empty() && r[0] <= joined.back()[1] + 0.01) {
        joined.back()[1] = std::max(joined.back()[1], r[1]);
      } else {
        joined.push_back(r);
      }
    }
    return joined;
  }
};

TEST_F(LinePass, LineBehindAPolygonIsDrawnInTwoParts) {
  rect(300, 300, 500, 500, 50, 2);
  line({200, 400, 10}, {700, 400, 10}, kLine);
  inshid({99});
  const auto d = drawn_x();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0][0], 200, 0.01);
  EXPECT_NEAR(d[0][1], 300, 0.06);
  EXPECT_NEAR(d[1][0], 500, 0.06);
  EXPECT_NEAR(d[1][1], 700, 0.01);
}

TEST_F(LinePass, LineInFrontOrInThePlaneIsDrawnWhole) {
  rect(300, 300, 500, 500, 50, 2);
  line({200, 400, 50}, {700, 400, 50}, kLine);  // in the plane
  inshid({99});
  auto d = drawn_x();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NEAR(d[0][0], 200, 0.01);
  EXPECT_NEAR(d[0][1], 700, 0.01);
  install_fake();
  NITHID();
  rect(300, 300, 500, 500, 50, 2);
  line({200, 400, 90}, {700, 400, 60}, kLine);
  inshid({99});
  d = drawn_x();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NEAR(d[0][1] - d[0][0], 500, 0.01);
}

TEST_F(LinePass, PiercingLineIsHiddenBeyondThePiercingPoint) {
  rect(300, 300, 500, 500, 50, 2);
  // z falls from 100 at x = 200 to 0 at x = 700: through the plane at x = 450.
  line({200, 400, 100}, {700, 400, 0}, kLine);
  inshid({99});
  const auto d = drawn_x();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0][0], 200, 0.01);
  EXPECT_NEAR(d[0][1], 450, 0.06);
  EXPECT_NEAR(d[1][0], 500, 0.06);
  EXPECT_NEAR(d[1][1], 700, 0.01);
}

TEST_F(LinePass, LineAlongAnEdgeBehindThePolygonIsHidden) {
  rect(300, 300, 500, 500, 50, 2);
  line({300, 300, 10}, {500, 300, 10}, kLine);
  line({350, 500, 10}, {450, 500, 10}, kLine);
  inshid({99});
  EXPECT_TRUE(drawn_x().empty());
}

TEST_F(LinePass, PointLineInFrontIsDrawnAndBehindIsHidden) {
  rect(300, 300, 500, 500, 50, 2);
  line({400, 400, 10}, {400, 400, 90}, kLine);  // seen end-on, ends in front
  inshid({99});
  EXPECT_EQ(drawn_x().size(), 1u);
  install_fake();
  NITHID();
  rect(300, 300, 500, 500, 50, 2);
  line({400, 400, 10}, {400, 400, 30}, kLine);
  line({600, 400, 10}, {600, 400, 30}, kLine + 1);  // outside the outline
  inshid({99});
  EXPECT_TRUE(drawn_x().empty());
  int other = 0;
  for (const Segment& s : segments()) other += s.colour == kLine + 1;
  EXPECT_EQ(other, 1);
}

TEST_F(LinePass, EntirelyHiddenPolygonHidesNoLines) {
  rect(100, 100, 700, 700, 50, 2);  // in front of everything
  rect(300, 300, 500, 500, 40, 3);  // hidden by it
  line({200, 400, 45}, {700, 400, 45}, kLine);  // between the two
  inshid({0});
  // Hidden by the front one entirely.
  EXPECT_TRUE(drawn_x().empty());
  install_fake();
  NITHID();
  rect(100, 100, 250, 700, 50, 2);
  rect(300, 300, 500, 500, 40, 3);
  rect(300, 300, 500, 500, 45, 4);  // covers polygon 3 exactly
  line({260, 400, 20}, {700, 400, 20}, kLine);
  inshid({0});
  EXPECT_EQ(hidden::state().orders.state[1], -1);
  const auto d = drawn_x();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0][1], 300, 0.06);
  EXPECT_NEAR(d[1][0], 500, 0.06);
}

TEST_F(LinePass, LineAcrossManyCellsKeepsItsColourAndMode) {
  fake().line_mode = 3;
  rect(300, 300, 500, 500, 50, 2);
  line({10, 20, 10}, {990, 980, 10}, kLine);
  inshid({99});
  for (const Segment& s : segments()) {
    EXPECT_EQ(s.colour, kLine);
    EXPECT_EQ(s.mode, 3);
  }
  // The line (slope 960/980) enters the square through its left side at
  // y 304.08 and leaves exactly through the corner (500, 500).
  const auto d = drawn_x();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0][1], 300, 0.06);
  EXPECT_NEAR(d[1][0], 500, 0.06);
}

}  // namespace
}  // namespace blm
