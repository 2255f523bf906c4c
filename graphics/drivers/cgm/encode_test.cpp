// The element writer of the CGM driver, byte for byte in each encoding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "graphics/drivers/cgm/cgm_test_support.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"

namespace blm::cgm_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST_F(CgmTest, BinaryNumbersColoursAndStrings) {
  open_cgm(3);
  take();
  cgm::real(-0.25f);  // whole part -1, fraction 0.75
  EXPECT_THAT(bytes_of(take()), ElementsAre(255, 255, 192, 0));
  cgm::real(1.5f);
  EXPECT_THAT(bytes_of(take()), ElementsAre(0, 1, 128, 0));
  cgm::integer(-2);
  cgm::integer(300);
  EXPECT_THAT(bytes_of(take()), ElementsAre(255, 254, 1, 44));
  cgm::colour(1, 2, 3);
  cgm::string("AB");
  EXPECT_THAT(bytes_of(take()), ElementsAre(1, 2, 3, 2, 'A', 'B'));
  cgm::scale_factor(10.0f);
  EXPECT_THAT(bytes_of(take()), ElementsAre(65, 32, 0, 0));
  EXPECT_EQ(cgm::state().status, 0);
}

TEST_F(CgmTest, BinaryShortAndLongHeaders) {
  open_cgm(3);
  take();
  // POLYLINE is class 4, id 1: header bytes 4 * 16 + 0 and 1 * 32.
  cgm::begin(4, 1);
  for (int k = 0; k < 15; ++k) cgm::integer(k);  // 30 bytes: a no-op word, then the short form
  cgm::end();
  std::vector<int> want = {0, 0, 64, 32 + 30};
  for (int k = 0; k < 15; ++k) want.insert(want.end(), {0, k});
  EXPECT_THAT(bytes_of(take()), ElementsAreArray(want));

  cgm::begin(4, 1);
  cgm::string(std::string(30, 'x'));  // 31 bytes: the long form, and a pad byte
  cgm::end();
  const auto got = bytes_of(take());
  ASSERT_EQ(got.size(), 4u + 31 + 1);
  EXPECT_THAT(std::vector<int>(got.begin(), got.begin() + 5), ElementsAre(64, 32 + 31, 0, 31, 30));
  EXPECT_EQ(got.back(), 0);
}

TEST_F(CgmTest, BinaryListsBeyondOnePartitionAreCutIntoPartitions) {
  open_cgm(3);
  cgm::begin(4, 7);
  for (int k = 0; k < 20000; ++k) cgm::integer(k % 100);  // 40000 bytes
  cgm::end();
  const std::string file = finish();
  // POLYGON (class 4, id 7) in the long form; the first partition of 32766
  // bytes carries the "more follows" bit, the second holds 7234.
  const auto at = file.find("\x40\xff\xff\xfe");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(file[at + 4 + 32766]), 7234 >> 8);
  EXPECT_EQ(static_cast<unsigned char>(file[at + 4 + 32767]), 7234 & 255);
  const auto all = decode_binary(file);
  ASSERT_EQ(count(all, 4, 7), 1);
  const auto it = std::find_if(all.begin(), all.end(), [](const Element& e) { return e.c == 4 && e.i == 7; });
  EXPECT_EQ(it->num.size(), 10000u);  // 40000 bytes read as 5000 points
  EXPECT_EQ(it->num[1], 2.0 + 3.0 / 65536);  // the integers 0, 1, 2, 3 read as a point
}

TEST_F(CgmTest, CharacterIntegersRealsAndColours) {
  open_cgm(2);
  take();
  const std::vector<std::pair<int, std::vector<int>>> ints = {
      {0, {64}},      {-1, {81}},      {15, {79}},      {16, {96, 80}},
      {31, {96, 95}}, {32, {97, 64}},  {1000, {96, 127, 72}}, {-1000, {112, 127, 72}}};
  for (const auto& [v, want] : ints) {
    cgm::integer(v);
    EXPECT_THAT(bytes_of(take()), ElementsAreArray(want)) << v;
  }
  // Reals in 1/65536: 0.5 is 2^15 (groups 1 0 0 0), -1.5 is 3 * 2^15.
  cgm::real(0);
  EXPECT_THAT(bytes_of(take()), ElementsAre(64));
  cgm::real(0.5f);
  EXPECT_THAT(bytes_of(take()), ElementsAre(97, 96, 96, 64));
  cgm::real(-1.5f);
  EXPECT_THAT(bytes_of(take()), ElementsAre(115, 96, 96, 64));
  cgm::colour(255, 0, 0);
  EXPECT_THAT(bytes_of(take()), ElementsAre(100, 100, 100, 100));
  cgm::colour(0, 0, 255);
  EXPECT_THAT(bytes_of(take()), ElementsAre(73, 73, 73, 73));
  cgm::string("ab");
  EXPECT_THAT(bytes_of(take()), ElementsAre(27, 88, 'a', 'b', 27, 92));
}

TEST_F(CgmTest, CharacterOpcodes) {
  open_cgm(2);
  take();
  const std::vector<std::tuple<int, int, std::vector<int>>> ops = {
      {4, 1, {32}},      {4, 4, {35}},      {4, 12, {52, 32}}, {5, 2, {53, 33}},  {5, 10, {53, 49}},
      {5, 22, {54, 33}}, {5, 34, {54, 48}}, {1, 2, {49, 33}},  {1, 14, {49, 46}}, {0, 3, {48, 34}},
      {2, 7, {50, 38}},  {3, 2, {51, 33}}};
  for (const auto& [c, i, want] : ops) {
    cgm::begin(c, i);
    EXPECT_THAT(bytes_of(take()), ElementsAreArray(want)) << c << "," << i;
  }
  cgm::end();
  EXPECT_THAT(bytes_of(take()), ElementsAre(10));
}

TEST_F(CgmTest, CharacterPointListsGoAsStepsBetweenTheValuesWritten) {
  open_cgm(2);
  take();
  const std::array<cgm::Point, 3> p{{{1.0f, 2.0f}, {1.5f, 2.0f}, {0.1f, 0.3f}}};
  cgm::point_list(p);
  const std::string got = take();
  // 1.0 = 2^16 (groups 2 0 0 0) and 2.0 (groups 4 0 0 0); then the steps
  // 0.5 and 0.
  EXPECT_THAT(bytes_of(got.substr(0, 13)),
              ElementsAre(98, 96, 96, 64, 100, 96, 96, 64, 97, 96, 96, 64, 64));
  // Decoded, the steps add up to the values themselves, to 1/65536.
  cgm::begin(4, 1);
  cgm::point_list(p);
  cgm::end();
  const auto all = decode_character(take());
  ASSERT_EQ(all.size(), 1u);
  ASSERT_EQ(all[0].num.size(), 6u);
  const double want[6] = {1.0, 2.0, 1.5, 2.0, 0.1, 0.3};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(all[0].num[k], want[k], 1.0 / 65536) << k;
}

// Every value of a binary point list as the one-value writer writes it;
// the list is long, its count odd, so that both the paired and the single
// form of the list see the values.
std::vector<float> binary_list_values() {
  std::vector<float> v;
  const auto with_neighbours = [&v](float x) {
    v.push_back(x);
    v.push_back(std::nextafter(x, -1e9f));
    v.push_back(std::nextafter(x, 1e9f));
  };
  // Whole and fractional steps of 1/65536 (the last bit of the fixed
  // point), the signs, and the ends of the range.
  for (int k = -70000; k <= 70000; ++k) with_neighbours(static_cast<float>(k) / 65536);
  for (int k = -32766; k <= 32766; ++k) with_neighbours(static_cast<float>(k) + (k % 3) * 0.25f);
  // The ends of the range, and the floats just inside.
  v.insert(v.end(), {32767.0f, -32767.0f, std::nextafter(32767.0f, 0.0f), std::nextafter(-32767.0f, 0.0f)});
  for (const float x : {0.0f, -0.0f, 32766.99f, -32766.99f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::min(), -std::numeric_limits<float>::min()})
    with_neighbours(x);
  std::mt19937 rng(35);
  std::uniform_real_distribution<float> page(-32767.0f, 32767.0f);
  for (int i = 0; i < 300000; ++i) v.push_back(page(rng));
  for (int i = 0; i < 300000; ++i) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (std::fabs(x) <= 32767.0f) v.push_back(x);
  }
  if (v.size() % 4 == 0) v.push_back(0.5f);
  return v;
}

TEST_F(CgmTest, BinaryPointListsWriteEachValueAsTheOneValueWriter) {
  open_cgm(3);
  take();
  // By hand: -0.25 is whole part -1 and fraction 0.75, 1.5 is 1 and 0.5;
  // an odd count of points.
  const std::array<cgm::Point, 3> hand{{{-0.25f, 1.5f}, {1.5f, -0.25f}, {0.0f, 32767.0f}}};
  cgm::point_list(hand);
  EXPECT_THAT(bytes_of(take()), ElementsAre(255, 255, 192, 0, 0, 1, 128, 0, 0, 1, 128, 0, 255, 255, 192, 0, 0, 0,
                                            0, 0, 127, 255, 0, 0));
  const std::vector<float> v = binary_list_values();
  std::vector<cgm::Point> points(v.size() / 2);
  for (std::size_t k = 0; k < points.size(); ++k) points[k] = {v[2 * k], v[2 * k + 1]};
  cgm::point_list(points);
  const std::string got = take();
  for (const cgm::Point& q : points) cgm::real(q.x), cgm::real(q.y);
  const std::string want = take();
  ASSERT_EQ(got.size(), want.size());
  const auto at = std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
  EXPECT_EQ(at, static_cast<long>(got.size())) << "first differs at value " << at / 4 << ", "
                                               << v[static_cast<std::size_t>(at / 4)];
  EXPECT_EQ(cgm::state().status, 0);
}

TEST_F(CgmTest, ABinaryPointListWithAValueToClampIsClampedAndReported) {
  // Out of range or not a number, at either place of a pair, among values
  // that need none: clamped as the one-value writer clamps, and reported.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float bad : {32767.5f, -40000.0f, nan, std::numeric_limits<float>::infinity()}) {
    for (std::size_t at = 0; at < 6; ++at) {
      open_cgm(3);
      take();
      std::array<float, 6> v{1.25f, -2.5f, 3.0f, 4.0f, -5.75f, 6.0f};
      v[at] = bad;
      const std::array<cgm::Point, 3> p{{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}}};
      cgm::point_list(p);
      const std::string got = take();
      for (const float x : v) cgm::real(x);
      EXPECT_EQ(got, take()) << bad << " at " << at;
      grax_state().ir.p[1] = 0;
      SNDCTL(1, 67);
      EXPECT_EQ(grax_state().ir.p[1], driver_error(11, 1)) << bad << " at " << at;
    }
  }
}

TEST_F(CgmTest, ValuesBeyondFifteenBitsAreClampedAndReported) {
  open_cgm(3);
  take();
  cgm::integer(40000);
  cgm::real(-50000.0f);
  EXPECT_THAT(bytes_of(take()), ElementsAre(127, 255, 128, 1, 0, 0));
  std::int32_t e = 0;
  grax_state().ir.p[1] = 0;
  SNDCTL(1, 67);
  e = grax_state().ir.p[1];
  EXPECT_EQ(e, driver_error(11, 1));
}

TEST_F(CgmTest, ClearTextLinesDoubleTheQuotesOfStrings) {
  open_cgm(4);
  cgm::begin(4, 1);
  cgm::point({0.0f, 0.5f});
  cgm::point({1.25f, -0.125f});
  cgm::end();
  cgm::begin(7, 1);
  cgm::string("say \"hi\"");
  const std::int32_t v[3] = {-32767, 0, 12};
  cgm::integers(v);
  cgm::integer(7);
  cgm::colour(255, 0, 9);
  cgm::enumerated(1, "FINAL");
  cgm::real(3.0f);
  cgm::end();
  const auto lines = lines_of(finish());
  const std::vector<std::string> want = {" Line",
                                         "    (    0.00000,    0.50000)",
                                         "    (    1.25000,   -0.12500)",
                                         " ;",
                                         " Message",
                                         "    \"say \"\"hi\"\"\"",
                                         "    -32767       0      12",
                                         "         7",
                                         "    255,  0,  9",
                                         "    FINAL",
                                         "        3.00000",
                                         " ;"};
  const auto at = std::find(lines.begin(), lines.end(), " Line");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(want.size())), want);
}

}  // namespace
}  // namespace blm::cgm_test
