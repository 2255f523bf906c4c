// PROPERTY SECTION and CHANGE SECTION: numbers, types, the records made and
// rewritten, and the refusals.
#include "modelling/properties/sections.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "modelling/properties/sectcalc.h"

namespace blm {
namespace {

using program_test::ProgramTest;

// A section record as read back.
struct Section {
  std::int32_t number = 0, kind = 0, extra = 0, count = 0;
  std::vector<float> values;
};

class SectionCommandTest : public ProgramTest {
 protected:
  void open_with(std::vector<std::string> lines) {
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
  }

  void section_command(std::int32_t mode) { SECTCM(mode); }

  static std::int32_t sections() {
    std::int32_t n = 0;
    NUMSCT(n);
    return n;
  }

  static Section read(std::int32_t number) {
    std::int32_t pointer = -1;
    GIPSCT(number, pointer);
    Section s;
    if (pointer == -1) return s;
    s.values.assign(100, -1.0f);
    s.count = 100;
    GSCTP(pointer, s.number, s.kind, s.extra, s.values.data(), s.count);
    s.values.resize(static_cast<std::size_t>(s.count));
    return s;
  }

  static void make(std::int32_t number, std::int32_t kind, std::int32_t extra,
                   const std::vector<float>& values) {
    std::int32_t pointer = -1, status = 0;
    NEWSCT(number, kind, extra, values.data(), static_cast<std::int32_t>(values.size()), pointer,
           status);
    ASSERT_EQ(status, 0);
  }

  static int count(std::string_view text) {
    int n = 0;
    for (const std::string& line : cmdin_test::window().lines)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(SectionCommandTest, EndAtTheFirstQuestionDefinesNothing) {
  open_with({"END"});
  section_command(0);
  EXPECT_EQ(sections(), 0);
}

TEST_F(SectionCommandTest, SectionsTakeTheirTypesKindsAndCounts) {
  // Section 1 a PIPE (the default type), 7 a BAR, then the default number
  // 8 (one past the highest made) a GENERAL.
  open_with({"1", "", "2", "0.1", "", "",                                 //
             "7", "BAR", "2", "2", "2", "", "",                           //
             "", "GENERAL", "1", "2", "3", "4", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
             "END"});
  section_command(0);
  EXPECT_EQ(sections(), 3);
  EXPECT_EQ(command_state().next_section, 9);

  const Section pipe = read(1);
  EXPECT_EQ(pipe.kind, 2);
  EXPECT_EQ(pipe.extra, 0);
  ASSERT_EQ(pipe.count, 29);
  EXPECT_FLOAT_EQ(pipe.values[24], 1.8f);  // inner diameter
  EXPECT_FLOAT_EQ(pipe.values[25], 2.0f);
  EXPECT_FLOAT_EQ(pipe.values[26], 0.1f);
  for (std::size_t i = 14; i < 24; ++i) EXPECT_EQ(pipe.values[i], 0.0f) << "value " << i + 1;

  const Section bar = read(7);
  EXPECT_EQ(bar.kind, 7);
  ASSERT_EQ(bar.count, 29);
  EXPECT_FLOAT_EQ(bar.values[0], 4.0f);   // area of the 2 x 2 bar
  EXPECT_FLOAT_EQ(bar.values[1], 2.256f);  // square bar torsion 0.141 H^4
  EXPECT_FLOAT_EQ(bar.values[15], 1.0f);   // centroid height

  const Section general = read(8);
  EXPECT_EQ(general.kind, 1);
  ASSERT_EQ(general.count, 14);
  EXPECT_EQ(general.values[3], 4.0f);
}

TEST_F(SectionCommandTest, IllegalAndExistingNumbersAreAskedAgain) {
  // 0 and -3 are below the range; 10,000,000 (integer control parameter
  // 118) is its top, one more is beyond what the command input reads.
  const std::vector<std::string> general = {"GENERAL", "1", "1", "1", "1", "0", "0", "0",
                                            "0",       "0", "0", "0", "0", "0", "0"};
  std::vector<std::string> lines = {"0", "-3", "10000001", "10000000"};
  lines.insert(lines.end(), general.begin(), general.end());
  lines.push_back("4");
  lines.insert(lines.end(), general.begin(), general.end());
  lines.push_back("4");
  lines.push_back("END");
  open_with(lines);
  section_command(0);
  EXPECT_EQ(count("SECTION      0 IS OUTSIDE LEGAL RANGE"), 1);
  EXPECT_EQ(count("SECTION     -3 IS OUTSIDE LEGAL RANGE"), 1);
  EXPECT_EQ(count("?10000001?"), 1);
  EXPECT_EQ(count("SECTION      4 ALREADY DEFINED"), 1);
  EXPECT_EQ(sections(), 2);
  EXPECT_EQ(read(10000000).kind, 1);
  EXPECT_EQ(read(4).kind, 1);
  EXPECT_EQ(command_state().next_section, 10000001);
}

TEST_F(SectionCommandTest, ItemsOnOneLineAreSeparatedBySemicolons) {
  // What is left of an item up to ";" is skipped before the next number.
  open_with({"1 PIPE 2 0.1 1 1 EXTRA ; 2 BAR 1 1 1 1 1", "END"});
  section_command(0);
  EXPECT_EQ(read(1).kind, 2);
  EXPECT_EQ(read(2).kind, 7);
  EXPECT_EQ(count("ILLEGAL"), 0);
}

TEST_F(SectionCommandTest, AbortedDialogLeavesTheSectionUndefined) {
  open_with({"3", "I", "10", "5", ".."});
  section_command(0);
  EXPECT_EQ(sections(), 0);
  EXPECT_EQ(command_state().next_section, 1);
}

TEST_F(SectionCommandTest, ChangePipeOffersTheStoredValuesAndKeepsTheKind) {
  // No default number for CHANGE: the blank answer is asked again.
  open_with({"", "5", "", "0.2", "", "", "END"});
  std::vector<float> v(29, 0.0f);
  v[24] = 1.8f;
  v[25] = 2.0f;
  v[26] = 0.1f;
  v[27] = 1.5f;
  v[28] = 1.0f;
  make(5, 2, 3, v);
  section_command(1);
  const auto lines = out_lines();
  EXPECT_TRUE(program_test::has_line(lines, " OUTER DIAMETER? /2.0/"));
  EXPECT_TRUE(program_test::has_line(lines, " WALL THICKNESS? /0.1/"));
  EXPECT_TRUE(program_test::has_line(lines, "SHEAR AREA IN Y-DIRECTION? /1.5/"));
  EXPECT_EQ(count("CHANGE OF SECTION TYPE"), 1);
  EXPECT_EQ(count("    PIPE"), 1);
  const Section s = read(5);
  EXPECT_EQ(s.kind, 2);
  EXPECT_EQ(s.extra, 3);  // the third integer is written back as read
  ASSERT_EQ(s.count, 29);
  EXPECT_FLOAT_EQ(s.values[26], 0.2f);
  EXPECT_FLOAT_EQ(s.values[24], 1.6f);
  EXPECT_FLOAT_EQ(s.values[27], 1.5f);
  std::array<float, 36> want{};
  SCTPIP(std::span<const float>(s.values).subspan(24, 5), want);
  EXPECT_EQ(s.values[0], want[0]);
  EXPECT_EQ(s.values[9], want[9]);
}

TEST_F(SectionCommandTest, ChangeOfAnUndefinedSectionIsAskedAgain) {
  open_with({"", "9", "END"});
  section_command(1);
  EXPECT_EQ(count("SECTION      9 UNDEFINED"), 1);
  EXPECT_EQ(sections(), 0);
}

// A GENERAL section of 10 values or of 40 is a damaged model file (the
// kind fixes 14; files of other programs and versions are refused at
// their opening): CHANGE stops there and changes nothing.
TEST_F(SectionCommandTest, AStoredCountOtherThanTheKindsIsDamage) {
  for (const std::int32_t n : {10, 40}) {
    SCOPED_TRACE(n);
    EXPECT_EXIT(
        {
          open_with({"6", "END"});
          make(6, 1, 0, std::vector<float>(static_cast<std::size_t>(n), 1.0f));
          section_command(1);
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::HasSubstr("THE MODEL FILE IS DAMAGED"),
                         ::testing::ContainsRegex("SCTKD *= *1 <> NVAL *= *" + std::to_string(n))));
  }
}

TEST_F(SectionCommandTest, ThicknessAndTOnPlateSectionsCannotBeChanged) {
  open_with({"3", "4", "END"});
  make(3, 8, 0, {1});
  std::vector<float> tee(31, 0.0f);
  std::copy_n(std::array<float, 4>{4, 5, 6, 7}.begin(), 4, tee.begin());
  make(4, 9, 0, tee);
  section_command(1);
  EXPECT_EQ(count("CANNOT CHANGE THIS SECTION TYPE"), 2);
  EXPECT_EQ(read(3).values, (std::vector<float>{1}));
  EXPECT_EQ(read(4).values, tee);
}

TEST_F(SectionCommandTest, AbortedChangeLeavesTheSectionAsItWas) {
  open_with({"2", "", "", ".."});
  std::vector<float> v(32, 0.0f);
  const float dims[] = {10, 1, 5, 1, 5, 1, 1, 1};
  std::copy(std::begin(dims), std::end(dims), v.begin() + 24);
  make(2, 3, 0, v);
  section_command(1);
  EXPECT_EQ(count("    I"), 1);
  EXPECT_EQ(read(2).values, v);
}

}  // namespace
}  // namespace blm
