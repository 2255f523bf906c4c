// The engine's one state block and the small helpers every engine file
// shares. Not for callers outside modeldb/engine.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modeldb/engine/engine.h"
#include "platform/fio/rawfile.h"

namespace blm {

// One open virtual array.
struct ArraySlot {
  bool in_use = false;
  std::int32_t type = kVirtualArrayType;
  std::int32_t root = -1;
  // The slot's current record: pointer, buffer offset of its data, length;
  // its buffer stays pinned while it is current (-1: none).
  std::int32_t current = -1;
  std::int32_t bufoff = -1;
  std::int32_t length = -1;
  std::int32_t k = 0;
};

// Search path of the permutation B-tree routines: valid until the next tree
// operation.
struct BtreePath {
  static constexpr int kLevels = 9;
  std::int32_t depth = 0;
  std::array<std::int32_t, kLevels + 1> node{};   // pointer per level (1 = root)
  std::array<std::int32_t, kLevels + 1> count{};  // its entry count
  std::array<std::int32_t, kLevels + 1> pos{};    // position chosen in it
  std::int32_t ni = 0, na = 0, nr = 0;
};

// The levels above the leaves of the last search of a tree, kept so that a
// search for a nearby key need not come down from the root again. At each
// level the binary search's probes fix which child it takes: it takes the
// same child for any key at or above every probed entry it went right of
// (LOW) and below every probed entry it went left of (HIGH). Valid while no
// level above the leaves has changed (SHAPE), nothing was deleted, the file
// was not forgotten and the directory is the same.
struct BtreeFinger {
  static constexpr int kKeyWords = 18;
  std::int32_t type = 0, root = -1, unit = -1, directory = -1;
  std::uint64_t generation = 0, deletions = 0, shape = 0;
  std::int32_t leaf_depth = 0;  // 0: nothing held; the leaf's level index otherwise
  std::uint64_t used = 0;       // when a search last took it
  std::int32_t ni = 0, na = 0, nr = 0;
  std::array<std::int32_t, BtreePath::kLevels + 1> node{}, count{}, pos{}, level{}, words{};
  std::array<bool, BtreePath::kLevels + 1> has_low{}, has_high{};
  std::array<std::array<std::int32_t, kKeyWords>, BtreePath::kLevels + 1> low{}, high{};
};

// Deletions of keyed instances whose index entries have not been moved yet
// (deferred.cpp), in the order of deletion: pointer, capacity and, per key
// index, the key value; per key index also which positions hold such
// entries and a Fenwick tree counting them.
struct DeferredType {
  std::vector<std::int32_t> pointer;
  std::vector<std::int32_t> capacity;
  std::vector<std::vector<std::int32_t>> key;       // [key 1..keys][deletion]
  std::vector<std::vector<std::uint8_t>> noted;     // [key][position]
  std::vector<std::vector<std::int32_t>> fenwick;   // [key][position]
};

// The rollback file of one model file (rollback.cpp).
struct Rollback {
  std::string model;     // the model file's name
  fio::RawFile file;
  std::uint32_t nonce = 0;
  std::int32_t saved_records = 0;  // the model's length at the last save point
  std::int64_t tag = 0;            // what the last save point was told
  std::int64_t entries = 0;        // copies under the nonce
  std::int64_t synced_entries = 0;
  std::vector<std::uint8_t> copied;  // by record, 1..saved_records
  std::int64_t pages_since = 0;      // pages written since the save point
  std::vector<std::int32_t> scratch;
  // A save point that only marks the file opened keeps the pages it
  // changed as they were given: until the next save point, discarding
  // takes the mark back too.
  bool opening = false;
  std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> given;
  // The file's token: record and word of its two halves (record 0: not
  // told), the token of the last save point (0: none), and the one of the
  // save point in progress, told in the header before the file holds it.
  std::int32_t token_record[2] = {0, 0};
  std::int32_t token_word[2] = {0, 0};
  std::uint64_t token = 0;
  std::uint64_t next_token = 0;
  // The file holds NEXT_TOKEN already (written ahead of the save point's
  // other pages).
  bool next_in_file = false;
  // The header was written since the last sync of the rollback file.
  bool header_unsynced = false;
};

// The engine's word space: the pool's buffers one after the other, buffer
// b's word w at (b - 1) x 16,384 + w, the first of them on a page; index 0
// lies in the page before the buffers. Its size never changes while the
// pool lives, whatever the size of the files it serves.
struct PageSpace {
  std::byte* reservation = nullptr;
  std::size_t reserved = 0;
  std::int32_t* data = nullptr;
  std::int32_t pool_end = 0;  // last index of the pool's buffers
  std::int32_t& operator[](std::size_t i) { return data[i]; }
  bool empty() const { return data == nullptr; }
};

struct TypeRange {
  std::int32_t first = 0;  // first page-list word of the type
  std::int32_t last = 0;   // last page-list word
  std::int32_t highest = 0;
  std::int32_t created = 0;
  std::int32_t deleted = 0;
  std::int32_t key_pages = 0;  // all key parts together
  std::int32_t per_key = 0;    // pages of one key part
};

// A data type of the current directory, as the instance routines see it.
struct TypeInfo {
  std::int32_t position = 0;
  bool flag0 = false, flag1 = false, flag2 = false, flag3 = false;
  std::int32_t keys = 0;
  std::int32_t extra = 0;  // header words after word 1; 0 for a plain type
  TypeRange range;
  std::int32_t data_first() const { return range.first + range.key_pages; }
  // Buffer offset of word W (1 = the distance word) of the instance at P.
  inline std::int32_t word(std::int32_t p, std::int32_t w) const;
  // Word number of key I (1..keys) in an instance.
  std::int32_t key_word(std::int32_t i) const {
    return 1 + 2 * flag2 + flag0 + flag1 + i;
  }
};

// A type's entry of the current directory as decoded last. It holds while
// EPOCH equals the engine's type_epoch, which moves whenever entries may
// have moved or changed underneath (another directory made current, the
// directory's buffer given another record, a type or pages added); the
// routines that change one type's counters renew or drop its slot.
struct TypeSlot {
  std::int32_t type = 0;
  std::uint64_t epoch = 0;  // 0: never valid
  TypeInfo info;
};

struct EngineState {
  // --- survives ARCHON -----------------------------------------------------
  std::int32_t default_buffers = 150;  // FSSIZE mode 1
  // A save point is due this long after the last one, or when this many
  // pages have changed since.
  double save_point_seconds = 2.0;
  std::int64_t save_point_pages = 1024;

  // --- reset by ARCHON -----------------------------------------------------
  bool initialised = false;
  std::int32_t nbuf = 0;
  // Word space: index 0 unused; buffer b's word w at (b - 1) x 16,384 + w.
  PageSpace words;
  // Per-buffer tables, index 1..nbuf.
  std::vector<std::int32_t> unit, record, owner, slot, fix;
  std::vector<std::uint8_t> changed;
  // Changes of pages of files (not of scratch areas), never reset: the
  // deferred index pass, which leaves a file as deletion one by one would
  // have left it, does not count.
  std::uint64_t page_changes = 0;
  // Pool order list (positions 1..nbuf) and each buffer's position in it.
  std::vector<std::int32_t> order, where;
  std::int32_t fixed_end = 1;  // K: positions 1..K-1 fixed
  std::int32_t used_end = 0;   // M: positions K..M used and unfixed
  std::int32_t seed = 1;
  // (unit, record) -> buffer for every buffer holding a record above 0.
  std::unordered_map<std::uint64_t, std::int32_t> resident;
  std::int64_t writes = 0, reads = 0;

  // Current directory: its buffer (0: none).
  std::int32_t cur = 0;
  std::int32_t lookup_cache = 0;
  // Decoded type entries of the current directory, by type number modulo
  // the table size (the type numbers in use hardly collide in 128).
  std::array<TypeSlot, 128> type_cache{};
  std::uint64_t type_epoch = 1;

  // Deferred index moves of deleted keyed instances, by type number; they
  // belong to the current directory.
  std::map<std::int32_t, DeferredType> deferred;
  bool defer_deletions = true;  // false: every deletion moves its entries at once
  bool applying_deferred = false;

  // Bumped whenever what the pool holds of a file may change beneath the
  // engine's own routines (a file forgotten, the engine started again), and
  // on every deletion of an instance.
  std::uint64_t generation = 1;
  std::uint64_t deletions = 0;
  // The rightmost node of the AVL tree last grown at its right end (avl.cpp):
  // while nothing was deleted, the file not forgotten and the directory is
  // the same, a key above it goes right under it without a search.
  struct AvlTail {
    std::int32_t type = 0, head = -1, node = -1;
    std::int32_t unit = -1, directory = -1;
    std::uint64_t generation = 0, deletions = 0;
  } avl_tail;

  // Permutation B-trees.
  BtreePath path;
  // One finger per tree of the last few searched (set algebra walks one
  // tree while it fills another).
  std::array<BtreeFinger, 4> fingers{};
  std::uint64_t finger_clock = 0;
  bool use_fingers = true;  // false: every search comes down from the root
  // Bumped whenever a tree node above the leaves changes.
  std::uint64_t btree_shape = 0;
  // Virtual arrays, slots 1..25, and whether the walk may create records.
  std::array<ArraySlot, kVirtualArraySlots + 1> arrays{};
  bool array_put_mode = false;
  // Status of the last record creation that failed during a walk.
  std::int32_t array_walk_status = 0;

  // Rollback files by unit, the time of the last save point, what the last
  // opening found, and who tells a save point's tag.
  std::map<std::int32_t, std::unique_ptr<Rollback>> rollbacks;
  std::chrono::steady_clock::time_point last_save{};
  RollbackReport last_rollback{};
  std::int64_t (*save_point_tag)() = nullptr;
  // The name of the file behind that tag (the command log), for a save
  // point it refuses.
  std::string (*save_point_tag_file)() = nullptr;
  void (*rollback_hook)(std::int64_t) = nullptr;
  // The unit that settle_rollback is judging: its opening attaches no
  // rollback file (the one it has is settled, or not).
  std::int32_t settling = -1;
  // A model file was found damaged or failing: the run is ending.
  bool failed = false;
  // ... because a write of it (or of its rollback file, or of the command
  // log a save point needs) failed: its rollback file is kept.
  bool unwritable = false;
  // The status of the first rollback file that could not be removed.
  std::int32_t rollback_left = 0;
  // A rollback file that does not show which file it was made for is set
  // aside rather than applied.
  bool require_file_token = false;
};

// The one state block (defined in pool.cpp).
extern EngineState g_engine;
inline EngineState& engine() { return g_engine; }

// --- pool words ------------------------------------------------------------

inline std::int32_t page_base(std::int32_t buffer) { return (buffer - 1) * kPageWords; }
// Word W (1..16384) of buffer B.
inline std::int32_t& bw(std::int32_t buffer, std::int32_t w) {
  return engine().words[static_cast<std::size_t>(page_base(buffer) + w)];
}
inline std::int32_t& pw(std::int32_t offset) {
  return engine().words[static_cast<std::size_t>(offset)];
}
// Word W of the current directory page.
inline std::int32_t& dw(std::int32_t w) { return bw(engine().cur, w); }
inline void mark_changed(std::int32_t buffer) {
  EngineState& s = engine();
  const auto b = static_cast<std::size_t>(buffer);
  s.changed[b] = 1;
  if (s.record[b] > 0 && !s.applying_deferred) ++s.page_changes;
}
// The buffer holding buffer offset OFFSET.
inline std::int32_t buffer_of(std::int32_t offset) { return (offset - 1) / kPageWords + 1; }
// CNGBUF of the N words at OFFSET: an area inside one buffer of the pool
// (every area of an instance) is marked here, anything else is left to
// CNGBUF and its reports.
inline void mark_words(std::int32_t offset, std::int32_t n) {
  if (offset >= 1 && n >= 1) {
    const std::int32_t b = buffer_of(offset);
    if (b <= engine().nbuf &&
        static_cast<std::int64_t>(offset) + n - 1 <= static_cast<std::int64_t>(page_base(b)) + kPageWords) {
      mark_changed(b);
      return;
    }
  }
  CNGBUF(offset, n);
}

// Forgets what buffer B holds: unit -1, record -1, owner -2, slot -1.
void forget_buffer(std::int32_t buffer);
// Every buffer of UNIT forgotten (the file may be cut shorter or replaced
// afterwards).
void forget_unit(std::int32_t unit);
// Gives buffer B a new identity (keeps the resident index up to date).
void set_identity(std::int32_t buffer, std::int32_t unit, std::int32_t record);
// Puts the record numbers of the pages listed in the directory in DIRBUF
// back into its page list; those buffers lose their owner.
void return_page_refs(std::int32_t dirbuf);
// Buffer holding (UNIT, RECORD), or 0.
std::int32_t find_resident(std::int32_t unit, std::int32_t record);

// --- reports ---------------------------------------------------------------

// Engine message CODE with its fields, issued with severity 2.
void soft_report(std::int32_t code, std::initializer_list<std::int32_t> fields = {});
// Engine message CODE with its fields, then, when only a wrong call can
// have caused it, the system error of ROUTINE; otherwise the file is
// damaged (damaged_file).
[[noreturn]] void fatal_report(std::int32_t code, std::string_view routine,
                               std::initializer_list<std::int32_t> fields = {});
// A read or write failure of the file FILE: message CODE, the file's name
// on the line after it, the status text, then either issued with severity 2
// (FATAL false) or the model-file failure of ROUTINE.
void io_report(std::int32_t code, std::int32_t ios, bool fatal, std::string_view routine,
               std::string_view file);
// A write of the model file or its rollback file FILE that failed: as the
// fatal io_report, the file marked as one that can no longer be saved.
[[noreturn]] void write_failure(std::int32_t code, std::int32_t ios, std::string_view routine,
                                std::string_view file);
// The name of the file connected to UNIT (empty when none).
std::string unit_file_name(std::int32_t unit);
// A backup argument other than -1 is not supported.
void check_backup(std::int32_t backup, std::string_view routine);
// The entry guard of every public routine.
inline void guard() {
  if (!engine().initialised) [[unlikely]] {
    std::int32_t flag = 0;
    ABCHEC(flag);
  }
}

// --- directory helpers ------------------------------------------------------

// Range of the type whose entry is at POSITION in the current directory.
TypeRange type_range(std::int32_t position);

// Page-list word S of the current directory brought into a buffer (the
// slow path of reach()): the buffer number.
std::int32_t page_in(std::int32_t s);

// Buffer offset of data- or key-space ADDRESS of a range FIRST..LAST of
// page-list words with highest address HIGHEST (GDAREC without the out
// arguments).
inline std::int32_t reach(std::int32_t address, std::int32_t first, std::int32_t last,
                          std::int32_t highest) {
  if (address < 1 || address > highest) fatal_report(-18, "GDAREC");
  const std::int32_t s = first + (address - 1) / kPageWords;
  if (s > last) fatal_report(-28, "GDAREC");
  const std::int32_t v = dw(s);
  const std::int32_t b = v < 0 ? -v : page_in(s);
  return page_base(b) + (address - 1) % kPageWords + 1;
}

inline std::int32_t TypeInfo::word(std::int32_t p, std::int32_t w) const {
  return reach(p + w - 1, data_first(), range.last, range.highest);
}
// The type TYPE found in the current directory and decoded (the slow road
// of lookup_type), its slot renewed.
TypeInfo find_type(std::int32_t type, std::string_view routine);
// The type TYPE; absent (or no current directory): message -9 and a system
// error of ROUTINE.
inline TypeInfo lookup_type(std::int32_t type, std::string_view routine) {
  const EngineState& s = engine();
  const TypeSlot& c = s.type_cache[static_cast<std::size_t>(type) % s.type_cache.size()];
  if (c.epoch == s.type_epoch && c.type == type) [[likely]]
    return c.info;
  return find_type(type, routine);
}
// Every decoded entry is dropped: the current directory, or where its
// entries lie, changed.
inline void forget_types() { ++engine().type_epoch; }
// Type TYPE's counters or range changed: T, refreshed, is its entry now.
inline void renew_type(std::int32_t type, const TypeInfo& t) {
  EngineState& s = engine();
  TypeSlot& c = s.type_cache[static_cast<std::size_t>(type) % s.type_cache.size()];
  c.type = type;
  c.epoch = s.type_epoch;
  // Field by field: T mostly sits in registers, and a copy of the whole
  // would first store it piece by piece and then load it in wide pieces,
  // which the processor cannot forward (a stall in every instance made).
  TypeInfo& i = c.info;
  i.position = t.position;
  i.flag0 = t.flag0;
  i.flag1 = t.flag1;
  i.flag2 = t.flag2;
  i.flag3 = t.flag3;
  i.keys = t.keys;
  i.extra = t.extra;
  i.range.first = t.range.first;
  i.range.last = t.range.last;
  i.range.highest = t.range.highest;
  i.range.created = t.range.created;
  i.range.deleted = t.range.deleted;
  i.range.key_pages = t.range.key_pages;
  i.range.per_key = t.range.per_key;
}
// Type TYPE's entry is about to change: its slot is dropped.
inline void drop_type(std::int32_t type) {
  EngineState& s = engine();
  s.type_cache[static_cast<std::size_t>(type) % s.type_cache.size()].epoch = 0;
}
// Refreshes the counters and page range after a change.
void refresh(TypeInfo& t);
// Checks POINTER as a live instance of T (-20 outside the data space or on
// a wrong self-pointer, -19 deleted) and gives the offset of its word 1.
std::int32_t live_instance(const TypeInfo& t, std::int32_t type, std::int32_t pointer,
                           std::string_view routine);

// Key index I of a type: page-list range and highest key-space address.
struct KeyIndex {
  std::int32_t first = 0, last = 0, highest = 0;
};
inline KeyIndex key_index(const TypeInfo& t, std::int32_t i) {
  KeyIndex x;
  x.first = t.range.first + (i - 1) * t.range.per_key;
  x.last = x.first + t.range.per_key - 1;
  x.highest = 2 * t.range.created;
  return x;
}
// Offset of the key word of entry N; the pointer word follows it.
inline std::int32_t entry_offset(const KeyIndex& x, std::int32_t n) {
  // Entry numbers may come from the file's key words: no overflow.
  if (n < 1 || 2LL * n - 1 > x.highest) fatal_report(-18, "GDAREC");
  return reach(2 * n - 1, x.first, x.last, x.highest);
}
// Last entry among FIRST..LAST whose key is not above VALUE (FIRST - 1 if
// none).
std::int32_t search_index(const KeyIndex& x, std::int32_t first, std::int32_t last,
                          std::int32_t value);
// Moves entry FROM to TO; the entries between shift one place toward FROM.
void move_entry(const KeyIndex& x, std::int32_t from, std::int32_t to);
// The live entry of POINTER whose key is VALUE among 1..LIVE (message -17
// and a system error of ROUTINE when there is none).
std::int32_t find_live_entry(const KeyIndex& x, std::int32_t type, std::int32_t live,
                             std::int32_t value, std::int32_t pointer, std::string_view routine);

// --- deferred index moves (deferred.cpp) ------------------------------------

// Deletions of TYPE noted but not yet applied to its indexes.
std::int32_t deferred_count(std::int32_t type);
// Whether the entry at POSITION of index I belongs to a noted deletion.
bool deferred_entry(std::int32_t type, std::int32_t i, std::int32_t position);
// Noted entries of index I at positions 1..POSITION.
std::int32_t deferred_before(std::int32_t type, std::int32_t i, std::int32_t position);
// Index position of the POSITION-th entry of index I that is not noted.
std::int32_t physical_position(std::int32_t type, std::int32_t i, std::int32_t position);
// Notes the deletion of POINTER (capacity CAPACITY) whose entries sit at
// POSITIONS[i] of index i (1..keys) with key KEYS[i].
void defer_deletion(const TypeInfo& t, std::int32_t type, std::int32_t pointer,
                    std::int32_t capacity, const std::vector<std::int32_t>& positions,
                    const std::vector<std::int32_t>& keys);
// Moves the noted entries of TYPE (of all types) into place.
void apply_deferred(std::int32_t type);
void apply_all_deferred();
// Forgets every note (the current directory is going away unsaved).
void drop_deferred();

// --- rollback file (rollback.cpp) --------------------------------------------

// Ties a rollback file to the model file on UNIT, before anything of the
// file is read: FRESH for a file being made anew; otherwise a rollback file
// left by a run that died is first rolled back. 0, or the status of a
// failure (reported, with severity 2).
std::int32_t attach_rollback(std::int32_t unit, bool fresh);
// Unties it and removes the rollback file (the file was just saved); with
// CLEAR_TOKEN (a close) the file's token is then cleared.
void detach_rollback(std::int32_t unit, bool clear_token = false);
// Before RECORD of UNIT is written: its content of the last save point is
// copied to the rollback file and synced, when it has to be.
void protect_record(std::int32_t unit, std::int32_t record);
// Before a save point writes its pages: every page to be written over is
// copied, with one sync per rollback file.
void prepare_save_point();
// After every changed page of UNIT has been written: the save point.
void commit_save_point(std::int32_t unit);

// Checks the header and entries of the directory page in BUFFER (record
// RECORD of UNIT); false when it cannot be one of ours.
bool directory_page_sound(std::int32_t buffer, std::int32_t unit, std::int32_t record);

}  // namespace blm
