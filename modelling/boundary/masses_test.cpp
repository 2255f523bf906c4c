// MASS-ON-NODE, CHANGE MASS-ON-NODE and DELETE MASS-ON-NODE.
#include "modelling/boundary/boundary_test_support.h"

namespace blm {
namespace {

using bnd_test::ConditionTest;
using bnd_test::Six;

class MassTest : public ConditionTest {
 protected:
  // MASSCM returns the selection result or -1, so 99 still standing after a call would show that
  // the status was not written.
  std::int32_t status_ = 99;
};

TEST_F(MassTest, MassOnNodeAddsToWhatTheNodeCarriesAndSaysSo) {
  model({"5 NO", "10 0 0 0 0 0", "5 NO", "10 0 0 0 0 2.5"}, {4, 5});
  MASSCM(1, status_);
  EXPECT_EQ(status_, 1);
  EXPECT_EQ(masses(5), (Six{10, 0, 0, 0, 0, 0}));
  // The message depends on the mass the node had before the addition, so the first run from zero
  // gives none. The second finds 10, adds 10 to make 20, and reports it.
  EXPECT_EQ(lines_with("MASS ACCUMULATED"), 0);

  MASSCM(1, status_);
  EXPECT_EQ(masses(5), (Six{20, 0, 0, 0, 0, 2.5f}));
  EXPECT_EQ(masses(4), Six{});
  EXPECT_EQ(lines_holding("MASS ACCUMULATED"),
            std::vector<std::string>{"    * MASS ACCUMULATED ON NODE      5"});
}

TEST_F(MassTest, ValuesAreAskedAxisByAxis) {
  // One value to a line makes each of the six prompts appear; the first three use the translation
  // text and the last three the rotation text, each with X, Y, Z.
  model({"1 NO", "1", "2", "3", "4", "5", "6"}, {1});
  MASSCM(1, status_);
  EXPECT_EQ(masses(1), (Six{1, 2, 3, 4, 5, 6}));
  const auto out = out_lines();
  for (const char* prompt : {"TRANSLATION MASS X", "TRANSLATION MASS Y", "TRANSLATION MASS Z",
                             "ROTATIONAL MASS X", "ROTATIONAL MASS Z"})
    EXPECT_TRUE(program_test::has_line(out, prompt)) << prompt;
}

TEST_F(MassTest, ChangeAndDeleteSkipNodesWithoutMassNamingTheFirstFiveThenTheCount) {
  struct Case {
    std::int32_t mode;
    std::vector<std::string> lines;
  };
  // CHANGE asks its six values before it looks at the nodes, so it needs the line of ones even
  // though no node takes them. DELETE asks nothing after the selection.
  const Case cases[] = {{2, {"ALL", "1 1 1 1 1 1"}}, {3, {"ALL"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    model(c.lines, {1, 2, 3, 4, 5, 6, 7});
    MASSCM(c.mode, status_);
    EXPECT_EQ(status_, 1);
    for (std::int32_t n = 1; n <= 7; ++n) EXPECT_EQ(masses(n), Six{});
    EXPECT_EQ(lines_holding("HAS NO MASS"),
              (std::vector<std::string>{"   ** NODE      1 HAS NO MASS", "   ** NODE      2 HAS NO MASS",
                                        "   ** NODE      3 HAS NO MASS", "   ** NODE      4 HAS NO MASS",
                                        "   ** NODE      5 HAS NO MASS"}));
    // The count is the total of 7, not the two nodes left unnamed.
    EXPECT_EQ(lines_holding("NODES HAVE NO MASS"),
              std::vector<std::string>{"   **    7 NODES HAVE NO MASS"});
  }
}

// Five is the limit: each node is still named, so closing the list adds no total.
TEST_F(MassTest, FiveNodesWithoutMassGiveNoCount) {
  model({"ALL"}, {1, 2, 3, 4, 5});
  MASSCM(3, status_);
  EXPECT_EQ(lines_with("HAS NO MASS"), 5);
  EXPECT_EQ(lines_with("NODES HAVE NO MASS"), 0);
}

TEST_F(MassTest, ChangeOffersTheFirstSelectedNodesValuesAndReplacesThem) {
  // Defaults come from node 2, the first selected one, not from node 1. Empty lines keep them, and
  // 7 replaces the fourth value.
  model({"2 3 NO", "", "", "", "7", "", ""}, {1, 2, 3});
  set_masses(1, {9, 9, 9, 9, 9, 9});
  set_masses(2, {1, 2, 3, 4, 5, 6});
  set_masses(3, {0, 0, 0, 0, 0, 8});
  MASSCM(2, status_);
  EXPECT_EQ(masses(2), (Six{1, 2, 3, 7, 5, 6}));
  // All six values are replaced, so the 8 of node 3 is lost to the 6 offered from node 2.
  EXPECT_EQ(masses(3), (Six{1, 2, 3, 7, 5, 6}));
  EXPECT_EQ(masses(1), (Six{9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(lines_with("HAS NO MASS"), 0);
}

TEST_F(MassTest, DeleteZeroesNodesWithAnyMassEvenRotationalZOnly) {
  model({"1 2 NO"}, {1, 2, 3});
  // A single value in the sixth place already counts as mass.
  set_masses(1, {0, 0, 0, 0, 0, 0.5f});
  set_masses(2, {3, 3, 3, 0, 0, 0});
  set_masses(3, {4, 0, 0, 0, 0, 0});
  MASSCM(3, status_);
  EXPECT_EQ(masses(1), Six{});
  EXPECT_EQ(masses(2), Six{});
  EXPECT_EQ(masses(3), (Six{4, 0, 0, 0, 0, 0}));
  EXPECT_EQ(lines_with("HAS NO MASS"), 0);
}

TEST_F(MassTest, AnAbortChangesNothingAndSetsTheStatusWord) {
  struct Case {
    std::vector<std::string> lines;
  };
  // The first case aborts at the third value, the second at the selection. Values are gathered
  // before the loop over the nodes, so the two fives reach no node.
  const Case cases[] = {{{"1 NO", "5 5 .."}}, {{".."}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    model(c.lines, {1});
    set_masses(1, {1, 0, 0, 0, 0, 0});
    MASSCM(1, status_);
    EXPECT_EQ(status_, -1);
    EXPECT_EQ(masses(1), (Six{1, 0, 0, 0, 0, 0}));
  }
}

}  // namespace
}  // namespace blm
