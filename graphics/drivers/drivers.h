// Entries of the drivers of this system (see contract.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// Device code 1: every operation does nothing.
void DRNULL(std::int32_t& operation);
// PostScript/EPSF files, device code 90.
void DRPOST(std::int32_t& operation);
// Common body of the drivers that are not present: CODE names the driver in
// four letters.
void DRNIMP(std::int32_t& operation, std::string_view code);
// Entry of every driver number whose driver is not present; it names the
// driver by the number it was reached with.
void DRSTUB(std::int32_t& operation);
// Four-letter code of the driver that is not present behind driver number
// K; empty when K leads to a present driver.
std::string_view absent_driver_code(std::int32_t k);

// Identification of the library of the absent drivers.
void GRXDUM(std::string& tag, std::string& description, std::string& version, std::string& text4,
            std::string& text5, std::string& date);

}  // namespace blm
