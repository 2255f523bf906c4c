// Test support of the model drawers: the picture module's recording kernel
// with the screen device open and view 1 flat (model x, y, z are surface
// x, y, z, no clipping short of +-100), so drawn geometry can be read off
// the recorded lines directly: one surface unit is 200 mm on this device.
#pragma once

#include <cmath>
#include <vector>

#include "drawing/options.h"
#include "picture/devices.h"
#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm::drawing_test {

using picture_test::Call;
using picture_test::fake;

// Millimetres per surface unit of the screen device.
inline constexpr float kMmPerUnit = 200.0f;

inline void flat_view() {
  PictureState& s = picture_state();
  ViewSlot& v = s.view[1];
  v.complete = {};
  for (int i = 1; i <= 4; ++i) at(v.complete, i, i) = 1.0f;
  v.window = {-100, -100, -100, 100, 100, 100};
  VPTBOX(1);
  v.unzoomed = 1;
  v.active = 1;
  s.drawing_slot = 1;
}

// A straight piece drawn: from a move to the draw that follows it.
struct Piece {
  float x1, y1, x2, y2;
  std::int32_t mode;
};
inline float length(const Piece& p) { return std::hypot(p.x2 - p.x1, p.y2 - p.y1); }

// The drawn pieces of the recorded LINE or LINE3 calls, in order.
inline std::vector<Piece> pieces() {
  std::vector<Piece> out;
  float x = 0, y = 0;
  for (const Call& c : fake().calls) {
    if (c.name != "LINE" && c.name != "LINE3") continue;
    const float nx = c.v[0], ny = c.v[1];
    const std::int32_t mode = static_cast<std::int32_t>(c.v.back());
    if (mode != 0) out.push_back({x, y, nx, ny, mode});
    x = nx;
    y = ny;
  }
  return out;
}

class DrawingTest : public picture_test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ACTDEV(72);
    INIDEV(0);
    flat_view();
    DWEINI(1.0e-35f, 0.001f, 0.001f);
    fake().calls.clear();
  }

  // The drawn pieces of LINE or LINE3 calls, in order.
  static std::vector<Piece> pieces() { return drawing_test::pieces(); }
};

}  // namespace blm::drawing_test
