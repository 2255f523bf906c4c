// ASSIGN, CHANGE JOINT and PROPERTY GAP through the command loop: the
// handlers run from the command words and are journalled as typed, without
// the numbers that ASSIGN takes on its own.
#include <array>
#include <string>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/mainloop.h"
#include "control/main/roads.h"
#include "jacket/joints/joint_commands.h"
#include "jacket/joints/joint_test_support.h"

namespace blm {
namespace {

using joint_test::near3;

class JointCommands : public joint_test::JointTest {
 protected:
  // Node 1 at the origin with the chord 10 / 12 along X (outer diameter
  // 1.0) and the brace 20 (0.5) up to node 20 at (0, 0, 10).
  void build(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    node(1, 0.0f, 0.0f, 0.0f);
    node(2, 10.0f, 0.0f, 0.0f);
    node(3, -10.0f, 0.0f, 0.0f);
    node(20, 0.0f, 0.0f, 10.0f);
    const std::int32_t big = pipe(1, 1.0f, 0.05f);
    beam(10, 1, 2, big);
    beam(12, 1, 3, big);
    beam(20, 1, 20, pipe(2, 0.5f, 0.02f));
    command_state().next_node = 100;
    command_state().next_element = 100;
    keep_next_numbers();
    CommandHandlers& t = edit_command_handlers();
    t.ASGNCM = ASGNCM;
    t.JOINCM = JOINCM;
    t.GAP = [](std::int32_t&) { GAP(); };
  }
};

// A stub made 2.0 long is brought to its required length 1.1 by CHANGE
// JOINT CAN-STUB-LENGTH.
TEST_F(JointCommands, StubAssignedThenBroughtToLengthByChangeJoint) {
  build({"ASSIGN STUB BRACE 1 20 0.5 0.02 1 1 2.0 20 1 20 END",
         "CHANGE JOINT 1 NO CAN-STUB-LENGTH END END", "EXIT"});
  MS5048(1);
  EXPECT_TRUE(near3(at(100), {0.0f, 0.0f, 1.1f}));
  EXPECT_EQ(nodes_of(100), (std::vector<std::int32_t>{100, 20}));
  const std::vector<std::string> log = journal();
  EXPECT_TRUE(program_test::has_line(log, "ASSIGN STUB BRACE 1 20"));
  EXPECT_TRUE(program_test::has_line(log, "CHANGE JOINT 1 NO CAN-STUB-LENGTH END"));
  for (const std::string& line : log) EXPECT_EQ(line.find("AUTO"), std::string::npos) << line;
}

}  // namespace
}  // namespace blm
