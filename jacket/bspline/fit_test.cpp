// Tests of fitting a stored curve through a point list and of locating the
// list's critical points on it. Expected values come from the geometry of
// regular polygons: chord lengths 2 r sin(pi/N) and their sums.
#include <gtest/gtest.h>

#include <algorithm>

#include "jacket/bspline/bspline_test_support.h"
#include "modeldb/engine/testing.h"
#include "runtime/messages/messages.h"

namespace blm::bsptest {
namespace {

// Builds curves from point lists of known shape and compares what the library stores and evaluates
// with values worked out from the geometry. The usual path is to make a list, turn it into a
// curve, read the header or single words of the curve record (type 3) and the parameter record
// (type 4), evaluate, and delete. CriticalTest keeps its list beyond the fit, because CRITBS takes
// both the list and the curve. The fits that end the program run as death tests, so that the exit
// does not take the test run with it.
class FitTest : public BsplineTest {
 protected:
  // Word I of the data words of a record.
  static std::int32_t int_word(std::int32_t type, std::int32_t pointer, std::int32_t i) {
    // The record is brought in again for each word, so no offset is held between reads, and the
    // length goes along as the bound of the field read.
    std::int32_t offset = 0, length = 0, v = 0;
    BUFDAT(type, pointer, offset, length);
    GEINVA(offset, i, length, v);
    return v;
  }
  static float real_word(std::int32_t type, std::int32_t pointer, std::int32_t i) {
    std::int32_t offset = 0, length = 0;
    float v = 0.0f;
    BUFDAT(type, pointer, offset, length);
    GEREVA(offset, i, length, v);
    return v;
  }
  // The interpolation parameters of a curve.
  static std::vector<float> parameters(std::int32_t curve) {
    std::int32_t record = kNone;
    GPRBSP(curve, record);
    // Word 0 holds the count and words 1 to q the values, so tau[0] in the tests is tau(1) of the
    // formulas.
    const std::int32_t q = int_word(4, record, 0);
    std::vector<float> tau;
    for (std::int32_t i = 1; i <= q; ++i) tau.push_back(real_word(4, record, i));
    return tau;
  }
  static void expect_near(const Point& got, const Point& want, float tol, const std::string& what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << what << " coordinate " << c;
  }
};

TEST_F(FitTest, ClosedCubicThroughARegularOctagon) {
  const std::vector<Point> points = circle(8, 2.0f, 1.0f);
  std::int32_t curve = fitted(points);
  bool open = true;
  std::int32_t m = 0, k = 0, n = 0;
  float first = 0.0f, last = 0.0f;
  GHDBSP(curve, open, m, k, n, first, last);
  EXPECT_FALSE(open);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(k, 4);
  EXPECT_EQ(n, 8);
  std::int32_t hint = 0;
  GIVBSP(curve, hint);
  EXPECT_EQ(hint, -1);
  EXPECT_EQ(int_word(3, curve, 11), 0);  // no critical points yet

  // Chord-length parameters: the side of the octagon is 2 r sin(pi/8).
  const float side = 4.0f * std::sin(std::numbers::pi_v<float> / 8.0f);
  const std::vector<float> tau = parameters(curve);
  // The side is 4 * 0.38268 = 1.5307. Eight points give nine parameters: the ninth belongs to the
  // way back to the first point, so tau[8] is the period, 12.246.
  ASSERT_EQ(tau.size(), 9u);
  for (std::size_t i = 0; i < tau.size(); ++i) EXPECT_NEAR(tau[i], side * static_cast<float>(i), 1e-5) << i;
  // The range is one period from tau(2): the closed polygon's length.
  EXPECT_NEAR(first, side, 1e-5);
  EXPECT_NEAR(last - first, 8.0f * side, 1e-4);
  // Knots: tau(N-1) - P, tau(N) - P, tau(1..N+1), tau(2..5) + P.
  float knot = 0.0f;
  // With N = 8 and k = 4 there are 15 knots. Knot 1 lies two sides before zero at -3.061, knot 3
  // is tau(1) = 0, and knot 15 is tau(5) + P, twelve sides or 18.369.
  GKNBSP(curve, 1, knot);
  EXPECT_NEAR(knot, tau[6] - tau[8], 1e-5);
  GKNBSP(curve, 3, knot);
  EXPECT_EQ(knot, 0.0f);
  GKNBSP(curve, 15, knot);
  EXPECT_NEAR(knot, tau[4] + tau[8], 1e-4);

  // The curve goes through every point, and round the period.
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The range starts at tau(2), so tau[0] lies before it, and tau[i] + P lies past its end from
    // i = 2 on. Both evaluations must still land on the point.
    expect_near(at(curve, tau[i]), points[i], 2e-5f, "point " + std::to_string(i));
    expect_near(at(curve, tau[i] + tau[8]), points[i], 2e-5f, "a period on " + std::to_string(i));
  }
  // Between two points it stays close to the circle.
  const Point mid = at(curve, 0.5f * (tau[1] + tau[2]));
  // The middle of the chord is only 2 cos(pi/8) = 1.848 from the axis, so a tolerance of 0.01
  // tells the curve from the polygon.
  EXPECT_NEAR(std::hypot(mid[0], mid[1]), 2.0f, 0.01f);
  EXPECT_FLOAT_EQ(mid[2], 1.0f);
  DELBSP(curve);
}

TEST_F(FitTest, FewPointsLowerTheOrder) {
  struct Case {
    int points;
    std::int32_t k, knots, words;
  };
  // Closed: c = N + k - 1 coefficients, N + 2k - 1 knots, 14 + (c + k)(m + 1)
  // words.
  const Case cases[] = {{3, 3, 8, 14 + 8 * 4}, {2, 2, 5, 14 + 5 * 4}};
  // Three points give order 3: 5 coefficients, 8 knots and 14 + 8 * 4 = 46 words. Two points give
  // order 2: 3 coefficients, 5 knots and 34 words.
  for (const Case& c : cases) {
    const std::vector<Point> points = circle(c.points, 1.0f);
    std::int32_t curve = fitted(points);
    bool open = true;
    std::int32_t m = 0, k = 0, n = 0;
    float first = 0.0f, last = 0.0f;
    GHDBSP(curve, open, m, k, n, first, last);
    EXPECT_EQ(k, c.k) << c.points;
    EXPECT_EQ(n, c.points);
    std::int32_t offset = 0, length = 0;
    BUFDAT(3, curve, offset, length);
    EXPECT_EQ(length, c.words) << c.points;
    EXPECT_EQ(parameters(curve).size(), static_cast<std::size_t>(c.points + 1));
    const std::vector<float> tau = parameters(curve);
    for (int i = 0; i < c.points; ++i)
      expect_near(at(curve, tau[static_cast<std::size_t>(i)]), points[static_cast<std::size_t>(i)], 2e-5f,
                  std::to_string(c.points) + " points, point " + std::to_string(i));
    DELBSP(curve);
  }
}

TEST_F(FitTest, OpenCurveThroughPointsOfAParabola) {
  std::vector<Point> points;
  for (int i = 0; i <= 5; ++i) {
    const float x = static_cast<float>(i);
    points.push_back({x, 0.25f * x * x, 0.0f});
  }
  std::int32_t curve = fitted(points, true);
  bool open = false;
  std::int32_t m = 0, k = 0, n = 0;
  // Starting at -1 makes sure that the zero expected below was really written.
  float first = -1.0f, last = 0.0f;
  GHDBSP(curve, open, m, k, n, first, last);
  EXPECT_TRUE(open);
  EXPECT_EQ(n, 6);  // an open curve counts its coefficients
  EXPECT_EQ(first, 0.0f);
  const std::vector<float> tau = parameters(curve);
  // Without a closing chord six points give six parameters, and the last is the length of the
  // whole polygon, here about 8.359.
  ASSERT_EQ(tau.size(), 6u);
  EXPECT_FLOAT_EQ(last, tau[5]);
  float polygon = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i)
    polygon += std::hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
  EXPECT_NEAR(last, polygon, 1e-4);
  for (std::size_t i = 0; i < points.size(); ++i)
    expect_near(at(curve, tau[i]), points[i], 2e-5f, "point " + std::to_string(i));
  DELBSP(curve);
}

TEST_F(FitTest, WithoutInterpolationThePointsAreTheCoefficients) {
  const std::vector<Point> points = circle(5, 1.0f, 3.0f);
  std::int32_t head = point_list(points);
  std::int32_t status = -99;
  std::int32_t curve = NEWBSP(head, 0, 4, 1, status);
  ASSERT_EQ(status, 0);
  // The list goes before the words are read, so the coefficients must be held by the curve itself.
  // They are compared exactly, since no solve has changed them; the last one read, i = 4 and c =
  // 2, is word 40.
  DELBSL(head);
  // Closed cubic through 5 points: c = 8 coefficients after 12 knots, from
  // word 14 + 12 on.
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(real_word(3, curve, 26 + 3 * i + c), points[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)]);
  DELBSP(curve);
}

// ---------------------------------------------------------------------------
// Critical points
// ---------------------------------------------------------------------------

class CriticalTest : public FitTest {
 protected:
  // The closed curve through 12 points of the unit circle, with the list's
  // critical points set to CRITICAL (count as given).
  std::int32_t curve_with(std::int32_t count, const Point& p1, const Point& p2) {
    // The list stays in head_ after the fit, because CRITBS is given it together with the curve.
    head_ = point_list(points_);
    PCPBSL(head_, count, p1, p2);
    std::int32_t status = -99;
    std::int32_t curve = NEWBSP(head_, 1, 4, 1, status);
    EXPECT_EQ(status, 0);
    return curve;
  }
  void TearDown() override {
    // Tests that end with their list still in place, such as those that lose their curve, leave
    // its deletion to this.
    if (head_ != kNone) DELBSL(head_);
    FitTest::TearDown();
  }
  static Point outwards(const Point& p, float d) {
    // Scales x and y by (r + d) / r, which moves the point by d along its radius and keeps z. The
    // point must not lie on the axis, where r is zero.
    const float r = std::hypot(p[0], p[1]);
    return {p[0] * (r + d) / r, p[1] * (r + d) / r, p[2]};
  }
  std::vector<Point> points_ = circle(12, 1.0f);
  std::int32_t head_ = kNone;
};

TEST_F(CriticalTest, ParametersOfTheCriticalPointsAreStoredAscending) {
  struct Case {
    std::int32_t count;
    int first, second;  // point numbers, -1 for none
  };
  // The pair 7 and 2 is given in both orders, so one case has to be sorted by the library. With a
  // chord of 0.5176 the stored values are 1.035 and 3.623 either way.
  const Case cases[] = {{0, -1, -1}, {1, 3, -1}, {2, 7, 2}, {2, 2, 7}};
  for (const Case& c : cases) {
    const Point none{};
    const Point p1 = c.first >= 0 ? points_[static_cast<std::size_t>(c.first)] : none;
    const Point p2 = c.second >= 0 ? points_[static_cast<std::size_t>(c.second)] : none;
    std::int32_t curve = curve_with(c.count, p1, p2);
    const std::vector<float> tau = parameters(curve);
    CRITBS(head_, curve);
    ASSERT_NE(curve, kNone);
    EXPECT_EQ(int_word(3, curve, 11), c.count);
    std::vector<float> want;
    if (c.first >= 0) want.push_back(tau[static_cast<std::size_t>(c.first)]);
    if (c.second >= 0) want.push_back(tau[static_cast<std::size_t>(c.second)]);
    std::sort(want.begin(), want.end());
    // Slots without a critical point are expected to hold zero.
    want.resize(2, 0.0f);
    EXPECT_NEAR(real_word(3, curve, 12), want[0], 1e-3) << c.count << " " << c.first;
    EXPECT_NEAR(real_word(3, curve, 13), want[1], 1e-3) << c.count << " " << c.second;
    DELBSP(curve);
    DELBSL(head_);
  }
}

TEST_F(CriticalTest, APointWithinTheLengthToleranceIsAcceptedOneBeyondDropsTheCurve) {
  // The length tolerance is 0.01.
  std::int32_t curve = curve_with(1, outwards(points_[4], 0.009f), {});
  CRITBS(head_, curve);
  ASSERT_NE(curve, kNone);
  EXPECT_EQ(int_word(3, curve, 11), 1);
  DELBSP(curve);
  DELBSL(head_);

  // Lines from the accepted case are cleared, so the text checked below comes from the second
  // curve alone.
  enginetest::window_lines().clear();
  curve = curve_with(1, outwards(points_[4], 0.011f), {});
  CRITBS(head_, curve);
  EXPECT_EQ(curve, kNone);
  // The curve record and its parameter record must both be gone, not just the caller's pointer.
  EXPECT_EQ(instances(3), 0);
  EXPECT_EQ(instances(4), 0);
  const std::string text = enginetest::all_window_text();
  const auto found = text.find("PARAMETER VALUE NOT FOUND");
  ASSERT_NE(found, std::string::npos) << text;
  // Searching from the first match on also checks the order of the two messages.
  EXPECT_NE(text.find("Unable to calculate intersection line", found), std::string::npos) << text;
}

TEST_F(CriticalTest, MoreThanTwoCriticalPointsDropTheCurve) {
  // The count of 3 is set with only two points at hand; the count alone must make CRITBS give up
  // the curve.
  std::int32_t curve = curve_with(3, points_[1], points_[2]);
  CRITBS(head_, curve);
  EXPECT_EQ(curve, kNone);
  EXPECT_EQ(instances(3), 0);
  const std::string text = enginetest::all_window_text();
  EXPECT_NE(text.find("MORE THAN 2 CRITICAL POINTS ON CURVE."), std::string::npos) << text;
  EXPECT_NE(text.find("Unable to calculate intersection line"), std::string::npos) << text;
}

// ---------------------------------------------------------------------------
// Faults
// ---------------------------------------------------------------------------

using FitDeathTest = FitTest;

// The status is not looked at, because the fit is expected to end the process before it returns.
void fit_empty_list() {
  std::int32_t status = -99;
  std::int32_t head = NEWBSL(false, 3, status);
  NEWBSP(head, 1, 4, 1, status);
}

void fit_with_natural_ends() {
  std::int32_t status = -99;
  std::int32_t head = BsplineTest::point_list(BsplineTest::circle(6, 1.0f), true);
  // The 0 in fourth place asks for natural ends; the other fits in these tests pass 1 there.
  NEWBSP(head, 1, 4, 0, status);
}

TEST_F(FitDeathTest, AListWithoutPointsHasNoOrderForItsKnots) {
  // The exit code must be 1, and the routine's name must come before the message on stderr, with
  // any text between them.
  EXPECT_EXIT(fit_empty_list(), ::testing::ExitedWithCode(1),
              "KNOT2(.|\n)*LENGTH OR PAR. ARRAY < ORDER OF B-SPLINE");
}

TEST_F(FitDeathTest, NaturalEndConditionsAreRefused) {
  EXPECT_EXIT(fit_with_natural_ends(), ::testing::ExitedWithCode(1),
              "NEWBSP(.|\n)*NATURAL END CONDITIONS");
}

}  // namespace
}  // namespace blm::bsptest
