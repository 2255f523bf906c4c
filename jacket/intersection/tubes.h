// Inside the intersection library: its state block and the routines the
// tracer, the critical-point search and the tests share.
//
// Tube numbers here are internal: the slot named first to CURVCC is tube 1,
// the other tube 2; 0 stands for global coordinates where a routine allows
// it. A curve point is described on each tube by its angle theta (from e1
// towards e2) and its axial coordinate z: P_k(theta, z) = (r cos theta,
// r sin theta, z) with r = a_k z + b_k.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

using Vec3 = std::array<float, 3>;
using Frame12 = std::array<float, 12>;

// A point of the curve on both tubes; index 0 is tube 1, index 1 tube 2.
struct TracePoint {
  std::array<float, 2> theta{};
  std::array<float, 2> z{};
  Vec3 xyz{};  // the global point
};

struct IntersectionState {
  // Tolerances and constants (INITCC; SCLTCC scales the two lengths).
  float small_length_base = 1e-6f;
  float small_length_tol = 1e-6f;
  float length_base = 0.01f;
  float length_tol = 0.01f;
  float scan_step = 0.1f;
  float angle_tol = 0.01f;
  float crossing_step = 0.03f;
  float critical_threshold = 0.94f;
  float singular_threshold = 0.999f;
  float turn_limit = 0.85f;
  float step_angle = 0.34906587f;
  float pi = 3.1415927f;
  float rel_root_tol = 1e-7f;
  float tiny;  // SMLREA at set-up

  // The two tube slots: description and radius sets 0 and 1 (a, b, c).
  std::array<Frame12, 2> slot_tube{};
  std::array<std::array<Vec3, 2>, 2> slot_radius{};

  // Pair frames of the current trace (SETUCC, SETECC). relative[k] carries
  // local coordinates of internal tube k into those of the other tube.
  std::array<Frame12, 2> frame{};
  std::array<Frame12, 2> relative{};
  std::array<float, 2> slope{};
  std::array<float, 2> radius{};

  // Trace state of the current trace.
  TracePoint current, previous, critical;
  std::array<Vec3, 2> tangent{};            // per tube, in its local coordinates
  std::array<std::int32_t, 2> root{1, 1};   // which root of ZROTCC is the curve
  std::array<std::int32_t, 2> direction{1, 1};  // 1 angle increasing, 0 decreasing
  std::int32_t function_tube = 2;           // the tube whose angle FUNNCC takes
  Vec3 step_tangent{};                      // STEPCC's last good tangent

  IntersectionState();
};

// The library's one state block; INITCC resets it whole.
IntersectionState& intersection_state();

// ---- Frames and surface geometry -----------------------------------------

// Frames of internal tubes 1 and 2 from slots N1 and N2, and both relative
// transformations.
void SETUCC(std::int32_t n1, std::int32_t n2);
// Edge of internal tube K from radius set KSET of slot N.
void SETECC(std::int32_t n, std::int32_t k, std::int32_t kset);
// Edge (slope, radius) of internal tube K (1 or 2).
void EDGE(std::int32_t k, float& a, float& b);
// MODE 0: tube frame of internal tube K; otherwise its relative transformation.
void BASIS(std::int32_t k, std::int32_t mode, std::span<float, 12> out);
// Carries P from the coordinates of FROM to those of TO (0 global); DIR not
// 0 for directions. FROM equal to TO is an internal fault.
void TRANS(std::int32_t from, std::int32_t to, std::int32_t dir, std::span<const float, 3> p,
           std::span<float, 3> q);
// P = P_k(THETA, Z) in local coordinates of K; with OTHER not 0 also the
// angle and axial coordinate of that point on the other tube.
void TRNCYL(std::int32_t k, float theta, float z, std::int32_t other, std::span<float, 3> p,
            float& theta_other, float& z_other);
// Angle, axial coordinate and axis distance of the global point X on K.
void STPTCC(std::int32_t k, std::span<const float, 3> x, float& theta, float& z, float& rho);
// Axial coordinates on K at angle THETA where its generator meets the other
// tube: N 2 (Z1 the root with +sqrt), 1 (a double root, or two closer than
// MERGE), 0 none, -1 no quadratic term (Z1, Z2 untouched for N <= 0).
void ZROTCC(float theta, std::int32_t k, float merge, float& z1, float& z2, std::int32_t& n);
// Z = -B / 2A of the quadratic of ZROTCC, the nearest the generator comes
// to a double root; false (Z untouched) when there is no quadratic term.
bool vertex_root(float theta, std::int32_t k, float& z);
// Tangent T of the curve parameterised by the angle of K at (THETA, Z),
// pointing towards increasing THETA, in local coordinates of K; with SECOND
// not 0 also N, the part of the second derivative normal to T. STATUS 1
// (nothing set) when the discriminant is not above the tiny value.
void TANGCC(float theta, float z, std::int32_t k, std::int32_t second, std::span<float, 3> t,
            std::span<float, 3> n, std::int32_t& status);

// ---- Critical points -------------------------------------------------------

// Normal-angle cosine at the curve point whose angle on the function tube
// is THETA; STATUS -10 when there is no curve point there.
float FUNNCC(float theta, std::int32_t& status);
// Searches a critical point ahead of the previous point (see the tracer).
// K: in the preferred tube, out the tube the search used. STATUS 1 when the
// search failed (its message issued).
void CRITCC(std::int32_t& k, std::int32_t first, std::int32_t& found, std::int32_t& singular,
            std::int32_t& status);

// ---- Tracer steps ----------------------------------------------------------

void SPNTCC(std::int32_t k, float& angle, std::int32_t& fail);
void PARMCC(std::int32_t& k);
void NXTPCC(std::int32_t k, float& length, std::int32_t found, std::int32_t singular,
            std::int32_t& passed, std::int32_t& at_critical, std::int32_t& status);
void STEPCC(std::int32_t k, float length, float theta, float z, std::int32_t direction,
            float& theta_new);
void PSCPCC(std::int32_t after, std::int32_t list, std::int32_t k, std::int32_t at_critical,
            std::int32_t singular, std::int32_t& record, std::int32_t& status);

// ---- Small helpers ---------------------------------------------------------

// An internal fault: the catalogue lines of MESSAGE, then the system error
// under ROUTINE's name.
[[noreturn]] void tube_fault(std::int32_t message, std::string_view routine);
// ZROTCC with the tiny merge distance where a curve point is needed: no
// quadratic term there is an internal fault of ROUTINE. Returns N (0..2).
std::int32_t curve_roots(float theta, std::int32_t k, std::string_view routine, float& z1,
                         float& z2);
// Outward unit normal of tube K at the point P of its surface (local
// coordinates of K).
Vec3 outward_normal(std::int32_t k, std::span<const float, 3> p);

inline std::int32_t other_tube(std::int32_t k) { return k == 1 ? 2 : 1; }
// Angle of (X, Y) round the origin in [0, 2 pi); 0 when both are 0.
float plane_angle(float x, float y);
// THETA moved by whole turns to within pi of REFERENCE.
float near_angle(float theta, float reference);

}  // namespace blm
