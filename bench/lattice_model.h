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
  // The opening keeps a view of the name: it must outlive the call.
  static std::string path;
  path = (std::filesystem::temp_directory_path() /
          ("blm_" + tag + "_bench_" + std::to_string(::getpid()) + ".mod"))
             .string();
  fio::OpenSpec spec;
  spec.file = path;
  spec.status = "REPLACE";
  spec.access = "DIRECT";
  spec.recl = kPageBytes;
  if (const auto rc = fio::open(kLatticeUnit, spec); rc != 0) {
    std::fprintf(stderr, "cannot open %s: %d\n", path.c_str(), static_cast<int>(rc));
    std::abort();
  }
  if (control) CTLDEF();
  std::string owner(20, ' ');
  NPGFIL(kLatticeUnit, -1, 1, owner, n, status);
  NEWSEL(1, 1, status);
  CURSEL(1, 1, status);
  NEWASU(0, 1, isuin, status);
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
