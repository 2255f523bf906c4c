// A buffer area seen through its handle: the words 1..S of one memory block
// of the system services. Every word is reached through a bounds check, so
// a damaged length, offset or link inside an area is reported (error 19)
// instead of reaching memory outside it.
//
// Area layout (word numbers):
//   1 link (primary: next picture buffer; extension: its primary area)
//   2 word number of the free record        3 size S
//   4 low-water free length                  5 deleted-word count
//   6 primary: minus the maximum number of extension areas;
//     extension: its sequence number 1, 2, ...
//   7 next extension area                    8 size of every extension area
//   9.. segment records, the free record, the node region of the index
//   S-4..S trailer: index header offset, free-block list, low mark,
//     trailer handle, check word 12345
#pragma once

#include <cstdint>
#include <span>

namespace blm {

inline constexpr std::int32_t kLink = 1, kFree = 2, kSize = 3, kLowWater = 4, kDeleted = 5,
                              kExtension = 6, kNextArea = 7, kExtSize = 8, kFirstRecord = 9;
inline constexpr std::int32_t kCheckWord = 12345;
inline constexpr std::int32_t kVisibleBit = 1 << 30;
inline constexpr std::uint32_t kDetectableBit = 1u << 31;
inline constexpr std::int32_t kKeyMask = (1 << 30) - 1;
inline constexpr std::int32_t kSegmentMask = (1 << 28) - 1;

constexpr std::int32_t segment_key(std::int32_t slot, std::int32_t segment) {
  return (slot - 1) * (1 << 28) + segment;
}

class Area {
 public:
  Area() = default;
  // The area whose handle is ID; error 19 when ID names no memory block.
  explicit Area(std::int32_t id);
  std::int32_t id() const { return id_; }
  std::int32_t size() const { return size_; }
  // Word K (1-based); error 19 outside the area.
  std::int32_t& operator[](std::int32_t k) {
    if (k < 1 || k > size_) return fault(k);
    return words_[k - 1];
  }
  // Words K..K+N-1; error 19 unless they lie in the area.
  std::span<std::int32_t> words(std::int32_t k, std::int32_t n);
  // Absolute address of word K.
  std::int32_t abs(std::int32_t k) const { return id_ + k - 1; }
  // First word of the trailer (S - 4), after checking the size word, the
  // check word and the trailer handle (error 19 with the handle as value).
  std::int32_t trailer();
  bool primary() { return (*this)[kExtension] <= 0; }

 private:
  std::int32_t& fault(std::int32_t value);
  std::int32_t id_ = 0;
  std::int32_t size_ = 0;
  std::int32_t* words_ = nullptr;
};

// Reports a damaged picture buffer (error 19, severity 4) about VALUE.
void buffer_fault(std::int32_t value);

}  // namespace blm
