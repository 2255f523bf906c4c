// The drawers on a small model in a real model file, drawn through the
// picture module into a recording kernel (flat view: model x, y are
// surface x, y; 200 mm per surface unit): every element kind in its item
// segment and registered for picking, swept sections and tubes, node loads
// and distributed and point loads on beams scaled A v / m, and the load
// finders whatever the order of the loads.
#include <gtest/gtest.h>

#include "drawing/drawing_test_support.h"
#include "drawing/model_file_test_support.h"
#include "drawing/elements.h"
#include "drawing/load_geometry.h"
#include "drawing/marks.h"
#include "drawing/options.h"
#include "modeldb/putget/testing.h"
#include "picture/picking.h"
#include "picture/services.h"
#include "runtime/memory/memory.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::fake;
using drawing_test::length;

constexpr float kMm = drawing_test::kMmPerUnit;

class ModelDrawingTest : public drawing_test::ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    record_flat_screen();
    DWEINI(1.0e-35f, 0.001f, 0.001f);
    fake().calls.clear();
  }

  // Real beam loads as LOAD makes them: two distances, the forces at both
  // ends (or the point force), six zeros for the second part.
  static void distributed(std::int32_t beam, float d1, float d2, const std::array<float, 3>& q1,
                          const std::array<float, 3>& q2) {
    load(4, beam, 4, {0, 1, 6, 0, 0, 0, 0}, {d1, d2, q1[0], q1[1], q1[2], q2[0], q2[1], q2[2], 0, 0, 0, 0, 0, 0});
  }
  static void point_load(std::int32_t beam, float at, const std::array<float, 3>& q, std::int32_t int4 = 0) {
    load(4, beam, 4, {0, 2, 6, int4, 0, 0, 0}, {at, 0.0f, q[0], q[1], q[2], 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }

  using Piece = drawing_test::Piece;
  static std::vector<Piece> pieces() { return drawing_test::pieces(); }
  static std::size_t count(std::string_view name) {
    std::size_t n = 0;
    for (const Call& c : fake().calls) n += c.name == name ? 1 : 0;
    return n;
  }
};

TEST_F(ModelDrawingTest, EveryElementIsDrawnInItsSegmentAndRegisteredForPicking) {
  const std::int32_t n1 = node(1, 0, 0, 0), n2 = node(2, 10, 0, 0), n3 = node(3, 10, 0, 10),
                     n4 = node(4, 0, 0, 10), n5 = node(5, 20, 0, 0);
  const std::int32_t pipe = element(1, 15, {n1, n2});
  const std::int32_t ibeam = element(2, 15, {n2, n3});
  const std::int32_t box = element(3, 15, {n3, n4});
  const std::int32_t channel = element(4, 15, {n4, n1});
  const std::int32_t spring = element(5, 16, {n2, n5});
  const std::int32_t ground = element(6, 18, {n5});
  section(1, 2, {0.0f, 1.0f, 0.05f}, {pipe});
  section(2, 3, {1.0f, 0.05f, 0.5f, 0.05f, 0.5f, 0.05f}, {ibeam});
  section(3, 6, {1.0f, 0.05f, 0.05f, 0.05f, 0.6f}, {box});
  section(4, 5, {1.0f, 0.05f, 0.4f, 0.05f, 0.0f, 0.0f, 0.0f, 0.0f}, {channel});
  std::array<std::int32_t, 6> fixed = {1, 1, 1, 1, 1, 1};
  std::int32_t bnd = -1, status = -99;
  NEWBND(0, fixed, -1, bnd, status);
  PNODIP(n1, 0, 2, bnd);

  picture_state().interaction_on = 1;
  restart_segments();
  reset_registry();
  PCKCLS(20, "ELEMENT", 11, 1);
  DWESIN(5, 4);
  DWESIN(6, 6);
  DWESIN(11, 2);  // FACET
  DWESIN(15, 3);
  DWEALL();

  // One item segment per element, each registered under (class, element).
  const std::vector<std::int32_t> all = {pipe, ibeam, box, channel, spring, ground};
  for (std::int32_t e : all) {
    std::array<std::int32_t, 1> record{};
    std::int32_t seq = 0, found = 0;
    MBTGET(registry_tables()[0], std::array<std::int32_t, 2>{20, e}, seq, record, found);
    EXPECT_EQ(found, 1) << "element " << e;
  }
  EXPECT_EQ(count("INSERT"), all.size());
  EXPECT_EQ(count("BGNNAM"), count("ENDNAM"));
  // Faces: the tube 48, the I 12, the box 8, the channel 8.
  EXPECT_EQ(count("POLY3"), 48u + 12u + 8u + 8u);
}

TEST_F(ModelDrawingTest, TheDepthOrderDrawsTheFarthestElementFirst) {
  // Three beams along y, 10, 20 and 30 long, in database order at (x, z) =
  // (0, 5), (5, -5) and (-5, 0). Depth points towards the eye, so back to
  // front they come in the order of their z seen from above (flat view: 2,
  // 3, 1) and of their x seen from +x (screen x = y, screen y = z, depth =
  // x: 3, 1, 2).
  const std::array<std::array<float, 2>, 3> at_xz = {{{0, 5}, {5, -5}, {-5, 0}}};
  for (std::int32_t k = 0; k < 3; ++k) {
    const auto [x, z] = at_xz[static_cast<std::size_t>(k)];
    element(k + 1, 15, {node(2 * k + 1, x, 0, z), node(2 * k + 2, x, 10.0f * (k + 1), z)});
  }
  // The beams in the order their lines are drawn, told apart by length.
  auto drawn = [] {
    std::vector<std::int32_t> out;
    std::array<float, 3> from{};
    for (const Call& call : fake().calls) {
      if (call.name != "LINE3") continue;
      const std::array<float, 3> p = {call.v[0], call.v[1], call.v[2]};
      if (call.v[3] != 0.0f) {
        const float d = std::hypot(p[0] - from[0], p[1] - from[1], p[2] - from[2]);
        out.push_back(static_cast<std::int32_t>(std::lround(d / 10.0f)));
      }
      from = p;
    }
    fake().calls.clear();
    return out;
  };
  struct Case {
    const char* view;
    std::array<std::array<float, 3>, 3> rows;
    std::vector<std::int32_t> order;
  };
  const Case cases[] = {
      {"from above", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {2, 3, 1}},
      {"from +x", {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    PicMatrix& m = picture_state().view[1].complete;
    m = {};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        at(m, i, j) = c.rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    at(m, 4, 4) = 1.0f;
    fake().calls.clear();
    DWESIN(12, 1);
    DWEALL();
    EXPECT_EQ(drawn(), c.order);
  }
  // Without the depth order: database order.
  DWESIN(12, 0);
  DWEALL();
  EXPECT_EQ(drawn(), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(ModelDrawingTest, TubePresentationsAndZeroLength) {
  const std::int32_t n1 = node(1, 0, 0, 0), n2 = node(2, 10, 0, 0), n3 = node(3, 0, 0, 0);
  const std::int32_t pipe = element(1, 15, {n1, n2});
  const std::int32_t point = element(2, 15, {n1, n3});
  section(1, 2, {0.0f, 1.0f, 0.05f}, {pipe, point});
  DWESIN(11, 1);  // SILHOUETTE: two generators
  DWEELB(pipe, 0);
  EXPECT_EQ(count("POLY3"), 6u);
  fake().calls.clear();
  // The tube along the eye direction still gets its frame from x.
  picture_state().view[1].complete = {};
  for (int i = 1; i <= 4; ++i) at(picture_state().view[1].complete, i, i) = 1.0f;
  at(picture_state().view[1].complete, 3, 3) = 0.0f;
  at(picture_state().view[1].complete, 3, 1) = 1.0f;  // depth along model x
  DWESIN(11, 2);
  DWEELB(pipe, 0);
  EXPECT_EQ(count("POLY3"), 48u);
  fake().calls.clear();
  DWEELB(point, 0);  // length 0: reported, nothing drawn
  EXPECT_EQ(count("POLY3"), 0u);
}

TEST_F(ModelDrawingTest, NodeLoadsScaleToTheLargest) {
  const std::int32_t n1 = node(1, 1, 1, 0), n2 = node(2, 5, 5, 0);
  load(2, n1, 3, {0}, {3, 4, 0, 10, 0, 0});
  load(2, n2, 3, {0}, {0, 10, 0, 0, 0, 0});
  float m1 = -1, m2 = -1, none = -1;
  NLDMAG(n1, 3, 1, 0, m1);
  NLDMAG(n2, 3, 1, 0, m2);
  NLDMAG(n2, 3, 7, 0, none);  // no such load case: written as 0
  EXPECT_FLOAT_EQ(m1, 5.0f);
  EXPECT_FLOAT_EQ(m2, 10.0f);
  EXPECT_EQ(none, 0.0f);

  // A = 20 mm for the largest (10): the force of 5 is 10 mm long, along
  // the force with its tip on the node.
  NLDPIC(n1, 2, 3, 1, 10.0f, 20.0f, 5, 1);
  auto p = pieces();
  ASSERT_FALSE(p.empty());
  EXPECT_NEAR(length(p[0]), 10.0f / kMm, 1e-6f);
  EXPECT_NEAR(p[0].x1, 1.0f, 1e-6f);
  EXPECT_NEAR(p[0].x2, 1.0f - 0.6f * 10.0f / kMm, 1e-6f);
  fake().calls.clear();
  NLDPIC(n1, 2, 3, 1, 0.0f, 20.0f, 5, 1);  // no scale: nothing drawn
  EXPECT_TRUE(pieces().empty());
  // The moment: a shaft with a double head at its far end.
  NLDPIC(n1, 2, 4, 1, 10.0f, 20.0f, 5, 1);
  p = pieces();
  ASSERT_EQ(p.size(), 5u);
  EXPECT_NEAR(length(p[0]), 20.0f / kMm, 1e-6f);
}

TEST_F(ModelDrawingTest, DistributedLoadArrowsAtTheIntervalEnds) {
  const std::int32_t n1 = node(1, 0, 0, 0), n2 = node(2, 10, 0, 0);
  const std::int32_t beam = element(1, 15, {n1, n2});
  distributed(beam, 2.0f, 3.0f, {0, -4, 0}, {0, -8, 0});
  float m = 0;
  ELDMAX(beam, 9, 1, 0, m);
  EXPECT_FLOAT_EQ(m, 8.0f);
  DRWELD(beam, 4, 9, 1, m, 16.0f, 1.0f, 1.0f, 1, 0, 5, 1, 1e-5f);
  const auto p = pieces();
  // Two arrows of 8 and 16 mm pointing at x = 2 and x = 7, tails joined.
  ASSERT_GE(p.size(), 4u);
  EXPECT_NEAR(p[0].x1, 2.0f, 1e-5f);
  EXPECT_NEAR(length(p[0]), 8.0f / kMm, 1e-6f);
  EXPECT_NEAR(p[0].y2, 8.0f / kMm, 1e-6f);
  const auto second = std::find_if(p.begin() + 1, p.end(), [](const Piece& q) { return q.x1 > 6.0f && q.mode == 1; });
  ASSERT_NE(second, p.end());
  EXPECT_NEAR(second->x1, 7.0f, 1e-5f);
  EXPECT_NEAR(length(*second), 16.0f / kMm, 1e-6f);
  EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const Piece& q) { return q.mode == 3; }), 1);
}

TEST_F(ModelDrawingTest, PointLoadsAreDrawnOnceEachInOrder) {
  const std::int32_t n1 = node(1, 0, 0, 0), n2 = node(2, 10, 0, 0);
  const std::int32_t beam = element(1, 15, {n1, n2});
  point_load(beam, 2.0f, {0, -1, 0});
  point_load(beam, 5.0f, {0, -2, 0});
  point_load(beam, 3.0f, {0, -3, 0});
  point_load(beam, 3.0f, {0, -1, 0}, 3);  // opens no position of its own
  float at = -1.0f;
  std::vector<float> found;
  for (;;) {
    std::int32_t f = 0;
    FNLLPL(1, beam, 15, 0, at, f);
    if (f == 0) break;
    found.push_back(at);
  }
  EXPECT_EQ(found, (std::vector<float>{2.0f, 3.0f, 5.0f}));
  float m = 0;
  ELDMAX(beam, 4, 1, 0, m);
  EXPECT_FLOAT_EQ(m, 4.0f);  // the two loads at 3.0 summed

  DRWELD(beam, 4, 4, 1, m, 20.0f, 1.0f, 1.0f, 1, 0, 5, 1, 1e-5f);
  std::vector<float> tips;
  for (const Piece& q : pieces())
    if (std::fabs(q.x2 - q.x1) < 1e-6f && q.y2 > q.y1) tips.push_back(q.x1);
  EXPECT_EQ(tips, (std::vector<float>{2.0f, 3.0f, 5.0f}));
}

TEST_F(ModelDrawingTest, IntervalsAreFoundWhateverTheOrderOfTheLoads) {
  const std::int32_t n1 = node(1, 0, 0, 0), n2 = node(2, 10, 0, 0), n3 = node(3, 20, 0, 0);
  const std::int32_t b1 = element(1, 15, {n1, n2});
  const std::int32_t b2 = element(2, 15, {n2, n3});
  distributed(b1, 1.0f, 1.0f, {0, 1, 0}, {0, 1, 0});
  distributed(b1, 2.0f, 5.0f, {0, 1, 0}, {0, 1, 0});
  distributed(b2, 2.0f, 5.0f, {0, 1, 0}, {0, 1, 0});
  distributed(b2, 1.0f, 1.0f, {0, 1, 0}, {0, 1, 0});
  for (std::int32_t beam : {b1, b2}) {
    float a = -1, b = -1;
    std::vector<std::pair<float, float>> seen;
    for (;;) {
      std::int32_t f = 0;
      FNLL2L(1, beam, 15, 0, a, b, f);
      if (f == 0) break;
      seen.emplace_back(a, b);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{1.0f, 1.0f}, {2.0f, 5.0f}})) << "beam " << beam;
  }
  EdgeLoads t;
  std::int32_t li = 0, cx = 0, status = 0;
  CINLIL(1, b1, 15, 0, 2.0f, 5.0f, li, cx, t, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t.count[0], 2);  // both cover (2, 5)
  EXPECT_FLOAT_EQ(t.re[0][0][1], 2.0f);
}

TEST_F(ModelDrawingTest, BoundarySymbolsAndMarks) {
  const std::int32_t n1 = node(1, 0, 0, 0), n2 = node(2, 10, 0, 0), n3 = node(3, 20, 0, 0);
  element(1, 15, {n1, n2});
  const std::int32_t e2 = element(2, 15, {n2, n3});
  std::array<std::int32_t, 6> codes = {1, 1, 0, 0, 0, 0};
  std::int32_t bnd = -1, status = -99;
  NEWBND(0, codes, -1, bnd, status);
  PNODIP(n1, 0, 2, bnd);
  DRWNSY(unit_transform(), 0, 0, 0, 2.0f, 1, 20.0f, 0, 2.0f, 0, 0, 0);
  // Two fixed translations: stems of 0.4 x 20 mm with a bar.
  EXPECT_EQ(pieces().size(), 4u);
  EXPECT_NEAR(length(pieces()[0]), 0.4f * 20.0f / kMm, 1e-6f);

  // DISPLAY ELEMENT 2: its nodes are marked, then the elements all of
  // whose nodes are marked.
  PELTG(e2, 2, 1);
  SNODEL(2, 2, 1, 2, 1);
  std::int32_t tag1 = -1, tag2 = -1;
  GNODTG(n1, 2, tag1);
  GNODTG(n3, 2, tag2);
  EXPECT_EQ(tag1, 0);
  EXPECT_EQ(tag2, 1);
  std::array<float, 6> box{};
  NODBOX(2, 1, box);
  EXPECT_EQ(box, (std::array<float, 6>{10, 0, 0, 20, 0, 0}));
  SNODEL(1, 2, 1, 3, 1);
  std::int32_t t1 = -1, t2 = -1;
  GELTG(GPTNXT(20, 1), 3, t1);
  GELTG(e2, 3, t2);
  EXPECT_EQ(t1, 0);
  EXPECT_EQ(t2, 1);
  EXPECT_EQ(number_width(0), 1);
  EXPECT_EQ(number_width(9), 1);
  EXPECT_EQ(number_width(10), 2);
}

}  // namespace
}  // namespace blm
