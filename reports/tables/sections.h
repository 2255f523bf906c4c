// Section printout: the short table (number, type, main dimension) or one
// detailed block per section, of every section in database order or of one.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// DETAIL 2 adds the computed properties to the detailed blocks. SECTION: the
// null pointer for all sections, else that one. FLAG: 0 (the only layout).
// OVERVIEW non-zero: the short table. Ends early on END or an abort; a
// section kind outside 1..11 is a system error "PRISCT".
void PRISCT(std::int32_t detail, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t section,
            std::int32_t flag, std::int32_t overview);

}  // namespace blm
