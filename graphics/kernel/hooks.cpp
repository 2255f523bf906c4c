// Defaults of the kernel's hooks: no hidden-line module.
#include "graphics/kernel/hooks.h"

#include "graphics/kernel/state.h"

namespace blm {

namespace {

// Keeps one process-wide table of callbacks that starts out filled with do-nothing functions, so
// callers can call through it without testing for null. Installing overlays the entries given, and
// resetting copies the do-nothing set back.
void no_hidden_line(float, float, float, std::int32_t) {}
void no_hidden_polygon(const float*, const float*, const float*, std::int32_t, std::int32_t) {}
void no_hidden_map() {}
void no_hidden_hatch(float, float) {}
void no_hidden_picture() {}

// A hook added to KernelHooks needs an entry here, or its slot starts null.
constexpr KernelHooks kDefaults{.HIDLIN = no_hidden_line,
                                .HIDPOL = no_hidden_polygon,
                                .HIDMAP = no_hidden_map,
                                .HIDHAT = no_hidden_hatch,
                                .hidden_picture = no_hidden_picture};

KernelHooks g_hooks = kDefaults;

template <class F>
void take(F& slot, F hook) {
  // Null leaves the slot as it was, so successive partial installs add up and none can remove a
  // hook.
  if (hook != nullptr) slot = hook;
}

}  // namespace

// The reference stays valid and shows later installs and resets.
const KernelHooks& kernel_hooks() { return g_hooks; }

void install_kernel_hooks(const KernelHooks& h) {
  take(g_hooks.HIDLIN, h.HIDLIN);
  take(g_hooks.HIDPOL, h.HIDPOL);
  take(g_hooks.HIDMAP, h.HIDMAP);
  take(g_hooks.HIDHAT, h.HIDHAT);
  take(g_hooks.hidden_picture, h.hidden_picture);
}

void reset_kernel_hooks() { g_hooks = kDefaults; }

}  // namespace blm
