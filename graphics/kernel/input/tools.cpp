// Input tools: requests to a driver's tools through control requests 70
// (wait), 72 (read) and 73 (write). A tool with a device part makes that
// device current for the request; the device current before is current
// again afterwards.
#include <algorithm>
#include <array>
#include <bit>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/input/input.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// The inclusive limits INPCHK applies to the tool argument of one routine, looked up by routine
// number.
struct ToolRange {
  std::int32_t routine, lowest, highest;
};
constexpr ToolRange kRanges[] = {
    {242, 2, 999}, {226, 3, 3}, {223, 201, 299}, {228, 201, 299}, {229, 400, 499}};

// A negative code means there was no device to go back to. SETDEV is also skipped when the device
// never changed, so requests without a device part cause no switch.
void restore_device(std::int32_t remembered) {
  GraxState& g = grax_state();
  if (remembered >= 0 && g.dev.current_code != remembered) SETDEV(remembered);
}

// Copies at most N of a span's elements, the rest default.
template <class T>
T item(std::span<T> s, std::int32_t i) {
  // An index past the caller's array gives zero, so a count larger than the array sends zeros
  // instead of reading beyond it.
  return static_cast<std::size_t>(i) < s.size() ? s[static_cast<std::size_t>(i)] : T{};
}

}  // namespace

// Must run before any request is built, since a 0 makes the caller return with nothing sent and
// its outputs untouched.
std::int32_t INPCHK(std::int32_t routine, std::int32_t tool) {
  if (ENTCHK(routine, 1) == 0) return 0;
  GraxState& g = grax_state();
  // The shared input state, last window included, is set to its defaults once, on the first call
  // that passes ENTCHK.
  if (g.first_use[0] == 0) {
    g.first_use[0] = 1;
    g.input = InputToolState{};
  }
  const auto* range = std::find_if(std::begin(kRanges), std::end(kRanges),
                                   [routine](const ToolRange& r) { return r.routine == routine; });
  // A routine without a table entry accepts every tool number.
  if (range == std::end(kRanges)) return 1;
  // The whole number is compared, device part included: 2250 (device 2, tool 202) passes through
  // REATOL but is refused for ECHTOL, whose limit is 999.
  if (tool < range->lowest || tool > range->highest) {
    set_argument_number(0);
    gerrep_recovered(error_code(11, 3), tool);
    return 0;
  }
  return 1;
}

// Splits a tool number and packs class and number into one word: 2250 gives device 2 and 2 * 256 +
// 2 = 514. FIRST is the position in a wait list. Only position 1 may switch the device, because
// one wait goes to one device; a device part further down is reported as error 41.
void TOLNUM(std::int32_t tool, std::int32_t first, std::int32_t& packed) {
  const std::int32_t d = (tool / 1024) % 64;
  const std::int32_t t = tool % 1024;
  if (d > 0) {
    if (first == 1)
      SETDEV(d);
    else
      gerrep(error_code(41, 2), tool);
  }
  packed = 256 * (t / 100) + t % 100;
}

// Carries out one read (72) or write (73) on a tool, then asks the driver for its error. BASE
// shifts the argument numbers used in reports: the counts are arguments 3 and 5 of REATOL, but 4
// and 6 of INWAIT, which has the time in front.
void TOLREQ(std::int32_t code, std::int32_t base, std::int32_t tool, std::span<std::int32_t> idata,
            std::int32_t ni, std::span<float> rdata, std::int32_t nr) {
  GraxState& g = grax_state();
  set_argument_number(base + 3);
  ni = CHKARG(ni, 0, 80);
  set_argument_number(base + 5);
  nr = CHKARG(nr, 0, 40);
  // Has to be saved before TOLNUM, which may make another device current.
  const std::int32_t remembered = g.dev.current_code;
  set_argument_number(1);
  std::int32_t packed = 0;
  TOLNUM(tool, 1, packed);
  if (code == 73) {
    for (std::int32_t i = 1; i <= ni; ++i) g.op.word[i] = item(idata, i - 1);
    for (std::int32_t r = 1; r <= nr; ++r) g.op.set_reply(r, item(rdata, r - 1));
  }
  // The word after the integers is preset to 1, and after a read it holds the window number. Later
  // words stay as they are when no reals are written; HITPOL relies on this, placing its polygon
  // from word 3 on before the call.
  g.op.word[ni + 1] = 1;
  InstructionRegister& ir = g.ir;
  ir.p[1] = packed;
  ir.p[2] = ni;
  ir.p[3] = 1;
  ir.p[4] = nr;
  ir.p[5] = 81;
  SNDCTL(5, code);
  if (code == 72) {
    for (std::int32_t i = 1; i <= ni && static_cast<std::size_t>(i) <= idata.size(); ++i)
      idata[static_cast<std::size_t>(i - 1)] = g.op.word[i];
    for (std::int32_t r = 1; r <= nr && static_cast<std::size_t>(r) <= rdata.size(); ++r)
      rdata[static_cast<std::size_t>(r - 1)] = g.op.reply(r);
    g.input.last_window = g.op.word[ni + 1];
  }
  // Cleared first, so a driver that leaves the word alone counts as having no error. The question
  // must come before restore_device, while the tool's device is still current.
  ir.p[1] = 0;
  SNDCTL(1, 67);
  if (ir.p[1] != 0) gerrep(ir.p[1], 0);
  restore_device(remembered);
}

// Packs the list, waits with request 70, then reads the tool that delivered. The device chosen by
// the first entry stays current through both requests and is restored on the way out.
std::int32_t TOLWAI(float time, std::span<const std::int32_t> tools, std::span<std::int32_t> idata,
                    std::int32_t ni, std::span<float> rdata, std::int32_t nr) {
  GraxState& g = grax_state();
  const std::int32_t remembered = g.dev.current_code;
  set_argument_number(2);
  std::int32_t n = 0;
  bool ended = false;
  std::array<std::int32_t, 21> packed{};
  for (std::int32_t i = 1; i <= 20; ++i) {
    if (static_cast<std::size_t>(i) > tools.size()) {
      ended = true;  // a list without its end mark ends with the caller's array
      break;
    }
    const std::int32_t entry = tools[static_cast<std::size_t>(i - 1)];
    if (entry == -1) {
      ended = true;
      break;
    }
    TOLNUM(entry, i, packed[static_cast<std::size_t>(i)]);
    n = i;
  }
  // Twenty entries were taken without meeting an end; this is reported and the wait goes on with
  // those twenty.
  if (!ended) gerrep(error_code(42, 1), 20);
  std::int32_t result = -1;
  if (n == 0) {
    gerrep(error_code(40, 3), 0);
  } else {
    for (std::int32_t i = 1; i <= n; ++i) g.op.word[i] = packed[static_cast<std::size_t>(i)];
    InstructionRegister& ir = g.ir;
    ir.p[1] = 1;
    ir.p[2] = n;
    // Preset to 0, so a driver that gives no answer ends in the error 40 branch below.
    ir.p[3] = 0;
    ir.p[4] = 0;
    ir.p[5] = std::bit_cast<std::int32_t>(time);
    SNDCTL(5, 70);
    // Copied out because TOLREQ reuses the same register words.
    const std::int32_t answer = ir.p[3];
    if (answer >= 1 && answer <= n) {
      // The packed list is still expected in the operand block after the wait. Unpacking reverses
      // TOLNUM: 1025 is 4 * 256 + 1, so tool 401. The device part is gone, which is right as that
      // device is already current.
      const std::int32_t p = g.op.word[answer];
      const std::int32_t tool = (p % 256) + 100 * (p / 256);
      TOLREQ(72, 1, tool, idata, ni, rdata, nr);
      result = answer;
    } else if (answer == -1) {
      result = 0;
    } else if (answer == 0) {
      gerrep(error_code(40, 3), 0);
    } else {
      gerrep(error_code(19, 3), answer);
    }
  }
  restore_device(remembered);
  g.input.last_wait = result;
  return result;
}

void WRITOL(std::int32_t tool, std::span<const std::int32_t> idata, std::int32_t ni,
            std::span<const float> rdata, std::int32_t nr) {
  if (ENTCHK(82, 1) == 0) return;
  // TOLREQ takes writable spans for both directions, so the constant input is copied; a write
  // never changes the copies.
  std::vector<std::int32_t> ints(idata.begin(), idata.end());
  std::vector<float> reals(rdata.begin(), rdata.end());
  TOLREQ(73, 0, tool, ints, ni, reals, nr);
}

void REATOL(std::int32_t tool, std::span<std::int32_t> idata, std::int32_t ni, std::span<float> rdata,
            std::int32_t nr) {
  if (ENTCHK(81, 1) == 0) return;
  TOLREQ(72, 0, tool, idata, ni, rdata, nr);
}

void ECHTOL(std::int32_t tool, std::span<const std::int32_t> idata, std::int32_t ni,
            std::span<const float> rdata, std::int32_t nr) {
  if (INPCHK(242, tool) == 0) return;
  std::vector<std::int32_t> ints(idata.begin(), idata.end());
  std::vector<float> reals(rdata.begin(), rdata.end());
  TOLREQ(73, 0, tool, ints, ni, reals, nr);
}

std::int32_t INWAIT(float time, std::span<const std::int32_t> tools, std::span<std::int32_t> idata,
                    std::int32_t ni, std::span<float> rdata, std::int32_t nr) {
  // A refused entry returns 0, the same value as a wait that ran out of time.
  if (ENTCHK(80, 1) == 0) return 0;
  return TOLWAI(time, tools, idata, ni, rdata, nr);
}

void READWI(std::int32_t& w) {
  if (ENTCHK(245, 1) == 0) return;
  w = grax_state().input.last_window;
}

void REQLOC(std::int32_t tool, float& x, float& y) {
  if (INPCHK(223, tool) == 0) return;
  GraxState& g = grax_state();
  g.input.one_tool = {tool, -1};
  // Starts from the caller's values, and they are stored back only when the tool delivered, so a
  // failed wait leaves x and y unchanged.
  std::array<float, 2> xy{x, y};
  const std::array<std::int32_t, 2> list = g.input.one_tool;
  if (TOLWAI(-1.0f, list, {}, 0, xy, 2) > 0) {
    x = xy[0];
    y = xy[1];
  }
}

// Takes the position at once, without a wait: -2 is written to the tool first, and the read that
// follows fetches the two reals.
void SMPLOC(std::int32_t tool, float& x, float& y) {
  if (INPCHK(228, tool) == 0) return;
  std::array<std::int32_t, 1> sample{-2};
  TOLREQ(73, 0, tool, sample, 1, {}, 0);
  std::array<float, 2> xy{x, y};
  TOLREQ(72, 0, tool, {}, 0, xy, 2);
  x = xy[0];
  y = xy[1];
}

void SMPBUT(std::int32_t tool, std::int32_t& toolout, std::int32_t& ival) {
  if (INPCHK(229, tool) == 0) return;
  std::array<std::int32_t, 1> sample{-2};
  TOLREQ(73, 0, tool, sample, 1, {}, 0);
  std::array<std::int32_t, 1> value{ival};
  TOLREQ(72, 0, tool, value, 1, {}, 0);
  ival = value[0];
  // The tool reported is the one asked for, since no wait chooses among several; after a refusal
  // both outputs keep their old values.
  toolout = tool;
}

}  // namespace blm
