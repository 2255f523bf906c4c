// Puts the picture module into the seams of the layers below it (program
// control, modelling, jacket): start-up, parameter block, devices, views,
// picture flags and the drawing calls those layers make.
#pragma once

namespace blm {

void install_picture();

}  // namespace blm
