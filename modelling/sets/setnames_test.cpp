// Set names and sets from the selection: the character check, END and
// abort at the name, sets filled from a selection, and removal of a record
// from every set.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modelling/sets/sets.h"
#include "modelling/sets/sets_test_support.h"

namespace blm {
namespace {

using sel_test::SelTest;

class SetNamesTest : public SelTest {
 protected:
  void fresh(std::vector<std::string> lines) {
    type(std::move(lines));
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
  }

  // Nodes 1..4 on the X axis, elements 11 (1-2), 12 (2-3), 13 (3-4).
  void small_model(std::vector<std::string> lines) {
    fresh(std::move(lines));
    for (std::int32_t n = 1; n <= 4; ++n) node(n, static_cast<float>(n), 0, 0);
    for (std::int32_t k = 0; k < 3; ++k) element(11 + k, 1 + k, 2 + k);
  }

  // The second line of the illegal-character report, lined up with the
  // first: the caret's column within the name (-1 when there is none).
  int caret_column() {
    const std::vector<std::string> lines = out_lines();
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      const std::size_t at = lines[k].find("Illegal character in ");
      if (at == std::string::npos) continue;
      const std::size_t caret = lines[k + 1].find('^');
      if (caret == std::string::npos) return -1;
      return static_cast<int>(caret) - static_cast<int>(at) - 21;
    }
    return -1;
  }
};

TEST_F(SetNamesTest, NameCharacterCheck) {
  struct Case {
    std::vector<std::string> lines;
    std::int32_t kind;
    std::string name;  // 8 characters
    std::int32_t len;
    std::int32_t flag;
    int caret;         // column of the refused character, -1 none
  };
  const Case cases[] = {
      {{"A1"}, 1, "A1      ", 2, 0, -1},
      {{"1A", "B2"}, 1, "B2      ", 2, 0, 0},
      {{"AB*", "AB"}, 1, "AB      ", 2, 0, 2},
      {{"A&B", "AB"}, 1, "AB      ", 2, 0, 1},
      {{"AB*"}, 2, "AB*     ", 3, 1, -1},
      {{"A-B"}, 1, "A-B     ", 3, 0, -1},  // not a checked character
      {{"END"}, 1, "        ", 0, 0, -1},
      {{""}, 1, "        ", 0, 0, -1},      // the default is END
      {{".."}, 1, "        ", 0, 0, -1},
      // A long answer: the name holds its first 8 characters, LEN the
      // length as typed.
      {{"ABCDEFGHIJ"}, 1, "ABCDEFGH", 10, 0, -1},
  };
  for (const Case& c : cases) {
    fresh(c.lines);
    std::string name = "junk";
    std::int32_t len = -1, flag = -1;
    INPSNM(-301, c.kind, name, len, flag);
    const std::string what = c.lines[0];
    EXPECT_EQ(name, c.name) << what;
    EXPECT_EQ(len, c.len) << what;
    EXPECT_EQ(flag, c.flag) << what;
    EXPECT_EQ(caret_column(), c.caret) << what;
  }
}

TEST_F(SetNamesTest, SetsFromASelection) {
  small_model({"ALL", "GROUP 11 13 2", "NO", "GROUP 1 .."});
  std::int32_t nodes = NONEPT(), elements = NONEPT(), aborted = NONEPT();
  const std::int32_t before = set_count();
  SETNOD(nodes);
  SETELM(elements);
  SETNOD(aborted);
  EXPECT_EQ(members(nodes, 10), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(members(nodes, 20), (std::vector<std::int32_t>{}));
  EXPECT_EQ(members(elements, 20), (std::vector<std::int32_t>{11, 13}));
  // An aborted selection still leaves a new, empty set to the caller.
  EXPECT_NE(aborted, NONEPT());
  EXPECT_EQ(members(aborted, 10), (std::vector<std::int32_t>{}));
  EXPECT_EQ(set_count(), before + 3);
  // The selection used tag digit 3 and left the handlers' digit alone.
  EXPECT_EQ(marked_elements(1), (std::vector<std::int32_t>{}));
}

TEST_F(SetNamesTest, RemovalFromEverySet) {
  small_model({});
  std::int32_t isutp = 0, isuin = 0, status = 0;
  WHCSEL(isutp, isuin, status);
  std::int32_t a = NONEPT(), b = NONEPT(), c = NONEPT();
  NEWSET(a);
  NEWSET(b);
  NEWSET(c);
  for (std::int32_t set : {a, b}) {
    ADDSET(set, isutp, isuin, 10, node_of(2));
    ADDSET(set, isutp, isuin, 10, node_of(3));
    ADDSET(set, isutp, isuin, 20, element_of(12));
  }
  ADDSET(c, isutp, isuin, 10, node_of(3));
  REMALS(node_of(2), 10);
  REMALS(element_of(12), 20);
  EXPECT_EQ(members(a, 10), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(members(b, 10), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(members(c, 10), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(members(a, 20), (std::vector<std::int32_t>{}));
  EXPECT_EQ(members(b, 20), (std::vector<std::int32_t>{}));
}

}  // namespace
}  // namespace blm
