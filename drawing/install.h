// Puts the model drawers into the seams of the layers below them: the
// drawing options of program control's picking set-up and the highlights
// of new nodes and elements that the modelling and jacket commands ask for,
// and the release of the devices at the end of the run, which finishes the
// plot file.
#pragma once

namespace blm {

void install_drawing();

}  // namespace blm
