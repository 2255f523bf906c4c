// Picture segments and pick names.
//
// Segment: closed (open segment 0, condition flag -1) -> open (BGNPIC:
// number > 0, flag 0) -> closed (ENDPIC, or a level-2/3 routine). A stored
// segment lives from its BGNPIC until DELPIC, a later BGNPIC of the same
// number on the same slot, the clearing of its window or device, or the
// library shutdown.
#include "graphics/kernel/segments/segments.h"

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/library.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// The largest number allowed is the mask of the segment field, so a checked number fits that field
// of the key without losing bits.
constexpr std::int32_t kMaxSegment = kSegmentMask;
constexpr std::int32_t kMaxNames = 10;

// Answers 0 when no device slot is selected, so callers treat that case like a device that stores
// nothing.
std::int32_t device_kind(const GraxState& g) {
  const std::int32_t slot = g.dev.current_slot;
  return slot > 0 ? g.dev.slot[slot].storage_kind : 0;
}

bool background_selected(const GraxState& g) { return g.dev.background_code != -1; }

// True when the current device keeps the open segment in the store.
bool stores_segments(const GraxState& g) {
  // Kind 1 stores whatever the retain switch says; kinds 3 and 4 need it on. Kind 2 is left out
  // because its copy here also depends on a background device, which BGNPIC and end_segment test
  // themselves.
  const std::int32_t kind = device_kind(g);
  return kind == 1 || ((kind == 3 || kind == 4) && g.seg.retain == 1);
}

void send_six(std::int32_t sub, const std::array<float, 6>& v) {
  GraxState& g = grax_state();
  // Seven words: the instruction word in word 1 and the six reals in words 2 to 7.
  g.op.count = 7;
  g.op.word[1] = instruction_word(4, sub, 6);
  for (int i = 0; i < 6; ++i) g.op.set_real(2 + i, v[i]);
  SNDINS();
}

// Control 66 reads these registers. If nothing fills them afterwards, area p[5] is 0, and the
// store takes that announcement as storing off.
void clear_register() {
  InstructionRegister& ir = grax_state().ir;
  for (int i = 1; i <= 6; ++i) ir.p[i] = 0;
}

// A device that keeps segments itself reports its error through control 67.
void fetch_device_error(std::int32_t segment) {
  GraxState& g = grax_state();
  // Zeroed first, so that a request left unanswered reads as no error.
  g.ir.p[1] = 0;
  SNDCTL(1, 67);
  if (g.ir.p[1] != 0) gerrep(g.ir.p[1], segment);
}

void begin_record(std::int32_t segment) {
  std::int32_t arg = segment;
  BUFOPR(1, arg);
}

std::int32_t checked_segment(std::int32_t segment) {
  set_argument_number(1);
  return CHKARG(segment, 1, kMaxSegment);
}

// The common worker of VISPIC (attribute 1), LPSPIC (2) and PRIPIC (8).
void set_attribute(std::int32_t routine, std::int32_t segment, std::int32_t value,
                   std::int32_t attribute) {
  if (ENTCHK(routine, 1) == 0) return;
  GraxState& g = grax_state();
  segment = checked_segment(segment);
  set_argument_number(2);
  value = CHKARG(value, 0, attribute == 8 ? 32767 : 1);
  const std::int32_t kind = device_kind(g);
  SegmentPlace at;
  // A kind 2 device without a background device has no record here to change; it just gets the
  // instruction and is asked for its error.
  const bool located = background_selected(g) || kind != 2;
  if (located) {
    // The open segment is reached through its open record instead of a lookup. If another segment
    // cannot be located, the call ends before anything is sent.
    if (segment == g.open_segment && g.seg.storage_mode == 1 && g.seg.open_record != 0) {
      at = {g.seg.current_area, g.seg.open_record};
    } else if (!locate_segment(segment, at)) {
      return;
    }
    // Attribute 1 gives bit 30 (visible) and attribute 2 gives bit 31 (detectable), handled
    // unsigned because bit 31 is the sign. Priority is not written here: the store puts it in word
    // 3 of the announced record when the class 15 instruction arrives.
    if (attribute != 8) {
      Area a(at.area);
      const std::uint32_t bit = 1u << (29 + attribute);
      auto tag = static_cast<std::uint32_t>(a[at.record + 1]);
      tag = value == 1 ? tag | bit : tag & ~bit;
      a[at.record + 1] = static_cast<std::int32_t>(tag);
    }
    if (attribute == 1 && segment == g.open_segment && kind == 4)
      g.seg.draw_while_recording = value;
    // Must precede the send, since the store applies classes 14 and 15 to the record announced
    // last, not to the number in the instruction.
    record_notice(at.area, at.record, 0, 0);
  }
  g.op.count = 2;
  g.op.word[1] = (attribute == 8 ? 15 : 14) + 16 * segment;
  // The low byte names the attribute, and the next byte repeats it when the value is 1: LPSPIC
  // with 1 sends 2 + 1 * 2 * 256 = 514, VISPIC with 0 sends 1.
  g.op.word[2] = attribute == 8 ? value : attribute + value * attribute * 256;
  SNDINS();
  if (located) record_notice(at.area, at.record, -1, 0);
  if (kind == 2) fetch_device_error(segment);
}

}  // namespace

void BGNPIC(std::int32_t segment) {
  if (ENTCHK(60, 2) == 0) return;
  GraxState& g = grax_state();
  segment = checked_segment(segment);
  g.open_segment = segment;
  bool sent = false;
  // Sent ahead of control 66, so the viewport and window do not become part of the record; the
  // store derives its scale afresh when class 10 begins the segment.
  if (g.geo.viewport_dim > 0) {
    send_six(9, g.geo.viewport);
    sent = true;
  }
  if (g.geo.window_dim > 0) {
    send_six(11, g.geo.window);
    sent = true;
  }
  if (sent && g.hidden != 0) kernel_hooks().HIDMAP();
  clear_register();
  const std::int32_t kind = device_kind(g);
  // Storage mode 1 records in a picture buffer and mode 2 in a library. With neither, error 5 is
  // reported and the segment still opens, but with a cleared register and so without storage.
  if (stores_segments(g)) {
    if (g.seg.storage_mode == 1)
      begin_record(segment);
    else if (g.seg.storage_mode == 2)
      G1LIB(1, segment);
    else
      gerrep(error_code(5, 3), segment);
  } else if (kind == 2 && g.seg.retain == 1) {
    if (background_selected(g)) {
      if (g.seg.storage_mode == 1)
        begin_record(segment);
      else
        gerrep(error_code(5, 3), segment);
    }
    // Set after begin_record, so the announcement carries 2 whether or not a copy is kept here.
    g.ir.p[4] = 2;
  }
  // Control 66 has to come before class 10: beginning the segment writes the record header at the
  // location just announced.
  SNDCTL(6, 66);
  SNDSHT(10, segment);
  if (kind == 2 && g.seg.retain == 1) {
    g.ir.p[1] = 0;
    SNDCTL(1, 67);
    if (g.ir.p[1] != 0) gerrep(g.ir.p[1], segment);
  }
  g.colour.index = 1;
  g.colour.width = 10;
  g.text.sizes_flag = g.text.just_flag = g.text.langfont_flag = 1;
  reset_line_state();
  g.segment_flag = 0;
  kernel_hooks().hidden_picture();
}

void end_segment() {
  GraxState& g = grax_state();
  // Names still open are reported once with their count, then closed while the record is still
  // being written, so the brackets in it balance.
  if (g.seg.name_depth > 0) {
    gerrep(error_code(16, 1), g.seg.name_depth);
    for (; g.seg.name_depth > 0; --g.seg.name_depth) SNDSHT(3, 0);
  }
  SNDSHT(10, 0);
  // Repeats the choice BGNPIC made, so the device, background and retain switch must still be as
  // they were then.
  const bool kept = stores_segments(g) ||
                    (device_kind(g) == 2 && g.seg.retain == 1 && background_selected(g));
  if (kept) {
    // The store works out the record length when it gets class 10 with 0, so control 69 can fetch
    // it only now, and the buffer or library needs it to close the record.
    g.ir.p[1] = 0;
    SNDCTL(1, 69);
    std::int32_t words = g.ir.p[1];
    if (g.seg.storage_mode == 1)
      BUFOPR(2, words);
    else if (g.seg.storage_mode == 2)
      G1LIB(2, 0);
  }
  g.seg.detectable = 1;
  g.open_segment = 0;
  g.seg.open_record = 0;
  // The cleared register makes the following control 66 switch storing off and drop any overflow
  // leftovers.
  clear_register();
  g.segment_flag = -1;
  SNDCTL(6, 66);
}

void ENDPIC() {
  if (ENTCHK(61, 0) == 0) return;
  end_segment();
}

void PRIPIC(std::int32_t segment, std::int32_t priority) { set_attribute(62, segment, priority, 8); }

void VISPIC(std::int32_t segment, std::int32_t value) { set_attribute(65, segment, value, 1); }

void LPSPIC(std::int32_t segment, std::int32_t value) { set_attribute(66, segment, value, 2); }

void DELPIC(std::int32_t segment) {
  if (ENTCHK(64, 1) == 0) return;
  GraxState& g = grax_state();
  segment = checked_segment(segment);
  const std::int32_t kind = device_kind(g);
  // The device deletes its own copy first; a copy on this side exists only with a background
  // device selected.
  if (kind == 2) {
    SNDSHT(9, segment);
    fetch_device_error(segment);
  }
  if (background_selected(g) || kind != 2) {
    if (g.seg.storage_mode == 1) {
      std::int32_t arg = segment;
      BUFOPR(3, arg);
    } else if (g.seg.storage_mode == 2) {
      G1LIB(3, segment);
    } else {
      gerrep(error_code(9, 2), segment);
    }
  }
}

void HGHPIC(std::int32_t segment, std::int32_t value) {
  if (ENTCHK(69, 1) == 0) return;
  GraxState& g = grax_state();
  segment = checked_segment(segment);
  set_argument_number(2);
  value = CHKARG(value, 0, 32767);
  const std::int32_t slot = g.dev.current_slot;
  // Without the capability bit, picture buffer storage and a kind 4 device, the call does nothing
  // and reports nothing.
  if ((g.dev.slot[slot].cap1 & 128) == 0 || g.seg.storage_mode != 1 || device_kind(g) != 4) return;
  SegmentPlace at;
  if (!locate_segment(segment, at)) return;
  // These are arguments for the store's operation 8, not an instruction to send.
  g.op.word[1] = segment;
  g.op.word[2] = value;
  g.op.word[3] = at.area;
  g.op.word[4] = at.record;
  PICSTO(8);
}

void INSCOL(std::int32_t value) {
  if (ENTCHK(163, -1) == 0) return;
  set_argument_number(1);
  grax_state().seg.insert_colour = CHKARG(value, 0, 1);
}

void RETAIN(std::int32_t value) {
  if (ENTCHK(166, 3) == 0) return;
  set_argument_number(1);
  grax_state().seg.retain = CHKARG(value, 0, 1);
}

void LPSCTL(std::int32_t value) {
  if (ENTCHK(180, 0) == 0) return;
  set_argument_number(1);
  value = CHKARG(value, 0, 1);
  grax_state().seg.detectable = value;
  SNDVAL(8, 7, value);
}

void BGNNAM(std::int32_t name) {
  if (ENTCHK(186, 0) == 0) return;
  GraxState& g = grax_state();
  set_argument_number(1);
  // Names start at 1 because class 3 with value 0 closes a name.
  name = CHKARG(name, 1, 4095);
  if (g.seg.name_depth >= kMaxNames) {
    gerrep(error_code(21, 2), g.seg.name_depth);
    return;
  }
  ++g.seg.name_depth;
  SNDSHT(3, name);
}

void ENDNAM() {
  if (ENTCHK(187, 0) == 0) return;
  GraxState& g = grax_state();
  // No closing instruction goes out here, so a surplus ENDNAM cannot unbalance the stored
  // brackets.
  if (g.seg.name_depth <= 0) {
    gerrep(error_code(16, 1), g.seg.name_depth);
    return;
  }
  --g.seg.name_depth;
  SNDSHT(3, 0);
}

}  // namespace blm
