// COPY PLANE, LINE and SET, and its geometry helpers.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/numbering.h"
#include "modelling/elements/copy.h"
#include "modelling/elements/elem_test_support.h"

namespace blm {
namespace {

using elem_test::ElementTest;
using elem_test::picks;

using Vec3 = std::array<float, 3>;

void expect_near(const float* got, const Vec3& want, const char* what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " [" << i << "]";
}

class CopyTest : public ElementTest {
 protected:
  // A set named NAME holding the elements and nodes given by number.
  static void named_set(std::string_view name, std::vector<std::int32_t> elements,
                        std::vector<std::int32_t> nodes = {}) {
    std::vector<std::int32_t> node_pointers, element_pointers;
    for (std::int32_t n : nodes) node_pointers.push_back(node_of(n));
    for (std::int32_t e : elements) element_pointers.push_back(element_of(e));
    make_set(name, node_pointers, element_pointers);
  }

  static std::int32_t eccentricity(std::int32_t number, const Vec3& offset) {
    const std::array<float, 6> values = {offset[0], offset[1], offset[2], 0, 0, 0};
    std::int32_t pointer = NONEPT(), status = 0;
    NEWECC(number, 1, NONEPT(), NONEPT(), values, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
};

TEST(CopyGeometry, ThirdPointOffTheLine) {
  struct Case {
    Vec3 a, b, c;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {0, -10, 0}},
      {{1, 2, 3}, {1, 2, 8}, {-4, 2, 3}},
      {{0, 0, 0}, {3, 4, 1}, {-4, 3, 0}},
      // Ties: the later axis is the smallest, and the later of the others
      // the larger.
      {{0, 0, 0}, {2, 2, 2}, {-2, 2, 0}},
  };
  for (const Case& k : cases) {
    float c[3];
    PRPPNT(k.a.data(), k.b.data(), c);
    expect_near(c, k.c, "C");
  }
}

TEST_F(CopyTest, TransformationFromThreePoints) {
  model_lines({});  // the angle tolerance of the control parameters
  // A quarter turn about Z and a shift by 5 along X.
  std::array<float, 9> p = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::array<float, 9> q = {5, 0, 0, 5, 1, 0, 4, 0, 0};
  std::array<float, 12> t{};
  std::int32_t status = 7;
  TRF3PT(p.data(), q.data(), t.data(), status);
  ASSERT_EQ(status, 0);
  const std::array<float, 12> want = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0};
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(t[i], want[i], 1e-6f) << i;

  // A mirrored target triangle gives a half turn (about X), not a mirror.
  p = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  q = {0, 0, 0, 1, 0, 0, 0, -1, 0};
  TRF3PT(p.data(), q.data(), t.data(), status);
  ASSERT_EQ(status, 0);
  const std::array<float, 9> half = {1, 0, 0, 0, -1, 0, 0, 0, -1};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(t[i], half[i], 1e-6f) << i;

  // Source points on one line span no plane.
  p = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  q = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  TRF3PT(p.data(), q.data(), t.data(), status);
  EXPECT_EQ(status, -1);
}

TEST_F(CopyTest, NearestNode) {
  model_lines({});
  const std::int32_t n1 = node(1, 0, 0, 0);
  const std::int32_t n2 = node(2, 1, 0, 0);
  const std::int32_t n3 = node(3, 1.05f, 0, 0);
  struct Case {
    Vec3 x;
    float tol;
    std::int32_t node;
  };
  const Case cases[] = {
      {{1.02f, 0, 0}, 0.1f, n2},
      {{5, 0, 0}, 0.1f, NONEPT()},
      {{5, 0, 0}, 0.0f, n3},        // tolerance 0: the nearest of all
      {{0.5f, 0, 0}, 1.0f, n1},     // a tie: the first in node order
      {{0.1f, 0, 0}, 0.1f, NONEPT()},  // strictly inside only
  };
  for (const Case& c : cases) {
    std::int32_t found = 99;
    NEANOD(c.x.data(), found, c.tol);
    EXPECT_EQ(found, c.node) << c.x[0] << " tol " << c.tol;
  }
}

TEST_F(CopyTest, EmptyModelCopiesNothing) {
  model_lines({});
  COPYCM();
  EXPECT_TRUE(said("NO ELEMENTS OR NODES GENERATED"));
}

TEST_F(CopyTest, SetIsTranslatedWithItsProperties) {
  // Beam 1 (nodes 1-2) with section, material and z-vector; a spring to
  // ground at node 3, whose node is copied but not the spring.
  model_lines({"SET", "X", "S", "0", "0", "5", "100", "100"});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 2, 0, 0);
  element(15, 1, 1, 2);
  const std::int32_t sect = section(4);
  const std::int32_t mat = material(6, 1, {1, 1, 1, 1});
  PELIP(element_of(1), 1, 8, sect);
  PELIP(element_of(1), 0, 7, mat);
  const std::array<float, 3> z = {0, 1, 0};
  PELZVC(element_of(1), 1, z);
  const std::int32_t one[1] = {node_of(3)};
  std::int32_t spring = NONEPT(), status = 0;
  NEWELB(18, 2, 1, one, 1, spring, status);
  named_set("S", {1, 2});
  COPYCM();
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_TRUE(said("SET X        does not exist. Please give a new name"));
  expect_near(at(101).data(), {0, 0, 5}, "node 101");
  expect_near(at(102).data(), {1, 0, 5}, "node 102");
  expect_near(at(103).data(), {2, 0, 5}, "node 103");
  EXPECT_EQ(nodes_of(101), (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(element_of(102), NONEPT());
  EXPECT_EQ(link(101, 1, 8), sect);
  EXPECT_EQ(link(101, 0, 7), mat);
  std::array<float, 3> copied{};
  GELZVC(element_of(101), 1, copied);
  expect_near(copied.data(), {0, 1, 0}, "z-vector");
  // Copy links.
  std::int32_t copy = NONEPT();
  GNODIP(node_of(1), 0, 4, copy);
  EXPECT_EQ(copy, node_of(101));
  EXPECT_EQ(link(1, 1, 12), element_of(101));
  EXPECT_TRUE(said("   3 NODES CREATED"));
  EXPECT_TRUE(said("   1 ELEMENTS CREATED"));
  EXPECT_EQ(picks().node, 0);
}

TEST_F(CopyTest, SetOntoExistingNodesMergesThemAndStillMakesTheElement) {
  model_lines({"SET", "S", "0", "0", "5", "100", "100"});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(11, 0, 0, 5);
  node(12, 1, 0, 5);
  element(15, 1, 1, 2);
  element(15, 11, 11, 12);
  named_set("S", {1});
  COPYCM();
  EXPECT_EQ(node_count(), 4);
  EXPECT_EQ(nodes_of(101), (std::vector<std::int32_t>{11, 12}));
  EXPECT_TRUE(said("   0 NODES CREATED"));
  EXPECT_TRUE(said("   1 ELEMENTS CREATED"));
}

TEST_F(CopyTest, SetOfNodesOnlyEndsWithoutCounts) {
  model_lines({"SET", "S", "1", "0", "0", "10"});
  node(1, 0, 0, 0);
  named_set("S", {}, {1});
  COPYCM();
  expect_near(at(11).data(), {1, 0, 0}, "node 11");
  EXPECT_FALSE(said("NODES CREATED"));
}

TEST_F(CopyTest, PlaneOntoItselfCreatesNothing) {
  model_lines({"PLANE", "1", "2", "3", "1", "2", "3", "100", "100"});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 0, 1, 0);
  element(15, 1, 1, 2);
  element(15, 2, 2, 3);
  COPYCM();
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(node_count(), 3);
  EXPECT_EQ(element_count(), 2);
  EXPECT_TRUE(said("   0 NODES CREATED"));
  EXPECT_TRUE(said("   0 ELEMENTS CREATED"));
  EXPECT_EQ(link(1, 1, 12), 0);
}

TEST_F(CopyTest, PlaneIsMovedRigidly) {
  // The triangle 1-2-3 in the XY plane onto 4-5-6 in the YZ plane at x = 3.
  model_lines({"PLANE", "1", "2", "3", "4", "5", "6", "100", "100"});
  node(1, 0, 0, 0);
  node(2, 2, 0, 0);
  node(3, 0, 1, 0);
  node(7, 1, 0.5f, 0);
  node(4, 3, 0, 0);
  node(5, 3, 2, 0);
  node(6, 3, 0, 1);
  element(15, 1, 1, 7);
  COPYCM();
  // x -> y, y -> z: node 7 at (1, 0.5, 0) goes to (3, 1, 0.5).
  expect_near(at(107).data(), {3, 1, 0.5f}, "node 107");
  EXPECT_EQ(nodes_of(101), (std::vector<std::int32_t>{4, 107}));
}

TEST_F(CopyTest, PlaneOntoATriangleOfOtherSidesIsRefused) {
  model_lines({"PLANE", "1", "2", "3", "4", "5", "8"});
  node(1, 0, 0, 0);
  node(2, 2, 0, 0);
  node(3, 0, 1, 0);
  node(4, 3, 0, 0);
  node(5, 3, 2, 0);
  node(8, 3, 0, 2);  // 4-8 is 2 long where 1-3 is 1
  element(15, 1, 1, 2);
  COPYCM();
  EXPECT_TRUE(said("THE TWO PLANES ARE NOT CONGRUENT"));
  EXPECT_EQ(node_count(), 6);
  EXPECT_EQ(element_count(), 1);
}

TEST_F(CopyTest, LineDoublesAlongAndAcrossAndTurnsEccentricities) {
  // From the line 0-10 onto the line 0-20 (nodes 1 and 4): node 3 at 5 goes
  // to 10, where node 2 is.
  model_lines({"LINE", "1", "2", "1", "4", "100", "100"});
  node(1, 0, 0, 0);
  node(2, 10, 0, 0);
  node(3, 5, 0, 0);
  node(4, 20, 0, 0);
  element(15, 1, 1, 3);
  element(15, 2, 3, 2);
  const std::int32_t source = eccentricity(1, {0, 0.5f, 0.25f});
  PELIP(element_of(1), 2, 9, source);
  COPYCM();
  EXPECT_EQ(node_count(), 4);
  EXPECT_EQ(nodes_of(101), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(nodes_of(102), (std::vector<std::int32_t>{2, 4}));
  const std::int32_t made = link(101, 2, 9);
  ASSERT_NE(made, NONEPT());
  ASSERT_NE(made, source);
  std::int32_t number = 0, kind = 0, first = NONEPT(), second = NONEPT();
  std::array<float, 6> values{};
  GECCP(made, number, kind, first, second, values);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(first, element_of(101));
  // Across the line in the plane of the made third points: doubled; the
  // normal direction is kept.
  expect_near(values.data(), {0, 1.0f, 0.25f}, "offset");
  GECCP(source, number, kind, first, second, values);
  expect_near(values.data(), {0, 0.5f, 0.25f}, "source offset");
}

TEST_F(CopyTest, LineOntoOneNodeSpansNoPlane) {
  model_lines({"LINE", "1", "2", "3", "3"});
  node(1, 0, 0, 0);
  node(2, 10, 0, 0);
  node(3, 0, 5, 0);
  element(15, 1, 1, 2);
  COPYCM();
  EXPECT_TRUE(said("THE NODES DONOT SPAN A PLANE"));
  EXPECT_EQ(element_count(), 1);
}

TEST_F(CopyTest, NumberingFailureRemovesTheAttemptAndAsksAgain) {
  // Under automatic numbering node 9999950 + 100 is out of range: the node
  // increment is asked from then on, the element increment is 100 again.
  model_lines({"SET", "S", "0", "0", "5", "10"});
  SETAUT(1);
  node(1, 0, 0, 0);
  node(9999950, 1, 0, 0);
  element(15, 1, 1, 9999950);
  named_set("S", {1});
  COPYCM();
  // A number beyond the range is tried as the first one past it.
  EXPECT_TRUE(said("NODE 10000001 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("NUMBERING FAILED, GIVE NEW INCREMENT"));
  EXPECT_EQ(node_of(101), NONEPT());
  expect_near(at(11).data(), {0, 0, 5}, "node 11");
  expect_near(at(9999960).data(), {1, 0, 5}, "node 9999960");
  EXPECT_FALSE(said("NODE NUMBER INCREMENT USED"));
  EXPECT_TRUE(said("ELEMENT NUMBER INCREMENT USED:  100"));
  EXPECT_EQ(nodes_of(101), (std::vector<std::int32_t>{11, 9999960}));
}

TEST_F(CopyTest, ElementNumberingFailureUndoesTheElementsOfTheAttempt) {
  // Increment 9999998: element 1 becomes 9999999 (made, with a copy of its
  // eccentricity), element 2 would be 10000000, which cannot be stored.
  // Both copies and the eccentricity go; increment 50 then serves.
  model_lines({"SET", "S", "0", "0", "5", "100", "9999998", "50"});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 2, 0, 0);
  element(10, 1, 1, 2);
  element(10, 2, 2, 3);
  const std::int32_t ecc = eccentricity(3, {0, 0, 1});
  PELIP(element_of(1), 1, 9, ecc);
  named_set("S", {1, 2});
  COPYCM();
  EXPECT_TRUE(said("ELEMENT 10000000 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("NUMBERING FAILED, GIVE NEW INCREMENT"));
  EXPECT_EQ(element_count(), 4);
  EXPECT_EQ(element_of(9999999), NONEPT());
  EXPECT_EQ(nodes_of(51), (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(nodes_of(52), (std::vector<std::int32_t>{102, 103}));
  // Only the eccentricity of the copy that stayed was added.
  std::int32_t count = 0;
  NUMECC(count);
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace blm
