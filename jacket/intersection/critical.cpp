// Critical points of the intersection curve: where the outward normals of
// the two surfaces become nearly parallel the curve turns sharply or
// crosses itself. The tracer asks CRITCC ahead of its last point for a
// maximum of the normal-angle cosine above 0.94; above 0.999 the point is
// singular and is jumped over.
#include <cmath>

#include "jacket/intersection/intersection.h"
#include "jacket/intersection/tubes.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// The search's view of one tube's previous point.
struct SearchStart {
  float theta;      // previous angle on the function tube
  float reference;  // previous angle on the other tube
  float sign;       // +1 when the angle increases along the trace
  std::int32_t direction;
};

SearchStart start_on(std::int32_t kf) {
  const IntersectionState& st = intersection_state();
  SearchStart s;
  s.theta = st.previous.theta[kf - 1];
  s.reference = st.previous.theta[other_tube(kf) - 1];
  s.direction = st.direction[kf - 1];
  s.sign = s.direction == 1 ? 1.0f : -1.0f;
  return s;
}

// A failed search: its catalogue lines and the note, issued at once.
void search_failed(std::int32_t message, std::int32_t& found, std::int32_t& status) {
  CONMSG(message);
  MSGPUT("Unable to calculate critical point");
  MSGUSE(-1);
  found = 0;
  status = 1;
}

// The curve root of tube KF at ANGLE: the one its root selector names,
// or, should rounding leave no real root at an angle the search has just
// evaluated, the double root at the vertex of the quadratic.
bool curve_root(float angle, std::int32_t kf, float& z) {
  const IntersectionState& st = intersection_state();
  float z1 = 0.0f, z2 = 0.0f;
  std::int32_t n = 0;
  ZROTCC(angle, kf, st.tiny, z1, z2, n);
  if (n < 0) return false;
  if (n == 0) return vertex_root(angle, kf, z);
  z = st.root[kf - 1] == 1 ? z1 : z2;
  return true;
}

}  // namespace

float FUNNCC(float theta, std::int32_t& status) {
  IntersectionState& st = intersection_state();
  const std::int32_t kf = st.function_tube;
  const std::int32_t j = other_tube(kf);
  status = 0;
  float z1 = 0.0f, z2 = 0.0f;
  if (curve_roots(theta, kf, "FUNNCC", z1, z2) == 0) {
    status = -10;
    return 0.0f;
  }
  const float z = st.root[kf - 1] == 1 ? z1 : z2;
  Vec3 p{};
  float unused_theta = 0.0f, unused_z = 0.0f;
  TRNCYL(kf, theta, z, 0, p, unused_theta, unused_z);
  Vec3 q{};
  TRANS(kf, j, 0, p, q);
  Vec3 m1j{};
  TRANS(kf, j, 1, outward_normal(kf, p), m1j);
  const Vec3 m2 = outward_normal(j, q);
  float c = 0.0f;
  VECDOT(m1j.data(), m2.data(), 3, c);
  return c;
}

void CRITCC(std::int32_t& k, std::int32_t first, std::int32_t& found, std::int32_t& singular,
            std::int32_t& status) {
  IntersectionState& st = intersection_state();
  std::int32_t kf = k;
  st.function_tube = kf;
  SearchStart s = start_on(kf);
  found = 0;
  singular = 0;
  status = 0;

  std::int32_t fstat = 0;
  float c = FUNNCC(s.theta, fstat);
  std::int32_t failures = 0;
  while (fstat == -10) {
    ++failures;
    if (failures == 20) {
      k = kf;
      search_failed(-2010, found, status);
      return;
    }
    s.theta = s.theta - s.sign * st.pi / 200.0f;
    c = FUNNCC(s.theta, fstat);
  }
  if (!(c > st.critical_threshold)) {
    k = kf;
    return;
  }

  float angle = s.theta;
  if (c == 1.0f) {
    found = 1;
    singular = 1;
  } else {
    const ParabolaFunction f = [](const float& x, std::int32_t& istat) { return FUNNCC(x, istat); };
    bool retried = false;
    float x = 0.0f, fx = 0.0f;
    std::int32_t is_min = 0, sstat = 0;
    for (;;) {
      x = s.theta + s.sign * st.pi / 14.0f;
      STAPAR(f, s.theta, x, fx, st.small_length_base, st.tiny, is_min, sstat);
      if (sstat == 0) break;
      if (sstat == -10 && !retried) {
        // The other tube's angle may still reach the curve where this one
        // does not.
        retried = true;
        kf = other_tube(kf);
        st.function_tube = kf;
        s = start_on(kf);
        continue;
      }
      k = kf;
      search_failed(-2004, found, status);
      return;
    }
    k = kf;
    if (is_min != 0) return;
    if (first == 0) {
      const bool ahead = s.direction == 0 ? !(x > s.theta) : !(x < s.theta);
      if (!ahead) return;
    }
    found = 1;
    singular = fx > st.singular_threshold ? 1 : 0;
    angle = x;
  }

  // Store the critical point on both tubes.
  float z = 0.0f;
  if (!curve_root(angle, kf, z)) {
    k = kf;
    singular = 0;
    search_failed(-2014, found, status);
    return;
  }
  Vec3 p{};
  float theta_o = 0.0f, z_o = 0.0f;
  TRNCYL(kf, angle, z, 1, p, theta_o, z_o);
  theta_o = near_angle(theta_o, s.reference);
  TracePoint& cp = st.critical;
  TRANS(kf, 0, 0, p, cp.xyz);
  cp.theta[kf - 1] = angle;
  cp.z[kf - 1] = z;
  const std::int32_t j = other_tube(kf);
  cp.theta[j - 1] = theta_o;
  cp.z[j - 1] = z_o;
  k = kf;
}

}  // namespace blm
