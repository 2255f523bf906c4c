// Colour table, line width and number formatting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/attributes/numbers.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/segments.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;

// Checks the colour and width calls by the instruction words that reach a recording driver, and
// number formatting by the field text and the returned count. The fixture opens a device and a
// picture and then empties the log, so a test sees what its own calls send. The formatting tests
// use no device and run through tables of cases.
class ColourTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    use_recording_driver(58);
    NITDEV(90);
    BGNPIC(1);
    recording().log.clear();
  }
};

struct HlsCase {
  float h, l, s;
  std::int32_t r, g, b;
};

TEST_F(ColourTest, HueLightnessSaturationBecomeRedGreenBlue) {
  // Expected levels are truncated, not rounded: 0.3 * 255 = 76.5 gives 76, and 0.75 * 255 = 191.25
  // gives 191.
  const HlsCase cases[] = {
      {0, 0.5f, 1, 255, 0, 0},      {120, 0.5f, 1, 0, 255, 0},    {240, 0.5f, 1, 0, 0, 255},
      {60, 0.5f, 1, 255, 255, 0},   {0, 0.3f, 0, 76, 76, 76},     {0, 1, 1, 255, 255, 255},
      {180, 0.25f, 1, 0, 127, 127},  // m2 = 0.5, m1 = 0
      {30, 0.75f, 0.5f, 223, 191, 159},  // m2 = 0.875, m1 = 0.625
  };
  for (const HlsCase& c : cases) {
    const std::array<float, 1> h{c.h}, l{c.l}, s{c.s};
    // Emptied for each case, so that the single instruction found below belongs to this case.
    recording().log.clear();
    COTHLS(5, h, l, s, 1);
    const auto ins = instructions(recording().log);
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_THAT(ins[0].words, ElementsAre(instruction_word(11, 1, 4), 5, c.r, c.g, c.b))
        << c.h << " " << c.l << " " << c.s;
  }
}

TEST_F(ColourTest, LongDefinitionsAreSplitAfterThirtyNineEntries) {
  // Forty entries are one more than an instruction holds, which leaves a second instruction with a
  // single triple.
  std::vector<float> r(40, 1.0f), g(40, 0.5f), b(40, 0.0f);
  COTRGB(10, r, g, b, 40);
  const auto ins = instructions(recording().log);
  ASSERT_EQ(ins.size(), 2u);
  EXPECT_EQ(ins[0].words.size(), 2u + 3 * 39);
  EXPECT_EQ(ins[0].words[1], 10);
  EXPECT_THAT(ins[1].words, ElementsAre(instruction_word(11, 1, 4), 49, 255, 127, 0));
}

TEST_F(ColourTest, AComponentOutOfRangeIsReportedAndClamped) {
  const std::array<float, 2> r{1.2f, -0.1f}, g{0, 0}, b{0, 0};
  COTRGB(2, r, g, b, 2);
  const auto ins = instructions(recording().log);
  ASSERT_EQ(ins.size(), 1u);
  // Both entries travel in one instruction of length 1 + 2 * 3 = 7; red 1.2 becomes 1 and is sent
  // as 255, red -0.1 becomes 0.
  EXPECT_THAT(ins[0].words, ElementsAre(instruction_word(11, 1, 7), 2, 255, 0, 0, 0, 0, 0));
  EXPECT_THAT(output(), ::testing::ElementsAreArray(short_block(11, 3, 4, 201, 2, -9999)));
  EXPECT_EQ(seen().windups, 0);
}

TEST_F(ColourTest, IndexAndWidthAreSentOnEveryCall) {
  COTIND(7);
  // 0.25 is sent as 3 tenths, and the equal second call has to send it again.
  LINWID(0.25f);
  LINWID(0.25f);
  LINWID(25.6f);  // 256 tenths: reported, clamped to 255
  const auto ins = instructions(recording().log);
  ASSERT_EQ(ins.size(), 4u);
  EXPECT_THAT(ins[0].words, ElementsAre(instruction_word(11, 0, 1), 7));
  EXPECT_EQ(ins[1].words[0], instruction_word(12, 2, 3));
  EXPECT_EQ(ins[2].words[0], instruction_word(12, 2, 3));
  EXPECT_EQ(ins[3].words[0], instruction_word(12, 2, 255));
  // Compares just the element that carries the offending value, 256 as it was before clamping; the
  // zeros given for the other arguments do not matter.
  EXPECT_EQ(output()[5], short_block(0, 0, 0, 0, 0, 256)[5]);
  BGNPIC(2);
  // A new picture resets the attributes: colour index 1 and a width of 10 tenths, that is 1.0.
  EXPECT_EQ(grax_state().colour.index, 1);
  EXPECT_EQ(grax_state().colour.width, 10);
}

struct RealCase {
  float x;
  char form;
  std::int32_t m, n;
  const char* field;
  // The number of leading blanks, or -1 when the number does not fit and the field is filled with
  // stars.
  std::int32_t result;
};

TEST(NumberFormatTest, RealFields) {
  // Covers the awkward fits: 0.05 with three places loses its leading zero in a field of 4, 9.999
  // gains a digit by rounding to 10.00, and -2.5 without places rounds away from zero to -3.
  const RealCase cases[] = {
      {3.14159f, 'F', 2, 8, "    3.14", 4},
      {3.14159f, 'F', 2, 3, "***", -1},
      {0.05f, 'F', 3, 6, " 0.050", 1},
      {0.05f, 'F', 3, 4, ".050", 0},
      {0.0f, 'F', 2, 5, " 0.00", 1},
      {-123.456f, 'E', 3, 10, "-1.235E+02", 0},
      {-123.456f, 'E', 3, 9, "-.123E+03", 0},
      {-123.456f, 'E', 3, 8, "********", -1},
      {9.999f, 'F', 2, 6, " 10.00", 1},
      {-0.5f, 'F', 1, 5, " -0.5", 1},
      {0.000123f, 'E', 2, 9, " 1.23E-04", 1},
      {-2.5f, 'F', 0, 4, " -3.", 1},
  };
  for (const RealCase& c : cases) {
    // Filled with '?' so that a character the formatter leaves unwritten shows up in the
    // comparison.
    std::string field(static_cast<std::size_t>(c.n), '?');
    EXPECT_EQ(FMTREA(c.x, c.form, c.m, field), c.result) << c.x << c.form << c.m << " " << c.n;
    EXPECT_EQ(field, c.field) << c.x << c.form << c.m << " " << c.n;
  }
}

TEST(NumberFormatTest, IntegerFields) {
  struct Case {
    std::int32_t i, n;
    const char* field;
    std::int32_t result;
  };
  // The case of width 11 is the smallest 32-bit integer, whose magnitude has no positive
  // counterpart in the type.
  const Case cases[] = {{-255, 5, " -255", 1}, {12345, 4, "****", -1}, {0, 3, "  0", 2},
                        {-2147483647 - 1, 11, "-2147483648", 0}, {42, 2, "42", 0}};
  for (const Case& c : cases) {
    std::string field(static_cast<std::size_t>(c.n), '?');
    EXPECT_EQ(FMTINT(c.i, 10, field), c.result) << c.i;
    EXPECT_EQ(field, c.field) << c.i;
  }
}

}  // namespace
}  // namespace blm
