// AVL trees of multi-word integer keys, each node an instance of an AVL
// node type. Every node keeps both subtree heights, its parent and the side
// it hangs on, so insertion and removal retrace upward without a stack.
//
// Nodes are reached again through BUFDAT, never through an offset kept
// across a fetch of another node: any fetch may evict a page.
#include <array>
#include <vector>

#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Word 7 of a node holds its data length, which these routines do not need.
constexpr std::int32_t kParent = 0, kSide = 1, kLeft = 2, kRight = 3, kLeftH = 4, kRightH = 5,
                       kKeyLen = 6, kKey = 8;
// An AVL tree of 2^31 nodes is less than 64 levels deep; a longer walk means
// damaged links.
constexpr int kMaxDepth = 100;

// Every AVL failure comes from links and keys read from the file.
[[noreturn]] void avl_fatal(std::int32_t n, std::string_view routine) {
  AVLMSG(n);
  damaged_file(routine, n);
}

// Offset of the data of node handle H, checked to hold the fixed fields.
std::int32_t node_offset(std::int32_t type, std::int32_t h, std::int32_t* length = nullptr) {
  // A handle is an instance pointer (6 at least) plus 8.
  if (h == -1) avl_fatal(-1, "AVLNOD");
  if (h < 14) avl_fatal(-6, "AVLNOD");
  std::int32_t off = 0, len = 0;
  BUFDAT(type, h - 8, off, len);
  if (len < kKey || pw(off + kKeyLen) < 0 || pw(off + kKeyLen) > len - kKey) avl_fatal(-6, "AVLNOD");
  if (length) *length = len;
  return off;
}

// FIELD of the node whose data start at offset O.
std::int32_t field_at(std::int32_t o, std::int32_t field) {
  const std::int32_t v = pw(o + field);
  // Sides and heights take part in arithmetic: only what a tree can hold.
  if (field == kSide && (v < -1 || v > 1)) avl_fatal(-6, "AVLNOD");
  if ((field == kLeftH || field == kRightH) && (v < 0 || v > kMaxDepth)) avl_fatal(-6, "AVLNOD");
  return v;
}

// Node read at offset O, reached by a walk from PARENT on SIDE (-1 and 0
// for the root): its links back must lead where the walk came from, and a
// missing child go with a height of 0. A walk checks every node it reaches
// this way with no further fetch, so a damaged link cannot hide a subtree
// or lead into another one unseen.
void check_reached(std::int32_t o, std::int32_t parent, std::int32_t side, std::string_view routine) {
  if (pw(o + kParent) != parent || pw(o + kSide) != side ||
      (pw(o + kLeft) == -1) != (field_at(o, kLeftH) == 0) ||
      (pw(o + kRight) == -1) != (field_at(o, kRightH) == 0))
    avl_fatal(-6, routine);
}

void set_at(std::int32_t o, std::int32_t field, std::int32_t value) {
  pw(o + field) = value;
  mark_changed(buffer_of(o + field));
}

std::int32_t get(std::int32_t type, std::int32_t h, std::int32_t field) {
  return field_at(node_offset(type, h), field);
}

void set(std::int32_t type, std::int32_t h, std::int32_t field, std::int32_t value) {
  set_at(node_offset(type, h), field, value);
}

std::int32_t child_field(std::int32_t side) { return side < 0 ? kLeft : kRight; }
std::int32_t height_field(std::int32_t side) { return side < 0 ? kLeftH : kRightH; }

// A node reached once: its buffer is pinned while the object lives, so its
// offset stays valid while other nodes are fetched.
class Held {
 public:
  Held(std::int32_t type, std::int32_t h) : o_(node_offset(type, h)), b_(buffer_of(o_)) { FIXREC(b_); }
  ~Held() { UNFREC(b_, 0); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  std::int32_t get(std::int32_t field) const { return field_at(o_, field); }
  void set(std::int32_t field, std::int32_t value) const { set_at(o_, field, value); }

 private:
  std::int32_t o_;
  std::int32_t b_;
};

// CMPKEY of KEY against the key of node H.
std::int32_t compare_with(std::int32_t type, const std::int32_t* key, std::int32_t k,
                          std::int32_t h) {
  const std::int32_t o = node_offset(type, h);
  return CMPKEY(key, k, &pw(o + kKey), pw(o + kKeyLen));
}

std::int32_t head_root(std::int32_t head, std::int32_t type) {
  std::int32_t off = 0, len = 0;
  BUFDAT(type, head, off, len);
  if (len < 1) avl_fatal(-6, "AVLHED");
  return pw(off);
}

void set_head_root(std::int32_t head, std::int32_t type, std::int32_t root) {
  std::int32_t off = 0, len = 0;
  BUFDAT(type, head, off, len);
  if (len < 1) avl_fatal(-6, "AVLHED");
  PUINVA(off, 0, len, root);
}

// Rotation at X toward its heavy side S; returns the new subtree root.
// Each node taking part is fetched once.
std::int32_t rotate(std::int32_t type, std::int32_t x, std::int32_t s) {
  const Held X(type, x);
  const std::int32_t c = X.get(child_field(s));
  const std::int32_t x_parent = X.get(kParent);
  const std::int32_t x_side = X.get(kSide);
  const std::int32_t x_heavy = X.get(height_field(s));
  const Held C(type, c);
  if (x_heavy == C.get(height_field(s)) + 1) {
    // Single rotation: C rises, its inner subtree T moves under X.
    const std::int32_t t = C.get(child_field(-s));
    const std::int32_t t_height = C.get(height_field(-s));
    C.set(kParent, x_parent);
    C.set(kSide, x_side);
    X.set(kParent, c);
    X.set(kSide, -s);
    C.set(child_field(-s), x);
    X.set(child_field(s), t);
    if (t != -1) {
      const Held T(type, t);
      T.set(kParent, x);
      T.set(kSide, -T.get(kSide));
    }
    X.set(height_field(s), t_height);
    C.set(height_field(-s), t_height + 1);
    return c;
  }
  // Double rotation: C's inner child G rises above both.
  const std::int32_t g = C.get(child_field(-s));
  std::int32_t g_heavy = -1, g_other = -1;
  {
    const Held G(type, g);
    g_heavy = G.get(child_field(s));
    g_other = G.get(child_field(-s));
    const std::int32_t g_heavy_h = G.get(height_field(s));
    const std::int32_t g_other_h = G.get(height_field(-s));
    G.set(kParent, x_parent);
    G.set(kSide, x_side);
    G.set(child_field(s), c);
    G.set(child_field(-s), x);
    C.set(kParent, g);
    X.set(kParent, g);
    X.set(kSide, -s);
    C.set(child_field(-s), g_heavy);
    X.set(child_field(s), g_other);
    C.set(height_field(-s), g_heavy_h);
    X.set(height_field(s), g_other_h);
    G.set(kLeftH, x_heavy - 1);
    G.set(kRightH, x_heavy - 1);
  }
  if (g_heavy != -1) {
    const Held H(type, g_heavy);
    H.set(kParent, c);
    H.set(kSide, -H.get(kSide));
  }
  if (g_other != -1) {
    const Held O(type, g_other);
    O.set(kParent, x);
    O.set(kSide, -O.get(kSide));
  }
  return g;
}

// Links subtree root R (already carrying its parent and side) into its
// parent, or makes it the tree's root.
void link_up(std::int32_t type, std::int32_t head, std::int32_t r) {
  const std::int32_t p = get(type, r, kParent);
  if (p == -1)
    set_head_root(head, type, r);
  else
    set(type, p, child_field(get(type, r, kSide)), r);
}

// Restores balance and heights from X upward. Above a node whose parent
// already links to it with its height, nothing changes: the walk ends
// there, so that a removal costs a few levels rather than the whole depth.
void retrace(std::int32_t type, std::int32_t head, std::int32_t x) {
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) avl_fatal(-6, "AVLREM");
    // One fetch per node: no other page is brought in while O is used.
    std::int32_t o = node_offset(type, x);
    std::int32_t hl = field_at(o, kLeftH), hr = field_at(o, kRightH);
    const bool rotated = hl - hr >= 2 || hr - hl >= 2;
    if (rotated) {
      x = rotate(type, x, hl > hr ? -1 : 1);
      o = node_offset(type, x);
      hl = field_at(o, kLeftH);
      hr = field_at(o, kRightH);
    }
    const std::int32_t h = (hl > hr ? hl : hr) + 1;
    const std::int32_t p = field_at(o, kParent);
    if (p == -1) {
      set_head_root(head, type, x);
      return;
    }
    const std::int32_t side = field_at(o, kSide);
    const std::int32_t po = node_offset(type, p);
    if (!rotated && pw(po + child_field(side)) == x && field_at(po, height_field(side)) == h) return;
    set_at(po, child_field(side), x);
    set_at(po, height_field(side), h);
    x = p;
  }
}

}  // namespace

std::int32_t CMPKEY(const std::int32_t* key1, std::int32_t n1, const std::int32_t* key2,
                    std::int32_t n2) {
  const std::int32_t n = n1 < n2 ? n1 : n2;
  for (std::int32_t i = 0; i < n; ++i) {
    if (key1[i] < key2[i]) return -1;
    if (key1[i] > key2[i]) return 1;
  }
  if (n1 < n2) return -1;
  if (n1 > n2) return 1;
  return 0;
}

void AVLTYP(std::int32_t type, std::int32_t mode, std::int32_t& status) {
  NEWTYP(type, mode, 1, 1, 0, 1, 0, 0, status);
}

void AVLTRE(std::int32_t type, std::int32_t& head, std::int32_t& status) {
  const std::int32_t p = NEWDAT(type, 1, status);
  head = p;
  if (p == -1) return;
  set_head_root(p, type, -1);
}

void AVLNEW(std::int32_t type, const std::int32_t* key, std::int32_t k, std::int32_t d,
            std::int32_t& node, std::int32_t& status) {
  const std::int32_t p = NEWDAT(type, d + k + kKey, status);
  if (p == -1) {
    node = -1;
    return;
  }
  std::int32_t off = 0, len = 0;
  BUFDAT(type, p, off, len);
  const std::int32_t fixed[kKey] = {-1, 0, -1, -1, 0, 0, k, d};
  PUINAR(off, 0, len, fixed, kKey);
  if (k > 0) PUINAR(off, kKey, len, key, k);
  node = p + 8;
}

namespace {

// The search of AVLSRC; SIDE: the side of PARENT the key belongs on (when
// NODE is -1 and PARENT is not); RIGHTMOST: whether the key is above every
// key of the tree.
void search(std::int32_t type, const std::int32_t* key, std::int32_t k, std::int32_t& parent,
            std::int32_t& node, std::int32_t& side, std::int32_t head, bool& rightmost) {
  parent = -1;
  node = -1;
  side = 0;
  rightmost = true;
  std::int32_t x = head_root(head, type);
  for (int depth = 0; x != -1; ++depth) {
    if (depth > kMaxDepth) avl_fatal(-6, "AVLSRC");
    // One fetch per level: the key and the child come from the same node.
    const std::int32_t o = node_offset(type, x);
    check_reached(o, parent, side, "AVLSRC");
    const std::int32_t c = CMPKEY(key, k, &pw(o + kKey), pw(o + kKeyLen));
    if (c == 0) {
      node = x;
      rightmost = false;
      return;
    }
    parent = x;
    side = c < 0 ? -1 : 1;
    if (c < 0) rightmost = false;
    x = pw(o + (c < 0 ? kLeft : kRight));
  }
}

// Whether the remembered rightmost node of tree HEAD of TYPE still holds.
bool tail_holds(std::int32_t type, std::int32_t head) {
  const EngineState& s = engine();
  const EngineState::AvlTail& t = s.avl_tail;
  return t.head == head && t.type == type && t.node != -1 && s.cur != 0 &&
         t.generation == s.generation && t.deletions == s.deletions && t.unit == s.unit[s.cur] &&
         t.directory == s.record[s.cur];
}

void remember_tail(std::int32_t type, std::int32_t head, std::int32_t node) {
  EngineState& s = engine();
  s.avl_tail = {type, head, node, s.unit[s.cur], s.record[s.cur], s.generation, s.deletions};
}

void forget_tail() { engine().avl_tail = {}; }

// Room for the keys of a node without allocating for the usual short ones.
class KeyCopy {
 public:
  KeyCopy(std::int32_t type, std::int32_t h) {
    const std::int32_t o = node_offset(type, h);
    n_ = pw(o + kKeyLen);
    if (n_ > static_cast<std::int32_t>(small_.size())) long_.resize(static_cast<std::size_t>(n_));
    std::int32_t* to = data();
    for (std::int32_t i = 0; i < n_; ++i) to[i] = pw(o + kKey + i);
  }
  std::int32_t* data() { return n_ > static_cast<std::int32_t>(small_.size()) ? long_.data() : small_.data(); }
  std::int32_t size() const { return n_; }

 private:
  std::array<std::int32_t, 16> small_{};
  std::vector<std::int32_t> long_;
  std::int32_t n_ = 0;
};

}  // namespace

void AVLSRC(std::int32_t type, const std::int32_t* key, std::int32_t k, std::int32_t& parent,
            std::int32_t& node, std::int32_t head) {
  std::int32_t side = 0;
  bool rightmost = false;
  search(type, key, k, parent, node, side, head, rightmost);
}

void AVLINI(std::int32_t type, std::int32_t node, std::int32_t head, std::int32_t& status) {
  if (node == -1) avl_fatal(-1, "AVLINI");
  KeyCopy key(type, node);
  std::int32_t p = -1, found = -1, side = 0;
  bool rightmost = false;
  // Keys made in rising order (node numbers as nodes are made) go at the
  // right end: above the rightmost key, the search would go right at every
  // level down to that node.
  if (tail_holds(type, head)) {
    const std::int32_t t = engine().avl_tail.node;
    const std::int32_t o = node_offset(type, t);
    if (pw(o + kRight) == -1 && CMPKEY(key.data(), key.size(), &pw(o + kKey), pw(o + kKeyLen)) > 0) {
      p = t;
      side = 1;
      rightmost = true;
    }
  }
  if (!rightmost) search(type, key.data(), key.size(), p, found, side, head, rightmost);
  if (found != -1) {
    status = kDuplicateAvlKey;
    return;
  }
  status = 0;
  if (rightmost) remember_tail(type, head, node);
  if (p == -1) {
    set_head_root(head, type, node);
    return;
  }
  {
    const std::int32_t o = node_offset(type, node);
    set_at(o, kParent, p);
    set_at(o, kSide, side);
  }
  // Each ancestor is fetched once: nothing else is brought in while its
  // offset O is used.
  std::int32_t o = node_offset(type, p);
  set_at(o, child_field(side), node);
  set_at(o, height_field(side), 1);
  std::int32_t h = 1;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) avl_fatal(-6, "AVLINI");
    const std::int32_t other = field_at(o, height_field(-side));
    if (other >= h) return;
    if (other < h - 1) {
      link_up(type, head, rotate(type, p, side));
      return;
    }
    h = h + 1;
    const std::int32_t parent = field_at(o, kParent);
    if (parent == -1) return;
    side = field_at(o, kSide);
    p = parent;
    o = node_offset(type, p);
    set_at(o, height_field(side), h);
  }
}

void AVLREM(std::int32_t type, std::int32_t node, std::int32_t head) {
  forget_tail();
  if (node == -1) avl_fatal(-1, "AVLREM");
  if (head == -1) avl_fatal(-2, "AVLREM");
  const std::int32_t parent = get(type, node, kParent);
  const std::int32_t side = get(type, node, kSide);
  const std::int32_t hl = get(type, node, kLeftH), hr = get(type, node, kRightH);
  std::int32_t start = -1;
  if (hl == 0 && hr == 0) {
    if (parent == -1) {
      // A lone node that is not this tree's root is in no tree at all.
      if (head_root(head, type) != node) return;
      set_head_root(head, type, -1);
    } else {
      set(type, parent, child_field(side), -1);
      set(type, parent, height_field(side), 0);
      start = parent;
    }
  } else {
    // Replacement: in-order predecessor when the left side is taller, else
    // the successor.
    const std::int32_t dir = hr < hl ? -1 : 1;
    std::int32_t r = get(type, node, child_field(dir));
    for (int depth = 0;; ++depth) {
      if (depth > kMaxDepth) avl_fatal(-6, "AVLREM");
      const std::int32_t next = get(type, r, child_field(-dir));
      if (next == -1) break;
      r = next;
    }
    const std::int32_t r_parent = get(type, r, kParent);
    const std::int32_t r_side = get(type, r, kSide);
    const std::int32_t r_child = get(type, r, child_field(dir));
    const std::int32_t r_child_h = get(type, r, height_field(dir));
    set(type, r_parent, child_field(r_side), r_child);
    set(type, r_parent, height_field(r_side), r_child_h);
    if (r_child != -1) {
      set(type, r_child, kParent, r_parent);
      set(type, r_child, kSide, r_side);
    }
    // R takes the node's place.
    const std::int32_t left = get(type, node, kLeft), right = get(type, node, kRight);
    set(type, r, kParent, parent);
    set(type, r, kSide, side);
    set(type, r, kLeft, left);
    set(type, r, kRight, right);
    set(type, r, kLeftH, get(type, node, kLeftH));
    set(type, r, kRightH, get(type, node, kRightH));
    if (left != -1) set(type, left, kParent, r);
    if (right != -1) set(type, right, kParent, r);
    if (parent == -1)
      set_head_root(head, type, r);
    else
      set(type, parent, child_field(side), r);
    start = r_parent == node ? r : r_parent;
  }
  const std::int32_t cleared[6] = {-1, 0, -1, -1, 0, 0};
  std::int32_t len = 0;
  const std::int32_t off = node_offset(type, node, &len);
  PUINAR(off, 0, len, cleared, 6);
  if (start != -1) retrace(type, head, start);
}

void AVLDEL(std::int32_t type, std::int32_t& node) {
  if (node == -1) return;
  const std::int32_t o = node_offset(type, node);
  if (pw(o + kParent) != -1 || pw(o + kLeft) != -1 || pw(o + kRight) != -1)
    avl_fatal(-3, "AVLDEL");
  DELDAT(type, node - 8);
  node = -1;
}

void AVLDTR(std::int32_t type, std::int32_t& head) {
  forget_tail();
  std::int32_t x = head_root(head, type);
  std::int32_t count = 0;
  ANTDAT(type, count);
  for (std::int64_t steps = 0; x != -1; ++steps) {
    if (steps > 3LL * count + 3) avl_fatal(-6, "AVLDTR");
    const std::int32_t left = get(type, x, kLeft);
    if (left != -1) {
      set(type, x, kLeft, -1);
      x = left;
      continue;
    }
    const std::int32_t right = get(type, x, kRight);
    if (right != -1) {
      set(type, x, kRight, -1);
      x = right;
      continue;
    }
    const std::int32_t parent = get(type, x, kParent);
    DELDAT(type, x - 8);
    x = parent;
  }
  DELDAT(type, head);
  head = -1;
}

void AVLFST(std::int32_t type, std::int32_t& first, std::int32_t head) {
  std::int32_t x = head_root(head, type);
  first = x;
  for (int depth = 0; x != -1; ++depth) {
    if (depth > kMaxDepth) avl_fatal(-6, "AVLFST");
    const std::int32_t o = node_offset(type, x);
    check_reached(o, depth == 0 ? -1 : first, depth == 0 ? 0 : -1, "AVLFST");
    first = x;
    x = pw(o + kLeft);
  }
}

namespace {

// The in-order successor of NODE, -1 after the last.
std::int32_t successor(std::int32_t type, std::int32_t node) {
  std::int32_t r = get(type, node, kRight);
  if (r != -1) {
    for (std::int32_t depth = 0, from = node;; ++depth) {
      if (depth > kMaxDepth) avl_fatal(-6, "AVLNXT");
      const std::int32_t o = node_offset(type, r);
      check_reached(o, from, depth == 0 ? 1 : -1, "AVLNXT");
      const std::int32_t l = pw(o + kLeft);
      if (l == -1) return r;
      from = r;
      r = l;
    }
  }
  // Up: each parent must hold the child it is left by on the child's side.
  std::int32_t c = node;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) avl_fatal(-6, "AVLNXT");
    const std::int32_t o = node_offset(type, c);
    const std::int32_t p = pw(o + kParent);
    const std::int32_t side = field_at(o, kSide);
    if ((p == -1) != (side == 0)) avl_fatal(-6, "AVLNXT");
    if (p == -1) return -1;
    if (pw(node_offset(type, p) + child_field(side)) != c) avl_fatal(-6, "AVLNXT");
    if (side == -1) return p;
    c = p;
  }
}

}  // namespace

void AVLNXT(std::int32_t type, std::int32_t node, std::int32_t& next) {
  next = successor(type, node);
  // Keys rise strictly along a walk, so a walk over damaged links cannot
  // go round for ever.
  if (next != -1) {
    KeyCopy key(type, node);
    if (compare_with(type, key.data(), key.size(), next) >= 0)
      avl_fatal(-6, "AVLNXT");
  }
}

void AVLKEY(std::int32_t type, std::int32_t node, std::int32_t* key, std::int32_t& n) {
  const std::int32_t o = node_offset(type, node);
  const std::int32_t k = pw(o + kKeyLen);
  if (n < k) avl_fatal(-4, "AVLKEY");
  for (std::int32_t i = 0; i < k; ++i) key[i] = pw(o + kKey + i);
  n = k;
}

void AVLNKY(std::int32_t type, std::int32_t node, const std::int32_t* key, std::int32_t n) {
  std::int32_t len = 0;
  const std::int32_t o = node_offset(type, node, &len);
  if (n != pw(o + kKeyLen)) avl_fatal(-5, "AVLNKY");
  if (pw(o + kParent) != -1 || pw(o + kLeftH) != 0 || pw(o + kRightH) != 0)
    avl_fatal(-3, "AVLNKY");
  if (n > 0) PUINAR(o, kKey, len, key, n);
}

void AVLLEN(std::int32_t type, std::int32_t node, std::int32_t& bufoff, std::int32_t& field,
            std::int32_t& length) {
  bufoff = node_offset(type, node, &length);
  field = kKey + pw(bufoff + kKeyLen);
}

}  // namespace blm
