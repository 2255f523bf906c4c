// Issuing messages: levels and star prefixes, end codes and the error box,
// level switches, thresholds, and the routing of every line to the command
// log, the message window and the message log.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/messages/message_fixture.h"

namespace blm::testing {
namespace {

using IssueTest = MessageTest;

// Issues messages with MSGUSE, or calls the router directly, and checks what reaches each
// destination. The level derived from the severity picks the star prefix; every line then passes
// through MSGOUT to the command log, the message window and the message log, and a closing code
// decides on the copy to standard error and the error box. recorder() collects what the command
// log, window and box receive, while log_lines() reads the message log. Levels, thresholds and
// switches persist between calls, so tests that change them depend on the order of their steps.
TEST_F(IssueTest, AFilledMessageAtSeveritiesTwoAndOneHundredAndFour) {
  // Severity 2 is level 2, a warning with end code 1. 104 is level 4 with 100 added: level 4
  // reaches the error threshold, giving code 102, which raises the box.
  for (std::int32_t severity : {2, 104}) {
    MSGPUT("NODE $$$$$ X= $$$$.$$$");
    MSGINT(42);
    MSGPRE(1.5f);
    MSGUSE(severity);
  }
  // With NSTARS 5, level 2 gives three blanks and two stars, level 4 one blank and four stars, so
  // the texts line up. The message log puts one more blank in front of each record.
  EXPECT_EQ(log_lines(), (std::vector<std::string>{
                             "    ** NODE    42 X=    1.500",
                             "  **** NODE    42 X=    1.500",
                         }));
  EXPECT_EQ(recorder().command_log, (std::vector<std::string>{
                                        "%%    ** NODE    42 X=    1.500",
                                        "%%  **** NODE    42 X=    1.500",
                                    }));
  EXPECT_EQ(recorder().window, (std::vector<std::string>{
                                   "   ** NODE    42 X=    1.500",
                                   " **** NODE    42 X=    1.500",
                               }));
  // The end of the first message set the window line count back to 0, so the box shows the second
  // message.
  EXPECT_EQ(recorder().boxes, (std::vector<std::string>{"102: **** NODE    42 X=    1.500"}));
  EXPECT_EQ(message_state().line_count, 0);
  EXPECT_EQ(message_state().search_pos, 1);
}

// Standard output and standard error sent to the files OUT and ERR (the
// same file when they are equal) while the object lives.
class StandardStreams {
 public:
  // Keeps duplicates of descriptors 1 and 2 before redirecting them, so that the destructor can
  // put them back.
  StandardStreams(const fs::path& out, const fs::path& err) : saved_out_(::dup(1)), saved_err_(::dup(2)) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(o, 1);
    // For equal paths both descriptors share one opened file and thus one write offset. Opening
    // the path twice would give two offsets, and the streams would overwrite each other.
    if (out == err) {
      ::dup2(o, 2);
    } else {
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(e, 2);
      ::close(e);
    }
    ::close(o);
  }
  ~StandardStreams() {
    ::dup2(saved_out_, 1);
    ::dup2(saved_err_, 2);
    ::close(saved_out_);
    ::close(saved_err_);
  }
  // A copy would restore and close the same saved descriptors a second time.
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

 private:
  int saved_out_, saved_err_;
};

// Messages with stars, and lines ended as a warning or error, are copied to
// standard error whole; information is not; and nothing is copied where
// standard error is standard output's own file.
TEST_F(IssueTest, WarningsAndErrorsAreCopiedToStandardError) {
  {
    // The inner block ends the redirection before the files are compared, so a failed expectation
    // is printed on the real streams.
    const StandardStreams streams(dir_ / "out.txt", dir_ / "err.txt");
    MSGPUT("INFORMATION");
    MSGUSE(0);
    MSGPUT("REFUSED: $$$$");
    MSGPUT("SECOND LINE");
    MSGINT(12);
    MSGUSE(-1);  // the default level 2
    MSGPUT("A NOTE WITH ONE STAR");
    MSGUSE(1);
    // Lines sent with code -1 are only collected. The end code decides: 1 copies them to standard
    // error, 0 drops them unless a copy was requested.
    MSGOUT(-1, -1, "   ?X?  ILLEGAL COMMAND");
    MSGOUT(1, -1, "");
    MSGOUT(-1, -1, "SHOWN ONLY");
    MSGOUT(0, -1, "");
  }
  EXPECT_EQ(read_lines(dir_ / "err.txt"),
            (std::vector<std::string>{"   ** REFUSED:   12", "      SECOND LINE", "    * A NOTE WITH ONE STAR",
                                      "   ?X?  ILLEGAL COMMAND"}));
  {
    const StandardStreams streams(dir_ / "both.txt", dir_ / "both.txt");
    MSGPUT("REFUSED");
    MSGUSE(2);
  }
  // When both descriptors lead to the same file the copy is skipped, so not even the starred
  // message appears here.
  EXPECT_TRUE(read_lines(dir_ / "both.txt").empty());
}

// Lines collected for standard output (a batch of progress lines) are out
// before an error is copied to standard error, and the error is out when
// it has been issued, also where both streams share one file.
TEST_F(IssueTest, AnErrorGoesOutAtOnceAfterTheCollectedLines) {
  // What standard output and standard error hold just after the error was
  // issued inside a batch.
  const auto said = [&](const fs::path& out, const fs::path& err) {
    const StandardStreams streams(out, err);
    fio::begin_console_batch();
    fio::write_console("PROGRESS", true);
    MSGPUT("REFUSED");
    MSGUSE(2);
    // Read while the batch is still open: the progress line can be in the file only because the
    // error flushed it, not because the batch ended. The flush comes before the same-file check,
    // so it happens in the shared case too.
    auto then = std::pair(read_lines(out), read_lines(err));
    fio::end_console_batch();
    return then;
  };
  const auto [out_then, err_then] = said(dir_ / "out.txt", dir_ / "err.txt");
  EXPECT_EQ(out_then, std::vector<std::string>{"PROGRESS"});
  EXPECT_EQ(err_then, std::vector<std::string>{"   ** REFUSED"});
  const auto both_then = said(dir_ / "both.txt", dir_ / "both.txt").first;
  EXPECT_EQ(both_then, std::vector<std::string>{"PROGRESS"});
}

TEST_F(IssueTest, StarPrefixesOfTheLevels) {
  MSGPUT("LINE ONE");
  MSGPUT("LINE TWO");
  MSGUSE(2);
  // Level 0 has no stars: five blanks plus the separating one, the same six columns that indent a
  // continuation line.
  MSGPUT("ZERO");
  MSGUSE(0);
  MSGPUT("FOUR");
  MSGUSE(4);
  MSGPUT("CAPPED");
  MSGUSE(9);  // above MSTARU 4
  EXPECT_EQ(recorder().window, (std::vector<std::string>{
                                   "   ** LINE ONE",
                                   "      LINE TWO",
                                   "      ZERO",
                                   " **** FOUR",
                                   " **** CAPPED",
                               }));
}

TEST_F(IssueTest, SeverityClassesRaiseTheErrorBoxOnlyForSevereErrors) {
  struct Case {
    std::int32_t severity;
    std::int32_t default_level;
    std::int32_t ierr, iwar;
    bool box;
  };
  // The end code is 0, 1 or 2 by the two thresholds, plus 100 from severity 99 upwards, and the
  // box needs 102. So 150 becomes min(50, 4) = 4 and gives 102, while 98 is capped to the same
  // level but ends with 2. 99 takes the default level and adds the 100.
  const Case cases[] = {
      {-1, 2, 4, 2, false},  // warning
      {3, 2, 4, 2, false},   // warning
      {4, 2, 4, 2, false},   // error, but not severe
      {104, 2, 4, 2, true},  // severe error
      {99, 2, 4, 2, false},  // default level 2: severe warning
      {99, 4, 4, 2, true},   // default level 4: severe error
      {103, 2, 3, 1, true},  // level 3 is an error with IERR 3
      {100, 2, 4, 2, false},
      {150, 2, 4, 2, true},  // level capped at 4
      {98, 2, 4, 2, false},  // level capped at 4, not severe
  };
  for (const Case& c : cases) {
    recorder().boxes.clear();
    MSGDSU(c.default_level);
    MSGSEV(c.ierr, c.iwar);
    MSGPUT("TEXT");
    MSGUSE(c.severity);
    EXPECT_EQ(recorder().boxes.size(), c.box ? 1u : 0u) << c.severity;
  }
  EXPECT_TRUE(out_lines().empty());
}

TEST_F(IssueTest, ASpecialMessageIsNeverLoggedAndKeepsItsWindowLines) {
  MSGPUT("SPECIAL");
  // Severity -100 means level 0 and end code 110. Its remainder 10 is above 2, so MSGOUT returns
  // before it resets the window line count.
  MSGUSE(-100);
  EXPECT_TRUE(recorder().command_log.empty());
  EXPECT_EQ(message_state().window_count, 1);
  MSGPUT("ERROR");
  MSGUSE(104);
  // The box shows the first window line, which the special message left.
  EXPECT_EQ(recorder().boxes, (std::vector<std::string>{"102:      SPECIAL"}));
  EXPECT_EQ(recorder().command_log, (std::vector<std::string>{"%%  **** ERROR"}));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"       SPECIAL", "  **** ERROR"}));
  EXPECT_EQ(message_state().window_count, 0);
}

TEST_F(IssueTest, AnIllegalSeverityIsReportedAndTheDefaultLevelUsed) {
  MSGPUT("HELLO");
  // The severity is refused but the message is not: after the report it goes out at the default
  // level 2.
  MSGUSE(-5);
  EXPECT_EQ(out_lines(), report("MSGUSE", "ILLEGAL VALUE OF ISEV=", "      -5", {"HELLO"}));
  EXPECT_EQ(recorder().window, (std::vector<std::string>{"   ** HELLO"}));
}

TEST_F(IssueTest, LevelsSwitchedOffAreNotOutput) {
  // Switching acts on all levels from 0 up to the one given, so level 0 goes off here as well.
  MSGLVL("OFF", 1);
  MSGPUT("LEVEL ONE $$");
  MSGUSE(1);
  // A suppressed message still empties the buffer; otherwise its text would be issued with the
  // next one.
  EXPECT_EQ(message_state().line_count, 0);
  EXPECT_EQ(message_state().search_pos, 1);
  MSGPUT("LEVEL ZERO");
  MSGUSE(0);
  MSGPUT("LEVEL TWO");
  MSGUSE(2);
  EXPECT_EQ(recorder().window, (std::vector<std::string>{"   ** LEVEL TWO"}));

  // The counter of level 1 goes from 1 to 2. The first "ON" leaves 1, still off, and the second
  // brings it to 0.
  MSGLVL("OFF", 1);  // counted: two "ON" calls are needed
  MSGLVL("ON", 1);
  MSGPUT("STILL OFF");
  MSGUSE(1);
  MSGLVL("ON", 1);
  MSGPUT("ON AGAIN");
  MSGUSE(1);
  EXPECT_EQ(recorder().window.back(), "    * ON AGAIN");
  EXPECT_EQ(recorder().window.size(), 2u);
  EXPECT_TRUE(out_lines().empty());

  MSGLVL("ON", 0);  // level 0 is on already
  EXPECT_EQ(out_lines(), report("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", "       0"));
}

TEST_F(IssueTest, ResetSwitchesEveryLevelOnAgain) {
  MSGLVL("OFF", 10);
  // With -1 as the highest level the loop has nothing to count.
  MSGLVL("OFF", -1);  // nothing
  MSGLVL("RESET", 0);
  for (std::int32_t level = 0; level <= 4; ++level) {
    MSGPUT("L");
    MSGUSE(level);
  }
  EXPECT_EQ(recorder().window.size(), 5u);
}

TEST_F(IssueTest, AnUnknownLevelOptionStopsTheProgram) {
  fio::flush_all();
  // Unlike the surplus "ON" call, an unknown option is reported without the "NO ABORT" call first,
  // so it ends the program.
  EXPECT_EXIT(MSGLVL("MAYBE", 1), ::testing::ExitedWithCode(1), "");
  const auto out = out_lines();
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[1], "      SUBROUTINE: MSGLVL");
  EXPECT_EQ(out[2], "      " + fitted_text("ILLEGAL VALUE OF OPTION = MAYBE", 79) + "        0");
}

TEST_F(IssueTest, ThresholdsAndDefaultLevelAreChecked) {
  // The warning threshold must lie below the error threshold. An equal pair is ignored and the old
  // values stay, whereas MSGDSU replaces a bad level by the nearest legal one.
  MSGSEV(2, 2);
  EXPECT_EQ(message_state().ierr, 4);
  EXPECT_EQ(message_state().iwar, 2);
  MSGDSU(7);
  EXPECT_EQ(message_state().default_level, 4);
  MSGDSU(-3);
  EXPECT_EQ(message_state().default_level, 0);
  std::vector<std::string> expected = report("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", "       2");
  for (const char* value : {"       4", "       0"}) {
    const auto r = report("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", value);
    expected.insert(expected.end(), r.begin(), r.end());
  }
  EXPECT_EQ(out_lines(), expected);
}

TEST_F(IssueTest, InitialisationCorrectsItsArguments) {
  // MSTARU is corrected first, from 12 to 10, and NSTARS 5 is then raised to that corrected value.
  // Both arguments are changed in the caller.
  std::int32_t nstars = 5, mstaru = 12;
  NOTIKA(kLogUnit, nstars, mstaru);
  EXPECT_EQ(mstaru, 10);
  EXPECT_EQ(nstars, 10);
  EXPECT_EQ(message_state().nstars, 10);
  std::vector<std::string> expected = report("NOTIKA", "MSTARU TOO LARGE. MAX VALUE USED:", "      10");
  const auto r = report("NOTIKA", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", "      10");
  expected.insert(expected.end(), r.begin(), r.end());
  EXPECT_EQ(out_lines(), expected);
  EXPECT_EQ(message_state().command_log_switch, 0);
  EXPECT_EQ(message_state().default_level, 0);
  MSGPUT("TEN");
  // Ten stars use up all of NSTARS, so no blank precedes them.
  MSGUSE(10);
  EXPECT_EQ(recorder().window.back(), "********** TEN");
}

TEST_F(IssueTest, AnEmptyBufferIssuesNothing) {
  // With no lines buffered the message ends before the router is called, so even a severe error
  // raises no box.
  MSGUSE(104);
  EXPECT_TRUE(recorder().window.empty());
  EXPECT_TRUE(recorder().boxes.empty());
  EXPECT_TRUE(log_lines().empty());
  EXPECT_EQ(message_state().search_pos, 1);
}

TEST_F(IssueTest, TheCommandLogTakesTheLevelsAskedFor) {
  MSGPOP(1, 3);
  for (std::int32_t level : {2, 3, 4}) {
    MSGPUT("L" + std::to_string(level));
    MSGUSE(level);
  }
  EXPECT_EQ(recorder().command_log, (std::vector<std::string>{"%%   *** L3", "%%  **** L4"}));
  // A lowest level of -1 admits every level, but the switch at 0 comes first and keeps the message
  // out.
  MSGPOP(0, -1);
  MSGPUT("OFF");
  MSGUSE(4);
  EXPECT_EQ(recorder().command_log.size(), 2u);
}

TEST_F(IssueTest, TheErrorBoxWithoutAMessageWindow) {
  recorder().window_exists = false;
  MSGPUT("NO WINDOW");
  MSGUSE(104);
  // Without a window no line was stored, and the box text is cut to at least one character, hence
  // the single blank.
  EXPECT_EQ(recorder().boxes, (std::vector<std::string>{"102: "}));
  recorder().window_exists = true;
  MSGPUT("SHOWN");
  MSGUSE(2);
  recorder().window_exists = false;
  MSGPUT("HIDDEN");
  MSGUSE(104);
  // Ending a message resets the count of window lines, not their text. With no window to store
  // "HIDDEN", the box shows the line left by the message before.
  EXPECT_EQ(recorder().boxes.back(), "102:   ** SHOWN");
  EXPECT_EQ(recorder().window, (std::vector<std::string>{"   ** SHOWN"}));
  EXPECT_EQ(log_lines().size(), 3u);
}

TEST_F(IssueTest, LineFeedsMakeSeveralLogRecordsButOneLine) {
  MSGPUT("FIRST\nSECOND");
  MSGUSE(0);
  // The star prefix is added once, before the split, so the second record has only the blank that
  // starts each log record.
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"       FIRST", " SECOND"}));
  EXPECT_EQ(recorder().window, (std::vector<std::string>{"      FIRST\nSECOND"}));
  EXPECT_EQ(recorder().command_log.size(), 1u);
}

TEST_F(IssueTest, MessageLogRecords) {
  struct Case {
    std::string text;
    std::vector<std::string> records;
  };
  // Trailing blanks go before the text is split at line feeds. An empty piece becomes a record of
  // two blanks, but a line feed at the very end starts no further record.
  const Case cases[] = {
      {"", {"  "}},
      {"    ", {"  "}},
      {"AB", {" AB"}},
      {"\nAB", {"  ", " AB"}},
      {"AB\n", {" AB"}},
      {"A\n\nB  ", {" A", "  ", " B"}},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    MSGWLG(c.text);
    expected.insert(expected.end(), c.records.begin(), c.records.end());
  }
  EXPECT_EQ(log_lines(), expected);
}

TEST_F(IssueTest, NoMessageLogWithoutAnOpenUnit) {
  // Unit 0 turns the log off. Unit 30 is valid but not open, and since that is asked for each
  // line, opening it later is enough.
  start(0);
  MSGPUT("NOT LOGGED");
  MSGUSE(2);
  start(30);  // never opened
  MSGPUT("NOT LOGGED EITHER");
  MSGUSE(2);
  EXPECT_TRUE(log_lines().empty());
  // A log opened later gets the messages from then on.
  open_unit(30, "late.txt");
  MSGPUT("LOGGED");
  MSGUSE(2);
  EXPECT_EQ(lines_of("late.txt"), (std::vector<std::string>{"    ** LOGGED"}));
}

TEST_F(IssueTest, Identification) {
  // The sizes passed in set the widths of the results: the description is padded to 40 columns.
  std::string tag(6, 'x'), descr(40, 'x'), version(6, 'x'), f4(2, 'x'), f5(2, 'x'), date(11, 'x');
  MSGIDN(tag, descr, version, f4, f5, date);
  EXPECT_EQ(tag, "NOTIKA");
  EXPECT_EQ(descr, fitted_text("Message and simple error handling", 40));
  EXPECT_EQ(version, "6.1-06");
  EXPECT_EQ(f4, "  ");
  EXPECT_EQ(date, "18-MAR-2005");
}

}  // namespace
}  // namespace blm::testing
