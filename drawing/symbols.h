// The drawing vocabulary of the model drawers: stroke symbols (node,
// element and direction symbols) drawn flat in the screen plane through the
// picture module's symbol protocol, in millimetre sizes that keep under
// zoom; the load arrow and the load-arrow set; the 19 element outline
// shapes drawn through model points; the shrinking of element points; the
// corner flags of three-node lines. None of them chooses a colour, a
// segment or a picture: the caller has.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blm {

using Point3 = std::array<float, 3>;

// Node symbol KIND 1..7 of SIZE mm centred on P.
void NDSYMB(std::int32_t kind, float size, const Point3& p);
// Element symbol 201 (spring) or 202 (damper) stretched from P1 to P2, or
// 203 (a line from P1 to P2 and a circle of SIZE mm round P2).
void ELSYMB(std::int32_t kind, const Point3& p1, const Point3& p2, float size);
// Direction symbol KIND 101..112 of SIZE mm at P along D; kinds 103..106
// are moved by SHIFT symbol units along their axis.
void DISYMB(std::int32_t kind, float size, float shift, const Point3& p, const Point3& d);
// One load arrow of SIZE mm along D: SENSE +1 its tip on P, -1 its head at
// the far end. A negative size mirrors it through P.
void DRWLAR(const Point3& p, const Point3& d, float size, std::int32_t sense);
// N load arrows in model space at P(i) along D(i), W(i) mm long in the
// screen plane; KIND 3..6 joins the tails, 3 and 4 close them, 2, 4 and 6
// draw double heads.
void DRWARS(std::span<const Point3> p, std::span<const Point3> d, std::span<const float> w,
            std::int32_t n, std::int32_t sense, std::int32_t kind);
// Shrinks N points towards their centroid: p := f p + (1 - f) c.
void SHRPTS(std::span<Point3> p, std::int32_t n, float factor);
// Corner flags (1, 0, 1) of a three-node line and their count 2.
void LINCRN(std::span<std::int32_t, 3> flags, std::int32_t& count);

// An outline path: a move to COORDS(NODES(1)), then for each further entry
// a move (flag 0) or a draw with PEN to COORDS(NODES(k)). Nodes count from 1.
void DRWPTH(std::span<const Point3> coords, std::int32_t n, std::span<const std::int32_t> nodes,
            std::span<const std::int32_t> flags, std::int32_t pen);

// The outline shapes, each through the caller's node point list.
enum class Outline {
  LIN2, LIN3, TRI3, TRI6, QUA4, QUA8, TET4, TE10, PRI6, PR15, HEX8, HX20, Q8CF, TS18, TS11,
  TS15, TS10, TS12, TS09
};
void draw_outline(Outline shape, std::span<const Point3> coords, std::int32_t pen);
// The largest node number a shape reads.
std::int32_t outline_nodes(Outline shape);

void OLLIN2(std::span<const Point3> coords, std::int32_t pen);
void OLLIN3(std::span<const Point3> coords, std::int32_t pen);
void OLTRI3(std::span<const Point3> coords, std::int32_t pen);
void OLTRI6(std::span<const Point3> coords, std::int32_t pen);
void OLQUA4(std::span<const Point3> coords, std::int32_t pen);
void OLQUA8(std::span<const Point3> coords, std::int32_t pen);
void OLTET4(std::span<const Point3> coords, std::int32_t pen);
void OLTE10(std::span<const Point3> coords, std::int32_t pen);
void OLPRI6(std::span<const Point3> coords, std::int32_t pen);
void OLPR15(std::span<const Point3> coords, std::int32_t pen);
void OLHEX8(std::span<const Point3> coords, std::int32_t pen);
void OLHX20(std::span<const Point3> coords, std::int32_t pen);
void OLQ8CF(std::span<const Point3> coords, std::int32_t pen);
void OLTS18(std::span<const Point3> coords, std::int32_t pen);
void OLTS11(std::span<const Point3> coords, std::int32_t pen);
void OLTS15(std::span<const Point3> coords, std::int32_t pen);
void OLTS10(std::span<const Point3> coords, std::int32_t pen);
void OLTS12(std::span<const Point3> coords, std::int32_t pen);
void OLTS09(std::span<const Point3> coords, std::int32_t pen);

}  // namespace blm
