// ADD-DISPLAY SOIL-PROFILE: the soil-profile display model.
#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "control/main/program_seam.h"
#include "jacket/soil/soil.h"
#include "jacket/soil/soil_test_support.h"

namespace blm {
namespace {

using soil_test::SoilTest;

// run() zeroes this before each ADDSOI, so a test with one call expects exactly 1, whichever way
// the command ended.
int redraws = 0;
void count_redraw(std::int32_t) { ++redraws; }

// Mudline -100; division 1 down to -110 in one layer, division 2 down to
// -140 in three layers.
const std::vector<float> kProfile = {1.0f, 2.0f, -110.0f, 1.0f, 1.0f, -140.0f, 3.0f, 2.0f};

// Tests write soil records and control parameters straight into the database, answer the SOIL ID
// question with typed lines, call ADDSOI and read the outcome back through the engine. Nothing is
// taken from ADDSOI itself except its status.
class SoilDisplayTest : public SoilTest {
 protected:
  void install_hooks() override {
    ProgramSeam hooks;
    hooks.REDISP = count_redraw;
    install_program_seam(hooks);
  }

  // ADDSOI with LINES typed on a model made by SETUP.
  template <class Setup>
  void run(std::vector<std::string> lines, Setup setup) {
    redraws = 0;
    // begin() comes before SETUP, since what SETUP writes has to be in the model and command state
    // that ADDSOI starts from. The refusal cases also count on it to drop the soil records of the
    // case before.
    begin(std::move(lines));
    setup();
    ADDSOI(status_);
  }
  void run(std::vector<std::string> lines) {
    run(std::move(lines), [] {});
  }

  static void soil_data(float mudline, const std::vector<float>& profile) {
    // Key 1 with the mudline as value 2 is what soil_mudline looks up.
    record(kSoilParameterKind, {1.0f, mudline, 10.0f, 0.9f});
    // An empty profile stores no record at all, which differs from a record that holds zero
    // divisions; both are tested.
    if (!profile.empty()) record(kSoilProfileKind, profile);
  }

  // The soil-profile concepts (kind 7) with their element and node counts.
  struct Concept {
    std::int32_t pointer = -1, name = -1, elements = 0, nodes = 0;
  };
  static std::vector<Concept> soil_concepts() {
    std::vector<Concept> found;
    for (std::int32_t p = GPTNXT(kTypeConcept, 1); p != NONEPT(); p = GPTNXT(kTypeConcept, p)) {
      std::int32_t number = 0, name = 0, description = 0, kind = 0, role = 0, parent = 0,
                   segments = 0, joints = 0, ne = 0, nn = 0, attributes = 0, na = 0,
                   elements = 0, nodes = 0;
      GETSCO(p, number, name, description, kind, role, parent, segments, joints, ne, nn,
             attributes, na, elements, nodes);
      // 7 is the kind ADDSOI passes to MEMBCO; its constant is local to addsoi.cpp.
      if (kind == 7) found.push_back({p, name, ne, nn});
    }
    return found;
  }

  static std::int32_t element_count() {
    std::int32_t n = 0;
    NUMEL(n);
    return n;
  }

  static std::vector<std::int32_t> boundary_codes(std::int32_t number) {
    std::int32_t boundary = NONEPT();
    // Reads the same node slot (0, 2) that make_node fills for SUPER nodes. An empty result means
    // the node has no boundary record, as expected of inner layer nodes.
    GNODIP(node_of(number), 0, 2, boundary);
    if (boundary == NONEPT()) return {};
    std::array<std::int32_t, 6> codes{};
    std::int32_t first = 0, link = 0;
    GBNDP(boundary, first, codes, link);
    return {codes.begin(), codes.end()};
  }

  // Counts over the whole database and not through the nodes, because deleting a node leaves its
  // boundary record and such an orphan could not be reached from any node.
  static std::int32_t boundary_records() {
    std::int32_t n = 0;
    for (std::int32_t p = GPTNXT(kTypeBoundary, 1); p != NONEPT(); p = GPTNXT(kTypeBoundary, p))
      ++n;
    return n;
  }

  // A value ADDSOI does not set by itself, so finding it afterwards shows that the status was
  // never written.
  std::int32_t status_ = -99;
};

const std::vector<std::int32_t> kSuper = {4, 4, 4, 4, 4, 4};

// Division 2 runs from -110 to -140 in three layers, so the step is -30 / 3 = -10 and the inner
// nodes fall at -120 and -130. They are made after the bottom node at -140, hence numbers 800003
// and 800004 below 800002 on the line.
TEST_F(SoilDisplayTest, NodesAtMudlineDivisionBottomsAndLayersJoinedByBeamsInOneConcept) {
  // The empty answer takes the default SOIL ID, 1.
  run({""}, [] {
    soil_data(-100.0f, kProfile);
    PUTR(ctl::kSoilProfileX, 5.0f);
    PUTR(ctl::kSoilProfileY, 7.0f);
    // Two different numbers, both far from the soil-profile start number, so that a restore that
    // is left out or mixes up nodes and elements shows.
    command_state().next_node = 17;
    command_state().next_element = 23;
  });
  EXPECT_EQ(status_, 0);
  // Numbered from the soil-profile start number; inner nodes after their
  // division's bottom node.
  const struct {
    std::int32_t number;
    float z;
    bool super;
  } nodes[] = {{800000, -100.0f, true},  {800001, -110.0f, true},  {800002, -140.0f, true},
               {800003, -120.0f, false}, {800004, -130.0f, false}};
  ASSERT_EQ(node_count(), 5);
  for (const auto& n : nodes) {
    EXPECT_EQ(at(n.number), (std::array<float, 3>{5.0f, 7.0f, n.z})) << n.number;
    EXPECT_EQ(boundary_codes(n.number), n.super ? kSuper : std::vector<std::int32_t>{})
        << n.number;
  }
  // Beams down the line, in order along it.
  const std::int32_t chain[][2] = {
      {800000, 800001}, {800001, 800003}, {800003, 800004}, {800004, 800002}};
  ASSERT_EQ(element_count(), 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    std::int32_t element = NONEPT();
    // Elements start from the same number as the nodes, because ADDSOI sets both counters to
    // soil_base.
    GIPELB(800000 + i, element);
    ASSERT_NE(element, NONEPT()) << i;
    std::int32_t type = 0, nonstructural = 0, n = 0;
    GELIDT(element, 207, type);
    GELIDT(element, 211, nonstructural);
    EXPECT_EQ(type, 15);
    EXPECT_EQ(nonstructural, 1);
    std::int32_t ends[2] = {NONEPT(), NONEPT()};
    GELBIP(element, 2, ends, n);
    EXPECT_EQ(ends[0], node_of(chain[i][0])) << i;
    EXPECT_EQ(ends[1], node_of(chain[i][1])) << i;
  }
  const auto concepts = soil_concepts();
  ASSERT_EQ(concepts.size(), 1u);
  EXPECT_EQ(concepts[0].elements, 4);
  // Only the two ends of the line, mudline and deepest bottom, are handed to the concept; the
  // three nodes between them are not counted.
  EXPECT_EQ(concepts[0].nodes, 2);
  std::int32_t name = NONEPT(), k = 0;
  GPENAM("SOIL1", 5, name, k);
  EXPECT_EQ(concepts[0].name, name);
  // The user's numbering is as it was.
  EXPECT_EQ(command_state().next_node, 17);
  EXPECT_EQ(command_state().next_element, 23);
  std::int32_t automatic = -1;
  AUTNUM(automatic);
  EXPECT_EQ(automatic, 0);
  EXPECT_EQ(redraws, 1);
}

// ADDSOI switches automatic numbering off at the end only if it had switched it on itself.
TEST_F(SoilDisplayTest, AutomaticNumberingSwitchedOnBeforeStaysOn) {
  run({"1"}, [] {
    soil_data(-100.0f, {1.0f, 1.0f, -110.0f, 1.0f, 1.0f});
    SETAUT(1);
  });
  EXPECT_EQ(node_count(), 2);
  std::int32_t automatic = -1;
  AUTNUM(automatic);
  EXPECT_EQ(automatic, 1);
}

// Equality counts as below: a mudline of -110 with the first bottom at -110 is refused just like
// -115, since the test is strictly greater. A record holding zero divisions gets the same message
// as no record.
TEST_F(SoilDisplayTest, SoilDataThatCannotBeShownAreRefusedBeforeAnythingIsMade) {
  struct Case {
    float mudline;
    std::vector<float> profile;
    std::string message;
  } cases[] = {
      {kUndefinedMudline, kProfile, "Mudline level not defined !"},
      {-100.0f, {}, "SOIL ID    1 is not defined !"},
      {-100.0f, {1.0f, 0.0f}, "SOIL ID    1 is not defined !"},
      {-110.0f, kProfile, "Mudline is defined below 1st ZBOTM level"},
      {-115.0f, kProfile, "Mudline is defined below 1st ZBOTM level"},
  };
  for (const Case& c : cases) {
    run({"1"}, [&] { soil_data(c.mudline, c.profile); });
    EXPECT_TRUE(said(c.message)) << c.message;
    EXPECT_EQ(status_, 1) << c.message;
    EXPECT_EQ(node_count(), 0) << c.message;
    // The redraw is outside the branch that builds the model, so a refusal still causes one.
    EXPECT_EQ(redraws, 1);
  }
}

// The 2 is refused and the question asked again; END then leaves before DPILE is called, so the
// status keeps its initial value.
TEST_F(SoilDisplayTest, OnlySoilIdOneAndEndLeavesTheModelButRedraws) {
  run({"2", "END"}, [] { soil_data(-100.0f, kProfile); });
  EXPECT_TRUE(said("Currently only SOIL ID no 1 allowable"));
  EXPECT_EQ(node_count(), 0);
  EXPECT_EQ(status_, -99);
  EXPECT_EQ(redraws, 1);
}

// The extra node at -105 lies between -100 and -110 and splits that beam, giving 5 beams in place
// of 4. The concept must take the count ELEM2N returns, not one worked out from the profile.
TEST_F(SoilDisplayTest, ANodeOfTheModelOnTheLineJoinsTheChain) {
  run({""}, [] {
    soil_data(-100.0f, kProfile);
    node(5, 0.0f, 0.0f, -105.0f);
  });
  EXPECT_EQ(element_count(), 5);
  const auto concepts = soil_concepts();
  ASSERT_EQ(concepts.size(), 1u);
  EXPECT_EQ(concepts[0].elements, 5);
}

// One empty answer for each of the two runs. The second drops the first display before building,
// so there are 5 nodes and not 10, and number 800000 is free to be used again.
TEST_F(SoilDisplayTest, ANewRunReplacesTheDisplayOfTheLastOne) {
  run({"", ""}, [] { soil_data(-100.0f, kProfile); });
  ADDSOI(status_);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(node_count(), 5);
  EXPECT_EQ(element_count(), 4);
  EXPECT_EQ(soil_concepts().size(), 1u);
  EXPECT_NE(node_of(800000), NONEPT());
}

TEST_F(SoilDisplayTest, DefiningTheProfileAgainDropsTheDisplay) {
  // ADDSOI takes the first empty answer; the remaining lines are left for SOIDEF.
  run({"", "PROFILE-(LAYER)", "1", "1", "-120", "", "", "END"},
      [] { soil_data(-100.0f, kProfile); });
  SOIDEF(0);
  EXPECT_TRUE(said("Soil profile (nodes+elements) deleted"));
  EXPECT_EQ(node_count(), 0);
  EXPECT_TRUE(soil_concepts().empty());
}

// From -100 to -201 in 101 layers gives 2 SUPER nodes and 100 inner ones. All of them exist before
// ELEM2N refuses the line, so this exercises discard(), including the boundary records of the
// SUPER nodes.
TEST_F(SoilDisplayTest, AProfileTooLongForOneLineLeavesNothingBehind) {
  // 102 nodes on the line: more than one line of beams may join.
  run({"1"}, [] { soil_data(-100.0f, {1.0f, 1.0f, -201.0f, 101.0f, 1.0f}); });
  EXPECT_TRUE(said("TOO MANY ELEMENTS. SPLIT THE LINE"));
  EXPECT_NE(status_, 0);
  EXPECT_EQ(node_count(), 0);
  EXPECT_EQ(element_count(), 0);
  EXPECT_EQ(boundary_records(), 0);
  EXPECT_TRUE(soil_concepts().empty());
}

TEST_F(SoilDisplayTest, ANameTakenByAnotherRecordIsNotTakenOver) {
  run({"1"}, [] {
    soil_data(-100.0f, kProfile);
    std::int32_t name = NONEPT(), k = 0, status = 0;
    // The name is entered without a concept, so DPILE has no display to drop and the name is still
    // taken when profile_points looks it up.
    NEWNAM("SOIL1", 5, name, k, status);
  });
  EXPECT_TRUE(said("The name SOIL1    is already in use"));
  EXPECT_EQ(status_, 1);
  EXPECT_EQ(node_count(), 0);
}

}  // namespace
}  // namespace blm

namespace blm {
namespace {

// Runs whole commands through loop() in place of a direct ADDSOI call, because the log is what is
// checked.
class SoilDisplayLogTest : public soil_test::SoilTest {};

TEST_F(SoilDisplayLogTest, TheLogHoldsTheCommandWithoutTheNodeNumbering) {
  loop({"ADD-DISPLAY 1", "EXIT"}, [] {
    record(kSoilParameterKind, {1.0f, -100.0f, 10.0f, 0.9f});
    record(kSoilProfileKind, kProfile);
    PUTI(ctl::kJournalGraphics, 1);
    // The display command's own dialogue stands in for ADD-DISPLAY SOIL-PROFILE.
    edit_command_handlers().DISPCM = [](std::int32_t, std::int32_t&) {
      std::int32_t status = 0;
      ADDSOI(status);
    };
  });
  // Shows that nodes really were made; otherwise the missing AUTO below would prove nothing.
  EXPECT_EQ(node_count(), 5);
  std::string log;
  for (const std::string& line : journal()) log += line + "\n";
  EXPECT_NE(log.find("ADD-DISPLAY 1"), std::string::npos) << log;
  // AUTO would come from the node numbering answers, which ADDSOI keeps out of the log with
  // JournalPause.
  EXPECT_EQ(log.find("AUTO"), std::string::npos) << log;
}

}  // namespace
}  // namespace blm
