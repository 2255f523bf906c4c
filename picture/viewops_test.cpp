// Interactive view operations: fitting the model into the viewports, the
// wire frame of the model box, and rotating and panning by dragging, with
// mouse input scripted through the input tools.
#include "picture/viewops.h"

#include <deque>

#include "picture/colours.h"
#include "picture/picture_test_support.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::fake;
using picture_test::PictureTest;

// One scripted input: its kind (1 button, 5 move), the window, whether the
// button is down afterwards and the locator position.
struct Event {
  std::int32_t kind;
  std::int32_t window;
  bool down;
  float x, y;
};

std::deque<Event>& events() {
  static std::deque<Event> e;
  return e;
}
Event& last_event() {
  static Event e{};
  return e;
}

class ViewOpsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.slot[1] = {72, kCurrentOpen, 3, 127, 1};
    s.current = 1;
    SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
    PEYEDR(1, {0, 0, 1}, 3);
    SCLTRN(2.0f, {0, 0, 0}, 1);
    events().clear();
    last_event() = {};
    KernelPort p;
    p.INWAIT = [](float, std::span<const std::int32_t>, std::span<std::int32_t> idata, std::int32_t,
                  std::span<float>, std::int32_t) -> std::int32_t {
      picture_test::record("INWAIT");
      if (events().empty()) return 0;
      last_event() = events().front();
      events().pop_front();
      idata[1] = last_event().kind;
      return 1;
    };
    p.READWI = [](std::int32_t& w) { w = last_event().window; };
    p.SMPBUT = [](std::int32_t, std::int32_t& value, std::int32_t& state) {
      value = 1;
      state = last_event().down ? 1 : 0;
    };
    p.SMPLOC = [](std::int32_t, float& x, float& y) {
      x = last_event().x;
      y = last_event().y;
    };
    install_kernel_port(p);
    fake().calls.clear();
  }
  static void draw_cube() {
    for (float x : {-1.0f, 1.0f})
      for (float y : {-2.0f, 2.0f})
        for (float z : {0.0f, 4.0f}) PICEXT(x, y, z);
  }
  static std::array<float, 3> screen_x() {
    const PicMatrix& a = picture_state().view[1].axono;
    return {at(a, 1, 1), at(a, 1, 2), at(a, 1, 3)};
  }
  static std::array<float, 3> eye() {
    const PicMatrix& a = picture_state().view[1].axono;
    return {at(a, 3, 1), at(a, 3, 2), at(a, 3, 3)};
  }
};

TEST_F(ViewOpsTest, FitCentresTheModelBoxWithTenPerCentToSpare) {
  ZOMFIT();
  EXPECT_EQ(picture_state().view[1].scale_record, (std::array<float, 4>{0, 0, 0, 2.0f}))
      << "an empty box changes nothing";
  float x2 = 1, y2 = 1, z2 = 1, x1 = 1, y1 = 1, z1 = 1;
  MODBOX(x2, y2, z2, x1, y1, z1);
  EXPECT_EQ((std::array<float, 6>{x2, y2, z2, x1, y1, z1}), (std::array<float, 6>{}));

  PICEXT(3, 3, 3);
  ZOMFIT();
  EXPECT_EQ(picture_state().view[1].scale_record[3], 2.0f) << "a box of one point is not rescaled";

  draw_cube();
  SETPKD(1);
  ZOMFIT();
  // Box (-1, -2, 0) .. (3, 3, 4): centre (1, 0.5, 2), diagonal sqrt(16 +
  // 25 + 16) = 7.5498.
  const std::array<float, 4> r = picture_state().view[1].scale_record;
  EXPECT_FLOAT_EQ(r[0], 1.0f);
  EXPECT_FLOAT_EQ(r[1], 0.5f);
  EXPECT_FLOAT_EQ(r[2], 2.0f);
  EXPECT_NEAR(r[3], 1.1f * std::sqrt(57.0f), 1e-5f);
  EXPECT_EQ(GETPKD(), 0);
}

TEST_F(ViewOpsTest, BoxDrawsNineEdgesWithTheAxesInTheirColours) {
  // Seen from +z: the far corner is x = XB, y = YB, z = ZB (corner 2).
  SETCOL(8);
  SETCOL(14);
  SETCOL(17);
  SETCOL(19);
  fake().calls.clear();
  DRWMBX(1, -1, 2, -2, 4, 0, 19);
  std::int32_t drawn = 0;
  std::vector<float> colours_of_drawn;
  float colour = -1;
  for (const Call& c : fake().calls) {
    if (c.name == "COTIND") colour = c.v[0];
    if (c.name == "LINE3" && c.v[3] != 0.0f) {
      ++drawn;
      colours_of_drawn.push_back(colour);
    }
  }
  EXPECT_EQ(drawn, 9) << "the three edges into the far corner are left out";
  const auto& map = picture_state().device_index;
  for (int axis_colour : {8, 14, 17})
    EXPECT_EQ(std::count(colours_of_drawn.begin(), colours_of_drawn.end(), float(map[static_cast<std::size_t>(axis_colour)])), 1);
  EXPECT_EQ(std::count(colours_of_drawn.begin(), colours_of_drawn.end(), float(map[19])), 6);
  EXPECT_EQ(calls("BGNPIC").front().v[0], 1.0f);
}

TEST_F(ViewOpsTest, DragRotatesAboutTheScreenAxesUntilTheButtonIsReleased) {
  draw_cube();
  const std::array<float, 3> x_before = screen_x();
  // Press in the drawing area, then a move of 90 / 440 of the window to
  // the right: a quarter turn about the screen's y axis.
  events() = {{5, 3, false, 0.5f, 0.5f},
              {1, 3, true, 0.5f, 0.5f},
              {5, 3, true, 0.5f + 90.0f / 440.0f, 0.5f},
              {1, 3, false, 0.7f, 0.5f},
              {5, 3, false, 0.9f, 0.9f}};
  DRGROT();
  EXPECT_EQ(events().size(), 1u) << "the release ends the drag";
  const std::array<float, 3> e = eye();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(std::fabs(e[i]), std::fabs(x_before[i]), 1e-5f) << i;
  EXPECT_EQ(calls("ECHTOL").back().v, (std::vector<float>{911, 0})) << "window events off again";
}

TEST_F(ViewOpsTest, InputElsewhereBeforeThePressChangesNothing) {
  const PicMatrix before = picture_state().view[1].axono;
  events() = {{2, 6, false, 0.1f, 0.1f}, {1, 3, true, 0.5f, 0.5f}, {5, 3, true, 0.9f, 0.9f}};
  DRGROT();
  EXPECT_EQ(picture_state().view[1].axono, before);
  EXPECT_EQ(events().size(), 2u);
  events().clear();
  DRGROT();  // no input at all
  EXPECT_EQ(picture_state().view[1].axono, before);
}

TEST_F(ViewOpsTest, PanMovesTheViewInsideOneViewportOnly) {
  const float tx = at(picture_state().view[1].complete, 1, 4);
  const float ty = at(picture_state().view[1].complete, 2, 4);
  events() = {{1, 3, true, 0.5f, 0.5f},
              {5, 3, true, 0.6f, 0.45f},
              {5, 3, true, 1.5f, 0.45f},  // outside the viewport: no step
              {5, 3, true, 0.7f, 0.5f},
              {1, 3, false, 0.7f, 0.5f}};
  DRGPAN();
  // Only the first step lies in one viewport: the step out of it and the
  // step back in move nothing.
  EXPECT_NEAR(at(picture_state().view[1].complete, 1, 4), tx + 0.1f, 1e-6f);
  EXPECT_NEAR(at(picture_state().view[1].complete, 2, 4), ty - 0.05f, 1e-6f);
}

}  // namespace
}  // namespace blm
