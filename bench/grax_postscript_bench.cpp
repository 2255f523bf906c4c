// PostScript output of 1,000,000 line segments through the current
// transformation and clipping, against writing the same bytes with one
// fwrite. The file is a plain one, not a plot file: what is measured is the
// drawing and the writing, as for the fwrite, not the sync and rename that
// finish a plot file once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSegments = 1'000'000;

fs::path bench_file(const char* name) {
  return fs::temp_directory_path() / (std::string("grax_bench_") + std::to_string(::getpid()) + name);
}

// Points of a random walk that leaves the window now and then.
const std::vector<float>& points() {
  static const std::vector<float> p = [] {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> step(-0.8f, 0.8f);
    std::vector<float> v(2 * (kSegments + 1));
    float x = 5, y = 5;
    for (std::size_t i = 0; i < v.size(); i += 2) {
      x += step(rng);
      y += step(rng);
      if (x < -1 || x > 11) x = 5;
      if (y < -1 || y > 11) y = 5;
      v[i] = x;
      v[i + 1] = y;
    }
    return v;
  }();
  return p;
}

void draw_file(const fs::path& file) {
  using namespace blm;
  GRAX();
  const std::int32_t fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::array<std::int32_t, 1> opts{fd};
  NITOPT(opts, 1);
  NITDEV(90);
  WINDW({0, 10, 0, 10});
  CLICTL(1);
  Geometry& g = grax_state().geo;
  TRNIDN(g.work);  // a small rotation about the window centre
  const float c = 0.9998f, s = 0.02f;
  g.work[0] = c, g.work[1] = s, g.work[4] = -s, g.work[5] = c;
  g.work[12] = 5 - 5 * c + 5 * s, g.work[13] = 5 - 5 * s - 5 * c;
  TRNCMP();
  BGNPIC(1);
  const auto& p = points();
  LINE(p[0], p[1], 0);
  for (int i = 1; i <= kSegments; ++i) LINE(p[2 * i], p[2 * i + 1], 1);
  ENDPIC();
  RLSDEV(90);
  CloseFileDesc(fd);
}

void BM_PostScriptLines(benchmark::State& state) {
  const fs::path file = bench_file(".eps");
  points();
  for (auto _ : state) draw_file(file);
  state.counters["ns_per_segment"] = benchmark::Counter(
      static_cast<double>(kSegments) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
  state.SetItemsProcessed(static_cast<int64_t>(kSegments) * state.iterations());
  fs::remove(file);
}
BENCHMARK(BM_PostScriptLines)->Unit(benchmark::kMillisecond);

void BM_RawWriteOfTheSameBytes(benchmark::State& state) {
  const fs::path file = bench_file(".eps");
  draw_file(file);
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  const fs::path out = bench_file(".raw");
  for (auto _ : state) {
    std::FILE* f = std::fopen(out.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  fs::remove(file);
  fs::remove(out);
}
BENCHMARK(BM_RawWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
