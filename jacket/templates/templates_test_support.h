// Test support for the template and end-cut writers and the concept choice:
// a new model on the element commands' fixture, builders of soil records,
// PIPE sections, virtual arrays and concepts, and a runner that writes one
// file through a writer and returns its lines.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_test_support.h"
#include "platform/fio/fio.h"

namespace blm::tmpl_test {

class TemplatesTest : public elem_test::ElementTest {
 protected:
  // A soil record (SCA record of KIND) with VALUES.
  static std::int32_t soil(std::int32_t kind, std::vector<float> values) {
    std::int32_t record = NONEPT(), status = 0;
    NEWSCA(NONEPT(), NONEPT(), kind, values.data(), static_cast<std::int32_t>(values.size()),
           record, status);
    EXPECT_EQ(status, 0);
    return record;
  }

  // A PIPE section of outer diameter OUTER and wall THICKNESS.
  static std::int32_t pipe(std::int32_t number, float outer, float thickness = 0.05f) {
    std::array<float, 29> values{};
    values[24] = outer - 2.0f * thickness;
    values[25] = outer;
    values[26] = thickness;
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, 2, 0, values.data(), static_cast<std::int32_t>(values.size()), pointer,
           status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // SECTION at both ends of element NUMBER.
  static void give(std::int32_t number, std::int32_t section) {
    PELIP(element_of(number), 1, 8, section);
    PELIP(element_of(number), 2, 8, section);
  }

  // A virtual array of POINTERS; its root.
  static std::int32_t varray(const std::vector<std::int32_t>& pointers) {
    std::int32_t slot = 0, status = 0;
    FIXARR(kTypeArray, NONEPT(), slot, status);
    EXPECT_EQ(status, 0);
    for (std::size_t i = 0; i < pointers.size(); ++i) {
      PUPARR(slot, static_cast<std::int32_t>(i + 1), pointers[i], status);
      EXPECT_EQ(status, 0);
    }
    std::int32_t root = NONEPT();
    RELARR(root, slot, status);
    EXPECT_EQ(status, 0);
    return root;
  }

  // A member (KIND 3) or pile (6) named NAME over the elements numbered
  // ELEMENTS, with one segment (kind 2 or 5) per element.
  static std::int32_t concept_of(std::string_view name, std::int32_t kind, std::int32_t role,
                                 const std::vector<std::int32_t>& elements) {
    std::int32_t name_record = NONEPT(), k = 0, status = 0;
    NEWNAM(name, static_cast<std::int32_t>(name.size()), name_record, k, status);
    EXPECT_EQ(status, 0);
    std::vector<std::int32_t> pointers;
    for (std::int32_t number : elements) pointers.push_back(element_of(number));
    std::int32_t record = NONEPT();
    NEWSCO(0, name_record, kind, role, NONEPT(), NONEPT(), NONEPT(),
           static_cast<std::int32_t>(pointers.size()), 0, varray(pointers), NONEPT(), record,
           status);
    EXPECT_EQ(status, 0);
    PNAMP(name_record, kTypeConcept, record);
    std::vector<std::int32_t> segments;
    for (std::int32_t e : pointers) {
      std::int32_t segment = NONEPT();
      NEWSCO(-1, NONEPT(), kind == 6 ? 5 : 2, 4, record, NONEPT(), NONEPT(), 1, 0, varray({e}),
             NONEPT(), segment, status);
      EXPECT_EQ(status, 0);
      segments.push_back(segment);
    }
    PDSCO1(record, varray(segments), NONEPT());
    return record;
  }

  // A pile (KIND 6) or member (3) of ROLE named P<NUMBER> over one new beam
  // NUMBER between two new nodes; with OUTER > 0 the beam gets a PIPE
  // section of that outer diameter.
  static void one_element_concept(std::int32_t number, float outer, std::int32_t kind,
                                  std::int32_t role) {
    node(2 * number, 0.0f, static_cast<float>(number), 0.0f);
    node(2 * number + 1, 0.0f, static_cast<float>(number), -10.0f);
    element(15, number, 2 * number, 2 * number + 1);
    if (outer > 0.0f) give(number, pipe(number, outer));
    concept_of("P" + std::to_string(number), kind, role, {number});
  }

  // Writes file NAME through WRITER on a newly opened unit and returns its
  // lines (a file of that name from an earlier case is removed first).
  std::vector<std::string> write_file(std::string_view name,
                                      const std::function<void(std::int32_t)>& writer) {
    std::filesystem::remove(path(name));
    std::int32_t unit = 20;
    while (fio::is_open(unit)) ++unit;
    fio::OpenSpec spec;
    const std::string file(name);
    spec.file = file;
    spec.status = "NEW";
    spec.form = "FORMATTED";
    EXPECT_EQ(fio::open(unit, spec), fio::kOk);
    writer(unit);
    EXPECT_EQ(fio::close(unit), fio::kOk);
    return file_lines(name);
  }

  // The line holding TEXT (empty when none does).
  static std::string line_with(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return line;
    return {};
  }

  // Index of the first line that begins with PREFIX (LINES.size() when
  // none does).
  static std::size_t index_of(const std::vector<std::string>& lines, std::string_view prefix) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind(prefix, 0) != 0) ++i;
    return i;
  }

  // The lines after the first one that begins with PREFIX are ROWS.
  static void expect_rows_after(const std::vector<std::string>& lines, std::string_view prefix,
                                const std::vector<std::string>& rows) {
    const std::size_t head = index_of(lines, prefix);
    ASSERT_LT(head + rows.size(), lines.size()) << prefix;
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(lines[head + 1 + i], rows[i]) << prefix << " + " << i + 1;
  }

  // The nine heading lines of the template of PROGRAM, "@date" standing for
  // the stamped line.
  static std::vector<std::string> heading(const std::string& program) {
    return {program + "     - Project: ",
            "C    ",
            "@date",
            "C    ",
            "C     ",
            "C     ** W A R N I N G",
            "C     ** This file is a template.",
            "C     ** It MUST be checked before " + program + " is executed.",
            "C     " + std::string(73, '-')};
  }

  // Compares LINES with EXPECTED line by line; an expected line "@date"
  // stands for the heading line with the date and time of PROGRAM's run.
  static void expect_lines(const std::vector<std::string>& lines,
                           const std::vector<std::string>& expected) {
    const std::regex stamp(
        R"(C   OPENED BY BELMOKAR:  \d\d-[A-Z]{3}-\d{4}     \d\d:\d\d:\d\d)");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (expected[i] == "@date") {
        EXPECT_TRUE(std::regex_match(lines[i], stamp)) << "line " << i + 1 << ": " << lines[i];
      } else {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
      }
    }
  }
};

}  // namespace blm::tmpl_test
