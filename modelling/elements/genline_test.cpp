// GENERATE LINE: lines divided into new nodes with an element on each part.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/elements/element_commands.h"

namespace blm {
namespace {

using elem_test::ElementTest;

class GenerateLineTest : public ElementTest {
 protected:
  // Nodes 1 (0,0,0) and 2 (9,0,0); new nodes and elements numbered from 10.
  void model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    node(1, 0, 0, 0);
    node(2, 9, 0, 0);
    command_state().next_node = 10;
    command_state().next_element = 10;
  }

  void generate(std::int32_t type) {
    std::int32_t t = type;
    std::int32_t nonstructural = 0;
    GENLIN(t, nonstructural);
  }
};

TEST_F(GenerateLineTest, SpacingsPlaceTheNewNodes) {
  struct Case {
    std::vector<std::string> division_and_spacings;
    std::vector<float> x;  // of the new nodes 10, 11, ...
  };
  const Case cases[] = {
      {{"3", "EVEN"}, {3.0f, 6.0f}},
      // All spacings given: proportions of the line.
      {{"3", "1", "2", "3"}, {1.5f, 4.5f}},
      {{"2", "5", "5"}, {4.5f}},
      // The rest of the true length shared evenly.
      {{"4", "2", "EVEN"}, {2.0f, 2.0f + 7.0f / 3.0f, 2.0f + 14.0f / 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.division_and_spacings[0] + " " + c.division_and_spacings[1]);
    std::vector<std::string> lines = {"1", "2", c.division_and_spacings[0], "AUTO", "AUTO"};
    lines.insert(lines.end(), c.division_and_spacings.begin() + 1, c.division_and_spacings.end());
    lines.push_back("END");
    model(lines);
    generate(15);
    EXPECT_EQ(TRMNAT(), 0);
    const std::int32_t created = static_cast<std::int32_t>(c.x.size());
    EXPECT_EQ(node_count(), 2 + created);
    for (std::int32_t k = 0; k < created; ++k)
      EXPECT_NEAR(at(10 + k)[0], c.x[static_cast<std::size_t>(k)], 1e-5f) << "node " << 10 + k;
    // The elements run from end 1 through the new nodes to end 2.
    EXPECT_EQ(element_count(), created + 1);
    EXPECT_EQ(nodes_of(10), (std::vector<std::int32_t>{1, 10}));
    EXPECT_EQ(nodes_of(10 + created), (std::vector<std::int32_t>{10 + created - 1, 2}));
  }
}

TEST_F(GenerateLineTest, SpacingsBeyondTheLengthAreAskedAgain) {
  model({"1", "2", "3", "AUTO", "AUTO", "5", "5", "EVEN", "EVEN", "END"});
  generate(10);
  EXPECT_TRUE(said("SUM OF SPACINGS EXCEEDS TRUE LENGTH"));
  EXPECT_NEAR(at(10)[0], 3.0f, 1e-5f);
  EXPECT_NEAR(at(11)[0], 6.0f, 1e-5f);
  EXPECT_EQ(attribute(12, 207), 10);
}

TEST_F(GenerateLineTest, EndAtTheFirstNodeCreatesNothing) {
  model({"END"});
  generate(15);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(node_count(), 2);
  EXPECT_EQ(element_count(), 0);
}

}  // namespace
}  // namespace blm
