// Geometry of a tube pair: the frames of the two tubes and the
// transformations between them, points on a tube surface, the axial roots
// where a generator of one tube meets the other, and the curve tangent.
//
// relative[k] is (R, t) for k = 2 and (R^T, -R^T t) for k = 1, with
// R = F1^T F2 and t = F1^T (o2 - o1): it carries local coordinates of tube k
// into those of the other tube. Both are orthonormal rotations as long as
// the tube descriptions are, which the callers guarantee.
#include <algorithm>
#include <cmath>

#include "jacket/intersection/intersection.h"
#include "jacket/intersection/tubes.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

void check_tube(std::int32_t k, std::string_view routine) {
  if (k < 1 || k > 2) tube_fault(-2015, routine);
}

float dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The generator of tube k at angle theta in local coordinates of the other
// tube j: Q(z) = z G + H, with its first and second derivatives in theta.
struct Generator {
  Vec3 g, h, g1, h1, g2, h2;
};

Generator generator(float theta, std::int32_t k) {
  const IntersectionState& st = intersection_state();
  const Frame12& rel = st.relative[k - 1];
  const float a = st.slope[k - 1];
  const float b = st.radius[k - 1];
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  Generator gen;
  for (int i = 0; i < 3; ++i) {
    const float u = rel[i] * c + rel[i + 3] * s;    // R (cos, sin, 0)
    const float u1 = -rel[i] * s + rel[i + 3] * c;  // its derivative
    const float v = rel[i + 6];                     // R (0, 0, 1)
    gen.g[i] = a * u + v;
    gen.h[i] = b * u + rel[i + 9];
    gen.g1[i] = a * u1;
    gen.h1[i] = b * u1;
    gen.g2[i] = -(a * u);
    gen.h2[i] = -(b * u);
  }
  return gen;
}

// The quadratic A z^2 + B z + C = 0 of a generator point on the other tube
// (slope a2, radius b2), and, with derivatives wanted, the same
// coefficients differentiated once and twice in theta.
struct Quadratic {
  float a, b, c;
};

struct QuadraticSet {
  Quadratic q, d1, d2;
};

QuadraticSet quadratic(float theta, std::int32_t k, bool derivatives) {
  const IntersectionState& st = intersection_state();
  const std::int32_t j = other_tube(k);
  const float a = st.slope[k - 1];
  const float a2 = st.slope[j - 1];
  const float b2 = st.radius[j - 1];
  const float w = 1.0f + a2 * a2;
  const float ab = a2 * b2;
  const Generator gen = generator(theta, k);
  // S(X, Y) = X.Y - (1 + a2^2) Xz Yz, the cone's quadratic form.
  auto form = [&](const Vec3& x, const Vec3& y) { return dot3(x, y) - w * x[2] * y[2]; };
  QuadraticSet out{};
  out.q.a = (1.0f + a * a) - w * gen.g[2] * gen.g[2];
  out.q.b = 2.0f * (form(gen.g, gen.h) - ab * gen.g[2]);
  out.q.c = form(gen.h, gen.h) - 2.0f * ab * gen.h[2] - b2 * b2;
  if (!derivatives) return out;
  out.d1.a = -2.0f * w * gen.g[2] * gen.g1[2];
  out.d1.b = 2.0f * (form(gen.g1, gen.h) + form(gen.g, gen.h1) - ab * gen.g1[2]);
  out.d1.c = 2.0f * form(gen.h, gen.h1) - 2.0f * ab * gen.h1[2];
  out.d2.a = -2.0f * w * (gen.g1[2] * gen.g1[2] + gen.g[2] * gen.g2[2]);
  out.d2.b = 2.0f * (form(gen.g2, gen.h) + 2.0f * form(gen.g1, gen.h1) + form(gen.g, gen.h2) -
                     ab * gen.g2[2]);
  out.d2.c = 2.0f * (form(gen.h1, gen.h1) + form(gen.h, gen.h2)) - 2.0f * ab * gen.h2[2];
  return out;
}

}  // namespace

void tube_fault(std::int32_t message, std::string_view routine) {
  CONMSG(message);
  MSGSYS(routine);
}

std::int32_t curve_roots(float theta, std::int32_t k, std::string_view routine, float& z1,
                         float& z2) {
  std::int32_t n = 0;
  ZROTCC(theta, k, intersection_state().tiny, z1, z2, n);
  if (n < 0) tube_fault(-2014, routine);
  return n;
}

Vec3 outward_normal(std::int32_t k, std::span<const float, 3> p) {
  float a = 0.0f, b = 0.0f;
  EDGE(k, a, b);
  const float r = a * p[2] + b;
  const float s = std::sqrt(1.0f + a * a);
  return {p[0] / (r * s), p[1] / (r * s), -a / s};
}

float plane_angle(float x, float y) {
  const float rho = std::sqrt(x * x + y * y);
  if (rho <= 0.0f) return 0.0f;
  // The quotient may round to just beyond 1.
  const float angle = std::acos(std::clamp(x / rho, -1.0f, 1.0f));
  return y < 0.0f ? 2.0f * intersection_state().pi - angle : angle;
}

float near_angle(float theta, float reference) {
  const float pi = intersection_state().pi;
  const float turn = 2.0f * pi;
  while (theta - reference > pi) theta = theta - turn;
  while (theta - reference < -pi) theta = theta + turn;
  return theta;
}

void SETUCC(std::int32_t n1, std::int32_t n2) {
  IntersectionState& st = intersection_state();
  GETTCC(n1, st.frame[0]);
  GETTCC(n2, st.frame[1]);
  const Frame12& f1 = st.frame[0];
  const Frame12& f2 = st.frame[1];
  Frame12& rel2 = st.relative[1];
  Frame12& rel1 = st.relative[0];
  float d[3];
  VECSUB(&f2[9], &f1[9], 3, d);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) VECDOT(&f1[3 * i], &f2[3 * j], 3, rel2[i + 3 * j]);
    VECDOT(&f1[3 * i], d, 3, rel2[9 + i]);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rel1[i + 3 * j] = rel2[j + 3 * i];
  for (int i = 0; i < 3; ++i) {
    float s = 0.0f;
    VECDOT(&rel2[3 * i], &rel2[9], 3, s);  // (R^T t)_i: column i of R dot t
    rel1[9 + i] = -s;
  }
}

void SETECC(std::int32_t n, std::int32_t k, std::int32_t kset) {
  check_tube(k, "SETECC");
  IntersectionState& st = intersection_state();
  float third = 0.0f;
  GETRCC(n, kset, st.slope[k - 1], st.radius[k - 1], third);
}

void EDGE(std::int32_t k, float& a, float& b) {
  check_tube(k, "EDGE");
  a = intersection_state().slope[k - 1];
  b = intersection_state().radius[k - 1];
}

void BASIS(std::int32_t k, std::int32_t mode, std::span<float, 12> out) {
  check_tube(k, "BASIS");
  const IntersectionState& st = intersection_state();
  const Frame12& src = mode == 0 ? st.frame[k - 1] : st.relative[k - 1];
  std::copy(src.begin(), src.end(), out.begin());
}

void TRAPNT(std::span<const float, 3> p, std::span<const float, 12> frame, std::int32_t dir,
            std::int32_t inv, std::span<float, 3> q) {
  if (inv == 0) {
    for (int i = 0; i < 3; ++i) {
      float v = frame[i] * p[0] + frame[i + 3] * p[1] + frame[i + 6] * p[2];
      q[i] = dir == 0 ? v + frame[9 + i] : v;
    }
    return;
  }
  Vec3 d{p[0], p[1], p[2]};
  if (dir == 0)
    for (int i = 0; i < 3; ++i) d[i] = p[i] - frame[9 + i];
  for (int i = 0; i < 3; ++i) VECDOT(&frame[3 * i], d.data(), 3, q[i]);
}

void TRANS(std::int32_t from, std::int32_t to, std::int32_t dir, std::span<const float, 3> p,
           std::span<float, 3> q) {
  if (from == to) tube_fault(-2009, "TRANS");
  if (from < 0 || from > 2 || to < 0 || to > 2) tube_fault(-2015, "TRANS");
  const IntersectionState& st = intersection_state();
  if (from == 0)
    TRAPNT(p, st.frame[to - 1], dir, 1, q);
  else if (to == 0)
    TRAPNT(p, st.frame[from - 1], dir, 0, q);
  else
    TRAPNT(p, st.relative[from - 1], dir, 0, q);
}

void TRNCYL(std::int32_t k, float theta, float z, std::int32_t other, std::span<float, 3> p,
            float& theta_other, float& z_other) {
  float a = 0.0f, b = 0.0f;
  EDGE(k, a, b);
  const float r = a * z + b;
  p[0] = r * std::cos(theta);
  p[1] = r * std::sin(theta);
  p[2] = z;
  if (other == 0) return;
  Vec3 q{};
  TRANS(k, other_tube(k), 0, p, q);
  z_other = q[2];
  const float rho = std::sqrt(q[0] * q[0] + q[1] * q[1]);
  if (rho <= 0.0f) tube_fault(-2011, "TRNCYL");
  theta_other = plane_angle(q[0], q[1]);
}

void STPTCC(std::int32_t k, std::span<const float, 3> x, float& theta, float& z, float& rho) {
  Vec3 q{};
  TRANS(0, k, 0, x, q);
  z = q[2];
  rho = std::sqrt(q[0] * q[0] + q[1] * q[1]);
  theta = plane_angle(q[0], q[1]);
}

void ZROTCC(float theta, std::int32_t k, float merge, float& z1, float& z2, std::int32_t& n) {
  check_tube(k, "ZROTCC");
  const Quadratic q = quadratic(theta, k, false).q;
  if (q.a == 0.0f) {
    n = -1;
    return;
  }
  const float d = q.b * q.b - 4.0f * q.a * q.c;
  if (d > 0.0f) {
    const float root = std::sqrt(d);
    float r1 = (-q.b + root) / (2.0f * q.a);
    float r2 = (-q.b - root) / (2.0f * q.a);
    n = 2;
    // With a negative A (possible for cones) r1 lies below r2: the roots
    // merge by their distance, not by the sign of their difference.
    if (std::fabs(r1 - r2) < merge) {
      n = 1;
      r1 = (r1 + r2) / 2.0f;
      r2 = r1;
    }
    z1 = r1;
    z2 = r2;
    return;
  }
  const float scale = std::max(std::fabs(4.0f * q.a * q.c), q.b * q.b);
  if (d < -(intersection_state().rel_root_tol * scale)) {
    n = 0;
    return;
  }
  n = 1;
  z1 = -q.b / (2.0f * q.a);
  z2 = z1;
}

bool vertex_root(float theta, std::int32_t k, float& z) {
  check_tube(k, "ZROTCC");
  const Quadratic q = quadratic(theta, k, false).q;
  if (q.a == 0.0f) return false;
  z = -q.b / (2.0f * q.a);
  return true;
}

void TANGCC(float theta, float z, std::int32_t k, std::int32_t second, std::span<float, 3> t,
            std::span<float, 3> n, std::int32_t& status) {
  check_tube(k, "TANGCC");
  const IntersectionState& st = intersection_state();
  const QuadraticSet qs = quadratic(theta, k, true);
  const Quadratic& q = qs.q;
  const float d = q.b * q.b - 4.0f * q.a * q.c;
  if (!(d > st.tiny)) {
    status = 1;
    return;
  }
  const float root = std::sqrt(d);
  const float r1 = (-q.b + root) / (2.0f * q.a);
  const float r2 = (-q.b - root) / (2.0f * q.a);
  const float zs = std::fabs(z - r1) < std::fabs(z - r2) ? r1 : r2;
  // Implicit derivatives of the root of F(z, theta) = A z^2 + B z + C.
  const float fz = 2.0f * q.a * zs + q.b;
  const float ft = qs.d1.a * zs * zs + qs.d1.b * zs + qs.d1.c;
  const float dz = -ft / fz;
  const float a = st.slope[k - 1];
  const float r = a * zs + st.radius[k - 1];
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  t[0] = a * dz * c - r * s;
  t[1] = a * dz * s + r * c;
  t[2] = dz;
  status = 0;
  if (second == 0) return;
  const float num = 2.0f * q.a * dz * dz + 4.0f * qs.d1.a * zs * dz + 2.0f * qs.d1.b * dz +
                    qs.d2.a * zs * zs + qs.d2.b * zs + qs.d2.c;
  const float ddz = -num / fz;
  const Vec3 pp{a * ddz * c - 2.0f * a * dz * s - r * c, a * ddz * s + 2.0f * a * dz * c - r * s,
                ddz};
  const Vec3 tv{t[0], t[1], t[2]};
  const float ratio = dot3(pp, tv) / dot3(tv, tv);
  for (int i = 0; i < 3; ++i) n[i] = pp[i] - ratio * tv[i];
}

}  // namespace blm
