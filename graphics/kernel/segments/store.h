// The segment store: a pseudo-driver beside the driver dispatch. While a
// segment record is open it packs the instructions of the open segment into
// the record as 16-bit values; it reacts to the instructions that change
// stored segments (delete, visibility, priority, move) and to the picture
// update state; and it is the entry of replay and hit testing.
//
// Record layout (word 0 = the record's first word):
//   0 length (while open: the free length at its begin)   1 segment tag
//   2 device window   3 priority   4, 5 x and y translation (1/8192 NDC)
//   6.. instruction stream: values packed two to a word, low half first.
// Coordinates are stored in 1/8192 NDC: three values (word, X, Y) when both
// lie in 0..32767, else five (word + 1024, then per coordinate its quotient
// by 16384 as a signed 16-bit value and its remainder 0..16383), so points
// left of or below the picture keep their place.
#pragma once

#include <cstdint>

namespace blm {

// Operations: 2 the instruction in the operand block; 4 the control request
// (66 storage location, 68 record location, 69 words used); 6 draw the
// current device window; 8 highlight (operand words 1 segment, 2 value, 3
// area, 4 record); 5, 7, 9 hit tests.
void PICSTO(std::int32_t operation);

// Copies the staged words of the record being written into its area.
void store_flush();
// True when AREA and RECORD are the record being written.
bool being_written(std::int32_t area, std::int32_t record);

// Picture update state of the current slot (-1 unset, 0..3).
std::int32_t& update_state();

// Coordinate V in stored units, rounded half up and kept in the range the
// long form holds.
std::int32_t stored_units(double v);

}  // namespace blm
