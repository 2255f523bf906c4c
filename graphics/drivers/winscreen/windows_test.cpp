// The screen driver's windows: the reference pictures, window requests and
// their errors, the memory bitmaps that repaint windows, resizes by the
// user and pastes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/drivers/winscreen/screen.h"
#include "graphics/drivers/winscreen/screen_test_support.h"
#include "platform/gui/text.h"

namespace blm {
namespace {

namespace fs = std::filesystem;
using screen_test::ScreenTest;
using screen_test::window_options;

gui::Bitmap surface_of(std::int32_t n) { return *gui::window_system().surface(wscr::state().win[n].handle); }

// The windows as PNG files; with BLM_UPDATE_REFERENCES set, the references
// are written instead (to be looked at before they are kept).
void compare_with_reference(const fs::path& picture, const std::string& name) {
  const fs::path reference = fs::path(BLM_TESTDATA) / name;
  if (std::getenv("BLM_UPDATE_REFERENCES") != nullptr) {
    fs::create_directories(reference.parent_path());
    fs::copy_file(picture, reference, fs::copy_options::overwrite_existing);
  }
  const auto got = gui::load_png(picture);
  const auto want = gui::load_png(reference);
  ASSERT_TRUE(got.has_value()) << picture;
  ASSERT_TRUE(want.has_value()) << reference;
  EXPECT_TRUE(*got == *want) << name << " differs from its reference";
}

TEST_F(ScreenTest, ThreeWindowsMatchTheirReferences) {
  start();
  screen_test::draw_reference_windows();
  RLSDEV(72);
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(fs::exists(screens_ / gui::window_file_name(n))) << n;
  // Hand-checked points of window 1 (320 x 240, S = 239): the red frame's
  // corner at NDC (0.05, 0.05) is pixel (12, 12), row 239 - 12; the green
  // square from NDC 0.15 to 0.45 covers pixel (72, 239 - 167).
  const auto one = gui::load_png(screens_ / "window-01.png");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->width(), 320);
  EXPECT_EQ(one->height(), 240);
  EXPECT_EQ(one->at(12, 227), gui::rgb(255, 0, 0));
  EXPECT_EQ(one->at(5, 5), gui::rgb(255, 255, 255));
  EXPECT_EQ(one->at(72, 72), gui::rgb(0, 255, 0));
  // Window 2 on its yellow background, its magenta square from NDC 0.2 to
  // 0.6 of its 99 pixel scale: pixel (40, 99 - 40).
  const auto two = gui::load_png(screens_ / "window-02.png");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->width(), 140);
  EXPECT_EQ(two->at(1, 1), gui::rgb(255, 255, 0));
  EXPECT_EQ(two->at(40, 59), gui::rgb(255, 0, 255));
  gui::TextFaces fonts;
  ASSERT_TRUE(fonts.available(0)) << "fonts-liberation missing: the texts would differ from the references";
  for (int n = 1; n <= 3; ++n)
    compare_with_reference(screens_ / gui::window_file_name(n), gui::window_file_name(n));
}

TEST_F(ScreenTest, WindowRequestsAndTheirErrors) {
  start();
  // Kind out of range: refused before anything is sent.
  NITDWI(3, 5, 0);
  EXPECT_EQ(output()[0], grax_test::short_block(11, 3, 4, 400, 2, 5)[0]);
  EXPECT_FALSE(wscr::exists(3));
  // A child of a window that does not exist.
  window_options(10, 50, 10, 50);
  NITDWI(3, 2, 9);
  auto out = output();
  ASSERT_GE(out.size(), 14u);
  EXPECT_EQ(out[7], grax_test::short_block(107, 1, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[11], grax_test::short_block(0, 0, 0, 0, 3, 0)[4]);
  EXPECT_EQ(out[12], grax_test::short_block(0, 0, 0, 0, 0, 9)[5]);
  EXPECT_EQ(grax_state().dev.slot[grax_state().dev.current_slot].device_window, 1);
  SELDWI(4);
  EXPECT_EQ(output()[14], grax_test::short_block(100, 1, 0, 0, 0, 0)[0]);
  // Window 1 cannot be closed; window 31 does not exist as a number.
  SNDVAL(2, 1, 1);
  grax_state().ir.p[1] = 0;
  SNDCTL(1, 67);
  EXPECT_EQ(grax_state().ir.p[1], 1021);
  EXPECT_TRUE(wscr::exists(1));
  SNDVAL(2, 3, 31);
  SNDCTL(1, 67);
  EXPECT_EQ(grax_state().ir.p[1], 1051);
  window_options(10, 50, 10, 50);
  NITDWI(2, 1, 0);
  window_options(10, 50, 10, 50);
  NITDWI(2, 1, 0);
  out = output();
  EXPECT_EQ(out[out.size() - 7], grax_test::short_block(101, 1, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[out.size() - 2], grax_test::short_block(0, 0, 0, 0, 0, 2)[5]);
  EXPECT_EQ(grax_state().dev.slot[grax_state().dev.current_slot].device_window, 2);
}

TEST_F(ScreenTest, ClosingTakesChildrenAndGrandchildren) {
  start();
  window_options(10, 200, 10, 150);
  NITDWI(2, 1, 0);
  window_options(10, 100, 10, 100);
  NITDWI(3, 2, 2);
  window_options(5, 50, 5, 50);
  NITDWI(4, 2, 3);
  window_options(5, 50, 5, 50);
  NITDWI(5, 2, 1);
  const gui::WindowId grandchild = wscr::state().win[4].handle;
  ASSERT_NE(grandchild, 0);
  // The current window (4) goes with its grandparent.
  SELDWI(4);
  SNDVAL(2, 1, 2);
  EXPECT_FALSE(wscr::exists(2));
  EXPECT_FALSE(wscr::exists(3));
  EXPECT_FALSE(wscr::exists(4));
  EXPECT_TRUE(wscr::exists(5));
  EXPECT_FALSE(gui::window_system().exists(grandchild));
  EXPECT_EQ(wscr::state().current, 1);
  const auto request = [](std::int32_t sub, std::int32_t w, std::vector<std::int32_t> operands) {
    GraxState& g = grax_state();
    g.op.count = 1 + static_cast<std::int32_t>(operands.size());
    g.op.word[1] = instruction_word(2, sub, w);
    for (std::size_t k = 0; k < operands.size(); ++k) g.op.word[k + 2] = operands[k];
    SNDINS();
    g.ir.p[1] = 0;
    SNDCTL(1, 67);
    return g.ir.p[1];
  };
  // A top-level window cannot be reparented; a child can, and then goes
  // with its new parent although the window layer never moved it.
  window_options(600, 700, 10, 100);
  NITDWI(6, 1, 0);
  EXPECT_EQ(request(9, 6, {5, 0}), 1041);
  window_options(10, 30, 10, 30);
  NITDWI(7, 2, 1);
  EXPECT_EQ(request(9, 7, {9, 0}), 1031);
  EXPECT_EQ(request(9, 7, {5, 0}), 0);
  const gui::WindowId seven = wscr::state().win[7].handle;
  EXPECT_EQ(request(1, 5, {}), 0);
  EXPECT_FALSE(wscr::exists(7));
  EXPECT_FALSE(gui::window_system().exists(seven));
  EXPECT_TRUE(wscr::exists(6));
}

TEST_F(ScreenTest, DefaultsTitlesAndAnchors) {
  start();
  // x1 <= x0: the default rectangle of a top-level window, 40..120 % by
  // 0..60 % of the screen's shorter side (1023): 409..1227 x 0..613.
  const std::array<std::int32_t, 8> bad = {0, 0, 50, 40, 0, 0, 1, 0};
  DEVOPT(bad, 8, {}, 0, {}, 0);
  NITDWI(7, 1, 0);
  gui::WindowSystem& ws = gui::window_system();
  const gui::WindowId seven = wscr::state().win[7].handle;
  EXPECT_EQ(ws.client(seven), (gui::Rect{0, 0, 1227 - 409, 613}));
  EXPECT_EQ(ws.position(seven), (gui::Point{409, 1023 - 613}));
  // Anchor 2: the bottom-right corner 10 and 20 pixels from the parent's.
  window_options(10, 110, 10, 60);
  NITDWI(8, 2, 1);
  MOVDWI(8, 10, 20, 1, 2);
  const gui::WindowId eight = wscr::state().win[8].handle;
  EXPECT_EQ(ws.position(eight), (gui::Point{319 - 10 - 99, 239 - 20 - 49}));
  // In percent of the parent's shorter side (239): 10 % is 23 pixels.
  MOVDWI(8, 10, 10, 0, 4);
  EXPECT_EQ(ws.position(eight), (gui::Point{23, 23}));
  RSZDWI(8, 50, 40, 1);
  EXPECT_EQ(ws.client(eight), (gui::Rect{0, 0, 50, 40}));
  // Resized, then placed by its lower-left corner: the new height counts.
  MOVDWI(8, 0, 0, 1, 1);
  EXPECT_EQ(ws.position(eight), (gui::Point{0, 239 - 39}));
  RSZDWI(8, 300, 200, 2);
  EXPECT_EQ(output()[0], grax_test::short_block(11, 3, 0, 408, 4, 2)[0]);
}

TEST_F(ScreenTest, MemoryBitmapsRepaintAndResizesKeepThePicture) {
  start("resize 1 400 300\npause\nresize 1 100 80\npause\nresize 1 320 240\n");
  BGNPIC(1);
  COTIND(2);
  screen_test::square(0.0f, 0.0f, 1.0f, 1);
  ENDPIC();
  const gui::Bitmap before = surface_of(1);
  EXPECT_EQ(before.at(100, 200), gui::rgb(255, 0, 0));
  // Enlarged: the old picture at the top left, the background beyond it.
  gui::Event e;
  gui::WindowSystem& ws = gui::window_system();
  const auto take_all = [&] {
    ws.wait();
    while (ws.poll(e)) wscr::dispatch(e);
  };
  take_all();
  gui::Bitmap big = surface_of(1);
  EXPECT_EQ(big.width(), 400);
  EXPECT_EQ(big.at(100, 200), gui::rgb(255, 0, 0));
  EXPECT_EQ(big.at(350, 280), gui::rgb(255, 255, 255));
  EXPECT_EQ(wscr::state().win[1].status, 1);
  // Smaller: the memory bitmap stays large, so enlarging again shows all.
  take_all();
  EXPECT_EQ(wscr::state().win[1].memory->width(), 400);
  take_all();
  EXPECT_EQ(surface_of(1), before);
}

TEST_F(ScreenTest, InquiriesAnswerTheWindowsSizeNow) {
  start("resize 1 400 300\n");
  const std::array<std::int32_t, 1> one{1};
  WRITOL(801, one, 1, {}, 0);
  std::array<std::int32_t, 4> words{};
  std::array<float, 4> reals{};
  REATOL(812, words, 4, reals, 4);
  // Window 1 is 320 x 240 on the screen (ymax 1023).
  EXPECT_EQ(words, (std::array<std::int32_t, 4>{0, 319, 1023 - 239, 1023}));
  EXPECT_FLOAT_EQ(reals[0], 319.0f / 239.0f);
  EXPECT_FLOAT_EQ(reals[1], 1.0f);
  EXPECT_FLOAT_EQ(reals[2], 10000.0f);
  // The user makes the cleared window larger: the next inquiry knows.
  gui::Event e;
  while (gui::window_system().poll(e)) wscr::dispatch(e);
  std::array<std::int32_t, 2> changed{};
  REATOL(811, changed, 2, {}, 0);
  EXPECT_EQ(changed[0], static_cast<std::int32_t>(wscr::state().win[1].handle));
  EXPECT_EQ(changed[1], 0);  // nothing drawn yet: no size change to report
  std::array<std::int32_t, 2> idata{};
  std::array<float, 2> extents{};
  DATDEV(idata, 2, extents, 2);
  EXPECT_FLOAT_EQ(extents[0], 399.0f / 299.0f);
  EXPECT_FLOAT_EQ(extents[1], 1.0f);
}

TEST_F(ScreenTest, AnAdoptedWindowStartsFromAClearedDescription) {
  start();
  // Window 2 without a memory bitmap (backing-store digit -1) ...
  const std::array<std::int32_t, 8> no_backing = {0, 0, 10, 100, 10, 100, 1, -1};
  DEVOPT(no_backing, 8, {}, 0, {}, 0);
  NITDWI(2, 1, 0);
  EXPECT_FALSE(wscr::state().win[2].memory.has_value());
  // ... does not hand that to a window adopted after it.
  gui::WindowSpec foreign;
  foreign.width = 90;
  foreign.height = 70;
  foreign.tag = 50;
  const gui::WindowId h = gui::window_system().create(foreign);
  const std::array<std::int32_t, 2> background = {0, 4};
  DEVOPT(background, 2, {}, 0, {}, 0);
  NITDWI(3, 4, static_cast<std::int32_t>(h));
  ASSERT_TRUE(wscr::exists(3));
  EXPECT_EQ(wscr::state().win[3].handle, h);
  ASSERT_TRUE(wscr::state().win[3].memory.has_value());
  EXPECT_EQ(wscr::state().win[3].memory->width(), 90);
  EXPECT_EQ(wscr::state().win[3].background, 4);
  // Adopted windows are neither moved nor sized by the driver; closing
  // one leaves the foreign window alone.
  MOVDWI(3, 1, 1, 1, 4);
  EXPECT_EQ(output()[0], grax_test::short_block(106, 1, 0, 0, 0, 0)[0]);
  SNDVAL(2, 1, 3);
  EXPECT_FALSE(wscr::exists(3));
  EXPECT_TRUE(gui::window_system().exists(h));
}

TEST_F(ScreenTest, PasteTypesOneLineOfPrintableTextOnly) {
  start("clipboard \"ABC\\r\\n\"\npaste 1\nclipboard \"DELETE ALL\\nEXIT\"\npaste 1\n"
        "clipboard \"tab\\there\"\npaste 1\nchar 1 z\n");
  gui::WindowSystem& ws = gui::window_system();
  gui::Event e;
  std::string typed;
  while (ws.poll(e)) {
    wscr::state().event_code = 0;
    wscr::dispatch(e);
    if (wscr::state().event_code == 7) typed += static_cast<char>(wscr::state().event_value);
  }
  // One line (its line end dropped) is typed; two lines, or a control
  // character, are refused and nothing of them arrives.
  EXPECT_EQ(typed, "ABCz");
}

// No line the program reads is longer than 512 characters: a longer paste
// is cut before its characters become events, so the events stop there.
TEST_F(ScreenTest, ALongPasteIsCutAtTheLineLimit) {
  const std::string text = std::string(511, 'A') + "BC" + std::string(20000, 'D');
  start("clipboard \"" + text + "\"\npaste 1\n");
  gui::WindowSystem& ws = gui::window_system();
  gui::Event e;
  std::string typed;
  std::size_t events = 0;
  while (ws.poll(e)) {
    ++events;
    wscr::state().event_code = 0;
    wscr::dispatch(e);
    if (wscr::state().event_code == 7) typed += static_cast<char>(wscr::state().event_value);
  }
  EXPECT_EQ(typed, std::string(511, 'A') + "B");
  EXPECT_LT(events, 520u);
}

}  // namespace
}  // namespace blm
