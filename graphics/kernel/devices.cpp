// Devices and the driver dispatch.
//
// A slot goes free -> initialised (NITDEV: driver operation 1, control 64,
// control 67) -> free (RLSDEV: final frame, driver operation 3). A device
// call that cannot be honoured (unknown code, driver already in use, no free
// slot, device not initialised, driver refusing its initialisation) is
// reported and refused; the slots and the current device stay as they were.
#include "graphics/kernel/devices.h"

#include <algorithm>

#include "graphics/drivers/contract.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// First driver number serving CODE, 0 when none.
std::int32_t driver_for(std::int32_t code) {
  const DeviceState& d = grax_state().dev;
  for (std::int32_t k = 1; k <= d.driver_count; ++k)
    if (d.driver_code[k] == code) return k;
  return 0;
}

// The divisor picks a four-bit field out of cap2, and the highest index is that field plus 2. For
// cap2 = 31139, divisor 128 gives 243 % 16 + 2 = 5. Fields 0 and 15 give 2 and 17, which both turn
// into 127.
std::int32_t highest_index(std::int32_t cap2, std::int32_t divisor) {
  const std::int32_t h = ((cap2 / divisor) % 16) + 2;
  return (h == 2 || h == 17) ? 127 : h;
}

// Has to follow ENTCHK, which resets the argument number to 0.
void set_argument(std::int32_t n) { grax_state().err.block.argument = n; }

void refuse(std::int32_t value) { gerrep_recovered(error_code(13, 3), value); }

}  // namespace

void DRVTAB() {
  DeviceState& d = grax_state().dev;
  d.current_code = -1;
  d.current_driver = 0;
  for (std::int32_t s = 1; s <= DeviceState::kSlots; ++s) d.slot[s].driver = 0;
  d.driver_count = DeviceState::kDrivers;
  std::copy(std::begin(kDriverCodes), std::end(kDriverCodes), d.driver_code.begin());
}

// Pending output is handed over first, so that it comes before the operation. The entry is picked
// by current_driver alone, which is why INQDRV can call a driver that holds no slot.
void CALDRV(std::int32_t operation) {
  hand_over_pending();
  std::int32_t op = operation;
  driver_entry(grax_state().dev.current_driver)(op);
}

void SETDEV(std::int32_t device) {
  GraxState& g = grax_state();
  DeviceState& d = g.dev;
  if (device == -1) {
    d.current_code = -1;
    d.current_slot = 0;
    d.current_driver = 0;
    return;
  }
  if (device == d.current_code) return;
  const std::int32_t number = CHKARG(device, 0, 9999);
  const std::int32_t code = number % 100;
  for (std::int32_t s = 1; s <= DeviceState::kSlots; ++s) {
    const std::int32_t k = d.slot[s].driver;
    if (k == 0 || d.driver_code[k] != code) continue;
    // The device being left gets control 71 while it is still the current one, so this must come
    // before current_driver changes. Asking for a slot above 0 also rules out -1, which ENTCHK
    // stores after reporting a missing device.
    if (s != d.current_slot && g.open_segment != 0 && d.current_slot > 0) SNDCTL(0, 71);
    d.current_driver = k;
    d.current_code = code;
    d.current_slot = s;
    return;
  }
  refuse(number);
}

void NITDEV(std::int32_t device) {
  if (ENTCHK(1, 3) == 0) return;
  GraxState& g = grax_state();
  DeviceState& d = g.dev;
  const std::int32_t previous = d.current_code;
  set_argument(1);
  const std::int32_t number = CHKARG(device, 0, 9999);
  const std::int32_t variant = number / 100;
  const std::int32_t code = number % 100;
  const std::int32_t k = driver_for(code);
  if (k == 0) return refuse(code);
  std::int32_t s = 0;
  // Counting down leaves s at the lowest free slot, and going through all the slots also finds a
  // driver that is already in use.
  for (std::int32_t t = DeviceState::kSlots; t >= 1; --t) {
    if (d.slot[t].driver == k) return refuse(code);
    if (d.slot[t].driver == 0) s = t;
  }
  if (s == 0) return refuse(code);

  // The slot is claimed before SETDEV because SETDEV finds a device through the slots; CALDRV and
  // SNDCTL then reach the new driver.
  d.slot[s].driver = k;
  SETDEV(code);
  CALDRV(1);
  InstructionRegister& ir = g.ir;
  // Slot and variant share one word: variant 3 in slot 2 gives 1 * 4096 + 3 = 4099.
  ir.p[1] = (s - 1) * 4096 + variant;
  ir.p[2] = g.seg.chain_head;
  ir.p[3] = code * 256 + 2;
  ir.p[4] = ir.p[5] = ir.p[6] = 0;
  for (int i = 1; i <= 10; ++i) ir.p[6 + i] = g.opt.ints[i];
  SNDCTL(16, 64);
  const std::int32_t kind = ir.p[4], cap1 = ir.p[5], cap2 = ir.p[6];

  ir.p[1] = 0;
  SNDCTL(1, 67);
  const std::int32_t e = ir.p[1];
  if (e != 0) {
    // The last digit of the error is its severity. Below 3 the device is kept after the report;
    // from 3 on the slot is emptied and the previous device becomes current again.
    if (e % 10 < 3) {
      gerrep(e, code);
    } else {
      d.slot[s] = SlotRecord{};
      SETDEV(previous);
      gerrep_recovered(e, code);
      return;
    }
  }
  SlotRecord& r = d.slot[s];
  r.storage_kind = kind;
  r.cap1 = cap1;
  r.cap2 = code == 1 ? 1 : cap2;
  r.max_pattern = highest_index(r.cap2, 128);
  r.max_hatch = highest_index(r.cap2, 2048);
  r.device_window = 1;
  g.store.update[static_cast<std::size_t>(s)] = -1;  // a new device has no picture state yet
  r.hatch_defined.fill(0);
  r.pattern_defined.fill(0);
  r.driver_error_reported = 0;
  // The options serve one initialisation; the next device starts with zeros.
  clear_device_options();
}

void SELDEV(std::int32_t device) {
  if (ENTCHK(3, 3) == 0) return;
  set_argument(1);
  SETDEV(CHKARG(device, 0, 9999));
}

void RLSDEV(std::int32_t device) {
  if (ENTCHK(2, 3) == 0) return;
  GraxState& g = grax_state();
  DeviceState& d = g.dev;
  std::int32_t previous = d.current_code;
  set_argument(1);
  const std::int32_t number = CHKARG(device, 0, 9999);
  SETDEV(number);
  // SETDEV returns no status, so a refusal shows in the current code not being the one asked for.
  if (d.current_slot <= 0 || d.current_code != number % 100) return;  // refused
  CLRWRK(255);
  CALDRV(3);
  d.slot[d.current_slot] = SlotRecord{};
  if (previous == number % 100) previous = -1;
  if (previous == -1) {
    SETDEV(-1);
  } else {
    d.current_code = -1;  // the released device is no longer a match
    SETDEV(previous);
  }
}

void CLRDEV(std::int32_t device, std::int32_t colour) {
  if (ENTCHK(4, 3) == 0) return;
  GraxState& g = grax_state();
  DeviceState& d = g.dev;
  set_argument(1);
  const std::int32_t code = CHKARG(device, 0, 9999) % 100;
  const std::int32_t remembered = d.current_code;
  SETDEV(code);
  if (d.current_slot <= 0 || d.current_code != code) return;  // refused
  set_argument(2);
  CLRWRK(CHKARG(colour, 0, 255));
  SETDEV(remembered);
}

void CLRWRK(std::int32_t colour) {
  GraxState& g = grax_state();
  SNDVAL(8, 4, colour);
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0) return;
  const std::int32_t kind = g.dev.slot[slot].storage_kind;
  // Kind 1 calls the buffer operation for each new frame, kinds above 2 just when a segment chain
  // exists, and kinds 0 and 2 not at all.
  if (kind == 1 || (kind > 2 && g.seg.chain_head != 0)) {
    std::int32_t arg = slot;
    BUFOPR(4, arg);
  }
}

void INQDRV(std::int32_t code, std::int32_t& result) {
  if (ENTCHK(5, 3) == 0) return;
  const std::int32_t k = driver_for(code);
  if (k == 0) {
    result = -2;
    return;
  }
  GraxState& g = grax_state();
  // Just current_driver is switched, past SETDEV, so no slot is needed and nothing is initialised;
  // it must be put back below.
  const std::int32_t remembered = g.dev.current_driver;
  g.op.count = 1;
  g.op.word[1] = 0;
  g.dev.current_driver = k;
  CALDRV(2);
  result = g.op.word[1] != 0 ? -1 : 1;
  g.dev.current_driver = remembered;
}

void DEVINQ(std::int32_t ni, std::int32_t nr) {
  GraxState& g = grax_state();
  set_argument(2);
  ni = CHKARG(ni, 0, 80);
  set_argument(4);
  nr = CHKARG(nr, 0, 40);
  // Defaults for a driver that leaves the inquiry unanswered: zero integers and reals of 1.
  for (std::int32_t i = 1; i <= ni; ++i) g.op.word[i] = 0;
  for (std::int32_t r = 1; r <= nr; ++r) g.op.set_reply(r, 1.0f);
  g.ir.p[1] = ni;
  g.ir.p[2] = 1;
  g.ir.p[3] = nr;
  g.ir.p[4] = 81;
  SNDCTL(4, 65);
  if (nr > 6 && g.op.reply(7) > 0.99f) g.op.set_reply(7, g.op.reply(5));
}

void DATDEV(std::span<std::int32_t> idata, std::int32_t ni, std::span<float> rdata, std::int32_t nr) {
  if (ENTCHK(300, 1) == 0) return;
  GraxState& g = grax_state();
  DEVINQ(ni, nr);
  // DEVINQ limits its own copies of the counts, so they are clamped again here; the span sizes cap
  // them further, so a short span is not overrun.
  const std::size_t n_int = std::min<std::size_t>(std::clamp(ni, 0, 80), idata.size());
  const std::size_t n_real = std::min<std::size_t>(std::clamp(nr, 0, 40), rdata.size());
  for (std::size_t i = 0; i < n_int; ++i) idata[i] = g.op.word[i + 1];
  for (std::size_t r = 0; r < n_real; ++r) rdata[r] = g.op.reply(static_cast<int>(r + 1));
}

}  // namespace blm
