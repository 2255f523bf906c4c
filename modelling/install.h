// Puts the handlers of the modelling commands into the command loop's
// handler table; the program entry calls it once before the program runs.
#pragma once

namespace blm {

void install_modelling();

}  // namespace blm
