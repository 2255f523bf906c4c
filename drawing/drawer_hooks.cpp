// The drawers in the table, and their replacement.
#include "drawing/drawer_hooks.h"

#include "drawing/element_labels.h"
#include "drawing/elements.h"
#include "drawing/load_geometry.h"
#include "drawing/marks.h"
#include "drawing/options.h"
#include "picture/picking.h"

namespace blm {

namespace {

// Keeps the one table of function pointers that stands between the display commands and the model
// drawers. It starts as a full set of the real drawers; installing lays single replacements over
// whatever is in force, and resetting puts the full set back. Because this function fills each
// member and a null replacement is passed over, callers can call through the table without a null
// check.
DrawerHooks defaults() {
  DrawerHooks d;
  d.SNODEL = SNODEL;
  d.NODBOX = NODBOX;
  d.DWEINI = DWEINI;
  d.DWESIN = DWESIN;
  d.DWESRE = DWESRE;
  // A lambda without captures converts to a plain function pointer, so the slot keeps its exact
  // type while the inner call may still convert arguments; a capture would not compile.
  d.DWETRN = [](const DrawMatrix& t) { DWETRN(t); };
  d.DWEALL = DWEALL;
  d.DRWNSY = [](const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t symbols,
                float symbol_size, std::int32_t boundary, float boundary_size, std::int32_t numbers,
                float number_size, std::int32_t key1, std::int32_t key2, std::int32_t coordinates) {
    DRWNSY(t, digit, value, symbols, symbol_size, boundary, boundary_size, numbers, number_size,
           key1, key2, coordinates);
  };
  d.DWNNSY = [](const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t symbols,
                float symbol_size, std::int32_t boundary, float boundary_size, std::int32_t numbers,
                float number_size, std::int32_t key1, std::int32_t key2, std::int32_t coordinates,
                std::int32_t colour) {
    DWNNSY(t, digit, value, symbols, symbol_size, boundary, boundary_size, numbers, number_size,
           key1, key2, coordinates, colour);
  };
  d.DRWESY = [](const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t numbers,
                float number_size, std::int32_t sections, float section_size,
                std::int32_t materials, float material_size, std::int32_t coordinates) {
    DRWESY(t, digit, value, numbers, number_size, sections, section_size, materials,
           material_size, coordinates);
  };
  d.DRWORI = DRWORI;
  d.DRWLOC = [](const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t axis,
                float size, float tolerance) { DRWLOC(t, digit, value, axis, size, tolerance); };
  d.DRWSEL = [](const DrawMatrix& t, std::int32_t digit, std::int32_t value, float shrink,
                std::int32_t line_mode, std::int32_t polygon_style, std::int32_t line_colour,
                std::int32_t fill_colour, std::int32_t fill_mode, std::int32_t coordinates,
                float symbol_size) {
    DRWSEL(t, digit, value, shrink, line_mode, polygon_style, line_colour, fill_colour, fill_mode,
           coordinates, symbol_size);
  };
  d.NLDMAG = NLDMAG;
  d.NLDPIC = NLDPIC;
  d.ELDMAX = ELDMAX;
  d.DRWELD = DRWELD;
  d.OPNSEG = OPNSEG;
  d.CLSSEG = CLSSEG;
  d.PCKOPT = PCKOPT;
  return d;
}

DrawerHooks& in_force() {
  // Built on first use, so an install during start-up of another source file still finds the
  // defaults in place.
  static DrawerHooks hooks = defaults();
  return hooks;
}

// Null means keep the present drawer: a table with only DWEALL set changes that one slot, and
// successive installs add up.
template <class F>
void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const DrawerHooks& drawers() { return in_force(); }

void install_drawer_hooks(const DrawerHooks& h) {
  // A new member of DrawerHooks needs a line here, or its replacement is silently ignored, and one
  // in defaults(), or it stays null.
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

// Overwrites the same object, so references from drawers() stay valid and see the defaults.
void reset_drawer_hooks() { in_force() = defaults(); }

}  // namespace blm
