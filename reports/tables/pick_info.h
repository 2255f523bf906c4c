// Printout of a node or element picked in the picture window with the INFO
// button on, always to the print window.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// TEXT: the picked item's number; KIND 10 node, 20 element; PICK_MODE 1 the
// full tables of the item, 2 one line with the distance (nodes) or angle
// (elements) to the item picked before in mode 2. Any other kind or mode, or
// a text that is not a whole number: nothing printed.
void PICKIN(std::string_view text, std::int32_t kind, std::int32_t pick_mode);

// Mode 3, print window only: the marked nodes' coordinates, each followed by
// its distance to the node in PREVIOUS (then set to the node printed).
// UNUSED1 and UNUSED2 are not read.
void PRINDD(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit, std::int32_t mark,
            std::int32_t unused1, std::int32_t unused2, std::int32_t& previous);

// Mode 3, print window only: the marked beam's basic data, followed by its
// angle to the element in PREVIOUS (then set to the element printed).
void PRIEL2(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter_a, std::int32_t decimals_a, std::string_view letter_b,
            std::int32_t decimals_b, std::int32_t digit, std::int32_t mark,
            std::int32_t& previous);

}  // namespace blm
