// Tests of the section and name records: the record of each section kind
// with its dimensions (two kinds in their own order), "GBEAMG" with the
// beam properties, "TDSECT" with name and description lines, thickness
// sections and the warning for a non-positive thickness in use.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/section_records.h"
#include "exchange/writer/writer_test_support.h"

namespace blm::writer_test {
namespace {

class SectionRecordsTest : public WriterTest {
 protected:
  // Section NUMBER of KIND with 23 + N parameters (a general beam its 14):
  // the beam properties 1..14 are 0.5, 1.5, ..., the dimensions from 25 on
  // 101, 102, ...
  static std::int32_t section_of_kind(std::int32_t number, std::int32_t kind, std::int32_t n) {
    std::vector<float> p(static_cast<std::size_t>(kind == 1 ? 14 : 23 + n), 0.0f);
    for (std::size_t k = 0; k < 14; ++k) p[k] = 0.5f + static_cast<float>(k);
    for (std::size_t k = 24; k < p.size(); ++k) p[k] = 77.0f + static_cast<float>(k);  // 25 -> 101
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, kind, 0, p.data(), static_cast<std::int32_t>(p.size()), pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  static std::int32_t thickness(std::int32_t number, float t) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, 8, 0, &t, 1, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  // Gives SECTION the name TEXT with DESCRIPTIONS lines "LINE 1", ...
  static void name(std::int32_t section, std::string_view text, int descriptions) {
    std::int32_t record = NONEPT(), k = 0, status = 0;
    NEWNAM(text, static_cast<std::int32_t>(text.size()), record, k, status);
    ASSERT_EQ(status, 0);
    PSCTIP(section, 115, record);
    std::int32_t previous = NONEPT();
    for (int d = 1; d <= descriptions; ++d) {
      const std::string line = "LINE " + std::to_string(d);
      std::int32_t description = NONEPT();
      NEWDES(line, static_cast<std::int32_t>(line.size()), description, status);
      ASSERT_EQ(status, 0);
      if (previous == NONEPT())
        PNAMDS(record, description);
      else
        PNXDES(previous, description);
      previous = description;
    }
  }
  void write_sections() {
    write([&] { WSECT(values_, 599, kUnit, 1, "BELMOKAR", 8, cards_, status_); });
  }
  static std::vector<double> beam_properties(double number) {
    std::vector<double> v = {number, 0.0};
    for (int k = 0; k < 14; ++k) v.push_back(0.5 + k);
    return v;
  }
  static std::string text_line(std::string_view text) {
    std::string line = "        " + std::string(text);
    line.resize(72, ' ');
    return line;
  }
};

// A pipe: "GPIPE" with its five dimensions, "GBEAMG" with 0.0 and the
// fourteen beam properties, then its name record.
TEST_F(SectionRecordsTest, PipeWithItsBeamPropertiesAndName) {
  const std::int32_t pipe = section_of_kind(7, 2, 6);
  name(pipe, "LEG", 0);
  write_sections();
  EXPECT_EQ(status_, 0);
  std::vector<std::string> expected = record("GPIPE", {7, 101, 102, 103, 104, 105});
  for (const std::string& c : record("GBEAMG", beam_properties(7))) expected.push_back(c);
  expected.push_back(card("TDSECT", {4, 7, 103, 0}));
  expected.push_back(text_line("LEG"));
  EXPECT_EQ(lines_, expected);
}

// The dimensions in stored order, except the bar (second and third
// exchanged) and the double-bottom kind.
TEST_F(SectionRecordsTest, DimensionsOfEveryKind) {
  struct Case {
    std::int32_t kind;
    const char* record;
    std::vector<double> dimensions;
  };
  const Case cases[] = {
      {3, "GIORH", {101, 102, 103, 104, 105, 106, 107, 108}},
      {4, "GUSYI", {101, 102, 103, 104, 105, 106, 107, 108, 109, 110}},
      {5, "GCHAN", {101, 102, 103, 104, 105, 106, 107, 108}},
      {6, "GBOX", {101, 102, 103, 104, 105, 106, 107}},
      {7, "GBARM", {101, 103, 102, 104, 105}},
      {9, "GTONP", {101, 102, 103, 104, 105, 106, 107}},
      {10, "GLSEC", {101, 102, 103, 104, 105, 106, 107}},
      {11, "GDOBO", {101, 102, 105, 104, 103, 106, 107}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    model_lines({});
    section_of_kind(3, c.kind, static_cast<std::int32_t>(c.dimensions.size()) + 1);
    write_sections();
    std::vector<double> values = {3};
    values.insert(values.end(), c.dimensions.begin(), c.dimensions.end());
    std::vector<std::string> expected = record(c.record, values);
    for (const std::string& line : record("GBEAMG", beam_properties(3))) expected.push_back(line);
    EXPECT_EQ(lines_, expected);
  }
}

// A general beam section is its "GBEAMG" alone, name or not.
TEST_F(SectionRecordsTest, GeneralBeamSectionHasOnlyItsBeamRecord) {
  const std::int32_t general = section_of_kind(2, 1, 0);
  name(general, "GEN", 0);
  write_sections();
  EXPECT_EQ(lines_, record("GBEAMG", beam_properties(2)));
}

// At most four description lines: the code is 100 x 4 + 64.
TEST_F(SectionRecordsTest, NameRecordKeepsFourDescriptionLines) {
  const std::int32_t pipe = section_of_kind(1, 2, 6);
  name(pipe, "BRACE-A", 6);
  write_sections();
  const std::vector<std::string> tail(lines_.end() - 6, lines_.end());
  EXPECT_EQ(tail, (std::vector<std::string>{card("TDSECT", {4, 1, 107, 464}), text_line("BRACE-A"),
                                            text_line("LINE 1"), text_line("LINE 2"),
                                            text_line("LINE 3"), text_line("LINE 4")}));
}

// "GELTH" with the thickness; a non-positive thickness that an element
// uses is reported once however many such sections there are.
TEST_F(SectionRecordsTest, ThicknessSectionsAndTheirWarning) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  const std::int32_t plate = element(15, 1, 1, 2);
  thickness(1, 0.02f);
  const std::int32_t zero = thickness(2, 0.0f);
  const std::int32_t negative = thickness(3, -1.0f);
  PELIP(plate, 1, 8, zero);
  const std::int32_t other = element(15, 2, 2, 3);
  PELIP(other, 1, 8, negative);
  write_sections();
  EXPECT_EQ(lines_, (std::vector<std::string>{card("GELTH", {1, 0.02, 0, 0}),
                                              card("GELTH", {2, 0, 0, 0}),
                                              card("GELTH", {3, -1, 0, 0})}));
  EXPECT_EQ(times_said("NON-POSITIVE THICKNESS DEFINED"), 1);
  EXPECT_TRUE(said("SOME ELEMENTS MAY BE WITHOUT THICKNESS"));
}

TEST_F(SectionRecordsTest, UnusedZeroThicknessIsNotReported) {
  thickness(4, 0.0f);
  write_sections();
  EXPECT_FALSE(said("NON-POSITIVE THICKNESS"));
}

}  // namespace
}  // namespace blm::writer_test
