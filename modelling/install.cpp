// The modelling commands' handlers in the command loop's table. Where a
// handler takes by reference what the loop hands over by value, a small
// adapter sits between.
#include "modelling/install.h"

#include "control/main/roads.h"
#include "modelling/boundary/boundary.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/copy.h"
#include "modelling/elements/delete.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/element_commands.h"
#include "modelling/loads/loads.h"
#include "modelling/nodes/nodes.h"
#include "modelling/properties/connect.h"
#include "modelling/properties/hinges.h"
#include "modelling/properties/localcoord.h"
#include "modelling/properties/materials.h"
#include "modelling/properties/propdelete.h"
#include "modelling/properties/sections.h"
#include "modelling/renumber/renumber.h"
#include "modelling/sets/sets.h"

namespace blm {

void install_modelling() {
  CommandHandlers& t = edit_command_handlers();
  // Nodes and transformations.
  t.NODECM = [](std::int32_t number, float first, std::int32_t& item) {
    NODECM(number, first, item);
  };
  t.NODGRP = NODGRP;
  t.NODLIN = NODLIN;
  t.NODINT = NODINT;
  t.NODREL = NODREL;
  t.NODEXP = NODEXP;
  t.NODMOV = [](std::int32_t mode) { NODMOV(mode); };
  t.CHNDNO = CHNDNO;
  t.TRANCM = TRANCM;
  // Elements.
  t.CHELNO = CHELNO;
  t.ELELIN = [](std::int32_t number, std::int32_t type, std::int32_t nonstructural,
                std::int32_t node1, std::int32_t& item) {
    ELELIN(number, type, nonstructural, node1, item);
  };
  t.ELEGRP = ELEGRP;
  t.ELEM2N = ELEM2N;
  t.ELEM1N = [](std::int32_t type) { ELEM1N(type); };
  t.GENLIN = [](std::int32_t type, std::int32_t nonstructural) { GENLIN(type, nonstructural); };
  t.COPYCM = COPYCM;
  t.DELELM = DELELM;
  t.DNODE = DNODE;
  t.DUNCON = DUNCON;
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
  // Properties.
  t.SECTCM = SECTCM;
  t.MATECM = MATECM;
  t.HINGCM = HINGCM;
  t.CONNCM = CONNCM;
  t.LCOOCM = LCOOCM;
  t.DTRANS = DTRANS;
  t.DSECT = DSECT;
  t.DMATER = DMATER;
  t.DHINGE = DHINGE;
  t.DECC = DECC;
  // Masses, initial conditions, dependencies, boundary conditions, loads.
  t.MASSCM = MASSCM;
  t.INICCM = INICCM;
  t.LDEPCM = LDEPCM;
  t.BOUND = BOUND;
  t.DELOAD = DELOAD;
  t.DBOUND = DBOUND;
  t.DLDEP = DLDEP;
  t.DINICO = DINICO;
  t.LOAD = LOAD;
}

}  // namespace blm
