// Crash safety of the model file: the rollback file beside it.
//
// Between two save points the pool writes pages back in place whenever it
// needs a buffer. So that a run killed at any moment leaves a file that is
// the one of its last save point, these invariants hold for every model
// file the engine has opened (its "rollback file" is the model file's name
// followed by ".RBK"):
//  1. A record that the file held at the last save point is never
//     overwritten unless its content at that save point stands in the
//     rollback file, whole, under the file's current nonce, and synced to
//     disk (protect_record, called by WRIFIL).
//  2. Records beyond the save point's length need no copy: rolling back
//     cuts the file to that length, which the rollback file's header holds.
//  3. A save point (commit_save_point, after every changed page has been
//     written) first syncs the model file; only then does a new header -
//     new nonce, new length, new tag - make the copies of the old one void.
//  4. An opening that finds a rollback file (attach_rollback) puts every
//     valid copy back, cuts the file to the saved length and syncs it,
//     before any page of the file is read - when the rollback file was
//     made for that file (5); otherwise it is set aside, never applied.
//  5. The file's token (two words its put/get header keeps, told by
//     note_file_token) holds, at every moment, the token of the header's
//     save point or the one of the save point in progress, which the
//     header holds before any page of the file does: each save point that
//     changes the file gives it a new random one. A file closed well has
//     none (its token is cleared after its rollback file is gone, so that
//     a file replays to the same bytes): before a page of its first save
//     point is written over, it gets the coming one, written and synced
//     ahead of the others. Another file (a copy put back by hand, a model
//     moved over this one) holds neither.
//
// States of one model file's rollback file, and the routine of each step:
//
//   (none) --attach_rollback--> clean --protect_record--> holding copies
//                                 ^                             |
//                                 +------commit_save_point------+
//   holding copies --discard_file--> clean   (changes since the save point undone)
//   clean --detach_rollback (CLSFIL)--> (none, file removed)
//
// The rollback file is held by the run that has it open (see RawFile), as
// its model file is: one run at a time puts copies in or back.
//
// A run that dies leaves the file "clean" or "holding copies"; either way
// the next opening rolls back (a clean file still cuts off the records
// appended since the save point) and reports the tag of that save point:
// where the command log stood then, so that program control can tell
// which commands the model does not hold.
//
// File layout (little-endian): a 512-byte header - "BLMRBK02", nonce,
// saved length in records, page size, 0, tag (64 bits), the file's token
// at the save point and the coming one (64 bits each, 0: none), record and
// word of the token's high and of its low half, checksum of the 64 bytes
// before it - then entries of a 16-byte head (entry mark, record
// number, checksum of nonce, record and page, 0) and the 65,536-byte page.
// Entries are valid up to the first one that is short or whose checksum
// does not match: a torn or stale entry never describes a page that was
// overwritten, because of invariant 1. A header of the version before
// ("BLMRBK01", its checksum at byte 32) has no token.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "modeldb/engine/state.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int64_t kHeaderBytes = 512;
constexpr std::int64_t kEntryHeadBytes = 16;
constexpr std::int64_t kEntryBytes = kEntryHeadBytes + kPageBytes;
constexpr char kMagic[8] = {'B', 'L', 'M', 'R', 'B', 'K', '0', '2'};
constexpr char kMagicBefore[8] = {'B', 'L', 'M', 'R', 'B', 'K', '0', '1'};
constexpr std::size_t kHeaderSum = 64;  // where the checksum stands
constexpr std::string_view kAsideSuffix = ".SET-ASIDE";
constexpr std::uint32_t kEntryMark = 0x45424B52;  // "RKBE"
constexpr std::string_view kSuffix = ".RBK";

using Clock = std::chrono::steady_clock;

void drop_changes(std::int32_t unit);

std::uint32_t mix(std::uint32_t h, std::uint32_t word) { return (h ^ word) * 16777619u; }

std::uint32_t page_checksum(std::uint32_t nonce, std::int32_t record, const std::int32_t* page) {
  std::uint32_t h = mix(2166136261u, nonce);
  h = mix(h, static_cast<std::uint32_t>(record));
  for (std::int32_t w = 0; w < kPageWords; ++w) h = mix(h, static_cast<std::uint32_t>(page[w]));
  return h;
}

std::uint32_t bytes_checksum(const unsigned char* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = mix(h, p[i]);
  return h;
}

template <class T>
void put_le(unsigned char* p, T value) {
  std::memcpy(p, &value, sizeof value);
}
template <class T>
T get_le(const unsigned char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

std::uint32_t new_nonce() {
  static std::mt19937 rng{std::random_device{}()};
  std::uint32_t n = 0;
  while (n == 0) n = rng();
  return n;
}

// Half I of a token: 0 the high word, 1 the low one.
std::uint32_t half(std::uint64_t token, int i) {
  return static_cast<std::uint32_t>(i == 0 ? token >> 32 : token & 0xffffffffu);
}

// A token no other file holds: random, neither half 0 (the words of a file
// without one).
std::uint64_t new_token() {
  static std::mt19937_64 rng{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
  for (;;) {
    const std::uint64_t t = rng();
    if (half(t, 0) != 0 && half(t, 1) != 0) return t;
  }
}

std::int64_t current_tag() {
  const auto source = engine().save_point_tag;
  return source ? source() : 0;
}

std::int32_t model_records(std::int32_t unit) {
  std::int64_t bytes = 0;
  fio::file_length(unit, bytes);
  return static_cast<std::int32_t>(bytes / kPageBytes);
}

struct Header {
  std::uint32_t nonce = 0;
  std::int32_t saved_records = 0;
  std::int64_t tag = 0;
  std::uint64_t token = 0;
  std::uint64_t next_token = 0;
  std::int32_t token_record[2] = {0, 0};
  std::int32_t token_word[2] = {0, 0};
};

// The header as R holds it.
Header header_of(const Rollback& r) {
  Header h;
  h.nonce = r.nonce;
  h.saved_records = r.saved_records;
  h.tag = r.tag;
  h.token = r.token;
  h.next_token = r.next_token;
  for (int i = 0; i < 2; ++i) {
    h.token_record[i] = r.token_record[i];
    h.token_word[i] = r.token_word[i];
  }
  return h;
}

std::int32_t write_header(Rollback& r) {
  unsigned char h[kHeaderBytes] = {};
  std::memcpy(h, kMagic, 8);
  put_le<std::uint32_t>(h + 8, r.nonce);
  put_le<std::int32_t>(h + 12, r.saved_records);
  put_le<std::int32_t>(h + 16, kPageBytes);
  put_le<std::int64_t>(h + 24, r.tag);
  put_le<std::uint64_t>(h + 32, r.token);
  put_le<std::uint64_t>(h + 40, r.next_token);
  for (int i = 0; i < 2; ++i) {
    put_le<std::int32_t>(h + 48 + 8 * i, r.token_record[i]);
    put_le<std::int32_t>(h + 52 + 8 * i, r.token_word[i]);
  }
  put_le<std::uint32_t>(h + kHeaderSum, bytes_checksum(h, kHeaderSum));
  return r.file.write_at(0, std::as_bytes(std::span(h)));
}

// False when the bytes are no header of ours.
bool read_header(fio::RawFile& f, Header& out) {
  unsigned char h[kHeaderBytes];
  std::size_t got = 0;
  if (f.read_at(0, std::as_writable_bytes(std::span(h)), got) != fio::kOk || got < 36) return false;
  const bool before = std::memcmp(h, kMagicBefore, 8) == 0;
  if (!before && (std::memcmp(h, kMagic, 8) != 0 || got < kHeaderSum + 4)) return false;
  const std::size_t sum = before ? 32 : kHeaderSum;
  if (get_le<std::uint32_t>(h + sum) != bytes_checksum(h, sum)) return false;
  if (get_le<std::int32_t>(h + 16) != kPageBytes) return false;
  out.nonce = get_le<std::uint32_t>(h + 8);
  out.saved_records = get_le<std::int32_t>(h + 12);
  out.tag = get_le<std::int64_t>(h + 24);
  if (!before) {
    out.token = get_le<std::uint64_t>(h + 32);
    out.next_token = get_le<std::uint64_t>(h + 40);
    for (int i = 0; i < 2; ++i) {
      out.token_record[i] = get_le<std::int32_t>(h + 48 + 8 * i);
      out.token_word[i] = get_le<std::int32_t>(h + 52 + 8 * i);
    }
  }
  return out.saved_records >= 0;
}

enum class Pairing : std::uint8_t { Own, Other, Untold };

// Whether the rollback file of header H was made for the model file on
// UNIT, told by the file's token words as they stand: each half is the one
// of the header's save point, or of the save point that was in progress.
// Both were made by the run that wrote them, and told in its header before
// any file held them. UNTOLD: a header without a token.
Pairing pairing(const Header& h, std::int32_t unit) {
  if (h.token == 0 && h.next_token == 0) return Pairing::Untold;
  std::vector<std::int32_t> page(kPageWords);
  std::int32_t held = 0;
  for (int i = 0; i < 2; ++i) {
    const std::int32_t record = h.token_record[i], word = h.token_word[i];
    if (record < 1 || word < 1 || word > kPageWords) return Pairing::Other;
    if (record != held) {
      if (fio::read_direct(unit, record, std::as_writable_bytes(std::span(page))) != fio::kOk) return Pairing::Other;
      held = record;
    }
    const auto value = static_cast<std::uint32_t>(page[static_cast<std::size_t>(word - 1)]);
    const bool saved = h.token != 0 && record <= h.saved_records && value == half(h.token, i);
    const bool coming = h.next_token != 0 && value == half(h.next_token, i);
    if (!saved && !coming) return Pairing::Other;
  }
  return Pairing::Own;
}

// A rollback file PATH that another file's, or one that cannot show
// whose it is, goes under a name of its own, kept for whoever wants it:
// never applied, nor replaced. Said; 0, or the status of a failure.
std::int32_t set_aside(const std::string& path, const std::string& model, Pairing pairing) {
  std::string name;
  const std::int32_t st = fio::set_aside(path, kAsideSuffix, name);
  MSGPUT(pairing == Pairing::Untold ? "THE ROLLBACK FILE BESIDE THE MODEL FILE DOES NOT SHOW ITS FILE:"
                                    : "THE ROLLBACK FILE BESIDE THE MODEL FILE WAS MADE FOR ANOTHER FILE:");
  MSGPUT("FILE: " + model);
  if (st != fio::kOk) {
    MSGPUT("IT COULD NOT BE SET ASIDE: THE MODEL FILE IS NOT OPENED");
    MSGPUT("ROLLBACK FILE: " + path);
    MSGOPR(st);
    MSGUSE(2);
    return st;
  }
  MSGPUT("IT IS NOT APPLIED: THE MODEL FILE IS TAKEN AS IT STANDS");
  MSGPUT("SET ASIDE AS: " + name);
  MSGUSE(1);
  return fio::kOk;
}

enum class Use : std::uint8_t { Apply, None, SetAside };

// What is done with the rollback file PATH of LENGTH bytes and header H
// beside the file on UNIT: applied; taken as none, when it shows no token
// and would change nothing (one a run left that was killed while it opened
// a file without a token, before anything was written); or set aside
// (STATUS: 0, or that failure).
Use use_of(const Header& h, std::int64_t length, std::int32_t unit, const std::string& path,
           const std::string& model, std::int32_t& status) {
  status = fio::kOk;
  const Pairing p = pairing(h, unit);
  if (p == Pairing::Own || (p == Pairing::Untold && !engine().require_file_token)) return Use::Apply;
  if (p == Pairing::Untold && length <= kHeaderBytes && h.saved_records == model_records(unit)) return Use::None;
  status = set_aside(path, model, p);
  return Use::SetAside;
}

Rollback* attached(std::int32_t unit) {
  auto& all = engine().rollbacks;
  const auto it = all.find(unit);
  return it == all.end() ? nullptr : it->second.get();
}

// A fresh header: nothing copied yet under a new nonce, the model's present
// length as the saved one. The header is synced before the old copies are
// cut off: after a crash of the machine an opening must find the new
// header (whose nonce voids the old copies), never the old one beside the
// pages of a newer save point.
std::int32_t start_clean(Rollback& r, std::int32_t unit) {
  r.nonce = new_nonce();
  r.saved_records = model_records(unit);
  r.entries = 0;
  r.synced_entries = 0;
  r.copied.assign(static_cast<std::size_t>(r.saved_records) + 1, 0);
  r.pages_since = 0;
  r.next_token = 0;
  r.next_in_file = false;
  r.header_unsynced = false;
  if (const std::int32_t st = write_header(r)) return st;
  if (const std::int32_t st = r.file.sync()) return st;
  return r.file.truncate(kHeaderBytes);
}

// Puts every valid copy back into the model file on UNIT and cuts it to
// the saved length; the number of pages put back, or -1 after a failure
// (STATUS).
std::int32_t roll_back(fio::RawFile& f, const Header& h, std::int32_t unit, std::int32_t& status) {
  std::vector<std::int32_t> page(kPageWords);
  unsigned char head[kEntryHeadBytes];
  std::int32_t restored = 0;
  status = fio::kOk;
  for (std::int64_t at = kHeaderBytes;; at += kEntryBytes) {
    std::size_t got = 0;
    if (f.read_at(at, std::as_writable_bytes(std::span(head)), got) != fio::kOk || got < sizeof head) break;
    const std::int32_t record = get_le<std::int32_t>(head + 4);
    if (get_le<std::uint32_t>(head) != kEntryMark || record < 1 || record > h.saved_records) break;
    if (f.read_at(at + kEntryHeadBytes, std::as_writable_bytes(std::span(page)), got) != fio::kOk ||
        got < static_cast<std::size_t>(kPageBytes))
      break;
    if (get_le<std::uint32_t>(head + 8) != page_checksum(h.nonce, record, page.data())) break;
    status = fio::write_direct(unit, record, std::as_bytes(std::span(page)));
    if (status != fio::kOk) return -1;
    ++restored;
  }
  status = fio::truncate_direct(unit, h.saved_records);
  if (status == fio::kOk) status = fio::sync(unit);
  return status == fio::kOk ? restored : -1;
}

// Appends the saved content of RECORD (read from the model file, which
// still holds it) to the rollback file.
void copy_record(Rollback& r, std::int32_t unit, std::int32_t record) {
  std::vector<std::int32_t>& page = r.scratch;
  page.resize(kPageWords);
  std::int32_t st = fio::read_direct(unit, record, std::as_writable_bytes(std::span(page)));
  if (st != fio::kOk) io_report(-29, st, true, "WRIFIL", unit_file_name(unit));
  unsigned char head[kEntryHeadBytes] = {};
  if (st == fio::kOk) {
    put_le<std::uint32_t>(head, kEntryMark);
    put_le<std::int32_t>(head + 4, record);
    put_le<std::uint32_t>(head + 8, page_checksum(r.nonce, record, page.data()));
    const std::int64_t at = kHeaderBytes + r.entries * kEntryBytes;
    st = r.file.write_at(at + kEntryHeadBytes, std::as_bytes(std::span(page)));
    if (st == fio::kOk) st = r.file.write_at(at, std::as_bytes(std::span(head)));
  }
  if (st != fio::kOk) write_failure(-7, st, "WRIFIL", r.file.path());
  r.copied[static_cast<std::size_t>(record)] = 1;
  ++r.entries;
}

bool needs_copy(const Rollback& r, std::int32_t record) {
  return record >= 1 && record <= r.saved_records && r.copied[static_cast<std::size_t>(record)] == 0;
}

// Copies every changed page of UNIT that a save point left and that has
// no copy yet, so that one sync covers the writes of a whole batch.
void copy_changed_pages(Rollback& r, std::int32_t unit) {
  const EngineState& s = engine();
  for (std::int32_t b = 1; b <= s.nbuf; ++b) {
    if (s.changed[b] && s.unit[b] == unit && needs_copy(r, s.record[b])) copy_record(r, unit, s.record[b]);
  }
}

void sync_copies(Rollback& r) {
  if (r.synced_entries == r.entries && !r.header_unsynced) return;
  if (const std::int32_t st = r.file.sync()) write_failure(-7, st, "WRIFIL", r.file.path());
  r.synced_entries = r.entries;
  r.header_unsynced = false;
}

bool token_told(const Rollback& r) { return r.token_record[0] > 0 && r.token_record[1] > 0; }

// Something of UNIT changed since its last save point.
bool changed_since_save_point(const Rollback& r, std::int32_t unit) {
  if (r.pages_since > 0 || r.entries > 0 || model_records(unit) != r.saved_records) return true;
  const EngineState& s = engine();
  for (std::int32_t b = 1; b <= s.nbuf; ++b)
    if (s.changed[b] && s.unit[b] == unit && s.record[b] > 0) return true;
  return false;
}

// The token the coming save point gives the file, in the header before
// any page of the file holds it (synced with the copies).
void choose_next_token(Rollback& r, std::string_view routine) {
  if (r.next_token != 0) return;
  r.next_token = new_token();
  if (const std::int32_t st = write_header(r)) write_failure(-7, st, routine, r.file.path());
  r.header_unsynced = true;
}

// Puts TOKEN into the token words (RECORD, WORD) of the file on UNIT: into
// the buffer that holds a page, written with the save point's pages; or,
// when no buffer holds it or NOW, into the file at once, its content of
// the save point first copied to R (when given) as for any page written.
void put_token(Rollback* r, std::int32_t unit, const std::int32_t (&record)[2], const std::int32_t (&word)[2],
               std::uint64_t token, bool now, std::string_view routine) {
  EngineState& s = engine();
  std::vector<std::int32_t> page;
  for (int i = 0; i < 2; ++i) {
    if (i == 1 && record[1] == record[0]) break;
    const std::int32_t b = find_resident(unit, record[i]);
    std::int32_t* words = nullptr;
    if (b != 0) {
      words = &bw(b, 1);
    } else {
      page.resize(kPageWords);
      const std::int32_t st = fio::read_direct(unit, record[i], std::as_writable_bytes(std::span(page)));
      if (st != fio::kOk) io_report(-29, st, true, routine, unit_file_name(unit));
      words = page.data();
    }
    for (int j = 0; j < 2; ++j)
      if (record[j] == record[i]) words[word[j] - 1] = static_cast<std::int32_t>(half(token, j));
    if (b != 0 && !now) {
      s.changed[b] = 1;
      continue;
    }
    if (r) {
      ++r->pages_since;
      if (needs_copy(*r, record[i])) copy_record(*r, unit, record[i]);
      sync_copies(*r);
    }
    ++s.writes;
    const std::int32_t st =
        fio::write_direct(unit, record[i], std::as_bytes(std::span<const std::int32_t>(words, kPageWords)));
    if (st != fio::kOk) write_failure(-7, st, routine, unit_file_name(unit));
    if (b != 0) s.changed[b] = 0;
  }
}

// Before a page of a save point that gave the file no token is written
// over: the file gets the coming one first, synced.
void token_ahead(Rollback& r, std::int32_t unit) {
  r.next_in_file = true;
  choose_next_token(r, "WRIFIL");
  put_token(&r, unit, r.token_record, r.token_word, r.next_token, true, "WRIFIL");
  if (const std::int32_t st = fio::sync(unit)) write_failure(-7, st, "WRIFIL", unit_file_name(unit));
}

}  // namespace

std::string rollback_name(std::string_view model_file) { return std::string(model_file) + std::string(kSuffix); }

std::int32_t attach_rollback(std::int32_t unit, bool fresh) {
  EngineState& s = engine();
  bool opened = false;
  std::string name;
  fio::inquire_unit(unit, opened, name);
  if (Rollback* r = attached(unit)) {
    if (r->model == name && !fresh) return 0;
    s.rollbacks.erase(unit);
  }
  s.last_rollback = RollbackReport{};
  if (!opened || name.empty()) return 0;  // a scratch file is not kept
  // Whatever the pool still holds of the unit belongs to an earlier file,
  // and rolling back may cut this one shorter: no buffer may hold it.
  forget_unit(unit);
  auto r = std::make_unique<Rollback>();
  r->model = name;
  const std::string path = rollback_name(name);
  const bool exists = !fresh && fio::file_exists(path);
  std::int32_t st = r->file.open(path, true);
  if (st == fio::kOk && exists) {
    std::int64_t length = 0;
    r->file.length(length);
    Header h;
    if (length > 0 && !read_header(r->file, h)) {
      MSGPUT("ROLLBACK FILE OF THE MODEL FILE DAMAGED:");
      MSGPUT(path);
      soft_report(-4);
      return -4;
    }
    const Use use = length > 0 ? use_of(h, length, unit, path, name, st) : Use::None;
    if (use == Use::Apply) {
      const std::int32_t pages = roll_back(r->file, h, unit, st);
      if (pages >= 0) {
        s.last_rollback = RollbackReport{true, pages, h.tag};
        if (s.rollback_hook) s.rollback_hook(h.tag);
        // The file is back at that save point, token and all.
        r->token = h.token;
        for (int i = 0; i < 2; ++i) {
          r->token_record[i] = h.token_record[i];
          r->token_word[i] = h.token_word[i];
        }
      }
    } else if (use == Use::SetAside) {
      // The opening goes on as for a file that had none.
      if (st != fio::kOk) return st;
      st = r->file.open(path, true);
    }
  }
  r->tag = current_tag();
  if (st == fio::kOk && r->tag < 0) {
    // No tag for a save point (the command log could not be written): the
    // rollback file stays as it is, for an opening that has its log; a new
    // file's goes with the file.
    if (fresh) {
      r->file.close();
      fio::remove_file(path);
    }
    MSGPUT("THE MODEL FILE IS NOT OPENED: ITS COMMAND LOG COULD NOT BE WRITTEN");
    MSGPUT("FILE: " + name);
    MSGUSE(2);
    return static_cast<std::int32_t>(-r->tag);
  }
  if (st == fio::kOk) st = start_clean(*r, unit);
  if (st != fio::kOk) {
    io_report(-2, st, false, "ROLLBACK", path);
    return st;
  }
  s.rollbacks[unit] = std::move(r);
  s.last_save = Clock::now();
  return 0;
}

std::int32_t settle_rollback(std::int32_t unit, bool (*fit)(std::int64_t tag), bool (*judge)(bool rolled_back)) {
  EngineState& s = engine();
  s.last_rollback = RollbackReport{};
  bool opened = false;
  std::string name;
  fio::inquire_unit(unit, opened, name);
  if (!opened || name.empty() || attached(unit)) return 0;
  const std::string path = rollback_name(name);
  if (!fio::file_exists(path)) return 0;
  // Rolling back may cut the file: no buffer may hold a page of it.
  forget_unit(unit);
  fio::RawFile f;
  std::int32_t st = f.open(path, false);
  if (st != fio::kOk) {
    io_report(-2, st, false, "ROLLBACK", path);
    return st;
  }
  std::int64_t length = 0;
  f.length(length);
  // An empty one rolls nothing back (one left where it could not be
  // removed).
  Header h;
  if (length > 0 && !read_header(f, h)) {
    MSGPUT("ROLLBACK FILE OF THE MODEL FILE DAMAGED:");
    MSGPUT(path);
    soft_report(-4);
    return -4;
  }
  // One made for another file goes aside: the file is as one without it.
  if (const Use use = length > 0 ? use_of(h, length, unit, path, name, st) : Use::Apply; use != Use::Apply) {
    if (use == Use::SetAside) return st;
    f.close();
    if ((st = fio::remove_file(path)) != fio::kOk) io_report(-7, st, false, "ROLLBACK", path);
    return st;
  }
  const std::int32_t pages = length > 0 ? roll_back(f, h, unit, st) : 0;
  if (pages < 0) {
    io_report(-7, st, false, "ROLLBACK", name);
    return st;
  }
  if (judge) {
    // What the copies put back may not be the whole save point (a rollback
    // file cut short): the file is judged before anything goes with it.
    s.settling = unit;
    const bool sound = judge(length > 0);
    s.settling = -1;
    drop_changes(unit);
    if (!sound) return -5;
  }
  if (length == 0) return 0;
  s.last_rollback = RollbackReport{true, pages, h.tag};
  // What goes with the file is fitted before the rollback file goes: a run
  // that dies in between, or a fit that fails, leaves it to do both again.
  if (fit && !fit(h.tag)) return -1;
  f.close();
  if ((st = fio::remove_file(path)) != fio::kOk) {
    // The file is at its save point: emptied, the rollback file puts
    // nothing back later.
    if (f.open(path, false) == fio::kOk) f.truncate(0);
    io_report(-7, st, false, "ROLLBACK", path);
    return st;
  }
  return 0;
}

std::int32_t follow_model_name(std::int32_t unit) {
  Rollback* r = attached(unit);
  bool opened = false;
  std::string name;
  fio::inquire_unit(unit, opened, name);
  if (!r || !opened || name.empty() || r->model == name) return 0;
  if (const std::int32_t st = r->file.rename_to(rollback_name(name))) return st;
  r->model = name;
  return 0;
}

void detach_rollback(std::int32_t unit, bool clear_token) {
  EngineState& s = engine();
  Rollback* r = attached(unit);
  if (!r) return;
  const std::string path = r->file.path();
  // The file's token is cleared once no rollback file can be taken for its
  // (a kill in between leaves the token, which is as good).
  const bool clear = clear_token && token_told(*r) && r->token != 0;
  const std::int32_t record[2] = {r->token_record[0], r->token_record[1]};
  const std::int32_t word[2] = {r->token_word[0], r->token_word[1]};
  const std::int32_t st = fio::remove_file(path);
  if (st != fio::kOk) {
    // The model file is at its save point: nothing in the rollback file is
    // needed, and emptied it puts nothing back at the next opening.
    r->file.truncate(0);
    MSGPUT("THE ROLLBACK FILE OF THE MODEL FILE COULD NOT BE REMOVED:");
    MSGPUT(path);
    MSGOPR(st);
    MSGUSE(2);
    if (s.rollback_left == fio::kOk) s.rollback_left = st;
  }
  s.rollbacks.erase(unit);
  if (clear) {
    // Only the token's bytes differ: a write cut short leaves the rest.
    put_token(nullptr, unit, record, word, 0, true, "CLSFIL");
    if (const std::int32_t failed = fio::sync(unit)) write_failure(-7, failed, "CLSFIL", unit_file_name(unit));
  }
}

void protect_record(std::int32_t unit, std::int32_t record) {
  Rollback* r = attached(unit);
  if (!r) return;
  ++r->pages_since;
  if (r->token == 0 && !r->next_in_file && token_told(*r) && record >= 1 && record <= r->saved_records)
    token_ahead(*r, unit);
  if (needs_copy(*r, record)) {
    copy_changed_pages(*r, unit);
    if (needs_copy(*r, record)) copy_record(*r, unit, record);
  }
  sync_copies(*r);
}

void prepare_save_point() {
  for (auto& [unit, r] : engine().rollbacks) {
    // A new token for a save point that changes the file; none for one
    // with nothing in it, which keeps the file as given.
    if (token_told(*r) && changed_since_save_point(*r, unit)) {
      choose_next_token(*r, "SAVFIL");
      put_token(r.get(), unit, r->token_record, r->token_word, r->next_token, false, "SAVFIL");
    }
    copy_changed_pages(*r, unit);
    sync_copies(*r);
  }
}

void commit_save_point(std::int32_t unit) {
  Rollback* r = attached(unit);
  if (!r) return;
  const std::int64_t tag = current_tag();
  if (tag < 0) {
    // The command log did not take what the file would now hold: a save
    // point without it could not be replayed, or fitted after a rollback.
    MSGPUT("NO SAVE POINT: THE COMMAND LOG OF THE MODEL FILE COULD NOT BE WRITTEN");
    // The log is what failed, with its reason; the model file is only named.
    const auto log = engine().save_point_tag_file;
    if (const std::string name = log ? log() : std::string(); !name.empty()) {
      MSGPUT("FILE: " + name);
      MSGOPR(static_cast<std::int32_t>(-tag));
      MSGPUT("THE MODEL FILE STAYS AT ITS LAST SAVE POINT: " + unit_file_name(unit));
    } else {
      MSGPUT("FILE: " + unit_file_name(unit));
    }
    engine().failed = true;
    engine().unwritable = true;
    model_file_failure("SAVFIL", static_cast<std::int32_t>(-tag));
  }
  const bool changed = r->pages_since > 0 || r->entries > 0 || model_records(unit) != r->saved_records;
  std::int32_t st = fio::kOk;
  // A save point with nothing in it (a timed one during a command that only
  // reads) keeps the file as given behind the opening's mark.
  if (changed) r->given.clear();
  if (changed && r->opening && model_records(unit) == r->saved_records) {
    // The copies about to be made void hold the pages as the file was given.
    std::vector<std::int32_t> page(kPageWords);
    for (std::int64_t e = 0; e < r->entries && st == fio::kOk; ++e) {
      unsigned char head[kEntryHeadBytes] = {};
      const std::int64_t at = kHeaderBytes + e * kEntryBytes;
      std::size_t got = 0, got_page = 0;
      st = r->file.read_at(at, std::as_writable_bytes(std::span(head)), got);
      if (st == fio::kOk) st = r->file.read_at(at + kEntryHeadBytes, std::as_writable_bytes(std::span(page)), got_page);
      if (st == fio::kOk && (got < sizeof head || got_page < static_cast<std::size_t>(kPageBytes))) st = -1;
      if (st == fio::kOk) r->given.emplace_back(get_le<std::int32_t>(head + 4), page);
    }
    if (st != fio::kOk) r->given.clear();
    st = fio::kOk;
  }
  r->opening = false;
  // The file that failed is named: the model file's sync, or the rollback
  // file's header.
  std::string failed = unit_file_name(unit);
  if (changed) {
    st = fio::sync(unit);
    // A kill here leaves the file at the new save point and the copies of
    // the last one: the next opening goes back to the last one.
    sys::kill_point("save-point-synced");
    if (st == fio::kOk) {
      // One header write: nonce, length, tag and token change together.
      r->tag = tag;
      if (r->next_token != 0) r->token = r->next_token;
      failed = r->file.path();
      st = start_clean(*r, unit);
    }
  } else if (tag != r->tag) {
    r->tag = tag;
    failed = r->file.path();
    st = write_header(*r);
  }
  if (st != fio::kOk) write_failure(-7, st, "SAVFIL", failed);
  engine().last_save = Clock::now();
}

void save_point_marks_opening(std::int32_t unit) {
  if (Rollback* r = attached(unit)) r->opening = true;
}

namespace {
// Every buffer of UNIT forgotten unwritten.
void drop_changes(std::int32_t unit) {
  EngineState& s = engine();
  if (s.cur != 0 && s.unit[s.cur] == unit) {
    drop_deferred();
    UNFREC(s.cur, 1);
    s.cur = 0;
    forget_types();
  }
  // Forgotten buffers go back to the pool at the next FREBUF, pinned or not.
  for (std::int32_t b = 1; b <= s.nbuf; ++b)
    if (s.unit[b] == unit) s.changed[b] = 0;
  forget_unit(unit);
}
}  // namespace

bool discard_changes(std::int32_t unit) {
  EngineState& s = engine();
  drop_changes(unit);
  Rollback* r = attached(unit);
  if (!r) return false;
  const Header h = header_of(*r);
  std::int32_t st = fio::kOk;
  if (roll_back(r->file, h, unit, st) < 0) {
    // The copies stay for the next opening to put back.
    s.rollbacks.erase(unit);
    return false;
  }
  // Nothing saved since the opening: the file goes back as it was given,
  // without the opening's mark.
  for (const auto& [record, page] : r->given) {
    if (st == fio::kOk) st = fio::write_direct(unit, record, std::as_bytes(std::span(page)));
  }
  if (!r->given.empty() && st == fio::kOk) st = fio::sync(unit);
  if (st != fio::kOk) io_report(-7, st, false, "DISCARD", unit_file_name(unit));
  detach_rollback(unit);
  return true;
}

// ---------------------------------------------------------------------------

void set_save_point_tag(std::int64_t (*source)()) { engine().save_point_tag = source; }

void set_save_point_tag_file(std::string (*file)()) { engine().save_point_tag_file = file; }

void set_rollback_hook(void (*hook)(std::int64_t tag)) { engine().rollback_hook = hook; }

void require_file_token(bool required) { engine().require_file_token = required; }

void note_file_token(std::int32_t unit, std::uint64_t token, std::int32_t high_offset, std::int32_t low_offset) {
  guard();
  Rollback* r = attached(unit);
  if (!r) return;
  const EngineState& s = engine();
  const std::int32_t offsets[2] = {high_offset, low_offset};
  std::int32_t record[2] = {0, 0}, word[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const std::int32_t b = offsets[i] >= 1 ? buffer_of(offsets[i]) : 0;
    // A directory page is written through its references, not as it is.
    if (b < 1 || b > s.nbuf || s.unit[b] != unit || s.record[b] < 1 || s.owner[b] == 0) {
      MSGPUT("THE TOKEN WORDS ARE NOT IN A DATA PAGE OF THE FILE");
      MSGSYS("NOTTOK");
    }
    record[i] = s.record[b];
    word[i] = offsets[i] - page_base(b);
  }
  if (r->token == token && std::equal(record, record + 2, r->token_record) &&
      std::equal(word, word + 2, r->token_word))
    return;
  r->token = token;
  for (int i = 0; i < 2; ++i) {
    r->token_record[i] = record[i];
    r->token_word[i] = word[i];
  }
  std::int32_t st = write_header(*r);
  if (st == fio::kOk) st = r->file.sync();
  if (st != fio::kOk) write_failure(-7, st, "NPGFIL", r->file.path());
}

RollbackReport last_rollback() { return engine().last_rollback; }

std::int32_t rollback_left_status() { return engine().rollback_left; }

bool save_point_due() {
  const EngineState& s = engine();
  if (s.rollbacks.empty()) return false;
  if (std::chrono::duration<double>(Clock::now() - s.last_save).count() >= s.save_point_seconds)
    return true;
  std::int64_t pages = 0;
  for (const auto& [unit, r] : s.rollbacks) pages += r->pages_since;
  for (std::int32_t b = 1; b <= s.nbuf; ++b) pages += s.changed[b] && s.record[b] > 0;
  return pages >= s.save_point_pages;
}

void set_save_point_bounds(double seconds, std::int64_t pages) {
  engine().save_point_seconds = seconds;
  engine().save_point_pages = pages;
}

bool discard_file(std::int32_t unit) {
  guard();
  return discard_changes(unit);
}

bool abandon_file(std::int32_t unit) {
  guard();
  drop_changes(unit);
  EngineState& s = engine();
  Rollback* r = attached(unit);
  if (!r) return false;
  // What the next opening will find on disk; the header in memory when
  // none can be read there.
  Header h = header_of(*r);
  Header on_disk;
  if (read_header(r->file, on_disk)) h = on_disk;
  std::int32_t st = fio::kOk;
  const bool rolled_back = roll_back(r->file, h, unit, st) >= 0;
  // Closed, not removed.
  s.rollbacks.erase(unit);
  return rolled_back;
}

}  // namespace blm
