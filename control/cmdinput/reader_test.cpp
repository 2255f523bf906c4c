// The token reader: separators, quotes, help and abort marks, comment and
// operating-system lines, end of input, and the line it journals.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;

struct Token {
  std::string text;
  std::int32_t help = 0;
  std::int32_t ok = 1;
  bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Token& t) {
  return os << "{'" << t.text << "' help=" << t.help << " ok=" << t.ok << "}";
}

// LINES, each ended by "|", a long line's continuation joined on.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.size() > 8 && line.compare(0, 8, "      & ") == 0 && !text.empty()) {
      text.resize(text.size() - 3);  // " &|"
      text += line.substr(8);
    } else {
      text += line;
    }
    text += '|';
  }
  return text;
}

class TokenReaderTest : public CmdInputTest {
 protected:
  // Reads N parameters as a reading call does: GETPAR, then within the
  // command (CMDSTA 0) and the abort test. Stops after an abort.
  std::vector<Token> read(int n) {
    std::vector<Token> tokens;
    for (int i = 0; i < n; ++i) {
      std::int32_t help = 0;
      GETPAR("PROMPT", help);
      CmdInputState& s = cmdin_state();
      tokens.push_back({token(), help, s.CMDOK});
      s.CMDSTA = 0;
      TRMNAT();
      if (s.CMDOK == 0) break;
    }
    return tokens;
  }
};

struct ReaderCase {
  std::vector<std::string> lines;
  int reads;
  std::vector<Token> tokens;
  std::string journal;
};

TEST_F(TokenReaderTest, SeparatorsQuotesHelpAndAbort) {
  const ReaderCase cases[] = {
      {{"1,,3"}, 3, {{"1"}, {" "}, {"3"}}, "1,,3"},
      {{"1,3"}, 2, {{"1"}, {"3"}}, "1,3"},
      {{"1 , 3"}, 2, {{"1"}, {"3"}}, "1,3"},
      {{"1   3"}, 2, {{"1"}, {"3"}}, "1 3"},
      {{"1\t2"}, 2, {{"1"}, {"2"}}, "1 2"},
      // A blank line answers one parameter with an empty token.
      {{"", "X"}, 2, {{" "}, {"X"}}, ",,X"},
      // A line ending in a comma gives one more empty parameter.
      {{"1,", "2"}, 3, {{"1"}, {" "}, {"2"}}, "1,,2"},
      {{"'A B' C"}, 2, {{"A B"}, {"C"}}, "'A B' C"},
      {{"'IT''S'"}, 1, {{"IT'S"}}, "'IT''S'"},
      // A quote left open closes at the end of what was typed.
      {{"'A B"}, 1, {{"A B"}}, "'A B'"},
      {{"?"}, 1, {{"?", 1}}, "?"},
      {{"NO?"}, 1, {{"NO?", 1}}, "NO?"},
      {{"'?'"}, 1, {{"?", 0}}, "'?'"},
      {{"1 .."}, 2, {{"1"}, {"..", 0, 0}}, "1 .."},
      {{"1..5 ."}, 2, {{"1..5"}, {"."}}, "1..5 ."},
      // "$" before any quote aborts the whole line; inside or after a quoted
      // text it is a character.
      {{"A $ B"}, 1, {{"..", 0, 0}}, ".."},
      {{"'$' X $"}, 3, {{"$"}, {"X"}, {"$"}}, "'$' X $"},
      // ";" gives empty parameters until the item ends.
      {{"1;"}, 4, {{"1"}, {" "}, {" "}, {" "}}, "1,,,"},
      {{"node"}, 1, {{"NODE"}}, "NODE"},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.lines.front());
    SetUp();
    type(c.lines);
    EXPECT_EQ(read(c.reads), c.tokens);
    EXPECT_EQ(journal(), c.journal);
    TearDown();
  }
}

// A line longer than the reader's 512 characters is never cut: at the
// terminal it is refused and asked again; in a command file it stops the
// file, saying where.
TEST_F(TokenReaderTest, LongLineIsRefusedNeverCut) {
  const std::string long_line = "NODE" + std::string(600, ' ') + "12";
  type({long_line, "X"});
  EXPECT_EQ(read(1), (std::vector<Token>{{"X"}}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"   ** LINE LONGER THAN 512 CHARACTERS NOT READ:",
                                               "      NODE ..."}));
  EXPECT_FALSE(command_file_cut_short());
}

// The limit acts at the 513th character, whatever it is (a blank, a NUL);
// a carriage return before the line end, and a byte-order mark at the
// start of the input, are no characters of the line.
TEST_F(TokenReaderTest, TheLimitActsAtThe513thCharacter) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string full = "Y" + std::string(511, ' ');
  struct Case {
    const char* label;
    std::string line;
    bool refused;
  };
  const Case cases[] = {
      {"512 characters", full, false},
      {"512 and a CR LF", full + "\r", false},
      {"a mark and 512", mark + full, false},
      {"a blank the 513th", full + " ", true},
      {"a NUL the 513th", full + std::string(1, '\0'), true},
      {"a CR not at the end", full + "\rX", true},
      {"a mark and 513", mark + full + " ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    type({c.line, "Z"});
    EXPECT_EQ(read(1), (std::vector<Token>{{c.refused ? "Z" : "Y"}}));
    const std::vector<std::string> said = shown();
    EXPECT_EQ(!said.empty() && said.front() == "   ** LINE LONGER THAN 512 CHARACTERS NOT READ:", c.refused);
    TearDown();
  }
}

TEST_F(TokenReaderTest, LongLineStopsACommandFile) {
  type({"Z"});
  open_script(kFile, "commands.jnl", {"A", std::string(513, 'B'), "C", "D"});
  SETINP(kFile, 5);
  EXPECT_EQ(read(2), (std::vector<Token>{{"A"}, {"Z"}}));
  const std::string text = joined(shown());
  EXPECT_NE(text.find("** READING OF COMMAND INPUT FILE STOPPED: A LINE IS TOO LONG|      FILE: /"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("commands.jnl|      LINE 2; 2 LINES AFTER IT NOT READ|"), std::string::npos) << text;
  EXPECT_TRUE(command_file_cut_short());
}

TEST_F(TokenReaderTest, TypedLettersKeepTheirCaseWithInputOption) {
  TXTCAS("INPUT");
  type({"Node 'My Set'"});
  EXPECT_EQ(read(2), (std::vector<Token>{{"Node"}, {"My Set"}}));
}

TEST_F(TokenReaderTest, EndOfItemSkipsToTheNextSemicolon) {
  type({"NODE 1 0 0 0; 2 1 0 0"});
  EXPECT_EQ(read(5).back().text, "0");
  CMDEND();
  EXPECT_EQ(read(1), (std::vector<Token>{{"2"}}));
}

// After ";" every question gets the empty answer (its default). The same
// question asked again there after a message (the handler refused that
// default) would be asked for ever: the command ends as at the abort
// characters, which also stand in its journal line. Without a refusal in
// between, or with input moving on, the question is asked as often as the
// handler likes.
TEST_F(TokenReaderTest, ARefusedDefaultGivenAgainByTheSemicolonEndsTheCommand) {
  open_log();
  type({"LOAD;"});
  auto ask = [](std::string_view prompt) {
    std::int32_t help = 0;
    GETPAR(prompt, help);
    cmdin_state().CMDSTA = 0;
    return TRMNAT();
  };
  EXPECT_EQ(ask("COMMAND"), 0);
  EXPECT_EQ(ask("LOAD CASE"), 0);
  EXPECT_EQ(ask("LOAD TYPE"), 0);
  EXPECT_EQ(ask("LOAD TYPE"), 0) << "asked again, but nothing was refused";
  MSGPUT("NO NODES DEFINED");
  MSGUSE(-1);
  EXPECT_EQ(ask("NODE NUMBER"), 0) << "another question";
  EXPECT_EQ(ask("LOAD TYPE"), 1) << "the refused default again";
  EXPECT_EQ(token(), "..");
  WRILOG();
  // The empty answers stand as commas (the reading calls would put the
  // defaults there), then the abort characters: a replay ends there too.
  const std::vector<std::string> log = log_lines();
  EXPECT_NE(std::find(log.begin(), log.end(), " , .."), log.end());
  std::string said;
  for (const std::string& line : shown()) said += line + "\n";
  EXPECT_NE(said.find("THE SAME ANSWER GIVEN BY \";\" WAS REFUSED BEFORE: COMMAND ENDED"), std::string::npos);
}

TEST_F(TokenReaderTest, PromptIsWrittenOnlyWhenANewLineIsRead) {
  type({"1 2", "3"});
  read(3);
  EXPECT_EQ(prompts(), (std::vector<std::string>{" PROMPT", " PROMPT"}));
}

TEST_F(TokenReaderTest, CommentLinesAreJournalledAndMessagesOfOldLogsSkipped) {
  open_log();
  type({"%% AN OLD MESSAGE", "% note", "NODE"});
  EXPECT_EQ(read(1), (std::vector<Token>{{"NODE"}}));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{" % NOTE"}));
  EXPECT_TRUE(shown().empty());  // typed comments are not shown again
}

TEST_F(TokenReaderTest, LinesOfACommandFileAreShownWhenRead) {
  open_log();
  open_script(kFile, "commands.jnl", {"  % from file", "NODE 1"});
  SETINP(kFile, 5);
  EXPECT_EQ(read(2), (std::vector<Token>{{"NODE"}, {"1"}}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"  % FROM FILE", "NODE 1"}));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"  % FROM FILE"}));
}

TEST_F(TokenReaderTest, OperatingSystemLinesRunAndLeaveNoTrace) {
  open_log();
  const std::filesystem::path made = path("MadeByShell");
  type({"!", "  !touch " + made.string(), "X"});
  EXPECT_EQ(read(1), (std::vector<Token>{{"X"}}));
  // The line kept its letters (the folder name is in lower case).
  EXPECT_TRUE(std::filesystem::exists(made));
  EXPECT_TRUE(log_lines().empty());
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(journal(), "X");
}

TEST_F(TokenReaderTest, EndOfTerminalInputAbortsAtOnce) {
  type({});
  EXPECT_EQ(read(1), (std::vector<Token>{{"..", 0, 0}}));
  EXPECT_EQ(cmdin_state().INPEND, 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"* TERMINATED BY END-OF-FILE OR CONTROL-Z"}));
}

TEST_F(TokenReaderTest, TenReadErrorsEndTheInput) {
  // The terminal unit is not connected: every read fails.
  EXPECT_EQ(read(1), (std::vector<Token>{{"..", 0, 0}}));
  EXPECT_EQ(cmdin_state().INPEND, 1);
  std::string text(72, ' ');
  IOSTXT(fio::kNotOpen, text);
  text.resize(static_cast<std::size_t>(LENTRM(text)));
  EXPECT_EQ(shown(), std::vector<std::string>(10, text));
}

TEST_F(TokenReaderTest, EndOfCommandFileGoesBackToTheTerminal) {
  type({"B"});
  open_script(kFile, "commands.jnl", {"A"});
  SETINP(kFile, 5);
  EXPECT_EQ(read(2), (std::vector<Token>{{"A"}, {"B"}}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"A", "END OF COMMAND INPUT FILE"}));
  EXPECT_EQ(INTACT(), 1);
}

// With FORCED-EXIT the end of the command file is the EXIT road, whatever
// the terminal holds: EXIT at a command word, the abort characters inside
// a command (whose command word after that is EXIT).
TEST_F(TokenReaderTest, EndOfCommandFileWithForcedExitGivesExit) {
  type({"B"});
  open_script(kFile, "commands.jnl", {});
  SETINP(kFile, 5);
  FRCEXT("ON");
  cmdin_state().CMDWRD = 1;
  EXPECT_EQ(read(1), (std::vector<Token>{{"EXIT"}}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"END OF COMMAND INPUT FILE",
                                               "PROGRAM EXIT REQUESTED FROM COMMAND LINE"}));
  EXPECT_FALSE(command_file_cut_short());
}

TEST_F(TokenReaderTest, EndOfCommandFileInsideACommandEndsIt) {
  type({"B"});
  open_script(kFile, "commands.jnl", {"NODE 1 0 0 0", "END"});
  SETINP(kFile, 5);
  FRCEXT("ON");
  EXPECT_EQ(read(7), (std::vector<Token>{{"NODE"}, {"1"}, {"0"}, {"0"}, {"0"}, {"END"}, {"..", 0, 0}}));
  const std::string text = joined(shown());
  EXPECT_NE(text.find("END OF COMMAND INPUT FILE|   ** READING OF COMMAND INPUT FILE STOPPED: THE FILE "
                      "ENDED INSIDE A COMMAND|      FILE: /"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("commands.jnl|      LINE 2; NO LINE AFTER IT|"), std::string::npos) << text;
  EXPECT_TRUE(command_file_cut_short());
  EXPECT_EQ(INTACT(), 1);
}

TEST_F(TokenReaderTest, InformationLineStandsAboveEveryPromptUntilAnAnswer) {
  type({"", "1"});
  PUTLIN("NEXT FREE NODE 7");
  read(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"NEXT FREE NODE 7"}));
  read(1);
  EXPECT_TRUE(shown().empty());
}

TEST_F(TokenReaderTest, PictureWindowLinesAndItsEndOfInput) {
  static int calls = 0;
  calls = 0;
  install_input_seam({.PICLOP = [](std::int32_t unit, std::string& line, std::int32_t length,
                                    std::int32_t& mode) {
    EXPECT_EQ(length, 512);
    EXPECT_EQ(unit, kTerminal);
    ++calls;
    if (calls == 1) {
      line = std::string("node 'my set'") + std::string(static_cast<std::size_t>(length) - 13, ' ');
      mode = 1;
    } else {
      mode = -1;
    }
  }});
  EXPECT_EQ(read(3), (std::vector<Token>{{"NODE"}, {"MY SET"}, {"..", 0, 0}}));
  EXPECT_EQ(cmdin_state().INPEND, 1);
}

using TokenReaderDeathTest = TokenReaderTest;

TEST_F(TokenReaderDeathTest, ReadingWithoutAbortTestIsAnInternalFault) {
  type({"1 2"});
  read(1);
  std::int32_t help = 0;
  GETPAR("PROMPT", help);  // the abort test was run by read()
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        cmdin_test::window().to_stdout = true;
        GETPAR("NEXT PROMPT", help);
      },
      ::testing::ExitedWithCode(1), "NOT CALLED TRMNAT OR NXTCOM");
  CmdInputState& s = cmdin_state();
  s.TRMCAL = 1;
}

}  // namespace
}  // namespace blm
