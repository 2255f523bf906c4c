// The program banner: layouts, frame, information block and line lengths.
#include "runtime/util/banner.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/util/filetest.h"
#include "runtime/util/idlist.h"

namespace blm {
namespace {

constexpr std::int32_t kUnit = 12;

// A record as the banner writes it: the texts placed at their columns
// (from 1), trailing blanks cut, at least one character.
std::string record(std::vector<std::pair<int, std::string>> pieces) {
  std::string line(140, ' ');
  for (const auto& [col, text] : pieces) line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  line.erase(line.find_last_not_of(' ') + 1);
  return line.empty() ? " " : line;
}

class Banner : public testing::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    ASSERT_EQ(fio::open(kUnit, {.file = path("banner.txt").string(), .status = "REPLACE"}), 0);
  }
  std::vector<std::string> banner(std::string_view style, std::string_view description,
                                  std::string_view fifth = "") {
    PRGBAN(kUnit, "BELMOKAR", description, "7.0-04", "01", fifth, "10-FEB-2004", style);
    return lines_of("banner.txt");
  }
};

TEST_F(Banner, ShortLayoutPlacesNameDescriptionFrameAndInformation) {
  const auto got = banner("SHORT", "Preprocessor for frame structures");
  ASSERT_EQ(got.size(), 34u);
  for (int i : {0, 1, 2, 13, 14, 22, 23, 24, 30, 31, 32, 33}) EXPECT_EQ(got[static_cast<std::size_t>(i)], " ") << i + 1;
  // The suite picture: ten lines from column 7.
  for (int i = 3; i < 13; ++i) {
    EXPECT_EQ(got[static_cast<std::size_t>(i)].substr(0, 6), "      ") << i + 1;
    EXPECT_NE(got[static_cast<std::size_t>(i)].find('*'), std::string::npos) << i + 1;
  }
  // Frame from line 16 to 22 between columns 19 and 62.
  const std::string bar(44, '*');
  EXPECT_EQ(got[15], record({{19, bar}}));
  EXPECT_EQ(got[16], record({{19, "*"}, {62, "*"}}));
  EXPECT_EQ(got[17], record({{19, "*"}, {32, "B E L M O K A R"}, {62, "*"}}));
  EXPECT_EQ(got[18], record({{19, "*"}, {62, "*"}}));
  EXPECT_EQ(got[19], record({{19, "*"}, {24, "Preprocessor for frame structures"}, {62, "*"}}));
  EXPECT_EQ(got[20], record({{19, "*"}, {62, "*"}}));
  EXPECT_EQ(got[21], record({{19, bar}}));
  // Information block from line 26, columns 3 and 43.
  EXPECT_EQ(got[25], record({{3, "Program id   : 7.0-04"}, {43, "Computer         : 8664"}}));
  EXPECT_EQ(got[26], record({{3, "Release date : 10-FEB-2004"}, {43, "Impl. update     : 01"}}));
  EXPECT_EQ(got[27], record({{3, "Access time  : 13-DEC-2026 18:30:05"}, {43, "Operating system : Linux 6.1 [0]"}}));
  EXPECT_EQ(got[28], record({{3, "User id      : engineer"}, {43, "CPU id           : 0000012345"}}));
  EXPECT_EQ(got[29], record({{43, "Installation     : , PCNAME"}}));  // blank account
}

TEST_F(Banner, NarrowStartsWithAPageEjectAndMovesTheFrameDown) {
  const auto got = banner("NARROW", "Preprocessor");
  ASSERT_GT(got.size(), 30u);
  EXPECT_EQ(got[0], "1");
  EXPECT_EQ(got[15], " ");
  EXPECT_EQ(got[19].find_first_not_of(' '), got[19].find('*'));
  EXPECT_EQ(got[19].substr(got[19].find('*')).find_first_not_of('*'), std::string::npos);
  EXPECT_EQ(got[21], record({{27, "*"}, {32, "B E L M O K A R"}, {52, "*"}}));
}

TEST_F(Banner, NoneWritesNothingAndSmallHasNoPicture) {
  EXPECT_TRUE(banner("NONE", "x").empty());
  const auto got = banner("SHORT/SMALL", "Preprocessor");
  // Frame from line 3, widened by the name from columns 28..51 to 27..52,
  // with the spaced suite name on line 5.
  EXPECT_EQ(got[2], record({{27, std::string(26, '*')}}));
  EXPECT_EQ(got[4], record({{27, "*"}, {33, "K  U  V  R  A"}, {52, "*"}}));
  EXPECT_EQ(got[6], record({{27, "*"}, {32, "B E L M O K A R"}, {52, "*"}}));
}

TEST_F(Banner, BlankUserAndNotesInPiecesOfFifty) {
  util_file_state().user = "";
  const std::string notes = std::string(50, 'a') + std::string(50, 'b') + std::string(20, 'c');
  const auto got = banner("SHORT", "Preprocessor", notes);
  EXPECT_EQ(got[28], record({{43, "CPU id           : 0000012345"}}));
  EXPECT_EQ(got[31], record({{3, "Special notes for this program version :"}}));
  EXPECT_EQ(got[32], record({{6, std::string(50, 'a')}}));
  EXPECT_EQ(got[33], record({{6, std::string(50, 'b')}}));
  EXPECT_EQ(got[34], record({{6, std::string(20, 'c')}}));
  EXPECT_EQ(got.size(), 39u);  // notes end on line 35, X = 37, two more lines
}

TEST_F(Banner, ShortRecordsNeverExceed79Columns) {
  const auto got = banner("SHORT", std::string(80, 'D') + std::string(80, 'E'));
  for (const auto& line : got) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(got[19], std::string(79, 'D'));
  // The second part centred on its own line below the frame.
  EXPECT_EQ(got[23], std::string(79, 'E'));
}

TEST_F(Banner, LongLayoutInBatchWithEverythingRunsPastLine70) {
  StoreArg("RUN-MODE", "BATCH");
  std::vector<std::string> list = {"LOCAL-ADDRESSES a1 a2 a3 a4 a5 a6 a7 a8", " a9 a10 a11 a12 a13 a14 a15"};
  set_identification_list(list);
  const std::string description = std::string(80, 'D') + std::string(20, 'E');
  const auto got = banner("UNUSUAL", description, std::string(120, 'n'));
  ASSERT_EQ(got.size(), 76u);
  EXPECT_EQ(got[0], "1");
  for (const auto& line : got) EXPECT_LE(line.size(), 131u);
  // Name in block letters (69 columns from column 31) on lines 24..30; the
  // description on line 33 from column 25 widens the frame to 18..112.
  EXPECT_EQ(got[32], record({{18, "**"}, {25, std::string(80, 'D')}, {111, "**"}}));
  EXPECT_EQ(got[19], record({{18, std::string(95, '*')}}));
  EXPECT_EQ(got[23].find('*', 19), 30u);  // past the frame's two columns
  EXPECT_EQ(got[39], record({{55, std::string(20, 'E')}}));
  EXPECT_EQ(got[45], record({{16, "Program id   : 7.0-04"}, {80, "Computer         : 8664"}}));
  EXPECT_EQ(got[52], record({{16, "Special notes for this program version :"}}));
  EXPECT_EQ(got[55], record({{19, std::string(20, 'n')}}));
  EXPECT_EQ(got[59], record({{19, "a1"}}));
  EXPECT_EQ(got[73], record({{19, "a15"}}));
  EXPECT_EQ(got[74], " ");
}

TEST_F(Banner, UpperCaseWhenTheSettingSaysSo) {
  set_identification_list({"LETTER-CASE UPPER"});
  const auto got = banner("SHORT", "Preprocessor");
  EXPECT_EQ(got[25], record({{3, "PROGRAM ID   : 7.0-04"}, {43, "COMPUTER         : 8664"}}));
}

}  // namespace
}  // namespace blm
