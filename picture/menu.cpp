// Menu panel.
//
// Invariants: entry_count <= 60 and line_count <= 200; the lines of a
// command button are first_line .. first_line + lines - 1, all at most
// line_count. Rows are never drawn below their window: when a window holds
// more rows than 35, the rows get lower.
#include "picture/menu.h"

#include <algorithm>
#include <array>

#include "picture/classes.h"
#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/panel.h"
#include "picture/request.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// Collects the menu panel's buttons, headings and separators in one table and draws them as two
// columns. MNUBUT, MNUGRP and add_action append through add_entry, and mark_quick_commands
// switches later command buttons from the left column to the right. DRWMNU then draws window 6 and
// window 7, each between open_column and close_column, with a Column carrying the row position.
// Each row carries two pick names, through which a pick can be traced back to its entry or class.
constexpr std::int32_t kRows = 35;
constexpr std::int32_t kHeading = 36;

MenuPanel& panel() { return picture_state().window.menu; }

bool add_entry(std::int32_t kind, std::int32_t id, std::string_view label) {
  MenuPanel& p = panel();
  if (p.entry_count >= MenuPanel::kEntries) {
    MSGPUT("THE MENU PANEL IS FULL: BUTTON \"$$$$$$$$\" NOT ADDED");
    MSGTXT(label.substr(0, std::min<std::size_t>(label.size(), 8)));
    MSGUSE(1);
    return false;
  }
  // Entries count from 1, so the counter is raised before it is used as the index.
  MenuEntry& e = p.entry[static_cast<std::size_t>(++p.entry_count)];
  e = MenuEntry{};
  e.kind = kind;
  e.pick_id = id;
  set_field(e.label, label);
  // Points at the line after the last one stored, so the caller must append the button's lines
  // before another entry is added.
  e.first_line = p.line_count + 1;
  return true;
}

// One panel window being drawn: its measures, row height and offset.
struct Column {
  float w = 0, h = 0, px = 0, py = 0;
  float hrow = 0, off = 0;
  // The last row drawn, 0 before the first; named_row and heading raise it before drawing.
  std::int32_t row = 0;
};

// Rows and separators of window 6 (true) or 7, to size the rows.
void count_rows(bool left, std::int32_t& rows, std::int32_t& separators) {
  const MenuPanel& p = panel();
  rows = separators = 0;
  if (left) {
    // Starts at 1 for the "View:" heading. These counts must match what draw_left and draw_right
    // draw, or the row height will be worked out for the wrong number of rows.
    rows = 1;
    for (std::int32_t i = 1; i <= p.entry_count; ++i) {
      const MenuEntry& e = p.entry[static_cast<std::size_t>(i)];
      if (e.pick_id == pick_id::learn) {
        ++separators;
        ++rows;
      }
      if (e.kind == 1 || e.kind == -1 || e.kind == 2) ++rows;
    }
    if (class_count() > 0) {
      ++separators;
      rows += 1 + class_count();
    }
    return;
  }
  for (std::int32_t i = 1; i <= p.entry_count; ++i) {
    const std::int32_t kind = p.entry[static_cast<std::size_t>(i)].kind;
    // Kind 8 is a separator with a heading, so it counts in both sums.
    if (kind == 3 || kind == 7 || kind == 8) ++rows;
    if (kind == 4 || kind == 8) ++separators;
  }
}

// Leaves the segment open for the caller's rows; close_column must follow with the same segment
// number.
Column open_column(std::int32_t window, std::int32_t role, std::int32_t& segment) {
  const KernelPort& k = grax();
  Column c;
  k.SELDWI(window);
  k.CLRDWI(window);
  float d4 = 0;
  DEVSIZ(c.w, c.h, d4, c.px, c.py);
  k.WINDW({0.0f, c.w, 0.0f, c.h});
  k.VPORT({0.0f, c.w, 0.0f, c.h});
  BUFNUM(role, segment);
  k.RETAIN(1);
  k.BGNPIC(segment);
  k.BGNTRN();
  k.IDEN();
  const PictureState& s = picture_state();
  BEVBOX(0.0f, c.w, c.h, 0.0f, 1, s.panel_frame_colours[0], s.panel_frame_colours[1],
         s.panel_frame_colours[2]);
  SETCOL(s.panel_text_colour);
  std::int32_t rows = 0, separators = 0;
  count_rows(window == 6, rows, separators);
  c.hrow = c.h / static_cast<float>(kRows);
  // Sets aside one pixel step for the offset and five for each separator. With h 700, py 1, 40
  // rows and 2 separators, the room is 689; 40 rows of 20 would need 800, so the row height drops
  // to 689 / 40, about 17.2.
  const float room = c.h - c.py - 5.0f * c.py * static_cast<float>(separators);
  if (rows > 0 && static_cast<float>(rows) * c.hrow > room && room > 0.0f)
    c.hrow = room / static_cast<float>(rows);
  c.off = c.py;
  PCHSIZ(2.5f);
  k.SOFCHA(1);
  k.LPSCTL(1);
  k.VISPIC(segment, 1);
  return c;
}

void close_column(std::int32_t segment) {
  const KernelPort& k = grax();
  k.ENDTRN();
  k.ENDPIC();
  k.RETAIN(0);
  k.LPSPIC(segment, 1);
  k.PRIPIC(segment, 10);
}

void named_row(Column& c, std::int32_t id, std::int32_t second, std::string_view text, std::int32_t style) {
  const KernelPort& k = grax();
  ++c.row;
  // The outer name tells what sort of row was picked, the inner one which entry or class. Both
  // must be closed again, or later rows would carry them too.
  k.BGNNAM(id);
  k.BGNNAM(second);
  MNUROW(c.row, text, static_cast<std::int32_t>(text.size()), style, c.hrow, c.off);
  k.ENDNAM();
  k.ENDNAM();
}

// Drawn without names of its own, unlike named_row.
void heading(Column& c, std::string_view text) {
  ++c.row;
  MNUROW(c.row, text, static_cast<std::int32_t>(text.size()), kHeading, c.hrow, c.off);
}

void draw_left() {
  const MenuPanel& p = panel();
  std::int32_t segment = 0;
  Column c = open_column(6, 8, segment);
  heading(c, "View:");
  for (std::int32_t i = 1; i <= p.entry_count; ++i) {
    const MenuEntry& e = p.entry[static_cast<std::size_t>(i)];
    // Tested before the entry's own row, so the separator and the "Misc:" heading land above the
    // learn button.
    if (e.pick_id == pick_id::learn) {
      MNUSEP(c.row, c.hrow, c.off);
      heading(c, "Misc:");
    }
    if (e.kind == 1 || e.kind == -1) named_row(c, e.pick_id, i, field_view(e.label), e.kind == 1 ? 2 : 3);
  }
  // A second pass, so command buttons stand below all action rows whatever the order in which they
  // were added.
  for (std::int32_t i = 1; i <= p.entry_count; ++i) {
    const MenuEntry& e = p.entry[static_cast<std::size_t>(i)];
    if (e.kind == 2) named_row(c, pick_id::command, i, field_view(e.label), 2);
  }
  if (class_count() > 0) {
    MNUSEP(c.row, c.hrow, c.off);
    heading(c, "Select:");
    for (std::int32_t j = 1; j <= class_count(); ++j) {
      const ClassView v = class_at(j);
      // Style 3 marks a selectable class and 2 any other; 32 is added when its state is 0, so a
      // selectable class in state 0 gets 35.
      named_row(c, pick_id::select, j, v.name, (v.selectable != 0 ? 3 : 2) + (v.state == 0 ? 32 : 0));
    }
  }
  close_column(segment);
}

void draw_right() {
  const MenuPanel& p = panel();
  std::int32_t segment = 0;
  Column c = open_column(7, 9, segment);
  // Quick commands are drawn in plain style 2 while the recorded prompt is "#", and in 34
  // otherwise.
  const std::int32_t offset = recorded_prompt() == "#" ? 0 : 32;
  for (std::int32_t i = 1; i <= p.entry_count; ++i) {
    const MenuEntry& e = p.entry[static_cast<std::size_t>(i)];
    switch (e.kind) {
      case 3: named_row(c, pick_id::command, i, field_view(e.label), offset + 2); break;
      case 4: MNUSEP(c.row, c.hrow, c.off); break;
      case 7: heading(c, field_view(e.label)); break;
      case 8:
        MNUSEP(c.row, c.hrow, c.off);
        heading(c, field_view(e.label));
        break;
      default: break;
    }
  }
  close_column(segment);
}

}  // namespace

void MNUGRP(std::string_view text, std::int32_t kind) {
  // Groups belong to the right column, so they are ignored until quick commands are marked.
  if (panel().quick_mark == 0) return;
  switch (kind) {
    case 1: add_entry(4, 0, ""); break;
    case 2: add_entry(8, 0, text); break;
    case 3: add_entry(7, 0, text); break;
    default: break;
  }
}

bool MNUBUT(std::string_view label, std::span<const std::string> lines, std::int32_t nlines) {
  MenuPanel& p = panel();
  // Limits the count to the lines really passed; a negative count becomes 0.
  const std::int32_t n = std::clamp<std::int32_t>(nlines, 0, static_cast<std::int32_t>(lines.size()));
  // Checked before the entry is added, so a refused button leaves the table unchanged. With 198
  // lines stored, a button of 3 would reach 201 and is refused.
  if (p.line_count + n > MenuPanel::kLines) {
    MSGPUT("THE MENU PANEL HAS NO ROOM FOR $$$ MORE COMMAND LINES: BUTTON \"$$$$$$$$\" NOT ADDED");
    MSGINT(n);
    MSGTXT(label.substr(0, std::min<std::size_t>(label.size(), 8)));
    MSGUSE(1);
    return false;
  }
  if (!add_entry(p.quick_mark != 0 ? 3 : 2, pick_id::command, label)) return false;
  MenuEntry& e = p.entry[static_cast<std::size_t>(p.entry_count)];
  e.lines = n;
  for (std::int32_t i = 0; i < n; ++i)
    set_field(p.line[static_cast<std::size_t>(++p.line_count)], lines[static_cast<std::size_t>(i)]);
  return true;
}

void add_action(std::string_view label, std::int32_t id) { add_entry(1, id, label); }

// The mark also serves as the switch tested by MNUGRP and MNUBUT, so it takes effect only if at
// least one entry exists by then.
void mark_quick_commands() { panel().quick_mark = panel().entry_count; }

void DRWMNU() {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  k.SELBUF(s.window.loop.panel_buffer);
  draw_left();
  draw_right();
  // Drawing left another window and buffer selected, so the drawing area and the pick buffer are
  // selected again.
  k.SELDWI(3);
  k.SELBUF(s.pick_buffer);
}

// Lines count from 1, and a number out of range gives an empty view. The result does not own its
// characters, so copy it before the panel changes.
std::string_view panel_line(std::int32_t n) {
  const MenuPanel& p = panel();
  if (n < 1 || n > p.line_count) return {};
  return field_view(p.line[static_cast<std::size_t>(n)]);
}

}  // namespace blm
