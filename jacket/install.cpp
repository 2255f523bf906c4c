// The jacket, pile and soil commands' handlers in the command loop's table,
// the services the modelling commands call through their seam, and the
// start-up calls of the intersection and B-spline libraries. Where a handler
// takes other arguments than the loop hands over, a small adapter sits
// between.
#include "jacket/install.h"

#include <array>

#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "jacket/bspline/bspline.h"
#include "jacket/concepts/concepts.h"
#include "jacket/generate/generate.h"
#include "jacket/intersection/intersection.h"
#include "jacket/joints/joint_commands.h"
#include "jacket/piles/piles.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modelling/upper_seam.h"

namespace blm {

void install_jacket() {
  CommandHandlers& t = edit_command_handlers();
  // Generators.
  t.GENJAC = GENJAC;
  t.GENXBR = GENXBR;
  t.GENKBR = GENKBR;
  t.GENTBR = GENTBR;
  t.GENPIL = GENPIL;
  // Concepts, splitting, joints.
  t.SPLTCM = SPLTCM;
  t.CREACM = [](std::int32_t mode, std::int32_t special, std::int32_t number, std::int32_t kind,
                std::int32_t&, std::int32_t& status) {
    std::array<std::int32_t, 3> ends{NONEPT(), NONEPT(), 0};
    CREACM(mode, special, number, kind, ends, status);
  };
  t.DMEMCO = DMEMCO;
  t.CONUPD = CONUPD;
  t.ALICON = ALICON;
  t.GAP = [](std::int32_t&) { GAP(); };
  t.JOINCM = JOINCM;
  t.ASGNCM = ASGNCM;
  // Piles and soil.
  t.DPILE = DPILE;
  t.DSOIL = DSOIL;
  t.SOIDEF = SOIDEF;
  t.SOIMKT = SOIMKT;
  t.SOIPRP = SOIPRP;

  UpperSeam modelling;
  modelling.CONELM = CONELM;
  modelling.DMEMCO = DMEMCO;
  install_upper_seam(modelling);

  ProgramSeam program;
  program.INITCC = INITCC;
  program.intersection_ident = IDENCC;
  install_program_seam(program);
  // The B-spline library's start-up calls and its record types.
  install_bspline();
}

}  // namespace blm
