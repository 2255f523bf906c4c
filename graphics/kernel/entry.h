// Entry check and start-up of the graphics kernel. Every API routine begins
// with ENTCHK(routine number, state level) and returns at once on 0.
//
// State levels: -1 nothing checked; 0 a picture segment must be open; 1 a
// current device must exist; 2 a current device, and an open segment is
// ended (error 7); 3 an open segment is ended (no device needed).
#pragma once

#include <cstdint>

namespace blm {

// Called once by program start-up: clears the first-use flags and starts
// the library.
void GRAX();
// 1 = go on, 0 = the caller returns at once.
std::int32_t ENTCHK(std::int32_t routine, std::int32_t level);
// Start-up defaults of every item of the state block.
void GDEFLT();

// Argument number of the running routine for error reports.
void set_argument_number(std::int32_t n);

}  // namespace blm
