// PRINT on models of 10,000 and 100,000 nodes: the node coordinate table
// of all nodes (what PRINT NODE COORDINATE ALL writes) and the model
// overview with its mass data (PRINT STATUS YES), both to the print file.
// The program is started once per run as at start-up, in a scratch folder;
// the model (nodes on a grid, a beam from each node to the next with a
// section and a material) is built outside the timing. Compare the two
// sizes: a table of ten times the nodes should take about ten times as
// long. Each size runs with the model database's start-up page pool (150
// pages of 64 KiB) and with one that holds the whole model, to tell the
// printout's own growth from the re-reading of pages.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "control/cmdinput/input_seam.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/mainloop.h"
#include "control/main/modelfile.h"
#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "control/main/start_in_process.h"
#include "control/main/startup.h"
#include "control/main/windup.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/tables/node_tables.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/print/print.h"
#include "runtime/util/seam.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace {

using namespace blm;

constexpr std::int32_t kNone = -1;
// Page pools: the database's start-up size, and one that holds the model.
constexpr std::int32_t kStartupPool = 150;
constexpr std::int32_t kWholeModelPool = 3000;

[[noreturn]] void give_up(const char* what, std::int32_t status) {
  std::fprintf(stderr, "print_bench: %s failed with status %d\n", what, status);
  std::abort();
}

// A program run on a new model of N nodes and N beams in a scratch folder,
// the print file open with the page layout of the file.
class PrintRun {
 public:
  PrintRun(std::int32_t n, std::int32_t pool) {
    dir_ = std::filesystem::temp_directory_path() /
           ("blm_print_bench_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    start(pool);
    make_model(n);
    std::int32_t status = 0;
    GETI(ctl::kPrintFileUnit, unit_);
    OPNPRT(unit_, "", "B", ".LIS", "NEW", status);
    if (status != 0) give_up("opening the print file", status);
    PRTHDG(0);
  }

  ~PrintRun() {
    std::int32_t status = 0;
    CLSPRT(unit_, status);
    reset_program();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir_);
  }

 private:
  static void open_unit(std::int32_t unit, const std::string& name, std::string_view status) {
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = status;
    const auto opened = fio::open(unit, spec);
    if (opened != fio::kOk) give_up(name.c_str(), static_cast<std::int32_t>(opened));
  }

  // Every state block of the program back to its load-time values: the
  // benchmark starts the program once for each run.
  static void reset_program() {
    fio::reset();
    reset_control_seam();
    reset_input_seam();
    reset_callif_state();
    ResetArgStore();
    reset_util_state();
    message_state() = MessageState{};
    reset_program_seam();
    reset_model_file_state();
    reset_command_roads();
    reset_command_handlers();
    clear_termination_request();
    reset_print_state();
    reset_reports_state();
  }

  static void start(std::int32_t pool) {
    reset_program();
    FSSIZE(1, pool);
    open_unit(fio::kStdIn, "/dev/null", "OLD");
    open_unit(fio::kStdOut, "stdout.txt", "REPLACE");
    start_in_process("/STATUS=NEW /NAME=B", false);
    std::int32_t supno = 0, formatted = 0, status = 0;
    OPNMOD(1, supno, formatted, status);
    if (status != 0) give_up("opening the model", status);
  }

  // Nodes 1..N on a 100-wide grid, each marked in tag digit 1 as the node
  // selection ALL leaves them; beam k from node k to node k + 1.
  static void make_model(std::int32_t n) {
    std::int32_t status = 0, mat = kNone, sect = kNone;
    const float material[3] = {2.1e11f, 0.3f, 7850.0f};
    NEWMAT(1, 1, material, 3, mat, status);
    const float section[1] = {0.01f};
    NEWSCT(1, 1, 0, section, 1, sect, status);
    std::int32_t previous = kNone;
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::array<float, 3> xyz{static_cast<float>(k % 100), static_cast<float>(k / 100), 0};
      std::int32_t node = kNone;
      NEWNDN(k, xyz, node, status);
      PNODTG(node, 1, 1);
      if (previous != kNone) {
        const std::int32_t nodes[2] = {previous, node};
        std::int32_t el = kNone;
        NEWELB(15, k - 1, 1, nodes, 2, el, status);
        PELIP(el, 0, 7, mat);
        PELIP(el, 1, 8, sect);
        PELIP(el, 2, 8, sect);
      }
      previous = node;
    }
  }

  std::filesystem::path dir_;
  std::int32_t unit_ = 4;
};

void BM_PrintNodeCoordinatesOfAllNodes(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  PrintRun run(n, static_cast<std::int32_t>(state.range(1)));
  const std::array<float, 12> frame{};
  for (auto _ : state) PRINDC(3, 0, 60, "F", 6, 1, 1, 0, frame);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PrintModelOverviewWithMasses(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  PrintRun run(n, static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) PRISTA(2, 0, 60, "F", 4, 0, 0);
  state.SetItemsProcessed(state.iterations() * n);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"nodes", "pool"})->Unit(benchmark::kMillisecond);
  for (std::int32_t pool : {kStartupPool, kWholeModelPool})
    for (std::int32_t n : {10000, 100000}) b->Args({n, pool});
}

BENCHMARK(BM_PrintNodeCoordinatesOfAllNodes)->Apply(sizes);
BENCHMARK(BM_PrintModelOverviewWithMasses)->Apply(sizes);

}  // namespace
