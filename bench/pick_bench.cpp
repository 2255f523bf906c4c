// Pick latency: one rectangle pick over 5,000 stored segments of a jacket
// picture (each segment a node or element group of 20 short lines and a
// marker, under a pick name), the hit far down the priority order so that
// almost every segment is read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/kernel/segments/hittest.h"

namespace {

using blm::hit::Device;
using blm::hit::HitTest;
using blm::hit::Outcome;
using blm::hit::Values;

struct NoDevice : Device {
  float resolution() override { return 0.001f; }
  void measure(const std::int32_t*, std::int32_t, float&, float&, float&, float&) override {}
};

// Segment K: a zig-zag of 20 lines in a 0.01 NDC cell of a 70 x 72 grid.
std::vector<std::int32_t> segment_values(int k) {
  const std::int32_t x0 = 200 + (k % 70) * 110, y0 = 200 + (k / 70) * 110;
  std::vector<std::int32_t> v = {3 + 16 * (k + 1), 5 + 16 * 1, x0, y0};
  for (int i = 1; i <= 20; ++i) v.insert(v.end(), {5 + 16 * 3, x0 + 4 * i, y0 + (i % 2) * 80});
  v.insert(v.end(), {8, 3});  // marker, end of name
  return v;
}

void BM_PickOver5000Segments(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::vector<std::int32_t>> segments;
  for (int k = 0; k < n; ++k) segments.push_back(blm::hit::pack_values(segment_values(k)));
  // The pick is on the segment visited last.
  const int target = n - 1;
  const float px = (200 + (target % 70) * 110 + 40) / 8192.0f, py = (200 + (target / 70) * 110 + 40) / 8192.0f;
  NoDevice device;
  std::int64_t hits = 0;
  for (auto _ : state) {
    HitTest t;
    t.start(px, py, 0.005f, 0.005f);
    for (int k = 0; k < n; ++k) {
      Values s(segments[static_cast<std::size_t>(k)]);
      const Outcome o = t.segment(k + 1, 0, 0, s, device);
      if (o.kind == Outcome::hit) {
        ++hits;
        break;
      }
    }
  }
  if (hits != state.iterations()) state.SkipWithError("the pick missed its segment");
}
BENCHMARK(BM_PickOver5000Segments)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
