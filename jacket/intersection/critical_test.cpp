// The normal-angle cosine and the critical-point search, on the chord along
// global x and a brace along global z. On the brace at angle t the chord's
// outward normal is (0, sin t, z) / R and the brace's (cos t, sin t, 0), so
// the cosine is sin^2 t / R for a chord of radius R and a brace of radius 1.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "jacket/intersection/intersection.h"
#include "jacket/intersection/intersection_test_support.h"
#include "jacket/intersection/tubes.h"
#include "runtime/maths/testing_messages.h"

namespace blm {
namespace {

using intersection_test::LibraryTest;
using intersection_test::pi;
using intersection_test::set_pair;

// The previous point of a trace at brace angle THETA2 on root 1 of the
// brace, with both angles running in DIRECTION.
void previous_at(float theta2, std::int32_t direction) {
  IntersectionState& st = intersection_state();
  float z1 = 0, z2 = 0;
  std::int32_t n = 0;
  ZROTCC(theta2, 2, st.tiny, z1, z2, n);
  ASSERT_GT(n, 0);
  Vec3 p{};
  float theta1 = 0, zc = 0;
  TRNCYL(2, theta2, z1, 1, p, theta1, zc);
  st.previous.theta = {theta1, theta2};
  st.previous.z = {zc, z1};
  st.direction = {direction, direction};
  st.root = {1, 1};
}

TEST_F(LibraryTest, NormalAngleCosineAlongTheCurve) {
  struct Case {
    float chord_radius, theta, cosine;
  };
  const Case cases[] = {
      {2, 0, 0},        {2, pi() / 4, 0.25f}, {2, pi() / 2, 0.5f},
      {2, 3.0f, 0.5f * std::sin(3.0f) * std::sin(3.0f)},
      {1, pi() / 2, 1}, {1, pi() / 6, 0.25f},
  };
  for (const Case& c : cases) {
    set_pair(c.chord_radius, 1.0f);
    intersection_state().function_tube = 2;
    std::int32_t status = 9;
    EXPECT_NEAR(FUNNCC(c.theta, status), c.cosine, 1e-6f) << c.chord_radius << " " << c.theta;
    EXPECT_EQ(status, 0);
  }
  // By chord angle: at chord angle pi/2 the curve point is (+-1, 0, 2),
  // where the brace normal is (+-1, 0, 0) and the chord's (0, 0, 1).
  set_pair(2.0f, 1.0f);
  intersection_state().function_tube = 1;
  std::int32_t status = 9;
  EXPECT_NEAR(FUNNCC(pi() / 2, status), 0.0f, 1e-6f);
  EXPECT_EQ(status, 0);
}

TEST_F(LibraryTest, NoCurvePointGivesTheNoPointStatus) {
  set_pair(2.0f, 1.0f, {0, 10, 0});
  intersection_state().function_tube = 2;
  std::int32_t status = 0;
  FUNNCC(0.0f, status);
  EXPECT_EQ(status, -10);
}

TEST_F(LibraryTest, AWideChordHasNoCriticalPoint) {
  set_pair(2.0f, 1.0f);
  for (float theta : {0.0f, 1.2f, pi() / 2, 4.0f}) {
    previous_at(theta, 1);
    std::int32_t k = 2, found = 9, singular = 9, status = 9;
    CRITCC(k, 0, found, singular, status);
    EXPECT_EQ(found, 0) << theta;
    EXPECT_EQ(singular, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k, 2);
  }
}

TEST_F(LibraryTest, EqualRadiiCrossAtASingularPointAhead) {
  // The curve crosses itself at brace angle pi/2, in the point (0, 1, 0):
  // on the chord that is angle 0, axial 0.
  set_pair(1.0f, 1.0f);
  previous_at(pi() / 2 - 0.15f, 1);
  std::int32_t k = 2, found = 0, singular = 0, status = 9;
  CRITCC(k, 0, found, singular, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(singular, 1);
  EXPECT_EQ(k, 2);
  const TracePoint& cp = intersection_state().critical;
  EXPECT_NEAR(cp.theta[1], pi() / 2, 1e-3f);
  EXPECT_NEAR(cp.z[1], 0.0f, 1e-3f);
  EXPECT_NEAR(cp.theta[0], 0.0f, 1e-3f);
  EXPECT_NEAR(cp.z[0], 0.0f, 1e-3f);
  EXPECT_NEAR(cp.xyz[0], 0.0f, 1e-3f);
  EXPECT_NEAR(cp.xyz[1], 1.0f, 1e-3f);
  EXPECT_NEAR(cp.xyz[2], 0.0f, 1e-3f);
}

TEST_F(LibraryTest, OnlyAStationaryPointAheadCountsAfterTheFirstSearch) {
  // Just past the crossing the cosine falls in the direction of travel;
  // its maximum lies behind unless the trace runs backwards.
  struct Case {
    float offset;
    std::int32_t direction, first, found;
  };
  const Case cases[] = {
      {0.15f, 1, 0, 0},    // maximum behind
      {0.15f, 1, 1, 1},    // the first search takes it anyway
      {0.15f, 0, 0, 1},    // travelling back towards it
      {-0.15f, 0, 0, 0},   // before the crossing, travelling away
      {-0.15f, 1, 0, 1},
  };
  set_pair(1.0f, 1.0f);
  for (const Case& c : cases) {
    previous_at(pi() / 2 + c.offset, c.direction);
    std::int32_t k = 2, found = 9, singular = 9, status = 9;
    CRITCC(k, c.first, found, singular, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found, c.found) << c.offset << " " << c.direction << " " << c.first;
    if (found == 1) {
      EXPECT_NEAR(intersection_state().critical.theta[1], pi() / 2, 1e-3f);
    }
  }
}

TEST_F(LibraryTest, ACosineOfExactlyOneIsTheCriticalPointItself) {
  set_pair(1.0f, 1.0f);
  intersection_state().function_tube = 2;
  std::int32_t fstat = 0;
  // At brace angle pi/2 the cosine rounds to exactly 1.
  float theta = pi() / 2;
  ASSERT_EQ(FUNNCC(theta, fstat), 1.0f);
  previous_at(theta, 1);
  std::int32_t k = 2, found = 0, singular = 0, status = 9;
  CRITCC(k, 0, found, singular, status);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(singular, 1);
  EXPECT_EQ(intersection_state().critical.theta[1], theta);
}

TEST_F(LibraryTest, TwentyAnglesWithoutACurvePointFailTheSearch) {
  set_pair(2.0f, 1.0f, {0, 10, 0});
  IntersectionState& st = intersection_state();
  st.previous.theta = {0.0f, 1.0f};
  st.previous.z = {0.0f, 0.0f};
  st.direction = {1, 1};
  std::int32_t k = 2, found = 9, singular = 9, status = 0;
  CRITCC(k, 0, found, singular, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(found, 0);
  const std::string shown = testing_messages::text();
  EXPECT_NE(shown.find("ERROR IN CALCULATING COSINE OF SURFACE NORMAL ANGLE"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Unable to calculate critical point"), std::string::npos);
}

}  // namespace
}  // namespace blm
