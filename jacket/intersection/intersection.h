// Cone/cylinder intersection library ZOR and the tube intersection driver.
//
// The library traces the closed curve in which two tubes meet. A tube is a
// frame (three orthonormal axis vectors, the third along the tube axis, and
// an origin, all global) and a radius set (slope a, radius b, a third value
// that is only stored): in the frame's local coordinates its surface is
// x^2 + y^2 = (a z + b)^2, unbounded along the axis. The curve comes back as
// a point list of the B-spline store (closed, dimension 3, one point per
// record, at most two critical points in its head).
//
// TUBINT builds the two tubes from a chord and a brace element, traces the
// curve and fits the stored footprint curve through it; CYLDEV maps points
// onto a developed (unrolled) cylinder for the flat footprint drawings.
//
// The library keeps one state block (tolerances, the two tube slots, and
// the frames and trace state of the current trace); one trace runs at a
// time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// ---- Library entries, in the order a caller uses them ----------------------

// All tolerances and constants back to their defaults (start-up).
void INITCC();
// Tube description (e1, e2, e3, origin) of slot N (1 or 2).
void PUTTCC(std::int32_t n, std::span<const float, 12> tube);
void GETTCC(std::int32_t n, std::span<float, 12> tube);
// Radius set 0 of slot N when K is 0, radius set 1 for any other K.
void PUTRCC(std::int32_t n, std::int32_t k, float a, float b, float c);
void GETRCC(std::int32_t n, std::int32_t k, float& a, float& b, float& c);
// Scales the two length tolerances with a length S of the model:
// 1e-6 x S and 0.01 x S.
void SCLTCC(float s);

// Traces the intersection of the tubes in slots N1 and N2. Slot N1 takes
// radius set 1, slot N2 radius set 0 when K2 is 0, else set 1. Start mode
// M 0 starts at the tube-2 angle of the global point P; any other M
// searches a start angle itself. CURVE receives the new point list at once
// (NONE when it could not be made). STATUS:
//    0 traced; the caller uses the list and deletes it (DELBSL);
//   -1 no start angle found, -4 no quadratic term at the start or beyond a
//      singular critical point, -5 no intersection at the start angle, -6
//      no tangent at the start point, -7 more than 100 points: the list is
//      deleted (CURVE is NONE);
//    1 critical-point search failed (its message issued), -999 no
//      acceptable next point: the list is kept for the caller to delete;
//   other: the status of the point-list store; CURVE is NONE, or the list
//      when its start point could not be stored.
void CURVCC(std::int32_t n1, std::int32_t n2, std::int32_t m, std::span<const float, 3> p,
            std::int32_t k2, std::int32_t& curve, std::int32_t& status);

// Identification: "ZOR", "Cone/Cylinder intersection", "5.4-01", two blank
// texts, "10-FEB-2004", each filled to its text's size.
void IDENCC(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date);

// Puts the lines of message I (-2004, -2007, -2009, -2010, -2011, -2014,
// -2015, -2018) into the message buffer; any other number is an illegal use.
void CONMSG(std::int32_t i);

// Q = F P + O (INV 0) or Q = F^T (P - O) (INV not 0), F the 3 x 3 matrix of
// the frame's first nine values (column by column) and O its last three;
// with DIR not 0 the origin is left out (directions). Q may not be P.
void TRAPNT(std::span<const float, 3> p, std::span<const float, 12> frame, std::int32_t dir,
            std::int32_t inv, std::span<float, 3> q);

// ---- Tube intersection driver and developed cylinder -----------------------

// Footprint of the brace ELEMENT2 on the chord ELEMENT1 (pipe elements that
// share a node) as a stored B-spline curve, or NONE: when they share no
// node, either has no PIPE section, their axes are parallel within real
// control item 225, or the trace, the fit or its check fails. The caller
// owns the curve and deletes it with DELBSP.
void TUBINT(std::int32_t element1, std::int32_t element2, std::int32_t& curve);

// Q = M P + T with M the first nine values of TRANSFORMATION (column by
// column) and T the last three; RADIUS the distance of Q from the local z
// axis, ANGLE its angle round it in [0, 2 pi) from local x towards local y
// (0 on the axis itself), DEVELOPED = (ANGLE x RADIUS, Q z, 0).
void CYLDEV(std::span<const float, 12> transformation, std::span<const float, 3> point,
            std::span<float, 3> developed, float& angle, float& radius);

}  // namespace blm
