// The reading calls: alternatives, integers, reals and texts, with their
// prompts, defaults, help, refusals, new tries and what they journal.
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

const std::vector<std::string> kAlts = {"COMMAND-INPUT-FILE", "COMMAND", "NODE", "NODE-GROUP",
                                        "NUMBER OF COMMANDS"};

class ReadingTest : public CmdInputTest {
 protected:
  // LINES typed at the terminal; the first word is read as a command word
  // would be, so that the journal holds it.
  void start(const Lines& lines) {
    type(lines);
    std::int32_t help = 0;
    GETPAR("#", help);
    cmdin_state().CMDSTA = 0;
    TRMNAT();
  }
  std::int32_t alternative(std::int32_t idef, const std::vector<std::string>& alts = kAlts) {
    std::int32_t ialt = -99;
    NXTALT(ialt, idef, "CHOICE", alts, static_cast<std::int32_t>(alts.size()));
    return ialt;
  }
};

// ---- Alternatives ---------------------------------------------------------------

struct AltCase {
  Lines lines;          // "SET" and the answers
  bool defoff;          // no default offered
  std::int32_t idef;
  std::int32_t ialt;    // -99: the command was terminated
  std::string journal;
  Lines shown;
};

TEST_F(ReadingTest, AlternativeAnswers) {
  const AltCase cases[] = {
      {{"SET c-i-f"}, false, 1, 1, "SET COMMAND-INPUT-FILE", {}},
      {{"SET co-i"}, false, 1, 1, "SET COMMAND-INPUT-FILE", {}},
      {{"SET NODE"}, false, 1, 3, "SET NODE", {}},  // exact, although NODE-GROUP matches
      {{"SET NODES"}, false, 1, 3, "SET NODE", {}},
      {{"SET NU"}, false, 1, 5, "SET 'NUMBER OF COMMANDS'", {}},
      // A blank answer takes the default and journals its text.
      {{"SET", ""}, false, 2, 2, "SET COMMAND", {}},
      {{"SET ,"}, false, 2, 2, "SET COMMAND", {}},
      {{"SET ;"}, false, 9, 5, "SET 'NUMBER OF COMMANDS'", {}},  // IDEF beyond the list: the last
      {{"SET XYZ", "N-G"}, false, 1, 4, "SET NODE-GROUP", {"   ?XYZ?  ILLEGAL ALTERNATIVE"}},
      {{"SET COMM", "COMMAND"}, false, 1, 2, "SET COMMAND", {"   ?COMM?  NOT UNIQUE ALTERNATIVE"}},
      // Without a default a blank answer is asked again.
      {{"SET", "", "NODE"}, true, 1, 3, "SET NODE", {"   GIVE", "       <ALTERNATIVE>"}},
      {{"SET ..", "NODE"}, false, 1, -99, "SET ..", {"     END COMMAND"}},
  };
  for (const AltCase& c : cases) {
    SCOPED_TRACE(c.lines.front() + " / " + c.lines.back());
    SetUp();
    start(c.lines);
    if (c.defoff) DEFOFF();
    const std::int32_t ialt = alternative(c.idef);
    const std::int32_t terminated = TRMNAT();
    EXPECT_EQ(terminated, c.ialt == -99 ? 1 : 0);
    if (c.ialt != -99) {
      EXPECT_EQ(ialt, c.ialt);
    }
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(shown(), c.shown);
    TearDown();
  }
}

TEST_F(ReadingTest, BlankAnswerTakesTheDefaultAlternative) {
  start({"SET", ""});
  EXPECT_EQ(alternative(2), 2);
  EXPECT_EQ(DEFTKN(), 1);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(prompts().back(), " CHOICE? /COMMAND/ ");
  // The next read starts with the default flag cleared.
  start({"SET NODE"});
  EXPECT_EQ(alternative(2), 3);
  EXPECT_EQ(DEFTKN(), 0);
}

TEST_F(ReadingTest, WithoutDefaultBlankAnswersShowGiveUntilTheLastTry) {
  start({"SET", "", "", "", "", "", "", "", "", "", "", "NODE"});
  DEFOFF();
  alternative(1);
  EXPECT_EQ(TRMNAT(), 1);
  Lines expected;
  for (int i = 0; i < 9; ++i) {
    expected.push_back("   GIVE");
    expected.push_back("       <ALTERNATIVE>");
  }
  expected.push_back("     END COMMAND");
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(prompts().back(), " CHOICE? ");
  // The parameter that was never given is journalled as an abort.
  EXPECT_EQ(journal(), "SET ..");
  EXPECT_EQ(cmdin_state().DEFALW, 1);
}

TEST_F(ReadingTest, HelpListsAlternativesWithoutCountingATry) {
  start({"SET ?", "N?", "NODE"});
  EXPECT_EQ(alternative(2), 3);
  EXPECT_EQ(shown(), (Lines{"   GIVE", "       COMMAND-INPUT-FILE", "       COMMAND", "       NODE",
                            "       NODE-GROUP", "       NUMBER OF COMMANDS", "   GIVE", "       NODE",
                            "       NODE-GROUP", "       NUMBER OF COMMANDS"}));
  EXPECT_EQ(journal(), "SET NODE");
}

TEST_F(ReadingTest, HelpCountsNoTryEvenAtTheLimit) {
  start({"SET X", "X", "?", "NODE"});
  cmdin_state().MAXTRY = 3;
  EXPECT_EQ(alternative(1), 3);
  EXPECT_EQ(TRMNAT(), 0);
}

struct KindCase {
  void (*setter)();
  Lines lines;
  std::int32_t ialt;
  std::string journal;
  Lines shown;
};

TEST_F(ReadingTest, NumberAndTextAnswersInsteadOfAlternatives) {
  const KindCase cases[] = {
      {ALTINT, {"SET 12"}, 0, "SET 12", {}},
      {ALTINT, {"SET 12.5", "12"}, 0, "SET 12",
       {"   ?12.5?  ILLEGAL ALTERNATIVE", "           OR <REAL>, NOT <INTEGER>"}},
      {ALTINT, {"SET 20000000", "12"}, 0, "SET 12",
       {"   ?20000000?  ILLEGAL ALTERNATIVE", "               OR TOO LARGE <INTEGER>"}},
      {ALTINT, {"SET ABC", "12"}, 0, "SET 12",
       {"   ?ABC?  ILLEGAL ALTERNATIVE", "          OR ILLEGAL <INTEGER>"}},
      {ALTINT, {"SET c-i-f"}, 1, "SET COMMAND-INPUT-FILE", {}},
      // A real typed without a decimal point is journalled in full form.
      {ALTREA, {"SET 5"}, 0, "SET 5.0", {}},
      {ALTREA, {"SET 2.50"}, 0, "SET 2.50", {}},
      {ALTREA, {"SET X", "1E2"}, 0, "SET 100.0",
       {"   ?X?  ILLEGAL ALTERNATIVE", "        OR ILLEGAL <REAL>"}},
      {ALTTXT, {"SET ABC"}, 0, "SET ABC", {}},
      {ALTTXT, {"SET co-i"}, 1, "SET COMMAND-INPUT-FILE", {}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.lines.front());
    SetUp();
    start(c.lines);
    c.setter();
    EXPECT_EQ(alternative(2), c.ialt);
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(shown(), c.shown);
    // The answer kind holds for one read only.
    const CmdInputState& s = cmdin_state();
    EXPECT_EQ(s.ACCINT + s.ACCREA + s.ACCTXT, 0);
    TearDown();
  }
}

TEST_F(ReadingTest, AnswerRegistersHoldTheNumberOrText) {
  start({"SET 12 2.5 'A B' ,"});
  ALTINT();
  EXPECT_EQ(alternative(2), 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(GETINT(), 12);
  ALTREA();
  EXPECT_EQ(alternative(2), 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_FLOAT_EQ(GETREA(), 2.5f);
  ALTTXT();
  EXPECT_EQ(alternative(2), 0);
  EXPECT_EQ(TRMNAT(), 0);
  std::string text(5, '#');
  std::int32_t len = 0;
  GETTXT(text, len);
  EXPECT_EQ(text, "A B  ");
  EXPECT_EQ(len, 3);
  // The number default: the register offered as default of an empty answer.
  ALTINT();
  PUTINT(7);
  EXPECT_EQ(alternative(0), 0);
  EXPECT_EQ(GETINT(), 7);
  EXPECT_EQ(DEFTKN(), 1);
  EXPECT_EQ(journal(), "SET 12 2.5 'A B' 7");
}

TEST_F(ReadingTest, IntegerDefaultIsShownInThePrompt) {
  start({"SET", ""});
  ALTINT();
  PUTINT(7);
  EXPECT_EQ(alternative(0), 0);
  EXPECT_EQ(prompts().back(), " CHOICE? /7/ ");
}

using ReadingDeathTest = ReadingTest;

TEST_F(ReadingDeathTest, DefaultZeroWithoutAnswerKindIsAnInternalFault) {
  start({"SET ,"});
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        cmdin_test::window().to_stdout = true;
        alternative(-3);
      },
      ::testing::ExitedWithCode(1), "NUMERIC DEFAULT ILLEGAL");
}

// ---- Integers, reals, texts ------------------------------------------------------

struct IntCase {
  Lines lines;
  std::int32_t value;  // the value read
  Lines shown;
};

TEST_F(ReadingTest, IntegerAnswers) {
  const IntCase cases[] = {
      {{"SET 12"}, 12, {}},
      {{"SET 10000000"}, 10000000, {}},
      {{"SET -10000000"}, -10000000, {}},
      {{"SET 9999999.5", "1"}, 1, {"   ?9999999.5?  IS <REAL>, NOT <INTEGER>"}},
      {{"SET 10000001", "1"}, 1, {"   ?10000001?  TOO LARGE <INTEGER>"}},
      {{"SET -10000001", "1"}, 1, {"   ?-10000001?  TOO LARGE <INTEGER>"}},
      {{"SET X", "1"}, 1, {"   ?X?  ILLEGAL <INTEGER>"}},
      // A NUL cannot be in a number, at its end no more than inside it.
      {{std::string("SET 12\0", 7), "1"}, 1, {"   ?12^@?  ILLEGAL <INTEGER>"}},
      {{"SET ?", "1"}, 1, {"   GIVE", "       <INTEGER>"}},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.lines.front());
    SetUp();
    start(c.lines);
    std::int32_t value = -1;
    NXTINT(value, 5, "NODE NUMBER");
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(DEFTKN(), 0);
    EXPECT_EQ(shown(), c.shown);
    TearDown();
  }
}

TEST_F(ReadingTest, IntegerDefaultIsTakenAndJournalled) {
  start({"SET", ""});
  std::int32_t value = -1;
  NXTINT(value, 5, "NODE NUMBER");
  EXPECT_EQ(value, 5);
  EXPECT_EQ(DEFTKN(), 1);
  EXPECT_EQ(prompts().back(), " NODE NUMBER? /5/ ");
  EXPECT_EQ(journal(), "SET 5");
}

TEST_F(ReadingTest, IntegerWithoutDefaultEndsAfterTheLastTry) {
  start({"SET", "", "", "", "", "", "", "", "", "", ""});
  DEFOFF();
  std::int32_t value = -1;
  NXTINT(value, 5, "NODE NUMBER");
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(value, -1);  // not written on failure
  const Lines lines = shown();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "   GIVE");
  EXPECT_EQ(lines[1], "       <INTEGER>");
  EXPECT_EQ(lines.back(), "   END COMMAND");
  EXPECT_EQ(prompts().back(), " NODE NUMBER? ");
}

TEST_F(ReadingTest, RealAnswersAndTheirJournal) {
  struct Case {
    Lines lines;
    float value;
    std::string journal;
    Lines shown;
  } const cases[] = {
      {{"SET 2"}, 2.0f, "SET 2.0", {}},
      {{"SET 2.5"}, 2.5f, "SET 2.5", {}},
      {{"SET -3E1"}, -30.0f, "SET -30.0", {}},
      {{"SET X", "1."}, 1.0f, "SET 1.", {"   ?X?  ILLEGAL <REAL>"}},
      {{std::string("SET 0\0", 6), "1."}, 1.0f, "SET 1.", {"   ?0^@?  ILLEGAL <REAL>"}},
      // A lone NUL is an answer, not a blank one that takes the default.
      {{std::string("SET \0", 5), "1."}, 1.0f, "SET 1.", {"   ?^@?  ILLEGAL <REAL>"}},
      {{"SET", ""}, 0.25f, "SET 0.25", {}},  // the default, in compact form
      // Typed without a point, journalled with all the digits it needs.
      {{"SET 12345678"}, 12345678.0f, "SET 12345678.", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    SetUp();
    start(c.lines);
    float value = -1.0f;
    NXTREA(value, 0.25f, "X-VALUE");
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(shown(), c.shown);
    TearDown();
  }
}

// The prompt shows the compact form of a default; the journal holds the
// value taken to the last bit.
TEST_F(ReadingTest, RealDefaultIsJournalledExactly) {
  start({"SET", ""});
  float value = -1.0f;
  NXTREA(value, -36.363636f, "Z-VALUE");
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(value, -36.363636f);
  EXPECT_EQ(prompts().back(), " Z-VALUE? /-36.36364/ ");
  EXPECT_EQ(journal(), "SET -36.363636");
}

TEST_F(ReadingTest, RealAnswerOfAnAlternativeIsJournalledExactly) {
  for (const auto& [typed, logged] : {std::pair{"12345678", "SET 12345678."}, {"", "SET -36.363636"}}) {
    SCOPED_TRACE(typed);
    SetUp();
    start({"SET", typed});
    PUTREA(-36.363636f);
    ALTREA();
    EXPECT_EQ(alternative(0), 0);
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_EQ(journal(), logged);
    TearDown();
  }
}

TEST_F(ReadingTest, RealReadGivesUpWithFiveBlanksBeforeEndCommand) {
  start({"SET X", "..", "1.0"});
  float value = -1.0f;
  NXTREA(value, 0.0f, "X-VALUE");
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(shown(), (Lines{"   ?X?  ILLEGAL <REAL>", "     END COMMAND"}));
}

struct TextCase {
  Lines lines;
  std::string deflt;
  std::string text;   // TEXT as returned (trailing blanks cut)
  std::int32_t len;
  std::int32_t taken;
  std::string journal;
};

TEST_F(ReadingTest, TextAnswersDefaultsAndTheirJournal) {
  const TextCase cases[] = {
      {{"SET ABC"}, "X", "ABC", 3, 0, "SET ABC"},
      {{"SET 'MY SET'"}, "X", "MY SET", 6, 0, "SET 'MY SET'"},
      {{"SET 'IT''S A'"}, "X", "IT'S A", 6, 0, "SET 'IT''S A'"},
      {{"SET", ""}, "MY NAME", "MY NAME", 7, 1, "SET 'MY NAME'"},
      {{"SET ,"}, "MY NAME", "MY NAME", 7, 1, "SET 'MY NAME'"},
      // A blank default is journalled as a quoted blank...
      {{"SET", ""}, "", "", 0, 1, "SET ' '"},
      // ...which reads back as the blank text it stood for.
      {{"SET ' '"}, "X", "", 0, 0, "SET ' '"},
      // Defaults holding a quote, a comma or a blank read back unchanged.
      {{"SET ,"}, "IT'S A", "IT'S A", 6, 1, "SET 'IT''S A'"},
      {{"SET ,"}, "A,B", "A,B", 3, 1, "SET 'A,B'"},
      {{"SET ,"}, "'QUOTED TEXT'", "QUOTED TEXT", 11, 1, "SET 'QUOTED TEXT'"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.lines.back() + " / " + c.deflt);
    SetUp();
    start(c.lines);
    std::string text(20, '#');
    std::int32_t len = -1;
    NXTTXT(text, len, c.deflt, "NAME");
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_EQ(text, c.text + std::string(20 - c.text.size(), ' '));
    EXPECT_EQ(len, c.len);
    EXPECT_EQ(DEFTKN(), c.taken);
    EXPECT_EQ(journal(), c.journal);
    TearDown();
  }
}

TEST_F(ReadingTest, TextPromptShowsTheQuotedDefaultAndHelp) {
  start({"SET ?", "ABC"});
  std::string text(8, ' ');
  std::int32_t len = 0;
  NXTTXT(text, len, "MY NAME", "NAME");
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(text, "ABC     ");
  EXPECT_EQ(shown(), (Lines{"   GIVE", "       TEXT"}));
  EXPECT_EQ(prompts().back(), " NAME? /'MY NAME'/ ");
}

TEST_F(ReadingTest, LongTextAnswerIsCutButItsLengthKept) {
  start({"SET ABCDEFGHIJ"});
  std::string text(4, ' ');
  std::int32_t len = 0;
  NXTTXT(text, len, "", "NAME");
  EXPECT_EQ(text, "ABCD");
  EXPECT_EQ(len, 10);
}

}  // namespace
}  // namespace blm
