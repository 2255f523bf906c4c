// Services the kernel calls in modules that plug into it later: the segment
// store with its picture buffers, and the hidden-line module. Each module
// fills its members with install_kernel_hooks() when it is set up. Until
// then the defaults apply: nothing is stored (the store answers "done"
// without recording, an extension area is never available) and nothing is
// handed to a hidden-line module.
#pragma once

#include <cstdint>

namespace blm {

struct KernelHooks {
  // Segment store: operation 2 stores the instruction of the operand block,
  // 4 the control request of the instruction register (reply status 0 when
  // taken).
  void (*PICSTO)(std::int32_t operation) = nullptr;
  // Picture-buffer operations 1..6 with their argument (operation 6 answers
  // 0 when the open record moved into a new extension area, -1 when not).
  void (*BUFOPR)(std::int32_t operation, std::int32_t& argument) = nullptr;
  // Frees every picture buffer area at the library shutdown.
  void (*release_buffers)() = nullptr;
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
