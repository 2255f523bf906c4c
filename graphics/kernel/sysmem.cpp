// Memory services of the system interface: blocks of 32-bit words named by
// checked handles instead of raw addresses.
//
// Invariants:
//  - A handle is the absolute word address of its block's first word; the
//    blocks of the word space are kept in ascending order of handle and
//    never overlap, with a gap of unused addresses between neighbours, so an
//    address one past a block belongs to no block.
//  - Handles only grow until the address range is used up; only then are
//    the gaps between live blocks reused, so a handle kept after its block
//    was freed meets no other block for a long time.
#include <algorithm>
#include <limits>
#include <new>

#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace blm {

namespace {

// Small integers are never handles.
constexpr std::int64_t kFirstHandle = 1 << 20;
constexpr std::int64_t kGap = 16;
// The largest block: 64 M words (256 MB).
constexpr std::int64_t kMaxWords = std::int64_t{1} << 26;

std::int64_t g_next = kFirstHandle;

std::vector<MemoryBlock>& blocks() { return grax_state().mem.blocks; }

// The block holding ADDRESS, or nullptr.
MemoryBlock* block_of(std::int32_t address) {
  auto& b = blocks();
  auto it = std::upper_bound(b.begin(), b.end(), address,
                             [](std::int32_t a, const MemoryBlock& m) { return a < m.base; });
  if (it == b.begin()) return nullptr;
  --it;
  const std::int64_t offset = std::int64_t{address} - it->base;
  return offset < static_cast<std::int64_t>(it->words.size()) ? &*it : nullptr;
}

}  // namespace

void AllocBytes(std::int64_t n, std::int32_t& address) {
  address = 0;
  if (n < 1) return;
  const std::int64_t words = (n + 3) / 4;
  if (words > kMaxWords) return;
  auto& b = blocks();
  constexpr std::int64_t kLast = std::numeric_limits<std::int32_t>::max();
  // Handles grow; only when the range is used up are the gaps between the
  // live blocks taken, first from the bottom.
  auto end_of = [](const MemoryBlock& m) {
    return std::int64_t{m.base} + static_cast<std::int64_t>(m.words.size()) + kGap;
  };
  auto fits = [&](std::int64_t base, std::vector<MemoryBlock>::iterator next) {
    const bool after_previous = next == b.begin() || end_of(*(next - 1)) <= base;
    return after_previous && base + words + kGap <= (next == b.end() ? kLast : next->base);
  };
  std::int64_t base = g_next;
  auto at = std::upper_bound(b.begin(), b.end(), base,
                             [](std::int64_t a, const MemoryBlock& m) { return a < m.base; });
  if (!fits(base, at)) {
    base = kFirstHandle;
    for (at = b.begin(); at != b.end() && !fits(base, at); ++at) base = std::max(base, end_of(*at));
    if (!fits(base, at)) return;
  }
  MemoryBlock block;
  block.base = static_cast<std::int32_t>(base);
  try {
    block.words.assign(static_cast<std::size_t>(words), 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  g_next = base + words + kGap;
  address = block.base;
  b.insert(at, std::move(block));
}

void FreeBlock(std::int32_t address) {
  auto& b = blocks();
  auto it = std::lower_bound(b.begin(), b.end(), address,
                             [](const MemoryBlock& m, std::int32_t a) { return m.base < a; });
  if (it != b.end() && it->base == address) b.erase(it);
}

std::span<std::int32_t> abs_words(std::int32_t address, std::int32_t n) {
  if (n < 0) return {};
  MemoryBlock* m = block_of(address);
  if (m == nullptr) return {};
  const std::size_t offset = static_cast<std::size_t>(std::int64_t{address} - m->base);
  if (offset + static_cast<std::size_t>(n) > m->words.size()) return {};
  return std::span<std::int32_t>(m->words).subspan(offset, static_cast<std::size_t>(n));
}

std::int32_t block_size(std::int32_t address) {
  MemoryBlock* m = block_of(address);
  return m != nullptr && m->base == address ? static_cast<std::int32_t>(m->words.size()) : 0;
}

bool CopyAbsWords(std::int32_t base, std::int32_t offset, std::span<std::int32_t> array,
                  std::int32_t n, std::int32_t direction) {
  if (n < 0 || static_cast<std::size_t>(n) > array.size()) return false;
  if (n == 0) return true;
  const std::int64_t address = std::int64_t{base} + offset - 1;
  if (address < 1 || address > std::numeric_limits<std::int32_t>::max()) return false;
  const auto words = abs_words(static_cast<std::int32_t>(address), n);
  if (words.empty()) return false;
  if (direction != 0)
    std::copy_n(array.begin(), n, words.begin());
  else
    std::copy_n(words.begin(), n, array.begin());
  return true;
}

}  // namespace blm
