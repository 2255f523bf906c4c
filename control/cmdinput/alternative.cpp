// Alternative selection (NXTALT, NXTALM) and the setters that prepare it.
//
// An answer is matched against the alternatives by the abbreviation rule;
// on request (ALTINT, ALTREA, ALTTXT, for the next read only) an integer, a
// real or any text is accepted instead and left in the answer registers.
// The alternative's full text, or the default actually taken, is journalled
// in place of what was typed.
#include <algorithm>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/reading.h"
#include "control/cmdinput/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Flag bits of NXTALM's alternatives.
constexpr std::int32_t kLowBits = 3;
// Honoured in modes 1 and 3 only, as is kFileOnly: the alternative is entered after all the others
// and matched only by its whole text, never by an abbreviation.
constexpr std::int32_t kSecondPass = 4;
// Left out while INTACT() is 1, so it can then be neither matched nor seen in the menu.
constexpr std::int32_t kFileOnly = 8;
constexpr std::int32_t kSynonym = 16;
// Has an effect only together with kSynonym, since resolve_synonym returns early without that bit.
constexpr std::int32_t kOld = 32;
// Compared with the whole flag value, not tested as a bit; such an entry goes to PMNXAD and never
// becomes a candidate.
constexpr std::int32_t kExtraEntry = 512;

// One alternative as the match sees it.
struct Candidate {
  std::string text;         // as matched and journalled
  std::int32_t index = 0;   // position in the caller's list, 1..NALT
  // Set only in the two-pass modes; match then skips the abbreviation rule for this one.
  bool second_pass = false;
  bool listed = true;       // shown by the help listing
};

// What differs between NXTALT and NXTALM.
struct Selection {
  std::vector<Candidate> candidates;
  std::span<const std::string> alts;     // the caller's list, for the journal
  // May be shorter than alts, like flags; every access checks the size first.
  std::span<const std::int32_t> values;  // NXTALM: per alternative
  std::span<const std::int32_t> flags;
  std::int32_t mode = 0;
  bool menu = false;                     // NXTALM: trimmed help lines, values
};

// The register text offered with an integer, real or text answer.
bool register_text(std::string& text) {
  // The test order decides when two kinds are accepted at once: integer before real before text.
  // On false, text is left as it was.
  const CmdInputState& s = cmdin_state();
  if (s.ACCINT == 1) {
    text = right_justified(s.ANSINT, 24);
  } else if (s.ACCREA == 1) {
    text = REAFMT(s.ANSREA);
  } else if (s.ACCTXT == 1) {
    text = s.ANSTXT;
  } else {
    return false;
  }
  return true;
}

// Returns the position in the caller's list, 0 for no match, or ABBLST's negative result for a
// token that is not unique. ABBLST counts only first-pass texts, so first_index maps back: with
// alternative 2 held for the second pass, its result 2 means alternative 3.
std::int32_t match(const Selection& sel, std::string_view token) {
  std::vector<std::string> first;
  std::vector<std::int32_t> first_index;
  for (const Candidate& c : sel.candidates) {
    if (c.second_pass) continue;
    first.push_back(c.text);
    first_index.push_back(c.index);
  }
  const std::int32_t r = ABBLST(token, first, static_cast<std::int32_t>(first.size()));
  if (r > 0) return first_index[static_cast<std::size_t>(r - 1)];
  // An ambiguous abbreviation ends the search here, even if a second-pass text would equal the
  // token.
  if (r < 0) return r;
  // Second-pass alternatives: only the whole text, letter case included.
  const std::string_view typed = token.substr(0, static_cast<std::size_t>(trimmed_len(token)));
  for (const Candidate& c : sel.candidates) {
    if (!c.second_pass) continue;
    if (std::string_view(c.text).substr(0, static_cast<std::size_t>(trimmed_len(c.text))) == typed)
      return c.index;
  }
  return 0;
}

void give_display(const Selection& sel, bool help) {
  const CmdInputState& s = cmdin_state();
  SHWLIN("   GIVE");
  if (s.ACCINT == 1) {
    SHWLIN("       <INTEGER>");
  } else if (s.ACCREA == 1) {
    SHWLIN("       <REAL>");
  } else if (s.ACCTXT == 1) {
    SHWLIN("       <TEXT>");
  }
  bool listed = false;
  if (help) {
    const std::string_view token = current_token();
    // The last character of a help request is cut off and the rest filters the list: "NO?" shows
    // what NO abbreviates, a lone "?" shows everything listed. Help therefore needs a token that
    // is not empty.
    const std::string_view word = token.substr(0, token.size() - 1);
    for (const Candidate& c : sel.candidates) {
      if (!c.listed) continue;
      if (token.size() > 1 && ABBMAT(word, c.text) != 1) continue;
      const std::string_view text =
          sel.menu ? std::string_view(c.text).substr(0, static_cast<std::size_t>(trimmed_len(c.text)))
                   : std::string_view(c.text);
      SHWLIN("       " + std::string(text));
      listed = true;
    }
  }
  // Also reached when help was asked but no listed alternative fits the word.
  if (!listed) SHWLIN("       <ALTERNATIVE>");
}

void error_display(std::int32_t index, std::int32_t status) {
  const CmdInputState& s = cmdin_state();
  const std::string_view token = current_token();
  show_refusal("   ?" + std::string(token) + "?  " +
               (index < 0 ? "NOT UNIQUE ALTERNATIVE" : "ILLEGAL ALTERNATIVE"));
  if (s.ACCINT == 0 && s.ACCREA == 0) return;
  // Seven is the width of "   ?" plus "?  " around the token, so this line starts right under the
  // message above; for the token XY that is column 9.
  std::string line(7 + token.size(), ' ');
  if (s.ACCINT == 1) {
    line += status == -1 ? "OR TOO LARGE <INTEGER>"
            : status == -2 ? "OR <REAL>, NOT <INTEGER>"
                           : "OR ILLEGAL <INTEGER>";
  } else {
    line += "OR ILLEGAL <REAL>";
  }
  show_refusal(line);
}

const std::string& alternative_text(const Selection& sel, std::int32_t index) {
  return sel.alts[static_cast<std::size_t>(index - 1)];
}

// A synonym chosen stands for the first other alternative of its value.
std::int32_t resolve_synonym(const Selection& sel, std::int32_t index) {
  // Indexes below 1 mean no match or an answer held in the registers, and pass through unchanged.
  if (!sel.menu || index < 1) return index;
  const std::size_t k = static_cast<std::size_t>(index - 1);
  if (k >= sel.flags.size() || (sel.flags[k] & kSynonym) == 0 || k >= sel.values.size()) return index;
  // Stays the synonym itself when no other alternative has its value. With values 10, 20, 10 and
  // the third flagged, answering the third gives 1, and select then journals the first one's text.
  std::int32_t chosen = index;
  for (std::size_t j = 0; j < sel.values.size(); ++j) {
    if (j != k && sel.values[j] == sel.values[k]) {
      chosen = static_cast<std::int32_t>(j + 1);
      break;
    }
  }
  if ((sel.flags[k] & kOld) != 0) {
    const std::string& answered = alternative_text(sel, index);
    std::string name = answered.substr(0, std::min<std::size_t>(answered.size(), 24));
    name.resize(static_cast<std::size_t>(trimmed_len(name)));
    MSGPUT(name + " was used");
    MSGPUT("This is an old alternative, may be removed");
    MSGPUT("in future versions");
    MSGUSE(0);
  }
  return chosen;
}

// In modes 2 and 3 the caller gets the alternative's value instead of its position. Index 0 is
// kept, as it says that the answer is in the registers.
std::int32_t result_of(const Selection& sel, std::int32_t index) {
  if (!sel.menu || (sel.mode != 2 && sel.mode != 3) || index < 1) return index;
  const std::size_t k = static_cast<std::size_t>(index - 1);
  return k < sel.values.size() ? sel.values[k] : index;
}

// The reading core of NXTALT and NXTALM; the request has been recorded for
// the picture window by the caller.
void select(std::int32_t& ialt, std::int32_t d, std::string_view title, const Selection& sel) {
  CmdInputState& s = cmdin_state();
  const bool any_kind = s.ACCINT == 1 || s.ACCREA == 1 || s.ACCTXT == 1;
  // Whether DEFTXT holds a text answer (journalled in its quoted form).
  const bool text_default = s.DEFALW == 1 && d == 0 && s.ACCINT == 0 && s.ACCREA == 0;
  std::int32_t candidate = 0;
  std::int32_t status = 0;
  std::int32_t found = 0;

  // Decides one try. It leaves the outcome in CMDOK, DEFUSD and candidate, while found and status
  // stay behind for show_error.
  const auto judge = [&](bool help, bool more) {
    TryVerdict verdict;
    verdict.help = help;
    if (help || token_blank()) {
      candidate = d;
      // A blank answer counts only if a default is allowed and there is one: an alternative (d
      // above 0) or a register value of an accepted kind.
      const bool taken = s.DEFALW == 1 && !help && (d != 0 || any_kind);
      s.CMDOK = taken ? 1 : 0;
      s.DEFUSD = taken ? 1 : 0;
      if (help || (!taken && more)) {
        give_display(sel, help);
      } else if (text_default) {
        replace_token(log_form(s.DEFTXT));
      } else if (d == 0 && s.ACCINT == 0 && s.ACCREA == 1) {
        // The journal gets the register's value through exact_real_text, not the REAFMT text that
        // was offered as the default.
        FULLOG(exact_real_text(s.ANSREA));
      } else {
        FULLOG(s.DEFTXT);
      }
      return verdict;
    }
    // Alternatives come first: a token that matches one is never converted to a number, even after
    // ALTINT or ALTREA.
    found = match(sel, current_token());
    status = 0;
    s.CMDOK = found > 0 ? 1 : 0;
    s.DEFUSD = 0;
    if (found > 0) {
      found = resolve_synonym(sel, found);
      FULLOG(alternative_text(sel, found));
    } else {
      bool numeric = false;
      std::int32_t ivalue = 0;
      float rvalue = 0.0f;
      // Also tried when the token was ambiguous (found below 0); a valid number then settles it,
      // and found goes to 0.
      if (s.ACCINT == 1) {
        ivalue = CNVINT(current_token(), status);
        numeric = true;
      } else if (s.ACCREA == 1) {
        rvalue = CNVREA(current_token(), status);
        numeric = true;
      }
      if (numeric && status == 0) {
        s.CMDOK = 1;
        if (s.ACCINT == 1) {
          s.ANSINT = ivalue;
        } else {
          s.ANSREA = rvalue;
          // A real typed without a point, such as 5 or 1E5, is rewritten in the journal; one with
          // a point stays as typed.
          if (current_token().find('.') == std::string_view::npos) FULLOG(exact_real_text(rvalue));
        }
        found = 0;
        // Tells a GETTXT caller that the answer was a number and not a text.
        s.ANSLEN = -1;
      }
      // Text is the last resort, so after ALTTXT followed by ALTINT a number still goes to ANSINT
      // and only other words become text.
      if (s.CMDOK == 0 && s.ACCTXT == 1) {
        s.CMDOK = 1;
        s.ANSTXT = fit(current_token(), 80);
        s.ANSLEN = s.TOKLEN;
        journal_text_answer();
        found = 0;
      }
    }
    candidate = found;
    verdict.error_due = s.CMDOK == 0 && more;
    return verdict;
  };
  const auto show_error = [&]() { error_display(found, status); };

  const ReadEnd end = run_tries(title, s.DEFALW == 1 ? std::string_view(s.DEFTXT) : "", "NXTALT",
                                judge, show_error);
  finish_read(end, "     END COMMAND");
  // Cleared however the read ended, so that a request for another kind of answer cannot leak into
  // the next read. It must follow run_tries, whose judge and show_error still use these switches.
  INTOFF();
  REAOFF();
  TXTOFF();
  // If the read was not accepted, the caller's ialt keeps its old value.
  if (end == ReadEnd::Accepted) ialt = result_of(sel, candidate);
}

// Default text, default display and flag of a request (step 2 of NXTALT).
struct Defaults {
  std::string display = std::string(80, ' ');
  std::int32_t menu_default = 0;
  std::int32_t flag = 0;
};

// Fills DEFTXT, which run_tries offers and judge journals, and the display, position and flag for
// the picture window. The flag is 1 when a register value is shown. d must already be clipped,
// since it indexes alts.
Defaults prepare_defaults(std::int32_t d, std::span<const std::string> alts) {
  CmdInputState& s = cmdin_state();
  Defaults out;
  out.menu_default = d;
  std::string text;
  if (s.DEFALW == 1 && d >= 1) {
    s.DEFTXT = fit(alts[static_cast<std::size_t>(d - 1)], 256);
    if (register_text(text)) {
      out.display = fit(text, 80);
      out.flag = 1;
    }
  } else if (s.DEFALW == 1) {
    // A default of 0 means the register value, so some kind of register answer must have been
    // requested before.
    if (!register_text(text)) internal_fault("NXTALT", "NUMERIC DEFAULT ILLEGAL");
    s.DEFTXT = fit(text, 256);
    out.flag = 1;
    out.display = fit(s.DEFTXT, 80);
  } else {
    if (register_text(text)) {
      out.display = fit(text, 80);
      out.flag = 1;
    }
    s.DEFTXT = fit("?", 256);
    out.menu_default = -1;
  }
  return out;
}

// With five alternatives, 9 becomes 5 and -3 becomes 0; an empty list always gives 0.
std::int32_t clip_default(std::int32_t idef, std::int32_t nalt) {
  return std::max(std::min(idef, nalt), 0);
}

// The start of NXTALT and NXTALM: the list cut to the caller's array, the
// default clipped, the default text prepared and the prompt recorded.
struct Request {
  std::int32_t nalt = 0;
  std::int32_t d = 0;
  Defaults defaults;
};

Request begin_request(std::int32_t idef, std::string_view title, std::span<const std::string> alts,
                      std::int32_t nalt) {
  Request r;
  r.nalt = std::clamp(nalt, 0, static_cast<std::int32_t>(alts.size()));
  r.d = clip_default(idef, r.nalt);
  r.defaults = prepare_defaults(r.d, alts);
  input_seam().PMNPRM(title, "?", assembled_line());
  return r;
}

}  // namespace

// Plain list: every alternative is matched by abbreviation and the result is its position, or 0
// for an answer in the registers.
void NXTALT(std::int32_t& ialt, std::int32_t idef, std::string_view title,
            std::span<const std::string> alts, std::int32_t nalt) {
  const Request r = begin_request(idef, title, alts, nalt);
  const InputSeam& seam = input_seam();
  seam.PMNLST(cmdin_state().TRMUNI, alts, r.nalt, r.defaults.display, r.defaults.menu_default,
              r.defaults.flag, 1);
  Selection sel;
  sel.alts = alts;
  for (std::int32_t k = 1; k <= r.nalt; ++k)
    sel.candidates.push_back({alts[static_cast<std::size_t>(k - 1)], k, false, true});
  select(ialt, r.d, title, sel);
  seam.PMNRST();
}

// Modes 1 and 3 sort the list in two passes by flag bits, modes 2 and 3 return values; synonyms
// are resolved in every mode.
void NXTALM(std::int32_t& ialt, std::int32_t idef, std::int32_t mode, std::string_view title,
            std::span<const std::string> alts, std::span<const std::int32_t> values,
            std::span<const std::int32_t> flags, std::int32_t nalt) {
  const Request r = begin_request(idef, title, alts, nalt);
  const Defaults& defaults = r.defaults;
  const InputSeam& seam = input_seam();
  seam.PMNALB(cmdin_state().TRMUNI, defaults.display, defaults.menu_default, defaults.flag, 1);
  seam.PMNXCL();

  Selection sel;
  sel.alts = alts;
  sel.values = values;
  sel.flags = flags;
  sel.mode = mode;
  sel.menu = true;
  const bool two_pass = mode == 1 || mode == 3;
  const auto flag_of = [&](std::int32_t k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    return i < flags.size() ? flags[i] : 0;
  };
  std::int32_t menu_position = 0;
  std::int32_t default_position = 0;
  for (int pass = 1; pass <= (two_pass ? 2 : 1); ++pass) {
    for (std::int32_t k = 1; k <= r.nalt; ++k) {
      const std::int32_t f = flag_of(k);
      const std::string text = fit(alts[static_cast<std::size_t>(k - 1)], 80);
      if (two_pass) {
        if (f == kExtraEntry) {
          if (pass == 2) seam.PMNXAD(text);
          continue;
        }
        // Pass 1 takes those without the bit, pass 2 those with it, so each alternative is entered
        // once at most.
        if (((f & kSecondPass) != 0) != (pass == 2)) continue;
        if ((f & kFileOnly) != 0 && INTACT() == 1) continue;
      }
      sel.candidates.push_back({text, k, two_pass && pass == 2, (f & kLowBits) == 0});
      // Still accepted when typed, but kept out of the menu.
      if (two_pass && (f & kLowBits) == 2) continue;
      seam.PMNALT(text, 0);
      ++menu_position;
      // The menu counts only what was sent to PMNALT: if alternative 1 is kept out, default 3
      // stands at position 2. It stays 0 when the default is not in the menu.
      if (k == defaults.menu_default) default_position = menu_position;
    }
  }
  seam.PMNALD(default_position);
  select(ialt, r.d, title, sel);
  seam.PMNRST();
  seam.PMNXCL();
}

// Integer and real exclude each other, so the later call wins. ACCTXT is left alone, so text stays
// accepted if ALTTXT was called before.
void ALTINT() {
  CmdInputState& s = cmdin_state();
  s.ACCINT = 1;
  s.ACCREA = 0;
}

void ALTREA() {
  CmdInputState& s = cmdin_state();
  s.ACCREA = 1;
  s.ACCINT = 0;
}

// Drops an earlier ALTINT or ALTREA; to accept both, call this one first.
void ALTTXT() {
  CmdInputState& s = cmdin_state();
  s.ACCTXT = 1;
  s.ACCINT = 0;
  s.ACCREA = 0;
}

// Set before the read, the value serves as its default: after ALTINT with idef 0 and defaults
// allowed, a blank answer leaves it for GETINT. A typed integer overwrites it.
void PUTINT(std::int32_t ival) { cmdin_state().ANSINT = ival; }
void PUTREA(float rval) { cmdin_state().ANSREA = rval; }
std::int32_t GETINT() { return cmdin_state().ANSINT; }
float GETREA() { return cmdin_state().ANSREA; }

// The size of text on entry sets the width of the result, so the caller must size the string
// first.
void GETTXT(std::string& text, std::int32_t& len) {
  const CmdInputState& s = cmdin_state();
  text = fit(s.ANSTXT, text.size());
  len = s.ANSLEN;
}

void DEFOFF() { cmdin_state().DEFALW = 0; }

// Is 1 when the last judged answer was the default; typed answers and help requests set it to 0.
std::int32_t DEFTKN() { return cmdin_state().DEFUSD; }

}  // namespace blm
