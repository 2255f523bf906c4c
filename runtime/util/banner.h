// The program banner: suite name, program name and description in a frame
// of asterisks, and the information block (version, dates, computer, user,
// installation, special notes, local addresses).
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// STYLE (exact words): "NONE" writes nothing; "SHORT", "SHORT/SMALL",
// "NARROW", "NARROW/SMALL" give the 79-column layout (NARROW with a page
// eject "1"); "LONG", "WIDE" the 131-column layout; any other word the long
// layout in a batch run, else the short one. Written on UNIT, through
// WRSTDO when UNIT is the standard output unit.
void PRGBAN(std::int32_t unit, std::string_view name, std::string_view description,
            std::string_view version, std::string_view fourth, std::string_view fifth,
            std::string_view date, std::string_view style);

}  // namespace blm
