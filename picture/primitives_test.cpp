// Moves and draws in model coordinates, clipping, polygons, labels, the
// character size and the axes symbol.
#include "picture/primitives.h"

#include <gtest/gtest.h>

#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

// Slot 1 shows the window (0, 0)-(1, 1) of the screen looking down the z
// axis, model (0, 0) at the centre, 2 model units across: a model point
// (x, y, z) is drawn at (0.5 + x / 2, 0.5 + y / 2). On the screen 1 mm is
// 0.005 surface units (0.2 m per unit).
class PrimitivesTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.slot[1] = {72, kCurrentOpen, 3, 127, 1};
    s.current = 1;
    fake().current = 72;
    fake().open = {72};
    SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
    PEYEDR(1, {0, 0, 1}, 3);
    SCLTRN(2.0f, {0, 0, 0}, 1);
    fake().calls.clear();
  }
  static void zoom_slot_one() { picture_state().view[1].unzoomed = 0; }
};

// A segment A -> B clipped against the unit box.
struct Clipped {
  std::int32_t ires;
  std::array<float, 3> a, c;
};
Clipped clip(std::array<float, 3> a, std::array<float, 3> b) {
  const std::array<float, 24>& edges = picture_state().view[1].edges;
  Clipped out{};
  CLPSEG(a.data(), b.data(), edges, 1e-8f, out.c.data(), out.ires);
  out.a = a;
  return out;
}

TEST_F(PrimitivesTest, ClippingAgainstTheSlotWindow) {
  Clipped inside = clip({0.2f, 0.2f, 0}, {0.8f, 0.6f, 0});
  EXPECT_EQ(inside.ires, 0);
  EXPECT_EQ(inside.a, (std::array<float, 3>{0.2f, 0.2f, 0}));
  EXPECT_EQ(inside.c, (std::array<float, 3>{0.8f, 0.6f, 0}));

  Clipped left = clip({-0.5f, 0.5f, 1}, {0.5f, 0.5f, 3});  // cut at x = 0, half way
  EXPECT_EQ(left.ires, 0);
  EXPECT_NEAR(left.a[0], 0.0f, 1e-6f);
  EXPECT_NEAR(left.a[2], 2.0f, 1e-6f);
  EXPECT_EQ(left.c, (std::array<float, 3>{0.5f, 0.5f, 3}));

  Clipped away = clip({0.5f, 0.5f, 0}, {1.5f, 0.5f, 0});
  EXPECT_EQ(away.ires, 0);
  EXPECT_NEAR(away.c[0], 1.0f, 1e-6f);

  EXPECT_EQ(clip({-0.5f, 1.5f, 0}, {1.5f, 1.2f, 0}).ires, -1);  // passes above
  EXPECT_EQ(clip({-0.5f, 0.2f, 0}, {-0.1f, 0.8f, 0}).ires, -1);  // all left

  Clipped across = clip({-0.5f, 0.5f, 0}, {1.5f, 0.5f, 0});
  EXPECT_EQ(across.ires, 0);
  EXPECT_NEAR(across.a[0], 0.0f, 1e-6f);
  EXPECT_NEAR(across.c[0], 1.0f, 1e-6f);

  // A point on an edge is inside: a segment ending there is drawn whole.
  Clipped to_edge = clip({0.5f, 0.5f, 0}, {1.0f, 0.5f, 0});
  EXPECT_EQ(to_edge.ires, 0);
  EXPECT_EQ(to_edge.c, (std::array<float, 3>{1.0f, 0.5f, 0}));
  Clipped along = clip({0.0f, 0.2f, 0}, {0.0f, 0.8f, 0});
  EXPECT_EQ(along.ires, 0);
}

TEST_F(PrimitivesTest, MovesAndDrawsInAnUnzoomedSlot) {
  MOVDRW(std::array<float, 3>{-0.4f, 0.2f, 0}, 0);
  MOVDRW(std::array<float, 3>{0.6f, -0.2f, 0}, 3);
  const auto lines = calls("LINE3");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].v, (std::vector<float>{0.3f, 0.6f, 0, 0}));
  EXPECT_EQ(lines[1].v, (std::vector<float>{0.8f, 0.4f, 0, 3}));
  std::array<float, 3> lo{}, hi{};
  ASSERT_TRUE(picture_extent(lo, hi));
  EXPECT_EQ(lo, (std::array<float, 3>{-0.4f, -0.2f, 0}));
  EXPECT_EQ(hi, (std::array<float, 3>{0.6f, 0.2f, 0}));
}

TEST_F(PrimitivesTest, AZoomedSlotClipsItsLines) {
  zoom_slot_one();
  MOVDRW(std::array<float, 3>{0.0f, 0.0f, 0}, 0);
  MOVDRW(std::array<float, 3>{2.0f, 0.0f, 0}, 1);     // leaves the window at x = 1
  MOVDRW(std::array<float, 3>{2.0f, 2.0f, 0}, 1);     // wholly outside
  MOVDRW(std::array<float, 3>{-2.0f, 0.4f, 0}, 1);    // crosses the window
  const auto lines = calls("LINE3");
  ASSERT_EQ(lines.size(), 5u);  // the move, then two visible pieces
  EXPECT_EQ(lines[1].v, (std::vector<float>{0.5f, 0.5f, 0, 0}));
  EXPECT_NEAR(lines[2].v[0], 1.0f, 1e-6f);
  EXPECT_EQ(lines[2].v[3], 1.0f);
  // From (1.5, 1.5) to (-0.5, 0.7): it passes x = 1 at y = 1.3, above the
  // window, comes in through the top at t = 0.625 (x = 0.25) and leaves
  // through the left at t = 0.75 (y = 0.9).
  EXPECT_NEAR(lines[3].v[0], 0.25f, 1e-5f);
  EXPECT_NEAR(lines[3].v[1], 1.0f, 1e-5f);
  EXPECT_NEAR(lines[4].v[0], 0.0f, 1e-5f);
  EXPECT_NEAR(lines[4].v[1], 0.9f, 1e-5f);
}

TEST_F(PrimitivesTest, ProjectedPointsAndTheExtent) {
  std::int32_t slot = -1;
  std::array<float, 3> q{};
  PRJPNT({1, 1, 0}, slot, q);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(q, (std::array<float, 3>{1.0f, 1.0f, 0}));
  picture_state().view[1].active = 0;
  q = {9, 9, 9};
  PRJPNT({0, 0, 0}, slot, q);
  EXPECT_EQ(q, (std::array<float, 3>{9, 9, 9}));

  clear_picture_extent();
  PICEXT(3, 4, 5);
  std::array<float, 3> lo{}, hi{};
  ASSERT_TRUE(picture_extent(lo, hi));
  EXPECT_EQ(lo, (std::array<float, 3>{3, 4, 5}));
  EXPECT_EQ(hi, lo);
}

TEST_F(PrimitivesTest, PolygonsOfCornerAndMidSideNodes) {
  // Eight nodes round a square of side 1, corners at odd positions.
  const std::array<float, 24> p = {0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 1, 0.5f, 0,
                                   1, 1, 0, 0.5f, 1, 0, 0, 1, 0, 0, 0.5f, 0};
  DRAWPL(p, 8, 5, 17, 21, 2, 1);
  const auto fills = calls("POLY3");
  ASSERT_EQ(fills.size(), 2u);
  // Triangle (1, 3, 5) and (1, 5, 7) in surface units.
  EXPECT_EQ(fills[0].v, (std::vector<float>{3, 1, 0.5f, 0.5f, 0, 1.0f, 0.5f, 0, 1.0f, 1.0f, 0}));
  EXPECT_EQ(fills[1].v, (std::vector<float>{3, 1, 0.5f, 0.5f, 0, 1.0f, 1.0f, 0, 0.5f, 1.0f, 0}));
  // Outline through the corners 1, 3, 5, 7 and back, lifted by a thousandth
  // of the largest distance from point 1 (the diagonal, sqrt(0.5)).
  const auto outline = calls("LINE3");
  ASSERT_EQ(outline.size(), 5u);
  const float lift = std::sqrt(0.5f) / 1000.0f;
  const std::array<std::array<float, 2>, 5> corners = {{{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0.5f, 0.5f}}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(outline[i].v[0], corners[i][0]) << i;
    EXPECT_FLOAT_EQ(outline[i].v[1], corners[i][1]) << i;
    EXPECT_FLOAT_EQ(outline[i].v[2], lift) << i;
    EXPECT_EQ(outline[i].v[3], i == 0 ? 0.0f : 2.0f) << i;
  }
  EXPECT_EQ(calls("CLICTL").front().v[0], 1.0f);
  EXPECT_EQ(calls("CLICTL").back().v[0], 0.0f);

  fake().calls.clear();
  DRAWPL(std::span<const float>(p).first(12), 4, 2, 0, 21, 1, 1);  // one polygon, no fill colour
  ASSERT_EQ(calls("POLY3").size(), 1u);
  EXPECT_EQ(calls("POLY3")[0].v[0], 4.0f);
  EXPECT_EQ(calls("COTIND").size(), 1u);  // the outline colour only
}

TEST_F(PrimitivesTest, PolygonSizesThatCannotBeDrawn) {
  const std::array<float, 96> p{};
  EXPECT_TRUE(ends_in_system_error([&] { DRAWPL(p, 5, 4, 0, 1, 1, 1); }, "DRAWPL"));
  EXPECT_TRUE(ends_in_system_error([&] { DRAWPL(p, 31, 0, 0, 1, 1, 1); }, "DRAWPL"));
  EXPECT_TRUE(ends_in_system_error([&] { DRAWPL(std::span<const float>(p).first(6), 3, 0, 0, 1, 1, 1); },
                                   "DRAWPL"));
}

TEST_F(PrimitivesTest, CharacterSizeInMillimetres) {
  SETCHS(7.0f);  // 7 mm = 0.035 units; height 0.035 / 0.7, width that / 1.5
  const auto sizes = calls("CSIZES");
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_FLOAT_EQ(sizes[0].v[1], 0.05f);
  EXPECT_FLOAT_EQ(sizes[0].v[0], 0.05f / 1.5f);
  EXPECT_FLOAT_EQ(GCRSIZ(1), 0.05f / 1.5f);
  EXPECT_FLOAT_EQ(GCRSIZ(2), 0.05f);
  EXPECT_FLOAT_EQ(GRATIO(1), 0.5f);
  EXPECT_TRUE(ends_in_system_error([] { GRATIO(3); }, "GRATIO"));
  EXPECT_TRUE(ends_in_system_error([] { SCRSIZ(0, 1.0f); }, "SCRSIZ"));
}

TEST_F(PrimitivesTest, TextsAreMovedInsideTheWindow) {
  // Characters 0.1 high and advancing 0.1; the fake kernel measures 0.1 per
  // character of the text it is given (the two of its end mark included)
  // and boxes it 0.2 high from its start.
  SCRSIZ(1, 0.02f);
  SCRSIZ(2, 0.1f);
  struct Case {
    const char* what;
    std::array<float, 3> at;
    float dx, dy;
    std::string text;
    std::string drawn;  // empty: nothing
    float x, y;
  };
  const Case cases[] = {
      // 2 mm = 0.01 units right and down, well clear of the edges.
      {"clear", {0.1f, 0.2f, 0}, 2.0f, -2.0f, "XY", "CHARC:XY@.", 0.11f, 0.19f},
      // Measured 0.6 long from 0.8: moved left to end at the right edge.
      {"right edge", {0.8f, 0.5f, 0}, 0, 0, "ABCD", "CHARC:ABCD@.", 0.4f, 0.5f},
      // Boxed up to 1.1: moved down to the top edge.
      {"top edge", {0.2f, 0.9f, 0}, 0, 0, "XY", "CHARC:XY@.", 0.2f, 0.8f},
      // Longer than the window: what fits, from the left edge.
      {"too long", {0.5f, 0.5f, 0}, 0, 0, "ABCDEFGHIJ", "CHARC:ABCDEFGH@.", 0.0f, 0.5f},
      // The point is not in the picture: no text.
      {"outside", {1.2f, 0.5f, 0}, 0, 0, "XY", "", 0, 0},
      {"on the top edge", {0.5f, 1.0f, 0}, 0, 0, "XY", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake().calls.clear();
    picture_state().view[1].current = c.at;
    DRWTXP(c.dx, c.dy, 0.0f, c.text, static_cast<std::int32_t>(c.text.size()));
    if (c.drawn.empty()) {
      EXPECT_TRUE(calls("LINE3").empty());
      continue;
    }
    const auto n = names();
    EXPECT_NE(std::find(n.begin(), n.end(), c.drawn), n.end());
    ASSERT_EQ(calls("LINE3").size(), 1u);
    EXPECT_NEAR(calls("LINE3")[0].v[0], c.x, 1e-6f);
    EXPECT_NEAR(calls("LINE3")[0].v[1], c.y, 1e-6f);
    // The current point after the characters drawn.
    const auto drawn = static_cast<float>(c.drawn.size() - 8);
    EXPECT_NEAR(picture_state().view[1].current[0], c.x + 0.1f * drawn, 1e-6f);
  }
}

TEST_F(PrimitivesTest, NumbersAndLabelsNeedRoomForAllTheirCharacters) {
  SCRSIZ(1, 0.02f);
  SCRSIZ(2, 0.1f);
  picture_state().view[1].current = {0.5f, 0.0f, 0.0f};  // on the lower edge
  DRWNUM(123, 3);
  EXPECT_TRUE(calls("CHARI").empty());
  picture_state().view[1].current = {0.5f, 0.5f, 0.0f};
  DRWNUM(12345, 5);  // 0.5 is not below 1 - 0.5
  EXPECT_TRUE(calls("CHARI").empty());
  DRWNUM(123, 3);
  ASSERT_EQ(calls("CHARI").size(), 1u);
  EXPECT_FLOAT_EQ(picture_state().view[1].current[0], 0.8f);

  const std::array<std::int32_t, 2> label = {'N', '7'};
  picture_state().view[1].current = {0.1f, 0.5f, 0.0f};
  DRWLBL(label, 2);
  const auto n = names();
  EXPECT_NE(std::find(n.begin(), n.end(), "CHARA:N"), n.end());
  EXPECT_NE(std::find(n.begin(), n.end(), "CHARA:7"), n.end());
}

TEST_F(PrimitivesTest, EqualValuesGiveOneLabelAtTheCentroid) {
  SCRSIZ(1, 0.01f);
  SCRSIZ(2, 0.01f);
  picture_state().value_colour_count = 2;
  picture_state().value_colours = {16, 4};
  const std::array<float, 6> p = {-0.4f, 0, 0, 0.4f, 0.4f, 0};
  const std::array<float, 2> v = {1.0f, 1.0001f};
  DRWVAL(p, v, 2, 0, 0, 0, 2, 2, 0.001f);
  const auto moves = calls("LINE3");
  ASSERT_EQ(moves.size(), 2u);  // MOVDRW to the centroid, then the text
  EXPECT_FLOAT_EQ(moves[0].v[0], 0.5f);
  EXPECT_FLOAT_EQ(moves[0].v[1], 0.6f);
  const auto n = names();
  EXPECT_NE(std::find(n.begin(), n.end(), "CHARC:1.00@."), n.end());

  fake().calls.clear();
  const std::array<float, 2> apart = {1.0f, -2.5f};
  DRWVAL(p, apart, 2, 0, 0, 0, 1, 2, 0.001f);
  EXPECT_EQ(calls("LINE3").size(), 4u);
  EXPECT_NE(std::find(names().begin(), names().end(), "CHARC:-2.5@."), names().end());
  EXPECT_TRUE(ends_in_system_error([&] { DRWVAL(p, v, 2, 0, 0, 0, 2, 3, 0.001f); }, "DRWVAL"));
}

TEST_F(PrimitivesTest, AxesSymbol) {
  VPTMRG();  // origin 6 % inside: (0.06, 0.06)
  DRWAXS();
  // Axis length 10 mm = 0.05 units along each projected model axis.
  const auto lines = calls("LINE");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1].v, (std::vector<float>{0.06f + 0.05f, 0.06f, 1}));
  EXPECT_EQ(lines[4].v, (std::vector<float>{0.06f, 0.06f + 0.05f, 1}));
  EXPECT_FLOAT_EQ(lines[5].v[1], 0.06f + 1.05f * 0.05f);
  EXPECT_EQ(lines[7].v, (std::vector<float>{0.06f, 0.06f, 1}));  // z points at the eye
  std::vector<std::string> labels;
  for (const Call& c : fake().calls)
    if (c.name.starts_with("CHARC:")) labels.push_back(c.name.substr(6));
  EXPECT_EQ(labels, (std::vector<std::string>{"X@.", "Y@.", "Z@."}));
  EXPECT_EQ(calls("BGNPIC")[0].v[0], 1.0f);
  EXPECT_TRUE(ends_in_system_error([] { AXLAB(4); }, "AXLAB"));
  EXPECT_TRUE(said("WRONG NUMBER. PROGRAMMING ERROR."));
}

}  // namespace
}  // namespace blm
