// Inserting a segment recorded on the user-memory device into the open one.
//
// Three attribute sets are kept while a segment is inserted: set 1 is what
// the device has in effect, set 2 the caller's, set 3 the inserted
// segment's. The kernel's last line mode is held at 1 meanwhile, so the
// line pipeline sends no line modes of its own and the recording's pass
// unchanged.
#include "graphics/kernel/segments/insert.h"

#include <array>
#include <bit>
#include <span>

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

struct Attributes {
  std::int32_t mode = 1, detectable = 1, width = 10, colour = 1;
  bool sent = false;
};

using Point = std::array<float, 3>;

struct Insertion {
  std::array<Attributes, 4> set{};  // 1 in effect, 2 the caller's, 3 the segment's
  Point last{}, end{}, up{};
  bool broken = false;  // the recording ended inside an instruction
  std::array<std::int32_t, OperandBlock::kWords> ops{};
};

// The next N words of the recording into the operand words of INS.
bool read_words(Insertion& ins, std::int32_t n) {
  if (n <= 0) return true;
  if (n > static_cast<std::int32_t>(ins.ops.size()) || reader_read(ins.ops, n) != 0) {
    ins.broken = true;
    return false;
  }
  return true;
}

// Sends instruction word W with N operand words.
void pass_on(std::int32_t w, const std::int32_t* ops, std::int32_t n) {
  OperandBlock& op = grax_state().op;
  op.count = n + 1;
  op.word[1] = w;
  for (std::int32_t i = 0; i < n; ++i) op.word[static_cast<std::size_t>(2 + i)] = ops[i];
  SNDINS();
}

// Instruction class + 16 * sub-code + 256 * N (no count in class 5) with N
// operand words.
void SNDOPS(std::int32_t cls, std::int32_t sub, const std::int32_t* ops, std::int32_t n) {
  pass_on(cls + 16 * sub + (cls == 5 ? 0 : 256 * n), ops, n);
}

// Brings what is in effect to set K, sending each attribute that differs.
void INSATT(Insertion& ins, std::size_t k) {
  Attributes& want = ins.set[k];
  Attributes& now = ins.set[1];
  if (want.mode != now.mode) {
    now.mode = want.mode;
    SNDVAL(8, 1, want.mode);
  }
  if (want.detectable != now.detectable) {
    now.detectable = want.detectable;
    SNDVAL(8, 7, want.detectable);
  }
  if (want.width != now.width) {
    now.width = want.width;
    SNDVAL(12, 2, want.width);
  }
  if (want.colour != now.colour) {
    now.colour = want.colour;
    SNDOPS(11, 0, &want.colour, 1);
  }
  want.sent = true;
}

// Feeds P to the line pipeline: K 0 a move, -2 the text end point (the
// current point moves there), -3 the text up point.
void INSPNT(const Point& p, std::int32_t k) {
  LineState& l = grax_state().line;
  l.wp = {p[0], p[1], p[2], 1.0f};
  l.relative = k;
  l.mode = k == 0 ? 0 : 1;
  if (k != -3) l.current = p;
  LINPIP();
}

void pen(Insertion& ins, const Point& p, std::int32_t mode) {
  LineState& l = grax_state().line;
  if (mode == 1 && !ins.set[3].sent) INSATT(ins, 3);
  l.wp = {p[0], p[1], p[2], 1.0f};
  l.current = p;
  l.relative = 0;
  l.mode = mode;
  LINPIP();
}

void text(Insertion& ins, std::int32_t w, std::int32_t words) {
  GraxState& g = grax_state();
  if (!ins.set[3].sent) INSATT(ins, 3);
  if (g.line.clipping != 0) {
    const Point& c = g.line.current;
    const float box[12] = {c[0],      c[1],      c[2],      ins.end[0], ins.end[1], ins.end[2],
                           ins.up[0], ins.up[1], ins.up[2], ins.end[0] + ins.up[0] - c[0],
                           ins.end[1] + ins.up[1] - c[1], ins.end[2] + ins.up[2] - c[2]};
    if (BOXVIS(box, 4) != 0) {
      INSPNT(ins.end, 0);
      read_words(ins, words);
      return;
    }
  }
  INSPNT(ins.up, -3);
  INSPNT(ins.end, -2);
  if (read_words(ins, words)) pass_on(w, ins.ops.data(), words);
}

// Handles the instruction word W of the recording; false to stop.
bool handle(Insertion& ins, std::int32_t w) {
  const std::int32_t cls = w & 15, sub = (w >> 4) & 15, u = w >> 8;
  switch (cls) {
    case 3:
      pass_on(w, nullptr, 0);
      return true;
    case 4:
      if (!read_words(ins, u)) return false;
      if ((sub == 4 || sub == 7) && u >= 2) SNDOPS(4, sub, ins.ops.data(), 2);
      return true;
    case 5: {
      Point p{};
      for (std::size_t i = 0; i < 3; ++i) {
        if ((w >> (8 + i)) & 1) {
          p[i] = ins.last[i];
        } else {
          if (!read_words(ins, 1)) return false;
          p[i] = std::bit_cast<float>(ins.ops[0]);
        }
      }
      ins.last = p;
      if (sub <= 3)
        pen(ins, p, sub / 2);
      else if (sub <= 7)
        ins.end = p;
      else
        ins.up = p;
      return true;
    }
    case 7:
      if (sub == 1) {
        text(ins, w, (u + 1) / 2);
        return !ins.broken;
      }
      return read_words(ins, (u + 1) / 2);
    case 8:
      if (sub == 1) {
        ins.set[3].mode = ins.set[1].mode = u;
      } else if (sub == 7) {
        ins.set[3].detectable = ins.set[1].detectable = u;
      } else if (sub < 11 || sub > 13) {
        return true;  // nothing else of class 8 belongs in a segment
      }
      pass_on(w, nullptr, 0);
      return true;
    case 11:
      if (!read_words(ins, sub == 0 ? 1 : u)) return false;
      if (sub == 0) {
        ins.set[3].colour = ins.set[1].colour = ins.ops[0];
        pass_on(w, ins.ops.data(), 1);
      } else if (sub == 2 || sub == 3) {
        pass_on(w, ins.ops.data(), u);
      }
      return true;
    case 12:
      if (sub == 2) ins.set[3].width = ins.set[1].width = u;
      if (sub <= 2) pass_on(w, nullptr, 0);
      return true;
    default:
      // The user-memory device records no other class inside a segment.
      ins.broken = true;
      return false;
  }
}

}  // namespace

void INSWRK(std::int32_t segment, std::int32_t slot) {
  GraxState& g = grax_state();
  set_argument_number(g.err.block.argument + 1);
  const Point saved = g.line.current;
  segment = CHKARG(segment, 1, kSegmentMask);
  Insertion ins;
  ins.set[2] = {g.line.last_mode, g.seg.detectable, g.colour.width, g.colour.index, false};
  ins.set[3] = {1, g.seg.detectable, 10, g.seg.insert_colour == 1 ? g.colour.index : 1, false};
  ins.set[1] = ins.set[2];
  g.line.last_mode = 1;
  reader_count() = 0;
  if (reader_open(slot, segment) != 0) {
    gerrep(error_code(9, 2), segment);
  } else {
    std::array<std::int32_t, 1> w{};
    while (reader_read(w, 1) == 0 && handle(ins, w[0])) {
    }
    if (ins.broken) gerrep(error_code(26, 2), segment);
  }
  INSATT(ins, 2);
  g.line.last_mode = ins.set[2].mode;
  INSPNT(saved, 0);
  g.text.sizes_flag = g.text.just_flag = g.text.langfont_flag = 1;
}

void INSERT(std::int32_t segment) {
  if (ENTCHK(161, 0) == 0) return;
  const DeviceState& d = grax_state().dev;
  for (std::int32_t s = 1; s <= DeviceState::kSlots; ++s) {
    const std::int32_t k = d.slot[s].driver;
    if (k != 0 && d.driver_code[k] == 0) return INSWRK(segment, s);
  }
  gerrep(error_code(9, 2), -1);
}

}  // namespace blm
