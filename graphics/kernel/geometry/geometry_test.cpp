// Window, viewport, transformations, the line pipeline and clipping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/segments.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;

// An instruction as text: "M x y z" move, "D x y z" draw, "T n" line mode,
// "W ..." window, "V ..." viewport, "B n"/"E" segment brackets.
std::string describe(const Received& r) {
  char buf[96];
  switch (r.cls()) {
    case 5:
      std::snprintf(buf, sizeof buf, "%c %.4g %.4g %.4g", r.sub() == 1 ? 'M' : (r.sub() == 3 ? 'D' : '?'),
                    r.real(1), r.real(2), r.real(3));
      return buf;
    case 8:
      if (r.sub() == 1) return "T " + std::to_string(r.value());
      break;
    case 10:
      return (r.words[0] >> 4) == 0 ? "E" : "B " + std::to_string(r.words[0] >> 4);
    default:
      break;
  }
  return "I " + std::to_string(r.words[0]);
}

class GeometryTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    use_recording_driver(58);
    NITDEV(90);
    BGNPIC(1);
    recording().log.clear();
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const auto& r : instructions(recording().log)) out.push_back(describe(r));
    recording().log.clear();
    return out;
  }
};

TEST_F(GeometryTest, ADegenerateAxisRefusesTheWholeWindow) {
  WINDW({0, 10, 0, 20});
  sent();
  WINDW({0, 1, 5, 5});
  const Geometry& g = grax_state().geo;
  EXPECT_FLOAT_EQ(g.wbound[1], 10);  // x kept: the whole call is refused
  EXPECT_FLOAT_EQ(g.wbound[3], 20);
  EXPECT_EQ(g.window_dim, 2);
  EXPECT_EQ(output()[5], short_block(0, 0, 0, 0, 0, 3)[5]);
  EXPECT_TRUE(sent().empty());
  VPORT({0.2f, 0.2f, 0, 1});  // ends the segment, then refused
  EXPECT_EQ(grax_state().geo.viewport_dim, 0);
}

TEST_F(GeometryTest, TheSmallestRangeIsOneMillionth) {
  WINDW({0, 1e-6f, 0, 1});
  EXPECT_FLOAT_EQ(grax_state().geo.wbound[1], 1e-6f);
  WINDW({0, 0.9999e-6f, 0, 1});
  EXPECT_FLOAT_EQ(grax_state().geo.wbound[1], 1e-6f);
  EXPECT_EQ(grax_state().err.occurrences[15], 1);
}

TEST_F(GeometryTest, AWindowSetsToleranceAndDefaultCharacterSizeAndIsSentInASegment) {
  WINDW({0, 100, 0, 50});
  EXPECT_FLOAT_EQ(grax_state().text.w, 1.25f);
  EXPECT_FLOAT_EQ(grax_state().text.h, 1.25f);
  EXPECT_FLOAT_EQ(grax_state().geo.tolerance, 1e-4f);
  const auto ins = instructions(recording().log);
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(ins[0].words[0], instruction_word(4, 11, 6));
  EXPECT_THAT(std::vector<float>({ins[0].real(1), ins[0].real(2), ins[0].real(3), ins[0].real(4),
                                  ins[0].real(5), ins[0].real(6)}),
              ElementsAre(100, 50, 50, 25, 1, 0.5f));
}

TEST_F(GeometryTest, WindowAndNdcConvertBothWays) {
  ENDPIC();
  WINDW({-3, 7, 10, 12});
  VPORT({0.1f, 0.6f, 0.3f, 0.9f});
  float xn, yn, zn, xw, yw, zw;
  WINNDC(2, 11.5f, 0.25f, xn, yn, zn);
  EXPECT_NEAR(xn, 0.1f + 0.5f * 0.5f, 1e-6);
  EXPECT_NEAR(yn, 0.3f + 0.6f * 0.75f, 1e-6);
  NDCWIN(xn, yn, zn, xw, yw, zw);
  EXPECT_NEAR(xw, 2, 1e-5);
  EXPECT_NEAR(yw, 11.5f, 1e-5);
  EXPECT_NEAR(zw, 0.25f, 1e-6);
}

TEST_F(GeometryTest, TheStackHoldsTenLevels) {
  for (int i = 0; i < 10; ++i) BGNTRN();
  EXPECT_EQ(grax_state().geo.depth, 10);
  BGNTRN();
  EXPECT_EQ(grax_state().geo.depth, 10);
  EXPECT_EQ(output()[0], short_block(16, 0, 0, 0, 0, 0)[0]);
  for (int i = 0; i < 10; ++i) ENDTRN();
  ENDTRN();
  EXPECT_EQ(grax_state().geo.depth, 0);
  EXPECT_EQ(grax_state().err.occurrences[16], 2);
}

TEST_F(GeometryTest, PopRestoresWhatWasCurrentAtThePush) {
  Geometry& g = grax_state().geo;
  TRNIDN(g.work);
  g.work[12] = 5;  // translation x
  TRNCMP();
  BGNTRN();
  IDEN();
  EXPECT_EQ(g.active, 0);
  ENDTRN();
  EXPECT_EQ(g.active, 1);
  float x, y, z;
  USRWIN(1, 2, 3, x, y, z);
  EXPECT_FLOAT_EQ(x, 6);
  IDEN();
  USRWIN(1, 2, 3, x, y, z);
  EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(GeometryTest, ComposedTransformationsActInTheLocalFrameOfTheOneBefore) {
  Geometry& g = grax_state().geo;
  TRNIDN(g.work);  // scale 2
  g.work[0] = g.work[5] = 2;
  TRNCMP();
  TRNIDN(g.work);  // then translate by (1, 0) in the scaled frame
  g.work[12] = 1;
  TRNCMP();
  float x, y, z;
  USRWIN(1, 1, 0, x, y, z);
  EXPECT_FLOAT_EQ(x, 4);  // 2 * (1 + 1)
  EXPECT_FLOAT_EQ(y, 2);
  WINUSR(1, x, y, z, x, y, z);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 1, 1e-6);
}

TEST(InversionTest, InverseTimesMatrixIsTheIdentity) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(-50, 50);
  for (int k = 0; k < 200; ++k) {
    Matrix4 a;
    for (auto& v : a) v = d(rng);
    if (k % 3 == 0) a[1] = a[2] = a[3] = 0;  // rows and columns of different scale
    if (k % 5 == 0) a[15] = 1e-3f;
    Matrix4 inv = a;
    std::int32_t status = 0;
    TRNINV(inv, status);
    if (status != 0) continue;
    Matrix4 prod;
    TRNMUL(a, inv, prod);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod[4 * c + r], r == c ? 1 : 0, 2e-3) << k;
  }
  Matrix4 singular{};
  singular[0] = 1;
  singular[5] = 1;
  singular[10] = 1;  // last row and column zero
  std::int32_t status = 0;
  TRNINV(singular, status);
  EXPECT_EQ(status, -1);
  Matrix4 rank3{1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  TRNINV(rank3, status);
  EXPECT_EQ(status, -1);
}

TEST_F(GeometryTest, DrawsChainAfterOneMove) {
  LINE(0.2f, 0.2f, 0);
  LINE(0.8f, 0.8f, 1);
  EXPECT_THAT(sent(), ElementsAre("M 0.2 0.2 0", "D 0.8 0.8 0"));
  LINE(0.8f, 0.2f, 1);
  EXPECT_THAT(sent(), ElementsAre("D 0.8 0.2 0"));
  LINE(0.5f, 0.5f, 2);
  EXPECT_THAT(sent(), ElementsAre("T 2", "D 0.5 0.5 0"));
}

// Points handed to the hidden-line module, as "H x y z pen".
std::vector<std::string>& hidden_points() {
  static std::vector<std::string> v;
  return v;
}
void record_hidden_point(float x, float y, float z, std::int32_t pen) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "H %.4g %.4g %.4g %d", x, y, z, pen);
  hidden_points().push_back(buf);
}

TEST_F(GeometryTest, DrawsOnAChainKeepTheRulesOfEveryLine) {
  // Draws that go on from the last point are the bulk of every polyline;
  // each case breaks one of the conditions under which only the draw goes
  // out, and the line must come out as any other would.
  CLICTL(1);
  const float box[6] = {0, 1, 0, 1, 0, 1};
  WINSET(3, box);
  sent();

  // z beyond the box ends a draw inside x and y: cut at z = 1. The next
  // draw starts from the unclipped end (0.6, 0.5, 3) and enters the box
  // where z = 1, at t = 2 / 2.5 of the way: x = 0.6 + 0.1 * 0.8.
  LINE3(0.5f, 0.5f, 0.5f, 0);
  LINE3(0.6f, 0.5f, 0.5f, 1);
  LINE3(0.6f, 0.5f, 3, 1);
  LINE3(0.7f, 0.5f, 0.5f, 1);
  EXPECT_THAT(sent(), ElementsAre("M 0.5 0.5 0.5", "D 0.6 0.5 0.5", "D 0.6 0.5 1", "M 0.68 0.5 1",
                                  "D 0.7 0.5 0.5"));

  // A new line mode goes out before the draw, and stays until it changes.
  LINE3(0.8f, 0.5f, 0.5f, 3);
  LINE3(0.8f, 0.6f, 0.5f, 3);
  EXPECT_THAT(sent(), ElementsAre("T 3", "D 0.8 0.5 0.5", "D 0.8 0.6 0.5"));

  // The hidden-line module is handed the move and every draw.
  KernelHooks hooks;
  hooks.HIDLIN = record_hidden_point;
  install_kernel_hooks(hooks);
  hidden_points().clear();
  grax_state().hidden = 1;
  LINE3(0.2f, 0.2f, 0, 0);
  LINE3(0.4f, 0.2f, 0, 3);
  LINE3(0.4f, 0.4f, 0, 3);
  grax_state().hidden = 0;
  EXPECT_THAT(sent(), ElementsAre("M 0.2 0.2 0", "D 0.4 0.2 0", "D 0.4 0.4 0"));
  EXPECT_THAT(hidden_points(), ElementsAre("H 0.2 0.2 0 0", "H 0.4 0.2 0 1", "H 0.4 0.4 0 1"));

  // w = 1 - z: a draw from z = 0 (w = 1) to z = 0.5 (w = 0.5) ends at
  // (0.6, 0.6, 1) once divided, on the face of the box.
  Geometry& g = grax_state().geo;
  TRNIDN(g.work);
  g.work[11] = -1;  // row 3, column 2
  TRNCMP();
  LINE3(0.2f, 0.2f, 0, 0);
  LINE3(0.3f, 0.2f, 0, 3);
  LINE3(0.3f, 0.3f, 0.5f, 3);
  EXPECT_THAT(sent(), ElementsAre("M 0.2 0.2 0", "D 0.3 0.2 0", "D 0.6 0.6 1"));
}

// A draw entry for the recording driver: each draw logged as the
// instruction it stands for.
std::int32_t record_draws(const DrawPoint* p, std::int32_t n, std::int32_t& status) {
  status = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    Received r;
    r.operation = 2;
    r.words = {instruction_word(5, 3, 0), std::bit_cast<std::int32_t>(p[i].x), std::bit_cast<std::int32_t>(p[i].y),
               std::bit_cast<std::int32_t>(p[i].z)};
    recording().log.push_back(std::move(r));
  }
  return n;
}

// LINE and LINE3 take a draw that goes on inside the window on a road of
// their own, before the work record; the pipeline takes it from the work
// record as it takes every other point. A script of draws inside, on the
// border, across it and outside, under transformations, windows, hidden
// lines, clipping and segments that change between them, and with text and
// polygons drawn between two draws, goes through both roads,
// with the draws sent at once and held back for a driver that takes them in
// batches: the instructions sent (to the bit), the draws held, the error
// reports and the line state after each call must not differ.
TEST_F(GeometryTest, LineSendsWhatThePipelineSendsForEveryDraw) {
  struct Step {
    char what;  // L LINE, 3 LINE3, S scale by 2, P perspective, I identity, C clipping off, O on, W a 3-D window,
                // H hidden lines on, h off, and K clipping on, k off, as the hidden-line module switches
                // them; N a new segment, G a polygon, X a text
    float x = 0, y = 0, z = 0;
    std::int32_t mode = 1;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Step> script = {
      {'L', 2, 2, 0, 0},  {'L', 3, 4},          {'L', 10, 0},         {'L', 0, 10},   // on the border
      {'L', 10.5f, 5},    {'L', 9, 5},          {'L', -1, -1},        {'L', -2, 3},   // across, outside
      {'L', 5, 5, 0, 0},  {'L', 6, 5, 0, 2},    {'L', 7, 5, 0, 2},    {'L', 8, 5, 0, 300},
      {'S'},              {'L', 1, 1},          {'L', 4, 4},          {'L', 5, 5},    // 10 by 10 now out
      {'L', 2, 3},        {'L', inf, 3},        {'L', 2, 2},          {'P'},
      {'L', 1, 1},        {'L', 2, 1},          {'I'},                {'L', 3, 3},
      {'L', std::nanf(""), 3}, {'L', 4, 4},     {'C'},                {'L', 20, 20},
      {'L', 21, 20},      {'W'},                {'3', 1, 1, 1, 0},    {'3', 2, 2, 1},
      {'3', 2, 2, 20},    {'3', 3, 3, 2},       {'L', 4, 4},          {'L', 5, 4, 0, 1},
      {'H'},              {'L', 6, 4},          {'3', 6, 5, 1},       {'h'},
      {'L', 7, 5},        {'N'},                {'L', 8, 5},          {'L', 8, 6, 0, 0},
      {'L', 9, 6},        {'3', 9, 7, 3},
      // Held-back draws with a state change between them that the draw
      // road must not outlive: hidden lines on, clipping back on with the
      // last point outside (the next draw enters at x = 10), a polygon and
      // a text drawn from the last point, and clipping turned on by the
      // routine that does it (which sends nothing).
      {'L', 9, 8, 0, 3},  {'L', 8, 8, 0, 3},    {'H'},                {'L', 8, 9, 0, 3},
      {'h'},              {'L', 7, 9, 0, 3},    {'k'},                {'L', 15, 9, 0, 3},
      {'L', 16, 9, 0, 3}, {'K'},                {'L', 9, 9, 0, 3},    {'L', 9, 8, 0, 3},
      {'G'},              {'L', 8, 8, 0, 3},    {'L', 8, 7, 0, 3},    {'X'},
      {'L', 7, 7, 0, 3},  {'L', 7, 6, 0, 3},    {'C'},                {'L', 12, 9, 0, 3},
      {'L', 13, 9, 0, 3}, {'O'},                {'L', 9, 9, 0, 3},
  };
  struct After {
    std::vector<std::vector<std::int32_t>> sent;
    std::vector<std::string> reports;
    // Points bit for bit: a NaN compares unequal to itself as a float.
    std::array<std::uint32_t, 3> current;
    std::array<std::uint32_t, 4> last;
    std::int32_t pending_move, last_mode, mode, relative, call, routine;
    std::vector<std::string> hidden;
    std::vector<std::array<std::int32_t, 5>> held;  // x, y, z (bits), call, routine
    bool operator==(const After&) const = default;
  };
  KernelHooks hooks;
  hooks.HIDLIN = record_hidden_point;
  install_kernel_hooks(hooks);
  for (const bool batches : {false, true}) {
    SCOPED_TRACE(batches ? "draws held back" : "draws sent at once");
    std::vector<After> seen[2];
    for (int road = 0; road < 2; ++road) {
      GRAX();
      use_recording_driver(58);
      if (batches) detail::draw_entries[58] = record_draws;
      hidden_points().clear();
      NITDEV(90);
      WINDW({0, 10, 0, 10});
      CLICTL(1);
      BGNPIC(1);
      recording().log.clear();
      std::size_t reported = output().size();
      GraxState& g = grax_state();
      for (const Step& s : script) {
        switch (s.what) {
          case 'S':
          case 'P':
            TRNIDN(g.geo.work);
            g.geo.work[0] = g.geo.work[5] = 2;
            if (s.what == 'P') g.geo.work[3] = 0.01f;  // w = 1 + x / 100
            TRNCMP();
            break;
          case 'I': IDEN(); break;
          case 'C': CLICTL(0); break;
          case 'O': CLICTL(1); break;
          case 'W': {
            const float box[6] = {0, 10, 0, 10, 0, 10};
            WINSET(3, box);
            CLICTL(1);
            break;
          }
          case 'H': hidden_kernel().set_processing(1); break;
          case 'h': hidden_kernel().set_processing(0); break;
          case 'K': hidden_kernel().set_clipping(1); break;
          case 'k': hidden_kernel().set_clipping(0); break;
          case 'G': {
            const float px[] = {1, 2, 1}, py[] = {1, 1, 2};
            POLY(px, py, 3, 0);
            break;
          }
          case 'X': CHARC("AB"); break;
          case 'N':
            ENDPIC();
            BGNPIC(2);
            break;
          default: {
            const bool three = s.what == '3';
            if (road == 0) {
              three ? LINE3(s.x, s.y, s.z, s.mode) : LINE(s.x, s.y, s.mode);
            } else {  // the pipeline from the work record, as LINE filled it before it had a road
              LineState& l = g.line;
              const float z = three ? s.z : l.current[2];
              l.wp = {s.x, s.y, z, 1.0f};
              l.current = {s.x, s.y, z};
              l.relative = 0;
              l.mode = s.mode;
              LINWRK(three ? 104 : 106);
            }
          }
        }
        After now;
        for (const auto& r : instructions(recording().log)) now.sent.push_back(r.words);
        recording().log.clear();
        const auto out = output();
        now.reports.assign(out.begin() + static_cast<std::ptrdiff_t>(reported), out.end());
        reported = out.size();
        const LineState& l = g.line;
        now.current = std::bit_cast<std::array<std::uint32_t, 3>>(l.current);
        now.last = std::bit_cast<std::array<std::uint32_t, 4>>(l.last);
        now.pending_move = l.pending_move, now.last_mode = l.last_mode, now.mode = l.mode, now.relative = l.relative;
        now.call = g.err.block.call, now.routine = g.err.block.routine;
        now.hidden = hidden_points();
        for (std::int32_t k = 0; k < g.batch.n; ++k) {
          const auto i = static_cast<std::size_t>(k);
          const DrawPoint& d = g.batch.point[i];
          now.held.push_back({std::bit_cast<std::int32_t>(d.x), std::bit_cast<std::int32_t>(d.y),
                              std::bit_cast<std::int32_t>(d.z), g.batch.call[i], g.batch.routine[i]});
        }
        seen[road].push_back(std::move(now));
      }
    }
    ASSERT_EQ(seen[0].size(), script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(seen[0][i] == seen[1][i]);
    }
    if (batches) {
      // Draws were held back, and went out before the segment ended.
      EXPECT_FALSE(seen[0][2].held.empty());
      EXPECT_TRUE(seen[0][41].held.empty());
      continue;
    }
    // The script did what it is meant to: the draws inside and on the
    // border went straight out, the bad line mode was reported, scaled points
    // came out doubled, and a point beyond the window was cut at its border.
    const auto draw = [&](std::size_t i) {
      const auto& w = seen[0][i].sent.back();
      return std::array<float, 2>{std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2])};
    };
    EXPECT_EQ(seen[0][1].sent.size(), 2u);  // the move held back, and the draw
    EXPECT_EQ(draw(2), (std::array<float, 2>{10, 0}));
    EXPECT_EQ(draw(4)[0], 10);
    EXPECT_FALSE(seen[0][11].reports.empty());
    EXPECT_EQ(draw(14), (std::array<float, 2>{8, 8}));
    EXPECT_EQ(draw(15), (std::array<float, 2>{10, 10}));
    // With hidden lines on, the draws went to the hidden-line module too.
    EXPECT_EQ(seen[0][37].hidden.size(), seen[0][35].hidden.size() + 1);
    EXPECT_EQ(seen[0][49].hidden.size(), seen[0][48].hidden.size() + 1);
    // Clipping back on: from (16, 9, 3), and from (13, 9, 3), the line
    // enters the window at x = 10.
    const std::vector<std::int32_t> entry{instruction_word(5, 1, 0), std::bit_cast<std::int32_t>(10.0f),
                                          std::bit_cast<std::int32_t>(9.0f), std::bit_cast<std::int32_t>(3.0f)};
    for (const std::size_t i : {56u, 68u}) {
      ASSERT_EQ(seen[0][i].sent.size(), 2u);
      EXPECT_EQ(seen[0][i].sent[0], entry);
    }
  }
}

TEST_F(GeometryTest, ClippingCutsLinesCrossingTheWindow) {
  CLICTL(1);
  LINE(-1, 0.5f, 0);
  LINE(2, 0.5f, 1);
  EXPECT_THAT(sent(), ElementsAre("M 0 0.5 0", "D 1 0.5 0"));
  // The last point is the unclipped end (2, 0.5): the next line leaves it,
  // crossing x = 1 at y = 0.5 + 0.4 / 1.5.
  LINE(0.5f, 0.9f, 1);
  EXPECT_THAT(sent(), ElementsAre("M 1 0.7667 0", "D 0.5 0.9 0"));
  LINE(-1, -1, 0);
  LINE(2, 2, 1);
  EXPECT_THAT(sent(), ElementsAre("M 0 0 0", "D 1 1 0"));
  LINE(-2, 0.1f, 0);
  LINE(-1, 0.9f, 1);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(grax_state().line.pending_move, 1);
}

TEST_F(GeometryTest, AnEndOutsideThreeFacesIsClippedOnAllThree) {
  // Window [0,1]^3. From (-2, -1, -0.5) along (2.5, 1.5, 1) the line
  // crosses z = 0 at t = 0.5, y = 0 at t = 2/3 and enters through x = 0 at
  // t = 0.8: (0, 0.2, 0.3). Ends outside the three far faces clip alike:
  // from (0.5, 0.5, 0.5) along (2.5, 1.5, 1) x = 1 at t = 0.2:
  // (1, 0.8, 0.7). From (-2, -1, -0.5) to (3, 2, 1.5), along (5, 3, 2):
  // x = 0 at t = 0.4 and x = 1 at t = 0.6.
  CLICTL(1);
  const float box[6] = {0, 1, 0, 1, 0, 1};
  WINSET(3, box);
  sent();
  const struct {
    std::array<float, 3> from, to;
    std::vector<std::string> drawn;
  } cases[] = {
      {{-2, -1, -0.5f}, {0.5f, 0.5f, 0.5f}, {"M 0 0.2 0.3", "D 0.5 0.5 0.5"}},
      {{0.5f, 0.5f, 0.5f}, {3, 2, 1.5f}, {"M 0.5 0.5 0.5", "D 1 0.8 0.7"}},
      {{-2, -1, -0.5f}, {3, 2, 1.5f}, {"M 0 0.2 0.3", "D 1 0.8 0.7"}},
  };
  for (const auto& c : cases) {
    LINE3(c.from[0], c.from[1], c.from[2], 0);
    LINE3(c.to[0], c.to[1], c.to[2], 1);
    EXPECT_EQ(sent(), c.drawn);
  }
}

TEST_F(GeometryTest, ZIsClippedUntilATwoDimensionalWindowIsSet) {
  CLICTL(1);
  LINE3(0.5f, 0.5f, -1, 0);
  LINE3(0.5f, 0.5f, 1, 1);
  EXPECT_THAT(sent(), ElementsAre("M 0.5 0.5 0", "D 0.5 0.5 1"));
  WINDW({0, 1, 0, 1});
  sent();
  LINE3(0.2f, 0.5f, -1, 0);
  LINE3(0.4f, 0.5f, 5, 1);
  EXPECT_THAT(sent(), ElementsAre("M 0.2 0.5 -1", "D 0.4 0.5 5"));
}

TEST_F(GeometryTest, APerspectiveLineIsCutAtTheEyePlane) {
  // w = 1 - z: points with z >= 1 lie at or behind the eye.
  Geometry& g = grax_state().geo;
  TRNIDN(g.work);
  g.work[11] = -1;  // row 3, column 2
  TRNCMP();
  CLICTL(1);
  g.wbound = {-10, 10, -10, 10, -10, 0.5f};
  LINE3(0, 0, 0, 0);      // w = 1
  LINE3(1, 1, 2, 1);      // w = -1, behind
  // Along (s, s, 2s, 1 - 2s), z/w = 0.5 at s = 1/6: (1/6, 1/6) / (2/3).
  EXPECT_THAT(sent(), ElementsAre("M 0 0 0", "D 0.25 0.25 0.5"));
}

TEST_F(GeometryTest, BoxVisibility) {
  const float above[] = {0.1f, 2, 0, 0.9f, 2, 0, 0.9f, 3, 0, 0.1f, 3, 0};
  EXPECT_EQ(BOXVIS(above, 4), 4);
  const float across[] = {-1, 0.5f, 0, 2, 0.5f, 0};
  EXPECT_EQ(BOXVIS(across, 2), 1);
  const float inside[] = {0.1f, 0.1f, 0, 0.9f, 0.9f, 0};
  EXPECT_EQ(BOXVIS(inside, 2), 0);
}

TEST_F(GeometryTest, ABadLineModeIsClampedAndTheLineStillDrawn) {
  LINE(0.1f, 0.1f, 0);
  LINE(0.3f, 0.1f, 300);
  EXPECT_THAT(sent(), ElementsAre("M 0.1 0.1 0", "T 255", "D 0.3 0.1 0"));
  EXPECT_EQ(output()[4], short_block(0, 0, 0, 0, 3, 0)[4]);
}

TEST_F(GeometryTest, ASegmentStartsWithViewportAndWindowAndAMove) {
  ENDPIC();
  WINDW({0, 2, 0, 1});
  VPORT({0, 1, 0, 0.5f});
  recording().log.clear();
  BGNPIC(2);
  const auto ins = instructions(recording().log);
  ASSERT_EQ(ins.size(), 3u);
  EXPECT_EQ(ins[0].words[0], instruction_word(4, 9, 6));
  EXPECT_EQ(ins[1].words[0], instruction_word(4, 11, 6));
  EXPECT_EQ(describe(ins[2]), "B 2");
  recording().log.clear();
  LINE(1, 1, 1);
  EXPECT_THAT(sent(), ElementsAre("M 0 0 0", "D 1 1 0"));
}

}  // namespace
}  // namespace blm
