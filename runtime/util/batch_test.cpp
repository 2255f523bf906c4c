// Batch mode, identification block, block letters and standard-output
// lines.
#include "runtime/util/batch.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/util/filetest.h"

namespace blm {
namespace {

// Checks the batch routines by exact comparison of the texts they fill and the records they write.
// Buffers are filled with '#' beforehand, so any cell a routine fails to blank shows up in the
// result. The batch decision lives in shared state, and the first test resets it by hand between
// its steps to get a new decision.
class Batch : public testing::FileTest {};

TEST_F(Batch, BatchModeIsDecidedOnFirstUse) {
  ASSERT_EQ(StoreArg("RUN-MODE", "batch"), 0);
  EXPECT_TRUE(ISBTCH());
  // Changes the option after the decision was taken; the answer must not follow until the state is
  // reset.
  StoreArg("RUN-MODE", "INTERACTIVE");
  EXPECT_TRUE(ISBTCH());
  reset_util_file_state();
  EXPECT_FALSE(ISBTCH());
  reset_util_file_state();
  ResetArgStore();
  EXPECT_FALSE(ISBTCH());  // absent option: not batch
}

TEST_F(Batch, IdentificationBlockColumns) {
  std::vector<std::string> lines(4, std::string(80, '#'));
  BLDIDB("BELMOKAR", "7.0-04", "10-FEB-2004", 4, lines);
  const std::string b8(8, ' ');
  // Eight blanks, 64 columns of fields and eight blanks make up the 80: columns 1 to 8 and 73 to
  // 80 hold no field.
  EXPECT_EQ(lines[0], b8 + "DATE:     13-DEC-2026         TIME:         18:30:05            " + b8);
  EXPECT_EQ(lines[1], b8 + "PROGRAM:  KUVRA BELMOKAR      VERSION:      7.0-04 10-FEB-2004  " + b8);
  EXPECT_EQ(lines[2], b8 + "COMPUTER: 8664 LINUX 6.1 [0]  INSTALLATION: , PCNAME            " + b8);
  EXPECT_EQ(lines[3], b8 + "USER:     ENGINEER            ACCOUNT:                          " + b8);
}

TEST_F(Batch, IdentificationBlockNeedsFourLinesOf72) {
  // Wide enough, so the number of lines alone stops the block.
  std::vector<std::string> three(3, std::string(72, '#'));
  BLDIDB("P", "V", "D", 3, three);
  for (const auto& l : three) EXPECT_EQ(l, std::string(72, ' '));
  // Enough lines, but one column short of the 72 needed.
  std::vector<std::string> narrow(4, std::string(71, '#'));
  BLDIDB("P", "V", "D", 4, narrow);
  for (const auto& l : narrow) EXPECT_EQ(l, std::string(71, ' '));
}

// Draws TEXT into seven rows of WIDTH columns and returns them; USED receives the width that
// BIGTXT reports.
std::vector<std::string> big(std::string_view text, std::size_t width, std::int32_t& used) {
  std::vector<std::string> lines(7, std::string(width, '#'));
  BIGTXT(text, "*", lines, used);
  return lines;
}

TEST_F(Batch, BlockLettersTakeSevenColumnsAndTwoColumnGaps) {
  std::int32_t w = 0;
  const auto ab = big("AB", 20, w);
  EXPECT_EQ(w, 16);
  for (const auto& row : ab) {
    EXPECT_EQ(row.substr(7, 2), "  ");       // the gap
    EXPECT_EQ(row.substr(16), "    ");       // nothing after the last column
    EXPECT_EQ(row.find_first_not_of(" *"), std::string::npos);
  }
  EXPECT_NE(ab[3].substr(0, 7), std::string(7, ' '));
  EXPECT_NE(ab[3].substr(9, 7), std::string(7, ' '));

  std::int32_t w2 = 0, w3 = 0;
  EXPECT_EQ(big("ab", 20, w2), ab);     // lower case is drawn in capitals
  EXPECT_EQ(big("A-B", 20, w3), ab);    // no glyph for a hyphen: skipped
  EXPECT_EQ(w2, 16);
  EXPECT_EQ(w3, 16);
}

TEST_F(Batch, BlockLetterWidthsAndStop) {
  struct Case {
    std::string text;
    std::size_t room;
    std::int32_t width;
  };
  // Widths are the glyphs plus gaps of two: "1." gives 5 + 2 + 5 = 12, and "A A" gives 7 + 2 + 7 +
  // 2 + 7 = 25 because the blank is a glyph too.
  const std::vector<Case> cases = {
      {"", 20, 0},        {"K", 20, 6},    {"1.", 20, 12},   {"A A", 30, 25},
      {"ABC", 20, 18},  // C does not fit: the gap before it is still counted
      {"A", 6, 0},      // nothing fits
  };
  for (const auto& c : cases) {
    // A value BIGTXT never reports, so the cases expecting 0 prove that it was set.
    std::int32_t w = -5;
    big(c.text, c.room, w);
    EXPECT_EQ(w, c.width) << "'" << c.text << "'";
  }
}

TEST_F(Batch, StandardOutputLineOnlyForFlagZero) {
  ASSERT_EQ(fio::open(20, {.file = path("out.txt").string(), .status = "REPLACE"}), 0);
  std::int32_t in = 5, out = 20;
  // Makes unit 20 the standard output unit; WRSTDO reads it back with function 2.
  STDUNT(1, in, out);
  WRSTDO(0, " first  ");
  WRSTDO(1, "second");
  // Leading and trailing blanks survive, and the line with flag 1 is absent.
  EXPECT_EQ(lines_of("out.txt"), (std::vector<std::string>{" first  "}));
}

}  // namespace
}  // namespace blm
