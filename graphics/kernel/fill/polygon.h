// Polygons with a fill code: 1 solid, 2 outline, 3 and above a hatch or a
// pattern index (interior attributes decide which). Devices fill, hatch or
// pattern what they can from definitions sent to them; for the rest the
// kernel clips the polygon and generates hatch lines or pattern rows.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

void POLY(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t fill);
void POLY3(std::span<const float> x, std::span<const float> y, std::span<const float> z,
           std::int32_t n, std::int32_t fill);
void PITYP(std::int32_t type);
void PISIZ(float sx, float sy, float sh);
void PIREF(float x, float y);
void HTCDEF(std::int32_t index, float angle);

// Sends the definition of hatch (KIND 1) or pattern (KIND 2) INDEX 3..10 to
// the current device and marks it sent for the slot.
void FILDEF(std::int32_t kind, std::int32_t index);
// Clips the work point as the next vertex: PEN 0 first, 1 next, -1 close;
// COLLECT 0 emit, 1 collect, 2 both (into the clipped set).
void POLCLP(std::int32_t pen, std::int32_t collect);

}  // namespace blm
