// Node tables: coordinates, masses, boundary conditions, linear
// dependencies and initial conditions, each in the page frame of the
// printouts (sub heading, six-line table heading with the super-element
// line, page change before the first node, room check before each line).
#include "reports/tables/node_tables.h"

#include <array>
#include <string>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "reports/tables/item_walk.h"
#include "runtime/messages/messages.h"
#include "runtime/print/print.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

using item_walk::external_node_number;
using item_walk::node_selected;
using item_walk::nodes_in_index_order;

// Prints five node tables from the model database: coordinates, masses, boundary conditions,
// linear dependencies and initial conditions. Each printer sets up its headings with open_table,
// walks the nodes, drops those that fail node_selected or have nothing to show, and calls
// first_item just before the first row. A walk without rows therefore starts no page and ends in
// an empty-table message. Rows are built in one reused string, and the code counts on write_row
// leaving that string blank for the next row. A false result from room_for ends the printout at
// once.
struct Boundary {
  std::int32_t pointer = NONEPT();
  std::array<std::int32_t, 6> codes{};
  std::int32_t dependencies = NONEPT();
};

// Follows slot 2 of the node to its boundary record. Without a record the result keeps its
// defaults: pointer and dependencies stay NONEPT and all six codes stay 0, so callers test pointer
// to tell "no record" from "six zero codes".
Boundary boundary_of(std::int32_t node) {
  Boundary b;
  GNODIP(node, 0, 2, b.pointer);
  if (b.pointer == NONEPT()) return b;
  std::int32_t number = 0;
  GBNDP(b.pointer, number, b.codes, b.dependencies);
  return b;
}

std::int32_t internal_number(std::int32_t node) {
  std::int32_t n = 0;
  GNODID(node, 201, n);
  return n;
}

// Three reals into the usual 13/14/14-column value fields.
void three_values(std::string& line, std::int32_t first_col, std::string_view letter,
                  std::int32_t decimals, const float* v) {
  // Only the left edge of the first field varies. Coordinates start it at 18, masses and initial
  // conditions at 17; it ends at 30 either way, so the values stay under the same ruler.
  REAFLD(line, first_col, 30, letter, decimals, v[0]);
  REAFLD(line, 32, 45, letter, decimals, v[1]);
  REAFLD(line, 47, 60, letter, decimals, v[2]);
}

// The skeleton's start of a node table: sub heading and the heading with
// the super-element line; false when the table is to be skipped.
bool open_table(std::int32_t screen, std::string_view title, std::int32_t width,
                std::span<const std::string_view> columns) {
  // Both calls only prepare headings. Nothing reaches the output until start_table runs, which is
  // why a table that turns out empty can be given up without leaving a heading behind.
  table_sub_heading(screen, title, width);
  return table_heading_with_superelement(columns);
}

// Marks the first printed item: the page change before it.
void first_item(std::int32_t screen, bool& printed) {
  if (!printed) start_table(screen);
  printed = true;
}

// The dashes are the ruler for the field bounds in PRINDC: 1-7, 9-15, 17-30, 32-45, 47-60, 62-64
// and 66-67. The X goes to column 63, the middle of its three dashes. Heading and column numbers
// must be changed together.
constexpr std::array<std::string_view, 4> kCoordinateColumns = {
    "",
    "EXT.    INT.                C O O R D I N A T E S            BOU",
    "NO.     NO.            X              Y              Z       CON ND",
    "------- ------- -------------- -------------- -------------- --- --"};

constexpr std::array<std::string_view, 4> kMassColumns = {
    "",
    "EXT.    INT.                     M  A  S  S",
    "NO.     NO.            X              Y              Z",
    "------- ------- -------------- -------------- --------------"};

constexpr std::array<std::string_view, 4> kBoundaryColumns = {
    "",
    "EXT.    INT.    TRANSF             BOUNDARY CONDITIONS",
    "NO.     NO.     NO.       TX     TY     TZ     RX     RY     RZ",
    "------- ------- ------- ------ ------ ------ ------ ------ ------"};

constexpr std::array<std::string_view, 4> kDependencyColumns = {
    "",
    "LIN.DEP.  INDEP.                         DEPENDENT D.O.F.",
    "NODE      NODE           TX       TY       TZ       RX       RY       RZ",
    "--------  --------     -------  -------  -------  -------  -------  -------"};

constexpr std::array<std::string_view, 4> kInitialColumns = {
    "",
    "EXT.    INIT.           I N I T I A L     C O N D T I O N",
    "NO.     COND.         RX             RY             RZ        TYPE",
    "------- ------- -------------- -------------- -------------- ------"};

// Boundary texts of the codes -1 to 5.
constexpr std::array<std::string_view, 7> kBoundaryTexts = {"   X  ", "", "FIXED", "PRESC.",
                                                            "LINEAR", "SUPER", "SUPERL"};

// First columns of the six code fields, 7 apart to match the ruler of six dashes and a blank.
// Digits use only the first four columns of a field, for example 25-28.
constexpr std::array<std::int32_t, 6> kBoundaryColumnsAt = {25, 32, 39, 46, 53, 60};
// First columns of the six coefficient fields, 9 apart; each is seven wide, so the last one covers
// 69-75.
constexpr std::array<std::int32_t, 6> kCoefficientColumnsAt = {24, 33, 42, 51, 60, 69};
constexpr std::array<std::string_view, 6> kDofNames = {"TX", "TY", "TZ", "RX", "RY", "RZ"};

}  // namespace

// Prints one row per selected node: both numbers, the three coordinates, an X when at least one
// boundary code is positive, and six less the number of codes equal to -1. Codes {-1, -1, 0, 0, 0,
// -1} give no X and 3; codes {1, 1, 1, 0, 0, 0} give X and 6, because a positive code does not
// lower the count.
void PRINDC(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit, std::int32_t mark,
            std::int32_t option, std::span<const float, 12> frame) {
  if (mode != 3) MSGSYS("PRINDC");
  if (!open_table(screen, "NODE COORDINATES", 25, kCoordinateColumns)) return;
  bool printed = false;
  std::string line = blank_row();
  // The callback returns true to go on, also for a node it skips, and false to stop the walk,
  // which then reports itself as not complete.
  const bool complete = nodes_in_index_order([&](std::int32_t node, std::int32_t number) {
    if (!node_selected(node, digit, mark)) return true;
    first_item(screen, printed);
    std::array<float, 3> xyz{};
    GNODXZ(node, xyz);
    const Boundary b = boundary_of(node);
    bool constrained = false;
    // A node without a boundary record keeps this 6 and gets no X.
    std::int32_t free = 6;
    if (b.pointer != NONEPT()) {
      for (std::int32_t code : b.codes) {
        if (code > 0) constrained = true;
        if (code == -1) --free;
      }
    }
    INTFLD(line, 1, 7, number);
    INTFLD(line, 9, 15, internal_number(node));
    three_values(line, 18, letter, decimals, &xyz[0]);
    if (constrained) put_text(line, 63, "X");
    INTFLD(line, 66, 67, free);
    if (!room_for(screen, 1)) return false;
    write_row(screen, line);
    return true;
  });
  // A walk that was cut short proves nothing about the table being empty, so the message needs a
  // completed walk as well as no printed row.
  if (complete && !printed) report_empty_table(screen, 510);
}

// Prints two rows for each selected node that has a nonzero value among its six masses: values 1
// to 3 with the node numbers, then values 4 to 6 with blank number columns.
void PRINDM(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark) {
  if (mode != 3) MSGSYS("PRINDC");
  if (!open_table(screen, "MASS ON NODES", 13, kMassColumns)) return;
  bool printed = false;
  std::string line = blank_row();
  const bool complete = nodes_in_index_order([&](std::int32_t node, std::int32_t number) {
    if (!node_selected(node, digit, mark)) return true;
    std::array<float, 6> mass{};
    GNODXR(node, mass);
    bool any = false;
    for (float m : mass) any = any || m != 0.0f;
    // This test must come before first_item; otherwise a model without masses would start a page
    // with no rows on it.
    if (!any) return true;
    first_item(screen, printed);
    INTFLD(line, 1, 7, number);
    INTFLD(line, 9, 15, internal_number(node));
    three_values(line, 17, letter, decimals, &mass[0]);
    // Room is asked for row by row, so a page change may fall between the two rows of a node.
    if (!room_for(screen, 1)) return false;
    write_row(screen, line);
    three_values(line, 17, letter, decimals, &mass[3]);
    if (!room_for(screen, 1)) return false;
    write_row(screen, line);
    return true;
  });
  if (complete && !printed) report_empty_table(screen, 515);
}

// Prints the six boundary codes of a node as words in mode 5 and as numbers in mode 6, with the
// number of its transformation if it has one. Other modes end the run through MSGSYS.
void PRINDB(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::int32_t digit, std::int32_t mark) {
  if (mode != 5 && mode != 6) MSGSYS("PRINDB");
  if (!open_table(screen, "NODE BOUNDARY CONDITIONS", 25, kBoundaryColumns)) return;
  const bool as_text = mode == 5;
  bool printed = false;
  std::string line = blank_row();
  const bool complete = nodes_in_index_order([&](std::int32_t node, std::int32_t number) {
    if (!node_selected(node, digit, mark)) return true;
    const Boundary b = boundary_of(node);
    if (b.pointer == NONEPT()) return true;
    std::int32_t transformation = NONEPT();
    GNODIP(node, 0, 3, transformation);
    bool constrained = false;
    for (std::int32_t code : b.codes) constrained = constrained || code > 0;
    // Codes of 0 and -1 alone do not list a node; it takes a positive code or a transformation.
    if (!constrained && transformation == NONEPT()) return true;
    first_item(screen, printed);
    INTFLD(line, 1, 7, number);
    INTFLD(line, 9, 15, internal_number(node));
    if (transformation != NONEPT()) {
      std::int32_t tnumber = 0;
      std::array<float, 12> matrix{};
      GTRNP(transformation, tnumber, matrix);
      INTFLD(line, 17, 23, tnumber);
    }
    for (std::size_t k = 0; k < 6; ++k) {
      std::int32_t code = b.codes[k];
      // Codes above 99 are folded into one value before printing: 150 becomes 5, shown as SUPERL,
      // in text mode and 4 in digit mode.
      if (code > 99) code = as_text ? 5 : 4;
      const std::int32_t col = kBoundaryColumnsAt[k];
      // The text index is the code plus one, so -1 takes entry 0 and 5 takes entry 6; code 0 has
      // an empty text and leaves its field blank. The range test keeps the index inside the array,
      // and a code outside it, such as 6, is printed as a number even in text mode.
      if (as_text && code >= -1 && code <= 5)
        put_text(line, col, kBoundaryTexts[static_cast<std::size_t>(code + 1)]);
      else
        INTFLD(line, col, col + 3, code);
    }
    if (!room_for(screen, 1)) return false;
    write_row(screen, line);
    return true;
  });
  if (complete && !printed && screen != 0) {
    SPGMSG(-203);
    MSGUSE(0);
  }
}

// Prints a block of six rows for each dependency record of a selected node. It runs its own loop
// over the node numbers instead of nodes_in_index_order, so it can simply return when room_for
// says no.
void PRINDL(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark) {
  if (!open_table(screen, "LINEAR DEPENDENT NODES", 25, kDependencyColumns)) return;
  std::int32_t count = 0, entries = 0;
  NUMNOD(count, entries);
  bool printed = false;
  std::string line = blank_row();
  for (std::int32_t n = 1; n <= count; ++n) {
    // Reset on each turn, so a number for which GSQNOD delivers no node is skipped and does not
    // repeat the previous one.
    std::int32_t node = NONEPT();
    GSQNOD(n, node);
    if (node == NONEPT() || !node_selected(node, digit, mark)) continue;
    const Boundary b = boundary_of(node);
    if (b.pointer == NONEPT() || b.dependencies == NONEPT()) continue;
    first_item(screen, printed);
    // Written into the line once per node, so only the first row of its first block shows the
    // dependent node; later blocks leave the column blank.
    INTFLD(line, 1, 8, external_node_number(node));
    // Walks the chain of records from the boundary record's link; GNXDEP at the end of the body
    // moves record on, and NONEPT ends the chain.
    for (std::int32_t record = b.dependencies; record != NONEPT();) {
      std::array<float, 36> factors{};
      std::int32_t dependent = 0, id2 = 0, independent = NONEPT(), ten = 0, id1 = 0, terms = 1,
                   tally = 0;
      GDEPP(record, dependent, id2, &independent, &ten, id1, factors, terms, tally);
      // Asks for room for the whole block before its first row, so the six rows are not split by a
      // page change.
      if (!room_for(screen, 7)) return;
      if (independent != NONEPT()) INTFLD(line, 11, 18, external_node_number(independent));
      for (std::size_t i = 0; i < 6; ++i) {
        put_text(line, 20, kDofNames[i]);
        for (std::size_t j = 0; j < 6; ++j) {
          // The factors lie column by column: i is the printed row and j the dependent freedom
          // across the page. Row TY under RZ is i = 1, j = 5, hence factors[31]. Zero factors stay
          // blank, but their row is still written.
          const float c = factors[i + 6 * j];
          const std::int32_t col = kCoefficientColumnsAt[j];
          if (c != 0.0f) REAFLD(line, col, col + 6, letter, decimals, c);
        }
        write_row(screen, line);
      }
      GNXDEP(record, record);
    }
  }
  if (!printed && screen != 0) {
    SPGMSG(-205);
    MSGUSE(0);
  }
}

// Prints up to two entries per selected node, displacement and then velocity, each as two rows of
// three values. An empty table is treated differently by target: a message for the window, a page
// with the message text for the print file.
void PRIIC2(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark) {
  if (mode != 3) MSGSYS("PRINDC");
  if (!open_table(screen, "INITIAL CONDITION", 25, kInitialColumns)) return;
  struct Kind {
    std::int32_t code, kind;
    std::string_view type;
  };
  // Pairs the node slot with the kind its record must carry and the text to print. The order of
  // the entries is the order of the printout.
  constexpr std::array<Kind, 2> kKinds = {{{135, 1, "DISP."}, {136, 2, "VELO."}}};
  bool printed = false;
  std::string line = blank_row();
  const bool complete = nodes_in_index_order([&](std::int32_t node, std::int32_t number) {
    if (!node_selected(node, digit, mark)) return true;
    for (const Kind& k : kKinds) {
      std::int32_t record = NONEPT();
      GNODIP(node, 0, k.code, record);
      if (record == NONEPT()) continue;
      std::int32_t icnumber = 0, kind = 0;
      std::array<float, 6> values{};
      GICOP(record, icnumber, kind, values);
      // A record whose own kind disagrees with the slot it hangs in, such as kind 2 in slot 135,
      // ends the run before any of it is printed.
      if (kind != k.kind) MSGSYS("PRIIC2");
      first_item(screen, printed);
      INTFLD(line, 1, 7, number);
      INTFLD(line, 9, 15, icnumber);
      three_values(line, 17, letter, decimals, &values[0]);
      put_text(line, 62, k.type);
      if (!room_for(screen, 1)) return false;
      write_row(screen, line);
      three_values(line, 17, letter, decimals, &values[3]);
      if (!room_for(screen, 1)) return false;
      write_row(screen, line);
    }
    return true;
  });
  if (!complete || printed) return;
  if (screen != 0) {
    report_empty_table(screen, 522);
    return;
  }
  // On the print file the empty table still gets a page of its own.
  SUBHDG({}, 0, 0);
  // Empty headings replace the ones set by open_table, so that the page change below does not
  // print column titles over a table without rows.
  TABHDG({}, 0);
  CHGPAG(0);
  // MSGGET takes no message number, so the message has to be made current here first.
  PRIMSG(-522);
  std::string text(80, ' ');
  std::int32_t length = 0;
  MSGGET(text, length);
  // No item was printed, so line is still blank and gives three empty rows above the message.
  for (int k = 0; k < 3; ++k) write_row(screen, line);
  // The text buffer is 80 characters long; the row takes no more than kRowWidth of them.
  line = text.substr(0, static_cast<std::size_t>(kRowWidth));
  write_row(screen, line);
}

}  // namespace blm
