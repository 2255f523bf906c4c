// PROPERTY CONNECT: gives selected elements an existing section or material,
// each element only what its type can take.
#pragma once

#include <cstdint>

namespace blm {

// Repeats SECTION / MATERIAL, number, element selection until END or an
// abort; STATUS is -1 when it returns.
void CONNCM(std::int32_t& STATUS);

}  // namespace blm
