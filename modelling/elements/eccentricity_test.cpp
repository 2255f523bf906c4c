// Eccentricity records at element ends: storing both ends, global offsets,
// the far end of an aligned chain and the z-vector upkeep.
#include "modelling/elements/eccentricity.h"

#include <cmath>

#include "modelling/elements/geometry_test_support.h"

namespace blm {
namespace {

using geomtest::near;
using geomtest::near3;
using geomtest::Vec;
using V6 = std::array<float, 6>;

constexpr float kR = 0.70710678f;  // 1/sqrt(2)

// Four nodes on the X axis, 10 apart, give the tests straight elements with known axes and a ready
// chain a-b-c-d.
class EccentricityTest : public geomtest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    open();
    a_ = node(1, 0, 0, 0);
    b_ = node(2, 10, 0, 0);
    c_ = node(3, 20, 0, 0);
    d_ = node(4, 30, 0, 0);
    // Clears what opening and building the model may have written, so that tests on the window see
    // only the messages of the call under test.
    cmdin_test::window().lines.clear();
  }

  // GECCP hands back all fields of a record at once; the ones not wanted here are dropped.
  static std::int32_t number_of(std::int32_t ecc) {
    std::int32_t number = 0, kind = 0, l1 = 0, l2 = 0;
    V6 v{};
    GECCP(ecc, number, kind, l1, l2, v);
    return number;
  }

  static std::int32_t kind_of(std::int32_t ecc) {
    std::int32_t number = 0, kind = 0, l1 = 0, l2 = 0;
    V6 v{};
    GECCP(ecc, number, kind, l1, l2, v);
    return kind;
  }

  std::int32_t a_ = NONEPT(), b_ = NONEPT(), c_ = NONEPT(), d_ = NONEPT();
};

// --- PELECC ---------------------------------------------------------------------------

TEST_F(EccentricityTest, NewRecordsAreNumberedAfterTheHighest) {
  const std::int32_t e = element(1, {a_, b_});
  // The numbers 3 and 5 leave a gap at 4 to show that numbering goes by the highest number and not
  // by the count or the first free one: end 1 gets 6 and end 2 gets 7.
  eccentricity(3, 1, {0, 0, 0});
  eccentricity(5, 1, {0, 0, 0});
  // The zero vector at end 2 is deliberate: a zero offset still gets its own record, which makes
  // four in all.
  PELECC(e, V6{0, 0, 0.5f, 0, 0, 0}, V6{});
  const std::int32_t e1 = ecc_at(e, 1), e2 = ecc_at(e, 2);
  ASSERT_NE(e1, NONEPT());
  ASSERT_NE(e2, NONEPT());
  EXPECT_EQ(number_of(e1), 6);
  EXPECT_EQ(number_of(e2), 7);
  EXPECT_EQ(kind_of(e1), 1);
  EXPECT_TRUE(near(ecc_vector(e1), V6{0, 0, 0.5f, 0, 0, 0}));
  EXPECT_TRUE(near(ecc_vector(e2), V6{}));
  std::int32_t count = 0;
  NUMECC(count);
  EXPECT_EQ(count, 4);
}

TEST_F(EccentricityTest, ExistingRecordsAreRewrittenInPlace) {
  const std::int32_t e = element(1, {a_, b_});
  const std::int32_t f = element(2, {b_, c_});
  const std::int32_t shared = eccentricity(1, 1, {1, 0, 0}, e, 1);
  // Links end 1 of the second element to the same record, so that a rewrite through e must show up
  // at f as well.
  PELIP(f, 1, 9, shared);
  // A kind-2 record that refers to f; a rewrite must change its vector without making it kind 1.
  const std::int32_t local = eccentricity(2, 2, {0, 1, 0}, e, 2, f);
  PELECC(e, V6{0, 0, 2, 0, 0, 0}, V6{0, 0, 3, 0, 0, 0});
  EXPECT_EQ(ecc_at(e, 1), shared);
  EXPECT_EQ(ecc_at(e, 2), local);
  // The other element's end sees the change; the kind-2 record keeps its kind.
  EXPECT_TRUE(near(ecc_vector(ecc_at(f, 1)), V6{0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(kind_of(local), 2);
  EXPECT_EQ(number_of(local), 2);
  EXPECT_TRUE(near(ecc_vector(local), V6{0, 0, 3, 0, 0, 0}));
  // Still two records: ends that already had one must not cause a new one.
  std::int32_t count = 0;
  NUMECC(count);
  EXPECT_EQ(count, 2);
}

// --- GLOECC ---------------------------------------------------------------------------

// Reference beam from (0,0,0) to (0,10,0): x = +Y, y = -X, z = +Z. The
// stored vector is taken as a row times the axes: its components along them.
TEST_F(EccentricityTest, GlobalOffsetOfEachKind) {
  const std::int32_t up = node(10, 0, 10, 0);
  const std::int32_t ref = element(9, {a_, up});
  // The same axes as the reference beam, by columns: x = (0,1,0), y = (-1,0,0), z = (0,0,1),
  // followed by a zero shift.
  const std::array<float, 12> t{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
  std::int32_t trn = NONEPT(), status = -99;
  NEWTRN(7, t, trn, status);
  ASSERT_EQ(status, 0);
  struct Case {
    std::int32_t ecc;
    Vec expected;
  };
  // Each expected value is the stored vector's product with x, y and z in turn. For (-0.3,0,0)
  // these are 0, 0.3 and 0; for (0,0.5,1) they are 0.5, 0 and 1.
  const Case cases[] = {
      {NONEPT(), {0, 0, 0}},
      {eccentricity(1, 1, {1, 2, 3}), {1, 2, 3}},
      {eccentricity(2, 2, {0, 0.2f, 0}, NONEPT(), 1, ref), {0.2f, 0, 0}},
      {eccentricity(3, 2, {-0.3f, 0, 0}, NONEPT(), 1, ref), {0, 0.3f, 0}},
      {eccentricity(4, 3, {0, 0.5f, 1}, NONEPT(), 1, NONEPT(), trn), {0.5f, 0, 1}},
      {eccentricity(5, 4, {1, 1, 1}), {0, 0, 0}},  // the reader's form: no offset
  };
  for (const Case& c : cases) {
    // Starting from 9 shows that a zero result was really written by GLOECC and not just left
    // over.
    Vec v{9, 9, 9};
    GLOECC(c.ecc, 0.001f, v);
    EXPECT_TRUE(near3(v, c.expected));
  }
  // None of these cases may give a message, not even the null pointer or kind 4.
  EXPECT_TRUE(cmdin_test::window().lines.empty());
}

TEST_F(EccentricityTest, RecordsReferringToNothingAreReportedAndGiveZero) {
  UpperSeam hooks;
  // Puts in a text with a number field for each code, so that the checks below can see which
  // record number was filled in.
  hooks.WRIMSG = [](std::int32_t code) {
    MSGPUT(code == -28 ? "ECC $$$$$$$$ NO ELEMENT" : "ECC $$$$$$$$ NO TRANSFORMATION");
  };
  install_upper_seam(hooks);
  const std::int32_t no_element = eccentricity(11, 2, {1, 0, 0});
  const std::int32_t no_trn = eccentricity(12, 3, {1, 0, 0});
  // One node gives no direction for an axis, so this record has its element and still fails. Its
  // message names element 5 and not record 13.
  const std::int32_t one_node = element(5, {a_}, geomtest::kSpring);
  const std::int32_t no_axes = eccentricity(13, 2, {1, 0, 0}, NONEPT(), 1, one_node);
  for (const std::int32_t ecc : {no_element, no_trn, no_axes}) {
    Vec v{9, 9, 9};
    GLOECC(ecc, 0.001f, v);
    EXPECT_TRUE(near3(v, {0, 0, 0}));
  }
  const auto& lines = cmdin_test::window().lines;
  EXPECT_TRUE(program_test::has_line(lines, "ECC       11 NO ELEMENT"));
  EXPECT_TRUE(program_test::has_line(lines, "ECC       12 NO TRANSFORMATION"));
  EXPECT_TRUE(program_test::has_line(lines, "ELEMENT      5 HAS NO LOCAL COORDINATE SYSTEM"));
}

// --- ALIEND ---------------------------------------------------------------------------

TEST_F(EccentricityTest, FarEndOfAnAlignedChain) {
  const std::int32_t single = element(1, {a_, b_});
  std::int32_t end_element = 0, end_node = 0, flag = 0;
  ALIEND(single, end_element, end_node, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(end_element, single);
  EXPECT_EQ(end_node, NONEPT());

  // Chain e1 (a-b), e2 (b-c), e3 (c-d).
  const std::int32_t e1 = single, e2 = element(2, {b_, c_}), e3 = element(3, {c_, d_});
  // Links end 2 of one element to end 1 of the next, so only end 1 of e1 and end 2 of e3 stay
  // free.
  pair(e1, 2, e2, 1);
  pair(e2, 2, e3, 1);
  ALIEND(e1, end_element, end_node, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(end_element, e3);
  EXPECT_EQ(end_node, d_);
  // The same chain from the other side: the walk runs e3, e2, e1 and stops at the free node a.
  ALIEND(e3, end_element, end_node, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(end_element, e1);
  EXPECT_EQ(end_node, a_);
  ALIEND(e2, end_element, end_node, flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(end_element, NONEPT());
  EXPECT_EQ(end_node, NONEPT());
  // A null element also gives flag 0, so flag 0 alone does not prove that a chain end was found;
  // the element must be checked too.
  ALIEND(NONEPT(), end_element, end_node, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(end_element, NONEPT());
}

// --- ZVECUP ---------------------------------------------------------------------------

TEST_F(EccentricityTest, ZVectorAlreadyAtRightAngles) {
  const std::int32_t e = element(1, {a_, b_});
  // Both vectors are at right angles to the X axis but differ from each other, which makes it
  // visible whether node 1's vector was copied to node 2.
  set_zvector(e, 1, {0, 0, 1});
  set_zvector(e, 2, {0, 1, 0});
  // In the walk over all elements a sound local system is not touched.
  std::int32_t cursor = NONEPT(), status = 0;
  ZVECUP(cursor, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(cursor, NONEPT());
  EXPECT_TRUE(near3(zvector(e, 2), {0, 1, 0}));
  // A single element is always treated: node 1's z goes to every node.
  cursor = e;
  ZVECUP(cursor, status);
  // With a single element the variable keeps its value, unlike the walk, which returns it as null.
  EXPECT_EQ(cursor, e);
  EXPECT_TRUE(near3(zvector(e, 1), {0, 0, 1}));
  EXPECT_TRUE(near3(zvector(e, 2), {0, 0, 1}));
}

// Offset (0,0,10) at end 2 tilts the flexible part to (10,0,10)/|.|: the
// stored z = +Z becomes the unit part of +Z perpendicular to it,
// (-kR, 0, kR), on the same side as before.
TEST_F(EccentricityTest, ZVectorFollowsATiltedFlexiblePart) {
  const std::int32_t e = element(1, {a_, b_});
  set_zvector(e, 1, {0, 0, 1});
  set_zvector(e, 2, {0, 0, 1});
  // The flexible part now runs from (0,0,0) to (10,0,10), with direction (kR,0,kR). Taking the
  // part along it from +Z leaves (0,0,1) - kR * (kR,0,kR) = (-0.5,0,0.5), which has length kR and
  // so becomes (-kR,0,kR).
  eccentricity(1, 1, {0, 0, 10}, e, 2);
  std::int32_t cursor = NONEPT(), status = 0;
  ZVECUP(cursor, status);
  EXPECT_TRUE(near3(zvector(e, 1), {-kR, 0, kR}));
  EXPECT_TRUE(near3(zvector(e, 2), {-kR, 0, kR}));
}

TEST_F(EccentricityTest, ZVectorsLeftAlone) {
  struct Case {
    const char* what;
    std::int32_t element;
    Vec z;
  };
  const std::int32_t e = node(5, 5, 0, 0);
  // A vector along the axis has no part at right angles to keep, and a zero vector has no
  // direction. The spring and the curved beam get (kR,0,kR), which is not at right angles to X, so
  // any treatment would show as a change.
  const Case cases[] = {
      {"along the axis", element(1, {a_, b_}), {1, 0, 0}},
      {"a spring", element(2, {a_, b_}, 13), {kR, 0, kR}},
      {"a curved beam", element(3, {a_, e, b_}, geomtest::kCurvedBeam), {kR, 0, kR}},
      {"no z-vector", element(4, {b_, c_}), {0, 0, 0}},
  };
  for (const Case& c : cases) set_zvector(c.element, 1, c.z);
  std::int32_t cursor = NONEPT(), status = 0;
  ZVECUP(cursor, status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(near3(zvector(c.element, 1), c.z));
    // Each element is also passed singly, since that path treats even elements which the walk
    // would leave as sound.
    cursor = c.element;
    ZVECUP(cursor, status);
    EXPECT_TRUE(near3(zvector(c.element, 1), c.z));
  }
}

}  // namespace
}  // namespace blm
