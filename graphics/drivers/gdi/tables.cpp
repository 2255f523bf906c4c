// The marker strokes and the national character table of the screen and
// printer drivers.
#include <array>

#include "graphics/drivers/gdi/gdi.h"

namespace blm::gdi {

namespace {

// M moves to a grid position without drawing and D draws to it. Coordinates run from 0 to 4, with
// the marker's centre at (2, 2).
constexpr MarkerStroke M(std::int32_t x, std::int32_t y) { return {false, x, y}; }
constexpr MarkerStroke D(std::int32_t x, std::int32_t y) { return {true, x, y}; }

// Markers 0..7, then the asterisk (plus and diagonal cross together), as
// one list of strokes with a start per marker.
constexpr std::array<MarkerStroke, 48> kStrokes = {
    M(1, 1), D(1, 3), D(3, 3), D(3, 1), D(1, 1),                    // 0 dot
    M(0, 0), D(4, 0), D(2, 4), D(0, 0),                             // 1 triangle up
    M(2, 0), D(4, 4), D(0, 4), D(2, 0),                             // 2 triangle down
    M(2, 0), D(2, 4), M(0, 2), D(4, 2),                             // 3 plus
    M(0, 0), D(4, 4), M(0, 4), D(4, 0),                             // 4 cross
    M(0, 0), D(4, 0), D(4, 4), D(0, 4), D(0, 0),                    // 5 square
    M(2, 0), D(4, 2), D(2, 4), D(0, 2), D(2, 0),                    // 6 diamond
    M(1, 0), D(3, 0), D(4, 1), D(4, 3), D(3, 4), D(1, 4), D(0, 3), D(0, 1), D(1, 0),  // 7 octagon
    M(2, 0), D(2, 4), M(0, 2), D(4, 2), M(0, 0), D(4, 4), M(0, 4), D(4, 0),          // 8 asterisk
};
// The tenth entry is the end of the list, so that the length of each marker, the last included, is
// the difference of two neighbours. A change to the strokes must be carried into every later
// start.
constexpr std::array<std::size_t, 10> kStart = {0, 5, 9, 13, 17, 21, 26, 31, 40, 48};

// The character codes that vary between languages; their order is the column order of kNational.
constexpr std::array<std::int32_t, 12> kColumns = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};

// One row per language, beginning with language 2: language 2 and code 91 read row 0, column 3,
// which is 198.
constexpr std::int32_t kNational[10][12] = {
    {35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175},      // 2
    {35, 164, 64, 196, 214, 197, 94, 96, 228, 246, 229, 175},     // 3
    {35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223},     // 4
    {163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168},    // 5
    {163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 175},        // 6
    {163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236},   // 7
    {163, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126},    // 8
    {35, 36, 167, 195, 199, 213, 94, 96, 227, 231, 245, 176},     // 9
    {167, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126},     // 10
    {35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},  // 11
};

}  // namespace

// Negative types give the dot and types from 8 up the asterisk, so any number yields a marker.
// Type 3 takes four strokes from position 13. The span points into the constant table and stays
// valid.
std::span<const MarkerStroke> marker_strokes(std::int32_t type) {
  const std::size_t t = type < 0 ? 0 : (type >= 8 ? 8 : static_cast<std::size_t>(type));
  return std::span<const MarkerStroke>(kStrokes).subspan(kStart[t], kStart[t + 1] - kStart[t]);
}

// Languages outside 2 to 11 and codes without a column, such as 65, come back unchanged.
std::int32_t national(std::int32_t code, std::int32_t lang) {
  if (lang < 2 || lang > 11) return code;
  for (std::size_t c = 0; c < kColumns.size(); ++c)
    if (kColumns[c] == code) return kNational[lang - 2][c];
  return code;
}

}  // namespace blm::gdi
