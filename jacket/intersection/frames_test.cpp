// The intersection library's slots, tolerances, identification and
// messages, and the geometry of a tube pair, on a chord of radius 2 along
// global x and a brace along global z (hand-checked values).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jacket/intersection/intersection.h"
#include "jacket/intersection/intersection_test_support.h"
#include "jacket/intersection/tubes.h"
#include "runtime/util/fields.h"

namespace blm {
namespace {

using intersection_test::buffered_lines;
using intersection_test::kChord;
using intersection_test::LibraryTest;
using intersection_test::pi;
using intersection_test::report_to_stderr;
using intersection_test::set_pair;
using intersection_test::set_tubes;

constexpr float kClose = 2e-6f;

void expect_near3(std::span<const float, 3> got, const Vec3& want, float tol = kClose) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

// ---- slots, tolerances, identification, messages ---------------------------

TEST_F(LibraryTest, SlotsKeepTubesAndEveryNonZeroSetNumberIsSetOne) {
  const Frame12 tube{1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6};
  PUTTCC(2, tube);
  Frame12 back{};
  GETTCC(2, back);
  EXPECT_EQ(back, tube);

  PUTRCC(1, 0, 0.5f, 1.5f, 2.5f);
  PUTRCC(1, 7, 0.0f, 3.0f, 4.0f);
  float a = -1, b = -1, c = -1;
  GETRCC(1, 1, a, b, c);
  EXPECT_EQ((Vec3{a, b, c}), (Vec3{0.0f, 3.0f, 4.0f}));
  GETRCC(1, 7, a, b, c);
  EXPECT_EQ((Vec3{a, b, c}), (Vec3{0.0f, 3.0f, 4.0f}));
  GETRCC(1, 0, a, b, c);
  EXPECT_EQ((Vec3{a, b, c}), (Vec3{0.5f, 1.5f, 2.5f}));
  GETRCC(2, 3, a, b, c);  // slot 2 untouched
  EXPECT_EQ((Vec3{a, b, c}), (Vec3{0.0f, 0.0f, 0.0f}));
}

TEST_F(LibraryTest, LengthTolerancesScaleWithTheModelAndSetUpRestoresThem) {
  const IntersectionState& st = intersection_state();
  EXPECT_EQ(st.small_length_tol, 1e-6f);
  EXPECT_EQ(st.length_tol, 0.01f);
  EXPECT_EQ(st.tiny, SMLREA());
  SCLTCC(2.0f);
  EXPECT_FLOAT_EQ(st.small_length_tol, 2e-6f);
  EXPECT_FLOAT_EQ(st.length_tol, 0.02f);
  EXPECT_EQ(st.small_length_base, 1e-6f);  // the bases stay
  EXPECT_EQ(st.length_base, 0.01f);
  INITCC();
  EXPECT_EQ(st.small_length_tol, 1e-6f);
  EXPECT_EQ(st.length_tol, 0.01f);
}

TEST_F(LibraryTest, IdentificationFillsEachText) {
  std::string tag(8, '?'), description(30, '?'), version(6, '?'), f4(3, '?'), f5(1, '?'),
      date(12, '?');
  IDENCC(tag, description, version, f4, f5, date);
  EXPECT_EQ(tag, "ZOR     ");
  EXPECT_EQ(description, "Cone/Cylinder intersection    ");
  EXPECT_EQ(version, "5.4-01");
  EXPECT_EQ(f4, "   ");
  EXPECT_EQ(f5, " ");
  EXPECT_EQ(date, "10-FEB-2004 ");
}

TEST_F(LibraryTest, MessageCatalogue) {
  struct Case {
    std::int32_t number;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {-2004, {"FAIL TO FIND MAXIMUM POINT OF COSINE OF", "ANGLE BETWEEN SURFACE NORMALS"}},
      {-2007, {"THE TUBE AXES FORM A TOO SMALL ANGLE"}},
      {-2009, {"THE TUBES HAVE EQUAL INTERNAL NUMBERS"}},
      {-2010, {"ERROR IN CALCULATING COSINE OF SURFACE NORMAL ANGLE"}},
      {-2011, {"RADIUS OF CYLINDER <= 0"}},
      {-2014, {"WRONG DEFINITION OF TUBE SURFACE"}},
      {-2015, {"ILLEGAL TUBE NUMBER"}},
      {-2018, {"MORE THAN 2 CRITICAL POINTS ON CURVE."}},
  };
  for (const Case& c : cases) {
    CONMSG(c.number);
    EXPECT_EQ(buffered_lines(), c.lines) << c.number;
  }
}

TEST_F(LibraryTest, NumbersOutsideTheCatalogueAreIllegalUse) {
  for (std::int32_t number : {-2000, -2019, -2005, 0, 2004}) {
    EXPECT_EXIT(
        {
          report_to_stderr();
          CONMSG(number);
        },
        ::testing::ExitedWithCode(1), "CONMSG(.|\n)*INVALID MESSAGE NUMBER")
        << number;
  }
}

// ---- frames and transformations --------------------------------------------

TEST_F(LibraryTest, TransformationsBetweenThePairAndGlobalCoordinates) {
  set_pair(2.0f, 1.0f, {0.0f, 0.0f, 3.0f});
  // Brace to chord: the columns of R are the brace axes in chord
  // coordinates; t is the brace origin there.
  Frame12 rel{};
  BASIS(2, 1, rel);
  EXPECT_EQ(rel, (Frame12{0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 3, 0}));
  BASIS(1, 1, rel);
  EXPECT_EQ(rel, (Frame12{0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, -3}));
  BASIS(1, 0, rel);
  EXPECT_EQ(rel, kChord);

  Vec3 q{};
  TRANS(0, 1, 0, Vec3{4, 5, 6}, q);  // global to chord: (y, z, x)
  expect_near3(q, {5, 6, 4});
  TRANS(0, 2, 0, Vec3{4, 5, 6}, q);  // global to brace: less its origin
  expect_near3(q, {4, 5, 3});
  TRANS(2, 1, 0, Vec3{4, 5, 3}, q);  // brace to chord: the same point
  expect_near3(q, {5, 6, 4});
  TRANS(1, 2, 0, Vec3{5, 6, 4}, q);
  expect_near3(q, {4, 5, 3});
  TRANS(2, 0, 0, Vec3{4, 5, 3}, q);
  expect_near3(q, {4, 5, 6});
  TRANS(2, 1, 1, Vec3{0, 0, 1}, q);  // a direction ignores the origins
  expect_near3(q, {0, 1, 0});
}

TEST_F(LibraryTest, PointsAndDirectionsThroughAFrame) {
  const Frame12 frame{0, 1, 0, 0, 0, 1, 1, 0, 0, 5, 5, 5};
  struct Case {
    Vec3 p;
    std::int32_t dir, inv;
    Vec3 q;
  };
  const Case cases[] = {
      {{1, 0, 0}, 1, 0, {0, 1, 0}},  // e1
      {{1, 0, 0}, 1, 1, {0, 0, 1}},  // x components of e1, e2, e3
      {{1, 0, 0}, 0, 0, {5, 6, 5}},  // e1 + origin
      {{5, 6, 5}, 0, 1, {1, 0, 0}},  // and back
  };
  for (const Case& c : cases) {
    Vec3 q{};
    TRAPNT(c.p, frame, c.dir, c.inv, q);
    EXPECT_EQ(q, c.q) << "dir " << c.dir << " inv " << c.inv;
  }
}

TEST_F(LibraryTest, SurfacePointsAndTheirCoordinatesOnTheOtherTube) {
  set_pair(2.0f, 1.0f);
  Vec3 p{};
  float theta = -1, z = -1;
  TRNCYL(2, 0.0f, 2.0f, 1, p, theta, z);
  expect_near3(p, {1, 0, 2});
  EXPECT_NEAR(theta, pi() / 2, kClose);
  EXPECT_NEAR(z, 1.0f, kClose);

  // Without the other flag the other outputs stay as they were.
  theta = -1;
  z = -1;
  TRNCYL(1, pi(), 0.5f, 0, p, theta, z);
  expect_near3(p, {-2, 0, 0.5f});
  EXPECT_EQ(theta, -1);
  EXPECT_EQ(z, -1);

  float rho = -1;
  STPTCC(2, Vec3{0, -3, 5}, theta, z, rho);
  EXPECT_NEAR(theta, 3 * pi() / 2, kClose);
  EXPECT_EQ(z, 5);
  EXPECT_EQ(rho, 3);
  STPTCC(2, Vec3{0, 0, 7}, theta, z, rho);  // on the axis
  EXPECT_EQ(theta, 0);
  EXPECT_EQ(z, 7);
  EXPECT_EQ(rho, 0);
}

TEST_F(LibraryTest, AxialRootsWhereABraceGeneratorMeetsTheChord) {
  struct Case {
    float chord_radius, brace_radius, theta;
    std::int32_t n;
    float z1, z2;
  };
  const float root3 = std::sqrt(3.0f);
  const Case cases[] = {
      {2, 1, pi() / 2, 2, root3, -root3},
      {2, 1, 0, 2, 2, -2},
      {2, 1, pi(), 2, 2, -2},
      {1, 1, pi() / 2, 1, 0, 0},  // the surfaces touch
      {1, 1, 0, 2, 1, -1},
  };
  for (const Case& c : cases) {
    set_pair(c.chord_radius, c.brace_radius);
    float z1 = 99, z2 = 99;
    std::int32_t n = 99;
    ZROTCC(c.theta, 2, intersection_state().tiny, z1, z2, n);
    EXPECT_EQ(n, c.n) << c.chord_radius << " " << c.brace_radius << " " << c.theta;
    EXPECT_NEAR(z1, c.z1, 1e-5f);
    EXPECT_NEAR(z2, c.z2, 1e-5f);
  }
  // Generators of the chord meet the brace too: at chord angle 0 the
  // generator is global y = 2, which misses a brace of radius 1.
  set_pair(2.0f, 1.0f);
  float z1 = 99, z2 = 99;
  std::int32_t n = 99;
  ZROTCC(0.0f, 1, intersection_state().tiny, z1, z2, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(z1, 99);
  // At chord angle pi/2 it is global z = 2 and meets the brace at x = +-1.
  ZROTCC(pi() / 2, 1, intersection_state().tiny, z1, z2, n);
  EXPECT_EQ(n, 2);
  EXPECT_NEAR(z1, 1, 1e-5f);
  EXPECT_NEAR(z2, -1, 1e-5f);
}

TEST_F(LibraryTest, RootsCloserThanTheMergeDistanceBecomeOne) {
  set_pair(2.0f, 1.0f);
  float z1 = 0, z2 = 0;
  std::int32_t n = 0;
  ZROTCC(0.0f, 2, 5.0f, z1, z2, n);  // roots 2 and -2
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(z1, 0, 1e-6f);
  EXPECT_EQ(z1, z2);
}

TEST_F(LibraryTest, RootsOfANegativeQuadraticTermStayApart) {
  // A cylinder of radius 1 at (3, 0, 0) along z inside the double cone
  // x^2 + y^2 = z^2: its generator at angle 0 is the line x = 4, which
  // meets the cone at z = +-4. Here A = 1 - 2 < 0, so z1 lies below z2.
  set_tubes(intersection_test::brace_at({0, 0, 0}), {1, 0, 0},
            intersection_test::brace_at({3, 0, 0}), {0, 1, 1});
  float z1 = 0, z2 = 0;
  std::int32_t n = 0;
  ZROTCC(0.0f, 2, intersection_state().tiny, z1, z2, n);
  EXPECT_EQ(n, 2);
  EXPECT_NEAR(z1, -4.0f, 1e-5f);
  EXPECT_NEAR(z2, 4.0f, 1e-5f);
}

TEST_F(LibraryTest, ParallelCylindersHaveNoQuadraticTerm) {
  set_tubes(intersection_test::brace_at({0, 0, 0}), {0, 1, 1},
            intersection_test::brace_at({1, 0, 0}), {0, 1, 1});
  for (float theta : {0.0f, 1.0f, pi(), 4.5f}) {
    float z1 = 7, z2 = 7;
    std::int32_t n = 0;
    ZROTCC(theta, 2, intersection_state().tiny, z1, z2, n);
    EXPECT_EQ(n, -1) << theta;
    EXPECT_EQ(z1, 7);
    ZROTCC(theta, 1, intersection_state().tiny, z1, z2, n);
    EXPECT_EQ(n, -1) << theta;
  }
}

TEST_F(LibraryTest, TangentAndCurvatureOfTheCurveByBraceAngle) {
  // On the brace the curve is (cos t, sin t, z(t)) with z = sqrt(4 - sin^2 t):
  // at t = pi/4, z = sqrt(3.5), z' = -1/(2 z), z'' = z' / (2 z^2); N is
  // P'' less its part along T.
  set_pair(2.0f, 1.0f);
  const float z = std::sqrt(3.5f);
  Vec3 t{}, n{};
  std::int32_t status = -1;
  TANGCC(pi() / 4, z, 2, 1, t, n, status);
  EXPECT_EQ(status, 0);
  expect_near3(t, {-0.70710678f, 0.70710678f, -0.26726124f}, 1e-5f);
  expect_near3(n, {-0.70037f, -0.71384f, -0.035635f}, 1e-4f);

  // The other root is the one nearer to the given axial coordinate.
  TANGCC(pi() / 4, -1.0f, 2, 0, t, n, status);
  EXPECT_EQ(status, 0);
  expect_near3(t, {-0.70710678f, 0.70710678f, 0.26726124f}, 1e-5f);
}

TEST_F(LibraryTest, NoTangentWhereTheGeneratorMissesTheOtherTube) {
  set_pair(2.0f, 1.0f, {0.0f, 10.0f, 0.0f});
  Vec3 t{9, 9, 9}, n{9, 9, 9};
  std::int32_t status = 0;
  TANGCC(0.0f, 0.0f, 2, 1, t, n, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(t, (Vec3{9, 9, 9}));
}

// ---- internal faults ---------------------------------------------------------

TEST_F(LibraryTest, InconsistentTubeRequestsAreSystemErrors) {
  set_pair(2.0f, 1.0f);
  Vec3 q{};
  EXPECT_EXIT(
      {
        report_to_stderr();
        TRANS(1, 1, 0, Vec3{1, 2, 3}, q);
      },
      ::testing::ExitedWithCode(1), "ROUTINE: TRANS(.|\n)*THE TUBES HAVE EQUAL INTERNAL NUMBERS");
  EXPECT_EXIT(
      {
        report_to_stderr();
        TRANS(0, 0, 1, Vec3{1, 2, 3}, q);
      },
      ::testing::ExitedWithCode(1), "THE TUBES HAVE EQUAL INTERNAL NUMBERS");
  float a = 0, b = 0;
  EXPECT_EXIT(
      {
        report_to_stderr();
        EDGE(3, a, b);
      },
      ::testing::ExitedWithCode(1), "ROUTINE: EDGE(.|\n)*ILLEGAL TUBE NUMBER");
  Frame12 f{};
  EXPECT_EXIT(
      {
        report_to_stderr();
        BASIS(0, 0, f);
      },
      ::testing::ExitedWithCode(1), "ROUTINE: BASIS(.|\n)*ILLEGAL TUBE NUMBER");
}

TEST_F(LibraryTest, APointCarriedOntoTheOtherAxisIsASystemError) {
  // A brace of radius 0 puts every brace point on the chord's axis.
  set_pair(2.0f, 0.0f);
  Vec3 p{};
  float theta = 0, z = 0;
  EXPECT_EXIT(
      {
        report_to_stderr();
        TRNCYL(2, 0.0f, 0.0f, 1, p, theta, z);
      },
      ::testing::ExitedWithCode(1), "ROUTINE: TRNCYL(.|\n)*RADIUS OF CYLINDER <= 0");
}

}  // namespace
}  // namespace blm
