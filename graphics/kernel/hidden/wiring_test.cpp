// The module in the kernel: 3-D lines and polygons drawn while hidden
// processing is on reach the module, INSHID draws the visible pieces back
// through the kernel to the device, and the kernel's state is as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/state.h"
#include "graphics/kernel/segments/segments.h"

namespace blm {
namespace {

using namespace grax_test;

class HiddenWiring : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    reset_hidden_kernel();
    hidden_reset();
    use_recording_driver(58);
    NITDEV(90);
    BGNPIC(1);
  }
  void TearDown() override {
    hidden_reset();
    GraxTest::TearDown();
  }

  static void square(float x0, float y0, float x1, float y1, float z) {
    const std::array<float, 4> x{x0, x1, x1, x0}, y{y0, y0, y1, y1}, zz{z, z, z, z};
    POLY3(x, y, zz, 4, 1);
  }

  // The outlines of the polygons the device was sent (polygon begin ...
  // end), as (x, y) pairs in grid units.
  static std::vector<std::vector<std::array<float, 2>>> polygons_sent() {
    std::vector<std::vector<std::array<float, 2>>> out;
    bool in = false;
    for (const Received& r : instructions(recording().log)) {
      if (r.cls() == 8 && r.sub() == 11) {
        in = r.value() != 0;
        if (in) out.emplace_back();
        continue;
      }
      if (in && r.cls() == 5) out.back().push_back({r.real(1) * 1000, r.real(2) * 1000});
    }
    return out;
  }
};

TEST_F(HiddenWiring, KernelPrimitivesAreCollectedAndTheVisiblePiecesDrawnBack) {
  NITHID();
  EXPECT_EQ(grax_state().hidden, 1);
  EXPECT_EQ(grax_state().first_use[1], 1);
  square(0.1f, 0.1f, 0.3f, 0.3f, 0.01f);
  square(0.2f, 0.2f, 0.4f, 0.4f, 0.02f);
  LINE3(0.05f, 0.25f, 0.015f, 0);
  LINE3(0.45f, 0.25f, 0.015f, 1);
  ASSERT_EQ(hidden::state().polygons.size(), 2u);
  EXPECT_FALSE(hidden::state().lines.empty());
  const std::int32_t calls = grax_state().err.block.call;
  recording().log.clear();
  const std::vector<std::int32_t> modes{0};
  INSHID(modes, 1);
  // Nearest first: the front square whole, then the back one as an L.
  const auto sent = polygons_sent();
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_GE(sent[1].size(), 6u);
  double area = 0;
  for (std::size_t i = 0; i + 1 < sent[1].size(); ++i)
    area += sent[1][i][0] * sent[1][i + 1][1] - sent[1][i + 1][0] * sent[1][i][1];
  area += sent[1].back()[0] * sent[1][0][1] - sent[1][0][0] * sent[1].back()[1];
  EXPECT_NEAR(std::fabs(area) / 2, 30000, 1);
  // The line behind the front square is drawn only where it is seen: left
  // of x = 200 grid units and right of x = 400.
  int draws = 0;
  for (const Received& r : instructions(recording().log)) {
    if (r.cls() != 5 || r.sub() != 3) continue;
    const float x = r.real(1) * 1000, y = r.real(2) * 1000;
    if (std::fabs(y - 250) < 0.1f && (x < 199.9f || x > 400.1f)) ++draws;
    EXPECT_FALSE(std::fabs(y - 250) < 0.1f && x > 200.5f && x < 399.5f) << x;
  }
  EXPECT_GT(draws, 0);
  // Everything as it was; INSHID counted once.
  EXPECT_EQ(grax_state().hidden, 1);
  EXPECT_EQ(grax_state().geo.depth, 0);
  EXPECT_EQ(grax_state().colour.index, 1);
  EXPECT_EQ(grax_state().fill.edge_colour, -1);
  EXPECT_EQ(grax_state().err.block.call, calls + 1);
  EXPECT_TRUE(output().empty());
}

TEST_F(HiddenWiring, StoreOverflowsAreShownOncePerPicture) {
  NITHID();
  hidden::report(96, 2, 25000);
  hidden::report(96, 2, 25000);
  EXPECT_EQ(output().size(), 7u);
  EXPECT_EQ(grax_state().err.last_special.number, 96);
  ENDPIC();
  BGNPIC(2);
  hidden::report(96, 2, 25000);
  EXPECT_EQ(output().size(), 14u);
}

TEST_F(HiddenWiring, SwitchesAreTheKernelsFlags) {
  HIDCTL(1);
  EXPECT_EQ(output().size(), 7u);  // error 90: not initiated
  NITHID();
  HIDCTL(0);
  EXPECT_EQ(grax_state().hidden, 0);
  square(0.1f, 0.1f, 0.3f, 0.3f, 0.01f);
  EXPECT_TRUE(hidden::state().polygons.empty());
  HIDCTL(1);
  square(0.1f, 0.1f, 0.3f, 0.3f, 0.01f);
  EXPECT_EQ(hidden::state().polygons.size(), 1u);
  GRAX();  // start-up again: not initiated
  EXPECT_EQ(grax_state().first_use[1], 0);
}

}  // namespace
}  // namespace blm
