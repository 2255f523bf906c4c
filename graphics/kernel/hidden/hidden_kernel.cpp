// The hidden-line module's view of the kernel: its state block and API
// routines. Calls the module makes for itself are taken out of the entry
// check's count by the module (bookkeeping).
#include "graphics/kernel/hidden/hidden_kernel.h"

#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/state.h"

namespace blm {
namespace {

// Builds, holds and swaps the one table of function pointers through which the hidden-line module
// reads and sets kernel state and calls kernel routines. defaults() fills the table, seam() keeps
// the single copy, hidden_kernel() lends it read-only, and the install and reset functions change
// it in place. The lambdas capture nothing and look up grax_state() at each call, so the table
// holds no kernel state of its own.
HiddenKernelSeam defaults() {
  HiddenKernelSeam s;
  s.ENTCHK = ENTCHK;
  s.GERREP = GERREP;
  s.initiated = [] { return grax_state().first_use[1]; };
  s.set_initiated = [](std::int32_t on) { grax_state().first_use[1] = on; };
  s.processing = [] { return grax_state().hidden; };
  // Both switches close LINE's draw road: the module draws through LINE3
  // with them off and turns them back on between two draws.
  s.set_processing = [](std::int32_t on) {
    grax_state().hidden = on;
    grax_state().batch.close_road();
  };
  s.viewing = [](HiddenViewing& out) {
    const Geometry& g = grax_state().geo;
    for (int i = 0; i < 3; ++i) {
      // Window and viewport are interleaved by axis, the range at the even place and the centre
      // after it: z (i = 2) takes entries 4 and 5.
      out.window_range[i] = g.window[static_cast<std::size_t>(2 * i)];
      out.window_centre[i] = g.window[static_cast<std::size_t>(2 * i + 1)];
      out.viewport_range[i] = g.viewport[static_cast<std::size_t>(2 * i)];
      out.viewport_centre[i] = g.viewport[static_cast<std::size_t>(2 * i + 1)];
    }
  };
  s.colour = [] { return grax_state().colour.index; };
  s.line_mode = [] { return grax_state().line.mode; };
  s.interior = [](HiddenInterior& out) {
    const FillState& f = grax_state().fill;
    out = HiddenInterior{f.interior_type, f.hatch_mode, f.hatch_spacing, f.edge_colour};
  };
  // Writes the same four fields that the interior hook reads, so a saved HiddenInterior can be
  // handed back as it is.
  s.set_interior = [](const HiddenInterior& in) {
    FillState& f = grax_state().fill;
    f.interior_type = in.type;
    f.hatch_mode = in.hatch_mode;
    f.hatch_spacing = in.hatch_spacing;
    f.edge_colour = in.edge_colour;
  };
  s.hatch_angle = [](std::int32_t index) {
    // The table is indexed by the hatch index itself, not shifted by 3. Other indices give 0 and
    // do not touch it.
    return index >= 3 && index <= 10 ? grax_state().fill.hatch_angle[static_cast<std::size_t>(index)] : 0.0f;
  };
  s.clipping = [] { return grax_state().line.clipping; };
  s.set_clipping = [](std::int32_t on) {
    grax_state().line.clipping = on;
    grax_state().batch.close_road();
  };
  s.bookkeeping = [](std::int32_t& routine, std::int32_t& calls) {
    routine = grax_state().err.block.routine;
    calls = grax_state().err.block.call;
  };
  s.set_bookkeeping = [](std::int32_t routine, std::int32_t calls) {
    grax_state().err.block.routine = routine;
    grax_state().err.block.call = calls;
  };
  s.COTIND = COTIND;
  s.HTCDEF = HTCDEF;
  s.LINE3 = LINE3;
  s.POLY3 = POLY3;
  s.BGNTRN = BGNTRN;
  s.IDEN = IDEN;
  s.ENDTRN = ENDTRN;
  return s;
}

HiddenKernelSeam& seam() {
  // Built on the first call, so use during static initialisation does not depend on the order of
  // translation units.
  static HiddenKernelSeam s = defaults();
  return s;
}

template <typename F>
void take(F& to, F from) {
  // Null keeps the entry in force, so partial installs add up: one with only LINE3, then one with
  // only POLY3, leaves both replaced.
  if (from) to = from;
}

}  // namespace

// This refers to the live table, so a later install or reset shows through a reference already
// held.
const HiddenKernelSeam& hidden_kernel() { return seam(); }

// A new member of the seam needs a line both here and in defaults(); without one here, a hook
// given for it would be ignored.
void install_hidden_kernel(const HiddenKernelSeam& h) {
  HiddenKernelSeam& s = seam();
  take(s.ENTCHK, h.ENTCHK);
  take(s.GERREP, h.GERREP);
  take(s.initiated, h.initiated);
  take(s.set_initiated, h.set_initiated);
  take(s.processing, h.processing);
  take(s.set_processing, h.set_processing);
  take(s.viewing, h.viewing);
  take(s.colour, h.colour);
  take(s.line_mode, h.line_mode);
  take(s.interior, h.interior);
  take(s.set_interior, h.set_interior);
  take(s.hatch_angle, h.hatch_angle);
  take(s.clipping, h.clipping);
  take(s.set_clipping, h.set_clipping);
  take(s.bookkeeping, h.bookkeeping);
  take(s.set_bookkeeping, h.set_bookkeeping);
  take(s.COTIND, h.COTIND);
  take(s.HTCDEF, h.HTCDEF);
  take(s.LINE3, h.LINE3);
  take(s.POLY3, h.POLY3);
  take(s.BGNTRN, h.BGNTRN);
  take(s.IDEN, h.IDEN);
  take(s.ENDTRN, h.ENDTRN);
}

// Null members cannot undo an install, so going back means rebuilding the whole table.
void reset_hidden_kernel() { seam() = defaults(); }

}  // namespace blm
