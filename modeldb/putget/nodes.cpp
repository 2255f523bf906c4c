// Nodes of the current super element: node records (type 10), the node
// index (AVL tree of type 11 keyed by the 3-word identification), the
// companion records (type 12), the head of each node's link list (type 13)
// and the coordinate tree (type 14).
//
// Invariant: internal numbers are 1..N and key index 1 of the node type
// holds them densely, entry n being the node of number n. DELNOD keeps it
// so without shifting the index: the node with the highest number first
// trades numbers with the node being deleted (both entries are rewritten in
// place, direct-address), so the deleted node's entry is the last live one.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/loads.h"
#include "modeldb/putget/nodes.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using pg::kNone;
using pg::Rec;

constexpr std::int32_t kNode = kTypeNode;
constexpr std::int32_t kIndex = kTypeNodeIndex;
constexpr std::int32_t kLink = kTypeNodeLink;

const NodeLayout& N() { return putget_state().node; }
const std::array<bool, 8>& S() { return putget_state().sw; }

bool tree_in_use() { return S()[0] && N().coord_tree; }

// --- node index ----------------------------------------------------------------

std::int32_t index_head() {
  const std::int32_t head = GPTNXT(kIndex, 1);
  if (head == kNone) pg::damaged(-13, "GNPTR");
  return head;
}

// Data word FIELD of index entry (AVL handle) E.
std::int32_t entry_get(std::int32_t e, std::int32_t field) { return pg::avl_data(kIndex, e, field); }

// The remembered entries cover the identifications (0, 0, n) that the
// program's own commands use; others are always searched in the tree.
bool plain(std::span<const std::int32_t, 3> key) { return key[0] == 0 && key[1] == 0; }


std::array<std::int32_t, 3> entry_key(std::int32_t e) {
  std::array<std::int32_t, 3> key{};
  std::int32_t n = 3;
  AVLKEY(kIndex, e, key.data(), n);
  return key;
}

std::int32_t find_entry(std::span<const std::int32_t, 3> key) {
  PutGetState& s = putget_state();
  if (plain(key)) {
    std::int32_t known = kNone;
    if (s.node_entry.find(s.current_dir, key[2], known)) {
      const std::array<std::int32_t, 3> stored = entry_key(known);
      if (std::equal(stored.begin(), stored.end(), key.begin())) return known;
      s.node_entry.forget(s.current_dir, key[2]);
    }
  }
  std::int32_t parent = kNone, entry = kNone;
  AVLSRC(kIndex, key.data(), 3, parent, entry, index_head());
  if (entry != kNone && plain(key)) s.node_entry.remember(s.current_dir, key[2], entry);
  return entry;
}

void forget_entry(std::int32_t e) {
  const std::array<std::int32_t, 3> key = entry_key(e);
  if (plain(key)) putget_state().node_entry.forget(putget_state().current_dir, key[2]);
}

// Takes an index entry out of the tree and deletes it.
void drop_entry(std::int32_t e, std::int32_t head) {
  forget_entry(e);
  AVLREM(kIndex, e, head);
  AVLDEL(kIndex, e);
}

// The index entry ENTRY that node record NODE names: with a node index,
// every node has its entry, which names the node back (the node's external
// number is read through it).
std::int32_t own_entry(std::int32_t node, std::int32_t entry, std::string_view routine) {
  if (!N().has_index) return entry;
  if (entry == kNone) pg::damaged_value("IPNOD", entry, routine);
  const std::int32_t back = entry_get(entry, N().entry_node);
  if (back != node) pg::damaged_mismatch("IPNOD", node, "IPENT", back, routine);
  return entry;
}

// --- coordinate tree -------------------------------------------------------------

std::int32_t tree_root() { return S()[0] ? GPTNXT(kTypeCoordTree, 1) : kNone; }

// The tree entry (shell KEY, SERIAL) of NODE, searched from the shells of
// XYZ; a node missing from the tree is a system error of ROUTINE.
void find_tree_entry(std::int32_t node, std::span<const float, 3> xyz, std::int32_t& key,
                     std::int32_t& serial, std::string_view routine) {
  const std::int32_t root = tree_root();
  std::int32_t low = 0, high = 0;
  XYZKEY(xyz, control_seam().CORTOL(), low, key, high);
  for (key = high; key >= low; --key) {
    serial = 0;
    std::int32_t data = 0, found = 0;
    float none = 0;
    SRCBTR(kTypeCoordTree, root, &key, serial, &data, &none, found);
    for (std::int32_t s = serial; found != 0 && s >= 1; --s) {
      std::int32_t got = s;
      std::int32_t hit = 0;
      SRCBTR(kTypeCoordTree, root, &key, got, &data, &none, hit);
      if (hit != 0 && data == node) {
        serial = got;
        return;
      }
    }
  }
  pg::damaged(-14, routine);
}

void tree_insert(std::int32_t node, std::span<const float, 3> xyz) {
  std::int32_t low = 0, key = 0, high = 0, status = 0;
  XYZKEY(xyz, control_seam().CORTOL(), low, key, high);
  PUTBTR(kTypeCoordTree, tree_root(), &key, &node, nullptr, status);
}

void tree_remove(std::int32_t node, std::span<const float, 3> xyz, std::string_view routine) {
  std::int32_t key = 0, serial = 0;
  find_tree_entry(node, xyz, key, serial, routine);
  RMVBTR(kTypeCoordTree, tree_root(), &key, serial);
}

// --- attribute fields ----------------------------------------------------------------

// Field of node attribute CODE (k = 0), or -1 when the code has none here.
std::int32_t node_field(std::int32_t code) {
  const NodeLayout& n = N();
  switch (code) {
    case 1: return n.index_entry;
    case 2: return n.link2;
    case 3: return n.link3;
    case 4: return n.link4;
    case 52: return n.link52;
    case 53: return n.link53;
    case 55: return n.link55;
    case 56: return n.link56;
    case 120: return n.link120;
    case 121: return n.link121;
    case 122: return n.link122;
    case 123: return n.link123;
    case 124: return n.link124;
    case 135: return n.link135;
    case 136: return n.link136;
    default: return -1;
  }
}

// The K-th link record of NODE (K >= 1), walked to from the ring's head.
// The node's count word says how many records the ring holds, so the walk
// checks the count on its way: a ring that ends before the K-th record the
// count promises, or goes on after the last one it counts, is damage, as
// is a record that does not point back at the one before it or holds no
// element. Asking past both the count and the ring is the caller's fault.
std::int32_t kth_link(std::int32_t node, std::int32_t k, std::string_view routine) {
  const NodeLayout& n = N();
  std::int32_t head = kNone, count = 0;
  {
    const Rec r(kNode, node);
    head = r.i(n.link_list);
    count = r.i(n.link_count);
  }
  if (head == kNone) pg::damaged(-14, routine);
  std::int32_t x = head;
  for (std::int32_t step = 1; step <= k; ++step) {
    const std::int32_t prev = x;
    x = pg::get_i(kLink, x, n.link_next);
    if (x == head) break;
    if (pg::get_i(kLink, x, n.link_prev) != prev) pg::damaged_value("IPLNK", x, routine);
  }
  if (x == head) {
    if (k <= count) pg::damaged_mismatch("NLINK", count, "K", k, routine);
    pg::fatal(-14, routine);
  }
  if (k > count) pg::damaged_mismatch("NLINK", count, "K", k, routine);
  if (k == count && pg::get_i(kLink, x, n.link_next) != head)
    pg::damaged_mismatch("NLINK", count, "K", k + 1, routine);
  if (pg::get_i(kLink, x, n.link_element) == kNone) pg::damaged_value("IPEL", kNone, routine);
  return x;
}

// The internal number of NODE: its field, which key 1 of the node holds a
// second copy of (the writer numbers the nodes by it).
std::int32_t internal_number(std::int32_t node, std::string_view routine) {
  const std::int32_t number = pg::get_i(kNode, node, N().internal);
  std::int32_t key = 0;
  GVAKEY(kNode, node, 1, key);
  if (number != key) pg::damaged_mismatch("NODINT", number, "KEY", key, routine);
  return number;
}

// The number of element links of NODE: its count word. Whether a node is
// loose rests on it (DELETE UNCONNECTED-NODES, DELNOD), so a count of 0
// must go with an empty ring of link records, any other count with a ring
// that holds a record, and no count reach beyond the link records there
// are. Only the ring's head and its successor are read: the callers that
// take the links one by one walk the ring, and the walk checks the count
// against it (kth_link); a walk here would meet damage in links nothing
// else of the run uses, after save points.
std::int32_t link_count(std::int32_t node, std::string_view routine) {
  const NodeLayout& n = N();
  std::int32_t count = 0, head = kNone;
  {
    const Rec r(kNode, node);
    count = r.i(n.link_count);
    head = r.i(n.link_list);
  }
  if (!S()[2]) return count;
  std::int32_t links = 0;
  ANTDAT(kLink, links);
  if (count < 0 || count >= links) pg::damaged_value("NLINK", count, routine);
  if (head == kNone) pg::damaged(-14, routine);
  const std::int32_t next = pg::get_i(kLink, head, n.link_next);
  if ((count == 0) != (next == head)) pg::damaged_mismatch("NLINK", count, "IPNXT", next, routine);
  return count;
}

// Writes attribute CODE as SNODIP (LOADS true) or PNODIP does.
void write_attribute(std::int32_t node, std::int32_t k, std::int32_t code, std::int32_t pointer,
                     bool loads, std::string_view routine) {
  if (loads && k >= 1) {
    if (code != 22) pg::illegal("LIP", code, routine);
    pg::put_i(kLink, kth_link(node, k, routine), N().link_element, pointer);
    return;
  }
  const bool load_code = code == 52 || code == 53 || code == 55 || code == 56;
  const bool allowed = code != 1 && (loads ? code != 124 : !load_code);
  const std::int32_t field = allowed ? node_field(code) : -1;
  if (field < 0) pg::illegal("LIP", code, routine);
  pg::put_i(kNode, node, field, pointer);
}

}  // namespace

// ===========================================================================
// Creation and deletion
// ===========================================================================

void NEWNOD(std::span<const std::int32_t, 3> key, std::span<const float, 3> xyz,
            std::int32_t& node, std::int32_t& status) {
  const NodeLayout& n = N();
  const std::array<bool, 8>& sw = S();
  node = kNone;
  status = 0;
  std::int32_t entry = kNone, head = kNone;
  if (n.has_index) {
    head = index_head();
    AVLNEW(kIndex, key.data(), 3, n.entry_words, entry, status);
    if (status != 0) return PGSTAT(status, "NEWNOD");
    std::int32_t st = 0;
    AVLINI(kIndex, entry, head, st);
    if (st == kDuplicateAvlKey) {
      AVLDEL(kIndex, entry);
      status = kPgDuplicateNode;
      return;
    }
    PGSTAT(st, "NEWNOD");
    if (plain(key)) putget_state().node_entry.remember(putget_state().current_dir, key[2], entry);
  }
  // Undo of a failed creation: what was made so far goes again.
  std::int32_t rec = kNone, links = kNone, companion = kNone;
  auto undo = [&]() {
    if (companion != kNone) DELDAT(kTypeNodeCompanion, companion);
    if (links != kNone) DELDAT(kLink, links);
    if (rec != kNone) DELDAT(kNode, rec);
    if (entry != kNone) drop_entry(entry, head);
    PGSTAT(status, "NEWNOD");
  };
  rec = NEWDAT(kNode, n.length, status);
  if (status != 0) {
    rec = kNone;
    return undo();
  }
  if (sw[2]) {
    links = NEWDAT(kLink, n.link_length, status);
    if (status != 0) {
      links = kNone;
      return undo();
    }
  }
  if (sw[1]) {
    companion = NEWDAT(kTypeNodeCompanion, n.companion_length, status);
    if (status != 0) {
      companion = kNone;
      return undo();
    }
  }
  std::int32_t number = 0;
  GVAKEY(kNode, rec, 1, number);
  {
    const Rec rec_words(kNode, rec);
    rec_words.setr(n.coords, xyz.data(), 3);
    pg::RecFields r(rec_words);
    for (std::int32_t f : {n.link2, n.link135, n.link136, n.link3, n.link52, n.link53, n.link120,
                           n.link121, n.link122, n.link123, n.s6_ptr, n.pair, n.link55, n.link56,
                           n.link4, n.link124})
      if (f >= 0) r.set(f, kNone);
    if (n.pair >= 0) r.set(n.pair + putget_state().p, kNone);
    if (n.value220 >= 0) r.set(n.value220, 0);
    if (n.s6_int >= 0) r.set(n.s6_int, 0);
    r.set(n.companion, companion);
    r.set(n.link_list, links);
    r.set(n.index_entry, entry);
    r.set(n.link_count, 0);
    r.set(n.tag, 0);
    r.set(n.internal, number);
    r.write();
  }
  if (links != kNone) {
    const Rec rec_words(kLink, links);
    pg::RecFields l(rec_words);
    l.set(n.link_next, links);
    l.set(n.link_prev, links);
    l.set(n.link_element, kNone);
    l.write();
  }
  if (companion != kNone) {
    const float zeros[6] = {};
    Rec(kTypeNodeCompanion, companion).setr(0, zeros, 6);
  }
  if (entry != kNone) {
    // The entry's three data words, its node reached once.
    std::int32_t off = 0, first = 0, len = 0;
    AVLLEN(kIndex, entry, off, first, len);
    for (const auto& [field, value] : {std::pair{n.entry_node, rec}, std::pair{n.entry_next, kNone},
                                       std::pair{n.entry_second, kNone}}) {
      if (first + field >= len) pg::short_record(len);
      PUI4VA(off, first + field, len, value);
    }
  }
  if (tree_in_use()) tree_insert(rec, xyz);
  node = rec;
}

void NEWNDN(std::int32_t n, std::span<const float, 3> xyz, std::int32_t& node,
            std::int32_t& status) {
  const std::array<std::int32_t, 3> key{0, 0, n};
  NEWNOD(key, xyz, node, status);
}

void DELNOD(std::int32_t node, std::int32_t& status) {
  const NodeLayout& n = N();
  std::int32_t companion = kNone, entry = kNone, links = kNone, count = 0, number = 0;
  std::array<float, 3> xyz{};
  {
    const Rec r(kNode, node);
    companion = r.i(n.companion);
    entry = r.i(n.index_entry);
    links = r.i(n.link_list);
    r.getr(n.coords, xyz.data(), 3);
  }
  if (entry != kNone || n.has_index) own_entry(node, entry, "DELNOD");
  count = link_count(node, "DELNOD");
  number = internal_number(node, "DELNOD");
  if (count > 0) {
    status = kPgNodeInUse;
    return;
  }
  // Nothing may keep pointing at the node: its loads go first.
  for (std::int32_t code : {52, 53, 55, 56})
    if (node_field(code) >= 0) pg::delete_owner_loads(node, code, GNODIP);

  if (tree_in_use()) tree_remove(node, xyz, "DELNOD");
  if (S()[1] && companion != kNone) DELDAT(kTypeNodeCompanion, companion);
  if (entry != kNone) {
    const std::int32_t head = index_head();
    // One entry a node: no routine links more to it.
    const std::int32_t next = entry_get(entry, n.entry_next);
    if (next != kNone) pg::damaged_value("IPENT", next, "DELNOD");
    drop_entry(entry, head);
  }
  if (S()[2] && links != kNone) {
    std::int32_t x = pg::get_i(kLink, links, n.link_next);
    while (x != links) {
      const std::int32_t next = pg::get_i(kLink, x, n.link_next);
      DELDAT(kLink, x);
      x = next;
    }
    DELDAT(kLink, links);
  }

  // The node with the highest number takes over this node's number.
  pg::delete_renumbered(kNode, node, number, n.internal);
  status = 0;
}

// ===========================================================================
// Values
// ===========================================================================

void GNODXZ(std::int32_t node, std::span<float, 3> xyz) {
  Rec(kNode, node).getr(N().coords, xyz.data(), 3);
}

void PNODXZ(std::int32_t node, std::span<const float, 3> xyz) {
  if (tree_in_use()) {
    std::array<float, 3> old{};
    GNODXZ(node, old);
    tree_remove(node, old, "PNODXZ");
  }
  Rec(kNode, node).setr(N().coords, xyz.data(), 3);
  if (tree_in_use()) tree_insert(node, xyz);
}

void GNODXR(std::int32_t node, std::span<float, 6> values) {
  const std::int32_t companion = pg::get_i(kNode, node, N().companion);
  Rec(kTypeNodeCompanion, companion).getr(0, values.data(), 6);
}

void PNODXR(std::int32_t node, std::span<const float, 6> values) {
  const std::int32_t companion = pg::get_i(kNode, node, N().companion);
  Rec(kTypeNodeCompanion, companion).setr(0, values.data(), 6);
}

void GNODXD(std::int32_t node, std::int32_t which, std::span<float, 2> values) {
  TIMBGN(47, "GNODXD");
  if ((which != 1 && which != 2) || N().extra_groups < 0) pg::illegal("IWHICH", which, "GNODXD");
  const std::int32_t field = N().extra_groups + (which - 1) * 2 * putget_state().r;
  Rec(kNode, node).getr(field, values.data(), 2);
  TIMEND(47, "GNODXD");
}

void GNDXTR(std::int32_t node, std::int32_t& pointer1, std::int32_t& pointer2) {
  pointer1 = pointer2 = kNone;
  if (N().pair < 0) return;
  const Rec r(kNode, node);
  pointer1 = r.i(N().pair);
  pointer2 = r.i(N().pair + putget_state().p);
}

void GNODIP(std::int32_t node, std::int32_t k, std::int32_t code, std::int32_t& pointer) {
  if (k >= 1) {
    TIMBGN(42, "GNODIP");
    if (code != 22) pg::illegal("LIP", code, "GNODIP");
    pointer = pg::get_i(kLink, kth_link(node, k, "GNODIP"), N().link_element);
    TIMEND(42, "GNODIP");
    return;
  }
  TIMBGN(41, "GNODIP");
  const std::int32_t field = node_field(code);
  if (field < 0) pg::illegal("LIP", code, "GNODIP");
  pointer = pg::get_i(kNode, node, field);
  if (code == 1) own_entry(node, pointer, "GNODIP");
  TIMEND(41, "GNODIP");
}

void PNODIP(std::int32_t node, std::int32_t, std::int32_t code, std::int32_t pointer) {
  write_attribute(node, 0, code, pointer, false, "PNODIP");
}

void SNODIP(std::int32_t node, std::int32_t k, std::int32_t code, std::int32_t pointer) {
  write_attribute(node, k, code, pointer, true, "SNODIP");
}

void GNODID(std::int32_t node, std::int32_t code, std::int32_t& value) {
  const NodeLayout& n = N();
  std::int32_t field = -1;
  switch (code) {
    case 200: field = n.tag; break;
    case 201: value = internal_number(node, "GNODID"); return;
    case 202: value = link_count(node, "GNODID"); return;
    case 220: field = n.value220; break;
    default: break;
  }
  if (field < 0) pg::illegal("LIDATA", code, "GNODID");
  value = pg::get_i(kNode, node, field);
}

void PNODID(std::int32_t node, std::int32_t code, std::int32_t value) {
  const std::int32_t field = code == 200 ? N().tag : code == 220 ? N().value220 : -1;
  if (field < 0) pg::illegal("LIDATA", code, "PNODID");
  pg::put_i(kNode, node, field, value);
}

void GNODTG(std::int32_t node, std::int32_t digit, std::int32_t& value) {
  value = pg::read_tag_digit(kNode, node, N().tag, digit, 5, "GNODTG");
}

void PNODTG(std::int32_t node, std::int32_t digit, std::int32_t value) {
  pg::write_tag_digit(kNode, node, N().tag, digit, value, 5, "ITAGN", "PNODTG");
}

void PNODEN(std::int32_t node, std::int32_t n) {
  UPDKEY(kNode, node, 1, n, 0);
  pg::put_i(kNode, node, N().internal, n);
}

// ===========================================================================
// Finding
// ===========================================================================

void GSQNOD(std::int32_t n, std::int32_t& node) {
  std::int32_t value = 0;
  node = GPTSEQ(kNode, 1, n, value);
}

void GIPNOD(std::int32_t n, std::int32_t& node) {
  if (!N().has_index) return GSQNOD(n, node);
  const std::array<std::int32_t, 3> key{0, 0, n};
  GIPNDX(key, node);
}

void GNPKIX(std::span<const std::int32_t, 3> key, std::int32_t& entry) {
  entry = find_entry(key);
}

void GIPNDX(std::span<const std::int32_t, 3> key, std::int32_t& node) {
  const std::int32_t entry = find_entry(key);
  node = entry == kNone ? kNone : entry_get(entry, N().entry_node);
}

void GNPTOP(std::int32_t n, std::int32_t& entry) {
  const std::array<std::int32_t, 3> key{0, 0, n};
  GNPKIX(key, entry);
}

void GNPKEY(std::int32_t entry, std::span<std::int32_t, 3> key) {
  std::int32_t n = 3;
  AVLKEY(kIndex, entry, key.data(), n);
}

void GNPEXT(std::int32_t entry, std::int32_t& n) {
  std::array<std::int32_t, 3> key{};
  GNPKEY(entry, key);
  n = key[2];
}

void GNODKY(std::int32_t node, std::span<std::int32_t, 3> key) {
  const std::int32_t entry = own_entry(node, pg::get_i(kNode, node, N().index_entry), "GNODKY");
  if (entry == kNone) {
    key[0] = 0;
    key[1] = 0;
    key[2] = internal_number(node, "GNODKY");
    return;
  }
  GNPKEY(entry, key);
}

void GNPTIP(std::int32_t entry, std::int32_t code, std::int32_t& pointer) {
  const NodeLayout& n = N();
  const std::int32_t field = code == 23 ? n.entry_next
                             : code == 24 ? n.entry_second
                             : code == 5  ? n.entry_node
                                          : -1;
  if (field < 0) pg::illegal("LIP", code, "GNPTIP");
  pointer = entry_get(entry, field);
  // No routine links one node's entries to others: a link is damage. The
  // node an entry names names the entry back.
  if (code != 5 && pointer != kNone) pg::damaged_value("IPENT", pointer, "GNPTIP");
  if (code == 5 && pointer != kNone) {
    const std::int32_t back = pg::get_i(kNode, pointer, n.index_entry);
    if (back != entry) pg::damaged_mismatch("IPENT", entry, "IPNOD", back, "GNPTIP");
  }
}

void GIPNDF(std::int32_t& entry) {
  TIMBGN(51, "GIPNDF");
  AVLFST(kIndex, entry, index_head());
  TIMEND(51, "GIPNDF");
}

void GIPNPN(std::int32_t& entry) {
  TIMBGN(52, "GIPNPN");
  std::int32_t next = kNone;
  AVLNXT(kIndex, entry, next);
  entry = next;
  TIMEND(52, "GIPNPN");
}

void GIPNDL(std::int32_t& entry) {
  // A key of four words above every three-word key: the search goes right
  // all the way down and ends below the last entry.
  constexpr std::int32_t kTop = 2147483647;
  const std::array<std::int32_t, 4> beyond{kTop, kTop, kTop, kTop};
  std::int32_t found = kNone;
  entry = kNone;
  AVLSRC(kIndex, beyond.data(), 4, entry, found, index_head());
}

void PNPTNT(std::int32_t entry, std::span<const std::int32_t, 3> key) {
  const std::int32_t head = index_head();
  const std::int32_t found = find_entry(key);
  if (found == entry) return;
  if (found != kNone) pg::fatal(-1, "PNPTNT");
  forget_entry(entry);
  AVLREM(kIndex, entry, head);
  AVLNKY(kIndex, entry, key.data(), 3);
  std::int32_t status = 0;
  AVLINI(kIndex, entry, head, status);
  if (status != 0) pg::fatal(-1, "PNPTNT");
}

void PNPTOP(std::int32_t entry, std::int32_t n) {
  const std::array<std::int32_t, 3> key{0, 0, n};
  PNPTNT(entry, key);
}

void GNDFST(std::int32_t& node) { node = GPTNXT(kNode, 1); }

void GNDNXT(std::int32_t node, std::int32_t& next) { next = GPTNXT(kNode, node); }

void NUMNOD(std::int32_t& nodes, std::int32_t& entries) {
  ANTDAT(kNode, nodes);
  entries = 0;
  if (N().has_index) {
    ANTDAT(kIndex, entries);
    entries = std::max(entries - 1, 0);
  }
}

void GNPTR(std::int32_t& head) { head = index_head(); }

// ===========================================================================
// Coordinate tree
// ===========================================================================

void GCTROT(std::int32_t& root) { root = tree_root(); }

void XYZKEY(std::span<const float, 3> xyz, float tol, std::int32_t& low, std::int32_t& key,
            std::int32_t& high) {
  const float dx = xyz[0] - 31.4f * tol;
  const float d = std::sqrt(dx * dx + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
  if (!(tol > 0.0f)) {
    // No tolerance: one shell, searched by exact distance.
    low = key = high = 0;
    return;
  }
  const auto shell = [](float v) {
    return static_cast<std::int32_t>(std::clamp(v, -2.0e9f, 2.0e9f));
  };
  key = shell(d / tol);
  low = std::max(key - 1, shell((d - tol) / tol));
  high = std::min(key + 1, shell((d + tol) / tol));
}

void DISTOL(std::span<const float, 3> a, std::span<const float, 3> b, float tol, float& distance,
            bool& within) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  within = distance <= tol;
}

void NXTXYZ(std::span<const float, 3> xyz, std::int32_t& node, float& distance,
            std::int32_t& key, std::int32_t& low, std::int32_t& serial) {
  node = kNone;
  const std::int32_t root = tree_root();
  if (root == kNone) return;
  const float tol = control_seam().CORTOL();
  // After an entry has been looked at, the state moves to the one before it.
  const auto step_back = [&]() {
    serial = std::max(serial - 1, 0);
    if (serial == 0) --key;
  };
  while (key >= low) {
    std::int32_t data = kNone, found = 0;
    float none = 0;
    SRCBTR(kTypeCoordTree, root, &key, serial, &data, &none, found);
    if (found == 0) {
      step_back();
      continue;
    }
    std::array<float, 3> at{};
    GNODXZ(data, at);
    bool within = false;
    DISTOL(xyz, at, tol, distance, within);
    step_back();
    if (within) {
      node = data;
      return;
    }
  }
}

void FNDXYZ(std::span<const float, 3> xyz, std::int32_t& node, float& distance,
            std::int32_t& key, std::int32_t& low, std::int32_t& high, std::int32_t& serial) {
  XYZKEY(xyz, control_seam().CORTOL(), low, key, high);
  key = high;
  serial = 0;
  NXTXYZ(xyz, node, distance, key, low, serial);
}

}  // namespace blm
