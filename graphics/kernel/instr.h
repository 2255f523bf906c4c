// Sending the device-independent instruction stream. Output instructions
// are built in the operand block (state.h) and go to the driver with
// operation 2, or to the segment store while a segment is recorded; control
// requests are built in the instruction register and go with operation 4.
//
// Instruction word W = class + 16 * sub-code + 256 * U (classes 3, 9, 10, 14
// and 15 carry a 28-bit value V = W >> 4 instead).
#pragma once

#include <cstdint>

namespace blm {

constexpr std::int32_t instruction_word(std::int32_t cls, std::int32_t sub, std::int32_t value) {
  return cls + 16 * sub + 256 * value;
}

// Sends the instruction of the operand block (count and words filled).
void SNDINS();
// One-word instruction W = class + 16 * V.
void SNDSHT(std::int32_t cls, std::int32_t v);
// One-word instruction W = class + 16 * sub-code + 256 * value.
void SNDVAL(std::int32_t cls, std::int32_t sub, std::int32_t value);
// Control request CODE with P1..P(COUNT) already filled.
void SNDCTL(std::int32_t count, std::int32_t code);

// Point instruction of class 5 with sub-code SUB and three real operands.
void send_point(std::int32_t sub, float x, float y, float z);

}  // namespace blm
