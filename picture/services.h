// Small services of the picture module: the item extent table (the 3-D box
// of a drawn model item, tested against the window), the writers of the
// picked-item registry, segment numbers for the fixed picture roles, and
// device sizes and character sizes for panel texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blm {

// Item extent table: keys (K1, K2), data the item's max and min corner.
// Recording runs from EXTBGN to EXTSAV.
void EXTRST();
void EXTNEW();
void EXTBGN(std::int32_t k1, std::int32_t k2);
void EXTADV(const std::array<float, 3>& p);
void EXTADD(float x, float y, float z);
void EXTSAV();
void EXTMRG(std::int32_t k1, std::int32_t k2);
// 1 when there is no table or no entry; else whether the stored box is
// visible (its corners then widen the picture extent).
std::int32_t EXTTST(std::int32_t k1, std::int32_t k2);
void EXTDEL(std::int32_t k1, std::int32_t k2);
// Diagonal of the stored box on the surface in resolution steps (0 when
// there is none).
std::int32_t EXTSIZ(std::int32_t k1, std::int32_t k2);
bool EXTVIS(const std::array<float, 3>& max, const std::array<float, 3>& min);

// Picked-item registry: registers item (K1, K2) drawn in segment SEG under
// name NAMENO with its two colours; it becomes the current record.
void PSGREG(std::int32_t k1, std::int32_t k2, std::int32_t seg, std::int32_t nameno,
            std::int32_t col1, std::int32_t col2);
// A new pick name in the current segment for the current record, with the
// item values V (one, or three for KIND 3); returns the name number.
std::int32_t PSGNAM(std::span<const std::int32_t> v, std::int32_t kind);
// Handles of the registry's item-key, name and record tables (0 none).
std::array<std::int32_t, 3> registry_tables();
// Empties the registry: counters 0, tables made anew.
void reset_registry();

// Segment number of picture role ROLE.
void BUFNUM(std::int32_t role, std::int32_t& nseg);
// Restarts the segment numbers at 100.
void restart_segments();
void SELPBF(std::int32_t& x);
std::int32_t GPKMOD();
// Device data items 1, 2, 4, 5 and 7 of the current device.
void DEVSIZ(float& r1, float& r2, float& r4, float& r5, float& r7);
void PCHSIZ(float size);
void PNLCHS();

}  // namespace blm
