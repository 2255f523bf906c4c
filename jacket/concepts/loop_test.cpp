// SPLIT, CREATE and DELETE MEMBER-CONCEPT through the command loop: the
// commands run from the command words and are journalled as typed.
#include <array>
#include <string>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/mainloop.h"
#include "control/main/roads.h"
#include "jacket/concepts/concept_test_support.h"

namespace blm {
namespace {

// Runs a scripted session through MS5048 and checks the model, the messages and the journal
// afterwards. The beam must be in place and the three handlers hooked into the table before the
// loop starts; EXIT then ends it.
class ConceptCommands : public concept_test::ConceptTest {};

TEST_F(ConceptCommands, SplitCreateAndDeleteRunFromTheCommandLoop) {
  model_lines({"SPLIT ELEMENT-WISE 5 2 EVEN AUTO AUTO END END", "CREATE MEMBER ABC 1 2 END",
               "DELETE MEMBER-CONCEPT ALL", "EXIT"});
  node(1, 0.0f, 0.0f, 0.0f);
  node(2, 4.0f, 0.0f, 0.0f);
  element(15, 5, 1, 2);
  // The split therefore makes node 10 and element 10, the numbers checked below.
  command_state().next_node = 10;
  command_state().next_element = 10;
  keep_next_numbers();
  CommandHandlers& t = edit_command_handlers();
  t.SPLTCM = SPLTCM;
  // CREACM also wants an array of ends, which this handler slot does not pass, so the lambda
  // supplies an empty one.
  t.CREACM = [](std::int32_t mode, std::int32_t special, std::int32_t number, std::int32_t kind,
                std::int32_t&, std::int32_t& status) {
    std::array<std::int32_t, 3> ends{NONEPT(), NONEPT(), 0};
    CREACM(mode, special, number, kind, ends, status);
  };
  t.DMEMCO = DMEMCO;
  MS5048(1);

  EXPECT_EQ(at(10), (std::array<float, 3>{2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(nodes_of(10), (std::vector<std::int32_t>{10, 2}));
  EXPECT_TRUE(said("2 Elements included in member concept"));
  // The message counts just the member, yet its segments and joints must go too, hence zero
  // concepts.
  EXPECT_TRUE(said("1 concepts deleted"));
  EXPECT_EQ(concept_count(), 0);
  const std::vector<std::string> log = journal();
  EXPECT_TRUE(program_test::has_line(log, "SPLIT ELEMENT-WISE 5 2 EVEN AUTO AUTO END END"));
  EXPECT_TRUE(program_test::has_line(log, "CREATE MEMBER ABC 1 2"));
  EXPECT_TRUE(program_test::has_line(log, "DELETE MEMBER-CONCEPT ALL"));
}

}  // namespace
}  // namespace blm
