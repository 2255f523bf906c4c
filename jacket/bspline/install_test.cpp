// The B-spline library started as the program starts it: layouts and
// tolerances from the control parameters, types defined with the model's
// directory, and the identification registered.
#include <gtest/gtest.h>

#include <array>

#include "control/main/program_test_support.h"
#include "jacket/bspline/bspline.h"
#include "modeldb/putget/schema.h"
#include "runtime/callif/callif.h"

namespace blm {
namespace {

// Starts the whole program with the B-spline hooks installed and checks what start-up leaves
// behind: the tolerances, a model that can hold lists and curves, and the registered
// identification. The type seam and the library state outlive a test, so both are reset before the
// base class tears down.
class BsplineStartTest : public program_test::ProgramTest {
 protected:
  void install_hooks() override { install_bspline(); }
  void TearDown() override {
    reset_bspline_type_seam();
    reset_bspline_state();
    ProgramTest::TearDown();
  }
};

TEST_F(BsplineStartTest, StartUpScalesTheTolerancesAndTheModelHoldsCurves) {
  reset_bspline_state();
  // A scale is set before start-up, so the tolerances checked below must be those that start()
  // puts in place.
  BSPSCL(50.0f);
  type({"EXIT"});
  start("/STATUS=NEW /NAME=M");
  // The coordinate tolerance is 0.1 at start-up.
  EXPECT_FLOAT_EQ(bspline_tolerances().length, 0.01f);
  EXPECT_FLOAT_EQ(bspline_tolerances().search, 1e-4f);
  ASSERT_EQ(open_model(), 0);

  std::int32_t status = -99;
  std::int32_t head = NEWBSL(false, 3, status);
  ASSERT_EQ(status, 0);
  std::int32_t anchor = head;
  const std::array<std::array<float, 3>, 4> square{{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}};
  // Each call returns the anchor for the next one, which keeps the points in the order of the
  // square.
  for (const auto& p : square) anchor = APPBSL(p, 3, 0, {}, anchor, status);
  PCNBSL(head, 4, 0);
  std::int32_t curve = NEWBSP(head, 1, 4, 1, status);
  ASSERT_EQ(status, 0);
  DELBSL(head);
  std::array<float, 3> p{};
  // Parameter 0 belongs to the first point, (1, 0, 0).
  EVALBS(curve, 0.0f, 0, p);
  EXPECT_NEAR(p[0], 1.0f, 1e-6);
  DELBSP(curve);
}

TEST_F(BsplineStartTest, TheIdentificationIsRegistered) {
  type({"EXIT"});
  start("/STATUS=NEW /NAME=M");
  bool found = false;
  for (int i = 0; i < 30 && !found; ++i) {
    RoutineAddr addr;
    std::int32_t status = 0;
    RTNADR("VERSION_" + std::to_string(i), addr, status);
    // Numbers without a routine are passed over, so the test does not depend on the library's
    // place among the registrations.
    if (status != 0) continue;
    if (const IdentRoutine* r = std::get_if<IdentRoutine>(&addr)) found = *r == BSPIDN;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace blm
