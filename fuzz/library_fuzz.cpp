// Fuzz target of the picture library file reader: the input is taken as a
// library file, opened as an existing library, and its segments are read,
// deleted, written and the library closed again. Any outcome but a crash,
// a hang or a sanitizer report is fine; fatal kernel errors end the run
// through the process-exit function, which throws here.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/segments/library.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace {

using namespace blm;

struct RunEnded {};

constexpr std::int32_t kUnit = 40;

void quiet() {
  ControlSeam hooks;
  hooks.ShowMsgBox = [](std::int32_t, std::string_view) {};
  hooks.WINDUP = [] {};
  install_control_seam(hooks);
  fio::set_process_exit([](int) { throw RunEnded{}; });
  // Kernel messages go nowhere.
  fio::open(30, {.file = "/dev/null", .status = "OLD"});
  std::int32_t in = 5, out = 30;
  STDUNT(1, in, out);
}

void exercise() {
  std::array<std::int32_t, 600> words{};
  for (std::int32_t s = 1; s <= 40; ++s) {
    library_read(s, 1, words, 1);
    library_read(s, 250, words, 600);
  }
  G1LIB(3, 5);
  G1LIB(1, 7);
  const std::int32_t staging = grax_state().lib.staging;
  if (staging != 0) {
    CopyAbsWords(staging, 1, words, 200, 1);
    G1LIB(4, 0);
    grax_state().ir.p[1] = 50;
    G1LIB(2, 0);
    library_read(7, 1, words, 250);
  }
  G1LIB(5, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (quiet(), true);
  static const std::string file = "/tmp/blm_library_fuzz_" + std::to_string(::getpid()) + ".lib";
  (void)ready;
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  try {
    GRAX();
    NITDEV(1);
    if (fio::open(kUnit, {.file = file, .status = "OLD", .access = "DIRECT", .recl = 1024}) == fio::kOk &&
        library_attach(kUnit, false, 0, 0) == 0)
      exercise();
  } catch (const RunEnded&) {
  }
  fio::close(kUnit);
  return 0;
}
