// The segment store.
//
// Storing: from the control 66 that announces a record (storing 2, or 3 for
// the staging array of a library file) until the end of the record or a
// control 66 without storage. Values are staged (at most 50 words) and
// copied to the area in blocks; the last staged word stays staged while its
// high half is free.
//
// Overflow: an instruction that does not fit leaves its remaining values
// behind and answers "medium full"; the emission path then moves the record
// (announced again by control 66, where the leftovers are written) and
// repeats the instruction, whose values are then not stored a second time.
#include "graphics/kernel/segments/store.h"

#include <algorithm>
#include <cmath>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/hittest.h"
#include "graphics/kernel/segments/replay.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

StoreState& st() { return grax_state().store; }

// last_written already counts the staged words, so the block ends there: with last_written 57 and
// 3 words staged, it fills words 55 to 57. A half-filled last word is copied too but stays staged
// as the first entry, and the next flush rewrites it at the same address once its high half may
// have been filled.
void flush_staged() {
  StoreState& s = st();
  if (s.staged_count == 0) return;
  Area a(s.area);
  const auto to = a.words(s.last_written - s.staged_count + 1, s.staged_count);
  std::copy_n(s.staged.begin(), to.size(), to.begin());
  if (s.half) {
    s.staged[0] = s.staged[static_cast<std::size_t>(s.staged_count - 1)];
    s.staged_count = 1;
  } else {
    s.staged_count = 0;
  }
}

bool put_word(std::int32_t w) {
  StoreState& s = st();
  // A whole word cannot share a half-filled one, so the free half stays 0. Clearing the flag first
  // also lets the flush below empty the array completely.
  s.half = false;
  if (s.last_written >= s.last_usable) return false;
  // Has to run before last_written moves, since the flush computes its target from it.
  if (s.staged_count == static_cast<std::int32_t>(s.staged.size())) flush_staged();
  ++s.last_written;
  s.staged[static_cast<std::size_t>(s.staged_count++)] = w;
  return true;
}

// Packs two 16-bit values to a word, low half first: 5 and then 7 give 5 + 7 * 65536 = 458757.
// Filling a high half cannot fail, because its word was counted when the low half was put; only a
// new word can meet the end of the space.
bool put_value(std::int32_t v) {
  StoreState& s = st();
  const std::uint32_t u = static_cast<std::uint32_t>(v) & 0xFFFFu;
  if (s.half) {
    auto& last = s.staged[static_cast<std::size_t>(s.staged_count - 1)];
    last = static_cast<std::int32_t>(static_cast<std::uint32_t>(last) | (u << 16));
    s.half = false;
    return true;
  }
  if (!put_word(static_cast<std::int32_t>(u))) return false;
  s.half = true;
  return true;
}

// Writes the leftovers of an overflow; false when they overflow again.
bool write_leftovers() {
  StoreState& s = st();
  for (; s.left_pos < s.left_count; ++s.left_pos)
    if (!put_value(s.left[static_cast<std::size_t>(s.left_pos)])) {
      // left_pos stays at the first value that did not fit, so a later call carries on from there.
      flush_staged();
      return false;
    }
  s.left_count = s.left_pos = 0;
  return true;
}

void store_values(const std::int32_t* v, std::int32_t n) {
  StoreState& s = st();
  for (std::int32_t i = 0; i < n; ++i) {
    if (put_value(v[i])) continue;
    flush_staged();
    s.left_count = std::min<std::int32_t>(n - i, static_cast<std::int32_t>(s.left.size()));
    std::copy_n(v + i, s.left_count, s.left.begin());
    s.left_pos = 0;
    s.repeat = true;
    grax_state().op.status = 1;
    return;
  }
}

// Words 1..N of the operand block, as values.
void store_instruction_words() {
  const OperandBlock& op = grax_state().op;
  // The clamp stores at least the instruction word and does not read past the operand block.
  store_values(op.word.data() + 1, std::clamp(op.count, 1, OperandBlock::kWords));
}

// Folds window and viewport into one factor and offset per axis; the added 0.5 makes the later
// floor round to nearest. With v[0] 0.5, w[0] 10 and both origins 0, fx is 409.6 and x = 5 becomes
// 2048, a quarter of 8192.
void compute_scale() {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  const auto& w = g.geo.window;
  const auto& v = g.geo.viewport;
  s.fx = double{v[0]} / w[0] * 8192.0;
  s.ox = double{v[1]} * 8192.0 - w[1] * s.fx + 0.5;
  s.fy = double{v[2]} / w[2] * 8192.0;
  s.oy = double{v[3]} * 8192.0 - w[3] * s.fy + 0.5;
  s.scale_valid = true;
}

void store_point() {
  const OperandBlock& op = grax_state().op;
  StoreState& s = st();
  if (!s.scale_valid) compute_scale();
  const std::int32_t w = op.word[1];
  const std::int32_t x = stored_units(s.fx * op.real(2) + s.ox);
  const std::int32_t y = stored_units(s.fy * op.real(3) + s.oy);
  // When both coordinates lie in 0 to 32767 they take one value each. Otherwise both use the long
  // form, marked by adding 1024 to the instruction word, with the part above 14 bits first: 40000
  // becomes 2 and 7232.
  if (x >= 0 && x < 32768 && y >= 0 && y < 32768) {
    const std::int32_t v[3] = {w, x, y};
    store_values(v, 3);
  } else {
    const std::int32_t v[5] = {w + 1024, x >> 14, x & 16383, y >> 14, y & 16383};
    store_values(v, 5);
  }
}

// Stores N reals in units of 1/8192, cut toward zero: 0.5 becomes 4096. N may be at most 2, the
// room in the array.
void store_fractions(std::int32_t n) {
  const OperandBlock& op = grax_state().op;
  std::int32_t v[3] = {op.word[1], 0, 0};
  for (std::int32_t i = 1; i <= n; ++i) v[i] = static_cast<std::int32_t>(op.real(1 + i) * 8192.0f);
  store_values(v, n + 1);
}

void begin_of_record(std::int32_t segment) {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  compute_scale();
  const std::int32_t slot = g.dev.current_slot;
  // -1 marks a slot whose update state is not set yet; its first segment gives it the default.
  if (slot > 0 && s.update[static_cast<std::size_t>(slot)] == -1)
    s.update[static_cast<std::size_t>(slot)] = s.default_update;
  // -2 for a picture buffer and -3 for a library; end_of_record draws the finished segment only
  // for -2.
  s.display = -s.storing;
  s.segment = segment;
  if (s.storing != 0) {
    const std::int32_t window = slot > 0 ? g.dev.slot[slot].device_window : 0;
    // Header words are whole words, not packed values: the window, the priority, and the x and y
    // of a later move. The instruction stream follows them.
    for (std::int32_t w : {window, 0, 0, 0}) put_word(w);
  }
}

void end_of_record() {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  s.answer = 0;
  if (s.storing != 0) {
    // The flush has to come first, because the redraw below reads the record from the area.
    flush_staged();
    // Includes the header: a record at word 100 last written at word 110 answers 11.
    s.answer = s.last_written - s.record + 1;
    if (s.display == -2) {
      s.ann_area = s.area;
      s.ann_record = s.record;
      // With record and send off, the segment was not drawn while it was recorded, so it is drawn
      // now.
      if (g.seg.record_and_send == 0) redraw_segment(s.segment, 1);
    }
  }
  s.segment = s.display = s.record = s.storing = 0;
  s.staged_count = 0;
  s.half = false;
}

void delete_announced(std::int32_t segment) {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  if (s.ann_area == 0) return;
  Area a(s.ann_area);
  const std::int32_t tag = a[s.ann_record + 1];
  // A hidden segment has nothing on the display to erase.
  if ((tag & kVisibleBit) == 0) return;
  // The flags are cleared before the erase, so a redraw of the picture that it may cause leaves
  // this segment out.
  a[s.ann_record + 1] = tag & kKeyMask;
  if (g.seg.record_and_send == 0) redraw_segment(segment, 0);
}

void move_announced() {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  const OperandBlock& op = g.op;
  if (s.ann_area == 0) return;
  Area a(s.ann_area);
  const std::int32_t r = s.ann_record;
  // Such a short record has no words 4 and 5 to hold the move.
  if (a[r] <= 3) return;
  const std::int32_t segment = op.word[2];
  // Rounded as stored coordinates are, so a move left or down lands on
  // whole units as well.
  const std::int32_t dx = stored_units(op.real(3) * 8192.0 + 0.5);
  const std::int32_t dy = stored_units(op.real(4) * 8192.0 + 0.5);
  const std::int32_t tag = a[r + 1];
  // Here only the stored offsets change: a hidden segment has no image to move, and with record
  // and send on the store does no redrawing.
  if ((tag & kVisibleBit) == 0 || g.seg.record_and_send != 0) {
    a[r + 4] = dx;
    a[r + 5] = dy;
    return;
  }
  const std::int32_t slot = g.dev.current_slot;
  const bool erases = slot > 0 && (g.dev.slot[slot].cap1 & 32) != 0;
  // Without capability bit 32 the segment is hidden while it is being erased, so that a picture
  // redraw skips it. The erase runs before the offsets change, because it must hit the old
  // position; the saved tag then brings back both flags for the draw.
  if (!erases) a[r + 1] = tag & kKeyMask;
  redraw_segment(segment, 0);
  Area b(s.ann_area);
  b[r + 4] = dx;
  b[r + 5] = dy;
  b[r + 1] = tag;
  redraw_segment(segment, 1);
}

void set_update_state(std::int32_t v) {
  GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0) return;
  // Going back to 0 from a state above 1 redraws the whole picture, and the test needs the old
  // state, so the new one is set last.
  if (v == 0 && g.seg.record_and_send == 0 && update_state() > 1) full_redraw();
  update_state() = v;
}

void store_instruction() {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  walk_discard();
  if (s.repeat) {
    // The emission path repeats the instruction that overflowed: its
    // values are stored already, or wait as leftovers.
    s.repeat = false;
    // If control 66 has already written the leftovers this succeeds at once. If they overflow
    // again, the flag and status go up again, so the record can be moved once more.
    if (!write_leftovers()) {
      s.repeat = true;
      g.op.status = 1;
    }
    return;
  }
  const std::int32_t w = g.op.word[1];
  // For classes 9, 10, 14 and 15 the number fills all bits above the class, so V is used instead
  // of SUB and U: 15 + 16 * 9 = 159 is class 15 for segment 9.
  const std::int32_t cls = w & 15, sub = (w >> 4) & 15, u = w >> 8;
  const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(w) >> 4);
  const bool storing = s.storing != 0;
  switch (cls) {
    case 2:
      if (sub == 5) redraw_window(u & 255);
      break;
    case 3:
      if (storing) store_values(&w, 1);
      break;
    case 4:
      if (!storing) break;
      if (sub == 4 || sub == 7) {
        store_fractions(2);
      } else if (sub == 6) {
        store_fractions(1);
      } else if (sub == 8 || sub == 9) {
        // Marks the scale stale, and the next point computes it; sub-codes 10 and 11 compute it
        // right away.
        s.scale_valid = false;
      } else if (sub == 10 || sub == 11) {
        compute_scale();
      }
      break;
    case 5:
      if (storing && sub <= 9) store_point();
      break;
    case 6:
      if (sub <= 1) move_announced();
      break;
    case 7:
      if (storing && sub == 1) store_instruction_words();
      break;
    case 8:
      if (sub == 10)
        set_update_state(u);
      else if (storing)
        store_values(&w, 1);
      break;
    case 9:
      delete_announced(v);
      break;
    case 10:
      if (v != 0)
        begin_of_record(v);
      else
        end_of_record();
      break;
    case 11:
      if (storing && sub != 1) store_instruction_words();
      break;
    case 12:
      if (storing && sub <= 3) store_instruction_words();
      break;
    case 14:
      // Bit 0 is set for visibility but not for detectability, which changes nothing on the
      // display. 257 draws the segment, 1 erases it and 514 is passed over.
      if ((g.op.word[2] & 1) != 0 && g.seg.record_and_send == 0 && s.ann_area != 0)
        redraw_segment(v, (g.op.word[2] / 256) % 2);
      break;
    case 15:
      if (s.ann_area != 0) Area(s.ann_area)[s.ann_record + 3] = g.op.word[2];
      break;
    default:
      break;
  }
}

void control_request() {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  const InstructionRegister& ir = g.ir;
  switch (ir.code()) {
    case 66:
      s.area = ir.p[5];
      s.record = ir.p[6];
      // p[2] is the size of the record space and p[3] the words already in it: with p[6] 200, p[2]
      // 50 and p[3] 2, writing goes on at word 202 and may reach word 249.
      s.last_usable = ir.p[6] + ir.p[2] - 1;
      s.last_written = ir.p[6] + ir.p[3] - 1;
      s.storing = ir.p[5] != 0 ? ir.p[4] % 8 : 0;
      s.staged_count = 0;
      s.half = false;
      if (s.storing != 0) {
        walk_discard();
        // After a move the leftovers go in directly behind the words already there. The repeat
        // flag stays set, so the repeated instruction is not stored twice.
        if (s.left_count > s.left_pos && write_leftovers()) flush_staged();
      } else {
        // Forgets an unfinished overflow, so its values cannot end up in the next record.
        s.left_count = s.left_pos = 0;
        s.repeat = false;
      }
      break;
    case 68:
      s.ann_area = ir.p[3];
      s.ann_record = ir.p[4];
      walk_discard();
      break;
    case 69:
      g.ir.p[1] = s.answer;
      break;
    default:
      break;
  }
}

void highlight() {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  // The arguments are read before word 1 is reused for the instruction, 13 + 16 * 4 + 256 = 333.
  const std::int32_t segment = g.op.word[1];
  s.ann_area = g.op.word[3];
  s.ann_record = g.op.word[4];
  const std::int32_t filter = g.replay.filter;
  g.op.count = 2;
  g.op.word[1] = 13 + 16 * 4 + 256;
  CALDRV(2);
  // Drawn between 13.4 with value 1 and 13.4 with value 0. The replay filter is put back
  // afterwards in case the redraw changes it.
  redraw_segment(segment, 1);
  send_direct(13, 4, 0);
  g.replay.filter = filter;
}

}  // namespace

void store_flush() {
  if (st().storing != 0) flush_staged();
}

bool being_written(std::int32_t area, std::int32_t record) {
  const StoreState& s = st();
  return s.segment != 0 && s.storing != 0 && area == s.area && record == s.record;
}

std::int32_t& update_state() {
  GraxState& g = grax_state();
  // Without a current device this falls on entry 0, which belongs to no slot, so the reference
  // stays inside the array.
  const std::int32_t slot = std::clamp(g.dev.current_slot, 0, DeviceState::kSlots);
  return g.store.update[static_cast<std::size_t>(slot)];
}

// The limits keep the long point form within 16 bits, since 2^29 / 2^14 is 2^15. The negated
// comparisons send a NaN to the low limit instead of into the cast, and floor takes -0.5 to -1
// where a plain cast would give 0.
std::int32_t stored_units(double v) {
  constexpr double kLow = -(1 << 29), kHigh = (1 << 29) - 1;
  if (!(v > kLow)) return static_cast<std::int32_t>(kLow);
  if (!(v < kHigh)) return static_cast<std::int32_t>(kHigh);
  return static_cast<std::int32_t>(std::floor(v));
}

void PICSTO(std::int32_t operation) {
  GraxState& g = grax_state();
  switch (operation) {
    case 2:
      // Cleared for each instruction, so a 1 afterwards means that this one did not fit.
      g.op.status = 0;
      store_instruction();
      break;
    case 4:
      control_request();
      break;
    case 5:
      hit_start();
      break;
    case 6:
      walk_discard();
      // Limits the replay to the device window of the current slot, or to no particular window
      // when no device is selected.
      g.replay.filter = g.dev.current_slot > 0 ? g.dev.slot[g.dev.current_slot].device_window : -1;
      draw_all();
      break;
    case 7:
      hit_next();
      break;
    case 8:
      highlight();
      break;
    case 9:
      hit_polygon();
      break;
    default:
      break;
  }
}

}  // namespace blm
