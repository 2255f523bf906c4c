// Test support for the summaries: beams and trusses with their section
// area and material density, node masses and boundary codes, and loads of
// every list made through the put/get routines.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm::summary_test {

using report_test::Row;

class SummaryTest : public report_test::ReportTest {
 protected:
  // Section NUMBER of KIND whose first property (the area) is AREA.
  static std::int32_t area_section(std::int32_t number, float area, std::int32_t kind = 2) {
    std::vector<float> values(16, 0.0f);
    values[0] = area;
    values.resize(static_cast<std::size_t>(section_values(kind) > 0 ? section_values(kind) : values.size()), 0.0f);
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, kind, 0, values.data(), static_cast<std::int32_t>(values.size()), pointer,
           status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Material NUMBER of KIND (1 isotropic) with density RHO.
  static std::int32_t density_material(std::int32_t number, float rho, std::int32_t kind = 1) {
    const std::array<float, 5> values = {2.1e11f, 0.3f, rho, 0.0f, 0.0f};
    std::int32_t pointer = NONEPT(), status = 0;
    NEWMAT(number, kind, values.data(), 5, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Section at both ends and material of element POINTER.
  static void give(std::int32_t element, std::int32_t section, std::int32_t material) {
    if (section != NONEPT()) {
      PELIP(element, 1, 8, section);
      PELIP(element, 2, 8, section);
    }
    if (material != NONEPT()) PELIP(element, 0, 7, material);
  }

  static void masses(std::int32_t number, std::array<float, 6> m) { PNODXR(node_of(number), m); }

  static std::int32_t codes(std::int32_t number, std::array<std::int32_t, 6> c) {
    std::int32_t p = NONEPT(), status = 0;
    NEWBND(0, c, NONEPT(), p, status);
    EXPECT_EQ(status, 0);
    PNODIP(node_of(number), 0, 2, p);
    return p;
  }

  // A load of load case LC on OWNER (owner class 1 whole structure, 2
  // node, 4 element) with load kind KIND, integers INTS and reals REALS.
  static std::int32_t load(std::int32_t lc, std::int32_t owner_class, std::int32_t owner,
                           std::int32_t kind, std::vector<std::int32_t> ints,
                           std::vector<float> reals) {
    const std::int32_t key[2] = {kind, 0};
    const auto ni = static_cast<std::int32_t>(ints.size());
    const auto nr = static_cast<std::int32_t>(reals.size());
    std::int32_t pointer = NONEPT(), status = 0;
    NEWLOD(lc, owner_class, owner, 2, key, ni, nr, pointer, status);
    EXPECT_EQ(status, 0);
    PLODAR(pointer, ni, ints.data(), nr, reals.data());
    return pointer;
  }

  // Gravity ACCEL in load case LC, element masses from the flexible part.
  static std::int32_t gravity(std::int32_t lc, std::array<float, 3> a, std::int32_t option = 0) {
    return load(lc, 1, NONEPT(), 1, {0, option}, {a[0], a[1], a[2]});
  }

  // Node forces and moments on node NUMBER; FORM 0 real (6 values).
  static std::int32_t node_force(std::int32_t lc, std::int32_t number, std::vector<float> v,
                                 std::int32_t form = 0) {
    v.resize(12, 0.0f);
    return load(lc, 2, node_of(number), 3, {form}, v);
  }

  // Beam load on element NUMBER: SUBTYPE 1 distributed, 2 point force;
  // the 14 reals V (padded with zeros).
  static std::int32_t beam_load(std::int32_t lc, std::int32_t number, std::int32_t subtype,
                                std::vector<float> v, std::int32_t form = 0,
                                std::int32_t reference = 0) {
    v.resize(14, 0.0f);
    return load(lc, 4, element_of(number), 4, {form, subtype, 6, 0, 0, 0, reference}, v);
  }

  // A load case's mark (attribute 217).
  static void mark(std::int32_t lc_number, std::int32_t value) {
    std::int32_t lc = NONEPT();
    GIPLCA(lc_number, lc);
    ASSERT_NE(lc, NONEPT());
    PLCADT(lc, 217, value);
  }

  // The lines after the page start, the main heading and the three
  // sub-heading lines of a print file, without the carriage-control column.
  std::vector<std::string> file_body(const std::function<void()>& body) {
    std::vector<std::string> lines = to_print_file(body);
    std::vector<std::string> rows;
    for (std::size_t k = 5; k < lines.size(); ++k)
      rows.push_back(lines[k].empty() ? "" : lines[k].substr(1));
    return rows;
  }

  // "xxx.xxxx": VALUE with 4 decimals as F format writes it.
  static std::string f4(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
  }
};

}  // namespace blm::summary_test
