// Progress display: when the bar is drawn in the prompt line, where it
// lies, and the terminal's one-line bar.
#include "picture/progress.h"

#include "picture/picture_test_support.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::DeviceData;
using picture_test::fake;
using picture_test::PictureTest;

// The prompt line: 600 by 40 pixels, one pixel a resolution step.
DeviceData prompt_line() {
  DeviceData d;
  // With resolution steps of 1, lengths given in u and v are plain surface units, so the expected
  // corners below are whole numbers.
  d.reals = {600.0f, 40.0f, 1.0f, 0.00025f, 1.0f, 1.0f, 1.0f};
  return d;
}

// The sink is a plain function pointer and its lambda can capture nothing, so the lines are
// collected in this static list. SetUp empties it for each test.
std::vector<std::string>& terminal() {
  static std::vector<std::string> lines;
  return lines;
}

class ProgressTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // These settings let the bar appear in the window: interaction on and an interactive device in
    // the current slot. Tests for the other cases change them afterwards.
    PictureState& s = picture_state();
    s.interaction_on = 1;
    s.current = 1;
    s.slot[1].interaction = 1;
    s.slot[1].colour_count = 127;
    fake().windows[2] = prompt_line();
    terminal().clear();
    set_progress_sink([](std::string_view line) { terminal().emplace_back(line); });
  }
  void TearDown() override {
    // The sink outlives the fixture, so it must be reset or later tests would go on writing to
    // this list.
    set_progress_sink(nullptr);
    PictureTest::TearDown();
  }
  // The filled polygons in colour 4 (the bar) drawn so far: their right
  // edges.
  static std::vector<float> bar_edges() {
    std::vector<float> out;
    std::int32_t colour = -1;
    for (const Call& c : fake().calls) {
      if (c.name == "COTIND") colour = static_cast<std::int32_t>(c.v[0]);
      // A recorded POLY holds the number of points, the fill flag and then x, y pairs, so v[4] is
      // the x of the second corner, at the right edge. The colour is that of the latest COTIND
      // before it.
      if (c.name == "POLY" && c.v[1] == 1.0f && colour == picture_state().device_index[4]) out.push_back(c.v[4]);
    }
    return out;
  }
};

TEST_F(ProgressTest, BarIsRedrawnEveryHundredthPartOfTheTotal) {
  std::int32_t count = 0;
  std::int32_t mode = 1;
  PRGBAR("Writing GNODE", count, 250, 100, mode);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(mode, 2);
  ASSERT_EQ(calls("BGNPIC").size(), 1u);
  EXPECT_EQ(calls("CHARC:Writing GNODE@.").size(), 1u);
  // 250 / 100 = 2: the bar comes again at counts 3, 5, 7, ...
  std::vector<std::int32_t> drawn_at;
  // The start drew at count 1, so count 2 is below 1 + 2 and is skipped, while count 3 is drawn
  // and becomes the new base. Eight calls bring the count from 1 to 9.
  for (int i = 0; i < 8; ++i) {
    const std::size_t before = calls("BGNPIC").size();
    PRGBAR("Writing GNODE", count, 250, 100, mode);
    if (calls("BGNPIC").size() > before) drawn_at.push_back(count);
  }
  EXPECT_EQ(drawn_at, (std::vector<std::int32_t>{3, 5, 7, 9}));
  EXPECT_EQ(count, 9);
  // The bar of count 9 of 250: 10 + 200 * 9 / 250 = 17.2.
  ASSERT_FALSE(bar_edges().empty());
  EXPECT_NEAR(bar_edges().back(), 17.2f, 1e-4f);
  // The last selection must be window 3, or the caller's next drawing would land in the prompt
  // line.
  EXPECT_EQ(calls("SELDWI").back().v[0], 3.0f);

  mode = 3;
  const std::size_t polys = calls("POLY").size();
  PRGBAR("Writing GNODE", count, 250, 100, mode);
  ASSERT_EQ(calls("POLY").size(), polys + 1) << "only the background box at the end";
  // Background: 10u to W, H to H - 13v.
  const Call box = calls("POLY").back();
  EXPECT_EQ(box.v, (std::vector<float>{4, 1, 10, 40, 600, 40, 600, 27, 10, 27}));
}

TEST_F(ProgressTest, BarNeverLeavesItsArea) {
  std::int32_t count = 0;
  std::int32_t mode = 1;
  PRGBAR("Writing GELMNT1", count, 200, 100, mode);
  // The next call raises this to 501, far past the total of 200. The share is then held at 1 and
  // the edge at 10 + 200.
  count = 500;
  PRGBAR("Writing GELMNT1", count, 200, 100, mode);
  ASSERT_FALSE(bar_edges().empty());
  EXPECT_FLOAT_EQ(bar_edges().back(), 210.0f) << "the area ends at 10u + 200u";
}

TEST_F(ProgressTest, CountAdvancesWhereNothingIsDrawn) {
  struct Case {
    const char* what;
    std::int32_t total;
    std::int32_t hidden;
    std::int32_t device_interaction;
  };
  // Each case breaks just one condition for the window display. A total of 100 fails because it
  // must exceed the threshold, not merely reach it.
  const Case cases[] = {{"total at the threshold", 100, 0, 1},
                        {"hidden lines on", 500, 1, 1},
                        {"hardcopy device current", 500, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picture_state().hidden = c.hidden;
    picture_state().slot[1].interaction = c.device_interaction;
    fake().calls.clear();
    std::int32_t count = 0;
    std::int32_t mode = 1;
    PRGBAR("Writing BNBCD", count, c.total, 100, mode);
    for (int i = 0; i < 10; ++i) PRGBAR("Writing BNBCD", count, c.total, 100, mode);
    // One from the start and ten from the counting calls.
    EXPECT_EQ(count, 11);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(calls("BGNPIC").empty());
    EXPECT_TRUE(calls("POLY").empty());
  }
}

TEST_F(ProgressTest, SecondGeometryLiesLower) {
  std::int32_t count = 0;
  std::int32_t mode = 11;
  PRGBAR("Writing BLDEP", count, 300, 100, mode);
  EXPECT_EQ(mode, 12);
  // Background of the second geometry: H - 20u to H - 20u - 33v.
  const Call box = calls("POLY").front();
  EXPECT_EQ(box.v, (std::vector<float>{4, 1, 10, 20, 600, 20, 600, -13, 10, -13}));
}

TEST_F(ProgressTest, TerminalRunShowsOneLineOnStandardError) {
  picture_state().interaction_on = 0;
  std::int32_t count = 0;
  std::int32_t mode = 1;
  PRGBAR("Writing GCOORD", count, 400, 100, mode);
  // The start counted record 1, so 399 more calls reach 400. Drawing comes at every fourth record
  // and a cell is ten records wide, so no cell is skipped.
  for (int i = 1; i < 400; ++i) PRGBAR("Writing GCOORD", count, 400, 100, mode);
  mode = 3;
  PRGBAR("Writing GCOORD", count, 400, 100, mode);
  ASSERT_GE(terminal().size(), 3u);
  EXPECT_EQ(terminal().front(), "\rWriting GCOORD [........................................]   0%");
  // The line before last, since the wipe of mode 3 comes after it. The full bar appears because
  // the last record is drawn whatever the step.
  EXPECT_EQ(terminal()[terminal().size() - 2],
            "\rWriting GCOORD [########################################] 100%");
  // One line per new cell of the 40, not one per record.
  EXPECT_EQ(terminal().size(), 42u);
  EXPECT_EQ(terminal().back().front(), '\r');
  EXPECT_EQ(terminal().back().find_first_not_of(" \r"), std::string::npos) << "the line is wiped";
  EXPECT_TRUE(calls("POLY").empty());
}

}  // namespace
}  // namespace blm
