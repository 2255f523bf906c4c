// System-error and illegal-use reports, and the fatal road they take:
// windup, walkback, exit code 1.
#include <gtest/gtest.h>

#include "runtime/messages/message_fixture.h"

namespace blm::testing {
namespace {

// Runs each fatal report in the child process of a death test and then compares, in the parent,
// the files that child wrote. Message log, illegal-use records, windup mark and walkback share one
// unit here, so the order of the records shows the order of the steps. Memory changed in the child
// is lost to the parent, so window, command log and error box are checked through the seam file.
// The last tests install windups that themselves misuse the library, to follow nested reports
// until the run ends.
class ReportTest : public MessageTest {
 protected:
  // The message log on the standard output unit, as in the program.
  void SetUp() override {
    MessageTest::SetUp();
    // Must follow the base set-up, which resets the message state and opens the output unit that
    // the log is moved to here.
    start(kOutUnit);
  }
  static std::vector<std::string> then_walkback(std::vector<std::string> lines) {
    lines.insert(lines.end(), walkback().begin(), walkback().end());
    return lines;
  }
};

TEST_F(ReportTest, SystemErrorWithBufferedLines) {
  MSGPUT("NODE $$$$$ NOT IN INDEX");
  MSGINT(17);
  MSGPUT("");
  MSGPUT("STATUS $$$");
  MSGINT(-12);
  // Leaves nothing pending before the child starts, which could otherwise inherit unwritten
  // records and write them a second time.
  fio::flush_all();
  EXPECT_EXIT(MSGSYS("GNODIP"), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(out_lines(), then_walkback({
                             " ***** SYSTEM ERROR IN ROUTINE: GNODIP *****",
                             "       NODE    17 NOT IN INDEX",
                             "  ",
                             "       STATUS -12",
                             "  ",
                             "WINDUP",
                         }));
  // The empty buffer line arrives as one blank, because MSGSYS passes on at least one character of
  // each line. The box comes last, from the closing MSGOUT(102, ...).
  EXPECT_EQ(seam_lines(), (std::vector<std::string>{
                              "LOG:%% ***** SYSTEM ERROR IN ROUTINE: GNODIP *****",
                              "WINDOW:***** SYSTEM ERROR IN ROUTINE: GNODIP *****",
                              "LOG:%%       NODE    17 NOT IN INDEX",
                              "WINDOW:      NODE    17 NOT IN INDEX",
                              "LOG:%%",
                              "WINDOW: ",
                              "LOG:%%       STATUS -12",
                              "WINDOW:      STATUS -12",
                              "LOG:%%",
                              "WINDOW: ",
                              "BOX:102:***** SYSTEM ERROR IN ROUTINE: GNODIP *****",
                          }));
}

TEST_F(ReportTest, SystemErrorWithAnEmptyBufferAndNoCommandLog) {
  // With the switch at 0, MSGSYS keeps its log kind at -1, so no LOG record is expected.
  MSGPOP(0, -1);
  fio::flush_all();
  EXPECT_EXIT(MSGSYS("ARCHON"), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(out_lines(), then_walkback({
                             " ***** SYSTEM ERROR IN ROUTINE: ARCHON *****",
                             "  ",
                             "WINDUP",
                         }));
  EXPECT_EQ(seam_lines(), (std::vector<std::string>{
                              "WINDOW:***** SYSTEM ERROR IN ROUTINE: ARCHON *****",
                              "WINDOW: ",
                              "BOX:102:***** SYSTEM ERROR IN ROUTINE: ARCHON *****",
                          }));
}

TEST_F(ReportTest, SystemErrorGoesToTheCommandLogOnlyForLowLoggedLevels) {
  // MSGSYS logs only if the lowest logged level is -1 or at most NSTARS; 6 <= 5 fails.
  MSGPOP(1, 6);  // above NSTARS 5
  fio::flush_all();
  EXPECT_EXIT(MSGSYS("X"), ::testing::ExitedWithCode(1), "");
  for (const std::string& line : seam_lines()) EXPECT_NE(line.substr(0, 4), "LOG:") << line;
}

TEST_F(ReportTest, ANoAbortCallArmsExactlyOneReport) {
  MSGPUT("FIRST LINE");
  MSGPUT("");
  MSGILL("NO ABORT", " ", 0);
  // Returns because the call before armed it, and sets the abort flag again on its way out.
  MSGILL("MSGUSE", "ILLEGAL VALUE OF ISEV=", -5);
  EXPECT_EQ(out_lines(),
            report("MSGUSE", "ILLEGAL VALUE OF ISEV=", "      -5", {"FIRST LINE", ""}));
  EXPECT_EQ(message_state().line_count, 2);  // the buffer is left as it was
  EXPECT_EQ(recorder().windups, 0);

  // The child appends to the same file, so the first report stays in front of the second.
  std::vector<std::string> expected = out_lines();
  fio::flush_all();
  EXPECT_EXIT(MSGILL("MSGUSE", "ILLEGAL VALUE OF ISEV=", -6), ::testing::ExitedWithCode(1), "");
  const auto second = report("MSGUSE", "ILLEGAL VALUE OF ISEV=", "      -6", {"FIRST LINE", ""});
  expected.insert(expected.end(), second.begin(), second.end());
  expected.push_back("WINDUP");
  EXPECT_EQ(out_lines(), then_walkback(expected));
}

TEST_F(ReportTest, AnIllegalUseValueThatDoesNotFitEightColumns) {
  MSGILL("NO ABORT", " ", 0);
  // The sign and ten digits need 11 columns, so the I8 field is filled with asterisks.
  MSGILL("R", "T", -2147483647);
  EXPECT_EQ(out_lines()[2], "      T ********");
}

// A windup that saves like program control's, and meets a misuse of a
// library routine while saving.
void windup_with_fault_while_saving() {
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  fio::write_record(out, "WINDUP ENTRY");
  std::int32_t wip = 0;
  GETWIP(wip);
  if (wip == 0) {
    SETWIP();
    // Not armed, so it enters the windup again instead of returning, and "SAVED" is never written.
    // The flag set just before sends that second entry down the error branch.
    MSGILL("SAVFIL", "FAULT WHILE SAVING", 1);
    fio::write_record(out, "SAVED");
    return;
  }
  fio::write_record(out, "ERROR WHEN SAVING FILES");
  WALK();
  ENDRUN(1);
}

TEST_F(ReportTest, AnIllegalUseWhileTheWindupSavesEndsTheRun) {
  ControlSeam hooks;
  hooks.WINDUP = windup_with_fault_while_saving;
  install_control_seam(hooks);
  fio::flush_all();
  for (bool from_system_error : {true, false}) {
    EXPECT_EXIT(
        {
          if (from_system_error) MSGSYS("GNODIP");
          MSGILL("MSGPUT", "FIRST MISUSE", 0);
        },
        ::testing::ExitedWithCode(1), "");
    std::vector<std::string> windup_lines;
    for (const std::string& line : out_lines()) {
      if (line.starts_with("WINDUP") || line.starts_with("ERROR") || line == "SAVED") {
        windup_lines.push_back(line);
      }
    }
    EXPECT_EQ(windup_lines, (std::vector<std::string>{"WINDUP ENTRY", "WINDUP ENTRY",
                                                       "ERROR WHEN SAVING FILES"}))
        << from_system_error;
    // Reopening with REPLACE empties the file, so the second round does not count the first
    // round's records.
    fio::close(kOutUnit);
    open_unit(kOutUnit, "stdout.txt");
  }
}

// A windup that never ends the run itself, whatever happens.
void windup_that_always_misuses() {
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  fio::write_record(out, "WINDUP ENTRY");
  MSGILL("SAVFIL", "FAULT WHILE SAVING", 1);
}

TEST_F(ReportTest, NestedFatalReportsCannotLoop) {
  ControlSeam hooks;
  hooks.WINDUP = windup_that_always_misuses;
  install_control_seam(hooks);
  fio::flush_all();
  EXPECT_EXIT(MSGSYS("GNODIP"), ::testing::ExitedWithCode(1), "");
  int entries = 0;
  for (const std::string& line : out_lines()) entries += line == "WINDUP ENTRY" ? 1 : 0;
  // MSGSYS raises the depth to 1 and the first windup's misuse raises it to 2. The misuse in the
  // second windup finds the limit reached and ends the run before a third entry.
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace blm::testing
