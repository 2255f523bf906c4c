// Start-up, the switches of the module and its error reports.
#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/state.h"

namespace blm {
namespace hidden {

HiddenState& state() {
  static HiddenState s;
  return s;
}

void report(std::int32_t number, std::int32_t severity, std::int32_t value) {
  HiddenState& s = state();
  if (number >= 91 && number <= 96) {
    bool& done = s.reported[static_cast<std::size_t>(number - 91)];
    if (done) return;
    done = true;
  }
  std::int32_t v = value;
  hidden_kernel().GERREP(number * 10 + severity, v);
}

void clear_lines() {
  HiddenState& s = state();
  s.lines.clear();
  s.cell_first.fill(-1);
  s.cell_last.fill(-1);
}

}  // namespace hidden

using hidden::state;

void hidden_reset() {
  state() = hidden::HiddenState();
  hidden::clear_lines();
}

std::int32_t hidden_processing() { return state().processing; }

void set_hidden_processing(std::int32_t on) { state().processing = on; }

void hidden_picture_begun() { state().reported.fill(false); }

void NITHID() {
  if (hidden_kernel().ENTCHK(260, -1) == 0) return;
  hidden::HiddenState& s = state();
  s.cell_w = 125;
  s.cell_h = 125;
  hidden::clear_lines();
  s.lines.reserve(hidden::kMaxLines);
  s.polygons.clear();
  s.polygons.reserve(hidden::kMaxPolygons);
  s.vertices.clear();
  s.vertices.reserve(hidden::kMaxVertices);
  s.new_polygons = false;
  s.backface = 1;
  s.initiated = 1;
  s.processing = 1;
  HIDMAP();
}

void HIDCTL(std::int32_t flag) {
  if (hidden_kernel().ENTCHK(261, -1) == 0) return;
  hidden::HiddenState& s = state();
  if (s.initiated == 0) {
    hidden::report(90, 1, 0);
    return;
  }
  if (flag == 1) {
    s.processing = 1;
    HIDMAP();
  } else {
    s.processing = 0;
  }
}

void BFACEV(std::int32_t flag) {
  if (hidden_kernel().ENTCHK(263, -1) == 0) return;
  state().backface = flag == 1 ? 0 : 1;
}

}  // namespace blm
