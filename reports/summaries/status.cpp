// Model overview ("STATUS"): a block of 43 lines prepared in full on every
// call; mode 1 prints lines 1 to 26 (names, tolerances and counts), mode 2
// all 43 (the mass data of ELMMAS as well).
#include <array>
#include <span>
#include <string>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_support.h"
#include "runtime/maths/maths.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"
#include "runtime/util/units.h"

namespace blm {

namespace {

using summary::labelled;
using summary::three_reals;

// Sizes both kLabels and the block PRISTA fills. A line inserted in the labels moves the ones
// below it, so kLines, kShortLines and the Line values have to move with it.
constexpr std::size_t kLines = 43;
constexpr std::size_t kShortLines = 26;

// Labels of the 43 lines; an empty label is a blank line.
constexpr std::array<std::string_view, kLines> kLabels = {
    "MODEL FILE",
    "LOG FILE",
    "SUPER ELEMENT TYPE",
    "COORDINATE-TOLERANCE",
    "ANGLE-TOLERANCE",
    "UNIT-VECTOR-TOLERANCE",
    "",
    "ELEMENTS   TOTAL",
    "           BEAM             (BEAS)",
    "           TRUSS            (TESS)",
    "           SPRING TO GROUND (GSPR)",
    "           OTHER",
    "",
    "NODES      TOTAL",
    "           FIXED",
    "           PRESCRIBED DISPL.",
    "           LINEAR DEPENDENT",
    "           SUPER",
    "",
    "SECTIONS",
    "MATERIALS",
    "",
    "LOAD CASES TOTAL",
    "           INERTIA",
    "           NODE",
    "           ELEMENT",
    "",
    "CENTROID OF STRUCTURAL ELEMENTS",
    "                        X  Y  Z",
    "MASS MOMENT OF INERTIA OF STR.",
    "EL. ABOUT CENTROID      X  Y  Z",
    "MASS MOMENT OF INERTIA OF STR.",
    "EL. ABOUT ORIGIN        X  Y  Z",
    "MASS OF STRUCTURAL ELEMENTS",
    "NO. OF ELEMENTS CONTRIBUTING",
    "",
    "SUM OF NODE MASSES   TX  TY  TZ",
    "                     RX  RY  RZ",
    "NO. OF NODES CONTRIBUTING",
    "CENTROID OF STRUCTURAL ELEMENTS",
    "AND NODE MASS   TX      X  Y  Z",
    "AND NODE MASS   TY      X  Y  Z",
    "AND NODE MASS   TZ      X  Y  Z",
};

// Line numbers (from 1) of the values.
enum Line : std::size_t {
  // Some values name only the first line of a run: kTolerances covers 4 to 6, kElements 8 to 12,
  // kNodes 14 to 18, kLoadCases 23 to 26, kNodeSums 37 and 38, kCombined 41 to 43. The code
  // reaches the rest by adding an offset, so the lines of a run must stay adjacent.
  kModelFile = 1,
  kLogFile = 2,
  kSuperElement = 3,
  kTolerances = 4,
  kElements = 8,
  kNodes = 14,
  kSections = 20,
  kMaterials = 21,
  kLoadCases = 23,
  kCentroid = 29,
  kAboutCentroid = 31,
  kAboutOrigin = 33,
  kMass = 34,
  kContributing = 35,
  kNodeSums = 37,
  kNodesContributing = 39,
  kCombined = 41,
};

// The text has its full LENGTH in blanks before GETC gets it, so the caller's length sets the room
// for the item.
std::string char_item(std::int32_t code, std::size_t length) {
  std::string text(length, ' ');
  GETC(code, text);
  return text;
}

float real_item(std::int32_t code) {
  float v = 0.0f;
  GETR(code, v);
  return v;
}

// LINE counts from 1 and must not be 0, since the block is indexed with LINE - 1.
void integer(std::array<std::string, kLines>& block, std::size_t line, std::int32_t value) {
  INTFLD(block[line - 1], 35, 48, value);
}

// A file name of the model's files: the first 44 characters into columns
// 35-78.
void file_name(std::string& line, std::string_view kind, std::int32_t extension_item) {
  const std::string prefix = char_item(ctl::kFilePrefix, 40), name = char_item(ctl::kModelFileName, 40);
  FILHOK("PUT-IDENT", kind, prefix, name);
  std::string full(90, ' ');
  // The 90 characters hold the longest parts side by side: 40 of prefix, 40 of name and 10 of
  // extension.
  BLDFNM(prefix, name, char_item(extension_item, 10), full);
  // The cut is at the end: a name longer than 44 characters loses its last part, extension
  // included.
  pad::put_at(line, 35, std::string_view(full).substr(0, 44));
}

// Element counts: total, beams, trusses, springs to ground, others.
void count_elements(std::array<std::string, kLines>& block) {
  std::int32_t total = 0;
  NUMEL(total);
  std::array<std::int32_t, 4> by_type{};
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
    std::int32_t category = 0, type = 0;
    GELIDT(element, 203, category);
    // The type is read for category 2 only. Elements of other categories keep type 0 and so fall
    // under OTHER.
    if (category == 2) GELIDT(element, 207, type);
    // The slots follow the label order, beam, truss, spring to ground, other, because the loop
    // below writes them to consecutive lines.
    ++by_type[type == 15 ? 0 : type == 10 ? 1 : type == 18 ? 2 : 3];
  }
  integer(block, kElements, total);
  for (std::size_t k = 0; k < 4; ++k)
    integer(block, kElements + 1 + k, by_type[k]);
}

// Node counts: total, and the nodes with a fixed, prescribed, linearly
// dependent or super degree of freedom (a node may count in several).
void count_nodes(std::array<std::string, kLines>& block) {
  std::int32_t total = 0, entries = 0;
  NUMNOD(total, entries);
  std::array<std::int32_t, 4> classes{};
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
    std::int32_t boundary = NONEPT();
    GNODIP(node, 0, 2, boundary);
    // A node without a boundary record counts in the total alone.
    if (boundary == NONEPT()) continue;
    std::int32_t number = 0, link = NONEPT();
    std::array<std::int32_t, 6> codes{};
    GBNDP(boundary, number, codes, link);
    // One flag per class, so that several freedoms of the same kind count the node once. Codes 1,
    // 1, 2, 0, 0, 0 add one to FIXED and one to PRESCRIBED DISPL.
    std::array<bool, 4> in{};
    for (std::int32_t c : codes) {
      // Codes 0 and -1 belong to no class; those below -1 count as fixed, like 1.
      if (c == 1 || c < -1) in[0] = true;
      if (c == 2) in[1] = true;
      if (c == 3) in[2] = true;
      if (c >= 4) in[3] = true;
    }
    for (std::size_t k = 0; k < 4; ++k) classes[k] += in[k] ? 1 : 0;
  }
  integer(block, kNodes, total);
  for (std::size_t k = 0; k < 4; ++k) integer(block, kNodes + 1 + k, classes[k]);
}

// Load-case counts: total, and those holding inertia, node, element loads.
void count_load_cases(std::array<std::string, kLines>& block) {
  std::int32_t total = 0;
  CNTLOD(213, total);
  std::array<std::int32_t, 3> lists{};
  constexpr std::array<std::int32_t, 3> kLists = {summary::kInertiaList, summary::kNodeList,
                                                  summary::kElementList};
  std::int32_t lc = NONEPT();
  // A load case counts once for each kind of list it has, however long the list, so the three
  // counts may add up to more than the total.
  for (GLCFST(lc); lc != NONEPT(); GLCNXT(lc, lc))
    for (std::size_t k = 0; k < 3; ++k)
      if (summary::first_head(lc, kLists[k]) != NONEPT()) ++lists[k];
  integer(block, kLoadCases, total);
  for (std::size_t k = 0; k < 3; ++k) integer(block, kLoadCases + 1 + k, lists[k]);
}

// Lines 29 to 43: element masses, node masses and the combined centroids.
void mass_data(std::array<std::string, kLines>& block, std::string_view letter,
               std::int32_t decimals, std::int32_t digit, std::int32_t mark) {
  // The same sums as in the ELEMENT MASS table. DIGIT and MARK select elements only; node masses
  // are taken from all nodes.
  const summary::MassSums m = summary::mass_sums(0, digit, mark);
  const auto line = [&](std::size_t n) -> std::string& { return block[n - 1]; };
  summary::structural_values({line(kCentroid), line(kAboutCentroid), line(kAboutOrigin), line(kMass)}, letter,
                             decimals, m);
  integer(block, kContributing, m.count);
  std::array<float, 6> sums{};
  for (std::size_t k = 0; k < 6; ++k) sums[k] = round_to_float(m.node_sums[k]);
  three_reals(line(kNodeSums), letter, decimals, &sums[0], true, "SUM OF NODE MASSES");
  three_reals(line(kNodeSums + 1), letter, decimals, &sums[3], true, "SUM OF NODE MASSES");
  integer(block, kNodesContributing, m.node_count);
  // Combined centroid per translational component: the first moments of the
  // element and the node masses over their sum, in double and rounded once,
  // so that only a centroid that is itself beyond the REAL overflows.
  for (std::size_t k = 0; k < 3; ++k) {
    // The total is formed per direction, as a node's mass may differ in TX, TY and TZ. With
    // elements of mass 18 centred at (0, 0, 1) and a node mass of 6 at (3, 0, 0), the total is 24,
    // X = 6 x 3 / 24 = 0.75 and Z = 18 x 1 / 24 = 0.75.
    const double total = m.mass + m.node_sums[k];
    std::array<float, 3> n{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // The moments are stored with all six components for X first, then Y, then Z: TY about Z is
      // 1 + 6 x 2 = 13.
      const double first = m.node_first[k + 6 * axis];
      // Guards the division. With neither element nor node mass in this direction the centroid
      // stays 0.
      if (total != 0.0)
        n[axis] = round_to_float((m.mass * m.centroid[axis] + first) / total);
      else if (m.node_sums[k] != 0.0)
        n[axis] = round_to_float(first / m.node_sums[k]);
    }
    three_reals(line(kCombined + k), letter, decimals, n.data(), true,
                "CENTROID OF STRUCTURAL ELEMENTS AND NODE MASS");
  }
}

}  // namespace

// Fills the block from the model first and writes it afterwards, so a return before start_table
// leaves the headings set but prints no rows.
void PRISTA(std::int32_t mode, std::int32_t screen, std::int32_t /*page_length*/,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark) {
  table_sub_heading(screen, "STATUS", 6);
  table_heading({});
  std::array<std::string, kLines> block;
  for (std::size_t k = 0; k < kLines; ++k) block[k] = labelled(kLabels[k]);

  file_name(block[kModelFile - 1], "BELMOKAR-MODEL", ctl::kModelExtension);
  file_name(block[kLogFile - 1], "BELMOKAR-COM-LOG", ctl::kJournalExtension);
  std::int32_t type = 0, index = 0, status = 0;
  WHCSEL(type, index, status);
  // Without a valid super element type nothing is counted or printed.
  if (status != 0 || type < 0) return;
  integer(block, kSuperElement, type);
  constexpr std::array<std::int32_t, 3> kToleranceItems = {
      ctl::kCoordinateTolerance, ctl::kAngleTolerance, ctl::kUnitVectorTolerance};
  for (std::size_t k = 0; k < 3; ++k)
    REAFLD(block[kTolerances - 1 + k], 35, 48, letter, decimals, real_item(kToleranceItems[k]));

  count_elements(block);
  count_nodes(block);
  std::int32_t sections = 0, materials = 0;
  NUMSCT(sections);
  NUMMAT(materials);
  integer(block, kSections, sections);
  integer(block, kMaterials, materials);
  count_load_cases(block);
  // Any mode other than 2 gives the short block, and the walk over elements and nodes for the mass
  // data is then skipped.
  const std::size_t printed = mode == 2 ? kLines : kShortLines;
  if (mode == 2) mass_data(block, letter, decimals, digit, mark);

  start_table(screen);
  // Asks for the block as a whole first, then for each row on its own; a refusal at any point ends
  // the table there.
  if (!room_for(screen, static_cast<std::int32_t>(printed))) return;
  std::string blank = labelled("");
  if (!room_for(screen, 1)) return;
  write_row(screen, blank);
  for (std::size_t k = 0; k < printed; ++k) {
    if (!room_for(screen, 1)) return;
    write_row(screen, block[k]);
  }
}

}  // namespace blm
