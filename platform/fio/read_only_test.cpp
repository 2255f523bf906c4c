#include "platform/fio/read_only.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fio/fio.h"
#include "platform/fio/rawfile.h"

namespace blm::fio {
namespace {

namespace fs = std::filesystem;

class ReadOnlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("read_only_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    forget_read_only();
  }
  void TearDown() override {
    forget_read_only();
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void make(const std::string& name, const std::string& text = "NODE 1 0 0 0\n") {
    std::ofstream(path(name)) << text;
  }
  std::string text(const std::string& name) const {
    std::ifstream in(path(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

// One file by its names: a hard link, a symbolic link and another spelling
// are the file; a name that does not exist is the same only as its own path.
TEST_F(ReadOnlyTest, SameFileByIdentityElseByPath) {
  make("RUN.JNL");
  make("OTHER.JNL");
  fs::create_hard_link(path("RUN.JNL"), path("HARD"));
  fs::create_symlink(path("RUN.JNL"), path("SOFT"));
  EXPECT_TRUE(same_file(path("RUN.JNL"), path("HARD")));
  EXPECT_TRUE(same_file(path("RUN.JNL"), path("SOFT")));
  EXPECT_TRUE(same_file(path("RUN.JNL"), path("sub/../RUN.JNL")));
  EXPECT_FALSE(same_file(path("RUN.JNL"), path("OTHER.JNL")));
  EXPECT_FALSE(same_file(path("RUN.JNL"), path("NONE.JNL")));
  EXPECT_TRUE(same_file(path("NONE.JNL"), path("sub/../NONE.JNL")));
  EXPECT_FALSE(same_file(path("NONE.JNL"), path("NONE2.JNL")));
  EXPECT_FALSE(same_file("", path("RUN.JNL")));
}

// A marked file is refused by every open that writes, under any name, and
// still read; other files are written as before.
TEST_F(ReadOnlyTest, OpensThatWriteAreRefused) {
  make("RUN.JNL");
  fs::create_hard_link(path("RUN.JNL"), path("HARD"));
  keep_read_only(path("RUN.JNL"));
  EXPECT_TRUE(is_read_only(path("HARD")));
  EXPECT_FALSE(is_read_only(path("HARD.bak")));
  const auto open_as = [&](const std::string& name, std::string_view status, std::string_view action,
                           bool staged = false, std::string_view position = "ASIS") {
    const std::string file = path(name);
    OpenSpec spec;
    spec.file = file;
    spec.status = status;
    spec.action = action;
    spec.staged = staged;
    spec.position = position;
    const std::int32_t st = open(40, spec);
    close(40, Disposition::Keep);
    return st;
  };
  EXPECT_EQ(open_as("HARD", "REPLACE", "WRITE", true), kDuplicateFile);
  EXPECT_EQ(open_as("HARD", "UNKNOWN", ""), kDuplicateFile);
  EXPECT_EQ(open_as("HARD", "OLD", "READWRITE"), kDuplicateFile);
  EXPECT_EQ(open_as("HARD", "OLD", "", false, "APPEND"), kDuplicateFile);
  EXPECT_EQ(open_as("RUN.JNL", "OLD", "WRITE"), kDuplicateFile);
  EXPECT_EQ(open_as("RUN.JNL", "OLD", "READ"), kOk);
  EXPECT_EQ(open_as("RUN.JNL", "OLD", ""), kOk);
  EXPECT_EQ(text("RUN.JNL"), "NODE 1 0 0 0\n");
  RawFile raw;
  EXPECT_EQ(raw.open(path("HARD"), true), kDuplicateFile);
  EXPECT_EQ(open_as("OTHER", "NEW", "WRITE"), kOk);
  EXPECT_TRUE(fs::exists(path("OTHER")));
  // A device read as a command file stays writable.
  keep_read_only("/dev/null");
  EXPECT_FALSE(is_read_only("/dev/null"));
}

}  // namespace
}  // namespace blm::fio
