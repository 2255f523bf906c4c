// Defaults of the program seam: a build without the picture module, the
// graphics kernel, the drawers and the jacket libraries. Nothing is opened,
// drawn or written; inquiries answer "nothing there" (no device list, no
// automatic redraw). Only the picture parameter block and the current device
// code are kept, because the model file saves and restores them.
#include "control/main/program_seam.h"

namespace blm {

namespace {

struct KeptPicture {
  PictureParameters params;
  std::int32_t device = 0;
};

// The function-local static is built on the first call, so the block exists for the first caller
// whatever the order of start-up. Callers get a reference to this one object, and what they write
// through it stays until reset_program_seam.
KeptPicture& kept() {
  static KeptPicture k;
  return k;
}

// Each loop stops at the shorter of the two sides. A short span leaves the remaining slots as they
// were, and values beyond the 25th are dropped: with 10 integers passed, slots 0 to 9 change and
// 10 to 24 keep their old contents.
void keep_start_values(std::int32_t device, std::span<const float>, std::span<const std::int32_t> ints,
                       std::span<const std::int32_t>, std::int32_t, std::span<const float> reals,
                       std::int32_t) {
  KeptPicture& k = kept();
  k.device = device;
  for (std::size_t i = 0; i < k.params.ints.size() && i < ints.size(); ++i) k.params.ints[i] = ints[i];
  for (std::size_t i = 0; i < k.params.reals.size() && i < reals.size(); ++i)
    k.params.reals[i] = reals[i];
}
PictureParameters& kept_params() { return kept().params; }
std::int32_t kept_device() { return kept().device; }
void keep_device(std::int32_t code) { kept().device = code; }

void no_texts(std::string_view, std::string_view) {}
void no_callback(void (*)()) {}
void no_pick_callback(PickInfoRoutine) {}
void no_pick_info(std::string_view, std::int32_t, std::int32_t) {}
void no_code(std::int32_t) {}
// Operation 2 is the inquiry and gets 0, no automatic redraw. For operation 1 the argument is left
// as it came and nothing is stored, so an inquiry after setting the flag still gives 0.
void no_redraw_flag(std::int32_t operation, std::int32_t& value) {
  if (operation == 2) value = 0;
}
void no_picture_kind(std::int32_t) {}
void no_pick_state(std::int32_t, std::int32_t) {}
// Status 1 tells the caller that the inquiry was not answered, since 0 is the answered value.
// Names and codes are not written, so they hold whatever the caller put there.
void no_devices(std::string_view, std::span<std::string>, std::span<std::int32_t>, std::int32_t,
                std::int32_t& count, std::int32_t& status) {
  count = 0;
  status = 1;
}
void no_names(std::span<std::string>, std::int32_t& count, std::int32_t& deflt) {
  count = 0;
  deflt = 0;
}
void no_eye(const std::array<float, 3>&) {}
void no_views(std::span<const float>, std::int32_t, std::int32_t) {}
void no_banner(std::span<const std::string>, std::int32_t, std::array<float, 4>& rect) { rect = {}; }
void no_pick_class(std::int32_t, std::string_view, std::int32_t, std::int32_t) {}
void no_pick_list(std::string_view, std::int32_t, std::int32_t) {}
void no_pick_item(std::string_view, std::string_view, std::int32_t) {}
void nothing() {}
void no_option(std::int32_t, std::int32_t) {}
void no_icon(const std::array<float, 4>&, std::int32_t, std::int32_t, std::int32_t) {}
void no_length(float) {}
void no_layout(std::string_view, std::int32_t, std::int32_t) {}

// A new routine member needs a line here as well as in install_program_seam. Without this one it
// stays null, and a caller that doesn't test for null would call through a null pointer.
ProgramSeam defaults() {
  ProgramSeam s;
  s.PICINI = keep_start_values;
  s.params = kept_params;
  s.PWDHND = no_texts;
  s.RDWBUT = no_callback;
  s.PRTBUT = no_pick_callback;
  s.RELDEV = no_code;
  s.PICFLG = no_redraw_flag;
  s.PCKSTA = no_pick_state;
  s.SETPKD = no_picture_kind;
  s.IGDEV = kept_device;
  s.ACTDEV = keep_device;
  s.DEVLST = no_devices;
  s.HCPCOL = no_code;
  s.PAPSET = no_texts;
  s.RVISIZ = no_names;
  s.RVIORI = no_names;
  s.DEFEYE = no_eye;
  s.VIEINI = no_views;
  s.BANPIC = no_banner;
  s.PCKCLS = no_pick_class;
  s.PLSDEF = no_pick_list;
  s.PLSADD = no_pick_item;
  s.GRAX = nothing;
  // REDISP, BLMSEG, BLMSPL and WRITCM stay null: their callers say plainly
  // that the function is not in this build.
  s.DWESIN = no_option;
  s.PCKICN = no_icon;
  s.PICKIN = no_pick_info;
  s.BSPTOL = nothing;
  s.BSPSCL = no_length;
  s.INITCC = nothing;
  s.NCMBSC = no_layout;
  s.NCMBSP = no_layout;
  return s;
}

ProgramSeam& seam_in_force() {
  static ProgramSeam s = defaults();
  return s;
}

// A null hook means "leave the slot alone", which lets each subsystem install a table holding just
// its own routines. It also means that an install cannot take a hook away again.
template <class F>
void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const ProgramSeam& program_seam() { return seam_in_force(); }

// Installs add up, and the later one wins where two set the same member. A table with REDISP
// followed by a table with WRITCM leaves both in force.
void install_program_seam(const ProgramSeam& h) {
  ProgramSeam& s = seam_in_force();
  // The flag is raised but not lowered here, because a table from another subsystem carries the
  // default false and would otherwise clear it.
  if (h.picture_window) s.picture_window = true;
  take(s.PICINI, h.PICINI);
  take(s.params, h.params);
  take(s.PWDHND, h.PWDHND);
  take(s.RDWBUT, h.RDWBUT);
  take(s.PRTBUT, h.PRTBUT);
  take(s.RELDEV, h.RELDEV);
  take(s.PICFLG, h.PICFLG);
  take(s.PCKSTA, h.PCKSTA);
  take(s.SETPKD, h.SETPKD);
  take(s.IGDEV, h.IGDEV);
  take(s.ACTDEV, h.ACTDEV);
  take(s.DEVLST, h.DEVLST);
  take(s.HCPCOL, h.HCPCOL);
  take(s.PAPSET, h.PAPSET);
  take(s.RVISIZ, h.RVISIZ);
  take(s.RVIORI, h.RVIORI);
  take(s.DEFEYE, h.DEFEYE);
  take(s.VIEINI, h.VIEINI);
  take(s.BANPIC, h.BANPIC);
  take(s.PCKCLS, h.PCKCLS);
  take(s.PLSDEF, h.PLSDEF);
  take(s.PLSADD, h.PLSADD);
  take(s.GRAX, h.GRAX);
  take(s.REDISP, h.REDISP);
  take(s.DWESIN, h.DWESIN);
  take(s.PCKICN, h.PCKICN);
  take(s.BLMSEG, h.BLMSEG);
  take(s.BLMSPL, h.BLMSPL);
  take(s.PICKIN, h.PICKIN);
  take(s.BSPTOL, h.BSPTOL);
  take(s.BSPSCL, h.BSPSCL);
  take(s.INITCC, h.INITCC);
  take(s.NCMBSC, h.NCMBSC);
  take(s.NCMBSP, h.NCMBSP);
  take(s.WRITCM, h.WRITCM);
  take(s.intersection_ident, h.intersection_ident);
  take(s.reports_ident, h.reports_ident);
  take(s.picture_ident, h.picture_ident);
  take(s.bspline_ident, h.bspline_ident);
  take(s.graxdum_ident, h.graxdum_ident);
}

// Both objects are assigned in place, so references handed out earlier stay valid but now show the
// default values. Hooks without a default become null again.
void reset_program_seam() {
  seam_in_force() = defaults();
  kept() = KeptPicture{};
}

}  // namespace blm
