// The PRINT command: asks which part of the model to print, opens the
// print file when the output goes there, and runs the printouts.
#pragma once

namespace blm {

// Handler of command 15 of the command loop. Repeats its question until END
// or an abort; output to the print window or the print file (control
// parameter 142; ALL always to the file).
void PRINT();

}  // namespace blm
