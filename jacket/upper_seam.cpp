// Defaults of the jacket commands' seam to the higher subsystems.
#include "jacket/upper_seam.h"

namespace blm {

namespace {

JacketUpperSeam defaults() {
  JacketUpperSeam s;
  s.MOVDRW = [](std::span<const float, 3>, std::int32_t) {};
  return s;
}

JacketUpperSeam& seam_in_force() {
  static JacketUpperSeam s = defaults();
  return s;
}

template <class F>
[[maybe_unused]] void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const JacketUpperSeam& jacket_upper_seam() { return seam_in_force(); }

void install_jacket_upper_seam(const JacketUpperSeam& hooks) {
  [[maybe_unused]] JacketUpperSeam& s = seam_in_force();
  (void)hooks;
  take(s.MOVDRW, hooks.MOVDRW);
}

void reset_jacket_upper_seam() { seam_in_force() = defaults(); }

}  // namespace blm
