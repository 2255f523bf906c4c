// Picked-item lookup: command texts of picked items by class kind, their
// highlight segments, highlighted redraws, raised segments and the colour
// index a logical colour would get.
#include "picture/lookup.h"

#include "picture/colours.h"
#include "picture/picking.h"
#include "picture/picture_test_support.h"
#include "picture/services.h"

namespace blm {
namespace {

using picture_test::fake;
using picture_test::PictureTest;

// Runs the lookup routines against a small registry and checks the returned values and the kernel
// calls recorded by the fake. SetUp makes slot 1 current and registers three classes, one for each
// branch of PCKTXT. The tests then register items with PSGREG, name them with PSGNAM and look up
// the resulting picks. Clearing the recorded calls separates the preparation from the step being
// checked.
class LookupTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.current = 1;
    s.slot[1].colour_count = 127;
    s.interaction_on = 1;
    reset_registry();
    // The order matters: the picks below use class indices 1, 2 and 3, and the last argument is
    // the text kind.
    PCKCLS(10, "NODE", 8, 1);
    PCKCLS(170, "SET", 5, 2);
    PCKCLS(99, "OTHER", 5, 3);
  }
  static std::string text_of(std::span<const std::int32_t> pick) {
    // Filled with '#' so that a routine which failed to blank the text would show up in the
    // result.
    std::string t(80, '#');
    PCKTXT(pick, t);
    return t.substr(0, static_cast<std::size_t>(TXTLEN(t)));
  }
};

TEST_F(LookupTest, CommandTextByTheClassKind) {
  // Node 57 drawn in item segment 100 under name n.
  PSGREG(10, 57, 100, 0, 8, 11);
  // The name belongs to the item registered just before it, so PSGREG must come first.
  const std::int32_t n = PSGNAM(std::array<std::int32_t, 1>{57}, 1);
  EXPECT_EQ(text_of(std::array<std::int32_t, 3>{100, 1, n}), "57");
  // Three numbers of value kind 3.
  const std::int32_t m = PSGNAM(std::array<std::int32_t, 3>{4, -12, 300}, 3);
  EXPECT_EQ(text_of(std::array<std::int32_t, 3>{100, 1, m}), "4 -12 300");
  // A set named by two packed words.
  PSGREG(170, 1, 101, 0, 5, 5);
  const std::int32_t s = PSGNAM(std::array<std::int32_t, 3>{CH4INT("LEGS"), CH4INT("-A1 "), 0}, 3);
  EXPECT_EQ(text_of(std::array<std::int32_t, 3>{101, 2, s}), "LEGS-A1");
  // A class without a text, and a pick never registered.
  EXPECT_EQ(text_of(std::array<std::int32_t, 3>{100, 3, n}), "");
  EXPECT_EQ(text_of(std::array<std::int32_t, 3>{100, 1, 999}), "");
  // Starts at -1, so the 0 expected below proves that PCKHSG wrote its result.
  std::int32_t hseg = -1;
  PCKHSG(100, 999, hseg);
  EXPECT_EQ(hseg, 0);
}

TEST_F(LookupTest, HighlightSegmentIsTheOwnersAndIsRedrawnInItsTwoColours) {
  // Allocates both colours beforehand, so that COLIDX finds them in the map and the two redraws
  // differ.
  SETCOL(8);
  SETCOL(11);
  PSGREG(20, 3, 104, 0, 8, 11);
  const std::int32_t n = PSGNAM(std::array<std::int32_t, 1>{3}, 1);
  std::int32_t hseg = 0;
  PCKHSG(104, n, hseg);
  EXPECT_EQ(hseg, 104);
  fake().calls.clear();
  HILSEG(104);
  const float c8 = static_cast<float>(picture_state().device_index[8]);
  const float c11 = static_cast<float>(picture_state().device_index[11]);
  EXPECT_EQ(calls("VISPIC").front().v, (std::vector<float>{104, 1}));
  ASSERT_EQ(calls("HGHPIC").size(), 2u);
  EXPECT_EQ(calls("HGHPIC")[0].v, (std::vector<float>{104, c8}));
  EXPECT_EQ(calls("HGHPIC")[1].v, (std::vector<float>{104, c11}));

  fake().calls.clear();
  // Segment 555 has no record, which leads to the branch with colour 23.
  HILSEG(555);
  std::int32_t face = 0;
  COLIDX(23, face);
  EXPECT_EQ(calls("HGHPIC")[0].v, (std::vector<float>{555, float(face)}));
  EXPECT_EQ(calls("HGHPIC")[1].v, (std::vector<float>{555, float(face)}));
}

TEST_F(LookupTest, RaisedSegmentsGoBackTogether) {
  make_raised_table();
  SEGPRI(-1, 5);
  EXPECT_TRUE(calls("PRIPIC").empty());
  SEGPRI(130, 2);
  SEGPRI(104, 2);
  // Raising 130 twice must still leave one entry. The segments then come back by number, 104
  // before 130, not in the order they were raised.
  SEGPRI(130, 2);
  fake().calls.clear();
  SEGPRI(-1, 5);
  ASSERT_EQ(calls("PRIPIC").size(), 2u);
  EXPECT_EQ(calls("PRIPIC")[0].v, (std::vector<float>{104, 5}));
  EXPECT_EQ(calls("PRIPIC")[1].v, (std::vector<float>{130, 5}));
  fake().calls.clear();
  SEGPRI(-1, 5);
  EXPECT_TRUE(calls("PRIPIC").empty()) << "the table is empty afterwards";
  SEGPRI(0, 5);
  EXPECT_TRUE(calls("PRIPIC").empty());
}

TEST_F(LookupTest, ColourIndexWithoutAllocating) {
  PictureState& s = picture_state();
  SETCOL(4);
  const std::int32_t four = s.device_index[4];
  const std::int32_t mark = s.last_allocated;
  std::int32_t idx = 0;
  COLIDX(4, idx);
  EXPECT_EQ(idx, four);
  COLIDX(7, idx);
  EXPECT_EQ(idx, mark + 1) << "the next free index";
  EXPECT_EQ(s.last_allocated, mark) << "nothing allocated";
  // Setting the limit to the last allocated index closes the branch for a free index. Colour 5
  // then borrows from group 4 to 6, while the group 7 to 9 has nothing to lend.
  s.slot[1].colour_count = mark;  // the device's table is full
  COLIDX(4, idx);
  EXPECT_EQ(idx, four) << "an allocated colour keeps its index";
  COLIDX(5, idx);
  EXPECT_EQ(idx, four) << "the group's allocated shade";
  COLIDX(7, idx);
  EXPECT_EQ(idx, mark) << "the device's limit";
}

}  // namespace
}  // namespace blm
