// Item extent table, picked-item registry writers, segment roles and the
// device and character sizes of panel texts.
//
// The registry's record table holds, per record number, the 11 words
// colour 1, colour 1, colour 2, segment, name number, three item values,
// K1, K2, value kind. A record written here holds only what this
// registration gave it: no word of an earlier registration survives.
#include "picture/services.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "picture/kernel_port.h"
#include "picture/primitives.h"
#include "picture/state.h"
#include "picture/views.h"
#include "runtime/memory/memory.h"

namespace blm {

namespace {

// Records 3-D boxes of drawn items, files pickable items and their names in linked tables, hands
// out segment numbers and works out character sizes from device data. The functions share the one
// PictureState. A box is made by EXTBGN, points through EXTADD, then EXTSAV, and EXTTST, EXTSIZ
// and EXTMRG read it back by key. For the registry, PSGREG must come before PSGNAM, which builds
// on the current record and segment that PSGREG left in the state.
constexpr std::int32_t kRecordWords = 11;
// The last pick name given to an item; 4095, the largest name, marks items
// past it.
constexpr std::int32_t kLastName = 4094;

// The first point sets both corners and clears the empty flag. Without that, the box would also
// take in whatever the corners held before.
void widen(std::array<float, 3>& mx, std::array<float, 3>& mn, std::int32_t& empty, float x, float y,
           float z) {
  if (empty != 0) {
    mx = mn = {x, y, z};
    empty = 0;
    return;
  }
  const std::array<float, 3> p = {x, y, z};
  for (std::size_t c = 0; c < 3; ++c) {
    mx[c] = std::max(mx[c], p[c]);
    mn[c] = std::min(mn[c], p[c]);
  }
}

// The stored box of (K1, K2): max corner, min corner. False when none.
bool stored_box(std::int32_t k1, std::int32_t k2, std::array<float, 3>& mx, std::array<float, 3>& mn) {
  const PictureState& s = picture_state();
  if (s.extent_table == 0) return false;
  const std::array<std::int32_t, 2> key = {k1, k2};
  std::array<std::int32_t, 6> data{};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  MBTGET(s.extent_table, key, seq, data, found);
  if (found == 0) return false;
  // The table stores integer words, so the floats travel as bit patterns: words 0 to 2 the max
  // corner, 3 to 5 the min corner, in the layout EXTSAV writes.
  for (std::size_t c = 0; c < 3; ++c) {
    mx[c] = std::bit_cast<float>(data[c]);
    mn[c] = std::bit_cast<float>(data[3 + c]);
  }
  return true;
}

// A key can hold several records, so this looks up and removes one at a time, starting again from
// sequence 0, until none is found.
void remove_all(std::int32_t table, const std::array<std::int32_t, 2>& key) {
  std::array<std::int32_t, 6> data{};
  for (;;) {
    std::int32_t seq = 0;
    std::int32_t found = 0;
    MBTGET(table, key, seq, data, found);
    if (found == 0) return;
    MBTREM(table, key, seq);
  }
}

// Makes only the tables whose handle is 0, so it can be called before each registration without
// losing what is filed.
void make_registry_tables() {
  PictureState& s = picture_state();
  if (s.item_key_table == 0) MBTNEW(s.item_key_table, 2, 1, 0);
  if (s.name_table == 0) MBTNEW(s.name_table, 2, 1, 0);
  if (s.record_table == 0) MBTNEW(s.record_table, 1, kRecordWords, 0);
}

}  // namespace

// Without a table EXTTST answers 1 for every item, and with recording off later points are dropped
// until the next EXTBGN.
void EXTRST() {
  PictureState& s = picture_state();
  MBTDEL(s.extent_table);
  s.recording = 0;
}

void EXTNEW() {
  PictureState& s = picture_state();
  MBTDEL(s.extent_table);
  MBTNEW(s.extent_table, 2, 6, 0);
  s.recorded_empty = 1;
}

void EXTBGN(std::int32_t k1, std::int32_t k2) {
  PictureState& s = picture_state();
  if (s.extent_table == 0) MBTNEW(s.extent_table, 2, 6, 0);
  s.extent_key = {k1, k2};
  // The old box goes at the start, not at the save: a recording that gets no points leaves the
  // item without a box, and EXTTST then answers 1.
  if (s.extent_table != 0) remove_all(s.extent_table, s.extent_key);
  s.recorded_empty = 1;
  s.recording = 1;
}

void EXTADV(const std::array<float, 3>& p) { EXTADD(p[0], p[1], p[2]); }

void EXTADD(float x, float y, float z) {
  PictureState& s = picture_state();
  if (s.recording == 0) return;
  widen(s.recorded_max, s.recorded_min, s.recorded_empty, x, y, z);
}

void EXTSAV() {
  PictureState& s = picture_state();
  // An empty recording stores nothing, since its corners would be left over from an earlier item.
  if (s.recording != 0 && s.recorded_empty == 0 && s.extent_table != 0) {
    std::array<std::int32_t, 6> data{};
    for (std::size_t c = 0; c < 3; ++c) {
      data[c] = std::bit_cast<std::int32_t>(s.recorded_max[c]);
      data[3 + c] = std::bit_cast<std::int32_t>(s.recorded_min[c]);
    }
    std::int32_t inserted = 0;
    MBTINS(s.extent_table, s.extent_key, data, inserted);
  }
  s.recording = 0;
}

// Two opposite corners are enough to take in an axis-parallel box. Merging (0, 0, 0)-(1, 1, 1)
// into a recording that holds (-1, 0.5, 0.5) gives (-1, 0, 0)-(1, 1, 1).
void EXTMRG(std::int32_t k1, std::int32_t k2) {
  std::array<float, 3> mx{}, mn{};
  if (!stored_box(k1, k2, mx, mn)) return;
  EXTADV(mx);
  EXTADV(mn);
}

std::int32_t EXTTST(std::int32_t k1, std::int32_t k2) {
  std::array<float, 3> mx{}, mn{};
  if (!stored_box(k1, k2, mx, mn)) return 1;
  const bool visible = EXTVIS(mx, mn);
  // The corners are passed on whether or not the box is visible, so items off the window count
  // towards the picture extent too.
  PICEXT(mx[0], mx[1], mx[2]);
  PICEXT(mn[0], mn[1], mn[2]);
  return visible ? 1 : 0;
}

void EXTDEL(std::int32_t k1, std::int32_t k2) {
  const PictureState& s = picture_state();
  if (s.extent_table != 0) remove_all(s.extent_table, {k1, k2});
}

std::int32_t EXTSIZ(std::int32_t k1, std::int32_t k2) {
  std::array<float, 3> mx{}, mn{};
  if (!stored_box(k1, k2, mx, mn)) return 0;
  const PictureState& s = picture_state();
  const PicMatrix& m = s.view[static_cast<std::size_t>(s.drawing_slot)].complete;
  std::array<float, 3> a{}, b{};
  XFMPNT(m, mx.data(), a.data());
  XFMPNT(m, mn.data(), b.data());
  // Length between the two transformed corners, depth included. Corners (0.5, 0.5, 0) apart give
  // 0.7071, which at a step of 0.0014 makes 505 whole steps.
  const float d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2]));
  float r1 = 0, r2 = 0, r4 = 0, r5 = 0, r7 = 0;
  DEVSIZ(r1, r2, r4, r5, r7);
  // Written as a negation so that a step that is not a number returns 0 as well as a zero or
  // negative one.
  if (!(r5 > 0.0f)) return 0;
  return static_cast<std::int32_t>(std::floor(d / r5));
}

// Gathers one surface rectangle around the box as seen in the active views and compares it with
// the kernel's window. Depth plays no part.
bool EXTVIS(const std::array<float, 3>& max, const std::array<float, 3>& min) {
  const PictureState& s = picture_state();
  std::array<float, 6> w{};
  grax().DATWIN(w);
  bool any = false;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (std::int32_t i = 1; i <= s.views; ++i) {
    const ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    if (v.active == 0) continue;
    // All eight corners are needed, because a turned view can make any of them the outermost. For
    // example, k = 6 gives max x, min y, max z.
    for (std::int32_t k = 1; k <= 8; ++k) {
      const std::array<float, 3> p = {k <= 4 ? min[0] : max[0],
                                      (k == 1 || k == 2 || k == 5 || k == 6) ? min[1] : max[1],
                                      k % 2 == 1 ? min[2] : max[2]};
      std::array<float, 3> q{};
      XFMPNT(v.complete, p.data(), q.data());
      if (!any) {
        xmin = xmax = q[0];
        ymin = ymax = q[1];
        any = true;
      }
      xmin = std::min(xmin, q[0]);
      xmax = std::max(xmax, q[0]);
      ymin = std::min(ymin, q[1]);
      ymax = std::max(ymax, q[1]);
    }
  }
  // The window is ordered x min, x max, y min, y max. Touching an edge counts as visible: with the
  // window from x = 0, a box ending at 0 passes and one ending at -0.1 does not. With no active
  // view the answer is false.
  return any && xmax >= w[0] && xmin <= w[1] && ymax >= w[2] && ymin <= w[3];
}

void PSGREG(std::int32_t k1, std::int32_t k2, std::int32_t seg, std::int32_t nameno,
            std::int32_t col1, std::int32_t col2) {
  PictureState& s = picture_state();
  make_registry_tables();
  // Items and names draw from the same counter, so a record number belongs to one or the other.
  const std::int32_t r = ++s.registry_records;
  const std::array<std::int32_t, 2> key = {k1, k2};
  const std::array<std::int32_t, 1> rec = {r};
  std::int32_t inserted = 0;
  MBTINS(s.item_key_table, key, rec, inserted);
  // Two records go in under the same number: first one with only the segment, in word 1, then the
  // full one. Readers that step through the table meet them in that order.
  std::array<std::int32_t, kRecordWords> first{};
  first[0] = seg;
  MBTINS(s.record_table, rec, first, inserted);
  const std::array<std::int32_t, kRecordWords> full = {col1, col1, col2, seg, nameno, 0,
                                                       0,    0,    k1,   k2,  0};
  MBTINS(s.record_table, rec, full, inserted);
  // PSGNAM copies from this record and counts names in this segment.
  s.registry_record = r;
  s.registry_segment = seg;
}

std::int32_t PSGNAM(std::span<const std::int32_t> v, std::int32_t kind) {
  PictureState& s = picture_state();
  make_registry_tables();
  // A pick name is at most 4095 and the name table is keyed by segment and
  // name: names are counted within their segment, so that a model of any
  // size can be drawn. A segment's names past 4094 share 4095, registered
  // for none of them: such an item cannot be picked, rather than being
  // taken for another.
  if (s.names_segment != s.registry_segment) {
    s.names_segment = s.registry_segment;
    s.registry_names = 0;
  }
  if (s.registry_names >= kLastName) return kLastName + 1;
  const std::int32_t n = ++s.registry_names;
  const std::int32_t r = ++s.registry_records;
  const std::array<std::int32_t, 2> key = {s.registry_segment, n};
  const std::array<std::int32_t, 1> rec = {r};
  std::int32_t inserted = 0;
  MBTINS(s.name_table, key, rec, inserted);
  std::array<std::int32_t, kRecordWords> words{};
  const std::array<std::int32_t, 1> current = {s.registry_record};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  // Starts from the current item's full record, then overwrites the value words. Item (10, 7) with
  // colours 8 and 9, segment 100, name number 3 and value 42 of kind 1 becomes 8 8 9 100 3 42 0 0
  // 10 7 1.
  MBTGET(s.record_table, current, seq, words, found);
  words[5] = v.empty() ? 0 : v[0];
  // Other kinds keep the zeros PSGREG put in these two words.
  if (kind == 3) {
    words[6] = v.size() > 1 ? v[1] : 0;
    words[7] = v.size() > 2 ? v[2] : 0;
  }
  words[10] = kind;
  MBTINS(s.record_table, rec, words, inserted);
  return n;
}

std::array<std::int32_t, 3> registry_tables() {
  const PictureState& s = picture_state();
  return {s.item_key_table, s.name_table, s.record_table};
}

// The counters go back together with the tables, so that new record numbers start at 1 in empty
// tables. The deleted handles must be 0 for the last call to make new tables.
void reset_registry() {
  PictureState& s = picture_state();
  s.registry_records = s.registry_names = s.names_segment = 0;
  s.registry_record = s.registry_segment = 0;
  MBTDEL(s.item_key_table);
  MBTDEL(s.name_table);
  MBTDEL(s.record_table);
  make_registry_tables();
}

// With interaction off everything goes to segment 1. Otherwise roles 1 to 9 have fixed numbers,
// such as 11 for role 9, and any other role takes a new number at each call.
void BUFNUM(std::int32_t role, std::int32_t& nseg) {
  static constexpr std::array<std::int32_t, 9> kRoles = {3, 2, 5, 6, 7, 8, 9, 10, 11};
  PictureState& s = picture_state();
  if (s.interaction_on == 0) {
    nseg = 1;
  } else if (role >= 1 && role <= 9) {
    nseg = kRoles[static_cast<std::size_t>(role - 1)];
  } else {
    nseg = s.next_segment++;
  }
}

void restart_segments() {
  PictureState& s = picture_state();
  // Running numbers start well above the fixed role numbers, which end at 11.
  s.next_segment = 100;
  s.picking.option_done = 100;
}

// Before the picture window has made its pick buffer, the picture buffer
// of the start-up stands in: selecting a buffer the kernel does not have
// would leave the stored segments nowhere to go.
void SELPBF(std::int32_t& x) {
  x = 0;
  const PictureState& s = picture_state();
  const std::int32_t buffer = s.pick_buffer != 0 ? s.pick_buffer : s.picture_buffer;
  if (buffer != 0) grax().SELBUF(buffer);
}

std::int32_t GPKMOD() { return picture_state().pick_mode; }

void DEVSIZ(float& r1, float& r2, float& r4, float& r5, float& r7) {
  std::array<float, 7> data{};
  grax().DATDEV({}, 0, data, 7);
  r1 = data[0];
  r2 = data[1];
  r4 = data[3];
  r5 = data[4];
  r7 = data[6];
}

void PCHSIZ(float size) {
  const KernelPort& k = grax();
  std::array<float, 4> data{};
  grax().DATDEV({}, 0, data, 4);
  // Millimetres to surface units: 3.5 mm at 0.2 m per unit is 0.0175, with a character factor of
  // 1.
  const float t = size * 0.001f / data[3] * picture_state().char_factor;
  k.CSIZEL(0.7f, 0.7f);
  // The height is enlarged by 1 / 0.7 so that the width comes out as t again: height 0.025, width
  // 0.0175 in the same example.
  const float h = t / 0.7f;
  const float w = h * 0.7f;
  k.CSIZES(w, h);
}

void PNLCHS() {
  PictureState& s = picture_state();
  if (s.interaction_on == 0) return;
  std::array<float, 4> data{};
  grax().DATDEV({}, 0, data, 4);
  const float r1 = data[0], r2 = data[1], r4 = data[3];
  float c = 0.0f;
  if (r1 <= r2) {
    c = 0.003f / r4 / 0.7f;
  } else {
    grax().CSIZEL(0.7f, 0.7f);
    // On a surface wider than high the 3 mm size shrinks by height over width: 1.4 by 1.0 at 0.2 m
    // per unit gives c = 0.0153.
    c = (0.003f / r4) * r2 / r1 / 0.7f;
  }
  s.panel_char = c;
  s.corner_char = 0.7f * c;
  // Six points, x and y at the same index, offset from the surface corners in proportion to c, so
  // they must be set again whenever c changes. On the 1.4 by 1.0 surface the second is about
  // (1.404, 0.977).
  s.corner_x = {r1, r1 + 0.28f * c, 0.28f * c, 0.0f, 0.0f, r1};
  s.corner_y = {0.0f, r2 - 1.5f * c, -1.5f * c, r2, r2, 0.0f};
}

}  // namespace blm
