// In-memory B-tree tables in word memory.
//
// Layout (word indices within a block):
//   header: 0 previous node, 1 next node (the ring of all nodes), 2 NKEY,
//           3 NDATA, 4 root, 5 unique flag, 6 a mark that tells a table
//           header from any other block;
//   node:   0 previous, 1 next, 2 level (1 = leaf), 3 entry count, then the
//           entries, each NKEY key words, a sequence word and NDATA data
//           words (leaf) or the child node (internal), in slots of
//           NKEY + 1 + max(NDATA, 1) words.
//
// Invariants:
//   1. Leaf entries, read leaf by leaf from the leftmost, are in ascending
//      (key, sequence) order; equal keys carry sequences 1, 2, 3, ... in
//      insertion order (a unique table only sequence 1).
//   2. The key and sequence of internal entry i (i > 1) do not exceed any
//      entry under its child and exceed every entry under child i - 1. Entry
//      1 is never compared: a key below it still goes to child 1.
//   3. Only the root may be empty (then it is a leaf). A leaf holds at most
//      22 entries; an internal node is split as soon as it reaches 22.
//      Nodes are never merged.
#include <algorithm>
#include <cstring>
#include <optional>

#include "runtime/memory/memory.h"
#include "runtime/memory/state.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {
namespace {

constexpr std::int32_t kOrder = 22;
constexpr std::int32_t kPrev = 0, kNext = 1;
constexpr std::int32_t kNkey = 2, kNdata = 3, kRoot = 4, kUnique = 5, kMark = 6;
constexpr std::int32_t kHeaderWords = 7;
constexpr std::int32_t kTableMark = 0x53544F56;
constexpr std::int32_t kLevel = 2, kCount = 3, kEntries = 4;
// Largest entry slot accepted: keeps a node well inside one slot of 2^16
// words and every size computation inside 32 bits.
constexpr std::int32_t kMaxStride = 2000;

BtreePath& path() { return memory_state().path; }

struct Table {
  WordSpace<std::int32_t>& ws;
  std::int32_t itab;
  std::int32_t* hdr;
  std::int32_t nkey;
  std::int32_t ndata;
  std::int32_t stride;

  std::int32_t* node(std::int32_t off) const { return ws.block(off); }
  std::int32_t* entry(std::int32_t* nd, std::int32_t i) const { return nd + kEntries + (i - 1) * stride; }
  std::int32_t child(std::int32_t* nd, std::int32_t i) const { return entry(nd, i)[nkey + 1]; }
  std::int32_t node_words() const { return stride * kOrder + 5; }
  // Key and sequence words of an entry.
  std::int32_t keyseq() const { return nkey + 1; }
};

inline std::int32_t compare(const std::int32_t* key, std::int32_t seq, const std::int32_t* e,
                            std::int32_t nkey) {
  for (std::int32_t i = 0; i < nkey; ++i) {
    if (key[i] != e[i]) return key[i] < e[i] ? -1 : 1;
  }
  const std::int32_t es = e[nkey];
  if (seq == es || seq == 0) return 0;
  if (seq == -2) return -1;
  if (seq == -1) return 1;
  return seq < es ? -1 : 1;
}

// The table behind handle ITAB, or an illegal-use report (none when the
// report was armed not to stop).
std::optional<Table> open(std::int32_t itab, const char* routine) {
  WordSpace<std::int32_t>& ws = word_memory();
  if (!ws.addressable(itab) || !ws.addressable(itab + kHeaderWords - 1) ||
      ws[itab + kMark] != kTableMark) {
    MSGILL(routine, "NO TABLE AT HANDLE", itab);
    return std::nullopt;
  }
  std::int32_t* hdr = ws.block(itab);
  return Table{ws, itab, hdr, hdr[kNkey], hdr[kNdata], hdr[kNkey] + 1 + std::max(hdr[kNdata], 1)};
}

bool fits(std::size_t have, std::int32_t need, const char* routine, const char* what) {
  if (have >= static_cast<std::size_t>(need)) return true;
  MSGILL(routine, what, static_cast<std::int32_t>(have));
  return false;
}

// Path search for (KEY, SEQ): fills the search path; returns the leaf
// position POS and whether the entry was found.
bool search(const Table& t, const std::int32_t* key, std::int32_t seq, std::int32_t& pos) {
  BtreePath& p = path();
  p.walk_table = 0;
  std::int32_t node = t.hdr[kRoot];
  std::int32_t* nd = t.node(node);
  if (nd[kCount] == 0) {
    p.node[0] = node;
    p.count[0] = 0;
    p.pos[0] = 0;
    p.depth = 1;
    pos = 0;
    return false;
  }
  const std::int32_t descent = seq == 0 ? -1 : seq;
  for (int d = 0;; ++d) {
    if (d >= BtreePath::kMaxDepth) MSGSYS("MBTPTH");
    const std::int32_t n = nd[kCount];
    std::int32_t lo = 1;
    std::int32_t hi = n + 1;
    while (lo < hi - 1) {
      const std::int32_t mid = (lo + hi) / 2;
      if (compare(key, descent, t.entry(nd, mid), t.nkey) < 0) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    p.node[d] = node;
    p.count[d] = n;
    p.pos[d] = lo;
    if (nd[kLevel] > 1) {
      node = t.child(nd, lo);
      nd = t.node(node);
      continue;
    }
    p.depth = d + 1;
    const std::int32_t c = compare(key, seq, t.entry(nd, lo), t.nkey);
    pos = c < 0 ? lo - 1 : lo;
    return c == 0;
  }
}

void link_after(const Table& t, std::int32_t at, std::int32_t added) {
  std::int32_t* a = t.node(at);
  const std::int32_t next = a[kNext];
  std::int32_t* n = t.node(added);
  n[kPrev] = at;
  n[kNext] = next;
  t.node(next)[kPrev] = added;
  a[kNext] = added;
}

void unlink(const Table& t, std::int32_t off) {
  std::int32_t* n = t.node(off);
  t.node(n[kPrev])[kNext] = n[kNext];
  t.node(n[kNext])[kPrev] = n[kPrev];
}

std::int32_t new_node(const Table& t, std::int32_t level) {
  std::int32_t off = 0;
  MEMAL1(t.node_words(), t.ws, off);
  if (off == 0) return 0;
  std::int32_t* n = t.node(off);
  n[kPrev] = off;
  n[kNext] = off;
  n[kLevel] = level;
  n[kCount] = 0;
  return off;
}

// Copies COUNT entries from entry FROM of SRC to entry TO of DST.
void copy_entries(const Table& t, std::int32_t* src, std::int32_t from, std::int32_t* dst,
                  std::int32_t to, std::int32_t count) {
  if (count <= 0) return;
  std::memmove(t.entry(dst, to), t.entry(src, from),
               static_cast<std::size_t>(count) * t.stride * sizeof(std::int32_t));
}

// Splits the full root into two new nodes of its level under it. The root
// keeps its place; its first entry gets the lowest key.
bool split_root(const Table& t) {
  const std::int32_t root = t.hdr[kRoot];
  const std::int32_t level = t.node(root)[kLevel];
  const std::int32_t left = new_node(t, level);
  if (left == 0) return false;
  const std::int32_t right = new_node(t, level);
  if (right == 0) {
    std::int32_t off = left;
    MEMFR1(t.ws, off);
    return false;
  }
  std::int32_t* r = t.node(root);
  std::int32_t* a = t.node(left);
  std::int32_t* b = t.node(right);
  const std::int32_t n = r[kCount];
  const std::int32_t h = (n + 1) / 2;
  copy_entries(t, r, 1, a, 1, h);
  copy_entries(t, r, h + 1, b, 1, n - h);
  a[kCount] = h;
  b[kCount] = n - h;
  link_after(t, root, left);
  link_after(t, left, right);
  r[kLevel] = level + 1;
  r[kCount] = 2;
  std::int32_t* e1 = t.entry(r, 1);
  std::fill(e1, e1 + t.keyseq(), MINKEY());
  e1[t.nkey + 1] = left;
  std::int32_t* e2 = t.entry(r, 2);
  std::copy(t.entry(b, 1), t.entry(b, 1) + t.keyseq(), e2);
  e2[t.nkey + 1] = right;
  return true;
}

// Splits the full node at path level D and the ancestors that fill up in
// turn. False when memory ran out; the splits done before that stand.
bool split_up(const Table& t, int d) {
  const BtreePath& p = path();
  for (;;) {
    const std::int32_t node = p.node[d];
    if (node == t.hdr[kRoot]) return split_root(t);
    std::int32_t* nd = t.node(node);
    const std::int32_t added = new_node(t, nd[kLevel]);
    if (added == 0) return false;
    std::int32_t* an = t.node(added);
    const std::int32_t n = nd[kCount];
    const std::int32_t h = (n + 1) / 2;
    copy_entries(t, nd, h + 1, an, 1, n - h);
    an[kCount] = n - h;
    nd[kCount] = h;
    link_after(t, node, added);
    // Separator directly behind the entry that leads to the split node.
    std::int32_t* parent = t.node(p.node[d - 1]);
    const std::int32_t at = p.pos[d - 1] + 1;
    copy_entries(t, parent, at, parent, at + 1, parent[kCount] - at + 1);
    std::int32_t* sep = t.entry(parent, at);
    std::copy(t.entry(an, 1), t.entry(an, 1) + t.keyseq(), sep);
    sep[t.nkey + 1] = added;
    if (++parent[kCount] < kOrder) return true;
    --d;
  }
}

// Copies the first key and sequence of the node at level D into its
// parent's separator, and on up while the node is its parent's first child.
void refresh_separators(const Table& t, int d) {
  const BtreePath& p = path();
  for (; d > 0; --d) {
    const std::int32_t* first = t.entry(t.node(p.node[d]), 1);
    std::int32_t* sep = t.entry(t.node(p.node[d - 1]), p.pos[d - 1]);
    std::copy(first, first + t.keyseq(), sep);
    if (p.pos[d - 1] != 1) return;
  }
}

// Descends from the node at level D along first children to a leaf,
// recording the path; returns the leaf.
std::int32_t* leftmost(const Table& t, int d, std::int32_t node) {
  BtreePath& p = path();
  for (;;) {
    if (d >= BtreePath::kMaxDepth) MSGSYS("MBTNXT");
    std::int32_t* nd = t.node(node);
    p.node[d] = node;
    p.count[d] = nd[kCount];
    p.pos[d] = 1;
    if (nd[kLevel] == 1) {
      p.depth = d + 1;
      return nd;
    }
    node = t.child(nd, 1);
    ++d;
  }
}

// Hands out leaf entry POS and keeps the path pointing at it for the next
// step of a walk.
void deliver(const Table& t, std::int32_t* leaf, std::int32_t pos, std::span<std::int32_t> key,
             std::int32_t& seq, std::span<std::int32_t> data, std::int32_t& found) {
  BtreePath& p = path();
  const std::int32_t* e = t.entry(leaf, pos);
  std::copy(e, e + t.nkey, key.begin());
  seq = e[t.nkey];
  std::copy(e + t.nkey + 1, e + t.nkey + 1 + t.ndata, data.begin());
  found = 1;
  p.pos[p.depth - 1] = pos;
  p.walk_table = t.itab;
}

bool check_entry_spans(const Table& t, std::size_t key, std::size_t data, const char* routine) {
  return fits(key, t.nkey, routine, "KEY ARRAY TOO SHORT:") &&
         fits(data, t.ndata, routine, "DATA ARRAY TOO SHORT:");
}

}  // namespace

std::int32_t MBTCMP(const std::int32_t* key, std::int32_t seq, const std::int32_t* entry,
                    std::int32_t nkey) {
  return compare(key, seq, entry, nkey);
}

void MBTNEW(std::int32_t& itab, std::int32_t nkey, std::int32_t ndata, std::int32_t iuniq) {
  itab = 0;
  path().walk_table = 0;
  if (nkey < 1 || ndata < 0 || nkey + 1 + std::max(ndata, 1) > kMaxStride) {
    MSGILL("MBTNEW", nkey < 1 ? "NUMBER OF KEY WORDS:" : "NUMBER OF DATA WORDS:",
           nkey < 1 ? nkey : ndata);
    return;
  }
  WordSpace<std::int32_t>& ws = word_memory();
  std::int32_t hdr = 0;
  MEMAL1(kHeaderWords, ws, hdr);
  if (hdr == 0) return;
  std::int32_t* h = ws.block(hdr);
  h[kNkey] = nkey;
  h[kNdata] = ndata;
  h[kUnique] = iuniq != 0 ? 1 : 0;
  h[kMark] = 0;
  const Table t{ws, hdr, h, nkey, ndata, nkey + 1 + std::max(ndata, 1)};
  const std::int32_t root = new_node(t, 1);
  if (root == 0) {
    MEMFR1(ws, hdr);
    return;
  }
  h[kPrev] = root;
  h[kNext] = root;
  std::int32_t* r = t.node(root);
  r[kPrev] = hdr;
  r[kNext] = hdr;
  h[kRoot] = root;
  h[kMark] = kTableMark;
  itab = hdr;
}

void MBTNEW(std::int32_t& itab, std::int32_t nkey, std::int32_t ndata, std::int32_t iuniq,
            std::int32_t order, std::int32_t option) {
  if ((order != 0 && order != kOrder) || option != 0) {
    itab = 0;
    MSGILL("MBTNEW", order != 0 && order != kOrder ? "ORDER MUST BE 0 OR 22:" : "OPTION MUST BE 0:",
           order != 0 && order != kOrder ? order : option);
    return;
  }
  MBTNEW(itab, nkey, ndata, iuniq);
}

void MBTDEL(std::int32_t& itab) {
  if (itab == 0) return;
  const std::optional<Table> t = open(itab, "MBTDEL");
  if (!t) return;
  path().walk_table = 0;
  std::int32_t node = t->hdr[kNext];
  while (node != itab) {
    std::int32_t off = node;
    node = t->node(node)[kNext];
    MEMFR1(t->ws, off);
  }
  t->hdr[kMark] = 0;
  MEMFR1(t->ws, itab);
}

void MBTPTH(std::int32_t itab, std::span<const std::int32_t> key, std::int32_t seq,
            std::int32_t& node, std::int32_t& pos, std::int32_t& found) {
  found = 0;
  const std::optional<Table> t = open(itab, "MBTPTH");
  if (!t || !fits(key.size(), t->nkey, "MBTPTH", "KEY ARRAY TOO SHORT:"))
    return;
  found = search(*t, key.data(), seq, pos) ? 1 : 0;
  node = path().node[path().depth - 1];
}

void MBTGET(std::int32_t itab, std::span<const std::int32_t> key, std::int32_t& seq,
            std::span<std::int32_t> data, std::int32_t& found) {
  found = 0;
  const std::optional<Table> t = open(itab, "MBTGET");
  if (!t || !check_entry_spans(*t, key.size(), data.size(), "MBTGET"))
    return;
  if (seq < 0) seq = 0;
  std::int32_t pos = 0;
  if (!search(*t, key.data(), seq, pos)) return;
  const std::int32_t* e = t->entry(t->node(path().node[path().depth - 1]), pos);
  seq = e[t->nkey];
  std::copy(e + t->nkey + 1, e + t->nkey + 1 + t->ndata, data.begin());
  found = 1;
}

void MBTINS(std::int32_t itab, std::span<const std::int32_t> key,
            std::span<const std::int32_t> data, std::int32_t& inserted) {
  inserted = 0;
  const std::optional<Table> t = open(itab, "MBTINS");
  if (!t || !check_entry_spans(*t, key.size(), data.size(), "MBTINS"))
    return;
  const bool unique = t->hdr[kUnique] != 0;
  for (;;) {
    std::int32_t pos = 0;
    const bool found = search(*t, key.data(), unique ? 0 : -1, pos);
    if (unique && found) return;
    const BtreePath& p = path();
    std::int32_t* leaf = t->node(p.node[p.depth - 1]);
    const std::int32_t n = leaf[kCount];
    if (n >= kOrder) {
      if (!split_up(*t, p.depth - 1)) return;
      continue;  // the new entry's place may now be in another node
    }
    std::int32_t s = 1;
    if (pos > 0) {
      const std::int32_t* before = t->entry(leaf, pos);
      if (std::equal(before, before + t->nkey, key.data())) s = before[t->nkey] + 1;
    }
    copy_entries(*t, leaf, pos + 1, leaf, pos + 2, n - pos);
    std::int32_t* e = t->entry(leaf, pos + 1);
    std::copy(key.data(), key.data() + t->nkey, e);
    e[t->nkey] = s;
    std::copy(data.data(), data.data() + t->ndata, e + t->nkey + 1);
    leaf[kCount] = n + 1;
    inserted = 1;
    return;
  }
}

void MBTREM(std::int32_t itab, std::span<const std::int32_t> key, std::int32_t seq) {
  const std::optional<Table> t = open(itab, "MBTREM");
  if (!t || !fits(key.size(), t->nkey, "MBTREM", "KEY ARRAY TOO SHORT:"))
    return;
  std::int32_t pos = 0;
  if (!search(*t, key.data(), seq, pos)) return;
  const BtreePath& p = path();
  int d = p.depth - 1;
  for (;;) {
    const std::int32_t node = p.node[d];
    std::int32_t* nd = t->node(node);
    const std::int32_t n = nd[kCount];
    const bool root = node == t->hdr[kRoot];
    if (n == 1 && !root) {
      // An emptied node goes, and with it its entry in the parent.
      unlink(*t, node);
      std::int32_t off = node;
      MEMFR1(t->ws, off);
      pos = p.pos[--d];
      continue;
    }
    if (n == 1) {
      nd[kCount] = 0;
      nd[kLevel] = 1;
      return;
    }
    if (nd[kLevel] > 1 && pos == 1) {
      // The first entry keeps its key and takes over the second's child.
      t->entry(nd, 1)[t->nkey + 1] = t->child(nd, 2);
      copy_entries(*t, nd, 3, nd, 2, n - 2);
    } else {
      copy_entries(*t, nd, pos + 1, nd, pos, n - pos);
    }
    nd[kCount] = n - 1;
    if (pos == 1) refresh_separators(*t, d);
    return;
  }
}

void MBTFST(std::int32_t itab, std::span<std::int32_t> key, std::int32_t& seq,
            std::span<std::int32_t> data, std::int32_t& found) {
  found = 0;
  const std::optional<Table> t = open(itab, "MBTFST");
  if (!t || !check_entry_spans(*t, key.size(), data.size(), "MBTFST"))
    return;
  path().walk_table = 0;
  // Straight down the left edge: the first entry whatever its key words,
  // even one made entirely of the lowest key value.
  std::int32_t* leaf = leftmost(*t, 0, t->hdr[kRoot]);
  if (leaf[kCount] == 0) return;
  deliver(*t, leaf, 1, key, seq, data, found);
}

void MBTNXT(std::int32_t itab, std::span<std::int32_t> key, std::int32_t& seq,
            std::span<std::int32_t> data, std::int32_t& found) {
  found = 0;
  const std::optional<Table> t = open(itab, "MBTNXT");
  if (!t || !check_entry_spans(*t, key.size(), data.size(), "MBTNXT"))
    return;
  if (seq < 0) seq = 0;
  BtreePath& p = path();
  std::int32_t pos = 0;
  // A walk step from the entry just handed out needs no new search: the
  // path still leads to it as long as no other table call came between.
  bool on_path = false;
  if (p.walk_table == itab && seq > 0) {
    const std::int32_t* e = t->entry(t->node(p.node[p.depth - 1]), p.pos[p.depth - 1]);
    on_path = e[t->nkey] == seq && std::equal(e, e + t->nkey, key.data());
  }
  if (on_path) {
    pos = p.pos[p.depth - 1];
  } else {
    search(*t, key.data(), seq, pos);
  }
  int d = p.depth - 1;
  std::int32_t* leaf = t->node(p.node[d]);
  if (pos + 1 <= leaf[kCount]) {
    deliver(*t, leaf, pos + 1, key, seq, data, found);
    return;
  }
  // Past the end of the leaf: up to the first level that can move right,
  // then down its next child's left edge.
  for (--d; d >= 0; --d) {
    if (p.pos[d] < p.count[d]) {
      const std::int32_t next = ++p.pos[d];
      leaf = leftmost(*t, d + 1, t->child(t->node(p.node[d]), next));
      deliver(*t, leaf, 1, key, seq, data, found);
      return;
    }
  }
  p.walk_table = 0;
}

}  // namespace blm
