// The program's message log (on the standard output unit) and input file
// (on the standard input unit), named by the named values "OUTNAME" and
// "INPNAME". A file that cannot be opened ends the run with code 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// "OUTNAME" blank: opens PROGRAM.MLG as a new print file (an older one is
// kept as .bak); "NOOPEN": opens nothing; any other value: opens that file
// unless it is already open. The run holds its log until it closes it: a
// log that another run holds is left as it is, and this run's log is then
// a new file NAME-<process number>.EXT beside it (own_message_log). On
// failure: error box "Error opening <name>" and the status text in a
// second box, then exit 1; a batch run has nobody to close a box, so there
// both lines go to the standard error stream.
void OPNMLG(std::string_view program, std::int32_t unit);

// The message log OPNMLG opens for PROGRAM: its name (its backup is the
// name and ".bak"), empty when it opens none or one that is open already.
std::string message_log_name(std::string_view program);

// True when OPNMLG found its log held by another run: USUAL is the name
// it was to have, OWN the name of the log it opened instead.
bool own_message_log(std::string& usual, std::string& own);

// "INPNAME" not blank: opens that file for reading on UNIT; failure as above.
void OPNINP(std::string_view text, std::int32_t unit);

}  // namespace blm
