// The put/get layer at model sizes of 10,000 and 100,000 items: creating
// nodes and beams with properties, finding nodes by number and by
// coordinates, walking the elements of every node, deleting 10% of the
// nodes (each deletion renumbers), adding loads to one chain of one load
// case (a tenth of the items), and union, difference and intersection of
// sets of that many members. Each pass is one sweep over all items; the
// model is built outside the timing. Nothing here may grow faster than
// n log n: compare the sizes of each benchmark.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fresh_database.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace {

using namespace blm;

constexpr std::int32_t kUnit = 10;
constexpr std::int32_t kNone = -1;
// Enough page buffers for the model, so that the figures show the
// algorithms rather than the disk: 2,000 up to 100,000 items, 8,000 beyond.
std::int32_t buffers_for(std::int32_t items) { return items > 100000 ? 8000 : 2000; }

std::string model_path() {
  return (std::filesystem::temp_directory_path() /
          ("blm_putget_bench_" + std::to_string(::getpid()) + ".mod"))
      .string();
}

// A fresh run for a model of ITEMS items: libraries, engine, layout of
// PROGRAM, a new model file with super element (1, 1) current.
void fresh_model(std::int32_t items, std::string_view program = "QY5048") {
  bench::open_fresh_database(
      {.unit = kUnit, .path = model_path(), .buffers = buffers_for(items), .program = program});
}

void close_model() {
  fio::close(kUnit, fio::Disposition::Delete);
  // The rollback file beside the model is not the file unit's to delete.
  std::error_code ec;
  std::filesystem::remove(model_path() + ".RBK", ec);
}

// Nodes 1..N on a 100-wide grid.
void make_nodes(std::int32_t count) {
  for (std::int32_t k = 1; k <= count; ++k) {
    const std::array<float, 3> xyz{static_cast<float>(k % 100), static_cast<float>(k / 100), 0};
    std::int32_t p = kNone, status = 0;
    NEWNDN(k, xyz, p, status);
  }
}

std::int32_t node_of(std::int32_t n) {
  std::int32_t p = kNone;
  GIPNOD(n, p);
  return p;
}

// Beam b between nodes b and b % N + 1, with a material and end sections.
void make_beams(std::int32_t count) {
  std::int32_t status = 0, mat = kNone, sect = kNone;
  const float values[2] = {2.1e11f, 0.3f};
  NEWMAT(1, 1, values, 2, mat, status);
  NEWSCT(1, 2, 0, values, 2, sect, status);
  for (std::int32_t b = 1; b <= count; ++b) {
    const std::int32_t nodes[2] = {node_of(b), node_of(b % count + 1)};
    std::int32_t el = kNone;
    NEWELB(15, b, 1, nodes, 2, el, status);
    PELIP(el, 0, 7, mat);
    PELIP(el, 1, 8, sect);
    PELIP(el, 2, 8, sect);
  }
}

void BM_CreateNodesAndBeams(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model(n);
    state.ResumeTiming();
    make_nodes(n);
    make_beams(n);
    state.PauseTiming();
    close_model();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_FindNodesByNumber(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  fresh_model(n);
  make_nodes(n);
  for (auto _ : state)
    for (std::int32_t k = 1; k <= n; ++k) benchmark::DoNotOptimize(node_of(k));
  state.SetItemsProcessed(state.iterations() * n);
  close_model();
}

// The coordinate tree exists in programs with switch S0; this program does
// not keep it, so the layout of such a program is used with the upkeep on.
void BM_FindNodesByCoordinates(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  fresh_model(n, "TIRVAL");
  putget_state().node.coord_tree = true;
  make_nodes(n);
  for (auto _ : state) {
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::array<float, 3> xyz{static_cast<float>(k % 100), static_cast<float>(k / 100), 0};
      std::int32_t p = kNone, key = 0, low = 0, high = 0, serial = 0;
      float d = 0;
      FNDXYZ(xyz, p, d, key, low, high, serial);
      if (p == kNone) state.SkipWithError("node not found");
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  close_model();
}

void BM_WalkElementsOfEveryNode(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  fresh_model(n);
  make_nodes(n);
  make_beams(n);
  for (auto _ : state) {
    for (std::int32_t p = GPTNXT(kTypeNode, 1); p != kNone; p = GPTNXT(kTypeNode, p)) {
      std::int32_t links = 0;
      GNODID(p, 202, links);
      for (std::int32_t k = 1; k <= links; ++k) {
        std::int32_t el = kNone;
        GNODIP(p, k, 22, el);
        benchmark::DoNotOptimize(el);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  close_model();
}

// Every tenth node is left without elements and deleted; each deletion
// gives the highest internal number to another node.
void BM_DeleteTenPercentOfNodes(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model(n);
    make_nodes(n);
    std::int32_t status = 0, previous = kNone;
    for (std::int32_t k = 1; k <= n; ++k) {
      if (k % 10 == 0) continue;
      const std::int32_t p = node_of(k);
      if (previous != kNone) {
        const std::int32_t nodes[2] = {previous, p};
        std::int32_t el = kNone;
        NEWELB(15, k, 1, nodes, 2, el, status);
      }
      previous = p;
    }
    std::vector<std::int32_t> doomed;
    for (std::int32_t k = 10; k <= n; k += 10) doomed.push_back(node_of(k));
    state.ResumeTiming();
    for (const std::int32_t p : doomed) DELNOD(p, status);
    state.PauseTiming();
    std::int32_t left = 0, entries = 0;
    NUMNOD(left, entries);
    if (left != n - n / 10) state.SkipWithError("wrong node count");
    close_model();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (n / 10));
}

// N / 10 loads of one kind on one node in one load case, all in one chain.
void BM_AddLoadsToOneLoadCase(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t loads = n / 10;
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model(n);
    make_nodes(n);
    const std::int32_t owner = node_of(1);
    state.ResumeTiming();
    for (std::int32_t k = 0; k < loads; ++k) {
      const std::array<std::int32_t, 2> index{3, 0};
      std::int32_t ld = kNone, status = 0;
      NEWLOD(1, 2, owner, 2, index.data(), 1, 6, ld, status);
    }
    state.PauseTiming();
    std::int32_t count = 0;
    CNTLOD(216, count);
    if (count != loads) state.SkipWithError("wrong load count");
    close_model();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * loads);
}

std::int32_t member_set(std::int32_t first, std::int32_t count) {
  std::int32_t s = kNone;
  NEWSET(s);
  TYPSET(s, 1, 0, 10);
  OPNSET(s);
  for (std::int32_t m = first; m < first + count; ++m) ADDSET(s, 1, 0, 10, m);
  CLSSET(s);
  return s;
}

// A u B, then (A u B) \ C and that n D, with B, C and D of N members each.
void BM_SetAlgebra(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model(n);
    const std::int32_t a = member_set(1, n / 2);
    const std::int32_t b = member_set(n / 4, n);
    const std::int32_t c = member_set(1, n);
    const std::int32_t d = member_set(n / 2, n);
    state.ResumeTiming();
    UNISET(a, b);
    DIFSET(a, c);
    INTSET(a, d, 0);
    state.PauseTiming();
    close_model();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n * 3);
}

// How the figures are taken. Under the load of a shared machine a single
// run of a row swings by tens of percent, and the 10,000-item rows of the
// benchmarks that build a model per pass last only milliseconds, so the
// growth from 10,000 to 100,000 read off one or three runs said more about
// the neighbours than about the code. Hence: nine repetitions per row, read
// the median; the rows that build their model inside the loop (set-up
// paused, so only the same work as before is timed) run ten passes per
// repetition at 10,000 items and one at larger sizes, where a pass lasts
// long enough by itself; and the CPU column is the process's CPU time, which
// waiting for a core does not inflate. Compare wall AND CPU medians.
constexpr int kRepetitions = 9;
constexpr std::int64_t kShortPasses = 10;

bool million_wanted() {
  const char* million = std::getenv("BLM_PUTGET_MILLION");
  return million != nullptr && million[0] == '1';
}

benchmark::internal::Benchmark* measured(benchmark::internal::Benchmark* b) {
  return b->Unit(benchmark::kMillisecond)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true)
      ->MeasureProcessCPUTime();
}

// A benchmark whose own loop repeats a pass over the items: the library
// picks the number of passes.
void looping(const char* name, void (*fn)(benchmark::State&)) {
  measured(benchmark::RegisterBenchmark(name, fn)->Arg(10000)->Arg(100000));
  if (million_wanted()) measured(benchmark::RegisterBenchmark(name, fn)->Arg(1000000));
}

// A benchmark that builds a model for every pass: a fixed number of passes,
// so the set-up is paid only as often as needed.
void building(const char* name, void (*fn)(benchmark::State&)) {
  measured(benchmark::RegisterBenchmark(name, fn)->Arg(10000)->Iterations(kShortPasses));
  measured(benchmark::RegisterBenchmark(name, fn)->Arg(100000)->Iterations(1));
  if (million_wanted()) measured(benchmark::RegisterBenchmark(name, fn)->Arg(1000000)->Iterations(1));
}

// 10,000 and 100,000 items; with BLM_PUTGET_MILLION=1 in the environment
// also 1,000,000 (that run takes minutes).
[[maybe_unused]] const bool registered = [] {
  building("BM_CreateNodesAndBeams", BM_CreateNodesAndBeams);
  looping("BM_FindNodesByNumber", BM_FindNodesByNumber);
  looping("BM_FindNodesByCoordinates", BM_FindNodesByCoordinates);
  looping("BM_WalkElementsOfEveryNode", BM_WalkElementsOfEveryNode);
  building("BM_DeleteTenPercentOfNodes", BM_DeleteTenPercentOfNodes);
  building("BM_AddLoadsToOneLoadCase", BM_AddLoadsToOneLoadCase);
  building("BM_SetAlgebra", BM_SetAlgebra);
  return true;
}();

}  // namespace
