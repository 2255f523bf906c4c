// Puts the picture window into the seams of the layers below: the command
// input's request recording and interaction loop, program control's window
// set-up, buttons and banner, the menu panel of the quick commands, and the
// progress display of the interface-file exchange.
#pragma once

namespace blm {

void install_picture_window();

}  // namespace blm
