// The drawing interpreter of the screen and printer drivers.
//
// Pen state: 2 after a move, a flush or a marker (the next draw starts a
// new polyline at the current point); 0 while a polyline is being drawn;
// 1 directly after a text with left justification, whose end is where the
// next such text continues.
//
// Lines are batched: consecutive draws with unchanged attributes collect in
// one polyline of at most 200 points, which goes out when an attribute
// changes, the buffer is full, the pen moves or a flush comes. A polygon
// keeps all its vertices, however many.
#include <algorithm>
#include <cmath>

#include "graphics/drivers/gdi/gdi.h"
#include "graphics/kernel/state.h"

namespace blm::gdi {

namespace {

// The 200th stored point also opens the next polyline: after the flush at the limit, line_to
// starts again from the current point, so a long line shows no gap.
constexpr std::size_t kLinePoints = 200;
constexpr std::size_t kPolygonVertices = 1 << 20;  // far beyond any polygon the kernel sends
constexpr std::size_t kRowPiece = 200;

// Direction of (x, y) in degrees by the drivers' rule.
double angle_of(double x, double y) {
  // A direction shorter than one unit in both axes has no angle and gives -1. lay_out_text does
  // not meet it, because its cross product is 0 for such a baseline and it returns earlier.
  if (std::fabs(x) < 1 && std::fabs(y) < 1) return -1.0;
  double a = std::atan2(y, x) * 180.0 / 3.14159265358979;
  if (a < 0) a += 360;
  // Values just under a full turn fold to 0. Otherwise 359.998 would be cut to 359 whole degrees
  // in lay_out_text and give an escapement of 3590 in place of 0.
  if (a > 359.995) a = 0;
  return a;
}

}  // namespace

Drawing::Drawing(Kind kind, Primitives& out) : kind_(kind), out_(out) { reset(0); }

// The bound grows with the triangular number of max, capped at 26: max 1 gives 24, and max 26 or
// more gives 351 * 24 = 8424. fill_mode compares pattern numbers with pattern_limit.
std::int32_t Drawing::pattern_limit_for(std::int32_t max) {
  const std::int32_t k = std::min(max, 26);
  return (k * (k + 1) / 2) * 24;
}

// Restores the defaults without sending anything, so pending points and vertices are dropped.
// transform_valid goes false, which makes the next begin_picture compute the scales.
void Drawing::reset(std::int32_t language) {
  np_ = cp_ = ep_ = aux_ = {};
  window_ = {1, 0.5f, 1, 0.5f};
  viewport_ = {1, 0.5f, 1, 0.5f};
  transform_valid = false;
  aspect = 1;
  pen_state = 0;
  picture_open = 0;
  drawing_mode = 0;
  fill_mode_ = 0;
  fill_high_ = 0;
  colour = 1;
  line_type = 1;
  line_width = 0;
  language_ = language;
  font_ = 0;
  hj_ = 0;
  width_fraction_ = 0.7f;
  height_fraction_ = 0.5f;
  line_.clear();
  polygon_.clear();
  // A line width is never negative, so -1 makes the first line_to see a change and take over the
  // current attributes.
  poly_colour_ = poly_type_ = poly_width_ = -1;
  continuation_ = {};
  text_angle_ = 0;
  marker_half = 0;
  page_empty = true;
  snapshot_ = {};
}

// The first number of each pair is an extent, the second a centre: the window centre lands on the
// viewport centre. The added 0.5 turns the later truncation by ti into rounding for positive
// coordinates. A window extent of 0 gives scale 0, which puts every point at the viewport centre
// instead of dividing by zero.
void Drawing::compute_transformation() {
  xs_ = window_[0] != 0 ? (viewport_[0] / window_[0]) * S : 0;
  ys_ = window_[2] != 0 ? (viewport_[2] / window_[2]) * Sy : 0;
  xo_ = viewport_[1] * S - window_[1] * xs_ + 0.5f;
  yo_ = viewport_[3] * Sy - window_[3] * ys_ + 0.5f;
  transform_valid = true;
}

// The value sits above the low eight bits of the instruction word. For a word of -256 the
// arithmetic form gives -1, the logical one 16777215.
std::int32_t Drawing::value_u(std::int32_t w, bool arithmetic) const {
  return arithmetic ? (w >> 8) : static_cast<std::int32_t>(static_cast<std::uint32_t>(w) >> 8);
}

void Drawing::flush() {
  // An open polygon comes before any line. It is filled with the colour current now, so callers
  // that change the colour must flush first.
  if (fill_mode_ >= 1) {
    if (!polygon_.empty()) {
      out_.fill(polygon_, colour, fill_mode_);
      touch();
    }
    polygon_.clear();
    fill_mode_ = 0;
  } else if (line_.size() >= 2) {
    // Sent with the attributes taken over when the line was begun, since the current ones may have
    // changed after its last point.
    out_.polyline(line_, poly_colour_, poly_type_, poly_width_);
  } else {
    // Staying in state 1 here matters for text(), which flushes first and must still find that it
    // follows a left-justified text. A single stored point also stays, so callers that need an
    // empty buffer clear it themselves.
    return;  // nothing to end: the pen state stays
  }
  line_.clear();
  pen_state = 2;
}

// Unlike flush(), this leaves an open polygon and its fill mode alone.
void Drawing::flush_polyline() {
  if (line_.size() >= 2) {
    out_.polyline(line_, poly_colour_, poly_type_, poly_width_);
    line_.clear();
    pen_state = 2;
  }
}

void Drawing::start_polyline_at_current() {
  line_.clear();
  line_.push_back({ti(cp_.x), ti(cp_.y)});
}

void Drawing::line_to() {
  // The flush must precede the new values, because the pending line still goes out with the old
  // ones. It also sets the pen state to 2, so the draw below begins a new polyline with the
  // current point.
  if (line_width != poly_width_ || colour != poly_colour_) {
    flush();
    poly_width_ = line_width;
    poly_colour_ = colour;
  }
  if (line_.size() >= kLinePoints) flush();
  if (line_type != poly_type_) {
    flush();
    poly_type_ = line_type;
  }
  // After a move to A, draws to B and C collect as A, B, C: the first draw puts A in the buffer,
  // the second finds state 0 and only appends.
  if (pen_state == 1 || pen_state == 2) {
    flush();
    start_polyline_at_current();
  }
  line_.push_back({ti(np_.x), ti(np_.y)});
  pen_state = 0;
  cp_ = np_;
}

// Transforms the operand once and then stores it by sub: 3 draws, 0 to 2 move, 5 sets the end of
// the text baseline and 9 the point that gives the text's up direction. The last two leave the
// current point alone.
void Drawing::position(std::int32_t sub) {
  const OperandBlock& op = grax_state().op;
  np_ = {xs_ * op.real(2) + xo_, ys_ * op.real(3) + yo_};
  if (sub == 3) {
    touch();
    if (fill_mode_ == 0) {
      line_to();
    } else {
      // While a fill is open, draws add vertices instead of line points, and the pen state is not
      // touched.
      if (polygon_.size() < kPolygonVertices) polygon_.push_back({ti(np_.x), ti(np_.y)});
      cp_ = np_;
    }
  } else if (sub >= 0 && sub <= 2) {
    cp_ = np_;
    if (fill_mode_ == 0) pen_state = 2;
  } else if (sub == 5) {
    ep_ = np_;
  } else if (sub == 9) {
    aux_ = np_;
  }
}

void Drawing::marker_size(float ndc) {
  const double m = static_cast<double>(metres_per_ndc) * 1000;  // millimetres per NDC unit
  double s = m * ndc;
  // Sizes below half a millimetre, 0 included, become 2.5 mm.
  if (s < 0.5) s = 2.5;
  // With 200 mm per NDC unit, S = 1024 and a size of 0.03125, s is 6.25 mm, which is 32 device
  // units and a half size of 16. An unknown device scale (m of 0) gives 0.
  marker_half = m > 0 ? ti(ti(s / m * S) / 2) : 0;
}

void Drawing::marker(std::int32_t type) {
  // Pending output must leave before the line attributes below are overwritten.
  flush();
  poly_colour_ = colour;
  poly_type_ = 1;
  poly_width_ = 0;
  const std::int32_t px = ti(cp_.x), py = ti(cp_.y), h = marker_half;
  for (const MarkerStroke& s : marker_strokes(type)) {
    // Strokes lie on a grid of 0 to 4 with its centre at 2. With px = 100 and h = 10, gx of 0, 2
    // and 4 give 80, 100 and 120.
    const gui::Point p{px + s.gx * h - 2 * h, py + s.gy * h - 2 * h};
    if (!s.draw) {
      flush();
      // flush() keeps a lone point, so the buffer is emptied here; otherwise that point would be
      // joined to the new stroke.
      line_.clear();
    }
    line_.push_back(p);
  }
  flush();
  pen_state = 2;
  touch();
}

// (bx, by) is the baseline vector and (ux, uy) the up vector, both relative to the current point.
// Returns the width reported by the output, or 0 when nothing can be laid out. With draw false it
// only measures and leaves pen state and continuation alone.
std::int32_t Drawing::lay_out_text(std::span<const std::int32_t> chars, std::int32_t bx,
                                   std::int32_t by, std::int32_t ux, std::int32_t uy, bool draw) {
  const std::int32_t count = static_cast<std::int32_t>(chars.size());
  // At least 1, so that the divisions below hold for a zero baseline.
  const double L = std::max(std::sqrt(double(bx) * bx + double(by) * by), 1.0);
  const double a = count > 0 ? L / count : L;
  const double c = double(bx) * uy - double(by) * ux;
  // c / L is the distance of the up point from the baseline. For a baseline of (100, 0) and an up
  // vector of (0, 40), c is 4000 and h is 4000 / 100 * 0.5 = 20.
  const std::int32_t h = ti(c / L * height_fraction_);
  // An up point on the baseline or clockwise from it gives no text.
  if (h < 1 || c < 1) return 0;
  const double angle = angle_of(bx, by);
  // Whole degrees in tenths: 30.7 degrees becomes 300.
  const std::int32_t escapement = 10 * ti(angle);
  const double radians = angle * 3.14159265358979 / 180;
  const std::int32_t alignment = ti(hj_ * 1000);
  std::vector<std::int32_t> text(chars.begin(), chars.end());
  if (language_ >= 2)
    for (std::int32_t& ch : text) ch = national(ch, language_);
  gui::Point ref;
  if (pen_state == 1 && draw) {
    ref = continuation_;
  } else {
    // The gap after the last character does not count for justification. Ten characters on a
    // length of 100 with a width fraction of 0.7 use about 97.
    const double f = L - (1 - width_fraction_) * a;
    ref = {ti(bx * f / L * hj_ + cp_.x), ti(by * f / L * hj_ + cp_.y)};
  }
  const std::int32_t w = out_.text(text, ref.x, ref.y, colour, font_, h, alignment, escapement, draw);
  if (draw) {
    text_angle_ = static_cast<float>(radians);
    if (hj_ == 0) {
      // The end comes from the measured width, not from the baseline, so the next text joins the
      // characters as they really came out.
      continuation_ = {ref.x + ti(std::cos(radians) * w), ref.y + ti(std::sin(radians) * w)};
      pen_state = 1;
    } else {
      pen_state = 2;
    }
  }
  return w;
}

void Drawing::text(std::int32_t count) {
  const OperandBlock& op = grax_state().op;
  // Two characters a word, the first in bits 8..15.
  std::vector<std::int32_t> chars;
  // Bounded by the words the block really holds. A count of 5 needs three words, and the low byte
  // of the third is skipped in the loop.
  const std::int32_t words = std::min<std::int32_t>((std::max(count, 0) + 1) / 2,
                                                    std::max(op.count - 1, 0));
  for (std::int32_t k = 0; k < words && k + 2 <= OperandBlock::kWords; ++k) {
    const std::int32_t w = op.word[2 + k];
    chars.push_back((w >> 8) & 255);
    if (static_cast<std::int32_t>(chars.size()) < count) chars.push_back(w & 255);
  }
  flush();
  line_.clear();
  touch();
  const std::int32_t bx = ti(ep_.x - cp_.x), by = ti(ep_.y - cp_.y);
  const std::int32_t ux = ti(aux_.x - cp_.x), uy = ti(aux_.y - cp_.y);
  lay_out_text(chars, bx, by, ux, uy, true);
  // The current point goes to the end of the baseline even if no text came out.
  cp_ = ep_;
}

// Replaces the stored baseline end and up point, so a later text() needs both positions set again.
// The current point stays.
std::int32_t Drawing::text_extent(std::span<const std::int32_t> chars, float bx, float by, float ux,
                                  float uy) {
  flush();
  ep_ = {bx, by};
  aux_ = {ux, uy};
  return lay_out_text(chars, ti(bx), ti(by), ti(ux), ti(uy), false);
}

void Drawing::fill_mode(std::int32_t u) {
  // Any fill instruction ends an open fill, whatever its value; only with none open does the value
  // choose a new mode.
  if (fill_mode_ >= 1) {
    if (!polygon_.empty()) out_.fill(polygon_, colour, fill_mode_);
    polygon_.clear();
    line_.clear();
    pen_state = 2;
    fill_mode_ = 0;
    touch();
    return;
  }
  if (u == 0) return;
  touch();
  // On a screen any drawing mode but 0 forces a solid fill, on the other kind only mode 1.
  const bool solid_by_mode = kind_ == Kind::screen ? drawing_mode != 0 : drawing_mode == 1;
  std::int32_t mode = 0;
  if (u == 2) {
    mode = 0;
  } else if (u == 1 || solid_by_mode) {
    mode = 1;
  } else if (u < 128) {
    mode = 0;
  } else {
    // The high part extends the pattern number. With fill_high_ 1 and u 130, p is 258 and counts
    // as pattern 131, which must not exceed pattern_limit. Mode 0 means the draws come out as
    // lines.
    const std::int32_t p = fill_high_ * 128 + u;
    mode = p - 127 <= pattern_limit ? p : 0;
  }
  // Must run before the new mode is set, since flush() would otherwise take the polygon branch and
  // leave the line unsent.
  if (line_.size() >= 2) flush();
  fill_mode_ = mode;
  polygon_.clear();
}

void Drawing::colour_representation() {
  const OperandBlock& op = grax_state().op;
  const std::int32_t first = op.word[2];
  // Word 2 is the first index and the triples start at word 3, so a count of 8 holds two colours.
  const std::int32_t n = (op.count - 2) / 3;
  if (max_colour == 1 || first > max_colour || n <= 0) return;
  // What was drawn before the change has to go out under the old colour table.
  flush();
  std::vector<std::int32_t> rgb;
  for (std::int32_t k = 0; k < 3 * n && 3 + k <= OperandBlock::kWords; ++k) rgb.push_back(op.word[3 + k]);
  out_.set_colours(first, rgb, std::min(n, max_colour - first + 1));
}

void Drawing::pixel_row() {
  const OperandBlock& op = grax_state().op;
  flush();
  const std::int32_t x = op.word[2], y = op.word[3];
  // Position and colour indices are used as they come, without the window transformation; the
  // pixels start at word 4.
  const std::int32_t n = std::min(op.count, OperandBlock::kWords) - 3;
  if (n <= 0) return;
  if (drawing_mode == 0) {
    std::vector<std::int32_t> indices;
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t i = op.word[4 + k];
      indices.push_back(i > max_colour ? 1 : i);
    }
    // A row of 450 pixels goes out as 200 at x, 200 at x + 200 and 50 at x + 400.
    for (std::size_t at = 0; at < indices.size(); at += kRowPiece) {
      const std::size_t len = std::min(kRowPiece, indices.size() - at);
      out_.pixel_row(x + static_cast<std::int32_t>(at), y,
                     std::span<const std::int32_t>(indices).subspan(at, len));
    }
  } else {
    // In the other drawing modes the row becomes one line over the same n pixels in the erase
    // colour.
    const gui::Point line[2] = {{x, y}, {x + n - 1, y}};
    out_.polyline(line, host_ != nullptr ? host_->erase_colour() : 0, 1, 0);
  }
}

// Does not flush: a pending line keeps its own stored attributes, and the next draw notices the
// change.
void Drawing::begin_picture(std::int32_t v) {
  picture_open = v;
  if (host_ != nullptr) host_->picture_begin();
  if (!transform_valid) compute_transformation();
  line_type = 1;
  line_width = 0;
  if (drawing_mode == 1) {
    colour = host_ != nullptr ? host_->erase_colour() : 0;
  } else {
    colour = 1;
    if (drawing_mode == 2 && kind_ == Kind::screen) out_.forced_colour(2, highlight);
  }
}

void Drawing::end_picture() {
  picture_open = 0;
  flush();
}

void Drawing::execute() {
  const OperandBlock& op = grax_state().op;
  const std::int32_t w = op.word[1];
  // Bits 0 to 3 are the class, bits 4 to 7 the sub-code and the rest the value: hexadecimal 1B8 is
  // class 8, sub 11, value 1, a solid fill.
  const std::int32_t cls = w & 15;
  const std::int32_t sub = (w >> 4) & 15;
  const std::int32_t u = value_u(w, false);
  switch (cls) {
    case 2:
      if (host_ != nullptr) host_->device_window_request();
      return;
    case 4:
      switch (sub) {
        case 4:
          hj_ = op.real(2);
          return;
        case 6:
          marker_size(op.real(2));
          return;
        case 7:
          width_fraction_ = op.real(2);
          height_fraction_ = op.real(3);
          return;
        case 8:
        case 9:
          viewport_ = {op.real(2), op.real(3), op.real(4), op.real(5)};
          // A new viewport takes effect only with the next window or the next start of a picture,
          // while a window is computed at once.
          transform_valid = false;
          return;
        case 10:
        case 11:
          window_ = {op.real(2), op.real(3), op.real(4), op.real(5)};
          compute_transformation();
          return;
        default:
          return;
      }
    case 5:
      position(sub);
      return;
    case 7:
      if (sub == 1) text(value_u(w, true));
      return;
    case 8:
      switch (sub) {
        case 0:
          marker(u);
          return;
        case 1:
          line_type = u <= 10 ? u : 1;
          return;
        case 2: {
          // Widths change in steps of 25.5: a value of 140 gives 0, 141 gives 2 and 167 gives 3.
          const std::int32_t t = ti((u - 115.25) / 25.5);
          line_width = t + 1 > 1 ? t + 1 : 0;
          return;
        }
        case 4:
          if (host_ != nullptr) host_->clear(u);
          return;
        case 8:
        case 9:
          flush();
          cp_ = ep_;
          pen_state = 2;
          touch();
          return;
        case 11:
          fill_mode(u);
          return;
        case 12:
          language_ = std::min(u, 11);
          return;
        case 13:
          font_ = u < 16 ? u : 0;
          return;
        default:
          return;
      }
    case 10: {
      // Here sub-code and value form one number; above 0 it opens a picture, otherwise it closes
      // it.
      const std::int32_t v = w >> 4;
      if (v > 0)
        begin_picture(v);
      else
        end_picture();
      return;
    }
    case 11:
      if (sub == 0) {
        if (drawing_mode == 0) colour = op.word[2] <= max_colour ? op.word[2] : 1;
      } else if (sub == 1) {
        colour_representation();
      } else if (sub == 6) {
        pixel_row();
      }
      return;
    case 12:
      if (sub == 1) {
        fill_high_ = u / 4;
      } else if (sub == 2) {
        // Tens of the value, at most 6, where 1 counts as 0: 19 gives 0, 25 gives 2 and 100 gives
        // 6.
        const std::int32_t t = std::min(u / 10, 6);
        line_width = t > 1 ? t : 0;
      }
      return;
    case 13:
      switch (sub) {
        case 0:
          if (host_ != nullptr) host_->clear(0);
          return;
        case 1: {
          // begin_picture serves here to reset the attributes inside a picture, so the open number
          // is kept and put back.
          const std::int32_t open = picture_open;
          flush();
          begin_picture(1);
          pen_state = 2;
          picture_open = open;
          touch();
          return;
        }
        case 2:
          if (u == 1) {
            // The values are positional and must follow the member order of the snapshot.
            snapshot_ = {cp_, height_fraction_, line_type, line_width, colour, marker_half, font_, language_};
          } else {
            // Comes before the restore because an open polygon is filled with the current colour.
            flush();
            cp_ = snapshot_.current;
            height_fraction_ = snapshot_.height_fraction;
            line_type = snapshot_.line_type;
            line_width = snapshot_.line_width;
            colour = snapshot_.colour;
            marker_half = snapshot_.marker_half;
            font_ = snapshot_.font;
            language_ = snapshot_.language;
            pen_state = 2;
            touch();
            if (host_ != nullptr) host_->snapshot_restored();
          }
          return;
        case 3:
          drawing_mode = kind_ == Kind::screen ? u : value_u(w, true);
          flush();
          return;
        case 4:
          if (kind_ != Kind::screen) return;
          if (u == 1) {
            highlight = op.word[2];
            drawing_mode = 2;
          } else {
            drawing_mode = 0;
            // The flush precedes the release, so pending lines still appear in the highlight
            // colour.
            flush();
            out_.forced_colour(0, 0);
          }
          return;
        default:
          return;
      }
    default:
      return;
  }
}

}  // namespace blm::gdi
