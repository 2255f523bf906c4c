// Re-alignment of aligned pairs after node moves and eccentricity changes,
// the alignment table and the removal of links.
#include "modelling/elements/alignment.h"

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modelling/elements/geometry_test_support.h"

namespace blm {
namespace {

using geomtest::near;
using geomtest::near3;
using geomtest::Vec;
using V6 = std::array<float, 6>;

using geomtest::LinkValues;

class AlignmentTest : public geomtest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    open();
  }

  static void move(std::int32_t node, const Vec& to) {
    const Vec old = coords(node);
    PNODXZ(node, to);
    ALINOD(node, old);
  }

  static std::int32_t eccentricity_mode() {
    std::int32_t mode = -1;
    GETI(ctl::kAlignmentState, mode);
    return mode;
  }
};

// --- the alignment table ------------------------------------------------------------

TEST_F(AlignmentTest, RecheckListIsLastInFirstOutWithoutRepeats) {
  ALICLR();
  ALIPSH(11);
  ALIPSH(12);
  ALIPSH(11);
  std::int32_t node = 0;
  ALIPOP(node);
  EXPECT_EQ(node, 12);
  ALIPOP(node);
  EXPECT_EQ(node, 11);
  ALIPOP(node);
  EXPECT_EQ(node, NONEPT());

  for (std::int32_t n = 1; n <= 101; ++n) ALIPSH(n);  // the 101st is dropped
  EXPECT_EQ(alignment_table().pending, 100);
  ALIPOP(node);
  EXPECT_EQ(node, 100);
  ALICLR();
  ALIPOP(node);
  EXPECT_EQ(node, NONEPT());
}

TEST_F(AlignmentTest, FirstRecordedPositionStays) {
  ALICLR();
  ALIREC(7, Vec{1, 2, 3});
  ALIREC(7, Vec{4, 5, 6});
  Vec p{9, 9, 9};
  std::int32_t status = -1;
  ALIGET(7, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(near3(p, {1, 2, 3}));
  ALIGET(8, p, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(near3(p, {1, 2, 3}));
  for (std::int32_t n = 100; n < 200; ++n) ALIREC(n, Vec{0, 0, 0});
  EXPECT_EQ(alignment_table().recorded, 100);
  ALIGET(199, p, status);  // the table was full
  EXPECT_EQ(status, 1);
}

// --- re-alignment after a node moved ---------------------------------------------------

// Beams e1 (A-B) and e2 (B-C) aligned at B. A moves from (0,0,0) to (0,3,0):
// B had fraction 10 / (10 + 10) between the old A and C, so it goes to the
// middle of the new A and C, (10, 1.5, 0). C has no alignment and stays.
TEST_F(AlignmentTest, MovedEndPullsTheAlignedNodeAlong) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 0, 0);
  const std::int32_t e1 = element(1, {a, b}), e2 = element(2, {b, c});
  pair(e1, 2, e2, 1);
  move(a, {0, 3, 0});
  EXPECT_TRUE(near3(coords(b), {10, 1.5f, 0}));
  EXPECT_TRUE(near3(coords(c), {20, 0, 0}));
  EXPECT_EQ(link(e1, 2), (LinkValues{e2, 1, 1}));
  EXPECT_EQ(link(e1, 1), (LinkValues{NONEPT(), 0, 0}));
}

// A chain A-B-C-D aligned at B and C: moving A re-checks B, whose move
// re-checks C, and so on until nothing moves by more than the tolerance.
// The nodes end on the straight line from the new A to D at their old
// fractions: B (10, 2, 0), C (20, 1, 0).
TEST_F(AlignmentTest, ChainSettlesOnTheNewLine) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 0, 0),
                     d = node(4, 30, 0, 0);
  const std::int32_t e1 = element(1, {a, b}), e2 = element(2, {b, c}), e3 = element(3, {c, d});
  pair(e1, 2, e2, 1);
  pair(e2, 2, e3, 1);
  move(a, {0, 3, 0});
  EXPECT_TRUE(near3(coords(b), {10, 2, 0}, 0.005f));
  EXPECT_TRUE(near3(coords(c), {20, 1, 0}, 0.005f));
  EXPECT_TRUE(near3(coords(d), {30, 0, 0}));
}

TEST_F(AlignmentTest, NodeWithoutAlignedPairsDoesNotMove) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 5, 0);
  element(1, {a, b});
  element(2, {b, c}, 13);  // a spring
  move(a, {0, 3, 0});
  EXPECT_TRUE(near3(coords(b), {10, 0, 0}));
}

// Two pairs at C: line 1 along X at z = 0, line 2 along Y at z = 1. C goes to
// the point of line 1 closest to line 2, (0, 0, 0), in either mode.
TEST_F(AlignmentTest, NodeOnTwoLinesGoesToTheirClosestPoint) {
  for (const std::int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const std::int32_t base = 10 * mode;
    const std::int32_t c = node(base + 1, 0.5f, 0.5f, 0.5f);
    const std::int32_t p1 = node(base + 2, -10, 0, 0), p2 = node(base + 3, 10, 0, 0);
    const std::int32_t q1 = node(base + 4, 0, -10, 1), q2 = node(base + 5, 0, 10, 1);
    const std::int32_t e1 = element(base + 1, {p1, c}), e2 = element(base + 2, {c, p2});
    const std::int32_t e3 = element(base + 3, {q1, c}), e4 = element(base + 4, {c, q2});
    pair(e1, 2, e2, 1, 1);
    pair(e3, 2, e4, 1, 2);
    UPDALI(e1, mode);
    EXPECT_TRUE(near3(coords(c), {0, 0, 0}));
    EXPECT_EQ(ecc_at(e1, 2), NONEPT());
    EXPECT_EQ(eccentricity_mode(), 0);
  }
}

TEST_F(AlignmentTest, ParallelLinesLeaveTheNodeWhereItIs) {
  const std::int32_t c = node(1, 0.5f, 0.5f, 0.5f);
  const std::int32_t p1 = node(2, -10, 0, 0), p2 = node(3, 10, 0, 0);
  const std::int32_t q1 = node(4, -10, 0, 1), q2 = node(5, 10, 0, 1);
  const std::int32_t e1 = element(1, {p1, c}), e2 = element(2, {c, p2});
  const std::int32_t e3 = element(3, {q1, c}), e4 = element(4, {c, q2});
  pair(e1, 2, e2, 1, 1);
  pair(e3, 2, e4, 1, 2);
  UPDALI(e1, 0);
  EXPECT_TRUE(near3(coords(c), {0.5f, 0.5f, 0.5f}));
}

// --- eccentricity mode ---------------------------------------------------------------

// B at (10,1,0) off the line from A (0,0,0) to C (20,0,0): in eccentricity
// mode B stays, and both aligned ends at B get the offset to the line
// point, (0,-1,0). The other ends get records holding zeros.
TEST_F(AlignmentTest, EccentricityModeOffsetsTheEndsInstead) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 1, 0), c = node(3, 20, 0, 0);
  const std::int32_t e1 = element(1, {a, b}), e2 = element(2, {b, c});
  pair(e1, 2, e2, 1);
  UPDALI(e1, 1);
  EXPECT_EQ(eccentricity_mode(), 0);
  EXPECT_TRUE(near3(coords(b), {10, 1, 0}));
  ASSERT_NE(ecc_at(e1, 2), NONEPT());
  ASSERT_NE(ecc_at(e2, 1), NONEPT());
  EXPECT_TRUE(near(ecc_vector(ecc_at(e1, 2)), V6{0, -1, 0, 0, 0, 0}));
  EXPECT_TRUE(near(ecc_vector(ecc_at(e2, 1)), V6{0, -1, 0, 0, 0, 0}));
  EXPECT_TRUE(near(ecc_vector(ecc_at(e1, 1)), V6{}));

  // Shifted by its end's offset B lies on the line within the tolerance:
  // nothing is rewritten.
  const std::int32_t ecc = ecc_at(e2, 1);
  std::int32_t number = 0, kind = 0, l1 = 0, l2 = 0;
  V6 v{};
  GECCP(ecc, number, kind, l1, l2, v);
  PECCP(ecc, number, kind, l1, l2, V6{0, -1, 0.0005f, 0, 0, 0});
  std::int32_t count = 0;
  NUMECC(count);
  UPDALI(NONEPT(), 1);
  EXPECT_TRUE(near(ecc_vector(ecc), V6{0, -1, 0.0005f, 0, 0, 0}, 1e-7f));
  std::int32_t after = 0;
  NUMECC(after);
  EXPECT_EQ(after, count);
}

// --- removing links -------------------------------------------------------------------

// At C pair (e1, e2) is line 1 and (e3, e4) line 2. Clearing e1 clears its
// partner's link back, and the remaining pair becomes line 1.
TEST_F(AlignmentTest, ClearingOneElementOfAPairFreesBothAndRenumbersTheOtherLine) {
  const std::int32_t c = node(1, 0, 0, 0);
  const std::int32_t p1 = node(2, -10, 0, 0), p2 = node(3, 10, 0, 0);
  const std::int32_t q1 = node(4, 0, -10, 0), q2 = node(5, 0, 10, 0), r = node(6, 20, 0, 0);
  const std::int32_t e1 = element(1, {p1, c}), e2 = element(2, {c, p2});
  const std::int32_t e3 = element(3, {q1, c}), e4 = element(4, {c, q2});
  const std::int32_t e5 = element(5, {p2, r});
  pair(e1, 2, e2, 1, 1);
  pair(e3, 2, e4, 1, 2);
  pair(e2, 2, e5, 1, 1);
  CLRALI(e2);
  const LinkValues none{NONEPT(), 0, 0};
  EXPECT_EQ(link(e2, 1), none);
  EXPECT_EQ(link(e2, 2), none);
  EXPECT_EQ(link(e1, 2), none);
  EXPECT_EQ(link(e5, 1), none);
  EXPECT_EQ(link(e3, 2), (LinkValues{e4, 1, 1}));
  EXPECT_EQ(link(e4, 1), (LinkValues{e3, 1, 1}));
  CLRALI(NONEPT());
}

// --- inconsistent links ----------------------------------------------------------------

TEST_F(AlignmentTest, InconsistentLinksAreSystemErrors) {
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 0, 0);
  const std::int32_t e1 = element(1, {a, b}), e2 = element(2, {b, c}), e3 = element(3, {b, c});
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        CHKALI(e1, c, Vec{0, 0, 0}, 0.001f);
      },
      ::testing::ExitedWithCode(1), "CHKALI");
  // A third element on line 1 at B.
  pair(e1, 2, e2, 1, 1);
  PELXTR(e3, 1, e1, 1, 1);
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        CLCALI(b, 0.001f);
      },
      ::testing::ExitedWithCode(1), "CLCALI");
}

}  // namespace
}  // namespace blm
