// The WRITE command: writes the current super element as an interface file
// (after renumbering the nodes for bandwidth or profile when asked), or the
// MOSKET and FENTAR templates, or the end-cut data file.
#pragma once

#include <cstdint>

namespace blm {

// MODE 0: the WRITE command with its dialogue. MODE 1: the automatic write
// after EXIT with the option WRITE-SUPERELEMENT: bandwidth optimisation,
// the super-element type number from the option, no questions.
void WRITCM(std::int32_t mode);

// Forgets what the last soil template left for the pile/soil template (the
// state at program start; for tests).
void reset_write_command_state();

}  // namespace blm
