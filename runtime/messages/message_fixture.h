// Test fixture of the message library: the standard output unit and the
// message log go to files of their own per test, and a recording control
// seam stands in for the shell's window, the command log, the error box and
// the windup. The recording seam also writes what it sees to a file, so
// that what a child process of a death test did can be read afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm::testing {

namespace fs = std::filesystem;

inline constexpr std::int32_t kOutUnit = 20;   // standard output unit
inline constexpr std::int32_t kLogUnit = 21;   // message log
inline constexpr std::int32_t kSeamUnit = 22;  // what the recording seam saw

inline std::string trimmed(std::string_view s) {
  return std::string(s.substr(0, static_cast<std::size_t>(LENTRM(s))));
}

struct Recorder {
  bool window_exists = true;
  std::vector<std::string> command_log;  // as the command log writes them
  std::vector<std::string> window;
  std::vector<std::string> boxes;  // "kind:text"
  int windups = 0;
};

inline Recorder& recorder() {
  static Recorder r;
  return r;
}

inline void seam_note(const std::string& line) { fio::write_record(kSeamUnit, line); }

inline std::int32_t rec_have_msg_win(std::int32_t& flag) {
  flag = recorder().window_exists ? 1 : 0;
  return flag;
}
inline void rec_write_msg_win(std::string_view text) {
  recorder().window.emplace_back(text);
  seam_note("WINDOW:" + std::string(text));
}
// The command log puts "%% " in front of the first 77 characters of a
// kind-2 line.
inline void rec_log_msg_line(std::int32_t kind, std::string_view text) {
  const std::string line = trimmed("%% " + std::string(text.substr(0, 77)));
  recorder().command_log.push_back(kind == 2 ? line : "kind " + std::to_string(kind));
  seam_note("LOG:" + line);
}
inline void rec_show_msg_box(std::int32_t kind, std::string_view text) {
  recorder().boxes.push_back(std::to_string(kind) + ":" + std::string(text));
  seam_note("BOX:" + std::to_string(kind) + ":" + std::string(text));
}
// First entry of the windup protocol, marking itself on the output unit.
inline void rec_windup() {
  ++recorder().windups;
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  fio::write_record(out, "WINDUP");
  SETWIP();
}

inline std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline const std::vector<std::string>& walkback() {
  static const std::vector<std::string> w = {
      "        ",
      "        ",
      " %PROGRAM WALKBACK BY UTILON:WALK:",
      " _________________________________",
      "        ",
      " %NOT IMPLEMENTED",
  };
  return w;
}

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fio::reset();
    reset_util_state();
    reset_control_seam();
    recorder() = Recorder{};
    message_state() = MessageState{};
    ControlSeam hooks;
    hooks.HaveMsgWin = rec_have_msg_win;
    hooks.WriteMsgWin = rec_write_msg_win;
    hooks.LogMsgLine = rec_log_msg_line;
    hooks.ShowMsgBox = rec_show_msg_box;
    hooks.WINDUP = rec_windup;
    install_control_seam(hooks);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("blm_msg_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
            info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    open_unit(kOutUnit, "stdout.txt");
    open_unit(kLogUnit, "log.txt");
    open_unit(kSeamUnit, "seam.txt");
    std::int32_t in = 5, out = kOutUnit;
    STDUNT(1, in, out);
    start(kLogUnit);
  }

  void TearDown() override {
    fio::reset();
    reset_control_seam();
    fs::remove_all(dir_);
  }

  // The start-up of program control: NOTIKA (log unit, 5, 4), default
  // level 2, every level to the command log.
  void start(std::int32_t log_unit) {
    std::int32_t nstars = 5, mstaru = 4;
    NOTIKA(log_unit, nstars, mstaru);
    MSGDSU(2);
    MSGPOP(1, -1);
  }

  void open_unit(std::int32_t unit, const char* name) {
    ASSERT_EQ(fio::open(unit, {.file = (dir_ / name).string(), .status = "REPLACE"}), 0);
  }

  std::vector<std::string> lines_of(const char* name) {
    fio::flush_all();
    return read_lines(dir_ / name);
  }
  std::vector<std::string> out_lines() { return lines_of("stdout.txt"); }
  std::vector<std::string> log_lines() { return lines_of("log.txt"); }
  std::vector<std::string> seam_lines() { return lines_of("seam.txt"); }

  // Line LINE of the message buffer without its trailing blanks.
  static std::string buffer_line(std::int32_t line) {
    return trimmed(std::string_view(message_state().buffer).substr(
        static_cast<std::size_t>((line - 1) * 80), 80));
  }

  // The records of an illegal-use report.
  static std::vector<std::string> report(std::string_view routine, std::string_view text,
                                         std::string_view value8,
                                         const std::vector<std::string>& buffer = {}) {
    std::vector<std::string> r = {"***** ILLEGAL USE OF \"NOTIKA\" MODULE *****",
                                  "      SUBROUTINE: " + std::string(routine),
                                  "      " + std::string(text) + " " + std::string(value8)};
    if (buffer.empty()) {
      r.push_back("      MESSAGE BUFFER IS EMPTY.");
    } else {
      r.push_back("      CONTENTS OF MESSAGE BUFFER:");
      for (const std::string& b : buffer) r.push_back(b.empty() ? " " : "      " + b);
    }
    r.push_back(" ");
    return r;
  }

  fs::path dir_;
};

}  // namespace blm::testing
