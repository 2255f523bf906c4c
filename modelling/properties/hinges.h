// Hinges: the PROPERTY HINGE and CHANGE HINGE handler. A hinge record tells
// how one end of a beam (element type 15) is joined to its node: kind 1
// degrees of fixation (0.0 free to 1.0 fixed) or kind 2 inter-element spring
// stiffnesses (>= 0.0, -1.0 infinite), in coordinate system 2 (the element's
// axes) or 1 (global), six values TX, TY, TZ, RX, RY, RZ. The element holds
// one hinge pointer per end (attribute 10, end index 1 or 2).
#pragma once

#include <cstdint>

namespace blm {

// PROPERTY HINGE (CHANGE 0) or CHANGE HINGE (CHANGE non-zero) for the beams
// the user selects. STATUS is 1 at entry, then the selection's status, or
// the status of a failed hinge creation (which ends the handler).
void HINGCM(std::int32_t& CHANGE, std::int32_t& STATUS);

}  // namespace blm
