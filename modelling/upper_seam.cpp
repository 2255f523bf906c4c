// Defaults of the modelling commands' seam to the higher subsystems.
#include "modelling/upper_seam.h"

namespace blm {

namespace {

// Holds one table of function pointers, built on first use and filled with hooks that do nothing,
// so a caller can call through it without testing for null. Installing overwrites only the slots
// for which a function is given, and resetting restores the whole default table. Readers get a
// reference to that same table, so they see later installs.
void no_picture_kind(std::int32_t) {}
void no_selection_mode(std::int32_t, std::string_view, std::string_view) {}
void no_pick_item(std::string_view, std::string_view, std::int32_t) {}
std::int32_t no_int_parameter(std::int32_t) { return 0; }
float no_real_parameter(std::int32_t) { return 0.0f; }
void interaction_off(std::int32_t& on) { on = 0; }
void no_node_highlight(std::int32_t, float) {}
void no_element_highlight(std::int32_t) {}
void no_member_concepts(std::int32_t, std::int32_t& status) { status = 0; }
void no_concepts(std::int32_t, std::int32_t, std::int32_t& found, std::int32_t& related,
                 std::span<std::int32_t, 3> counts, std::int32_t& status) {
  found = -1;
  related = -1;
  counts[0] = counts[1] = counts[2] = 0;
  status = 0;
}
void no_writer_message(std::int32_t) {}

// A member added to UpperSeam needs a line here and a take() in install_upper_seam(); without the
// first its default stays null and a call through it fails.
UpperSeam defaults() {
  UpperSeam s;
  s.SETPKD = no_picture_kind;
  s.SELMOD = no_selection_mode;
  s.PLSADD = no_pick_item;
  s.PLSDEL = no_pick_item;
  s.GETIPP = no_int_parameter;
  s.GETRPP = no_real_parameter;
  s.IPCKON = interaction_off;
  s.HILNOD = no_node_highlight;
  s.HILELM = no_element_highlight;
  s.DMEMCO = no_member_concepts;
  s.CONELM = no_concepts;
  s.WRIMSG = no_writer_message;
  return s;
}

UpperSeam& seam_in_force() {
  static UpperSeam s = defaults();
  return s;
}

template <class F>
void take(F& slot, F hook) {
  // A null hook keeps what the slot holds, so subsystems can install their own parts one after
  // another without wiping each other's.
  if (hook != nullptr) slot = hook;
}

}  // namespace

const UpperSeam& upper_seam() { return seam_in_force(); }

void install_upper_seam(const UpperSeam& hooks) {
  UpperSeam& s = seam_in_force();
  take(s.SETPKD, hooks.SETPKD);
  take(s.SELMOD, hooks.SELMOD);
  take(s.PLSADD, hooks.PLSADD);
  take(s.PLSDEL, hooks.PLSDEL);
  take(s.GETIPP, hooks.GETIPP);
  take(s.GETRPP, hooks.GETRPP);
  take(s.IPCKON, hooks.IPCKON);
  take(s.HILNOD, hooks.HILNOD);
  take(s.HILELM, hooks.HILELM);
  take(s.DMEMCO, hooks.DMEMCO);
  take(s.CONELM, hooks.CONELM);
  take(s.WRIMSG, hooks.WRIMSG);
}

void reset_upper_seam() { seam_in_force() = defaults(); }

}  // namespace blm
