// Prompt line and alternatives menu.
//
// Invariant: the row-text table has room for every pickable row a menu can
// have (ten extra entries, the heading, the default answer, a hundred
// alternatives and the closing row), so a picked row number always names
// the text it was drawn with. A menu of more than 35 rows gets lower rows
// instead of running out of its window.
#include "picture/prompt.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "picture/classes.h"
#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/menu.h"
#include "picture/panel.h"
#include "picture/picklists.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// The retained segment that holds the menu. AMNBGN opens it, AMNOUT switches it, and it is deleted
// before a new menu is built.
constexpr std::int32_t kMenuSegment = 4;
// Rows at normal height that fill the window. This is not AlternativesMenu::kRows, which bounds
// the table of row texts.
constexpr std::int32_t kRows = 35;

struct Measures {
  float w = 0, h = 0, px = 0, py = 0;
};

// The result looks into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view t) { return t.substr(0, static_cast<std::size_t>(TXTLEN(t))); }

// From the first character that is neither blank nor NUL.
std::string_view from_first(std::string_view t) {
  // FSTNBL counts from 1. An index past the end means that nothing printable was found and gives
  // an empty view; "  AB " gives f = 2 and the result "AB".
  const auto f = static_cast<std::size_t>(FSTNBL(t) - 1);
  return f < t.size() ? trimmed(t).substr(std::min(f, trimmed(t).size())) : std::string_view();
}

// Appends the escape character and CODE, the mark CHARC reads at the end of a text. In the prompt,
// 'N' stands where a further text follows and '.' after the last one.
std::string ended(std::string_view text, char code) {
  std::string s(text);
  s += static_cast<char>(picture_state().escape);
  s += code;
  return s;
}

// Window and viewport get the same limits and the transformation is the identity, so callers draw
// in surface units. The transformation stays open: each caller must end it, through prompt_end or
// by itself. CLEAR false keeps what the prompt line already shows.
Measures prompt_setup(bool clear) {
  const KernelPort& k = grax();
  k.SELDWI(2);
  if (clear) k.CLRDWI(2);
  Measures m;
  float d4 = 0;
  DEVSIZ(m.w, m.h, d4, m.px, m.py);
  k.WINDW({0.0f, m.w, 0.0f, m.h});
  k.VPORT({0.0f, m.w, 0.0f, m.h});
  PCHSIZ(2.5f);
  k.SOFCHA(1);
  k.BGNTRN();
  k.IDEN();
  return m;
}

void prompt_end() {
  const KernelPort& k = grax();
  k.ENDTRN();
  k.ENDPIC();
  k.RETAIN(0);
  k.SELDWI(3);
}

// The sunken input field from the end of PROMPT (placed at the text start)
// to three quarters of the width.
void input_box(const Measures& m, std::string_view prompt) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  float length = 0;
  std::int32_t lines = 1;
  // The prompt is measured in the character size now set, so prompt_setup has to come first.
  k.DATCXC(ended(prompt, '.'), length, lines);
  float xe = 0, ye = 0;
  std::array<float, 4> xb{}, yb{};
  k.DATCBX(0.0f, 0.5f * m.h, length, lines, xe, ye, xb, yb);
  const float x1 = xb[1], x2 = xb[2];
  // The field sits a tenth of the text height lower than the text box: a box from 15 to 25 gives a
  // field from 14 to 24.
  const float drop = 0.1f * (yb[2] - yb[1]);
  const float y1 = yb[1] - drop, y2 = yb[2] - drop;
  const float right = 0.75f * m.w;
  // Left and top edges take one frame colour, right and bottom the other, which makes the field
  // look sunken. The current point and the colour are changed afterwards, so a caller that goes on
  // writing must set both again.
  SETCOL(s.panel_frame_colours[2]);
  k.LINE(x1, y1, 0);
  k.LINE(x2, y2, 1);
  k.LINE(right, y2, 1);
  SETCOL(s.panel_frame_colours[1]);
  k.LINE(right, y1, 1);
  k.LINE(x1, y1, 1);
}

// NCHAR is limited to the length of LINE. The prompt loses its trailing blanks but the typed part
// keeps its own: "Name  " with 2 characters of "ABC" gives "Name AB" and the end mark.
std::string prompt_and_typed(std::string_view prompt, std::string_view line, std::int32_t nchar) {
  std::string text(trimmed(prompt));
  if (nchar > 0) {
    text += ' ';
    text += line.substr(0, std::min(static_cast<std::size_t>(nchar), line.size()));
  }
  return ended(text, '.');
}

AlternativesMenu& menu() { return picture_state().window.alt_menu; }

// Order of a text when the alternatives are sorted: END, "#", DELETE and
// EXIT close the list in this order, the others come alphabetically.
std::int32_t sort_order(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t == "END") return 1;
  if (t == "#") return 2;
  if (t == "DELETE") return 3;
  if (t == "EXIT") return 4;
  return 0;
}

bool sorts_after(std::string_view a, std::string_view b) {
  const std::int32_t oa = sort_order(a), ob = sort_order(b);
  // Ordinary texts have order 0 and so come before the four closing words.
  if (oa != ob) return oa > ob;
  return oa == 0 && a > b;
}

// Returns indices from 0 into the alternatives and leaves the request unsorted, so its states and
// default number still fit the original places.
std::vector<std::int32_t> alternatives_order(const InputRequest& r) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(r.count));
  std::iota(order.begin(), order.end(), 0);
  if (r.sort == 0) return order;
  auto text = [&](std::int32_t i) { return field_view(r.alt[static_cast<std::size_t>(i)]); };
  // Each pass brings the text that belongs last to the end of the shrinking range. END, B, A
  // becomes A, B, END in the first pass, and the second changes nothing.
  for (std::size_t last = order.size(); last >= 2; --last) {
    for (std::size_t j = 0; j + 1 < last; ++j)
      if (sorts_after(text(order[j]), text(order[last - 1]))) std::swap(order[j], order[last - 1]);
  }
  return order;
}

// Rows the menu of R will have, the closing row included.
std::int32_t menu_rows(const InputRequest& r) {
  // Must agree with the rows ALTMNU draws, since the row height is worked out from it. Three extra
  // entries, a value row, a title and 20 alternatives give 1 + 3 + 1 + 1 + 20 = 26.
  std::int32_t rows = 1;
  if (r.extra_present != 0) {
    rows += r.extra_count;
  } else if (r.value != 0) {
    rows += 1;
  }
  if (r.value != 0) rows += 1;
  if (r.alternatives != 0) {
    if (r.show_title != 0 && TXTLEN(field_view(r.title)) > 0) rows += 1;
    rows += r.count;
  }
  return rows;
}

bool named_row() { return menu().menu_switch != 0; }

// ANSWER is stored in the row table for a later pick, SHOWN is what the user reads. The names are
// opened before the row is drawn and closed after it, so that the pick covers just this row.
void pickable_row(std::int32_t& row, std::string_view answer, std::string_view shown, std::int32_t style,
                  float hrow) {
  const bool named = named_row();
  if (named) AMNNAM(answer, static_cast<std::int32_t>(answer.size()));
  MNUROW(row, shown, static_cast<std::int32_t>(shown.size()), style, hrow, 0.0f);
  ++row;
  if (named) AMNNEN();
}

}  // namespace

void PRMLIN(std::string_view line, std::int32_t nchar, std::int32_t seg) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  const Measures m = prompt_setup(true);
  k.BGNPIC(seg);
  const bool wanted = class_wanted();
  SETCOL(s.panel_text_colour);
  k.LINE(0.0f, 0.5f * m.h, 0);
  const std::string_view deflt = trimmed(field_view(s.window.request.default_text));
  // An empty default is written as one blank, so the prompt still follows a first text.
  k.CHARC(ended(deflt.empty() ? std::string_view(" ") : deflt, 'N'));
  const std::string_view prompt = field_view(s.window.request.prompt);
  if (nchar > 0) {
    k.CHARC(prompt_and_typed(prompt, line, nchar));
  } else {
    k.CHARC(ended(trimmed(prompt), '.'));
    // The field appears only while nothing has been typed.
    input_box(m, trimmed(prompt));
  }
  k.ENDTRN();
  k.ENDPIC();
  k.RETAIN(0);
  // Panels follow the request: when no classes are wanted the panels are hidden, otherwise each
  // class with a non-zero state is shown. The pick buffer is selected only in the second case,
  // after the return to window 3.
  if (!wanted) {
    PLWHID();
  } else {
    for (std::int32_t j = 1; j <= class_count(); ++j)
      if (const ClassView c = class_at(j); c.state != 0) PLWSHO(c.id);
  }
  k.SELDWI(3);
  if (wanted) k.SELBUF(s.pick_buffer);
}

void PRMDLG(std::string_view title, std::string_view prompt, std::string_view line, std::int32_t nchar,
            std::int32_t seg) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  k.RETAIN(0);
  const Measures m = prompt_setup(true);
  k.BGNPIC(seg);
  SETCOL(s.panel_frame_colours[0]);
  k.LINE(0.0f, 0.5f * m.h, 0);
  input_box(m, trimmed(prompt));
  // Drawing the field moved the current point to its lower corner, so it is set back to the start
  // before the title is written.
  k.LINE(0.0f, 0.5f * m.h, 0);
  SETCOL(s.panel_text_colour);
  const std::string_view t = trimmed(title);
  k.CHARC(ended(t.empty() ? std::string_view(" ") : t, 'N'));
  k.CHARC(prompt_and_typed(prompt, line, nchar));
  prompt_end();
}

void PRMSTS(std::string_view text) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  const Measures m = prompt_setup(false);
  k.BGNPIC(1);
  SETCOL(s.panel_frame_colours[0]);
  // The input field ends at three quarters of the width. The box starts two steps further right,
  // so it does not paint over the field's edge.
  const float left = 0.75f * m.w + 2.0f * m.px;
  const std::array<float, 4> x = {left, m.w, m.w, left};
  const std::array<float, 4> y = {0.0f, 0.0f, m.h, m.h};
  k.POLY(x, y, 4, 1);
  SETCOL(s.panel_text_colour);
  k.LINE(0.75f * m.w, 0.5f * m.h, 0);
  k.CHARC(trimmed(text));
  prompt_end();
}

void ALTMNU() {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  AlternativesMenu& a = menu();
  // The old menu goes first, even if the new request has neither value nor alternatives, so no
  // outdated menu stays on the screen.
  if (a.segment != 0) {
    k.DELPIC(kMenuSegment);
    a.segment = 0;
  }
  const InputRequest& r = s.window.request;
  if (r.value == 0 && r.alternatives == 0) return;
  k.SELBUF(s.window.loop.panel_buffer);
  k.SELDWI(5);
  k.CLRDWI(5);
  Measures m;
  float d4 = 0;
  DEVSIZ(m.w, m.h, d4, m.px, m.py);
  float hrow = m.h / static_cast<float>(kRows);
  const std::int32_t rows = menu_rows(r);
  // With a height of 700, a step of 1 and 50 rows, the row height falls from 20 to 699 / 50 =
  // 13.98. The test of the height keeps it above zero.
  if (rows > kRows && m.h > m.py) hrow = std::min(hrow, (m.h - m.py) / static_cast<float>(rows));
  // Opens the segment, so it must come before the transformation and the first row. At the end the
  // order is reversed: ENDTRN, then AMNEND.
  AMNBGN();
  k.BGNTRN();
  k.IDEN();
  k.CLICTL(0);
  BEVBOX(0.0f, m.w, m.h, 0.0f, 1, s.panel_frame_colours[0], s.panel_frame_colours[1],
         s.panel_frame_colours[2]);
  SETCOL(s.panel_text_colour);
  k.SOFCHA(1);
  PCHSIZ(2.5f);
  k.LINE(0.0f, m.h, 0);
  std::int32_t row = 1;

  if (r.extra_present != 0) {
    for (std::int32_t e = 0; e < r.extra_count; ++e) {
      const std::string_view extra = trimmed(field_view(r.extra[static_cast<std::size_t>(e)]));
      std::string text = e == 0 ? "Give " : "or ";
      text += extra;
      if (TXTLEN(text) == 0) continue;
      // The row answers with the entry itself, not with its wording.
      pickable_row(row, extra, from_first(text), 4, hrow);
    }
  } else if (r.value != 0) {
    std::string heading;
    heading += static_cast<char>(s.escape);
    heading += 'N';
    heading += "Give ";
    heading += trimmed(field_view(r.kind_text));
    k.CHARC(ended(ended(heading, 'N'), '.'));
    // The heading is written as text without a name, so it cannot be picked, and the rows begin
    // below it.
    row = 2;
  }
  if (r.value != 0) {
    const std::string_view answer = from_first(field_view(r.request_text));
    if (answer.empty()) {
      // An empty request text still gets a row: it answers with a blank and shows the blank in
      // quotes.
      pickable_row(row, " ", "' '", 11, hrow);
    } else {
      pickable_row(row, answer, answer, 11, hrow);
    }
  }
  const std::string_view title = trimmed(field_view(r.title));
  const bool show_title = r.alternatives != 0 && r.show_title != 0 && !title.empty();
  if (r.alternatives != 0) {
    // Without a default alternative the title itself is the default answer and takes style 11
    // instead of 12.
    if (show_title) pickable_row(row, title, title, r.deflt <= 0 ? 11 : 12, hrow);
    for (std::int32_t i : alternatives_order(r)) {
      const std::string_view text = field_view(r.alt[static_cast<std::size_t>(i)]);
      // Style 1 marks the default, 2 the others, and 32 is added for a non-zero state: a default
      // in such a state has 33. DEFLT counts from 1, the index from 0.
      const std::int32_t style = (r.state[static_cast<std::size_t>(i)] == 0 ? 0 : 32) + (i + 1 == r.deflt ? 1 : 2);
      if (r.state[static_cast<std::size_t>(i)] == 0) {
        pickable_row(row, text, trimmed(text), style, hrow);
      } else {
        // Drawn without a name, so a pick here finds no answer. The row number still advances to
        // keep the next row in its place.
        MNUROW(row, trimmed(text), TXTLEN(text), style, hrow, 0.0f);
        ++row;
      }
    }
  }
  // The closing row reaches down to the bottom: a pick below the list
  // accepts the default.
  std::string_view closing;
  bool closing_named = false;
  if (r.alternatives != 0 && r.deflt >= 1 && r.deflt <= r.count) {
    closing = field_view(r.alt[static_cast<std::size_t>(r.deflt - 1)]);
    closing_named = true;
  } else if (show_title && r.deflt <= 0) {
    closing = title;
    closing_named = true;
  }
  closing_named = closing_named && named_row();
  // Stores the default's text a second time under a row number of its own, so a pick in the
  // closing row is looked up like one in the list.
  if (closing_named) AMNNAM(closing, static_cast<std::int32_t>(closing.size()));
  MNUROW(-row, " ", 1, 2, hrow, 0.0f);
  if (closing_named) AMNNEN();

  k.LPSCTL(0);
  k.ENDTRN();
  AMNEND();
  AMNOUT(1);
  k.SELDWI(3);
  // The panel buffer was selected for building the menu, and picking needs its own buffer again.
  k.SELBUF(s.pick_buffer);
}

void AMNBGN() {
  PictureState& s = picture_state();
  AlternativesMenu& a = menu();
  if (a.menu_switch == 0) return;
  const KernelPort& k = grax();
  if (a.segment != 0) k.DELPIC(kMenuSegment);
  a.menu_switch = 2;
  k.RETAIN(1);
  k.BGNPIC(kMenuSegment);
  k.LPSCTL(1);
  k.VISPIC(kMenuSegment, 1);
  // Element 1 is the first row number of the menu and element 0 the next free one. Setting them
  // equal empties the range that alternative_row accepts.
  s.menu_rows[0] = s.menu_rows[1];
  a.segment = 1;
}

void AMNNAM(std::string_view text, std::int32_t n) {
  PictureState& s = picture_state();
  AlternativesMenu& a = menu();
  if (a.menu_switch == 0) return;
  const std::int32_t row = s.menu_rows[0];
  const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(text.size())));
  // A row outside the table stores no text, but its names are opened all the same, so the two
  // ENDNAM calls of AMNNEN still match.
  if (row >= 1 && row <= AlternativesMenu::kRows) set_field(a.row[static_cast<std::size_t>(row)], text.substr(0, count));
  // Two nested names: the outer tells that an alternative was picked, the inner which row.
  grax().BGNNAM(pick_id::alternative);
  grax().BGNNAM(row);
  s.menu_rows[0] = row + 1;
}

void AMNNEN() {
  if (menu().menu_switch == 0) return;
  grax().ENDNAM();
  grax().ENDNAM();
}

void AMNEND() {
  if (menu().menu_switch == 0) return;
  const KernelPort& k = grax();
  k.LPSCTL(0);
  k.ENDPIC();
  k.RETAIN(0);
  k.PRIPIC(kMenuSegment, 10);
}

void AMNOUT(std::int32_t value) {
  if (menu().menu_switch == 0) return;
  grax().LPSPIC(kMenuSegment, value);
}

std::string_view alternative_row(std::int32_t n) {
  const PictureState& s = picture_state();
  // Only rows named since the last AMNBGN count. With a first row of 1 and three rows named, the
  // next free one is 4, so 1 to 3 are accepted and anything else gives an empty view. The text
  // lies in the table and changes when the next menu is built.
  if (n < s.menu_rows[1] || n >= s.menu_rows[0] || n < 1 || n > AlternativesMenu::kRows) return {};
  return field_view(s.window.alt_menu.row[static_cast<std::size_t>(n)]);
}

}  // namespace blm
