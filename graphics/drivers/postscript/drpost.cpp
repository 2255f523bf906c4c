// PostScript/EPSF driver: entry, output layer, initialisation with the page
// geometry, pages, trailer and control requests.
//
// The file is finished only by page control 255 (the final frame sent before
// release): it writes the trailer with the bounding box and the page count.
// A page control ends the page; the next page begins only when something
// more is sent, so the frame before release adds no empty page.
// The driver never writes anywhere but the descriptor it was given as
// integer option 1; without one it refuses its initialisation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/postscript/numbers.h"
#include "graphics/drivers/postscript/ps.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace blm {

namespace ps {

PsState detail::ps_block;

namespace {

PsState& g_ps = detail::ps_block;

// Bytes collect until a line ends beyond this size or a flush comes.
constexpr std::size_t kBlock = OutBuffer::kCapacity / 2;

constexpr std::int32_t kDefaultColours[16][3] = {
    {255, 255, 255}, {0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},    {0, 255, 255},
    {255, 0, 255},   {255, 255, 0}, {219, 147, 112}, {35, 107, 142}, {255, 127, 0},  {219, 112, 219},
    {204, 127, 50},  {204, 50, 50}, {142, 35, 107}, {165, 42, 42}};

// Characteristics table answered to the inquiry (grey differs in word 17).
constexpr std::int32_t kCharacteristics[24] = {0, 0, 0, 0,  0,  0, 0, 0,   0, 1, 0, 1,
                                               33, 20, 1, 3, 0, 255, 1, 2, 5, 0, 1, 0};

void write_out() {
  PsState& s = g_ps;
  if (s.out.empty()) return;
  if (!s.write_failed && !write_bytes(s.fd, s.out.view())) {
    s.write_failed = true;
    if (s.pending_error == 0) s.pending_error = driver_error(35, 2);
  }
  s.out.clear();
}

// Decimal digits of V (with its sign) ending at END; returns their start.
char* digits_before(char* end, std::int64_t v) {
  std::uint64_t u = v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
  do {
    *--end = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *--end = '-';
  return end;
}

// Appends N characters that hold no line end.
inline void emit(const char* p, std::size_t n) {
  OutBuffer& o = g_ps.out;
  if (o.size + n > OutBuffer::kCapacity) write_out();
  std::memcpy(o.data.get() + o.size, p, n);
  o.size += n;
  g_ps.column += static_cast<std::int32_t>(n);
}

// Real V with N decimals and a blank, formatted straight into the buffer:
// the driver's hottest path.
inline void append_real(float v, int n) {
  OutBuffer& o = g_ps.out;
  if (o.size + kRealRoom > OutBuffer::kCapacity) write_out();
  char* const start = o.data.get() + o.size;
  const auto written = static_cast<std::size_t>(format_real(start, v, n) - start);
  o.size += written;
  g_ps.column += static_cast<std::int32_t>(written);
}

std::int32_t option(const InstructionRegister& ir, int k) { return ir.p[6 + k]; }

std::int32_t mm_to_points(std::int32_t mm) {
  return static_cast<std::int32_t>(mm / 25.4 * 72 + 0.5);
}

void initialise() {
  GraxState& g = grax_state();
  InstructionRegister& ir = g.ir;
  PsState& s = g_ps;
  s = PsState{};
  ir.p[4] = 0;
  ir.p[5] = 0;
  ir.p[6] = 683;
  s.fd = option(ir, 1);
  if (s.fd < 1) {
    // No output file was given, or it could not be created.
    s.pending_error = driver_error(34, 3);
    return;
  }
  s.initialised = true;
  s.national = ir.p[3] & 255;
  s.page_end = option(ir, 2) == 1 ? 0 : 1;
  s.colour = option(ir, 3) == 1 ? 1 : 0;
  std::int32_t p = option(ir, 4);
  if (p > 3 || p < 0) p = 0;
  s.landscape = (p == 0 || p == 2) ? 1 : 0;
  s.pixel = option(ir, 5) != 0 ? 300.0f / static_cast<float>(option(ir, 5)) : 2.0f;
  for (int i = 0; i < 16; ++i) {
    const auto& c = kDefaultColours[i];
    if (s.colour == 1) {
      s.red[i] = c[0], s.green[i] = c[1], s.blue[i] = c[2];
    } else {
      s.red[i] = 30 * c[0] + 59 * c[1] + 11 * c[2];
    }
  }
  s.highest_pattern = s.colour == 1 ? 672 : 24;
  s.margin_x = option(ir, 8) > 0 ? mm_to_points(option(ir, 8)) : 20;
  s.margin_y = option(ir, 9) > 0 ? mm_to_points(option(ir, 9)) : 25;
  std::int32_t W = 0, H = 0;
  if (option(ir, 6) > 0 && option(ir, 7) > 0) {
    W = option(ir, 6), H = option(ir, 7);
  } else {
    static constexpr std::int32_t kPaper[4][2] = {{297, 210}, {210, 297}, {420, 297}, {297, 420}};
    W = kPaper[p][0], H = kPaper[p][1];
  }
  const auto wpt = static_cast<std::int32_t>(W / 25.4 * 72);
  const auto hpt = static_cast<std::int32_t>(H / 25.4 * 72);
  if (s.landscape == 1) {
    s.drawable_w = wpt - 2 * s.margin_y;
    s.drawable_h = hpt - 2 * s.margin_x;
  } else {
    s.drawable_w = wpt - 2 * s.margin_x;
    s.drawable_h = hpt - 2 * s.margin_y;
  }
  const float m = static_cast<float>(std::min(s.drawable_w, s.drawable_h));
  s.S = std::trunc(m / 72 * 300);
  s.chars = {static_cast<float>(s.drawable_w) / m, static_cast<float>(s.drawable_h) / m, 10000.0f,
             s.S / 300 * 0.0254f, s.pixel / (s.S + 0.1f), 5.0f};
  reset_drawing();
  write_prolog();
  s.pages = 0;
}

void inquire() {
  GraxState& g = grax_state();
  const PsState& s = g_ps;
  const std::int32_t ni = std::min<std::int32_t>(std::max(g.ir.p[1], 0), 24);
  const std::int32_t nr = std::min<std::int32_t>(std::max(g.ir.p[3], 0), 6);
  for (std::int32_t i = 1; i <= ni; ++i) g.op.word[i] = kCharacteristics[i - 1];
  if (ni >= 17) g.op.word[17] = s.colour == 1 ? 0 : 1;
  for (std::int32_t r = 1; r <= nr; ++r) g.op.set_reply(r, s.chars[r - 1]);
}

void escape() {
  GraxState& g = grax_state();
  PsState& s = g_ps;
  end_path();
  const std::int32_t number = g.ir.p[1];
  // Between pages the values are only kept: the next page starts with them.
  if (number == 2335 && g.ir.p[2] >= 1) {
    s.line_cap = std::clamp(g.op.word[1], 0, 2);
    if (!s.page_open) return;
    put_int(s.line_cap);
    put_text("SlC");
    line_end();
  } else if (number == 2336 && g.ir.p[2] >= 1) {
    s.line_join = std::clamp(g.op.word[1], 0, 2);
    if (g.ir.p[4] >= 1) s.miter = g.op.reply(1);
    note_reach(s);
    if (!s.page_open) return;
    put_int(s.line_join);
    put_text("SlJ");
    if (g.ir.p[4] >= 1) {
      put_real(s.miter, 3);
      put_text("SmL");
    }
    line_end();
  }
}

void control() {
  GraxState& g = grax_state();
  PsState& s = g_ps;
  const std::int32_t code = g.ir.control & 63;
  if (code == 0) {
    initialise();
    return;
  }
  if (code == 3) {
    g.ir.p[1] = s.pending_error;
    s.pending_error = 0;
    return;
  }
  if (!s.initialised) return;
  switch (code) {
    case 1:
      inquire();
      break;
    case 7:
      end_path();
      s.pen_up = 2;
      flush();
      break;
    case 9:
      escape();
      break;
    default:
      break;
  }
}

}  // namespace

void put(char c) {
  OutBuffer& o = g_ps.out;
  if (o.size == OutBuffer::kCapacity) write_out();
  o.data[o.size++] = c;
  g_ps.column = c == '\n' ? 0 : g_ps.column + 1;
}

void put_text(std::string_view text) {
  for (char c : text) {
    if (c == '^')
      line_break(0);
    else
      put(c);
  }
}

void line_break(std::int32_t limit) {
  if (g_ps.column > limit) line_end();
}

void line_end() {
  put('\n');
  if (g_ps.out.size >= kBlock) write_out();
}

void put_int(std::int32_t v) {
  char buf[24];
  buf[23] = ' ';
  const char* start = digits_before(buf + 23, v);
  emit(start, static_cast<std::size_t>(buf + 24 - start));
}

void put_real(float v, int n) { append_real(v, n); }

void put_chunk(const ChunkForm& form) {
  PsState& s = g_ps;
  constexpr std::int32_t kMost = static_cast<std::int32_t>(std::tuple_size_v<decltype(PsState::buf)>) - 1;
  const std::int32_t n = std::min(s.n, kMost);
  if (n < 1) return;
  const Point* const points = s.buf.data();  // each point, where not counted
  // The counts of the points, of point k at 2k and 2k + 1: those the buffer
  // keeps, or where it does not, those of floats that are snaps all the
  // same.
  const std::int32_t* t = s.tenths.data();
  std::array<std::int32_t, 2 * kMost + 2> recovered;
  bool counted = s.counted >= n;
  if (!counted) {
    floats_from_counts(s);
    static_assert(sizeof(Point) == 2 * sizeof(float));
    counted = snapped_tenths(&points[1].x, static_cast<std::size_t>(2 * n), recovered.data() + 2);
    t = recovered.data();
  }
  // Room for the whole chunk, its line ends included, so that everything
  // goes straight into the buffer: two numbers and a word on the first line,
  // the steps, the count, two numbers and a word on the last.
  const auto count = static_cast<std::size_t>(2 * (n - 1));
  OutBuffer& o = s.out;
  if (o.size + (count + 6) * (kRealRoom + 1) + form.op.size() > OutBuffer::kCapacity) write_out();
  char* const base = o.data.get();
  char* p = base + o.size;
  std::ptrdiff_t line = static_cast<std::ptrdiff_t>(o.size) - s.column;  // where the line began
  // A line end, after which the block is written out when it is beyond
  // its size, as line_end does.
  const auto end_line = [&] {
    *p++ = '\n';
    if (static_cast<std::size_t>(p - base) >= kBlock) {
      o.size = static_cast<std::size_t>(p - base);
      write_out();
      p = base;
    }
    line = p - base;
  };
  if (form.start) {
    if (counted) {
      p = put_step(p, t[2]);
      p = put_step(p, t[3]);
    } else {
      p = format_real(p, points[1].x, 1);
      p = format_real(p, points[1].y, 1);
    }
    std::memcpy(p, "RvS", 3);
    p += 3;
    end_line();
  }
  if (form.flag != '\0') {
    p[0] = form.flag;
    p[1] = ' ';
    p += 2;
  }
  if (counted) {
    // The line end is written in any case and kept when the line is full.
    const char* full = base + line + 63;  // the line is full beyond it
    const auto end_if_full = [&] {
      const bool ends = p > full;
      *p = '\n';
      p += ends ? 1 : 0;
      full = ends ? p + 63 : full;
    };
    std::int32_t k = n;  // the steps to points k down to 2 are left
    std::array<std::uint32_t, 2 * kMost + 2> index;
    if (n >= 3 && step_indices(t, n, index.data())) {
      for (const std::uint32_t* q = index.data() + 2 * n; q != index.data() + 4; q -= 2) {
        p = put_step_at(p, q[0]);
        p = put_step_at(p, q[1]);
        end_if_full();
      }
      k = 2;
    }
    for (const std::int32_t* q = t + 2 * k; q != t + 2; q -= 2) {
      p = put_step(p, q[0] - q[-2]);
      p = put_step(p, q[1] - q[-1]);
      end_if_full();
    }
    line = full - 63 - base;
  } else if (n >= 2) {
    // The steps in the order they are written, then their rounding for all
    // of them at once.
    std::array<float, 2 * kMost> v;
    std::array<std::int32_t, 2 * kMost> whole, tenth;
    for (std::int32_t k = n, i = 0; k >= 2; --k, i += 2) {
      v[static_cast<std::size_t>(i)] = points[k].x - points[k - 1].x;
      v[static_cast<std::size_t>(i) + 1] = points[k].y - points[k - 1].y;
    }
    split_tenths(v.data(), count, whole.data(), tenth.data());
    for (std::size_t i = 0; i < count; i += 2) {
      p = put_tenths(p, v[i], whole[i], tenth[i]);
      p = put_tenths(p, v[i + 1], whole[i + 1], tenth[i + 1]);
      if ((p - base) - line > 63) {
        *p++ = '\n';
        line = p - base;
      }
    }
  }
  p = put_step(p, 10 * (n - 1));  // the count of steps, a whole number
  if (form.relative) {
    if ((p - base) - line > 60) end_line();
    if (counted && s.last_counted) {
      p = put_step(p, t[2] - s.last_tenths[0]);
      p = put_step(p, t[3] - s.last_tenths[1]);
    } else {
      const Point first = point_at(s, 1);
      p = format_real(p, first.x - s.last_written.x, 1);
      p = format_real(p, first.y - s.last_written.y, 1);
    }
  }
  std::memcpy(p, form.op.data(), form.op.size());
  p += form.op.size();
  end_line();
  o.size = static_cast<std::size_t>(p - base);
  s.column = 0;
}

void put_hex(std::int32_t byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  put(kHex[(byte >> 4) & 15]);
  put(kHex[byte & 15]);
}

void take_back() {
  if (!g_ps.out.empty()) {
    --g_ps.out.size;
    --g_ps.column;
  }
}

void flush() { write_out(); }

void page_start() {
  PsState& s = g_ps;
  ++s.pages;
  s.page_open = true;
  put_text("%%Page: ? ");
  put_int(s.pages);
  take_back();
  line_end();
  if (s.landscape == 1) {
    put_text("%%PageOrientation: Landscape");
    line_end();
  }
  put_text("PgSta");
  line_end();
  put_int(s.line_cap);
  put_text("SlC ");
  put_int(s.line_join);
  put_text("SlJ ");
  put_real(s.miter, 3);
  put_text("SmL");
  line_end();
  s.width_cur = -1.0f;
  s.dash_cur = -1.0f;
  s.colour_cur = -1;
  s.type_cur = 999;
  for (auto& u : s.user) u.written = 0;
  s.font_defined.fill(0);
  s.pen_up = 2;
  flush();
}

void page_control(std::int32_t value) {
  PsState& s = g_ps;
  end_path();
  if (s.page_open) {
    put_text("PgEnd");
    line_end();
    s.page_open = false;
  }
  if (value != 255) {
    flush();
    return;
  }
  put_text("%%Trailer");
  line_end();
  put_text("Rv$End Rv$Ps restore");
  line_end();
  put_text("%%BoundingBox: ");
  if (s.bx_min > s.bx_max || s.by_min > s.by_max) {
    // Nothing was drawn: an empty box rather than an inverted one.
    for (int i = 0; i < 4; ++i) put_int(0);
  } else {
    // The points drawn through grown by the reach of the strokes, on the
    // page (0.24 points a unit, turned for landscape), rounded outward: the
    // box holds every mark.
    const double x0 = s.bx_min - s.reach, x1 = s.bx_max + s.reach;
    const double y0 = s.by_min - s.reach, y1 = s.by_max + s.reach;
    const auto down = [](double v) { return static_cast<std::int32_t>(std::floor(v)); };
    const auto up = [](double v) { return static_cast<std::int32_t>(std::ceil(v)); };
    if (s.landscape == 1) {
      const double top = s.drawable_w + s.margin_y;
      put_int(down(s.margin_x + 0.24 * y0));
      put_int(down(top - 0.24 * x1));
      put_int(up(s.margin_x + 0.24 * y1));
      put_int(up(top - 0.24 * x0));
    } else {
      put_int(down(s.margin_x + 0.24 * x0));
      put_int(down(s.margin_y + 0.24 * y0));
      put_int(up(s.margin_x + 0.24 * x1));
      put_int(up(s.margin_y + 0.24 * y1));
    }
  }
  take_back();
  line_end();
  put_text("%%Pages: ");
  put_int(s.pages);
  take_back();
  line_end();
  flush();
}

}  // namespace ps

namespace {

// A failed write is the failure of every instruction after it.
inline void answer_failed_write(const ps::PsState& s, OperandBlock& op) {
  if (s.write_failed && op.status == 0) op.status = driver_error(35, 2);
}

// Everything but the quick draw, out of line so that the quick draw keeps a
// small frame.
[[gnu::noinline]] void operate(std::int32_t operation) {
  ps::PsState& s = ps::state();
  if (operation == 2) {
    if (!s.initialised) return;
    ps::execute();
    answer_failed_write(s, grax_state().op);
  } else if (operation == 4) {
    ps::control();
  }
}

}  // namespace

void DRPOST(std::int32_t& operation) {
  ps::PsState& s = ps::state();
  OperandBlock& op = grax_state().op;
  if (operation == 2 && s.initialised && ps::quick_draw(op, s)) return answer_failed_write(s, op);
  operate(operation);
}

std::int32_t post_draws(const DrawPoint* p, std::int32_t n, std::int32_t& status) {
  ps::PsState& s = ps::state();
  if (!s.initialised) return n;
  for (std::int32_t i = 0; i < n;) {
    // Quick draws write nothing, so they fail no write: a run of them goes
    // up to the end of the path buffer at once.
    if (!s.write_failed && ps::quick_draws_possible(s)) {
      const std::int32_t k = std::min(n - i, 100 - s.n);
      ps::quick_draws_to(p + i, k, s);
      i += k;
      continue;
    }
    if (!ps::quick_draw_to(p[i].x, p[i].y, s)) ps::draw_to(p[i].x, p[i].y);
    ++i;
    if (s.write_failed) {
      status = driver_error(35, 2);
      return i;
    }
  }
  return n;
}

}  // namespace blm
