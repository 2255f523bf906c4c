// Tests of ASSIGN STABILITY, HYDRODYNAMIC and PILE-DATA: the values read,
// the sharing and replacing of attribute records, and the concepts that
// take them.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "jacket/concepts/concept_test_support.h"

namespace blm {
namespace {

using concepts::Concept;
using concepts::read_concept;

// Each test scripts the user's answers with model(), runs the dialogue with defatt(), and then
// checks the status, the messages shown, the stored type 701 records and the attribute lists of
// the named concepts. model() comes first, because it queues the answers and builds members M1 and
// M2 and piles P1 and G1; loose elements are added between the two calls. Attribute lists hold
// record pointers, so comparing pointers shows sharing, while record() opens a pointer to compare
// contents. An empty string among the answers takes the offered default.
class Attributes : public concept_test::ConceptTest {
 protected:
  void model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    members_and_piles(true);
  }

  static std::int32_t defatt(std::int32_t option) {
    // Starting from -99 means a DEFATT that never sets its status cannot pass for the 0 the tests
    // expect.
    std::int32_t status = -99;
    DEFATT(option, status);
    return status;
  }

  struct Record {
    std::int32_t kind = 0;
    std::vector<float> values;
  };
  // Only the first n of the 16 slots are copied, so unused zeros do not enter the comparisons; n
  // must not exceed 16. The values alternate between a code and its setting, as in 603, 0.7, 604,
  // 0.9.
  static Record record(std::int32_t p) {
    Record r;
    std::int32_t object = 0, name = 0, description = 0, n = 0;
    std::array<float, 16> v{};
    GETSCA(p, object, name, description, r.kind, v, n);
    r.values.assign(v.begin(), v.begin() + n);
    return r;
  }
  // Walks storage order and also returns records that no concept lists any more, so the size
  // counts what was made rather than what is in use.
  static std::vector<std::int32_t> records() {
    std::vector<std::int32_t> all;
    for (std::int32_t p = GPTNXT(701, 1); p != NONEPT(); p = GPTNXT(701, p)) all.push_back(p);
    return all;
  }
  // The attribute list of the concept named NAME.
  static std::vector<std::int32_t> attributes(std::string_view name) {
    const Concept c = read_concept(named(name));
    // A count of 0 and the default -1 both mean that there is no list to open.
    if (c.attributes_count < 1) return {};
    return entries(c.attributes, c.attributes_count);
  }
  static std::vector<std::int32_t> attributes_of(std::int32_t c) {
    const Concept r = read_concept(c);
    if (r.attributes_count < 1) return {};
    return entries(r.attributes, r.attributes_count);
  }
};

TEST_F(Attributes, EqualValuesShareOneRecord) {
  model({"BUCKLING-FACTOR", "MANUAL", "0.7", "0.9", "BY-NAME", "M1", "NO",
         "BUCKLING-FACTOR", "MANUAL", "0.7", "0.9", "BY-NAME", "M2", "NO", "END"});
  EXPECT_EQ(defatt(4), 0);
  // Two identical dialogues must leave one record: the second finds the 0.7 and 0.9 of the first
  // and reuses it.
  ASSERT_EQ(records().size(), 1u);
  const std::int32_t r = records()[0];
  EXPECT_EQ(record(r).kind, 6);
  EXPECT_EQ(record(r).values, (std::vector<float>{603.0f, 0.7f, 604.0f, 0.9f}));
  EXPECT_EQ(attributes("M1"), (std::vector<std::int32_t>{r}));
  EXPECT_EQ(attributes("M2"), (std::vector<std::int32_t>{r}));
  EXPECT_EQ(times_said("1 Member concepts assigned property attributes"), 2);
  EXPECT_EQ(times_said("BUCKLING FACTOR KY"), 2);
  EXPECT_EQ(times_said("BUCKLING FACTOR KZ"), 2);
}

TEST_F(Attributes, BucklingSettingsReplaceTheirPairOnly) {
  model({"BUCKLING-FACTOR", "MANUAL", "", "", "ALL",
         "BUCKLING-FACTOR", "NPD-NS3472", "ALL",
         "BUCKLING-LENGTH", "LENGTH-BETWEEN-JOINTS", "ALL", "END"});
  EXPECT_EQ(defatt(4), 0);
  const std::vector<std::int32_t> list = attributes("M1");
  // Three assignments leave two entries, because the second BUCKLING-FACTOR takes the place of the
  // manual one while BUCKLING-LENGTH is kept beside it.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(record(list[0]).values, (std::vector<float>{605.0f, -1.0f}));
  EXPECT_EQ(record(list[1]).values, (std::vector<float>{602.0f, -1.0f}));
  // The manual factors were offered 0.8 and replaced for both members.
  EXPECT_EQ(record(records()[0]).values, (std::vector<float>{603.0f, 0.8f, 604.0f, 0.8f}));
  // The lists hold pointers, so equality here means that M2 shares M1's records, not just equal
  // values.
  EXPECT_EQ(attributes("M2"), list);
  // ALL with the member scope passes the piles over.
  EXPECT_TRUE(attributes("P1").empty());
  EXPECT_EQ(times_said("2 Member concepts assigned property attributes"), 3);
}

TEST_F(Attributes, ByElementCountsAMemberOnceAndMakesMembersOfLooseElements) {
  model({"FLOODING-COEFF", "0.5", "BY-ELEMENT", "GROUP 1 2 1", "NO",
         "DRAG-COEFF", "", "", "", "BY-ELEMENT", "6", "NO", "END"});
  // The model has only beams 1 to 5, so element 6 is made here, before the dialogue selects it,
  // and belongs to no concept.
  element(15, 6, 1, 2);
  EXPECT_EQ(defatt(5), 0);
  ASSERT_EQ(attributes("M1").size(), 1u);
  EXPECT_EQ(record(attributes("M1")[0]).values, (std::vector<float>{500.0f, 0.5f}));
  EXPECT_TRUE(said("1 Member concepts assigned property attributes"));
  // GROUP 1 2 1 selects elements 1 and 2, both in M1; counting by element instead of by member
  // would report 2.
  EXPECT_FALSE(said("2 Member concepts assigned property attributes"));
  // Element 6 was in no concept: its own member, named after it.
  EXPECT_TRUE(said("6 is not part of any concept"));
  EXPECT_TRUE(said("New member concept created"));
  // Stops the test if no concept was made, since the next lines would otherwise read one through a
  // null pointer.
  ASSERT_NE(named("6"), NONEPT());
  ASSERT_EQ(attributes("6").size(), 1u);
  EXPECT_EQ(record(attributes("6")[0]).values,
            (std::vector<float>{501.0f, 0.0f, 502.0f, 0.7f, 503.0f, 0.7f}));
}

// Each case gives one refused value and then a legal one. For the stiffness modifiers, 1, 2 and 3
// are taken, -4 is refused and 4 answers the repeated prompt, so the record holds 1, 2, 3, 4 and
// no trace of -4.
TEST_F(Attributes, OutOfRangeValuesAreAskedAgain) {
  struct Case {
    std::int32_t option;
    std::vector<std::string> lines;
    const char* message;
    const char* last_prompt;
    std::vector<float> values;
  };
  const Case cases[] = {
      {5, {"FLOODING-COEFF", "1.5", "1", "ALL", "END"}, "Value must be between 0.0 and 1.0",
       "FLOODING COEFFICIENT", {500.0f, 1.0f}},
      {5, {"INERTIA-COEFF", "-1", "1", "2", "3", "ALL", "END"},
       "LEGAL VALUES ARE GREATER OR EQUAL TO 0.0", "INERTIA COEFFICIENT Z",
       {504.0f, 1.0f, 505.0f, 2.0f, 506.0f, 3.0f}},
      {6, {"STIFFNESS-MODIFIERS", "1", "2", "3", "-4", "4", "CONCEPT", "ALL", "END"},
       "LEGAL VALUES ARE GREATER OR EQUAL TO 0.0", "TORSIONAL STIFFNESS (GIP)",
       {202.0f, 1.0f, 203.0f, 2.0f, 204.0f, 3.0f, 205.0f, 4.0f}},
      {6, {"TIP-CODE", "4", "-25", "ALL", "END"}, "Value must be 0, 1, 2 or 3", "TIP CODE",
       {900.0f, -25.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    model(c.lines);
    EXPECT_EQ(defatt(c.option), 0);
    EXPECT_TRUE(said(c.message));
    EXPECT_TRUE(said(c.last_prompt));
    // One record per pass also requires model() to start without the records of the previous case.
    // The assert protects the [0] below from an empty list.
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(record(records()[0]).values, c.values);
  }
}

TEST_F(Attributes, TipCodeGoesToPilesOnlyAfterItsExplanation) {
  model({"TIP-CODE", "2", "ALL", "END"});
  EXPECT_EQ(defatt(6), 0);
  EXPECT_TRUE(said("-ND = Pile infinitely long below node ND"));
  // Both P1, a main pile, and G1, a pile group, count as piles here.
  EXPECT_TRUE(said("2 Pile concepts assigned property attributes"));
  EXPECT_EQ(attributes("P1").size(), 1u);
  EXPECT_EQ(attributes("G1").size(), 1u);
  EXPECT_TRUE(attributes("M1").empty());
  EXPECT_EQ(record(records()[0]).kind, 9);
}

TEST_F(Attributes, FixedToGoesToPileGroupsAndMakesASuperNode) {
  // Node 99 does not exist, so it is refused and 2 answers the repeated question. P1 is named as
  // well but passed over, because it has role 7 (main) and not role 10 (group).
  model({"FIXED-TO", "99", "2", "BY-NAME", "P1", "G1", "NO", "END"});
  EXPECT_EQ(defatt(6), 0);
  EXPECT_TRUE(said("NODE     99 UNDEFINED"));
  EXPECT_TRUE(attributes("P1").empty());
  ASSERT_EQ(attributes("G1").size(), 1u);
  // The record stores the node's pointer converted to float, not its external number 2.
  EXPECT_EQ(record(attributes("G1")[0]).values,
            (std::vector<float>{901.0f, static_cast<float>(node_of(2))}));
  // Fixing the pile group also gives node 2 a boundary record, with code 4 in all six positions; a
  // null pointer would mean that none was made.
  std::int32_t bc = NONEPT();
  GNODIP(node_of(2), 0, 2, bc);
  ASSERT_NE(bc, NONEPT());
  std::int32_t number = 0, link = 0;
  std::array<std::int32_t, 6> codes{};
  GBNDP(bc, number, codes, link);
  EXPECT_EQ(codes, (std::array<std::int32_t, 6>{4, 4, 4, 4, 4, 4}));
}

TEST_F(Attributes, PileElementAttributesByElementOrByConcept) {
  // Elements 3 (of member M2), 4 (of pile P1) and 6 (loose).
  struct Case {
    std::vector<std::string> lines;
    const char* report;
    bool on_pile, on_segment;
  };
  // The same elements are chosen in both cases. ELEMENT puts the record on the segment holding
  // element 4, CONCEPT on its pile P1, and never on both. Element 3 belongs to a member and is
  // skipped without a message, while loose element 6 is reported.
  const Case cases[] = {
      {{"YIELD-STRENGTH", "", "ELEMENT", "GROUP 3 4 1", "6", "NO", "END"},
       "1 Pile elements assigned property attributes", false, true},
      {{"YIELD-STRENGTH", "", "CONCEPT", "BY-ELEMENT", "GROUP 3 4 1", "6", "NO", "END"},
       "1 Pile concepts assigned property attributes", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    model(c.lines);
    element(15, 6, 1, 2);
    EXPECT_EQ(defatt(6), 0);
    EXPECT_TRUE(said(c.report));
    EXPECT_TRUE(said("6 is not part of pile concept"));
    EXPECT_FALSE(said("3 is not part of pile concept"));
    EXPECT_TRUE(attributes("M2").empty());
    EXPECT_EQ(record(records()[0]).values, (std::vector<float>{300.0f, 345000000.0f}));
    EXPECT_EQ(attributes("P1").size(), c.on_pile ? 1u : 0u);
    EXPECT_EQ(attributes_of(owner(4).first).size(), c.on_segment ? 1u : 0u);
  }
}

TEST_F(Attributes, EndBeforeAssigningWarnsAndAsksAgain) {
  // END at the concept choice, then END in the option list: warned, and
  // the option list is asked again.
  model({"BUCKLING-FACTOR", "NPD-NS3472", "END", "END", "BUCKLING-FACTOR", "NPD-NS3472",
         "BY-NAME", "M1", "NO", "END"});
  EXPECT_EQ(defatt(4), 0);
  EXPECT_EQ(times_said("The created attributes have not been assigned any concepts"), 2);
  EXPECT_TRUE(said("Use .. to break this command,"));
  EXPECT_TRUE(said("or redefine attribute and select concepts"));
  // END is a normal way out, so the command must not be left marked as aborted.
  EXPECT_EQ(TRMNAT(), 0);
  // The setting is entered twice, but the second round uses the record left unassigned by the
  // first.
  EXPECT_EQ(records().size(), 1u);
  EXPECT_EQ(attributes("M1").size(), 1u);
}

}  // namespace
}  // namespace blm
