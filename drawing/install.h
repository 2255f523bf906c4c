// Puts the model drawers into the seams of the layers below them: the
// drawing options of program control's picking set-up and the highlights
// of new nodes and elements that the modelling and jacket commands ask for.
#pragma once

namespace blm {

void install_drawing();

}  // namespace blm
