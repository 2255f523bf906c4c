// The model drawers in the seams of program control and the modelling
// commands.
#include "drawing/install.h"

#include "control/main/program_seam.h"
#include "drawing/marks.h"
#include "drawing/options.h"
#include "modelling/upper_seam.h"

namespace blm {

void install_drawing() {
  ProgramSeam program;
  program.DWESIN = DWESIN;
  install_program_seam(program);

  UpperSeam modelling;
  modelling.HILNOD = HILNOD;
  modelling.HILELM = HILELM;
  install_upper_seam(modelling);
}

}  // namespace blm
