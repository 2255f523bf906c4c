// The symbol protocol. The five order flags say which set-up calls have
// been made; each routine checks them before it touches the per-slot frames.
#include "picture/symbols.h"

#include <cmath>

#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picmsg.h"
#include "picture/primitives.h"
#include "picture/state.h"
#include "picture/views.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Refers into the module's state block, so order flags, pens and frames last from one call to the
// next.
SymbolState& sym() { return picture_state().symbol; }

// Projects P into slots 1..N: as the pen (START) or as the end point.
void project(const std::array<float, 3>& p, bool start) {
  PictureState& s = picture_state();
  // Covers inactive views too; only SYMDRW leaves those out.
  for (std::int32_t i = 1; i <= s.views; ++i) {
    const auto u = static_cast<std::size_t>(i);
    SymbolSlot& slot = s.symbol.slot[u];
    XFMPNT(s.view[u].complete, p.data(), (start ? slot.pen : slot.end).data());
  }
}

// A frame with x axis U (unit) and y axis U turned by +90 degrees.
void turn_frame(SymbolSlot& slot, float ux, float uy, std::string_view routine) {
  const std::array<float, 3> z = {0.0f, 0.0f, 1.0f};
  const std::array<float, 3> u = {ux, uy, 0.0f};
  std::array<float, 3> v{};
  // z cross (ux, uy, 0) is (-uy, ux, 0): an x axis of (0, 1) gives a y axis of (-1, 0).
  VECCRS(z.data(), u.data(), v.data());
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  // Written as a negated comparison so that a NaN length is caught as well as zero.
  if (!(l > 0.0f)) {
    MSGPUT("SYMBOL AXIS OF LENGTH ZERO");
    MSGSYS(routine);
  }
  // The origin is the pen at this moment and stays put while SYMDRW moves the pen, which is what
  // makes symbol coordinates absolute.
  slot.frame = {ux, uy, v[0] / l, v[1] / l, slot.pen[0], slot.pen[1]};
}

// With both axes zero every symbol point maps to the origin, so the symbol shrinks to a dot and
// the run goes on.
void collapse(SymbolSlot& slot) { slot.frame = {0, 0, 0, 0, slot.pen[0], slot.pen[1]}; }

}  // namespace

void SYMNIT() {
  SymbolState& y = sym();
  // Only the flags are cleared; sizes and frames keep their old values until the next set-up calls
  // overwrite them.
  y.started = y.sized = y.directed = y.ended = y.drawn = 0;
}

void SYMSTR(const std::array<float, 3>& p) {
  SymbolState& y = sym();
  // Any flag still set means SYMNIT was not called since the last symbol, so each symbol has to
  // begin there.
  if (y.started || y.sized || y.directed || y.ended || y.drawn) picture_fault(-3003, "SYMSTR");
  project(p, true);
  PictureState& s = picture_state();
  for (std::int32_t i = 1; i <= s.views; ++i) {
    const auto u = static_cast<std::size_t>(i);
    s.view[u].current[0] = y.slot[u].pen[0];
    s.view[u].current[1] = y.slot[u].pen[1];
  }
  y.started = 1;
}

void SYMSIZ(float size) {
  SymbolState& y = sym();
  if (y.started == 0) picture_fault(-3001, "SYMSIZ");
  if (y.sized || y.directed || y.ended || y.drawn) picture_fault(-3008, "SYMSIZ");
  PictureState& s = picture_state();
  std::array<float, 4> data{};
  DEVDAT(data);
  // Millimetres become metres, then surface units through data[3], the metres per unit: 2 mm at
  // 0.2 and factor 1 gives 0.01. No view scale enters, so zooming does not change the size.
  const float surface = size * 0.001f * s.char_factor / data[3];
  for (std::int32_t i = 1; i <= s.views; ++i) {
    SymbolSlot& slot = y.slot[static_cast<std::size_t>(i)];
    slot.size = surface;
    // Upright unit axes make the symbol drawable at once; SYMDIR may replace them.
    slot.frame = {1, 0, 0, 1, slot.pen[0], slot.pen[1]};
  }
  y.sized = 1;
}

void SYMDIR(const std::array<float, 3>& d) {
  SymbolState& y = sym();
  // Tested before the missing calls: after SYMEND the sized flag is still 0, and the other order
  // would report -3006 instead of -3005.
  if (y.directed || y.ended || y.drawn) picture_fault(-3005, "SYMDIR");
  if (y.started == 0 || y.sized == 0) picture_fault(-3006, "SYMDIR");
  PictureState& s = picture_state();
  // The fourth component 0 cancels the matrix's translation, so D is projected as a direction and
  // not as a point.
  const std::array<float, 4> h = {d[0], d[1], d[2], 0.0f};
  for (std::int32_t i = 1; i <= s.views; ++i) {
    const auto u = static_cast<std::size_t>(i);
    SymbolSlot& slot = y.slot[u];
    std::array<float, 4> q{};
    MATMUL(s.view[u].complete.data(), h.data(), q.data(), 4, 4, 1);
    slot.end = {q[0], q[1], 0.0f};
    const float l = std::sqrt(q[0] * q[0] + q[1] * q[1]);
    // A direction seen almost end-on has no usable screen angle, and dividing by its length would
    // only magnify rounding. Otherwise only the angle of D counts; its length never alters
    // slot.size.
    if (l > s.point_tol)
      turn_frame(slot, q[0] / l, q[1] / l, "SYMDIR");
    else
      collapse(slot);
  }
  y.directed = 1;
}

void SYMEND(const std::array<float, 3>& p) {
  SymbolState& y = sym();
  if (y.started == 0) picture_fault(-3001, "SYMEND");
  if (y.sized || y.directed || y.ended || y.drawn) picture_fault(-3004, "SYMEND");
  project(p, false);
  PictureState& s = picture_state();
  for (std::int32_t i = 1; i <= s.views; ++i) {
    SymbolSlot& slot = y.slot[static_cast<std::size_t>(i)];
    const float dx = slot.end[0] - slot.pen[0], dy = slot.end[1] - slot.pen[1];
    const float l = std::sqrt(dx * dx + dy * dy);
    if (l > 0.0f) {
      // The projected distance becomes the size, so symbol point (1, 0) falls on the end point.
      // Each view gets its own size, and the figure does grow with zoom.
      slot.size = l;
      turn_frame(slot, dx / l, dy / l, "SYMEND");
    } else {
      slot.size = 0.0f;
      collapse(slot);
    }
  }
  y.ended = 1;
}

void SYMDRW(float x, float yy, std::int32_t mode) {
  SymbolState& y = sym();
  if (y.started == 0 || (y.sized == 0 && y.directed == 0 && y.ended == 0))
    picture_fault(-3002, "SYMDRW");
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  for (std::int32_t i = 1; i <= s.views; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const ViewSlot& v = s.view[u];
    // Skipped before the pen is moved, so the pen of an inactive view stays where it was.
    if (v.active == 0) continue;
    SymbolSlot& slot = y.slot[u];
    std::array<float, 3> from = {slot.pen[0], slot.pen[1], 0.0f};
    const float a = x * slot.size, b = yy * slot.size;
    const auto& f = slot.frame;
    // The pen takes the unclipped target before clipping, so the next stroke starts from the true
    // point even if this one is cut or invisible. With size 0.2, upright axes and origin (0.5,
    // 0.5), point (0.5, 0.5) gives (0.6, 0.6).
    slot.pen[0] = f[0] * a + f[2] * b + f[4];
    slot.pen[1] = f[1] * a + f[3] * b + f[5];
    const std::array<float, 3> to = {slot.pen[0], slot.pen[1], 0.0f};
    std::array<float, 3> end{};
    std::int32_t ires = 0;
    CLPSEG(from.data(), to.data(), v.edges, s.point_tol, end.data(), ires);
    if (ires != 0) continue;
    // Each visible stroke is sent as a move and then a line, also when MODE is 0, so it costs two
    // LINE calls per view.
    k.LINE(from[0], from[1], 0);
    k.LINE(end[0], end[1], mode);
  }
  y.drawn = 1;
}

}  // namespace blm
