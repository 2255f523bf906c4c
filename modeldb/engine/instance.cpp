// Data instances: allocation in a type's data space, deletion with reuse,
// the key indexes kept in step with them, and reaching an instance.
//
// A type's page list holds its key pages (key 1, key 2, ...) and then its
// data pages. The data space only grows; a deleted instance keeps its place
// (word 1 negative) until a new instance that fits reuses it. For a type
// without keys the deleted instances hang on a free list sorted by
// capacity; for a keyed type they sit behind the live entries of the key
// indexes, sorted by capacity in index 1. An instance never crosses a page,
// so one buffer offset reaches all of it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

std::int32_t page_of(std::int32_t address) { return (address - 1) / kPageWords + 1; }

std::int32_t headed_size(const TypeInfo& t, std::int32_t n) {
  if (t.extra == 0) return n;
  const std::int32_t size = n + t.extra + 1;
  return size < 4 ? 4 : size;
}

// Takes the smallest deleted instance of capacity SIZE or more off the free
// list of a type without keys; -1 when none fits.
std::int32_t reuse_from_free_list(const TypeInfo& t, std::int32_t type, std::int32_t size) {
  std::int32_t prev = 1;  // the dummy's word 4 is the head
  std::int32_t c = pw(t.word(1, 4));
  for (std::int32_t steps = 0; c != -1; ++steps) {
    if (steps > t.range.deleted || c < 6 || c > t.range.highest)
      fatal_report(-37, "NEWDAT", {type});
    const std::int32_t w1 = pw(t.word(c, 1));
    if (w1 >= 0) fatal_report(-37, "NEWDAT", {type});
    if (-w1 >= size) {
      const std::int32_t larger = pw(t.word(c, 3));
      const std::int32_t same = pw(t.word(c, 4));
      std::int32_t link = larger;
      if (same != -1) {
        const std::int32_t o = t.word(same, 3);
        pw(o) = larger;
        mark_changed(buffer_of(o));
        link = same;
      }
      const std::int32_t o = prev == 1 ? t.word(1, 4) : t.word(prev, 3);
      pw(o) = link;
      mark_changed(buffer_of(o));
      const std::int32_t o1 = t.word(c, 1);
      pw(o1) = -w1;
      mark_changed(buffer_of(o1));
      return c;
    }
    prev = c;
    c = pw(t.word(c, 3));
  }
  return -1;
}

// Takes the smallest deleted instance of capacity SIZE or more of a keyed
// type; its entries move to position live + 1. -1 when none fits.
std::int32_t reuse_from_index(const TypeInfo& t, std::int32_t type, std::int32_t size) {
  const std::int32_t live = t.range.created - t.range.deleted;
  const KeyIndex x1 = key_index(t, 1);
  const std::int32_t cand = search_index(x1, live + 1, t.range.created, size - 1) + 1;
  if (cand > t.range.created) return -1;
  const std::int32_t p = pw(entry_offset(x1, cand) + 1);
  if (p < 6 || p > t.range.highest) fatal_report(-37, "NEWDAT", {type});
  const std::int32_t o1 = t.word(p, 1);
  if (pw(o1) >= 0) fatal_report(-37, "NEWDAT", {type});
  pw(o1) = -pw(o1);
  mark_changed(buffer_of(o1));
  for (std::int32_t i = 1; i <= t.keys; ++i) move_entry(key_index(t, i), cand, live + 1);
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------
// Type and range helpers
// ---------------------------------------------------------------------------

namespace {

TypeInfo type_info_at(std::int32_t pos) {
  TypeInfo t;
  t.position = pos;
  const std::int32_t attr = dw(pos + 2);
  t.flag0 = (attr & 1) != 0;
  t.flag1 = (attr & 2) != 0;
  t.flag2 = (attr & 4) != 0;
  t.flag3 = (attr & 8) != 0;
  t.keys = (attr >> 4) & 63;
  t.extra = 2 * t.flag2 + t.flag1 + t.keys + t.flag0;
  t.range = type_range(pos);
  return t;
}

}  // namespace

TypeInfo find_type(std::int32_t type, std::string_view routine) {
  // Tree walks reach the same few types over and over: where each was found
  // last is tried first. The entry found there must still hold the type in
  // the current directory, which makes the guess always safe to take.
  EngineState& s = engine();
  TypeSlot& c = s.type_cache[static_cast<std::size_t>(type) % s.type_cache.size()];
  const std::int32_t guess = c.info.position;
  std::int32_t pos = 0;
  if (s.initialised && s.cur != 0 && c.type == type && guess >= 11 && (guess - 11) % 9 == 0 &&
      guess + 9 < dw(3) && dw(guess + 1) == type) {
    pos = guess;
  } else {
    std::int32_t found = 0, st = 0;
    FNDTYP(type, found, pos, st);
    if (!found) fatal_report(-9, routine, {type});
  }
  const TypeInfo t = type_info_at(pos);
  renew_type(type, t);
  return t;
}

void refresh(TypeInfo& t) { t.range = type_range(t.position); }

std::int32_t page_in(std::int32_t s) {
  EngineState& e = engine();
  const std::int32_t cur = e.cur;
  std::int32_t b = 0, d = 0, o = 0, st = 1;
  GFIREC(e.unit[cur], dw(s), cur, b, d, o, st);
  e.slot[b] = s;
  dw(s) = -b;
  return b;
}

std::int32_t live_instance(const TypeInfo& t, std::int32_t type, std::int32_t pointer,
                           std::string_view routine) {
  const std::int32_t lowest = t.extra == 0 ? 1 : 6;
  if (pointer < lowest || pointer > t.range.highest) fatal_report(-20, routine, {type, pointer});
  const std::int32_t o = t.word(pointer, 1);
  if (t.extra == 0) return o;
  const std::int32_t d = pw(o);
  if (d < 0) fatal_report(-19, routine, {type, pointer});
  const std::int64_t page_end = static_cast<std::int64_t>(page_of(pointer)) * kPageWords;
  if (t.flag1) {
    const std::int32_t self = 2 * t.flag2 + t.flag0 + 1;
    if (pointer + self > page_end || pw(o + self) != pointer) fatal_report(-20, routine, {type, pointer});
  }
  // The distance spans the instance and never runs past its page or the
  // data space.
  const std::int64_t end = static_cast<std::int64_t>(pointer) + d - 1;
  if (d < 4 || end > t.range.highest || end > page_end) fatal_report(-15, routine, {type});
  return o;
}

void GTRNGE(std::int32_t position, std::int32_t part, std::int32_t& first, std::int32_t& last,
            std::int32_t& highest, std::int32_t& created, std::int32_t& deleted) {
  if (part > 0) apply_deferred(dw(position + 1));
  const TypeRange r = type_range(position);
  created = r.created;
  deleted = r.deleted;
  if (part == 0) {
    first = r.first + r.key_pages;
    last = r.last;
    highest = r.highest;
    return;
  }
  const std::int32_t keys = (dw(position + 2) >> 4) & 63;
  const std::int32_t per_key = keys > 0 ? r.key_pages / keys : 0;
  first = r.first + (part - 1) * per_key;
  last = first + per_key - 1;
  highest = 2 * r.created;
}

void GDAREC(std::int32_t address, std::int32_t first, std::int32_t last, std::int32_t highest,
            std::int32_t& bufoff, std::int32_t& buffer) {
  bufoff = reach(address, first, last, highest);
  buffer = buffer_of(bufoff);
}

// ---------------------------------------------------------------------------
// Key index primitives
// ---------------------------------------------------------------------------

std::int32_t POSIDX(std::int32_t n, std::int32_t w) {
  const std::int32_t per_page = kPageWords / w;
  return w * (n - 1) + ((n - 1) / per_page) * (kPageWords - per_page * w) + 1;
}

std::int32_t search_index(const KeyIndex& x, std::int32_t first, std::int32_t last,
                          std::int32_t value) {
  constexpr std::int32_t kPerPage = kPageWords / 2;
  if (last < first || pw(entry_offset(x, first)) > value) return first - 1;
  // Numbers mostly come in rising order: a key at or above the last one
  // needs no search.
  if (pw(entry_offset(x, last)) <= value) return last;
  // The answer is the last entry not above the value. First find its page
  // by the first entries of the pages after FIRST's page, then halve on the
  // words of that one page.
  std::int32_t lo = first;  // not above the value
  std::int32_t hi = last + 1;  // above the value, or past the range
  const std::int32_t page_first = (first - 1) / kPerPage * kPerPage + 1;
  const std::int32_t pages = (last - page_first) / kPerPage;  // page starts after it
  if (pages > 0) {
    std::int32_t a = 0, b = pages + 1;
    while (b - a > 1) {
      const std::int32_t m = (a + b) / 2;
      if (value < pw(entry_offset(x, page_first + m * kPerPage)))
        b = m;
      else
        a = m;
    }
    if (a > 0) lo = page_first + a * kPerPage;
    if (b <= pages) hi = page_first + b * kPerPage;
  }
  const std::int32_t start = lo;
  const std::int32_t* page = &pw(entry_offset(x, start));  // entries LO..HI-1
  while (lo < hi - 1) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (value < page[2 * static_cast<std::ptrdiff_t>(mid - start)])
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

// The type of the entry at POSITION, its noted deletions applied: for the
// index routines that callers reach by entry position.
static TypeInfo type_at(std::int32_t position) {
  apply_deferred(dw(position + 1));
  TypeInfo t;
  t.position = position;
  std::int32_t f0, f1, f2, f3;
  TYPATT(position, f0, f1, f2, f3, t.keys);
  t.range = type_range(position);
  return t;
}

void SRCIDX(std::int32_t position, std::int32_t key, std::int32_t first, std::int32_t last,
            std::int32_t value, std::int32_t& result, std::int32_t& found) {
  const KeyIndex x = key_index(type_at(position), key);
  result = search_index(x, first, last, value);
  found = result >= first && pw(entry_offset(x, result)) == value ? 1 : 0;
}

void move_entry(const KeyIndex& x, std::int32_t from, std::int32_t to) {
  if (from == to) return;
  constexpr std::int32_t kPerPage = kPageWords / 2;
  const std::int32_t o = entry_offset(x, from);
  const std::int32_t key = pw(o), ptr = pw(o + 1);
  const std::int32_t step = from > to ? -1 : 1;  // direction toward TO
  // Shift the entries between one place toward FROM, page by page.
  std::int32_t n = from;
  while (n != to) {
    // Entries n+step .. (the end of n's page or TO) move one place back.
    const std::int32_t page_first = (n - 1) / kPerPage * kPerPage + 1;
    const std::int32_t page_last = page_first + kPerPage - 1;
    std::int32_t end = step < 0 ? std::max(to, page_first) : std::min(to, page_last);
    const std::int32_t dst = entry_offset(x, n);
    const std::int32_t b = buffer_of(dst);
    if (end != n) {
      const std::int32_t count = (end - n) * step;
      if (step < 0) {
        std::memmove(&pw(entry_offset(x, end + 1)), &pw(entry_offset(x, end)),
                     sizeof(std::int32_t) * 2 * static_cast<std::size_t>(count));
      } else {
        std::memmove(&pw(dst), &pw(dst + 2), sizeof(std::int32_t) * 2 * static_cast<std::size_t>(count));
      }
      mark_changed(b);
      n = end;
      if (n == to) break;
    }
    // Across the page boundary: the neighbour's entry comes into N.
    FIXREC(b);
    const std::int32_t dn = entry_offset(x, n);
    const std::int32_t sn = entry_offset(x, n + step);
    pw(dn) = pw(sn);
    pw(dn + 1) = pw(sn + 1);
    mark_changed(b);
    UNFREC(b, 0);
    n += step;
  }
  const std::int32_t t = entry_offset(x, to);
  pw(t) = key;
  pw(t + 1) = ptr;
  mark_changed(buffer_of(t));
}

void MOVIDX(std::int32_t position, std::int32_t key, std::int32_t from, std::int32_t to) {
  move_entry(key_index(type_at(position), key), from, to);
}

std::int32_t find_live_entry(const KeyIndex& x, std::int32_t type, std::int32_t live,
                             std::int32_t value, std::int32_t pointer, std::string_view routine) {
  std::int32_t p = search_index(x, 1, live, value);
  while (p >= 1) {
    const std::int32_t o = entry_offset(x, p);
    if (pw(o) != value) break;
    if (pw(o + 1) == pointer) return p;
    --p;
  }
  fatal_report(-17, routine, {type});
}

// ---------------------------------------------------------------------------
// Adding pages
// ---------------------------------------------------------------------------

void INSREC(std::int32_t position, std::int32_t data_held, std::int32_t data_needed,
            std::int32_t key_held, std::int32_t key_needed, std::int32_t keys,
            std::int32_t& status) {
  EngineState& s = engine();
  const std::int32_t cur = s.cur;
  const std::int32_t key_new = keys > 0 ? key_needed - key_held : 0;
  const std::int32_t data_new = data_needed - data_held;
  const std::int32_t total = key_new * keys + data_new;
  status = 0;
  if (total == 0) return;
  if (total < 0 || key_new < 0 || data_new < 0) fatal_report(-25, "INSREC");
  if (dw(4) + total > kPageWords) {
    soft_report(-12);
    status = -12;
    return;
  }
  // The page lists of this type and of every type behind it move.
  forget_types();
  const std::int32_t unit = s.unit[cur];
  std::vector<std::int32_t> claimed;
  claimed.reserve(static_cast<std::size_t>(total));
  for (std::int32_t j = 0; j < total; ++j) {
    std::int32_t rec = 0, b = 0, d = 0, o = 0, mb = 0, md = 0, mo = 0, st = 0;
    NEWREC(unit, rec, cur, b, d, o, mb, md, mo, st);
    if (st != 0) {
      // Give back what was claimed, each as a free page listing nothing.
      for (std::int32_t r : claimed) {
        std::int32_t rb = 0, fst = 1;
        GFIREC(unit, r, -2, rb, d, o, fst);
        bw(rb, 3) = 5;
        bw(rb, 4) = 4;
        mark_changed(rb);
        DELREC(unit, r);
      }
      status = st;
      return;
    }
    claimed.push_back(rec);
  }
  // Later types' page lists move up by TOTAL words.
  const std::int32_t end = dw(position + 9);
  for (std::int32_t w = dw(4); w >= end; --w) {
    const std::int32_t v = dw(w);
    dw(w + total) = v;
    if (v < 0) {
      const std::int32_t c = -v;
      if (s.slot[c] != w || s.owner[c] != cur || s.unit[c] != unit) fatal_report(-6, "INSREC");
      s.slot[c] = w + total;
    }
  }
  for (std::int32_t e = position; e + 9 <= dw(3) - 1; e += 9) dw(e + 9) += total;
  dw(4) += total;
  // The type's own range: each key part grows, then the data part.
  const std::int32_t first = dw(position);
  std::vector<std::int32_t> list;
  list.reserve(static_cast<std::size_t>(end - first + total));
  std::size_t next_claim = 0;
  std::int32_t w = first;
  for (std::int32_t i = 0; i < keys; ++i) {
    for (std::int32_t j = 0; j < key_held; ++j) list.push_back(dw(w++));
    for (std::int32_t j = 0; j < key_new; ++j) list.push_back(claimed[next_claim++]);
  }
  for (std::int32_t j = 0; j < data_held; ++j) list.push_back(dw(w++));
  for (std::int32_t j = 0; j < data_new; ++j) list.push_back(claimed[next_claim++]);
  if (w != end || next_claim != claimed.size()) fatal_report(-25, "INSREC");
  for (std::size_t j = 0; j < list.size(); ++j) {
    const std::int32_t word = first + static_cast<std::int32_t>(j);
    const std::int32_t v = list[j];
    dw(word) = v;
    if (v < 0) s.slot[-v] = word;
  }
  mark_changed(cur);
}

// ---------------------------------------------------------------------------
// Creating, deleting, reaching, counting, walking
// ---------------------------------------------------------------------------

std::int32_t NEWDAT(std::int32_t type, std::int32_t n, std::int32_t& status) {
  guard();
  EngineState& s = engine();
  if (s.cur == 0) {
    soft_report(-35);
    status = -35;
    return -1;
  }
  TypeInfo t = lookup_type(type, "NEWDAT");
  if (t.keys > 0) apply_deferred(type);
  const std::int32_t size = headed_size(t, n);
  if (n < 1 || n > kPageWords || size > kPageWords) fatal_report(-14, "NEWDAT", {type, n});
  const bool headed = t.extra > 0;
  std::int32_t p = -1;
  bool refreshed = false;  // T holds the counters and range as they are now
  if (t.range.deleted > 0) {
    p = t.keys == 0 ? reuse_from_free_list(t, type, size) : reuse_from_index(t, type, size);
    if (p != -1) {
      drop_type(type);
      dw(t.position + 5) = t.range.deleted - 1;
    }
  }
  if (p == -1) {
    // Append at the end of the data space, on a fresh page if it would
    // cross one.
    const bool first_page = headed && t.range.highest == 0;
    const std::int32_t top = first_page ? 5 : t.range.highest;
    std::int32_t start = top + 1;
    if (page_of(start) != page_of(start + size - 1)) start = page_of(start) * kPageWords + 1;
    const std::int32_t data_needed = page_of(start + size - 1);
    const std::int32_t data_held = (t.range.last - t.range.first + 1) - t.range.key_pages;
    const std::int32_t key_held = t.keys > 0 ? t.range.key_pages / t.keys : 0;
    const std::int32_t key_needed = t.keys > 0 ? (2 * t.range.created + 1) / kPageWords + 1 : 0;
    std::int32_t st = 0;
    // Mostly the pages held have room: INSREC would add none.
    const std::int32_t new_pages =
        (t.keys > 0 ? key_needed - key_held : 0) * t.keys + data_needed - data_held;
    if (new_pages != 0) INSREC(t.position, data_held, data_needed, key_held, key_needed, t.keys, st);
    if (st != 0) {
      soft_report(-34);
      status = st;
      return -1;
    }
    const std::int32_t created = t.range.created + 1;
    drop_type(type);
    dw(t.position + 3) = created;
    dw(t.position + 7) = start + size - 1;
    refresh(t);
    refreshed = true;
    if (first_page) {
      // The dummy instance opens a headed type's first data page.
      static constexpr std::int32_t kDummy[5] = {5, 1, 1, -1, 1};
      const std::int32_t o = t.word(1, 1);
      for (int w = 0; w < 5; ++w) pw(o + w) = kDummy[w];
      mark_changed(buffer_of(o));
    }
    p = start;
    if (headed) {
      const std::int32_t o = t.word(p, 1);
      pw(o) = size;
      mark_changed(buffer_of(o));
      const std::int32_t od = t.word(1, 5);
      const std::int32_t last = pw(od);
      pw(od) = p;
      mark_changed(buffer_of(od));
      const std::int32_t ol = t.word(last, 1);
      pw(ol) = pw(ol) < 0 ? -(p - last) : p - last;
      mark_changed(buffer_of(ol));
    }
    const std::int32_t live = created - t.range.deleted;
    for (std::int32_t i = 1; i <= t.keys; ++i) move_entry(key_index(t, i), created, live);
  }
  mark_changed(s.cur);
  if (!refreshed) refresh(t);
  renew_type(type, t);
  const std::int32_t live = t.range.created - t.range.deleted;
  std::int32_t o = t.word(p, 1);
  const std::int32_t b = buffer_of(o);
  FIXREC(b);
  if (headed) {
    if (pw(o) < 0) fatal_report(-37, "NEWDAT", {type});
    // Words after word 1 hold free-list links of a reused instance.
    std::memset(&pw(o + 1), 0, sizeof(std::int32_t) * static_cast<std::size_t>(size - 1));
  } else {
    std::memset(&pw(o), 0, sizeof(std::int32_t) * static_cast<std::size_t>(size));
  }
  mark_changed(b);
  if (t.flag2) {
    const std::int32_t od = t.word(1, 2);
    const std::int32_t last = pw(od);
    const std::int32_t on = t.word(last, 3);
    if (pw(on) != 1) fatal_report(-15, "NEWDAT", {type});
    pw(on) = p;
    mark_changed(buffer_of(on));
    const std::int32_t od2 = t.word(1, 2);
    pw(od2) = p;
    mark_changed(buffer_of(od2));
    pw(o + 1) = last;
    pw(o + 2) = 1;
  }
  if (t.flag0) pw(o + 1 + 2 * t.flag2) = n;
  if (t.flag1) pw(o + 1 + 2 * t.flag2 + t.flag0) = p;
  for (std::int32_t i = 1; i <= t.keys; ++i) {
    const KeyIndex x = key_index(t, i);
    const std::int32_t value = live == 1 ? 1 : pw(entry_offset(x, live - 1)) + 1;
    const std::int32_t e = entry_offset(x, live);
    pw(e) = value;
    pw(e + 1) = p;
    mark_changed(buffer_of(e));
    pw(o + t.key_word(i) - 1) = value;
  }
  UNFREC(b, 0);
  status = 0;
  return p;
}

void DELDAT(std::int32_t type, std::int32_t pointer) {
  guard();
  ++engine().deletions;
  TypeInfo t = lookup_type(type, "DELDAT");
  if (t.extra == 0) fatal_report(-16, "DELDAT", {type});
  std::int32_t o = live_instance(t, type, pointer, "DELDAT");
  const std::int32_t b = buffer_of(o);
  FIXREC(b);
  const std::int32_t d = pw(o);
  pw(o) = -d;
  mark_changed(b);
  if (t.flag2) {
    const std::int32_t prev = pw(o + 1);
    const std::int32_t next = pw(o + 2);
    const std::int32_t low = 1, high = t.range.highest;
    if (prev < low || prev > high || next < low || next > high) fatal_report(-15, "DELDAT", {type});
    const std::int32_t on = t.word(next, 2);
    if (pw(on) != pointer) fatal_report(-15, "DELDAT", {type});
    const std::int32_t op = t.word(prev, 3);
    if (pw(op) != pointer) fatal_report(-15, "DELDAT", {type});
    pw(op) = next;
    mark_changed(buffer_of(op));
    const std::int32_t on2 = t.word(next, 2);
    pw(on2) = prev;
    mark_changed(buffer_of(on2));
  }
  const std::int32_t live = t.range.created - t.range.deleted;
  EngineState& s = engine();
  // An instance whose entries are the last live ones of every index, with
  // nothing noted before it, leaves nothing to shift: it goes at once, so
  // that deleting after a key swap (delete-and-renumber) costs no pass.
  bool last_everywhere = t.keys > 0 && deferred_count(type) == 0;
  for (std::int32_t i = 1; last_everywhere && i <= t.keys; ++i)
    last_everywhere = find_live_entry(key_index(t, i), type, live, pw(t.word(pointer, t.key_word(i))),
                                      pointer, "DELDAT") == live;
  if (t.keys > 0 && s.defer_deletions && !s.applying_deferred && !last_everywhere) {
    // The entries stay where they are until the indexes are next needed in
    // order; noted entries still count as live for the search.
    const std::int32_t in_place = live + deferred_count(type);
    std::vector<std::int32_t> positions(static_cast<std::size_t>(t.keys) + 1, 0);
    std::vector<std::int32_t> keys(positions.size(), 0);
    for (std::int32_t i = 1; i <= t.keys; ++i) {
      const std::int32_t value = pw(t.word(pointer, t.key_word(i)));
      keys[static_cast<std::size_t>(i)] = value;
      positions[static_cast<std::size_t>(i)] =
          find_live_entry(key_index(t, i), type, in_place, value, pointer, "DELDAT");
    }
    defer_deletion(t, type, pointer, d, positions, keys);
  } else if (t.keys > 0) {
    apply_deferred(type);
    // Every index moves the entry to one common place: behind the live
    // entries and the deleted ones of smaller capacity.
    const KeyIndex x1 = key_index(t, 1);
    const std::int32_t target = search_index(x1, live + 1, t.range.created, d - 1);
    for (std::int32_t i = 1; i <= t.keys; ++i) {
      const std::int32_t value = pw(t.word(pointer, t.key_word(i)));
      const KeyIndex x = key_index(t, i);
      move_entry(x, find_live_entry(x, type, live, value, pointer, "DELDAT"), target);
    }
    // Index 1 keeps deleted instances sorted by capacity.
    const std::int32_t e = entry_offset(x1, target);
    pw(e) = d;
    mark_changed(buffer_of(e));
  }
  o = t.word(pointer, 1);
  std::memset(&pw(o + 1), 0, sizeof(std::int32_t) * static_cast<std::size_t>(d - 1));
  mark_changed(buffer_of(o));
  drop_type(type);
  dw(t.position + 5) = t.range.deleted + 1;
  mark_changed(s.cur);
  if (t.keys == 0) {
    pw(o + 1) = d;
    std::int32_t prev = 1;
    std::int32_t c = pw(t.word(1, 4));
    for (std::int32_t steps = 0; c != -1; ++steps) {
      if (steps > t.range.deleted || c < 6 || c > t.range.highest)
        fatal_report(-37, "DELDAT", {type});
      if (-pw(t.word(c, 1)) >= d) break;
      prev = c;
      c = pw(t.word(c, 3));
    }
    if (c != -1 && -pw(t.word(c, 1)) == d) {
      const std::int32_t oc = t.word(c, 4);
      const std::int32_t chain = pw(oc);
      pw(oc) = pointer;
      mark_changed(buffer_of(oc));
      o = t.word(pointer, 1);
      pw(o + 3) = chain;
    } else {
      o = t.word(pointer, 1);
      pw(o + 2) = c;
      pw(o + 3) = -1;
      const std::int32_t op = prev == 1 ? t.word(1, 4) : t.word(prev, 3);
      pw(op) = pointer;
      mark_changed(buffer_of(op));
    }
  }
  UNFREC(b, 0);
}

namespace {

// BUFDAT of an instance of a type with a header whose type entry is known
// and whose page is in a buffer, every check of the full road made, but
// none of its copies: false (nothing done) for every other case, which the
// full road then takes, with its reports.
[[gnu::always_inline]] inline bool bufdat_at_hand(std::int32_t type, std::int32_t pointer,
                                                  std::int32_t& bufoff, std::int32_t& length) {
  const EngineState& s = engine();
  const TypeSlot& c = s.type_cache[static_cast<std::size_t>(type) % s.type_cache.size()];
  if (c.epoch != s.type_epoch || c.type != type) return false;
  const TypeInfo& t = c.info;
  if (t.extra == 0 || pointer < 6 || pointer > t.range.highest) return false;
  const auto address = static_cast<std::uint32_t>(pointer - 1);
  const std::int32_t page = static_cast<std::int32_t>(address / kPageWords);
  const std::int32_t slot = t.data_first() + page;
  if (slot > t.range.last) return false;
  const std::int32_t v = dw(slot);
  if (v >= 0) return false;
  const std::int32_t o = page_base(-v) + static_cast<std::int32_t>(address % kPageWords) + 1;
  const std::int32_t* w = &pw(o);
  const std::int32_t d = w[0];
  const std::int64_t page_end = (static_cast<std::int64_t>(page) + 1) * kPageWords;
  const std::int64_t end = static_cast<std::int64_t>(pointer) + d - 1;
  if (d < 4 || end > t.range.highest || end > page_end) return false;
  std::int32_t at = 1 + 2 * t.flag2;
  std::int32_t len = -1;
  if (t.flag0) len = w[at++];
  if (t.flag1) {
    // The self-pointer lies inside the instance: D spans it.
    if (at >= d || w[at] != pointer) return false;
    ++at;
  }
  at += t.keys;
  if (t.flag0 && (len < 0 || static_cast<std::int64_t>(at) + len > d)) return false;
  bufoff = o + at;
  length = len;
  return true;
}

// The full road of BUFDAT, apart so that the common one keeps a light frame.
[[gnu::noinline]] void bufdat_full(std::int32_t type, std::int32_t pointer, std::int32_t& bufoff,
                                   std::int32_t& length) {
  guard();
  const TypeInfo t = lookup_type(type, "BUFDAT");
  const std::int32_t o = live_instance(t, type, pointer, "BUFDAT");
  length = -1;
  if (t.extra == 0) {
    bufoff = o;
    return;
  }
  std::int32_t w = o + 1 + 2 * t.flag2;
  if (t.flag0) {
    length = pw(w);
    ++w;
  }
  if (t.flag1) ++w;
  w += t.keys;
  // The data words lie inside the instance (live_instance checked its span).
  if (t.flag0 && (length < 0 || static_cast<std::int64_t>(w - o) + length > pw(o)))
    fatal_report(-14, "BUFDAT", {type, length});
  bufoff = w;
}

}  // namespace

void BUFDAT(std::int32_t type, std::int32_t pointer, std::int32_t& bufoff, std::int32_t& length) {
  // The entry guard is the full road's: a type entry is known only once
  // the engine has started.
  if (engine().initialised && bufdat_at_hand(type, pointer, bufoff, length)) [[likely]]
    return;
  bufdat_full(type, pointer, bufoff, length);
}

void ANTDAT(std::int32_t type, std::int32_t& count) {
  guard();
  if (engine().cur == 0) {
    count = 0;
    return;
  }
  const TypeInfo t = lookup_type(type, "ANTDAT");
  count = t.range.created - t.range.deleted;
}

std::int32_t GPTNXT(std::int32_t type, std::int32_t pointer) {
  guard();
  if (engine().cur == 0) return -1;
  const TypeInfo t = lookup_type(type, "GPTNXT");
  if (t.extra == 0) fatal_report(-16, "GPTNXT", {type});
  const std::int32_t m = t.range.highest;
  std::int32_t cand = 0;
  if (pointer == 1) {
    if (m < 6) return -1;
    const std::int32_t d = pw(t.word(1, 1));
    if (d < 5 || d > kPageWords) fatal_report(-33, "GPTNXT");
    cand = 1 + d;
  } else {
    const std::int32_t o = live_instance(t, type, pointer, "GPTNXT");
    cand = pointer + pw(o);
  }
  while (cand <= m) {
    const std::int32_t w = pw(t.word(cand, 1));
    // Every step moves forward by at most a page, so the walk ends.
    if (w == 0 || w < -kPageWords) fatal_report(-15, "GPTNXT", {type});
    if (w > 0) break;
    cand -= w;
  }
  if (cand > m) return -1;
  if (t.flag1 && pw(t.word(cand, 1) + 2 * t.flag2 + t.flag0 + 1) != cand)
    fatal_report(-20, "GPTNXT", {type, cand});
  return cand;
}

}  // namespace blm
