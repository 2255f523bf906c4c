// Integer, real and text input (NXTINT, NXTREA, NXTTXT).
//
// Each reads one parameter through the shared tries loop, checks it, and
// journals what it accepted: a number as typed (a real typed without a
// decimal point in its compact form), a default in place of the empty
// parameter, a text default quoted so that it reads back unchanged. A real
// is never journalled in a form that reads back as another value.
#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/reading.h"
#include "control/cmdinput/state.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

void give_display(std::string_view kind) {
  SHWLIN("   GIVE");
  SHWLIN("       " + std::string(kind));
}

void record_request(std::string_view prompt, std::string_view kindword) {
  CmdInputState& s = cmdin_state();
  const InputSeam& seam = input_seam();
  seam.PMNPRM(prompt, "?", assembled_line());
  seam.PMNVAL(s.TRMUNI, s.DEFTXT, s.DEFALW == 1 ? 0 : -1, kindword);
}

// The numeric reads: CONVERT judges a non-blank answer and gives its
// status; a blank answer takes DEFTEXT when defaults are allowed.
// DEFAULT_LOG is what the journal gets when the default is taken.
template <class Value, class Convert, class Journal>
ReadEnd read_number(Value& value, Value deflt, std::string_view default_log, std::string_view prompt,
                    std::string_view kindword, std::string_view kind, std::string_view who,
                    Convert convert, Journal journal, std::string (*error_text)(std::int32_t status)) {
  CmdInputState& s = cmdin_state();
  record_request(prompt, kindword);
  std::int32_t status = 0;
  const auto judge = [&](bool help, bool more) {
    TryVerdict verdict;
    verdict.help = help;
    if (!help && !token_blank()) {
      value = convert(current_token(), status);
      s.CMDOK = status == 0 ? 1 : 0;
      s.DEFUSD = 0;
      if (status == 0) journal(value);
      verdict.error_due = s.CMDOK == 0 && more;
      return verdict;
    }
    value = deflt;
    const bool taken = s.DEFALW == 1 && !help;
    s.CMDOK = taken ? 1 : 0;
    s.DEFUSD = taken ? 1 : 0;
    if (!help) FULLOG(default_log);
    if (help || (!taken && more)) give_display(kind);
    return verdict;
  };
  const auto show_error = [&]() {
    show_refusal("   ?" + std::string(current_token()) + "?  " + error_text(status));
  };
  return run_tries(prompt, s.DEFTXT, who, judge, show_error);
}

// The text inside quotes, a doubled quote standing for one.
std::string unquoted(std::string_view text) {
  std::string out;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == kQuote) {
      if (i + 1 < text.size() && text[i + 1] == kQuote) {
        out += kQuote;
        ++i;
        continue;
      }
      break;
    }
    out += text[i];
  }
  return out;
}

std::string integer_error(std::int32_t status) {
  return status == -1   ? "TOO LARGE <INTEGER>"
         : status == -2 ? "IS <REAL>, NOT <INTEGER>"
                        : "ILLEGAL <INTEGER>";
}

std::string real_error(std::int32_t) { return "ILLEGAL <REAL>"; }

}  // namespace

void NXTINT(std::int32_t& ival, std::int32_t idef, std::string_view prompt) {
  CmdInputState& s = cmdin_state();
  s.DEFTXT = fit(s.DEFALW == 1 ? right_justified(idef, 24) : "?", 256);
  std::int32_t value = 0;
  const ReadEnd end = read_number(
      value, idef, s.DEFTXT, prompt, "Integer", "<INTEGER>", "NXTINT",
      [](std::string_view token, std::int32_t& status) { return CNVINT(token, status); },
      [](std::int32_t) {}, integer_error);
  finish_read(end, "   END COMMAND");
  if (end == ReadEnd::Accepted) ival = value;
}

void NXTREA(float& rval, float rdef, std::string_view prompt) {
  CmdInputState& s = cmdin_state();
  s.DEFTXT = fit(s.DEFALW == 1 ? REAFMT(rdef) : "?", 256);
  float value = 0.0f;
  // The prompt shows the compact form of the default; the journal holds
  // a form that reads back to the very value taken.
  const ReadEnd end = read_number(
      value, rdef, exact_real_text(rdef), prompt, "Real", "<REAL>", "NXTREA",
      [](std::string_view token, std::int32_t& status) { return CNVREA(token, status); },
      [](float accepted) {
        // A real typed without a decimal point is journalled in its
        // compact form, or longer when that would not read back.
        if (current_token().find('.') == std::string_view::npos) FULLOG(exact_real_text(accepted));
      },
      real_error);
  finish_read(end, "     END COMMAND");
  if (end == ReadEnd::Accepted) rval = value;
}

void NXTTXT(std::string& text, std::int32_t& len, std::string_view deflt, std::string_view prompt) {
  CmdInputState& s = cmdin_state();
  // The default as shown: quoted when it holds a blank.
  std::string shown(256, ' ');
  TXTQUO(deflt, shown);
  s.DEFTXT = s.DEFALW == 1 ? shown : fit("?", 256);
  record_request(prompt, "Text");

  // A default the caller gave in quotes stands as it is.
  const bool caller_quoted = !deflt.empty() && deflt.front() == kQuote;
  std::string result;
  std::int32_t result_len = 0;
  const auto judge = [&](bool help, bool more) {
    TryVerdict verdict;
    verdict.help = help;
    // Empty: nothing typed for the parameter (a blank answer or two
    // separators in a row); a quoted blank is an answer.
    const bool empty = s.TOKEND <= s.TOKBEG;
    if (!help && !empty) {
      result = std::string(current_token());
      // A blank text reads back as the blank text it was journalled for.
      result_len = token_blank() ? 0 : s.TOKLEN;
      journal_text_answer();
      s.CMDOK = 1;
      s.DEFUSD = 0;
      return verdict;
    }
    const bool taken = s.DEFALW == 1 && empty && !help;
    s.CMDOK = taken ? 1 : 0;
    s.DEFUSD = taken ? 1 : 0;
    if (caller_quoted) {
      result = unquoted(deflt);
      result_len = trimmed_len(result);
    } else {
      result = std::string(deflt);
      result_len = trimmed_len(deflt);
    }
    if (!help) {
      if (caller_quoted) {
        FULLOG(std::string_view(s.DEFTXT).substr(0, 160));
      } else {
        replace_token(log_form(deflt));
      }
    }
    if (help || (!taken && more)) give_display("TEXT");
    return verdict;
  };
  const ReadEnd end = run_tries(prompt, s.DEFTXT, "NXTTXT", judge, [] {});
  finish_read(end, "     END COMMAND");
  if (end == ReadEnd::Accepted) {
    text = fit(result, text.size());
    len = result_len;
  }
}

}  // namespace blm
