// Tests of INSHID and the switches: the kinds of pass by mode word, what
// a pass leaves as it found it, drawing rules of pieces and lines, the
// painter's order, errors, and scenes at the limits.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden_test_support.h"

namespace blm {
namespace {

using namespace hidden_test;
using hidden::state;

constexpr double kPi = std::numbers::pi;

class Inshid : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake();
    NITHID();
  }
};

int count(Call::Kind kind) { return static_cast<int>(calls_of(kind).size()); }

int lines_of(std::int32_t colour) {
  int n = 0;
  for (const Segment& s : segments()) n += s.colour == colour;
  return n;
}

TEST(Lifecycle, BeforeNithidInshidAndHidctlReportError90AndChangeNothing) {
  install_fake();
  INSHID(std::vector<std::int32_t>{0}, 1);
  HIDCTL(1);
  ASSERT_EQ(fake().errors.size(), 2u);
  EXPECT_EQ(fake().errors[0][0], 901);
  EXPECT_EQ(fake().errors[1][0], 901);
  EXPECT_EQ(fake().processing, 0);
  EXPECT_TRUE(fake().calls.empty());
  BFACEV(1);  // accepted before NITHID
  EXPECT_EQ(state().backface, 0);
  EXPECT_EQ(fake().errors.size(), 2u);
  NITHID();
  EXPECT_EQ(state().backface, 1);
  EXPECT_EQ(fake().processing, 1);
}

TEST_F(Inshid, HidctlSuspendsAndResumesCollectionKeepingTheStores) {
  rect(100, 100, 200, 200, 10);
  HIDCTL(0);
  EXPECT_EQ(fake().processing, 0);
  HIDCTL(1);
  EXPECT_EQ(fake().processing, 1);
  EXPECT_EQ(state().polygons.size(), 1u);
  EXPECT_TRUE(fake().errors.empty());
}

TEST_F(Inshid, NoModeWordsIsModeZero) {
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 20, 3);
  line({50, 250, 30}, {450, 250, 30}, 60);
  fake().calls.clear();
  INSHID(std::span<const std::int32_t>(), 0);
  EXPECT_NEAR(area_of_colour(2), 30000, 0.5);
  EXPECT_EQ(state().order, 1);
  EXPECT_GT(lines_of(60), 0);
}

TEST_F(Inshid, ModeWordsChooseThePass) {
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 20, 3);
  line({50, 250, 30}, {450, 250, 30}, 60);
  struct Case {
    std::int32_t mode;
    bool polygons, lines, clipped;
  } cases[] = {{0, true, true, true},   {1, true, true, true},    {7, true, true, true},   {-3, true, true, true},
               {2, true, true, false},  {10, true, false, true},  {11, true, false, true}, {12, true, false, false},
               {99, false, true, false}, {150, false, true, false}};
  for (const Case& c : cases) {
    inshid({c.mode});
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(count(Call::poly3) > 0, c.polygons);
    EXPECT_EQ(lines_of(60) > 0, c.lines);
    if (c.polygons) {
      EXPECT_NEAR(area_of_colour(2), c.clipped ? 30000 : 40000, 0.5);
    }
  }
  EXPECT_EQ(state().polygons.size(), 2u);
  EXPECT_EQ(state().lines.size(), 4u);
}

TEST_F(Inshid, Mode98DrawsTheLinesOnceAndEmptiesTheLineStore) {
  rect(100, 100, 300, 300, 10, 2);
  line({50, 250, 30}, {450, 250, 30}, 60);
  inshid({98});
  EXPECT_GT(lines_of(60), 0);
  EXPECT_EQ(count(Call::poly3), 0);
  EXPECT_TRUE(state().lines.empty());
  inshid({98});
  EXPECT_EQ(lines_of(60), 0);
  EXPECT_EQ(state().polygons.size(), 1u);
}

TEST_F(Inshid, PassLeavesColourHatchTransformationAndSwitchesAsFound) {
  fake().colour = 6;
  fake().interior = HiddenInterior{0, 2, 0.03f, 8};
  fake().clipping = 1;
  fake().interior.hatch_mode = 1;
  polygon({{100, 100, 10}, {300, 100, 10}, {300, 300, 10}}, 4, 4);  // hatch at 90 degrees
  fake().colour = 6;
  fake().call_count = 40;
  fake().routine = 77;
  fake().record_interior = true;
  inshid({0});
  // The hatch of the piece: hatch index 3 turned to 90 degrees before its
  // polygon, and back to 135 degrees at the end.
  const auto h = calls_of(Call::htcdef);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_FLOAT_EQ(h[0].angle, static_cast<float>(kPi / 2));
  EXPECT_FLOAT_EQ(h[1].angle, static_cast<float>(3 * kPi / 4));
  const auto p = calls_of(Call::poly3);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].value, 3);
  EXPECT_EQ(p[0].in.type, 1);
  EXPECT_EQ(p[0].in.hatch_mode, 1);
  EXPECT_FLOAT_EQ(p[0].in.hatch_spacing, 0.03f);
  EXPECT_EQ(p[0].colour, 4);
  // Edges in the polygon edge colour of collection time; the pass itself
  // runs without edge colour.
  EXPECT_EQ(lines_of(8), 3);
  EXPECT_EQ(fake().colour, 6);
  EXPECT_EQ(fake().interior.type, 0);
  EXPECT_EQ(fake().interior.hatch_mode, 1);
  EXPECT_FLOAT_EQ(fake().interior.hatch_spacing, 0.03f);
  EXPECT_EQ(fake().interior.edge_colour, 8);
  EXPECT_FLOAT_EQ(fake().angles[0], static_cast<float>(3 * kPi / 4));
  EXPECT_EQ(fake().clipping, 1);
  EXPECT_EQ(fake().depth, 0);
  EXPECT_EQ(fake().processing, 1);
  // Only INSHID's own entry is counted.
  EXPECT_EQ(fake().call_count, 41);
  EXPECT_EQ(fake().routine, 262);
  ASSERT_GE(fake().calls.size(), 3u);
  EXPECT_EQ(fake().calls[1].kind, Call::bgntrn);
  EXPECT_EQ(fake().calls[2].kind, Call::iden);
  EXPECT_EQ(fake().calls.back().kind, Call::endtrn);
}

TEST_F(Inshid, ColourModesTurnSolidAndPatternFillsIntoOutlines) {
  fake().interior.edge_colour = -1;
  rect(100, 100, 200, 200, 10, 5);  // solid, no edge colour
  fake().interior.edge_colour = 9;
  rect(300, 100, 400, 200, 10, 6);  // solid with edge colour
  inshid({0, 0, 1});
  EXPECT_EQ(count(Call::poly3), 0);
  EXPECT_EQ(lines_of(5), 4);
  EXPECT_EQ(lines_of(6), 4);  // colour mode 1: the fill colour
  inshid({0, 0, 2});
  EXPECT_EQ(lines_of(5), 4);
  EXPECT_EQ(lines_of(9), 4);  // colour mode 2: the edge colour where there is one
  fake().colour = 4;
  inshid({0, 0, 3});
  const auto c = calls_of(Call::cotind);
  ASSERT_EQ(c.size(), 2u);  // colour 1 before, 4 back after; none while drawing
  EXPECT_EQ(c[0].value, 1);
  EXPECT_EQ(c[1].value, 4);
  EXPECT_EQ(lines_of(1), 8);
}

TEST_F(Inshid, OutlineOnlyPolygonDrawsItsEdgesInTheColourItWasCollectedIn) {
  polygon({{100, 100, 10}, {300, 100, 10}, {300, 300, 10}, {100, 300, 10}}, 7, 2);
  fake().colour = 1;
  inshid({0});
  EXPECT_EQ(count(Call::poly3), 0);
  EXPECT_EQ(lines_of(7), 4);
}

TEST_F(Inshid, HiddenEdgesLiftThePenOnceAndTheEdgeFlagDrawsThemAll) {
  fake().interior.edge_colour = 9;
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 20, 3);
  inshid({0});
  // The hexagon left of the back square: four drawn edges in one run from
  // (200, 300) round to (300, 200), then two hidden ones.
  int moves = 0, draws = 0;
  for (const Call& c : fake().calls) {
    if (c.kind != Call::line3 || c.colour != 9) continue;
    if (c.value == 0) {
      ++moves;
    } else {
      ++draws;
    }
  }
  EXPECT_EQ(draws, 4 + 4);  // and the front square's four
  EXPECT_EQ(moves, 1 + 1);
  inshid({0, 2});
  draws = 0;
  for (const Call& c : fake().calls) draws += c.kind == Call::line3 && c.colour == 9 && c.value != 0;
  EXPECT_EQ(draws, 6 + 4);
}

TEST_F(Inshid, PainterDrawsFarthestFirstAndALineInFrontLast) {
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 20, 3);
  line({50, 250, 90}, {450, 250, 90}, 60);  // in front of everything
  line({50, 150, 5}, {450, 150, 5}, 61);    // behind everything
  inshid({2});
  std::vector<std::int32_t> order;
  for (const Call& c : fake().calls) {
    if (c.kind == Call::poly3) order.push_back(c.colour);
    if (c.kind == Call::line3 && c.value != 0 && (order.empty() || order.back() != c.colour)) order.push_back(c.colour);
  }
  const std::vector<std::int32_t> expected = {61, 2, 3, 60};
  EXPECT_EQ(order, expected);
}

// Two combs whose teeth cross 44 times: more intersections than a pair may
// hold.
void combs() {
  std::vector<P3> a, b;
  a.push_back({100, 100, 10});
  a.push_back({900, 100, 10});
  for (int i = 0; i < 22; ++i) {
    const double x = 880 - i * 36;
    a.push_back({x, 500, 10});
    a.push_back({x - 18, 500, 10});
    a.push_back({x - 18, 150, 10});
    a.push_back({x - 36, 150, 10});
  }
  a.resize(90);
  a.push_back({100, 500, 10});
  for (const P3& p : a) b.push_back({p[1], p[0], 20});  // the same comb turned and nearer
  std::reverse(b.begin(), b.end());
  polygon(a, 2);
  polygon(b, 3);
}

TEST_F(Inshid, TooManyIntersectionsDrawThePolygonUnhiddenAndAreReportedOnce) {
  combs();
  ASSERT_EQ(state().polygons.size(), 2u);
  const double whole = std::fabs(hidden_test::area([&] {
    std::vector<P3> v;
    const hidden::Polygon& pg = state().polygons[0];
    for (int i = 0; i < pg.count; ++i) {
      const auto& x = state().vertices[static_cast<std::size_t>(pg.first + i)];
      v.push_back({x.x, x.y, x.z});
    }
    return v;
  }()));
  inshid({0});
  ASSERT_EQ(fake().errors.size(), 1u);
  EXPECT_EQ(fake().errors[0][0], 942);
  EXPECT_EQ(fake().errors[0][1], 41);
  EXPECT_NEAR(area_of_colour(2), whole, 0.5);  // drawn whole, behind the other
  inshid({0});
  EXPECT_EQ(fake().errors.size(), 1u);  // once in a picture
  hidden_picture_begun();
  inshid({0});
  EXPECT_EQ(fake().errors.size(), 2u);
}

TEST_F(Inshid, PiecesOfMoreThanAHundredVerticesAreDrawn) {
  // A square behind two polygons whose zigzag sides reach into it from
  // above and from below, each crossing the square's outline only twice:
  // the band left between them has both zigzags for outline.
  rect(100, 100, 900, 900, 10, 2);
  auto zig = [](int i) { return 600.0 + (i % 2) * 50; };
  std::vector<P3> top, bottom;
  for (int i = 0; i < 98; ++i) top.push_back({50 + i * 900.0 / 97, zig(i), 20});
  top.push_back({950, 950, 20});
  top.push_back({50, 950, 20});
  for (const P3& p : top) bottom.push_back({p[0], 1000 - p[1], 20});
  std::reverse(bottom.begin(), bottom.end());
  polygon(top, 3);
  polygon(bottom, 4);
  ASSERT_EQ(state().polygons.size(), 3u);
  inshid({0});
  EXPECT_TRUE(fake().errors.empty());
  std::vector<Piece> band;
  for (const Piece& p : pieces())
    if (p.colour == 2) band.push_back(p);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_GT(band[0].v.size(), 150u);
  // Its area: between y = zig(x) and 1000 - zig(x) over 100 <= x <= 900.
  auto height = [&](double x) {
    const double u = (x - 50) * 97 / 900;
    const int i = static_cast<int>(u);
    const double f = u - i;
    const double y = zig(i) + f * (zig(i + 1) - zig(i));
    return 2 * y - 1000;
  };
  double expected = 0;
  const int steps = 160000;
  for (int k = 0; k < steps; ++k) expected += height(100 + (k + 0.5) * 800.0 / steps) * 800.0 / steps;
  EXPECT_NEAR(area_of_colour(2), expected, 1);
}

TEST(Limits, FullStoresRunClean) {
  install_fake();
  NITHID();
  // 25,000 nine-sided polygons in two layers, the front one offset by half
  // a step, and 25,000 short lines between and behind them.
  int made = 0;
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < 125 && made < hidden::kMaxPolygons; ++i) {
      for (int j = 0; j < 100 && made < hidden::kMaxPolygons; ++j, ++made) {
        const double cx = 4 + i * 8 + layer * 4, cy = 5 + j * 9.9 + layer * 5;
        std::vector<P3> p;
        for (int k = 0; k < 9; ++k) {
          const double a = 2 * kPi * k / 9;
          p.push_back({cx + 4.5 * std::cos(a), cy + 4.5 * std::sin(a), 10.0 + layer * 10});
        }
        polygon(p, 2 + layer);
      }
    }
  }
  ASSERT_EQ(state().polygons.size(), static_cast<std::size_t>(hidden::kMaxPolygons));
  for (int i = 0; i < hidden::kMaxLines; ++i) {
    const double x = 2 + (i % 160) * 6.2, y = 3 + (i / 160) * 6.3;
    line({x, y, 5.0 + (i % 3) * 10}, {x + 3, y + 2, 5.0 + (i % 3) * 10}, 60);
  }
  ASSERT_EQ(state().lines.size(), static_cast<std::size_t>(hidden::kMaxLines));
  polygon({{0, 0, 0}, {10, 0, 0}, {5, 5, 0}});
  line({0, 0, 0}, {1, 1, 0});
  inshid({0});
  // The two overflows (the line store filled up first: lines that cross a
  // cell boundary take two pieces), and nothing from the pass.
  ASSERT_EQ(fake().errors.size(), 2u);
  EXPECT_EQ(fake().errors[0][0], 962);
  EXPECT_EQ(fake().errors[1][0], 912);
  EXPECT_GT(count(Call::poly3), hidden::kMaxPolygons / 2);
  EXPECT_GT(lines_of(60), 0);
}

}  // namespace
}  // namespace blm
