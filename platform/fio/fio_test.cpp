// The unit table on real files in a fresh temporary folder per test.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fio/fio.h"
#include "platform/fio/rawfile.h"
#include "platform/fio/record_wait.h"

namespace blm::fio {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::span<const std::byte> bytes(std::string_view s) { return std::as_bytes(std::span(s.data(), s.size())); }

class FioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("fio_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    reset();
    fs::remove_all(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// ---------------------------------------------------------------------------
// Opening and closing

TEST_F(FioTest, OpenStatusWordsAndTheirFailures) {
  spit(dir_ / "old.txt", "A\n");
  const std::string old_file = path("old.txt");
  const std::string missing = path("missing.txt");
  const std::string folder = dir_.string();
  const std::string nested = path("no/such/file");
  struct Case {
    const char* what;
    OpenSpec spec;
    std::int32_t status;
  };
  const Case cases[] = {
      {"old exists", {.file = old_file, .status = "OLD"}, kOk},
      {"old missing", {.file = missing, .status = "OLD"}, kFileNotFound},
      {"new exists", {.file = old_file, .status = "NEW"}, kFileAlreadyExists},
      {"words case-blind, blank-padded", {.file = old_file, .status = "old   ", .form = "formatted "}, kOk},
      {"unknown word", {.file = old_file, .status = "ANCIENT"}, kKeywordValueError},
      {"bad access", {.file = old_file, .access = "KEYED"}, kKeywordValueError},
      {"bad form", {.file = old_file, .form = "BINARY"}, kKeywordValueError},
      {"scratch with a name", {.file = old_file, .status = "SCRATCH"}, kInconsistentOpenClose},
      {"no name", {.file = "   ", .status = "UNKNOWN"}, kFileNameError},
      {"direct without record length", {.file = old_file, .access = "DIRECT"}, kKeywordValueError},
      {"direct appended", {.file = old_file, .access = "DIRECT", .recl = 4, .position = "APPEND"},
       kInconsistentOpenClose},
      {"a directory", {.file = folder, .status = "OLD"}, kOpenFailure},
      {"missing folder", {.file = nested, .status = "NEW"}, kFileNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open(9, c.spec), c.status) << c.what;
    close(9);
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(slurp(old_file), "A\n") << "failed opens leave the file alone";
}

TEST_F(FioTest, UnitNumbersAndDoubleConnections) {
  const std::string a = path("a.txt");
  EXPECT_EQ(open(0, {.file = a}), kInvalidUnit);
  EXPECT_EQ(open(100, {.file = a}), kInvalidUnit);
  EXPECT_EQ(write_record(-3, "X"), kInvalidUnit);
  EXPECT_EQ(write_record(12, "X"), kNotOpen);
  ASSERT_EQ(open(12, {.file = a}), kOk);
  EXPECT_EQ(open(12, {.file = path("b.txt")}), kUnitAlreadyOpen);
  // The same file on a second unit would have two buffers overwriting each
  // other, also through another spelling of its name.
  const std::string other_spelling = (dir_ / "." / "a.txt").string();
  EXPECT_EQ(open(13, {.file = other_spelling, .status = "REPLACE"}), kDuplicateFile);
  ASSERT_EQ(write_record(12, "KEPT"), kOk);
  ASSERT_EQ(close(12), kOk);
  EXPECT_EQ(slurp(a), "KEPT\n");
  EXPECT_EQ(close(12), kOk) << "closing a closed unit is no error";
}

TEST_F(FioTest, NewUnknownReplaceAndAppend) {
  const std::string f = path("f.txt");
  ASSERT_EQ(open(8, {.file = f, .status = "NEW"}), kOk);
  ASSERT_EQ(write_record(8, "ONE"), kOk);
  ASSERT_EQ(write_record(8, "TWO"), kOk);
  ASSERT_EQ(close(8), kOk);
  EXPECT_EQ(slurp(f), "ONE\nTWO\n");

  // A sequential write makes its record the last one: an existing file
  // opened UNKNOWN and written is overwritten from its start.
  ASSERT_EQ(open(8, {.file = f, .status = "UNKNOWN"}), kOk);
  ASSERT_EQ(write_record(8, "3"), kOk);
  ASSERT_EQ(close(8), kOk);
  EXPECT_EQ(slurp(f), "3\n");

  ASSERT_EQ(open(8, {.file = f, .status = "OLD", .position = "APPEND"}), kOk);
  ASSERT_EQ(write(8, "(A,I3)", {"N=", 4}), kOk);
  ASSERT_EQ(close(8), kOk);
  EXPECT_EQ(slurp(f), "3\nN=  4\n");

  ASSERT_EQ(open(8, {.file = f, .status = "REPLACE"}), kOk);
  ASSERT_EQ(close(8), kOk);
  EXPECT_EQ(slurp(f), "");
}

TEST_F(FioTest, CloseDispositionsAndScratchFiles) {
  const std::string f = path("gone.txt");
  ASSERT_EQ(open(10, {.file = f}), kOk);
  ASSERT_EQ(write_record(10, "X"), kOk);
  ASSERT_EQ(close(10, Disposition::Delete), kOk);
  EXPECT_FALSE(fs::exists(f));

  ASSERT_EQ(open(11, {.status = "SCRATCH"}), kOk);
  bool opened = false;
  std::string name = "?";
  ASSERT_EQ(inquire_unit(11, opened, name), kOk);
  EXPECT_TRUE(opened);
  EXPECT_EQ(name, "");
  ASSERT_EQ(write(11, "(I4)", {7}), kOk);
  ASSERT_EQ(rewind(11), kOk);
  std::int32_t v = 0;
  ASSERT_EQ(read(11, "(I4)", {v}), kOk);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(close(11, Disposition::Keep), kInconsistentOpenClose);
  EXPECT_TRUE(is_open(11));
  EXPECT_EQ(close(11), kOk);
  EXPECT_FALSE(is_open(11));
}

// What CHECK reports when run by a user whose writes the file modes refuse:
// as root, in a child that drops to the unprivileged user nobody (root's
// rights ignore file modes); otherwise in a child as the same user.
std::string as_user_without_write_rights(const std::string& file,
                                         const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no child";
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      report = "could not drop to nobody";
    } else if (::access(file.c_str(), W_OK) == 0) {
      report = "still allowed to write";
    } else {
      report = check();
    }
    (void)!::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return report;
}

TEST_F(FioTest, ReadOnlyFiles) {
  const std::string f = path("ro.txt");
  spit(f, "LINE\n");
  // Readable by all (the folder too), writable by none.
  fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  const std::string seen = as_user_without_write_rights(f, [&] {
    std::ostringstream r;
    // Without an action asked for, a file we may only read opens for reading.
    r << "open " << open(4, {.file = f, .status = "OLD"});
    std::string line;
    r << ", read " << read_record(4, line) << " " << line;
    r << ", write " << write_record(4, "NO");
    close(4);
    r << ", open for writing " << open(4, {.file = f, .status = "OLD", .action = "READWRITE"});
    return r.str();
  });
  EXPECT_EQ(seen, "open " + std::to_string(kOk) + ", read " + std::to_string(kOk) + " LINE" +
                      ", write " + std::to_string(kWriteToReadonly) + ", open for writing " +
                      std::to_string(kAccessNotAllowed));
  EXPECT_EQ(slurp(f), "LINE\n");
}

// ---------------------------------------------------------------------------
// Files held by one process at a time. A lock taken through another open of
// the file stands for another process: such locks exclude each other even
// within one process.

// Another run's hold on a file, while the object lives.
class OtherHolder {
 public:
  explicit OtherHolder(const std::string& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~OtherHolder() { ::close(fd_); }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;

 private:
  int fd_;
};

// True when another run could take FILE now.
bool free_for_others(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST_F(FioTest, AFileHeldElsewhereIsLeftAsItWas) {
  const std::string f = path("model.mod");
  struct Case {
    const char* what;
    OpenSpec spec;
    std::int32_t status;
  };
  const Case cases[] = {
      {"old", {.file = f, .status = "OLD", .exclusive = true}, kLockedAgainstWriting},
      {"unknown", {.file = f, .status = "UNKNOWN", .exclusive = true}, kLockedAgainstWriting},
      {"replace", {.file = f, .status = "REPLACE", .exclusive = true}, kLockedAgainstWriting},
      {"append", {.file = f, .status = "OLD", .position = "APPEND", .exclusive = true}, kLockedAgainstWriting},
      {"direct", {.file = f, .status = "OLD", .access = "DIRECT", .recl = 4, .exclusive = true},
       kLockedAgainstWriting},
      {"new", {.file = f, .status = "NEW", .exclusive = true}, kFileAlreadyExists},
      {"staged", {.file = f, .status = "REPLACE", .staged = true, .exclusive = true}, kInconsistentOpenClose},
  };
  for (const Case& c : cases) {
    spit(f, "KEPT\n");
    OtherHolder other(f);
    EXPECT_EQ(open(4, c.spec), c.status) << c.what;
    close(4);
    EXPECT_EQ(slurp(f), "KEPT\n") << c.what;
  }
  // Once the other run is gone the file opens; a claim of a held file fails.
  spit(f, "KEPT\n");
  EXPECT_EQ(open(4, {.file = f, .status = "REPLACE", .exclusive = true}), kOk);
  close(4);
  EXPECT_EQ(slurp(f), "");
  OtherHolder other(f);
  FileId id;
  EXPECT_EQ(claim(f, &id), kLockedAgainstWriting);
  EXPECT_TRUE(held_elsewhere(f));
  EXPECT_EQ(claim(path("missing"), &id), kOk);
  EXPECT_EQ(id, FileId{});
}

TEST_F(FioTest, TheLockHoldsTheFileWhateverItsNameAndOtherDescriptors) {
  const std::string f = path("model.mod");
  spit(f, "M\n");
  fs::create_symlink(f, dir_ / "link.mod");
  ASSERT_EQ(open(4, {.file = f, .status = "OLD", .exclusive = true}), kOk);
  EXPECT_FALSE(free_for_others(path("link.mod")));
  EXPECT_EQ(open(7, {.file = path("link.mod"), .status = "OLD"}), kDuplicateFile);
  // Reading the file through another descriptor and closing it does not
  // give the file away.
  EXPECT_EQ(slurp(dir_ / "link.mod"), "M\n");
  EXPECT_FALSE(free_for_others(f));
  EXPECT_FALSE(held_elsewhere(f));  // this process holds it
  close(4);
  EXPECT_TRUE(free_for_others(f));
  // Without the option nothing is held.
  ASSERT_EQ(open(4, {.file = f, .status = "OLD"}), kOk);
  EXPECT_TRUE(free_for_others(f));
}

TEST_F(FioTest, AClaimKeepsAClosedFileUntilItIsOpenedAgainOrReleased) {
  const std::string f = path("model.mod");
  spit(f, "M\n");
  ASSERT_EQ(open(4, {.file = f, .status = "OLD", .exclusive = true}), kOk);
  FileId id;
  ASSERT_EQ(claim(f, &id), kOk);
  EXPECT_NE(id, FileId{});
  close(4);
  EXPECT_FALSE(free_for_others(f));
  // The next exclusive open takes the claim over: the file was never free.
  ASSERT_EQ(open(4, {.file = f, .status = "OLD", .exclusive = true}), kOk);
  EXPECT_FALSE(free_for_others(f));
  close(4);
  EXPECT_TRUE(free_for_others(f));

  // A claim of a file no unit holds, through a rename: the name is free for
  // a new file, the moved one stays held until released.
  ASSERT_EQ(claim(f, &id), kOk);
  ASSERT_EQ(::rename(f.c_str(), path("model.mod.bak").c_str()), 0);
  ASSERT_EQ(open(4, {.file = f, .status = "NEW", .exclusive = true}), kOk);
  EXPECT_FALSE(free_for_others(f));
  EXPECT_FALSE(free_for_others(path("model.mod.bak")));
  release_claim(id);
  EXPECT_TRUE(free_for_others(path("model.mod.bak")));
  EXPECT_FALSE(free_for_others(f));
  close(4);
  ASSERT_EQ(claim(f, &id), kOk);
  release_claims();
  EXPECT_TRUE(free_for_others(f));
}

TEST_F(FioTest, ARawFileIsHeldAsAUnitIs) {
  const std::string f = path("model.mod.RBK");
  spit(f, "COPIES");
  {
    OtherHolder other(f);
    RawFile r;
    EXPECT_EQ(r.open(f, true), kLockedAgainstWriting);
    EXPECT_FALSE(r.is_open());
  }
  RawFile r;
  ASSERT_EQ(r.open(f, true), kOk);
  EXPECT_FALSE(free_for_others(f));
  r.close();
  EXPECT_TRUE(free_for_others(f));
  EXPECT_EQ(slurp(f), "COPIES");
}

TEST_F(FioTest, InquireByUnitAndByFile) {
  const std::string f = path("q.txt");
  bool exists = true, opened = true;
  std::int32_t unit = 0;
  ASSERT_EQ(inquire_file(f, exists, opened, unit), kOk);
  EXPECT_FALSE(exists);
  EXPECT_EQ(unit, -1);
  ASSERT_EQ(open(15, {.file = f}), kOk);
  ASSERT_EQ(inquire_file(f + "   ", exists, opened, unit), kOk);
  EXPECT_TRUE(exists);
  EXPECT_TRUE(opened);
  EXPECT_EQ(unit, 15);
  std::string name;
  ASSERT_EQ(inquire_unit(15, opened, name), kOk);
  EXPECT_TRUE(opened);
  EXPECT_EQ(name, f);
  ASSERT_EQ(inquire_unit(14, opened, name), kOk);
  EXPECT_FALSE(opened);
  EXPECT_EQ(inquire_unit(101, opened, name), kInvalidUnit);
  close(15);
  ASSERT_EQ(inquire_file(f, exists, opened, unit), kOk);
  EXPECT_TRUE(exists);
  EXPECT_FALSE(opened);
}

// ---------------------------------------------------------------------------
// Formatted sequential records

TEST_F(FioTest, FormattedRecordsRoundTrip) {
  const std::string f = path("cards.txt");
  ASSERT_EQ(open(10, {.file = f, .status = "NEW"}), kOk);
  ASSERT_EQ(write(10, "(A8,1P,4E16.8)", {"IDENT   ", 1.0f, 1.0f, 3.0f, 0.0f}), kOk);
  ASSERT_EQ(write(10, "(1X,A)", {"HELLO"}), kOk);
  ASSERT_EQ(write(10, "(I3,/,I3)", {1, 2}), kOk);
  ASSERT_EQ(write_record(10, ""), kOk);
  ASSERT_EQ(close(10), kOk);
  EXPECT_EQ(slurp(f),
            "IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00\n"
            " HELLO\n"
            "  1\n"
            "  2\n"
            "\n");

  ASSERT_EQ(open(10, {.file = f, .status = "OLD"}), kOk);
  std::string name(8, ' ');
  float v[4] = {};
  ASSERT_EQ(read(10, "(A8,4E16.8)", {name, v[0], v[1], v[2], v[3]}), kOk);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(name, "IDENT   ");
  EXPECT_EQ(v[2], 3.0f);
  std::string line;
  ASSERT_EQ(read_record(10, line), kOk);
  EXPECT_EQ(line, " HELLO");
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(read(10, "(I3/I3)", {a, b}), kOk) << "a read through a format may span records";
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  ASSERT_EQ(read_record(10, line), kOk);
  EXPECT_EQ(line, "");
  EXPECT_EQ(read_record(10, line), kEndOfFile);
  EXPECT_EQ(read_record(10, line), kEndOfFile);
  EXPECT_EQ(read(10, "(I3)", {a}), kEndOfFile);
}

TEST_F(FioTest, CarriageReturnsAndAnUnterminatedLastRecord) {
  const std::string f = path("dos.txt");
  spit(f, "ONE\r\nTWO\r\nLAST");
  ASSERT_EQ(open(9, {.file = f, .status = "OLD"}), kOk);
  std::string line;
  std::vector<std::string> got;
  while (read_record(9, line) == kOk) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"ONE", "TWO", "LAST"}));
}

TEST_F(FioTest, LongRecordsCrossTheBuffers) {
  const std::string f = path("long.txt");
  const std::string big(200000, 'x');
  ASSERT_EQ(open(9, {.file = f}), kOk);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(write_record(9, big + std::to_string(i)), kOk);
  ASSERT_EQ(rewind(9), kOk);
  std::string line;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(read_record(9, line), kOk);
    EXPECT_EQ(line, big + std::to_string(i));
  }
  EXPECT_EQ(read_record(9, line), kEndOfFile);
}

// A record is taken in up to its reader's limit (here 4), a carriage
// return before its newline aside: a longer one is refused with its first
// limit + 1 characters, and the next read gives the next record, whether
// the rest was passed over at once or left for that read.
TEST_F(FioTest, ARecordLongerThanTheLimitIsRefusedAtTheCharacterBeyond) {
  using Got = std::vector<std::pair<std::int32_t, std::string>>;
  const std::string beyond_buffers(200000, 'x');
  struct Case {
    const char* label;
    std::string text;
    Got got;
  };
  const Case cases[] = {
      {"at the limit", "abcd\nnext\n", {{kOk, "abcd"}, {kOk, "next"}}},
      {"CR LF after the limit", "abcd\r\nnext\n", {{kOk, "abcd"}, {kOk, "next"}}},
      {"CR at the end after the limit", "abcd\r", {{kOk, "abcd"}}},
      {"unended at the limit", "abcd", {{kOk, "abcd"}}},
      {"one beyond", "abcde\nnext\n", {{kInputRecordTooLong, "abcde"}, {kOk, "next"}}},
      {"a CR not ending it", "abcd\rx\nnext\n", {{kInputRecordTooLong, "abcd\r"}, {kOk, "next"}}},
      {"unended beyond", "abcdefgh", {{kInputRecordTooLong, "abcde"}}},
      {"beyond the buffers", beyond_buffers + "\nnext\n", {{kInputRecordTooLong, "xxxxx"}, {kOk, "next"}}},
      {"two in a row", "abcdef\nghijkl\nab\n",
       {{kInputRecordTooLong, "abcde"}, {kInputRecordTooLong, "ghijk"}, {kOk, "ab"}}},
  };
  const std::string f = path("long.txt");
  for (const Case& c : cases) {
    for (const LongRecord rest : {LongRecord::Stop, LongRecord::PassOver}) {
      SCOPED_TRACE(std::string(c.label) + (rest == LongRecord::Stop ? ", stop" : ", pass over"));
      spit(f, c.text);
      ASSERT_EQ(open(9, {.file = f, .status = "OLD"}), kOk);
      Got got;
      std::string line;
      for (std::int32_t st; (st = read_record(9, line, 4, rest)) != kEndOfFile && got.size() < 5;)
        got.emplace_back(st, line);
      EXPECT_EQ(got, c.got);
      std::int64_t records = -1;
      bool at_end = false;
      ASSERT_EQ(records_read(9, records, at_end), kOk);
      EXPECT_EQ(records, static_cast<std::int64_t>(c.got.size()));
      EXPECT_TRUE(at_end);
      close(9);
    }
  }
}

// A record whose read stopped inside it counts as read: the lines before
// and after it are counted as if it had been read whole.
TEST_F(FioTest, ARecordCutShortCountsAsRead) {
  const std::string f = path("cut.txt");
  spit(f, "one\nabcdefgh\nthree\nfour");
  for (const LongRecord rest : {LongRecord::Stop, LongRecord::PassOver}) {
    ASSERT_EQ(open(9, {.file = f, .status = "OLD"}), kOk);
    std::string line;
    ASSERT_EQ(read_record(9, line, 4, rest), kOk);
    ASSERT_EQ(read_record(9, line, 4, rest), kInputRecordTooLong);
    std::int32_t before = -1, after = -1;
    ASSERT_EQ(count_records(9, before, after), kOk);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    // Going back over the cut record reads it from its start.
    ASSERT_EQ(backspace(9), kOk);
    EXPECT_EQ(read_record(9, line), kOk);
    EXPECT_EQ(line, "abcdefgh");
    // Cut again, the next record viewed where it is held is the next one,
    // not the rest.
    ASSERT_EQ(backspace(9), kOk);
    ASSERT_EQ(read_record(9, line, 4, rest), kInputRecordTooLong);
    std::string_view viewed;
    std::int64_t start = -1;
    ASSERT_EQ(read_record_view(9, viewed, start), kOk);
    EXPECT_EQ(viewed, "three");
    EXPECT_EQ(start, 13);
    close(9);
  }
}

// Viewed records are the records read_record gives, with where each
// begins: records lying across the read buffer's end, "\r\n" ends and an
// unterminated last one among them; a seek to a start reads that record
// again, and a view survives nothing but itself.
TEST_F(FioTest, ViewedRecordsAndSeeksToWhereTheyBegin) {
  const std::string f = path("cards.txt");
  std::string text;
  std::vector<std::string> records;
  std::vector<std::int64_t> starts;
  for (int i = 0; records.size() < 3000; ++i) {
    // 71 to 73 characters, so that records end all over the 64 KB buffer.
    std::string r = std::string(8, static_cast<char>('A' + i % 26)) + std::to_string(i) +
                    std::string(static_cast<std::size_t>(61 + i % 3), '.');
    starts.push_back(static_cast<std::int64_t>(text.size()));
    records.push_back(r);
    text += r + (i % 5 == 0 ? "\r\n" : "\n");
  }
  text += "LAST";
  records.push_back("LAST");
  starts.push_back(static_cast<std::int64_t>(text.size()) - 4);
  spit(f, text);
  ASSERT_EQ(open(9, {.file = f, .status = "OLD"}), kOk);
  std::string_view view;
  std::int64_t start = -1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(read_record_view(9, view, start), kOk) << i;
    ASSERT_EQ(view, records[i]) << i;
    ASSERT_EQ(start, starts[i]) << i;
  }
  EXPECT_EQ(read_record_view(9, view, start), kEndOfFile);
  for (const std::size_t i : {std::size_t{2999}, std::size_t{0}, std::size_t{1500}, records.size() - 1}) {
    ASSERT_EQ(seek(9, starts[i]), kOk);
    ASSERT_EQ(read_record_view(9, view, start), kOk);
    EXPECT_EQ(view, records[i]);
    EXPECT_EQ(start, starts[i]);
    std::string line;
    if (i + 1 < records.size()) {
      ASSERT_EQ(read_record(9, line), kOk);
      EXPECT_EQ(line, records[i + 1]);
    }
  }
  EXPECT_EQ(seek(9, -1), kBackspaceError);
  EXPECT_EQ(seek(5, 0), kBackspaceError) << "standard input cannot be positioned";
}

// A file that runs out of room (the file-size limit standing in for a
// full disk): the buffered write that fails says so, and so does the close
// whose last buffer finds no room.
TEST_F(FioTest, AFileThatRunsOutOfRoomIsReported) {
  const std::string f = path("full.txt");
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {};
        limit.rlim_cur = limit.rlim_max = 100000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (open(9, {.file = f}) != kOk) std::_Exit(2);
        const std::string card(72, 'x');
        std::int32_t st = kOk;
        int cards = 0;
        while (st == kOk && cards < 10000) {
          st = write_record(9, card);
          ++cards;
        }
        // Well short of the 10,000 cards, at the limit's buffer.
        if (st != kFileTooLarge || cards > 100000 / 73 + 65536 / 73 + 1) std::_Exit(3);
        // Only buffered; the file ends with its last whole card, below the
        // limit by less than a card.
        if (write_record(9, card) != kOk) std::_Exit(4);
        std::_Exit(close(9) == kFileTooLarge ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

// A buffer that finds room for a part of it only (the limit standing in
// for a full disk): the file then ends with its last whole record, never
// with one cut short, and what is written once there is room again follows
// that record, with no gap of zeros where the lost part would have been.
TEST_F(FioTest, AWriteThatFailsPartWayLeavesWholeRecordsOnly) {
  const std::string f = path("log.txt");
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (open(9, {.file = f}) != kOk) std::_Exit(2);
        // 200 records of 12 bytes: 83 whole ones fit below the limit.
        for (int i = 0; i < 200; ++i)
          if (write_record(9, "RECORD " + std::to_string(1000 + i)) != kOk) std::_Exit(3);
        if (flush(9) != kFileTooLarge) std::_Exit(4);
        if (fs::file_size(f) != 83 * 12) std::_Exit(5);
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (write_record(9, "AFTER") != kOk || close(9) != kOk) std::_Exit(6);
        std::string expected;
        for (int i = 0; i < 83; ++i) expected += "RECORD " + std::to_string(1000 + i) + "\n";
        std::_Exit(slurp(f) == expected + "AFTER\n" ? 0 : 7);
      },
      ::testing::ExitedWithCode(0), "");
}

// Buffered records that a flush of every unit could not write (as before
// a prompt or a log line) are a failure of the file's close, not lost.
TEST_F(FioTest, ALostFlushOfEveryUnitFailsTheClose) {
  const std::string f = path("lost.txt");
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        if (open(9, {.file = f}) != kOk) std::_Exit(2);
        if (write_record(9, std::string(100, 'x')) != kOk) std::_Exit(3);
        rlimit limit = {};
        limit.rlim_cur = limit.rlim_max = 10;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        flush_all();
        std::_Exit(close(9) == kFileTooLarge ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

// The names in the test's folder, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A staged file stands under its name only after close(Keep), which
// replaces the older file of that name in one step; every other end of the
// unit (Default, Delete, exit_all, the end of the process) leaves the
// older file as it was and no other file behind.
TEST_F(FioTest, AStagedFileGetsItsNameOnlyWhenWhole) {
  const std::string f = path("T1.FEM");
  spit(f, "OLD\n");
  const OpenSpec staged = {.file = f, .status = "REPLACE", .staged = true};
  ASSERT_EQ(open(9, staged), kOk);
  ASSERT_EQ(write_record(9, "NEW"), kOk);
  ASSERT_EQ(flush(9), kOk);
  EXPECT_EQ(slurp(f), "OLD\n") << "written, but not yet under its name";
  bool opened = false;
  std::string name;
  inquire_unit(9, opened, name);
  EXPECT_EQ(name, f);
  EXPECT_EQ(close(9, Disposition::Keep), kOk);
  EXPECT_EQ(slurp(f), "NEW\n");
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"T1.FEM"});

  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"default close", [] { close(9); }},
      {"delete", [] { close(9, Disposition::Delete); }},
      {"exit_all", [] {
         set_process_exit([](int) {});
         exit_all(1);
       }},
  };
  for (const auto& [what, end] : ends) {
    ASSERT_EQ(open(9, staged), kOk) << what;
    ASSERT_EQ(write_record(9, "PART"), kOk);
    ASSERT_EQ(flush(9), kOk);
    end();
    EXPECT_EQ(slurp(f), "NEW\n") << what;
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"T1.FEM"}) << what;
  }
  EXPECT_EXIT(
      {
        open(9, staged);
        write_record(9, "PART");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"T1.FEM"}) << "process end";

  // NEW refuses an existing file; a scratch or direct file cannot be staged.
  EXPECT_EQ(open(9, {.file = f, .status = "NEW", .staged = true}), kFileAlreadyExists);
  EXPECT_EQ(open(9, {.file = f, .status = "OLD", .staged = true}), kInconsistentOpenClose);
  EXPECT_EQ(open(9, {.file = f, .status = "REPLACE", .access = "DIRECT", .recl = 8, .staged = true}),
            kInconsistentOpenClose);
  EXPECT_EQ(slurp(f), "NEW\n");
}

// A staged file opened OLD at its end continues a copy of the file: the
// file shows the new records only after close(Keep), and otherwise stays
// as it was, with nothing beside it.
TEST_F(FioTest, AStagedAppendGrowsTheFileOnlyWhenWhole) {
  const std::string f = path("M.LIS");
  spit(f, "PAGE 1\n");
  const OpenSpec append = {.file = f, .status = "OLD", .position = "APPEND", .staged = true};
  ASSERT_EQ(open(9, append), kOk);
  ASSERT_EQ(write_record(9, "PAGE 2"), kOk);
  ASSERT_EQ(flush(9), kOk);
  EXPECT_EQ(slurp(f), "PAGE 1\n");
  EXPECT_EQ(names_in(dir_).size(), 2u) << "the copy beside the file";
  ASSERT_EQ(close(9, Disposition::Keep), kOk);
  EXPECT_EQ(slurp(f), "PAGE 1\nPAGE 2\n");
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"M.LIS"});

  ASSERT_EQ(open(9, append), kOk);
  ASSERT_EQ(write_record(9, "PAGE 3"), kOk);
  close(9);
  EXPECT_EQ(slurp(f), "PAGE 1\nPAGE 2\n");
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"M.LIS"});

  EXPECT_EQ(open(9, {.file = path("NONE.LIS"), .status = "OLD", .position = "APPEND", .staged = true}),
            kFileNotFound);
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"M.LIS"});
}

// A staged file whose write ran out of room (the file-size limit standing
// in for a full disk) is not given its name even though later records were
// only buffered and the caller did not look at the failed write's status.
TEST_F(FioTest, AStagedFileThatRanOutOfRoomIsRemoved) {
  const std::string f = path("T1.FEM");
  spit(f, "OLD\n");
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {};
        limit.rlim_cur = limit.rlim_max = 100000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (open(9, {.file = f, .status = "REPLACE", .staged = true}) != kOk) std::_Exit(2);
        for (int cards = 0; cards < 3000; ++cards) write_record(9, std::string(72, 'x'));
        if (write_failure(9) != kFileTooLarge) std::_Exit(3);
        std::_Exit(close(9, Disposition::Keep) == kFileTooLarge ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(f), "OLD\n");
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"T1.FEM"});
}

TEST_F(FioTest, RewindBackspaceAndEndfile) {
  const std::string f = path("pos.txt");
  ASSERT_EQ(open(9, {.file = f}), kOk);
  for (const char* r : {"R1", "R2", "R3"}) ASSERT_EQ(write_record(9, r), kOk);
  ASSERT_EQ(rewind(9), kOk);
  std::string line;
  ASSERT_EQ(read_record(9, line), kOk);
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "R2");
  ASSERT_EQ(backspace(9), kOk);
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "R2") << "backspace goes back one record";

  // Reading to the end, then backspace, stands behind the last record, so
  // that what is written next is appended.
  ASSERT_EQ(read_record(9, line), kOk);
  ASSERT_EQ(read_record(9, line), kEndOfFile);
  ASSERT_EQ(backspace(9), kOk);
  ASSERT_EQ(write_record(9, "R4"), kOk);
  ASSERT_EQ(rewind(9), kOk);
  ASSERT_EQ(backspace(9), kOk) << "backspace at the start does nothing";
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "R1");

  // A journal is ended where it stands: what follows is removed.
  ASSERT_EQ(endfile(9), kOk);
  EXPECT_EQ(read_record(9, line), kEndOfFile);
  ASSERT_EQ(close(9), kOk);
  EXPECT_EQ(slurp(f), "R1\n");
}

TEST_F(FioTest, BackspaceOverAnUnterminatedLastRecord) {
  const std::string f = path("tail.txt");
  spit(f, "A\nB");
  ASSERT_EQ(open(9, {.file = f, .status = "OLD", .position = "APPEND"}), kOk);
  ASSERT_EQ(backspace(9), kOk);
  std::string line;
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "B");
}

// Where a command file stopped: records read and left, the position kept.
TEST_F(FioTest, RecordsBeforeAndAfterThePositionAreCounted) {
  for (const char* text : {"A\nB\nC\nD\n", "A\nB\nC\nD"}) {
    SCOPED_TRACE(text);
    const std::string f = path("count.txt");
    spit(f, text);
    ASSERT_EQ(open(9, {.file = f, .status = "OLD"}), kOk);
    std::int32_t before = -1, after = -1;
    ASSERT_EQ(count_records(9, before, after), kOk);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 4);
    std::string line;
    ASSERT_EQ(read_record(9, line), kOk);
    ASSERT_EQ(read_record(9, line), kOk);
    ASSERT_EQ(count_records(9, before, after), kOk);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    ASSERT_EQ(read_record(9, line), kOk);
    EXPECT_EQ(line, "C") << "the position does not move";
    ASSERT_EQ(read_record(9, line), kOk);
    ASSERT_EQ(count_records(9, before, after), kOk);
    EXPECT_EQ(before, 4);
    EXPECT_EQ(after, 0);
    ASSERT_EQ(close(9), kOk);
  }
  std::int32_t before = -1, after = -1;
  EXPECT_NE(count_records(9, before, after), kOk) << "no file on the unit";
}

// A named pipe (as the shell's "<(...)" gives one) is read in order to its
// end, as standard input is: it is opened for reading only, so that its
// end comes when its writer closes it, and it cannot be positioned or
// counted ahead, only counted as it is read.
TEST_F(FioTest, APipeIsReadInOrderToItsEnd) {
  const std::string fifo = path("cmds.pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string plain = path("plain.txt");
  spit(plain, "A\n");
  EXPECT_TRUE(names_unpositioned_file(fifo));
  EXPECT_FALSE(names_unpositioned_file(plain));
  EXPECT_FALSE(names_unpositioned_file(path("none")));

  // The writer: a descriptor of both ends, so that neither open waits.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "A\nB\n", 4), 4);
  ASSERT_EQ(open(9, {.file = fifo, .status = "OLD"}), kOk);
  ::close(writer);
  EXPECT_EQ(rewind(9), kOk) << "nothing read yet";
  std::string line;
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "A");
  std::int64_t records = -1;
  bool at_end = true;
  ASSERT_EQ(records_read(9, records, at_end), kOk);
  EXPECT_EQ(records, 1);
  EXPECT_FALSE(at_end);
  std::int32_t before = -1, after = -1;
  EXPECT_EQ(count_records(9, before, after), kBackspaceError);
  EXPECT_EQ(rewind(9), kBackspaceError) << "what was read is gone";
  EXPECT_EQ(backspace(9), kBackspaceError);
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "B");
  EXPECT_EQ(read_record(9, line), kEndOfFile);
  ASSERT_EQ(records_read(9, records, at_end), kOk);
  EXPECT_EQ(records, 2);
  EXPECT_TRUE(at_end);
  EXPECT_EQ(close(9), kOk);
}

// The wait hook runs where a read must wait for more: at the rest of a line
// begun in the buffer as at a new one, never while input is ready.
int g_pipe_writer = -1;
int g_waits = 0;
void give_rest_of_line() {
  ++g_waits;
  (void)!::write(g_pipe_writer, "C\n", 2);
}

TEST_F(FioTest, TheWaitHookRunsOnlyBeforeAReadThatMustWait) {
  const std::string fifo = path("cmds.pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  g_pipe_writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(g_pipe_writer, 0);
  g_waits = 0;
  set_wait_hook(give_rest_of_line);
  ASSERT_EQ(::write(g_pipe_writer, "A\nB", 3), 3);
  ASSERT_EQ(open(9, {.file = fifo, .status = "OLD"}), kOk);
  EXPECT_FALSE(read_would_wait(9)) << "a line is there";
  std::string line;
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "A");
  EXPECT_EQ(g_waits, 0) << "input was ready";
  EXPECT_TRUE(read_would_wait(9)) << "only the start of a line is there";
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "BC");
  EXPECT_EQ(g_waits, 1);
  ASSERT_EQ(::write(g_pipe_writer, "D\n", 2), 2);
  EXPECT_FALSE(read_would_wait(9));
  ASSERT_EQ(read_record(9, line), kOk);
  EXPECT_EQ(line, "D");
  EXPECT_EQ(g_waits, 1);
  EXPECT_EQ(close(9), kOk);
  ::close(g_pipe_writer);
}

TEST_F(FioTest, FormatFailuresOnAUnitWriteNothing) {
  const std::string f = path("bad.txt");
  ASSERT_EQ(open(9, {.file = f}), kOk);
  EXPECT_EQ(write(9, "(I5", {1}), kFormatSyntax);
  EXPECT_EQ(write(9, "(I5)", {1.5f}), kFormatTypeMismatch);
  ASSERT_EQ(close(9), kOk);
  EXPECT_EQ(slurp(f), "");
}

// ---------------------------------------------------------------------------
// Unformatted sequential records

TEST_F(FioTest, UnformattedRecordsAreFramedByLittleEndianLengths) {
  const std::string f = path("u.bin");
  ASSERT_EQ(open(8, {.file = f, .form = "UNFORMATTED"}), kOk);
  ASSERT_EQ(write_unformatted(8, bytes("ABCDE")), kOk);
  ASSERT_EQ(write_unformatted(8, {}), kOk);
  const std::string big(300, 'z');
  ASSERT_EQ(write_unformatted(8, bytes(big)), kOk);
  ASSERT_EQ(close(8), kOk);
  const std::string want = std::string("\x05\0\0\0ABCDE\x05\0\0\0", 13) + std::string(8, '\0') +
                           std::string("\x2c\x01\0\0", 4) + big + std::string("\x2c\x01\0\0", 4);
  EXPECT_EQ(slurp(f), want);

  ASSERT_EQ(open(8, {.file = f, .status = "OLD", .form = "UNFORMATTED"}), kOk);
  char buf[3];
  std::size_t len = 0;
  ASSERT_EQ(read_unformatted(8, std::as_writable_bytes(std::span(buf)), &len), kOk)
      << "a longer record has its rest skipped";
  EXPECT_EQ(std::string(buf, 3), "ABC");
  EXPECT_EQ(len, 5u);
  EXPECT_EQ(read_unformatted(8, std::as_writable_bytes(std::span(buf)), &len), kTooMuchData);
  EXPECT_EQ(len, 0u);
  std::vector<std::byte> all(300);
  ASSERT_EQ(read_unformatted(8, all), kOk);
  EXPECT_EQ(std::memcmp(all.data(), big.data(), 300), 0);
  EXPECT_EQ(read_unformatted(8, all), kEndOfFile);
  ASSERT_EQ(backspace(8), kOk);
  ASSERT_EQ(backspace(8), kOk);
  ASSERT_EQ(read_unformatted(8, all, &len), kOk);
  EXPECT_EQ(len, 300u);
}

TEST_F(FioTest, DamagedUnformattedFilesAreReported) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"trailer differs", std::string("\x02\0\0\0AB\x03\0\0\0", 10)},
      {"cut in the data", std::string("\x08\0\0\0AB", 6)},
      {"cut in the header", std::string("\x08\0", 2)},
  };
  for (const Case& c : cases) {
    const std::string f = path("damaged.bin");
    spit(f, c.bytes);
    ASSERT_EQ(open(8, {.file = f, .status = "OLD", .form = "UNFORMATTED"}), kOk);
    char buf[8];
    EXPECT_EQ(read_unformatted(8, std::as_writable_bytes(std::span(buf))), kBadUnformattedFile) << c.what;
    close(8);
  }
}

TEST_F(FioTest, RecordKindsMustMatchTheConnection) {
  ASSERT_EQ(open(8, {.file = path("u.bin"), .form = "UNFORMATTED"}), kOk);
  ASSERT_EQ(open(9, {.file = path("f.txt")}), kOk);
  ASSERT_EQ(open(10, {.file = path("d.bin"), .access = "DIRECT", .recl = 8}), kOk);
  std::string line;
  char buf[8] = {};
  EXPECT_EQ(write_record(8, "X"), kInconsistentRecordType);
  EXPECT_EQ(write_unformatted(9, bytes("X")), kInconsistentRecordType);
  EXPECT_EQ(write_record(10, "X"), kMixedAccess);
  EXPECT_EQ(read_unformatted(10, std::as_writable_bytes(std::span(buf))), kMixedAccess);
  EXPECT_EQ(write_direct(9, 1, bytes("X")), kMixedAccess);
  EXPECT_EQ(rewind(10), kMixedAccess);
}

// ---------------------------------------------------------------------------
// Direct-access records

TEST_F(FioTest, DirectRecordsByNumber) {
  const std::string f = path("model.dat");
  constexpr std::int32_t kRecl = 16;
  ASSERT_EQ(open(12, {.file = f, .status = "NEW", .access = "DIRECT", .form = "UNFORMATTED", .recl = kRecl}), kOk);
  ASSERT_EQ(write_direct(12, 3, bytes("THIRD-RECORD-16B")), kOk);
  ASSERT_EQ(write_direct(12, 1, bytes("FIRST")), kOk) << "short data is padded with zeros";
  EXPECT_EQ(write_direct(12, 2, bytes("SEVENTEEN-BYTES!!")), kRecordOverflow);
  EXPECT_EQ(write_direct(12, 0, bytes("X")), kRecordOutsideRange);
  std::array<char, kRecl> rec{};
  auto out = std::as_writable_bytes(std::span(rec));
  EXPECT_EQ(read_direct(12, 4, out), kNonExistentRecord);
  EXPECT_EQ(read_direct(12, -1, out), kRecordOutsideRange);
  std::array<char, kRecl + 1> longer{};
  EXPECT_EQ(read_direct(12, 1, std::as_writable_bytes(std::span(longer))), kTooMuchData);
  ASSERT_EQ(read_direct(12, 3, out), kOk);
  EXPECT_EQ(std::string(rec.data(), kRecl), "THIRD-RECORD-16B");
  ASSERT_EQ(read_direct(12, 2, out), kOk) << "a record never written inside the file reads as zeros";
  EXPECT_EQ(std::string(rec.data(), kRecl), std::string(kRecl, '\0'));
  ASSERT_EQ(close(12), kOk);
  EXPECT_EQ(slurp(f), std::string("FIRST") + std::string(11, '\0') + std::string(kRecl, '\0') + "THIRD-RECORD-16B");

  ASSERT_EQ(open(12, {.file = f, .status = "OLD", .access = "DIRECT", .recl = kRecl, .action = "READ"}), kOk);
  ASSERT_EQ(read_direct(12, 1, out), kOk);
  EXPECT_EQ(std::string(rec.data(), 5), "FIRST");
  EXPECT_EQ(write_direct(12, 1, bytes("X")), kWriteToReadonly);
}

TEST_F(FioTest, DirectPagesOfTheModelFileSize) {
  constexpr std::size_t kPage = 65536;
  ASSERT_EQ(open(12, {.status = "SCRATCH", .access = "DIRECT", .recl = kPage}), kOk);
  std::vector<std::int32_t> page(kPage / 4), back(kPage / 4);
  for (std::int32_t r = 1; r <= 4; ++r) {
    for (std::size_t w = 0; w < page.size(); ++w) page[w] = r * 100000 + static_cast<std::int32_t>(w);
    ASSERT_EQ(write_direct(12, r, std::as_bytes(std::span(page))), kOk);
  }
  for (std::int32_t r = 4; r >= 1; --r) {
    ASSERT_EQ(read_direct(12, r, std::as_writable_bytes(std::span(back))), kOk);
    EXPECT_EQ(back[0], r * 100000);
    EXPECT_EQ(back[16383], r * 100000 + 16383);
  }
}

TEST_F(FioTest, DirectFileLengthAndTruncation) {
  const std::string f = path("model.dat");
  constexpr std::int32_t kRecl = 8;
  ASSERT_EQ(open(12, {.file = f, .status = "NEW", .access = "DIRECT", .recl = kRecl}), kOk);
  ASSERT_EQ(write_direct(12, 5, bytes("FIFTH")), kOk);
  std::int64_t length = -1;
  ASSERT_EQ(file_length(12, length), kOk);
  EXPECT_EQ(length, 5 * kRecl);
  ASSERT_EQ(truncate_direct(12, 2), kOk);
  ASSERT_EQ(file_length(12, length), kOk);
  EXPECT_EQ(length, 2 * kRecl);
  EXPECT_EQ(truncate_direct(12, -1), kRecordOutsideRange);
  EXPECT_EQ(sync(12), kOk);
  ASSERT_EQ(open(13, {.file = path("text.txt"), .status = "NEW"}), kOk);
  EXPECT_EQ(truncate_direct(13, 0), kMixedAccess);
  EXPECT_EQ(write_record(13, "ABC"), kOk);
  ASSERT_EQ(file_length(13, length), kOk);
  EXPECT_EQ(length, 4) << "buffered output counts";
}

// sync() skips the fdatasync only while nothing reached the file since the
// last one: every way of changing it (a page, a claim, a cut, buffered
// records, a sequential write after positioning) makes the next sync real.
TEST_F(FioTest, SyncIsSkippedOnlyWhenNothingChangedSinceTheLast) {
  constexpr std::int32_t kRecl = 16;
  ASSERT_EQ(open(12, {.file = path("m.dat"), .status = "NEW", .access = "DIRECT", .recl = kRecl}), kOk);
  ASSERT_EQ(open(14, {.file = path("log.txt"), .status = "NEW"}), kOk);
  // The number of fdatasync calls the sync of UNIT after CHANGE makes.
  auto syncs_after = [](std::int32_t unit, const std::function<void()>& change) {
    change();
    const std::int64_t before = sync_count();
    EXPECT_EQ(sync(unit), kOk);
    return sync_count() - before;
  };
  EXPECT_EQ(syncs_after(12, [] {}), 1) << "a file just opened may hold data not yet on disk";
  EXPECT_EQ(syncs_after(12, [] {}), 0);
  EXPECT_EQ(syncs_after(14, [] {}), 1);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a whole record", [] { ASSERT_EQ(write_direct(12, 3, bytes("0123456789ABCDEF")), kOk); }},
      {"a short record", [] { ASSERT_EQ(write_direct(12, 1, bytes("AB")), kOk); }},
      {"a claimed record", [] { ASSERT_EQ(claim_direct(12, 7), kOk); }},
      {"a cut", [] { ASSERT_EQ(truncate_direct(12, 2), kOk); }},
  };
  for (const auto& [what, change] : changes) {
    EXPECT_EQ(syncs_after(12, change), 1) << what;
    EXPECT_EQ(syncs_after(12, [] {}), 0) << "again after " << what;
  }
  EXPECT_EQ(syncs_after(14, [] { ASSERT_EQ(write_record(14, "BUFFERED"), kOk); }), 1);
  EXPECT_EQ(syncs_after(14, [] { ASSERT_EQ(write_record(14, "FLUSHED"), kOk); ASSERT_EQ(flush(14), kOk); }), 1);
  EXPECT_EQ(syncs_after(14, [] { ASSERT_EQ(rewind(14), kOk); ASSERT_EQ(endfile(14), kOk); }), 1);
  EXPECT_EQ(syncs_after(14, [] {}), 0);
  EXPECT_EQ(slurp(path("log.txt")), "");
  // A unit opened again on the same file starts unsure.
  ASSERT_EQ(close(12), kOk);
  ASSERT_EQ(open(12, {.file = path("m.dat"), .status = "OLD", .access = "DIRECT", .recl = kRecl}), kOk);
  EXPECT_EQ(syncs_after(12, [] {}), 1);
}

// What flush() writes out is in the file for any other reader at once.
TEST_F(FioTest, FlushWritesOutOneUnitNow) {
  const std::string f = path("log.txt");
  ASSERT_EQ(open(14, {.file = f, .status = "NEW"}), kOk);
  ASSERT_EQ(open(15, {.file = path("other.txt"), .status = "NEW"}), kOk);
  ASSERT_EQ(write_record(14, "FIRST COMMAND"), kOk);
  ASSERT_EQ(write_record(15, "STAYS BUFFERED"), kOk);
  EXPECT_EQ(slurp(f), "") << "still in the buffer";
  EXPECT_EQ(flush(14), kOk);
  EXPECT_EQ(slurp(f), "FIRST COMMAND\n");
  EXPECT_EQ(slurp(path("other.txt")), "");
  EXPECT_EQ(flush(14), kOk) << "nothing waiting";
  EXPECT_EQ(flush(16), kOk) << "a unit that is not connected has nothing to write";
  EXPECT_EQ(flush(0), kOk);
}

// A held unit (a log) keeps its records until its owner flushes it, also
// when it is the standard output connected to a file, which otherwise writes
// each record at once; the output to the terminal (flush_unheld) passes it
// over, every other way of writing out buffers does not.
TEST_F(FioTest, AHeldUnitWaitsForItsOwnersFlush) {
  const std::string log = path("BELMOKAR.MLG");
  const std::string journal = path("M.JNL");
  const std::string other = path("other.txt");
  ASSERT_EQ(open(kStdOut, {.file = log, .status = "NEW"}), kOk);
  ASSERT_EQ(open(14, {.file = journal, .status = "NEW"}), kOk);
  ASSERT_EQ(open(15, {.file = other, .status = "NEW"}), kOk);
  EXPECT_EQ(hold(kStdOut), kOk);
  EXPECT_EQ(hold(14), kOk);
  EXPECT_EQ(hold(16), kNotOpen) << "a unit without a file";
  ASSERT_EQ(write_record(kStdOut, " MESSAGE"), kOk);
  ASSERT_EQ(write_record(14, " NODE 1 0.0 0.0 0.0"), kOk);
  ASSERT_EQ(write_record(15, "PLAIN"), kOk);
  EXPECT_EQ(slurp(log), "") << "not written through once held";
  flush_unheld();
  EXPECT_EQ(slurp(other), "PLAIN\n");
  EXPECT_EQ(slurp(log), "");
  EXPECT_EQ(slurp(journal), "");
  EXPECT_EQ(flush(kStdOut), kOk);
  EXPECT_EQ(slurp(log), " MESSAGE\n");
  EXPECT_EQ(slurp(journal), "");
  EXPECT_EQ(sync(14), kOk);
  EXPECT_EQ(slurp(journal), " NODE 1 0.0 0.0 0.0\n");

  ASSERT_EQ(write_record(14, " END"), kOk);
  flush_all();
  EXPECT_EQ(slurp(journal), " NODE 1 0.0 0.0 0.0\n END\n");

  // Reconnected, the standard output writes through again.
  ASSERT_EQ(close(kStdOut), kOk);
  ASSERT_EQ(open(kStdOut, {.file = log, .position = "APPEND"}), kOk);
  ASSERT_EQ(write_record(kStdOut, " AGAIN"), kOk);
  EXPECT_EQ(slurp(log), " MESSAGE\n AGAIN\n");
  ASSERT_EQ(close(kStdOut), kOk);
}

// A held unit's records that wait in its buffer reach the file however the
// process ends.
TEST_F(FioTest, AHeldUnitIsWrittenOutAtTheExit) {
  const std::string f = path("M.JNL");
  EXPECT_EXIT(
      {
        open(9, {.file = f});
        hold(9);
        write_record(9, " EXIT");
        exit_all(1);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(slurp(f), " EXIT\n");
  EXPECT_EXIT(
      {
        open(9, {.file = f, .position = "APPEND"});
        hold(9);
        write_record(9, " PLAIN EXIT");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(f), " EXIT\n PLAIN EXIT\n");
}

// ---------------------------------------------------------------------------
// Standard units

TEST_F(FioTest, StandardOutputGetsTheRecordAndANewline) {
  EXPECT_TRUE(is_open(kStdIn));
  EXPECT_TRUE(is_open(kStdOut));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(write(kStdOut, "(1X,A)", {"LINE"}), kOk);
  EXPECT_EQ(write_record(kStdOut, "        "), kOk);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " LINE\n        \n") << "no carriage control: the blank stays";
  std::string line;
  EXPECT_EQ(read_record(kStdOut, line), kNotOpenForReading);
}

TEST_F(FioTest, StandardOutputRedirectedToAFileAndBack) {
  const std::string log = path("BELMOKAR.MLG");
  ASSERT_EQ(open(kStdOut, {.file = log, .status = "NEW"}), kOk);
  ASSERT_EQ(write_record(kStdOut, " MESSAGE"), kOk);
  EXPECT_EQ(slurp(log), " MESSAGE\n") << "the message log is on disk at once";
  ASSERT_EQ(close(kStdOut), kOk);
  EXPECT_EQ(slurp(log), " MESSAGE\n");
  EXPECT_TRUE(is_open(kStdOut));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(write_record(kStdOut, "AFTER"), kOk);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "AFTER\n");
  EXPECT_EQ(slurp(log), " MESSAGE\n");
}

TEST_F(FioTest, PromptStaysOnTheLineThatTheAnswerEnds) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(write_prompt(kStdOut, " NODE NUMBER: "), kOk);
  EXPECT_EQ(write_record(kStdOut, "12"), kOk);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " NODE NUMBER: 12\n")
      << "no newline after the prompt, its trailing blank kept";

  const std::string file = path("prompts.txt");
  ASSERT_EQ(open(9, {.file = file, .status = "NEW"}), kOk);
  ASSERT_EQ(write_record(9, "FIRST"), kOk);
  ASSERT_EQ(write_prompt(9, "ANSWER? "), kOk);
  EXPECT_EQ(slurp(file), "FIRST\nANSWER? ") << "a prompt is on disk at once, with what came before";
  ASSERT_EQ(write_record(9, "YES"), kOk);
  ASSERT_EQ(close(9), kOk);
  EXPECT_EQ(slurp(file), "FIRST\nANSWER? YES\n");

  EXPECT_EQ(write_prompt(12, "X"), kNotOpen);
  EXPECT_EQ(write_prompt(kStdIn, "X"), kWriteToReadonly);
}

// Descriptor TARGET made a copy of FD while the object lives.
class Redirected {
 public:
  Redirected(int target, int fd) : target_(target), saved_(::dup(target)) { ::dup2(fd, target); }
  ~Redirected() {
    ::dup2(saved_, target_);
    ::close(saved_);
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int target_;
  int saved_;
};

// Standard output sent to FD, standard input taken from FD.
struct StdoutTo : Redirected {
  explicit StdoutTo(int fd) : Redirected(1, fd) {}
};
struct StdinFrom : Redirected {
  explicit StdinFrom(int fd) : Redirected(0, fd) {}
};

// A read that stops at a record too long takes no byte more from a pipe:
// it returns while the writer has not ended the line (the pipe would make
// any read beyond what it holds fail at once), and the rest is passed over
// when the next record is read. A read that passes over waits for the rest.
TEST_F(FioTest, AStopAtARecordTooLongReadsNoFurther) {
  for (const LongRecord rest : {LongRecord::Stop, LongRecord::PassOver}) {
    SCOPED_TRACE(rest == LongRecord::Stop ? "stop" : "pass over");
    reset();
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ASSERT_EQ(::fcntl(p[0], F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(::write(p[1], "abcdefgh", 8), 8);
    std::string cut, next;
    std::int32_t cut_status = kOk, next_status = kOk;
    {
      const StdinFrom in(p[0]);
      cut_status = read_record(kStdIn, cut, 4, rest);
      EXPECT_EQ(::write(p[1], "ijk\nnext\n", 9), 9);
      ::close(p[1]);
      next_status = read_record(kStdIn, next, 4, rest);
    }
    ::close(p[0]);
    if (rest == LongRecord::Stop) {
      EXPECT_EQ(cut_status, kInputRecordTooLong);
      EXPECT_EQ(cut, "abcde");
    } else {
      EXPECT_EQ(cut_status, kReadError) << "the rest was not waited for";
    }
    EXPECT_EQ(next_status, kOk);
    EXPECT_EQ(next, "next");
  }
}

// A line read straight from standard input up to the bound is kept whole;
// one character more and it is no line at all (what was cut off might have
// made it another answer: a YES whose line goes on is none), its rest is
// passed over and the next line is read; nothing beyond a line's end is
// taken from the descriptor.
TEST_F(FioTest, AConsoleLineLongerThanTheBoundIsNone) {
  constexpr std::size_t kBound = 512;
  const std::string at_bound = "YES" + std::string(kBound - 3, ' ');
  const std::string past_bound = at_bound + " ";
  const std::string far_past = "YES" + std::string(600, ' ') + "NO";
  const std::string text = at_bound + "\n" + past_bound + "\n" + far_past + "\nNO\nLEFT\n";
  const std::string file = path("answers.txt");
  {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  const int in = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(in, 0);
  std::vector<std::string> lines;
  off_t after_no = -1;
  {
    const StdinFrom from(in);
    for (int k = 0; k < 4; ++k) lines.push_back(read_console_line(kBound));
    after_no = ::lseek(0, 0, SEEK_CUR);
  }
  ::close(in);
  EXPECT_EQ(lines, (std::vector<std::string>{at_bound, "", "", "NO"}));
  EXPECT_EQ(after_no, static_cast<off_t>(text.size() - 5)) << "read beyond the line's end";
}

// The bytes in the file at PATH now.
std::size_t file_bytes(const std::string& path) {
  std::error_code ec;
  const auto n = fs::file_size(path, ec);
  return ec ? 0 : static_cast<std::size_t>(n);
}

// A console batch into a file: the lines wait (no write each), go out in
// pieces of about 64 KiB once that much has collected, keep their order
// with prompts and records of the standard unit, and are all out when the
// outer batch ends, not the inner one.
TEST_F(FioTest, AConsoleBatchIntoAFileWritesItsLinesInPiecesInOrder) {
  const std::string out = path("out.txt");
  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string line(71, 'C');  // 72 bytes with the newline
  std::string expected;
  std::size_t after_first = 1, inner_end = 1, at_1000 = 0;
  std::int32_t status = kOk;
  {
    const StdoutTo redirect(fd);
    begin_console_batch();
    status |= write_console("FIRST", true);
    after_first = file_bytes(out);
    begin_console_batch();
    status |= write_prompt(kStdOut, " PROMPT: ");
    status |= write_record(kStdOut, "ANSWER");
    end_console_batch();
    inner_end = file_bytes(out);
    expected = "FIRST\n PROMPT: ANSWER\n";
    for (int k = 0; k < 1000; ++k) {
      status |= write_console(line, true);
      expected += line + "\n";
    }
    at_1000 = file_bytes(out);
    end_console_batch();
    status |= write_console("AFTER", true);
    expected += "AFTER\n";
  }
  ::close(fd);
  EXPECT_EQ(status, kOk);
  EXPECT_EQ(after_first, 0u) << "a line of a batch waits";
  EXPECT_EQ(inner_end, 0u) << "an inner batch's end writes nothing";
  // 72,025 bytes collected: one piece of at least 64 KiB is out, the rest waits.
  EXPECT_GE(at_1000, 65536u);
  EXPECT_LT(at_1000, 72025u);
  EXPECT_EQ(slurp(out), expected) << "every line once, in order";
}

// At a terminal a person watches the lines: each goes out at once.
TEST_F(FioTest, AConsoleBatchAtATerminalWritesEachLineAtOnce) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  std::int32_t status = kOk;
  {
    const StdoutTo redirect(slave);
    begin_console_batch();
    status = write_console("SEEN AT ONCE", true);
  }
  char got[64] = {};
  pollfd p{master, POLLIN, 0};
  const int ready = ::poll(&p, 1, 5000);
  const ssize_t n = ready > 0 ? ::read(master, got, sizeof got - 1) : -1;
  end_console_batch();
  ::close(slave);
  ::close(master);
  EXPECT_EQ(status, kOk);
  ASSERT_GT(n, 0) << "the line did not reach the terminal while the batch was open";
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(n)).substr(0, 12), "SEEN AT ONCE");
}

// What a batch collected is out before the program waits for input, ends
// through exit_all, or at flush_console (before an error on standard error).
TEST_F(FioTest, CollectedLinesAreOutBeforeInputExitAndAtAFlush) {
  const std::string out = path("out.txt");
  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::size_t flushed = 0;
  {
    const StdoutTo redirect(fd);
    begin_console_batch();
    write_console("BEFORE THE ERROR", true);
    flush_console();
    flushed = file_bytes(out);
    end_console_batch();
  }
  EXPECT_EQ(flushed, 17u);
  EXPECT_EXIT(
      {
        ::dup2(fd, 1);
        begin_console_batch();
        write_console("AT THE EXIT", true);
        exit_all(4);
      },
      ::testing::ExitedWithCode(4), "");
  EXPECT_EQ(slurp(out), "BEFORE THE ERROR\nAT THE EXIT\n");
  ::close(fd);

  const std::string answers = path("answers.txt");
  spit(answers, "YES\n");
  const int in = ::open(answers.c_str(), O_RDONLY);
  const int fd2 = ::open(out.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(in, 0);
  ASSERT_GE(fd2, 0);
  std::string answer;
  std::size_t at_read = 0;
  {
    const StdoutTo redirect(fd2);
    const StdinFrom from(in);
    begin_console_batch();
    write_prompt(kStdOut, "CONTINUE? ");
    read_record(kStdIn, answer);
    at_read = file_bytes(out);
    end_console_batch();
  }
  ::close(in);
  ::close(fd2);
  EXPECT_EQ(answer, "YES");
  EXPECT_EQ(at_read, 10u) << "the question was not out when the answer was read";
}

volatile std::sig_atomic_t g_key = 0;
extern "C" void on_key(int) { g_key = 1; }
bool key_typed() { return g_key != 0; }

int g_stop_tests = 0;
bool stop_at_second_test() { return ++g_stop_tests >= 2; }

// The flags of SIGNAL's handler now.
int handler_flags(int signal) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return now.sa_flags;
}

// An interrupted read drops what it had of a line (here the start that came
// before the read waited again, with the stop tested first): it never comes
// back. The signal restarts what it breaks into again once the reads are no
// longer interruptible.
TEST_F(FioTest, AnInterruptedReadDropsTheLineItBegan) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ASSERT_EQ(::write(p[1], "PART", 4), 4);
  ::close(p[1]);
  struct sigaction action {};
  struct sigaction before {};
  action.sa_handler = on_key;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGUSR1, &action, &before);
  std::string cut = "X";
  std::string next = "X";
  std::int32_t cut_status = kOk, next_status = kOk;
  int inside = 0;
  {
    const StdinFrom in(p[0]);
    {
      g_stop_tests = 0;
      const InterruptibleReads reads(SIGUSR1, stop_at_second_test);
      inside = handler_flags(SIGUSR1);
      cut_status = read_record(kStdIn, cut);
    }
    next_status = read_record(kStdIn, next);
  }
  const int after = handler_flags(SIGUSR1);
  ::sigaction(SIGUSR1, &before, nullptr);
  ::close(p[0]);
  EXPECT_EQ(cut_status, kInterrupted);
  EXPECT_EQ(cut, "");
  EXPECT_EQ(next_status, kEndOfFile) << "got \"" << next << "\"";
  EXPECT_EQ(inside & SA_RESTART, 0);
  EXPECT_NE(after & SA_RESTART, 0);
}

// The signal ends a read that waits for input, wherever it finds the read
// (before its wait it leaves the stop set, which the wait tests first).
TEST_F(FioTest, TheSignalEndsAReadThatWaits) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  struct sigaction action {};
  struct sigaction before {};
  action.sa_handler = on_key;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGUSR1, &action, &before);
  g_key = 0;
  const pthread_t reader = ::pthread_self();
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread typist([&] {
    ::pthread_kill(reader, SIGUSR1);
    // A read the signal did not end gets this line, and the test fails
    // rather than hangs.
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(600), [&] { return done; }))
      (void)!::write(p[1], "LATE\n", 5);
  });
  std::string line;
  std::int32_t status = kOk;
  {
    const StdinFrom in(p[0]);
    const InterruptibleReads reads(SIGUSR1, key_typed);
    status = read_record(kStdIn, line);
  }
  {
    const std::lock_guard lock(m);
    done = true;
  }
  cv.notify_one();
  typist.join();
  ::sigaction(SIGUSR1, &before, nullptr);
  ::close(p[0]);
  ::close(p[1]);
  EXPECT_EQ(status, kInterrupted);
  EXPECT_EQ(line, "");
}

// A named pipe opened on a unit waits for its next line as standard input
// does, and any signal of the set ends that wait: here the second, sent
// while the first one's handler restarts what it breaks into. The line
// begun before the wait is dropped; the next read takes what comes later.
volatile std::sig_atomic_t g_request = 0;
extern "C" void on_request(int) { g_request = 1; }
bool key_or_request_typed() { return g_key != 0 || g_request != 0; }

TEST_F(FioTest, AnySignalOfTheSetEndsTheWaitOfAPipeOnAUnit) {
  const std::string fifo = path("cmds.pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "A\nPART", 6), 6);
  ASSERT_EQ(open(9, {.file = fifo, .status = "OLD"}), kOk);
  struct sigaction key {};
  struct sigaction request {};
  struct sigaction key_before {};
  struct sigaction request_before {};
  key.sa_handler = on_key;
  key.sa_flags = SA_RESTART;
  sigemptyset(&key.sa_mask);
  request.sa_handler = on_request;
  request.sa_flags = SA_RESTART;
  sigemptyset(&request.sa_mask);
  ::sigaction(SIGUSR1, &key, &key_before);
  ::sigaction(SIGUSR2, &request, &request_before);
  g_key = 0;
  g_request = 0;
  const pthread_t reader = ::pthread_self();
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::string first, cut = "X";
  std::int32_t first_status = kOk, cut_status = kOk;
  {
    const InterruptibleReads reads({SIGUSR1, SIGUSR2}, key_or_request_typed);
    first_status = read_record(9, first);
    std::thread sender([&] {
      ::pthread_kill(reader, SIGUSR2);
      // A wait the signal did not end gets the rest of the line, and the
      // test fails rather than hangs.
      std::unique_lock lock(m);
      if (!cv.wait_for(lock, std::chrono::seconds(600), [&] { return done; }))
        (void)!::write(writer, "LATE\n", 5);
    });
    cut_status = read_record(9, cut);
    {
      const std::lock_guard lock(m);
      done = true;
    }
    cv.notify_one();
    sender.join();
  }
  const int key_after = handler_flags(SIGUSR1);
  const int request_after = handler_flags(SIGUSR2);
  ::sigaction(SIGUSR1, &key_before, nullptr);
  ::sigaction(SIGUSR2, &request_before, nullptr);
  EXPECT_EQ(first_status, kOk);
  EXPECT_EQ(first, "A");
  EXPECT_EQ(cut_status, kInterrupted);
  EXPECT_EQ(cut, "");
  EXPECT_EQ(g_key, 0);
  ASSERT_EQ(::write(writer, "B\n", 2), 2);
  std::string next;
  ASSERT_EQ(read_record(9, next), kOk);
  EXPECT_EQ(next, "B") << "the dropped start came back";
  EXPECT_NE(key_after & SA_RESTART, 0);
  EXPECT_NE(request_after & SA_RESTART, 0);
  EXPECT_EQ(close(9), kOk);
  ::close(writer);
}

// A write of collected lines that fails at the end of a batch (a closed
// pipe) is heard by the next write to standard output.
TEST_F(FioTest, AFailedWriteOfCollectedLinesIsReportedByTheNextWrite) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ::close(pipe_fds[0]);
  const auto old = std::signal(SIGPIPE, SIG_IGN);
  std::int32_t in_batch = -1, next = kOk, after = -1;
  {
    const StdoutTo redirect(pipe_fds[1]);
    begin_console_batch();
    in_batch = write_console("LOST", true);
    end_console_batch();
    next = write_console("NEXT", true);
  }
  const int null = ::open("/dev/null", O_WRONLY);
  {
    const StdoutTo redirect(null);
    after = write_console("FINE AGAIN", true);
  }
  ::close(null);
  std::signal(SIGPIPE, old);
  ::close(pipe_fds[1]);
  EXPECT_EQ(in_batch, kOk) << "collected, not yet written";
  EXPECT_EQ(next, kWriteError);
  EXPECT_EQ(after, kOk) << "the failure is reported once";
}

// ---------------------------------------------------------------------------
// Internal transfers

TEST_F(FioTest, InternalWriteKeepsTheTextLength) {
  std::string field(5, '#');
  ASSERT_EQ(write_internal(field, "(I 5)", {42}), kOk) << "blanks in a format are ignored";
  EXPECT_EQ(field, "   42");
  std::string wide(12, '#');
  ASSERT_EQ(write_internal(wide, "(I3)", {7}), kOk);
  EXPECT_EQ(wide, "  7         ");
  std::string narrow(4, '#');
  EXPECT_EQ(write_internal(narrow, "(I5)", {1}), kRecordOverflow);
  EXPECT_EQ(narrow, "####") << "a failed write leaves the text alone";
  EXPECT_EQ(write_internal(narrow, "(I1/I1)", {1, 2}), kRecordOverflow);
  std::string empty;
  EXPECT_EQ(write_internal(empty, "(A)", {""}), kOk);
}

TEST_F(FioTest, FormatErrors) {
  struct Case {
    const char* format;
    std::int32_t status;
  };
  const Case cases[] = {
      {"I5", kFormatSyntax},        {"(I5", kFormatSyntax},        {"(Q5)", kFormatSyntax},
      {"(F5)", kFormatSyntax},      {"(0I5)", kFormatSyntax},      {"(E10)", kFormatSyntax},
      {"(I5)X", kFormatSyntax},     {"('OPEN)", kFormatSyntax},    {"(I999999)", kFormatSyntax},
      {"(+X)", kFormatSyntax},      {"(A0)", kFormatSyntax},       {"('X')", kInfiniteFormatLoop},
      {"(F8.2)", kFormatTypeMismatch}, {"(1P)", kInfiniteFormatLoop},
  };
  for (const Case& c : cases) {
    std::int32_t st = 0;
    format(c.format, {1}, &st);
    EXPECT_EQ(st, c.status) << c.format;
  }
  std::int32_t st = -5;
  EXPECT_EQ(format("(1PE12.4)", {1.0}, &st), "  1.0000E+00");
  EXPECT_EQ(st, kOk);
  // Scale factors outside -d < k < d + 2 cannot edit.
  format("(5PE10.3)", {1.0}, &st);
  EXPECT_EQ(st, kOutputConversion);
  format("(-3PE10.3)", {1.0}, &st);
  EXPECT_EQ(st, kOutputConversion);
}

TEST_F(FioTest, InternalReadOfSeveralItems) {
  float a = 0, b = 0, c = 0;
  ASSERT_EQ(read_internal("  1.5-2.25    3", "(3F5.1)", {a, b, c}), kOk);
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(b, -2.25f);
  EXPECT_EQ(c, 0.3f) << "3 read with one implied decimal";
  std::int32_t i = 5;
  double d = 1.0;
  ASSERT_EQ(read_internal("7", "(I2,F10.2)", {i, d}), kOk) << "a short record reads as padded";
  EXPECT_EQ(i, 7);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(read_internal("1\n2", "(I1/I1)", {i, i}), kEndOfFile) << "an internal text is one record";
  EXPECT_EQ(read_internal("12", "(A,I2)", {i, i}), kFormatTypeMismatch);
  EXPECT_EQ(read_internal("12", "('X',I2)", {i}), kFormatSyntax);
}

// ---------------------------------------------------------------------------
// End of the run, date and time

TEST_F(FioTest, ExitFlushesClosesAndCallsTheExitFunction) {
  static std::int32_t seen = -1;
  seen = -1;
  set_process_exit([](int code) { seen = code; });
  const std::string f = path("left.txt");
  ASSERT_EQ(open(9, {.file = f}), kOk);
  ASSERT_EQ(write_record(9, "BUFFERED"), kOk);
  ASSERT_EQ(open(10, {.status = "SCRATCH"}), kOk);
  exit_all(3);
  EXPECT_EQ(seen, 3);
  EXPECT_FALSE(is_open(9));
  EXPECT_FALSE(is_open(10));
  EXPECT_EQ(slurp(f), "BUFFERED\n");
}

TEST_F(FioTest, ExitEndsTheProcessWithTheCodeAfterFlushing) {
  const std::string f = path("exit.txt");
  EXPECT_EXIT(
      {
        open(9, {.file = f});
        write(9, "(A,I2)", {"CODE", 7});
        exit_all(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(slurp(f), "CODE 7\n");
}

TEST_F(FioTest, APlainProcessExitStillWritesBufferedRecords) {
  const std::string f = path("plain.txt");
  EXPECT_EXIT(
      {
        open(9, {.file = f});
        write_record(9, "NOT LOST");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(f), "NOT LOST\n");
}

TEST_F(FioTest, DateAndTimeFromTheClock) {
  set_clock([] { return DateTime{2011, 2, 1, 9, 5, 7, 999}; });
  std::string date, time;
  date_and_time(date, time);
  EXPECT_EQ(date, "20110201");
  EXPECT_EQ(time, "090507.999");
  set_clock(nullptr);
  const DateTime t = now();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(cpu_time(), 0.0);
}

}  // namespace
}  // namespace blm::fio
