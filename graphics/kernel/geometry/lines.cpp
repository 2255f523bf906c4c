// The line pipeline and clipping.
//
// The pipeline works on one point at a time in the fixed work record of the
// line state: no allocation, the transformation skipped while it is not
// active, no division by w when w is exactly 1. A chain of draws sends one
// move followed by draws; a draw whose end was clipped forces a move before
// the next draw.
#include "graphics/kernel/geometry/lines.h"

#include <bit>
#include <cassert>
#include <cstring>

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// ENTCHK(ROUTINE, 0) with its common case inline, as the line pipeline
// enters once a point: a started library with an open segment.
inline std::int32_t enter_drawing(GraxState& g, std::int32_t routine) {
  if (g.started != 0 && g.open_segment > 0) {
    ErrorBlock& b = g.err.block;
    ++b.call;
    b.routine = routine;
    b.argument = 0;
    b.number = 0;
    return 1;
  }
  return ENTCHK(routine, 0);
}

inline void divide(const float* p, float* out) {
  if (p[3] == 1.0f) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
  } else {
    out[0] = p[0] / p[3];
    out[1] = p[1] / p[3];
    out[2] = p[2] / p[3];
  }
}

// The workers below take the state they need from their caller, so that a
// point makes one trip through the pipeline without fetching it again.

inline std::int32_t outcode(const Geometry& geo, const float* p) {
  const auto& b = geo.wbound;
  std::int32_t c = 0;
  if (p[0] > b[1])
    c = 2;
  else if (p[0] < b[0])
    c = 1;
  if (p[1] < b[2]) c |= 4;
  if (p[1] > b[3]) c |= 8;
  if (geo.window_dim != 2) {
    if (p[2] < b[4]) c |= 16;
    if (p[2] > b[5]) c |= 32;
  }
  return c;
}

// A point as four lanes x, y, z, w.
using Lanes = PointLanes;
using LaneInts = std::int32_t __attribute__((vector_size(16)));

inline Lanes load_lanes(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Whether a lane of a compare is true: its sign bits in one instruction
// where there is one.
inline bool any_lane(LaneInts v) {
#if defined(__SSE__)
  return __builtin_ia32_movmskps(std::bit_cast<Lanes>(v)) != 0;
#else
  std::uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] | half[1]) != 0;
#endif
}

// OUTCODE is 0 at a point P held in lanes: x and y against the box in one
// compare, as (x, y, -x, -y) below (xmin, ymin, -xmax, -ymax) in no lane,
// z after it in a 3-D window. Negation is exact, so the same answer as
// OUTCODE, never outside for a NaN.
inline bool lanes_inside(const Geometry& geo, Lanes p) {
  const Lanes box = load_lanes(geo.wbound.data());
  const Lanes sign = {0.0f, 0.0f, -0.0f, -0.0f};
  const auto flip = [&](Lanes v) {
    return std::bit_cast<Lanes>(std::bit_cast<LaneInts>(v) ^ std::bit_cast<LaneInts>(sign));
  };
  const Lanes lo = flip(__builtin_shufflevector(box, box, 0, 2, 1, 3));
  const Lanes q = flip(__builtin_shufflevector(p, p, 0, 1, 0, 1));
  if (any_lane(q < lo)) return false;
  if (geo.window_dim == 2) return true;
  return !(p[2] < geo.wbound[4]) && !(p[2] > geo.wbound[5]);
}

// OUTCODE is 0 at A and at an end B held in lanes.
inline bool lanes_inside(const Geometry& geo, const float* a, Lanes b) {
  return lanes_inside(geo, load_lanes(a)) && lanes_inside(geo, b);
}

void clip_edge(const Geometry& geo, float* p, const float* q, std::int32_t code) {
  const auto& b = geo.wbound;
  int axis = 0;
  float bound = 0;
  if (code & 32) {
    axis = 2, bound = b[5];
  } else if (code & 16) {
    axis = 2, bound = b[4];
  } else if (code & 8) {
    axis = 1, bound = b[3];
  } else if (code & 4) {
    axis = 1, bound = b[2];
  } else if (code & 2) {
    axis = 0, bound = b[1];
  } else {
    axis = 0, bound = b[0];
  }
  const float t = (p[axis] - bound) / (p[axis] - q[axis]);
  for (int i = 0; i < 3; ++i)
    if (i != axis) p[i] += (q[i] - p[i]) * t;
  p[axis] = bound;
}

// A 3-D window: the part of the segment behind the eye (w below 1e-6 at
// either end) is cut off where it crosses z = zmax. False when nothing of
// the segment is left in front.
bool cut_at_eye(const Geometry& geo, LineState& l) {
  const float* L = l.last.data();
  const float* P = l.wp.data();
  const float zmax = geo.wbound[5];
  const bool l_behind = L[3] < 1e-6f, p_behind = P[3] < 1e-6f;
  auto eye_point = [&](float* out) {
    const float n = P[3] * zmax - P[2];
    const float t = n / (n - L[3] * zmax + L[2]);
    const float w = (L[3] - P[3]) * t + P[3];
    out[0] = ((L[0] - P[0]) * t + P[0]) / w;
    out[1] = ((L[1] - P[1]) * t + P[1]) / w;
    out[2] = zmax;
  };
  if (l_behind) {
    if (p_behind || !(l.e[2] <= zmax)) return false;
    eye_point(l.s.data());
  } else if (p_behind) {
    if (!(l.s[2] <= zmax)) return false;
    eye_point(l.e.data());
  }
  return true;
}

// Clips the segment s..e of the line state to the window box and sets the
// clip code: 0 untouched, bit 1 start moved, bit 2 end moved, 4 nothing
// left.
inline void clip_segment(const Geometry& geo, LineState& l) {
  if (geo.window_dim != 2 && !cut_at_eye(geo, l)) {
    l.clip_code = 4;
    return;
  }
  float* s = l.s.data();
  float* e = l.e.data();
  std::int32_t cs = outcode(geo, s), ce = outcode(geo, e);
  if ((cs | ce) == 0) {
    l.clip_code = 0;
    return;
  }
  std::int32_t moved = 0;
  for (int i = 0; i < 3 && cs != 0; ++i) {
    if (cs & ce) {
      l.clip_code = 4;
      return;
    }
    clip_edge(geo, s, e, cs);
    moved = 1;
    cs = outcode(geo, s);
  }
  for (int i = 0; i < 3 && ce != 0; ++i) {
    clip_edge(geo, e, s, ce);
    moved |= 2;
    ce = outcode(geo, e);
  }
  l.clip_code = moved;
}

// A draw on from where the last one ended, the bulk of any polyline:
// nothing relative, the line mode unchanged, no move pending, no hidden-line
// module, w = 1 at both ends and, with clipping on, both ends inside the
// window box (so the eye plane cuts nothing either).
inline bool plain_draw(const GraxState& g, const float* P) {
  const LineState& l = g.line;
  if (l.relative != 0 || l.mode == 0 || l.mode != l.last_mode || l.pending_move != 0 || g.hidden != 0) return false;
  if (P[3] != 1.0f || l.last[3] != 1.0f) return false;
  return l.clipping == 0 || lanes_inside(g.geo, l.last.data(), load_lanes(P));
}

// The general path below for a plain draw, with the decisions it would take
// already known: only the draw goes out, held back for a driver that takes
// draws in batches. A send reaches drivers and the segment store, which
// leave the line state and the hidden-line flag alone.
inline void draw_on(GraxState& g, const float* P) {
  LineState& l = g.line;
  l.clip_code = 0;
  l.e = {P[0], P[1], P[2]};
  if (l.clipping != 0) l.s = {l.last[0], l.last[1], l.last[2]};
  send_draw(P[0], P[1], P[2]);
  for (int i = 0; i < 4; ++i) l.last[i] = P[i];
}

// The pipeline past the plain draw, out of line so that the plain draw keeps
// a small frame.
[[gnu::noinline]] void general_path(GraxState& g) {
  g.batch.close_road();
  LineState& l = g.line;
  float* P = l.wp.data();
  l.clip_code = 0;
  if (l.relative > 0) {
    for (int i = 0; i < 4; ++i) P[i] += l.last[i];
  } else if (l.relative < 0) {
    l.relative = -l.relative;
  }
  if (l.mode != 0) {
    divide(P, l.e.data());
    if (l.pending_move != 0 || l.clipping != 0) {
      divide(l.last.data(), l.s.data());
      if (l.clipping != 0) clip_segment(g.geo, l);
      if (l.clip_code != 4) {
        if (l.pending_move != 0 || l.clip_code == 1 || l.clip_code == 3) {
          send_point(1, l.s[0], l.s[1], l.s[2]);
          if (g.hidden != 0) kernel_hooks().HIDLIN(l.s[0], l.s[1], l.s[2], 0);
        }
      }
    }
    if (l.clip_code != 4) {
      if (l.mode != l.last_mode) {
        l.last_mode = l.mode;
        SNDVAL(8, 1, l.mode);
      }
      const std::int32_t sub = l.relative == 2 ? 5 : (l.relative == 3 ? 9 : 3);
      if (sub == 3 && g.hidden == 0) {
        send_draw(l.e[0], l.e[1], l.e[2]);  // held back as a plain draw is
      } else {
        send_point(sub, l.e[0], l.e[1], l.e[2]);
        if (sub == 3 && g.hidden != 0) kernel_hooks().HIDLIN(l.e[0], l.e[1], l.e[2], 1);
      }
      l.pending_move = 0;
      if (l.relative == 3) return;
    }
  }
  for (int i = 0; i < 4; ++i) l.last[i] = P[i];
  if (l.mode == 0 || l.clip_code > 1) l.pending_move = 1;
}

// The pipeline past the plain draw for a draw line_on has let through:
// nothing relative, the line mode in range and unchanged, no hidden lines,
// w = 1 at both ends. What general_path would decide, with the decisions
// those make already taken out: the same sends and the same state.
[[gnu::noinline]] void cut_draw(GraxState& g, PointLanes P) {
  g.batch.close_road();
  LineState& l = g.line;
  std::memcpy(l.wp.data(), &P, sizeof P);
  l.e = {P[0], P[1], P[2]};
  l.clip_code = 0;
  if (l.pending_move != 0 || l.clipping != 0) {
    l.s = {l.last[0], l.last[1], l.last[2]};
    if (l.clipping != 0) clip_segment(g.geo, l);
    if (l.clip_code != 4 && (l.pending_move != 0 || (l.clip_code & 1) != 0)) send_point(1, l.s[0], l.s[1], l.s[2]);
  }
  if (l.clip_code != 4) {
    send_draw(l.e[0], l.e[1], l.e[2]);
    l.pending_move = 0;
  }
  std::memcpy(l.last.data(), &P, sizeof P);
  if (l.clip_code > 1) {
    l.pending_move = 1;
  } else if (g.batch.n != 0) {
    // The draw to P, inside the window or with clipping off, was held
    // back: the next draw may take the road, as after line_on's own.
    g.batch.road_mode = static_cast<std::uint32_t>(l.mode);
  }
}

// TRNVEC of (X, Y, Z, 1) in lanes: the same products and sums in the same
// order, so the same bits.
inline Lanes transformed(const Matrix4& m, float x, float y, float z) {
  return load_lanes(&m[0]) * x + load_lanes(&m[4]) * y + load_lanes(&m[8]) * z + load_lanes(&m[12]);
}

// Whether the draw road may be taken by a draw in line mode MODE: the
// batch's road is open for that mode.
inline bool on_road(const DrawBatch& batch, std::int32_t mode) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(mode)) == batch.road_mode;
}

// LINE and LINE3 for a draw on from the last point, before anything goes
// through the work record: the checks that do not depend on the point
// first (none on the road, whose line mode the caller matched), then the
// point transformed in registers. A draw inside the window goes out held
// back; one that the window cuts, or that must move first, takes the rest
// of the pipeline with the transformed point, as the pipeline would have
// made it. The state is left as the pipeline leaves it, less the work
// record (point, segment and clip code) on the inside road, which the
// pipeline always fills before it reads it. False, with nothing changed,
// where the pipeline must decide.
inline bool line_on(GraxState& g, float x, float y, float z, std::int32_t mode, std::int32_t routine, bool road) {
  LineState& l = g.line;
  DrawBatch& batch = g.batch;
  if (road) {
    // What the road rests on; whatever breaks it must close the road.
    assert(batch.n != 0 && mode == l.last_mode && l.pending_move == 0 && g.hidden == 0 && g.started != 0 &&
           g.open_segment > 0 && l.last[3] == 1.0f && (l.clipping == 0 || outcode(g.geo, l.last.data()) == 0) &&
           "the draw road was left open across a change of what it rests on");
  } else {
    if (mode != l.last_mode || static_cast<std::uint32_t>(mode) - 1 >= 255u || g.hidden != 0) return false;
    if (g.started == 0 || g.open_segment <= 0 || l.last[3] != 1.0f) return false;
  }
  Lanes P = {x, y, z, 1.0f};
  if (g.geo.active != 0) {
    P = transformed(g.geo.m, x, y, z);
    if (P[3] != 1.0f) return false;
  }
  ErrorBlock& b = g.err.block;
  ++b.call;
  b.routine = routine;
  b.argument = 0;
  b.number = 0;
  l.current = {x, y, z};
  l.relative = 0;
  l.mode = mode;
  // On the road the last point is inside the window already: it was tested
  // when it was drawn, and nothing that could move it or the window since
  // left the road open. A move pending (the draw after a clipped end, the
  // most of the draws that the window cuts) is never on the road.
  if ((!road && l.pending_move != 0) ||
      (l.clipping != 0 && !(road ? lanes_inside(g.geo, P) : lanes_inside(g.geo, l.last.data(), P)))) {
    cut_draw(g, P);
    return true;
  }
  std::memcpy(l.last.data(), &P, sizeof P);
  if (road) {
    add_draw(batch, P, b);  // last, so that the hand-over of a full batch ends the call
  } else {
    send_draw(P);
    // Held back: the next draw in this mode may take the road.
    if (batch.n != 0) batch.road_mode = static_cast<std::uint32_t>(mode);
  }
  return true;
}

// LINE and LINE3 off the draw road: line_on's checks, else the pipeline.
// Out of line, so that the road keeps a small frame.
[[gnu::noinline]] void line_off_road(GraxState& g, float x, float y, float z, std::int32_t mode,
                                     std::int32_t routine) {
  if (line_on(g, x, y, z, mode, routine, false)) return;
  LineState& l = g.line;
  l.wp = {x, y, z, 1.0f};
  l.current = {x, y, z};
  l.relative = 0;
  l.mode = mode;
  LINWRK(routine);
}

// LINE and LINE3.
inline void line_to(GraxState& g, float x, float y, float z, std::int32_t mode, std::int32_t routine) {
  if (on_road(g.batch, mode) && line_on(g, x, y, z, mode, routine, true)) return;
  line_off_road(g, x, y, z, mode, routine);
}

// The pipeline for the work point of the line state.
inline void pipeline(GraxState& g) {
  LineState& l = g.line;
  float* P = l.wp.data();
  if (g.geo.active != 0) TRNVEC(P, g.geo.m, P);
  if (plain_draw(g, P)) return draw_on(g, P);
  general_path(g);
}

}  // namespace

void reset_line_state() {
  grax_state().batch.close_road();
  LineState& l = grax_state().line;
  l.pending_move = 1;
  l.last_mode = 1;
  l.current = {0, 0, 0};
  l.last = {0, 0, 0, 1};
}

std::int32_t OUTCOD(const float* p) { return outcode(grax_state().geo, p); }

void CLPEDG(float* p, const float* q, std::int32_t code) { clip_edge(grax_state().geo, p, q, code); }

void CLPLIN() {
  GraxState& g = grax_state();
  clip_segment(g.geo, g.line);
}

void LINPIP() { pipeline(grax_state()); }

void PENTO() {
  LineState& l = grax_state().line;
  if (l.relative == 0) {
    if (l.two_d == 1) l.wp[2] = l.current[2];
    l.wp[3] = 1.0f;
    l.current = {l.wp[0], l.wp[1], l.wp[2]};
  } else {
    if (l.two_d == 1) l.wp[2] = 0.0f;
    l.wp[3] = 0.0f;
    for (int i = 0; i < 3; ++i) l.current[i] += l.wp[i];
  }
  LINPIP();
}

void PENVEC() {
  LineState& l = grax_state().line;
  l.wp[2] = 0.0f;
  l.wp[3] = 0.0f;
  LINPIP();
}

std::int32_t TRNOUT(const float* p) {
  const GraxState& g = grax_state();
  const LineState& l = g.line;
  float q[4] = {p[0] - l.current[0], p[1] - l.current[1], p[2] - l.current[2], 0.0f};
  if (g.geo.active != 0) TRNVEC(q, g.geo.m, q);
  for (int i = 0; i < 4; ++i) q[i] += l.last[i];
  if (q[3] != 1.0f) {
    q[0] /= q[3];
    q[1] /= q[3];
    q[2] /= q[3];
    if (g.geo.window_dim != 2 && q[3] < 1e-6f) return 63;
  }
  return outcode(g.geo, q);
}

std::int32_t BOXVIS(const float* points, std::int32_t n) {
  std::int32_t and_code = 63, result = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = TRNOUT(points + 3 * i);
    and_code &= c;
    if (c > 0) {
      result = 1;
      if (and_code == 0) return 1;
    }
  }
  return and_code != 0 ? 4 : result;
}

void CLICTL(std::int32_t ion) {
  if (ENTCHK(22, -1) == 0) return;
  set_argument_number(1);
  grax_state().line.clipping = CHKARG(ion, 0, 1) == 1 ? 1 : 0;
}

void LINWRK(std::int32_t routine) {
  GraxState& g = grax_state();
  if (enter_drawing(g, routine) == 0) return;
  LineState& l = g.line;
  if (l.mode < 0 || l.mode > 255) {
    set_argument_number(routine == 106 ? 3 : 4);
    l.mode = CHKARG(l.mode, 0, 255);
  }
  pipeline(g);
}

void LINE(float x, float y, std::int32_t mode) {
  GraxState& g = grax_state();
  line_to(g, x, y, g.line.current[2], mode, 106);
}

void LINE3(float x, float y, float z, std::int32_t mode) { line_to(grax_state(), x, y, z, mode, 104); }

}  // namespace blm
