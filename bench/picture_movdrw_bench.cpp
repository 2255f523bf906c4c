// Model points drawn through the picture module's view onto the PostScript
// device: 1,000,000 moves and draws of a 3-D random walk through MOVDRW in
// an unzoomed slot and in a zoomed slot (clipped by the module), against
// the kernel's LINE3 of the same points projected beforehand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/sysif.h"
#include "picture/devices.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "picture/views.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 1'000'000;

// A walk through the unit cube that leaves it now and then.
const std::vector<std::array<float, 3>>& walk() {
  static const std::vector<std::array<float, 3>> w = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-0.08f, 0.08f);
    std::vector<std::array<float, 3>> v(kPoints);
    std::array<float, 3> p = {0.5f, 0.5f, 0.5f};
    for (auto& q : v) {
      for (float& c : p) {
        c += step(rng);
        if (c < -0.5f || c > 1.5f) c = 0.5f;
      }
      q = p;
    }
    return v;
  }();
  return w;
}

// The module started on the dummy display, the cube fitted to slot 1, and
// the PostScript device opened on FILE; the descriptor.
std::int32_t open_plot(const fs::path& file) {
  using namespace blm;
  const std::array<float, 3> eye = {0.5f, -1.0f, 0.5f};
  const std::array<std::int32_t, 25> colours = {8, 19, 8, 17, 19, 19, 2, 11, 8, 5, 5, 5, 8,
                                                5, 19, 16, 19, 0, 0, 0, 0, 19, 8, 17, 21};
  const std::array<std::int32_t, 10> styles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 1> axes = {3};
  const std::array<float, 25> sizes = {1.5f, 7.5f, 20, 10, 4, 10, 5, 2, 2, 2, 2};
  PICINI(1, eye, colours, styles, axes, sizes, 1);
  INIDEV(0);
  SCLTRN(1.5f, {0.5f, 0.5f, 0.5f}, 1);
  const std::int32_t fd = DEVFIL(90, file.string());
  const std::array<std::int32_t, 1> unit = {fd};
  NITOPT(unit, 1);
  ACTDEV(90);
  INIDEV(0);
  BGNPIC(1);
  return fd;
}

void close_plot(std::int32_t fd) {
  blm::ENDPIC();
  blm::RELDEV(0);
  blm::CloseFileDesc(fd);
}

fs::path bench_file() {
  return fs::temp_directory_path() / ("picture_bench_" + std::to_string(::getpid()) + ".eps");
}

void model_points(benchmark::State& state, bool zoomed) {
  const fs::path file = bench_file();
  const auto& w = walk();
  for (auto _ : state) {
    const std::int32_t fd = open_plot(file);
    blm::SVPUNZ(1, zoomed ? 0 : 1);
    blm::MOVDRW(w[0], 0);
    for (int i = 1; i < kPoints; ++i) blm::MOVDRW(w[static_cast<std::size_t>(i)], 1);
    close_plot(fd);
  }
  state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(kPoints) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fs::remove(file);
}

void BM_ModelPointsUnzoomed(benchmark::State& state) { model_points(state, false); }
BENCHMARK(BM_ModelPointsUnzoomed)->Unit(benchmark::kMillisecond);

void BM_ModelPointsZoomed(benchmark::State& state) { model_points(state, true); }
BENCHMARK(BM_ModelPointsZoomed)->Unit(benchmark::kMillisecond);

void BM_KernelLinesOfProjectedPoints(benchmark::State& state) {
  const fs::path file = bench_file();
  const auto& w = walk();
  std::vector<std::array<float, 3>> projected(w.size());
  for (auto _ : state) {
    const std::int32_t fd = open_plot(file);
    state.PauseTiming();
    const blm::PicMatrix& m = blm::picture_state().view[1].complete;
    for (std::size_t i = 0; i < w.size(); ++i) blm::XFMPNT(m, w[i].data(), projected[i].data());
    state.ResumeTiming();
    blm::LINE3(projected[0][0], projected[0][1], projected[0][2], 0);
    for (std::size_t i = 1; i < projected.size(); ++i)
      blm::LINE3(projected[i][0], projected[i][1], projected[i][2], 1);
    close_plot(fd);
  }
  state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(kPoints) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fs::remove(file);
}
BENCHMARK(BM_KernelLinesOfProjectedPoints)->Unit(benchmark::kMillisecond);

}  // namespace
