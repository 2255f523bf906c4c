// Points, lines and planes: feet of perpendiculars, the plane through three
// points, line-plane intersection and the closest points of two lines.
//
// Float throughout except the line-line routines, which work in double as
// the joint code needs them to on nearly parallel braces, and the foot of
// a perpendicular where a square leaves the range of the float.
#include <algorithm>
#include <cmath>

#include "runtime/maths/maths.h"

namespace blm {

namespace {

// True when A and B are the same point.
bool same_point(const float* a, const float* b, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// PRJLIN in double, each result rounded once.
void foot_in_double(const float* p, const float* a, const float* b, std::int32_t n, float* f,
                    float& d, float& t) {
  double l2 = 0.0, q = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double di = static_cast<double>(b[i]) - a[i];
    l2 += di * di;
    q += di * (static_cast<double>(p[i]) - a[i]);
  }
  const double tt = l2 > 0.0 ? q / l2 : 0.0;
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double fi = a[i] + tt * (static_cast<double>(b[i]) - a[i]);
    const double e = fi - p[i];
    sum += e * e;
    f[i] = round_to_float(fi);
  }
  d = round_to_float(std::sqrt(sum));
  t = round_to_float(tt);
}

}  // namespace

void PRJLIN(const float* p, const float* a, const float* b, std::int32_t n,
            float* f, float& d, float& t) {
  float l2 = 0.0f;
  float q = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    const float di = b[i] - a[i];
    const float pi = p[i] - a[i];
    l2 = l2 + di * di;
    q = q + di * pi;
  }
  // A line whose squared length leaves the range of the float (from about
  // 1.8E19 long, or below 1E-19) is worked in double.
  const bool line_in_range = std::isnormal(l2) || (l2 == 0.0f && same_point(a, b, n));
  if (!line_in_range || !std::isfinite(q)) {
    foot_in_double(p, a, b, n, f, d, t);
    return;
  }
  const float tt = l2 > 0.0f ? q / l2 : 0.0f;
  const float u = 1.0f - tt;
  float sum = 0.0f;
  double wide = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    // P is read before F is written: F may be P, A or B.
    const float fi = tt * b[i] + u * a[i];
    const float e = fi - p[i];
    sum = sum + e * e;
    const double ed = static_cast<double>(fi) - p[i];
    wide += ed * ed;
    f[i] = fi;
  }
  // So is a distance whose square leaves it.
  d = sum == 0.0f || std::isnormal(sum) ? std::sqrt(sum) : round_to_float(std::sqrt(wide));
  t = tt;
}

void PLN3PT(const float* p1, const float* p2, const float* p3, float told,
            float tols, std::int32_t& istat, float* plane) {
  istat = 0;
  for (int i = 0; i < 4; ++i) plane[i] = 0.0f;

  float e[3][3];
  VECSUB(p3, p2, 3, e[0]);
  VECSUB(p3, p1, 3, e[1]);
  VECSUB(p2, p1, 3, e[2]);
  const float len[3] = {VECLEN(3, e[0]), VECLEN(3, e[1]), VECLEN(3, e[2])};
  auto unit = [&](int k) {
    for (int i = 0; i < 3; ++i) e[k][i] = e[k][i] / len[k];
  };
  float nrm[3];
  float s = 0.0f;
  auto attempt = [&](int i, int j) {
    VECCRS(e[i], e[j], nrm);
    s = VECLEN(3, nrm);
    return s >= tols;
  };

  // Every pair gives a normal along (P3 - P1) x (P2 - P1).
  bool ok = false;
  if (len[0] < told) {
    if (len[1] < told || len[2] < told) return;
    unit(1);
    unit(2);
    ok = attempt(1, 2);
  } else if (len[1] >= told) {
    unit(0);
    unit(1);
    ok = attempt(0, 1);
    if (!ok) {
      if (len[2] < told) return;
      unit(2);
      ok = attempt(0, 2) || attempt(1, 2);
    }
  } else {
    if (len[2] < told) return;
    unit(0);
    unit(2);
    ok = attempt(0, 2);
  }
  if (!ok) return;

  istat = 1;
  for (int i = 0; i < 3; ++i) plane[i] = nrm[i] / s;
  VECDOT(p1, plane, 3, plane[3]);
}

void PRJPLN(const float* p, const float* plane, std::int32_t n, float* f,
            float& d, std::int32_t& side) {
  float nn = 0.0f;
  float np = 0.0f;
  VECDOT(plane, plane, n, nn);
  VECDOT(plane, p, n, np);
  const float t = (plane[n] - np) / nn;
  d = std::fabs(t) * std::sqrt(nn);
  for (std::int32_t i = 0; i < n; ++i) f[i] = p[i] + t * plane[i];
  side = -t >= 0.0f ? 1 : -1;
}

void LINPLN(const float* plane, const float* a, const float* b, float told,
            float tola, std::int32_t& istat, float* x, float& t) {
  float dir[3];
  VECSUB(b, a, 3, dir);
  float dn = 0.0f;
  float na = 0.0f;
  VECDOT(plane, dir, 3, dn);
  VECDOT(plane, a, 3, na);
  const float cosine = dn / (VECLEN(3, dir) * VECLEN(3, plane));
  if (std::fabs(cosine) > tola) {
    istat = 1;
    t = (plane[3] - na) / dn;
    for (int i = 0; i < 3; ++i) x[i] = a[i] + t * dir[i];
    return;
  }
  for (int i = 0; i < 3; ++i) x[i] = 0.0f;
  t = 0.0f;
  istat = std::fabs(na - plane[3]) <= told ? 2 : 0;
}

namespace {

// Lengths of the lines A1-A2 and B1-B2, in double.
void line_lengths(const float* a1, const float* a2, const float* b1, const float* b2,
                  std::int32_t n, double& la, double& lb) {
  double sa = 0.0;
  double sb = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double da = static_cast<double>(a2[i]) - a1[i];
    const double db = static_cast<double>(b2[i]) - b1[i];
    sa += da * da;
    sb += db * db;
  }
  la = std::sqrt(sa);
  lb = std::sqrt(sb);
}

}  // namespace

std::int32_t LLPRLL(const float* a1, const float* a2, const float* b1,
                    const float* b2, std::int32_t n, float toll, float tola,
                    std::int32_t& istat) {
  double la = 0.0;
  double lb = 0.0;
  line_lengths(a1, a2, b1, b2, n, la, lb);
  istat = 0;
  if (la <= toll) istat = -1;
  if (lb <= toll) istat = istat == -1 ? -3 : -2;
  if (istat != 0) return 0;
  double c = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double da = (static_cast<double>(a2[i]) - a1[i]) / la;
    const double db = (static_cast<double>(b2[i]) - b1[i]) / lb;
    c += da * db;
  }
  // Opposite directions count as parallel: the angle lies in [0, pi/2].
  return std::acos(std::min(std::fabs(c), 1.0)) <= tola ? 1 : 0;
}

void LLPARM(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float toll, float tola, float& s,
            float& t, std::int32_t& istat) {
  if (LLPRLL(a1, a2, b1, b2, n, toll, tola, istat) != 0) {
    istat = -1;
    return;
  }
  if (istat < 0) {
    istat = istat - 1;
    return;
  }
  double la = 0.0;
  double lb = 0.0;
  line_lengths(a1, a2, b1, b2, n, la, lb);
  double c = 0.0;
  double p = 0.0;
  double q = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double u = (static_cast<double>(a2[i]) - a1[i]) / la;
    const double v = (static_cast<double>(b2[i]) - b1[i]) / lb;
    const double w = static_cast<double>(b1[i]) - a1[i];
    c += u * v;
    p += u * w;
    q += w * v;
  }
  const double den = 1.0 - c * c;
  if (den == 0.0) {
    istat = -1;
    return;
  }
  s = static_cast<float>((p - c * q) / (den * la));
  t = static_cast<float>((c * p - q) / (den * lb));
}

void LLPAR0(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float tola, float& s, float& t,
            std::int32_t& istat) {
  LLPARM(a1, a2, b1, b2, n, 0.0f, tola, s, t, istat);
}

void LLCLOS(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float toll, float tola, float* pa,
            float* pb, float& dist, std::int32_t& inside, std::int32_t& istat) {
  float s = 0.0f;
  float t = 0.0f;
  LLPARM(a1, a2, b1, b2, n, toll, tola, s, t, istat);
  if (istat < 0) return;
  inside = (s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f) ? 1 : 0;
  float sum = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    // Both points first: PA or PB may share storage with the line ends.
    const float ai = (a2[i] - a1[i]) * s + a1[i];
    const float bi = (b2[i] - b1[i]) * t + b1[i];
    const float d = bi - ai;
    sum = sum + d * d;
    pa[i] = ai;
    pb[i] = bi;
  }
  dist = std::sqrt(sum);
}

void LLCLO0(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float tola, float* pa, float* pb,
            float& dist, std::int32_t& inside, std::int32_t& istat) {
  LLCLOS(a1, a2, b1, b2, n, 0.0f, tola, pa, pb, dist, inside, istat);
}

}  // namespace blm
