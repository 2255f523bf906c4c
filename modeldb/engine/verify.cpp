// Checks of a model file at its opening, before anything of it is used or
// written: the words the engine walks must agree with each other. Each
// check reads what it checks once, so the cost is that of reading the file.
//
//  - Records: the directory chain from record 1 round to record 1, every
//    page listed once by one directory, and the free records (word 1 of
//    each the next, words 3 and 4 the range of further free record numbers
//    it lists) neither listed nor free twice.
//  - Types of the current directory: the data space walked from the dummy
//    instance by the distance words ends exactly at the highest address,
//    holding as many instances as the type has created and as many deleted
//    as it counts; the creation-order list runs through every live instance
//    and back; deleted instances of a type without keys hang on its free
//    list by capacity; every key index lists each live instance once, in
//    key order and with the key the instance holds, then each deleted one.
#include <algorithm>
#include <vector>

#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

[[noreturn]] void broken(std::int32_t code, std::string_view routine,
                         std::initializer_list<std::int32_t> fields = {}) {
  fatal_report(code, routine, fields);
}

// The record number of page-list word V (a buffer's while it is in one).
std::int32_t listed_record(std::int32_t v) {
  return v < 0 ? engine().record[static_cast<std::size_t>(-v)] : v;
}

// Index of POINTER in the ascending list SORTED, or -1.
std::int32_t position_in(const std::vector<std::int32_t>& sorted, std::int32_t pointer) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), pointer);
  return it != sorted.end() && *it == pointer ? static_cast<std::int32_t>(it - sorted.begin()) : -1;
}

void check_type(std::int32_t type, std::string_view routine) {
  const TypeInfo t = find_type(type, routine);
  // A type without header words keeps no bookkeeping of its instances.
  if (t.extra == 0) return;
  const std::int32_t created = t.range.created, deleted = t.range.deleted;
  const std::int32_t highest = t.range.highest;
  if (highest == 0) {
    if (created != 0) broken(-25, routine);
    return;
  }
  // The data space, instance by instance from the dummy one.
  std::vector<std::int32_t> live, gone;
  const std::int32_t first = pw(t.word(1, 1));
  if (first < 5 || first > kPageWords) broken(-33, routine);
  std::int64_t p = 1 + first;
  std::int32_t last = 1;
  while (p <= highest) {
    const auto at = static_cast<std::int32_t>(p);
    const std::int32_t w = pw(t.word(at, 1));
    if (static_cast<std::int64_t>(live.size() + gone.size()) >= created) broken(-15, routine, {type});
    if (w > 0) {
      std::int32_t off = 0, length = 0;
      BUFDAT(type, at, off, length);
      live.push_back(at);
    } else {
      // A deleted instance keeps its span in its page and the data space.
      const std::int64_t d = -static_cast<std::int64_t>(w);
      const std::int64_t page_end = ((p - 1) / kPageWords + 1) * kPageWords;
      if (d < 4 || p + d - 1 > highest || p + d - 1 > page_end) broken(-15, routine, {type});
      gone.push_back(at);
    }
    last = at;
    p += w > 0 ? w : -static_cast<std::int64_t>(w);
  }
  if (p != highest + 1 || pw(t.word(1, 5)) != last) broken(-15, routine, {type});
  if (static_cast<std::int64_t>(live.size() + gone.size()) != created ||
      static_cast<std::int32_t>(gone.size()) != deleted)
    broken(-25, routine);

  if (t.flag2) {
    // The creation-order list: from the dummy through every live instance
    // back to the dummy, each back link naming the one before.
    std::int32_t prev = 1, n = 0;
    for (std::int32_t x = pw(t.word(1, 3)); x != 1; x = pw(t.word(x, 3))) {
      if (n++ >= static_cast<std::int32_t>(live.size()) || position_in(live, x) < 0 ||
          pw(t.word(x, 2)) != prev)
        broken(-15, routine, {type});
      prev = x;
    }
    if (n != static_cast<std::int32_t>(live.size()) || pw(t.word(1, 2)) != prev)
      broken(-15, routine, {type});
  }

  std::vector<std::uint8_t> seen;
  if (t.keys == 0) {
    // The free list: capacities rising along word 3, equal along word 4.
    seen.assign(gone.size(), 0);
    std::int32_t count = 0, below = 0;
    for (std::int32_t c = pw(t.word(1, 4)); c != -1; c = pw(t.word(c, 3))) {
      std::int32_t j = position_in(gone, c);
      if (j < 0 || seen[static_cast<std::size_t>(j)]) broken(-37, routine, {type});
      const std::int32_t capacity = -pw(t.word(c, 1));
      if (capacity <= below) broken(-37, routine, {type});
      below = capacity;
      for (std::int32_t e = c; e != -1; e = pw(t.word(e, 4))) {
        j = position_in(gone, e);
        if (j < 0 || seen[static_cast<std::size_t>(j)] || -pw(t.word(e, 1)) != capacity)
          broken(-37, routine, {type});
        seen[static_cast<std::size_t>(j)] = 1;
        ++count;
      }
    }
    if (count != deleted) broken(-37, routine, {type});
    return;
  }

  // The key indexes: the live instances in key order, then the deleted
  // ones (by capacity in index 1).
  for (std::int32_t i = 1; i <= t.keys; ++i) {
    const KeyIndex x = key_index(t, i);
    std::vector<std::uint8_t> live_seen(live.size(), 0), gone_seen(gone.size(), 0);
    std::int32_t below = 0;
    for (std::int32_t n = 1; n <= created; ++n) {
      const std::int32_t e = entry_offset(x, n);
      const std::int32_t key = pw(e), pointer = pw(e + 1);
      const bool is_live = n <= created - deleted;
      const std::vector<std::int32_t>& among = is_live ? live : gone;
      std::vector<std::uint8_t>& marks = is_live ? live_seen : gone_seen;
      const std::int32_t j = position_in(among, pointer);
      if (j < 0 || marks[static_cast<std::size_t>(j)]) broken(-17, routine, {type});
      marks[static_cast<std::size_t>(j)] = 1;
      if (is_live) {
        if (pw(t.word(pointer, t.key_word(i))) != key || (n > 1 && key < below))
          broken(-17, routine, {type});
        below = key;
      } else if (i == 1) {
        if (key != -pw(t.word(pointer, 1)) || (n > created - deleted + 1 && key < below))
          broken(-17, routine, {type});
        below = key;
      }
    }
  }
}

}  // namespace

void check_directory_types(std::string_view routine) {
  guard();
  if (engine().cur == 0) return;
  apply_all_deferred();
  const std::int32_t n = dw(10);
  for (std::int32_t j = 0; j < n; ++j) check_type(dw(12 + 9 * j), routine);
}

void check_file_records(std::int32_t unit, std::string_view routine) {
  guard();
  std::int32_t mb = 0, d = 0, o = 0, st = 1;
  GFIREC(unit, 1, 0, mb, d, o, st);
  const std::int32_t top = bw(mb, 9);
  // By record: 1 a directory, 2 a listed page, 3 free.
  std::vector<std::uint8_t> use(static_cast<std::size_t>(top) + 1, 0);
  use[1] = 1;
  FIXREC(mb);
  std::int32_t record = 1, previous = 1;
  do {
    std::int32_t b = mb;
    if (record != 1) {
      st = 0;
      GFIREC(unit, record, 0, b, d, o, st);
      if (st != 0 || bw(b, 5) != previous) broken(-5, routine);
    }
    for (std::int32_t w = bw(b, 3); w <= bw(b, 4); ++w) {
      const std::int32_t r = listed_record(bw(b, w));
      if (r < 2 || r > top || use[static_cast<std::size_t>(r)] != 0) broken(-5, routine);
      use[static_cast<std::size_t>(r)] = 2;
    }
    const std::int32_t next = bw(b, 6);
    if (next != 1) {
      if (next < 2 || next > top || use[static_cast<std::size_t>(next)] != 0) broken(-5, routine);
      use[static_cast<std::size_t>(next)] = 1;
    }
    previous = record;
    record = next;
  } while (record != 1);
  if (bw(mb, 5) != previous) broken(-5, routine);
  std::vector<std::int32_t> page(kPageWords);
  auto take = [&](std::int32_t r) {
    if (r < 2 || r > top || use[static_cast<std::size_t>(r)] != 0) broken(-26, routine);
    use[static_cast<std::size_t>(r)] = 3;
  };
  for (std::int32_t f = bw(mb, 1); f != -1;) {
    take(f);
    std::int32_t ios = 0;
    REAFIL(unit, f, page.data(), kPageWords, ios);
    if (ios != 0) io_report(-29, ios, true, routine, unit_file_name(unit));
    const std::int32_t lo = page[2], hi = page[3];
    if (hi >= lo) {
      if (lo < 5 || hi > kPageWords) broken(-26, routine);
      for (std::int32_t w = lo; w <= hi; ++w) take(page[static_cast<std::size_t>(w - 1)]);
    }
    f = page[0];
  }
  UNFREC(mb, 0);
}

}  // namespace blm
