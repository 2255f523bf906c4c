// Tests of the preparation: depth and axis orders worked by hand, and the
// candidate search with its memo lists.
#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden_test_support.h"
#include "graphics/kernel/hidden/pass.h"

namespace blm {
namespace {

using namespace hidden_test;
using hidden::state;

class Prepare : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake();
    NITHID();
  }
};

TEST_F(Prepare, OrdersByDepthAndAlongXWorkedByHand) {
  rect(0, 0, 100, 100, 10);      // P0: z 10
  rect(50, 200, 150, 300, 20);   // P1: z 20
  polygon({{120, 50, 5}, {200, 50, 30}, {200, 250, 30}, {120, 250, 5}});  // P2: z 5..30
  hidden::HIDPRE();
  const hidden::Orders& o = state().orders;
  // Depth keys, descending: 30 P2 max, 20 P1 max, 20 P1 min, 10 P0 max,
  // 10 P0 min, 5 P2 min.
  EXPECT_EQ(o.depth_pos[2], 1);
  EXPECT_EQ(o.depth_pos[1], 2);
  EXPECT_EQ(o.depth_pos[0], 3);
  EXPECT_EQ(o.depth_order[1], 2);
  EXPECT_EQ(o.depth_reach[1], 2);
  EXPECT_EQ(o.depth_reach[0], 3);
  EXPECT_EQ(o.depth_reach[2], 3);
  // x keys, ascending: 0 P0 min, 50 P1 min, 100 P0 max, 120 P2 min,
  // 150 P1 max, 200 P2 max.
  EXPECT_EQ(o.xmin_pos[0], 1);
  EXPECT_EQ(o.xmin_pos[1], 2);
  EXPECT_EQ(o.xmin_pos[2], 3);
  EXPECT_EQ(o.xlower[0], 0);
  EXPECT_EQ(o.xlower[1], 0);
  EXPECT_EQ(o.xlower[2], 1);
  EXPECT_EQ(o.xmax_pos[0], 1);
  EXPECT_EQ(o.xmax_pos[1], 2);
  EXPECT_EQ(o.xmax_pos[2], 3);
  EXPECT_EQ(o.xupper[0], 2);
  EXPECT_EQ(o.xupper[1], 3);
  EXPECT_EQ(o.xupper[2], 3);
  EXPECT_EQ(o.xmax_order[1], 0);
  EXPECT_EQ(o.xmax_order[3], 2);
}

TEST_F(Prepare, TouchingBoxesAreNoCandidates) {
  rect(100, 100, 200, 200, 10);
  rect(200, 100, 300, 200, 20);  // shares the edge x = 200
  rect(150, 150, 250, 250, 30);
  hidden::HIDPRE();
  hidden::find_candidates(0);
  ASSERT_EQ(state().candidates.size(), 1u);
  EXPECT_EQ(state().candidates[0], 2);
}

TEST_F(Prepare, CandidatesByDecreasingOverlapEqualAreasInScanOrder) {
  rect(100, 100, 400, 400, 10);  // P0
  rect(350, 350, 450, 450, 20);  // overlap 50 x 50
  rect(50, 50, 150, 150, 30);    // overlap 50 x 50
  rect(200, 200, 300, 300, 40);  // overlap 100 x 100
  hidden::HIDPRE();
  hidden::find_candidates(0);
  const auto& c = state().candidates;
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0], 3);
  // Of the equal ones, the one the scan meets first stays first: the scan
  // is by depth (the reach of P0 is the smallest count), nearest first.
  EXPECT_EQ(c[1], 2);
  EXPECT_EQ(c[2], 1);
}

TEST_F(Prepare, HiddenPolygonIsNoCandidateAndMemoListsAreConsumed) {
  rect(100, 100, 400, 400, 10);
  rect(200, 200, 300, 300, 20);
  rect(250, 250, 350, 350, 30);
  hidden::HIDPRE();
  state().orders.state[1] = -1;
  hidden::find_candidates(0);
  ASSERT_EQ(state().candidates.size(), 1u);
  EXPECT_EQ(state().candidates[0], 2);
  state().orders.state[1] = 0;
  const std::int32_t free_before = state().memo.free_head;
  hidden::remember(0, 2);  // 2 cannot hide 0
  EXPECT_GT(state().orders.state[0], 0);
  hidden::find_candidates(0);
  ASSERT_EQ(state().candidates.size(), 1u);
  EXPECT_EQ(state().candidates[0], 1);
  EXPECT_EQ(state().orders.state[0], 0);
  EXPECT_EQ(state().memo.free_head, free_before);  // the node went back
  hidden::find_candidates(0);
  EXPECT_EQ(state().candidates.size(), 2u);  // remembered once only
}

TEST_F(Prepare, EntirelyHiddenPolygonIsNoCandidateLaterInThePass) {
  rect(100, 100, 300, 300, 30, 2);  // in front of both
  rect(150, 150, 250, 250, 20, 3);  // hidden by it
  rect(120, 120, 280, 280, 10, 4);  // behind both
  inshid({0});
  EXPECT_EQ(state().orders.state[1], -1);
  hidden::find_candidates(2);
  for (std::int32_t q : state().candidates) EXPECT_NE(q, 1);
}

}  // namespace
}  // namespace blm
