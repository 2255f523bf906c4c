// Test support for the file, banner, print and record routines: a clean
// state, a fixed clock (13 December 2026, 18:30:05.250), fixed host texts and
// a folder of its own per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "runtime/options/options.h"
#include "runtime/util/filestate.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm::testing {

namespace fs = std::filesystem;

inline fio::DateTime fixed_clock() { return {2026, 12, 13, 18, 30, 5, 250}; }

inline std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_text(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fio::reset();
    fio::set_clock(fixed_clock);
    reset_util_state();
    reset_util_file_state();
    reset_control_seam();
    ResetArgStore();
    auto& st = util_file_state();
    st.computer = "PCNAME";
    st.processor = "8664";
    st.windows = "Linux 6.1 [0]";
    st.user = "engineer";
    st.account = "";
    st.machine = 12345;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("blm_rtfiles_") + std::to_string(::getpid()) + "_" + info->test_suite_name() +
            "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prefix_ = dir_.string() + "/";
  }
  void TearDown() override {
    fio::reset();
    fs::remove_all(dir_);
  }
  fs::path path(const std::string& name) const { return dir_ / name; }
  std::vector<std::string> lines_of(const std::string& name) {
    fio::flush_all();
    return read_lines(path(name));
  }

  fs::path dir_;
  std::string prefix_;
};

// The same, with the test's folder as the current folder, and the prefix
// of the names that the units open relative to it: a full name longer than
// 255 characters is refused, and the folder's own name may be long.
class FileTestInDir : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    prefix_ = "./";
  }
  void TearDown() override {
    fs::current_path(cwd_);
    FileTest::TearDown();
  }
  fs::path cwd_;
};

}  // namespace blm::testing
