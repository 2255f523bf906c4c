// Test support for the put/get tests: fresh libraries, engine and layout
// for this program ("QY5048", R = P = 1, C = 4), a model file in a folder
// of its own per test, and a way to close and reopen it as a later run
// would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeldb/engine/testing.h"
#include "modeldb/putget/putget.h"

namespace blm::pgtest {

inline constexpr std::int32_t kNone = -1;

class PutGetTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    reset_bspline_type_seam();
    layout();
  }
  // The layout of PROGRAM with widths R and P.
  void layout(std::string_view program = "QY5048", std::int32_t r = 1, std::int32_t p = 1) {
    NCMINI(program, 66001, 100, 100, r, p, 4);
  }
  std::string path(const std::string& name = "model.mod") const { return dir_.file(name); }
  // A fresh engine (as at the start of a later run).
  void start_engine() { enginetest::start_engine(buffers()); }

  // A new model file with super element (1, 1) current and hung in the tree.
  void fresh_model(const std::string& name = "model.mod") {
    open_file(name, true);
    std::int32_t status = -99, isuin = 0;
    NEWSEL(1, 1, status);
    ASSERT_EQ(status, 0);
    CURSEL(1, 1, status);
    ASSERT_EQ(status, 0);
    NEWASU(0, 1, isuin, status);
    ASSERT_EQ(status, 0);
  }
  // Opens NAME as a model file (new or existing); owner and version in
  // owner_ and version_.
  void open_file(const std::string& name, bool fresh) {
    ASSERT_EQ(enginetest::open_model(kUnit, path(name), fresh ? "REPLACE" : "OLD"), 0);
    owner_.assign(20, ' ');
    std::int32_t status = -99;
    NPGFIL(kUnit, -1, fresh ? 1 : 0, owner_, version_, status);
    ASSERT_EQ(status, 0);
  }
  // Saves and closes the model file, starts engine and layout afresh and
  // opens the file again with super element (1, 1) current.
  void reopen(const std::string& name = "model.mod") {
    close_file();
    start_engine();
    layout();
    open_file(name, false);
    std::int32_t status = -99;
    CURSEL(1, 1, status);
    ASSERT_EQ(status, 0);
  }
  void close_file() {
    SAVFIL();
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
  }

  // Small conveniences.
  std::int32_t node(std::int32_t n, float x = 0, float y = 0, float z = 0) {
    const std::array<float, 3> xyz{x, y, z};
    std::int32_t p = kNone, status = -99;
    NEWNDN(n, xyz, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }
  std::int32_t beam(std::int32_t number, std::int32_t n1, std::int32_t n2,
                    std::int32_t eltype = 15) {
    const std::int32_t nodes[2] = {n1, n2};
    std::int32_t p = kNone, status = -99;
    NEWELB(eltype, number, 1, nodes, 2, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }
  std::int32_t internal_number(std::int32_t node_pointer) {
    std::int32_t v = 0;
    GNODID(node_pointer, 201, v);
    return v;
  }
  std::int32_t link_count(std::int32_t node_pointer) {
    std::int32_t v = 0;
    GNODID(node_pointer, 202, v);
    return v;
  }

  std::string owner_;
  std::int32_t version_ = 0;
};

// The members of data type DTYPE (10 nodes, 20 elements) of SET, as
// pointers in the set's order.
inline std::vector<std::int32_t> set_members(std::int32_t set, std::int32_t dtype) {
  std::vector<std::int32_t> found;
  OPNSET(set);
  SELSET(set, dtype);
  for (;;) {
    std::int32_t isutp = 0, isuin = 0, type = 0, member = NONEPT();
    GNXSEL(set, isutp, isuin, type, member);
    if (member == NONEPT()) break;
    found.push_back(member);
  }
  CLSSET(set);
  return found;
}

}  // namespace blm::pgtest
