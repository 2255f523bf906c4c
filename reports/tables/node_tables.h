// Node tables of the current super element: coordinates, masses, boundary
// conditions, linear dependencies and initial conditions. With a non-zero
// selection DIGIT a node is printed only when that digit of its tag equals
// MARK. Each printout follows the page frame (reports/page_frame.h) and ends
// early on END at the window prompt or an abort.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// Mode 3. OPTION 0 prints the stored coordinates (FRAME, 12 reals, unused);
// the callers pass only 0.
void PRINDC(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit, std::int32_t mark,
            std::int32_t option, std::span<const float, 12> frame);

// Mode 3; nodes without mass are left out.
void PRINDM(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark);

// Mode 5 (codes as text) or 6 (codes as digits).
void PRINDB(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::int32_t digit, std::int32_t mark);

// Mode not checked (the callers pass 3).
void PRINDL(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark);

// Mode 3.
void PRIIC2(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark);

}  // namespace blm
