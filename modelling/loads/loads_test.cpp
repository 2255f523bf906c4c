// The LOAD command's frame (load case, load type) and node loads.
#include "modelling/loads/load_test_support.h"

namespace blm {
namespace {

using load_test::LoadTest;
using load_test::Stored;

using Reals = std::vector<float>;
using Ints = std::vector<std::int32_t>;

// Axes of a system turned 90 degrees about global Z: x along global Y.
constexpr std::array<float, 9> kTurnedZ = {0, 1, 0, -1, 0, 0, 0, 0, 1};

// Runs the whole LOAD command on scripted input and reads back the stored node loads and the
// messages. nodes() sets up the terminal lines and the model; loads, freedom codes and
// transformations a test needs are added after it and before LOAD. The tests go from the load-case
// question through new node loads to CHANGE LOAD. In the scripts, the closing END END END leaves
// the node subtype, the load type and the load case in turn, so a missing END would leave the
// command still asking.
class NodeLoadTest : public LoadTest {
 protected:
  // A model of nodes 1..COUNT at (n, 0, 0) whose terminal gives LINES.
  void nodes(std::vector<std::string> lines, std::int32_t count) {
    model(std::move(lines));
    for (std::int32_t n = 1; n <= count; ++n) add_node(n, static_cast<float>(n), 0.0f, 0.0f);
  }

  // Passed in as the default load case and overwritten with the last one given. At 0 no default is
  // offered.
  std::int32_t lcase_ = 0;
};

// --- load case ------------------------------------------------------------------------

TEST_F(NodeLoadTest, LoadCasesOutsideTheLegalRangeAreAskedAgain) {
  struct Case {
    std::string answer;
    std::string message;
  };
  const Case cases[] = {
      {"0", "   ** LOADCASE      0 IS OUTSIDE LEGAL RANGE"},
      {"-3", "   ** LOADCASE     -3 IS OUTSIDE LEGAL RANGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    nodes({c.answer, "2 END", "END"}, 1);
    // The previous case left 2 here, which would hide a call that did not return the new load
    // case.
    lcase_ = 0;
    LOAD(0, lcase_);
    EXPECT_EQ(lcase_, 2);
    // Comparing the whole list also proves that the message came exactly once.
    EXPECT_EQ(lines_holding("IS OUTSIDE LEGAL RANGE"), std::vector<std::string>{c.message});
  }
}

TEST_F(NodeLoadTest, ChangeLoadAsksAgainForALoadCaseThatDoesNotExist) {
  // The model holds no loads, so load case 3 does not exist for a change. The refused number is
  // not handed back either: lcase_ keeps its 1.
  nodes({"3", "END"}, 1);
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(lines_holding("DOES NOT EXIST"),
            std::vector<std::string>{"   ** LOADCASE      3 DOES NOT EXIST"});
  EXPECT_EQ(lcase_, 1);
}

TEST_F(NodeLoadTest, AGapBelowANewLoadCaseIsAWarningOnly) {
  struct Case {
    std::int32_t lcase;
    bool warned;
  };
  // Load cases 1 to 3 exist. Case 5 leaves 4 empty and is warned about, 4 follows directly on 3, 3
  // itself exists, and 1 has no load case below it.
  const Case cases[] = {{5, true}, {4, false}, {3, false}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcase);
    nodes({std::to_string(c.lcase) + " END", "END"}, 1);
    // One gravity record (owner kind 1, type code 1) is enough to make a load case exist.
    for (std::int32_t lc : {1, 2, 3}) put_load(lc, 1, -1, 1, {0, 0}, {0, 0, -9.81f});
    LOAD(0, lcase_);
    EXPECT_EQ(lcase_, c.lcase);
    const auto& window = cmdin_test::window().lines;
    // The position of the first warning line is needed rather than a count, because the text runs
    // on over the next three lines.
    const auto first = std::find_if(window.begin(), window.end(), [](const std::string& line) {
      return line.find("WARNING:") != std::string::npos;
    });
    ASSERT_EQ(first != window.end(), c.warned);
    if (!c.warned) continue;
    // Keeps first[1] to first[3] below inside the window. ASSERT ends the test here, where EXPECT
    // would go on and read past the end.
    ASSERT_GE(window.end() - first, 4);
    EXPECT_NE(first[1].find("LOAD CASE BELOW ACTUAL LOAD CASE DOES NOT EXIST. BE"), std::string::npos);
    EXPECT_NE(first[2].find("AWARE THAT EMPTY LOAD CASE NUMBERS WILL CAUSE EMPTY LOAD"),
              std::string::npos);
    EXPECT_NE(first[3].find("VECTORS IN DAVLIN AND THEREBY UNNECCESSARY PROCESSING."),
              std::string::npos);
  }
}

TEST_F(NodeLoadTest, TheLoadCaseInHandIsTheDefault) {
  // The empty first line accepts the offered load case 7, and the force must then be stored under
  // 7.
  nodes({"", "NODE FORCE ALL GLOBAL 1 0 0 0 0 0 END", "END END END"}, 2);
  lcase_ = 7;
  LOAD(0, lcase_);
  EXPECT_EQ(lcase_, 7);
  EXPECT_TRUE(node_load(7, 1, 3).has_value());
}

TEST_F(NodeLoadTest, WithoutALoadCaseInHandThereIsNoDefault) {
  // With 0 in hand the empty answer has nothing to stand for. The program asks for a value and
  // puts the question again, and 4 is taken.
  nodes({"", "4 END", "END"}, 1);
  lcase_ = 0;
  LOAD(0, lcase_);
  EXPECT_EQ(lcase_, 4);
  EXPECT_FALSE(prompts_holding("GIVE").empty());
}

// --- node loads -------------------------------------------------------------------------

TEST_F(NodeLoadTest, ForceOnThreeSelectedNodesMakesThreeLoads) {
  nodes({"1 NODE FORCE 1 2 3 NO GLOBAL 10 0 0 0 0 0 END", "END END END"}, 4);
  LOAD(0, lcase_);
  for (std::int32_t n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    const auto load = node_load(1, n, 3);
    ASSERT_TRUE(load.has_value());
    // The single integer of a force record is the complex flag, here 0 for a real load.
    EXPECT_EQ(load->ints, Ints{0});
    EXPECT_EQ(load->reals, (Reals{10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }
  EXPECT_FALSE(node_load(1, 4, 3).has_value());
  EXPECT_EQ(lines_holding("LOADS CREATED"), std::vector<std::string>{"         3 LOADS CREATED"});
}

// A force of zeros is a refused answer: all of its values are asked again,
// and only the force given then is stored.
TEST_F(NodeLoadTest, AForceOfZerosIsRefusedAndAskedAgain) {
  // The second line starts with the components, so the refusal goes back to the first value and
  // not to the node selection or the coordinate system.
  nodes({"1 NODE FORCE ALL GLOBAL 0 0 0 0 0 0 END", "0 0 -4 0 0 0 END", "END END END"}, 2);
  LOAD(0, lcase_);
  EXPECT_EQ(lines_with("NO LOAD SPECIFIED"), 1u);
  for (std::int32_t n : {1, 2}) EXPECT_EQ(reals_of(node_load(1, n, 3)), (Reals{0, 0, -4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(lines_holding("LOADS CREATED"), std::vector<std::string>{"         2 LOADS CREATED"});
}

TEST_F(NodeLoadTest, SecondLoadOfTheSameKindGetsTheNextLoadIndex) {
  nodes({"1 NODE FORCE 1 NO GLOBAL 1 0 0 0 0 0 END", "FORCE 1 NO GLOBAL 2 0 0 0 0 0 END",
         "END END END"},
        1);
  LOAD(0, lcase_);
  // The last argument is the load index. The first force must still be there under index 1, which
  // shows that the second did not overwrite it.
  EXPECT_EQ(real_at(node_load(1, 1, 3, 1), 0), 1.0f);
  EXPECT_EQ(real_at(node_load(1, 1, 3, 2), 0), 2.0f);
}

TEST_F(NodeLoadTest, ATransformationTurnsTheTriplesButNotPhaseAngles) {
  struct Case {
    std::string complex;
    std::int32_t cplx;
    Reals stored;
  };
  // The local x axis lies along global Y, so the force (10, 0, 0) is stored as (0, 10, 0), while
  // the moment (0, 0, 5) about the common Z axis stays. The imaginary 2 moves from X to Y in the
  // same way. The phase angle 30 stays in the first place of the second part.
  const Case cases[] = {
      {"END", 0, {0, 10, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}},
      {"IMAG 2 0 0 0 0 3", 1, {0, 10, 0, 0, 0, 5, 0, 2, 0, 0, 0, 3}},
      {"PHASE 30 0 0 0 0 45", 2, {0, 10, 0, 0, 0, 5, 30, 0, 0, 0, 0, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cplx);
    // Transformation 8 is not defined and is refused. The next line therefore starts with another
    // transformation number, 7, and the force values follow it.
    nodes({"1 NODE FORCE 1 NO TRANSFORMATION 8", "7 10 0 0 0 0 5 " + c.complex, "END END END"}, 1);
    add_transformation(7, kTurnedZ);
    LOAD(0, lcase_);
    EXPECT_EQ(lines_holding("UNDEFINED"),
              std::vector<std::string>{"   ** TRANSFORMATION      8 UNDEFINED"});
    const auto load = node_load(1, 1, 3);
    ASSERT_TRUE(load.has_value());
    EXPECT_EQ(load->ints, Ints{c.cplx});
    EXPECT_EQ(load->reals, c.stored);
  }
}

TEST_F(NodeLoadTest, PrescribedLoadsNeedPrescribedFreedoms) {
  nodes({"1 NODE PRESCRIBED-D 1 2 NO GLOBAL 0.01 0 0 0 0 0 END", "END END END"}, 2);
  // Code 2 marks a freedom as prescribed. Node 2 gets no such code, so the same command must store
  // the load at node 1 and refuse it at node 2.
  set_codes(1, {2, 0, 0, 0, 0, 0});
  LOAD(0, lcase_);
  const auto load = node_load(1, 1, 1);
  ASSERT_TRUE(load.has_value());
  // The first integer is the complex flag, the second the kind of prescription: 1 for a
  // displacement.
  EXPECT_EQ(load->ints, (Ints{0, 1}));
  EXPECT_EQ(load->reals[0], 0.01f);
  EXPECT_FALSE(node_load(1, 2, 1).has_value());
  EXPECT_EQ(lines_holding("INSUFFICIENT"),
            std::vector<std::string>{
                "   ** NODE        2 INSUFFICIENT BOUNDRY COND. PRESCR. DISPL./ACC."});
  EXPECT_EQ(lines_holding("LOADS CREATED"), std::vector<std::string>{"         1 LOADS CREATED"});
}

TEST_F(NodeLoadTest, AccelerationsAreStoredWithTheirKind) {
  nodes({"1 NODE PRESCRIBED-A 1 NO GLOBAL 0 0 0 0 0 0.5 END", "END END END"}, 1);
  set_codes(1, {0, 0, 0, 0, 0, 2});
  LOAD(0, lcase_);
  const auto load = node_load(1, 1, 1);
  ASSERT_TRUE(load.has_value());
  // Displacements and accelerations share type code 1, so the second integer, 3 here, is what
  // tells them apart.
  EXPECT_EQ(load->ints, (Ints{0, 3}));
  EXPECT_EQ(load->reals[5], 0.5f);
}

TEST_F(NodeLoadTest, ImaginaryPartsOfAPrescriptionAreTestedToo) {
  nodes({"1 NODE PRESCRIBED-D 1 NO GLOBAL 0.01 0 0 0 0 0 IMAG 0 0.01 0 0 0 0", "END END END"},
        1);
  // The real part acts in X, which is prescribed, and would pass alone. The imaginary 0.01 acts in
  // Y, which is not, and one such component is enough to refuse the whole load.
  set_codes(1, {2, 0, 0, 0, 0, 0});
  LOAD(0, lcase_);
  EXPECT_FALSE(node_load(1, 1, 1).has_value());
  EXPECT_EQ(lines_with("INSUFFICIENT"), 1u);
}

// The global X value 0.01 is along the node's own -y when the node's system
// is turned about Z, along its x when the load comes in that same system.
TEST_F(NodeLoadTest, ThePrescriptionTestUsesEachNodesOwnSystemButStoresTheSameValues) {
  // Node 4 gets the same physical load in other words: -0.01 along the local y axis, which points
  // to global -X, is +0.01 in global X. All accepted nodes must therefore hold identical values.
  nodes({"1 NODE PRESCRIBED-D 1 2 3 NO GLOBAL 0.01 0 0 0 0 0 END",
         "PRESCRIBED-D 4 NO TRANSFORMATION 7 0 -0.01 0 0 0 0 END", "END END END"},
        4);
  // Commands name the transformation by its number 7, whereas set_node_system takes the value
  // returned here.
  const std::int32_t turned = add_transformation(7, kTurnedZ);
  set_codes(1, {2, 0, 0, 0, 0, 0});  // no system of its own
  // In the turned system of node 2 the load has the components x = 0 and y = -0.01, so the second
  // freedom is the one that must be prescribed.
  set_codes(2, {0, 2, 0, 0, 0, 0});
  set_node_system(2, turned);
  set_codes(3, {2, 0, 0, 0, 0, 0});  // X prescribed in the turned system: refused
  set_node_system(3, turned);
  set_codes(4, {0, 2, 0, 0, 0, 0});
  set_node_system(4, turned);
  LOAD(0, lcase_);
  const Reals given = {0.01f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(reals_of(node_load(1, 1, 1)), given);
  EXPECT_EQ(reals_of(node_load(1, 2, 1)), given);
  EXPECT_FALSE(node_load(1, 3, 1).has_value());
  EXPECT_EQ(reals_of(node_load(1, 4, 1)), given);
  EXPECT_EQ(lines_holding("INSUFFICIENT"),
            std::vector<std::string>{
                "   ** NODE        3 INSUFFICIENT BOUNDRY COND. PRESCR. DISPL./ACC."});
}

TEST_F(NodeLoadTest, WithoutNodesTheLoadTypeIsAskedAgain) {
  // After the refusal the first END answers the load type question and the second the load case.
  nodes({"1 NODE", "END END"}, 0);
  LOAD(0, lcase_);
  EXPECT_EQ(lines_holding("NO NODES DEFINED"),
            std::vector<std::string>{"   ** NO NODES DEFINED"});
}

TEST_F(NodeLoadTest, TheSubtypeLastUsedIsTheNextDefault) {
  // The empty lines answer the subtype question. The first follows a prescribed displacement in
  // the same call, the second comes in a new LOAD call, so the remembered subtype must outlive the
  // command.
  nodes({"1 NODE PRESCRIBED-D 1 NO GLOBAL 0.1 0 0 0 0 0 END", "", "1 NO GLOBAL 0.2 0 0 0 0 0 END",
         "END END END", "1 NODE", "", "1 NO GLOBAL 0.3 0 0 0 0 0 END", "END END END"},
        1);
  set_codes(1, {2, 0, 0, 0, 0, 0});
  LOAD(0, lcase_);
  LOAD(0, lcase_);
  EXPECT_EQ(real_at(node_load(1, 1, 1, 1), 0), 0.1f);
  EXPECT_EQ(real_at(node_load(1, 1, 1, 2), 0), 0.2f);
  EXPECT_EQ(real_at(node_load(1, 1, 1, 3), 0), 0.3f);
  // A force here would mean that an empty answer had fallen back to another subtype.
  EXPECT_FALSE(node_load(1, 1, 3).has_value());
}

TEST_F(NodeLoadTest, AnAbortEndsTheCommandAndKeepsWhatWasStored) {
  // The abort comes in the middle of the second force, after two of its values. Nothing of that
  // force may be stored, and the first one must remain.
  nodes({"1 NODE FORCE 1 NO GLOBAL 1 0 0 0 0 0 END", "FORCE 1 NO GLOBAL 2 0 ..", "END END END"}, 1);
  LOAD(0, lcase_);
  EXPECT_EQ(loads_in_model(), 1);
  EXPECT_EQ(real_at(node_load(1, 1, 3), 0), 1.0f);
}

// --- CHANGE LOAD, NODE ---------------------------------------------------------------------

TEST_F(NodeLoadTest, ChangeRewritesTheMatchingLoadsOfTheSelectedNodes) {
  // The 1 after GLOBAL is the load index. The seven empty lines accept the six components and the
  // complex form.
  nodes({"2 NODE FORCE ALL GLOBAL 1", "", "", "", "", "", "", "", "END END END"}, 3);
  put_load(2, 2, node(1), 3, {0}, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0});
  put_load(2, 2, node(2), 3, {0}, {9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0});
  lcase_ = 1;
  LOAD(1, lcase_);
  // The first selected node's values are the defaults, given to every node.
  EXPECT_EQ(reals_of(node_load(2, 1, 3)), (Reals{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(reals_of(node_load(2, 2, 3)), (Reals{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(node_load(2, 3, 3).has_value());
  // Node 3 has no load with index 1. It is reported by number and passed over, while the other two
  // nodes are still changed.
  EXPECT_EQ(lines_holding("NO LOADS OF THIS INDEX AND TYPE"),
            std::vector<std::string>{"   ** NODE        3 NO LOADS OF THIS INDEX AND TYPE"});
  EXPECT_EQ(lines_holding("LOADS CHANGED"), std::vector<std::string>{"         2 LOADS CHANGED"});
}

TEST_F(NodeLoadTest, ChangeOfALoadIndexThatNoSelectedNodeHasIsAskedAgain) {
  nodes({"1 NODE FORCE 1 NO GLOBAL 2", "1 5 0 0 0 0 0 END", "END END END"}, 1);
  put_load(1, 2, node(1), 3, {0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(lines_holding("NO LOADS OF THIS INDEX AND TYPE ON SELECTED NODES"),
            std::vector<std::string>{"   ** NO LOADS OF THIS INDEX AND TYPE ON SELECTED NODES"});
  EXPECT_EQ(real_at(node_load(1, 1, 3), 0), 5.0f);
  EXPECT_EQ(lines_holding("LOADS CHANGED"), std::vector<std::string>{"         1 LOADS CHANGED"});
}

TEST_F(NodeLoadTest, ChangeOfAPrescriptionMatchesItsKindToo) {
  nodes({"1 NODE PRESCRIBED-A ALL GLOBAL 1", "END END END"}, 1);
  // With all six freedoms prescribed, the refusal can only come from the kind of the load.
  set_codes(1, {2, 2, 2, 2, 2, 2});
  // The stored record has kind 1, a displacement, but the command asks for accelerations. Type
  // code and index agree, so a search that left out the kind would wrongly find it.
  put_load(1, 2, node(1), 1, {0, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(lines_with("NO LOADS OF THIS INDEX AND TYPE ON SELECTED NODES"), 1u);
  EXPECT_EQ(real_at(node_load(1, 1, 1), 0), 1.0f);
}

// No node load is stored with type code 2: the model file is damaged.
TEST_F(NodeLoadTest, ALoadOfAnUnknownTypeCodeFoundByChangeIsDamage) {
  nodes({"1 NODE FORCE ALL GLOBAL 1"}, 1);
  put_load(1, 2, node(1), 2, {0}, {1, 0, 0, 0, 0, 0});
  lcase_ = 1;
  // The damage message ends the process with code 1, so LOAD runs in a child process, and its
  // output is sent to stderr to be matched.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        LOAD(1, lcase_);
      },
      ::testing::ExitedWithCode(1), "THE MODEL FILE IS DAMAGED");
}

}  // namespace
}  // namespace blm
