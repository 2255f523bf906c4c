// The node-index entry of each node number found or made, by directory.
//
// Node numbers are mostly 1, 2, 3, ... in one super element, so the
// numbers of one directory index a table: a number costs 4 bytes and no
// allocation of its own (a model of 100,000 nodes would otherwise make
// 100,000 map nodes, a rehash every doubling and a page fault every few
// hundred). A number far beyond those remembered, or one of another
// directory while the table is in use, goes to a map instead.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace blm::pg {

class NodeEntryMemo {
 public:
  // The entry remembered for NUMBER in DIRECTORY; false when none.
  bool find(std::int32_t directory, std::int32_t number, std::int32_t& entry) const;
  void remember(std::int32_t directory, std::int32_t number, std::int32_t entry);
  void forget(std::int32_t directory, std::int32_t number);
  // Everything forgotten; the table's memory is kept for the next model.
  void clear();

 private:
  static std::uint64_t far_key(std::int32_t directory, std::int32_t number) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(directory)) << 32) |
           static_cast<std::uint32_t>(number);
  }
  // Slot of NUMBER in the table when it belongs there, else nullptr.
  const std::int32_t* dense_slot(std::int32_t directory, std::int32_t number) const;

  std::int32_t dense_directory_ = 0;
  std::int64_t dense_count_ = 0;       // numbers held by the table
  std::vector<std::int32_t> dense_;    // entry by number - 1 (kAbsent: none)
  std::unordered_map<std::uint64_t, std::int32_t> far_;
};

}  // namespace blm::pg
