// Kernel hatching and patterning of a polygon that the device cannot fill
// itself: hatch lines become moves and draws, pattern spans become span or
// pixel-row instructions. One scan-line engine serves both.
#pragma once

#include <cstdint>

#include "graphics/kernel/state.h"

namespace blm {

// The polygon (N points, the first not repeated, user coordinates) is
// changed in place.
void HATFIL(float* x, float* y, float* z, std::int32_t n, bool two_d);
void PATFIL(float* x, float* y, float* z, std::int32_t n, bool two_d);
// MODE 1 hatch lines, 0 pattern spans.
void SCNFIL(std::int32_t mode, float* x, float* y, float* z, std::int32_t n);
// One span of row Y from XL to XR (z at both ends) as pixel rows.
void PATROW(float xl, float xr, float y, float zl, float zr);
// The polygon's plane frame (MODE 2), and for MODE 1 also the matrix from
// raster units back to the plane. IERR 1 on failure.
void POLPLN(std::int32_t mode, const float* x, const float* y, const float* z, std::int32_t n,
            bool two_d, std::int32_t& ierr);
// The frame that turns normal N into the third axis, into the work matrix.
void NRMFRM(std::int32_t mode, float nx, float ny, float nz);
// Window coordinates to device raster units.
void RASMAT(Matrix4& m);

// Table entry 3..10 that a fill index stands for.
std::int32_t table_index(std::int32_t index);

}  // namespace blm
