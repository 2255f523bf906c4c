// Binary CGM output: a polyline of 1,000,000 points drawn through the
// kernel, and a cell array of 1,000 by 1,000 cells sent as rows of cell
// instructions, each against writing the same bytes with one fwrite. The
// file is a plain one, not a plot file: what is measured is the drawing and
// the writing, not the sync and rename that finish a plot file once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <bit>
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
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace {

namespace fs = std::filesystem;

// Builds each CGM file through the kernel, then sets the cost against a bare write of identical
// bytes. Two drawing functions share the opening sequence and are passed as template arguments to
// two benchmark bodies: one times the whole drawing, from opening the file to closing it, the
// other draws once untimed and times only the rewriting. The kernel's state is global, so the
// drawings must run one after another.
constexpr int kPoints = 1'000'000;
constexpr int kCells = 1000;

fs::path bench_file(const char* name) {
  return fs::temp_directory_path() / (std::string("grax_bench_") + std::to_string(::getpid()) + name);
}

// Coordinates lie as x, y pairs, so point i is at 2i and 2i + 1. The fixed seed repeats the same
// path in each run, and clamping to 0..10 keeps it inside the window that the polyline drawing
// sets.
const std::vector<float>& walk() {
  static const std::vector<float> p = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-0.05f, 0.05f);
    std::vector<float> v(2 * kPoints);
    float x = 5, y = 5;
    for (std::size_t i = 0; i < v.size(); i += 2) {
      x = std::clamp(x + step(rng), 0.0f, 10.0f);
      y = std::clamp(y + step(rng), 0.0f, 10.0f);
      v[i] = x, v[i + 1] = y;
    }
    return v;
  }();
  return p;
}

std::int32_t open_binary_cgm(const fs::path& file) {
  using namespace blm;
  GRAX();
  const std::int32_t fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The descriptor reaches the kernel as the first option, so the file must be open before the
  // options are set, and these come before the device starts. The caller closes the descriptor
  // after releasing the device.
  const std::array<std::int32_t, 3> opts{fd, 0, 3};
  NITOPT(opts, 3);
  NITDEV(335);
  return fd;
}

void polyline_file(const fs::path& file) {
  using namespace blm;
  const std::int32_t fd = open_binary_cgm(file);
  WINDW({0, 10, 0, 10});
  BGNPIC(1);
  const auto& p = walk();
  LINE(p[0], p[1], 0);
  for (int i = 1; i < kPoints; ++i) LINE(p[2 * i], p[2 * i + 1], 1);
  ENDPIC();
  RLSDEV(35);
  CloseFileDesc(fd);
}

void cell_array_file(const fs::path& file) {
  using namespace blm;
  const std::int32_t fd = open_binary_cgm(file);
  BGNPIC(1);
  GraxState& g = grax_state();
  // A row of 1,000 cells takes eight instructions of 117 cells and a last one of 64.
  constexpr int kPerInstruction = 117;  // 120 words less the word, x and y
  for (int row = 0; row < kCells; ++row) {
    for (int x = 0; x < kCells; x += kPerInstruction) {
      const int n = std::min(kPerInstruction, kCells - x);
      g.op.count = 3 + n;
      // The length above the low eight bits counts the words after this one: x, row and the cells.
      // A full instruction has count 120 and length 119; the last of a row has 67 and 66.
      g.op.word[1] = 11 + 16 * 6 + 256 * (n + 2);
      g.op.word[2] = x;
      g.op.word[3] = row;
      // The value depends on the absolute column, x + k, so the pattern runs on unbroken across
      // instruction boundaries.
      for (int k = 0; k < n; ++k) g.op.word[4 + k] = (x + k + row) % 256;
      SNDINS();
    }
  }
  ENDPIC();
  RLSDEV(35);
  CloseFileDesc(fd);
}

template <void (*Make)(const fs::path&)>
void BM_Cgm(benchmark::State& state, int items, const char* name) {
  const fs::path file = bench_file(name);
  // The points are generated on first use; asking for them here keeps that work out of the first
  // timed iteration.
  if (Make == polyline_file) walk();
  for (auto _ : state) Make(file);
  // Inverting the rate gives seconds per item: 1,000,000 items in 0.05 s come to 50 ns.
  state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(items) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Each iteration truncates the file on opening, so this is the size of one drawing, not the sum
  // of all.
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
  fs::remove(file);
}

template <void (*Make)(const fs::path&)>
void BM_RawWrite(benchmark::State& state, const char* name) {
  const fs::path file = bench_file(name);
  Make(file);
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // The bytes are held in memory before the loop, so neither the drawing nor the reading back is
  // timed.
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

void BM_CgmPolyline(benchmark::State& s) { BM_Cgm<polyline_file>(s, kPoints, ".cgm"); }
void BM_CgmPolylineRawWrite(benchmark::State& s) { BM_RawWrite<polyline_file>(s, ".cgm"); }
void BM_CgmCellArray(benchmark::State& s) { BM_Cgm<cell_array_file>(s, kCells * kCells, ".cells.cgm"); }
void BM_CgmCellArrayRawWrite(benchmark::State& s) { BM_RawWrite<cell_array_file>(s, ".cells.cgm"); }

BENCHMARK(BM_CgmPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgmPolylineRawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgmCellArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgmCellArrayRawWrite)->Unit(benchmark::kMillisecond);

}  // namespace
