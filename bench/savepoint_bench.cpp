// The whole program on a command file that builds a model of 100,000 nodes
// (1,000 NODE commands of 100 items each), unattended, from start to exit:
// with save points as a run makes them, and with none between the opening
// and the closing. Each iteration runs the program in a child process of
// its own in a scratch folder; the figure is the wall time of the run. The
// ratio of the two is the price of the save points.
//
// Then the same kind of model, of 10,000 and of 100,000 nodes, built by NODE
// commands of 100 items and by one NODE command of them all: the difference
// over the number of commands is the price of a command, which should not
// grow with the model (its logs written once a command, nothing that walks
// the whole model before or after each).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "control/main/startup.h"
#include "exchange/install.h"
#include "jacket/install.h"
#include "modeldb/engine/engine.h"
#include "modelling/install.h"
#include "reports/install.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCommands = 1000;
constexpr int kItems = 100;

// A command file NAME.JNL that builds NODES nodes by NODE commands of
// ITEMS items each.
void write_build(const fs::path& dir, const std::string& name, int nodes, int items) {
  std::ofstream out(dir / (name + ".JNL"));
  for (int n = 1, c = 0; n <= nodes; ++c) {
    out << "NODE\n";
    for (int k = 0; k < items && n <= nodes; ++k, ++n) out << n << ' ' << n % 1000 << ".0 " << c << ".0 0.0\n";
    out << "END\nEND\n";
  }
}

const fs::path& folder() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("blm_savepoint_bench_" + std::to_string(::getpid()));
    fs::create_directories(d);
    // The scratch folder goes when the benchmark process ends; the children
    // that run the program leave it alone.
    static const pid_t owner = ::getpid();
    std::atexit([] {
      if (::getpid() == owner) {
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("blm_savepoint_bench_" + std::to_string(owner)), ec);
      }
    });
    write_build(d, "BUILD", kCommands * kItems, kItems);
    return d;
  }();
  return dir;
}

// One unattended run of command file COMMANDS building a new model; the
// program's exit code.
int run_program(bool save_points, const std::string& commands = "BUILD") {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder().c_str()) != 0) ::_exit(90);
    for (const char* f : {"M.MOD", "M.JNL", "M.MOD.RBK", "M.MOD.bak", "M.JNL.bak"}) fs::remove(f);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (!save_points)
      blm::set_save_point_bounds(std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<std::int64_t>::max());
    blm::install_modelling();
    blm::install_jacket();
    blm::install_exchange();
    blm::install_reports();
    const std::string line = "/INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=" + commands;
    blm::ProgramEntry(0, 0, line.c_str(), 1);
    ::_exit(91);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void run(benchmark::State& state, bool save_points) {
  for (auto _ : state) {
    const int code = run_program(save_points);
    if (code != 0) {
      state.SkipWithError(("the program ended with " + std::to_string(code)).c_str());
      break;
    }
  }
  state.counters["nodes"] = kCommands * kItems;
}

void BM_Build100kNodes_SavePoints(benchmark::State& state) { run(state, true); }
void BM_Build100kNodes_NoSavePoints(benchmark::State& state) { run(state, false); }

// Arguments: the nodes of the model, the items of each NODE command.
void BM_BuildByCommands(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  const int items = static_cast<int>(state.range(1));
  const std::string name = "B" + std::to_string(nodes) + "_" + std::to_string(items);
  if (!fs::exists(folder() / (name + ".JNL"))) write_build(folder(), name, nodes, items);
  for (auto _ : state) {
    const int code = run_program(true, name);
    if (code != 0) {
      state.SkipWithError(("the program ended with " + std::to_string(code)).c_str());
      break;
    }
  }
  state.counters["commands"] = (nodes + items - 1) / items;
}

BENCHMARK(BM_Build100kNodes_SavePoints)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Build100kNodes_NoSavePoints)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BuildByCommands)
    ->Args({10000, 100})
    ->Args({10000, 10000})
    ->Args({100000, 100})
    ->Args({100000, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
