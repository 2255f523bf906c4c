// Entries of the drivers of this system (see contract.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/drivers/contract.h"

namespace blm {

// Device code 0 (and every driver number outside the table): records the
// open segment into the picture buffer for INSERT.
void DRUMEM(std::int32_t& operation);
// Device code 1: every operation does nothing.
void DRNULL(std::int32_t& operation);
// PostScript/EPSF files, device code 90.
void DRPOST(std::int32_t& operation);
// Its draw entry (contract.h).
std::int32_t post_draws(const DrawPoint* p, std::int32_t n, std::int32_t& status);
// The graphics command journal, device code 8.
void DRJRNL(std::int32_t& operation);
// The pen-plotter family (HP-GL), one body for device codes 4, 9, 18, 80
// and 83.
void DRPL05(std::int32_t& operation);
void DRPL10(std::int32_t& operation);
void DRPL18(std::int32_t& operation);
void DRPL44(std::int32_t& operation);
void DRPL47(std::int32_t& operation);
// HP-GL/2, plain or in a PCL job, device code 93.
void DRHPG2(std::int32_t& operation);
// The neutral plot file, device code 13.
void DRPLTF(std::int32_t& operation);
// CGM metafiles in the character, binary or clear-text encoding, device
// code 35.
void DRCGMF(std::int32_t& operation);
// Its draw entry (contract.h).
std::int32_t cgm_draws(const DrawPoint* p, std::int32_t n, std::int32_t& status);
// The screen: device windows on the window layer, device code 72.
void DRWSCR(std::int32_t& operation);
// The printer: pages on the default printer, device code 6.
void DRWPRT(std::int32_t& operation);
// The screen driver's check of the abort hot key: CODE positive when it
// was pressed and the user confirmed the abort, else 0.
void CheckAbortCommand(std::int32_t& code);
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
