// The loop shared by the reading calls (NXTALT, NXTALM, NXTINT, NXTREA,
// NXTTXT): prompt, read one parameter, judge it, and after a refusal back up
// with NEWTRY and ask again, up to MAXTRY tries. A help request ("?" at the
// end of the parameter) does not count as a try.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace blm {

// What the judge of one try found. It sets CMDOK itself (1 accepted).
struct TryVerdict {
  bool help = false;       // a help request: the try does not count
  bool error_due = false;  // show the error display before asking again
};

enum class ReadEnd { Accepted, GaveUp, Aborted };

// Runs the tries. TITLE and DEFTXT build the prompt (DEFTXT shown between
// slashes while defaults are allowed); WHO names the routine for internal
// faults. JUDGE(help, more) judges the token just read, MORE telling
// whether tries remain; SHOW_ERROR shows the error display once NEWTRY has
// set the journalled line back, before a command-input file's stop report.
ReadEnd run_tries(std::string_view title, std::string_view deftxt, std::string_view who,
                  const std::function<TryVerdict(bool help, bool more)>& judge,
                  const std::function<void()>& show_error);

// Ends a reading call: within a command again (CMDSTA 0), defaults allowed;
// after a failure shows END_LINE and, when the call gave up after its last
// try, journals the abort characters in place of the parameter not given,
// so that a replay of the log ends the command at the same point.
void finish_read(ReadEnd end, std::string_view end_line);

// The token just read, TOKBUF(1..TOKLEN), and whether it is all blank.
std::string_view current_token();
bool token_blank();
// The journalled command line so far, for the picture window's prompt.
std::string_view assembled_line();

}  // namespace blm
