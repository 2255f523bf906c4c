// The model file and its page buffer pool.
//
// The file is a direct-access file of 65,536-byte records, one page each;
// record 1 is the main directory. Pages are worked on in NBUF buffers that
// lie one after the other in one word array, so callers reach fields by
// word index without copying.
//
// Buffer states and what they mean:
//  - record -1: empty; record 0: a scratch area (never written);
//    record > 0: holds that record of that unit.
//  - changed: some word differs from the record on file. Only a changed
//    buffer is ever written; the mark is set by whoever writes a word
//    (CNGBUF, the field setters, the engine itself) and cleared only after
//    the page has been written or when the buffer is given back empty.
//    Every mark on a page of a file also counts in the model's change
//    count (model_changes), except those of the deferred index pass.
//  - pinned (fix count > 0): the buffer is never chosen for eviction, so
//    buffer offsets into it stay valid. The current directory is always
//    pinned. The order list keeps pinned buffers at positions 1..K-1,
//    unpinned used ones at K..M and never-used ones after M.
//  - a negative page-list word -b in a directory page: the page is in
//    buffer b, whose owner is that directory's buffer and whose owner slot
//    is that word. Before a directory page is written (SAVDIR) every such
//    word is turned back into its record number, so that on file a page
//    list holds only record numbers. Evicting a listed page puts its record
//    number back into the slot word (the directory need not be rewritten:
//    the word's meaning on file does not change).
//  - the pool's memory is allocated once and never given back or remapped
//    while the engine runs: a page comes in by one read into its buffer and
//    goes out by one write from it, so that a file far larger than the pool
//    costs no more memory and no page-table work per page.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "modeldb/engine/state.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/hosttext.h"
#include "runtime/util/util.h"

static_assert(std::endian::native == std::endian::little,
              "the model file holds little-endian words; a big-endian host needs byte swapping");

namespace blm {

namespace {

constexpr std::int32_t kMinBuffers = 50;
constexpr std::int32_t kMaxFix = 30000;
constexpr std::int32_t kRandomModulus = 67099547;

std::uint64_t resident_key(std::int32_t unit, std::int32_t record) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(unit)) << 32) |
         static_cast<std::uint32_t>(record);
}

void swap_positions(EngineState& s, std::int32_t p, std::int32_t q) {
  if (p == q) return;
  const std::int32_t a = s.order[p];
  const std::int32_t b = s.order[q];
  s.order[p] = b;
  s.order[q] = a;
  s.where[a] = q;
  s.where[b] = p;
}

std::size_t word_bytes(std::int64_t words) { return static_cast<std::size_t>(words) * sizeof(std::int32_t); }

void release_space(PageSpace& w) {
  if (w.reservation != nullptr) ::munmap(w.reservation, w.reserved);
  w = PageSpace{};
}

// Reserves the word space for NBUF buffers and makes it memory. The buffers
// start on a 2 MB boundary and may be backed by huge pages: a large pool is
// then reached with a few TLB entries instead of one per 4 KB.
bool reserve_space(PageSpace& w, std::int32_t nbuf) {
  release_space(w);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::int64_t pool_words = static_cast<std::int64_t>(nbuf) * kPageWords;
  if (pool_words > 0x7fffffffLL - kPageWords) return false;
  const std::size_t bytes = kHuge + page + word_bytes(pool_words);
  void* r = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (r == MAP_FAILED) return false;
  w.reservation = static_cast<std::byte*>(r);
  w.reserved = bytes;
  const auto at = reinterpret_cast<std::uintptr_t>(w.reservation) + page;
  std::byte* const buffers = w.reservation + ((at + kHuge - 1) / kHuge * kHuge - at) + page;
  if (::mmap(buffers - page, page + word_bytes(pool_words), PROT_READ | PROT_WRITE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
    release_space(w);
    return false;
  }
  // Only a hint: without huge pages the pool works the same.
  ::madvise(buffers, word_bytes(pool_words), MADV_HUGEPAGE);
  // Index 0 is the last word of the page before the buffers: word 1 of
  // buffer 1 starts the first page after it.
  w.data = reinterpret_cast<std::int32_t*>(buffers) - 1;
  w.pool_end = static_cast<std::int32_t>(pool_words);
  return true;
}

// Allocates the pool and its tables for NBUF buffers; lowers NBUF until the
// allocation succeeds.
void allocate_pool(EngineState& s, std::int32_t nbuf) {
  while (true) {
    if (nbuf < 1) {
      MSGPUT("NOT ENOUGH MEMORY FOR THE BUFFER POOL.");
      MSGSYS("ARCHON");
    }
    try {
      if (!reserve_space(s.words, nbuf)) throw std::bad_alloc();
      const std::size_t n = static_cast<std::size_t>(nbuf) + 1;
      s.unit.assign(n, -1);
      s.record.assign(n, -1);
      s.owner.assign(n, -2);
      s.slot.assign(n, -1);
      s.fix.assign(n, 0);
      s.changed.assign(n, 0);
      s.order.assign(n, 0);
      s.where.assign(n, 0);
      s.nbuf = nbuf;
      return;
    } catch (const std::bad_alloc&) {
      release_space(s.words);
      --nbuf;
    }
  }
}

void write_page(std::int32_t buffer, std::string_view routine) {
  EngineState& s = engine();
  std::int32_t ios = 0;
  WRIFIL(s.unit[buffer], s.record[buffer], &bw(buffer, 1), kPageWords, ios);
  if (ios != 0) write_failure(-7, ios, routine, unit_file_name(s.unit[buffer]));
  s.changed[buffer] = 0;
}

}  // namespace

EngineState g_engine;

std::int32_t* pool_words() { return engine().words.data; }

float read_real_word(std::int32_t offset) {
  float v;
  std::memcpy(&v, &pw(offset), 4);
  return v;
}

void write_real_word(std::int32_t offset, float value) { std::memcpy(&pw(offset), &value, 4); }

std::int32_t pool_buffer_count() { return engine().nbuf; }

BufferInfo buffer_info(std::int32_t b) {
  const EngineState& s = engine();
  BufferInfo info;
  if (b < 1 || b > s.nbuf) return info;
  info.unit = s.unit[b];
  info.record = s.record[b];
  info.owner = s.owner[b];
  info.owner_slot = s.slot[b];
  info.changed = s.changed[b] != 0;
  info.fix_count = s.fix[b];
  return info;
}

std::uint64_t model_changes() { return engine().page_changes; }

std::int64_t pool_write_count() { return engine().writes; }
std::int64_t pool_read_count() { return engine().reads; }

void forget_unit(std::int32_t unit) {
  EngineState& s = engine();
  ++s.generation;
  for (std::int32_t b = 1; b <= s.nbuf; ++b) {
    if (s.unit[b] == unit) forget_buffer(b);
  }
}

void set_identity(std::int32_t b, std::int32_t unit, std::int32_t record) {
  EngineState& s = engine();
  // The directory's buffer gets another page: its entries are no more.
  if (b == s.cur) forget_types();
  if (s.record[b] > 0) {
    auto it = s.resident.find(resident_key(s.unit[b], s.record[b]));
    if (it != s.resident.end() && it->second == b) s.resident.erase(it);
  }
  s.unit[b] = unit;
  s.record[b] = record;
  if (record > 0) s.resident[resident_key(unit, record)] = b;
}

void forget_buffer(std::int32_t b) {
  EngineState& s = engine();
  set_identity(b, -1, -1);
  s.owner[b] = -2;
  s.slot[b] = -1;
}

std::int32_t find_resident(std::int32_t unit, std::int32_t record) {
  const EngineState& s = engine();
  auto it = s.resident.find(resident_key(unit, record));
  return it == s.resident.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------

void soft_report(std::int32_t code, std::initializer_list<std::int32_t> fields) {
  FILMSG(code);
  for (std::int32_t f : fields) MSGINT(f);
  MSGUSE(2);
}

namespace {
// Codes that only a wrong call can raise: arguments, sizes and pins the
// caller chose, never words read from the file.
bool misuse(std::int32_t code) {
  switch (code) {
    case -1: case -8: case -10: case -11: case -16: case -21: case -22: case -23: case -24:
    case -30: case -31: case -32: case -36:
      return true;
    case -9:
      // A type looked up without a current directory: the caller's doing.
      return engine().cur == 0;
    default:
      return false;
  }
}
}  // namespace

void fatal_report(std::int32_t code, std::string_view routine,
                  std::initializer_list<std::int32_t> fields) {
  FILMSG(code);
  for (std::int32_t f : fields) MSGINT(f);
  if (misuse(code)) MSGSYS(routine);
  damaged_file(routine, code);
}

namespace {
// The name of the model file the engine works on: the current directory's,
// or else the one file open with a rollback file beside it. Empty when
// neither is known.
std::string model_file_name() {
  const EngineState& s = engine();
  std::int32_t unit = -1;
  if (s.cur > 0) {
    unit = s.unit[static_cast<std::size_t>(s.cur)];
  } else if (s.rollbacks.size() == 1) {
    unit = s.rollbacks.begin()->first;
  }
  return unit < 0 ? std::string() : unit_file_name(unit);
}
}  // namespace

std::string unit_file_name(std::int32_t unit) {
  bool opened = false;
  std::string name;
  if (fio::inquire_unit(unit, opened, name) != fio::kOk || !opened) return {};
  return name;
}

void damaged_file(std::string_view routine, std::int32_t status) {
  MSGPUT("THE MODEL FILE IS DAMAGED: THE RUN ENDS WITHOUT SAVING IT.");
  if (const std::string name = model_file_name(); !name.empty()) MSGPUT("FILE: " + name);
  engine().failed = true;
  model_file_failure(routine, status);
}

namespace {
void tell_io_failure(std::int32_t code, std::int32_t ios, std::string_view file) {
  FILMSG(code);
  if (!file.empty()) MSGPUT("FILE: " + std::string(file));
  MSGOPR(ios);
}
}  // namespace

void io_report(std::int32_t code, std::int32_t ios, bool fatal, std::string_view routine,
               std::string_view file) {
  tell_io_failure(code, ios, file);
  if (fatal) {
    engine().failed = true;
    model_file_failure(routine, ios);
  }
  MSGUSE(2);
}

void write_failure(std::int32_t code, std::int32_t ios, std::string_view routine, std::string_view file) {
  tell_io_failure(code, ios, file);
  engine().failed = true;
  engine().unwritable = true;
  model_file_failure(routine, ios);
}

bool model_file_failed() { return engine().failed; }

bool model_file_unwritable() { return engine().unwritable; }

void check_backup(std::int32_t backup, std::string_view routine) {
  if (backup == -1) return;
  MSGPUT("BACKUP-FILE NOT IMPLEMENTED.");
  MSGSYS(routine);
}

// ---------------------------------------------------------------------------
// Start-up, identification, sizing, entry guard
// ---------------------------------------------------------------------------

void ARCHON(std::int32_t int_bytes, std::int32_t int2_bytes, std::int32_t int4_bytes,
            std::int32_t real_bytes, std::int32_t real4_bytes, std::int32_t real8_bytes) {
  EngineState& s = engine();
  s.initialised = false;
  if (int_bytes != 4 || int2_bytes != int_bytes || int4_bytes != int_bytes ||
      real_bytes != int_bytes || real4_bytes != int_bytes || real8_bytes != 2 * int_bytes) {
    FILMSG(-1);
    MSGSYS("ARCHON");
  }
  std::int32_t nbuf = 0;
  FSSIZE(2, nbuf);
  if (s.nbuf != nbuf || s.words.empty()) allocate_pool(s, nbuf);
  for (std::int32_t b = 1; b <= s.nbuf; ++b) {
    s.unit[b] = -1;
    s.record[b] = -1;
    s.owner[b] = -2;
    s.slot[b] = -1;
    s.changed[b] = 0;
    s.fix[b] = 0;
    s.order[b] = b;
    s.where[b] = b;
  }
  s.resident.clear();
  s.deferred.clear();
  s.applying_deferred = false;
  s.fixed_end = 1;
  s.used_end = 0;
  s.seed = 1;
  s.cur = 0;
  s.lookup_cache = 0;
  s.type_cache = {};
  ++s.generation;
  s.avl_tail = {};
  forget_types();
  s.writes = 0;
  s.reads = 0;
  s.path = BtreePath{};
  s.fingers = {};
  s.finger_clock = 0;
  s.arrays = {};
  s.array_put_mode = false;
  s.array_walk_status = 0;
  // Rollback files stay on disk as a run that died leaves them.
  s.rollbacks.clear();
  s.last_rollback = RollbackReport{};
  s.failed = false;
  s.unwritable = false;
  s.last_save = std::chrono::steady_clock::now();
  s.initialised = true;
}

void ARCIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({"ARCHON", "", "5.5-01", "", "", "10-FEB-2004"},
                      tag, description, version, field4, field5, date);
}

void FSSIZE(std::int32_t mode, std::int32_t& n) {
  EngineState& s = engine();
  if (mode == 1) {
    s.default_buffers = n < kMinBuffers ? kMinBuffers : n;
    return;
  }
  if (mode != 2) MSGSYS("FSSIZE");
  std::int32_t bytes = 0;
  GETMSZ("BUFFER", bytes);
  std::int32_t count = bytes == 0 ? s.default_buffers : bytes / kPageBytes;
  n = count < kMinBuffers ? kMinBuffers : count;
}

void ABCHEC(std::int32_t& flag) {
  // Only ARCHON itself may run before ARCHON has completed.
  if (!engine().initialised) {
    FILMSG(-41);
    MSGSYS("ABCHEC");
  }
  flag = 1;
}

// ---------------------------------------------------------------------------
// Record transfer
// ---------------------------------------------------------------------------

namespace {
void check_unit(std::int32_t unit, std::string_view routine) {
  if (unit >= 0) return;
  MSGPUT("ARCHON-DHS directive not activated!!!");
  MSGPUT("Negative unit no input to $$$$$$");
  MSGTXT(routine);
  MSGSYS(routine);
}
}  // namespace

void WRIFIL(std::int32_t unit, std::int32_t record, const std::int32_t* area, std::int32_t,
            std::int32_t& status) {
  check_unit(unit, "WRIFIL");
  protect_record(unit, record);
  ++engine().writes;
  status = fio::write_direct(
      unit, record, std::as_bytes(std::span<const std::int32_t>(area, kPageWords)));
}

namespace {
// Claims RECORD of UNIT for a new page: the file holds it from now on.
std::int32_t claim_record(std::int32_t unit, std::int32_t record) {
  check_unit(unit, "WRIFIL");
  return fio::claim_direct(unit, record);
}
}  // namespace

void REAFIL(std::int32_t unit, std::int32_t record, std::int32_t* area, std::int32_t,
            std::int32_t& status) {
  check_unit(unit, "REAFIL");
  ++engine().reads;
  status = fio::read_direct(unit, record,
                            std::as_writable_bytes(std::span<std::int32_t>(area, kPageWords)));
}

// ---------------------------------------------------------------------------
// Pinning
// ---------------------------------------------------------------------------

void FIXREC(std::int32_t b) {
  EngineState& s = engine();
  const std::int32_t p = s.where[b];
  if (p < s.fixed_end) {
    if (s.fix[b] >= kMaxFix) fatal_report(-31, "FIXREC");
    ++s.fix[b];
  } else if (p <= s.used_end) {
    swap_positions(s, p, s.fixed_end);
    ++s.fixed_end;
    s.fix[b] = 1;
  }
}

void UNFREC(std::int32_t b, std::int32_t force) {
  EngineState& s = engine();
  if (s.where[b] >= s.fixed_end) return;
  --s.fix[b];
  if (s.fix[b] < 1 || force > 0) {
    s.fix[b] = 0;
    --s.fixed_end;
    swap_positions(s, s.where[b], s.fixed_end);
  }
}

// ---------------------------------------------------------------------------
// Obtaining a buffer
// ---------------------------------------------------------------------------

void FREBUF(std::int32_t, std::int32_t& buffer, std::int32_t& diroff, std::int32_t& bufoff) {
  EngineState& s = engine();
  // Buffers that hold no record go back to the never-used part: first the
  // fixed ones (the last fixed and the last used buffer fill the gaps), then
  // the unfixed used ones.
  auto empty = [&s](std::int32_t b) {
    if (s.record[b] != -1) return false;
    s.fix[b] = 0;
    s.changed[b] = 0;
    return true;
  };
  for (std::int32_t p = 1; p < s.fixed_end;) {
    if (!empty(s.order[p])) {
      ++p;
      continue;
    }
    swap_positions(s, p, s.fixed_end - 1);
    --s.fixed_end;
    swap_positions(s, s.fixed_end, s.used_end);
    --s.used_end;
  }
  for (std::int32_t p = s.fixed_end; p <= s.used_end;) {
    if (!empty(s.order[p])) {
      ++p;
      continue;
    }
    swap_positions(s, p, s.used_end);
    --s.used_end;
  }
  std::int32_t b = 0;
  if (s.used_end < s.nbuf) {
    ++s.used_end;
    b = s.order[s.used_end];
  } else if (s.fixed_end <= s.used_end) {
    b = s.order[RANINT(s.fixed_end, s.used_end, s.seed)];
    const std::int32_t own = s.owner[b];
    if (own == 0) {
      SAVDIR(b, page_base(b));
    } else if (own < 0) {
      if (s.record[b] > 0 && s.changed[b]) write_page(b, "FREBUF");
    } else {
      if (s.changed[b]) write_page(b, "FREBUF");
      if (s.slot[b] != -1) {
        bw(own, s.slot[b]) = s.record[b];
      }
    }
  } else {
    fatal_report(-30, "FREBUF");
  }
  forget_buffer(b);
  buffer = b;
  diroff = page_base(b);
  bufoff = page_base(b);
}

// ---------------------------------------------------------------------------
// Fetching a record
// ---------------------------------------------------------------------------

void GFIREC(std::int32_t unit, std::int32_t record, std::int32_t owner, std::int32_t& buffer,
            std::int32_t& diroff, std::int32_t& bufoff, std::int32_t& status) {
  EngineState& s = engine();
  const bool soft = status == 0;
  std::int32_t b = find_resident(unit, record);
  const bool fresh = b == 0;
  if (fresh) {
    std::int32_t d = 0, o = 0;
    FREBUF(0, b, d, o);
    std::int32_t ios = 0;
    REAFIL(unit, record, &bw(b, 1), kPageWords, ios);
    if (ios != 0) {
      io_report(-29, ios, !soft, "GFIREC", unit_file_name(unit));
      status = ios;
      return;
    }
    set_identity(b, unit, record);
    s.changed[b] = 0;
    s.owner[b] = owner;
    s.slot[b] = -1;
  } else if (owner != s.owner[b]) {
    if (owner > 0 && s.owner[b] == 0) fatal_report(-6, "GFIREC");
    if (owner == 0 && s.owner[b] != 0) {
      // A page of a type cannot be taken for a directory.
      if (!soft) fatal_report(-4, "GFIREC");
      soft_report(-4);
      status = -4;
      return;
    }
    // Listed by another directory page: hand the reference back first.
    if (s.owner[b] > 0 && s.slot[b] != -1) {
      bw(s.owner[b], s.slot[b]) = record;
    }
    s.owner[b] = owner;
    s.slot[b] = -1;
  }
  if (owner == 0) {
    const std::int32_t ident = record == 1 ? kDirIdent : record;
    if (bw(b, 7) != ident || (fresh && !directory_page_sound(b, unit, record))) {
      if (fresh) forget_buffer(b);
      if (!soft) fatal_report(-4, "GFIREC");
      soft_report(-4);
      status = -4;
      return;
    }
  }
  status = 0;
  buffer = b;
  diroff = page_base(b);
  bufoff = page_base(b);
}

// ---------------------------------------------------------------------------
// Writing back
// ---------------------------------------------------------------------------

void return_page_refs(std::int32_t dirbuf) {
  EngineState& s = engine();
  for (std::int32_t c = 1; c <= s.nbuf; ++c) {
    if (s.owner[c] != dirbuf || s.slot[c] == -1) continue;
    bw(dirbuf, s.slot[c]) = s.record[c];
    s.owner[c] = -2;
    s.slot[c] = -1;
  }
}

void SAVDIR(std::int32_t b, std::int32_t) {
  return_page_refs(b);
  if (engine().changed[b]) write_page(b, "SAVDIR");
}

namespace {
void save_buffers(std::int32_t unit, bool all, std::string_view routine) {
  EngineState& s = engine();
  for (std::int32_t b = 1; b <= s.nbuf; ++b) {
    if (!s.changed[b] || s.record[b] <= 0) continue;
    if (!all && s.unit[b] != unit) continue;
    if (s.owner[b] == 0) return_page_refs(b);
    write_page(b, routine);
  }
}
}  // namespace

void SAVFIL() {
  guard();
  apply_all_deferred();
  prepare_save_point();
  save_buffers(0, true, "SAVFIL");
  EngineState& s = engine();
  std::vector<std::int32_t> units;
  for (const auto& entry : s.rollbacks) units.push_back(entry.first);
  for (std::int32_t unit : units) commit_save_point(unit);
}

void CLSFIL(std::int32_t unit, std::int32_t backup) {
  guard();
  check_backup(backup, "CLSFIL");
  EngineState& s = engine();
  if (s.cur != 0 && s.unit[s.cur] == unit) apply_all_deferred();
  prepare_save_point();
  save_buffers(unit, false, "CLSFIL");
  commit_save_point(unit);
  detach_rollback(unit, true);
  if (s.cur != 0 && s.unit[s.cur] == unit) s.cur = 0;
  forget_types();
  forget_unit(unit);
}

// ---------------------------------------------------------------------------
// A new file
// ---------------------------------------------------------------------------

void NITFIL(std::int32_t unit, std::int32_t backup, std::int32_t& status) {
  guard();
  check_backup(backup, "NITFIL");
  EngineState& s = engine();
  std::int32_t b = 0, d = 0, o = 0;
  FREBUF(0, b, d, o);
  // The file starts empty; a run that dies before its first save point
  // leaves it empty again.
  forget_unit(unit);
  fio::truncate_direct(unit, 0);
  if (const std::int32_t failed = attach_rollback(unit, true)) {
    status = failed;
    return;
  }
  if (const std::int32_t ios = claim_record(unit, 1); ios != 0) {
    status = ios;
    io_report(-2, ios, false, "NITFIL", unit_file_name(unit));
    return;
  }
  if (s.cur != 0 && s.unit[s.cur] == unit) {
    drop_deferred();
    UNFREC(s.cur, 1);
    s.cur = 0;
    forget_types();
  }
  for (std::int32_t c = 1; c <= s.nbuf; ++c) {
    if (s.unit[c] == unit) forget_buffer(c);
  }
  set_identity(b, unit, 1);
  s.owner[b] = 0;
  s.slot[b] = -1;
  std::memset(&bw(b, 1), 0, sizeof(std::int32_t) * kPageWords);
  static constexpr std::int32_t kFresh[11] = {-1, 12, 12, 11, 1, 1, kDirIdent, -1, 1, -1, 12};
  for (int w = 0; w < 11; ++w) bw(b, w + 1) = kFresh[w];
  mark_changed(b);
  status = 0;
}

// ---------------------------------------------------------------------------
// Claiming and giving back records
// ---------------------------------------------------------------------------

void NEWREC(std::int32_t unit, std::int32_t& record, std::int32_t owner, std::int32_t& buffer,
            std::int32_t& diroff, std::int32_t& bufoff, std::int32_t& main_buffer,
            std::int32_t& main_diroff, std::int32_t& main_bufoff, std::int32_t& status) {
  EngineState& s = engine();
  std::int32_t mb = 0, md = 0, mo = 0;
  std::int32_t st = 0;
  GFIREC(unit, 1, 0, mb, md, mo, st);
  if (st != 0) {
    status = st;
    return;
  }
  FIXREC(mb);
  main_buffer = mb;
  main_diroff = md;
  main_bufoff = mo;
  status = 0;
  if (owner == 0 && bw(mb, 10) == -1) {
    // The main directory is created in record 1 itself.
    record = 1;
    buffer = mb;
    diroff = md;
    bufoff = mo;
    bw(mb, 7) = -bw(mb, 7);
    UNFREC(mb, 0);
    return;
  }
  std::int32_t rec = 0;
  std::int32_t b = 0;
  if (bw(mb, 1) == -1) {
    rec = bw(mb, 9) + 1;
    // The record's room is claimed on the disk, not written: the page goes
    // out once, when its buffer does. A file that cannot grow cannot be
    // saved either: the command in hand would go on without its data.
    if (const std::int32_t ios = claim_record(unit, rec); ios != 0)
      write_failure(-2, ios, "NEWREC", unit_file_name(unit));
    bw(mb, 9) = rec;
    mark_changed(mb);
    std::int32_t d = 0, o = 0;
    FREBUF(0, b, d, o);
  } else {
    const std::int32_t f = bw(mb, 1);
    if (f <= 1 || f > bw(mb, 9)) fatal_report(-26, "NEWREC");
    std::int32_t fb = 0, d = 0, o = 0;
    std::int32_t fst = 1;
    GFIREC(unit, f, -2, fb, d, o, fst);
    const std::int32_t lo = bw(fb, 3);
    const std::int32_t hi = bw(fb, 4);
    if (hi < lo) {
      rec = f;
      bw(mb, 1) = bw(fb, 1);
      mark_changed(mb);
      b = fb;
    } else {
      if (lo < 5 || hi > kPageWords) fatal_report(-26, "NEWREC");
      rec = bw(fb, hi);
      bw(fb, 4) = hi - 1;
      mark_changed(fb);
      if (rec <= 1 || rec > bw(mb, 9)) fatal_report(-26, "NEWREC");
      b = find_resident(unit, rec);
      if (b == 0) FREBUF(0, b, d, o);
    }
  }
  set_identity(b, unit, rec);
  s.owner[b] = owner;
  s.slot[b] = -1;
  std::memset(&bw(b, 1), 0, sizeof(std::int32_t) * kPageWords);
  if (owner == 0) {
    bw(b, 1) = -1;
    bw(b, 7) = -rec;
    bw(b, 9) = -1;
  }
  mark_changed(b);
  record = rec;
  buffer = b;
  diroff = page_base(b);
  bufoff = page_base(b);
  UNFREC(mb, 0);
}

void DELREC(std::int32_t unit, std::int32_t record) {
  if (record <= 1) fatal_report(-26, "DELREC");
  // What the record held (a directory among them) is gone.
  ++engine().generation;
  std::int32_t mb = 0, d = 0, o = 0;
  std::int32_t st = 1;
  GFIREC(unit, 1, 0, mb, d, o, st);
  if (record > bw(mb, 9)) fatal_report(-26, "DELREC");
  FIXREC(mb);
  std::int32_t rb = 0;
  st = 1;
  GFIREC(unit, record, -2, rb, d, o, st);
  bw(rb, 1) = bw(mb, 1);
  bw(mb, 1) = record;
  mark_changed(rb);
  mark_changed(mb);
  UNFREC(mb, 0);
}

void FRELST(std::int32_t dirbuf, std::int32_t, std::int32_t first, std::int32_t last,
            std::int32_t& record) {
  EngineState& s = engine();
  if (last < first) {
    record = -1;
    return;
  }
  const std::int32_t w = bw(dirbuf, first);
  std::int32_t lb = 0;
  if (w < 0) {
    lb = -w;
    s.owner[lb] = -2;
    s.slot[lb] = -1;
  } else {
    FIXREC(dirbuf);
    std::int32_t d = 0, o = 0, st = 1;
    GFIREC(s.unit[dirbuf], w, -2, lb, d, o, st);
    UNFREC(dirbuf, 0);
  }
  bw(lb, 3) = first + 1;
  bw(lb, 4) = last;
  for (std::int32_t j = first + 1; j <= last; ++j) {
    const std::int32_t v = bw(dirbuf, j);
    if (v < 0) {
      const std::int32_t c = -v;
      bw(lb, j) = s.record[c];
      s.owner[c] = -2;
      s.slot[c] = -1;
      s.changed[c] = 0;
    } else {
      bw(lb, j) = v;
    }
  }
  mark_changed(lb);
  record = s.record[lb];
}

// ---------------------------------------------------------------------------
// Areas of a buffer
// ---------------------------------------------------------------------------

namespace {
std::int32_t area_buffer(std::int32_t offset, std::int32_t n, std::string_view routine) {
  if (offset < 1) fatal_report(-22, routine);
  const std::int32_t b = buffer_of(offset);
  if (b < 1 || b > engine().nbuf) fatal_report(-22, routine);
  if (n < 1 || static_cast<std::int64_t>(offset) + n - 1 > static_cast<std::int64_t>(page_base(b)) + kPageWords)
    fatal_report(-23, routine, {n});
  return b;
}
}  // namespace

void FIXBUF(std::int32_t bufoff, std::int32_t n) { FIXREC(area_buffer(bufoff, n, "FIXBUF")); }

void CNGBUF(std::int32_t bufoff, std::int32_t n) { mark_changed(area_buffer(bufoff, n, "CNGBUF")); }

void RELBUF(std::int32_t bufoff, std::int32_t n) { UNFREC(area_buffer(bufoff, n, "RELBUF"), 0); }

// ---------------------------------------------------------------------------
// Random victims
// ---------------------------------------------------------------------------

float RANUNI(std::int32_t& seed) {
  std::int32_t x = seed < 0 ? -seed : seed;
  if (x < 1) x = 1;
  // x * 8192 mod m in three steps, so that no product passes 32 bits.
  x = (x % kRandomModulus) * 32 % kRandomModulus;
  x = x * 32 % kRandomModulus;
  x = x * 8 % kRandomModulus;
  seed = x;
  return static_cast<float>(static_cast<double>(x) / kRandomModulus);
}

std::int32_t RANINT(std::int32_t lo, std::int32_t hi, std::int32_t& seed) {
  const float r = RANUNI(seed);
  const float span = static_cast<float>(hi - lo + 1);
  const float product = r * span;
  std::int32_t v = lo + static_cast<std::int32_t>(product);
  return v > hi ? hi : v;
}

}  // namespace blm
