// Interactive view operations.
//
// A drag runs until the mouse button is released or the input ends; an
// input that is neither a move nor in the drawing area before the button
// goes down ends it without a change.
#include "picture/viewops.h"

#include <array>
#include <cmath>

#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "picture/views.h"
#include "picture/zoom.h"

namespace blm {

namespace {

constexpr std::int32_t kLocator = 211;
constexpr std::int32_t kButton = 401;
constexpr std::int32_t kWindowEvents = 911;
constexpr std::int32_t kMoved = 5;
constexpr std::int32_t kDrawingArea = 3;

struct Input {
  bool arrived = false;
  std::int32_t kind = 0;
  std::int32_t window = 0;
};

Input wait_input() {
  const KernelPort& k = grax();
  const std::array<std::int32_t, 2> tools = {kLocator, -1};
  std::array<std::int32_t, 4> idata{};
  std::array<float, 4> rdata{};
  const std::array<std::int32_t, 1> echo = {11};
  k.ECHTOL(kLocator, echo, 1, {}, 0);
  Input in;
  in.arrived = k.INWAIT(-1.0f, tools, idata, 4, rdata, 4) > 0;
  const std::array<std::int32_t, 1> off = {0};
  k.ECHTOL(kLocator, off, 1, {}, 0);
  in.kind = idata[1];
  k.READWI(in.window);
  return in;
}

bool button_down() {
  std::int32_t value = 0, state = 0;
  grax().SMPBUT(kButton, value, state);
  return state != 0;
}

void box_and_axes() {
  float x2 = 0, y2 = 0, z2 = 0, x1 = 0, y1 = 0, z1 = 0;
  MODBOX(x2, y2, z2, x1, y1, z1);
  DRWMBX(x2, x1, y2, y1, z2, z1, 19);
  DRWAXS();
}

void clear_drawing_area() {
  const KernelPort& k = grax();
  k.BGNPIC(1);
  SETCOL(21);
  const std::array<float, 4> x = {0.0f, 1.0f, 1.0f, 0.0f};
  const std::array<float, 4> y = {0.0f, 0.0f, 1.0f, 1.0f};
  k.POLY(x, y, 4, 1);
  k.ENDPIC();
}

void drag_tools(bool on) {
  const KernelPort& k = grax();
  const std::array<std::int32_t, 2> moves = {31, on ? 1 : 0};
  k.ECHTOL(kLocator, moves, 2, {}, 0);
  const std::array<std::int32_t, 1> events = {on ? 1 : 0};
  k.ECHTOL(kWindowEvents, events, 1, {}, 0);
}

// Waits for the button to go down in the drawing area; the start position
// in P. False when the drag is not to run.
bool drag_start(std::array<float, 2>& p) {
  box_and_axes();
  drag_tools(true);
  for (;;) {
    const Input in = wait_input();
    if (!in.arrived) return false;
    if (in.kind != kMoved && in.window != kDrawingArea) return false;
    if (in.kind == kMoved || in.window != kDrawingArea || !button_down()) continue;
    break;
  }
  grax().SMPLOC(kLocator, p[0], p[1]);
  return true;
}

// Calls STEP(from, to) for every move until the button is released.
template <class Step>
void drag(Step step) {
  std::array<float, 2> p0{};
  if (drag_start(p0)) {
    for (;;) {
      const Input in = wait_input();
      if (!in.arrived || !button_down()) break;
      if (in.kind != kMoved) continue;
      std::array<float, 2> p{};
      grax().SMPLOC(kLocator, p[0], p[1]);
      step(p0, p);
      clear_drawing_area();
      box_and_axes();
      p0 = p;
    }
  }
  drag_tools(false);
}

}  // namespace

void ZOMFIT() {
  PictureState& s = picture_state();
  std::array<float, 3> mn{}, mx{};
  if (!picture_extent(mn, mx)) return;
  const std::array<float, 3> c = {(mn[0] + mx[0]) / 2.0f, (mn[1] + mx[1]) / 2.0f, (mn[2] + mx[2]) / 2.0f};
  const float size =
      1.1f * std::sqrt((mx[0] - mn[0]) * (mx[0] - mn[0]) + (mx[1] - mn[1]) * (mx[1] - mn[1]) +
                       (mx[2] - mn[2]) * (mx[2] - mn[2]));
  if (!(size > 0.0f)) return;
  for (std::int32_t i = 1; i <= s.views; ++i) {
    SVPUNZ(i, 1);
    SCLTRN(size, c, i);
    SVPUNZ(i, 0);
  }
  SETPKD(0);
}

void DEFEYG(std::array<float, 3>& d) { d = picture_state().default_eye; }

void MODBOX(float& x2, float& y2, float& z2, float& x1, float& y1, float& z1) {
  std::array<float, 3> mn{}, mx{};
  if (!picture_extent(mn, mx)) mn = mx = {0.0f, 0.0f, 0.0f};
  x2 = mx[0];
  y2 = mx[1];
  z2 = mx[2];
  x1 = mn[0];
  y1 = mn[1];
  z1 = mn[2];
}

void DRWMBX(float xa, float xb, float ya, float yb, float za, float zb, std::int32_t c) {
  std::array<float, 3> d{};
  GVIEWD(1, d);
  // Corner n (1..8), counted from 0 as n - 1: bit 0 clear x = XA, bit 1
  // set y = YA, bit 2 set z = ZA.
  const std::int32_t far = (d[0] <= 0.0f ? 1 : 0) + 2 * (d[1] > 0.0f ? 1 : 0) + 4 * (d[2] > 0.0f ? 1 : 0);
  auto corner = [&](std::int32_t b) {
    return std::array<float, 3>{(b & 1) == 0 ? xa : xb, (b & 2) != 0 ? ya : yb, (b & 4) != 0 ? za : zb};
  };
  constexpr std::int32_t kOrigin = 6;  // corner 7: (XA, YA, ZA)
  const KernelPort& k = grax();
  k.BGNPIC(1);
  for (std::int32_t a = 0; a < 8; ++a) {
    for (std::int32_t bit : {1, 2, 4}) {
      if ((a & bit) != 0) continue;
      const std::int32_t b = a | bit;
      // Each edge once, from the corner with the bit clear; the three at
      // (XA, YA, ZA) in the colour of their axis.
      std::int32_t colour = c;
      if (a == kOrigin || b == kOrigin) colour = bit == 1 ? 8 : bit == 2 ? 14 : 17;
      SETCOL(colour);
      const std::array<float, 3> p = corner(a), q = corner(b);
      MOVDRW(p, 0);
      MOVDRW(q, a == far || b == far ? 0 : 1);
    }
  }
  k.ENDPIC();
}

void DRGROT() {
  const std::int32_t view = picture_state().drawing_slot;
  drag([view](const std::array<float, 2>& p0, const std::array<float, 2>& p) {
    std::array<float, 9> r{};
    float about_x = 440.0f * (p0[1] - p[1]);
    ROTMAT(1, about_x, r);
    ROTVIE(view, r, 0);
    float about_y = 440.0f * (p[0] - p0[0]);
    ROTMAT(2, about_y, r);
    ROTVIE(view, r, 0);
  });
}

void DRGPAN() {
  drag([](const std::array<float, 2>& p0, const std::array<float, 2>& p) {
    std::int32_t i0 = 0, i1 = 0;
    std::array<float, 2> f0{}, f1{};
    VPTFND(p0, p, i0, f0, i1, f1);
    if (i0 == 0 || i0 != i1) return;
    ViewSlot& v = view_slot(i0, "DRGPAN");
    at(v.complete, 1, 4) += p[0] - p0[0];
    at(v.complete, 2, 4) += p[1] - p0[1];
  });
}

}  // namespace blm
