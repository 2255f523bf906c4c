// Record-oriented input/output run time: the unit table through which every
// file of the system is read and written.
//
// Units 1..99 exist. Units 5 and 6 start connected to standard input and
// standard output; opening them with a file name replaces that connection,
// and closing them restores it. Every other unit is connected by open() and
// disconnected by close() (or by exit_all()). Units 5 and 6 write each
// record at once (also when connected to a file) until they are held; other
// units collect output in a buffer that close(), flush(), flush_all(),
// exit_all() and the end of the process write out. A held unit (a log
// file, see hold()) is passed over by flush_unheld(), which goes before
// output to the terminal.
//
// Kinds of connection:
//  - sequential formatted: a record is a line of text ended by a newline
//    (a carriage return before the newline is dropped on reading). Carriage
//    control is not interpreted: a leading blank is just a blank.
//  - sequential unformatted: each record is framed by its byte length as a
//    4-byte little-endian integer before and after the data.
//  - direct access: fixed-length records of `recl` bytes numbered from 1,
//    read and written with pread/pwrite and no allocation per call.
//
// Every operation returns a status: 0 success, -1 end of file, or one of the
// positive codes below, whose texts the utility library's IOSTXT gives.
//
// Format texts are the standard edit descriptors, given at run time:
//   Iw Iw.m Fw.d Ew.d Ew.dEe Dw.d Gw.d Aw A nX 'text' "text" / : kP BN BZ
//   SP SS S, with repeat counts and nested groups, e.g. "(1X,4E16.8)".
// Blanks in a format text are ignored ("(I 5)" is "(I5)"). When items remain
// after the last descriptor, the record ends and the format starts again at
// its last top-level group (or at its beginning). A number that does not fit
// its width is written as asterisks. Reals are formatted from their exact
// binary value, rounded to nearest with halfway cases to even (0.125 in
// F5.2 is 0.12, 0.375 is 0.38).
// Numeric input ignores blanks (BN) unless BZ is given; a field without a
// decimal point read with Fw.d, Ew.d, Dw.d or Gw.d gets d implied decimals;
// an all-blank field (or a lone sign or point) reads as 0; an exponent may be
// written with E, D or a bare sign ("1.5-3"). A number too large for its
// kind is refused (kInputConversion), never read as infinity; one too small
// reads as 0. The blanks that pad a short record are never read as zeros.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace blm::fio {

// ---------------------------------------------------------------------------
// Status codes
// ---------------------------------------------------------------------------
inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kEndOfFile = -1;
inline constexpr std::int32_t kDuplicateFile = 21;           // DUPLICATE FILE SPECIFICATIONS
inline constexpr std::int32_t kInputRecordTooLong = 22;      // INPUT RECORD TOO LONG
inline constexpr std::int32_t kBackspaceError = 23;          // BACKSPACE ERROR
inline constexpr std::int32_t kRecordOutsideRange = 25;      // RECORD NUMBER OUTSIDE RANGE
inline constexpr std::int32_t kNotOpen = 26;                 // OPEN OR DEFINE FILE REQUIRED
inline constexpr std::int32_t kCloseError = 28;              // CLOSE ERROR
inline constexpr std::int32_t kFileNotFound = 29;            // FILE NOT FOUND
inline constexpr std::int32_t kOpenFailure = 30;             // OPEN FAILURE
inline constexpr std::int32_t kMixedAccess = 31;             // MIXED FILE ACCESS MODE
inline constexpr std::int32_t kInvalidUnit = 32;             // INVALID LOGICAL UNIT NUMBER
inline constexpr std::int32_t kEndfileError = 33;            // ENDFILE ERROR
inline constexpr std::int32_t kUnitAlreadyOpen = 34;         // UNIT ALREADY OPEN
inline constexpr std::int32_t kNonExistentRecord = 36;       // ATTEMPT TO ACCESS NON-EXISTENT RECORD
inline constexpr std::int32_t kInconsistentRecordLength = 37;// INCONSISTENT RECORD LENGTH
inline constexpr std::int32_t kWriteError = 38;              // ERROR DURING WRITE
inline constexpr std::int32_t kReadError = 39;               // ERROR DURING READ
inline constexpr std::int32_t kFileNameError = 43;           // FILE NAME SPECIFICATION ERROR
inline constexpr std::int32_t kInconsistentRecordType = 44;  // INCONSISTENT RECORD TYPE
inline constexpr std::int32_t kKeywordValueError = 45;       // KEYWORD VALUE ERROR IN OPEN STATEMENT
inline constexpr std::int32_t kInconsistentOpenClose = 46;   // INCONSISTENT OPEN/CLOSE PARAMETERS
inline constexpr std::int32_t kWriteToReadonly = 47;         // WRITE TO READONLY FILE
inline constexpr std::int32_t kInfiniteFormatLoop = 60;      // INFINITE FORMAT LOOP
inline constexpr std::int32_t kFormatTypeMismatch = 61;      // FORMAT/VARIABLE-TYPE MISMATCH
inline constexpr std::int32_t kFormatSyntax = 62;            // SYNTAX ERROR IN FORMAT
inline constexpr std::int32_t kOutputConversion = 63;        // OUTPUT CONVERSION ERROR
inline constexpr std::int32_t kInputConversion = 64;         // INPUT CONVERSION ERROR
inline constexpr std::int32_t kRecordOverflow = 66;          // OUTPUT STATEMENT OVERFLOWS RECORD
inline constexpr std::int32_t kTooMuchData = 67;             // INPUT STATEMENT REQUIRES TOO MUCH DATA
inline constexpr std::int32_t kAccessNotAllowed = 600;       // ACCESS NOT ALLOWED
inline constexpr std::int32_t kFileAlreadyExists = 601;      // FILE ALREADY EXISTS
inline constexpr std::int32_t kTooManyOpenFiles = 603;       // TOO MANY OPEN FILES
inline constexpr std::int32_t kBadUnformattedFile = 605;     // ILLEGAL STRUCTURE FOR UNFORMATTED FILE
inline constexpr std::int32_t kLockedAgainstWriting = 607;   // FILE READ-ONLY OR LOCKED AGAINST WRITING
inline constexpr std::int32_t kNoSpace = 608;                // NO SPACE LEFT ON DEVICE
inline constexpr std::int32_t kFileTooLarge = 609;           // FILE TOO LARGE (the file-size limit)
inline constexpr std::int32_t kNotOpenForReading = 612;      // FILE NOT OPEN FOR READING OR FILE LOCKED
// A read of a stream ended by a signal (see InterruptibleReads); its reader
// acts on it, so it has no text of its own.
inline constexpr std::int32_t kInterrupted = 9100;

inline constexpr std::int32_t kFirstUnit = 1;
inline constexpr std::int32_t kLastUnit = 99;
inline constexpr std::int32_t kStdIn = 5;
inline constexpr std::int32_t kStdOut = 6;

// ---------------------------------------------------------------------------
// Items of formatted transfers
// ---------------------------------------------------------------------------

// A value written through a format: a 32-bit integer, a 32-bit real, a
// double or a text. Texts are viewed, not copied: keep them alive for the
// call.
struct Item {
  enum class Kind : std::uint8_t { Int, Real, Double, Text };
  Kind kind;
  std::int32_t i = 0;
  float r = 0.0f;
  double d = 0.0;
  std::string_view t;

  Item(std::int32_t v) : kind(Kind::Int), i(v) {}
  Item(float v) : kind(Kind::Real), r(v) {}
  Item(double v) : kind(Kind::Double), d(v) {}
  Item(std::string_view v) : kind(Kind::Text), t(v) {}
  Item(const std::string& v) : kind(Kind::Text), t(v) {}
  Item(const char* v) : kind(Kind::Text), t(v) {}
};

// A variable read through a format. A text receives a field of its current
// size (like a fixed-length character variable).
struct OutItem {
  enum class Kind : std::uint8_t { Int, Real, Double, Text };
  Kind kind;
  void* p;

  OutItem(std::int32_t& v) : kind(Kind::Int), p(&v) {}
  OutItem(float& v) : kind(Kind::Real), p(&v) {}
  OutItem(double& v) : kind(Kind::Double), p(&v) {}
  OutItem(std::string& v) : kind(Kind::Text), p(&v) {}
};

// ---------------------------------------------------------------------------
// Connecting units
// ---------------------------------------------------------------------------

// What open() is asked. Words are compared case-blind, trailing blanks
// ignored; an unknown word gives kKeywordValueError.
struct OpenSpec {
  // File name (trailing blanks ignored). Must be empty for SCRATCH and
  // non-empty otherwise.
  std::string_view file = {};
  // OLD (must exist: else kFileNotFound), NEW (must not exist: else
  // kFileAlreadyExists), UNKNOWN (open or create), REPLACE (create or
  // truncate), SCRATCH (unnamed file, deleted when closed).
  std::string_view status = "UNKNOWN";
  // SEQUENTIAL or DIRECT.
  std::string_view access = "SEQUENTIAL";
  // FORMATTED or UNFORMATTED; empty: FORMATTED for sequential access,
  // UNFORMATTED for direct access.
  std::string_view form = "";
  // Record length in bytes: required (> 0) for DIRECT; for sequential files
  // it is accepted and not used.
  std::int32_t recl = 0;
  // ASIS or REWIND (at the start) or APPEND (at the end).
  std::string_view position = "ASIS";
  // READ, WRITE or READWRITE; empty: READWRITE when the file permits it,
  // else READ.
  std::string_view action = "";
  // A file written whole or not at all (sequential, status NEW or REPLACE,
  // or OLD with position APPEND): it is made under a temporary name beside
  // FILE (see runfiles.h; for APPEND it starts as a copy of FILE) and gets
  // the name FILE only from close(Keep), once all that was written is on
  // disk. Any other close, exit_all and the end of the process remove it;
  // so does a close (Keep) after a failed write, which returns that failure.
  bool staged = false;
  // A file this process alone may have open while the unit is connected:
  // the open takes an advisory lock of the open file (not of its name, so
  // a link or another spelling of the path is the same file), which the
  // system drops when the process ends however it ends. A file that
  // another process holds gives kLockedAgainstWriting and is left as it
  // was: not made, cut or written. A file this process holds by claim()
  // is taken over. Not with SCRATCH or staged (kInconsistentOpenClose).
  // On a file system without locks the file is opened unlocked.
  bool exclusive = false;
};

// Connects UNIT to a file. A file that cannot be positioned (a pipe, a
// terminal, a socket) is read in order as standard input is: opened with
// status OLD and no action it is opened for reading only; rewind() before
// its first read is allowed, any other positioning and count_records()
// give kBackspaceError; a line read that a signal interrupts while it
// waits gives kInterrupted. A unit already connected to a file by open()
// gives kUnitAlreadyOpen (units 5 and 6 in their standard connection may be
// opened); a file already connected to another unit gives kDuplicateFile,
// since two buffers on one file would overwrite each other. A directory
// gives kOpenFailure. Returns the status.
std::int32_t open(std::int32_t unit, const OpenSpec& spec);

// KeepWithBackup is Keep, and a staged file's close keeps the file it
// replaces as NAME.bak (see put_in_place).
enum class Disposition : std::uint8_t { Default, Keep, KeepWithBackup, Delete };

// The identity of a file (its device and inode), whatever its name.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// Holds the existing file FILE for this process with the lock of an
// exclusive open, apart from any unit: while a run moves or closes a file
// (a backup rename, a model closed to be opened again), no other process
// can take it. A file that a unit of this process holds exclusively stays
// held when that unit is closed. The claim lasts until an exclusive open
// of the file takes it over, release_claim() or the end of the process.
// kOk when FILE does not exist (nothing is claimed; ID, if given, stays
// empty) or is now held (ID: the file's identity); kLockedAgainstWriting
// when another process holds it; else the status of the failed open.
std::int32_t claim(std::string_view file, FileId* id = nullptr);

// Drops the claim of the file ID (nothing when there is none).
void release_claim(const FileId& id);

// Drops every claim.
void release_claims();

// True when another process holds the file FILE (see OpenSpec::exclusive).
bool held_elsewhere(std::string_view file);

// Flushes and disconnects UNIT. Default keeps a named file and deletes a
// scratch file or a staged one; Keep on a scratch file gives
// kInconsistentOpenClose; Keep on a staged file gives it its name (see
// OpenSpec::staged) and returns the first failure that prevented it. Closing
// a unit that is not connected is not an error. Units 5 and 6 go back to
// standard input and output.
std::int32_t close(std::int32_t unit, Disposition disposition = Disposition::Default);

// Gives the finished file TEMP the name NAME in one rename, over an older
// NAME: that name holds a whole file at every moment, the older one until
// the rename and TEMP after it, also when the process is killed in
// between. With BACKUP the older NAME is kept as NAME.bak first, in place
// of an older backup: a second name of it (a link, or on a file system
// without links a whole copy) made under a temporary name (a run file,
// runfiles.h), then renamed over NAME.bak. A backup that cannot be made,
// or that would be or replace a command-input file (read_only.h), is left
// out: the older file is then replaced without one. kOk, or the status of
// the failed rename; NAME is then as it was (NAME.bak, when made, holds it
// too) and TEMP is left for its caller to remove.
std::int32_t put_in_place(const std::string& temp, const std::string& name, bool backup);

// True when UNIT is connected (units 5 and 6 always are).
bool is_open(std::int32_t unit);

// The status of the first write to UNIT since it was connected that
// failed, whether or not a caller heard of it (kOk when none, and for a
// unit that is not connected): a file whose writer heard of a failure and
// went on has a hole.
std::int32_t write_failure(std::int32_t unit);

// NAME kept as NAME.bak while it keeps its own name, in two steps: a
// second name of it (or a whole copy where links cannot be made) under a
// run-file name, PATH, then that put over an older NAME.bak in one rename.
// 0, or the status of the failure (the second name is then gone and
// NAME.bak as it was).
std::int32_t backup_second_name(const std::string& name, std::string& path);
std::int32_t put_backup(const std::string& second, const std::string& name);

// The status of an open, and of a write, that failed with the system's
// error number ERROR.
std::int32_t open_status(int error);
std::int32_t write_status(int error);

// OPENED: whether UNIT is connected; NAME: its file name (empty for a
// scratch file or a standard connection; for a staged file the name it is
// to get). Returns kInvalidUnit for a unit
// outside 1..99, else 0.
std::int32_t inquire_unit(std::int32_t unit, bool& opened, std::string& name);

// Gives the file connected to UNIT the name NAME in one rename, over an
// existing file only with REPLACE (else kFileAlreadyExists); the unit stays
// connected to it under that name. 0, or the status of the failure.
std::int32_t rename_unit_file(std::int32_t unit, const std::string& name, bool replace);

// True when NAME (trailing blanks ignored) names an existing file that
// cannot be positioned: a pipe, a terminal, a socket.
bool names_unpositioned_file(std::string_view name);

// EXISTS: whether the file exists; OPENED and UNIT: whether, and on which
// unit, it is connected (UNIT -1 when not). Trailing blanks of NAME ignored.
std::int32_t inquire_file(std::string_view name, bool& exists, bool& opened, std::int32_t& unit);

// Sequential files: back to the start; one record back; end the file at the
// current position (what follows is removed).
std::int32_t rewind(std::int32_t unit);
std::int32_t backspace(std::int32_t unit);
std::int32_t endfile(std::int32_t unit);

// The records of the sequential formatted file on UNIT begun before its
// current position (BEFORE: also one whose read stopped inside it) and
// from it to the end (AFTER), a last record without its newline counting
// as one; the position does not move.
std::int32_t count_records(std::int32_t unit, std::int32_t& before, std::int32_t& after);

// RECORDS: the formatted records read from UNIT since it was connected
// (units 5 and 6 in their standard connection: since the start of the
// process); AT_END: whether the last read met the end of the file. For
// what cannot be counted ahead: a pipe, standard input.
std::int32_t records_read(std::int32_t unit, std::int64_t& records, bool& at_end);

// Writes out every unit's buffered output.
void flush_all();

// Makes UNIT, connected to a file, a held unit: its records collect in its
// buffer (also on units 5 and 6) and reach the file when its owner calls
// flush() or sync(), when the buffer is full, at flush_all(), close(),
// exit_all() and the end of the process. It stays held until it is
// closed. For log files that are flushed once per command rather than per
// record. kNotOpen for a unit without a file.
std::int32_t hold(std::int32_t unit);

// Writes out the buffered output of every unit that is not held: what may
// have to come before a line written to the terminal.
void flush_unheld();

// Writes out UNIT's buffered output now. Returns the status of that write
// (0 when nothing was waiting); the bytes of a failed write are dropped, so
// a failure is reported by exactly one call.
std::int32_t flush(std::int32_t unit);

// flush(), then the file's data made durable (fdatasync): what was written
// before a status of 0 survives a crash of the machine. A file that nothing
// changed through its unit since the last good sync is not synced again.
std::int32_t sync(std::int32_t unit);

// The number of fdatasync calls sync() has made in this process. For tests.
std::int64_t sync_count();

// BYTES: the length of the file UNIT is connected to, buffered output
// included.
std::int32_t file_length(std::int32_t unit, std::int64_t& bytes);

// Direct access: the file ends after record RECORDS (0: empty).
std::int32_t truncate_direct(std::int32_t unit, std::int32_t records);

// Flushes and closes every unit (scratch files are deleted), then ends the
// process through the process-exit function with CODE. Returns only when
// that function was replaced by one that returns.
void exit_all(std::int32_t code);

// The process-exit function called last by exit_all (std::exit by default).
// nullptr restores the default. For tests.
using ProcessExit = void (*)(int code);
void set_process_exit(ProcessExit fn);

// ---------------------------------------------------------------------------
// Formatted sequential records
// ---------------------------------------------------------------------------

// Writes one record holding TEXT.
std::int32_t write_record(std::int32_t unit, std::string_view text);

// Writes TEXT without ending the record and sends it out at once (a prompt
// that the answer follows on the same line). The next record written on the
// unit continues this one.
std::int32_t write_prompt(std::int32_t unit, std::string_view text);

// The process's own terminal side, whatever unit 6 is connected to (the
// message log takes unit 6 once a run has started): TEXT goes straight to
// the standard output stream, followed by a newline when END_LINE is set.
std::int32_t write_console(std::string_view text, bool end_line);

// A batch of console lines (nested calls count): while one is open and
// standard output is no terminal, what goes to standard output is collected
// and written in pieces of about 64 KiB, at the end of the batch, by
// flush_console(), before a read of standard input and at flush_all() and
// exit_all(). For the many short progress lines of a long command; at a
// terminal every line still goes out at once.
void begin_console_batch();
void end_console_batch();

// Writes out the collected lines now: what has to be out before something
// is said elsewhere (on standard error) or the program waits. A failed write
// is returned by the next write to standard output.
void flush_console();

// Keeps a console batch open for the life of the object.
class ConsoleBatchScope {
 public:
  ConsoleBatchScope() { begin_console_batch(); }
  ~ConsoleBatchScope() { end_console_batch(); }
  ConsoleBatchScope(const ConsoleBatchScope&) = delete;
  ConsoleBatchScope& operator=(const ConsoleBatchScope&) = delete;
};

// True when standard input is a terminal, that is a person types the input.
bool console_is_interactive();

// One line straight from standard input, a byte at a time (nothing after
// its end is taken from the descriptor), without its newline. A line longer
// than LONGEST is none: its rest is passed over, never held.
std::string read_console_line(std::size_t longest);

// While one is alive, a read of a unit read in order (standard input, a
// pipe) that has to wait for input can be ended by the signals SIGNALS: it
// ends with kInterrupted as soon as STOP() is true, also when it already
// was before the read began waiting, and what it had read of a line is
// dropped. The signals' handlers only set what STOP() reads. While one is
// alive the signals restart no call they break into (a wait that found a
// line which the terminal then dropped must not go on waiting); the
// transfers other than these reads repeat such a call themselves.
class InterruptibleReads {
 public:
  InterruptibleReads(int signal, bool (*stop)());
  InterruptibleReads(std::initializer_list<int> signals, bool (*stop)());
  ~InterruptibleReads();
  InterruptibleReads(const InterruptibleReads&) = delete;
  InterruptibleReads& operator=(const InterruptibleReads&) = delete;

 private:
  static constexpr std::size_t kMostSignals = 4;
  struct Restarted {
    int signal = 0;
    int flags = 0;
  };
  std::array<Restarted, kMostSignals> restarted_{};
  std::size_t restarted_count_ = 0;
  std::array<int, kMostSignals> previous_signals_{};
  bool (*previous_stop_)();
};

// Where the next byte written to UNIT goes, its buffered bytes counted,
// without asking the system (-1 for a unit not open): whoever must tell
// whether a unit was written since a moment can keep this.
std::int64_t write_position(std::int32_t unit);

// True when the next read of UNIT would have to wait: a unit in its
// standard-input connection (or a pipe) whose buffer holds no whole record
// and whose descriptor has nothing ready to be read (the end of the input
// counts as ready).
bool read_would_wait(std::int32_t unit);
// True when a read of UNIT may ever have to wait: a terminal, a pipe, a
// FIFO or a socket read in order (a file on the disk never waits).
bool can_wait(std::int32_t unit);

// The most characters of one record a formatted read takes into memory.
inline constexpr std::size_t kMaxRecordLength = std::size_t{1} << 20;

// What a read does with the rest of a record longer than its limit: Stop
// leaves it unread where it is (the run is to stop reading there; a later
// read of the unit passes over it first), PassOver reads and drops it, so
// that the next read begins with the next record.
enum class LongRecord : std::uint8_t { Stop, PassOver };

// Reads the next record into LINE (without its newline; a carriage return
// before the newline is dropped). -1 at the end of the file. A record of
// more than LIMIT characters gives kInputRecordTooLong with its first
// LIMIT + 1 characters in LINE; it counts as read (records_read,
// count_records), and its rest is never held in memory.
std::int32_t read_record(std::int32_t unit, std::string& line, std::size_t limit = kMaxRecordLength,
                         LongRecord rest = LongRecord::Stop);

// As read_record, but LINE views the record where it is held: valid until
// the next transfer on the unit or the next call of this routine. START:
// the offset in the file where the record begins (for seek). For readers of
// many short records.
std::int32_t read_record_view(std::int32_t unit, std::string_view& line, std::int64_t& start);

// Positions a sequential unit that is not a standard stream at OFFSET, an
// offset that read_record_view gave for a record of the same file: the next
// read reads the record there.
std::int32_t seek(std::int32_t unit, std::int64_t offset);

// Writes ITEMS through FORMAT: one or more records.
std::int32_t write(std::int32_t unit, std::string_view format, std::span<const Item> items);
std::int32_t write(std::int32_t unit, std::string_view format, std::initializer_list<Item> items = {});

// Reads ITEMS through FORMAT from one or more records. A record shorter than
// the format needs reads as if padded with blanks.
std::int32_t read(std::int32_t unit, std::string_view format, std::span<const OutItem> items);
std::int32_t read(std::int32_t unit, std::string_view format, std::initializer_list<OutItem> items);

// ---------------------------------------------------------------------------
// Internal (in-memory) formatted transfers
// ---------------------------------------------------------------------------

// Writes ITEMS through FORMAT into TEXT, a record of TEXT.size() characters:
// the result is blank-padded to that size; output beyond it, or a second
// record ("/"), gives kRecordOverflow. On failure TEXT is unchanged.
std::int32_t write_internal(std::string& text, std::string_view format, std::span<const Item> items);
std::int32_t write_internal(std::string& text, std::string_view format, std::initializer_list<Item> items);

// Formats ITEMS through FORMAT and returns the text, records separated by
// '\n', without padding. STATUS (if given) receives the status; on failure
// the text so far is returned.
std::string format(std::string_view format, std::span<const Item> items, std::int32_t* status = nullptr);
std::string format(std::string_view format, std::initializer_list<Item> items, std::int32_t* status = nullptr);

// Reads ITEMS through FORMAT from TEXT (one record).
std::int32_t read_internal(std::string_view text, std::string_view format, std::span<const OutItem> items);
std::int32_t read_internal(std::string_view text, std::string_view format, std::initializer_list<OutItem> items);

// ---------------------------------------------------------------------------
// Unformatted sequential records
// ---------------------------------------------------------------------------

// Writes DATA as one record.
std::int32_t write_unformatted(std::int32_t unit, std::span<const std::byte> data);

// Reads the next record into OUT from its start. A longer record has its
// rest skipped; a shorter one gives kTooMuchData (OUT keeps the bytes read).
// RECORD_LENGTH (if given) receives the record's length. -1 at the end.
std::int32_t read_unformatted(std::int32_t unit, std::span<std::byte> out,
                              std::size_t* record_length = nullptr);

// ---------------------------------------------------------------------------
// Direct-access records
// ---------------------------------------------------------------------------

// Writes record RECORD (from 1) from DATA; a shorter DATA is padded with
// zero bytes, a longer one gives kRecordOverflow.
std::int32_t write_direct(std::int32_t unit, std::int32_t record, std::span<const std::byte> data);

// Reads record RECORD into OUT (at most recl bytes: a longer OUT gives
// kTooMuchData). A record beyond the end of the file gives
// kNonExistentRecord.
std::int32_t read_direct(std::int32_t unit, std::int32_t record, std::span<std::byte> out);

// Makes the file hold record RECORD, with room for it on the disk, without
// writing its bytes where the file system allows: a record beyond the end
// of the file reads as zeros, one inside it keeps its bytes. A full disk
// gives the status of a failed write.
std::int32_t claim_direct(std::int32_t unit, std::int32_t record);

// ---------------------------------------------------------------------------
// Date, time and processor time
// ---------------------------------------------------------------------------

struct DateTime {
  std::int32_t year = 0, month = 0, day = 0;  // month 1..12, day 1..31
  std::int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The local date and time (or what the clock set by set_clock gives).
DateTime now();

// The clock behind now(); nullptr restores the system clock. For tests.
using Clock = DateTime (*)();
void set_clock(Clock clock);

// DATE becomes "CCYYMMDD" and TIME "hhmmss.sss" from now().
void date_and_time(std::string& date, std::string& time);

// Processor time used by the process, in seconds.
double cpu_time();

// Back to the state at program start: every unit closed (files flushed,
// scratch files deleted), standard connections, default clock and exit.
// For tests.
void reset();

}  // namespace blm::fio
