// Structure concept and concept attribute printouts: the option dialogue,
// the renumbering, the columns by type, member incidences, attribute slots
// and formats, and the empty tables.
#include "reports/tables/concept_printouts.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jacket/concepts/concept_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"
#include "reports/tables/ptables_support.h"

namespace blm {
namespace {

using report_test::Row;

// Runs both printouts against small models and compares the rows column by column. The fixture
// builds names, concepts and attribute records through the put/get routines and joins them into
// one standard leg of four concepts. Each test first queues the dialogue answers with model_lines,
// then builds the model, and then captures a window or print file. The answers are used up in
// order, so their number has to fit the questions the printouts ask.
class ConceptPrintoutsTest : public report_test::ReportTest {
 protected:
  // An empty list gives NONEPT and no array is made, so that a concept without ends or elements
  // holds an absent pointer.
  static std::int32_t array_of(std::vector<std::int32_t> pointers) {
    if (pointers.empty()) return NONEPT();
    std::int32_t root = NONEPT();
    EXPECT_EQ(concepts::make_array(pointers, root), 0);
    return root;
  }

  // A concept of TYPE and ROLE with NAME (none when empty), its parent,
  // part count, start and end concepts, elements and nodes.
  static std::int32_t concept_record(std::int32_t type, std::int32_t role, std::string_view name,
                                     std::int32_t parent = NONEPT(), std::int32_t parts = 0,
                                     std::vector<std::int32_t> ends = {},
                                     std::vector<std::int32_t> elements = {},
                                     std::vector<std::int32_t> nodes = {}) {
    std::int32_t name_record = NONEPT(), k = 0, status = 0;
    if (!name.empty()) {
      NEWNAM(name, static_cast<std::int32_t>(name.size()), name_record, k, status);
      EXPECT_EQ(status, 0);
    }
    // A joint (1, 4) holds its one node and a segment (2, 5) its one
    // element, as the program makes them.
    const bool joint = type == 1 || type == 4, segment = type == 2 || type == 5;
    // N is the part count and M the end count. A joint gets 0 and 1, a segment 1 and 0, and a
    // member or pile the PARTS passed in and the length of ENDS.
    const std::int32_t n = joint ? 0 : segment ? 1 : parts;
    const std::int32_t m = joint ? 1 : segment ? 0 : static_cast<std::int32_t>(ends.size());
    // A member's parts go with a list of them, as its joints do.
    const std::vector<std::int32_t> part_list(static_cast<std::size_t>(joint || segment ? 0 : n), NONEPT());
    std::int32_t pointer = NONEPT();
    // The numbers expected by the tests come from the renumbering in the printouts and not from
    // the -1 passed here. What counts is the order in which the records are made.
    NEWSCO(-1, name_record, type, role, parent, array_of(part_list), array_of(ends), n, m,
           array_of(elements), array_of(nodes), pointer, status);
    EXPECT_EQ(status, 0);
    // The name names its concept, as the program leaves them.
    if (name_record != NONEPT()) PNAMP(name_record, concepts::kConceptType, pointer);
    return pointer;
  }

  // Attribute records of KIND with VALUES, given to CONCEPT in order.
  static void attributes(std::int32_t concept_pointer,
                         std::vector<std::pair<std::int32_t, std::vector<float>>> records) {
    // The records are made first and their pointers collected, as the concept takes one array for
    // all of them.
    std::vector<std::int32_t> pointers;
    for (auto& [kind, values] : records) {
      std::int32_t record = NONEPT(), status = 0;
      NEWSCA(0, NONEPT(), kind, values.data(), static_cast<std::int32_t>(values.size()), record,
             status);
      EXPECT_EQ(status, 0);
      pointers.push_back(record);
    }
    // The count goes in along with the array: PRICAT passes over a concept whose count is below 1,
    // and the count also ends its walk over the records.
    PDSCO5(concept_pointer, array_of(pointers), static_cast<std::int32_t>(pointers.size()));
  }

  // Six lines come before the first row, so in the tests below the first row is lines[6], and a
  // size of 7 means a single row.
  std::vector<std::string> heading(const std::string& a, const std::string& b, const std::string& c) const {
    return {"", superelement_row(), "", a, b, c};
  }

  static std::string concept_rule() {
    return Row().put(1, "-------").put(9, "--------").put(18, "------").put(25, "------")
        .put(32, "--------").put(41, "------").put(48, "------").put(55, "------")
        .put(62, "--------").put(71, "---------");
  }

  // Only the screen matters to the printout; the other arguments just complete the call.
  static void concepts_table(std::int32_t screen) { PRISCO(screen, 24, "F", 2, "F", 6); }
  static void attribute_table(std::int32_t screen) { PRICAT(screen, 24, "F", 2, "F", 6); }

  // A member LEG1 from node 10 to node 20 made of segment S (beam 100)
  // between joints J1 (node 10) and J2 (node 20): concepts in database
  // order J1, J2, S, LEG1.
  struct Leg {
    std::int32_t j1, j2, segment, member;
  };
  // The order of creation fixes the expected numbers: J1 is 1, J2 is 2, the segment 3 and the
  // member 4. The second joint is left without a name so that a blank name field is covered as
  // well.
  Leg leg() {
    node(10, 0, 0, 0);
    node(20, 0, 0, 10);
    const std::int32_t beam = element(15, 100, 10, 20);
    Leg l;
    l.j1 = concept_record(1, 6, "J1", NONEPT(), 0, {}, {}, {node_of(10)});
    l.j2 = concept_record(1, 6, "", NONEPT(), 0, {}, {}, {node_of(20)});
    l.segment = concept_record(2, 2, "S", NONEPT(), 0, {}, {beam});
    l.member = concept_record(3, 7, "LEG1", NONEPT(), 1, {l.j1, l.j2}, {}, {node_of(10), node_of(20)});
    // The segment is made before its member, so the parent can be set only now. The type 2, the
    // role 2 and the counts 1 and 0 are given again as they were.
    PDSCO2(l.segment, 2, 2, l.member, 1, 0);
    return l;
  }
};

// MEMBER with ALL selects members, joints and segments, so one table shows all three layouts of
// the right-hand columns.
TEST_F(ConceptPrintoutsTest, MembersWithTheirParts) {
  model_lines({"MEMBER", "ALL"});
  leg();
  const auto lines = to_window([] { concepts_table(1); });
  std::vector<std::string> expected =
      heading("|------  STRUCTURE CONCEPT -----------| # PART CONCEPT NO.   EXT. NUMBER",
              "NO.     NAME     TYPE   ROLE   PARENT   CONC.  START  END    ELEMENT  NODE",
              concept_rule());
  expected.push_back(Row().right(1, 7, "1").put(9, "J1").put(18, "JOINT").put(25, "CHORD")
                         .put(32, "NONE").right(71, 79, "10"));
  expected.push_back(Row().right(1, 7, "2").put(18, "JOINT").put(25, "CHORD").put(32, "NONE")
                         .right(71, 79, "20"));
  // The parent 4 is a concept printed after this one, which holds only if the numbers were all set
  // before the first row.
  expected.push_back(Row().right(1, 7, "3").put(9, "S").put(18, "SEGM.").put(25, "CAN")
                         .right(32, 39, "4").right(62, 69, "100"));
  // One part, then the joints 1 and 2 as START and END: these are concept numbers, while the nodes
  // are 10 and 20.
  expected.push_back(Row().right(1, 7, "4").put(9, "LEG1").put(18, "MEMBER").put(25, "MAIN")
                         .put(32, "NONE").right(41, 46, "1").right(48, 53, "1").right(55, 60, "2"));
  EXPECT_EQ(lines, expected);
}

TEST_F(ConceptPrintoutsTest, RenumberedAfterADeletionAndIncidences) {
  model_lines({"MEMBER-INCIDENCES"});
  // Made ahead of the leg and deleted again, so the member was the fifth concept created but has
  // to come out as the fourth.
  const std::int32_t extra = concept_record(6, 10, "GONE");
  leg();
  DELSCO(extra);
  const auto lines = to_window([] { concepts_table(1); });
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], "|------  STRUCTURE CONCEPT -----------| NODE NUMBERS");
  EXPECT_EQ(lines[4], "NO.     NAME     TYPE   ROLE   PARENT   START  END");
  // The same columns now hold the node numbers 10 and 20, and columns 1 to 7 stay blank because
  // this layout shows no concept number.
  EXPECT_EQ(lines[6], std::string(Row().put(9, "LEG1").put(18, "MEMBER").put(25, "MAIN")
                                      .put(32, "NONE").right(41, 46, "10").right(48, 53, "20")));
  // The numbers stay stored: the member is the fourth concept now.
  std::int32_t member = NONEPT();
  // Looks the member up by the number 4, which works only if the printout stored its new numbers
  // in the records.
  FNDSCP(4, member);
  ASSERT_NE(member, NONEPT());
  std::int32_t name = NONEPT();
  GESCON(member, name);
  // The name comes back filled to eight characters, the width of columns 9 to 16.
  EXPECT_EQ(ptables::name_text(name), "LEG1    ");
}

TEST_F(ConceptPrintoutsTest, DialogueEndsAndEmptyTables) {
  // END in CONCEPT OPTION brings PRINT OPTION back; END there prints nothing.
  model_lines({"PILE", "END", "END"});
  leg();
  // The dialogue ends before the headings and the walk, so there is no output, and the missing
  // message tells this case from an empty table.
  EXPECT_TRUE(to_window([] { concepts_table(1); }).empty());
  EXPECT_FALSE(said("STRUCTURAL CONCEPT TABLE IS EMPTY"));
  // Piles of a model with members only: the empty-table message.
  model_lines({"PILE", "PARENT-ONLY", "JOINT", "PILE"});
  leg();
  EXPECT_TRUE(to_window([] { concepts_table(1); }).empty());
  EXPECT_TRUE(said("STRUCTURAL CONCEPT TABLE IS EMPTY"));
  // The second call asks for pile joints, of which the leg has none, so the table is not started
  // and the file stays empty.
  EXPECT_TRUE(to_print_file([] { concepts_table(0); }).empty());
}

TEST_F(ConceptPrintoutsTest, AttributePairsThreeToALine) {
  model_lines({"HYDRODYNAMIC", "STABILITY"});
  const Leg l = leg();
  // Seven hydrodynamic pairs make rows of 3, 3 and 1, so the part-filled last row is covered. The
  // six stability pairs fill two rows exactly and must not leave a third.
  attributes(l.member, {{5, {500, 1.5f, 501, 0.7f, 502, 0.7f, 503, 0.7f, 504, 2, 505, 2, 506, 2}},
                        {6, {600, 3.5f, 601, 3.5f, 602, 1, 603, 0.8f, 604, 0.8f, 605, 0}}});
  auto lines = to_window([] { attribute_table(1); });
  std::vector<std::string> expected =
      heading(Row().put(1, "|--- CONCEPT ---|----------------------")
                  .put(41, "--ATTRIBUTES--------------------------|"),
              Row().put(1, "NO.     NAME     Type   Attrib   Value").put(43, "Attrib").put(52, "Value")
                  .put(61, "Attrib").put(70, "Value"),
              Row().put(1, "-------").put(9, "--------").put(18, "------").put(25, "------")
                  .put(32, "----------").put(43, "------").put(50, "----------").put(61, "------")
                  .put(68, "----------"));
  expected.push_back(Row().right(1, 7, "4").put(9, "LEG1").put(18, "HYDRO").put(25, "Floo =")
                         .right(32, 41, "1.5000").put(43, "CDx  =").right(50, 59, "0.7000")
                         .put(61, "CDy  =").right(68, 77, "0.7000"));
  expected.push_back(Row().put(25, "CDz  =").right(32, 41, "0.7000").put(43, "CMx  =")
                         .right(50, 59, "2.0000").put(61, "CMy  =").right(68, 77, "2.0000"));
  // Number, name and kind stand on the first row of the record alone; rows that continue it start
  // at column 25.
  expected.push_back(Row().put(25, "CMz  =").right(32, 41, "2.0000"));
  EXPECT_EQ(lines, expected);
  // The same model is printed again, this time with the answer STABILITY, so the hydrodynamic
  // record has to drop out.
  lines = to_window([] { attribute_table(1); });
  ASSERT_EQ(lines.size(), 8u);
  // Codes 600 and 601 use the E format and the factors on the next row the F format. Code 602
  // shows its text although the stored value is 1.
  EXPECT_EQ(lines[6], std::string(Row().right(1, 7, "4").put(9, "LEG1").put(18, "CODE")
                                      .put(25, "BLy  =").right(32, 41, "3.5000E+00").put(43, "BLz  =")
                                      .right(50, 59, "3.5000E+00").put(61, "BLen =").put(68, "L-B-J")));
  // Code 605 holds 0 and still shows its text, since the text follows from the code and not from
  // the value.
  EXPECT_EQ(lines[7], std::string(Row().put(25, "BFKy =").right(32, 41, "0.8000").put(43, "BFKz =")
                                      .right(50, 59, "0.8000").put(61, "BFac =").put(68, "NPD-NS")));
}

TEST_F(ConceptPrintoutsTest, PileAttributesNameTheirNode) {
  model_lines({"PILE"});
  const Leg l = leg();
  // Three kinds in one concept: PILE takes the section record and the pile record and leaves out
  // the hydrodynamic one, so two rows follow the six heading lines.
  attributes(l.member, {{2, {200, 1.2f}},
                        {9, {900, 2.4f, 901, static_cast<float>(node_of(20))}},
                        {5, {500, 1}}});
  const auto lines = to_window([] { attribute_table(1); });
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], std::string(Row().right(1, 7, "4").put(9, "LEG1").put(18, "SECT.")
                                      .put(25, "O Dia=").right(32, 41, "1.2000E+00")));
  // The 2.4 is rounded to 2, and the node pointer stored as a real is turned back into the user
  // number 20. The number and name are not repeated for the second record.
  EXPECT_EQ(lines[7], std::string(Row().put(18, "PILE").put(25, "Tipcod").right(32, 41, "2")
                                      .put(43, "Fix to").right(50, 59, "20")));
}

TEST_F(ConceptPrintoutsTest, AttributeTableWithoutAttributes) {
  model_lines({"PILE"});
  leg();
  EXPECT_TRUE(to_window([] { attribute_table(1); }).empty());
  // The leg has no attribute records at all, so no concept starts the table and the message is
  // given.
  EXPECT_TRUE(said("PROPERTY ATTRIBUTE TABLE IS EMPTY"));
  // Attributes of another group: the page and headings, no lines, no message.
  model_lines({"STABILITY"});
  const Leg l = leg();
  // The one record is hydrodynamic and the answer is STABILITY. The record count of 1 starts the
  // table before the kinds are looked at, which is why the file is not empty.
  attributes(l.member, {{5, {500, 1}}});
  const auto lines = to_print_file([] { attribute_table(0); });
  EXPECT_FALSE(lines.empty());
  EXPECT_FALSE(said("PROPERTY ATTRIBUTE TABLE IS EMPTY"));
}

}  // namespace
}  // namespace blm
