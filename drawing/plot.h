// PLOT: a hardcopy of the model on the plot format's device, into the plot
// file that device writes, with a title block on every page; the screen
// picture is drawn again afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// PICTURE_CURRENT: the command loop's flag of a current picture; EYE_SAVED
// and SAVED_EYE: the display state's saved eye direction, given back (and
// the flag cleared) by PLOT ALL.
//
// The plot file is opened by the first PLOT, takes one page per plot and is
// finished (finish_plot_file) when the run ends or SET PLOT changes the
// file or format. A plot that fails to reach its file, or that is
// interrupted, ends the file at once: it is removed, and a plot after it
// starts a new one.
void PLOTCM(std::int32_t picture_current, std::int32_t& eye_saved, float* saved_eye);

// Ends the open plot file, if any: the plot format's device released, then
// the file given its name (KEEP) or removed. A write, close or rename that
// failed is said with the file's name and the system's reason, the file is
// removed and the run ends with exit code 1. True when the file has its name.
bool finish_plot_file(bool keep);

// The title block in unit S (plot width in surface units) into the open
// picture segment: frame, texts, date, time, scale (SCALE the value, 1 : n
// when ROUNDED), super-element values and load case (printed when
// positive), TEXTS (at most 4 drawn), suite, program and version. LAYOUT 1
// is upright, 0 turned a quarter. AXES receives the position and size of
// the axes symbol, AREA the model area (x0, x1, y0, y1), in surface units.
void PLTTIT(float s, float scale, std::int32_t rounded, std::int32_t super_type,
            std::int32_t super_index, std::int32_t super_level, std::int32_t load_case,
            std::span<const std::string> texts, std::int32_t count, std::string_view suite,
            std::string_view program, std::string_view version, std::int32_t layout,
            std::array<float, 3>& axes, std::array<float, 4>& area);

}  // namespace blm
