// Test support of the tubular-joint tests: a new model whose terminal gives
// the lines of the test (the element commands' fixture), PIPE sections, pipe
// beams between numbered nodes, member concepts made straight through the
// put/get routines, end offsets, and closeness checks.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_test_support.h"

namespace blm::joint_test {

using Vec = std::array<float, 3>;

inline constexpr std::int32_t kBeam = 15;
inline constexpr std::int32_t kTruss = 10;

inline bool near(float a, float b, float tol = 1.0e-4f) { return std::fabs(a - b) <= tol; }

inline ::testing::AssertionResult near3(const Vec& a, const Vec& b, float tol = 1.0e-4f) {
  for (std::size_t k = 0; k < 3; ++k)
    if (!near(a[k], b[k], tol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2]
                                           << ") differs from (" << b[0] << ", " << b[1]
                                           << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

class JointTest : public elem_test::ElementTest {
 protected:
  // A PIPE section NUMBER of outer diameter D and wall thickness T (shear
  // factors 1.0).
  static std::int32_t pipe(std::int32_t number, float d, float t) {
    std::array<float, 29> p{};
    p[24] = d - 2.0f * t;
    p[25] = d;
    p[26] = t;
    p[27] = 1.0f;
    p[28] = 1.0f;
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWSCT(number, 2, 0, p.data(), 29, pointer, status);
    EXPECT_EQ(status, 0) << "pipe " << number;
    return pointer;
  }

  // A section of another kind (an I profile).
  static std::int32_t i_section(std::int32_t number) {
    std::array<float, 32> p{};
    p[0] = 1.0f;
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWSCT(number, 3, 0, p.data(), 32, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // A beam NUMBER from node A to node B with SECTION at both ends (none for
  // the null pointer).
  static std::int32_t beam(std::int32_t number, std::int32_t a, std::int32_t b,
                           std::int32_t section, std::int32_t type = kBeam) {
    const std::int32_t e = element(type, number, a, b);
    if (section != NONEPT()) {
      PELIP(e, 1, 8, section);
      PELIP(e, 2, 8, section);
    }
    return e;
  }

  // Offset V (global, kind 1) at END of ELEMENT.
  static void offset(std::int32_t element, std::int32_t end, const Vec& v) {
    static std::int32_t number = 0;
    const std::array<float, 6> values{v[0], v[1], v[2], 0.0f, 0.0f, 0.0f};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWECC(++number + 1000, 1, NONEPT(), NONEPT(), values, pointer, status);
    EXPECT_EQ(status, 0);
    PELIP(element, end, 9, pointer);
  }

  // The first three values of the record at END of ELEMENT (zeros: none).
  static Vec offset_of(std::int32_t element, std::int32_t end) {
    return joint::stored_offset(element, end);
  }

  static bool has_offset(std::int32_t element, std::int32_t end) {
    std::int32_t pointer = NONEPT();
    GELIP(element, end, 9, pointer);
    return pointer != NONEPT();
  }

  static std::int32_t ecc_count() {
    std::int32_t n = 0;
    NUMECC(n);
    return n;
  }

  // A virtual array of POINTERS; its database pointer.
  static std::int32_t array_of(std::vector<std::int32_t> pointers) {
    std::int32_t handle = 0, status = 0;
    FIXARR(230, NONEPT(), handle, status);
    EXPECT_EQ(status, 0);
    for (std::size_t i = 0; i < pointers.size(); ++i) {
      PUPARR(handle, static_cast<std::int32_t>(i + 1), pointers[i], status);
      EXPECT_EQ(status, 0);
    }
    std::int32_t array = NONEPT();
    RELARR(array, handle, status);
    EXPECT_EQ(status, 0);
    return array;
  }

  // A member concept over ELEMENTS (in chain order) between nodes A and B
  // whose segments have the given ROLES (1 stub, 2 can, 3 cone, 4 plain),
  // with joints at A and B. The member's pointer.
  static std::int32_t member(std::vector<std::int32_t> elements, std::vector<std::int32_t> roles,
                             std::int32_t a, std::int32_t b) {
    const std::int32_t n = static_cast<std::int32_t>(elements.size());
    std::int32_t status = 0;
    std::int32_t concept_record = NONEPT();
    NEWSCO(0, NONEPT(), 3, 0, NONEPT(), NONEPT(), NONEPT(), n, 2, array_of(elements),
           array_of({a, b}), concept_record, status);
    EXPECT_EQ(status, 0);
    std::vector<std::int32_t> segments, joints;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      std::int32_t segment = NONEPT();
      NEWSCO(-1, NONEPT(), 2, roles[i], concept_record, NONEPT(), NONEPT(), 1, 0,
             array_of({elements[i]}), NONEPT(), segment, status);
      EXPECT_EQ(status, 0);
      segments.push_back(segment);
    }
    for (std::int32_t node : {a, b}) {
      std::int32_t j = NONEPT();
      NEWSCO(-1, NONEPT(), 1, 0, NONEPT(), NONEPT(), NONEPT(), 0, 1, NONEPT(), array_of({node}),
             j, status);
      EXPECT_EQ(status, 0);
      joints.push_back(j);
    }
    PDSCO1(concept_record, array_of(segments), array_of(joints));
    return concept_record;
  }

  static void set_real(std::int32_t code, float value) { PUTR(code, value); }
};

}  // namespace blm::joint_test
