// The nearest integer of an interface-file value: halves away from zero,
// clamped to the 32-bit range, 0 for a value that is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "exchange/reader/reader_frame.h"

namespace blm {
namespace {

TEST(NearestInt, HalvesGoAwayFromZeroAndTheRealsNextToThemTheNearestWay) {
  std::vector<float> values;
  for (int k = -3000; k <= 3000; ++k) {
    for (const float v : {static_cast<float>(k), k + 0.5f, k + 0.25f, k + 0.75f}) {
      values.push_back(v);
      values.push_back(std::nextafter(v, -1e30f));
      values.push_back(std::nextafter(v, 1e30f));
    }
  }
  // Around 2^23 the reals step by halves, then by ones and twos.
  for (float v = 8388600.0f; v < 8388620.0f; v = std::nextafter(v, 1e30f)) values.push_back(v);
  for (float v = 16777200.0f; v < 16777240.0f; v = std::nextafter(v, 1e30f)) values.push_back(v);
  for (const float v : {0.49999997f, -0.49999997f, 0.5f, -0.5f, 1.4999999f, 2.5f, -2.5f, 1e-30f, -0.0f,
                        2147483520.0f, -2147483520.0f, 1.0e9f + 64.0f})
    values.push_back(v);
  for (const float v : values) {
    const auto expected = static_cast<std::int32_t>(std::lround(v));
    EXPECT_EQ(nearest_int(v), expected) << v;
    EXPECT_EQ(nearest_int(-v), static_cast<std::int32_t>(std::lround(-v))) << -v;
  }
}

TEST(NearestInt, ValuesBeyondTheRangeAreClampedAndNoNumberIsZero) {
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(nearest_int(2147483648.0f), top);
  EXPECT_EQ(nearest_int(1e38f), top);
  EXPECT_EQ(nearest_int(std::numeric_limits<float>::infinity()), top);
  EXPECT_EQ(nearest_int(-2147483648.0f), least);
  EXPECT_EQ(nearest_int(-1e38f), least);
  EXPECT_EQ(nearest_int(-std::numeric_limits<float>::infinity()), least);
  EXPECT_EQ(nearest_int(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace blm
