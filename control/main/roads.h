// The roads of the command loop: for each command word, the lists that
// choose a handler and the item loops of NODE, ELEMENT, GENERATE and the
// CHANGE forms of JOINT, CAN, STUB and CONE.
//
// The handlers belong to the modelling, jacket, exchange, report and drawing
// subsystems, which live above this layer. They put their handlers into the
// table below at start-up (edit_command_handlers()). A handler that is
// still null is not in this build: the command (or the alternative that
// needs it) says so, changes nothing and is not journalled.
#pragma once

#include <cstdint>

#include "control/main/mainloop.h"

namespace blm {

struct CommandHandlers {
  // --- NODE -----------------------------------------------------------------
  void (*NODECM)(std::int32_t number, float first, std::int32_t& item) = nullptr;
  void (*NODGRP)(std::int32_t& item) = nullptr;
  void (*NODLIN)(std::int32_t& item) = nullptr;
  void (*NODINT)(std::int32_t& item) = nullptr;
  void (*NODREL)() = nullptr;
  void (*NODEXP)() = nullptr;
  void (*NODMOV)(std::int32_t mode) = nullptr;
  // 0 when NUMBER is acceptable (MODE 0: free, else: existing); NTRY answers
  // are backed up after a refusal; the node pointer (or null) into POINTER.
  std::int32_t (*CHNDNO)(std::int32_t number, std::int32_t mode, std::int32_t ntry,
                         std::int32_t& pointer) = nullptr;

  // --- ELEMENT --------------------------------------------------------------
  std::int32_t (*CHELNO)(std::int32_t number, std::int32_t mode, std::int32_t ntry) = nullptr;
  void (*ELELIN)(std::int32_t number, std::int32_t type, std::int32_t nonstructural,
                 std::int32_t node1, std::int32_t& item) = nullptr;
  void (*ELEGRP)(std::int32_t type, std::int32_t nonstructural) = nullptr;
  void (*ELEM2N)(std::int32_t type, std::int32_t nonstructural, std::int32_t node1,
                 std::int32_t node2, std::int32_t mode, std::int32_t& elements,
                 std::int32_t& count) = nullptr;
  void (*ELEM1N)(std::int32_t type) = nullptr;

  // --- GENERATE -------------------------------------------------------------
  void (*GENLIN)(std::int32_t type, std::int32_t nonstructural) = nullptr;
  void (*GENXBR)(std::int32_t type, std::int32_t nonstructural) = nullptr;
  void (*GENJAC)(std::int32_t type, std::int32_t nonstructural) = nullptr;
  void (*GENKBR)(std::int32_t type, std::int32_t nonstructural) = nullptr;
  void (*GENTBR)(std::int32_t type, std::int32_t nonstructural) = nullptr;
  void (*GENPIL)(std::int32_t type, std::int32_t nonstructural, std::int32_t kind) = nullptr;

  // --- DEFINE ---------------------------------------------------------------
  void (*DEFSET)(std::int32_t mode) = nullptr;
  void (*SOIDEF)(std::int32_t mode) = nullptr;
  void (*SOIMKT)(std::int32_t mode) = nullptr;

  // --- PROPERTY -------------------------------------------------------------
  void (*SECTCM)(std::int32_t& item) = nullptr;
  void (*MATECM)(std::int32_t& item, std::int32_t& status) = nullptr;
  void (*CONNCM)(std::int32_t& status) = nullptr;
  void (*LCOOCM)(std::int32_t& status) = nullptr;
  void (*HINGCM)(std::int32_t& item, std::int32_t& status) = nullptr;
  void (*ECC)(std::int32_t& item) = nullptr;
  void (*GAP)(std::int32_t& item) = nullptr;
  void (*SOIPRP)(std::int32_t mode1, std::int32_t mode2, std::int32_t& status) = nullptr;

  // --- commands with one handler --------------------------------------------
  void (*MASSCM)(std::int32_t mode, std::int32_t& status) = nullptr;
  void (*INICCM)(std::int32_t& item, std::int32_t& last, std::int32_t& status) = nullptr;
  void (*TRANCM)(std::int32_t& item, std::int32_t& status) = nullptr;
  void (*BOUND)() = nullptr;
  void (*LDEPCM)(std::int32_t define) = nullptr;
  void (*LOAD)(std::int32_t mode, std::int32_t& load_case) = nullptr;
  void (*COPYCM)() = nullptr;
  void (*PRINT)() = nullptr;
  void (*DISPCM)(std::int32_t mode, std::int32_t& labels) = nullptr;
  void (*ANNSYM)() = nullptr;
  void (*ROTACM)(std::int32_t& flag) = nullptr;
  void (*ZOOMCM)(std::int32_t& picture_shown) = nullptr;
  void (*PLOTCM)(std::int32_t& picture_shown, std::int32_t& eye_saved, float* eye) = nullptr;
  void (*READCM)(std::int32_t& status) = nullptr;
  void (*CONUPD)(std::int32_t& status) = nullptr;
  void (*ALICON)(std::int32_t& status) = nullptr;
  void (*CMDALI)(std::int32_t element1, std::int32_t element2, std::int32_t mode) = nullptr;
  void (*SPLTCM)() = nullptr;
  void (*CREACM)(std::int32_t mode, std::int32_t pointer1, std::int32_t pointer2,
                 std::int32_t kind, std::int32_t& result, std::int32_t& status) = nullptr;
  void (*ASGNCM)(std::int32_t mode, std::int32_t kind) = nullptr;
  void (*JOINCM)() = nullptr;

  // --- RENUMBER -------------------------------------------------------------
  void (*RNNODE)() = nullptr;
  void (*RNELEM)() = nullptr;
  void (*RNSECT)() = nullptr;
  void (*RNMATE)() = nullptr;
  void (*RNLDCS)() = nullptr;

  // --- DELETE ---------------------------------------------------------------
  void (*DNODE)(std::int32_t node, std::int32_t& status) = nullptr;
  void (*DELELM)(std::int32_t element, std::int32_t& status) = nullptr;
  void (*DELOAD)() = nullptr;
  void (*DBOUND)() = nullptr;
  void (*DTRANS)() = nullptr;
  void (*DHINGE)() = nullptr;
  void (*DSECT)() = nullptr;
  void (*DMATER)() = nullptr;
  void (*DINICO)() = nullptr;
  void (*DECC)() = nullptr;
  void (*DLDEP)() = nullptr;
  void (*DMEMCO)(std::int32_t element, std::int32_t& status) = nullptr;
  void (*DPILE)(std::int32_t mode, std::int32_t& status) = nullptr;
  void (*DALIGN)() = nullptr;
  void (*DSOIL)(std::int32_t& status) = nullptr;
  void (*DUNCON)(std::int32_t& status) = nullptr;
};

// The handlers in force.
const CommandHandlers& command_handlers();

// The table, for a subsystem to fill in its handlers at start-up.
CommandHandlers& edit_command_handlers();

// Every handler back to null (for tests).
void reset_command_handlers();

// The road of command INDEX (1..30, not SET), as the loop runs it.
RoadEnd command_road(std::int32_t index, LoopState& loop);

}  // namespace blm
