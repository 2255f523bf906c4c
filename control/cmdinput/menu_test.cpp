// NXTALM: the alternative read that records the picture window's menu entry
// by entry, with its modes and flag words.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;
using Lines = std::vector<std::string>;

// What the picture window was told.
struct Menu {
  // One string per seam call, in call order, so comparing the whole vector checks arguments and
  // sequence together.
  Lines calls;
};

// The seam handlers capture nothing and reach the record through this static, which outlives a
// single test.
Menu& menu() {
  static Menu m;
  return m;
}

// An all-blank text gives npos and so an empty string.
std::string trimmed(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return std::string(s.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

void record_menu() {
  // Entries left by an earlier test would otherwise stand before this one's.
  menu() = Menu{};
  InputSeam seam;
  seam.PMNALB = [](std::int32_t, std::string_view, std::int32_t defindex, std::int32_t defflag,
                   std::int32_t) {
    menu().calls.push_back("begin " + std::to_string(defindex) + " " + std::to_string(defflag));
  };
  seam.PMNALT = [](std::string_view text, std::int32_t kind) {
    // Checked here because trimmed() removes the padding, so the recorded string no longer shows
    // the width.
    EXPECT_EQ(text.size(), 80u);
    menu().calls.push_back("entry " + trimmed(text) + " " + std::to_string(kind));
  };
  seam.PMNALD = [](std::int32_t position) { menu().calls.push_back("default " + std::to_string(position)); };
  seam.PMNXAD = [](std::string_view text) { menu().calls.push_back("extra " + trimmed(text)); };
  seam.PMNXCL = [] { menu().calls.push_back("clear"); };
  seam.PMNRST = [] { menu().calls.push_back("end"); };
  install_input_seam(seam);
}

const std::vector<std::string> kColours = {"RED", "GREEN", "BLUE"};
const std::vector<std::int32_t> kValues = {1, 2, 3};
const std::vector<std::int32_t> kNoFlags = {0, 0, 0};

class MenuTest : public CmdInputTest {
 protected:
  // Reads the command word, so that the next read gets the first parameter. GETPAR clears TRMCAL
  // and faults when it finds it still 0, hence the TRMNAT before any further read.
  void start(const Lines& lines) {
    record_menu();
    type(lines);
    std::int32_t help = 0;
    GETPAR("#", help);
    // With 1 GETPAR would skip past the next ";", with 2 it would drop the rest of the line; 0
    // lets it go on after COLOUR on the same line.
    cmdin_state().CMDSTA = 0;
    TRMNAT();
  }
};

TEST_F(MenuTest, ColourPromptRecordsEveryEntryAndChoosesByIndex) {
  // The "?" lists the choices and asks again; "gr" then abbreviates GREEN, giving index 2. The
  // journal gets the full word and no "?".
  start({"COLOUR ?", "gr"});
  std::int32_t ialt = 0;
  NXTALM(ialt, 3, 0, "Give colour name", kColours, kValues, kNoFlags, 3);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(ialt, 2);
  EXPECT_EQ(menu().calls, (Lines{"begin 3 0", "clear", "entry RED 0", "entry GREEN 0", "entry BLUE 0",
                                 "default 3", "end", "clear"}));
  EXPECT_EQ(shown(), (Lines{"   GIVE", "       RED", "       GREEN", "       BLUE"}));
  EXPECT_EQ(journal(), "COLOUR GREEN");
  EXPECT_EQ(prompts().back(), " Give colour name? /BLUE/ ");
}

TEST_F(MenuTest, ValueModeReturnsTheValueAlsoForTheDefault) {
  const std::vector<std::int32_t> values = {10, 20, 30};
  // B abbreviates BLUE, value 30. The comma leaves an empty parameter, so the second call takes
  // default index 2 and returns its value, 20.
  start({"COLOUR B ,"});
  std::int32_t ialt = 0;
  NXTALM(ialt, 2, 2, "Give colour name", kColours, values, kNoFlags, 3);
  EXPECT_EQ(ialt, 30);
  TRMNAT();
  NXTALM(ialt, 2, 2, "Give colour name", kColours, values, kNoFlags, 3);
  EXPECT_EQ(ialt, 20);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(journal(), "COLOUR BLUE GREEN");
}

TEST_F(MenuTest, FlagWordsShapeTheMenuAndTheMatch) {
  const std::vector<std::string> alts = {"RED", "Hidden", "GREY", "FILE-ONLY", "MORE..."};
  // RED plain; Hidden second pass, exact text only; GREY matched but not
  // in the menu nor the help listing; FILE-ONLY not while interactive;
  // MORE... an extra menu entry.
  const std::vector<std::int32_t> flags = {0, 4, 2, 8, 512};
  const std::vector<std::int32_t> values = {1, 2, 3, 4, 5};
  // Must precede the reading: in upper-case mode GETLIN would turn "Hidden" into "HIDDEN", which
  // the exact match cannot accept.
  TXTCAS("INPUT");
  // The first call uses up the lines as far as GREY; "Hidden" answers the second.
  start({"COLOUR ?", "FILE-ONLY", "hidden", "GREY", "Hidden", "..."});
  cmdin_state().MAXTRY = 10;
  std::int32_t ialt = 0;
  NXTALM(ialt, 1, 1, "Give colour name", alts, values, flags, 5);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(ialt, 3);  // FILE-ONLY and "hidden" were refused, GREY taken
  EXPECT_EQ(menu().calls, (Lines{"begin 1 0", "clear", "entry RED 0", "entry Hidden 0", "extra MORE...",
                                 "default 1", "end", "clear"}));
  const Lines lines = shown();
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), (Lines{"   GIVE", "       RED", "       Hidden"}));
  EXPECT_EQ(lines[3], "   ?FILE-ONLY?  ILLEGAL ALTERNATIVE");
  EXPECT_EQ(lines[4], "   ?hidden?  ILLEGAL ALTERNATIVE");

  TRMNAT();
  NXTALM(ialt, 1, 1, "Give colour name", alts, values, flags, 5);
  EXPECT_EQ(ialt, 2);  // the whole text, letter case included
}

TEST_F(MenuTest, SynonymStandsForItsAlternativeAndAnOldOneIsReported) {
  const std::vector<std::string> alts = {"GREY", "GRAY", "SILVER"};
  // Equal values, so only the returned index tells which alternative was chosen.
  const std::vector<std::int32_t> values = {7, 7, 7};
  // 16 ties an entry to the nearest earlier one without it: GRAY and SILVER both give index 1,
  // GREY. Adding 32 also prints the notice.
  const std::vector<std::int32_t> flags = {0, 16, 16 + 32};
  start({"COLOUR GRAY SILVER"});
  std::int32_t ialt = 0;
  NXTALM(ialt, 1, 0, "Give colour name", alts, values, flags, 3);
  EXPECT_EQ(ialt, 1);
  TRMNAT();
  // Checked between the reads, so the notice below can only come from SILVER.
  EXPECT_TRUE(shown().empty());
  NXTALM(ialt, 1, 0, "Give colour name", alts, values, flags, 3);
  EXPECT_EQ(ialt, 1);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(shown(), (Lines{"      SILVER was used", "      This is an old alternative, may be removed",
                            "      in future versions"}));
  EXPECT_EQ(journal(), "COLOUR GREY GREY");
}

}  // namespace
}  // namespace blm
