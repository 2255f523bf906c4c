// Transformation printout: one block of six lines per transformation, its
// number and its 3 x 4 matrix.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// MODE: 2 (the only layout). LETTER and DECIMALS go to REAFLD for the
// matrix values. TRANSFORMATION: the null pointer prints all in sequence
// order, else that one. NAME_FLAG: 0 (no name line). PAGE_LENGTH and the two
// tolerances are not read. Ends early on END at the page prompt or an abort.
void PRITRN(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, float tolerance1, float tolerance2,
            std::int32_t transformation, std::int32_t name_flag);

}  // namespace blm
