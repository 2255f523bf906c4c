// Entry check, start-up defaults and error reporting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/kernel/errors.h"
#include "graphics/kernel/errtext.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/segments.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAreArray;

// Drives the kernel's entry check, start-up defaults and error reporter through real API calls,
// then reads three traces: the report lines, the instructions the recording driver received, and
// the recorded message boxes and windups. State is shared through grax_state(), which tests also
// set directly to force a situation. GRAX has already run as call 1 when a test body starts, so
// call numbers in expected reports count from there. A run that ends shows up as a RunEnded
// exception.
class EntryTest : public GraxTest {
 protected:
  // A recording kind-0 device at driver 58 (device code 90), current.
  void open_device() {
    use_recording_driver(58);
    NITDEV(90);
    // NITDEV sends instructions of its own; dropping them lets a test index the log from its own
    // first call.
    recording().log.clear();
  }
};

TEST_F(EntryTest, GraxStartsTheLibraryWithItsDefaults) {
  GraxState& g = grax_state();
  EXPECT_EQ(g.started, 1);
  EXPECT_EQ(g.err.block.call, 1);
  EXPECT_EQ(g.err.block.routine, 17);
  EXPECT_EQ(g.dev.current_code, -1);
  EXPECT_EQ(g.dev.driver_code[58], 90);
  EXPECT_EQ(g.dev.driver_code[56], 35);
  EXPECT_EQ(g.char_code[65], 65);
  EXPECT_FLOAT_EQ(g.text.w, 0.0125f);
  EXPECT_EQ(g.text.escape, 42);
  EXPECT_EQ(g.colour.index, 1);
  EXPECT_EQ(g.seg.draw_while_recording, 1);
  Matrix4 m{};
  SAVTRN(m);
  EXPECT_THAT(m, ElementsAreArray({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  // Built-in fill tables.
  EXPECT_FLOAT_EQ(g.fill.hatch_angle[6], 0.0f);
  EXPECT_NEAR(g.fill.hatch_angle[3], 3 * 3.14159265 / 4, 1e-6);
  EXPECT_EQ(g.fill.pattern[5].cell[4], 4);
  EXPECT_EQ(g.fill.pattern[8].cell[12], 1);
}

// Clearing started imitates a run that never called GRAX. The entry check inside CLICTL must then
// load the defaults, which replaces the stale 77 by -1, and still let CLICTL do its own work
// afterwards, so clipping ends at 1.
TEST_F(EntryTest, TheFirstCallOfARunStartsTheLibraryWhateverItIs) {
  grax_state().started = 0;
  grax_state().dev.current_code = 77;  // left from an earlier run
  CLICTL(1);
  EXPECT_EQ(grax_state().started, 1);
  EXPECT_EQ(grax_state().dev.current_code, -1);
  EXPECT_EQ(grax_state().line.clipping, 1);
}

// segment_flag becomes 1 at the first refused call and keeps later calls quiet until ENDPIC puts
// it back to -1. Two closed spells therefore give two occurrences of error 8 although three lines
// were refused. The display counts the second occurrence but does not print it, so the output
// stays at seven lines.
TEST_F(EntryTest, OutputWithoutASegmentIsRefusedAndReportedOncePerClosedSpell) {
  open_device();
  LINE(0.5f, 0.5f, 1);
  LINE(0.7f, 0.5f, 1);
  EXPECT_TRUE(instructions(recording().log).empty());
  EXPECT_EQ(grax_state().segment_flag, 1);
  // Call numbers: GRAX 1, NITDEV 2, the two lines 3 and 4.
  EXPECT_THAT(output(), ElementsAreArray(short_block(8, 2, 3, 106, 0, 0)));
  BGNPIC(1);
  ENDPIC();
  EXPECT_EQ(grax_state().segment_flag, -1);
  LINE(0.5f, 0.5f, 1);
  EXPECT_EQ(grax_state().segment_flag, 1);
  EXPECT_EQ(grax_state().err.occurrences[8], 2);
  EXPECT_EQ(output().size(), 7u);  // a number is printed on its first occurrence only
  EXPECT_TRUE(seen().boxes.empty());
}

TEST_F(EntryTest, ALevelTwoRoutineEndsTheOpenSegmentFirst) {
  open_device();
  BGNPIC(5);
  recording().log.clear();
  BGNPIC(6);
  const auto out = output();
  ASSERT_EQ(out.size(), 7u);
  // Element 0 of a short block is the error number line and element 5 the value line; the value is
  // 5, the segment that was still open.
  EXPECT_EQ(out[0], short_block(7, 2, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[5], short_block(0, 0, 0, 0, 0, 5)[5]);
  const auto ins = instructions(recording().log);
  ASSERT_GE(ins.size(), 2u);
  EXPECT_EQ(ins[0].words[0], 10);        // end of segment 5
  EXPECT_EQ(ins.back().words[0], 10 + 16 * 6);  // begin of segment 6
  EXPECT_EQ(grax_state().open_segment, 6);
}

// Error 4 arrives with severity 3 and no recovery mark, so GERDSP itself goes through message box,
// windup, walkback and ENDRUN(1). The try block is needed because control does not come back from
// DATDEV.
TEST_F(EntryTest, ALevelOneRoutineWithoutDeviceEndsTheRunAfterTheWindup) {
  std::array<std::int32_t, 2> data{};
  std::array<float, 2> reals{};
  try {
    DATDEV(data, 2, reals, 2);
    FAIL() << "the run went on";
  } catch (const RunEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(grax_state().dev.current_slot, -1);
  EXPECT_EQ(seen().boxes, std::vector<std::string>{"102:GRAX error, see .MSG file"});
  EXPECT_EQ(seen().windups, 1);
  fio::open(kOutUnit, {.file = log_.string(), .position = "APPEND"});
  const auto out = output();
  ASSERT_GE(out.size(), 8u);
  EXPECT_THAT(std::vector<std::string>(out.begin(), out.begin() + 7),
              ElementsAreArray(short_block(4, 3, 2, 300, 0, 0)));
  EXPECT_NE(out[9].find("WALKBACK"), std::string::npos);
}

TEST_F(EntryTest, ALevelThreeRoutineWorksWithoutADevice) {
  std::int32_t result = 0;
  INQDRV(90, result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(output().empty());
}

// The block shows severity 3 because GERDSP prints before it lowers a recovered error to 2; that
// lowering is what keeps the run alive. The second bad value, -4, is still clamped to 0 but is
// only counted, so the block printed for 10000 stands alone.
TEST_F(EntryTest, ArgumentsOutOfRangeAreReportedOnceAndClamped) {
  EXPECT_EQ(CHKARG(5, 0, 9), 5);
  EXPECT_TRUE(output().empty());
  set_argument_number(2);
  EXPECT_EQ(CHKARG(10000, 0, 9999), 9999);
  EXPECT_EQ(CHKARG(-4, 0, 9999), 0);
  EXPECT_THAT(output(), ElementsAreArray(short_block(11, 3, 1, 17, 2, 10000)));
  EXPECT_TRUE(seen().boxes.empty());
  EXPECT_EQ(seen().windups, 0);
}

TEST_F(EntryTest, SpecialErrorsAreKeptForThePictureModule) {
  // The hidden-line module's overflows are shown each time: the module
  // reports each once in a picture.
  gerrep(error_code(91, 2), 7);
  // Sent with severity 2 but printed with 1: GERDSP lowers special errors up to severity 3 before
  // printing. The copy in last_special is taken earlier and keeps the severity as reported.
  EXPECT_THAT(output(), ElementsAreArray(short_block(91, 1, 1, 17, 0, 7)));
  gerrep(error_code(91, 2), 7);
  EXPECT_EQ(output().size(), 14u);
  EXPECT_EQ(grax_state().err.last_special.number, 91);
  EXPECT_EQ(grax_state().err.last_special.value, 7);
  // Severity 4 is above the range that gets lowered, so even a special error ends the run here.
  // last_special is filled before that happens, which is why it can be read after the throw.
  EXPECT_THROW(gerrep(error_code(23, 4), 3), RunEnded);
  EXPECT_EQ(grax_state().err.last_special.number, 23);
  EXPECT_EQ(seen().windups, 1);
}

// The first failure sets driver_error_reported in the device's slot, and later ones skip the
// print. last_special is written each time, whether or not a block is printed.
TEST_F(EntryTest, AFailingDriverIsShownOncePerDevice) {
  open_device();
  recording().reply_status = 352;
  BGNPIC(1);
  LINE(0.2f, 0.2f, 1);
  LINE(0.4f, 0.2f, 1);
  const auto out = output();
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(23, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[1], short_block(0, 1, 0, 0, 0, 0)[1]);  // the run goes on
  EXPECT_EQ(out[5], short_block(0, 0, 0, 0, 0, 352)[5]);
  EXPECT_EQ(grax_state().err.last_special.value, 352);
}

// GERREP sends control 71 before it displays anything, but only with a segment open and a current
// slot above 0, hence the BGNPIC.
TEST_F(EntryTest, AnErrorInAnOpenSegmentFlushesTheDeviceFirst) {
  open_device();
  BGNPIC(1);
  recording().log.clear();
  gerrep(error_code(17, 2), 0);
  ASSERT_FALSE(recording().log.empty());
  EXPECT_EQ(recording().log[0].code(), 71);
}

// Error 11 is one of the numbers for which GERLNG adds the two argument lines; others go straight
// from the call number to the version. Numbers are right-justified in 7 characters, and each line
// gains one leading blank from GERWRT.
TEST_F(EntryTest, TheLongFormNamesRoutineAndText) {
  grax_state().err.message_level = 1;
  CLICTL(1);  // routine 22
  set_argument_number(1);
  gerrep(error_code(11, 2), 4);
  const auto out = output();
  const std::vector<std::string> expected = {
      " ",
      "   ****************************",
      "   *** GRAX-F Error message ***",
      "   ****************************",
      " ",
      "   ** Illegal value of argument.",
      "      Argument outside allowable range.",
      "   * Routine giving error : CLICTL",
      "   * Severity code        :      2",
      "   * Call no.             :      2",
      "   * Argument no.         :      1",
      "   * Value of argument    :      4",
      "   * GRAX-F version       :   9408",
      " "};
  EXPECT_THAT(out, ElementsAreArray(expected));
}

// Routine 0 has no name, which GERLNG finds out only after five heading lines and two text lines
// are written. GERBLK then sets the message level to 0 and adds the seven short lines, giving 14.
TEST_F(EntryTest, TheLongFormFallsBackToTheShortBlockForAnUnnamedRoutine) {
  grax_state().err.message_level = 1;
  grax_state().err.block.routine = 0;
  gerrep(error_code(50, 2), 0);
  const auto out = output();
  ASSERT_EQ(out.size(), 14u);  // text lines, then the short block
  EXPECT_EQ(out[5], "   ** Singular transformation matrix.");
  EXPECT_EQ(out[7], short_block(50, 2, 0, 0, 0, 0)[0]);
  EXPECT_EQ(grax_state().err.message_level, 0);
}

// The order matters: the segment must end while its device is still current, and the final frame
// must precede driver operation 3, after which the slot is emptied.
TEST_F(EntryTest, ShutdownReleasesEveryDeviceWithTheFinalFrame) {
  open_device();
  BGNPIC(3);
  recording().log.clear();
  GSHUTD();
  const auto& log = recording().log;
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].words[0], 10);                          // end of segment
  EXPECT_EQ(log[1].words[0], instruction_word(8, 4, 255));  // final frame
  EXPECT_EQ(log[2].operation, 3);
  EXPECT_EQ(grax_state().started, 0);
  EXPECT_EQ(grax_state().dev.slot[1].driver, 0);
}

TEST(ErrorTextTest, EveryErrorHasItsTextInOrder) {
  std::int32_t last = 0;
  for (std::string_view r : error_text_records()) {
    // GERLNG takes at most 59 characters after the 4-character prefix, so anything past 63 would
    // be cut from the report.
    ASSERT_LE(r.size(), 63u);
    // A nonblank first column marks the first record of an error; continuations carry no number
    // and are skipped by the order check.
    if (r[0] != ' ') {
      const std::int32_t n = std::stoi(std::string(r.substr(0, 3)));
      EXPECT_GT(n, last);
      last = n;
    }
  }
  EXPECT_EQ(last, 107);
  EXPECT_EQ(routine_name(1), "NITDEV");
  EXPECT_EQ(routine_name(106), "  LINE");
  EXPECT_EQ(routine_name(0), "");
}

}  // namespace
}  // namespace blm
