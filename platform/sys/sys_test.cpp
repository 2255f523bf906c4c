/*
 * Exercises the helpers of the host layer from the outside: pure functions run over tables of
 * rows, file functions run on real files, and process functions start real children. The file
 * tests share a fixture that gives each one its own temporary folder, emptied before and removed
 * after. Behaviour that would end or restrict the process runs in a child made by EXPECT_EXIT, so
 * the test program itself goes on.
 */
#include "platform/sys/sys.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <sstream>

namespace blm::sys {
namespace {

namespace fs = std::filesystem;

// Letter case counts ("A.TXT" does not match "a.txt") and "&" is an ordinary character. "*a"
// against "banana" needs the star to try again, since the first "a" it meets is not the end of the
// name.
TEST(PatternMatch, DirectorySearchWildcards) {
  struct Row {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Row rows[] = {
      {"*.*", "noext", true},   {"*.txt", "a.txt", true}, {"*.txt", "a.txt.bak", false},
      {"a?c", "abc", true},     {"a?c", "ac", false},     {"*", "", true},
      {"", "", true},           {"", "a", false},         {"*b*", "abc", true},
      {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false}, {"A.TXT", "a.txt", false},
      {"*a", "banana", true},   {"a&c", "abc", false},    {"a&c", "a&c", true},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(pattern_match(r.pattern, r.name), r.match) << r.pattern << " / " << r.name;
  }
}

// Quotes in the middle of a word do not end it: x"y z"w is the single word "xy zw". Semicolons and
// $HOME stay plain text, because no shell ever reads these words.
TEST(SplitWords, BlanksSplitAndDoubleQuotesGroup) {
  using V = std::vector<std::string>;
  struct Row {
    const char* text;
    V words;
  };
  const Row rows[] = {
      {"", {}},
      {"  a  b ", {"a", "b"}},
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"\"\"", {""}},
      {"x\"y z\"w", {"xy zw"}},
      {"a;rm -rf $HOME", {"a;rm", "-rf", "$HOME"}},
      {"tab\tsep\nline", {"tab", "sep", "line"}},
  };
  for (const auto& r : rows) EXPECT_EQ(split_words(r.text), r.words) << r.text;
}

TEST(AdapterNumber, LastAdapterDecidesFirstIsTheFallback) {
  const MacAddress m1{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};  // 0x33225544
  const MacAddress m2{0xAA, 0xBB, 0xCC, 0xF0, 0x01, 0x02};  // 0xF0CC0201, top bit dropped
  const MacAddress zero{};
  using A = std::vector<std::optional<MacAddress>>;
  struct Row {
    A adapters;
    std::int32_t number;
  };
  // A last adapter with no address, or with one that gives 0, brings in the negated number of the
  // first adapter: {m1, none} gives -857888068. A lone all-zero address gives 0, as minus 0 is
  // still 0.
  const Row rows[] = {
      {{}, 0},
      {{std::nullopt}, 0},
      {{m1}, 857888068},
      {{m1, m2}, 1892418049},
      {{std::nullopt, m2}, 1892418049},
      {{m1, std::nullopt}, -857888068},
      {{m2, zero}, -1892418049},
      {{zero}, 0},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(adapter_number(rows[i].adapters), rows[i].number) << "row " << i;
  }
}

class SysFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the folder unique, so test programs running side by
    // side do not share files.
    dir_ = fs::temp_directory_path() /
           ("blm_sys_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was ended early may have left a folder of the same name; its files would upset
    // the counts made by entries().
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // function under test opens it.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so use exists() where the difference matters.
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

TEST_F(SysFiles, ProfileValues) {
  write("p.ini",
        "; comment\n"
        "PELIMARO_HOME=outside any section\n"
        "[General]\n"
        "PELIMARO_HOME = /opt/pelimaro\r\n"
        "quoted = \"with blanks \"\n"
        "  [ kuvra ]  \n"
        "KUVRA_HOME=C:\\kuvra\n"
        "KUVRA_HOME=second\n"
        "empty=\n"
        "# hash comment=x\n"
        "[Other]\n"
        "key=other\n");
  struct Row {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  // The General row for PELIMARO_HOME also shows that the earlier line outside any section is not
  // taken and that the carriage return is dropped. A key present but empty gives "", a key found
  // only in another section gives none.
  const Row rows[] = {
      {"General", "pelimaro_home", "/opt/pelimaro"},
      {"GENERAL", "QUOTED", "with blanks "},
      {"Kuvra", "KUVRA_HOME", "C:\\kuvra"},
      {"Kuvra", "empty", ""},
      {"Kuvra", "key", std::nullopt},
      {"Kuvra", "# hash comment", std::nullopt},
      {"Other", "key", "other"},
      {"Missing", "key", std::nullopt},
      {"General", "KUVRA_HOME", std::nullopt},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(profile_value(dir_ / "p.ini", r.section, r.key), r.value)
        << r.section << "/" << r.key;
  }
  EXPECT_EQ(profile_value(dir_ / "none.ini", "General", "x"), std::nullopt);
}

// A profile line longer than 4096 characters is no setting: it is passed
// over, never held, and the lines after it are read as usual.
TEST_F(SysFiles, ProfileLinesBeyondTheBoundArePassedOver) {
  // "KEY=" is 4 characters, so 4092 more make exactly 4096, the longest line still accepted.
  const std::string at_bound = "KEY=" + std::string(4092, 'v');
  // One character past the bound is as much no setting as many are.
  const std::string past_bound = "KEY=" + std::string(4093, 'w');
  // In [Long] and [Past] the overlong line comes first. As the first occurrence counts, it would
  // win over the short one if it were accepted, even cut short.
  write("p.ini", "[Long]\nKEY=" + std::string(100000, 'x') + "\nKEY=after\n[Edge]\n" + at_bound +
                     "\n[Past]\n" + past_bound + "\nKEY=next\n");
  EXPECT_EQ(profile_value(dir_ / "p.ini", "Long", "KEY"), "after");
  EXPECT_EQ(profile_value(dir_ / "p.ini", "Edge", "KEY"), at_bound.substr(4));
  ASSERT_EQ(past_bound.size(), 4097u);
  EXPECT_EQ(profile_value(dir_ / "p.ini", "Past", "KEY"), "next");
}

TEST_F(SysFiles, JoinFilesReplacesOnlyWhenComplete) {
  write("t.txt", "abc\n");
  write("s.txt", "def\n");
  // The target is also the first source, so its old content must be read before it is replaced.
  EXPECT_TRUE(join_files({path("t.txt"), path("s.txt")}, path("t.txt")));
  EXPECT_EQ(read("t.txt"), "abc\ndef\n");
  // A source that cannot be read: the target keeps its content and no
  // temporary file stays behind.
  EXPECT_FALSE(join_files({path("t.txt"), path("gone.txt")}, path("t.txt")));
  EXPECT_EQ(read("t.txt"), "abc\ndef\n");
  // Only t.txt and s.txt may be there; a temporary file left behind would make three.
  EXPECT_EQ(entries(), 2u);
  // A missing target among the sources counts as empty.
  EXPECT_TRUE(join_files({path("n.txt"), path("s.txt")}, path("n.txt")));
  EXPECT_EQ(read("n.txt"), "def\n");
}

TEST_F(SysFiles, RenameWithAndWithoutReplacing) {
  write("a", "A");
  write("b", "B");
  EXPECT_FALSE(rename(path("a"), path("b"), false));
  EXPECT_EQ(read("a"), "A");
  EXPECT_EQ(read("b"), "B");
  EXPECT_TRUE(rename(path("a"), path("b"), true));
  EXPECT_EQ(read("b"), "A");
  EXPECT_FALSE(exists(path("a")));
  EXPECT_TRUE(rename(path("b"), path("c"), false));
  EXPECT_EQ(read("c"), "A");
}

TEST_F(SysFiles, SpawnReportsAProgramThatCannotStart) {
  pid_t pid = 0;
  // The failure to start comes back from spawn itself, not as an exit code of a child.
  EXPECT_NE(spawn(path("no-such-program"), {"x"}, pid), 0);
  ASSERT_EQ(spawn("/bin/sh", {"sh", "-c", "exit 7"}, pid), 0);
  EXPECT_EQ(wait_exit(pid), 7);
  // The shell sends SIGTERM, number 15, to itself, so wait_exit gives 143.
  ASSERT_EQ(spawn("/bin/sh", {"sh", "-c", "kill -TERM $$"}, pid), 0);
  EXPECT_EQ(wait_exit(pid), 128 + 15);
}

// Under a file-size limit a write beyond it fails with EFBIG and the
// process lives on to say so (in a child, which the signal would end).
TEST_F(SysFiles, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheRun) {
  const std::string file = (dir_ / "big").string();
  // Runs only in the child of EXPECT_EXIT, so the lowered limit does not reach the other tests.
  const auto write_beyond = [&file] {
    catch_file_size_signal();
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
    const std::string bytes(2048, 'x');
    // With a limit of 1024 the first write of 2048 bytes is cut to 1024; only the next byte,
    // starting at the limit, fails with EFBIG.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());  // up to the limit
    if (n == 1024) n = ::write(fd, bytes.data(), 1);
    std::exit(n < 0 && errno == EFBIG ? 0 : 1);
  };
  EXPECT_EXIT(write_beyond(), ::testing::ExitedWithCode(0), "");
}


// The kill seam: a step it does not name passes, the step named dies by
// SIGKILL, at its Nth passage when the name says so.
TEST(KillPoint, KillsAtTheNamedStepAndPassage) {
  ::unsetenv("BLM_KILL_AT");
  kill_point("step");
  ::setenv("BLM_KILL_AT", "other", 1);
  kill_point("step");
  ::setenv("BLM_KILL_AT", "step", 1);
  EXPECT_EXIT(kill_point("step"), ::testing::KilledBySignal(SIGKILL), "");
  ::setenv("BLM_KILL_AT", "step#3", 1);
  // The text on stderr proves that the first two passages survived, and _Exit(0) would fail the
  // check if the third did too. The earlier calls, made while the step was not named, must not
  // count towards the three.
  EXPECT_EXIT(
      {
        kill_point("step");
        kill_point("step");
        std::fprintf(stderr, "two passed\n");
        kill_point("step");
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "two passed");
  ::unsetenv("BLM_KILL_AT");
}

}  // namespace
}  // namespace blm::sys
