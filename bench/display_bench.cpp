// DISPLAY ELEMENT ALL of a jacket-like model of 2,000 and 20,000 pipe
// members (a lattice of legs and braces) on the display device: every
// element marked for display, the node marks derived from them, the fit to
// the marked nodes, a new model picture and the element picture drawn, as
// DISPLAY does after its dialogue. The display is the screen on the
// headless window layer (its window a memory bitmap, no file written), as
// in an unattended run; the dummy device beside it gives the command's, the
// drawers' and the kernel's own share. Beams as lines (the default) and as
// faceted tubes. Compare the two sizes: nothing may grow faster than
// n log n.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "bench/lattice_model.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "drawing/display.h"
#include "drawing/marks.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "picture/devices.h"
#include "picture/setup.h"
#include "platform/gui/gui.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace {

using namespace blm;

// The lattice of MEMBERS members in a fresh model, displayed on DISPLAY.
std::vector<std::int32_t> build(std::int32_t members, std::int32_t display) {
  bench::open_lattice_database("display", true);
  std::vector<std::int32_t> nodes;
  const auto elements = bench::build_lattice(members, nodes);

  const std::array<float, 3> eye = {0.5f, -1.0f, 0.5f};
  const std::array<std::int32_t, 25> colours = {8, 19, 8, 17, 19, 19, 2, 11, 8, 5, 5, 5, 8,
                                                5, 19, 16, 19, 0, 0, 0, 0, 19, 8, 17, 21};
  const std::array<std::int32_t, 10> styles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 1> axes = {3};
  const std::array<float, 25> sizes = {1.5f, 7.5f, 20, 10, 4, 10, 5, 2, 2, 2, 2};
  gui::install_window_system(gui::make_headless(gui::HeadlessSetup{}));
  PICINI(display, eye, colours, styles, axes, sizes, 1);
  DisplayState& d = command_state().display;
  d = DisplayState{};
  d.kind = 2;
  d.joint_node = NONEPT();
  return elements;
}

// DISPLAY ELEMENT ALL after its dialogue, with beams presented as ARG 1, on
// display device ARG 2 (72 the screen, 1 the dummy device).
void BM_DisplayElementAll(benchmark::State& state) {
  const auto elements = build(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(2)));
  PUTI(ctl::kBeamPresentation, static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    for (std::int32_t e : elements) PELTG(e, 2, 1);
    SNODEL(2, 2, 1, 2, 1);
    SETPKD(1);
    MODPIC();
    DRWSPC();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elements.size()));
  RELDEV(0);
  gui::install_window_system(nullptr);
  fio::close(bench::kLatticeUnit, fio::Disposition::Delete);
}
BENCHMARK(BM_DisplayElementAll)
    ->Args({2000, 0, 72})
    ->Args({20000, 0, 72})
    ->Args({2000, 2, 72})
    ->Args({20000, 2, 72})
    ->Args({2000, 0, 1})
    ->Args({20000, 0, 1})
    ->Args({2000, 2, 1})
    ->Args({20000, 2, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
