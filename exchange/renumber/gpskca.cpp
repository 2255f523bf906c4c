// Graph reordering for a small bandwidth (Gibbs-Poole-Stockmeyer) or a small
// profile (Gibbs-King), one connected component at a time.
//
// For each component: a pseudo-diameter (s, e) from rooted level structures;
// a combined level structure in which every node lies in the level it has in
// both rooted structures where they agree, and the other nodes follow, piece
// by connected piece, the structure that keeps the levels narrow; then the
// component is numbered level by level from the end node of smaller degree.
//
// Marks. A node is numbered when its DEGREE entry is negative: degree d is
// held as -d - 1 (so 0 becomes -1) and restored on every way out. Every read
// of the scratch arrays below is guarded by "not numbered", so what a
// finished component leaves in them never matters.
//
// Work array (W words, offsets from 0):
//   [0, N)    the numbered nodes in their new order (grows component by
//             component); the part behind it holds the current component's
//             first rooted level structure until numbering starts;
//   [N, 2N)   A, node-indexed: level in the start's structure, later the
//             combined level (negative: pending or active, see below);
//   [2N, 3N)  B, node-indexed: level in the other structure, later the
//             Gibbs-King count of inactive neighbours;
//   [3N, W)   R, lists: candidate structures, pieces, level lists, the
//             pending list or the heap of the level being numbered.
// At the end [N, 2N) receives the new number of each node. With
// W >= 6N + 3 no phase runs short of room.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "exchange/renumber/renumber.h"
#include "runtime/messages/messages.h"

namespace blm {
namespace {

using i32 = std::int32_t;
using i64 = std::int64_t;

constexpr i32 kNoLimit = std::numeric_limits<i32>::max();

// ---- stable sorting without a buffer --------------------------------------

// Merges the sorted runs [first, middle) and [middle, last) in place, equal
// keys keeping their order (rotations instead of a buffer).
template <class Less>
void merge_in_place(i32* first, i32* middle, i32* last, Less less) {
  const auto len1 = middle - first;
  const auto len2 = last - middle;
  if (len1 == 0 || len2 == 0) return;
  if (len1 + len2 == 2) {
    if (less(*middle, *first)) std::iter_swap(first, middle);
    return;
  }
  i32* cut1;
  i32* cut2;
  if (len1 > len2) {
    cut1 = first + len1 / 2;
    cut2 = std::lower_bound(middle, last, *cut1, less);
  } else {
    cut2 = middle + len2 / 2;
    cut1 = std::upper_bound(first, middle, *cut2, less);
  }
  i32* new_middle = std::rotate(cut1, middle, cut2);
  merge_in_place(first, cut1, new_middle, less);
  merge_in_place(new_middle, cut2, last, less);
}

// Stable sort of [first, last) by LESS, taking no memory.
template <class Less>
void stable_sort_in_place(i32* first, i32* last, Less less) {
  const auto n = last - first;
  if (n < 2) return;
  if (n <= 16) {
    for (i32* i = first + 1; i < last; ++i) {
      const i32 v = *i;
      i32* j = i;
      while (j > first && less(v, *(j - 1))) {
        *j = *(j - 1);
        --j;
      }
      *j = v;
    }
    return;
  }
  i32* middle = first + n / 2;
  stable_sort_in_place(first, middle, less);
  stable_sort_in_place(middle, last, less);
  merge_in_place(first, middle, last, less);
}

// ---- the reordering -------------------------------------------------------

struct LevelStructure {
  i32 count = 0;       // nodes reached
  i32 depth = 0;       // number of levels
  i32 width = 0;       // widest level
  i32 last_begin = 0;  // list position where the last level begins
};

class Reorderer {
 public:
  Reorderer(i32 n, i32* degree, const i32* rstart, std::span<const i32> connec, bool profile,
            i32 wrklen, i32* permut, i32* work)
      : n_(n),
        deg_(degree),
        rstart_(rstart),
        connec_(connec),
        profile_(profile),
        w_(wrklen),
        permut_(permut),
        work_(work) {}

  // 0 or the error code; SPACE as GPSKCA returns it.
  i32 run(i32& bandwd, i32& profil, i32& space);

 private:
  // --- node access
  i32 degree(i32 v) const { return deg_[v] >= 0 ? deg_[v] : -deg_[v] - 1; }
  bool numbered(i32 v) const { return deg_[v] < 0; }
  void mark_numbered(i32 v) { deg_[v] = -deg_[v] - 1; }
  // Start of V's neighbours (not to be read for a node of degree 0).
  const i32* first_neighbour(i32 v) const {
    return degree(v) > 0 ? connec_.data() + (rstart_[v] - 1) : connec_.data();
  }
  i32 neighbour(const i32* p, i32 k) const { return p[k] - 1; }
  void restore_degrees() {
    for (i32 i = 0; i < n_; ++i)
      if (deg_[i] < 0) deg_[i] = -deg_[i] - 1;
  }

  i32 check_input();
  i32 number_isolated();
  i32 find_start();
  i32 component(i32 start);
  // Rooted level structure from ROOT over the unnumbered nodes: levels into
  // MARK (1-based), nodes into LIST in breadth-first order. MEMBER (or
  // null): a node whose MEMBER entry is 0 may not be met. Returns 0, 1 when
  // abandoned (a level reached LIMIT nodes; marks then cleared) or ERROR.
  i32 rooted(i32 root, i32* mark, i32* list, i32 limit, const i32* member, i32 error,
             LevelStructure& ls);
  // Room check for a phase: NEED words of R; else CODE with the shortfall.
  bool room(i64 need);
  i32 combine(i32 s, i32 e, const LevelStructure& ss, i32 e_width, i32 c, i32 k);
  i32 number_bandwidth(i32 z, i32 c, i32 k, i32 dir, i32 first_level);
  i32 number_profile(i32 z, i32 c, i32 k, i32 dir, i32 first_level, i32 widest);
  i32 finish(i32& bandwd, i32& profil);
  // Bandwidth, profile, and the profile of the reverse of the numbering P
  // (1-based new numbers by node).
  void evaluate(const i32* p, i64& band, i64& prof, i64& band_reverse,
                i64& prof_reverse) const;
  bool valid_permutation();

  i32* A() { return work_ + n_; }
  i32* B() { return work_ + 2 * static_cast<i64>(n_); }
  i32* R() { return work_ + 3 * static_cast<i64>(n_); }
  i64 r_size() const { return static_cast<i64>(w_) - 3 * static_cast<i64>(n_); }

  i32 n_;
  i32* deg_;
  const i32* rstart_;
  std::span<const i32> connec_;
  bool profile_;
  i32 w_;
  i32* permut_;
  i32* work_;

  i32 next_ = 0;  // count of numbered nodes (next free position)
  i32 dmin_ = 0;  // start-node search: degree looked for ...
  i32 cursor_ = 0;  // ... and the first index not yet passed
  bool scratch_ready_ = false;
  i64 used_ = 0;     // most words used
  i64 shortfall_ = -1;
};

i32 Reorderer::check_input() {
  for (i32 i = 0; i < n_; ++i) {
    if (deg_[i] < 0) return 1;
  }
  for (i32 i = 0; i < n_; ++i) {
    const i32 d = deg_[i];
    if (d == 0) continue;
    const i64 begin = static_cast<i64>(rstart_[i]) - 1;
    if (begin < 0 || begin + d > static_cast<i64>(connec_.size())) return 3;
    const i32* p = connec_.data() + begin;
    for (i32 k = 0; k < d; ++k)
      if (p[k] < 1 || p[k] > n_) return 3;
  }
  return 0;
}

i32 Reorderer::number_isolated() {
  i32 isolated = 0;
  for (i32 i = 0; i < n_; ++i)
    if (deg_[i] == 0) ++isolated;
  if (isolated > w_) {
    // No room even for the isolated nodes: the shortfall the checks further
    // on would have found.
    if (isolated == n_) {
      shortfall_ = 2 * static_cast<i64>(n_) - w_;
      return 10;
    }
    shortfall_ = 3 * static_cast<i64>(n_) - (static_cast<i64>(w_) - isolated);
    return 101;
  }
  for (i32 i = 0; i < n_; ++i) {
    if (deg_[i] != 0) continue;
    work_[next_++] = i;
    mark_numbered(i);
  }
  return 0;
}

// The unnumbered node of smallest positive degree, lowest index among equals;
// -1 when none. The smallest degree left never falls, so one cursor per
// degree value reached does: a full scan only when a degree is used up.
i32 Reorderer::find_start() {
  for (;;) {
    for (; cursor_ < n_; ++cursor_)
      if (deg_[cursor_] == dmin_ && dmin_ > 0) return cursor_;
    i32 next = kNoLimit;
    for (i32 i = 0; i < n_; ++i)
      if (deg_[i] > dmin_ && deg_[i] < next) next = deg_[i];
    if (next == kNoLimit) return -1;
    dmin_ = next;
    cursor_ = 0;
  }
}

bool Reorderer::room(i64 need) {
  if (need > r_size()) {
    shortfall_ = need - r_size();
    return false;
  }
  used_ = std::max(used_, 3 * static_cast<i64>(n_) + need);
  return true;
}

i32 Reorderer::rooted(i32 root, i32* mark, i32* list, i32 limit, const i32* member, i32 error,
                      LevelStructure& ls) {
  if (member && member[root] == 0) return error;
  list[0] = root;
  mark[root] = 1;
  i32 tail = 1, level_begin = 0, level_end = 1, depth = 1, width = 1;
  auto abandon = [&] {
    for (i32 i = 0; i < tail; ++i) mark[list[i]] = 0;
    return 1;
  };
  if (width >= limit) return abandon();
  for (;;) {
    for (i32 i = level_begin; i < level_end; ++i) {
      const i32 v = list[i];
      const i32* p = first_neighbour(v);
      const i32 d = degree(v);
      for (i32 k = 0; k < d; ++k) {
        const i32 u = neighbour(p, k);
        if (numbered(u) || mark[u] != 0) continue;
        if (member && member[u] == 0) {
          for (i32 j = 0; j < tail; ++j) mark[list[j]] = 0;
          return error;
        }
        mark[u] = depth + 1;
        list[tail++] = u;
      }
    }
    if (tail == level_end) break;
    const i32 next_width = tail - level_end;
    if (next_width >= limit) return abandon();
    level_begin = level_end;
    level_end = tail;
    ++depth;
    width = std::max(width, next_width);
  }
  ls = LevelStructure{tail, depth, width, level_begin};
  return 0;
}

i32 Reorderer::component(i32 start) {
  const i64 avail = static_cast<i64>(w_) - next_;
  if (avail / 3 < n_) {
    shortfall_ = 3 * static_cast<i64>(n_) - avail;
    return 101;
  }
  used_ = std::max(used_, 3 * static_cast<i64>(n_) + next_);
  if (!scratch_ready_) {
    std::fill(A(), A() + 2 * static_cast<i64>(n_), 0);
    scratch_ready_ = true;
  }

  // --- pseudo-diameter
  i32* s_list = work_ + next_;
  i32 s = start;
  LevelStructure ss;
  if (i32 r = rooted(s, A(), s_list, kNoLimit, nullptr, 11, ss); r != 0) return r == 1 ? 11 : r;
  const i32 c = ss.count;
  i32 e = -1, e_width = 0;
  for (bool restart = true; restart;) {
    restart = false;
    const i32 w = c - ss.last_begin;
    if (!room(static_cast<i64>(c) + w)) return 102;
    i32* t_list = R();
    i32* cands = R() + c;
    std::copy(s_list + ss.last_begin, s_list + c, cands);
    stable_sort_in_place(cands, cands + w,
                         [this](i32 a, i32 b) { return degree(a) < degree(b); });
    i32 best = kNoLimit;
    e = -1;
    for (i32 j = 0; j < w && !restart; ++j) {
      const i32 cand = cands[j];
      LevelStructure ts;
      const i32 r = rooted(cand, B(), t_list, best, A(), 12, ts);
      if (r == 1) continue;
      if (r != 0) return r;
      if (ts.count != c) return 13;
      if (ts.depth > ss.depth) {
        // A deeper structure: the candidate becomes the start.
        for (i32 i = 0; i < c; ++i) A()[s_list[i]] = 0;
        for (i32 i = 0; i < c; ++i) {
          const i32 v = t_list[i];
          s_list[i] = v;
          A()[v] = B()[v];
          B()[v] = 0;
        }
        s = cand;
        ss = ts;
        restart = true;
        break;
      }
      if (ts.width < best) {
        best = ts.width;
        e = cand;
      }
      for (i32 i = 0; i < c; ++i) B()[t_list[i]] = 0;
    }
    e_width = best;
  }
  if (e < 0) return 11;
  const i32 k = ss.depth;

  if (i32 r = combine(s, e, ss, e_width, c, k); r != 0) return r;

  // --- level lists: the component's nodes by combined level, in the order
  // of the start's structure, each level then sorted by degree (stably).
  if (!room(static_cast<i64>(c) + k + 1)) return 120;
  i32* ll = R();
  i32* lp = R() + c;  // lp[L - 1] .. lp[L]: level L
  std::fill(lp, lp + k + 1, 0);
  for (i32 i = 0; i < c; ++i) ++lp[A()[s_list[i]]];
  i32 widest = 0;
  for (i32 L = 1; L <= k; ++L) {
    widest = std::max(widest, lp[L]);
    lp[L] += lp[L - 1];  // end of level L
  }
  for (i32 i = c - 1; i >= 0; --i) {
    const i32 v = s_list[i];
    ll[--lp[A()[v]]] = v;
  }
  for (i32 L = 1; L <= k; ++L) lp[L - 1] = lp[L];  // lp[L - 1]: begin of level L
  lp[k] = c;
  for (i32 L = 1; L <= k; ++L)
    stable_sort_in_place(ll + lp[L - 1], ll + lp[L],
                         [this](i32 a, i32 b) { return degree(a) < degree(b); });

  // --- numbering from the end node of smaller degree
  if (!room(static_cast<i64>(c) + k + 1 + widest))
    return profile_ ? 131 : 130;
  const bool from_start = degree(s) <= degree(e);
  const i32 z = from_start ? s : e;
  const i32 dir = from_start ? 1 : -1;
  const i32 first_level = from_start ? 1 : k;
  return profile_ ? number_profile(z, c, k, dir, first_level, widest)
                  : number_bandwidth(z, c, k, dir, first_level);
}

// Combined level structure: fixed nodes (same level in both structures)
// stay; the other nodes form connected pieces, largest first, each placed
// wholly by the structure that gives it the narrower levels. A ends up with
// every component node's combined level, B with 0.
i32 Reorderer::combine(i32 s, i32 e, const LevelStructure& ss, i32 e_width, i32 c, i32 k) {
  (void)s;
  i32* s_list = work_ + next_;
  // Structure rooted at e, levels in B; its queue in R.
  {
    if (!room(c)) return 110;
    LevelStructure es;
    if (i32 r = rooted(e, B(), R(), kNoLimit, A(), 20, es); r != 0) return r == 1 ? 20 : r;
    if (es.count != c || es.depth != k) return 20;
  }
  i32 fixed = 0;
  for (i32 i = 0; i < c; ++i) {
    const i32 v = s_list[i];
    if (A()[v] + B()[v] == k + 1) ++fixed;
  }
  const i32 loose = c - fixed;
  if (!room(2 * static_cast<i64>(k) + loose)) return 110;
  i32* width = R();        // nodes placed per level (index level - 1)
  i32* tally = R() + k;    // one piece's nodes per level
  i32* pieces = R() + 2 * static_cast<i64>(k);
  std::fill(width, width + 2 * static_cast<i64>(k), 0);
  for (i32 i = 0; i < c; ++i) {
    const i32 v = s_list[i];
    if (A()[v] + B()[v] == k + 1) {
      B()[v] = 0;
      ++width[A()[v] - 1];
    }
  }
  // Pieces: breadth-first over the loose nodes, B negated once visited.
  const i64 ptr_base = 2 * static_cast<i64>(k) + loose;
  i32 npieces = 0, filled = 0;
  for (i32 i = 0; i < c; ++i) {
    const i32 root = s_list[i];
    if (B()[root] <= 0) continue;
    if (!room(ptr_base + npieces + 1)) return 111;
    R()[ptr_base + npieces] = filled;
    ++npieces;
    i32 head = filled;
    pieces[filled++] = root;
    B()[root] = -B()[root];
    while (head < filled) {
      const i32 v = pieces[head++];
      const i32* p = first_neighbour(v);
      const i32 d = degree(v);
      for (i32 q = 0; q < d; ++q) {
        const i32 u = neighbour(p, q);
        if (numbered(u) || B()[u] <= 0) continue;
        if (filled >= loose) return 30;
        B()[u] = -B()[u];
        pieces[filled++] = u;
      }
    }
  }
  if (filled != loose) return 31;
  if (!room(ptr_base + 2 * static_cast<i64>(npieces) + 1)) return 111;
  i32* starts = R() + ptr_base;  // starts[j] .. starts[j + 1]: piece j
  starts[npieces] = filled;
  i32* order = starts + npieces + 1;
  for (i32 j = 0; j < npieces; ++j) order[j] = j;
  stable_sort_in_place(order, order + npieces, [starts](i32 a, i32 b) {
    return starts[a + 1] - starts[a] > starts[b + 1] - starts[b];
  });
  auto greatest = [&](i32 begin, i32 end, bool by_start) {
    i32 most = 0;
    for (i32 q = begin; q < end; ++q) {
      const i32 v = pieces[q];
      const i32 L = by_start ? A()[v] : k + 1 + B()[v];  // B holds -level
      ++tally[L - 1];
    }
    for (i32 q = begin; q < end; ++q) {
      const i32 v = pieces[q];
      const i32 L = by_start ? A()[v] : k + 1 + B()[v];
      most = std::max(most, width[L - 1] + tally[L - 1]);
    }
    for (i32 q = begin; q < end; ++q) {
      const i32 v = pieces[q];
      tally[(by_start ? A()[v] : k + 1 + B()[v]) - 1] = 0;
    }
    return most;
  };
  for (i32 j = 0; j < npieces; ++j) {
    const i32 piece = order[j];
    const i32 begin = starts[piece], end = starts[piece + 1];
    const i32 h = greatest(begin, end, true);
    const i32 l = greatest(begin, end, false);
    bool by_start;
    if (h != l)
      by_start = h < l;
    else
      by_start = ss.width <= e_width;  // then the start's own structure
    for (i32 q = begin; q < end; ++q) {
      const i32 v = pieces[q];
      const i32 L = by_start ? A()[v] : k + 1 + B()[v];
      if (L < 1 || L > k) return 32;
      A()[v] = L;
      B()[v] = 0;
      ++width[L - 1];
    }
  }
  return 0;
}

// Gibbs-Poole-Stockmeyer numbering: level after level from Z's level; the
// numbered nodes of a level, in numbering order, give their unnumbered
// neighbours of the same level the next positions and put those of the next
// level on its list (each step's nodes by increasing degree); a level's list
// opens the level. When a level's numbered nodes are used up, its remaining
// node of smallest degree comes next. A pending node has A = -level.
i32 Reorderer::number_bandwidth(i32 z, i32 c, i32 k, i32 dir, i32 first_level) {
  i32* ll = R();
  i32* lp = R() + c;
  i32* pending = R() + c + k + 1;
  i32 npending = 1;
  pending[0] = z;
  A()[z] = -A()[z];
  auto by_degree = [this](i32 a, i32 b) { return degree(a) < degree(b); };
  for (i32 L = first_level; L >= 1 && L <= k; L += dir) {
    i32 q = next_;
    for (i32 i = 0; i < npending; ++i) {
      const i32 u = pending[i];
      if (A()[u] != -L) return 51;
      A()[u] = L;
      mark_numbered(u);
      work_[next_++] = u;
    }
    npending = 0;
    i32 cursor = lp[L - 1];
    const i32 level_end = lp[L];
    for (;;) {
      while (q < next_) {
        const i32 v = work_[q++];
        const i32* p = first_neighbour(v);
        const i32 d = degree(v);
        const i32 same_begin = next_;
        const i32 pend_begin = npending;
        for (i32 m = 0; m < d; ++m) {
          const i32 u = neighbour(p, m);
          if (numbered(u)) continue;
          const i32 a = A()[u];
          if (a == 0) return 52;
          if (a == L) {
            mark_numbered(u);
            work_[next_++] = u;
          } else if (a == L + dir) {
            A()[u] = -a;
            pending[npending++] = u;
          } else if (a == -(L + dir)) {
            continue;  // already on the next level's list
          } else {
            return 54;
          }
        }
        stable_sort_in_place(work_ + same_begin, work_ + next_, by_degree);
        stable_sort_in_place(pending + pend_begin, pending + npending, by_degree);
      }
      while (cursor < level_end && numbered(ll[cursor])) ++cursor;
      if (cursor == level_end) break;
      const i32 u = ll[cursor++];
      mark_numbered(u);
      work_[next_++] = u;
    }
  }
  if (npending != 0) return 55;
  (void)c;
  return 0;
}

// Gibbs-King numbering: level after level from Z's level; the next node is
// the active node of the level (one with a numbered neighbour) whose
// numbering makes the fewest further nodes active; ties go to the smaller
// degree, then the lower index. With no active node left, the level's
// unnumbered node of smallest degree comes next.
//
// B holds, for each unnumbered node, its count of unnumbered inactive
// neighbours. A: level (inactive), -level (active, next level), or
// -(N + 2 + p) for an active node of the current level at heap place p.
i32 Reorderer::number_profile(i32 z, i32 c, i32 k, i32 dir, i32 first_level, i32 widest) {
  i32* ll = R();
  i32* lp = R() + c;
  i32* heap = R() + c + k + 1;
  i32 nheap = 0;
  const i32 heap_code = n_ + 2;
  i32* a = A();
  i32* b = B();

  for (i32 i = 0; i < c; ++i) {
    const i32 v = ll[i];
    const i32* p = first_neighbour(v);
    const i32 d = degree(v);
    i32 count = 0;
    for (i32 m = 0; m < d; ++m) {
      const i32 u = neighbour(p, m);
      if (u != v && !numbered(u)) ++count;
    }
    b[v] = count;
  }

  auto before = [&](i32 x, i32 y) {
    if (b[x] != b[y]) return b[x] < b[y];
    if (degree(x) != degree(y)) return degree(x) < degree(y);
    return x < y;
  };
  auto place = [&](i32 pos, i32 v) {
    heap[pos] = v;
    a[v] = -(heap_code + pos);
  };
  auto sift_up = [&](i32 pos) {
    const i32 v = heap[pos];
    while (pos > 0) {
      const i32 parent = (pos - 1) / 2;
      if (!before(v, heap[parent])) break;
      place(pos, heap[parent]);
      pos = parent;
    }
    place(pos, v);
  };
  auto sift_down = [&](i32 pos) {
    const i32 v = heap[pos];
    for (;;) {
      i32 child = 2 * pos + 1;
      if (child >= nheap) break;
      if (child + 1 < nheap && before(heap[child + 1], heap[child])) ++child;
      if (!before(heap[child], v)) break;
      place(pos, heap[child]);
      pos = child;
    }
    place(pos, v);
  };
  auto in_heap = [&](i32 v) { return a[v] <= -heap_code; };
  // V stops counting as an unnumbered inactive neighbour.
  auto propagate = [&](i32 v) {
    const i32* p = first_neighbour(v);
    const i32 d = degree(v);
    for (i32 m = 0; m < d; ++m) {
      const i32 x = neighbour(p, m);
      if (x == v || numbered(x)) continue;
      --b[x];
      if (in_heap(x)) sift_up(-a[x] - heap_code);
    }
  };

  i32 L = first_level;
  auto number = [&](i32 v) -> i32 {
    const bool was_active = a[v] < 0;
    a[v] = L;
    mark_numbered(v);
    work_[next_++] = v;
    if (!was_active) propagate(v);
    const i32* p = first_neighbour(v);
    const i32 d = degree(v);
    for (i32 m = 0; m < d; ++m) {
      const i32 u = neighbour(p, m);
      if (u == v || numbered(u) || a[u] < 0) continue;
      const i32 lu = a[u];
      if (lu == L) {
        propagate(u);
        if (nheap >= widest) return 63;
        heap[nheap] = u;
        ++nheap;
        sift_up(nheap - 1);
      } else if (lu == L + dir) {
        propagate(u);
        a[u] = -lu;
      } else {
        return lu == 0 ? 61 : 62;
      }
    }
    return 0;
  };

  for (; L >= 1 && L <= k; L += dir) {
    nheap = 0;
    const i32 level_begin = lp[L - 1], level_end = lp[L];
    for (i32 i = level_begin; i < level_end; ++i) {
      const i32 v = ll[i];
      if (numbered(v) || a[v] >= 0) continue;
      if (a[v] != -L) return 64;
      heap[nheap] = v;
      ++nheap;
      sift_up(nheap - 1);
    }
    if (L == first_level) {
      if (a[z] != L) return 64;
      if (i32 r = number(z); r != 0) return r;
    }
    i32 cursor = level_begin;
    for (;;) {
      i32 v;
      if (nheap > 0) {
        v = heap[0];
        --nheap;
        if (nheap > 0) {
          heap[0] = heap[nheap];
          sift_down(0);
        }
      } else {
        while (cursor < level_end && numbered(ll[cursor])) ++cursor;
        if (cursor == level_end) break;
        v = ll[cursor++];
      }
      if (i32 r = number(v); r != 0) return r;
    }
  }
  return 0;
}

void Reorderer::evaluate(const i32* p, i64& band, i64& prof, i64& band_reverse,
                         i64& prof_reverse) const {
  band = prof = band_reverse = prof_reverse = 0;
  for (i32 i = 0; i < n_; ++i) {
    const i32 d = degree(i);
    if (d == 0) continue;
    const i32* q = first_neighbour(i);
    i64 down = 0, up = 0;
    for (i32 m = 0; m < d; ++m) {
      const i64 diff = static_cast<i64>(p[i]) - p[neighbour(q, m)];
      down = std::max(down, diff);
      up = std::max(up, -diff);
    }
    band = std::max(band, down);
    band_reverse = std::max(band_reverse, up);
    prof += down;
    prof_reverse += up;
  }
}

// The competing numbering counts only when it is a permutation of 1..N.
// Runs while every degree is marked: each value seen restores one mark.
bool Reorderer::valid_permutation() {
  bool valid = true;
  for (i32 i = 0; i < n_ && valid; ++i) {
    const i32 v = permut_[i];
    if (v < 1 || v > n_ || deg_[v - 1] >= 0)
      valid = false;
    else
      deg_[v - 1] = -deg_[v - 1] - 1;
  }
  for (i32 i = 0; i < n_; ++i)
    if (deg_[i] >= 0) mark_numbered(i);
  return valid;
}

i32 Reorderer::finish(i32& bandwd, i32& profil) {
  if (w_ < 2 * static_cast<i64>(n_)) {
    shortfall_ = 2 * static_cast<i64>(n_) - w_;
    return 10;
  }
  if (next_ != n_) return profile_ ? 71 : 70;
  used_ = std::max(used_, 2 * static_cast<i64>(n_));
  i32* list = work_;
  i32* inverse = work_ + n_;
  for (i32 i = 0; i < n_; ++i) inverse[list[i]] = i + 1;
  i64 band = 0, prof = 0, band_rev = 0, prof_rev = 0;
  evaluate(inverse, band, prof, band_rev, prof_rev);
  const bool given_valid = valid_permutation();
  i64 gband = 0, gprof = 0, gband_rev = 0, gprof_rev = 0;
  if (given_valid) evaluate(permut_, gband, gprof, gband_rev, gprof_rev);

  enum class Choice { Computed, Reverse, Given } choice = Choice::Computed;
  if (!profile_) {
    if (given_valid && gband < band) choice = Choice::Given;
  } else {
    const bool reverse_better = prof_rev < prof;
    const bool given_better = given_valid && gprof < prof;
    if (reverse_better || given_better)
      choice = (given_valid && gprof < prof_rev) ? Choice::Given : Choice::Reverse;
  }
  switch (choice) {
    case Choice::Computed:
      for (i32 i = 0; i < n_; ++i) permut_[i] = inverse[i];
      break;
    case Choice::Reverse:
      std::reverse(list, list + n_);
      for (i32 i = 0; i < n_; ++i) {
        inverse[i] = n_ + 1 - inverse[i];
        permut_[i] = inverse[i];
      }
      band = band_rev;
      prof = prof_rev;
      break;
    case Choice::Given:
      for (i32 i = 0; i < n_; ++i) {
        inverse[i] = permut_[i];
        list[permut_[i] - 1] = i;
      }
      band = gband;
      prof = gprof;
      break;
  }
  for (i32 i = 0; i < n_; ++i) ++list[i];  // node numbers from 1
  constexpr i64 kMax = std::numeric_limits<i32>::max();
  bandwd = static_cast<i32>(std::min(band, kMax));
  profil = static_cast<i32>(std::min(prof, kMax));
  return 0;
}

i32 Reorderer::run(i32& bandwd, i32& profil, i32& space) {
  bandwd = profil = -1;
  space = -1;
  if (n_ < 0) return 1;
  if (i32 r = check_input(); r != 0) return r;
  used_ = 2 * static_cast<i64>(n_);
  i32 error = number_isolated();
  cursor_ = n_;
  while (error == 0 && next_ < n_) {
    const i32 start = find_start();
    if (start < 0) {
      error = 2;
      break;
    }
    error = component(start);
  }
  if (error == 0) error = finish(bandwd, profil);
  restore_degrees();
  if (error != 0) {
    bandwd = profil = -1;
    space = error >= 100 || error == 10
                ? static_cast<i32>(std::min<i64>(shortfall_, std::numeric_limits<i32>::max()))
                : -1;
    return error;
  }
  space = static_cast<i32>(std::min<i64>(used_, std::numeric_limits<i32>::max()));
  return 0;
}

}  // namespace

void GPSKCA(std::int32_t n, std::span<std::int32_t> degree, std::span<const std::int32_t> rstart,
            std::span<const std::int32_t> connec, std::int32_t optpro, std::int32_t wrklen,
            std::span<std::int32_t> permut, std::span<std::int32_t> work, std::int32_t& bandwd,
            std::int32_t& profil, std::int32_t& error, std::int32_t& space) {
  const auto need = static_cast<std::size_t>(std::max(n, 0));
  if (degree.size() < need || rstart.size() < need || permut.size() < need) {
    MSGILL("GPSKCA", "ARRAYS SHORTER THAN N =", n);
    error = 1;
    bandwd = profil = space = -1;
    return;
  }
  const std::int32_t length =
      static_cast<std::int32_t>(std::min<std::size_t>(std::max(wrklen, 0), work.size()));
  Reorderer r(n, degree.data(), rstart.data(), connec, optpro != 0, length, permut.data(),
              work.data());
  error = r.run(bandwd, profil, space);
}

}  // namespace blm
