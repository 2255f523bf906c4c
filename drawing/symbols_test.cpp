// Symbols, load arrows, outline paths and shrinking, read off the recorded
// lines of a flat view (drawing_test_support.h: 200 mm per surface unit).
#include "drawing/symbols.h"

#include "drawing/drawing_test_support.h"

namespace blm {
namespace {

using drawing_test::DrawingTest;
using drawing_test::kMmPerUnit;
using picture_test::fake;
using drawing_test::length;

class SymbolsTest : public DrawingTest {};

TEST_F(SymbolsTest, NodeSymbolsStartWithALineFromTheNodeOnlyForKinds4To6) {
  const struct {
    std::int32_t kind;
    std::size_t draws;
    bool from_centre;
  } cases[] = {{1, 3, false}, {2, 4, false}, {3, 4, false}, {4, 5, true},
               {5, 10, true}, {6, 4, true},  {7, 2, false}};
  for (const auto& c : cases) {
    fake().calls.clear();
    NDSYMB(c.kind, 20.0f, {1.0f, 2.0f, 0.0f});
    const auto p = pieces();
    ASSERT_EQ(p.size(), c.draws) << "kind " << c.kind;
    const bool centre = std::fabs(p[0].x1 - 1.0f) < 1e-6f && std::fabs(p[0].y1 - 2.0f) < 1e-6f;
    EXPECT_EQ(centre, c.from_centre) << "kind " << c.kind;
  }
  // The square has a side of one size: 20 mm = 0.1 units.
  fake().calls.clear();
  NDSYMB(2, 20.0f, {0, 0, 0});
  EXPECT_NEAR(length(pieces()[0]), 20.0f / kMmPerUnit, 1e-6f);
  EXPECT_TRUE(picture_test::ends_in_system_error([] { NDSYMB(8, 1.0f, {0, 0, 0}); }, "NDSYMB"));
}

TEST_F(SymbolsTest, DirectionSymbolShiftMovesOnlyKinds103To106) {
  // Kind 104 with shift 0.5: a stem of 0.5 and an open head from 0.5 to 0.7
  // (size 200 mm: one unit per symbol unit), along model y.
  DISYMB(104, kMmPerUnit, 0.5f, {0, 0, 0}, {0, 1, 0});
  const auto p = pieces();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0].y2, 0.5f, 1e-6f);  // stem
  EXPECT_NEAR(p[1].y2, 0.7f, 1e-6f);  // head tip
  EXPECT_NEAR(p[2].y1, 0.7f, 1e-6f);
  EXPECT_NEAR(p[2].y2, 0.5f, 1e-6f);

  fake().calls.clear();
  DISYMB(101, kMmPerUnit, 0.5f, {0, 0, 0}, {1, 0, 0});  // not shifted
  EXPECT_NEAR(pieces()[0].x2, 0.4f, 1e-6f);
  EXPECT_TRUE(picture_test::ends_in_system_error([] { DISYMB(113, 1.0f, 0.0f, {0, 0, 0}, {1, 0, 0}); },
                                                 "DISYMB"));
}

TEST_F(SymbolsTest, MassSymbolCircleClosesWhereItStarts) {
  ELSYMB(203, {0, 0, 0}, {1, 0, 0}, 20.0f);
  const auto p = pieces();
  ASSERT_EQ(p.size(), 37u);  // the line, then 36 steps
  EXPECT_FLOAT_EQ(p[0].x2, 1.0f);
  EXPECT_EQ(p.back().x2, 1.0f + 0.5f * 20.0f / kMmPerUnit);
  EXPECT_EQ(p.back().y2, 0.0f);
  EXPECT_EQ(p[1].x1, p.back().x2);
}

TEST_F(SymbolsTest, SpringIsStretchedBetweenItsPoints) {
  ELSYMB(201, {0, 0, 0}, {3, 0, 0}, 1.0f);
  const auto p = pieces();
  ASSERT_EQ(p.size(), 8u);
  EXPECT_NEAR(p[0].x2, 1.0f, 1e-5f);  // a straight third
  EXPECT_NEAR(p.back().x2, 3.0f, 1e-5f);
  EXPECT_NEAR(p[1].y2, -0.2f, 1e-5f);  // the zigzag, 1/15 of the length
}

TEST_F(SymbolsTest, LoadArrowHeads) {
  // Sense +1: the tip on the point, the shaft 10 mm along d.
  DRWLAR({0, 0, 0}, {1, 0, 0}, 10.0f, 1);
  auto p = pieces();
  ASSERT_EQ(p.size(), 3u);
  const float l = 10.0f / kMmPerUnit;
  EXPECT_NEAR(p[0].x2, l, 1e-7f);
  EXPECT_NEAR(p[1].x1, 0.0f, 1e-7f);
  EXPECT_NEAR(p[1].x2, 0.2f * l, 1e-7f);
  EXPECT_NEAR(p[1].y2, 0.1f * l, 1e-7f);
  // Sense -1: the head at the far end.
  fake().calls.clear();
  DRWLAR({0, 0, 0}, {1, 0, 0}, 10.0f, -1);
  p = pieces();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[1].x1, l, 1e-7f);
  EXPECT_NEAR(p[1].x2, 0.8f * l, 1e-7f);
  // A negative size mirrors the arrow through the point.
  fake().calls.clear();
  DRWLAR({0, 0, 0}, {1, 0, 0}, -10.0f, 1);
  EXPECT_NEAR(pieces()[0].x2, -l, 1e-7f);
  EXPECT_TRUE(picture_test::ends_in_system_error([] { DRWLAR({0, 0, 0}, {1, 0, 0}, 1.0f, 0); }, "DRWLAR"));
}

TEST_F(SymbolsTest, ArrowSetLengthsAreMillimetresInTheScreenPlane) {
  // Two arrows of 15 and 7.5 mm, tails joined with line mode 3.
  const std::array<Point3, 2> p = {{{0, 0, 0}, {1, 0, 0}}};
  const std::array<Point3, 2> d = {{{0, 1, 0}, {0, 1, 0}}};
  const std::array<float, 2> w = {15.0f, 7.5f};
  DRWARS(p, d, w, 2, 1, 5);
  const auto pc = pieces();
  const float l1 = 15.0f / kMmPerUnit, l2 = 7.5f / kMmPerUnit;
  // Arrow 1: shaft, two head lines; arrow 2: shaft, join, two head lines.
  ASSERT_EQ(pc.size(), 7u);
  EXPECT_NEAR(pc[0].y2, l1, 1e-7f);
  EXPECT_NEAR(pc[3].y2, l2, 1e-7f);
  EXPECT_EQ(pc[4].mode, 3);
  EXPECT_NEAR(pc[4].x2, 0.0f, 1e-7f);
  EXPECT_NEAR(pc[4].y2, l1, 1e-7f);
  // Heads with their tips on the points.
  EXPECT_NEAR(pc[1].y1, 0.0f, 1e-7f);
  EXPECT_NEAR(pc[1].y2, 0.2f * l1, 1e-7f);
  EXPECT_NEAR(std::fabs(pc[1].x2), 0.1f * l1, 1e-7f);

  // A value of 0 collapses the arrow on its point; a direction along the
  // eye takes its heads' side from x.
  fake().calls.clear();
  const std::array<Point3, 1> along = {{{0, 0, 1}}};
  const std::array<float, 1> w2 = {10.0f};
  DRWARS(std::span(p).first(1), along, w2, 1, -1, 2);
  const auto q = pieces();
  ASSERT_EQ(q.size(), 5u);  // shaft and a double head
  EXPECT_NEAR(std::fabs(q[1].y2 - q[1].y1), 0.1f * 10.0f / kMmPerUnit, 1e-6f);
  fake().calls.clear();
  DRWARS(p, d, w, 0, 1, 3);  // nothing for n = 0
  EXPECT_TRUE(pieces().empty());
}

TEST_F(SymbolsTest, Shrinking) {
  std::array<Point3, 3> p = {{{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}};
  SHRPTS(p, 3, 0.5f);  // centroid (1, 1, 0)
  EXPECT_FLOAT_EQ(p[0][0], 0.5f);
  EXPECT_FLOAT_EQ(p[1][0], 2.0f);
  EXPECT_FLOAT_EQ(p[1][1], 0.5f);
  std::array<Point3, 1> one = {{{4, 5, 6}}};
  SHRPTS(one, 1, 0.0f);
  EXPECT_EQ(one[0], (Point3{4, 5, 6}));
  std::array<std::int32_t, 3> flags{};
  std::int32_t count = 0;
  LINCRN(flags, count);
  EXPECT_EQ(flags, (std::array<std::int32_t, 3>{1, 0, 1}));
  EXPECT_EQ(count, 2);
}

TEST_F(SymbolsTest, OutlinePathsVisitTheirNodes) {
  // Node k at (k, 0, 0): the drawn pieces name the nodes they join.
  std::array<Point3, 20> c{};
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = {static_cast<float>(k + 1), 0, 0};
  const struct {
    Outline shape;
    std::size_t entries;
    std::int32_t nodes;
  } cases[] = {{Outline::LIN2, 2, 2},   {Outline::LIN3, 3, 3},   {Outline::TRI3, 4, 3},
               {Outline::TRI6, 7, 6},   {Outline::QUA4, 5, 4},   {Outline::QUA8, 9, 8},
               {Outline::TET4, 8, 4},   {Outline::TE10, 14, 10}, {Outline::PRI6, 12, 6},
               {Outline::PR15, 21, 15}, {Outline::HEX8, 16, 8},  {Outline::HX20, 28, 20},
               {Outline::Q8CF, 9, 8},   {Outline::TS18, 25, 18}, {Outline::TS11, 18, 11},
               {Outline::TS15, 21, 15}, {Outline::TS10, 16, 10}, {Outline::TS12, 16, 12},
               {Outline::TS09, 13, 9}};
  for (const auto& k : cases) {
    fake().calls.clear();
    draw_outline(k.shape, c, 1);
    EXPECT_EQ(calls("LINE3").size(), k.entries);
    EXPECT_EQ(outline_nodes(k.shape), k.nodes);
  }
  // The tetrahedron: 1-2-3-1-4-2, then a move to 3 and a draw to 4.
  fake().calls.clear();
  OLTET4(c, 7);
  std::vector<float> xs, modes;
  for (const auto& call : calls("LINE3")) {
    xs.push_back(call.v[0]);
    modes.push_back(call.v[3]);
  }
  EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 1, 4, 2, 3, 4}));
  EXPECT_EQ(modes, (std::vector<float>{0, 7, 7, 7, 7, 7, 0, 7}));
}

}  // namespace
}  // namespace blm
