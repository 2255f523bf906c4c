// Progress display of long runs (the interface-file writer and reader): a
// bar with the writer's text in the prompt line of the picture window, or,
// in a terminal run, a one-line bar on standard error. The writers call it
// for every record; it draws only at every hundredth part of the total and
// only for totals above the threshold.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// MODE 1 starts (COUNT := 1, MODE := 2), 2 counts a record (COUNT + 1), 3
// ends (the bar disappears), 4 draws anew and counts (MODE := 2); MODE 11
// to 14 are the same drawn lower in the prompt line. COUNT and MODE advance
// whether or not anything is drawn.
void PRGBAR(std::string_view text, std::int32_t& count, std::int32_t total, std::int32_t threshold,
            std::int32_t& mode);

// Where the terminal bar goes: SINK receives each new state of the line
// (carriage return first); null goes back to standard error when it is a
// terminal.
using ProgressSink = void (*)(std::string_view line);
void set_progress_sink(ProgressSink sink);

}  // namespace blm
