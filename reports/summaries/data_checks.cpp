// Model checks: the beam and truss elements that lack a material or a
// section, and the nodes that no element uses, one line per finding.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_support.h"
#include "reports/tables/item_walk.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// A heading line: LEFT in columns 1-40, RIGHT from column 41.
std::string halves(std::string_view left, std::string_view right) {
  return pad::fitted(left, 40) + std::string(right);
}

// Sub heading and table heading of a check; false when the super element
// cannot be found (nothing is printed then).
bool open_check(std::int32_t screen, std::string_view title,
                const std::array<std::string, 3>& columns) {
  table_sub_heading(screen, title, static_cast<std::int32_t>(title.size()));
  const std::array<std::string_view, 4> lines = {"", columns[0], columns[1], columns[2]};
  return table_heading_with_superelement(lines);
}

// One finding; false when the user ended the check or aborted.
bool report(std::int32_t screen, bool& found, std::string& line) {
  if (!found) start_table(screen);
  found = true;
  if (!room_for(screen, 1)) return false;
  write_row(screen, line);
  return true;
}

// A check that finds nothing says so, also where its pages go to the print
// file (an unattended run has no print window): there under the check's
// heading on a page of its own, and as a message in the message log, so
// that a clean check reads apart from one that did not run.
void nothing_found(std::int32_t screen) {
  constexpr std::string_view kNothing = "Nothing to report";
  if (screen == 0) {
    start_table(screen);
    if (!room_for(screen, 1)) return;
    std::string line = blank_row();
    put_text(line, 1, kNothing);
    write_row(screen, line);
  }
  MSGPUT(kNothing);
  MSGUSE(0);
}

// Short names of the section kinds 1 to 11.
constexpr std::array<std::string_view, 11> kSectionNames = {
    "GEN.  ", "PIPE  ", "I     ", "UNSY-I", "CHAN. ", "BOX   ",
    "BAR   ", "THICK.", "T-ON-P", "L     ", "DO-BO "};

// The line of a beam or truss without material or section.
std::string element_line(std::int32_t element, std::int32_t number, std::int32_t type,
                         std::int32_t material, std::int32_t section, std::string_view letter,
                         std::int32_t decimals) {
  std::string line = blank_row();
  INTFLD(line, 1, 7, number);
  std::int32_t internal = 0;
  GELIDT(element, 208, internal);
  INTFLD(line, 9, 14, internal);
  std::string name(4, ' ');
  std::int32_t status = 0;
  ELBNAM(type, name, status);
  if (status == 0)
    pad::put_at(line, 16, name);
  else if (type != 0)
    INTFLD(line, 16, 19, type);
  std::int32_t addition = 0;
  GELIDT(element, 211, addition);
  if (type == 15 && addition == 1) pad::put_at(line, 19, "/N");
  if (material != NONEPT()) {
    std::int32_t mat_number = 0, kind = 0, count = 0;
    float unused = 0.0f;
    GMATP(material, mat_number, kind, &unused, count);
    INTFLD(line, 22, 28, mat_number);
  }
  if (section != NONEPT()) {
    std::int32_t sect_number = 0, kind = 0, extra = 0, count = 0;
    float unused = 0.0f;
    GSCTP(section, sect_number, kind, extra, &unused, count);
    INTFLD(line, 29, 35, sect_number);
    if (kind >= 1 && kind <= 11) pad::put_at(line, 37, kSectionNames[static_cast<std::size_t>(kind - 1)]);
  }
  float length = 0.0f;
  ELFLEN(element, 0, length, status);
  if (status != 0) length = 0.0f;
  summary::one_real(line, 52, 65, letter, decimals, length,
                    "LENGTH OF ELEMENT " + std::to_string(number));
  std::array<std::int32_t, 2> nodes = {NONEPT(), NONEPT()};
  std::int32_t count = 0;
  GELBIP(element, 2, nodes.data(), count);
  if (count >= 1 && nodes[0] != NONEPT()) INTFLD(line, 67, 72, item_walk::external_node_number(nodes[0]));
  if (count >= 2 && nodes[1] != NONEPT()) INTFLD(line, 74, 79, item_walk::external_node_number(nodes[1]));
  return line;
}

}  // namespace

void PRICKB(std::int32_t& mode, std::int32_t screen, std::int32_t /*page_length*/,
            std::string_view /*format*/, std::int32_t /*count*/, std::string_view letter,
            std::int32_t decimals) {
  mode = 2;
  const std::array<std::string, 3> columns = {
      halves("EXT.    INT.   EL.    MAT.   SECT.  SECT", ".          ELEMENT LENGTH              "),
      halves("EL.     EL.    TYPE   NO.    NO.    TYPE", "           FLEXIBLE PART  NODE 1 NODE 2"),
      halves("------- ------ ------ ------ ------ ----", "-- ------- -------------- ------ ------")};
  if (!open_check(screen, "BEAM ELEMENTS WITHOUT MATERIAL OR SECTION", columns)) return;
  bool found = false;
  const bool complete = item_walk::elements_in_order([&](std::int32_t element, std::int32_t number) {
    std::int32_t type = 0;
    GELIDT(element, 207, type);
    if (type != 15 && type != 10) return true;
    std::int32_t material = NONEPT(), section = NONEPT();
    GELIP(element, 0, 7, material);
    GELIP(element, 1, 8, section);
    if (material != NONEPT() && section != NONEPT()) return true;
    std::string line = element_line(element, number, type, material, section, letter, decimals);
    return report(screen, found, line);
  });
  if (complete && !found) nothing_found(screen);
}

void PRICKN(std::int32_t& mode, std::int32_t screen, std::int32_t /*page_length*/,
            std::string_view letter, std::int32_t decimals, std::int32_t& last) {
  mode = 3;
  last = 4;
  const std::array<std::string, 3> columns = {
      halves("EXT.    INT.                C O O R D I ", "N A T E S            BOU               "),
      halves("NO.     NO.            X              Y ", "             Z       CON ND            "),
      halves("------- ------- -------------- ---------", "----- -------------- --- --            ")};
  if (!open_check(screen, "NODES NOT CONNECTED TO ELEMENTS", columns)) return;
  bool found = false;
  const bool complete = item_walk::nodes_in_index_order([&](std::int32_t node, std::int32_t number) {
    std::int32_t elements = 0;
    GNODID(node, 202, elements);
    if (elements >= 1) return true;
    std::string line = blank_row();
    INTFLD(line, 1, 7, number);
    std::int32_t internal = 0;
    GNODID(node, 201, internal);
    INTFLD(line, 9, 15, internal);
    std::array<float, 3> xyz{};
    GNODXZ(node, xyz);
    REAFLD(line, 18, 30, letter, decimals, xyz[0]);
    REAFLD(line, 32, 45, letter, decimals, xyz[1]);
    REAFLD(line, 47, 60, letter, decimals, xyz[2]);
    std::int32_t boundary = NONEPT(), free = 6;
    GNODIP(node, 0, 2, boundary);
    if (boundary != NONEPT()) {
      std::int32_t bnumber = 0, link = NONEPT();
      std::array<std::int32_t, 6> codes{};
      GBNDP(boundary, bnumber, codes, link);
      bool constrained = false;
      for (std::int32_t c : codes) {
        if (c > 0) constrained = true;
        if (c == -1) --free;
      }
      if (constrained) pad::put_at(line, 63, "X");
    }
    INTFLD(line, 66, 67, free);
    return report(screen, found, line);
  });
  if (complete && !found) nothing_found(screen);
}

}  // namespace blm
