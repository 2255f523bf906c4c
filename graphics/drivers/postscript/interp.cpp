// Drawing interpreter of the PostScript driver: mapping to device units,
// path assembly, line attributes, markers, arcs, solid polygons and the
// picture brackets.
#include <cmath>

#include "graphics/drivers/postscript/numbers.h"
#include "graphics/drivers/postscript/ps.h"
#include "graphics/kernel/state.h"

namespace blm::ps {

namespace {

// Window and viewport each hold scale and centre for x, then for y. The window's centre lands on
// the viewport's centre, and its scale entries must not be zero. With both at 1 and 0.5, ax is S
// and bx is 0.
void recompute_mapping() {
  PsState& s = state();
  s.ax = (s.viewport[0] / s.window[0]) * s.S;
  s.ay = (s.viewport[2] / s.window[2]) * s.S;
  s.bx = s.viewport[1] * s.S - s.window[1] * s.ax;
  s.by = s.viewport[3] * s.S - s.window[3] * s.ay;
  s.mapping_valid = 1;
}

// Angle of (x, y) in degrees, 0 up to 360.
float angle_of(float x, float y) {
  float a = std::atan2(y, x) * 57.29578f;
  if (a < 0) a += 360;
  if (a > 359.995f) a = 0;
  return a;
}

// The path buffer begins again at FIRST, snapped.
void restart(Point first) {
  PsState& s = state();
  set_point(s, 1, first);
  s.n = 1;
}

// The path buffer begins again at its last point (buf[100]), as it is.
void restart_from_last() {
  // The point is copied without snapping it again, so the next chunk starts exactly where the last
  // one ended. Point k has its tenths at 2k and 2k + 1, hence 200 and 201.
  PsState& s = state();
  s.buf[1] = point_at(s, 100);
  s.tenths[2] = s.tenths[200];
  s.tenths[3] = s.tenths[201];
  s.counted = s.counted >= 100 ? 1 : 0;
  s.n = 1;
}

// Writes the path buffer as one chunk; FINAL 1 strokes (or fills) the path.
void write_buffer(int final_flag) {
  // path_state selects the form: 0 starts a path, 1 continues it, 2 adds a subpath by a relative
  // move, 10 starts a polygon and 11 continues one. A final chunk resets it to -1 and raises the
  // pen, so callers set the next state after this call.
  PsState& s = state();
  const std::int32_t n = s.n;
  if (n < 1) return;
  // A lone solid segment with cap 0 that is shorter than the line is wide gets lengthened to about
  // that width, so that dots and tiny strokes keep a visible size.
  if ((s.path_state == 0 || s.path_state == 2) && n == 2 && s.type_cur == 1 && s.line_cap == 0) {
    floats_from_counts(s);
    const float w = s.width_cur > 0 ? s.width_cur : s.base_width;
    const float dx = s.buf[2].x - s.buf[1].x, dy = s.buf[2].y - s.buf[1].y;
    if (std::fabs(dx) < 0.09f && std::fabs(dy) < 0.09f) {
      // A dot becomes a horizontal stroke centred on its point: with w 20 it runs from x - 10 to x
      // + 10, cut to tenths.
      s.buf[1].x -= std::trunc(5 * w) / 10;
      s.buf[2] = {s.buf[1].x + std::trunc(10 * w) / 10, s.buf[1].y};
    } else {
      const float length = std::sqrt(dx * dx + dy * dy);
      if (length < w) {
        // k is negative here, so both ends move outwards. For dx 4, dy 0 and w 10, k is -1.5 and
        // ox is -3, which stretches the segment from 4 to 10.
        const float k = 1 - w / length;
        const float ox = std::trunc(5 * k * dx) / 10, oy = std::trunc(5 * k * dy) / 10;
        s.buf[1].x += ox, s.buf[1].y += oy;
        s.buf[2].x -= ox, s.buf[2].y -= oy;
      }
    }
    // The points moved off their snaps.
    s.counted = 0;
  }
  ChunkForm form;
  form.start = s.path_state == 0 || s.path_state == 10;
  form.flag = s.type_cur != 2 ? static_cast<char>('0' + final_flag) : '\0';
  if (s.path_state == 10 || s.path_state == 11) {
    form.op = "RvP";
  } else if (s.path_state == 2) {
    form.relative = true;
    form.op = "RvR";
  } else {
    form.op = s.type_cur == 2 ? "Rv2" : "RvV";
  }
  put_chunk(form);
  s.segments += n;
  s.last_written = point_at(s, n);
  s.last_tenths = {s.tenths[static_cast<std::size_t>(2 * n)], s.tenths[static_cast<std::size_t>(2 * n + 1)]};
  s.last_counted = s.counted >= n;
  s.n = 0;
  if (final_flag == 1) {
    s.segments = 0;
    s.path_state = -1;
    s.pen_up = 2;
  }
}

// Line type 2 is stroked chunk by chunk. Other types keep one path growing across chunks until it
// has more than 500 segments.
bool continues_path(const PsState& s) { return s.type_cur != 2 && s.segments < 501; }

// With the pen down the point extends the buffer, or follows an arc still waiting for its stroke.
// With the pen up a new run begins at cp, either as a subpath of the open path or as a path of its
// own.
void add_polyline_point() {
  PsState& s = state();
  if (s.pen_up == 0) {
    if (s.stroke_pending != 0) {
      s.path_state = 1;
      s.stroke_pending = 0;
      restart(s.cp);
    } else if (s.n == 100) {
      const int c = continues_path(s) ? 1 : 0;
      // c serves twice: 1 leaves the path open and continues it, 0 strokes it and starts another
      // from the same point.
      write_buffer(1 - c);
      s.path_state = c;
      restart_from_last();
    }
  } else {
    std::int32_t next = 0;
    // With fewer than two points nothing is waiting in the buffer, but an arc or a pixel block may
    // still be open and must be closed before a path starts.
    if (s.n < 2) {
      if (s.stroke_pending != 0) {
        put_text("RvE");
        line_end();
        s.stroke_pending = 0;
      } else if (s.image_pending != 0) {
        put_text("PxE");
        line_end();
        s.image_pending = 0;
      }
    } else {
      next = continues_path(s) ? 2 : 0;
      write_buffer(continues_path(s) ? 0 : 1);
    }
    s.path_state = next;
    restart(s.cp);
  }
  set_point(s, ++s.n, s.np);
  s.pen_up = 0;
}

void add_polygon_point() {
  PsState& s = state();
  if (s.n == 100) {
    // The full buffer goes out unfilled, because the polygon is painted as one path when polygon
    // closes it. State 11 comes after the write, which still needs the old state to know whether
    // it starts the path.
    write_buffer(0);
    restart_from_last();
    s.path_state = 11;
  }
  set_point(s, ++s.n, s.np);
  // The box serves pattern_fill; a solid fill has no use for it.
  if (s.fill_mode > 1) {
    s.px_min = std::min(s.px_min, s.np.x), s.px_max = std::max(s.px_max, s.np.x);
    s.py_min = std::min(s.py_min, s.np.y), s.py_max = std::max(s.py_max, s.np.y);
  }
}

// A draw to the new point.
void draw_on() {
  PsState& s = state();
  if (s.fill_mode >= 1)
    add_polygon_point();
  else
    add_polyline_point();
  // cp moves on after the point is added, because add_polyline_point starts a new run from the old
  // cp.
  s.cp = s.np;
  widen_box(s.np.x, s.np.y);
}

// Callers end the open path first; otherwise lines drawn earlier would be stroked with the new
// width.
void write_width() {
  PsState& s = state();
  s.width_cur = s.width_pend;
  note_reach(s);
  put_real(s.width_cur, 2);
  put_text("SlW");
  line_end();
}

// Type 2 borrows cap 1 while it is in force, and leaving it puts line_cap back. If line_cap is 1
// already, neither change is written. Going from a dashed type to 1 or 2 needs Lt1 to end the
// dashes.
void write_line_type() {
  PsState& s = state();
  const std::int32_t t = s.type_pend;
  if (s.line_cap != 1) {
    if (s.type_cur == 2) {
      put_int(s.line_cap);
      put_text("SlC");
      line_end();
    } else if (t == 2) {
      put_text("1 SlC");
      line_end();
    }
  }
  if (s.type_cur >= 3 && t <= 2) {
    put_text("Lt1");
    line_end();
  }
  if (t >= 3) {
    // Type 6 is type 4 with dashes half as long: a dash scale of 1 sends 15 instead of 30.
    put_int(t == 6 ? 4 : t);
    put_int(static_cast<std::int32_t>(s.dash_pend * (t == 6 ? 15 : 30) + 0.5f));
    put_text("Ldef");
    line_end();
  }
  s.type_cur = t;
  s.dash_cur = s.dash_pend;
}

void marker(std::int32_t u) {
  PsState& s = state();
  end_path();
  put_int(u > 8 ? 0 : u);
  put_real(s.marker, 1);
  put_real(s.cp.x, 1);
  put_real(s.cp.y, 1);
  put_text("Mark");
  line_end();
  // The prolog's shapes reach the size from their point, a dot half of it;
  // their lines are a tenth of the size wide, with joins up to the miter
  // limit.
  const float reach = s.marker * (1 + 0.05f * std::max(s.miter, 1.5f));
  widen_box(s.cp.x - reach, s.cp.y - reach);
  widen_box(s.cp.x + reach, s.cp.y + reach);
  s.pen_up = 2;
}

// Draws from cp to ep around centre, which earlier position operations have set. n tells the
// prolog whether the arc begins a path (1) or joins the open one (0). The stroke is left pending
// so that lines or further arcs can join on.
void arc(std::int32_t direction) {
  PsState& s = state();
  int n = 1;
  if (s.n < 2) {
    if (s.stroke_pending != 0 && s.pen_up == 2) {
      put_text("RvE");
      line_end();
      s.stroke_pending = 0;
      n = 1;
    } else if (s.stroke_pending != 0) {
      n = 0;
    } else {
      if (s.image_pending != 0) {
        put_text("PxE");
        line_end();
        s.image_pending = 0;
      }
      n = 1;
    }
  } else {
    // With the pen raised the buffered line is stroked and the arc stands alone; with the pen down
    // the line stays open and the arc extends it.
    n = s.pen_up == 2 ? 1 : 0;
    write_buffer(n);
  }
  const float dx = s.cp.x - s.centre.x, dy = s.cp.y - s.centre.y;
  if (std::fabs(dx) >= 1.0f || std::fabs(dy) >= 1.0f) {
    const float r = std::sqrt(dx * dx + dy * dy);
    float a1 = angle_of(dx, dy), a2 = 0;
    // An end point less than 2 units from the start in both directions means a full circle,
    // written as a1 to a1 + 360.
    const bool partial = std::fabs(s.ep.x - s.cp.x) >= 2.0f || std::fabs(s.ep.y - s.cp.y) >= 2.0f;
    if (partial) {
      a2 = angle_of(s.ep.x - s.centre.x, s.ep.y - s.centre.y);
    } else {
      a2 = a1 + 360;
      widen_box(s.centre.x - r, s.centre.y - r);
      widen_box(s.centre.x + r, s.centre.y + r);
    }
    put_real(s.centre.x, 1);
    put_real(s.centre.y, 1);
    put_real(r, 1);
    put_real(a1, 1);
    put_real(a2, 1);
    put(static_cast<char>('0' + (direction == 1 ? 1 : 0)));
    put(' ');
    put(static_cast<char>('0' + n));
    put_text(" GcA");
    line_end();
    // Each 5 degrees count as one segment, so a full circle adds 72 towards the limit in
    // continues_path.
    s.segments += static_cast<std::int32_t>(std::fabs(a2 - a1) / 5);
    if (partial) {
      // Direction 1 runs the other way round, so swapping the ends lets the box code below treat
      // both as a sweep of rising angle.
      if (direction == 1) std::swap(a1, a2);
      const auto q1 = static_cast<std::int32_t>(a1 / 90);
      // Each multiple of 90 degrees passed is an extreme of the circle. A sweep from 350 to 100
      // has q1 3 and q2 1 + 4 = 5, so q 4 and 5 widen the box to the right and to the top.
      const auto q2 = static_cast<std::int32_t>(a2 / 90) + (a1 > a2 ? 4 : 0);
      widen_box(s.cp.x, s.cp.y);
      widen_box(s.ep.x, s.ep.y);
      for (std::int32_t q = q1 + 1; q <= q2; ++q) {
        switch (q % 4) {
          case 0: widen_box(s.centre.x + r, s.centre.y); break;
          case 1: widen_box(s.centre.x, s.centre.y + r); break;
          case 2: widen_box(s.centre.x - r, s.centre.y); break;
          default: widen_box(s.centre.x, s.centre.y - r); break;
        }
      }
    }
  }
  s.cp = s.ep;
  s.pen_up = 0;
  s.stroke_pending = 1;
}

// The first call with a usable fill mode opens the polygon, draws then collect its points, and the
// next call paints and closes it, whatever its operand is.
void polygon(std::int32_t u) {
  PsState& s = state();
  if (s.fill_mode < 1) {
    if (u == 0) return;
    if (u == 2) {
      s.fill_mode = 0;
    } else if (u < 128) {
      s.fill_mode = u > 7 ? 0 : u;
    } else {
      // The high part comes from an earlier class 12 operation: with pattern_high 1 and u 130 the
      // mode is 258. A mode beyond highest_pattern opens no polygon.
      const std::int32_t m = s.pattern_high * 128 + u;
      s.fill_mode = m - 127 <= s.highest_pattern ? m : 0;
    }
    if (s.fill_mode >= 3 && s.fill_mode <= 7 && !user_pattern_defined(s.fill_mode)) {
      s.fill_mode = 1;  // a user pattern never defined: fill with the colour
    }
    if (s.fill_mode > 0) {
      end_path();
      s.path_state = 10;
      s.n = 0;
      if (s.fill_mode >= 3 && s.fill_mode <= 7 && s.user[static_cast<std::size_t>(s.fill_mode - 3)].written == 0)
        write_user_pattern(s.fill_mode);
      // The box starts inside out, so the first point added sets both its limits.
      s.px_min = s.py_min = 10 * s.S;
      s.px_max = s.py_max = 0;
    }
    return;
  }
  // State 11 means that earlier chunks are already written, so the path must be finished even if
  // few points remain. Otherwise fewer than three points paint nothing.
  if (s.path_state == 11 || s.n > 2) {
    if (s.fill_mode == 1)
      write_buffer(1);
    else
      pattern_fill();
  }
  s.pen_up = 2;
  s.fill_mode = 0;
  s.n = 0;
  s.path_state = -1;
}

// Brings the attributes back to colour 1, solid lines and width 1.5, and writes just those that
// differ from what the output has in force.
void picture_begin() {
  PsState& s = state();
  end_path();
  if (s.mapping_valid == 0) recompute_mapping();
  s.width_pend = 1.5f;
  s.type_pend = 1;
  s.dash_pend = 1.0f;
  s.colour_pend = 1;
  if (s.colour_cur != 1) write_colour();
  if (s.type_cur != 1) write_line_type();
  if (s.width_cur != s.width_pend) write_width();
  s.path_state = -1;
  s.segments = 0;
}

void colour_table() {
  const GraxState& g = grax_state();
  PsState& s = state();
  const std::int32_t first = g.op.word[2];
  if (first >= 256 || first < 0) return;
  const std::int32_t triples = (g.op.count - 2) / 3;
  // Without a single triple, last stays below first and the test on colour_cur further down fails.
  std::int32_t last = first - 1;
  for (std::int32_t k = 0; k < triples && first + k < 256; ++k) {
    const std::int32_t i = first + k;
    const std::int32_t r = g.op.word[3 + 3 * k], gr = g.op.word[4 + 3 * k], b = g.op.word[5 + 3 * k];
    if (s.colour == 1) {
      s.red[i] = r, s.green[i] = gr, s.blue[i] = b;
    } else {
      // The weights add up to 100, so white gives 25500. write_colour and GreyCoder divide by
      // figures chosen for that scale.
      s.red[i] = 30 * r + 59 * gr + 11 * b;
    }
    last = i;
  }
  if (s.colour_cur >= first && s.colour_cur <= last) {
    // The colour in force has new components although its index is the same, so it must be written
    // again, after the path drawn in the old one has ended.
    s.colour_cur = -1;
    end_path();
    write_colour();
    flush();
  }
  // The strings of user patterns were coded from the old table, so each must be sent again before
  // its next use.
  for (auto& u : s.user) u.written = 0;
}

}  // namespace

void write_path_unfilled() {
  // The path stays open and unpainted, ready for the clip in pattern_fill.
  if (state().n >= 1) write_buffer(0);
}

void reset_drawing() {
  PsState& s = state();
  s.window = {1, 0.5f, 1, 0.5f};
  s.viewport = {1, 0.5f, 1, 0.5f};
  s.mapping_valid = 0;
  s.n = 0;
  s.pen_up = 0;
  s.just = 0;
  s.line_join = 0;
  s.fill_mode = 0;
  s.column = 0;
  s.line_cap = 0;
  s.miter = 2.613f;
  // S must be set before this call, since the empty box takes its lower limits from it.
  s.bx_min = s.by_min = 10 * s.S;
  s.bx_max = s.by_max = 0;
  // A page strokes with a width of one unit until it sets its own.
  s.reach = 0;
  note_reach(s);
  s.text_drift = {};
  s.base_width = 1.5f;
  s.image_mode = 0;
  s.image_pending = 0;
  s.stroke_pending = 0;
  s.path_state = -1;
}

// Finishes whatever is still open: a buffered line, an arc awaiting its stroke or a block of pixel
// rows. It has to run before a change of colour, width or line type is written, as that would
// otherwise affect what is already drawn.
void end_path() {
  PsState& s = state();
  if (s.n >= 2) {
    write_buffer(1);
  } else if (s.stroke_pending != 0) {
    put_text("RvE");
    line_end();
    s.stroke_pending = 0;
    s.pen_up = 2;
  } else if (s.image_pending != 0) {
    put_text("PxE");
    line_end();
    s.image_pending = 0;
  }
}

void write_colour() {
  PsState& s = state();
  s.colour_cur = s.colour_pend;
  const std::int32_t i = s.colour_cur;
  if (s.colour == 1) {
    put_real(static_cast<float>(s.red[i]) / 255, 2);
    put_real(static_cast<float>(s.green[i]) / 255, 2);
    put_real(static_cast<float>(s.blue[i]) / 255, 2);
    put_text("RGB");
  } else {
    put_real(static_cast<float>(s.red[i]) / 25500, 3);
    put_text("Gv");
  }
  line_end();
}

// Word 1 packs the class in its low four bits, the sub-operation in the next four and the operand
// above them. 536 is class 8, sub 1, operand 2: a change to line type 2.
void execute() {
  const GraxState& g = grax_state();
  PsState& s = state();
  const std::int32_t w = g.op.word[1];
  const std::int32_t cls = w & 15;
  const std::int32_t sub = (w & 255) >> 4;
  const std::int32_t u = w >> 8;
  // Anything but a page end or a flush belongs to a page.
  if (!s.page_open && !(cls == 8 && sub == 4) && !(cls == 10 && (w >> 4) == 0)) page_start();
  switch (cls) {
    case 4:
      switch (sub) {
        case 4: s.just = g.op.real(2); break;
        case 6: {
          const float m = s.S * g.op.real(2) * 0.5f;
          s.marker = m < 3.0f ? 14.7f : m;
          break;
        }
        case 7:
          s.width_factor = g.op.real(2);
          s.height_factor = g.op.real(3);
          break;
        case 8:
        case 9:
          for (int i = 0; i < 4; ++i) s.viewport[i] = g.op.real(2 + i);
          // A new viewport takes effect at the next window or at picture_begin; a new window
          // recomputes the mapping at once.
          s.mapping_valid = 0;
          break;
        case 10:
        case 11:
          for (int i = 0; i < 4; ++i) s.window[i] = g.op.real(2 + i);
          recompute_mapping();
          break;
        default: break;
      }
      break;
    case 5: {
      s.np = {s.ax * g.op.real(2) + s.bx, s.ay * g.op.real(3) + s.by};
      switch (sub) {
        case 0:
        case 1:
        case 2:
          // While a polygon is open a move changes cp but adds no point; points come from draws.
          if (s.fill_mode < 1) s.pen_up = 2;
          s.cp = s.np;
          widen_box(s.np.x, s.np.y);
          break;
        case 3: draw_on(); break;
        case 5: s.ep = s.np; break;
        case 9: s.centre = s.np; break;
        default: break;
      }
      break;
    }
    case 7:
      if (sub == 1) text(u);
      break;
    case 8:
      switch (sub) {
        case 0: marker(u); break;
        case 1: {
          const std::int32_t t = u < 10 ? u : 1;
          s.type_pend = t;
          if (t != s.type_cur) {
            end_path();
            write_line_type();
          }
          break;
        }
        case 2: {
          // Codes below 128 scale linearly up to 1.5 and those above climb to 12 at 255: 64 gives
          // 0.75, 128 gives 1.5, and 0 is raised to 0.01.
          const float width = u < 128 ? std::max(u * 1.5f / 128, 0.01f)
                                      : 1.5f + (u - 128) * (12.0f - 1.5f) / 127;
          s.width_pend = width;
          // A change of 0.1 or less is not written, which spares breaking the path; width_pend
          // still takes the new value.
          if (std::fabs(width - s.width_cur) > 0.1f) {
            end_path();
            write_width();
          }
          break;
        }
        case 4: page_control(u); break;
        case 8:
        case 9: arc(u); break;
        case 11: polygon(u); break;
        case 12: s.national = std::min(u, 11); break;
        case 13: s.font = (u >= 0 && u < 20) ? u : 0; break;
        default: break;
      }
      break;
    case 10:
      if ((w >> 4) >= 1) {
        picture_begin();
      } else {
        end_path();
        flush();
      }
      break;
    case 11:
      switch (sub) {
        case 0: {
          const std::int32_t index = g.op.word[2];
          s.colour_pend = (index > 255 || index < 0) ? 1 : index;
          if (s.colour_pend != s.colour_cur) {
            end_path();
            write_colour();
          }
          break;
        }
        case 1: colour_table(); break;
        case 2:
          if (g.op.word[2] % 256 <= 7) define_user_pattern();
          break;
        case 4: image_begin(); break;
        case 5: image_end(); break;
        case 6: pixel_row(); break;
        default: break;
      }
      break;
    case 12:
      if (sub == 1) {
        s.pattern_high = u / 4;
      } else if (sub == 2) {
        // The operand counts tenths of the 1.5 base width, so 20 gives 3.0.
        s.width_pend = u == 0 ? 0.01f : (static_cast<float>(u) / 10) * 1.5f;
        if (s.width_pend != s.width_cur) {
          end_path();
          write_width();
        }
      } else if (sub == 3) {
        const float scale = u == 0 ? 1.0f : static_cast<float>(u) / 10;
        s.dash_pend = scale;
        // With a solid type pending the scale just waits in dash_pend, and write_line_type picks
        // it up later.
        if (s.type_pend > 2 && scale != s.dash_cur) {
          end_path();
          write_line_type();
        }
      }
      break;
    default:
      break;
  }
}

// Entry for callers that have window coordinates at hand; it acts like the draw operation in
// execute, including opening a page if none is open.
void draw_to(float x, float y) {
  PsState& s = state();
  if (!s.page_open) page_start();
  s.np = {s.ax * x + s.bx, s.ay * y + s.by};
  draw_on();
}

}  // namespace blm::ps
