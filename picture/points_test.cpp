// Picked points as coordinate input: window points back in the model, the
// lines they answer with, and the refusals.
#include "picture/points.h"

#include <sstream>

#include "picture/picture_test_support.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::PictureTest;

// Slot 1 shows the window (0, 0)-(1, 1) looking down the z axis, model
// (0, 0) at the centre, 2 model units across: window point (u, v) is model
// point (2u - 1, 2v - 1, 0).
class PointsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.slot[1] = {72, kCurrentOpen, 3, 127, 1};
    s.current = 1;
    SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
    PEYEDR(1, {0, 0, 1}, 3);
    SCLTRN(2.0f, {0, 0, 0}, 1);
  }
  // The three numbers of a line.
  static std::array<float, 3> numbers(const std::string& line) {
    std::array<float, 3> v{};
    for (std::size_t i = 0; i < 3; ++i) v[i] = std::stof(line.substr(20 * i, 20));
    return v;
  }
};

::testing::AssertionResult near3(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  for (std::size_t i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > 1e-3f)
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0]
                                           << ", " << b[1] << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(PointsTest, PointAndViewingLine) {
  // A = (0.75, 0.6) is model (0.5, 0.2, 0); B = (0.5, 1.0) is (0, 1, 0).
  const std::array<float, 4> p = {0.5f, 1.0f, 0.75f, 0.6f};
  std::vector<std::string> lines(3);
  ASSERT_TRUE(PNTLIN(p, lines, 72));
  EXPECT_TRUE(near3(numbers(lines[0]), {0.5f, 0.2f, 0.0f}));
  // One distance from the origin (|A| = 0.5385) along the eye direction.
  EXPECT_TRUE(near3(numbers(lines[1]), {0.5f, 0.2f, std::sqrt(0.29f)}));
  EXPECT_TRUE(near3(numbers(lines[2]), {-0.5f, 0.8f, 0.0f}));
  EXPECT_EQ(lines[0].size(), 72u);
  EXPECT_EQ(lines[0].find_first_not_of(' ', 60), std::string::npos);
}

TEST_F(PointsTest, PointOutsideEveryViewportOrWithoutInverseIsRefused) {
  std::vector<std::string> lines(3, "untouched");
  const std::array<float, 4> outside = {0.5f, 0.5f, 1.5f, 0.5f};
  EXPECT_FALSE(PNTLIN(outside, lines, 72));
  picture_state().view[1].complete = PicMatrix{};  // singular
  const std::array<float, 4> inside = {0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_FALSE(PNTLIN(inside, lines, 72));
  EXPECT_EQ(lines[0], "untouched");
}

TEST_F(PointsTest, PolygonLines) {
  // Window points in drawing order; the lines take them reversed.
  const std::vector<float> x = {0.5f, 1.0f, 0.75f};
  const std::vector<float> y = {0.5f, 0.5f, 1.0f};
  std::vector<std::string> lines(5);
  std::int32_t status = -1;
  POLLIN(x, y, 3, lines, 72, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(std::stoi(lines[0]), 3);
  // Reversed: (0.75, 1) -> (0.5, 1, 0); (1, 0.5) -> (1, 0, 0); (0.5,
  // 0.5) -> (0, 0, 0).
  EXPECT_TRUE(near3(numbers(lines[1]), {0.5f, 1.0f, 0.0f}));
  EXPECT_TRUE(near3(numbers(lines[2]), {0.5f, 1.0f, std::sqrt(1.25f)}));
  EXPECT_TRUE(near3(numbers(lines[3]), {0.5f, -1.0f, 0.0f}));
  EXPECT_TRUE(near3(numbers(lines[4]), {-1.0f, 0.0f, 0.0f}));
}

TEST_F(PointsTest, PolygonRefusals) {
  std::vector<std::string> lines(30);
  std::int32_t status = 0;
  const std::vector<float> many(21, 0.5f);
  POLLIN(many, many, 21, lines, 72, status);
  EXPECT_EQ(status, 1) << "more than 20 points";
  const std::vector<float> x = {0.5f, 1.5f, 0.7f}, y = {0.5f, 0.5f, 0.7f};
  POLLIN(x, y, 3, lines, 72, status);
  EXPECT_EQ(status, 1) << "a point outside the first point's viewport";
  std::vector<std::string> few(4);
  const std::vector<float> ok = {0.1f, 0.2f, 0.3f};
  POLLIN(ok, ok, 3, few, 72, status);
  EXPECT_EQ(status, 1) << "no room for five lines";
  picture_state().view[1].complete = PicMatrix{};
  POLLIN(ok, ok, 3, lines, 72, status);
  EXPECT_EQ(status, 1) << "no inverse";
}

}  // namespace
}  // namespace blm
