// What the jacket, pile and soil commands need of the subsystems above them:
// the graphics kernel, the picture module and the model drawers (footprint
// pictures, curve drawing, highlighting, redraws). Those live in higher
// layers, so these commands call them through this table, which each higher
// subsystem fills at start-up with install_jacket_upper_seam(). The calls
// the modelling commands also make (HILNOD, HILELM, SETPKD, pick lists) are
// in modelling/upper_seam.h, and PCKSTA, REDISP and PICFLG in program
// control's seam.
//
// Until a subsystem is there its defaults apply: they do nothing and claim
// nothing (nothing drawn).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

struct JacketUpperSeam {
  // Developers of the jacket commands add here the calls they make into the
  // graphics kernel, the picture module and the drawers, each with a default
  // in upper_seam.cpp that does nothing and claims nothing.
  int unused_ = 0;

  // Picture module: move (PEN 0) or draw (PEN non-zero, passed on as the
  // line's mode word) to a 3-D model point through the current view.
  void (*MOVDRW)(std::span<const float, 3> point, std::int32_t pen) = nullptr;
};

// The hooks in force; every member is always callable.
const JacketUpperSeam& jacket_upper_seam();

// Takes the non-null members of HOOKS.
void install_jacket_upper_seam(const JacketUpperSeam& hooks);

// Back to the defaults (for tests).
void reset_jacket_upper_seam();

}  // namespace blm
