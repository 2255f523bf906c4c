// SET GRAPHICS and SET PLOT through the command loop: refused values asked
// again, sizes kept in the picture parameters, the control reals and the
// model file, switches and devices, and the plot file closed by a new
// format or file name.
#include "drawing/settings.h"

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "drawing/display_test_support.h"
#include "picture/devices.h"
#include "picture/setup.h"

namespace blm {
namespace {

using display_test::DisplayTest;
using display_test::fake;
using display_test::near3;

using SettingsTest = DisplayTest;

// A PLOT that opens the plot file: nothing but the origin, four text lines
// and A4.
const std::string kOriginPlot = "PLOT NONE YES NO NONE NONE NONE NONE T1 T2 T3 T4 A4-OR-LETTER";

TEST_F(SettingsTest, AZeroEyeDirectionIsRefusedAndANewOneEndsLabelling) {
  loop({"DISPLAY ELEMENT ALL", "SET GRAPHICS EYE-DIRECTION 0 0 0", "1 0 0", "END", "END", "LABEL",
        "EXIT"},
       frame);
  EXPECT_TRUE(said("EYEPOINT DELTA TOO SMALL"));
  EXPECT_TRUE(near3(eye(), {1.0f, 0.0f, 0.0f}));
  // The new eye direction makes the picture's labels stale.
  EXPECT_TRUE(said("USE \"DISPLAY\" COMMAND FIRST"));
}

TEST_F(SettingsTest, ANumberSizeSwitchesToSoftwareCharacters) {
  loop({"SET GRAPHICS SIZE-SYMBOLS NODE-NUMBERS 0.5", "2.5", "END END END", "EXIT"},
       [] { PUTI(ctl::kCharacterType, 1); });
  EXPECT_TRUE(said("ILLEGAL SIZE VALUE"));
  EXPECT_EQ(int_item(ctl::kCharacterType), 0);
  EXPECT_FLOAT_EQ(real_item(ctl::kNodeNumberSize), 2.5f);
  EXPECT_FLOAT_EQ(GETRPP(8), 2.5f);
  EXPECT_FLOAT_EQ(real_slot(12), 2.5f);
}

TEST_F(SettingsTest, AllNumbersSetsFourSizesAndLeavesTheCharacters) {
  loop({"SET GRAPHICS SIZE-SYMBOLS ALL-NUMBERS 3", "LOAD-ARROWS 30", "END END END", "EXIT"},
       [] { PUTI(ctl::kCharacterType, 1); });
  EXPECT_EQ(int_item(ctl::kCharacterType), 1);
  const std::int32_t codes[4] = {ctl::kNodeNumberSize, ctl::kElementNumberSize,
                                 ctl::kSectionNumberSize, ctl::kMaterialNumberSize};
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(real_item(codes[i]), 3.0f);
    EXPECT_FLOAT_EQ(GETRPP(8 + i), 3.0f);
    EXPECT_FLOAT_EQ(real_slot(12 + i), 3.0f);
  }
  EXPECT_FLOAT_EQ(real_item(ctl::kLoadArrowSize), 30.0f);
  EXPECT_FLOAT_EQ(GETRPP(13), 30.0f);
  EXPECT_FLOAT_EQ(real_slot(17), 30.0f);
}

TEST_F(SettingsTest, ShrinkFactorOutOfRangeIsAskedAgain) {
  loop({"SET GRAPHICS SHRINK-FACTOR 1.5", "0.5", "END", "END", "EXIT"}, [] {});
  EXPECT_TRUE(said("ILLEGAL VALUE OF SHRINK FACTOR"));
  EXPECT_FLOAT_EQ(real_item(ctl::kShrinkFactor), 0.5f);
}

TEST_F(SettingsTest, HiddenAnsweredWithTheDefaultSwitchesOver) {
  loop({"SET GRAPHICS HIDDEN", "", "END", "END", "EXIT"}, [] {});
  EXPECT_EQ(IGHID(), 1);
  loop({"SET GRAPHICS HIDDEN", "", "END", "END", "EXIT"}, [] { SETHID(1); });
  EXPECT_EQ(IGHID(), 0);
}

TEST_F(SettingsTest, SwitchesAndPresentation) {
  loop({"SET GRAPHICS BASIC-ELEMENT-MODE SIMPLE-STRAIGHT-LINES CHARACTER-TYPE HARDWARE",
        "PRESENTATION BEAM-ELEMENTS FACET", "PRESENTATION FILLED-ELEMENTS ON", "END", "END",
        "EXIT"},
       [] {});
  EXPECT_EQ(int_item(ctl::kElementLineMode), 1);
  EXPECT_EQ(int_item(ctl::kCharacterType), 1);
  EXPECT_EQ(int_item(ctl::kBeamPresentation), 2);
  EXPECT_EQ(IGPRS(), 1);
}

TEST_F(SettingsTest, AlternativeScreenOnMakesItsVariantCurrent) {
  loop({"SET GRAPHICS ALTERNATIVE-SCREEN-DEVICE ON", "END", "END", "EXIT"}, [] {});
  EXPECT_EQ(int_item(ctl::kAlternativeScreen), 33);
  EXPECT_EQ(IGDEV(), 3372);
}

TEST_F(SettingsTest, ATypedDeviceCodeMustBeOneOfTheList) {
  loop({"SET GRAPHICS DEVICE 55", "DUMMY", "END", "END", "EXIT"}, [] {});
  EXPECT_TRUE(said("DEVICE CODE     55 IS NOT ONE OF THE LIST"));
  EXPECT_EQ(IGDEV(), 1);
  EXPECT_EQ(int_slot(6), 1);
}

TEST_F(SettingsTest, AutoAndInputOnMakeThePictureCurrent) {
  // ZOOM refuses without a current picture; AUTO ON gives one.
  loop({"SET GRAPHICS AUTO ON", "END", "END", "ZOOM ..", "EXIT"}, frame);
  EXPECT_FALSE(said("USE \"DISPLAY\" COMMAND FIRST"));
  std::int32_t on = 0;
  PICFLG(2, on);
  EXPECT_EQ(on, 1);
}

TEST_F(SettingsTest, APlotFileIsClosedByANewFormatOrNameOnly) {
  loop({"SET PLOT FORMAT POSTSCRIPT PAGE-SIZE A3 END END", kOriginPlot,
        "SET PLOT FILE ' ' M END END", "SET PLOT FORMAT CGM-BINARY END END", "EXIT"},
       [] {});
  // The first PLOT opened M.PS through the driver.
  ASSERT_EQ(kernel("DEVFIL:M.PS").size(), 1u);
  // An unchanged prefix and name kept it open; the new format released the
  // device and finished the driver's file under its name.
  ASSERT_EQ(kernel("finish_file").size(), 1u);
  EXPECT_EQ(kernel("finish_file")[0].v, (std::vector<float>{40, 1}));
  EXPECT_EQ(int_item(ctl::kPlotFileState), 0);
  EXPECT_EQ(int_item(ctl::kHardcopyDevice), 335);
  // A new format starts on portrait A4.
  const PictureState& s = picture_state();
  EXPECT_EQ(s.paper_width, 210);
  EXPECT_EQ(s.paper_height, 297);
  EXPECT_EQ(s.orientation, 1);
}

TEST_F(SettingsTest, ANewPlotFileNameClosesTheOpenFileAndTheNextPlotOpensTheNewOne) {
  loop({"SET PLOT FORMAT POSTSCRIPT END END", kOriginPlot, "SET PLOT FILE OUT/ JACKET END END",
        kOriginPlot, "EXIT"},
       [] {});
  EXPECT_EQ(kernel("finish_file").size(), 1u);
  EXPECT_EQ(kernel("DEVFIL:M.PS").size(), 1u);
  EXPECT_EQ(kernel("DEVFIL:OUT/JACKET.PS").size(), 1u);
  EXPECT_EQ(int_item(ctl::kPlotFileState), 1);
}

TEST_F(SettingsTest, PlotColourAndOrientation) {
  loop({"SET PLOT FORMAT POSTSCRIPT COLOUR ON ORIENTATION LANDSCAPE END END", "EXIT"}, [] {});
  EXPECT_EQ(int_item(ctl::kPlotColour), 1);
  const PictureState& s = picture_state();
  EXPECT_EQ(s.hardcopy_colour, 1);
  EXPECT_EQ(s.orientation, 0);
  EXPECT_EQ(s.paper_width, 297);
  EXPECT_EQ(s.paper_height, 210);
}

}  // namespace
}  // namespace blm
