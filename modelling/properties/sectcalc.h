// Cross-section property calculators: the 14 general section properties
// (and, for every profile but the pipe, the centroid) computed from a
// profile's dimensions. Pure arithmetic in 32-bit reals, step by step in the
// order of the formulas, or in double, each property rounded once, where a
// 32-bit step leaves the range of the float; a property that does not fit
// a 32-bit real comes out as an infinity. They ask, report and check
// nothing, so the caller (the section dialogs) must keep every divisor
// above zero.
//
// DIMS is the profile's dimension list in the order the section record
// stores it from value 25 on (DIMS[0] is value 25). VALUES is the section
// parameter vector, VALUES[0] being value 1 (AREA); the calculators write
// values 1-14 (SCTPIP) or 1-16 (all others) and nothing else.
#pragma once

#include <span>

namespace blm {

// PIPE: inner diameter (not read), DY, T, SFY, SFZ. Values 15 and 16 untouched.
void SCTPIP(std::span<const float> dims, std::span<float> values);
// I: H, TY, BT, TT, BB, TB, SFY, SFZ.
void SCTIOR(std::span<const float> dims, std::span<float> values);
// UNSYM.-I: H, TY, BT, B1, TT, BB, B2, TB, SFY, SFZ.
void SCTUSI(std::span<const float> dims, std::span<float> values);
// CHANNEL: H, TY, BY, TZ, SFY, SFZ, (not read), K (>= 0.5 web POSITIVE).
void SCTCHN(std::span<const float> dims, std::span<float> values);
// BOX: H, TY, TB, TT, BY, SFY, SFZ.
void SCTBOX(std::span<const float> dims, std::span<float> values);
// BAR: H, BB, BT, SFY, SFZ.
void SCTBAR(std::span<const float> dims, std::span<float> values);
// L: H, TY, BY, TZ, SFY, SFZ, K.
void SCTLSC(std::span<const float> dims, std::span<float> values);
// DOUBLE-BOTTOM: H, TY, TB, TT, BY, SFY, SFZ (an I whose flanges are the
// plates, plus the closed cell in torsion).
void SCTDOB(std::span<const float> dims, std::span<float> values);

}  // namespace blm
