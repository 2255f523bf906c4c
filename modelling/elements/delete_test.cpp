// DELETE ELEMENT, DELETE NODE and DELETE UNCONNECTED-NODES.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/input_seam.h"

#include "control/cmdinput/cmdinput.h"
#include "modeldb/engine/engine.h"
#include "modelling/elements/delete.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/nodes/nodes.h"

namespace blm {
namespace {

using elem_test::ElementTest;

using Codes = std::array<std::int32_t, 6>;
constexpr Codes kNoRotations = {0, 0, 0, -1, -1, -1};

int& concept_calls() {
  static int n = 0;
  return n;
}

class DeleteTest : public ElementTest {
 protected:
  // A new model whose member-concept deletion is counted.
  void model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    concept_calls() = 0;
    UpperSeam hooks;
    hooks.DMEMCO = [](std::int32_t, std::int32_t& status) {
      ++concept_calls();
      status = 0;
    };
    install_upper_seam(hooks);
  }

  static void give_codes(std::int32_t node, const Codes& codes) {
    std::int32_t record = NONEPT(), status = 0;
    NEWBND(0, codes, NONEPT(), record, status);
    ASSERT_EQ(status, 0);
    PNODIP(node, 0, 2, record);
  }

  static bool has_record(std::int32_t node) {
    std::int32_t record = NONEPT();
    GNODIP(node, 0, 2, record);
    return record != NONEPT();
  }

  // A load of KIND (2 node, 4 element) in load case 1 on OWNER: a node
  // force or a beam point load.
  static void load_on(std::int32_t kind, std::int32_t owner) {
    const std::int32_t index[2] = {kind == 4 ? 4 : 3, 1};
    const std::int32_t ints[7] = {0, 2, 6, 0, 0, 0, 0};
    const std::int32_t ni = kind == 4 ? 7 : 1, nr = kind == 4 ? 14 : 12;
    std::int32_t load = NONEPT(), status = 0;
    NEWLOD(1, kind, owner, 2, index, ni, nr, load, status);
    ASSERT_EQ(status, 0);
    const float reals[14] = {};
    PLODAR(load, ni, ints, nr, reals);
  }

  static bool load_case_left() {
    std::int32_t lc = NONEPT();
    GIPLCA(1, lc);
    return lc != NONEPT();
  }

  static std::int32_t set_of(std::vector<std::int32_t> nodes, std::vector<std::int32_t> elements) {
    return make_set("", nodes, elements);
  }

  static std::int32_t members(std::int32_t set, std::int32_t dtype) {
    OPNSET(set);
    SELSET(set, dtype);
    std::int32_t count = 0;
    std::int32_t isutp = 0, isuin = 0, type = 0, member = NONEPT();
    for (GNXSEL(set, isutp, isuin, type, member); member != NONEPT();
         GNXSEL(set, isutp, isuin, type, member))
      ++count;
    CLSSET(set);
    return count;
  }
};

TEST_F(DeleteTest, SpringToGroundGoesWithItsLoadsAndSetsAndItsNodeKeepsUp) {
  model({});
  const std::int32_t n1 = node(1, 0, 0, 0);
  give_codes(n1, kNoRotations);
  const std::int32_t one[1] = {n1};
  std::int32_t spring = NONEPT(), status = 0;
  NEWELB(18, 5, 1, one, 1, spring, status);
  load_on(4, spring);
  const std::int32_t set = set_of({}, {spring});
  DELELM(spring, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(element_count(), 0);
  EXPECT_EQ(node_count(), 1);
  EXPECT_FALSE(load_case_left());
  EXPECT_EQ(members(set, 20), 0);
  EXPECT_EQ(concept_calls(), 0);
  // Its last element gone, the node has its rotations back: no record.
  EXPECT_FALSE(has_record(n1));
}

TEST_F(DeleteTest, BeamTakesItsConceptAndAlignmentWith) {
  model({});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 2, 0, 0);
  const std::int32_t e1 = element(15, 1, 1, 2);
  const std::int32_t e2 = element(15, 2, 2, 3);
  PELXTR(e1, 2, e2, 1, 1);
  PELXTR(e2, 1, e1, 1, 1);
  std::int32_t status = 0;
  DELELM(e1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(concept_calls(), 1);
  std::int32_t partner = 0, kind = 0, line = 0;
  GELXTR(e2, 1, partner, kind, line);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(element_count(), 1);
  EXPECT_EQ(node_count(), 3);
}

TEST_F(DeleteTest, SelectionOfEveryElement) {
  model({"ALL"});
  for (std::int32_t k = 1; k <= 6; ++k) node(k, static_cast<float>(k), 0, 0);
  for (std::int32_t k = 1; k <= 5; ++k) element(10, k, k, k + 1);
  std::int32_t status = 0;
  DELELM(NONEPT(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(element_count(), 0);
  EXPECT_EQ(node_count(), 6);
  EXPECT_EQ(concept_calls(), 5);
}

TEST_F(DeleteTest, NothingSelectedDeletesNothing) {
  model({"NO"});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  element(15, 1, 1, 2);
  std::int32_t status = 0;
  DELELM(NONEPT(), status);
  EXPECT_TRUE(said("NO ELEMENTS SELECTED"));
  EXPECT_EQ(element_count(), 1);
}

TEST_F(DeleteTest, NodeSelectionTakesItsElementsFirst) {
  // Node 1 with both initial conditions and a node load; a truss 1-2 and a
  // spring at node 1. Node 2 keeps its record (no upkeep here) and the set
  // loses only node 1.
  model({"1", "NO"});
  const std::int32_t n1 = node(1, 0, 0, 0);
  const std::int32_t n2 = node(2, 1, 0, 0);
  give_codes(n2, kNoRotations);
  const std::int32_t truss = element(10, 1, 1, 2);
  const std::int32_t one[1] = {n1};
  std::int32_t spring = NONEPT(), status = 0;
  NEWELB(18, 2, 1, one, 1, spring, status);
  const std::array<float, 6> values = {1, 2, 3, 4, 5, 6};
  for (std::int32_t code : {135, 136}) {
    std::int32_t record = NONEPT();
    NEWICO(1, code - 134, values, record, status);
    PNODIP(n1, 0, code, record);
  }
  load_on(2, n1);
  const std::int32_t set = set_of({n1, n2}, {truss});
  DNODE(NONEPT(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(element_count(), 0);
  EXPECT_EQ(node_of(1), NONEPT());
  EXPECT_NE(node_of(2), NONEPT());
  EXPECT_TRUE(has_record(n2));
  // Concepts go with every element deleted this way.
  EXPECT_EQ(concept_calls(), 2);
  EXPECT_EQ(GPTNXT(250, 1), NONEPT());
  EXPECT_FALSE(load_case_left());
  EXPECT_EQ(members(set, 10), 1);
  EXPECT_EQ(members(set, 20), 0);
}

TEST_F(DeleteTest, SingleNodeWithAnElementIsRefusedByTheDatabase) {
  model({});
  const std::int32_t n1 = node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  element(15, 1, 1, 2);
  const std::array<float, 6> values = {1, 2, 3, 4, 5, 6};
  std::int32_t record = NONEPT(), status = 0;
  NEWICO(1, 1, values, record, status);
  PNODIP(n1, 0, 135, record);
  const std::int32_t set = set_of({n1}, {});
  DNODE(n1, status);
  EXPECT_EQ(status, -1000);
  EXPECT_EQ(node_of(1), n1);
  EXPECT_EQ(members(set, 10), 1);
  // The initial condition had gone before the refusal.
  std::int32_t left = 0;
  GNODIP(n1, 0, 135, left);
  EXPECT_EQ(left, NONEPT());
}

TEST_F(DeleteTest, UnconnectedNodes) {
  model({});
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  element(15, 1, 1, 2);
  std::int32_t status = 0;
  DUNCON(status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(said("Nothing to delete"));
  node(3, 2, 0, 0);
  node(4, 3, 0, 0);
  node(5, 4, 0, 0);
  DUNCON(status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(said("     3 nodes deleted"));
  EXPECT_EQ(node_count(), 2);
  EXPECT_NE(node_of(1), NONEPT());
  EXPECT_NE(node_of(2), NONEPT());
}

// The abort key, or a termination request, found inside a command once
// nodes have gone does not leave the deletion half done: asked once, the
// abort waits for the end of the command, and every loose node goes.
TEST_F(DeleteTest, UnconnectedNodesAreNotLeftHalfDeletedByAnAbort) {
  model({});
  for (std::int32_t n = 1; n <= 6; ++n) node(n, static_cast<float>(n), 0, 0);
  static int tests;
  tests = 0;
  InputSeam hooks;
  // Six tests in the walk, then one before each deletion: the ninth comes
  // after two deletions.
  hooks.CheckAbortCommand = [](std::int32_t& code) { code = ++tests == 9 ? 1 : 0; };
  hooks.ModelChanges = model_changes;
  install_input_seam(hooks);
  begin_command(false);
  std::int32_t status = 0;
  DUNCON(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tests, 9);
  EXPECT_EQ(node_count(), 0);
  EXPECT_TRUE(said("     6 nodes deleted"));
  end_command();
  reset_input_seam();
}

}  // namespace
}  // namespace blm
