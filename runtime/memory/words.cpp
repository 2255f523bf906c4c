// Word spaces: blocks of 32-bit words addressed by offsets.
//
// The offset range is cut into slots of 2^16 words. A slot is backed by
// storage of its own or by part of a larger array shared with the slots
// after it, so word OFF is slots_[OFF >> 16][OFF & 0xFFFF] and a block never
// moves. Small blocks are cut from a slot in turn and recycled by exact size
// (B-tree nodes of one table all have one size); a large block gets whole
// slots that go back when it is freed. Slot 0 is never used, so no block has
// offset 0.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "runtime/memory/memory.h"
#include "runtime/memory/state.h"
#include "runtime/messages/messages.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {
namespace {

// 2^31 words of offsets, in slots.
constexpr std::int32_t kMaxSlots = std::int32_t{1} << (31 - WordSpace<std::int32_t>::kSlotBits);
// Blocks up to this size share slots.
constexpr std::int32_t kSmallMax = WordSpace<std::int32_t>::kSlotWords / 4;

}  // namespace

template <class T>
WordSpace<T>::WordSpace() : slots_(kMaxSlots, nullptr), owned_(kMaxSlots) {}

template <class T>
WordSpace<T>::~WordSpace() {}

template <class T>
std::int32_t WordSpace<T>::allocate_slots(std::int32_t words) {
  const std::int32_t n = (words + kSlotWords - 1) / kSlotWords;
  std::int32_t first = 1;
  while (first + n <= kMaxSlots) {
    std::int32_t k = 0;
    while (k < n && slots_[first + k] == nullptr) ++k;
    if (k == n) break;
    first += k + 1;
  }
  if (first + n > kMaxSlots) return 0;
  try {
    auto storage = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(n) * kSlotWords);
    for (std::int32_t k = 0; k < n; ++k) slots_[first + k] = storage.get() + static_cast<std::ptrdiff_t>(k) * kSlotWords;
    owned_[first] = std::move(storage);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return first << kSlotBits;
}

template <class T>
std::int32_t WordSpace<T>::allocate(std::int32_t n) {
  if (n < 0) return 0;
  // An empty block still gets a word of its own, so its offset is unique.
  const std::int32_t words = std::max(n, std::int32_t{1});
  if (limit_ >= 0 && in_use_ + words > limit_) return 0;
  try {
    live_.reserve(live_.size() + 1);
    std::int32_t off = 0;
    if (words <= kSmallMax) {
      auto it = free_.find(words);
      if (it != free_.end() && !it->second.empty()) {
        off = it->second.back();
        it->second.pop_back();
      } else {
        if (bump_end_ - bump_ < words) {
          const std::int32_t slot = allocate_slots(kSlotWords);
          if (slot == 0) return 0;
          bump_ = slot;
          bump_end_ = slot + kSlotWords;
        }
        off = bump_;
        bump_ += words;
      }
    } else {
      off = allocate_slots(words);
      if (off == 0) return 0;
    }
    live_.emplace(off, words);
    in_use_ += words;
    return off;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

template <class T>
bool WordSpace<T>::release(std::int32_t off) {
  const auto it = live_.find(off);
  if (it == live_.end()) return false;
  const std::int32_t words = it->second;
  live_.erase(it);
  in_use_ -= words;
  if (words <= kSmallMax) {
    try {
      free_[words].push_back(off);
    } catch (const std::bad_alloc&) {
      // The block is lost for reuse, nothing else.
    }
    return true;
  }
  const std::int32_t first = off >> kSlotBits;
  const std::int32_t n = (words + kSlotWords - 1) / kSlotWords;
  for (std::int32_t k = 0; k < n; ++k) slots_[first + k] = nullptr;
  owned_[first].reset();
  return true;
}

template <class T>
std::int32_t WordSpace<T>::size_of(std::int32_t off) const {
  const auto it = live_.find(off);
  return it == live_.end() ? -1 : it->second;
}

template class WordSpace<std::int32_t>;
template class WordSpace<float>;

MemoryState& memory_state() {
  static MemoryState state;
  return state;
}

WordSpace<std::int32_t>& word_memory() { return memory_state().words; }
WordSpace<float>& real_memory() { return memory_state().reals; }

namespace {

template <class T>
void free_block(const char* routine, WordSpace<T>& base, std::int32_t& off) {
  if (off == 0) return;
  if (!base.release(off)) {
    MSGILL(routine, "NO MEMORY BLOCK AT OFFSET", off);
    return;
  }
  off = 0;
}

}  // namespace

void memory_free(const char* routine, WordSpace<std::int32_t>& base, std::int32_t& off) {
  free_block(routine, base, off);
}

void memory_free(const char* routine, WordSpace<float>& base, std::int32_t& off) {
  free_block(routine, base, off);
}

void STOIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date) {
  fill_identification({"STOVAK", "", "2.1-03", "", "", "10-FEB-2004"},
                      tag, description, version, text4, text5, date);
}

}  // namespace blm
