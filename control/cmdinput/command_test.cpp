// Command words: matching with the command loop's 32 words, EXIT in full,
// listings, end of input, forced exit, and the pause and "#" command of a
// command-input file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;
using Lines = std::vector<std::string>;

const std::vector<std::string>& kWords = cmdin_test::kCommandWords;

class CommandTest : public CmdInputTest {
 protected:
  // The next command: its index, or 0 when the abort test reports the
  // command as not accepted.
  std::int32_t command(const std::vector<std::string>& words = kWords) {
    std::int32_t idx = -99;
    NXTCOM(idx, "#", words, static_cast<std::int32_t>(words.size()));
    if (idx == -1) return -1;
    return TRMNAT() == 1 ? 0 : idx;
  }
};

struct CommandCase {
  std::string typed;
  std::int32_t index;
  Lines shown;
};

TEST_F(CommandTest, WordsAbbreviationsAndRefusals) {
  const CommandCase cases[] = {
      {"NODE", 1, {"NODE"}},
      {"N", 1, {"NODE"}},
      {"exit", 32, {"EXIT"}},
      {"R-D", 25, {"RE-DISPLAY"}},
      {"#", 31, {"#"}},
      {"D", 0, {"   ?D?  NOT UNIQUE COMMAND"}},
      {"EX", 0, {"    * EXIT command may not be abbreviated", "   ?EX?  ILLEGAL COMMAND"}},
      {"EXITS", 0, {"    * EXIT command may not be abbreviated", "   ?EXITS?  ILLEGAL COMMAND"}},
      {"XYZ", 0, {"   ?XYZ?  ILLEGAL COMMAND"}},
      {"", 0, {}},  // a blank line is ignored silently
      {"..", 0, {}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    type({c.typed});
    EXPECT_EQ(command(), c.index);
    // The accepted word is echoed in full once the command is complete.
    WRILOG();
    EXPECT_EQ(shown(), c.shown);
    TearDown();
  }
}

TEST_F(CommandTest, RestOfTheLineBelongsToTheCommandNotToTheNextOne) {
  type({"NODE 1; ELEMENT", "SET"});
  EXPECT_EQ(command(), 1);
  std::int32_t value = 0;
  NXTINT(value, 0, "NODE NUMBER");
  EXPECT_EQ(value, 1);
  EXPECT_EQ(TRMNAT(), 0);
  // The second command on the line is dropped.
  EXPECT_EQ(command(), 23);
}

TEST_F(CommandTest, QuestionMarkListsTheCommands) {
  type({"?", "D?", "SET"});
  EXPECT_EQ(command(), 0);
  Lines expected;
  for (const std::string& word : kWords) expected.push_back("     " + word);
  expected.push_back("     HELP");
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(command(), 0);
  EXPECT_EQ(shown(), (Lines{"     DEFINE", "     DISPLAY", "     DELETE"}));
  EXPECT_EQ(command(), 23);
}

TEST_F(CommandTest, EndOfInputEndsTheCommandLoop) {
  type({});
  EXPECT_EQ(command(), -1);
  EXPECT_EQ(shown(), (Lines{"* TERMINATED BY END-OF-FILE OR CONTROL-Z", "     * FORCED EXIT FROM PROGRAM"}));
}

TEST_F(CommandTest, ForcedExitGivesExitWithoutReading) {
  type({"NODE"});
  FRCEXT("ON");
  EXPECT_EQ(command(), 32);
  EXPECT_EQ(shown(), (Lines{"     PROGRAM EXIT REQUESTED FROM COMMAND LINE"}));
  EXPECT_TRUE(prompts().empty());
}

TEST_F(CommandTest, WorkListNeverGrowsBeyondFifty) {
  std::vector<std::string> words;
  for (int i = 1; i <= 50; ++i) words.push_back("WORD-" + std::to_string(i));
  type({"HELP"});
  EXPECT_EQ(command(words), 0);
  EXPECT_EQ(shown(), (Lines{"   ?HELP?  ILLEGAL COMMAND"}));
}

TEST_F(CommandTest, CommandFilePausesWhenItsCountRunsOut) {
  type({"", "$", "LOAD"});
  open_script(kFile, "commands.jnl", {"NODE", "ELEMENT", "SET", "COPY"});
  SETINP(kFile, 2);
  EXPECT_EQ(command(), 1);
  EXPECT_EQ(prompts(), (Lines{" #"}));
  // The count has run out: an empty answer goes on with the file...
  EXPECT_EQ(command(), 4);
  EXPECT_EQ(prompts(), (Lines{" #", " >", " #"}));
  // ...and the question comes before every command; "$" takes over.
  EXPECT_EQ(command(), 11);
  EXPECT_EQ(prompts(), (Lines{" #", " >", " #", " >", " #"}));
  EXPECT_EQ(INTACT(), 1);
}

TEST_F(CommandTest, HashCommandResumesTheFileForSomeCommands) {
  type({"#", "3", "$", "LOAD"});
  open_script(kFile, "commands.jnl", {"NODE", "ELEMENT", "SET", "COPY"});
  EXPECT_EQ(command(), 31);
  DONEXT(kFile);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(prompts().back(), " NUMBER OF COMMANDS? /ALL/ ");
  EXPECT_EQ(command(), 1);
  EXPECT_EQ(command(), 4);
  EXPECT_EQ(command(), 23);
  EXPECT_EQ(prompts().back(), " #");
  // Three commands were read; now the user is asked.
  EXPECT_EQ(command(), 11);
  const Lines asked = prompts();
  EXPECT_EQ(Lines(asked.end() - 2, asked.end()), (Lines{" >", " #"}));
}

TEST_F(CommandTest, HashCommandWithAllReadsToTheEndOfTheFile) {
  type({"#", "", "LOAD"});
  open_script(kFile, "commands.jnl", {"NODE", "#", "SET"});
  EXPECT_EQ(command(), 31);
  DONEXT(kFile);
  EXPECT_EQ(cmdin_state().CMDLFT, 100000001);
  EXPECT_EQ(command(), 1);
  // "#" read from the file hands control back to the user.
  EXPECT_EQ(command(), 31);
  DONEXT(kFile);
  EXPECT_EQ(INTACT(), 1);
  EXPECT_EQ(command(), 11);
}

}  // namespace
}  // namespace blm
