// Memory library STOVAK: word-addressed dynamic memory and in-memory B-tree
// tables.
//
// Word memory hands out blocks of 32-bit words identified by their offset
// in a word space owned by this library: block words are base[off],
// base[off + 1], ... base[off + n - 1]. Offset 0 means no block. Offsets stay
// valid until the block is freed, and so do the addresses of its words (the
// space never moves a block), so a caller may hold base.block(off) as a
// plain pointer to n contiguous words.
//
// A B-tree table maps keys of NKEY 32-bit words to NDATA data words, in key
// order (words compared as signed integers, first word first); equal keys in
// a table with duplicates are told apart by sequence numbers 1, 2, 3, ... in
// insertion order. Every node holds at most 22 entries. A table is known by
// its handle, the offset of its header in word_memory().
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace blm {

// A space of 32-bit words (std::int32_t or float) addressed by offsets.
template <class T>
class WordSpace {
  static_assert(sizeof(T) == 4, "word spaces hold 32-bit words");

 public:
  static constexpr int kSlotBits = 16;
  static constexpr std::int32_t kSlotWords = std::int32_t{1} << kSlotBits;

  WordSpace();
  ~WordSpace();
  WordSpace(const WordSpace&) = delete;
  WordSpace& operator=(const WordSpace&) = delete;

  // Word OFF of the space. OFF must lie in a live block.
  T& operator[](std::int32_t off) { return slots_[off >> kSlotBits][off & (kSlotWords - 1)]; }
  // Address of word OFF; the words of a block are contiguous from its offset.
  T* block(std::int32_t off) { return &(*this)[off]; }

  // A block of N words (contents undefined); 0 when no memory is left.
  // N = 0 gives a valid empty block.
  std::int32_t allocate(std::int32_t n);
  // Frees the block at OFF; false when OFF is not the offset of a live block.
  bool release(std::int32_t off);
  // True when OFF lies inside storage of the space (not necessarily a live
  // block's first word).
  bool addressable(std::int32_t off) const {
    return off > 0 && slots_[off >> kSlotBits] != nullptr;
  }
  // Words of the live block at OFF, -1 when OFF is not a block.
  std::int32_t size_of(std::int32_t off) const;
  // Words in live blocks.
  std::int64_t words_in_use() const { return in_use_; }
  // Allocations that would take the words in use above LIMIT fail (for
  // tests of the out-of-memory paths; negative: no limit but the space's).
  void set_limit(std::int64_t limit) { limit_ = limit; }

 private:
  std::int32_t allocate_slots(std::int32_t words);

  std::vector<T*> slots_;  // storage of each 2^16-word slot; null: none
  std::vector<std::unique_ptr<T[]>> owned_;  // storage, by first slot
  std::int32_t bump_ = 0;  // next free offset in the current small-block slot
  std::int32_t bump_end_ = 0;
  std::unordered_map<std::int32_t, std::int32_t> live_;  // offset -> words
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> free_;  // words -> offsets
  std::int64_t in_use_ = 0;
  std::int64_t limit_ = -1;
};

extern template class WordSpace<std::int32_t>;
extern template class WordSpace<float>;

// The library's word spaces: integer words (also the home of every B-tree
// table) and real words.
WordSpace<std::int32_t>& word_memory();
WordSpace<float>& real_memory();

// N words from BASE; OFF receives their offset (0 on failure), which is
// also the result. MEMAL2 serves the model drawing, MEMAL3 the buffer pool
// of the model database; all three draw on BASE alike.
template <class T>
std::int32_t MEMAL1(std::int32_t n, WordSpace<T>& base, std::int32_t& off) {
  return off = base.allocate(n);
}
template <class T>
std::int32_t MEMAL2(std::int32_t n, WordSpace<T>& base, std::int32_t& off) {
  return MEMAL1(n, base, off);
}
template <class T>
std::int32_t MEMAL3(std::int32_t n, WordSpace<T>& base, std::int32_t& off) {
  return MEMAL1(n, base, off);
}

// Frees the block at OFF of BASE and sets OFF to 0. OFF 0 does nothing; an
// offset that is not a live block is an illegal use.
void memory_free(const char* routine, WordSpace<std::int32_t>& base, std::int32_t& off);
void memory_free(const char* routine, WordSpace<float>& base, std::int32_t& off);
template <class T>
void MEMFR1(WordSpace<T>& base, std::int32_t& off) {
  memory_free("MEMFR1", base, off);
}
template <class T>
void MEMFR2(WordSpace<T>& base, std::int32_t& off) {
  memory_free("MEMFR2", base, off);
}

// Library identification: tag, description (blank), version, two blank
// texts, date; each filled to its text's size.
void STOIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date);

// ---- B-tree tables ---------------------------------------------------------
// KEY spans hold at least NKEY words, DATA spans at least NDATA words; a
// shorter span, a handle that is no table, or a bad size is an illegal use.

// Creates an empty table with NKEY >= 1 key words and NDATA >= 0 data words;
// IUNIQ non-zero: a key is stored at most once. ITAB receives the handle, 0
// when memory ran out.
void MBTNEW(std::int32_t& itab, std::int32_t nkey, std::int32_t ndata, std::int32_t iuniq);
// The same for callers that pass an order and an option: ORDER 0 (or 22)
// and OPTION 0 are the only values; every table has order 22.
void MBTNEW(std::int32_t& itab, std::int32_t nkey, std::int32_t ndata, std::int32_t iuniq,
            std::int32_t order, std::int32_t option);
// Frees every node and the header; ITAB becomes 0. Nothing for ITAB 0.
void MBTDEL(std::int32_t& itab);
// Finds the entry with KEY: SEQ 0 (or negative) the last-inserted one, a
// positive SEQ exactly that one. FOUND 1: SEQ receives its sequence number
// and DATA its data words; FOUND 0: SEQ and DATA unchanged.
void MBTGET(std::int32_t itab, std::span<const std::int32_t> key, std::int32_t& seq,
            std::span<std::int32_t> data, std::int32_t& found);
// Inserts KEY with DATA behind any entries with the same key. INSERTED 1
// when added; 0 when a unique table already holds KEY or memory ran out
// (the table is then as before).
void MBTINS(std::int32_t itab, std::span<const std::int32_t> key,
            std::span<const std::int32_t> data, std::int32_t& inserted);
// Removes the entry with KEY and sequence SEQ (0: the last-inserted one
// with KEY); nothing when there is none.
void MBTREM(std::int32_t itab, std::span<const std::int32_t> key, std::int32_t seq);
// The entry after (KEY, SEQ) in key order into KEY, SEQ and DATA; SEQ 0 or
// negative steps past every entry with KEY. FOUND 0 at the end.
void MBTNXT(std::int32_t itab, std::span<std::int32_t> key, std::int32_t& seq,
            std::span<std::int32_t> data, std::int32_t& found);
// The first entry of the table (whatever its key words) into KEY, SEQ and
// DATA; FOUND 0 for an empty table. A walk is MBTFST, then MBTNXT with the
// KEY and SEQ just returned until FOUND is 0.
void MBTFST(std::int32_t itab, std::span<std::int32_t> key, std::int32_t& seq,
            std::span<std::int32_t> data, std::int32_t& found);
// Path search for (KEY, SEQ): NODE the leaf reached, POS the entry found
// (FOUND 1) or the entry after which the key would go (FOUND 0).
void MBTPTH(std::int32_t itab, std::span<const std::int32_t> key, std::int32_t seq,
            std::int32_t& node, std::int32_t& pos, std::int32_t& found);
// Compares search key KEY with sequence SEQ against ENTRY (NKEY key words
// followed by the entry's sequence): -1 below, 0 equal, +1 above. Equal key
// words: SEQ 0 or equal sequence gives 0, SEQ -2 sorts before every
// sequence, SEQ -1 behind every sequence.
std::int32_t MBTCMP(const std::int32_t* key, std::int32_t seq, const std::int32_t* entry,
                    std::int32_t nkey);

}  // namespace blm
