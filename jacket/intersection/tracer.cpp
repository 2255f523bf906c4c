// The intersection curve tracer: follows the curve of two tubes from a start
// point through one full turn, by angle.
//
// Each step advances the angle of one tube, the parameter tube, and solves
// for the axial coordinate at which that tube's generator meets the other
// tube (ZROTCC). The parameter tube is chosen again after every point (the
// tube along whose generator the curve runs less), the step length doubles
// after an accepted point and halves after a refused one, and critical
// points are approached, stored and, when singular, jumped over.
//
// Angles of stored points are continuous along the trace (each new angle is
// moved by whole turns to within pi of the previous one), so the closing
// test can compare them with the start angles directly.
#include <cmath>

#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/intersection/tubes.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kNone = -1;

float dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 negated(const Vec3& a) { return {-a[0], -a[1], -a[2]}; }

// The curve root of ZROTCC that the root selector of K names.
float selected(std::int32_t k, float z1, float z2) {
  return intersection_state().root[k - 1] == 1 ? z1 : z2;
}

// Working values of one trace, beside the trace state of the library.
struct Trace {
  std::int32_t head = kNone;
  std::int32_t last = kNone;  // the last stored point record
  std::int32_t k = 2;         // parameter tube
  float length = 0.0f;        // step length L
  std::int32_t points = 0;
  float start_angle = 0.0f;      // on tube 2
  float reference_angle = 0.0f;  // on tube 1
  Vec3 start{};
  std::int32_t found = 0, singular = 0, passed = 0, at_critical = 0, suppress = 0;
  std::array<std::int32_t, 2> reversals{};
  float gap = 0.0f;  // tube-2 angle from the previous point to the critical point
};

// Both tangents at the start point; false when neither tube has one.
bool start_tangents() {
  IntersectionState& st = intersection_state();
  Vec3 t2{}, t1{}, unused{};
  std::int32_t s2 = 0, s1 = 0;
  TANGCC(st.current.theta[1], st.current.z[1], 2, 0, t2, unused, s2);
  TANGCC(st.current.theta[0], st.current.z[0], 1, 0, t1, unused, s1);
  if (s2 != 0 && s1 != 0) return false;
  if (s1 != 0) {
    TRANS(2, 1, 1, t2, t1);
  } else if (s2 != 0) {
    TRANS(1, 2, 1, t1, t2);
  } else {
    // The tube-1 tangent runs the way tube 1's angle goes as tube 2's
    // increases; reversed, tube 1's angle decreases along the trace.
    Vec3 q{};
    TRANS(2, 1, 1, t2, q);
    Vec3 minus{}, plus{};
    for (int i = 0; i < 3; ++i) {
      minus[i] = t1[i] - q[i];
      plus[i] = t1[i] + q[i];
    }
    if (dot3(minus, minus) > dot3(plus, plus)) {
      t1 = negated(t1);
      st.direction[0] = 0;
    }
  }
  st.tangent[0] = t1;
  st.tangent[1] = t2;
  return true;
}

// Jump over a singular critical point: tube 2's angle moves on by the
// crossing step. False when tube 2 has no quadratic term there.
bool jump_over_critical(Trace& tr) {
  IntersectionState& st = intersection_state();
  tr.k = 2;
  float theta2 = st.current.theta[1];
  theta2 = st.direction[1] == 1 ? theta2 + st.crossing_step : theta2 - st.crossing_step;
  float z1 = 0.0f, z2 = 0.0f;
  std::int32_t n = 0;
  ZROTCC(theta2, 2, st.tiny, z1, z2, n);
  if (n < 0) return false;
  // Without a curve point just beyond, the crossing's own axial coordinate
  // keeps the trace close to the curve.
  const float z = n > 0 ? selected(2, z1, z2) : st.current.z[1];
  Vec3 p{};
  float theta1 = 0.0f, zo = 0.0f;
  TRNCYL(2, theta2, z, 1, p, theta1, zo);
  theta1 = near_angle(theta1, st.previous.theta[0]);
  st.current.theta = {theta1, theta2};
  st.current.z = {zo, z};
  TRANS(2, 0, 0, p, st.current.xyz);
  Vec3 t{}, unused{};
  std::int32_t ts = 0;
  TANGCC(theta2, z, 2, 0, t, unused, ts);
  if (ts == 0) st.tangent[1] = st.direction[1] == 1 ? t : negated(t);
  TRANS(2, 1, 1, st.tangent[1], st.tangent[0]);
  tr.at_critical = 0;
  tr.singular = 0;
  return true;
}

// True when the trace has come round to its start.
bool closes(const Trace& tr) {
  const IntersectionState& st = intersection_state();
  const float theta1 = st.current.theta[0];
  const float theta2 = st.current.theta[1];
  const std::int32_t d1 = st.direction[0];
  const std::int32_t d2 = st.direction[1];
  const bool turned_back = (tr.reversals[0] >= 2 && tr.reversals[1] > 0) ||
                           (tr.reversals[1] >= 2 && tr.reversals[0] > 0);
  if (turned_back) {
    // Angles that went back and forth say little: compare distances once
    // an angle is back on the start side.
    const bool start_side =
        (!(theta1 > tr.reference_angle) && d1 == 0) || (!(theta1 < tr.reference_angle) && d1 == 1) ||
        (!(theta2 < tr.start_angle) && d2 == 1) || (!(theta2 > tr.start_angle) && d2 == 0);
    if (!start_side) return false;
    float last[3] = {};
    std::int32_t n = 0, forward = 0, backward = 0;
    GPTBSL(tr.last, 0, 0, 3, RealWords(last), n, nullptr, forward, backward);
    const float to_current = VECDST(3, st.current.xyz.data(), last);
    const float to_start = VECDST(3, tr.start.data(), last);
    return !(to_current < to_start);
  }
  const float span = 2.0f * st.pi - st.crossing_step - st.tiny;
  return theta1 > tr.reference_angle + span || theta1 < tr.reference_angle - span ||
         theta2 > tr.start_angle + span || theta2 < tr.start_angle - span;
}

// After a point was stored: reversal counts, the suppression of a new
// critical-point search, the direction flags and the previous point.
void after_store(Trace& tr) {
  IntersectionState& st = intersection_state();
  std::array<std::int32_t, 2> up{};
  for (int t = 0; t < 2; ++t) {
    up[t] = st.current.theta[t] > st.previous.theta[t] ? 1 : 0;
    if (up[t] != st.direction[t] && tr.points >= 3) ++tr.reversals[t];
  }
  if (tr.at_critical != 0) {
    tr.suppress = 1;
    tr.found = 0;
  } else if (tr.suppress != 0) {
    const float beyond = up[1] == 1 ? st.current.theta[1] - st.critical.theta[1]
                                    : st.critical.theta[1] - st.current.theta[1];
    if (beyond > tr.gap / 2.0f) tr.suppress = 0;
  }
  st.direction = up;
  st.previous = st.current;
}

}  // namespace

void CURVCC(std::int32_t n1, std::int32_t n2, std::int32_t m, std::span<const float, 3> p,
            std::int32_t k2, std::int32_t& curve, std::int32_t& status) {
  IntersectionState& st = intersection_state();
  Trace tr;
  status = 0;
  tr.head = NEWBSL(false, 3, status);
  if (status != 0) {
    // What the database returned for a record it did not make is no list.
    curve = kNone;
    return;
  }
  curve = tr.head;
  const Vec3 zero{};
  PCPBSL(tr.head, 0, zero, zero);
  auto drop = [&](std::int32_t code) {
    DELBSL(tr.head);
    curve = tr.head;
    status = code;
  };

  SETUCC(n1, n2);
  SETECC(n1, 1, 1);
  SETECC(n2, 2, k2);
  tr.length = st.slope[1] * st.current.z[1] + st.radius[1];
  tr.k = 2;
  st.root = {1, 1};
  st.direction = {1, 1};

  float theta2 = 0.0f;
  if (m == 0) {
    float z = 0.0f, rho = 0.0f;
    STPTCC(2, p, theta2, z, rho);
  } else {
    std::int32_t fail = 0;
    SPNTCC(2, theta2, fail);
    if (fail != 0) return drop(-1);
  }
  tr.start_angle = theta2;
  tr.points = 1;
  float r1 = 0.0f, r2 = 0.0f;
  std::int32_t n = 0;
  ZROTCC(theta2, 2, st.tiny, r1, r2, n);
  if (n < 0) return drop(-4);
  if (n == 0) return drop(-5);
  const float z2 = r1;
  Vec3 local{};
  float theta1 = 0.0f, z1 = 0.0f;
  TRNCYL(2, theta2, z2, 1, local, theta1, z1);
  const float turn = 2.0f * st.pi;
  if (theta1 > turn - st.angle_tol && !(theta1 > turn)) theta1 = 0.0f;
  st.current.theta = {theta1, theta2};
  st.current.z = {z1, z2};
  st.previous = st.current;

  std::int32_t cstat = 0;
  CRITCC(tr.k, 1, tr.found, tr.singular, cstat);
  if (cstat == 1) {
    status = 1;
    return;
  }
  if (tr.found != 0 && std::fabs(st.critical.theta[1] - theta2) <= st.angle_tol) {
    // The trace starts at the critical point itself.
    st.current = st.critical;
    st.previous = st.critical;
    tr.start_angle = st.critical.theta[1];
    tr.at_critical = 1;
    tr.found = 0;
    tr.suppress = 1;
    tr.gap = st.crossing_step;
  } else {
    TRANS(2, 0, 0, local, st.current.xyz);
    if (tr.found != 0 && st.critical.theta[1] < theta2) {
      tr.found = 0;
      tr.singular = 0;
    }
  }
  tr.reference_angle = st.current.theta[0];
  st.direction[1] = 1;

  PSCPCC(tr.head, tr.head, tr.k, tr.at_critical, tr.singular, tr.last, status);
  if (status != 0) return;
  tr.start = st.current.xyz;

  enum class Advance { Next, Jump, Stay };
  Advance advance = Advance::Next;
  if (tr.at_critical != 0 && tr.singular != 0) {
    advance = Advance::Jump;
  } else if (!start_tangents()) {
    return drop(-6);
  }

  for (;;) {
    if (advance == Advance::Next) {
      PARMCC(tr.k);
      if (tr.points > 100) return drop(-7);
      if (tr.found == 0 && tr.suppress == 0) {
        CRITCC(tr.k, 0, tr.found, tr.singular, cstat);
        if (cstat == 1) {
          status = 1;
          return;
        }
        if (tr.found != 0) tr.gap = std::fabs(st.critical.theta[1] - st.previous.theta[1]);
      }
      NXTPCC(tr.k, tr.length, tr.found, tr.singular, tr.passed, tr.at_critical, status);
      if (status != 0) return;
    } else if (advance == Advance::Jump) {
      if (!jump_over_critical(tr)) return drop(-4);
    }

    if (closes(tr)) {
      PCNBSL(tr.head, tr.points, 0);
      status = 0;
      return;
    }
    ++tr.points;
    std::int32_t record = kNone;
    PSCPCC(tr.last, tr.head, tr.k, tr.at_critical, tr.singular, record, status);
    if (status != 0) return drop(status);
    tr.last = record;
    after_store(tr);

    if (tr.passed != 0) {
      // The step stopped short of a singular point: land on it next.
      st.current = st.critical;
      tr.at_critical = 1;
      tr.passed = 0;
      advance = Advance::Stay;
    } else if (tr.at_critical != 0 && tr.singular != 0) {
      advance = Advance::Jump;
    } else {
      advance = Advance::Next;
    }
  }
}

void SPNTCC(std::int32_t k, float& angle, std::int32_t& fail) {
  const IntersectionState& st = intersection_state();
  fail = 0;
  const std::int32_t j = other_tube(k);
  Frame12 rel{};
  BASIS(j, 1, rel);
  const Vec3 v{rel[6], rel[7], rel[8]};
  const Vec3 t{rel[9], rel[10], rel[11]};
  if (v[0] * v[0] + v[1] * v[1] < st.tiny) tube_fault(-2007, "SPNTCC");
  auto meets = [&](float theta) {
    float z1 = 0.0f, z2 = 0.0f;
    return curve_roots(theta, k, "SPNTCC", z1, z2) >= 1;
  };
  const float turn = 2.0f * st.pi;
  auto result = [&](float theta) {
    if (theta < 0.0f) theta = theta + turn;
    else if (!(theta < turn)) theta = theta - turn;
    angle = theta;
  };

  // Towards the other tube's axis direction first.
  const float theta0 = plane_angle(v[0], v[1]);
  if (meets(theta0)) return result(theta0);

  // Then a quarter turn from it, on the side where the other axis passes.
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  const float up[3] = {0.0f, 0.0f, 1.0f};
  const float t2[3] = {t[0] + v[0], t[1] + v[1], t[2] + v[2]};
  float on_k[3] = {}, on_j[3] = {}, distance = 0.0f;
  std::int32_t inside = 0, lstat = 0;
  LLCLO0(origin, up, t.data(), t2, 3, st.angle_tol, on_k, on_j, distance, inside, lstat);
  if (lstat < 0) tube_fault(-2007, "SPNTCC");
  const float w[2] = {on_j[0] - on_k[0], on_j[1] - on_k[1]};
  float thetac = theta0 + st.pi / 2.0f;
  Vec3 side{};
  float unused_theta = 0.0f, unused_z = 0.0f;
  TRNCYL(k, thetac, 0.0f, 0, side, unused_theta, unused_z);
  if (w[0] * side[0] + w[1] * side[1] < 0.0f && distance > st.tiny) thetac = theta0 - st.pi / 2.0f;
  if (meets(thetac)) return result(thetac);

  // Last a scan of half a turn round it, forwards, then backwards.
  for (std::int32_t i = 0;; ++i) {
    const float theta = thetac + static_cast<float>(i) * st.scan_step;
    if (theta > thetac + st.pi / 2.0f) break;
    if (meets(theta)) return result(theta);
  }
  for (std::int32_t i = 1;; ++i) {
    const float theta = thetac - static_cast<float>(i) * st.scan_step;
    if (theta < thetac - st.pi / 2.0f) break;
    if (meets(theta)) return result(theta);
  }
  fail = 1;
}

void PARMCC(std::int32_t& k) {
  const IntersectionState& st = intersection_state();
  std::array<float, 2> rho{};
  for (std::int32_t t = 1; t <= 2; ++t) {
    const float theta = st.previous.theta[t - 1];
    const float z = st.previous.z[t - 1];
    Vec3 below{}, at{};
    float unused_theta = 0.0f, unused_z = 0.0f;
    TRNCYL(t, theta, z - 1.0f, 0, below, unused_theta, unused_z);
    TRNCYL(t, theta, z, 0, at, unused_theta, unused_z);
    const Vec3 d{below[0] - at[0], below[1] - at[1], below[2] - at[2]};
    const float along = dot3(st.tangent[t - 1], d);
    rho[t - 1] = along * along / dot3(d, d);
  }
  k = rho[0] < rho[1] ? 1 : 2;
}

void STEPCC(std::int32_t k, float length, float theta, float z, std::int32_t direction,
            float& theta_new) {
  IntersectionState& st = intersection_state();
  Vec3 t{}, unused{};
  std::int32_t ts = 0;
  TANGCC(theta, z, k, 0, t, unused, ts);
  if (ts == 0) st.step_tangent = direction == 0 ? negated(t) : t;
  t = st.step_tangent;
  Vec3 p{};
  float unused_theta = 0.0f, unused_z = 0.0f;
  TRNCYL(k, theta, z, 0, p, unused_theta, unused_z);
  const float h = std::tan(st.step_angle) * length / std::sqrt(dot3(t, t));
  const float qx = p[0] + h * t[0];
  const float qy = p[1] + h * t[1];
  theta_new = near_angle(plane_angle(qx, qy), theta);
}

void NXTPCC(std::int32_t k, float& length, std::int32_t found, std::int32_t singular,
            std::int32_t& passed, std::int32_t& at_critical, std::int32_t& status) {
  IntersectionState& st = intersection_state();
  const std::int32_t j = other_tube(k);
  passed = 0;
  at_critical = 0;
  status = 0;
  const float previous = st.previous.theta[k - 1];
  const std::int32_t direction = st.direction[k - 1];
  const Vec3 before = st.tangent[k - 1];
  Vec3 t = before;
  Vec3 tj{};
  float theta = 0.0f, z = 0.0f, theta_o = 0.0f, z_o = 0.0f;
  Vec3 local{};
  for (int attempt = 0; attempt < 7; ++attempt) {
    STEPCC(k, length, previous, st.previous.z[k - 1], direction, theta);
    if (found != 0) {
      const float tc = st.critical.theta[k - 1];
      const bool beyond = direction == 1 ? theta > tc : theta < tc;
      if (beyond) {
        if (singular == 0) {
          theta = tc;
          at_critical = 1;
        } else {
          theta = direction == 1 ? tc - st.crossing_step : tc + st.crossing_step;
          const bool no_room = direction == 1 ? !(theta > previous) : !(theta < previous);
          if (no_room) {
            // Too close to stop short: land on the critical point itself.
            st.current = st.critical;
            at_critical = 1;
            return;
          }
          passed = 1;
        }
      }
    }
    float z1 = 0.0f, z2 = 0.0f;
    if (curve_roots(theta, k, "NXTPCC", z1, z2) > 0) {
      z = selected(k, z1, z2);
      Vec3 unused{};
      std::int32_t ts = 0;
      // Without a tangent here the last one computed stays in use.
      TANGCC(theta, z, k, 0, t, unused, ts);
      if (ts == 0 && direction == 0) t = negated(t);
      TRANS(k, j, 1, t, tj);
      const float agreement = dot3(before, t);
      const float limit = st.turn_limit * std::sqrt(dot3(before, before)) * std::sqrt(dot3(t, t));
      if (!(agreement < limit)) {
        length = 2.0f * length;
        TRNCYL(k, theta, z, 1, local, theta_o, z_o);
        TRANS(k, 0, 0, local, st.current.xyz);
        theta_o = near_angle(theta_o, st.previous.theta[j - 1]);
        st.current.theta[k - 1] = theta;
        st.current.z[k - 1] = z;
        st.current.theta[j - 1] = theta_o;
        st.current.z[j - 1] = z_o;
        st.tangent[k - 1] = t;
        st.tangent[j - 1] = tj;
        return;
      }
    }
    length = length / 2.0f;
    passed = 0;
    at_critical = 0;
  }
  status = -999;
}

void PSCPCC(std::int32_t after, std::int32_t list, std::int32_t k, std::int32_t at_critical,
            std::int32_t singular, std::int32_t& record, std::int32_t& status) {
  IntersectionState& st = intersection_state();
  if (!(at_critical != 0 && singular != 0)) {
    // Keep the other tube's root selector on the branch the curve is on.
    const std::int32_t j = other_tube(k);
    float z1 = 0.0f, z2 = 0.0f;
    const std::int32_t n = curve_roots(st.current.theta[j - 1], j, "PUCSTP", z1, z2);
    std::int32_t& selector = st.root[j - 1];
    if (n == 0) {
      selector = selector == 1 ? 2 : 1;
    } else {
      const float zj = st.current.z[j - 1];
      selector = std::fabs(zj - z1) <= std::fabs(zj - z2) ? 1 : 2;
    }
  }
  record = APPBSL(st.current.xyz, 3, 0, {}, after, status);
  if (status != 0 || at_critical == 0) return;
  std::int32_t count = 0;
  Vec3 p1{}, p2{};
  GCPBSL(list, count, p1, p2);
  ++count;
  if (count == 1) {
    p1 = st.current.xyz;
  } else if (count == 2) {
    p2 = st.current.xyz;
  } else {
    tube_fault(-2018, "PSCPCC");
  }
  PCPBSL(list, count, p1, p2);
}

}  // namespace blm
