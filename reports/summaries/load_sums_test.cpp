// Sum of loads: the line-load resultant worked by hand, the short and long
// blocks of node forces, beam loads and gravity, rejected beam loads,
// complex loads, the all-load-cases block and the picked load case.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_test_support.h"

namespace blm {
namespace {

using summary_test::Row;

constexpr std::array<float, 3> kStart{0, 0, 0};
constexpr std::array<float, 3> kEnd{10, 0, 0};

struct Resultant {
  std::vector<float> force, moment;
  std::int32_t status = 0;
};

Resultant resultant(std::int32_t complex, float a1, std::vector<float> q1, float a2,
                    std::vector<float> q2, std::array<float, 3> p2 = kEnd) {
  Resultant r;
  r.force.assign(q1.size(), 99.0f);
  r.moment.assign(q1.size(), 99.0f);
  LLDRES(complex, kStart, a1, q1, p2, a2, q2, r.force, r.moment, r.status);
  return r;
}

::testing::AssertionResult near(const std::vector<float>& got, const std::vector<float>& want) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::size_t k = 0; k < got.size(); ++k)
    if (std::abs(got[k] - want[k]) > 1e-4f * (1.0f + std::abs(want[k])))
      return ::testing::AssertionFailure() << "component " << k << ": " << got[k] << " not "
                                           << want[k];
  return ::testing::AssertionSuccess();
}

TEST(LineLoadResultantTest, HandWorkedLoads) {
  // Uniform -2 in Z over the whole of (0,0,0)-(10,0,0): -20 at x = 5.
  Resultant r = resultant(0, 0, {0, 0, -2}, 0, {0, 0, -2});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(near(r.force, {0, 0, -20}));
  EXPECT_TRUE(near(r.moment, {0, 100, 0}));
  // Triangle 0 -> 3 in Y from 1 to 7: 9 at 1 + 2/3 x 6 = 5.
  r = resultant(0, 1, {0, 0, 0}, 3, {0, 3, 0});
  EXPECT_TRUE(near(r.force, {0, 9, 0}));
  EXPECT_TRUE(near(r.moment, {0, 0, 45}));
  // +4 to -4 in Z: two triangles of 10 and -10 at 5/3 and 25/3; no force,
  // a moment of -(5/3)(10) - (25/3)(-10) = 200/3 about Y.
  r = resultant(0, 0, {0, 0, 4}, 0, {0, 0, -4});
  EXPECT_TRUE(near(r.force, {0, 0, 0}));
  EXPECT_TRUE(near(r.moment, {0, 200.0f / 3.0f, 0}));
  // Complex 2 + 2i uniform in Z: (20 + 20i) at x = 5.
  r = resultant(1, 0, {0, 0, 2, 0, 0, 2}, 0, {0, 0, 2, 0, 0, 2});
  EXPECT_TRUE(near(r.force, {0, 0, 20, 0, 0, 20}));
  EXPECT_TRUE(near(r.moment, {0, -100, 0, 0, -100, 0}));
  // Complex changing sign in the real part only: split at the middle,
  // the imaginary parts (0) give nothing.
  r = resultant(1, 0, {0, 0, 4, 0, 0, 0}, 0, {0, 0, -4, 0, 0, 0});
  EXPECT_TRUE(near(r.force, {0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(near(r.moment, {0, 200.0f / 3.0f, 0, 0, 0, 0}));
}

TEST(LineLoadResultantTest, MomentsAboutEveryAxisOffTheAxes) {
  // Uniform (3, 1, -2) over (0,2,1)-(10,2,1): R = (30, 10, -20) at
  // (5, 2, 1); x cross R = (2(-20) - 1(10), 1(30) - 5(-20), 5(10) - 2(30))
  // = (-50, 130, -10).
  const std::array<float, 3> p1{0, 2, 1}, p2{10, 2, 1};
  const std::vector<float> q{3, 1, -2};
  std::vector<float> force(3), moment(3);
  std::int32_t status = -9;
  LLDRES(0, p1, 0, q, p2, 0, q, force, moment, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(near(force, {30, 10, -20}));
  EXPECT_TRUE(near(moment, {-50, 130, -10}));
}

TEST(LineLoadResultantTest, DistancesThatDoNotFit) {
  Resultant r = resultant(0, 0, {0, 0, 1}, 0, {0, 0, 1}, kStart);
  EXPECT_EQ(r.status, -1);
  EXPECT_TRUE(near(r.force, {0, 0, 0}));
  r = resultant(0, 6, {0, 0, 1}, 5, {0, 0, 1});
  EXPECT_EQ(r.status, -2);
  EXPECT_TRUE(near(r.moment, {0, 0, 0}));
  // The distances fill the element: nothing loaded, not refused.
  r = resultant(0, 6, {0, 0, 1}, 4, {0, 0, 1});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(near(r.force, {0, 0, 0}));
}

class LoadSumsTest : public summary_test::SummaryTest {
 protected:
  // Nodes 7 (0, 0, 0) and 20 (10, 0, 0), beam 5 between them of mass 60
  // (area 2, density 3).
  void beam() {
    model_lines({});
    node(7, 0, 0, 0);
    node(20, 10, 0, 0);
    give(element(15, 5, 7, 20), area_section(1, 2.0f), density_material(1, 3.0f));
  }

  static std::string values(std::string_view label, std::string_view x, std::string_view y,
                            std::string_view z) {
    return Row().put(1, label).right(35, 48, x).right(50, 63, y).right(65, 78, z);
  }
  static std::string case_line(std::string_view number) {
    return Row().put(1, "L O A D C A S E                :").right(35, 48, number);
  }
  static std::string all_line() {
    return Row().put(1, "L O A D C A S E                :").put(35, " A L L   L O A D   C A S E S");
  }
  static std::vector<std::string> heading() {
    return {"", Row().put(35, "       X              Y              Z"),
            Row().put(35, "-------------- -------------- --------------")};
  }
  static void sums(std::int32_t mode, std::int32_t screen, std::int32_t flag = 0) {
    std::int32_t work = 0;
    PRILSM(mode, screen, 0, 24, "F", 4, 0, flag, 1, work);
  }
};

TEST_F(LoadSumsTest, ShortFormOfNodeAndBeamLoads) {
  beam();
  // On node 20 at (10, 0, 0): F = (0, 0, -5), M = (1, 0, 0), moment of F
  // (0, 50, 0). Point force (0, 0, -2) at (5, 0, 0): (0, 10, 0). Uniform
  // -2 in Z over the beam: -20 at (5, 0, 0), (0, 100, 0).
  node_force(1, 20, {0, 0, -5, 1, 0, 0});
  beam_load(1, 5, 2, {5, 0, 0, 0, -2});
  beam_load(1, 5, 1, {0, 0, 0, 0, -2, 0, 0, -2});
  const auto lines = to_window([] { sums(1, 1); });
  std::vector<std::string> block = {
      values("SUM OF GIVEN FORCES            :", "", "", "-27.0000"),
      values("SUM OF GIVEN MOMENTS           :", "1.0000", "", ""),
      "SUM OF MOMENTS FROM GIVEN",
      values("FORCES ABOUT GLOBAL AXES       :", "", "160.0000", ""),
      "SUM OF MOMENTS FROM GIVEN",
      values("FORCES AND GIVEN MOMENTS       :", "1.0000", "160.0000", ""),
  };
  std::vector<std::string> expected = heading();
  for (const std::string& line : {std::string(), case_line("1"), std::string("R E A L")})
    expected.push_back(line);
  expected.insert(expected.end(), block.begin(), block.end());
  for (const std::string& line : {std::string(), all_line(), std::string("R E A L")})
    expected.push_back(line);
  expected.insert(expected.end(), block.begin(), block.end());
  EXPECT_EQ(lines, expected);
}

TEST_F(LoadSumsTest, MomentsOfNodeForcesAboutEveryAxis) {
  // Load case 1: (0, 0, -5) at (0, 2, 0) turns about X only:
  // y fz - z fy = 2(-5) = -10. Load case 2: (1, 2, 3) at (4, 5, 6):
  // (5(3) - 6(2), 6(1) - 4(3), 4(2) - 5(1)) = (3, -6, 3).
  model_lines({});
  node(30, 0, 2, 0);
  node(31, 4, 5, 6);
  node_force(1, 30, {0, 0, -5});
  node_force(2, 31, {1, 2, 3});
  const auto lines = file_body([] { sums(1, 0); });
  // Heading; per block two blank lines, the load case, a blank line,
  // "R E A L" and six rows.
  ASSERT_EQ(lines.size(), 3u + 3u * 11u);
  EXPECT_EQ(lines[5], case_line("1"));
  EXPECT_EQ(lines[11], values("FORCES ABOUT GLOBAL AXES       :", "-10.0000", "", ""));
  EXPECT_EQ(lines[13], values("FORCES AND GIVEN MOMENTS       :", "-10.0000", "", ""));
  EXPECT_EQ(lines[16], case_line("2"));
  EXPECT_EQ(lines[22], values("FORCES ABOUT GLOBAL AXES       :", "3.0000", "-6.0000", "3.0000"));
  // All load cases: (-10 + 3, -6, 3).
  EXPECT_EQ(lines[27], all_line());
  EXPECT_EQ(lines[33], values("FORCES ABOUT GLOBAL AXES       :", "-7.0000", "-6.0000", "3.0000"));
}

TEST_F(LoadSumsTest, LongFormSplitsBySign) {
  beam();
  // (3, -4, 0) at (10, 0, 0): moment (0, 0, -40); (-1, 0, 0) at the origin.
  node_force(1, 20, {3, -4, 0});
  node_force(1, 7, {-1, 0, 0});
  const auto lines = file_body([] { sums(2, 0); });
  // Page start and headings, then two blank lines, the load case, a blank
  // line and "R E A L" before the 18 rows.
  ASSERT_GE(lines.size(), 3u + 5u + 18u);
  const std::vector<std::string> rows(lines.begin() + 8, lines.begin() + 26);
  const std::vector<std::string> expected = {
      "SUM OF GIVEN FORCES",
      values("                      POSITIVE :", "3.0000", "", ""),
      values("                      NEGATIVE :", "-1.0000", "-4.0000", ""),
      values("                      TOTAL    :", "2.0000", "-4.0000", ""),
      "SUM OF GIVEN MOMENTS",
      values("                      POSITIVE :", "", "", ""),
      values("                      NEGATIVE :", "", "", ""),
      values("                      TOTAL    :", "", "", ""),
      "SUM OF MOMENTS FROM GIVEN",
      "FORCES ABOUT GLOBAL AXES",
      values("                      POSITIVE :", "", "", ""),
      values("                      NEGATIVE :", "", "", "-40.0000"),
      values("                      TOTAL    :", "", "", "-40.0000"),
      "SUM OF MOMENTS FROM GIVEN",
      "FORCES AND GIVEN MOMENTS",
      values("                      POSITIVE :", "", "", ""),
      values("                      NEGATIVE :", "", "", "-40.0000"),
      values("                      TOTAL    :", "", "", "-40.0000"),
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(lines[5], case_line("1"));
  EXPECT_EQ(lines[7], "R E A L");
}

TEST_F(LoadSumsTest, GravityAndRejectedPointForces) {
  // Beam of length 200, area 2, density 3: mass 1200; gravity -10 in Z
  // gives -12000 at (100, 0, 0), moment 1200000 about Y.
  model_lines({});
  node(7, 0, 0, 0);
  node(20, 200, 0, 0);
  give(element(15, 5, 7, 20), area_section(1, 2.0f), density_material(1, 3.0f));
  gravity(2, {0, 0, -10});
  // At 0.4 % of the length a point force is refused; at 0.5 % summed.
  beam_load(2, 5, 2, {0.8f, 0, 0, 0, -100});
  beam_load(2, 5, 2, {1.0f, 0, 0, 0, -1});
  const auto lines = to_window([] { sums(1, 1); });
  ASSERT_EQ(lines.size(), 3u + 2u * 9u);
  EXPECT_EQ(lines[6], values("SUM OF GIVEN FORCES            :", "", "", "-12001.0000"));
  EXPECT_EQ(lines[9], values("FORCES ABOUT GLOBAL AXES       :", "", "1200001.0000", ""));
  EXPECT_TRUE(said("LOADCASE      2 HAS      1 ELEMENT LOADS WHERE DISTANCES"));
  EXPECT_EQ(times_said("ELEMENT LOADS WHERE DISTANCES"), 1);
}

TEST_F(LoadSumsTest, ComplexLoadCaseHasAnImaginaryBlock) {
  beam();
  // Amplitude 4 at 60 degrees in Z on node 20: 2 + 3.4641i; moments of the
  // force about Y -20 and -34.641i.
  node_force(1, 20, {0, 0, 4, 0, 0, 0, 0, 0, 60, 0, 0, 0}, 2);
  node_force(2, 7, {1});
  const auto lines = file_body([] { sums(1, 0); });
  // Heading; load case 1 real (5 + 6) and imaginary (2 + 6), load case 2
  // real, all load cases real and imaginary.
  ASSERT_EQ(lines.size(), 3u + 11u + 8u + 11u + 11u + 8u);
  EXPECT_EQ(lines[5], case_line("1"));
  EXPECT_EQ(lines[8], values("SUM OF GIVEN FORCES            :", "", "", "2.0000"));
  EXPECT_EQ(lines[11], values("FORCES ABOUT GLOBAL AXES       :", "", "-20.0000", ""));
  EXPECT_EQ(lines[15], "I M A G I N A R Y");
  EXPECT_EQ(lines[16], values("SUM OF GIVEN FORCES            :", "", "", "3.4641"));
  EXPECT_EQ(lines[19], values("FORCES ABOUT GLOBAL AXES       :", "", "-34.6410", ""));
  EXPECT_EQ(lines[24], case_line("2"));
  EXPECT_EQ(lines[35], all_line());
  EXPECT_EQ(lines[45], "I M A G I N A R Y");
  EXPECT_EQ(lines[46], values("SUM OF GIVEN FORCES            :", "", "", "3.4641"));
}

TEST_F(LoadSumsTest, PickedLoadCaseHasNoAllBlock) {
  beam();
  node_force(1, 20, {1});
  node_force(2, 20, {2});
  mark(1, 0);
  mark(2, 1);
  const auto lines = to_window([] { sums(1, 1, 1); });
  ASSERT_EQ(lines.size(), 3u + 9u);
  EXPECT_EQ(lines[4], case_line("2"));
  // Only prescribed displacements: a block of blank fields.
  beam();
  load(3, 2, node_of(7), 1, {0, 1}, std::vector<float>(12, 1.0f));
  const auto blank = to_window([] { sums(1, 1, 0); });
  ASSERT_EQ(blank.size(), 3u + 9u + 9u);
  EXPECT_EQ(blank[6], "SUM OF GIVEN FORCES            :");
}

// A sum whose moment alone overflows the 32-bit real: (0, 0, 3E38) on node
// 20 at (10, 0, 0) turns about Y only, -3E39; the fields about X and Z,
// zero, are no answer either and say OVERFLOW as well, never blank. The
// forces fit and are printed as numbers.
TEST_F(LoadSumsTest, AMomentAloneOverflowingTakesItsWholeLine) {
  beam();
  node_force(1, 20, {0, 0, 3e38f});
  const auto lines = to_window([] { sums(1, 1); });
  ASSERT_EQ(lines.size(), 3u + 2u * 9u);
  const std::string overflow =
      values("FORCES ABOUT GLOBAL AXES       :", "OVERFLOW", "OVERFLOW", "OVERFLOW");
  const std::string overflow_both =
      values("FORCES AND GIVEN MOMENTS       :", "OVERFLOW", "OVERFLOW", "OVERFLOW");
  for (const std::size_t block : {0u, 9u}) {
    EXPECT_EQ(lines[block + 9], overflow) << block;
    EXPECT_EQ(lines[block + 11], overflow_both) << block;
    EXPECT_EQ(lines[block + 7], values("SUM OF GIVEN MOMENTS           :", "", "", "")) << block;
    EXPECT_EQ(lines[block + 6].find("OVERFLOW"), std::string::npos) << block;
  }
  EXPECT_TRUE(said("SUM OF LOADS OF LOAD CASE 1 OVERFLOWS THE 32-BIT REAL"));
  EXPECT_TRUE(said("SUM OF LOADS OF ALL LOAD CASES OVERFLOWS THE 32-BIT REAL"));
}

}  // namespace
}  // namespace blm
