// Columns 9 to 45 of a basic-element row (type, material, section number,
// section type and the section's main dimension), shared by the basic
// element table and the one-line element printout of the pick info.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm::element_fields {

// Vector element (from 1) of a section's main dimension by section kind:
// 26 for PIPE (outer diameter), 1 for THICKNESS, 25 for the other kinds up
// to 11; 0 for GENERAL and kinds outside 1..11.
std::int32_t section_dimension_element(std::int32_t kind);

// Element type in columns 9-14: its name, else its number (blank for 0),
// with "/N" in columns 14-15 for a non-structural beam of type 15.
void type_field(std::string& line, std::int32_t element);

// Material number (16-22), section number (24-30), section type name
// (32-37) and main dimension (39-45, LETTER and DECIMALS). False when the
// section's kind is outside 1..11; number and type are then written, the
// type name and dimension left blank.
bool property_fields(std::string& line, std::int32_t element, std::string_view letter,
                     std::int32_t decimals);

// Element type number (attribute 207) and node count (attribute 209).
std::int32_t element_type(std::int32_t element);
std::int32_t node_count(std::int32_t element);

}  // namespace blm::element_fields
