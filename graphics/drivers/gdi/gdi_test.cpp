#include <gtest/gtest.h>

#include <bit>
#include <optional>

#include "graphics/drivers/gdi/gdi.h"
#include "graphics/kernel/state.h"
#include "platform/gui/text.h"

namespace blm::gdi {
namespace {

using gui::Point;

class Host final : public DrawingHost {
 public:
  void clear(std::int32_t u) override { clears.push_back(u); }
  void picture_begin() override { ++begins; }
  std::int32_t erase_colour() override { return 0; }
  std::vector<std::int32_t> clears;
  int begins = 0;
};

// A drawing on a 501 x 401 page: S = 400 pixels an NDC unit; unit window
// and viewport, so NDC (x, y) lands on (trunc(400 x + 0.5), trunc(400 y + 0.5)).
class Interp : public ::testing::Test {
 protected:
  void SetUp() override {
    out_.init_colours(256, true);
    out_.targets = {&page_, 0, nullptr};
    out_.map = {0, 0, 0, 400, 500};
    out_.trace = &calls_;
    d_.set_host(&host_);
    d_.reset(0);
    d_.S = d_.Sy = 400;
    d_.xmax = 500;
    d_.ymax = 400;
    d_.max_colour = 255;
    d_.metres_per_ndc = 0.125f;  // 125 mm an NDC unit: 3.2 pixels a millimetre
    d_.pattern_limit = Drawing::pattern_limit_for(255);
    send({10 + 16 * 1});  // picture begins
  }

  void send(std::vector<std::int32_t> words) {
    OperandBlock& op = grax_state().op;
    op.count = static_cast<std::int32_t>(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) op.word[k + 1] = words[k];
    d_.execute();
  }
  static std::int32_t real(float v) { return std::bit_cast<std::int32_t>(v); }
  static std::int32_t w(std::int32_t cls, std::int32_t sub, std::int32_t value) {
    return cls + 16 * sub + 256 * value;
  }
  // Device pixel P as the NDC point that lands on it.
  void at(std::int32_t sub, Point p) {
    send({w(5, sub, 0), real(p.x / 400.0f), real(p.y / 400.0f), real(0)});
  }
  void move(Point p) { at(1, p); }
  void draw(Point p) { at(3, p); }
  void end() { send({10}); }

  std::vector<Call> of(Call::Kind k) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
      if (c.kind == k) out.push_back(c);
    return out;
  }

  gui::Bitmap page_{501, 401, gui::rgb(255, 255, 255)};
  Primitives out_;
  Drawing d_{Drawing::Kind::screen, out_};
  Host host_;
  std::vector<Call> calls_;
};

TEST_F(Interp, LongLinesGoOutInPolylinesOfTwoHundredPoints) {
  move({0, 0});
  for (int k = 1; k <= 250; ++k) draw({k, k % 7});
  end();
  const auto lines = of(Call::polyline);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].points.size(), 200u);
  EXPECT_EQ(lines[0].points.front(), (Point{0, 0}));
  // The second starts at the 200th point (the 199th drawn) and takes the rest.
  ASSERT_EQ(lines[1].points.size(), 52u);
  EXPECT_EQ(lines[1].points.front(), (Point{199, 199 % 7}));
  EXPECT_EQ(lines[1].points.back(), (Point{250, 250 % 7}));
}

TEST_F(Interp, AttributeChangesEndThePolylineAtTheCurrentPoint) {
  move({10, 10});
  draw({20, 10});
  draw({20, 30});
  send({w(11, 0, 0), 5});  // colour 5
  draw({40, 30});
  send({w(8, 1, 4)});      // dashed
  draw({40, 50});
  end();
  const auto lines = of(Call::polyline);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{10, 10}, {20, 10}, {20, 30}}));
  EXPECT_EQ(lines[0].colour, 1);
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{20, 30}, {40, 30}}));
  EXPECT_EQ(lines[1].colour, 5);
  EXPECT_EQ(lines[1].type, 1);
  EXPECT_EQ(lines[2].points, (std::vector<Point>{{40, 30}, {40, 50}}));
  EXPECT_EQ(lines[2].type, 4);
}

TEST_F(Interp, APolygonKeepsAllItsVertices) {
  send({w(11, 0, 0), 2});
  send({w(8, 11, 1)});
  move({100, 100});
  std::vector<Point> ring;
  for (int k = 1; k < 250; ++k) ring.push_back({100 + k % 50, 100 + k / 5});
  for (const Point& p : ring) draw(p);
  draw({100, 100});
  send({w(8, 11, 0)});
  const auto fills = of(Call::fill);
  ASSERT_EQ(fills.size(), 1u);
  ASSERT_EQ(fills[0].points.size(), 250u);
  EXPECT_EQ(fills[0].points.front(), ring.front());
  EXPECT_EQ(fills[0].points[248], ring.back());
  EXPECT_EQ(fills[0].points.back(), (Point{100, 100}));
  EXPECT_EQ(fills[0].colour, 2);
  EXPECT_EQ(fills[0].mode, 1);
  EXPECT_TRUE(of(Call::polyline).empty());
}

TEST_F(Interp, FillModeZeroWithoutAPolygonChangesNothing) {
  move({0, 0});
  draw({10, 0});
  send({w(8, 11, 0)});
  draw({10, 10});
  end();
  const auto lines = of(Call::polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points.size(), 3u);
  EXPECT_TRUE(of(Call::fill).empty());
}

TEST_F(Interp, PatternNumbersWithinTheLimit) {
  // High part 1 (12/1 with 4): pattern 128 + 200 = 328 <= limit 8424.
  send({w(12, 1, 4)});
  send({w(8, 11, 200)});
  move({0, 0});
  draw({10, 0});
  draw({10, 10});
  send({w(8, 11, 0)});
  auto fills = of(Call::fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].mode, 328);
  // Beyond the limit the polygon is not filled: fill mode 0 keeps lines.
  calls_.clear();
  send({w(12, 1, 4 * 70)});
  send({w(8, 11, 200)});
  move({0, 0});
  draw({10, 0});
  end();
  EXPECT_TRUE(of(Call::fill).empty());
  EXPECT_EQ(of(Call::polyline).size(), 1u);
}

TEST_F(Interp, MarkersReachTheirSizeToEachSide) {
  // 0.0625 NDC is 7.8125 mm = 25 pixels, half-size 12: the grid spans +-24.
  send({w(4, 6, 0), real(0.0625f)});
  move({100, 100});
  send({w(8, 0, 5)});
  auto lines = of(Call::polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{76, 76}, {124, 76}, {124, 124}, {76, 124}, {76, 76}}));
  EXPECT_EQ(lines[0].type, 1);
  EXPECT_EQ(lines[0].width, 0);
  // Below half a millimetre (0.125 mm): 2.5 mm = 8 pixels, half-size 4.
  calls_.clear();
  send({w(4, 6, 0), real(0.001f)});
  send({w(8, 0, 9)});  // asterisk: plus, then cross
  lines = of(Call::polyline);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{100, 92}, {100, 108}}));
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{92, 100}, {108, 100}}));
  EXPECT_EQ(lines[2].points, (std::vector<Point>{{92, 92}, {108, 108}}));
  EXPECT_EQ(lines[3].points, (std::vector<Point>{{92, 108}, {108, 92}}));
  // The current point stays.
  draw({120, 100});
  end();
  EXPECT_EQ(of(Call::polyline).back().points.front(), (Point{100, 100}));
}

TEST_F(Interp, PixelRowsAreIndicesOneAPixel) {
  // The operand block holds at most 117 indices after x and y.
  std::vector<std::int32_t> row = {w(11, 6, 0), 20, 30};
  for (int k = 0; k < 117; ++k) row.push_back(k == 116 ? 300 : k % 7);
  send(row);
  const auto rows = of(Call::pixel_row);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].points[0], (Point{20, 30}));
  EXPECT_EQ(rows[0].values.size(), 117u);
  EXPECT_EQ(rows[0].values.back(), 1);  // above the maximum index
  // Each index is one pixel of its colour (row 30 is bitmap row 370).
  const std::int32_t red[] = {255, 0, 0};
  out_.set_colours(2, red, 1);
  send(row);
  EXPECT_EQ(page_.at(20, 370), out_.colour(0));
  EXPECT_EQ(page_.at(22, 370), gui::rgb(255, 0, 0));
  EXPECT_EQ(page_.at(136, 370), out_.colour(1));
  EXPECT_EQ(page_.at(137, 370), gui::rgb(255, 255, 255));
  // Outside drawing mode 0 the row is a line in the background colour.
  calls_.clear();
  send({w(13, 3, 1)});
  send(row);
  ASSERT_EQ(of(Call::polyline).size(), 1u);
  EXPECT_EQ(of(Call::polyline)[0].points, (std::vector<Point>{{20, 30}, {136, 30}}));
  EXPECT_EQ(of(Call::polyline)[0].colour, 0);
}

TEST_F(Interp, TextsContinueWhereTheLastOneEnded) {
  // Baseline 40 pixels to the right, up vector 40 pixels: c = 1600, h =
  // trunc(1600 / 40 x 0.5) = 20.
  // FROM: a move there first; without one the text follows the current
  // point (the last baseline end).
  const auto text = [&](std::optional<Point> from, Point base, const char* s) {
    if (from) move(*from);
    at(5, {base.x + 40, base.y});
    at(9, {base.x, base.y + 40});
    const int n = static_cast<int>(std::string(s).size());
    std::vector<std::int32_t> words = {w(7, 1, n)};
    for (int k = 0; k < n; k += 2) words.push_back((s[k] << 8) | (k + 1 < n ? s[k + 1] : 0));
    send(words);
  };
  text(Point{50, 100}, {50, 100}, "AB");
  text(std::nullopt, {90, 100}, "C");
  const auto texts = of(Call::text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].height, 20);
  EXPECT_EQ(texts[0].escapement, 0);
  EXPECT_EQ(texts[0].points[0], (Point{50, 100}));
  EXPECT_EQ(texts[0].values, (std::vector<std::int32_t>{'A', 'B'}));
  EXPECT_EQ(texts[1].points[0], (Point{50 + texts[0].result, 100}));
  // A text below one pixel high draws nothing; the current point still
  // moves to the baseline end.
  calls_.clear();
  send({w(4, 7, 0), real(0.7f), real(0.01f)});
  text(Point{200, 200}, {200, 200}, "X");
  EXPECT_TRUE(of(Call::text).empty());
  draw({260, 200});
  end();
  ASSERT_EQ(of(Call::polyline).size(), 1u);
  EXPECT_EQ(of(Call::polyline)[0].points.front(), (Point{240, 200}));
}

TEST_F(Interp, NationalCharactersAndCentring) {
  Drawing nat(Drawing::Kind::screen, out_);
  nat.set_host(&host_);
  nat.reset(4);  // German: [ is A-umlaut
  nat.S = nat.Sy = 400;
  nat.max_colour = 255;
  Drawing* keep = &d_;
  (void)keep;
  OperandBlock& op = grax_state().op;
  const auto send_to = [&](Drawing& dr, std::vector<std::int32_t> words) {
    op.count = static_cast<std::int32_t>(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) op.word[k + 1] = words[k];
    dr.execute();
  };
  send_to(nat, {10 + 16});
  send_to(nat, {w(4, 4, 0), real(0.5f)});
  send_to(nat, {w(5, 1, 0), real(0.25f), real(0.25f), real(0)});
  send_to(nat, {w(5, 5, 0), real(0.35f), real(0.25f), real(0)});
  send_to(nat, {w(5, 9, 0), real(0.25f), real(0.35f), real(0)});
  send_to(nat, {w(7, 1, 1), '[' << 8});
  const auto texts = of(Call::text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].values, (std::vector<std::int32_t>{196}));
  EXPECT_EQ(texts[0].alignment, 500);
  // Reference point: f = L - 0.3 L = 28, moved f / 2 = 14 along x.
  EXPECT_EQ(texts[0].points[0], (Point{100 + 14, 100}));
}

TEST_F(Interp, HighlightForcesItsColour) {
  const std::int32_t blue[] = {0, 0, 255};
  out_.set_colours(3, blue, 1);
  send({w(13, 4, 1), 3});  // highlight in colour 3
  send({10 + 16});         // a picture begins in highlight mode
  send({w(11, 0, 0), 2});  // ignored while highlighting
  move({10, 10});
  draw({30, 10});
  end();
  EXPECT_EQ(page_.at(20, 390), out_.colour(3));
  send({w(13, 4, 0)});
  EXPECT_EQ(out_.forced(), -1);
}

TEST_F(Interp, ClearsGoToTheHost) {
  send({w(8, 4, 0)});
  send({w(13, 0, 0)});
  send({w(8, 4, 255)});
  EXPECT_EQ(host_.clears, (std::vector<std::int32_t>{0, 0, 255}));
}

class Prims : public ::testing::Test {
 protected:
  void SetUp() override {
    out_.init_colours(256, true);
    out_.targets = {&page_, 0, nullptr};
    out_.map = {0, 0, 0, 199, 299};
  }
  gui::Bitmap page_{300, 200, gui::rgb(255, 255, 255)};
  Primitives out_;
};

TEST_F(Prims, LineTypeZeroDrawsNothingWidthZeroOnePixel) {
  const Point line[] = {{10, 100}, {50, 100}};
  out_.polyline(line, 1, 0, 0);
  EXPECT_EQ(page_, gui::Bitmap(300, 200, gui::rgb(255, 255, 255)));
  out_.polyline(line, 1, 1, 0);
  EXPECT_EQ(page_.at(30, 99), gui::rgb(0, 0, 0));
  EXPECT_EQ(page_.at(30, 98), gui::rgb(255, 255, 255));
  EXPECT_EQ(page_.at(30, 100), gui::rgb(255, 255, 255));
  // Line type 2: a dot at the last point only.
  const Point other[] = {{100, 50}, {150, 50}};
  out_.polyline(other, 1, 2, 0);
  EXPECT_EQ(page_.at(150, 149), gui::rgb(0, 0, 0));
  EXPECT_EQ(page_.at(125, 149), gui::rgb(255, 255, 255));
}

TEST_F(Prims, FixedColoursOfWindowBackgrounds) {
  EXPECT_EQ(out_.colour(-1), gui::rgb(0, 0, 0));
  EXPECT_EQ(out_.colour(-2), gui::rgb(255, 255, 255));
  EXPECT_EQ(out_.colour(-3), gui::rgb(192, 192, 192));
  out_.init_colours(256, false);
  EXPECT_EQ(out_.colour(0), gui::rgb(0, 0, 0));
  EXPECT_EQ(out_.colour(1), gui::rgb(255, 255, 255));
  const std::int32_t rgb[] = {10, 20, 30, 400, -5, 7};
  out_.set_colours(254, rgb, 2);
  EXPECT_EQ(out_.colour(254), gui::rgb(10, 20, 30));
  EXPECT_EQ(out_.colour(255), gui::rgb(255, 0, 7));
}

TEST_F(Prims, WithoutFontFilesTextsComeFromTheStrokeFont) {
  out_.font_files = false;
  const std::vector<std::int32_t> chars = {'H', 'I'};
  // Cell height 2 h = 40, the glyphs 6 units up to the ascent of 30: 5
  // units (25 pixels) a character.
  EXPECT_EQ(out_.text(chars, 50, 100, 1, 0, 20, 0, 0, false), 50);
  out_.text(chars, 50, 100, 1, 0, 20, 0, 0, true);
  std::int32_t left = 300, right = 0, top = 200, bottom = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (page_.at(x, y) != gui::rgb(255, 255, 255)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // Standing on the baseline (row 99) from the reference point, at most the
  // ascent high and two characters wide.
  EXPECT_EQ(bottom, 99);
  EXPECT_GE(left, 50);
  EXPECT_LE(right, 100);
  EXPECT_GE(top, 99 - 30);
  EXPECT_LT(top, 99 - 15);
}

TEST_F(Prims, CentredAndTurnedText) {
  gui::TextFaces probe;
  ASSERT_TRUE(probe.available(1)) << "fonts-liberation is not installed (tools/deps.sh installs it)";
  const std::vector<std::int32_t> chars = {'H', 'H', 'H', 'H'};
  const std::int32_t w = out_.text(chars, 150, 100, 1, 1, 10, 500, 0, false);
  ASSERT_GT(w, 20);
  out_.text(chars, 150, 100, 1, 1, 10, 500, 0, true);
  // Ink from about 150 - w / 2 to 150 + w / 2.
  std::int32_t left = 300, right = 0, bottom = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (page_.at(x, y) != gui::rgb(255, 255, 255)) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(left, 150 - w / 2, 3);
  EXPECT_NEAR(right, 150 + w / 2, 3);
  EXPECT_EQ(bottom, 199 - 100 - 1);  // standing on the baseline through the reference point
  // Turned a quarter: upward from the reference point.
  gui::fill_rect(page_, page_.bounds(), gui::rgb(255, 255, 255));
  out_.text(chars, 150, 50, 1, 1, 10, 0, 900, true);
  std::int32_t top = 200, low = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (page_.at(x, y) != gui::rgb(255, 255, 255)) {
        top = std::min(top, y);
        low = std::max(low, y);
        EXPECT_LE(x, 150);
      }
  EXPECT_LE(low, 149);
  EXPECT_NEAR(top, 149 - w, 4);
}

}  // namespace
}  // namespace blm::gdi
