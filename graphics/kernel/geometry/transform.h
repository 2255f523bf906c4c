// Coordinate systems: user coordinates go through the current 4x4
// transformation to window coordinates (where clipping happens and every
// coordinate instruction is sent); the window maps onto the viewport in
// normalised device coordinates, per axis.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/kernel/state.h"

namespace blm {

// API routines.
void WINDW(const std::array<float, 4>& w);
void VPORT(const std::array<float, 4>& v);
void BGNTRN();
void ENDTRN();
void IDEN();
void SAVTRN(Matrix4& m);
void USRWIN(float xu, float yu, float zu, float& xw, float& yw, float& zw);
void WINUSR(std::int32_t irec, float xw, float yw, float zw, float& xu, float& yu, float& zu);
void WINNDC(float xw, float yw, float zw, float& xn, float& yn, float& zn);
void NDCWIN(float xn, float yn, float zn, float& xw, float& yw, float& zw);
void DATWIN(std::array<float, 6>& w);

// Workers. WINSET and VPTSET take N axes with (min, max) per axis; a
// degenerate axis refuses the whole call (error 15) and changes nothing.
void WINSET(std::int32_t n, const float* bounds);
void VPTSET(std::int32_t n, const float* bounds);
void TRNIDN(Matrix4& m);
void TRNMUL(const Matrix4& a, const Matrix4& b, Matrix4& c);
// Q := M * P (Q may be P). Inline, as every point of the line pipeline
// goes through it.
inline void TRNVEC(const float* p, const Matrix4& m, float* q) {
  float r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
  for (int i = 0; i < 4; ++i) q[i] = r[i];
}
// Work point of the line pipeline := M * work point.
void TRNPNT();
// Composes the work matrix into the current transformation (it acts first).
void TRNCMP();
// Inverts A in place; STATUS 0, or -1 when singular.
void TRNINV(Matrix4& a, std::int32_t& status);

}  // namespace blm
