// Program switches, record layouts for each switch set and width, the type
// table of a super element's directory, the status check and the message
// catalogue.
#include <gtest/gtest.h>

#include "modeldb/putget/testing.h"

namespace blm::pgtest {
namespace {

using ::testing::ExitedWithCode;

// Tests that read pg_layout() without first calling layout() depend on the layout the fixture
// leaves in force, with switches S1, S2, S5 and S7. The expected offsets in those tests hold for
// that switch set only.
class SchemaTest : public PutGetTest {};

struct SwitchCase {
  std::string_view program;
  std::array<bool, 8> sw;
};

TEST_F(SchemaTest, EveryProgramOfTheTableGetsItsSwitches) {
  // Names are compared blank-padded, so BELMOKAR with trailing blanks must give the same switches
  // as without. The eight flags stand in the order S0 to S7.
  const SwitchCase cases[] = {
      {"QY5046", {true, false, true, false, false, true, false, false}},
      {"QY5048", {false, true, true, false, false, true, false, true}},
      {"BELMOKAR", {false, true, true, false, false, true, false, true}},
      {"BELMOKAR  ", {false, true, true, false, false, true, false, true}},
      {"TIRVAL", {true, true, true, false, false, true, true, false}},
      {"VIRKO", {true, true, true, true, true, true, false, false}},
      {"VOSTRANIK", {false, false, true, false, false, true, false, false}},
  };
  for (const auto& c : cases) {
    SPGSWT(c.program);
    EXPECT_EQ(pg_layout().sw, c.sw) << c.program;
  }
}

TEST_F(SchemaTest, UnknownProgramIsASystemError) {
  // One extra character makes the name unknown, unlike trailing blanks. The exit check runs the
  // call in a child process, so the test program itself goes on.
  EXPECT_EXIT(SPGSWT("BELMOKAR2"), ExitedWithCode(1), "UNKNOWN PROGRAM = BELMOKAR2");
}

// This program's layout, field by field as the node and element tables give
// it for R = P = 1 and switches S1, S2, S5, S7.
TEST_F(SchemaTest, ThisProgramsNodeElementAndHeaderLayouts) {
  const NodeLayout& n = pg_layout().node;
  EXPECT_EQ(n.length, 21);
  // A gap between neighbours is the width of the field before it: coords at 2 holds three reals,
  // so link2 is at 5, and pair at 11 holds two pointers, so link55 is at 13. Both arrays must keep
  // the same field order, as they are compared by position.
  const std::int32_t expected_node[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20};
  const std::int32_t actual_node[] = {n.index_entry, n.internal, n.coords, n.link2, n.link135,
                                      n.link136, n.link3, n.link52, n.link53, n.pair, n.link55,
                                      n.link56, n.link4, n.tag, n.companion, n.link_list,
                                      n.link_count, n.link124};
  for (std::size_t k = 0; k < std::size(expected_node); ++k) EXPECT_EQ(actual_node[k], expected_node[k]) << k;
  EXPECT_EQ(n.extra_groups, -1);
  EXPECT_EQ(n.link120, -1);
  EXPECT_EQ(n.value220, -1);
  EXPECT_TRUE(n.has_index);
  EXPECT_FALSE(n.coord_tree);

  const ElementLayout& e = pg_layout().element;
  EXPECT_EQ(e.fixed, 23);
  EXPECT_EQ(e.material, 9);
  EXPECT_EQ(e.link76, 16);
  // The S7 fields hold two words each and follow link76 at 16: 17, 19 and 21, which makes the
  // fixed part 23 words long.
  EXPECT_EQ(e.end_ptr, 17);
  EXPECT_EQ(e.end_a, 19);
  EXPECT_EQ(e.end_b, 21);
  EXPECT_EQ(e.kind1_end, 21);
  EXPECT_EQ(e.limit, 10000000);

  const AdminLayout& a = pg_layout().admin;
  EXPECT_EQ(a.hdr_length, 212);
  EXPECT_EQ(a.hdr_ni, 8);
  // The integer block runs from 10 to 111 and the real block from 111 to 212, the record's end,
  // 101 words each.
  EXPECT_EQ(a.hdr_ints, 10);
  EXPECT_EQ(a.hdr_reals, 111);
  EXPECT_EQ(a.se_length, 10);
  EXPECT_EQ(a.asu_length, 21);
  // Number and attribute take 2 words and the 26 head pointers one word each, giving 28.
  EXPECT_EQ(pg_layout().load.case_length, 28);
  EXPECT_EQ(pg_layout().load.head_length, 9);
  EXPECT_EQ(pg_layout().load.load_values, 11);
}

// The other switch sets, offsets worked out from the layout formulas.
TEST_F(SchemaTest, LayoutsOfTheOtherSwitchSets) {
  // S3 and S4: A = 7R + P + 1 = 9; no links 55, 56, 4; T = A + 10P + 1.
  layout("VIRKO");
  {
    // This reference points into the library's single state block, so the next layout() call
    // changes what it shows. The inner block keeps each reference to its own switch set.
    const NodeLayout& n = pg_layout().node;
    EXPECT_EQ(n.extra_groups, 5);
    EXPECT_EQ(n.link2, 9);
    EXPECT_EQ(n.link53, 14);
    EXPECT_EQ(n.link120, 15);
    EXPECT_EQ(n.link123, 18);
    EXPECT_EQ(n.value220, 19);
    EXPECT_EQ(n.link55, -1);
    EXPECT_EQ(n.link4, -1);
    // With links 55, 56 and 4 gone, the tag comes straight after value220: 9 + 10 + 1 = 20.
    EXPECT_EQ(n.tag, 20);
    EXPECT_EQ(n.link124, 24);
    EXPECT_EQ(n.length, 25);
    EXPECT_EQ(pg_layout().element.fixed, 17);
  }
  // S6: links 120, 122, 123, an integer and a pointer; L = A + 10P + 1.
  layout("TIRVAL");
  {
    const NodeLayout& n = pg_layout().node;
    EXPECT_EQ(n.link120, 11);
    // S6 leaves out link 121, so link 122 takes word 12 and link 123 word 13.
    EXPECT_EQ(n.link121, -1);
    EXPECT_EQ(n.link123, 13);
    EXPECT_EQ(n.s6_int, 14);
    EXPECT_EQ(n.s6_ptr, 15);
    EXPECT_EQ(n.link55, 16);
    EXPECT_EQ(n.link4, 18);
    EXPECT_EQ(n.length, 24);
    const ElementLayout& e = pg_layout().element;
    EXPECT_EQ(e.s6_int, 17);
    EXPECT_EQ(e.s6_ptr, 18);
    EXPECT_EQ(e.fixed, 19);
    EXPECT_EQ(e.end_ptr, -1);
  }
  // Neither S4, S6 nor S7: L = A + 6P.
  layout("QY5046");
  {
    const NodeLayout& n = pg_layout().node;
    EXPECT_EQ(n.pair, -1);
    EXPECT_EQ(n.link55, 11);
    EXPECT_EQ(n.tag, 14);
    EXPECT_EQ(n.length, 19);
    // The flag stays clear although QY5046 has S0 on: it stands for upkeep of the tree, not for
    // the existence of its type.
    EXPECT_FALSE(n.coord_tree);
  }
}

TEST_F(SchemaTest, PointersOfTwoWordsWidenTheComputedLayouts) {
  // QY5048 has the same switches as BELMOKAR, so only the pointer width differs from the 21-word
  // record. Its 15 pointers each gain a word, giving 36.
  NCMNOD("QY5048", 1, 2);
  const NodeLayout& n = pg_layout().node;
  EXPECT_EQ(n.coords, 3);
  EXPECT_EQ(n.link2, 6);
  EXPECT_EQ(n.link53, 16);
  EXPECT_EQ(n.pair, 18);
  EXPECT_EQ(n.link55, 22);
  EXPECT_EQ(n.tag, 28);
  EXPECT_EQ(n.link124, 34);
  EXPECT_EQ(n.length, 36);
  NCMEL("QY5048", 1, 2, 10000000);
  EXPECT_EQ(pg_layout().element.fixed, 35);
  NCMLOD("QY5048", 1, 2);
  EXPECT_EQ(pg_layout().load.case_length, 54);
  // Seven pointers and four integers precede the values: 7 * 2 + 4 = 18, against 11 with one-word
  // pointers.
  EXPECT_EQ(pg_layout().load.load_values, 18);
}

TEST_F(SchemaTest, FixedLayoutsRefuseOtherWidths) {
  EXPECT_EXIT(NCMDEP("QY5048", 1, 2), ExitedWithCode(1), "PARAMETER SETTING INCONSISTENCY");
  // A real width of 2 stops the whole set-up at NCMDEP, so wider layouts can be reached only by
  // calling the computed routines directly, as the test above does.
  EXPECT_EXIT(NCMINI("QY5048", 66001, 100, 100, 2, 1, 4), ExitedWithCode(1),
              "SYSTEM ERROR IN ROUTINE: NCMDEP");
}

TEST_F(SchemaTest, StatusCheckLetsOnlyFullDirectoryAndIoStatusesBack) {
  // These three calls need no assertion: a status taken as a system error would end the test
  // program here.
  PGSTAT(0, "NEWXXX");
  PGSTAT(-12, "NEWXXX");
  PGSTAT(29, "NEWXXX");
  EXPECT_EXIT(PGSTAT(-1, "NEWXXX"), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: NEWXXX");
}

TEST_F(SchemaTest, MessageCatalogue) {
  SPGMSG(-101);
  std::string line(80, ' ');
  std::int32_t len = 0;
  MSGGET(line, len);
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(len)), "SUPER ELEMENT DONOT EXIST");
  MSGGET(line, len);
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(len)), "ISUTP = $$$$$$$$ , ISUIN = $$$$$$$$");
  MSGCLR();
  for (std::int32_t n : {0, 5, -2, -201}) EXPECT_EXIT(SPGMSG(n), ExitedWithCode(1), "") << n;
}

TEST_F(SchemaTest, Identification) {
  // The x filling would show up in the comparisons wherever a field was not overwritten with text
  // or padding blanks.
  std::string t(8, 'x'), d(30, 'x'), v(8, 'x'), f4(4, 'x'), f5(4, 'x'), date(12, 'x');
  PGIDNT(t, d, v, f4, f5, date);
  EXPECT_EQ(t, "PG      ");
  EXPECT_EQ(d, "KUVRA PUT/GET library         ");
  EXPECT_EQ(v, "7.4-01  ");
  EXPECT_EQ(f4, "    ");
  EXPECT_EQ(date, " 9-SEP-2005 ");
}

// Types of a super element's directory with their attributes.
TEST_F(SchemaTest, SuperElementDirectoryHoldsEveryModelType) {
  fresh_model();
  struct Expect {
    std::int32_t type;
    bool f0, f1, f2, f3;
    std::int32_t keys;
  };
  // The table proves that the listed types exist with these attributes; a further type in the
  // directory would go unnoticed.
  const Expect table[] = {
      {2, true, true, false, false, 0},   {3, true, true, false, false, 0},
      {4, true, true, false, false, 0},   {10, true, true, true, false, 1},
      {11, true, true, false, true, 0},   {12, true, true, false, false, 0},
      {13, true, true, false, false, 0},  {20, true, true, true, false, 2},
      {21, true, true, false, true, 0},   {30, true, true, true, false, 1},
      {40, true, true, true, false, 1},   {50, true, true, true, false, 1},
      {60, true, true, false, false, 0},  {61, true, true, false, false, 0},
      {70, true, true, true, false, 1},   {80, true, true, true, false, 1},
      {90, true, true, true, false, 1},   {110, true, true, true, false, 1},
      {111, true, true, true, false, 0},  {112, true, true, false, true, 0},
      {113, true, true, true, false, 0},  {170, true, true, true, false, 0},
      {171, true, true, false, false, 0}, {190, true, true, false, false, 0},
      {191, true, true, false, false, 0}, {192, true, true, false, false, 0},
      {200, true, true, false, false, 0}, {230, true, true, false, false, 0},
      {250, true, true, true, false, 1},  {390, true, true, false, false, 0},
      {391, true, true, false, false, 0}, {700, true, true, false, false, 1},
      {701, true, true, false, false, 1},
  };
  for (const auto& e : table) {
    // The starting values are wrong on purpose, so a call that left its outputs alone would fail
    // the checks.
    std::int32_t absent = 1, keys = -1, split = -1;
    bool f0 = false, f1 = false, f2 = false, f3 = false;
    ATTTYP(e.type, absent, f0, f1, f2, f3, keys, split);
    // A missing type ends the test here, since its attributes would mean nothing.
    ASSERT_EQ(absent, 0) << e.type;
    EXPECT_EQ((std::array<bool, 4>{f0, f1, f2, f3}), (std::array<bool, 4>{e.f0, e.f1, e.f2, e.f3}))
        << e.type;
    EXPECT_EQ(keys, e.keys) << e.type;
  }
  // Without switch S0 there is no coordinate tree.
  std::int32_t absent = 0, keys = 0, split = 0;
  bool f0, f1, f2, f3;
  ATTTYP(kTypeCoordTree, absent, f0, f1, f2, f3, keys, split);
  EXPECT_EQ(absent, 1);
  // The node-index header and the name and sandwich tree roots exist.
  std::int32_t n = 0;
  for (std::int32_t t : {kTypeNodeIndex, kTypeNameTree, kTypeSandwichTree}) {
    ANTDAT(t, n);
    EXPECT_EQ(n, 1) << t;
  }
}

TEST_F(SchemaTest, ProgramsWithTheCoordinateTreeGetItsRoot) {
  // The switches must be set before the model is made, because S0 decides whether the tree's type
  // and root are created.
  layout("TIRVAL");
  fresh_model();
  std::int32_t root = kNone;
  GCTROT(root);
  EXPECT_NE(root, kNone);
}

// A B-spline library installed later defines its own types through the seam.
TEST_F(SchemaTest, BsplineTypesComeThroughTheSeam) {
  // A static counter lets the lambda work without a capture, which it needs to convert to a plain
  // function pointer. It is zeroed on entry because it outlives a single run of the test.
  static int calls = 0;
  calls = 0;
  BsplineTypeSeam hooks;
  hooks.NTPBSC = [](std::string_view name, std::int32_t& status) {
    // The comparison counts the trailing blank, so the hook must receive the program name padded.
    EXPECT_EQ(name, "BELMOKAR ");
    ++calls;
    status = 0;
    NEWTYP(5, 2, 1, 1, 0, 0, 0, 0, status);
  };
  // The hook must be in place before fresh_model() defines the types. NTPBSP stays null, and type
  // 2 must still come from the default.
  install_bspline_type_seam(hooks);
  fresh_model();
  EXPECT_EQ(calls, 1);
  std::int32_t absent = 0, keys = 0, split = 0;
  bool f0, f1, f2, f3;
  ATTTYP(5, absent, f0, f1, f2, f3, keys, split);
  EXPECT_EQ(absent, 0);
  ATTTYP(3, absent, f0, f1, f2, f3, keys, split);
  // The installed curve definer replaces the default one entirely, so type 3 is not made beside
  // type 5.
  EXPECT_EQ(absent, 1);
  ATTTYP(2, absent, f0, f1, f2, f3, keys, split);
  EXPECT_EQ(absent, 0);
}

}  // namespace
}  // namespace blm::pgtest
