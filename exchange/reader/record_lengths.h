// How many values a record of the interface file holds, as the writer
// writes it: fixed by the record's name, or by values in it (a length
// field, a count, an option, an element type). A record that holds more
// or fewer lines of values than that has lost a line, gained one (a
// continuation line where no record goes on) or had lines swapped with
// another record: it is damaged, whatever its values look like.
//
// Counts are read from the raw values, never through the integer fields
// of the handlers, so that a count out of range is named here as the file
// holds it and notes nothing for the handler's checks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm::reader {

struct RecordLength {
  enum class Rule : std::uint8_t {
    Free,     // not fixed here: a layout this reader does not know, or a
              // value its handler refuses with a message of its own
    Fixed,    // VALUES values called for
    Illegal,  // value FIELD, a count, is none the record can hold
  };
  Rule rule = Rule::Free;
  std::int64_t values = 0;
  // The value that fixes the length (from 1); 0 when the name does, or
  // when WHAT names several values.
  std::size_t field = 0;
  std::string_view what;  // that value's name, or the values that fix it
  // The padding of the last line must be zeros (else its handler counts
  // the values there itself).
  bool padded = true;
};

// Lines of card images that VALUES values take.
constexpr std::int64_t lines_for(std::int64_t values) { return (values + 3) / 4; }

// The length a record's name fixes.
RecordLength named_length(std::int64_t values);

// Value K, named WHAT, gives the record's number of values, LOW to HIGH.
RecordLength length_field(std::span<const float> data, std::size_t k, std::string_view what,
                          std::int64_t low, std::int64_t high);

// Value K, named WHAT, counts LOW to HIGH items of PER values after BASE
// values.
RecordLength counted_length(std::span<const float> data, std::size_t k, std::string_view what,
                            std::int64_t low, std::int64_t high, std::int64_t base,
                            std::int64_t per);

// Sections of KIND 1 to 11 ("GBEAMG" to "GDOBO").
RecordLength section_length(std::int32_t kind);

// "GECC": 3 or 5 values by its option.
RecordLength gecc_length(std::span<const float> data);

// "BRIGAC", "BRIGVE": 14 values, 20 when complex.
RecordLength rigid_body_length(std::span<const float> data);

// The material record NAME (blank-padded or trimmed).
RecordLength material_length(std::string_view name, std::span<const float> data);

// Node loads: 6 values and the values of the node's degrees of freedom,
// twice when complex.
RecordLength node_load_length(std::span<const float> data);

// Element loads of CODE 1 "BEUSLO" to 5 "BEISTE".
RecordLength element_load_length(std::int32_t code, std::span<const float> data);

// General sandwiches of CODE 2 "GSLAYER" to 5 "GSEPSPEC".
RecordLength sandwich_length(std::int32_t code, std::span<const float> data);

// "GELMNT1": 4 values and the nodes of its element type (free for a type
// of any node count, and for a type the handler refuses). A node number
// in the padding is the handler's to name, as a wrong number of nodes.
RecordLength element_length(std::span<const float> data);

// "GELREF1": 12 values, a list per node for each of values 9 to 11 that
// asks for one, and three unit-vector numbers when value 12 does on a beam
// (on other types the handler refuses it); the node count and type are
// those of the element made for value 1 (free without one).
RecordLength reference_length(std::span<const float> data);

// Refuses the record for its length: a count that is none ("ILLEGAL VALUE
// OF" naming it as the file holds it, GIVEN), or the VALUES in LINES it
// holds against those LENGTH calls for (GIVEN the value of the field that
// fixes it, if one does). The reader then names the record and its line.
void report_length(const RecordLength& length, float given, std::int64_t values,
                   std::int64_t lines);

// Refuses the record for value K, V, not 0.0 behind the values LENGTH
// calls for, in the padding of its last line.
void report_padding(const RecordLength& length, float given, std::size_t k, float v);

}  // namespace blm::reader
