// Utility library: standard units, windup flag, named values, trimmed
// lengths, walkback and exit, status texts, letter case and the default
// control seam.
#include "runtime/util/util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "runtime/util/seam.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

// SetUp connects this unit to the test's own file and stores it through STDUNT, so library text
// meant for standard output can be read back.
constexpr std::int32_t kOutUnit = 20;

// Returns an empty list when the file can't be opened, so an empty result alone doesn't prove that
// the file exists. Blank lines and trailing blanks are kept, which the exact comparisons with
// kWalkback rely on.
std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::vector<std::string> kWalkback = {
    "        ",
    "        ",
    " %PROGRAM WALKBACK BY UTILON:WALK:",
    " _________________________________",
    "        ",
    " %NOT IMPLEMENTED",
};

// Standard output unit connected to a file of its own per test.
class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Units, utility state and the control seam outlive a single test, and TearDown resets only
    // the units. These calls keep a flag, name or hook left by one test from reaching the next.
    fio::reset();
    reset_util_state();
    reset_control_seam();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run at the same time in different processes out
    // of each other's directory.
    dir_ = fs::temp_directory_path() /
           (std::string("blm_util_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
            info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    out_file_ = dir_ / "stdout.txt";
    ASSERT_EQ(fio::open(kOutUnit, {.file = out_file_.string(), .status = "REPLACE"}), 0);
    // STDUNT takes its units by reference, even when storing them, so they need variables.
    std::int32_t in = 5, out = kOutUnit;
    STDUNT(1, in, out);
  }
  void TearDown() override {
    fio::reset();
    fs::remove_all(dir_);
  }
  // Flushes first, because records may still be buffered. It reads the file from its start, so a
  // second call also returns what the first one saw.
  std::vector<std::string> output() {
    fio::flush_all();
    return read_lines(out_file_);
  }
  fs::path dir_;
  fs::path out_file_;
};

TEST_F(UtilTest, StandardUnitsAreStoredByOptionOneAndReturnedByOptionTwo) {
  std::int32_t in = 7, out = 8;
  STDUNT(1, in, out);
  std::int32_t got_in = 0, got_out = 0;
  STDUNT(2, got_in, got_out);
  EXPECT_EQ(got_in, 7);
  EXPECT_EQ(got_out, 8);
  // Options other than 1 and 2 must neither overwrite the arguments nor store them: a and b stay
  // 11 and 12, and the stored input unit stays 7 rather than becoming 11.
  for (std::int32_t option : {0, 3, -1}) {
    std::int32_t a = 11, b = 12;
    STDUNT(option, a, b);
    EXPECT_EQ(a, 11) << option;
    EXPECT_EQ(b, 12) << option;
    STDUNT(2, got_in, got_out);
    EXPECT_EQ(got_in, 7) << option;
  }
}

TEST_F(UtilTest, StandardUnitsStartAsFiveAndSix) {
  // SetUp has already stored 5 and 20, so without this reset the output unit would read 20, not
  // the initial 6.
  reset_util_state();
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  EXPECT_EQ(in, 5);
  EXPECT_EQ(out, 6);
}

TEST_F(UtilTest, WindupFlagIsSetAndCleared) {
  std::int32_t flag = -1;
  GETWIP(flag);
  EXPECT_EQ(flag, 0);
  SETWIP();
  GETWIP(flag);
  EXPECT_EQ(flag, 1);
  // Setting twice still reads 1 and a single CLRWIP clears it: this is a flag, not a nesting
  // count.
  SETWIP();
  GETWIP(flag);
  EXPECT_EQ(flag, 1);
  CLRWIP();
  GETWIP(flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(UtilTest, NamedValuesArePutAndGot) {
  std::string value = "C:\\RUN\\OUT.LIS";
  NAMVAL("PUT", "OUTNAME", value);
  value = "second";
  NAMVAL("PUT", "OUTNAME  ", value);  // trailing blanks do not make a new name
  // GET keeps the caller's length and fills all of it: the six letters of "second" are followed by
  // six blanks, with no 'x' left over.
  std::string got(12, 'x');
  NAMVAL("GET", "OUTNAME", got);
  EXPECT_EQ(got, "second      ");
  EXPECT_EQ(util_state().name_count, 1);

  std::string shorter(3, 'x');
  NAMVAL("GET", "OUTNAME", shorter);
  EXPECT_EQ(shorter, "sec");

  // An unknown name blanks the text, so a caller can't tell it from a stored blank value.
  std::string missing(5, 'x');
  NAMVAL("GET", "INPNAME", missing);
  EXPECT_EQ(missing, "     ");

  // An operation other than PUT and GET changes neither the caller's text nor the stored value.
  std::string untouched = "keep";
  NAMVAL("DEL", "OUTNAME", untouched);
  EXPECT_EQ(untouched, "keep");
  NAMVAL("GET", "OUTNAME", got);
  EXPECT_EQ(got, "second      ");
}

TEST_F(UtilTest, NamedValueStoreKeepsTheFirstHundredNames) {
  // The 101st PUT is dropped without a report: the count stays at 100 and a GET of NAME101 yields
  // blanks.
  for (int i = 1; i <= 101; ++i) {
    std::string v = "V" + std::to_string(i);
    NAMVAL("PUT", "NAME" + std::to_string(i), v);
  }
  EXPECT_EQ(util_state().name_count, 100);
  std::string got(4, 'x');
  NAMVAL("GET", "NAME100", got);
  EXPECT_EQ(got, "V100");
  NAMVAL("GET", "NAME101", got);
  EXPECT_EQ(got, "    ");
  // An existing name can still be changed when the store is full.
  std::string v = "NEW";
  NAMVAL("PUT", "NAME1", v);
  NAMVAL("GET", "NAME1", got);
  EXPECT_EQ(got, "NEW ");
}

TEST_F(UtilTest, NamesLongerThanNinetyCharactersAreFoundAgain) {
  const std::string name(95, 'N');
  std::string v = "X";
  NAMVAL("PUT", name, v);
  // The second PUT must find the first entry. Were the full 95 characters compared with a
  // shortened stored name, it would add another and the count would be 2.
  NAMVAL("PUT", name, v);
  EXPECT_EQ(util_state().name_count, 1);
  std::string got(1, ' ');
  NAMVAL("GET", name, got);
  EXPECT_EQ(got, "X");
}

TEST_F(UtilTest, TrimmedLengthAndFirstNonBlank) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::int32_t lentrm;
    std::int32_t fnblnk;
  };
  // Positions count from 1, and both blanks and NULs are skipped. In "A \0B\0 " the last other
  // character is B at 4 and the first is A at 1. When there is none, LENTRM gives 0 but FNBLNK
  // gives -1. The s suffix keeps the embedded NULs, where a plain literal would end at the first.
  const Case cases[] = {
      {"AB\0  "s, 2, 1},
      {""s, 0, -1},
      {"   "s, 0, -1},
      {" \0 \0"s, 0, -1},
      {"  AB"s, 4, 3},
      {"A \0B\0 "s, 4, 1},
      {"\0X"s, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LENTRM(c.text), c.lentrm) << '"' << c.text << '"';
    EXPECT_EQ(FNBLNK(c.text), c.fnblnk) << '"' << c.text << '"';
  }
  // One above the smallest 32-bit integer, so its negation still fits.
  EXPECT_EQ(MINKEY(), -2147483647);
}

TEST_F(UtilTest, WalkbackWritesSixRecordsOnTheStandardOutputUnit) {
  WALK();
  EXPECT_EQ(output(), kWalkback);
  WALK();
  std::vector<std::string> twice = kWalkback;
  twice.insert(twice.end(), kWalkback.begin(), kWalkback.end());
  EXPECT_EQ(output(), twice);
}

TEST_F(UtilTest, EndrunFlushesTheUnitsAndExitsWithTheCode) {
  fio::write_record(kOutUnit, "LAST LINE");
  // The exit test runs its statement in a child process, which may inherit unflushed buffers; LAST
  // LINE could then be written by both processes.
  fio::flush_all();
  // Written after the flush above, so only ENDRUN can get it into the file.
  EXPECT_EXIT(
      {
        fio::write_record(kOutUnit, "BUFFERED LINE");
        ENDRUN(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(read_lines(out_file_), (std::vector<std::string>{"LAST LINE", "BUFFERED LINE"}));
  EXPECT_EXIT(ENDRUN(0), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(CEXIT(4), ::testing::ExitedWithCode(4), "");
}

TEST_F(UtilTest, StatusTextsOfKnownCodes) {
  struct Case {
    std::int32_t code;
    std::string expected;  // without the trailing blanks
  };
  // A known code is right-aligned in six columns before the colon. Other codes follow a
  // 30-character prefix, also in six columns: 999999 just fits, while 1000000 and -100000 need
  // seven and become asterisks.
  const Case cases[] = {
      {29, "    29:FILE NOT FOUND"},
      {602, "   602:FILE NOT FOUND"},
      {21, "    21:DUPLICATE FILE SPECIFICATIONS"},
      {27, "    27:TOO MANY RECORDS IN I/O STATEMEMT"},
      {616, "   616:INVALID NUMBER IN INPUT"},
      {609, "   609:FILE TOO LARGE"},
      {58, "OPERATING SYSTEM MESSAGE NO.:     58"},
      {-1, "OPERATING SYSTEM MESSAGE NO.:     -1"},
      {0, "OPERATING SYSTEM MESSAGE NO.:      0"},
      {604, "OPERATING SYSTEM MESSAGE NO.:    604"},
      {999999, "OPERATING SYSTEM MESSAGE NO.: 999999"},
      {1000000, "OPERATING SYSTEM MESSAGE NO.: ******"},
      {-100000, "OPERATING SYSTEM MESSAGE NO.: ******"},
  };
  for (const Case& c : cases) {
    std::string text(80, 'x');
    IOSTXT(c.code, text);
    EXPECT_EQ(text, fitted_text(c.expected, 80)) << c.code;
  }
}

TEST_F(UtilTest, StatusTextsCutToShortTexts) {
  std::string row(10, 'x');
  IOSTXT(29, row);
  EXPECT_EQ(row, "    29:FIL");
  std::string fallback30(30, 'x');
  IOSTXT(58, fallback30);
  EXPECT_EQ(fallback30, "OPERATING SYSTEM MESSAGE NO.: ");
  // The number appears only if all six of its columns fit, at length 36. At 35 the five remaining
  // columns stay blank, where a plain cut would show a misleading 5.
  std::string fallback35(35, 'x');
  IOSTXT(58, fallback35);
  EXPECT_EQ(fallback35, "OPERATING SYSTEM MESSAGE NO.:      ");
  std::string fallback36(36, 'x');
  IOSTXT(58, fallback36);
  EXPECT_EQ(fallback36, "OPERATING SYSTEM MESSAGE NO.:     58");
  std::string empty;
  IOSTXT(29, empty);
  EXPECT_EQ(empty, "");
}

TEST_F(UtilTest, LetterCase) {
  EXPECT_EQ(UPCHAR('a'), 'A');
  EXPECT_EQ(UPCHAR('z'), 'Z');
  EXPECT_EQ(UPCHAR('A'), 'A');
  // '{' directly follows 'z' in ASCII, so this catches a letter range that runs one too far.
  EXPECT_EQ(UPCHAR('{'), '{');
  EXPECT_EQ(UPCHAR('\xe6'), '\xe6');
  std::string t = "abc-XyZ 09_{}";
  UPCTXT(t);
  EXPECT_EQ(t, "ABC-XYZ 09_{}");

  struct Case {
    std::string in, out;
  };
  // Only a blank starts a new word, so the letters after '-' and '/' become small. "Hello WORLD"
  // comes back unchanged because a text that already holds small letters is left whole.
  const Case cases[] = {
      {"NODE NUMBER", "Node Number"},
      {"X-COORD", "X-coord"},
      {"Hello WORLD", "Hello WORLD"},
      {"A", "A"},
      {"", ""},
      {" AB  CD", " Ab  Cd"},
      {"SET/ALL", "Set/all"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    CAPWRD(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST_F(UtilTest, CopyWordKeepsTheBits) {
  const float one = 1.0f;
  std::int32_t bits = 0;
  CPYWRD(one, bits);
  // This is the bit pattern of 1.0f; a numeric conversion would give 1.
  EXPECT_EQ(bits, 0x3F800000);
  float back = 0.0f;
  CPYWRD(bits, back);
  EXPECT_EQ(back, 1.0f);
}

// ---- default control seam -------------------------------------------------

TEST_F(UtilTest, SeamDefaultsHaveNoWindowsAndTheProgramNames) {
  const ControlSeam& seam = control_seam();
  EXPECT_EQ(seam.CORTOL(), 0.0f);
  std::int32_t flag = 7;
  EXPECT_EQ(seam.HaveMsgWin(flag), 0);
  EXPECT_EQ(flag, 0);
  struct Case {
    std::int32_t code;
    std::int32_t length;
    std::string expected;
  };
  // GETC sets the text to exactly the given length, whatever it held before: the name is padded at
  // 9, cut at 4 and empty at 0. Code 2 has no text and gives blanks.
  const Case cases[] = {
      {1, 9, "BELMOKAR "}, {1, 4, "BELM"}, {92, 10, "QY5048    "}, {2, 5, "     "}, {1, 0, ""},
  };
  for (const Case& c : cases) {
    std::string text = "previous";
    seam.GETC(c.code, text, c.length);
    EXPECT_EQ(text, c.expected) << c.code << "/" << c.length;
  }
  // Doing nothing must be harmless.
  seam.WriteMsgWin("line");
  seam.WritePrintWin("line");
  seam.LogMsgLine(2, "line");
  seam.ShowMsgBox(102, "line");
  EXPECT_TRUE(output().empty());
}

TEST_F(UtilTest, DefaultWindupFirstEntrySetsTheFlagAndClaimsNothing) {
  control_seam().WINDUP();
  std::int32_t flag = 0;
  GETWIP(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(output().empty());
  // After CLRWIP the next windup is a first one again.
  CLRWIP();
  control_seam().WINDUP();
  GETWIP(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(output().empty());
}

TEST_F(UtilTest, DefaultWindupSecondEntryEndsTheRun) {
  // Sets the windup flag before the exit test, so the call in the child process is the second
  // entry.
  control_seam().WINDUP();
  fio::flush_all();
  EXPECT_EXIT(control_seam().WINDUP(), ::testing::ExitedWithCode(1), "");
  std::vector<std::string> expected = {
      " ***** ERROR WHEN SAVING FILES",
      "       PROGRAM TERMINATED BY \"BELMOKAR:WINDUP\"",
  };
  expected.insert(expected.end(), kWalkback.begin(), kWalkback.end());
  EXPECT_EQ(read_lines(out_file_), expected);
}

float test_tolerance() { return 0.25f; }
// Leaves the windup flag alone, which is how the test tells it from the default.
void test_windup() {}

TEST_F(UtilTest, InstalledHooksReplaceOnlyTheGivenMembers) {
  ControlSeam hooks;
  hooks.CORTOL = test_tolerance;
  install_control_seam(hooks);
  EXPECT_EQ(control_seam().CORTOL(), 0.25f);
  std::string text;
  control_seam().GETC(1, text, 8);
  EXPECT_EQ(text, "BELMOKAR");
  // Members left unset count as not given, so this second install adds WINDUP and keeps the CORTOL
  // hook from the first.
  ControlSeam more;
  more.WINDUP = test_windup;
  install_control_seam(more);
  EXPECT_EQ(control_seam().CORTOL(), 0.25f);
  control_seam().WINDUP();
  std::int32_t flag = 0;
  GETWIP(flag);
  EXPECT_EQ(flag, 0);  // the installed windup, not the default
  reset_control_seam();
  EXPECT_EQ(control_seam().CORTOL(), 0.0f);
}

}  // namespace
}  // namespace blm
