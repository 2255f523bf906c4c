// The segment index of a buffer area: a B+-tree from segment key to the word
// number of the segment record, kept in the area's own node region, which
// grows downward from the trailer. Blocks are addressed by their (negative)
// word offset from the trailer's first word.
//
// Every operation works on the area's trailer and leaves the search path in
// the kernel's index cursor (state.h), valid until the next operation.
#pragma once

#include <cstdint>

#include "graphics/kernel/segments/area.h"

namespace blm {

inline constexpr std::int32_t kNodeWords = 53;
inline constexpr std::int32_t kIndexHeaderWords = 10;
inline constexpr std::int32_t kNodeEntries = 24;

// A fresh index: header block and an empty leaf root (63 words of region).
void index_init(Area& a);
// True when KEY is in the index; the cursor holds the entry or the position
// after which KEY belongs.
bool index_search(Area& a, std::int32_t key);
// Reads (WRITE false) or writes the record word number of KEY; false when
// KEY is not in the index.
bool index_get(Area& a, std::int32_t key, std::int32_t& value, bool write);
// Inserts (KEY, VALUE) at the cursor's position, after a search of its own
// when SEARCH is set. The key must not be in the index.
void index_insert(Area& a, std::int32_t key, std::int32_t value, bool search);
// Removes the entry at the cursor (the last search must have found it).
void index_delete(Area& a);
// The entry after the cursor, or with SEEK the first entry whose key is
// greater than KEY; false at the end.
bool index_next(Area& a, std::int32_t& key, std::int32_t& value, bool seek);
// Words to keep free for one insertion that splits every level.
std::int32_t index_reserve(Area& a);
// Offset of a block of N words: a freed node, else N more words of region.
std::int32_t index_alloc(Area& a, std::int32_t n);
// Current low mark of the node region (0 fresh, negative as it grows).
std::int32_t index_low_mark(Area& a);

}  // namespace blm
