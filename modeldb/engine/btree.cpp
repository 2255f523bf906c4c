// Permutation B-trees: ordered multisets of integer keys told apart by
// serial numbers, kept in node records (instances) of one data type.
//
// Node record: 0 level (1 = leaf), 1 entry count (0..22), 2 NI, 3/4 the
// previous/next links of the list of all node records anchored at the root,
// 5 NA, 6 NR, then the entries. A leaf entry is NI key words, the serial,
// NA integers and NR reals; an entry above the leaves is the first key and
// serial of its child and the child's pointer.
//
// Invariants: entries are sorted by key words, then serial; the first entry
// of every node on the leftmost path above the leaves holds the floor key
// (every word and the serial MINKEY), so every search finds an entry to
// descend through; only the root may ever be left at 22 entries above the
// leaves (after a failed root split), and it is split before anything is
// added below it.
#include <cstring>
#include <vector>

#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::int32_t kMaxEntries = 22;
constexpr std::int32_t kLevel = 0, kCount = 1, kNi = 2, kPrev = 3, kNext = 4, kNa = 5, kNr = 6,
                       kEntries = 7;

std::int32_t record_length(std::int32_t ni, std::int32_t na, std::int32_t nr) {
  return 29 + kMaxEntries * (ni + (na + nr > 1 ? na + nr : 1));
}

struct Node {
  std::int32_t off = 0;  // buffer offset of field 0
  std::int32_t len = 0;
  std::int32_t& f(std::int32_t i) const { return pw(off + i); }
  std::int32_t level() const { return f(kLevel); }
  std::int32_t count() const { return f(kCount); }
  std::int32_t ni() const { return f(kNi); }
  std::int32_t leaf_size() const { return f(kNi) + 1 + f(kNa) + f(kNr); }
  std::int32_t entry_size() const { return level() > 1 ? ni() + 2 : leaf_size(); }
  // Field index of entry I (1-based).
  std::int32_t entry(std::int32_t i) const { return kEntries + (i - 1) * entry_size(); }
  std::int32_t child(std::int32_t i) const { return f(entry(i) + ni() + 1); }
  void changed() const { CNGBUF(off, len); }
};

// A tree whose records do not agree was read so from the file.
[[noreturn]] void tree_fatal(std::string_view routine) {
  MSGPUT("INCONSISTENT PERMUTATION B-TREE.");
  damaged_file(routine, -15);
}

// Brings node record P in and checks that its header fits its record.
Node load(std::int32_t type, std::int32_t p) {
  Node n;
  BUFDAT(type, p, n.off, n.len);
  const std::int32_t ni = n.f(kNi), na = n.f(kNa), nr = n.f(kNr);
  if (ni < 1 || na < 0 || nr < 0 || ni + (na + nr > 1 ? na + nr : 1) > 18 ||
      n.len < record_length(ni, na, nr) || n.count() < 0 || n.count() > kMaxEntries ||
      n.level() < 1 || n.level() > BtreePath::kLevels)
    tree_fatal("BTRNOD");
  return n;
}

// The serial of the leaf entry at field E of N: serials count from 1.
std::int32_t leaf_serial(const Node& n, std::int32_t e, std::string_view routine) {
  const std::int32_t serial = n.f(e + n.ni());
  if (serial < 1) tree_fatal(routine);
  return serial;
}

std::int32_t compare_entry(const Node& n, std::int32_t field, const std::int32_t* key,
                           std::int32_t serial) {
  std::int32_t r = 0;
  CMPBTR(n.off, n.len, key, serial, field, n.ni(), r);
  return r;
}

// Entries I..count of node N move one place up (make room at I).
void open_gap(const Node& n, std::int32_t i) {
  const std::int32_t size = n.entry_size();
  const std::int32_t from = n.entry(i);
  const std::int32_t words = (n.count() - i + 1) * size;
  if (words > 0)
    std::memmove(&n.f(from + size), &n.f(from), sizeof(std::int32_t) * static_cast<std::size_t>(words));
}

// Entry I of node N is dropped; the entries behind it move one place down.
void close_gap(const Node& n, std::int32_t i) {
  const std::int32_t size = n.entry_size();
  const std::int32_t to = n.entry(i);
  const std::int32_t words = (n.count() - i) * size;
  if (words > 0)
    std::memmove(&n.f(to), &n.f(to + size), sizeof(std::int32_t) * static_cast<std::size_t>(words));
}

void make_floor(const Node& n, std::int32_t i) {
  for (std::int32_t w = 0; w <= n.ni(); ++w) n.f(n.entry(i) + w) = MINKEY();
}

// The first NI words of A against those of B, as CMPBTR orders key words.
int compare_words(const std::int32_t* a, const std::int32_t* b, std::int32_t ni) {
  for (std::int32_t w = 0; w < ni; ++w) {
    if (a[w] != b[w]) return a[w] < b[w] ? -1 : 1;
  }
  return 0;
}

// A level above the leaves has changed: no search may reuse what it saw.
void shape_changed() { ++engine().btree_shape; }

// The finger of tree ROOT of TYPE, or the one longest unused for it.
BtreeFinger& finger_for(std::int32_t type, std::int32_t root) {
  EngineState& s = engine();
  BtreeFinger* pick = &s.fingers[0];
  for (BtreeFinger& f : s.fingers) {
    if (f.type == type && f.root == root) {
      pick = &f;
      break;
    }
    if (f.used < pick->used) pick = &f;
  }
  if (pick->type != type || pick->root != root) {
    *pick = BtreeFinger{};
    pick->type = type;
    pick->root = root;
  }
  pick->used = ++s.finger_clock;
  return *pick;
}

// Whether finger F (of the tree searched) still holds.
bool finger_holds(const BtreeFinger& f) {
  const EngineState& s = engine();
  return f.leaf_depth >= 2 && s.cur != 0 &&
         f.unit == s.unit[s.cur] && f.directory == s.record[s.cur] &&
         f.generation == s.generation && f.deletions == s.deletions && f.shape == s.btree_shape;
}

// Whether the search for KEY takes the same child at level D as the search
// the finger remembers.
bool finger_leads(const BtreeFinger& f, std::int32_t d, const std::int32_t* key) {
  const auto u = static_cast<std::size_t>(d);
  return (!f.has_low[u] || compare_words(key, f.low[u].data(), f.words[u]) >= 0) &&
         (!f.has_high[u] || compare_words(key, f.high[u].data(), f.words[u]) < 0);
}

// BINBTR for a descent with serial -1 that also notes, at level D of the
// finger, the bounds within which another key meets the same probes: with
// serial -1 a probe goes left exactly when its key words lie above the key.
void descend_noting(const Node& n, const std::int32_t* key, BtreeFinger& f, std::int32_t d,
                    std::int32_t& position) {
  const auto u = static_cast<std::size_t>(d);
  const std::int32_t ni = n.ni(), size = n.entry_size();
  f.has_low[u] = f.has_high[u] = false;
  f.words[u] = ni;
  std::int32_t lo = 1, hi = n.count() + 1;
  while (hi - lo > 1) {
    const std::int32_t mid = (lo + hi) / 2;
    const std::int32_t field = kEntries + (mid - 1) * size;
    std::int32_t r = 0;
    CMPBTR(n.off, n.len, key, -1, field, ni, r);
    const std::int32_t* e = &n.f(field);
    if (r == -1) {
      hi = mid;
      if (!f.has_high[u] || compare_words(e, f.high[u].data(), ni) < 0) {
        std::memcpy(f.high[u].data(), e, sizeof(std::int32_t) * static_cast<std::size_t>(ni));
        f.has_high[u] = true;
      }
    } else {
      lo = mid;
      if (!f.has_low[u] || compare_words(e, f.low[u].data(), ni) > 0) {
        std::memcpy(f.low[u].data(), e, sizeof(std::int32_t) * static_cast<std::size_t>(ni));
        f.has_low[u] = true;
      }
    }
  }
  position = lo;
}

std::int32_t create_node(std::int32_t type, std::int32_t length, std::int32_t& status) {
  return NEWDAT(type, length, status);
}

// Splits the node at depth D of the search path. False when the node is the
// root and no record could be made for it (nothing changed, STATUS set).
bool split(std::int32_t type, std::int32_t root, std::int32_t d, bool unique,
           std::int32_t& status, std::string_view routine) {
  shape_changed();
  BtreePath& path = engine().path;
  const std::int32_t node_ptr = path.node[d];
  Node node = load(type, node_ptr);
  const std::int32_t length = node.len;
  const std::vector<std::int32_t> image(&node.f(0), &node.f(0) + node.len);
  const std::int32_t n = node.count();
  const std::int32_t h = (n + 1) / 2;
  const std::int32_t size = node.entry_size();
  const std::int32_t level = node.level();
  auto fill = [&](std::int32_t p, std::int32_t from, std::int32_t count) {
    Node dst;  // a fresh record: nothing to check yet
    BUFDAT(type, p, dst.off, dst.len);
    std::memcpy(&dst.f(0), image.data(), sizeof(std::int32_t) * kEntries);
    dst.f(kCount) = count;
    dst.f(kPrev) = -1;
    dst.f(kNext) = -1;
    std::memcpy(&dst.f(kEntries), image.data() + kEntries + (from - 1) * size,
                sizeof(std::int32_t) * static_cast<std::size_t>(count * size));
    dst.changed();
  };
  if (d == 1) {
    std::int32_t st = 0;
    const std::int32_t left = create_node(type, length, st);
    if (left == -1) {
      status = st;
      return false;
    }
    const std::int32_t right = create_node(type, length, st);
    if (right == -1) {
      DELDAT(type, left);
      status = st;
      return false;
    }
    fill(left, 1, h);
    fill(right, h + 1, n - h);
    INSTWL(type, kNext, kPrev, root, right);
    INSTWL(type, kNext, kPrev, root, left);
    const std::int32_t ni = image[kNi];
    const Node rn = load(type, right);
    const std::vector<std::int32_t> first(&rn.f(kEntries), &rn.f(kEntries) + ni + 1);
    const Node r = load(type, root);
    r.f(kLevel) = level + 1;
    r.f(kCount) = 2;
    make_floor(r, 1);
    r.f(r.entry(1) + ni + 1) = left;
    for (std::int32_t w = 0; w <= ni; ++w) r.f(r.entry(2) + w) = first[static_cast<std::size_t>(w)];
    r.f(r.entry(2) + ni + 1) = right;
    r.changed();
    return true;
  }
  std::int32_t st = 0;
  const std::int32_t fresh = create_node(type, length, st);
  if (fresh == -1) MSGSYS(routine);
  fill(fresh, h + 1, n - h);
  {
    const Node kept = load(type, node_ptr);
    kept.f(kCount) = h;
    kept.changed();
  }
  INSTWL(type, kNext, kPrev, root, fresh);
  const std::int32_t ni = image[kNi];
  std::vector<std::int32_t> separator(image.begin() + kEntries + h * size,
                                      image.begin() + kEntries + h * size + ni + 1);
  // The parent's entry that leads to the split node.
  const Node parent = load(type, path.node[d - 1]);
  std::int32_t p = path.pos[d - 1];
  if (unique) {
    BINBTR(parent.off, parent.len, separator.data(), ni, 0, ni + 2, parent.count(), p);
    if (parent.child(p) != node_ptr) tree_fatal(routine);
  } else {
    while (p >= 1 && parent.child(p) != node_ptr) {
      if (compare_entry(parent, parent.entry(p), separator.data(), separator[ni]) == -1)
        tree_fatal(routine);
      --p;
    }
    if (p < 1) tree_fatal(routine);
  }
  if (parent.count() >= kMaxEntries) tree_fatal(routine);
  open_gap(parent, p + 1);
  const std::int32_t e = parent.entry(p + 1);
  for (std::int32_t w = 0; w <= ni; ++w) parent.f(e + w) = separator[static_cast<std::size_t>(w)];
  parent.f(e + ni + 1) = fresh;
  parent.f(kCount) = parent.count() + 1;
  parent.changed();
  path.pos[d - 1] = p;
  if (parent.count() >= kMaxEntries) return split(type, root, d - 1, unique, status, routine);
  return true;
}

// Insertion shared by PNWBTR (UNIQUE) and PUTBTR. Returns 1 inserted, 0
// present, -1 not inserted (STATUS set).
std::int32_t insert(std::int32_t type, std::int32_t root, const std::int32_t* key,
                    const std::int32_t* idata, const float* rdata, bool unique,
                    std::int32_t& status, std::string_view routine) {
  status = 0;
  for (int attempt = 0;; ++attempt) {
    if (attempt > 2 * BtreePath::kLevels + 2) tree_fatal(routine);
    std::int32_t leaf = 0, lb = 0, ll = 0, pos = 0, found = 0;
    SRHBTR(type, root, key, unique ? 0 : -1, leaf, lb, ll, pos, found);
    if (found) return 0;
    const BtreePath& path = engine().path;
    const Node r = load(type, root);
    if (r.level() > 1 && r.count() >= kMaxEntries) {
      // Left full by a failed split: it must make room first.
      if (!split(type, root, 1, unique, status, routine)) return -1;
      continue;
    }
    const Node lf = load(type, leaf);
    if (lf.count() >= kMaxEntries) {
      if (!split(type, root, path.depth, unique, status, routine)) return -1;
      continue;
    }
    const std::int32_t ni = lf.ni(), na = lf.f(kNa), nr = lf.f(kNr);
    std::int32_t serial = 1;
    if (pos >= 1) {
      const std::int32_t e = lf.entry(pos);
      bool same = true;
      for (std::int32_t w = 0; w < ni; ++w) same = same && lf.f(e + w) == key[w];
      if (same) serial = lf.f(e + ni) + 1;
    }
    open_gap(lf, pos + 1);
    const std::int32_t e = lf.entry(pos + 1);
    for (std::int32_t w = 0; w < ni; ++w) lf.f(e + w) = key[w];
    lf.f(e + ni) = serial;
    for (std::int32_t w = 0; w < na; ++w) lf.f(e + ni + 1 + w) = idata ? idata[w] : 0;
    for (std::int32_t w = 0; w < nr; ++w) {
      const float v = rdata ? rdata[w] : 0.0f;
      std::memcpy(&lf.f(e + ni + 1 + na + w), &v, 4);
    }
    lf.f(kCount) = lf.count() + 1;
    lf.changed();
    return 1;
  }
}

// Removal of the entry found by the last search at leaf position POS.
void remove_found(std::int32_t type, std::int32_t root, std::int32_t pos) {
  const BtreePath& path = engine().path;
  std::int32_t level = path.depth;
  std::int32_t q = pos;
  while (true) {
    const std::int32_t p = path.node[level];
    const Node n = load(type, p);
    if (n.count() <= 1 && level > 1) {
      // The node empties: it goes, and its parent loses the entry for it.
      shape_changed();
      REMTWL(type, kNext, kPrev, p);
      DELDAT(type, p);
      --level;
      q = path.pos[level];
      continue;
    }
    if (n.count() <= 1) {
      shape_changed();
      n.f(kCount) = 0;
      n.f(kLevel) = 1;
      n.changed();
      return;
    }
    close_gap(n, q);
    n.f(kCount) = n.count() - 1;
    bool leftmost = true;
    for (std::int32_t l = 1; l < level; ++l) leftmost = leftmost && path.pos[l] == 1;
    if (q == 1 && n.level() > 1 && leftmost) make_floor(n, 1);
    n.changed();
    if (q != 1 || level == 1 || leftmost) return;
    shape_changed();
    // The node's first key changed: the entries leading to it follow.
    const std::vector<std::int32_t> first(&n.f(kEntries), &n.f(kEntries) + n.ni() + 1);
    for (std::int32_t l = level - 1; l >= 1; --l) {
      bool floor_entry = true;
      for (std::int32_t a = 1; a <= l; ++a) floor_entry = floor_entry && path.pos[a] == 1;
      if (floor_entry) return;
      const Node up = load(type, path.node[l]);
      const std::int32_t e = up.entry(path.pos[l]);
      for (std::size_t w = 0; w < first.size(); ++w) up.f(e + static_cast<std::int32_t>(w)) = first[w];
      up.changed();
      if (path.pos[l] != 1) return;
    }
    return;
  }
}

}  // namespace

void NTPBTR(std::int32_t type) {
  std::int32_t status = 0;
  NEWTYP(type, 2, 1, 1, 0, 0, 0, 0, status);
}

void NEWBTR(std::int32_t type, std::int32_t& root, std::int32_t ni, std::int32_t na,
            std::int32_t nr) {
  if (ni < 1 || na < 0 || nr < 0 || ni + (na + nr > 1 ? na + nr : 1) > 18) {
    MSGPUT("ILLEGAL SIZE OF PERMUTATION B-TREE ENTRY.");
    MSGSYS("NEWBTR");
  }
  shape_changed();
  std::int32_t status = 0;
  root = NEWDAT(type, record_length(ni, na, nr), status);
  if (root == -1) return;
  std::int32_t off = 0, len = 0;
  BUFDAT(type, root, off, len);
  const std::int32_t header[kEntries] = {1, 0, ni, -1, -1, na, nr};
  PUINAR(off, 0, len, header, kEntries);
}

void CMPBTR(std::int32_t bufoff, std::int32_t, const std::int32_t* key, std::int32_t serial,
            std::int32_t entry_offset, std::int32_t ni, std::int32_t& result) {
  const std::int32_t* e = &pw(bufoff + entry_offset);
  for (std::int32_t w = 0; w < ni; ++w) {
    if (e[w] < key[w]) {
      result = 1;
      return;
    }
    if (e[w] > key[w]) {
      result = -1;
      return;
    }
  }
  const std::int32_t es = e[ni];
  if (es == serial || serial == 0)
    result = 0;
  else if (serial == -2)
    result = -1;
  else if (serial == -1)
    result = 1;
  else
    result = es < serial ? 1 : -1;
}

void BINBTR(std::int32_t bufoff, std::int32_t length, const std::int32_t* key, std::int32_t ni,
            std::int32_t serial, std::int32_t entry_size, std::int32_t n, std::int32_t& position) {
  std::int32_t lo = 1, hi = n + 1;
  while (hi - lo > 1) {
    const std::int32_t mid = (lo + hi) / 2;
    std::int32_t r = 0;
    CMPBTR(bufoff, length, key, serial, kEntries + (mid - 1) * entry_size, ni, r);
    if (r == -1)
      hi = mid;
    else
      lo = mid;
  }
  position = lo;
}

void SRHBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t serial,
            std::int32_t& leaf, std::int32_t& leaf_bufoff, std::int32_t& leaf_length,
            std::int32_t& position, std::int32_t& found) {
  EngineState& s = engine();
  BtreePath& path = s.path;
  const std::int32_t descend_serial = serial == 0 ? -1 : serial;
  // Only descents with serial -1 are noted: theirs are the bounds above.
  const bool noted = descend_serial == -1 && s.use_fingers;
  // F is read and written only when the search is noted.
  BtreeFinger& f = noted ? finger_for(type, root) : s.fingers[0];
  std::int32_t reused = 0;
  if (noted && finger_holds(f)) {
    while (reused + 1 < f.leaf_depth && finger_leads(f, reused + 1, key)) ++reused;
  }
  Node n;
  std::int32_t p = root;
  if (reused > 0) {
    // The levels down to REUSED take the children they took last time.
    for (std::int32_t d = 1; d <= reused; ++d) {
      const auto u = static_cast<std::size_t>(d);
      path.node[u] = f.node[u];
      path.count[u] = f.count[u];
      path.pos[u] = f.pos[u];
    }
    path.ni = f.ni;
    path.na = f.na;
    path.nr = f.nr;
    p = f.node[static_cast<std::size_t>(reused + 1)];
    n = load(type, p);
    if (n.level() != f.level[static_cast<std::size_t>(reused)] - 1) tree_fatal("SRHBTR");
    path.depth = reused + 1;
    path.node[static_cast<std::size_t>(reused + 1)] = p;
  } else {
    n = load(type, root);
    path.depth = 1;
    path.node[1] = root;
    path.ni = n.ni();
    path.na = n.f(kNa);
    path.nr = n.f(kNr);
  }
  if (noted) {
    f.leaf_depth = 0;
    f.ni = path.ni;
    f.na = path.na;
    f.nr = path.nr;
  }
  found = 0;
  position = 0;
  while (true) {
    const std::int32_t d = path.depth;
    path.count[d] = n.count();
    path.pos[d] = 0;
    leaf = p;
    leaf_bufoff = n.off;
    leaf_length = n.len;
    if (n.count() == 0) return;
    std::int32_t at = 0;
    if (noted && n.level() > 1)
      descend_noting(n, key, f, d, at);
    else
      BINBTR(n.off, n.len, key, n.ni(), descend_serial, n.entry_size(), n.count(), at);
    if (n.level() == 1) {
      const std::int32_t c = compare_entry(n, n.entry(at), key, serial);
      if (c == 0) {
        found = 1;
        position = at;
      } else {
        position = c == -1 ? at - 1 : at;
      }
      path.pos[d] = position;
      if (noted && d >= 2) {
        f.unit = s.unit[s.cur];
        f.directory = s.record[s.cur];
        f.generation = s.generation;
        f.deletions = s.deletions;
        f.shape = s.btree_shape;
        f.leaf_depth = d;
      }
      return;
    }
    path.pos[d] = at;
    if (d >= BtreePath::kLevels) tree_fatal("SRHBTR");
    const std::int32_t level = n.level();
    p = n.child(at);
    if (noted) {
      const auto u = static_cast<std::size_t>(d);
      f.node[u] = path.node[u];
      f.count[u] = n.count();
      f.pos[u] = at;
      f.level[u] = level;
      f.node[u + 1] = p;
    }
    n = load(type, p);
    if (n.level() != level - 1) tree_fatal("SRHBTR");
    path.depth = d + 1;
    path.node[d + 1] = p;
  }
}

void PNWBTR(std::int32_t type, std::int32_t root, const std::int32_t* key,
            const std::int32_t* idata, const float* rdata, std::int32_t& inserted) {
  std::int32_t status = 0;
  inserted = insert(type, root, key, idata, rdata, true, status, "PNWBTR");
}

void PUTBTR(std::int32_t type, std::int32_t root, const std::int32_t* key,
            const std::int32_t* idata, const float* rdata, std::int32_t& status) {
  insert(type, root, key, idata, rdata, false, status, "PUTBTR");
}

void RMVBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t serial) {
  std::int32_t leaf = 0, lb = 0, ll = 0, pos = 0, found = 0;
  SRHBTR(type, root, key, serial, leaf, lb, ll, pos, found);
  if (found) remove_found(type, root, pos);
}

void SRCBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t& serial,
            std::int32_t* idata, float* rdata, std::int32_t& found) {
  if (serial < 0) serial = 0;
  std::int32_t leaf = 0, lb = 0, ll = 0, pos = 0;
  SRHBTR(type, root, key, serial, leaf, lb, ll, pos, found);
  if (!found) return;
  const Node n = load(type, leaf);
  const std::int32_t e = n.entry(pos);
  const std::int32_t ni = n.ni(), na = n.f(kNa), nr = n.f(kNr);
  serial = leaf_serial(n, e, "SRCBTR");
  for (std::int32_t w = 0; w < na; ++w) idata[w] = n.f(e + ni + 1 + w);
  for (std::int32_t w = 0; w < nr; ++w) std::memcpy(&rdata[w], &n.f(e + ni + 1 + na + w), 4);
}

void NXTBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t& serial,
            std::int32_t* next_key, std::int32_t& found) {
  if (serial < 0) serial = 0;
  std::int32_t leaf = 0, lb = 0, ll = 0, pos = 0, hit = 0;
  SRHBTR(type, root, key, serial, leaf, lb, ll, pos, hit);
  const BtreePath& path = engine().path;
  found = 0;
  std::int32_t level = path.depth;
  std::int32_t p = leaf;
  std::int32_t q = pos + 1;
  if (q > path.count[level]) {
    // Climb to the first level with an entry to the right, then down its
    // leftmost edge.
    do {
      --level;
      if (level < 1) return;
      q = path.pos[level] + 1;
    } while (q > path.count[level]);
    p = load(type, path.node[level]).child(q);
    for (std::int32_t depth = 0;; ++depth) {
      if (depth > BtreePath::kLevels) tree_fatal("NXTBTR");
      const Node n = load(type, p);
      if (n.count() < 1) tree_fatal("NXTBTR");
      if (n.level() == 1) break;
      p = n.child(1);
    }
    q = 1;
  }
  const Node n = load(type, p);
  const std::int32_t e = n.entry(q);
  for (std::int32_t w = 0; w < n.ni(); ++w) next_key[w] = n.f(e + w);
  serial = leaf_serial(n, e, "NXTBTR");
  found = 1;
}

void REMBTR(std::int32_t type, std::int32_t root, const std::int32_t* key, std::int32_t& serial,
            std::int32_t& change) {
  if (serial < 0) serial = 0;
  std::int32_t leaf = 0, lb = 0, ll = 0, pos = 0, found = 0;
  SRHBTR(type, root, key, serial, leaf, lb, ll, pos, found);
  change = 0;
  if (!found) return;
  const Node n = load(type, leaf);
  serial = leaf_serial(n, n.entry(pos), "REMBTR");
  remove_found(type, root, pos);
  change = -1;
}

void CLRBTR(std::int32_t type, std::int32_t root) {
  shape_changed();
  std::int32_t count = 0;
  ANTDAT(type, count);
  std::int32_t x = load(type, root).f(kNext);
  for (std::int32_t steps = 0; x != -1; ++steps) {
    if (steps > count) tree_fatal("CLRBTR");
    const std::int32_t next = load(type, x).f(kNext);
    REMTWL(type, kNext, kPrev, x);
    DELDAT(type, x);
    x = next;
  }
  const Node r = load(type, root);
  r.f(kLevel) = 1;
  r.f(kCount) = 0;
  r.changed();
}

void DELBTR(std::int32_t type, std::int32_t root) {
  CLRBTR(type, root);
  DELDAT(type, root);
}

}  // namespace blm
