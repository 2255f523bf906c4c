// The segment index of a buffer area.
//
// Blocks (word offsets from the trailer's first word T = S - 4):
//   header (10 words): 0 last node, 1 first node of the circular list of all
//     nodes; 3 key width 1; 4 data width 1; 5 root offset.
//   node (53 words): 0 previous, 1 next node in the list; 2 level (1 leaf);
//     3 entry count 0..24; 4.. entries (key, value) in ascending key order.
//     A leaf's value is a record word number, an internal node's the child.
// Trailer words: T the header offset, T+1 head of the free-block list
// (chained through a free block's word 1), T+2 the low mark of the region.
//
// Invariants:
//  - The root never moves. Nodes are never merged: a node is released only
//    when it becomes empty, and an emptied root stays as an empty leaf.
//  - The key of an internal node's first entry is never compared (the
//    binary search starts above it), so it may be -1 or a stale key.
//  - Keys in child i of an internal node are below the key of entry i + 1.
#include "graphics/kernel/segments/index.h"

#include "graphics/kernel/state.h"

namespace blm {

namespace {

constexpr std::int32_t kHalf = kNodeEntries / 2;

// The tree of one area: word I of block B is area word T + B + I.
struct Tree {
  Area& a;
  std::int32_t t;
  IndexCursor& c;

  explicit Tree(Area& area) : a(area), t(area.trailer()), c(grax_state().buf.cursor) {}

  std::int32_t& w(std::int32_t block, std::int32_t i) { return a[t + block + i]; }
  std::int32_t& key(std::int32_t node, std::int32_t e) { return w(node, 2 + 2 * e); }
  std::int32_t& value(std::int32_t node, std::int32_t e) { return w(node, 3 + 2 * e); }
  std::int32_t& level(std::int32_t node) { return w(node, 2); }
  std::int32_t& count(std::int32_t node) { return w(node, 3); }
  std::int32_t header() { return a[t]; }
  std::int32_t root() { return w(header(), 5); }
  std::int32_t& free_list() { return a[t + 1]; }
  std::int32_t& low_mark() { return a[t + 2]; }

  std::int32_t alloc(std::int32_t n) {
    const std::int32_t head = free_list();
    if (head != 0) {
      free_list() = w(head, 1);
      return head;
    }
    low_mark() -= n;
    return low_mark();
  }

  // Links NODE in at the end of the node list.
  void link(std::int32_t node) {
    const std::int32_t h = header(), last = w(h, 0);
    w(node, 0) = last;
    w(node, 1) = h;
    w(last, 1) = node;
    w(h, 0) = node;
  }

  void unlink(std::int32_t node) {
    const std::int32_t prev = w(node, 0), next = w(node, 1);
    w(prev, 1) = next;
    w(next, 0) = prev;
  }

  std::int32_t new_node(std::int32_t lvl) {
    const std::int32_t node = alloc(kNodeWords);
    for (auto& word : a.words(t + node, kNodeWords)) word = 0;
    level(node) = lvl;
    link(node);
    return node;
  }

  // Adds a level to the path; false (reported) when the path is too deep.
  bool push(std::int32_t node, std::int32_t pos, std::int32_t n) {
    if (c.depth >= IndexCursor::kLevels) {
      buffer_fault(a[t + 3]);
      c.depth = 0;
      return false;
    }
    c.node[c.depth] = node;
    c.pos[c.depth] = pos;
    c.count[c.depth] = n;
    ++c.depth;
    return true;
  }

  bool search(std::int32_t k) {
    c.depth = 0;
    std::int32_t node = root();
    for (;;) {
      const std::int32_t n = count(node);
      if (n < 0 || n > kNodeEntries) {
        buffer_fault(a[t + 3]);
        return false;
      }
      std::int32_t lo = 1, hi = n + 1;
      while (lo < hi - 1) {
        const std::int32_t mid = (lo + hi) / 2;
        if (k < key(node, mid))
          hi = mid;
        else
          lo = mid;
      }
      if (level(node) > 1) {
        if (n == 0) {
          buffer_fault(a[t + 3]);
          return false;
        }
        if (!push(node, lo, n)) return false;
        node = value(node, lo);
        continue;
      }
      if (n == 0) {
        push(node, 0, 0);
        return false;
      }
      if (key(node, lo) == k) {
        push(node, lo, n);
        return true;
      }
      push(node, key(node, lo) < k ? lo : lo - 1, n);
      return false;
    }
  }

  void move_entries(std::int32_t from, std::int32_t first, std::int32_t n, std::int32_t to,
                    std::int32_t at) {
    for (std::int32_t e = 0; e < n; ++e) {
      key(to, at + e) = key(from, first + e);
      value(to, at + e) = value(from, first + e);
    }
  }

  // Opens a gap after entry POS of NODE and stores (K, V) there.
  void put_after(std::int32_t node, std::int32_t pos, std::int32_t k, std::int32_t v) {
    const std::int32_t n = count(node);
    for (std::int32_t e = n; e > pos; --e) {
      key(node, e + 1) = key(node, e);
      value(node, e + 1) = value(node, e);
    }
    key(node, pos + 1) = k;
    value(node, pos + 1) = v;
    count(node) = n + 1;
  }

  // Splits the full node at level I of the cursor's path; a parent that
  // thereby fills up is split at once.
  void split(std::int32_t i) {
    const std::int32_t node = c.node[i];
    if (i == 0) {
      const std::int32_t lvl = level(node);
      const std::int32_t first = new_node(lvl), second = new_node(lvl);
      move_entries(node, 1, kHalf, first, 1);
      move_entries(node, kHalf + 1, count(node) - kHalf, second, 1);
      count(first) = kHalf;
      count(second) = count(node) - kHalf;
      level(node) = lvl + 1;
      count(node) = 2;
      key(node, 1) = -1;
      value(node, 1) = first;
      key(node, 2) = key(second, 1);
      value(node, 2) = second;
      return;
    }
    const std::int32_t sibling = new_node(level(node));
    const std::int32_t rest = count(node) - kHalf;
    move_entries(node, kHalf + 1, rest, sibling, 1);
    count(sibling) = rest;
    count(node) = kHalf;
    const std::int32_t parent = c.node[i - 1];
    put_after(parent, c.pos[i - 1], key(sibling, 1), sibling);
    if (count(parent) >= kNodeEntries) split(i - 1);
  }

  void insert(std::int32_t k, std::int32_t v) {
    for (;;) {
      if (c.depth == 0) return;
      const std::int32_t i = c.depth - 1;
      const std::int32_t leaf = c.node[i];
      if (count(leaf) < kNodeEntries) {
        put_after(leaf, c.pos[i], k, v);
        c.count[i] = count(leaf);
        c.pos[i] += 1;
        return;
      }
      split(i);
      search(k);
    }
  }

  void remove() {
    if (c.depth == 0) return;
    std::int32_t i = c.depth - 1;
    c.depth = 0;  // the path does not survive a removal
    std::int32_t node = c.node[i], p = c.pos[i];
    for (;;) {
      const std::int32_t n = count(node) - 1;
      if (n < 0 || p < 1 || p > n + 1) {
        buffer_fault(a[t + 3]);
        return;
      }
      count(node) = n;
      if (n == 0) {
        if (i == 0) {
          level(node) = 1;
          return;
        }
        unlink(node);
        w(node, 1) = free_list();
        free_list() = node;
        --i;
        node = c.node[i];
        p = c.pos[i];
        continue;
      }
      if (level(node) > 1 && p == 1) {
        value(node, 1) = value(node, 2);
        move_entries(node, 3, n - 1, node, 2);
      } else {
        move_entries(node, p + 1, n + 1 - p, node, p);
      }
      if (p == 1) {
        const std::int32_t first = key(node, 1);
        for (std::int32_t j = i - 1; j >= 0; --j) {
          key(c.node[j], c.pos[j]) = first;
          if (c.pos[j] != 1) break;
        }
      }
      return;
    }
  }

  bool next(std::int32_t& k, std::int32_t& v) {
    if (c.depth == 0) return false;
    std::int32_t i = c.depth - 1;
    if (c.pos[i] < c.count[i]) {
      ++c.pos[i];
    } else {
      std::int32_t j = i - 1;
      while (j >= 0 && c.pos[j] >= c.count[j]) --j;
      if (j < 0) return false;
      ++c.pos[j];
      std::int32_t node = value(c.node[j], c.pos[j]);
      c.depth = j + 1;
      for (;;) {
        if (!push(node, 1, count(node))) return false;
        if (level(node) <= 1) break;
        node = value(node, 1);
      }
      if (c.depth == 0 || c.count[c.depth - 1] < 1) return false;
      i = c.depth - 1;
    }
    k = key(c.node[i], c.pos[i]);
    v = value(c.node[i], c.pos[i]);
    return true;
  }
};

}  // namespace

void index_init(Area& a) {
  const std::int32_t s = a[kSize];
  const std::int32_t t = s - 4;
  a[t] = 0;
  a[t + 1] = 0;
  a[t + 2] = 0;
  a[t + 3] = a.abs(t);
  a[t + 4] = kCheckWord;
  Tree tree(a);
  const std::int32_t header = tree.alloc(kIndexHeaderWords);
  for (auto& word : a.words(t + header, kIndexHeaderWords)) word = 0;
  a[t] = header;
  tree.w(header, 0) = header;
  tree.w(header, 1) = header;
  tree.w(header, 3) = 1;
  tree.w(header, 4) = 1;
  const std::int32_t root = tree.new_node(1);
  tree.w(header, 5) = root;
}

bool index_search(Area& a, std::int32_t key) { return Tree(a).search(key); }

bool index_get(Area& a, std::int32_t key, std::int32_t& value, bool write) {
  Tree tree(a);
  if (!tree.search(key)) return false;
  IndexCursor& c = tree.c;
  std::int32_t& slot = tree.value(c.node[c.depth - 1], c.pos[c.depth - 1]);
  if (write)
    slot = value;
  else
    value = slot;
  return true;
}

void index_insert(Area& a, std::int32_t key, std::int32_t value, bool search) {
  Tree tree(a);
  if (search) tree.search(key);
  tree.insert(key, value);
}

void index_delete(Area& a) { Tree(a).remove(); }

bool index_next(Area& a, std::int32_t& key, std::int32_t& value, bool seek) {
  Tree tree(a);
  if (seek || tree.c.depth == 0) tree.search(key);
  return tree.next(key, value);
}

std::int32_t index_reserve(Area& a) {
  Tree tree(a);
  const std::int32_t h = tree.level(tree.root());
  std::int32_t f = 0;
  for (std::int32_t b = tree.free_list(); b != 0 && f <= h; b = tree.w(b, 1)) ++f;
  return f > h ? 0 : kNodeWords * (h + 1 - f);
}

std::int32_t index_alloc(Area& a, std::int32_t n) { return Tree(a).alloc(n); }

std::int32_t index_low_mark(Area& a) { return Tree(a).low_mark(); }

}  // namespace blm
