// Device name table, device slots, activation, opening and release.
//
// Opening a device (INIDEV) hands the driver its options, opens it in the
// kernel, takes over its colour count and interaction flag, sets up the
// colour map and, for a device that keeps retained segments, the windows of
// the viewport slots and the tolerances. A device the kernel refuses never
// stays in a slot as open: the dummy device takes its place, so no later
// drawing call meets a kernel without a current device.
#include "picture/devices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/layout.h"
#include "picture/picmsg.h"
#include "picture/state.h"
#include "picture/views.h"
#include "platform/gui/gui.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::int32_t kDummy = 1;
constexpr std::int32_t kDummySecond = 101;
constexpr std::int32_t kWindows = 72;

std::int32_t type_of(std::int32_t code) { return code % 100; }

// Keeps the entries of GROUP whose driver is present, moved down in place;
// the number kept.
template <std::size_t N>
std::int32_t keep_present(std::array<DeviceName, N>& group, bool full_code) {
  std::int32_t kept = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const DeviceName entry = group[i];
    if (entry.name.empty()) continue;
    std::int32_t answer = 0;
    grax().INQDRV(full_code ? entry.code : type_of(entry.code), answer);
    if (answer == 1) group[static_cast<std::size_t>(kept++)] = entry;
  }
  return kept;
}

void filter_table() {
  DeviceTable& t = picture_state().names;
  if (t.filtered != 0) return;
  t.display_count = keep_present(t.display, true);
  t.display_default = t.display[0].code;
  t.hardcopy_count = keep_present(t.hardcopy, false);
  t.hardcopy_default = t.hardcopy[0].code;
  t.filtered = 1;
}

// Position (from 1) of CODE among the COUNT usable entries of GROUP, 0 when
// it is not there.
template <std::size_t N>
std::int32_t find_code(const std::array<DeviceName, N>& group, std::int32_t count, std::int32_t code) {
  for (std::int32_t i = 0; i < count; ++i)
    if (group[static_cast<std::size_t>(i)].code == code) return i + 1;
  return 0;
}

template <std::size_t N>
void list_group(const std::array<DeviceName, N>& group, std::int32_t usable, std::int32_t deflt,
                std::span<std::string> names, std::span<std::int32_t> codes, std::int32_t max,
                std::int32_t& count, std::int32_t& result) {
  const auto room = static_cast<std::int32_t>(std::min(names.size(), codes.size()));
  count = std::clamp(std::min(max, usable), 0, room);
  for (std::int32_t i = 0; i < count; ++i) {
    fill_text(names[static_cast<std::size_t>(i)], group[static_cast<std::size_t>(i)].name);
    codes[static_cast<std::size_t>(i)] = group[static_cast<std::size_t>(i)].code;
  }
  if (usable > max) {
    result = -1;
    return;
  }
  const std::int32_t at = find_code(group, count, deflt);
  result = at == 0 ? 1 : at;
}

template <std::size_t N>
void default_of(const std::array<DeviceName, N>& group, std::int32_t usable, std::int32_t& deflt,
                std::span<std::string> names, std::span<std::int32_t> codes, std::int32_t& count,
                std::int32_t& result) {
  count = 0;
  if (names.empty() || codes.empty()) {
    result = -2;
    return;
  }
  if (codes[0] > 0) deflt = codes[0];
  const std::int32_t at = find_code(group, usable, deflt);
  codes[0] = deflt;
  if (at == 0) {
    fill_text(names[0], "UNKNOWN");
    result = -2;
    return;
  }
  fill_text(names[0], group[static_cast<std::size_t>(at - 1)].name);
  count = 1;
  result = 0;
}

void one_option(std::int32_t number, std::int32_t value) {
  const std::array<std::int32_t, 1> v = {value};
  grax().DEVOPT(v, -number, {}, 0, {}, 0);
}

// Options 2.. of a hardcopy device, each sent as a single option.
void hardcopy_options(std::initializer_list<std::int32_t> values) {
  std::int32_t number = 2;
  for (std::int32_t v : values) one_option(number++, v);
}

std::string handle_text(const std::array<char, 10>& handle) {
  return std::string(handle.begin(), handle.end());
}

// The driver options of device CODE; COLOUR_TYPE as the code decides.
void device_options(std::int32_t code, std::int32_t& colour_type) {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  const std::int32_t colour = s.hardcopy_colour;
  switch (type_of(code)) {
    case 34: {
      std::array<std::int32_t, 10> o = {0, 0, s.title_length};
      const std::string_view title(s.title.data(), s.title.size());
      for (std::size_t i = 0; i < 7; ++i) o[3 + i] = CH4INT(title.substr(4 * i, 4));
      k.NITOPT(o, 10);
      break;
    }
    case kWindows: {
      const auto& r = s.display_rect;
      const std::array<std::int32_t, 10> o = {0, 0, r[0], r[1], r[2], r[3], 0, 0, 0, 15};
      k.NITOPT(o, 10);
      const std::string text1 = handle_text(s.window_handle) + " " + handle_text(s.instance_handle);
      const std::string text2 = fitted_text(handle_text(s.window_handle), 21);
      const std::array<std::string_view, 2> texts = {text1, text2};
      k.DEVOPT({}, 0, {}, 0, texts, 2);
      std::int32_t value = 0;
      std::int32_t status = 0;
      GETARI("HWND", value, status);
      one_option(14, value);
      value = 0;
      GETARI("HINST", value, status);
      one_option(15, value);
      colour_type = 3;
      break;
    }
    case 33: {
      const std::array<std::int32_t, 10> o = {0, 0, 55, 140, 15, 100, 1, 0, 0, 0};
      k.NITOPT(o, 10);
      break;
    }
    case 6:
      // The printer's option 8 is its own, never what an earlier opening left.
      if (colour == 1) {
        colour_type = 2;
      } else {
        colour_type = 4;
        hardcopy_options({0, 0, 0, 0, 0, 0, 0, 0, 1});
      }
      break;
    case 80:
    case 87:
    case 9:
      colour_type = 4;
      hardcopy_options({0, 1});
      break;
    case 35:
      colour_type = colour == 1 ? 2 : 4;
      hardcopy_options({1, code / 100, 0, 0, s.paper_width / 10, s.paper_height / 10, 1});
      break;
    case 90:
      colour_type = colour == 1 ? 2 : 4;
      hardcopy_options({0, colour, s.orientation, 0, s.paper_width, s.paper_height});
      break;
    case 93:
      // The driver takes the sheet long side first and turns it itself for
      // portrait: the sizes as they lie would give a landscape sheet the
      // portrait frame.
      colour_type = colour == 1 ? 2 : 4;
      hardcopy_options({0, 0, 0, colour, std::max(s.paper_width, s.paper_height),
                        std::min(s.paper_width, s.paper_height), s.orientation == 0 ? 0 : 1});
      break;
    case 13:
      colour_type = 4;
      break;
    default:
      break;
  }
}

void report_dummy_instead(std::int32_t code) {
  if (type_of(code) == kWindows) {
    MSGPUT("Cannot open display");
    MSGPUT("Display may be undefined or protected");
    MSGPUT("Use \"setenv DISPLAY xxx\" on unix,");
    MSGPUT("    \"SET DISP/CREATE/NODE=xxx\" on VMS");
    MSGPUT(" ");
    MSGPUT("Using dummy device for display");
  } else {
    MSGPUT("Cannot open device $$$$$$, using dummy device");
    MSGINT(code);
  }
  MSGUSE(3);
}

// The screen opened, but on the headless layer because the display asked
// for would not open: said once a run, with where the pictures go.
void report_headless_instead() {
  const std::string display = gui::take_refused_display();
  if (display.empty()) return;
  MSGPUT("Cannot open display " + display + ", using the headless screen");
  MSGPUT(gui::window_system().saves_pictures() ? "Pictures go to PNG files" : "Pictures are not shown");
  MSGUSE(2);
}

std::int32_t first_current_slot() {
  const PictureState& s = picture_state();
  for (std::int32_t i = 1; i <= 4; ++i) {
    const std::int32_t state = s.slot[static_cast<std::size_t>(i)].state;
    if (state == kCurrentNotOpen || state == kCurrentOpen) return i;
  }
  return 0;
}

// Fourth real device datum of the current device, when a slot is current
// and CODE is a device without a surface of its own.
bool previous_size(std::int32_t code, float& size) {
  if (picture_state().current == 0 || (code != 0 && code != kDummy && code != kDummySecond))
    return false;
  std::array<float, 4> data{};
  DEVDAT(data);
  size = data[3];
  return true;
}

// Opens the device of slot INDEX (state 2). False when the kernel refused
// it and the dummy device has been activated in its place.
bool open_slot(std::int32_t index, std::int32_t entry) {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  DeviceSlot& slot = s.slot[static_cast<std::size_t>(index)];
  const std::int32_t code = slot.code;
  const std::int32_t kernel_code = code == kDummySecond ? kDummy : code;
  std::int32_t colour_type = (code == kDummy || code == kDummySecond) ? 6 : 1;
  // A device the kernel still holds (the module was started again) is
  // taken as it is: the kernel would refuse to open it twice.
  if (k.device_open(kernel_code)) {
    k.SELDEV(kernel_code);
  } else {
    device_options(code, colour_type);
    k.NITDEV(kernel_code);
  }
  if (!k.device_open(kernel_code) || k.last_error() == 23) {
    if (kernel_code == kDummy) {
      MSGPUT("THE DUMMY DEVICE CANNOT BE OPENED");
      MSGSYS("INIDEV");
    }
    report_dummy_instead(code);
    k.clear_last_error();
    if (k.device_open(kernel_code)) k.RLSDEV(kernel_code);
    ACTDEV(kDummy);
    return false;
  }
  slot.state = kCurrentOpen;
  slot.colour_type = colour_type;
  const DeviceSlot& before = s.slot[static_cast<std::size_t>(entry)];
  if (code == kDummy || code == kDummySecond) {
    slot.colour_count = before.colour_count;
    slot.interaction = 0;
    s.input_tools = 0;
  } else if (code == 0) {
    slot.colour_count = before.colour_count;
    slot.interaction = before.interaction;
    slot.colour_type = before.colour_type;
  } else {
    std::array<std::int32_t, 18> idata{};
    std::array<float, 1> rdata{};
    k.DATDEV(idata, 18, rdata, 1);
    const std::int32_t kind = idata[15];
    s.input_tools = idata[1] > 0 ? 1 : 0;
    slot.interaction = (kind == 0 || kind == 2) ? 1 : 0;
    slot.colour_count = ((kind == 1 || kind == 3) && s.hardcopy_colour == 0) ? 2 : idata[17];
  }
  s.current = index;
  ICLTAB(1, slot.colour_type);
  if (type_of(code) == kWindows) {
    report_headless_instead();
    PWDNIT();
    PWDSIZ();
  }
  return true;
}

}  // namespace

void DEVLST(std::string_view keyword, std::span<std::string> names, std::span<std::int32_t> codes,
            std::int32_t max, std::int32_t& count, std::int32_t& result) {
  const std::string_view word = keyword.substr(0, static_cast<std::size_t>(LENTRM(keyword)));
  DeviceTable& t = picture_state().names;
  if (word == "DISPLAY-LIST") {
    filter_table();
    list_group(t.display, t.display_count, t.display_default, names, codes, max, count, result);
  } else if (word == "HARDCOPY-LIST") {
    filter_table();
    list_group(t.hardcopy, t.hardcopy_count, t.hardcopy_default, names, codes, max, count, result);
  } else if (word == "DISPLAY-DEFAULT") {
    filter_table();
    default_of(t.display, t.display_count, t.display_default, names, codes, count, result);
  } else if (word == "HARDCOPY-DEFAULT") {
    filter_table();
    default_of(t.hardcopy, t.hardcopy_count, t.hardcopy_default, names, codes, count, result);
  } else if (word == "DEVICE-NAME") {
    filter_table();
    count = 0;
    result = -3;
    if (names.empty() || codes.empty()) return;
    fill_text(names[0], "UNKNOWN");
    if (const std::int32_t at = find_code(t.display, t.display_count, codes[0]); at != 0) {
      fill_text(names[0], t.display[static_cast<std::size_t>(at - 1)].name);
      result = 1;
    } else if (const std::int32_t hc = find_code(t.hardcopy, t.hardcopy_count, codes[0]); hc != 0) {
      fill_text(names[0], t.hardcopy[static_cast<std::size_t>(hc - 1)].name);
      result = 2;
    }
    if (result > 0) count = 1;
  } else {
    result = -99;
  }
}

void ACTDEV(std::int32_t code) {
  PictureState& s = picture_state();
  const std::int32_t t = type_of(code);
  bool placed = false;
  bool room = false;
  for (std::int32_t i = 1; i <= 4; ++i) {
    const DeviceSlot& slot = s.slot[static_cast<std::size_t>(i)];
    if (slot.state == kFree || slot.state == kCurrentNotOpen) room = true;
    if (slot.state != kFree && type_of(slot.code) == t) placed = room = true;
  }
  if (!room) {
    picture_message(-1012, 4);
    return;
  }
  // A device of this type already in a slot keeps that slot; a slot that
  // was made current but never opened is then given up.
  for (std::int32_t i = 1; i <= 4; ++i) {
    DeviceSlot& slot = s.slot[static_cast<std::size_t>(i)];
    const bool same = slot.state != kFree && type_of(slot.code) == t;
    if (same && (slot.state == kCurrentNotOpen || slot.state == kCurrentOpen)) {
      slot.code = code;
      return;
    }
    if (same && slot.state == kOpen) {
      slot.state = kCurrentOpen;
      slot.code = code;
    } else if (slot.state == kCurrentOpen) {
      slot.state = kOpen;
    } else if (slot.state == kCurrentNotOpen) {
      if (!placed) {
        slot.code = code;
        placed = true;
      } else {
        slot = DeviceSlot{};
      }
    } else if (slot.state == kFree && !placed) {
      slot.code = code;
      slot.state = kCurrentNotOpen;
      placed = true;
    }
  }
}

std::int32_t IGDEV() {
  const std::int32_t i = first_current_slot();
  if (i == 0) picture_fault(-1013, "IGDEV");
  return picture_state().slot[static_cast<std::size_t>(i)].code;
}

void RELDEV(std::int32_t code) {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  for (std::int32_t i = 1; i <= 4; ++i) {
    DeviceSlot& slot = s.slot[static_cast<std::size_t>(i)];
    if (slot.state != kOpen && slot.state != kCurrentOpen) continue;
    if (code != 0 && type_of(slot.code) != type_of(code)) continue;
    if (k.device_open(slot.code)) k.RLSDEV(slot.code);
    slot = DeviceSlot{};
    if (s.current == i) s.current = 0;
  }
}

void INIDEV(std::int32_t) {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  if (k.last_error() == 23) k.clear_last_error();
  const std::int32_t entry = s.current;
  float previous = 0.0f;
  bool has_previous = false;
  for (;;) {
    const std::int32_t index = first_current_slot();
    if (index == 0) picture_fault(-1013, "INIDEV");
    DeviceSlot& slot = s.slot[static_cast<std::size_t>(index)];
    has_previous = previous_size(slot.code, previous);
    if (slot.state == kCurrentNotOpen) {
      if (open_slot(index, entry)) break;
      continue;
    }
    if (type_of(slot.code) == kWindows && s.pending_resize == 1) {
      const auto& r = s.display_rect;
      k.RSZDWI(1, r[1] - r[0], r[3] - r[2], 0);
      k.MOVDWI(1, r[0], r[2], 0, 4);
      s.pending_resize = 0;
      continue;
    }
    k.SELDEV(type_of(slot.code));
    if (index != s.current) {
      ICLTAB(0, slot.colour_type);
      s.current = index;
    }
    break;
  }
  const bool second_dummy = s.slot[static_cast<std::size_t>(s.current)].code == kDummySecond;
  if (!(entry != 0 && second_dummy)) {
    std::array<std::int32_t, 16> idata{};
    k.DATDEV(idata, 16, {}, 0);
    // A device without retained segments keeps the slot windows of the
    // display, unless no display has given them yet.
    std::array<float, 4> w{};
    GETWIN(1, w);
    const bool unset = !(w[1] > w[0] && w[3] > w[2]);
    if (idata[15] == 0 || idata[15] == 2 || unset) VPTWIN();
    SCLPIC();
  }
  s.char_factor = 1.0f;
  if (has_previous) {
    std::array<float, 4> data{};
    DEVDAT(data);
    s.char_factor = data[3] / previous;
  }
}

void DEVDAT(std::array<float, 4>& values) { grax().DATDEV({}, 0, values, 4); }

void VPTWIN() {
  PictureState& s = picture_state();
  std::array<float, 4> data{};
  DEVDAT(data);
  const float w = data[0] > 3.0f ? 1.0f : data[0];
  const float h = data[1] > 3.0f ? 1.0f : data[1];
  const float m = s.length_tol;
  const float d = w - h;
  const std::array<std::array<float, 4>, 7> windows = {{
      {m + d, m, w - m, h - m},
      {m, m, w / 2, w / 2},
      {w / 2, m, w - m, w / 2},
      {d, h / 2, w - h / 2, h - m},
      {w - h / 2, h / 2, w - m, h - m},
      {d, m, w - h / 2, h / 2},
      {w - h / 2, m, w - m, h / 2},
  }};
  for (std::int32_t i = 1; i <= PictureState::kSlots; ++i) {
    const auto& r = windows[static_cast<std::size_t>(i <= 7 ? i - 1 : i - 8)];
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    v.window[0] = r[0];
    v.window[1] = r[1];
    v.window[3] = r[2];
    v.window[4] = r[3];
    VPTBOX(i);
  }
}

void SCLPIC() {
  PictureState& s = picture_state();
  std::array<float, 4> w{};
  GETWIN(1, w);
  const float d = std::max(std::fabs(w[1] - w[0]), std::fabs(w[3] - w[2]));
  if (!(d > 0.0f)) picture_fault(-1001, "SCLPIC");
  s.length_tol = d * s.length_tol_factor;
  s.point_tol = d * s.point_tol_factor;
}

}  // namespace blm
