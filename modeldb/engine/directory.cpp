// Directories and data types.
//
// A directory page lists data types (9-word entries from word 12, sorted by
// type number) and, from word 3 to word 4, the pages of those types. Type j
// owns the page-list words from the entry word 9 of type j - 1 (word 11 for
// the first type) up to its own entry word 9 minus one, so a type's range
// is found from its entry alone and inserting an entry or a page only
// shifts words up.
#include <cstring>
#include <vector>

#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// An entry takes nine words from word 12 on, so (16,384 - 11) / 9 gives 1,819 types.
// directory_page_sound tests the count against this before it indexes entries with it.
constexpr std::int32_t kMaxTypes = (kPageWords - 11) / 9;

// Record 1 carries a fixed identification, any other directory page its own record number.
std::int32_t identification(std::int32_t record) { return record == 1 ? kDirIdent : record; }

}  // namespace

TypeRange type_range(std::int32_t position) {
  TypeRange r;
  r.first = dw(position);
  r.last = dw(position + 9) - 1;
  r.created = dw(position + 3);
  r.deleted = dw(position + 5);
  r.highest = dw(position + 7);
  // Pages less one, less the data pages beyond the first, leaves the key pages. Five pages with
  // highest address 20,000 give 4 - 19,999 / 16,384 = 3 key pages, so 2 data pages. A type without
  // pages gives -1, taken as 0.
  const std::int32_t k = (r.last - r.first) - (r.highest - 1) / kPageWords;
  r.key_pages = k < 0 ? 0 : k;
  const std::int32_t keys = (dw(position + 2) >> 4) & 63;
  r.per_key = keys > 0 ? r.key_pages / keys : 0;
  return r;
}

// Checks a page in its file form, with record numbers in the page list: a negative word, which
// NEWTYP reads as a buffer reference, fails the last loop. The order of the tests matters, since
// the header bounds the entries and the entries' ranges are measured against the page list.
bool directory_page_sound(std::int32_t b, std::int32_t unit, std::int32_t record) {
  auto w = [b](std::int32_t i) { return bw(b, i); };
  const std::int32_t ntypes = w(10);
  // Highest record number a page list may hold: from the main directory
  // when it is at hand (0: unknown).
  std::int32_t top_record = 0;
  if (record != 1) {
    const std::int32_t main = find_resident(unit, 1);
    if (main != 0) top_record = bw(main, 9);
  }
  if (record == 1) {
    top_record = w(9);
    if (top_record < 1) return false;
    if (w(1) != -1 && (w(1) < 2 || w(1) > top_record)) return false;
    if (w(5) < 1 || w(5) > top_record || w(6) < 1 || w(6) > top_record) return false;
    // Count -1 is the state DELDIR leaves in record 1; the entry table and the page list must then
    // both be empty.
    if (ntypes == -1) return w(3) == 12 && w(4) == 11 && w(11) == 12;
  } else if (w(5) < 1 || w(6) < 1) {
    return false;
  }
  if (ntypes < 0 || ntypes > kMaxTypes) return false;
  if (w(3) != 12 + 9 * ntypes || w(11) != w(3)) return false;
  if (w(4) < w(3) - 1 || w(4) > kPageWords) return false;
  std::int32_t first = w(11);
  for (std::int32_t j = 0; j < ntypes; ++j) {
    const std::int32_t e = 11 + 9 * j;
    // Strictly rising type numbers rule out duplicates, and the binary search in FNDTYP depends on
    // them.
    if (j > 0 && w(e + 1) <= w(e + 1 - 9)) return false;
    const std::int32_t attr = w(e + 2);
    // Four flag bits and six bits of key count make 1,023 the largest attribute word.
    if (attr < 0 || attr > 1023) return false;
    const std::int32_t keys = attr >> 4;
    const std::int32_t headed = (attr & 7) != 0 || keys > 0;
    const std::int32_t end = w(e + 9);
    const std::int32_t created = w(e + 3), deleted = w(e + 5), highest = w(e + 7);
    if (end < first || created < 0 || deleted < 0 || deleted > created || highest < 0) return false;
    if (headed && highest > 0 && highest < 5) return false;
    const std::int32_t pages = end - first;
    std::int32_t key_pages = (pages - 1) - (highest - 1) / kPageWords;
    if (key_pages < 0) key_pages = 0;
    const std::int32_t data_pages = pages - key_pages;
    // Taking a negative key part as 0 would hide a shortage of data pages, which shows here: one
    // page with highest address 20,000 covers 16,384 words and is refused.
    if (static_cast<std::int64_t>(data_pages) * kPageWords < highest) return false;
    if (keys == 0 ? key_pages != 0 : key_pages % keys != 0) return false;
    // Every index needs two words per created instance, so one page per key carries at most 8,192.
    // The 2LL keeps a huge count read from the page from overflowing.
    if (keys > 0 && static_cast<std::int64_t>(key_pages / keys) * kPageWords < 2LL * created)
      return false;
    first = end;
  }
  // Each range starts where the one before it ended, so ending one past word 4 shows that the
  // types share out the page list without gap or overlap.
  if (first != w(4) + 1) return false;
  for (std::int32_t i = w(3); i <= w(4); ++i) {
    if (w(i) < 2 || (top_record > 0 && w(i) > top_record)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

std::int32_t NEWDIR(std::int32_t unit, std::int32_t backup, std::int32_t dirvalue,
                    std::int32_t& status) {
  guard();
  check_backup(backup, "NEWDIR");
  std::int32_t rec = 0, b = 0, d = 0, o = 0, mb = 0, md = 0, mo = 0, st = 0;
  NEWREC(unit, rec, 0, b, d, o, mb, md, mo, st);
  if (st != 0) {
    soft_report(-3);
    status = st;
    return -1;
  }
  bw(b, 2) = 12;
  bw(b, 3) = 12;
  bw(b, 4) = 11;
  // The page has to come from NEWREC with its identification negated; the sign is turned only once
  // that has been checked.
  if (bw(b, 7) != -identification(rec)) fatal_report(-4, "NEWDIR");
  bw(b, 7) = identification(rec);
  bw(b, 8) = dirvalue;
  bw(b, 10) = 0;
  bw(b, 11) = 12;
  mark_changed(b);
  status = 0;
  if (rec == 1) return 1;
  // Link the new directory in right after the main directory.
  FIXREC(b);
  // A nonzero status on entry makes a failed fetch fatal, so the routine does not return with the
  // chain half linked.
  st = 1;
  GFIREC(unit, 1, 0, mb, md, mo, st);
  bw(b, 6) = bw(mb, 6);
  bw(mb, 6) = rec;
  bw(b, 5) = 1;
  // Marked before the next fetch, which may evict this page and would lose an unmarked change.
  mark_changed(mb);
  // The chain is a ring. With the main directory alone its next is 1, so the neighbour fetched is
  // the main directory itself and 1 -> 1 becomes 1 -> rec -> 1.
  const std::int32_t next = bw(b, 6);
  std::int32_t nb = 0;
  st = 1;
  GFIREC(unit, next, 0, nb, md, mo, st);
  if (bw(nb, 5) != 1) fatal_report(-5, "NEWDIR");
  bw(nb, 5) = rec;
  mark_changed(nb);
  UNFREC(b, 0);
  return rec;
}

void CURDIR(std::int32_t unit, std::int32_t backup, std::int32_t record, std::int32_t& dirvalue,
            std::int32_t& previous, std::int32_t& next, std::int32_t& status) {
  guard();
  check_backup(backup, "CURDIR");
  EngineState& s = engine();
  apply_all_deferred();
  // Asked before GFIREC brings the page in, because absence from the pool is how an opening is
  // recognised.
  const bool was_resident = find_resident(unit, record) != 0;
  if (record == 1 && !was_resident && unit != s.settling) {
    // An opening: a run that died on this file is undone before anything
    // of it is read.
    if (const std::int32_t failed = attach_rollback(unit, false)) {
      status = failed;
      return;
    }
  }
  std::int32_t b = 0, d = 0, o = 0, st = 0;
  GFIREC(unit, record, 0, b, d, o, st);
  if (st != 0) {
    status = st;
    return;
  }
  if (record == 1 && !was_resident && bw(b, 9) > 1) {
    // Opening a file: every record the header counts must be there.
    std::vector<std::int32_t> probe(kPageWords);
    std::int32_t ios = 0;
    REAFIL(unit, bw(b, 9), probe.data(), kPageWords, ios);
    if (ios != 0) {
      // With the buffer forgotten, the next attempt counts as an opening again and repeats the
      // checks.
      forget_buffer(b);
      io_report(-29, ios, false, "CURDIR", unit_file_name(unit));
      status = ios;
      return;
    }
  }
  previous = bw(b, 5) == 1 ? -1 : bw(b, 5);
  next = bw(b, 6) == 1 ? -1 : bw(b, 6);
  if (record == 1 && bw(b, 10) == -1) {
    soft_report(-38);
    status = -38;
    return;
  }
  dirvalue = bw(b, 8);
  // The switch comes after the last failure return, so a refusal leaves the old directory current
  // and pinned. Unpinning completely first keeps pins from piling up when b was current already.
  if (s.cur != 0) UNFREC(s.cur, 1);
  s.cur = b;
  forget_types();
  FIXREC(b);
  status = 0;
}

void DELDIR(std::int32_t unit, std::int32_t backup, std::int32_t record, std::int32_t& status) {
  guard();
  check_backup(backup, "DELDIR");
  EngineState& s = engine();
  std::int32_t b = 0, d = 0, o = 0, st = 0;
  GFIREC(unit, record, 0, b, d, o, st);
  if (st != 0) {
    soft_report(-39);
    status = st;
    return;
  }
  if (b == s.cur) {
    drop_deferred();
    UNFREC(b, 1);
    s.cur = 0;
    forget_types();
  }
  FIXREC(b);
  // Unsaved changes to the directory's pages are dropped, and no buffer may
  // keep a freed page under its old identity.
  return_page_refs(b);
  // The lookup is by record number, so this has to follow return_page_refs.
  for (std::int32_t i = bw(b, 3); i <= bw(b, 4); ++i) {
    const std::int32_t c = find_resident(unit, bw(b, i));
    if (c != 0 && c != b && s.owner[c] != 0) {
      forget_buffer(c);
      s.changed[c] = 0;
    }
  }
  if (record == 1) {
    std::int32_t list = -1;
    // The page list must be taken over before the page is cleared. The result stays -1 for an
    // empty list, and then there is nothing to give back.
    FRELST(b, page_base(b), bw(b, 3), bw(b, 4), list);
    // Clears words 11 to 16,384. Word 9, the count of records in use, is not reset, so the freed
    // pages can be handed out again without the file growing.
    std::memset(&bw(b, 11), 0, sizeof(std::int32_t) * (kPageWords - 10));
    bw(b, 3) = 12;
    bw(b, 4) = 11;
    bw(b, 7) = kDirIdent;
    bw(b, 8) = -1;
    bw(b, 10) = -1;
    bw(b, 11) = 12;
    mark_changed(b);
    UNFREC(b, 0);
    if (list != -1) DELREC(unit, list);
  } else {
    // Both neighbours are read before the links are wiped. They may be the same page: with one
    // extra directory both are record 1, which ends up pointing at itself.
    const std::int32_t prev = bw(b, 5);
    const std::int32_t nxt = bw(b, 6);
    bw(b, 5) = -1;
    bw(b, 6) = -1;
    mark_changed(b);
    std::int32_t pb = 0;
    st = 1;
    GFIREC(unit, prev, 0, pb, d, o, st);
    bw(pb, 6) = nxt;
    mark_changed(pb);
    std::int32_t nb = 0;
    st = 1;
    GFIREC(unit, nxt, 0, nb, d, o, st);
    bw(nb, 5) = prev;
    mark_changed(nb);
    UNFREC(b, 0);
    // Its words 3 and 4 still delimit its page list: the pages go with it.
    DELREC(unit, record);
  }
  status = 0;
}

// ---------------------------------------------------------------------------

void FNDTYP(std::int32_t type, std::int32_t& found, std::int32_t& position, std::int32_t& status) {
  guard();
  EngineState& s = engine();
  if (s.cur == 0) {
    soft_report(-35);
    status = -35;
    found = 0;
    position = -1;
    return;
  }
  status = 0;
  const std::int32_t n = dw(10);
  std::int32_t c = s.lookup_cache;
  // The remembered index may come from a longer table, so it is brought into range before it is
  // used; an empty table is caught by the test on n.
  if (c > n - 1) c = n - 1;
  if (c < 0) c = 0;
  if (n > 0 && dw(12 + 9 * c) == type) {
    found = 1;
    position = 11 + 9 * c;
    s.lookup_cache = c;
    return;
  }
  if (n <= 0 || type < dw(12)) {
    found = 0;
    // Position 2 stands for an entry before the first, so that NEWTYP's rule of position + 9 gives
    // 11 for the new one.
    position = 2;
    return;
  }
  // Entry lo is never above the type and entry hi, if there is one, is above it. With types 10,
  // 30, 50 a search for 40 goes to lo 1, then hi 2, and ends not found at position 20, the entry
  // of type 30.
  std::int32_t lo = 0, hi = n;
  while (lo < hi - 1) {
    const std::int32_t mid = (lo + hi) / 2;
    if (type < dw(12 + 9 * mid))
      hi = mid;
    else
      lo = mid;
  }
  found = dw(12 + 9 * lo) == type ? 1 : 0;
  position = 11 + 9 * lo;
  s.lookup_cache = lo;
}

void TYPATT(std::int32_t position, std::int32_t& flag0, std::int32_t& flag1, std::int32_t& flag2,
            std::int32_t& flag3, std::int32_t& keys) {
  // Flags sit in bits 0 to 3 and the key count above them: 35 = 1 + 2 + 32 means flags 0 and 1
  // with 2 keys.
  const std::int32_t attr = dw(position + 2);
  flag0 = attr & 1;
  flag1 = (attr >> 1) & 1;
  flag2 = (attr >> 2) & 1;
  flag3 = (attr >> 3) & 1;
  keys = (attr >> 4) & 63;
}

void ATTTYP(std::int32_t type, std::int32_t& absent, bool& flag0, bool& flag1, bool& flag2,
            bool& flag3, std::int32_t& keys, std::int32_t& split) {
  guard();
  absent = 1;
  // Leaving here avoids the message FNDTYP would issue. When the type is absent the remaining
  // outputs keep the caller's values.
  if (engine().cur == 0) return;
  std::int32_t found = 0, pos = 0, st = 0;
  FNDTYP(type, found, pos, st);
  if (!found) return;
  std::int32_t f0, f1, f2, f3;
  TYPATT(pos, f0, f1, f2, f3, keys);
  absent = 0;
  flag0 = f0 != 0;
  flag1 = f1 != 0;
  flag2 = f2 != 0;
  flag3 = f3 != 0;
  split = 0;
}

void NEWTYP(std::int32_t type, std::int32_t mode, std::int32_t flag0, std::int32_t flag1,
            std::int32_t flag2, std::int32_t flag3, std::int32_t keys, std::int32_t split,
            std::int32_t& status) {
  guard();
  EngineState& s = engine();
  std::int32_t found = 0, pos = 0, st = 0;
  FNDTYP(type, found, pos, st);
  if (st != 0) {
    status = st;
    return;
  }
  if (!found && mode == 0) fatal_report(-9, "NEWTYP", {type});
  if (found && mode == 1) fatal_report(-10, "NEWTYP", {type});
  if (split != 0) fatal_report(-8, "NEWTYP");
  if (keys < 0 || keys > 63) fatal_report(-11, "NEWTYP", {type, keys});
  // Any nonzero flag counts as 1, so flags of 5 and 1 give equal attribute words.
  const std::int32_t attr = (flag0 != 0) + 2 * (flag1 != 0) + 4 * (flag2 != 0) +
                            8 * (flag3 != 0) + 16 * keys;
  if (!found) {
    if (dw(4) + 9 > kPageWords) {
      soft_report(-12);
      status = -12;
      return;
    }
    const std::int32_t cur = s.cur;
    // Every entry behind the new one moves.
    forget_types();
    // The page list moves up by one entry; pages in buffers follow.
    for (std::int32_t w = dw(4); w >= dw(3); --w) {
      const std::int32_t v = dw(w);
      dw(w + 9) = v;
      if (v < 0) {
        const std::int32_t c = -v;
        if (s.slot[c] != w || s.owner[c] != cur || s.unit[c] != s.unit[cur])
          fatal_report(-6, "NEWTYP");
        s.slot[c] = w + 9;
      }
    }
    // Entries behind the insertion point, and the word just before it.
    for (std::int32_t w = dw(3) - 1; w >= pos + 10; --w) dw(w + 9) = dw(w);
    const std::int32_t e = pos + 9;  // the new entry's position
    // The new type starts with an empty range at the point where its predecessor's range ends.
    dw(e + 9) = dw(e);
    dw(e + 1) = type;
    dw(e + 2) = attr;
    for (std::int32_t k = 3; k <= 8; ++k) dw(e + k) = 0;
    dw(3) += 9;
    dw(4) += 9;
    dw(10) += 1;
    dw(2) += 9;
    dw(11) += 9;
    // Word 20 + 9j is word 9 of entry j, a range end. All ends shift with the list: the first type
    // on an empty page gets 12 + 9 = 21 here and in word 11, which is again an empty range.
    for (std::int32_t j = 0; j < dw(10); ++j) dw(20 + 9 * j) += 9;
    mark_changed(cur);
    pos = e;
    s.lookup_cache = (e - 11) / 9;
  }
  // Matters for a type that existed before: a redefinition must agree in all flags and in the key
  // count.
  if (dw(pos + 2) != attr) fatal_report(-13, "NEWTYP", {type});
  status = 0;
}

}  // namespace blm
