// Node and element load tables: per load case, the loads of the selected
// owners ordered by the owner's external number, one block per load. The
// two tables share the frame, the selection, the sorting and the page
// handling; they differ in their labels and value rows.
//
// The caller's work arrays bound the heads sorted per load case: heads
// beyond them are left out of the table (message 518), nothing is stored
// beyond the arrays.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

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

using summary::Load;
using summary::load_int;
using summary::load_real;

// Prints the loads attached to nodes or elements, one load case after another. PRILND and PRILEL
// each hand a constant Twin to load_table, which gathers the selected heads of a load case in the
// caller's arrays, sorts them by external owner number and passes their loads one at a time to
// print_load. That function first has the row builders turn the load into finished strings, then
// asks for room, then writes the block, so damaged data is reported before a line of its block
// goes out. Table carries the output settings and the record of whether anything was printed
// across all load cases.
struct Format {
  std::string_view letter;
  std::int32_t decimals;
  // When false, a value of zero leaves its field blank instead of printing 0.00.
  bool zeros;
};

// What tells the two tables apart.
struct Twin {
  std::string_view routine;   // for the system-error reporter
  std::string_view title;     // sub heading
  std::int32_t list;          // load list of the load case
  std::string_view owner_label;
  std::int32_t first_lines;   // room asked before the first load of a load case
  std::int32_t empty_message;
  // Chooses the node or the element branch in owner_number, owner_selected and print_load.
  bool nodes;
};

// The 4 stands for a blank line, the load-case line, another blank line and the owner line; value
// rows are added separately.
constexpr Twin kNodeTwin = {"PRILND", "NODE LOADS", summary::kNodeList,
                            "NODE     INDEX  LOADCASE :", 4, 519, true};
// One line more than for nodes, which covers the distance row that a beam load prints ahead of its
// forces.
constexpr Twin kElementTwin = {"PRILEL", "ELEMENT LOADS", summary::kElementList,
                               "ELEMENT  INDEX  LOADCASE :", 5, 520, false};

std::string row(std::string_view label) {
  std::string line = blank_row();
  pad::put_at(line, 1, label);
  return line;
}

// A labelled row with V[0..2] in the value fields and TAG.
std::string values_row(std::string_view label, const float* v, std::string_view tag,
                       const Format& f) {
  std::string line = row(label);
  // Reads three consecutive floats from v, so callers must pass an offset into the load's reals
  // with three values behind it.
  for (std::size_t k = 0; k < 3; ++k) load_real(line, k, f.letter, f.decimals, v[k], f.zeros);
  summary::put_tag(line, tag);
  return line;
}

// Forms 1 to 3 carry a second set of values after the first; with any other form only the first
// set is printed.
bool complex_form(const Load& l) { return l.form() >= 1 && l.form() <= 3; }

// Turns the internal owner into the number users know. The result serves both as sort key and as
// the number in the owner line.
std::int32_t owner_number(const Twin& t, std::int32_t owner) {
  if (t.nodes) return item_walk::external_node_number(owner);
  std::int32_t number = 0;
  GELIDT(owner, 206, number);
  return number;
}

bool owner_selected(const Twin& t, std::int32_t owner, std::int32_t digit, std::int32_t mark) {
  return t.nodes ? item_walk::node_selected(owner, digit, mark)
                 : item_walk::element_selected(owner, digit, mark);
}

// ---- value rows ---------------------------------------------------------------------

// Row labels of the node load kinds; false for a kind the table does not know.
bool node_labels(const Load& l, std::string_view& first, std::string_view& second) {
  // This label holds for all kinds except forces, whose second row shows moments and is renamed
  // below.
  second = "                RX RY RZ :";
  switch (l.kind) {
    case 1:
      // Only sub-types 1 and 3 are known here; any other makes node_rows report a damaged load.
      if (l.subtype() == 1) first = "PRE. DISPL.     TX TY TZ :";
      else if (l.subtype() == 3) first = "PRE. ACC.       TX TY TZ :";
      else return false;
      return true;
    case 3:
      first = "FORCE           TX TY TZ :";
      second = "MOMENT          RX RY RZ :";
      return true;
    case 4: first = "CENT. ACC.      TX TY TZ :"; return true;
    case 5:
      if (l.subtype() == 1) first = "TEMPRATURE      TX TY TZ :";
      else if (l.subtype() == 2) first = "TEMP. 1 DERIV.  TX TY TZ :";
      else if (l.subtype() == 3) first = "TEMP. 2 DERIV.  TX TY TZ :";
      else return false;
      return true;
    default: return false;
  }
}

// The reals are laid out in threes: 0-2 translations, 3-5 rotations, then 6-8 and 9-11 the second
// set in the same order. With form 2, reals[0] = 2 and reals[6] = 30 print as 2.00 tagged AMPL.
// and 30.00 tagged PH-DEG.
std::vector<std::string> node_rows(const Load& l, const Format& f) {
  std::string_view first, second;
  if (!node_labels(l, first, second)) summary::damaged_load("PRILND");
  const std::string_view real = summary::real_tag(l.form());
  std::vector<std::string> rows = {values_row(first, &l.reals[0], real, f),
                                   values_row(second, &l.reals[3], real, f)};
  if (complex_form(l)) {
    const std::string_view imaginary = summary::imaginary_tag(l.form());
    rows.push_back(values_row("                TX TY TZ :", &l.reals[6], imaginary, f));
    rows.push_back(values_row("                RX RY RZ :", &l.reals[9], imaginary, f));
  }
  return rows;
}

// Must stay equal to the number of rows node_rows returns, because the page check relies on it.
std::int32_t node_value_lines(const Load& l) { return complex_form(l) ? 4 : 2; }

// Beam load (kind 4): distances, the illegal-distance rows, the forces.
std::vector<std::string> beam_rows(std::int32_t element, const Load& l, const Format& f) {
  // Sub-type 1 is a load spread between two distances, sub-type 2 a point force with a single
  // distance from end 1.
  const bool distributed = l.subtype() == 1;
  if (!distributed && l.subtype() != 2) summary::damaged_load("PRILEL");
  // Tells what the distances are measured from: 0 the flexible ends, 1 the projections of the
  // nodes. The same value goes to ELFLEN, so the length compared below has the same reference as
  // the distances.
  const std::int32_t reference = l.ints[6];
  if (reference != 0 && reference != 1) summary::damaged_load("PRILEL");
  std::vector<std::string> rows;
  std::string distance = row(distributed ? "DISTANCE FROM   E1 E2    :" : "DISTANCE FROM   E1       :");
  load_real(distance, 0, f.letter, f.decimals, l.reals[0], f.zeros);
  if (distributed) load_real(distance, 1, f.letter, f.decimals, l.reals[1], f.zeros);
  pad::put_at(distance, 58, reference == 0 ? "FROM FLEXIBLE ENDS " : "FROM PROJ. OF NODES");
  rows.push_back(distance);

  float length = 0.0f;
  std::int32_t status = 0;
  ELFLEN(element, reference, length, status);
  if (status != 0) MSGSYS("PRILEL");
  // A distributed load is illegal when its two distances use up the whole length: 4 + 6 on a
  // length of 10. A point force is illegal within 0.5 % of either end: on that length below 0.05
  // or above 9.95. The load is still printed, with two warning rows added.
  const bool illegal = distributed ? l.reals[0] + l.reals[1] >= length
                                   : l.reals[0] < 0.005f * length || l.reals[0] > 0.995f * length;
  if (illegal) {
    rows.push_back(row("** ILLEGAL DISTANCE(S)    "));
    rows.push_back(row("   VERSUS ELEMENTH LENGTH "));
  }
  const std::string_view real = summary::real_tag(l.form());
  const std::string_view imaginary = summary::imaginary_tag(l.form());
  // After the two distances the reals hold the force at end 1 (2-4) and at end 2 (5-7), then the
  // second set for end 1 (8-10) and end 2 (11-13). A point force uses only the end 1 places.
  rows.push_back(values_row(distributed ? "FORCE END 1     TX TY TZ :" : "POINT FORCE     TX TY TZ :",
                            &l.reals[2], real, f));
  if (complex_form(l)) rows.push_back(values_row("                TX TY TZ :", &l.reals[8], imaginary, f));
  if (distributed) {
    rows.push_back(values_row("FORCE END 2     TX TY TZ :", &l.reals[5], real, f));
    if (complex_form(l))
      rows.push_back(values_row("                TX TY TZ :", &l.reals[11], imaginary, f));
  }
  return rows;
}

// Temperature load (kind 5): one row per node of the element.
std::vector<std::string> temperature_rows(std::int32_t element, const Load& l, const Format& f) {
  std::array<std::int32_t, 64> nodes{};
  std::int32_t count = 0;
  GELBIP(element, static_cast<std::int32_t>(nodes.size()), nodes.data(), count);
  // The node count stored with the load must match the element's present count. The range test
  // also keeps the loop below inside the fixed array.
  if (count != l.ints[2] || count < 0 || count > static_cast<std::int32_t>(nodes.size()))
    summary::damaged_load("PRILEL");
  const bool two = l.subtype() == 2;
  // One value applies to all nodes, so each row repeats the first value.
  const bool same = l.ints[4] == 1;
  // A value the load does not hold reads 0.
  const auto value = [&](std::int32_t i) {
    // The index counts from 1, as the callers below do, and is checked against the number of
    // values held before reals is read.
    return i >= 1 && i <= l.real_count ? l.reals[static_cast<std::size_t>(i - 1)] : 0.0f;
  };
  std::vector<std::string> rows;
  for (std::int32_t i = 1; i <= count; ++i) {
    std::string line = row(two ? "TEMP. DIFF.   NODE T1 T2 :" : "TEMP. DIFF.   NODE T1    :");
    load_int(line, 0, item_walk::external_node_number(nodes[static_cast<std::size_t>(i - 1)]));
    if (same) {
      load_real(line, 1, f.letter, f.decimals, value(1), f.zeros);
    } else if (!two) {
      load_real(line, 1, f.letter, f.decimals, value(i), f.zeros);
    } else {
      // With two temperatures the values lie in pairs per node: node 1 takes values 1 and 2, node
      // 2 takes values 3 and 4.
      load_real(line, 1, f.letter, f.decimals, value(2 * i - 1), f.zeros);
      load_real(line, 2, f.letter, f.decimals, value(2 * i), f.zeros);
    }
    rows.push_back(line);
  }
  return rows;
}

std::vector<std::string> element_rows(std::int32_t element, const Load& l, const Format& f) {
  switch (l.kind) {
    case 1:
    case 2:
    case 3: return {row("** PRINTOUT NOT COMPLETE  ")};
    case 4: return beam_rows(element, l, f);
    case 5: return temperature_rows(element, l, f);
    // No return follows, so damaged_load must not come back to this point.
    default: summary::damaged_load("PRILEL");
  }
}

// Value lines the page check counts for an element load.
std::int32_t element_value_lines(const Load& l) {
  // Beam loads count force rows only: a distributed load has 2, doubled to 4 when it has a second
  // set of values.
  if (l.kind != 4) return 1;
  const std::int32_t rows = l.subtype() == 1 ? 2 : 1;
  return complex_form(l) ? 2 * rows : rows;
}

// ---- the table -----------------------------------------------------------------------

struct Table {
  // Held by reference, so the Twin must outlive the table; both are constants of this file.
  const Twin& twin;
  std::int32_t screen;
  Format format;
  // Set with the first block. It makes start_table run once and decides whether the empty message
  // is due at the end.
  bool printed = false;
};

// The block of one load; false when the user ended the table or aborted.
bool print_load(Table& t, std::int32_t owner, std::int32_t owner_no, std::int32_t lc_number,
                bool first_of_case, const Load& l) {
  std::int32_t system = 0, element_system = NONEPT(), transformation = NONEPT();
  GLODIT(l.pointer, system, element_system, transformation);
  const bool has_system = element_system != NONEPT() || transformation != NONEPT();
  const std::vector<std::string> values =
      t.twin.nodes ? node_rows(l, t.format) : element_rows(owner, l, t.format);
  // Later loads of a case drop the load-case line and the blank line after it, hence the 2 less. A
  // real node force needs 4 + 2 = 6 lines as the first load and 2 + 2 = 4 afterwards.
  const std::int32_t lines = (first_of_case ? t.twin.first_lines : t.twin.first_lines - 2) +
                             (has_system ? 1 : 0) +
                             (t.twin.nodes ? node_value_lines(l) : element_value_lines(l));

  // Started only when a block is ready, so a selection without loads writes no table lines.
  if (!t.printed) start_table(t.screen);
  t.printed = true;
  if (!room_for(t.screen, lines)) return false;
  std::string line = blank_row();
  write_row(t.screen, line);
  if (first_of_case) {
    line = row("L O A D C A S E          :");
    load_int(line, 2, lc_number);
    write_row(t.screen, line);
    line = blank_row();
    write_row(t.screen, line);
  }
  line = row(t.twin.owner_label);
  load_int(line, 0, owner_no);
  load_int(line, 1, l.index);
  load_int(line, 2, lc_number);
  write_row(t.screen, line);
  if (element_system != NONEPT()) {
    line = row("LOCAL CO. SY. OF ELEMENT :");
    std::int32_t number = 0;
    GELIDT(element_system, 206, number);
    load_int(line, 0, number);
    write_row(t.screen, line);
  }
  if (transformation != NONEPT()) {
    line = row("TRANSF. CO. SY.          :");
    std::int32_t number = 0;
    // GTRNP delivers the matrix along with the number; only the number is printed.
    std::array<float, 12> matrix{};
    GTRNP(transformation, number, matrix);
    load_int(line, 0, number);
    write_row(t.screen, line);
  }
  for (std::string value : values) write_row(t.screen, value);
  return true;
}

void load_table(const Twin& twin, std::int32_t mode, std::int32_t screen, std::int32_t reserved,
                std::string_view letter, std::int32_t decimals, std::int32_t zeros,
                std::int32_t kind, std::int32_t digit, std::int32_t mark, std::int32_t lc_flag,
                std::int32_t lc_value, std::int32_t capacity, std::span<std::int32_t> heads,
                std::span<std::int32_t> keys) {
  if (mode != 1 || reserved != 0) MSGSYS(twin.routine);
  table_sub_heading(screen, twin.title, static_cast<std::int32_t>(twin.title.size()));
  table_heading({});
  // The smallest of the three bounds wins and a negative capacity counts as 0, so a capacity
  // larger than the spans cannot cause writes past their end.
  const auto room = static_cast<std::int32_t>(
      std::min({static_cast<std::size_t>(std::max(capacity, 0)), heads.size(), keys.size()}));
  Table t{twin, screen, {letter, decimals, zeros != 0}};

  const std::int32_t cases = summary::load_case_count();
  for (std::int32_t k = 1; k <= cases; ++k) {
    const std::int32_t lc = summary::load_case_at(k);
    if (lc == NONEPT() || !summary::load_case_selected(lc, lc_flag, lc_value)) continue;
    std::int32_t n = 0;
    for (std::int32_t head = summary::first_head(lc, twin.list); head != NONEPT();
         head = summary::next_head(head)) {
      const std::int32_t owner = summary::head_owner(head);
      if (!owner_selected(twin, owner, digit, mark)) continue;
      // Tested after the selection, so unselected owners take no space, and exactly as many heads
      // as there is room for give no message. The break ends only this load case; the next one
      // fills the arrays from the start again.
      if (n == room) {
        PRIMSG(-518);
        MSGUSE(-1);
        break;
      }
      heads[static_cast<std::size_t>(n)] = head;
      keys[static_cast<std::size_t>(n)] = owner_number(twin, owner);
      ++n;
    }
    if (n == 0) continue;
    // Heads are moved along with their keys, since the loop below pairs the two arrays by index.
    SRTINT(keys, heads, n, 1, 1);
    const std::int32_t lc_number = summary::load_case_number(lc);
    // Cleared only after a block was printed. If the kind filter skips all loads of the first
    // owner, the load-case line still appears above the next one.
    bool first_of_case = true;
    for (std::int32_t h = 0; h < n; ++h) {
      const std::int32_t head = heads[static_cast<std::size_t>(h)];
      const std::int32_t owner = summary::head_owner(head);
      const std::int32_t owner_no = keys[static_cast<std::size_t>(h)];
      // Returning true goes on to the next load, false stops the walk and makes each_load return
      // false.
      const bool complete = summary::each_load(head, [&](std::int32_t pointer) {
        const Load l = summary::read_load(pointer);
        if (kind != 0 && l.kind != kind) return true;
        if (!print_load(t, owner, owner_no, lc_number, first_of_case, l)) return false;
        first_of_case = false;
        return true;
      });
      // Ends the whole table, not just this load case, and bypasses the empty message.
      if (!complete) return;
    }
  }
  if (!t.printed) report_empty_table(screen, twin.empty_message);
}

}  // namespace

// The contents of heads and keys on entry do not matter: both are work space, overwritten for each
// load case.
void PRILND(std::int32_t mode, std::int32_t screen, std::int32_t reserved, std::int32_t /*fourth*/,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t kind, std::int32_t digit, std::int32_t mark, std::int32_t lc_flag,
            std::int32_t lc_value, std::int32_t capacity, std::span<std::int32_t> heads,
            std::span<std::int32_t> keys) {
  load_table(kNodeTwin, mode, screen, reserved, letter, decimals, zeros, kind, digit, mark,
             lc_flag, lc_value, capacity, heads, keys);
}

void PRILEL(std::int32_t mode, std::int32_t screen, std::int32_t reserved, std::int32_t /*fourth*/,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t kind, std::int32_t digit, std::int32_t mark, std::int32_t lc_flag,
            std::int32_t lc_value, std::int32_t capacity, std::span<std::int32_t> heads,
            std::span<std::int32_t> keys) {
  load_table(kElementTwin, mode, screen, reserved, letter, decimals, zeros, kind, digit, mark,
             lc_flag, lc_value, capacity, heads, keys);
}

}  // namespace blm
