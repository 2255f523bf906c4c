// Tests of the end-cut data file ENDCUT.INP: cut lengths worked out by hand
// (half the chord's outer diameter over the sine of the brace angle) and the
// choice of elements that get a line.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "jacket/templates/templates.h"
#include "jacket/templates/templates_test_support.h"

namespace blm::tmpl_test {
namespace {

class EndcutTest : public TemplatesTest {
 protected:
  std::vector<std::string> endcut(std::int32_t* status_out = nullptr) {
    std::int32_t status = -5;
    auto lines = write_file("ENDCUT.INP", [&](std::int32_t unit) { WENDCT(unit, status); });
    if (status_out != nullptr) *status_out = status;
    return lines;
  }

  // Joint node 1 at the origin. Chord 1 runs along +X with outer diameter
  // CHORD_D; with STRAIGHT, chord 2 continues it along -X (same pipe).
  // Brace 3 (outer diameter 0.5) leaves node 1 at ANGLE degrees from +X;
  // REVERSED gives it node 1 as its second node.
  void joint(float chord_d, bool straight, double angle, bool reversed) {
    model_lines({});
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    node(3, -10, 0, 0);
    const double a = angle * 3.14159265358979 / 180.0;
    node(4, static_cast<float>(10.0 * std::cos(a)), static_cast<float>(10.0 * std::sin(a)), 0);
    const std::int32_t chord = pipe(1, chord_d);
    element(15, 1, 1, 2);
    give(1, chord);
    if (straight) {
      element(15, 2, 1, 3);
      give(2, chord);
    }
    if (reversed) {
      element(15, 3, 4, 1);
    } else {
      element(15, 3, 1, 4);
    }
    give(3, pipe(2, 0.5f));
  }
};

// The cut at the brace's joint end; the chords and every far end get 0.000.
// Near 0 and 180 degrees the single-precision angle from the node positions
// is good to about 1e-4 degrees, which moves a cut of 14.327 by up to 0.001:
// those cuts are checked as numbers within 0.002.
TEST_F(EndcutTest, CutLengthsByAngle) {
  const struct {
    float chord_d;
    bool straight;
    double angle;
    bool reversed;
    double cut;
    bool exact;  // the field text is compared
  } cases[] = {
      {1.0f, true, 90.0, false, 0.5, true},     // 0.5 / sin 90
      {1.0f, true, 30.0, false, 1.0, true},     // 0.5 / sin 30
      {1.0f, true, 2.0, false, 14.327, false},  // 0.5 / 0.0348995
      {1.0f, true, 1.9, false, 0.0, true},      // below 2 degrees
      {1.0f, true, 178.0, false, 14.327, false},
      {1.0f, true, 178.5, false, 0.0, true},    // above 178 degrees
      {2.0f, false, 45.0, false, 1.414, true},  // 1.0 / sin 45
      {2.0f, false, 45.0, true, 1.414, true},   // the cut at the second end
  };
  for (const auto& c : cases) {
    joint(c.chord_d, c.straight, c.angle, c.reversed);
    std::int32_t status = -5;
    const std::vector<std::string> lines = endcut(&status);
    std::vector<std::string> expected = {"         1       0.000       0.000"};
    if (c.straight) expected.push_back("         2       0.000       0.000");
    ASSERT_EQ(lines.size(), expected.size() + 1) << c.angle;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    const std::string& brace = lines.back();
    ASSERT_EQ(brace.size(), 34u) << c.angle;
    EXPECT_EQ(brace.substr(0, 10), "         3");
    const std::string joint_end = brace.substr(c.reversed ? 22 : 10, 12);
    const std::string far_end = brace.substr(c.reversed ? 10 : 22, 12);
    EXPECT_EQ(far_end, "       0.000") << c.angle;
    if (c.exact) {
      char text[16];
      std::snprintf(text, sizeof text, "%12.3f", c.cut);
      EXPECT_EQ(joint_end, text) << c.angle;
    } else {
      EXPECT_NEAR(std::stod(joint_end), c.cut, 0.002) << c.angle;
    }
    EXPECT_EQ(status, 0);
  }
}

// Only beams and trusses with a PIPE section at their first end get a line;
// a lone pipe member gets 0.000 at both ends.
TEST_F(EndcutTest, OnlyPipeBeamsAndTrusses) {
  model_lines({});
  for (std::int32_t n = 1; n <= 10; ++n) node(n, static_cast<float>(10 * n), 0, 0);
  const std::int32_t tube = pipe(1, 1.0f);
  element(15, 12345, 1, 2);  // pipe beam
  give(12345, tube);
  element(10, 20, 3, 4);  // pipe truss
  give(20, tube);
  element(15, 21, 5, 6);  // beam without section
  element(10, 22, 7, 8);  // truss with a section of another kind
  give(22, section(5));
  element(16, 23, 9, 10);  // axial spring with a pipe section
  give(23, tube);
  element(15, 24, 9, 10);  // pipe only at the second end
  PELIP(element_of(24), 2, 8, tube);
  const std::vector<std::string> lines = endcut();
  EXPECT_EQ(lines, (std::vector<std::string>{"     12345       0.000       0.000",
                                             "        20       0.000       0.000"}));
}

TEST_F(EndcutTest, EmptyModelEmptyFile) {
  model_lines({});
  std::int32_t status = -5;
  EXPECT_TRUE(endcut(&status).empty());
  EXPECT_EQ(status, 0);
}

// A unit that cannot be written gives a positive status.
TEST_F(EndcutTest, WriteFailureIsReported) {
  joint(1.0f, true, 90.0, false);
  std::int32_t status = 0;
  WENDCT(77, status);
  EXPECT_GT(status, 0);
}

}  // namespace
}  // namespace blm::tmpl_test
