#include "platform/fio/runfiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace blm::fio {
namespace {

namespace fs = std::filesystem;

class RunFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("runfiles_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (int fd : held_) ::close(fd);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void make(const std::string& name) { std::ofstream(path(name)) << "part\n"; }
  // Holds a lock on NAME through a descriptor of its own, as a live run does.
  void hold(const std::string& name) {
    const int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    held_.push_back(fd);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }

  fs::path dir_;
  std::vector<int> held_;
};

// The number of a process that has ended (and been reaped).
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

bool locked_elsewhere(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

// A file is taken for a leftover only when its name has the private form
// (or is the rollback file of one) with a process number, it is a plain
// file, nobody holds its lock and its process is gone; every other file
// stays, a user's "*.tmp" whatever number it holds among them.
TEST_F(RunFilesTest, OnlyPrivateFilesOfEndedRunsAreRemoved) {
  const std::string ended = std::to_string(ended_process());
  const std::string alive = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool lock;  // a live run holds the file open and locked
    bool removed;
  };
  const std::vector<Case> cases = {
      {".T1.FEM." + ended + "-1.blmtmp", false, true},
      {".T1.FEM." + ended + "-100.blmtmp", false, true},
      {".M.PS." + ended + "-1.blmtmp", false, true},
      {".T1.FEM.bak." + ended + "-1.blmtmp", false, true},
      {".NEW.MOD." + ended + "-1.blmtmp.RBK", false, true},
      {". ." + ended + "-2.blmtmp", false, true},
      // Locked: a live run's file, whatever its name says.
      {".T2.FEM." + ended + "-1.blmtmp", true, false},
      {".T2.MOD." + ended + "-1.blmtmp.RBK", true, false},
      // A live process of that number, between making and locking.
      {".T3.FEM." + alive + "-1.blmtmp", false, false},
      {".T3.MOD." + alive + "-1.blmtmp.RBK", false, false},
      // A user's files, of the forms this program once used among them.
      {"report.20261218.tmp", false, false},
      {"notes.99999.tmp", false, false},
      {"notes." + ended + ".tmp", false, false},
      {".x.123.tmp", false, false},
      {".x." + ended + "-1.tmp", false, false},
      {"T1.FEM." + ended + ".tmp", false, false},
      {"T1.FEM.bak." + ended + ".tmp", false, false},
      {"T1.FEM." + ended + "-1.blmtmp", false, false},
      {".T1.FEM." + ended + ".blmtmp", false, false},
      {".T1.FEM." + ended + "-.blmtmp", false, false},
      {".T1.FEM.-1.blmtmp", false, false},
      {".T1.FEM.0" + ended + "-1.blmtmp", false, false},
      {".T1.FEM." + ended + "-01.blmtmp", false, false},
      {".T1.FEM." + ended + "-1000.blmtmp", false, false},
      {".T1.FEM." + ended + "-1x.blmtmp", false, false},
      {"..T1.FEM." + ended + "x-1.blmtmp", false, false},
      {".." + ended + "-1.blmtmp", false, false},
      {"." + ended + "-1.blmtmp", false, false},
      {".T1.FEM." + ended + "-1.blmtmp.bak", false, false},
      {".T1.FEM." + ended + "-1.blmtmp.RBK.RBK", false, false},
      {".T1.FEM." + ended + "-1.RBK", false, false},
      {".draft." + ended + "-2.backup", false, false},
      {"." + std::string(201, 'B') + "." + ended + "-1.blmtmp", false, false},
  };
  for (const Case& c : cases) {
    make(c.name);
    if (c.lock) hold(c.name);
  }
  // A folder and a link of the form are no files of ours.
  fs::create_directory(dir_ / (".D." + ended + "-1.blmtmp"));
  fs::create_symlink(path("notes.99999.tmp"), dir_ / (".L." + ended + "-1.blmtmp"));

  std::vector<std::string> expected_removed;
  for (const Case& c : cases)
    if (c.removed) expected_removed.push_back(c.name);
  std::sort(expected_removed.begin(), expected_removed.end());
  const Swept swept = remove_left_temporaries(dir_.string());
  EXPECT_EQ(swept.removed, expected_removed);
  EXPECT_TRUE(swept.kept.empty());
  for (const Case& c : cases) EXPECT_EQ(fs::exists(path(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir_ / (".D." + ended + "-1.blmtmp")));
  EXPECT_TRUE(fs::is_symlink(dir_ / (".L." + ended + "-1.blmtmp")));
}

// A leftover of another user is not this run's to remove: it is kept and
// named, unlike another user's file of a live run, which is not named.
// (Only the superuser can give a file away here.)
TEST_F(RunFilesTest, AnotherUsersLeftoverIsKeptAndNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give a file away";
  const std::string ended = std::to_string(ended_process());
  const std::string left = ".T1.FEM." + ended + "-1.blmtmp";
  const std::string rollback = ".N.MOD." + ended + "-1.blmtmp.RBK";
  const std::string locked = ".T2.FEM." + ended + "-1.blmtmp";
  const std::string numbered = ".T3.FEM." + std::to_string(::getpid()) + "-1.blmtmp";
  for (const std::string& name : {left, rollback, locked, numbered}) {
    make(name);
    ASSERT_EQ(::chown(path(name).c_str(), 65534, 65534), 0);
  }
  hold(locked);
  const Swept swept = remove_left_temporaries(dir_.string());
  EXPECT_TRUE(swept.removed.empty());
  ASSERT_EQ(swept.kept.size(), 2u);
  EXPECT_EQ(swept.kept[0].name, rollback);
  EXPECT_EQ(swept.kept[1].name, left);
  EXPECT_EQ(swept.kept[0].error, 0);
  EXPECT_EQ(swept.kept[1].error, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{rollback, left, locked, numbered}));
}

// A leftover that cannot be opened, or cannot be removed, is named with the
// system's reason: here a user who may neither read the one nor take a
// name out of the folder.
TEST_F(RunFilesTest, ALeftoverThatCannotBeRemovedIsNamedWithTheReason) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to run as another user";
  const std::string ended = std::to_string(ended_process());
  const std::string unreadable = ".A.FEM." + ended + "-1.blmtmp";
  const std::string theirs = ".B.FEM." + ended + "-1.blmtmp";
  make(unreadable);
  ::chmod(path(unreadable).c_str(), 0600);
  make(theirs);
  ASSERT_EQ(::chown(path(theirs).c_str(), 65534, 65534), 0);
  ::chmod(dir_.c_str(), 0755);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const Swept swept = remove_left_temporaries(dir_.string());
    std::string said;
    for (const std::string& name : swept.removed) said += "removed " + name + "\n";
    for (const NotRemoved& kept : swept.kept) said += "kept " + kept.name + " " + std::to_string(kept.error) + "\n";
    const ssize_t n = ::write(out[1], said.data(), said.size());
    ::_exit(n == static_cast<ssize_t>(said.size()) ? 0 : 3);
  }
  ::close(out[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string eacces = std::to_string(EACCES);
  EXPECT_EQ(said, "kept " + unreadable + " " + eacces + "\nkept " + theirs + " " + eacces + "\n");
  EXPECT_EQ(names(), (std::vector<std::string>{unreadable, theirs}));
}

// A temporary file has the private name of its file with this process's
// number, the next free one while a name is taken, and is locked while its
// descriptor is open: this run never removes its own, and a run after it
// removes it once the process is gone.
TEST_F(RunFilesTest, ATemporaryIsLockedWhileItsMakerHasItOpen) {
  const std::string pid = std::to_string(::getpid());
  std::string first, again, hidden;
  const int a = make_temporary(path("T1.FEM"), O_WRONLY, first);
  const int b = make_temporary(path("T1.FEM"), O_WRONLY, again);
  const int c = make_temporary(path("M.PS"), O_RDWR, hidden);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  EXPECT_EQ(first, path(".T1.FEM." + pid + "-1.blmtmp"));
  EXPECT_EQ(again, path(".T1.FEM." + pid + "-2.blmtmp"));
  EXPECT_EQ(hidden, path(".M.PS." + pid + "-1.blmtmp"));
  EXPECT_EQ(private_name(path("T1.FEM"), 2), again);
  EXPECT_EQ(private_name("T1.FEM", 1), ".T1.FEM." + pid + "-1.blmtmp");
  EXPECT_TRUE(locked_elsewhere(first));
  EXPECT_TRUE(locked_elsewhere(hidden));
  EXPECT_EQ(run_files_of(path("T1.FEM"), kTemporaryTail), (std::vector<std::string>{first, again}))
      << "in name order";
  EXPECT_EQ(run_files_of(path("M.PS"), kTemporaryTail), std::vector<std::string>{hidden});
  EXPECT_TRUE(run_files_of(path("T1.FE"), kTemporaryTail).empty());

  // Closed, the files are unlocked; their process still runs.
  ::close(a);
  EXPECT_FALSE(locked_elsewhere(first));
  EXPECT_FALSE(left_by_ended_run(first, kTemporaryTail));
  const Swept live = remove_left_temporaries(dir_.string());
  EXPECT_TRUE(live.removed.empty());
  EXPECT_TRUE(live.kept.empty());

  // Made by a process that has ended since, one under a name cut to its
  // private length: left behind, and removed.
  const std::string long_name(250, 'L');
  const pid_t child = ::fork();
  if (child == 0) {
    std::string p, q;
    const bool made = make_temporary(path("T9.FEM"), O_WRONLY, p) >= 0 &&
                      make_temporary(path(long_name), O_WRONLY, q) >= 0;
    ::_exit(made ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  const std::string made = ".T9.FEM." + std::to_string(child) + "-1.blmtmp";
  const std::string cut = "." + long_name.substr(0, 200) + "." + std::to_string(child) + "-1.blmtmp";
  EXPECT_TRUE(left_by_ended_run(path(made), kTemporaryTail));
  const Swept swept = remove_left_temporaries(dir_.string());
  EXPECT_EQ(swept.removed, (std::vector<std::string>{cut, made}));
  EXPECT_TRUE(swept.kept.empty());
  EXPECT_EQ(names(), (std::vector<std::string>{".M.PS." + pid + "-1.blmtmp", ".T1.FEM." + pid + "-1.blmtmp",
                                               ".T1.FEM." + pid + "-2.blmtmp"}));
  ::close(b);
  ::close(c);
}

// A mark is whole, locked and readable by everyone from the moment it has
// its name; nothing of it is left under another name; a second mark of
// the same file and process takes the next name.
TEST_F(RunFilesTest, AMarkHasItsNameOnlyWhenWrittenAndLocked) {
  const std::string pid = std::to_string(::getpid());
  const mode_t mask = ::umask(077);
  std::string first, second;
  const int a = make_mark(path("M.MOD"), ".READ", "UNFINISHED NEW\n", first);
  const int b = make_mark(path("M.MOD"), ".READ", "NEW MADE\n", second);
  ::umask(mask);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  held_.push_back(a);
  held_.push_back(b);
  EXPECT_EQ(first, path("M.MOD." + pid + ".READ"));
  EXPECT_EQ(second, path("M.MOD." + pid + "-1.READ"));
  EXPECT_EQ(names(), (std::vector<std::string>{"M.MOD." + pid + "-1.READ", "M.MOD." + pid + ".READ"}));
  std::ifstream in(first);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "UNFINISHED NEW\n");
  EXPECT_TRUE(locked_elsewhere(first));
  struct stat sb {};
  ASSERT_EQ(::stat(first.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0644u);
  // Rewritten shorter, the rest goes.
  ASSERT_TRUE(rewrite_run_file(a, "MADE\n"));
  std::ifstream again(first);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "MADE\n");
}

// Where the rename that keeps an existing name is missing, a mark gets its
// name as a second link; where that fails too, there is no mark and nothing
// of it is left.
TEST_F(RunFilesTest, AMarkIsLinkedWhereTheRenameIsMissing) {
  const std::string pid = std::to_string(::getpid());
  std::string first, second, third;
  fail_mark_renames_with(EINVAL);
  const int a = make_mark(path("M.MOD"), ".READ", "ONE\n", first);
  const int b = make_mark(path("M.MOD"), ".READ", "TWO\n", second);
  fail_mark_renames_with(EXDEV);
  const int c = make_mark(path("N.MOD"), ".READ", "THREE\n", third);
  const int error = errno;
  fail_mark_renames_with(0);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  held_.push_back(a);
  held_.push_back(b);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(error, EXDEV);
  EXPECT_EQ(first, path("M.MOD." + pid + ".READ"));
  EXPECT_EQ(second, path("M.MOD." + pid + "-1.READ"));
  EXPECT_EQ(names(), (std::vector<std::string>{"M.MOD." + pid + "-1.READ", "M.MOD." + pid + ".READ"}));
  std::ifstream in(second);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "TWO\n");
  EXPECT_TRUE(locked_elsewhere(second));
}

// What a mark says of its run is its lock: held, the run lives; free, it
// has ended, whatever process has its number now and whoever made it. Only
// without locks does the number count.
TEST_F(RunFilesTest, AMarksRunIsItsLock) {
  const std::string ended = std::to_string(ended_process());
  const std::string alive = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool held, other_user;
    MarkRun with_locks, without_locks;
  };
  const std::vector<Case> cases = {
      {"A.MOD." + ended + ".READ", true, false, MarkRun::Live, MarkRun::Ended},
      {"B.MOD." + ended + ".READ", false, false, MarkRun::Ended, MarkRun::Ended},
      // Its number given again to a live process.
      {"C.MOD." + alive + ".READ", false, false, MarkRun::Ended, MarkRun::Live},
      {"D.MOD." + alive + "-2.READ", true, false, MarkRun::Live, MarkRun::Live},
      {"E.MOD." + ended + ".READ", false, true, MarkRun::Ended, MarkRun::Ended},
      {"F.MOD.READ", false, false, MarkRun::None, MarkRun::None},
      {"G.MOD." + ended + ".tmp", false, false, MarkRun::None, MarkRun::None},
  };
  for (const Case& c : cases) {
    make(c.name);
    if (c.held) hold(c.name);
    if (c.other_user && ::geteuid() == 0) {
      ASSERT_EQ(::chown(path(c.name).c_str(), 65534, 65534), 0);
    }
  }
  fs::create_directory(dir_ / ("H.MOD." + ended + ".READ"));
  for (const Case& c : cases) EXPECT_EQ(mark_run(path(c.name), ".READ"), c.with_locks) << c.name;
  EXPECT_EQ(mark_run(path("H.MOD." + ended + ".READ"), ".READ"), MarkRun::None);
  EXPECT_EQ(mark_run(path("I.MOD." + ended + ".READ"), ".READ"), MarkRun::None) << "gone";
  for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL}) {
    fail_locks_with(error);
    for (const Case& c : cases) EXPECT_EQ(mark_run(path(c.name), ".READ"), c.without_locks) << c.name << " " << error;
  }
  fail_locks_with(0);
  // One that cannot be opened may guard a model all the same.
  if (::geteuid() != 0) {
    make("J.MOD." + ended + ".READ");
    ::chmod(path("J.MOD." + ended + ".READ").c_str(), 0);
    EXPECT_EQ(mark_run(path("J.MOD." + ended + ".READ"), ".READ"), MarkRun::Unreadable);
  }
}

}  // namespace
}  // namespace blm::fio
