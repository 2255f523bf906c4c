// The memory library's one state block: its word spaces and the search path
// of the B-tree tables.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/memory/memory.h"

namespace blm {

struct BtreePath {
  static constexpr int kMaxDepth = 99;
  // Per level from the root (index 0): node, its entry count and position.
  std::array<std::int32_t, kMaxDepth> node{};
  std::array<std::int32_t, kMaxDepth> count{};
  std::array<std::int32_t, kMaxDepth> pos{};
  int depth = 0;
  // Table whose last MBTFST/MBTNXT entry the path still points at (0: the
  // path is that of a plain search). Any other table call clears it.
  std::int32_t walk_table = 0;
};

struct MemoryState {
  WordSpace<std::int32_t> words;
  WordSpace<float> reals;
  BtreePath path;
};

MemoryState& memory_state();

}  // namespace blm
