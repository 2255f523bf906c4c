// Hardware text of the PostScript driver: one of 20 fonts, re-encoded with
// the ISO-Latin-1 vector the first time a page uses it, scaled by a font
// matrix that fits each character into its share of the baseline, and
// placed by the prolog's text procedures.
#include <cmath>

#include "graphics/drivers/postscript/ps.h"
#include "graphics/kernel/attributes/fonts.h"
#include "graphics/kernel/state.h"

namespace blm::ps {

namespace {

struct Font {
  std::string_view written;  // the part of the field that is written
  float size, spacing;       // F1 and F2
};

constexpr Font kFonts[20] = {
    {"/Courier /GfA ", 1.7153f, 0.87f},
    {"/Helvetica /GfB ", 1.3717f, 0.8f},
    {"/Times-Roman /GfC ", 1.5106f, 0.72f},
    {"/Times-Italic /GfD ", 1.5151f, 0.72f},
    {"/Helvetica-Bold /GfE ", 1.3717f, 0.8f},
    {"/Bookman-Light /GfF ", 1.4684f, 0.89f},
    {"/Times-Bold /GfG ", 1.4684f, 0.72f},
    {"/GfH", 1.3717f, 0.8f},
    {"/AvantGarde-Book /GfI ", 1.3532f, 0.8f},
    {"/NewCenturySchlbk-Roman /GfJ ", 1.385f, 0.8f},
    {"/Palatino-Roman /GfK ", 1.4409f, 0.72f},
    {"/Bookman-Demi /GfL ", 1.4684f, 0.94f},
    {"/AvantGarde-Demi /GfM ", 1.3532f, 0.8f},
    {"/NewCenturySchlbk-Bold /GfN ", 1.385f, 0.81f},
    {"/Palatino-Bold /GfO ", 1.4641f, 0.72f},
    {"/GfP", 1.4684f, 0.94f},
    {"/GfQ", 1.3532f, 0.8f},
    {"/ZapfChancery-MediumItalic /GfR ", 1.7036f, 0.63f},
    {"/Symbol", 1.4859f, 0.71f},
    {"/ZapfDingbats", 1.3351f, 1.15f},
};

void put_octal(std::int32_t c) {
  put('\\');
  put(static_cast<char>('0' + c / 64));
  put(static_cast<char>('0' + (c % 64) / 8));
  put(static_cast<char>('0' + c % 8));
}

float angle_of(float x, float y) {
  float a = std::atan2(y, x) * 57.29578f;
  if (a < 0) a += 360;
  if (a > 359.995f) a = 0;
  return a;
}

// Writes the definition of font F when the page has not had it; true when
// the font counts as changed.
bool define_font(std::int32_t f) {
  PsState& s = state();
  bool changed = f != s.last_font;
  if (s.font_defined[static_cast<std::size_t>(f)] == 0) {
    if (f == 7 || f == 15 || f == 16) {
      const std::int32_t base = f == 7 ? 4 : (f == 15 ? 11 : 12);
      if (s.font_defined[static_cast<std::size_t>(base)] == 0) {
        put_text(kFonts[base].written);
        put_int(base);
        put_text("Cfont ");
        s.font_defined[static_cast<std::size_t>(base)] = 1;
      }
      std::string first5(kFonts[f].written);
      first5.resize(5, ' ');
      put_text(first5);
      put_int(f);
      put_int(base);
      put_text("MfO");
      line_end();
    } else if (f < 18) {
      put_text(kFonts[f].written);
      put_int(f);
      put_text("Cfont");
      line_end();
    }
    s.font_defined[static_cast<std::size_t>(f)] = 1;
    changed = true;
  }
  s.last_font = f;
  return changed;
}

}  // namespace

void text(std::int32_t n) {
  const GraxState& g = grax_state();
  PsState& s = state();
  end_path();
  const std::int32_t f = (s.font >= 0 && s.font < 20) ? s.font : 0;
  const bool changed = define_font(f);
  const Point p0 = s.cp, p1 = s.ep, p2 = s.centre;
  const float bx = p1.x - p0.x, by = p1.y - p0.y;
  const float ux = p2.x - p0.x, uy = p2.y - p0.y;
  const float length = std::sqrt(bx * bx + by * by);
  const float cross = bx * uy - by * ux;
  const float w = n > 0 && length > 0 ? length / static_cast<float>(n) * s.width_factor : 0;
  const float h = length > 0 ? cross / length * s.height_factor : 0;
  const bool written = n > 0 && w >= 1.0f && h >= 1.0f;
  if (written) {
    const Font& font = kFonts[f];
    const float slant = (ux * bx + uy * by) / cross;
    const float a = angle_of(bx, by);
    if (changed || std::fabs(w - s.last_w) >= 0.1f || std::fabs(h - s.last_h) >= 0.1f ||
        std::fabs(slant - s.last_slant) >= 0.01f) {
      if (f >= 18) {
        put_text(font.written);
        put_text(" findfont ");
      }
      put('[');
      put_real(w * font.size / 0.7f, 2);
      put_text("0 ");
      put_real(h * font.size * slant, 2);
      put_real(h * font.size, 2);
      put_text("0 0] ");
      if (f < 18) {
        put_int(f);
        put_text("Sfont");
      } else {
        put_text("makefont setfont");
      }
      line_end();
      s.last_w = w, s.last_h = h, s.last_slant = slant;
    }
    const bool spaced = std::fabs(s.width_factor - 0.7f) > 0.01f;
    const float spacing = (0.7f - s.width_factor) * (length / static_cast<float>(n)) * font.size * font.spacing;
    if (spaced) put_real(spacing, 2);
    line_break(60 - n);
    put('(');
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t word = g.op.word[2 + k / 2];
      const std::int32_t c = (k % 2 == 0 ? word >> 8 : word) & 255;
      if (s.column > 70) {
        put('\\');
        line_end();
      }
      if (c >= 129) {
        put_octal(c);
        continue;
      }
      const std::int32_t col = national_column(c);
      if (f < 18 && s.national >= 2 && col >= 0) {
        const std::int32_t r = national_code(s.national, col);
        if (r != c) {
          put_octal(r);
          continue;
        }
      }
      if (c == '(' || c == ')' || c == '\\') put('\\');
      put(static_cast<char>(c));
    }
    put_text(") ");
    line_break(44);
    if (s.pen_up == 1) {
      put_real(a - s.last_angle, 2);
      put_real(s.last_angle, 2);
      put_text(spaced ? "Gax2" : "Gtx2");
    } else {
      put_real(a, 1);
      if (s.just == 0) {
        put_real(p0.x, 1);
        put_real(p0.y, 1);
        put_text(spaced ? "GaX" : "GtX");
      } else {
        if (spaced) put_real(static_cast<float>(n - 1) * spacing, 1);
        put_real(s.just, 2);
        const float k = (length - length / static_cast<float>(n) + w) / length * s.just;
        put_real(p0.x + bx * k, 1);
        put_real(p0.y + by * k, 1);
        put_text(spaced ? "GaxJ" : "GtxJ");
      }
    }
    line_end();
    widen_box(p0.x, p0.y);
    widen_box(p1.x, p1.y);
    widen_box(p2.x, p2.y);
    widen_box(p1.x + ux, p1.y + uy);
    s.last_angle = a;
  }
  s.pen_up = s.just == 0 ? 1 : 2;
  s.cp = p1;
}

}  // namespace blm::ps
