// Message buffer: lines, splitting, fields and their search, fillers,
// appenders and taking lines out.
#include <gtest/gtest.h>

#include "runtime/messages/message_fixture.h"

namespace blm::testing {
namespace {

using BufferTest = MessageTest;

// Drives the message buffer from MSGPUT through the fillers, appenders and MSGGET, comparing the
// stored lines with exact expected text. The calls share one state, above all the line count and
// the search position. Each filler continues from the position the last one left, so the order of
// calls decides which field takes which value, and MSGCLR separates independent steps. out_lines()
// gives the reports printed on the way; where a test expects it empty, the step must pass without
// one.
TEST_F(BufferTest, LongTextsAreSplitIntoContinuationLines) {
  std::string t80(80, 'A');
  MSGPUT(t80);
  EXPECT_EQ(message_state().line_count, 1);
  EXPECT_EQ(buffer_line(1), t80);
  MSGCLR();

  std::string t81;
  for (int i = 0; i < 81; ++i) t81 += static_cast<char>('0' + i % 10);
  MSGPUT(t81);
  EXPECT_EQ(message_state().line_count, 2);
  EXPECT_EQ(buffer_line(1), t81.substr(0, 78) + " &");
  EXPECT_EQ(buffer_line(2), "& " + t81.substr(78));
  MSGCLR();

  // A middle piece carries a mark at both ends, so it holds 76 characters: 78 + 76 + 76 + 20 =
  // 250, hence four lines.
  std::string t250;
  for (int i = 0; i < 250; ++i) t250 += static_cast<char>('A' + i % 26);
  MSGPUT(t250 + "    ");  // trailing blanks do not count
  ASSERT_EQ(message_state().line_count, 4);
  EXPECT_EQ(buffer_line(1), t250.substr(0, 78) + " &");
  EXPECT_EQ(buffer_line(2), "& " + t250.substr(78, 76) + " &");
  EXPECT_EQ(buffer_line(3), "& " + t250.substr(154, 76) + " &");
  EXPECT_EQ(buffer_line(4), "& " + t250.substr(230));
  EXPECT_TRUE(out_lines().empty());
}

TEST_F(BufferTest, TheTwentyFifthLineClearsTheBufferWithAReport) {
  for (int i = 1; i <= 24; ++i) MSGPUT("LINE " + std::to_string(i));
  MSGPUT("NEW LINE");
  EXPECT_EQ(message_state().line_count, 1);
  EXPECT_EQ(buffer_line(1), "NEW LINE");
  std::vector<std::string> lines;
  for (int i = 1; i <= 24; ++i) lines.push_back("LINE " + std::to_string(i));
  EXPECT_EQ(out_lines(),
            report("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", "      24", lines));
}

TEST_F(BufferTest, ASplitTextIsCutSilentlyWhenTheBufferFills) {
  for (int i = 1; i <= 23; ++i) MSGPUT("LINE");
  MSGPUT(std::string(200, 'X'));
  EXPECT_EQ(message_state().line_count, 24);
  EXPECT_EQ(buffer_line(24), std::string(78, 'X') + " &");
  EXPECT_TRUE(out_lines().empty());
}

TEST_F(BufferTest, FieldsAreFoundWithTheirKindWidthAndDecimals) {
  struct Case {
    std::string line;
    std::int32_t col, width, ndec;
    char kind;
  };
  // The width counts the separator too: "$$$.$$" is 3 + 1 + 2 = 6 wide with 2 decimals. A
  // separator letter directly before a $ belongs to the field, so "NODE$$$$" has an E field from
  // column 4, while the detached ones in ". $" and "E $$" leave a plain integer field.
  const Case cases[] = {
      {"$$$", 1, 3, 0, 'I'},     {"AB $$$.$$", 4, 6, 2, 'F'}, {"$$E$$", 1, 5, 2, 'E'},
      {"X .$$", 3, 3, 2, 'F'},   {"G$$", 1, 3, 2, 'G'},       {"$$$.", 1, 4, 0, 'F'},
      {"$$F", 1, 3, 0, 'F'},     {"NODE$$$$", 4, 5, 4, 'E'},  {"$$G$$$ ", 1, 6, 3, 'G'},
      {". $", 3, 1, 0, 'I'},     {"E $$", 3, 2, 0, 'I'},
  };
  for (const Case& c : cases) {
    MSGCLR();
    MSGPUT(c.line);
    std::int32_t line = 0, col = 0, width = 0, ndec = 0;
    char kind = '?';
    FINDLC(line, col, width, ndec, kind);
    EXPECT_EQ(line, 1) << c.line;
    EXPECT_EQ(col, c.col) << c.line;
    EXPECT_EQ(width, c.width) << c.line;
    EXPECT_EQ(ndec, c.ndec) << c.line;
    EXPECT_EQ(kind, c.kind) << c.line;
    EXPECT_EQ(message_state().search_pos, c.col + c.width) << c.line;
  }
}

TEST_F(BufferTest, AFieldEndsAtTheEndOfItsLine) {
  // The field fills columns 77 to 80 and the next line begins with $ as well. The search must stop
  // at the line's edge, giving widths 4 and 2 rather than one field of 6.
  MSGPUT(std::string(76, 'A') + "$$$$");
  MSGPUT("$$");
  std::int32_t line = 0, col = 0, width = 0, ndec = 0;
  char kind = ' ';
  FINDLC(line, col, width, ndec, kind);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(col, 77);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(kind, 'I');
  FINDLC(line, col, width, ndec, kind);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(width, 2);
  // A separator in column 80 does not start a field on the next line.
  MSGCLR();
  MSGPUT(std::string(79, 'A') + ".");
  MSGPUT("$");
  FINDLC(line, col, width, ndec, kind);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(kind, 'I');
}

TEST_F(BufferTest, FieldsAreFilled) {
  struct Case {
    std::string line;
    int filler;  // 0 MSGINT, 1 MSGTXT, 2 MSGPRE
    std::int32_t ival;
    std::string text;
    float rval;
    std::string result;
  };
  // In "NODE$$$$" the E is part of the field, so 42 is set in 5 columns and overwrites it. Only a
  // count widens its field; text that is too long turns to asterisks. In "[$$.$$]" the value
  // 123.00 needs 6 columns, and a width of 5 has no room for the E form either, so asterisks
  // remain. The G field is 11 wide and keeps its last four columns blank, where an exponent would
  // stand.
  const Case cases[] = {
      {"NODE $$$$", 0, 42, "", 0, "NODE   42"},
      {"NODE$$$$", 0, 42, "", 0, "NOD   42"},
      {"$$$$$", 0, -12345, "", 0, "-12345"},  // a number wider than its field widens it
      {"$$$$$", 0, 12345, "", 0, "12345"},
      {"A $$$$$ B", 1, 0, "ABCDEF", 0, "A ***** B"},
      {"A $$$$$ B", 1, 0, "", 0, "A       B"},
      {"A $$$$$ B", 1, 0, "XY   ", 0, "A XY    B"},
      {"A $$$$$ B", 1, 0, "12345", 0, "A 12345 B"},
      {"VALUE $$$$.$$ M", 2, 0, "", 3.14159f, "VALUE    3.14 M"},
      {"X=$$$$$$$E$$$$", 2, 0, "", 12345.678f, "X=  1.2346E+04"},
      {"[$$$$$$$G$$$]", 2, 0, "", 3.5f, "[   3.50    ]"},
      {"[$$$.]", 2, 0, "", 7.0f, "[  7.]"},
      {"[$$.$$]", 2, 0, "", 123.0f, "[*****]"},
      // Too wide for F: E form in the field's width of 10, 10 - 7 decimals.
      {"[$$$$$$$.$$]", 2, 0, "", 1.0e9f, "[ 1.000E+09]"},
      {"[$$$$$$$.$$]", 2, 0, "", -3.55e9f, "[-3.550E+09]"},
  };
  for (const Case& c : cases) {
    MSGCLR();
    MSGPUT(c.line);
    if (c.filler == 0) MSGINT(c.ival);
    if (c.filler == 1) MSGTXT(c.text);
    if (c.filler == 2) MSGPRE(c.rval);
    EXPECT_EQ(buffer_line(1), c.result) << c.line;
  }
  EXPECT_TRUE(out_lines().empty());
}

TEST_F(BufferTest, FieldsAreFilledInTheOrderTheyStand) {
  MSGPUT("NODE $$$$$ X= $$$$.$$$");
  MSGPUT("NAME $$$$$$$$");
  MSGINT(7);
  MSGPRE(-2.25f);
  MSGTXT("LEG-A1");
  EXPECT_EQ(buffer_line(1), "NODE     7 X=   -2.250");
  EXPECT_EQ(buffer_line(2), "NAME LEG-A1");
}

// A count wider than its field pushes the rest of the line to the right,
// and the next field is still found where it now stands; a line that
// would grow past the buffer's width keeps the field, in asterisks.
TEST_F(BufferTest, ACountWiderThanItsFieldWidensIt) {
  MSGPUT("  PROFILE   WAS REDUCED FROM $$$$$$ TO $$$$$$ NODES");
  MSGPUT("NEXT $$$");
  // Eight digits in six columns move the rest of the line two to the right. The search position
  // has to allow for that, or the next MSGINT would miss its field.
  MSGINT(62500000);
  MSGINT(7);
  MSGINT(12);
  EXPECT_EQ(buffer_line(1), "  PROFILE   WAS REDUCED FROM 62500000 TO      7 NODES");
  EXPECT_EQ(buffer_line(2), "NEXT  12");

  MSGCLR();
  // 74 + 6 characters fill the line to column 80. Six digits in a field of three would need 83, so
  // the line stays as it is and the field gets asterisks.
  MSGPUT(std::string(74, 'A') + " $$$ B");
  MSGINT(123456);
  EXPECT_EQ(buffer_line(1), std::string(74, 'A') + " *** B");
}

TEST_F(BufferTest, WithoutAFieldTheValueIsAppendedAfterAReport) {
  MSGPUT("NO FIELDS");
  MSGINT(7);
  EXPECT_EQ(buffer_line(1), "NO FIELDS 7");
  // 24 lines of 80 columns make 1920 positions, so 1921 is one past the end. Each later search
  // fails from there at once.
  EXPECT_EQ(message_state().search_pos, 1921);
  MSGTXT("MORE");
  MSGPRE(2.5f);
  EXPECT_EQ(buffer_line(1), "NO FIELDS 7 MORE 2.5");
  std::vector<std::string> expected;
  // Every report shows the buffer as it was before its value was appended.
  for (const char* buffered : {"NO FIELDS", "NO FIELDS 7", "NO FIELDS 7 MORE"}) {
    const auto r = report("FINDLC", "$$ FIELD NOT FOUND, J=", "    1921", {buffered});
    expected.insert(expected.end(), r.begin(), r.end());
  }
  EXPECT_EQ(out_lines(), expected);
  // A later field is not found until the buffer is emptied.
  MSGPUT("N= $$");
  MSGINT(1);
  EXPECT_EQ(buffer_line(2), "N= $$ 1");
  MSGCLR();
  MSGPUT("N= $$");
  MSGINT(1);
  EXPECT_EQ(buffer_line(1), "N=  1");
}

TEST_F(BufferTest, FieldsInStaleLinesBeyondTheCountAreStillFound) {
  MSGPUT("X");
  MSGPUT("Y $$");
  // Clearing resets the count and the search position but leaves the old text, and the search does
  // not stop at the line count.
  MSGCLR();
  MSGPUT("Z");
  MSGINT(5);  // the field of the stale second line takes the value
  EXPECT_EQ(buffer_line(1), "Z");
  EXPECT_EQ(buffer_line(2), "Y  5");
  EXPECT_EQ(message_state().line_count, 1);
  EXPECT_TRUE(out_lines().empty());
}

TEST_F(BufferTest, AFieldFollowedByASecondSeparatorStopsTheProgram) {
  MSGPUT("X= $$.$$.");
  // EXPECT_EXIT runs its statement in a child process. Output still pending here could be written
  // by the child as well, so it is flushed first.
  fio::flush_all();
  EXPECT_EXIT(MSGPRE(1.0f), ::testing::ExitedWithCode(1), "");
  std::vector<std::string> expected =
      report("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", "       0", {"X= $$.$$."});
  expected.push_back("WINDUP");
  expected.insert(expected.end(), walkback().begin(), walkback().end());
  EXPECT_EQ(out_lines(), expected);
}

TEST_F(BufferTest, ASecondSeparatorWithNoAbortPendingOnlyReports) {
  MSGPUT("X= $$.$$E$$");
  // Makes the next report return to its caller instead of ending the program, so the results of
  // FINDLC can be examined.
  MSGILL("NO ABORT", " ", 0);
  std::int32_t line = 0, col = 0, width = 0, ndec = 0;
  char kind = ' ';
  FINDLC(line, col, width, ndec, kind);
  EXPECT_EQ(col, 4);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(kind, 'F');
  EXPECT_EQ(message_state().search_pos, 9);  // at the second separator
  EXPECT_EQ(out_lines().size(), 6u);
}

TEST_F(BufferTest, Appending) {
  MSGAPT(3, "");
  EXPECT_EQ(message_state().line_count, 1);
  EXPECT_EQ(buffer_line(1), "");
  // The first argument is the number of blanks before the value; a negative one counts as none.
  // The three blanks asked for with the empty text leave nothing in front of "A".
  MSGAPT(0, "A");
  MSGAPT(-2, "B");
  MSGAPI(1, -17);
  MSGAPR(2, 2.5f, "Pretty", 0);
  MSGAPR(1, 1.0f / 3.0f, "Pretty", 3);
  EXPECT_EQ(buffer_line(1), "AB -17  2.5 0.333");
  EXPECT_EQ(message_state().line_count, 1);
}

TEST_F(BufferTest, AppendingWrapsAtABlankBeforeTheStarPrefixWidth) {
  // With NSTARS 5 a line may hold 73 characters.
  const std::string x70(70, 'x');
  MSGPUT(x70);
  // After 70 characters and the blank, columns 72 and 73 are left. "A" and its following blank fit
  // there, so the text breaks at that blank, which is dropped.
  MSGAPT(1, "A BCDEF");
  EXPECT_EQ(buffer_line(1), x70 + " A");
  EXPECT_EQ(buffer_line(2), "BCDEF");
  MSGCLR();
  MSGPUT(x70);
  MSGAPT(1, "ABC DEF");  // no blank within the two columns left
  EXPECT_EQ(buffer_line(1), x70);
  EXPECT_EQ(buffer_line(2), "ABC DEF");
  MSGCLR();
  MSGPUT(std::string(73, 'y'));
  MSGAPT(0, "Z");
  EXPECT_EQ(buffer_line(2), "Z");
  MSGCLR();
  // 72 + 1 reaches the limit of 73 exactly and still fits; with 73 already used, the case above
  // wraps.
  MSGPUT(std::string(72, 'y'));
  MSGAPT(0, "Z");
  EXPECT_EQ(buffer_line(1), std::string(72, 'y') + "Z");
  EXPECT_EQ(message_state().line_count, 1);
}

TEST_F(BufferTest, TakingLinesOut) {
  std::string text(10, 'x');
  std::int32_t len = 0;
  // Length -1 marks an empty buffer; the caller's string is blanked but keeps its size.
  MSGGET(text, len);
  EXPECT_EQ(text, std::string(10, ' '));
  EXPECT_EQ(len, -1);

  MSGPUT("FIRST LINE");
  MSGPUT("SECOND $$");
  MSGPUT("THIRD");
  MSGGET(text, len);
  EXPECT_EQ(text, "FIRST LINE");
  EXPECT_EQ(len, 10);
  EXPECT_EQ(message_state().line_count, 2);
  EXPECT_EQ(message_state().search_pos, 1);
  MSGINT(5);  // the field moved up with its line
  // The line is padded or cut to the size of the string passed in, while the length returned is
  // the line's own: 9 in a string of 12 here, 5 in a string of 3 below.
  std::string wide(12, 'x');
  MSGGET(wide, len);
  EXPECT_EQ(wide, "SECOND  5   ");
  EXPECT_EQ(len, 9);
  EXPECT_EQ(message_state().search_pos, 1);
  std::string narrow(3, 'x');
  MSGGET(narrow, len);
  EXPECT_EQ(narrow, "THI");
  EXPECT_EQ(len, 5);
  EXPECT_EQ(message_state().line_count, 0);
}

TEST_F(BufferTest, StatusTextLine) {
  MSGOPR(29);
  EXPECT_EQ(buffer_line(1), "    29:FILE NOT FOUND");
  for (int i = 2; i <= 24; ++i) MSGPUT("L");
  MSGOPR(602);
  EXPECT_EQ(message_state().line_count, 1);
  EXPECT_EQ(buffer_line(1), "   602:FILE NOT FOUND");
  const auto out = out_lines();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[1], "      SUBROUTINE: MSGOPR");
  EXPECT_EQ(out[2], "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24");
}

TEST_F(BufferTest, UseBeforeInitialisationStopsTheProgram) {
  // A fresh state has its initialised flag unset; the check made on behalf of MSGPUT then stops
  // the program, and the report names MSGICK.
  message_state() = MessageState{};
  fio::flush_all();
  EXPECT_EXIT(MSGPUT("TOO EARLY"), ::testing::ExitedWithCode(1), "");
  const auto out = out_lines();
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[1], "      SUBROUTINE: MSGICK");
  EXPECT_EQ(out[2], "      NOTIKA HAS NOT BEEN INITIALISED        0");
}

}  // namespace
}  // namespace blm::testing
