// Loads overview: one line per load case with the number of loads it holds,
// in one of four views (general, nodal, elemental, inertia).
//
// A node or element load of a kind the view does not know is an internal
// fault. Inertia loads of other kinds than gravity and rotation (the rigid
// body loads that READ stores, complex inertia loads) have no column and
// are not counted.
#include <array>
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_support.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

using summary::Load;

enum View : std::int32_t { kGeneral = 1, kNodal = 2, kElemental = 3, kInertia = 4 };

// Not counted in any column.
constexpr std::int32_t kNoColumn = -1;

// A heading line: LEFT in columns 1-40, RIGHT from column 41.
std::string halves(std::string_view left, std::string_view right) {
  return pad::fitted(left, 40) + std::string(right);
}

std::vector<std::string> heading_lines(std::int32_t view) {
  switch (view) {
    case kGeneral:
      return {"", halves("              N U M B E R   O F   L O A ", "D S"),
              halves("LOADCASE    INERTIA     NODAL       ELEM", "ENTAL"),
              halves("----------  ----------  ----------  ----", "------")};
    case kNodal:
      return {"", halves("                      N U M B E R   O F ", "  N O D A L   L O A D S                "),
              halves("          FORCES    PRESCR.   PRESCR.   ", "ROT.                TEMP.     TEMP.    "),
              halves("LOADCASE  MOMENTS   DISPL.    ACC.      ", "ACC.      TEMP.     1 DERIV.  2 DERIV. "),
              halves("--------  --------  --------  --------  ", "--------  --------  --------  -------- ")};
    case kElemental:
      return {"", halves("          N U M B E R       O F       E ", "L E M E N T A L      L O A D S         "),
              halves("          DISTRIB.  POINT ON            ", "UNIFORM   UNIFORM    TEMPE-            "),
              halves("LOADCASE  BEAM      BEAM      LINE      ", "SURFACE   VOLUME     RATURE            "),
              halves("--------  --------  --------  --------  ", "--------  --------  --------           ")};
    default:
      return {"", "           NUMBER OF INERTIA LOADS", "LOADCASE    GRAVITY     ROT. ACC. ",
              "----------  ----------  ----------"};
  }
}

// Columns of a line: the load-case number field, then the count fields.
struct Field {
  std::int32_t first, last;
};
struct Layout {
  Field number;
  std::vector<Field> counts;
};

Layout layout(std::int32_t view) {
  switch (view) {
    case kGeneral: return {{1, 10}, {{13, 22}, {25, 34}, {37, 46}}};
    case kNodal:
      return {{1, 8}, {{11, 18}, {21, 28}, {31, 38}, {41, 48}, {51, 58}, {61, 68}, {71, 78}}};
    case kElemental: return {{1, 8}, {{11, 18}, {21, 28}, {31, 38}, {41, 48}, {51, 58}, {61, 68}}};
    default: return {{1, 10}, {{13, 22}, {25, 34}}};
  }
}

[[noreturn]] void unknown_load() { summary::damaged_load("PRILOV"); }

// Column of an inertia load in the general (0) and inertia views.
std::int32_t inertia_column(std::int32_t view, const Load& l) {
  if (l.kind != 1 && l.kind != 4) return kNoColumn;
  if (view == kGeneral) return 0;
  return l.kind == 1 ? 0 : 1;
}

// Column of a node load in the nodal view: forces, prescribed displacement
// and acceleration, centripetal acceleration, temperature (value, first and
// second derivative).
std::int32_t node_column(const Load& l) {
  switch (l.kind) {
    case 3: return 0;
    case 1:
      if (l.subtype() == 1) return 1;
      if (l.subtype() == 3) return 2;
      unknown_load();
    case 4: return 3;
    case 5:
      if (l.subtype() >= 1 && l.subtype() <= 3) return 3 + l.subtype();
      unknown_load();
    default: unknown_load();
  }
}

// Column of an element load in the elemental view: distributed and point
// beam loads, line, uniform surface, uniform volume, temperature.
std::int32_t element_column(const Load& l) {
  switch (l.kind) {
    case 4:
      if (l.subtype() == 1) return 0;
      if (l.subtype() == 2) return 1;
      unknown_load();
    case 2: return 2;
    case 1: return 3;
    case 3: return 4;
    case 5: return 5;
    default: unknown_load();
  }
}

// Counts of one load case in the view's columns; TEMPERATURES counts the
// node temperature loads of every sub-type.
std::vector<std::int32_t> count_loads(std::int32_t view, std::int32_t lc, std::int32_t& temperatures) {
  std::vector<std::int32_t> counts(layout(view).counts.size(), 0);
  temperatures = 0;
  const auto walk = [&](std::int32_t list, auto column_of) {
    for (std::int32_t head = summary::first_head(lc, list); head != NONEPT();
         head = list == summary::kInertiaList ? NONEPT() : summary::next_head(head))
      summary::each_load(head, [&](std::int32_t pointer) {
        const Load l = summary::read_load(pointer);
        const std::int32_t c = column_of(l);
        if (c != kNoColumn) ++counts[static_cast<std::size_t>(c)];
        return true;
      });
  };
  if (view == kGeneral || view == kInertia)
    walk(summary::kInertiaList, [&](const Load& l) { return inertia_column(view, l); });
  if (view == kGeneral) {
    walk(summary::kNodeList, [](const Load& l) {
      node_column(l);
      return 1;
    });
    walk(summary::kElementList, [](const Load& l) {
      element_column(l);
      return 2;
    });
  }
  if (view == kNodal)
    walk(summary::kNodeList, [&](const Load& l) {
      if (l.kind == 5) ++temperatures;
      return node_column(l);
    });
  if (view == kElemental) walk(summary::kElementList, [](const Load& l) { return element_column(l); });
  return counts;
}

}  // namespace

void PRILOV(std::int32_t mode, std::int32_t screen, std::int32_t /*third*/, std::int32_t zeros,
            std::int32_t lc_flag, std::int32_t lc_value) {
  if (mode < kGeneral || mode > kInertia) MSGSYS("PRILOV");
  table_sub_heading(screen, "LOADS OVERVIEW", 14);
  const std::vector<std::string> heading = heading_lines(mode);
  std::vector<std::string_view> columns(heading.begin(), heading.end());
  if (!table_heading_with_superelement(columns)) return;
  const Layout fields = layout(mode);
  bool printed = false;
  const std::int32_t cases = summary::load_case_count();
  for (std::int32_t k = 1; k <= cases; ++k) {
    const std::int32_t lc = summary::load_case_at(k);
    if (lc == NONEPT() || !summary::load_case_selected(lc, lc_flag, lc_value)) continue;
    if (!printed) start_table(screen);
    printed = true;
    std::string line = blank_row();
    INTFLD(line, fields.number.first, fields.number.last, summary::load_case_number(lc));
    std::int32_t temperatures = 0;
    const std::vector<std::int32_t> counts = count_loads(mode, lc, temperatures);
    for (std::size_t c = 0; c < counts.size(); ++c) {
      // The nodal view's TEMP. field stands whenever the load case holds
      // node temperatures of any sub-type.
      const bool shown = counts[c] != 0 || zeros != 0 || (mode == kNodal && c == 4 && temperatures > 0);
      if (shown) INTFLD(line, fields.counts[c].first, fields.counts[c].last, counts[c]);
    }
    if (!room_for(screen, 1)) return;
    write_row(screen, line);
  }
  if (!printed) report_empty_table(screen, 516);
}

}  // namespace blm
