// Pick classes, pick lists, pickable segments, item segments and pick names.
//
// Invariants:
//  - open_levels is 1 exactly while the two names begun by PBNAMN, PBNAMC
//    or PBNRST are open; PBNEND ends those two and nothing else, so
//    BGNNAM and ENDNAM always pair however the drawers nest their calls.
//  - Pickable segments carry the numbers 100 .. next_segment - 1; PCKOPT
//    touches only those. Segments 100 .. option_done - 1 hold option_value;
//    restarting the numbers restarts option_done.
#include "picture/picking.h"

#include <algorithm>
#include <array>
#include <string>

#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/messages/messages.h"
#include "runtime/memory/memory.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::int32_t kUnknownClass = 3999;
constexpr std::int32_t kFirstPickSegment = 100;
constexpr std::int32_t kSegmentRole = 10;
constexpr std::int32_t kMemoryDevice = 0;

PickingState& pick() { return picture_state().picking; }

bool interaction_on() { return picture_state().interaction_on != 0; }

bool current_interactive() {
  const PictureState& s = picture_state();
  return s.slot[static_cast<std::size_t>(s.current)].interaction != 0;
}

template <std::size_t N>
void put_text(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

template <std::size_t N>
bool same_name(const std::array<char, N>& field, std::string_view text) {
  std::array<char, N> t{};
  put_text(t, text.substr(0, static_cast<std::size_t>(LENTRM(text))));
  return t == field;
}

// Index 1..10 of class ID, 0 when not defined.
std::int32_t class_index(std::int32_t id) {
  const PickingState& p = pick();
  for (std::int32_t i = 1; i <= p.class_count; ++i)
    if (p.cls[static_cast<std::size_t>(i)].id == id) return i;
  return 0;
}

PickList* find_list(std::string_view name) {
  PickingState& p = pick();
  for (std::int32_t i = 1; i <= PickingState::kLists; ++i) {
    PickList& l = p.list[static_cast<std::size_t>(i)];
    if (l.window_state != 0 && same_name(l.name, name)) return &l;
  }
  return nullptr;
}

// The table key of an item name: its first LENGTH characters, blank-padded
// to 8, four characters to a word.
std::array<std::int32_t, 2> item_key(std::string_view item, std::int32_t length) {
  std::string eight(8, ' ');
  const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0, 8));
  std::copy_n(item.begin(), std::min(n, item.size()), eight.begin());
  return {CH4INT(std::string_view(eight).substr(0, 4)), CH4INT(std::string_view(eight).substr(4, 4))};
}

// Begins the two names of class CLS and the next serial of the registry.
void begin_names(std::int32_t cls, std::span<const std::int32_t> words, std::int32_t count,
                 bool check_kind, std::array<std::int32_t, 2>& names) {
  const std::int32_t index = class_index(cls);
  if (check_kind && index != 0 && pick().cls[static_cast<std::size_t>(index)].kind != 1) {
    MSGPUT("PICK NAMES ONLY FOR CLASSES OF KIND 1, CLASS $$$$$$");
    MSGINT(cls);
    MSGSYS("PBNAMN");
  }
  names[0] = index != 0 ? index : kUnknownClass;
  names[1] = PSGNAM(words, count);
  grax().BGNNAM(names[0]);
  grax().BGNNAM(names[1]);
  pick().open_levels = 1;
}

}  // namespace

void PCKCLS(std::int32_t id, std::string_view name, std::int32_t colour, std::int32_t kind) {
  if (!interaction_on()) return;
  PickingState& p = pick();
  std::int32_t i = class_index(id);
  if (i == 0) {
    if (p.class_count >= PickingState::kClasses) return;
    i = ++p.class_count;
    p.cls[static_cast<std::size_t>(i)].selectable = 1;
  }
  PickClass& c = p.cls[static_cast<std::size_t>(i)];
  c.id = id;
  c.state = 0;
  put_text(c.name, name);
  c.colour = colour;
  c.kind = kind;
}

void PCKSTA(std::int32_t id, std::int32_t state) {
  if (!interaction_on()) return;
  if (const std::int32_t i = class_index(id); i != 0) pick().cls[static_cast<std::size_t>(i)].state = state;
}

std::int32_t pick_class_state(std::int32_t id) {
  const std::int32_t i = class_index(id);
  return i == 0 ? 0 : pick().cls[static_cast<std::size_t>(i)].state;
}

void PLSDEF(std::string_view name, std::int32_t, std::int32_t class_id) {
  PickingState& p = pick();
  for (std::int32_t i = 1; i <= PickingState::kLists; ++i) {
    PickList& l = p.list[static_cast<std::size_t>(i)];
    if (l.window_state != 0) continue;
    put_text(l.name, name.substr(0, static_cast<std::size_t>(LENTRM(name))));
    MBTDEL(l.table);
    MBTNEW(l.table, 2, 0, 1);
    l.count = 0;
    l.window_state = 1;
    l.class_id = class_id;
    picture_state().pick_lists = i;
    return;
  }
}

void PLSADD(std::string_view list, std::string_view item, std::int32_t length) {
  PickList* l = find_list(list);
  if (l == nullptr || l->table == 0) return;
  const std::array<std::int32_t, 2> key = item_key(item, length);
  std::int32_t inserted = 0;
  MBTINS(l->table, key, {}, inserted);
  if (inserted == 1) ++l->count;
}

void PLSDEL(std::string_view list, std::string_view item, std::int32_t length) {
  PickList* l = find_list(list);
  if (l == nullptr || l->table == 0) return;
  const std::array<std::int32_t, 2> key = item_key(item, length);
  std::int32_t seq = 0;
  std::int32_t found = 0;
  MBTGET(l->table, key, seq, {}, found);
  if (found == 0) return;
  MBTREM(l->table, key, seq);
  --l->count;
}

void PLSCLR(std::string_view list) {
  PickList* l = find_list(list);
  if (l == nullptr) return;
  MBTDEL(l->table);
  MBTNEW(l->table, 2, 0, 1);
  l->count = 0;
}

std::int32_t pick_list_count(std::string_view list) {
  const PickList* l = find_list(list);
  return l == nullptr ? 0 : l->count;
}

void SELMOD(std::int32_t flag, std::string_view prefix, std::string_view trailer) {
  PictureState& s = picture_state();
  s.selection_state = flag != 0 ? 1 : 0;
  s.selection_text.fill(' ');
  if (flag == 0) return;
  std::copy_n(prefix.begin(), std::min<std::size_t>(prefix.size(), 8), s.selection_text.begin());
  std::copy_n(trailer.begin(), std::min<std::size_t>(trailer.size(), 8), s.selection_text.begin() + 8);
}

void OPNSEG() {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  std::int32_t segment = 0;
  BUFNUM(kSegmentRole, segment);
  if (segment == 1 || !current_interactive()) {
    k.BGNPIC(segment);
    return;
  }
  std::int32_t unused = 0;
  SELPBF(unused);
  k.RETAIN(1);
  k.BGNPIC(segment);
  k.LPSCTL(1);
  k.VISPIC(segment, s.hidden != 0 ? 0 : 1);
}

void CLSSEG() {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  k.LPSCTL(0);
  k.ENDPIC();
  k.RETAIN(0);
  if (interaction_on() && current_interactive()) k.LPSPIC(s.next_segment - 1, 1);
}

void HILBGN(std::int32_t cls, std::int32_t item, std::int32_t reset, std::int32_t colour,
            std::int32_t colour2) {
  const KernelPort& k = grax();
  PickingState& p = pick();
  std::int32_t segment = 0;
  BUFNUM(kSegmentRole, segment);
  if (segment == 1 || !current_interactive()) {
    k.BGNPIC(segment);
    SETCOL(colour);
    p.item_segment = segment;
    p.item_colour = colour;
    p.item_kept = false;
    if (reset == 1) p.item_serial = 0;
    return;
  }
  std::int32_t unused = 0;
  SELPBF(unused);
  // A device that keeps its retained segments itself stores the item as it
  // is drawn, under its own slot: a copy on the memory device could never
  // be inserted (the kernel keys stored segments by device), and opening
  // the number again would replace the item by an empty segment. The item
  // colour is then selected first. Other devices get the segment stored on
  // the memory device too, so that HILEND can insert it in that colour.
  p.item_kept = k.keeps_segments();
  if (!p.item_kept) {
    const std::int32_t previous = IGDEV();
    ACTDEV(kMemoryDevice);
    INIDEV(0);
    ACTDEV(previous);
    INIDEV(0);
  }
  k.RETAIN(1);
  k.BGNPIC(segment);
  if (p.item_kept) SETCOL(colour);
  k.LPSCTL(1);
  p.item_serial = reset == 1 ? 0 : p.item_serial + 1;
  PSGREG(cls, item, segment, p.item_serial, colour, colour2);
  p.item_segment = segment;
  p.item_colour = colour;
}

void HILEND() {
  const PictureState& s = picture_state();
  const PickingState& p = pick();
  const KernelPort& k = grax();
  if (p.item_kept) k.LPSCTL(0);
  k.ENDPIC();
  if (p.item_segment != 1 && current_interactive()) {
    const std::int32_t visible = s.hidden == 0 && GPKMOD() != 0 ? 1 : 0;
    if (p.item_kept) {
      k.VISPIC(p.item_segment, visible);
    } else {
      INIDEV(0);
      k.RETAIN(1);
      k.BGNPIC(p.item_segment);
      k.VISPIC(p.item_segment, visible);
      SETCOL(p.item_colour);
      k.INSERT(p.item_segment);
      k.LPSCTL(0);
      k.ENDPIC();
    }
    k.PRIPIC(p.item_segment, 5);
    k.LPSPIC(p.item_segment, 1);
  }
  k.RETAIN(0);
}

void PBNAMN(std::int32_t cls, std::int32_t item, std::span<const std::int32_t> words,
            std::int32_t count) {
  if (!interaction_on()) return;
  PickingState& p = pick();
  PBNEND();
  begin_names(cls, words, count, true, p.standing);
  p.standing_class = cls;
  (void)item;
}

void PBNAMC(std::int32_t cls, std::int32_t item, std::span<const std::int32_t> words,
            std::int32_t count) {
  if (!interaction_on()) return;
  PBNEND();
  std::array<std::int32_t, 2> names{};
  begin_names(cls, words, count, false, names);
  (void)item;
}

void PBNEND() {
  if (!interaction_on()) return;
  PickingState& p = pick();
  if (p.open_levels == 0) return;
  grax().ENDNAM();
  grax().ENDNAM();
  p.open_levels = 0;
}

void PBNRST() {
  if (!interaction_on()) return;
  PickingState& p = pick();
  PBNEND();
  if (p.standing_class == 0) return;
  grax().BGNNAM(p.standing[0]);
  grax().BGNNAM(p.standing[1]);
  p.open_levels = 1;
}

// The drawers call this after every item: segments that already hold the
// value are not sent again, so a picture of n items costs n calls, not n².
void PCKOPT(std::int32_t value) {
  if (!interaction_on()) return;
  const PictureState& s = picture_state();
  PickingState& p = pick();
  std::int32_t first = kFirstPickSegment;
  if (value == p.option_value) first = std::max(first, p.option_done);
  for (std::int32_t segment = first; segment < s.next_segment; ++segment) grax().LPSPIC(segment, value);
  p.option_value = value;
  p.option_done = s.next_segment;
}

void FPTPID(std::int32_t layout, std::int32_t position, float& x, float& y) {
  const PictureState& s = picture_state();
  x = 0.0f;
  y = 0.0f;
  if (!current_interactive()) {
    if (layout != 1) return;
    const std::array<float, 6>& w = s.view[1].window;
    x = position == 1 || position == 3 ? w[0] : w[3];
    y = position == 1 || position == 2 ? w[4] : w[1];
    return;
  }
  if (layout < 1 || layout > 4) return;
  const float width = s.corner_x[0], height = s.corner_y[3];
  x = position == 2 || position == 4 ? width : 0.0f;
  y = position == 1 || position == 2 ? height : 0.0f;
}

void DRWBOX(std::string_view text, std::int32_t fill, std::int32_t frame, std::int32_t corner,
            float x, float y) {
  float length = 0.0f;
  std::int32_t lines = 1;
  grax().DATCXC(text, length, lines);
  DRWBOX(length, lines, fill, frame, corner, x, y);
}

void DRWBOX(float length, std::int32_t lines, std::int32_t fill, std::int32_t frame,
            std::int32_t corner, float x, float y) {
  const KernelPort& k = grax();
  std::array<float, 4> xb{}, yb{};
  float xe = 0.0f, ye = 0.0f;
  k.DATCBX(x, y, length, lines, xe, ye, xb, yb);
  // Corner codes name box corners; the box comes bottom left, bottom right,
  // top right, top left.
  static constexpr std::array<std::int32_t, 5> kCorner = {0, 3, 2, 0, 1};
  PickingState& p = pick();
  if (corner >= 1 && corner <= 4) p.box_corner = kCorner[static_cast<std::size_t>(corner)];
  const auto c = static_cast<std::size_t>(p.box_corner);
  const float dx = x - xb[c], dy = y - yb[c];
  for (std::size_t i = 0; i < 4; ++i) {
    xb[i] += dx;
    yb[i] += dy;
  }
  if (fill != 0) {
    SETCOL(fill);
    k.POLY(xb, yb, 4, 1);
  }
  if (frame != 0) {
    SETCOL(frame);
    k.POLY(xb, yb, 4, 2);
  }
  k.LINE(x + dx, y + dy, 0);
}

std::int32_t IGINTD() { return picture_state().slot[1].interaction; }

void IPCKON(std::int32_t& flag) { flag = picture_state().interaction_on; }

}  // namespace blm
