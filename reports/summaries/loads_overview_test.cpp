// Loads overview: the counts of the four views, blank zeros, the load-case
// selection, and inertia loads of kinds without a column.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_test_support.h"

namespace blm {
namespace {

using summary_test::Row;

class LoadsOverviewTest : public summary_test::SummaryTest {
 protected:
  // Load case 1: gravity, a rotation, two forces on node 1 and one on node
  // 2, a prescribed displacement, a point force and a distributed load on
  // beam 3, an element temperature. Load case 2: one node temperature
  // (first derivative). Load case 3: a rigid-body acceleration as READ
  // stores it (inertia kind 2).
  void loads_of_every_kind() {
    model_lines({});
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    element(15, 3, 1, 2);
    gravity(1, {0, 0, -9.81f});
    load(1, 1, NONEPT(), 4, {0, 0}, {0, 0, 0, 0, 0, 1, 1, 0});
    node_force(1, 1, {1});
    node_force(1, 1, {2});
    node_force(1, 2, {3});
    load(1, 2, node_of(2), 1, {0, 1}, std::vector<float>(12, 0.0f));
    beam_load(1, 3, 2, {5, 0, 0, 0, -1});
    beam_load(1, 3, 1, {0, 0, 0, 0, -1, 0, 0, -1});
    load(1, 4, element_of(3), 5, {0, 1, 2, 0, 1}, {20, 0, 0});
    load(2, 2, node_of(1), 5, {0, 2}, std::vector<float>(12, 0.0f));
    load(3, 1, NONEPT(), 2, {0, 0}, std::vector<float>(9, 1.0f));
  }

  std::vector<std::string> view(std::int32_t mode, std::int32_t zeros = 0,
                                std::int32_t flag = 0) {
    return to_window([=] { PRILOV(mode, 1, 24, zeros, flag, 1); });
  }

  std::vector<std::string> heading(std::vector<std::string> columns) const {
    std::vector<std::string> lines = {"", superelement_row(), ""};
    for (std::string& c : columns) lines.push_back(report_test::trimmed(c));
    return lines;
  }
};

TEST_F(LoadsOverviewTest, GeneralView) {
  loads_of_every_kind();
  std::vector<std::string> expected = heading(
      {"              N U M B E R   O F   L O A D S", "LOADCASE    INERTIA     NODAL       ELEMENTAL",
       "----------  ----------  ----------  ----------"});
  expected.push_back(Row().right(1, 10, "1").right(13, 22, "2").right(25, 34, "4").right(37, 46, "3"));
  expected.push_back(Row().right(1, 10, "2").right(25, 34, "1"));
  expected.push_back(Row().right(1, 10, "3"));
  EXPECT_EQ(view(1), expected);
}

TEST_F(LoadsOverviewTest, NodalElementalAndInertiaViews) {
  loads_of_every_kind();
  auto lines = view(2);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[7], std::string(Row().right(1, 8, "1").right(11, 18, "3").right(21, 28, "1")));
  // Only a first derivative: TEMP. shows 0 beside it.
  EXPECT_EQ(lines[8], std::string(Row().right(1, 8, "2").right(51, 58, "0").right(61, 68, "1")));
  EXPECT_EQ(lines[9], "       3");

  lines = view(3);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "          N U M B E R       O F       E L E M E N T A L      L O A D S");
  EXPECT_EQ(lines[7], std::string(Row().right(1, 8, "1").right(11, 18, "1").right(21, 28, "1")
                                      .right(61, 68, "1")));

  lines = view(4, 1);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4], "LOADCASE    GRAVITY     ROT. ACC.");
  EXPECT_EQ(lines[6], std::string(Row().right(1, 10, "1").right(13, 22, "1").right(25, 34, "1")));
  EXPECT_EQ(lines[7], std::string(Row().right(1, 10, "2").right(13, 22, "0").right(25, 34, "0")));
  EXPECT_EQ(lines[8], std::string(Row().right(1, 10, "3").right(13, 22, "0").right(25, 34, "0")));
}

TEST_F(LoadsOverviewTest, PickedLoadCaseAndEmptyOverview) {
  loads_of_every_kind();
  mark(1, 0);
  mark(2, 1);
  mark(3, 0);
  const auto lines = view(1, 0, 1);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6], std::string(Row().right(1, 10, "2").right(25, 34, "1")));
  model_lines({});
  EXPECT_TRUE(view(1).empty());
  EXPECT_TRUE(said("NO LOADCASES TO BE PRINTED"));
  EXPECT_TRUE(to_print_file([] { PRILOV(3, 0, 60, 0, 0, 0); }).empty());
}

}  // namespace
}  // namespace blm
