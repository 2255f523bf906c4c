// Text output: fetching chunks through the escape parser, measuring,
// justification, hardware and stroke characters.
#include "graphics/kernel/attributes/text.h"

#include <cmath>
#include <string>

#include "graphics/kernel/attributes/fonts.h"
#include "graphics/kernel/attributes/numbers.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// How a call of TXTGET ended. kFull means that the same line may continue in the next chunk;
// kReturn and kNewLine close a line, kEnd and kError close the pass.
enum FetchState : std::int32_t { kFull = 1, kEnd = 2, kReturn = 3, kNewLine = 4, kError = 6 };

// A text being read: integer codes, bytes, or a formatted number (kind 5,
// whose escapes are not interpreted).
struct Source {
  int kind = 3;
  std::span<const std::int32_t> ints;
  std::string_view bytes;
  std::size_t size() const { return kind == 2 ? ints.size() : bytes.size(); }
  std::int32_t at(std::size_t i) const {
    return kind == 2 ? (ints[i] & 255) : static_cast<unsigned char>(bytes[i]);
  }
};

// Reading position and escape state of one pass over a text.
struct Fetch {
  // This state outlives a chunk, so lower case or a pending shift carries over from one call of
  // TXTGET to the next. Each pass over a text needs a fresh Fetch.
  std::size_t position = 0;
  bool lower = false;
  bool escape_open = false;
  bool shift_next = false;
  std::int32_t zeros = 0;
};

// The single chunk buffer, overwritten by each call of TXTGET. The measuring and drawing routines
// read it from here, so a chunk must be used before the next one is fetched.
TextChunk g_chunk;
// Vector from the pen back to the start of the current line, built up as the negated sum of the
// chunk advances.
std::array<float, 2> g_line_offset{};

// True while output goes into a segment record without also reaching the device.
bool stored_only(const GraxState& g) {
  return g.seg.record != 0 && g.seg.draw_while_recording == 0 && g.seg.record_and_send == 0;
}

std::int32_t TXTGET(const Source& src, Fetch& f) {
  const GraxState& g = grax_state();
  const TextState& t = g.text;
  g_chunk.count = 0;
  while (f.position < src.size()) {
    std::int32_t c = src.at(f.position++);
    if (f.shift_next) {
      // A shifted code is 128 or more and so lies above the escape range 32..127 of CESCAP. 'A'
      // (65) becomes 193, while a code that was already 128 or more passes 255 and turns into a
      // blank below.
      c += 128;
      f.shift_next = false;
    }
    if (src.kind != 5) {
      if (f.escape_open) {
        f.escape_open = false;
        // A doubled escape character falls out of this test and is stored as an ordinary
        // character.
        if (c != t.escape) {
          switch (c) {
            // Moving the position to the end drops the rest of the text for later calls as well.
            case '.': f.position = src.size(); return kEnd;
            case 'C': return kReturn;
            case 'N': return kNewLine;
            case 'P': continue;
            case 'U': f.lower = false; continue;
            case 'L': f.lower = true; continue;
            case 'S': f.shift_next = true; continue;
            default:
              gerrep(error_code(17, 2), 0);
              return kError;
          }
        }
      } else if (c == t.escape) {
        f.escape_open = true;
        continue;
      }
    }
    if (c == 0) {
      // One or two zero codes become blanks, but a third without a nonzero stored code in between
      // ends the pass with an error.
      if (++f.zeros == 3) {
        gerrep(error_code(17, 2), 0);
        return kError;
      }
    } else {
      f.zeros = 0;
    }
    if (f.lower && c >= 65 && c <= 93) c += 32;
    if (c < 32) c = 32;
    // The codes blanked in the upper half depend on the font: 176..223 for software font 6,
    // 128..159 otherwise.
    const bool font6 = t.software == 1 && t.font_eff == 6;
    if (font6 ? (c >= 176 && c <= 223) : (c >= 128 && c <= 159)) c = 32;
    if (c > 255) c = 32;
    g_chunk.code[static_cast<std::size_t>(g_chunk.count++)] = c;
    // A text of exactly 80 characters returns kFull here, and the next call returns kEnd with an
    // empty chunk. Callers must therefore accept a count of 0.
    if (g_chunk.count == 80) return kFull;
  }
  return kEnd;
}

// Relative move of the pen by (DX, DY) in user coordinates.
void move_by(float dx, float dy) {
  LineState& l = grax_state().line;
  l.wp = {dx, dy, 0, 0};
  l.mode = 0;
  l.relative = 1;
  l.two_d = 1;
  PENTO();
}

float chunk_length() {
  const TextState& t = grax_state().text;
  if (t.software == 1 && t.font_eff >= 1 && t.font_eff <= 7) return PFWIDT();
  return static_cast<float>(g_chunk.count) * t.w;
}

std::array<float, 2> up_vector() {
  const TextState& t = grax_state().text;
  return {(t.shear * t.cos - t.sin) * t.h, (t.shear * t.sin + t.cos) * t.h};
}

// Chunk geometry: the advance vector, and with clipping on the visibility
// class of the chunk's cell box.
std::int32_t TXTGEO(std::array<float, 2>& advance) {
  const GraxState& g = grax_state();
  const TextState& t = g.text;
  const float lc = chunk_length();
  advance = {lc * t.cos, lc * t.sin};
  std::int32_t visibility = 0;
  if (g.line.clipping != 0) {
    const auto& c = g.line.current;
    const auto up = up_vector();
    const float box[12] = {c[0], c[1], c[2], c[0] + advance[0], c[1] + advance[1], c[2],
                           c[0] + up[0], c[1] + up[1], c[2], c[0] + advance[0] + up[0],
                           c[1] + advance[1] + up[1], c[2]};
    // The callers treat 0 as wholly visible, 1 as partly visible and 4 as invisible. With clipping
    // off the result stays 0.
    visibility = BOXVIS(box, 4);
  }
  // The offset is updated for invisible chunks too, so that a return or new line still finds the
  // line start.
  g_line_offset[0] -= advance[0];
  g_line_offset[1] -= advance[1];
  return visibility;
}

void send_attributes(bool langfont, bool sizes, bool just) {
  GraxState& g = grax_state();
  TextState& t = g.text;
  // Flag values: 1 is changed and not yet sent, 0 is sent, 2 is sent into a record that the device
  // has not seen. DATCXC relies on 2 to send the values again.
  const std::int32_t after = stored_only(g) ? 2 : 0;
  if (langfont) {
    SNDVAL(8, 12, t.language);
    SNDVAL(8, 13, t.font);
    t.langfont_flag = after;
  }
  if (sizes) {
    g.op.count = 3;
    g.op.word[1] = instruction_word(4, 7, 2);
    g.op.set_real(2, t.a);
    g.op.set_real(3, t.b);
    SNDINS();
    t.sizes_flag = after;
  }
  if (just) {
    g.op.count = 3;
    g.op.word[1] = instruction_word(4, 4, 2);
    g.op.set_real(2, t.hj);
    g.op.set_real(3, t.vj);
    SNDINS();
    t.just_flag = after;
  }
}

void HWTEXT() {
  GraxState& g = grax_state();
  LineState& l = g.line;
  const TextState& t = g.text;
  std::array<float, 2> advance{};
  const std::int32_t visibility = TXTGEO(advance);
  const std::int32_t saved_clip = l.clipping;
  // Visibility is settled per character below, so the up and baseline vectors must go through the
  // line routines unclipped. The saved setting is restored at the end.
  l.clipping = 0;
  const std::array<float, 2> d{t.w * t.cos, t.w * t.sin};
  std::int32_t first = 0, drawn = g_chunk.count;
  bool invisible = visibility == 4;
  if (visibility == 1) {
    const auto up = up_vector();
    const auto& c = l.current;
    // Tests the character body, the fractions a and b of the cell, so blank space around a
    // character does not make it count as cut.
    auto inside = [&](std::int32_t k) {
      const float ox = c[0] + k * d[0], oy = c[1] + k * d[1];
      const float box[12] = {ox, oy, c[2], ox + t.a * d[0], oy + t.a * d[1], c[2],
                             ox + t.b * up[0], oy + t.b * up[1], c[2],
                             ox + t.a * d[0] + t.b * up[0], oy + t.a * d[1] + t.b * up[1], c[2]};
      return BOXVIS(box, 4) == 0;
    };
    // Keeps the first unbroken run of wholly visible characters. If 3..6 of ten are inside, first
    // is 3 and drawn is 4; the pen moves 3 steps before the run and 3 after it.
    first = 0;
    while (first < g_chunk.count && !inside(first)) ++first;
    if (first == g_chunk.count) {
      invisible = true;
    } else {
      std::int32_t end = first + 1;
      while (end < g_chunk.count && inside(end)) ++end;
      drawn = end - first;
      if (first > 0) move_by(first * d[0], first * d[1]);
    }
  }
  if (!invisible) {
    if (t.langfont_flag == 1) send_attributes(true, false, false);
    const auto up = up_vector();
    l.wp = {up[0], up[1], 0, 0};
    l.mode = 1;
    l.relative = 3;
    PENVEC();
    const bool cut = drawn != g_chunk.count || first != 0;
    // The baseline vector must span just the characters sent. The skipped lead, this span and the
    // rest add up to the full advance, so the pen ends in the same place however much was cut.
    const std::array<float, 2> span = cut ? std::array<float, 2>{drawn * d[0], drawn * d[1]} : advance;
    l.wp = {span[0], span[1], 0, 0};
    l.mode = 1;
    l.relative = 2;
    l.two_d = 1;
    PENTO();
    send_attributes(false, t.sizes_flag == 1, t.just_flag == 1);
    TXTPCK(7, 1, g_chunk.code.data() + first, drawn);
    const std::int32_t rest = g_chunk.count - first - drawn;
    if (rest > 0) move_by(rest * d[0], rest * d[1]);
  } else {
    move_by(advance[0], advance[1]);
  }
  l.clipping = saved_clip;
}

void SWTEXT() {
  GraxState& g = grax_state();
  LineState& l = g.line;
  const TextState& t = g.text;
  std::array<float, 2> advance{};
  std::int32_t v = TXTGEO(advance);
  // With clipping off TXTGEO returns 0; changing it to 2 keeps that apart from a chunk that was
  // tested and found wholly visible.
  if (l.clipping == 0) v = 2;
  const std::int32_t saved_clip = l.clipping;
  if (t.font_eff >= 1 && t.font_eff <= 7) {
    if (v == 0) l.clipping = 0;
    PFTEXT();
  } else {
    if (v == 4) {
      // move_by already carries the pen over the chunk, so this path returns before the advance is
      // added at the end.
      move_by(advance[0], advance[1]);
      return;
    }
    // A wholly visible chunk needs no clipping of its single strokes.
    if (v == 0) l.clipping = 0;
    for (std::int32_t k = 0; k < g_chunk.count; ++k) {
      float gx = 0, gy = 0;
      SFGLYF(g_chunk.code[static_cast<std::size_t>(k)], gx, gy);
      l.mode = 0;
      l.relative = 1;
      // The pen stands at the glyph's last point, so the move to the next origin is the cell
      // advance less that vector. With width 1 and a glyph ending at 0.6, it moves 0.4 along the
      // baseline.
      l.wp = {t.w * t.cos - gx, t.w * t.sin - gy, 0, 0};
      PENVEC();
    }
  }
  l.clipping = saved_clip;
  l.current[0] += advance[0];
  l.current[1] += advance[1];
}

// Length of the longest line and the number of lines of a text.
bool TXTEXT(const Source& src, float& tlen, std::int32_t& nlines, bool device_measures) {
  GraxState& g = grax_state();
  const TextState& t = g.text;
  tlen = 0;
  nlines = 1;
  Fetch f;
  float running = 0;
  const bool proportional = t.software == 1 && t.font_eff >= 1 && t.font_eff <= 7;
  // Blank part after the last character, as a fraction of t.w, taken off once per line. With a =
  // 0.7 a fixed-pitch line of ten characters of width 2 measures 20 - 0.6 = 19.4; for proportional
  // fonts the same a gives 0.
  const float gap = proportional ? 1 - t.a / 0.7f : 1 - t.a;
  for (;;) {
    const std::int32_t state = TXTGET(src, f);
    float wc = chunk_length();
    if (device_measures && g_chunk.count > 0) {
      // The device measures the chunk: codes one to a word, the baseline and
      // up vectors in normalised device coordinates.
      const std::int32_t call = g.err.block.call;
      const auto up = up_vector();
      float ox, oy, oz, bx, by, bz, ux, uy, uz, nx0, ny0, nz0, nx1, ny1, nz1, nx2, ny2, nz2;
      USRWIN(0, 0, 0, ox, oy, oz);
      USRWIN(wc * t.cos, wc * t.sin, 0, bx, by, bz);
      USRWIN(up[0], up[1], 0, ux, uy, uz);
      WINNDC(ox, oy, oz, nx0, ny0, nz0);
      WINNDC(bx, by, bz, nx1, ny1, nz1);
      WINNDC(ux, uy, uz, nx2, ny2, nz2);
      for (std::int32_t k = 0; k < g_chunk.count; ++k) g.op.word[k + 1] = g_chunk.code[static_cast<std::size_t>(k)];
      g.ir.p[1] = -g_chunk.count;
      g.ir.set_preal(2, nx1 - nx0);
      g.ir.set_preal(3, ny1 - ny0);
      g.ir.set_preal(4, nx2 - nx0);
      g.ir.set_preal(5, ny2 - ny0);
      SNDCTL(5, 74);
      float wx, wy, wz, x, y, z;
      // The device's answer is a vector in normalised device coordinates. It is added to the
      // origin and mapped back, so that wc is again a length in user units.
      NDCWIN(nx0 + g.ir.preal(2), ny0 + g.ir.preal(3), nz0, wx, wy, wz);
      WINUSR(1, wx, wy, wz, x, y, z);
      wc = std::sqrt(x * x + y * y);
      g.err.block.call = call;
    }
    // A full chunk does not end the line, so its length is carried into the next one.
    if (state == kFull) {
      running += wc;
    } else if (state == kEnd || state == kReturn || state == kNewLine) {
      float line = running + wc;
      if (!device_measures) line -= gap * t.w;
      // A return starts a new length without raising the line count. Starting tlen at 0 keeps an
      // empty line from giving a negative length.
      tlen = std::max(tlen, line);
      running = 0;
      if (state == kNewLine) ++nlines;
      if (state == kEnd) return true;
    } else {
      return false;
    }
  }
}

// Unjustified text leaves the pen where the text ends, while justified text puts it back where it
// was. Justified text is read twice, first to measure and then to draw.
void TXTOUT(const Source& src) {
  GraxState& g = grax_state();
  LineState& l = g.line;
  const TextState& t = g.text;
  l.two_d = 1;
  const bool justified = std::fabs(t.hj) + std::fabs(t.vj) >= 1e-6f;
  const auto saved_current = l.current;
  const auto saved_last = l.last;
  if (justified) {
    float length = 0;
    std::int32_t lines = 0;
    // The measuring pass meets an escape error before anything is drawn, so faulty justified text
    // produces no output.
    if (!TXTEXT(src, length, lines, false)) {
      l.current = saved_current;
      l.last = saved_last;
      return;
    }
    // Shifts the start back by hj line lengths along the baseline and vj heights across it. With
    // no rotation, hj = 0.5 and length 10, the text starts 5 to the left.
    move_by(-t.hj * length * t.cos + t.vj * t.h * t.sin, -t.hj * length * t.sin - t.vj * t.h * t.cos);
  }
  Fetch f;
  std::int32_t state = kEnd;
  do {
    // After a full chunk the line goes on, so the offset must keep growing; after a return or new
    // line it starts again from zero.
    if (state != kFull) g_line_offset = {0, 0};
    state = TXTGET(src, f);
    if (g_chunk.count > 0) {
      if (t.software == 0)
        HWTEXT();
      else
        SWTEXT();
    }
    // The test comes after the drawing, so the characters ahead of a bad escape are still shown
    // when the text is unjustified.
    if (state == kError) break;
    if (state == kReturn || state == kNewLine) {
      if (state == kNewLine) {
        // One height downwards in the rotated frame. After chunks of 80 and 20 characters of width
        // 1, a new line with height 2 and no rotation moves by (-100, -2).
        g_line_offset[0] += t.h * t.sin;
        g_line_offset[1] -= t.h * t.cos;
      }
      move_by(g_line_offset[0], g_line_offset[1]);
    }
  } while (state != kEnd);
  if (justified) {
    l.current = saved_current;
    l.last = saved_last;
  }
}

void number_text(const std::string& field) {
  Source src;
  // Kind 5 keeps a sign, point or asterisk in the field from acting as an escape if CESCAP chose
  // that character.
  src.kind = 5;
  src.bytes = field;
  TXTOUT(src);
}

}  // namespace

const TextChunk& text_chunk() { return g_chunk; }

void TXTPCK(std::int32_t cls, std::int32_t sub, const std::int32_t* codes, std::int32_t n) {
  GraxState& g = grax_state();
  const std::int32_t words = (n + 1) / 2;
  g.op.count = 1 + words;
  g.op.word[1] = instruction_word(cls, sub, n);
  for (std::int32_t k = 0; k < words; ++k) {
    const std::int32_t hi = codes[2 * k] & 255;
    // Two codes share a word, the first in the high byte: 'A' and 'B' give 65 * 256 + 66 = 16706.
    // An odd count leaves a zero low byte, and the instruction word carries the true n.
    const std::int32_t lo = 2 * k + 1 < n ? (codes[2 * k + 1] & 255) : 0;
    g.op.word[2 + k] = hi * 256 + lo;
  }
  SNDINS();
}

void CHARA(std::span<const std::int32_t> codes, std::int32_t n) {
  if (ENTCHK(141, 0) == 0) return;
  if (n < 0) n = 0;
  Source src;
  src.kind = 2;
  // The count is limited to the codes supplied, so a large n cannot read past the span.
  src.ints = codes.first(std::min<std::size_t>(codes.size(), static_cast<std::size_t>(n)));
  TXTOUT(src);
}

void CHARC(std::string_view text) {
  if (ENTCHK(145, 0) == 0) return;
  Source src;
  src.bytes = text;
  TXTOUT(src);
}

void CHARF(float x, std::int32_t n, std::int32_t m) {
  if (ENTCHK(144, 0) == 0) return;
  set_argument_number(2);
  // The width is checked as argument 2 before the field is made, because FMTREA takes its width
  // from the string size. The padding blanks are drawn as characters too.
  std::string field(static_cast<std::size_t>(CHKARG(n, 1, 30)), ' ');
  FMTREA(x, 'F', m, field);
  number_text(field);
}

void CHARE(float x, std::int32_t n, std::int32_t m) {
  if (ENTCHK(143, 0) == 0) return;
  set_argument_number(2);
  std::string field(static_cast<std::size_t>(CHKARG(n, 1, 30)), ' ');
  FMTREA(x, 'E', m, field);
  number_text(field);
}

void CHARI(std::int32_t i, std::int32_t n) {
  if (ENTCHK(142, 0) == 0) return;
  set_argument_number(2);
  std::string field(static_cast<std::size_t>(CHKARG(n, 1, 30)), ' ');
  FMTINT(i, 10, field);
  number_text(field);
}

void CSIZES(float w, float h) {
  if (ENTCHK(190, -1) == 0) return;
  TextState& t = grax_state().text;
  // No flag is needed: width and height reach the device through the baseline and up vectors that
  // HWTEXT sends with each visible chunk. The same holds for shear and rotation.
  t.w = w;
  t.h = h;
  t.size_set = 1;
}

void CSIZEL(float a, float b) {
  if (ENTCHK(191, -1) == 0) return;
  TextState& t = grax_state().text;
  t.a = a;
  t.b = b;
  // Unlike the cell size, these fractions go out as an instruction of their own, which the flag
  // requests from the next visible hardware chunk.
  t.sizes_flag = 1;
}

void CSHEA(float s) {
  if (ENTCHK(192, -1) == 0) return;
  grax_state().text.shear = s;
}

void CROTAD(float degrees) {
  if (ENTCHK(194, -1) == 0) return;
  TextState& t = grax_state().text;
  t.rotation = degrees * 0.017453292f;
  // The text geometry reads the stored sine and cosine and not the angle, so all three must change
  // together.
  t.sin = std::sin(t.rotation);
  t.cos = std::cos(t.rotation);
}

void CJUST(float hj, float vj) {
  if (ENTCHK(195, -1) == 0) return;
  TextState& t = grax_state().text;
  t.hj = hj;
  t.vj = vj;
  t.just_flag = 1;
}

void CFONT(std::int32_t font) {
  if (ENTCHK(196, -1) == 0) return;
  TextState& t = grax_state().text;
  set_argument_number(1);
  t.font = CHKARG(font, 0, 127);
  // The device gets the number as chosen, while stroke text uses font 0 for numbers above 7. Font
  // 12 is sent as 12 and drawn in software as 0.
  t.font_eff = t.font > 7 ? 0 : t.font;
  t.langfont_flag = 1;
}

void CLANG(std::int32_t language) {
  if (ENTCHK(197, -1) == 0) return;
  TextState& t = grax_state().text;
  set_argument_number(1);
  language = CHKARG(language, 0, 127);
  // Language 0 is replaced by 2 for both uses; numbers above 11 fall back to 2 in the effective
  // value alone.
  t.language = language == 0 ? 2 : language;
  t.language_eff = t.language > 11 ? 2 : t.language;
  t.langfont_flag = 1;
}

void CESCAP(std::int32_t code) {
  if (ENTCHK(91, -1) == 0) return;
  set_argument_number(1);
  grax_state().text.escape = CHKARG(code & 255, 32, 127);
}

void SOFCHA(std::int32_t on) {
  if (ENTCHK(90, -1) == 0) return;
  set_argument_number(1);
  grax_state().text.software = CHKARG(on, 0, 1);
}

void DATCXC(std::string_view text, float& tlen, std::int32_t& nlines) {
  if (ENTCHK(316, -1) == 0) return;
  GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  // The device measures only for hardware characters in an open segment, and only if its
  // capability bit is set. The slot test must precede the array access.
  const bool measures = g.open_segment > 0 && g.text.software == 0 && slot > 0 &&
                        (g.dev.slot[slot].cap1 & 256) != 0;
  if (measures) {
    // The device must know the attributes it measures with.
    const std::int32_t saved_draw = g.seg.draw_while_recording, saved_record = g.seg.record;
    // Makes stored_only false, so the attributes reach the device even when the segment is merely
    // being recorded.
    g.seg.draw_while_recording = 1;
    TextState& t = g.text;
    // A flag of 2 means the record already holds that attribute, so recording is off while it is
    // sent again.
    if (t.langfont_flag == 2 || t.sizes_flag == 2 || t.just_flag == 2) g.seg.record = 0;
    send_attributes(t.langfont_flag > 0, t.sizes_flag > 0, t.just_flag > 0);
    t.langfont_flag = t.sizes_flag = t.just_flag = 0;
    g.seg.draw_while_recording = saved_draw;
    g.seg.record = saved_record;
  }
  Source src;
  src.bytes = text;
  TXTEXT(src, tlen, nlines, measures);
}

void DATCBX(float x, float y, float tlen, std::int32_t nlines, float& xe, float& ye,
            std::array<float, 4>& xb, std::array<float, 4>& yb) {
  if (ENTCHK(317, -1) == 0) return;
  const TextState& t = grax_state().text;
  const float m = t.b * t.h * 0.25f;
  // Box height from a margin m under the last baseline to the top of the first line. With h = 4, b
  // = 0.5 and two lines, m is 0.5 and H is 6.5: 4.5 below the first baseline and 2 above it.
  const float H = (static_cast<float>(nlines - 1) + t.b) * t.h + m;
  // The same justification shift as in TXTOUT, so the box lies where the text would be drawn.
  const float sx = x - (t.hj * tlen * t.cos - t.vj * t.h * t.sin);
  const float sy = y - (t.hj * tlen * t.sin + t.vj * t.h * t.cos);
  const float down = static_cast<float>(nlines - 1) * t.h + m;
  // Corners run lower left, lower right, upper right, upper left in the rotated frame. Shear is
  // not included.
  xb[0] = sx + down * t.sin;
  yb[0] = sy - down * t.cos;
  xb[1] = xb[0] + tlen * t.cos;
  yb[1] = yb[0] + tlen * t.sin;
  xb[2] = xb[1] - H * t.sin;
  yb[2] = yb[1] + H * t.cos;
  xb[3] = xb[0] - H * t.sin;
  yb[3] = yb[0] + H * t.cos;
  // Adds back the gap that TXTEXT removed at the line end, and the m terms lift the point from the
  // box bottom to the last baseline. With w = 2, a = 0.7 and tlen = 19.4, it lies 20 along.
  const float along = (1 - t.a) * t.w + tlen;
  xe = xb[0] + along * t.cos - m * t.sin;
  ye = yb[0] + along * t.sin + m * t.cos;
}

}  // namespace blm
