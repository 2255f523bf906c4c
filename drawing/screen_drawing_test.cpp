// The drawers on a small model through the picture module and the real
// graphics kernel onto the headless screen, with the picture window's
// interaction on: pipes as tubes and I, box and channel sections swept
// along their members, a spring, supports of each kind, an eccentricity,
// a node force and moment and distributed element loads. Every element and
// node is registered for picking without a kernel error, and the window's
// PNG is read back at the pixels that hand values give: the tubes' width,
// the sections' reach and the arrows' lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

#include "drawing/elements.h"
#include "drawing/load_geometry.h"
#include "drawing/marks.h"
#include "drawing/model_file_test_support.h"
#include "drawing/model_picture_support.h"
#include "drawing/options.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/input/input.h"
#include "graphics/drivers/contract.h"
#include "modeldb/putget/testing.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picking.h"
#include "picture/picture_test_support.h"
#include "picture/png_test_support.h"
#include "picture/primitives.h"
#include "picture/services.h"
#include "picture/state.h"
#include "picture/views.h"
#include "picture/zoom.h"
#include "platform/gui/gui.h"
#include "runtime/maths/testing_messages.h"
#include "runtime/memory/memory.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kLogUnit = 30;
constexpr std::int32_t kNodeClass = 10, kElementClass = 20;

class ScreenDrawingTest : public drawing_test::ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    testing_messages::start();
    // The kernel's error blocks go to a file of their own.
    log_ = fs::path(path("kernel.log"));
    ASSERT_EQ(fio::open(kLogUnit, {.file = log_.string(), .status = "REPLACE"}), fio::kOk);
    STDUNT(2, in_, out_);
    std::int32_t in = 5, out = kLogUnit;
    STDUNT(1, in, out);
    screens_ = fs::path(path("screen"));
    fs::create_directories(screens_);
    gui::HeadlessSetup setup;
    setup.png_folder = screens_.string();
    gui::install_window_system(gui::make_headless(setup));
    reset_kernel_hooks();
    reset_driver_entries();
    GRAX();
    reset_kernel_port();
    picture_test::start_module(72);
    INIDEV(0);
  }
  void TearDown() override {
    RELDEV(0);
    gui::install_window_system(nullptr);
    testing_messages::stop();
    STDUNT(1, in_, out_);
    fio::close(kLogUnit);
    ModelFileTest::TearDown();
  }

  static void support(std::int32_t node, std::array<std::int32_t, 6> codes) {
    std::int32_t bnd = -1, status = -99;
    NEWBND(0, codes, -1, bnd, status);
    EXPECT_EQ(status, 0);
    PNODIP(node, 0, 2, bnd);
  }

  // The model: a portal of a pipe, an I-beam column, a box girder and a
  // channel column on a 10 by 10 frame in the x-z plane, a spring out to
  // node 5 with a spring to ground there, and a braced pipe with an
  // eccentricity at its lower end.
  void build() {
    nodes_ = {node(1, 0, 0, 0), node(2, 10, 0, 0), node(3, 10, 0, 10), node(4, 0, 0, 10), node(5, 16, 0, 0),
              node(6, 0, 6, 0)};
    const std::int32_t pipe = element(1, 15, {nodes_[0], nodes_[1]});
    const std::int32_t ibeam = element(2, 15, {nodes_[1], nodes_[2]});
    const std::int32_t box = element(3, 15, {nodes_[2], nodes_[3]});
    const std::int32_t channel = element(4, 15, {nodes_[3], nodes_[0]});
    const std::int32_t brace = element(5, 15, {nodes_[5], nodes_[2]});
    const std::int32_t spring = element(6, 16, {nodes_[1], nodes_[4]});
    const std::int32_t ground = element(7, 18, {nodes_[4]});
    beams_ = {pipe, ibeam, box, channel, brace};
    elements_ = {pipe, ibeam, box, channel, brace, spring, ground};
    section(1, 2, {0.0f, 1.0f, 0.05f}, {pipe, brace});
    section(2, 3, {1.0f, 0.05f, 0.5f, 0.05f, 0.5f, 0.05f}, {ibeam});
    section(3, 6, {1.0f, 0.05f, 0.05f, 0.05f, 0.6f}, {box});
    section(4, 5, {1.0f, 0.05f, 0.4f, 0.05f, 0.0f, 0.0f, 0.0f, 0.0f}, {channel});
    // The brace leaves node 6 one unit up.
    const std::array<float, 6> offset = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t ecc = -1, status = -99;
    NEWECC(1, 1, NONEPT(), NONEPT(), offset, ecc, status);
    ASSERT_EQ(status, 0);
    PELIP(brace, 1, 9, ecc);
    // Supports: clamped, pinned, a prescribed displacement, a super node.
    support(nodes_[0], {1, 1, 1, 1, 1, 1});
    support(nodes_[5], {1, 1, 1, 0, 0, 0});
    support(nodes_[1], {0, 3, 0, 0, 0, 0});
    support(nodes_[4], {0, 0, 0, 4, 0, 0});
    // Load case 1: a force and a moment at the top, a load of 2 down the
    // whole box girder and one growing from 1 to 3 down the whole pipe (the
    // second distance counts from the far end).
    load(2, nodes_[2], 3, {0}, {2.0f, 0.0f, -4.0f, 0.0f, 0.0f, 0.0f});
    load(2, nodes_[3], 3, {0}, {0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f});
    // Distributed loads of LOAD's form: the second part six zeros.
    load(4, box, 4, {0, 1, 6, 0, 0, 0, 0}, {0, 0, 0, 0, -2, 0, 0, -2, 0, 0, 0, 0, 0, 0});
    load(4, pipe, 4, {0, 1, 6, 0, 0, 0, 0}, {0, 0, 0, 0, -1, 0, 0, -3, 0, 0, 0, 0, 0, 0});
  }

  // Everything drawn as DISPLAY draws it with the picture window open:
  // elements as faceted beams in item segments, node symbols with their
  // supports, then the loads, each item in its segment.
  void draw() {
    PictureState& s = picture_state();
    s.interaction_on = 1;
    restart_segments();
    reset_registry();
    PCKCLS(kNodeClass, "NODE", 9, 1);
    PCKCLS(kElementClass, "ELEMENT", 11, 1);
    SCLTRN(30.0f, {8.0f, 3.0f, 5.0f}, 1);
    ZOMWIN(1);
    DWEINI(1.0e-35f, 0.001f, 0.001f);
    model_picture::faceted_polygon_style();
    DWESIN(15, 3);
    DWEALL();
    DWNNSY(unit_transform(), 0, 0, 1, 3.0f, 1, 15.0f, 0, 2.0f, 0, 0, 0, 8);
    model_picture::draw_node_loads(nodes_, true);
    model_picture::draw_element_loads(beams_);
  }

  struct Pixel {
    double x, y;
  };
  // The screen's scales: metres per surface unit, surface units per pixel
  // across and up, model units to surface units in slot 1; the picture's
  // height in pixels (rows count from the top).
  struct Screen {
    double metres_per_unit, step_x, step_y, model_to_surface;
    std::int32_t height;
    Pixel pixel(const std::array<float, 3>& p) const {
      std::int32_t slot = 1;
      std::array<float, 3> q{};
      PRJPNT(p, slot, q);
      return {q[0] / step_x, height - 1 - q[1] / step_y};
    }
  };
  static Screen screen() {
    std::array<float, 7> r{};
    grax().DATDEV({}, 0, r, 7);
    Screen sc{r[3], r[4], r[6], 0.0, 0};
    std::int32_t slot = 1;
    std::array<float, 3> a{}, c{};
    PRJPNT({0, 0, 0}, slot, a);
    PRJPNT({0, 0, 1}, slot, c);
    sc.model_to_surface = std::hypot(c[0] - a[0], c[1] - a[1]) / 0.912871;
    return sc;
  }
  // The screen released, so that its window is saved, and its picture.
  gui::Bitmap picture() {
    RELDEV(0);
    const fs::path png = screens_ / gui::window_file_name(1);
    auto b = gui::load_png(png);
    EXPECT_TRUE(b.has_value()) << png;
    return b.value_or(gui::Bitmap(1, 1));
  }

  std::vector<std::string> kernel_output() {
    fio::flush_all();
    std::vector<std::string> out;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  fs::path log_, screens_;
  std::int32_t in_ = 5, out_ = 6;
  std::vector<std::int32_t> nodes_, beams_, elements_;
};

TEST_F(ScreenDrawingTest, EveryItemIsDrawnAndRegisteredForPicking) {
  build();
  draw();
  const auto log = kernel_output();
  EXPECT_TRUE(log.empty()) << log.front();
  // Every element and node lies in an item segment, registered under its
  // class and pointer.
  const std::int32_t keys = registry_tables()[0];
  ASSERT_NE(keys, 0);
  const auto registered = [&](std::int32_t cls, std::int32_t item) {
    std::array<std::int32_t, 1> rec{};
    std::int32_t seq = 0, found = 0;
    MBTGET(keys, std::array<std::int32_t, 2>{cls, item}, seq, rec, found);
    return found == 1;
  };
  for (std::int32_t e : elements_) EXPECT_TRUE(registered(kElementClass, e)) << "element " << e;
  for (std::int32_t n : nodes_) EXPECT_TRUE(registered(kNodeClass, n)) << "node " << n;
}

TEST_F(ScreenDrawingTest, ThePictureShowsSweptSectionsTubesAndScaledArrows) {
  build();
  draw();
  Screen sc = screen();
  const gui::Bitmap b = picture();
  sc.height = b.height();
  const gui::Colour bg = screen_picture::background(b);
  // One model unit on the screen, in pixels: the vertical of the view
  // (0.912871 of a unit along z).
  const Pixel o = sc.pixel({0, 0, 0}), up = sc.pixel({0, 0, 1});
  const double unit = std::hypot(up.x - o.x, up.y - o.y) / 0.912871;
  ASSERT_GT(unit, 10.0);

  // Across a member at its middle: the farthest drawn pixel on each side
  // within REACH model units of its axis.
  const auto half_widths = [&](const std::array<float, 3>& a, const std::array<float, 3>& c, double reach) {
    const Pixel pa = sc.pixel(a), pc = sc.pixel(c);
    const double dx = pc.x - pa.x, dy = pc.y - pa.y, l = std::hypot(dx, dy);
    const double nx = -dy / l, ny = dx / l, mx = 0.5 * (pa.x + pc.x), my = 0.5 * (pa.y + pc.y);
    std::array<double, 2> far = {0, 0};
    for (int side = 0; side < 2; ++side)
      for (double t = 0; t <= reach * unit; t += 0.5) {
        const double k = side == 0 ? t : -t;
        if (screen_picture::drawn_near(b, static_cast<std::int32_t>(std::lround(mx + k * nx)),
                                       static_cast<std::int32_t>(std::lround(my + k * ny)), 0, bg))
          far[static_cast<std::size_t>(side)] = t;
      }
    return far;
  };
  // The pipes of diameter 1 are tubes whose outline lies half a unit
  // either side of the axis; the brace starts one unit above node 6.
  for (const auto& [a, c] : {std::pair{std::array<float, 3>{0, 0, 0}, std::array<float, 3>{10, 0, 0}},
                             std::pair{std::array<float, 3>{0, 6, 1}, std::array<float, 3>{10, 0, 10}}}) {
    const auto w = half_widths(a, c, 0.9);
    EXPECT_NEAR(w[0], 0.5 * unit, 2.0) << a[1];
    EXPECT_NEAR(w[1], 0.5 * unit, 2.0) << a[1];
  }
  // The I-beam, box and channel are swept, not lines: drawn well off their
  // axes on both sides, and no farther than their sections reach (height 1).
  for (const auto& [a, c] : {std::pair{std::array<float, 3>{10, 0, 0}, std::array<float, 3>{10, 0, 10}},
                             std::pair{std::array<float, 3>{10, 0, 10}, std::array<float, 3>{0, 0, 10}},
                             std::pair{std::array<float, 3>{0, 0, 10}, std::array<float, 3>{0, 0, 0}}}) {
    const auto w = half_widths(a, c, 0.9);
    EXPECT_GT(w[0], 0.1 * unit) << a[0] << a[2];
    EXPECT_GT(w[1], 0.1 * unit) << a[0] << a[2];
    EXPECT_LT(w[0], 0.75 * unit) << a[0] << a[2];
    EXPECT_LT(w[1], 0.75 * unit) << a[0] << a[2];
  }

  // Arrows are A v / m long with their tips on the loaded point: the force
  // (2, 0, -4) at node 3 is the largest node force, so 15 mm along it; the
  // box girder's load of 2 against the largest element load 3 is 10 mm
  // down onto node 3. Drawn along the shaft, nothing just past the tail.
  const auto arrow = [&](const std::array<float, 3>& tip, const std::array<double, 3>& dir, double mm) {
    const double n = std::hypot(dir[0], dir[1], dir[2]);
    std::array<float, 3> tail{};
    for (std::size_t k = 0; k < 3; ++k)
      tail[k] = tip[k] - static_cast<float>(dir[k] / n * mm / 1000.0 / sc.metres_per_unit / sc.model_to_surface);
    const Pixel p = sc.pixel(tip), q = sc.pixel(tail);
    for (double f : {0.3, 0.6, 0.9})
      EXPECT_TRUE(screen_picture::drawn_near(b, static_cast<std::int32_t>(std::lround(p.x + f * (q.x - p.x))),
                                             static_cast<std::int32_t>(std::lround(p.y + f * (q.y - p.y))), 1, bg))
          << mm << " mm arrow at " << f;
    EXPECT_FALSE(screen_picture::drawn_near(b, static_cast<std::int32_t>(std::lround(p.x + 1.15 * (q.x - p.x))),
                                            static_cast<std::int32_t>(std::lround(p.y + 1.15 * (q.y - p.y))), 1, bg))
        << mm << " mm arrow too long";
  };
  arrow({10, 0, 10}, {2, 0, -4}, 15.0);
  arrow({10, 0, 10}, {0, 0, -2}, 10.0);
}

}  // namespace
}  // namespace blm
