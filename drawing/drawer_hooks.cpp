// Members that draw nothing and mark nothing, and their replacement.
#include "drawing/drawer_hooks.h"

namespace blm {

namespace {

DrawerHooks defaults() {
  DrawerHooks d;
  d.SNODEL = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {};
  d.NODBOX = [](std::int32_t, std::int32_t, std::array<float, 6>& box) { box.fill(0.0f); };
  d.DWEINI = [](float, float, float) {};
  d.DWESIN = [](std::int32_t, std::int32_t) {};
  d.DWESRE = [](std::int32_t, float) {};
  d.DWETRN = [](const DrawMatrix&) {};
  d.DWEALL = [] {};
  d.DRWNSY = [](const DrawMatrix&, std::int32_t, std::int32_t, std::int32_t, float, std::int32_t,
                float, std::int32_t, float, std::int32_t, std::int32_t, std::int32_t) {};
  d.DWNNSY = [](const DrawMatrix&, std::int32_t, std::int32_t, std::int32_t, float, std::int32_t,
                float, std::int32_t, float, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t) {};
  d.DRWESY = [](const DrawMatrix&, std::int32_t, std::int32_t, std::int32_t, float, std::int32_t,
                float, std::int32_t, float, std::int32_t) {};
  d.DRWORI = [](std::int32_t, float) {};
  d.DRWLOC = [](const DrawMatrix&, std::int32_t, std::int32_t, std::int32_t, float, float) {};
  d.DRWSEL = [](const DrawMatrix&, std::int32_t, std::int32_t, float, std::int32_t, std::int32_t,
                std::int32_t, std::int32_t, std::int32_t, std::int32_t, float) {};
  d.NLDMAG = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t, float& m) { m = 0.0f; };
  d.NLDPIC = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t, float, float, std::int32_t,
                std::int32_t) {};
  d.ELDMAX = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t, float& m) { m = 0.0f; };
  d.DRWELD = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t, float, float, float, float,
                std::int32_t, std::int32_t, std::int32_t, std::int32_t, float) {};
  d.OPNSEG = [] {};
  d.CLSSEG = [] {};
  d.PCKOPT = [](std::int32_t) {};
  return d;
}

DrawerHooks& in_force() {
  static DrawerHooks hooks = defaults();
  return hooks;
}

template <class F>
void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const DrawerHooks& drawers() { return in_force(); }

void install_drawer_hooks(const DrawerHooks& h) {
  DrawerHooks& d = in_force();
  take(d.SNODEL, h.SNODEL);
  take(d.NODBOX, h.NODBOX);
  take(d.DWEINI, h.DWEINI);
  take(d.DWESIN, h.DWESIN);
  take(d.DWESRE, h.DWESRE);
  take(d.DWETRN, h.DWETRN);
  take(d.DWEALL, h.DWEALL);
  take(d.DRWNSY, h.DRWNSY);
  take(d.DWNNSY, h.DWNNSY);
  take(d.DRWESY, h.DRWESY);
  take(d.DRWORI, h.DRWORI);
  take(d.DRWLOC, h.DRWLOC);
  take(d.DRWSEL, h.DRWSEL);
  take(d.NLDMAG, h.NLDMAG);
  take(d.NLDPIC, h.NLDPIC);
  take(d.ELDMAX, h.ELDMAX);
  take(d.DRWELD, h.DRWELD);
  take(d.OPNSEG, h.OPNSEG);
  take(d.CLSSEG, h.CLSSEG);
  take(d.PCKOPT, h.PCKOPT);
}

void reset_drawer_hooks() { in_force() = defaults(); }

}  // namespace blm
