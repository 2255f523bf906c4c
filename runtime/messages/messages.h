// Message library NOTIKA: how every part of the system tells the user
// something. A caller adds lines to the message buffer (MSGPUT), fills the
// "$" fields of those lines in the order they stand (MSGTXT, MSGINT, MSGPRE),
// may append to the last line (MSGAPT, MSGAPI, MSGAPR), and issues the
// message with a severity (MSGUSE), which routes every line to the command
// log, the message window and the message log, and empties the buffer.
//
// Field syntax in a buffer line: a run of n "$" is an integer field of width
// n; "$$$.$$" is a fixed field (F), "$$E$$" / "$$F$$" / "$$G$$" an E, F or G
// field, and a "." or "E"/"F"/"G" written directly in front of a "$" run
// belongs to the field ("NODE$$$" holds an E field of width 4).
//
// Levels: severity -1 and 99 use the default level, 0..98 are the level,
// 100.. are level+100 and count as "severe" (an error then raises the error
// box), -100 is a special message at level 0 that never goes to the command
// log. A level L prints with a prefix of NSTARS-L blanks and L stars.
//
// Misuse of a routine is an illegal-use report (MSGILL) that ends the run
// unless the call just before it was MSGILL("NO ABORT", ...). Internal
// inconsistencies anywhere in the system end in MSGSYS.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// --- set-up and settings -------------------------------------------------

// Initialise the library: message-log unit IUNIT (0 or less: none), NSTARS
// (width of the star prefix) and MSTARU (highest level, at most 10). Both
// may be corrected in the caller's variables.
void NOTIKA(std::int32_t iunit, std::int32_t& nstars, std::int32_t& mstaru);
// Default level for severities -1 and 99 (clamped to 0..MSTARU with a report).
void MSGDSU(std::int32_t lstaru);
// Command-log switch (non-zero: on) and the lowest level logged (-1: all).
void MSGPOP(std::int32_t isw, std::int32_t ilev);
// OPTION "OFF" switches levels 0..LEVEL off (counted), "ON" back on, "RESET"
// clears every counter. Any other option stops the program.
void MSGLVL(std::string_view option, std::int32_t level);
// Lowest error level and lowest warning level (IWAR must be below IERR).
void MSGSEV(std::int32_t ierr, std::int32_t iwar);
// IFLAG 0 marks the library initialised; any other value checks that it is.
void MSGICK(std::int32_t iflag);

// --- building a message --------------------------------------------------

// Adds TEXT as a new line; a text longer than 80 characters is split into
// continuation lines marked with "&".
void MSGPUT(std::string_view text);
// Fill the next field; with no field left, append after one blank.
void MSGTXT(std::string_view text);
void MSGINT(std::int32_t ival);
void MSGIFL(std::int32_t ival);
void MSGPRE(float rval);
// Append to the last line after NBLANK blanks, wrapping at a blank when the
// line is full.
void MSGAPT(std::int32_t nblank, std::string_view text);
void MSGAPI(std::int32_t nblank, std::int32_t ival);
// RVAL as the real-to-text conversion gives it in STYLE (e.g. "Pretty") with
// NDIG significant digits (0: 6).
void MSGAPR(std::int32_t nblank, float rval, std::string_view style, std::int32_t ndig);
// Takes line 1 out of the buffer into TEXT (filled to its size); LEN its
// trimmed length, or -1 and a blank TEXT when the buffer is empty.
void MSGGET(std::string& text, std::int32_t& len);
// Empties the buffer.
void MSGCLR();
// Finds the next field from the search position: its LINE and COL (from 1),
// WIDTH, decimals NDEC and KIND ('I', 'F', 'E', 'G'); KIND blank when none.
void FINDLC(std::int32_t& line, std::int32_t& col, std::int32_t& width, std::int32_t& ndec,
            char& kind);

// --- issuing and routing -------------------------------------------------

// Issues the buffer with severity ISEV and empties it.
void MSGUSE(std::int32_t isev);
// As MSGUSE, and the message is copied to standard error as one with stars
// is, whatever its level: a line that belongs to the starred message
// before it, such as where the fault it names was found.
void issue_with_copy(std::int32_t isev);
// ICODE -1 routes one line (IKIND >= 0 also to the command log); ICODE 0, 1,
// 2 (or 100, 101, 102) ends a message of class information, warning, error
// (102 shows the error box); 110 ends a special message. The lines of a
// message that ends as a warning or an error, or that MSGUSE issued with a
// level of 1 or more (a message with stars), are copied to standard error
// at its end.
void MSGOUT(std::int32_t icode, std::int32_t ikind, std::string_view text);
// Writes one line (cut at line feeds into records) to the message log. The
// log collects its lines in a buffer; flush_message_log writes them out.
void MSGWLG(std::string_view text);
// Makes UNIT the message log's unit (0: none) and returns the one before:
// for the steps of a run before its message log is opened, whose unit is
// then still the terminal that the message window writes.
std::int32_t set_message_log_unit(std::int32_t unit);
// Writes TEXT as one line on standard error, unless standard error is the
// very file standard output writes to (a terminal, or "2>&1"), where the
// line is already shown. A failed write is passed over.
void copy_to_standard_error(std::string_view text);

// Writes out what the message log holds in its buffer (at the end of a
// command, before a wait for input, at a save point). A failure is told on
// the terminal once a run, as for a failed line.
void flush_message_log();

// --- reports -------------------------------------------------------------

// System error in routine NAME: reports with the buffered lines, runs the
// windup, the walkback and ends the run with code 1.
[[noreturn]] void MSGSYS(std::string_view name);

// A model file that is damaged, or that can no longer be read or written:
// not a fault of the program, so no system error. The lines in the buffer
// (the database's message) follow "MODEL FILE ERROR IN ROUTINE:" with NAME
// and STATUS; then the windup, which leaves the file as it was at its last
// save point, and exit code 1, without a walkback. Never returns.
[[noreturn]] void model_file_failure(std::string_view name, std::int32_t status);
// Illegal use of a library routine NAME, explained by TEXT and IVAL, written
// on the standard output unit. Ends the run unless armed by a preceding
// MSGILL("NO ABORT", ...). Returns for "NO ABORT" itself.
void MSGILL(std::string_view name, std::string_view text, std::int32_t ival);
// Adds the text of input/output status IOS as a new buffer line.
void MSGOPR(std::int32_t ios);

// Identification of the library (tag, description, version, two blank
// texts, date), each filled to its text's size.
void MSGIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

// --- state ---------------------------------------------------------------

// The library's one state block. NOTIKA sets it up; message_state() =
// MessageState{} gives the load-time state (for tests).
struct MessageState {
  static constexpr int kLines = 24;
  static constexpr int kLineLength = 80;
  std::int32_t log_unit = 0;
  std::int32_t command_log_switch = 0;
  std::int32_t line_limit = kLines;
  std::int32_t line_length = kLineLength;
  std::int32_t line_count = 0;
  std::int32_t search_pos = 1;  // J, 1..1921
  std::int32_t buffer_size = kLines * kLineLength;
  std::int32_t nstars = 0;
  std::int32_t mstaru = 0;
  std::int32_t default_level = 0;
  std::int32_t lowest_logged_level = 0;
  std::array<std::int32_t, 11> level_off{};  // switch counters of levels 0..10
  std::int32_t iwar = 2;
  std::int32_t ierr = 4;
  // The buffer as one string of 24 lines of 80 characters; lines beyond the
  // line count keep what an earlier message left in them.
  std::string buffer = std::string(kLines * kLineLength, ' ');
  bool initialised = false;  // MSGICK
  bool abort_on_report = true;  // MSGILL: false after "NO ABORT"
  std::int32_t fatal_depth = 0;  // MSGSYS / stopping MSGILL reports in progress
  // Copies of the lines written to the message window since the last end
  // of message (MSGOUT).
  std::int32_t window_count = 0;
  std::array<std::string, kLines> window_lines{};
  // A write to the message log has failed and was reported (once a run).
  bool log_failed = false;
  // Messages issued (MSGUSE) so far: whether any came between two points.
  std::int64_t issued = 0;
  // The lines routed since the last end of message, for the copy on
  // standard error, and whether MSGUSE asked for that copy.
  std::string error_copy;
  bool copy_requested = false;
};
MessageState& message_state();

}  // namespace blm
