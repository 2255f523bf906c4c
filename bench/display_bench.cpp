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
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

constexpr std::int32_t kUnit = 10;

std::string model_path() {
  return (std::filesystem::temp_directory_path() /
          ("blm_display_bench_" + std::to_string(::getpid()) + ".mod"))
      .string();
}

// A model of MEMBERS pipe members: nodes on a 3-D lattice, each node joined
// to its neighbour in x and, every other node, to the one above.
std::vector<std::int32_t> build(std::int32_t members, std::int32_t display) {
  fio::reset();
  message_state() = MessageState{};
  std::int32_t nstars = 5, mstaru = 5, n = 4000, status = 0, isuin = 0;
  NOTIKA(0, nstars, mstaru);
  MSGDSU(2);
  ControlSeam seam;
  seam.CORTOL = []() { return 0.01f; };
  install_control_seam(seam);
  FSSIZE(1, n);
  ARCHON(4, 4, 4, 4, 4, 8);
  NCMINI("QY5048", 66001, 100, 100, 1, 1, 4);
  const std::string path = model_path();
  fio::OpenSpec spec;
  spec.file = path;
  spec.status = "REPLACE";
  spec.access = "DIRECT";
  spec.recl = kPageBytes;
  if (const auto rc = fio::open(kUnit, spec); rc != 0) {
    std::fprintf(stderr, "cannot open %s: %d\n", path.c_str(), static_cast<int>(rc));
    std::abort();
  }
  CTLDEF();
  std::string owner(20, ' ');
  NPGFIL(kUnit, -1, 1, owner, n, status);
  NEWSEL(1, 1, status);
  CURSEL(1, 1, status);
  NEWASU(0, 1, isuin, status);

  std::vector<float> v(24, 1.0f);
  v.insert(v.end(), {0.0f, 1.2f, 0.04f});
  std::int32_t pipe = -1;
  NEWSCT(1, 2, 0, v.data(), static_cast<std::int32_t>(v.size()), pipe, status);
  const std::int32_t side = 50;
  const std::int32_t count = members * 2 / 3 + side;
  std::vector<std::int32_t> nodes;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::array<float, 3> xyz = {10.0f * static_cast<float>(k % side),
                                      10.0f * static_cast<float>((k / side) % side),
                                      12.0f * static_cast<float>(k / (side * side))};
    std::int32_t p = -1;
    NEWNDN(k + 1, xyz, p, status);
    nodes.push_back(p);
  }
  std::vector<std::int32_t> elements;
  for (std::int32_t k = 0; static_cast<std::int32_t>(elements.size()) < members && k + side < count;
       ++k) {
    const std::array<std::int32_t, 2> along = {nodes[static_cast<std::size_t>(k)],
                                               nodes[static_cast<std::size_t>(k + 1)]};
    const std::array<std::int32_t, 2> up = {nodes[static_cast<std::size_t>(k)],
                                            nodes[static_cast<std::size_t>(k + side)]};
    for (const auto& pair : {along, up}) {
      if (&pair == &up && k % 2 != 0) continue;
      if (static_cast<std::int32_t>(elements.size()) >= members) break;
      std::int32_t e = -1;
      NEWELB(15, static_cast<std::int32_t>(elements.size()) + 1, 1, pair.data(), 2, e, status);
      PELIP(e, 1, 8, pipe);
      elements.push_back(e);
    }
  }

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
  fio::close(kUnit, fio::Disposition::Delete);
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
