// Test support of pictures on the headless screen: the window layer made
// headless with its PNG files in a folder of the test and the picture
// module started on the screen through the real kernel.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/grax_test_support.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picture_test_support.h"
#include "picture/png_test_support.h"
#include "platform/gui/gui.h"
#include "runtime/maths/testing_messages.h"

namespace blm::screen_picture {

namespace fs = std::filesystem;

// The real kernel with the headless screen: windows saved in the folder
// "screen" of the test's folder, the picture module started with the
// screen as its display and opened.
class ScreenPictureTest : public grax_test::GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    testing_messages::start();
    screens_ = dir_ / "screen";
    fs::create_directories(screens_);
    gui::HeadlessSetup setup;
    setup.png_folder = screens_.string();
    gui::install_window_system(gui::make_headless(setup));
    reset_kernel_port();
    picture_test::start_module(72);
    INIDEV(0);
  }
  void TearDown() override {
    RELDEV(0);
    gui::install_window_system(nullptr);
    testing_messages::stop();
    GraxTest::TearDown();
  }

  // The screen released, so that its window is saved; the window's PNG.
  fs::path finish() {
    RELDEV(0);
    return screens_ / gui::window_file_name(1);
  }

  // Surface units per pixel of the screen, across and up.
  static std::array<float, 7> device_data() {
    std::array<float, 7> r{};
    grax().DATDEV({}, 0, r, 7);
    return r;
  }

  fs::path screens_;
};

}  // namespace blm::screen_picture
