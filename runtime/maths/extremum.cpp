// Extremum search by successive parabolic interpolation: a parabola through
// three samples, a move to its vertex, a new bracket around the vertex, until
// the vertex stops moving.
//
// The caller's function may stop the search at any sample by setting its
// status; the search then returns that status at once with X, FX and the
// bracket as they were.
#include <algorithm>
#include <cmath>

#include "runtime/maths/maths.h"

namespace blm {
namespace {

struct Samples {
  float x1, x2, x3;
  float f1, f2, f3;

  // The two terms of the vertex formula; |b - a| measures the curvature.
  float a() const { return (f2 - f1) * (x3 - x1); }
  float b() const { return (f3 - f1) * (x2 - x1); }
  float vertex(float a, float b) const { return ((x3 + x1) * a - (x2 + x1) * b) / (2.0f * (a - b)); }

  // Half width of the next bracket around vertex X.
  float next_half_width(float x, float tolx) const {
    float h = std::fabs(x2 - x1);
    if (std::min(x1, x3) <= x && x <= std::max(x1, x3)) h = h * 0.5f;
    if (h < tolx) h = 0.001f * tolx;
    return h;
  }
};

// Samples F at X into VALUE; false when F asked to stop.
bool sample(const ParabolaFunction& f, const float& x, float& value, std::int32_t& istat) {
  const float v = f(x, istat);
  if (istat != 0) return false;
  value = v;
  return true;
}

// Re-centres the bracket on vertex X (value FX) with half width H.
bool recentre(const ParabolaFunction& f, Samples& s, float x, float fx, float h,
              std::int32_t& istat) {
  s.x2 = x;
  s.f2 = fx;
  s.x1 = x - h;
  s.x3 = x + h;
  return sample(f, s.x1, s.f1, istat) && sample(f, s.x3, s.f3, istat);
}

// Collinear samples: flat (true, the middle sample is the answer) or a
// linear function without stationary point (false, ISTAT -1).
bool flat(const Samples& s, float a, float b, float tolx, float& x, float& fx,
          std::int32_t& istat) {
  if (std::max(std::fabs(a), std::fabs(b)) <= tolx) {
    x = s.x2;
    fx = s.f2;
    return true;
  }
  istat = -1;
  return false;
}

}  // namespace

void STAPAR(const ParabolaFunction& f, float a, float& x, float& fx,
            float tolx, float told, std::int32_t& lmin, std::int32_t& istat) {
  istat = 0;
  if (a == x) {
    istat = -2;
    return;
  }
  Samples s{a, (a + x) * 0.5f, x, 0.0f, 0.0f, 0.0f};
  if (!sample(f, s.x1, s.f1, istat) || !sample(f, s.x2, s.f2, istat) ||
      !sample(f, s.x3, s.f3, istat))
    return;
  const float fmid = (std::max({s.f1, s.f2, s.f3}) + std::min({s.f1, s.f2, s.f3})) * 0.5f;

  for (int pass = 1;; ++pass) {
    const float pa = s.a();
    const float pb = s.b();
    if (std::fabs(pb - pa) <= told) {
      if (!flat(s, pa, pb, tolx, x, fx, istat)) return;
      break;
    }
    x = s.vertex(pa, pb);
    if (!sample(f, x, fx, istat)) return;
    // The first vertex is never accepted: a second pass confirms it.
    if (pass != 1 && std::fabs(x - s.x2) <= tolx) break;
    if (pass > 30) {
      istat = -2;
      return;
    }
    if (!recentre(f, s, x, fx, s.next_half_width(x, tolx), istat)) return;
  }
  lmin = fx < fmid ? 1 : 0;
}

void EXTPAR(const ParabolaFunction& f, float a, float& x, float& fx,
            float tolx, float told, std::int32_t lmin, std::int32_t& istat) {
  istat = 0;
  if (a == x) {
    istat = -2;
    return;
  }
  const float sigma = lmin != 0 ? 1.0f : -1.0f;
  Samples s{std::min(a, x), 0.0f, std::max(a, x), 0.0f, 0.0f, 0.0f};
  s.x2 = (s.x1 + s.x3) * 0.5f;
  float shift = s.x3 - s.x2;
  if (!sample(f, s.x1, s.f1, istat) || !sample(f, s.x2, s.f2, istat) ||
      !sample(f, s.x3, s.f3, istat))
    return;

  for (std::int32_t step = 1;;) {
    const float pa = s.a();
    const float pb = s.b();
    if (std::fabs(pb - pa) <= told) {
      flat(s, pa, pb, tolx, x, fx, istat);
      return;
    }
    x = s.vertex(pa, pb);
    if (!sample(f, x, fx, istat)) return;
    if (sigma * fx > sigma * s.f1 && sigma * fx > sigma * s.f3) {
      // The parabola opens the wrong way: move the bracket one width
      // towards the better end instead.
      if (sigma * s.f1 < sigma * s.f3) {
        s.x1 = s.x1 - shift;
        s.x2 = (s.x1 + s.x3) * 0.5f;
        if (!sample(f, s.x1, s.f1, istat) || !sample(f, s.x2, s.f2, istat)) return;
      } else {
        s.x3 = s.x3 + shift;
        s.x2 = (s.x1 + s.x3) * 0.5f;
        if (!sample(f, s.x2, s.f2, istat) || !sample(f, s.x3, s.f3, istat)) return;
      }
    } else {
      if (step != 1 && std::fabs(x - s.x2) <= tolx) return;
      shift = s.next_half_width(x, tolx);
      if (!recentre(f, s, x, fx, shift, istat)) return;
    }
    if (++step > 50) {
      istat = -2;
      return;
    }
  }
}

}  // namespace blm
