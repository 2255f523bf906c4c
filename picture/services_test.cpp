// Item extents, the picked-item registry, segment roles and panel sizes.
#include "picture/services.h"

#include <gtest/gtest.h>

#include "picture/picture_test_support.h"
#include "picture/primitives.h"
#include "picture/state.h"
#include "picture/views.h"
#include "runtime/memory/memory.h"

namespace blm {
namespace {

using picture_test::fake;
using picture_test::PictureTest;

// Slot 1 shows (0, 0)-(1, 1) looking down the z axis, 2 model units
// across, on the screen (resolution step 0.0014 units).
class ServicesTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.slot[1] = {72, kCurrentOpen, 3, 127, 1};
    s.current = 1;
    fake().current = 72;
    SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
    PEYEDR(1, {0, 0, 1}, 3);
    SCLTRN(2.0f, {0, 0, 0}, 1);
    fake().calls.clear();
  }
  static void record_box(std::int32_t k1, std::int32_t k2, std::array<float, 3> a, std::array<float, 3> b) {
    EXTBGN(k1, k2);
    EXTADV(a);
    EXTADV(b);
    EXTSAV();
  }
};

// Every record of the registry's record table with key R, in order.
std::vector<std::vector<std::int32_t>> records(std::int32_t r) {
  std::vector<std::vector<std::int32_t>> out;
  const std::int32_t table = registry_tables()[2];
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 11> data{};
  std::int32_t seq = 0, found = 0;
  for (MBTFST(table, key, seq, data, found); found != 0; MBTNXT(table, key, seq, data, found))
    if (key[0] == r) out.emplace_back(data.begin(), data.end());
  return out;
}

TEST_F(ServicesTest, ItemExtents) {
  EXPECT_EQ(EXTTST(1, 1), 1);  // no table yet
  EXTNEW();
  EXPECT_EQ(EXTTST(1, 1), 1);  // no entry
  record_box(1, 1, {-0.2f, -0.2f, 0}, {0.2f, 0.4f, 1});
  clear_picture_extent();
  EXPECT_EQ(EXTTST(1, 1), 1);
  std::array<float, 3> lo{}, hi{};
  ASSERT_TRUE(picture_extent(lo, hi));
  EXPECT_EQ(lo, (std::array<float, 3>{-0.2f, -0.2f, 0}));
  EXPECT_EQ(hi, (std::array<float, 3>{0.2f, 0.4f, 1}));

  // A new recording of the key forgets its old box.
  record_box(1, 1, {5, 5, 5}, {6, 6, 5});
  EXPECT_EQ(EXTTST(1, 1), 0);  // (3, 3)-(3.5, 3.5) lies off the window
  // Diagonal (0.5, 0.5, 0) on the surface over 0.0014 per step.
  EXPECT_EQ(EXTSIZ(1, 1), static_cast<std::int32_t>(std::floor(std::sqrt(0.5f) / 0.0014f)));
  EXTDEL(1, 1);
  EXPECT_EQ(EXTTST(1, 1), 1);
  EXPECT_EQ(EXTSIZ(1, 1), 0);

  // Merging a stored box into the recording.
  record_box(2, 1, {0, 0, 0}, {1, 1, 1});
  EXTBGN(2, 2);
  EXTADV({-1, 0.5f, 0.5f});
  EXTMRG(2, 1);
  EXTSAV();
  clear_picture_extent();
  EXTTST(2, 2);
  ASSERT_TRUE(picture_extent(lo, hi));
  EXPECT_EQ(lo, (std::array<float, 3>{-1, 0, 0}));
  EXPECT_EQ(hi, (std::array<float, 3>{1, 1, 1}));

  EXTRST();
  EXPECT_EQ(picture_state().extent_table, 0);
  EXPECT_EQ(EXTTST(2, 2), 1);
}

TEST_F(ServicesTest, VisibilityOfABoxAgainstTheWindow) {
  fake().window = {0, 1, 0, 1, 0, 1};
  EXPECT_FALSE(EXTVIS({-1.2f, 0.5f, 0}, {-1.5f, -0.5f, 0}));  // left of the window
  EXPECT_TRUE(EXTVIS({-1.0f, 0.5f, 0}, {-1.5f, -0.5f, 0}));   // touches x = 0
  EXPECT_TRUE(EXTVIS({0.1f, 0.1f, 0}, {-0.1f, -0.1f, 0}));
}

TEST_F(ServicesTest, RegistrationsKeepNothingOfEarlierOnes) {
  PSGREG(10, 7, 100, 3, 8, 9);
  EXPECT_EQ(PSGNAM(std::array<std::int32_t, 1>{42}, 1), 1);
  PSGREG(20, 5, 101, 0, 11, 12);
  EXPECT_EQ(PSGNAM(std::array<std::int32_t, 3>{1, 2, 3}, 3), 1);  // counted in its segment
  // Records: 1 item (10, 7), 2 its name, 3 item (20, 5), 4 its name.
  const auto first = records(3);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], (std::vector<std::int32_t>{101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(first[1], (std::vector<std::int32_t>{11, 11, 12, 101, 0, 0, 0, 0, 20, 5, 0}));
  EXPECT_EQ(records(2)[0], (std::vector<std::int32_t>{8, 8, 9, 100, 3, 42, 0, 0, 10, 7, 1}));
  EXPECT_EQ(records(4)[0], (std::vector<std::int32_t>{11, 11, 12, 101, 0, 1, 2, 3, 20, 5, 3}));
  // The name table leads from (segment, name) to the record.
  std::array<std::int32_t, 1> r{};
  std::int32_t seq = 0, found = 0;
  MBTGET(registry_tables()[1], std::array<std::int32_t, 2>{101, 1}, seq, r, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(r[0], 4);
}

// Pick names go up to 4095 only: each segment counts its own, so thousands
// of item segments all get names; a segment's names past 4094 share 4095,
// which leads to no item.
TEST_F(ServicesTest, PickNamesStayInTheirRange) {
  for (std::int32_t seg = 100; seg < 5100; ++seg) {
    PSGREG(20, seg, seg, 0, 8, 9);
    ASSERT_EQ(PSGNAM(std::array<std::int32_t, 1>{seg}, 1), 1);
  }
  PSGREG(20, 1, 6000, 0, 8, 9);
  std::int32_t last = 0;
  for (std::int32_t k = 0; k < 4096; ++k) last = PSGNAM(std::array<std::int32_t, 1>{k}, 1);
  EXPECT_EQ(last, 4095);
  std::array<std::int32_t, 1> r{};
  std::int32_t seq = 0, found = 0;
  MBTGET(registry_tables()[1], std::array<std::int32_t, 2>{6000, 4094}, seq, r, found);
  EXPECT_EQ(found, 1);
  MBTGET(registry_tables()[1], std::array<std::int32_t, 2>{6000, 4095}, seq, r, found);
  EXPECT_EQ(found, 0);
}

TEST_F(ServicesTest, SegmentRoles) {
  std::int32_t seg = 0;
  BUFNUM(10, seg);
  EXPECT_EQ(seg, 1);  // interaction off: everything in segment 1
  picture_state().interaction_on = 1;
  BUFNUM(10, seg);
  EXPECT_EQ(seg, 100);
  BUFNUM(10, seg);
  EXPECT_EQ(seg, 101);
  BUFNUM(2, seg);
  EXPECT_EQ(seg, 2);
  BUFNUM(9, seg);
  EXPECT_EQ(seg, 11);
  restart_segments();
  BUFNUM(0, seg);
  EXPECT_EQ(seg, 100);
  EXPECT_EQ(GPKMOD(), 1);
}

TEST_F(ServicesTest, PanelCharacterSizes) {
  PCHSIZ(3.5f);  // 3.5 mm = 0.0175 units at 0.2 m per unit
  const auto sizes = calls("CSIZES");
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_FLOAT_EQ(sizes[0].v[1], 0.0175f / 0.7f);
  EXPECT_FLOAT_EQ(sizes[0].v[0], 0.0175f);
  EXPECT_EQ(calls("CSIZEL")[0].v, (std::vector<float>{0.7f, 0.7f}));

  PictureState& s = picture_state();
  PNLCHS();
  EXPECT_EQ(s.panel_char, 0.0f);  // only with the picture window open
  s.interaction_on = 1;
  PNLCHS();
  // 1.4 wide, 1.0 high: c = 0.003 / 0.2 x 1.0 / 1.4 / 0.7.
  const float c = 0.003f / 0.2f * 1.0f / 1.4f / 0.7f;
  EXPECT_FLOAT_EQ(s.panel_char, c);
  EXPECT_FLOAT_EQ(s.corner_char, 0.7f * c);
  EXPECT_FLOAT_EQ(s.corner_x[1], 1.4f + 0.28f * c);
  EXPECT_FLOAT_EQ(s.corner_y[1], 1.0f - 1.5f * c);
}

}  // namespace
}  // namespace blm
