// The module against the z-buffer oracle: random scenes of cubes,
// interpenetrating plates, aligned squares with shared edges and corners,
// and lines in front of, behind and through them, through every kind of
// pass. What is drawn must agree with the z-buffer wherever the z-buffer's
// answer is clear.
#include <cmath>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "graphics/kernel/hidden/hidden_test_support.h"
#include "graphics/kernel/hidden/zbuffer_oracle.h"

namespace blm {
namespace {

using namespace hidden_test;

constexpr int kRaster = 640;  // pixels across the grid square
constexpr double kBand = 1.5;   // grid units around every projected edge
constexpr double kEps = 0.2;    // depth ties

// A polygon or line is known later only by its index here: collect() turns the index into a
// colour, and the checks turn the colour back.
struct Scene {
  std::vector<std::vector<P3>> polygons;
  std::vector<std::array<P3, 2>> lines;
};

using Rng = std::mt19937;

constexpr double kPi = 3.14159265358979323846;

double uni(Rng& g, double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); }

P3 add(const P3& a, const P3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
P3 scale(const P3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
P3 cross(const P3& a, const P3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// The length must not be zero, since the result divides by it.
P3 unit(const P3& a) { return scale(a, 1 / std::sqrt(dot(a, a))); }

// A random orthonormal frame.
std::array<P3, 3> frame(Rng& g) {
  // Any second direction not parallel to u will do: u x t is perpendicular to u, and crossing u
  // with that unit vector gives the third axis, already of length 1. The frame is right-handed.
  const P3 u = unit({uni(g, -1, 1), uni(g, -1, 1), uni(g, -1, 1)});
  P3 t = unit({uni(g, -1, 1), uni(g, -1, 1), uni(g, -1, 1)});
  const P3 v = unit(cross(u, t));
  return {u, v, cross(u, v)};
}

// Six faces, counter-clockwise seen from outside.
void cube(Scene& s, const P3& c, double h, const std::array<P3, 3>& f) {
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign : {-1, 1}) {
      // n leads from the centre to the middle of the face; u and v are half its sides, so the
      // corners are o ± u ± v.
      const P3 n = scale(f[static_cast<std::size_t>(axis)], sign * h);
      const P3 u = scale(f[static_cast<std::size_t>((axis + 1) % 3)], h);
      const P3 v = scale(f[static_cast<std::size_t>((axis + 2) % 3)], h);
      const P3 o = add(c, n);
      std::vector<P3> q = {add(o, add(scale(u, -1), scale(v, -1))), add(o, add(u, scale(v, -1))), add(o, add(u, v)),
                           add(o, add(scale(u, -1), v))};
      // In a right-handed frame u x v points along +f[axis]. The corners are therefore kept for
      // sign 1 and reversed for sign -1, where n points the other way.
      if (dot(cross(add(q[1], scale(q[0], -1)), add(q[2], scale(q[1], -1))), n) < 0) std::reverse(q.begin(), q.end());
      s.polygons.push_back(q);
    }
  }
}

Scene cubes(unsigned seed, int count) {
  Rng g(seed);
  Scene s;
  for (int i = 0; i < count; ++i)
    cube(s, {uni(g, 200, 800), uni(g, 200, 800), uni(g, 100, 900)}, uni(g, 40, 140), frame(g));
  return s;
}

Scene plates(unsigned seed, int count) {
  Rng g(seed);
  Scene s;
  for (int i = 0; i < count; ++i) {
    const auto f = frame(g);
    const P3 c{uni(g, 250, 750), uni(g, 250, 750), uni(g, 200, 800)};
    const double a = uni(g, 50, 220), b = uni(g, 50, 220);
    // Plates 2, 5, 8 and so on are triangles, the others rectangles of 2a by 2b; 12 plates give 4
    // triangles and 8 rectangles.
    if (i % 3 == 2) {
      s.polygons.push_back({add(c, scale(f[0], a)), add(c, scale(f[1], b)), add(c, scale(f[0], -a))});
    } else {
      s.polygons.push_back({add(c, add(scale(f[0], -a), scale(f[1], -b))), add(c, add(scale(f[0], a), scale(f[1], -b))),
                            add(c, add(scale(f[0], a), scale(f[1], b))), add(c, add(scale(f[0], -a), scale(f[1], b)))});
    }
  }
  return s;
}

// Squares on a coarse grid: shared edges and corners, coplanar overlaps,
// and faces tilted about a grid line.
Scene aligned(unsigned seed, int count) {
  Rng g(seed);
  Scene s;
  // Multiples of 50 are exact in floating point, so edges and depths of different squares can
  // coincide exactly.
  auto step = [&](int lo, int hi) { return 50.0 * std::uniform_int_distribution<int>(lo, hi)(g); };
  for (int i = 0; i < count; ++i) {
    const double x0 = step(2, 14), y0 = step(2, 14), w = step(1, 5), h = step(1, 5), z = step(2, 16);
    // Only the side at x0 + w moves in depth, by -100 to 100, so the four corners stay in one
    // plane. A drawn tilt of 0 leaves the square flat.
    const double tilt = (i % 4 == 3) ? step(-2, 2) : 0;
    // w and h are at least 50, so the corners run counter-clockwise in x and y whatever the tilt.
    s.polygons.push_back({{x0, y0, z}, {x0 + w, y0, z + tilt}, {x0 + w, y0 + h, z + tilt}, {x0, y0 + h, z}});
  }
  return s;
}

// Eight-sided tubes crossing and running into each other, each cut into
// short elements, as a jacket's members are drawn; only the faces towards
// the viewer are collected.
Scene tubes(unsigned seed, int count) {
  Rng g(seed);
  Scene s;
  for (int i = 0; i < count; ++i) {
    const P3 a{uni(g, 150, 850), uni(g, 150, 850), uni(g, 200, 800)};
    const P3 b{uni(g, 150, 850), uni(g, 150, 850), uni(g, 200, 800)};
    const double r = uni(g, 8, 30);
    const P3 d = unit(add(b, scale(a, -1)));
    // The helper axis must not be nearly parallel to d. For d = (0, 0, 1) the product with the z
    // axis would be zero and unit() would divide by zero, so the x axis is used there.
    const P3 u = unit(cross(d, std::fabs(d[2]) < 0.9 ? P3{0, 0, 1} : P3{1, 0, 0}));
    const P3 v = cross(d, u);
    const int elements = 3;
    for (int e = 0; e < elements; ++e) {
      // p1 of one element and p0 of the next come from the same expression, so neighbouring
      // elements share their end corners exactly.
      const P3 p0 = add(a, scale(add(b, scale(a, -1)), static_cast<double>(e) / elements));
      const P3 p1 = add(a, scale(add(b, scale(a, -1)), static_cast<double>(e + 1) / elements));
      for (int f = 0; f < 8; ++f) {
        const double t0 = 2 * kPi * f / 8, t1 = 2 * kPi * (f + 1) / 8;
        const P3 r0 = add(scale(u, r * std::cos(t0)), scale(v, r * std::sin(t0)));
        const P3 r1 = add(scale(u, r * std::cos(t1)), scale(v, r * std::sin(t1)));
        // This order runs round the tube first and then along d, which makes the normal point
        // outwards; no reversal is needed as in cube().
        s.polygons.push_back({add(p0, r0), add(p0, r1), add(p1, r1), add(p1, r0)});
      }
    }
  }
  return s;
}

// The lines have a generator of their own, so changing how a scene draws its polygons leaves them
// as they were.
void random_lines(Scene& s, unsigned seed, int count) {
  Rng g(seed);
  for (int i = 0; i < count; ++i)
    s.lines.push_back({P3{uni(g, 50, 950), uni(g, 50, 950), uni(g, 0, 1000)},
                       P3{uni(g, 50, 950), uni(g, 50, 950), uni(g, 0, 1000)}});
}

// Polygon i gets colour 100 + i and line i gets 10000 + i. The ranges must not meet: the largest
// scene here, 6 tubes of 3 x 8 faces, uses 100 to 243.
constexpr std::int32_t kPolyColour = 100;
constexpr std::int32_t kLineColour = 10000;

struct Collected {
  std::vector<OraclePolygon> polys;
  std::map<std::int32_t, std::int32_t> stored;  // colour -> stored polygon
};

Collected collect(const Scene& s, bool keep_back_faces) {
  install_fake();
  NITHID();
  if (keep_back_faces) BFACEV(1);
  Collected c;
  for (std::size_t i = 0; i < s.polygons.size(); ++i) {
    // Growth of the module's list shows that the polygon was kept, and the old size is its index.
    // A polygon that was not kept gets no entry, so a piece drawn in its colour fails in
    // check_pass().
    const std::size_t before = hidden::state().polygons.size();
    polygon(s.polygons[i], kPolyColour + static_cast<std::int32_t>(i));
    if (hidden::state().polygons.size() > before)
      c.stored[kPolyColour + static_cast<std::int32_t>(i)] = static_cast<std::int32_t>(before);
  }
  for (std::size_t i = 0; i < s.lines.size(); ++i)
    line(s.lines[i][0], s.lines[i][1], kLineColour + static_cast<std::int32_t>(i));
  c.polys = stored_polygons();
  return c;
}

std::vector<OracleLine> drawn_lines(const Scene& s) {
  std::vector<OracleLine> out;
  for (const auto& l : s.lines) out.push_back(OracleLine{l[0], l[1], {}});
  for (const Segment& seg : segments()) {
    // The colour gives the line back. Polygon colours come out negative, 100 as -9900, and are
    // skipped.
    const std::int32_t i = seg.colour - kLineColour;
    if (i < 0 || i >= static_cast<std::int32_t>(out.size())) continue;
    OracleLine& l = out[static_cast<std::size_t>(i)];
    const double dx = l.b[0] - l.a[0], dy = l.b[1] - l.a[1], l2 = dx * dx + dy * dy;
    // Position along the line as seen in x and y, 0 at a and 1 at b. On a line from x = 100 to
    // 300, a segment from 250 to 150 gives 0.75 and 0.25 and is stored as {0.25, 0.75}. A line
    // seen end-on has no length in x and y, and its positions are all 0.
    auto t = [&](const P3& p) { return l2 > 0 ? ((p[0] - l.a[0]) * dx + (p[1] - l.a[1]) * dy) / l2 : 0.0; };
    const double t0 = t(seg.a), t1 = t(seg.b);
    l.drawn.push_back({std::min(t0, t1), std::max(t0, t1)});
  }
  return out;
}

// Runs one pass and checks polygons and lines against the oracle.
void check_pass(const Scene& s, const Collected& c, const ZBuffer& zb, const std::vector<char>& band,
                const std::vector<LineTruth>& truth, std::vector<std::int32_t> modes, bool polys_drawn,
                bool lines_drawn) {
  // modes must not be empty. The two passes with 98 carry the same trace text.
  SCOPED_TRACE("mode " + std::to_string(modes[0]));
  inshid(modes);
  std::vector<std::pair<std::vector<P3>, std::int32_t>> drawn;
  for (const Piece& p : pieces()) {
    auto it = c.stored.find(p.colour);
    // A failure here leaves only this pass; check_all_passes() goes on to the next one.
    ASSERT_NE(it, c.stored.end()) << "piece of unknown colour " << p.colour;
    drawn.emplace_back(p.v, it->second);
  }
  if (polys_drawn) {
    const Comparison r = compare_pieces(zb, band, c.polys, drawn, kEps);
    // Without this a comparison that judged no pixel at all would count as agreement.
    EXPECT_GT(r.judged, 0);
    EXPECT_EQ(r.wrong, 0) << "of " << r.judged << " pixels";
    EXPECT_EQ(r.overlap, 0);
  } else {
    EXPECT_TRUE(drawn.empty());
  }
  const auto lines = drawn_lines(s);
  if (lines_drawn) {
    const Comparison r = compare_lines(truth, lines);
    if (!s.lines.empty()) {
      EXPECT_GT(r.judged, 0);
    }
    EXPECT_EQ(r.wrong, 0) << "of " << r.judged << " line samples";
  } else {
    for (const auto& l : lines) {
      EXPECT_TRUE(l.drawn.empty());
    }
  }
  // The message is evaluated only on failure, when there is a first error to read.
  EXPECT_TRUE(fake().errors.empty()) << "error " << fake().errors.front()[0];
}

// The scene is collected once and the passes run one after another on that same module state, so
// their order matters. The z-buffer, band and line truth are likewise built once, from the
// polygons the module stored and not from the scene.
void check_all_passes(const Scene& s, bool keep_back_faces) {
  const Collected c = collect(s, keep_back_faces);
  const ZBuffer zb(kRaster, c.polys);
  const auto band = edge_band(zb.raster(), c.polys, kBand);
  const auto truth = line_truth(zb, band, c.polys, drawn_lines(s), kEps);
  check_pass(s, c, zb, band, truth, {0}, true, true);
  check_pass(s, c, zb, band, truth, {1}, true, true);
  check_pass(s, c, zb, band, truth, {10, 1}, true, false);
  check_pass(s, c, zb, band, truth, {11, 2}, true, false);
  // The lines are expected here and again in the first pass with 98, so a pass with 99 must leave
  // them available.
  check_pass(s, c, zb, band, truth, {99}, false, true);
  check_pass(s, c, zb, band, truth, {98}, false, true);
  // The same mode again must draw nothing: the lines are expected to be gone after the pass
  // before.
  check_pass(s, c, zb, band, truth, {98}, false, false);
}

class Oracle : public ::testing::TestWithParam<unsigned> {};

TEST_P(Oracle, Cubes) {
  Scene s = cubes(GetParam(), 8);
  // With the same seed the lines would start from the very numbers that placed the cubes; the
  // offset gives them another sequence.
  random_lines(s, GetParam() + 1000, 30);
  check_all_passes(s, false);
}

TEST_P(Oracle, InterpenetratingPlates) {
  Scene s = plates(GetParam(), 12);
  random_lines(s, GetParam() + 2000, 30);
  // A plate's random frame may turn either side to the viewer, so back faces are kept.
  check_all_passes(s, true);
}

TEST_P(Oracle, AlignedSquares) {
  Scene s = aligned(GetParam(), 16);
  random_lines(s, GetParam() + 3000, 20);
  check_all_passes(s, false);
}

TEST_P(Oracle, CrossingTubes) {
  Scene s = tubes(GetParam(), 6);
  random_lines(s, GetParam() + 4000, 20);
  check_all_passes(s, false);
}

// The upper end is excluded: seeds 1 to 6, which with four tests makes 24 cases.
INSTANTIATE_TEST_SUITE_P(Seeds, Oracle, ::testing::Range(1u, 7u));

}  // namespace
}  // namespace blm
