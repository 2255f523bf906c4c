// Input request recording: what the prompt line and the alternatives menu
// are given to show, and that requests from other units never show up.
#include "picture/request.h"

#include "picture/picture_test_support.h"

namespace blm {
namespace {

using picture_test::PictureTest;

constexpr std::int32_t kTerminal = 5;
// Stands for a unit other than the terminal, which the gate refuses.
constexpr std::int32_t kFile = 9;

// These tests draw nothing: they call the recording functions and compare the fields of the record
// itself. SetUp opens the gate, and tests of refused requests close it again by hand.
class RequestTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    open_window();
    PMNUNI(kTerminal);
  }
  static void open_window() {
    picture_state().interaction_on = 1;
    picture_state().window.alt_menu.menu_switch = 1;
  }
  static const InputRequest& rec() { return picture_state().window.request; }
  // Fields have a fixed length, so the padding is trimmed before a comparison with plain text.
  template <std::size_t N>
  static std::string text(const std::array<char, N>& f) {
    return std::string(field_view(f).substr(0, static_cast<std::size_t>(TXTLEN(field_view(f)))));
  }
};

TEST_F(RequestTest, PromptIsTrimmedTextAndSuffixCutAtFifty) {
  PMNPRM("NODE NUMBER   ", "?", "12 3");
  EXPECT_EQ(text(rec().prompt), "NODE NUMBER?");
  EXPECT_EQ(text(rec().default_text), "12 3");

  // The explicit length of 6 keeps the two NULs and the blank in the string; without it the text
  // would end at "ABC" and test no trimming.
  PMNPRM(std::string("ABC\0\0 ", 6), "?", " ");
  EXPECT_EQ(text(rec().prompt), "ABC?");

  PMNPRM("      ", "?", " ");
  EXPECT_EQ(text(rec().prompt), "?");

  // 49 characters leave room for the first character of the suffix only;
  // 50 leave none.
  PMNPRM(std::string(49, 'P'), "?!", " ");
  EXPECT_EQ(text(rec().prompt), std::string(49, 'P') + "?");
  PMNPRM(std::string(50, 'P'), "?", " ");
  EXPECT_EQ(text(rec().prompt), std::string(50, 'P'));
  EXPECT_FALSE(command_prompt());
  PMNPRM("#", " ", " ");
  EXPECT_TRUE(command_prompt());
  // The record holds "#" and the blank suffix; recorded_prompt trims that blank away.
  EXPECT_EQ(recorded_prompt(), "#");
}

// Entry 1 is cut after "LO" and entry 100 after "A-", because its number takes two more of the 30
// characters.
TEST_F(RequestTest, WholeListKeepsAHundredAlternativesOfThirtyCharacters) {
  std::vector<std::string> alts;
  for (int i = 1; i <= 105; ++i) alts.push_back("ALTERNATIVE-NUMBER-" + std::to_string(i) + "-WITH-A-LONG-TAIL");
  PMNLST(kTerminal, alts, 105, "SELECT", 3, 1, 1);
  ASSERT_EQ(rec().alternatives, 1);
  EXPECT_EQ(rec().value, 0);
  EXPECT_EQ(rec().count, 100);
  EXPECT_EQ(rec().deflt, 3);
  EXPECT_EQ(rec().show_title, 1);
  EXPECT_EQ(rec().sort, 1);
  EXPECT_EQ(text(rec().title), "SELECT");
  EXPECT_EQ(text(rec().alt[0]), "ALTERNATIVE-NUMBER-1-WITH-A-LO");
  EXPECT_EQ(text(rec().alt[99]), "ALTERNATIVE-NUMBER-100-WITH-A-");
  EXPECT_EQ(rec().state[99], 0);
}

TEST_F(RequestTest, ListBuiltEntryByEntryStopsAtAHundred) {
  PMNALB(kTerminal, "Give colour name", 4, 0, 0);
  EXPECT_EQ(rec().deflt, 0) << "a positive default becomes known only through PMNALD";
  // Only the second entry gets state 512, which must land in state[1]. The call with i = 101 finds
  // the count at 100 and changes nothing.
  for (int i = 1; i <= 101; ++i) PMNALT("C" + std::to_string(i), i == 2 ? 512 : 0);
  EXPECT_EQ(rec().count, 100);
  EXPECT_EQ(text(rec().alt[99]), "C100");
  EXPECT_EQ(rec().state[1], 512);
  PMNALD(7);
  EXPECT_EQ(rec().deflt, 7);
  // A new list starts again at count 0, and a default of -1 is taken at once, unlike the 4 above.
  PMNALB(kTerminal, "T", -1, 0, 0);
  EXPECT_EQ(rec().deflt, -1);
  EXPECT_EQ(rec().count, 0);
}

// Each case first records a list and then a value request with the gate open, so the record holds
// known contents of both kinds. Then one condition is broken, and the refused calls must leave
// those contents alone.
TEST_F(RequestTest, RequestsOutsideTheGateNeverShow) {
  std::vector<std::string> alts = {"YES", "NO"};
  struct Case {
    const char* what;
    std::int32_t unit;
    std::int32_t on;
    std::int32_t menu;
  };
  const Case cases[] = {{"read from a command-input file", kFile, 1, 1},
                        {"window closed for interaction", kTerminal, 0, 1},
                        {"alternatives menu off", kTerminal, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_window();
    PMNLST(kTerminal, alts, 2, "OLD", 1, 0, 0);
    PMNVAL(kTerminal, "7", 0, "Integer");
    ASSERT_EQ(rec().value, 1);
    picture_state().interaction_on = c.on;
    picture_state().window.alt_menu.menu_switch = c.menu;

    PMNVAL(c.unit, "42", -1, "Real");
    EXPECT_EQ(rec().value, 1);
    EXPECT_EQ(text(rec().request_text), "7") << "a value request outside the gate leaves the record";
    EXPECT_EQ(text(rec().kind_text), "Integer");

    PMNLST(c.unit, alts, 2, "NEW", 1, 0, 0);
    EXPECT_EQ(rec().alternatives, 0);
    EXPECT_EQ(text(rec().title), "OLD");
    PMNALB(c.unit, "NEWER", 0, 0, 0);
    EXPECT_EQ(rec().alternatives, 0);
    PMNALT("MORE", 0);
    PMNALD(2);
    // The count of 2 is still that of the "OLD" list, as PMNALT added nothing.
    EXPECT_EQ(rec().count, 2);
    // The 0 comes from the flag of the accepted value request, which replaced the list's default
    // 1; the refused PMNALD(2) did not change it.
    EXPECT_EQ(rec().deflt, 0);
  }
}

// PMNVAL clears the alternatives flag but leaves the count and the names. The flag alone makes
// PMNALT ignore "LATE", although there is room for it.
TEST_F(RequestTest, ValueRequestTurnsTheListOffButKeepsIt) {
  std::vector<std::string> alts = {"GROUP", "LINE", "END"};
  PMNLST(kTerminal, alts, 3, "ELEMENT", -1, 0, 1);
  PMNVAL(kTerminal, "?", -1, "Text");
  EXPECT_EQ(rec().value, 1);
  EXPECT_EQ(rec().alternatives, 0);
  EXPECT_EQ(rec().deflt, -1);
  EXPECT_EQ(text(rec().request_text), "?");
  EXPECT_EQ(text(rec().kind_text), "Text");
  EXPECT_EQ(rec().count, 3);
  EXPECT_EQ(text(rec().alt[2]), "END");
  PMNALT("LATE", 0);
  EXPECT_EQ(rec().count, 3) << "no list is being recorded";
}

// Interaction is switched off, which would refuse a list, yet the entries are still taken. The
// eleventh is dropped, so the last place, extra[9], holds "EXTRA 10".
TEST_F(RequestTest, ExtraEntriesAreNotGatedAndStopAtTen) {
  picture_state().interaction_on = 0;
  for (int i = 1; i <= 11; ++i) PMNXAD("EXTRA " + std::to_string(i));
  EXPECT_EQ(rec().extra_present, 1);
  EXPECT_EQ(rec().extra_count, 10);
  EXPECT_EQ(text(rec().extra[9]), "EXTRA 10");
  PMNXCL();
  EXPECT_EQ(rec().extra_present, 0);
  EXPECT_EQ(rec().extra_count, 0);
}

}  // namespace
}  // namespace blm
