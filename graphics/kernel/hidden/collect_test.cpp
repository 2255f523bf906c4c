// Tests of collection: line pieces filed by cell, polygons with their
// plane, orientation, edge codes and fill attributes, the store limits and
// the grid mapping.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden_test_support.h"

namespace blm {
namespace {

using namespace hidden_test;
using hidden::state;

class Collect : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake();
    NITHID();
  }
};

// The pieces filed in cell (COL, ROW), 1-based, in list order.
std::vector<hidden::LinePiece> cell(int col, int row) {
  std::vector<hidden::LinePiece> out;
  for (std::int32_t l = state().cell_first[static_cast<std::size_t>((col - 1) * 8 + row - 1)]; l >= 0;
       l = state().lines[static_cast<std::size_t>(l)].next)
    out.push_back(state().lines[static_cast<std::size_t>(l)]);
  return out;
}

TEST_F(Collect, SegmentOnAColumnBoundaryIsFiledInTheColumnRightOfIt) {
  line({125, 300, 0}, {125, 310, 0});
  ASSERT_EQ(state().lines.size(), 1u);
  EXPECT_EQ(cell(2, 3).size(), 1u);
}

TEST_F(Collect, FallingVerticalSegmentIsCutRowByRowFromTheTop) {
  line({300, 900, 0}, {300, 100, 0});
  ASSERT_EQ(state().lines.size(), 8u);
  // Visited from row 8 down to row 1: 900-875, 875-750, ..., 125-100.
  const float bottoms[] = {875, 750, 625, 500, 375, 250, 125, 100};
  float top = 900;
  for (int i = 0; i < 8; ++i) {
    const hidden::LinePiece& p = state().lines[static_cast<std::size_t>(i)];
    EXPECT_FLOAT_EQ(p.y1, top);
    EXPECT_FLOAT_EQ(p.y2, bottoms[i]);
    EXPECT_EQ(cell(3, 8 - i).size(), 1u) << "row " << 8 - i;
    top = bottoms[i];
  }
}

TEST_F(Collect, SegmentAcrossColumnsAndRowsIsCutAtEachBoundaryWithItsDepth) {
  // From (100, 100, 0) to (300, 200, 200), given from its right end: the
  // store keeps the smaller x first. Cuts at x = 125 (y 112.5, z 25), at
  // y = 125 (x 150, z 50) and x = 250 (y 175, z 150).
  line({300, 200, 200}, {100, 100, 0}, 4);
  ASSERT_EQ(state().lines.size(), 4u);
  const auto& l = state().lines;
  EXPECT_FLOAT_EQ(l[0].x1, 100);
  EXPECT_FLOAT_EQ(l[0].x2, 125);
  EXPECT_FLOAT_EQ(l[0].y2, 112.5f);
  EXPECT_FLOAT_EQ(l[0].z2, 25);
  EXPECT_FLOAT_EQ(l[1].x2, 150);
  EXPECT_FLOAT_EQ(l[1].y2, 125);
  EXPECT_FLOAT_EQ(l[1].z2, 50);
  EXPECT_FLOAT_EQ(l[2].x2, 250);
  EXPECT_FLOAT_EQ(l[2].y2, 175);
  EXPECT_FLOAT_EQ(l[2].z2, 150);
  EXPECT_FLOAT_EQ(l[3].x2, 300);
  EXPECT_EQ(cell(1, 1).size(), 1u);
  EXPECT_EQ(cell(2, 1).size(), 1u);
  EXPECT_EQ(cell(2, 2).size(), 1u);
  EXPECT_EQ(cell(3, 2).size(), 1u);
  EXPECT_EQ(l[0].colour, 4);
  EXPECT_EQ(l[0].mode, 1);
}

TEST_F(Collect, LineStoreOverflowIsReportedOncePerPictureAndDropsThePiece) {
  for (int i = 0; i < hidden::kMaxLines; ++i) line({10, 10, 0}, {20, 20, 0});
  EXPECT_TRUE(fake().errors.empty());
  line({30, 30, 0}, {40, 40, 0});
  line({30, 30, 0}, {40, 40, 0});
  ASSERT_EQ(fake().errors.size(), 1u);
  EXPECT_EQ(fake().errors[0][0], 962);
  EXPECT_EQ(fake().errors[0][1], hidden::kMaxLines);
  EXPECT_EQ(state().lines.size(), static_cast<std::size_t>(hidden::kMaxLines));
  // The current point stays where the refused segment started.
  EXPECT_FLOAT_EQ(state().cur_x, 0.03f);
  hidden_picture_begun();
  line({30, 30, 0}, {40, 40, 0});
  EXPECT_EQ(fake().errors.size(), 2u);
}

TEST_F(Collect, ClockwisePolygonWithBackFacesKeptIsStoredCounterClockwise) {
  BFACEV(1);
  polygon({{100, 100, 0}, {100, 200, 0}, {200, 200, 0}, {200, 100, 0}});
  ASSERT_EQ(state().polygons.size(), 1u);
  const hidden::Polygon& pg = state().polygons[0];
  EXPECT_EQ(pg.count, 4);
  const hidden::Vertex* v = &state().vertices[static_cast<std::size_t>(pg.first)];
  // Same first vertex, then the others reversed, and the closing copy.
  const float xs[] = {100, 200, 200, 100, 100}, ys[] = {100, 100, 200, 200, 100};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, xs[i]);
    EXPECT_FLOAT_EQ(v[i].y, ys[i]);
  }
  // Twice the area (20000) times 0.001, facing the viewer.
  EXPECT_FLOAT_EQ(pg.plane.c, 20);
  EXPECT_FLOAT_EQ(pg.plane.a, 0);
  EXPECT_FLOAT_EQ(pg.plane.b, 0);
  EXPECT_EQ(v[0].code, 1);
  EXPECT_EQ(v[1].code, 3);
  EXPECT_EQ(v[2].code, 5);
  EXPECT_EQ(v[3].code, 7);
}

TEST_F(Collect, BackFaceIsDroppedUnlessKept) {
  polygon({{100, 100, 0}, {100, 200, 0}, {200, 200, 0}});
  EXPECT_TRUE(state().polygons.empty());
  EXPECT_TRUE(state().vertices.empty());
  BFACEV(0);  // any value but 1 drops them
  polygon({{100, 100, 0}, {100, 200, 0}, {200, 200, 0}});
  EXPECT_TRUE(state().polygons.empty());
}

TEST_F(Collect, PlaneOfATiltedTriangle) {
  // z = 0.5 x + 0.25 y: normal (-0.5, -0.25, 1) times twice the projected
  // area (40000) times 0.001.
  polygon({{0, 0, 0}, {200, 0, 100}, {0, 200, 50}});
  ASSERT_EQ(state().polygons.size(), 1u);
  const hidden::Plane& p = state().polygons[0].plane;
  EXPECT_NEAR(p.a, -20, 1e-4);
  EXPECT_NEAR(p.b, -10, 1e-4);
  EXPECT_NEAR(p.c, 40, 1e-4);
  EXPECT_NEAR(p.d, 0, 1e-3);
  const hidden::Box& b = state().polygons[0].box;
  EXPECT_FLOAT_EQ(b.zmin, 0);
  EXPECT_FLOAT_EQ(b.zmax, 100);
}

TEST_F(Collect, RepeatedClosingVertexIsNotCopiedAgainAndDuplicatesAreDropped) {
  polygon({{100, 100, 0}, {200, 100, 0}, {200, 100, 5}, {200, 200, 0}, {100, 100, 0}});
  ASSERT_EQ(state().polygons.size(), 1u);
  EXPECT_EQ(state().polygons[0].count, 3);
  EXPECT_EQ(state().vertices.size(), 4u);
}

TEST_F(Collect, DegenerateAndEdgeOnPolygonsAreDroppedSilently) {
  polygon({{100, 100, 0}, {200, 100, 0}, {200, 100, 9}});  // two distinct projected points
  polygon({{100, 100, 0}, {200, 100, 50}, {300, 100.0004, 100}});  // seen edge-on
  EXPECT_TRUE(state().polygons.empty());
  EXPECT_TRUE(state().vertices.empty());
  EXPECT_TRUE(fake().errors.empty());
}

TEST_F(Collect, PolygonLimitsAreReportedOncePerPicture) {
  std::vector<P3> big;
  for (int i = 0; i < 101; ++i) {
    const double a = 2 * std::numbers::pi * i / 101;
    big.push_back({500 + 100 * std::cos(a), 500 + 100 * std::sin(a), 0});
  }
  polygon(big);
  polygon(big);
  EXPECT_TRUE(state().polygons.empty());
  ASSERT_EQ(fake().errors.size(), 1u);
  EXPECT_EQ(fake().errors[0][0], 932);
  EXPECT_EQ(fake().errors[0][1], 101);
  big.pop_back();
  polygon(big);  // 100 vertices fit
  EXPECT_EQ(state().polygons.size(), 1u);
}

TEST_F(Collect, PolygonCountLimit) {
  for (int i = 0; i < hidden::kMaxPolygons; ++i) rect(10, 10, 20, 20, 0);
  EXPECT_TRUE(fake().errors.empty());
  rect(10, 10, 20, 20, 0);
  ASSERT_EQ(fake().errors.size(), 1u);
  EXPECT_EQ(fake().errors[0][0], 912);
  EXPECT_EQ(fake().errors[0][1], hidden::kMaxPolygons);
  EXPECT_EQ(state().polygons.size(), static_cast<std::size_t>(hidden::kMaxPolygons));
}

TEST_F(Collect, VertexStoreLimitCountsTheClosingCopy) {
  // Ten-gons take 11 entries: after 24,999 of them the next free entry is
  // 274,990, and 274,990 + 10 + 1 > 275,000 refuses the next one.
  std::vector<P3> ten;
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * std::numbers::pi * i / 10;
    ten.push_back({50 + 10 * std::cos(a), 50 + 10 * std::sin(a), 0});
  }
  for (int i = 0; i < 24999; ++i) polygon(ten);
  EXPECT_TRUE(fake().errors.empty());
  EXPECT_EQ(state().vertices.size(), 274989u);
  polygon(ten);
  ASSERT_EQ(fake().errors.size(), 1u);
  EXPECT_EQ(fake().errors[0][0], 922);
  EXPECT_EQ(fake().errors[0][1], 275001);
  polygon({{0, 0, 0}, {10, 0, 0}, {5, 10, 0}});  // a triangle still fits
  EXPECT_EQ(state().polygons.size(), 25000u);
}

TEST(EdgeCode, TableOfDirectionsAndQuantisation) {
  struct Case {
    float dx, dy;
    std::int32_t code;
    float slope;
  } cases[] = {
      {10, 0, 1, 0},     {10, 10, 2, 1},      {0, 10, 3, 0},          {-10, 10, 4, -1},       {-10, 0, 5, 0},
      {-10, -10, 6, 1},  {0, -10, 7, 0},      {10, -10, 8, -1},       {0, 0, 5, 0},
      {0.004f, 1000, 3, 0},  // quantised dx 0: made exactly vertical
      {0.02f, 1000, 2, 50000},  // quantised dx 1: stays slanted
      {1000, -0.004f, 1, 0},
  };
  for (const Case& c : cases) {
    hidden::Vertex s{100, 200, 0, 0, 0, 0}, e{100 + c.dx, 200 + c.dy, 0, 0, 0, 0};
    hidden::edge_code(s, e);
    EXPECT_EQ(s.code, c.code) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(s.slope, c.slope) << c.dx << "," << c.dy;
    if (c.code == 3) {
      EXPECT_EQ(e.x, s.x);
    }
    if (c.code == 1) {
      EXPECT_EQ(e.y, s.y);
    }
  }
}

TEST_F(Collect, FillAttributesByFillCodeAndInteriorAttributes) {
  constexpr double pi = std::numbers::pi;
  fake().interior = HiddenInterior{0, 1, 0.02f, 9};
  const std::vector<P3> tri = {{100, 100, 0}, {200, 100, 0}, {150, 200, 0}};
  polygon(tri, 5, 1);  // solid
  polygon(tri, 5, 2);  // outline
  polygon(tri, 5, 4);  // hatch index 4: 90 degrees in the table
  fake().interior.hatch_mode = 0;
  polygon(tri, 5, 5);  // 45 degrees, hatch mode 0: negated
  fake().interior.hatch_mode = 1;
  polygon(tri, 5, 17);  // device hatch
  fake().interior.type = 2;
  polygon(tri, 5, 6);  // pattern
  fake().interior = HiddenInterior{1, 2, 0.02f, -1};
  polygon(tri, 5, 3);  // hatch mode 2: waits for its projected direction
  const auto& p = state().polygons;
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[0].fill, 1);
  EXPECT_EQ(p[0].fill_colour, 5);
  EXPECT_EQ(p[0].edge_colour, 9);
  EXPECT_EQ(p[1].fill, 0);
  EXPECT_EQ(p[1].edge_colour, 5);
  EXPECT_EQ(p[2].fill, 903);  // 90.0 degrees in tenths, plus 3
  EXPECT_FLOAT_EQ(p[2].spacing, 20);
  EXPECT_EQ(p[2].fill_colour, 5);
  EXPECT_EQ(p[3].fill, -453);
  EXPECT_EQ(p[4].fill, -(17 * 4 + 1));
  EXPECT_EQ(p[4].spacing, 0);
  EXPECT_EQ(p[5].fill, 2);
  EXPECT_EQ(p[5].fill_colour, 6 * 4 + 1);
  EXPECT_EQ(p[6].fill, -1);
  HIDHAT(static_cast<float>(-pi / 4), 0.05f);  // -45 degrees is 135
  EXPECT_EQ(p[6].fill, 1353);
  EXPECT_FLOAT_EQ(p[6].spacing, 50);
  HIDHAT(0, 0.05f);  // only while it waits
  EXPECT_EQ(p[6].fill, 1353);
}

TEST_F(Collect, GridMappingFollowsWindowAndViewport) {
  // Window x 0..10 shown on viewport x 0.5..1: grid x = 50 x + 500.
  fake().viewing.window_range[0] = 10;
  fake().viewing.window_centre[0] = 5;
  fake().viewing.viewport_range[0] = 0.5f;
  fake().viewing.viewport_centre[0] = 0.75f;
  HIDMAP();
  EXPECT_FLOAT_EQ(state().grid.scale[0], 50);
  EXPECT_FLOAT_EQ(state().grid.offset[0], 500);
  HIDLIN(2.2f, 0.1f, 0, 0);
  HIDLIN(2.4f, 0.1f, 0, 1);
  ASSERT_EQ(state().lines.size(), 1u);
  EXPECT_FLOAT_EQ(state().lines[0].x1, 610);
  EXPECT_FLOAT_EQ(state().lines[0].x2, 620);
}

}  // namespace
}  // namespace blm
