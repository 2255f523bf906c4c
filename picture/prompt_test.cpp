// Prompt line and alternatives menu: what is shown for a request, which
// rows answer what when picked, and the order of sorted alternatives.
#include "picture/prompt.h"

#include "picture/menu.h"
#include "picture/picture_test_support.h"
#include "picture/request.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::DeviceData;
using picture_test::fake;
using picture_test::PictureTest;

// SetUp registers this unit through PMNUNI, so requests made with it pass the gate. A request with
// another number, such as the 9 used further down, is refused as a menu.
constexpr std::int32_t kTerminal = 5;

// Tests record a request with the PMN functions, draw it with ALTMNU or PRMLIN, and then read back
// two results: the calls the fake device logged, and the answers alternative_row gives for the
// menu drawn last. The log keeps growing within a test, so a test that draws twice clears
// fake().calls in between when it counts or compares calls.
class PromptTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.current = 1;
    s.slot[1].colour_count = 127;
    // Interaction, the menu switch below and the unit given to PMNUNI are the three conditions of
    // the gate. With one of them missing the record would hold no alternatives and ALTMNU would
    // have nothing to show.
    s.interaction_on = 1;
    s.window.alt_menu.menu_switch = 1;
    s.menu_rows = {0, 1};
    DeviceData d;
    // The first two reals are the width and height of the window: 200 by 700 for the menu here,
    // 800 by 40 for the prompt line below. The coordinates expected in the tests follow from them.
    d.reals = {200.0f, 700.0f, 1.0f, 0.00025f, 1.0f, 1.0f, 1.0f};
    fake().windows[5] = d;
    DeviceData p;
    p.reals = {800.0f, 40.0f, 1.0f, 0.00025f, 1.0f, 1.0f, 1.0f};
    fake().windows[2] = p;
    PMNUNI(kTerminal);
  }
  // Texts drawn with the pick names open around them ("" none).
  static std::vector<std::pair<std::string, std::string>> texts() {
    // Replays the log with a stack of open pick names. A text drawn inside name 1 within name 4094
    // gives "4094 1", outermost first. BGNNAM and ENDNAM must balance, since an ENDNAM without an
    // open name would pop an empty vector.
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<int> open;
    for (const Call& c : fake().calls) {
      if (c.name == "BGNNAM") open.push_back(static_cast<int>(c.v[0]));
      if (c.name == "ENDNAM") open.pop_back();
      if (c.name.rfind("CHARC:", 0) == 0) {
        std::string names;
        for (int n : open) names += (names.empty() ? "" : " ") + std::to_string(n);
        out.emplace_back(names, c.name.substr(6));
      }
    }
    return out;
  }
  // Cuts the padding off the 30 character answer. A blank answer and a missing row both come out
  // as "", so a test that must tell them apart reads alternative_row itself.
  static std::string row(std::int32_t n) {
    const std::string_view v = alternative_row(n);
    return std::string(v.substr(0, static_cast<std::size_t>(TXTLEN(v))));
  }
};

// With sorting on, ELEMENT and NODE come first in alphabetical order, and the other four follow in
// a fixed order whatever their place in the input. No heading is shown, so the first alternative
// is row 1.
TEST_F(PromptTest, SortedAlternativesEndWithEndHashDeleteExit) {
  const std::vector<std::string> alts = {"EXIT", "NODE", "DELETE", "#", "END", "ELEMENT"};
  PMNLST(kTerminal, alts, 6, "COMMAND", -1, 0, 1);
  ALTMNU();
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(texts(), (std::vector<P>{{"4094 1", "Element@."},
                                     {"4094 2", "Node@."},
                                     {"4094 3", "End@."},
                                     {"4094 4", "#@."},
                                     {"4094 5", "Delete@."},
                                     {"4094 6", "Exit@."}}));
  EXPECT_EQ(row(1), "ELEMENT");
  EXPECT_EQ(row(6), "EXIT");
  EXPECT_EQ(row(7), "") << "the closing row has no answer without a default";
  EXPECT_EQ(calls("BGNPIC").back().v[0], 4.0f);
  EXPECT_EQ(calls("PRIPIC").back().v, (std::vector<float>{4, 10}));
  EXPECT_EQ(calls("LPSPIC").back().v, (std::vector<float>{4, 1}));
  EXPECT_EQ(calls("SELDWI").back().v[0], 3.0f);
}

// The heading takes row 1 and moves each alternative down by one: LINE, the second alternative, is
// row 3. The closing row is 1 + 3 + 1 = 5 and answers with default 2, LINE. Only the shown heading
// is shortened; its row still answers with the full 29 characters.
TEST_F(PromptTest, DefaultIsMarkedAndTheClosingRowAcceptsIt) {
  const std::vector<std::string> alts = {"GROUP", "LINE", "END"};
  PMNLST(kTerminal, alts, 3, "ELEMENT NUMBER OR ALTERNATIVE", 2, 1, 0);
  ALTMNU();
  using P = std::pair<std::string, std::string>;
  // The heading shortened to 18 characters by the text library's words.
  EXPECT_EQ(texts(), (std::vector<P>{{"4094 1", "Elem Numb Or Alter@."},
                                     {"4094 2", "Group@."},
                                     {"4094 3", "Line@."},
                                     {"4094 4", "End@."}}));
  EXPECT_EQ(row(1), "ELEMENT NUMBER OR ALTERNATIVE");
  EXPECT_EQ(row(5), "LINE") << "a pick below the list takes the default";
  // The default row has style 1: a frame around a raised box, text slanted.
  EXPECT_EQ(calls("CSHEA").size(), 2u);
}

// The list is built entry by entry because PMNLST gives each alternative state 0. GREEN with state
// 1 gets neither a pick name nor a row number, so BLUE, the third entry, answers as row 2.
TEST_F(PromptTest, FlaggedAlternativesAreShownDimAndCannotBePicked) {
  PMNALB(kTerminal, "Give colour name", -1, 0, 0);
  PMNALT("RED", 0);
  PMNALT("GREEN", 1);
  PMNALT("BLUE", 0);
  ALTMNU();
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(texts(), (std::vector<P>{{"4094 1", "Red@."}, {"", "Green@."}, {"4094 2", "Blue@."}}));
  EXPECT_EQ(row(2), "BLUE");
}

// The heading is drawn outside the pick names and takes no row, so the default is row 1. Its
// leading blanks are dropped both in the text shown and in the answer.
TEST_F(PromptTest, ValueRequestOffersItsDefaultAnswer) {
  PMNVAL(kTerminal, "  12", 0, "Integer");
  ALTMNU();
  using P = std::pair<std::string, std::string>;
  ASSERT_EQ(texts().size(), 2u);
  EXPECT_EQ(texts()[0], (P{"", "@NGive Integer@N@."}));
  EXPECT_EQ(texts()[1], (P{"4094 1", "12@."}));
  EXPECT_EQ(row(1), "12");

  fake().calls.clear();
  PMNVAL(kTerminal, " ", 0, "Text");
  ALTMNU();
  EXPECT_EQ(texts()[1], (P{"4094 1", "' '@."}));
  // Compared at full length, because row() would trim thirty blanks to the same "" that a missing
  // row gives.
  EXPECT_EQ(std::string(alternative_row(1)), std::string(30, ' ')) << "a blank answer";
  EXPECT_EQ(calls("DELPIC").size(), 1u) << "the previous menu goes";
}

// The rows add up to 10 + 1 + 100 + 1 = 112. With default -1 the closing row answers with the
// heading shown. In a POLY call the x, y pairs start at index 2, so the loop at the end checks the
// odd indexes from 3 on, which are the y values.
TEST_F(PromptTest, EveryRowOfTheLargestMenuAnswers) {
  for (int i = 1; i <= 10; ++i) PMNXAD("EXTRA " + std::to_string(i));
  std::vector<std::string> alts;
  for (int i = 1; i <= 100; ++i) alts.push_back("A" + std::to_string(i));
  PMNLST(kTerminal, alts, 100, "TITLE", -1, 1, 0);
  ALTMNU();
  // Ten extra entries, the heading, a hundred alternatives, the closing row.
  EXPECT_EQ(row(1), "EXTRA 1");
  EXPECT_EQ(row(10), "EXTRA 10");
  EXPECT_EQ(row(11), "TITLE");
  EXPECT_EQ(row(12), "A1");
  EXPECT_EQ(row(111), "A100");
  EXPECT_EQ(row(112), "TITLE");
  // Mixed case is left as it is by the initial capitals.
  EXPECT_EQ(texts()[0].second, "Give EXTRA 1@.");
  EXPECT_EQ(texts()[1].second, "or EXTRA 2@.");
  // No row box runs below the window.
  for (const Call& c : calls("POLY"))
    for (std::size_t i = 3; i < c.v.size(); i += 2) EXPECT_GE(c.v[i], 0.0f);
}

// The refused PMNLST still clears the alternatives flag, so the second ALTMNU finds no request. It
// removes the menu drawn before and sets the segment to 0.
TEST_F(PromptTest, NoRequestDeletesTheMenuAndDrawsNothing) {
  const std::vector<std::string> alts = {"YES", "NO"};
  PMNLST(kTerminal, alts, 2, "", 1, 0, 0);
  ALTMNU();
  fake().calls.clear();
  PMNLST(9, alts, 2, "", 1, 0, 0);  // from a command-input file
  ALTMNU();
  EXPECT_EQ(names(), (std::vector<std::string>{"DELPIC"}));
  EXPECT_EQ(picture_state().window.alt_menu.segment, 0);
}

TEST_F(PromptTest, PromptLineShowsDefaultPromptAndTypedText) {
  PMNPRM("NODE NUMBER", "?", "7");
  // The count of 4 decides how much of the padded line is shown: "12 3", after the prompt and one
  // blank.
  PRMLIN("12 3        ", 4, 2);
  EXPECT_EQ(calls("CHARC:7@N").size(), 1u);
  EXPECT_EQ(calls("CHARC:NODE NUMBER? 12 3@.").size(), 1u);
  EXPECT_EQ(calls("BGNPIC").front().v[0], 2.0f);

  fake().calls.clear();
  PMNPRM("#", " ", " ");
  PRMLIN(" ", 0, 2);
  EXPECT_EQ(calls("CHARC: @N").size(), 1u) << "a blank default shows as one blank";
  EXPECT_EQ(calls("CHARC:#@.").size(), 1u);
  // The sunken field from the end of "#" (0.3 long, 0.2 high at 20) to
  // 600, both corners lowered by 0.02.
  const std::vector<Call> lines = calls("LINE");
  // Lines up to index 3 are read below, so a shorter list must stop the test here. The right edge
  // of 600 is three quarters of the 800 wide window and leaves the last quarter to the status
  // text.
  ASSERT_GE(lines.size(), 6u);
  const std::vector<float> first = lines[1].v;
  EXPECT_NEAR(first[0], 0.3f, 1e-5f);
  EXPECT_NEAR(first[1], 19.98f, 1e-4f);
  EXPECT_NEAR(lines[3].v[0], 600.0f, 1e-4f);
  EXPECT_NEAR(lines[3].v[1], 20.18f, 1e-4f);
}

// Trailing blanks are cut and no "@." is added, unlike in the prompt texts. The window is not
// cleared, which would wipe the prompt; only the rectangle from 602 to 800 is filled over the full
// height of 40.
TEST_F(PromptTest, StatusTextIsWrittenAsItIs) {
  PRMSTS("57 58                ");
  EXPECT_EQ(calls("CHARC:57 58").size(), 1u);
  EXPECT_TRUE(calls("CLRDWI").empty());
  const Call fill = calls("POLY").front();
  EXPECT_EQ(fill.v, (std::vector<float>{4, 1, 602, 0, 800, 0, 800, 40, 602, 40}));
}

// Title and prompt come from the arguments, so no PMNPRM call is needed first.
TEST_F(PromptTest, LearnDialogShowsTitleAndName) {
  PRMDLG("Learn - Name - Sequence of commands - Learn", "Give button name", "MYBUT", 5, 2);
  EXPECT_EQ(calls("CHARC:Learn - Name - Sequence of commands - Learn@N").size(), 1u);
  EXPECT_EQ(calls("CHARC:Give button name MYBUT@.").size(), 1u);
}

}  // namespace
}  // namespace blm
