// The command log: command lines, queued message lines, full-form
// replacement, quoting, journalling off and write errors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;
using Lines = std::vector<std::string>;

class JournalTest : public CmdInputTest {
 protected:
  // Reads N parameters of typed LINES as a handler would.
  void read(const Lines& lines, int n) {
    type(lines);
    more(n);
  }
  // Reads N more parameters of the lines typed.
  void more(int n) {
    for (int i = 0; i < n; ++i) {
      std::int32_t help = 0;
      GETPAR("#", help);
      cmdin_state().CMDSTA = 0;
      TRMNAT();
    }
  }
};

TEST(NeedQuotesTest, TextsThatWouldNotReadBackAsTheyAre) {
  struct Case {
    const char* text;
    std::int32_t expected;
  } const cases[] = {
      {"NODE", 0},   {"  NODE  ", 0}, {"COMMAND-INPUT-FILE", 0}, {"1.5E+03", 0},
      {"A B", 1},    {"", 1},         {"   ", 1},                {"A$", 1},
      {"A..B", 1},   {"A;B", 1},      {"A,B", 1},                {"IT'S", 1},
      {"WHY?", 1},
      // A line whose first character is one of these is a comment or an
      // operating-system command when it is read back.
      {"!LS", 1},    {"%NOTE", 1},    {"A!", 0},                 {"A%", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NEEDQT(c.text), c.expected) << "'" << c.text << "'";
}

TEST_F(JournalTest, CommandLineIsWrittenAndEchoedWhenComplete) {
  open_log();
  read({"NODE 1 2"}, 3);
  EXPECT_TRUE(log_lines().empty());
  WRILOG();
  EXPECT_EQ(log_lines(), (Lines{" NODE 1 2"}));
  EXPECT_EQ(shown(), (Lines{"NODE 1 2"}));
  // Nothing is pending any more.
  WRILOG();
  EXPECT_EQ(log_lines(), (Lines{" NODE 1 2"}));
}

// Items typed on one line, ended by ";", are journalled one per line, each
// as it would be typed on a line of its own; a "," right after the ";" is a
// separator that stays with the item.
TEST_F(JournalTest, ItemsAfterASemicolonStartTheirOwnLine) {
  open_log();
  read({"NODE 1;2; 3;,4", "END"}, 2);
  for (int n : {1, 1, 1}) {
    CMDEND();
    more(n);
  }
  WRILOG();
  EXPECT_EQ(log_lines(), (Lines{" NODE 1", " 2", " 3", " ,4"}));
}

TEST_F(JournalTest, LinesReadFromAFileAreNotEchoedAgain) {
  open_log();
  open_script(kFile, "commands.jnl", {"NODE 1"});
  SETINP(kFile, 5);
  read({}, 2);
  EXPECT_EQ(shown(), (Lines{"NODE 1"}));
  WRILOG();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(log_lines(), (Lines{" NODE 1"}));
}

// However many lines a message has, they wait for the part of the command
// read before them and follow it; a value refused after them goes with
// them (in the log it would stop the replay).
TEST_F(JournalTest, MessageLinesWaitForTheCommandReadBeforeThemHoweverMany) {
  open_log();
  read({"NODE 1 X", "2 3"}, 3);
  for (int i = 1; i <= 8; ++i) LogMsgLine(2, "WHY X IS REFUSED " + std::to_string(i));
  EXPECT_TRUE(log_lines().empty());
  NEWTRY(1);
  more(1);
  EXPECT_EQ(log_lines(), Lines{});
  for (int i = 1; i <= 7; ++i) LogMsgLine(i == 7 ? 1 : 2, "NOTE " + std::to_string(i));
  more(1);  // the next read writes the command so far, then the lines
  WRILOG();
  Lines expected{" NODE 1 2"};
  for (int i = 1; i <= 6; ++i) expected.push_back("%% NOTE " + std::to_string(i));
  expected.push_back("%  NOTE 7");
  // The rest of the command on a line of its own, with one blank in
  // front: as that line reads back when the log is replayed.
  expected.push_back(" 3");
  EXPECT_EQ(log_lines(), expected);
}

// A command that its handler journals only once it has done its work (the
// loop does not journal WRITE) keeps what was read before a comment line
// in the middle of it.
TEST_F(JournalTest, CommentLineLeavesACommandNotYetJournalledWhole) {
  open_log();
  JOUROF();
  read({"WRITE TEMPLATE", "% THE SOIL", "1"}, 3);
  JOURON();
  WRILOG();
  EXPECT_EQ(log_lines(), (Lines{" % THE SOIL", " WRITE TEMPLATE 1"}));
}

// A pause of the journal ends on every road out of its scope, and the
// command read before it is in the log.
TEST_F(JournalTest, JournalPauseWritesTheCommandAndEndsOnEveryRoad) {
  open_log();
  read({"GENERATE PILE", "END"}, 2);
  {
    const JournalPause pause;
    EXPECT_EQ(log_lines(), (Lines{" GENERATE PILE"}));
    LogMsgLine(2, "NOT JOURNALLED");
    more(1);
    WRILOG();
  }
  LogMsgLine(2, "JOURNALLED");
  WRILOG();
  EXPECT_EQ(log_lines(), (Lines{" GENERATE PILE", "%% JOURNALLED"}));
  // As it was: a command not journalled stays so.
  JOUROF();
  { const JournalPause pause; }
  EXPECT_EQ(cmdin_state().JOUFLG, 0);
}

TEST_F(JournalTest, MessageStandsAfterThePartOfTheCommandReadBeforeIt) {
  open_log();
  read({"NODE 1 2"}, 2);
  MSGPUT("NODE 1 EXISTS");
  MSGUSE(1);
  read({"3"}, 1);  // the next read writes the log first
  EXPECT_EQ(log_lines(), (Lines{" NODE 1", "%%     * NODE 1 EXISTS"}));
}

TEST_F(JournalTest, CommandReadWithJournallingOffIsEchoedButNotLogged) {
  open_log();
  JOUROF();
  read({"PRINT NODES"}, 2);
  LogMsgLine(2, "NOT QUEUED");
  WRILOG();
  EXPECT_EQ(shown(), (Lines{"PRINT NODES"}));
  EXPECT_TRUE(log_lines().empty());
  EXPECT_EQ(cmdin_state().NQUEUE, 0);
}

// The command log's lines wait in its buffer until the logs are written
// out (at the end of each command), not until a buffer happens to fill: a
// run killed afterwards still has every finished command.
TEST_F(JournalTest, FinishedCommandsAreOnDiskOnceTheLogsAreWrittenOut) {
  open_log();
  read({"NODE 1 2"}, 3);
  WRILOG();
  EXPECT_TRUE(cmdin_test::read_lines(path("run.jnl")).empty()) << "one write a command, not one a line";
  flush_logs();
  EXPECT_EQ(cmdin_test::read_lines(path("run.jnl")), (Lines{" NODE 1 2"}));
  read({"NODE 3 4"}, 3);
  WRILOG();
  sync_command_log();
  EXPECT_EQ(cmdin_test::read_lines(path("run.jnl")), (Lines{" NODE 1 2", " NODE 3 4"}));
}

TEST_F(JournalTest, WriteErrorEndsJournallingForTheRun) {
  util_state().output_failed = false;
  LOGSET(kLog);  // the unit is not connected: every write fails
  JOURON();
  read({"NODE 1"}, 2);
  WRILOG();
  EXPECT_TRUE(output_failed()) << "the run is to end with a non-zero exit code";
  std::string text(72, ' ');
  IOSTXT(fio::kNotOpen, text);
  text.resize(static_cast<std::size_t>(LENTRM(text)));
  EXPECT_EQ(shown(), (Lines{"NODE 1", "     FAILED TO WRITE ON LOG FILE", "     " + text}));
  EXPECT_EQ(cmdin_state().LOGOPN, 0);
  // Switching journalling on again writes nothing and reports nothing.
  JOURON();
  read({"NODE 2"}, 2);
  WRILOG();
  EXPECT_EQ(shown(), (Lines{"NODE 2"}));
  // Closing it reports nothing again.
  report_log_failure(fio::kNotOpen);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(command_log_failure(), fio::kNotOpen) << "no save point may be made after it";
  // The failure is that log's: a log set afterwards starts without one.
  LOGSET(kLog);
  EXPECT_EQ(command_log_failure(), 0);
  util_state().output_failed = false;
}

TEST_F(JournalTest, FullFormReplacesTheLastToken) {
  struct Case {
    Lines lines;
    int reads;
    const char* text;
    const char* journal;
  } const cases[] = {
      {{"SET C-I-F"}, 2, "COMMAND-INPUT-FILE", "SET COMMAND-INPUT-FILE"},
      {{"SET 1,,3"}, 3, "7", "SET 1 7"},  // the comma of the omitted parameter goes
      {{"SET", ""}, 2, "7", "SET 7"},
      {{"", "X"}, 1, "7", "7"},  // a leading comma is dropped
      {{"SET X"}, 2, "A B", "SET 'A B'"},
      {{"SET X"}, 2, "'A B'", "SET 'A B'"},        // already quoted: as it stands
      {{"SET X"}, 2, "IT'S A", "SET 'IT''S A'"},   // inner quotes doubled
      {{"SET X"}, 2, "   ", "SET ' '"},            // a blank as a quoted blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    SetUp();
    read(c.lines, c.reads);
    FULLOG(c.text);
    EXPECT_EQ(journal(), c.journal);
    TearDown();
  }
}

TEST_F(JournalTest, ReplacementThatOverflowsTheLineStartsANewOne) {
  open_log();
  // 100 parameters of four characters: 499 characters journalled.
  std::string typed = "P001";
  for (int i = 2; i <= 100; ++i) typed += " P" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
  read({typed + " X"}, 101);
  ASSERT_EQ(cmdin_state().LOGLEN, 501);
  FULLOG(std::string(20, 'R'));
  EXPECT_EQ(log_lines(), (Lines{" " + typed + " "}));
  EXPECT_EQ(journal(), std::string(20, 'R'));
}

// The record of a journalled line holds a blank and the line; a line of the
// full 512 characters goes without the blank, so that the record is no
// longer than a line the token reader reads, and reads back whole (a lost
// last character would shift every later parameter of the command).
TEST_F(JournalTest, FullLengthLineReadsBackWhole) {
  // 4 + 65 x 6 = 394 characters typed, then defaults of two characters:
  // the 59th ends the journalled line at 512.
  std::string typed = "SETX";
  for (int i = 0; i < 65; ++i) typed += " 12345";
  std::string full = typed;
  for (int i = 0; i < 59; ++i) full += " 7";
  ASSERT_EQ(full.size(), 512u);
  const auto run = [](std::vector<std::int32_t>& values) {
    read_word();
    for (int i = 0; i < 125; ++i) {
      std::int32_t value = 0;
      NXTINT(value, 7, "VALUE");
      if (TRMNAT() == 1) return;
      values.push_back(value);
    }
    WRILOG();
  };
  open_log();
  type({typed + ";"});
  std::vector<std::int32_t> first;
  run(first);
  ASSERT_EQ(first.size(), 125u);
  const Lines log = log_lines();
  EXPECT_EQ(log, (Lines{full, " 7"}));
  SetUp();
  open_log("replay.jnl");
  type(log);
  std::vector<std::int32_t> again;
  run(again);
  EXPECT_EQ(again, first);
  // Read back as typed, the full line splits one parameter earlier, where
  // its last parameter meets the end of the line; no record is longer.
  EXPECT_EQ(log_lines("replay.jnl"), (Lines{" " + full.substr(0, 510), "  7 7"}));
}

// A text answer is journalled as typed unless that would not read back as
// the same text: a "$" that stood after a quote character on the typed line
// (the quote need not reach the log), or a "!" or "%" that begins a journal
// line. The log of each case, read back, gives the same answers again.
TEST_F(JournalTest, TextAnswersThatWouldNotReadBackAreJournalledQuoted) {
  struct Case {
    Lines typed;
    bool by_alternative;  // the text comes as the text answer of NXTALT
    bool new_item;        // the text starts the next item (after CMDEND)
    std::string text;
    Lines log;
  } const cases[] = {
      // The empty quoted text takes the default 5, so its quotes leave the log.
      {{"SET '' $"}, false, false, "$", {" SET 5 '$'"}},
      {{"SET '' $"}, true, false, "$", {" SET 5 '$'"}},
      {{"SET 1; !X"}, false, true, "!X", {" SET 1", " '!X'"}},
      {{"SET 1; %X"}, false, true, "%X", {" SET 1", " '%X'"}},
      // Quoted whole, with the blank that ended the typed quoted part.
      {{"SET '' A'$ '"}, false, false, "A$ ", {" SET 5 'A$ '"}},
      // Typed quoted, or holding nothing special: as typed.
      {{"SET '' '$'"}, false, false, "$", {" SET 5 '$'"}},
      {{"SET 1; X!"}, false, true, "X!", {" SET 1", " X!"}},
  };
  const auto run = [](const Case& c) {
    read_word();
    std::int32_t number = 0;
    NXTINT(number, 5, "NUMBER");
    TRMNAT();
    if (c.new_item) CMDEND();
    std::string text(8, ' ');
    std::int32_t len = 0;
    if (c.by_alternative) {
      const std::vector<std::string> alts = {"YES", "NO"};
      std::int32_t ialt = -1;
      ALTTXT();
      NXTALT(ialt, 1, "CHOICE", alts, 2);
      GETTXT(text, len);
    } else {
      NXTTXT(text, len, "", "TEXT");
    }
    EXPECT_EQ(TRMNAT(), 0);
    WRILOG();
    return text.substr(0, static_cast<std::size_t>(std::max(len, 0)));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.front());
    SetUp();
    open_log();
    type(c.typed);
    EXPECT_EQ(run(c), c.text);
    const Lines log = log_lines();
    ASSERT_EQ(log, c.log);
    // Read back.
    SetUp();
    open_log("replay.jnl");
    type(log);
    EXPECT_EQ(run(c), c.text);
    EXPECT_EQ(log_lines("replay.jnl"), log);
    TearDown();
  }
}

}  // namespace
}  // namespace blm
