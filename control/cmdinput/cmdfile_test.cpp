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

// Both named: the command file first, then the input file in place of the
// terminal. The end of the command file goes on with the input file (a
// forced exit has no effect), and the end of that ends the input.
TEST_F(CommandFileTest, CommandFileThenInputFile) {
  option("FORCED-EXIT", "");
  cmdin_test::write_lines(path("RUN.JNL"), {"NODE"});
  cmdin_test::write_lines(path("input.txt"), {"ELEMENT"});
  option("COMMAND-FILE", "RUN");
  option("INPUT-FILE", "input.txt");
  CMDFIL(kFile, ".JNL");
  EXPECT_EQ(shown(), (Lines{"      INPUT FILE FOUND: input.txt", "      READING COMMAND INPUT FILE: RUN.JNL"}));
  EXPECT_EQ(FRCEXT(" "), 0);
  EXPECT_EQ(INTACT(), 0);
  const std::vector<std::string> words = {"NODE", "ELEMENT", "EXIT"};
  std::int32_t idx = 0;
  NXTCOM(idx, "#", words, 3);
  EXPECT_EQ(idx, 1);
  TRMNAT();
  NXTCOM(idx, "#", words, 3);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(INTACT(), 1);
  TRMNAT();
  NXTCOM(idx, "#", words, 3);
  EXPECT_EQ(idx, -1);
  EXPECT_FALSE(command_file_cut_short());
}

// A command file that stops early, or ends inside a command, stops the
// input file behind it too: nothing of it is run, and the run is told so.
TEST_F(CommandFileTest, InputFileIsNotReadAfterACommandFileThatStopped) {
  struct Case {
    const char* label;
    Lines command_file;
    bool fails;  // the command fails after its number; else the file ends there
    Lines stop;
  } const cases[] = {
      {"a command failed", {"NODE 1", "NODE 2"}, true,
       {"   ** READING OF COMMAND INPUT FILE STOPPED: A COMMAND FAILED", "      FILE: RUN.JNL",
        "      LINE 1; 1 LINE AFTER IT NOT READ", "   ** INPUT FILE NOT READ: input.txt"}},
      {"ended inside a command", {"NODE 1"}, false,
       {"END OF COMMAND INPUT FILE", "   ** READING OF COMMAND INPUT FILE STOPPED: THE FILE ENDED INSIDE A COMMAND",
        "      FILE: RUN.JNL", "      LINE 1; NO LINE AFTER IT", "   ** INPUT FILE NOT READ: input.txt"}},
  };
  const std::vector<std::string> words = {"NODE", "EXIT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    cmdin_test::write_lines(path("RUN.JNL"), c.command_file);
    cmdin_test::write_lines(path("input.txt"), {"NODE 9"});
    option("COMMAND-FILE", "RUN");
    option("INPUT-FILE", "input.txt");
    CMDFIL(kFile, ".JNL");
    std::int32_t idx = 0;
    NXTCOM(idx, "#", words, 2);
    ASSERT_EQ(idx, 1);
    TRMNAT();
    std::int32_t help = 0;
    GETPAR("NODE NUMBER", help);
    ASSERT_EQ(TRMNAT(), 0);
    shown();
    if (c.fails) {
      stop_command_file("A COMMAND FAILED");
    } else {
      GETPAR("X", help);
      EXPECT_EQ(TRMNAT(), 1) << "the command is not abandoned";
    }
    EXPECT_EQ(shown(), c.stop);
    EXPECT_TRUE(command_file_cut_short());
    // The next command word finds the input at its end, not the input
    // file's NODE 9.
    if (c.fails) {
      GETPAR("X", help);
      EXPECT_EQ(TRMNAT(), 1) << "the failed command is not abandoned";
    }
    NXTCOM(idx, "#", words, 2);
    EXPECT_EQ(idx, -1);
    TearDown();
  }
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
  cmdin_test::write_lines(path("in.txt"), {"NODE"});
  struct Case {
    const char* option;
    const char* value;
    bool readable;
    Lines shown;
    const char* input = nullptr;  // an INPUT-FILE beside the option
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
      // Both named: each is looked at.
      {"COMMAND-FILE", "RUN", true, {}, "in.txt"},
      {"COMMAND-FILE", "NOSUCH", false,
       {"   ** COMMAND INPUT FILE NOT FOUND: NOSUCH.JNL", "      NOTHING HAS BEEN OPENED OR CHANGED"}, "in.txt"},
      {"COMMAND-FILE", "RUN", false,
       {"   ** INPUT FILE NOT FOUND: none.txt", "      NOTHING HAS BEEN OPENED OR CHANGED"}, "none.txt"},
      {"COMMAND-FILE", "RUN", false,
       {"   ** INPUT FILE CANNOT BE READ: DIR.JNL", "      IS A DIRECTORY",
        "      NOTHING HAS BEEN OPENED OR CHANGED"}, "DIR.JNL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value != nullptr ? c.value : "no option") + " " + (c.input ? c.input : ""));
    ResetArgStore();
    if (c.option != nullptr) option(c.option, c.value);
    if (c.input != nullptr) option("INPUT-FILE", c.input);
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
  // Beside an input file, both are.
  option("INPUT-FILE", "OTHER.JNL");
  EXPECT_TRUE(is_start_up_input(".JNL", "./RUN.JNL"));
  EXPECT_TRUE(is_start_up_input(".JNL", "./OTHER.JNL"));
  EXPECT_EQ(start_up_input_files(".JNL").size(), 2u);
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
