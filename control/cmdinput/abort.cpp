// Abort test, new try and end of item.
//
// TRMNAT is the only point at which a running command can be interrupted:
// it asks the abort hot key (Ctrl+C here) and reports whether the current
// command is terminated. The token reader refuses to run until TRMNAT has
// been called after the previous read (TRMCAL), so every reading call is
// followed by an abort test.
//
// A command ended by the hot key is journalled with the abort characters in
// place of the parameter of its last read, so that a replay of the log
// aborts it at that read rather than feeding the next log line into its
// missing parameters. That replay is exact only while the model is as the
// read left it: an abort asked after the command changed the model (an
// abort test inside its work) does not abandon it half done. It waits: the
// command's next read takes the abort characters in place of an answer and
// ends it there, where the log replays to the same model; a command that
// reads nothing more runs to its end, stands whole in the log, and the
// abort then stops what follows it (end_command). Work that only
// reads the model (reads_model_only: printing, drawing, writing a file)
// ends at once: the abort characters follow the line, which a replay runs
// whole up to the command's next read, in the same model.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Test hook: BLM_SIGNAL_AT_ABORT_TEST="SIGNAL N" raises the signal numbered
// SIGNAL once in the run, at the Nth abort test after a read of a command
// (between begin_command and end_command), so that a test can put a signal
// inside the work of a command at a point of its choosing.
// (Read at start-up: abort_test_due asks for it at every record.)
const std::pair<int, int> g_test_hook = [] {
  std::pair<int, int> h{0, 0};
  if (const char* text = std::getenv("BLM_SIGNAL_AT_ABORT_TEST"))
    if (std::sscanf(text, "%d %d", &h.first, &h.second) != 2) h = {0, 0};
  return h;
}();

void signal_for_test(std::int32_t tests_since_read) {
  if (cmdin_state().in_command == 0) return;
  const std::pair<int, int>& hook = g_test_hook;
  static bool raised = false;
  if (raised || hook.second <= 0 || tests_since_read != hook.second) return;
  raised = true;
  std::raise(hook.first);
}

// After the abort CODE the rest of a command-input file is not run: where
// it stopped is told, and the run's exit code says so.
void stop_file_for(std::int32_t code) {
  if (!reading_from_file()) return;
  cmdin_state().stopped_by_abort = true;
  leave_command_file(code == kTerminationAbort ? "THE RUN IS BEING TERMINATED"
                                               : "CONTROL-C OR <SHIFT><ESC> WAS PRESSED");
}

// The command is abandoned (its log line already marked): the abort key is
// told, and the rest of a command-input file is not run.
void abandon(std::int32_t code) {
  // A termination request is told once, by the road that ends the run;
  // here it only stops the command and the file.
  if (code != kTerminationAbort) issue_line("TERMINATED BY CONTROL-C OR <SHIFT><ESC>", 1);
  stop_file_for(code);
}

// True when the model is as the last read left it and that read's
// parameter can still take the abort characters in the log line (right
// after the read it always can: the mark goes where the read left off).
bool as_at_last_read(bool after_read) {
  const CmdInputState& s = cmdin_state();
  if (input_seam().ModelChanges() != s.changes_at_read) return false;
  return after_read || (s.LOGLEN >= 0 && s.TOKEND >= 0 && s.TOKBEG <= s.TOKEND);
}

// The abort (CODE) waits for the command's next read or its end.
void wait_with(std::int32_t code) {
  CmdInputState& s = cmdin_state();
  if (s.deferred_abort == 0 && code != kTerminationAbort) {
    MSGPUT("THE COMMAND HAS CHANGED THE MODEL AND IS NOT LEFT HALF DONE:");
    MSGPUT("IT ENDS AT ITS NEXT QUESTION, OR WHEN IT IS COMPLETE");
    MSGUSE(1);
  }
  s.deferred_abort = code;
}

}  // namespace

std::int32_t TRMNAT() {
  CmdInputState& s = cmdin_state();
  // Idle hook at an interval that doubles from 50 up to 10,000 calls.
  s.IDLCNT += 1;
  if (s.IDLCNT >= s.IDLINT) {
    s.IDLINT = std::min(2 * s.IDLINT, 10000);
    s.IDLCNT = 0;
    IDLHOK();
  }
  const bool after_read = s.TRMCAL == 0;
  s.TRMCAL = 1;
  s.tests_since_read += 1;
  signal_for_test(s.tests_since_read);
  // An abort already taken and waiting is not asked for again.
  std::int32_t code = s.deferred_abort;
  if (code <= 0) {
    // Lowered first: a signal during the asking raises it again.
    lower_abort_attention();
    input_seam().CheckAbortCommand(code);
  }
  if (code <= 0) return s.CMDOK == 0 ? 1 : 0;
  if (s.CMDOK == 1) {
    // Where the model is as the last read left it, a replay ends the
    // command at that read; in work that only reads the model, the replay
    // of the whole line ends it at the next read, in the same model.
    // Outside a command (before the first, or at start-up) nothing is half
    // done.
    const bool at_read = s.in_command == 1 ? as_at_last_read(after_read) : after_read;
    if (s.in_command == 1 && !at_read && s.reads_only == 0) {
      wait_with(code);
      return 0;
    }
    journal_abort_mark(at_read);
  }
  s.deferred_abort = 0;
  s.CMDOK = 0;
  abandon(code);
  return 1;
}

bool abort_test_due() {
  const CmdInputState& s = cmdin_state();
  // A read to mark answered, an abort waiting, a command terminated.
  if (s.TRMCAL == 0 || s.deferred_abort > 0 || s.CMDOK == 0) return true;
  // The test hook counts the tests.
  if (g_test_hook.second > 0 && s.in_command != 0) return true;
  return !input_seam().AbortAfterAttention || abort_attention_raised();
}

void begin_command(bool reads_only) {
  CmdInputState& s = cmdin_state();
  s.in_command = 1;
  s.reads_only = reads_only ? 1 : 0;
  s.deferred_abort = 0;
  s.command_in_log = 0;
}

void reads_model_only() { cmdin_state().reads_only = 1; }

void end_command() {
  CmdInputState& s = cmdin_state();
  const std::int32_t code = s.deferred_abort;
  s.deferred_abort = 0;
  s.reads_only = 0;
  s.in_command = 0;
  s.command_in_log = 0;
  if (code <= 0) return;
  if (code != kTerminationAbort) issue_line("COMMAND COMPLETED BEFORE THE ABORT COULD END IT", 1);
  stop_file_for(code);
}

void NEWTRY(std::int32_t n) { new_try_showing(n, {}); }

void new_try_showing(std::int32_t n, const std::function<void()>& refusal) {
  CmdInputState& s = cmdin_state();
  if (n < 1) internal_fault("NEWTRY", "ILLEGAL PARAMETER");
  if (s.TRYOK == 0) internal_fault("NEWTRY", "CALLED TWICE");
  s.LOGLEN = s.TOKBEG;
  s.TRYOK = 0;
  std::int32_t removed = 0;
  for (; removed < n - 1 && s.LOGLEN > 1; ++removed) {
    char c = ' ';
    std::int32_t iq = 0;
    do {
      GETCAO(c, iq);
    } while (!((c == ' ' || c == ',') && iq == 0) && s.LOGLEN > 0);
  }
  const bool from_file = reading_from_file();
  if (removed == n - 1 && !from_file) {
    // Interactively the rest of the line goes; a new line answers the first
    // of the backed-up parameters.
    s.CMDSTA = 2;
  } else {
    // From a file (or when the line held fewer parameters) the command is
    // aborted: the next read returns the abort characters.
    s.SEPCHR = ',';
    s.LINBUF = fit(s.ABTCMD, kLineLen);
    s.LINPOS = 0;
    s.CMDSTA = 0;
  }
  s.TOKEND = std::max(s.LOGLEN - 1, 0);
  s.LOGLEN = s.TOKEND;
  s.NQUEUE = 0;
  // The refusal, then the stop report: both said once the journalled line
  // is set back, so that neither can write the refused value to the log on
  // its way. Input returns to the terminal: a command-input file stops at
  // its first refused value.
  if (refusal) refusal();
  if (from_file) leave_command_file_at_refusal();
  INPTRM();
}

void CMDEND() { cmdin_state().CMDSTA = 1; }

void item_complete() {
  WRILOG();
  input_seam().ItemEnded();
}

void selection_starts() { input_seam().SelectionStarts(); }

bool input_can_wait() { return fio::can_wait(cmdin_state().CURUNI); }

bool input_would_wait() { return fio::read_would_wait(cmdin_state().CURUNI); }

void TRMSET() { cmdin_state().CMDOK = 0; }

}  // namespace blm
