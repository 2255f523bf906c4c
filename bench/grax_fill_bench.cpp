// Kernel fills: a pattern over a whole A4 page at 150 dots per inch written
// as PostScript pixel rows, and the scan of hatch lines over polygons of
// 1,000 to 10,000 vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/sysif.h"

namespace {

namespace fs = std::filesystem;

// The whole drawable square of an A4 page, patterned by the kernel (pattern
// 9 is beyond the five the PostScript device fills itself) at the driver's
// 150 dots per inch: 1156 rows of 1156 pixels.
void BM_PatternOverAPage(benchmark::State& state) {
  using namespace blm;
  const fs::path file = fs::temp_directory_path() / ("grax_fill_bench_" + std::to_string(::getpid()));
  for (auto _ : state) {
    GRAX();
    const std::int32_t fd = DEVFIL(90, file.string());
    const std::array<std::int32_t, 4> opts{fd, 0, 0, 1};
    NITOPT(opts, 4);
    NITDEV(90);
    BGNPIC(1);
    PITYP(2);
    const std::array<float, 4> x{0, 1, 1, 0}, y{0, 0, 1, 1};
    POLY(x, y, 4, 9);
    ENDPIC();
    RLSDEV(90);
    CloseFileDesc(fd);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
  fs::remove(file);
}
BENCHMARK(BM_PatternOverAPage)->Unit(benchmark::kMillisecond);

// Hatch lines 0.001 apart over a polygon of N vertices round a circle (two
// crossings a line, 800 lines), sent to the null device.
void BM_HatchScan(benchmark::State& state) {
  using namespace blm;
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n;
    x[static_cast<std::size_t>(i)] = static_cast<float>(0.5 + 0.4 * std::cos(a));
    y[static_cast<std::size_t>(i)] = static_cast<float>(0.5 + 0.4 * std::sin(a));
  }
  GRAX();
  NITDEV(1);
  BGNPIC(1);
  PITYP(1);
  PISIZ(0.01f, 0.01f, 0.001f);
  for (auto _ : state) POLY(x, y, n, 6);
  ENDPIC();
  RLSDEV(1);
  state.SetComplexityN(n);
}
BENCHMARK(BM_HatchScan)->RangeMultiplier(2)->Range(1000, 10000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
