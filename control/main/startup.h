// Program start-up: the program entry, the registration of the
// identification routines, the program's own identification and the one-time
// set-up of every library before the main program runs.
//
// Order of a run: program entry -> REGVER -> shell (options into the
// argument store) -> BLMINI -> BLMMAI -> ENDRUN. BLMINI runs exactly once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// The program's identification: "BELMOKAR", "Preprocessor for Frame
// Structures", "7.0-04", blank, blank, "18-JAN-2011"; each filled to its
// text's size.
void BLMIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

// Clears the windup-in-progress flag and registers the identification
// routines of the program and its 16 libraries as VERSION_0 .. VERSION_16.
// A library not in this build is registered with a stand-in that says so,
// so that the names of the others stay where they belong.
void REGVER();

// Set-up of every library from the control parameter block and the plot
// options, in start-up order.
void BLMINI();

// The option string handed to the argument store: "/INTERFACE=" INTERFACE
// " /STATUS=OLD /NAME=" PROGRAM, then COMMAND_LINE directly behind it (a
// later value of an option replaces an earlier one).
std::string BuildOptionString(std::string_view interface, std::string_view program,
                              std::string_view command_line);

// The command line as the user typed it, rebuilt from the words of the
// process: joined by single blanks; a value holding a blank or a "/" (a
// path) is put in double quotes, as is a whole word holding a blank that
// has no "=".
std::string JoinCommandLine(int argc, const char* const argv[]);

// What the command line asks before anything is opened: a run, the usage
// text (--help, -h, /HELP or /?), or nothing because it is wrong (what the
// argument store's check refuses, a file name the program cannot use
// whole: longer than its field, an empty model name, a blank at either
// end, a control character; or a number outside its option's range);
// COMPLAINT then says what is wrong. The argument file the line names is
// judged as strictly, line by line.
enum class CommandLineVerdict { Run, Help, Refused };
CommandLineVerdict CheckCommandLine(std::string_view command_line, std::string& complaint);

// True when TEXT can name a file whole in the program's blank-padded name
// fields and be shown in its messages: not empty, no blank at either end,
// no control character.
bool UsableFileName(std::string_view text);

// The usage text: the command line's form and its options.
std::string_view UsageText();

// Exit code of a run refused for its command line.
inline constexpr std::int32_t kExitUsage = 2;

// The program entry: runs the program and ends the process through ENDRUN.
// Returns 1 at once when PREVIOUS is not 0 (a second instance). A command
// line that CheckCommandLine refuses ends the run with exit code kExitUsage
// and the usage text on standard error; --help prints it on standard output
// and ends with 0 (1 when it could not be written, the system's reason on
// standard error); nothing is opened in either case.
std::int32_t ProgramEntry(std::intptr_t instance, std::intptr_t previous,
                          std::string_view command_line, std::int32_t show);

}  // namespace blm
