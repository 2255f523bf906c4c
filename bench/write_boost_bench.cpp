// WRITE of generated models of 10,000 and 100,000 nodes: a square grid of
// nodes made in a scrambled order, beams along both grid directions and
// X-braces in every other panel, with pipe, box and I sections and a
// material, three load cases (node forces, beam loads, gravity) and two
// named sets. Each run writes the whole
// interface file; the model is built outside the timing.
//
// What to read off:
// - BM_Write: time per 10,000 nodes from the two sizes, and their ratio;
// - BM_BufferedWrite: the same bytes written with one buffered write, the
//   yardstick for BM_Write (bytes per second side by side);
// - BM_WriteRenumbered: the renumbering added;
// - BM_Orderings: bandwidth and profile of the graph after our renumbering
//   (bandwidth and profile criteria) next to a reverse Cuthill-McKee and a
//   King ordering of the same graph, as counters.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/cuthill_mckee_ordering.hpp>
#include <boost/graph/king_ordering.hpp>

#include "bench/fresh_database.h"
#include "bench/grid_model.h"
#include "control/cmdinput/state.h"
#include "exchange/renumber/renumber.h"
#include "exchange/writer/element_records.h"
#include "exchange/writer/load_records.h"
#include "exchange/writer/node_records.h"
#include "exchange/writer/property_refs.h"
#include "exchange/writer/set_records.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace {

using namespace blm;

constexpr std::int32_t kModelUnit = 10;
constexpr std::int32_t kFileUnit = 11;
constexpr std::int32_t kNone = -1;
constexpr std::int32_t kBuffers = 2000;

std::filesystem::path scratch(std::string_view name) {
  return std::filesystem::temp_directory_path() /
         ("blm_write_bench_" + std::to_string(::getpid()) + "_" + std::string(name));
}

// A fresh run with a new model file, super element (1, 1) current, the
// command input ready (no abort pending) and messages kept off the output.
void fresh_model() {
  bench::open_fresh_database(
      {.unit = kModelUnit, .path = scratch("model.mod").string(), .buffers = kBuffers, .tolerance = 0.001f});
  cmdin_state().CMDOK = 1;
}

// Builds the model of N nodes once per size and keeps it open.
const bench::Grid& model(std::int32_t n) {
  static std::int32_t built = 0;
  static bench::Grid grid;
  if (built != n) {
    fio::close(kModelUnit, fio::Disposition::Delete);
    fresh_model();
    grid = bench::make_grid(n);
    bench::make_grid_model(grid);
    built = n;
  }
  return grid;
}

std::int32_t renumber(std::int32_t criterion, std::int32_t& band, std::int32_t& profile) {
  const auto length = static_cast<std::int32_t>(renumber_work_length());
  std::vector<std::int32_t> work(static_cast<std::size_t>(length));
  std::array<std::int32_t, 13> result{};
  std::int32_t band_before = 0, profile_before = 0, status = 0;
  RENOPT(criterion, 13, result, 0, length, work, band_before, band, profile_before, profile, status);
  return status;
}

// One interface file of the current model; its size in bytes.
std::uintmax_t write_file() {
  const std::string file = scratch("T1.FEM").string();
  std::int32_t status = 0;
  fio::OpenSpec spec;
  spec.file = file;
  spec.status = "REPLACE";
  spec.form = "FORMATTED";
  if (fio::open(kFileUnit, spec) != 0) std::abort();
  WRISUP(2, 0.001f, 1, 1, 3, "BELMOKAR", "7.0-04", "18-JAN-2011", kFileUnit, 1, status);
  // The last cards reach the disk only at the close.
  const std::int32_t closed = fio::close(kFileUnit);
  if (status != 0 || closed != 0) std::abort();
  return std::filesystem::file_size(file);
}

void BM_Write(benchmark::State& state) {
  const bench::Grid& g = model(static_cast<std::int32_t>(state.range(0)));
  std::uintmax_t bytes = 0;
  for (auto _ : state) bytes = write_file();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["nodes"] = g.nodes;
  state.counters["file_MB"] = static_cast<double>(bytes) / 1.0e6;
}

void BM_WriteRenumbered(benchmark::State& state) {
  const bench::Grid& g = model(static_cast<std::int32_t>(state.range(0)));
  std::uintmax_t bytes = 0;
  std::int32_t band = 0, profile = 0;
  for (auto _ : state) {
    if (renumber(0, band, profile) != 0) state.SkipWithError("renumbering failed");
    bytes = write_file();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["nodes"] = g.nodes;
  state.counters["bandwidth"] = band;
}

// One record family at a time, to see where the time of BM_Write goes.
void BM_Family(benchmark::State& state) {
  model(static_cast<std::int32_t>(state.range(0)));
  const std::string file = scratch("family.fem").string();
  std::array<float, 599> values{};
  std::array<std::int32_t, 2> index{};
  std::int32_t cards = 0, status = 0, flag = 0, count = 0;
  for (auto _ : state) {
    fio::OpenSpec spec;
    spec.file = file;
    spec.status = "REPLACE";
    spec.form = "FORMATTED";
    if (fio::open(kFileUnit, spec) != 0) std::abort();
    switch (state.range(1)) {
      case 0: WGNODE(values, 599, 2, 3, kFileUnit, 1, cards, status); break;
      case 1: WGCOOR(values, 599, 3, kFileUnit, 1, cards, status); break;
      case 2: WGELM1(values, 599, 2, 3, kFileUnit, 1, flag, count, status); break;
      case 3: WGUNIV(values, 599, 0.001f, 3, kFileUnit, 1, cards, status); break;
      case 4: WGELR1(values, 599, 2, 3, 0.001f, kFileUnit, 1, flag, status); break;
      case 5: WNLOAD(values, 599, 0.001f, 3, kFileUnit, 2, index, 1, status); break;
      case 6: WELOAD(values, 599, 0.001f, 3, kFileUnit, 2, index, 1, flag, status); break;
      case 7: WSET(1, values, 599, 3, kFileUnit, 1, "BELMOKAR", 8, cards, status); break;
    }
    if (fio::close(kFileUnit) != 0 || status != 0) state.SkipWithError("write failed");
  }
  static constexpr const char* kNames[] = {"GNODE", "GCOORD", "GELMNT1", "GUNIVEC",
                                           "GELREF1", "node loads", "element loads", "sets"};
  state.SetLabel(kNames[state.range(1)]);
}

// The renumbering alone, for the bandwidth (0) and the profile (1).
void BM_Renumber(benchmark::State& state) {
  const bench::Grid& g = model(static_cast<std::int32_t>(state.range(0)));
  std::int32_t band = 0, profile = 0;
  for (auto _ : state)
    if (renumber(static_cast<std::int32_t>(state.range(1)), band, profile) != 0)
      state.SkipWithError("renumbering failed");
  state.counters["nodes"] = g.nodes;
}

// The file BM_Write makes, written again from memory in one buffered write.
void BM_BufferedWrite(benchmark::State& state) {
  model(static_cast<std::int32_t>(state.range(0)));
  write_file();
  std::ifstream in(scratch("T1.FEM"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string file = scratch("copy.fem").string();
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      state.SkipWithError("write failed");
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}

// --- orderings ------------------------------------------------------------------------

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

// Bandwidth and profile of a numbering (NEW_NUMBER[v] from 1) of the grid's
// graph: for each node the largest distance back to a neighbour, at least
// 0; the bandwidth is the largest, the profile their sum.
std::pair<std::int64_t, std::int64_t> measures(const bench::Grid& g, const std::vector<std::int64_t>& new_number) {
  std::vector<std::int64_t> back(static_cast<std::size_t>(g.nodes) + 1, 0);
  for (auto [a, b] : g.beams) {
    const std::int64_t pa = new_number[static_cast<std::size_t>(a)];
    const std::int64_t pb = new_number[static_cast<std::size_t>(b)];
    back[static_cast<std::size_t>(a)] = std::max(back[static_cast<std::size_t>(a)], pa - pb);
    back[static_cast<std::size_t>(b)] = std::max(back[static_cast<std::size_t>(b)], pb - pa);
  }
  return {*std::max_element(back.begin(), back.end()), std::accumulate(back.begin(), back.end(), std::int64_t{0})};
}

// The internal numbers the model holds, by node number.
std::vector<std::int64_t> model_numbering(const bench::Grid& g) {
  std::vector<std::int64_t> p(static_cast<std::size_t>(g.nodes) + 1, 0);
  for (std::int32_t n = 1; n <= g.nodes; ++n) {
    std::int32_t internal = 0;
    GNODID(bench::node_of(n), 201, internal);
    p[static_cast<std::size_t>(n)] = internal;
  }
  return p;
}

template <class Order>
std::vector<std::int64_t> boost_numbering(const bench::Grid& g, Order order) {
  Graph graph(static_cast<std::size_t>(g.nodes));
  for (auto [a, b] : g.beams) boost::add_edge(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - 1), graph);
  std::vector<std::size_t> inverse(static_cast<std::size_t>(g.nodes));
  order(graph, inverse);
  std::vector<std::int64_t> p(static_cast<std::size_t>(g.nodes) + 1, 0);
  for (std::size_t k = 0; k < inverse.size(); ++k) p[inverse[k] + 1] = static_cast<std::int64_t>(k + 1);
  return p;
}

void BM_Orderings(benchmark::State& state) {
  const bench::Grid& g = model(static_cast<std::int32_t>(state.range(0)));
  std::int32_t band = 0, profile = 0;
  std::pair<std::int64_t, std::int64_t> ours_band{}, ours_profile{}, rcm{}, king{}, before{};
  for (auto _ : state) {
    state.PauseTiming();
    // Back to the scrambled chain order for "before".
    std::int32_t count = 0;
    for (std::int32_t p = GPTNXT(kTypeNode, 1); p != kNone; p = GPTNXT(kTypeNode, p)) PNODEN(p, ++count);
    before = measures(g, model_numbering(g));
    state.ResumeTiming();
    if (renumber(0, band, profile) != 0) state.SkipWithError("renumbering failed");
    state.PauseTiming();
    ours_band = measures(g, model_numbering(g));
    state.ResumeTiming();
    if (renumber(1, band, profile) != 0) state.SkipWithError("renumbering failed");
    state.PauseTiming();
    ours_profile = measures(g, model_numbering(g));
    rcm = measures(g, boost_numbering(g, [](Graph& graph, std::vector<std::size_t>& inv) {
                     boost::cuthill_mckee_ordering(graph, inv.rbegin());
                   }));
    king = measures(g, boost_numbering(g, [](Graph& graph, std::vector<std::size_t>& inv) {
                      boost::king_ordering(graph, inv.rbegin());
                    }));
    state.ResumeTiming();
  }
  state.counters["before_band"] = static_cast<double>(before.first);
  state.counters["before_profile"] = static_cast<double>(before.second);
  state.counters["gps_band"] = static_cast<double>(ours_band.first);
  state.counters["gps_profile"] = static_cast<double>(ours_band.second);
  state.counters["gk_band"] = static_cast<double>(ours_profile.first);
  state.counters["gk_profile"] = static_cast<double>(ours_profile.second);
  state.counters["rcm_band"] = static_cast<double>(rcm.first);
  state.counters["rcm_profile"] = static_cast<double>(rcm.second);
  state.counters["king_band"] = static_cast<double>(king.first);
  state.counters["king_profile"] = static_cast<double>(king.second);
}

BENCHMARK(BM_Write)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferedWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRenumbered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Family)->ArgsProduct({{100000}, {0, 1, 2, 3, 4, 5, 6, 7}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renumber)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Orderings)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
