// Output files: written under a temporary name beside their own, given
// their name only when finished whole, removed otherwise.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"

namespace blm {
namespace {

using namespace grax_test;

class OutputFileTest : public GraxTest {
 protected:
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(plots_)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  void SetUp() override {
    GraxTest::SetUp();
    plots_ = dir_ / "plots";
    fs::create_directories(plots_);
  }
  fs::path plots_;
};

TEST_F(OutputFileTest, TheFileTakesItsNameOnlyWhenFinished) {
  const fs::path name = plots_ / "JACKET.PS";
  { std::ofstream(name) << "the plot of an earlier run\n"; }
  const std::int32_t fd = OpenOutputFile(name.string());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(write_bytes(fd, "%!PS\n"));
  // Beside it, under a temporary name; the earlier file is as it was.
  const std::string temp = output_file_temp_name(fd);
  EXPECT_EQ(fs::path(temp).parent_path(), plots_);
  EXPECT_EQ(fs::path(temp).filename().string().rfind(".JACKET.PS.", 0), 0u) << temp;
  EXPECT_EQ(read_file(name), "the plot of an earlier run\n");
  EXPECT_EQ(read_file(temp), "%!PS\n");
  EXPECT_EQ(output_file_failure(fd), 0);
  EXPECT_EQ(finish_output_file(fd, true), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"JACKET.PS"});
  EXPECT_EQ(read_file(name), "%!PS\n");
  EXPECT_EQ(output_file_temp_name(fd), "");
}

TEST_F(OutputFileTest, AFileNotKeptLeavesNothingAndTheOldOneStands) {
  const fs::path name = plots_ / "JACKET.PS";
  { std::ofstream(name) << "old\n"; }
  const std::int32_t fd = OpenOutputFile(name.string());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(write_bytes(fd, "half a page"));
  EXPECT_EQ(finish_output_file(fd, false), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"JACKET.PS"});
  EXPECT_EQ(read_file(name), "old\n");
}

TEST_F(OutputFileTest, AFileThatCannotBeMadeGivesTheReason) {
  EXPECT_EQ(OpenOutputFile((plots_ / "missing" / "JACKET.PS").string()), -fio::kFileNotFound);
  EXPECT_EQ(OpenOutputFile(""), -fio::kFileNameError);
  EXPECT_TRUE(names().empty());
}

// A write refused part-way (here by a file-size limit, in a child process)
// stays the file's failure whatever comes after it, and the file is not
// given its name.
TEST_F(OutputFileTest, AFailedWriteIsKeptAndTheFileRemoved) {
  const fs::path name = plots_ / "JACKET.PS";
  const auto write_beyond = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::int32_t fd = OpenOutputFile(name.string());
    const bool first = write_bytes(fd, std::string(8192, 'x'));
    const bool later = write_bytes(fd, "y");
    const std::int32_t failure = output_file_failure(fd);
    const std::int32_t finished = finish_output_file(fd, true);
    std::exit(!first && !later && failure == fio::kFileTooLarge && finished == failure && names().empty() ? 0 : 1);
  };
  EXPECT_EXIT(write_beyond(), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(names().empty());
}

// A descriptor that is no output file is closed as it was.
TEST_F(OutputFileTest, OtherDescriptorsAreJustClosed) {
  const std::int32_t fd = ::open((plots_ / "other").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(output_file_failure(fd), 0);
  EXPECT_EQ(CloseFileDesc(fd), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"other"});
}

}  // namespace
}  // namespace blm
