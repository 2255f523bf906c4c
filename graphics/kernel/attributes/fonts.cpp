// Stroke fonts: building the packed basic font and the proportional fonts
// from their data files, and drawing their glyphs.
//
// Basic font bytes: bits 7..5 the operation (0 end or return, 1 set x, 2 set
// y, 3 set y and, from the next byte, x; 4..7 call the sequence at
// (bits 3..0) * 256 + next byte), bit 4 the pen, bits 3..0 the value (0..10,
// 11..15 for -1..-5). Proportional stroke words: word div 4096 the kind (0
// end or return, 1 call, 2 draw, 3 move), x in bits 6..11, y in bits 0..5.
#include "graphics/kernel/attributes/fonts.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// Packs the glyph descriptions of the included tables into two kinds of stroke font and draws text
// from them. The basic font becomes one byte string in which glyphs can call each other; fonts 1
// to 7 become stroke words, derived from the same basic shapes unless an override gives its own.
// basic() and proportional() build them on first use and they stay constant afterwards. SFCHIX and
// proportional_entry find where a glyph starts, SFGLYF and PFGLYF decode it with the current text
// state, and SFGLYF and PFTEXT hand relative steps to PENVEC through the shared line state.
constexpr std::int32_t kBasicBytes = 1382;
// Codes whose glyph depends on the language. The position in this list is the column number used
// in kNational and in the national tables, and 270 + column is the code under which the plain
// shape is kept.
constexpr std::int32_t kNationalCodes[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};

constexpr std::int32_t kNational[11][12] = {
#include "graphics/kernel/attributes/fonts/national.inc"
};

// A position of 0 or more is a fixed byte offset, a negative one lets build_basic choose. Position
// 0 on a code other than 32 makes it share the blank. Strokes starting with '=' make the code an
// alias of the code that follows.
struct GlyphDef {
  std::int32_t code;
  std::int32_t position;
  const char* strokes;
};

constexpr GlyphDef kGlyphs[] = {
#include "graphics/kernel/attributes/fonts/basic_glyphs.inc"
};

// How make_glyph turns a basic shape into a font: x is stretched by scale and shifted by slant per
// unit of height, bold = 1 repeats the strokes one unit to the right, left and right are added at
// the sides, and blank is the width of a glyph without strokes.
struct Style {
  float scale, slant;
  std::int32_t bold, left, right, blank;
};

constexpr Style kStyles[7] = {
#include "graphics/kernel/attributes/fonts/proportional.inc"
};

// A glyph with its own strokes, as "x,y" pairs in font units rather than basic units. Its width is
// taken as given, without any style.
struct Override {
  std::int32_t font, code, width;
  const char* strokes;
};

constexpr Override kOverrides[] = {
#include "graphics/kernel/attributes/fonts/overrides.inc"
};

// Index bases, glyph counts and last codes of fonts 1..7.
constexpr std::int32_t kIndexBase[8] = {0, 1, 193, 385, 577, 769, 865, 1027};
// Each index base is the one before plus its count, as in 865 + 162 = 1027. The last font ends at
// 1027 + 96 = 1123, the size of start and width, so these tables must change together.
constexpr std::int32_t kGlyphCount[8] = {0, 192, 192, 192, 192, 96, 162, 96};
constexpr std::int32_t kLastCode[8] = {0, 255, 255, 255, 255, 127, 241, 127};
constexpr std::int32_t kTop = 32, kBaseline = 11, kLeft = 10, kHeight = kTop - kBaseline;

// One step of a glyph description: a point (move or draw) or a call.
struct Step {
  bool call = false;
  std::int32_t target = 0;  // called code
  std::int32_t x = 0, y = 0, pen = 0;
};

std::int32_t coordinate(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return -(c - 'a' + 1);  // a..e: -1..-5
}

// A point is exactly two characters, '/' makes the next point a move, '@' and a number is a call.
// "/0046@65" moves to (0, 0), draws to (4, 6) and calls 65. The call number takes all digits that
// follow, so a point after it needs a blank or '/' in between.
std::vector<Step> parse(std::string_view s) {
  std::vector<Step> steps;
  bool lift = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ') {
      ++i;
    } else if (c == '/') {
      lift = true;
      ++i;
    } else if (c == '@') {
      std::size_t j = i + 1;
      std::int32_t code = 0;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') code = code * 10 + (s[j++] - '0');
      steps.push_back({true, code, 0, 0, 0});
      i = j;
    } else {
      steps.push_back({false, 0, coordinate(s[i]), coordinate(s[i + 1]), lift ? 0 : 1});
      lift = false;
      i += 2;
    }
  }
  return steps;
}

// Four bits hold -5..10: -1 is stored as 11 and -5 as 15, and value_of turns them back. Other
// values would spill into the pen and operation bits.
std::int32_t nibble(std::int32_t v) { return v >= 0 ? v : 10 - v; }
std::int32_t value_of(std::int32_t nib) { return nib <= 10 ? nib : 10 - nib; }

struct BasicFont {
  std::array<std::uint8_t, kBasicBytes> bytes{};
  std::array<std::int32_t, 256> index{};  // by code; -1..-12 national
  std::array<std::array<std::int32_t, 12>, 12> national{};  // [lang][col]
  // One past the highest byte written, not a count of occupied bytes.
  std::int32_t used = 0;
};

struct ProportionalFonts {
  std::array<std::int32_t, 1123> start{}, width{};  // element index_base + g - 1
  // National blocks of fonts 1..4: [font][lang][col].
  std::array<std::array<std::array<std::int32_t, 12>, 12>, 5> nat_start{}, nat_width{};
  // Where a font's strokes begin in words. Starts count from 1 within the font, so a glyph begins
  // at words[stroke_base + start - 1].
  std::array<std::int32_t, 8> stroke_base{};
  std::vector<std::int32_t> words{0};  // words[1..]
};

const GlyphDef* find_def(std::int32_t code) {
  for (const GlyphDef& d : kGlyphs)
    if (d.code == code) return &d;
  return nullptr;
}

// Pen position after drawing CODE from (X, Y).
void end_state(std::int32_t code, std::int32_t& x, std::int32_t& y, int depth = 0) {
  const GlyphDef* d = find_def(code);
  // An unknown code leaves the position as it was, and the depth limit ends descriptions that
  // refer to each other in a circle.
  if (d == nullptr || depth > 8) return;
  if (d->strokes[0] == '=') return end_state(std::atoi(d->strokes + 1), x, y, depth + 1);
  for (const Step& s : parse(d->strokes)) {
    if (s.call) {
      end_state(s.target, x, y, depth + 1);
    } else {
      x = s.x, y = s.y;
    }
  }
}

// Bytes of one glyph; called positions from POSITIONS (or 0 while sizing).
std::vector<std::uint8_t> encode(const GlyphDef& d, const std::array<std::int32_t, 300>& positions) {
  std::vector<std::uint8_t> out;
  std::int32_t x = 0, y = 0;
  for (const Step& s : parse(d.strokes)) {
    if (s.call) {
      // A call takes two bytes whatever its target, so the size measured with dummy positions
      // holds for the final encoding. Position 1300 gives 0x85 and 20, which SFGLYF reads back as
      // 5 * 256 + 20.
      const std::int32_t p = positions[static_cast<std::size_t>(s.target)];
      out.push_back(static_cast<std::uint8_t>(0x80 | ((p >> 8) & 15)));
      out.push_back(static_cast<std::uint8_t>(p & 255));
      // The called glyph leaves the pen elsewhere; without following it, the next point could drop
      // a coordinate that has in fact changed.
      end_state(s.target, x, y);
      continue;
    }
    // Only moves are dropped here: a draw to the current point is still encoded.
    if (s.pen == 0 && s.x == x && s.y == y) continue;  // already there
    const std::uint8_t pen = static_cast<std::uint8_t>(s.pen << 4);
    // An unchanged coordinate is left out. From (0, 0), a draw to (4, 0) is the single byte 0x34,
    // a draw on to (4, -1) is 0x5B, while a move from (0, 0) to (3, 2) needs 0x62 and 3.
    if (s.y == y) {
      out.push_back(static_cast<std::uint8_t>(0x20 | pen | nibble(s.x)));
    } else if (s.x == x) {
      out.push_back(static_cast<std::uint8_t>(0x40 | pen | nibble(s.y)));
    } else {
      out.push_back(static_cast<std::uint8_t>(0x60 | pen | nibble(s.y)));
      out.push_back(static_cast<std::uint8_t>(nibble(s.x)));
    }
    x = s.x, y = s.y;
  }
  // The 0 ends a glyph and equally returns from a call, which lets any glyph serve as a
  // subroutine.
  out.push_back(0);
  return out;
}

// Works in passes, because a call may name a glyph that stands later in the table: reserve the
// fixed positions, place the rest, and encode once the positions are known. The lookup tables come
// last.
BasicFont build_basic() {
  BasicFont f;
  std::array<std::int32_t, 300> pos{};
  // -1 marks a code without a place; it becomes the blank when the index is filled.
  pos.fill(-1);
  std::vector<bool> used(kBasicBytes, false);
  const std::array<std::int32_t, 300> zero{};
  auto fits = [&](std::int32_t at, std::size_t n) {
    if (at + static_cast<std::int32_t>(n) > kBasicBytes) return false;
    for (std::size_t k = 0; k < n; ++k)
      if (used[static_cast<std::size_t>(at) + k]) return false;
    return true;
  };
  auto take = [&](std::int32_t at, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) used[static_cast<std::size_t>(at) + k] = true;
  };
  // Fixed positions first, then first fit in the order of the file.
  for (const GlyphDef& d : kGlyphs) {
    if (d.position < 0) continue;
    if (d.position == 0 && d.code != 32) {
      pos[static_cast<std::size_t>(d.code)] = 0;
      continue;
    }
    const std::size_t n = encode(d, zero).size();
    take(d.position, n);
    pos[static_cast<std::size_t>(d.code)] = d.position;
  }
  for (const GlyphDef& d : kGlyphs) {
    if (d.position >= 0 || d.strokes[0] == '=') continue;
    const std::size_t n = encode(d, zero).size();
    // Searching from 0 each time lets short glyphs fill the gaps between the fixed ones.
    std::int32_t at = 0;
    while (at < kBasicBytes && !fits(at, n)) ++at;
    assert(at < kBasicBytes && "the basic glyphs outgrow their byte string");
    if (at >= kBasicBytes) at = 0;  // a glyph that does not fit shows as the blank
    take(at, n);
    pos[static_cast<std::size_t>(d.code)] = at;
  }
  for (const GlyphDef& d : kGlyphs) {
    if (d.strokes[0] == '=') {
      // The target must already have its position. The passes above placed ordinary glyphs, but an
      // alias of an alias depends on the order of the table.
      pos[static_cast<std::size_t>(d.code)] = pos[static_cast<std::size_t>(std::atoi(d.strokes + 1))];
      continue;
    }
    const std::int32_t at = pos[static_cast<std::size_t>(d.code)];
    // These codes share the blank at offset 0; encoding them would overwrite its bytes.
    if (at == 0 && d.code != 32) continue;
    const auto bytes = encode(d, pos);
    std::copy(bytes.begin(), bytes.end(), f.bytes.begin() + at);
    f.used = std::max<std::int32_t>(f.used, at + static_cast<std::int32_t>(bytes.size()));
  }
  f.index.fill(0);
  // Codes 128 to 159 and those below 32 keep 0, the blank. The max matters because a negative
  // entry means a national column, not a missing glyph.
  for (std::int32_t c = 32; c < 256; ++c)
    if (c < 128 || c >= 160) f.index[static_cast<std::size_t>(c)] = std::max(pos[static_cast<std::size_t>(c)], 0);
  // Must follow the loop above, whose entries it replaces. Code 91 is column 3 and gets -4; SFCHIX
  // recovers the column as 4 - 1.
  for (int col = 0; col < 12; ++col) f.index[static_cast<std::size_t>(kNationalCodes[col])] = -(col + 1);
  for (int lang = 1; lang <= 11; ++lang) {
    for (int col = 0; col < 12; ++col) {
      const std::int32_t code = kNational[lang - 1][col];
      // A language may use one of the twelve codes itself; its shape is then taken from 270 +
      // column, for instance 270 for code 35.
      const std::int32_t plain = national_column(code);
      f.national[static_cast<std::size_t>(lang)][static_cast<std::size_t>(col)] =
          plain >= 0 ? pos[static_cast<std::size_t>(270 + plain)] : pos[static_cast<std::size_t>(code)];
    }
  }
  return f;
}

const BasicFont& basic() {
  // Built on the first call; the language guarantees a single construction even when threads
  // arrive together.
  static const BasicFont f = build_basic();
  return f;
}

// Points of a basic glyph (calls followed) in basic units.
void basic_points(std::int32_t code, std::vector<Step>& out, int depth = 0) {
  const GlyphDef* d = find_def(code);
  if (d == nullptr || depth > 8) return;
  if (d->strokes[0] == '=') return basic_points(std::atoi(d->strokes + 1), out, depth + 1);
  for (const Step& s : parse(d->strokes)) {
    if (s.call)
      basic_points(s.target, out, depth + 1);
    else
      out.push_back(s);
  }
}

std::int32_t word(std::int32_t kind, float x, float y) {
  // The clamp keeps x and y in their 6 bits, so that a wide glyph cannot change the kind. Kind 2
  // at (10, 32) gives 8192 + 640 + 32 = 8864.
  const auto xi = std::clamp(static_cast<std::int32_t>(std::lround(x)), 0, 63);
  const auto yi = std::clamp(static_cast<std::int32_t>(std::lround(y)), 0, 63);
  return kind * 4096 + xi * 64 + yi;
}

// Appends the stroke words of CODE in font FONT; returns its width.
std::int32_t make_glyph(std::int32_t font, std::int32_t code, std::vector<std::int32_t>& words) {
  for (const Override& o : kOverrides) {
    if (o.font != font || o.code != code) continue;
    std::string_view s = o.strokes;
    // Starts lifted, so the first point of an override is a move even without a '/'.
    bool lift = true;
    std::size_t i = 0;
    while (i < s.size()) {
      if (s[i] == ' ') {
        ++i;
      } else if (s[i] == '/') {
        lift = true;
        ++i;
      } else {
        // A pair ends at the next blank or '/'. After the last pair find_first_of returns npos,
        // which min turns into the length of the string.
        const std::size_t comma = s.find(',', i), end = std::min(s.find_first_of(" /", comma), s.size());
        const float x = static_cast<float>(std::atoi(std::string(s.substr(i, comma - i)).c_str()));
        const float y = static_cast<float>(std::atoi(std::string(s.substr(comma + 1, end - comma - 1)).c_str()));
        words.push_back(word(lift ? 3 : 2, x, y));
        lift = false;
        i = end;
      }
    }
    return o.width;
  }
  const Style& st = kStyles[font - 1];
  std::vector<Step> pts;
  const std::int32_t col = national_column(code);
  basic_points(col >= 0 ? 270 + col : code, pts);
  // No strokes were found, so no words are added and the glyph is just a space of the style's
  // width.
  if (pts.empty()) return st.blank;
  // Starting from 0 rather than the first point keeps a gap to the right of the origin, while
  // strokes at negative x are shifted right into the glyph's box.
  std::int32_t minx = 0, maxx = 0;
  for (const Step& p : pts) minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
  auto fx = [&](const Step& p) {
    const float y = kBaseline + p.y * 3.5f;
    return kLeft + st.left + (p.x - minx) * st.scale + st.slant * (y - kBaseline);
  };
  auto fy = [](const Step& p) { return kBaseline + p.y * 3.5f; };
  const std::size_t first = words.size();
  // The basic glyph starts at its origin: a first draw starts there.
  if (pts.front().pen == 1) words.push_back(word(3, fx(Step{false, 0, 0, 0, 0}), fy(Step{})));
  for (const Step& p : pts) words.push_back(word(p.pen == 1 ? 2 : 3, fx(p), fy(p)));
  const std::size_t n = words.size() - first;
  // Bold doubles the points, and PFGLYF stops at kMax; a glyph that would exceed it stays single
  // instead of being drawn with half of its copy missing.
  if (st.bold == 1 && 2 * n <= GlyphPoints::kMax) {
    for (std::size_t k = 0; k < n; ++k) {
      // Copied to a local before push_back, which may move the vector's storage. n is fixed
      // beforehand, so the copies are not copied again.
      const std::int32_t w = words[first + k];
      words.push_back(w + 64);  // one font unit to the right
    }
    words[first + n] = (words[first + n] & 4095) + 3 * 4096;  // the copy starts with a move
  }
  return static_cast<std::int32_t>(std::lround(st.left + (maxx - minx) * st.scale + st.right));
}

// Code of glyph number G of font FONT.
std::int32_t code_of(std::int32_t font, std::int32_t g) {
  // Skips codes the font lacks: in font 6 glyph 144 is code 175 and glyph 145 is code 224; in the
  // others glyph 96 is 127 and 97 is 160. proportional_entry does the reverse, so change both
  // together.
  if (font == 6) return g <= 144 ? g + 31 : g + 79;
  return g <= 96 ? g + 31 : g + 63;
}

ProportionalFonts build_proportional() {
  ProportionalFonts p;
  for (std::int32_t font = 1; font <= 7; ++font) {
    p.stroke_base[static_cast<std::size_t>(font)] = static_cast<std::int32_t>(p.words.size());
    const std::int32_t base = p.stroke_base[static_cast<std::size_t>(font)];
    auto add = [&](std::int32_t code, std::int32_t& start, std::int32_t& width) {
      const bool blank = code < 32 || (code >= 128 && code < 160);
      // Taken before make_glyph appends anything. The first glyph of a font gets start 1.
      start = static_cast<std::int32_t>(p.words.size()) - base + 1;
      width = blank ? kStyles[font - 1].blank : make_glyph(font, code, p.words);
      // Ends the glyph for PFGLYF. For a blank it is the only word.
      p.words.push_back(0);
    };
    for (std::int32_t g = 1; g <= kGlyphCount[font]; ++g) {
      const std::int32_t code = code_of(font, g);
      const auto e = static_cast<std::size_t>(kIndexBase[font] + g - 1);
      const std::int32_t col = national_column(code);
      // Fonts 1 to 4 hold a negative column mark in both tables, which proportional_entry resolves
      // when the language is known. Fonts 5 to 7 store these codes like others.
      if (font <= 4 && col >= 0) {
        p.start[e] = p.width[e] = -(col + 1);
        continue;
      }
      add(code, p.start[e], p.width[e]);
    }
    // Each of these fonts gets 11 * 12 = 132 further glyphs, one per language and column, in the
    // same run of words, so the font's stroke_base applies to them too.
    if (font <= 4) {
      for (std::int32_t lang = 1; lang <= 11; ++lang)
        for (std::int32_t col = 0; col < 12; ++col)
          add(kNational[lang - 1][col], p.nat_start[static_cast<std::size_t>(font)][static_cast<std::size_t>(lang)][static_cast<std::size_t>(col)],
              p.nat_width[static_cast<std::size_t>(font)][static_cast<std::size_t>(lang)][static_cast<std::size_t>(col)]);
    }
  }
  return p;
}

const ProportionalFonts& proportional() {
  static const ProportionalFonts p = build_proportional();
  return p;
}

}  // namespace

std::int32_t national_code(std::int32_t lang, std::int32_t col) {
  // Languages count from 1 and columns from 0; outside these ranges there is no code.
  if (lang < 1 || lang > 11 || col < 0 || col > 11) return -1;
  return kNational[lang - 1][col];
}

std::int32_t national_column(std::int32_t code) {
  for (int col = 0; col < 12; ++col)
    if (kNationalCodes[col] == code) return col;
  return -1;
}

std::int32_t basic_font_bytes_used() { return basic().used; }

std::int32_t SFCHIX(std::int32_t code, std::int32_t lang) {
  const BasicFont& f = basic();
  // Control codes are treated as code 32; codes 128 to 159 and above 255 return offset 0.
  code = std::max(code, 32);
  if (code > 255 || (code >= 128 && code < 160)) return 0;
  std::int32_t p = f.index[static_cast<std::size_t>(code)];
  if (p < 0) {
    // An unknown language falls back to 2, as in proportional_entry, so both kinds of font agree.
    if (lang < 1 || lang > 11) lang = 2;
    p = f.national[static_cast<std::size_t>(lang)][static_cast<std::size_t>(-p - 1)];
  }
  return p;
}

std::int32_t SFBYTE(std::int32_t n) {
  // 0 decodes as "end or return", so reading outside the string finishes the glyph.
  if (n < 0 || n >= kBasicBytes) return 0;
  return basic().bytes[static_cast<std::size_t>(n)];
}

void SFGLYF(std::int32_t code, float& gx, float& gy) {
  GraxState& g = grax_state();
  const TextState& t = g.text;
  LineState& l = g.line;
  // Basic shapes are scaled so that 4 units across are a * w and 6 units up are b * h.
  const float ux = t.a * t.w * 0.25f, uy = t.b * t.h / 6;
  // On return gx, gy hold the last pen position relative to the glyph's start; the steps below are
  // differences from it.
  gx = gy = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t pos = SFCHIX(code, t.language_eff);
  std::int32_t stack[8];
  int depth = 0;
  // The guard bounds the number of steps, so a sequence that calls itself cannot loop for ever.
  for (int guard = 0; guard < 4 * kBasicBytes && pos >= 0 && pos < kBasicBytes; ++guard) {
    const std::int32_t b = SFBYTE(pos++);
    const std::int32_t op = b >> 5;
    if (op == 0) {
      if (depth == 0) return;
      pos = stack[--depth];
      continue;
    }
    if (op >= 4) {
      const std::int32_t target = (b & 15) * 256 + SFBYTE(pos++);
      if (depth == 8) return;
      // pos is already past both bytes of the call, so the return continues with the next
      // operation.
      stack[depth++] = pos;
      pos = target;
      continue;
    }
    if (op == 1) {
      x = value_of(b & 15);
    } else {
      y = value_of(b & 15);
      if (op == 3) x = value_of(SFBYTE(pos++) & 15);
    }
    // Shear comes before rotation, so the glyph leans along its own baseline at any text angle.
    const float X = y * uy * t.shear + x * ux, Y = y * uy;
    const float px = X * t.cos - Y * t.sin, py = X * t.sin + Y * t.cos;
    l.mode = (b >> 4) & 1;
    l.wp = {px - gx, py - gy, 0, 0};
    gx = px, gy = py;
    l.relative = 1;
    PENVEC();
  }
}

std::int32_t proportional_entry(std::int32_t font, std::int32_t code, bool width) {
  const ProportionalFonts& p = proportional();
  if (font < 1 || font > 7) return 0;
  // Glyph 1 is code 32, so a code outside the font's range counts as a blank.
  std::int32_t g = 1;
  if (code >= 32 && code <= kLastCode[font]) {
    if (font == 6)
      g = code < 176 ? code - 31 : code - 79;
    else
      g = code < 128 ? code - 31 : code - 63;
  }
  const auto e = static_cast<std::size_t>(kIndexBase[font] + g - 1);
  std::int32_t v = width ? p.width[e] : p.start[e];
  // A national mark: code 64 is column 2 and stored as -3, and 3 - 1 gives the column back.
  if (v < 0) {
    std::int32_t lang = grax_state().text.language_eff;
    if (lang < 1 || lang > 11) lang = 2;
    const auto& block = width ? p.nat_width : p.nat_start;
    v = block[static_cast<std::size_t>(font)][static_cast<std::size_t>(lang)][static_cast<std::size_t>(-v - 1)];
  }
  return v;
}

void PFGLYF(std::int32_t code, std::int32_t mode, GlyphPoints& glyph) {
  const GraxState& g = grax_state();
  const TextState& t = g.text;
  const std::int32_t font = t.font_eff;
  // font_eff must be 1 to 7, as it indexes stroke_base below. The 21 units from baseline to top
  // become b * h.
  const float uy = t.b * t.h / kHeight, ux = (t.a * t.w / kHeight) / 0.7f;
  glyph.count = 0;
  // Uses w without the factor a, so a changes the strokes but not the spacing.
  glyph.advance = static_cast<float>(proportional_entry(font, code, true)) * t.w / kHeight;
  if (mode != 0) return;
  const ProportionalFonts& p = proportional();
  std::size_t at = static_cast<std::size_t>(p.stroke_base[static_cast<std::size_t>(font)] +
                                            proportional_entry(font, code, false) - 1);
  std::size_t stack[8];
  int depth = 0;
  for (int guard = 0; guard < 1000 && at < p.words.size(); ++guard) {
    const std::int32_t w = p.words[at++];
    const std::int32_t kind = w / 4096;
    if (kind == 0) {
      if (depth == 0) return;
      at = stack[--depth];
      continue;
    }
    if (kind == 1) {
      if (depth == 8) return;
      stack[depth++] = at;
      at = static_cast<std::size_t>(p.stroke_base[static_cast<std::size_t>(font)] + (w % 4096) - 1);
      continue;
    }
    // Further points are dropped and the glyph ends here, which keeps the fixed arrays from
    // overflowing.
    if (glyph.count == GlyphPoints::kMax) return;
    // Moves the origin to the left end of the baseline: font point (10, 11) becomes (0, 0).
    const float Y = static_cast<float>((w & 63) - kBaseline) * uy;
    const float X = Y * t.shear + static_cast<float>(((w >> 6) & 63) - kLeft) * ux;
    glyph.x[static_cast<std::size_t>(glyph.count)] = X * t.cos - Y * t.sin;
    glyph.y[static_cast<std::size_t>(glyph.count)] = X * t.sin + Y * t.cos;
    glyph.pen[static_cast<std::size_t>(glyph.count)] = kind == 2 ? 1 : 0;
    ++glyph.count;
  }
}

float PFWIDT() {
  const GraxState& g = grax_state();
  const TextChunk& c = text_chunk();
  // Outside fonts 1 to 7 each character is w wide.
  if (g.text.font_eff < 1 || g.text.font_eff > 7) return static_cast<float>(c.count) * g.text.w;
  float width = 0;
  GlyphPoints glyph;
  for (std::int32_t i = 0; i < c.count; ++i) {
    // Mode 1 yields just the advance and skips decoding the strokes.
    PFGLYF(c.code[static_cast<std::size_t>(i)], 1, glyph);
    width += glyph.advance;
  }
  return width;
}

void PFTEXT() {
  GraxState& g = grax_state();
  LineState& l = g.line;
  const TextChunk& c = text_chunk();
  GlyphPoints glyph;
  for (std::int32_t i = 0; i < c.count; ++i) {
    PFGLYF(c.code[static_cast<std::size_t>(i)], 0, glyph);
    // Glyph points are measured from the glyph's own start, so the last position begins again at 0
    // for each character.
    float gx = 0, gy = 0;
    for (std::int32_t k = 0; k < glyph.count; ++k) {
      l.mode = glyph.pen[static_cast<std::size_t>(k)];
      l.wp = {glyph.x[static_cast<std::size_t>(k)] - gx, glyph.y[static_cast<std::size_t>(k)] - gy, 0, 0};
      gx = glyph.x[static_cast<std::size_t>(k)], gy = glyph.y[static_cast<std::size_t>(k)];
      l.relative = 1;
      PENVEC();
    }
    l.mode = 0;
    // A pen-up step from the last point to the next character's start, along the text direction.
    // With the pen at (3, 1), advance 5 and no rotation it is (2, -1); leaving it out would start
    // the next glyph where this one's strokes ended.
    l.wp = {glyph.advance * g.text.cos - gx, glyph.advance * g.text.sin - gy, 0, 0};
    l.relative = 1;
    PENVEC();
  }
}

}  // namespace blm
