// Automatic numbering: the switch for automatic numbers (integer control
// parameter 162, 2 = on) and the proposals for the next free node, element,
// material, section and transformation numbers kept in the command state
// area. The proposals are starting points only: callers step past numbers
// that are already taken.
#pragma once

#include <cstdint>

#include "control/main/ctlblock.h"

namespace blm {

// ON := 1 when integer control parameter 162 is 2, else 0.
void AUTNUM(std::int32_t& ON);
// Parameter 162 := 2 when FLAG is non-zero, else 1.
void SETAUT(std::int32_t FLAG);

// What the proposals are computed from: counts and numbers of the model's
// items by sequence number (1 to the count), as the model database keeps
// them. Nodes follow their internal numbers; elements the element type's
// second search key.
class NumberSource {
 public:
  virtual ~NumberSource() {}
  virtual std::int32_t node_count() const = 0;
  // External number of the node at sequence SEQ.
  virtual std::int32_t node_number(std::int32_t seq) const = 0;
  // The highest external node number of a model with nodes; by default
  // found by asking every node's number.
  virtual std::int32_t highest_node_number() const;
  virtual std::int32_t element_count() const = 0;
  // Offset number of the element at sequence SEQ of the second key.
  virtual std::int32_t element_offset_number(std::int32_t seq) const = 0;
  virtual std::int32_t material_count() const = 0;
  virtual std::int32_t material_number(std::int32_t seq) const = 0;
  virtual std::int32_t section_count() const = 0;
  virtual std::int32_t section_number(std::int32_t seq) const = 0;
  virtual std::int32_t transformation_count() const = 0;
  virtual std::int32_t transformation_number(std::int32_t seq) const = 0;
};

// After a model file has been reopened: every proposal from the last item
// of its kind, no last node (1.0E11 in all three coordinates), no current
// load case.
void next_numbers_after_open(const NumberSource& model, CommandState& state);
// Before a command: the next free node number from the highest node number
// of the model, the next free element number as after opening.
void next_numbers_before_command(const NumberSource& model, CommandState& state);

}  // namespace blm
