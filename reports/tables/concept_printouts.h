// Structure concept and concept attribute printouts. Both renumber the
// concept records 1, 2, ... in database order before they print, and the
// numbers stay stored in the model.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// Structure concepts: asks "PRINT OPTION" (and "CONCEPT OPTION" or "JOINT
// OPTION") itself, then prints one line per selected concept. Only SCREEN
// is read; the other arguments are the ones PRINT passes to its concept and
// soil printouts (page length, "F" with 2 decimals, item 28 with D1).
void PRISCO(std::int32_t screen, std::int32_t page_length, std::string_view letter1,
            std::int32_t decimals1, std::string_view letter2, std::int32_t decimals2);

// Concept attributes: asks "PRINT OPTION" (HYDRODYNAMIC, STABILITY, PILE)
// itself, then prints the attribute records of that group, three pairs to
// a line. Arguments as PRISCO.
void PRICAT(std::int32_t screen, std::int32_t page_length, std::string_view letter1,
            std::int32_t decimals1, std::string_view letter2, std::int32_t decimals2);

}  // namespace blm
