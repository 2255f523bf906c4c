// Call interface: routine registry, calls by name in both text styles,
// identification texts, the conversions between blank-padded texts and
// NUL-terminated strings, and command lines.
#include "runtime/callif/callif.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/util/util.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

// The registered routines are plain function pointers and can't capture a test's variables, so
// they leave what they saw in the one global of this type, which SetUp clears before a test
// begins.
struct Calls {
  int count = 0;
  std::string seen;
  std::int32_t a = 0, b = 0;
};
Calls g_calls;

// Adds 1 where other_no_args adds 10, so the count also tells which of the two ran.
void no_args() { ++g_calls.count; }
void other_no_args() { g_calls.count += 10; }
void one_text(std::string& text) {
  ++g_calls.count;
  g_calls.seen = text;
}
// Changes its string, as a routine on NUL-terminated strings may.
void shout(std::string& text) {
  ++g_calls.count;
  g_calls.seen = text;
  text = "<" + text + ">";
}
// Writing b through the reference shows that results travel back to the caller: a of 21 gives b of
// 42.
void text_and_two(std::string& text, std::int32_t& a, std::int32_t& b) {
  ++g_calls.count;
  g_calls.seen = text;
  g_calls.a = a;
  b = a * 2;
}
void text_and_one(std::string& text, std::int32_t& a) {
  ++g_calls.count;
  g_calls.seen = text;
  a += 1;
}
// Each field gets a different value, so a selector that picks the wrong field shows up in the
// comparison.
void program_ident(std::string& tag, std::string& description, std::string& version,
                   std::string& field4, std::string& field5, std::string& date) {
  fill_text(tag, "BELMOKAR");
  fill_text(description, "Preprocessor for Frame Structures");
  fill_text(version, "7.0-04");
  fill_text(field4, "F4");
  fill_text(field5, "F5");
  fill_text(date, "18-JAN-2011");
}

class CallifTest : public ::testing::Test {
 protected:
  // The registry, last-call status and version counter outlive a test. Without the reset, names
  // would leak into the next test and ADDVRS would not start at VERSION_0.
  void SetUp() override {
    reset_callif_state();
    g_calls = Calls{};
  }
  // Reads the status through mode 1. The start value -7 is one that no test here expects, so a
  // CALSTS that leaves its argument alone is noticed.
  static std::int32_t last_status() {
    std::int32_t s = -7;
    CALSTS(1, s);
    return s;
  }
};

TEST_F(CallifTest, NamesOfBlankPaddedRoutinesAreMatchedWithoutRegardToCase) {
  std::int32_t status = -1;
  // The three trailing blanks are cut before the name is stored, so the lookup below with "ABC"
  // has to bridge only the difference in case.
  REGRTN(one_text, "abc   ", status);
  EXPECT_EQ(status, 0);
  RoutineAddr addr;
  RTNADR("ABC", addr, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(addr, RoutineAddr(one_text));
  std::int32_t kind = 0;
  RTNKND("Abc", kind);
  EXPECT_EQ(kind, 1);
  // STATUS still holds 0 and ADDR the address of one_text from the lookup above, so both must be
  // overwritten on a miss.
  RTNADR("ABD", addr, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(addr, RoutineAddr{});
  RTNKND("ABD", kind);
  EXPECT_EQ(kind, 0);

  // Kind 2 names are matched byte for byte only.
  EXPECT_EQ(RegisterRoutine(shout, "Lower", 2), 0);
  EXPECT_EQ(FindRoutine("LOWER"), nullptr);
  EXPECT_EQ(RoutineKind("Lower"), 2);
}

TEST_F(CallifTest, RegisteringANameAgainKeepsOneEntryWithTheNewAddress) {
  std::int32_t status = -1;
  REGRTN(no_args, "REDRAW", status);
  // As a kind-1 name, "redraw" finds the entry REDRAW and gives it the new address. The entry
  // keeps its first spelling, which RTNNAM returns below.
  REGRTN(other_no_args, "redraw", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RoutineAddress("REDRAW"), RoutineAddr(other_no_args));
  EXPECT_EQ(FindRoutineByAddr(no_args), nullptr);
  // Ten characters for a name of six: the x's must give way to REDRAW and four blanks.
  std::string name(10, 'x');
  RTNNAM(other_no_args, name, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name, "REDRAW    ");
  CALRT0("REDRAW");
  // 10 rather than 1 shows that the second routine ran.
  EXPECT_EQ(g_calls.count, 10);
  EXPECT_EQ(last_status(), 0);
}

TEST_F(CallifTest, BlankAndEmptyNames) {
  std::int32_t status = -1;
  REGRTN(no_args, "    ", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RoutineNameOf(no_args), " ");
  // An empty name is refused with 1, unlike the all-blank one above, which is stored as a single
  // blank.
  REGRTN(one_text, "", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(RegisterRoutine(one_text, nullptr, 1), 1);
  EXPECT_EQ(RoutineNameOf(one_text), std::nullopt);
}

TEST_F(CallifTest, LookupsByAddress) {
  std::int32_t status = 0;
  REGRTN(text_and_two, "IMAJ-PRINT", status);
  std::int32_t kind = -1;
  EXPECT_EQ(RTNKDA(text_and_two, kind), 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(RTNKDA(no_args, kind), 0);
  EXPECT_EQ(kind, 0);
  // With room for four characters, IMAJ-PRINT is cut to IMAJ and the status is -4, yet the cut
  // name is still delivered.
  std::string shortname(4, 'x');
  RTNNAM(text_and_two, shortname, status);
  EXPECT_EQ(status, -4);
  EXPECT_EQ(shortname, "IMAJ");
  RTNNAM(no_args, shortname, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(RoutineKindOf(text_and_two), 1);
  EXPECT_EQ(RoutineNameOf(text_and_two), "IMAJ-PRINT");
}

TEST_F(CallifTest, CallsByNameAndTheirStatus) {
  std::int32_t status = 0;
  REGRTN(text_and_two, "IMAJ-PRINT", status);
  REGRTN(text_and_one, "TWO", status);
  std::string item = "NODE 12   ";
  std::int32_t a = 21, b = 0;
  CALRT3("imaj-print", item, a, b);
  EXPECT_EQ(last_status(), 0);
  EXPECT_EQ(g_calls.seen, "NODE 12   ");  // kind 1: the whole blank-padded text
  EXPECT_EQ(b, 42);
  CALRT2("TWO", item, a);
  EXPECT_EQ(a, 22);

  // The three calls that follow fail for different reasons, an unknown name and two signatures
  // that don't fit, and none may reach a routine.
  const int before = g_calls.count;
  CALRT3("NOT-THERE", item, a, b);
  EXPECT_EQ(last_status(), 1);
  CALRT0("IMAJ-PRINT");  // registered with other arguments: nothing is called
  EXPECT_EQ(last_status(), 1);
  CALRT1("TWO", item);
  EXPECT_EQ(last_status(), 1);
  EXPECT_EQ(g_calls.count, before);

  std::int32_t value = 5;
  CALSTS(2, value);
  EXPECT_EQ(last_status(), 5);
  value = 9;
  // Mode 3 is neither read nor write, so it must leave both the argument and the stored status as
  // they were.
  CALSTS(3, value);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(last_status(), 5);
}

TEST_F(CallifTest, ARoutineOnNulStringsGetsATrimmedCopyAndGivesItBack) {
  EXPECT_EQ(RegisterRoutine(shout, "SHOUT", 2), 0);
  std::string text = "abc       ";
  CALRT1("SHOUT", text);
  EXPECT_EQ(last_status(), 0);
  EXPECT_EQ(g_calls.seen, "abc");
  EXPECT_EQ(text, "<abc>     ");
  // The routine turns six characters into the eight of "<abcdef>", and the first six are what fits
  // back.
  std::string tight = "abcdef";
  CALRT1("SHOUT", tight);  // the longer result is cut to the caller's text
  EXPECT_EQ(tight, "<abcde");

  std::string s = "xyz";
  // The NUL-terminated side cuts to the caller's size as well: "<xyz>" comes back as "<xy".
  EXPECT_EQ(CallNamed1("SHOUT", s), 0);
  EXPECT_EQ(s, "<xy");
  EXPECT_EQ(CallNamed1("NONE", s), 1);
  std::int32_t a = 1;
  EXPECT_EQ(CallNamed2("SHOUT", s, a), 1);  // another signature
}

TEST_F(CallifTest, CallsByNameOnTheNulStringSide) {
  EXPECT_EQ(RegisterRoutine(no_args, "INIT", 1), 0);
  EXPECT_EQ(CallNamed0("init"), 0);
  EXPECT_EQ(g_calls.count, 1);
  EXPECT_EQ(CallNamed0("OTHER"), 1);
  EXPECT_EQ(CallNamed0(nullptr), 1);
  EXPECT_EQ(RegisterRoutine(text_and_one, "ADD", 1), 0);
  std::string s = "ab  ";
  std::int32_t a = 4;
  EXPECT_EQ(CallNamed2("ADD", s, a), 0);
  EXPECT_EQ(a, 5);
  // ADD has kind 1, so the two trailing blanks reach the routine; kind 2 would have trimmed them.
  EXPECT_EQ(g_calls.seen, "ab  ");
}

TEST_F(CallifTest, VersionNamesCountFromZero) {
  // Twelve registrations carry the counter past 9 into two digits. The same routine may stand
  // under many names, since entries are told apart by name.
  for (int i = 0; i < 12; ++i) ADDVRS(program_ident);
  for (int i = 0; i < 12; ++i) {
    const RoutineEntry* e = FindRoutine("VERSION_" + std::to_string(i));
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->name, "VERSION_" + std::to_string(i));
  }
  EXPECT_EQ(FindRoutine("VERSION_12"), nullptr);
}

TEST_F(CallifTest, IdentificationFields) {
  ADDVRS(program_ident);
  // Registered second, so the interface's own identification becomes VERSION_1, which the last
  // three cases use.
  ADDVRS(INVIDN);
  struct Case {
    std::string name;
    std::string selector;
    std::string expected;
  };
  // Whole words and single letters are mixed because the first letter alone decides. An unknown or
  // empty selector gives the error text.
  const Case cases[] = {
      {"VERSION_0", "VERSION", "7.0-04"},
      {"VERSION_0", "DATE", "18-JAN-2011"},
      {"Version_0", "PROGRAM", "BELMOKAR"},
      {"VERSION_0", "S", "Preprocessor for Frame Structures"},
      {"VERSION_0", "I", "F4"},
      {"VERSION_0", "R", "F5"},
      {"VERSION_0", "X", "Error in GETVRS"},
      {"VERSION_0", "", "Error in GETVRS"},
      {"VERSION_1", "P", "INVOKA"},
      {"VERSION_1", "V", "1.3-03"},
      {"VERSION_1", "D", "10-FEB-2004"},
  };
  for (const Case& c : cases) {
    std::string text(40, 'x');
    GETVRS(c.name, c.selector, text);
    EXPECT_EQ(text, fitted_text(c.expected, 40)) << c.name << " " << c.selector;
    // Holds for the "Error in GETVRS" cases too: the status tells whether the routine was called,
    // not whether the selector was known.
    EXPECT_EQ(last_status(), 0);
  }
  std::string text(8, 'x');
  GETVRS("VERSION_7", "VERSION", text);
  EXPECT_EQ(text, "        ");
  EXPECT_EQ(last_status(), 1);

  EXPECT_EQ(GetVersionText("Version_0", "Version"), "7.0-04");
  EXPECT_EQ(GetVersionText("VERSION_7", "Version"), std::nullopt);
  EXPECT_EQ(GetVersionText(nullptr, "Version"), std::nullopt);
  EXPECT_EQ(GetVersionText("VERSION_0", nullptr), std::nullopt);

  std::string t1(3, 'x'), t2(3, 'x'), t3(3, 'x'), t4(3, 'x'), t5(3, 'x'), t6(3, 'x');
  CALRTN("VERSION_9", t1, t2, t3, t4, t5, t6);
  // Six texts of three characters make 18 blanks, so no x may be left in any of them.
  EXPECT_EQ(t1 + t2 + t3 + t4 + t5 + t6, std::string(18, ' '));
  EXPECT_EQ(last_status(), 1);
}

TEST_F(CallifTest, BlankPaddedTextsAndNulStrings) {
  EXPECT_EQ(BlankToNulStr("AB   "), "AB");
  EXPECT_EQ(BlankToNulStr("     "), " ");
  EXPECT_EQ(BlankToNulStr(""), "");
  EXPECT_EQ(BlankToNulStr(" A B "), " A B");

  std::string dest = "old";
  EXPECT_EQ(NulStrToBlank("ABCDEFGHIJ", 8, dest), 1);
  EXPECT_EQ(dest, "ABCDEFGH");
  EXPECT_EQ(NulStrToBlank("ABCDEFGHIJ", 12, dest), 0);
  EXPECT_EQ(dest, "ABCDEFGHIJ  ");
  // An absent string counts as an empty one: DEST becomes four blanks and nothing is cut.
  EXPECT_EQ(NulStrToBlank(nullptr, 4, dest), 0);
  EXPECT_EQ(dest, "    ");

  // The slots are "AB  ", "C   " and "   D". Trailing blanks go, leading ones stay.
  EXPECT_EQ(BlankArrToNulStrs(3, "AB  C      D", 4), (StrArray{"AB", "C", "   D"}));
  // An all-blank slot gives a single blank here, whereas BlankArrToNulPtrs below gives none for
  // it.
  EXPECT_EQ(BlankArrToNulStrs(2, "        ", 4), (StrArray{" ", " "}));
  EXPECT_TRUE(BlankArrToNulStrs(0, "AB", 2).empty());
  EXPECT_TRUE(BlankArrToNulStrs(2, "AB", 0).empty());

  const StrArray ptrs = {"AB", std::nullopt, "TOOLONG"};
  EXPECT_EQ(NulStrsToBlankArr(ptrs, 3, 4), "AB      TOOL");
  // N of 4 exceeds the three strings present, so the last slot stays blank, just like the slot of
  // the absent second string.
  EXPECT_EQ(NulStrsToBlankArr(ptrs, 4, 2), "AB  TO  ");

  StrArray out;
  BlankArrToNulPtrs("AB      X   ", out, 3, 4);
  EXPECT_EQ(out, (StrArray{"AB", std::nullopt, "X"}));

  std::string buf = "text \t \n more";
  // The first eight characters end with the line feed. Cutting there drops " more", and the white
  // space now at the end goes next.
  TrimNulStr(buf, 8);
  EXPECT_EQ(buf, "text");
  EXPECT_EQ(NulStrLen("abc"), 3);
  EXPECT_EQ(NulStrLen(nullptr), 0);
}

// Gives a test its own scratch folder for the files its commands write.
class CommandTest : public CallifTest {
 protected:
  void SetUp() override {
    CallifTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process number and test name keep runs going on at the same time out of each other's folder;
    // remove_all then clears what an earlier run with the same number may have left.
    dir_ = fs::temp_directory_path() / (std::string("blm_callif_") + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A file that can't be opened gives an empty string, so a command that wrote nothing fails the
  // comparison instead of stopping the test.
  std::string contents(const char* name) {
    std::ifstream in(dir_ / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
};

TEST_F(CommandTest, CommandLinesRunThroughTheShellAndAreWaitedFor) {
  EXPECT_EQ(RunCmdLine("true", 0), 0);
  EXPECT_EQ(RunCmdLine("exit 3", 0), 3);
  // $$ is the shell's own process number, so the shell itself dies of signal 9 and the result is
  // 137.
  EXPECT_EQ(RunCmdLine("kill -9 $$", 0), 128 + 9);
  const std::string file = (dir_ / "out.txt").string();
  EXPECT_EQ(RunCmdLine("printf 'a b' > '" + file + "'", 0), 0);
  EXPECT_EQ(contents("out.txt"), "a b");
  EXPECT_EQ(RunCmdLine(nullptr, 0), -1);
}

TEST_F(CommandTest, ACommandStartedWithoutWaitingLeavesLaterCommandsAlone) {
  // 0 means started; the command's own exit status 5 is not reported.
  EXPECT_EQ(RunCmdLine("exit 5", 1), 0);
  // Must be 6: the wait has to pick up its own child and not the earlier one, which may end at
  // about the same time.
  EXPECT_EQ(RunCmdLine("exit 6", 0), 6);
  EXPECT_EQ(RunCmdLine("exit 0", 0), 0);
}

TEST_F(CommandTest, SystemCommandPassesTheTrimmedText) {
  const std::string file = (dir_ / "sys.txt").string();
  SYSCMD("printf '%s|' x > '" + file + "'      ");
  EXPECT_EQ(last_status(), 0);
  EXPECT_EQ(contents("sys.txt"), "x|");
}

}  // namespace
}  // namespace blm
