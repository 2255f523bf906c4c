// Inserted input and settings: journal-line edits by handlers that decide a
// parameter themselves (INSTXT, VOKRLG), the information line above the
// prompt, the picture-window switches, and the "#" command that resumes a
// command-input file.
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"

namespace blm {

namespace {

// Appends a blank and the first word of TEXT to the journal line as its
// current parameter; a blank TEXT appends nothing.
void append_word(std::string_view text) {
  CmdInputState& s = cmdin_state();
  if (s.LOGLEN < 0) s.LOGLEN = 0;
  s.TOKBEG = s.LOGLEN;
  s.TOKEND = s.LOGLEN;
  const std::int32_t first = first_nonblank(text);
  if (first == 0) return;
  std::string_view word = text.substr(static_cast<std::size_t>(first - 1));
  word = word.substr(0, std::min(word.find(' '), word.size()));
  std::int32_t q = 0;
  PUTCAR(' ', q);
  for (char c : word) PUTCAR(c, q);
  s.TOKEND = s.LOGLEN;
}

}  // namespace

void INSTXT(std::string_view text) { append_word(text); }

bool VOKRLG(std::string_view text, std::int32_t n) {
  CmdInputState& s = cmdin_state();
  if (n < 1) internal_fault("VOKRLG", "ILLEGAL PARAMETER");
  const std::int32_t length = s.LOGLEN;
  s.LOGLEN = std::max(s.TOKBEG, 0);
  std::int32_t removed = 0;
  for (; removed < n - 1 && s.LOGLEN > 1; ++removed) {
    char c = ' ';
    std::int32_t iq = 0;
    do {
      GETCAO(c, iq);
    } while (!((c == ' ' || c == ',') && iq == 0) && s.LOGLEN > 0);
  }
  if (removed < n - 1) {
    // The log has the first of them already: the answers as they were
    // given replay the same way, a part of them replaced would not.
    s.LOGLEN = length;
    return false;
  }
  // The separator in front of the removed parameters goes with them.
  if (s.LOGLEN > 0 && (at1(s.LOGBUF, s.LOGLEN) == ' ' || at1(s.LOGBUF, s.LOGLEN) == ',')) s.LOGLEN -= 1;
  append_word(text);
  return true;
}

void PUTLIN(std::string_view line) {
  CmdInputState& s = cmdin_state();
  s.PUTBUF = fit(line, 80);
  s.PUTFLG = 1;
}

void PICWIN(std::int32_t on) {
  if (on != 0) {
    input_seam().WINSIZ(1);
    TRMSET();
  } else {
    input_seam().WINSIZ(2);
  }
  cmdin_state().PRMECH = on == 0 ? 1 : 0;
}

void PICSTA(std::int32_t& on) { input_seam().IPCKON(on); }

void NULWIN(std::int32_t flag) {}

void DONEXT(std::int32_t unit) {
  if (INTACT() == 0) {
    // "#" inside a command-input file hands control back to the user.
    INPTRM();
    return;
  }
  ALTINT();
  PUTINT(1);
  const std::vector<std::string> all = {"ALL"};
  std::int32_t ialt = 0;
  NXTALT(ialt, 1, "NUMBER OF COMMANDS", all, 1);
  if (TRMNAT() == 1) return;
  const std::int32_t count = ialt == 0 ? GETINT() : 100000000;
  SETINP(unit, count + 1);
}

void SETINP(std::int32_t unit, std::int32_t count) {
  CmdInputState& s = cmdin_state();
  s.CURUNI = unit;
  s.CMDLFT = std::max(count, 0);
}

void COMHOK() {}

}  // namespace blm
