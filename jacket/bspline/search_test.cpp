// Tests of the closest-point searches on stored curves. The curves are
// closed cubics through regular octagons: point j of the octagon (at angle
// j · 45 degrees) lies at parameter j · s, s the side, and by the octagon's
// symmetry the curve point closest to a point on a symmetry line is the
// curve point on that line.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "jacket/bspline/bspline_test_support.h"

namespace blm::bsptest {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class SearchTest : public BsplineTest {
 protected:
  void SetUp() override {
    BsplineTest::SetUp();
    // Radius 2 round the z axis at height 1: first parameter s, last 9 s.
    curve_ = fitted(circle(8, 2.0f, 1.0f));
    side_ = 4.0f * std::sin(kPi / 8.0f);
  }
  void TearDown() override {
    DELBSP(curve_);
    BsplineTest::TearDown();
  }
  std::int32_t inside(float a, float b, float x, float tol) const {
    std::int32_t flag = -1;
    BSPINR(curve_, a, b, x, tol, flag);
    return flag;
  }
  std::int32_t position(float a, float b, float c, float tol) const {
    std::int32_t p = -9;
    BSPPOS(curve_, a, b, c, tol, p);
    return p;
  }
  std::int32_t curve_ = kNone;
  float side_ = 0.0f;
};

TEST_F(SearchTest, ClosestPointOfTheWholeCurve) {
  const float s = side_;
  struct Case {
    const char* name;
    Point target;
    float tpar, dist, tol;
  };
  const Case cases[] = {
      // On the x axis outside point 0 (parameter 0, wrapped to 8 s).
      {"outside point 0", {3, 0, 1}, 8 * s, 1.0f, 2e-3f},
      // On the bisector of points 0 and 1, half a side along.
      {"outside a side", {2.5f * std::cos(kPi / 8), 2.5f * std::sin(kPi / 8), 1}, 8.5f * s, 0.5f, 0.01f},
      // Above point 3 on the axis of the cylinder's generator.
      {"above point 3", {2 * std::cos(3 * kPi / 4), 2 * std::sin(3 * kPi / 4), 4}, 3 * s, 3.0f, 2e-3f},
  };
  for (const Case& c : cases) {
    float tpar = -1.0f, dist = -1.0f;
    std::int32_t status = -99;
    BSPCLP(curve_, c.target, 1e-4f, 1e-35f, tpar, dist, status);
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_NEAR(tpar, c.tpar, 2e-3f) << c.name;
    EXPECT_NEAR(dist, c.dist, c.tol) << c.name;
  }
}

TEST_F(SearchTest, ASampleWithinTheToleranceEndsTheScan) {
  float k4 = 0.0f, k5 = 0.0f;
  GKNBSP(curve_, 4, k4);
  GKNBSP(curve_, 5, k5);
  float tpar = -1.0f, dist = -1.0f;
  std::int32_t status = -99;

  // The first point of the scan, T(K): returned with its distance.
  Point near_first = at(curve_, k4);
  near_first[0] += 0.005f;
  BSPCLP(curve_, near_first, 0.01f, 1e-35f, tpar, dist, status);
  EXPECT_EQ(tpar, k4);
  EXPECT_NEAR(dist, 0.005f, 1e-6);

  // A span's midpoint is sampled before its end.
  const float mid = (k4 + k5) * 0.5f;
  BSPCLP(curve_, at(curve_, mid), 0.01f, 1e-35f, tpar, dist, status);
  EXPECT_EQ(tpar, mid);
  EXPECT_EQ(status, 0);
}

TEST_F(SearchTest, ClosestPointWithinAParameterRange) {
  const float s = side_;
  const Point target{3, 0, 1};
  struct Case {
    const char* name;
    float a, b, tpar, dist;
  };
  const Case cases[] = {
      // The curve's closest point (8 s) lies outside: the nearer end.
      {"start of the range", 2 * s, 3 * s, 2 * s, std::sqrt(13.0f)},
      {"end of the range", 5 * s, 7 * s, 7 * s,
       std::hypot(3.0f - std::sqrt(2.0f), std::sqrt(2.0f))},
      // A range over the end of the period holding the closest point.
      {"over the period end", 7.5f * s, 1.5f * s, 8 * s, 1.0f},
  };
  for (const Case& c : cases) {
    float tpar = -1.0f, dist = -1.0f;
    std::int32_t status = -99;
    BSPCLR(curve_, target, c.a, c.b, 1e-4f, 1e-35f, tpar, dist, status);
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_NEAR(tpar, c.tpar, 2e-3f) << c.name;
    EXPECT_NEAR(dist, c.dist, 1e-3f) << c.name;
  }
}

TEST_F(SearchTest, ParameterRangesOfAClosedCurve) {
  // First parameter s = 1.5307, last 9 s = 13.7766, period 12.2459.
  struct Case {
    float a, b, x, tol;
    std::int32_t want;
  };
  const Case cases[] = {
      {3, 4, 3.5f, 0, 1},     {3, 4, 4.5f, 0, 0},     {3, 4, 3, 0, 1},
      {3, 4, 4.05f, 0.1f, 1}, {3, 4, 4.2f, 0.1f, 0},
      {3, 3, 7, 0, 1},  // equal ends: the whole curve
      // Over the end of the period: just after the first parameter counts.
      {13, 3, 1.6f, 0, 1},    {13, 3, 13.5f, 0, 1},   {13, 3, 7, 0, 0},
      // A range that (with its tolerance) covers the period.
      {1.6f, 13.7f, 13.75f, 0.1f, 1}, {3, 2.9f, 2.95f, 0.06f, 1},
      // ... and one that falls just short of it.
      {3, 2.9f, 2.95f, 0.04f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inside(c.a, c.b, c.x, c.tol), c.want) << c.a << " " << c.b << " " << c.x << " " << c.tol;

  struct Pos {
    float a, b, c, tol;
    std::int32_t want;
  };
  const Pos positions[] = {
      {3, 4, 3.05f, 0.1f, 1}, {3, 4, 3.95f, 0.1f, 2}, {3, 4, 3.5f, 0.1f, 0}, {3, 4, 6, 0.1f, -1},
      // As near to the end as to the start: the end.
      {2, 2.5f, 2.25f, 0.3f, 2},
      // Near the start along the curve, over the end of the period.
      {13.7f, 3, 1.6f, 0.2f, 1},
  };
  for (const Pos& p : positions)
    EXPECT_EQ(position(p.a, p.b, p.c, p.tol), p.want) << p.a << " " << p.b << " " << p.c;
}

TEST_F(SearchTest, ParameterRangesOfAnOpenCurve) {
  std::vector<Point> points;
  for (int i = 0; i <= 4; ++i) points.push_back({static_cast<float>(i), 0, 0});
  std::int32_t open = fitted(points, true);
  std::int32_t flag = -1, p = -9;
  BSPINR(open, 3, 1, 0.95f, 0.1f, flag);
  EXPECT_EQ(flag, 1);
  BSPINR(open, 3, 1, 0.85f, 0.1f, flag);
  EXPECT_EQ(flag, 0);
  BSPPOS(open, 3, 1, 1.05f, 0.1f, p);
  EXPECT_EQ(p, 2);
  BSPPOS(open, 3, 1, 2.95f, 0.1f, p);
  EXPECT_EQ(p, 1);
  DELBSP(open);
}

TEST_F(SearchTest, ClosestPointToALine) {
  const float s = side_;
  struct Case {
    const char* name;
    float t1, t2;
    Point l1, l2;
    float tpar;
    Point foot;
  };
  const Case cases[] = {
      // A vertical line one unit outside point 0.
      {"parallel to the axis", 7 * s, 8.6f * s, {3, 0, 0}, {3, 0, 5}, 8 * s, {3, 0, 1}},
      // A line that misses the piece: the top of the curve and its foot.
      {"missing the piece", s, 3 * s, {0, 5, 1}, {1, 5, 1}, 2 * s, {0, 5, 1}},
      // A line through the curve at point 0.
      {"crossing", 7 * s, 8.6f * s, {-3, 0, 1}, {3, 0, 1}, 8 * s, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    float tpar = -1.0f;
    Point foot{};
    BSPTES(curve_, c.t1, c.t2, c.l1, c.l2, 1e-4f, tpar, foot);
    EXPECT_NEAR(tpar, c.tpar, 2e-3f) << c.name;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(foot[static_cast<std::size_t>(i)], c.foot[static_cast<std::size_t>(i)], 2e-3f) << c.name << " " << i;
  }
}

class DistanceTest : public BsplineTest {
 protected:
  // Octagons of radius 1 in the plane z = 0: A round the z axis, B moved
  // by SHIFT along x. A's point 0 at (1, 0, 0) has parameter 8 s, B's point
  // 4 at (SHIFT - 1, 0, 0) parameter 4 s.
  void make(float shift, double start = 0.0, float lift = 0.0f) {
    a_ = fitted(circle(8, 1.0f, 0.0f, start));
    std::vector<Point> b = circle(8, 1.0f);
    for (Point& p : b) {
      p[0] += shift;
      p[1] += lift;
    }
    b_ = fitted(b);
    GBSLIM(a_, first_, last_);
  }
  void TearDown() override {
    if (a_ != kNone) DELBSP(a_);
    if (b_ != kNone) DELBSP(b_);
    BsplineTest::TearDown();
  }
  float distance(float ta, float tb) const {
    const Point p = at(a_, ta), q = at(b_, tb);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
  }
  std::int32_t a_ = kNone, b_ = kNone;
  float first_ = 0.0f, last_ = 0.0f;
  const float s_ = 2.0f * std::sin(kPi / 8.0f);
};

TEST_F(DistanceTest, ClosestPointsOfTwoCurvesOneApart) {
  make(3.0f);
  float ta = -1.0f, tb = -1.0f;
  DISTBS(a_, first_, last_, b_, first_, last_, 1e-4f, 1e-35f, ta, tb);
  EXPECT_NEAR(ta, 8 * s_, 2e-3f);
  EXPECT_NEAR(tb, 4 * s_, 2e-3f);
  EXPECT_NEAR(distance(ta, tb), 1.0f, 1e-4f);
}

TEST_F(DistanceTest, ClosestPointsBetweenTheKnots) {
  // A turned by 22.5 degrees: its point on the x axis lies halfway between
  // its points 7 and 0, at parameter 7.5 s, on the symmetry line of both.
  make(3.0f, std::numbers::pi / 8.0);
  float ta = -1.0f, tb = -1.0f;
  DISTBS(a_, first_, last_, b_, first_, last_, 1e-4f, 1e-35f, ta, tb);
  EXPECT_NEAR(ta, 7.5f * s_, 2e-3f);
  EXPECT_NEAR(tb, 4 * s_, 2e-3f);
  const Point p = at(a_, ta);
  EXPECT_NEAR(p[1], 0.0f, 1e-3f);
  EXPECT_NEAR(distance(ta, tb), 2.0f - p[0], 1e-4f);
}

TEST_F(DistanceTest, ClosestPointsOffTheSymmetryLines) {
  // B's centre at (3, 0.3, 0): the closest points lie near 5.7 degrees on
  // A, where neither a knot nor a chord's middle falls. No point of A,
  // sampled densely, comes closer to B than the pair found.
  make(3.0f, 0.0, 0.3f);
  float ta = -1.0f, tb = -1.0f;
  DISTBS(a_, first_, last_, b_, first_, last_, 1e-4f, 1e-35f, ta, tb);
  const float found = distance(ta, tb);
  EXPECT_NEAR(found, std::hypot(3.0f, 0.3f) - 2.0f, 5e-3f);
  float best = 1e30f;
  for (int i = 0; i < 400; ++i) {
    const float t = first_ + (last_ - first_) * static_cast<float>(i) / 400.0f;
    float u = 0.0f, d = 0.0f;
    std::int32_t status = 0;
    BSPCLP(b_, at(a_, t), 1e-5f, 1e-35f, u, d, status);
    if (status == 0) best = std::min(best, d);
  }
  EXPECT_LE(found, best + 1e-5f);
}

TEST_F(DistanceTest, TouchingCurvesNeedNoRefinement) {
  make(2.0f);
  float ta = -1.0f, tb = -1.0f;
  DISTBS(a_, first_, last_, b_, first_, last_, 1e-4f, 1e-35f, ta, tb);
  // The walk meets the touching point at a knot of A.
  float knot = 0.0f;
  GKNBSP(a_, 11, knot);
  EXPECT_EQ(ta, knot);
  EXPECT_NEAR(knot, 8 * s_, 1e-5f);
  EXPECT_NEAR(tb, 4 * s_, 2e-3f);
  EXPECT_NEAR(distance(ta, tb), 0.0f, 1e-4f);
}

TEST_F(DistanceTest, AMinimumAtTheStartOfTheRange) {
  make(3.0f);
  float ta = -1.0f, tb = -1.0f;
  DISTBS(a_, 8 * s_, 10 * s_, b_, first_, last_, 1e-4f, 1e-35f, ta, tb);
  EXPECT_NEAR(ta, 8 * s_, 2e-3f);
  EXPECT_NEAR(distance(ta, tb), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace blm::bsptest
