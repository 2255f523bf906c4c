// Services the kernel calls in a module that plugs into it later: the
// hidden-line module. It fills its members with install_kernel_hooks() when
// it is set up. Until then the defaults apply: nothing is handed to a
// hidden-line module.
#pragma once

#include <cstdint>

namespace blm {

struct KernelHooks {
  // Hidden-line module: a point of the line pipeline in window coordinates
  // with the pen (0 up, 1 down); a clipped polygon; the grid mapping after a
  // window or viewport change; the projected hatch of the polygon in hand.
  void (*HIDLIN)(float x, float y, float z, std::int32_t pen) = nullptr;
  void (*HIDPOL)(const float* x, const float* y, const float* z, std::int32_t n,
                 std::int32_t fill) = nullptr;
  void (*HIDMAP)() = nullptr;
  void (*HIDHAT)(float angle, float spacing) = nullptr;
  // A picture segment has begun (the module reports its store overflows
  // once in a picture).
  void (*hidden_picture)() = nullptr;
};

// The hooks in force; every member is always callable.
const KernelHooks& kernel_hooks();
// Replaces the non-null members of HOOKS.
void install_kernel_hooks(const KernelHooks& hooks);
// Back to the defaults (for tests).
void reset_kernel_hooks();

}  // namespace blm
