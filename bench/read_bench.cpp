// READ of the interface file that WRITE writes of a generated model, at
// 10,000 and 100,000 nodes: a square grid of nodes made in a scrambled
// order, beams along both grid directions and X-braces in every other
// panel, with pipe, box and I sections and a material, three load cases
// (node forces, beam loads, gravity) and two named sets (the model of the
// WRITE benchmark). The model is built and its file written once per size;
// each run of BM_Read reads the file whole into an empty model, and each
// run of BM_Write writes the built model again, so that the two stand side
// by side on the same machine at the same moment.
//
// What to read off: BM_Read per size and the ratio of the sizes (it must
// grow no faster than n log n: at most 12 from 10,000 to 100,000 nodes),
// and READ over WRITE of the same model (at most 1.5): BM_ReadOverWrite
// times the two in turn and gives the median of the pairs' ratios.
// BM_ReadCards reads the 100,000-node file's cards alone, with no model
// made: the share of the card reading and conversion in BM_Read.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/grid_model.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/modelfile.h"
#include "control/main/start_in_process.h"
#include "control/main/startup.h"
#include "control/main/windup.h"
#include "exchange/install.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/writer/writer_frame.h"
#include "jacket/install.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/install.h"
#include "platform/fio/fio.h"
#include "runtime/options/options.h"
#include "runtime/records/records.h"
#include "runtime/util/seam.h"
#include "runtime/util/units.h"

namespace {

namespace fs = std::filesystem;
using namespace blm;

constexpr std::int32_t kReadUnit = 10;
constexpr std::int32_t kWriteUnit = 11;
constexpr std::int32_t kNone = -1;
// Page buffers enough for the largest model as READ makes it (256 MB; the
// WRITE benchmark's 2,000 are too few for it: READ then writes out pages it
// changed, and the disk shows in the figures), so that they show the
// reading rather than the disk. WRITE is timed here with the same pool.
constexpr std::int32_t kBuffers = 4000;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program set up once in a scratch folder (every library, the control
// block and a model file F), with model F kept as it is when empty.
class Program {
 public:
  Program() {
    dir_ = fs::temp_directory_path() / ("blm-read-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    fio::reset();
    fio::open(fio::kStdIn, {.file = "/dev/null", .status = "OLD"});
    fio::open(fio::kStdOut, {.file = "/dev/null", .status = "OLD"});
    install_modelling();
    install_jacket();
    install_exchange();
    std::int32_t buffers = kBuffers;
    FSSIZE(1, buffers);
    start_in_process(" /STATUS=NEW /NAME=F", true);
    open();
    SAVCTL();
    empty_model_ = contents("F.MOD");
    empty_log_ = contents("F.JNL");
    open();
  }
  ~Program() {
    SAVCTL();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir_);
  }

  // The empty model open again.
  void empty() {
    SAVCTL();
    put("F.MOD", empty_model_);
    put("F.JNL", empty_log_);
    open();
  }

 private:
  void open() {
    std::int32_t supno = 0, form = 0, status = 0;
    OPNMOD(1, supno, form, status);
    if (status != 0) std::abort();
  }

  fs::path dir_;
  std::string empty_model_, empty_log_;
};

Program& program() {
  static Program p;
  return p;
}

// The model of the WRITE benchmark, of about WANTED_NODES nodes, in the
// empty model.
void make_model(std::int32_t wanted_nodes) { bench::make_grid_model(bench::make_grid(wanted_nodes)); }

// The current model written to file NAME as WRITE writes it.
void write_file(const std::string& name) {
  std::int32_t status = 0;
  OPNFIL(kWriteUnit, "", name, "", "NEW", "FORMATTED", status);
  if (status != 0) std::abort();
  WRISUP(2, 0.001f, 1, 1, 3, "BELMOKAR", "7.0-04", "18-JAN-2011", kWriteUnit, 1, status);
  std::int32_t closed = 0;
  CLSIFL(kWriteUnit, closed);
  if (status != 0 || closed != 0) std::abort();
}

// The model of N nodes built once per size, and its file "G<N>.FEM".
std::string model_file(std::int32_t n) {
  static std::int32_t built = 0;
  const std::string file = "G" + std::to_string(n) + ".FEM";
  if (built != n) {
    program().empty();
    make_model(n);
    write_file(file);
    built = n;
  }
  return file;
}

void BM_Write(benchmark::State& state) {
  const std::string file = model_file(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) write_file("W.FEM");
  state.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(file)) * state.iterations());
}

void BM_Read(benchmark::State& state) {
  const std::string file = model_file(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    program().empty();
    std::int32_t status = 0;
    OPNOLD(kReadUnit, "", file, "", "OLD", "FORMATTED", status);
    state.ResumeTiming();
    std::int32_t complete = 0, abort = 0;
    REASUP(2, 0.001f, kReadUnit, 1, 1, complete, abort);
    state.PauseTiming();
    CLSIFL(kReadUnit, status);
    if (complete != 1 || abort != 0) state.SkipWithError("the file was not read whole");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(file)) * state.iterations());
}

// The cards alone: every record of the file read by REACRD, each value
// converted, no model made; the part of BM_Read that reading and
// converting the cards takes.
void BM_ReadCards(benchmark::State& state) {
  const std::string file = model_file(static_cast<std::int32_t>(state.range(0)));
  std::vector<float> values(1024);
  std::vector<std::string> texts(5, std::string(72, ' '));
  std::string name(8, ' ');
  std::int64_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::int32_t status = 0;
    OPNOLD(kReadUnit, "", file, "", "OLD", "FORMATTED", status);
    set_record_filter(nullptr);
    reset_record_reader();
    state.ResumeTiming();
    std::int32_t count = 0, end = 0, complete = 0, lines = 0;
    while (end == 0 && status == 0) {
      REACRD(kReadUnit, 1, name, values, 1024, count, texts, 5, end, complete, lines, status);
      ++records;
    }
    state.PauseTiming();
    if (status != 0) state.SkipWithError("a card did not convert");
    CLSIFL(kReadUnit, status);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(file)) * state.iterations());
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

// Seconds of process time (user and system) since some start.
double process_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double wall_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// WRITE of the built model and READ of its file in turn, pair by pair, so
// that a machine whose speed drifts moves both alike: the median of the
// ratios of each pair, in process time and in wall time.
void BM_ReadOverWrite(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<double> cpu_ratio, wall_ratio, read_cpu, write_cpu;
  for (auto _ : state) {
    program().empty();
    make_model(n);
    double c0 = process_seconds(), w0 = wall_seconds();
    write_file("P.FEM");
    const double write_c = process_seconds() - c0, write_w = wall_seconds() - w0;
    program().empty();
    std::int32_t status = 0;
    OPNOLD(kReadUnit, "", "P.FEM", "", "OLD", "FORMATTED", status);
    c0 = process_seconds(), w0 = wall_seconds();
    std::int32_t complete = 0, abort = 0;
    REASUP(2, 0.001f, kReadUnit, 1, 1, complete, abort);
    const double read_c = process_seconds() - c0, read_w = wall_seconds() - w0;
    CLSIFL(kReadUnit, status);
    if (complete != 1 || abort != 0) state.SkipWithError("the file was not read whole");
    cpu_ratio.push_back(read_c / write_c);
    wall_ratio.push_back(read_w / write_w);
    read_cpu.push_back(read_c);
    write_cpu.push_back(write_c);
    state.SetIterationTime(read_w);
  }
  state.counters["read_cpu_s"] = median(read_cpu);
  state.counters["write_cpu_s"] = median(write_cpu);
  state.counters["read/write_cpu"] = median(cpu_ratio);
  state.counters["read/write_wall"] = median(wall_ratio);
}

// Write first: it needs the model as built, the read replaces it.
BENCHMARK(BM_Write)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Read)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadCards)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadOverWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
