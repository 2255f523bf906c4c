// Colour table, colour index map, colour prompt and value colours.
//
// The map gives each logical colour 0..127 its device colour index (-1: not
// allocated). ICLTAB sets it up for the device made current; SETCOL
// allocates device entries on demand up to the current slot's colour count
// and, once the device table is full, falls back to an allocated shade of
// the same group.
#include "picture/colours.h"

#include <algorithm>
#include <array>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "picture/banner.h"
#include "picture/kernel_port.h"
#include "picture/picmsg.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Turns logical colours into device colour indices in two steps: the colour table says what a
// colour looks like, and the index map says where the current device keeps it. CLRDEF fills the
// table through CLRSET, and ICLTAB then lays out the map that SETCOL selects from. SETCOL adds to
// that map when a colour has no index yet, so the map, the last allocated index and the slot's
// colour count must stay in step. The prompts and the value-colour list deal in logical numbers;
// VALCOL picks one from the list and leaves the rest to SETCOL.
constexpr std::int32_t kWhite = 19;
constexpr std::int32_t kMiddleGray = 20;
constexpr std::int32_t kBlack = 21;

struct Definition {
  std::string_view name;
  float hue;
  std::array<float, 3> lightness;  // one value for a single colour
  float saturation;
  std::int32_t shades;  // 3: dark, medium, light; 0 single; -1 not offered
};

// The order fixes the logical numbers on which kWhite, kMiddleGray, kBlack and kType7 rely: six
// names of three shades take 1 to 18, the three single colours 19 to 21, and GRAY 22 to 24. A row
// inserted before these would shift them.
constexpr std::array<Definition, 10> kStartTable = {{
    {"VIOLET", 310, {0.3f, 0.5f, 0.7f}, 1.0f, 3},
    {"BLUE", 200, {0.3f, 0.5f, 0.7f}, 1.0f, 3},
    {"GREEN", 120, {0.3f, 0.5f, 0.7f}, 1.0f, 3},
    {"YELLOW", 60, {0.3f, 0.5f, 0.7f}, 1.0f, 3},
    {"ORANGE", 30, {0.3f, 0.5f, 0.7f}, 1.0f, 3},
    {"RED", 0, {0.3f, 0.5f, 0.7f}, 1.0f, 3},
    {"WHITE", 0, {1.0f}, 0.0f, 0},
    {"middlegray", 0, {0.4f}, 0.5f, -1},
    {"BLACK", 0, {0.0f}, 0.0f, 0},
    {"GRAY", 0, {0.5f, 0.75f, 0.94f}, 0.0f, 3},
}};

// Fixed device indices of colour type 7 for logical colours 1..21.
constexpr std::array<std::int32_t, 21> kType7 = {4, 4, 4, 4, 4, 4, 8, 3, 9, 7, 7,
                                                 7, 10, 11, 12, 13, 2, 14, 1, 15, 0};

std::string_view name_of(const ColourEntry& c) {
  return std::string_view(c.name.data(), c.name.size());
}

// One name of the colour prompt: its single colour and its three shades.
struct PromptEntry {
  std::string_view name;
  std::int32_t single = 0;
  std::array<std::int32_t, 3> shade{};
};

std::vector<PromptEntry> prompt_list() {
  const PictureState& s = picture_state();
  std::vector<PromptEntry> list;
  for (std::int32_t i = 1; i <= s.colour_count; ++i) {
    const ColourEntry& c = s.colours[static_cast<std::size_t>(i)];
    // The comparison is with the last listed name alone, so the shades of a name must follow one
    // another in the table; a name that returns after another listed one gets a second entry.
    const bool joins = !list.empty() && list.back().name == name_of(c);
    if (c.shade == -1) {
      // Never offered; a name of its own is not listed at all.
      continue;
    }
    if (!joins) list.push_back({name_of(c)});
    PromptEntry& e = list.back();
    if (c.shade == 0)
      e.single = i;
    else if (c.shade >= 1 && c.shade <= 3)
      e.shade[static_cast<std::size_t>(c.shade - 1)] = i;
  }
  return list;
}

std::int32_t shade_of(std::int32_t colour) {
  const PictureState& s = picture_state();
  if (colour < 1 || colour > s.colour_count) return 0;
  return s.colours[static_cast<std::size_t>(colour)].shade;
}

}  // namespace

void CLRSET(std::int32_t& n, std::int32_t kind, float hue, float lightness, float saturation,
            std::string_view name, std::int32_t length, std::int32_t shade) {
  PictureState& s = picture_state();
  if (n == 0) {
    s.colour_count = 1;
    n = 1;
  }
  // With 24 entries -1 becomes 25, and N comes back as 26. When the table is full it becomes 101,
  // which the next check refuses, so N then comes back as 101 and not as -1.
  if (n == -1) n = s.colour_count + 1;
  if (n < 1 || n > PictureState::kColours) return;
  ColourEntry& c = s.colours[static_cast<std::size_t>(n)];
  c.kind = kind;
  c.hue = hue;
  c.lightness = lightness;
  c.saturation = saturation;
  c.name.fill(' ');
  const std::size_t used = std::min<std::size_t>({static_cast<std::size_t>(std::max(length, 0)),
                                                  name.size(), c.name.size()});
  std::copy_n(name.begin(), used, c.name.begin());
  c.shade = shade;
  s.colour_count = std::max(s.colour_count, n);
  ++n;
}

void CLRDEF() {
  std::int32_t n = 1;
  for (const Definition& d : kStartTable) {
    const auto length = static_cast<std::int32_t>(d.name.size());
    if (d.shades == 3) {
      for (std::int32_t k = 0; k < 3; ++k)
        CLRSET(n, 1, d.hue, d.lightness[static_cast<std::size_t>(k)], d.saturation, d.name, length,
               k + 1);
    } else {
      CLRSET(n, 1, d.hue, d.lightness[0], d.saturation, d.name, length, d.shades);
    }
  }
}

void ICLTAB(std::int32_t idef, std::int32_t itype) {
  PictureState& s = picture_state();
  auto& map = s.device_index;
  const std::int32_t count = std::min(s.colour_count, PictureState::kMapSize - 1);
  switch (itype) {
    case 1:
      std::fill(map.begin() + 1, map.end(), -1);
      map[kWhite] = 1;
      map[kBlack] = 0;
      s.last_allocated = 1;
      break;
    case 2:
    case 3:
    case 8:
      // Entry 1 gets index 18 and entry 24 gets 41. The three fixed colours are overwritten
      // afterwards, and middlegray takes 36, the index that white would have had from this loop.
      for (std::int32_t n = 1; n < PictureState::kMapSize; ++n)
        map[static_cast<std::size_t>(n)] = n <= count ? 17 + n : -1;
      map[kWhite] = 1;
      map[kMiddleGray] = 36;
      map[kBlack] = 0;
      s.last_allocated = 26;
      break;
    case 4:
      // Entries above the table's count are not rewritten and keep what the map held before.
      std::fill_n(map.begin() + 1, count, 1);
      map[kBlack] = 0;
      s.last_allocated = 1;
      break;
    case 5:
      std::fill_n(map.begin() + 1, count, 0);
      map[kBlack] = 1;
      s.last_allocated = 1;
      break;
    case 6:
      // Works on the map as the earlier call left it, so a second call of this type undoes the
      // first.
      std::swap(map[kWhite], map[kBlack]);
      break;
    case 7:
      std::copy(kType7.begin(), kType7.end(), map.begin() + 1);
      break;
    default:
      MSGPUT("ILLEGAL COLOUR TYPE $$$$$$");
      MSGINT(itype);
      MSGSYS("ICLTAB");
  }
  // For a device that was already open only the map changes; type 8 leaves the device entries
  // alone even on a new one.
  if (itype == 8 || idef == 0) return;
  const KernelPort& k = grax();
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::int32_t index = map[static_cast<std::size_t>(n)];
    const ColourEntry& c = s.colours[static_cast<std::size_t>(n)];
    if (index > 7) k.COTHLS(index, c.hue, c.lightness, c.saturation, 1);
  }
  // Device entries 16 and 17 hold the banner's two logo colours; a
  // monochrome device draws them black.
  if (itype == 4 || itype == 5) {
    k.COTHLS(16, 0.0f, 0.0f, 0.0f, 1);
    k.COTHLS(17, 0.0f, 0.0f, 0.0f, 1);
  } else {
    BANCOL();
  }
}

void SETCOL(std::int32_t n) {
  PictureState& s = picture_state();
  if (n < 0 || n >= PictureState::kMapSize) {
    PICMSG(-2010);
    MSGINT(n);
    MSGUSE(3);
    return;
  }
  auto& map = s.device_index;
  std::int32_t index = map[static_cast<std::size_t>(n)];
  if (index < 0) {
    const std::int32_t limit = s.slot[static_cast<std::size_t>(s.current)].colour_count;
    if (s.last_allocated < limit) {
      // ICLTAB leaves the last index at 1 for type 1, so the first colour asked for gets 2. The
      // index equal to the limit is still handed out.
      index = ++s.last_allocated;
      // The map reaches 127 but the table ends at 100, so the subscript is capped to stay inside
      // it. A colour without a definition gets zero lightness, which is black.
      const ColourEntry& c = s.colours[static_cast<std::size_t>(std::min(n, PictureState::kColours))];
      const bool defined = n >= 1 && n <= s.colour_count;
      grax().COTHLS(index, defined ? c.hue : 0.0f, defined ? c.lightness : 0.0f,
                    defined ? c.saturation : 0.0f, 1);
      map[static_cast<std::size_t>(n)] = index;
    } else {
      // The device table is full: the first allocated shade of the group.
      const std::int32_t first = 3 * ((n - 1) / 3) + 1;
      index = limit;
      for (std::int32_t k = first; k < first + 3 && k < PictureState::kMapSize; ++k) {
        if (k >= 0 && map[static_cast<std::size_t>(k)] != -1) {
          index = map[static_cast<std::size_t>(k)];
          break;
        }
      }
    }
  }
  grax().COTIND(index);
}

void CLRPRM(std::int32_t& icol, std::int32_t icur) {
  PictureState& s = picture_state();
  const std::vector<PromptEntry> list = prompt_list();
  const auto count = static_cast<std::int32_t>(list.size());
  for (std::int32_t e = 0; e < count; ++e) {
    const PromptEntry& p = list[static_cast<std::size_t>(e)];
    const bool holds = p.single == icur || std::find(p.shade.begin(), p.shade.end(), icur) != p.shade.end();
    // Missing singles and shades are stored as 0, so without the test for a positive ICUR a
    // current colour of 0 would match such an entry. When nothing matches, the defaults of the
    // previous prompt stay.
    if (icur > 0 && holds) {
      s.prompt_entry = e + 1;
      s.prompt_shade = p.single == icur ? 1 : shade_of(icur);
      break;
    }
  }
  std::vector<std::string> names;
  for (const PromptEntry& p : list) names.push_back(fitted_text(p.name, 16));
  std::int32_t answer = 0;
  NXTALM(answer, s.prompt_entry, 0, fitted_text("Give colour name", 16), names, {}, {}, count);
  if (TRMNAT() != 0 || answer < 1 || answer > count) return;
  const PromptEntry& chosen = list[static_cast<std::size_t>(answer - 1)];
  if (chosen.single != 0) {
    icol = chosen.single;
    return;
  }
  const std::vector<std::string> shades = {fitted_text("dark", 16), fitted_text("medium", 16),
                                           fitted_text("light", 16)};
  std::int32_t shade = 0;
  NXTALM(shade, s.prompt_shade, 0, fitted_text("Give colour type", 16), shades, {}, {}, 3);
  if (TRMNAT() != 0 || shade < 1 || shade > 3) return;
  const std::int32_t colour = chosen.shade[static_cast<std::size_t>(shade - 1)];
  if (colour != 0) icol = colour;
}

std::int32_t CHGCOL(std::span<const std::string> alts, std::int32_t nalt,
                    std::span<const std::int32_t> idx) {
  nalt = std::min({nalt, static_cast<std::int32_t>(alts.size()), static_cast<std::int32_t>(idx.size())});
  std::int32_t answer = 0;
  NXTALT(answer, 1, fitted_text("Change colour for", 30), alts, nalt);
  if (TRMNAT() != 0 || answer < 1 || answer > nalt) return 0;
  const std::int32_t k = idx[static_cast<std::size_t>(answer - 1)];
  if (k < 1 || k > 25) return 0;
  std::int32_t colour = 0;
  CLRPRM(colour, GETIPP(k));
  if (colour == 0) return 0;
  SETIPR(k, colour);
  std::int32_t one = 1;
  // The new colour also becomes value colour 1.
  const std::array<std::int32_t, 1> first = {colour};
  SETVCL(first, one, 1);
  return k;
}

void SETVCL(std::span<const std::int32_t> a, std::int32_t& n, std::int32_t mode) {
  if (mode == 0) return;
  PictureState& s = picture_state();
  n = std::min({n, 19, static_cast<std::int32_t>(a.size())});
  if (n < 0) n = 0;
  std::copy_n(a.begin(), n, s.value_colours.begin());
  // The count can only grow here: one colour set into a list of three replaces the first and
  // leaves three.
  s.value_colour_count = std::max(s.value_colour_count, n);
}

void DRWVLC(std::span<const std::int32_t> icol, std::int32_t n) {
  if (n > 19) {
    MSGPUT("MORE THAN 19 VALUE COLOURS: $$$$$$");
    MSGINT(n);
    MSGSYS("DRWVLC");
  }
  PictureState& s = picture_state();
  n = std::clamp(n, 0, static_cast<std::int32_t>(icol.size()));
  std::copy_n(icol.begin(), n, s.value_colours.begin());
  s.value_colour_count = n;
}

void VALCOL(float v) {
  const PictureState& s = picture_state();
  const std::int32_t count = s.value_colour_count;
  if (count < 1) return;
  // The last colour has no limit of its own and takes the values that no limit catches. The first
  // limit below V wins, so limits have to fall along the list for the later colours to be reached.
  // With three colours and both limits 0, 2.5 gets the first colour, while 0 gets the third
  // because the comparison is strict.
  std::int32_t chosen = count;
  for (std::int32_t k = 1; k <= count - 1; ++k) {
    if (s.value_limits[static_cast<std::size_t>(k - 1)] < v) {
      chosen = k;
      break;
    }
  }
  SETCOL(s.value_colours[static_cast<std::size_t>(chosen - 1)]);
}

}  // namespace blm
