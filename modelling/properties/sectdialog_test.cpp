// Section input dialogs: what each asks, what it refuses, the defaults it
// offers in new and change mode, and the vector it leaves behind.
#include "modelling/properties/sectdialog.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "modelling/properties/sectcalc.h"

namespace blm {
namespace {

using program_test::has_line;
using program_test::ProgramTest;
using Dialog = void (*)(std::span<float, 36>, std::int32_t, std::int32_t&);
using Calculator = void (*)(std::span<const float>, std::span<float>);
using Vector = std::array<float, 36>;

constexpr float kUntouched = 7.0f;

class SectionDialogTest : public ProgramTest {
 protected:
  // Runs DIALOG in MODE on V with LINES typed at the terminal; the status.
  std::int32_t run(Dialog dialog, std::vector<std::string> lines, std::int32_t mode, Vector& v) {
    // A fresh program and model for every run, so that cases can follow
    // each other in one test.
    type(std::move(lines));
    const std::string options = "/STATUS=NEW /NAME=M" + std::to_string(++runs_);
    if (runs_ > 1) {
      restart(options);
    } else {
      start(options);
    }
    EXPECT_EQ(open_model(), 0);
    std::int32_t status = 0;
    dialog(v, mode, status);
    return status;
  }

  static Vector untouched() {
    Vector v;
    v.fill(kUntouched);
    return v;
  }

  // Message-window lines holding TEXT.
  static int count(std::string_view text) {
    int n = 0;
    for (const std::string& line : cmdin_test::window().lines)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  // The two message lines after "ILLEGAL INPUT VALUE", leading blanks
  // taken off; empty when there is no such message.
  static std::vector<std::string> refusal() {
    const auto& lines = cmdin_test::window().lines;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
      if (lines[i].find("ILLEGAL INPUT VALUE") == std::string::npos) continue;
      std::vector<std::string> after;
      for (std::size_t k = i + 1; k <= i + 2; ++k) {
        const std::size_t first = lines[k].find_first_not_of(' ');
        after.push_back(first == std::string::npos ? "" : lines[k].substr(first));
      }
      return after;
    }
    return {};
  }

  int runs_ = 0;

  // Prompt lines asked (the terminal's echo of each request).
  int asked(std::string_view prompt) {
    int n = 0;
    for (const std::string& line : out_lines())
      if (line.rfind(" " + std::string(prompt) + "?", 0) == 0) ++n;
    return n;
  }
};

// What a profile dialog must leave: its dimensions from value 25, zeros up
// to 36, the calculator's values on those dimensions, 17..24 untouched.
void expect_profile(const Vector& v, Calculator calc, std::size_t first_untouched,
                    const std::vector<float>& dims, const std::string& what) {
  for (std::size_t i = 0; i < dims.size(); ++i)
    EXPECT_FLOAT_EQ(v[24 + i], dims[i]) << what << ": value " << 25 + i;
  for (std::size_t i = 24 + dims.size(); i < 36; ++i) EXPECT_EQ(v[i], 0.0f) << what << ": value " << i + 1;
  for (std::size_t i = first_untouched; i < 24; ++i)
    EXPECT_EQ(v[i], kUntouched) << what << ": value " << i + 1;
  Vector want{};
  calc(dims, want);
  for (std::size_t i = 0; i < first_untouched; ++i)
    EXPECT_EQ(v[i], want[i]) << what << ": value " << i + 1;
}

TEST_F(SectionDialogTest, NewPipeRefusesAWallOfHalfTheDiameter) {
  Vector v = untouched();
  EXPECT_EQ(run(PIPINP, {"1.0", "0.5", "0.49", "", ""}, 0, v), 1);
  EXPECT_EQ(count("ILLEGAL INPUT VALUE"), 1);
  EXPECT_NEAR(v[24], 0.02f, 1e-6f);  // inner diameter 1.0 - 2 x 0.49
  EXPECT_NEAR(v[0], 3.1415927f * 0.49f * 0.51f, 1e-6f);
  expect_profile(v, SCTPIP, 14, {v[24], 1.0f, 0.49f, 1.0f, 1.0f}, "pipe");
  EXPECT_EQ(v[14], kUntouched);  // the centroid is not a pipe's
  EXPECT_EQ(v[15], kUntouched);
}

// Each case: the answers, how many were refused, the dimensions stored.
struct ProfileCase {
  std::string name;
  Dialog dialog;
  Calculator calc;
  std::vector<std::string> lines;
  int refused;
  std::vector<float> dims;
};

TEST_F(SectionDialogTest, ProfilesRefuseIllegalValuesAndDeriveTheirDefaults) {
  const ProfileCase cases[] = {
      // Web as wide as the top flange, then a bottom flange as narrow as
      // the web, are refused; blanks take the top flange's width and thickness.
      {"I", IORINP, SCTIOR, {"10", "5", "1", "5", "1", "1", "", "", "", ""}, 2,
       {10, 1, 5, 1, 5, 1, 1, 1}},
      // A bottom flange just wider than the web passes.
      {"I narrow bottom", IORINP, SCTIOR, {"10", "5", "1", "1", "1.001", "", "", ""}, 0,
       {10, 1, 5, 1, 1.001f, 1, 1, 1}},
      // Side walls of half the width, then a bottom wall reaching the top
      // wall, are refused; a blank bottom wall takes the top wall's.
      {"box", BOXINP, SCTBOX, {"10", "6", "1", "3", "1", "9", "", "", ""}, 2,
       {10, 1, 1, 1, 6, 1, 1}},
      {"bar", BARINP, SCTBAR, {"0", "2", "2", "2", "0.5", "3"}, 1, {2, 2, 2, 0.5f, 3}},
      // Flange no wider than the web, flange as thick as the height; the
      // blank flange thickness takes the web's; NEGATIVE stored as 0.
      {"L", LSCINP, SCTLSC, {"10", "1", "1", "5", "10", "", "", "", "NEGATIVE"}, 2,
       {10, 1, 5, 1, 1, 1, 0}},
      // Flanges of half the height refused; the blank web location is
      // POSITIVE; value 31 stays 0.
      {"channel", CHNINP, SCTCHN, {"10", "5", "5", "1", "1", "", "", ""}, 1,
       {10, 1, 5, 1, 1, 1, 0, 1}},
      // The top plate's default (the bottom plate, 6) and then 4 leave no
      // room in the height; the plate no wider than the web is refused.
      {"double bottom", DOBINP, SCTDOB, {"10", "1", "6", "", "4", "3", "1", "2", "", ""}, 3,
       {10, 1, 6, 3, 2, 1, 1}},
      // B2 may reach half the web from either edge of its flange.
      {"unsym. I, B2 at the edge", USIINP, SCTUSI,
       {"10", "6", "4", "1", "1", "4", "0.5", "", "", ""}, 0, {10, 1, 6, 4, 1, 4, 0.5f, 1, 1, 1}},
      {"unsym. I, B2 at the far edge", USIINP, SCTUSI,
       {"10", "6", "4", "1", "1", "4", "3.5", "", "", ""}, 0, {10, 1, 6, 4, 1, 4, 3.5f, 1, 1, 1}},
      // B1 of half the web refuses that web; a thinner one passes, and the
      // blank B2 takes B1.
      {"unsym. I, B1 at the edge", USIINP, SCTUSI,
       {"10", "6", "0.5", "1", "1", "0.9", "4", "", "", "", ""}, 1,
       {10, 0.9f, 6, 0.5f, 1, 4, 0.5f, 1, 1, 1}},
  };
  for (const ProfileCase& c : cases) {
    Vector v = untouched();
    EXPECT_EQ(run(c.dialog, c.lines, 0, v), 1) << c.name;
    EXPECT_EQ(count("ILLEGAL INPUT VALUE"), c.refused) << c.name;
    expect_profile(v, c.calc, 16, c.dims, c.name);
  }
}

// A refused value is named with the rule it breaks, after the line
// "ILLEGAL INPUT VALUE"; a row for each kind of rule.
TEST_F(SectionDialogTest, RefusalsNameTheValueAndTheRuleItBreaks) {
  struct Case {
    std::string name;
    Dialog dialog;
    std::vector<std::string> lines;  // one value refused, then a whole section
    std::string value, rule;
  };
  const Case cases[] = {
      {"zero diameter", PIPINP, {"0", "1", "0.1", "", ""}, "OUTER DIAMETER: 0.0",
       "IT MUST BE GREATER THAN 0"},
      {"negative wall", PIPINP, {"1", "-0.1", "0.1", "", ""}, "WALL THICKNESS: -0.1",
       "IT MUST BE GREATER THAN 0"},
      {"wall of the radius", PIPINP, {"1", "0.5", "0.1", "", ""}, "WALL THICKNESS: 0.5",
       "IT MUST BE LESS THAN HALF THE OUTER DIAMETER (0.5)"},
      {"shear factor 0", PIPINP, {"1", "0.1", "0", "1", ""},
       "FACTOR MODIFYING CALCULATED SHEAR AREA IN Y-DIRECTION: 0.0", "IT MUST BE GREATER THAN 0"},
      {"flange as thick as the height", IORINP,
       {"10", "5", "10", "1", "1", "", "", "", ""}, "TOP FLANGE THICKNESS: 10.0",
       "IT MUST BE LESS THAN THE HEIGHT (10.0)"},
      {"web as wide as the flange", IORINP, {"10", "5", "1", "5", "1", "", "", "", ""},
       "WEB THICKNESS: 5.0", "IT MUST BE LESS THAN THE TOP FLANGE WIDTH (5.0)"},
      {"bottom flange no wider than the web", IORINP, {"10", "5", "1", "1", "1", "5", "", "", ""},
       "BOTTOM FLANGE WIDTH: 1.0", "IT MUST BE GREATER THAN THE WEB THICKNESS (1.0)"},
      // H 10 less the top flange's 1 leaves 9.
      {"bottom flange filling the height", IORINP, {"10", "5", "1", "1", "", "9", "", "", ""},
       "BOTTOM FLANGE THICKNESS: 9.0", "IT MUST BE LESS THAN THE HEIGHT LESS THE TOP FLANGE THICKNESS (9.0)"},
      {"negative top flange width", USIINP,
       {"10", "-6", "6", "4", "1", "1", "4", "0.5", "", "", ""}, "TOP FLANGE WIDTH: -6.0",
       "IT MUST BE 0 OR MORE"},
      // B1 0.5 holds a web of less than 1 on its side.
      {"web beyond its flange part", USIINP,
       {"10", "6", "0.5", "1", "1", "0.9", "4", "", "", "", ""}, "WEB THICKNESS: 1.0",
       "IT MUST BE LESS THAN TWICE THE TOP FLANGE PART ALONG +Y (1.0)"},
      // BB 4 less half the web (1) leaves 3.5.
      {"B2 beyond its flange", USIINP,
       {"10", "6", "4", "1", "1", "4", "3.6", "3.5", "", "", ""},
       "BOTTOM FLANGE WIDTH, PART ALONG +Y AXIS: 3.6",
       "IT MUST BE AT MOST THE BOTTOM FLANGE WIDTH LESS HALF THE WEB (3.5)"},
      {"channel flanges of half the height", CHNINP, {"10", "5", "5", "1", "1", "", "", ""},
       "FLANGE THICKNESS: 5.0", "IT MUST BE LESS THAN HALF THE HEIGHT (5.0)"},
      {"box side walls of half the width", BOXINP, {"10", "6", "1", "3", "1", "", "", ""},
       "THICKNESS OF SIDE WALLS: 3.0", "IT MUST BE LESS THAN HALF THE WIDTH OF THE SECTION (3.0)"},
      // H 10 less the bottom plate's 6 leaves 4.
      {"plates filling the height", DOBINP, {"10", "1", "6", "4", "3", "2", "", ""},
       "THICKNESS OF TOP PLATE: 4.0",
       "IT MUST BE LESS THAN THE HEIGHT LESS THE BOTTOM PLATE THICKNESS (4.0)"},
      {"L flange no wider than the web", LSCINP, {"10", "1", "1", "5", "", "", "", ""},
       "FLANGE WIDTH: 1.0", "IT MUST BE GREATER THAN THE WEB THICKNESS (1.0)"},
      {"general zero area", GENINP,
       {"0", "1", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
       "CROSS SECTIONAL AREA: 0.0", "IT MUST BE GREATER THAN 0"},
      {"general negative modulus", GENINP,
       {"1", "1", "1", "1", "0", "-2", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
       "SECTION MODULUS ABOUT X-AXIS: -2.0", "IT MUST BE 0 OR MORE"},
  };
  for (const Case& c : cases) {
    Vector v = untouched();
    EXPECT_EQ(run(c.dialog, c.lines, 0, v), 1) << c.name;
    EXPECT_EQ(count("ILLEGAL INPUT VALUE"), 1) << c.name;
    EXPECT_EQ(refusal(), (std::vector<std::string>{c.value, c.rule})) << c.name;
  }
}

// Dimensions legal one by one whose properties overflow the 32-bit real
// on the way (powers of a height near 1E38, an area of 1E40) are refused,
// naming the property where it is plain, and every dimension is asked
// again; the vector holds the second, legal answers only.
TEST_F(SectionDialogTest, DimensionsWhosePropertiesOverflowAreAskedAgain) {
  struct Case {
    std::string name;
    Dialog dialog;
    Calculator calc;
    std::vector<std::string> lines;
    std::string said;
    std::vector<float> dims;
  };
  const Case cases[] = {
      // DY^4 overflows; the area pi T (DY - T) does not.
      {"pipe", PIPINP, SCTPIP, {"1E38", "1", "", "", "1", "0.1", "", ""}, "IX OF THESE",
       {0.8f, 1, 0.1f, 1, 1}},
      // H (BB + BT) / 2 = 1E40.
      {"bar", BARINP, SCTBAR, {"1E20", "1E20", "1E20", "", "", "2", "2", "2", "", ""},
       "AREA OF THESE", {2, 2, 2, 1, 1}},
      {"I", IORINP, SCTIOR, {"1E38", "5", "1", "1", "", "", "", "", "10", "5", "1", "1", "", "", "", ""},
       "OF THESE", {10, 1, 5, 1, 5, 1, 1, 1}},
      {"box", BOXINP, SCTBOX, {"1E38", "6", "1", "1", "", "", "", "10", "6", "1", "1", "", "", ""},
       "OF THESE", {10, 1, 1, 1, 6, 1, 1}},
      {"L", LSCINP, SCTLSC, {"1E38", "1", "5", "", "", "", "", "10", "1", "5", "", "", "", ""},
       "OF THESE", {10, 1, 5, 1, 1, 1, 1}},
      {"channel", CHNINP, SCTCHN, {"1E38", "5", "1", "1", "", "", "", "10", "5", "1", "1", "", "", ""},
       "OF THESE", {10, 1, 5, 1, 1, 1, 0, 1}},
      {"double bottom", DOBINP, SCTDOB,
       {"1E38", "1", "1", "", "5", "", "", "10", "1", "1", "", "5", "", ""}, "OF THESE",
       {10, 1, 1, 1, 5, 1, 1}},
      {"unsym. I", USIINP, SCTUSI,
       {"1E38", "8", "6", "1", "1", "6", "2", "2", "", "", "12", "8", "6", "1", "1", "6", "2", "2", "", ""},
       "OF THESE", {12, 1, 8, 6, 1, 6, 2, 2, 1, 1}},
  };
  for (const Case& c : cases) {
    Vector v = untouched();
    EXPECT_EQ(run(c.dialog, c.lines, 0, v), 1) << c.name;
    EXPECT_EQ(count(c.said), 1) << c.name;
    EXPECT_EQ(count("OVERFLOWS THE 32-BIT REAL"), 1) << c.name;
    EXPECT_EQ(count("ILLEGAL INPUT VALUE"), 0) << c.name;
    expect_profile(v, c.calc, c.calc == SCTPIP ? 14 : 16, c.dims, c.name);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(v[i])) << c.name << " " << i + 1;
  }
}

// A thin wall of a wide pipe: DY^4 leaves the 32-bit real (from DY 1.9E9)
// or cancels out in it, but every property fits, so the section is made
// at once.
TEST_F(SectionDialogTest, PipesWhosePowersOverflowButPropertiesFitAreMade) {
  for (const std::string dy : {"1E7", "1E10"}) {
    Vector v = untouched();
    EXPECT_EQ(run(PIPINP, {dy, "0.02", "", ""}, 0, v), 1) << dy;
    EXPECT_EQ(count("OVERFLOWS THE 32-BIT REAL"), 0) << dy;
    EXPECT_EQ(asked("OUTER DIAMETER"), 1) << dy;
    // IX = pi T DY^3 / 4.
    const double d = std::stod(dy);
    EXPECT_NEAR(v[1], 3.14159265 * 0.02 * d * d * d / 4, 1e-6 * 3.14159265 * 0.02 * d * d * d / 4) << dy;
  }
}

TEST_F(SectionDialogTest, UnsymmetricalIWithCentredFlangesIsAskedAgainFromTheHeight) {
  // B1 = BT/2 and B2 = BB/2 (with BT 6 and BB 4 different): the seven
  // values are asked again.
  Vector v = untouched();
  EXPECT_EQ(run(USIINP,
                {"10", "6", "3", "1", "1", "4", "2", "10", "6", "4", "1", "1", "4", "2", "", "", ""},
                0, v),
            1);
  EXPECT_EQ(count("SECTION IS NOT UNSYMMETRICAL I"), 1);
  EXPECT_EQ(asked("HEIGTH"), 2);
  EXPECT_EQ(asked("BOTTOM FLANGE THICKNESS"), 1);
  expect_profile(v, SCTUSI, 16, {10, 1, 6, 4, 1, 4, 2, 1, 1, 1}, "unsym. I");
}

TEST_F(SectionDialogTest, UnsymmetricalIWithoutTopFlangeAcceptsNoWeb) {
  // A top flange width of 0 passes, but no web thickness can then; the
  // user leaves with the abort.
  Vector v = untouched();
  EXPECT_EQ(run(USIINP, {"10", "0", "-1", "1", "0.5", "0.1", ".."}, 0, v), -1);
  EXPECT_EQ(count("ILLEGAL INPUT VALUE"), 2);
  for (float x : v) EXPECT_EQ(x, kUntouched);
}

TEST_F(SectionDialogTest, WebLocationDefaultFollowsTheStoredValue) {
  struct Case {
    Dialog dialog;
    std::size_t k;  // index of the web location
    float stored;
    std::string shown;
    float kept;
  };
  const Case cases[] = {
      {CHNINP, 31, 0.49f, "/NEGATIVE/", 0.0f}, {CHNINP, 31, 0.5f, "/POSITIVE/", 1.0f},
      {LSCINP, 30, 0.0f, "/NEGATIVE/", 0.0f},  {LSCINP, 30, 1.0f, "/POSITIVE/", 1.0f},
  };
  for (const Case& c : cases) {
    Vector v{};
    const float dims[] = {12, 1, 5, 1.5f, 1, 1};
    std::copy(std::begin(dims), std::end(dims), v.begin() + 24);
    v[c.k] = c.stored;
    EXPECT_EQ(run(c.dialog, {"", "", "", "", "", "", ""}, 1, v), 1);
    EXPECT_TRUE(has_line(out_lines(), " WEB LOCATION IN LOCAL Y-DIRECTION? " + c.shown)) << c.stored;
    EXPECT_EQ(v[c.k], c.kept) << c.stored;
  }
}

TEST_F(SectionDialogTest, ChangeModeOffersEveryStoredValue) {
  // A stored I whose bottom flange (4 x 2) differs from its top flange
  // (5 x 1): blank answers keep every stored value, the derived defaults
  // included, and the properties are computed again.
  Vector v{};
  const float dims[] = {12, 0.75f, 5, 1, 4, 2, 0.5f, 2};
  std::copy(std::begin(dims), std::end(dims), v.begin() + 24);
  v[32] = 3.0f;  // behind the last dimension: cleared
  EXPECT_EQ(run(IORINP, {"", "", "", "", "", "", "", ""}, 1, v), 1);
  const auto lines = out_lines();
  for (const char* prompt : {" HEIGTH? /12.0/", " WEB THICKNESS? /0.75/", " TOP FLANGE WIDTH? /5.0/",
                             " BOTTOM FLANGE WIDTH? /4.0/", " BOTTOM FLANGE THICKNESS? /2.0/",
                             " FACTOR MODIFYING CALCULATED SHEAR AREA IN Y-DIRECTION? /0.5/",
                             " FACTOR MODIFYING CALCULATED SHEAR AREA IN Z-DIRECTION? /2.0/"})
    EXPECT_TRUE(has_line(lines, prompt)) << prompt;
  Vector want{};
  SCTIOR(dims, want);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(v[i], want[i]) << "value " << i + 1;
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(v[24 + i], dims[i]);
  EXPECT_EQ(v[32], 0.0f);
}

TEST_F(SectionDialogTest, AbortLeavesTheVectorAsItWas) {
  struct Case {
    Dialog dialog;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {PIPINP, {"2", "0.1", ".."}},
      {BOXINP, {"10", ".."}},
      {CHNINP, {"10", "5", "1", "1", "", "", ".."}},  // at the web location
      {LSCINP, {"10", "1", "5", "1", "", "", ".."}},
  };
  for (const Case& c : cases) {
    Vector v = untouched();
    EXPECT_EQ(run(c.dialog, c.lines, 0, v), -1) << c.lines.size();
    for (float x : v) EXPECT_EQ(x, kUntouched);
  }
}

TEST_F(SectionDialogTest, GeneralRefusesZeroMomentsButNotZeroModuli) {
  Vector v = untouched();
  EXPECT_EQ(run(GENINP,
                {"0", "1", "0", "2", "3", "4", "1", "0", "0", "0", "0", "0", "-5", "6", "0", "0"}, 0, v),
            1);
  EXPECT_EQ(count("ILLEGAL INPUT VALUE"), 2);
  const float want[14] = {1, 2, 3, 4, 1, 0, 0, 0, 0, 0, -5, 6, 0, 0};
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(v[i], want[i]) << "value " << i + 1;
  for (std::size_t i = 14; i < 36; ++i) EXPECT_EQ(v[i], kUntouched) << "value " << i + 1;
  EXPECT_EQ(count("WARNING: ABS(IYZ)"), 0);  // |1| < sqrt(12)
}

TEST_F(SectionDialogTest, GeneralWarnsOfALargeProductOfInertiaAndKeepsIt) {
  // IY 1 and IZ 4: sqrt(IY IZ) = 2. IY and IZ 1E20: sqrt(IY IZ) = 1E20,
  // though IY IZ = 1E40 is no 32-bit real.
  struct Case {
    std::string iy, iz, iyz;
    bool warned;
  };
  const Case cases[] = {{"1", "4", "2", true},       {"1", "4", "-3", true},
                        {"1", "4", "1.9", false},    {"1", "4", "-1.9", false},
                        {"1E20", "1E20", "2E20", true}, {"1E20", "1E20", "0.5E20", false}};
  for (const Case& c : cases) {
    Vector v{};
    EXPECT_EQ(run(GENINP, {"1", "1", c.iy, c.iz, c.iyz, "0", "0", "0", "0", "0", "0", "0", "0", "0"}, 0, v),
              1);
    EXPECT_EQ(count("WARNING: ABS(IYZ) >= SQRT( IY * IZ )"), c.warned ? 1 : 0) << c.iyz;
    EXPECT_EQ(count("MOMENT OF INERTIA ABOUT PRINCIPAL AXES"), c.warned ? 1 : 0) << c.iyz;
    EXPECT_EQ(v[4], std::stof(c.iyz));
  }
}

TEST_F(SectionDialogTest, GeneralAbortKeepsWhatWasAlreadyAccepted) {
  Vector v = untouched();
  EXPECT_EQ(run(GENINP, {"1", "2", ".."}, 0, v), -1);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 2.0f);
  for (std::size_t i = 2; i < 36; ++i) EXPECT_EQ(v[i], kUntouched);
}

TEST_F(SectionDialogTest, GeneralInChangeModeOffersTheStoredValues) {
  Vector v{};
  for (std::size_t i = 0; i < 14; ++i) v[i] = static_cast<float>(i + 1);
  EXPECT_EQ(run(GENINP, std::vector<std::string>(14, ""), 1, v), 1);
  EXPECT_TRUE(has_line(out_lines(), " CROSS SECTIONAL AREA? /1.0/"));
  EXPECT_TRUE(has_line(out_lines(), " STATIC AREA MOMENT ABOUT Z-AXIS? /14.0/"));
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(v[i], static_cast<float>(i + 1));
}

}  // namespace
}  // namespace blm
