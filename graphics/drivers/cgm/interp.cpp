// Drawing interpreter of the CGM driver: the kernel's instructions become
// CGM elements in the open picture.
//
// Lines collect in a buffer of at most 128 points that is written as one
// POLYLINE whenever it is full or something else comes; a polygon collects
// all its vertices, however many, and is written as one POLYGON at its end.
// Attribute elements are written only when their value changes (the
// attribute memory holds what was written last in the picture).
#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/drivers/cgm/cgm.h"
#include "graphics/drivers/contract.h"
#include "graphics/kernel/attributes/fonts.h"
#include "graphics/kernel/state.h"

namespace blm::cgm {

namespace {

// Carries out one kernel instruction at a time: the first word is split into class, sub-code and
// argument, and most attribute instructions just store values in the shared CgmState. Positions go
// through the window-to-viewport mapping into the current, end or centre point, so arcs and text
// take their geometry from point instructions sent before them. A drawing routine first writes
// pending line points, then the attributes that differ from the attribute memory, then its own
// element. An instruction that draws or sets something opens a picture if there is none.
constexpr std::int32_t kLineTypes[7] = {3, 1, 1, 3, 2, 4, 5};
// Negative types are private values in CGM, so their look depends on the reader. marker() sends
// type 1 for a number outside the table.
constexpr std::int32_t kMarkerTypes[9] = {1, -1, -2, 2, 5, -5, -6, 4, 3};
// In the order of the CGM enumeration, which starts at 0, while set_style counts from 1: style 4
// goes out as 3, "HATCH".
constexpr std::string_view kStyles[5] = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};
// The 7-bit positions whose character differs between national sets. carried() uses the same
// column here and in national_code(), so the two orders must agree.
constexpr std::int32_t kNationalCodes[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};

// The twelve two-colour designs, 8 rows of 8 cells each, top row first.
constexpr std::uint8_t kDesigns[12][8] = {
    {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00}, {0xf8, 0x88, 0x88, 0x88, 0xf8, 0x00, 0x02, 0x00},
    {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01}, {0x8f, 0x50, 0x20, 0x50, 0x8f, 0x88, 0x88, 0x88},
    {0x08, 0x08, 0x3e, 0x22, 0xe3, 0x22, 0x3e, 0x08}, {0x1c, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
    {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81}, {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
    {0x1f, 0x11, 0x11, 0x11, 0xf1, 0x11, 0x11, 0x11}, {0xff, 0x80, 0x80, 0x80, 0xff, 0x08, 0x08, 0x08},
    {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05}, {0x11, 0x0a, 0x04, 0x08, 0x10, 0x20, 0x40, 0xa0}};

// --- attributes -----------------------------------------------------------

void set_int(std::int32_t& memory, std::int32_t value, std::int32_t id) {
  if (memory == value) return;
  begin(5, id);
  integer(value);
  end();
  memory = value;
}

// The comparison is with the value last written, not the one last asked for, so small changes
// cannot add up unnoticed: with tolerance 0.0001, steps of 0.00006 are written at the second step.
void set_real(float& memory, float value, std::int32_t id, float tolerance) {
  if (std::fabs(memory - value) <= tolerance) return;
  begin(5, id);
  real(value);
  end();
  memory = value;
}

void set_style(std::int32_t style) {
  CgmState& s = state();
  if (s.IFAIS == style) return;
  begin(5, 22);
  enumerated(style - 1, kStyles[style - 1]);
  end();
  s.IFAIS = style;
}

void pattern_size(std::int32_t nx, std::int32_t ny) {
  CgmState& s = state();
  // The element takes the height vector first, then the width vector; each pattern cell measures
  // cell_x by cell_y.
  begin(5, 33);
  real(0);
  real(static_cast<float>(ny) * s.cell_y);
  real(static_cast<float>(nx) * s.cell_x);
  real(0);
  end();
  s.pattern_size = {nx, ny};
}

// --- points -------------------------------------------------------------------

Point mapped(const GraxState& g) {
  const CgmState& s = state();
  return {s.ax * g.op.real(2) + s.bx, s.ay * g.op.real(3) + s.by};
}

// Writes the buffer as POLYLINE, or as the vertices of the open POLYGON.
void write_polyline() {
  CgmState& s = state();
  // For a polygon, polygon_begin has already begun the element, so just the points and the end are
  // missing.
  if (s.polygon == 0) begin(4, 1);
  point_list(s.pts);
  end();
  s.pen_up = 2;
  s.pts.clear();
}

void draw() {
  CgmState& s = state();
  // The short way for a line that simply continues. It skips every check below, so draw_goes_on
  // must say yes only when none of them would act.
  if (draw_goes_on(s)) {
    s.pts.push_back(s.np);
    return;
  }
  // Buffered points belong to the old colour and width, so they must go out before these change.
  if (s.IPLCOL != s.colour || std::fabs(s.CLWIDT - s.line_width) > 0.00001f) {
    write_pending();
    set_int(s.IPLCOL, s.colour, 4);
    set_real(s.CLWIDT, s.line_width, 3, 0.00001f);
  }
  // Each draw leaves a dot, a solid line of zero length, at its end point. write_polyline sets
  // pen_up to 2, hence the reset to 0 after it.
  if (s.line_code == 2) {
    write_pending();
    set_int(s.IPLTYP, 1, 2);
    s.pts.assign({s.np, s.np});
    write_polyline();
    s.pen_up = 0;
    return;
  }
  // Writing the full buffer sets pen_up to 2, so the test below restarts at cp, which is the 128th
  // point, and the two polylines join without a gap.
  if (s.pts.size() == 128) write_polyline();
  if (s.line_type != s.IPLTYP) {
    write_pending();
    set_int(s.IPLTYP, s.line_type, 2);
  }
  // An empty buffer also restarts at the current point: after a run of
  // dots the next line still begins where the last dot was.
  if (s.pen_up != 0 || s.pts.empty()) {
    write_pending();
    s.pts.assign({s.cp});
  }
  s.pts.push_back(s.np);
  s.pen_up = 0;
}

// draw() needs cp as the start of the segment, so cp moves on after it. Inside a polygon the
// points of sub-code 3 become vertices; moves change cp but add none.
void point_instruction(std::int32_t sub, Point np) {
  CgmState& s = state();
  s.np = np;
  switch (sub) {
    case 0:
    case 1:
    case 2:
      s.pen_up = 2;
      s.cp = s.np;
      break;
    case 3:
      if (s.polygon != 0) {
        s.pts.push_back(s.np);
      } else {
        draw();
      }
      s.cp = s.np;
      break;
    case 5: s.ep = s.np; break;
    case 9: s.centre = s.np; break;
    default: break;
  }
}

// --- markers, arcs -------------------------------------------------------------

void marker(std::int32_t u) {
  CgmState& s = state();
  write_pending();
  set_int(s.IMKTYP, u >= 0 && u <= 8 ? kMarkerTypes[u] : 1, 6);
  set_int(s.IMKCOL, s.colour, 8);
  set_real(s.CMARSZ, s.marker_size, 7, 0.00001f);
  begin(4, 3);
  point(s.cp);
  end();
  s.pen_up = 2;
}

// The arc runs from cp to ep around centre, with the distance from cp to centre as radius. CGM
// draws counterclockwise from the first vector to the second, so argument 1 swaps the ends to get
// the clockwise arc.
void arc(std::int32_t u) {
  CgmState& s = state();
  const float r = std::hypot(s.cp.x - s.centre.x, s.cp.y - s.centre.y);
  write_pending();
  if (std::fabs(s.ep.x - s.cp.x) > 0.00001f || std::fabs(s.ep.y - s.cp.y) > 0.00001f) {
    set_int(s.IPLTYP, s.line_type, 2);
    set_int(s.IPLCOL, s.colour, 4);
    set_real(s.CLWIDT, s.line_width, 3, 0.00001f);
    Point a = s.cp, b = s.ep;
    if (u == 1) std::swap(a, b);
    begin(4, 15);
    point(s.centre);
    point({a.x - s.centre.x, a.y - s.centre.y});
    point({b.x - s.centre.x, b.y - s.centre.y});
    real(r);
    end();
  } else {
    // Equal ends mean a full circle. CIRCLE is a filled element, so it is made hollow, and its
    // outline takes the fill colour instead of the line colour.
    set_int(s.IFACI, s.colour, 23);
    set_style(1);
    begin(4, 12);
    point(s.centre);
    real(r);
    end();
  }
  s.cp = s.ep;
  s.pen_up = 2;
}

// --- polygons and patterns -----------------------------------------------------

void pattern_table_header(std::int32_t pattern, std::int32_t nx, std::int32_t ny) {
  begin(5, 32);
  index(pattern);
  integer(nx);
  integer(ny);
  integer(0);  // local colour precision: the default
  if (state().encoding == 2) integer(0);
  // Four 16-bit header fields and two bytes a cell: 136 for an 8 by 8 pattern.
  explicit_length(2 * nx * ny + 8);
}

// Cells eight at a time (a line each in clear text).
void cells(std::span<const std::int32_t> v) {
  if (state().encoding != 4) {
    integers(v);
    return;
  }
  for (std::size_t k = 0; k < v.size(); k += 8) integers(v.subspan(k, std::min<std::size_t>(8, v.size() - k)));
}

// Pattern index of the two-colour pattern of fill value U (128 and up),
// defined when its design last had another colour pair.
std::int32_t two_colour_pattern(std::int32_t u) {
  CgmState& s = state();
  std::int32_t i = u - 128;
  if (i > 671) i = 0;
  // The value splits into one of 24 designs and one of 28 pairs of different colours, a from 1 to
  // 7 and b - 1 below a. Fill value 200 gives i = 72, q = 1, t = 4, then a = 3, b = 1: colours 3
  // and 0.
  const std::int32_t q = i % 24 + 1;
  const std::int32_t t = i / 24 + 1;
  std::int32_t a = 1;
  while (a * (a + 1) / 2 < t) ++a;
  const std::int32_t b = t - a * (a - 1) / 2;
  const std::int32_t pair = 8 * (b - 1) + a;
  // A pair is at least 1, so the 0 left by the resets never matches and forces the first
  // definition.
  if (s.design_pair[q] != pair) {
    s.design_pair[q] = pair;
    const std::uint8_t* rows = kDesigns[(q - 1) % 12];
    // Designs 13 to 24 are the first twelve with the two colours exchanged.
    const std::int32_t one = q <= 12 ? a : b - 1, zero = q <= 12 ? b - 1 : a;
    std::array<std::int32_t, 64> v{};
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) v[8 * r + c] = ((rows[r] >> (7 - c)) & 1) != 0 ? one : zero;
    pattern_table_header(q + 8, 8, 8);
    cells(v);
    end();
  }
  // Indexes 9 to 32, clear of the 1 to 8 that user patterns take.
  return q + 8;
}

// Attributes and any pattern definition are written before begin(4, 7), because that element stays
// open for its points until polygon_end. A fill value that matches no case below stays hollow.
void polygon_begin(std::int32_t u) {
  CgmState& s = state();
  write_pending();
  std::int32_t style = 1, pattern = 0, nx = 0, ny = 0;
  if (u == 1) {
    style = 2;
  } else if (u >= 3) {
    // Large fill values come in two parts: pattern_high 2 and u 130 make 2 * 128 + 130 = 386.
    const std::int32_t v = u < 128 ? u : s.pattern_high * 128 + u;
    if (s.fill_kind == 1) {
      if (v >= 128) {
        style = 4;
        set_int(s.IHTCH, v - 127, 24);
      }
    } else if (v >= 3 && v <= 10) {
      style = 3;
      pattern = v - 2;
      nx = s.user[static_cast<std::size_t>(v)].nx;
      ny = s.user[static_cast<std::size_t>(v)].ny;
    } else if (v >= 128) {
      style = 3;
      pattern = two_colour_pattern(v);
      nx = ny = 8;
    }
  }
  if (style == 3) {
    if (s.pattern_size[0] != nx || s.pattern_size[1] != ny) pattern_size(nx, ny);
    set_int(s.IPATT, pattern, 25);
  }
  set_style(style);
  // Pattern cells bring their own colours; the other styles use the fill colour.
  if (style != 3) set_int(s.IFACI, s.colour, 23);
  begin(4, 7);
  s.polygon = 1;
  s.pts.clear();
}

void polygon_end() {
  CgmState& s = state();
  if (s.polygon == 0) return;
  // The polygon mark must still be set here, or write_polyline would begin a POLYLINE inside the
  // open element.
  write_polyline();
  s.polygon = 0;
}

void write_user_pattern(std::int32_t p) {
  const UserPattern& u = state().user[static_cast<std::size_t>(p)];
  pattern_table_header(p - 2, u.nx, u.ny);
  cells(u.cells);
  end();
}

// Pattern definition: operand 1 = p + 256 when another instruction continues
// it, operands 2 and 3 the size, then cells. Only patterns 3..10 have a slot.
void pattern_definition() {
  const GraxState& g = grax_state();
  CgmState& s = state();
  write_pending();
  const std::int32_t word = g.op.word[2];
  // Word 261 means pattern 5 with more to come.
  const std::int32_t p = word % 256;
  const bool more = word / 256 != 0;
  if (p < 3 || p > 10) return;
  UserPattern& u = s.user[static_cast<std::size_t>(p)];
  // The first part fixes the size; later parts just add cells, again from word 5. Switching to
  // another pattern midway drops the partial one, which starts from empty if it returns.
  if (s.defining != p) {
    u.nx = std::clamp(g.op.word[3], 0, 64);
    u.ny = std::clamp(g.op.word[4], 0, 64);
    u.cells.clear();
    u.complete = false;
    s.defining = p;
  }
  const std::size_t want = static_cast<std::size_t>(u.nx * u.ny);
  for (std::int32_t k = 5; k <= g.op.count && u.cells.size() < want; ++k) u.cells.push_back(g.op.word[k]);
  if (more) return;
  // The element's length is announced up front: exactly nx * ny cells.
  u.cells.resize(want, 0);
  u.complete = true;
  // No slot has number 0, so a later definition of the same pattern starts afresh.
  s.defining = 0;
  write_user_pattern(p);
}

void colour_table() {
  const GraxState& g = grax_state();
  CgmState& s = state();
  const std::int32_t first = g.op.word[2];
  if (first < 0 || first > 255) return;
  // Triples of red, green and blue start at word 3: a count of 8 makes two colours. Entries past
  // 255 are dropped.
  const std::int32_t n = (g.op.count - 2) / 3;
  if (n < 1) return;
  const std::int32_t last = std::min(first + n - 1, 255);
  for (std::int32_t i = first; i <= last; ++i) {
    const std::int32_t k = 3 + 3 * (i - first);
    s.colours[static_cast<std::size_t>(i)] = {g.op.word[k] & 255, g.op.word[k + 1] & 255, g.op.word[k + 2] & 255};
    s.redefined[static_cast<std::size_t>(i)] = 1;
  }
  if (first == 0) s.background = s.colours[0];
  write_colour_table(first, last);
}

void cell_array() {
  const GraxState& g = grax_state();
  CgmState& s = state();
  write_pending();
  const auto x = static_cast<float>(g.op.word[2]), y = static_cast<float>(g.op.word[3]);
  const std::int32_t n = g.op.count - 3;
  if (n < 1) return;
  const float cx = s.cell_x, cy = s.cell_y;
  // One row of n cells, placed in cell units without the window mapping. With x 10, y 20 and n 5
  // it spans 10 to 15 across and hangs from 20 down to 19; the third point is the end of the row's
  // upper edge.
  begin(4, 9);
  point({x * cx, y * cy});
  point({x * cx + static_cast<float>(n) * cx, y * cy - cy});
  point({x * cx + static_cast<float>(n) * cx, y * cy});
  integer(n);
  integer(1);
  integer(0);  // local colour precision: the default
  if (s.encoding == 2) integer(0);
  if (s.encoding == 3) {
    enumerated(1, "PACKED");
    explicit_length(2 * n + 32);
  }
  cells(std::span<const std::int32_t>(g.op.word.data() + 4, static_cast<std::size_t>(n)));
  end();
}

// --- text -------------------------------------------------------------------

// Where CODE can be shown: the character set (1..11) and the 7-bit code in
// it; set 0 when no declared set holds the character.
std::pair<std::int32_t, std::int32_t> carried(std::int32_t code, std::int32_t current) {
  if (code < 128) return {current, code};
  if (code >= 160) {
    // The current set is tried first, so a character it can show causes no switch.
    for (std::int32_t k = 0; k <= 11; ++k) {
      const std::int32_t set = k == 0 ? current : k;
      if (set < 1 || set > 11) continue;
      for (std::int32_t col = 0; col < 12; ++col)
        if (national_code(set, col) == code) return {set, kNationalCodes[col]};
    }
  }
  return {0, '?'};
}

void text(std::int32_t n) {
  const GraxState& g = grax_state();
  CgmState& s = state();
  write_pending();
  // Each word from word 2 on holds two characters, so a larger n is cut to what the instruction
  // really carries.
  n = std::clamp(n, 0, 2 * (g.op.count - 1));
  if (n > 0) {
    // cp is the start of the text, ep the end of its base line and centre the tip of its up
    // vector.
    const Point b{s.ep.x - s.cp.x, s.ep.y - s.cp.y};
    const Point up{s.centre.x - s.cp.x, s.centre.y - s.cp.y};
    const float L = std::hypot(b.x, b.y);
    const float h = std::hypot(up.x, up.y) * s.text_h;
    if (h > 0) {
      set_real(s.char_height, h, 15, 0.00001f);
      if (L > 0) {
        const float per = L / static_cast<float>(n);
        // Spacing and expansion add up to per / h, so a narrower character gets more space. With
        // per equal to h, text_w 0.7 gives 0 and 1, and 0.35 gives 0.5 and 0.5.
        set_real(s.char_spacing, (1 - s.text_w / 0.7f) * per / h, 13, 0.0001f);
        set_real(s.char_expansion, per * s.text_w / 0.7f / h, 12, 0.0001f);
        const std::array<float, 4> o{up.x * s.text_h / h, up.y * s.text_h / h, b.x / L, b.y / L};
        bool differs = false;
        for (int k = 0; k < 4; ++k) differs = differs || std::fabs(o[k] - s.char_orientation[k]) > 0.0001f;
        if (differs) {
          begin(5, 16);
          for (float v : o) real(v);
          end();
          s.char_orientation = o;
        }
      }
    }
    set_int(s.ITXCOL, s.colour, 14);
    // Characters above 127 go out in a declared character set that shows
    // them; a run of characters in another set continues as APPEND TEXT.
    std::string run;
    std::int32_t run_set = 0;
    bool first = true;
    // The first part is TEXT with its position; later parts have none and continue where the text
    // stopped.
    auto write_run = [&](bool final_part) {
      set_int(s.ILANGC, run_set, 19);
      set_int(s.IFONTC, s.text_font, 10);
      begin(4, first ? 4 : 6);
      if (first) point(s.cp);
      enumerated(final_part ? 1 : 0, final_part ? "FINAL" : "NOTFINAL");
      string(run);
      end();
      first = false;
      run.clear();
    };
    const std::int32_t count = std::min(n, 254);
    for (std::int32_t k = 0; k < count; ++k) {
      const std::int32_t w = g.op.word[2 + k / 2];
      // The high byte comes first: 0x4142 is 'A', then 'B'.
      const std::int32_t code = (k % 2 == 0 ? w >> 8 : w) & 255;
      auto [set, c] = carried(code, s.text_set);
      if (set == 0) {
        note_error(driver_error(17, 1));
        // The '?' joins the running part's set, so it never splits the text.
        set = run.empty() ? s.text_set : run_set;
      }
      if (!run.empty() && set != run_set) write_run(false);
      run_set = set;
      run += static_cast<char>(c);
    }
    // At least one character was taken, so the last part is never empty and closes the text as
    // FINAL.
    write_run(true);
  }
  s.cp = s.ep;
  s.pen_up = 1;
}

}  // namespace

void reset_drawing() {
  CgmState& s = state();
  s.window = {1, 0.5f, 1, 0.5f};
  s.viewport = {1, 0.5f, 1, 0.5f};
  recompute_mapping();
  // Marked stale although just computed, so that a class 10 instruction can compute it again.
  s.mapping_valid = 0;
  s.pts.clear();
  s.pts.reserve(256);
  s.pen_up = 0;
  s.polygon = 0;
  s.status = 0;
  s.pattern_size = {-1, -1};
  s.design_pair.fill(0);
  s.marker_size = s.metric == 1 ? 0.3f : 0.003f;
  s.text_set = s.national;
}

void reset_attribute_memory() {
  CgmState& s = state();
  // Nothing is taken for granted in a new picture: the first use of each
  // attribute writes it, even with its default value (readers differ in
  // how far they apply the defaults).
  constexpr std::int32_t kUnwritten = -32768;
  s.IPLTYP = s.IPLCOL = s.IMKCOL = s.IFONTC = s.ITXCOL = s.IFACI = kUnwritten;
  s.IFAIS = kUnwritten;
  s.IHTCH = s.IPATT = kUnwritten;
  s.IMKTYP = kUnwritten;
  s.CLWIDT = -1.0f;
  s.CMARSZ = -1.0f;
  s.char_height = -1.0f;
  // Expansion, spacing and orientation start from real values, not an unwritten mark, and so does
  // the character set below: text that agrees with them writes no element for them.
  s.char_expansion = 1.0f;
  s.char_spacing = 0;
  s.char_orientation = {0, 1, 1, 0};
  s.ILANGC = s.national;
  // The pattern table and pattern size start afresh with every picture.
  s.pattern_size = {-1, -1};
  s.design_pair.fill(0);
}

void recompute_mapping() {
  CgmState& s = state();
  // Elements 0 and 2 are scales; window[1] lands on viewport[1] * S. Window {2, 1} with viewport
  // {1, 0.5} gives ax = S / 2 and bx = 0, so x = 1 goes to S / 2.
  s.ax = (s.viewport[0] / s.window[0]) * s.S;
  s.ay = (s.viewport[2] / s.window[2]) * s.S;
  s.bx = s.viewport[1] * s.S - s.window[1] * s.ax;
  s.by = s.viewport[3] * s.S - s.window[3] * s.ay;
  s.mapping_valid = 1;
}

void write_pending() {
  CgmState& s = state();
  if (s.polygon != 0) return;  // a polygon is written whole at its end
  if (s.pts.size() >= 2) {
    write_polyline();
  } else {
    // A single point draws nothing and can go, because an empty buffer restarts at cp.
    s.pts.clear();
  }
}

void restore_user_patterns() {
  // A pattern still being defined is left out; pattern_definition writes it when its last part
  // arrives.
  for (std::int32_t p = 3; p <= 10; ++p)
    if (state().user[static_cast<std::size_t>(p)].complete) write_user_pattern(p);
}

void write_colour_table(std::int32_t first, std::int32_t last) {
  CgmState& s = state();
  if (!s.defaults) flush();
  begin(5, 34);
  index(first);
  if (s.encoding == 2) integer(0);
  // Two bytes of index and three a colour: 770 for all 256.
  explicit_length(3 * (last - first + 1) + 2);
  for (std::int32_t i = first; i <= last; ++i) {
    const auto& c = s.colours[static_cast<std::size_t>(i)];
    colour(c[0], c[1], c[2]);
  }
  end();
  if (!s.defaults) flush();
}

void execute() {
  const GraxState& g = grax_state();
  CgmState& s = state();
  if (s.ended) return;
  // 0x1B8 is class 8, sub-code 11, argument 1: the begin of a solid polygon.
  const std::int32_t w = g.op.word[1];
  const std::int32_t cls = w & 15;
  const std::int32_t sub = (w >> 4) & 15;
  const std::int32_t u = w >> 8;
  if (s.picture_open == 0) {
    // With no picture open, a picture start is handed on directly and a class 10 flush is dropped.
    // Any other instruction opens the picture and is then carried out below.
    if ((cls == 8 && sub == 4) || (cls == 10 && (w >> 4) == 0)) {
      if (cls == 8) picture_start(u);
      return;
    }
    picture_begin();
  }
  switch (cls) {
    case 4:
      switch (sub) {
        case 6: {
          const float m = s.metric == 1 ? 0.3f : 0.003f;
          s.marker_size = s.S * g.op.real(2);
          // A size below about a third of the default becomes the default, so size 0 still gives a
          // marker.
          if (s.marker_size < m / 3.1f) s.marker_size = m;
          break;
        }
        case 7:
          s.text_w = g.op.real(2);
          s.text_h = g.op.real(3);
          break;
        case 8:
        case 9:
          for (int k = 0; k < 4; ++k) s.viewport[k] = g.op.real(2 + k);
          // The old mapping stays in use until a window instruction, or a class 10 one that finds
          // it stale, computes the new one.
          s.mapping_valid = 0;
          break;
        case 10:
        case 11:
          for (int k = 0; k < 4; ++k) s.window[k] = g.op.real(2 + k);
          recompute_mapping();
          break;
        default: break;
      }
      break;
    case 5: point_instruction(sub, mapped(g)); break;
    case 7:
      if (sub == 1) text(u);
      break;
    case 8:
      switch (sub) {
        case 0: marker(u); break;
        case 1:
          s.line_code = u;
          // Numbers above 6 go out negated, 9 as -9, which CGM leaves to private line types.
          s.line_type = u >= 0 && u <= 6 ? kLineTypes[u] : -u;
          break;
        // Two scales: 64 gives 0.5 and 128 gives 1; above that a step adds 1/16, so 143 gives 2.
        case 2: s.line_width = u <= 128 ? static_cast<float>(u) / 128 : static_cast<float>(u - 127) * 0.0625f + 1.0f; break;
        case 4: picture_start(u); break;
        case 8:
        case 9: arc(u); break;
        case 11:
          if (u != 0) {
            polygon_begin(u);
          } else {
            polygon_end();
          }
          break;
        case 12: s.text_set = u; break;
        case 13: s.text_font = u + 1; break;
        default: break;
      }
      break;
    case 10:
      // This resets the drawing state and writes nothing; the next line writes what differs.
      if ((w >> 4) > 0) {
        if (s.mapping_valid == 0) recompute_mapping();
        s.line_type = 1;
        s.line_code = 1;
        s.colour = 1;
        s.line_width = 1.0f;
      } else {
        write_pending();
        flush();
      }
      break;
    case 11:
      switch (sub) {
        case 0: s.colour = g.op.word[2] <= 255 ? g.op.word[2] : 1; break;
        case 1: colour_table(); break;
        case 2: pattern_definition(); break;
        case 6: cell_array(); break;
        default: break;
      }
      break;
    case 12:
      if (sub == 1) {
        // One argument carries both: 9 gives pattern_high 2 and fill_kind 1, which selects
        // hatching.
        s.pattern_high = u / 4;
        s.fill_kind = u % 4;
      } else if (sub == 2) {
        s.line_width = std::max(static_cast<float>(u) / 10, 0.1f);
      }
      break;
    default: break;
  }
}

void draw_to(float x, float y) {
  CgmState& s = state();
  if (s.ended) return;
  if (s.picture_open == 0) picture_begin();
  // Takes the path of a class 5 instruction with sub-code 3, so inside a polygon it adds a vertex.
  // The mapping is read after picture_begin has run.
  point_instruction(3, {s.ax * x + s.bx, s.ay * y + s.by});
}

}  // namespace blm::cgm
