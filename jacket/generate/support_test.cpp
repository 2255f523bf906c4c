// Jacket generation support: generation code numbers, the section
// question, section assignment and the crossing of X-bracing diagonals.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "jacket/generate/generate.h"
#include "jacket/generate/generate_test_support.h"

namespace blm {
namespace {

using generate_test::drawn;
using generate_test::GenerateTest;

TEST(GenerationCode, DigitsByKind) {
  struct Case {
    std::int32_t k, i1, i2, i3, i4, mode;
    std::int32_t code;
  };
  const Case cases[] = {
      // Kind 1: level in the hundreds, the first index in the tens.
      {1, 3, 3, 12, 1, 1, 11231},
      {1, 1, 1, 0, 1, 2, 10011},
      // Kinds 2 to 4: kind, 0, level, then both indices and the end digit.
      {2, 3, 4, 5, 1, 2, 205341},
      {3, 1, 2, 1, 2, 2, 301122},
      {4, 1, 2, 3, 1, 1, 403121},
      // Kind 5: the conductor in the tens, the hundreds digit 0.
      {5, 2, 2, 7, 1, 1, 507021},
      {5, 12, 12, 3, 1, 1, 503121},
      // Any other kind takes the form of kind 1.
      {7, 1, 9, 2, 1, 1, 70211},
  };
  for (const Case& c : cases) {
    std::int32_t code = -5;
    GENCOD(c.k, c.i1, c.i2, c.i3, c.i4, c.mode, code);
    EXPECT_EQ(code, c.code) << c.k << " " << c.i1 << " " << c.i2 << " " << c.i3;
  }
  // Ten legs run into the level digit: the form holds up to 9 legs.
  std::int32_t ten = 0;
  std::int32_t next_level = 0;
  GENCOD(1, 10, 10, 0, 1, 1, ten);
  GENCOD(1, 0, 0, 1, 1, 1, next_level);
  EXPECT_EQ(ten, next_level);
  // Only node (1) and element (2) modes write the code.
  for (std::int32_t mode : {0, 3, -1}) {
    std::int32_t code = 12345;
    GENCOD(2, 1, 2, 1, 1, mode, code);
    EXPECT_EQ(code, 12345) << "mode " << mode;
  }
}

class SupportTest : public GenerateTest {
 protected:
  // Panel in the plane Y = 0: diagonal 1-2 from (0,0,0) to (10,0,10) and
  // diagonal 3-4 from (10,0,0) to (0,0,10), crossing at (5,0,5). Node 3 and
  // 4 are moved per case.
  void panel(std::array<float, 3> c, std::array<float, 3> d) {
    model({});
    node(1, 0, 0, 0);
    node(2, 10, 0, 10);
    node(3, c[0], c[1], c[2]);
    node(4, d[0], d[1], d[2]);
    command_state().next_node = 5;
  }
};

TEST_F(SupportTest, DiagonalsCrossOnlyWhenTheyMeetWithinBothSegments) {
  struct Case {
    const char* what;
    std::array<float, 3> c, d;
    std::int32_t ok;
  };
  const Case cases[] = {
      {"square panel", {10, 0, 0}, {0, 0, 10}, 1},
      {"skew within the tolerance 0.1", {10, 0.05f, 0}, {0, 0.05f, 10}, 1},
      {"skew by 0.2", {10, 0.2f, 0}, {0, 0.2f, 10}, 0},
      {"meet only when extended", {10, 0, 0}, {6, 0, 4}, 0},
      {"meet at the end node of a diagonal", {10, 0, 0}, {5, 0, 5}, 1},
      {"parallel", {1, 0, 0}, {11, 0, 10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel(c.c, c.d);
    std::array<float, 3> point{-1, -1, -1};
    std::int32_t ok = -1;
    LINXPT(node_of(1), node_of(2), node_of(3), node_of(4), point, ok);
    EXPECT_EQ(ok, c.ok);
    if (c.ok == 1) {
      // The closest point on the first diagonal.
      EXPECT_NEAR(point[0], 5.0f, 1e-4f);
      EXPECT_NEAR(point[1], 0.0f, 1e-4f);
      EXPECT_NEAR(point[2], 5.0f, 1e-4f);
    }
  }
}

TEST_F(SupportTest, CrossingMakesTheNodeAndFourHalfDiagonals) {
  panel({10, 0, 0}, {0, 0, 10});
  const std::int32_t corners[4] = {node_of(1), node_of(2), node_of(3), node_of(4)};
  const std::int32_t numbers[4] = {61, 62, 63, 64};
  std::int32_t crossing = NONEPT();
  std::int32_t elems[4] = {0, 0, 0, 0};
  std::int32_t ok = 0;
  XCROSS(10, 0, corners, 50, numbers, crossing, elems, ok);
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(crossing, node_of(50));
  EXPECT_NEAR(at(50)[0], 5.0f, 1e-4f);
  EXPECT_NEAR(at(50)[2], 5.0f, 1e-4f);
  EXPECT_EQ(nodes_of(61), (std::vector<std::int32_t>{1, 50}));
  EXPECT_EQ(nodes_of(62), (std::vector<std::int32_t>{50, 2}));
  EXPECT_EQ(nodes_of(63), (std::vector<std::int32_t>{3, 50}));
  EXPECT_EQ(nodes_of(64), (std::vector<std::int32_t>{50, 4}));
  EXPECT_EQ(elems[0], element_of(61));
  EXPECT_EQ(elems[3], element_of(64));
  EXPECT_EQ(attribute(62, 207), 10);
  EXPECT_EQ(command_state().next_node, 51);
  EXPECT_EQ(drawn().highlighted, (std::vector<std::int32_t>{crossing}));
}

TEST_F(SupportTest, NoCrossingOrATakenNumberMakesNothing) {
  struct Case {
    const char* what;
    float y;             // of nodes 3 and 4
    std::int32_t number;  // of the crossing node
    std::int32_t ok;
  };
  const Case cases[] = {
      {"skew diagonals", 0.2f, 50, 0},
      {"crossing number in use", 0.0f, 4, 1},
  };
  const std::int32_t numbers[4] = {61, 62, 63, 64};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel({10, c.y, 0}, {0, c.y, 10});
    const std::int32_t corners[4] = {node_of(1), node_of(2), node_of(3), node_of(4)};
    std::int32_t crossing = 0;
    std::int32_t elems[4] = {0, 0, 0, 0};
    std::int32_t ok = -1;
    XCROSS(15, 0, corners, c.number, numbers, crossing, elems, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(crossing, NONEPT());
    for (std::int32_t e : elems) EXPECT_EQ(e, NONEPT());
    EXPECT_EQ(node_count(), 4);
    EXPECT_EQ(element_count(), 0);
  }
}

TEST_F(SupportTest, SectionGoesToEveryNodeOfTheListedElements) {
  model({});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 2, 0, 0);
  const std::int32_t first = section(4);
  const std::int32_t second = section(7);
  const std::int32_t a = element(15, 1, 1, 2);
  const std::int32_t b = element(15, 2, 2, 3);
  for (std::int32_t k = 1; k <= 2; ++k) PELIP(b, k, 8, first);
  const std::int32_t list[3] = {a, NONEPT(), b};
  ASGSCT(3, list, second);
  for (std::int32_t number : {1, 2})
    for (std::int32_t k = 1; k <= 2; ++k) EXPECT_EQ(section_at(number, k), 7) << number << " " << k;
  // No section: nothing changes.
  ASGSCT(3, list, NONEPT());
  EXPECT_EQ(section_at(2, 1), 7);
  // Only the first N entries count.
  ASGSCT(1, list, first);
  EXPECT_EQ(section_at(1, 2), 4);
  EXPECT_EQ(section_at(2, 2), 7);
}

TEST_F(SupportTest, SectionQuestion) {
  struct Case {
    std::vector<std::string> lines;
    std::int32_t number;  // -1: unchanged after an abort
    bool refused;
  };
  const Case cases[] = {
      {{"NONE"}, 0, false},
      {{""}, 0, false},  // NONE is the default
      {{"5"}, 5, false},
      {{"99", "5"}, 5, true},
      {{"99", ".."}, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + (c.lines.size() > 1 ? " " + c.lines[1] : ""));
    model(c.lines);
    const std::int32_t five = section(5);
    std::int32_t pointer = 123;
    std::int32_t number = 456;
    INPSCT(pointer, number);
    EXPECT_EQ(said("SECTION     99 UNDEFINED"), c.refused);
    if (c.number < 0) {
      EXPECT_EQ(TRMNAT(), 1);
      EXPECT_EQ(pointer, 123);
      EXPECT_EQ(number, 456);
    } else {
      EXPECT_EQ(TRMNAT(), 0);
      EXPECT_EQ(number, c.number);
      EXPECT_EQ(pointer, c.number == 0 ? NONEPT() : five);
    }
  }
}

}  // namespace
}  // namespace blm
