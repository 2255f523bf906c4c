// Puts the reports commands into the command loop's handler table and their
// services into the seams of the lower subsystems; the program entry calls
// it once before the program runs.
#pragma once

namespace blm {

void install_reports();

}  // namespace blm
