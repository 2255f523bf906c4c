// Internals of the pen-plotter driver family (HP-GL), shared by its set-up
// and dialogue (setup.cpp) and its drawing commands (draw.cpp).
//
// One body serves five driver numbers; the model comes from the device
// code. Output goes to the descriptor given as option 1, a plotter line or a
// file. With a live plotter (file mode off) the driver reads its replies and
// waits for it; every read and every wait has a time-out, after which the
// driver says so once and goes on without replies.
//
// Coordinates go out in one of three modes: absolute (the next point with
// "PA"), start list (the next point begins a "PR" list) and in list (the
// next point continues it). A command put between two points turns "in
// list" into "start list".
#pragma once

#include <array>
#include <cstdint>

#include "graphics/drivers/plotter/hpgl.h"

namespace blm::plotter {

enum class Mode { absolute, start_list, in_list };

struct PlotterState {
  // --- device and dialogue ----------------------------------------------------
  hpgl::Stream out;
  std::int32_t unit = 1;
  std::int32_t model = 0, pens = 0;
  bool file_mode = false;
  std::int32_t paper = 4;
  bool page_feed = false;
  bool fill = false;
  bool fixed_pattern = false;
  bool on = false;
  bool answering = true;  // false after a dialogue time-out
  std::array<std::int32_t, 80> reply{};
  std::int32_t reply_count = 0;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // hard-clip limits
  float S = 7649, xoff = 0, yoff = 0;
  float xr = 1, yr = 1, metres = 0.000025f;  // metres per NDC unit after page set-up
  bool page_pending = false, attr_pending = false, pen_pending = false;
  bool manual_pen = false;
  std::int32_t dig_x = 0, dig_y = 0, dig_pen = 0;
  std::array<std::int32_t, 12> charset{};  // by language 1..11
  std::int32_t picture_open = 0;
  std::int32_t language = 2;
  std::int32_t error = 0;  // pending driver error
  bool ready = false;

  // --- drawing state ------------------------------------------------------------
  std::array<float, 4> viewport{1, 0.5f, 1, 0.5f}, window{1, 0.5f, 1, 0.5f};
  bool valid = false;
  float sx = 0, sy = 0, ox = 0, oy = 0;
  float psx = 7649, psy = 7649;  // plot size in x and y
  float cx = 0, cy = 0;          // current point
  std::int32_t icx = 0, icy = 0;
  float ax = 0, ay = 0, bx = 0, by = 0;
  std::int32_t pen_down = 0;
  Mode mode = Mode::absolute;
  std::int32_t lx = 0, ly = 0;  // last point sent
  std::int32_t move_state = 0;
  std::int32_t LS = 1;
  std::int32_t last_type = -1;  // none
  float factor = 2.0f;          // pattern length factor
  float width = 1.0f, width_at_type = 1.0f;
  std::int32_t selected = 1, current = -1;
  float marker = 80.0f;
  float wfrac = 0.67f, hfrac = 0.5f;
  hpgl::Lettering lettering;
  float es1 = 0, es2 = 0, slant = 0;
  bool symbols = false;
  std::int32_t last_set = -1;
};

PlotterState& state();

// --- set-up and dialogue (setup.cpp) -------------------------------------------
void plotter_on();
void plotter_off();
// Reads one reply line and parses it; the result as the dialogue defines it.
std::int32_t read_reply();
// The operator changes paper or pen, or positions the pen, and presses enter.
void operator_wait();
void page_change();
void page_setup();
void pause(std::int32_t ms);
// Unit 1 (a plotter between terminal and computer): off after a request
// that talked to it outside a picture segment.
void off_after_request();

// --- drawing (draw.cpp) ----------------------------------------------------------
void reset_drawing();
void transformation();
void point_out(std::int32_t x, std::int32_t y, std::int32_t pen);
// A command between two points ends the list in progress.
void end_list();
void attribute_flush();
void line_type();
void execute();

// Test hooks: the pause service and the time-out of the dialogue in
// milliseconds (replies; an operator wait or status poll gets ten times as
// long). nullptr and 0 restore the defaults.
void set_dialogue_hooks(void (*sleep)(std::int32_t), std::int32_t time_out_ms);

}  // namespace blm::plotter
