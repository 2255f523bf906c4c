// Defaults of the kernel's hooks: no segment store, no hidden-line module.
#include "graphics/kernel/hooks.h"

#include "graphics/kernel/state.h"

namespace blm {

namespace {

void no_store(std::int32_t) { grax_state().op.status = 0; }
void no_buffer(std::int32_t operation, std::int32_t& argument) {
  if (operation == 6) argument = -1;
}
void no_buffers() {}
void no_hidden_line(float, float, float, std::int32_t) {}
void no_hidden_polygon(const float*, const float*, const float*, std::int32_t, std::int32_t) {}
void no_hidden_map() {}
void no_hidden_hatch(float, float) {}
void no_hidden_picture() {}

constexpr KernelHooks kDefaults{no_store,          no_buffer,     no_buffers,      no_hidden_line,
                                no_hidden_polygon, no_hidden_map, no_hidden_hatch, no_hidden_picture};

KernelHooks g_hooks = kDefaults;

template <class F>
void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const KernelHooks& kernel_hooks() { return g_hooks; }

void install_kernel_hooks(const KernelHooks& h) {
  take(g_hooks.PICSTO, h.PICSTO);
  take(g_hooks.BUFOPR, h.BUFOPR);
  take(g_hooks.release_buffers, h.release_buffers);
  take(g_hooks.HIDLIN, h.HIDLIN);
  take(g_hooks.HIDPOL, h.HIDPOL);
  take(g_hooks.HIDMAP, h.HIDMAP);
  take(g_hooks.HIDHAT, h.HIDHAT);
  take(g_hooks.hidden_picture, h.hidden_picture);
}

void reset_kernel_hooks() { g_hooks = kDefaults; }

}  // namespace blm
