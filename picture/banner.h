// The banner page the picture window shows when picking is set up: the
// logo at the top, the suite name, the program's tag, description, version
// and date, the maker's name and contact lines. It is drawn in normalised
// coordinates (0..1 both ways) and tells its caller which part of the
// window it left free.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace blm {

// The six identification texts of the program, layout KIND (1), and the
// rectangle left free as X1, X2, Y1, Y2.
void BANPIC(std::string_view tag, std::string_view description, std::string_view version,
            std::string_view field4, std::string_view field5, std::string_view date, std::int32_t kind,
            float& x1, float& x2, float& y1, float& y2);
// Box of the logo with ANCHOR ("UL", "UR", "LL", "LR" or "C") at (X, Y);
// AXIS "W" (SIZE is the width) or "H" (the height). Another anchor or axis
// ends the run.
void ORUSIZ(std::string_view anchor, float x, float y, std::string_view axis, float size, float& x1,
            float& x2, float& y1, float& y2);
// The logo into the box in device colours C1 and C2 on BACKGROUND.
void BANLOG(float x1, float x2, float y1, float y2, std::int32_t c1, std::int32_t c2,
            std::int32_t background);
// Defines device colour entries 16 and 17 as the logo's two colours.
void BANCOL();
// The version line: "Version: " and the version, "/" and FIELD4 unless it
// is blank or "NONE", five blanks and the date (at most 130 characters).
std::string version_line(std::string_view version, std::string_view field4, std::string_view date);

}  // namespace blm
