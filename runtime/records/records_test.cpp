// Interface-file records: card layout, value editing, read-ahead, pieces of
// long records, text records, the unformatted form and damaged files.
#include "runtime/records/records.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/fio/fio.h"
#include "runtime/util/batch.h"
#include "runtime/util/filetest.h"

namespace blm {
namespace {

// Round trips through a temporary file on one unit check the record writer and reader against
// exact columns, bytes, line counts and statuses. The fixture supplies the path: open_for_writing,
// then write, then open_for_reading, then one read that is thrown away, then the reads under test.
// The reader's read-ahead outlives a test, so SetUp resets it, and tests that go through several
// files either reset it again or rely on that discarded read. Derived fixtures add a value filter
// that has to be taken off afterwards and a bounded loop for damaged files.
constexpr std::int32_t kUnit = 14;
constexpr std::int32_t kCards = 1;
constexpr std::int32_t kBinary = 0;
// The 16 columns of a written field: two blanks (or a blank and a minus sign), one digit, the
// point, eight decimals and a four-column exponent.
const std::string kZero = "  0.00000000E+00";
const std::string kOne = "  1.00000000E+00";

// The outputs of one REACRD call. Each read makes a new one, so nothing is carried over from the
// call before.
struct Record {
  std::string name;
  std::vector<float> values;
  std::vector<std::string> texts;
  // No test expects -1 here, so an output that the reader failed to set does not pass as a count
  // or a flag.
  std::int32_t count = -1, end = -1, complete = -1, status = -1;
};

// The line counters and the unit are shared by the helpers of one test. The helpers use ASSERT,
// which only leaves the helper: the calling test runs on after a failed open or write.
class Records : public testing::FileTest {
 protected:
  // The read-ahead belongs to the process, not to the fixture. Without the reset a test would
  // start with the card that the test before it left behind.
  void SetUp() override {
    FileTest::SetUp();
    reset_record_reader();
  }
  // The unit is closed first because tests open it several times, often once per form in a loop.
  // REPLACE drops what an earlier pass wrote under the same name.
  void open_for_writing(std::int32_t form, const std::string& file = "T1.FEM") {
    fio::close(kUnit);
    ASSERT_EQ(fio::open(kUnit, {.file = path(file).string(), .status = "REPLACE",
                                .form = form == kBinary ? "UNFORMATTED" : "FORMATTED"}),
              0);
  }
  // Opening does not touch the read-ahead: the next read still returns what was left from the file
  // before, and only then comes this file's first record.
  void open_for_reading(std::int32_t form, const std::string& file = "T1.FEM") {
    fio::close(kUnit);
    ASSERT_EQ(fio::open(kUnit, {.file = path(file).string(), .status = "OLD",
                                .form = form == kBinary ? "UNFORMATTED" : "FORMATTED", .action = "READ"}),
              0);
  }
  // VALUES is taken by value, so the zeros that WRICRD pads with land in this copy. A test of the
  // padding itself has to call WRICRD directly. A negative COUNT stands for all the values given.
  void write(std::int32_t form, std::string_view name, std::vector<float> values, std::int32_t count = -1,
             const std::vector<std::string>& texts = {" "}) {
    // A start value other than 0, so that a writer which leaves STATUS alone fails the check
    // below.
    std::int32_t status = -7;
    WRICRD(kUnit, form, name, values, count < 0 ? static_cast<std::int32_t>(values.size()) : count, texts,
           written_, status);
    ASSERT_EQ(status, 0) << name;
  }
  // One record; the value area has exactly CAPACITY places, the text area
  // exactly TEXT_CAPACITY lines of 72 characters.
  Record read(std::int32_t form, std::int32_t capacity = 1024, std::int32_t text_capacity = 5) {
    // The areas are filled with marks ('#' and -99) before the call, so a test can tell a place
    // the reader stored into from one it left alone.
    Record r;
    // The size of NAME sets the width REACRD cuts or pads to, so it must be 8 before the call.
    r.name.assign(8, '#');
    r.values.assign(static_cast<std::size_t>(capacity), -99.0f);
    r.texts.assign(static_cast<std::size_t>(text_capacity), std::string(72, '#'));
    REACRD(kUnit, form, r.name, r.values, capacity, r.count, r.texts, text_capacity, r.end, r.complete, read_,
           r.status);
    return r;
  }
  // Both counters run on over all calls of a test, and opening a file does not clear them. Tests
  // that check the lines of one record set them to 0 just before it.
  std::int32_t written_ = 0;
  std::int32_t read_ = 0;
};

TEST_F(Records, CardsHoldTheNameAndFourValuesInE16Fields) {
  open_for_writing(kCards);
  write(kCards, "IDENT", {1, 1, 3, 0});
  // COUNT is 2 and the array has room for 4, so both sevens lie in the padding up to the next
  // multiple of four and must become 0.0.
  std::vector<float> two = {1, 2, 7, 7};
  std::int32_t status = 0;
  WRICRD(kUnit, kCards, "GNODE", two, 2, std::vector<std::string>{" "}, written_, status);
  EXPECT_EQ(two[2], 0.0f);  // padded in the caller's array
  EXPECT_EQ(two[3], 0.0f);
  write(kCards, "GCOORD", {1, 2, 3, 4, 5});
  write(kCards, "IEND", {0});
  // One card each for IDENT, GNODE and IEND and two for the five values of GCOORD: 1 + 1 + 2 + 1 =
  // 5.
  EXPECT_EQ(written_, 5);
  EXPECT_EQ(lines_of("T1.FEM"), (std::vector<std::string>{
                                    "IDENT   " + kOne + kOne + "  3.00000000E+00" + kZero,
                                    "GNODE   " + kOne + "  2.00000000E+00" + kZero + kZero,
                                    "GCOORD  " + kOne + "  2.00000000E+00" + "  3.00000000E+00" + "  4.00000000E+00",
                                    "        " + std::string("  5.00000000E+00") + kZero + kZero + kZero,
                                    "IEND    " + kZero + kZero + kZero + kZero,
                                }));
}

TEST_F(Records, ValuesAreEditedFromTheirShortestDecimal) {
  struct Case {
    float value;
    std::string field;
  };
  // The fields show the shortest decimal that identifies the float, filled up with zeros, not the
  // float's exact value. 123456789 is held as 123456792, whose shortest decimal is 1.2345679E+08,
  // so the field ends in 790 and not in 792.
  const std::vector<Case> cases = {
      {-0.0025f, " -2.50000000E-03"}, {-9.81f, " -9.81000000E+00"},  {1.0e-30f, "  1.00000000E-30"},
      {123456789.0f, "  1.23456790E+08"}, {16777217.0f, "  1.67772160E+07"}, {0.1f, "  1.00000000E-01"}, {1.0f / 3.0f, "  3.33333340E-01"},
      {3.4028235e38f, "  3.40282350E+38"}, {-1.0e-45f, " -1.00000000E-45"},
  };
  open_for_writing(kCards);
  // Four values make exactly one card, so line i of the file belongs to case i and its first field
  // starts at column 9.
  for (const auto& c : cases) write(kCards, "X", {c.value, 0, 0, 0});
  const auto got = lines_of("T1.FEM");
  ASSERT_EQ(got.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i].substr(8, 16), cases[i].field) << cases[i].value;
}

// The card fields are edited without the format interpreter; they must be
// what the interpreter makes of each value's shortest decimal, for every
// kind of 32-bit real: both zeros, subnormals, powers of ten, the extremes
// and a spread of bit patterns.
TEST_F(Records, CardFieldsAreTheGeneralEditOfTheShortestDecimal) {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 1.4e-45f, -1.4e-45f, 1.17549435e-38f,
                               3.4028235e38f, -3.4028235e38f, 9.99999999e-5f, 1.0e-5f, 99999.99f,
                               0.5f, 123456789.0f, 16777217.0f, 1.0e10f, -2.5e-3f};
  // Whole numbers about the edge of those held exactly (2^24).
  for (float w : {7.0f, -42.0f, 100.0f, 123456.0f, 9999999.0f, 10000000.0f, 16777215.0f,
                  16777216.0f, -16777215.0f, 33554432.0f, 123456792.0f})
    values.push_back(w);
  // A fixed seed and unsigned arithmetic that wraps at 2^32 give the same values on every run, so
  // a failing card can be found again.
  std::uint32_t bits = 0x12345678u;
  for (int k = 0; k < 2000; ++k) {
    bits = bits * 1664525u + 1013904223u;
    // The remainder is below 2^25, so the result lies from -16777216 to 16777215, a range in which
    // a float holds each whole number exactly.
    values.push_back(static_cast<float>(static_cast<std::int32_t>(bits % 33554432u) - 16777216));
  }
  while (values.size() < 20000) {
    bits = bits * 1664525u + 1013904223u;  // all exponents and mantissas in turn
    const float v = std::bit_cast<float>(bits);
    // Infinities and NaNs have no decimal to compare with; they get their own card at the end of
    // the test.
    if (std::isfinite(v)) values.push_back(v);
  }
  while (values.size() % 4 != 0) values.push_back(0.0f);
  open_for_writing(kCards);
  write(kCards, "SPREAD", values);
  // The file is closed before its lines are compared, so that buffered output has reached it.
  fio::close(kUnit);
  const auto got = lines_of("T1.FEM");
  ASSERT_EQ(got.size(), values.size() / 4);
  // Gives the double nearest to the float's shortest decimal. Widening the float directly would
  // bring in its binary error: 0.1f would be edited as 1.00000001E-01, while going through the
  // text "1e-01" gives 1.00000000E-01.
  const auto decimal = [](float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    double d = 0.0;
    std::from_chars(buf, r.ptr, d);
    return d;
  };
  for (std::size_t k = 0; k < values.size(); k += 4) {
    // Only the first card of the record carries the name; the later ones must have 8 blanks there.
    // The scale factor 1P puts one digit before the point.
    const std::string expected =
        fio::format("(A8,1P,4E16.8)", {std::string(k == 0 ? "SPREAD  " : "        "),
                                       decimal(values[k]), decimal(values[k + 1]),
                                       decimal(values[k + 2]), decimal(values[k + 3])});
    ASSERT_EQ(got[k / 4], expected) << "card " << k / 4 + 1;
  }

  // Values without a decimal take the general edit as they are.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  open_for_writing(kCards);
  // These are handed to the interpreter below as floats, without the detour over a decimal, and
  // the written card must match that.
  write(kCards, "ODD", {inf, -inf, nan, 1.0f});
  fio::close(kUnit);
  EXPECT_EQ(lines_of("T1.FEM"),
            (std::vector<std::string>{fio::format("(A8,1P,4E16.8)",
                                                  {std::string("ODD     "), inf, -inf, nan, 1.0f})}));
}

TEST_F(Records, EveryValueReadsBackToTheIdenticalFloat) {
  const std::vector<float> values = {-0.0025f, -9.81f, 1.0f / 3.0f, 2.0f / 3.0f, 1.17549435e-38f, 1.4e-45f,
                                     3.4028235e38f, -0.0f, 16777217.0f, 0.3f, 1.0e10f, 7.0e-20f};
  for (std::int32_t form : {kCards, kBinary}) {
    open_for_writing(form);
    write(form, "VALUES", values);
    write(form, "IEND", {0, 0, 0, 0});
    open_for_reading(form);
    // In the first pass this returns the start-of-program read-ahead, in the second the IEND
    // record that the first pass left unread. Either way it brings in the first card of VALUES.
    read(form);
    const Record r = read(form);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 12);
    // The bits are compared because -0.0f equals 0.0f under ==, so a lost sign would go unnoticed.
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r.values[i]), std::bit_cast<std::uint32_t>(values[i]))
          << "form " << form << " value " << values[i];
  }
}

TEST_F(Records, ManyValuesOfEverySizeReadBackToTheIdenticalFloat) {
  // Whole numbers, short decimals and full-precision values of magnitudes
  // from 1e-30 to 1e30, written and read as cards.
  std::vector<float> values;
  std::uint32_t x = 12345;
  auto next = [&] { return x = x * 1664525u + 1013904223u; };
  for (int i = 0; i < 6000; ++i) {
    // The remainder 0 to 60 less 30 gives powers of ten from 1e-30 to 1e30. The largest product
    // below is about 124.9 times 1e30, well inside the range of a float.
    const float scale = std::pow(10.0f, static_cast<float>(static_cast<int>(next() % 61) - 30));
    // Whole numbers from -1000000 to 1000000, small enough for a float to hold exactly.
    values.push_back(static_cast<float>(next() % 2000001) - 1000000.0f);
    values.push_back(static_cast<float>(next() % 1000) / 8.0f * scale);
    // The mask clears the top exponent bit. That keeps the magnitude below 2 and rules out
    // infinities and NaNs, while the sign and all the mantissa bits stay random.
    values.push_back(std::bit_cast<float>(next() & 0xbfffffffu));
  }
  open_for_writing(kCards);
  write(kCards, "VALUES", values);
  write(kCards, "IEND", {0, 0, 0, 0});
  open_for_reading(kCards);
  read(kCards);
  std::vector<float> got;
  // The 18000 values come in pieces of at most 1024, the first named VALUES and the rest under
  // blank names. All pieces are joined until IEND turns up, so the loop needs neither COMPLETE nor
  // the name of a piece.
  for (;;) {
    std::vector<float> area(1024);
    std::string name(8, ' ');
    std::vector<std::string> texts(5, std::string(72, ' '));
    std::int32_t count = 0, end = 0, complete = 0, lines = 0, status = 0;
    REACRD(kUnit, kCards, name, area, 1024, count, texts, 5, end, complete, lines, status);
    ASSERT_EQ(status, 0);
    if (name == "IEND    ") break;
    got.insert(got.end(), area.begin(), area.begin() + count);
  }
  // COUNT comes in whole cards, so padding may make the total larger than what was written; only
  // the values written are compared.
  ASSERT_GE(got.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(values[i]))
        << "value " << i << " = " << values[i];
}

TEST_F(Records, FirstReadHandsOutTheReadAheadAndTheLastComesWithTheEndFlag) {
  open_for_writing(kCards);
  write(kCards, "IDENT", {1, 1, 3, 0});
  write(kCards, "IEND", {0});
  open_for_reading(kCards);
  // Returns the state that the reset set up, not anything from the file, while IDENT's card is
  // read ahead behind it.
  const Record prime = read(kCards);
  EXPECT_EQ(prime.name, std::string(8, ' '));
  EXPECT_EQ(prime.count, 4);
  EXPECT_EQ(std::vector<float>(prime.values.begin(), prime.values.begin() + 4), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(prime.complete, 1);
  const Record ident = read(kCards);
  EXPECT_EQ(ident.name, "IDENT   ");
  EXPECT_EQ(std::vector<float>(ident.values.begin(), ident.values.begin() + 4), (std::vector<float>{1, 1, 3, 0}));
  EXPECT_EQ(ident.end, 0);
  const Record last = read(kCards);
  EXPECT_EQ(last.name, "IEND    ");
  EXPECT_EQ(last.count, 4);
  // To finish a record the reader looks for the next card. After IEND there is none, so the end
  // flag comes together with this valid record and not on a call of its own.
  EXPECT_EQ(last.end, 1);
  EXPECT_EQ(last.complete, 1);
  EXPECT_EQ(last.status, 0);
  // The discarded call read the IDENT card and the IDENT call read the IEND card.
  EXPECT_EQ(read_, 2);  // the read that met the end is not counted

  // A rewind leaves the read-ahead as it is: the first call is discarded again.
  fio::rewind(kUnit);
  read(kCards);
  EXPECT_EQ(read(kCards).name, "IDENT   ");
  // A name area of 7 characters: the padded 8-character name loses its last blank.
  std::string seven(7, '#');
  std::vector<float> v(8);
  std::vector<std::string> t(1, std::string(72, ' '));
  std::int32_t count, end, complete, status;
  REACRD(kUnit, kCards, seven, v, 8, count, t, 1, end, complete, read_, status);
  EXPECT_EQ(seven, "IEND   ");
}

TEST_F(Records, LongRecordComesInPiecesOfTheCapacity) {
  // 1030 values fill 258 cards, that is 1032 places. The two extra elements stay 0 and are the
  // padding expected at the end of the second piece.
  std::vector<float> values(1032);
  for (std::size_t i = 0; i < 1030; ++i) values[i] = static_cast<float>(i + 1);
  for (std::int32_t form : {kCards, kBinary}) {
    open_for_writing(form);
    write(form, "BIG", values, 1030);
    write(form, "IEND", {0});
    open_for_reading(form);
    read(form);
    const Record first = read(form);
    EXPECT_EQ(first.name, "BIG     ");
    // 256 cards fill the 1024 places exactly, so the record breaks off between two cards; the two
    // cards left over give the 8 values of the next piece.
    EXPECT_EQ(first.count, 1024);
    EXPECT_EQ(first.complete, 0);
    EXPECT_EQ(first.values[1023], 1024.0f);
    const Record rest = read(form);
    EXPECT_EQ(rest.name, std::string(8, ' '));
    EXPECT_EQ(rest.count, 8);
    EXPECT_EQ(rest.complete, 1);
    EXPECT_EQ(std::vector<float>(rest.values.begin(), rest.values.begin() + 8),
              (std::vector<float>{1025, 1026, 1027, 1028, 1029, 1030, 0, 0}));
    EXPECT_EQ(read(form).name, "IEND    ");
  }
}

// The third value, 7, is the number of text lines and the fourth, 30, the characters kept of the
// last one. The reader has room for only 5 lines, reads past the other two and applies the 30 to
// the fifth, the last one it stores.
TEST_F(Records, TextRecordKeepsTheLastStoredLineToItsCharacterCount) {
  std::vector<std::string> lines;
  for (char c = 'a'; c < 'h'; ++c) lines.push_back(std::string(72, c));
  for (std::int32_t form : {kCards, kBinary}) {
    open_for_writing(form);
    written_ = 0;
    write(form, "TEXT", {1, 0, 7, 30}, 4, lines);
    write(form, "IEND", {0});
    EXPECT_EQ(written_, 1 + 7 + 1);
    if (form == kCards) {
      const auto file = lines_of("T1.FEM");
      EXPECT_EQ(file[1], lines[0]);
      EXPECT_EQ(file[7], std::string(30, 'g') + std::string(42, ' '));  // last line: 30 characters
    }
    open_for_reading(form);
    read(form);
    // Drops the count of the TEXT card, which the discarded call has just read, so that only the
    // lines read by the next call are checked.
    read_ = 0;
    const Record r = read(form);
    EXPECT_EQ(r.name, "TEXT    ");
    EXPECT_EQ(r.count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.texts[static_cast<std::size_t>(i)], lines[static_cast<std::size_t>(i)]);
    EXPECT_EQ(r.texts[4], std::string(30, 'e') + std::string(42, ' '));
    EXPECT_EQ(read_, 7 + 1);  // its first card came with the call before
    EXPECT_EQ(read(form).name, "IEND    ");
  }
}

TEST_F(Records, DateRecordCarriesTheIdentificationBlock) {
  std::vector<std::string> block(4, std::string(72, ' '));
  // The same three strings go to WRIDAT below, so the block built here is what the record's text
  // lines must equal.
  BLDIDB("BELMOKAR", "7.0-04", "10-FEB-2004", 4, block);
  for (std::int32_t form : {kCards, kBinary}) {
    open_for_writing(form);
    std::int32_t status = -7;
    WRIDAT(kUnit, form, "BELMOKAR", "7.0-04", "10-FEB-2004", written_, status);
    EXPECT_EQ(status, 0);
    write(form, "IEND", {0});
    if (form == kCards) {
      const auto file = lines_of("T1.FEM");
      // The DATE card, four text lines and the IEND card. The card's 4 and 72 give four lines, the
      // last one with all its 72 characters.
      ASSERT_EQ(file.size(), 6u);
      EXPECT_EQ(file[0], "DATE    " + kOne + kZero + "  4.00000000E+00" + "  7.20000000E+01");
      EXPECT_EQ(file[2], block[1]);
    }
    open_for_reading(form);
    read(form);
    const Record r = read(form);
    EXPECT_EQ(r.name, "DATE    ");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.texts[static_cast<std::size_t>(i)], block[static_cast<std::size_t>(i)]);
    // The record has four lines, so the fifth place of the text area must still hold its marks.
    EXPECT_EQ(r.texts[4], std::string(72, '#'));
  }
}

TEST_F(Records, TdRecordsCarryANameLineAndDescriptionLines) {
  // Characters 65 to 68 of the second line spell LOST. They must not appear in the file, nor when
  // the line is read back.
  const std::vector<std::string> texts = {"SETNAME1", std::string(64, 'd') + "LOST", std::string(64, 'e')};
  open_for_writing(kCards);
  write(kCards, "TDSETNAM", {4, 1, 108, 264}, 4, texts);
  write(kCards, "IEND", {0});
  const auto file = lines_of("T1.FEM");
  // With these four values the record takes three text lines: 1 card + 3 lines + the IEND card =
  // 5.
  ASSERT_EQ(file.size(), 5u);
  EXPECT_EQ(file[1], "        SETNAME1" + std::string(56, ' '));
  EXPECT_EQ(file[2], "        " + std::string(64, 'd'));  // cut after 64 characters

  open_for_reading(kCards);
  read(kCards);
  const Record r = read(kCards, 8, 3);
  // The 8 blanks that stand before a TD text line in a card image are taken off again, and the
  // line is filled up to the 72 characters of the text area.
  EXPECT_EQ(r.texts[0], "SETNAME1" + std::string(64, ' '));
  EXPECT_EQ(r.texts[1], std::string(64, 'd') + std::string(8, ' '));
  EXPECT_EQ(r.texts[2], std::string(64, 'e') + std::string(8, ' '));
  EXPECT_EQ(read(kCards).name, "IEND    ");

  open_for_writing(kBinary);
  write(kBinary, "TDSETNAM", {4, 1, 108, 264}, 4, texts);
  write(kBinary, "IEND", {0});
  fio::close(kUnit);
  const std::string bytes = testing::read_bytes(path("T1.FEM"));
  // Records of 24, 8, 64 and 64 bytes, each framed by its length.
  auto length_at = [&](std::size_t at) {
    // The two low bytes of a little-endian length, enough for records this short. The casts keep
    // bytes above 127 from turning negative.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
  };
  // Each record takes its length plus two markers of 4 bytes: 24 + 8 puts the next one at 32, 8 +
  // 8 puts it at 48 and 64 + 8 puts it at 120. The 24 bytes are the name and four 32-bit values.
  EXPECT_EQ(length_at(0), 24);
  EXPECT_EQ(length_at(32), 8);
  EXPECT_EQ(bytes.substr(36, 8), "SETNAME1");
  EXPECT_EQ(length_at(48), 64);
  EXPECT_EQ(length_at(120), 64);
  open_for_reading(kBinary);
  read(kBinary);
  const Record b = read(kBinary, 8, 2);  // the third line is read and dropped
  EXPECT_EQ(b.texts[0], "SETNAME1" + std::string(64, ' '));
  EXPECT_EQ(b.texts[1], std::string(64, 'd') + std::string(8, ' '));
  EXPECT_EQ(read(kBinary).name, "IEND    ");
}

TEST_F(Records, FieldsReadBlanksAsNothingAndDigitsWithoutAPointAsEightDecimals) {
  // Name and fields fill 72 columns, so GARBAGE starts in column 73 and must be ignored. 12345678
  // without a point becomes 0.12345678, the all-blank field 0, and "1 . 2 5E+01" is read as
  // 1.25E+01, that is 12.5.
  const std::string card = std::string("NODE    ") + "        12345678" + "             1.5" +
                           std::string(16, ' ') + "     1 . 2 5E+01" + "GARBAGE";
  testing::write_text(path("T1.FEM"), card + "\nSHORT          -2\n");
  open_for_reading(kCards);
  read(kCards);
  const Record r = read(kCards);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::vector<float>(r.values.begin(), r.values.begin() + 4),
            (std::vector<float>{0.12345678f, 1.5f, 0.0f, 12.5f}));
  const Record s = read(kCards);
  EXPECT_EQ(s.name, "SHORT   ");
  // The line ends inside the first field. The missing columns count as blanks and add no digits,
  // so -2 with eight implied decimals is -2.0e-8, and the three absent fields are 0.
  EXPECT_EQ(std::vector<float>(s.values.begin(), s.values.begin() + 4), (std::vector<float>{-2.0e-8f, 0, 0, 0}));
  EXPECT_EQ(s.end, 1);
}

// A card whose name columns hold only blanks or NULs continues the record
// before it.
TEST_F(Records, NameColumnsOfBlanksOrNulsContinueTheRecord) {
  const std::string continuations[] = {std::string(8, ' '), std::string(8, '\0'),
                                       std::string("  \0\0  \0 ", 8)};
  for (const std::string& c : continuations) {
    testing::write_text(path("T1.FEM"),
                        "NODE    " + kOne + kOne + kOne + kOne + "\n" + c + kZero + kOne + kZero + kOne + "\nIEND\n");
    reset_record_reader();
    open_for_reading(kCards);
    read(kCards);
    const Record r = read(kCards);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.name, "NODE    ");
    // Both cards belong to one record. Had the NULs counted as a name, NODE would have ended after
    // 4 values.
    ASSERT_EQ(r.count, 8);
    EXPECT_EQ(std::vector<float>(r.values.begin(), r.values.begin() + 8),
              (std::vector<float>{1, 1, 1, 1, 0, 1, 0, 1}));
  }
}

TEST_F(Records, PlainFieldsAndFieldsOfOtherFortranFormsReadAlike) {
  // The first card has only fields as the writer writes them; each of the
  // others one field in another form that E16.8 reads.
  const std::string cards[] = {
      std::string("A       ") + "  1.00000000E+00" + " -2.50000000E-03" + "            .5  " + std::string(16, ' '),
      std::string("B       ") + "  1.00000000E+00" + " -2.50000000E-03" + "            .5  " + "  +3.0000000E+00",
      std::string("C       ") + "  1.00000000E+00" + " -2.50000000E-03" + "            .5  " + "   3.0000000D+00",
      std::string("D       ") + "  1.00000000E+00" + " -2.50000000E-03" + "            .5  " + "    3.0000000+00",
  };
  std::string file;
  for (const std::string& c : cards) file += c + "\n";
  testing::write_text(path("T1.FEM"), file + "IEND\n");
  open_for_reading(kCards);
  read(kCards);
  for (const std::string& c : cards) {
    const Record r = read(kCards);
    ASSERT_EQ(r.status, 0) << c;
    // The last field of the first card is all blank and reads as 0. The other three write the same
    // 3 with a plus sign, with a D exponent and with an exponent that has no letter.
    const float last = c[0] == 'A' ? 0.0f : 3.0f;
    EXPECT_EQ(std::vector<float>(r.values.begin(), r.values.begin() + 4),
              (std::vector<float>{1.0f, -0.0025f, 0.5f, last}))
        << c;
  }
}

// A field the writer writes, one column changed: whatever the change, the
// card reader takes it as the general E16.8 edit does (the same value, or
// a failure), in any of the card's four fields.
TEST_F(Records, AFieldOneColumnOffTheWrittenShapeReadsAsTheGeneralEdit) {
  const std::string bases[] = {" -2.50000000E-03", "  1.00000000E+00", "  9.87654321E+07",
                               "  0.00000000E+00", " -3.40282347E+38"};
  // Besides signs, digits and exponent letters the list has '/' and ':', the characters just
  // before '0' and just after '9' in ASCII, which a digit test that is off by one would let
  // through.
  const std::string changes = " -+.0159EeDd:/x";
  std::int32_t cases = 0, failures = 0;
  for (const std::string& base : bases) {
    for (std::size_t column = 0; column < 16; ++column) {
      for (const char c : changes) {
        std::string field = base;
        field[column] = c;
        float expected = 0.0f;
        // The field alone goes through the general edit first. Its value or its failure is what
        // the card reader must reproduce.
        const std::int32_t expected_status = fio::read_internal(field, "(E16.8)", {expected});
        // The changed field moves to the next of the four places with each case, and the others
        // hold 1.0, so an error in finding a field's columns shows up as well.
        const std::size_t at = cases++ % 4;
        std::string card = "F       ";
        for (std::size_t k = 0; k < 4; ++k) card += k == at ? field : kOne;
        testing::write_text(path("T1.FEM"), card + "\nIEND\n");
        reset_record_reader();
        open_for_reading(kCards);
        // The card is converted as it is read ahead, by the first read.
        const Record ahead = read(kCards);
        if (expected_status != 0) {
          ++failures;
          EXPECT_NE(ahead.status, 0) << "field \"" << field << "\"";
          continue;
        }
        ASSERT_EQ(ahead.status, 0) << "field \"" << field << "\"";
        const Record r = read(kCards);
        ASSERT_EQ(r.status, 0) << "field \"" << field << "\"";
        ASSERT_EQ(r.name, "F       ");
        // Compared by bits, so that a zero must come back with the right sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.values[at]), std::bit_cast<std::uint32_t>(expected))
            << "field \"" << field << "\" read as " << r.values[at] << ", not " << expected;
        for (std::size_t k = 0; k < 4; ++k) {
          if (k == at) continue;
          EXPECT_EQ(r.values[k], 1.0f) << "field \"" << field << "\"";
        }
      }
    }
  }
  // Both roads were taken.
  EXPECT_GT(failures, 0);
  // Failures must occur but not in every case; otherwise one of the two branches above would have
  // checked nothing.
  EXPECT_LT(failures, cases);
}

TEST_F(Records, UnformattedLoadRecordsKeepTheirValuesInOneRecord) {
  struct Case {
    const char* name;
    float a, b;
    std::size_t n;
  };
  // The third and fourth values fix how many values the record has, so they must agree with the
  // length of the vector. For BEWALO1 with 1 and 2 that is (3 + 4) * 2 + 5 = 19.
  for (const auto& c : {Case{"BEWALO1", 1, 2, 19}, Case{"BNWALO", 2, 3, 13}}) {
    std::vector<float> values(c.n);
    for (std::size_t i = 0; i < c.n; ++i) values[i] = 0.5f * static_cast<float>(i);
    values[2] = c.a;
    values[3] = c.b;
    open_for_writing(kBinary);
    written_ = 0;
    write(kBinary, c.name, values);
    write(kBinary, "IEND", {0});
    EXPECT_EQ(written_, 2);  // the values record is not counted
    fio::close(kUnit);
    const std::string bytes = testing::read_bytes(path("T1.FEM"));
    // A framed first card of 32 bytes, the other values in one framed record, and IEND with 32
    // bytes. For 19 values that is 32 + (60 + 8) + 32 = 132.
    EXPECT_EQ(bytes.size(), 32u + (4 * (c.n - 4) + 8) + 32u) << c.name;
    open_for_reading(kBinary);
    read(kBinary);
    read_ = 0;
    const Record r = read(kBinary);
    EXPECT_EQ(r.status, 0);
    // The count is exact here, 19 and not 20, because the values record is not padded to whole
    // cards.
    ASSERT_EQ(r.count, static_cast<std::int32_t>(c.n)) << c.name;
    EXPECT_EQ(std::vector<float>(r.values.begin(), r.values.begin() + static_cast<std::ptrdiff_t>(c.n)), values);
    EXPECT_EQ(read_, 1);  // only the next record's first card
    EXPECT_EQ(read(kBinary).name, "IEND    ");

    // Card images use continuation cards for them.
    open_for_writing(kCards);
    write(kCards, c.name, values);
    write(kCards, "IEND", {0});
    // 19 values need 5 cards and 13 need 4; the IEND card comes on top.
    EXPECT_EQ(lines_of("T1.FEM").size(), (c.n + 3) / 4 + 1);
    open_for_reading(kCards);
    read(kCards);
    const Record card = read(kCards);
    // Read from cards the count includes the padding: 20 for 19 values and 16 for 13.
    EXPECT_EQ(card.count, static_cast<std::int32_t>((c.n + 3) / 4 * 4));
  }
}

TEST_F(Records, LoadRecordLargerThanTheCapacityIsRefused) {
  std::vector<float> values(40, 1.0f);
  values[2] = 1;
  values[3] = 5;  // BEWALO1: (3 + 4) * 5 + 5 = 40 values
  open_for_writing(kBinary);
  write(kBinary, "BEWALO1", values);
  write(kBinary, "IEND", {0});
  open_for_reading(kBinary);
  read(kBinary, 32);
  // The call before only brought in the first card. The 40 values are weighed against the capacity
  // of 32 when the record itself is asked for.
  const Record r = read(kBinary, 32);
  EXPECT_EQ(r.status, 22);
  EXPECT_EQ(r.name, std::string(8, ' '));
  EXPECT_EQ(r.complete, 1);
  // Even on a failure COUNT must stay within the area, so a caller that goes through COUNT values
  // does not run past its end.
  EXPECT_LE(r.count, 32);
}

TEST_F(Records, WriteFailureIsReportedAndCounted) {
  std::vector<float> v = {1, 2, 3, 4};
  std::int32_t status = 0, lines = 0;
  WRICRD(kUnit, kCards, "X", v, 4, std::vector<std::string>{" "}, lines, status);  // unit not open
  EXPECT_NE(status, 0);
  // The line is counted although its write failed, so LINES points at the line that could not be
  // written.
  EXPECT_EQ(lines, 1);
}

// A reader that needs some records' values only: the others are read and
// counted alike, their values not kept, and a checked one still fails on a
// field that does not convert.
class FilteredRecords : public Records {
 protected:
  // The filter is set for the whole process. Left in place it would change the values that later
  // tests read.
  void TearDown() override {
    set_record_filter(nullptr);
    Records::TearDown();
  }
  // Static, so that its address fits the plain function pointer RecordFilter. It looks only at the
  // beginning of the name, so blanks padded at its end do not matter.
  static CardValues by_name(std::string_view name) {
    if (name.substr(0, 4) == "SKIP") return CardValues::Skip;
    if (name.substr(0, 5) == "CHECK") return CardValues::Check;
    return CardValues::Convert;
  }
};

TEST_F(FilteredRecords, RecordsPassedOverAreCountedWithoutTheirValues) {
  open_for_writing(kCards);
  write(kCards, "KEEP", {1, 2, 3, 4});
  write(kCards, "SKIP", {5, 6, 7, 8, 9, 10});
  write(kCards, "CHECK", {11, 12, 13, 14, 15});
  // The third value, 2, says that two text lines follow. If a filter could turn it into 0, those
  // lines would be taken for cards.
  write(kCards, "TEXT", {1, 0, 2, 72}, -1, {"FIRST LINE", "SECOND LINE"});
  write(kCards, "KEEP2", {16, 17, 18, 19});
  write(kCards, "IEND", {0});
  // Must come before the first read, since that call already reads the first KEEP card ahead and
  // converts it.
  set_record_filter(&by_name);
  open_for_reading(kCards);
  read(kCards);
  struct Expected {
    std::string name;
    std::vector<float> values;
  };
  const std::vector<Expected> expected = {
      {"KEEP    ", {1, 2, 3, 4}},
      {"SKIP    ", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"CHECK   ", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"TEXT    ", {1, 0, 2, 72}},  // text records are always converted
      {"KEEP2   ", {16, 17, 18, 19}},
  };
  for (const Expected& e : expected) {
    const Record r = read(kCards);
    ASSERT_EQ(r.status, 0) << e.name;
    EXPECT_EQ(r.name, e.name);
    // The six values of SKIP and the five of CHECK take two cards each, so both come back with a
    // count of 8 and zeros throughout.
    EXPECT_EQ(std::vector<float>(r.values.begin(), r.values.begin() + r.count), e.values) << e.name;
    if (e.name == "TEXT    ") {
      EXPECT_EQ(r.texts[1].substr(0, 11), "SECOND LINE");
    }
  }
  EXPECT_EQ(read(kCards).name, "IEND    ");
  // 1 + 2 + 2 + (1 + 2) + 1 + 1 lines: every one counts, kept or not.
  EXPECT_EQ(read_, 10);
}

TEST_F(FilteredRecords, OnlyAnUncheckedRecordHidesAFieldThatDoesNotConvert) {
  struct Case {
    const char* name;
    std::int32_t status;
  };
  for (const Case& c : {Case{"KEEP", 64}, Case{"CHECK", 64}, Case{"SKIP", 0}}) {
    // The bad field sits on the record's second card.
    const std::string name = std::string(c.name) + std::string(8 - std::strlen(c.name), ' ');
    // With the bad field on the first card the discarded read would fail already; on the second
    // card the failure comes with the record that is checked.
    testing::write_text(path("T1.FEM"), name + kOne + kOne + kOne + kOne + "\n        " + kOne +
                                            "      abc       " + kOne + kOne + "\nIEND    " + kZero + "\n");
    set_record_filter(&by_name);
    reset_record_reader();
    open_for_reading(kCards);
    read(kCards);
    const Record r = read(kCards);
    EXPECT_EQ(r.status, c.status) << c.name;
  }
}

// Reading resumes where a record began: the records after it come again.
TEST_F(Records, ReadingResumesWhereARecordBegins) {
  open_for_writing(kCards);
  write(kCards, "A", {1, 2, 3, 4});
  write(kCards, "B", {5, 6, 7, 8, 9});
  write(kCards, "C", {10, 11, 12, 13});
  write(kCards, "IEND", {0});
  open_for_reading(kCards);
  read(kCards);
  read(kCards);  // A
  // Record A has been returned and B's first card is already read ahead, so the offset is that of
  // the waiting card and not the position of the file. A card takes 72 columns and a line end,
  // hence 73.
  const std::int64_t b = next_record_offset();
  EXPECT_EQ(b, 73) << "B's first card is the file's second line";
  read(kCards);  // B
  read(kCards);  // C
  EXPECT_EQ(read(kCards).end, 1);
  const std::int32_t lines = read_;
  std::int32_t status = -1;
  // The end of the file has been met by now, and resuming must work from there too.
  resume_records(kUnit, b, read_, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(read_, lines + 1) << "B's first card is read again";
  // No call is discarded after resuming: resume_records has put B's first card in the read-ahead,
  // so the next read returns B.
  const Record again = read(kCards);
  EXPECT_EQ(again.name, "B       ");
  EXPECT_EQ(std::vector<float>(again.values.begin(), again.values.begin() + 8),
            (std::vector<float>{5, 6, 7, 8, 9, 0, 0, 0}));
  EXPECT_EQ(read(kCards).name, "C       ");
  EXPECT_EQ(read(kCards).name, "IEND    ");
  // Past the end of the file no record begins.
  resume_records(kUnit, 10000, read_, status);
  EXPECT_NE(status, 0);
}

// Reads damaged files into small areas, 16 values and two text lines, so that a count taken from
// bad data soon exceeds them.
class DamagedFiles : public Records {
 public:
  // Public, because drain is a free function and cannot reach the fixture's protected read.
  Record next(std::int32_t form) { return read(form, 16, 2); }
};

// Collects records, the discarded first one included, until one has the end flag or a failure
// status. The limit of 100 keeps a reader that never stops from hanging the test; a caller can
// tell that case by a result of 100 records.
std::vector<Record> drain(DamagedFiles& t, std::int32_t form) {
  std::vector<Record> got;
  for (int i = 0; i < 100; ++i) {
    got.push_back(t.next(form));
    if (got.back().end == 1 || got.back().status != 0) break;
  }
  return got;
}

TEST_F(DamagedFiles, GarbledCardsGiveAFailureStatus) {
  testing::write_text(path("T1.FEM"), "NODE    " + kOne + "      abc       " + kOne + kOne + "\n");
  open_for_reading(kCards);
  const auto got = drain(*this, kCards);
  ASSERT_FALSE(got.empty());
  // The bad field is on the file's first card, so the call that only reads ahead fails already.
  EXPECT_EQ(got.back().status, 64);
  EXPECT_EQ(got.back().name, std::string(8, ' '));
  EXPECT_EQ(got.back().complete, 1);
}

// What a failed read names belongs to that read: after a record refused in
// one file, a continuation card that fails in the next file read in the
// same run names its own record and value.
TEST_F(DamagedFiles, AFailureNamesTheRecordOfItsOwnRead) {
  std::vector<float> values(40, 1.0f);
  values[2] = 1;
  values[3] = 5;  // BEWALO1: (3 + 4) * 5 + 5 = 40 values, more than 32
  open_for_writing(kBinary);
  write(kBinary, "BEWALO1", values);
  write(kBinary, "IEND", {0});
  open_for_reading(kBinary);
  read(kBinary, 32);
  ASSERT_EQ(read(kBinary, 32).status, 22);
  std::string name;
  std::int32_t field = -1;
  read_failure(name, field);
  // REACRD itself returns a blank name on a failure; the name of the refused record is to be had
  // only from read_failure. The field is 0 because no single value is at fault.
  EXPECT_EQ(name, "BEWALO1 ");
  EXPECT_EQ(field, 0);

  testing::write_text(path("next.fem"), "NODE    " + kOne + kOne + kOne + kOne + "\n        " + kOne +
                                            "      abc       " + kOne + kOne + "\n");
  reset_record_reader();
  open_for_reading(kCards, "next.fem");
  const auto got = drain(*this, kCards);
  ASSERT_FALSE(got.empty());
  ASSERT_EQ(got.back().status, 64);
  read_failure(name, field);
  // The continuation card has no name of its own, so the name must come from the record's first
  // card. The field counts through the whole record: four values on the first card and then the
  // second one gives 6.
  EXPECT_EQ(name, "NODE    ");
  EXPECT_EQ(field, 6);  // the second value of the record's second card
}

// A line of card images longer than the run time takes in (a card, or a
// text line of a TEXT record) fails the read with "INPUT RECORD TOO LONG",
// never held whole.
TEST_F(DamagedFiles, ALineBeyondTheRecordBoundIsRefused) {
  // As long as the bound by itself, so a line that has anything else in front of it is too long.
  const std::string beyond(fio::kMaxRecordLength, ' ');
  const std::string node = "NODE    " + kOne + kOne + kOne + kOne;
  // Announces one text line of 72 characters, so the overlong line in the second case is read as
  // text and not as a card.
  const std::string text = "TEXT    " + kOne + kZero + kOne + "  7.20000000E+01\n";
  const std::string cases[] = {node + beyond + "\n", text + "line" + beyond + "\n"};
  for (const std::string& content : cases) {
    testing::write_text(path("long.fem"), content);
    reset_record_reader();
    open_for_reading(kCards, "long.fem");
    const auto got = drain(*this, kCards);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().status, fio::kInputRecordTooLong) << content.substr(0, 8);
  }
  // A card at the bound, its blanks included, is a card.
  testing::write_text(path("long.fem"), node + std::string(fio::kMaxRecordLength - node.size(), ' ') + "\n");
  reset_record_reader();
  open_for_reading(kCards, "long.fem");
  const auto got = drain(*this, kCards);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().status, 0);
  // The only card of the file, so the end flag comes with it.
  EXPECT_EQ(got.back().end, 1);
}

TEST_F(DamagedFiles, ReadingStopsWithAFlagOrStatusNeverACrash) {
  // Each content is read both as card images and as unformatted records.
  auto framed = [](const std::string& data) {
    // Unformatted records carry their length in 4 bytes before and after the data; here it is
    // written in the byte order of the machine.
    const auto n = static_cast<std::uint32_t>(data.size());
    std::string marker(4, '\0');
    std::memcpy(marker.data(), &n, 4);
    return marker + data + marker;
  };
  // The 24 bytes of an unformatted first card: the name filled up to 8 characters and four raw
  // floats, of which the last two are chosen by the case.
  auto first_card = [](const char* name, float v3, float v4) {
    std::string card = std::string(name) + std::string(8 - std::strlen(name), ' ');
    const float v[4] = {1.0f, 0.0f, v3, v4};
    card.append(reinterpret_cast<const char*>(v), 16);
    return card;
  };
  // Several cases promise more than the file holds or give counts that a 32-bit integer cannot
  // take, such as 3.0e30. In the case with values cut, 1 and 2 call for 19 values, 15 of them (60
  // bytes) in the second record, which ends after 16 bytes.
  const std::vector<std::string> contents = {
      "TEXT    " + kOne + kZero + "  1.00000000E+09" + "  7.20000000E+01\nline\n",
      "TDX     " + kOne + kZero + "  3.00000000E+30" + " -3.00000000E+30\n",
      "BEWALO1 " + kOne + kOne + "  1.00000000E+09" + "  1.00000000E+09\n",
      framed(first_card("NODE", 1, 1)).substr(0, 16),             // cut inside a record
      std::string("\xff\xff\xff\x7f" "garbage", 11),              // absurd record length
      framed("abcd"),                                              // record too short
      std::string(200, '\0'),
      framed(first_card("TEXT", 1, 72)) + framed("abcd"),         // text line of 4 bytes, not 72
      framed(first_card("TEXT", 1.0e9f, 72)) + framed(std::string(72, 'x')),  // lines missing
      framed(first_card("BEWALO1", 3.0e9f, 3.0e9f)),              // count beyond any integer
      framed(first_card("BEWALO1", -3.0e9f, 3.0e9f)),
      framed(first_card("BEWALO1", 1, 2)) + framed(std::string(60, '\1')).substr(0, 20),  // values cut
      framed(first_card("TDX", 3.0e30f, -3.0e30f)) + framed("x"),
  };
  for (std::size_t i = 0; i < contents.size(); ++i) {
    for (std::int32_t form : {kCards, kBinary}) {
      testing::write_text(path("bad.fem"), contents[i]);
      // Clears what the case before left in the read-ahead, so that each content is judged by
      // itself.
      reset_record_reader();
      open_for_reading(form, "bad.fem");
      const auto got = drain(*this, form);
      ASSERT_FALSE(got.empty());
      const Record& last = got.back();
      EXPECT_TRUE(last.end == 1 || last.status != 0) << "content " << i << " form " << form;
      EXPECT_LE(last.count, 16) << "content " << i << " form " << form;
      // Fewer than 100 records means that drain stopped at a flag or a status and not at its
      // limit.
      EXPECT_LT(got.size(), 100u) << "content " << i << " form " << form;
    }
  }
}

}  // namespace
}  // namespace blm
