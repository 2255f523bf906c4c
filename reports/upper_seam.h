// What the printed reports need of the subsystems above them (the picture
// module and the model drawers). Those live in higher layers, so the
// printouts call them through this table, which each higher subsystem fills
// at start-up with install_reports_upper_seam().
//
// Until a subsystem is there its defaults apply: they do nothing and claim
// nothing (nothing drawn, nothing shown).
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

struct ReportsUpperSeam {
  // Developers of the printouts add here the calls they make into the
  // picture module and the drawers, each with a default in upper_seam.cpp
  // that does nothing and claims nothing.
  int unused_ = 0;
};

// The hooks in force; every member is always callable.
const ReportsUpperSeam& reports_upper_seam();

// Takes the non-null members of HOOKS.
void install_reports_upper_seam(const ReportsUpperSeam& hooks);

// Back to the defaults (for tests).
void reset_reports_upper_seam();

}  // namespace blm
