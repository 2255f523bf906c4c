// The picture module in the seams of program control, modelling and the
// jacket commands.
#include "picture/install.h"

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/program_seam.h"
#include "exchange/upper_seam.h"
#include "jacket/upper_seam.h"
#include "modelling/upper_seam.h"
#include "picture/picking.h"
#include "picture/picture_test_support.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::fake;

// Calls the picture module through the program, modelling, jacket and exchange seams, then checks
// the answer in the module's own state or in the calls recorded by the fake kernel. The fixture
// clears the four seams after the base set-up and only then runs install_picture, so the seam
// entries a test meets are the installed ones. Tear-down clears them again before the base class
// takes its state down.
class InstallTest : public picture_test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    reset_program_seam();
    reset_upper_seam();
    reset_jacket_upper_seam();
    reset_exchange_upper_seam();
    install_picture();
  }
  void TearDown() override {
    reset_program_seam();
    reset_upper_seam();
    reset_jacket_upper_seam();
    reset_exchange_upper_seam();
    set_display_default_hook(nullptr);
    PictureTest::TearDown();
  }
};

TEST_F(InstallTest, ProgramControlStartsTheModuleAndKeepsItsBlock) {
  const ProgramSeam& seam = program_seam();
  // Only the first three of the 24 values are given and the rest are zero; these three must come
  // back as the eye of view 1.
  const std::array<float, 24> view = {0.0f, 0.0f, 1.0f};
  const std::array<std::int32_t, 10> styles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  seam.PICINI(72, view, picture_test::kStartColours, styles, 3, picture_test::kStartSizes, 1);
  EXPECT_EQ(seam.IGDEV(), 72);
  EXPECT_EQ(picture_state().view[1].eye, (std::array<float, 3>{0, 0, 1}));
  // What the model file saves and restores is the module's own block.
  seam.params().ints[6] = 4;
  // ints counts from 0 and GETIPP from 1, so ints[6] is parameter 7.
  EXPECT_EQ(GETIPP(7), 4);
  EXPECT_EQ(upper_seam().GETIPP(7), 4);
  EXPECT_FLOAT_EQ(upper_seam().GETRPP(6), 10.0f);
  seam.ACTDEV(90);
  EXPECT_EQ(seam.IGDEV(), 90);

  std::int32_t value = 1;
  seam.PICFLG(1, value);
  // The variable is set to 0 between storing with 1 and fetching with 2, so the 1 checked next can
  // only come from the module.
  value = 0;
  seam.PICFLG(2, value);
  EXPECT_EQ(value, 1);
  seam.SETPKD(0);
  EXPECT_EQ(GETPKD(), 0);
  ASSERT_NE(seam.picture_ident, nullptr);
}

TEST_F(InstallTest, DeviceListsAnswerProgramControl) {
  const ProgramSeam& seam = program_seam();
  std::vector<std::string> names(8, std::string(30, ' '));
  std::vector<std::int32_t> codes(8, 0);
  std::int32_t count = 0, status = -1;
  seam.DEVLST("HARDCOPY-LIST", names, codes, 8, count, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 7);
  std::vector<std::string> one = {std::string(30, ' ')};
  std::vector<std::int32_t> code = {0};
  seam.DEVLST("DISPLAY-DEFAULT", one, code, 1, count, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one[0], fitted_text("WINDOWS", 30));
  // With 55 in the code on entry the same request must fail, where a 0 gave WINDOWS.
  code = {55};
  seam.DEVLST("DISPLAY-DEFAULT", one, code, 1, count, status);
  EXPECT_NE(status, 0);
}

TEST_F(InstallTest, TheDisplayDefaultIsTheFirstDisplayDeviceThere) {
  fake().absent = {72};
  CTLDEF();
  std::int32_t device = 0;
  GETI(110, device);
  EXPECT_EQ(device, 1);
}

// The memory device keeps copies of item segments; named as the display by
// the start values or a model file it would store every picture drawn.
TEST_F(InstallTest, TheMemoryDeviceIsNeverTakenAsTheDisplay) {
  fake().absent = {72};
  const ProgramSeam& seam = program_seam();
  const std::array<float, 24> view = {0.5f, -1.0f, 0.5f};
  const std::array<std::int32_t, 10> styles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  seam.PICINI(0, view, picture_test::kStartColours, styles, 3, picture_test::kStartSizes, 1);
  EXPECT_EQ(seam.IGDEV(), 1);
  seam.ACTDEV(90);
  // Device 90 is active before this call, so the 1 read next shows that 100 was replaced by the
  // display and not merely ignored.
  seam.ACTDEV(100);  // as a model file restores it
  EXPECT_EQ(seam.IGDEV(), 1);
  seam.ACTDEV(72);
  EXPECT_EQ(seam.IGDEV(), 72);
}

TEST_F(InstallTest, TheJacketCommandsDrawAndFitThroughTheModule) {
  const JacketUpperSeam& j = jacket_upper_seam();
  SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
  j.set_view_centre(1, std::array<float, 3>{1, 2, 3}, 4.0f);
  std::array<float, 6> window{};
  j.view_window(1, window);
  EXPECT_EQ(window[3], 1.0f);
  j.CMPSCL(1.0f, 1);
  j.VPTTRN(1);
  // The window is 1 wide and the view size is 4, which gives 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(GVPSCL(1), 0.25f);
  fake().calls.clear();
  j.MOVDRW(std::array<float, 3>{1, 2, 3}, 0);
  ASSERT_EQ(fake().calls.size(), 1u);
  // The point moved to is the view centre, so it lands in the middle of the 0 to 1 window.
  EXPECT_EQ(fake().calls[0].v, (std::vector<float>{0.5f, 0.5f, 0, 0}));
}

TEST_F(InstallTest, ReadRefillsThePickListOfSets) {
  PLSDEF("SET", 8, 170);
  PLSADD("SET", "OLDSET", 6);
  const ExchangeUpperSeam& x = exchange_upper_seam();
  // OLDSET was added by a direct call, so an empty list now shows that the seam clears the
  // module's own list.
  x.PLSCLR("SET");
  EXPECT_EQ(pick_list_count("SET"), 0);
  x.PLSADD("SET", "LEGS", 4);
  x.PLSADD("SET", "BRACES", 6);
  EXPECT_EQ(pick_list_count("SET"), 2);
}

}  // namespace
}  // namespace blm
