// Walkback, exit, standard units, windup flag, named values, trimmed length,
// the abort test's attention.
#include "runtime/util/util.h"

#include <csignal>
#include <cstdlib>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "runtime/util/seam.h"

namespace blm {

namespace {

// One block behind the standard units, the windup flag, the output-failure flag and the name
// store, so a new field needs only a default value to be covered by the reset.
UtilState g_util;

// Equality of two blank-padded texts: the shorter reads as padded with blanks.
bool blank_padded_equal(std::string_view a, std::string_view b) {
  // After the swap a is the longer text, which keeps the start of the blank search below within
  // it: "PUT" equals "PUT  " but not "PUTX".
  if (a.size() < b.size()) std::swap(a, b);
  if (a.substr(0, b.size()) != b) return false;
  return a.find_first_not_of(' ', b.size()) == std::string_view::npos;
}

}  // namespace

std::string fitted_text(std::string_view value, std::size_t length) {
  std::string out(value.substr(0, length));
  out.resize(length, ' ');
  return out;
}

void fill_identification(const Identification& id, std::string& tag, std::string& description,
                         std::string& version, std::string& text4, std::string& text5,
                         std::string& date) {
  fill_text(tag, id.tag);
  fill_text(description, id.description);
  fill_text(version, id.version);
  fill_text(text4, id.text4);
  fill_text(text5, id.text5);
  fill_text(date, id.date);
}

void fill_text(std::string& text, std::string_view value) {
  // The current size is the field width, so a caller sizes the string beforehand; an empty one
  // stays empty.
  text = fitted_text(value, text.size());
}

UtilState& util_state() { return g_util; }

// The abort attention lives outside this block and keeps its value.
void reset_util_state() { g_util = UtilState{}; }

void WALK() {
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  static constexpr std::string_view kRecords[] = {
      "        ",
      "        ",
      " %PROGRAM WALKBACK BY UTILON:WALK:",
      " _________________________________",
      "        ",
      " %NOT IMPLEMENTED",
  };
  for (std::string_view r : kRecords) fio::write_record(out, r);
}

void ENDRUN(std::int32_t code) {
  sys::signal_point("process-end");
  // Settled here, once: the code the process ends with.
  const std::int32_t final_code = control_seam().ExitCode(code);
  // Closing the units and ending the process get the same settled code.
  fio::exit_all(final_code);
  CEXIT(final_code);
}

void CEXIT(std::int32_t code) { std::exit(code); }

void STDUNT(std::int32_t option, std::int32_t& input, std::int32_t& output) {
  if (option == 1) {
    g_util.stdin_unit = input;
    g_util.stdout_unit = output;
  } else if (option == 2) {
    input = g_util.stdin_unit;
    output = g_util.stdout_unit;
  }
}

void GETWIP(std::int32_t& flag) { flag = g_util.windup_in_progress; }
void SETWIP() { g_util.windup_in_progress = 1; }
void CLRWIP() { g_util.windup_in_progress = 0; }

void note_output_failure() { g_util.output_failed = true; }
bool output_failed() { return g_util.output_failed; }

void NAMVAL(std::string_view operation, std::string_view name, std::string& value) {
  const bool put = blank_padded_equal(operation, "PUT");
  const bool get = blank_padded_equal(operation, "GET");
  // Leaves before VALUE is touched, so an unknown or lower-case operation does not even blank it.
  if (!put && !get) return;
  // Stored names are 90 characters; a longer name is compared as stored, so
  // that it is found again.
  const std::string key = fitted_text(name, UtilState::kNameLength);
  std::int32_t found = -1;
  for (std::int32_t i = 0; i < g_util.name_count; ++i) {
    if (g_util.names[i] == key) {
      found = i;
      break;
    }
  }
  if (put) {
    if (found < 0) {
      // A full store still takes new values for names it already holds, since those have found >=
      // 0.
      if (g_util.name_count >= UtilState::kMaxNames) return;
      // The old count is the free slot: with 3 names stored, the new one goes to index 3 and the
      // count becomes 4.
      found = g_util.name_count++;
    }
    g_util.names[found] = key;
    g_util.values[found] = fitted_text(value, UtilState::kNameLength);
  } else {
    // The size is taken first because it sets how much is returned; a name not found leaves that
    // many blanks.
    const std::size_t length = value.size();
    value.assign(length, ' ');
    if (found >= 0) value = fitted_text(g_util.values[found], length);
  }
}

std::int32_t LENTRM(std::string_view text) {
  // The explicit length 2 keeps the NUL in the set; a plain literal would end at it and leave only
  // the blank.
  const std::size_t last = text.find_last_not_of(std::string_view(" \0", 2));
  return last == std::string_view::npos ? 0 : static_cast<std::int32_t>(last + 1);
}

std::int32_t FNBLNK(std::string_view text) {
  const std::size_t first = text.find_first_not_of(std::string_view(" \0", 2));
  // Index to position: "  X" gives 3.
  return first == std::string_view::npos ? -1 : static_cast<std::int32_t>(first + 1);
}

void TIMBGN(std::int32_t, std::string_view) {}
void TIMEND(std::int32_t, std::string_view) {}
void IDLHOK() {}

namespace {

// This type because a signal handler may set it while the run reads it.
volatile std::sig_atomic_t g_attention = 0;
bool g_ask_always = false;

}  // namespace

void raise_abort_attention() { g_attention = 1; }

void ask_abort_key_always(bool always) { g_ask_always = always; }

// Lowering clears only the raised flag; while ALWAYS is set this stays true.
bool abort_attention_raised() { return g_ask_always || g_attention != 0; }

void lower_abort_attention() { g_attention = 0; }

}  // namespace blm
