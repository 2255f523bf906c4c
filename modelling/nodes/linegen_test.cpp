// Line questions, node and beam generation along a line, and the upkeep of
// node boundary records as elements come and go.
#include <array>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "modelling/nodes/node_test_support.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"

namespace blm {
namespace {

using node_test::NodeTest;

using Codes = std::array<std::int32_t, 6>;

// The node's six codes, or nothing when it has no boundary record.
std::optional<Codes> codes_of(std::int32_t node) {
  std::int32_t record = NONEPT();
  GNODIP(node, 0, 2, record);
  if (record == NONEPT()) return std::nullopt;
  Codes codes{};
  std::int32_t number = 0;
  std::int32_t link = NONEPT();
  GBNDP(record, number, codes, link);
  return codes;
}

void give_codes(std::int32_t node, const Codes& codes) {
  std::int32_t record = NONEPT();
  std::int32_t status = 0;
  NEWBND(0, codes, NONEPT(), record, status);
  ASSERT_EQ(status, 0);
  PNODIP(node, 0, 2, record);
}

constexpr Codes kTrussOnly = {0, 0, 0, -1, -1, -1};

class BoundaryUpkeepTest : public NodeTest {
 protected:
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
  give_codes(b_, {1, 0, 0, -1, -1, -1});
  element(10, 1, a_, b_);
  EXPECT_EQ(upkeep(a_, 15, 0), 0);
  EXPECT_TRUE(said("DAVLIN: NODES OF TRUSS MUST HAVE 3 DOF"));
  EXPECT_EQ(codes_of(a_), std::nullopt);
  EXPECT_EQ(upkeep(b_, 45, 0), 0);
  EXPECT_EQ(codes_of(b_), (Codes{1, 0, 0, 0, 0, 0}));
}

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
  EXPECT_EQ(upkeep(a_, 10, 1), 0);
  EXPECT_EQ(codes_of(a_), std::nullopt);
  EXPECT_EQ(upkeep(b_, 10, 1), 0);
  EXPECT_EQ(codes_of(b_), (Codes{0, 2, 0, 0, 0, 0}));
}

TEST_F(BoundaryUpkeepTest, RemovingTheBeamAmongTrussesTakesTheRotationsEvenWithConditions) {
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
  for (std::int32_t type : {18, 19, 40, 13}) {
    EXPECT_EQ(upkeep(a_, type, 0), 0) << type;
    EXPECT_EQ(upkeep(c_, type, 0), 0) << type;
    EXPECT_EQ(codes_of(a_), kTrussOnly) << type;
    EXPECT_EQ(codes_of(c_), std::nullopt) << type;
  }
  EXPECT_FALSE(said("NODES OF TRUSS"));
}

}  // namespace
}  // namespace blm
