// Node renumbering optimiser of the current super element: node adjacency
// from the elements, bandwidth and profile of the present numbering, the
// reordering, and the new internal node numbers when they are better.
//
// Everything lives in the caller's work array (positions from 0, N nodes):
//   [0, N)          the new numbering once it is accepted
//   [N, 2N)         degree of each node
//   [2N, 3N + 1)    start of each node's list (1-based in the list area)
//   [3N + 1, 4N + 1) the reordering's numbering (the identity going in)
//   [4N + 1, ...)   the neighbour lists: a slot per node, maybe compacted;
//                   behind them the reordering's work space.
// A node's slot holds as many entries as the elements at the node could
// bring it (the other nodes of each of its elements, at most N - 1), so a
// slot never overflows and the lists take no more room than the elements'
// node pairs: 4N + 2 + the sum over the elements of k (k - 1) for k nodes,
// plus 6N + 3 for the reordering, always suffices (RENLEN).
// Internal node numbers are 1..N in node-chain order from the graph
// building on, so "before" always measures the chain order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "exchange/renumber/renumber.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm {
namespace {

using i32 = std::int32_t;
using i64 = std::int64_t;

constexpr i32 kFillLimit = 100;  // percent
constexpr i32 kElementNodes = 32;  // nodes read at once (more through GELIP)

i32 clamp32(i64 v) {
  return static_cast<i32>(std::clamp<i64>(v, std::numeric_limits<i32>::min(),
                                          std::numeric_limits<i32>::max()));
}

// The graph in the work array.
struct Graph {
  i32 n = 0;
  i32* degree = nullptr;
  i32* start = nullptr;  // N + 1 entries
  i32* lists = nullptr;  // list position p (from 1) at lists[p - 1]
  i64 room = 0;          // words from lists[0] to the end of the work array

  // Position (from 1) after the last node's list.
  i64 end() const { return static_cast<i64>(start[n - 1]) - 1 + degree[n - 1]; }
};

// Adds B to A's list unless it is there; 0, or -2 when A's slot is full.
i32 RENADJ(Graph& g, i32 a, i32 b) {
  i32* list = g.lists + (g.start[a - 1] - 1);
  const i32 d = g.degree[a - 1];
  for (i32 k = 0; k < d; ++k)
    if (list[k] == b) return 0;
  if (d >= g.start[a] - g.start[a - 1]) return -2;
  list[d] = b;
  ++g.degree[a - 1];
  return 0;
}

// The nodes of the I-th element as internal numbers (0 for a missing node)
// into NUMBERS; their count.
i32 element_nodes(i32 element, std::array<i32, kElementNodes>& pointers, i32* numbers,
                  i32 capacity) {
  i32 kind = 0, count = 0;
  GELIDT(element, 203, kind);
  if (kind == 2) {
    GELBIP(element, kElementNodes, pointers.data(), count);
  } else {
    GELIDT(element, 209, count);
  }
  count = std::min(count, capacity);
  for (i32 k = 0; k < count; ++k) {
    i32 node = NONEPT();
    if (kind == 2 && k < kElementNodes)
      node = pointers[static_cast<std::size_t>(k)];
    else
      GELIP(element, k + 1, 5, node);
    i32 number = 0;
    if (node != NONEPT()) GNODID(node, 201, number);
    numbers[k] = number;
  }
  return count;
}

// Calls EACH (number list, count) with the internal numbers of every
// element's nodes (0 for a missing node), making the super element current
// again after each; false after a database failure.
template <class Each>
bool for_each_element(i32 type, i32 index, Each each) {
  i32 elements = 0, status = 0;
  NUMEL(elements);
  std::array<i32, kElementNodes> pointers{};
  std::array<i32, 128> numbers{};  // more nodes than any element type has
  for (i32 i = 1; i <= elements; ++i) {
    i32 element = NONEPT();
    GSQEL(i, element);
    if (element != NONEPT()) {
      const i32 m = element_nodes(element, pointers, numbers.data(), numbers.size());
      if (!each(numbers.data(), m)) return false;
    }
    CURSEL(type, index, status);
    if (status != 0) return false;
  }
  return true;
}

// Adjacency of the current super element: chain-order internal numbers,
// slots sized from the elements, then every pair of distinct nodes of each
// element. 0, -1 (the slots do not fit ROOM words), -2 or -6.
i32 RENGRF(Graph& g, i32& edges, i32& max_degree) {
  i32 type = 0, index = 0, status = 0;
  WHCSEL(type, index, status);
  if (status != 0 || type == -1) return -6;

  i32 count = 0;
  i32 node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
    if (count == g.n) return -6;
    PNODEN(node, ++count);
  }
  if (count != g.n) return -6;

  // Slot sizes: the pairs each node can be the first of, at most N - 1.
  std::fill(g.degree, g.degree + g.n, 0);
  const auto valid = [&g](i32 a) { return a >= 1 && a <= g.n; };
  const bool counted = for_each_element(type, index, [&](const i32* numbers, i32 m) {
    for (i32 p = 0; p < m; ++p) {
      const i32 a = numbers[p];
      if (!valid(a)) continue;
      for (i32 q = 0; q < m; ++q)
        if (numbers[q] != a && valid(numbers[q]) && g.degree[a - 1] < g.n - 1) ++g.degree[a - 1];
    }
    return true;
  });
  if (!counted) return -6;
  i64 at = 1;
  for (i32 i = 0; i < g.n; ++i) {
    g.start[i] = clamp32(at);
    at += g.degree[i];
    g.degree[i] = 0;
  }
  if (at - 1 > g.room) return -1;
  g.start[g.n] = static_cast<i32>(at);

  i32 full = 0;
  const bool built = for_each_element(type, index, [&](const i32* numbers, i32 m) {
    for (i32 p = 0; p < m; ++p) {
      const i32 a = numbers[p];
      if (!valid(a)) continue;
      for (i32 q = 0; q < m; ++q) {
        const i32 b = numbers[q];
        if (b == a || !valid(b)) continue;
        if ((full = RENADJ(g, a, b)) != 0) return false;
      }
    }
    return true;
  });
  if (full != 0) return full;
  if (!built) return -6;
  i64 sum = 0;
  max_degree = 0;
  for (i32 i = 0; i < g.n; ++i) {
    sum += g.degree[i];
    max_degree = std::max(max_degree, g.degree[i]);
  }
  edges = clamp32(sum);
  return 0;
}

// Bandwidth and profile of the identity numbering.
void RENBWP(const Graph& g, i32& band, i32& profile) {
  i64 b = 0, p = 0;
  for (i32 i = 1; i <= g.n; ++i) {
    const i32* list = g.lists + (g.start[i - 1] - 1);
    i64 most = 0;
    for (i32 k = 0; k < g.degree[i - 1]; ++k) most = std::max<i64>(most, i - list[k]);
    b = std::max(b, most);
    p += most;
  }
  band = clamp32(b);
  profile = clamp32(p);
}

// Moves each list down to follow the one before it, where the gap before
// it is larger than the list.
void RENCMP(Graph& g) {
  i64 previous_end = static_cast<i64>(g.start[0]) - 1 + g.degree[0];
  for (i32 i = 1; i < g.n; ++i) {
    const i64 gap = g.start[i] - (previous_end + 1);
    if (gap > g.degree[i]) {
      std::copy(g.lists + (g.start[i] - 1), g.lists + (g.start[i] - 1) + g.degree[i],
                g.lists + previous_end);
      g.start[i] = static_cast<i32>(previous_end + 1);
    }
    previous_end = static_cast<i64>(g.start[i]) - 1 + g.degree[i];
  }
  g.start[g.n] = static_cast<i32>(previous_end + 1);
}

// The accepted numbering into [0, N) of the work array.
void RENPRM(i32 n, const i32* numbering, i32* permutation) {
  std::copy(numbering, numbering + n, permutation);
}

void say(std::string_view line, std::initializer_list<i32> values, i32 severity) {
  MSGPUT(line);
  for (i32 v : values) MSGINT(v);
  MSGUSE(severity);
}

void report_change(std::string_view what, i32 before, i32 after) {
  const std::string head = "  " + std::string(what);
  if (after < before)
    say(head + " WAS REDUCED FROM $$$$$$ TO $$$$$$ NODES", {before, after}, 0);
  else if (after == before)
    say(head + " WAS NOT REDUCED FROM $$$$$$ NODES", {before}, 0);
  else
    say(head + " WAS INCR. FROM $$$$$$ TO $$$$$$ NODES", {before, after}, 0);
}

}  // namespace

std::int64_t renumber_work_length() {
  i32 n = 0, entries = 0;
  NUMNOD(n, entries);
  const i64 nodes = std::max(n, 0);
  i32 elements = 0;
  NUMEL(elements);
  i64 pairs = 0;
  for (i32 i = 1; i <= elements; ++i) {
    i32 element = NONEPT(), k = 0;
    GSQEL(i, element);
    if (element == NONEPT()) continue;
    GELIDT(element, 209, k);
    if (k > 1) pairs += static_cast<i64>(k) * (k - 1);
  }
  pairs = std::min(pairs, nodes * std::max<i64>(nodes - 1, 0));
  return 4 * nodes + 2 + pairs + 6 * nodes + 3;
}

void RENOPT(std::int32_t criterion, std::int32_t nres, std::span<std::int32_t> result,
            std::int32_t print, std::int32_t length, std::span<std::int32_t> work,
            std::int32_t& band_before, std::int32_t& band_after, std::int32_t& profile_before,
            std::int32_t& profile_after, std::int32_t& status) {
  status = 0;
  band_before = band_after = profile_before = profile_after = 0;
  i32 n = 0, entries = 0;
  NUMNOD(n, entries);
  if (n < 1) return;
  const i64 l = std::clamp<i64>(length, 0, static_cast<i64>(work.size()));
  const bool profile = criterion == 1;

  i32 edges = 0, max_degree = 0, fill = 0, used = 0, error = 0, space = 0, accepted = 0;
  Graph g;
  if (l < 4 * static_cast<i64>(n) + 1) status = -1;
  if (status == 0) {
    g.n = n;
    g.degree = work.data() + n;
    g.start = work.data() + 2 * static_cast<i64>(n);
    g.lists = work.data() + 4 * static_cast<i64>(n) + 1;
    g.room = l - (4 * static_cast<i64>(n) + 1);
    status = RENGRF(g, edges, max_degree);
  }
  if (status == 0) {
    RENBWP(g, band_before, profile_before);
    band_after = band_before;
    profile_after = profile_before;
    const i64 n2 = static_cast<i64>(n) * n;
    fill = clamp32(100 * (static_cast<i64>(edges) + n) / n2);
    if (fill > kFillLimit) status = -7;
  }
  i64 free_begin = 0, slots = 0;
  if (status == 0) {
    slots = static_cast<i64>(g.start[n]) - 1;
    free_begin = g.end();
    if (g.room - free_begin < 6 * static_cast<i64>(n) + 3) {
      RENCMP(g);
      free_begin = g.end();
      if (g.room - free_begin < 3 * static_cast<i64>(n)) status = -3;
    }
  }
  if (status == 0 && print != 0) {
    MSGPUT("OPTIMIZING:");
    MSGPUT("$$$$$$ NODES  $$$% FULL MATRIX  $$$$ DEGREES MAX");
    MSGINT(n);
    MSGINT(fill);
    MSGINT(max_degree);
    MSGUSE(0);
  }
  if (status == 0) {
    i32* numbering = work.data() + 3 * static_cast<i64>(n) + 1;
    for (i32 i = 0; i < n; ++i) numbering[i] = i + 1;
    const i32 free_length = clamp32(g.room - free_begin);
    const std::span<const i32> lists(g.lists, static_cast<std::size_t>(free_begin));
    const std::span<i32> space_area(g.lists + free_begin, static_cast<std::size_t>(free_length));
    i32 band = 0, prof = 0;
    GPSKCA(n, std::span<i32>(g.degree, n), std::span<const i32>(g.start, n), lists,
           profile ? 1 : 0, free_length, std::span<i32>(numbering, n), space_area, band, prof,
           error, space);
    if (error != 0) status = error < 100 ? -5 : -4;
    // The fixed part, then the slots or the lists and the reordering's
    // words behind them, whichever reached further.
    used = clamp32(4 * static_cast<i64>(n) + 1 + std::max(slots, free_begin + std::max(space, 0)));
    const bool better = profile ? prof < profile_before : band < band_before;
    if (status == 0 && better) {
      accepted = 1;
      band_after = band;
      profile_after = prof;
      RENPRM(n, numbering, work.data());
      i32 node = NONEPT();
      for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
        i32 present = 0;
        GNODID(node, 201, present);
        PNODEN(node, work[static_cast<std::size_t>(present - 1)]);
      }
    }
  }

  const std::pair<i32, i32> words[] = {{1, n},     {2, max_degree}, {3, used}, {4, error},
                                       {5, space}, {9, 0},          {11, accepted},
                                       {13, fill}};
  for (auto [position, value] : words)
    if (position <= nres && position <= static_cast<i32>(result.size()))
      result[static_cast<std::size_t>(position - 1)] = value;

  if (print == 0) return;
  if (status == 0) {
    say("OPTIMIZATION PERFORMED:", {}, 0);
    report_change("BANDWIDTH", band_before, band_after);
    report_change("PROFILE  ", profile_before, profile_after);
    say("USED $$$$$$$ OF $$$$$$$ INTEGER WORDS OF WORK SPACE", {used, length}, 0);
    return;
  }
  say("OPTIMIZATION FAILED:", {}, -1);
  if (status >= -4) {
    say("  INSUFFICIENT WORK SPACE $$$$$$$$ INTEGER WORDS", {length}, 0);
    say("  $$$$ MAXDEG  GPSKCA: $$$$ ERROR $$$$$$$$ SPACE", {max_degree, error, space}, 0);
  } else if (status == -5) {
    say("  INPUT ERROR TO OPTIMIZATION ROUTINE GPSKCA.", {}, 0);
  } else {
    say("  MATRIX FILL FACTOR $$$% > LIMIT $$$%", {fill, kFillLimit}, 0);
  }
}

}  // namespace blm
