// CHANGE LOAD TO-MASSES: node forces and element loads that are weights
// under the gravity of another load case become node masses.
#include "modelling/loads/load_test_support.h"

#include <gmock/gmock.h>

#include <cmath>

#include "modeldb/putget/internal.h"

namespace blm {
namespace {

using load_test::LoadTest;
using load_test::Six;

using Reals = std::vector<float>;

// Scripted command lines are run through LOAD, then the node masses, the loads still stored and
// the printed lines are checked. A test first sets up the model with nodes, beam or model, then
// stores loads on what it built, and calls LOAD last. The helpers put the gravity in load case 2
// and the loads to convert in load case 1. A converted load shows as a mass gain of force divided
// by gravity and as a missing load; a refused one leaves both as they were.
class ToMassesTest : public LoadTest {
 protected:
  // Nodes 1..COUNT at (n, 0, 0), each with masses (1, 1, 1, 0, 0, 0), and
  // gravity G in load case 2.
  void nodes(std::vector<std::string> lines, std::int32_t count, Reals g = {0, 0, -9.81f}) {
    model(std::move(lines));
    for (std::int32_t n = 1; n <= count; ++n) {
      add_node(n, static_cast<float>(n), 0.0f, 0.0f);
      // Starting from 1 instead of 0 tells adding from overwriting: a force of 98.1 under 9.81
      // must give 11, not 10.
      PNODXR(node(n), Six{1, 1, 1, 0, 0, 0});
    }
    // ask_gravity_case takes the first three reals of this load as the gravity vector.
    put_load(2, 1, -1, 1, {0, 0}, std::move(g));
  }

  // A real force (and moment) on node N in load case 1.
  std::int32_t force(std::int32_t n, Reals values, std::int32_t cplx = 0) {
    // Pads to twelve reals, one of the two sizes convert_node_force accepts. The zeros also fill
    // reals 3 to 5, so a force given by three values has no moment.
    values.resize(12, 0.0f);
    // Kind 2 and code 3 are what the node walk looks for. A nonzero CPLX becomes the first
    // integer, which makes the conversion pass the load over without a message.
    return put_load(1, 2, node(n), 3, {cplx}, values);
  }

  // Beam 1 of length L along X from node 1, gravity G in load case 2.
  void beam(std::vector<std::string> lines, float length, Reals g) {
    // No masses are stored here, unlike in nodes, so the masses a beam test expects are the
    // converted shares alone.
    model(std::move(lines));
    add_node(1, 0, 0, 0);
    add_node(2, length, 0, 0);
    add_element(1, 15, 1, 2);
    put_load(2, 1, -1, 1, {0, 0}, std::move(g));
  }

  // An element load on element E in load case 1: point (FORM 2) or
  // distributed (FORM 1) with distances D1, D2 and forces Q1, Q2.
  std::int32_t element_force(std::int32_t e, std::int32_t form, float d1, float d2,
                             const std::array<float, 3>& q1, const std::array<float, 3>& q2,
                             std::int32_t cplx = 0) {
    // ELOD2M reads the distances from reals 0 and 1, Q1 from 2 to 4 and Q2 from 5 to 7. With seven
    // integers present it hands the last one, 1, to ELFLEN; a shorter load would make it hand over
    // 0.
    return put_load(1, 4, element(e), 4, {cplx, form, 6, 0, 0, 0, 1},
                    {d1, d2, q1[0], q1[1], q1[2], q2[0], q2[1], q2[2], 0, 0, 0, 0, 0, 0});
  }

  // Gives a stored load a coordinate system: 2 the axes of ELEMENT, 3 the
  // transformation TRN (a load names the reference of its system only).
  static void set_system(std::int32_t load, std::int32_t system, std::int32_t element,
                         std::int32_t trn) {
    // The stored fields are written directly, so the load must exist already. Only the reference
    // belonging to SYSTEM is set and the other is emptied; to_global_system later picks the axes
    // by that system number.
    const LoadLayout& l = putget_state().load;
    pg::put_i(kTypeLoad, load, l.load_int, system);
    pg::put_i(kTypeLoad, load, l.load_ptr1, system == 2 ? element : NONEPT());
    pg::put_i(kTypeLoad, load, l.load_ptr2, system == 3 ? trn : NONEPT());
  }

  // The three translational masses must all equal M, since a weight adds the same mass in each
  // direction. The tolerance is relative above 1, so 100 may be off by 0.001, while the rotational
  // masses must be exactly zero.
  static void expect_masses(std::int32_t n, float m) {
    const Six got = masses(n);
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], m, 1e-5f * std::max(1.0f, std::fabs(m))) << "node " << n << " mass " << k;
    for (std::size_t k = 3; k < 6; ++k) EXPECT_EQ(got[k], 0.0f);
  }

  // Load case handed to LOAD: 1, where force and element_force store their loads, unless a test
  // sets another.
  std::int32_t lcase_ = 1;
};

// --- node forces ------------------------------------------------------------------------

TEST_F(ToMassesTest, OnlyRealForcesAlongGravityBecomeMasses) {
  struct Case {
    std::string what;
    Reals values;
    std::int32_t cplx;
    float mass;  // added to each translational mass; 0: the load stays
    std::string refusal;
  };
  // An upward force is parallel but a negative multiple of gravity, so it gets the same refusal as
  // a slanted one. The moment is looked at only after the direction has passed. A complex load is
  // left before either check, hence its empty refusal.
  const Case cases[] = {
      {"weight", {0, 0, -98.1f}, 0, 10.0f, ""},
      {"six values", {0, 0, -98.1f, 0, 0, 0}, 0, 10.0f, ""},
      {"not parallel", {1, 0, -98.1f}, 0, 0.0f, "BECAUSE FORCE AND GRAVITY IS NOT PARALLEL"},
      {"upwards", {0, 0, 98.1f}, 0, 0.0f, "BECAUSE FORCE AND GRAVITY IS NOT PARALLEL"},
      {"moment", {0, 0, -98.1f, 0, 1, 0}, 0, 0.0f, "BECAUSE MOMENT IS GIVEN"},
      {"complex", {0, 0, -98.1f, 0, 0, 0, 0, 0, 5}, 1, 0.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nodes({"1 TO-MASSES NODE-LOAD 2 ALL", "END END"}, 2);
    // Stored without the force helper, which would pad to twelve values and miss the accepted size
    // of six.
    if (c.what == "six values") {
      put_load(1, 2, node(1), 3, {0}, c.values);
    } else {
      force(1, c.values, c.cplx);
    }
    LOAD(1, lcase_);
    // The expected mass also decides whether the load must be gone and whether the final count is
    // 1 or 0.
    const bool converted = c.mass != 0.0f;
    expect_masses(1, 1.0f + c.mass);
    expect_masses(2, 1.0f);
    EXPECT_EQ(node_load(1, 1, 3).has_value(), !converted);
    if (c.refusal.empty()) {
      EXPECT_EQ(lines_with("NOT CHANGED TO MASS"), 0u);
    } else {
      EXPECT_EQ(lines_holding("NOT CHANGED TO MASS"),
                std::vector<std::string>{"   ** LOAD ON NODE        1 NOT CHANGED TO MASS"});
      EXPECT_EQ(lines_with(c.refusal), 1u);
    }
    // The count line is printed whenever nodes were selected, even when nothing was converted.
    EXPECT_EQ(lines_holding("NODAL LOADS CHANGED TO MASSES"),
              std::vector<std::string>{std::string("           ") + (converted ? "1" : "0") +
                                       " NODAL LOADS CHANGED TO MASSES"});
  }
}

TEST_F(ToMassesTest, RefusalsAreNamedForTheFirstFiveOnlyThenCounted) {
  nodes({"1 TO-MASSES NODE-LOAD 2 ALL", "END END"}, 14);
  // Seven slanted forces and six with a moment exceed the limit of five separately, because
  // NodeTally counts the two reasons apart.
  for (std::int32_t n = 1; n <= 7; ++n) force(n, {1, 0, -9.81f});
  // These forces point along gravity, so they pass the direction check and are refused for the
  // moment alone.
  for (std::int32_t n = 8; n <= 13; ++n) force(n, {0, 0, -9.81f, 1, 0, 0});
  force(14, {0, 0, -9.81f});
  LOAD(1, lcase_);
  EXPECT_EQ(lines_with("BECAUSE FORCE AND GRAVITY IS NOT PARALLEL"), 5u);
  EXPECT_EQ(lines_with("BECAUSE MOMENT IS GIVEN"), 5u);
  // The totals cover all refusals of a reason, the five already named included: 7 and 6, not 2 and
  // 1.
  EXPECT_EQ(lines_holding("NODAL LOADS NOT CHANGED TO MASSES"),
            (std::vector<std::string>{"   **      7 NODAL LOADS NOT CHANGED TO MASSES",
                                      "   **      6 NODAL LOADS NOT CHANGED TO MASSES"}));
  EXPECT_EQ(lines_with("BECAUSE FORCES AND GRAVITY ARE NOT PARALLEL"), 1u);
  EXPECT_EQ(lines_with("BECAUSE MOMENTS ARE GIVEN"), 1u);
  EXPECT_EQ(lines_holding("NODAL LOADS CHANGED TO MASSES"),
            std::vector<std::string>{"           1 NODAL LOADS CHANGED TO MASSES"});
  expect_masses(14, 2.0f);
}

TEST_F(ToMassesTest, OnlySelectedNodesAreConverted) {
  // The first 2 is the gravity load case, the second the selected node; node 1 carries the same
  // force and must keep its mass.
  nodes({"1 TO-MASSES NODE-LOAD 2 2 NO", "END END"}, 2);
  force(1, {0, 0, -9.81f});
  force(2, {0, 0, -9.81f});
  LOAD(1, lcase_);
  expect_masses(1, 1.0f);
  expect_masses(2, 2.0f);
}

TEST_F(ToMassesTest, AGravityLoadCaseMustExistAndHoldAGravityThatIsNotZero) {
  // Each refused load case brings the first question back, so the next line answers it afresh. No
  // kind of loads is ever named, which leaves the choice at node forces.
  nodes({"1 TO-MASSES 9", "3", "4", "2 ALL", "END END"}, 1);
  force(1, {0, 0, -9.81f});
  // Load case 3 exists but holds only a node load, so it has no gravity. Load case 4 has one, but
  // it is zero and could not serve as a divisor.
  put_load(3, 2, node(1), 3, {0}, Reals(12, 0.0f));
  put_load(4, 1, -1, 1, {0, 0}, {0, 0, 0});
  LOAD(1, lcase_);
  EXPECT_EQ(lines_holding("LOADCASE"),
            (std::vector<std::string>{"   ** LOADCASE      9 DOES NOT EXIST",
                                      "   ** GRAVITY IS NOT DEFINED FOR THIS LOADCASE",
                                      "   ** GRAVITY IS ZERO FOR THIS LOADCASE"}));
  expect_masses(1, 2.0f);
}

TEST_F(ToMassesTest, TheLoadCaseInHandIsTheDefaultGravityLoadCase) {
  nodes({"2 TO-MASSES", "", "ALL", "END END"}, 1);
  // Force and gravity share load case 2: 19.62 / 9.81 = 2 on top of the starting mass 1 gives 3.
  put_load(2, 2, node(1), 3, {0}, {0, 0, -19.62f, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  lcase_ = 2;
  LOAD(1, lcase_);
  expect_masses(1, 3.0f);
}

TEST_F(ToMassesTest, EndAtEitherGravityQuestionChangesNothing) {
  // END is choice 4 at the first question but any nonzero choice at the second. Both come back as
  // Answer::Back, so to_masses returns before a load is touched.
  for (const std::string line : {"1 TO-MASSES END", "1 TO-MASSES NODE-LOAD END"}) {
    SCOPED_TRACE(line);
    nodes({line, "END END"}, 1);
    force(1, {0, 0, -9.81f});
    LOAD(1, lcase_);
    expect_masses(1, 1.0f);
    EXPECT_TRUE(node_load(1, 1, 3).has_value());
  }
}

TEST_F(ToMassesTest, WithoutNodesTheLoadTypeIsAskedAgain) {
  model({"1 TO-MASSES", "END END"});
  // The load belongs to the structure, so load case 1 has content although there is no node. The
  // check for nodes comes before the gravity question.
  put_load(1, 1, -1, 1, {0, 0}, {0, 0, -9.81f});
  LOAD(1, lcase_);
  EXPECT_EQ(lines_holding("NO NODES DEFINED"), std::vector<std::string>{"   ** NO NODES DEFINED"});
}

// Loads stored in other coordinate systems are brought into global ones
// before the test: a component along a local axis is that much along the
// axis's global direction.
TEST_F(ToMassesTest, ForcesInLocalSystemsAreTurnedIntoGlobalOnes) {
  for (std::int32_t system : {2, 3}) {
    SCOPED_TRACE(system);
    nodes({"1 TO-MASSES NODE-LOAD 2 1 NO", "END END"}, 1);
    // Element 1 points down: its x axis is global -Z.
    add_node(2, 1, 0, -1);
    // Node 1 lies at (1, 0, 0) and node 2 one unit below it, which gives the element the same x
    // direction as the transformation.
    add_element(1, 15, 1, 2);
    // Transformation 1: x along global -Z, y along +Y, z along +X.
    const std::int32_t trn = add_transformation(1, {0, 0, -1, 0, 1, 0, 1, 0, 0});
    // Taken as global, this force would be refused as sideways. Turned, it is (0, 0, -98.1) and
    // adds 10 to the starting mass 1.
    const std::int32_t load = force(1, {98.1f, 0, 0});
    set_system(load, system, element(1), trn);
    LOAD(1, lcase_);
    expect_masses(1, 11.0f);
    EXPECT_FALSE(node_load(1, 1, 3).has_value());
  }
}

// A force holds one integer: a node force of two is a damaged model file,
// not an internal fault.
TEST_F(ToMassesTest, ANodeForceOfAnotherSizeIsDamage) {
  nodes({"1 TO-MASSES NODE-LOAD 2 ALL"}, 1);
  // Twelve reals are a valid size, so the second integer alone trips the check, which runs before
  // the force is looked at.
  put_load(1, 2, node(1), 3, {0, 0}, Reals(12, 0.0f));
  // LOAD ends the process here, so it runs in the child of a death test. The matcher sees only
  // what the child writes to stderr, hence the redirection first.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        LOAD(1, lcase_);
      },
      ::testing::ExitedWithCode(1),
      ::testing::AllOf(::testing::HasSubstr("THE MODEL FILE IS DAMAGED"),
                       ::testing::Not(::testing::HasSubstr("SYSTEM ERROR"))));
}

// --- element loads ------------------------------------------------------------------------

TEST_F(ToMassesTest, ElementWeightsAreSharedBetweenTheNodesByTheLeverRule) {
  struct Case {
    std::string what;
    std::string option;
    std::int32_t form;
    float length;
    float d1, d2, q1, q2, g;
    float mass1, mass2;
  };
  // Traced for the part load: 10 - 2 - 3 = 5 loaded metres give two halves of 25. Node 1 takes (25
  // * (3 + 10/3) + 25 * (3 + 5/3)) / 10 = 27.5, and 27.5 / 10 = 2.75.
  const Case cases[] = {
      // each node carries half the weight: 981 * 2 / 2 / 9.81
      {"uniform", "ELEMENT-DISTRIBUTED-LOAD", 1, 2, 0, 0, -981, -981, -9.81f, 100, 100},
      // 50 over 5 metres centred 4.5 from node 1: 55 % of 5 at node 1
      {"part", "ELEMENT-DISTRIBUTED-LOAD", 1, 10, 2, 3, -10, -10, -10, 2.75f, 2.25f},
      // a triangle of 150: one third at node 1 of the rising part
      {"triangle", "ELEMENT-DISTRIBUTED-LOAD", 1, 10, 0, 0, -10, -20, -10, 20.0f / 3.0f,
       25.0f / 3.0f},
      // 10 at a quarter of the length
      {"point", "ELEMENT-POINT-LOAD", 2, 4, 1, 0, -100, 0, -10, 7.5f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    beam({"1 TO-MASSES " + c.option + " 2 ALL", "END END"}, c.length, {0, 0, c.g});
    // The point case passes a zero second force, which goes through weight_ratio as well and must
    // not count against the load.
    element_force(1, c.form, c.d1, c.d2, {0, 0, c.q1}, {0, 0, c.q2});
    LOAD(1, lcase_);
    expect_masses(1, c.mass1);
    expect_masses(2, c.mass2);
    EXPECT_FALSE(element_load(1, 1, 4).has_value());
    EXPECT_EQ(lines_holding("ELEMENT LOADS CHANGED TO MASSES"),
              std::vector<std::string>{"           1 ELEMENT LOADS CHANGED TO MASSES"});
  }
}

TEST_F(ToMassesTest, ElementLoadsThatAreNotWeightsOfTheChosenFormStay) {
  struct Case {
    std::string what;
    std::string option;
    std::int32_t form;
    std::array<float, 3> q;
    std::int32_t cplx;
    bool named;
  };
  // The first two cases fail the direction check and are named. The others are passed over before
  // it, as complex or of the form not asked for, so they stay without a message.
  const Case cases[] = {
      {"sideways", "ELEMENT-DISTRIBUTED-LOAD", 1, {100, 0, 0}, 0, true},
      {"upwards", "ELEMENT-DISTRIBUTED-LOAD", 1, {0, 0, 100}, 0, true},
      {"complex", "ELEMENT-DISTRIBUTED-LOAD", 1, {0, 0, -100}, 1, false},
      {"point load", "ELEMENT-DISTRIBUTED-LOAD", 2, {0, 0, -100}, 0, false},
      {"distributed load", "ELEMENT-POINT-LOAD", 1, {0, 0, -100}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    beam({"1 TO-MASSES " + c.option + " 2 ALL", "END END"}, 4, {0, 0, -9.81f});
    element_force(1, c.form, 1, 0, c.q, c.q, c.cplx);
    LOAD(1, lcase_);
    expect_masses(1, 0.0f);
    EXPECT_TRUE(element_load(1, 1, 4).has_value());
    if (c.named) {
      EXPECT_EQ(lines_holding("NOT CHANGED TO MASS"),
                std::vector<std::string>{"   ** LOAD ON ELEMENT        1 NOT CHANGED TO MASS"});
    } else {
      EXPECT_EQ(lines_with("NOT CHANGED TO MASS"), 0u);
    }
    EXPECT_EQ(lines_holding("ELEMENT LOADS CHANGED TO MASSES"),
              std::vector<std::string>{"           0 ELEMENT LOADS CHANGED TO MASSES"});
  }
}

TEST_F(ToMassesTest, SevenElementLoadsAgainstGravityAreNamedFiveTimesThenCounted) {
  model({"1 TO-MASSES ELEMENT-DISTRIBUTED-LOAD 2 ALL", "END END"});
  put_load(2, 1, -1, 1, {0, 0}, {0, 0, -9.81f});
  for (std::int32_t e = 1; e <= 7; ++e) {
    // Each element gets its own pair of nodes, element 3 for example nodes 5 and 6.
    add_node(2 * e - 1, 0, static_cast<float>(e), 0);
    add_node(2 * e, 1, static_cast<float>(e), 0);
    add_element(e, 15, 2 * e - 1, 2 * e);
    element_force(e, 1, 0, 0, {0, 0, 5}, {0, 0, 5});
  }
  LOAD(1, lcase_);
  EXPECT_EQ(lines_with("BECAUSE FORCE AND GRAVITY IS NOT PARALLEL"), 5u);
  EXPECT_EQ(lines_holding("ELEMENT LOADS NOT CHANGED TO MASSES"),
            std::vector<std::string>{"   **      7 ELEMENT LOADS NOT CHANGED TO MASSES"});
  EXPECT_EQ(lines_with("BECAUSE FORCES AND GRAVITY ARE NOT PARALLEL"), 1u);
}

TEST_F(ToMassesTest, AnElementWithoutLengthKeepsItsLoad) {
  model({"1 TO-MASSES ELEMENT-DISTRIBUTED-LOAD 2 ALL", "END END"});
  put_load(2, 1, -1, 1, {0, 0}, {0, 0, -9.81f});
  add_node(1, 0, 0, 0);
  add_node(2, 0, 0, 0);
  add_element(1, 15, 1, 2);
  // The force is a proper weight, so it passes the direction check. The load is then left because
  // the shares would be divided by a length of zero, and it is not reported as refused.
  element_force(1, 1, 0, 0, {0, 0, -9.81f}, {0, 0, -9.81f});
  LOAD(1, lcase_);
  EXPECT_EQ(masses(1), Six{});
  EXPECT_EQ(masses(2), Six{});
  EXPECT_TRUE(element_load(1, 1, 4).has_value());
  EXPECT_EQ(lines_with("NOT CHANGED TO MASS"), 0u);
}

TEST_F(ToMassesTest, ElementLoadsInATransformationAreTurnedIntoGlobalOnes) {
  beam({"1 TO-MASSES ELEMENT-DISTRIBUTED-LOAD 2 ALL", "END END"}, 2, {0, 0, -9.81f});
  const std::int32_t trn = add_transformation(1, {0, 0, -1, 0, 1, 0, 1, 0, 0});
  // Both end forces are given along the local x axis, so both must be turned: 981 * 2 / 2 / 9.81 =
  // 100 at each node.
  const std::int32_t load = element_force(1, 1, 0, 0, {981, 0, 0}, {981, 0, 0});
  set_system(load, 3, -1, trn);
  LOAD(1, lcase_);
  expect_masses(1, 100.0f);
  expect_masses(2, 100.0f);
}

TEST_F(ToMassesTest, ElementConversionEndsTheCommandWhenTheSelectionIsAborted) {
  beam({"1 TO-MASSES ELEMENT-POINT-LOAD 2 ..", "END END"}, 4, {0, 0, -10});
  element_force(1, 2, 1, 0, {0, 0, -100}, {0, 0, 0});
  // The selection is aborted before ELOD2M walks the loads, so a load that could be converted is
  // still there.
  LOAD(1, lcase_);
  EXPECT_NE(TRMNAT(), 0);
  EXPECT_TRUE(element_load(1, 1, 4).has_value());
}

}  // namespace
}  // namespace blm
