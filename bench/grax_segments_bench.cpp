// Stored picture segments on a device whose segments the kernel keeps and
// replays (segment-storage kind 4, erase mode): creating N segments with
// distinct priorities, redrawing them all in priority order, deleting half
// and compacting, from 1,000 to 10,000 segments, in one large buffer area
// and in areas of 20,000 words with extensions; and the segment index of
// one area alone with up to 16,000 keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "graphics/drivers/contract.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/index.h"
#include "graphics/kernel/segments/redraw.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace {

using namespace blm;

// A device that keeps nothing itself and can draw in erase mode.
void keeping_device(std::int32_t& operation) {
  GraxState& g = grax_state();
  if (operation == 4 && g.ir.code() == 64) {
    g.ir.p[4] = 4;
    g.ir.p[5] = 32;
    g.ir.p[6] = 1;
  }
}

// A start with the device and a buffer: one area big enough for all, or
// areas of 20,000 words.
void open(std::int64_t n, bool extensions) {
  GRAX();
  set_driver_entry(57, keeping_device);
  NITDEV(72);
  RETAIN(1);
  std::int32_t id = 0;
  if (extensions)
    ALOBUF(20000, 20000, 1000, id);
  else
    ALOBUF(static_cast<std::int32_t>(n * 30 + 10000), 0, 0, id);
}

// Segment S: a small square, priority P.
void square(std::int32_t s, std::int32_t p) {
  const float x = (s % 100) / 100.0f, y = (s / 100 % 100) / 100.0f;
  BGNPIC(s);
  LINE(x, y, 0);
  LINE(x + 0.005f, y, 1);
  LINE(x + 0.005f, y + 0.005f, 1);
  LINE(x, y + 0.005f, 1);
  LINE(x, y, 1);
  ENDPIC();
  PRIPIC(s, p);
}

std::vector<std::int32_t> shuffled(std::int64_t n) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 1);
  std::shuffle(v.begin(), v.end(), std::mt19937(11));
  return v;
}

void create(std::int64_t n) {
  const auto priority = shuffled(n);  // distinct priorities
  for (std::int32_t s = 1; s <= n; ++s) square(s, priority[static_cast<std::size_t>(s - 1)] % 32768);
}

void delete_half(std::int64_t n) {
  for (std::int32_t s = 1; s <= n; s += 2) DELPIC(s);
}

void BM_CreateSegments(benchmark::State& state) {
  const bool ext = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    open(state.range(0), ext);
    state.ResumeTiming();
    create(state.range(0));
  }
  state.SetComplexityN(state.range(0));
}

void BM_RedrawAll(benchmark::State& state) {
  const bool ext = state.range(1) != 0;
  open(state.range(0), ext);
  create(state.range(0));
  for (auto _ : state) REDRAW();
  state.SetComplexityN(state.range(0));
}

void BM_DeleteHalf(benchmark::State& state) {
  const bool ext = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    open(state.range(0), ext);
    create(state.range(0));
    state.ResumeTiming();
    delete_half(state.range(0));
  }
  state.SetComplexityN(state.range(0));
}

void BM_Compact(benchmark::State& state) {
  const bool ext = state.range(1) != 0;
  std::array<std::int32_t, 4> data{};
  for (auto _ : state) {
    state.PauseTiming();
    open(state.range(0), ext);
    create(state.range(0));
    delete_half(state.range(0));
    state.ResumeTiming();
    DATBUF(data, 4);
  }
  state.counters["areas"] = data[3] + 1;
  state.SetComplexityN(state.range(0));
}

void segment_sizes(benchmark::internal::Benchmark* b) {
  for (int ext : {0, 1})
    for (int n : {1000, 2000, 5000, 10000}) b->Args({n, ext});
  b->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CreateSegments)->Apply(segment_sizes);
BENCHMARK(BM_RedrawAll)->Apply(segment_sizes);
BENCHMARK(BM_DeleteHalf)->Apply(segment_sizes);
BENCHMARK(BM_Compact)->Apply(segment_sizes);

// The index of one area: N random keys inserted, every one looked up, all
// visited in order, half deleted.
void BM_Index(benchmark::State& state) {
  const auto n = state.range(0);
  std::vector<std::int32_t> keys(static_cast<std::size_t>(n));
  std::mt19937 rng(5);
  for (auto& k : keys) k = static_cast<std::int32_t>(rng() % 268435455) + 1;
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::shuffle(keys.begin(), keys.end(), rng);
  GRAX();
  for (auto _ : state) {
    state.PauseTiming();
    std::int32_t id = 0;
    const std::int32_t size = static_cast<std::int32_t>(n * 12 + 2000);
    AllocBytes(std::int64_t{size} * 4, id);
    Area a(id);
    a[kSize] = size;
    index_init(a);
    state.ResumeTiming();
    for (std::int32_t k : keys) index_insert(a, k, k, true);
    std::int32_t v = 0;
    for (std::int32_t k : keys) benchmark::DoNotOptimize(index_get(a, k, v, false));
    std::int32_t k = 0;
    for (bool seek = true; index_next(a, k, v, seek); seek = false) benchmark::DoNotOptimize(v);
    for (std::size_t i = 0; i < keys.size(); i += 2)
      if (index_search(a, keys[i])) index_delete(a);
    state.PauseTiming();
    FreeBlock(id);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Index)->RangeMultiplier(2)->Range(1000, 16000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMicrosecond);

}  // namespace
