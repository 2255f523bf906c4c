// The node, element and joint pictures, and the loads of the load case on
// display.
//
// Tag digit 2 of nodes and elements marks what DISPLAY selected; the joint
// picture marks its elements and its joint node in digit 1. The drawing
// options are filled before every pass; the node and element pictures
// start them afresh, the joint picture overwrites only its own.
#include "drawing/pictures.h"

#include <array>
#include <cmath>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "drawing/drawer_hooks.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "picture/colours.h"
#include "picture/cycle.h"
#include "picture/devices.h"
#include "picture/hardcopy.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "picture/views.h"
#include "picture/zoom.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Draws the model by marking items with tag digits, fitting the views to the marked nodes, filling
// the drawing options and handing a drawing function to draw_piecewise. That function repeats the
// drawing over smaller zoom pieces while the kernel reports errors, and lays the loads over each
// piece. Loads take two passes over the marked items, one to find the largest value and one to
// draw against it. Drawers are reached through the hooks of drawers(), and the display settings
// come from the shared command state.
constexpr std::int32_t kNodeType = 10;
constexpr std::int32_t kElementType = 20;
constexpr std::int32_t kDisplayDigit = 2;
constexpr std::int32_t kJointDigit = 1;

bool aborted() { return TRMNAT() != 0; }

// Levels of the zoom path below the whole picture.
std::int32_t path_depth() {
  std::int32_t depth = 0;
  for (std::int32_t p = picture_state().zoom_path; p > 0; p /= 5) ++depth;
  return depth;
}

// Fits every view to the nodes whose tag digit 2 is 1, when the picture
// module asks for it.
void fit_to_marked_nodes() {
  if (GETPKD() == 0) return;
  std::array<float, 6> box{};
  drawers().NODBOX(kDisplayDigit, 1, box);
  const float dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
  const float d = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f);
  const std::array<float, 3> centre = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2,
                                       (box[2] + box[5]) / 2};
  for (std::int32_t v = 1; v <= NUMVPT(); ++v) SCLTRN(1.1f * d, centre, v);
  SETPKD(0);
}

// Option 8: 2 with presentation, else 1 with hidden lines, else 0.
std::int32_t hidden_state() { return IGPRS() != 0 ? 2 : IGHID() != 0 ? 1 : 0; }

}  // namespace

// CONTENT runs once per piece, so it must be repeatable and set whatever options it depends on.
// The kernel error is cleared before each run, so that an error found afterwards belongs to this
// piece alone.
void draw_piecewise(const std::function<void()>& content, bool with_loads) {
  const std::int32_t device = IGDEV();
  const std::int32_t hidden = IGHID();
  // The loads are symbols over the model. With hidden lines the model goes
  // to the hidden-line store first and only its visible part reaches the
  // device: the loads follow that, straight onto the device.
  const auto loads = [with_loads] {
    if (!with_loads) return;
    const DisplayState& d = command_state().display;
    if (d.load_case != 0) DRWLCL();
  };
  HIDPIC(hidden);
  CLRGER();
  content();
  drawers().PCKOPT(1);
  bool reported = false;
  while (!aborted()) {
    // Without hidden lines the loads go in before the error is read, so an error they cause also
    // splits the piece.
    if (hidden == 0) {
      loads();
      if (aborted()) return;
    }
    std::int32_t error = 0;
    IGGERR(error);
    // Smaller pieces do not help a plot file that cannot be written.
    if (error != 0 && plot_file_failure() != 0) return;
    std::int32_t top = 0;
    // A failed piece is cut further only above the deepest level. At level 3 it is accepted as it
    // stands and the path moves on, which is what makes the loop end.
    if (error != 0 && path_depth() < kDeepestPiece) {
      ZOMPTH(0, 1, top);
    } else {
      if (error != 0 && !reported) {
        MSGPUT("GRAPHICS ERROR $$$$ AGAIN AND AGAIN: A PART OF THE PICTURE IS NOT DRAWN");
        MSGINT(error);
        MSGUSE(3);
        reported = true;
      }
      NEWPIC(device, hidden);
      if (hidden != 0) {
        loads();
        if (aborted()) return;
      }
      ZOMPTH(0, 0, top);
    }
    // Back at the top of the path, every piece has been dealt with.
    if (top != 0) return;
    ZOMWIN(1);
    HIDPIC(hidden);
    CLRGER();
    content();
    drawers().PCKOPT(1);
  }
}

namespace {

// DWNPIC and DWEPIC.
void model_picture(bool node_symbols) {
  std::int32_t top = 0;
  ZOMPTH(1, 0, top);
  const DrawMatrix t = kUnitTransform;
  fit_to_marked_nodes();
  const float shrink = real_item(ctl::kShrinkFactor);
  const std::int32_t simple = int_item(ctl::kElementLineMode);
  const float symbol_size = real_item(ctl::kOneNodeSymbolSize);
  std::int32_t mode = 0, imode = 0;
  PICMOD(IGHID(), IGPRS(), simple != 0 ? 1 : 0, mode, imode);
  const DrawerHooks& d = drawers();
  // DWEINI runs once, ahead of the passes; option 8 must follow it because the restart would set
  // it back to 0.
  d.DWEINI(1.0e-35f, real_item(ctl::kUnitVectorTolerance), real_item(ctl::kFootprintTolerance));
  d.DWESIN(8, hidden_state());
  const auto content = [&] {
    if (node_symbols)
      d.DWNNSY(t, kDisplayDigit, 1, 1, real_item(ctl::kNodeSymbolSize), 0, 0.0f, 0, 0.0f, 0, 0, 0,
               GETIPP(8));
    d.DWESIN(1, kDisplayDigit);
    d.DWESIN(2, 1);
    d.DWESIN(3, 1);
    d.DWESIN(4, imode);
    d.DWESIN(5, GETIPP(4));
    // DWEINI carries option 15 over from the picture before, so it needs a value here.
    d.DWESIN(15, 3);
    d.DWESIN(6, 6);
    d.DWESIN(10, 1);
    d.DWESIN(11, int_item(ctl::kBeamPresentation));
    d.DWESIN(12, 0);
    d.DWESRE(52, symbol_size);
    d.DWESRE(51, shrink);
    d.DWETRN(t);
    d.DWEALL();
  };
  draw_piecewise(content, true);
}

}  // namespace

void DWNPIC() { model_picture(true); }

void DWEPIC() { model_picture(false); }

// The old marks in digit 1 are cleared on all nodes and elements first, or those of an earlier
// joint would be drawn too. There is no DWEINI here: options 7, 9, 13, 14 and 15, the real options
// and the tolerances keep what the last picture left.
void DWJPIC(std::int32_t joint) {
  const DrawMatrix t = kUnitTransform;
  for (std::int32_t n = GPTNXT(kNodeType, 1); n != NONEPT(); n = GPTNXT(kNodeType, n))
    PNODTG(n, kJointDigit, 0);
  PNODTG(joint, kJointDigit, 1);
  for (std::int32_t e = GPTNXT(kElementType, 1); e != NONEPT(); e = GPTNXT(kElementType, e))
    PELTG(e, kJointDigit, 0);
  std::int32_t connected = 0;
  GNODID(joint, 202, connected);
  for (std::int32_t i = 1; i <= connected; ++i) {
    std::int32_t element = NONEPT();
    GNODIP(joint, i, 22, element);
    if (element != NONEPT()) PELTG(element, kJointDigit, 1);
  }
  const DrawerHooks& d = drawers();
  // Has to come after the elements are marked and before the fit, since the fit reads digit 2 of
  // the nodes.
  d.SNODEL(2, kDisplayDigit, 1, kJointDigit, 1);
  fit_to_marked_nodes();
  std::int32_t mode = 0, imode = 0;
  PICMOD(IGHID(), IGPRS(), 0, mode, imode);
  d.DWESIN(8, hidden_state());
  const auto content = [&] {
    d.DWESIN(1, kJointDigit);
    d.DWESIN(2, 1);
    d.DWESIN(3, 1);
    d.DWESIN(4, imode);
    d.DWESIN(5, GETIPP(4));
    d.DWESIN(6, 6);
    d.DWESIN(10, 1);
    d.DWESIN(11, 22);
    d.DWESIN(12, 1);
    d.DWETRN(t);
    d.DWEALL();
  };
  draw_piecewise(content, false);
}

// Load types other than 1, 2 and 3 draw nothing.
void DRWLCL() {
  const DisplayState& d = command_state().display;
  if (d.load_case == 0 || d.load_type == 0) return;
  const std::array<std::int32_t, 1> colour = {GETIPP(17)};
  DRWVLC(colour, 1);
  if (d.load_type == 1)
    DRWNLS();
  else if (d.load_type == 2 || d.load_type == 3)
    DRWELS();
}

// Forces only. Every marked node is measured before the first is drawn, so that all arrows share
// one scale.
void DRWNLS() {
  const DisplayState& d = command_state().display;
  if (d.load_type != 1) return;
  const float arrow = real_item(ctl::kLoadArrowSize);
  SETCHS(real_item(ctl::kLoadValueSize));
  const std::int32_t presentation = int_item(ctl::kLoadPresentation);
  const std::int32_t colour = GETIPP(17);
  const DrawerHooks& h = drawers();
  const auto marked = [](std::int32_t node) {
    std::int32_t digit = 0;
    GNODTG(node, kDisplayDigit, digit);
    return digit == 1;
  };
  float largest = 0.0f;
  for (std::int32_t n = GPTNXT(kNodeType, 1); n != NONEPT(); n = GPTNXT(kNodeType, n)) {
    if (!marked(n)) continue;
    float v = 0.0f;
    h.NLDMAG(n, 3, d.load_case, 0, v);
    if (v > largest) largest = v;
  }
  for (std::int32_t n = GPTNXT(kNodeType, 1); n != NONEPT(); n = GPTNXT(kNodeType, n)) {
    if (!marked(n)) continue;
    h.OPNSEG();
    SETCOL(colour);
    // Presentation 3 draws both forms in the same segment; 1 and 2 draw one each.
    if (presentation == 2 || presentation == 3)
      h.NLDPIC(n, 2, 3, d.load_case, largest, arrow, 5, 1);
    if (presentation == 1 || presentation == 3)
      h.NLDPIC(n, 1, 3, d.load_case, largest, arrow, 5, 1);
    h.CLSSEG();
  }
}

// Works as DRWNLS does, but on marked elements whose item 203 is 2. Load type 2 asks the drawers
// for kind 9, type 3 for kind 4.
void DRWELS() {
  const DisplayState& d = command_state().display;
  if (d.load_type != 2 && d.load_type != 3) return;
  const std::int32_t kind = d.load_type == 2 ? 9 : 4;
  const float arrow = real_item(ctl::kLoadArrowSize);
  SETCHS(real_item(ctl::kLoadValueSize));
  const float shrink = real_item(ctl::kShrinkFactor);
  const float tolerance = real_item(ctl::kUnitVectorTolerance) / 100.0f;
  const std::int32_t presentation = int_item(ctl::kLoadPresentation);
  const std::int32_t colour = GETIPP(17);
  const DrawerHooks& h = drawers();
  const auto shown = [](std::int32_t element) {
    std::int32_t kind_of = 0, digit = 0;
    GELIDT(element, 203, kind_of);
    if (kind_of != 2) return false;
    GELTG(element, kDisplayDigit, digit);
    return digit == 1;
  };
  float largest = 0.0f;
  for (std::int32_t e = GPTNXT(kElementType, 1); e != NONEPT(); e = GPTNXT(kElementType, e)) {
    if (shown(e)) {
      float v = 0.0f;
      h.ELDMAX(e, kind, d.load_case, 0, v);
      if (v > largest) largest = v;
    }
    if (aborted()) return;
  }
  for (std::int32_t e = GPTNXT(kElementType, 1); e != NONEPT(); e = GPTNXT(kElementType, e)) {
    if (shown(e)) {
      h.OPNSEG();
      SETCOL(colour);
      if (presentation == 2 || presentation == 3)
        h.DRWELD(e, 4, kind, d.load_case, largest, arrow, shrink, 1.0f, 1, 0, 5, 1, tolerance);
      if (presentation == 1 || presentation == 3)
        h.DRWELD(e, 1, kind, d.load_case, largest, arrow, shrink, 1.0f, 1, 0, 5, 1, tolerance);
      h.CLSSEG();
    }
    // Tested after CLSSEG, so an abort leaves no segment open.
    if (aborted()) return;
  }
}

}  // namespace blm
