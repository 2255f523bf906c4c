// Tests of the polygon pass: what of each polygon stays visible, with the
// edges that are drawn, for hand-worked arrangements of a few polygons.
#include <algorithm>

#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden_test_support.h"
#include "graphics/kernel/hidden/pass.h"

namespace blm {
namespace {

using namespace hidden_test;

class PolygonPass : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake();
    NITHID();
  }
};

// Drawn edges of colour C (the edge colour) as segments.
std::vector<Segment> edges_of(std::int32_t colour) {
  std::vector<Segment> out;
  for (const Segment& s : segments())
    if (s.colour == colour) out.push_back(s);
  return out;
}

bool drawn(const std::vector<Segment>& segs, double x0, double y0, double x1, double y1) {
  auto at = [](const P3& p, double x, double y) { return std::fabs(p[0] - x) < 0.06 && std::fabs(p[1] - y) < 0.06; };
  for (const Segment& s : segs)
    if ((at(s.a, x0, y0) && at(s.b, x1, y1)) || (at(s.a, x1, y1) && at(s.b, x0, y0))) return true;
  return false;
}

TEST_F(PolygonPass, CornerOverlapLeavesAnLShapedHexagonWhoseNewEdgesAreNotDrawn) {
  fake().interior.edge_colour = -1;
  rect(100, 100, 300, 300, 10, 2);  // behind
  rect(200, 200, 400, 400, 20, 3);  // in front
  // Edges are drawn in the fill colour in colour mode 1.
  inshid({0, 0, 1});
  auto segs = edges_of(2);
  EXPECT_TRUE(pieces().empty()) << "colour mode 1 fills nothing";
  // The back square's outline: its four original edge stretches, not the two
  // taken from the front square.
  EXPECT_TRUE(drawn(segs, 100, 100, 300, 100));
  EXPECT_TRUE(drawn(segs, 300, 100, 300, 200));
  EXPECT_TRUE(drawn(segs, 200, 300, 100, 300));
  EXPECT_TRUE(drawn(segs, 100, 300, 100, 100));
  EXPECT_FALSE(drawn(segs, 300, 200, 200, 200));
  EXPECT_FALSE(drawn(segs, 200, 200, 200, 300));
  EXPECT_EQ(segs.size(), 4u);
}

TEST_F(PolygonPass, CornerOverlapFillsTheHexagon) {
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 20, 3);
  inshid({0});
  std::vector<Piece> ps = pieces();
  ASSERT_EQ(ps.size(), 2u);
  const Piece& back = ps[0].colour == 2 ? ps[0] : ps[1];
  EXPECT_EQ(back.v.size(), 6u);
  EXPECT_NEAR(area(back.v), 200 * 200 - 100 * 100, 0.5);
  for (auto [x, y] : {std::pair{100, 100}, {300, 100}, {300, 200}, {200, 200}, {200, 300}, {100, 300}})
    EXPECT_TRUE(has_vertex(back.v, x, y)) << x << "," << y;
  EXPECT_NEAR(area_of_colour(3), 200 * 200, 0.5);
}

TEST_F(PolygonPass, EntirelyCoveredPolygonIsNotDrawnAndMarkedHidden) {
  rect(200, 200, 300, 300, 10, 2);
  rect(100, 100, 400, 400, 20, 3);
  inshid({0});
  EXPECT_EQ(area_of_colour(2), 0);
  EXPECT_NEAR(area_of_colour(3), 300 * 300, 0.5);
  EXPECT_EQ(hidden::state().orders.state[0], -1);
}

TEST_F(PolygonPass, HoleLeavesTwoPiecesJoinedByHiddenBridges) {
  fake().interior.edge_colour = 7;
  rect(100, 100, 500, 400, 10, 2);
  rect(200, 200, 300, 300, 20, 3);
  inshid({0});
  std::vector<Piece> back;
  for (const Piece& p : pieces())
    if (p.colour == 2) back.push_back(p);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_NEAR(area(back[0].v) + area(back[1].v), 400 * 300 - 100 * 100, 0.5);
  // Upper piece above y = 200, lower below y = 300; both reach the bridges
  // at the hole's leftmost and rightmost vertices.
  for (const Piece& p : back) {
    EXPECT_TRUE(has_vertex(p.v, 100, 200) || has_vertex(p.v, 100, 300)) ;
  }
  // Only the outer outline and nothing of the bridges or the hole is drawn
  // in the edge colour for the back polygon's pieces; the front square
  // draws its own outline.
  auto segs = edges_of(7);
  for (const Segment& s : segs) {
    const bool bridge = std::fabs(s.a[1] - s.b[1]) < 0.01 && (s.a[1] > 100.5 && s.a[1] < 399.5) &&
                        std::min(s.a[0], s.b[0]) < 200.5 && std::max(s.a[0], s.b[0]) > 100 &&
                        std::max(s.a[0], s.b[0]) <= 200.5;
    EXPECT_FALSE(bridge) << "bridge drawn at y=" << s.a[1];
  }
}

TEST_F(PolygonPass, CoplanarOverlapLaterCollectedWins) {
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 10, 3);
  inshid({0});
  EXPECT_NEAR(area_of_colour(3), 200 * 200, 0.5);
  EXPECT_NEAR(area_of_colour(2), 200 * 200 - 100 * 100, 0.5);
}

TEST_F(PolygonPass, CoplanarOverlapLaterWinsInEitherOrderOfCollection) {
  rect(200, 200, 400, 400, 10, 3);
  rect(100, 100, 300, 300, 10, 2);
  inshid({1});
  EXPECT_NEAR(area_of_colour(2), 200 * 200, 0.5);
  EXPECT_NEAR(area_of_colour(3), 200 * 200 - 100 * 100, 0.5);
}

TEST_F(PolygonPass, SharedEdgeDoesNotCut) {
  rect(100, 100, 300, 300, 10, 2);
  // A tilted neighbour sharing the edge x = 300, rising towards the viewer.
  polygon({{300, 100, 10}, {500, 100, 50}, {500, 300, 50}, {300, 300, 10}}, 3);
  inshid({0});
  EXPECT_NEAR(area_of_colour(2), 200 * 200, 0.5);
  EXPECT_NEAR(area_of_colour(3), 200 * 200, 0.5);
}

TEST_F(PolygonPass, PiercingPlatesAreDrawnUpToTheirLineOfIntersection) {
  fake().interior.edge_colour = 7;
  // A horizontal plate at z = 50 and a plate tilted about x = 300 that
  // passes through it: z = 50 + (x - 300).
  rect(100, 100, 500, 300, 50, 2);
  polygon({{200, 150, -50}, {400, 150, 150}, {400, 250, 150}, {200, 250, -50}}, 3);
  inshid({0});
  // The tilted plate hides the flat one right of x = 300 over y 150..250;
  // the flat one hides the tilted one left of x = 300.
  EXPECT_NEAR(area_of_colour(2), 400 * 200 - 100 * 100, 0.5);
  EXPECT_NEAR(area_of_colour(3), 100 * 100, 0.5);
  EXPECT_FALSE(drawn(edges_of(7), 300, 150, 300, 250));
}

TEST_F(PolygonPass, PiercingLineIsDrawnWithTheCutEdgeFlag) {
  fake().interior.edge_colour = 7;
  rect(100, 100, 500, 300, 50, 2);
  polygon({{200, 150, -50}, {400, 150, 150}, {400, 250, 150}, {200, 250, -50}}, 3);
  inshid({0, 1});
  EXPECT_NEAR(area_of_colour(2), 400 * 200 - 100 * 100, 0.5);
  EXPECT_NEAR(area_of_colour(3), 100 * 100, 0.5);
  // Drawn as an edge of both visible pieces.
  int n = 0;
  for (const Segment& s : edges_of(7))
    if (std::fabs(s.a[0] - 300) < 0.06 && std::fabs(s.b[0] - 300) < 0.06) ++n;
  EXPECT_EQ(n, 2);
}

TEST_F(PolygonPass, FarthestFirstGivesTheSamePieces) {
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 20, 3);
  rect(150, 250, 350, 450, 30, 4);
  inshid({1});
  const double a2 = area_of_colour(2), a3 = area_of_colour(3), a4 = area_of_colour(4);
  install_fake();
  NITHID();
  rect(100, 100, 300, 300, 10, 2);
  rect(200, 200, 400, 400, 20, 3);
  rect(150, 250, 350, 450, 30, 4);
  inshid({0});
  EXPECT_NEAR(area_of_colour(2), a2, 0.5);
  EXPECT_NEAR(area_of_colour(3), a3, 0.5);
  EXPECT_NEAR(area_of_colour(4), a4, 0.5);
  EXPECT_NEAR(a4, 200 * 200, 0.5);
  // Square 3 loses the part under square 4: x 200..350, y 250..400.
  EXPECT_NEAR(a3, 200 * 200 - 150 * 150, 0.5);
}

TEST_F(PolygonPass, SliverIsNotDrawn) {
  rect(100, 100, 300, 300, 10, 2);
  rect(100.02, 90, 310, 310, 20, 3);  // leaves a strip 0.02 wide
  inshid({0});
  EXPECT_EQ(area_of_colour(2), 0);
}

}  // namespace
}  // namespace blm
