#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/text.h"

namespace blm::gui {
namespace {

constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kInk = rgb(0, 0, 255);

Rect ink_box(const Bitmap& b) {
  Rect r{};
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.at(x, y) == kInk) r = united(r, {x, y, x + 1, y + 1});
  return r;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(faces_.available(0) && faces_.available(1))
        << "the free metric-compatible fonts are not installed (tools/deps.sh installs them)";
  }
  TextFaces faces_;
};

TEST_F(Text, MonospacedWidthsAndTheAscent) {
  ASSERT_TRUE(faces_.select(0, 40, 0));
  const std::int32_t one = faces_.measure("M");
  EXPECT_GT(one, 0);
  // Courier: every character has the same advance, about 0.6 of the em
  // (the em is 40 / 1.133 = 35 pixels for a 40-pixel cell).
  EXPECT_EQ(faces_.measure("Mil"), 3 * one);
  EXPECT_NEAR(one, 21, 1);
  // Ascent about 0.83 em of the cell's 1.13 em.
  EXPECT_GT(faces_.ascent(), 25);
  EXPECT_LT(faces_.ascent(), 35);
  EXPECT_EQ(faces_.measure(""), 0);
  // Arial is proportional.
  ASSERT_TRUE(faces_.select(1, 40, 0));
  EXPECT_LT(faces_.measure("i"), faces_.measure("W"));
}

TEST_F(Text, DrawnBelowTheCellCornerAlongTheBaseline) {
  ASSERT_TRUE(faces_.select(1, 40, 0));
  Bitmap b(200, 100, kWhite);
  const Rect touched = faces_.draw(b, 20, 10, "HH", kInk);
  const Rect box = ink_box(b);
  EXPECT_EQ(touched, box);
  // "H" stands on the baseline (y = 10 + ascent) and starts near x = 20.
  EXPECT_EQ(box.bottom, 10 + faces_.ascent());
  EXPECT_NEAR(box.left, 22, 2);
  EXPECT_LE(box.right, 20 + faces_.measure("HH"));
  EXPECT_GT(box.top, 10);
}

TEST_F(Text, EscapementTurnsAboutTheCellCorner) {
  // 90 degrees: the text runs upward; its baseline is the vertical line
  // through the corner moved right by the ascent.
  ASSERT_TRUE(faces_.select(1, 40, 900));
  const std::int32_t a = faces_.ascent();
  const std::int32_t w = faces_.measure("HHH");
  Bitmap b(200, 200, kWhite);
  faces_.draw(b, 50, 150, "HHH", kInk);
  const Rect box = ink_box(b);
  EXPECT_EQ(box.right, 50 + a);
  EXPECT_LE(box.bottom, 150);
  EXPECT_GE(box.top, 150 - w - 1);
  EXPECT_LT(box.top, 150 - w + 6);
}

TEST_F(Text, UnavailableFontsDrawNothing) {
  TextFaces faces;
  EXPECT_FALSE(faces.select(16, 20, 0));
  EXPECT_FALSE(faces.select(0, 0, 0));
  Bitmap b(10, 10, kWhite);
  EXPECT_TRUE(faces.draw(b, 0, 0, "x", kInk).empty());
  EXPECT_EQ(faces.measure("x"), 0);
}

}  // namespace
}  // namespace blm::gui
