// Command words: NXTCOM reads the next command word of the command loop.
//
// Around the match it handles what belongs to the command level: the
// built-in HELP command, EXIT only in full, the listing for "?", the forced
// exit of unattended runs and the pause that lets the user take over from a
// command-input file. Every command starts on a new input line.
#include <algorithm>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/reading.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kWorkMax = 50;
constexpr std::size_t kWorkLen = 60;

bool begins_with_exit(std::string_view word) { return upper(fit(word, 4)) == "EXIT"; }

// The pause of a command-input file: asks whether to go on with the file.
// Returns true when input goes back to the terminal.
bool pause_answer(std::string_view prompt) {
  CmdInputState& s = cmdin_state();
  const InputSeam& seam = input_seam();
  const std::vector<std::string> choices = {"INTERACTIVE-INPUT", "DO-NEXT-FROM-FILE"};
  seam.PMNPRM(">", " ", " ");
  seam.PMNLST(s.TRMUNI, choices, 2, fit("", 80), 2, 0, 1);
  std::int32_t mode = 0;
  s.TOKBUF = fit("", kLineLen);
  seam.PICLOP(s.TRMUNI, s.TOKBUF, kLineLen, mode);
  s.TOKBUF = fit(s.TOKBUF, kLineLen);
  if (mode == -1) return true;
  const char prompt_lead = prompt.empty() ? ' ' : prompt.front();
  if (mode == 0) {
    PRMOUT(s.OUTUNI, ">");
    std::string answer;
    if (fio::read_record(s.TRMUNI, answer, static_cast<std::size_t>(kLineLen)) != fio::kOk) answer.clear();
    s.TOKBUF = fit(answer, kLineLen);
    const std::int32_t first = first_nonblank(s.TOKBUF);
    if (first == 0) return false;
    const char lead = at1(s.TOKBUF, first);
    return lead == '$' || lead == prompt_lead;
  }
  const std::string answer = upper(s.TOKBUF);
  const std::int32_t first = first_nonblank(answer);
  if (first == 0) return false;
  const std::string_view word = std::string_view(answer).substr(static_cast<std::size_t>(first - 1));
  return ABBLST(word, choices, 2) == 1 || word.front() == '$' || word.front() == prompt_lead;
}

void closing_steps() {
  CmdInputState& s = cmdin_state();
  s.CMDSTA = 0;
  DEFON();
  input_seam().PMNRST();
}

// A token that is no command leaves the journalled line with the separator
// in front of it, so that nothing of it is echoed or journalled.
void drop_token() {
  CmdInputState& s = cmdin_state();
  s.LOGLEN = std::max(s.TOKBEG, 0);
  if (s.LOGLEN > 0 && (at1(s.LOGBUF, s.LOGLEN) == ' ' || at1(s.LOGBUF, s.LOGLEN) == ',')) s.LOGLEN -= 1;
  s.TOKBEG = s.LOGLEN;
  s.TOKEND = s.LOGLEN;
}

}  // namespace

void NXTCOM(std::int32_t& idx, std::string_view prompt, std::span<const std::string> words,
            std::int32_t n) {
  CmdInputState& s = cmdin_state();
  n = std::clamp(n, 0, static_cast<std::int32_t>(words.size()));
  std::vector<std::string> work;
  std::int32_t help_index = 0;
  for (std::int32_t k = 1; k <= n && k <= kWorkMax; ++k) {
    work.push_back(upper(fit(words[static_cast<std::size_t>(k - 1)], kWorkLen)));
    if (trimmed_len(work.back()) == 4 && work.back().compare(0, 4, "HELP") == 0) help_index = k;
  }
  if (help_index == 0 && s.HLPCNT > 0 && n < kWorkMax) {
    work.push_back(fit("HELP", kWorkLen));
    help_index = n + 1;
  }
  const auto count = static_cast<std::int32_t>(work.size());

  for (;;) {
    if (s.CMDLFT >= 0) {
      s.CMDLFT = std::max(s.CMDLFT - 1, 0);
      if (s.CMDLFT == 0 && pause_answer(prompt)) INPTRM();
    }
    input_seam().PMNPRM("#", " ", " ");
    input_seam().PMNLST(s.TRMUNI, work, count, fit("", 80), -1, 0, 1);
    s.CMDSTA = 2;
    WRILOG();
    s.CMDOK = 1;

    if (INTACT() == 1 && FRCEXT(" ") == 1) {
      for (std::int32_t k = 1; k <= n; ++k) {
        if (begins_with_exit(words[static_cast<std::size_t>(k - 1)])) {
          idx = k;
          SHWLIN("     PROGRAM EXIT REQUESTED FROM COMMAND LINE");
          return;
        }
      }
    }

    std::int32_t help = 0;
    s.CMDWRD = 1;
    GETPAR(prompt, help);
    s.CMDWRD = 0;
    if (s.TOKLEN < 1) internal_fault("NXTCOM", "");
    idx = 0;
    if (s.CMDOK == 0) {
      // An abort or the end of input at the command level: nothing to
      // journal.
      drop_token();
      if (s.INPEND == 1) {
        s.CMDOK = 1;
        idx = -1;
        SHWLIN("     * FORCED EXIT FROM PROGRAM");
      }
      closing_steps();
      return;
    }
    const std::string_view token = current_token();
    s.CMDOK = (!token_blank() && help == 0) ? 1 : 0;
    if (help == 1) {
      const std::string_view word = token.substr(0, token.size() - 1);
      for (const std::string& entry : work)
        if (token.size() == 1 || ABBMAT(word, entry) == 1) SHWLIN("     " + entry);
      NEWTRY(1);
      closing_steps();
      return;
    }
    if (token_blank()) {
      drop_token();
      closing_steps();
      return;
    }
    std::int32_t r = ABBLST(token, work, count);
    s.CMDOK = r > 0 ? 1 : 0;
    if (r > 0 && begins_with_exit(work[static_cast<std::size_t>(r - 1)]) &&
        !(upper(token.substr(0, std::min<std::size_t>(token.size(), 4))) == "EXIT" && s.TOKLEN == 4)) {
      issue_line("EXIT command may not be abbreviated", 1);
      s.CMDOK = 0;
      r = 0;
    }
    if (r == help_index && s.CMDOK == 1) {
      const std::int32_t journal = s.JOUFLG;
      s.JOUFLG = 0;
      s.CMDSTA = 0;
      DEFON();
      input_seam().PMNRST();
      if (TRMNAT() == 0) HLPCMD();
      WRILOG();
      s.JOUFLG = journal;
      continue;
    }
    if (s.CMDOK == 1) {
      idx = r;
      FULLOG(work[static_cast<std::size_t>(r - 1)]);
      closing_steps();
      return;
    }
    // The word is shown before the new try, which may say that reading of
    // a command-input file stops here.
    show_refusal("   ?" + std::string(token) + "?  " + (r < 0 ? "NOT UNIQUE COMMAND" : "ILLEGAL COMMAND"));
    NEWTRY(1);
    closing_steps();
    return;
  }
}

void CMDINI(std::int32_t code) { COMHOK(); }

}  // namespace blm
