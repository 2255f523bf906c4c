// The B-spline library's part of start-up: its calls in program control's
// seam and its data-type definers in the put/get layer's seam.
#include "control/main/program_seam.h"
#include "jacket/bspline/bspline.h"
#include "modeldb/putget/schema.h"

namespace blm {

void install_bspline() {
  ProgramSeam hooks;
  hooks.NCMBSC = NCMBSC;
  hooks.NCMBSP = NCMBSP;
  hooks.BSPTOL = BSPTOL;
  hooks.BSPSCL = BSPSCL;
  hooks.bspline_ident = BSPIDN;
  install_program_seam(hooks);
  install_bspline_type_seam({NTPBSC, NTPBSP});
}

}  // namespace blm
