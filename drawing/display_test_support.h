// Test support for the display commands: a new model on the concept
// fixture (node, element and concept builders, the terminal lines given,
// the command loop) with the picture module on a recording graphics kernel
// and recording model drawers. The selection marks and the box of the
// marked nodes are worked for real on the model, so that what DISPLAY
// selects can be seen in the tag digits; every other drawer only records
// its call.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "drawing/commands_install.h"
#include "drawing/display_state.h"
#include "drawing/drawer_hooks.h"
#include "jacket/concepts/concept_test_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "picture/install.h"
#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm::display_test {

using picture_test::Call;
using picture_test::fake;

// One drawer call: its name and its number arguments.
struct Drawn {
  std::string name;
  std::vector<float> v;
};

struct Recorder {
  std::vector<Drawn> calls;
  std::map<std::int32_t, float> node_loads;     // NLDMAG by node pointer
  std::map<std::int32_t, float> element_loads;  // ELDMAX by element pointer
  std::int32_t error_on_draw = 0;               // kernel error left by DWEALL
  std::int32_t errors_left = 0;                 // how many DWEALL calls leave it (-1 all)
  std::vector<std::array<float, 3>> eyes;       // eye direction of view 1 at each DWEALL
  std::vector<PicMatrix> views;                 // viewing matrix of view 1 at each DWEALL
};

inline Recorder& recorder() {
  static Recorder r;
  return r;
}

inline void note(std::string name, std::initializer_list<float> v = {}) {
  recorder().calls.push_back({std::move(name), std::vector<float>(v)});
}

inline std::int32_t digit_of_node(std::int32_t n, std::int32_t digit) {
  std::int32_t v = 0;
  GNODTG(n, digit, v);
  return v;
}

inline std::int32_t digit_of_element(std::int32_t e, std::int32_t digit) {
  std::int32_t v = 0;
  GELTG(e, digit, v);
  return v;
}

inline std::vector<std::int32_t> nodes_of_element(std::int32_t e) {
  std::array<std::int32_t, 27> nodes{};
  std::int32_t n = 0;
  GELBIP(e, 27, nodes.data(), n);
  return {nodes.begin(), nodes.begin() + n};
}

// The marks carried from nodes to elements (kind 1) or back (kind 2).
inline void marks(std::int32_t kind, std::int32_t nd, std::int32_t nv, std::int32_t ed,
                  std::int32_t ev) {
  note("SNODEL", {float(kind), float(nd), float(nv), float(ed), float(ev)});
  if (kind == 1) {
    for (std::int32_t e = GPTNXT(20, 1); e != NONEPT(); e = GPTNXT(20, e)) {
      PELTG(e, ed, 0);
      bool all = true;
      for (std::int32_t n : nodes_of_element(e))
        if (nd != 0 && digit_of_node(n, nd) != nv) all = false;
      if (all) PELTG(e, ed, ev);
    }
  } else {
    for (std::int32_t n = GPTNXT(10, 1); n != NONEPT(); n = GPTNXT(10, n)) PNODTG(n, nd, 0);
    for (std::int32_t e = GPTNXT(20, 1); e != NONEPT(); e = GPTNXT(20, e))
      if (ed == 0 || digit_of_element(e, ed) == ev)
        for (std::int32_t n : nodes_of_element(e)) PNODTG(n, nd, nv);
  }
}

inline void box_of(std::int32_t digit, std::int32_t value, std::array<float, 6>& box) {
  box.fill(0.0f);
  bool first = true;
  for (std::int32_t n = GPTNXT(10, 1); n != NONEPT(); n = GPTNXT(10, n)) {
    if (digit >= 1 && digit_of_node(n, digit) != value) continue;
    std::array<float, 3> p{};
    GNODXZ(n, p);
    for (std::size_t k = 0; k < 3; ++k) {
      if (first || p[k] < box[k]) box[k] = p[k];
      if (first || p[k] > box[k + 3]) box[k + 3] = p[k];
    }
    first = false;
  }
}

inline DrawerHooks recording_drawers() {
  DrawerHooks h;
  h.SNODEL = marks;
  h.NODBOX = box_of;
  h.DWEINI = [](float a, float b, float c) { note("DWEINI", {a, b, c}); };
  h.DWESIN = [](std::int32_t o, std::int32_t v) { note("DWESIN", {float(o), float(v)}); };
  h.DWESRE = [](std::int32_t o, float v) { note("DWESRE", {float(o), v}); };
  h.DWETRN = [](const DrawMatrix&) { note("DWETRN"); };
  h.DWEALL = [] {
    note("DWEALL");
    Recorder& r = recorder();
    std::array<float, 3> e{};
    GEYEDR(1, e);
    r.eyes.push_back(e);
    r.views.push_back(view_slot(1, "DWEALL").complete);
    if (r.errors_left != 0) {
      fake().last_error = r.error_on_draw;
      if (r.errors_left > 0) --r.errors_left;
    }
  };
  h.DRWNSY = [](const DrawMatrix&, std::int32_t d, std::int32_t v, std::int32_t s, float ss,
                std::int32_t b, float bs, std::int32_t n, float ns, std::int32_t, std::int32_t,
                std::int32_t c) {
    note("DRWNSY", {float(d), float(v), float(s), ss, float(b), bs, float(n), ns, float(c)});
  };
  h.DWNNSY = [](const DrawMatrix&, std::int32_t d, std::int32_t v, std::int32_t s, float ss,
                std::int32_t b, float, std::int32_t n, float, std::int32_t, std::int32_t,
                std::int32_t, std::int32_t colour) {
    note("DWNNSY", {float(d), float(v), float(s), ss, float(b), float(n), float(colour)});
  };
  h.DRWESY = [](const DrawMatrix&, std::int32_t d, std::int32_t v, std::int32_t n, float ns,
                std::int32_t s, float ss, std::int32_t m, float ms, std::int32_t) {
    note("DRWESY", {float(d), float(v), float(n), ns, float(s), ss, float(m), ms});
  };
  h.DRWORI = [](std::int32_t m, float s) { note("DRWORI", {float(m), s}); };
  h.DRWLOC = [](const DrawMatrix&, std::int32_t d, std::int32_t v, std::int32_t a, float s,
                float t) { note("DRWLOC", {float(d), float(v), float(a), s, t}); };
  h.DRWSEL = [](const DrawMatrix&, std::int32_t d, std::int32_t v, float shrink, std::int32_t lm,
                std::int32_t ps, std::int32_t lc, std::int32_t fc, std::int32_t fm,
                std::int32_t cm, float ss) {
    note("DRWSEL", {float(d), float(v), shrink, float(lm), float(ps), float(lc), float(fc),
                    float(fm), float(cm), ss});
  };
  h.NLDMAG = [](std::int32_t node, std::int32_t kind, std::int32_t lc, std::int32_t, float& m) {
    note("NLDMAG", {float(node), float(kind), float(lc)});
    const auto found = recorder().node_loads.find(node);
    m = found == recorder().node_loads.end() ? 0.0f : found->second;
  };
  h.NLDPIC = [](std::int32_t node, std::int32_t mode, std::int32_t kind, std::int32_t lc,
                float largest, float arrow, std::int32_t p, std::int32_t f) {
    note("NLDPIC", {float(node), float(mode), float(kind), float(lc), largest, arrow, float(p),
                    float(f)});
  };
  h.ELDMAX = [](std::int32_t e, std::int32_t kind, std::int32_t lc, std::int32_t, float& m) {
    note("ELDMAX", {float(e), float(kind), float(lc)});
    const auto found = recorder().element_loads.find(e);
    m = found == recorder().element_loads.end() ? 0.0f : found->second;
  };
  h.DRWELD = [](std::int32_t e, std::int32_t drawing, std::int32_t kind, std::int32_t lc,
                float largest, float arrow, float shrink, float es, std::int32_t ecc,
                std::int32_t, std::int32_t p, std::int32_t f, float t) {
    note("DRWELD", {float(e), float(drawing), float(kind), float(lc), largest, arrow, shrink, es,
                    float(ecc), float(p), float(f), t});
  };
  h.OPNSEG = [] { note("OPNSEG"); };
  h.CLSSEG = [] { note("CLSSEG"); };
  h.PCKOPT = [](std::int32_t o) { note("PCKOPT", {float(o)}); };
  return h;
}

class DisplayTest : public concept_test::ConceptTest {
 protected:
  void SetUp() override {
    concept_test::ConceptTest::SetUp();
    recorder() = Recorder{};
    fake() = picture_test::FakeKernel{};
    fake().devices[1].reals = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    fake().devices[72] = picture_test::screen_data();
    fake().devices[90] = picture_test::hardcopy_data();
    fake().devices[13] = picture_test::hardcopy_data();
    reset_kernel_port();
    install_kernel_port(picture_test::fake_port());
    reset_drawer_hooks();
    install_drawer_hooks(recording_drawers());
  }
  void TearDown() override {
    concept_test::ConceptTest::TearDown();
    reset_drawer_hooks();
    reset_kernel_port();
  }

  void install_hooks() override {
    concept_test::ConceptTest::install_hooks();
    install_picture();
    install_display_commands();
  }

  // A new model M whose terminal gives LINES; BEFORE builds the model; then
  // the command loop runs (LINES end with EXIT).
  template <class Before>
  void loop(std::vector<std::string> lines, Before before) {
    begin(std::move(lines));
    before();
    recorder().calls.clear();
    fake().calls.clear();
    MS5048(1);
  }

  // Nodes 1..4 of a square frame at z = 0 and 5..8 above at z = 10, beams
  // 1..4 up the legs and 5..8 round the top.
  static void frame() {
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    node(3, 10, 10, 0);
    node(4, 0, 10, 0);
    node(5, 0, 0, 10);
    node(6, 10, 0, 10);
    node(7, 10, 10, 10);
    node(8, 0, 10, 10);
    for (std::int32_t i = 1; i <= 4; ++i) element(15, i, i, i + 4);
    for (std::int32_t i = 1; i <= 4; ++i) element(15, 4 + i, 4 + i, 5 + i % 4);
  }

  // Drawer calls named NAME, in order.
  static std::vector<Drawn> drawn(std::string_view name) {
    std::vector<Drawn> out;
    for (const Drawn& d : recorder().calls)
      if (d.name == name) out.push_back(d);
    return out;
  }
  static std::size_t count(std::string_view name) { return drawn(name).size(); }
  // Kernel calls named NAME, in order.
  static std::vector<Call> kernel(std::string_view name) {
    std::vector<Call> out;
    for (const Call& c : fake().calls)
      if (c.name == name) out.push_back(c);
    return out;
  }

  static std::array<float, 3> eye() {
    std::array<float, 3> e{};
    GEYEDR(1, e);
    return e;
  }

  static const DisplayState& shown() { return command_state().display; }
};

// Whether A and B agree within TOL, saying both when not.
inline ::testing::AssertionResult near3(const std::array<float, 3>& a, const std::array<float, 3>& b,
                                        float tol = 1e-5f) {
  for (std::size_t k = 0; k < 3; ++k)
    if (std::fabs(a[k] - b[k]) > tol)
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs ("
                                           << b[0] << ", " << b[1] << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace blm::display_test
