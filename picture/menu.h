// The menu panel: the column of buttons beside the drawing area. Device
// window 6 carries the view and miscellaneous action buttons, the built-in
// command buttons and the "Select:" rows of the pick classes; window 7 the
// quick-command groups of program control and the learned buttons. Every
// pickable row lies inside the pick names (pick id, entry number), or
// (4081, class number) for a "Select:" row, so that a pick on the panel
// reaches the interaction loop.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Pick ids of the panel's rows.
namespace pick_id {
inline constexpr std::int32_t pan = 4074, default_view = 4076, z_axis = 4077, y_axis = 4078,
                              x_axis = 4079, select = 4081, info = 4084, learn = 4086,
                              rotate = 4087, zoom_in = 4089, zoom_fit = 4090, pick_list = 4091,
                              refresh = 4092, command = 4093, alternative = 4094;
}

// A group of window 7, only once the built-in entries are complete: KIND 1
// a separator, 2 a separator and the heading TEXT, 3 the heading TEXT.
void MNUGRP(std::string_view text, std::int32_t kind);
// A command button LABEL (8 characters) carrying NLINES command lines (80
// characters each): in window 6 while the quick-command mark is 0, else in
// window 7. A full panel (60 entries, 200 lines) refuses it with a message;
// the result says whether it was added.
bool MNUBUT(std::string_view label, std::span<const std::string> lines, std::int32_t nlines);
// An action button (window 6).
void add_action(std::string_view label, std::int32_t id);
// Quick-command mark := the number of entries.
void mark_quick_commands();
// Redraws both panel windows; ends with device window 3 and the main
// picture buffer selected.
void DRWMNU();
// Command-text line N of the panel (80 characters).
std::string_view panel_line(std::int32_t n);

}  // namespace blm
