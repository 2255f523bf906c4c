// The program started inside this process as its entry starts it, for the
// benchmarks and fuzz targets that drive it without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "control/main/startup.h"
#include "control/main/windup.h"
#include "runtime/options/options.h"
#include "runtime/util/seam.h"

namespace blm {

// The argument store from the default option string with OPTIONS behind it,
// the control seam (WINDUP at the end of the run; with QUIET a message
// window that takes its lines and shows none), the identification routines
// and every library's set-up. The caller opens the standard units, sizes
// the buffer pool and installs the higher layers first.
inline void start_in_process(std::string_view options, bool quiet) {
  const std::string name = "BELMOKAR";
  const std::string all = BuildOptionString("LINE", name, options);
  const StrArg argv[2] = {StrArg(name.c_str()), StrArg(all.c_str())};
  InitArgs(StrArg(name.c_str()), 2, argv);
  ControlSeam hooks;
  hooks.WINDUP = WINDUP;
  if (quiet) {
    hooks.HaveMsgWin = [](std::int32_t& flag) { return flag = 1; };
    hooks.WriteMsgWin = [](std::string_view) {};
  }
  install_control_seam(hooks);
  REGVER();
  BLMINI();
}

}  // namespace blm
