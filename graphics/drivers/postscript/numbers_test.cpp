// The PostScript driver's numbers against the plain forms they replaced,
// kept here as oracles: the snap to a tenth by a float division, and the
// formatter that wrote the integer part by repeated division. Every byte of
// the files depends on the two agreeing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/drivers/postscript/numbers.h"

namespace blm {
namespace {

float snap_oracle(float v) {
  if (!(std::fabs(v) < 1e15f)) return v;
  return static_cast<float>(static_cast<std::int64_t>(10 * v + 0.5f)) / 10;
}

// Writes at P and returns the end, as the driver's formatter does.
char* oracle(char* p, float v, int n) {
  static constexpr float kHalf[4] = {0.0f, 0.05f, 0.005f, 0.0005f};
  float a = std::fabs(v) + kHalf[n];
  if (!(a < 9e18f)) a = 9e18f;
  const auto whole = static_cast<std::int64_t>(a);
  float f = a - static_cast<float>(whole);
  char digits[3];
  int last = -1;
  for (int i = 0; i < n; ++i) {
    f *= 10;
    const int d = static_cast<int>(f);
    digits[i] = static_cast<char>('0' + d);
    f -= static_cast<float>(d);
    if (d != 0) last = i;
  }
  if (v < 0) *p++ = '-';
  auto u = static_cast<std::uint64_t>(whole);
  int count = 1;
  for (std::uint64_t t = u; t >= 10; t /= 10) ++count;
  for (int i = count - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  p += count;
  if (last >= 0) {
    *p++ = '.';
    for (int i = 0; i <= last; ++i) *p++ = digits[i];
  }
  *p++ = ' ';
  return p;
}

std::string formatted(float v, int n) {
  char buf[ps::kRealRoom];
  return {buf, ps::format_real(buf, v, n)};
}

// Checks every value with 1, 2 and 3 decimals; reports the first few that
// differ with their bits.
::testing::AssertionResult agree(const std::vector<float>& values) {
  int bad = 0;
  std::string report;
  for (const float v : values) {
    for (int n = 1; n <= 3; ++n) {
      char want[ps::kRealRoom], got[ps::kRealRoom];
      const std::string_view w(want, static_cast<std::size_t>(oracle(want, v, n) - want));
      const std::string_view g(got, static_cast<std::size_t>(ps::format_real(got, v, n) - got));
      if (w == g) continue;
      if (++bad > 5) continue;
      char bits[16];
      std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<std::uint32_t>(v));
      report += std::string("\n  bits ") + bits + " with " + std::to_string(n) + ": \"" + std::string(g) +
                "\", want \"" + std::string(w) + "\"";
    }
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " differ:" << report;
}

// V and the two floats on each side of it.
void with_neighbours(std::vector<float>& out, float v) {
  float down = v, up = v;
  out.push_back(v);
  for (int k = 0; k < 2; ++k) {
    down = std::nextafter(down, -std::numeric_limits<float>::infinity());
    up = std::nextafter(up, std::numeric_limits<float>::infinity());
    out.push_back(down);
    out.push_back(up);
  }
}

// The chunk formatter with one decimal against the oracle: VALUES split at
// once (their count not a multiple of four, so the last ones take the
// one-at-a-time form), then written one by one.
::testing::AssertionResult chunk_agrees(std::vector<float> values) {
  if (values.size() % 4 == 0) values.push_back(0.25f);
  std::vector<std::int32_t> whole(values.size()), tenth(values.size());
  ps::split_tenths(values.data(), values.size(), whole.data(), tenth.data());
  int bad = 0;
  std::string report;
  for (std::size_t i = 0; i < values.size(); ++i) {
    char want[ps::kRealRoom], got[ps::kRealRoom];
    const std::string_view w(want, static_cast<std::size_t>(oracle(want, values[i], 1) - want));
    const std::string_view g(got, static_cast<std::size_t>(ps::put_tenths(got, values[i], whole[i], tenth[i]) - got));
    if (w == g) continue;
    if (++bad > 5) continue;
    char bits[16];
    std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<std::uint32_t>(values[i]));
    report += std::string("\n  bits ") + bits + ": \"" + std::string(g) + "\", want \"" + std::string(w) + "\"";
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " differ:" << report;
}

::testing::AssertionResult same_snap(const std::vector<float>& values) {
  int bad = 0;
  std::string report;
  for (const float v : values) {
    const float want = snap_oracle(v), got = ps::snap_tenth(v);
    if (std::bit_cast<std::uint32_t>(want) == std::bit_cast<std::uint32_t>(got)) continue;
    if (++bad > 5) continue;
    char line[96];
    std::snprintf(line, sizeof line, "\n  bits %08x: %.9g, want %.9g", std::bit_cast<std::uint32_t>(v), got, want);
    report += line;
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " differ:" << report;
}

TEST(PostScriptNumbers, EveryTenthsCountOfTheFastSnapDividesExactly) {
  // The snap multiplies by 0.1 in double below kExactTenths instead of
  // dividing by 10 in float; the two must round alike for each count.
  std::int64_t bad = 0, first = 0;
  const auto limit = static_cast<std::int64_t>(ps::kExactTenths);
  for (std::int64_t k = -limit; k <= limit; ++k) {
    const auto t = static_cast<float>(k);
    if (static_cast<float>(static_cast<double>(t) * 0.1) == t / 10) continue;
    if (bad++ == 0) first = k;
  }
  EXPECT_EQ(bad, 0) << "first at " << first;
}

TEST(PostScriptNumbers, SnapToATenth) {
  std::vector<float> values;
  for (int k = -200000; k <= 200000; ++k) with_neighbours(values, static_cast<float>(k) / 100);
  for (const float edge : {ps::kExactTenths / 10, ps::kExactTenths / 10 - 0.05f, 1e15f, 9.9e14f})
    for (const float v : {edge, -edge}) with_neighbours(values, v);
  std::mt19937 rng(26);
  for (int i = 0; i < 1'000'000; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
  // The edge of the paired form, with neighbours.
  for (const float v : {1e6f, -1e6f, 999999.94f}) with_neighbours(values, v);
  EXPECT_TRUE(same_snap(values));
  // In pairs, each value beside its neighbour in the list and beside one
  // far off the page, so that both forms of the pair are taken.
  int bad = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (const float other : {values[(i + 1) % values.size()], 3e9f}) {
      float x = values[i], y = other;
      ps::snap_pair(x, y);
      if (std::bit_cast<std::uint32_t>(x) != std::bit_cast<std::uint32_t>(snap_oracle(values[i])) ||
          std::bit_cast<std::uint32_t>(y) != std::bit_cast<std::uint32_t>(snap_oracle(other)))
        ADD_FAILURE() << "pair " << values[i] << ", " << other << (++bad > 5 ? " (more)" : "");
      if (bad > 5) return;
    }
  }
}

TEST(PostScriptNumbers, HandPickedValues) {
  // Worked by hand: 2.5 + 0.005 = 2.505 -> "2.5"; 0.0004 + 0.0005 leaves no
  // thousandth; 9.96 + 0.05 carries into the units; -0.01 keeps its sign
  // though it rounds to nothing; -0 does not.
  const struct {
    float v;
    int n;
    const char* text;
  } cases[] = {
      {2.5f, 2, "2.5 "},     {3.0f, 2, "3 "},         {-0.25f, 2, "-0.25 "}, {0.0004f, 3, "0 "},
      {2.613f, 3, "2.613 "}, {0.01171875f, 2, "0.01 "}, {9.96f, 1, "10 "},     {99.97f, 1, "100 "},
      {999.96f, 1, "1000 "}, {-0.01f, 1, "-0 "},      {-0.0f, 1, "0 "},      {1040.9f, 1, "1040.9 "},
      {-172.5f, 1, "-172.5 "}, {0.7f, 3, "0.7 "},     {12345678.0f, 1, "12345678 "},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.v, c.n), c.text) << c.v << " with " << c.n;
}

TEST(PostScriptNumbers, EveryHundredthOfThePageAndItsNeighbours) {
  // The values a page holds, on and beside each rounding step.
  std::vector<float> values;
  values.reserve(5 * 400001);
  for (int k = -200000; k <= 200000; ++k) with_neighbours(values, static_cast<float>(k) / 100);
  EXPECT_TRUE(agree(values));
  EXPECT_TRUE(chunk_agrees(values));
}

TEST(PostScriptNumbers, DigitCountChangesAndTheEdgesOfTheRange) {
  // Around every power of ten the whole part gains a digit, possibly by
  // rounding; beyond 2^24 floats are whole, beyond 9e18 the value is capped.
  std::vector<float> values;
  for (double p = 1; p < 1e20; p *= 10) {
    for (const double d : {0.0, -0.05, -0.005, -0.0005, -0.5, 0.05}) {
      with_neighbours(values, static_cast<float>(p + d));
      with_neighbours(values, static_cast<float>(-(p + d)));
    }
  }
  const float inf = std::numeric_limits<float>::infinity();
  for (const float v : {0.0f, -0.0f, 16777216.0f, 9e18f, 9.3e18f, 1e30f, std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), inf, -inf,
                        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()})
    with_neighbours(values, v);
  // The quick form ends at a whole part of 10,000.
  for (const float v : {9999.94f, 9999.95f, 9999.96f, 10000.0f}) with_neighbours(values, v);
  EXPECT_TRUE(agree(values));
  EXPECT_TRUE(chunk_agrees(values));
}

TEST(PostScriptNumbers, RandomBitPatterns) {
  // Every exponent, sign and fraction, NaNs and infinities among them.
  std::mt19937 rng(19);
  std::vector<float> values(1'000'000);
  for (float& v : values) v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
  EXPECT_TRUE(agree(values));
  EXPECT_TRUE(chunk_agrees(values));
}

TEST(PostScriptNumbers, RandomValuesOfAPage) {
  // Device coordinates and their differences: up to a few thousand units,
  // with every fraction.
  std::mt19937 rng(24);
  std::uniform_real_distribution<float> page(-5000.0f, 5000.0f);
  std::vector<float> values(1'000'000);
  for (float& v : values) v = page(rng);
  EXPECT_TRUE(agree(values));
  EXPECT_TRUE(chunk_agrees(values));
}

}  // namespace
}  // namespace blm
