// Windup: saving the user's work when the program is about to die, and the
// termination signals that take the same road.
//
// The windup-in-progress flag of the utility library guards the save: the
// first entry sets it and saves once; an entry while it is set (a fault
// during that save) reports the failed save and ends the run with code 1.
#pragma once

#include <cstdint>

namespace blm {

// First entry: counts the windup in the model file, saves the control
// values and the model file, reports the save and returns. Repeated entry:
// reports that saving failed and ends the run with exit code 1.
void WINDUP();

// SIGTERM and SIGHUP (a closed terminal) only mark a termination request
// and make a waiting terminal read, or a wait for input in a window, see the
// end of input; the abort test and
// the next read act on the request (the current command is abandoned, the
// input ends), and the main program then takes the windup road. A closed
// pipe on standard output (SIGPIPE) does not end the run: the write fails
// and the run goes on without the terminal.
void install_termination_handlers();
// The signal number of a pending termination request, 0 when none.
std::int32_t termination_requested();
// Windup road after a termination request: stops input from a file that
// no abort test has stopped yet (with its report), reports the request,
// saves and closes the model as WINDUP does but as at EXIT (the windup is
// not counted: no command is half done), stops and ends the run with exit
// code 1.
[[noreturn]] void terminate_on_request();
// The exit code of a run about to end with CODE: 1 when a termination
// request has come (late in the windup, say, after the model was saved),
// told now unless its road has told it.
std::int32_t exit_code_after_request(std::int32_t code);
// The same as the process ends (the control seam's ExitCode): the request
// signals are held from then on, so that the code returned is final, and
// one held in the moment before counts.
std::int32_t settle_exit_code(std::int32_t code);
// Clears a pending request (for tests).
void clear_termination_request();
// Marks a termination request as a signal would (for tests).
void request_termination(std::int32_t signal_number);

}  // namespace blm
