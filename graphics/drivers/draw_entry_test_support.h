// Test support for the draw entries of the file drivers: a picture that
// puts every way a line can break on the road of held-back draws, the
// creation dates taken out of a file, and a limit on the size of files.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <cstdint>
#include <regex>
#include <string>

#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"

namespace blm::draw_entry_test {

// Two frames on DEVICE of one long line (1,200 draws after one move,
// beyond every buffer and path limit of the drivers) that leaves the
// clipping window and comes back, changes pen and width on the way and
// breaks off with moves and with a change of line mode. DRAWING, when
// given, is called after the first few draws.
template <typename Probe>
void draw_scene(std::int32_t device, Probe&& drawing) {
  WINDW({0, 10, 0, 10});
  CLICTL(1);
  BGNPIC(1);
  LINE(5, 5, 0);
  for (int i = 1; i <= 1200; ++i) {
    const float t = 0.003f * static_cast<float>(i);
    // Out beyond x = 0 and x = 10 for a quarter of the way.
    LINE(5 + 5.5f * std::sin(t), 5 + 4.5f * std::sin(5 * t), i % 533 == 0 ? 0 : 1 + (i / 500) % 2);
    if (i == 3) drawing();
    if (i % 300 == 0) COTIND(1 + i % 7);
    if (i % 410 == 0) LINWID(static_cast<float>(1 + i % 3));
    if (i == 700) {
      ENDPIC();
      CLRDEV(device, 0);
      BGNPIC(2);
    }
  }
  ENDPIC();
}

// One line of N draws after a move, all inside the window.
inline void long_line(int n) {
  WINDW({0, 10, 0, 10});
  BGNPIC(1);
  LINE(5, 5, 0);
  for (int i = 1; i <= n; ++i) {
    const float t = 0.01f * static_cast<float>(i);
    LINE(5 + 4 * std::sin(t), 5 + 4 * std::cos(1.3f * t), 1);
  }
  ENDPIC();
}

// TEXT without the dates of writing, which two runs need not share.
inline std::string without_dates(const std::string& text) {
  static const std::regex date(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4})");
  return std::regex_replace(text, date, "DATE");
}

// Files of this process may grow to BYTES while the object lives; a write
// beyond fails (EFBIG) instead of raising its signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

}  // namespace blm::draw_entry_test
