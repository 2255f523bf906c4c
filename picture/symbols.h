// Symbol protocol: small 2-D figures anchored at a model point, drawn pen
// stroke by pen stroke in every active slot. A symbol is one pass
//   SYMNIT, SYMSTR, then SYMSIZ [, SYMDIR] or SYMEND, then SYMDRW ...
// SYMSIZ gives the size in millimetres on the device (so the symbol keeps
// its size under zoom), SYMDIR turns its x axis along a projected model
// direction, SYMEND stretches it from the start to an end point. A call out
// of this order ends the run with a numbered message.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

void SYMNIT();
void SYMSTR(const std::array<float, 3>& p);
void SYMSIZ(float s);
void SYMDIR(const std::array<float, 3>& d);
void SYMEND(const std::array<float, 3>& p);
// Moves the pen to symbol point (X, Y), drawing with line mode MODE (0 only
// moves). Symbol coordinates are absolute within the symbol.
void SYMDRW(float x, float y, std::int32_t mode);

}  // namespace blm
