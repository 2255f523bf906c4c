// Views: ten viewport slots, each with an eye direction, an axonometric
// projection built from it, a picture scale and a model centre. Together
// they give the slot's complete viewing matrix, model -> surface units:
//   translation to the window centre . picture scale . axonometric matrix
//   . translation by minus the model centre.
// View I of the N views (1, 2 or 4) lives in slot I. Slots 1, 3 and 7 are
// zoomed and reset together; in develop mode, slots 8 and 10.
//
// Slot numbers are 1..10; another number ends the run naming the routine.
// Matrices are 4 x 4 by columns (PicMatrix, state.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "picture/state.h"

namespace blm {

void DEFEYE(const std::array<float, 3>& eye);
// Eye directions of views 1..N (three reals each) with up axes IAX(1..N).
void VIEINI(std::span<const float> eyes, std::span<const std::int32_t> iax, std::int32_t n);
void VIESET(std::span<const std::int32_t> iax, std::int32_t n);
void GEYEDR(std::int32_t i, std::array<float, 3>& eye);
// Stores E as slot I's eye direction and rebuilds its matrices; an eye
// direction no longer than the length tolerance is refused (message -2001)
// and the slot keeps its eye direction and matrices.
void PEYEDR(std::int32_t i, const std::array<float, 3>& e, std::int32_t iax);
// Axonometric matrix: rows screen x, screen y and the unit eye direction.
// False, A unchanged, when |E| is not greater than TOL.
bool AXONY(const std::array<float, 3>& e, float tol, std::int32_t iax, PicMatrix& a);
std::int32_t NUMVPT();
// Scale record of slot I: model centre C and reference length S (the model
// length spanning the smaller side of the window).
void SCLTRN(float s, const std::array<float, 3>& c, std::int32_t i);
void CMPSCL(float d, std::int32_t i);
void VPTTRN(std::int32_t i);
void SETPRJ(std::int32_t i, const PicMatrix& m);
// Rotation about model axis IAX (1, 2, 3; other values: 1) by ANG degrees;
// ANG is overwritten with its value in radians. R is 3 x 3 by columns.
void ROTMAT(std::int32_t iax, float& ang, std::array<float, 9>& r);
// MODE 0: about the screen axes; other modes: about the model axes.
void ROTVIE(std::int32_t i, const std::array<float, 9>& r, std::int32_t mode);
void DVLMOD(std::int32_t& ierr);
void DRWVPB();
void VPTMRG();
void VPTSIZ(float x, float y, float r6, std::int32_t i);
// Plot scale of slot I: IFORM 0 the scale is 1 : SC with shrink factor F,
// IFORM 1 the scale is SC.
void PLTSCL(float a, float b, std::int32_t i, std::int32_t& iform, float& sc, float& f);
void PLTWIN(const std::array<float, 4>& w, float s, std::int32_t i, PicMatrix& mold);
void REMAPV(const std::array<float, 4>& w, float s, std::int32_t i, PicMatrix& mold);
// W = (x1, x2, y1, y2).
void SETWIN(const std::array<float, 4>& w, std::int32_t i);
void GETWIN(std::int32_t i, std::array<float, 4>& w);
void VPTBOX(std::int32_t i);
void GVIEWD(std::int32_t i, std::array<float, 3>& d);
void XFMPNT(const PicMatrix& m, const float* p, float* q);
// B(i, j) := S A(i, j) for rows 1..N-1, row N := (0, ..., 0, 1); B may be A.
void SCLMAT(float s, const float* a, std::int32_t n, float* b);
float GVPSCL(std::int32_t i);
// Flag K of slot I: 1 active, 2 selected.
std::int32_t GVPFLG(std::int32_t i, std::int32_t k);
void SVPFLG(std::int32_t i, std::int32_t k, std::int32_t v);
std::int32_t GVPUNZ(std::int32_t i);
void SVPUNZ(std::int32_t i, std::int32_t v);
std::int32_t ZOOMED();
void SZOOMD(std::int32_t v);
std::int32_t GDVLMD();
// Line-style number K (1..10).
std::int32_t GLSTYL(std::int32_t k);
void DEVSCF();
float GDEVSF();

// The view record of slot I (1..10); another I ends the run naming ROUTINE.
ViewSlot& view_slot(std::int32_t i, std::string_view routine);

}  // namespace blm
