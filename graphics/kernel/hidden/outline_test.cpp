// Tests of the outline geometry: turn directions, point in polygon, the
// interior point, where outlines cross, subtraction and hole cuts, on
// hand-worked outlines.
#include <vector>

#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden_test_support.h"
#include "graphics/kernel/hidden/outline.h"

namespace blm::hidden {
namespace {

// An outline from points (x, y) with its edge data, plane z = 0.
struct Shape {
  std::vector<Vertex> v;
  Outline o;

  Shape(std::initializer_list<std::pair<float, float>> pts) {
    for (auto [x, y] : pts) v.push_back(Vertex{x, y, 0, 0, 0, 0});
    v.push_back(v[0]);
    const auto n = static_cast<std::int32_t>(v.size()) - 1;
    for (std::int32_t i = 0; i < n; ++i) edge_code(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i) + 1]);
    o = Outline{v.data(), n, Plane{0, 0, 1, 0}, box_of(v.data(), n)};
  }
};

struct Collector : PieceSink {
  std::vector<std::vector<Vertex>> pieces;
  bool take(const Outline& p) override {
    pieces.emplace_back(p.v, p.v + p.n);
    return true;
  }
};

double area(const std::vector<Vertex>& v) {
  double a = 0;
  for (std::size_t i = 0; i < v.size(); ++i) a += v[i].x * v[(i + 1) % v.size()].y - v[(i + 1) % v.size()].x * v[i].y;
  return a / 2;
}

bool has(const std::vector<Vertex>& v, float x, float y) {
  for (const Vertex& p : v)
    if (std::fabs(p.x - x) < 0.01 && std::fabs(p.y - y) < 0.01) return true;
  return false;
}

// The code of the edge of V that starts at (X, Y).
std::int32_t code_at(const std::vector<Vertex>& v, float x, float y) {
  for (const Vertex& p : v)
    if (std::fabs(p.x - x) < 0.01 && std::fabs(p.y - y) < 0.01) return p.code;
  return 0;
}

TEST(Turn, ByCodesAndSlopes) {
  struct Case {
    Dir e1, e2;
    int turn;
  } cases[] = {
      {{1, 0}, {3, 0}, 1},   {{1, 0}, {7, 0}, -1},  {{1, 0}, {5, 0}, 0},   {{3, 0}, {3, 0}, 0},
      {{2, 1}, {2, 2}, 1},   {{2, 2}, {2, 1}, -1},  {{2, 1}, {2, 1}, 0},   {{2, 1}, {6, 2}, -1},
      {{2, 2}, {6, 1}, 1},   {{2, 1}, {6, 1}, 0},   {{8, -1}, {3, 0}, 1},  {{4, -1}, {1, 0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(turn(c.e1, c.e2), c.turn) << c.e1.code << "/" << c.e1.slope << " to " << c.e2.code << "/" << c.e2.slope;
}

TEST(Sector, OpenAndWrapping) {
  EXPECT_TRUE(in_sector({2, 1}, {1, 0}, {3, 0}));
  EXPECT_FALSE(in_sector({1, 0}, {1, 0}, {3, 0}));
  EXPECT_FALSE(in_sector({5, 0}, {1, 0}, {3, 0}));
  EXPECT_TRUE(in_sector({1, 0}, {7, 0}, {3, 0}));  // wraps through +x
  EXPECT_TRUE(in_sector({8, -1}, {7, 0}, {3, 0}));
  EXPECT_FALSE(in_sector({5, 0}, {7, 0}, {3, 0}));
}

TEST(PointIn, InsideOnAndOutside) {
  const Shape sq({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  EXPECT_EQ(point_in(150, 150, sq.o), Where::inside);
  EXPECT_EQ(point_in(150, 100.04, sq.o), Where::on);
  EXPECT_EQ(point_in(199.96, 150, sq.o), Where::on);
  EXPECT_EQ(point_in(150, 100.06, sq.o), Where::inside);
  EXPECT_EQ(point_in(250, 150, sq.o), Where::outside);
  EXPECT_EQ(point_in(150, 99.9, sq.o), Where::outside);
  // Slanted edge: within 0.05 of the line y = x.
  const Shape tri({{0, 0}, {200, 0}, {200, 200}});
  EXPECT_EQ(point_in(100, 99.97, tri.o), Where::on);
  EXPECT_EQ(point_in(100, 99.9, tri.o), Where::inside);
}

TEST(PointIn, PointAboveAVertexCountsOnce) {
  // The bottom dips to (100, 50); the ray down from (100, 100) passes
  // through that vertex.
  const Shape s({{0, 0}, {100, 50}, {200, 0}, {200, 200}, {0, 200}});
  EXPECT_EQ(point_in(100, 100, s.o), Where::inside);
  const Shape d({{0, 100}, {100, 0}, {200, 100}, {100, 200}});
  EXPECT_EQ(point_in(100, 150, d.o), Where::inside);
  EXPECT_EQ(point_in(100, 199.99, d.o), Where::on);
}

TEST(InteriorPoint, ThinPolygons) {
  double x = 0, y = 0;
  const Shape thin({{100, 100}, {200, 100}, {200, 100.2f}, {100, 100.2f}});
  ASSERT_TRUE(interior_point(thin.o, x, y));
  EXPECT_EQ(point_in(x, y, thin.o), Where::inside);
  EXPECT_NEAR(y, 100.125, 1e-4);  // offsets 4 .. 0.25 fall outside or on the outline
  const Shape thinner({{100, 100}, {200, 100}, {200, 100.02f}, {100, 100.02f}});
  EXPECT_FALSE(interior_point(thinner.o, x, y));
}

TEST(Meet, SquaresTouchingAtACornerDoNotCross) {
  const Shape c({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  const Shape q({{200, 200}, {300, 200}, {300, 300}, {200, 300}});
  Records rec;
  std::vector<char> touch(8);
  const int all[] = {0, 1, 2, 3};
  EXPECT_EQ(outline_meet(c.o, all, q.o, all, rec, touch), Meet::none);
  EXPECT_EQ(rec.crossings, 0);
  EXPECT_EQ(touch[2], 1);  // C's corner on Q's outline
}

TEST(Meet, SquaresSharingAnEdgeDoNotCross) {
  const Shape c({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  const Shape q({{200, 50}, {300, 50}, {300, 250}, {200, 250}});
  Records rec;
  std::vector<char> touch(8);
  const int all[] = {0, 1, 2, 3};
  EXPECT_EQ(outline_meet(c.o, all, q.o, all, rec, touch), Meet::none);
}

TEST(Subtract, CornerOverlapLeavesAnLShapedHexagon) {
  const Shape c({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
  const Shape q({{200, 200}, {400, 200}, {400, 400}, {200, 400}});
  Records rec;
  std::vector<char> touch(8);
  const int all[] = {0, 1, 2, 3};
  ASSERT_EQ(outline_meet(c.o, all, q.o, all, rec, touch), Meet::crossing);
  EXPECT_EQ(rec.crossings, 2);
  Collector out;
  ASSERT_EQ(subtract(c.o, q.o, rec, out), Cut::done);
  ASSERT_EQ(out.pieces.size(), 1u);
  const auto& p = out.pieces[0];
  ASSERT_EQ(p.size(), 6u);
  EXPECT_NEAR(area(p), 40000 - 10000, 1e-3);
  // C's own stretches keep their codes; the two edges along Q's outline,
  // reversed and not drawn: from (300, 200) going -x, from (200, 200) +y.
  EXPECT_EQ(code_at(p, 100, 100), 1);
  EXPECT_EQ(code_at(p, 300, 100), 3);
  EXPECT_EQ(code_at(p, 300, 200), -5);
  EXPECT_EQ(code_at(p, 200, 200), -3);
  EXPECT_EQ(code_at(p, 200, 300), 5);
  EXPECT_EQ(code_at(p, 100, 300), 7);
}

TEST(Subtract, BandAcrossLeavesTwoPieces) {
  const Shape c({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
  const Shape q({{50, 180}, {350, 180}, {350, 220}, {50, 220}});
  Records rec;
  std::vector<char> touch(8);
  const int all[] = {0, 1, 2, 3};
  ASSERT_EQ(outline_meet(c.o, all, q.o, all, rec, touch), Meet::crossing);
  EXPECT_EQ(rec.crossings, 4);
  Collector out;
  ASSERT_EQ(subtract(c.o, q.o, rec, out), Cut::done);
  ASSERT_EQ(out.pieces.size(), 2u);
  EXPECT_NEAR(area(out.pieces[0]), 200 * 80, 1e-3);
  EXPECT_NEAR(area(out.pieces[1]), 200 * 80, 1e-3);
}

TEST(Subtract, NotchAlongAnEdge) {
  // Q sits on C's bottom edge: C keeps a notch, and the shared stretch of
  // the bottom edge goes with Q.
  const Shape c({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
  const Shape q({{150, 100}, {250, 100}, {250, 150}, {150, 150}});
  Records rec;
  std::vector<char> touch(8);
  const int all[] = {0, 1, 2, 3};
  ASSERT_EQ(outline_meet(c.o, all, q.o, all, rec, touch), Meet::crossing);
  Collector out;
  ASSERT_EQ(subtract(c.o, q.o, rec, out), Cut::done);
  ASSERT_EQ(out.pieces.size(), 1u);
  EXPECT_NEAR(area(out.pieces[0]), 40000 - 5000, 1e-3);
  EXPECT_TRUE(has(out.pieces[0], 150, 150));
  EXPECT_TRUE(has(out.pieces[0], 250, 150));
}

TEST(HoleCut, RectangleInARectangleGivesUpperAndLowerPieces) {
  const Shape c({{100, 100}, {500, 100}, {500, 400}, {100, 400}});
  const Shape q({{200, 200}, {300, 200}, {300, 250}, {250, 300}, {200, 300}});
  Collector out;
  bool bridged = false;
  ASSERT_EQ(cut_hole(c.o, q.o, out, bridged), Cut::done);
  ASSERT_TRUE(bridged);
  ASSERT_EQ(out.pieces.size(), 2u);
  const auto& up = out.pieces[0];
  const auto& down = out.pieces[1];
  EXPECT_NEAR(area(up) + area(down), 400 * 300 - (100 * 100 - 50 * 50 / 2.0), 1e-3);
  // Bridges at the hole's leftmost vertex (200, 200) and rightmost
  // (300, 200): horizontal and not drawn.
  EXPECT_TRUE(has(up, 100, 200));
  EXPECT_TRUE(has(up, 500, 200));
  EXPECT_EQ(code_at(up, 100, 200), -1);
  EXPECT_EQ(code_at(up, 300, 200), -1);
  EXPECT_TRUE(has(up, 250, 300));  // the hole's upper side
  // Below, both bridges and the hole's flat bottom run along y = 200 and
  // become one edge, not drawn.
  ASSERT_EQ(down.size(), 4u);
  EXPECT_EQ(code_at(down, 500, 200), -5);
  EXPECT_NEAR(area(down), 400 * 100, 1e-3);
}

TEST(HoleCut, NoEdgeToBridgeToLeavesNothing) {
  // Q's rightmost vertex lies level with no rising edge of C.
  const Shape c({{100, 100}, {500, 100}, {500, 150}, {100, 150}});
  const Shape q({{200, 200}, {300, 200}, {300, 250}});
  Collector out;
  bool bridged = true;
  cut_hole(c.o, q.o, out, bridged);
  EXPECT_FALSE(bridged);
  EXPECT_TRUE(out.pieces.empty());
}

}  // namespace
}  // namespace blm::hidden
