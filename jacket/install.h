// Puts the jacket, pile and soil commands into the command loop's handler
// table and their services into the modelling commands' seam; the program
// entry calls it once before the program runs.
#pragma once

namespace blm {

void install_jacket();

}  // namespace blm
