// The picture cycle.
#include "picture/cycle.h"

#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/primitives.h"
#include "picture/services.h"
#include "picture/state.h"
#include "picture/views.h"
#include "picture/zoom.h"

namespace blm {

namespace {

// Carries a picture from its drawing mode to the device and wipes it again. With hidden lines,
// HIDPIC prepares the device on which geometry is collected, and NEWPIC then activates the real
// one and inserts the result with the pair of values that PICMOD left in the state. An interactive
// current slot with the picture window open skips both device switches. NEWPIC and CLRPIC both
// restart the segment numbering, and CLRPIC also resets the picture's extent.
constexpr std::int32_t kWindows = 72;
constexpr std::int32_t kSecondDummy = 101;

// The device slot drawn on: interactive when it keeps retained segments.
bool current_interactive() {
  const PictureState& s = picture_state();
  return s.slot[static_cast<std::size_t>(s.current)].interaction != 0;
}

// Clears the memory device (code 0) that keeps copies of stored segments,
// when one is open.
void clear_memory_device() {
  const PictureState& s = picture_state();
  for (std::int32_t i = 1; i <= 4; ++i) {
    const DeviceSlot& slot = s.slot[static_cast<std::size_t>(i)];
    if (slot.code == 0 && (slot.state == kOpen || slot.state == kCurrentOpen)) {
      grax().CLRDEV(0, 0);
      return;
    }
  }
}

}  // namespace

void PICMOD(std::int32_t hidden, std::int32_t presentation, std::int32_t third, std::int32_t& mode,
            std::int32_t& imode) {
  PictureState& s = picture_state();
  // NEWPIC passes this pair to INSHID, so PICMOD has to run before it for each picture.
  s.hidden_pass = {99, 2};
  const std::int32_t t = third != 0 ? 1 : 0;
  // Hidden lines override the presentation mode: with all three flags set the mode is 1 + 4 = 5,
  // while presentation alone gives 2 and a THIRD of 7 alone gives 1.
  mode = hidden != 0 ? t + 4 : t + 2 * (presentation != 0 ? 1 : 0);
  imode = 3;
  if (presentation != 0 && DSPACT() != 0) {
    std::array<std::int32_t, 16> idata{};
    grax().DATDEV(idata, 16, {}, 0);
    if (idata[15] > 1) {
      imode = 1;
      s.hidden_pass[0] = 0;
    }
  }
}

void HIDPIC(std::int32_t flag) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  if (flag == 0) {
    k.NITHID();
    k.HIDCTL(0);
    return;
  }
  if (s.interaction_on == 0 || !current_interactive()) {
    ACTDEV(kSecondDummy);
    INIDEV(0);
  }
  k.BGNPIC(1);
  k.ENDPIC();
  k.NITHID();
}

void NEWPIC(std::int32_t code, std::int32_t flag) {
  if (flag == 0) return;
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  // The same condition as in HIDPIC, so whenever that one moved to the second dummy device, this
  // one moves on to the device of CODE.
  if (s.interaction_on == 0 || !current_interactive()) {
    ACTDEV(code);
    INIDEV(0);
  }
  k.BGNPIC(1);
  k.INSHID(s.hidden_pass[0], s.hidden_pass[1]);
  k.ENDPIC();
  // Device window 3 exists only while the picture window is open: an
  // unattended run on the screen has none to clear.
  if (s.interaction_on != 0 && current_interactive()) {
    static constexpr std::array<std::int32_t, 2> kHold = {3, 0};
    static constexpr std::array<std::int32_t, 2> kRelease = {3, 1};
    k.ECHTOL(902, kHold, 2, {}, 0);
    k.CLRDWI(3);
    k.ECHTOL(902, kRelease, 2, {}, 0);
    clear_memory_device();
  }
  restart_segments();
}

void CLRPIC() {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  const std::int32_t d = IGDEV();
  if (s.interaction_on == 0 || d % 100 != kWindows) {
    k.CLRDEV(d, 0);
    if (s.interaction_on != 0) clear_memory_device();
  } else {
    k.CLRDWI(3);
    clear_memory_device();
  }
  // Forgets the colours allocated on demand, so that the next picture hands out device entries
  // from 2 again.
  if (s.slot[static_cast<std::size_t>(s.current)].colour_type == 1) ICLTAB(0, 1);
  restart_segments();
  s.menu_rows[0] = 0;
  PNLCHS();
  std::int32_t unused = 0;
  DVLMOD(unused);
  if (s.interaction_on != 0) {
    reset_registry();
    std::int32_t x = 0;
    SELPBF(x);
    s.pending_delivery = 0;
  }
  clear_picture_extent();
}

void PICLIN(std::array<float, 2>& position, std::int32_t n) {
  const PictureState& s = picture_state();
  if (s.input_tools == 0) return;
  if (position[0] == -1.0f) {
    std::array<float, 4> data{};
    DEVDAT(data);
    position = {0.0f, data[1]};
  } else if (n > 0) {
    const ViewSlot& v = s.view[1];
    // For a window height of 0.998 and N = 2 the line moves down by 0.499. With N at 0 or below,
    // the text is placed again at the same position.
    position[1] -= (v.window[4] - v.window[1]) / static_cast<float>(n);
  }
  grax().WRITOL(2, {}, 0, position, 2);
}

}  // namespace blm
