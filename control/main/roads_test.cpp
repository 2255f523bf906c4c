// The roads of the command loop: which handler each answer reaches, the item
// loops, the refusals the loop makes itself, and commands or alternatives
// whose handler is not in this build.
#include "control/main/roads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/main/program_test_support.h"

namespace blm {
namespace {

using program_test::has_line;
using program_test::ProgramTest;

// The handler calls, as text.
std::vector<std::string>& calls() {
  // Handlers are plain function pointers and cannot capture a test's state, so they all write to
  // this one list. It lives as long as the process and carries over from test to test unless
  // cleared.
  static std::vector<std::string> c;
  return c;
}
void note(const std::string& call) { calls().push_back(call); }

// FIRST is cut to an int so the expected text stays free of decimals. ITEM is recorded but left as
// the loop passed it.
void fake_nodecm(std::int32_t number, float first, std::int32_t& item) {
  note("NODECM " + std::to_string(number) + " " + std::to_string(static_cast<int>(first)) + " " +
       std::to_string(item));
}
// A nonzero answer is a refusal, so a search for a free number can never succeed with this
// handler.
std::int32_t refuse_every_node(std::int32_t, std::int32_t, std::int32_t, std::int32_t& pointer) {
  pointer = -1;
  return 1;
}
void fake_nodgrp(std::int32_t& item) { note("NODGRP " + std::to_string(item)); }
// MODE is ignored: 1 and 2 are refused and 3 is the lowest number accepted, whether a free or an
// existing node is asked for.
std::int32_t fake_chndno(std::int32_t number, std::int32_t, std::int32_t, std::int32_t& pointer) {
  pointer = -1;
  return number < 3 ? 1 : 0;  // nodes 1 and 2 are taken
}
void fake_elelin(std::int32_t number, std::int32_t type, std::int32_t nonstructural,
                 std::int32_t node1, std::int32_t& item) {
  note("ELELIN " + std::to_string(number) + " " + std::to_string(type) + " " +
       std::to_string(nonstructural) + " " + std::to_string(node1) + " " + std::to_string(item));
}
void fake_elegrp(std::int32_t type, std::int32_t nonstructural) {
  note("ELEGRP " + std::to_string(type) + " " + std::to_string(nonstructural));
}
void fake_elem1n(std::int32_t type) { note("ELEM1N " + std::to_string(type)); }
void fake_genlin(std::int32_t type, std::int32_t nonstructural) {
  note("GENLIN " + std::to_string(type) + " " + std::to_string(nonstructural));
}
void fake_genpil(std::int32_t type, std::int32_t nonstructural, std::int32_t kind) {
  note("GENPIL " + std::to_string(type) + " " + std::to_string(nonstructural) + " " +
       std::to_string(kind));
}
void fake_sectcm(std::int32_t& item) { note("SECTCM " + std::to_string(item)); }
void fake_annsym() { note("ANNSYM"); }
void fake_dmemco(std::int32_t element, std::int32_t& status) {
  note("DMEMCO " + std::to_string(element));
  status = 0;
}
// LOAD_CASE is a reference, so the 7 written here goes back to the caller after the old value has
// been noted.
void fake_load(std::int32_t mode, std::int32_t& load_case) {
  note("LOAD " + std::to_string(mode) + " " + std::to_string(load_case));
  load_case = 7;
}

class RoadTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Without this, calls noted by an earlier test in the same process would show up in the next
    // one's list.
    calls().clear();
  }

  // Runs the command loop on LINES with a new model, after INSTALL has put
  // the test handlers into the table.
  template <class Install>
  void run(std::vector<std::string> lines, Install install) {
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M");
    // A failed ASSERT leaves only run(), so the test body still goes on to its own expectations.
    ASSERT_EQ(open_model(), 0);
    // INSTALL runs after the model is open and just before the loop, so it can also preset loop
    // state, as the load case test does.
    install(edit_command_handlers());
    MS5048(1);
  }

  std::vector<std::string> journal() {
    std::vector<std::string> commands;
    // Only lines that start with a blank count as commands. The blank is kept, so expected texts
    // begin with it, and the empty check must come before line[0].
    for (const std::string& line : file_lines("M.JNL"))
      if (!line.empty() && line[0] == ' ') commands.push_back(line);
    return commands;
  }
};

TEST_F(RoadTest, NodeItemsRunUntilEnd) {
  // Semicolons split one typed line into items, each journalled on its own line, END included. The
  // bare 7 is still a NODE item.
  run({"NODE 5;7;GROUP;END", "EXIT"}, [](CommandHandlers& t) {
    t.NODECM = fake_nodecm;
    t.NODGRP = fake_nodgrp;
    t.CHNDNO = fake_chndno;
  });
  EXPECT_EQ(calls(), (std::vector<std::string>{"NODECM 5 0 0", "NODECM 7 0 0", "NODGRP 0"}));
  EXPECT_EQ(journal(), (std::vector<std::string>{" NODE 5", " 7", " GROUP", " END"}));
}

// With every number refused (all taken up to the limit) the proposal stops
// at the highest legal number instead of running on for ever.
TEST_F(RoadTest, NextFreeNodeNumberStopsAtTheLimit) {
  // The typed 5 reaches NODECM although CHNDNO refuses every number.
  run({"NODE 5;END", "EXIT"}, [](CommandHandlers& t) {
    t.NODECM = fake_nodecm;
    t.CHNDNO = refuse_every_node;
  });
  EXPECT_EQ(calls(), (std::vector<std::string>{"NODECM 5 0 0"}));
}

TEST_F(RoadTest, ElementTypesAndNumbers) {
  // BEAM arrives as type 15, TRUSS as 10 and SPRING-TO-GROUND as 18. The NONSTRUCTURAL- prefix
  // keeps type 15 and sets the flag to 1. ELEM1N gets the type alone.
  run({"ELEMENT BEAM 12;TRUSS GROUP;NONSTRUCTURAL-BEAM 14;SPRING-TO-GROUND;END", "EXIT"},
      [](CommandHandlers& t) {
        t.ELELIN = fake_elelin;
        t.ELEGRP = fake_elegrp;
        t.ELEM1N = fake_elem1n;
      });
  EXPECT_EQ(calls(), (std::vector<std::string>{"ELELIN 12 15 0 0 0", "ELEGRP 10 0",
                                               "ELELIN 14 15 1 0 0", "ELEM1N 18"}));
  EXPECT_TRUE(has_line(out_lines(), "NO STIFFNESS"));
}

TEST_F(RoadTest, PileSoilElementsOnlyOneByOne) {
  // ELEGRP is installed, so its absence from the calls shows that the loop itself refused GROUP.
  // The refusal does not end ELEMENT: BEAM 3 on the next line is still taken as an item.
  run({"ELEMENT PILE-SOIL GROUP", "BEAM 3", "END", "EXIT"}, [](CommandHandlers& t) {
    t.ELELIN = fake_elelin;
    t.ELEGRP = fake_elegrp;
  });
  EXPECT_EQ(calls(), (std::vector<std::string>{"ELELIN 3 15 0 0 0"}));
  EXPECT_TRUE(has_line(out_lines(), "ONLY TWO NODED EL TO BE CREATED IN GROUP/LINE"));
}

TEST_F(RoadTest, PilesNeedBeamElements) {
  // TRUSS PILE is refused and the loop goes on. BEAM PILE-FROM-SOIL passes kind 2, and the bare
  // LINE after it still gets type 15 from that item.
  run({"GENERATE TRUSS PILE", "BEAM PILE-FROM-SOIL", "LINE", "END", "EXIT"},
      [](CommandHandlers& t) {
        t.GENLIN = fake_genlin;
        t.GENPIL = fake_genpil;
      });
  EXPECT_EQ(calls(), (std::vector<std::string>{"GENPIL 15 0 2", "GENLIN 15 0"}));
  EXPECT_TRUE(has_line(out_lines(), "Must use element type BEAM-(BEAS) for piles"));
}

TEST_F(RoadTest, AlternativeNotInThisBuildIsSaidAndNotJournalled) {
  run({"PROPERTY MATERIAL", "PROPERTY SECTION", "EXIT"},
      [](CommandHandlers& t) { t.SECTCM = fake_sectcm; });
  EXPECT_EQ(calls(), (std::vector<std::string>{"SECTCM 0"}));
  EXPECT_TRUE(has_line(out_lines(), "NOT AVAILABLE IN THIS BUILD: PROPERTY MATERIAL"));
  EXPECT_EQ(journal(), (std::vector<std::string>{" PROPERTY SECTION"}));
}

TEST_F(RoadTest, CommandWithoutAnyHandlerIsNotAvailable) {
  // The text expected here names the command word alone, whereas the PROPERTY test expects the
  // alternative as well.
  run({"RENUMBER NODE", "EXIT"}, [](CommandHandlers&) {});
  EXPECT_TRUE(has_line(out_lines(), "NOT AVAILABLE IN THIS BUILD: RENUMBER"));
  EXPECT_TRUE(journal().empty());
}

TEST_F(RoadTest, LabelNeedsAPictureFirst) {
  // ANNSYM is installed, so the empty call list comes from the missing picture and not from a
  // missing handler.
  run({"LABEL", "EXIT"}, [](CommandHandlers& t) { t.ANNSYM = fake_annsym; });
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(has_line(out_lines(), "USE \"DISPLAY\" COMMAND FIRST"));
}

TEST_F(RoadTest, LoadKeepsTheCurrentLoadCase) {
  // The first LOAD sees the preset 4 and writes 7. The second sees 7, which is still in the
  // command state after the loop has ended.
  run({"LOAD", "LOAD", "EXIT"}, [](CommandHandlers& t) {
    t.LOAD = fake_load;
    command_state().load_case = 4;
  });
  EXPECT_EQ(calls(), (std::vector<std::string>{"LOAD 0 4", "LOAD 0 7"}));
  EXPECT_EQ(command_state().load_case, 7);
}

TEST_F(RoadTest, DeleteReachesItsHandler) {
  // No element is named on the line, and the handler is expected to receive -1.
  run({"DELETE MEMBER-CONCEPT", "EXIT"}, [](CommandHandlers& t) { t.DMEMCO = fake_dmemco; });
  EXPECT_EQ(calls(), (std::vector<std::string>{"DMEMCO -1"}));
}

}  // namespace
}  // namespace blm
