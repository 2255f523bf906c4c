// Hardware text of the PostScript driver: one of 20 fonts, re-encoded with
// the ISO-Latin-1 vector the first time a page uses it, scaled by a font
// matrix that fits each character into its share of the baseline, and
// placed by the prolog's text procedures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

// What the glyphs of a font can cover, from the fonts' metrics, in
// thousandths of the em: below and above the baseline, before the first
// advance and beyond the last; and the widest advance of each code, in
// hundredths, over the fonts of the group (a code without a glyph counts
// as the widest of all).
struct Reach {
  float below, above, before, beyond;
  const std::uint8_t* advance;  // null: every code 60
};

constexpr std::uint8_t kProportional[256] = {
    126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126,
    126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126,
     34,  36,  56,  66,  66, 100,  86,  36,  39,  39,  50,  68,  34,  68,  34,  61,
     66,  66,  66,  66,  66,  66,  66,  66,  66,  66,  34,  34,  68,  68,  68,  66,
    102,  78,  78,  82,  84,  76,  73,  88,  87,  45,  65,  82,  73, 100,  84,  87,
     76,  88,  82,  67,  73,  84,  78, 100,  78,  73,  67,  39,  64,  39,  61,  56,
     36,  69,  69,  65,  69,  65,  39,  68,  69,  37,  36,  67,  36, 100,  69,  66,
     69,  69,  52,  56,  46,  69,  62,  89,  62,  62,  56,  48,  68,  48,  61, 126,
     37,  50,  36,  42,  42,  54,  48,  49,  50,  34,  36, 126, 126, 126, 126, 126,
    126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126,
     34,  39,  66,  66,  66,  66,  68,  62,  50,  76,  44,  56,  68,  42,  76,  49,
     40,  68,  40,  40,  42,  69,  80,  61,  36,  40,  49,  56,  99,  99,  99,  66,
     78,  78,  78,  78,  78,  78, 126,  82,  76,  76,  76,  76,  45,  45,  45,  45,
     84,  84,  87,  87,  87,  87,  87,  68,  87,  84,  84,  84,  84,  73,  76,  66,
     69,  69,  69,  69,  69,  69, 116,  65,  65,  65,  65,  65,  37,  37,  37,  37,
     66,  69,  66,  66,  66,  66,  66,  68,  66,  69,  69,  69,  69,  62,  69,  62,
};

constexpr std::uint8_t kSymbols[256] = {
    105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105,
    105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105,
     28,  98,  97,  98,  98,  84,  79,  79,  80,  69,  96,  94,  55,  86,  92,  94,
     92,  95,  98,  76,  85,  77,  77,  58,  68,  77,  76,  76,  76,  55,  56,  54,
     58,  73,  79,  79,  79,  79,  80,  80,  82,  83,  79,  85,  83,  89,  82,  84,
     93,  75,  73,  75,  79,  80,  70,  78,  77,  80,  76,  71,  87,  69,  71,  83,
     82,  79,  79,  71,  69,  70,  69,  79,  79,  72,  80,  79,  80,  88,  77,  77,
     77,  76,  76,  90,  90,  79,  79,  69,  50,  69,  50,  48,  40,  67,  67, 105,
     79,  39,  32,  32,  28,  28,  51,  51,  41,  41,  24,  24,  34,  34, 105, 105,
    105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105,
     75,  74,  55,  55,  91,  72,  76,  76,  78,  76,  76, 105,  99,  79,  99,  79,
     79,  79,  79,  79,  79,  79,  79,  79,  79,  79,  79,  79, 100,  79, 100,  79,
     83,  79,  80,  99,  79,  79,  83,  79,  79,  79,  79,  79,  79,  79,  79,  79,
     79,  79,  79,  79,  90,  84, 102,  46,  75,  93,  75, 105,  99,  93,  99,  84,
     88,  83,  93,  93,  92,  93,  94,  47,  89,  84,  84,  87,  87,  70,  70,  88,
    105,  88,  76,  95,  78,  87,  78,  89,  97,  89,  84,  88,  93,  97,  92, 105,
};

constexpr Reach kCourier{-250, 825, -17, 18, nullptr};
constexpr Reach kLatin{-283, 1000, -168, 251, kProportional};
constexpr Reach kSymbolFonts{-293, 1010, -180, 590, kSymbols};

const Reach& reach_of(std::int32_t f) { return f == 0 ? kCourier : f >= 18 ? kSymbolFonts : kLatin; }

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

// Moves the range of text_drift by the steps FROM to TO along the unit
// vector (C, SN).
void drift_along(PsState& s, float c, float sn, float from, float to) {
  std::array<float, 4>& d = s.text_drift;
  d[0] += std::min(from * c, to * c), d[1] += std::max(from * c, to * c);
  d[2] += std::min(from * sn, to * sn), d[3] += std::max(from * sn, to * sn);
}

// Widens the box by what the N glyphs written at O at angle A may cover,
// ADVANCE em along the baseline at most (with SPACING after each but the
// last): EX and EY are the em along and across the baseline, SLANT leans
// it. A justified text begins up to its whole width before O; a stroked
// font's outline is half its stroke (50 thousandths) wider. A text that
// goes on from the last one begins where that one's glyphs ended, anywhere
// in text_drift from the kernel's point; LENGTH is the kernel's length of
// this one.
void box_text(PsState& s, const Reach& r, bool stroked, std::int32_t n, float advance, Point o, float a,
              float ex, float ey, float slant, float spacing, float length) {
  if (s.pen_up != 1) s.text_drift = {};
  const std::array<float, 4>& d = s.text_drift;
  const float outline = stroked ? 0.025f : 0;
  const float spaces = static_cast<float>(n - 1) * std::fabs(spacing);
  const float most = advance * ex + spaces;
  const float x_lo = (r.before / 1000 - outline) * ex - spaces - std::fabs(s.just) * most;
  const float x_hi = most + (r.beyond / 1000 + outline) * ex;
  const float y_lo = (r.below / 1000 - outline) * ey, y_hi = (r.above / 1000 + outline) * ey;
  const float c = std::cos(a / 57.29578f), sn = std::sin(a / 57.29578f);
  for (const float y : {y_lo, y_hi})
    for (const float x : {x_lo, x_hi}) {
      const float across = x + y * slant;
      const float dx = across * c - y * sn, dy = across * sn + y * c;
      widen_box(o.x + dx + d[0], o.y + dy + d[2]);
      widen_box(o.x + dx + d[1], o.y + dy + d[3]);
    }
  // The glyphs end anywhere from the spacing run back to their widest.
  drift_along(s, c, sn, -spaces - length, most - length);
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
    const Reach& reach = reach_of(f);
    // The widest the glyphs written can stand, in hundredths of the em.
    std::int32_t advance = 0;
    const auto widest = [&](std::int32_t code) { advance += reach.advance ? reach.advance[code & 255] : 60; };
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t word = g.op.word[2 + k / 2];
      const std::int32_t c = (k % 2 == 0 ? word >> 8 : word) & 255;
      if (s.column > 70) {
        put('\\');
        line_end();
      }
      if (c >= 129) {
        put_octal(c);
        widest(c);
        continue;
      }
      const std::int32_t col = national_column(c);
      if (f < 18 && s.national >= 2 && col >= 0) {
        const std::int32_t r = national_code(s.national, col);
        if (r != c) {
          put_octal(r);
          widest(r);
          continue;
        }
      }
      if (c == '(' || c == ')' || c == '\\') put('\\');
      put(static_cast<char>(c));
      widest(c);
    }
    put_text(") ");
    line_break(44);
    Point at = p0;  // where the text is placed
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
        at = {p0.x + bx * k, p0.y + by * k};
        put_real(at.x, 1);
        put_real(at.y, 1);
        put_text(spaced ? "GaxJ" : "GtxJ");
      }
    }
    line_end();
    box_text(s, reach, f == 7 || f == 15 || f == 16, n, static_cast<float>(advance) / 100, at, a,
             w * font.size / 0.7f, h * font.size, slant, spaced ? spacing : 0, length);
    s.last_angle = a;
  } else if (length > 0) {
    // Nothing written: the kernel's point goes on, the current point stays.
    if (s.pen_up != 1) s.text_drift = {};
    drift_along(s, bx / length, by / length, -length, -length);
  }
  s.pen_up = s.just == 0 ? 1 : 2;
  s.cp = p1;
}

}  // namespace blm::ps
