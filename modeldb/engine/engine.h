// Model database engine ARCHON: the whole model in one direct-access file of
// 65,536-byte records (16,384 little-endian 32-bit words, one page each),
// worked on through a pool of page buffers held in one array of words.
//
// Layers inside the engine, each building on the ones before:
//  - pool: file records, buffers, pinning, change marks, eviction;
//  - directories and data types (record 1 is the main directory);
//  - data instances addressed by database pointers, with search keys;
//  - field access on an instance's data words;
//  - AVL trees, two-way lists, link-field trees and scratch areas;
//  - permutation B-trees and virtual arrays, kept in instances of a type.
//
// Conventions:
//  - A buffer offset is an index into the pool's word array (pool_words()).
//    Word w (1..16,384) of buffer b (1..NBUF) is at (b - 1) x 16,384 + w.
//    An offset from BUFDAT or SIZSCR stays valid until the next engine call
//    that may need a buffer, unless the buffer is pinned (FIXBUF/RELBUF).
//    Every direct write into the pool must be followed by CNGBUF on the
//    words written, or it is lost when the buffer is evicted.
//  - Status arguments: 0 success; the engine's own negative codes -1..-41
//    (texts by FILMSG), -100 for a duplicate AVL key; positive values are
//    input/output statuses of the record run time.
//  - Soft failures issue their message with severity 2 and return a status;
//    misuse ends in the system-error reporter (MSGSYS) with the reporting
//    routine's name. Words of the file that break the structure (a damaged
//    file) and failing reads and writes end the run through the model-file
//    failure road instead: the file is left at its last save point.
//  - Every public routine except ARCHON checks first that ARCHON has run
//    (otherwise "NOT CALLED IFILST." and a system error ABCHEC). The field
//    routines and the direct word access do not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

inline constexpr std::int32_t kPageWords = 16384;       // words per record
inline constexpr std::int32_t kPageBytes = 65536;       // bytes per record
inline constexpr std::int32_t kDirIdent = 8203;         // word 7 of record 1
inline constexpr std::int32_t kDuplicateAvlKey = -100;  // AVLINI status

// ===========================================================================
// Model file and buffer pool
// ===========================================================================

// Start-up: checks the byte widths of the default integer, two further
// integer kinds, the default and 32-bit real and the 64-bit real (4, 4, 4,
// 4, 4, 8 here; otherwise message -1 and a system error ARCHON), sizes and
// allocates the pool (FSSIZE mode 2) and resets every table: all buffers
// empty, no current directory, random seed 1. A later call resets again
// (and re-sizes the pool when the buffer count asked for has changed);
// buffers are dropped without being written.
void ARCHON(std::int32_t int_bytes, std::int32_t int2_bytes, std::int32_t int4_bytes,
            std::int32_t real_bytes, std::int32_t real4_bytes, std::int32_t real8_bytes);

// Identification: "ARCHON", blank, "5.5-01", blank, blank, "10-FEB-2004";
// each text filled to its size.
void ARCIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

// MODE 1: default buffer count := max(N, 50). MODE 2: N := the buffer count
// to use: the "BUFFER" memory setting in bytes / 65,536, or the default
// (150 until mode 1 changes it) when there is no setting; at least 50.
void FSSIZE(std::int32_t mode, std::int32_t& n);

// Entry guard: FLAG := 1 when ARCHON has completed; otherwise a system error.
void ABCHEC(std::int32_t& flag);

// Sets up a new model file on an opened direct-access unit: claims record 1
// and puts a fresh main directory header into a buffer (changed, written by
// the next save). BACKUP must be -1. STATUS: 0 or the write's status.
void NITFIL(std::int32_t unit, std::int32_t backup, std::int32_t& status);

// Writes every changed buffer of every unit.
void SAVFIL();

// Writes back and forgets every buffer of UNIT; BACKUP must be -1.
void CLSFIL(std::int32_t unit, std::int32_t backup);

// One whole record between AREA (16,384 words) and the file. NWORDS is
// passed as 16,384. STATUS: the run time's status (0 success).
void WRIFIL(std::int32_t unit, std::int32_t record, const std::int32_t* area, std::int32_t nwords,
            std::int32_t& status);
void REAFIL(std::int32_t unit, std::int32_t record, std::int32_t* area, std::int32_t nwords,
            std::int32_t& status);

// Brings RECORD of UNIT into a buffer for OWNER (0: a directory page, whose
// identification word is checked; b > 0: a page listed in the directory in
// buffer b; -2: none). DIROFF and BUFOFF: the offset of the word before
// word 1. STATUS in: 0 returns failures (-29 read, -4 identification) as
// status; any other value makes them fatal.
void GFIREC(std::int32_t unit, std::int32_t record, std::int32_t owner, std::int32_t& buffer,
            std::int32_t& diroff, std::int32_t& bufoff, std::int32_t& status);

// Pin / unpin a buffer (FORCE > 0 unpins completely).
void FIXREC(std::int32_t buffer);
void UNFREC(std::int32_t buffer, std::int32_t force);

// A buffer that may be overwritten (empty, or a victim written back).
void FREBUF(std::int32_t ignored, std::int32_t& buffer, std::int32_t& diroff,
            std::int32_t& bufoff);

// Turns the page references of the directory in BUFFER back into record
// numbers and writes the page if changed.
void SAVDIR(std::int32_t buffer, std::int32_t diroff);

// Claims a record for a new page (cleared, changed) for OWNER; also gives
// the main directory's buffer and offsets. A file that cannot grow (no room
// on the disk, a file-size limit) ends the run as a model-file write
// failure (see model_file_unwritable).
void NEWREC(std::int32_t unit, std::int32_t& record, std::int32_t owner, std::int32_t& buffer,
            std::int32_t& diroff, std::int32_t& bufoff, std::int32_t& main_buffer,
            std::int32_t& main_diroff, std::int32_t& main_bufoff, std::int32_t& status);

// Gives a record (above 1) back to the free-record list.
void DELREC(std::int32_t unit, std::int32_t record);

// Turns page-list words FIRST..LAST of the directory in DIRBUF into one
// free-list page; RECORD := its record number (-1 when LAST < FIRST).
void FRELST(std::int32_t dirbuf, std::int32_t diroff, std::int32_t first, std::int32_t last,
            std::int32_t& record);

// For an area of N words at BUFOFF, all in one buffer: pin its buffer, mark
// it changed, unpin it. Outside the pool: -22; across a buffer end: -23.
void FIXBUF(std::int32_t bufoff, std::int32_t n);
void CNGBUF(std::int32_t bufoff, std::int32_t n);
void RELBUF(std::int32_t bufoff, std::int32_t n);

// Pseudo-random numbers for the choice of a victim buffer.
float RANUNI(std::int32_t& seed);
std::int32_t RANINT(std::int32_t lo, std::int32_t hi, std::int32_t& seed);

// Puts the lines of engine message N (-1..-41) into the message buffer.
void FILMSG(std::int32_t n);

// The pool's word array: pool_words()[offset] is the word at a buffer
// offset. Valid until the next ARCHON.
std::int32_t* pool_words();

// One-word access at a buffer offset, without checks.
inline std::int32_t read_word(std::int32_t offset) { return pool_words()[offset]; }
inline void write_word(std::int32_t offset, std::int32_t value) { pool_words()[offset] = value; }
float read_real_word(std::int32_t offset);
void write_real_word(std::int32_t offset, float value);

// What the pool tables say about buffer B (for tests and diagnostics).
struct BufferInfo {
  std::int32_t unit = -1;
  std::int32_t record = -1;   // -1 empty, 0 scratch area
  std::int32_t owner = -2;    // 0 directory page, b > 0 listed in buffer b
  std::int32_t owner_slot = -1;
  bool changed = false;
  std::int32_t fix_count = 0;
};
std::int32_t pool_buffer_count();
BufferInfo buffer_info(std::int32_t buffer);

// A count that moves whenever what a model file holds is changed (scratch
// areas do not count), so that a caller can tell whether a stretch of work
// changed the model.
std::uint64_t model_changes();

// Writes of pages to the file since ARCHON (for tests and benchmarks).
std::int64_t pool_write_count();
std::int64_t pool_read_count();

// ===========================================================================
// Save points and the rollback file
//
// A model file changes only from save point to save point. SAVFIL makes
// one: every changed page written and synced. Between save points every
// page the last save point left is copied to a rollback file beside the
// model file (its name followed by ".RBK") before it is written over, so
// that an opening after a run that died (CURDIR of record 1) first rolls
// the file back to its last save point. CLSFIL ends with a save point and
// removes the rollback file (a failure to remove it is reported).
// A rollback file is applied only to the file it was made for (see
// note_file_token): one made for another file, or one that cannot show
// which (with require_file_token), is renamed aside - NAME.RBK.SET-ASIDE,
// or the first of NAME.RBK.SET-ASIDE-2, -3 ... that no file has - never
// applied, the run told so, and the opening goes on as for a file without
// one.
// ===========================================================================

// What the last opening of a model file found: whether it rolled the file
// back, how many pages it put back, and the tag of the save point.
struct RollbackReport {
  bool rolled_back = false;
  std::int32_t pages = 0;
  std::int64_t tag = 0;
};
RollbackReport last_rollback();

// The rollback file of MODEL_FILE.
std::string rollback_name(std::string_view model_file);

// The model file on UNIT has been given another name (fio::rename_unit_file):
// its rollback file takes the name that goes with it, never over an
// existing file. 0, or the status of the rename that failed.
std::int32_t follow_model_name(std::int32_t unit);

// The status of the first failure in this run to remove a rollback file
// when its model file was closed (reported then), or 0. Such a file is
// emptied where that is possible, so that it rolls nothing back later.
std::int32_t rollback_left_status();

// SOURCE gives the tag kept with each save point (program control: where
// its command log stood). nullptr: 0. A negative tag, minus a status, says
// that the source has none to give (its command log could not be written):
// no save point is made then, and the run ends as after a write of the
// model file that failed; an opening is refused.
void set_save_point_tag(std::int64_t (*source)());
// FILE names the file whose failure takes the tag away (the command log):
// a save point refused for it names that file, not the model file.
void set_save_point_tag_file(std::string (*file)());
// HOOK is called when an opening has rolled a model file back, with the
// tag of the save point the file is back at, before the rollback file
// takes a new one: what the hook does to match is done again when a run
// dies in between. nullptr: none.
void set_rollback_hook(void (*hook)(std::int64_t tag));

// The token of the model file on UNIT: two words of a data page of the
// file (buffer offsets HIGH_OFFSET and LOW_OFFSET, its high and its low
// half) that no one but the engine writes, and TOKEN, what they hold now
// (0: none). Told once the file is open and before anything of it is
// written; a file whose rollback file is not attached is passed over.
// From then on each save point that changes the file writes a new random
// token there, and the rollback file keeps it with where it stands; the
// close clears it (a file closed well holds none).
void note_file_token(std::int32_t unit, std::uint64_t token, std::int32_t high_offset,
                     std::int32_t low_offset);
// REQUIRED: a rollback file without a token (none was told, or of an
// earlier version) is set aside as one made for another file; otherwise
// (engine tests, benchmarks) it is applied.
void require_file_token(bool required);

// True when a save point is due: some seconds since the last one, or many
// pages changed.
bool save_point_due();
// Those bounds: 2 seconds and 1,024 pages unless set here (for tests and
// benchmarks; an infinite time and a huge count make save points come only
// where they are made unasked).
void set_save_point_bounds(double seconds, std::int64_t pages);

// True once a model file has been found damaged, or could not be read or
// written, in this run: the run is ending and must not save that file.
bool model_file_failed();
// True when that failure was a write that failed (of the model file, its
// rollback file, or the command log a save point is tagged with): the file
// is not damaged, only its last save point holds, and abandon_file keeps
// what the next opening needs to say so.
bool model_file_unwritable();

// The message in the buffer shows words of the model file that contradict
// each other: "THE MODEL FILE IS DAMAGED ..." is added and the run ends
// through the model-file failure road (the file is left at its last save
// point), with ROUTINE and STATUS named. For every layer that reads the
// file's words.
[[noreturn]] void damaged_file(std::string_view routine, std::int32_t status);

// Checks made when a model file is opened, before anything of it is used or
// written; a contradiction ends the run through damaged_file, ROUTINE named.
// The records of UNIT: the directory chain, every page listed by one
// directory only, the free records neither listed nor free twice.
void check_file_records(std::int32_t unit, std::string_view routine);
// Every type of the current directory: its data space walked by the
// distance words, its counters, its creation-order list, the free list of
// its deleted instances and its key indexes.
void check_directory_types(std::string_view routine);

// Drops every change of UNIT since its last save point: its buffers are
// forgotten unwritten, the file rolled back and the rollback file removed.
// False when the file could not be rolled back (the rollback file then
// stays for the next opening).
bool discard_file(std::int32_t unit);
// After a write of UNIT failed: its changes since the last save point are
// dropped as discard_file drops them, but the rollback file stays, header
// and copies, as a run that died leaves it. The next opening then rolls
// back (again: the same pages), and reports and fits the command log to
// the save point as after a killed run, also when that save point is the
// one the opening of a new file made. False when the file could not be
// rolled back now (the next opening does it).
bool abandon_file(std::int32_t unit);
// Before the model file open on UNIT (not opened by NPGFIL) steps aside
// for a new file of its name: a rollback file that a run which did not end
// left beside it is put back into it, as an opening would do, FIT is called
// with the save point's tag (to fit what goes with the file, as the
// rollback hook does; false when that failed), and the rollback file is
// removed, so that the file is whole at that save point without it.
// last_rollback() reports what was done. A rollback file made for another
// file is set aside and nothing else is done (0), as for a file without
// one. Before anything goes with the
// file, JUDGE (when given) reads it as an opening would, with nothing
// attached to it, told whether it was rolled back; a file it finds
// damaged ends the run there, or it returns false (said): the rollback
// file then stays, so that every later opening judges the same. An empty
// rollback file rolls nothing back and stays; the file is still judged.
// 0 when that is done or there was nothing to roll back; otherwise the
// failure is reported (a damaged rollback file: -4; a fit that failed: -1,
// reported by FIT; a file JUDGE refused: -5) and the rollback file stays
// (emptied when only its removal failed).
std::int32_t settle_rollback(std::int32_t unit, bool (*fit)(std::int64_t tag),
                             bool (*judge)(bool rolled_back) = nullptr);
// The next save point of UNIT only marks the file opened: until the one
// after it, discard_file gives the file back as it was before the mark.
void save_point_marks_opening(std::int32_t unit);

// ===========================================================================
// Directories and data types
// ===========================================================================

// Creates a directory (the first on a new file is the main directory,
// record 1) and returns its record, or -1 with a status. BACKUP must be -1.
std::int32_t NEWDIR(std::int32_t unit, std::int32_t backup, std::int32_t dirvalue,
                    std::int32_t& status);

// Makes the directory in RECORD current; gives its directory value and its
// neighbours in the directory chain (-1 for the main directory). Refuses
// (-29 unreadable, -4 not a directory page or damaged header, -38 main
// directory not created) and keeps the old current directory. For record 1
// read from disk it also checks that the file holds every record the header
// says is in use.
void CURDIR(std::int32_t unit, std::int32_t backup, std::int32_t record, std::int32_t& dirvalue,
            std::int32_t& previous, std::int32_t& next, std::int32_t& status);

// Deletes a directory with all its types and pages (record 1: emptied and
// marked not created).
void DELDIR(std::int32_t unit, std::int32_t backup, std::int32_t record, std::int32_t& status);

// Defines (MODE 1), checks (MODE 0) or defines-or-checks (other MODE) a data
// type in the current directory. FLAG0 length word, FLAG1 self-pointer,
// FLAG2 creation-order list, FLAG3 AVL nodes; KEYS 0..63; SPLIT must be 0.
void NEWTYP(std::int32_t type, std::int32_t mode, std::int32_t flag0, std::int32_t flag1,
            std::int32_t flag2, std::int32_t flag3, std::int32_t keys, std::int32_t split,
            std::int32_t& status);

// Attributes of TYPE in the current directory; ABSENT 1 when there is no
// such type or no current directory.
void ATTTYP(std::int32_t type, std::int32_t& absent, bool& flag0, bool& flag1, bool& flag2,
            bool& flag3, std::int32_t& keys, std::int32_t& split);

// Type lookup: FOUND 1/0; POSITION: the word before the entry in the
// directory page (entry word e at POSITION + e), or where a new entry would
// go. No current directory: status -35.
void FNDTYP(std::int32_t type, std::int32_t& found, std::int32_t& position, std::int32_t& status);

// Unpacks the attribute word of the entry at POSITION of the current
// directory (flags 0/1).
void TYPATT(std::int32_t position, std::int32_t& flag0, std::int32_t& flag1, std::int32_t& flag2,
            std::int32_t& flag3, std::int32_t& keys);

// ===========================================================================
// Data instances
// ===========================================================================

// The null database pointer, -1.
constexpr std::int32_t NONEPT() { return -1; }

// New instance of N data words (zero); key values one above the largest.
// Returns its pointer, or -1 with a status (-35, -12, claim failures).
std::int32_t NEWDAT(std::int32_t type, std::int32_t n, std::int32_t& status);

// Deletes an instance (not of a plain type).
void DELDAT(std::int32_t type, std::int32_t pointer);

// Brings the instance in: BUFOFF of its first data word, LENGTH its length
// word (-1 when the type has none). The page is not pinned.
void BUFDAT(std::int32_t type, std::int32_t pointer, std::int32_t& bufoff, std::int32_t& length);

// Number of live instances (0 without a current directory).
void ANTDAT(std::int32_t type, std::int32_t& count);

// Next live instance after POINTER in data-space order (1: the first), -1
// after the last.
std::int32_t GPTNXT(std::int32_t type, std::int32_t pointer);

// Page-list range and counters of the type at entry POSITION: PART 0 the
// data part, PART i the key part of key i. Deletions reach the key indexes
// lazily; asking for a key part (like SRCIDX and MOVIDX) first puts the
// type's indexes in order, so that their pages can be read directly.
void GTRNGE(std::int32_t position, std::int32_t part, std::int32_t& first, std::int32_t& last,
            std::int32_t& highest, std::int32_t& created, std::int32_t& deleted);

// Brings the page holding data- or key-space ADDRESS of page-list range
// FIRST..LAST (highest address HIGHEST) into a buffer.
void GDAREC(std::int32_t address, std::int32_t first, std::int32_t last, std::int32_t highest,
            std::int32_t& bufoff, std::int32_t& buffer);

// Adds pages to the type at entry POSITION.
void INSREC(std::int32_t position, std::int32_t data_held, std::int32_t data_needed,
            std::int32_t key_held, std::int32_t key_needed, std::int32_t keys,
            std::int32_t& status);

// Key index routines over index KEY of the type at entry POSITION.
// SRCIDX: last entry among FIRST..LAST whose key is not above VALUE
// (FIRST - 1 if none); FOUND 1 when its key equals VALUE.
void SRCIDX(std::int32_t position, std::int32_t key, std::int32_t first, std::int32_t last,
            std::int32_t value, std::int32_t& result, std::int32_t& found);
// Key-space address of entry N of an index with W-word entries.
std::int32_t POSIDX(std::int32_t n, std::int32_t w);
// Moves entry FROM to position TO; the entries between shift toward FROM.
void MOVIDX(std::int32_t position, std::int32_t key, std::int32_t from, std::int32_t to);

// ===========================================================================
// Field access (after BUFDAT; field index I from 0, LENGTH from BUFDAT)
// ===========================================================================

void GEINVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t& value);
void PUINVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t value);
void GEI4VA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t& value);
void PUI4VA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t value);
void GEREVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, float& value);
void PUREVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, float value);
// Logical: -1 true, 0 false; GELOVA is true exactly for -1.
void GELOVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, bool& value);
void PULOVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, bool value);
// Text, 4 characters a word (first in the top byte, 7 bits each, blanks
// beyond the text). PUCHVA writes max(C-1,0)/4+1 words; GECHVA blanks TEXT
// and fills it from min(max(C-1,0), size-1)/4+1 words.
void GECHVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::string& text,
            std::int32_t c);
void PUCHVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::string_view text,
            std::int32_t c);
// Arrays of N values at fields I..I+N-1.
void GEINAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t* values,
            std::int32_t n);
void PUINAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, const std::int32_t* values,
            std::int32_t n);
void GEI4AR(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t* values,
            std::int32_t n);
void PUI4AR(std::int32_t bufoff, std::int32_t i, std::int32_t length, const std::int32_t* values,
            std::int32_t n);
void GEREAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, float* values,
            std::int32_t n);
void PUREAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, const float* values,
            std::int32_t n);
// Message -1 "OUTSIDE RANGE OF DATA-INSTANCE." of the field routines.
void FPGMSG(std::int32_t n);

// ===========================================================================
// Search keys
// ===========================================================================

// Live instance whose key I equals VALUE (the last of equal ones), or -1;
// POSITION its place in index I (on a miss: the last entry below VALUE).
std::int32_t GPTKEY(std::int32_t type, std::int32_t i, std::int32_t value, std::int32_t& position);
// Instance at POSITION of index I and its key VALUE; -1 outside 1..live.
std::int32_t GPTSEQ(std::int32_t type, std::int32_t i, std::int32_t position, std::int32_t& value);
// Key I of an instance.
void GVAKEY(std::int32_t type, std::int32_t pointer, std::int32_t i, std::int32_t& value);
// Changes key I and keeps index I sorted (the entry goes after equal keys).
void CNGKEY(std::int32_t type, std::int32_t pointer, std::int32_t i, std::int32_t value);
// Changes key I of a type whose index I is a table addressed by key value
// (MODE 0 or 1).
void UPDKEY(std::int32_t type, std::int32_t pointer, std::int32_t i, std::int32_t value,
            std::int32_t mode);

// ===========================================================================
// AVL trees (node handle = instance pointer + 8; head = plain pointer)
// ===========================================================================

// Node fields: 0 parent, 1 side (-1 left, +1 right, 0 root/none), 2 left,
// 3 right, 4 left height, 5 right height, 6 key length k, 7 data length d,
// 8.. key words, then data words.
void AVLTYP(std::int32_t type, std::int32_t mode, std::int32_t& status);
void AVLTRE(std::int32_t type, std::int32_t& head, std::int32_t& status);
void AVLNEW(std::int32_t type, const std::int32_t* key, std::int32_t k, std::int32_t d,
            std::int32_t& node, std::int32_t& status);
// STATUS -100 when the key is already in the tree (nothing changed).
void AVLINI(std::int32_t type, std::int32_t node, std::int32_t head, std::int32_t& status);
void AVLREM(std::int32_t type, std::int32_t node, std::int32_t head);
void AVLDEL(std::int32_t type, std::int32_t& node);
void AVLDTR(std::int32_t type, std::int32_t& head);
void AVLSRC(std::int32_t type, const std::int32_t* key, std::int32_t k, std::int32_t& parent,
            std::int32_t& node, std::int32_t head);
void AVLFST(std::int32_t type, std::int32_t& first, std::int32_t head);
void AVLNXT(std::int32_t type, std::int32_t node, std::int32_t& next);
// N in: room in KEY; out: the key length.
void AVLKEY(std::int32_t type, std::int32_t node, std::int32_t* key, std::int32_t& n);
void AVLNKY(std::int32_t type, std::int32_t node, const std::int32_t* key, std::int32_t n);
// BUFOFF and LENGTH of the node instance; FIELD the index of its first data
// word (8 + key length).
void AVLLEN(std::int32_t type, std::int32_t node, std::int32_t& bufoff, std::int32_t& field,
            std::int32_t& length);
void AVLMSG(std::int32_t n);
// Key order: word by word as signed integers, then the shorter first.
std::int32_t CMPKEY(const std::int32_t* key1, std::int32_t n1, const std::int32_t* key2,
                    std::int32_t n2);

// ===========================================================================
// Two-way lists, link-field trees, scratch areas (fields are field indexes
// of instances with a length word)
// ===========================================================================

void INSTWL(std::int32_t type, std::int32_t next_field, std::int32_t prev_field,
            std::int32_t after, std::int32_t element);
void REMTWL(std::int32_t type, std::int32_t next_field, std::int32_t prev_field,
            std::int32_t element);
void FAXMSG(std::int32_t n);
void NXTPRE(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
            std::int32_t second_field, std::int32_t node, std::int32_t& next);
void NXTSKP(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
            std::int32_t second_field, std::int32_t node, std::int32_t& next);
void NXTPST(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
            std::int32_t second_field, std::int32_t& start, std::int32_t node, std::int32_t& next);
void DELSUB(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
            std::int32_t second_field, std::int32_t root);
// A pinned whole buffer as working memory for N (1..16,384) words; BUFOFF
// is the offset of its first word.
void SIZSCR(std::int32_t n, std::int32_t& bufoff);
void RELSCR(std::int32_t bufoff);

// ===========================================================================
// Permutation B-trees: ordered multisets of NI-word integer keys with serial
// numbers, NA integers and NR reals per entry, in instances of one type.
// ===========================================================================

// Defines the node type (length and self-pointer words, no keys).
void NTPBTR(std::int32_t type);
// Creates an empty tree; ROOT is the pointer of its root record.
void NEWBTR(std::int32_t type, std::int32_t& root, std::int32_t ni, std::int32_t na,
            std::int32_t nr);
// RESULT -1 when the entry at ENTRY_OFFSET comes after (KEY, SERIAL), 1 when
// before, 0 when equal (serial 0 matches any; -2 before all, -1 after all).
void CMPBTR(std::int32_t bufoff, std::int32_t length, const std::int32_t* key,
            std::int32_t serial, std::int32_t entry_offset, std::int32_t ni, std::int32_t& result);
void BINBTR(std::int32_t bufoff, std::int32_t length, const std::int32_t* key, std::int32_t ni,
            std::int32_t serial, std::int32_t entry_size, std::int32_t n, std::int32_t& position);
void SRHBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t serial,
            std::int32_t& leaf, std::int32_t& leaf_bufoff, std::int32_t& leaf_length,
            std::int32_t& position, std::int32_t& found);
// INSERTED: 1 made, 0 the key is present, -1 not made because no node record
// could be created for a split (message issued).
void PNWBTR(std::int32_t type, std::int32_t root, const std::int32_t* key,
            const std::int32_t* idata, const float* rdata, std::int32_t& inserted);
// Inserts after all entries of equal key. STATUS 0, or the engine status
// when no node record could be created for a split (nothing inserted).
void PUTBTR(std::int32_t type, std::int32_t root, const std::int32_t* key,
            const std::int32_t* idata, const float* rdata, std::int32_t& status);
void RMVBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t serial);
void SRCBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t& serial,
            std::int32_t* idata, float* rdata, std::int32_t& found);
void NXTBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t& serial,
            std::int32_t* next_key, std::int32_t& found);
void REMBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t& serial,
            std::int32_t& change);
void CLRBTR(std::int32_t type, std::int32_t root);
void DELBTR(std::int32_t type, std::int32_t root);

// ===========================================================================
// Virtual arrays: sparse arrays from index 1 in records of type 230 (or the
// type given), used through 25 slots.
// ===========================================================================

inline constexpr std::int32_t kVirtualArrayType = 230;
inline constexpr std::int32_t kVirtualArraySlots = 25;

void FIXARR(std::int32_t type, std::int32_t root, std::int32_t& slot, std::int32_t& status);
void RELARR(std::int32_t& root, std::int32_t slot, std::int32_t& status);
void DELARR(std::int32_t slot, std::int32_t& status);
void DELVAR(std::int32_t type, std::int32_t root);
// Puts: STATUS 0, -1 for an index below 1 (message issued, nothing
// changed), or the engine status when a record could not be created.
void PUPARR(std::int32_t slot, std::int32_t index, std::int32_t pointer, std::int32_t& status);
void GEPARR(std::int32_t slot, std::int32_t index, std::int32_t& pointer);
// The indices the array's root covers (0 for an array without records): no
// entry beyond them was ever put.
void CAPARR(std::int32_t slot, std::int32_t& capacity);
void PUIARR(std::int32_t slot, std::int32_t index, std::int32_t value, std::int32_t& status);
void GEIARR(std::int32_t slot, std::int32_t index, std::int32_t& value);
// Walking step of the four: CREATED 1 when a record was made, 0 when the
// leaf of INDEX was reached, -1 when INDEX is not present (get mode), -2
// when a record could not be created (put mode).
void WLKARR(std::int32_t slot, std::int32_t index, std::int32_t& created);
void DLRARR(std::int32_t slot, std::int32_t index, std::int32_t span);

}  // namespace blm
