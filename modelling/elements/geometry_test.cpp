// Element geometry: end points, flexible length, local axes and the
// default direction, checked against hand-computed values.
#include "modelling/elements/geometry.h"

#include <cmath>

#include "modelling/elements/geometry_test_support.h"
#include "runtime/maths/maths.h"

namespace blm {
namespace {

using geomtest::near;
using geomtest::near3;
using geomtest::Vec;

// Drives the element geometry routines on models of a few nodes and compares their status codes,
// vectors and flags with known results. A fixture opens a new model before each test that needs
// elements; nodes, elements and offsets are then made through its helpers, which return pointers
// for the routines to use. The tests at the end work on plain vectors and need no model. Outputs
// are often preset to values no correct call would give, such as -99 or 7, so that a check also
// shows whether the routine wrote them.
constexpr float kR = 0.70710678f;  // 1/sqrt(2)

class GeometryTest : public geomtest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The model can only be opened after the base set-up has run. A fatal failure inside open()
    // makes the framework skip the test body.
    open();
  }

  // Beam 1 from (0,0,0) to (10,0,0).
  std::int32_t x_beam() {
    // Takes node numbers 1 and 2 and element number 1, so a test that adds its own must use other
    // numbers.
    n1_ = node(1, 0, 0, 0);
    n2_ = node(2, 10, 0, 0);
    return element(1, {n1_, n2_});
  }

  // Pointers, not node numbers; null until x_beam() has run. They let a test put a second element
  // on the same nodes.
  std::int32_t n1_ = NONEPT();
  std::int32_t n2_ = NONEPT();
};

// --- end points and length ---------------------------------------------------------

TEST_F(GeometryTest, WithoutEccentricitiesEveryModeGivesTheNodePositions) {
  const std::int32_t e = x_beam();
  std::int32_t ecc1 = 0, ecc2 = 0;
  // The nines show that GELECC writes zeros for an end without a record, rather than leaving the
  // vector alone.
  std::array<float, 6> v1{9, 9, 9, 9, 9, 9}, v2{9, 9, 9, 9, 9, 9};
  GELECC(e, ecc1, v1, ecc2, v2);
  EXPECT_EQ(ecc1, NONEPT());
  EXPECT_EQ(ecc2, NONEPT());
  EXPECT_TRUE(near(v1, std::array<float, 6>{}));
  EXPECT_TRUE(near(v2, std::array<float, 6>{}));

  // Mode 7 passes here because the element has no eccentricities; with one linked, an unknown mode
  // gives status -3, as a later test shows.
  for (const std::int32_t mode : {0, 1, 2, 7}) {
    SCOPED_TRACE(mode);
    Vec p1{}, p2{};
    std::int32_t status = -99;
    ELENDP(e, mode, p1, p2, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(near3(p1, {0, 0, 0}));
    EXPECT_TRUE(near3(p2, {10, 0, 0}));
    float length = 0.0f;
    ELFLEN(e, mode, length, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(length, 10.0f);
  }
}

// Offsets (1,0,1) at end 1 and (-2,0,1) at end 2: the flexible part runs from
// (1,0,1) to (8,0,1); the nodes project onto its line at x = 0 and x = 10.
TEST_F(GeometryTest, EndPointsInTheThreeModes) {
  const std::int32_t e = x_beam();
  eccentricity(1, 1, {1, 0, 1}, e, 1);
  eccentricity(2, 1, {-2, 0, 1}, e, 2);
  struct Case {
    std::int32_t mode;
    Vec p1, p2;
    float length;
  };
  // Mode 0 adds the offsets: x runs from 0 + 1 to 10 - 2, so the length is 7. Mode 1 keeps the
  // offset line z = 1 but ends it opposite the nodes, and mode 2 ignores the offsets, so both give
  // 10.
  const Case cases[] = {
      {0, {1, 0, 1}, {8, 0, 1}, 7.0f},
      {1, {0, 0, 1}, {10, 0, 1}, 10.0f},
      {2, {0, 0, 0}, {10, 0, 0}, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Vec p1{}, p2{};
    std::int32_t status = -99;
    ELENDP(e, c.mode, p1, p2, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(near3(p1, c.p1));
    EXPECT_TRUE(near3(p2, c.p2));
    float length = 0.0f;
    ELFLEN(e, c.mode, length, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(length, c.length, 1e-5f);
  }
}

TEST_F(GeometryTest, EndPointFailuresLeaveTheNodePositions) {
  const std::int32_t e = x_beam();
  // One offset at one end is enough for the mode to matter.
  eccentricity(1, 1, {1, 0, 0}, e, 1);
  Vec p1{}, p2{};
  std::int32_t status = 0;
  ELENDP(e, 5, p1, p2, status);  // no such mode
  EXPECT_EQ(status, -3);
  EXPECT_TRUE(near3(p1, {0, 0, 0}));
  EXPECT_TRUE(near3(p2, {10, 0, 0}));

  // The mode is valid this time, so -2 comes from the record's kind. End 2 stays at its node, x =
  // 10.
  eccentricity(2, 2, {0, 0, 1}, e, 2);  // not a global offset
  ELENDP(e, 0, p1, p2, status);
  EXPECT_EQ(status, -2);
  EXPECT_TRUE(near3(p2, {10, 0, 0}));
  // Preset to 1 so that the zero below shows ELFLEN clearing the length on failure.
  float length = 1.0f;
  ELFLEN(e, 0, length, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(length, 0.0f);
}

TEST_F(GeometryTest, ElementsOfOtherNodeCountsHaveNoEndPointsOrAxes) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 0, 0), c = node(3, 1, 1, 0),
                     d = node(4, 0, 1, 0);
  // One node and four nodes. Unlike a bad mode, a wrong node count leaves the end points
  // untouched, hence the sevens. The same condition is -1 from ELENDP but -3 from TRMELM and
  // GLCELM.
  for (const std::int32_t e : {element(1, {a}, geomtest::kSpring), element(2, {a, b, c, d}, 24)}) {
    Vec p1{7, 7, 7}, p2{7, 7, 7};
    std::int32_t status = 0;
    ELENDP(e, 0, p1, p2, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(near3(p1, {7, 7, 7}));
    std::array<float, 9> axes{};
    std::int32_t deflt = 0;
    TRMELM(e, 0.001f, axes, deflt, status);
    EXPECT_EQ(status, -3);
    std::array<float, 27> sys{};
    std::int32_t nsys = 0;
    GLCELM(e, 0.001f, Vec{}, 0, sys, nsys, deflt, status);
    EXPECT_EQ(status, -3);
  }
}

// --- local axes ---------------------------------------------------------------------

TEST_F(GeometryTest, DefaultAxesOfHorizontalAndVerticalBeams) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 0, 0, 5);
  struct Case {
    std::int32_t element;
    std::array<float, 9> axes;  // x, y, z
  };
  // The vertical beam has x = +Z, so its default z is +Y, and y = z x x = (0,1,0) x (0,0,1) =
  // (1,0,0).
  const Case cases[] = {
      {element(1, {a, b}), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {element(2, {a, c}), {0, 0, 1, 1, 0, 0, 0, 1, 0}},
  };
  for (const Case& k : cases) {
    std::array<float, 9> axes{};
    std::int32_t deflt = 0, status = -99;
    TRMELM(k.element, 0.001f, axes, deflt, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(deflt, 1);
    EXPECT_TRUE(near(axes, k.axes));
    std::array<float, 27> sys{};
    std::int32_t nsys = 0;
    // A straight element fills only the first nine of the 27 values.
    GLCELM(k.element, 0.001f, Vec{}, 0, sys, nsys, deflt, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nsys, 1);
    EXPECT_EQ(deflt, 1);
    EXPECT_TRUE(near(std::span<const float>(sys).first(9), k.axes));
  }
}

// A stored z-vector counts only as a unit vector: length 0.5 is absent.
TEST_F(GeometryTest, ShortZVectorCountsAsAbsent) {
  const std::int32_t e = x_beam();
  set_zvector(e, 1, {0, 0.5f, 0});
  std::array<float, 9> axes{};
  std::int32_t deflt = 0, status = -99;
  TRMELM(e, 0.001f, axes, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(deflt, 1);
  EXPECT_TRUE(near(axes, std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

// A stored unit z = (kR, 0, kR), 45 degrees from x = +X, is not made
// perpendicular: TRMELM gives y = z x x = (0, kR, 0), GLCELM normalises y.
TEST_F(GeometryTest, StoredZVectorIsUsedAsItIs) {
  const std::int32_t e = x_beam();
  set_zvector(e, 1, {kR, 0, kR});
  std::array<float, 9> axes{};
  // Starts at 1 so that 0 proves the flag is cleared when a stored vector is used.
  std::int32_t deflt = 1, status = -99;
  TRMELM(e, 0.001f, axes, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(deflt, 0);
  EXPECT_TRUE(near(axes, std::array<float, 9>{1, 0, 0, 0, kR, 0, kR, 0, kR}));

  std::array<float, 27> sys{};
  std::int32_t nsys = 0;
  GLCELM(e, 0.001f, Vec{}, 0, sys, nsys, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(deflt, 0);
  EXPECT_TRUE(near(std::span<const float>(sys).first(9),
                   std::array<float, 9>{1, 0, 0, 0, 1, 0, kR, 0, kR}));
  std::int32_t orthonormal = 1;
  // x and z still have a dot product of about 0.707, far above the tolerance of 0.001, so the
  // system is not orthonormal even with y normalised.
  MATORT(sys.data(), 3, 0.001f, orthonormal);
  EXPECT_EQ(orthonormal, 0);
}

TEST_F(GeometryTest, ZeroAndShortLengths) {
  // Node 3 lies 1e-6 from node 1: TRMELM fails only for the coincident pair and still finds a unit
  // x for the tiny element, while GLCELM gives -2 for it.
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 0, 0, 0), c = node(3, 1e-6f, 0, 0);
  const std::int32_t coincident = element(1, {a, b});
  const std::int32_t tiny = element(2, {a, c});
  std::array<float, 9> axes{};
  std::array<float, 27> sys{};
  std::int32_t deflt = 0, nsys = 0, status = 0;
  TRMELM(coincident, 0.001f, axes, deflt, status);
  EXPECT_EQ(status, -2);
  TRMELM(tiny, 0.001f, axes, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(near(std::span<const float>(axes).first(3), std::array<float, 3>{1, 0, 0}));
  GLCELM(tiny, 0.001f, Vec{}, 0, sys, nsys, deflt, status);
  EXPECT_EQ(status, -2);
}

// Offsets that bring the ends of the flexible part together: GLCELM refuses,
// TRMELM still works from the nodes; TRMECC's x follows the offsets.
TEST_F(GeometryTest, OffsetsMoveTheFlexiblePart) {
  const std::int32_t e = x_beam();
  eccentricity(1, 1, {5, 0, 0}, e, 1);
  // The flexible part runs from x = 5 to 10 - 4.9999 = 5.0001, a length of about 0.0001, though
  // the nodes stay 10 apart.
  eccentricity(2, 1, {-4.9999f, 0, 0}, e, 2);
  std::array<float, 9> axes{};
  std::array<float, 27> sys{};
  std::int32_t deflt = 0, nsys = 0, status = 0;
  GLCELM(e, 0.001f, Vec{}, 0, sys, nsys, deflt, status);
  EXPECT_EQ(status, -2);
  TRMELM(e, 0.001f, axes, deflt, status);
  EXPECT_EQ(status, 0);

  // A second element on the same nodes, free of the first one's offsets. Its flexible part runs
  // from (0,0,0) to (10,0,10), so x = (kR,0,kR); +Z less its part along x gives z = (-kR,0,kR),
  // and y = z x x = +Y.
  const std::int32_t f = element(2, {n1_, n2_});
  eccentricity(3, 1, {0, 0, 10}, f, 2);
  TRMECC(f, 0.001f, axes, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(deflt, 1);
  EXPECT_TRUE(near(axes, std::array<float, 9>{kR, 0, kR, 0, 1, 0, -kR, 0, kR}));
  ELAXLD(f, 0.001f, axes, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(near(axes, std::array<float, 9>{kR, 0, kR, 0, 1, 0, -kR, 0, kR}));
}

// Quadratic curve through (0,0,0), (1,1,0), (2,0,0): tangents (1,2,0),
// (1,0,0), (1,-2,0). Without z-vectors every system takes its roll from the
// middle node's default z = +Z.
TEST_F(GeometryTest, CurvedElementHasThreeSystems) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 1, 0), c = node(3, 2, 0, 0);
  const std::int32_t e = element(1, {a, b, c}, geomtest::kCurvedBeam);
  // The end tangents (1,2,0) and (1,-2,0) have length sqrt(5), so s scales them to unit vectors.
  const float s = 1.0f / std::sqrt(5.0f);
  std::array<float, 27> sys{};
  std::int32_t nsys = 0, deflt = 0, status = -99;
  GLCELM(e, 0.001f, Vec{}, 0, sys, nsys, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nsys, 3);
  EXPECT_EQ(deflt, 1);
  const std::array<float, 27> expected{
      s, 2 * s, 0, -2 * s, s, 0, 0, 0, 1,   // end 1
      1, 0, 0, 0, 1, 0, 0, 0, 1,            // middle
      s, -2 * s, 0, 2 * s, s, 0, 0, 0, 1};  // end 2
  EXPECT_TRUE(near(sys, expected));

  // A unit z-vector at node 1 only: one system, y from the default
  // direction of the end tangent (+Z), z = x x y.
  set_zvector(e, 1, {0, 0, 1});
  // The count drops from three systems to one, and +Z now becomes y instead of z: z = (s,2s,0) x
  // (0,0,1) = (2s,-s,0).
  GLCELM(e, 0.001f, Vec{}, 0, sys, nsys, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nsys, 1);
  EXPECT_EQ(deflt, 0);
  EXPECT_TRUE(near(std::span<const float>(sys).first(9),
                   std::array<float, 9>{s, 2 * s, 0, 0, 0, 1, 2 * s, -s, 0}));
}

TEST_F(GeometryTest, NullElementIsASystemError) {
  std::array<float, 27> sys{};
  std::int32_t nsys = 0, deflt = 0, status = 0;
  // The call ends the process, so it runs in a child process. The pattern is matched against
  // stderr only, which is why program output is sent there first.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        GLCELM(NONEPT(), 0.001f, Vec{}, 0, sys, nsys, deflt, status);
      },
      ::testing::ExitedWithCode(1), "GLCELM");
}

// --- default direction and normals -----------------------------------------------------

TEST(DefaultDirection, CandidatesInTurn) {
  struct Case {
    Vec x;
    float tol;
    Vec direction;
    std::int32_t status;
  };
  // For (1,0,1) the unit x is (kR,0,kR), and +Z less kR times it is (-0.5,0,0.5), normalised to
  // (-kR,0,kR). In the last case +Z and +Y each keep a part of length 0.707 across x, below 0.75;
  // +Y is still returned, with status -1.
  const Case cases[] = {
      {{2, 0, 0}, 0.001f, {0, 0, 1}, 0},     // +Z
      {{0, 0, 3}, 0.001f, {0, 1, 0}, 0},     // along Z: +Y
      {{0, 0, -1}, 0.001f, {0, 1, 0}, 0},
      {{1, 0, 1}, 0.001f, {-kR, 0, kR}, 0},  // +Z less its part along x
      {{0, kR, kR}, 0.75f, {0, 1, 0}, -1},   // both candidates too close
  };
  for (const Case& c : cases) {
    Vec x = c.x, direction{};
    std::int32_t status = 99;
    // DEFZVC also normalises x in place, so it gets a copy of the constant case. The length check
    // below holds for the failing case too.
    DEFZVC(x, c.tol, direction, status);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(near3(direction, c.direction));
    EXPECT_NEAR(std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]), 1.0f, 1e-6f);
  }
}

TEST(UnitNormal, FoundParallelAndZero) {
  Vec normal{7, 7, 7};
  std::int32_t flag = -1;
  // The product is (0,0,6), scaled to length 1; swapping the operands would turn the sign.
  NRMCRS(Vec{2, 0, 0}, Vec{0, 3, 0}, 0.001f, normal, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(near3(normal, {0, 0, 1}));

  NRMCRS(Vec{1, 1, 0}, Vec{-2, -2, 0}, 0.001f, normal, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(near3(normal, {0, 0, 0}));  // the short product, as computed

  normal = {7, 7, 7};
  // A zero input leaves the normal untouched, whereas parallel vectors overwrite it, so callers
  // must test the flag before using the normal.
  NRMCRS(Vec{0, 0, 0}, Vec{0, 3, 0}, 0.001f, normal, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(near3(normal, {7, 7, 7}));

  // CRSUNI leaves its result alone unless it found one.
  Vec c{7, 7, 7};
  CRSUNI(Vec{1, 1, 0}, Vec{-2, -2, 0}, 0.001f, c, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(near3(c, {7, 7, 7}));
  // (0,0,5) x (1,0,0) = (0,5,0), returned as a unit vector.
  CRSUNI(Vec{0, 0, 5}, Vec{1, 0, 0}, 0.001f, c, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(near3(c, {0, 1, 0}));
}

}  // namespace
}  // namespace blm
