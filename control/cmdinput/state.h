// The command-input state: one block shared by the routines of the
// command-input library and by nobody else (tests look at it to check what
// the token reader and the journal did). VOKINI resets it.
//
// Positions are 1-based as the algorithms count them: LINPOS is the last
// column taken from LINBUF (above 512 the line is used up); LOGBUF(1..LOGLEN)
// is the command line being journalled, TOKBEG the length before the current
// token and TOKEND the length up to the end of the last complete token (-1:
// nothing ready). After every GETPAR: TOKBEG <= TOKEND = LOGLEN and
// TOKBUF(1..TOKLEN) is the token, TOKLEN >= 1 (an empty token is one blank).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/cmdinput/cmdinput.h"

namespace blm {

inline constexpr std::int32_t kLineLen = 512;
// Message lines issued during a command wait for the command text read
// before them, however many there are up to this bound; past it they are
// written ahead of that text.
inline constexpr std::int32_t kQueueLen = 10000;
inline constexpr std::int32_t kHelpMax = 20;
inline constexpr char kQuote = '\'';

struct CmdInputState {
  // Flags and counters.
  std::int32_t JOUFLG = 0;
  std::int32_t LOGOPN = 0;
  std::int32_t PUTFLG = 0;
  std::int32_t ACCINT = 0, ACCREA = 0, ACCTXT = 0;
  std::int32_t DEFALW = 1;
  std::int32_t DEFUSD = 0;
  std::int32_t TRMCAL = 1;
  std::int32_t CMDOK = 1;
  std::int32_t TRYOK = 0;
  std::int32_t INPEND = 0;
  std::int32_t OUTUNI = 6;
  std::int32_t TRMUNI = 5;
  std::int32_t LOGUNI = -1;
  std::int32_t CURUNI = 5;
  std::int32_t MAXTRY = 10;
  float MAXINT = 1.0e7f;
  std::int32_t CMDLFT = -1;
  std::int32_t CMDSTA = 2;
  std::int32_t ANSINT = 0;
  float ANSREA = 0.0f;
  std::int32_t ANSLEN = 0;
  std::int32_t LINPOS = 0;
  std::int32_t TOKBEG = 0;
  std::int32_t TOKEND = -1;
  std::int32_t LOGLEN = 0;
  std::int32_t TOKLEN = 0;
  std::int32_t NQUEUE = 0;
  std::int32_t MQUEUE = kQueueLen;
  std::int32_t CASMOD = 1;
  std::int32_t HLPCNT = 0;
  std::int32_t PRMECH = 1;

  // Characters and texts.
  char ABTLIN = '$';
  std::string ABTCMD = "..";
  char ENDCHR = ';';
  char SEPCHR = ' ';
  std::string LINBUF = std::string(kLineLen, ' ');
  std::string LOGBUF = std::string(kLineLen, ' ');
  std::string TOKBUF = std::string(kLineLen, ' ');
  // The queued lines are MSGQUE[0 .. NQUEUE - 1]; it grows as needed.
  std::vector<std::string> MSGQUE;
  std::string MSGLIN = std::string(72, ' ');
  std::string PUTBUF = std::string(80, ' ');
  std::string DEFTXT = std::string(256, ' ');
  // Zero-filled until the first text answer.
  std::string ANSTXT = std::string(80, '\0');

  // HELP menu: entry names (60 characters, upper case) and the last choice.
  std::array<std::string, kHelpMax> HLPNAM{};
  std::int32_t HLPLST = 1;

  // Idle hook of the abort test: interval and call count.
  std::int32_t IDLINT = 50;
  std::int32_t IDLCNT = 50;

  // Forced exit: the setting and whether the option has been read.
  std::int32_t FRCSET = 0;
  std::int32_t FRCFST = 1;
  // 1 while standard input stands in for the command-input file of a
  // forced exit given none: the setting is off until its end, which is
  // then the end of the command-input file.
  std::int32_t FRCSTD = 0;

  // 1 while NXTCOM reads a command word (the end of a command-input file
  // there is the end of a command, not the middle of one).
  std::int32_t CMDWRD = 0;
  // 1 once a command-input file has been left before all of it was run:
  // stopped by an answer not accepted or a line too long, or ended inside
  // a command.
  std::int32_t FILSTP = 0;
  // The file was stopped by the abort key or a termination request.
  bool stopped_by_abort = false;
  // 1 once the terminal input unit, read as a file (it is no terminal), has
  // been stopped: nothing more is read from it.
  std::int32_t TRMSTP = 0;
  // 1 when an input file (the option INPUT-FILE) is open on the terminal
  // input unit in place of the terminal.
  std::int32_t TRMFIL = 0;
  // Records read from the terminal input unit, and whether its end was
  // met (for the stop report of standard input, which cannot be counted).
  std::int64_t terminal_lines = 0;
  bool terminal_at_end = false;
  // Whether standard input is a terminal: -1 asks the system; tests that
  // type a session through a file set 1.
  std::int32_t stdin_terminal = -1;
  // Whether standard input was a terminal when the library was set up: a
  // termination request points it at the null device, and the report of
  // where input stopped still names the terminal.
  bool terminal_at_setup = false;

  // The model's change count (InputSeam::ModelChanges) as the last read
  // left it, and the abort tests since that read.
  std::uint64_t changes_at_read = 0;
  std::int32_t tests_since_read = 0;
  // The code of an abort asked while the command had changed the model
  // since its last read (0: none): it ends the command at its next read,
  // or stops what follows the command once the command is complete.
  std::int32_t deferred_abort = 0;
  // 1 between begin_command and end_command; and 1 once the command has
  // said that its work only reads the model (reads_model_only).
  std::int32_t in_command = 0;
  std::int32_t reads_only = 0;
  // 1 once a line of the command in hand is in the command log, up to its
  // end: a log cut here holds the start of a command but not its end.
  std::int32_t command_in_log = 0;

  // A failed write of the log set by LOGSET has been reported, and its
  // status.
  bool log_failure_reported = false;
  std::int32_t log_failure_status = 0;

  // Input lines read so far, and the questions answered by the ";" that
  // ended an item while the input stood still at one place (line and
  // column): the prompt and the count of messages issued when it was asked.
  std::int64_t lines_read = 0;
  std::int64_t still_line = -1;
  std::int32_t still_column = -1;
  std::vector<std::pair<std::string, std::int64_t>> still_answers;

  // The last input line read, as given (before its letters were made upper
  // case), and the prompt of the last read: what a stop at a refused
  // answer names.
  std::string line_given;
  std::string asked;
};

// Status of GETLIN for a line longer than LINBUF: it is not read.
inline constexpr std::int32_t kLineTooLong = 9001;

CmdInputState& cmdin_state();

// Character of a blank-padded buffer at 1-based position P.
inline char& at1(std::string& s, std::int32_t p) { return s[static_cast<std::size_t>(p - 1)]; }

// Text cut or blank-padded to N characters.
std::string fit(std::string_view text, std::size_t n);
// Position of the last character that is neither blank nor NUL (0 if none).
std::int32_t trimmed_len(std::string_view text);
// Position of the first non-blank character (0 if none).
std::int32_t first_nonblank(std::string_view text);
// VALUE in decimal, right-justified in WIDTH characters.
std::string right_justified(std::int32_t value, std::size_t width);
// Upper-case copy.
std::string upper(std::string_view text);

// The record of a journalled or comment line: a blank and LINE (at most 512
// characters in all).
std::string log_record(std::string_view line);
// Writes one record to the command log unit; on a failure reports it, ends
// journalling for the run (LOGOFF) and returns false.
bool write_log_record(std::string_view record);
// Puts TEXT, as it stands, in place of the current token of the journalled
// command line (FULLOG without its quoting).
void replace_token(std::string_view text);
// TEXT as the journal must hold it to read back unchanged: quoted, with
// inner quotes doubled, when the token reader would otherwise cut or
// interpret it; a blank text as a quoted blank.
std::string log_form(std::string_view text);
// A text answer accepted as typed: when the typed form would not read back
// as the same text (a "$" that a quote earlier on the typed line kept from
// aborting it, a leading "!" or "%"), its quoted form takes its place.
void journal_text_answer();
// Marks the journalled command as aborted by the abort key, so that a
// replay aborts it at the same point: AT_READ, the abort characters take
// the place of the parameter of the last read; otherwise (or when that read
// took back what it had read) they follow the line on a line of their own,
// for the next read.
void journal_abort_mark(bool at_read);

// NEWTRY(N) that shows the refusal of the value (REFUSAL, when given) once
// the journalled line is set back and before a command-input file's stop
// report, so that the refusal comes first wherever both are shown.
void new_try_showing(std::int32_t n, const std::function<void()>& refusal);

// True when the terminal input unit is no terminal that a person types at:
// an input file, a pipe, a here-document (and no picture window asks).
bool terminal_input_is_file();
// True while commands come from a file: a command-input file, or the
// terminal input unit read as a file and not stopped. Such input stops at
// its first refused answer, as a command-input file does.
bool reading_from_file();

// Says where reading of the command-input file on CURUNI stopped and how
// much of it is left (WHY: what stopped it), and marks the run as not
// having run all of it. Input then returns to the terminal; when the
// terminal input itself was that file, nothing more is read.
void leave_command_file(std::string_view why);
// leave_command_file for an answer that was not accepted: the report also
// names the line that gave it and the question it answered.
void leave_command_file_at_refusal();

// Message text put into the message buffer and issued with SEVERITY.
void issue_line(std::string_view text, std::int32_t severity);
// A line that refuses an answer: shown as SHWLIN shows it, but ended as a
// warning, so that it also reaches standard error.
void show_refusal(std::string_view text);
// Internal fault: LINE (if any) into the message buffer, system error NAME.
[[noreturn]] void internal_fault(std::string_view name, std::string_view line);

}  // namespace blm
