// Cross-section property calculators against values worked out by hand from
// the profiles' formulas (simple dimensions, so that most results are exact
// fractions).
#include "modelling/properties/sectcalc.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace blm {
namespace {

using Calculator = void (*)(std::span<const float>, std::span<float>);
using Values = std::array<float, 36>;

constexpr float kUnset = 99.0f;  // what the vector holds before a calculator runs

Values run(Calculator calc, std::vector<float> dims) {
  Values v;
  v.fill(kUnset);
  calc(dims, v);
  return v;
}

// Relative closeness of 32-bit results to hand-worked values.
void expect_values(const Values& got, const std::vector<double>& want, const std::string& what) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    const double tol = 2e-5 * std::max(1.0, std::fabs(want[i]));
    EXPECT_NEAR(got[i], want[i], tol) << what << ": value " << i + 1;
  }
  for (std::size_t i = want.size(); i < got.size(); ++i)
    EXPECT_EQ(got[i], kUnset) << what << ": value " << i + 1 << " written";
}

constexpr double kPi = 3.14159265358979;

struct Case {
  std::string name;
  Calculator calc;
  std::vector<float> dims;
  std::vector<double> want;  // values 1.. (16, or 14 for the pipe)
};

TEST(SectionCalculators, ProfilesGiveTheirHandWorkedProperties) {
  // L H 10, web 1, flange 5 x 1 (TZ = TY: the second torsion form). hw = 9,
  // A = 9 + 5 = 14; from the back of the web yc = (25 + 9) / 28 = 17/14, from
  // the bottom zc = (9 5.5 + 5 0.5) / 14 = 26/7; D = 2 (1 + 1 - sqrt 2).
  const double l_d = 4 - 2 * std::sqrt(2.0);
  const double l_ix = 0.07 * std::pow(l_d, 4) + (4 - 0.315 * (1 - std::pow(1.0 / 4, 4) / 192)) / 3 +
                      (10 - 0.63 * (1 - std::pow(1.0 / 10, 4) / 12)) / 3;
  // IY = 5 (zc - 1/2)^2 + 9 (5.5 - zc)^2 + (729 + 5) / 12 with zc - 1/2 = 45/14
  // and 5.5 - zc = 25/14; IZ = 5 (2.5 - yc)^2 + 9 (yc - 1/2)^2 + (9 + 125) / 12
  // with 2.5 - yc = 9/7 and yc - 1/2 = 5/7.
  const double l_iy = 1125.0 / 14 + 367.0 / 6, l_iz = 90.0 / 7 + 67.0 / 6;
  // p = 45/14 1/2 ((17/14)^2 - (53/14)^2) - ((44/7)^2 - (19/7)^2) 5/7 1/2
  //   = -2025/98 - 1125/98 = -225/7; POSITIVE gives IYZ = -p.
  const double l_iyz = 225.0 / 7;
  // H - zc = 44/7 and BY - yc = 53/14 are the larger distances.
  const double l_sy = (44.0 / 7) * (44.0 / 7) / 2, l_sz = (53.0 / 14) * (53.0 / 14) / 2;
  const std::vector<double> l_positive = {
      14, l_ix, l_iy, l_iz, l_iyz, l_ix / l_d, l_iy / (44.0 / 7), l_iz / (53.0 / 14), l_iz / l_sz,
      l_iy / l_sy, 5.0 / 7, -45.0 / 14, l_sy, l_sz, 53.0 / 14, 26.0 / 7};
  // NEGATIVE: IYZ, the shear centre's y and CY = yc change.
  std::vector<double> l_negative = l_positive;
  l_negative[4] = -l_iyz;
  l_negative[10] = -5.0 / 7;
  l_negative[14] = 17.0 / 14;

  // Unsymmetrical I: H 12, web 1, top 8 x 1 with 6 along +y, bottom 6 x 2
  // with 2 along +y. hw = 9; At = 8, Aw = 9, Ab = 12, A = 29;
  // yc = ((2 - 3) 12 + (6 - 4) 8) / 29 = 4/29, zc = (11.5 8 + 6.5 9 + 1 12) / 29
  // = 162.5/29; et = 11.5 - zc = 171/29, eb = zc - 1 = 133.5/29.
  const double u_yc = 4.0 / 29, u_zc = 162.5 / 29, u_et = 171.0 / 29, u_eb = 133.5 / 29;
  // Thicknesses differ: the 1.1 torsion form over the largest, TB = 2.
  const double u_ix = 1.1 * (8 * 6 + 9 + 8) / 3;
  // IY = 9 (6.5 - zc)^2 + (8 6 + 729 + 8) / 12 + 8 et^2 + 12 eb^2, 6.5 - zc = 26/29.
  const double u_iy = (9 * 26 * 26 + 8 * 171 * 171 + 12 * 133.5 * 133.5) / 841 + 785.0 / 12;
  // IZ = 9 yc^2 + 8 (4 - 6 + yc)^2 + (216 2 + 9 + 512) / 12 + 12 (3 - 2 + yc)^2,
  // the flange offsets being -54/29 and 33/29.
  const double u_iz = (9 * 4 * 4 + 8 * 54 * 54 + 12 * 33 * 33) / 841.0 + 953.0 / 12;
  // IYZ = -[(1 - zc) 12 (33/29) + et 8 (-54/29) + yc 9 (26/29)].
  const double u_iyz = -(-133.5 * 12 * 33 - 171.0 * 8 * 54 + 4 * 9 * 26) / 841;
  // SY = (11 - zc)^2 / 2 + 8 et with 11 - zc = 156.5/29. d = yc - 1/2 = -21/58
  // is negative: SZ = d^2 9 / 2 + (2 - yc)^2 2 / 2 + (6 - yc)^2 / 2.
  const double u_sy = (156.5 / 29) * (156.5 / 29) / 2 + 8 * u_et;
  const double u_sz = (21.0 / 58) * (21.0 / 58) * 9 / 2 + (54.0 / 29) * (54.0 / 29) +
                      (170.0 / 29) * (170.0 / 29) / 2;
  // Shear centre: h = 12 - 1.5, g1 = 6 - yc, g2 = 2 - yc;
  // Ft = (6^3 + 2^3) / 3 - [(8 - g1) 2^2 + g1 6^2], Fb = (2^3 + 4^3) / 3 - [(6 - g2) 4^2 + g2 2^2];
  // B2^2 - (BB - B2)^2 = 4 - 16 and B1^2 - (BT - B1)^2 = 36 - 4.
  const double u_h = 10.5, u_g1 = 6 - u_yc, u_g2 = 2 - u_yc;
  const double u_delta = u_iy * u_iz - u_iyz * u_iyz;
  const double u_ft = 224.0 / 3 - ((8 - u_g1) * 4 + u_g1 * 36);
  const double u_fb = 72.0 / 3 - ((6 - u_g2) * 16 + u_g2 * 4);
  const double u_shceny = (2 * u_h / 2) / u_delta * (u_fb * u_iyz - u_iz * u_eb * (4 - 16)) - u_yc;
  const double u_shcenz = (1 - u_zc) - (1 * u_h / 2) / u_delta * (u_iyz * u_et * (36 - 4) + u_ft * u_iy);
  // WYMIN over H - zc = 185.5/29 (above zc), WZMIN over B1 - yc = 170/29.
  const std::vector<double> unsymmetrical_i = {
      29, u_ix, u_iy, u_iz, u_iyz, u_ix / 2, u_iy / (185.5 / 29), u_iz / (170.0 / 29),
      3 * u_iz / u_sz, u_iy / u_sy, u_shceny, u_shcenz, u_sy, u_sz, u_yc + 6 - 2, u_zc};

  // The rows below have no symmetry about the axis their formulas choose a
  // fibre, a minimum or a maximum for, so that the other choice shows.
  //
  // I with unequal flanges: H 12, web 1, top 6 x 1, bottom 8 x 2. hw = 9;
  // At = 6, Aw = 9, Ab = 16, A = 31; zc = (1 16 + 6.5 9 + 11.5 6) / 31 = 287/62,
  // below mid-height: H - zc = 457/62 is the far fibre of WYMIN; WZMIN over
  // the wider flange, the bottom one (8). Thicknesses differ: the 1.3 form,
  // IX = 1.3 (9 + 6 + 8 8) / 3, over the thickest, TB = 2.
  const double i_zc = 287.0 / 62, i_ix = 1.3 * 79 / 3;
  // IY = 6/12 + 6 (213/31)^2 + 729/12 + 9 (58/31)^2 + 64/12 + 16 (225/62)^2
  // with the offsets 11.5 - zc = 213/31, 6.5 - zc = 58/31, zc - 1 = 225/62.
  const double i_iy = 799.0 / 12 + (6 * 213 * 213 + 9 * 58 * 58 + 4 * 225 * 225) / 961.0;
  // IZ = (1 9 + 2 8^3 + 1 6^3) / 12; SZ = (9 + 2 64 + 36) / 8.
  const double i_iz = 1249.0 / 12, i_sz = 173.0 / 8;
  // SY = [(11 - zc)^2 / 2 + (zc - 2)^2 / 2 + 16 (zc - 1) + 6 (11.5 - zc)] / 2,
  // 11 - zc = 395/62, zc - 2 = 163/62.
  const double i_sy = ((395.0 / 62) * (395.0 / 62) / 2 + (163.0 / 62) * (163.0 / 62) / 2 +
                       16 * 225.0 / 62 + 6 * 213.0 / 31) / 2;
  // Shear centre: (2 8^3 1 + 1 6^3 11.5) / (6^3 + 2 8^3) - zc, towards the
  // heavier bottom flange.
  const std::vector<double> i_unequal = {
      31, i_ix, i_iy, i_iz, 0, i_ix / 2, i_iy / (457.0 / 62), 2 * i_iz / 8, 3 * i_iz / i_sz,
      i_iy / i_sy, 0, 3508.0 / 1240 - i_zc, i_sy, i_sz, 4, i_zc};

  // Box with a bottom plate thicker than the top: H 10, walls 1, bottom 2,
  // width 6. hw = 7, h = 8.5, b = 5, zw = 5.5; A = 12 + 6 + 14 = 32;
  // zc = (14 5.5 + 6 9.5 + 12 1) / 32 = 73/16, so H - zc = 87/16 is the far
  // fibre. IX = 4 (8.5 5)^2 / (5/2 + 5/1 + 17/1).
  const double b_zc = 73.0 / 16, b_ix = 4 * 42.5 * 42.5 / 24.5;
  // IY = 14 (15/16)^2 + ((8 + 1) 6 + 2 343) / 12 + 12 (57/16)^2 + 6 (79/16)^2
  // with 5.5 - zc, zc - 1 and 9.5 - zc; IZ = 7 25 / 2 + (216 3 + 14) / 12.
  const double b_iy = (14 * 225 + 12 * 57 * 57 + 6 * 79 * 79) / 256.0 + 740.0 / 12;
  const double b_iz = 87.5 + 662.0 / 12;
  // SY = 12 (zc - 1) + (zc - 2)^2, SZ = 3 36 / 8 + 7 5 / 2 = 31.
  const double b_sy = 12 * 57.0 / 16 + (41.0 / 16) * (41.0 / 16), b_sz = 31;
  // Shear centre (9.5 - zc) - 2 8.5 / 3: towards the thicker bottom plate.
  const std::vector<double> box_unequal = {
      32, b_ix, b_iy, b_iz, 0, b_ix * 13.5 / 42.5, b_iy / (87.0 / 16), b_iz / 3, 3 * b_iz / b_sz,
      2 * b_iy / b_sy, 0, 79.0 / 16 - 17.0 / 3, b_sy, b_sz, 3, b_zc};

  // Double bottom of unequal plates: H 10, web 1, bottom 6 x 2, top 6 x 1:
  // the I of hw = 7, At = 6, Aw = 7, Ab = 12, A = 25, zc = (12 + 38.5 + 57) / 25
  // = 4.3; H - zc = 5.7 the far fibre. IX = 1.3 (7 + 6 + 6 8) / 3 plus the
  // cell 10^2 6 2 1 / 3 = 400, modulus over TB = 2.
  const double d_ix = 1.3 * 61 / 3 + 400;
  // IY = 6/12 + 6 5.2^2 + 343/12 + 7 1.2^2 + 48/12 + 12 3.3^2; IZ = (7 + 2 216 + 216) / 12.
  const double d_iy = 0.5 + 6 * 5.2 * 5.2 + 343.0 / 12 + 7 * 1.2 * 1.2 + 4 + 12 * 3.3 * 3.3;
  const double d_iz = 655.0 / 12, d_sz = 115.0 / 8;
  // SY = [4.7^2 / 2 + 2.3^2 / 2 + 12 3.3 + 6 5.2] / 2.
  const double d_sy = (4.7 * 4.7 / 2 + 2.3 * 2.3 / 2 + 12 * 3.3 + 6 * 5.2) / 2;
  const std::vector<double> double_bottom_unequal = {
      25, d_ix, d_iy, d_iz, 0, d_ix / 2, d_iy / 5.7, d_iz / 3, 3 * d_iz / d_sz, d_iy / d_sy, 0,
      2484.0 / 648 - 4.3, d_sy, d_sz, 3, 4.3};

  // Channel with flanges thicker than the web: H 10, web 1, flanges 5 x 1.5.
  // hw = 7, b = 4.5; A = 15 + 7 = 22; yc = (3 25 + 7) / 44 = 41/22 from the
  // back of the web, so BY - yc = 69/22 is the far fibre of WZMIN. IX =
  // 1.12 (7 + 10 3.375) / 3 over TZ = 1.5.
  const double c_yc = 41.0 / 22, c_ix = 1.12 * 40.75 / 3;
  // IY = 343/12 + 2 (5 3.375 / 12 + 4.25^2 7.5);
  // IZ = 7/12 + 2 (1.5 125 / 12 + (7/11)^2 7.5) + 7 (15/11)^2 with 2.5 - yc
  // and yc - 0.5.
  const double c_iy = 343.0 / 12 + 2 * (16.875 / 12 + 4.25 * 4.25 * 7.5);
  const double c_iz = 7.0 / 12 + 2 * (187.5 / 12 + 49.0 / 121 * 7.5) + 7 * 225.0 / 121;
  // SY = 8.5 7.5 / 2 + 49/8, SZ = 1.5 (69/22)^2; e = 4.5^2 1.5 / (8.5 / 3 + 13.5).
  const double c_sy = 8.5 * 7.5 / 2 + 49.0 / 8, c_sz = 1.5 * (69.0 / 22) * (69.0 / 22);
  const double c_e = 20.25 * 1.5 / (8.5 / 3 + 13.5);
  const std::vector<double> channel_unequal = {
      22, c_ix, c_iy, c_iz, 0, c_ix / 1.5, c_iy / 5, c_iz / (69.0 / 22), 3 * c_iz / c_sz,
      c_iy / c_sy, c_e + c_yc - 0.5, 0, c_sy, c_sz, 5 - c_yc, 5};

  const Case cases[] = {
      {"I unequal flanges", SCTIOR, {12, 1, 6, 1, 8, 2, 1, 1}, i_unequal},
      {"box unequal plates", SCTBOX, {10, 1, 2, 1, 6, 1, 1}, box_unequal},
      {"double bottom unequal plates", SCTDOB, {10, 1, 2, 1, 6, 1, 1}, double_bottom_unequal},
      {"channel thick flanges", SCTCHN, {10, 1, 5, 1.5f, 1, 1, 0, 1}, channel_unequal},
      // DY 2, T 0.5 (inner diameter 1): A = 0.75 pi, IX = 15 pi / 32,
      // S = 7/12, shear areas 2 T IZ / S times the factors 1 and 2.
      {"pipe", SCTPIP, {1.0f, 2.0f, 0.5f, 1.0f, 2.0f},
       {0.75 * kPi, 15 * kPi / 32, 15 * kPi / 64, 15 * kPi / 64, 0, 15 * kPi / 32, 15 * kPi / 64,
        15 * kPi / 64, 15 * kPi / 64 * 12 / 7, 2 * 15 * kPi / 64 * 12 / 7, 0, 0, 7.0 / 12,
        7.0 / 12}},
      // Doubly symmetric I, H 10, flanges 5 x 1, web 1: zc = 5, all
      // thicknesses equal so IX = (8 + 5 + 5 - 1.2) / 3.
      {"I", SCTIOR, {10, 1, 5, 1, 5, 1, 1, 1},
       {18, 5.6, 246, 21.5, 0, 5.6, 49.2, 8.6, 2 * 21.5 / 7.25, 246 / 30.5, 0, 0, 30.5, 7.25, 2.5,
        5}},
      // Channel H 10, flange 5 x 1, web 1 (flange = web thickness):
      // yc = 58/36, e = 4.5^2 9^2 / (4 IY), web POSITIVE.
      {"channel positive", SCTCHN, {10, 1, 5, 1, 1, 1, 0, 1},
       {18, 15.4 / 3, 246, 6363.0 / 162, 0, 15.4 / 3, 49.2, 11.59016393, 6.84009675, 246 / 30.5,
        2.77803184, 0, 30.5, 3721.0 / 324, 5 - 29.0 / 18, 5}},
      {"channel negative", SCTCHN, {10, 1, 5, 1, 1, 1, 0, 0},
       {18, 15.4 / 3, 246, 6363.0 / 162, 0, 15.4 / 3, 49.2, 11.59016393, 6.84009675, 246 / 30.5,
        -2.77803184, 0, 30.5, 3721.0 / 324, 29.0 / 18, 5}},
      // Box H 10, width 6, all walls 1: a closed cell of 9 x 5 between the
      // wall mid-lines, IX = 4 45^2 / 28.
      {"box", SCTBOX, {10, 1, 1, 1, 6, 1, 1},
       {28, 8100.0 / 28, 988.0 / 3, 412.0 / 3, 0, 90, 988.0 / 15, 412.0 / 9, 2 * 412.0 / 3 / 29,
        2 * 988.0 / 3 / 43, 0, 0, 43, 29, 3, 5}},
      // Square bar 2 x 2: the square torsion constants 0.141 and 0.208.
      {"square bar", SCTBAR, {2, 2, 2, 1, 1},
       {4, 2.256, 4.0 / 3, 4.0 / 3, 0, 1.664, 4.0 / 3, 4.0 / 3, 8.0 / 3, 8.0 / 3, 0, 0, 1, 1, 1,
        1}},
      // Trapezoid H 3, bottom 2, top 4: IY = 6.5 and IZ = 7.5 are the
      // trapezoid's own moments; b = 2.8 for torsion.
      {"trapezoid bar", SCTBAR, {3, 2, 4, 1, 1},
       {9, 9.85268918, 6.5, 7.5, 0, 4.90438985, 3.9, 3.75, 3 * 7.5 / 3.5, 6.1425, 0,
        0.354 - 1.0 / 6, 3.29218107, 3.5, 1, 5.0 / 3}},
      {"L positive", SCTLSC, {10, 1, 5, 1, 1, 1, 1}, l_positive},
      {"L negative", SCTLSC, {10, 1, 5, 1, 1, 1, 0}, l_negative},
      // Double bottom on the I above: the cell adds 10^2 5 1 1 / 2 = 250.
      {"double bottom", SCTDOB, {10, 1, 1, 1, 5, 1, 1},
       {18, 255.6, 246, 21.5, 0, 255.6, 49.2, 8.6, 2 * 21.5 / 7.25, 246 / 30.5, 0, 0, 30.5, 7.25,
        2.5, 5}},
      {"unsymmetrical I", SCTUSI, {12, 1, 8, 6, 1, 6, 2, 2, 1, 1}, unsymmetrical_i},
  };
  for (const Case& c : cases) expect_values(run(c.calc, c.dims), c.want, c.name);
}

// Dimensions whose powers leave the 32-bit real while the properties fit:
// the properties are numbers. A pipe of wall T = 0.02 and diameter DY has,
// to far below the last place of a float, A = pi T DY, IX = pi/32 x
// 8 T DY^3 = pi T DY^3 / 4, S = (DY^3 - d^3) / 12 = T DY^2 / 2 and shear
// areas 2 T (IX / 2) / S = pi T DY / 2 = A / 2.
TEST(SectionCalculators, PropertiesThatFitAreNumbersThoughTheirPowersAreNot) {
  const double t = 0.02;
  for (const double dy : {1e7, 1e10}) {
    const double area = kPi * t * dy, ix = kPi * t * dy * dy * dy / 4, s = t * dy * dy / 2;
    const std::vector<double> want = {area,          ix,   ix / 2, ix / 2, 0, ix / (dy / 2),
                                      ix / dy,       ix / dy, area / 2, area / 2, 0, 0, s, s};
    const Values v = run(SCTPIP, {static_cast<float>(dy - 2 * t), static_cast<float>(dy), 0.02f, 1, 1});
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(v[i], want[i], 1e-6 * std::fabs(want[i])) << "DY " << dy << ": value " << i + 1;
  }
  // DY 1E38, T 1: the area (pi 1E38) fits, IX (pi 1E114 / 4) does not.
  const Values v = run(SCTPIP, {1e38f, 1e38f, 1.0f, 1, 1});
  EXPECT_NEAR(v[0], kPi * 1e38, 1e-6 * kPi * 1e38);
  EXPECT_TRUE(std::isinf(v[1]));
}

TEST(SectionCalculators, OrdinaryPipeKeepsItsThirtyTwoBitSteps) {
  // The formulas of a pipe in 32-bit reals, step by step as written: the
  // values an ordinary model has always stored and written.
  const float dy = 1.37f, t = 0.043f, d = dy - 2.0f * t;
  const float ix = 3.1415927f * (dy * dy * dy * dy - d * d * d * d) / 32.0f;
  const float s = (dy * dy * dy - d * d * d) / 12.0f;
  const Values v = run(SCTPIP, {d, dy, t, 1, 1});
  EXPECT_EQ(v[0], 3.1415927f * t * (dy - t));
  EXPECT_EQ(v[1], ix);
  EXPECT_EQ(v[8], 2.0f * t * (ix / 2.0f) / s * 1.0f);
  EXPECT_EQ(v[12], s);
}

TEST(SectionCalculators, ShearFactorsScaleOnlyTheShearAreas) {
  const Values plain = run(SCTBOX, {10, 1, 1, 1, 6, 1, 1});
  const Values scaled = run(SCTBOX, {10, 1, 1, 1, 6, 0.5f, 3});
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 8) {
      EXPECT_FLOAT_EQ(scaled[i], plain[i] * 0.5f);
    } else if (i == 9) {
      EXPECT_FLOAT_EQ(scaled[i], plain[i] * 3.0f);
    } else {
      EXPECT_EQ(scaled[i], plain[i]) << "value " << i + 1;
    }
  }
}

// The torsion formulas switch on exact equality of the thicknesses.
TEST(SectionCalculators, TorsionFormTurnsOnExactlyEqualThicknesses) {
  struct Torsion {
    std::string name;
    Calculator calc;
    std::vector<float> dims;
    double ix, wxmin;
  };
  const Torsion cases[] = {
      // I with TB 1.5: 1.3 (1 7.5 + 5 1 + 5 3.375) / 3 over the largest, 1.5.
      {"I unequal", SCTIOR, {10, 1, 5, 1, 5, 1.5f, 1, 1}, 1.3 * 29.375 / 3, 1.3 * 29.375 / 3 / 1.5},
      // The smallest step away from equal thicknesses leaves the 1.2 form.
      {"I nearly equal", SCTIOR, {10, 1, 5, 1, 5, std::nextafter(1.0f, 2.0f), 1, 1},
       1.3 * (8 + 5 + 5) / 3, 1.3 * 18 / 3},
      // Channel with a flange thicker than the web: the 1.12 form.
      {"channel unequal", SCTCHN, {10, 1, 5, 1.5f, 1, 1, 0, 1}, 15.21333333, 10.14222222},
      // Rectangular bar wider than high: L = b = 2, S = H = 1, r = 2.
      {"flat bar", SCTBAR, {1, 2, 2, 1, 1}, 0.45775, 0.49220430},
      // L with a flange thicker than the web: the first form, D = 2.
      {"L thick flange", SCTLSC, {10, 1, 5, 2, 1, 1, 1}, 13.10216813, 6.55108407},
      // Double bottom of unequal plates: the I's 1.3 form plus the cell
      // 100 5 1.5 1 / 2.5 = 300, modulus over the thickest plate.
      {"double bottom unequal", SCTDOB, {10, 1, 1.5f, 1, 5, 1, 1},
       1.3 * (7.5 + 5 + 5 * 3.375) / 3 + 300, (1.3 * (7.5 + 5 + 5 * 3.375) / 3 + 300) / 1.5},
  };
  for (const Torsion& c : cases) {
    const Values v = run(c.calc, c.dims);
    EXPECT_NEAR(v[1], c.ix, 2e-5 * c.ix) << c.name;
    EXPECT_NEAR(v[5], c.wxmin, 2e-5 * c.wxmin) << c.name;
  }
}

// A square bar of any size takes the square torsion constants, although
// the equivalent width for torsion is not H to the last bit for most sizes.
TEST(SectionCalculators, SquareBarsOfAnySizeTakeTheSquareConstants) {
  for (const float h : {0.1f, 0.2f, 0.3f, 0.7f, 1.3f, 2.0f, 37.0f}) {
    const Values v = run(SCTBAR, {h, h, h, 1, 1});
    const double hd = h;
    EXPECT_NEAR(v[1], 0.141 * hd * hd * hd * hd, 2e-5 * 0.141 * hd * hd * hd * hd) << "H " << h;
    EXPECT_NEAR(v[5], 0.208 * hd * hd * hd, 2e-5 * 0.208 * hd * hd * hd) << "H " << h;
  }
  // A bar 0.01 % wider than high is no longer square.
  const Values wide = run(SCTBAR, {1.0f, 1.0001f, 1.0001f, 1, 1});
  EXPECT_GT(std::fabs(wide[1] - 0.141f) / 0.141f, 1e-3);
}

// Whether the centroid lies outside the web on the + or the - side decides
// whether the web adds to the static moment about z.
TEST(SectionCalculators, UnsymmetricalIWebTermOnlyOnTheNegativeSide) {
  // Both flanges 10 x 1 with 8 (or 2) along +y: yc = +-60/28, d = yc - 0.5.
  const Values plus = run(SCTUSI, {10, 1, 10, 8, 1, 10, 8, 1, 1, 1});
  const Values minus = run(SCTUSI, {10, 1, 10, 2, 1, 10, 2, 1, 1, 1});
  EXPECT_NEAR(plus[13], 2 * (8 - 60.0 / 28) * (8 - 60.0 / 28) / 2, 1e-4);
  const double d = 60.0 / 28 - 0.5;
  EXPECT_NEAR(minus[13], d * 8 + 2 * (2 + 60.0 / 28) * (2 + 60.0 / 28) / 2, 1e-4);
  // Centroid inside the web (centred flanges): the d^2 hw / 2 form, 7.25.
  const Values centred = run(SCTUSI, {10, 1, 5, 2.5f, 1, 5, 2.5f, 1, 1, 1});
  EXPECT_NEAR(centred[13], 7.25, 1e-5);
  EXPECT_NEAR(centred[1], 15.4 / 3, 1e-5);  // equal thicknesses: the 2.6 form
}

}  // namespace
}  // namespace blm
