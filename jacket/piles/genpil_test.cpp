// GENERATE PILE and PILE-FROM-SOIL: pile nodes, elements, properties,
// concepts and boundary codes, the dialogue's refusals, and what the
// command leaves as it found it.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/numbering.h"
#include "jacket/piles/pile_test_support.h"

namespace blm::pile_test {
namespace {

// Fixture for running the command against scripted answers. A test gives model() the answers in
// the order the dialogue will ask for them, builds the structure with vertical_head() and its own
// additions, then calls generate(). What the command did is read back from the model, the messages
// and the recorded display calls. Tests that run several cases call model() again before building
// each one, so counts such as node_count() start over.
class GenpilTest : public PileTest {
 protected:
  // Head node 101 at (0, 0, Z) under node 1 ten units above, joined by beam
  // 1; pipe sections 1 and 2 of diameter 2.0, materials 1 and 2.
  void vertical_head(float z = 0.0f) {
    // The pile direction is the head minus the other end of the reference beam, normalised: (0, 0,
    // -10) becomes (0, 0, -1). With node 1 straight above, a distance d along the pile is simply Z
    // - d.
    node(1, 0.0f, 0.0f, z + 10.0f);
    node(101, 0.0f, 0.0f, z);
    reference(1, 1, 101);
    // Diameter 2.0 fixes the small numbers in the tests: the first pile node lies 2.0/100 = 0.02
    // below the head, and the tolerance while nodes are made is 0.95 * 0.02 = 0.019. Section 2 has
    // the same diameter, so tests tell the two apart by their record pointers.
    pipe(1, 2.0f);
    pipe(2, 2.0f);
    steel(1);
    steel(2);
  }

  // GENPIL in MODE with the next free numbers and numbering switch checked
  // to be as before.
  void generate(std::int32_t mode) {
    CommandState& state = command_state();
    const std::int32_t next_node = state.next_node;
    const std::int32_t next_element = state.next_element;
    std::int32_t automatic = 0;
    AUTNUM(automatic);
    // The tolerance is compared as well, because make_pile can end between changing and restoring
    // it. GENPIL then restores it after the rounds, so this check also holds for the tests whose
    // pile fails half-way.
    const float tolerance = CORTOL();
    GENPIL(15, 0, mode);
    EXPECT_EQ(state.next_node, next_node);
    EXPECT_EQ(state.next_element, next_element);
    std::int32_t after = 0;
    AUTNUM(after);
    EXPECT_EQ(after, automatic);
    EXPECT_FLOAT_EQ(CORTOL(), tolerance);
  }

  // X and Y must stay 0, since these piles run straight down from a head on the Z axis.
  void expect_z(std::int32_t number, float z) {
    const std::array<float, 3> p = at(number);
    EXPECT_FLOAT_EQ(p[0], 0.0f) << "node " << number;
    EXPECT_FLOAT_EQ(p[1], 0.0f) << "node " << number;
    EXPECT_FLOAT_EQ(p[2], z) << "node " << number;
  }
};

TEST_F(GenpilTest, SegmentedPileBelowItsHeadWithSectionsMaterialsConceptAndSuperNodes) {
  // Answers in order: pile type, option, reference node, reference element, 2 segments, then
  // length, element count, section and material for each segment, and an empty answer that takes
  // the default name P101. The first END leaves the pile options, the second the pile types.
  model({"MAIN", "ONE-BY-ONE", "101", "1", "2", "10", "2", "1", "1", "20", "4", "2", "2", "",
         "END", "END"});
  vertical_head();
  generate(1);

  // The first node D/100 below the head, then every 5 units to the tip.
  const float z[7] = {-0.02f, -5.0f, -10.0f, -15.0f, -20.0f, -25.0f, -30.0f};
  // Distances are measured from the head, not from the first pile node, so the top element is 4.98
  // long and the others 5. Node numbers carry the command's node count in the hundreds: 900101 is
  // the first node, 900701 the seventh.
  for (int k = 0; k < 7; ++k) expect_z(900101 + 100 * k, z[k]);
  for (int i = 0; i < 6; ++i) {
    const std::int32_t e = 900101 + 100 * i;
    EXPECT_EQ(nodes_of(e), (std::vector<std::int32_t>{e, e + 100}));
    // Segment 1 has two elements and segment 2 four, so elements 0 and 1 take section and material
    // 1 and the remaining four take number 2.
    const std::int32_t segment = i < 2 ? 1 : 2;
    std::int32_t section = NONEPT(), material = NONEPT();
    GIPSCT(segment, section);
    GIPMAT(segment, material);
    EXPECT_EQ(link(e, 1, 8), section) << e;
    EXPECT_EQ(link(e, 2, 8), section) << e;
    EXPECT_EQ(link(e, 0, 7), material) << e;
  }
  // Six pile elements and the reference beam.
  EXPECT_EQ(element_count(), 7);
  const Concept pile = concept_named("P101");
  EXPECT_EQ(pile.kind, 6);
  EXPECT_EQ(pile.role, 7);
  EXPECT_EQ(pile.elements,
            (std::vector<std::int32_t>{900101, 900201, 900301, 900401, 900501, 900601}));
  EXPECT_EQ(pile.nodes, (std::vector<std::int32_t>{900101, 900701}));
  EXPECT_EQ(concepts(5).size(), 6u);  // one pile element per element
  EXPECT_EQ(concepts(4).size(), 2u);  // pile joints at both ends

  EXPECT_EQ(codes(101), kSuper);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(codes(900101 + 100 * k), kSuper);
  // The far end of the reference beam belongs to the structure above and must keep its free codes.
  EXPECT_EQ(codes(1), (std::array<std::int32_t, 6>{}));
  // The nodes were made with the tolerance 0.95 D/100.
  ASSERT_EQ(picture().tolerance_at_highlight.size(), 7u);
  for (float t : picture().tolerance_at_highlight) EXPECT_FLOAT_EQ(t, 0.019f);
  EXPECT_EQ(picture().redisplays, 1);
}

TEST_F(GenpilTest, ByNodeSelectMakesAPileAtEveryFreeStructuralBeamEnd) {
  // Five nodes are selected, then one set of pile data follows. No name is among the answers,
  // since this option names each pile from its head node.
  model({"MAIN", "BY-NODE-SELECT", "101", "102", "103", "105", "106", "NO", "1", "10", "1", "1",
         "1", "END", "END"});
  vertical_head();
  node(2, 10.0f, 0.0f, 10.0f);
  node(102, 10.0f, 0.0f, 0.0f);
  reference(2, 2, 102);
  // 103 has two elements, 105 only a truss, 106 only a non-structural beam.
  node(3, 20.0f, 0.0f, 10.0f);
  node(103, 20.0f, 0.0f, 0.0f);
  node(4, 30.0f, 0.0f, 0.0f);
  element(15, 3, 3, 103);
  element(15, 4, 103, 4);
  node(5, 40.0f, 0.0f, 10.0f);
  node(105, 40.0f, 0.0f, 0.0f);
  element(10, 5, 5, 105);
  node(6, 50.0f, 0.0f, 10.0f);
  node(106, 50.0f, 0.0f, 0.0f);
  // Item 211 is the non-structural mark that by_node_select reads, so 106 is passed over although
  // its one element is of type 15.
  PELIDT(element(15, 6, 6, 106), 211, 1);
  generate(1);

  const Concept p101 = concept_named("P101");
  EXPECT_EQ(p101.elements, (std::vector<std::int32_t>{900101}));
  EXPECT_EQ(p101.nodes, (std::vector<std::int32_t>{900101, 900201}));
  // The node count runs on from one pile to the next.
  const Concept p102 = concept_named("P102");
  // Element numbers start again with each pile while node numbers do not: the first element here
  // is 900102, but it begins at node 900302, the third node of the command.
  EXPECT_EQ(p102.elements, (std::vector<std::int32_t>{900102}));
  EXPECT_EQ(p102.nodes, (std::vector<std::int32_t>{900302, 900402}));
  EXPECT_FLOAT_EQ(at(900302)[2], -0.02f);
  EXPECT_FLOAT_EQ(at(900402)[2], -10.0f);
  EXPECT_EQ(concepts(6).size(), 2u);
  // The pile data were asked once for the round.
  EXPECT_EQ(times_said("NUMBER OF PILE SEGMENTS"), 1);
}

TEST_F(GenpilTest, HeadNodeBoundaryByPileType) {
  struct Case {
    const char* type;
    std::array<std::int32_t, 6> head;
    bool transformation_kept;
    int reminders;
  };
  // A pile group skips make_super for its head, so the head keeps its codes and transformation and
  // the user is reminded to fix it. The other two types rewrite the codes to super and drop the
  // transformation.
  const Case cases[] = {
      {"MAIN", kSuper, false, 0},
      {"CONDUCTOR", kSuper, false, 0},
      {"PILE-GROUP", {1, 1, 1, 0, 0, 0}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    model({c.type, "ONE-BY-ONE", "101", "1", "1", "10", "1", "1", "1", "", "END", "END"});
    vertical_head();
    // The head's boundary record is given in a transformation.
    const std::array<float, 12> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // The head already has a boundary record, so this takes the path in make_super that rewrites a
    // record in place. Only the transformation's pointer is compared afterwards; its values play
    // no part.
    std::int32_t trn = NONEPT(), record = NONEPT(), status = 0;
    NEWTRN(1, identity, trn, status);
    NEWBND(0, std::array<std::int32_t, 6>{1, 1, 1, 0, 0, 0}, NONEPT(), record, status);
    PNODIP(node_of(101), 0, 2, record);
    PNODIP(node_of(101), 0, 3, trn);
    generate(1);

    EXPECT_EQ(codes(101), c.head);
    std::int32_t held = NONEPT();
    GNODIP(node_of(101), 0, 3, held);
    EXPECT_EQ(held, c.transformation_kept ? trn : NONEPT());
    EXPECT_EQ(codes(900101), kSuper);
    EXPECT_EQ(codes(900201), kSuper);
    const std::int32_t subkind = std::string(c.type) == "MAIN" ? 7 : std::string(c.type) == "CONDUCTOR" ? 9 : 10;
    EXPECT_EQ(concept_named("P101").role, subkind);
    EXPECT_EQ(times_said("Remember to assign FIXED TO attributes to pile group!"), c.reminders);
  }
}

TEST_F(GenpilTest, AHundredElementsArePileButNotAHundredAndOne) {
  // 100 elements in one segment.
  model({"MAIN", "ONE-BY-ONE", "101", "1", "1", "100", "100", "1", "1", "", "END", "END"});
  vertical_head();
  generate(1);
  EXPECT_EQ(concept_named("P101").elements.size(), 100u);
  // 100 elements need 101 nodes, so the last number is 900101 + 100 * 100 = 910101, at 100 units
  // below the head.
  EXPECT_FLOAT_EQ(at(910101)[2], -100.0f);

  // 60 + 41: refused at the second segment's count, nothing of the pile made.
  model({"MAIN", "ONE-BY-ONE", "101", "1", "2", "50", "60", "1", "1", "50", "41", "1", "1", "",
         "END", "END"});
  vertical_head();
  generate(1);
  EXPECT_TRUE(said("Allowable maximum number of pile elements ( 100 ) exceeded"));
  EXPECT_EQ(concept_named("P101").pointer, NONEPT());
  // The total is checked as soon as the count 41 is given, before a node is made or the tolerance
  // changed, so just nodes 1 and 101 and the reference beam remain. The answers after 41 are not
  // used.
  EXPECT_EQ(node_count(), 2);
  EXPECT_EQ(element_count(), 1);
}

TEST_F(GenpilTest, RefusedPileDataAndNamesAreAskedAgain) {
  model({"MAIN", "ONE-BY-ONE", "101", "1",
         "0", "1",        // segments: at least one
         "0", "10",       // length: above zero
         "0", "1",        // elements: at least one
         "9", "3", "1",   // section: unknown, not a pipe, pipe 1
         "8", "1",        // material: unknown, 1
         "Q1", "P123456789", "PX", "P\xc3\x84", "PNEW",  // name: no P, too long, in use,
         "END", "END"});                                  // not 7-bit, new
  vertical_head();
  section(3);
  make_set("PX", {}, {});
  generate(1);

  // Once for the segment count and once for the element count; both questions go through
  // ask_count.
  EXPECT_EQ(times_said("Number must be greater or equal 1"), 2);
  EXPECT_TRUE(said("Length must be greater than 0.0"));
  EXPECT_TRUE(said("SECTION      9 UNDEFINED"));
  EXPECT_TRUE(said("Only PIPE sections allowed !"));
  EXPECT_TRUE(said("MATERIAL      8 UNDEFINED"));
  EXPECT_TRUE(said("Pile name must start with P. Please give a new name"));
  EXPECT_TRUE(said("Name limited to 8 characters"));
  // The message is checked in two pieces so that the test does not depend on how a short name
  // fills its eight-character field.
  EXPECT_TRUE(said("The name PX"));
  EXPECT_TRUE(said("is used. Please give a new name"));
  EXPECT_TRUE(said("Illegal character in P\xc3\x84"));
  EXPECT_FALSE(said("ILLEGAL USE"));
  const Concept pile = concept_named("PNEW");
  EXPECT_EQ(pile.kind, 6);
  EXPECT_EQ(pile.elements, (std::vector<std::int32_t>{900101}));
  EXPECT_FLOAT_EQ(at(900201)[2], -10.0f);
}

TEST_F(GenpilTest, ReferenceNodeAndElementRefusals) {
  // Node 77 and element 55 do not exist, and element 2 exists but joins nodes 2 and 3. Each
  // refusal repeats its own question, so 101 is not asked for again after the element refusals.
  model({"MAIN", "ONE-BY-ONE", "77", "101", "55", "2", "1", "1", "10", "1", "1", "1", "", "END",
         "END"});
  vertical_head();
  node(2, 5.0f, 0.0f, 0.0f);
  node(3, 5.0f, 0.0f, 5.0f);
  element(15, 2, 2, 3);
  generate(1);
  EXPECT_TRUE(said("NODE     77 UNDEFINED"));
  EXPECT_TRUE(said("NO ELEMENTS SELECTED"));
  EXPECT_TRUE(said("ELEMENT NOT CONNECTED TO SELECTED NODE"));
  EXPECT_EQ(concept_named("P101").elements, (std::vector<std::int32_t>{900101}));
  // Picking is switched on for each question and must be off again once the answer is accepted.
  EXPECT_EQ(picks().node, 0);
  EXPECT_EQ(picks().element, 0);
}

TEST_F(GenpilTest, PileFromSoilFollowsTheSoilLayers) {
  // The soil ID is asked before the pile type. Tip -140 is refused because the profile ends at
  // -130; -125 is accepted.
  model({"2", "1", "MAIN", "ONE-BY-ONE", "101", "1", "-140", "-125", "1", "1", "", "END", "END"});
  vertical_head(-99.0f);
  soil(-100.0f, {{-110.0f, 2.0f}, {-130.0f, 2.0f}});
  generate(2);

  EXPECT_TRUE(said("Currently only SOIL ID no 1 allowable"));
  EXPECT_TRUE(said("Pile tip Z-level given below soil profile"));
  // The default tip is the middle of the deepest division.
  EXPECT_TRUE(said("Z LEVEL AT PILE TIP? /-120"));
  // Below the first node at -99 - 0.02, the nodes lie in the middles of the halves of each
  // division: -102.5 and -107.5 between -100 and -110, then -115 and -125 between -110 and -130.
  // The last one is also the tip.
  const float z[5] = {-99.02f, -102.5f, -107.5f, -115.0f, -125.0f};
  for (int k = 0; k < 5; ++k) expect_z(900101 + 100 * k, z[k]);
  const Concept pile = concept_named("P101");
  EXPECT_EQ(pile.elements, (std::vector<std::int32_t>{900101, 900201, 900301, 900401}));
  EXPECT_EQ(pile.nodes, (std::vector<std::int32_t>{900101, 900501}));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(codes(900101 + 100 * k), kSuper);
  std::int32_t section = NONEPT();
  GIPSCT(1, section);
  EXPECT_EQ(link(900401, 2, 8), section);
}

TEST_F(GenpilTest, PileFromSoilFailuresEndTheCommand) {
  struct Case {
    const char* name;
    bool with_soil;
    float mudline;
    float head_z;
    const char* message;
    std::int32_t nodes_after;  // the model's node count afterwards
  };
  // The cases stop at successive steps: looking up the profile, placing the nodes, and after
  // placing. With two divisions the default tip needs no mudline, so the second case gets past the
  // data questions. In the third the first node lies at -126.02, below the tip at -125, and
  // make_pile deletes it again, leaving nodes 1 and 101.
  const Case cases[] = {
      {"no profile", false, 0.0f, -99.0f, "SOIL ID    1 is not defined !", 2},
      {"mudline undefined", true, 1234567.0f, -99.0f, "Mudline level not defined !", 2},
      // A tip above the first pile node leaves nothing behind.
      {"tip above the pile", true, -100.0f, -126.0f, "Pile tip Z-level given above the first pile node", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model({"1", "MAIN", "ONE-BY-ONE", "101", "1", "-125", "1", "1", "", "END", "END"});
    vertical_head(c.head_z);
    if (c.with_soil) soil(c.mudline, {{-110.0f, 2.0f}, {-130.0f, 2.0f}});
    generate(2);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(node_count(), c.nodes_after);
    EXPECT_EQ(element_count(), 1);
    EXPECT_EQ(concepts(6).size(), 0u);
  }
}

TEST_F(GenpilTest, WarningAboveNineHundredNinetyNineSuperNodes) {
  // The limit is exclusive: 999 gives no warning, 1000 does. The count covers the whole model, so
  // END at the first question is enough and no pile is made.
  for (const std::int32_t supers : {999, 1000}) {
    SCOPED_TRACE(supers);
    model({"END"});
    for (std::int32_t n = 1; n <= supers; ++n) {
      const std::int32_t p = node(n, static_cast<float>(n), 0.0f, 0.0f);
      std::int32_t record = NONEPT(), status = 0;
      NEWBND(0, kSuper, NONEPT(), record, status);
      PNODIP(p, 0, 2, record);
    }
    generate(1);
    EXPECT_EQ(said("WARNING: MORE THAN 999 SUPER-NODES (6*SUPER) IN MODEL"), supers > 999);
  }
}

TEST_F(GenpilTest, TheCommandLogReplaysThePiles) {
  // Through the command loop, with a refused section on the way: the log
  // holds what was accepted and makes the same piles again.
  const std::vector<std::string> typed = {
      "GENERATE BEAM PILE MAIN ONE-BY-ONE 101 1 2 10 2 9", "1 1 20 4 1 1 P101",
      "BY-NODE-SELECT 102 NO 1 5 1 1 1", "END END END", "EXIT"};
  const auto run = [&](const std::vector<std::string>& lines) {
    model(lines);
    vertical_head();
    node(2, 10.0f, 0.0f, 10.0f);
    node(102, 10.0f, 0.0f, 0.0f);
    reference(2, 2, 102);
    // Lets the command loop reach the routine under test when it reads GENERATE BEAM PILE.
    edit_command_handlers().GENPIL = GENPIL;
    keep_next_numbers();
    MS5048(1);
  };
  run(typed);
  EXPECT_TRUE(said("SECTION      9 UNDEFINED"));
  // Stops here if the typed run made no piles; otherwise the replay could agree with it by making
  // nothing as well.
  ASSERT_EQ(concept_named("P101").elements.size(), 6u);
  ASSERT_EQ(concept_named("P102").elements.size(), 1u);
  const std::int32_t nodes = node_count();
  std::vector<std::string> replay = journal();
  ASSERT_FALSE(replay.empty());
  replay.push_back("EXIT");
  run(replay);
  EXPECT_EQ(node_count(), nodes);
  EXPECT_EQ(concept_named("P101").elements.size(), 6u);
  // P102 is answered after the first pile paused the log, so finding it in the replay shows that
  // journalling resumed.
  EXPECT_EQ(concept_named("P102").elements,
            (std::vector<std::int32_t>{900102}));
  // The seven nodes of P101 come first, so this pile starts at the command's eighth node, 900802.
  // Its data were asked anew, as a ONE-BY-ONE pile does not clear that need: one element to a
  // depth of 5.
  EXPECT_FLOAT_EQ(at(900802)[2], -0.02f);
  EXPECT_FLOAT_EQ(at(900902)[2], -5.0f);
}

}  // namespace
}  // namespace blm::pile_test
