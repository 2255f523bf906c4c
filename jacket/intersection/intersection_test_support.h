// Test support for the intersection library: the chord and brace of the
// hand-checked cases, set into the tube slots and the pair frames, and the
// message lines the library issued.
//
// The chord (slot 1) runs along global x: e1 = (0, 1, 0), e2 = (0, 0, 1),
// e3 = (1, 0, 0), so a global point (x, y, z) is (y, z, x) in its local
// coordinates. The brace (slot 2) runs along global z with the global axes
// as its frame, its origin where the test puts it.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "jacket/intersection/intersection.h"
#include "jacket/intersection/tubes.h"
#include "runtime/maths/testing_messages.h"
#include "runtime/messages/messages.h"

namespace blm::intersection_test {

inline constexpr Frame12 kChord{0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};

inline Frame12 brace_at(const Vec3& origin) {
  return {1, 0, 0, 0, 1, 0, 0, 0, 1, origin[0], origin[1], origin[2]};
}

// Two tubes in slots 1 and 2 with their radius sets 1 (slope, radius,
// third value), and the pair frames of a trace of slot 1 against slot 2.
inline void set_tubes(const Frame12& tube1, const Vec3& set1, const Frame12& tube2,
                      const Vec3& set2) {
  PUTTCC(1, tube1);
  PUTTCC(2, tube2);
  PUTRCC(1, 1, set1[0], set1[1], set1[2]);
  PUTRCC(2, 1, set2[0], set2[1], set2[2]);
  SETUCC(1, 2);
  SETECC(1, 1, 1);
  SETECC(2, 2, 1);
}

// The chord and a brace, both cylinders.
inline void set_pair(float chord_radius, float brace_radius, const Vec3& brace_origin = {}) {
  set_tubes(kChord, {0.0f, chord_radius, chord_radius}, brace_at(brace_origin),
            {0.0f, brace_radius, brace_radius});
}

inline float pi() { return 3.1415927f; }

// The lines in the message buffer, taken out of it.
inline std::vector<std::string> buffered_lines() {
  std::vector<std::string> lines;
  for (;;) {
    std::string line(80, ' ');
    std::int32_t length = 0;
    MSGGET(line, length);
    if (length < 0) break;
    lines.push_back(line.substr(0, static_cast<std::size_t>(length)));
  }
  return lines;
}

// In a death test's child: standard output and the message window to
// standard error, where the test can match them.
inline void report_to_stderr() {
  program_test::output_to_stderr();
  testing_messages::to_stderr();
}

// A fresh library and message buffer for every test.
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCC();
    testing_messages::start();
  }
  void TearDown() override {
    testing_messages::stop();
    INITCC();
  }
};

}  // namespace blm::intersection_test
