// Inertia loads table: one block per gravity, rotation or complex inertia
// load of the load cases, each written only when the whole block fits.
#include <array>
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_support.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

using summary::Load;
using summary::load_real;

// These values are matched against the stored load kind in the switch of PRILGR. A kind without a
// case there gets messages and no block.
constexpr std::int32_t kGravity = 1;
constexpr std::int32_t kRotation = 4;
constexpr std::int32_t kComplex = 5;

// How real values are printed, built once per PRILGR call and handed down to the block builders.
// With zeros false, a zero value leaves its field blank. The letter is only a view, so the
// caller's text must outlive the call.
struct Format {
  std::string_view letter;
  std::int32_t decimals;
  bool zeros;
};

std::string row(std::string_view label) {
  std::string line = blank_row();
  pad::put_at(line, 1, label);
  return line;
}

// A labelled row with values V[0..2] in the three value fields.
std::string values_row(std::string_view label, const float* v, const Format& f) {
  std::string line = row(label);
  // The fields end in columns 41, 56 and 71. V must point at three consecutive floats, since
  // callers pass addresses inside the load's value array.
  for (std::size_t k = 0; k < 3; ++k) load_real(line, k, f.letter, f.decimals, v[k], f.zeros);
  return line;
}

// The first two lines of every block: blank, and the load case.
std::vector<std::string> block_start(std::int32_t number) {
  std::vector<std::string> block = {blank_row(), row("L O A D C A S E          :")};
  summary::load_int(block[1], 2, number);
  return block;
}

std::vector<std::string> gravity_block(const Load& l, std::int32_t number, const Format& f) {
  std::vector<std::string> block = block_start(number);
  std::string contribution = row("CONTRIBUTION             :");
  // Subtypes 0 and 1 are the only ones with a contribution text; another value goes to
  // damaged_load.
  if (l.subtype() == 0)
    pad::put_at(contribution, 28, "FROM FLEXIBLE PART OF ELEMENT ONLY ");
  else if (l.subtype() == 1)
    pad::put_at(contribution, 28, "FROM PROJECTED LENGTH OF ELEMENT   ");
  else
    summary::damaged_load("PRILGR");
  block.push_back(contribution);
  block.push_back(values_row("GRAVITY         TX TY TZ :", &l.reals[0], f));
  return block;
}

// Values 0 to 2 are P1, 3 to 5 are P2, 6 is the velocity and 7 the acceleration. The block has
// eight lines.
std::vector<std::string> rotation_block(const Load& l, std::int32_t number, const Format& f) {
  std::vector<std::string> block = block_start(number);
  block.push_back(row("ROTATION-OF-STRUCTURE    :"));
  block.push_back(values_row("  AXIS POS. P1  X1 Y1 Z1 :", &l.reals[0], f));
  block.push_back(values_row("  AXIS POS. P2  X2 Y2 Z2 :", &l.reals[3], f));
  // The direction runs from P1 to P2, so swapping the points flips its sign: (1, 0, 0) to (1, 0,
  // 4) gives (0, 0, 4), printed as (0, 0, 1).
  std::array<float, 3> direction = {l.reals[3] - l.reals[0], l.reals[4] - l.reals[1],
                                    l.reals[5] - l.reals[2]};
  VECNRM(direction.data(), 3, direction.data());
  block.push_back(values_row("  AXIS DIR.     DX DY DZ :", direction.data(), f));
  std::string velocity = row("  ANGULAR VELOCITY (RAD) :");
  // A scalar goes into the third field alone, under the Z values.
  load_real(velocity, 2, f.letter, f.decimals, l.reals[6], f.zeros);
  block.push_back(velocity);
  std::string acceleration = row("  ANGULAR ACCEL.   (RAD) :");
  load_real(acceleration, 2, f.letter, f.decimals, l.reals[7], f.zeros);
  block.push_back(acceleration);
  return block;
}

// Six lines for form 0, eight otherwise. Amplitudes and phases are printed as stored, whereas the
// sum of loads converts them to real and imaginary parts first.
std::vector<std::string> complex_block(const Load& l, std::int32_t number, const Format& f) {
  std::vector<std::string> block = block_start(number);
  block.push_back(row("COMPLEX INERTIA          :"));
  block.push_back(values_row("CENTER OF ROTATION       :", &l.reals[0], f));
  const std::string_view real = summary::real_tag(l.form());
  block.push_back(values_row("FORCE           TX TY TZ :", &l.reals[3], f));
  // The tag goes onto the line just pushed, so each put_tag must directly follow its push_back.
  summary::put_tag(block.back(), real);
  block.push_back(values_row("MOMENT          RX RY RZ :", &l.reals[6], f));
  summary::put_tag(block.back(), real);
  if (l.form() != 0) {
    const std::string_view imaginary = summary::imaginary_tag(l.form());
    block.push_back(values_row("                TX TY TZ :", &l.reals[9], f));
    summary::put_tag(block.back(), imaginary);
    block.push_back(values_row("                RX RY RZ :", &l.reals[12], f));
    summary::put_tag(block.back(), imaginary);
  }
  return block;
}

}  // namespace

void PRILGR(std::int32_t /*mode*/, std::int32_t screen, std::int32_t /*third*/,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t kind, std::int32_t lc_flag, std::int32_t lc_value) {
  table_sub_heading(screen, "INERTIA LOADS", 13);
  table_heading({});
  const Format f{letter, decimals, zeros != 0};
  bool printed = false;
  const std::int32_t cases = summary::load_case_count();
  for (std::int32_t k = 1; k <= cases; ++k) {
    const std::int32_t lc = summary::load_case_at(k);
    if (lc == NONEPT() || !summary::load_case_selected(lc, lc_flag, lc_value)) continue;
    const std::int32_t head = summary::first_head(lc, summary::kInertiaList);
    if (head == NONEPT()) continue;
    const std::int32_t number = summary::load_case_number(lc);
    // The callback returns true to go on to the next load and false once room_for refuses a block.
    const bool complete = summary::each_load(head, [&](std::int32_t pointer) {
      const Load l = summary::read_load(pointer);
      // Kind 0 takes every load. Filtering ahead of the switch keeps an unknown kind silent when
      // another kind was asked for.
      if (kind != 0 && l.kind != kind) return true;
      std::vector<std::string> block;
      switch (l.kind) {
        case kGravity: block = gravity_block(l, number, f); break;
        case kRotation: block = rotation_block(l, number, f); break;
        case kComplex: block = complex_block(l, number, f); break;
        // The walk goes on after the messages, and printed stays unset, so a table with nothing
        // but such loads also ends in the empty-table report.
        default:
          PRIMSG(-1);
          MSGUSE(5);
          return true;
      }
      // The table is started only at the first printable block, so an empty result leaves no
      // headings behind.
      if (!printed) start_table(screen);
      printed = true;
      if (!room_for(screen, static_cast<std::int32_t>(block.size()))) return false;
      for (std::string& line : block) write_row(screen, line);
      return true;
    });
    // A refused block ends the whole table, not just this load case.
    if (!complete) return;
  }
  if (!printed) report_empty_table(screen, 517);
}

}  // namespace blm
