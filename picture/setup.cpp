// Start-up and defaults of the picture module, the picture parameter block
// and the picture flags.
#include "picture/setup.h"

#include <algorithm>

#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/picmsg.h"
#include "picture/state.h"
#include "picture/views.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Holds the one picture state that picture_state() hands out by reference, and sets it up. PICINI
// clears it, has PICDEF fill in the defaults, then lays the caller's device, parameters and eye
// directions over them, and last gets a kernel buffer and selects it. The other functions mostly
// read or write single fields, with numbered parameters going through one index check. The last
// graphics error is kept by the kernel, not in this state.
PictureState g_state;

constexpr std::string_view kTitle = "KUVRA Graphics";
// Words of the picture buffer's primary area and of each extension, and
// the number of extensions.
constexpr std::int32_t kBufferSize = 40000;
constexpr std::int32_t kBufferExtensions = 10;

// Pads with blanks and cuts text longer than the field. No end mark is written, so a reader needs
// the length from elsewhere.
template <std::size_t N>
void put_text(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

// Turns a 1-based parameter number into an array index: 1 gives 0, 25 gives 24. The range check
// has to end the run first, because 0 would wrap to a huge unsigned index.
std::size_t parameter(std::int32_t index, std::string_view routine) {
  if (index < 1 || index > 25) {
    MSGPUT("PICTURE PARAMETER INDEX $$$$$$ OUTSIDE 1 TO 25");
    MSGINT(index);
    MSGSYS(routine);
  }
  return static_cast<std::size_t>(index - 1);
}

// The picture buffer of the module: made once for the life of the kernel
// (a start-up after the kernel was started again makes a new one) and
// selected.
void start_buffer(PictureState& s) {
  // Kept outside PictureState because PICINI replaces the whole state. A repeated start-up would
  // otherwise lose the number and allocate another buffer.
  static std::int32_t made = 0;
  const KernelPort& k = grax();
  // The kernel is asked each time, as a number from before a kernel restart no longer names a
  // buffer.
  if (!k.buffer_known(made)) {
    made = 0;
    k.ALOBUF(kBufferSize, kBufferSize, kBufferExtensions, made);
  }
  s.picture_buffer = made;
  if (made != 0) k.SELBUF(made);
}

}  // namespace

PictureState& picture_state() { return g_state; }

void PICINI(std::int32_t device, std::span<const float> eyes, std::span<const std::int32_t> ints,
            std::span<const std::int32_t> styles, std::span<const std::int32_t> axes,
            std::span<const float> reals, std::int32_t views) {
  // The command input names its terminal unit before the picture module
  // starts; a fresh state must not forget it.
  const std::int32_t terminal_unit = g_state.window.request.terminal_unit;
  g_state = PictureState{};
  g_state.window.request.terminal_unit = terminal_unit;
  PICDEF(styles, views);
  PictureState& s = g_state;
  s.slot[1].code = device;
  // Must follow PICDEF, which resets slots 2 to 4 whole and would wipe these codes.
  for (int k = 2; k <= 4; ++k) s.slot[static_cast<std::size_t>(k)].code = -1;
  s.drawing_slot = 1;
  // At most 25 values are taken. A shorter list leaves the remaining parameters as the fresh state
  // has them.
  std::copy_n(ints.begin(), std::min<std::size_t>(ints.size(), 25), s.params.ints.begin());
  std::copy_n(reals.begin(), std::min<std::size_t>(reals.size(), 25), s.params.reals.begin());
  VIEINI(eyes, axes, views);
  start_buffer(s);
}

void PICDEF(std::span<const std::int32_t> styles, std::int32_t views) {
  PictureState& s = g_state;
  const KernelPort& k = grax();
  s.control_chars = {10, 8, 127, 13, 9};
  s.interaction_on = 0;
  s.menu_rows = {0, 1};

  // Checked before the count is used to index the view slots below.
  if (views != 1 && views != 2 && views != 4) picture_fault(-2003, "PICDEF");
  s.views = views;
  for (std::int32_t i = 1; i <= views; ++i) {
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    v = ViewSlot{};
    // Views are numbered from 1 and only view 1 starts active; EXTVIS passes over the inactive
    // ones.
    v.active = v.selected = i == 1 ? 1 : 0;
  }

  s.length_tol_factor = 0.001f;
  s.point_tol_factor = 1e-8f;
  s.length_tol = 0.001f;
  s.point_tol = 1e-8f;

  s.slot[0].interaction = 1;
  s.hardcopy_colour = 0;
  s.orientation = 1;
  s.paper_width = 210;
  s.paper_height = 297;

  s.picture_kind = 1;
  s.slot[0].colour_count = 1;
  s.develop = 0;
  s.device_index.fill(-1);
  s.device_index[19] = 1;
  s.device_index[21] = 0;
  s.last_allocated = 1;

  // Every style is 1 first, so a list of three styles leaves the others at 1. Extra styles are
  // ignored.
  std::fill_n(s.line_styles.begin(), s.line_styles.size(), 1);
  std::copy_n(styles.begin(), std::min(styles.size(), s.line_styles.size()), s.line_styles.begin());
  for (int n = 2; n <= 4; ++n) s.slot[static_cast<std::size_t>(n)] = DeviceSlot{};
  // Slot 1 has only its state changed here, unlike slots 2 to 4, so a device code already in it
  // survives a call of PICDEF alone.
  s.slot[1].state = kCurrentNotOpen;
  s.current = 0;

  s.device_scale = 1.0f;
  s.zoom_path = 0;
  s.presentation = 0;
  s.hidden = 0;
  // The kernel holds this error, so a fresh picture state alone would not clear it.
  k.clear_last_error();
  s.pick_mode = 1;
  s.ratios = {0.5f, 0.7f};

  put_text(s.title, kTitle);
  // The field is padded with blanks, so the used length is kept beside it.
  s.title_length = static_cast<std::int32_t>(kTitle.size());

  s.escape = '@';
  // The kernel gets the same escape character as the state; change both together.
  k.CESCAP(s.escape);
  k.CLANG(1);

  s.display_rect = {30, 120, 5, 95};
  s.pending_resize = 0;

  CLRDEF();

  s.pick_lists = 0;
  s.panel_frame_colours = {23, 24, 22};
  s.panel_text_colour = 21;
  s.panel_dim_colour = 22;
  s.font = 1;
  k.CFONT(1);

  s.extent_empty = 1;
  s.layout_count = 0;
  for (LayoutWindow& w : s.layout) w = LayoutWindow{};
  put_text(s.selection_text, "");
  s.selection_state = 0;
  s.pending_delivery = 0;
}

void PICIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({"IMAJ", "KUVRA Picture Module", "7.1-02", " ", " ", "10-FEB-2004"}, tag,
                      description, version, field4, field5, date);
}

// Gives direct access to the block: writes through the reference take effect at once and skip the
// index check of the numbered accessors.
PictureParameters& picture_parameters() { return g_state.params; }

std::int32_t GETIPP(std::int32_t index) { return g_state.params.ints[parameter(index, "GETIPP")]; }
void SETIPR(std::int32_t index, std::int32_t value) {
  g_state.params.ints[parameter(index, "SETIPR")] = value;
}
float GETRPP(std::int32_t index) { return g_state.params.reals[parameter(index, "GETRPP")]; }
void PUTRPP(std::int32_t index, float value) {
  g_state.params.reals[parameter(index, "PUTRPP")] = value;
}

void SETHID(std::int32_t value) { g_state.hidden = value; }
std::int32_t IGHID() { return g_state.hidden; }
void SETPRS(std::int32_t value) { g_state.presentation = value; }
std::int32_t IGPRS() { return g_state.presentation; }
void SETPKD(std::int32_t value) { g_state.picture_kind = value; }
std::int32_t GETPKD() { return g_state.picture_kind; }

// VALUE works both ways: operation 1 only reads it, operation 2 overwrites it, and any other
// leaves it untouched.
void PICFLG(std::int32_t operation, std::int32_t& value) {
  if (operation == 1)
    g_state.update_switch = value;
  else if (operation == 2)
    value = g_state.update_switch;
}

void CLRGER() { grax().clear_last_error(); }
void IGGERR(std::int32_t& value) { value = grax().last_error(); }
void PICUPD() {}

}  // namespace blm
