// The control parameter block: every setting of a run that more than one
// routine needs, each addressed by a code (integer items 101-171, real
// items 201-233, character items 1-37 and 91-92, with gaps), plus the
// command state area that handlers read and write directly.
//
// Invariant: the accessors select an item by its exact code; a code that is
// not in the legal set for that accessor never reaches a neighbouring item,
// it ends the run through the system-error road (message -1, routine named
// after the accessor).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace blm {

// State of the display commands, set up by the command loop.
struct DisplayState {
  std::int32_t kind = 0;            // 1 to 6
  std::int32_t joint_node = 0;      // database pointer
  std::int32_t plane_nodes[3] = {0, 0, 0};
  float saved_eye[3] = {0.0f, 0.0f, 0.0f};
  std::int32_t saved_eye_set = 0;
  std::int32_t load_case = 0;       // load picture
  std::int32_t load_type = 0;
};

// The command state area, in its order.
struct CommandState {
  std::int32_t member_counter = 0;  // next generated member name (CREATE)
  std::int32_t soil_base = 0;       // first number of the soil-profile model
  std::int32_t number_offset = 0;   // offset of two-node element and pile numbers
  std::int32_t next_node = 0;       // next free node number
  std::int32_t next_element = 0;
  float last_node[3] = {0.0f, 0.0f, 0.0f};  // 1.0E11: no last node
  std::int32_t next_material = 0;
  std::int32_t next_section = 0;
  std::int32_t next_transformation = 0;
  std::int32_t load_case = 0;       // current load case of LOAD; 0 none
  std::int32_t print_file_started = 0;
  DisplayState display;
};

// The command state area (read and written directly, never by code).
CommandState& command_state();

// Integer item CODE into VALUE. Legal: 101-171 except 112, 116, 121-124,
// 135, 136.
void GETI(std::int32_t CODE, std::int32_t& VALUE);
// Real item CODE into VALUE. Legal: 201-233 except 205-208.
void GETR(std::int32_t CODE, float& VALUE);
// Character item CODE into TEXT, cut or blank-padded to TEXT.size().
// Legal: 1-10, 12-20, 25, 26, 28, 31-37, 91, 92.
void GETC(std::int32_t CODE, std::string& TEXT);

// Writers. PUTI accepts only 108, 110, 111 and 137-171; PUTR the codes of
// GETR; PUTC those of GETC except 3, 18 and 19 (TEXT cut or blank-padded
// to the item's length).
void PUTI(std::int32_t CODE, std::int32_t VALUE);
void PUTR(std::int32_t CODE, float VALUE);
void PUTC(std::int32_t CODE, std::string_view TEXT);

// A count that moves whenever a writer, CTLDEF or restore_control_block
// changes an item's value (not the command state area): whoever keeps
// settings elsewhere can tell cheaply whether they may have changed.
std::uint64_t control_block_changes();

// Real item 201, the coordinate tolerance.
float CORTOL();
// Real item 225, the tolerance of the tube-intersection routines.
float CTLR25();

// Every default of the block, except integer items 159-162 and the member
// counter, which keep their values (0 at program start). The display state
// is left to the command loop. Also puts CORTOL and GETC into the control
// seam of the lower layers.
void CTLDEF();

// The whole block as it stands (items and command state area), and putting
// such a copy back: for a command that resets the block and must leave the
// run's settings as they were when it then fails.
struct ControlBlockCopy;
std::shared_ptr<const ControlBlockCopy> copy_control_block();
void restore_control_block(const ControlBlockCopy& copy);

// The picture module (a higher layer) answers the default display device
// code through this hook; without one, integer item 110 stays 0.
void set_display_default_hook(std::int32_t (*hook)());

}  // namespace blm
