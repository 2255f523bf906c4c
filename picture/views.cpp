// View records of the ten viewport slots and the operations that build
// their viewing matrices.
//
// A complete viewing matrix is rebuilt from the eye direction, scale record
// and window by VPTTRN after every change of eye direction, rotation or
// scale record; zoom and hardcopy change it directly, and the next VPTTRN
// of the slot discards those changes.
#include "picture/views.h"

#include <algorithm>
#include <cmath>

#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picmsg.h"
#include "picture/primitives.h"
#include "picture/zoom.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// MATZER leaves a unit matrix here, not a zero one: nothing below sets the diagonal, and without
// its ones the product in VPTTRN would lose the rotation.
PicMatrix translation(float x, float y, float z) {
  PicMatrix t{};
  MATZER(t.data(), 4, 4);
  at(t, 1, 4) = x;
  at(t, 2, 4) = y;
  at(t, 3, 4) = z;
  return t;
}

// A window holds x1, y1, z1, x2, y2, z2, so entries 0 and 3 bound x and entries 1 and 4 bound y;
// depth plays no part.
float smaller_side(const ViewSlot& v) {
  return std::min(v.window[3] - v.window[0], v.window[4] - v.window[1]);
}

void check_views(std::int32_t n, std::string_view routine) {
  if (n != 1 && n != 2 && n != 4) picture_fault(-2003, routine);
}

}  // namespace

ViewSlot& view_slot(std::int32_t i, std::string_view routine) {
  if (i < 1 || i > PictureState::kSlots) {
    MSGPUT("VIEWPORT SLOT $$$$$$ OUTSIDE 1 TO 10");
    MSGINT(i);
    MSGSYS(routine);
  }
  return picture_state().view[static_cast<std::size_t>(i)];
}

void DEFEYE(const std::array<float, 3>& eye) { picture_state().default_eye = eye; }

void VIEINI(std::span<const float> eyes, std::span<const std::int32_t> iax, std::int32_t n) {
  check_views(n, "VIEINI");
  if (eyes.size() < static_cast<std::size_t>(3 * n) || iax.size() < static_cast<std::size_t>(n)) {
    MSGPUT("EYE DIRECTIONS OR UP AXES MISSING FOR $$ VIEWS");
    MSGINT(n);
    MSGSYS("VIEINI");
  }
  PictureState& s = picture_state();
  s.views = n;
  // The eyes go into the slots first because VIESET reads them back from there and builds the
  // matrices through PEYEDR. Slots beyond N keep their records.
  for (std::int32_t i = 1; i <= n; ++i) {
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    std::copy_n(eyes.begin() + 3 * (i - 1), 3, v.eye.begin());
    v.unzoomed = 1;
  }
  s.picture_kind = 1;
  s.develop = 0;
  s.zoom_in_force = 0;
  VIESET(iax, n);
}

// An axis list shorter than N ends the loop quietly; the views after it keep their matrices.
void VIESET(std::span<const std::int32_t> iax, std::int32_t n) {
  for (std::int32_t i = 1; i <= n && static_cast<std::size_t>(i) <= iax.size(); ++i)
    PEYEDR(i, view_slot(i, "VIESET").eye, iax[static_cast<std::size_t>(i - 1)]);
}

void GEYEDR(std::int32_t i, std::array<float, 3>& eye) { eye = view_slot(i, "GEYEDR").eye; }

void PEYEDR(std::int32_t i, const std::array<float, 3>& e, std::int32_t iax) {
  ViewSlot& v = view_slot(i, "PEYEDR");
  const std::array<float, 3> eye = e;  // E may be the slot's own eye direction
  // AXONY writes nothing before it has accepted the eye, so the slot's own matrix can be the
  // target, and the eye is stored only after success.
  if (!AXONY(eye, picture_state().length_tol, iax, v.axono)) return;
  v.eye = eye;
  VPTTRN(i);
}

// The screen axes form a right-handed set: X = up x Z, then Y = Z x X, which makes the up axis
// point up the screen. A negative IAX turns the up axis round.
bool AXONY(const std::array<float, 3>& e, float tol, std::int32_t iax, PicMatrix& a) {
  const float length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  // Written as a negated comparison so that a NaN length is refused as well.
  if (!(length > tol)) {
    picture_message(-2001, 1);
    return false;
  }
  const std::array<float, 3> z = {e[0] / length, e[1] / length, e[2] / length};
  const std::int32_t k = std::abs(iax);
  if (k == 0 || k > 3) picture_fault(-2013, "AXONY");
  std::array<float, 3> up{};
  up[static_cast<std::size_t>(k - 1)] = iax < 0 ? -1.0f : 1.0f;
  std::array<float, 3> x{};
  std::array<float, 3> y{};
  VECCRS(up.data(), z.data(), x.data());
  const float xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  // Both factors have length 1, so XL is the sine of the angle between eye and up axis. Near zero
  // the cross product gives no usable direction, and dividing by XL would blow up.
  if (xl > tol) {
    for (float& c : x) c /= xl;
    VECCRS(z.data(), x.data(), y.data());
  } else {
    // Looking along the up axis: a fixed screen y axis.
    switch (iax) {
      case -3: y = {0, -1, 0}; break;
      case -2: y = {-1, 0, 0}; break;
      case -1: y = {0, 0, -1}; break;
      case 1: y = {0, 0, 1}; break;
      case 2: y = {1, 0, 0}; break;
      default: y = {0, 1, 0}; break;
    }
    // With Y fixed, X follows as Y x Z. Eye (0, 0, -2) with axis 3 has Z = (0, 0, -1) and Y = (0,
    // 1, 0), hence X = (-1, 0, 0).
    VECCRS(y.data(), z.data(), x.data());
  }
  // Only the upper 3 x 3 part and element (4, 4) are written; the rest of row 4 and column 4 keeps
  // what A held, so a new matrix should come in zeroed.
  for (int c = 1; c <= 3; ++c) {
    at(a, 1, c) = x[static_cast<std::size_t>(c - 1)];
    at(a, 2, c) = y[static_cast<std::size_t>(c - 1)];
    at(a, 3, c) = z[static_cast<std::size_t>(c - 1)];
  }
  at(a, 4, 4) = 1.0f;
  return true;
}

std::int32_t NUMVPT() { return picture_state().views; }

// Slot 1 is the master: its call stores S and C, while a call for another slot ignores both and
// copies slot 1's record. Slot 1 must therefore be set first.
void SCLTRN(float s, const std::array<float, 3>& c, std::int32_t i) {
  PictureState& st = picture_state();
  ViewSlot& v = view_slot(i, "SCLTRN");
  const float d = smaller_side(v);
  ViewSlot& first = st.view[1];
  if (i == 1) {
    // This has to come before the test of the unzoomed flag below; otherwise slot 1 would keep its
    // zoomed scale.
    if (st.zoom_in_force != 0) {
      for (std::int32_t linked : {1, 3, 7}) st.view[static_cast<std::size_t>(linked)].unzoomed = 1;
      st.zoom_in_force = 0;
    }
    first.scale_record = {c[0], c[1], c[2], s};
    if (first.unzoomed != 0) CMPSCL(d, 1);
  } else {
    // Guards the division below: the run ends here while slot 1 has no positive reference length.
    if (!(first.scale_record[3] > 0.0f)) picture_fault(-1001, "SCLTRN");
    if (v.unzoomed != 0) v.scale = d / first.scale_record[3];
    v.scale_record = first.scale_record;
  }
  VPTTRN(i);
}

// Sets the scale in surface units per model unit: a side of 1.0 and a reference length of 2 give
// 0.5. The viewing matrix is not rebuilt, so VPTTRN must follow.
void CMPSCL(float d, std::int32_t i) {
  ViewSlot& v = view_slot(i, "CMPSCL");
  if (!(v.scale_record[3] > 0.0f)) picture_fault(-1001, "CMPSCL");
  v.scale = d / v.scale_record[3];
  DEVSCF();
}

// The right-hand factor acts first: the model centre moves to the origin, is turned and scaled
// there, and then goes to the window centre. The window shift comes after SCLMAT because SCLMAT
// would scale it too.
void VPTTRN(std::int32_t i) {
  ViewSlot& v = view_slot(i, "VPTTRN");
  const PicMatrix t1 = translation(-v.scale_record[0], -v.scale_record[1], -v.scale_record[2]);
  PicMatrix m1{};
  MATMUL(v.axono.data(), t1.data(), m1.data(), 4, 4, 4);
  PicMatrix m2{};
  SCLMAT(v.scale, m1.data(), 4, m2.data());
  const PicMatrix t2 = translation((v.window[0] + v.window[3]) / 2, (v.window[1] + v.window[4]) / 2,
                                   (v.window[2] + v.window[5]) / 2);
  MATMUL(t2.data(), m2.data(), v.complete.data(), 4, 4, 4);
}

void SETPRJ(std::int32_t i, const PicMatrix& m) {
  view_slot(i, "SETPRJ").complete = m;
  DEVSCF();
}

void ROTMAT(std::int32_t iax, float& ang, std::array<float, 9>& r) {
  MATZER(r.data(), 3, 3);
  // The caller's variable changes here, so using it for a second call without putting degrees back
  // would convert it twice.
  ang = ang * 3.1415927f / 180.0f;
  const float c = std::cos(ang);
  const float s = std::sin(ang);
  auto el = [&r](int row, int col) -> float& { return r[static_cast<std::size_t>(3 * (col - 1) + row - 1)]; };
  if (iax == 2) {
    el(1, 1) = el(3, 3) = c;
    el(1, 3) = s;
    el(3, 1) = -s;
  } else if (iax == 3) {
    el(1, 1) = el(2, 2) = c;
    el(1, 2) = -s;
    el(2, 1) = s;
  } else {
    el(2, 2) = el(3, 3) = c;
    el(2, 3) = -s;
    el(3, 2) = s;
  }
}

// The stored eye direction stays as it was, so a later PEYEDR or VIESET builds the projection
// afresh and drops the rotation.
void ROTVIE(std::int32_t i, const std::array<float, 9>& r, std::int32_t mode) {
  ViewSlot& v = view_slot(i, "ROTVIE");
  // T(4, 4) stays zero, so the product's element (4, 4) becomes zero too. That does no harm to the
  // complete matrix, whose last row SCLMAT writes anew.
  PicMatrix t{};
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 3; ++col)
      at(t, row, col) = r[static_cast<std::size_t>(3 * (col - 1) + row - 1)];
  // MATMUL writes into the slot's matrix, so the factor is read from a copy.
  const PicMatrix a = v.axono;
  if (mode == 0)
    MATMUL(t.data(), a.data(), v.axono.data(), 4, 4, 4);
  else
    MATMUL(a.data(), t.data(), v.axono.data(), 4, 4, 4);
  VPTTRN(i);
}

// IERR is written only on refusal; the caller clears it beforehand. A refusal also leaves the
// active flags alone.
void DVLMOD(std::int32_t& ierr) {
  PictureState& s = picture_state();
  std::int32_t selected = 0;
  for (std::int32_t i = 1; i <= s.views; ++i) selected += s.view[static_cast<std::size_t>(i)].selected != 0;
  if (s.develop == 0) {
    for (std::int32_t i = 1; i <= s.views; ++i) {
      ViewSlot& v = s.view[static_cast<std::size_t>(i)];
      v.active = v.selected;
    }
    return;
  }
  if (selected == 4) {
    picture_message(-1004, 3);
    ierr = -1;
    return;
  }
  for (std::int32_t i = 1; i <= s.views; ++i) s.view[static_cast<std::size_t>(i)].active = 0;
  // Slots 1 to 3 hand their selection to slots 8 to 10: with 1 and 2 selected, 8 and 9 become
  // active.
  for (std::int32_t i = 1; i <= 3; ++i)
    s.view[static_cast<std::size_t>(i + 7)].active = s.view[static_cast<std::size_t>(i)].selected;
}

void DRWVPB() {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  k.BGNPIC(1);
  SETCOL(s.params.ints[4]);
  const std::int32_t style = GLSTYL(5);
  for (std::int32_t i = 1; i <= s.views; ++i) {
    const ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    if (v.active == 0) continue;
    const float x1 = v.window[0], y1 = v.window[1], x2 = v.window[3], y2 = v.window[4];
    // The first call carries 0 instead of the style and sets the starting corner; the four others
    // go round and end there.
    k.LINE(x1, y1, 0);
    k.LINE(x1, y2, style);
    k.LINE(x2, y2, style);
    k.LINE(x2, y1, style);
    k.LINE(x1, y1, style);
  }
  k.ENDPIC();
}

void VPTMRG() {
  PictureState& s = picture_state();
  for (std::int32_t i = 1; i <= PictureState::kSlots; ++i) {
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    v.current[0] = v.window[0] + 0.06f * (v.window[3] - v.window[0]);
    v.current[1] = v.window[1] + 0.06f * (v.window[4] - v.window[1]);
  }
}

// The position belongs to the slot, but R6 goes into a parameter shared by the slots, so the last
// call counts.
void VPTSIZ(float x, float y, float r6, std::int32_t i) {
  ViewSlot& v = view_slot(i, "VPTSIZ");
  v.current[0] = x;
  v.current[1] = y;
  picture_state().params.reals[5] = r6;
}

void PLTSCL(float a, float b, std::int32_t i, std::int32_t& iform, float& sc, float& f) {
  const ViewSlot& v = view_slot(i, "PLTSCL");
  f = 1.0f;
  // Refreshes the device scale that GDEVSF returns in the next line.
  DEVSCF();
  const float s = v.scale * GDEVSF() * a / b;
  if (v.unzoomed == 0 || picture_state().zoom_in_force != 0 || !(s < 0.1f)) {
    sc = s;
    iform = 1;
    return;
  }
  // A scale of 0.0035 gives T = 285.714, which RNDNIC takes to 300, and F = 0.952 makes up the
  // difference.
  const float t = 1.0f / s;
  RNDNIC(t, sc);
  iform = 0;
  f = t / sc;
}

// REMAPV needs the old window, so SETWIN must come second.
void PLTWIN(const std::array<float, 4>& w, float s, std::int32_t i, PicMatrix& mold) {
  REMAPV(w, s, i, mold);
  SETWIN(w, i);
}

// Scaling also affects the translation, so the old window centre is taken off first and the new
// one added afterwards. The ratio uses the widths only. MOLD receives the previous matrix, which
// SETPRJ can put back.
void REMAPV(const std::array<float, 4>& w, float s, std::int32_t i, PicMatrix& mold) {
  ViewSlot& v = view_slot(i, "REMAPV");
  mold = v.complete;
  const float f = s * (w[1] - w[0]) / (v.window[3] - v.window[0]);
  PicMatrix copy = v.complete;
  at(copy, 1, 4) -= (v.window[0] + v.window[3]) / 2;
  at(copy, 2, 4) -= (v.window[1] + v.window[4]) / 2;
  SCLMAT(f, copy.data(), 4, v.complete.data());
  at(v.complete, 1, 4) += (w[0] + w[1]) / 2;
  at(v.complete, 2, 4) += (w[2] + w[3]) / 2;
}

// Only the window and its border edges change. Scale and viewing matrix still fit the old window
// until SCLTRN, or CMPSCL and VPTTRN, is called.
void SETWIN(const std::array<float, 4>& w, std::int32_t i) {
  ViewSlot& v = view_slot(i, "SETWIN");
  v.window[0] = w[0];
  v.window[3] = w[1];
  v.window[1] = w[2];
  v.window[4] = w[3];
  VPTBOX(i);
}

void GETWIN(std::int32_t i, std::array<float, 4>& w) {
  const ViewSlot& v = view_slot(i, "GETWIN");
  w = {v.window[0], v.window[3], v.window[1], v.window[4]};
}

void VPTBOX(std::int32_t i) {
  ViewSlot& v = view_slot(i, "VPTBOX");
  const float x1 = v.window[0], y1 = v.window[1], z1 = v.window[2];
  const float x2 = v.window[3], y2 = v.window[4], z2 = v.window[5];
  v.edges = {x1, y1, z1, x1, y2, z1,   // left
             x1, y2, z1, x2, y2, z2,   // top
             x2, y2, z2, x2, y1, z2,   // right
             x2, y1, z2, x1, y1, z1};  // bottom
}

// Row 3 includes the picture scale, so the result is not a unit vector: at scale 0.5 its length is
// 0.5.
void GVIEWD(std::int32_t i, std::array<float, 3>& d) {
  const ViewSlot& v = view_slot(i, "GVIEWD");
  d = {at(v.complete, 3, 1), at(v.complete, 3, 2), at(v.complete, 3, 3)};
}

// The point is read in full before Q is written, so P and Q may be the same array.
void XFMPNT(const PicMatrix& m, const float* p, float* q) {
  const float x = p[0], y = p[1], z = p[2];
  for (int r = 1; r <= 3; ++r)
    q[r - 1] = at(m, r, 1) * x + at(m, r, 2) * y + at(m, r, 3) * z + at(m, r, 4);
}

void SCLMAT(float s, const float* a, std::int32_t n, float* b) {
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t i = 0; i < n - 1; ++i) b[j * n + i] = s * a[j * n + i];
    b[j * n + n - 1] = j == n - 1 ? 1.0f : 0.0f;
  }
}

float GVPSCL(std::int32_t i) { return view_slot(i, "GVPSCL").scale; }

// Any K other than 1 means the selected flag, here and in SVPFLG.
std::int32_t GVPFLG(std::int32_t i, std::int32_t k) {
  const ViewSlot& v = view_slot(i, "GVPFLG");
  return k == 1 ? v.active : v.selected;
}

void SVPFLG(std::int32_t i, std::int32_t k, std::int32_t value) {
  ViewSlot& v = view_slot(i, "SVPFLG");
  (k == 1 ? v.active : v.selected) = value;
}

std::int32_t GVPUNZ(std::int32_t i) { return view_slot(i, "GVPUNZ").unzoomed; }
void SVPUNZ(std::int32_t i, std::int32_t value) { view_slot(i, "SVPUNZ").unzoomed = value; }
std::int32_t ZOOMED() { return picture_state().zoom_in_force; }
void SZOOMD(std::int32_t value) { picture_state().zoom_in_force = value; }
std::int32_t GDVLMD() { return picture_state().develop; }

std::int32_t GLSTYL(std::int32_t k) {
  if (k < 1 || k > 10) picture_fault(-2011, "GLSTYL");
  return picture_state().line_styles[static_cast<std::size_t>(k - 1)];
}

// The scale falls back to 1 first and stays there when DSPACT returns 0.
void DEVSCF() {
  PictureState& s = picture_state();
  s.device_scale = 1.0f;
  if (DSPACT() == 0) return;
  std::array<float, 4> data{};
  DEVDAT(data);
  s.device_scale = data[3] / ONEVAL();
}

float GDEVSF() { return picture_state().device_scale; }

}  // namespace blm
