// The test page shared by the drivers' tests: colours, stroke and hardware
// text, numbers and filled, hatched and patterned clipped polygons, drawn
// through the kernel on the current device as one picture segment.
#pragma once

#include <array>
#include <string>

#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/segments/segments.h"

namespace blm::test_page {

inline void box(float x0, float y0, float x1, float y1, std::int32_t fill) {
  const std::array<float, 4> x{x0, x1, x1, x0}, y{y0, y0, y1, y1};
  POLY(x, y, 4, fill);
}

inline void draw_page() {
  WINDW({0, 100, 0, 100});
  BGNPIC(1);
  // Colour swatches: RGB on the top row, HLS below it.
  const std::array<float, 4> r{1, 0, 0, 0.5f}, g{0, 1, 0, 0.5f}, b{0, 0, 1, 0.5f};
  COTRGB(16, r, g, b, 4);
  const std::array<float, 4> h{0, 60, 180, 300}, l{0.5f, 0.5f, 0.25f, 0.75f}, s{1, 1, 1, 0.5f};
  COTHLS(20, h, l, s, 4);
  for (int i = 0; i < 4; ++i) {
    COTIND(16 + i);
    box(2 + 8.0f * i, 92, 8 + 8.0f * i, 98, 1);
    COTIND(20 + i);
    box(2 + 8.0f * i, 84, 8 + 8.0f * i, 90, 1);
  }
  // Stroke text in every font, with lower case, a new line and an escaped
  // escape character.
  COTIND(1);
  CSIZES(1.6f, 3.2f);
  for (int f = 0; f <= 7; ++f) {
    CFONT(f);
    LINE(40, 96 - 3.5f * f, 0);
    CHARC("Font " + std::to_string(f) + " AB*Lcd*U **2 [");
  }
  CFONT(0);
  // Rotated and centred.
  CROTAD(30);
  CJUST(0.5f, 0);
  LINE(20, 60, 0);
  CHARC("ROTATED");
  CROTAD(0);
  CJUST(0, 0);
  LINE(2, 74, 0);
  CHARC("LINE ONE*NLINE TWO");
  // Hardware text, with a national character.
  SOFCHA(0);
  CFONT(1);
  CLANG(2);
  LINE(2, 66, 0);
  CHARC("Hardware [x] text");
  CFONT(0);
  SOFCHA(1);
  // A column of numbers, right-aligned.
  const float values[] = {3.14159f, -12.5f, 1234.5f, 0.05f};
  for (int i = 0; i < 4; ++i) {
    LINE(70, 60 - 4.0f * i, 0);
    CHARF(values[i], 9, 2);
    CHARE(values[i], 11, 3);
  }
  CHARI(-255, 5);
  // Polygons crossing the bottom and right edges of the window: solid,
  // kernel hatch, device pattern, kernel pattern rows, outline.
  CLICTL(1);
  COTIND(4);
  box(2, -5, 18, 20, 1);
  COTIND(2);
  PITYP(1);
  PISIZ(0.01f, 0.01f, 1.5f);
  box(22, -5, 38, 20, 6);
  PITYP(2);
  COTIND(1);
  box(42, -5, 58, 20, 5);
  box(62, -5, 78, 20, 9);
  box(82, 5, 110, 20, 2);
  CLICTL(0);
  ENDPIC();
}

}  // namespace blm::test_page
