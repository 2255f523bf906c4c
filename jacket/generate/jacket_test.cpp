// GENERATE JACKET: the jacket description dialogue and the generated legs,
// frames, X-bracings and conductors with their generation code numbers.
//
// The jacket of most tests: four legs, bottom 20 x 10 at Z = 0, top 16 x 8
// at Z = 100. Leg 1 runs from (-10, 5, 0) to (-8, 4, 100), leg 2 from
// (10, 5, 0) to (8, 4, 100), legs 3 and 4 opposite them at -Y.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/mainloop.h"
#include "control/main/roads.h"
#include "jacket/generate/generate.h"
#include "jacket/generate/generate_test_support.h"
#include "jacket/generate/jacket_description.h"

namespace blm {
namespace {

using generate_test::drawn;
using generate_test::GenerateTest;
using Lines = std::vector<std::string>;

const Lines kFourLegs = {"4-LEGGED", "20", "10", "0", "16", "8", "100"};

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class JacketTest : public GenerateTest {
 protected:
  void SetUp() override {
    GenerateTest::SetUp();
    jacket::reset_dialogue();
  }

  // GENERATE JACKET on a new model whose terminal gives LINES.
  void jacket(const Lines& lines, std::int32_t type = 15, std::int32_t flag = 0) {
    model(lines);
    GENJAC(type, flag);
  }

  static void expect_at(std::int32_t number, float x, float y, float z) {
    SCOPED_TRACE("node " + std::to_string(number));
    const std::array<float, 3> p = at(number);
    EXPECT_NEAR(p[0], x, 1e-4f);
    EXPECT_NEAR(p[1], y, 1e-4f);
    EXPECT_NEAR(p[2], z, 1e-4f);
  }

  // Numbers of the nodes from LO to HI, ascending.
  static std::vector<std::int32_t> node_numbers(std::int32_t lo, std::int32_t hi) {
    std::vector<std::int32_t> found;
    std::int32_t n = NONEPT();
    GNDFST(n);
    for (; n != NONEPT(); GNDNXT(n, n)) {
      const std::int32_t number = number_of_node(n);
      if (number >= lo && number <= hi) found.push_back(number);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  static void expect_element(std::int32_t number, std::vector<std::int32_t> nodes) {
    EXPECT_EQ(nodes_of(number), nodes) << "element " << number;
  }
};

TEST_F(JacketTest, FourLegsWithBothEndsGiven) {
  model(kFourLegs + Lines{"0", "50", "100", "END", "BRACINGS", "X-BRACINGS", "ALL-ROWS", "1",
                          "END", "END"});
  const std::int32_t three = section(3);
  PUTI(ctl::kDefaultSection, three);
  GENJAC(15, 0);
  EXPECT_EQ(TRMNAT(), 0);

  // Legs cut at the levels 0, 50 and 100 (elevations 1, 2, 3).
  expect_at(10111, -10, 5, 0);
  expect_at(10211, -9, 4.5f, 50);
  expect_at(10311, -8, 4, 100);
  expect_at(10131, -10, -5, 0);
  expect_at(10231, -9, -4.5f, 50);
  expect_at(10331, -8, -4, 100);
  expect_at(10241, 9, -4.5f, 50);
  expect_element(10111, {10111, 10211});
  expect_element(10211, {10211, 10311});
  EXPECT_EQ(element_of(10311), NONEPT());

  // Frames at all three elevations.
  expect_element(201121, {10111, 10121});
  expect_element(201341, {10131, 10141});
  expect_element(201131, {10111, 10131});
  expect_element(201241, {10121, 10141});
  expect_element(203121, {10311, 10321});
  expect_element(202241, {10221, 10241});

  // The X in the +Y face above elevation 1: the face is symmetric in X, so
  // the diagonals cross at X = 0, 10/19 of the way up the first diagonal.
  expect_at(301121, 0, 5.0f - 5.0f / 19.0f, 500.0f / 19.0f);
  expect_element(301121, {10111, 301121});
  expect_element(301122, {301121, 10221});
  expect_element(301211, {10121, 301121});
  expect_element(301212, {301121, 10211});
  // The transverse X of legs 3 and 1 crosses at Y = 0.
  expect_at(301311, -10.0f + 10.0f / 19.0f, 0, 500.0f / 19.0f);
  expect_element(301311, {10131, 301311});
  expect_element(301312, {301311, 10211});
  expect_element(301131, {10111, 301311});
  expect_element(301132, {301311, 10231});
  EXPECT_NE(node_of(301341), NONEPT());
  EXPECT_NE(node_of(301421), NONEPT());
  EXPECT_EQ(node_of(302121), NONEPT());

  // 12 leg nodes and 4 crossings; 8 leg elements, 12 braces, 16 halves.
  EXPECT_EQ(node_count(), 16);
  EXPECT_EQ(element_count(), 36);
  EXPECT_EQ(drawn().highlighted.size(), 16u);
  EXPECT_GE(drawn().redisplays, 1);
  EXPECT_EQ(drawn().picture_kind, 1);
  EXPECT_EQ(command_state().next_node, 301422);
  // Everything carries the default section, which is still in force.
  EXPECT_EQ(section_at(10211, 2), 3);
  EXPECT_EQ(section_at(301212, 1), 3);
  EXPECT_EQ(attribute(201131, 207), 15);
  EXPECT_EQ(default_section(), three);
}

TEST_F(JacketTest, LevelsAndTheirElevationNumbers) {
  struct Case {
    Lines elevations;
    std::vector<std::pair<std::int32_t, float>> leg1;  // node of leg 1 and its Z
  };
  const Case cases[] = {
      {{"0", "50", "100"}, {{10111, 0}, {10211, 50}, {10311, 100}}},
      // Both ends inserted: the bottom is elevation 0, the top elevation 2.
      {{"50"}, {{10011, 0}, {10111, 50}, {10211, 100}}},
      {{}, {{10011, 0}, {10111, 100}}},
      // Within the tolerance of the bottom: counts as the bottom.
      {{"0.05", "40"}, {{10111, 0}, {10211, 40}, {10311, 100}}},
      {{"30", "99.92"}, {{10011, 0}, {10111, 30}, {10211, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elevations.empty() ? "none" : c.elevations[0]);
    jacket(kFourLegs + c.elevations + Lines{"END", "END"});
    EXPECT_EQ(node_count(), 4 * static_cast<std::int32_t>(c.leg1.size()));
    for (const auto& [number, z] : c.leg1) {
      EXPECT_NE(node_of(number), NONEPT()) << number;
      if (node_of(number) != NONEPT()) {
        EXPECT_NEAR(at(number)[2], z, 0.05f) << number;
      }
    }
  }
}

TEST_F(JacketTest, EndAtTheFirstElevationGivesOneElementPerLeg) {
  jacket(kFourLegs + Lines{"END", "END"});
  EXPECT_EQ(node_count(), 8);
  EXPECT_EQ(element_count(), 4);
  expect_element(10011, {10011, 10111});
  expect_element(10041, {10041, 10141});
  expect_at(10141, 8, -4, 100);
}

TEST_F(JacketTest, RefusedElevations) {
  jacket(kFourLegs + Lines{"-5", "0", "60", "40", "60", "60.05", "101", "100", "END", "END"});
  EXPECT_TRUE(said("ELEVATION MUST BE BETWEEN BOTTOM AND TOP"));
  EXPECT_TRUE(said("ELEVATIONS MUST BE GIVEN IN SEQUENCE"));
  EXPECT_TRUE(said("OF INCREASING Z-VALUE"));
  EXPECT_EQ(times_said("TOO SMALL SPACING BETWEEN ELEVATIONS"), 2);
  EXPECT_EQ(times_said("ELEVATION MUST BE BETWEEN BOTTOM AND TOP"), 2);
  // Levels 0, 60 and 100, all given.
  expect_at(10111, -10, 5, 0);
  expect_at(10211, -8.0f - 2.0f * 0.4f, 4.0f + 0.4f, 60);
  expect_at(10311, -8, 4, 100);
  EXPECT_EQ(node_count(), 12);
}

TEST_F(JacketTest, NoMoreElevationsThanTheLevelTableHolds) {
  // 39 elevations from 1 to 39 with both ends inserted would need 41
  // levels: the 39th is refused, the top of leg is still accepted.
  Lines lines = kFourLegs;
  for (int e = 1; e <= 39; ++e) lines.push_back(std::to_string(e));
  lines = lines + Lines{"100", "END", "END"};
  jacket(lines);
  EXPECT_TRUE(said("MAXIMUM NUMBER OF ELEVATIONS REACHED"));
  // Levels: inserted bottom, 1 .. 38, 100 given as the top: 40 levels.
  EXPECT_EQ(node_count(), 4 * 40);
  expect_at(10011, -10, 5, 0);
  expect_at(13911, -8, 4, 100);
}

TEST_F(JacketTest, ImpossibleDimensionsAreAskedAgain) {
  jacket({"4-LEGGED", "0", "20", "-10", "10", "0", "16", "0.05", "8", "0", "0", "100", "END",
          "END"});
  EXPECT_EQ(times_said("ILLEGAL INPUT VALUE"), 5);
  expect_at(10011, -10, 5, 0);
  expect_at(10141, 8, -4, 100);
}

TEST_F(JacketTest, SixAndEightLegsAndTheTopOffset) {
  {
    SCOPED_TRACE("six legs, top offset (2, 1)");
    jacket({"6-LEGGED", "30", "10", "0", "20", "8", "100", "END", "TOP-OFFSET", "2", "1", "END"});
    expect_at(10011, -15, 5, 0);
    expect_at(10111, -8, 5, 100);
    expect_at(10021, 0, 5, 0);
    expect_at(10121, 2, 5, 100);
    expect_at(10031, 15, 5, 0);
    expect_at(10131, 12, 5, 100);
    expect_at(10051, 0, -5, 0);
    expect_at(10151, 2, -3, 100);
    EXPECT_EQ(node_count(), 12);
  }
  {
    SCOPED_TRACE("eight legs, launch-leg spacing 20");
    jacket({"8-LEGGED", "60", "20", "0", "40", "16", "100", "20", "END", "END"});
    expect_at(10011, -30, 10, 0);
    expect_at(10111, -20, 8, 100);
    expect_at(10021, -10, 10, 0);
    expect_at(10121, -10, 8, 100);
    expect_at(10031, 10, 10, 0);
    expect_at(10131, 10, 8, 100);
    expect_at(10041, 30, 10, 0);
    expect_at(10061, -10, -10, 0);
    expect_at(10171, 10, -8, 100);
    EXPECT_EQ(node_count(), 16);
  }
}

TEST_F(JacketTest, LaunchLegSpacing) {
  struct Case {
    Lines answers;
    float inner_x;  // of leg 3
    int refusals;
  };
  const Case cases[] = {
      {{""}, 10.0f, 0},  // the default is half the top length
      {{"40", "0.05", "0.1"}, 0.05f, 2},
      {{"39.9"}, 19.95f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0]);
    jacket(Lines{"8-LEGGED", "60", "20", "0", "40", "16", "100"} + c.answers + Lines{"END", "END"});
    EXPECT_EQ(times_said("ILLEGAL LEG SPACING"), c.refusals);
    expect_at(10031, c.inner_x, 10, 0);
    expect_at(10121, -c.inner_x, 8, 100);
  }
}

TEST_F(JacketTest, BracingElevations) {
  struct Case {
    const char* what;
    Lines lines;
    std::vector<std::int32_t> crossings;
    bool refused;
  };
  const Case cases[] = {
      {"all elevations, bottom inserted: the bay above the bottom stays open",
       kFourLegs + Lines{"50", "END", "BRACINGS", "X-BRACINGS", "ALL-ROWS", "ALL-ELEVATIONS", "END",
                         "END"},
       {301121, 301341, 301311, 301421},
       false},
      {"elevation 0 with the bottom inserted braces the lowest bay",
       kFourLegs + Lines{"50", "END", "BRACINGS", "X-BRACINGS", "1", "0", "END", "END", "END"},
       {300121, 300341},
       false},
      {"elevation 0 with the bottom given is refused",
       kFourLegs + Lines{"0", "100", "END", "BRACINGS", "X-BRACINGS", "TRANSVERSE-ROW", "0", "1",
                         "END", "END", "END"},
       {301311, 301421},
       true},
      {"all longitudinal rows, then END back to the rows",
       kFourLegs + Lines{"0", "50", "100", "END", "BRACINGS", "X-BRACINGS", "ALL-LONGITUDINAL-ROWS",
                         "2", "END", "END", "END"},
       {302121, 302341},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jacket(c.lines);
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_EQ(said("ILLEGAL ELEVATION SPECIFIED"), c.refused);
    std::vector<std::int32_t> expected = c.crossings;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(node_numbers(300000, 399999), expected);
  }
}

TEST_F(JacketTest, ConductorPositionsAgainstTheInnerFrames) {
  struct Case {
    const char* what;
    Lines lines;
    bool accepted;
  };
  const Case cases[] = {
      {"X = 0 with four legs",
       kFourLegs + Lines{"END", "CONDUCTORS", "0", "0", "END", "NODES-ONLY", "END"}, true},
      {"X = 0 with six legs",
       Lines{"6-LEGGED", "30", "10", "0", "20", "8", "100", "END", "CONDUCTORS", "0", "END", "END"},
       false},
      {"X = S/2 with eight legs",
       Lines{"8-LEGGED", "60", "20", "0", "40", "16", "100", "20", "END", "CONDUCTORS", "10", "END",
             "END"},
       false},
      {"X = S/2 + 0.2 with eight legs",
       Lines{"8-LEGGED", "60", "20", "0", "40", "16", "100", "20", "END", "CONDUCTORS", "10.2", "0",
             "END", "NODES-ONLY", "END"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jacket(c.lines);
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_EQ(said("CONDUCTOR INTERSECTS BRACINGS"), !c.accepted);
    // Conductor 1 of a jacket whose bottom and top were inserted.
    EXPECT_EQ(node_of(500011) != NONEPT(), c.accepted);
    EXPECT_EQ(node_of(501011) != NONEPT(), c.accepted);
  }
}

TEST_F(JacketTest, ConductorGridWithBeamsAndTheirSet) {
  // A 3 x 4 grid from (-4, -2), spacings 2 and 1: conductor c = 1 + 4i + j
  // stands at (-4 + 2i, -2 + j). Elevations 0, 50, 100 (numbers 1 to 3).
  jacket(kFourLegs + Lines{"0", "50", "100", "END", "CONDUCTORS", "REGULAR-GRID", "-4", "-2", "3",
                           "2", "4", "1", "END", "BEAMS", "END"});
  expect_at(501011, -4, -2, 0);
  expect_at(501021, -4, -1, 0);
  expect_at(502051, -2, -2, 50);
  expect_at(503121, 0, 1, 100);
  expect_element(501121, {501121, 502121});
  expect_element(502121, {502121, 503121});
  EXPECT_EQ(attribute(501121, 211), 0);
  const std::int32_t set = set_named("CONDUCT");
  ASSERT_NE(set, NONEPT());
  EXPECT_EQ(members(set, 10).size(), 36u);
  EXPECT_EQ(members(set, 20).size(), 24u);
  EXPECT_TRUE(said("CREATED FOR CONDUCTOR NODES"));
  EXPECT_TRUE(said("AND ELEMENTS"));
  EXPECT_TRUE(said("SET CONDUCT"));
  EXPECT_EQ(drawn().pick_items, (std::vector<std::string>{"CONDUCT"}));
}

TEST_F(JacketTest, ConductorChecksAndElementKinds) {
  // X beyond 16/2 - 0.1, Y beyond 8/2 - 0.1, a duplicate within the
  // tolerance, a conductor dropped at its Y-value.
  jacket(kFourLegs + Lines{"END", "CONDUCTORS", "7.95", "3", "3.95", "1", "3", "1.05", "3", "END",
                           "-3", "-1", "END", "NONSTRUCTURAL-BEAMS", "END"});
  EXPECT_TRUE(said("CONDUCTOR X-VALUE OUTSIDE JACKET EXTENT"));
  EXPECT_TRUE(said("CONDUCTOR Y-VALUE OUTSIDE JACKET EXTENT"));
  EXPECT_TRUE(said("CONDUCTOR ALREADY DEFINED"));
  expect_at(500011, 3, 1, 0);
  expect_at(500021, -3, -1, 0);
  EXPECT_EQ(node_of(500031), NONEPT());
  EXPECT_EQ(attribute(500011, 211), 1);
  EXPECT_EQ(attribute(500021, 207), 15);

  // Nodes only: the set holds the nodes, no elements are made.
  jacket(kFourLegs + Lines{"END", "CONDUCTORS", "1", "1", "END", "NODES-ONLY", "END"}, 15, 0);
  EXPECT_NE(node_of(500011), NONEPT());
  EXPECT_EQ(element_of(500011), NONEPT());
  EXPECT_TRUE(said("CREATED FOR CONDUCTOR NODES"));
  EXPECT_FALSE(said("AND ELEMENTS"));
  EXPECT_EQ(members(set_named("CONDUCT"), 10).size(), 2u);
}

TEST_F(JacketTest, ConductorGridCornerOutsideIsAskedAgainFromTheConductor) {
  jacket(kFourLegs + Lines{"END", "CONDUCTORS", "REGULAR-GRID", "9", "REGULAR-GRID", "1", "5",
                           "REGULAR-GRID", "1", "1", "1", "1", "1", "1", "END", "NODES-ONLY",
                           "END"});
  EXPECT_TRUE(said("CONDUCTOR X-VALUE OUTSIDE JACKET EXTENT"));
  EXPECT_TRUE(said("CONDUCTOR Y-VALUE OUTSIDE JACKET EXTENT"));
  expect_at(500011, 1, 1, 0);
  EXPECT_EQ(node_of(500021), NONEPT());
}

TEST_F(JacketTest, ConductorNumbersGoOnAcrossVisits) {
  jacket(kFourLegs + Lines{"END", "CONDUCTORS", "1", "1", "END", "NODES-ONLY", "CONDUCTORS", "-1",
                           "-1", "END", "BEAMS", "END"});
  expect_at(500011, 1, 1, 0);
  expect_at(500021, -1, -1, 0);
  // The last answer counts: beams for both conductors.
  EXPECT_NE(element_of(500011), NONEPT());
  EXPECT_NE(element_of(500021), NONEPT());
}

TEST_F(JacketTest, HundredConductorsEndTheInputAndKeepTheLastKind) {
  const Lines hundred = kFourLegs + Lines{"END", "CONDUCTORS", "REGULAR-GRID", "-4.5", "-2.5", "10",
                                          "1", "10", "0.5", "END"};
  // Before any answer of the kind question: elements with flag 0, here
  // although GENERATE chose non-structural beams.
  jacket(hundred, 15, 1);
  EXPECT_TRUE(said("MAXIMUM NUMBER OF CONDUCTORS REACHED"));
  expect_at(501001, 4.5f, 2.0f, 0);
  EXPECT_NE(element_of(501001), NONEPT());
  EXPECT_EQ(attribute(501001, 211), 0);
  EXPECT_EQ(members(set_named("CONDUCT"), 10).size(), 200u);

  // A later call that answers NODES-ONLY leaves that kind for the next.
  jacket(kFourLegs + Lines{"END", "CONDUCTORS", "1", "1", "END", "NODES-ONLY", "END"});
  jacket(hundred);
  EXPECT_NE(node_of(501001), NONEPT());
  EXPECT_EQ(element_count(), 4);
}

TEST_F(JacketTest, AGridPastTheHundredthConductorKeepsTheFirstHundred) {
  jacket(kFourLegs + Lines{"END", "CONDUCTORS", "1", "1", "REGULAR-GRID", "-5", "-2.5", "11", "1",
                           "10", "0.5", "NODES-ONLY", "END"});
  EXPECT_TRUE(said("MAXIMUM NUMBER OF CONDUCTORS REACHED"));
  // Conductor 1 by hand, the grid from conductor 2: conductor 100 is grid
  // point 99, (i, j) = (9, 8).
  expect_at(501001, 4, 1.5f, 0);
  EXPECT_EQ(members(set_named("CONDUCT"), 10).size(), 200u);
  EXPECT_EQ(node_count(), 8 + 200);
}

TEST_F(JacketTest, RowsAndSectionElevationsOutsideTheJacketAreRefused) {
  jacket(kFourLegs + Lines{"50", "END", "BRACINGS", "X-BRACINGS", "3", "0", "2", "ALL-ELEVATIONS",
                           "END", "SECTIONS", "HORIZONTAL-BRACINGS", "4", "0", "END", "X-BRACINGS",
                           "4", "END", "LEGS", "3", "-2", "END", "END", "END"});
  EXPECT_EQ(TRMNAT(), 0);
  // Rows 1 and 2 exist with four legs; elevation numbers run to 2 (levels
  // 1 to 3), leg entries to 3.
  EXPECT_EQ(times_said("ILLEGAL INPUT VALUE"), 2);
  EXPECT_EQ(times_said("ILLEGAL ELEVATION SPECIFIED"), 5);
  EXPECT_NE(node_of(301311), NONEPT());
  EXPECT_EQ(node_of(301121), NONEPT());
}

TEST_F(JacketTest, SectionsPerMemberClass) {
  model(kFourLegs + Lines{"0", "50", "100", "END", "SECTIONS", "LEGS", "ALL-ELEVATIONS", "7", "1",
                          "8", "5", "END", "HORIZONTAL-BRACINGS", "2", "99", "5", "3", "NONE",
                          "END", "X-BRACINGS", "ALL-ELEVATIONS", "6", "END", "CONDUCTORS", "9",
                          "END", "BRACINGS", "X-BRACINGS", "1", "2", "END", "END", "CONDUCTORS",
                          "1", "1", "END", "BEAMS", "END"});
  const std::int32_t three = section(3);
  for (std::int32_t n : {5, 6, 7, 8, 9}) section(n);
  PUTI(ctl::kDefaultSection, three);
  GENJAC(15, 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_TRUE(said("SECTION     99 UNDEFINED"));
  EXPECT_TRUE(said("ILLEGAL ELEVATION SPECIFIED"));
  struct End {
    std::int32_t element, k, section;
  };
  const End ends[] = {
      // Legs: all 7, then elevation 1 names the segment from level 2.
      {10111, 1, 7}, {10111, 2, 7}, {10211, 1, 8}, {10241, 2, 8},
      // Horizontals: elevation 2 only; NONE keeps the default.
      {202121, 1, 5}, {202241, 2, 5}, {201121, 1, 3}, {203131, 1, 3},
      // X-bracings above elevation 2 in row 1.
      {302121, 1, 6}, {302432, 2, 6},
      // Conductor beams.
      {501011, 1, 9}, {502011, 2, 9},
  };
  for (const End& e : ends)
    EXPECT_EQ(section_at(e.element, e.k), e.section) << e.element << " end " << e.k;
  // The default section is the old one afterwards.
  EXPECT_EQ(default_section(), three);
}

TEST_F(JacketTest, AnAbortAnywhereLeavesTheModelAndDefaultSection) {
  const Lines full = {"8-LEGGED", "60", "20", "0", "40", "16", "100", "20", "50", "END",
                      "SECTIONS", "LEGS", "ALL-ELEVATIONS", "7", "END", "END", "BRACINGS",
                      "X-BRACINGS", "ALL-ROWS", "ALL-ELEVATIONS", "END", "CONDUCTORS", "1", "1",
                      "END", "BEAMS", "TOP-OFFSET", "1", "1", "END"};
  for (std::size_t cut = 0; cut <= full.size(); ++cut) {
    SCOPED_TRACE("abort at answer " + std::to_string(cut));
    Lines lines(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    if (cut < full.size()) lines.push_back("..");
    model(lines);
    section(7);
    const std::int32_t old = section(1);
    PUTI(ctl::kDefaultSection, old);
    GENJAC(15, 0);
    EXPECT_EQ(default_section(), old);
    if (cut < full.size()) {
      EXPECT_EQ(TRMNAT(), 1);
      EXPECT_EQ(node_count(), 0);
      EXPECT_EQ(element_count(), 0);
    } else {
      // The whole dialogue: 8 legs by 3 levels, 2 x 3 + 4 crossings of the
      // bay above elevation 1, a conductor node at each level.
      EXPECT_EQ(node_count(), 24 + 10 + 3);
      EXPECT_EQ(section_at(10121, 1), 7);
    }
  }
}

TEST_F(JacketTest, ARepeatedJacketEndsAtItsFirstLegNode) {
  const Lines once = kFourLegs + Lines{"50", "END", "END"};
  jacket(once + once);
  const std::int32_t nodes = node_count();
  const std::int32_t elements = element_count();
  EXPECT_EQ(nodes, 12);
  GENJAC(15, 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(node_count(), nodes);
  EXPECT_EQ(element_count(), elements);
}

TEST_F(JacketTest, AFailedConductorNodeEndsTheGenerationWithTheSetClosed) {
  model(kFourLegs + Lines{"END", "SECTIONS", "CONDUCTORS", "5", "END", "CONDUCTORS", "1", "1",
                          "-1", "-1", "END", "BEAMS", "END"});
  node(500021, 50, 50, 50);  // conductor 2's bottom node number is taken
  const std::int32_t old = section(1);
  section(5);
  PUTI(ctl::kDefaultSection, old);
  GENJAC(15, 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_NE(element_of(500011), NONEPT());
  EXPECT_EQ(node_of(501021), NONEPT());
  EXPECT_FALSE(said("CREATED FOR CONDUCTOR NODES"));
  EXPECT_EQ(default_section(), old);
  // The set can be opened again: it was closed.
  const std::int32_t set = set_named("CONDUCT");
  ASSERT_NE(set, NONEPT());
  EXPECT_EQ(members(set, 10).size(), 2u);
  EXPECT_FALSE(said("SET ALREADY OPENED"));
}

TEST_F(JacketTest, ASecondConductorSetGetsAFreeName) {
  // Another set (or concept) already has the name.
  model(kFourLegs + Lines{"END", "CONDUCTORS", "1", "1", "END", "NODES-ONLY", "END"});
  make_set("CONDUCT", {}, {});
  make_set("CONDUCT1", {}, {});
  GENJAC(15, 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(node_count(), 10);
  const std::int32_t set = set_named("CONDUCT2");
  ASSERT_NE(set, NONEPT());
  EXPECT_EQ(members(set, 10).size(), 2u);
  EXPECT_TRUE(members(set_named("CONDUCT"), 10).empty());
  EXPECT_TRUE(said("SET CONDUCT2"));
}

TEST_F(JacketTest, TheCommandLogReplaysTheJacket) {
  // Typed through the command loop with refused answers on the way; the
  // log keeps only what was accepted and builds the same jacket again.
  // A refused answer drops the rest of its line.
  const Lines typed = {"GENERATE BEAM JACKET 4-LEGGED 20 10 0 16 8 100 120",
                       "50 40",
                       "END SECTIONS LEGS ALL-ELEVATIONS 99",
                       "7 END END BRACINGS X-BRACINGS ALL-ROWS ALL-ELEVATIONS END CONDUCTORS 9",
                       "1 1 END BEAMS END",
                       "END",
                       "EXIT"};
  const auto run = [&](const Lines& lines) {
    model(lines);
    section(7);
    edit_command_handlers().GENJAC = GENJAC;
    keep_next_numbers();
    MS5048(1);
  };
  run(typed);
  const std::int32_t nodes = node_count();
  const std::int32_t elements = element_count();
  EXPECT_EQ(nodes, 12 + 4 + 3);
  EXPECT_EQ(section_at(10011, 1), 7);
  Lines replay = journal();
  ASSERT_FALSE(replay.empty());
  replay.push_back("EXIT");
  run(replay);
  EXPECT_EQ(node_count(), nodes);
  EXPECT_EQ(element_count(), elements);
  expect_at(500011, 1, 1, 0);
  // Bay from 50 to 100: the first diagonal runs from (-9, 4.5, 50) to
  // (8, 4, 100) and reaches X = 0 at 9/17 of its length.
  expect_at(301121, 0, 4.5f - 0.5f * 9.0f / 17.0f, 50 + 450.0f / 17.0f);
}

}  // namespace
}  // namespace blm
