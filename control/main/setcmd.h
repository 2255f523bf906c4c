// The SET command: print output, tolerances, the command-input file, the
// model file, modelling modes, gap limits, numbering, default section and
// material, can and stub lengths, journalling, alignment, the
// linear-dependency mode, the soil-profile position and the ASSIGN options.
// One SET command may set several options; END returns.
#pragma once

#include <cstdint>

namespace blm {

// MODEL_FILE (out): 1 when SET MODEL-FILE closed the model file and opened
// one again. DISPLAY (out, cleared on entry) and PICTURE_SHOWN (in/out) are
// handed to the SET GRAPHICS dialogue.
void SETCM(std::int32_t& MODEL_FILE, std::int32_t& DISPLAY, std::int32_t& PICTURE_SHOWN);

}  // namespace blm
