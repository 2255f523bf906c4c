// The HELP command: its menu, the entries' callbacks and the help texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"
#include "runtime/callif/callif.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;
using Lines = std::vector<std::string>;

// Drives HELP in two ways: through NXTCOM with typed lines, and by calling a topic callback or
// HLPINS directly. The results are read from the captured output, the prompts and the log. HELP is
// missing from this word list on purpose for the tests, since NXTCOM adds it as word 3 while the
// menu has entries. Taking the shown lines empties them, so each later check sees only newer
// output, whereas the prompts accumulate.
const std::vector<std::string> kWords = {"NODE", "EXIT"};

void program_identification(std::string& tag, std::string& description, std::string& version,
                            std::string& field4, std::string& field5, std::string& date) {
  // Overwrites the field in place and keeps its length: blanks first, then as much of the value as
  // fits. A longer value is cut.
  const auto put = [](std::string& s, std::string_view v) {
    s.assign(s.size(), ' ');
    s.replace(0, std::min(v.size(), s.size()), v.substr(0, std::min(v.size(), s.size())));
  };
  put(tag, "BELMOKAR");
  put(description, "Frame preprocessor");
  put(version, "5.2-01");
  put(field4, "None");
  put(field5, " ");
  put(date, "01-JAN-2006");
}

// The shown lines as one text, runs of blanks made one blank, so that a
// check does not depend on where the message library wrapped a line.
std::string text_of(const Lines& lines) {
  // The blank before each line keeps the last word of one line apart from the first word of the
  // next.
  std::string joined;
  for (const std::string& line : lines) joined += " " + line;
  std::string out;
  // A blank is dropped when the output already ends in one, so "Program          :" becomes
  // "Program :".
  for (char c : joined)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  return out;
}

class HelpTest : public CmdInputTest {
 protected:
  // Reads commands until the input ends; returns the indexes read.
  std::vector<std::int32_t> commands() {
    // Index -1 is what NXTCOM returns when the input has ended, so the typed lines must run out
    // for the loop to stop. HELP never appears in the result, because NXTCOM carries it out and
    // goes on to the next word itself.
    std::vector<std::int32_t> read;
    for (;;) {
      std::int32_t idx = 0;
      NXTCOM(idx, "#", kWords, 2);
      if (idx == -1) return read;
      if (TRMNAT() == 0) read.push_back(idx);
    }
  }
};

TEST_F(HelpTest, MenuOffersTheFourEntriesWhenTheProgramIsRegistered) {
  ADDVRS(program_identification);
  // The menu answers "?" with its list and asks again; ".." then aborts the choice, and the end of
  // input stops the loop.
  type({"HELP", "?", ".."});
  commands();
  const Lines lines = shown();
  // Only the first lines are compared, since the messages about the end of input follow them.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6),
            (Lines{"   GIVE", "       SUPPORT", "       GENERAL-SYNTAX", "       SPECIAL-KEYS",
                   "       STATUS-LIST", "     END COMMAND"}));
  // Prompt 0 is the "#" of the command level, so prompt 1 is the menu's own.
  EXPECT_EQ(prompts()[1], " Help? /SUPPORT/ ");
}

TEST_F(HelpTest, WithoutProgramIdentificationThereIsNoStatusList) {
  type({"HELP ?", ".."});
  commands();
  const Lines lines = shown();
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
            (Lines{"   GIVE", "       SUPPORT", "       GENERAL-SYNTAX", "       SPECIAL-KEYS",
                   "     END COMMAND"}));
}

TEST_F(HelpTest, ChosenEntryRunsAndBecomesTheNextDefault) {
  open_log();
  // "HE" is enough for HELP and "G" selects GENERAL-SYNTAX on the same line, so no menu prompt
  // appears. The bare HELP then prompts with the new default, as the third prompt after two "#",
  // and ".." leaves it for NODE.
  type({"HE G", "HELP", "..", "NODE"});
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{1}));
  const std::string text = text_of(shown());
  EXPECT_NE(text.find("Selection between alternatives"), std::string::npos);
  EXPECT_NE(text.find("contains blanks or special keys ( $ .. ; )."), std::string::npos);
  EXPECT_NE(text.find("converted to upper case."), std::string::npos);
  EXPECT_NE(text.find("See also HELP SPECIAL-KEYS"), std::string::npos);
  EXPECT_EQ(prompts()[2], " Help? /GENERAL-SYNTAX/ ");
  // HELP is never journalled, nor are its texts.
  WRILOG();
  EXPECT_EQ(log_lines(), (Lines{" NODE"}));
}

TEST_F(HelpTest, GeneralSyntaxLeavesOutUpperCaseWithInputOption) {
  std::string name = "GENERAL-SYNTAX";
  // This option takes the case mode away from 1, the only value for which the upper case sentence
  // is added.
  TXTCAS("INPUT");
  HLPSYN(name);
  const std::string text = text_of(shown());
  EXPECT_NE(text.find("To insert a quote in a text, type it twice."), std::string::npos);
  EXPECT_EQ(text.find("converted to upper case"), std::string::npos);
  // Another entry name: nothing.
  std::string other = "SUPPORT";
  // The text above has already been taken, so whatever is shown now would come from this call.
  HLPSYN(other);
  EXPECT_TRUE(shown().empty());
}

TEST_F(HelpTest, SpecialKeysTable) {
  std::string name = "SPECIAL-KEYS";
  // The name can be given without padding, because the topic trims it before comparing.
  HLPKEY(name);
  const std::string text = text_of(shown());
  for (const char* row : {"KEY(S) Function", "? Give short help text", "! Prefix operating system command",
                          "; Accept as many defaults as possible", ", Accept one default",
                          ".. Abort the command", "$ Abort input on command line"})
    EXPECT_NE(text.find(row), std::string::npos) << row;
}

TEST_F(HelpTest, SupportListsProgramAndLibraries) {
  // The order counts: the first registration is the program, VERSION_0, and the next is listed as
  // a library.
  ADDVRS(program_identification);
  ADDVRS(VOKIDN);
  std::string name = "SUPPORT";
  HLPSUP(name);
  const std::string text = text_of(shown());
  EXPECT_NE(text.find("Program : BELMOKAR 5.2-01"), std::string::npos) << text;
  EXPECT_NE(text.find("Program date : 01-JAN-2006"), std::string::npos);
  EXPECT_NE(text.find("Library Version Date Implementation update"), std::string::npos);
  EXPECT_NE(text.find("VOKEIN 7.1-02 2-DEC-2005"), std::string::npos);
}

TEST_F(HelpTest, SupportWithoutProgramShowsOnlyTheSupportLines) {
  std::string name = "SUPPORT";
  HLPSUP(name);
  const std::string text = text_of(shown());
  EXPECT_FALSE(text.empty());
  // The colon is part of the search because the general advice also speaks of the program.
  EXPECT_EQ(text.find("Program :"), std::string::npos);
}

TEST_F(HelpTest, InstallRefusesDuplicatesAndATwentyFirstEntry) {
  // A value HLPINS never returns, so the check shows that it set the status.
  std::int32_t status = -9;
  HLPINS("SUPPORT", HLPSUP, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(shown(), (Lines{"    * SUPPORT command already exists in HELP menu",
                            "      Cannot install SUPPORT in HELP menu"}));
  // Four entries are already installed, so these 16 bring the menu to its limit of 20. HLPSTA
  // merely serves as a callback to register and is not run here.
  for (int i = 5; i <= 20; ++i) {
    HLPINS("TOPIC-" + std::to_string(i), HLPSTA, status);
    ASSERT_EQ(status, 0);
  }
  HLPINS("TOPIC-21", HLPSTA, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(shown(), (Lines{"    * Too many commands in HELP menu. Max 20 allowed",
                            "      Cannot install TOPIC-21 in HELP menu"}));
  EXPECT_EQ(cmdin_state().HLPCNT, 20);
}

TEST_F(HelpTest, CallbackThatCannotBeCalledIsReported) {
  // The menu names live in the command-input state and survive this, so SUPPORT can still be
  // chosen and only the call itself fails.
  reset_callif_state();  // the callbacks are gone from the registry
  type({"HELP SUPPORT"});
  commands();
  const Lines lines = shown();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "    * Cannot execute callback routine for HELP command: SUPPORT");
}

}  // namespace
}  // namespace blm
