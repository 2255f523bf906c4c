// Eye directions, axonometric projection, scale records, rotations, plot
// scale and re-mapping of the viewing matrices.
#include "picture/views.h"

#include <gtest/gtest.h>

#include <cmath>

#include "picture/picture_test_support.h"
#include "picture/state.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

::testing::AssertionResult near3(const std::array<float, 3>& a, const std::array<float, 3>& b, float tol) {
  // The negated comparison makes a NaN component fail instead of slipping through.
  for (std::size_t i = 0; i < 3; ++i)
    if (!(std::fabs(a[i] - b[i]) <= tol))
      return ::testing::AssertionFailure()
             << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0] << ", " << b[1] << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

std::array<float, 3> row(const PicMatrix& m, int r) { return {at(m, r, 1), at(m, r, 2), at(m, r, 3)}; }

// Goes through the complete matrix, so the result is in surface units and includes window, scale
// and rotation.
std::array<float, 3> project(std::int32_t slot, const std::array<float, 3>& p) {
  std::array<float, 3> q{};
  XFMPNT(picture_state().view[static_cast<std::size_t>(slot)].complete, p.data(), q.data());
  return q;
}

// Eye (0.5, -1, 0.5), |E| = sqrt(1.5): Z = E / 1.224745 = (0.408248,
// -0.816497, 0.408248). X = (0, 0, 1) x Z = (0.816497, 0.408248, 0), length
// 0.912871, so X = (0.894427, 0.447214, 0). Y = Z x X = (-0.182574, 0.365148,
// 0.912871): the model z axis points up the screen.
const std::array<float, 3> kX = {0.894427f, 0.447214f, 0.0f};
const std::array<float, 3> kY = {-0.182574f, 0.365148f, 0.912871f};
const std::array<float, 3> kZ = {0.408248f, -0.816497f, 0.408248f};

using ViewsTest = PictureTest;

// The rows are compared with the values worked out above, so this checks the general branch of
// AXONY, where eye and up axis are not parallel.
TEST_F(ViewsTest, AxonometricMatrixOfTheStartEye) {
  const PicMatrix& a = picture_state().view[1].axono;
  EXPECT_TRUE(near3(row(a, 1), kX, 1e-6f));
  EXPECT_TRUE(near3(row(a, 2), kY, 1e-6f));
  EXPECT_TRUE(near3(row(a, 3), kZ, 1e-6f));
  EXPECT_EQ(at(a, 4, 4), 1.0f);
}

// In all three cases the eye is parallel to the up axis, the cross product vanishes and the fixed
// screen y axes are used. The lengths of 2 also show that row 3 is normalised.
TEST_F(ViewsTest, LookingAlongTheUpAxis) {
  PicMatrix a{};
  ASSERT_TRUE(AXONY({0, 0, 1}, 0.001f, 3, a));
  EXPECT_TRUE(near3(row(a, 1), {1, 0, 0}, 1e-7f));
  EXPECT_TRUE(near3(row(a, 2), {0, 1, 0}, 1e-7f));
  ASSERT_TRUE(AXONY({0, 0, -2}, 0.001f, 3, a));
  EXPECT_TRUE(near3(row(a, 1), {-1, 0, 0}, 1e-7f));
  EXPECT_TRUE(near3(row(a, 2), {0, 1, 0}, 1e-7f));
  EXPECT_TRUE(near3(row(a, 3), {0, 0, -1}, 1e-7f));
  ASSERT_TRUE(AXONY({0, 2, 0}, 0.001f, -2, a));
  EXPECT_TRUE(near3(row(a, 2), {-1, 0, 0}, 1e-7f));
}

TEST_F(ViewsTest, AnEyeNoLongerThanTheToleranceChangesNothing) {
  PicMatrix a{};
  // A marker value in element (1, 1), which AXONY would overwrite if it went on.
  a[0] = 7.0f;
  EXPECT_FALSE(AXONY({0, 0.5f, 0}, 0.5f, 3, a));  // the length must be greater
  EXPECT_EQ(a[0], 7.0f);
  EXPECT_TRUE(said("LENGTH OF VECTOR FOR EYEPOINT"));

  // A copy, since the record itself is what PEYEDR might change; the reference taken afterwards
  // shows its present state.
  const ViewSlot before = picture_state().view[1];
  PEYEDR(1, {0, 0, 0}, 3);
  const ViewSlot& after = picture_state().view[1];
  EXPECT_EQ(after.eye, before.eye);
  EXPECT_EQ(after.axono, before.axono);
  EXPECT_EQ(after.complete, before.complete);
}

// The eye is long enough in both calls, so it is the axis check that ends the run. Axis 0 is
// refused as well as 4.
TEST_F(ViewsTest, UpAxisOutsideTheThreeAxes) {
  PicMatrix a{};
  EXPECT_TRUE(ends_in_system_error([&] { AXONY({1, 0, 0}, 0.001f, 4, a); }, "AXONY"));
  EXPECT_TRUE(said("WRONG IAX ARRAY VALUE"));
  EXPECT_TRUE(ends_in_system_error([&] { AXONY({1, 0, 0}, 0.001f, 0, a); }, "AXONY"));
}

TEST_F(ViewsTest, TheModelCentreGoesToTheWindowCentreAtTheScale) {
  SETWIN({0.4f, 1.4f, 0.0f, 1.0f}, 1);
  SCLTRN(2.0f, {0.5f, 0.5f, 0.5f}, 1);  // 2 model units across the 1.0 side
  EXPECT_FLOAT_EQ(GVPSCL(1), 0.5f);
  EXPECT_TRUE(near3(project(1, {0.5f, 0.5f, 0.5f}), {0.9f, 0.5f, 0.0f}, 1e-6f));
  // Corner (0, 0, 0) = centre + (-0.5, -0.5, -0.5): x = 0.9 + 0.5 X.(-0.5,
  // -0.5, -0.5) = 0.9 - 0.335410, y = 0.5 - 0.25 (Y1 + Y2 + Y3) = 0.5 -
  // 0.273861.
  EXPECT_TRUE(near3(project(1, {0, 0, 0}), {0.564590f, 0.226139f, -0.0f}, 1e-5f));
  // One model unit up is 0.5 * 0.912871 up the screen, nothing across.
  const auto up = project(1, {0, 0, 1});
  EXPECT_NEAR(up[0] - project(1, {0, 0, 0})[0], 0.0f, 1e-6f);
  EXPECT_NEAR(up[1] - project(1, {0, 0, 0})[1], 0.456436f, 1e-6f);
  // The direction comes back multiplied by the scale of 0.5, not with length 1.
  std::array<float, 3> d{};
  GVIEWD(1, d);
  EXPECT_TRUE(near3(d, {0.5f * kZ[0], 0.5f * kZ[1], 0.5f * kZ[2]}, 1e-6f));
}

TEST_F(ViewsTest, OtherSlotsShowTheSameRegion) {
  SETWIN({0.4f, 1.4f, 0.0f, 1.0f}, 1);
  SETWIN({0.0f, 0.5f, 0.0f, 0.5f}, 3);
  // Slot 1 has no reference length yet, so slot 3 has nothing to copy and the run ends.
  EXPECT_TRUE(ends_in_system_error([] { SCLTRN(1.0f, {0, 0, 0}, 3); }, "SCLTRN"));
  SCLTRN(2.0f, {1, 2, 3}, 1);
  // Without this flag SCLTRN would copy the record but leave slot 3's scale as it was.
  SVPUNZ(3, 1);
  picture_state().view[3].axono = picture_state().view[1].axono;
  // The zero length and centre passed here are ignored in favour of slot 1's record. The smaller
  // side 0.5 over length 2 gives the scale 0.25 expected below.
  SCLTRN(0.0f, {0, 0, 0}, 3);
  EXPECT_EQ(picture_state().view[3].scale_record, (std::array<float, 4>{1, 2, 3, 2}));
  EXPECT_FLOAT_EQ(GVPSCL(3), 0.25f);
  EXPECT_TRUE(near3(project(3, {1, 2, 3}), {0.25f, 0.25f, 0.0f}, 1e-6f));
  // Slot 5 has no reference length, so the division is refused.
  EXPECT_TRUE(ends_in_system_error([] { CMPSCL(1.0f, 5); }, "CMPSCL"));
  EXPECT_TRUE(said("DIVISION BY ZERO"));
}

// The flags start at 0, which would normally keep the scale. SCLTRN sets them to 1 before looking
// at them, so the new scale 1 / 4 = 0.25 is worked out.
TEST_F(ViewsTest, FittingSlotOneEndsACrossHairZoom) {
  SETWIN({0.4f, 1.4f, 0.0f, 1.0f}, 1);
  PictureState& s = picture_state();
  s.zoom_in_force = 1;
  for (std::int32_t i : {1, 3, 7}) s.view[static_cast<std::size_t>(i)].unzoomed = 0;
  SCLTRN(4.0f, {0, 0, 0}, 1);
  EXPECT_EQ(ZOOMED(), 0);
  for (std::int32_t i : {1, 3, 7}) EXPECT_EQ(GVPUNZ(i), 1) << i;
  EXPECT_FLOAT_EQ(GVPSCL(1), 0.25f);
}

TEST_F(ViewsTest, RotationMatrices) {
  std::array<float, 9> r{};
  // Axes 0 and 4 must give the same matrix as axis 1.
  for (std::int32_t axis : {0, 1, 4}) {
    // Set anew in each pass because ROTMAT leaves radians in it.
    float angle = 90.0f;
    ROTMAT(axis, angle, r);
    EXPECT_FLOAT_EQ(angle, 3.1415927f / 2.0f);
    EXPECT_FLOAT_EQ(r[0], 1.0f) << axis;
    // R is stored by columns: element (row, col) is at 3 (col - 1) + row - 1, so (3, 2) is at 5
    // and (2, 3) at 7.
    EXPECT_NEAR(r[5], 1.0f, 1e-6f) << axis;   // R(3,2) = s
    EXPECT_NEAR(r[7], -1.0f, 1e-6f) << axis;  // R(2,3) = -s
  }
  float angle = 90.0f;
  ROTMAT(3, angle, r);
  EXPECT_NEAR(r[1], 1.0f, 1e-6f);   // R(2,1)
  EXPECT_NEAR(r[3], -1.0f, 1e-6f);  // R(1,2)
  EXPECT_FLOAT_EQ(r[8], 1.0f);
  angle = 90.0f;
  ROTMAT(2, angle, r);
  EXPECT_NEAR(r[6], 1.0f, 1e-6f);   // R(1,3)
  EXPECT_NEAR(r[2], -1.0f, 1e-6f);  // R(3,1)
}

TEST_F(ViewsTest, RotatingAboutTheModelAxes) {
  SETWIN({0.4f, 1.4f, 0.0f, 1.0f}, 1);
  SCLTRN(1.0f, {0, 0, 0}, 1);
  std::array<float, 9> r{};
  float angle = 90.0f;
  ROTMAT(3, angle, r);
  ROTVIE(1, r, 1);
  const PicMatrix& a = picture_state().view[1].axono;
  // ROTVIE fills only the 3 x 3 part of its factor, so row 4 and column 4 of the product are zero,
  // element (4, 4) included.
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(at(a, 4, k), 0.0f) << k;
    EXPECT_EQ(at(a, k, 4), 0.0f) << k;
  }
  // The model x axis now lies where the y axis was drawn.
  const auto q = project(1, {1, 0, 0});
  // The first column of R is (0, 1, 0), so model x is drawn with the second column of the old
  // projection, at scale 1 from the window centre (0.9, 0.5).
  EXPECT_TRUE(near3(q, {0.9f + kX[1], 0.5f + kY[1], kZ[1]}, 1e-6f));
  const PicMatrix& m = picture_state().view[1].complete;
  // The complete matrix still has a proper last row, as SCLMAT writes it whatever the projection
  // holds.
  EXPECT_EQ((std::array<float, 4>{at(m, 4, 1), at(m, 4, 2), at(m, 4, 3), at(m, 4, 4)}),
            (std::array<float, 4>{0, 0, 0, 1}));

  ROTVIE(1, r, 0);  // about the screen axes: the picture turns in its plane
  const auto turned = project(1, {0, 0, 1});
  // The first rotation left the model z axis in place, drawn straight up by 0.912871. A quarter
  // turn on the screen sends up to the left: x = 0.9 - 0.912871.
  EXPECT_NEAR(turned[0], 0.9f - kY[2], 1e-6f);
}

TEST_F(ViewsTest, PlotScale) {
  PictureState& s = picture_state();
  s.view[1].scale = 0.0035f;
  std::int32_t iform = -1;
  float sc = 0, f = 0;
  PLTSCL(1.0f, 1.0f, 1, iform, sc, f);
  // t = 1 / 0.0035 = 285.714; the next nice number is 300.
  EXPECT_EQ(iform, 0);
  EXPECT_FLOAT_EQ(sc, 300.0f);
  EXPECT_NEAR(f, 285.714f / 300.0f, 1e-5f);

  // Exactly at the limit: only a scale below 0.1 is turned into the form 1 : SC.
  s.view[1].scale = 0.1f;
  PLTSCL(1.0f, 1.0f, 1, iform, sc, f);
  EXPECT_EQ(iform, 1);
  EXPECT_FLOAT_EQ(sc, 0.1f);
  EXPECT_FLOAT_EQ(f, 1.0f);

  s.view[1].scale = 0.0035f;
  s.view[1].unzoomed = 0;  // a zoomed picture has no nice scale
  // A = 2 doubles 0.0035 to 0.007. That is below 0.1, so only the cleared flag keeps the scale
  // from being rounded.
  PLTSCL(2.0f, 1.0f, 1, iform, sc, f);
  EXPECT_EQ(iform, 1);
  EXPECT_FLOAT_EQ(sc, 0.007f);
}

TEST_F(ViewsTest, RemappingOntoAHardcopyWindow) {
  SETWIN({0.4f, 1.4f, 0.0f, 1.0f}, 1);
  SCLTRN(2.0f, {0, 0, 0}, 1);
  const PicMatrix before = picture_state().view[1].complete;
  PicMatrix old{};
  // The width goes from 1 to 2 with S = 1, so the factor is 2. The matrix in force before comes
  // back in the last argument.
  PLTWIN({0.0f, 2.0f, 0.0f, 2.0f}, 1.0f, 1, old);
  EXPECT_EQ(old, before);
  // The origin is the model centre, so it moves from the old window centre to the new one.
  EXPECT_TRUE(near3(project(1, {0, 0, 0}), {1.0f, 1.0f, 0.0f}, 1e-6f));
  // Twice the window width: twice the size.
  EXPECT_NEAR(project(1, {0, 0, 1})[1] - 1.0f, 2 * 0.5f * kY[2], 1e-6f);
  std::array<float, 4> w{};
  GETWIN(1, w);
  EXPECT_EQ(w, (std::array<float, 4>{0, 2, 0, 2}));
  // Entry 12 is the x at which the right edge starts; it shows that the border followed the
  // window.
  EXPECT_FLOAT_EQ(picture_state().view[1].edges[12], 2.0f);
}

TEST_F(ViewsTest, DevelopModeAllowsOneOrTwoSlots) {
  PictureState& s = picture_state();
  std::int32_t ierr = 0;
  // With develop mode off the active flags simply follow the selection, so slot 1 goes inactive
  // and IERR stays untouched.
  s.view[1].selected = 0;
  DVLMOD(ierr);
  EXPECT_EQ(s.view[1].active, 0);
  EXPECT_EQ(ierr, 0);

  const std::array<float, 12> eyes = {0.5f, -1, 0.5f, 0.5f, -1, 0.5f, 0.5f, -1, 0.5f, 0.5f, -1, 0.5f};
  const std::array<std::int32_t, 4> axes = {3, 3, 3, 3};
  VIEINI(eyes, axes, 4);
  // Must follow VIEINI, which switches develop mode off.
  s.develop = 1;
  for (int i = 1; i <= 4; ++i) s.view[static_cast<std::size_t>(i)].selected = 1;
  DVLMOD(ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(said("ONLY 1 OR 2 VIEWPORTS ALLOWED IN DEVELOP MODE"));
  s.view[4].selected = s.view[3].selected = 0;
  // Cleared by hand because a successful DVLMOD does not write it; the old -1 would otherwise
  // remain.
  ierr = 0;
  DVLMOD(ierr);
  EXPECT_EQ(s.view[1].active, 0);
  EXPECT_EQ(s.view[8].active, 1);
  EXPECT_EQ(s.view[9].active, 1);
  EXPECT_EQ(s.view[10].active, 0);
}

TEST_F(ViewsTest, BordersMarginsAndLineStyles) {
  const std::array<float, 3> eye = {0.5f, -1.0f, 0.5f};
  const std::array<std::int32_t, 10> styles = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  const std::array<std::int32_t, 1> axes = {3};
  PICINI(1, eye, picture_test::kStartColours, styles, axes, picture_test::kStartSizes, 1);
  // Style numbers count from 1, so number 5 is the fifth entry, 15, which DRWVPB uses for the
  // borders.
  EXPECT_EQ(GLSTYL(5), 15);
  EXPECT_TRUE(ends_in_system_error([] { GLSTYL(11); }, "GLSTYL"));
  SETWIN({0.4f, 1.4f, 0.0f, 1.0f}, 1);
  fake().calls.clear();
  DRWVPB();
  const auto lines = calls("LINE");
  // One active slot gives five calls: the starting corner and four sides. Its first call carries
  // 0, the others style 15.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].v, (std::vector<float>{0.4f, 0.0f, 0}));
  EXPECT_EQ(lines[2].v, (std::vector<float>{1.4f, 1.0f, 15}));
  EXPECT_EQ(lines[4].v, (std::vector<float>{0.4f, 0.0f, 15}));
  EXPECT_EQ(fake().calls.front().name, "BGNPIC");
  EXPECT_EQ(fake().calls.back().name, "ENDPIC");

  VPTMRG();
  // The margin is 6 per cent of each side from the lower left corner: 0.4 + 0.06 * 1.0 in x and 0
  // + 0.06 * 1.0 in y.
  EXPECT_FLOAT_EQ(picture_state().view[1].current[0], 0.4f + 0.06f);
  EXPECT_FLOAT_EQ(picture_state().view[1].current[1], 0.06f);
  VPTSIZ(0.1f, 0.2f, 30.0f, 1);
  EXPECT_FLOAT_EQ(picture_state().params.reals[5], 30.0f);
}

// One number just past each end of the range 1 to 10, and the message must name the routine that
// was called.
TEST_F(ViewsTest, SlotNumbersAreChecked) {
  std::array<float, 4> w{};
  EXPECT_TRUE(ends_in_system_error([&] { GETWIN(11, w); }, "GETWIN"));
  EXPECT_TRUE(ends_in_system_error([] { VPTTRN(0); }, "VPTTRN"));
}

}  // namespace
}  // namespace blm
