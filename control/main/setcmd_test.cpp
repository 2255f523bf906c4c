// The SET command: legal and refused values, the settings it writes, the
// command-input file and the model file.
#include "control/main/setcmd.h"

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "control/main/program_test_support.h"

namespace blm {
namespace {

using program_test::has_line;
using program_test::ProgramTest;
using program_test::write_lines;

// Runs SETCM on a real model with typed lines as its input and then reads the control parameters
// and the output. A test that must prepare something between the opening of the model and the
// command spells out the steps of set() itself.
class SetTest : public ProgramTest {
 protected:
  // A new model M with LINES typed at the terminal, then one SET command.
  void set(std::vector<std::string> lines, std::string_view options = "") {
    // The lines are supplied before the start, and the model must be open before SETCM, which
    // reads its defaults from the control parameters and writes the answers there.
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M " + std::string(options));
    ASSERT_EQ(open_model(), 0);
    SETCM(model_file_, display_, picture_shown_);
  }

  // The same as a further run on a fresh model M.
  void restart_with(std::vector<std::string> lines) {
    type(std::move(lines));
    // STATUS=NEW gives each run a new model, so no setting of the run before is carried over.
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    SETCM(model_file_, display_, picture_shown_);
  }

  // Starts at -1, a value SETCM does not set, so that a later 0 proves the clearing on entry.
  std::int32_t model_file_ = -1;
  std::int32_t display_ = -1;
  std::int32_t picture_shown_ = 1;
};

TEST_F(SetTest, TolerancesAndGapsRefuseIllegalValuesAndAskAgain) {
  // The first line holds the option and its first value. In a refused case the second line answers
  // the repeated question, and VALUE is what must be stored in the end.
  struct Case {
    std::vector<std::string> lines;
    std::int32_t item;
    float value;
    bool refused;
  };
  // The values lie at or near the bounds: 45 and 0.5 are excluded as upper limits, 0 is legal for
  // an angle or a display gap but not for ZERO-GAP.
  const Case cases[] = {
      {{"ANGLE-TOLERANCE 45", "44.9", "END"}, ctl::kAngleTolerance, 44.9f, true},
      {{"ANGLE-TOLERANCE 0", "END"}, ctl::kAngleTolerance, 0.0f, false},
      {{"UNIT-VECTOR-TOLERANCE 0.5", "0", "END"}, ctl::kUnitVectorTolerance, 0.0f, true},
      {{"COORDINATE-TOLERANCE -1", "0.25", "END"}, ctl::kCoordinateTolerance, 0.25f, true},
      {{"ZERO-GAP 0", "0.002", "END"}, ctl::kZeroGap, 0.002f, true},
      {{"DISPLAY-GAP 0", "END"}, ctl::kGapDisplayLimit, 0.0f, false},
      {{"DISPLAY-GAP -0.1", "0.3", "END"}, ctl::kGapDisplayLimit, 0.3f, true},
  };
  for (const Case& c : cases) {
    restart_with(c.lines);
    EXPECT_FLOAT_EQ(real_item(c.item), c.value) << c.lines[0];
    // Checked both ways: an accepted value must not bring the message. As accepted cases follow
    // refused ones, this relies on out_lines() giving the output of the current run only.
    EXPECT_EQ(has_line(out_lines(), "ILLEGAL TOLERANCE"), c.refused) << c.lines[0];
  }
}

TEST_F(SetTest, LegalGapSetsTheDisplayLimitAndTheZeroGap) {
  set({"LEGAL-GAP 0.1", "END"});
  EXPECT_FLOAT_EQ(real_item(ctl::kLegalGap), 0.1f);
  // Twice the legal gap, 2 * 0.1; the zero gap below is a hundredth of it, 0.01 * 0.1.
  EXPECT_FLOAT_EQ(real_item(ctl::kGapDisplayLimit), 0.2f);
  EXPECT_FLOAT_EQ(real_item(ctl::kZeroGap), 0.001f);
}

TEST_F(SetTest, LegalGapZeroKeepsTheZeroGap) {
  set({"LEGAL-GAP 0", "END"});
  EXPECT_FLOAT_EQ(real_item(ctl::kLegalGap), 0.0f);
  EXPECT_FLOAT_EQ(real_item(ctl::kGapDisplayLimit), 0.0f);
  // The value the parameter had before the command, as a legal gap of 0 leaves it alone.
  EXPECT_FLOAT_EQ(real_item(ctl::kZeroGap), 0.00051f);
}

// PRINT asks its list again after each setting, so the later lines begin with a PRINT option and
// not with PRINT. The first END of the last two leaves PRINT, the second leaves SET.
TEST_F(SetTest, PrintSettings) {
  set({"PRINT PAGESIZE SCREEN -5", "PAGESIZE FILE 70", "PAGESIZE END", "FORMAT G",
       "DESTINATION FILE", "TABLE NODE-BOUNDARY-TABLE DIGITS", "FILE NAME OUT", "END", "END"});
  // The typed -5 is raised to 0 rather than refused.
  EXPECT_EQ(int_item(ctl::kScreenPageLength), 0);
  EXPECT_EQ(int_item(ctl::kFilePageLength), 70);
  EXPECT_EQ(text_item(ctl::kNumberFormat, 1), "G");
  EXPECT_EQ(int_item(ctl::kPrintDestination), 0);
  EXPECT_EQ(int_item(ctl::kBoundaryTableForm), 6);
  // The name is kept in a blank-padded field, hence the blanks after OUT.
  EXPECT_EQ(text_item(ctl::kPrintFileName, 8), "OUT     ");
  EXPECT_EQ(int_item(ctl::kPrintFileKind), 1);
}

TEST_F(SetTest, ModesAndOptions) {
  set({"ELEMENT-LOAD-DISTANCE-MODE END-OF-FLEXIBLE-PART-OF-ELEMENT", "WRITE-MODE 2DIMENSIONAL",
       "ALIGNMENT-AUTOMATIC ON", "LINEAR-DEPENDENCY-MODE NO-FORCE-TO-SUPER",
       "ASSIGN-OPTIONS SECTION-NUMBERS ON", "ASSIGN-OPTIONS MANUAL-NUMBERING ON",
       "SOIL-PROFILE-X-Y 10 -20", "CAN-STUB-LEN-PARAMETERS 0.5 0.6 1.5 0.8", "END"});
  EXPECT_EQ(int_item(ctl::kElementLoadDistance), 0);
  EXPECT_EQ(int_item(ctl::kWriteMode), 2);
  EXPECT_EQ(int_item(ctl::kAutomaticAlignment), 1);
  // NO-FORCE-TO-SUPER is the second alternative, and it is the one stored as 1.
  EXPECT_EQ(int_item(ctl::kLinearDependencyMode), 1);
  EXPECT_EQ(int_item(ctl::kAssignSectionNumbers), 1);
  EXPECT_EQ(int_item(ctl::kAssignManualNumbering), 1);
  EXPECT_FLOAT_EQ(real_item(ctl::kSoilProfileX), 10.0f);
  EXPECT_FLOAT_EQ(real_item(ctl::kSoilProfileY), -20.0f);
  EXPECT_FLOAT_EQ(real_item(ctl::kCanLengthFactor), 0.5f);
  EXPECT_FLOAT_EQ(real_item(ctl::kMinCanLength), 0.6f);
  EXPECT_FLOAT_EQ(real_item(ctl::kStubLengthFactor), 1.5f);
  EXPECT_FLOAT_EQ(real_item(ctl::kMinStubLength), 0.8f);
}

// Only the refused second value is asked again: 0.5 is already stored, and the next line goes on
// with 0.7 for the minimum can length and then the two stub values.
TEST_F(SetTest, CanAndStubLengthsMayNotBeNegative) {
  set({"CAN-STUB-LEN-PARAMETERS 0.5 -1", "0.7 1.5 0.8", "END"});
  EXPECT_TRUE(has_line(out_lines(), "LEGAL VALUES ARE GREATER OR EQUAL TO 0.0"));
  EXPECT_FLOAT_EQ(real_item(ctl::kCanLengthFactor), 0.5f);
  EXPECT_FLOAT_EQ(real_item(ctl::kMinCanLength), 0.7f);
}

TEST_F(SetTest, ToggleDefaultIsTheOppositeOfTheCurrentState) {
  // An empty parameter takes the default.
  type({"JOURNALLING PRINT,,END"});
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  // Set after the model is opened and before SETCM, so that the toggle finds ON and offers OFF;
  // this is why set() is not used.
  PUTI(ctl::kJournalPrint, 1);
  SETCM(model_file_, display_, picture_shown_);
  EXPECT_EQ(int_item(ctl::kJournalPrint), 0);
}

TEST_F(SetTest, NumberingSystemsAndAutomaticNumbers) {
  set({"NUMBERING-AUTOMATIC OLD-SYSTEM", "NUMBERING-AUTOMATIC ON", "END"});
  EXPECT_EQ(int_item(ctl::kNextFreeNumbers), 0);
  // With the old system selected first, ON gives 2. The second run selects the new system without
  // ON and finds 1.
  EXPECT_EQ(int_item(ctl::kNumbering), 2);
  restart_with({"NUMBERING-AUTOMATIC NEW-SYSTEM", "END"});
  EXPECT_EQ(int_item(ctl::kNextFreeNumbers), 1);
  EXPECT_EQ(int_item(ctl::kNumbering), 1);
}

// No material 99 exists, so its pointer is NONEPT() and the question comes again; NONE answers it.
// Of the two ENDs, the first leaves DEFAULT and the second SET.
TEST_F(SetTest, DefaultMaterialMustExist) {
  set({"DEFAULT MATERIAL 99", "NONE", "END", "END"});
  EXPECT_TRUE(has_line(out_lines(), "MATERIAL     99 UNDEFINED"));
  EXPECT_EQ(int_item(ctl::kDefaultMaterial), NONEPT());
}

TEST_F(SetTest, DefaultSectionByItsNumber) {
  type({"DEFAULT SECTION 5", "END", "END"});
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  float values[36] = {};
  std::int32_t pointer = NONEPT(), status = 0;
  // The section has to exist before SETCM looks up number 5. What is compared below is its
  // pointer, since the parameter does not hold the number.
  NEWSCT(5, 1, 0, values, 14, pointer, status);
  ASSERT_EQ(status, 0);
  SETCM(model_file_, display_, picture_shown_);
  EXPECT_EQ(int_item(ctl::kDefaultSection), pointer);
}

TEST_F(SetTest, CommandInputFileMayNotBeTheCommandLog) {
  // Written first, because the command opens existing files only. The three names typed then take
  // the three paths: M is the model's own name, NOPE has no file, CMDS opens.
  write_lines(path("CMDS.JNL"), {"SET END"});
  set({"COMMAND-INPUT-FILE M", "NOPE", "CMDS", "END"});
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "COMMAND-INPUT-FILE IS SAME AS COMMAND-LOG-FILE"));
  EXPECT_TRUE(has_line(lines, "ERROR WHEN OPENING INPUT      FILE"));
  EXPECT_TRUE(has_line(lines, "NOPE.JNL"));
  EXPECT_EQ(text_item(ctl::kCommandFileName, 4), "CMDS");
  EXPECT_EQ(int_item(ctl::kCommandFileOpen), 1);
  // Closing the model closes the command-input file too.
  SAVCTL();
  EXPECT_EQ(int_item(ctl::kCommandFileOpen), 0);
  EXPECT_FALSE(fio::is_open(8));
}

TEST_F(SetTest, ModelFileIsSavedAndOpenedAgainWithItsValues) {
  set({"COORDINATE-TOLERANCE 0.5", "MODEL-FILE", "END"});
  EXPECT_EQ(model_file_, 1);
  EXPECT_TRUE(model_file_open());
  EXPECT_FLOAT_EQ(real_item(ctl::kCoordinateTolerance), 0.5f);
  // Opened again as the same file, not replaced by a new one.
  std::int32_t opened = 0;
  // rfind with position 0 tests for a prefix, and each true adds 1. One line comes from the first
  // opening and one from the reopening.
  for (const std::string& line : file_lines("M.JNL")) opened += line.rfind("%% OPENED DATE: ", 0) == 0;
  EXPECT_EQ(opened, 2);
  EXPECT_FALSE(has_line(out_lines(), "ABNORMALLY CLOSED"));
}

TEST_F(SetTest, ModelFileInsideACommandInputFileDoesNothing) {
  write_lines(path("CMDS.JNL"), {"MODEL-FILE"});
  set({}, "/COMMAND-FILE=CMDS");
  // 0 and not the initial -1: SETCM was entered and cleared it, but the model was not opened
  // again.
  EXPECT_EQ(model_file_, 0);
  EXPECT_TRUE(model_file_open());
  std::int32_t opened = 0;
  for (const std::string& line : file_lines("M.JNL")) opened += line.rfind("%% OPENED DATE: ", 0) == 0;
  EXPECT_EQ(opened, 1);
}

// The hook is installed as a plain function pointer and cannot capture anything, so the test and
// the hook share this static flag.
bool& remove_armed() {
  static bool armed = false;
  return armed;
}

// Asked while SET MODEL-FILE saves the model: the file disappears before it
// is opened again.
std::int32_t device_removing_model() {
  // Acts only when armed, so that calls made before the test is ready leave the model file in
  // place.
  if (remove_armed()) std::filesystem::remove("M.MOD");
  return 0;
}

class SetModelFileFailureTest : public SetTest {
 protected:
  void install_hooks() override {
    // The flag is static and outlives a test, so it is reset before the hooks are installed.
    remove_armed() = false;
    ProgramSeam hooks;
    hooks.IGDEV = device_removing_model;
    install_program_seam(hooks);
  }
};

TEST_F(SetModelFileFailureTest, FailedOpeningIsReportedAndLeavesNoModel) {
  type({"MODEL-FILE", "END"});
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  // Armed only once the first opening has succeeded, so the file vanishes during the command and
  // it is the reopening that fails.
  remove_armed() = true;
  SETCM(model_file_, display_, picture_shown_);
  EXPECT_FALSE(model_file_open());
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "ERROR WHEN OPENING MODEL      FILE"));
  EXPECT_TRUE(has_line(lines, "SET MODEL-FILE: NO MODEL FILE COULD BE OPENED, THE PROGRAM STOPS"));
}

}  // namespace
}  // namespace blm
