// Soil data printout: soil types and the soil data at Z levels.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// Asks "SOIL-DATA OPTION" and prints the chosen table, then asks again until
// END, an abort or END at the page prompt. Only SCREEN is read; the other
// arguments are those PRINT passes (page length, "F" with 2 decimals, item
// 28 with D1).
void PRISOI(std::int32_t screen, std::int32_t page_length, std::string_view letter1,
            std::int32_t decimals1, std::string_view letter2, std::int32_t decimals2);

}  // namespace blm
