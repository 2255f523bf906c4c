// Test support of the screen driver: a kernel fixture on a window layer of
// the test's choosing (headless with an event script, or a private X
// server), device options for windows, and the picture of the three
// reference windows.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "graphics/drivers/drivers.h"
#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/input/input.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "platform/gui/gui.h"

namespace blm::screen_test {

using grax_test::GraxTest;
namespace fs = std::filesystem;

// Integer options 1..10 of a window: a rectangle X0..X1 x Y0..Y1 in pixels
// (y upward from the parent's bottom), background index BG, light
// background, memory bitmap.
inline void window_options(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                           std::int32_t bg = 0, std::string_view title = "") {
  const std::array<std::int32_t, 11> ints = {0, bg, x0, x1, y0, y1, 1, 0, 1, 0, 0};
  const std::array<std::string_view, 1> texts = {title};
  DEVOPT(ints, 11, {}, 0, texts, title.empty() ? 0 : 1);
}

// A marker of TYPE at (X, Y): the position is sent at once (a move of
// the line pipeline waits for the next draw).
inline void marker_at(float x, float y, std::int32_t type) {
  send_point(1, x, y, 0);
  SNDVAL(8, 0, type);
}

inline void marker_size(float ndc) {
  GraxState& g = grax_state();
  g.op.count = 2;
  g.op.word[1] = instruction_word(4, 6, 1);
  g.op.set_real(2, ndc);
  SNDINS();
}

inline void polyline(std::initializer_list<std::array<float, 2>> points) {
  bool first = true;
  for (const auto& p : points) {
    LINE(p[0], p[1], first ? 0 : 1);
    first = false;
  }
}

inline void square(float x, float y, float s, std::int32_t fill) {
  const std::array<float, 4> xs{x, x + s, x + s, x}, ys{y, y, y + s, y + s};
  POLY(xs, ys, 4, fill);
}

// The three reference windows (the device must be the screen, with window
// 1 made from options (20, 340, 400, 640) on a 1280 x 1024 screen):
// window 1 with lines, markers, a fill and text; window 2, a child of
// window 1 on a yellow background, with dashed lines and a fill; window 3,
// top-level, with turned text and a pattern of markers.
inline void draw_reference_windows() {
  BGNPIC(1);
  COTIND(2);
  polyline({{{0.05f, 0.05f}}, {{1.25f, 0.05f}}, {{1.25f, 0.95f}}, {{0.05f, 0.95f}}, {{0.05f, 0.05f}}});
  COTIND(4);
  LINWID(3.0f);
  polyline({{{0.1f, 0.1f}}, {{1.2f, 0.9f}}});
  COTIND(3);
  square(0.15f, 0.55f, 0.3f, 1);
  COTIND(1);
  marker_size(0.02f);
  for (int t = 0; t <= 8; ++t) marker_at(0.15f + 0.12f * t, 0.25f, t);
  SOFCHA(0);
  CSIZES(0.04f, 0.06f);
  LINE(0.6f, 0.7f, 0);
  CHARC("BELMOKAR 1.0");
  ENDPIC();

  window_options(160, 300, 10, 110, 7);
  NITDWI(2, 2, 1);
  BGNPIC(2);
  COTIND(1);
  SNDVAL(8, 1, 4);  // dashed
  polyline({{{0.05f, 0.1f}}, {{1.3f, 0.1f}}, {{0.7f, 0.9f}}});
  SNDVAL(8, 1, 3);  // dotted
  polyline({{{0.05f, 0.9f}}, {{1.3f, 0.9f}}});
  COTIND(6);
  square(0.2f, 0.3f, 0.4f, 1);
  ENDPIC();

  window_options(700, 860, 300, 420, 0, "Third window");
  NITDWI(3, 1, 0);
  BGNPIC(3);
  COTIND(9);
  marker_size(0.12f);
  for (int k = 0; k < 4; ++k) marker_at(0.2f + 0.3f * k, 0.2f, k + 4);
  SOFCHA(0);
  COTIND(1);
  CSIZES(0.12f, 0.25f);
  CROTAD(90);
  LINE(1.25f, 0.45f, 0);
  CHARC("UP");
  ENDPIC();
}

// Screen with a headless window layer: SCRIPT is its event script; windows
// are saved in the folder "screen" of the test's folder.
class ScreenTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    screens_ = dir_ / "screen";
    fs::create_directories(screens_);
  }
  void TearDown() override {
    gui::install_window_system(nullptr);
    GraxTest::TearDown();
  }

  // Starts the layer and the screen device with window 1 from the options
  // (or the reference window when none were set).
  void start(const std::string& script = "", bool reference_window = true) {
    gui::HeadlessSetup setup;
    setup.png_folder = screens_.string();
    setup.script = script;
    gui::install_window_system(gui::make_headless(setup));
    if (reference_window) window_options(20, 340, 400, 640);
    NITDEV(72);
  }

  fs::path screens_;
};

}  // namespace blm::screen_test
