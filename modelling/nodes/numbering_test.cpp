// Node and element number checks and the numbering dialogues.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/numbering.h"
#include "modelling/nodes/node_test_support.h"
#include "modelling/nodes/nodes.h"

namespace blm {
namespace {

using node_test::NodeTest;

class NumberingTest : public NodeTest {
 protected:
  // A model with one beam, numbered NUMBER; the next free element number 1.
  static void one_element(std::int32_t number) {
    element(15, number, node(1, 0, 0, 0), node(2, 1, 0, 0));
    // Set after the element exists, so the tests start from 1 whatever the set-up did to the
    // counter.
    command_state().next_element = 1;
  }
};

// The last two rows pin the upper limit from both sides: 10000000 is accepted and 10000001 is
// refused. Mode 3 shows that an undefined node returns the mode itself rather than 1.
TEST_F(NumberingTest, NodeNumberChecks) {
  begin({});
  const std::int32_t seven = node(7, 0, 0, 0);
  struct Case {
    std::int32_t number;
    std::int32_t mode;
    std::int32_t result;
    std::int32_t pointer;
    const char* message;  // nullptr: silent
  };
  const Case cases[] = {
      {7, 0, 1, seven, nullptr},  // taken, silent probe
      {8, 0, 0, NONEPT(), nullptr},
      {7, 1, 0, seven, nullptr},
      {8, 3, 3, NONEPT(), "NODE      8 UNDEFINED"},
      {0, 0, 1, NONEPT(), "NODE      0 IS OUTSIDE LEGAL RANGE"},
      {10000001, 1, 1, NONEPT(), "NODE 10000001 IS OUTSIDE LEGAL RANGE"},
      {10000000, 0, 0, NONEPT(), nullptr},
  };
  for (const Case& c : cases) {
    const int before = static_cast<int>(messages().size());
    // The seed is no valid expectation in the table, so a call that failed to write the pointer
    // would be noticed.
    std::int32_t pointer = 12345;
    EXPECT_EQ(CHNDNO(c.number, c.mode, 0, pointer), c.result) << c.number;
    EXPECT_EQ(pointer, c.pointer) << c.number;
    const std::vector<std::string> now = messages();
    if (c.message == nullptr) {
      // An unchanged message count proves silence, which a search for one particular text could
      // not.
      EXPECT_EQ(static_cast<int>(now.size()), before) << c.number;
    } else {
      EXPECT_TRUE(said(c.message)) << c.number;
    }
  }
}

TEST_F(NumberingTest, FreeNumbers) {
  begin({});
  const std::int32_t a = node(1, 0, 0, 0);
  const std::int32_t b = node(2, 1, 0, 0);
  element(15, 5, a, b);
  std::int32_t pointer = 0;
  EXPECT_FALSE(NDFREE(2, pointer));
  EXPECT_EQ(pointer, b);
  EXPECT_TRUE(NDFREE(3, pointer));
  EXPECT_EQ(pointer, NONEPT());
  EXPECT_FALSE(ELFREE(5));
  EXPECT_TRUE(ELFREE(6));
  // Numbers outside the legal range count as free, without a lookup.
  EXPECT_TRUE(ELFREE(0));
  EXPECT_TRUE(ELFREE(10000001));
  // Beyond what the model database can key: free, and no database fault.
  EXPECT_TRUE(ELFREE(10000000));
  EXPECT_TRUE(ELFREE(-3));
  // Nodes 1 and 2 are taken, so the search from 1 ends at 3, while 4 is free and comes back
  // unchanged.
  EXPECT_EQ(skip_used_node_numbers(1), 3);
  EXPECT_EQ(skip_used_node_numbers(4), 4);
}

TEST_F(NumberingTest, AutoNodeNumbersSkipNumbersInUse) {
  begin({"AUTO"});
  node(4, 0, 0, 0);
  node(6, 0, 0, 0);
  // The counter is put on a number in use, so AUTO has to skip before the first number as well as
  // between 5 and 7.
  command_state().next_node = 4;
  std::array<std::int32_t, 3> numbers{};
  INPNNO(3, numbers);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(numbers, (std::array<std::int32_t, 3>{5, 7, 8}));
  EXPECT_EQ(command_state().next_node, 9);
}

TEST_F(NumberingTest, AutomaticNumberingAsksNothingAndLogsAuto) {
  // No answers are supplied, so the numbers can only come from the counter.
  begin({});
  SETAUT(1);
  JOURON();
  command_state().next_node = 20;
  std::array<std::int32_t, 2> numbers{};
  INPNNO(2, numbers);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(numbers, (std::array<std::int32_t, 2>{20, 21}));
  const std::vector<std::string> logged = journal();
  // One AUTO is logged for the whole request, not one for each number.
  ASSERT_EQ(logged.size(), 1u);
  // The two positions agree only if nothing but blanks stands before AUTO in the record.
  EXPECT_EQ(logged[0].find_first_not_of(' '), logged[0].find("AUTO"));
}

TEST_F(NumberingTest, AutomaticNumberingPastTheLastNumberEndsTheCommand) {
  begin({});
  SETAUT(1);
  command_state().next_node = 9999999;
  std::array<std::int32_t, 3> numbers{};
  INPNNO(3, numbers);
  // The refusal sets the termination flag, since asking again under automatic numbering would
  // repeat the same AUTO.
  EXPECT_NE(TRMNAT(), 0);
  EXPECT_TRUE(said("NODE 10000001 IS OUTSIDE LEGAL RANGE"));  // 9,999,999 + 3 - 1
}

TEST_F(NumberingTest, OneNodeNumberTypedOrAuto) {
  // The first call uses "3". The second reads "1", which is refused, and then takes the default
  // with the empty answer.
  begin({"3", "1", ""});
  node(1, 0, 0, 0);
  command_state().next_node = 2;
  std::array<std::int32_t, 1> number{};
  INPNNO(1, number);
  EXPECT_EQ(number[0], 3);
  // The typed 3 lifts the counter from 2 to 4, which is the default the second call ends up with.
  EXPECT_EQ(command_state().next_node, 4);
  // A taken number is refused and asked again with its own prompt.
  INPNNO(1, number);
  EXPECT_TRUE(said("NODE      1 ALREADY DEFINED"));
  EXPECT_TRUE(said("1 NODE NUMBERS"));
  EXPECT_EQ(number[0], 4);  // the default: the next free node number
}

TEST_F(NumberingTest, NodeSeriesRefusals) {
  // Step 0, then a negative step; then a series whose last number is out of
  // range (both first and step asked again); then one that meets node 120.
  begin({"STEP", "100", "0", "-10", "10", "9999999 1", "100 10", "200 10"});
  node(120, 0, 0, 0);
  std::array<std::int32_t, 3> numbers{};
  // The steps 0 and -10 are refused one by one, then 10 completes 100, 110, 120, which meets node
  // 120. The series from 9999999 ends at 10000001, 100 10 meets node 120 again, and 200 10 is
  // accepted.
  INPNNO(3, numbers);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(times_said("ILLEGAL STEP VALUE"), 2);
  EXPECT_TRUE(said("NODE 10000001 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("NODE    120 ALREADY DEFINED"));
  EXPECT_EQ(numbers, (std::array<std::int32_t, 3>{200, 210, 220}));
  // The refused series left the counter alone, so it stands one above 220.
  EXPECT_EQ(command_state().next_node, 221);
}

TEST_F(NumberingTest, NodeListRefusesARepeatedNumber) {
  // No node 7 exists, so the second 7 is refused only because the list already holds it. Only that
  // answer is backed up, and 9 completes the list.
  begin({"7 7", "9"});
  command_state().next_node = 1;
  std::array<std::int32_t, 2> numbers{};
  INPNNO(2, numbers);
  EXPECT_TRUE(said("NODE      7 ALREADY DEFINED"));
  EXPECT_EQ(numbers, (std::array<std::int32_t, 2>{7, 9}));
  EXPECT_EQ(command_state().next_node, 10);
}

TEST_F(NumberingTest, ElementSeriesMayRunDownwards) {
  // 50 is taken: the first series 60, 55, 50 meets it.
  begin({"STEP", "60 -5", "40 -5"});
  one_element(50);
  std::array<std::int32_t, 3> numbers{};
  INPENO(3, numbers);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_TRUE(said("ELEMENT     50 ALREADY DEFINED"));
  EXPECT_EQ(numbers, (std::array<std::int32_t, 3>{40, 35, 30}));
  // The counter follows the highest number, 40, and not the last one, 30.
  EXPECT_EQ(command_state().next_element, 41);
}

TEST_F(NumberingTest, ElementNumbersByAutoAndByList) {
  begin({"AUTO", "8 3 8", "4"});
  one_element(2);
  std::array<std::int32_t, 3> numbers{};
  INPENO(3, numbers);
  // Element 2 is in use, so AUTO goes from 1 to 3.
  EXPECT_EQ(numbers, (std::array<std::int32_t, 3>{1, 3, 4}));
  EXPECT_EQ(command_state().next_element, 5);
  INPENO(3, numbers);
  EXPECT_TRUE(said("ELEMENT      8 ALREADY DEFINED"));
  // AUTO handed out 3 and 4 before, but no element was created with them, so the list may still
  // use them. The second 8 is refused as a repeat and replaced by 4.
  EXPECT_EQ(numbers, (std::array<std::int32_t, 3>{8, 3, 4}));
}

// --- coordinate system of a new element ----------------------------------------------

class CoordinateSystemTest : public NodeTest {
 protected:
  // A model with a beam 1 along X, a beam 2 of zero length and
  // transformation 3; the terminal gives LINES.
  void model(std::vector<std::string> lines) {
    type(std::move(lines));
    // Each call starts a new model, so a test can call this repeatedly without meeting
    // transformations made earlier.
    restart("/STATUS=NEW /NAME=M");
    // A failed ASSERT in this helper returns from the helper only; the calling test carries on.
    ASSERT_EQ(open_model(), 0);
    const std::int32_t a = node(1, 0, 0, 0);
    const std::int32_t b = node(2, 10, 0, 0);
    // Node 3 lies on node 1, which is what gives beam 2 its zero length.
    const std::int32_t c = node(3, 0, 0, 0);
    element(15, 1, a, b);
    element(15, 2, a, c);
    const float values[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::int32_t status = 0;
    NEWTRN(3, values, three_, status);
    ASSERT_EQ(status, 0);
  }

  // Pointer to transformation 3, set again by each call of model().
  std::int32_t three_ = NONEPT();
};

TEST_F(CoordinateSystemTest, GlobalAndExistingTransformations) {
  model({"GLOBAL"});
  // The seed is neither null nor a pointer from the model, so the check shows that GLOBAL really
  // writes null.
  std::int32_t transformation = 99;
  INPCSY(transformation);
  EXPECT_EQ(transformation, NONEPT());
  model({"TRANSFORMATION 5", "3"});
  // Called through INPECS to show that the second name runs the same dialogue.
  INPECS(transformation);
  EXPECT_TRUE(said("TRANSFORMATION      5 UNDEFINED"));
  EXPECT_EQ(transformation, three_);
}

TEST_F(CoordinateSystemTest, LocalAxesOfAnElementInTheChosenOrder) {
  // Beam 1 runs along X: local x = (1,0,0), z = (0,0,1), y = (0,1,0).
  struct Case {
    const char* order;
    std::array<float, 12> values;
  };
  const Case cases[] = {
      {"X-Y-Z", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
      {"Z-X-Y", {0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
      {"Y-Z-X", {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"", {0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},  // Z-X-Y is the default
  };
  for (const Case& c : cases) {
    // Each wrong answer is refused at its own question: element 7 does not exist, beam 2 has no
    // axes, and transformation 3 is taken. Beam 1 and number 8 then succeed.
    model({"LOCAL 7", "2", "1," + std::string(c.order) + ",3", "8"});
    std::int32_t transformation = 99;
    INPCSY(transformation);
    EXPECT_TRUE(said("ELEMENT      7 UNDEFINED")) << c.order;
    EXPECT_TRUE(said("ELEMENT      2 HAS NO LOCAL COORDINATE SYSTEM")) << c.order;
    EXPECT_TRUE(said("TRANSFORMATION      3 ALREADY DEFINED")) << c.order;
    std::int32_t made = NONEPT();
    // The transformation is looked up by number as well, so the test shows that it was stored
    // under 8 and that INPCSY returned that same one.
    GIPTRN(8, made);
    // An ASSERT, because the values below can be read only from a transformation that exists.
    ASSERT_NE(made, NONEPT()) << c.order;
    EXPECT_EQ(transformation, made) << c.order;
    std::int32_t number = 0;
    std::array<float, 12> values{};
    GTRNP(made, number, values);
    // All twelve values are compared, so the three after the axes are checked to be zero too.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(values[i], c.values[i], 1e-6f) << c.order << " " << i;
  }
}

}  // namespace
}  // namespace blm
