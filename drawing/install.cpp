// The model drawers in the seams of program control and the modelling
// commands.
#include "drawing/install.h"

#include "control/main/program_seam.h"
#include "drawing/marks.h"
#include "drawing/options.h"
#include "drawing/plot.h"
#include "modelling/upper_seam.h"
#include "picture/devices.h"

namespace blm {

namespace {

// The devices released when the run ends: the plot file is finished first,
// so that a failure to write it is said and counts.
void release_devices(std::int32_t code) {
  if (code == 0) finish_plot_file(true);
  RELDEV(code);
}

}  // namespace

void install_drawing() {
  ProgramSeam program;
  program.DWESIN = DWESIN;
  program.RELDEV = release_devices;
  install_program_seam(program);

  UpperSeam modelling;
  modelling.HILNOD = HILNOD;
  modelling.HILELM = HILELM;
  install_upper_seam(modelling);
}

}  // namespace blm
