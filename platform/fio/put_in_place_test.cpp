// A finished file put in place of an older one of its name, the older one
// kept as .bak: with links and where the file system makes none, whole and
// when the process is killed between the steps.
#include <gtest/gtest.h>
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "platform/fio/read_only.h"
#include "platform/fio/runfiles.h"

namespace blm::fio {
namespace {

namespace fs = std::filesystem;

class PutInPlaceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("put_in_place_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fail_links_with(0);
    forget_read_only();
    fs::remove_all(dir_);
  }
  void empty_folder() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void make(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }
  // The text of NAME; "(none)" when there is no such file.
  std::string text(const std::string& name) const {
    if (!fs::exists(path(name))) return "(none)";
    std::ifstream in(path(name));
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir_)) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  // put_in_place of T.tmp as T in a child process, which LIMIT (when not
  // 0) allows files of at most that many bytes; the child's wait status.
  int in_child(bool backup, rlim_t limit = 0) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (limit != 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit most{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &most);
      }
      ::_exit(put_in_place(path("T.tmp"), path("T"), backup) == kOk ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }
  // put_in_place in a child process killed at STEP; false when it was not.
  bool killed_at(const char* step, bool backup) {
    ::setenv("BLM_KILL_AT", step, 1);
    const int status = in_child(backup);
    ::unsetenv("BLM_KILL_AT");
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  fs::path dir_;
};

// The parameter: the error every link fails with, 0 for none (links are
// made); the others are those of a file system that makes no links (or
// none of this file), where the backup is a copy.
class PutInPlaceTest : public PutInPlaceFiles, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PutInPlaceFiles::SetUp();
    fail_links_with(GetParam());
  }
};

// The new file takes the name; the one it replaces is the backup, an older
// backup gone, nothing else left beside them. Without an older file, or
// without BACKUP, an older backup stays as it was.
TEST_P(PutInPlaceTest, TheNewFileTakesTheNameAndTheOldOneIsTheBackup) {
  struct Case {
    bool old_file;
    bool backup;
    const char* bak;
  };
  for (const Case c : {Case{true, true, "old"}, Case{false, true, "older"}, Case{true, false, "older"}}) {
    SCOPED_TRACE(std::string(c.old_file ? "old file" : "no old file") + (c.backup ? ", backup" : ""));
    empty_folder();
    if (c.old_file) make("T", "old");
    make("T.bak", "older");
    make("T.tmp", "new");
    ASSERT_EQ(put_in_place(path("T.tmp"), path("T"), c.backup), kOk);
    EXPECT_EQ(text("T"), "new");
    EXPECT_EQ(text("T.bak"), c.bak);
    EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak"}));
  }
}

// The backup keeps the permissions of the file it was, link or copy.
TEST_P(PutInPlaceTest, TheBackupKeepsThePermissions) {
  make("T", "old");
  ::chmod(path("T").c_str(), 0604);
  make("T.tmp", "new");
  ASSERT_EQ(put_in_place(path("T.tmp"), path("T"), true), kOk);
  struct stat sb {};
  ASSERT_EQ(::stat(path("T.bak").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0604u);
}

// Killed at each step, the name holds the older file whole and the backup
// a whole file (the older backup, or the file it was to keep); the finished
// file stands under its own name, and what else the process made is a run
// file that the next run removes.
TEST_P(PutInPlaceTest, KilledBetweenTheStepsTheNameHoldsTheOldFile) {
  for (const char* step : {"replace-backup-made", "replace-final-rename"}) {
    SCOPED_TRACE(step);
    empty_folder();
    make("T", "old");
    make("T.bak", "older");
    make("T.tmp", "new");
    ASSERT_TRUE(killed_at(step, true));
    EXPECT_EQ(text("T"), "old");
    EXPECT_EQ(text("T.bak"), std::string(step) == "replace-backup-made" ? "older" : "old");
    EXPECT_EQ(text("T.tmp"), "new");
    remove_left_temporaries(dir_.string());
    EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak", "T.tmp"}));
    EXPECT_EQ(text("T"), "old");
  }
  // Without a backup the rename is the only step.
  empty_folder();
  make("T", "old");
  make("T.tmp", "new");
  ASSERT_TRUE(killed_at("replace-final-rename", false));
  EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.tmp"}));
  EXPECT_EQ(text("T"), "old");
}

// A rename that fails says why and leaves the name as it was (the backup
// then a copy of it); the finished file is its caller's to remove.
TEST_P(PutInPlaceTest, AFailedRenameLeavesTheName) {
  make("T", "old");
  fs::create_directories(path("T.tmp"));
  make("T.tmp/inside", "x");
  EXPECT_NE(put_in_place(path("T.tmp"), path("T"), true), kOk);
  EXPECT_EQ(text("T"), "old");
  EXPECT_TRUE(fs::is_directory(path("T.tmp")));
  EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak", "T.tmp"}));
}

// A command-input file of the run is neither kept aside as the backup nor
// replaced by one.
TEST_P(PutInPlaceTest, ACommandInputBackupIsLeftAlone) {
  make("T", "old");
  make("T.bak", "commands");
  keep_read_only(path("T.bak"));
  make("T.tmp", "new");
  ASSERT_EQ(put_in_place(path("T.tmp"), path("T"), true), kOk);
  EXPECT_EQ(text("T"), "new");
  EXPECT_EQ(text("T.bak"), "commands");
  EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak"}));
}

// A name of the backup's temporary form already there (left by an ended
// run of the same process number) is passed over and kept; a backup whose
// name a folder has taken is left out, nothing left of it.
TEST_P(PutInPlaceTest, TheBackupGoesRoundWhatStandsInItsWay) {
  const std::string leftover = ".T.bak." + std::to_string(::getpid()) + "-1.blmtmp";
  make("T", "old");
  make("T.bak", "older");
  make(leftover, "left");
  make("T.tmp", "new");
  ASSERT_EQ(put_in_place(path("T.tmp"), path("T"), true), kOk);
  EXPECT_EQ(text("T"), "new");
  EXPECT_EQ(text("T.bak"), "old");
  EXPECT_EQ(text(leftover), "left");
  EXPECT_EQ(names(), (std::vector<std::string>{leftover, "T", "T.bak"}));

  empty_folder();
  make("T", "old");
  fs::create_directories(path("T.bak"));
  make("T.bak/inside", "x");
  make("T.tmp", "new");
  ASSERT_EQ(put_in_place(path("T.tmp"), path("T"), true), kOk);
  EXPECT_EQ(text("T"), "new");
  EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak"}));
}

// A backup that is already a second name of the file it replaces (two
// links of one file) keeps the older file, and nothing of the run's own is
// left beside the two names.
TEST_P(PutInPlaceTest, ABackupThatIsAlreadyALinkOfTheFileLeavesNoNameBehind) {
  make("T", "old");
  fs::create_hard_link(path("T"), path("T.bak"));
  make("T.tmp", "new");
  ASSERT_EQ(put_in_place(path("T.tmp"), path("T"), true), kOk);
  EXPECT_EQ(text("T"), "new");
  EXPECT_EQ(text("T.bak"), "old");
  EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak"}));
}

// A copy that cannot be made whole (here beyond a file-size limit) is no
// backup: none is left, the older backup stays, and the new file still
// takes the name, as where a link cannot be made for another reason.
TEST_P(PutInPlaceTest, ABackupThatCannotBeMadeIsLeftOut) {
  if (GetParam() == 0) GTEST_SKIP() << "a link needs no room";
  make("T", std::string(8192, 'o'));
  make("T.bak", "older");
  make("T.tmp", "new");
  const int status = in_child(true, 4096);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(text("T"), "new");
  EXPECT_EQ(text("T.bak"), "older");
  EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak"}));
}

INSTANTIATE_TEST_SUITE_P(LinksOrCopies, PutInPlaceTest,
                         ::testing::Values(0, EPERM, EOPNOTSUPP, ENOSYS, EXDEV, EMLINK),
                         [](const auto& info) {
                           switch (info.param) {
                             case 0: return "Links";
                             case EPERM: return "CopiesAfterEPERM";
                             case EOPNOTSUPP: return "CopiesAfterEOPNOTSUPP";
                             case ENOSYS: return "CopiesAfterENOSYS";
                             case EXDEV: return "CopiesAfterEXDEV";
                             default: return "CopiesAfterEMLINK";
                           }
                         });

// A link that fails for any other reason (the folder cannot take another
// name) makes no backup, and no copy is tried.
TEST_F(PutInPlaceFiles, NoBackupWhereTheFolderTakesNoName) {
  for (const int error : {ENOSPC, EACCES}) {
    SCOPED_TRACE(error);
    empty_folder();
    make("T", "old");
    make("T.bak", "older");
    make("T.tmp", "new");
    fail_links_with(error);
    ASSERT_EQ(put_in_place(path("T.tmp"), path("T"), true), kOk);
    EXPECT_EQ(text("T"), "new");
    EXPECT_EQ(text("T.bak"), "older");
    EXPECT_EQ(names(), (std::vector<std::string>{"T", "T.bak"}));
  }
}

}  // namespace
}  // namespace blm::fio
