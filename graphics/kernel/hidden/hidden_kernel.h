// What the hidden-line module needs of the rest of the graphics kernel: the
// entry check and error reporter, its two flags in the library state block
// (initiated, hidden processing), the window and viewport, the current
// attributes it saves and restores around a pass, and the output routines
// through which it draws the visible pieces.
//
// The defaults are the kernel itself. Tests put a recording kernel in
// their place with install_hidden_kernel(), so that the module can be
// driven and watched on its own.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Window and viewport per axis (x, y, z): ranges and centres.
struct HiddenViewing {
  float window_range[3] = {1, 1, 1};
  float window_centre[3] = {0.5f, 0.5f, 0.5f};
  float viewport_range[3] = {1, 1, 1};
  float viewport_centre[3] = {0.5f, 0.5f, 0.5f};
};

// The interior attributes of the polygon routines that a pass changes.
struct HiddenInterior {
  std::int32_t type = 0;          // 0 by device, 1 hatch, 2 pattern
  std::int32_t hatch_mode = 1;    // 0, 1 or 2
  float hatch_spacing = 0.01f;    // window units
  std::int32_t edge_colour = -1;  // polygon edge colour, -1 none
};

struct HiddenKernelSeam {
  // Entry check of an API routine: 1 go on, 0 refused.
  std::int32_t (*ENTCHK)(std::int32_t routine, std::int32_t level) = nullptr;
  // Error reporter: CODE = error number * 10 + severity.
  void (*GERREP)(std::int32_t code, std::int32_t& value) = nullptr;
  // The module's first-use flag (1 after the first NITHID) and the hidden
  // processing flag, which the kernel's line and polygon workers test.
  std::int32_t (*initiated)() = nullptr;
  void (*set_initiated)(std::int32_t on) = nullptr;
  std::int32_t (*processing)() = nullptr;
  void (*set_processing)(std::int32_t on) = nullptr;
  void (*viewing)(HiddenViewing& out) = nullptr;
  // Current colour index and the mode word of the line being drawn.
  std::int32_t (*colour)() = nullptr;
  std::int32_t (*line_mode)() = nullptr;
  void (*interior)(HiddenInterior& out) = nullptr;
  void (*set_interior)(const HiddenInterior& in) = nullptr;
  // Angle (radians) of hatch index 3..10.
  float (*hatch_angle)(std::int32_t index) = nullptr;
  std::int32_t (*clipping)() = nullptr;
  void (*set_clipping)(std::int32_t on) = nullptr;
  // The entry check's routine number and call number, so that the calls
  // the module makes itself can be taken out of the count.
  void (*bookkeeping)(std::int32_t& routine, std::int32_t& calls) = nullptr;
  void (*set_bookkeeping)(std::int32_t routine, std::int32_t calls) = nullptr;
  // Output routines of the kernel (window coordinates).
  void (*COTIND)(std::int32_t index) = nullptr;
  void (*HTCDEF)(std::int32_t index, float angle) = nullptr;
  void (*LINE3)(float x, float y, float z, std::int32_t mode) = nullptr;
  void (*POLY3)(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                std::int32_t n, std::int32_t fill) = nullptr;
  void (*BGNTRN)() = nullptr;
  void (*IDEN)() = nullptr;
  void (*ENDTRN)() = nullptr;
};

// The hooks in force; every member is always callable.
const HiddenKernelSeam& hidden_kernel();

// Takes the non-null members of HOOKS.
void install_hidden_kernel(const HiddenKernelSeam& hooks);

// Back to the kernel (for tests).
void reset_hidden_kernel();

}  // namespace blm
