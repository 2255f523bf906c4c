// Polygons, interior attributes, the polygon clipper, and kernel hatches and
// patterns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/kernel/errors.h"
#include "graphics/kernel/fill/hatch.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/segments.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;

// Checks polygon filling by turning what the recording driver received into short strings and
// comparing them with the expected sequence. Here an instruction of class 5 becomes M or D with
// its coordinates to four significant digits, so small float errors vanish; others become
// class.sub:value. Tests set the interior attributes, draw through POLY or POLY3, and read the
// log, either as strings or, where operands matter, as raw words. Device capabilities given on
// opening decide whether the device or the kernel does the hatching or patterning.
std::string describe(const Received& r) {
  char buf[96];
  if (r.cls() == 5) {
    std::snprintf(buf, sizeof buf, "%c %.4g %.4g", r.sub() == 1 ? 'M' : 'D', r.real(1), r.real(2));
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%d.%d:%d", r.cls(), r.sub(), r.value());
  return buf;
}

// Segment 1 is opened together with the device, because polygon output is refused without one, and
// the log is cleared last so that a test sees only its own instructions.
class FillTest : public GraxTest {
 protected:
  // A recording device with second capability word CAP2, answering the
  // inquiry with a raster step of 1/100 NDC.
  void open(std::int32_t cap2) {
    use_recording_driver(58);
    recording().cap2 = cap2;
    recording().resolution = 0.01f;
    NITDEV(90);
    BGNPIC(1);
    recording().log.clear();
  }
  // Empties the log as it reads, so each call returns just what arrived since the previous one. A
  // second call for the same drawing would return nothing; keep the result when several checks
  // need it.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const auto& r : instructions(recording().log)) out.push_back(describe(r));
    recording().log.clear();
    return out;
  }
  void square(std::int32_t fill) {
    const std::array<float, 4> x{0, 1, 1, 0}, y{0, 0, 1, 1};
    POLY(x, y, 4, fill);
  }
};

TEST_F(FillTest, CountsAndFillCodesAreChecked) {
  open(1);
  const std::array<float, 2> x2{0, 1}, y2{0, 1};
  POLY(x2, y2, 2, 1);  // too few vertices given: refused
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(output()[4], short_block(0, 0, 0, 0, 3, 0)[4]);
  std::array<float, 4> x{0.1f, 0.5f, 0.5f, 0.1f}, y{0.1f, 0.1f, 0.5f, 0.5f}, z{};
  POLY3(x, y, z, 4, 200);  // only 1..127 in hatch mode 1
  EXPECT_EQ(sent()[0], "12.1:1");  // clamped to 127, a hatch on this device
  grax_state().fill.hatch_mode = 0;
  POLY(x, y, 4, 8191);
  const auto s = sent();
  EXPECT_EQ(s[0], "12.1:" + std::to_string(1 + 4 * 62));
  EXPECT_EQ(s[1], "8.11:255");
  EXPECT_EQ(grax_state().line.current[0], 0.1f);  // the current point is vertex 1
}

// Zero and negative sizes both end as 0.01, equal to the raster step the fixture reports. Hatch
// spacing travels in such steps: 0.3 / 0.01 gives the 30 expected for index 5, while 0.005 is half
// a step and is sent as 0.
TEST_F(FillTest, AttributesAndHatchDefinitions) {
  open(0x10 | (15 << 11));  // hatches itself, all indices
  PISIZ(0.5f, 0, -1);
  EXPECT_FLOAT_EQ(grax_state().fill.pattern_x, 0.5f);
  EXPECT_FLOAT_EQ(grax_state().fill.pattern_y, 0.01f);
  EXPECT_FLOAT_EQ(grax_state().fill.hatch_spacing, 0.01f);
  PITYP(1);
  square(5);
  // The collected polygon starts at the second vertex.
  EXPECT_THAT(sent(), ElementsAre("12.1:1", "11.3:2", "8.11:5", "M 1 0", "D 1 1", "D 0 1", "D 0 0",
                                  "D 1 0", "8.11:0"));
  square(5);
  EXPECT_EQ(sent()[0], "12.1:1");  // defined once
  HTCDEF(5, 0.3f);
  square(5);
  const auto again = instructions(recording().log);
  ASSERT_GE(again.size(), 2u);
  EXPECT_THAT(again[1].words, ElementsAre(instruction_word(11, 3, 2), 5, 30));
  recording().log.clear();
  HTCDEF(20, 0.005f);
  EXPECT_THAT(instructions(recording().log)[0].words, ElementsAre(instruction_word(11, 3, 2), 20, 0));
}

// With spacing 0.25 the lines run from the top down at 1, 0.75, 0.5 and 0.25, and every second one
// is drawn right to left. Moving the reference point to y = 0.1 shifts the whole set so that one
// line passes through it: 0.1 + 3 * 0.25 = 0.85 is then the highest inside the square.
TEST_F(FillTest, KernelHatchLinesAlternateDirection) {
  open(1);
  PITYP(1);
  PISIZ(0.01f, 0.01f, 0.25f);
  square(6);
  EXPECT_THAT(sent(), ElementsAre("12.1:1", "M 0 1", "D 1 1", "M 1 0.75", "D 0 0.75", "M 0 0.5",
                                  "D 1 0.5", "M 1 0.25", "D 0 0.25"));
  PIREF(0, 0.1f);
  square(6);
  EXPECT_THAT(sent(), ElementsAre("12.1:1", "M 0 0.85", "D 1 0.85", "M 1 0.6", "D 0 0.6",
                                  "M 0 0.35", "D 1 0.35", "M 1 0.1", "D 0 0.1"));
  // Indices 19 to 26 end at 10 and 27 starts again at 3, eight entries later; 1 also lands on 3.
  EXPECT_EQ(table_index(19), 3);
  EXPECT_EQ(table_index(26), 10);
  EXPECT_EQ(table_index(27), 3);
  EXPECT_EQ(table_index(1), 3);
}

// Lines are made from the top down, so those crossing the solid bar between 0.9 and 1 are already
// sent when a lower line meets 11 teeth with two edges each. Error 53 stops the fill there, but
// not the run.
TEST_F(FillTest, TooManyCrossingsEndTheFillAfterTheLinesAbove) {
  open(1);
  PITYP(1);
  PISIZ(0.01f, 0.01f, 0.1f);
  // A comb of 11 teeth hanging from a bar at the top: 22 crossings below.
  std::vector<float> x, y;
  x.push_back(0), y.push_back(1);
  for (int t = 0; t < 11; ++t) {
    const float left = t * 0.09f;
    x.insert(x.end(), {left, left + 0.045f, left + 0.045f});
    y.insert(y.end(), {0.05f, 0.05f, 0.9f});
  }
  x.push_back(1), y.push_back(0.9f);
  x.push_back(1), y.push_back(1);
  POLY(x, y, static_cast<std::int32_t>(x.size()), 6);
  const auto s = sent();
  EXPECT_GE(s.size(), 3u);  // the bar was hatched
  EXPECT_EQ(output()[0], short_block(53, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(seen().windups, 0);
}

// The three vertices lie on one straight line in space, so the cross product of any two edges is
// zero and no plane normal exists.
TEST_F(FillTest, ACollinearFaceHasNoPlaneInItsOwnPlaneMode) {
  open(1);
  PITYP(1);
  grax_state().fill.hatch_mode = 2;
  const std::array<float, 3> x{0, 0.5f, 1}, y{0, 0.5f, 1}, z{0, 0.5f, 1};
  POLY3(x, y, z, 3, 6);
  EXPECT_EQ(output()[0], short_block(52, 0, 0, 0, 0, 0)[0]);
}

TEST(PlaneFrameTest, NormalsAlongXAndY) {
  NRMFRM(2, 3, 0, 0);
  const Matrix4& m = grax_state().geo.work;
  // The matrix is stored by columns, so the elements of one row lie four apart.
  auto row = [&m](int r) { return std::vector<float>{m[r], m[4 + r], m[8 + r]}; };
  // The third row is the normal scaled to length 1, (3, 0, 0) becoming (1, 0, 0), and the first
  // two rows span the plane. Row 0 cross row 1 gives row 2, so the frame is right-handed.
  EXPECT_THAT(row(0), ElementsAre(0, 0, -1));
  EXPECT_THAT(row(1), ElementsAre(0, 1, 0));
  EXPECT_THAT(row(2), ElementsAre(1, 0, 0));
  NRMFRM(2, 0, 2, 0);
  EXPECT_THAT(row(0), ElementsAre(1, 0, 0));
  EXPECT_THAT(row(1), ElementsAre(0, 0, -1));
}

TEST_F(FillTest, PatternRowsRepeatTheTile) {
  open(35);  // colour table, pattern bits 0x2 and 0x20
  grax_state().fill.fill_index = 4;
  PATROW(3.2f, 7.9f, 5, 0, 0);
  auto ins = instructions(recording().log);
  ASSERT_EQ(ins.size(), 1u);
  // The operands are start pixel 3, row 5 and five cells for pixels 3 to 7; the count 7 in the
  // instruction word covers all of them.
  EXPECT_THAT(ins[0].words, ElementsAre(instruction_word(11, 6, 7), 3, 5, 1, 0, 1, 0, 1));
  recording().log.clear();
  PATROW(0.5f, 200.5f, 0, 0, 0);  // 200 pixels: 117 and 83
  ins = instructions(recording().log);
  ASSERT_EQ(ins.size(), 2u);
  // The instruction word, the start pixel, the row and 117 cells make 120 words, and the next
  // piece starts at pixel 1 + 117 = 118.
  EXPECT_EQ(ins[0].words.size(), 120u);
  EXPECT_EQ(ins[1].words[1], 1 + 117);
}

TEST_F(FillTest, AScreenLikeDeviceGetsKernelPatternsOrHatches) {
  open(35);
  // Fill code 5, interior type 0: a pattern on this device.
  const std::array<float, 4> x{0.1f, 0.14f, 0.14f, 0.1f}, y{0.1f, 0.1f, 0.14f, 0.14f};
  POLY(x, y, 4, 5);
  const auto s = instructions(recording().log);
  std::vector<std::vector<std::int32_t>> rows;
  for (const auto& r : s)
    if (r.cls() == 11 && r.sub() == 6) rows.push_back(r.words);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(describe(s[0]), "12.1:2");
  EXPECT_EQ(describe(s[1]), "12.0:1");
  EXPECT_EQ(describe(s.back()), "12.0:0");
  // Pattern 5 is colour indices 1 2 / 3 4, two pixels wide and two rows high.
  for (const auto& row : rows) {
    // Odd rows use tile row 1 and even rows tile row 2. For pixel 11 in row 10 this gives tile row
    // 2 and first = 2 + 1 + 1 = 4, followed by 3; pixel 10 in row 11 gives 1, followed by 2.
    const std::int32_t tile_row = 2 - (row[2] % 2);
    const std::int32_t first = (tile_row - 1) * 2 + row[1] % 2 + 1;
    EXPECT_EQ(row[3], first);
    EXPECT_EQ(row[4], first % 2 == 1 ? first + 1 : first - 1);
  }
  recording().log.clear();
  PITYP(1);
  PISIZ(0.01f, 0.01f, 0.01f);
  POLY(x, y, 4, 5);
  const auto lines = instructions(recording().log);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(describe(lines[0]), "12.1:1");
  // 45 degrees: each hatch line rises as far as it runs.
  for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
    ASSERT_EQ(lines[i].sub(), 1);
    EXPECT_NEAR(lines[i + 1].real(1) - lines[i].real(1), lines[i + 1].real(2) - lines[i].real(2), 1e-5);
  }
}

// The circle of radius 0.4 about (0.5, 0.5) stays inside the unit window, so clipping is on but
// removes no vertex, and the count is exact.
TEST_F(FillTest, AllTenThousandVerticesAreFilled) {
  open(1);
  PITYP(1);
  CLICTL(1);
  std::vector<float> x(10000), y(10000);
  for (int i = 0; i < 10000; ++i) {
    const double a = 2 * 3.14159265358979 * i / 10000;
    x[i] = static_cast<float>(0.5 + 0.4 * std::cos(a));
    y[i] = static_cast<float>(0.5 + 0.4 * std::sin(a));
  }
  POLY(x, y, 10000, 6);
  EXPECT_EQ(grax_state().fill.clipped, 10001);  // every vertex, and the first again
  EXPECT_TRUE(output().empty());
  EXPECT_FALSE(sent().empty());
}

TEST_F(FillTest, APolygonOutsideTheWindowDrawsNothing) {
  open(1);
  PITYP(1);
  CLICTL(1);
  const std::array<float, 3> x{2, 3, 2.5f}, y{2, 2, 3};
  POLY(x, y, 3, 6);
  EXPECT_THAT(sent(), ElementsAre("12.1:1"));
  POLY(x, y, 3, 1);  // device fill: begin and end only
  EXPECT_THAT(sent(), ElementsAre("8.11:1", "8.11:0"));
}

TEST_F(FillTest, ClippingAddsTheCornersOfTheWindow) {
  open(1);
  CLICTL(1);
  const std::array<float, 3> x{-1, 2, 0.5f}, y{0.5f, 0.5f, -2};
  POLY(x, y, 3, 1);
  // The triangle covers the lower half of the unit square: its four corners
  // and the first point again.
  const auto s = sent();
  ASSERT_EQ(s.front(), "8.11:1");
  ASSERT_EQ(s.back(), "8.11:0");
  const std::vector<std::string> pts(s.begin() + 1, s.end() - 1);
  // The first point is a move and the last a draw; skipping two characters drops that letter so
  // that only the coordinates are compared.
  EXPECT_EQ(pts.front().substr(2), pts.back().substr(2));
  EXPECT_EQ(pts.size(), 5u);
}

}  // namespace
}  // namespace blm
