// The lattice model of the display, drawing and hover benchmarks: MEMBERS
// pipe members on nodes of a 3-D lattice, each node joined to its
// neighbour in x and, every other node, to the one above; the model
// database opened afresh on a temporary file.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fresh_database.h"
#include "control/main/ctlblock.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace blm::bench {

inline constexpr std::int32_t kLatticeUnit = 10;

// A fresh model database on a temporary file named after TAG and the
// process; with CONTROL the control block takes its defaults too.
inline void open_lattice_database(const std::string& tag, bool control) {
  open_fresh_database({.unit = kLatticeUnit,
                       .path = (std::filesystem::temp_directory_path() /
                                ("blm_" + tag + "_bench_" + std::to_string(::getpid()) + ".mod"))
                                   .string(),
                       .buffers = 4000,
                       .control = control});
}

// The members of the lattice in the open model, their nodes in NODES; the
// elements in the order they were made.
inline std::vector<std::int32_t> build_lattice(std::int32_t members, std::vector<std::int32_t>& nodes) {
  std::int32_t status = 0;
  std::vector<float> v(24, 1.0f);
  v.insert(v.end(), {0.0f, 1.2f, 0.04f});
  std::int32_t pipe = -1;
  NEWSCT(1, 2, 0, v.data(), static_cast<std::int32_t>(v.size()), pipe, status);
  const std::int32_t side = 50;
  const std::int32_t count = members * 2 / 3 + side;
  nodes.clear();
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
  return elements;
}

}  // namespace blm::bench
