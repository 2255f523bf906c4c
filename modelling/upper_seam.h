// What the modelling commands need of the subsystems above them: the picture
// module (pick items, picture kind, pick lists), the model drawers
// (highlighting new nodes and elements) and the jacket, pile and soil
// libraries. Those live in higher layers, so the modelling commands call
// them through this table, which each higher subsystem fills at start-up
// with install_upper_seam(). The picture calls the command loop also makes
// (PCKSTA, REDISP, PICFLG) are in program control's seam (program_seam()).
//
// Until a subsystem is there its defaults apply: they do nothing and claim
// nothing (no picture, nothing highlighted, no member concepts).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

struct UpperSeam {
  // --- picture module -------------------------------------------------------
  // Kind of the current picture (1 after a single node is made or moved).
  void (*SETPKD)(std::int32_t kind) = nullptr;
  // FLAG 1 sets the picture window's selection mode with the two texts,
  // 0 clears it.
  void (*SELMOD)(std::int32_t flag, std::string_view mode1, std::string_view mode2) = nullptr;
  // Adds / removes an 8-character item of the named pick list ("SET").
  void (*PLSADD)(std::string_view list, std::string_view item, std::int32_t used) = nullptr;
  void (*PLSDEL)(std::string_view list, std::string_view item, std::int32_t used) = nullptr;
  // Integer and real picture parameters 1..25.
  std::int32_t (*GETIPP)(std::int32_t index) = nullptr;
  float (*GETRPP)(std::int32_t index) = nullptr;
  // The picture window's interaction-on flag.
  void (*IPCKON)(std::int32_t& on) = nullptr;

  // --- model drawing ----------------------------------------------------------
  // Highlights a new node (symbol of SIZE) or element in the current picture.
  void (*HILNOD)(std::int32_t node, float size) = nullptr;
  void (*HILELM)(std::int32_t element) = nullptr;

  // --- jacket, pile and soil modelling ------------------------------------------
  // Developers of the modelling commands add here, in this section, the calls
  // they make into that subsystem, each with a default that does nothing and
  // claims nothing (in upper_seam.cpp).
  // Deletes the member concept holding ELEMENT (reporting what it deleted);
  // STATUS 0, or the non-zero status of a failed list access.
  void (*DMEMCO)(std::int32_t element, std::int32_t& status) = nullptr;
  // Concept query by element or node (ITEM) in mode MODE 0..7: the concept
  // found, the related item (in: a node in modes 5 and 6), the counts of
  // joint, segment and member/pile concepts (mode 7: pile heads; the third
  // is positive when the model holds pile concepts) and a status.
  void (*CONELM)(std::int32_t item, std::int32_t mode, std::int32_t& found,
                 std::int32_t& related, std::span<std::int32_t, 3> counts,
                 std::int32_t& status) = nullptr;

  // Interface-file writer's message catalogue: puts the lines of message
  // CODE (negative) into the message buffer.
  void (*WRIMSG)(std::int32_t code) = nullptr;
};

// The hooks in force; every member is always callable.
const UpperSeam& upper_seam();

// Takes the non-null members of HOOKS.
void install_upper_seam(const UpperSeam& hooks);

// Back to the defaults (for tests).
void reset_upper_seam();

}  // namespace blm
