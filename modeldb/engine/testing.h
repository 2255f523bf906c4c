// Test support for the engine's tests: a fresh engine and message library,
// the lines the message router sends to the message window, and model files
// in a folder of their own per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "modeldb/engine/engine.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace blm::enginetest {

inline std::vector<std::string>& window_lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline std::string all_window_text() {
  std::string all;
  for (const auto& l : window_lines()) all += l + "\n";
  return all;
}

// Message lines go to the window (kept for the test) and to standard error,
// so that death tests can match the report of a system error.
inline void install_message_window() {
  ControlSeam seam;
  seam.HaveMsgWin = [](std::int32_t& flag) -> std::int32_t {
    flag = 1;
    return 1;
  };
  seam.WriteMsgWin = [](std::string_view text) {
    window_lines().emplace_back(text);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  };
  seam.ShowMsgBox = [](std::int32_t, std::string_view) {};
  reset_control_seam();
  install_control_seam(seam);
}

inline void start_libraries() {
  fio::reset();
  message_state() = MessageState{};
  std::int32_t nstars = 5, mstaru = 5;
  NOTIKA(0, nstars, mstaru);
  MSGDSU(2);
  install_message_window();
  window_lines().clear();
}

inline void start_engine(std::int32_t buffers = 150) {
  std::int32_t n = buffers;
  FSSIZE(1, n);
  ARCHON(4, 4, 4, 4, 4, 8);
}

// A folder for this test's files, removed at the end.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("blm_engine_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Opens FILE as a model file on UNIT (65,536-byte direct-access records).
inline std::int32_t open_model(std::int32_t unit, const std::string& file,
                               std::string_view status = "UNKNOWN") {
  fio::OpenSpec request;
  request.file = file;
  request.status = status;
  request.access = "DIRECT";
  request.form = "UNFORMATTED";
  request.recl = kPageBytes;
  return fio::open(unit, request);
}

inline std::vector<char> file_bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(std::filesystem::file_size(file));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Word W (from 1) of record R of FILE, little-endian.
inline std::int32_t file_word(const std::vector<char>& bytes, std::int32_t r, std::int32_t w) {
  const std::size_t at = static_cast<std::size_t>(r - 1) * kPageBytes + static_cast<std::size_t>(w - 1) * 4;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return static_cast<std::int32_t>(v);
}

// A new model file on UNIT with its main directory current.
inline void new_model(std::int32_t unit, const std::string& file) {
  ASSERT_EQ(open_model(unit, file, "REPLACE"), 0);
  std::int32_t status = -99;
  NITFIL(unit, -1, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(NEWDIR(unit, -1, -1, status), 1);
  ASSERT_EQ(status, 0);
  std::int32_t value = 0, prev = 0, next = 0;
  CURDIR(unit, -1, 1, value, prev, next, status);
  ASSERT_EQ(status, 0);
}

// Fixture: fresh libraries and engine, a temporary folder, unit 10.
class EngineTest : public ::testing::Test {
 public:
  static constexpr std::int32_t kUnit = 10;

 protected:
  void SetUp() override {
    start_libraries();
    start_engine(buffers());
    // A run's hooks outlive the engine's set-up; one test's run is not the next's.
    set_save_point_tag(nullptr);
    set_rollback_hook(nullptr);
  }
  void TearDown() override {
    fio::reset();
    reset_control_seam();
  }
  virtual std::int32_t buffers() const { return 150; }
  // A new model file "model.mod" with its main directory current.
  void fresh_model() { new_model(kUnit, dir_.file("model.mod")); }
  std::int32_t define(std::int32_t type, std::int32_t f0, std::int32_t f1, std::int32_t f2,
                      std::int32_t keys) {
    std::int32_t status = -99;
    NEWTYP(type, 1, f0, f1, f2, 0, keys, 0, status);
    return status;
  }
  std::int32_t make(std::int32_t type, std::int32_t n) {
    std::int32_t status = -99;
    const std::int32_t p = NEWDAT(type, n, status);
    EXPECT_EQ(status, 0);
    return p;
  }
  // Field I of an instance (BUFDAT and the field getter).
  std::int32_t get(std::int32_t type, std::int32_t p, std::int32_t i) {
    std::int32_t off = 0, len = 0, v = 0;
    BUFDAT(type, p, off, len);
    GEINVA(off, i, len, v);
    return v;
  }
  void put(std::int32_t type, std::int32_t p, std::int32_t i, std::int32_t v) {
    std::int32_t off = 0, len = 0;
    BUFDAT(type, p, off, len);
    PUINVA(off, i, len, v);
  }
  TempDir dir_;
};

}  // namespace blm::enginetest
