// Test support for the interface-file reader: a new model (element-command
// fixture) whose super element is 1, interface files written record by
// record with the card writer in the test's folder, the reader run over
// them, and the data area of one record for the handlers called alone.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/reader/element_readers.h"
#include "exchange/reader/node_readers.h"
#include "exchange/reader/property_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/upper_seam.h"
#include "modelling/elements/elem_test_support.h"
#include "runtime/records/records.h"
#include "runtime/util/units.h"

namespace blm::reader_test {

inline constexpr std::int32_t kUnit = 10;
inline constexpr float kTolerance = 0.001f;

// One record of a test file: its name, values and text lines.
struct Rec {
  std::string name;
  std::vector<float> values;
  std::vector<std::string> texts = {};
};

inline Rec ident(float level = 1, float type = 1) { return {"IDENT", {level, type, 3, 0}}; }
inline Rec iend() { return {"IEND", {0, 0, 0, 0}}; }

// A "GBEAMG" of section S whose area and moments of inertia are 1, with
// all 16 values the writer writes.
inline Rec general_beam(float s) { return {"GBEAMG", {s, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}; }

// IDENT, BODY and IEND.
inline std::vector<Rec> file_of(std::vector<Rec> body) {
  std::vector<Rec> all = {ident()};
  all.insert(all.end(), body.begin(), body.end());
  all.push_back(iend());
  return all;
}

// The data area of one record (values from 1) and its count.
struct Data {
  std::array<float, kReaderDataLength> area{};
  std::int32_t count = 0;
  Data(std::initializer_list<float> values) {
    for (float v : values) area[static_cast<std::size_t>(count++)] = v;
    count = (count + 3) / 4 * 4;
  }
  std::span<float> span() { return area; }
};

class ReaderTest : public elem_test::ElementTest {
 protected:
  void SetUp() override {
    elem_test::ElementTest::SetUp();
    model_lines({});
    reader::reset_reader_cache();
    reset_record_reader();
  }
  void TearDown() override {
    std::int32_t status = 0;
    CLSIFL(kUnit, status);
    reset_exchange_upper_seam();
    reader::reset_reader_cache();
    elem_test::ElementTest::TearDown();
  }

  // Writes RECORDS as the card images of file NAME.
  void write_file(const std::vector<Rec>& records, const std::string& name = "T1.FEM") {
    constexpr std::int32_t out = 11;
    std::int32_t status = 0;
    OPNFIL(out, "", name, "", "NEW", "FORMATTED", status);
    ASSERT_EQ(status, 0);
    std::int32_t cards = 0;
    for (const Rec& r : records) {
      std::vector<float> values = r.values;
      values.resize((values.size() + 3) / 4 * 4 + 4, 0.0f);
      WRICRD(out, 1, r.name, values, static_cast<std::int32_t>(r.values.size()), r.texts, cards,
             status);
      ASSERT_EQ(status, 0) << r.name;
    }
    CLSIFL(out, status);
  }

  // Runs the reader over file NAME for super element SUPNO.
  void read(const std::string& name = "T1.FEM", std::int32_t supno = 1) {
    std::int32_t status = 0;
    CLSIFL(kUnit, status);
    OPNOLD(kUnit, "", name, "", "OLD", "FORMATTED", status);
    ASSERT_EQ(status, 0);
    REASUP(2, kTolerance, kUnit, supno, 1, complete_, abort_);
  }
  void read_records(const std::vector<Rec>& records) {
    write_file(records);
    read();
  }

  // Model look-ups.
  static std::int32_t node_number(std::int32_t internal) {
    std::int32_t node = NONEPT();
    GSQNOD(internal, node);
    return node;
  }
  static std::int32_t element_number(std::int32_t internal) {
    std::int32_t element = NONEPT();
    GSQEL(internal, element);
    return element;
  }
  static std::array<std::int32_t, 6> boundary_codes(std::int32_t node) {
    std::array<std::int32_t, 6> codes{};
    std::int32_t boundary = NONEPT();
    GNODIP(node, 0, 2, boundary);
    if (boundary == NONEPT()) return {9, 9, 9, 9, 9, 9};
    std::int32_t number = 0, chain = NONEPT();
    GBNDP(boundary, number, codes, chain);
    return codes;
  }

  std::int32_t complete_ = -1;
  std::int32_t abort_ = -1;
};

// Nodes 1..N (internal numbers 1..N, external 10, 20, ...) with all six
// degrees of freedom, at x = 0, 1, 2, ...
inline std::vector<Rec> nodes_records(std::int32_t n) {
  std::vector<Rec> out;
  for (std::int32_t i = 1; i <= n; ++i) out.push_back({"GNODE", {10.0f * i, float(i), 6, 123456}});
  for (std::int32_t i = 1; i <= n; ++i) out.push_back({"GCOORD", {float(i), float(i - 1), 0, 0}});
  return out;
}

}  // namespace blm::reader_test
