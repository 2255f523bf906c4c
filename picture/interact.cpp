// The interaction loop of the picture window.
//
// A call runs the first step that applies:
//   1 not interactive for the unit           -> result 0
//   3 a button's further lines                -> the next line, no wait
//   4 a rectangle or polygon selection        -> the next item, then the trailer
//   5 set-up, 6 prompt line, menus and redraw, 7 wait for an event; the
//     event is then a move (hover), a window event, a typed character
//     (typing), a click in the drawing area or a pick on a panel window.
// Each handler returns the step to go on with: SETUP (5), PANEL (the panel
// drawn again, then 6), REDRAW (6), WAIT (7) or DONE. The call always ends
// in the end step, which records the line of a learn recording.
//
// A pick never answers with anything but a line made for it: a pick that
// names no model item, button or row waits for the next event.
#include "picture/interact.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "picture/buttons.h"
#include "picture/classes.h"
#include "picture/colours.h"
#include "picture/cycle.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/layout.h"
#include "picture/lookup.h"
#include "picture/menu.h"
#include "picture/picklists.h"
#include "picture/prompt.h"
#include "picture/request.h"
#include "picture/services.h"
#include "picture/state.h"
#include "picture/viewops.h"
#include "picture/views.h"
#include "picture/zoom.h"
#include "runtime/callif/callif.h"
#include "runtime/memory/memory.h"
#include "runtime/options/options.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// Turns clicks, typed characters and panel picks in the picture window into one text line for each
// PICLOP call. PICLOP first hands out lines left over from an earlier call and only then enters
// the event loop in run, where the handlers steer by the Next value they return. What has to
// outlive a call, such as the candidate table, the place in it, the typed count and the highlight,
// is kept in picture_state().window.loop, while Call carries the buffer and the result. PICLOP
// answers 0 as long as interaction_on is 0; WINSIZ sets it when it opens the window.
constexpr std::int32_t kKeyboardLocator = 211;
constexpr std::int32_t kLocator = 201;
constexpr std::int32_t kPickTool = 3;
constexpr std::int32_t kCursorTool = 901;
constexpr std::int32_t kWindowEvents = 911;
constexpr std::int32_t kDrawingArea = 3;
constexpr std::int32_t kPromptSegment = 2;
constexpr std::int32_t kFirstPickSegment = 100;
constexpr std::size_t kItemText = 80;
constexpr std::size_t kNameRoom = 80;
constexpr std::string_view kLearnTitle = "Learn - Name - Sequence of commands - Learn";

// Event kinds.
constexpr std::int32_t kButton = 1, kCharacter = 2, kFunctionKey = 3, kSpecialKey = 4, kMoved = 5,
                       kResized = 11, kRepaint = 12, kClosed = 13;

enum class Next { setup, panel, redraw, wait, done };

// One event as INWAIT gave it. When arrived is false only window has been filled, so test arrived
// before using anything else.
struct Event {
  bool arrived = false;
  std::int32_t tool = 0;
  std::int32_t value = 0, kind = 0, modifiers = 0, press = 0;
  std::array<float, 4> r{};  // x, y, x2, y2
  std::int32_t window = 0;
  // Only the lowest bit is tested, so other modifier bits set at the same time do not matter.
  bool shift() const { return (modifiers & 1) != 0; }
};

// One call of the loop: the caller's buffer and what the call answers.
struct Call {
  std::string& line;
  std::size_t length;
  // 1 when line holds an answer, -1 when the window was closed, 0 when the wait ended without an
  // event.
  std::int32_t result = 0;
};

PictureState& state() { return picture_state(); }
InteractionState& loop() { return picture_state().window.loop; }

// Blanks the whole buffer before copying what fits, so the line keeps its fixed length and no rest
// of an earlier text. A text of 3 characters in a buffer of 80 leaves 77 blanks.
void set_line(Call& c, std::string_view text) {
  c.line.assign(c.length, ' ');
  c.line.replace(0, std::min(text.size(), c.length), text.substr(0, std::min(text.size(), c.length)));
}

void echo(std::int32_t tool, std::initializer_list<std::int32_t> data, std::span<const float> reals = {}) {
  const std::vector<std::int32_t> d(data);
  grax().ECHTOL(tool, d, static_cast<std::int32_t>(d.size()), reals, static_cast<std::int32_t>(reals.size()));
}

void cursors(bool waiting) {
  // One entry for each of the windows 1 to 7, so window w reads index w - 1. Outside a wait all
  // seven get 5.
  static constexpr std::array<std::int32_t, 7> kWaiting = {1, 8, 1, 3, 3, 3, 3};
  for (std::int32_t w = 1; w <= 7; ++w) echo(kCursorTool, {w, waiting ? kWaiting[static_cast<std::size_t>(w - 1)] : 5});
}

// With setup true the cursors, the first tool and the window events are armed for the main wait,
// and the window events are switched off again afterwards. The name dialog and typing pass false
// and wait with the tools as they stand.
Event wait_event(bool setup) {
  const PictureState& s = state();
  InteractionState& l = loop();
  if (setup) {
    cursors(true);
    echo(l.tools[0], {31, 1});
    if (s.selection_state != 0) {
      echo(l.tools[0], {8});
    } else {
      echo(l.tools[0], {5});
    }
    echo(kWindowEvents, {1});
  }
  std::array<std::int32_t, 70> idata{};
  std::array<float, 4> rdata{};
  const std::int32_t index = grax().INWAIT(-1.0f, l.tools, idata, 70, rdata, 4);
  if (setup) echo(kWindowEvents, {0});
  Event e;
  grax().READWI(e.window);
  // The index counts from 1, so 1 means l.tools[0]. An index outside the table is taken as no
  // event.
  e.arrived = index >= 1 && index <= static_cast<std::int32_t>(l.tools.size());
  if (!e.arrived) return e;
  e.tool = l.tools[static_cast<std::size_t>(index - 1)];
  // polygon_from reads the same slots directly (value, kind, modifiers, press), so a change to
  // this order has to be made there as well.
  e.value = idata[0];
  e.kind = idata[1];
  e.modifiers = idata[2];
  e.press = idata[3];
  e.r = rdata;
  return e;
}

// DEVSIZ returns all sizes at once; k = 4 and k = 5 choose theirs and any other k gives r7.
float item(std::int32_t k) {
  float r1 = 0, r2 = 0, r4 = 0, r5 = 0, r7 = 0;
  DEVSIZ(r1, r2, r4, r5, r7);
  return k == 4 ? r4 : k == 5 ? r5 : r7;
}

void aperture(std::int32_t window) {
  std::array<float, 2> a{};
  if (window == kDrawingArea) {
    const float r4 = item(4);
    // The drawing area's aperture is inversely proportional to r4: 0.3 gives 0.01. An r4 of zero
    // gives an aperture of 0 instead of a division by zero.
    a[0] = a[1] = r4 != 0.0f ? 0.003f / r4 : 0.0f;
  } else {
    a = {item(5), item(7)};
  }
  echo(kPickTool, {5, 1}, a);
}

// Every hit of a pick: (segment, level 1, level 2); a hit without a second
// level takes the level 2 of the hit before it.
template <class Visit>
void each_hit(Visit visit) {
  const KernelPort& k = grax();
  std::array<std::int32_t, 8> hit{};
  std::int32_t n = 0;
  std::int32_t level2 = 0;
  k.SMPHIT(kPickTool, 8, hit, n);
  // The walk ends when no further hit is returned; the guard bounds it at 100000 hits should that
  // not happen.
  for (std::int32_t guard = 0; n > 0 && guard < 100000; ++guard) {
    // After a hit (100, 2, 7) a two-part hit (101, 2) is visited with level 2 = 7. Before the
    // first three-part hit the value is 0.
    if (n >= 3) level2 = hit[2];
    visit(hit[0], hit[1], n >= 3 ? hit[2] : level2);
    hit.fill(0);
    k.NXTHIT(8, hit, n);
  }
}

// The range is checked before class_at is called. Hover passes wanted_only = false because info
// mode also accepts classes with state 0; a rectangle or polygon selection passes true.
bool class_collected(std::int32_t index, bool wanted_only) {
  if (index < 1 || index > class_count()) return false;
  const ClassView c = class_at(index);
  return c.selectable != 0 && (!wanted_only || c.state != 0);
}

// The old table goes first, so the handle kept in the loop state is replaced and earlier entries
// are gone. data matches what is stored with a key: 3 for a hit, 0 where only the key counts.
void new_table(std::int32_t& table, std::int32_t data) {
  MBTDEL(table);
  MBTNEW(table, 1, data, 1);
}

std::string item_text(std::span<const std::int32_t> hit) {
  std::string text(kItemText, ' ');
  PCKTXT(hit, text);
  return text;
}

std::string_view trimmed(std::string_view t) { return t.substr(0, static_cast<std::size_t>(TXTLEN(t))); }

// A highlight is taken off by the same HILSEG call that put it on, so the flag has to tell whether
// the call is due and must be cleared with it.
void forget_highlight() {
  InteractionState& l = loop();
  if (l.highlighted != 0) HILSEG(l.highlight_segment);
  l.highlighted = 0;
}

// Only one segment is remembered, so forget_highlight has to come first or the earlier one can no
// longer be undone. A number of zero or less leaves the state as it is.
void highlight(std::int32_t hseg) {
  InteractionState& l = loop();
  if (hseg <= 0) return;
  HILSEG(hseg);
  l.highlighted = 1;
  l.highlight_segment = hseg;
}

// The prompt line as the request and the typing show it.
void prompt_line(Call& c, std::int32_t typed) {
  const InputRequest& r = state().window.request;
  if (learning()) {
    PRMDLG(field_view(r.default_text), field_view(r.prompt), c.line, typed, kPromptSegment);
  } else {
    PRMLIN(c.line, typed, kPromptSegment);
  }
}

// --- steps 3 and 4: lines that need no wait ----------------------------------------

bool replay(Call& c) {
  InteractionState& l = loop();
  if (l.replay == 0) return false;
  set_line(c, panel_line(l.replay_next));
  // The flag falls together with the last line, so the next call does not start with a stored
  // line.
  if (++l.replay_next > l.replay_last) l.replay = 0;
  c.result = 1;
  return true;
}

// The candidate after the last one delivered; false when there is none.
bool next_candidate(std::int32_t& key, std::array<std::int32_t, 3>& hit) {
  InteractionState& l = loop();
  // The search goes on from the key delivered last. That key is kept in the loop state because
  // control returns to the caller between two items.
  std::array<std::int32_t, 1> k = {l.delivery_key};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  MBTNXT(l.candidates, k, seq, hit, found);
  key = k[0];
  return found == 1;
}

void show_delivered(std::int32_t key) {
  InteractionState& l = loop();
  const std::array<std::int32_t, 1> k = {key};
  std::int32_t inserted = 0;
  MBTINS(l.delivered, k, {}, inserted);
  // Only a key that was new to the table is highlighted, so an item does not get HILSEG twice.
  if (inserted == 1 && key > 0) HILSEG(key);
}

// Hands out one candidate for each call, then the trailer if it is not blank. With candidates 7
// and 9, deliver_first answers 7, the next call answers 9 and the one after it the trailer. When
// it returns false, PICLOP goes on to the event loop in the same call.
bool deliver(Call& c) {
  PictureState& s = state();
  InteractionState& l = loop();
  if (s.pending_delivery == 0) return false;
  std::int32_t key = 0;
  std::array<std::int32_t, 3> hit{};
  if (l.candidates != 0 && next_candidate(key, hit)) {
    show_delivered(key);
    set_line(c, item_text(hit));
    l.delivery_key = key;
    c.result = 1;
    return true;
  }
  // Cleared before the trailer is sent, so the trailer is answered once and the following call
  // waits for events.
  s.pending_delivery = 0;
  echo(kPickTool, {4});
  if (TXTLEN(field_view(l.trailer)) > 0) {
    set_line(c, field_view(l.trailer));
    c.result = 1;
    return true;
  }
  return false;
}

// --- steps 5 and 6 ----------------------------------------------------------------

Next setup(Call& c) {
  // run enters this step once, at its start. Later passes begin at the panel or redraw step and so
  // do not blank the line here.
  loop().typed = 0;
  set_line(c, "");
  echo(kPickTool, {6});
  SEGPRI(-1, 5);
  DRWMNU();
  return Next::redraw;
}

Next redraw(Call& c) {
  InteractionState& l = loop();
  prompt_line(c, 0);
  ALTMNU();
  PLWDRW(0);
  // view_button sets this flag and the panel step leaves it standing, so the panel is drawn before
  // the picture. Clearing it keeps one view change to one redraw.
  if (l.redraw != 0) {
    cursors(false);
    CALRT0("IMAJ-REDRAW");
    l.redraw = 0;
  }
  return Next::wait;
}

// --- hover ------------------------------------------------------------------------

void hover() {
  // The table filled here is also what click_in_picture chooses from: a click does not search for
  // itself but uses the items of the last hover.
  InteractionState& l = loop();
  new_table(l.candidates, 3);
  aperture(kDrawingArea);
  each_hit([&](std::int32_t seg, std::int32_t level1, std::int32_t level2) {
    if (!class_collected(level1, false)) return;
    std::int32_t hseg = 0;
    PCKHSG(seg, level2, hseg);
    const std::array<std::int32_t, 1> key = {hseg};
    const std::array<std::int32_t, 3> data = {seg, level1, level2};
    std::int32_t inserted = 0;
    MBTINS(l.candidates, key, data, inserted);
  });
  // The list is new, so a place reached in the old one means nothing and stepping starts again at
  // the first candidate.
  l.cycle = 0;
  std::string status;
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 3> hit{};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  for (MBTFST(l.candidates, key, seq, hit, found); found == 1; MBTNXT(l.candidates, key, seq, hit, found)) {
    const std::string text(trimmed(item_text(hit)));
    // From 79 characters on, the next text replaces the status instead of being joined to it.
    // Below that it is added after a blank and cut: 78 + 1 + 5 = 84 characters become 80.
    if (status.size() >= kItemText - 1) {
      status = text;
    } else {
      if (!status.empty()) status += ' ';
      status += text;
    }
    if (status.size() > kItemText) status.resize(kItemText);
  }
  PRMSTS(status.empty() ? std::string_view(" ") : std::string_view(status));
}

// --- step 21: a click in the drawing area ------------------------------------------

struct Candidate {
  // Key of the entry in the candidate table and the number given to HILSEG. Hover may store 0
  // here, which highlight ignores.
  std::int32_t hseg = 0;
  std::array<std::int32_t, 3> hit{};
  std::int32_t index = 0;  // class index
};

std::vector<Candidate> candidates() {
  const InteractionState& l = loop();
  std::vector<Candidate> out;
  if (l.candidates == 0) return out;
  // Walking the table once for each class orders the result by class index first and by table
  // order within a class. Repeated code 2 clicks step through the items in this order.
  for (std::int32_t j = 1; j <= class_count(); ++j) {
    const ClassView c = class_at(j);
    if (c.state == 0 && l.info == 0) continue;
    std::array<std::int32_t, 1> key{};
    std::array<std::int32_t, 3> hit{};
    std::int32_t seq = 0;
    std::int32_t found = 0;
    for (MBTFST(l.candidates, key, seq, hit, found); found == 1; MBTNXT(l.candidates, key, seq, hit, found))
      if (hit[1] == j) out.push_back({key[0], hit, j});
  }
  return out;
}

void label_at_cursor(const Event& e, std::string_view text, std::int32_t colour) {
  const KernelPort& k = grax();
  k.BGNPIC(1);
  SETCOL(colour);
  PCHSIZ(3.0f);
  k.LINE(e.r[0], e.r[1], 0);
  // The cut to 20 characters comes before the escape character and the period are added, so a long
  // text cannot push them out.
  std::string shown(text.substr(0, std::min<std::size_t>(text.size(), 20)));
  shown += static_cast<char>(state().escape);
  shown += '.';
  k.CHARC(shown);
  k.ENDPIC();
}

Next click_in_picture(Call& c, const Event& e, std::int32_t code) {
  InteractionState& l = loop();
  const std::vector<Candidate> list = candidates();
  // Code 2 steps to the next candidate and shows it, code 1 answers the one shown. From cycle 0,
  // two code 2 clicks show candidates 1 and 2, and code 1 then answers 2; without stepping it
  // answers 1. Stepping past the last one leaves the cycle where it is.
  const std::int32_t n = code == 1 ? std::max(l.cycle, 1) : l.cycle + 1;
  // Nothing there: nothing has changed on the screen, so nothing is drawn
  // again (a stream of clicks in an empty place costs no drawing).
  if (n < 1 || n > static_cast<std::int32_t>(list.size())) return Next::wait;
  const Candidate& picked = list[static_cast<std::size_t>(n - 1)];
  const ClassView cls = class_at(picked.index);
  std::string text = item_text(picked.hit);
  // Info mode prints the item and stays in the loop, so the caller gets no line for it.
  if (l.info != 0 && code == 1) {
    std::int32_t id = cls.id;
    std::int32_t mode = e.shift() ? 2 : 1;
    CALRT3("IMAJ-PRINT", text, id, mode);
    return Next::redraw;
  }
  if (code == 2) {
    forget_highlight();
    l.raised = 1;
    l.raised_segment = picked.hit[0];
    highlight(picked.hseg);
    ++l.cycle;
    label_at_cursor(e, trimmed(text), cls.colour);
    return Next::redraw;
  }
  set_line(c, text);
  c.result = 1;
  forget_highlight();
  highlight(picked.hseg);
  return Next::done;
}

// --- step 18: rectangle and polygon selection ---------------------------------------

Next deliver_first(Call& c) {
  PictureState& s = state();
  InteractionState& l = loop();
  std::int32_t key = 0;
  std::array<std::int32_t, 3> hit{};
  std::array<std::int32_t, 1> first{};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  MBTFST(l.candidates, first, seq, hit, found);
  // Nothing was caught, so the delivery that selection announced is withdrawn; otherwise the next
  // call would try to deliver.
  if (found == 0) {
    s.pending_delivery = 0;
    return Next::redraw;
  }
  key = first[0];
  // Starts with an empty set, or show_delivered would leave out items still listed from an earlier
  // selection.
  new_table(l.delivered, 0);
  show_delivered(key);
  const std::string_view selection = field_view(s.selection_text);
  std::string text(selection.substr(0, 8));
  text += ' ';
  text += item_text(hit);
  set_line(c, text);
  // The first 8 characters of the selection text lead the first item; the next 8 are kept for
  // deliver to send after the last one. The field must be at least 8 characters long, since substr
  // throws when it starts beyond the end.
  set_field(l.trailer, selection.substr(8, 8));
  l.delivery_key = key;
  c.result = 1;
  return Next::done;
}

// The polygon of a shift-click: vertices until a release without shift.
std::vector<std::array<float, 2>> polygon_from(const Event& start) {
  const KernelPort& k = grax();
  std::vector<std::array<float, 2>> v = {{start.r[0], start.r[1]}};
  const std::array<std::int32_t, 2> tool = {kKeyboardLocator, -1};
  for (std::size_t guard = 0; guard < 10000; ++guard) {
    const std::array<float, 2> last = v.back();
    echo(kKeyboardLocator, {17}, last);
    std::array<std::int32_t, 70> idata{};
    std::array<float, 4> rdata{};
    if (k.INWAIT(-1.0f, tool, idata, 70, rdata, 4) < 1) break;
    std::int32_t window = 0;
    k.READWI(window);
    // Presses, moves and clicks outside the drawing area neither add a vertex nor end the polygon.
    if (idata[1] != kButton || idata[3] != 0 || window != kDrawingArea) continue;
    // Only value 1 adds a vertex. Another button adds none, but without shift it still ends the
    // polygon below.
    if (idata[0] % 128 == 1) {
      v.push_back({rdata[0], rdata[1]});
      k.BGNPIC(1);
      k.BGNTRN();
      k.IDEN();
      k.LINE(last[0], last[1], 0);
      k.LINE(rdata[0], rdata[1], 4);
      k.ENDTRN();
      k.ENDPIC();
    }
    if ((idata[2] & 1) == 0) break;
  }
  // Repeats the first vertex to close the outline. One click after the start thus gives three
  // points, just enough for selection, while a lone start point stays single and is treated as a
  // click.
  if (v.size() >= 2 && v.back() != v.front()) v.push_back(v.front());
  return v;
}

Next selection(Call& c, const Event& e, std::int32_t code) {
  PictureState& s = state();
  InteractionState& l = loop();
  std::vector<std::array<float, 2>> polygon;
  if (e.shift()) {
    polygon = polygon_from(e);
    if (polygon.size() < 3) return click_in_picture(c, e, code);
  } else {
    // A drag counts as a rectangle only if it is longer than two item sizes in x or y. With
    // item(5) = 0.01, an x distance of 0.015 alone is still a click and 0.03 is a rectangle.
    const bool apart = std::fabs(e.r[0] - e.r[2]) > 2.0f * item(5) || std::fabs(e.r[1] - e.r[3]) > 2.0f * item(7);
    if (!apart) return click_in_picture(c, e, code);
    polygon = {{e.r[0], e.r[1]}, {e.r[2], e.r[1]}, {e.r[2], e.r[3]}, {e.r[0], e.r[3]}};
  }
  std::vector<float> x, y;
  for (const auto& p : polygon) {
    x.push_back(p[0]);
    y.push_back(p[1]);
  }
  grax().HITPOL(x, y, static_cast<std::int32_t>(x.size()));
  echo(kPickTool, {10});
  echo(kPickTool, {31, 1, 3});
  new_table(l.candidates, 3);
  s.pending_delivery = 1;
  each_hit([&](std::int32_t seg, std::int32_t level1, std::int32_t level2) {
    if (!class_collected(level1, true)) return;
    std::int32_t hseg = 0;
    PCKHSG(seg, level2, hseg);
    // Hits without a highlight segment would all share the key 0 and pass for one item, so they
    // are left out.
    if (hseg == 0) return;
    const std::array<std::int32_t, 1> key = {hseg};
    const std::array<std::int32_t, 3> data = {seg, level1, level2};
    std::int32_t inserted = 0;
    MBTINS(l.candidates, key, data, inserted);
  });
  echo(kPickTool, {31, 0, 3});
  return deliver_first(c);
}

// --- learn name dialog --------------------------------------------------------------

enum class NameEnd { complete, cancelled, closed, ended };

// Runs its own event loop until the name is ended. Only complete sets name, which may then be
// empty; the other ends leave it untouched.
NameEnd ask_button_name(std::string& name) {
  std::string buffer(kNameRoom, ' ');
  std::int32_t n = 0;
  for (;;) {
    PRMDLG(kLearnTitle, "Give button name", buffer, n, kPromptSegment);
    Event e;
    for (;;) {
      e = wait_event(false);
      if (!e.arrived) return NameEnd::ended;
      // Has to come before the next test, which skips kinds above kCharacter and would swallow
      // kClosed (13) too.
      if (e.kind == kClosed) return NameEnd::closed;
      if (e.kind > kCharacter || (e.kind == kButton && e.press == 1)) continue;
      break;
    }
    // Buttons and characters share one scale here: button 1 ends the name like character 13, 2
    // empties it and 3 cancels.
    const std::int32_t v = e.value % 128;
    if (v == 1) break;
    if (v == 2) {
      n = 0;
      buffer.assign(kNameRoom, ' ');
      continue;
    }
    if (v == 3) return NameEnd::cancelled;
    if (v == 13) break;
    if (v == 10) continue;
    if (v == 8 || v == 127) {
      // At n = 0 the count stays 0, so the index stays inside the buffer.
      n = std::max(n - 1, 0);
      buffer[static_cast<std::size_t>(n)] = ' ';
      continue;
    }
    // Once 80 characters are held, further ones are dropped.
    if (static_cast<std::size_t>(n) < kNameRoom) buffer[static_cast<std::size_t>(n++)] = static_cast<char>(v);
  }
  name = buffer.substr(0, static_cast<std::size_t>(n));
  return NameEnd::complete;
}

// --- step 22 and the panel (window buttons) ----------------------------------------------

void eye_along(float x, float y, float z) { PEYEDR(1, {x, y, z}, 3); }

Next view_button(std::int32_t id) {
  switch (id) {
    case pick_id::pan: DRGPAN(); break;
    case pick_id::rotate: DRGROT(); break;
    case pick_id::x_axis: eye_along(1, 0, 0); break;
    case pick_id::y_axis: eye_along(0, 1, 0); break;
    case pick_id::z_axis: eye_along(0, 0, 1); break;
    case pick_id::default_view: {
      std::array<float, 3> d{};
      DEFEYG(d);
      PEYEDR(1, d, 3);
      ZOMFIT();
      break;
    }
    case pick_id::zoom_in: {
      std::int32_t ierr = 0;
      HAIRIN(3, ierr);
      break;
    }
    case pick_id::zoom_fit: ZOMFIT(); break;
    // An id without a case, such as refresh, changes no view and only asks for the redraw below.
    default: break;
  }
  loop().redraw = 1;
  return Next::panel;
}

Next command_button(Call& c, std::int32_t entry) {
  const MenuPanel& p = state().window.menu;
  InteractionState& l = loop();
  // Entries are counted from 1, so 0 is refused like a number past the end.
  if (entry < 1 || entry > p.entry_count) return Next::redraw;
  const MenuEntry& e = p.entry[static_cast<std::size_t>(entry)];
  // A button without lines answers nothing: its first-line index points at
  // the next button's lines.
  if (e.lines < 1) return Next::panel;
  set_line(c, panel_line(e.first_line));
  if (e.lines > 1) {
    l.replay = 1;
    l.replay_next = e.first_line + 1;
    l.replay_last = e.first_line + e.lines - 1;
  }
  c.result = 1;
  return Next::done;
}

Next panel_pick(Call& c, const Event& e, std::span<const std::int32_t> hit, std::int32_t code) {
  InteractionState& l = loop();
  const std::int32_t id = hit[1];
  // 0 when the hit had only two entries, because other_click clears the array before the pick.
  const std::int32_t second = hit[2];
  switch (id) {
    case pick_id::pan:
    case pick_id::rotate:
    case pick_id::x_axis:
    case pick_id::y_axis:
    case pick_id::z_axis:
    case pick_id::default_view:
    case pick_id::zoom_in:
    case pick_id::zoom_fit:
    case pick_id::refresh:
      return view_button(id);
    case pick_id::learn: {
      // The same button ends a running recording, and only otherwise is a name asked for.
      if (learning()) {
        learn_end();
        return Next::panel;
      }
      std::string name;
      switch (ask_button_name(name)) {
        case NameEnd::complete: learn_start(name); return Next::panel;
        case NameEnd::cancelled: return Next::panel;
        case NameEnd::closed: c.result = -1; return Next::done;
        case NameEnd::ended: c.result = 0; return Next::done;
      }
      return Next::panel;
    }
    case pick_id::command:
      return command_button(c, second);
    case pick_id::alternative: {
      const std::string_view row = alternative_row(second);
      if (row.empty()) return Next::redraw;
      set_line(c, row);
      c.result = 1;
      return Next::done;
    }
    case pick_id::pick_list: {
      std::int32_t found = 0;
      std::string name;
      PLWPCK(code, hit, e.r[0], e.r[1], found, name);
      // A name found in the pick list is an answer only while a class is wanted; otherwise it is
      // dropped and the loop goes on.
      if (found == 1 && class_wanted()) {
        set_line(c, name);
        c.result = 1;
        return Next::done;
      }
      return Next::redraw;
    }
    case pick_id::select:
      toggle_selectable(second);
      return Next::panel;
    case pick_id::info: {
      const MenuPanel& p = state().window.menu;
      bool was_on = false;
      // A negative kind marks the button as pressed. The state is read from the panel and not from
      // l.info; should several entries carry the id, the last one decides.
      for (std::int32_t i = 1; i <= p.entry_count; ++i)
        if (p.entry[static_cast<std::size_t>(i)].pick_id == pick_id::info)
          was_on = p.entry[static_cast<std::size_t>(i)].kind < 0;
      press_buttons(pick_id::info, !was_on);
      l.info = was_on ? 0 : 1;
      return Next::panel;
    }
    default:
      return Next::redraw;
  }
}

Next other_click(Call& c, const Event& e, std::int32_t code) {
  aperture(e.window);
  std::array<std::int32_t, 8> hit{};
  std::int32_t n = 0;
  grax().SMPHIT(kPickTool, 8, hit, n);
  // The second entry of a hit is the id that chooses the panel action, so a shorter hit cannot be
  // used.
  if (n < 2) return Next::redraw;
  if (hit[1] > 4000) return panel_pick(c, e, hit, code);
  return Next::redraw;
}

// --- step 19: typing ----------------------------------------------------------------

Next typing(Call& c, std::int32_t v, std::int32_t tool) {
  InteractionState& l = loop();
  std::int32_t n = l.typed;
  for (;;) {
    if (v == 3) {
      l.typed = 0;
      set_line(c, "");
      return Next::redraw;
    }
    // Past the end of the buffer a character is not kept.
    const bool room = static_cast<std::size_t>(n) < c.length;
    // The character is stored before it is judged, so the branches for 13 and for deleting have to
    // blank it again.
    if (room) c.line[static_cast<std::size_t>(n)] = static_cast<char>(v);
    if (v == 13) {
      if (room) c.line[static_cast<std::size_t>(n)] = ' ';
      l.typed = n;
      c.result = 1;
      return Next::done;
    }
    if (v == 8 || v == 127) {
      // With AB typed, n is 2 and the delete character itself sits at index 2, so indexes 1 and 2
      // are blanked and n becomes 1. At n = 0 only index 0 is blanked.
      for (std::int32_t i = std::max(n, 1) - 1; i <= n && static_cast<std::size_t>(i) < c.length; ++i)
        c.line[static_cast<std::size_t>(i)] = ' ';
      n = std::max(n - 1, 0);
    } else if (v == ' ' || v == 9) {
      if (tool != kKeyboardLocator) {
        if (room) c.line[static_cast<std::size_t>(n)] = ' ';
        l.typed = n;
        c.result = 1;
        return Next::done;
      }
      if (room) {
        c.line[static_cast<std::size_t>(n)] = ' ';
        ++n;
      }
    } else if (v != 10 && room) {
      ++n;
    }
    l.typed = n;
    // With nothing left, control returns to the main loop, where clicks and panel picks count
    // again; the wait below would ignore them.
    if (n == 0) {
      set_line(c, "");
      return Next::redraw;
    }
    prompt_line(c, n);
    Event e;
    for (;;) {
      e = wait_event(false);
      if (!e.arrived) {
        c.result = 0;
        return Next::done;
      }
      if (e.kind == kClosed) {
        c.result = -1;
        return Next::done;
      }
      // Buttons, keys without a character, moves and window events do not
      // type anything.
      if (e.kind == kCharacter) break;
    }
    v = e.tool == kKeyboardLocator ? e.value % 128 : e.value;
  }
}

// --- step 7 onwards: one event --------------------------------------------------------

Next handle(Call& c, const Event& e) {
  PictureState& s = state();
  InteractionState& l = loop();
  // A click acts when the button is released, so the press before it is passed over.
  if ((e.kind == kButton && e.press == 1) || e.kind == kFunctionKey || e.kind == kSpecialKey)
    return Next::wait;
  if (e.kind == kMoved) {
    if (e.window != kDrawingArea) return Next::wait;
    // Hover repeats the whole hit search, so it runs only after a move of more than five item
    // sizes. last_sample changes only then, so many small moves in one direction add up.
    const bool moved = std::fabs(e.r[0] - l.last_sample[0]) > 5.0f * item(5) ||
                       std::fabs(e.r[1] - l.last_sample[1]) > 5.0f * item(7);
    if (!moved) return Next::wait;
    l.last_sample = {e.r[0], e.r[1]};
    hover();
    return Next::wait;
  }
  if (e.kind == kClosed) {
    c.result = -1;
    return Next::done;
  }
  if (e.kind == kResized) {
    grax().CLRDEV(72, 0);
    s.window.alt_menu.segment = 0;
    PWDSIZ();
    return Next::panel;
  }
  if (e.kind == kRepaint) {
    if (e.window != kDrawingArea) grax().RDRDWI(e.window);
    return Next::wait;
  }
  if (e.kind != kButton && e.kind != kCharacter) return Next::wait;

  // Must come before forget_highlight: with next_segment still at or below the first pick segment,
  // the remembered number names no current segment and HILSEG must not be called on it.
  if (s.next_segment <= kFirstPickSegment) l.highlighted = 0;
  forget_highlight();
  std::int32_t code = 0;
  std::int32_t v = 0;
  if (e.tool == kKeyboardLocator) {
    v = e.value % 128;
    // Values 1 to 3 stand for themselves, 0, negative values and 4 to 7 give 0, and from 8 on the
    // value is its own code: A (65) gives 65 and goes to typing.
    static constexpr std::array<std::int32_t, 8> kCodes = {0, 1, 2, 3, 0, 0, 0, 0};
    code = v <= 7 ? kCodes[static_cast<std::size_t>(std::max(v, 0))] : v;
  } else {
    code = 1;
  }
  if (code == 3) {
    set_line(c, "..");
    c.result = 1;
    return Next::done;
  }
  if (code > 3) {
    c.line[0] = static_cast<char>(v);
    return typing(c, v, e.tool);
  }
  // Only characters without a code stop here; a button with code 0 still reaches other_click.
  if (e.kind == kCharacter && code == 0) return Next::wait;
  // The segment left by the previous code 2 click is given priority 2 before this click steps on.
  if (code == 2 && l.raised != 0) SEGPRI(l.raised_segment, 2);
  const bool in_picture = e.window == kDrawingArea && (code == 1 || code == 2);
  if (in_picture && s.selection_state != 0) return selection(c, e, code);
  if (in_picture) return click_in_picture(c, e, code);
  return other_click(c, e, code);
}

void run(Call& c) {
  Next next = Next::setup;
  Event e;
  for (;;) {
    switch (next) {
      case Next::setup: next = setup(c); break;
      case Next::panel:
        DRWMNU();
        next = Next::redraw;
        break;
      case Next::redraw: next = redraw(c); break;
      case Next::wait:
        e = wait_event(true);
        // The wait ended without an event; leaving here gives the caller a result of 0 instead of
        // waiting again.
        if (!e.arrived) {
          c.result = 0;
          return;
        }
        next = handle(c, e);
        break;
      case Next::done: return;
    }
  }
}

void end_step(Call& c, std::int32_t unit) {
  const PictureState& s = state();
  // Runs after replay and deliver as well as after the loop, so lines from those are recorded too.
  if (learning() && c.result == 1) learn_append(std::string_view(c.line).substr(0, c.length));
  // PICLOP's test is repeated, so the tools are left alone if interaction was switched off during
  // the call.
  if (s.interaction_on != 0 && unit == s.window.request.terminal_unit) {
    echo(loop().tools[0], {31, 0});
    cursors(false);
  }
}

void define_layout() {
  // window, container, reference, anchor, reference corner, colour, unit,
  // width mode, height mode, width, height, x and y offset.
  static constexpr std::array<std::array<std::int32_t, 13>, 7> kLayout = {{
      {1, 0, 0, 1, 0, 21, 3, 5, 5, 90, 90, 30, 5},
      {2, 1, 0, 1, 1, 23, 2, 1, 3, 100, 10, 0, 0},
      {3, 1, 2, 1, 4, 21, 2, 2, 1, 0, 100, 0, 0},
      {4, 1, 3, 1, 2, 23, 2, 3, 1, 30, 100, 0, 0},
      {5, 1, 4, 1, 2, 23, 2, 1, 1, 100, 100, 0, 0},
      {6, 4, 0, 1, 1, 23, 3, 1, 1, 50, 100, 0, 0},
      {7, 4, 6, 1, 2, 23, 3, 1, 1, 100, 100, 0, 0},
  }};
  // A row names only windows of earlier rows as container or reference, so each of them is defined
  // before it is needed. Keep this order when adding a window.
  for (const auto& w : kLayout) PWDDEF(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12]);
}

void display_rectangle() {
  PictureState& s = state();
  s.display_rect = {10, 125, 20, 100};
  s.pending_resize = 1;
  std::int32_t v = 0;
  std::int32_t status = 0;
  GETARI("WINDOW-SIZE", v, status);
  // Without a usable WINDOW-SIZE the rectangle set above stays in force.
  if (status != 0) return;
  v = std::clamp(v, 40, 100);
  // The order is left, right, bottom, top. A size of 90 gives left 5 (4.5 rounded up), right 5 +
  // 125 = 130, bottom 5 and top 95. A size of 20 is first raised to 40 and gives 2, 58, 30 and 70.
  const std::int32_t left = static_cast<std::int32_t>(std::lround(5.0 * v / 100.0));
  const std::int32_t bottom = (100 - v) / 2;
  s.display_rect = {left, left + static_cast<std::int32_t>(std::lround(125.0 * v / 90.0)), bottom, 100 - bottom};
}

// The memory device keeps copies of item segments for INSERT; it is opened
// only when the kernel has its driver.
void open_memory_device() {
  std::int32_t present = 0;
  grax().INQDRV(0, present);
  if (present != 1) return;
  // Read before device 0 is made active, so that the display can be put back afterwards.
  const std::int32_t display = IGDEV();
  ACTDEV(0);
  INIDEV(0);
  ACTDEV(display);
  grax().INSCOL(1);
  INIDEV(0);
}

}  // namespace

void PICLOP(std::int32_t unit, std::string& line, std::int32_t length, std::int32_t& result) {
  const PictureState& s = state();
  if (s.interaction_on == 0 || unit != s.window.request.terminal_unit) {
    result = 0;
    return;
  }
  // A negative length counts as 0. The handlers write into the line by index up to this length, so
  // the string is brought to exactly this size first.
  const auto n = static_cast<std::size_t>(std::max(length, 0));
  if (line.size() != n) line.resize(n, ' ');
  Call c{line, n};
  if (learning() && command_prompt()) learn_new_line();
  // The order is fixed by the short circuit: the rest of a button comes first, then the items of a
  // selection, and run waits only if neither gave a line.
  if (!replay(c) && !deliver(c)) run(c);
  end_step(c, unit);
  result = c.result;
}

void WINSIZ(std::int32_t flag) {
  PictureState& s = state();
  InteractionState& l = loop();
  if (flag != 1) {
    RLSDSP(72);
    // Pairs with restore_classes on both opening paths below.
    save_classes();
    s.interaction_on = 0;
    return;
  }
  // Everything after this branch is built once. A window closed and opened again is only redrawn,
  // switched on and given its classes.
  if (l.opened_before != 0) {
    grax().REDRAW();
    s.interaction_on = 1;
    restore_classes();
    return;
  }
  RLSDSP(72);
  reset_registry();
  make_raised_table();
  s.menu_rows[1] = 1;
  display_rectangle();
  define_layout();
  s.interaction_on = 1;
  INIDEV(0);
  s.window.alt_menu.menu_switch = 1;
  if (l.buffers == 0) {
    // The pick buffer holds a segment for every item of the model and may
    // grow by many extensions; the panel's needs are small.
    grax().ALOBUF(30000, 30000, 20000, s.pick_buffer);
    grax().ALOBUF(40000, 40000, 10, l.panel_buffer);
    l.buffers = 1;
    open_memory_device();
  }
  CLRPIC();
  VPTWIN();
  restart_segments();
  // Device numbers ending in 72, such as 72 or 172, get the keyboard locator. With the other tool
  // handle gives every click or character code 1, so nothing can be typed in the picture.
  l.tools = {IGDEV() % 100 == 72 ? kKeyboardLocator : kLocator, -1, -1};
  restore_classes();
  grax().SELDWI(kDrawingArea);
  // Set last, so the short path above is taken only after a full opening has run to its end.
  l.opened_before = 1;
}

void PWDHND(std::string_view window, std::string_view instance) {
  PictureState& s = state();
  set_field(s.window_handle, window);
  set_field(s.instance_handle, instance);
}

}  // namespace blm
