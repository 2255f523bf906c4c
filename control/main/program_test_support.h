// Test support for start-up, the model file, SET, the command loop and the
// windup: the whole program set up as at start-up inside a fresh temporary
// folder (the current folder while the test runs), with the terminal read
// from a file, the standard output written to a file and the message
// window recorded.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlvalues.h"
#include "control/main/mainloop.h"
#include "control/main/modelfile.h"
#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "control/main/startup.h"
#include "control/main/windup.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/print/print.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm::program_test {

// File and message-window helpers shared with the command-input tests.
using cmdin_test::have_window;
using cmdin_test::read_file;
using cmdin_test::read_lines;
using cmdin_test::write_lines;
using cmdin_test::write_window;

// True when some line holds TEXT.
inline bool has_line(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// In a death test's child: what goes to the standard output unit goes to
// standard error, where the test can see it.
inline void output_to_stderr() {
  fio::close(fio::kStdOut);
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

// Every state block of the program back to its load-time values.
inline void reset_program() {
  fio::reset();
  reset_control_seam();
  reset_input_seam();
  reset_callif_state();
  ResetArgStore();
  reset_util_state();
  message_state() = MessageState{};
  reset_program_seam();
  reset_model_file_state();
  reset_command_roads();
  reset_command_handlers();
  clear_termination_request();
  cmdin_test::window() = cmdin_test::Window{};
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("blmprog-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    reset_program();
  }

  void TearDown() override {
    fio::reset();
    reset_program();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // Start-up as the program entry does it, with OPTIONS behind the default
  // option string: the argument store, the identification routines, every
  // library's set-up. The terminal reads "terminal.txt" (see type()), the
  // standard output goes to "stdout.txt".
  void start(std::string_view options) {
    // Each start is a run of its own on a fresh name: a mark that an
    // earlier run of the test left (a death test's child keeps its new
    // model's mark, as any run that does not end well does) goes first.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().extension() == ".READ") std::filesystem::remove(e.path());
    write_lines(path("terminal.txt"), typed_);
    open_unit(fio::kStdIn, "terminal.txt", "OLD");
    open_unit(fio::kStdOut, "stdout.txt", "REPLACE");
    const std::string name = "BELMOKAR";
    const std::string all = BuildOptionString("LINE", name, options);
    const StrArg argv[2] = {StrArg(name), StrArg(all)};
    InitArgs(StrArg(name), 2, argv);
    ControlSeam hooks;
    hooks.WINDUP = WINDUP;
    hooks.HaveMsgWin = have_window;
    hooks.WriteMsgWin = write_window;
    install_control_seam(hooks);
    install_hooks();
    REGVER();
    BLMINI();
  }

  // Test doubles of the higher layers, installed by start() before the
  // libraries are set up.
  virtual void install_hooks() {}

  // Lines the terminal will give, set before start().
  void type(std::vector<std::string> lines) { typed_ = std::move(lines); }

  // Opens the model file as the main program does; the status.
  std::int32_t open_model() {
    std::int32_t supno = 0, formatted = 0, status = 0;
    OPNMOD(1, supno, formatted, status);
    supno_ = supno;
    return status;
  }

  // A run ended without saving: every unit closed as the process end would
  // leave them, the database's buffers dropped unwritten.
  void die() {
    fio::reset();
    ARCHON(4, 4, 4, 4, 4, 8);
  }

  // Another run in the same folder: the program state reset, the same
  // terminal lines.
  void restart(std::string_view options) {
    fio::reset();
    reset_program();
    start(options);
  }

  std::filesystem::path path(std::string_view name) const { return dir_ / name; }

  std::vector<std::string> out_lines() {
    fio::flush_all();
    return read_lines(path("stdout.txt"));
  }

  std::vector<std::string> file_lines(std::string_view name) {
    fio::flush_all();
    return read_lines(path(name));
  }

  static std::int32_t int_slot(std::int32_t slot) {
    std::int32_t value = 0, status = 0;
    float unused = 0.0f;
    GDBVDT(value, slot, unused, 0, status);
    EXPECT_EQ(status, 0);
    return value;
  }

  static float real_slot(std::int32_t slot) {
    std::int32_t unused = 0, status = 0;
    float value = 0.0f;
    GDBVDT(unused, 0, value, slot, status);
    EXPECT_EQ(status, 0);
    return value;
  }

  std::int32_t supno_ = 0;

 private:
  void open_unit(std::int32_t unit, std::string_view name, std::string_view status) {
    const std::string file = path(name).string();
    fio::OpenSpec spec;
    spec.file = file;
    spec.status = status;
    ASSERT_EQ(fio::open(unit, spec), fio::kOk);
  }

  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
  std::vector<std::string> typed_;
};

}  // namespace blm::program_test
