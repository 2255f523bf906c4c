// Stroke fonts: the basic font (stroke font 0) on a 4 by 6 grid, packed as a
// byte string of 1382 bytes, and the proportional fonts 1..7 on a finer grid
// as 16-bit stroke words. Both show national variants of twelve codes for
// the character languages 1..11. The glyph data are built once, on first
// use, from the data files beside this one.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

// Start position of the basic-font glyph for CODE in character language
// LANG (outside 1..11 counts as 2); codes below 32 are the blank.
std::int32_t SFCHIX(std::int32_t code, std::int32_t lang);
// Byte N (0..1381) of the basic-font glyph data; 0 outside.
std::int32_t SFBYTE(std::int32_t n);
// Draws one basic-font glyph at the pen position through the line pipeline,
// sized, sheared and rotated by the text attributes; GX, GY receive the
// vector from the character origin to the glyph's last point.
void SFGLYF(std::int32_t code, float& gx, float& gy);

// One proportional glyph of the effective font: MODE 0 its points (X, Y
// relative to the character origin, PEN 1 draw / 0 move) and advance,
// MODE 1 the advance only.
struct GlyphPoints {
  static constexpr int kMax = 100;
  std::array<float, kMax> x{}, y{};
  std::array<std::int32_t, kMax> pen{};
  std::int32_t count = 0;
  float advance = 0;
};
void PFGLYF(std::int32_t code, std::int32_t mode, GlyphPoints& glyph);
// Width of the chunk in the text buffer with the effective font.
float PFWIDT();
// Draws the chunk in the text buffer with the effective proportional font.
void PFTEXT();

// Replacement (ISO 8859-1 code) of national column COL (0..11) in character
// language LANG (1..11); codes 35 36 64 91 92 93 94 96 123 124 125 126 are
// the columns.
std::int32_t national_code(std::int32_t lang, std::int32_t col);
// Column 0..11 of a national code, -1 for any other code.
std::int32_t national_column(std::int32_t code);

// Sizes of the built data, for the checks of the tests.
std::int32_t basic_font_bytes_used();
std::int32_t proportional_entry(std::int32_t font, std::int32_t code, bool width);

}  // namespace blm
