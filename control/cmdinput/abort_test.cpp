// Abort test (idle hook, Ctrl+C), new tries, and the journal-line edits of
// handlers (INSTXT, VOKRLG), the picture-window switch and TRMSET.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;
using Lines = std::vector<std::string>;

class AbortTest : public CmdInputTest {
 protected:
  // Reads N parameters of the current input as a handler would; returns
  // the last token.
  std::string read(int n) {
    for (int i = 0; i < n; ++i) {
      std::int32_t help = 0;
      GETPAR("#", help);
      cmdin_state().CMDSTA = 0;
      TRMNAT();
    }
    return token();
  }
};

// Standard input away from any terminal while a test raises Ctrl+C, so
// that nobody is asked to confirm.
class NoTerminal {
 public:
  NoTerminal() : saved_(::dup(0)) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::close(null);
  }
  ~NoTerminal() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  NoTerminal(const NoTerminal&) = delete;
  NoTerminal& operator=(const NoTerminal&) = delete;

 private:
  int saved_;
};

// SHOWN is the report of a stopped command-input file: the lines FIRST,
// then the file's name (on as many lines as its length takes), then LAST.
void expect_stop(const Lines& shown, const Lines& first, const std::string& last) {
  ASSERT_GE(shown.size(), first.size() + 2);
  EXPECT_EQ(Lines(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(first.size())), first);
  EXPECT_EQ(shown[first.size()].rfind("      FILE: ", 0), 0u) << shown[first.size()];
  EXPECT_EQ(shown.back(), last);
}

TEST_F(AbortTest, IdleHookIntervalDoublesUpToTenThousand) {
  const CmdInputState& s = cmdin_state();
  EXPECT_EQ(TRMNAT(), 0);  // the first call runs the hook
  EXPECT_EQ(s.IDLINT, 100);
  EXPECT_EQ(s.IDLCNT, 0);
  for (int i = 0; i < 99; ++i) TRMNAT();
  EXPECT_EQ(s.IDLINT, 100);
  TRMNAT();  // 100 calls later
  EXPECT_EQ(s.IDLINT, 200);
  EXPECT_EQ(s.IDLCNT, 0);
  for (int i = 0; i < 200 + 400 + 800 + 1600 + 3200 + 6400; ++i) TRMNAT();
  EXPECT_EQ(s.IDLINT, 10000);
  EXPECT_EQ(s.IDLCNT, 0);
  for (int i = 0; i < 10000; ++i) TRMNAT();
  EXPECT_EQ(s.IDLINT, 10000);
  EXPECT_EQ(s.IDLCNT, 0);
}

TEST_F(AbortTest, CtrlCAbortsTheCommandAndMarksItsJournalLine) {
  open_log();
  type({"NODE 5 1.0", "NODE 6"});
  read(3);
  shown();
  {
    const NoTerminal no_terminal;
    std::raise(SIGINT);
    EXPECT_EQ(TRMNAT(), 1);
  }
  EXPECT_EQ(shown(), (Lines{"NODE 5 1.0", "    * TERMINATED BY CONTROL-C OR <SHIFT><ESC>"}));
  WRILOG();
  // Replaying the log aborts the command at its next read, which takes the
  // line of the abort characters.
  const Lines log = log_lines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], " NODE 5 1.0");
  EXPECT_EQ(log[1], " ..");
  // The abort was taken: the next command goes on.
  std::int32_t idx = 0;
  const std::vector<std::string> words = {"NODE"};
  NXTCOM(idx, "#", words, 1);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(idx, 1);
}

// The abort key found by the abort test of a read ends the command at that
// read: the parameter just read is journalled as the abort characters, so
// that a replay of the log ends the command at the same read, before the
// handler uses that parameter.
TEST_F(AbortTest, AbortKeyAfterAReadIsJournalledInPlaceOfItsParameter) {
  static int press_after = 0;  // the coordinate after which the key is pressed
  static int coordinate = 0;
  const InputSeam key = {.CheckAbortCommand = [](std::int32_t& code) {
    code = coordinate == press_after ? 1 : 0;
  }};
  // A node number and three coordinates; returns the coordinate at whose
  // read the command ended (4: it did not).
  const auto node = [] {
    coordinate = 0;
    read_word();
    std::int32_t number = 0;
    NXTINT(number, 1, "NODE");
    if (TRMNAT() == 1) return 0;
    for (coordinate = 1; coordinate <= 3; ++coordinate) {
      float x = 0.0f;
      NXTREA(x, 0.0f, "COORDINATE");
      if (TRMNAT() == 1) return coordinate;
    }
    return 4;
  };
  open_log();
  install_input_seam(key);
  press_after = 2;
  type({"NODE 5 1.0 2.0 3.0"});
  EXPECT_EQ(node(), 2);
  WRILOG();
  const Lines log = log_lines();
  EXPECT_EQ(log, (Lines{" NODE 5 1.0 ..", "%%     * TERMINATED BY CONTROL-C OR <SHIFT><ESC>"}));

  SetUp();
  open_log("replay.jnl");
  install_input_seam(key);
  press_after = -1;  // no key pressed
  type(log);
  EXPECT_EQ(node(), 2);
  WRILOG();
  EXPECT_EQ(log_lines("replay.jnl"), (Lines{" NODE 5 1.0 .."}));
}

TEST_F(AbortTest, CtrlCStopsReadingACommandFile) {
  open_script(kFile, "commands.jnl", {"NODE 5", "NODE 6"});
  SETINP(kFile, 5);
  read(1);
  {
    const NoTerminal no_terminal;
    std::raise(SIGINT);
    EXPECT_EQ(TRMNAT(), 1);
  }
  // The stop is told as every stop of a file is: why, which file, which
  // line, and what is left (one line of two).
  expect_stop(shown(), {"NODE 5", "    * TERMINATED BY CONTROL-C OR <SHIFT><ESC>",
                        "   ** READING OF COMMAND INPUT FILE STOPPED: CONTROL-C OR <SHIFT><ESC> WAS PRESSED"},
              "      LINE 1; 1 LINE AFTER IT NOT READ");
  EXPECT_EQ(INTACT(), 1);
  // NODE 6 was never run: an unattended run must not end as if it had been.
  EXPECT_TRUE(command_file_cut_short());
}

void termination_requested(std::int32_t& code) { code = kTerminationAbort; }

// Inside a command, an abort is found by the abort tests of a handler's
// work: before the work changed the model, after it did and the command
// reads again, after it did and the command ends without another read, and
// in work that only reads the model. Each case from a command file holding
// the command and one more line: whether the test ended the command, the
// log the command leaves (which a replay ends in the same model), and what
// the run says.
struct InsideWork {
  const char* name;
  bool reads_only;
  int changes_before_abort;  // changes of the model before the abort test
  bool reads_again;          // the command asks once more after its work
  bool ends_at_test;
  Lines log;
  Lines said;
};

std::uint64_t g_changes = 0;
bool g_abort = false;
void abort_when_asked(std::int32_t& code) {
  code = g_abort ? kAbortKey : 0;
  g_abort = false;
}

TEST_F(AbortTest, AbortInsideTheWorkOfACommandEndsItWhereTheLogReplays) {
  const std::string waits = "    * THE COMMAND HAS CHANGED THE MODEL AND IS NOT LEFT HALF DONE:";
  const std::string stop = "   ** READING OF COMMAND INPUT FILE STOPPED: CONTROL-C OR <SHIFT><ESC> WAS PRESSED";
  const std::string terminated = "    * TERMINATED BY CONTROL-C OR <SHIFT><ESC>";
  const InsideWork cases[] = {
      // Nothing changed yet: a replay ends the command at its last read.
      {"before any change", false, 0, false, true, {" DELETE .."}, {terminated, stop}},
      // The next read takes the abort characters (on a line of their own
      // after the message's), and the file's next line is not read for it.
      {"changed, asks again", false, 3, true, false, {" DELETE UNCONNECTED-NODES", " .."},
       {waits, terminated, stop}},
      // The command runs to its end and stands whole in the log.
      {"changed, ends", false, 3, false, false, {" DELETE UNCONNECTED-NODES"},
       {waits, "    * COMMAND COMPLETED BEFORE THE ABORT COULD END IT", stop}},
      // Printing, drawing, writing a file: ended at once; a replay runs the
      // line whole up to the next read, which takes the abort characters.
      {"reads only", true, 3, false, true, {" DELETE UNCONNECTED-NODES", " .."}, {terminated, stop}},
  };
  for (const InsideWork& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    open_log();
    install_input_seam({.CheckAbortCommand = abort_when_asked, .ModelChanges = [] { return g_changes; }});
    open_script(kFile, "commands.jnl", {"DELETE UNCONNECTED-NODES", "NODE 6"});
    SETINP(kFile, 5);
    begin_command(c.reads_only);
    read(2);
    shown();
    g_changes += static_cast<std::uint64_t>(c.changes_before_abort);
    g_abort = true;
    EXPECT_EQ(TRMNAT() == 1, c.ends_at_test);
    // The rest of the work: more abort tests, which the waiting abort
    // does not end.
    for (int k = 0; k < 3 && !c.ends_at_test; ++k) {
      g_changes += 1;
      EXPECT_EQ(TRMNAT(), 0);
    }
    if (c.reads_again && !c.ends_at_test) {
      std::int32_t help = 0;
      GETPAR("ANOTHER", help);
      EXPECT_EQ(token(), "..");
      EXPECT_EQ(TRMNAT(), 1);
    }
    WRILOG();
    end_command();
    WRILOG();
    Lines log;
    for (const std::string& line : log_lines())
      if (line.rfind("%", 0) != 0) log.push_back(line);
    EXPECT_EQ(log, c.log);
    Lines said;
    for (const std::string& line : shown())
      if (line.rfind("    *", 0) == 0 || line.rfind("   **", 0) == 0) said.push_back(line);
    EXPECT_EQ(said, c.said);
    // The file stopped where the command stands: its next line not read.
    EXPECT_TRUE(command_file_cut_short());
    EXPECT_EQ(INTACT(), 1);
    TearDown();
  }
}

TEST_F(AbortTest, TerminationStopsACommandFileWithOneReasonOnce) {
  open_script(kFile, "commands.jnl", {"NODE 5", "NODE 6", "NODE 7"});
  SETINP(kFile, 5);
  read(1);
  InputSeam hooks;
  hooks.CheckAbortCommand = termination_requested;
  install_input_seam(hooks);
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(TRMNAT(), 1);
  // No abort key was pressed, and the file did not end: the one reason is
  // the termination, told once however often the abort test is asked.
  expect_stop(shown(), {"NODE 5", "   ** READING OF COMMAND INPUT FILE STOPPED: THE RUN IS BEING TERMINATED"},
              "      LINE 1; 2 LINES AFTER IT NOT READ");
  EXPECT_EQ(INTACT(), 1);
  EXPECT_TRUE(command_file_cut_short());
}

// A pseudo-terminal whose other side has ANSWER typed on it.
int terminal_holding(const std::string& answer, int& master) {
  master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ::grantpt(master);
  ::unlockpt(master);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  const std::string line = answer + "\n";
  if (::write(master, line.data(), line.size()) < 0) ADD_FAILURE() << "no terminal";
  return slave;
}

// The answer is read through the standard input unit in its own
// connection, or straight from the terminal while the unit reads a file.
TEST_F(AbortTest, CtrlCAtATerminalIsConfirmedFirst) {
  struct Case {
    std::string answer;
    std::int32_t code;
  } const cases[] = {{"YES", 1}, {"y", 1}, {"NO", 0}, {"", 0}, {"YESTERDAY", 0},
                     // A line longer than any answer (512 characters) is none.
                     {"YES            ", 1}, {"YES" + std::string(509, ' '), 1},
                     {"YES" + std::string(510, ' '), 0}, {"YES" + std::string(600, ' '), 0}};
  cmdin_test::write_lines(path("input.txt"), {"NODE 5"});
  for (const bool straight : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.answer.substr(0, 20) + " (" + std::to_string(c.answer.size()) + ")" +
                   (straight ? ", straight from the terminal" : ""));
      std::int32_t code = -1;
      int master = -1;
      {
        const cmdin_test::Redirected at_terminal(terminal_holding(c.answer, master),
                                                 path("question.txt").string());
        if (straight) {
          fio::OpenSpec spec;
          const std::string input = path("input.txt").string();
          spec.file = input;
          spec.status = "OLD";
          spec.action = "READ";
          ASSERT_EQ(fio::open(fio::kStdIn, spec), fio::kOk);
        }
        std::raise(SIGINT);
        ctrl_c_abort_check(code);
      }
      ::close(master);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(cmdin_test::read_file(path("question.txt")), " Enter YES to abort command, NO to continue ");
      // The pending abort was taken either way.
      ctrl_c_abort_check(code);
      EXPECT_EQ(code, 0);
    }
  }
}

TEST_F(AbortTest, AbortKeyOfAnotherSourceIsAsked) {
  install_input_seam({.CheckAbortCommand = [](std::int32_t& code) { code = 27; }});
  EXPECT_EQ(TRMNAT(), 1);
}

// abort_test_due is false only where TRMNAT would find no abort and do
// nothing else that shows, so that a loop may pass TRMNAT by then; a raised
// attention is lowered by the asking that follows it.
std::int32_t g_answer = 0;
void answer_when_asked(std::int32_t& code) { code = g_answer; }

TEST_F(AbortTest, AbortTestIsDueOnlyWhereItCanFindOrAnswerSomething) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool due;
    std::int32_t terminated;  // TRMNAT then
    bool due_after;
  };
  // A hook that says it waits for the attention, answering ANSWER.
  static const auto waiting_hook = [](std::int32_t answer) {
    g_answer = answer;
    InputSeam hooks;
    hooks.CheckAbortCommand = answer_when_asked;
    hooks.AbortAfterAttention = true;
    install_input_seam(hooks);
  };
  const Case cases[] = {
      {"nothing waits", [] {}, false, 0, false},
      {"Ctrl+C", [] { std::raise(SIGINT); }, true, 1, true},
      {"attention raised, the hook finds an abort",
       [] {
         waiting_hook(kTerminationAbort);
         raise_abort_attention();
       },
       true, 1, true},
      {"attention raised, the hook finds none",
       [] {
         waiting_hook(0);
         raise_abort_attention();
       },
       true, 0, false},
      {"a hook that waits, nothing raised", [] { waiting_hook(0); }, false, 0, false},
      {"a hook asked always", [] { install_input_seam({.CheckAbortCommand = answer_when_asked}); }, true, 0,
       true},
      {"a window's hot key", [] { ask_abort_key_always(true); }, true, 0, true},
      {"a read to answer",
       [this] {
         type({"NODE"});
         std::int32_t help = 0;
         GETPAR("#", help);
       },
       true, 0, false},
      {"a terminated command", [] { TRMSET(); }, true, 1, true},
      {"an abort waiting", [] { cmdin_state().deferred_abort = kAbortKey; }, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    g_answer = 0;
    {
      const NoTerminal no_terminal;
      c.arrange();
      EXPECT_EQ(abort_test_due(), c.due);
      EXPECT_EQ(TRMNAT(), c.terminated);
    }
    EXPECT_EQ(abort_test_due(), c.due_after);
    ask_abort_key_always(false);
    TearDown();
  }
}

TEST_F(AbortTest, TerminatedCommandIsReportedUntilTheNextCommand) {
  TRMSET();
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(TRMNAT(), 1);
  type({"NODE"});
  std::int32_t idx = 0;
  const std::vector<std::string> words = {"NODE"};
  NXTCOM(idx, "#", words, 1);
  EXPECT_EQ(TRMNAT(), 0);
}

TEST_F(AbortTest, InteractiveNewTryAsksTheParameterAgainOnANewLine) {
  type({"NODE 1 2 3 X 9", "4"});
  EXPECT_EQ(read(5), "X");
  NEWTRY(1);
  EXPECT_EQ(journal(), "NODE 1 2 3");
  EXPECT_EQ(read(1), "4");  // the rest of the line was dropped
  EXPECT_EQ(journal(), "NODE 1 2 3 4");
}

TEST_F(AbortTest, NewTryOfSeveralParametersStepsOverQuotedTexts) {
  type({"NODE 1 'A B' X", "5 6"});
  EXPECT_EQ(read(4), "X");
  NEWTRY(2);
  EXPECT_EQ(journal(), "NODE 1");
  EXPECT_EQ(read(1), "5");
}

TEST_F(AbortTest, NewTryOfMoreParametersThanGivenAbortsTheCommand) {
  type({"NODE 5", "6"});
  read(2);
  NEWTRY(3);
  cmdin_state().CMDOK = 1;
  std::int32_t help = 0;
  GETPAR("#", help);
  EXPECT_EQ(cmdin_state().CMDOK, 0);
}

TEST_F(AbortTest, NewTryDuringACommandFileAbortsAndReturnsToTheTerminal) {
  type({"7"});
  open_script(kFile, "commands.jnl", {"NODE X", "NODE 6"});
  SETINP(kFile, 5);
  read(2);
  NEWTRY(1);
  EXPECT_EQ(INTACT(), 1);
  std::int32_t help = 0;
  GETPAR("#", help);
  EXPECT_EQ(cmdin_state().CMDOK, 0);
  EXPECT_EQ(token(), "..");
}

TEST_F(AbortTest, NewTryDropsTheMessagesOfTheRefusedValue) {
  open_log();
  type({"NODE X", "5"});
  read(2);
  LogMsgLine(2, "ILLEGAL NODE NUMBER");
  NEWTRY(1);
  read(1);
  WRILOG();
  EXPECT_EQ(log_lines(), (Lines{" NODE 5"}));
}

using AbortDeathTest = AbortTest;

TEST_F(AbortDeathTest, NewTryMisuseIsAnInternalFault) {
  type({"NODE X"});
  read(2);
  const auto fault = [](std::int32_t n, int times) {
    ::dup2(2, 1);
    cmdin_test::window().to_stdout = true;
    for (int i = 0; i < times; ++i) NEWTRY(n);
  };
  EXPECT_EXIT(fault(0, 1), ::testing::ExitedWithCode(1), "ILLEGAL PARAMETER");
  EXPECT_EXIT(fault(1, 2), ::testing::ExitedWithCode(1), "CALLED TWICE");
}

TEST_F(AbortTest, InsertedWordsBecomeTheCurrentParameter) {
  type({"ELEMENT 5"});
  read(2);
  INSTXT("17   ");
  EXPECT_EQ(journal(), "ELEMENT 5 17");
  INSTXT("A B");
  EXPECT_EQ(journal(), "ELEMENT 5 17 A");
  INSTXT("   ");
  EXPECT_EQ(journal(), "ELEMENT 5 17 A");
  // A full-form replacement acts on the inserted word.
  INSTXT("X");
  FULLOG("XYZ");
  EXPECT_EQ(journal(), "ELEMENT 5 17 A XYZ");
}

TEST_F(AbortTest, ReplacedParametersLeaveTheJournalLine) {
  struct Case {
    const char* text;
    std::int32_t n;
    const char* journal;
  } const cases[] = {
      {" ", 1, "ELEMENT 5 'A B'"},
      {"NEW", 1, "ELEMENT 5 'A B' NEW"},
      {"NEW WORDS", 2, "ELEMENT 5 NEW"},
      {"NEW", 3, "ELEMENT NEW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    SetUp();
    type({"ELEMENT 5 'A B' 7"});
    read(4);
    EXPECT_TRUE(VOKRLG(c.text, c.n));
    EXPECT_EQ(journal(), c.journal);
    TearDown();
  }
}

// Parameters of which the first is in the log already (a comment line came
// after it) are not replaced: a part of them replaced would not replay.
TEST_F(AbortTest, ReplacementOfParametersPartlyLoggedLeavesTheLine) {
  open_log();
  type({"SOIL NODE", "% THE NODE", "7"});
  read(3);
  EXPECT_FALSE(VOKRLG("Z-LEVEL", 2));
  EXPECT_EQ(journal(), "7");
  EXPECT_TRUE(VOKRLG("12", 1));
  EXPECT_EQ(journal(), " 12");
}

TEST_F(AbortTest, PictureWindowOnEndsTheCommandAndStopsPromptEcho) {
  static std::vector<std::int32_t> modes;
  modes.clear();
  install_input_seam({.WINSIZ = [](std::int32_t mode) { modes.push_back(mode); }});
  PICWIN(1);
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(cmdin_state().PRMECH, 0);
  PICWIN(0);
  EXPECT_EQ(cmdin_state().PRMECH, 1);
  EXPECT_EQ(modes, (std::vector<std::int32_t>{1, 2}));
  std::int32_t on = -1;
  PICSTA(on);
  EXPECT_EQ(on, 0);
}

}  // namespace
}  // namespace blm
