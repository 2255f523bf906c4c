#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "platform/fio/read_only.h"
#include "platform/gui/bitmap.h"

namespace blm::gui {
namespace {

constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kInk = rgb(10, 20, 30);

using Cells = std::set<std::pair<int, int>>;

Cells inked(const Bitmap& b, Colour c = kInk) {
  Cells out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.at(x, y) == c) out.insert({x, y});
  return out;
}

Cells row_of(int y, int x0, int x1) {
  Cells out;
  for (int x = x0; x <= x1; ++x) out.insert({x, y});
  return out;
}

TEST(Polyline, CellsOfTheIntegerWalk) {
  struct Row {
    std::vector<Point> points;
    Cells cells;
  };
  const Row rows[] = {
      // Start up to the end, the last point added.
      {{{0, 0}, {4, 0}}, row_of(0, 0, 4)},
      // Minor axis rounded half up: 1/3 -> 0, 2/3 -> 1.
      {{{0, 0}, {3, 1}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      // Going left and up walks the mirror image.
      {{{3, 1}, {0, 0}}, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      // y-major.
      {{{1, 0}, {2, 3}}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
      // A corner is drawn once, the polyline closes on its last point.
      {{{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
      // A segment of length zero, or a single point, leaves a dot.
      {{{5, 5}, {5, 5}}, {{5, 5}}},
      {{{6, 2}}, {{6, 2}}},
  };
  for (const Row& r : rows) {
    Bitmap b(10, 10, kWhite);
    draw_polyline(b, r.points, {kInk, 1, LineStyle::solid});
    EXPECT_EQ(inked(b), r.cells) << r.points.front().x << "," << r.points.front().y;
  }
}

TEST(Polyline, FarEndsCostNothingAndKeepTheirCells) {
  // From x = -1e9 to 1e9, y rising by 2: on the visible part i = x + 1e9,
  // so y = 5 + round(i / 1e9) = 6 for every visible x.
  Bitmap b(20, 10, kWhite);
  const Rect touched =
      draw_polyline(b, std::vector<Point>{{-1000000000, 5}, {1000000000, 7}}, {kInk, 1, LineStyle::solid});
  EXPECT_EQ(inked(b), row_of(6, 0, 19));
  EXPECT_EQ(touched, (Rect{0, 6, 20, 7}));
  // Nowhere near the bitmap: nothing.
  Bitmap c(20, 10, kWhite);
  EXPECT_TRUE(draw_polyline(c, std::vector<Point>{{-2147483647, -2147483647}, {-5, 2147483647}},
                            {kInk, 1, LineStyle::solid})
                  .empty());
  EXPECT_TRUE(inked(c).empty());
}

TEST(Polyline, DashesRunOnAcrossCorners) {
  // Dots: 2 on, 2 off. Ten steps along x, then the corner at x = 10
  // (phase 10: off), then two steps down (phases 10, 11 off; end at 12 on).
  Bitmap b(16, 6, kWhite);
  draw_polyline(b, std::vector<Point>{{0, 0}, {10, 0}, {10, 2}}, {kInk, 1, LineStyle::dot});
  EXPECT_EQ(inked(b), (Cells{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}, {10, 2}}));
  // Style none draws nothing at all.
  Bitmap c(16, 6, kWhite);
  EXPECT_TRUE(draw_polyline(c, std::vector<Point>{{0, 0}, {10, 0}}, {kInk, 1, LineStyle::none}).empty());
}

TEST(Polyline, WidePensAreSolidWithRoundEnds) {
  // Width 3 leaves a 3 x 3 dot (corners at distance sqrt 2 < 1.5); the
  // dash style does not apply to it.
  Bitmap b(16, 10, kWhite);
  draw_polyline(b, std::vector<Point>{{5, 5}, {10, 5}}, {kInk, 3, LineStyle::dash});
  Cells expected;
  for (int y = 4; y <= 6; ++y)
    for (int x = 4; x <= 11; ++x) expected.insert({x, y});
  EXPECT_EQ(inked(b), expected);
  // Width 5: the dot of radius 2.5 leaves out the four corners of 5 x 5.
  Bitmap c(9, 9, kWhite);
  draw_polyline(c, std::vector<Point>{{4, 4}}, {kInk, 5, LineStyle::solid});
  EXPECT_EQ(inked(c).size(), 21u);
  EXPECT_EQ(c.at(2, 2), kWhite);  // offset (-2, -2): 8 > 6.25
  EXPECT_EQ(c.at(2, 3), kInk);    // offset (-2, -1): 5
  EXPECT_EQ(c.at(6, 6), kWhite);
  EXPECT_EQ(c.at(6, 5), kInk);
}

TEST(Polygon, EvenOddAtPixelCentres) {
  // Rectangle 1..5 x 1..4: centres x + 0.5 in [1, 5), y + 0.5 in [1, 4).
  Bitmap b(8, 8, kWhite);
  fill_polygon(b, std::vector<Point>{{1, 1}, {5, 1}, {5, 4}, {1, 4}}, kInk);
  Cells expected;
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 4; ++x) expected.insert({x, y});
  EXPECT_EQ(inked(b), expected);

  // A ring drawn as one outline: the inner square is outside by even-odd.
  Bitmap r(8, 8, kWhite);
  fill_polygon(r,
               std::vector<Point>{{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}},
               kInk);
  EXPECT_EQ(r.at(1, 1), kInk);
  EXPECT_EQ(r.at(5, 5), kInk);
  EXPECT_EQ(r.at(2, 2), kWhite);
  EXPECT_EQ(r.at(3, 3), kWhite);
  EXPECT_EQ(inked(r).size(), 36u - 4u);
}

TEST(Polygon, HugeCoordinatesAreClipped) {
  Bitmap b(10, 10, kWhite);
  fill_polygon(b, std::vector<Point>{{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}},
               kInk);
  // The triangle covers the whole bitmap.
  EXPECT_EQ(inked(b).size(), 100u);
}

TEST(Invert, RubberBandsComeOffAgain) {
  Bitmap b(30, 20, kWhite);
  fill_rect(b, {5, 5, 15, 15}, kInk);
  const Bitmap before = b;
  invert_line(b, {2, 3}, {27, 17});
  EXPECT_NE(b, before);
  EXPECT_EQ(b.at(2, 3), rgb(0, 0, 0));       // white inverted
  EXPECT_EQ(b.at(27, 17), rgb(0, 0, 0));     // the end is included
  invert_line(b, {2, 3}, {27, 17});
  EXPECT_EQ(b, before);

  focus_rect(b, {20, 15}, {4, 2});
  // Dotted: pixels with x + y even on the frame only.
  EXPECT_EQ(b.at(4, 2), rgb(0, 0, 0));
  EXPECT_EQ(b.at(5, 2), kWhite);
  EXPECT_EQ(b.at(10, 8), before.at(10, 8));
  focus_rect(b, {4, 2}, {20, 15});
  EXPECT_EQ(b, before);
}

TEST(Bitmaps, CopyScrollResizeAndPng) {
  Bitmap src(4, 3, kWhite);
  src.set(0, 0, kInk);
  src.set(3, 2, rgb(1, 2, 3));
  Bitmap dst(10, 10, rgb(0, 0, 0));
  EXPECT_EQ(copy_area(dst, {8, 8}, src, src.bounds()), (Rect{8, 8, 10, 10}));
  EXPECT_EQ(dst.at(8, 8), kInk);
  EXPECT_EQ(dst.at(9, 9), kWhite);

  Bitmap s(3, 4, kWhite);
  s.set(1, 0, kInk);
  scroll_rows(s, 2, rgb(0, 0, 0));
  EXPECT_EQ(s.at(1, 2), kInk);
  EXPECT_EQ(s.at(1, 0), rgb(0, 0, 0));
  scroll_rows(s, -2, kWhite);
  EXPECT_EQ(s.at(1, 0), kInk);
  EXPECT_EQ(s.at(1, 3), kWhite);

  const Bitmap grown = resized(src, 6, 2, rgb(9, 9, 9));
  EXPECT_EQ(grown.width(), 6);
  EXPECT_EQ(grown.at(0, 0), kInk);
  EXPECT_EQ(grown.at(5, 1), rgb(9, 9, 9));

  const auto file = std::filesystem::temp_directory_path() / ("raster_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(save_png(src, file));
  const auto back = load_png(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, src);
  EXPECT_FALSE(save_png(Bitmap(), file));
}

// A picture is never written over a command file of the run.
TEST(Raster, PictureNeverReplacesACommandFile) {
  const auto file = std::filesystem::temp_directory_path() / ("raster_cmds_" + std::to_string(::getpid()) + ".png");
  std::ofstream(file) << "NODE 1 0 0 0\n";
  fio::keep_read_only(file.string());
  EXPECT_FALSE(save_png(Bitmap(2, 2, rgb(1, 2, 3)), file));
  fio::forget_read_only();
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  EXPECT_EQ(text, "NODE 1 0 0 0\n");
}

}  // namespace
}  // namespace blm::gui
