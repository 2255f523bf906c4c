// The quick-command panel as one table: a heading row (kind non-zero)
// starts a group, the button rows below it belong to that group.
#include "control/main/quickcmd.h"

#include <array>

namespace blm {
namespace {

// The kind decides what a row is, not the heading text: the closing heading is all blanks and
// still counts as a heading. The views point at string literals, which live as long as the
// program.
struct PanelRow {
  std::string_view heading;  // heading rows only
  std::int32_t kind;         // 0 for a button
  std::string_view label;    // as passed, padding included
  std::string_view line1;
  std::string_view line2;    // empty: a one-line button
};

constexpr std::array kPanel = std::to_array<PanelRow>({
    {"Present:", 3, "", "", ""},
    {"", 0, "WIREFRAM", "SET GRAPHICS PRESENTATION BEAM WIRE-FRA;;", "RE-DISPLAY"},
    {"", 0, "SILHOUET", "SET GRA PRES BEAM SILHOU;;", "RE-DISPLAY"},
    {"", 0, "FACETTED", "SET GRA PRES BEAM FACET;;", "RE-DISPLAY"},
    {"Display:", 2, "", "", ""},
    {"", 0, "JOINT   ", "DISPLAY JOINT", ""},
    {"", 0, "PLANE   ", "DISPLAY NODE PLANE", ""},
    {"", 0, "FOOT    ", "DISPLAY FOOTPRINT", ""},
    {"", 0, "ALL    ", "DISPLAY NODE ALL", ""},
    {"", 0, "SOIL ON", "ADD-DISPLAY SOIL-PROFILE ;;", ""},
    {"", 0, "SOIL OFF", "DELETE SOIL DISPLAY ;;", ""},
    {"Generate:", 2, "", "", ""},
    {"", 0, "LINE", "GENERATE BEAM LINE", ""},
    {"", 0, "JACKET", "GENERATE BEAM JACKET", ""},
    {"", 0, "K-BRACE", "GENERATE BEAM K-BRACING", ""},
    {"", 0, "T-BRACE", "GENERATE BEAM T-BRACING", ""},
    {"", 0, "X-BRACE", "GENERATE BEAM X-BRACING", ""},
    {"", 0, "PILE", "GENERATE BEAM PILE", ""},
    {"", 0, "PILE<SOIL", "GENERATE BEAM PILE-FROM-SOIL", ""},
    {"Element:", 2, "", "", ""},
    {"", 0, "LINE", "ELEMENT BEAM LINE", ""},
    {"Node:", 2, "", "", ""},
    {"", 0, "LINE", "NODE LINE", ""},
    {"Label:", 2, "", "", ""},
    {"", 0, "ELEM NUM", "LABEL ELEMENT-NUMBER;;", ""},
    {"", 0, "NODE NUM", "LABEL NODE-NUMBER EXTERNAL;;", ""},
    {"", 0, "SECT NUM", "LABEL SECTION;;", ""},
    {"", 0, "MATR NUM", "LABEL MATERIAL;;", ""},
    {"", 0, "MEM NAM", "LABEL MEMBER-NAME;;", ""},
    {"", 0, "PILE NAM", "LABEL PILE-NAME;;", ""},
    {"", 0, "SOIL TYP", "LABEL SOIL-DATA;;", ""},
    {"", 0, "BOUNDARY", "LABEL BOUNDARY;;", ""},
    {"        ", 1, "", "", ""},
});

MenuPanelHooks& hooks() {
  static MenuPanelHooks h;
  return h;
}

// Makes the line exactly 80 characters. The 13 characters of "DISPLAY JOINT" get 67 blanks behind
// them, an empty text becomes 80 blanks, and a longer text would be cut.
std::string command_line(std::string_view text) {
  std::string line(text);
  line.resize(80, ' ');
  return line;
}

}  // namespace

// Replaces both hooks together, so an empty MenuPanelHooks removes the panel.
void install_menu_panel_hooks(const MenuPanelHooks& h) { hooks() = h; }

// Both hooks must be present before the first row is passed, otherwise a panel could end up with
// headings and no buttons. Nothing remembers that the panel was filled, so a second call passes
// every row again.
void QCKCMD() {
  const MenuPanelHooks& h = hooks();
  if (h.MNUGRP == nullptr || h.MNUBUT == nullptr) return;
  for (const PanelRow& row : kPanel) {
    if (row.kind != 0) {
      h.MNUGRP(row.heading, row.kind);
      continue;
    }
    // The strings live for one pass of the loop, so a hook that keeps the lines has to copy them.
    // A one-line button still gets two entries, the second all blanks, and the count of 1 says to
    // ignore it.
    const std::array<std::string, 2> lines = {command_line(row.line1), command_line(row.line2)};
    h.MNUBUT(row.label, lines, row.line2.empty() ? 1 : 2);
  }
}

}  // namespace blm
