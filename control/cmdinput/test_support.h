// Test support for the command-input library: a clean library over files in
// a temporary folder, with the message window recorded.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm::cmdin_test {

// The 32 command words of the command loop, in its order.
inline const std::vector<std::string> kCommandWords = {
    "NODE",       "MASS-ON-NODE", "INITIAL-CONDITION", "ELEMENT", "DEFINE",   "GENERATE",
    "PROPERTY",   "TRANSFORMATION", "BOUNDARY",        "LINEAR-DEPENDENCY", "LOAD", "COPY",
    "CHANGE",     "RENUMBER",     "PRINT",             "DISPLAY", "LABEL",    "ROTATE",
    "ZOOM",       "PLOT",         "READ",              "WRITE",   "SET",      "ALIGN",
    "RE-DISPLAY", "ADD-DISPLAY",  "SPLIT",             "CREATE",  "ASSIGN",   "DELETE",
    "#",          "EXIT"};

// Standard input taken from the descriptor IN (which the object closes)
// and standard output written to the file OUT while the object lives. The
// record run time is reset on both sides, so that nothing it buffered of
// either connection crosses over.
class Redirected {
 public:
  Redirected(int in, const std::string& out) {
    std::fflush(stdout);
    fio::reset();
    saved_in_ = ::dup(0);
    saved_out_ = ::dup(1);
    ::dup2(in, 0);
    ::close(in);
    const int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fo, 1);
    ::close(fo);
  }
  ~Redirected() {
    fio::flush_all();
    fio::reset();
    std::fflush(stdout);
    ::dup2(saved_in_, 0);
    ::dup2(saved_out_, 1);
    ::close(saved_in_);
    ::close(saved_out_);
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int saved_in_ = -1;
  int saved_out_ = -1;
};

// Lines written to the message window, and whether they also go to the
// standard output unit (as the headless shell shows them).
struct Window {
  std::vector<std::string> lines;
  bool to_stdout = false;
};

inline Window& window() {
  static Window w;
  return w;
}

inline std::int32_t have_window(std::int32_t& flag) {
  flag = 1;
  return 1;
}

inline void write_window(std::string_view text) {
  window().lines.emplace_back(text);
  if (window().to_stdout) fio::write_record(fio::kStdOut, text);
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void write_lines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

// The library set up with the terminal unit reading a script file and
// prompts going to a file, messages recorded, journalling to a log file.
class CmdInputTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kTerminal = 20;
  static constexpr std::int32_t kPrompts = 21;
  static constexpr std::int32_t kLog = 22;
  static constexpr std::int32_t kFile = 23;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("cmdin-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    fio::reset();
    reset_control_seam();
    reset_input_seam();
    reset_callif_state();
    ResetArgStore();
    message_state() = MessageState{};
    std::int32_t nstars = 5;
    std::int32_t mstaru = 4;
    NOTIKA(0, nstars, mstaru);
    MSGDSU(2);
    MSGPOP(1, -1);
    window() = Window{};
    ControlSeam hooks;
    hooks.HaveMsgWin = have_window;
    hooks.WriteMsgWin = write_window;
    install_control_seam(hooks);
    fio::OpenSpec out;
    const std::string prompts = path("prompts.txt").string();
    out.file = prompts;
    out.status = "REPLACE";
    ASSERT_EQ(fio::open(kPrompts, out), fio::kOk);
    VOKINI(10, 10000000, kTerminal, kPrompts);
  }

  void TearDown() override {
    fio::reset();
    reset_control_seam();
    reset_input_seam();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path path(std::string_view name) const { return dir_ / name; }

  // Opens a file of LINES for reading on UNIT.
  void open_script(std::int32_t unit, std::string_view name, const std::vector<std::string>& lines) {
    write_lines(path(name), lines);
    fio::close(unit);
    const std::string file = path(name).string();
    fio::OpenSpec spec;
    spec.file = file;
    spec.status = "OLD";
    ASSERT_EQ(fio::open(unit, spec), fio::kOk);
  }

  // LINES typed at the terminal.
  void type(const std::vector<std::string>& lines) { open_script(kTerminal, "terminal.txt", lines); }

  // The command log opened on kLog and journalling on.
  void open_log(std::string_view name = "run.jnl") {
    const std::string file = path(name).string();
    fio::OpenSpec spec;
    spec.file = file;
    spec.status = "REPLACE";
    ASSERT_EQ(fio::open(kLog, spec), fio::kOk);
    LOGSET(kLog);
    JOURON();
  }

  std::vector<std::string> log_lines(std::string_view name = "run.jnl") {
    fio::flush_all();
    return read_lines(path(name));
  }

  std::vector<std::string> prompts() {
    fio::flush_all();
    return read_lines(path("prompts.txt"));
  }

  // Lines shown in the message window since the last call.
  std::vector<std::string> shown() {
    std::vector<std::string> lines = std::move(window().lines);
    window().lines.clear();
    return lines;
  }

  // Reads the first word of the input as a command word, the command then
  // going on with its parameters.
  static void read_word() {
    std::int32_t help = 0;
    GETPAR("#", help);
    cmdin_state().CMDSTA = 0;
    TRMNAT();
  }

  // The journalled command line so far.
  static std::string journal() {
    const CmdInputState& s = cmdin_state();
    return s.LOGBUF.substr(0, static_cast<std::size_t>(std::max(s.LOGLEN, 0)));
  }

  static std::string token() {
    const CmdInputState& s = cmdin_state();
    return s.TOKBUF.substr(0, static_cast<std::size_t>(std::max(s.TOKLEN, 0)));
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace blm::cmdin_test
