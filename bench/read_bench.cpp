// READ of an interface file into an empty model at 10,000 and 100,000
// nodes: the three passes of the reader with every record of a beam model
// (nodes, coordinates, boundary codes, elements, section, material, unit
// vectors, element references, node loads and a set of all nodes). The
// file is written and the empty model made outside the timing; each run
// times one whole read. Compare the two sizes: the read must grow no faster
// than n log n.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/modelfile.h"
#include "control/main/startup.h"
#include "control/main/windup.h"
#include "exchange/install.h"
#include "exchange/reader/reader_frame.h"
#include "jacket/install.h"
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
constexpr std::int32_t kRow = 100;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program set up once in a scratch folder, with model F kept as it is
// when empty.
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
    const std::string name = "BELMOKAR";
    const std::string options = BuildOptionString("LINE", name, " /STATUS=NEW /NAME=F");
    const StrArg argv[2] = {StrArg(name.c_str()), StrArg(options.c_str())};
    InitArgs(StrArg(name.c_str()), 2, argv);
    ControlSeam hooks;
    hooks.WINDUP = WINDUP;
    hooks.HaveMsgWin = [](std::int32_t& flag) { return flag = 1; };
    hooks.WriteMsgWin = [](std::string_view) {};
    install_control_seam(hooks);
    REGVER();
    BLMINI();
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

// The interface file of a beam model of N nodes in rows of 100, with a beam
// between neighbours in a row.
void write_model_file(const std::string& name, std::int32_t n) {
  std::int32_t status = 0, cards = 0;
  OPNFIL(kWriteUnit, "", name, "", "NEW", "FORMATTED", status);
  std::vector<float> v(1100, 0.0f);
  auto rec = [&](std::string_view record, std::initializer_list<float> values) {
    std::copy(values.begin(), values.end(), v.begin());
    WRICRD(kWriteUnit, 1, record, v, static_cast<std::int32_t>(values.size()), {}, cards, status);
  };
  rec("IDENT", {1, 1, 3, 0});
  for (std::int32_t i = 1; i <= n; ++i) rec("GNODE", {float(i), float(i), 6, 123456});
  for (std::int32_t i = 1; i <= n; ++i) rec("GCOORD", {float(i), float(i % kRow), float(i / kRow), 0});
  for (std::int32_t i = 1; i <= n; i += 10) rec("BNBCD", {float(i), 6, 1, 1, 1, 1, 1, 1});
  std::int32_t e = 0;
  for (std::int32_t i = 1; i < n; ++i)
    if (i % kRow != 0) rec("GELMNT1", {float(++e), float(e), 15, 0, float(i), float(i + 1)});
  rec("GPIPE", {1, 0.5f, 0.02f, 0, 0, 0});
  rec("GBEAMG", {1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  rec("MISOSEL", {1, 2.1e11f, 0.3f, 7850, 1.2e-5f, 0});
  for (std::int32_t k = 1; k <= e; ++k) rec("GUNIVEC", {float(k), 0, 0, 1});
  for (std::int32_t k = 1; k <= e; ++k) rec("GELREF1", {float(k), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, float(k)});
  for (std::int32_t i = 5; i <= n; i += 10) rec("BNLOAD", {1, 0, 0, 0, float(i), 6, 0, 0, -1000, 0, 0, 0});
  rec("TDSETNAM", {4, 1, 104, 0});
  for (std::int32_t first = 1, part = 1; first <= n; first += 1019, ++part) {
    const std::int32_t m = std::min(1019, n - first + 1);
    for (std::int32_t k = 0; k < m; ++k) v[static_cast<std::size_t>(5 + k)] = float(first + k);
    v[0] = float(m + 5), v[1] = 1, v[2] = float(part), v[3] = 1, v[4] = 0;
    WRICRD(kWriteUnit, 1, "GSETMEMB", v, m + 5, {}, cards, status);
  }
  rec("IEND", {0, 0, 0, 0});
  CLSIFL(kWriteUnit, status);
  if (status != 0) std::abort();
}

void BM_Read(benchmark::State& state) {
  Program& p = program();
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::string file = "R" + std::to_string(n) + ".FEM";
  write_model_file(file, n);
  for (auto _ : state) {
    state.PauseTiming();
    p.empty();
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
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Read)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
