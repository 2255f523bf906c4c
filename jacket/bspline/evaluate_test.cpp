// Tests of evaluating and walking stored curves: parameter spans, the walk
// of the extent and the 3-D drawing, and the developed drawing onto a
// cylinder. Polygons of order 2 make the walk's stops hand-checkable: the
// curve is piecewise linear and the walk stops at the knots, which are the
// vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "jacket/bspline/bspline_test_support.h"

namespace blm::bsptest {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class EvaluateTest : public BsplineTest {
 protected:
  // The closed (or open) polygon of order 2 through POINTS.
  static std::int32_t polygon(const std::vector<Point>& points, bool open = false) {
    return fitted(points, open, 2);
  }
  // The unit square, corners at parameters 0, 1, 2, 3 (and 4 = 0 again).
  static std::vector<Point> square() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; }

  static void expect_moves(const std::vector<Move>& want) {
    ASSERT_EQ(moves().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(moves()[i].point[static_cast<std::size_t>(c)], want[i].point[static_cast<std::size_t>(c)], 1e-5)
            << "move " << i << " coordinate " << c;
      EXPECT_EQ(moves()[i].pen, want[i].pen) << "move " << i;
    }
  }
};

TEST_F(EvaluateTest, PointsDerivativesAndTheIntervalHintOfAPolygon) {
  std::int32_t curve = polygon(square());
  float first = -1.0f, last = -1.0f;
  GBSLIM(curve, first, last);
  EXPECT_EQ(first, 0.0f);
  EXPECT_EQ(last, 4.0f);
  struct Case {
    float t;
    Point point, slope;
    std::int32_t hint;
  };
  const Case cases[] = {
      {0.5f, {0.5f, 0, 0}, {1, 0, 0}, 2},
      {2.5f, {0.5f, 1, 0}, {-1, 0, 0}, 4},
      {3.75f, {0, 0.25f, 0}, {0, -1, 0}, 5},
      // A closed curve is periodic.
      {4.5f, {0.5f, 0, 0}, {1, 0, 0}, 2},
      {-0.5f, {0, 0.5f, 0}, {0, -1, 0}, 5},
  };
  for (const Case& c : cases) {
    Point p{}, d{};
    EVALBS(curve, c.t, 0, p);
    std::int32_t hint = 0;
    GIVBSP(curve, hint);
    EXPECT_EQ(hint, c.hint) << c.t;
    EVALBS(curve, c.t, 1, d);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[static_cast<std::size_t>(i)], c.point[static_cast<std::size_t>(i)], 1e-6) << c.t;
      EXPECT_NEAR(d[static_cast<std::size_t>(i)], c.slope[static_cast<std::size_t>(i)], 1e-6) << c.t;
    }
  }
  DELBSP(curve);
}

TEST_F(EvaluateTest, SpansAlongClosedAndOpenCurves) {
  std::int32_t closed = polygon(square());
  std::int32_t open = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
  struct Case {
    std::int32_t curve;
    float t1, t2, want;
  };
  const Case cases[] = {
      {closed, 1, 1, 4},      // equal ends: a full turn
      {closed, 1, 3, 2},      {closed, 3, 1, 2},  // over the end of the period
      {closed, 1, 5.5f, 4},   // more than a period
      {closed, -1, 0.5f, 1.5f},
      {open, 2, 0.5f, -1.5f},  // open: the plain difference
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SPANBS(c.curve, c.t1, c.t2), c.want) << c.t1 << " " << c.t2;
  DELBSP(closed);
  DELBSP(open);
}

TEST_F(EvaluateTest, DrawingWalksTheKnotsBetweenTheEnds) {
  std::int32_t curve = polygon(square());
  struct Case {
    float t1, t2;
    std::vector<Move> want;
  };
  const Case cases[] = {
      // One pass: a move to the start, then every corner and the end.
      {0.5f, 2.5f, {{{0.5f, 0, 0}, 0}, {{1, 0, 0}, 3}, {{1, 1, 0}, 3}, {{0.5f, 1, 0}, 3}}},
      // Over the end of the period: to the last parameter, on from the first.
      {3.5f, 0.5f, {{{0, 0.5f, 0}, 0}, {{0, 0, 0}, 3}, {{0.5f, 0, 0}, 3}}},
      // Equal ends: the whole curve from its first parameter.
      {1, 1, {{{0, 0, 0}, 0}, {{1, 0, 0}, 3}, {{1, 1, 0}, 3}, {{0, 1, 0}, 3}, {{0, 0, 0}, 3}}},
      // Start just above the end (within the length tolerance, 0.01): almost
      // a full turn, so the whole curve.
      {1.005f, 1, {{{0, 0, 0}, 0}, {{1, 0, 0}, 3}, {{1, 1, 0}, 3}, {{0, 1, 0}, 3}, {{0, 0, 0}, 3}}},
      // Start just below the end: nothing to walk after the move.
      {1, 1.005f, {{{1, 0, 0}, 0}}},
  };
  for (const Case& c : cases) {
    moves().clear();
    BSPDRW(curve, c.t1, c.t2, 3);
    SCOPED_TRACE(::testing::Message() << c.t1 << " to " << c.t2);
    expect_moves(c.want);
  }
  std::array<float, 6> box{};
  DRAWBS(curve, 0.5f, 2.5f, 0, box);
  EXPECT_EQ(box, (std::array<float, 6>{0.5f, 0, 0, 1, 1, 0}));
  DELBSP(curve);
}

TEST_F(EvaluateTest, AnOpenCurveIsWalkedFromItsLowerEnd) {
  std::int32_t curve = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
  BSPDRW(curve, 2, 0.5f, 1);
  expect_moves({{{0.5f, 0, 0}, 0}, {{1, 0, 0}, 1}, {{1, 1, 0}, 1}});
  std::array<float, 6> box{};
  DRAWBS(curve, 2, 0.5f, 0, box);
  EXPECT_EQ(box, (std::array<float, 6>{0.5f, 0, 0, 1, 1, 0}));

  // Ends within the length tolerance: nothing drawn, the box untouched.
  moves().clear();
  BSPDRW(curve, 1, 1.005f, 1);
  EXPECT_TRUE(moves().empty());
  box.fill(7.0f);
  DRAWBS(curve, 1, 1.005f, 0, box);
  EXPECT_EQ(box, (std::array<float, 6>{7, 7, 7, 7, 7, 7}));
  DELBSP(curve);
}

TEST_F(EvaluateTest, CubicSpansAreWalkedInFiveSteps) {
  // The octagon of radius 2: each span is a side, 4 sin(pi/8) long; its
  // fifth is far above the length tolerance, so each span gives four
  // points inside it and then its end.
  std::int32_t curve = fitted(circle(8, 2.0f));
  const float side = 4.0f * std::sin(kPi / 8.0f);
  BSPDRW(curve, side, 2.0f * side, 1);
  ASSERT_EQ(moves().size(), 6u);
  const Point start = at(curve, side), end = at(curve, 2.0f * side);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(moves().front().point[static_cast<std::size_t>(c)], start[static_cast<std::size_t>(c)], 1e-6);
    EXPECT_NEAR(moves().back().point[static_cast<std::size_t>(c)], end[static_cast<std::size_t>(c)], 1e-6);
  }
  for (const Move& m : moves()) EXPECT_NEAR(std::hypot(m.point[0], m.point[1]), 2.0f, 0.02f);
  DELBSP(curve);
}

// ---------------------------------------------------------------------------
// Developed drawing
// ---------------------------------------------------------------------------

class DevelopedTest : public EvaluateTest {
 protected:
  void SetUp() override {
    EvaluateTest::SetUp();
    // The unit circle's points at 0, 90, 180 and 270 degrees, at heights
    // 1, 2, 3, 4: a closed polygon whose corners develop to angles 0, pi/2,
    // pi, 3 pi/2 on the cylinder round the z axis, radius 1.
    curve_ = polygon({{1, 0, 1}, {0, 1, 2}, {-1, 0, 3}, {0, -1, 4}});
    GBSLIM(curve_, first_, last_);
  }
  void TearDown() override {
    DELBSP(curve_);
    EvaluateTest::TearDown();
  }
  void develop(std::int32_t direction, std::int32_t plain, float radius0, float factor,
               std::int32_t mode, std::int32_t pen) {
    DRWDBS(curve_, first_, first_, direction, kIdentity, plain, radius0, factor, mode, pen,
           reference_, running_, angles_, axial_);
  }
  static constexpr std::array<float, 12> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::int32_t curve_ = kNone;
  float first_ = 0.0f, last_ = 0.0f;
  float reference_ = -99.0f, running_ = 0.0f;
  std::array<float, 2> angles_{-99, -99}, axial_{-99, -99};
};

TEST_F(DevelopedTest, ExtentsOfAFullTurnUnwrapPastTwoPi) {
  develop(1, 1, 0.0f, 0.0f, 1, 0);
  EXPECT_FLOAT_EQ(reference_, 0.0f);  // the start's own angle
  EXPECT_NEAR(angles_[0], 0.0f, 1e-6);
  EXPECT_NEAR(angles_[1], 2.0f * kPi, 1e-5);
  EXPECT_FLOAT_EQ(axial_[0], 1.0f);
  EXPECT_FLOAT_EQ(axial_[1], 4.0f);
  EXPECT_NEAR(running_, 2.0f * kPi, 1e-5);
  EXPECT_TRUE(moves().empty());
}

TEST_F(DevelopedTest, DrawingStartsWithinHalfATurnOfTheReference) {
  struct Case {
    const char* name;
    float reference;
    std::int32_t direction, plain;
    float radius0, factor, shift;
    std::vector<float> angles;  // the start, then the corners walked
    std::vector<float> heights;
  };
  const Case cases[] = {
      // The reference a full turn on: the drawing starts at 2 pi.
      {"a turn on", 2 * kPi, 1, 1, 0, 0, 0, {2 * kPi, 2.5f * kPi, 3 * kPi, 3.5f * kPi, 4 * kPi},
       {1, 2, 3, 4, 1}},
      // The correction vanishes where every radius is radius0 ...
      {"no correction", 2 * kPi, 1, 0, 1, 5, 0,
       {2 * kPi, 2.5f * kPi, 3 * kPi, 3.5f * kPi, 4 * kPi}, {1, 2, 3, 4, 1}},
      // ... and moves every abscissa by (radius0 - 1) · factor otherwise.
      {"correction", 0, 1, 0, 2, 0.5f, 0.5f, {0, 0.5f * kPi, kPi, 1.5f * kPi, 2 * kPi},
       {1, 2, 3, 4, 1}},
      // Half a turn from the reference: the next corner (pi/2) decides.
      {"ambiguous forwards", kPi, 1, 1, 0, 0, 0, {0, 0.5f * kPi, kPi, 1.5f * kPi, 2 * kPi},
       {1, 2, 3, 4, 1}},
      // Backwards the next corner is at 3 pi/2, so the start is 2 pi and the
      // walk runs down to 0.
      {"ambiguous backwards", kPi, -1, 1, 0, 0, 0, {2 * kPi, 1.5f * kPi, kPi, 0.5f * kPi, 0},
       {1, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    moves().clear();
    reference_ = c.reference;
    develop(c.direction, c.plain, c.radius0, c.factor, 1, 1);
    SCOPED_TRACE(c.name);
    std::vector<Move> want;
    for (std::size_t i = 0; i < c.angles.size(); ++i)
      want.push_back({{c.angles[i] + c.shift, c.heights[i], 0}, i == 0 ? 0 : 1});
    expect_moves(want);
    EXPECT_NEAR(running_, c.angles.back(), 1e-5);
  }
}

TEST_F(DevelopedTest, ModeZeroContinuesFromTheRunningAngle) {
  // 10 is a little over 3 pi: the start's angle 0 is taken 2 turns on.
  running_ = 10.0f;
  develop(1, 1, 0, 0, 0, 0);
  EXPECT_NEAR(angles_[0], 4 * kPi, 1e-5);
  EXPECT_NEAR(angles_[1], 6 * kPi, 1e-5);
  EXPECT_FLOAT_EQ(reference_, -99.0f);  // left alone
}

TEST_F(DevelopedTest, AnOpenCurveWithEndsTooCloseDrawsNothing) {
  std::int32_t open = polygon({{1, 0, 0}, {0, 1, 0}}, true);
  DRWDBS(open, 0.5f, 0.505f, 1, kIdentity, 1, 0, 0, 1, 1, reference_, running_, angles_, axial_);
  EXPECT_TRUE(moves().empty());
  EXPECT_EQ(angles_, (std::array<float, 2>{-99, -99}));
  DELBSP(open);
}

// ---------------------------------------------------------------------------
// Faults
// ---------------------------------------------------------------------------

using EvaluateDeathTest = EvaluateTest;

void draw_tiny_curve(bool developed) {
  // A circle of radius 1e-4: its parameter range is far below the length
  // tolerance.
  std::int32_t curve = BsplineTest::fitted(BsplineTest::circle(8, 1e-4f));
  if (developed) {
    float a = 0, r = 0;
    std::array<float, 2> u{}, w{};
    constexpr std::array<float, 12> identity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    DRWDBS(curve, 0, 0, 1, identity, 1, 0, 0, 1, 0, a, r, u, w);
  } else {
    std::array<float, 6> box{};
    DRAWBS(curve, 0, 0, 0, box);
  }
}

void evaluate_into_short_array() {
  std::int32_t curve = BsplineTest::fitted(BsplineTest::circle(8, 1.0f));
  std::array<float, 2> p{};
  EVALBS(curve, 0, 0, p);
}

TEST_F(EvaluateDeathTest, ADegenerateCurveIsAFault) {
  EXPECT_EXIT(draw_tiny_curve(false), ::testing::ExitedWithCode(1),
              "DRAWBS(.|\n)*LOWER AND HIGHEST VALUE OF B-SPLINE COINCIDENCE");
  EXPECT_EXIT(draw_tiny_curve(true), ::testing::ExitedWithCode(1),
              "DRWDBS(.|\n)*LOWER AND HIGHEST VALUE OF B-SPLINE COINCIDENCE");
}

TEST_F(EvaluateDeathTest, AResultShorterThanThePointIsAFault) {
  EXPECT_EXIT(evaluate_into_short_array(), ::testing::ExitedWithCode(1),
              "EVALBS(.|\n)*WRONG POINT SPACE DIMENSION");
}

}  // namespace
}  // namespace blm::bsptest
