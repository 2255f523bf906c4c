// Material printout: the short table (number and type) or one detailed
// block per material with its parameters, of every material in sequence
// order or of one. Layers of a layered shell are printed with their shell.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// LETTER and DECIMALS go to REAFLD for the parameter values (PRINT passes
// "E" and 4). MATERIAL: the null pointer prints all, else that one. FLAG: 0
// (the only layout). OVERVIEW non-zero: the short table. PAGE_LENGTH is not
// read. Ends early on END at the page prompt or an abort.
void PRIMAT(std::int32_t screen, std::int32_t page_length, std::string_view letter,
            std::int32_t decimals, std::int32_t material, std::int32_t flag,
            std::int32_t overview);

}  // namespace blm
