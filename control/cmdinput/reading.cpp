// The tries loop of the reading calls.
#include "control/cmdinput/reading.h"

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"

namespace blm {

std::string_view current_token() {
  const CmdInputState& s = cmdin_state();
  return std::string_view(s.TOKBUF).substr(0, static_cast<std::size_t>(std::max(s.TOKLEN, 0)));
}

// Only blanks: a NUL typed as an answer is a character, not an empty answer.
bool token_blank() { return current_token().find_first_not_of(' ') == std::string_view::npos; }

std::string_view assembled_line() {
  const CmdInputState& s = cmdin_state();
  return std::string_view(s.LOGBUF).substr(0, static_cast<std::size_t>(std::clamp(s.LOGLEN, 0, kLineLen)));
}

ReadEnd run_tries(std::string_view title, std::string_view deftxt, std::string_view who,
                  const std::function<TryVerdict(bool help, bool more)>& judge,
                  const std::function<void()>& show_error) {
  CmdInputState& s = cmdin_state();
  std::string line(kLineLen, ' ');
  for (std::int32_t t = 1;; ++t) {
    std::int32_t used = 0;
    PRMBLD(line, used, title, deftxt, s.DEFALW);
    std::int32_t help = 0;
    GETPAR(std::string_view(line).substr(0, static_cast<std::size_t>(used)), help);
    if (s.TOKLEN < 1) internal_fault(who, "");
    if (s.CMDOK == 0) return ReadEnd::Aborted;
    const bool more = t < s.MAXTRY;
    const TryVerdict verdict = judge(help == 1, more);
    if (verdict.help) t -= 1;
    if (s.CMDOK == 1) return ReadEnd::Accepted;
    if (t >= s.MAXTRY) return ReadEnd::GaveUp;
    // The error display is the refusal: it comes before the stop report of
    // a command-input file that the refused value stops.
    new_try_showing(1, verdict.error_due ? show_error : std::function<void()>());
    s.TRMCAL = 1;
    s.CMDOK = 1;
  }
}

void finish_read(ReadEnd end, std::string_view end_line) {
  CmdInputState& s = cmdin_state();
  s.CMDSTA = 0;
  DEFON();
  if (end == ReadEnd::Accepted) return;
  s.CMDOK = 0;
  if (end == ReadEnd::GaveUp) {
    replace_token(s.ABTCMD);
    show_refusal(end_line);
    return;
  }
  SHWLIN(end_line);
}

}  // namespace blm
