// Panel drawing primitives: boxes by mode, rows by style and place, and
// separators that move later rows down.
#include "picture/panel.h"

#include "picture/colours.h"
#include "picture/picture_test_support.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::DeviceData;
using picture_test::fake;
using picture_test::PictureTest;

// Fixture with one selected panel window. Tests call a primitive and compare the recorded kernel
// calls, either one by one or through drawing().
class PanelTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.current = 1;
    s.slot[1].colour_count = 127;
    // A panel window of 300 by 700 raster steps.
    DeviceData d;
    d.reals = {300.0f, 700.0f, 1.0f, 0.00025f, 1.0f, 1.0f, 1.0f};
    fake().windows[6] = d;
    fake().selected_window = 6;
    // A colour's first use may add calls of its own; allocating all four here and clearing the
    // record keeps the expected sequences to the drawing itself.
    for (int c : {21, 22, 23, 24}) SETCOL(c);  // colours allocated before
    fake().calls.clear();
  }
  // Colours are recorded by device index, so panel colour numbers have to be translated before a
  // comparison.
  static float index_of(int colour) { return static_cast<float>(picture_state().device_index[static_cast<std::size_t>(colour)]); }
  // The kernel calls reduced to "COLOUR n", "MOVE x y", "DRAW x y", "FILL"
  // and texts.
  static std::vector<std::string> drawing() {
    std::vector<std::string> out;
    for (const Call& c : fake().calls) {
      std::ostringstream o;
      if (c.name == "COTIND") {
        o << "COLOUR " << c.v[0];
      } else if (c.name == "LINE") {
        o << (c.v[2] == 0.0f ? "MOVE " : "DRAW ") << c.v[0] << " " << c.v[1];
      } else if (c.name == "POLY") {
        o << "FILL";
        // The first two values are the corner count and the style; the coordinates start at index
        // 2.
        for (std::size_t i = 2; i < c.v.size(); ++i) o << " " << c.v[i];
      } else {
        o << c.name;
      }
      out.push_back(o.str());
    }
    return out;
  }
};

TEST_F(PanelTest, BevelledBoxesByMode) {
  const auto light = "COLOUR " + std::to_string(int(index_of(24)));
  const auto dark = "COLOUR " + std::to_string(int(index_of(22)));
  const auto face = "COLOUR " + std::to_string(int(index_of(23)));
  // The upper edge is at 8 and the lower at 2, as heights grow upwards; 23 is the fill, 24 the
  // light and 22 the dark colour.
  BEVBOX(1, 9, 8, 2, 1, 23, 24, 22);
  EXPECT_EQ(drawing(), (std::vector<std::string>{light, "MOVE 1 2", "DRAW 1 8", "DRAW 9 8", dark, "DRAW 9 2",
                                                 "DRAW 1 2"}))
      << "raised: light left and upper edge, dark right and lower";
  fake().calls.clear();
  // In the sunken modes the move comes before the first edge colour, in the raised ones after it,
  // so the expected sequences differ in more than the swapped colours.
  BEVBOX(1, 9, 8, 2, 4, 23, 24, 22);
  EXPECT_EQ(drawing(), (std::vector<std::string>{face, "FILL 1 8 9 8 9 2 1 2", "MOVE 1 2", dark, "DRAW 1 8",
                                                 "DRAW 9 8", light, "DRAW 9 2", "DRAW 1 2"}))
      << "sunken and filled";
  fake().calls.clear();
  BEVBOX(1, 9, 8, 2, 5, 23, 24, 22);
  EXPECT_EQ(drawing(), (std::vector<std::string>{face, "FILL 1 8 9 8 9 2 1 2"}));
}

TEST_F(PanelTest, RowLiesInItsPlaceWithTheLabelShown) {
  // Row 2 of height 20 with offset 1: upper edge 700 - 20 - 1 + 1 = 680,
  // lower edge 700 - 40 + 1 + 1 = 662, inset by 1.8 each; x from 5 to 295.
  MNUROW(2, "ZOOM IN", 7, 2, 20.0f, 1.0f);
  const std::vector<Call> fills = calls("POLY");
  ASSERT_EQ(fills.size(), 1u);
  // The leading 4 and 1 are the corner count and the filled style. The edges follow from 680 - 1.8
  // and 662 + 1.8.
  const std::vector<float> box = {4, 1, 5, 678.2f, 295, 678.2f, 295, 663.8f, 5, 663.8f};
  ASSERT_EQ(fills[0].v.size(), box.size());
  for (std::size_t i = 0; i < box.size(); ++i) EXPECT_NEAR(fills[0].v[i], box[i], 1e-3f) << i;
  // The text starts a hundredth into the box, 85 % of the way down.
  const Call start = calls("LINE").back();
  EXPECT_NEAR(start.v[0], 7.9f, 1e-3f);
  EXPECT_NEAR(start.v[1], 665.96f, 1e-3f);
  EXPECT_EQ(start.v[2], 0.0f);
  EXPECT_EQ(fake().calls.back().name, "CHARC:Zoom In@.");
}

TEST_F(PanelTest, StylesChooseBoxTextColourAndHyphens) {
  struct Case {
    std::int32_t style;
    const char* text;
    std::size_t fills;      // filled polygons
    int colour;             // text colour
    const char* shown;
    bool slanted;
  };
  // Styles are sums: 12 is a raised button with exact text, 36 dim text without a box, 33 a dim
  // default row.
  const Case cases[] = {
      // Initial capitals as the text library makes them: a letter after a
      // blank stays capital.
      {2, "SOIL-TYP", 1, 21, "Soil typ", false},
      {12, "SOIL-TYP", 1, 21, "Soil-typ", false},
      {2, "-X-AXIS", 1, 21, "-x axis", false},
      {3, "INFO", 1, 21, "Info", false},
      {36, "VIEW:", 0, 22, "View:", false},
      {33, "END", 1, 22, "End", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    fake().calls.clear();
    MNUROW(1, c.text, static_cast<std::int32_t>(std::string_view(c.text).size()), c.style, 20.0f, 0.0f);
    // The default row draws two boxes, but only the inner one is filled, so it too counts one
    // polygon.
    EXPECT_EQ(calls("POLY").size(), c.fills);
    EXPECT_EQ(calls("CHARC:" + std::string(c.shown) + "@.").size(), 1u);
    const std::vector<Call> colours = calls("COTIND");
    ASSERT_FALSE(colours.empty());
    // The text colour is chosen after the box is drawn, which makes it the last one recorded.
    EXPECT_EQ(colours.back().v[0], index_of(c.colour));
    EXPECT_EQ(!calls("CSHEA").empty(), c.slanted);
  }
}

TEST_F(PanelTest, LongLabelIsShortenedByTheTextLibrary) {
  const std::string label = "DISPLAY-FOOTPRINT-OF-JOINT";
  std::string expected = label;
  // The expected length comes from the text library itself, so the test does not fix which letters
  // the shortening drops.
  TXTSHR(expected, 18);
  expected.resize(static_cast<std::size_t>(TXTLEN(expected)));
  ASSERT_LE(expected.size(), 18u);
  EXPECT_EQ(row_text(label, static_cast<std::int32_t>(label.size()), true).size(), expected.size());
  // LEN 8 cuts off the trailing blanks, and N stays a capital because the blank is already there
  // when the case is converted.
  EXPECT_EQ(row_text("ELEM NUM   ", 8, false), "Elem Num");
  EXPECT_EQ(row_text("ABCDEFGHIJ", 4, true), "Abcd") << "only LEN characters";
}

TEST_F(PanelTest, NegativeRowReachesTheBottomWithoutText) {
  // The sign only selects the variant: the upper edge is still that of row 3.
  MNUROW(-3, "ANYTHING", 8, 2, 20.0f, 0.0f);
  const std::vector<Call> fills = calls("POLY");
  ASSERT_EQ(fills.size(), 1u);
  // From the top of row 3 (700 - 40 - 1 = 659) to py = 1, inset by a tenth.
  EXPECT_NEAR(fills[0].v[3], 659.0f - 65.8f, 1e-3f);
  // Index 3 is the height of the upper edge and 7 that of the lower; the box is 658 high, so the
  // inset is 65.8.
  EXPECT_NEAR(fills[0].v[7], 1.0f + 65.8f, 1e-3f);
  for (const Call& c : fake().calls) EXPECT_NE(c.name.rfind("CHARC", 0), 0u);
}

TEST_F(PanelTest, SeparatorMovesLaterRowsDown) {
  float off = 1.0f;
  MNUSEP(3, 20.0f, off);
  EXPECT_FLOAT_EQ(off, -4.0f);
  const auto light = "COLOUR " + std::to_string(int(index_of(24)));
  const auto dark = "COLOUR " + std::to_string(int(index_of(22)));
  // y = 700 - 60 - 2 + 1.
  EXPECT_EQ(drawing(), (std::vector<std::string>{dark, "MOVE 0 639", "DRAW 300 639", light, "MOVE 0 636",
                                                 "DRAW 300 636"}));
  fake().calls.clear();
  // OFF is passed on as MNUSEP left it, at -4, which is what lowers this row by five steps.
  MNUROW(4, "NEXT", 4, 2, 20.0f, off);
  // Upper edge 700 - 3 * 20 - 1 + (1 - 5), inset by 1.8.
  EXPECT_NEAR(calls("POLY")[0].v[3], 700.0f - 60.0f - 1.0f - 4.0f - 1.8f, 1e-3f);
}

}  // namespace
}  // namespace blm
