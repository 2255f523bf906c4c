// Preparation of a pass: the polygons sorted on depth, x and y, and the
// candidate search, which finds the polygons that may hide one polygon by
// comparing positions in those orders only, coordinates only for the few
// that survive.
//
// Positions and counts, for polygon p (1-based, as in the orders):
// - depth position: rank of p's z maximum among all z maxima, nearest first;
//   depth reach: number of polygons whose z maximum is not below p's z
//   minimum (they may lie in front of some point of p);
// - x-minimum / x-maximum position: rank of p's x minimum among all minima,
//   and of its x maximum among all maxima, ascending; x lower count: maxima
//   before p's minimum; x upper count: minima up to p's maximum. Q overlaps
//   p in x exactly when Q's x-maximum position exceeds p's lower count and
//   Q's x-minimum position is at most p's upper count. Likewise for y.
#include <algorithm>

#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/pass.h"

namespace blm::hidden {
namespace {

struct Key {
  float key;
  std::int32_t tag;  // 2p: the lower bound of p, 2p + 1: its upper bound
};

// One axis: the positions of minima and maxima, the order of the maxima
// and the lower and upper counts.
void rank_axis(std::vector<Key>& keys, std::vector<std::int32_t>& min_pos,
               std::vector<std::int32_t>& max_pos, std::vector<std::int32_t>& max_order,
               std::vector<std::int32_t>& lower, std::vector<std::int32_t>& upper) {
  // Ascending; on a tie a minimum comes first, so that boxes that touch
  // count as overlapping here (their zero overlap is dropped later).
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.tag % 2 != b.tag % 2) return a.tag % 2 < b.tag % 2;
    return a.tag < b.tag;
  });
  std::int32_t mins = 0, maxs = 0;
  for (const Key& k : keys) {
    const std::int32_t p = k.tag / 2;
    if (k.tag % 2 == 0) {
      min_pos[p] = ++mins;
      lower[p] = maxs;
    } else {
      max_pos[p] = ++maxs;
      upper[p] = mins;
      max_order[maxs] = p;
    }
  }
}

}  // namespace

void HIDPRE() {
  HiddenState& s = state();
  HiddenViewing v;
  hidden_kernel().viewing(v);
  for (int i = 0; i < 3; ++i) {
    const double scale = static_cast<double>(v.window_range[i]) / v.viewport_range[i] / 1000;
    s.window.scale[i] = static_cast<float>(scale);
    s.window.offset[i] = static_cast<float>(v.window_centre[i] - v.viewport_centre[i] * 1000.0 * scale);
  }
  const std::size_t slot = static_cast<std::size_t>(kMaxPieceVertices) + 1;
  for (auto* w : {&s.w1, &s.w2, &s.w3, &s.piece_buf}) w->resize(slot);
  s.out_x.resize(slot);
  s.out_y.resize(slot);
  s.out_z.resize(slot);
  s.touch.resize(slot);
  if (!s.new_polygons) return;

  const auto n = static_cast<std::int32_t>(s.polygons.size());
  const auto size = static_cast<std::size_t>(n) + 1;
  Orders& o = s.orders;
  for (auto* t : {&o.depth_order, &o.depth_pos, &o.depth_reach, &o.xmin_pos, &o.xmax_pos,
                  &o.xmax_order, &o.xlower, &o.xupper, &o.ymin_pos, &o.ymax_pos, &o.ymax_order,
                  &o.ylower, &o.yupper, &o.mark})
    t->assign(size, 0);
  o.state.assign(size, 0);

  Memo& m = s.memo;
  m.polygon.assign(static_cast<std::size_t>(kMemoNodes) + 1, 0);
  m.next.resize(static_cast<std::size_t>(kMemoNodes) + 1);
  for (std::int32_t k = 1; k < kMemoNodes; ++k) m.next[static_cast<std::size_t>(k)] = k + 1;
  m.next[static_cast<std::size_t>(kMemoNodes)] = 0;
  m.free_head = 1;

  std::vector<Key> keys(static_cast<std::size_t>(2 * n));
  // Depth: descending. On a tie a z maximum comes before a z minimum (the
  // reach counts every polygon whose maximum is not below the minimum), and
  // of equal maxima the later collected comes first (it wins).
  for (std::int32_t p = 0; p < n; ++p) {
    keys[static_cast<std::size_t>(2 * p)] = {s.polygons[static_cast<std::size_t>(p)].box.zmax, 2 * p};
    keys[static_cast<std::size_t>(2 * p + 1)] = {s.polygons[static_cast<std::size_t>(p)].box.zmin,
                                                 2 * p + 1};
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.key != b.key) return a.key > b.key;
    if (a.tag % 2 != b.tag % 2) return a.tag % 2 < b.tag % 2;
    return a.tag > b.tag;
  });
  std::int32_t r = 0;
  for (const Key& k : keys) {
    const std::int32_t p = k.tag / 2;
    if (k.tag % 2 == 0) {
      ++r;
      o.depth_pos[static_cast<std::size_t>(p)] = r;
      o.depth_order[static_cast<std::size_t>(r)] = p;
    } else {
      o.depth_reach[static_cast<std::size_t>(p)] = r;
    }
  }
  for (std::int32_t p = 0; p < n; ++p) {
    keys[static_cast<std::size_t>(2 * p)] = {s.polygons[static_cast<std::size_t>(p)].box.xmin, 2 * p};
    keys[static_cast<std::size_t>(2 * p + 1)] = {s.polygons[static_cast<std::size_t>(p)].box.xmax,
                                                 2 * p + 1};
  }
  rank_axis(keys, o.xmin_pos, o.xmax_pos, o.xmax_order, o.xlower, o.xupper);
  for (std::int32_t p = 0; p < n; ++p) {
    keys[static_cast<std::size_t>(2 * p)] = {s.polygons[static_cast<std::size_t>(p)].box.ymin, 2 * p};
    keys[static_cast<std::size_t>(2 * p + 1)] = {s.polygons[static_cast<std::size_t>(p)].box.ymax,
                                                 2 * p + 1};
  }
  rank_axis(keys, o.ymin_pos, o.ymax_pos, o.ymax_order, o.ylower, o.yupper);
}

void find_candidates(std::int32_t p) {
  HiddenState& s = state();
  Orders& o = s.orders;
  const auto n = static_cast<std::int32_t>(s.polygons.size());
  const auto P = static_cast<std::size_t>(p);
  const std::int32_t reach = o.depth_reach[P];
  const std::int32_t cx = o.xupper[P] - o.xlower[P];
  const std::int32_t cy = o.yupper[P] - o.ylower[P];
  const std::int32_t saved = o.state[P];
  o.state[P] = -1;
  std::vector<std::int32_t>& list = s.candidates;
  list.clear();
  auto overlaps_x = [&](std::size_t q) { return o.xmax_pos[q] > o.xlower[P] && o.xmin_pos[q] <= o.xupper[P]; };
  auto overlaps_y = [&](std::size_t q) { return o.ymax_pos[q] > o.ylower[P] && o.ymin_pos[q] <= o.yupper[P]; };
  auto keep = [&](std::int32_t q) {
    list.push_back(q);
    o.mark[static_cast<std::size_t>(q)] = 1;
  };
  if (reach <= cx && reach <= cy) {
    for (std::int32_t k = 1; k <= reach; ++k) {
      const std::int32_t q = o.depth_order[static_cast<std::size_t>(k)];
      const auto Q = static_cast<std::size_t>(q);
      if (o.state[Q] != -1 && overlaps_x(Q) && overlaps_y(Q)) keep(q);
    }
  } else if (cx <= cy) {
    std::int32_t found = 0;
    for (std::int32_t k = o.xlower[P] + 1; k <= n && found < cx; ++k) {
      const std::int32_t q = o.xmax_order[static_cast<std::size_t>(k)];
      const auto Q = static_cast<std::size_t>(q);
      if (o.xmin_pos[Q] > o.xupper[P]) continue;
      ++found;
      if (o.state[Q] != -1 && overlaps_y(Q) && o.depth_pos[Q] <= reach) keep(q);
    }
  } else {
    std::int32_t found = 0;
    for (std::int32_t k = o.ylower[P] + 1; k <= n && found < cy; ++k) {
      const std::int32_t q = o.ymax_order[static_cast<std::size_t>(k)];
      const auto Q = static_cast<std::size_t>(q);
      if (o.ymin_pos[Q] > o.yupper[P]) continue;
      ++found;
      if (o.state[Q] != -1 && overlaps_x(Q) && o.depth_pos[Q] <= reach) keep(q);
    }
  }
  o.state[P] = saved;

  // The polygons P's memo list names cannot hide it; the list goes back.
  if (o.state[P] > 0) {
    std::int32_t node = o.state[P], last = 0;
    while (node != 0) {
      o.mark[static_cast<std::size_t>(s.memo.polygon[static_cast<std::size_t>(node)])] = -1;
      last = node;
      node = s.memo.next[static_cast<std::size_t>(node)];
    }
    s.memo.next[static_cast<std::size_t>(last)] = s.memo.free_head;
    s.memo.free_head = o.state[P];
    o.state[P] = 0;
  }

  // Keep those whose boxes overlap with an area, largest first; on equal
  // areas the one found first stays first.
  const Box& bp = s.polygons[P].box;
  std::vector<Candidate>& kept = s.kept;
  kept.clear();
  for (std::int32_t q : list) {
    if (o.mark[static_cast<std::size_t>(q)] != 1) continue;
    const Box& bq = s.polygons[static_cast<std::size_t>(q)].box;
    const double w = static_cast<double>(std::min(bp.xmax, bq.xmax)) - std::max(bp.xmin, bq.xmin);
    const double h = static_cast<double>(std::min(bp.ymax, bq.ymax)) - std::max(bp.ymin, bq.ymin);
    if (w <= 0 || h <= 0) continue;
    kept.push_back(Candidate{w * h, static_cast<std::int32_t>(kept.size()), q});
  }
  std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
    return a.area != b.area ? a.area > b.area : a.rank < b.rank;
  });
  list.clear();
  for (const Candidate& c : kept) list.push_back(c.polygon);
}

void remember(std::int32_t x, std::int32_t y) {
  HiddenState& s = state();
  Memo& m = s.memo;
  std::int32_t& head = s.orders.state[static_cast<std::size_t>(x)];
  if (m.free_head == 0 || head < 0) return;
  const std::int32_t node = m.free_head;
  m.free_head = m.next[static_cast<std::size_t>(node)];
  m.polygon[static_cast<std::size_t>(node)] = y;
  m.next[static_cast<std::size_t>(node)] = head;
  head = node;
}

}  // namespace blm::hidden
