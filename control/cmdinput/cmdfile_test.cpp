// Command-input files named at start-up, forced exit, and the model-file
// name prompt, driven by the start-up options.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"
#include "runtime/options/options.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;
using Lines = std::vector<std::string>;

// Files are named relative to the test's folder, which is the current one.
class CommandFileTest : public CmdInputTest {
 protected:
  void SetUp() override {
    CmdInputTest::SetUp();
    if (saved_.empty()) saved_ = std::filesystem::current_path();
    std::filesystem::current_path(path(""));
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    CmdInputTest::TearDown();
  }
  void option(const char* name, const std::string& value) { ASSERT_GE(StoreArg(name, value), 0); }

 private:
  std::filesystem::path saved_;
};

// The extension .JNL is added to a name that has none of its own; a dot in
// a folder's name or at the start of the file's is no extension.
TEST_F(CommandFileTest, CommandFileIsFoundWithOrWithoutItsExtension) {
  struct Case {
    const char* file_on_disk;
    const char* option_value;
  } const cases[] = {{"RUN.JNL", "RUN"},         {"RUN.JNL", "RUN.JNL"},
                     {"run.jnl", "run.jnl"},     {"cmds.txt", "cmds.txt"},
                     {"v1.2/RUN.JNL", "v1.2/RUN"}, {".cmds.JNL", ".cmds"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option_value);
    SetUp();
    std::filesystem::create_directories(path(c.file_on_disk).parent_path());
    cmdin_test::write_lines(path(c.file_on_disk), {"NODE"});
    option("COMMAND-FILE", c.option_value);
    CMDFIL(kFile, ".JNL      ");
    EXPECT_EQ(INTACT(), 0);
    EXPECT_EQ(cmdin_state().CURUNI, kFile);
    EXPECT_EQ(cmdin_state().CMDLFT, 100000000);
    EXPECT_EQ(shown(), (Lines{std::string("      READING COMMAND INPUT FILE: ") + c.file_on_disk}));
    TearDown();
  }
}

TEST_F(CommandFileTest, MissingCommandFileLeavesInputInteractive) {
  option("COMMAND-FILE", "NONE");
  CMDFIL(kFile, ".JNL");
  EXPECT_EQ(INTACT(), 1);
  EXPECT_EQ(shown(), (Lines{"   ** COMMAND INPUT FILE NOT FOUND: NONE.JNL"}));
}

TEST_F(CommandFileTest, NoOptionNoFile) {
  CMDFIL(kFile, ".JNL");
  EXPECT_EQ(INTACT(), 1);
  EXPECT_TRUE(shown().empty());
}

TEST_F(CommandFileTest, ForcedExitTurnsTheEndOfTheFileIntoExit) {
  option("FORCED-EXIT", "");
  cmdin_test::write_lines(path("RUN.JNL"), {"NODE"});
  option("COMMAND-FILE", "RUN");
  CMDFIL(kFile, ".JNL");
  EXPECT_EQ(FRCEXT(" "), 1);
  const std::vector<std::string> words = {"NODE", "EXIT"};
  std::int32_t idx = 0;
  NXTCOM(idx, "#", words, 2);
  EXPECT_EQ(idx, 1);
  TRMNAT();
  NXTCOM(idx, "#", words, 2);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(TRMNAT(), 0);
}

TEST_F(CommandFileTest, InputFileReplacesTheTerminalAndItsEndEndsTheInput) {
  option("FORCED-EXIT", "");
  cmdin_test::write_lines(path("input.txt"), {"NODE"});
  option("INPUT-FILE", "input.txt");
  CMDFIL(kFile, ".JNL");
  EXPECT_EQ(shown(), (Lines{"      INPUT FILE FOUND: input.txt"}));
  // Forced exit has no effect for an input file: its end ends the input.
  EXPECT_EQ(FRCEXT(" "), 0);
  EXPECT_EQ(INTACT(), 1);
  const std::vector<std::string> words = {"NODE", "EXIT"};
  std::int32_t idx = 0;
  NXTCOM(idx, "#", words, 2);
  EXPECT_EQ(idx, 1);
  TRMNAT();
  NXTCOM(idx, "#", words, 2);
  EXPECT_EQ(idx, -1);
}

TEST_F(CommandFileTest, MissingInputFileIsReported) {
  option("INPUT-FILE", "none.txt");
  CMDFIL(kFile, ".JNL");
  EXPECT_EQ(shown(), (Lines{"   ** INPUT FILE NOT FOUND: none.txt"}));
}

// A start-up input that cannot be read is told before anything is opened;
// one that can, or none at all, lets the run go on.
TEST_F(CommandFileTest, StartUpInputThatCannotBeReadIsTold) {
  cmdin_test::write_lines(path("RUN.JNL"), {"NODE"});
  std::filesystem::create_directory(path("DIR.JNL"));
  struct Case {
    const char* option;
    const char* value;
    bool readable;
    Lines shown;
  } const cases[] = {
      {nullptr, nullptr, true, {}},
      {"COMMAND-FILE", "RUN", true, {}},
      {"COMMAND-FILE", "NOSUCH", false,
       {"   ** COMMAND INPUT FILE NOT FOUND: NOSUCH.JNL", "      NOTHING HAS BEEN OPENED OR CHANGED"}},
      {"COMMAND-FILE", "DIR", false,
       {"   ** COMMAND INPUT FILE CANNOT BE READ: DIR.JNL", "      IS A DIRECTORY",
        "      NOTHING HAS BEEN OPENED OR CHANGED"}},
      {"INPUT-FILE", "none.txt", false,
       {"   ** INPUT FILE NOT FOUND: none.txt", "      NOTHING HAS BEEN OPENED OR CHANGED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "no option");
    ResetArgStore();
    if (c.option != nullptr) option(c.option, c.value);
    EXPECT_EQ(start_up_input_readable(".JNL"), c.readable);
    EXPECT_EQ(shown(), c.shown);
  }
}

// The command log must never be the command file the run reads, however
// either is named.
TEST_F(CommandFileTest, StartUpInputIsKnownWhateverPathNamesIt) {
  cmdin_test::write_lines(path("RUN.JNL"), {"NODE"});
  cmdin_test::write_lines(path("OTHER.JNL"), {"NODE"});
  option("COMMAND-FILE", "RUN");
  EXPECT_TRUE(is_start_up_input(".JNL", "RUN.JNL"));
  EXPECT_TRUE(is_start_up_input(".JNL", "./RUN.JNL"));
  EXPECT_TRUE(is_start_up_input(".JNL", path("RUN.JNL").string()));
  EXPECT_FALSE(is_start_up_input(".JNL", "OTHER.JNL"));
  EXPECT_FALSE(is_start_up_input(".JNL", "NEW.JNL"));  // not there yet
  ResetArgStore();
  EXPECT_FALSE(is_start_up_input(".JNL", "RUN.JNL"));
}

// A command that failed stops a command file as a refused answer does: the
// report says where, the rest of the command reads the abort characters,
// and the run is marked as not having run all of the file.
TEST_F(CommandFileTest, StoppedFileIsReportedAndTheCommandAbandoned) {
  cmdin_test::write_lines(path("RUN.JNL"), {"WRITE 1 2", "NODE 5", "NODE 6"});
  option("COMMAND-FILE", "RUN");
  CMDFIL(kFile, ".JNL");
  shown();
  std::int32_t help = 0;
  GETPAR("#", help);
  TRMNAT();
  stop_command_file("A COMMAND FAILED");
  EXPECT_EQ(shown(), (Lines{"WRITE 1 2", "   ** READING OF COMMAND INPUT FILE STOPPED: A COMMAND FAILED",
                            "      FILE: RUN.JNL", "      LINE 1; 2 LINES AFTER IT NOT READ"}));
  EXPECT_TRUE(command_file_cut_short());
  EXPECT_EQ(INTACT(), 1);
  // What the command still asks gets the abort characters, not "1".
  GETPAR("#", help);
  EXPECT_EQ(TRMNAT(), 1);
  // At the terminal there is no file to stop.
  stop_command_file("A COMMAND FAILED");
  EXPECT_TRUE(shown().empty());
}

struct ModelNames {
  std::string prefix = std::string(40, ' ');
  std::string name = std::string(40, ' ');
  std::string status = std::string(9, ' ');
  std::int32_t given = -1;
  std::int32_t ierr = -1;
};

std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST_F(CommandFileTest, NameOptionAloneAsksNothing) {
  option("NAME", "JACKET");
  ModelNames m;
  m.prefix.replace(0, 5, "/tmp/");
  m.status.replace(0, 3, "OLD");
  DBFPRM("", m.prefix, m.name, m.status, m.given, m.ierr);
  EXPECT_EQ(m.given, 1);
  EXPECT_EQ(trimmed(m.prefix), "/tmp/");
  EXPECT_EQ(trimmed(m.name), "JACKET");
  EXPECT_EQ(trimmed(m.status), "OLD");
  EXPECT_TRUE(prompts().empty());
}

TEST_F(CommandFileTest, StatusOptionIsMatchedByAbbreviation) {
  option("STATUS", "NEW");
  ModelNames m;
  m.status.replace(0, 3, "OLD");
  DBFPRM("", m.prefix, m.name, m.status, m.given, m.ierr);
  EXPECT_EQ(trimmed(m.status), "NEW");
  EXPECT_TRUE(prompts().empty());
}

TEST_F(CommandFileTest, WithoutOptionsPrefixNameAndStatusAreAsked) {
  type({"", "MODEL", "n"});
  ModelNames m;
  m.prefix.replace(0, 4, "/tmp");
  m.name.replace(0, 4, "TEST");
  m.status.replace(0, 3, "OLD");
  DBFPRM("", m.prefix, m.name, m.status, m.given, m.ierr);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(m.given, 0);
  EXPECT_EQ(trimmed(m.prefix), "/tmp");
  EXPECT_EQ(trimmed(m.name), "MODEL");
  EXPECT_EQ(trimmed(m.status), "NEW");
  EXPECT_EQ(prompts(), (Lines{" Database File Prefix? //tmp/ ", " Database File Name? /TEST/ ",
                              " Database File Status? /OLD/ "}));
}

TEST_F(CommandFileTest, LabelNamesTheQuestionsAndNoPromptLeavesTheStatus) {
  option("NAME", "JACKET");
  type({"", ""});
  ModelNames m;
  m.status.replace(0, 9, "NO-PROMPT");
  DBFPRM("READ", m.prefix, m.name, m.status, m.given, m.ierr);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(m.given, 0);
  EXPECT_EQ(trimmed(m.name), "JACKET");
  EXPECT_EQ(m.status, "NO-PROMPT");
  EXPECT_EQ(prompts(), (Lines{" READ Prefix? // ", " READ Name? /JACKET/ "}));
}

TEST_F(CommandFileTest, AbortWhileAskingEndsTheQuestions) {
  type({".."});
  ModelNames m;
  m.name.replace(0, 4, "TEST");
  DBFPRM("", m.prefix, m.name, m.status, m.given, m.ierr);
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(trimmed(m.name), "TEST");
  EXPECT_EQ(prompts().size(), 1u);
}

}  // namespace
}  // namespace blm
