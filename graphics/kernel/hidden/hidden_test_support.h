// Test support for the hidden-line module: a kernel that records what the
// module asks of it (in place of the real one), and helpers that collect polygons and lines given in
// grid units (the recording kernel's window and viewport are the unit cube,
// so window coordinates are grid units / 1000).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/state.h"

namespace blm::hidden_test {

using P3 = std::array<double, 3>;

// Stands in for the kernel with hooks that log each output call in one shared Fake, so that tests
// can feed the module geometry and examine what it draws. A test starts with install_fake(),
// collects shapes with polygon(), rect() and line(), runs inshid(), and then reads the log through
// calls_of() and the helpers built on the same record. inshid() empties the log first, so the
// readers see the latest pass only.
struct Call {
  enum Kind { cotind, htcdef, line3, poly3, bgntrn, iden, endtrn, interior } kind = cotind;
  std::int32_t value = 0;  // colour index, hatch index, line mode, fill code
  float angle = 0;
  std::vector<P3> points;  // grid units
  // Set for line3 and poly3 only; the other kinds leave it 0.
  std::int32_t colour = 0;  // current colour when it was made
  // Filled for poly3 and interior; elsewhere it holds just the defaults.
  HiddenInterior in;
};

// Serves both as the state the hooks report to the module and as the record of what it did. Tests
// may change fields such as interior or viewing, but only after install_fake(), which discards
// earlier settings.
struct Fake {
  std::vector<Call> calls;
  std::vector<std::array<std::int32_t, 2>> errors;  // code, value
  std::int32_t colour = 1;
  std::int32_t line_mode = 1;
  HiddenInterior interior;
  // Entry i belongs to hatch index i + 3.
  std::array<float, 8> angles{};
  std::int32_t clipping = 0;
  std::int32_t routine = 0;
  std::int32_t call_count = 0;
  // BGNTRN raises it and ENDTRN lowers it, so balanced calls bring it back to where it was.
  std::int32_t depth = 0;  // transformation stack
  std::int32_t initiated = 0;
  std::int32_t processing = 0;
  bool segment_open = true;
  HiddenViewing viewing;
  bool record_interior = false;
};

// The hooks are plain function pointers and cannot carry captures, so they reach the record
// through this function.
inline Fake& fake() {
  static Fake f;
  return f;
}

// The factor is fixed and does not follow fake().viewing: after a test changes the window, logged
// points are still window coordinates times 1000.
inline P3 grid(float x, float y, float z) { return {x * 1000.0, y * 1000.0, z * 1000.0}; }

// Installs the recording kernel and starts the module afresh.
inline void install_fake() {
  Fake& f = fake();
  f = Fake();
  constexpr double pi = 3.14159265358979323846;
  // In degrees, hatch indices 3 to 10 start as 135, 90, 45, 0, 157.5, 112.5, 67.5 and 22.5.
  f.angles = {static_cast<float>(3 * pi / 4), static_cast<float>(pi / 2), static_cast<float>(pi / 4), 0,
              static_cast<float>(7 * pi / 8), static_cast<float>(5 * pi / 8), static_cast<float>(3 * pi / 8),
              static_cast<float>(pi / 8)};
  HiddenKernelSeam k;
  k.ENTCHK = [](std::int32_t routine, std::int32_t level) -> std::int32_t {
    fake().routine = routine;
    ++fake().call_count;
    // Only level 0 depends on an open segment. A refused call has already been counted and has set
    // the routine number.
    return level == 0 && !fake().segment_open ? 0 : 1;
  };
  k.GERREP = [](std::int32_t code, std::int32_t& value) { fake().errors.push_back({code, value}); };
  k.initiated = [] { return fake().initiated; };
  k.set_initiated = [](std::int32_t on) { fake().initiated = on; };
  k.processing = [] { return fake().processing; };
  k.set_processing = [](std::int32_t on) { fake().processing = on; };
  k.viewing = [](HiddenViewing& v) { v = fake().viewing; };
  k.colour = [] { return fake().colour; };
  k.line_mode = [] { return fake().line_mode; };
  k.interior = [](HiddenInterior& in) { in = fake().interior; };
  k.set_interior = [](const HiddenInterior& in) {
    fake().interior = in;
    // Logged on request only, so that attribute changes do not mix with the drawing calls by
    // default.
    if (fake().record_interior) {
      Call c;
      c.kind = Call::interior;
      c.in = in;
      fake().calls.push_back(c);
    }
  };
  k.hatch_angle = [](std::int32_t i) { return i >= 3 && i <= 10 ? fake().angles[static_cast<std::size_t>(i - 3)] : 0.0f; };
  k.clipping = [] { return fake().clipping; };
  k.set_clipping = [](std::int32_t on) { fake().clipping = on; };
  k.bookkeeping = [](std::int32_t& r, std::int32_t& c) {
    r = fake().routine;
    c = fake().call_count;
  };
  k.set_bookkeeping = [](std::int32_t r, std::int32_t c) {
    fake().routine = r;
    fake().call_count = c;
  };
  k.COTIND = [](std::int32_t i) {
    // Like a kernel routine, it disturbs the call count and routine number, which lets a test see
    // whether the module puts them back.
    ++fake().call_count;
    fake().routine = 200;
    fake().colour = i;
    Call c;
    c.kind = Call::cotind;
    c.value = i;
    fake().calls.push_back(c);
  };
  k.HTCDEF = [](std::int32_t i, float a) {
    ++fake().call_count;
    fake().routine = 210;
    // Kept so that the hatch_angle hook returns the new angle, as the module would find it in the
    // kernel.
    if (i >= 3 && i <= 10) fake().angles[static_cast<std::size_t>(i - 3)] = a;
    Call c;
    c.kind = Call::htcdef;
    c.value = i;
    c.angle = a;
    fake().calls.push_back(c);
  };
  k.LINE3 = [](float x, float y, float z, std::int32_t mode) {
    ++fake().call_count;
    fake().routine = 104;
    Call c;
    c.kind = Call::line3;
    c.value = mode;
    // Copied now, because a later COTIND changes the current colour.
    c.colour = fake().colour;
    c.points.push_back(grid(x, y, z));
    fake().calls.push_back(c);
  };
  k.POLY3 = [](std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
               std::int32_t fill) {
    ++fake().call_count;
    fake().routine = 132;
    Call c;
    c.kind = Call::poly3;
    c.value = fill;
    c.colour = fake().colour;
    c.in = fake().interior;
    for (std::int32_t i = 0; i < n; ++i) {
      const auto I = static_cast<std::size_t>(i);
      c.points.push_back(grid(x[I], y[I], z[I]));
    }
    fake().calls.push_back(c);
  };
  k.BGNTRN = [] {
    ++fake().call_count;
    ++fake().depth;
    Call c;
    c.kind = Call::bgntrn;
    fake().calls.push_back(c);
  };
  k.IDEN = [] {
    ++fake().call_count;
    Call c;
    c.kind = Call::iden;
    fake().calls.push_back(c);
  };
  k.ENDTRN = [] {
    ++fake().call_count;
    --fake().depth;
    Call c;
    c.kind = Call::endtrn;
    fake().calls.push_back(c);
  };
  // The reset clears hooks left by an earlier install before the new ones go in, and the module
  // restarts last, with the recording kernel in place. NITHID is left to the test, as initiated is
  // still 0.
  reset_hidden_kernel();
  install_hidden_kernel(k);
  hidden_reset();
}

// A polygon given in grid units, collected with the current colour set to
// COLOUR.
inline void polygon(const std::vector<P3>& pts, std::int32_t colour = 1, std::int32_t fill = 1) {
  std::vector<float> x, y, z;
  for (const P3& p : pts) {
    x.push_back(static_cast<float>(p[0] / 1000));
    y.push_back(static_cast<float>(p[1] / 1000));
    z.push_back(static_cast<float>(p[2] / 1000));
  }
  // Must precede HIDPOL, since the polygon is stored with the colour current at collection. The
  // colour stays set afterwards.
  fake().colour = colour;
  HIDPOL(x, y, z, static_cast<std::int32_t>(pts.size()), fill);
}

// An axis-parallel rectangle at depth Z, counter-clockwise as seen.
inline void rect(double x0, double y0, double x1, double y1, double z, std::int32_t colour = 1) {
  // Counter-clockwise holds for x0 < x1 and y0 < y1. Swapping just one pair turns the rectangle
  // into a back face, which is dropped unless BFACEV(1) is in force.
  polygon({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, colour);
}

// The first HIDLIN only moves the current point to A, so each line is independent of the one
// before.
inline void line(const P3& a, const P3& b, std::int32_t colour = 1) {
  fake().colour = colour;
  HIDLIN(static_cast<float>(a[0] / 1000), static_cast<float>(a[1] / 1000), static_cast<float>(a[2] / 1000), 0);
  HIDLIN(static_cast<float>(b[0] / 1000), static_cast<float>(b[1] / 1000), static_cast<float>(b[2] / 1000), 1);
}

inline void inshid(std::vector<std::int32_t> modes) {
  // Errors and the call count are not cleared and run on from pass to pass.
  fake().calls.clear();
  INSHID(modes, static_cast<std::int32_t>(modes.size()));
}

inline std::vector<Call> calls_of(Call::Kind kind) {
  std::vector<Call> out;
  for (const Call& c : fake().calls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

// A drawn line segment: from a LINE3 move or draw to the next draw.
struct Segment {
  P3 a, b;
  std::int32_t colour = 0;
  std::int32_t mode = 0;
};

inline std::vector<Segment> segments() {
  std::vector<Segment> out;
  // Follows moves and draws alike: a move to A, then draws to B and C, give A-B and B-C. A draw
  // with no move before it would start at the origin.
  P3 at{};
  for (const Call& c : fake().calls) {
    if (c.kind != Call::line3) continue;
    if (c.value != 0) out.push_back(Segment{at, c.points[0], c.colour, c.value});
    at = c.points[0];
  }
  return out;
}

// Polygon pieces drawn (POLY3), in grid units, with the colour they were
// filled in.
struct Piece {
  std::vector<P3> v;
  std::int32_t colour = 0;
  std::int32_t fill = 0;
};

inline std::vector<Piece> pieces() {
  std::vector<Piece> out;
  for (const Call& c : calls_of(Call::poly3)) out.push_back(Piece{c.points, c.colour, c.value});
  return out;
}

// Signed area of the x, y projection, positive for counter-clockwise order. The square from (10,
// 10) to (20, 20) sums to 200 and returns 100; fewer than three points give 0.
inline double area(const std::vector<P3>& v) {
  double a = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const P3& p = v[i];
    // The modulo pairs the last vertex with the first, so the list needs no closing copy.
    const P3& q = v[(i + 1) % v.size()];
    a += p[0] * q[1] - q[0] * p[1];
  }
  return a / 2;
}

// Adds signed areas, so overlapping pieces count twice and a clockwise piece subtracts.
inline double area_of_colour(std::int32_t colour) {
  double a = 0;
  for (const Piece& p : pieces())
    if (p.colour == colour) a += area(p.v);
  return a;
}

// Whether the polygon has a vertex within TOL of (X, Y).
inline bool has_vertex(const std::vector<P3>& v, double x, double y, double tol = 0.06) {
  // The tolerance applies to x and y separately, and depth is not compared.
  for (const P3& p : v)
    if (std::fabs(p[0] - x) <= tol && std::fabs(p[1] - y) <= tol) return true;
  return false;
}

// Returns an AssertionResult so that a failing EXPECT_TRUE prints both points; z is not checked.
inline ::testing::AssertionResult near_point(const P3& p, double x, double y, double tol = 0.06) {
  if (std::fabs(p[0] - x) <= tol && std::fabs(p[1] - y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << p[0] << ", " << p[1] << ") is not (" << x << ", " << y << ")";
}

}  // namespace blm::hidden_test
