// Defaults of the jacket commands' seam to the higher subsystems.
#include "jacket/upper_seam.h"

namespace blm {

namespace {

// Keeps one program-wide table of function pointers through which the jacket commands reach the
// drawing subsystems. It is filled with do-nothing defaults the first time one of the public
// functions touches it, so a hook can be called before anything is installed. An install overlays
// only the members it supplies, which lets several subsystems fill their parts in turn, and a
// reset puts the defaults back in place.
JacketUpperSeam defaults() {
  JacketUpperSeam s;
  s.MOVDRW = [](std::span<const float, 3>, std::int32_t) {};
  s.BGNTRN = [] {};
  s.ENDTRN = [] {};
  s.IDEN = [] {};
  s.LINWID = [](float) {};
  s.CJUST = [](float, float) {};
  s.CHARC = [](std::string_view) {};
  // Hooks with output arguments write zeros, so a caller never goes on with an unset value.
  s.DATCXC = [](std::string_view, float& extent, float& second) { extent = second = 0.0f; };
  s.OPNSEG = [] {};
  s.CLSSEG = [] {};
  s.HILBGN = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {};
  s.HILEND = [] {};
  s.PBNAMN = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {};
  s.PBNAMC = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {};
  s.PBNEND = [] {};
  s.PCKOPT = [](std::int32_t) {};
  s.SETCOL = [](std::int32_t) {};
  s.SETCHS = [](float) {};
  s.DRWBOX = [](float, std::int32_t, std::int32_t, std::int32_t, std::int32_t, float, float) {};
  s.FPTPID = [](std::int32_t, std::int32_t, float& x, float& y) { x = y = 0.0f; };
  s.CMPSCL = [](float, std::int32_t) {};
  s.VPTTRN = [](std::int32_t) {};
  s.view_window = [](std::int32_t, std::span<float, 6> window) {
    for (float& w : window) w = 0.0f;
  };
  s.set_view_centre = [](std::int32_t, std::span<const float, 3>, float) {};
  return s;
}

JacketUpperSeam& seam_in_force() {
  static JacketUpperSeam s = defaults();
  return s;
}

// A null hook keeps the one in force, so an install can replace a hook but not remove it.
template <class F>
[[maybe_unused]] void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const JacketUpperSeam& jacket_upper_seam() { return seam_in_force(); }

void install_jacket_upper_seam(const JacketUpperSeam& hooks) {
  [[maybe_unused]] JacketUpperSeam& s = seam_in_force();
  (void)hooks;
  // A new member of the table needs a line here and one in defaults(): without this one an
  // installed hook is ignored, without the other the slot stays null.
  take(s.MOVDRW, hooks.MOVDRW);
  take(s.BGNTRN, hooks.BGNTRN);
  take(s.ENDTRN, hooks.ENDTRN);
  take(s.IDEN, hooks.IDEN);
  take(s.LINWID, hooks.LINWID);
  take(s.CJUST, hooks.CJUST);
  take(s.CHARC, hooks.CHARC);
  take(s.DATCXC, hooks.DATCXC);
  take(s.OPNSEG, hooks.OPNSEG);
  take(s.CLSSEG, hooks.CLSSEG);
  take(s.HILBGN, hooks.HILBGN);
  take(s.HILEND, hooks.HILEND);
  take(s.PBNAMN, hooks.PBNAMN);
  take(s.PBNAMC, hooks.PBNAMC);
  take(s.PBNEND, hooks.PBNEND);
  take(s.PCKOPT, hooks.PCKOPT);
  take(s.SETCOL, hooks.SETCOL);
  take(s.SETCHS, hooks.SETCHS);
  take(s.DRWBOX, hooks.DRWBOX);
  take(s.FPTPID, hooks.FPTPID);
  take(s.CMPSCL, hooks.CMPSCL);
  take(s.VPTTRN, hooks.VPTTRN);
  take(s.view_window, hooks.view_window);
  take(s.set_view_centre, hooks.set_view_centre);
}

void reset_jacket_upper_seam() { seam_in_force() = defaults(); }

}  // namespace blm
