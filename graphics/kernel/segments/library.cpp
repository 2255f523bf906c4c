// Picture library files: directory, data pages, free pages and the page
// cache (the layout is in library.h).
//
// Invariants:
//  - Every page of a segment is on its chain from the first data page
//    (word 0 links, -1 at the last); the first page knows the last page and
//    the segment's data-word count.
//  - A page is either in use (header, directory, a segment's chain), on the
//    free-page list, or at or above the never-used record index.
//  - A changed page is marked dirty in its cache slot and written back when
//    the slot is reused, when its segment is deleted, or on close; a page
//    not in the cache is as on disk.
#include "graphics/kernel/segments/library.h"

#include <algorithm>
#include <array>
#include <limits>

#include "graphics/kernel/errors.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"

namespace blm {

namespace {

constexpr std::int32_t kPageWords = 256;
constexpr std::int32_t kPageData = 252;
constexpr std::int32_t kEntries = 127;
constexpr std::int32_t kUsable = 33;
constexpr std::int32_t kStaging = 200;
constexpr std::int32_t kRead = 16, kWrite = 8;
constexpr std::int32_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

// Status answers of the operations.
constexpr std::int32_t kDone = 0, kFailed = -1, kSegment = -2, kFull = -3, kNoWords = -4,
                       kPastEnd = -5;

// Cache slot header words.
constexpr int kPrev = 0, kNext = 1, kDirty = 2, kRecord = 3, kUnit = 4, kOwner = 10;

using Descriptor = std::array<std::int32_t, 32>;

LibraryState& lib() { return grax_state().lib; }

// Counts kept in the file wrap rather than overflow.
void bump(std::int32_t& v, std::int32_t by) {
  v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(by));
}

Descriptor* library_of(std::int32_t unit) {
  for (auto& d : lib().table)
    if (d[0] == kUsable && d[1] == unit && unit != 0) return &d;
  return nullptr;
}

Descriptor* current() { return library_of(lib().current); }

// --- record transfer --------------------------------------------------------------

// Reads (DIRECTION 16) or writes record index R + 1 of the file with N
// words: 0, 5 at the end of the file, 10 any other failure.
std::int32_t transfer(Descriptor& d, std::int32_t direction, std::int32_t r, std::int32_t* words,
                      std::int32_t n) {
  std::array<std::byte, kPageWords * 4> bytes{};
  const std::size_t size = static_cast<std::size_t>(n) * 4;
  bump(d[9], 1);
  if (r < 0 || r >= kMaxTotal) return 10;  // an index from a damaged file
  std::int32_t status = 0;
  if (direction == kRead) {
    status = fio::read_direct(d[1], r + 1, std::span(bytes.data(), size));
    for (std::int32_t i = 0; i < n && status == 0; ++i) {
      std::uint32_t v = 0;
      for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(4 * i + b)]);
      words[i] = static_cast<std::int32_t>(v);
    }
  } else {
    for (std::int32_t i = 0; i < n; ++i) {
      const auto v = static_cast<std::uint32_t>(words[i]);
      for (int b = 0; b < 4; ++b) bytes[static_cast<std::size_t>(4 * i + b)] = static_cast<std::byte>((v >> (8 * b)) & 255);
    }
    status = fio::write_direct(d[1], r + 1, std::span(bytes.data(), size));
  }
  if (status == 0) return 0;
  return status == fio::kNonExistentRecord || status == fio::kEndOfFile ? 5 : 10;
}

// --- page cache -------------------------------------------------------------------

CacheSlot& slot(int k) { return lib().cache[static_cast<std::size_t>(k)]; }

void unlink(int k) {
  LibraryState& l = lib();
  const std::int32_t p = slot(k).head[kPrev], n = slot(k).head[kNext];
  if (p >= 0) slot(p).head[kNext] = n; else l.mru_head = n;
  if (n >= 0) slot(n).head[kPrev] = p; else l.mru_tail = p;
}

// Makes slot K the most recently used.
void touch(int k) {
  LibraryState& l = lib();
  if (l.mru_head == -1) {  // first use: every slot on the list
    for (int i = 0; i < LibraryState::kSlots; ++i) {
      slot(i).head[kPrev] = i - 1;
      slot(i).head[kNext] = i + 1 < LibraryState::kSlots ? i + 1 : -1;
    }
    l.mru_head = 0;
    l.mru_tail = LibraryState::kSlots - 1;
  }
  if (l.mru_head == k) return;
  unlink(k);
  slot(k).head[kPrev] = -1;
  slot(k).head[kNext] = l.mru_head;
  slot(l.mru_head).head[kPrev] = k;
  l.mru_head = k;
}

bool write_back(int k) {
  CacheSlot& c = slot(k);
  if (c.head[kDirty] == 0) return true;
  Descriptor* d = library_of(c.head[kUnit]);
  if (d == nullptr || transfer(*d, kWrite, c.head[kRecord], c.page.data(), kPageWords) != 0) return false;
  c.head[kDirty] = 0;
  return true;
}

// The cache slot of record R of library D: found, or read into the least
// recently used slot (a new page, FRESH, is cleared instead). -1 when a
// transfer failed.
int page(Descriptor& d, std::int32_t r, std::int32_t owner, bool fresh = false) {
  for (int k = 0; k < LibraryState::kSlots; ++k) {
    const auto& h = slot(k).head;
    if (h[kUnit] == d[1] && h[kRecord] == r && !fresh) {
      touch(k);
      return k;
    }
  }
  touch(0);  // makes sure the list exists
  const int k = lib().mru_tail;
  if (!write_back(k)) return -1;
  CacheSlot& c = slot(k);
  c.head[kUnit] = 0;
  if (fresh) {
    c.page.fill(0);
    c.head[kDirty] = 1;
  } else if (transfer(d, kRead, r, c.page.data(), kPageWords) != 0) {
    return -1;
  } else {
    c.head[kDirty] = 0;
  }
  c.head[kUnit] = d[1];
  c.head[kRecord] = r;
  c.head[kOwner] = owner;
  touch(k);
  return k;
}

std::int32_t& word(int k, std::int32_t i) { return slot(k).page[static_cast<std::size_t>(i)]; }
void dirty(int k) { slot(k).head[kDirty] = 1; }

// Takes a page for segment OWNER: the head of the free list, else the
// never-used index. The slot, or kFailed / kFull; R receives the index.
int new_page(Descriptor& d, std::int32_t owner, std::int32_t& r) {
  if (d[14] != -1) {
    r = d[14];
    const int k = page(d, r, owner);
    if (k < 0) return kFailed;
    d[14] = word(k, 0);
    slot(k).page.fill(0);
    slot(k).head[kOwner] = owner;
    dirty(k);
    return k;
  }
  if (d[15] < 1 || d[15] == kMaxTotal) return kFull;
  r = d[15];
  d[15] = r + 1;
  if (d[7] > 0 && d[15] >= d[7]) d[15] = -1;
  return page(d, r, owner, true);
}

// Writes back and forgets every cached page of segment SEGMENT.
bool drop_pages(Descriptor& d, std::int32_t segment) {
  bool ok = true;
  for (int k = 0; k < LibraryState::kSlots; ++k) {
    auto& h = slot(k).head;
    if (h[kUnit] != d[1] || h[kOwner] != segment) continue;
    ok = write_back(k) && ok;
    h[kUnit] = 0;
  }
  return ok;
}

// --- directory ----------------------------------------------------------------------

std::int32_t chain_of(const Descriptor& d, std::int32_t segment) {
  const auto s = static_cast<std::uint32_t>(segment);
  return static_cast<std::int32_t>(d[13] == 1 ? (s / 16) % 16 : s % 2);
}

struct Entry {
  std::int32_t page = 0;   // record index of the directory page
  std::int32_t index = 0;  // entry 1..127
};

// Finds SEGMENT's directory entry; with CREATE finds a free one instead
// (adding a page to the chain when all are taken). kSegment: not found
// (find), or it exists (create).
std::int32_t lookup(Descriptor& d, std::int32_t segment, bool create, Entry& at) {
  const std::int32_t chain = chain_of(d, segment);
  std::int32_t r = d[16 + chain];
  Entry free_entry;
  std::int32_t last = 0;
  // A chain that comes back to a page is damaged: Brent's test remembers
  // the page at every power of two.
  std::int32_t remembered = -1, power = 1, steps = 0;
  while (r != 0) {
    if (r == remembered) return kFailed;
    if (++steps == power) {
      remembered = r;
      power *= 2;
      steps = 0;
    }
    const int k = page(d, r, 0);
    if (k < 0) return kFailed;
    for (std::int32_t e = 1; e <= kEntries; ++e) {
      const std::int32_t s = word(k, 2 * e - 1);
      if (s == segment) {
        at = {r, e};
        return create ? kSegment : kDone;
      }
      if (create && s == 0 && free_entry.page == 0) free_entry = {r, e};
    }
    last = r;
    r = word(k, 0);
  }
  if (!create) return kSegment;
  if (free_entry.page != 0) {
    at = free_entry;
    return kDone;
  }
  std::int32_t fresh = 0;
  const int k = new_page(d, 0, fresh);
  if (k < 0) return k;
  if (last == 0) {
    d[16 + chain] = fresh;
  } else {
    const int before = page(d, last, 0);
    if (before < 0) return kFailed;
    word(before, 0) = fresh;
    dirty(before);
  }
  at = {fresh, 1};
  return kDone;
}

// --- segments ------------------------------------------------------------------------

std::int32_t create_segment(Descriptor& d, std::int32_t segment) {
  Entry at;
  if (const std::int32_t st = lookup(d, segment, true, at); st != kDone) return st;
  std::int32_t first = 0;
  const int k = new_page(d, segment, first);
  if (k < 0) return k;
  word(k, 0) = -1;
  word(k, 1) = -1;
  word(k, 2) = 1;
  word(k, 3) = 0;
  const int dir = page(d, at.page, 0);
  if (dir < 0) return kFailed;
  word(dir, 2 * at.index - 1) = segment;
  word(dir, 2 * at.index) = first;
  dirty(dir);
  bump(d[12], 1);
  return kDone;
}

// The first data page of SEGMENT, or a status below 0.
std::int32_t first_page(Descriptor& d, std::int32_t segment, Entry& at) {
  const std::int32_t st = lookup(d, segment, false, at);
  if (st != kDone) return st;
  const int k = page(d, at.page, 0);
  return k < 0 ? kFailed : word(k, 2 * at.index);
}

std::int32_t append(Descriptor& d, std::int32_t segment, const std::int32_t* words, std::int32_t n) {
  if (n < 1) return kNoWords;
  Entry at;
  const std::int32_t first = first_page(d, segment, at);
  if (first < 0) return first;
  int f = page(d, first, segment);
  if (f < 0) return kFailed;
  const std::int32_t total = word(f, 3);
  std::int32_t last = word(f, 1) == -1 ? first : word(f, 1);
  int k = page(d, last, segment);
  if (k < 0) return kFailed;
  std::int32_t held = last == first ? total : word(k, 3);
  if (held < 0 || held > kPageData || total < 0 || total > kMaxTotal - n) return kFailed;  // damaged
  std::int32_t done = 0;
  while (done < n) {
    if (held == kPageData) {
      std::int32_t r = 0;
      const std::int32_t sequence = word(k, 2);
      if (sequence < 1 || sequence == kMaxTotal) return kFailed;
      const int fresh = new_page(d, segment, r);
      if (fresh < 0) return fresh;
      const int before = page(d, last, segment);
      if (before < 0) return kFailed;
      word(before, 0) = r;
      dirty(before);
      k = page(d, r, segment);
      if (k < 0) return kFailed;
      word(k, 0) = -1;
      word(k, 1) = last;
      word(k, 2) = sequence + 1;
      word(k, 3) = 0;
      last = r;
      held = 0;
    }
    const std::int32_t take = std::min(kPageData - held, n - done);
    std::copy_n(words + done, take, slot(k).page.begin() + 4 + held);
    held += take;
    done += take;
    if (last != first) word(k, 3) = held;
    dirty(k);
  }
  f = page(d, first, segment);
  if (f < 0) return kFailed;
  word(f, 1) = last;
  word(f, 3) = total + n;
  dirty(f);
  return kDone;
}

std::int32_t remove_segment(Descriptor& d, std::int32_t segment) {
  Entry at;
  const std::int32_t first = first_page(d, segment, at);
  if (first < 0) return first;
  const int dir = page(d, at.page, 0);
  if (dir < 0) return kFailed;
  word(dir, 2 * at.index - 1) = 0;
  dirty(dir);
  const int f = page(d, first, segment);
  if (f < 0) return kFailed;
  const std::int32_t last = word(f, 1) == -1 ? first : word(f, 1);
  const int l = page(d, last, segment);
  if (l < 0) return kFailed;
  word(l, 0) = d[14];
  dirty(l);
  d[14] = first;
  bump(d[12], -1);
  return drop_pages(d, segment) ? kDone : kFailed;
}

// --- codes ----------------------------------------------------------------------------

std::int32_t staging_array() {
  LibraryState& l = lib();
  if (block_size(l.staging) != kStaging) AllocBytes(kStaging * 4, l.staging);
  return l.staging;
}

void announce_staging(std::int32_t used) {
  InstructionRegister& ir = grax_state().ir;
  const std::int32_t area = staging_array();
  ir.p[1] = area;
  ir.p[2] = kStaging;
  ir.p[3] = used;
  ir.p[4] = 3;
  ir.p[5] = area;
  ir.p[6] = 1;
}

void begin(std::int32_t segment) {
  LibraryState& l = lib();
  l.segment = 0;
  Descriptor* d = current();
  std::int32_t st = d == nullptr ? kFailed : create_segment(*d, segment);
  if (st == kSegment) {
    gerrep(error_code(10, 2), segment);
    remove_segment(*d, segment);
    st = create_segment(*d, segment);
  }
  if (st != kDone) {
    gerrep(error_code(37, 3), l.current);
    return;
  }
  std::array<std::int32_t, 1> code{grax_state().dev.current_code};
  CopyAbsWords(staging_array(), 1, code, 1, 1);
  l.segment = segment;
  announce_staging(1);
  // The store records the segment, as it does into a picture buffer.
  set_store_switches();
}

void append_staged(std::int32_t n) {
  LibraryState& l = lib();
  Descriptor* d = current();
  const auto words = abs_words(staging_array(), kStaging);
  const std::int32_t st = d == nullptr || l.segment == 0 || n > kStaging
                              ? kFailed
                              : append(*d, l.segment, words.data(), n);
  if (st != kDone) gerrep(error_code(38, 4), l.current);
}

void remove(std::int32_t segment) {
  Descriptor* d = current();
  const std::int32_t st = d == nullptr ? kFailed : remove_segment(*d, segment);
  if (st == kSegment) gerrep(error_code(9, 2), segment);
  if (st == kFailed) gerrep(error_code(35, 2), lib().current);
}

// Writes back the pages and the header of every open library. A library
// whose pages or header cannot be written is reported and stays open.
void close_all() {
  LibraryState& l = lib();
  for (std::int32_t unit = 1; unit <= 99; ++unit) {
    Descriptor* d = library_of(unit);
    if (d == nullptr) continue;
    bool ok = true;
    for (int k = 0; k < LibraryState::kSlots; ++k)
      if (slot(k).head[kUnit] == unit) ok = write_back(k) && ok;
    if (ok) {
      (*d)[9] = 0;
      Descriptor header = *d;
      ok = transfer(*d, kWrite, 0, header.data(), 32) == 0;
    }
    if (!ok) {
      gerrep(error_code(35, 2), unit);
      continue;
    }
    for (int k = 0; k < LibraryState::kSlots; ++k)
      if (slot(k).head[kUnit] == unit) slot(k).head[kUnit] = 0;
    d->fill(0);
    fio::close(unit);
    if (l.current == unit) l.current = 0;
  }
}

}  // namespace

void G1LIB(std::int32_t code, std::int32_t argument) {
  switch (code) {
    case 2:
      if (grax_state().ir.p[1] > 0) append_staged(grax_state().ir.p[1]);
      lib().segment = 0;
      reset_store_switches();
      break;
    case 3:
      remove(argument);
      break;
    case 4:
      append_staged(kStaging);
      announce_staging(0);
      SNDCTL(6, 66);
      break;
    case 5:
      close_all();
      break;
    case 6:
      GMSGIV("G1LIB: Illegal code", 0, 4);
      break;
    default:
      begin(argument);
      break;
  }
}

std::int32_t library_attach(std::int32_t unit, bool create, std::int32_t max_records,
                            std::int32_t hashing) {
  LibraryState& l = lib();
  if (library_of(unit) != nullptr || unit < 1 || unit > 99) return -1;
  auto free = std::find_if(l.table.begin(), l.table.end(), [](const Descriptor& d) { return d[0] == 0; });
  if (free == l.table.end()) return -1;
  Descriptor d{};
  d[1] = unit;
  if (create) {
    d[0] = kUsable;
    d[7] = max_records;
    d[13] = hashing;
    d[14] = -1;
    d[15] = 1;
  } else {
    if (transfer(d, kRead, 0, d.data(), 32) != 0 || d[0] != kUsable || d[1] != unit) return -1;
    d[9] = 0;
  }
  *free = d;
  l.current = unit;
  return 0;
}

std::int32_t library_read(std::int32_t segment, std::int32_t position, std::span<std::int32_t> words,
                          std::int32_t n) {
  Descriptor* d = current();
  if (d == nullptr) return kFailed;
  if (n < 1) return kNoWords;
  if (position < 1) return kFull;
  if (static_cast<std::size_t>(n) > words.size()) return kNoWords;
  Entry at;
  const std::int32_t first = first_page(*d, segment, at);
  if (first < 0) return first;
  int k = page(*d, first, segment);
  if (k < 0) return kFailed;
  if (std::int64_t{position} - 1 + n > word(k, 3)) return kPastEnd;
  // Follow the chain to the page holding POSITION, then on.
  std::int32_t sequence = (position - 1) / kPageData + 1, offset = (position - 1) % kPageData;
  // Each page carries its sequence number, so a damaged chain is noticed
  // before it is followed round.
  auto next = [&](std::int32_t expected) {
    k = page(*d, word(k, 0), segment);
    return k >= 0 && word(k, 2) == expected;
  };
  for (std::int32_t s = 2; s <= sequence; ++s)
    if (!next(s)) return kFailed;
  for (std::int32_t done = 0; done < n; ++sequence) {
    const std::int32_t take = std::min(kPageData - offset, n - done);
    std::copy_n(slot(k).page.begin() + 4 + offset, take, words.begin() + done);
    done += take;
    offset = 0;
    if (done < n && !next(sequence + 1)) return kFailed;
  }
  return kDone;
}

}  // namespace blm
