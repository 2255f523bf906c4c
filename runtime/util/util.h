// Utility library UTILON: the process-wide state that every other library
// touches from the first moment of a run to its last (standard unit pair,
// windup-in-progress flag, named value store), the walkback report, the one
// exit of the process, trimmed lengths, and the input/output status texts and
// letter-case routines.
//
// Invariant: the process ends in ENDRUN and nowhere else (CEXIT is only its
// fallback). Everything here is single-threaded.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace blm {

// Writes the six walkback records on the standard output unit.
void WALK();

// Ends the process with CODE as the control seam's ExitCode settles it (a
// termination request that came late makes it 1): the one moment at which
// the run's exit code is final. The record run time then closes and
// flushes every unit. Never returns.
[[noreturn]] void ENDRUN(std::int32_t code);

// Ends the process through the standard library's exit. Never returns.
[[noreturn]] void CEXIT(std::int32_t code);

// OPTION 1 stores INPUT/OUTPUT as the standard units, 2 returns them; any
// other option changes nothing. Initially 5 and 6.
void STDUNT(std::int32_t option, std::int32_t& input, std::int32_t& output);

// Windup-in-progress flag: 0 or 1.
void GETWIP(std::int32_t& flag);
void SETWIP();
void CLRWIP();

// A file the run is meant to keep (the command log, the message log) could
// not be written. The run goes on, and ends with a non-zero exit code.
void note_output_failure();
bool output_failed();

// Named value store of at most 100 names and values of 90 characters each.
// OPERATION "PUT" stores VALUE under NAME (a new name beyond 100 is dropped),
// "GET" sets VALUE to blanks and then to the stored value, cut or padded to
// VALUE's size. Any other operation does nothing.
void NAMVAL(std::string_view operation, std::string_view name, std::string& value);

// Position of the last character that is neither blank nor NUL; 0 if none.
std::int32_t LENTRM(std::string_view text);

// Position (from 1) of the first character that is neither blank nor NUL;
// -1 if none or TEXT is empty.
std::int32_t FNBLNK(std::string_view text);

// The lowest key value of the ordered tables: -2147483647.
constexpr std::int32_t MINKEY() { return -2147483647; }

// Timer hooks of the put/get routines: no timer unit is ever set, so they
// return at once.
void TIMBGN(std::int32_t index, std::string_view name);
void TIMEND(std::int32_t index, std::string_view name);

// Idle hook called by the abort test; does nothing.
void IDLHOK();

// The abort test's attention. What can abort a running command without
// being asked (a signal) raises it, from its handler too; a hot key that
// only asking finds (a window's) keeps it raised while it is registered
// (ALWAYS). The abort test lowers what was raised as it asks; a loop over
// many records asks only while it is raised (see abort_test_due).
void raise_abort_attention();
void ask_abort_key_always(bool always);
bool abort_attention_raised();
void lower_abort_attention();

// Text of an input/output status CODE into TEXT (filled to TEXT's size): the
// 72-character row of the code, or "OPERATING SYSTEM MESSAGE NO.:" with the
// code in columns 31-36 when there is no row.
void IOSTXT(std::int32_t code, std::string& text);

// Letter case on the plain Latin alphabet.
char UPCHAR(char c);
void UPCTXT(std::string& text);
// Text written all in capitals: every capital from the second character on
// whose left neighbour is not a blank becomes lower case ("NODE NUMBER" ->
// "Node Number"). A text holding any lower-case letter is left alone.
void CAPWRD(std::string& text);

// Copies one 32-bit word unchanged between differently typed variables.
template <class S, class T>
  requires(sizeof(S) == 4 && sizeof(T) == 4 && std::is_trivially_copyable_v<S> &&
           std::is_trivially_copyable_v<T>)
void CPYWRD(const S& source, T& target) {
  std::memcpy(&target, &source, 4);
}

// The six texts by which a library identifies itself: tag, description,
// version, two further texts and date.
struct Identification {
  std::string_view tag, description, version, text4, text5, date;
};

// Copies ID into the caller's six fields, each cut or blank-padded to its size.
void fill_identification(const Identification& id, std::string& tag, std::string& description,
                         std::string& version, std::string& text4, std::string& text5,
                         std::string& date);

// TEXT := VALUE cut or blank-padded to TEXT's current size.
void fill_text(std::string& text, std::string_view value);
// VALUE cut or blank-padded to LENGTH characters.
std::string fitted_text(std::string_view value, std::size_t length);

// Utility state, one block; reset_util_state() gives the load-time values
// (for tests).
struct UtilState {
  std::int32_t stdin_unit = 5;
  std::int32_t stdout_unit = 6;
  std::int32_t windup_in_progress = 0;
  bool output_failed = false;
  static constexpr int kMaxNames = 100;
  static constexpr int kNameLength = 90;
  std::int32_t name_count = 0;
  std::string names[kMaxNames];
  std::string values[kMaxNames];
  // The message log's usual name and, when another run writes that file,
  // the name of this run's own log instead (empty otherwise).
  std::string message_log;
  std::string own_message_log;
};
UtilState& util_state();
void reset_util_state();

}  // namespace blm
