// Printout of a picked node or element. Mode 1 prints the item's full
// tables; mode 2 one line per pick with the distance to the node, or the
// angle to the element, picked before in mode 2. The picked item is marked
// with tag digit 3 (value 1, all others 0); the marks stay in the model.
//
// The previous-pick cells outlive the model they point into (DELETE, READ),
// so a cell is used only while it still names a node or element of the
// current model.
#include "reports/tables/pick_info.h"

#include <array>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "reports/page_frame.h"
#include "reports/tables/element_fields.h"
#include "reports/tables/element_tables.h"
#include "reports/tables/item_walk.h"
#include "reports/tables/node_tables.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/print/print.h"
#include "runtime/text/text.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

using element_fields::node_count;
using item_walk::element_selected;
using item_walk::elements_in_order;
using item_walk::external_node_number;
using item_walk::node_selected;
using item_walk::nodes_in_index_order;

// Handles one pick, given as the text of its number. PICKIN converts the text, walks the whole
// model to set tag digit 3 to 1 on the match and 0 elsewhere, then calls table printers that find
// the item again through that tag, so marking has to come before printing. In mode 2, PRINDD and
// PRIEL2 print the item's row and compare it with the item in the previous-pick cell, which they
// receive by reference from the reports state and then overwrite.
constexpr std::int32_t kPickDigit = 3;
constexpr std::int32_t kPickMark = 1;

// Walks the node chain and compares pointer values, so a stale cell is tested without reading
// through it. A null cell fails at once.
bool is_current_node(std::int32_t pointer) {
  if (pointer == NONEPT()) return false;
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node))
    if (node == pointer) return true;
  return false;
}

// The same comparison for elements; PRIEL2 needs it before it hands the previous element to
// node_count or BRCANG.
bool is_current_element(std::int32_t pointer) {
  if (pointer == NONEPT()) return false;
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element))
    if (element == pointer) return true;
  return false;
}

std::int32_t external_element_number(std::int32_t element) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  return number;
}

std::int32_t category(std::int32_t element) {
  std::int32_t c = 0;
  GELIDT(element, 203, c);
  return c;
}

void mark_elements(std::int32_t picked) {
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
    // An element that carries the picked number but has a category other than 2 gets digit value
    // 0.
    const bool hit = category(element) == 2 && external_element_number(element) == picked;
    PELTG(element, kPickDigit, hit ? kPickMark : 0);
  }
}

void mark_nodes(std::int32_t picked) {
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
    std::int32_t entry = NONEPT(), number = 0;
    GNODIP(node, 0, 1, entry);
    // Without an entry, number stays 0. The tag line below therefore tests the entry again;
    // otherwise picking 0 would mark nodes that have no external number.
    if (entry != NONEPT()) GNPEXT(entry, number);
    PNODTG(node, kPickDigit, entry != NONEPT() && number == picked ? kPickMark : 0);
  }
}

// Three-line heading without sub heading and super-element line.
void short_headings(std::string_view first, std::string_view second, std::string_view rule) {
  SUBHDG({}, 0, 0);
  std::array<std::string, 3> lines = {blank_row(), blank_row(), blank_row()};
  put_text(lines[0], 1, first);
  put_text(lines[1], 1, second);
  put_text(lines[2], 1, rule);
  table_heading(lines);
}

}  // namespace

// A text that TXTINT rejects returns before marking, so the marks of the last pick stay. A good
// number with an unknown pick_mode still moves the marks but prints no table.
void PICKIN(std::string_view text, std::int32_t kind, std::int32_t pick_mode) {
  std::string letter(1, ' ');
  GETC(ctl::kNumberFormat, letter);
  const bool fixed = letter == "F";
  // Format F gives 6 decimals where a table takes d1 and 3 where it takes d3; other letters give 7
  // and 2. A coordinate of 1 is 1.000000 under F.
  const std::int32_t d1 = fixed ? 6 : 7;
  const std::int32_t d3 = fixed ? 3 : 2;
  const std::int32_t screen = 1;
  PRTHDG(screen);
  std::int32_t page = 0;
  GETI(ctl::kFilePageLength, page);
  float tol = 0.0f;
  GETR(ctl::kUnitVectorTolerance, tol);

  std::int32_t status = 0;
  const std::int32_t picked = TXTINT(text, status);
  if (status != 0) return;

  ReportsState& s = reports_state();
  if (kind == 20) {
    mark_elements(picked);
    if (pick_mode == 1) {
      PRIELB(3, screen, page, "F", 2, letter, 2, kPickDigit, kPickMark);
      if (TRMNAT() != 0) return;
      PRIELL(1, screen, page, letter, 3, kPickDigit, kPickMark, tol);
      if (TRMNAT() != 0) return;
      PRIELE(1, screen, page, letter, d3, kPickDigit, kPickMark);
      if (TRMNAT() != 0) return;
      PRIELH(1, screen, page, letter, d3, kPickDigit, kPickMark);
      if (TRMNAT() != 0) return;
    } else if (pick_mode == 2) {
      // PRIEL2 stores the new element in the cell. Mode 1 leaves the cell alone, so full tables
      // printed between two mode 2 picks do not change the element the angle is measured from.
      PRIEL2(3, screen, page, "F", 3, letter, 3, kPickDigit, kPickMark, s.previous_element);
    }
  } else if (kind == 10) {
    mark_nodes(picked);
    if (pick_mode == 1) {
      const std::array<float, 12> frame{};
      PRINDC(3, screen, page, letter, d1, kPickDigit, kPickMark, 0, frame);
      if (TRMNAT() != 0) return;
      PRINDM(3, screen, page, letter, d1, kPickDigit, kPickMark);
      if (TRMNAT() != 0) return;
      std::int32_t boundary_mode = 5;
      GETI(ctl::kBoundaryTableForm, boundary_mode);
      PRINDB(boundary_mode, screen, page, kPickDigit, kPickMark);
      if (TRMNAT() != 0) return;
      PRINDL(3, screen, page, "F", 3, kPickDigit, kPickMark);
      if (TRMNAT() != 0) return;
      PRIIC2(3, screen, page, letter, d1, kPickDigit, kPickMark);
      if (TRMNAT() != 0) return;
    } else if (pick_mode == 2) {
      PRINDD(3, screen, page, letter, d1, kPickDigit, kPickMark, 0, 0, s.previous_node);
    }
  }
  TRMNAT();
}

void PRINDD(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit, std::int32_t mark,
            std::int32_t unused1, std::int32_t unused2, std::int32_t& previous) {
  if (mode != 3) MSGSYS("PRINDD");
  short_headings("EXT.    INT.", "NO.     NO.            X              Y              Z",
                 "------- ------- -------------- -------------- --------------");
  bool printed = false;
  std::string line = blank_row();
  // True goes on to the next node; false ends the walk and leaves complete false, which also holds
  // back the empty-table message below.
  const bool complete = nodes_in_index_order([&](std::int32_t node, std::int32_t number) {
    if (!node_selected(node, digit, mark)) return true;
    // The heading waits for the first marked node, so an unknown number puts no lines in the
    // window.
    if (!printed) start_table(screen);
    printed = true;
    std::array<float, 3> xyz{};
    GNODXZ(node, xyz);
    std::int32_t internal = 0;
    GNODID(node, 201, internal);
    INTFLD(line, 1, 7, number);
    INTFLD(line, 9, 15, internal);
    REAFLD(line, 18, 30, letter, decimals, xyz[0]);
    REAFLD(line, 32, 45, letter, decimals, xyz[1]);
    REAFLD(line, 47, 60, letter, decimals, xyz[2]);
    if (!room_for(screen, 1)) return false;
    write_row(screen, line);
    // The same node again would give a zero distance, and a deleted one must be caught before
    // GNODXZ reads it. From (1, 2, 3) to (1, 2, -1) the distance is 4.
    if (previous != node && is_current_node(previous)) {
      std::array<float, 3> before{};
      GNODXZ(previous, before);
      // The text runs from column 10 to 45 with gaps for the numbers at 26-32 and 37-43, so text
      // and field columns must change together. Columns 1 to 9 are not refilled here: the row
      // relies on write_row handing the line back blank.
      put_text(line, 10, "Dist. from node         to         = ");
      INTFLD(line, 26, 32, external_node_number(previous));
      INTFLD(line, 37, 43, number);
      REAFLD(line, 47, 60, letter, decimals, VECDST(3, before.data(), xyz.data()));
      write_row(screen, line);
    }
    // Set even when no distance was printed, so a first pick, or one made after the previous node
    // was deleted, starts the next distance.
    previous = node;
    return true;
  });
  if (complete && !printed) report_empty_table(screen, 510);
}

// The cell is updated as the last step of a printed element, so the early false returns leave the
// older element as the base of the next angle.
void PRIEL2(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter_a, std::int32_t decimals_a, std::string_view letter_b,
            std::int32_t decimals_b, std::int32_t digit, std::int32_t mark,
            std::int32_t& previous) {
  if (mode != 3) MSGSYS("PRIEL2");
  short_headings("EXT.    EL.",
                 "EL.     TYPE   MATNO.  SCTNO.  SCTYP. H (DIA) ELEMENT LENGTH NODE 1  NODE 2",
                 "------- ------ ------- ------- ------ ------- -------------- ------- -------");
  bool printed = false;
  std::string line = blank_row();
  const bool complete = elements_in_order([&](std::int32_t element, std::int32_t number) {
    if (!element_selected(element, digit, mark)) return true;
    if (!printed) start_table(screen);
    printed = true;
    INTFLD(line, 1, 7, number);
    if (!room_for(screen, 1)) return false;
    element_fields::type_field(line, element);
    const std::int32_t type = element_fields::element_type(element);
    // The table has started by now, so another type shows the bare heading. After beam 1, picking
    // a spring writes no row and leaves beam 1 in the cell.
    if (type != 10 && type != 15) return false;
    element_fields::property_fields(line, element, letter_a, decimals_a);
    std::array<std::int32_t, 3> nodes{};
    std::int32_t n = 0;
    GELBIP(element, 3, nodes.data(), n);
    if (n > 2) return false;
    if (n == 2) {
      float length = 0.0f;
      std::int32_t status = 0;
      ELFLEN(element, 0, length, status);
      if (status == 0) REAFLD(line, 47, 60, letter_b, decimals_b, length);
      INTFLD(line, 62, 68, external_node_number(nodes[0]));
      INTFLD(line, 70, 76, external_node_number(nodes[1]));
    }
    write_row(screen, line);
    if (previous != element && is_current_element(previous)) {
      if (node_count(previous) > 2) return false;
      float angle = 0.0f, dist1 = 0.0f, dist2 = 0.0f, bracelen = 0.0f;
      std::array<float, 3> point1{}, point2{};
      std::int32_t status = 100;
      BRCANG(element, previous, angle, point1, dist1, point2, dist2, bracelen, status);
      // Status 1 drops the angle row but not the update of the cell, so this element is still what
      // the next pick is measured against.
      if (status != 1) {
        put_text(line, 3, "Angle between element         and         = ");
        INTFLD(line, 25, 31, number);
        INTFLD(line, 37, 43, external_element_number(previous));
        REAFLD(line, 47, 60, letter_b, decimals_b, angle);
        put_text(line, 62, "deg.");
        write_row(screen, line);
      }
    }
    previous = element;
    return true;
  });
  if (complete && !printed) report_empty_table(screen, 505);
}

}  // namespace blm
