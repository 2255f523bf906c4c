// Segment replay and the walk over stored segments.
//
// The walk gathers the qualifying segments of the slot from every area (in
// buffer-chain order, each area's index in key order) and orders them by a
// stable sort on their sort value, so equal priorities keep the area and
// key order; a walk costs n log n however the priorities are spread.
#include "graphics/kernel/segments/replay.h"

#include <algorithm>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/index.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

std::int32_t current_window() {
  const GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  return slot > 0 ? g.dev.slot[slot].device_window : 0;
}

void send_six(std::int32_t sub, const std::array<float, 6>& v) {
  OperandBlock& op = grax_state().op;
  op.status = 0;
  op.count = 7;
  op.word[1] = instruction_word(4, sub, 6);
  for (int i = 0; i < 6; ++i) op.set_real(2 + i, v[static_cast<std::size_t>(i)]);
  CALDRV(2);
}

// The stored segments of SLOT that qualify for MODE and pass FILTER, in
// visiting order.
void collect(std::int32_t slot, std::int32_t mode, std::int32_t filter, std::vector<WalkEntry>& out) {
  const GraxState& g = grax_state();
  const StoreState& s = g.store;
  out.clear();
  // Mode 1 asks for tag bit 30, mode 2 for bit 31 and mode 3 for both; mode 0 lets every tag
  // through.
  const std::uint32_t bits = static_cast<std::uint32_t>(mode) << 30;
  const std::int32_t end = slot * (1 << 28);
  // A walk that meets more areas than there are memory blocks must be running round a loop of
  // links, so it is reported and ends before the sort.
  const std::size_t limit = g.mem.blocks.size() + 1;
  std::size_t visited = 0;
  for (std::int32_t buffer = g.seg.chain_head; buffer != 0; buffer = Area(buffer)[kLink]) {
    for (std::int32_t area = buffer; area != 0; area = Area(area)[kNextArea]) {
      if (++visited > limit) return buffer_fault(area);
      Area a(area);
      std::int32_t key = segment_key(slot, 0), record = 0;
      // Only the first call seeks; later calls go on from the key and record the previous one
      // left. The slot's keys end below slot * 2^28, so slot 2 stops at 536870912.
      for (bool seek = true; index_next(a, key, record, seek) && key < end; seek = false) {
        const auto tag = static_cast<std::uint32_t>(a[record + 1]);
        if ((tag & bits) != bits) continue;
        // The segment still being written takes part only in mode 1, and only once its display
        // value is 1 or more.
        if (being_written(area, record) && (mode != 1 || s.display < 1)) continue;
        const std::int32_t window = a[record + 2];
        if (filter != -1 && window != filter) continue;
        const std::int32_t priority = a[record + 3];
        // Mode 3 visits high priorities first: 10 becomes 32757 and sorts before 5, which becomes
        // 32762. Equal priorities still keep their area and key order.
        out.push_back({area, record, mode == 3 ? 32767 - priority : priority, window});
      }
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const WalkEntry& x, const WalkEntry& y) { return x.sort < y.sort; });
}

// Visits LIST from POS on; true when VISIT stopped the walk.
bool visit_list(const std::vector<WalkEntry>& list, std::size_t& pos, WalkVisit visit, void* context) {
  ReplayState& r = grax_state().replay;
  for (; pos < list.size(); ++pos) {
    const WalkEntry e = list[pos];
    // With a filter set no window is selected here, so the caller must have selected it. Without
    // one, last_window saves a repeated selection for neighbours in the same window.
    if (r.filter == -1 && e.window != r.last_window) {
      send_direct(2, 3, e.window);
      r.last_window = e.window;
    }
    // A stop leaves pos on this entry, so a resumed walk visits it again.
    if (visit(e.area, e.record, context) < 0) return true;
  }
  return false;
}

std::int32_t draw_visit(std::int32_t area, std::int32_t record, void*) {
  draw_record(area, record);
  return 0;
}

// Reselects the slot's current window when a walk left another selected.
void reselect_current() {
  ReplayState& r = grax_state().replay;
  const std::int32_t window = current_window();
  if (r.last_window != window) {
    send_direct(2, 3, window);
    r.last_window = window;
  }
}

// Read statuses of a damaged record, reported with error 23.
constexpr std::int32_t kEndsInside = 1, kNotReplayed = 2;

}  // namespace

// --- reading records ----------------------------------------------------------

RecordStream::RecordStream(Area& area, std::int32_t record, std::int32_t end)
    : a_(area), word_(record + 6), end_(end) {}

// Hands out the record's 16-bit halves, low half first: the word 0x00020001 gives 1, then 2.
// Values are zero-extended, and word end_ itself still belongs to the record.
bool RecordStream::next(std::int32_t& v) {
  if (word_ > end_) return false;
  const auto w = static_cast<std::uint32_t>(a_[word_]);
  if (!high_) {
    v = static_cast<std::int32_t>(w & 0xFFFFu);
    high_ = true;
  } else {
    v = static_cast<std::int32_t>(w >> 16);
    high_ = false;
    ++word_;
  }
  return true;
}

// Zero halves are skipped because an odd number of halves leaves the last word padded with zero.
bool RecordStream::instruction(std::int32_t& w) {
  while (next(w))
    if (w != 0) return true;
  return false;
}

// Bit 1024 of the instruction marks the long form, two halves per coordinate with the first one
// signed: 1 and 5 give 16389, 65535 and 16383 give -1. The short form holds one unsigned half
// each.
bool RecordStream::point(std::int32_t w, std::int32_t& x, std::int32_t& y) {
  if ((w & 1024) == 0) return next(x) && next(y);
  std::int32_t v[4];
  for (auto& k : v)
    if (!next(k)) return false;
  x = static_cast<std::int16_t>(v[0]) * 16384 + v[1];
  y = static_cast<std::int16_t>(v[2]) * 16384 + v[3];
  return true;
}

// --- replay -------------------------------------------------------------------

void send_direct(std::int32_t cls, std::int32_t sub, std::int32_t value) {
  // The value travels inside the instruction word, so no operands follow. The operand block is
  // shared: whatever status, count and first word it held are overwritten.
  OperandBlock& op = grax_state().op;
  op.status = 0;
  op.count = 0;
  op.word[1] = instruction_word(cls, sub, value);
  CALDRV(2);
}

// Replays one record: sends the transformation, then decodes instruction by instruction, turning
// stored coordinates into reals, and passes each to the driver. Record word 0 is the length, words
// 4 and 5 the shift of the segment.
void draw_record(std::int32_t area, std::int32_t record) {
  GraxState& g = grax_state();
  OperandBlock& op = g.op;
  Area a(area);
  std::int32_t end = record + a[record] - 1;
  // For a segment still being written the end comes from last_written, after a flush, and not from
  // the length word.
  if (being_written(area, record)) {
    store_flush();
    end = g.store.last_written;
  }
  if (end > a.size()) return buffer_fault(area);
  if (g.geo.viewport_dim > 0 && g.open_segment == 0) send_six(9, g.geo.viewport);
  if (g.geo.window_dim > 0) send_six(11, g.geo.window);
  send_direct(13, 1, 0);

  const std::int32_t dx = a[record + 4], dy = a[record + 5];
  const auto& w = g.geo.window;
  const auto& v = g.geo.viewport;
  // Stored coordinates count 1/8192 units and are mapped from viewport to window. With v = {1, 0}
  // and w = {2, 3}, a stored x of 4096 becomes 4096 * 2 / 8192 + 3 = 4. v[0] and v[2] are divisors
  // and must not be zero.
  const double gx = double{w[0]} / v[0] / 8192.0, hx = w[1] - v[1] * 8192.0 * gx;
  const double gy = double{w[2]} / v[2] / 8192.0, hy = w[3] - v[3] * 8192.0 * gy;
  bool resolution_known = false;
  double xres = 1, yres = 1;

  RecordStream in(a, record, end);
  std::int32_t status = 0;
  for (std::int32_t iw = 0; status == 0 && in.instruction(iw);) {
    // Bits 0..3 are the class, 4..7 the subcode, 8..15 a count or value: 53 is class 5, subcode 3,
    // value 0.
    const std::int32_t cls = iw & 15, sub = (iw >> 4) & 15, u = (iw >> 8) & 255;
    op.status = 0;
    op.word[1] = iw;
    switch (cls) {
      case 3:
        continue;  // pick names matter only to hit tests
      case 4: {
        const std::int32_t n = sub == 6 ? 1 : 2;
        if (sub != 4 && sub != 6 && sub != 7) {
          status = kNotReplayed;
          continue;
        }
        for (std::int32_t i = 1; i <= n && status == 0; ++i) {
          std::int32_t k = 0;
          if (!in.next(k)) status = kEndsInside;
          op.set_real(1 + i, static_cast<float>(k / 8192.0));
        }
        op.count = n + 1;
        break;
      }
      case 5: {
        std::int32_t x = 0, y = 0;
        if (sub > 9) {
          status = kNotReplayed;
        } else if (!in.point(iw, x, y)) {
          status = kEndsInside;
        }
        // The upper byte, with its long-form bit, is dropped because the point now goes out as
        // reals.
        op.word[1] = iw & 255;
        // The shift is added in double, where the sum of two 32-bit values cannot overflow.
        op.set_real(2, static_cast<float>((x + static_cast<double>(dx)) * gx + hx));
        op.set_real(3, static_cast<float>((y + static_cast<double>(dy)) * gy + hy));
        op.set_real(4, 0.0f);
        op.count = 4;
        break;
      }
      case 7: {
        if (sub != 1) {
          status = kNotReplayed;
          continue;
        }
        // u items lie two to a half, rounded up: u = 5 reads 3 halves, each into an operand word
        // of its own.
        const std::int32_t n = (u + 1) / 2;
        for (std::int32_t i = 2; i <= n + 1 && status == 0; ++i)
          if (!in.next(op.word[i])) status = kEndsInside;
        op.count = n + 1;
        break;
      }
      case 8:
      case 12:
        op.count = 1;
        break;
      case 11: {
        // The u values and the instruction word together must fit kWords; this also keeps the
        // reads inside k.
        if (u > OperandBlock::kWords - 1) {
          status = kNotReplayed;
          continue;
        }
        // Values are gathered in k, not in op, because the resolution inquiry below writes its
        // replies over the operand block.
        std::int32_t k[OperandBlock::kWords];
        for (std::int32_t i = 0; i < u && status == 0; ++i)
          if (!in.next(k[i])) status = kEndsInside;
        if (status != 0) continue;
        if (sub >= 4 && sub <= 8 && (dx != 0 || dy != 0) && u >= 2) {
          if (!resolution_known) {
            resolution_known = true;
            g.ir.p[1] = 0;
            g.ir.p[2] = 1;
            g.ir.p[3] = 7;
            g.ir.p[4] = 81;
            // Replies are preset to 1, so an inquiry that fills in nothing yields a resolution of
            // 1. The inquiry is made at most once per record, and only when a shifted record needs
            // it.
            for (int r = 1; r <= 7; ++r) op.set_reply(r, 1.0f);
            SNDCTL(4, 65);
            xres = op.reply(5) > 0 ? op.reply(5) : 1.0;
            yres = op.reply(7) > 0.99f || op.reply(7) <= 0 ? xres : op.reply(7);
          }
          // The shift becomes whole device steps, truncated toward zero: dx = 5000 at a resolution
          // of 0.125 gives 4.
          const auto tx = static_cast<std::int32_t>(dx / 8192.0 / xres);
          const auto ty = static_cast<std::int32_t>(dy / 8192.0 / yres);
          // A span (x left, x right, y) moves both its ends.
          if (sub == 8 && u >= 3) {
            k[0] += tx;
            k[1] += tx;
            k[2] += ty;
          } else {
            k[0] += tx;
            k[1] += ty;
          }
        }
        // Set again because the inquiry may have replaced it.
        op.word[1] = iw;
        std::copy_n(k, u, op.word.begin() + 2);
        op.count = u + 1;
        break;
      }
      default:
        status = kNotReplayed;
        continue;
    }
    if (status == 0) CALDRV(2);
  }
  // A damaged record gives one report, and its remaining instructions are dropped; those already
  // sent stay drawn.
  if (status != 0) gerrep(error_code(23, 3), status);
}

void draw_all() {
  GraxState& g = grax_state();
  if (g.dev.current_slot <= 0) return;
  const bool writing = g.store.segment != 0;
  if (writing) send_direct(13, 2, 1);
  // A local list leaves a walk begun by walk_begin its own list and position, though last_window
  // is shared. The last window visited stays selected, so callers must reselect.
  std::vector<WalkEntry> list;
  collect(g.dev.current_slot, 1, g.replay.filter, list);
  g.replay.last_window = current_window();
  std::size_t pos = 0;
  visit_list(list, pos, draw_visit, nullptr);
  if (writing) send_direct(13, 2, 0);
}

void redraw_segment(std::int32_t segment, std::int32_t mode) {
  GraxState& g = grax_state();
  StoreState& s = g.store;
  std::int32_t& state = update_state();
  // State 1 lets mode 1 through but defers mode 0; states 2 and 3 defer both. A deferred change is
  // only marked pending.
  if (state > mode) {
    state = 3;
    return;
  }
  // The display value decides whether collect takes the open segment, so mode 0 keeps it out of
  // the draw_all below.
  if (segment == s.segment) {
    s.display = mode;
    store_flush();
  }
  const bool other_open = g.open_segment != 0 && g.open_segment != segment;
  if (other_open) send_direct(13, 2, 1);
  // ann_area and ann_record must already point at this segment's record.
  Area a(s.ann_area);
  const std::int32_t window = a[s.ann_record + 2];
  const std::int32_t current = current_window();
  if (window != current) send_direct(2, 3, window);
  const std::int32_t slot = g.dev.current_slot;
  const bool erases = slot > 0 && (g.dev.slot[slot].cap1 & 32) != 0;
  if (mode == 1) {
    // Mode 1 draws the record alone. Otherwise, without capability bit 32, the whole window is
    // redrawn from the stored segments; with it, just this record is sent between the two 13, 3
    // instructions.
    draw_record(s.ann_area, s.ann_record);
  } else if (!erases) {
    send_direct(13, 0, window);
    const std::int32_t filter = g.replay.filter;
    g.replay.filter = window;
    draw_all();
    g.replay.filter = filter;
  } else {
    send_direct(13, 3, 1);
    draw_record(s.ann_area, s.ann_record);
    send_direct(13, 3, 0);
  }
  if (window != current) send_direct(2, 3, current);
  if (other_open) send_direct(13, 2, 0);
  SNDCTL(0, 71);
}

void redraw_window(std::int32_t w) {
  GraxState& g = grax_state();
  // The filter stays at w afterwards, unlike in redraw_segment, which restores it.
  g.replay.filter = w;
  send_direct(2, 2, w);
  const std::int32_t current = current_window();
  if (w != current) send_direct(2, 3, w);
  draw_all();
  if (w != current) send_direct(2, 3, current);
}

void full_redraw() {
  GraxState& g = grax_state();
  store_flush();
  send_direct(13, 0, 0);
  // With no filter draw_all selects windows as it goes, which is why the current one is reselected
  // afterwards.
  g.replay.filter = -1;
  draw_all();
  reselect_current();
}

// --- the walk -------------------------------------------------------------------

void walk_begin(std::int32_t slot, std::int32_t mode) {
  ReplayState& r = grax_state().replay;
  r.list.clear();
  // The filter must be set before this call. A slot out of range gives an empty list, and the
  // first walk_run then ends the walk.
  if (slot >= 1 && slot <= DeviceState::kSlots) collect(slot, mode, r.filter, r.list);
  r.walk_slot = slot;
  r.walk_mode = mode;
  r.next = 0;
  r.walk_active = true;
  r.last_window = current_window();
}

bool walk_run(WalkVisit visit, void* context) {
  ReplayState& r = grax_state().replay;
  if (!r.walk_active) return false;
  // True means the visitor stopped and the walk stays active for another call; false means it is
  // finished or none was begun.
  if (visit_list(r.list, r.next, visit, context)) return true;
  r.walk_active = false;
  return false;
}

bool walk_active() { return grax_state().replay.walk_active; }

void walk_discard() {
  ReplayState& r = grax_state().replay;
  r.walk_active = false;
  r.list.clear();
  r.next = 0;
}

}  // namespace blm
