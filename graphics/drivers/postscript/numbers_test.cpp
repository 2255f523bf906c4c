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

// The snap of a count of tenths, as the path buffer holds it.
float snap_of(std::int32_t t) { return static_cast<float>(t) / 10; }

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

TEST(PostScriptNumbers, SnapsWithTheirCountsAgreeWithTheSnap) {
  // Every tenth and half tenth (where the snap rounds) of the counted range
  // and a little beyond, with neighbours, and values far off: each snaps as
  // the plain snap does, and it comes with its counts exactly where both
  // of the pair lie within the range, the snap then that of its count and
  // the count one the steps take.
  std::vector<float> values;
  const auto top = static_cast<int>(ps::kCountedUnits * 20);
  for (int k = -top - 3; k <= top + 3; ++k) with_neighbours(values, static_cast<float>(k) / 20);
  const float inf = std::numeric_limits<float>::infinity();
  for (const float v : {1e6f, 3e9f, 1e15f, inf, std::numeric_limits<float>::denorm_min()}) {
    values.push_back(v);
    values.push_back(-v);
  }
  values.push_back(std::numeric_limits<float>::quiet_NaN());
  const auto in_range = [](float v) { return std::fabs(v) < ps::kCountedUnits; };
  const auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
  int bad = 0;
  for (std::size_t i = 0; i < values.size() && bad <= 5; ++i) {
    for (const float other : {values[(i + 1) % values.size()], 3e9f}) {
      float x = values[i], y = other;
      std::int32_t t[2] = {-7, -7};
      const bool counted = ps::snap_counts(x, y, t);
      bool ok = same(x, snap_oracle(values[i])) && same(y, snap_oracle(other)) &&
                counted == (in_range(values[i]) && in_range(other));
      if (counted)
        ok = ok && same(snap_of(t[0]), x) && same(snap_of(t[1]), y) && std::abs(t[0]) < ps::kStepTenths &&
             std::abs(t[1]) < ps::kStepTenths;
      else
        ok = ok && t[0] == -7 && t[1] == -7;
      if (!ok) ADD_FAILURE() << "pair " << values[i] << ", " << other << (++bad > 5 ? " (more)" : "");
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


std::string step_text(std::int32_t d) {
  char buf[ps::kRealRoom];
  return {buf, ps::put_step(buf, d)};
}

TEST(PostScriptSteps, HandPickedSteps) {
  // Tenths worked by hand, on each side of the table's end and of five and
  // six digits of whole part.
  const struct {
    std::int32_t d;
    const char* text;
  } cases[] = {
      {0, "0 "},           {1, "0.1 "},          {-1, "-0.1 "},          {10, "1 "},
      {-10, "-1 "},        {15, "1.5 "},         {-2312, "-231.2 "},     {9999, "999.9 "},
      {-9999, "-999.9 "},  {10000, "1000 "},     {-10001, "-1000.1 "},   {99999, "9999.9 "},
      {100000, "10000 "},  {-100005, "-10000.5 "}, {1048574, "104857.4 "}, {-1048574, "-104857.4 "},
  };
  for (const auto& c : cases) EXPECT_EQ(step_text(c.d), c.text) << c.d;
}

// The step between two snaps by counts against the float difference of the
// two written as format_real's oracle writes it; reports the first few
// pairs that differ.
struct StepCheck {
  int bad = 0;
  std::string report;
  void check(std::int32_t from, std::int32_t to) {
    char want[ps::kRealRoom], got[ps::kRealRoom];
    const std::string_view w(want, static_cast<std::size_t>(oracle(want, snap_of(to) - snap_of(from), 1) - want));
    const std::string_view g(got, static_cast<std::size_t>(ps::put_step(got, to - from) - got));
    if (w == g) return;
    if (++bad <= 5)
      report += "\n  " + std::to_string(from) + " to " + std::to_string(to) + ": \"" + std::string(g) + "\", want \"" +
                std::string(w) + "\"";
  }
  ::testing::AssertionResult result() const {
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " differ:" << report;
  }
};

TEST(PostScriptSteps, EveryCountWithTheStepsThatChangeItsDigits) {
  // Every count the road takes, each with small steps (to a neighbour, over
  // a tenth's worth of rounding, onto a whole unit) and long ones: the
  // float error of a snap grows with the count, so the top of the range is
  // where the float steps would first part from the counts.
  constexpr std::int32_t L = ps::kStepTenths;
  StepCheck c;
  for (std::int32_t t = 1 - L; t < L; ++t) {
    for (const std::int32_t d : {0, 1, -1, 5, -5, 9, -9, 10, -10, 11, -11, 99999, -100000}) {
      const std::int64_t to = std::int64_t{t} + d;
      if (to > -L && to < L) c.check(t, static_cast<std::int32_t>(to));
    }
  }
  EXPECT_TRUE(c.result());
}

TEST(PostScriptSteps, EveryStepFromTheEdgesAndTheMiddleOfTheRange) {
  // From a few counts, every count the road takes: all step sizes, up to
  // the longest, from where the snaps are coarsest and where they are exact.
  constexpr std::int32_t L = ps::kStepTenths;
  StepCheck c;
  for (const std::int32_t from : {1 - L, -1, 0, 7, L / 2 + 3, L - 1})
    for (std::int32_t to = 1 - L; to < L; ++to) c.check(from, to);
  // And random pairs anywhere in the range.
  std::mt19937 rng(41);
  std::uniform_int_distribution<std::int32_t> count(1 - L, L - 1);
  for (int i = 0; i < 2'000'000; ++i) c.check(count(rng), count(rng));
  EXPECT_TRUE(c.result());
}

TEST(PostScriptSteps, StepsTakenByTheirTableIndexAreWrittenAsStepsAre) {
  // Chunks of every length up to past two vectors of steps, each of whose
  // steps (but the first) is in turn put at either edge of the table and
  // just past it, in x or in y: the indices write what put_step writes, and
  // are refused exactly where a step is past the table. The first step may
  // be long.
  constexpr std::int32_t W = 9999;  // the longest step of the table, in tenths
  for (std::int32_t n = 3; n <= 12; ++n) {
    for (std::int32_t k = 3; k <= n; ++k) {
      for (const std::size_t axis : {0u, 1u}) {
        for (const std::int32_t d : {W, -W, W + 1, -W - 1, 0}) {
          SCOPED_TRACE("n " + std::to_string(n) + ", step to " + std::to_string(k) + " of " + std::to_string(d) +
                       " on axis " + std::to_string(axis));
          // Steps of 7 tenths in x and -7 in y, the first one long, and
          // the step to point k of D on the axis.
          std::vector<std::int32_t> t(static_cast<std::size_t>(2 * n + 2), -1);
          std::int32_t at[2] = {-250000, 250000};
          for (std::int32_t j = 1; j <= n; ++j) {
            for (std::size_t a = 0; a < 2; ++a) {
              const std::int32_t plain = a == 0 ? 7 : -7;
              at[a] += j == 2 ? 123456 : j == k && a == axis ? d : plain;
              t[static_cast<std::size_t>(2 * j) + a] = at[a];
            }
          }
          std::vector<std::uint32_t> index(t.size());
          const bool taken = ps::step_indices(t.data(), n, index.data());
          ASSERT_EQ(taken, std::abs(d) <= W);
          if (!taken) continue;
          for (std::size_t i = 6; i < t.size(); ++i) {
            char want[ps::kRealRoom], got[ps::kRealRoom];
            const std::string_view w(want, static_cast<std::size_t>(ps::put_step(want, t[i] - t[i - 2]) - want));
            const std::string_view g(got, static_cast<std::size_t>(ps::put_step_at(got, index[i]) - got));
            EXPECT_EQ(g, w) << "at " << i;
          }
        }
      }
    }
  }
}

TEST(PostScriptSteps, OnlySnapsOfCountsInRangeTakeTheCounts) {
  // A value takes the counts only where it is the snap of its count and the
  // count is in range; anything else (a half tenth, a neighbour of a snap,
  // a count at the limit, a value far off, a NaN) sends the chunk back to
  // the float steps. Each value is tried alone and as each lane of a vector
  // of snaps, so that both forms of the check see it.
  constexpr std::int32_t L = ps::kStepTenths;
  std::vector<float> taken, refused;
  for (const std::int32_t t : {0, 1, -1, 5, -5, 12345, -12345, L - 1, 1 - L}) taken.push_back(snap_of(t));
  taken.push_back(-0.0f);
  for (const std::int32_t t : {0, 3, -3, 11, 23121, -23121, L - 1, 1 - L}) {
    const float v = snap_of(t);
    refused.push_back(std::nextafter(v, 1e9f));
    refused.push_back(std::nextafter(v, -1e9f));
    refused.push_back(v + 0.05f);
  }
  const float inf = std::numeric_limits<float>::infinity();
  for (const float v : {snap_of(L), snap_of(-L), snap_of(L + 1), 0.05f, -0.05f, 1e6f, 3e9f, inf, -inf,
                        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()})
    refused.push_back(v);
  const auto takes = [](std::vector<float> v, std::vector<std::int32_t>& t) {
    t.assign(v.size(), 0);
    return ps::snapped_tenths(v.data(), v.size(), t.data());
  };
  std::vector<std::int32_t> t;
  for (const float v : taken) {
    for (std::size_t lane = 0; lane < 5; ++lane) {
      std::vector<float> values{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
      values[lane] = v;
      ASSERT_TRUE(takes(values, t)) << v << " in lane " << lane;
      EXPECT_EQ(snap_of(t[lane]), v) << v << " in lane " << lane;
      EXPECT_LT(std::abs(t[lane]), L);
    }
  }
  for (const float v : refused) {
    for (std::size_t lane = 0; lane < 5; ++lane) {
      std::vector<float> values{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
      values[lane] = v;
      EXPECT_FALSE(takes(values, t)) << v << " in lane " << lane;
    }
  }
  // Every snap in range, four to a vector.
  std::vector<float> all;
  for (std::int32_t k = 1 - L; k < L; ++k) all.push_back(snap_of(k));
  ASSERT_TRUE(takes(all, t));
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(t[i], static_cast<std::int32_t>(i) + 1 - L);
}

}  // namespace
}  // namespace blm
