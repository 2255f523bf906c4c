// The drawing-options block.
#include "drawing/options.h"

#include "drawing/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Keeps one block of settings that callers fill before a drawing pass and the drawers read back.
// Setters and readers share g_state, so a value stays in force until it is set again or DWEINI
// restarts the block. The matrix helpers work on any 12 reals, and transform_point feeds them the
// stored transformation.
DrawingState g_state = [] {
  DrawingState s;
  s.options.transform = unit_transform();
  return s;
}();

}  // namespace

DrawingState& drawing_state() { return g_state; }

std::array<float, 12> unit_transform() { return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}; }

// The number indexes the array directly, leaving element 0 unused; the range test protects that
// access and relies on MSGSYS not returning.
void DWESIN(std::int32_t option, std::int32_t value) {
  if (option < 1 || option > 15) {
    MSGPUT("DRAWING OPTION $$$$$$ OUTSIDE 1 TO 15");
    MSGINT(option);
    MSGSYS("DWESIN");
  }
  g_state.options.option[static_cast<std::size_t>(option)] = value;
}

void DWESRE(std::int32_t option, float value) {
  if (option == 51) {
    g_state.options.shrink = value;
  } else if (option == 52) {
    g_state.options.symbol_size = value;
  } else {
    MSGPUT("REAL DRAWING OPTION $$$$$$ IS NOT 51 OR 52");
    MSGINT(option);
    MSGSYS("DWESRE");
  }
}

// Places in the list count from 0: options 3, 13 and 14 start at 1, the others at 0, and option 15
// is carried over.
void DWEINI(float tol1, float tol2, float tol3) {
  DrawingOptions& o = g_state.options;
  const std::int32_t extra = o.option[15];
  o.option = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, extra};
  o.shrink = 1.0f;
  o.symbol_size = 2.5f;
  o.tolerance = {tol1, tol2, tol3};
  o.transform = unit_transform();
}

void DWETRN(std::span<const float, 12> m) {
  std::copy(m.begin(), m.end(), g_state.options.transform.begin());
}

std::int32_t drawing_option(std::int32_t option) {
  if (option < 1 || option > 15) {
    MSGPUT("DRAWING OPTION $$$$$$ OUTSIDE 1 TO 15");
    MSGINT(option);
    MSGSYS("DWEOPT");
  }
  return g_state.options.option[static_cast<std::size_t>(option)];
}

float drawing_real(std::int32_t option) {
  if (option == 51) return g_state.options.shrink;
  if (option == 52) return g_state.options.symbol_size;
  MSGPUT("REAL DRAWING OPTION $$$$$$ IS NOT 51 OR 52");
  MSGINT(option);
  MSGSYS("DWEREA");
}

// K outside 1 to 3 reads tolerance 1, whereas set_drawing_tolerance ignores such a K.
float drawing_tolerance(std::int32_t k) {
  return g_state.options.tolerance[static_cast<std::size_t>(k < 1 || k > 3 ? 0 : k - 1)];
}

void set_drawing_tolerance(std::int32_t k, float value) {
  if (k >= 1 && k <= 3) g_state.options.tolerance[static_cast<std::size_t>(k - 1)] = value;
}

// P is copied first, so Q may be the same storage. A unit matrix with M[9] = 5 takes (1, 2, 3) to
// (6, 2, 3).
void apply_transform(std::span<const float, 12> m, std::span<const float, 3> p, std::span<float, 3> q) {
  const float x = p[0], y = p[1], z = p[2];
  for (std::size_t r = 0; r < 3; ++r) q[r] = m[r] * x + m[3 + r] * y + m[6 + r] * z + m[9 + r];
}

void turn_vector(std::span<const float, 12> m, std::span<const float, 3> p, std::span<float, 3> q) {
  const float x = p[0], y = p[1], z = p[2];
  for (std::size_t r = 0; r < 3; ++r) q[r] = m[r] * x + m[3 + r] * y + m[6 + r] * z;
}

void transform_point(std::span<const float, 3> p, std::span<float, 3> q) {
  apply_transform(g_state.options.transform, p, q);
}

}  // namespace blm
