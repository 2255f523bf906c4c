// Command-input library: the program's command language as the user types
// it. Handlers ask for their parameters one at a time (NXTCOM, NXTALT,
// NXTINT, NXTREA, NXTTXT); the token reader cuts input lines into
// parameters, the reading calls check, prompt, default, help and ask again,
// and the accepted parameters are journalled in full form into the command
// log so that a log replays to the same model.
//
// Reading protocol: every reading call is followed by TRMNAT(); a handler
// abandons its command when TRMNAT() returns 1, calls NEWTRY(n) after
// reporting a refused value, and CMDEND() after each complete item of an
// item loop.
//
// Texts: an in-text is a std::string_view (trailing blanks do not count
// unless said); an out-text is a std::string& filled to its current size()
// (cut or blank-padded). Text arrays are spans of blank-padded strings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm {

// ---- Set-up and identification --------------------------------------------

// Start state of the library: NTRY tries per read, NMAX the integer limit,
// IUNIT the terminal input unit, OUNIT the prompt output unit. Installs the
// Ctrl+C handler (the abort hot key) and the four HELP entries.
void VOKINI(std::int32_t ntry, std::int32_t nmax, std::int32_t iunit, std::int32_t ounit);
// Identification: "VOKEIN", description, version, two blanks, date.
void VOKIDN(std::string& tag, std::string& descr, std::string& version, std::string& field4,
            std::string& field5, std::string& date);

// ---- Reading calls ----------------------------------------------------------

// Next command word of WORDS(1..N): IDX its index, or -1 when input ended.
// HELP is handled inside; an unaccepted word leaves TRMNAT() reporting 1.
void NXTCOM(std::int32_t& idx, std::string_view prompt, std::span<const std::string> words,
            std::int32_t n);
// Called once before the first NXTCOM of the command loop.
void CMDINI(std::int32_t code);

// Choice among ALTS(1..NALT) with default IDEF (0 none): IALT the index, or 0
// for an integer/real/text answer allowed by ALTINT/ALTREA/ALTTXT.
void NXTALT(std::int32_t& ialt, std::int32_t idef, std::string_view title,
            std::span<const std::string> alts, std::int32_t nalt);
// Twin of NXTALT that records the alternatives one by one for the picture
// window's menu; MODE, VALUES and FLAGS as the colour prompt uses them.
void NXTALM(std::int32_t& ialt, std::int32_t idef, std::int32_t mode, std::string_view title,
            std::span<const std::string> alts, std::span<const std::int32_t> values,
            std::span<const std::int32_t> flags, std::int32_t nalt);

void NXTINT(std::int32_t& ival, std::int32_t idef, std::string_view prompt);
void NXTREA(float& rval, float rdef, std::string_view prompt);
// TEXT filled to its size(); LEN the length of the answer.
void NXTTXT(std::string& text, std::int32_t& len, std::string_view deflt, std::string_view prompt);

// Setters for the next read only, and the answer registers.
void ALTINT();
void ALTREA();
void ALTTXT();
void INTOFF();
void REAOFF();
void TXTOFF();
void PUTINT(std::int32_t ival);
void PUTREA(float rval);
std::int32_t GETINT();
float GETREA();
void GETTXT(std::string& text, std::int32_t& len);
void DEFOFF();
void DEFON();
std::int32_t DEFTKN();

// ---- Abort test, new try, end of item ---------------------------------------

// 1 when the current command is terminated; runs the idle hook and the abort
// hot key (Ctrl+C) check.
std::int32_t TRMNAT();
// False when TRMNAT would find no abort and do nothing else that shows
// (its idle hook does nothing): no read or abort waits to be answered, and
// the hot key in force can have nothing to find (see
// InputSeam::AbortAfterAttention). A loop over many records tests this
// first and calls TRMNAT only when it is true.
bool abort_test_due();
// The command loop's brackets of a command, from its accepted word to its
// end, within which an abort that comes after the command changed the
// model waits (see TRMNAT); READS_ONLY as reads_model_only.
void begin_command(bool reads_only);
// The command in hand changes the model only right after its reads (the
// marks of a selection), and otherwise only reads it (prints, draws, writes
// a file), up to its end: an abort ends its work at once, as its log line,
// replayed whole up to its next read, leaves the same model.
void reads_model_only();
// After the work of a command (its log line written): an abort asked
// while the command was changing the model did not abandon it half done;
// now that it is complete, the abort is told and stops a command-input
// file, so that nothing after the command is run.
void end_command();
// Back up N (>= 1) parameters after a refused value.
void NEWTRY(std::int32_t n);
// End of an item: the next read skips the rest of the item up to ";".
void CMDEND();
// A part of a command that is whole without a ";" (one setting of SET
// DEFAULT): its journal line is written out, and the item counts as ended
// as at its ";" (the model may be saved there), while the line read goes
// on with the next part.
void item_complete();
// A selection is about to mark the records it hits (see
// InputSeam::SelectionStarts).
void selection_starts();
// True when the input now read (the terminal, standard input, a
// command-input file) may keep the program waiting for a line; and when
// its next line would wait now.
bool input_can_wait();
bool input_would_wait();
// Marks the current command as terminated.
void TRMSET();

// ---- Command log --------------------------------------------------------------

void WRILOG();
// Replaces the last token of the journalled line by TEXT (full form).
void FULLOG(std::string_view text);
// 1 when TEXT must be quoted in the log.
std::int32_t NEEDQT(std::string_view text);
// Queues a message line for the log (kind 2 "%% ", kind 1 "%  ", kind 0 a
// line of its own written at once).
void LogMsgLine(std::int32_t kind, std::string_view text);
void JOURON();
void JOUROF();
// Keeps what a handler answers for itself (numbers it takes, words it
// inserts) out of the command log while it lives: the command read so far
// is written first, and journalling is back as it was on every road out of
// the scope, so that the messages and answers that follow are journalled.
class JournalPause {
 public:
  JournalPause();
  ~JournalPause();
  JournalPause(const JournalPause&) = delete;
  JournalPause& operator=(const JournalPause&) = delete;

 private:
  std::int32_t journalled_;
};
// Unit UNIT is the command log (held: written out by flush_logs).
void LOGSET(std::int32_t unit);
void LOGOFF();
// True while the command log ends inside a command: lines of the command
// in hand are in it, its end is not yet.
bool log_inside_command();
// Written into the command log at once, whatever the journalling of the
// command in hand: TEXT as a message line ("%% " in front, which a replay
// skips); the abort characters on a line of their own, which end in a
// replay the command that the lines before them began.
void log_note(std::string_view text);
void log_abandon_mark();
// Writes out the buffers of the command log and the message log: at the
// end of every command, before a wait for input, before a shell command
// and the end of the run. A failure is reported as for a failed write.
void flush_logs();
// The command log written out and made durable (fdatasync): before a save
// point of the model file, so that the log holds, on the disk, every
// command that the saved model holds.
void sync_command_log();
// Reports a failed write (STATUS) of the command log, once for each log
// set by LOGSET: in the message window and on the terminal, and noted so
// that the run ends with a non-zero exit code. LOG names the log where its
// unit no longer does (a close that failed).
void report_log_failure(std::int32_t status, std::string_view log = {});
// The status of that failure for the log set by LOGSET, 0 when none: the
// log then lacks lines of what the run did.
std::int32_t command_log_failure();
// Says once that the connection to the display was lost: no picture is
// shown any more and no input comes from the windows. The run then ends
// with a non-zero exit code (gui::display_lost()).
void report_lost_display();

// ---- Command-input files and the model-file name prompt ------------------

void CMDFIL(std::int32_t unit, std::string_view ext);
// True once a command-input file has been left before all of it was run
// (an answer not accepted, a line too long, the file ending inside a
// command): the run did not do all it was asked. Terminal input that is
// no terminal (an input file, a pipe, a here-document) counts as such a
// file.
bool command_file_cut_short();
// ... by the abort key (Ctrl+C) or a termination request.
bool command_file_stopped_by_abort();
// Stops reading the command-input file, when one is being read, as an
// answer it gave that was not accepted stops it: WHY, the file, the line
// and the lines not read are reported, input returns to the terminal (or,
// in an unattended run, to the EXIT road; when the terminal input was the
// file, the input ends) and what the current command still asks for reads
// the abort characters. Nothing happens while input is interactive.
void stop_command_file(std::string_view why);
// A file the run reads its commands from at start-up, with the words that
// name it in messages ("COMMAND INPUT FILE" or "INPUT FILE").
struct StartUpInputFile {
  std::string path;
  std::string kind;
};
// The files named by the options COMMAND-FILE (EXT its default extension)
// and INPUT-FILE, in the order they are read: the command file first, then
// the input file in place of the terminal. Empty when neither is named.
std::vector<StartUpInputFile> start_up_input_files(std::string_view ext);
// Start-up: true when every file of start_up_input_files can be read;
// otherwise says why the first that cannot be read cannot, and returns
// false.
bool start_up_input_readable(std::string_view ext);
// True when PATH is the very file named by INPUT-FILE or COMMAND-FILE (EXT
// the command file's default extension), whatever path names it.
bool is_start_up_input(std::string_view ext, std::string_view path);
std::int32_t FRCEXT(std::string_view setting);
void DBFPRM(std::string_view label, std::string& prefix, std::string& name, std::string& status,
            std::int32_t& given, std::int32_t& ierr);

// ---- Inserted input and settings ----------------------------------------------

void INSTXT(std::string_view text);
// Replaces the last N parameters of the journalled line by the first word
// of TEXT. False, with the line left as it was, when some of them have
// already been written (a comment line or a message came between them).
bool VOKRLG(std::string_view text, std::int32_t n);
void PUTLIN(std::string_view line);
void PICWIN(std::int32_t on);
void PICSTA(std::int32_t& on);
void NULWIN(std::int32_t flag);
// The "#" command: resume reading the command-input file on UNIT.
void DONEXT(std::int32_t unit);
void SETINP(std::int32_t unit, std::int32_t count);
void COMHOK();

// ---- HELP -----------------------------------------------------------------------

// A HELP menu callback is registered in the call interface and called by
// name with the chosen entry name (60 characters).
using HelpCallback = void (*)(std::string& name);
void HLPINS(std::string_view name, HelpCallback routine, std::int32_t& status);
void HLPCMD();
// The four callbacks installed by VOKINI.
void HLPSUP(std::string& name);
void HLPSYN(std::string& name);
void HLPKEY(std::string& name);
void HLPSTA(std::string& name);

// ---- Token reader and shared services ------------------------------------------

void GETPAR(std::string_view prompt, std::int32_t& help);
// One input line into LINE (filled to its size(), 512 in use).
void GETLIN(std::int32_t unit, std::string& line, std::int32_t& eof, std::int32_t& status);
void GETCAI(char& c, std::int32_t& q, std::int32_t& iq);
void PUTCAR(char c, std::int32_t& q);
void GETCAO(char& c, std::int32_t& iq);
// One line to the message window and message log, never to the command log.
void SHWLIN(std::string_view text);
// A blank and PROMPT to UNIT without ending the line (while prompts echo).
void PRMOUT(std::int32_t unit, std::string_view prompt);
std::int32_t INTACT();
void INPTRM();
void TXTCAS(std::string_view option);

// ---- Word matching, number conversion, prompt lines ------------------------------

std::int32_t ABBMAT(std::string_view word, std::string_view key);
std::int32_t ABBLST(std::string_view word, std::span<const std::string> keys, std::int32_t n);
double CNVDBL(std::string_view text, std::int32_t& status);
std::int32_t CNVINT(std::string_view text, std::int32_t& status);
float CNVREA(std::string_view text, std::int32_t& status);
// Compact text form of VALUE, 24 characters, left-adjusted.
std::string REAFMT(float value);
// The form a real takes in the command log: the compact form when it reads
// back to the same 32-bit value, else the shortest general form (up to nine
// significant digits) that does; 24 characters, left-adjusted.
std::string exact_real_text(float value);
void PRMBLD(std::string& line, std::int32_t& used, std::string_view prompt, std::string_view deflt,
            std::int32_t hasdef);

}  // namespace blm
