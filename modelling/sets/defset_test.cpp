// DEFINE SET, CHANGE SET and DELETE SET: name refusals, the set algebra
// with node and element selections, the pick list of set names, and aborts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modelling/sets/sets.h"
#include "modelling/sets/sets_test_support.h"

namespace blm {
namespace {

using sel_test::picture;
using sel_test::SelTest;

class DefSetTest : public SelTest {
 protected:
  // Nodes 1..20 on the X axis; elements 101..119 between consecutive nodes.
  void model(std::vector<std::string> lines) {
    type(std::move(lines));
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    for (std::int32_t n = 1; n <= 20; ++n) node(n, static_cast<float>(n), 0, 0);
    for (std::int32_t n = 1; n < 20; ++n) element(100 + n, n, n + 1);
  }

  static void defset(std::int32_t mode) { DEFSET(mode); }

  // A named set made directly, with the given nodes.
  static std::int32_t named(std::string_view name, std::vector<std::int32_t> nodes) {
    std::int32_t set = NONEPT(), isutp = 0, isuin = 0, status = 0;
    NEWSET(set);
    DMPNAM(set, name, static_cast<std::int32_t>(name.size()));
    WHCSEL(isutp, isuin, status);
    TYPSET(set, isutp, isuin, 10);
    TYPSET(set, isutp, isuin, 20);
    for (std::int32_t n : nodes) ADDSET(set, isutp, isuin, 10, node_of(n));
    return set;
  }
};

TEST_F(DefSetTest, UnionSubtractionAndIntersectionWithNodeSelections) {
  model({"A", "UNION-WITH NODE GROUP 1 10 1 NO", "SUBTRACT-BY NODE 5 NO", "END",
         "A", "INTERSECTION-WITH NODE GROUP 8 20 1 NO", "END"});
  defset(1);
  const std::int32_t a = set_named("A");
  ASSERT_NE(a, NONEPT());
  EXPECT_EQ(members(a, 10), (std::vector<std::int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
  defset(2);
  EXPECT_EQ(members(a, 10), (std::vector<std::int32_t>{8, 9, 10}));
  EXPECT_EQ(members(a, 20), (std::vector<std::int32_t>{}));
}

TEST_F(DefSetTest, EachSelectionTouchesOnlyItsOwnMemberKind) {
  model({"MIXED", "UNION-WITH ELEMENT GROUP 101 105 1 NO", "UNION-WITH NODE 1 2 3 NO",
         "INTERSECTION-WITH NODE 2 NO", "SUBTRACT-BY ELEMENT 101 NO",
         "INTERSECTION-WITH ELEMENT GROUP 103 119 1 NO", "END"});
  defset(1);
  const std::int32_t set = set_named("MIXED");
  EXPECT_EQ(members(set, 10), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(members(set, 20), (std::vector<std::int32_t>{103, 104, 105}));
}

TEST_F(DefSetTest, NewNameRefusals) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  };
  const Case cases[] = {
      {{"ABCDEFGHI", "B", "END"}, "SET name limited to 8 characters"},
      {{"1AB", "B", "END"}, "Illegal character in 1AB"},
      {{"A*B", "B", "END"}, "Illegal character in A*B"},
      {{"A\xc3\x84" "B", "B", "END"}, "Illegal character in A\xc3\x84" "B"},
      {{"OLD", "B", "END"}, "The name OLD      is used. Please give a new name"},
      {{"old", "B", "END"}, "is used. Please give a new name"},  // names are case-blind
  };
  for (const Case& c : cases) {
    model(c.lines);
    named("OLD", {});
    defset(1);
    EXPECT_TRUE(said(c.message)) << c.lines[0];
    EXPECT_FALSE(said("ILLEGAL USE")) << c.lines[0];  // a plain refusal, no internal fault
    EXPECT_NE(set_named("B"), NONEPT()) << c.lines[0];
    EXPECT_EQ(set_count(), 2) << c.lines[0];
  }
}

TEST_F(DefSetTest, UnknownSetToChangeOrDelete) {
  for (std::int32_t mode : {2, 3}) {
    model({"NOSET", "ABCDEFGHI", "END"});
    defset(mode);
    EXPECT_TRUE(said("SET NOSET    does not exist. Please give a new name")) << mode;
    EXPECT_TRUE(said("SET name limited to 8 characters")) << mode;
    EXPECT_EQ(set_count(), 0) << mode;
  }
}

TEST_F(DefSetTest, EmptySetIsKeptAndItsNameCanBeUsedAgainAfterDeletion) {
  model({"B", "END", "B", "B", "", "B", "END"});
  defset(1);
  const std::int32_t b = set_named("B");
  ASSERT_NE(b, NONEPT());
  EXPECT_EQ(members(b, 10), (std::vector<std::int32_t>{}));
  EXPECT_EQ(picture().set_list.count("B"), 1u);

  defset(3);
  EXPECT_EQ(set_named("B"), NONEPT());
  EXPECT_EQ(set_count(), 0);
  EXPECT_EQ(picture().set_list.count("B"), 0u);

  // The blank answer takes the default END of the first operation.
  defset(1);
  EXPECT_NE(set_named("B"), NONEPT());
  EXPECT_EQ(picture().set_list.count("B"), 1u);
  EXPECT_FALSE(said("is used"));

  // END at the name: nothing made.
  defset(1);
  EXPECT_EQ(set_count(), 1);
}

TEST_F(DefSetTest, AbortedSelectionChangesNothingAndLeavesNoTemporarySet) {
  model({"KEEP", "UNION-WITH NODE GROUP 1 ..", "UNION-WITH"});
  const std::int32_t keep = named("KEEP", {4, 5});
  defset(2);
  EXPECT_EQ(members(keep, 10), (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(set_count(), 1);
}

TEST_F(DefSetTest, AbortAtTheNameMakesNothing) {
  model({".."});
  defset(1);
  EXPECT_EQ(set_count(), 0);
  EXPECT_TRUE(picture().set_list.empty());
}

}  // namespace
}  // namespace blm
