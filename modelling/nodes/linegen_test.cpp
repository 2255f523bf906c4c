// Line questions, node and beam generation along a line, and the upkeep of
// node boundary records as elements come and go.
#include <array>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modelling/nodes/node_test_support.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"
#include "modeldb/putget/putget.h"

namespace blm {
namespace {

using node_test::NodeTest;

using Codes = std::array<std::int32_t, 6>;

// The node's six codes, or nothing when it has no boundary record.
std::optional<Codes> codes_of(std::int32_t node) {
  // Presetting the pointer to NONEPT lets an unset slot read as no record. GBNDP also returns the
  // record's number and link, which are dropped because the tests compare codes only.
  std::int32_t record = NONEPT();
  GNODIP(node, 0, 2, record);
  if (record == NONEPT()) return std::nullopt;
  Codes codes{};
  std::int32_t number = 0;
  std::int32_t link = NONEPT();
  GBNDP(record, number, codes, link);
  return codes;
}

// Makes a new record and hangs it on the node in the same pointer slot, 2, that codes_of reads
// back. A failed NEWBND ends only this helper: the node is then left unlinked and the calling test
// runs on.
void give_codes(std::int32_t node, const Codes& codes) {
  std::int32_t record = NONEPT();
  std::int32_t status = 0;
  NEWBND(0, codes, NONEPT(), record, status);
  ASSERT_EQ(status, 0);
  PNODIP(node, 0, 2, record);
}

// The first three codes belong to the translations and the last three to the rotations; -1 marks a
// rotation the node does not have, while 0 is a free one.
constexpr Codes kTrussOnly = {0, 0, 0, -1, -1, -1};

class BoundaryUpkeepTest : public NodeTest {
 protected:
  // Only nodes are made here, without records or elements, so each test starts from bare nodes and
  // adds what it needs. The members hold node pointers, not node numbers.
  void SetUp() override {
    NodeTest::SetUp();
    begin({});
    a_ = node(1, 0, 0, 0);
    b_ = node(2, 1, 0, 0);
    c_ = node(3, 0, 1, 0);
  }

  // UPDNBC before adding (MODE 0) or removing an element of TYPE at NODE;
  // its status.
  static std::int32_t upkeep(std::int32_t node, std::int32_t type, std::int32_t mode) {
    // Both outputs start at 7, a value no test expects, so the checks prove that UPDNBC wrote them
    // and did not merely leave a zero standing.
    std::int32_t flag = 7;
    std::int32_t status = 7;
    UPDNBC(node, type, mode, flag, status);
    EXPECT_EQ(flag, 0);
    return status;
  }

  std::int32_t a_ = NONEPT();
  std::int32_t b_ = NONEPT();
  std::int32_t c_ = NONEPT();
};

// The first call meets a node without elements or record and has to create the record. The second
// meets a node that already carries truss 1, where the codes must stay as they are and no warning
// may come.
TEST_F(BoundaryUpkeepTest, FirstTrussTakesTheRotationsAwayAndASecondChangesNothing) {
  EXPECT_EQ(upkeep(a_, 10, 0), 0);
  EXPECT_EQ(codes_of(a_), kTrussOnly);
  element(10, 1, a_, b_);
  EXPECT_EQ(upkeep(a_, 10, 0), 0);
  EXPECT_EQ(codes_of(a_), kTrussOnly);
  EXPECT_FALSE(said("NODES OF TRUSS MUST HAVE 3 DOF"));
}

TEST_F(BoundaryUpkeepTest, BeamAtATrussNodeWarnsAndGivesTheRotationsBack) {
  // Free translations: the record goes; a fixed one keeps it, rotations free.
  give_codes(a_, kTrussOnly);
  // Node b differs from a only in its x code of 1. Once the rotations return, a would hold six
  // zeros, which is the same as no record, while b still has {1, 0, 0, 0, 0, 0} to keep. Types 15
  // and 45 are both taken as beams here.
  give_codes(b_, {1, 0, 0, -1, -1, -1});
  element(10, 1, a_, b_);
  EXPECT_EQ(upkeep(a_, 15, 0), 0);
  EXPECT_TRUE(said("DAVLIN: NODES OF TRUSS MUST HAVE 3 DOF"));
  EXPECT_EQ(codes_of(a_), std::nullopt);
  EXPECT_EQ(upkeep(b_, 45, 0), 0);
  EXPECT_EQ(codes_of(b_), (Codes{1, 0, 0, 0, 0, 0}));
}

// The reverse order of arrival is not symmetrical: the beam already at the node needs its
// rotations, so the truss must not take them, and no record may appear as a side effect.
TEST_F(BoundaryUpkeepTest, TrussAtABeamNodeOnlyWarns) {
  element(15, 1, a_, b_);
  EXPECT_EQ(upkeep(a_, 10, 0), 0);
  EXPECT_TRUE(said("DAVLIN: NODES OF TRUSS MUST HAVE 3 DOF"));
  EXPECT_EQ(codes_of(a_), std::nullopt);
}

TEST_F(BoundaryUpkeepTest, RemovingTheLastElementGivesAllSixBack) {
  give_codes(a_, kTrussOnly);
  give_codes(b_, {0, 2, 0, -1, -1, -1});
  element(10, 1, a_, b_);
  // Mode 1 is called while element 1 is still in the model, so UPDNBC has to discount the element
  // that is about to go. Seen that way node a has nothing left, and its record of zeros
  // disappears; b keeps its record for the code 2 in y.
  EXPECT_EQ(upkeep(a_, 10, 1), 0);
  EXPECT_EQ(codes_of(a_), std::nullopt);
  EXPECT_EQ(upkeep(b_, 10, 1), 0);
  EXPECT_EQ(codes_of(b_), (Codes{0, 2, 0, 0, 0, 0}));
}

TEST_F(BoundaryUpkeepTest, RemovingTheBeamAmongTrussesTakesTheRotationsEvenWithConditions) {
  // All six freedoms carry a condition, so the test shows that the conditions on the rotations are
  // overwritten with -1 while those on the translations survive. Truss 2 is what remains at the
  // node once beam 1 is left out.
  give_codes(a_, {1, 1, 1, 1, 1, 1});
  element(15, 1, a_, b_);
  element(10, 2, a_, c_);
  EXPECT_EQ(upkeep(a_, 15, 1), 0);
  EXPECT_EQ(codes_of(a_), (Codes{1, 1, 1, -1, -1, -1}));
  // Without a record the node gets one.
  element(15, 3, b_, c_);
  element(10, 4, c_, a_);
  EXPECT_EQ(upkeep(c_, 15, 1), 0);  // c: beam 3, trusses 2 and 4
  EXPECT_EQ(codes_of(c_), kTrussOnly);
}

TEST_F(BoundaryUpkeepTest, OtherElementTypesLeaveTheRecordAlone) {
  give_codes(a_, kTrussOnly);
  element(10, 1, a_, b_);
  // Each type is tried at both kinds of node: a has a truss and a record, c has neither. Nothing
  // may be taken, given back or created, and the warning must stay silent.
  for (std::int32_t type : {18, 19, 40, 13}) {
    EXPECT_EQ(upkeep(a_, type, 0), 0) << type;
    EXPECT_EQ(upkeep(c_, type, 0), 0) << type;
    EXPECT_EQ(codes_of(a_), kTrussOnly) << type;
    EXPECT_EQ(codes_of(c_), std::nullopt) << type;
  }
  EXPECT_FALSE(said("NODES OF TRUSS"));
}

// --- lines: spacings, divisions, end nodes --------------------------------------------

// Node and element pointers handed to the drawers.
std::vector<std::int32_t>& highlighted() {
  // The drawing hooks are plain functions without an object to write to, so their list is a
  // function static. It outlives each test, which is why SetUp clears it.
  static std::vector<std::int32_t> h;
  return h;
}
// Nodes and elements go into one list in the order they are drawn, so comparing the whole list
// also proves that nothing else was highlighted.
void note_node(std::int32_t node, float) { highlighted().push_back(node); }
void note_element(std::int32_t element) { highlighted().push_back(element); }

class LineTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    highlighted().clear();
  }
  // The hooks are installed outside the fixture object, so they are taken out here before the base
  // class closes down; otherwise they would still be in place for the next test.
  void TearDown() override {
    reset_upper_seam();
    NodeTest::TearDown();
  }

  // A new model with nodes 1 at the origin and 2 at (10, 0, 0), the terminal
  // giving LINES.
  void line_model(std::vector<std::string> lines) {
    // The terminal lines are queued before the restart, and the nodes come last because they need
    // the open model. A test may call this repeatedly; n1_ and n2_ then point into the newest
    // model, and pointers kept from an earlier one must not be used.
    type(std::move(lines));
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    UpperSeam hooks;
    hooks.HILNOD = note_node;
    hooks.HILELM = note_element;
    install_upper_seam(hooks);
    n1_ = node(1, 0, 0, 0);
    n2_ = node(2, 10, 0, 0);
  }

  // INPSPC for DIVISIONS, then GENLND with nodes 101, 102, ...; the X
  // coordinates of the new nodes.
  std::vector<float> generated_x(std::int32_t divisions) {
    // INPSPC fills one spacing per division and the length they are measured against, and GENLND
    // consumes both. Four divisions therefore mean four spacings but only three new nodes, 101 to
    // 103.
    std::vector<float> spacings(static_cast<std::size_t>(divisions), -1.0f);
    float length = 0.0f;
    INPSPC(n1_, n2_, divisions, spacings, length);
    EXPECT_EQ(TRMNAT(), 0);
    const std::int32_t m = divisions - 1;
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 0; i < m; ++i) numbers.push_back(101 + i);
    // The chain holds the new nodes plus both end nodes, so it has m + 2 places: five for four
    // divisions. It carries node pointers, in order from n1_ to n2_.
    std::vector<std::int32_t> chain(static_cast<std::size_t>(m + 2), 0);
    std::int32_t status = 1;
    GENLND(n1_, n2_, m, numbers, spacings, length, 0, chain, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(chain.front(), n1_);
    EXPECT_EQ(chain.back(), n2_);
    std::vector<float> x;
    for (std::int32_t i = 0; i < m; ++i) {
      EXPECT_EQ(chain[static_cast<std::size_t>(i + 1)], node_of(101 + i));
      x.push_back(at(101 + i)[0]);
    }
    return x;
  }

  std::int32_t n1_ = NONEPT();
  std::int32_t n2_ = NONEPT();
};

TEST_F(LineTest, SpacingsPlaceTheNodes) {
  struct Case {
    std::int32_t divisions;
    std::vector<std::string> lines;
    std::vector<float> x;
    const char* message;
  };
  // The line is 10 long. When all spacings are given only their ratio counts: 1 1 2 adds up to 4,
  // so the nodes fall at 10 * 1/4 = 2.5 and 10 * 2/4 = 5. EVEN shares out what is left: after 1
  // and 2 there remain 7 for two divisions, 3.5 each, which puts the third node at 6.5. In the
  // case 6 6 EVEN the sum of 12 is refused and the list is asked for again.
  const Case cases[] = {
      {4, {"EVEN"}, {2.5f, 5.0f, 7.5f}, nullptr},
      {4, {""}, {2.5f, 5.0f, 7.5f}, nullptr},  // EVEN is the default
      {3, {"1 1 2"}, {2.5f, 5.0f}, nullptr},   // all given: relative
      {4, {"2 2 2 2"}, {2.5f, 5.0f, 7.5f}, nullptr},
      {3, {"2 EVEN"}, {2.0f, 6.0f}, nullptr},
      {3, {"4 4 EVEN"}, {4.0f, 8.0f}, nullptr},  // the last spacing places no node
      {4, {"1 2 EVEN"}, {1.0f, 3.0f, 6.5f}, nullptr},
      {4, {"6 6 EVEN", "EVEN"}, {2.5f, 5.0f, 7.5f}, "SUM OF SPACINGS EXCEEDS TRUE LENGTH"},
      {2, {"0", "-1", "4 EVEN"}, {4.0f}, "SPACING LESS THAN ZERO"},
  };
  for (const Case& c : cases) {
    // A new model for each case frees numbers 101 and up again; without it the second case would
    // run into the nodes of the first.
    line_model(c.lines);
    const std::vector<float> x = generated_x(c.divisions);
    ASSERT_EQ(x.size(), c.x.size()) << c.lines[0];
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_FLOAT_EQ(x[i], c.x[i]) << c.lines[0];
    if (c.message != nullptr) {
      EXPECT_TRUE(said(c.message)) << c.lines[0];
    }
    // The last new node is 100 + divisions - 1, and the next free number must stand one above it:
    // 104 after four divisions.
    EXPECT_EQ(command_state().next_node, 100 + c.divisions) << c.lines[0];
  }
}

TEST_F(LineTest, RefusedSpacingsLeaveNoneOfTheirAnswersInTheLog) {
  // 6 and 6 exceed the length of 10, so the whole first line is withdrawn. The second leaves 10 -
  // 3 = 7 for the other three divisions, 7/3 each.
  line_model({"6 6 EVEN", "3 EVEN"});
  JOURON();
  std::vector<float> spacings(4, 0.0f);
  float length = 0.0f;
  INPSPC(n1_, n2_, 4, spacings, length);
  WRILOG();
  const std::vector<std::string> logged = journal();
  ASSERT_EQ(logged.size(), 1u);
  // Leading blanks are cut off because only the answers matter here. The log holds the value as
  // formatted, 3.0, not the 3 that was typed.
  EXPECT_EQ(logged[0].substr(logged[0].find_first_not_of(' ')), "3.0 EVEN");
  EXPECT_FLOAT_EQ(spacings[0], 3.0f);
  EXPECT_FLOAT_EQ(spacings[1], 7.0f / 3.0f);
}

TEST_F(LineTest, NodeGenerationStopsAtATakenNumber) {
  line_model({});
  node(102, 5, 5, 5);
  const std::int32_t numbers[3] = {101, 102, 103};
  const float spacings[4] = {1, 1, 1, 1};
  std::int32_t chain[5] = {};
  std::int32_t status = 0;
  // The spacings add up to 4.0, the length passed in, while the nodes are 10 apart, so node 101
  // lands at 10 * 1/4 = 2.5. Number 102 is taken: 101 stays in the model and stays highlighted,
  // and 103 is never reached. A caller must expect a partly built line after a non-zero status.
  GENLND(n1_, n2_, 3, numbers, spacings, 4.0f, 0, chain, status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(at(101)[0], 2.5f);
  EXPECT_EQ(node_of(103), NONEPT());
  EXPECT_EQ(highlighted(), (std::vector<std::int32_t>{node_of(101)}));
}

TEST_F(LineTest, DivisionsBetweenTwoAndTheMaximum) {
  // 1 and 501 lie just outside the limits and each brings the message once; 500 shows that the
  // maximum itself is allowed.
  line_model({"1", "501", "500"});
  std::int32_t divisions = 0;
  INPDIV(500, divisions);
  EXPECT_EQ(divisions, 500);
  EXPECT_EQ(times_said("NO. OF DIVISIONS MIN 2, MAX 500"), 2);
}

TEST_F(LineTest, OneLineByItsEndNodes) {
  // Node 7 does not exist; node 1 twice starts again from the first.
  line_model({"7", "1", "1", "1 2"});
  std::int32_t a = 0, b = 0, c = 0, d = 0, end = 5;
  // The values of 9 show that INPLSP clears the crossing point even when just one line is asked
  // for; c and d likewise come back as NONEPT.
  float crossing[3] = {9, 9, 9};
  INPLSP(1, a, b, c, d, crossing, end);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(a, n1_);
  EXPECT_EQ(b, n2_);
  EXPECT_EQ(c, NONEPT());
  EXPECT_EQ(d, NONEPT());
  EXPECT_EQ(crossing[0], 0.0f);
  EXPECT_TRUE(said("NODE      7 UNDEFINED"));
  EXPECT_TRUE(said("NODE ALREADY SELECTED"));
}

TEST_F(LineTest, EndAnsweredForALine) {
  // END arrives after the first node has been accepted. It is reported through the end flag and is
  // not an abort, so TRMNAT stays 0.
  line_model({"1 END"});
  std::int32_t a = 0, b = 0, c = 0, d = 0, end = 0;
  float crossing[3];
  INPLSP(1, a, b, c, d, crossing, end);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(TRMNAT(), 0);
}

TEST_F(LineTest, TwoLinesMustCrossBetweenTheirNodes) {
  // Lines that meet only beyond line 1's nodes, parallel lines, lines
  // passing 0.2 apart (tolerance 0.1); then a true crossing at (5, 5, 0).
  line_model({"3 4 5 6", "1 2 3 7", "1 2 8 9", "10 11 5 6"});
  node(3, 0, 0, 0.5f);
  node(4, 1, 1, 0.5f);
  node(5, 10, 0, 0);
  node(6, 0, 10, 0);
  node(7, 10, 1, 0);
  node(8, 5, -5, 0.2f);
  node(9, 5, 5, 0.2f);
  node(10, 0, 0, 0);
  node(11, 10, 10, 0);
  std::int32_t a = 0, b = 0, c = 0, d = 0, end = 0;
  float crossing[3];
  // After each refusal all four nodes are asked for again, so the pointers and the crossing come
  // from the fourth answer alone. There the diagonal from 10 to 11 meets the line x + y = 10 from
  // 5 to 6 halfway along both.
  INPLSP(2, a, b, c, d, crossing, end);
  EXPECT_EQ(times_said("NO INTERSECTION"), 3);
  EXPECT_EQ(a, node_of(10));
  EXPECT_EQ(b, node_of(11));
  EXPECT_EQ(c, node_of(5));
  EXPECT_EQ(d, node_of(6));
  EXPECT_NEAR(crossing[0], 5.0f, 1e-5f);
  EXPECT_NEAR(crossing[1], 5.0f, 1e-5f);
  EXPECT_NEAR(crossing[2], 0.0f, 1e-5f);
}

// --- chains of beams --------------------------------------------------------------------

class BeamChainTest : public LineTest {
 protected:
  // Nodes 1 (0,0,0), 2 (10,0,0), 3 (20,0,0); elements of TYPE with NUMBERS
  // between them; the status.
  std::int32_t chain(std::int32_t type, std::int32_t nonstructural,
                     std::vector<std::int32_t> numbers) {
    // Node 3 is created on every call, so a test can call this once per model. Three nodes give
    // room for two elements at most; a single number uses just the stretch from node 1 to node 2.
    const std::int32_t n3 = node(3, 20, 0, 0);
    const std::int32_t nodes[3] = {n1_, n2_, n3};
    // Presetting the pointers to NONEPT tells an element that was never made from one that was,
    // which matters when the chain stops early.
    elements_.assign(numbers.size(), NONEPT());
    std::int32_t status = 7;
    GENBEA(type, nonstructural, static_cast<std::int32_t>(numbers.size()), nodes, numbers,
           elements_, status);
    return status;
  }

  static std::int32_t pointer(std::int32_t element, std::int32_t k, std::int32_t code) {
    std::int32_t p = 0;
    GELIP(element, k, code, p);
    return p;
  }

  // The pointer of the element aligned with this one at the given end, 1 or 2, or NONEPT when
  // there is none. The kind and line that GELXTR also returns are not needed.
  static std::int32_t partner(std::int32_t element, std::int32_t end) {
    std::int32_t p = 0, kind = 0, line = 0;
    GELXTR(element, end, p, kind, line);
    return p;
  }

  std::vector<std::int32_t> elements_;
};

TEST_F(BeamChainTest, DefaultSectionMaterialAndFlagOnEveryBeam) {
  line_model({});
  // One array serves both calls: the section takes all 14 values, the material the first 5. The
  // numbers are mere fillers, since the test compares pointers.
  const float values[14] = {1, 1, 1, 1};
  std::int32_t section = NONEPT(), material = NONEPT(), status = 0;
  NEWSCT(4, 1, 0, values, 14, section, status);
  NEWMAT(2, 1, values, 5, material, status);
  PUTI(ctl::kDefaultSection, section);
  PUTI(ctl::kDefaultMaterial, material);
  // Starting at 1 shows that the chain itself raises the next element number, to 33 after element
  // 32.
  command_state().next_element = 1;
  EXPECT_EQ(chain(15, 1, {31, 32}), 0);
  for (std::int32_t e : elements_) {
    ASSERT_NE(e, NONEPT());
    EXPECT_EQ(pointer(e, 1, 8), section);
    EXPECT_EQ(pointer(e, 2, 8), section);
    EXPECT_EQ(pointer(e, 0, 7), material);
    std::int32_t flag = 0;
    GELIDT(e, 211, flag);
    EXPECT_EQ(flag, 1);
  }
  EXPECT_EQ(command_state().next_element, 33);
  // The two end nodes came from the test helper, not from a drawing command, so the list holds the
  // elements alone, in chain order.
  EXPECT_EQ(highlighted(), elements_);
  EXPECT_EQ(partner(elements_[0], 2), NONEPT());  // automatic alignment is off
}

TEST_F(BeamChainTest, WithoutDefaultsTheBeamsHaveNoProperties) {
  line_model({});
  EXPECT_EQ(chain(15, 0, {1}), 0);
  EXPECT_EQ(pointer(elements_[0], 1, 8), NONEPT());
  EXPECT_EQ(pointer(elements_[0], 0, 7), NONEPT());
}

TEST_F(BeamChainTest, AutomaticAlignmentJoinsConsecutiveTrusses) {
  line_model({});
  PUTI(ctl::kAutomaticAlignment, 1);
  EXPECT_EQ(chain(10, 0, {1, 2}), 0);
  // The link is stored on both elements: end 2 of the first and end 1 of the second meet at node
  // 2.
  EXPECT_EQ(partner(elements_[0], 2), elements_[1]);
  EXPECT_EQ(partner(elements_[1], 1), elements_[0]);
  // The truss nodes lost their rotations before the trusses came.
  EXPECT_EQ(codes_of(n1_), kTrussOnly);
  EXPECT_EQ(codes_of(n2_), kTrussOnly);
}

// Alignment needs two consecutive elements, so with the option on a lone beam must still come out
// with both ends free.
TEST_F(BeamChainTest, OneBeamIsNotAligned) {
  line_model({});
  PUTI(ctl::kAutomaticAlignment, 1);
  EXPECT_EQ(chain(15, 0, {1}), 0);
  EXPECT_EQ(partner(elements_[0], 1), NONEPT());
  EXPECT_EQ(partner(elements_[0], 2), NONEPT());
}

TEST_F(BeamChainTest, ATakenNumberStopsTheChain) {
  line_model({});
  const std::int32_t far = node(9, 0, 9, 0);
  element(15, 2, n1_, far);
  EXPECT_NE(chain(15, 0, {1, 2}), 0);
  EXPECT_NE(elements_[0], NONEPT());
  std::int32_t count = 0;
  NUMEL(count);
  // Element 1 of the chain is kept although number 2 was refused, so the count is that one plus
  // the beam to node 9 made beforehand.
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace blm
