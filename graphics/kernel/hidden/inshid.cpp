// INSHID: one visibility pass over the stores, drawn through the kernel
// with hidden processing and clipping off and the identity transformation
// in force, and everything it changed put back afterwards.
#include <algorithm>

#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/pass.h"

namespace blm {

namespace {

enum class Kind { polygons, painter, lines_only };

struct Modes {
  Kind kind = Kind::polygons;
  bool lines = true;
  bool empty_lines = false;
};

// Words the caller leaves out read as 0, so an empty list gives the same pass as mode 0. Besides
// returning the kind of pass, this writes order, edge_flag, cut_flag and colour_mode into the
// shared state, overwriting what the last pass left there.
Modes decode(std::span<const std::int32_t> modes, std::int32_t count, hidden::HiddenState& s) {
  // A negative count is taken as 0, and a count larger than the span is cut to its size, so no
  // word is read past the end.
  const auto given = static_cast<std::int32_t>(std::min<std::size_t>(
      modes.size(), static_cast<std::size_t>(count < 0 ? 0 : count)));
  Modes m;
  const std::int32_t w1 = given >= 1 ? modes[0] : 0;
  s.order = 0;
  switch (w1) {
    case 0:
    case 10:
      s.order = 1;
      break;
    case 2:
    case 12:
      m.kind = Kind::painter;
      break;
    default:
      // Other values below 98, such as 1, 11, 7 or -3, keep Kind::polygons with order 0.
      if (w1 >= 98) m.kind = Kind::lines_only;
      break;
  }
  if (w1 == 10 || w1 == 11 || w1 == 12) m.lines = false;
  m.empty_lines = w1 == 98;
  const std::int32_t w2 = given >= 2 ? modes[1] : 0;
  s.edge_flag = w2 == 2 ? 1 : 0;
  s.cut_flag = w2 == 1 ? 1 : 0;
  const std::int32_t w3 = given >= 3 ? modes[2] : 0;
  s.colour_mode = w3 >= 1 && w3 <= 3 ? w3 : 0;
  return m;
}

}  // namespace

void INSHID(std::span<const std::int32_t> modes, std::int32_t count) {
  const HiddenKernelSeam& k = hidden_kernel();
  if (k.ENTCHK(262, 0) == 0) return;
  hidden::HiddenState& s = hidden::state();
  if (k.initiated() == 0) {
    hidden::report(90, 1, 0);
    return;
  }
  // What the pass changes.
  const std::int32_t colour = k.colour();
  HiddenInterior interior;
  k.interior(interior);
  const float angle3 = k.hatch_angle(3);
  const std::int32_t processing = k.processing();
  const std::int32_t clipping = k.clipping();
  // With processing on, the pass's own output would be collected into the stores it is reading.
  k.set_processing(0);
  k.set_clipping(0);
  // Edges are drawn by the pass as separate lines, so the kernel must not add its own around each
  // filled piece.
  HiddenInterior no_edges = interior;
  no_edges.edge_colour = -1;
  k.set_interior(no_edges);

  // The module emits window coordinates, which must not be transformed
  // again; these two calls are not the program's.
  std::int32_t routine = 0, calls = 0;
  k.bookkeeping(routine, calls);
  k.BGNTRN();
  k.IDEN();
  k.set_bookkeeping(routine, calls);

  hidden::HIDPRE();
  s.new_polygons = false;
  const Modes m = decode(modes, count, s);
  if (s.colour_mode == 3 && k.colour() != 1) k.COTIND(1);

  const auto n = static_cast<std::int32_t>(s.polygons.size());
  switch (m.kind) {
    case Kind::polygons:
      for (std::int32_t i = 1; i <= n; ++i) {
        // depth_order is filled from index 1. With n = 3, order 1 visits entries 1, 2, 3 and order
        // 0 visits 3, 2, 1.
        const std::int32_t at = s.order == 1 ? i : n + 1 - i;
        const std::int32_t p = s.orders.depth_order[static_cast<std::size_t>(at)];
        if (s.orders.state[static_cast<std::size_t>(p)] == -1) continue;  // hidden in an earlier pass
        hidden::HIDSRF(p);
      }
      if (m.lines && !s.lines.empty()) hidden::HIDLNS();
      break;
    case Kind::painter:
      hidden::painter(m.lines);
      break;
    case Kind::lines_only:
      if (!s.lines.empty()) hidden::HIDLNS();
      // Cleared only after drawing, so a second pass with 98 finds no lines, while the polygons
      // stay stored.
      if (m.empty_lines) hidden::clear_lines();
      break;
  }

  // Read afresh so that the restoring calls below, ENDTRN included, leave no trace in the routine
  // and call count.
  k.bookkeeping(routine, calls);
  k.set_processing(processing);
  k.set_clipping(clipping);
  if (k.colour() != colour) k.COTIND(colour);
  k.set_interior(interior);
  if (k.hatch_angle(3) != angle3) k.HTCDEF(3, angle3);
  k.ENDTRN();
  k.set_bookkeeping(routine, calls);
}

}  // namespace blm
