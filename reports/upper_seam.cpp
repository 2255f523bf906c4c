// Defaults of the printed reports' seam to the higher subsystems.
#include "reports/upper_seam.h"

namespace blm {

namespace {

ReportsUpperSeam defaults() {
  ReportsUpperSeam s;
  return s;
}

ReportsUpperSeam& seam_in_force() {
  static ReportsUpperSeam s = defaults();
  return s;
}

template <class F>
[[maybe_unused]] void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const ReportsUpperSeam& reports_upper_seam() { return seam_in_force(); }

void install_reports_upper_seam(const ReportsUpperSeam& hooks) {
  [[maybe_unused]] ReportsUpperSeam& s = seam_in_force();
  (void)hooks;
}

void reset_reports_upper_seam() { seam_in_force() = defaults(); }

}  // namespace blm
