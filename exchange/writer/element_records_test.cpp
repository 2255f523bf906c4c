// Tests of the element connectivity records: "GELMNT1" column by column,
// the plane types of a plane model with the elements that have none, and
// the nodes no element uses.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/element_records.h"
#include "exchange/writer/writer_test_support.h"

namespace blm::writer_test {
namespace {

class ElementRecordsTest : public WriterTest {
 protected:
  // An element of TYPE numbered NUMBER over the nodes numbered NODES.
  static std::int32_t element_of_type(std::int32_t type, std::int32_t number,
                                      std::vector<std::int32_t> nodes) {
    std::vector<std::int32_t> pointers;
    for (std::int32_t n : nodes) pointers.push_back(node_of(n));
    std::int32_t pointer = NONEPT(), status = 0;
    NEWELB(type, number, 1, pointers.data(), static_cast<std::int32_t>(pointers.size()), pointer,
           status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  void nodes(std::int32_t count) {
    for (std::int32_t n = 1; n <= count; ++n) node(10 * n, static_cast<float>(n), 0.0f, 0.0f);
  }
  void write_elements(std::int32_t option, std::int32_t dimension) {
    write([&] {
      WGELM1(values_, 599, option, dimension, kUnit, 1, unconnected_, count_, status_);
    });
  }
  std::int32_t unconnected_ = -1;
  std::int32_t count_ = -1;
};

// External number, internal number, type, additional type information,
// then the internal numbers of the nodes padded with zeros to whole cards.
TEST_F(ElementRecordsTest, ConnectivityOfTwoAndSixNodeElements) {
  nodes(6);
  const std::int32_t beam = element_of_type(15, 500, {60, 10});
  PELIDT(beam, 211, 1);
  element_of_type(6, 7, {10, 20, 30, 40, 50, 60});
  write_elements(2, 3);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(unconnected_, -1);  // untouched: every node is used
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        card("GELMNT1", {500, 1, 15, 1}), card("", {6, 1, 0, 0}),
                        card("GELMNT1", {7, 2, 6, 0}), card("", {1, 2, 3, 4}),
                        card("", {5, 6, 0, 0}),
                    }));
}

TEST_F(ElementRecordsTest, OptionOneWritesTheInternalNumberFirst) {
  nodes(2);
  element_of_type(15, 500, {10, 20});
  write_elements(1, 3);
  EXPECT_EQ(lines_.front(), card("GELMNT1", {1, 1, 15, 0}));
}

// A plane model writes the plane types and leaves out, with a message,
// the elements that have none.
TEST_F(ElementRecordsTest, PlaneModelWritesThePlaneTypes) {
  nodes(3);
  element_of_type(15, 1, {10, 20});
  element_of_type(10, 2, {20, 30});
  element_of_type(16, 3, {10, 30});
  write_elements(2, 2);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"GELMNT1", "GELMNT1"}));
  EXPECT_EQ(lines_[0], card("GELMNT1", {1, 1, 2, 0}));
  EXPECT_EQ(lines_[2], card("GELMNT1", {2, 2, 46, 0}));
  EXPECT_TRUE(said("ELEMENT        3 HAS NO CORRESPONDING 2D TYPE"));
  EXPECT_FALSE(said("ELEMENTS HAVE NO CORRESPONDING 2D TYPE"));
}

TEST_F(ElementRecordsTest, PlaneTypesOfTheTable) {
  const std::array<std::pair<std::int32_t, std::int32_t>, 16> table = {{
      {0, 0}, {2, 2}, {3, 35}, {9, 34}, {10, 46}, {15, 2}, {18, 47}, {34, 34},
      {35, 35}, {41, 41}, {42, 42}, {46, 46}, {47, 47}, {16, -1}, {49, -1}, {50, -1},
  }};
  for (auto [type, plane] : table) EXPECT_EQ(plane_type(type), plane) << type;
  EXPECT_EQ(plane_type(-1), -1);
}

// Seven elements without a plane type: five reported by number, then the
// count.
TEST_F(ElementRecordsTest, ManyElementsWithoutPlaneTypeAreCounted) {
  nodes(2);
  for (std::int32_t e = 1; e <= 7; ++e) element_of_type(16, e, {10, 20});
  write_elements(2, 2);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(times_said("HAS NO CORRESPONDING 2D TYPE"), 5);
  EXPECT_TRUE(said("ELEMENT        5 HAS NO CORRESPONDING 2D TYPE"));
  EXPECT_FALSE(said("ELEMENT        6 HAS NO"));
  EXPECT_TRUE(said("     7 ELEMENTS HAVE NO CORRESPONDING 2D TYPE"));
}

// Nodes no element uses: each of the first five by number, then the count.
TEST_F(ElementRecordsTest, UnconnectedNodesAreReported) {
  nodes(2);
  node(99, 9, 9, 9);
  element_of_type(15, 1, {10, 20});
  write_elements(2, 3);
  EXPECT_EQ(unconnected_, 1);
  EXPECT_TRUE(said("NODE       99 IS NOT CONNECTED TO ANY ELEMENT"));
  EXPECT_FALSE(said("NODES ARE NOT CONNECTED"));

  model_lines({});
  for (std::int32_t n = 1; n <= 8; ++n) node(n, static_cast<float>(n), 0, 0);
  element_of_type(15, 1, {1, 2});
  unconnected_ = 0;
  write_elements(2, 3);
  EXPECT_EQ(unconnected_, 1);
  EXPECT_EQ(times_said("IS NOT CONNECTED TO ANY ELEMENT"), 5);
  EXPECT_TRUE(said("     6 NODES ARE NOT CONNECTED TO ANY ELEMENT"));
}

}  // namespace
}  // namespace blm::writer_test
