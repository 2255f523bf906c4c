// A model picture through the real graphics kernel onto the headless
// screen: the unit cube fitted to slot 1 and a node symbol, read
// back from the window's PNG at the pixels the hand values give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "picture/primitives.h"
#include "picture/screen_test_support.h"
#include "picture/state.h"
#include "picture/symbols.h"
#include "picture/views.h"
#include "picture/zoom.h"

namespace blm {
namespace {

namespace fs = std::filesystem;
using screen_picture::drawn_near;
using screen_picture::background;

// The cube seen from eye (0.5, -1, 0.5) with z up: screen axes
// X = (0.894427, 0.447214, 0) and Y = (-0.182574, 0.365148, 0.912871).
// Fitted so that its height 1.460593 spans slot 1's side 0.998, the scale
// is 0.998 / 1.460593 = 0.683280; the centre (0.5, 0.5, 0.5) goes to the
// slot's centre.
constexpr float kReference = 1.460593f;
constexpr double kScale = 0.998 / 1.460593;
constexpr std::array<double, 3> kX = {0.894427, 0.447214, 0.0};
constexpr std::array<double, 3> kY = {-0.182574, 0.365148, 0.912871};

class CubeOnScreenTest : public screen_picture::ScreenPictureTest {
 protected:
  void SetUp() override {
    screen_picture::ScreenPictureTest::SetUp();
    SCLTRN(kReference, {0.5f, 0.5f, 0.5f}, 1);
    const auto& w = picture_state().view[1].window;
    centre_x_ = 0.5 * (w[0] + w[3]);
    centre_y_ = 0.5 * (w[1] + w[4]);
    const auto data = device_data();
    step_x_ = data[4];
    step_y_ = data[6];
  }

  // Draws DRAW in segment 1 of slot 1 and gives the window's picture.
  gui::Bitmap picture(const std::function<void()>& draw) {
    ZOMWIN(1);
    grax().BGNPIC(1);
    draw();
    grax().ENDPIC();
    png_ = finish();
    auto b = gui::load_png(png_);
    EXPECT_TRUE(b.has_value()) << png_;
    return b.value_or(gui::Bitmap(1, 1));
  }

  // The pixel of surface point (X, Y): columns from the left, rows from
  // the top.
  std::array<std::int32_t, 2> pixel(const gui::Bitmap& b, double x, double y) const {
    return {static_cast<std::int32_t>(std::lround(x / step_x_)),
            b.height() - 1 - static_cast<std::int32_t>(std::lround(y / step_y_))};
  }
  // The surface point of model point P.
  std::array<double, 2> at(const std::array<double, 3>& p) const {
    double x = 0, y = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      x += kX[k] * (p[k] - 0.5);
      y += kY[k] * (p[k] - 0.5);
    }
    return {centre_x_ + kScale * x, centre_y_ + kScale * y};
  }

  static void cube() {
    static constexpr std::array<std::array<float, 3>, 16> kPath = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1},
         {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}, {0, 1, 0}}};
    for (std::size_t i = 0; i < kPath.size(); ++i) MOVDRW(kPath[i], i == 0 ? 0 : 1);
  }

  // A cross of 2 mm arms at model point P.
  static void node_symbol(const std::array<float, 3>& p) {
    SYMNIT();
    SYMSTR(p);
    SYMSIZ(2.0f);
    SYMDRW(-1, 0, 0);
    SYMDRW(1, 0, 1);
    SYMDRW(0, -1, 0);
    SYMDRW(0, 1, 1);
  }

  double centre_x_ = 0, centre_y_ = 0, step_x_ = 1, step_y_ = 1;
  fs::path png_;
};

TEST_F(CubeOnScreenTest, TheCubeCornersLieWhereTheHandValuesSay) {
  const gui::Bitmap b = picture(cube);
  const gui::Colour bg = background(b);
  for (double x : {0.0, 1.0})
    for (double y : {0.0, 1.0})
      for (double z : {0.0, 1.0}) {
        const auto s = at({x, y, z});
        const auto p = pixel(b, s[0], s[1]);
        EXPECT_TRUE(drawn_near(b, p[0], p[1], 2, bg)) << "corner " << x << y << z << " at " << p[0] << "," << p[1];
      }
  // The drawing spans 0.5 (0.894427 + 0.447214) scale = 0.458357 either
  // side of the centre and 0.499 above and below it; z is up, so the top
  // is corner (0, 1, 1) and the bottom corner (1, 0, 0).
  std::int32_t left = b.width(), right = -1, top = b.height(), bottom = -1;
  for (std::int32_t y = 0; y < b.height(); ++y)
    for (std::int32_t x = 0; x < b.width(); ++x)
      if (b.at(x, y) != bg) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const auto low = pixel(b, centre_x_ - 0.458357, centre_y_ - 0.499);
  const auto high = pixel(b, centre_x_ + 0.458357, centre_y_ + 0.499);
  EXPECT_NEAR(left, low[0], 2);
  EXPECT_NEAR(right, high[0], 2);
  EXPECT_NEAR(top, high[1], 2);
  EXPECT_NEAR(bottom, low[1], 2);
  const auto up = pixel(b, at({0, 1, 1})[0], at({0, 1, 1})[1]);
  const auto down = pixel(b, at({1, 0, 0})[0], at({1, 0, 0})[1]);
  EXPECT_NEAR(up[1], top, 2);
  EXPECT_NEAR(down[1], bottom, 2);
}

TEST_F(CubeOnScreenTest, TheNodeSymbolKeepsItsSizeWhenZoomed) {
  // Arms of 2 mm on a screen of 0.243582 m per surface unit: 0.0082108
  // units, 7.5 pixels of 0.001088 units.
  const auto data = device_data();
  const double arm = 0.002 / data[3] / step_x_;
  ASSERT_NEAR(arm, 7.5, 0.2);
  const std::array<float, 3> node = {0.5f, 0.5f, 0.6f};
  // The node is drawn 0.1 Y3 scale = 0.062374 above the centre; twice as
  // far after a zoom by two about the centre.
  const double above = 0.1 * kY[2] * kScale;
  for (int zoomed = 0; zoomed <= 1; ++zoomed) {
    SCOPED_TRACE(zoomed);
    if (zoomed == 1) {
      ACTDEV(72);  // the screen again, after the first picture released it
      INIDEV(0);
      float dx = 0.499f, dy = 0.499f;
      ZOOMIN(dx, dy, 1, {0.5f, 0.5f});  // twice as large about the centre
      SVPUNZ(1, 0);
    }
    const gui::Bitmap b = picture([&] { node_symbol(node); });
    const gui::Colour bg = background(b);
    const auto c = pixel(b, centre_x_, centre_y_ + (1 + zoomed) * above);
    const auto n = static_cast<std::int32_t>(std::floor(arm)) - 1;
    EXPECT_TRUE(drawn_near(b, c[0] - n, c[1], 0, bg));
    EXPECT_TRUE(drawn_near(b, c[0] + n, c[1], 0, bg));
    EXPECT_TRUE(drawn_near(b, c[0], c[1] - n, 0, bg));
    EXPECT_TRUE(drawn_near(b, c[0], c[1] + n, 0, bg));
    EXPECT_FALSE(drawn_near(b, c[0] - n - 3, c[1], 0, bg));
    EXPECT_FALSE(drawn_near(b, c[0] + n + 3, c[1], 0, bg));
    EXPECT_FALSE(drawn_near(b, c[0], c[1] - n - 3, 0, bg));
    EXPECT_FALSE(drawn_near(b, c[0], c[1] + n + 3, 0, bg));
  }
}

TEST_F(CubeOnScreenTest, OneLevelDownClipsToTheLowerLeftQuarter) {
  std::int32_t top = 0;
  ZOMPTH(0, 1, top);
  const gui::Bitmap b = picture(cube);
  const auto& w = picture_state().view[1].window;
  const auto corner = pixel(b, 0.5 * (w[0] + w[3]), 0.5 * (w[1] + w[4]));
  const gui::Colour bg = background(b);
  long drawn = 0;
  for (std::int32_t y = 0; y < b.height(); ++y)
    for (std::int32_t x = 0; x < b.width(); ++x)
      if (b.at(x, y) != bg) {
        ++drawn;
        ASSERT_LE(x, corner[0] + 1) << y;
        ASSERT_GE(y, corner[1] - 1) << x;
      }
  EXPECT_GT(drawn, 300);
}

}  // namespace
}  // namespace blm
