// PROPERTY GAP: the dialogue (node, chord, aligned element, gap, fixation,
// further fixed braces and pair gaps) and the order in which the braces are
// handed to the gap routine, recorded by a stand-in for it.
//
// The joint: node 1 at the origin, chord 10 (outer diameter 1.0) to node 2
// at (10, 0, 0) and its continuation 12 to node 3 at (-10, 0, 0); braces of
// diameter 0.5 in the X-Z plane, numbered 20 and up.
#include <cmath>
#include <string>
#include <vector>

#include "jacket/joints/gap_testing.h"
#include "jacket/joints/joint_commands.h"
#include "jacket/joints/joint_test_support.h"
#include "jacket/joints/tubular_joint.h"

namespace blm {
namespace {

using joint_test::near;

struct Call {
  std::int32_t placed;  // element numbers
  std::int32_t moved;
  float gap;
  std::int32_t option;
  float sign;
  bool operator==(const Call& o) const {
    return placed == o.placed && moved == o.moved && near(gap, o.gap, 1.0e-6f) &&
           option == o.option && sign == o.sign;
  }
};

void PrintTo(const Call& c, std::ostream* os) {
  *os << "{" << c.placed << " -> " << c.moved << ", gap " << c.gap << ", option " << c.option
      << ", sign " << c.sign << "}";
}

std::vector<Call>& calls() {
  static std::vector<Call> c;
  return c;
}

struct Axis {
  float x = 0, y = 0, z = 0, diameter = 0;
  std::int32_t chord = 0;
};
Axis& seen() {
  static Axis a;
  return a;
}

std::int32_t number(std::int32_t element) {
  std::int32_t n = 0;
  GELIDT(element, 206, n);
  return n;
}

void record(std::int32_t chord, std::span<const float, 3> axis, std::int32_t brace1,
            std::int32_t& curve1, std::span<float, 6>, std::int32_t brace2, std::int32_t& curve2,
            std::span<float, 6>, float gap, std::int32_t option, float sign, float diameter) {
  EXPECT_EQ(curve1, NONEPT());
  EXPECT_EQ(curve2, NONEPT());
  calls().push_back({number(brace1), number(brace2), gap, option, sign});
  seen() = Axis{axis[0], axis[1], axis[2], diameter, number(chord)};
}

constexpr float kDefaultGap = 0.051f;

class PropertyGapTest : public joint_test::JointTest {
 protected:
  void SetUp() override {
    JointTest::SetUp();
    calls().clear();
    gap_testing::use_gap_routine(record);
  }

  void TearDown() override {
    gap_testing::use_gap_routine(nullptr);
    JointTest::TearDown();
  }

  // The joint with braces at ANGLES (degrees, brace i numbered 20 + i).
  void build(std::vector<std::string> lines, std::vector<float> angles) {
    model_lines(std::move(lines));
    node(1, 0.0f, 0.0f, 0.0f);
    node(2, 10.0f, 0.0f, 0.0f);
    node(3, -10.0f, 0.0f, 0.0f);
    const std::int32_t big = pipe(1, 1.0f, 0.05f);
    beam(10, 1, 2, big);
    beam(12, 1, 3, big);
    const std::int32_t small = pipe(2, 0.5f, 0.02f);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      const std::int32_t n = 20 + static_cast<std::int32_t>(i);
      const float a = angles[i];
      // Exact coordinates for the angles whose cosines the defaults compare.
      const float x = a == 90.0f ? 0.0f : a == 60.0f ? 5.0f : a == 120.0f ? -5.0f
                                                            : 10.0f * std::cos(a * 3.14159274f / 180.0f);
      const float z = a == 60.0f || a == 120.0f ? 8.660254f
                                                : 10.0f * std::sin(a * 3.14159274f / 180.0f);
      node(n, x, 0.0f, z);
      beam(n, 1, n, small);
    }
  }
};

TEST_F(PropertyGapTest, BracesOnOneSideDefaultToTheLastAsFixedBrace) {
  // Node, chord, aligned element, gap, fixation, fixed brace: all defaults.
  build({"1", "", "", "", "", "", "END"}, {30.0f, 60.0f});
  GAP();
  EXPECT_EQ(calls(), (std::vector<Call>{{21, 20, kDefaultGap, 1, 1.0f}}));
  EXPECT_EQ(seen().chord, 10);
  EXPECT_FLOAT_EQ(seen().x, 1.0f);
  EXPECT_FLOAT_EQ(seen().diameter, 1.0f);
}

TEST_F(PropertyGapTest, PerpendicularBraceIsTheDefaultFixedBrace) {
  build({"1", "", "", "", "", "", "END"}, {45.0f, 90.0f, 135.0f});
  GAP();
  // Downwards first with +1, then upwards against every placed brace with -1.
  EXPECT_EQ(calls(), (std::vector<Call>{{21, 20, kDefaultGap, 1, 1.0f},
                                        {20, 22, kDefaultGap, 1, -1.0f},
                                        {21, 22, kDefaultGap, 1, -1.0f}}));
  EXPECT_EQ(elem_test::picks().element, 0);
}

TEST_F(PropertyGapTest, BracesAt60And120DefaultToASymmetricPair) {
  // SYMMETRIC-ELEMENTS, first element 21, second 20: all offered.
  build({"1", "", "", "", "", "", "", ""}, {30.0f, 60.0f, 120.0f, 150.0f});
  GAP();
  // The pair 21 (60) and 22 (120) first, the later entry placed first.
  EXPECT_EQ(calls(), (std::vector<Call>{{22, 21, kDefaultGap, 2, 1.0f},
                                        {21, 20, kDefaultGap, 1, 1.0f},
                                        {22, 20, kDefaultGap, 1, 1.0f},
                                        {20, 23, kDefaultGap, 1, -1.0f},
                                        {21, 23, kDefaultGap, 1, -1.0f},
                                        {22, 23, kDefaultGap, 1, -1.0f}}));
}

TEST_F(PropertyGapTest, GapOfOnePairAndFurtherFixedBraces) {
  build({"1", "", "", "0.06", "FIXED-BRACE", "21", "GAP", "20", "21", "0.2", "FIXED-BRACE",
         "23", "END"},
        {45.0f, 90.0f, 135.0f, 160.0f});
  GAP();
  // The further fixed brace 23 counts as placed from the start.
  EXPECT_EQ(calls(), (std::vector<Call>{{21, 20, 0.2f, 1, 1.0f},
                                        {23, 20, 0.06f, 1, 1.0f},
                                        {20, 22, 0.06f, 1, -1.0f},
                                        {21, 22, 0.06f, 1, -1.0f},
                                        {23, 22, 0.06f, 1, -1.0f}}));
}

TEST_F(PropertyGapTest, AlignedElementQuestionAndBracesAlongTheChordLine) {
  // 99 is no brace; NO-ALLIGNED keeps 12 in the table, but it lies along the
  // chord line and is dropped; it is then no brace to fix.
  build({"1", "", "99", "NO-ALLIGNED", "", "FIXED-BRACE", "12", "21", "END"}, {45.0f, 90.0f});
  GAP();
  EXPECT_TRUE(said("Illegal element"));
  EXPECT_TRUE(said("Illegal choice of element"));
  EXPECT_EQ(calls(), (std::vector<Call>{{21, 20, kDefaultGap, 1, 1.0f}}));
}

TEST_F(PropertyGapTest, IgnoredBraceLeavesTheTableAndTheDefaultKeepsItsPlace) {
  // The default fixed brace is at the third place (21); after 20 is
  // ignored that place holds 22.
  build({"1", "", "", "", "IGNORE-BRACE", "20", "", "", "END"}, {45.0f, 90.0f, 135.0f});
  GAP();
  EXPECT_EQ(calls(), (std::vector<Call>{{22, 21, kDefaultGap, 1, 1.0f}}));
}

TEST_F(PropertyGapTest, NodeAndChordAnswersAreChecked) {
  build({"99", "4", "1", "77", "16", "13", "14", "15", "", "", "", "", "END"}, {90.0f});
  node(4, 0.0f, 5.0f, 5.0f);  // no element
  node(5, 0.0f, -5.0f, 0.0f);
  beam(13, 1, 5, NONEPT());
  node(6, 0.0f, 5.0f, 0.0f);
  beam(14, 1, 6, i_section(3));
  node(7, 0.0f, 0.0f, -5.0f);
  beam(15, 1, 7, pipe(4, 0.2f, 0.01f));
  beam(16, 2, 4, NONEPT());
  GAP();
  for (const char* text : {"No such node", "No possible chord for this node", "No such element",
                           "Element not connected to the node",
                           "Chord element must have section defined",
                           "Chord element must have pipe section",
                           "NB: Default chord element has larger pipe dimension"})
    EXPECT_TRUE(said(text)) << text;
  EXPECT_TRUE(said("      1 elements had no section - ignored"));
  EXPECT_TRUE(said("      1 elements were not pipes - ignored"));
  EXPECT_EQ(seen().chord, 15);
}

TEST_F(PropertyGapTest, NoteOnlyForAChordOnePercentOrMoreSmaller) {
  struct Case {
    float diameter;
    bool note;
  };
  for (const Case c : {Case{0.99f, true}, Case{0.991f, false}}) {
    SCOPED_TRACE(c.diameter);
    build({"1", "13", "", "", "", "", "END"}, {90.0f});
    node(4, 0.0f, 0.0f, -10.0f);
    beam(13, 1, 4, pipe(5, c.diameter, 0.05f));
    GAP();
    EXPECT_EQ(said("NB: Default chord element has larger pipe dimension"), c.note);
  }
}

TEST_F(PropertyGapTest, NothingHappensWithoutEndOrWithoutBraces) {
  build({"1", "", "", "", ""}, {45.0f, 90.0f});
  GAP();  // the input ends at the fixed brace
  EXPECT_TRUE(calls().empty());

  build({"1", "", "", ""}, {});
  GAP();
  EXPECT_TRUE(said("No braces at this node"));
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace blm

namespace blm {
namespace {

using joint_test::near3;

// With the real gap routine: the symmetric pair 60 / 120, whose footprints
// touch on the chord's crown, is pushed apart along the chord in opposite
// senses by offsets at the joint ends, and nothing else moves.
TEST_F(PropertyGapTest, SymmetricPairIsMovedApartByEndOffsets) {
  gap_testing::use_gap_routine(nullptr);
  build({"1", "", "", "", "", "", "", ""}, {60.0f, 120.0f});
  GAP();
  const std::int32_t a = element_of(20);
  const std::int32_t b = element_of(21);
  ASSERT_TRUE(has_offset(a, 1));
  ASSERT_TRUE(has_offset(b, 1));
  const joint_test::Vec ea = offset_of(a, 1);
  const joint_test::Vec eb = offset_of(b, 1);
  EXPECT_GT(ea[0], 0.0f);
  EXPECT_LT(eb[0], 0.0f);
  EXPECT_TRUE(near3({0.0f, ea[1], ea[2]}, {0.0f, 0.0f, 0.0f}, 1.0e-5f));
  EXPECT_TRUE(near3({0.0f, eb[1], eb[2]}, {0.0f, 0.0f, 0.0f}, 1.0e-5f));
  // In the plane of the braces the footprints now stand about the gap apart.
  joint_test::Vec p1{}, p2{};
  float angle = 0.0f, d1a = 0.0f, d2a = 0.0f, d1b = 0.0f, d2b = 0.0f, len = 0.0f;
  std::int32_t status = 0;
  BRCANG(element_of(10), a, angle, p1, d1a, p2, d2a, len, status);
  BRCANG(element_of(10), b, angle, p1, d1b, p2, d2b, len, status);
  EXPECT_GT(d2a - d1b, kDefaultGap);
  EXPECT_LT(d2a - d1b, 2.0f * kDefaultGap);
  EXPECT_FALSE(has_offset(element_of(10), 1));
  EXPECT_FALSE(has_offset(element_of(12), 1));
}

}  // namespace
}  // namespace blm
