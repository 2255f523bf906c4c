/*
 * These tests drive HitTest without a segment store or a real device. Stream encodes a segment's
 * instructions value by value, seg packs them and passes them to HitTest::segment, and FakeDevice
 * answers the resolution and text measuring that the test asks for. The rectangle tests cover
 * single primitives, translation, fills, nested names and resumption, and the last test covers the
 * polygon modes. A hit leaves resumption state in the HitTest, so a test either takes a fresh one,
 * calls end() before an unrelated segment, or resumes on purpose.
 */
#include "graphics/kernel/segments/hittest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace blm::hit {
namespace {

// A segment's stored stream written value by value (stored units: 8192 an
// NDC unit).
struct Stream {
  std::vector<std::int32_t> v;
  std::vector<std::int32_t> words;
  // The stream as a segment record holds it.
  Values values() {
    // The returned Values only views this Stream's words, so the Stream must outlive it, and
    // another call replaces the words under an earlier view. Each call starts reading at the first
    // value again.
    words = pack_values(v);
    return Values(words);
  }
  // The name sits above the low four bits of a single 16-bit value, so it can be at most 4095.
  // Name 0 closes the current group.
  Stream& name(std::int32_t n) {
    v.push_back(3 + 16 * n);
    return *this;
  }
  Stream& end_name() { return name(0); }
  Stream& at_point(std::int32_t sub, std::int32_t x, std::int32_t y) {
    if (x >= 0 && y >= 0 && x < 32768 && y < 32768) {
      v.insert(v.end(), {5 + 16 * sub, x, y});
    } else {
      // Coordinates outside 0..32767 take the long form, marked by adding 1024 to the code: a
      // quotient and a remainder by 16384. Division rounds down, so the remainder stays in
      // 0..16383 for negative input too: -50000 gives q = -4 and r = 15536. The mask then stores q
      // as 65532, since a stream value has only 16 bits.
      const auto split = [](std::int32_t c, std::int32_t& q, std::int32_t& r) {
        q = c >= 0 ? c / 16384 : -((-c + 16383) / 16384);
        r = c - q * 16384;
        q &= 0xFFFF;
      };
      std::int32_t qx = 0, rx = 0, qy = 0, ry = 0;
      split(x, qx, rx);
      split(y, qy, ry);
      v.insert(v.end(), {5 + 16 * sub + 1024, qx, rx, qy, ry});
    }
    return *this;
  }
  Stream& move(std::int32_t x, std::int32_t y) { return at_point(1, x, y); }
  Stream& draw(std::int32_t x, std::int32_t y) { return at_point(3, x, y); }
  Stream& op8(std::int32_t sub, std::int32_t value) {
    v.push_back(8 + 16 * sub + 256 * value);
    return *this;
  }
  Stream& text(const std::string& s) {
    const std::int32_t n = static_cast<std::int32_t>(s.size());
    v.push_back(7 + 16 + 256 * n);
    // Two characters go into one value, the first in the high byte, so (n + 3) / 2 - 1 is n / 2
    // rounded up. "ABC" takes two values, the second holding C and a zero byte.
    for (std::int32_t k = 0; k < (n + 3) / 2 - 1; ++k) {
      const std::int32_t hi = static_cast<unsigned char>(s[2 * k]);
      const std::int32_t lo = 2 * k + 1 < n ? static_cast<unsigned char>(s[2 * k + 1]) : 0;
      v.push_back(hi * 256 + lo);
    }
    return *this;
  }
};

// Texts are 0.01 NDC a character along their baseline.
struct FakeDevice : Device {
  float resolution() override { return 0.001f; }
  // Rescales the baseline to the text's length and keeps its direction; the up vector stays as
  // given. A zero baseline has no direction and is left alone, which also avoids dividing by zero.
  void measure(const std::int32_t*, std::int32_t n, float& bx, float& by, float&, float&) override {
    const float len = std::sqrt(bx * bx + by * by);
    const float w = 0.01f * n;
    if (len > 0) {
      bx = bx / len * w;
      by = by / len * w;
    }
  }
};

constexpr std::int32_t U = 8192;  // one NDC unit

Outcome seg(HitTest& t, std::int32_t number, std::int32_t dx, std::int32_t dy, Stream& s, Device& dev) {
  Values v = s.values();
  return t.segment(number, dx, dy, v, dev);
}

// A rectangle pick of 0.02 x 0.02 NDC at (0.5, 0.5).
HitTest rect_pick() {
  HitTest t;
  t.start(0.5f, 0.5f, 0.02f, 0.02f);
  return t;
}

// Zero slots are dropped, so unused places in the record need not be spelled out in the expected
// lists.
std::vector<std::int32_t> names(const Outcome& o) {
  std::vector<std::int32_t> out;
  for (std::int32_t v : o.record)
    if (v != 0) out.push_back(v);
  return out;
}

TEST(HitRectangle, PickBoxFromThePick) {
  HitTest t = rect_pick();
  EXPECT_EQ(t.cx(), 4096);
  EXPECT_EQ(t.cy(), 4096);
  EXPECT_EQ(t.hw(), 81);  // trunc(0.02 x 8192 x 0.5)
  EXPECT_EQ(t.mode(), Mode::rectangle);
}

TEST(HitRectangle, LinesMarkersAndNames) {
  FakeDevice dev;
  struct Case {
    const char* what;
    Stream s;
    std::vector<std::int32_t> expected;  // empty: no hit
  };
  std::vector<Case> cases;
  cases.push_back({"outside any name", std::move(Stream().move(0, 4096).draw(U, 4096)), {}});
  cases.push_back({"across the box, both ends outside", std::move(Stream().name(7).move(0, 4096).draw(U, 4096)),
                   {101, 7}});
  cases.push_back({"one end inside", std::move(Stream().name(7).move(4100, 4100).draw(U, U)), {101, 7}});
  cases.push_back({"passing beside", std::move(Stream().name(7).move(0, 4500).draw(U, 4500)), {}});
  // With half size 81 the box reaches 4177, so its upper right corner has x + y = 8354. This line
  // runs along x + y = 8300 and cuts the corner; the next one, along 8400, passes outside it. All
  // four end points lie outside the box.
  cases.push_back({"diagonal through a corner region", std::move(Stream().name(3).move(4000, 4300).draw(4300, 4000)),
                   {101, 3}});
  cases.push_back({"diagonal missing the corner", std::move(Stream().name(3).move(4100, 4300).draw(4300, 4100)), {}});
  cases.push_back({"not detectable", std::move(Stream().name(7).op8(7, 0).move(0, 4096).draw(U, 4096)), {}});
  cases.push_back({"detectable again",
                   std::move(Stream().name(7).op8(7, 0).move(0, 4096).op8(7, 1).move(0, 4096).draw(U, 4096)),
                   {101, 7}});
  cases.push_back({"marker on the pick", std::move(Stream().name(5).name(6).move(4096, 4096).op8(0, 3)), {101, 5, 6}});
  cases.push_back({"a clear ends the test", std::move(Stream().name(7).op8(4, 0).move(0, 4096).draw(U, 4096)), {}});
  cases.push_back({"long-form points left of the picture",
                   std::move(Stream().name(9).move(-50000, 4096).draw(40000, 4096)), {101, 9}});
  // The fake device makes three characters 0.03 NDC long, about 246 units, so the text starting at
  // x = 4000 extends past the pick at 4096.
  cases.push_back({"text box over the pick", std::move(Stream().name(4).move(4000, 4050).at_point(5, 4100, 4050)
                                                           .at_point(9, 4000, 4200).text("ABC")),
                   {101, 4}});
  for (Case& c : cases) {
    HitTest t = rect_pick();
    const Outcome o = seg(t, 101, 0, 0, c.s, dev);
    if (c.expected.empty()) {
      // Not compared with none, because the clear case answers stop.
      EXPECT_NE(o.kind, Outcome::hit) << c.what;
    } else {
      EXPECT_EQ(o.kind, Outcome::hit) << c.what;
      EXPECT_EQ(names(o), c.expected) << c.what;
    }
  }
  // The clear stops the whole test; a stream that just ends does not.
  HitTest t = rect_pick();
  Stream cleared;
  cleared.name(7).op8(4, 0);
  EXPECT_EQ(seg(t, 1, 0, 0, cleared, dev).kind, Outcome::stop);
  Stream cut;
  // An instruction cut off before its operands ends the whole test, just as the clear does.
  cut.name(7).v.push_back(5 + 16 * 3);  // a point without its coordinates
  EXPECT_EQ(seg(t, 1, 0, 0, cut, dev).kind, Outcome::stop);
}

TEST(HitRectangle, TranslationAndFilledPolygons) {
  FakeDevice dev;
  HitTest t = rect_pick();
  // Drawn far right, moved back over the pick by the segment's translation.
  Stream moved;
  moved.name(1).move(6000, 0).draw(6000, U);
  EXPECT_EQ(seg(t, 1, 0, 0, moved, dev).kind, Outcome::none);
  // 6000 - 1904 = 4096 puts the line on the pick's centre.
  EXPECT_EQ(seg(t, 1, -1904, 0, moved, dev).kind, Outcome::hit);
  // Without this the next call would count as resuming after the hit, and only later name groups
  // would be considered.
  t.end();
  // A filled triangle round the pick: no edge meets the box, the even-odd
  // count of the pick's centre is odd.
  Stream fill;
  // At y = 4096 the sides lie at x = 2548 and x = 5452, so a ray from the centre to either side
  // crosses one edge.
  fill.name(2).op8(11, 1).move(1000, 1000).draw(7000, 1000).draw(4000, 7000).draw(1000, 1000).op8(11, 0);
  EXPECT_EQ(seg(t, 1, 0, 0, fill, dev).kind, Outcome::hit);
  t.end();
  Stream beside;
  beside.name(2).op8(11, 1).move(5000, 5000).draw(7000, 5000).draw(6000, 7000).draw(5000, 5000).op8(11, 0);
  EXPECT_EQ(seg(t, 1, 0, 0, beside, dev).kind, Outcome::none);
}

TEST(HitRectangle, TenNestedNamesGiveNine) {
  FakeDevice dev;
  HitTest t = rect_pick();
  Stream s;
  for (int n = 1; n <= 10; ++n) s.name(n);
  s.move(4096, 4096).op8(0, 1);
  const Outcome o = seg(t, 55, 0, 0, s, dev);
  ASSERT_EQ(o.kind, Outcome::hit);
  // The record has ten slots, one of them for the segment number. With ten names open, the
  // innermost takes the last slot and the ninth is left out.
  EXPECT_EQ(names(o), (std::vector<std::int32_t>{55, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
}

TEST(HitRectangle, ResumingFindsTheNextGroupOnly) {
  FakeDevice dev;
  HitTest t = rect_pick();
  Stream s;
  s.name(1).move(4096, 4096).op8(0, 1).draw(4100, 4100).end_name();  // two primitives on the pick
  s.name(2).move(4096, 4096).op8(0, 1).end_name();
  s.name(3).move(0, 0).op8(0, 1).end_name();                         // not on the pick
  Outcome o = seg(t, 9, 0, 0, s, dev);
  ASSERT_EQ(o.kind, Outcome::hit);
  EXPECT_EQ(names(o), (std::vector<std::int32_t>{9, 1}));
  EXPECT_TRUE(t.resumable());
  // The segment is read again from its start. The line in group 1 also lies on the pick but is
  // passed over, because that group has already been reported.
  o = seg(t, 9, 0, 0, s, dev);
  ASSERT_EQ(o.kind, Outcome::hit);
  EXPECT_EQ(names(o), (std::vector<std::int32_t>{9, 2}));
  o = seg(t, 9, 0, 0, s, dev);
  EXPECT_EQ(o.kind, Outcome::none);
  EXPECT_FALSE(t.resumable());
}

// A square pick polygon from (0.4, 0.4) to (0.6, 0.6), given relative to
// its reference point (0, 0) and moved to the pick at (0.4, 0.4).
HitTest polygon_pick(float code) {
  HitTest t;
  const float square[] = {0.0f, 0.0f, 0.2f, 0.0f, 0.2f, 0.2f, 0.0f, 0.2f};
  // The negative count announces more points, so the second portion continues at index 3, four
  // floats further on.
  t.polygon_portion(1, -2, square);
  t.polygon_portion(3, 2, square + 4);
  t.start(0.4f, 0.4f, code, 0);
  return t;
}

TEST(HitPolygon, TouchEncloseAndGroups) {
  FakeDevice dev;
  HitTest touch = polygon_pick(-10.5f);
  EXPECT_EQ(touch.mode(), Mode::touch);
  // Half size 819 (0.1 NDC) round the centre (0.5, 0.5).
  EXPECT_EQ(touch.cx(), 4095);  // (3276 + 4914) / 2
  // Half of 4914 - 3276 = 1638.
  EXPECT_EQ(touch.hw(), 819);
  const auto run = [&](HitTest& t, Stream s) {
    const Outcome::Kind k = seg(t, 1, 0, 0, s, dev).kind;
    t.end();  // each stream is a segment of its own, not a resumed one
    return k;
  };
  Stream crossing, inner, outer;
  // Both ends lie outside the square, so only the crossing of its edges can make this a touch. The
  // inner line meets no edge and is hit for lying inside.
  crossing.name(1).move(3000, 4096).draw(5000, 4096);
  inner.name(1).move(4000, 4000).draw(4200, 4200);
  outer.name(1).move(100, 100).draw(300, 300);
  EXPECT_EQ(run(touch, crossing), Outcome::hit);
  EXPECT_EQ(run(touch, inner), Outcome::hit);
  EXPECT_EQ(run(touch, outer), Outcome::none);
  HitTest enclose = polygon_pick(-20.5f);
  EXPECT_EQ(enclose.mode(), Mode::enclose);
  EXPECT_EQ(run(enclose, crossing), Outcome::none);
  EXPECT_EQ(run(enclose, inner), Outcome::hit);
  // Enclose-group: a group is hit at its end when all of it was inside.
  HitTest group = polygon_pick(-30.5f);
  EXPECT_EQ(group.mode(), Mode::group);
  Stream whole, partly;
  whole.name(5).move(4000, 4000).draw(4200, 4200).draw(4300, 4000).end_name();
  // The line to (9000, 9000) leaves the square, which rules out the whole group even though it
  // starts and ends inside.
  partly.name(6).move(4000, 4000).draw(4200, 4200).draw(9000, 9000).draw(4100, 4100).end_name();
  Outcome o = seg(group, 3, 0, 0, whole, dev);
  ASSERT_EQ(o.kind, Outcome::hit);
  EXPECT_EQ(names(o), (std::vector<std::int32_t>{3, 5}));
  group.end();
  EXPECT_EQ(seg(group, 3, 0, 0, partly, dev).kind, Outcome::none);
}

}  // namespace
}  // namespace blm::hit
