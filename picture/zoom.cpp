// Zoom path and cross-hair zoom.
//
// Linked slots: with develop mode off a zoom of slot 1, 3 or 7 applies to
// all three; in develop mode a zoom of slot 8 or 10 applies to both; any
// other slot is zoomed alone.
#include "picture/zoom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "picture/colours.h"
#include "picture/cycle.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picmsg.h"
#include "picture/primitives.h"
#include "picture/services.h"
#include "picture/state.h"
#include "picture/views.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// Holds two zooms that share the picture state. The stepwise one keeps its place in zoom_path:
// ZOMPTH moves the path and ZOMWIN turns it into kernel window settings. The cross-hair one runs
// through HAIRIN, which collects two points, finds their slot with VPTFND, makes a square of them
// with BOXSID and lets ZOOMIN or ZOOMOT change the scale and matrix of the linked slots. ZOMGRD
// later compares the scales of two slots to frame the enlarged area in the overview.
constexpr std::int32_t kLocator = 211;
constexpr std::int32_t kCursorTool = 901;
constexpr std::int32_t kPictureWindow = 3;
// The deepest path that can still go one level down.
constexpr std::int32_t kDeepest = (std::numeric_limits<std::int32_t>::max() - 1) / 5;

// For an unlinked slot the span points at a static array that the next such call overwrites, so
// use up one result before asking for another.
std::span<const std::int32_t> linked_slots(std::int32_t i) {
  static constexpr std::int32_t kMain[] = {1, 3, 7};
  static constexpr std::int32_t kDevelop[] = {8, 10};
  static std::int32_t alone[1];
  const bool develop = picture_state().develop != 0;
  if (!develop && (i == 1 || i == 3 || i == 7)) return kMain;
  if (develop && (i == 8 || i == 10)) return kDevelop;
  alone[0] = i;
  return alone;
}

void echo(std::int32_t tool, std::initializer_list<std::int32_t> data) {
  const std::span<const std::int32_t> d(data.begin(), data.size());
  grax().ECHTOL(tool, d, static_cast<std::int32_t>(d.size()), {}, 0);
}

// Input of every device window but the picture window off (ON 0), or of
// every device window back on (ON 1); only while interaction is on.
void window_input(std::int32_t on) {
  const PictureState& s = picture_state();
  if (s.interaction_on == 0) return;
  for (std::int32_t w = 1; w <= s.layout_count; ++w)
    if (on != 0 || w != kPictureWindow) grax().INPDWI(w, on);
}

// The first position given by a wait on the locator; false without input.
bool wait_position(std::array<float, 2>& p) {
  static constexpr std::array<std::int32_t, 2> kTools = {kLocator, -1};
  std::array<std::int32_t, 4> idata{};
  std::array<float, 4> rdata{};
  // Without input P keeps its old value, so callers must test the result before they use the
  // position.
  if (grax().INWAIT(-1.0f, kTools, idata, 4, rdata, 2) == 0) return false;
  p = {rdata[0], rdata[1]};
  return true;
}

// Two cross lines over the whole surface through P.
void mark(const std::array<float, 2>& p) {
  const KernelPort& k = grax();
  k.BGNPIC(1);
  k.BGNTRN();
  k.IDEN();
  k.LINE(p[0], 0.0f, 0);
  k.LINE(p[0], 1.0f, 4);
  k.LINE(0.0f, p[1], 0);
  k.LINE(1.0f, p[1], 4);
  k.ENDTRN();
  k.ENDPIC();
}

// Puts a cross-hair coordinate into the command input, so that the command
// log replays the zoom.
void insert_coordinate(float value) {
  std::string text(24, ' ');
  std::int32_t length = 0;
  REATXT(value, "Left", "Pretty", 7, text, 24, length);
  // The length reported by REATXT is held to 0 to 24, the size of the buffer, so the cut stays
  // inside the text.
  INSTXT(std::string_view(text).substr(0, static_cast<std::size_t>(std::clamp(length, 0, 24))));
}

// The four typed coordinates; false when the input was aborted.
bool typed_positions(std::array<float, 2>& p1, std::array<float, 2>& p2) {
  static constexpr std::string_view kPrompts[4] = {
      "X coordinate of first position", "Y coordinate of first position",
      "X coordinate of second position", "Y coordinate of second position"};
  float* values[4] = {&p1[0], &p1[1], &p2[0], &p2[1]};
  for (int n = 0; n < 4; ++n) {
    NXTREA(*values[n], 0.0f, kPrompts[n]);
    // The check follows each value, so an abort leaves the remaining prompts unasked. Coordinates
    // read before it stay in P1 and P2 and must be ignored when the result is false.
    if (TRMNAT() != 0) return false;
  }
  return true;
}

void move_translation(PicMatrix& m, float dx, float dy) {
  // Column 4 of the matrix holds the translation, with rows and columns counted from 1.
  at(m, 1, 4) += dx;
  at(m, 2, 4) += dy;
}

}  // namespace

// A reset wins over a descent when both are asked for. A descent appends the digit 1, so path 3
// becomes 5 * 3 + 1 = 16; beyond kDeepest the path stays as it is, because the product would
// overflow.
void ZOMPTH(std::int32_t ireset, std::int32_t idown, std::int32_t& itop) {
  std::int32_t& p = picture_state().zoom_path;
  itop = 0;
  if (ireset != 0) {
    p = 0;
  } else if (idown != 0) {
    // Deeper than 13 levels the quarters are far below one raster step.
    if (p <= kDeepest) p = 5 * p + 1;
  } else if (p == 0) {
    itop = 1;
  } else {
    while (p % 5 == 4) p /= 5;
    // Trailing 4s are finished groups of quarters and have been stripped. What remains ends in 1
    // to 3 and can step on: 9 (digits 1, 4) becomes 1, then 2. If all digits were 4, as in 24,
    // nothing remains and the walk is over.
    if (p == 0)
      itop = 1;
    else
      ++p;
  }
}

void ZOMWIN(std::int32_t i) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  std::array<float, 4> wv{};
  GETWIN(i, wv);
  const std::int32_t p = s.zoom_path;
  if (p == 0) {
    k.WINDW(wv);
    k.VPORT(wv);
    k.CLICTL(0);
  } else {
    std::array<float, 4> wz = wv;
    std::int32_t power = 1;
    while (power <= p / 5) power *= 5;
    // The digits are taken from the highest down, each halving the area left by the one before.
    // Path 7 has digits 1 and 2: from (0, 1, 0, 1), ordered x low, x high, y low, y high, it goes
    // to (0, 0.5, 0, 0.5) and then to (0, 0.25, 0.25, 0.5).
    for (; power >= 1; power /= 5) {
      const std::int32_t digit = (p / power) % 5;
      const float hx = (wz[1] - wz[0]) / 2, hy = (wz[3] - wz[2]) / 2;
      if (digit == 1 || digit == 2) wz[1] -= hx;
      if (digit == 3 || digit == 4) wz[0] += hx;
      if (digit == 1 || digit == 3) wz[3] -= hy;
      if (digit == 2 || digit == 4) wz[2] += hy;
    }
    k.WINDW(wz);
    k.VPORT(wz);
    k.CLICTL(1);
  }
  // Reference point and diagonal come from the full window WV, not from the quarter, so they stay
  // the same at every depth of the path.
  k.PIREF(wv[0], wv[2]);
  k.PISIZ(0.0f, 0.0f, std::hypot(wv[1] - wv[0], wv[3] - wv[2]));
  k.HTCDEF(3, 0.0f);
  k.PITYP(1);
}

void HAIRIN(std::int32_t mode, std::int32_t& ierr) {
  if (mode < 1 || mode > 4) {
    MSGPUT("WRONG ZOOM MODE $$$$$$");
    MSGINT(mode);
    MSGSYS("HAIRIN");
  }
  if (DSPACT() == 0) {
    picture_message(-1011, 3);
    ierr = -4;
    return;
  }
  PictureState& s = picture_state();
  std::array<float, 2> b{};
  TXLPOS(b);
  // From here on each way out must pass window_input(1), or the other device windows stay without
  // input.
  window_input(0);
  // BOXSID sets IERR only on failure, so without this reset an old negative value from the caller
  // would block the zoom below.
  ierr = 0;
  const bool typed = mode == 1 || mode == 2;
  std::array<float, 2> p1{}, p2{};
  bool given = true;
  // Modes 1 and 2 read the command input only while INTACT gives 0; otherwise they too take their
  // points from the cross-hair.
  if (typed && INTACT() == 0) {
    given = typed_positions(p1, p2);
  } else {
    echo(kLocator, {31, 0});
    echo(kCursorTool, {3, 2});
    given = GETTWO(p1, p2);
    if (given && typed) {
      // The order x, y, x, y is the one in which typed_positions reads them back on a replay.
      for (float c : {p1[0], p1[1], p2[0], p2[1]}) insert_coordinate(c);
    }
    echo(kCursorTool, {3, 5});
  }
  if (!given) {
    ierr = -5;
    window_input(1);
    return;
  }
  std::int32_t iv1 = 0, iv2 = 0;
  std::array<float, 2> f1{}, f2{};
  VPTFND(p1, p2, iv1, f1, iv2, f2);
  if (iv1 == 0 || iv2 == 0) {
    PICLIN(b, 0);
    picture_message(-1010, 3);
    ierr = -1;
  } else if (iv1 != iv2) {
    PICLIN(b, 0);
    picture_message(-1005, 3);
    ierr = -2;
  } else {
    float dx = 0, dy = 0;
    BOXSID(p1, p2, dx, dy, ierr);
    if (ierr >= 0) {
      // The centre of the box as a fraction of the window. Being relative, it can be applied to
      // linked slots whose windows differ in size.
      const std::array<float, 2> fc = {(f1[0] + f2[0]) / 2, (f1[1] + f2[1]) / 2};
      if (mode == 1 || mode == 3)
        ZOOMIN(dx, dy, iv1, fc);
      else
        ZOOMOT(dx, dy, iv1, fc);
      if (iv1 == 1 || iv1 == 3 || iv1 == 7) {
        for (std::int32_t j : {1, 3, 7}) s.view[static_cast<std::size_t>(j)].unzoomed = 0;
      } else if (iv1 == 8 || iv1 == 10) {
        for (std::int32_t j : {8, 10}) s.view[static_cast<std::size_t>(j)].unzoomed = 0;
      } else {
        s.view[static_cast<std::size_t>(iv1)].unzoomed = 0;
      }
      s.zoom_in_force = 1;
    }
  }
  // Only a typed answer can be asked again.
  if (ierr < 0 && typed) NEWTRY(2);
  window_input(1);
}

bool GETTWO(std::array<float, 2>& p1, std::array<float, 2>& p2) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  if (IGDEV() == 72) {
    float r1 = 0, r2 = 0, r4 = 0, r5 = 0, r7 = 0;
    DEVSIZ(r1, r2, r4, r5, r7);
    std::int32_t window = kPictureWindow;
    do {
      echo(kLocator, {8});
      if (k.REQLOC(kLocator, p2[0], p2[1]) == 0) return false;
      std::array<float, 2> at_end{};
      k.REATOL(kLocator, {}, 0, at_end, 2);
      // After a drag P2 is the point of the press and P1 that of the release; the order does not
      // matter to the box made from them.
      p1 = at_end;
      echo(kLocator, {0});
      k.READWI(window);
    } while (s.interaction_on != 0 && window != kPictureWindow);
    // A movement of more than two resolution steps on either axis is a drag and gives both
    // corners. Anything shorter counts as a click: P1 stands and P2 is replaced by the wait below.
    if (std::fabs(p1[0] - p2[0]) > 2 * r5 || std::fabs(p1[1] - p2[1]) > 2 * r7) return true;
  } else if (!wait_position(p1)) {
    return false;
  }
  mark(p1);
  return wait_position(p2);
}

void VPTFND(const std::array<float, 2>& p1, const std::array<float, 2>& p2, std::int32_t& iv1,
            std::array<float, 2>& f1, std::int32_t& iv2, std::array<float, 2>& f2) {
  const PictureState& s = picture_state();
  auto find = [&s](const std::array<float, 2>& p, std::array<float, 2>& f) {
    // The lowest active slot holding the point wins, and borders count as inside. F is left alone
    // when no slot is found.
    for (std::int32_t i = 1; i <= s.views; ++i) {
      const ViewSlot& v = s.view[static_cast<std::size_t>(i)];
      if (v.active == 0) continue;
      const float fx = (p[0] - v.window[0]) / (v.window[3] - v.window[0]);
      const float fy = (p[1] - v.window[1]) / (v.window[4] - v.window[1]);
      if (fx >= 0.0f && fx <= 1.0f && fy >= 0.0f && fy <= 1.0f) {
        f = {fx, fy};
        return i;
      }
    }
    return 0;
  };
  iv1 = find(p1, f1);
  iv2 = find(p2, f2);
}

void BOXSID(const std::array<float, 2>& p1, const std::array<float, 2>& p2, float& dx, float& dy,
            std::int32_t& ierr) {
  dx = std::fabs(p2[0] - p1[0]);
  dy = std::fabs(p2[1] - p1[1]);
  const float tol = picture_state().length_tol;
  if (dx <= tol && dy <= tol) {
    picture_message(-1006, 2);
    ierr = -3;
    return;
  }
  // The longer side counts for both, so a flat box of 0.2 by 0 is still valid and becomes 0.2 by
  // 0.2.
  dx = dy = std::max(dx, dy);
}

void ZOOMIN(float& dx, float& dy, std::int32_t i, const std::array<float, 2>& fc) {
  PictureState& s = picture_state();
  const ViewSlot& v = view_slot(i, "ZOOMIN");
  dx = (v.window[3] - v.window[0]) / dx;
  dy = (v.window[4] - v.window[1]) / dy;
  // DX and DY now hold magnifications instead of sides. The smaller one keeps the whole box
  // visible: a side of 0.2 in a window of 0.998 gives 4.99.
  const float f = std::min(dx, dy);
  for (std::int32_t j : linked_slots(i)) {
    ViewSlot& w = s.view[static_cast<std::size_t>(j)];
    w.scale *= f;
    const float x1 = w.window[0], y1 = w.window[1], x2 = w.window[3], y2 = w.window[4];
    // The scaling works about the origin, so the box centre is moved there first and from there to
    // the window centre afterwards. Another order would shift the picture.
    move_translation(w.complete, -(x1 + (x2 - x1) * fc[0]), -(y1 + (y2 - y1) * fc[1]));
    SCLMAT(f, w.complete.data(), 4, w.complete.data());
    move_translation(w.complete, (x1 + x2) / 2, (y1 + y2) / 2);
  }
}

void ZOOMOT(float& dx, float& dy, std::int32_t i, const std::array<float, 2>& fc) {
  PictureState& s = picture_state();
  const ViewSlot& v = view_slot(i, "ZOOMOT");
  dx = dx / (v.window[3] - v.window[0]);
  dy = dy / (v.window[4] - v.window[1]);
  // The larger ratio is the reciprocal of the factor ZOOMIN takes for the same box, and the moves
  // below run the other way round, so one call undoes the other apart from rounding.
  const float f = std::max(dx, dy);
  for (std::int32_t j : linked_slots(i)) {
    ViewSlot& w = s.view[static_cast<std::size_t>(j)];
    w.scale *= f;
    const float x1 = w.window[0], y1 = w.window[1], x2 = w.window[3], y2 = w.window[4];
    move_translation(w.complete, -(x1 + x2) / 2, -(y1 + y2) / 2);
    SCLMAT(f, w.complete.data(), 4, w.complete.data());
    move_translation(w.complete, x1 + (x2 - x1) * fc[0], y1 + (y2 - y1) * fc[1]);
  }
}

void ZOMGRD() {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  std::int32_t kk = 0;
  if (s.view[2].active != 0)
    kk = 2;
  else if (s.view[9].active != 0)
    kk = 9;
  else
    return;
  ViewSlot& v = s.view[static_cast<std::size_t>(kk)];
  const ViewSlot& z = s.view[static_cast<std::size_t>(kk + 1)];
  const float f = v.scale / z.scale;
  // A frame is drawn only if slot KK + 1 shows the model larger than the overview does; the
  // negated test also turns away a factor that is not a number.
  if (!(f < 1.0f)) return;
  k.BGNPIC(1);
  SETCOL(s.params.ints[6]);
  const float w = (v.window[3] - v.window[0]) * f;
  const float h = (v.window[4] - v.window[1]) * f;
  // The distance from the projected model origin to the centre of the detail window, shrunk by F,
  // is laid off from the origin in the overview. At twice the scale F is 0.5, and the frame is
  // half the overview window wide.
  const float cx = at(v.complete, 1, 4) + f * ((z.window[0] + z.window[3]) / 2 - at(z.complete, 1, 4));
  const float cy = at(v.complete, 2, 4) + f * ((z.window[1] + z.window[4]) / 2 - at(z.complete, 2, 4));
  const float x1 = cx - w / 2, y1 = cy - h / 2, x2 = cx + w / 2, y2 = cy + h / 2;
  const std::array<std::array<float, 4>, 4> sides = {{
      {x1, y1, x1, y2}, {x1, y2, x2, y2}, {x2, y2, x2, y1}, {x2, y1, x1, y1}}};
  const std::int32_t style = GLSTYL(7);
  for (const auto& side : sides) {
    std::array<float, 3> a = {side[0], side[1], 0.0f};
    const std::array<float, 3> b = {side[2], side[3], 0.0f};
    std::array<float, 3> c{};
    std::int32_t ires = 0;
    CLPSEG(a.data(), b.data(), v.edges, s.point_tol, c.data(), ires);
    // A side wholly outside the overview's edges is left out; the others are drawn between the
    // clipped ends A and C.
    if (ires != 0) continue;
    k.LINE(a[0], a[1], 0);
    k.LINE(c[0], c[1], style);
  }
  v.current[0] = x1;
  v.current[1] = y1;
  k.ENDPIC();
}

std::int32_t DSPACT() {
  const PictureState& s = picture_state();
  for (std::int32_t i = 1; i <= 4; ++i)
    if (s.slot[static_cast<std::size_t>(i)].state == kCurrentOpen) return 1;
  return 0;
}

void TXLPOS(std::array<float, 2>& buf) {
  // Without input tools BUF keeps what the caller put in, which is why HAIRIN starts it at zero.
  if (picture_state().input_tools == 0) return;
  grax().REATOL(2, {}, 0, buf, 2);
}

}  // namespace blm
