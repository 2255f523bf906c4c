// A fresh model database for the benchmarks, opened as a run opens a new
// model: quiet messages, a control seam that gives the coordinate
// tolerance, the buffer pool, the record layouts and a new model file with
// super element (1, 1) current.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "control/main/ctlblock.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace blm::bench {

struct FreshDatabase {
  std::int32_t unit = 10;
  std::string path;
  std::int32_t buffers = 2000;
  float tolerance = 0.01f;
  std::string_view program = "QY5048";
  bool control = false;  // the control block takes its defaults too
};

inline void open_fresh_database(const FreshDatabase& d) {
  fio::reset();
  message_state() = MessageState{};
  std::int32_t nstars = 5, mstaru = 5, n = d.buffers, status = 0, isuin = 0;
  NOTIKA(0, nstars, mstaru);
  MSGDSU(2);
  static float tolerance = 0;
  tolerance = d.tolerance;
  ControlSeam seam;
  seam.CORTOL = []() { return tolerance; };
  install_control_seam(seam);
  FSSIZE(1, n);
  ARCHON(4, 4, 4, 4, 4, 8);
  NCMINI(d.program, 66001, 100, 100, 1, 1, 4);
  // The opening keeps a view of the name: it must outlive the call.
  static std::string path;
  path = d.path;
  fio::OpenSpec spec;
  spec.file = path;
  spec.status = "REPLACE";
  spec.access = "DIRECT";
  spec.recl = kPageBytes;
  if (const auto rc = fio::open(d.unit, spec); rc != 0) {
    std::fprintf(stderr, "cannot open %s: %d\n", path.c_str(), static_cast<int>(rc));
    std::abort();
  }
  if (d.control) CTLDEF();
  std::string owner(20, ' ');
  NPGFIL(d.unit, -1, 1, owner, n, status);
  NEWSEL(1, 1, status);
  CURSEL(1, 1, status);
  NEWASU(0, 1, isuin, status);
  if (status != 0) std::abort();
}

}  // namespace blm::bench
