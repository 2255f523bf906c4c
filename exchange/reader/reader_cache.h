// Look-ups that the reader's handlers make once per element or concept
// record: unit vectors, concepts and concept attributes by their numbers in
// the file. The model database finds these only by walking every record, so
// each handler that creates one remembers it here, and the handlers that
// refer to it look here first (and walk the records only when it is not
// here).
//
// Invariant: an entry is the first record made under that number (and
// kind) since the table was last cleared; in the new model that READ fills,
// where nothing is deleted while reading, that is the first record in
// database order, which is the one the look-up must give. The reader clears
// the table when it starts and when it ends, and DELSCK clears the unit
// vectors when it deletes them.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace blm::reader {

struct ReaderCache {
  std::unordered_map<std::int32_t, std::int32_t> unit_vectors;  // number -> record
  std::unordered_map<std::int32_t, std::int32_t> concepts;      // number -> concept
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> attributes;  // (kind, number)
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> sandwiches;  // (kind, number)
};

ReaderCache& reader_cache();

// Everything forgotten.
void reset_reader_cache();

// The concept numbered NUMBER, and the attribute record of KIND numbered
// NUMBER: from the table, else the first in database order (remembered
// then); null when there is none.
std::int32_t concept_numbered(std::int32_t number);
std::int32_t attribute_numbered(std::int32_t kind, std::int32_t number);

// Remembers RECORD under KEY unless the key is taken (the first stays).
template <class Map, class Key>
void remember(Map& map, const Key& key, std::int32_t record) {
  map.try_emplace(key, record);
}

}  // namespace blm::reader
