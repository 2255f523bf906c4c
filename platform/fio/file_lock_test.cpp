// The lock that keeps a file to one process at a time, taken by the helper
// itself from both sides: a second holder, in this process or another, is
// refused for as long as the first one's open file lives.
#include "platform/fio/file_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace blm::fio::detail {

void PrintTo(Taken t, std::ostream* os) {
  *os << (t == Taken::Held ? "Held" : t == Taken::Other ? "Other" : "Moved");
}

namespace {

namespace fs = std::filesystem;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("file_lock_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = (dir_ / "model.mod").string();
    std::ofstream(file_) << "M\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  int open_file() const {
    const int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    return fd;
  }

  fs::path dir_;
  std::string file_;
};

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// What a child process finds when it opens FILE and takes its lock.
enum class Child { Took, Refused, Failed };

void PrintTo(Child c, std::ostream* os) {
  *os << (c == Child::Took ? "Took" : c == Child::Refused ? "Refused" : "Failed");
}

Child child_takes(const std::string& file) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ::_exit(fd < 0 ? 2 : lock_held(fd) ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return Child::Failed;
  switch (WEXITSTATUS(status)) {
    case 0: return Child::Took;
    case 1: return Child::Refused;
    default: return Child::Failed;
  }
}

TEST_F(FileLockTest, ASecondHolderIsRefusedUntilTheFirstOpenFileIsClosed) {
  const int first = open_file();
  ASSERT_EQ(take(file_, first), Taken::Held);
  ASSERT_TRUE(is_open(first));

  // Another open file description in this process stands for another run:
  // refused, and its descriptor closed by the helper.
  const int second = open_file();
  EXPECT_EQ(take(file_, second), Taken::Other);
  EXPECT_FALSE(is_open(second));
  EXPECT_EQ(child_takes(file_), Child::Refused);

  // Closing other descriptors of the same file, a copy of the holder's
  // among them, leaves the hold as it was.
  ::close(open_file());
  ::close(::dup(first));
  EXPECT_EQ(child_takes(file_), Child::Refused);
  const int third = open_file();
  EXPECT_TRUE(lock_held(third));
  ::close(third);

  // The hold ends with the holder's open file: the next one takes it.
  ::close(first);
  EXPECT_EQ(child_takes(file_), Child::Took);
  const int next = open_file();
  EXPECT_EQ(take(file_, next), Taken::Held);
  ::close(next);
}

TEST_F(FileLockTest, AFileMovedBeforeItsLockIsTakenIsGivenBack) {
  const int fd = open_file();
  fs::rename(file_, dir_ / "moved.mod");
  std::ofstream(file_) << "NEW\n";
  EXPECT_EQ(take(file_, fd), Taken::Moved);
  // Closed, so the moved file is not left held by this process.
  EXPECT_FALSE(is_open(fd));
  EXPECT_EQ(child_takes((dir_ / "moved.mod").string()), Child::Took);
}

}  // namespace
}  // namespace blm::fio::detail
