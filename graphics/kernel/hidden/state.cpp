// Start-up, the switches of the module and its error reports.
#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/state.h"
#include "graphics/kernel/hooks.h"

namespace blm {
namespace hidden {

HiddenState& state() {
  // Built on the first call and shared by every caller; hidden_reset assigns over this same
  // object, so references to it stay valid.
  static HiddenState s;
  return s;
}

void report(std::int32_t number, std::int32_t severity, std::int32_t value) {
  HiddenState& s = state();
  if (number >= 91 && number <= 96) {
    // Errors 91..96 map to slots 0..5. The first 94 sets slot 3, and later ones return early until
    // hidden_picture_begun clears the flags.
    bool& done = s.reported[static_cast<std::size_t>(number - 91)];
    if (done) return;
    done = true;
  }
  std::int32_t v = value;
  // The severity becomes the last digit: error 94 with severity 2 goes out as 942.
  hidden_kernel().GERREP(number * 10 + severity, v);
}

void clear_lines() {
  HiddenState& s = state();
  s.lines.clear();
  // The cell chains hold indices into the line store, so they are emptied with it; -1 marks empty
  // because 0 is a valid index.
  s.cell_first.fill(-1);
  s.cell_last.fill(-1);
}

}  // namespace hidden

using hidden::state;

void hidden_reset() {
  state() = hidden::HiddenState();
  // A fresh HiddenState has zeros in its cell chains, which would point at piece 0.
  hidden::clear_lines();
}

void hidden_picture_begun() { state().reported.fill(false); }

namespace {

// The kernel hands its primitives to the module through its hooks.
void plug_into_kernel() {
  KernelHooks h;
  h.HIDLIN = HIDLIN;
  h.HIDPOL = [](const float* x, const float* y, const float* z, std::int32_t n, std::int32_t fill) {
    // A negative count would turn into a huge span length; HIDPOL still receives the original n.
    const auto m = static_cast<std::size_t>(n < 0 ? 0 : n);
    HIDPOL({x, m}, {y, m}, {z, m}, n, fill);
  };
  h.HIDMAP = HIDMAP;
  h.HIDHAT = HIDHAT;
  h.hidden_picture = hidden_picture_begun;
  install_kernel_hooks(h);
}

}  // namespace

void NITHID() {
  const HiddenKernelSeam& k = hidden_kernel();
  if (k.ENTCHK(260, -1) == 0) return;
  plug_into_kernel();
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
  k.set_initiated(1);
  k.set_processing(1);
  HIDMAP();
}

void HIDCTL(std::int32_t flag) {
  const HiddenKernelSeam& k = hidden_kernel();
  if (k.ENTCHK(261, -1) == 0) return;
  if (k.initiated() == 0) {
    hidden::report(90, 1, 0);
    return;
  }
  if (flag == 1) {
    k.set_processing(1);
    HIDMAP();
  } else {
    k.set_processing(0);
  }
}

void BFACEV(std::int32_t flag) {
  if (hidden_kernel().ENTCHK(263, -1) == 0) return;
  // The sense is inverted: 1 keeps back faces, any other value drops them. NITHID sets dropping
  // again.
  state().backface = flag == 1 ? 0 : 1;
}

}  // namespace blm
