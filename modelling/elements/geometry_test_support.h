// Test support of the geometry, alignment and eccentricity tests: a fresh
// model opened as at start-up, and short ways to make nodes, elements and
// eccentricity records and to read them back.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_seam.h"
#include "control/main/program_test_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/upper_seam.h"

namespace blm::geomtest {

using Vec = std::array<float, 3>;

inline constexpr std::int32_t kBeam = 15;
inline constexpr std::int32_t kTruss = 10;
inline constexpr std::int32_t kSpring = 18;  // a one-node element
inline constexpr std::int32_t kCurvedBeam = 23;

// The alignment link of an element end.
struct LinkValues {
  std::int32_t partner, kind, line;
  bool operator==(const LinkValues&) const = default;
};

inline void PrintTo(const LinkValues& l, std::ostream* os) {
  *os << "{" << l.partner << ", " << l.kind << ", " << l.line << "}";
}

inline const LinkValues kNoLink{NONEPT(), 0, 0};

// Last state set for the ELEMENT pick item.
inline std::int32_t& element_pick() {
  static std::int32_t state = 0;
  return state;
}

class ModelTest : public program_test::ProgramTest {
 protected:
  void install_hooks() override {
    element_pick() = 0;
    ProgramSeam hooks;
    hooks.PCKSTA = [](std::int32_t id, std::int32_t state) {
      if (id == 20) element_pick() = state;
    };
    install_program_seam(hooks);
  }

  void SetUp() override {
    ProgramTest::SetUp();
    reset_upper_seam();
  }
  void TearDown() override {
    reset_upper_seam();
    ProgramTest::TearDown();
  }

  // Opens a new model with the terminal giving LINES.
  void open(std::vector<std::string> lines = {}) {
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
  }

  static std::int32_t node(std::int32_t number, float x, float y, float z) {
    const Vec xyz{x, y, z};
    std::int32_t pointer = NONEPT(), status = -99;
    NEWNDN(number, xyz, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Element NUMBER of TYPE on the nodes (pointers) given.
  static std::int32_t element(std::int32_t number, std::initializer_list<std::int32_t> nodes,
                              std::int32_t type = kBeam) {
    const std::vector<std::int32_t> list(nodes);
    std::int32_t pointer = NONEPT(), status = -99;
    NEWELB(type, number, 1, list.data(), static_cast<std::int32_t>(list.size()), pointer,
           status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // A record NUMBER of KIND with offset V, linked at END of ELEMENT (when
  // ELEMENT is not null).
  static std::int32_t eccentricity(std::int32_t number, std::int32_t kind, const Vec& v,
                                   std::int32_t element = NONEPT(), std::int32_t end = 1,
                                   std::int32_t ref_element = NONEPT(),
                                   std::int32_t ref_transformation = NONEPT()) {
    const std::array<float, 6> values{v[0], v[1], v[2], 0.0f, 0.0f, 0.0f};
    std::int32_t pointer = NONEPT(), status = -99;
    NEWECC(number, kind, ref_element, ref_transformation, values, pointer, status);
    EXPECT_EQ(status, 0);
    if (element != NONEPT()) PELIP(element, end, 9, pointer);
    return pointer;
  }

  static void set_zvector(std::int32_t element, std::int32_t k, const Vec& z) {
    PELZVC(element, k, z);
  }

  static Vec zvector(std::int32_t element, std::int32_t k) {
    Vec z{};
    GELZVC(element, k, z);
    return z;
  }

  static LinkValues link(std::int32_t e, std::int32_t end) {
    LinkValues l{0, 0, 0};
    GELXTR(e, end, l.partner, l.kind, l.line);
    return l;
  }

  // Links E1 at END1 and E2 at END2 as a pair on LINE.
  static void pair(std::int32_t e1, std::int32_t end1, std::int32_t e2, std::int32_t end2,
                   std::int32_t line = 1) {
    PELXTR(e1, end1, e2, 1, line);
    PELXTR(e2, end2, e1, 1, line);
  }

  static Vec coords(std::int32_t node) {
    Vec p{};
    GNODXZ(node, p);
    return p;
  }

  static std::array<float, 6> ecc_vector(std::int32_t ecc) {
    std::int32_t number = 0, kind = 0, l1 = 0, l2 = 0;
    std::array<float, 6> v{};
    GECCP(ecc, number, kind, l1, l2, v);
    return v;
  }

  static std::int32_t ecc_at(std::int32_t element, std::int32_t end) {
    std::int32_t pointer = NONEPT();
    GELIP(element, end, 9, pointer);
    return pointer;
  }
};

// Each component of A within TOL of the one of B.
inline ::testing::AssertionResult near(std::span<const float> a, std::span<const float> b,
                                       float tol = 1e-5f) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(std::fabs(a[i] - b[i]) <= tol))
      return ::testing::AssertionFailure()
             << "component " << i << ": " << a[i] << " vs " << b[i];
  return ::testing::AssertionSuccess();
}

// True when a message window line holds TEXT.
inline bool said(std::string_view text) {
  return program_test::has_line(cmdin_test::window().lines, text);
}

// Number of message window lines holding TEXT.
inline std::size_t times_said(std::string_view text) {
  std::size_t n = 0;
  for (const std::string& line : cmdin_test::window().lines)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

inline ::testing::AssertionResult near3(const Vec& a, const Vec& b, float tol = 1e-5f) {
  return near(a, b, tol);
}

}  // namespace blm::geomtest
