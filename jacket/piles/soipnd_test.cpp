// Pile nodes along the soil profile, pile node numbers and the super-node
// count.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jacket/piles/pile_test_support.h"

namespace blm::pile_test {
namespace {

constexpr std::int32_t kBase = 14;  // number of the start node
constexpr std::int32_t kFirst = 900000 + kBase;

class SoipndTest : public PileTest {
 protected:
  // SOIPND for a vertical pile starting at Z (from a point ten above), tip
  // TIP, diameter 2.0.
  static std::int32_t place(float z, float tip, std::int32_t soil_id = 1) {
    const std::array<float, 3> a = {0.0f, 0.0f, z + 10.0f};
    const std::array<float, 3> b = {0.0f, 0.0f, z};
    std::int32_t status = 99;
    SOIPND(a, b, kBase, tip, 0, soil_id, 2.0f, status);
    return status;
  }

  // Z of the pile nodes, in number order from the first.
  static std::vector<float> pile_levels() {
    std::vector<float> z;
    for (std::int32_t k = 0;; ++k) {
      const std::int32_t p = node_of(kFirst + 100 * k);
      if (p == NONEPT()) return z;
      std::array<float, 3> x{};
      GNODXZ(p, x);
      EXPECT_FLOAT_EQ(x[0], 0.0f);
      EXPECT_FLOAT_EQ(x[1], 0.0f);
      z.push_back(x[2]);
    }
  }
};

void expect_levels(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "node " << i;
}

TEST_F(SoipndTest, NodesAtTheMiddlesOfTheSubLayersBelowTheFirstNodeAndAtTheTip) {
  struct Case {
    const char* name;
    float mudline;
    std::vector<std::array<float, 2>> divisions;
    float start;
    float tip;
    std::vector<float> z;
  };
  const Case cases[] = {
      // Levels -100, -110, -120, -125: the -120/-125 sub-layer has no middle
      // node, and -105 is not used since the mudline is not below the head.
      {"head at the mudline", -100.0f, {{-130.0f, 3.0f}}, -100.0f, -125.0f,
       {-100.02f, -115.0f, -125.0f}},
      {"head above the mudline", -100.0f, {{-130.0f, 3.0f}}, -90.0f, -125.0f,
       {-90.02f, -105.0f, -115.0f, -125.0f}},
      // A division of one layer adds only its bottom; the list ends at the
      // bottom of the last division.
      {"one-layer division", -100.0f, {{-110.0f, 1.0f}, {-130.0f, 2.0f}}, -99.0f, -200.0f,
       {-99.02f, -105.0f, -115.0f, -130.0f}},
      // The tip on a bottom that is not the deepest comes twice; the
      // empty interval adds no node.
      {"tip on a division bottom", -100.0f, {{-110.0f, 2.0f}, {-130.0f, 2.0f}}, -99.0f, -110.0f,
       {-99.02f, -102.5f, -107.5f, -110.0f}},
      {"mudline on the first bottom", -100.0f, {{-100.0f, 1.0f}, {-120.0f, 2.0f}}, -99.0f,
       -120.0f, {-99.02f, -100.0f, -105.0f, -120.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model({});
    soil(c.mudline, c.divisions);
    EXPECT_EQ(place(c.start, c.tip), 0);
    expect_levels(pile_levels(), c.z);
    EXPECT_EQ(picture().tolerance_at_highlight.size(), c.z.size());
  }
}

TEST_F(SoipndTest, LevelListHoldsAtMostOneHundredAndTwoLevels) {
  // Mudline 0 and 101 layers of 1: 100 boundaries and the bottom, 102
  // levels; one more layer gives 103.
  model({});
  soil(0.0f, {{-101.0f, 101.0f}});
  EXPECT_EQ(place(0.0f, -200.0f), 0);
  const std::vector<float> z = pile_levels();
  ASSERT_EQ(z.size(), 101u);
  EXPECT_FLOAT_EQ(z[1], -1.5f);
  EXPECT_FLOAT_EQ(z[99], -99.5f);
  EXPECT_FLOAT_EQ(z[100], -101.0f);

  model({});
  soil(0.0f, {{-102.0f, 102.0f}});
  EXPECT_EQ(place(0.0f, -200.0f), -1);
  EXPECT_TRUE(said("Allowable maximum number of pile nodes ( 101 ) exceeded"));
  EXPECT_EQ(node_count(), 0);
}

TEST_F(SoipndTest, RefusedSoilData) {
  struct Case {
    const char* name;
    bool parameters;
    float mudline;
    std::int32_t soil_id;
    const char* message;
  };
  const Case cases[] = {
      {"no soil parameters", false, -100.0f, 1, "Mudline level not defined !"},
      {"undefined mudline", true, 1234567.0f, 1, "Mudline level not defined !"},
      {"unknown soil ID", true, -100.0f, 2, "SOIL ID    2 is not defined !"},
      {"mudline below the first bottom", true, -130.0001f, 1,
       "Mudline is defined below 1st ZBOTM level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model({});
    if (c.parameters) soil_record(kSoilParameterKind, {1.0f, c.mudline, 1.0f, 1.0f});
    soil_record(kSoilProfileKind, {1.0f, 1.0f, -130.0f, 3.0f, 1.0f});
    EXPECT_EQ(place(-100.0f, -125.0f, c.soil_id), 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(node_count(), 0);
  }
}

TEST_F(SoipndTest, AxisMissingALevelPlaneEndsAfterTheFirstNode) {
  model({});
  soil(-100.0f, {{-130.0f, 3.0f}});
  const std::array<float, 3> a = {0.0f, 0.0f, -90.0f};
  const std::array<float, 3> b = {10.0f, 0.0f, -90.0f};
  std::int32_t status = 0;
  SOIPND(a, b, kBase, -125.0f, 0, 1, 2.0f, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(said("NO INTERSECTION"));
  EXPECT_EQ(node_count(), 1);
  EXPECT_FLOAT_EQ(at(kFirst)[0], 10.02f);
}

TEST_F(SoipndTest, PileNodeNumbersSkipTakenNumbers) {
  model({});
  node(kFirst, 0.0f, 0.0f, 0.0f);
  std::int32_t counter = 0, number = 0;
  PNODNO(kBase, counter, number);
  EXPECT_EQ(number, kFirst + 1);
  EXPECT_EQ(counter, 1);
  PNODNO(kBase, counter, number);
  EXPECT_EQ(number, kFirst + 100);
  EXPECT_EQ(counter, 2);

  // The last legal number taken: no number is left.
  node(10000000, 1.0f, 0.0f, 0.0f);
  counter = 0;
  PNODNO(10000000 - 900000, counter, number);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(times_said("IS OUTSIDE LEGAL RANGE"), 1);
}

TEST_F(SoipndTest, SuperNodesHaveAllSixCodesFour) {
  struct Case {
    std::vector<std::array<std::int32_t, 6>> records;
    std::int32_t count;
  };
  const Case cases[] = {
      {{}, 0},
      {{{4, 4, 4, 4, 4, 0}}, 0},
      {{kSuper, kSuper, kSuper}, 3},
      {{kSuper, {1, 1, 1, 1, 1, 1}, kSuper, {4, 4, 4, 4, 4, 2}}, 2},
  };
  for (const Case& c : cases) {
    model({});
    node(1, 0.0f, 0.0f, 0.0f);  // a node without a boundary record
    std::int32_t n = 2;
    for (const auto& codes : c.records) {
      const std::int32_t p = node(n++, 0.0f, 0.0f, 1.0f);
      std::int32_t record = NONEPT(), status = 0;
      NEWBND(0, codes, NONEPT(), record, status);
      PNODIP(p, 0, 2, record);
    }
    std::int32_t count = -1;
    CNTSUP(count);
    EXPECT_EQ(count, c.count);
  }
}

}  // namespace
}  // namespace blm::pile_test
