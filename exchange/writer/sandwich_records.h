// Interface-file writer: the general-sandwich data, in database order:
// layer lists "GSLAYER", plates "GSLPLATE", stiffeners "GSLSTIFF" and
// stiffener separations "GSEPSPEC". Elements of types 34 and 35 refer to a
// layer list by its number ("GELREF1").
#pragma once

#include <cstdint>

namespace blm {

// Writes every general-sandwich record (kind 1 records are not written).
// CARDS counts the cards written. STATUS non-zero after a write failure
// (reported with the writer's message -99), -1 after a record of an
// unknown kind (reported at severity 2); writing stops there.
void WGSLAY(std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);

}  // namespace blm
