// Colour table definitions and the line width.
#include "graphics/kernel/attributes/colour.h"

#include <algorithm>
#include <cmath>

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// Sends the colour-table instruction under construction. The device must
// get the definition even while a segment is recorded without drawing.
void send_table(std::int32_t words) {
  GraxState& g = grax_state();
  g.op.count = words;
  // The length field leaves out the header in word[1]. One table entry has words = 5 (two leading
  // places and a triple) and so length 4: the first index and three components.
  g.op.word[1] = instruction_word(11, 1, words - 1);
  const std::int32_t saved = g.seg.draw_while_recording;
  g.seg.draw_while_recording = 1;
  SNDINS();
  g.seg.draw_while_recording = saved;
}

// Common body of COTRGB (KIND 1) and COTHLS (KIND 2).
void COTDEF(std::int32_t first, std::span<const float> a1, std::span<const float> a2,
            std::span<const float> a3, std::int32_t n, int kind) {
  GraxState& g = grax_state();
  set_argument_number(1);
  first = CHKARG(first, 0, 32767);
  set_argument_number(5);
  // The upper bound keeps first + n - 1 within the index range; the max keeps the range valid at
  // first = 32767, where the difference is 0.
  n = CHKARG(n, 1, std::max<std::int32_t>(1, 32767 - first));
  const auto given = std::min({a1.size(), a2.size(), a3.size()});
  // The shortest span also limits n, without a report. An empty span gives n = 0, and then nothing
  // is sent.
  if (static_cast<std::size_t>(n) > given) n = static_cast<std::int32_t>(given);
  std::int32_t words = 2;
  g.op.word[2] = first;
  for (std::int32_t k = 0; k < n; ++k) {
    set_argument_number(3);
    float c2 = RRANGE(a2[k], 0, 1);
    set_argument_number(4);
    float c3 = RRANGE(a3[k], 0, 1);
    set_argument_number(2);
    float c1 = RRANGE(a1[k], 0, kind == 1 ? 1.0f : 360.0f);
    // HLSRGB works in place, so from here on c1, c2, c3 are red, green, blue for both kinds.
    if (kind == 2) HLSRGB(c1, c2, c3);
    // The conversion truncates: 0.5 * 255 = 127.5 is sent as 127.
    g.op.word[words + 1] = static_cast<std::int32_t>(c1 * 255);
    g.op.word[words + 2] = static_cast<std::int32_t>(c2 * 255);
    g.op.word[words + 3] = static_cast<std::int32_t>(c3 * 255);
    words += 3;
    // Sends a full block of 39 entries or the last partial one. With first = 10 and n = 40 the
    // first block ends at k = 38, and the next starts at index 10 + 38 + 1 = 49.
    if (words == 2 + 3 * 39 || k == n - 1) {
      send_table(words);
      words = 2;
      g.op.word[2] = first + k + 1;
    }
  }
}

}  // namespace

float RRANGE(float value, float lo, float hi) {
  // NaN fails both comparisons, so it is reported too, and as the distance test is also false it
  // becomes lo.
  if (value >= lo && value <= hi) return value;
  gerrep_recovered(error_code(11, 3), -9999);
  return std::fabs(value - hi) <= std::fabs(value - lo) ? hi : lo;
}

float HLSVAL(float m1, float m2, float x) {
  // One turn is enough, since HLSRGB passes a hue of 0..360 shifted by at most 120. The curve
  // rises from m1 to m2 up to 60, stays there to 180, falls until 240 and rests at m1.
  if (x > 360) x -= 360;
  if (x < 0) x += 360;
  if (x < 60) return m1 + (m2 - m1) * x / 60;
  if (x < 180) return m2;
  if (x < 240) return m1 + (m2 - m1) * (240 - x) / 60;
  return m1;
}

void HLSRGB(float& h, float& l, float& s) {
  // m2 is the largest and m1 the smallest component, with l midway. For l = 0.75, s = 0.5 they are
  // 0.875 and 0.625.
  const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  const float m1 = 2 * l - m2;
  if (s < 1e-8f) {
    h = s = l;
    return;
  }
  // The hue is copied because h receives red before green and blue are computed from it.
  const float hue = h;
  h = HLSVAL(m1, m2, hue + 120);
  const float green = HLSVAL(m1, m2, hue);
  s = HLSVAL(m1, m2, hue - 120);
  l = green;
}

void COTIND(std::int32_t index) {
  if (ENTCHK(200, 0) == 0) return;
  GraxState& g = grax_state();
  set_argument_number(1);
  index = CHKARG(index, 0, 32767);
  g.colour.index = index;
  g.op.count = 2;
  g.op.word[1] = instruction_word(11, 0, 1);
  g.op.word[2] = index;
  SNDINS();
}

void COTRGB(std::int32_t first, std::span<const float> r, std::span<const float> gr,
            std::span<const float> b, std::int32_t n) {
  if (ENTCHK(201, 1) == 0) return;
  COTDEF(first, r, gr, b, n, 1);
}

void COTHLS(std::int32_t first, std::span<const float> h, std::span<const float> l,
            std::span<const float> s, std::int32_t n) {
  if (ENTCHK(202, 1) == 0) return;
  COTDEF(first, h, l, s, n, 2);
}

void LINWID(float width) {
  if (ENTCHK(188, 0) == 0) return;
  GraxState& g = grax_state();
  set_argument_number(1);
  // Rounds to tenths: 0.25 gives 2.5 + 0.5 and is kept as 3.
  const float scaled = width * 10 + 0.5f;
  // Far out of range (or not a number): clamp before the conversion.
  const std::int32_t n = scaled >= 1e6f ? 1000000 : (scaled <= -1e6f || !(scaled == scaled) ? -1000000
                                                                                            : static_cast<std::int32_t>(scaled));
  g.colour.width = CHKARG(n, 0, 255);
  SNDVAL(12, 2, g.colour.width);
}

}  // namespace blm
