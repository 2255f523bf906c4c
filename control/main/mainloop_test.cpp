// The command loop: journal rules, the stand-in road of commands not in
// this build, EXIT and the end of input, pick classes, the picture rule,
// and the main program's exit code.
#include "control/main/mainloop.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "control/main/program_test_support.h"
#include "platform/gui/gui.h"

namespace blm {
namespace {

using program_test::has_line;
using program_test::ProgramTest;

// What the test roads and hooks saw.
struct Seen {
  std::vector<std::int32_t> roads;          // command indices run
  std::vector<std::int32_t> picture_shown;  // the flag when each road ran
  std::vector<std::pair<std::int32_t, std::int32_t>> pick_states;
  std::vector<std::int32_t> writes;  // WRITCM modes
};
// One function-local static shared by the plain-function hooks and the tests, because a hook
// passed as a function pointer cannot carry a reference to the fixture.
Seen& seen() {
  static Seen s;
  return s;
}

// Records the index and the picture flag as they stand when the road is entered, so the tests see
// what the loop did to the flag before the road ran. Ending with E leaves the journalling to the
// loop's own rules.
RoadEnd test_road(LoopState& loop) {
  seen().roads.push_back(loop.index);
  seen().picture_shown.push_back(loop.picture_shown);
  return RoadEnd::E;
}
void record_pick(std::int32_t id, std::int32_t state) { seen().pick_states.emplace_back(id, state); }
void record_write(std::int32_t mode) { seen().writes.push_back(mode); }
// The picture module's automatic-redraw flag as the test sets it.
std::int32_t& redraws() {
  static std::int32_t flag = 0;
  return flag;
}
// Operation 2 asks for the flag and is answered from redraws(); other operations leave the
// caller's value untouched.
void redraw_flag(std::int32_t operation, std::int32_t& value) {
  if (operation == 2) value = redraws();
}

class LoopTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The flag is a static that outlives the fixture object, so a 1 set by one test would
    // otherwise reach the next.
    redraws() = 0;
  }

  void install_hooks() override {
    seen() = Seen{};
    ProgramSeam hooks;
    hooks.PCKSTA = record_pick;
    hooks.PICFLG = redraw_flag;
    // Without this hook the WRITE step at EXIT finds no writer, which is the case
    // ExitSaysWhenTheInterfaceFileCannotBeWritten needs.
    if (with_writer_) hooks.WRITCM = record_write;
    install_program_seam(hooks);
  }

  // Runs the command loop on the typed LINES with a new model M.
  void run(std::vector<std::string> lines, std::string_view options = "") {
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M " + std::string(options));
    // A failed ASSERT returns from this helper alone; the calling test goes on to its own
    // expectations without the loop having run.
    ASSERT_EQ(open_model(), 0);
    MS5048(1);
  }

  // The command lines of the log (records beginning with a blank).
  std::vector<std::string> journal() {
    std::vector<std::string> commands;
    for (const std::string& line : file_lines("M.JNL"))
      if (!line.empty() && line[0] == ' ') commands.push_back(line);
    return commands;
  }

  // Read by install_hooks, so a test sets it before it calls run().
  bool with_writer_ = false;
};

TEST_F(LoopTest, JournalRulesPerCommand) {
  for (std::int32_t index : {15, 16, 21, 22, 25}) install_command_road(index, test_road);
  run({"PRINT", "DISPLAY", "READ", "WRITE", "SET JOURNALLING PRINT ON", "END", "PRINT",
       "SET JOURNALLING GRAPHICS ON", "END", "DISPLAY", "RE-DISPLAY", "READ", "EXIT"});
  // PRINT is 15, DISPLAY 16, READ 21, WRITE 22 and RE-DISPLAY 25. The two SET commands and EXIT
  // leave no entry, because their roads are the loop's own and not test_road.
  EXPECT_EQ(seen().roads, (std::vector<std::int32_t>{15, 16, 21, 22, 15, 16, 25, 21}));
  // The first four commands leave no line. PRINT appears once its switch is on, DISPLAY and
  // RE-DISPLAY once the graphics switch is on, while the last READ stays out with both switches
  // on, as does EXIT.
  EXPECT_EQ(journal(), (std::vector<std::string>{" SET JOURNALLING PRINT ON", " END", " PRINT",
                                                 " SET JOURNALLING GRAPHICS ON", " END", " DISPLAY",
                                                 " RE-DISPLAY"}));
}

TEST_F(LoopTest, AbbreviatedWordsAreJournalledInFull) {
  run({"SET C-T 0.5", "END", "EXIT"});
  EXPECT_FLOAT_EQ(real_item(ctl::kCoordinateTolerance), 0.5f);
  EXPECT_EQ(journal(), (std::vector<std::string>{" SET COORDINATE-TOLERANCE 0.5", " END"}));
}

TEST_F(LoopTest, CommandNotInThisBuildChangesNothingAndIsNotJournalled) {
  run({"NODE 1 0 0 0", "PROPERTY SECTION", "EXIT"});
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "NOT AVAILABLE IN THIS BUILD: NODE"));
  EXPECT_TRUE(has_line(lines, "NOT AVAILABLE IN THIS BUILD: PROPERTY"));
  EXPECT_TRUE(has_line(lines, "NOTHING HAS BEEN CHANGED"));
  EXPECT_TRUE(journal().empty());
  std::int32_t nodes = 0, entries = 0;
  // The node count comes from the model itself, so a road that printed the message but still
  // defined node 1 would be caught.
  NUMNOD(nodes, entries);
  EXPECT_EQ(nodes, 0);
}

TEST_F(LoopTest, EndOfInputReturnsWithoutTheExitSteps) {
  // The writer is installed so that an empty list of writes proves it was not called, rather than
  // that there was none to call.
  with_writer_ = true;
  run({}, "/WRITE-SUPERELEMENT=3");
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(seen().writes.empty());
  EXPECT_TRUE(has_line(out_lines(), "* TERMINATED BY END-OF-FILE OR CONTROL-Z"));
}

TEST_F(LoopTest, ExitWritesTheInterfaceFileWhenAskedFor) {
  with_writer_ = true;
  run({"EXIT"}, "/WRITE-SUPERELEMENT=3");
  // One call with mode 1, although the option's value is 3: the option's number is not what the
  // hook receives as its mode.
  EXPECT_EQ(seen().writes, std::vector<std::int32_t>{1});
  EXPECT_TRUE(journal().empty());
}

TEST_F(LoopTest, ExitSaysWhenTheInterfaceFileCannotBeWritten) {
  run({"EXIT"}, "/WRITE-SUPERELEMENT=3");
  EXPECT_TRUE(has_line(out_lines(), "NOT AVAILABLE IN THIS BUILD: WRITE (WRITE-SUPERELEMENT AT EXIT)"));
}

TEST_F(LoopTest, PickClassesAreTurnedOffAfterEveryCommand) {
  run({"SET END", "NODE", "EXIT"});
  const std::vector<std::pair<std::int32_t, std::int32_t>> off = {{20, 0}, {10, 0}, {20, 0}, {10, 0}};
  EXPECT_EQ(seen().pick_states, off);
}

TEST_F(LoopTest, PictureRuleFollowsDrawingAndModelChanges) {
  for (std::int32_t index : {1, 16, 15}) install_command_road(index, test_road);
  // DISPLAY shows a picture; NODE changes the model and the picture is not
  // redrawn; PRINT leaves the flag alone.
  run({"DISPLAY", "PRINT", "NODE", "PRINT", "EXIT"});
  // DISPLAY already sees 1, so the flag is raised before its road runs. NODE sees 0, because the
  // flag is dropped before its road too, and the PRINT after it finds it still 0.
  EXPECT_EQ(seen().picture_shown, (std::vector<std::int32_t>{1, 1, 0, 0}));
}

TEST_F(LoopTest, PictureStaysWhenThePictureModuleRedrawsAutomatically) {
  for (std::int32_t index : {1, 16}) install_command_road(index, test_road);
  redraws() = 1;
  run({"DISPLAY", "NODE", "EXIT"});
  EXPECT_EQ(seen().picture_shown, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(LoopTest, ZeroArgumentIsAnInternalFault) {
  start("/STATUS=NEW /NAME=M");
  // The statement runs in a child process, so the exit does not end the test program. The pattern
  // is matched against the child's standard error, which is why the output is sent there first.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        MS5048(0);
      },
      ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: MS5048");
}

// The picture window's side of picking, as PCKSET sets it up.
struct Picking {
  std::vector<std::pair<std::int32_t, std::int32_t>> classes;  // id, colour
  std::vector<std::string> set_names;
  std::int32_t redraw = 0;
};
Picking& picking() {
  static Picking p;
  return p;
}
void record_class(std::int32_t id, std::string_view, std::int32_t colour, std::int32_t) {
  picking().classes.emplace_back(id, colour);
}
void record_set_name(std::string_view, std::string_view item, std::int32_t length) {
  // Keeps the first length characters, so padding behind the name does not enter the comparison.
  picking().set_names.emplace_back(item.substr(0, static_cast<std::size_t>(length)));
}
// Unlike redraw_flag this keeps what operation 1 stores, so a test can see that the flag was
// switched on.
void record_redraw(std::int32_t operation, std::int32_t& value) {
  if (operation == 1) picking().redraw = value;
  if (operation == 2) value = picking().redraw;
}

class PickLoopTest : public LoopTest {
 protected:
  // Windows that can take input: an event script stands for the person.
  void SetUp() override {
    LoopTest::SetUp();
    gui::HeadlessSetup setup;
    setup.script = "pause\n";
    gui::install_window_system(gui::make_headless(setup));
  }
  void TearDown() override {
    gui::install_window_system(nullptr);
    LoopTest::TearDown();
  }

  void install_hooks() override {
    picking() = Picking{};
    ProgramSeam hooks;
    // Left unset in LoopTest's hooks, where INTERFACE=PICK falls back to reading lines.
    hooks.picture_window = true;
    hooks.PCKCLS = record_class;
    hooks.PLSADD = record_set_name;
    hooks.PICFLG = record_redraw;
    install_program_seam(hooks);
  }
};

TEST_F(PickLoopTest, PickInterfaceSetsUpPickingWithTheModelsSetNames) {
  type({"EXIT"});
  start("/STATUS=NEW /NAME=M /INTERFACE=PICK");
  ASSERT_EQ(open_model(), 0);
  // The second set has an empty name and must not reach the list of names, so LEGS alone is
  // expected below. The sets are made between the opening and the loop, which run() leaves no room
  // for.
  for (const char* name : {"LEGS", ""}) {
    std::int32_t set = NONEPT();
    NEWSET(set);
    DMPNAM(set, name, static_cast<std::int32_t>(std::string_view(name).size()));
  }
  // Two different colours show which integer each class takes: class 10 gets 3 from ints[8],
  // classes 20 and 170 get 4 from ints[10].
  program_seam().params().ints[8] = 3;
  program_seam().params().ints[10] = 4;
  MS5048(1);
  const std::vector<std::pair<std::int32_t, std::int32_t>> classes = {{10, 3}, {20, 4}, {170, 4}};
  EXPECT_EQ(picking().classes, classes);
  EXPECT_EQ(picking().set_names, std::vector<std::string>{"LEGS"});
  EXPECT_EQ(picking().redraw, 1);
}

TEST_F(LoopTest, PickInterfaceWithoutAPictureWindowReadsLines) {
  type({"SET C-T 0.5", "END", "EXIT"});
  start("/STATUS=NEW /NAME=M /INTERFACE=PICK");
  ASSERT_EQ(open_model(), 0);
  MS5048(1);
  EXPECT_TRUE(has_line(out_lines(), "INTERFACE=PICK: NO PICTURE WINDOW IN THIS BUILD"));
  EXPECT_FLOAT_EQ(real_item(ctl::kCoordinateTolerance), 0.5f);
}

// Without a display and without an event script nobody could see the
// picture window's questions: they are asked as lines, and the run says so.
TEST_F(PickLoopTest, PickInterfaceWithoutADisplayReadsLines) {
  // Replaces the scripted window system from SetUp with one that has no script; picture_window
  // stays true, so the missing display is the sole reason for the fallback.
  gui::install_window_system(gui::make_headless(gui::HeadlessSetup{}));
  type({"SET C-T 0.5", "END", "EXIT"});
  start("/STATUS=NEW /NAME=M /INTERFACE=PICK");
  ASSERT_EQ(open_model(), 0);
  MS5048(1);
  EXPECT_TRUE(has_line(out_lines(), "INTERFACE=PICK: NO DISPLAY, THE PROGRAM RUNS WITHOUT WINDOWS"));
  EXPECT_TRUE(has_line(out_lines(), "COMMANDS ARE READ AS LINES"));
  EXPECT_TRUE(picking().classes.empty()) << "the picture window was set up";
  EXPECT_FLOAT_EQ(real_item(ctl::kCoordinateTolerance), 0.5f);
}

TEST_F(LoopTest, TerminationRequestEndsTheLoopBeforeTheNextCommand) {
  type({"SET C-T 0.5", "END", "EXIT"});
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  install_termination_handlers();
  // The request is already pending when the loop starts, so not even the first typed SET may run:
  // the tolerance stays 0.1 instead of becoming 0.5.
  request_termination(SIGTERM);
  MS5048(1);
  EXPECT_FLOAT_EQ(real_item(ctl::kCoordinateTolerance), 0.1f);
  EXPECT_TRUE(journal().empty());
  // Keeps the request from ending the loops of later tests in the same process. The ASSERT above
  // stands before the request is made, so its early return cannot leave one pending.
  clear_termination_request();
}

TEST_F(LoopTest, StandInRoadCanBeReplacedAndPutBack) {
  install_command_road(9, test_road);
  install_command_road(9, nullptr);
  run({"BOUNDARY", "EXIT"});
  EXPECT_TRUE(seen().roads.empty());
  EXPECT_TRUE(has_line(out_lines(), "NOT AVAILABLE IN THIS BUILD: BOUNDARY"));
}

TEST_F(LoopTest, CommandWordsByIndex) {
  EXPECT_EQ(command_word(1), "NODE");
  EXPECT_EQ(command_word(kCommandSet), "SET");
  EXPECT_EQ(command_word(kCommandHash), "#");
  EXPECT_EQ(command_word(kCommandExit), "EXIT");
  // Indices start at 1, so 0 and 33 lie just outside the table at either end and give an empty
  // word.
  EXPECT_EQ(command_word(0), "");
  EXPECT_EQ(command_word(33), "");
}

TEST_F(LoopTest, MainProgramExitCodeSaysWhetherAModelWasWorkedOn) {
  struct Case {
    const char* options;
    std::int32_t code;
  };
  const Case cases[] = {
      {"/STATUS=NEW /NAME=M /FORCED-EXIT", 0},
      {"/STATUS=OLD /NAME=NOFILE /FORCED-EXIT", 1},
  };
  for (const Case& c : cases) {
    // The input is typed afresh for each case, since the first run uses up its EXIT.
    type({"EXIT"});
    restart(c.options);
    // The start routine opens the message log on the standard output unit.
    fio::close(fio::kStdOut);
    EXPECT_EQ(BLMMAI(), c.code) << c.options;
  }
  EXPECT_TRUE(std::filesystem::exists(path("M.MOD")));
  // A refused opening with STATUS=OLD must not leave a new, empty model file behind.
  EXPECT_FALSE(std::filesystem::exists(path("NOFILE.MOD")));
}

}  // namespace
}  // namespace blm
