// Zoom path, zoom windows, the cross-hair zoom and its input.
#include "picture/zoom.h"

#include <gtest/gtest.h>

#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"
#include "picture/devices.h"
#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::fake;
using picture_test::near2;
using picture_test::PictureTest;

std::array<float, 2> project2(std::int32_t slot, const std::array<float, 3>& p) {
  std::array<float, 3> q{};
  XFMPNT(picture_state().view[static_cast<std::size_t>(slot)].complete, p.data(), q.data());
  return {q[0], q[1]};
}

// The screen opened in slot 1 (a 1.4 by 1.0 surface): slot 1 is the square
// (0.401, 0.001)-(1.399, 0.999), slot 3 (0.7, 0.001)-(1.399, 0.7), slot 7
// (0.9, 0.001)-(1.399, 0.5). The model is seen from above, its origin at
// each window's centre.
void open_screen() {
  picture_state().slot[1].code = 72;
  INIDEV(0);
  PEYEDR(1, {0, 0, 1}, 3);
  SCLTRN(2.0f, {0, 0, 0}, 1);
  PictureState& s = picture_state();
  for (std::int32_t j : {3, 7}) {
    ViewSlot& v = s.view[static_cast<std::size_t>(j)];
    v.axono = s.view[1].axono;
    v.unzoomed = 1;
    SCLTRN(0.0f, {0, 0, 0}, j);
  }
}

class ZoomTest : public PictureTest {
 protected:
  static std::int32_t path() { return picture_state().zoom_path; }
};

TEST_F(ZoomTest, ThePathWalksTheQuartersAndClimbs) {
  std::int32_t top = -1;
  ZOMPTH(0, 0, top);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(path(), 0);

  ZOMPTH(0, 1, top);
  EXPECT_EQ(path(), 1);
  for (std::int32_t next : {2, 3, 4}) {
    ZOMPTH(0, 0, top);
    EXPECT_EQ(path(), next);
    EXPECT_EQ(top, 0);
  }
  ZOMPTH(0, 0, top);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(path(), 0);

  picture_state().zoom_path = 9;  // digits 1, 4
  ZOMPTH(0, 0, top);
  EXPECT_EQ(path(), 2);
  EXPECT_EQ(top, 0);
  picture_state().zoom_path = 24;  // digits 4, 4
  ZOMPTH(0, 0, top);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(path(), 0);
  picture_state().zoom_path = 3;
  ZOMPTH(0, 1, top);
  EXPECT_EQ(path(), 16);
  ZOMPTH(1, 1, top);
  EXPECT_EQ(path(), 0);

  picture_state().zoom_path = 1;  // a path never grows past the integer
  for (int i = 0; i < 20; ++i) ZOMPTH(0, 1, top);
  EXPECT_GT(path(), 0);
  EXPECT_EQ(path() % 5, 1);
}

TEST_F(ZoomTest, ZoomWindowsOfThePath) {
  SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
  ZOMWIN(1);
  EXPECT_EQ(calls("WINDW")[0].v, (std::vector<float>{0, 1, 0, 1}));
  EXPECT_EQ(calls("CLICTL")[0].v[0], 0.0f);

  fake().calls.clear();
  picture_state().zoom_path = 7;  // digits 1, 2: upper left of the lower left
  ZOMWIN(1);
  EXPECT_EQ(calls("WINDW")[0].v, (std::vector<float>{0, 0.25f, 0.25f, 0.5f}));
  EXPECT_EQ(calls("VPORT")[0].v, (std::vector<float>{0, 0.25f, 0.25f, 0.5f}));
  EXPECT_EQ(calls("CLICTL")[0].v[0], 1.0f);
  EXPECT_EQ(calls("PIREF")[0].v, (std::vector<float>{0, 0}));
  EXPECT_FLOAT_EQ(calls("PISIZ")[0].v[2], std::sqrt(2.0f));
  EXPECT_EQ(calls("HTCDEF")[0].v, (std::vector<float>{3, 0}));
  EXPECT_EQ(calls("PITYP")[0].v, (std::vector<float>{1}));

  fake().calls.clear();
  picture_state().zoom_path = 4 * 25 + 3 * 5 + 1;  // 4, 3, 1
  ZOMWIN(1);
  EXPECT_EQ(calls("WINDW")[0].v, (std::vector<float>{0.75f, 0.875f, 0.5f, 0.625f}));
}

TEST_F(ZoomTest, BoxesAndSlotsOfThePositions) {
  open_screen();
  float dx = 0, dy = 0;
  std::int32_t ierr = 0;
  BOXSID({0.5f, 0.5f}, {0.5f + 1e-6f, 0.5f}, dx, dy, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_TRUE(said("DEGENERATE TO ONE POINT"));
  ierr = 0;
  BOXSID({0.5f, 0.5f}, {0.7f, 0.5f}, dx, dy, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(dx, 0.2f);
  EXPECT_FLOAT_EQ(dy, 0.2f);

  std::int32_t iv1 = -1, iv2 = -1;
  std::array<float, 2> f1{}, f2{};
  VPTFND({0.401f, 0.999f}, {0.3f, 0.5f}, iv1, f1, iv2, f2);
  EXPECT_EQ(iv1, 1);  // on the corner of the window
  EXPECT_TRUE(near2(f1, {0, 1}, 1e-6f));
  EXPECT_EQ(iv2, 0);
}

TEST_F(ZoomTest, ZoomingInMovesTheBoxCentreToTheWindowCentre) {
  open_screen();
  const auto before1 = project2(1, {0.2f, 0.2f, 0});
  float dx = 0.2f, dy = 0.2f;
  // A box of side 0.2 whose centre is at relative (0.4, 0.6) of slot 1.
  ZOOMIN(dx, dy, 1, {0.4f, 0.6f});
  const float f = 0.998f / 0.2f;
  EXPECT_FLOAT_EQ(dx, f);
  EXPECT_FLOAT_EQ(GVPSCL(1), 0.499f * f);
  const std::array<float, 2> box = {0.401f + 0.4f * 0.998f, 0.001f + 0.6f * 0.998f};
  const auto after1 = project2(1, {0.2f, 0.2f, 0});
  EXPECT_TRUE(near2(after1, {0.9f + f * (before1[0] - box[0]), 0.5f + f * (before1[1] - box[1])}, 1e-4f));
  // The linked slots 3 and 7 are zoomed the same way, each in its window;
  // slot 2 is not linked.
  const float scale2 = GVPSCL(2);
  EXPECT_NEAR(GVPSCL(3), 0.699f / 2 * f, 1e-5f);
  EXPECT_NEAR(GVPSCL(7), 0.499f / 2 * f, 1e-5f);
  EXPECT_EQ(GVPSCL(2), scale2);

  float ox = 0.2f, oy = 0.2f;
  ZOOMOT(ox, oy, 1, {0.4f, 0.6f});  // the window shrinks back into the box
  EXPECT_NEAR(GVPSCL(1), 0.499f, 1e-5f);
  EXPECT_TRUE(near2(project2(1, {0.2f, 0.2f, 0}), before1, 1e-5f));
}

TEST_F(ZoomTest, CrossHairZoomWaitsForTwoPositions) {
  open_screen();
  fake().devices[1] = fake().devices[72];
  ACTDEV(1);  // any device but the screen: positions come from waits
  INIDEV(0);
  fake().positions = {{0.6f, 0.3f}, {0.8f, 0.5f}};
  std::int32_t ierr = -9;
  HAIRIN(3, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(GVPUNZ(1), 0);
  EXPECT_EQ(GVPUNZ(3), 0);
  EXPECT_EQ(GVPUNZ(7), 0);
  EXPECT_EQ(ZOOMED(), 1);
  EXPECT_EQ(calls("INWAIT").size(), 2u);
  // The first position is marked by two lines across the surface.
  const auto lines = calls("LINE");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].v, (std::vector<float>{0.6f, 1.0f, 4}));
}

TEST_F(ZoomTest, OnTheScreenABoxIsDraggedOrTwoPositionsClicked) {
  open_screen();
  // Dragged: the locator request gives where the box starts, the read of
  // the locator where it ended.
  fake().positions = {{0.6f, 0.3f}, {0.8f, 0.5f}};
  std::array<float, 2> p1{}, p2{};
  ASSERT_TRUE(GETTWO(p1, p2));
  EXPECT_EQ(p2, (std::array<float, 2>{0.6f, 0.3f}));
  EXPECT_EQ(p1, (std::array<float, 2>{0.8f, 0.5f}));
  EXPECT_TRUE(calls("INWAIT").empty());
  EXPECT_EQ(calls("ECHTOL")[0].v, (std::vector<float>{211, 8}));  // a rubber-band box

  // Clicked: no more than two resolution steps (0.0028 across) between
  // press and release; the second position is waited for.
  fake().calls.clear();
  fake().positions = {{0.6f, 0.3f}, {0.602f, 0.3f}, {0.8f, 0.5f}};
  ASSERT_TRUE(GETTWO(p1, p2));
  EXPECT_EQ(p1, (std::array<float, 2>{0.602f, 0.3f}));
  EXPECT_EQ(p2, (std::array<float, 2>{0.8f, 0.5f}));
  EXPECT_EQ(calls("INWAIT").size(), 1u);

  // With the picture window open, positions outside its drawing area are
  // asked again.
  picture_state().interaction_on = 1;
  fake().input_window = 5;
  fake().calls.clear();
  fake().positions = {{0.1f, 0.1f}, {0.2f, 0.2f}};
  EXPECT_FALSE(GETTWO(p1, p2));
  EXPECT_EQ(calls("REQLOC").size(), 2u);
}

TEST_F(ZoomTest, AWaitWithoutASecondPositionZoomsNothing) {
  open_screen();
  ACTDEV(1);
  INIDEV(0);
  const PicMatrix before = picture_state().view[1].complete;
  fake().positions = {{0.6f, 0.3f}};
  std::int32_t ierr = 0;
  HAIRIN(4, ierr);
  EXPECT_EQ(ierr, -5);
  EXPECT_EQ(picture_state().view[1].complete, before);
  EXPECT_EQ(GVPUNZ(1), 1);
  EXPECT_EQ(ZOOMED(), 0);
}

TEST_F(ZoomTest, NothingShownNothingZoomed) {
  std::int32_t ierr = 0;
  HAIRIN(3, ierr);
  EXPECT_EQ(ierr, -4);
  EXPECT_TRUE(said("PLEASE DISPLAY FIRST."));
}

TEST_F(ZoomTest, PositionsOutsideOrInTwoSlots) {
  open_screen();
  fake().devices[1] = fake().devices[72];
  ACTDEV(1);
  INIDEV(0);
  fake().positions = {{0.1f, 0.3f}, {0.8f, 0.5f}};
  std::int32_t ierr = 0;
  HAIRIN(3, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(said("CROSS-HAIR INDICATED POINT OUTSIDE CURRENT VIEWPORT"));
  EXPECT_EQ(ZOOMED(), 0);
}

TEST_F(ZoomTest, ZoomFrameInTheOverviewSlot) {
  open_screen();
  PictureState& s = picture_state();
  s.view[2].active = 1;
  s.view[2].axono = s.view[1].axono;
  s.view[2].unzoomed = 1;
  SCLTRN(0.0f, {0, 0, 0}, 2);
  float dx = 0.3495f, dy = 0.3495f;
  ZOOMIN(dx, dy, 3, {0.5f, 0.5f});  // slot 3 (0.699 wide) twice as large
  fake().calls.clear();
  ZOMGRD();
  // Slot 2 (0.001, 0.001)-(0.7, 0.7) shows a frame half its size round
  // the model origin at its centre.
  const auto lines = calls("LINE");
  ASSERT_EQ(lines.size(), 8u);
  const float c = (0.001f + 0.7f) / 2, h = (0.7f - 0.001f) / 4;
  EXPECT_NEAR(lines[0].v[0], c - h, 1e-5f);
  EXPECT_NEAR(lines[0].v[1], c - h, 1e-5f);
  EXPECT_NEAR(lines[3].v[0], c + h, 1e-5f);
  EXPECT_NEAR(lines[3].v[1], c + h, 1e-5f);
  EXPECT_NEAR(s.view[2].current[0], c - h, 1e-5f);
}

// The typed cross-hair zoom reads the command input.
class TypedZoomTest : public cmdin_test::CmdInputTest {
 protected:
  void SetUp() override {
    CmdInputTest::SetUp();
    reset_kernel_port();
    picture_test::fake() = picture_test::FakeKernel{};
    picture_test::fake().devices[72] = picture_test::screen_data();
    picture_test::fake().devices[1] = picture_test::screen_data();
    install_kernel_port(picture_test::fake_port());
    picture_test::start_module();
    open_screen();
  }
  void TearDown() override {
    reset_kernel_port();
    CmdInputTest::TearDown();
  }
};

TEST_F(TypedZoomTest, TypedPositionsZoomTheLinkedSlotsAndAreJournalled) {
  open_log();
  open_script(kFile, "zoom.jnl", {"ZOOM 0.6 0.3 0.8 0.5"});
  SETINP(kFile, 5);
  read_word();
  ASSERT_EQ(INTACT(), 0);
  const auto before = project2(1, {0, 0, 0});
  std::int32_t ierr = -9;
  HAIRIN(1, ierr);
  EXPECT_EQ(ierr, 0);
  for (std::int32_t j : {1, 3, 7}) EXPECT_EQ(GVPUNZ(j), 0) << j;
  EXPECT_EQ(ZOOMED(), 1);
  // Box (0.6, 0.3)-(0.8, 0.5): its centre (0.7, 0.4) goes to the window
  // centre (0.9, 0.5), magnified 0.998 / 0.2.
  const float f = 0.998f / 0.2f;
  EXPECT_TRUE(near2(project2(1, {0, 0, 0}), {0.9f + f * (before[0] - 0.7f), 0.5f + f * (before[1] - 0.4f)}, 1e-4f));
  WRILOG();
  EXPECT_EQ(log_lines(), (std::vector<std::string>{" ZOOM 0.6 0.3 0.8 0.5"}));
}

TEST_F(TypedZoomTest, AnAbortedTypedZoomIsNoSuccess) {
  open_script(kFile, "zoom.jnl", {"ZOOM 0.6 0.3"});
  SETINP(kFile, 5);
  read_word();
  std::int32_t ierr = -9;
  HAIRIN(1, ierr);
  EXPECT_EQ(ierr, -5);
  EXPECT_EQ(GVPUNZ(1), 1);
}

TEST_F(TypedZoomTest, CrossHairPositionsAreInsertedIntoTheCommandInput) {
  open_log();
  ACTDEV(1);
  INIDEV(0);
  type({"ZOOM"});
  read_word();
  ASSERT_EQ(INTACT(), 1);
  picture_test::fake().positions = {{0.6f, 0.3f}, {0.8f, 0.5f}};
  std::int32_t ierr = -9;
  HAIRIN(2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(journal(), "ZOOM 0.6 0.3 0.8 0.5");
  EXPECT_LT(GVPSCL(1), 0.499f);  // zoomed out
}

TEST_F(TypedZoomTest, TypedPositionsThatCannotZoomAreAskedAgain) {
  // From a command file a new try ends the command.
  open_script(kFile, "zoom.jnl", {"ZOOM 0.6 0.3 0.2 0.5 0.6 0.3 0.8 0.5"});
  SETINP(kFile, 5);
  read_word();
  std::int32_t ierr = 0;
  HAIRIN(1, ierr);
  EXPECT_EQ(ierr, -1);
  HAIRIN(1, ierr);
  EXPECT_EQ(ierr, -5);
}

TEST_F(TypedZoomTest, CrossHairOnlyPositionsAreNotAskedAgain) {
  ACTDEV(1);
  INIDEV(0);
  type({"ZOOM 1"});
  read_word();
  picture_test::fake().positions = {{0.6f, 0.3f}, {0.6f, 0.3f}};
  std::int32_t ierr = 0;
  HAIRIN(3, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(cmdin_state().TRYOK, 1);  // no new try was asked for
  EXPECT_EQ(TRMNAT(), 0);
}

}  // namespace
}  // namespace blm
