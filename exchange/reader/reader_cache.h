// What the reader's handlers look up once per element or concept record:
// unit vectors, concepts and concept attributes by their numbers in the
// file, and the properties an element refers to. The model database finds
// concepts and attributes only by walking every record, and properties by a
// key search each time; so each handler that makes one remembers it here,
// and the handlers that refer to it look here first.
//
// Invariant: an entry is the first record (or unit vector) made under that
// number (and kind) since the table was last cleared; in the new model that
// READ fills, where nothing that the table holds is deleted while reading,
// that is the first in database order, which is the one the look-up must
// give. The reader clears the table when it starts and when it ends.
//
// The unit vectors of "GUNIVEC" live here only: they serve the "GELREF1"
// records of the same read and are gone when it ends, so they need not be
// made in the model and deleted again.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace blm::reader {

// The unit vectors of a read by number, the first of each number kept.
// Files number them 1, 2, 3, ... (one per beam), so a number indexes a
// table; a number far beyond those remembered goes to a map instead. Equal
// vectors come in runs (beams of one direction): a run shares one entry.
// Memory: 4 bytes a number and 12 a run, not a map node a vector.
class UnitVectorTable {
 public:
  void remember(std::int32_t number, const std::array<float, 3>& vector);
  // The vector numbered NUMBER into VECTOR; false when there is none.
  bool find(std::int32_t number, std::array<float, 3>& vector) const;
  void clear() { *this = UnitVectorTable{}; }

 private:
  std::vector<std::array<float, 3>> vectors_;          // by run
  std::vector<std::int32_t> by_number_;                 // run + 1 by number (0: none)
  std::unordered_map<std::int32_t, std::int32_t> far_;  // run + 1 of the others
  std::int64_t count_ = 0;                              // numbers remembered
};

// What a record of the file makes that others refer to by number.
enum class Made : std::uint8_t {
  Other, Material, Section, Sandwich, Hinge, Eccentricity, Transformation, Concept
};

struct ReaderCache {
  UnitVectorTable unit_vectors;
  std::unordered_map<std::int32_t, std::int32_t> concepts;      // number -> concept
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> attributes;  // (kind, number)
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> sandwiches;  // (kind, number)
  // Properties found by number: (element reference code, number) -> record.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> properties;
  // Joint and segment concepts still without their node or element: number
  // -> the last line of their "SCONCEPT".
  std::map<std::int32_t, std::int32_t> meshless;
  // The member types of the sets, as (set number, member type), that a
  // "GSETMEMB" has declared: by its record of index 1, or by the first
  // member of a later record met before it.
  std::set<std::pair<std::int32_t, std::int32_t>> typed_sets;
  // A "GSETMEMB" whose set number can name no set (refused when the record
  // is taken) may have been the one a "TDSETNAM" names (pass 3 on).
  bool set_members_lost = false;
  // Set numbers whose "TDSETNAM" gives an empty name.
  std::set<std::int32_t> sets_named_empty;
  // Nodes still without their "GCOORD": by internal number, the line of
  // their "GNODE" (0: placed, or no node).
  std::vector<std::int32_t> unplaced;
  // The first integer field of the record in hand whose value lies outside
  // the 32-bit range (or is no number): its value number (0: none) and the
  // value. The reader refuses the record by it once the handler is done.
  struct IntegerOverflow {
    std::size_t field = 0;
    float value = 0.0f;
  } overflow;
  // What refused records of this read would have made, by kind and
  // number: a reference to one of them that names nothing is the refused
  // record's fault, not the referring one's.
  std::set<std::pair<Made, std::int32_t>> refused;
  // A node or element record has been refused: the model numbers its
  // nodes or elements no longer as the file does.
  bool nodes_lost = false;
  bool elements_lost = false;
  // The record in hand names something that a refused record would have
  // made, or is out of step with the node numbers for that reason, and was
  // not told so (reference_told, numbering_told).
  bool untold = false;
};

ReaderCache& reader_cache();

// Everything forgotten.
void reset_reader_cache();

// The concept numbered NUMBER, and the attribute record of KIND numbered
// NUMBER: from the table, else the first in database order (remembered
// then); null when there is none.
std::int32_t concept_numbered(std::int32_t number);
std::int32_t attribute_numbered(std::int32_t kind, std::int32_t number);

// Remembers VALUE under KEY unless the key is taken (the first stays).
template <class Map, class Key, class Value>
void remember(Map& map, const Key& key, const Value& value) {
  map.try_emplace(key, value);
}

}  // namespace blm::reader
