// Hit testing of stored segments: which primitive lies under a pick
// rectangle or inside a pick polygon, named by its segment number and the
// pick names open around it. Segments are tested in the order the segment
// store's walk gives them (visible and detectable, top priority first); a
// segment's stream is interpreted geometrically in stored units (1/8192
// NDC). After a hit the test can go on to the next named group.
//
// Pick modes, from the aperture width w given with the pick:
//   w >= -10 rectangle; -20 <= w < -10 polygon touch; -30 <= w < -20
//   polygon enclose; w < -30 polygon enclose-group (a name group is hit
//   when everything of it lies inside the polygon).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace blm::hit {

// The 16-bit values of a stored record's instruction stream: packed two to
// a word, the first in the low half.
class Values {
 public:
  explicit Values(std::span<const std::int32_t> words) : words_(words) {}
  // The next value (0..65535); false at the end.
  bool next(std::int32_t& v) {
    if (at_ >= end_) return false;
    const auto w = static_cast<std::uint32_t>(words_[at_ >> 1]);
    v = static_cast<std::int32_t>((w >> ((at_ & 1) * 16)) & 0xFFFFu);
    ++at_;
    return true;
  }

 private:
  std::span<const std::int32_t> words_;
  std::size_t at_ = 0;
  std::size_t end_ = 2 * words_.size();
};

// Packs VALUES as a stored stream holds them.
std::vector<std::int32_t> pack_values(std::span<const std::int32_t> values);

// What the test asks of the device while it runs.
class Device {
 public:
  virtual ~Device() {}
  // NDC per device pixel.
  virtual float resolution() = 0;
  // Measures N characters (CHARS) with the baseline vector B and the up
  // vector U (NDC); answers the measured vectors in place.
  virtual void measure(const std::int32_t* chars, std::int32_t n, float& bx, float& by, float& ux,
                       float& uy) = 0;
};

enum class Mode { rectangle, touch, enclose, group };

struct Outcome {
  enum Kind { none, hit, stop } kind = none;  // stop: the whole test ends without a hit
  std::array<std::int32_t, 10> record{};      // segment number, then the names
};

class HitTest {
 public:
  // Takes a portion of the hit polygon: FIRST the index of its first point
  // (1 for a new polygon), COUNT its points (negative when more follow).
  void polygon_portion(std::int32_t first, std::int32_t count, const float* xy);
  // Starts a test at pick (X, Y) with aperture W x H (W below -10: a
  // polygon mode).
  void start(float x, float y, float w, float h);
  // Tests one segment: its number, translation (stored units) and values.
  // Resuming after a hit, the segment of that hit is tested again from its
  // beginning and only later name groups count.
  Outcome segment(std::int32_t number, std::int32_t dx, std::int32_t dy, Values& values, Device& device);
  // Whether the last outcome was a hit that the test can go on from.
  bool resumable() const { return resume_; }
  void end() { resume_ = false; }

  Mode mode() const { return mode_; }
  std::int32_t cx() const { return cx_; }
  std::int32_t cy() const { return cy_; }
  std::int32_t hw() const { return hw_; }
  std::int32_t hh() const { return hh_; }

 private:
  struct P {
    std::int64_t x = 0, y = 0;
  };
  struct Level {
    std::int32_t name = 0;
    bool candidate = false, inside = false;
  };

  std::int32_t outcode(P p) const;
  bool in_box(P p) const { return outcode(p) == 0; }
  bool in_polygon(P p) const;
  bool crosses_polygon(P a, P b) const;
  bool polygon_mode() const { return mode_ != Mode::rectangle; }
  bool enclose_mode() const { return mode_ == Mode::enclose || mode_ == Mode::group; }

  // Outcome of a primitive for the rules of the mode: true = a hit now.
  bool inside_result();   // the primitive lies inside (polygon modes)
  void outside_result();  // the primitive is outside / not enclosed
  bool point_test(P p);
  bool line_test(P a, P b);
  bool text_test(P at, const std::vector<std::int32_t>& chars, Device& device);
  bool arc_test(std::int32_t value);
  bool row_test(std::int64_t x1, std::int64_t x2, std::int64_t y, Device& device);
  bool fill_edge(P a, P b);
  bool fill_end();
  void update_testable();

  // Pick geometry.
  Mode mode_ = Mode::rectangle;
  std::int32_t cx_ = 0, cy_ = 0, hw_ = 0, hh_ = 0;
  std::vector<std::int64_t> px_, py_;  // the hit polygon, its first point repeated at the end
  std::int64_t bx0_ = 0, bx1_ = 0, by0_ = 0, by1_ = 0;
  std::int64_t refx_ = 0, refy_ = 0;
  std::vector<std::int64_t> pending_x_, pending_y_;

  // Resumption.
  bool resume_ = false;
  std::int64_t resume_at_ = 0;
  bool resuming_ = false;

  // Interpreter of one segment.
  P cur_, base_, up_;
  std::int32_t cur_code_ = 0;  // end code of the current point
  bool quick_ = false;         // lines beside the box are passed over
  bool after_text_ = false;
  P text_end_;
  std::int32_t line_mode_ = 1, detect_ = 1, depth_ = 0;
  std::array<Level, 10> level_{};
  bool testable_ = false;
  std::int64_t counter_ = 0;
  float resolution_ = 0;
  // The fill polygon being read.
  bool fill_open_ = false, fill_decided_ = false, fill_cross_ = true, fill_edges_ = false,
       fill_outside_ = false;
  std::int32_t fill_parity_ = 0;
  P fill_last_;
};

}  // namespace blm::hit

namespace blm {

// The segment store's operations of a pick, on the operand block:
// start a test over the current slot (word 1 the device window tested, the
// reply block the pick x, y, aperture width and height) and answer its
// first hit in words 1..10 (all 0 for none);
void hit_start();
// the next hit of the test in progress (word 1 stays -1 without one);
void hit_next();
// a portion of the hit polygon (word 3 its first point's index, word 4
// its count, negative when more follow, x, y pairs from word 5).
void hit_polygon();

}  // namespace blm
