// The picture window layout table and the placing of its windows.
//
// Windows are placed in number order, so a reference window (which must
// have a lower number in the same container) is always placed first. Each
// size is worked out once from its rule, the "same as the other dimension"
// sizes last, so the computation always ends.
#include "picture/layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Keeps the window rules in the shared picture state and turns them into device windows. PWDDEF
// checks and stores a rule, PWDNIT creates the windows, and PWDSIZ has place work out and apply
// the rectangles. place reads the edges that earlier calls stored for the reference window, so the
// rising order of numbers matters. The loops start at 2, because window 1 is the picture window
// itself. A rule that cannot be used ends in bad_rule, which does not return.
[[noreturn]] void bad_rule(std::int32_t i, std::string_view routine) {
  MSGPUT("WRONG LAYOUT OF DEVICE WINDOW $$$$$$");
  MSGINT(i);
  MSGSYS(routine);
}

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
std::int32_t trunc_int(float v) { return static_cast<std::int32_t>(std::trunc(v)); }

// Raster sizes of the selected device window.
struct Raster {
  float pw = 0;          // width in pixels
  std::int32_t ph = 0;   // height in pixels
  float mm = 0;          // pixels per millimetre
  float percent = 0;     // pixels per percent of the width
};

Raster raster_of_selected() {
  float w = 0, h = 0, d4 = 0, d5 = 0, d7 = 0;
  DEVSIZ(w, h, d4, d5, d7);
  Raster r;
  // The width keeps its fraction while the height is cut to whole pixels. A zero pixel size gives
  // 0 instead of a division by zero.
  r.pw = d5 != 0.0f ? w / d5 : 0.0f;
  r.ph = d7 != 0.0f ? trunc_int(h / d7) : 0;
  const float mm_per_unit = d4 * 1000.0f / h;
  r.mm = mm_per_unit != 0.0f ? r.pw / mm_per_unit : 0.0f;
  r.percent = r.pw / 100.0f;
  return r;
}

// Unit 3 takes its percentage from the container's width for heights and vertical offsets too: in
// a container 1280 pixels wide, 10 gives 128 in either direction.
std::int32_t by_unit(std::int32_t value, std::int32_t unit, const Raster& r, std::int32_t window) {
  switch (unit) {
    case 1: return value;
    case 2: return trunc_int(static_cast<float>(value) * r.mm);
    case 3: return trunc_int(static_cast<float>(value) * r.percent);
    default: bad_rule(window, "PWDSIZ");
  }
}

void place(std::int32_t i) {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  LayoutWindow& w = s.layout[static_cast<std::size_t>(i)];
  // The raster is that of the selected window, so the container is selected first. PWDDEF demands
  // a container number below I, so a container from 2 up already has its new size here.
  k.SELDWI(w.container);
  const Raster r = raster_of_selected();

  std::int32_t xoff = 0, yoff = 0;
  // by_unit ends the run on an unknown unit. With this test a rule whose sizes need no unit may
  // leave it out, and its offsets are then 0.
  if (w.unit >= 1 && w.unit <= 3) {
    xoff = by_unit(w.xoff, w.unit, r, i);
    yoff = by_unit(w.yoff, w.unit, r, i);
  }
  // Corners count 1 lower left, 2 lower right, 4 upper left; any other number acts as upper right.
  const bool from_left = w.anchor == 1 || w.anchor == 4;
  const bool from_bottom = w.anchor == 1 || w.anchor == 2;
  const std::int32_t pw = trunc_int(r.pw);
  float room_x = 0, room_y = 0;
  if (w.reference == 0) {
    w.x1 = xoff;
    w.y1 = yoff;
    room_x = r.pw - static_cast<float>(xoff);
    room_y = static_cast<float>(r.ph);
  } else {
    const LayoutWindow& ref = s.layout[static_cast<std::size_t>(w.reference)];
    const std::int32_t ex = (w.ref_corner == 1 || w.ref_corner == 4) ? ref.x1 : ref.x2;
    const std::int32_t ey = (w.ref_corner == 1 || w.ref_corner == 2) ? ref.y1 : ref.y2;
    w.x1 = from_left ? xoff + ex : xoff + (pw - ex);
    // Measured back from the container's upper side.
    w.y1 = from_bottom ? yoff + ey : yoff + (r.ph - ey);
    // In a container 1000 wide, with the reference edge at 300 and an offset of 10, the room is
    // 690 to the right and 290 to the left.
    room_x = from_left ? r.pw - static_cast<float>(ex) - static_cast<float>(xoff)
                       : static_cast<float>(ex - xoff);
    room_y = from_bottom ? static_cast<float>(r.ph - ey - yoff) : static_cast<float>(ey - yoff);
  }
  std::int32_t width = 0, height = 0;
  // Percentages of the room left; multiplied first, so that whole numbers
  // of raster steps come out whole.
  if (w.wmode == 1) width = trunc_int(room_x * static_cast<float>(w.width) / 100.0f);
  if (w.wmode == 3) width = by_unit(w.width, w.unit, r, i);
  if (w.hmode == 1) height = trunc_int(room_y * static_cast<float>(w.height) / 100.0f);
  if (w.hmode == 3) height = by_unit(w.height, w.unit, r, i);
  // Copied after the other modes are worked out. PWDDEF refuses mode 2 for both, so the source is
  // already set.
  if (w.wmode == 2) width = height;
  if (w.hmode == 2) height = width;
  w.x2 = w.x1 + width;
  w.y2 = w.y1 + height;

  k.RSZDWI(i, width, height, 1);
  k.MOVDWI(i, w.x1, w.y1, 1, 1);
  k.INPDWI(i, 1);
  k.VISDWI(i, 1);
  // Selects the window itself, so that DEVSIZ gives its new size for the window and viewport
  // limits.
  k.SELDWI(i);
  float ww = 0, wh = 0, d4 = 0, d5 = 0, d7 = 0;
  DEVSIZ(ww, wh, d4, d5, d7);
  k.WINDW({0.0f, ww, 0.0f, wh});
  k.VPORT({0.0f, ww, 0.0f, wh});
  k.SELDWI(1);
}

}  // namespace

void PWDDEF(std::int32_t i, std::int32_t container, std::int32_t reference, std::int32_t anchor,
            std::int32_t refcorner, std::int32_t colour, std::int32_t unit, std::int32_t wmode,
            std::int32_t hmode, std::int32_t width, std::int32_t height, std::int32_t xoff,
            std::int32_t yoff) {
  PictureState& s = picture_state();
  if (i < 1 || i > PictureState::kLayoutWindows) bad_rule(i, "PWDDEF");
  if (reference != 0) {
    const bool known = reference >= 1 && reference < i;
    // The range test comes first and keeps a bad reference from indexing the table.
    if (!known || s.layout[static_cast<std::size_t>(reference)].defined == 0 ||
        s.layout[static_cast<std::size_t>(reference)].container != container)
      bad_rule(i, "PWDDEF");
  }
  if (i >= 2) {
    const bool modes = wmode >= 1 && wmode <= 3 && hmode >= 1 && hmode <= 3;
    if (!modes || (wmode == 2 && hmode == 2) || container < 1 || container >= i)
      bad_rule(i, "PWDDEF");
  }
  LayoutWindow& w = s.layout[static_cast<std::size_t>(i)];
  w = LayoutWindow{1, container, reference, anchor, refcorner, colour, unit,
                   wmode, hmode, width, height, xoff, yoff};
  // The highest number entered, not a count of rules; gaps are skipped by their defined flag.
  s.layout_count = std::max(s.layout_count, i);
}

void RLSDSP(std::int32_t type) {
  PictureState& s = picture_state();
  if (type != 72 || s.current == 0) return;
  DeviceSlot& slot = s.slot[static_cast<std::size_t>(s.current)];
  // Compares the last two digits of the code, so 172 passes as 72.
  if (slot.state != kCurrentOpen || slot.code % 100 != 72) return;
  for (std::int32_t i = 2; i <= PictureState::kLayoutWindows; ++i)
    s.layout[static_cast<std::size_t>(i)].defined = 0;
  grax().RLSDEV(slot.code % 100);
  slot.state = kCurrentNotOpen;
  s.current = 0;
}

void PWDNIT() {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  for (std::int32_t i = 2; i <= s.layout_count; ++i) {
    const LayoutWindow& w = s.layout[static_cast<std::size_t>(i)];
    if (w.defined == 0) continue;
    // Reads the colour map as it stands, so colours must be allocated before this call. The clamp
    // keeps a colour outside the map from indexing past it.
    const std::int32_t colour = s.device_index[static_cast<std::size_t>(
        std::clamp(w.colour, 0, PictureState::kMapSize - 1))];
    const std::array<std::int32_t, 12> options = {1, colour, 10, 23, 6, 36, 10, 0, 0, 0, 0, 0};
    k.DEVOPT(options, 12, {}, 0, {}, 0);
    k.NITDWI(i, 2, w.container);
  }
}

void PWDSIZ() {
  const PictureState& s = picture_state();
  for (std::int32_t i = 2; i <= s.layout_count; ++i)
    if (s.layout[static_cast<std::size_t>(i)].defined != 0) place(i);
  grax().INPDWI(1, 1);
}

}  // namespace blm
