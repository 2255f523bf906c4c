// Section printout: the short table, one line per section, or one detailed
// block per section with its type parameters and, on request, its computed
// properties. A block is kept together on a page whenever it fits.
#include "reports/tables/sections.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "reports/tables/element_fields.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

// Prints sections by reading each record into a fixed vector of values and turning it into a block
// of finished lines, which PRISCT then writes. A table indexed by section kind says which vector
// elements are shown and under which labels, so most differences between kinds are data, not code.
// Headings are set first and come out when the first section is found. The short and the detailed
// form share the same loop, as both deliver a vector of lines.
constexpr std::int32_t kCapacity = 36;
constexpr std::int32_t kGeneral = 1;
constexpr std::int32_t kPipe = 2;
constexpr std::int32_t kThickness = 8;

// A parameter line: its label and the vector element shown; a negative
// element is a web-location text taken from element -ELEMENT.
struct Parameter {
  std::string_view label;
  // Counted from 1, as Section::at expects. The sign is a flag: -32 shows element 32 as a side of
  // the web instead of a number.
  std::int32_t element;
};

struct Kind {
  std::string_view name;
  std::vector<Parameter> parameters;
};

// Entry k - 1 belongs to section kind k, so the order is fixed by the stored kind codes and a new
// kind can only go at the end. The table is built on the first call and shared afterwards.
const std::array<Kind, 11>& kinds() {
  static const std::array<Kind, 11> k = {{
      {"GENERAL", {}},
      {"PIPE",
       {{"DY      OUTER DIAMETER", 26},
        {"T       WALL THICKNESS", 27},
        {"SFY     SHEAR FACTOR Y-DIRECTION", 28},
        {"SFZ     SHEAR FACTOR Z-DIRECTION", 29}}},
      {"I",
       {{"HZI     HEIGHT AT END", 25},
        {"BT      UPPER FLANGE WIDTH", 27},
        {"TT      UPPER FLANGE THICKNESS", 28},
        {"TY      WEB THICKNESS", 26},
        {"BB      LOWER FLANGE WIDTH", 29},
        {"TB      LOWER FLANGE THICKNESS", 30},
        {"SFY     SHEAR FACTOR Y DIRECTION", 31},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 32}}},
      {"UNSYM.-I",
       {{"HZI     HEIGHT AT END", 25},
        {"BT      UPPER FLANGE WIDTH", 27},
        {"B1      UPPER FLANGE WIDTH, POS. PART OF Y AXIS", 28},
        {"TT      UPPER FLANGE THICKNESS", 29},
        {"TY      WEB THICKNESS", 26},
        {"BB      LOWER FLANGE WIDTH", 30},
        {"B2      LOWER FLANGE WIDTH, POS. PART OF Y AXIS", 31},
        {"TB      LOWER FLANGE THICKNESS", 32},
        {"SFY     SHEAR FACTOR Y DIRECTION", 33},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 34}}},
      {"CHANNEL",
       {{"HZI     HEIGHT AT END", 25},
        {"BY      FLANGE WIDTH", 27},
        {"TZ      FLANGE THICKNESS", 28},
        {"TY      WEB THICKNESS", 26},
        {"SFY     SHEAR FACTOR Y DIRECTION", 29},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 30},
        {"K       WEB LOCATION IN LOCAL Y-DIRECTION", -32}}},
      {"BOX",
       {{"HZI     HEIGHT AT END", 25},
        {"BY      SECTION WIDTH", 29},
        {"TT      UPPER WALL THICKNESS", 28},
        {"TY      SIDE WALL THICKNESS", 26},
        {"TB      LOWER WALL THICKNESS", 27},
        {"SFY     SHEAR FACTOR Y DIRECTION", 30},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 31}}},
      {"BAR",
       {{"HZI     HEIGHT OF BEAM AT END", 25},
        {"BB      WIDTH OF BAR AT BOTTOM", 26},
        {"BT      WIDTH OF BAR AT TOP", 27},
        {"SFY     SHEAR FACTOR Y DIRECTION", 28},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 29}}},
      {"THICKNESS", {{"TH      THICKNESS", 1}}},
      {"T-ON-PLATE",
       {{"HZI     HEIGHT AT END", 25},
        {"TY      WEB THICKNESS", 26},
        {"BT      UPPER FLANGE WIDTH", 27},
        {"TT      UPPER FLANGE THICKNESS", 28},
        {"BP      EFFECTIVE PLATE WIDTH", 29},
        {"TP      PLATE THICKNESS", 30},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 31}}},
      {"L-SECTION",
       {{"HZI     HEIGHT AT END", 25},
        {"TY      WEB THICKNESS", 26},
        {"BY      FLANGE WIDTH", 27},
        {"TZ      FLANGE THICKNESS", 28},
        {"SFY     SHEAR FACTOR Y DIRECTION", 29},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 30},
        {"K       WEB LOCATION IN LOCAL Y-DIRECTION", -31}}},
      {"DOUBLE-BOTTOM",
       {{"HZI     HEIGHT AT END", 25},
        {"TY      THICKNESS OF BEAM WEB", 26},
        {"TB      THICKNESS OF BOTTOM PLATE", 27},
        {"TT      THICKNESS OF TOP PLATE", 28},
        {"BY      EFFECTIVE WIDTH OF PLATES", 29},
        {"SFY     SHEAR FACTOR Y DIRECTION", 30},
        {"SFZ     SHEAR FACTOR Z DIRECTION", 31}}},
  }};
  return k;
}

// Label k belongs to vector element k + 1, so the order must follow the stored vector. CY and CZ
// have to stay last, because detailed_block leaves them out for some kinds by shortening its loop.
constexpr std::array<std::string_view, 16> kProperties = {
    "AREA    CROSS SECTION AREA",
    "IX      TORSIONAL MOMENT OF INERTIA ABOUT SHEAR CENTRE",
    "IY      MOMENT OF INERTIA ABOUT Y AXIS",
    "IZ      MOMENT OF INERTIA ABOUT Z AXIS",
    "IYZ     PRODUCT OF INERTIA ABOUT Y AND Z AXES",
    "WXMIN   MIN. TORSIONAL SECTION MODULUS ABOUT SHEAR CENTRE",
    "WYMIN   MIN. SECTION MODULUS ABOUT Y AXIS",
    "WZMIN   MIN. SECTION MODULUS ABOUT Z AXIS",
    "SHARY   SHEAR AREA IN THE DIRECTION OF Y AXIS",
    "SHARZ   SHEAR AREA IN THE DIRECTION OF Z AXIS",
    "SHCENY  SHEAR CENTRE LOCATION FROM CENTROID Y COMPONENT",
    "SHCENZ  SHEAR CENTRE LOCATION FROM CENTROID Z COMPONENT",
    "SY      STATIC AREA MOMENT ABOUT Y AXIS",
    "SZ      STATIC AREA MOMENT ABOUT Z AXIS",
    "CY      CENTROID LOC. FROM BOTTOM RIGHT CORNER Y COMPONENT",
    "CZ      CENTROID LOC. FROM BOTTOM RIGHT CORNER Z COMPONENT"};

// Side of the web: the element rounded, halves away from zero.
std::string_view web_location(float value) {
  // Rounding absorbs small errors in the stored float: 0.4 gives 0 and NEGATIVE, 0.5 gives 1 and
  // POSITIVE. Other results, such as 2 or -1, show question marks.
  const long side = std::lround(value);
  return side == 0 ? "NEGATIVE" : side == 1 ? "POSITIVE" : "????????";
}

struct Section {
  std::int32_t number = 0;
  std::int32_t kind = 0;
  // Starts as zeros, so elements that the read does not fill print as 0. The highest element named
  // in the kinds table is 34, within the capacity of 36.
  std::array<float, kCapacity> values{};
  // Takes the element number counted from 1: at(26), the pipe's outer diameter, reads values[25].
  // There is no range check, so the argument must lie between 1 and 36.
  float at(std::int32_t element) const { return values[static_cast<std::size_t>(element - 1)]; }
};

Section read_section(std::int32_t pointer) {
  Section s;
  std::int32_t extra = 0, count = kCapacity;
  // Count goes in as the capacity of the vector.
  GSCTP(pointer, s.number, s.kind, extra, s.values.data(), count);
  // The bound 11 is the size of the kinds table, which kind_of indexes with kind - 1. Both must
  // grow together when a kind is added.
  if (s.kind < 1 || s.kind > 11) {
    PRIMSG(-509);
    MSGTXT("SCTTYP");
    MSGINT(s.kind);
    MSGSYS("PRISCT");
  }
  return s;
}

const Kind& kind_of(const Section& s) { return kinds()[static_cast<std::size_t>(s.kind - 1)]; }

std::vector<std::string> short_line(const Section& s, std::string_view letter,
                                    std::int32_t decimals) {
  std::vector<std::string> block(1, blank_row());
  std::string& line = block[0];
  INTFLD(line, 1, 16, s.number);
  put_text(line, 19, kind_of(s).name);
  // The element holding the diameter, height or thickness depends on the kind; when the result is
  // not positive, the column stays blank.
  const std::int32_t element = element_fields::section_dimension_element(s.kind);
  if (element > 0) REAFLD(line, 37, 56, letter, decimals, s.at(element));
  return block;
}

// Builds the whole block before anything is written, so that PRISCT can ask for room for all its
// lines at once. A pipe with detail 2 takes 5 opening lines, 4 parameters, a blank, 14 properties
// and a closing blank: 25 lines. With another detail value it takes 11.
std::vector<std::string> detailed_block(const Section& s, std::int32_t detail,
                                        std::string_view letter, std::int32_t decimals) {
  const Kind& kind = kind_of(s);
  std::vector<std::string> block(5, blank_row());
  put_text(block[2], 1, "SECTION NUMBER :");
  INTFLD(block[2], 20, 30, s.number);
  put_text(block[3], 1, "SECTION TYPE   :");
  put_text(block[3], 20, kind.name);
  for (const Parameter& p : kind.parameters) {
    std::string line = blank_row();
    put_text(line, 1, p.label);
    if (p.element < 0)
      put_text(line, 60, web_location(s.at(-p.element)));
    else
      REAFLD(line, 60, 78, letter, decimals, s.at(p.element));
    block.push_back(line);
  }
  // Separates the parameters from what follows. GENERAL has no parameters, and the blank fifth
  // line already does this for it.
  if (s.kind != kGeneral) block.push_back(blank_row());
  // A THICKNESS section keeps its thickness in element 1, the place of AREA in other kinds, so a
  // property list would show it under the wrong label.
  if (detail == 2 && s.kind != kThickness) {
    // GENERAL and PIPE stop after SZ, without the two centroid locations CY and CZ.
    const std::size_t properties = s.kind == kGeneral || s.kind == kPipe ? 14 : 16;
    for (std::size_t k = 0; k < properties; ++k) {
      std::string line = blank_row();
      put_text(line, 1, kProperties[k]);
      REAFLD(line, 60, 78, letter, decimals, s.values[k]);
      block.push_back(line);
    }
  }
  block.push_back(blank_row());
  return block;
}

void set_headings(std::int32_t screen, std::int32_t overview) {
  table_sub_heading(screen, "SECTIONS", 25, 9);
  // Detailed blocks label their own lines, so they need no column headings; the empty heading is
  // still set for the table.
  if (overview == 0) {
    table_heading({});
    return;
  }
  std::vector<std::string> lines(3, blank_row());
  put_text(lines[1], 2, "SECTION NO");
  put_text(lines[1], 20, "SECTION TYPE");
  put_text(lines[1], 37, "DIAM. / HEIGHT / TH.");
  // The rules cover columns 1-16, 19-34 and 37-56, matching the fields that short_line fills;
  // change them together.
  put_text(lines[2], 1, std::string(16, '-'));
  put_text(lines[2], 19, std::string(16, '-'));
  put_text(lines[2], 37, std::string(20, '-'));
  table_heading(lines);
}

}  // namespace

// Prints the one section given by pointer, or all sections when the pointer is null. An overview
// value other than 0 selects the short form, in which detail has no effect.
void PRISCT(std::int32_t detail, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t section,
            std::int32_t flag, std::int32_t overview) {
  set_headings(screen, overview);
  std::int32_t count = 0;
  NUMSCT(count);
  const bool one = section != NONEPT();
  const std::int32_t last = one ? 1 : count;
  bool taken = false;
  for (std::int32_t k = 1; k <= last; ++k) {
    std::int32_t pointer = section;
    // Here k is the position in the section sequence, not the section number that gets printed. A
    // position that yields no section is skipped.
    if (!one) GSQSCT(k, pointer);
    if (pointer == NONEPT()) continue;
    // Waits for the first section found, so a model without sections gets the empty-table message
    // and no heading.
    if (!taken) start_table(screen);
    taken = true;
    const Section s = read_section(pointer);
    std::vector<std::string> block =
        overview != 0 ? short_line(s, letter, decimals) : detailed_block(s, detail, letter, decimals);
    // Asks for the whole block first, to keep it together. The lines are then asked for one by
    // one, so a block longer than a page can still break. A refusal at either point ends the
    // printout.
    if (!room_for(screen, static_cast<std::int32_t>(block.size()))) return;
    for (std::string& line : block) {
      if (!room_for(screen, 1)) return;
      write_row(screen, line);
    }
  }
  if (!taken && !one) report_empty_table(screen, 514);
}

}  // namespace blm
