// RENUMBER NODE, ELEMENT, SECTION, MATERIAL and LOADCASE: the record keeps
// its pointer and everything that refers to it; refused numbers are asked
// again; equal or blank answers change nothing.
#include "modelling/renumber/renumber.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "modelling/sets/sets_test_support.h"

namespace blm {
namespace {

using sel_test::SelTest;

// Runs the five RENUMBER handlers on a small model built afresh by model(), with the typed answers
// queued beforehand, and checks which database pointer each number leads to afterwards. A test
// takes a record's pointer by its old number before it calls the handler, because that number may
// find nothing once the handler has run. The answers are used up in order by the prompts for old
// and new numbers, so their sequence decides which check each one meets.
class RenumberTest : public SelTest {
 protected:
  // Nodes 1, 2, 3; elements 11 (1-2) and 12 (2-3); sections 5 and 6, 5 on
  // both ends of 11; materials 3 and 7 (7 on 12); load cases 1, 2 and 3,
  // each with a force on node 1.
  void model(std::vector<std::string> lines) {
    type(std::move(lines));
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    for (std::int32_t n = 1; n <= 3; ++n) node(n, static_cast<float>(n), 0, 0);
    element(11, 1, 2);
    element(12, 2, 3);
    const float values[14] = {2, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    std::int32_t pointer = NONEPT(), status = 0;
    for (std::int32_t n : {5, 6}) {
      // Kind 1 is stored with 14 values, the count the section command gives a new record of that
      // kind.
      NEWSCT(n, 1, 0, values, 14, pointer, status);
      ASSERT_EQ(status, 0);
    }
    // The element holds the pointer of section 5, not the number 5, which is why a later
    // renumbering needs no change here.
    PELIP(element_of(11), 1, 8, section(5));
    PELIP(element_of(11), 2, 8, section(5));
    for (std::int32_t n : {3, 7}) {
      NEWMAT(n, 1, values, 5, pointer, status);
      ASSERT_EQ(status, 0);
    }
    // The material is put at position 0 of the element, while the sections above go to its ends 1
    // and 2.
    PELIP(element_of(12), 0, 7, material(7));
    for (std::int32_t lc : {1, 2, 3}) {
      const std::int32_t index[2] = {3, 1};
      std::int32_t load = NONEPT();
      // No other call makes the load cases: storing a load under number lc is what lets
      // loadcase(lc) find one.
      NEWLOD(lc, 2, node_of(1), 2, index, 1, 12, load, status);  // a force
      ASSERT_EQ(status, 0);
    }
    // The records were made directly, so the next free numbers are set by hand to one past the
    // highest, 3 + 1 and 12 + 1. The handlers must leave them alone.
    command_state().next_node = 4;
    command_state().next_element = 13;
  }
};

using Handler = void (*)();

TEST_F(RenumberTest, RecordTakesTheNewNumberAndKeepsItsPointer) {
  struct Case {
    Handler handler;
    std::int32_t (*find)(std::int32_t);
    std::int32_t old_number, new_number;
  };
  // Load case 3 to 4 gives no gap warning: the store looks up 4 - 1 = 3 before writing the new
  // number, and still finds the record being renumbered.
  const Case cases[] = {
      {RNNODE, node_of, 2, 20},         {RNELEM, element_of, 12, 40},
      {RNSECT, section, 5, 9},          {RNMATE, material, 3, 8},
      {RNLDCS, loadcase, 3, 4},
  };
  for (const Case& c : cases) {
    model({std::to_string(c.old_number) + " " + std::to_string(c.new_number), "END"});
    const std::int32_t record = c.find(c.old_number);
    ASSERT_NE(record, NONEPT());
    c.handler();
    EXPECT_EQ(c.find(c.new_number), record) << c.old_number;
    EXPECT_EQ(c.find(c.old_number), NONEPT()) << c.old_number;
    EXPECT_FALSE(said("WARNING:")) << c.old_number;
    EXPECT_EQ(command_state().next_node, 4);
    EXPECT_EQ(command_state().next_element, 13);
  }
  // The node pick item is on while the old node number is asked.
  model({"1 5", "END"});
  // Clears the pick history left by the cases above, so that only the next run is counted.
  sel_test::picture() = sel_test::Picture{};
  RNNODE();
  // Two rounds of on and off: one for the old number 1, one for the prompt that END answers. The
  // item is switched off before the answer is examined, so leaving the command does not leave it
  // on.
  EXPECT_EQ(sel_test::picture().node_pick_history, (std::vector<std::int32_t>{1, 0, 1, 0}));
}

TEST_F(RenumberTest, ReferencesFollowTheRenumberedRecord) {
  // Each END stops one handler, so the three groups must stand in the order of the calls: section,
  // node, material.
  model({"5 9", "END", "2 20", "END", "7 70", "END"});
  const std::int32_t old_section = section(5);
  const std::int32_t middle = node_of(2);
  RNSECT();
  RNNODE();
  RNMATE();
  std::int32_t at1 = NONEPT(), at2 = NONEPT(), mat = NONEPT();
  GELIP(element_of(11), 1, 8, at1);
  GELIP(element_of(11), 2, 8, at2);
  GELIP(element_of(12), 0, 7, mat);
  EXPECT_EQ(at1, old_section);
  EXPECT_EQ(at2, old_section);
  EXPECT_EQ(mat, material(70));
  // The count goes in as the room in the buffer, 36, and comes back as the number of values
  // stored, 14.
  std::int32_t number = 0, kind = 0, extra = 0, count = 36;
  float values[36] = {};
  GSCTP(old_section, number, kind, extra, values, count);
  EXPECT_EQ(number, 9);
  EXPECT_EQ(count, 14);
  EXPECT_FLOAT_EQ(values[0], 2.0f);
  std::int32_t nodes[2] = {};
  std::int32_t nnod = 0;
  GELBIP(element_of(12), 2, nodes, nnod);
  EXPECT_EQ(nodes[0], middle);
  EXPECT_EQ(node_number(middle), 20);
}

TEST_F(RenumberTest, RefusedNumbersAreAskedAgain) {
  struct Case {
    Handler handler;
    std::vector<std::string> lines;
    std::vector<const char*> messages;
    std::int32_t (*find)(std::int32_t);
    std::int32_t old_number, new_number;  // the renumbering that was done
  };
  // In the node case 99 and 0 fail as old numbers. Then 1 is accepted and 3, -2 and 30 all answer
  // the new-number prompt, since a refusal there does not ask for the old number again.
  const Case cases[] = {
      {RNNODE, {"99", "0", "1 3", "-2", "30", "END"},
       {"NODE     99 UNDEFINED", "NODE      0 IS OUTSIDE LEGAL RANGE", "NODE      3 ALREADY DEFINED",
        "NODE     -2 IS OUTSIDE LEGAL RANGE"},
       node_of, 1, 30},
      {RNELEM, {"99", "11 12", "0", "30", "END"},
       {"ELEMENT     99 UNDEFINED", "ELEMENT     12 ALREADY DEFINED",
        "ELEMENT      0 IS OUTSIDE LEGAL RANGE"},
       element_of, 11, 30},
      {RNSECT, {"4", "5 6", "0", "-3", "30", "END"},
       {"SECTION      4 UNDEFINED", "SECTION      6 ALREADY DEFINED",
        "SECTION      0 IS OUTSIDE LEGAL RANGE", "SECTION     -3 IS OUTSIDE LEGAL RANGE"},
       section, 5, 30},
      {RNMATE, {"4", "3 7", "0", "30", "END"},
       {"MATERIAL      4 UNDEFINED", "MATERIAL      7 ALREADY DEFINED",
        "MATERIAL      0 IS OUTSIDE LEGAL RANGE"},
       material, 3, 30},
      {RNLDCS, {"9", "1 2", "0", "30", "END"},
       {"LOADCASE      9 DOES NOT EXIST", "LOADCASE      2 ALREADY EXISTS",
        "LOADCASE      0 IS OUTSIDE LEGAL RANGE"},
       loadcase, 1, 30},
  };
  for (const Case& c : cases) {
    model(c.lines);
    const std::int32_t record = c.find(c.old_number);
    c.handler();
    for (const char* message : c.messages) EXPECT_TRUE(said(message)) << message;
    EXPECT_EQ(c.find(c.new_number), record) << c.lines[0];
  }
}

// An equal number is accepted before the check for a free one, which would otherwise find the
// record itself and report it as already defined. The store is skipped as well.
TEST_F(RenumberTest, EqualOrBlankNewNumberChangesNothing) {
  struct Case {
    Handler handler;
    std::vector<std::string> lines;
    std::int32_t (*find)(std::int32_t);
    std::int32_t kept, other;
  };
  // Same number, blank answer (the default is the old number), then an
  // abort before the last line.
  const Case cases[] = {
      {RNNODE, {"2 2", "2", "", "1", "..", "1 5"}, node_of, 2, 1},
      {RNELEM, {"12 12", "12", "", "11", "..", "11 5"}, element_of, 12, 11},
      {RNSECT, {"6 6", "6", "", "5", "..", "5 1"}, section, 6, 5},
      {RNMATE, {"7 7", "7", "", "3", "..", "3 1"}, material, 7, 3},
      {RNLDCS, {"2 2", "2", "", "1", "..", "1 5"}, loadcase, 2, 1},
  };
  for (const Case& c : cases) {
    model(c.lines);
    const std::int32_t kept = c.find(c.kept), other = c.find(c.other);
    c.handler();
    EXPECT_EQ(c.find(c.kept), kept) << c.lines[0];
    EXPECT_EQ(c.find(c.other), other) << c.lines[0];
    EXPECT_FALSE(said("ALREADY")) << c.lines[0];
    EXPECT_FALSE(said("UNDEFINED")) << c.lines[0];
  }
}

// For 2 to 5 the store looks for load case 4, finds none, warns and still writes the number. That
// frees 2 for the second run, which moves 3 there.
TEST_F(RenumberTest, LoadCaseWithAGapBelowIsRenumberedWithAWarning) {
  model({"2 5", "END", "3 2", "END"});
  const std::int32_t two = loadcase(2);
  RNLDCS();
  EXPECT_EQ(loadcase(5), two);
  EXPECT_TRUE(said("LOAD CASE BELOW ACTUAL LOAD CASE DOES NOT EXIST. BE"));
  EXPECT_TRUE(said("AWARE THAT EMPTY LOAD CASE NUMBERS WILL CAUSE EMPTY LOAD"));
  EXPECT_TRUE(said("VECTORS IN DAVLIN AND THEREBY UNNECCESSARY PROCESSING."));
  // The first run's warning stays among the messages, so the second run is judged by the count not
  // rising.
  const int warnings = times_said("WARNING:");
  // Load case 1 lies below 2: no warning.
  RNLDCS();
  EXPECT_EQ(times_said("WARNING:"), warnings);
}

// The copy starts with room for 64 values and accepts a read only when it leaves room over. With
// 81 values it must grow to 256 and read again before writing back.
TEST_F(RenumberTest, MaterialWithManyValuesIsRenumberedWhole) {
  model({"9 10", "END"});
  // A general spring between two nodes of six freedoms: 3 + 78 values.
  std::vector<float> values(81);
  // Each value equals its index, so a lost or shifted value can be recognised.
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k);
  std::int32_t spring = NONEPT(), status = 0;
  NEWMAT(9, 32, values.data(), 81, spring, status);
  ASSERT_EQ(status, 0);
  RNMATE();
  EXPECT_EQ(material(10), spring);
  std::vector<float> back(100);
  std::int32_t number = 0, kind = 0, count = 100;
  GMATP(spring, number, kind, back.data(), count);
  EXPECT_EQ(number, 10);
  EXPECT_EQ(kind, 32);
  ASSERT_EQ(count, 81);
  // Index 80 is the last value and lies beyond the first 64, so it survives only if the larger
  // read was used.
  EXPECT_FLOAT_EQ(back[80], 80.0f);
}

}  // namespace
}  // namespace blm
