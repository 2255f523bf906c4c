// Element tables of the current super element: basic data, local
// coordinate systems, eccentricities and hinges. Elements are walked by
// internal number; with a non-zero selection DIGIT an element is printed
// only when that digit of its tag equals MARK. Each printout follows the
// page frame (reports/page_frame.h) and ends early on END at the window
// prompt or an abort. A mode code other than the one listed is a system
// error under the routine's name.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// Mode 3. Letter/decimals A: the section's height, diameter or thickness;
// B: the length of the flexible part.
void PRIELB(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter_a, std::int32_t decimals_a, std::string_view letter_b,
            std::int32_t decimals_b, std::int32_t digit, std::int32_t mark);

// Mode 1. TOL: the unit-vector tolerance of the computed axes.
void PRIELL(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit, std::int32_t mark,
            float tol);

// Mode 1.
void PRIELE(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark);

// Mode 1.
void PRIELH(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark);

}  // namespace blm
