// Fill patterns, user patterns, pixel rows and images of the PostScript
// driver, with the run-length coding of their colour indices.
//
// Built-in patterns are the 26 designs of the prolog's Ppat (12 designs,
// their complements, all-off and all-on); in colour mode a fill mode of 128
// and above picks a design and a pair of the eight basic colours, one
// design per colour component. User patterns 3..7 travel coded as strings
// that the prolog's UnP decodes.
#include <algorithm>
#include <cmath>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/postscript/ps.h"
#include "graphics/kernel/state.h"

namespace blm::ps {

namespace {

// Basic colours as bits (1 red, 2 green, 4 blue): white, black, red, green,
// blue, cyan, magenta, yellow.
constexpr std::int32_t kBasic[8] = {7, 0, 1, 2, 4, 6, 5, 3};

// An index outside 0 to 255 becomes 1 instead of the nearest bound, so 300 and -4 both read entry
// 1 and the table lookups stay in range.
std::int32_t clamp_index(std::int32_t i) { return (i > 255 || i < 0) ? 1 : i; }

// The count kept here lets pixel_row decide when its open block has grown long enough to be closed
// and begun again.
void code_byte(std::int32_t b) {
  put_hex(b);
  ++state().block_bytes;
}

// Grey coding: a literal for each change of value, runs of repetitions as
// 128 + count (255 for each full run of 127).
struct GreyCoder {
  std::int32_t last = -1, repeats = 0;
  void add(std::int32_t index) {
    // In grey mode the red table holds sums up to 25500 (see colour_table), so this gives 0 to 127
    // and leaves 128 and above free for runs.
    const std::int32_t v = state().red[clamp_index(index)] / 200;
    if (v != last) {
      // A waiting run repeats the literal before it, so it must go out before the new literal
      // does.
      if (repeats > 0) code_byte(128 + repeats);
      repeats = 0;
      code_byte(v);
      line_break(70);
      last = v;
    } else if (++repeats == 127) {
      // A full run goes out at once, because 128 + 127 is the largest byte. The value in last
      // stays, so further equal cells begin another run without a new literal.
      code_byte(255);
      line_break(70);
      repeats = 0;
    }
  }
  // Repeats are held back until the value changes, so without this call a string that ends in
  // equal cells would lose its tail.
  void finish() {
    if (repeats > 0) code_byte(128 + repeats);
    repeats = 0;
  }
};

// Colour coding of a whole string: red, green and blue interleaved pixel by
// pixel, each component with its own literals and runs.
void code_colour(const std::int32_t* cells, std::int32_t n) {
  const PsState& s = state();
  const std::array<const std::array<std::int32_t, 256>*, 3> table{&s.red, &s.green, &s.blue};
  // Each counter holds how many coming pixels the component's last run already covers. For halved
  // reds 10, 10, 10 the output is literal 10 at the first pixel, 130 at the second and nothing at
  // the third.
  std::int32_t counter[3] = {0, 0, 0}, last[3] = {-1, -1, -1};
  for (std::int32_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) {
      if (counter[c] > 0) {
        --counter[c];
        continue;
      }
      const std::int32_t v = (*table[c])[clamp_index(cells[i])] / 2;
      if (v == last[c]) {
        // The run includes the present cell, so a single repeat is written as 129.
        std::int32_t run = 1;
        while (run < 127 && i + run < n && (*table[c])[clamp_index(cells[i + run])] / 2 == v) ++run;
        code_byte(128 + run);
        counter[c] = run - 1;
      } else {
        code_byte(v);
        last[c] = v;
      }
    }
    line_break(70);
  }
}

// Both coders start afresh on each call and carry no run over, so a row sent in several pieces is
// coded piece by piece.
void code_cells(const std::int32_t* cells, std::int32_t n) {
  if (state().colour == 1) {
    code_colour(cells, n);
  } else {
    GreyCoder coder;
    for (std::int32_t i = 0; i < n; ++i) coder.add(cells[i]);
    coder.finish();
  }
}

// The first error is kept; a later one does not overwrite it.
void refuse(std::int32_t code) {
  GraxState& g = grax_state();
  if (g.op.status == 0) g.op.status = code;
}

}  // namespace

// A definition may be spread over several operations. Word 2 holds the pattern number plus 256
// times a flag that more cells follow: 259 is pattern 3 with more to come, 3 ends it. Between
// calls def_slot and def_progress remember the place.
void define_user_pattern() {
  GraxState& g = grax_state();
  PsState& s = state();
  const std::int32_t first = g.op.word[2];
  const std::int32_t p = first % 256;
  if (s.def_progress == 0) {
    const std::int32_t nx = std::min(g.op.word[3], 1024);
    if (p < 3 || p > 7 || nx <= 0 || g.op.word[4] <= 0) {
      // Only patterns 3..7 exist, and a pattern needs cells.
      refuse(driver_error(11, 2));
      return;
    }
    UserPattern& u = s.user[static_cast<std::size_t>(p - 3)];
    u.nx = nx;
    // The row count is cut so that nx * ny stays within 1024 cells; 100 columns allow at most 10
    // rows.
    u.ny = std::max(1, std::min(g.op.word[4], 1024 / nx));
    u.written = 0;
    s.def_slot = p - 3;
    // Cells are stored from index 1, because 0 in def_progress means that no definition is under
    // way. write_user_pattern skips the first element for the same reason.
    s.def_progress = 1;
  }
  if (s.def_slot < 0) return;
  UserPattern& u = s.user[static_cast<std::size_t>(s.def_slot)];
  for (std::int32_t k = 5; k <= g.op.count; ++k) {
    if (s.def_progress > 1024) break;
    const std::int32_t cell = g.op.word[k];
    u.cell[static_cast<std::size_t>(s.def_progress++)] = cell > 255 ? 1 : cell;
  }
  if (first / 256 == 0) {
    s.def_progress = 0;
    s.def_slot = -1;
  }
}

// The cells are coded through the present colour tables, so the written mark holds until the
// pattern is redefined or colour_table clears it.
void write_user_pattern(std::int32_t p) {
  PsState& s = state();
  UserPattern& u = s.user[static_cast<std::size_t>(p - 3)];
  put_int(p - 3);
  put('<');
  code_cells(u.cell.data() + 1, u.nx * u.ny);
  put_text("> ");
  put_int(u.nx * u.ny);
  put_text("UdP");
  line_end();
  u.written = 1;
}

bool user_pattern_defined(std::int32_t p) {
  const UserPattern& u = state().user[static_cast<std::size_t>(p - 3)];
  return u.nx > 0 && u.ny > 0;
}

// Paints the box gathered by add_polygon_point through the polygon as clip path. The path must be
// written first, since ClP works on it.
void pattern_fill() {
  PsState& s = state();
  const std::int32_t f = s.fill_mode;
  const bool user = f < 128;
  const float r = s.pixel;
  float cx = 8 * r, cy = 8 * r;
  std::int32_t nx = 0;
  if (user) {
    nx = s.user[static_cast<std::size_t>(f - 3)].nx;
    cx = static_cast<float>(nx) * r;
    cy = static_cast<float>(s.user[static_cast<std::size_t>(f - 3)].ny) * r;
  }
  write_path_unfilled();
  // The origin is a multiple of the cell size, so neighbouring polygons share one pattern grid.
  // With cx 24, px_min 50 and px_max 100, x0 is 48 and 3 columns cover the width.
  const float x0 = std::trunc(s.px_min / cx) * cx;
  const auto columns = static_cast<std::int32_t>((s.px_max - x0 + 1) / cx) + 1;
  float y0 = 0;
  std::int32_t rows = 0;
  if (user) {
    // User patterns count their rows down from the first cell edge above the box, built-in ones up
    // from the edge below it. Rows are pixel rows, not whole cells.
    y0 = std::trunc(s.py_max / cy + 1) * cy;
    rows = static_cast<std::int32_t>((y0 - s.py_min) / r) + 1;
  } else {
    y0 = std::trunc(s.py_min / cy) * cy;
    rows = static_cast<std::int32_t>((s.py_max - y0 + 1) / r) + 1;
  }
  put_text("ClP ");
  put_int(columns);
  put_real(x0, 1);
  put_real(y0, 1);
  if (user) {
    put_int(f - 3);
    put_int(nx);
  } else if (s.colour == 1) {
    const std::int32_t i = f - 128;
    // q is the design and t numbers the colour pairs (a, b) with b from 1 to a. Mode 157 gives i
    // 29, q 5, t 2, hence a 2 and b 1: red and white.
    const std::int32_t q = i % 24, t = i / 24 + 1;
    std::int32_t a = 1;
    while (t > a * (a + 1) / 2) ++a;
    const std::int32_t b = t - a * (a - 1) / 2;
    const std::int32_t ca = kBasic[std::min(a, 7)], cb = kBasic[b - 1];
    for (std::int32_t bit : {1, 2, 4}) {
      const bool in_a = (ca & bit) != 0, in_b = (cb & bit) != 0;
      // A component in both colours is all-on, in neither all-off; in cb alone it takes the
      // design, in ca alone the complement. For red and white with q 5 this writes 25, 5, 5.
      put_int(in_a && in_b ? 25 : (in_b ? q : (in_a ? (q + 12) % 24 : 24)));
    }
  } else {
    put_int(f - 128);
  }
  put_int(rows);
  put_text(user ? "Fudf" : "Fpdf");
  line_end();
}

void pixel_row() {
  GraxState& g = grax_state();
  PsState& s = state();
  const std::int32_t n = g.op.count - 3;
  if (n <= 0) return;
  const std::int32_t* cells = &g.op.word[4];
  // Inside an image one string may span several operations: it opens at the first cells and closes
  // once image_row cells have come, as with pieces of 200, 200 and 100 for a row of 500.
  if (s.image_mode == 1) {
    if (s.image_count == 0) put('<');
    code_cells(cells, n);
    s.image_count += n;
    if (s.image_count >= s.image_row) {
      put_text("> PhP");
      line_end();
      s.image_count = 0;
    }
    return;
  }
  if (s.image_pending == 0) {
    end_path();
    put_text("PsS");
    line_end();
    s.image_pending = 1;
    s.block_bytes = 0;
  } else if (s.block_bytes > 10000) {
    // The length is tested between rows, so a row's string is not broken by the new block.
    put_text("PxE PsS");
    line_end();
    s.block_bytes = 0;
  }
  const float r = s.pixel;
  const float x = static_cast<float>(g.op.word[2]) * r, y = static_cast<float>(g.op.word[3]) * r;
  put_real(x, 1);
  put_real(y, 1);
  put('<');
  code_cells(cells, n);
  put_text("> ");
  put_int(n);
  put_text("PxW");
  line_end();
  widen_box(x, y);
  widen_box(x + static_cast<float>(n) * r, y + r);
  s.pen_up = 2;
}

void image_begin() {
  GraxState& g = grax_state();
  PsState& s = state();
  end_path();
  const float r = s.pixel;
  s.image_row = std::max(g.op.word[4], 1);
  s.image_count = 0;
  s.image_mode = 1;
  const float w = static_cast<float>(g.op.word[4]) * static_cast<float>(g.op.word[6]) * r;
  const float h = static_cast<float>(g.op.word[7]) * r;
  const auto x = static_cast<std::int32_t>(static_cast<float>(g.op.word[2]) * r + 0.5f);
  const float bottom = static_cast<float>(g.op.word[3]) * r;
  const float top = static_cast<float>(g.op.word[5]) * h + bottom;
  // The origin is the lower edge of the topmost row: with bottom 100 and 10 rows of height 4, top
  // is 140 and y is 136.
  const auto y = static_cast<std::int32_t>(top - h + 0.5f);
  put_real(w, 3);
  put_real(h, 3);
  put_int(x);
  put_int(y);
  put_int(s.image_row);
  put_text("PhS");
  line_end();
  widen_box(static_cast<float>(x), bottom);
  widen_box(static_cast<float>(x) + w, top);
}

void image_end() {
  PsState& s = state();
  put_text("PxE");
  line_end();
  s.pen_up = 2;
  s.image_mode = 0;
}

}  // namespace blm::ps
