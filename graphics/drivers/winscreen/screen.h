// Internals of the screen driver, shared by its source files.
//
// The driver has three sides, each in a file of its own:
//  - window.cpp: the windows themselves on the window layer, each with a
//    memory bitmap that repaints it, and the translation of the layer's
//    events into the driver's event fields and window statuses;
//  - drwscr.cpp: the entry, the control requests and the device-window
//    requests of the kernel;
//  - input.cpp: the input tools (wait, read, write) and the abort hot key.
//
// Window status: 0 nothing to report; 1 resized; 2 exposed; 10 added while
// a close request is pending (11, 12 the combinations). The close part stays
// until the window is closed; the others are answered by the input wait, a
// show, a move, a resize or a clear.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/drivers/gdi/gdi.h"
#include "platform/gui/gui.h"

namespace blm::wscr {

inline constexpr std::int32_t kWindows = 30;

struct WindowRecord {
  // Window side.
  gui::WindowId handle = 0;
  std::optional<gui::Bitmap> memory;
  std::int32_t paint_background = 0;  // -3..256
  std::int32_t status = 0;
  std::int32_t cursor = -1;           // -1 none chosen by the program, else 0..16
  std::int32_t stored_xmax = 0, stored_ymax = 0;
  // Instruction side.
  std::int32_t kind = 0;    // 0 none, 1 top-level, 2 child, 3 foreign child, 4 adopted
  std::int32_t parent = 0;  // kind 2: window number; kind 3: minus the foreign handle
  std::int32_t xmax = 0, ymax = 0;
  float S = 1;
  std::int32_t background = 0;
  std::int32_t clear_mark = 1;
};

struct InputState {
  std::vector<std::int32_t> list{1};
  bool single = true;
  bool sampling = false;
  // Pick tool.
  std::int32_t echo_type = -1, echo_variant = 0;
  bool aperture_set = false;
  float aperture_w = 0, aperture_h = 0;
  bool fixed_pick = false;
  float fixed_x = 0, fixed_y = 0;
  std::int32_t fixed_window = 0;
  bool pick_polygon = false;
  std::vector<float> polygon;  // x, y pairs, at most 100 points
  std::array<std::int32_t, 5> pick_result{};  // [1..4]
  float pick_x = 0, pick_y = 0;
  bool waited = false, sampled = false, found = false;
  std::int32_t pick_window = 0;
  // Locators.
  std::int32_t echo = 0;
  bool start_set = false;
  float start_x = 0, start_y = 0;
  bool motion_report = false, press_report = false;
  std::array<std::int32_t, 5> loc_result{};
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  std::int32_t input_window = 0;
  bool button_down = false;
  // Tool 2: the position of the picture's text line, kept for its reader.
  float line_x = 0, line_y = 0;
  // Rubber band on the screen (never in a memory bitmap).
  bool band = false;
  std::int32_t band_kind = 0, band_window = 0;
  gui::Point band_start, band_end;
};

struct ScreenState {
  gui::WindowSystem* ws = nullptr;
  std::array<WindowRecord, kWindows + 1> win{};  // win[0] is not used
  gdi::Primitives out;
  gdi::Drawing draw{gdi::Drawing::Kind::screen, out};
  bool initialised = false;
  std::int32_t error = 0;

  // Window side, driver-wide.
  std::intptr_t main_window = 0, instance = 0;
  gui::WindowId hot_window = 0;
  bool hot_registered = false;
  std::int32_t hot_value = 0;
  bool window_events = false;
  std::int32_t selected = 0;  // window whose surfaces the primitives draw on
  std::int32_t event_code = 0, event_value = 0;
  gui::Point mouse;
  gui::WindowId event_handle = 0;
  std::int32_t event_window = 0;
  bool left_down = false, right_down = false;
  bool light = true;
  std::int32_t colour_request = 0;

  // Instruction side.
  std::int32_t current = 1;
  std::int32_t active = -1;
  std::int32_t screen_xmax = 0, screen_ymax = 0, screen_mm = 0;
  std::int32_t highest_redefinable = 0;
  std::int32_t colour_flag = 0;
  std::int32_t inquiry_window = 1;
  std::int32_t language = 0;

  InputState in;
};

ScreenState& state();

// --- window side (window.cpp) ---------------------------------------------
// Screen size and colours; false when there is no window layer.
bool initialise_screen(std::int32_t colour_request, std::int32_t background_mode);
// The window parameter block of the instruction side.
struct WindowBlock {
  std::array<std::int32_t, 13> word{};  // word[1..12]
};
// Creates window N; false (and the layer's reason in REASON) when the
// window layer refused it.
bool create_window(std::int32_t n, std::int32_t kind, std::intptr_t parent, const WindowBlock& block,
                   const std::string& title, std::string& reason);
void select_window(std::int32_t n);
// Operation CODE of the window side on window N (1 close, 4 show, 6 raise,
// 7 move, 8 resize, 9 nothing).
void window_operation(std::int32_t code, std::int32_t n, std::int32_t a, std::int32_t b);
// Client extents of window N (or of the foreign window HANDLE when N is 0);
// STORE keeps them as the record's stored extents.
void client_extents(std::int32_t n, gui::WindowId handle, bool store, std::int32_t& xmax,
                    std::int32_t& ymax);
std::int32_t clear_window(std::int32_t n);
// Data request 911 / 912 (other codes: error 411).
void window_data(std::int32_t code, std::int32_t w1, std::int32_t w2);
// The window procedure: records what event E means.
void dispatch(const gui::Event& e);
// Number of the device window with HANDLE, 0 when none.
std::int32_t window_of(gui::WindowId handle);
// Sets the cursor of window N from code C (0..16) on the window layer.
void show_cursor(std::int32_t n, std::int32_t c);
// Windows whose handles the layer no longer knows are marked destroyed.
void note_destroyed();

// --- instruction side (drwscr.cpp) --------------------------------------
void activate(std::int32_t w, bool reread);
// Extents of window number P (negative: foreign window -P; 0: the screen).
void extents_of(std::int32_t p, bool force, std::int32_t& xmax, std::int32_t& ymax);
bool exists(std::int32_t n);

// --- input (input.cpp) ----------------------------------------------------
void input_reset();
void input_wait();
void input_read(std::int32_t r);
void input_write(std::int32_t r);
void remove_from_list(std::int32_t n);

}  // namespace blm::wscr
