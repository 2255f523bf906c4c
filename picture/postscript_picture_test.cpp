// A model picture through the real graphics kernel onto the PostScript
// device: a unit cube fitted to slot 1, the axes and a node symbol, with
// the projected coordinates measured by ghostscript against hand values.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/drivers/postscript/render_test_support.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/sysif.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picture_test_support.h"
#include "picture/primitives.h"
#include "picture/state.h"
#include "picture/symbols.h"
#include "picture/views.h"
#include "picture/zoom.h"
#include "runtime/maths/testing_messages.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

// The cube seen from eye (0.5, -1, 0.5) with z up (screen axes X and Y of
// the view tests): relative to its centre C = (0.5, 0.5, 0.5) the corners
// lie within X.(P - C) = +-0.5 (0.894427 + 0.447214) = +-0.670820 across
// and Y.(P - C) = +-0.5 (0.182574 + 0.365148 + 0.912871) = +-0.730297 up.
// Fitted so that the height 1.460593 spans slot 1's side (0.998 on the
// dummy display's unit surface), the scale is 0.998 / 1.460593 = 0.683280.
constexpr float kReference = 1.460593f;
constexpr float kScale = 0.998f / kReference;
constexpr float kHalfWidth = 0.670820f * kScale;   // 0.458357
constexpr float kHalfHeight = 0.730297f * kScale;  // 0.499

// On A4 portrait the unit square spans 2312 device units of 0.24 points
// (554.88 points), from the margin (20, 25).
constexpr double kPoints = 554.88;
double page_x(double x) { return 20.0 + kPoints * x; }
double page_y(double y) { return 25.0 + kPoints * y; }

class PostScriptPictureTest : public grax_test::GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    testing_messages::start();
    reset_kernel_port();
    picture_test::start_module(1);
    INIDEV(0);  // the dummy display: slot 1 is (0.001, 0.001)-(0.999, 0.999)
    SCLTRN(kReference, {0.5f, 0.5f, 0.5f}, 1);
  }
  void TearDown() override {
    testing_messages::stop();
    GraxTest::TearDown();
  }

  // Draws DRAW into the PostScript file NAME, as a plot does: the device
  // opened on its file, the picture in segment 1, the device released, and
  // the display current again.
  fs::path plot(std::string_view name, const std::function<void()>& draw) {
    const fs::path file = dir_ / name;
    const std::int32_t fd = DEVFIL(90, file.string());
    EXPECT_GE(fd, 0);
    const std::array<std::int32_t, 1> unit = {fd};
    NITOPT(unit, 1);
    ACTDEV(90);
    INIDEV(0);
    EXPECT_EQ(IGDEV(), 90);
    ZOMWIN(1);
    grax().BGNPIC(1);
    draw();
    grax().ENDPIC();
    RELDEV(90);
    CloseFileDesc(fd);
    ACTDEV(1);
    INIDEV(0);
    return file;
  }

  static void cube() {
    static constexpr std::array<std::array<float, 3>, 16> kPath = {{{0, 0, 0},
                                                                    {1, 0, 0},
                                                                    {1, 1, 0},
                                                                    {0, 1, 0},
                                                                    {0, 0, 0},
                                                                    {0, 0, 1},
                                                                    {1, 0, 1},
                                                                    {1, 1, 1},
                                                                    {0, 1, 1},
                                                                    {0, 0, 1},
                                                                    {1, 0, 1},
                                                                    {1, 0, 0},
                                                                    {1, 1, 0},
                                                                    {1, 1, 1},
                                                                    {0, 1, 1},
                                                                    {0, 1, 0}}};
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
};

::testing::AssertionResult box_is(const std::array<double, 4>& box, double x1, double y1, double x2,
                                  double y2, double tol) {
  const std::array<double, 4> want = {x1, y1, x2, y2};
  for (std::size_t i = 0; i < 4; ++i)
    if (!(std::fabs(box[i] - want[i]) <= tol))
      return ::testing::AssertionFailure() << "bounding box " << box[0] << " " << box[1] << " " << box[2] << " "
                                           << box[3] << ", expected " << x1 << " " << y1 << " " << x2 << " " << y2;
  return ::testing::AssertionSuccess();
}

TEST_F(PostScriptPictureTest, TheFittedCubeLiesWhereTheHandValuesSay) {
  if (render_test::ghostscript().empty()) GTEST_SKIP() << "ghostscript is not installed";
  const fs::path file = plot("cube.eps", cube);
  // Across 0.5 +- 0.458357, up 0.5 +- 0.499; line ends add under half a
  // line width.
  EXPECT_TRUE(box_is(render_test::measured_box(file), page_x(0.5 - kHalfWidth), page_y(0.5 - kHalfHeight),
                     page_x(0.5 + kHalfWidth), page_y(0.5 + kHalfHeight), 0.6));
  // The highest corner is (0, 1, 1) and the lowest (1, 0, 0): z is up.
  std::int32_t slot = 1;
  std::array<float, 3> top{}, bottom{};
  PRJPNT({0, 1, 1}, slot, top);
  PRJPNT({1, 0, 0}, slot, bottom);
  EXPECT_NEAR(top[1], 0.5f + kHalfHeight, 1e-5f);
  EXPECT_NEAR(bottom[1], 0.5f - kHalfHeight, 1e-5f);
}

TEST_F(PostScriptPictureTest, TheNodeSymbolKeepsItsSizeWhenZoomed) {
  if (render_test::ghostscript().empty()) GTEST_SKIP() << "ghostscript is not installed";
  // Node (0.5, 0.5, 0.6) is drawn 0.1 Y3 scale = 0.062374 above the centre.
  const std::array<float, 3> node = {0.5f, 0.5f, 0.6f};
  const double above = 0.1 * 0.912871 * kScale;
  const double arm = 2.0 / 25.4 * 72.0;  // 2 mm in points
  const auto before = render_test::measured_box(plot("symbol.eps", [&] { node_symbol(node); }));
  EXPECT_TRUE(box_is(before, page_x(0.5) - arm, page_y(0.5 + above) - arm, page_x(0.5) + arm,
                     page_y(0.5 + above) + arm, 0.3));

  float dx = 0.499f, dy = 0.499f;
  ZOOMIN(dx, dy, 1, {0.5f, 0.5f});  // twice as large about the centre
  SVPUNZ(1, 0);
  const auto after = render_test::measured_box(plot("zoomed.eps", [&] { node_symbol(node); }));
  EXPECT_TRUE(box_is(after, page_x(0.5) - arm, page_y(0.5 + 2 * above) - arm, page_x(0.5) + arm,
                     page_y(0.5 + 2 * above) + arm, 0.3));
}

TEST_F(PostScriptPictureTest, OneLevelDownClipsToTheLowerLeftQuarter) {
  if (render_test::ghostscript().empty()) GTEST_SKIP() << "ghostscript is not installed";
  std::int32_t top = 0;
  ZOMPTH(0, 1, top);
  const fs::path file = plot("quarter.eps", cube);
  // The quarter (0.001, 0.001)-(0.5, 0.5) cuts the cube at x = 0.5 and
  // y = 0.5. Its lowest corner (1, 0, 0), at x = 0.5 + 0.223607 scale, is
  // cut away: the bottom front edge from (0, 0, 0), at (0.5 - 0.670820
  // scale, 0.5 - 0.547723 scale), leaves the quarter at x = 0.5, three
  // quarters of the way (0.670820 / 0.894427) down to that corner.
  const double y0 = 0.5 - 0.547723 * kScale;
  const double lowest = y0 + 0.75 * ((0.5 - kHalfHeight) - y0);
  EXPECT_TRUE(box_is(render_test::measured_box(file), page_x(0.5 - kHalfWidth), page_y(lowest), page_x(0.5),
                     page_y(0.5), 0.6));
}

TEST_F(PostScriptPictureTest, TheWholePictureRenders) {
  if (render_test::ghostscript().empty()) GTEST_SKIP() << "ghostscript is not installed";
  const fs::path file = plot("picture.eps", [] {
    cube();
    node_symbol({1, 1, 1});
  });
  VPTMRG();
  const fs::path axes = plot("axes.eps", [] { DRWAXS(); });
  // At 100 dpi: the cube's twelve edges, and three axes of 10 mm (about 40
  // pixels each).
  const std::array<std::pair<fs::path, long>, 2> files = {{{file, 1000}, {axes, 80}}};
  for (const auto& [f, least] : files) {
    const fs::path png = f.string() + ".png";
    ASSERT_TRUE(render_test::render(f, png, 100)) << f;
    const auto image = render_test::read_png(png);
    ASSERT_FALSE(image.pixels.empty()) << f;
    const long dark = std::count_if(image.pixels.begin(), image.pixels.end(), [](unsigned char p) { return p < 128; });
    EXPECT_GE(dark, least) << f;
  }
}

}  // namespace
}  // namespace blm
