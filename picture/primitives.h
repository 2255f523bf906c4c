// Drawing primitives: moves and draws to 3-D model points through the
// viewing matrix of the drawing slot (clipped in a zoomed slot), filled
// polygons with an outline lifted towards the eye, texts, integers and
// value labels at the current point of each active slot, character sizes in
// millimetres, and the coordinate-axes symbol. The picture extent collects
// every model point drawn.
//
// Sizes in millimetres become surface units by x 0.001 / (device datum 4,
// metres per surface unit), so they do not change with zoom.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// Move (IFLAG 0) or draw with line mode IFLAG to model point P. Allocates
// nothing.
void MOVDRW(std::span<const float, 3> p, std::int32_t iflag);
// Polygon of N (1..30) model points P (3 reals each): MODE / 2 non-zero
// fills it (colour IFILL unless 0, polygon flag IPOLY), an odd MODE takes
// only the corners of corner and mid-side nodes; outline in colour ILINE
// with line mode LSTYLE.
void DRAWPL(std::span<const float> p, std::int32_t n, std::int32_t mode, std::int32_t ifill,
            std::int32_t iline, std::int32_t lstyle, std::int32_t ipoly);
// Q := P through slot I's viewing matrix; I <= 0 takes the first active slot
// (returned in I for -1).
void PRJPNT(const std::array<float, 3>& p, std::int32_t& i, std::array<float, 3>& q);
void PICEXT(float x, float y, float z);
// The picture extent so far; false while no point was drawn.
bool picture_extent(std::array<float, 3>& min, std::array<float, 3>& max);
// Marks the picture extent empty.
void clear_picture_extent();
// Clips A -> B against the edge box EDGES (left, top, right, bottom): IRES
// -1 when nothing is visible, else 0 with A the visible start and C the
// visible end. Points on an edge count as inside. Allocates nothing.
void CLPSEG(float* a, const float* b, const std::array<float, 24>& edges, float tol, float* c,
            std::int32_t& ires);
// Out-codes of P: left, below, right, above (x < x1, y < y1, x > x2, y > y2),
// and inside (all four 0).
void OUTCOD(const std::array<float, 24>& edges, const float* p, std::array<std::int32_t, 5>& code);
void SETCHS(float size);
float GRATIO(std::int32_t k);
void SCRSIZ(std::int32_t k, float v);
float GCRSIZ(std::int32_t k);
void DRWTXP(float dx, float dy, float dz, std::string_view text, std::int32_t nch);
void DRWNUM(std::int32_t inum, std::int32_t ndig);
void DRWLBL(std::span<const std::int32_t> text, std::int32_t n);
// Value labels at N model points P with values V, offset (DX, DY, DZ) mm,
// NDEC decimals in E (IFMT 1) or F (IFMT 2) form; one label at the centroid
// when all values lie within TOL of the first.
void DRWVAL(std::span<const float> p, std::span<const float> v, std::int32_t n, float dx, float dy,
            float dz, std::int32_t ndec, std::int32_t ifmt, float tol);
void DRWAXS();
void AXLAB(std::int32_t k);
float ONEVAL();

// Millimetres on the device in surface units of the current device.
float mm_to_surface(float mm);

}  // namespace blm
