// The jacket description that the GENERATE JACKET dialogue fills and the
// jacket generation turns into the model. Private to jacket/generate.
//
// Levels are strictly ascending Z-values, level 1 the bottom of the legs and
// level m the top. The user's elevations are numbered 1 to n in the order
// given; an inserted bottom of leg is elevation 0 and an inserted top
// elevation n + 1.
#pragma once

#include <array>
#include <cstdint>

namespace blm::jacket {

inline constexpr int kMaxLevels = 40;
inline constexpr int kMaxRows = 4;
inline constexpr int kMaxConductors = 100;
inline constexpr int kMaxLegs = 8;

// What the conductors are made of.
enum class ConductorKind {
  Elements,       // elements with non-structural flag 0 (before any answer)
  NodesOnly,
  Nonstructural,  // elements with non-structural flag 1
  Beams,          // elements with the command's own flag
};

struct Description {
  int legs = 4;
  int half = 2;  // legs on each long side
  float bl = 0.0f, bw = 0.0f, zb = 0.0f;  // bottom length, width, Z
  float tl = 0.0f, tw = 0.0f, zt = 0.0f;  // top length, width, Z
  float spacing = 0.0f;                   // launch-leg spacing (8 legs)
  float ox = 0.0f, oy = 0.0f;             // top-frame offsets

  std::array<float, kMaxLevels> z{};
  int levels = 0;  // m
  bool bottom_inserted = false;
  bool top_inserted = false;

  // Entries by 1-based index; null pointers (-1) when not set. Leg entry j:
  // the leg elements from level j up; horizontal entry e: the frame at
  // elevation e; X-bracing entry e: the bay above elevation e.
  std::array<std::int32_t, kMaxLevels + 1> leg_section{};
  std::array<std::int32_t, kMaxLevels + 1> horizontal_section{};
  std::array<std::int32_t, kMaxLevels + 1> xbracing_section{};
  std::int32_t conductor_section = -1;

  // xbrace[k][r]: the bay from level k to k + 1 in row r is braced (1-based;
  // rows 1..half-1 longitudinal, row half every transverse frame).
  std::array<std::array<bool, kMaxRows + 1>, kMaxLevels + 1> xbrace{};

  std::array<float, kMaxConductors> cx{};
  std::array<float, kMaxConductors> cy{};
  int conductors = 0;
  ConductorKind kind = ConductorKind::Elements;

  // Elevation number of level K (1-based).
  int elevation(int k) const { return bottom_inserted ? k - 1 : k; }
};

// Back to the state of a new run (the conductor element kind included).
void reset_dialogue();

// Turns the description into nodes, elements, sections and the conductor
// set; TYPE and NONSTRUCTURAL as GENERATE chose them.
void generate(const Description& d, std::int32_t type, std::int32_t nonstructural);

}  // namespace blm::jacket
