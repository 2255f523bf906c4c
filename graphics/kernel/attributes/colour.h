// Drawing colour and line width. Colour is an index into the device's
// colour table; COTRGB and COTHLS define table entries, sent as integer
// triples 0..255. The line width is kept and sent in tenths.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

void COTIND(std::int32_t index);
void COTRGB(std::int32_t first, std::span<const float> r, std::span<const float> g,
            std::span<const float> b, std::int32_t n);
void COTHLS(std::int32_t first, std::span<const float> h, std::span<const float> l,
            std::span<const float> s, std::int32_t n);
void LINWID(float width);

// Real range check: a value outside LO..HI is reported (error 11, value
// -9999) and the nearer bound returned.
float RRANGE(float value, float lo, float hi);
// Hue (degrees, red 0, green 120, blue 240), lightness and saturation to
// red, green and blue, in place.
void HLSRGB(float& h, float& l, float& s);
float HLSVAL(float m1, float m2, float hue);

}  // namespace blm
