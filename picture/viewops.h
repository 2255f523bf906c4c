// Interactive view operations of the panel's view buttons: fitting the
// model into the viewports, and rotating or panning the views by dragging,
// with a wire frame of the model's box and the axes following the mouse;
// the interaction loop redraws the picture afterwards.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

// Fits the model box into every viewport; nothing while the box is empty
// or a point.
void ZOMFIT();
// The default eye direction.
void DEFEYG(std::array<float, 3>& d);
// Rotation and panning by dragging in the drawing area.
void DRGROT();
void DRGPAN();
// The model box: maxima, then minima; six zeros while it is empty.
void MODBOX(float& x2, float& y2, float& z2, float& x1, float& y1, float& z1);
// The box into picture 1; the edges at corner (XA, YA, ZA) in the axis
// colours, the others in colour C; edges ending in the far corner left out.
void DRWMBX(float xa, float xb, float ya, float yb, float za, float zb, std::int32_t c);

}  // namespace blm
