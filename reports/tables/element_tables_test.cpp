// Element tables: basic data, local coordinate systems, eccentricities and
// hinges of small models.
#include "reports/tables/element_tables.h"

#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm {
namespace {

using report_test::Row;

// Checks the four element tables by building a small model, capturing what a routine prints and
// comparing it line by line with expected rows. The fixture supplies the shared nodes, makers for
// elements and sections, and the heading lines that with() puts before the rows. Whole lines are
// compared, so blank columns are tested as strictly as filled ones. The last two tests cover empty
// tables and calls that end the run.
class ElementTablesTest : public report_test::ReportTest {
 protected:
  // Nodes 1 (0, 0, 0), 2 (3, 0, 4), 3 (6, 0, 8), 4 (10, 0, 0), 5 (0, 5, 0).
  void five_nodes() {
    // MainDimensionBySectionKind calls this once per case and reuses the same node, element and
    // section numbers, so it has to begin from a fresh model.
    model_lines({});
    node(1, 0, 0, 0);
    // Nodes 1, 2 and 3 lie on one line in direction (0.6, 0, 0.8), 5 apart, since 3, 4 and 5 form
    // a right triangle. Lengths and axes in the expected rows follow from this.
    node(2, 3, 0, 4);
    node(3, 6, 0, 8);
    node(4, 10, 0, 0);
    node(5, 0, 5, 0);
  }

  // Takes any number of nodes, given by external number, and turns them into pointers with
  // node_of. The order of the list is the order of the element's ends.
  static std::int32_t element_n(std::int32_t type, std::int32_t number,
                                std::vector<std::int32_t> node_numbers) {
    std::vector<std::int32_t> nodes;
    for (std::int32_t n : node_numbers) nodes.push_back(node_of(n));
    std::int32_t pointer = NONEPT(), status = 0;
    NEWELB(type, number, 1, nodes.data(), static_cast<std::int32_t>(nodes.size()), pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Section NUMBER of KIND whose vector element AT (from 1) holds VALUE.
  static std::int32_t section_of_kind(std::int32_t number, std::int32_t kind, std::int32_t at,
                                      float value) {
    // 34 zeros leave room to set AT before the length is known; AT must lie within 1..34.
    std::vector<float> values(34, 0.0f);
    values[static_cast<std::size_t>(at - 1)] = value;
    // Fits the vector to the length section_values gives for the kind. Without a positive length,
    // as for a kind it does not know, all 34 values stay.
    values.resize(static_cast<std::size_t>(section_values(kind) > 0 ? section_values(kind) : values.size()), 0.0f);
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, kind, 0, values.data(), static_cast<std::int32_t>(values.size()), pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Sets both ends alike, although the basic table reads the section at end 1 only.
  static void give_section(std::int32_t element, std::int32_t section) {
    PELIP(element, 1, 8, section);
    PELIP(element, 2, 8, section);
  }

  // Gives six lines, so the first element row of a captured table has index 6.
  std::vector<std::string> heading(std::string_view third, std::string_view a, std::string_view b,
                                   std::string_view c) const {
    return {"", superelement_row(), std::string(third), std::string(a), std::string(b), std::string(c)};
  }

  static std::vector<std::string> with(std::vector<std::string> head,
                                       const std::vector<std::string>& rows) {
    head.insert(head.end(), rows.begin(), rows.end());
    return head;
  }

  // The texts are written out again because kBasicColumns is local to its source file; a change
  // there has to be repeated here.
  std::vector<std::string> basic_heading() const {
    return heading("", "EXT.    EL.    MAT.    SECT.   SECT.  SECT.   ELEMENT LENGTH",
                   "EL.     TYPE   NO.     NO.     TYPE   D H TH  FLEXIBLE PART  NODE 1  NODE 2",
                   "------- ------ ------- ------- ------ ------- -------------- ------- -------");
  }
};

TEST_F(ElementTablesTest, BasicElementRows) {
  five_nodes();
  const std::int32_t beam = element(15, 101, 1, 2);
  // Only this element gets a material, so the others also show that columns 16-22 stay blank
  // without one.
  PELIP(beam, 0, 7, material(5, 1, {2.1e11f, 0.3f, 7850.0f, 0.0f}));
  // A pipe's main dimension is vector value 26, so 0.5 appears as 0.50 with the two decimals
  // passed for letter A.
  give_section(beam, section_of_kind(7, 2, 26, 0.5f));
  const std::int32_t dummy = element(15, 102, 2, 3);
  // Attribute 211 set to 1 on a type 15 element brings the /N behind its name.
  PELIDT(dummy, 211, 1);
  give_section(dummy, section(8));
  // Three nodes need a second row, which holds node 3 alone, and the length stays blank because
  // only two-node elements have one.
  element_n(23, 103, {1, 4, 3});
  // A single node fills NODE 1 and leaves NODE 2 and the length blank.
  element_n(18, 104, {5});
  // Digit 0 selects every element, so all four are expected.
  const auto lines = to_window([] { PRIELB(3, 1, 24, "F", 2, "F", 6, 0, 0); });
  const std::vector<std::string> rows = {
      Row().right(1, 7, "101").put(9, "BEAS").right(16, 22, "5").right(24, 30, "7").put(32, "PIPE")
          .right(39, 45, "0.50").right(47, 60, "5.000000").right(62, 68, "1").right(70, 76, "2"),
      Row().right(1, 7, "102").put(9, "BEAS").put(14, "/N").right(24, 30, "8").put(32, "GEN.")
          .right(47, 60, "5.000000").right(62, 68, "2").right(70, 76, "3"),
      Row().right(1, 7, "103").put(9, "SECB").right(62, 68, "1").right(70, 76, "4"),
      Row().right(62, 68, "3"),
      Row().right(1, 7, "104").put(9, "GSPR").right(62, 68, "5"),
  };
  EXPECT_EQ(lines, with(basic_heading(), rows));
}

TEST_F(ElementTablesTest, MainDimensionBySectionKind) {
  struct Case {
    std::int32_t kind;
    std::int32_t at;
    std::string_view name;
    std::string_view shown;
  };
  // The cases take both special positions, 26 for PIPE and 1 for THICK., and both ends of the
  // range that uses 25, kinds 3 and 11.
  const Case cases[] = {
      {1, 25, "GEN.", ""},     {2, 26, "PIPE", "1.25"},   {3, 25, "I", "0.80"},
      {8, 1, "THICK.", "0.02"}, {10, 25, "L", "0.30"},    {11, 25, "DO-BO", "2.00"},
  };
  // The values run parallel to the cases. The 9.0 of the first must not appear: GEN. has no main
  // dimension, even with a value at position 25.
  const float values[] = {9.0f, 1.25f, 0.8f, 0.02f, 0.3f, 2.0f};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.kind);
    five_nodes();
    const std::int32_t beam = element(15, 1, 1, 4);
    give_section(beam, section_of_kind(3, c.kind, c.at, values[k]));
    const auto lines = to_window([] { PRIELB(3, 1, 24, "F", 2, "F", 6, 0, 0); });
    // Six heading lines and one row. It has to be an ASSERT, since the next check reads lines[6].
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], std::string(Row().right(1, 7, "1").put(9, "BEAS").right(24, 30, "3")
                                        .put(32, c.name).right(39, 45, c.shown)
                                        .right(47, 60, "10.000000").right(62, 68, "1")
                                        .right(70, 76, "4")));
  }
}

TEST_F(ElementTablesTest, LocalSystemsAndRemarks) {
  five_nodes();
  // Lies on the same point as node 1, so that element 107 has no length and no x axis can be
  // formed.
  node(6, 0, 0, 0);
  // With x = (0.6, 0, 0.8) and y = (0, 1, 0), z is x cross y = (-0.8, 0, 0.6); zero components are
  // blank in the expected row.
  element(15, 101, 1, 2);  // z computed
  const std::int32_t given = element(15, 102, 2, 3);
  // The given z is perpendicular to x, so y is z cross x = (0.8, 0, -0.6) and the remark is SPEC.
  PELZVC(given, 1, std::array<float, 3>{0.0f, 1.0f, 0.0f});
  const std::int32_t skew = element(15, 103, 1, 2);
  // The dot product of this z with x is 0.8, far beyond the tolerance of 0.001, hence ERR-O; the
  // axes are printed all the same.
  PELZVC(skew, 1, std::array<float, 3>{0.0f, 0.0f, 1.0f});  // not perpendicular to x
  const std::int32_t spring = element_n(18, 104, {5});
  // A quarter turn about z, stored axis by axis: x is (0, 1, 0) and y is (-1, 0, 0). The last
  // three values do not reach the table.
  const std::array<float, 12> turn{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
  std::int32_t t = NONEPT(), status = 0;
  NEWTRN(3, turn, t, status);
  // End 0 with code 3 is where PRIELL looks for the transformation of a one-node element.
  PELIP(spring, 0, 3, t);
  // Type 40 goes the transformation way despite its two nodes; having none, it shows GLOB.
  element(40, 105, 1, 5);
  // Neither a one-node element nor of type 15, 23 or 40, so it gets a row with nothing but NONE.
  element(10, 106, 4, 5);
  element(15, 107, 1, 6);  // both ends at the origin
  const auto lines = to_window([] { PRIELL(1, 1, 24, "F", 3, 0, 0, 0.001f); });
  const std::vector<std::string> rows = {
      Row().right(1, 7, "101").right(9, 10, "1").right(12, 17, "0.600").right(26, 31, "0.800")
          .right(40, 45, "1.000").right(54, 59, "-0.800").right(68, 73, "0.600").put(75, "CALC."),
      Row().right(1, 7, "102").right(9, 10, "1").right(12, 17, "0.600").right(26, 31, "0.800")
          .right(33, 38, "0.800").right(47, 52, "-0.600").right(61, 66, "1.000").put(75, "SPEC."),
      Row().right(1, 7, "103").right(9, 10, "1").right(12, 17, "0.600").right(26, 31, "0.800")
          .right(40, 45, "1.000").right(68, 73, "1.000").put(75, "ERR-O"),
      Row().right(1, 7, "104").right(9, 10, "1").right(19, 24, "1.000").right(33, 38, "-1.000")
          .right(68, 73, "1.000").put(75, "T   3"),
      Row().right(1, 7, "105").put(75, "GLOB."),
      Row().right(1, 7, "106").put(75, "NONE"),
      Row().right(1, 7, "107").right(9, 10, "1").put(75, "ERR-L"),
  };
  EXPECT_EQ(lines, with(heading("", "EXT.             LOCAL-X              LOCAL-Y              LOCAL-Z",
                                "EL.     ND   GX     GY     GZ     GX     GY     GZ     GX     GY     GZ    REM.",
                                "------- -- ------ ------ ------ ------ ------ ------ ------ ------ ------ -----"),
                        rows));
}

TEST_F(ElementTablesTest, EccentricitiesOddAndEvenEnds) {
  five_nodes();
  const std::int32_t beam = element(15, 101, 1, 2);
  element(15, 102, 2, 3);  // none: left out
  const std::int32_t curved = element_n(23, 103, {1, 4, 3});
  std::int32_t e1 = NONEPT(), e2 = NONEPT(), status = 0;
  NEWECC(1, 1, beam, NONEPT(), std::array<float, 6>{0.1f, -0.2f, 0.3f, 0, 0, 0}, e1, status);
  // Code 9 at end 2 puts the offsets in the even half, and the odd half of that row stays blank.
  PELIP(beam, 2, 9, e1);
  NEWECC(2, 1, curved, NONEPT(), std::array<float, 6>{1.0f, 0.0f, -2.5f, 0, 0, 0}, e2, status);
  // End 3 of three falls in the odd half of a second row, so the first row carries only the
  // numbers 103 and 3.
  PELIP(curved, 3, 9, e2);
  const auto lines = to_window([] { PRIELE(1, 1, 24, "F", 3, 0, 0); });
  const std::vector<std::string> rows = {
      Row().right(1, 7, "101").right(9, 14, "1").right(48, 56, "0.100").right(58, 66, "-0.200")
          .right(68, 76, "0.300"),
      Row().right(1, 7, "103").right(9, 14, "3"),
      Row().right(17, 25, "1.000").right(27, 35, "0.000").right(37, 45, "-2.500"),
  };
  EXPECT_EQ(lines, with(heading("OFFSETS IN SUPERELEMENT'S COORDINATE SY STEM, FROM NODE TO ELEMENT",
                                "EXT.    INT.    ECCENTRICITIES AT ODD NODES    ECCENTRICITIES  AT EVEN NODES",
                                "EL.     EL.         X         Y         Z          X         Y         Z",
                                "------- ------  --------- --------- ---------  --------- --------- ---------"),
                        rows));
}

TEST_F(ElementTablesTest, HingesOneLinePerEnd) {
  five_nodes();
  const std::int32_t first = element(15, 101, 1, 2);
  const std::int32_t second = element(15, 102, 2, 3);
  std::int32_t h1 = NONEPT(), h2 = NONEPT(), status = 0;
  // Kind 2 and system 2 give ESTIF and L. The -1 is the fourth value, so INFINITY starts at column
  // 12 + 10 * 3 = 42.
  NEWHNG(1, 2, 2, NONEPT(), std::array<float, 6>{0.5f, 0, 0, -1.0f, 0, 0}, h1, status);
  // Kind 1 and system 1 give DFIX and G, with all six values printed as numbers.
  NEWHNG(2, 1, 1, NONEPT(), std::array<float, 6>{1, 1, 1, 0, 0, 1}, h2, status);
  // With the hinge at end 2, the row of end 1 shows only the element number and the next row
  // starts with the end number.
  PELIP(first, 2, 10, h1);
  // With the hinge at end 1, the row of end 2 is wholly blank but still expected.
  PELIP(second, 1, 10, h2);
  const auto lines = to_window([] { PRIELH(1, 1, 24, "F", 3, 0, 0); });
  const std::vector<std::string> rows = {
      Row().right(1, 7, "101"),
      Row().right(9, 10, "2").right(12, 20, "0.500").right(22, 30, "0.000").right(32, 40, "0.000")
          .put(42, "INFINITY").right(52, 60, "0.000").right(62, 70, "0.000").put(72, "L")
          .put(75, "ESTIF"),
      Row().right(1, 7, "102").right(9, 10, "1").right(12, 20, "1.000").right(22, 30, "1.000")
          .right(32, 40, "1.000").right(42, 50, "0.000").right(52, 60, "0.000")
          .right(62, 70, "1.000").put(72, "G").put(75, "DFIX"),
      Row(),
  };
  EXPECT_EQ(lines, with(heading("", "EXT.                          H I N G E   V A L U E S",
                                "EL.     ND     TX        TY        TZ        RX        RY        RZ    CS CODE",
                                "------- -- --------- --------- --------- --------- --------- --------- -- -----"),
                        rows));
}

TEST_F(ElementTablesTest, EmptyTablesAfterTheSelection) {
  five_nodes();
  // The tag makes the tables empty in two ways. PRIELB and PRIELL ask for mark 0 and so select no
  // element; PRIELE and PRIELH ask for mark 1 and select this one, which has no eccentricity or
  // hinge.
  PELTG(element(15, 101, 1, 2), 1, 1);
  struct Case {
    void (*call)(std::int32_t screen);
    std::string_view message;
  };
  const Case cases[] = {
      {[](std::int32_t s) { PRIELB(3, s, 24, "F", 2, "F", 6, 1, 0); }, "BASIC ELEMENT TABLE IS EMPTY"},
      {[](std::int32_t s) { PRIELL(1, s, 24, "F", 3, 1, 0, 0.001f); },
       "LOCAL COORDINATE SYSTEM TABLE IS EMPTY"},
      {[](std::int32_t s) { PRIELE(1, s, 24, "F", 3, 1, 1); }, "ECCENTRICITY TABLE IS EMPTY"},
      {[](std::int32_t s) { PRIELH(1, s, 24, "F", 3, 1, 1); }, "HINGE TABLE IS EMPTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Screen 0 prints to the file and must stay silent; the message is expected on the window
    // only. The file run comes first so that its check is not met by the window's message.
    EXPECT_TRUE(to_print_file([&] { c.call(0); }).empty());
    EXPECT_FALSE(said(c.message));
    EXPECT_TRUE(to_window([&] { c.call(1); }).empty());
    EXPECT_TRUE(said(c.message));
  }
}

TEST_F(ElementTablesTest, FaultsEndTheRunUnderTheRoutinesName) {
  five_nodes();
  // Kind 12 lies just outside the known kinds. The mode cases below do not reach this section,
  // since each routine checks its mode before walking the elements.
  give_section(element(15, 101, 1, 2), section_of_kind(4, 12, 25, 1.0f));
  struct Case {
    void (*call)();
    const char* name;
  };
  // A mode a caller may not give.
  const Case cases[] = {
      {[] { PRIELB(1, 1, 24, "F", 2, "F", 6, 0, 0); }, "PRIELB"},
      {[] { PRIELL(3, 1, 24, "F", 3, 0, 0, 0.001f); }, "PRIELL"},
      {[] { PRIELE(3, 1, 24, "F", 3, 0, 0); }, "PRIELE"},
      {[] { PRIELH(2, 1, 24, "F", 3, 0, 0); }, "PRIELH"},
  };
  // EXPECT_EXIT runs the call in a child process, so the loop goes on after a run has ended. It
  // matches what the child writes to stderr, which is why the output is sent there first.
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          program_test::output_to_stderr();
          c.call();
        },
        ::testing::ExitedWithCode(1), std::string("SYSTEM ERROR IN ROUTINE: ") + c.name)
        << c.name;
  }
  // A section of a kind no road makes is a damaged model file, its kind
  // named.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        PRTHDG(1);
        PRIELB(3, 1, 24, "F", 2, "F", 6, 0, 0);
      },
      ::testing::ExitedWithCode(1),
      ::testing::AllOf(::testing::HasSubstr("THE MODEL FILE IS DAMAGED"), ::testing::HasSubstr("SCTKD  =         12"),
                       ::testing::Not(::testing::HasSubstr("SYSTEM ERROR"))));
}

}  // namespace
}  // namespace blm
