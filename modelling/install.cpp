// The modelling commands' handlers in the command loop's table. Where a
// handler takes by reference what the loop hands over by value (or the other
// way round), a small adapter sits between.
#include "modelling/install.h"

#include "control/main/roads.h"
#include "modelling/boundary/boundary.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/renumber/renumber.h"
#include "modelling/sets/sets.h"

namespace blm {

void install_modelling() {
  CommandHandlers& t = edit_command_handlers();
  // Sets and renumbering.
  t.DEFSET = [](std::int32_t mode) { DEFSET(mode); };
  t.RNNODE = RNNODE;
  t.RNELEM = RNELEM;
  t.RNSECT = RNSECT;
  t.RNMATE = RNMATE;
  t.RNLDCS = RNLDCS;
  // Alignment and eccentricities.
  t.CMDALI = CMDALI;
  t.DALIGN = DALIGN;
  t.ECC = ECC;
  // Masses, initial conditions, dependencies, boundary conditions.
  t.MASSCM = MASSCM;
  t.INICCM = INICCM;
  t.LDEPCM = LDEPCM;
  t.BOUND = BOUND;
  t.DELOAD = DELOAD;
  t.DBOUND = DBOUND;
  t.DLDEP = DLDEP;
  t.DINICO = DINICO;
}

}  // namespace blm
