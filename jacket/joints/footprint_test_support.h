// Test support for the gap eccentricities and the footprint picture: the
// tubular-joint fixture with the B-spline library set up as at start-up
// (its record types defined in the model file), a joint whose chord runs
// along global x, the closest distance of two footprints, and a recorder of
// what the picture was asked to draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_seam.h"
#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/joints/joint_test_support.h"
#include "jacket/upper_seam.h"
#include "modeldb/putget/schema.h"
#include "runtime/maths/maths.h"

namespace blm::footprint_test {

using joint_test::Vec;

// One call the picture received, with its arguments as numbers and text.
struct Call {
  std::string name;
  std::vector<float> args;
  std::string text;
};
inline std::vector<Call>& calls() {
  static std::vector<Call> c;
  return c;
}

class FootprintTest : public joint_test::JointTest {
 protected:
  void install_hooks() override {
    JointTest::install_hooks();
    install_bspline();
    ProgramSeam hooks;
    hooks.INITCC = INITCC;
    install_program_seam(hooks);
  }

  // The recorded calls go with their test: the next one, whichever it is,
  // starts without them.
  void TearDown() override {
    calls().clear();
    reset_jacket_upper_seam();
    reset_bspline_type_seam();
    reset_bspline_state();
    JointTest::TearDown();
  }

  // A new model with the joint node 1 at the origin and the chord, beam 1,
  // to node 2 at (10, 0, 0), PIPE section 1 of diameter 1.0; PIPE section 2
  // of diameter 0.4 for the braces.
  void joint(std::vector<std::string> lines = {}) {
    model_lines(std::move(lines));
    calls().clear();
    node(1, 0.0f, 0.0f, 0.0f);
    node(2, 10.0f, 0.0f, 0.0f);
    chord_section_ = pipe(1, 1.0f, 0.05f);
    brace_section_ = pipe(2, 0.4f, 0.02f);
    chord_ = beam(1, 1, 2, chord_section_);
  }

  // Brace NUMBER from the joint node to a new node NUMBER at FAR.
  std::int32_t brace(std::int32_t number, const Vec& far) {
    node(number, far[0], far[1], far[2]);
    return beam(number, 1, number, brace_section_);
  }

  // The closest distance of two footprints, searched to TAU as the gap
  // routine (G/2000) and the footprint picture (ZERO-GAP/2) search it.
  static float closest(std::int32_t a, std::int32_t b, float tau) {
    float a0 = 0.0f, a1 = 0.0f, b0 = 0.0f, b1 = 0.0f;
    GBSLIM(a, a0, a1);
    GBSLIM(b, b0, b1);
    float ta = a0, tb = b0;
    DISTBS(a, a0, a1, b, b0, b1, tau, 1.0e-35f, ta, tb);
    std::array<float, 3> p{}, q{};
    EVALBS(a, ta, 0, p);
    EVALBS(b, tb, 0, q);
    return VECDST(3, p.data(), q.data());
  }

  static std::array<float, 6> box_of(std::int32_t curve) {
    float t0 = 0.0f, t1 = 0.0f;
    GBSLIM(curve, t0, t1);
    std::array<float, 6> box{};
    DRAWBS(curve, t0, t1, 0, box);
    return box;
  }

  // Stored curves (type 3) in the model.
  static std::int32_t curve_count() {
    std::int32_t count = 0;
    ANTDAT(3, count);
    return count;
  }

  // Records every call of the footprint picture into calls().
  static void record_picture() {
    JacketUpperSeam s;
    s.MOVDRW = [](std::span<const float, 3> p, std::int32_t pen) {
      calls().push_back({"MOVDRW", {p[0], p[1], p[2], static_cast<float>(pen)}, ""});
    };
    s.BGNTRN = [] { calls().push_back({"BGNTRN", {}, ""}); };
    s.ENDTRN = [] { calls().push_back({"ENDTRN", {}, ""}); };
    s.IDEN = [] { calls().push_back({"IDEN", {}, ""}); };
    s.LINWID = [](float w) { calls().push_back({"LINWID", {w}, ""}); };
    s.CJUST = [](float h, float v) { calls().push_back({"CJUST", {h, v}, ""}); };
    s.CHARC = [](std::string_view t) { calls().push_back({"CHARC", {}, std::string(t)}); };
    s.DATCXC = [](std::string_view t, float& extent, float& second) {
      calls().push_back({"DATCXC", {}, std::string(t)});
      extent = static_cast<float>(t.size());
      second = 1.0f;
    };
    s.OPNSEG = [] { calls().push_back({"OPNSEG", {}, ""}); };
    s.CLSSEG = [] { calls().push_back({"CLSSEG", {}, ""}); };
    s.HILBGN = [](std::int32_t cls, std::int32_t item, std::int32_t one, std::int32_t colour,
                  std::int32_t three) {
      calls().push_back({"HILBGN",
                         {static_cast<float>(cls), static_cast<float>(item), static_cast<float>(one),
                          static_cast<float>(colour), static_cast<float>(three)},
                         ""});
    };
    s.HILEND = [] { calls().push_back({"HILEND", {}, ""}); };
    s.PBNAMN = [](std::int32_t cls, std::int32_t item, std::int32_t number, std::int32_t one) {
      calls().push_back({"PBNAMN",
                         {static_cast<float>(cls), static_cast<float>(item),
                          static_cast<float>(number), static_cast<float>(one)},
                         ""});
    };
    s.PBNAMC = [](std::int32_t cls, std::int32_t item, std::int32_t number, std::int32_t one) {
      calls().push_back({"PBNAMC",
                         {static_cast<float>(cls), static_cast<float>(item),
                          static_cast<float>(number), static_cast<float>(one)},
                         ""});
    };
    s.PBNEND = [] { calls().push_back({"PBNEND", {}, ""}); };
    s.PCKOPT = [](std::int32_t o) { calls().push_back({"PCKOPT", {static_cast<float>(o)}, ""}); };
    s.SETCOL = [](std::int32_t c) { calls().push_back({"SETCOL", {static_cast<float>(c)}, ""}); };
    s.SETCHS = [](float f) { calls().push_back({"SETCHS", {f}, ""}); };
    s.DRWBOX = [](float extent, std::int32_t lines, std::int32_t fill, std::int32_t frame,
                  std::int32_t corner, float x, float y) {
      calls().push_back({"DRWBOX",
                         {extent, static_cast<float>(lines), static_cast<float>(fill),
                          static_cast<float>(frame), static_cast<float>(corner), x, y},
                         ""});
    };
    s.FPTPID = [](std::int32_t, std::int32_t, float& x, float& y) {
      x = 7.0f;
      y = 8.0f;
    };
    s.CMPSCL = [](float size, std::int32_t view) {
      calls().push_back({"CMPSCL", {size, static_cast<float>(view)}, ""});
    };
    s.VPTTRN = [](std::int32_t view) { calls().push_back({"VPTTRN", {static_cast<float>(view)}, ""}); };
    s.view_window = [](std::int32_t, std::span<float, 6> w) {
      const float window[6] = {-2.0f, -1.0f, -5.0f, 6.0f, 4.0f, 5.0f};
      std::copy(window, window + 6, w.begin());
    };
    s.set_view_centre = [](std::int32_t view, std::span<const float, 3> c, float size) {
      calls().push_back({"VIEW", {static_cast<float>(view), c[0], c[1], c[2], size}, ""});
    };
    install_jacket_upper_seam(s);
  }

  // The calls named NAME, in order.
  static std::vector<Call> named(std::string_view name) {
    std::vector<Call> found;
    for (const Call& c : calls())
      if (c.name == name) found.push_back(c);
    return found;
  }

  std::int32_t chord_ = -1;
  std::int32_t chord_section_ = -1;
  std::int32_t brace_section_ = -1;
};

}  // namespace blm::footprint_test
