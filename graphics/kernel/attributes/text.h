// Text output and text attributes. A text is cut into chunks of at most 80
// characters by an escape-sequence parser; each chunk is drawn by the device
// (hardware characters: geometry, attributes and codes are sent) or as
// strokes of the stroke fonts (software characters, the default).
//
// Escapes (after the escape character, "*" by default): "." end of text,
// "C" back to the start of the line, "N" new line, "P" nothing, "U" upper
// case, "L" lower case, "S" the next character + 128, the escape character
// itself; anything else is error 17 and ends the text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// Output routines.
void CHARA(std::span<const std::int32_t> codes, std::int32_t n);
void CHARC(std::string_view text);
void CHARF(float x, std::int32_t n, std::int32_t m);
void CHARE(float x, std::int32_t n, std::int32_t m);
void CHARI(std::int32_t i, std::int32_t n);

// Attributes.
void CSIZES(float w, float h);
void CSIZEL(float a, float b);
void CSHEA(float s);
void CROTAD(float degrees);
void CJUST(float hj, float vj);
void CFONT(std::int32_t font);
void CLANG(std::int32_t language);
void CESCAP(std::int32_t code);
void SOFCHA(std::int32_t on);

// Extent of TEXT: length of its longest line and number of lines.
void DATCXC(std::string_view text, float& tlen, std::int32_t& nlines);
// Box around a text of extent TLEN, NLINES placed at (X, Y) with the
// current attributes, and the end point of its last line.
void DATCBX(float x, float y, float tlen, std::int32_t nlines, float& xe, float& ye,
            std::array<float, 4>& xb, std::array<float, 4>& yb);

// The chunk being drawn.
struct TextChunk {
  std::array<std::int32_t, 80> code{};
  std::int32_t count = 0;
};
const TextChunk& text_chunk();

// Sends N character codes as instruction CLS.SUB, two to a word.
void TXTPCK(std::int32_t cls, std::int32_t sub, const std::int32_t* codes, std::int32_t n);

}  // namespace blm
