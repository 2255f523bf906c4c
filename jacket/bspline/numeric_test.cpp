// Tests of the numeric routines under the B-spline curves: basis values and
// derivatives, knot vectors, chord-length parameters, interpolation with the
// bordered band solver, and evaluation from the Taylor table. Expected values
// are those of uniform B-splines and Bernstein polynomials worked by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "jacket/bspline/bspline.h"
#include "jacket/bspline/numeric.h"
#include "modeldb/engine/testing.h"

namespace blm {
namespace {

using Reals = std::vector<float>;

// A derivative-row list without derivative rows.
std::array<std::int32_t, kDerivativeTable> no_derivatives() {
  std::array<std::int32_t, kDerivativeTable> t{};
  t[0] = -1;
  return t;
}

class NumericTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::start_libraries();
    reset_bspline_state();
  }
  void TearDown() override { reset_control_seam(); }
};

// ---------------------------------------------------------------------------
// Basis values
// ---------------------------------------------------------------------------

TEST_F(NumericTest, UniformCubicBasisValuesAndDerivativesAtMidSpan) {
  // Knots 0..7; x = 3.5 is the middle of [T(4), T(5)], u = 1/2 of the
  // uniform cubic: values (1, 23, 23, 1)/48, first derivatives
  // (-1, -5, 5, 1)/8, second derivatives (1, -1, -1, 1)/2.
  Reals t{0, 1, 2, 3, 4, 5, 6, 7};
  struct Case {
    std::int32_t mder;
    std::array<float, 4> want;
  };
  const Case cases[] = {
      {0, {1.0f / 48, 23.0f / 48, 23.0f / 48, 1.0f / 48}},
      {1, {-0.125f, -0.625f, 0.625f, 0.125f}},
      {2, {0.5f, -0.5f, -0.5f, 0.5f}},
      {3, {-1.0f, 3.0f, -3.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    std::array<float, kMaxOrder> v{};
    BSPBDV(t.data(), 4, 1, 3.5f, 4, v.data(), c.mder);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.want[i], 1e-6) << "order " << c.mder << " i " << i;
  }
  // The plain recurrence gives the values, also when raised one order at a
  // time.
  std::array<float, kMaxOrder> v{};
  BSPBVL(t.data(), 4, 1, 3.5f, 4, v.data());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], cases[0].want[i], 1e-6);
  BSPBVL(t.data(), 2, 1, 3.5f, 4, v.data());
  BSPBVL(t.data(), 4, 2, 3.5f, 4, v.data());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], cases[0].want[i], 1e-6);
}

TEST_F(NumericTest, BernsteinDerivativesAtTheEndOfABezierSpan) {
  // Knots 0,0,0,0,1,1,1,1: the cubic Bernstein polynomials; at 0 their
  // first derivatives are (-3, 3, 0, 0).
  Reals t{0, 0, 0, 0, 1, 1, 1, 1};
  std::array<float, kMaxOrder> v{};
  BSPBDV(t.data(), 4, 1, 0.0f, 4, v.data(), 1);
  EXPECT_FLOAT_EQ(v[0], -3.0f);
  EXPECT_FLOAT_EQ(v[1], 3.0f);
  EXPECT_FLOAT_EQ(v[2], 0.0f);
  EXPECT_FLOAT_EQ(v[3], 0.0f);
}

// ---------------------------------------------------------------------------
// Interval search
// ---------------------------------------------------------------------------

TEST_F(NumericTest, IntervalSearchGivesTheSameAnswerFromEveryStartingInterval) {
  Reals xt{0, 1, 2, 2, 3, 4};
  struct Case {
    float x;
    std::int32_t left, mflag;
  };
  const Case cases[] = {{-1.0f, 1, -1}, {0.0f, 1, 0}, {0.5f, 1, 0}, {1.99f, 2, 0},
                        {2.0f, 4, 0},   {3.5f, 5, 0}, {4.0f, 6, 1}, {10.0f, 6, 1}};
  // The search starts where the previous one ended: every order of calls
  // must give the same answers.
  for (const Case& before : cases) {
    for (const Case& c : cases) {
      std::int32_t left = 0, mflag = 0;
      BSPLOC(xt.data(), 6, before.x, left, mflag);
      BSPLOC(xt.data(), 6, c.x, left, mflag);
      EXPECT_EQ(left, c.left) << "x " << c.x << " after " << before.x;
      EXPECT_EQ(mflag, c.mflag) << "x " << c.x << " after " << before.x;
    }
  }
}

// ---------------------------------------------------------------------------
// Knots and parameters
// ---------------------------------------------------------------------------

TEST_F(NumericTest, KnotVectors) {
  struct Case {
    const char* name;
    void (*routine)(RealWords, RealWords, std::int32_t, std::int32_t, std::int32_t&,
                    std::int32_t&);
    Reals tau;
    std::int32_t n, k;
    Reals want;
    std::int32_t kl, kr;
  };
  const Case cases[] = {
      // Open not-a-knot cubic: interior knots at tau(3) .. tau(N-2).
      {"KNOT1 cubic", KNOT1, {0, 1, 2, 3, 4, 5}, 6, 4, {0, 0, 0, 0, 2, 3, 5, 5, 5, 5}, 0, 0},
      // Odd order: interior knots at the means of neighbouring parameters.
      {"KNOT1 quadratic", KNOT1, {0, 1, 2, 3, 4}, 5, 3, {0, 0, 0, 1.5f, 2.5f, 4, 4, 4}, 0, 0},
      // Periodic cubic through 6 points, period 6: tau(N-1)-P, tau(N)-P,
      // tau(1..N+1), tau(2..5)+P.
      {"KNOT2 cubic", KNOT2, {0, 1, 2, 3, 4, 5, 6}, 6, 4,
       {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 1},
      // Periodic quadratic through 3 points: 8 knots at the shifted means.
      {"KNOT2 quadratic", KNOT2, {0, 1, 2, 3}, 3, 3, {-1.5f, -0.5f, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f},
       1, 1},
      // Periodic linear through 2 points: 5 knots.
      {"KNOT2 linear", KNOT2, {0, 1, 2}, 2, 2, {-1, 0, 1, 2, 3}, 1, 0},
      // Natural ends, cubic: interior knots at tau(2) .. tau(N-1).
      {"KNOT0 cubic", KNOT0, {0, 1, 2, 3, 4}, 5, 4, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, 0, 0},
  };
  for (const Case& c : cases) {
    Reals tau = c.tau;
    Reals knots(c.want.size() + 2, -99.0f);
    std::int32_t kl = -1, kr = -1;
    c.routine(tau.data(), knots.data(), c.n, c.k, kl, kr);
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_FLOAT_EQ(knots[i], c.want[i]) << c.name << " " << i;
    EXPECT_FLOAT_EQ(knots[c.want.size()], -99.0f) << c.name << ": wrote past its knots";
    EXPECT_EQ(kl, c.kl) << c.name;
    EXPECT_EQ(kr, c.kr) << c.name;
  }
}

TEST_F(NumericTest, ChordLengthParameters) {
  // The unit square, corner by corner.
  Reals square{0, 0, 1, 0, 1, 1, 0, 1};
  const auto none = no_derivatives();
  Reals tau(6, -1.0f);
  PARMT2(square.data(), 0, none.data(), 2, 4, false, 5, tau.data());
  EXPECT_EQ(tau, (Reals{0, 1, 2, 3, 4, -1}));
  tau.assign(6, -1.0f);
  PARMT2(square.data(), 0, none.data(), 2, 4, true, 4, tau.data());
  EXPECT_EQ(tau, (Reals{0, 1, 2, 3, -1, -1}));

  // A derivative row between two points is skipped: the points (0,0) and
  // (3,4) are 5 apart, and the closed curve comes back after another 5.
  Reals rows{0, 0, 7, 7, 3, 4};
  std::array<std::int32_t, kDerivativeTable> table{};
  table[0] = 2;
  table[1] = -1;
  table[kDerivativeRows] = 1;
  tau.assign(4, -1.0f);
  PARMT2(rows.data(), 1, table.data(), 2, 3, false, 3, tau.data());
  EXPECT_EQ(tau, (Reals{0, 5, 10, -1}));
}

TEST_F(NumericTest, DerivativeRowsTakeTheParameterOfThePointBefore) {
  std::array<std::int32_t, kDerivativeTable> table{};
  table[0] = 2;
  table[1] = -1;
  Reals tau{0, 5, 7, -1};
  EXPPAR(table.data(), 1, 4, tau.data());
  EXPECT_EQ(tau, (Reals{0, 0, 5, 7}));
  table[0] = 2;
  table[1] = 3;
  table[2] = -1;
  tau = {0, 5, -1, -1};
  EXPPAR(table.data(), 2, 4, tau.data());
  EXPECT_EQ(tau, (Reals{0, 0, 0, 5}));
}

// ---------------------------------------------------------------------------
// Interpolation
// ---------------------------------------------------------------------------

struct Work {
  Reals q, b, c;
  std::vector<std::int32_t> iband;
  Work(std::int32_t n1, std::int32_t k, std::int32_t m2, std::int32_t ldc, std::int32_t n)
      : q(static_cast<std::size_t>(n1 * k)),
        b(static_cast<std::size_t>(std::max(n1 * m2, 1))),
        c(static_cast<std::size_t>(ldc * n)),
        iband(static_cast<std::size_t>(n1)) {}
};

TEST_F(NumericTest, OpenCubicThroughFourPointsReproducesTheBernsteinCoefficients) {
  // One Bezier span: x^3 has Bernstein coefficients (0, 0, 0, 1), x has
  // (0, 1/3, 2/3, 1). The data are those two functions at 0, 1/3, 2/3, 1,
  // as 2-vectors; data and coefficients share one array.
  Reals knots{0, 0, 0, 0, 1, 1, 1, 1};
  Reals tau{0, 1.0f / 3, 2.0f / 3, 1};
  Reals data;
  for (float x : tau) {
    data.push_back(x * x * x);
    data.push_back(x);
  }
  const auto none = no_derivatives();
  Work w(4, 4, 0, 1, 4);
  SPLINT(tau.data(), data.data(), 4, none.data(), knots.data(), data.data(), 4, 4, 2, w.q.data(), 4,
         w.iband.data(), w.b.data(), 0, w.c.data(), 0, 1);
  const float want[] = {0, 0, 0, 1.0f / 3, 0, 2.0f / 3, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(data[i], want[i], 2e-6) << i;
  // The last parameter lies on the end knot and belongs to the last span.
  EXPECT_EQ(w.iband[3], 4);
}

TEST_F(NumericTest, OpenOrderOneCoefficientsAreTheData) {
  Reals knots{0, 1, 2, 3};
  Reals tau{0, 1, 2};
  Reals data{5, -1, 7};
  Reals coef(3);
  const auto none = no_derivatives();
  Work w(3, 1, 0, 1, 3);
  SPLINT(tau.data(), data.data(), 3, none.data(), knots.data(), coef.data(), 3, 1, 1, w.q.data(), 3,
         w.iband.data(), w.b.data(), 0, w.c.data(), 0, 1);
  EXPECT_EQ(coef, data);
  EXPECT_EQ(w.iband, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(NumericTest, HermiteConditionsThroughDerivativeRows) {
  // x^3 on one Bezier span from its values and slopes at both ends:
  // rows value(0), slope(0) = 0, slope(1) = 3, value(1) = 1.
  Reals knots{0, 0, 0, 0, 1, 1, 1, 1};
  Reals tau{0, 0, 1, 1};
  Reals data{0, 0, 3, 1};
  std::array<std::int32_t, kDerivativeTable> table{};
  table[0] = 2;
  table[1] = 3;
  table[2] = -1;
  table[kDerivativeRows] = 1;
  table[kDerivativeRows + 1] = 1;
  Work w(4, 4, 0, 1, 4);
  SPLINT(tau.data(), data.data(), 4, table.data(), knots.data(), data.data(), 4, 4, 1, w.q.data(), 4,
         w.iband.data(), w.b.data(), 0, w.c.data(), 0, 1);
  const float want[] = {0, 0, 0, 1};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(data[i], want[i], 1e-6) << i;
}

TEST_F(NumericTest, ClosedCurvesThroughSixPointsOfACircle) {
  // Six points 60 degrees apart on the unit circle, parameters 0..6, the
  // knots of the fit. At each parameter the uniform B-splines of order K
  // take the values (1/6, 4/6, 1/6) for K = 4, (1/8, 6/8, 1/8) for K = 3 and
  // (1) for K = 2 round the coefficient of that point, so the coefficients
  // are the points times 6/(4 + 2 cos 60) = 1.2, 8/(6 + 2 cos 60) = 8/7 and 1.
  struct Case {
    std::int32_t k;
    float factor;
  };
  const Case cases[] = {{4, 1.2f}, {3, 8.0f / 7.0f}, {2, 1.0f}};
  const std::int32_t n = 6;
  for (const Case& c : cases) {
    Reals tau{0, 1, 2, 3, 4, 5, 6};
    Reals knots(static_cast<std::size_t>(n + 2 * c.k - 1));
    std::int32_t kl = 0, kr = 0;
    KNOT2(tau.data(), knots.data(), n, c.k, kl, kr);
    Reals data;
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * std::numbers::pi * i / n;
      data.push_back(static_cast<float>(std::cos(a)));
      data.push_back(static_cast<float>(std::sin(a)));
      data.push_back(0.5f);
    }
    // Room for the K - 1 repeated coefficients after the N computed ones.
    Reals coef(static_cast<std::size_t>(3 * (n + c.k - 1)), 0.0f);
    const auto none = no_derivatives();
    const std::int32_t m2 = kr, m = kl, n1 = n - kl;
    Work w(n1, c.k, m2, std::max(m, 1), n);
    SPLINT(tau.data(), data.data(), n, none.data(), knots.data(), coef.data(), n + c.k - 1, c.k, 3,
           w.q.data(), n1, w.iband.data(), w.b.data(), m2, w.c.data(), m, std::max(m, 1));
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(coef[3 * i], c.factor * data[3 * i], 2e-6) << "K " << c.k << " x " << i;
      EXPECT_NEAR(coef[3 * i + 1], c.factor * data[3 * i + 1], 2e-6) << "K " << c.k << " y " << i;
      // A constant coordinate: the B-splines sum to one.
      EXPECT_NEAR(coef[3 * i + 2], 0.5f, 2e-6) << "K " << c.k << " z " << i;
    }

    // The curve evaluated from its Taylor tables goes through every point.
    for (int i = 0; i < 3 * (c.k - 1); ++i) coef[static_cast<std::size_t>(3 * n + i)] = coef[static_cast<std::size_t>(i)];
    Reals scratch(static_cast<std::size_t>(3 * c.k * c.k)), tab(static_cast<std::size_t>(3 * c.k));
    std::int32_t ileft = -1;
    for (int i = 1; i <= n; ++i) {
      std::array<float, 3> p{};
      BVALU2(p.data(), knots.data(), coef.data(), n + c.k - 1, c.k, 3, scratch.data(), tau[i],
             tab.data(), ileft, 0);
      const int row = i % n;
      EXPECT_NEAR(p[0], data[3 * row], 2e-6) << "K " << c.k << " point " << i;
      EXPECT_NEAR(p[1], data[3 * row + 1], 2e-6) << "K " << c.k << " point " << i;
    }
  }
}

TEST_F(NumericTest, ClosedCubicBetweenTwoPointsOfTheCircle) {
  // Halfway between the points at 0 and 60 degrees ... the parameter range
  // of the fit starts at tau(2) = 1: at 1.5 the curve is
  // 1.2 (c1 + 23 c2 + 23 c3 + c4)/48 over the points at 0, 60, 120, 180
  // degrees: x = 0, y = 1.2 * 46 * (sqrt 3 / 2) / 48.
  const std::int32_t n = 6, k = 4;
  Reals tau{0, 1, 2, 3, 4, 5, 6};
  Reals knots(13);
  std::int32_t kl = 0, kr = 0;
  KNOT2(tau.data(), knots.data(), n, k, kl, kr);
  Reals coef;
  for (int i = 0; i < n + k - 1; ++i) {
    const double a = 2.0 * std::numbers::pi * (i % n) / n;
    coef.push_back(static_cast<float>(1.2 * std::cos(a)));
    coef.push_back(static_cast<float>(1.2 * std::sin(a)));
  }
  Reals scratch(2 * k * k), tab(2 * k);
  std::int32_t ileft = -1;
  std::array<float, 2> p{};
  BVALU2(p.data(), knots.data(), coef.data(), n + k - 1, k, 2, scratch.data(), 1.5f, tab.data(),
         ileft, 0);
  EXPECT_NEAR(p[0], 0.0f, 1e-6);
  EXPECT_NEAR(p[1], static_cast<float>(1.2 * 46.0 * std::sqrt(3.0) / 2.0 / 48.0), 1e-6);
  EXPECT_EQ(ileft, 4);
}

// ---------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------

TEST_F(NumericTest, EvaluationOfValuesAndDerivativesOfABezierCubic) {
  // x^3 with Bernstein coefficients (0, 0, 0, 1) on [0, 1].
  Reals knots{0, 0, 0, 0, 1, 1, 1, 1};
  Reals coef{0, 0, 0, 1};
  Reals scratch(16), tab(4);
  struct Case {
    float x;
    std::int32_t jder;
    float want;
  };
  const Case cases[] = {
      {0.5f, 0, 0.125f}, {0.5f, 1, 0.75f}, {0.5f, 2, 3.0f}, {0.5f, 3, 6.0f}, {0.5f, 4, 0.0f},
      // The end of the range is the end of the last span: the last
      // coefficient.
      {1.0f, 0, 1.0f},
      // Outside the range the end pieces are extrapolated.
      {2.0f, 0, 8.0f}, {-1.0f, 0, -1.0f},
  };
  for (const Case& c : cases) {
    std::int32_t ileft = -1;
    float v = -99.0f;
    BVALU2(&v, knots.data(), coef.data(), 4, 4, 1, scratch.data(), c.x, tab.data(), ileft, c.jder);
    EXPECT_NEAR(v, c.want, 2e-6) << "x " << c.x << " order " << c.jder;
    EXPECT_EQ(ileft, 4);
  }
}

TEST_F(NumericTest, EvaluationInTheKeptIntervalUsesTheKeptTable) {
  // Linear pieces through 0, 10, 30 at knots 0, 1, 2.
  Reals knots{0, 0, 1, 2, 2};
  Reals coef{0, 10, 30};
  Reals scratch(4), tab(2);
  std::int32_t ileft = -1;
  float v = 0.0f;
  BVALU2(&v, knots.data(), coef.data(), 3, 2, 1, scratch.data(), 0.5f, tab.data(), ileft, 0);
  EXPECT_FLOAT_EQ(v, 5.0f);
  EXPECT_EQ(ileft, 2);
  // A second parameter in the same interval is taken from the table alone:
  // a table changed behind its back shows through.
  tab[0] = 100.0f;
  BVALU2(&v, knots.data(), coef.data(), 3, 2, 1, scratch.data(), 0.25f, tab.data(), ileft, 0);
  EXPECT_FLOAT_EQ(v, 102.5f);
  // Another interval rebuilds it.
  BVALU2(&v, knots.data(), coef.data(), 3, 2, 1, scratch.data(), 1.5f, tab.data(), ileft, 0);
  EXPECT_FLOAT_EQ(v, 20.0f);
  EXPECT_EQ(ileft, 3);
}

TEST_F(NumericTest, OrderOneCurveIsPiecewiseConstant) {
  Reals knots{0, 1, 2, 3};
  Reals coef{4, 5, 6};
  Reals scratch(1), tab(1);
  std::int32_t ileft = -1;
  float v = 0.0f;
  BVALU2(&v, knots.data(), coef.data(), 3, 1, 1, scratch.data(), 1.5f, tab.data(), ileft, 0);
  EXPECT_FLOAT_EQ(v, 5.0f);
}

// ---------------------------------------------------------------------------
// Faults
// ---------------------------------------------------------------------------

using NumericDeathTest = NumericTest;

void splint_with(std::int32_t n, std::int32_t nt, std::int32_t k, std::int32_t n1,
                 std::int32_t m2, std::int32_t m) {
  Reals tau(8, 0.0f);
  Reals knots(16, 0.0f);
  Reals data(8, 0.0f);
  Reals q(64);
  Reals b(32);
  Reals c(32);
  std::vector<std::int32_t> iband(8);
  const auto none = no_derivatives();
  SPLINT(tau.data(), data.data(), n, none.data(), knots.data(), data.data(), nt, k, 1, q.data(),
         n1, iband.data(), b.data(), m2, c.data(), m, 2);
}

TEST_F(NumericDeathTest, InconsistentInterpolationArgumentsStopWithTheirText) {
  struct Case {
    std::int32_t n, nt, k, n1, m2, m;
    const char* text;
  };
  const Case cases[] = {
      {4, 4, 4, 3, 0, 0, "SPLINT: 1"},  // N1 + M != N
      {4, 4, 4, 3, 0, 1, "SPLINT: 2"},  // open curve with a border row
      {4, 5, 4, 4, 0, 0, "SPLINT: 3"},  // NT neither N nor N + K - 1
      {6, 9, 4, 4, 2, 2, "SPLINT: 4"},  // closed cubic with two border columns
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(splint_with(c.n, c.nt, c.k, c.n1, c.m2, c.m), ::testing::ExitedWithCode(1),
                c.text);
  }
}

void splint_before_support() {
  Reals knots{0, 0, 0, 0, 0.3f, 0.6f, 1, 1, 1, 1};
  Reals tau{0, 0.05f, 0.1f, 0.15f, 0.2f, 1};
  Reals data(6, 1.0f);
  Work w(6, 4, 0, 1, 6);
  const auto none = no_derivatives();
  SPLINT(tau.data(), data.data(), 6, none.data(), knots.data(), data.data(), 6, 4, 1, w.q.data(),
         6, w.iband.data(), w.b.data(), 0, w.c.data(), 0, 1);
}

TEST_F(NumericDeathTest, AParameterBeforeTheSupportOfItsBasisFunction) {
  // Row 5 (parameter 0.2) still lies in the first span: IBAND(5) = 5.
  EXPECT_EXIT(splint_before_support(), ::testing::ExitedWithCode(1),
              "SPLINT(.|\n)*W IS NON-INVERTIBLE");
}

void splint_order_four_derivative() {
  Reals knots{0, 0, 0, 0, 1, 1, 1, 1};
  Reals tau{0, 0, 1, 1};
  Reals data(4, 0.0f);
  std::array<std::int32_t, kDerivativeTable> table{};
  table[0] = 2;
  table[1] = -1;
  table[kDerivativeRows] = 4;
  Work w(4, 4, 0, 1, 4);
  SPLINT(tau.data(), data.data(), 4, table.data(), knots.data(), data.data(), 4, 4, 1, w.q.data(),
         4, w.iband.data(), w.b.data(), 0, w.c.data(), 0, 1);
}

TEST_F(NumericDeathTest, DerivativeOrderBeyondTheSplineStops) {
  EXPECT_EXIT(splint_order_four_derivative(), ::testing::ExitedWithCode(1), "SPLINT: 7");
}

// The 2 x 2 band [[1, 1], [1, 1 + e]]: row 2's pivot after eliminating
// row 1 is e.
void factor_two_by_two(float e, Reals& q, std::vector<std::int32_t>& iband) {
  q = {1, 1, 1, 1 + e};  // Q(1,1), Q(2,1), Q(1,2), Q(2,2)
  iband = {1, 2};
  Reals b(1), c(1);
  BNDFAC(q.data(), 2, 2, iband.data(), b.data(), 0, c.data(), 0, 1);
}

TEST_F(NumericDeathTest, AnExactlyZeroPivotIsAFaultATinyOneIsUsed) {
  Reals q;
  std::vector<std::int32_t> iband;
  factor_two_by_two(1.0f / 1024, q, iband);
  // Solve [[1, 1], [1, 1 + e]] y = (2, 2 + e): y = (1, 1).
  Reals y{2, 2 + 1.0f / 1024}, b(1), c(1);
  BNDSLV(q.data(), 2, 2, iband.data(), b.data(), 0, c.data(), 0, 1, y.data(), y.data(), 1);
  EXPECT_FLOAT_EQ(y[0], 1.0f);
  EXPECT_FLOAT_EQ(y[1], 1.0f);

  EXPECT_EXIT(factor_two_by_two(0.0f, q, iband), ::testing::ExitedWithCode(1),
              "BNDFAC(.|\n)*W MAY BE NON-INVERTIBLE");
}

TEST_F(NumericDeathTest, InconsistentBandShapesStop) {
  Reals q(8, 1.0f), b(8), c(8), y(4);
  std::vector<std::int32_t> iband{1, 1, 1, 1};
  EXPECT_EXIT(BNDFAC(q.data(), 0, 1, iband.data(), b.data(), 0, c.data(), 0, 1),
              ::testing::ExitedWithCode(1), "BNDFAC: 1");
  EXPECT_EXIT(BNDFAC(q.data(), 2, 3, iband.data(), b.data(), 0, c.data(), 0, 1),
              ::testing::ExitedWithCode(1), "BNDFAC: 2");
  EXPECT_EXIT(BNDFAC(q.data(), 3, 1, iband.data(), b.data(), 1, c.data(), 0, 1),
              ::testing::ExitedWithCode(1), "BNDFAC: 3");
  EXPECT_EXIT(BNDSLV(q.data(), 2, 0, iband.data(), b.data(), 0, c.data(), 0, 1, y.data(), y.data(), 1),
              ::testing::ExitedWithCode(1), "BNDSLV: 1");
  EXPECT_EXIT(BNDSLV(q.data(), 2, 3, iband.data(), b.data(), 0, c.data(), 0, 1, y.data(), y.data(), 1),
              ::testing::ExitedWithCode(1), "BNDSLV: 2");
  q.assign(8, 0.0f);
  EXPECT_EXIT(BNDSLV(q.data(), 2, 1, iband.data(), b.data(), 0, c.data(), 0, 1, y.data(), y.data(), 1),
              ::testing::ExitedWithCode(1), "BNDSLV(.|\n)*W IS NON-INVERTIBLE");
}

void evaluate_on_equal_knots() {
  Reals knots(8, 0.0f);
  Reals coef(4, 1.0f);
  Reals scratch(16);
  Reals tab(4);
  std::int32_t ileft = -1;
  float v = 0.0f;
  BVALU2(&v, knots.data(), coef.data(), 4, 4, 1, scratch.data(), 0.0f, tab.data(), ileft, 0);
}

TEST_F(NumericDeathTest, EvaluationWithoutANonEmptyIntervalStops) {
  EXPECT_EXIT(evaluate_on_equal_knots(), ::testing::ExitedWithCode(1), "BVALU2:1");
}

TEST_F(NumericDeathTest, KnotSetUpFaults) {
  Reals tau{0, 1, 2}, knots(16);
  std::int32_t kl = 0, kr = 0;
  EXPECT_EXIT(KNOT1(tau.data(), knots.data(), 3, 4, kl, kr), ::testing::ExitedWithCode(1),
              "KNOT1(.|\n)*NO INTERVAL OF I SUCH THAT T\\(I\\) < T\\(I\\+1\\)");
  EXPECT_EXIT(KNOT2(tau.data(), knots.data(), 2, 3, kl, kr), ::testing::ExitedWithCode(1),
              "KNOT2(.|\n)*LENGTH OR PAR. ARRAY < ORDER OF B-SPLINE");
  EXPECT_EXIT(KNOT0(tau.data(), knots.data(), 3, 0, kl, kr), ::testing::ExitedWithCode(1),
              "KNOT0(.|\n)*OR ORDER OF B-SPLINE < 1");
  auto table = no_derivatives();
  table[0] = 1;
  table[1] = -1;
  EXPECT_EXIT(PARMT2(tau.data(), 1, table.data(), 1, 3, true, 3, knots.data()),
              ::testing::ExitedWithCode(1), "PARMT2(.|\n)*FIRST POINT IS A DERIVATIVE");
  EXPECT_EXIT(EXPPAR(table.data(), 1, 3, knots.data()), ::testing::ExitedWithCode(1),
              "EXPPAR(.|\n)*FIRST POINT IS A DERIVATIVE");
}

}  // namespace
}  // namespace blm
