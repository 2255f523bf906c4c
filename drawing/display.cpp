// DISPLAY, ADD-DISPLAY, RE-DISPLAY, ZOOM and ROTATE, and the start and
// content of a model picture.
//
// The eye-saved flag pairs a saved eye direction with the one change that
// must be undone: a plane display or a footprint saves the eye direction of
// view 1 once (a second one keeps the first saving); a node or element
// display without plane, or a joint display, gives it back and clears the
// flag; PLOT ALL does the same. Every eye change applies to all views.
//
// A command ends without drawing after an abort or a failed selection, and
// then leaves the display state as it was; the load case on display is
// cleared only by a DISPLAY or ADD-DISPLAY that goes through.
#include "drawing/display.h"

#include <cmath>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/program_seam.h"
#include "drawing/dialogue.h"
#include "drawing/display_state.h"
#include "drawing/drawer_hooks.h"
#include "drawing/pictures.h"
#include "jacket/joints/dwfoot.h"
#include "jacket/soil/soil.h"
#include "jacket/templates/templates.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/sets.h"
#include "picture/cycle.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/views.h"
#include "picture/zoom.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using display::aborted;
using display::ask;
using display::fetch;
using display::List;

constexpr std::int32_t kDisplayDigit = 2;

enum DisplayAlternative : std::int32_t {
  kNode = 1,
  kElement,
  kFootprint,
  kJoint,
  kMemberConcept,
  kPileConcept,
  kConcepts,
  kDisplayEnd
};
enum AddAlternative : std::int32_t { kLoad = 1, kSoilProfile, kAddEnd };

void eye_for_all(const std::array<float, 3>& eye) {
  for (std::int32_t v = 1; v <= NUMVPT(); ++v) PEYEDR(v, eye, 3);
}

void save_eye(DisplayState& d) {
  if (d.saved_eye_set != 0) return;
  std::array<float, 3> eye{};
  GEYEDR(1, eye);
  for (std::size_t k = 0; k < 3; ++k) d.saved_eye[k] = eye[k];
  d.saved_eye_set = 1;
}

void give_eye_back(DisplayState& d) {
  if (d.saved_eye_set == 0) return;
  eye_for_all({d.saved_eye[0], d.saved_eye[1], d.saved_eye[2]});
  d.saved_eye_set = 0;
}

void top_left_line() {
  std::array<float, 2> position = {-1.0f, 0.0f};
  PICLIN(position, 20);
}

// A node by its number, asked until it names a node; an unknown number is
// refused and asked again with END as a way out. False after END or an
// abort.
bool ask_node(std::int32_t& node) {
  List list = fetch(-142);
  fill_text(list.title, "Node no");
  bool first = true;
  std::int32_t typed = 0;
  for (;;) {
    ALTINT();
    if (first)
      DEFOFF();
    else
      PUTINT(typed);
    const std::int32_t answer = ask(list, 0);
    if (aborted() || answer != 0) return false;
    typed = GETINT();
    GIPNOD(typed, node);
    if (node != NONEPT()) return true;
    display::say("NODE $$$$$$$$ DOES NOT EXIST", typed, -1);
    NEWTRY(1);
    first = false;
  }
}

// The normal of the plane through the display state's plane nodes; false
// when they lie on one line.
bool plane_normal(const DisplayState& d, std::array<float, 3>& normal) {
  std::array<std::array<float, 3>, 3> p{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (d.plane_nodes[i] == NONEPT()) return false;
    GNODXZ(d.plane_nodes[i], p[i]);
  }
  std::array<float, 3> a{}, b{};
  for (std::size_t k = 0; k < 3; ++k) {
    a[k] = p[1][k] - p[0][k];
    b[k] = p[2][k] - p[0][k];
  }
  normal = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const float n = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  const float scale = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) *
                      std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  return n > 1.0e-5f * scale && n > 0.0f;
}

// NODE, ELEMENT and the concept alternatives: the selection into tag digit
// 2 and the display kind; false when the command ends without drawing.
bool selection(std::int32_t alternative, std::int32_t& kind, std::array<std::int32_t, 3>& plane) {
  std::int32_t count = 0, chosen = 0, status = 0;
  plane = {NONEPT(), NONEPT(), NONEPT()};
  if (alternative == kNode) {
    SELNOD(kDisplayDigit, count, chosen, plane, status);
    if (aborted() || status != 1) return false;
    kind = chosen == 4 ? 3 : 1;
    drawers().SNODEL(1, kDisplayDigit, 1, kDisplayDigit, 1);
    return true;
  }
  if (alternative == kElement) {
    SELELM(kDisplayDigit, count, chosen, plane, status);
    if (aborted() || status != 1) return false;
  } else {
    const std::int32_t concept_class = alternative - kMemberConcept + 1;
    SELCON(kDisplayDigit, concept_class, count, chosen, plane, status);
    if (aborted() || status < 0) return false;
  }
  kind = chosen == 4 ? 4 : 2;
  drawers().SNODEL(2, kDisplayDigit, 1, kDisplayDigit, 1);
  return true;
}

// The DISPLAY alternatives; false when nothing is to be drawn.
bool display_alternative(std::int32_t alternative, DisplayState& d, std::int32_t& done) {
  switch (alternative) {
    case kNode:
    case kElement:
    case kMemberConcept:
    case kPileConcept:
    case kConcepts: {
      std::int32_t kind = 0;
      std::array<std::int32_t, 3> plane{};
      if (!selection(alternative, kind, plane)) return false;
      if (kind == 3 || kind == 4) {
        DisplayState with_plane = d;
        for (std::size_t i = 0; i < 3; ++i) with_plane.plane_nodes[i] = plane[i];
        std::array<float, 3> normal{};
        if (!plane_normal(with_plane, normal)) {
          display::say("THE THREE PLANE NODES LIE ON ONE LINE: NO PLANE TO LOOK AT");
          return false;
        }
        for (std::size_t i = 0; i < 3; ++i) d.plane_nodes[i] = plane[i];
        save_eye(d);
        eye_for_all(normal);
      } else {
        give_eye_back(d);
      }
      done = 1;
      d.kind = kind;
      return true;
    }
    case kFootprint: {
      save_eye(d);
      eye_for_all({0.0f, 0.0f, 1.0f});
      const ProgramSeam& seam = program_seam();
      seam.PCKSTA(10, 1);
      std::int32_t node = NONEPT();
      const bool given = ask_node(node);
      seam.PCKSTA(10, 0);
      if (!given) return false;
      d.joint_node = node;
      d.kind = 5;
      return true;
    }
    case kJoint: {
      give_eye_back(d);
      std::int32_t node = NONEPT();
      if (!ask_node(node)) return false;
      d.joint_node = node;
      d.kind = 6;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void DISPCM(std::int32_t mode, std::int32_t& done) {
  std::int32_t top = 0;
  ZOMPTH(1, 0, top);
  const std::int32_t alternative = ask(mode == 2 ? -517 : -513);
  if (aborted()) return;
  DisplayState& d = command_state().display;
  bool draw = false;
  if (mode == 2) {
    if (alternative == kLoad) {
      std::int32_t load_case = 0;
      DEFOFF();
      NXTINT(load_case, 0, "Load case no");
      if (aborted()) return;
      const std::int32_t type = ask(-518);
      if (aborted()) return;
      d.load_case = load_case;
      d.load_type = type >= 1 && type <= 3 ? type : 0;
      draw = true;
    } else {
      d.load_case = 0;
      d.load_type = 0;
      if (alternative == kSoilProfile) {
        std::int32_t status = 0;
        ADDSOI(status);
      }
      return;
    }
  } else {
    const DisplayState before = d;
    draw = display_alternative(alternative, d, done);
    if (!draw && alternative != kDisplayEnd) {
      // Ended without drawing: only the eye direction stays as changed.
      const std::array<float, 3> eye = {d.saved_eye[0], d.saved_eye[1], d.saved_eye[2]};
      const std::int32_t eye_set = d.saved_eye_set;
      d = before;
      for (std::size_t k = 0; k < 3; ++k) d.saved_eye[k] = eye[k];
      d.saved_eye_set = eye_set;
      return;
    }
    d.load_case = 0;
    d.load_type = 0;
  }
  if (!draw) return;
  SETPKD(1);
  MODPIC();
  DRWSPC();
  top_left_line();
  PICUPD();
}

void REDISP(std::int32_t force) {
  std::int32_t on = 0;
  PICFLG(2, on);
  if (on == 0 && force == 0) return;
  MODPIC();
  DRWSPC();
  top_left_line();
  PICUPD();
}

void MODPIC() {
  display_commands_state().zoom_line = {0.0f, 1.0f};
  INIDEV(IGDEV());
  ZOMWIN(1);
  CLRPIC();
  std::int32_t unused = 0;
  DVLMOD(unused);
  DRWVPB();
  if (command_state().display.kind != 5) {
    VPTMRG();
    DRWAXS();
  }
}

void DRWSPC() {
  const DisplayState& d = command_state().display;
  switch (d.kind) {
    case 1:
    case 3:
      DWNPIC();
      break;
    case 2:
    case 4:
      DWEPIC();
      break;
    case 5:
      DWFOOT(d.joint_node, 0);
      break;
    case 6:
      DWJPIC(d.joint_node);
      break;
    default:
      return;
  }
  grax().CLICTL(0);
  DisplayCommandsState& st = display_commands_state();
  st.drawn = true;
  for (std::int32_t v = 1; v <= 10; ++v)
    st.drawn_views[static_cast<std::size_t>(v)] = view_slot(v, "DRWSPC").complete;
}

bool view_changed_since_drawn() {
  const DisplayCommandsState& st = display_commands_state();
  if (!st.drawn) return false;
  // A turn and its undoing leave rounding behind, not a change.
  for (std::int32_t v = 1; v <= 10; ++v) {
    const PicMatrix& drawn = st.drawn_views[static_cast<std::size_t>(v)];
    const PicMatrix& now = view_slot(v, "LABEL").complete;
    for (std::size_t k = 0; k < drawn.size(); ++k)
      if (std::fabs(drawn[k] - now[k]) > 1.0e-5f * (1.0f + std::fabs(drawn[k]))) return true;
  }
  return false;
}

void PCKICN(float x1, float x2, float y1, float y2, std::int32_t colour) {
  static constexpr float kX[8] = {0.20f, 0.22f, 0.26f, 0.30f, 0.80f, 0.78f, 0.74f, 0.70f};
  static constexpr float kY[8] = {0.0f, 0.2f, 0.6f, 1.0f, 0.0f, 0.2f, 0.6f, 1.0f};
  struct Stroke {
    std::int32_t point, mode;
  };
  static constexpr Stroke kStrokes[13] = {{1, 0}, {4, 1}, {8, 1}, {5, 1}, {2, 0}, {6, 1}, {3, 1},
                                          {7, 1}, {2, 1}, {3, 0}, {8, 4}, {4, 0}, {7, 4}};
  const KernelPort& k = grax();
  k.BGNPIC(1);
  k.COTIND(colour);
  k.LINWID(3.0f);
  for (const Stroke& s : kStrokes) {
    const auto i = static_cast<std::size_t>(s.point - 1);
    k.LINE(x1 + (x2 - x1) * kX[i], y1 + (y2 - y1) * kY[i], s.mode);
  }
  k.ENDPIC();
}

void ZOOMCM(std::int32_t picture_current) {
  std::int32_t top = 0;
  ZOMPTH(1, 0, top);
  std::int32_t on = 0;
  PICFLG(2, on);
  if (on == 0 && picture_current == 0) {
    display::message(607);
    return;
  }
  const std::int32_t answer = ask(-504);
  if (aborted()) return;
  std::int32_t status = 0;
  HAIRIN(answer == 2 ? 2 : 1, status);
  if (status == 0 && !aborted()) {
    REDISP(1);
    ZOMGRD();
    PICUPD();
  }
  PICLIN(display_commands_state().zoom_line, 20);
}

void ROTACM(std::int32_t& status) {
  status = 0;
  const std::int32_t axis = ask(-604);
  if (aborted()) return;
  const std::string text = display::prompt(-5203);
  float angle = 0.0f;
  for (;;) {
    NXTREA(angle, 30.0f, text);
    if (aborted()) return;
    if (angle >= -360.0f && angle <= 360.0f) break;
    display::refuse(319);
  }
  std::array<float, 9> r{};
  ROTMAT(axis >= 1 && axis <= 3 ? axis : 3, angle, r);
  for (std::int32_t v = 1; v <= NUMVPT(); ++v) ROTVIE(v, r, 1);
  REDISP(0);
}

}  // namespace blm
