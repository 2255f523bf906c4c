// The hidden-line module on a jacket-like scene: legs, horizontal frames,
// plan diagonals and X-braces, every member split into short elements
// drawn as eight-sided tubes (only the faces towards the viewer are kept),
// with the elements' centre lines and a seabed grid as lines. INSHID
// (nearest first, with the lines) on 1,000, 5,000 and 25,000 stored
// polygons and 25,000 line pieces, against the test oracle's z-buffer at
// 4,000 x 4,000 pixels on the 25,000-polygon scene.
//
// The module draws into a kernel that only counts, so that the figures are
// the module's own. Peak memory is the process's high-water mark after the
// benchmark (the z-buffer runs last).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <span>
#include <vector>

#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/state.h"
#include "graphics/kernel/hidden/zbuffer_oracle.h"

namespace {

using V3 = std::array<double, 3>;

V3 add(V3 a, V3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 mul(V3 a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
V3 unit(V3 a) { return mul(a, 1 / std::sqrt(dot(a, a))); }

struct Member {
  V3 a, b;
  double r;
};

// Jacket in metres, z up: legs battered from 60 x 60 at the mudline to
// 30 x 30 at the top, six levels, X-braces on the four faces of every bay.
std::vector<Member> jacket() {
  std::vector<Member> m;
  auto leg = [](int i, double z) {
    const double h = 30 - 15 * z / 100;
    const double sx = (i == 0 || i == 3) ? -1 : 1, sy = i < 2 ? -1 : 1;
    return V3{sx * h, sy * h, z};
  };
  for (int i = 0; i < 4; ++i) m.push_back({leg(i, 0), leg(i, 100), 1.0});
  for (int l = 0; l <= 5; ++l) {
    const double z = 20.0 * l;
    for (int i = 0; i < 4; ++i) m.push_back({leg(i, z), leg((i + 1) % 4, z), 0.5});
    m.push_back({leg(0, z), leg(2, z), 0.4});
    m.push_back({leg(1, z), leg(3, z), 0.4});
  }
  for (int l = 0; l < 5; ++l) {
    const double z0 = 20.0 * l, z1 = z0 + 20;
    for (int i = 0; i < 4; ++i) {
      m.push_back({leg(i, z0), leg((i + 1) % 4, z1), 0.45});
      m.push_back({leg((i + 1) % 4, z0), leg(i, z1), 0.45});
    }
  }
  return m;
}

// The view: azimuth 30 degrees, elevation 20; world to grid units.
V3 view(V3 p) {
  const double az = 30 * std::numbers::pi / 180, el = 20 * std::numbers::pi / 180;
  const double x = std::cos(az) * p[0] - std::sin(az) * p[1];
  const double d = std::sin(az) * p[0] + std::cos(az) * p[1];  // away from the viewer
  const double y = std::cos(el) * (p[2] - 45) + std::sin(el) * d;
  const double z = std::sin(el) * (p[2] - 45) - std::cos(el) * d;
  return {500 + 7.5 * x, 500 + 7.5 * y, 500 + 7.5 * z};
}

struct Scene {
  std::vector<std::vector<V3>> polygons;  // grid units, facing the viewer
  std::vector<std::array<V3, 2>> lines;
};

// Faces of the tubes of the jacket, every member split into K elements;
// their centre lines; and a seabed grid.
Scene scene(int k) {
  Scene s;
  for (const Member& mb : jacket()) {
    const V3 d = unit(sub(mb.b, mb.a));
    const V3 u = unit(cross(d, std::fabs(d[2]) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0}));
    const V3 v = cross(d, u);
    for (int e = 0; e < k; ++e) {
      const V3 a = add(mb.a, mul(sub(mb.b, mb.a), static_cast<double>(e) / k));
      const V3 b = add(mb.a, mul(sub(mb.b, mb.a), static_cast<double>(e + 1) / k));
      s.lines.push_back({view(a), view(b)});
      for (int f = 0; f < 8; ++f) {
        const double t0 = 2 * std::numbers::pi * f / 8, t1 = 2 * std::numbers::pi * (f + 1) / 8;
        const V3 r0 = add(mul(u, mb.r * std::cos(t0)), mul(v, mb.r * std::sin(t0)));
        const V3 r1 = add(mul(u, mb.r * std::cos(t1)), mul(v, mb.r * std::sin(t1)));
        // Counter-clockwise seen from outside the tube; kept when it faces
        // the viewer (and is not seen edge-on).
        const std::vector<V3> q = {view(add(a, r0)), view(add(a, r1)), view(add(b, r1)), view(add(b, r0))};
        double area = 0;
        for (std::size_t i = 0; i < 4; ++i) area += q[i][0] * q[(i + 1) % 4][1] - q[(i + 1) % 4][0] * q[i][1];
        if (area > 1) s.polygons.push_back(q);
      }
    }
  }
  // Seabed: short segments on a 2 m grid round the jacket.
  for (int i = -60; i <= 60; ++i)
    for (int j = -60; j < 60; ++j) {
      s.lines.push_back({view({2.0 * i, 2.0 * j, -2}), view({2.0 * i, 2.0 * j + 2, -2})});
      s.lines.push_back({view({2.0 * j, 2.0 * i, -2}), view({2.0 * j + 2, 2.0 * i, -2})});
    }
  return s;
}

// The scene with at least N faces towards the viewer, cut to N.
const Scene& scene_of(int n) {
  static std::map<int, Scene> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  int k = 1;
  Scene s = scene(k);
  while (static_cast<int>(s.polygons.size()) < n) s = scene(++k);
  // Keep every face of the first elements of each member rather than the
  // first members whole: thin the list evenly.
  std::vector<std::vector<V3>> kept;
  const double step = static_cast<double>(s.polygons.size()) / n;
  for (int i = 0; i < n; ++i) kept.push_back(s.polygons[static_cast<std::size_t>(i * step)]);
  s.polygons = std::move(kept);
  return cache.emplace(n, std::move(s)).first->second;
}

struct Counts {
  long polys = 0, lines = 0;
};
Counts& counts() {
  static Counts c;
  return c;
}

void counting_kernel() {
  blm::HiddenKernelSeam k;
  static std::int32_t initiated = 0, processing = 0;
  k.initiated = [] { return initiated; };
  k.set_initiated = [](std::int32_t on) { initiated = on; };
  k.processing = [] { return processing; };
  k.set_processing = [](std::int32_t on) { processing = on; };
  k.ENTCHK = [](std::int32_t, std::int32_t) -> std::int32_t { return 1; };
  k.GERREP = [](std::int32_t, std::int32_t&) {};
  k.viewing = [](blm::HiddenViewing& v) { v = blm::HiddenViewing(); };
  k.colour = []() -> std::int32_t { return 1; };
  k.line_mode = []() -> std::int32_t { return 1; };
  k.interior = [](blm::HiddenInterior& in) { in = blm::HiddenInterior(); };
  k.set_interior = [](const blm::HiddenInterior&) {};
  k.hatch_angle = [](std::int32_t) { return 0.0f; };
  k.clipping = []() -> std::int32_t { return 0; };
  k.set_clipping = [](std::int32_t) {};
  k.bookkeeping = [](std::int32_t& r, std::int32_t& c) { r = c = 0; };
  k.set_bookkeeping = [](std::int32_t, std::int32_t) {};
  k.COTIND = [](std::int32_t) {};
  k.HTCDEF = [](std::int32_t, float) {};
  k.LINE3 = [](float, float, float, std::int32_t mode) { counts().lines += mode != 0; };
  k.POLY3 = [](std::span<const float>, std::span<const float>, std::span<const float>, std::int32_t,
               std::int32_t) { ++counts().polys; };
  k.BGNTRN = [] {};
  k.IDEN = [] {};
  k.ENDTRN = [] {};
  blm::install_hidden_kernel(k);
}

void collect(const Scene& s) {
  blm::NITHID();
  std::array<float, 4> x{}, y{}, z{};
  for (const auto& q : s.polygons) {
    for (int i = 0; i < 4; ++i) {
      x[static_cast<std::size_t>(i)] = static_cast<float>(q[static_cast<std::size_t>(i)][0] / 1000);
      y[static_cast<std::size_t>(i)] = static_cast<float>(q[static_cast<std::size_t>(i)][1] / 1000);
      z[static_cast<std::size_t>(i)] = static_cast<float>(q[static_cast<std::size_t>(i)][2] / 1000);
    }
    blm::HIDPOL(x, y, z, 4, 1);
  }
  // Line pieces up to the store's limit.
  auto& st = blm::hidden::state();
  for (const auto& l : s.lines) {
    if (st.lines.size() + 8 > static_cast<std::size_t>(blm::hidden::kMaxLines)) break;
    blm::HIDLIN(static_cast<float>(l[0][0] / 1000), static_cast<float>(l[0][1] / 1000),
                static_cast<float>(l[0][2] / 1000), 0);
    blm::HIDLIN(static_cast<float>(l[1][0] / 1000), static_cast<float>(l[1][1] / 1000),
                static_cast<float>(l[1][2] / 1000), 1);
  }
}

double peak_mb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024;
}

void BM_Inshid(benchmark::State& state) {
  counting_kernel();
  const Scene& s = scene_of(static_cast<int>(state.range(0)));
  const std::vector<std::int32_t> modes{0};
  for (auto _ : state) {
    state.PauseTiming();
    collect(s);
    counts() = Counts();
    state.ResumeTiming();
    blm::INSHID(modes, 1);
  }
  state.counters["polygons"] = static_cast<double>(blm::hidden::state().polygons.size());
  state.counters["line_pieces"] = static_cast<double>(blm::hidden::state().lines.size());
  state.counters["pieces_drawn"] = static_cast<double>(counts().polys);
  state.counters["lines_drawn"] = static_cast<double>(counts().lines);
  state.counters["peak_MB"] = peak_mb();
}
BENCHMARK(BM_Inshid)->Arg(1000)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_Collect(benchmark::State& state) {
  counting_kernel();
  const Scene& s = scene_of(static_cast<int>(state.range(0)));
  for (auto _ : state) collect(s);
  state.counters["peak_MB"] = peak_mb();
}
BENCHMARK(BM_Collect)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_ZBufferOracle(benchmark::State& state) {
  counting_kernel();
  collect(scene_of(25000));
  const auto polys = blm::hidden_test::stored_polygons();
  for (auto _ : state) {
    blm::hidden_test::ZBuffer zb(static_cast<int>(state.range(0)), polys);
    benchmark::DoNotOptimize(zb.id(0));
  }
  state.counters["peak_MB"] = peak_mb();
}
BENCHMARK(BM_ZBufferOracle)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
