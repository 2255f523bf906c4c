// Test support of the picture buffers and segments: a screen-like device of
// segment-storage kind 4 (the recording driver at device code 72) with a
// picture buffer, the values of a stored record, and the instruction stream
// a driver received written as short texts.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/replay.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"

namespace blm::segment_test {

using namespace grax_test;

// One received item as text: "C66" for a control request, "cls.sub/U" for
// an instruction, points as "5.3(x,y)" with x and y in 1/8192 NDC rounded.
inline std::string text_of(const Received& r) {
  if (r.operation == 4) return "C" + std::to_string(r.code());
  if (r.operation != 2) return "op" + std::to_string(r.operation);
  const std::int32_t w = r.words[0];
  const std::int32_t cls = w & 15, sub = (w >> 4) & 15;
  if (cls == 3 || cls == 9 || cls == 10 || cls == 14 || cls == 15)
    return std::to_string(cls) + "/" + std::to_string(static_cast<std::uint32_t>(w) >> 4);
  std::string s = std::to_string(cls) + "." + std::to_string(sub);
  if (cls == 5 && r.words.size() >= 3) {
    s += "(" + std::to_string(std::lround(r.real(1) * 8192)) + "," +
         std::to_string(std::lround(r.real(2) * 8192)) + ")";
    return s;
  }
  return s + "/" + std::to_string(w >> 8);
}

inline std::vector<std::string> trace(const std::vector<Received>& log) {
  std::vector<std::string> out;
  for (const auto& r : log) out.push_back(text_of(r));
  return out;
}

class SegmentTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    use_recording_driver<0>(57);  // device code 72
    recording(0).kind = 4;
  }

  // The kind 4 device with capability word CAP1, retaining segments, and a
  // picture buffer of SIZE words with EXTENSIONS extension areas of
  // EXTENSION_SIZE.
  void open_screen(std::int32_t cap1 = 0, std::int32_t size = 20000, std::int32_t extension_size = 0,
                   std::int32_t extensions = 0) {
    recording(0).cap1 = cap1;
    NITDEV(72);
    RETAIN(1);
    ALOBUF(size, extension_size, extensions, buffer_);
    recording(0).log.clear();
  }

  // Segment SEGMENT: a move to (x0, y0) and a draw to (x0 + 1/64, y0), in
  // NDC with the default window.
  void stroke(std::int32_t segment, float x0, float y0) {
    BGNPIC(segment);
    LINE(x0, y0, 0);
    LINE(x0 + 1.0f / 64, y0, 1);
    ENDPIC();
  }

  std::vector<std::string> received() { return trace(recording(0).log); }

  // The number, severity and value of the first report of error NUMBER on
  // the message unit (empty when there is none).
  std::vector<std::int32_t> report(std::int32_t number) {
    const auto lines = output();
    const std::string head = short_block(number, 0, 0, 0, 0, 0)[0];
    for (std::size_t i = 0; i + 6 < lines.size(); ++i)
      if (lines[i] == head)
        return {number, std::stoi(lines[i + 1].substr(16)), std::stoi(lines[i + 5].substr(16))};
    return {};
  }
  void forget() { recording(0).log.clear(); }

  // Where segment SEGMENT of the current slot is stored.
  SegmentPlace place(std::int32_t segment) {
    SegmentPlace at;
    EXPECT_TRUE(find_segment(grax_state().dev.current_slot, segment, 0, at)) << segment;
    return at;
  }

  // The stored values of segment SEGMENT after its 6 header words.
  std::vector<std::int32_t> values(std::int32_t segment) {
    const SegmentPlace at = place(segment);
    Area a(at.area);
    std::vector<std::int32_t> out;
    RecordStream in(a, at.record, at.record + a[at.record] - 1);
    for (std::int32_t v = 0; in.next(v);) out.push_back(v);
    return out;
  }

  std::int32_t buffer_ = 0;
};

}  // namespace blm::segment_test
