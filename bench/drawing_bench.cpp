// The model drawers on a jacket-like model of 2,000 and 20,000 pipe members
// (a lattice of legs and braces with pipe sections), drawn as faceted tubes
// of 48 faces each, with a force on every node and a distributed load on
// every member: the element loop in database order and sorted by depth, and
// the loads (largest values, then arrows). The picture goes through the
// picture module and the graphics kernel to the dummy device, so the
// figures are the drawers' and the kernel's own work (the memory device
// would keep every item, and without the picture window each item opens
// segment 1 again). The faces are filled with the polygon style a model
// picture gives them. Compare the two sizes:
// nothing may grow faster than n log n.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bench/lattice_model.h"
#include "drawing/elements.h"
#include "drawing/load_geometry.h"
#include "drawing/model_picture_support.h"
#include "drawing/options.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "picture/devices.h"
#include "picture/picking.h"
#include "picture/setup.h"
#include "picture/views.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace {

using namespace blm;

// The lattice of MEMBERS members in a fresh model, its nodes in NODES.
std::vector<std::int32_t> build(std::int32_t members, std::vector<std::int32_t>& nodes) {
  bench::open_lattice_database("drawing", false);
  auto elements = bench::build_lattice(members, nodes);
  std::int32_t status = 0;
  for (std::int32_t node : nodes) {
    const std::int32_t key[2] = {3, 0};
    const std::int32_t ints[1] = {0};
    const std::array<float, 6> force = {1.0f, 2.0f, -3.0f, 0, 0, 0};
    std::int32_t p = -1;
    NEWLOD(1, 2, node, 2, key, 1, 6, p, status);
    PLODAR(p, 1, ints, 6, force.data());
  }
  for (std::int32_t e : elements) {
    const std::int32_t key[2] = {4, 0};
    const std::array<std::int32_t, 7> ints = {0, 1, 6, 0, 0, 0, 0};
    const std::array<float, 14> q = {0, 0, 0, 0, -2, 0, 0, -4};
    std::int32_t p = -1;
    NEWLOD(1, 4, e, 2, key, 7, 14, p, status);
    PLODAR(p, 7, ints.data(), 14, q.data());
  }

  const std::array<float, 3> eye = {0.5f, -1.0f, 0.5f};
  const std::array<std::int32_t, 25> colours = {8, 19, 8, 17, 19, 19, 2, 11, 8, 5, 5, 5, 8,
                                                5, 19, 16, 19, 0, 0, 0, 0, 19, 8, 17, 21};
  const std::array<std::int32_t, 10> styles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 1> axes = {3};
  const std::array<float, 25> sizes = {1.5f, 7.5f, 20, 10, 4, 10, 5, 2, 2, 2, 2};
  PICINI(1, eye, colours, styles, axes, sizes, 1);
  INIDEV(0);
  SCLTRN(700.0f, {250.0f, 250.0f, 100.0f}, 1);
  DWEINI(1.0e-35f, 0.001f, 0.001f);
  DWESIN(3, 1);
  model_picture::faceted_polygon_style();
  return elements;
}

void BM_ElementLoop(benchmark::State& state) {
  std::vector<std::int32_t> nodes;
  const auto elements = build(static_cast<std::int32_t>(state.range(0)), nodes);
  DWESIN(12, static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) DWEALL();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elements.size()));
  fio::close(bench::kLatticeUnit, fio::Disposition::Delete);
}
BENCHMARK(BM_ElementLoop)->Args({2000, 0})->Args({20000, 0})->Args({2000, 1})->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_Loads(benchmark::State& state) {
  std::vector<std::int32_t> nodes;
  const auto elements = build(static_cast<std::int32_t>(state.range(0)), nodes);
  // Each item in its segment, as the display draws the loads.
  for (auto _ : state) {
    model_picture::draw_node_loads(nodes, false);
    model_picture::draw_element_loads(elements);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elements.size()));
  fio::close(bench::kLatticeUnit, fio::Disposition::Delete);
}
BENCHMARK(BM_Loads)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
