// Abort test, new try and end of item.
//
// TRMNAT is the only point at which a running command can be interrupted:
// it asks the abort hot key (Ctrl+C here) and reports whether the current
// command is terminated. The token reader refuses to run until TRMNAT has
// been called after the previous read (TRMCAL), so every reading call is
// followed by an abort test.
//
// A command ended by the hot key is journalled with the abort characters in
// place of the parameter whose abort test found the key (appended when the
// key was found while the command worked), so that a replay of the log
// aborts it at the same point rather than feeding the next log line into
// its missing parameters.
#include <algorithm>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

std::int32_t TRMNAT() {
  CmdInputState& s = cmdin_state();
  // Idle hook at an interval that doubles from 50 up to 10,000 calls.
  s.IDLCNT += 1;
  if (s.IDLCNT >= s.IDLINT) {
    s.IDLINT = std::min(2 * s.IDLINT, 10000);
    s.IDLCNT = 0;
    IDLHOK();
  }
  std::int32_t code = 0;
  input_seam().CheckAbortCommand(code);
  if (code > 0) {
    // A command already ended has its end in the journal.
    if (s.CMDOK == 1) journal_abort_mark();
    s.CMDOK = 0;
    // A termination request is told once, by the road that ends the run;
    // here it only stops the command and the file.
    const bool terminating = code == kTerminationAbort;
    if (!terminating) issue_line("TERMINATED BY CONTROL-C OR <SHIFT><ESC>", 1);
    // The rest of the file is not run: where it stopped is told, and the
    // run's exit code says so.
    if (reading_from_file())
      leave_command_file(terminating ? "THE RUN IS BEING TERMINATED"
                                     : "CONTROL-C OR <SHIFT><ESC> WAS PRESSED");
  }
  s.TRMCAL = 1;
  return s.CMDOK == 0 ? 1 : 0;
}

void NEWTRY(std::int32_t n) {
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
  // Said once the journalled line is set back, so that the report cannot
  // write the refused value to the log on its way. Input returns to the
  // terminal: a command-input file stops at its first refused value.
  if (from_file) leave_command_file("AN ANSWER WAS NOT ACCEPTED");
  INPTRM();
}

void CMDEND() { cmdin_state().CMDSTA = 1; }

void TRMSET() { cmdin_state().CMDOK = 0; }

}  // namespace blm
