// Pick classes, pick lists, pickable segments, item segments, pick names
// and boxed labels against a recording kernel.
#include "picture/picking.h"

#include "picture/devices.h"
#include "picture/picture_test_support.h"
#include "picture/services.h"
#include "runtime/memory/memory.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::fake;

class PickingTest : public picture_test::PictureTest {
 protected:
  // The picture window open on the screen device, which keeps retained,
  // pickable segments.
  static void open_window() {
    ACTDEV(72);
    INIDEV(0);
    picture_state().interaction_on = 1;
    restart_segments();
    reset_registry();
    fake().calls.clear();
  }
  static std::vector<float> first(std::string_view name) {
    const auto c = calls(name);
    return c.empty() ? std::vector<float>{} : c[0].v;
  }
  // The registry record REC: colour 1, colour 1, colour 2, segment, name,
  // three item values, class, item, value kind.
  static std::array<std::int32_t, 11> record(std::int32_t rec) {
    std::array<std::int32_t, 11> words{};
    std::int32_t seq = 0, found = 0;
    MBTGET(registry_tables()[2], std::array<std::int32_t, 1>{rec}, seq, words, found);
    EXPECT_EQ(found, 1) << "record " << rec;
    return words;
  }
};

TEST_F(PickingTest, InteractionOffOnlySegmentOneIsOpened) {
  PCKCLS(10, "NODE", 8, 1);
  PCKSTA(10, 1);
  const std::array<std::int32_t, 1> words = {7};
  PBNAMN(10, 3, words, 1);
  PBNAMC(10, 3, words, 1);
  PBNEND();
  PBNRST();
  PCKOPT(1);
  EXPECT_TRUE(fake().calls.empty());
  EXPECT_EQ(picture_state().picking.class_count, 0);

  OPNSEG();
  CLSSEG();
  HILBGN(20, 5, 1, 4, 3);
  HILEND();
  const auto begun = calls("BGNPIC");
  ASSERT_EQ(begun.size(), 2u);
  EXPECT_EQ(begun[0].v[0], 1.0f);
  EXPECT_EQ(begun[1].v[0], 1.0f);
  EXPECT_TRUE(calls("BGNNAM").empty());
  EXPECT_TRUE(calls("INSERT").empty());
  EXPECT_EQ(picture_state().registry_records, 0);  // nothing registered
}

TEST_F(PickingTest, ClassTable) {
  open_window();
  PCKCLS(10, "NODE", 8, 1);
  PCKCLS(20, "ELEMENT", 11, 1);
  PickingState& p = picture_state().picking;
  ASSERT_EQ(p.class_count, 2);
  PCKSTA(20, 1);
  EXPECT_EQ(pick_class_state(20), 1);
  PCKSTA(99, 1);  // never defined: nothing changes
  EXPECT_EQ(pick_class_state(99), 0);
  EXPECT_EQ(p.class_count, 2);

  // Redefining keeps the selectable flag and clears the state.
  p.cls[2].selectable = 0;
  PCKCLS(20, "ELEMENT", 5, 1);
  EXPECT_EQ(p.class_count, 2);
  EXPECT_EQ(p.cls[2].state, 0);
  EXPECT_EQ(p.cls[2].selectable, 0);
  EXPECT_EQ(p.cls[2].colour, 5);

  for (std::int32_t id = 100; id < 110; ++id) PCKCLS(id, "MORE", 1, 1);
  EXPECT_EQ(p.class_count, 10);  // the eleventh class is ignored
  EXPECT_EQ(p.cls[10].id, 107);
}

TEST_F(PickingTest, PickLists) {
  PLSDEF("SET", 8, 170);
  PLSADD("SET", "LEGS", 4);
  PLSADD("SET", "LEGS    ", 8);  // the same name padded
  PLSADD("SET", "BRACES", 6);
  EXPECT_EQ(pick_list_count("SET"), 2);
  PLSDEL("SET", "PILES", 5);  // absent
  EXPECT_EQ(pick_list_count("SET"), 2);
  PLSDEL("SET", "LEGS", 4);
  EXPECT_EQ(pick_list_count("SET"), 1);
  PLSADD("NOLIST", "X", 1);  // unknown list
  EXPECT_EQ(pick_list_count("NOLIST"), 0);
  PLSCLR("SET");
  EXPECT_EQ(pick_list_count("SET"), 0);
  PLSADD("SET", "LEGS", 4);
  EXPECT_EQ(pick_list_count("SET"), 1);

  PLSDEF("OTHER", 8, 10);
  PLSDEF("THIRD", 8, 20);  // at most two lists
  PLSADD("THIRD", "A", 1);
  EXPECT_EQ(pick_list_count("THIRD"), 0);
  EXPECT_EQ(picture_state().picking.list[2].class_id, 10);
}

TEST_F(PickingTest, SelectionMode) {
  SELMOD(1, "FROM", "TO");
  const PictureState& s = picture_state();
  EXPECT_EQ(s.selection_state, 1);
  EXPECT_EQ(std::string(s.selection_text.begin(), s.selection_text.end()), "FROM    TO      ");
  SELMOD(0, "X", "Y");
  EXPECT_EQ(s.selection_state, 0);
  EXPECT_EQ(std::string(s.selection_text.begin(), s.selection_text.end()), std::string(16, ' '));
}

TEST_F(PickingTest, PickableModelSegment) {
  open_window();
  OPNSEG();
  CLSSEG();
  EXPECT_EQ(names(), (std::vector<std::string>{"SELBUF", "RETAIN", "BGNPIC", "LPSCTL", "VISPIC", "LPSCTL",
                                               "ENDPIC", "RETAIN", "LPSPIC"}));
  EXPECT_EQ(first("BGNPIC"), (std::vector<float>{100}));
  EXPECT_EQ(first("VISPIC"), (std::vector<float>{100, 1}));
  EXPECT_EQ(first("LPSPIC"), (std::vector<float>{100, 1}));

  fake().calls.clear();
  SETHID(1);  // hidden lines: the segment is drawn invisible
  OPNSEG();
  EXPECT_EQ(first("VISPIC"), (std::vector<float>{101, 0}));
}

TEST_F(PickingTest, ItemSegmentIsRegisteredAndInsertedInItsColour) {
  open_window();
  PCKCLS(20, "ELEMENT", 11, 1);
  HILBGN(20, 1234, 1, 4, 3);
  const std::array<std::int32_t, 1> words = {57};
  PBNAMN(20, 1234, words, 1);
  PBNEND();
  HILEND();
  HILBGN(20, 1240, 0, 4, 3);  // the next item of the same run
  HILEND();

  // Registered: class, item, segment, serial and both colours.
  const auto r1 = record(1);
  EXPECT_EQ(r1[0], 4);
  EXPECT_EQ(r1[2], 3);
  EXPECT_EQ(r1[3], 100);
  EXPECT_EQ(r1[4], 0);
  EXPECT_EQ(r1[8], 20);
  EXPECT_EQ(r1[9], 1234);
  // The pick name's record holds the element number.
  EXPECT_EQ(record(2)[5], 57);
  const auto r3 = record(3);
  EXPECT_EQ(r3[3], 101);
  EXPECT_EQ(r3[4], 1);  // serial counted on

  const auto begun = calls("BGNNAM");
  ASSERT_EQ(begun.size(), 2u);
  EXPECT_EQ(begun[0].v[0], 1.0f);  // class index of ELEMENT
  EXPECT_EQ(begun[1].v[0], 1.0f);  // first name of the registry
  EXPECT_EQ(calls("ENDNAM").size(), 2u);
  // Drawn again on the display from the memory copy, in front.
  const auto inserted = calls("INSERT");
  ASSERT_EQ(inserted.size(), 2u);
  EXPECT_EQ(inserted[0].v[0], 100.0f);
  EXPECT_EQ(first("PRIPIC"), (std::vector<float>{100, 5}));
  EXPECT_EQ(calls("RETAIN").back().v[0], 0.0f);
}

TEST_F(PickingTest, ADeviceThatKeepsItsSegmentsStoresTheItemAsDrawn) {
  open_window();
  fake().keeps_segments = true;
  HILBGN(20, 1234, 1, 4, 3);
  HILEND();
  // One segment, opened once in the item's colour: no memory copy, no
  // second opening that would replace it, no insertion.
  EXPECT_EQ(calls("BGNPIC").size(), 1u);
  EXPECT_TRUE(calls("INSERT").empty());
  EXPECT_TRUE(calls("NITDEV").empty());
  EXPECT_EQ(first("BGNPIC"), (std::vector<float>{100}));
  EXPECT_EQ(record(1)[3], 100);
  const auto n = names();
  const auto at = [&](std::string_view name) { return std::find(n.begin(), n.end(), name) - n.begin(); };
  EXPECT_LT(at("BGNPIC"), at("LPSCTL"));
  EXPECT_LT(at("ENDPIC"), at("VISPIC"));
  EXPECT_EQ(first("VISPIC"), (std::vector<float>{100, GPKMOD() != 0 ? 1.0f : 0.0f}));
  EXPECT_EQ(first("PRIPIC"), (std::vector<float>{100, 5}));
  EXPECT_EQ(first("LPSPIC"), (std::vector<float>{100, 1}));
  const auto detect = calls("LPSCTL");
  ASSERT_EQ(detect.size(), 2u);
  EXPECT_EQ(detect[1].v[0], 0.0f);
  EXPECT_EQ(calls("RETAIN").back().v[0], 0.0f);
}

TEST_F(PickingTest, PickNamesStayBalanced) {
  open_window();
  PCKCLS(10, "NODE", 8, 1);
  HILBGN(10, 5, 1, 8, 3);
  const std::array<std::int32_t, 3> key = {0, 0, 12};
  PBNAMN(10, 5, key, 3);
  PBNAMC(77, 9, key, 1);  // ends the open pair first; unknown class 3999
  PBNRST();               // back to the standing names
  PBNEND();
  PBNEND();  // nothing left open: no further ENDNAM
  HILEND();
  std::vector<float> nest;
  std::int32_t depth = 0;
  for (const Call& c : fake().calls) {
    if (c.name == "BGNNAM") {
      ++depth;
      nest.push_back(c.v[0]);
    } else if (c.name == "ENDNAM") {
      --depth;
      EXPECT_GE(depth, 0);
    }
  }
  EXPECT_EQ(depth, 0);
  ASSERT_EQ(nest.size(), 6u);
  EXPECT_EQ(nest[0], 1.0f);
  EXPECT_EQ(nest[2], 3999.0f);
  EXPECT_EQ(nest[4], nest[0]);
  EXPECT_EQ(nest[5], nest[1]);
}

TEST_F(PickingTest, NamesOnlyForClassesOfKindOne) {
  open_window();
  PCKCLS(170, "SET", 11, 2);
  const std::array<std::int32_t, 1> words = {1};
  EXPECT_TRUE(picture_test::ends_in_system_error([&] { PBNAMN(170, 1, words, 1); }, "PBNAMN"));
}

TEST_F(PickingTest, SegmentOptionReachesEveryPickSegmentOnce) {
  open_window();
  PCKOPT(1);  // nothing opened yet
  EXPECT_TRUE(calls("LPSPIC").empty());
  for (int i = 0; i < 3; ++i) {
    OPNSEG();
    CLSSEG();
  }
  fake().calls.clear();
  PCKOPT(1);
  std::vector<float> segs;
  for (const Call& c : calls("LPSPIC")) segs.push_back(c.v[0]);
  EXPECT_EQ(segs, (std::vector<float>{100, 101, 102}));

  fake().calls.clear();
  OPNSEG();
  CLSSEG();
  PCKOPT(1);
  segs.clear();
  for (const Call& c : calls("LPSPIC")) segs.push_back(c.v[0]);
  EXPECT_EQ(segs, (std::vector<float>{103, 103}));  // its close, then the option

  fake().calls.clear();
  PCKOPT(0);  // another value goes to all of them
  EXPECT_EQ(calls("LPSPIC").size(), 4u);
  fake().calls.clear();
  restart_segments();
  OPNSEG();
  CLSSEG();
  fake().calls.clear();
  PCKOPT(0);  // numbers restarted: segment 100 is new
  ASSERT_EQ(calls("LPSPIC").size(), 1u);
  EXPECT_EQ(first("LPSPIC"), (std::vector<float>{100, 0}));
}

TEST_F(PickingTest, BoxedLabel) {
  // The recording kernel measures 0.1 per character and 0.2 per line, the
  // box's bottom left at the point given.
  DRWBOX("ABCD", 0, 0, 2, 1.0f, 2.0f);
  EXPECT_TRUE(calls("POLY").empty());
  // Top right corner on (1, 2): the box is shifted by (-0.4, -0.2).
  const auto moves = calls("LINE");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0].v[0], 0.6f, 1e-6f);
  EXPECT_NEAR(moves[0].v[1], 1.8f, 1e-6f);

  fake().calls.clear();
  DRWBOX("AB", 21, 19, 7, 0.0f, 0.0f);  // another code: the last corner again
  const auto polys = calls("POLY");
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys[0].v[1], 1.0f);  // filled
  EXPECT_EQ(polys[1].v[1], 2.0f);  // outline
  EXPECT_NEAR(polys[0].v[2 + 4], 0.0f, 1e-6f);  // top right corner at the point
  EXPECT_NEAR(polys[0].v[2 + 5], 0.0f, 1e-6f);
  EXPECT_NEAR(polys[0].v[2], -0.2f, 1e-6f);  // bottom left
  EXPECT_NEAR(polys[0].v[3], -0.2f, 1e-6f);
}

TEST_F(PickingTest, CornerOfThePictureArea) {
  ACTDEV(90);  // a plotter: no retained segments
  INIDEV(0);
  picture_state().view[1].window = {0.1f, 0.2f, 0.0f, 1.3f, 0.9f, 1.0f};
  float x = -1, y = -1;
  FPTPID(1, 2, x, y);
  EXPECT_EQ(x, 1.3f);
  EXPECT_EQ(y, 0.9f);
  FPTPID(1, 3, x, y);
  EXPECT_EQ(x, 0.1f);
  EXPECT_EQ(y, 0.2f);
  FPTPID(2, 2, x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);

  open_window();
  PNLCHS();  // the drawing surface 1.4 by 1.0
  FPTPID(1, 2, x, y);
  EXPECT_FLOAT_EQ(x, 1.4f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  FPTPID(1, 1, x, y);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  FPTPID(5, 2, x, y);
  EXPECT_EQ(x, 0.0f);
}

TEST_F(PickingTest, InteractionFlags) {
  std::int32_t on = -1;
  IPCKON(on);
  EXPECT_EQ(on, 0);
  open_window();
  IPCKON(on);
  EXPECT_EQ(on, 1);
}

}  // namespace
}  // namespace blm
