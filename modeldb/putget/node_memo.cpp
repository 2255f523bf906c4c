/*
 * Remembers an entry for each directory and number, looking in a vector first and then in a hash
 * map. The vector serves one directory at a time, and remember picks that directory anew whenever
 * the vector holds nothing. Callers see one store, whichever side answers.
 */
#include "modeldb/putget/node_memo.h"

#include <algorithm>
#include <limits>

namespace blm::pg {

namespace {
// Reserved as the empty-slot mark, so an entry kept in the table must differ from it.
constexpr std::int32_t kAbsent = std::numeric_limits<std::int32_t>::min();
// Numbers up to twice those held (and a start) go to the table, so that a
// lone huge number cannot make it huge.
constexpr std::int64_t kDenseStart = 4096;
}  // namespace

const std::int32_t* NodeEntryMemo::dense_slot(std::int32_t directory, std::int32_t number) const {
  if (directory != dense_directory_ || number < 1) return nullptr;
  const auto n = static_cast<std::size_t>(number);
  return n <= dense_.size() ? &dense_[n - 1] : nullptr;
}

bool NodeEntryMemo::find(std::int32_t directory, std::int32_t number, std::int32_t& entry) const {
  if (const std::int32_t* slot = dense_slot(directory, number); slot != nullptr && *slot != kAbsent) {
    entry = *slot;
    return true;
  }
  if (far_.empty()) return false;
  const auto it = far_.find(far_key(directory, number));
  if (it == far_.end()) return false;
  entry = it->second;
  return true;
}

void NodeEntryMemo::remember(std::int32_t directory, std::int32_t number, std::int32_t entry) {
  // Switching directory needs every slot empty, or old entries would answer for the new directory.
  if (dense_count_ == 0) dense_directory_ = directory;
  // With 100 numbers held the limit is 4296; the 64-bit count keeps the doubling from overflowing.
  const bool dense = directory == dense_directory_ && number >= 1 &&
                     number <= 2 * dense_count_ + kDenseStart;
  if (!dense) {
    far_[far_key(directory, number)] = entry;
    return;
  }
  const auto n = static_cast<std::size_t>(number);
  // At least doubling keeps reallocations few as numbers ascend: 4096 slots and number 4097 give
  // 8192.
  if (dense_.size() < n) dense_.resize(std::max(n, 2 * dense_.size()), kAbsent);
  std::int32_t& slot = dense_[n - 1];
  if (slot == kAbsent) {
    ++dense_count_;
    // A number may have gone to the map before the table reached it.
    if (!far_.empty()) far_.erase(far_key(directory, number));
  }
  slot = entry;
}

void NodeEntryMemo::forget(std::int32_t directory, std::int32_t number) {
  if (const std::int32_t* slot = dense_slot(directory, number); slot != nullptr && *slot != kAbsent) {
    dense_[static_cast<std::size_t>(number) - 1] = kAbsent;
    // At 0 the table is free for another directory.
    --dense_count_;
  }
  if (!far_.empty()) far_.erase(far_key(directory, number));
}

void NodeEntryMemo::clear() {
  // A count of 0 means the slots are already all kAbsent.
  if (dense_count_ > 0) std::fill(dense_.begin(), dense_.end(), kAbsent);
  dense_count_ = 0;
  far_.clear();
}

}  // namespace blm::pg
