// Polygon worker, interior attributes and the polygon clipper.
//
// The worker saves the clipping switch and the hidden processing flag,
// clears both for the call, and restores them on every return. A polygon of
// up to 10,000 vertices is taken whole: the clipped set has room for the
// vertices that clipping adds.
#include "graphics/kernel/fill/polygon.h"

#include <algorithm>
#include <cmath>

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/fill/hatch.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// Stage planes 1..6: x >= xmin, x <= xmax, y >= ymin, y <= ymax, z >= zmin,
// z <= zmax (all times w).
bool outside(int stage, const float* p) {
  const auto& b = grax_state().geo.wbound;
  // Stages 1 and 2 test x, 3 and 4 y, 5 and 6 z; odd ones are lower bounds. The bound is
  // multiplied by w, so the test works before the perspective division. A point on the plane
  // counts as inside.
  const int axis = (stage - 1) / 2;
  const float bound = b[stage - 1];
  return (stage % 2 == 1) ? p[axis] < bound * p[3] : p[axis] > bound * p[3];
}

// Intersection of the segment from P towards PREV with the plane of STAGE.
std::array<float, 4> cut(int stage, const float* p, const float* prev) {
  const int axis = (stage - 1) / 2;
  const float bound = grax_state().geo.wbound[stage - 1];
  // Signed distances of the two ends from the plane. With bound 10, P at 4 and PREV at 14 they are
  // 6 and -4, so t is 0.6 and the cut lies at 10. Call it only when outside differs for the two
  // ends; then the divisor cannot be zero.
  const float d = bound * p[3] - p[axis];
  const float d2 = bound * prev[3] - prev[axis];
  const float t = d / (d - d2);
  std::array<float, 4> r{};
  for (int i = 0; i < 4; ++i) r[i] = p[i] + (prev[i] - p[i]) * t;
  // Puts the point exactly on the plane, whatever rounding the interpolation left.
  r[axis] = bound * r[3];
  return r;
}

// Where clipped points go: 0 sends them, 1 stores them for the kernel fill, 2 does both. POLCLP
// sets it on each call.
std::int32_t g_collect = 0;

// End of the clipping chain: divides by w, then stores or sends the point. The first one is kept,
// because POLCLP needs it to close the polygon.
void output_point(const float* p) {
  GraxState& g = grax_state();
  FillState& f = g.fill;
  const float x = p[0] / p[3], y = p[1] / p[3], z = p[2] / p[3];
  if (f.outputs == 0) {
    f.first_output = {x, y, z};
    if (g.line.last_mode != 1) {
      g.line.last_mode = 1;
      SNDVAL(8, 1, 1);
    }
  }
  if (g_collect >= 1) {
    if (f.clipped < FillState::kClipRoom) {
      f.kx[f.clipped] = x, f.ky[f.clipped] = y, f.kz[f.clipped] = z;
      ++f.clipped;
    } else {
      // With the store full, the point is counted but neither kept nor sent; POLWRK sees the full
      // store and ends the polygon.
      ++f.outputs;
      return;
    }
  }
  if (g_collect != 1) send_point(f.outputs == 0 ? 1 : 3, x, y, z);
  ++f.outputs;
}

// Clips one vertex at a time, each stage passing its results to the one below until stage 0 puts
// them out. A stage remembers only its first and previous points, so no polygon is held between
// planes.
void clip_at(int stage, const float* p) {
  if (stage == 0) {
    output_point(p);
    return;
  }
  ClipStage& st = grax_state().fill.stage[stage];
  const bool out = outside(stage, p);
  // The first point has no edge yet, so it is only noted and passed on if inside. Its edge from
  // the last point is handled when POLCLP closes.
  if (!st.has) {
    st.has = true;
    st.first = st.prev = {p[0], p[1], p[2], p[3]};
    st.first_out = st.prev_out = out;
    if (!out) clip_at(stage - 1, p);
    return;
  }
  // The edge crosses this plane, so the cut goes down before the point itself, keeping the order
  // round the outline.
  if (out != st.prev_out) {
    const auto i = cut(stage, p, st.prev.data());
    clip_at(stage - 1, i.data());
  }
  st.prev = {p[0], p[1], p[2], p[3]};
  st.prev_out = out;
  if (!out) clip_at(stage - 1, p);
}

// A 2D window has no z planes, so clipping then starts at stage 4.
int top_stage() { return grax_state().geo.window_dim == 2 ? 4 : 6; }

}  // namespace

// Call with PEN 0 for the first vertex, which resets the stages, with a positive PEN for the
// others and with a negative one to close. The vertex is read from line.wp, already transformed;
// closing does not read it.
void POLCLP(std::int32_t pen, std::int32_t collect) {
  GraxState& g = grax_state();
  FillState& f = g.fill;
  g_collect = collect;
  if (pen == 0) {
    for (auto& st : f.stage) st = ClipStage{};
    f.outputs = 0;
  }
  if (pen >= 0) {
    clip_at(top_stage(), g.line.wp.data());
    return;
  }
  // Closes from the top stage down: a cut made here is still a new point for the stage below,
  // which must not have been closed before it.
  for (int stage = top_stage(); stage >= 1; --stage) {
    ClipStage& st = f.stage[stage];
    if (!st.has) continue;
    if (st.first_out != st.prev_out) {
      const auto i = cut(stage, st.first.data(), st.prev.data());
      clip_at(stage - 1, i.data());
    }
  }
  // Repeats the first output point. When points are stored, it is stored too, so the stored count
  // is one more than the number of vertices.
  if (f.outputs > 0) {
    const std::array<float, 4> first{f.first_output[0], f.first_output[1], f.first_output[2], 1.0f};
    const std::int32_t n = f.outputs;
    output_point(first.data());
    f.outputs = n + 1;
  }
}

// Sends a hatch or pattern definition to the current slot and marks it there, so that later fills
// need not send it again. Only entries 3 to 10 have such marks; other indices return at once.
void FILDEF(std::int32_t kind, std::int32_t index) {
  GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0 || index < 3 || index > 10) return;
  if (kind == 1) {
    g.op.count = 3;
    g.op.word[1] = instruction_word(11, 3, 2);
    g.op.word[2] = index;
    g.op.word[3] = static_cast<std::int32_t>(g.fill.hatch_angle[index] * 100);
    SNDINS();
    g.dev.slot[slot].hatch_defined[index] = 1;
    return;
  }
  const Pattern& p = g.fill.pattern[index];
  const std::int32_t cells = p.width * p.height;
  std::int32_t next = 1;
  do {
    // Cells go out in blocks of at most 116, and 256 added to the index says that more follow. 200
    // cells make a block of 116 with the flag and one of 84 without.
    const std::int32_t take = std::min<std::int32_t>(116, cells - next + 1);
    const bool more = next + take <= cells;
    g.op.count = 4 + take;
    g.op.word[1] = instruction_word(11, 2, g.op.count - 1);
    g.op.word[2] = index + (more ? 256 : 0);
    g.op.word[3] = p.width;
    g.op.word[4] = p.height;
    for (std::int32_t k = 0; k < take; ++k) g.op.word[5 + k] = p.cell[next + k];
    SNDINS();
    next += take;
  } while (next <= cells);
  g.dev.slot[slot].pattern_defined[index] = 1;
}

namespace {

void POLWRK(std::span<const float> x, std::span<const float> y, std::span<const float> z,
            std::int32_t n, std::int32_t fill, bool two_d) {
  GraxState& g = grax_state();
  FillState& f = g.fill;
  LineState& l = g.line;
  set_argument_number(two_d ? 3 : 4);
  n = CHKARG(n, 3, FillState::kMaxVertices);
  // POLY passes no z array, so its empty span must not count as the shortest.
  const std::size_t given = std::min({x.size(), y.size(), two_d ? x.size() : z.size()});
  if (static_cast<std::size_t>(n) > given) {
    // Fewer vertices than the count: refuse rather than read past the arrays.
    gerrep_recovered(error_code(11, 3), n);
    return;
  }
  f.clipped = 0;
  set_argument_number(two_d ? 4 : 5);
  fill = CHKARG(fill, 1, f.hatch_mode == 0 ? 8191 : 127);
  const std::int32_t slot = g.dev.current_slot;
  const std::int32_t cap2 = slot > 0 ? g.dev.slot[slot].cap2 : 0;
  // Fills 1 and 2 keep their number as kind; from 3 up, kind 3 is hatch and 4 is pattern. Interior
  // type 0 chooses pattern if the device has capability bit 0x20, otherwise hatch.
  std::int32_t kind = fill, index = fill, high = 0, t = 0;
  if (fill >= 3) {
    t = f.interior_type != 0 ? f.interior_type : ((cap2 & 0x20) != 0 ? 2 : 1);
    kind = 2 + t;
    if (fill >= 128) {
      // Larger fills are split: 300 gives high 1 and index 172, which stays within 128 to 255. The
      // high part is sent with the interior type below.
      high = (fill - 128) / 128;
      index = fill % 128 + 128;
    }
    f.fill_index = index;
  }
  if (f.hatch_mode == 0 && index <= 10 && slot > 0) {
    if (kind == 3 && g.dev.slot[slot].hatch_defined[index] == 0) FILDEF(1, index);
    if (kind == 4 && g.dev.slot[slot].pattern_defined[index] == 0) FILDEF(2, index);
  }
  if (fill >= 3) SNDVAL(12, 1, t + 4 * high);

  const std::int32_t saved_clip = l.clipping, saved_hidden = g.hidden;
  l.clipping = 0;
  g.hidden = 0;
  bool kernel_fill = (kind == 3 || kind == 4) && f.hatch_mode > 0;
  // Without the capability bits the kernel's pattern output depends on, the polygon goes to the
  // device with index 2 instead.
  if (kind == 4 && ((f.hatch_mode == 1 && (cap2 & 0xE) == 0) || (f.hatch_mode == 2 && (cap2 & 0x6) == 0))) {
    kernel_fill = false;
    index = 2;
  }
  const bool edges = fill != 2 && f.edge_colour >= 0;
  // The device gets the polygon, but its points are also needed afterwards for the edge or the
  // hidden-line hook.
  const bool collect_emit = !kernel_fill && (edges || saved_hidden != 0);
  if (!kernel_fill) SNDVAL(8, 11, index);

  const float z0 = l.current[2];
  auto vz = [&](std::int32_t k) { return two_d ? z0 : z[k]; };
  l.current = {x[0], y[0], vz(0)};
  const bool collecting = kernel_fill || collect_emit;
  std::int32_t count = n;
  if (saved_clip == 0) {
    // Runs one step past the last vertex to close the outline at vertex 0.
    for (std::int32_t v = 0; v <= n; ++v) {
      const std::int32_t k = v == n ? 0 : v;
      if (!kernel_fill) {
        l.wp = {x[k], y[k], vz(k), 1.0f};
        l.relative = 0;
        l.mode = v == 0 ? 0 : 1;
        LINPIP();
      }
      if (collecting && v > 0) {
        // Stored from the second step on, so the order is shifted by one: for n = 4 it is vertices
        // 1, 2, 3, 0. The loop that fills kx shifts it back.
        f.cx[v - 1] = x[k], f.cy[v - 1] = y[k], f.cz[v - 1] = vz(k);
      }
    }
  } else {
    const std::int32_t collect = kernel_fill ? 1 : (collect_emit ? 2 : 0);
    for (std::int32_t v = 0; v <= n; ++v) {
      const std::int32_t k = v == n ? 0 : v;
      l.wp = {x[k], y[k], vz(k), 1.0f};
      if (v < n && g.geo.active != 0) TRNPNT();
      POLCLP(v == 0 ? 0 : (v == n ? -1 : 1), collect);
      if (collecting && v < n && f.clipped >= FillState::kClipRoom) {
        gerrep(error_code(51, 2), v);
        POLCLP(-1, collect);
        break;
      }
    }
    // Takes off the repeated first point. If nothing was stored this is -1, and the tests for at
    // least three points skip the rest.
    count = f.clipped - 1;
  }
  if (edges || saved_hidden != 0) {
    // Clipping has already left transformed points in kx; without it they are made here from the
    // saved user coordinates, in the same layout with the first point repeated.
    if (saved_clip == 0) {
      for (std::int32_t k = 0; k < n; ++k) {
        float p[4] = {f.cx[(k + n - 1) % n], f.cy[(k + n - 1) % n], f.cz[(k + n - 1) % n], 1.0f};
        if (g.geo.active != 0) TRNVEC(p, g.geo.m, p);
        f.kx[k] = p[0] / p[3], f.ky[k] = p[1] / p[3], f.kz[k] = p[2] / p[3];
      }
      f.clipped = n + 1;
      f.kx[n] = f.kx[0], f.ky[n] = f.ky[0], f.kz[n] = f.kz[0];
      count = n;
    }
    if (saved_hidden != 0 && count >= 3)
      kernel_hooks().HIDPOL(f.kx.data(), f.ky.data(), f.kz.data(), count, fill);
  }
  bool failed = false;
  if (!kernel_fill) {
    SNDVAL(8, 11, 0);
  } else if (count >= 3) {
    // Clipped points are already transformed, but HATFIL and PATFIL apply the transformation
    // themselves, so the points are first taken back to user coordinates.
    if (saved_clip != 0) {
      Matrix4 inverse{};
      std::int32_t status = 0;
      if (g.geo.active != 0) {
        inverse = g.geo.m;
        TRNINV(inverse, status);
      }
      if (status != 0) {
        gerrep(error_code(50, 3), 0);
        failed = true;
      } else {
        for (std::int32_t k = 0; k < count; ++k) {
          float p[4] = {f.kx[k], f.ky[k], f.kz[k], 1.0f};
          if (g.geo.active != 0) TRNVEC(p, inverse, p);
          f.cx[k] = p[0] / p[3], f.cy[k] = p[1] / p[3], f.cz[k] = p[2] / p[3];
        }
      }
    }
    if (!failed) {
      if (kind == 3) {
        // Only hatching in the polygon's plane passes the hidden flag on; SCNFIL then reports
        // angle and spacing to the hook. The flag is cleared again before the edge is drawn.
        g.hidden = f.hatch_mode == 2 ? saved_hidden : 0;
        HATFIL(f.cx.data(), f.cy.data(), f.cz.data(), count, two_d);
      } else {
        PATFIL(f.cx.data(), f.cy.data(), f.cz.data(), count, two_d);
      }
      g.hidden = 0;
    }
  }
  // The edge comes after the interior, so it lies on top. It uses kx, ky and kz, because the fill
  // has changed the other arrays in place.
  if (edges && !failed && count >= 3) {
    if (l.last_mode != 1) {
      l.last_mode = 1;
      SNDVAL(8, 1, 1);
    }
    // The colour is switched only if it differs, and then set back, so the current colour holds
    // after the call.
    const bool recolour = f.edge_colour != g.colour.index;
    auto colour = [&](std::int32_t c) {
      g.op.count = 2;
      g.op.word[1] = instruction_word(11, 0, 1);
      g.op.word[2] = c;
      SNDINS();
    };
    if (recolour) colour(f.edge_colour);
    send_point(1, f.kx[0], f.ky[0], f.kz[0]);
    for (std::int32_t k = 1; k < count; ++k) send_point(3, f.kx[k], f.ky[k], f.kz[k]);
    send_point(3, f.kx[0], f.ky[0], f.kz[0]);
    if (recolour) colour(g.colour.index);
  }
  l.clipping = saved_clip;
  g.hidden = saved_hidden;
}

}  // namespace

void POLY(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t fill) {
  if (ENTCHK(134, 0) == 0) return;
  POLWRK(x, y, {}, n, fill, true);
}

void POLY3(std::span<const float> x, std::span<const float> y, std::span<const float> z,
           std::int32_t n, std::int32_t fill) {
  if (ENTCHK(132, 0) == 0) return;
  POLWRK(x, y, z, n, fill, false);
}

// 0 leaves the choice between hatch and pattern to POLWRK, 1 asks for hatch and 2 for pattern.
void PITYP(std::int32_t type) {
  if (ENTCHK(211, 1) == 0) return;
  set_argument_number(1);
  grax_state().fill.interior_type = CHKARG(type, 0, 2);
}

// A size not above the tolerance leaves the old value in force, so each of the three can be
// changed alone.
void PISIZ(float sx, float sy, float sh) {
  if (ENTCHK(212, -1) == 0) return;
  FillState& f = grax_state().fill;
  const float tol = grax_state().geo.tolerance;
  if (sx > tol) f.pattern_x = sx;
  if (sy > tol) f.pattern_y = sy;
  if (sh > tol) f.hatch_spacing = sh;
}

// Anchors both hatch lines and plane patterns, so moving it shifts them in later fills.
void PIREF(float x, float y) {
  if (ENTCHK(213, -1) == 0) return;
  grax_state().fill.ref_x = x;
  grax_state().fill.ref_y = y;
}

void HTCDEF(std::int32_t index, float angle) {
  if (ENTCHK(210, 1) == 0) return;
  GraxState& g = grax_state();
  set_argument_number(1);
  index = CHKARG(index, 3, 127);
  if (index <= 10) {
    g.fill.hatch_angle[index] = angle;
    // The new angle makes the definition in every slot out of date; clearing the marks has the
    // next fill that needs it send it again.
    for (int s = 1; s <= DeviceState::kSlots; ++s) g.dev.slot[s].hatch_defined[index] = 0;
    return;
  }
  // Indices above 10 have no table entry and go straight to the device. When the kernel hatches
  // with such an index it uses the angle from table_index, for instance entry 4 for 12.
  g.op.count = 3;
  g.op.word[1] = instruction_word(11, 3, 2);
  g.op.word[2] = index;
  g.op.word[3] = static_cast<std::int32_t>(angle * 100);
  SNDINS();
}

}  // namespace blm
