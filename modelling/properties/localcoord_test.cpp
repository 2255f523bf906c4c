// PROPERTY LOCAL-COORDINATE.
#include "modelling/properties/localcoord.h"

#include <cmath>

#include <gtest/gtest.h>

#include "modelling/properties/mat_test_support.h"

namespace blm {
namespace {

using Vec = std::array<float, 3>;

class LocalCoordTest : public mat_test::MatTest {
 protected:
  // A new model prepared by SETUP, then the handler with LINES typed.
  template <class Setup>
  void run(std::vector<std::string> lines, Setup setup) {
    begin(std::move(lines));
    setup();
    LCOOCM(status_);
  }

  // A beam from A to B (new nodes numbered from 10 * NUMBER).
  static std::int32_t beam(std::int32_t number, Vec a, Vec b, std::int32_t type = 15) {
    return element(type, number,
                   {node(10 * number, a[0], a[1], a[2]), node(10 * number + 1, b[0], b[1], b[2])});
  }
  static Vec z_of(std::int32_t number, std::int32_t index = 1) {
    Vec z{};
    GELZVC(element_of(number), index, z);
    return z;
  }
  static void expect_z(std::int32_t number, Vec expected) {
    for (std::int32_t index = 1; index <= 2; ++index) {
      const Vec z = z_of(number, index);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(z[k], expected[k], 1e-6f) << "element " << number << " node " << index;
    }
  }

  std::int32_t status_ = -99;
};

TEST_F(LocalCoordTest, GlobalDirectionsTurnAHorizontalBeam) {
  struct Case {
    std::string plane;
    std::string method;
    Vec z;
  };
  const Case cases[] = {
      {"YX-PLANE", "+Z-GLOBAL-INFINITY", {0, -1, 0}},  // y = z x x = +Z: local y up
      {"ZX-PLANE", "+Z-GLOBAL-INFINITY", {0, 0, 1}},
      {"YX-PLANE", "-Y-GLOBAL-INFINITY", {0, 0, -1}},
      {"ZX-PLANE", "-Y-GLOBAL-INFINITY", {0, -1, 0}},
  };
  for (const Case& c : cases) {
    type({c.plane, c.method, "ALL", "END"});
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    beam(1, {0, 0, 0}, {5, 0, 0});
    LCOOCM(status_);
    expect_z(1, c.z);
    EXPECT_EQ(status_, -1);
  }
}

TEST_F(LocalCoordTest, TheDirectionIsTakenAlongTheFlexiblePart) {
  run({"ZX-PLANE +Z-GLOBAL-INFINITY ALL", "END"}, [] {
    const std::int32_t e = beam(1, {0, 0, 0}, {10, 0, 0});
    const std::array<float, 6> offset = {0, 0, 10, 0, 0, 0};
    std::int32_t ecc = NONEPT(), status = 0;
    NEWECC(1, 1, NONEPT(), NONEPT(), offset, ecc, status);
    ASSERT_EQ(status, 0);
    PELIP(e, 2, 9, ecc);
  });
  // d = (10, 0, 10): z is the unit part of +Z perpendicular to d.
  const float h = 1.0f / std::sqrt(2.0f);
  expect_z(1, {-h, 0, h});
}

// Two beams along X at Y = 10 and Y = -10, the point (5, 0, 0) between
// them: each beam is guided towards the point, -Y for the first and +Y for
// the second (from the origin the point would lie along both beams).
TEST_F(LocalCoordTest, AGuidingPointGuidesEachBeamTowardsIt) {
  struct Case {
    std::string plane;
    Vec z1, z2;
  };
  const Case cases[] = {
      // d x g = (10, 0, 0) x (0, -10, 0) = -Z: y = z x x = -Y, at the point.
      {"YX-PLANE", {0, 0, -1}, {0, 0, 1}},
      // z = n x d: the part of g perpendicular to the beam.
      {"ZX-PLANE", {0, -1, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    run({c.plane, "GUIDING-POINT", "5", "0", "0", "ALL", "END"}, [] {
      beam(1, {0, 10, 0}, {10, 10, 0});
      beam(2, {0, -10, 0}, {10, -10, 0});
    });
    expect_z(1, c.z1);
    expect_z(2, c.z2);
    EXPECT_FALSE(said("PARALLELL WITH GUIDING DIRECTION"));
    for (const std::string axis : {"X", "Y", "Z"}) EXPECT_TRUE(said(axis + " COORDINATE?")) << axis;
  }
}

// A point on the axis of a beam guides it along itself.
TEST_F(LocalCoordTest, AGuidingPointOnTheBeamAxisIsParallel) {
  run({"YX-PLANE", "GUIDING-POINT", "20", "10", "0", "ALL", "END"}, [] {
    const std::int32_t e = beam(1, {0, 10, 0}, {10, 10, 0});
    PELZVC(e, 1, Vec{0, 1, 0});
    PELZVC(e, 2, Vec{0, 1, 0});
  });
  EXPECT_TRUE(said("ELEMENT      1 PARALLELL WITH GUIDING DIRECTION"));
  expect_z(1, {0, 1, 0});
}

TEST_F(LocalCoordTest, BeamsAlongTheGuidingDirectionAreNamedAndKept) {
  run({"YX-PLANE +Z-GLOBAL-INFINITY ALL", "END"}, [] {
    for (std::int32_t n = 1; n <= 7; ++n) {
      const std::int32_t e = beam(n, {0, 0, 0}, {0, 0, 3});
      PELZVC(e, 1, Vec{1, 0, 0});
      PELZVC(e, 2, Vec{1, 0, 0});
    }
    beam(8, {0, 0, 0}, {3, 0, 0});
  });
  EXPECT_EQ(times_said("PARALLELL WITH GUIDING DIRECTION"), 6);
  EXPECT_TRUE(said("ELEMENT      5 PARALLELL WITH GUIDING DIRECTION"));
  EXPECT_FALSE(said("ELEMENT      6 PARALLELL"));
  EXPECT_TRUE(said("     7 ELEMENTS PARALLELL WITH GUIDING DIRECTION"));
  for (std::int32_t n = 1; n <= 7; ++n) expect_z(n, {1, 0, 0});
  expect_z(8, {0, -1, 0});
}

TEST_F(LocalCoordTest, OtherElementsThanBeamsAreNamedAndKept) {
  for (const std::int32_t trusses : {1, 7}) {
    type({"YX-PLANE +Z-GLOBAL-INFINITY ALL", "END"});
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    for (std::int32_t n = 1; n <= trusses; ++n) beam(n, {0, 0, 0}, {3, 0, 0}, 10);
    LCOOCM(status_);
    EXPECT_EQ(times_said("IS NOT BEAM TYPE"), std::min(trusses, 5)) << trusses;
    EXPECT_EQ(said("     7 ELEMENTS ARE NOT BEAM TYPE"), trusses == 7) << trusses;
    expect_z(1, {0, 0, 0});
  }
}

TEST_F(LocalCoordTest, APlaneThroughThreeNodesOrientsTheBeamsInIt) {
  struct Case {
    std::string plane;
    Vec z;
  };
  const Case cases[] = {
      {"YX-PLANE", {0, 0, 1}},   // the plane's normal
      {"ZX-PLANE", {0, -1, 0}},  // in the plane, across the beam along +X
  };
  for (const Case& c : cases) {
    type({c.plane, "PLANE", "1", "2", "3", "END"});
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    // Counter-clockwise seen from +Z.
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    node(3, 0, 10, 0);
    element(15, 1, 1, 2);
    const std::int32_t above = beam(2, {0, 0, 5}, {10, 0, 5});
    PELZVC(above, 1, Vec{0, 1, 0});
    PELZVC(above, 2, Vec{0, 1, 0});
    LCOOCM(status_);
    expect_z(1, c.z);
    expect_z(2, {0, 1, 0});
  }
}

TEST_F(LocalCoordTest, NodesAlmostOnALineDefineNoPlane) {
  run({"YX-PLANE PLANE 1 2 3", "YX-PLANE +Z-GLOBAL-INFINITY ALL"}, [] {
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    node(3, 10, 0.005f, 0);
    element(15, 1, 1, 2);
  });
  EXPECT_TRUE(said("NO PLANE DEFINED"));
  expect_z(1, {0, 0, 0});
  EXPECT_EQ(status_, -1);
}

TEST_F(LocalCoordTest, AnAbortEndsTheCommandAndKeepsEarlierCycles) {
  run({"YX-PLANE +Z-GLOBAL-INFINITY ALL", "ZX-PLANE +Z-GLOBAL-INFINITY .."},
      [] { beam(1, {0, 0, 0}, {5, 0, 0}); });
  expect_z(1, {0, -1, 0});
  EXPECT_EQ(status_, -1);
}

TEST_F(LocalCoordTest, AnEccentricityInTheBeamsOwnAxesCountsWithItsGlobalForm) {
  run({"ZX-PLANE +Z-GLOBAL-INFINITY ALL", "END"}, [] {
    const std::int32_t e = beam(1, {0, 0, 0}, {5, 0, 0});
    // (0, 0, 1) in the beam's axes (x along X, z up) is (0, 0, 1) globally.
    const std::array<float, 6> offset = {0, 0, 1, 0, 0, 0};
    std::int32_t ecc = NONEPT(), status = 0;
    NEWECC(1, 2, e, NONEPT(), offset, ecc, status);
    ASSERT_EQ(status, 0);
    PELIP(e, 1, 9, ecc);
  });
  // d = (5, 0, -1), n = d x Z = (0, -1, 0), z = n x d = (1, 0, 5) / sqrt(26).
  const float r = 1.0f / std::sqrt(26.0f);
  expect_z(1, {r, 0, 5 * r});
}

}  // namespace
}  // namespace blm
