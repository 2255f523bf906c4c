// Loads: load cases, heads and the load index as NEWLOD makes them, the
// index walk, deletion of whatever becomes empty, value arrays, refusals,
// a creation that fails half way, and loads going with their node or
// element.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <array>
#include <cctype>
#include <climits>
#include <functional>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/testing.h"

namespace blm::pgtest {
namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;
using Idx = std::array<std::int32_t, 2>;

class LoadTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    fresh_model();
    a_ = node(1);
    b_ = node(2);
    e_ = beam(1, a_, b_);
  }
  // Without NI and NR: a form a load of its kind may hold (zero
  // integers, but 1 for what a prescribed load prescribes or which value of
  // a temperature it is, and the reals that go with them).
  std::int32_t load(std::int32_t lc, std::int32_t kind, std::int32_t owner, std::int32_t nidx,
                    Idx index, std::int32_t ni = -1, std::int32_t nr = -1) {
    const bool given = ni >= 0;
    const bool node_load = nidx == 2 && kind == 2, element_load = nidx == 2 && kind == 4;
    if (!given) {
      ni = node_load ? (index[0] == 3 ? 1 : 2) : element_load ? 6 : 1;
      nr = node_load ? 12 : element_load ? 0 : 3;
    }
    std::int32_t p = kNone, status = -99;
    NEWLOD(lc, kind, owner, nidx, index.data(), ni, nr, p, status);
    EXPECT_EQ(status, 0);
    if (!given && node_load && (index[0] == 1 || index[0] == 5) && status == 0) {
      const std::array<std::int32_t, 2> ints{0, 1};
      const std::vector<float> reals(12, 0.0f);
      PLODAR(p, 2, ints.data(), 12, reals.data());
    }
    return p;
  }
  std::int32_t count(std::int32_t code) {
    std::int32_t n = -1;
    CNTLOD(code, n);
    return n;
  }
  Idx index_of(std::int32_t ld, std::int32_t nidx = 2) {
    Idx idx{-1, -1};
    GLODIX(ld, nidx, idx.data());
    return idx;
  }
  std::int32_t head_of(std::int32_t lcnum, std::int32_t kind, std::int32_t owner) {
    std::int32_t lc = kNone, head = kNone;
    GIPLCA(lcnum, lc);
    if (lc != kNone) GIPLHH(lc, kind, owner, head);
    return head;
  }
  std::vector<std::int32_t> walk(std::int32_t head) {
    std::vector<std::int32_t> out;
    std::int32_t x = kNone;
    for (GIPLDF(head, x); x != kNone; GLODNX(x, x)) out.push_back(x);
    return out;
  }
  std::int32_t a_ = kNone, b_ = kNone, e_ = kNone;
};

TEST_F(LoadTest, FirstLoadMakesCaseHeadAndLoad) {
  load(1, 2, a_, 1, {1, 1});
  EXPECT_EQ(count(213), 1);
  EXPECT_EQ(count(214), 1);
  EXPECT_EQ(count(215), 0);
  EXPECT_EQ(count(216), 1);
  load(2, 2, a_, 2, {3, 1});
  EXPECT_EQ(count(215), 2);  // the tree's head instance and one node
  std::int32_t lc = kNone, v = 0, p = kNone;
  GIPLCA(2, lc);
  GLCADT(lc, 218, v);
  EXPECT_EQ(v, 2);
  GLCADT(lc, 217, v);
  EXPECT_EQ(v, 0);
  GLCAIP(lc, 52, p);
  EXPECT_EQ(p, head_of(2, 2, a_));
  for (std::int32_t code : {14, 51, 53, 54, 68, 70, 74, 75, 76}) {
    GLCAIP(lc, code, p);
    EXPECT_EQ(p, kNone) << code;
  }
  EXPECT_EXIT(GLCAIP(lc, 69, p), ExitedWithCode(1), "LIP");
  EXPECT_EXIT(GLCADT(lc, 219, v), ExitedWithCode(1), "LIDATA");
  std::int32_t head = head_of(2, 2, a_), q = kNone;
  GLHDIP(head, 15, q);
  EXPECT_EQ(q, lc);
  GLHDIP(head, 20, q);
  EXPECT_EQ(q, a_);
  EXPECT_EXIT(GLHDIP(head, 21, q), ExitedWithCode(1), "LIP");
}

// Three loads on one node, kind 2, NIDX 2, first index values 5, 5, 3.
TEST_F(LoadTest, IndexWalk) {
  const std::int32_t l1 = load(1, 2, a_, 2, {5, 9});
  const std::int32_t l2 = load(1, 2, a_, 2, {5, 9});
  const std::int32_t l3 = load(1, 2, a_, 2, {3, 9});
  EXPECT_EQ(count(214), 1);
  EXPECT_EQ(count(215), 3);
  EXPECT_EQ(index_of(l1), (Idx{5, 1}));
  EXPECT_EQ(index_of(l2), (Idx{5, 2}));
  EXPECT_EQ(index_of(l3), (Idx{3, 1}));
  const std::int32_t head = head_of(1, 2, a_);
  EXPECT_EQ(walk(head), (std::vector<std::int32_t>{l3, l1, l2}));
  std::int32_t p = 0;
  const Idx miss{5, 3}, low{5, 0}, second{5, 2}, absent{4, 1};
  GIPLDI(head, 2, miss.data(), p);
  EXPECT_EQ(p, kNone);
  GIPLDI(head, 2, low.data(), p);
  EXPECT_EQ(p, l1);
  GIPLDI(head, 2, second.data(), p);
  EXPECT_EQ(p, l2);
  GIPLDI(head, 2, absent.data(), p);
  EXPECT_EQ(p, kNone);
  EXPECT_EXIT(GIPLDI(head, 1, low.data(), p), ExitedWithCode(1), "NIDX   =           1 <> NIDX2");
  Idx out{};
  EXPECT_EXIT(GLODIX(l1, 3, out.data()), ExitedWithCode(1), "NIDX2");
}

TEST_F(LoadTest, OneIndexValue) {
  const std::int32_t l1 = load(1, 2, a_, 1, {0, 0});
  const std::int32_t l2 = load(1, 2, a_, 1, {0, 0});
  const std::int32_t head = head_of(1, 2, a_);
  std::int32_t p = kNone;
  const std::int32_t two = 2;
  GIPLDI(head, 1, &two, p);
  EXPECT_EQ(p, l2);
  std::int32_t idx = 0;
  GLODIX(l2, 1, &idx);
  EXPECT_EQ(idx, 2);
  GIPLDF(head, p);
  EXPECT_EQ(p, l1);
  // A kind-1 head is shared by every kind-1 load of the load case.
  const std::int32_t g1 = load(1, 1, kNone, 1, {0, 0});
  const std::int32_t g2 = load(1, 1, kNone, 1, {0, 0});
  EXPECT_EQ(count(214), 2);
  EXPECT_EQ(walk(head_of(1, 1, kNone)), (std::vector<std::int32_t>{g1, g2}));
  EXPECT_EXIT(load(1, 1, a_, 1, {0, 0}), ExitedWithCode(1), "IPNOE");
}

TEST_F(LoadTest, HeadsOfAnOwnerAndOfALoadCase) {
  // Two load cases and one node: the owner's list holds a head per case,
  // newest first; each case's list of kind 2 holds one head per node.
  load(1, 2, a_, 1, {0, 0});
  load(2, 2, a_, 1, {0, 0});
  load(2, 2, b_, 1, {0, 0});
  const std::int32_t h1 = head_of(1, 2, a_), h2 = head_of(2, 2, a_), h3 = head_of(2, 2, b_);
  EXPECT_NE(h1, h2);
  std::int32_t p = kNone;
  GNODIP(a_, 0, 52, p);
  EXPECT_EQ(p, h2);
  GLHDIP(h2, 18, p);
  EXPECT_EQ(p, h1);
  GLHDIP(h1, 19, p);
  EXPECT_EQ(p, h2);
  std::int32_t lc = kNone;
  GIPLCA(2, lc);
  GLCAIP(lc, 52, p);
  EXPECT_EQ(p, h3);
  GLHDIP(h3, 16, p);
  EXPECT_EQ(p, h2);
  // The lookup finds the same heads whichever list it walks: the load
  // case's while there are no more nodes than load cases, the owner's when
  // there are more.
  for (std::int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(head_of(1, 2, a_), h1);
    EXPECT_EQ(head_of(2, 2, a_), h2);
    EXPECT_EQ(head_of(2, 2, b_), h3);
    EXPECT_EQ(head_of(1, 2, b_), kNone);
    for (std::int32_t n = 10; n < 15; ++n) node(n + 5 * k);
  }
}

TEST_F(LoadTest, DeletionRelinksAndRemovesWhatBecomesEmpty) {
  const std::int32_t l1 = load(1, 2, a_, 2, {4, 0});
  const std::int32_t l2 = load(1, 2, a_, 2, {4, 0});
  const std::int32_t l3 = load(1, 2, a_, 2, {4, 0});
  const std::int32_t l4 = load(1, 2, a_, 2, {5, 0});
  const std::int32_t head = head_of(1, 2, a_);
  DELLOD(l2);
  EXPECT_EQ(walk(head), (std::vector<std::int32_t>{l1, l3, l4}));
  EXPECT_EQ(index_of(l3), (Idx{4, 2}));
  DELLOD(l1);
  EXPECT_EQ(walk(head), (std::vector<std::int32_t>{l3, l4}));
  EXPECT_EQ(index_of(l3), (Idx{4, 1}));
  DELLOD(l3);  // entry 4 goes, entry 5 stays
  EXPECT_EQ(count(215), 2);
  EXPECT_EQ(walk(head), (std::vector<std::int32_t>{l4}));
  // Another case keeps the load case 2 alive; the last load of case 1
  // takes its head, the owner's attribute and the load case with it.
  load(2, 2, a_, 1, {0, 0});
  DELLOD(l4);
  EXPECT_EQ(count(213), 1);
  EXPECT_EQ(count(214), 1);
  EXPECT_EQ(count(215), 0);
  std::int32_t lc = kNone, p = kNone;
  GIPLCA(1, lc);
  EXPECT_EQ(lc, kNone);
  GNODIP(a_, 0, 52, p);
  EXPECT_EQ(p, head_of(2, 2, a_));
  std::int32_t prev = 0;
  GLHDIP(p, 19, prev);
  EXPECT_EQ(prev, kNone);
}

TEST_F(LoadTest, AppendingAfterDeletionsAndAfterReopening) {
  const std::int32_t l1 = load(1, 2, a_, 1, {0, 0});
  const std::int32_t l2 = load(1, 2, a_, 1, {0, 0});
  DELLOD(l2);
  const std::int32_t l3 = load(1, 2, a_, 1, {0, 0});
  EXPECT_EQ(walk(head_of(1, 2, a_)), (std::vector<std::int32_t>{l1, l3}));
  DELLOD(l1);
  DELLOD(l3);
  const std::int32_t l4 = load(1, 2, a_, 1, {0, 0});
  const std::int32_t l5 = load(1, 2, a_, 1, {0, 0});
  reopen();
  const std::int32_t l6 = load(1, 2, a_, 1, {0, 0});
  EXPECT_EQ(walk(head_of(1, 2, a_)), (std::vector<std::int32_t>{l4, l5, l6}));
  std::int32_t idx = 0;
  GLODIX(l6, 1, &idx);
  EXPECT_EQ(idx, 3);
}

TEST_F(LoadTest, ValueArrays) {
  const std::int32_t ld = load(1, 2, a_, 1, {0, 0}, 5, 2);
  const std::int32_t ints[5] = {1, 2, 3, 4, 5};
  const float reals[2] = {1.5f, -2.5f};
  PLODAR(ld, 5, ints, 2, reals);
  std::int32_t ni = 2, nr = 1;
  std::array<std::int32_t, 5> gi{};
  std::array<float, 2> gr{};
  GLODAR(ld, ni, gi.data(), nr, gr.data());
  EXPECT_EQ(ni, 5);
  EXPECT_EQ(nr, 2);
  EXPECT_EQ(gi, (std::array<std::int32_t, 5>{1, 2, 0, 0, 0}));
  EXPECT_EQ(gr[0], 1.5f);
  EXPECT_EQ(gr[1], 0.0f);
  ni = 5;
  nr = 2;
  GLODAR(ld, ni, gi.data(), nr, gr.data());
  EXPECT_EQ(gr[1], -2.5f);
  std::int32_t iv = -1, p1 = 0, p2 = 0;
  GLODIT(ld, iv, p1, p2);
  EXPECT_EQ((std::array<std::int32_t, 3>{iv, p1, p2}), (std::array<std::int32_t, 3>{0, kNone, kNone}));
  EXPECT_EXIT(PLODAR(ld, 4, ints, 2, reals), ExitedWithCode(1), "NI2");
  EXPECT_EXIT(PLODAR(ld, 5, ints, 3, reals), ExitedWithCode(1), "NR2");
}

TEST_F(LoadTest, RefusedKindsAndIndexDepths) {
  std::int32_t p = kNone, status = 0;
  const Idx idx{1, 1};
  EXPECT_EXIT(NEWLOD(1, 30, kNone, 2, idx.data(), 1, 1, p, status), ExitedWithCode(1),
              "ILLEGAL VALUE OF NIDX");
  EXPECT_EXIT(NEWLOD(1, 2, a_, 11, idx.data(), 1, 1, p, status), ExitedWithCode(1), "NIDX");
  EXPECT_EXIT(NEWLOD(1, 20, kNone, 1, idx.data(), 1, 1, p, status), ExitedWithCode(1),
              "ILLEGAL VALUE OF LODKD");
  EXPECT_EXIT(NEWLOD(1, 12, kNone, 1, idx.data(), 1, 1, p, status), ExitedWithCode(1),
              "SYSTEM ERROR IN ROUTINE: CNTLIN");
  load(1, 2, a_, 2, {1, 1});
  EXPECT_EXIT(NEWLOD(1, 2, a_, 3, idx.data(), 1, 1, p, status), ExitedWithCode(1), "NIDX");
  EXPECT_EXIT(CNTLOD(212, p), ExitedWithCode(1), "ILLEGAL VALUE OF LN");
  // Kind 30 with one index value is a structure load without owner.
  load(1, 30, kNone, 1, {0, 0});
  EXPECT_NE(head_of(1, 30, kNone), kNone);
}

// A file that can no longer grow cannot be saved either: a creation that
// fails half way (here: the load record) ends the run as a model-file
// error, not a load case and head left without their load.
TEST_F(LoadTest, FailedCreationEndsTheRunAsAModelFileError) {
  // Free instances of the load case and head types, so that both are made
  // without new pages; the load type has no page yet.
  std::int32_t status = 0;
  for (std::int32_t t : {kTypeLoadCase, kTypeLoadHead}) {
    const std::int32_t p = NEWDAT(t, 40, status);
    DELDAT(t, p);
  }
  close_file();
  start_engine();
  layout();
  fio::OpenSpec spec;
  const std::string file = path();
  spec.file = file;
  spec.status = "OLD";
  spec.access = "DIRECT";
  spec.recl = kPageBytes;
  spec.action = "READ";
  ASSERT_EQ(fio::open(kUnit, spec), 0);
  NPGFIL(kUnit, -1, 0, owner_, version_, status);
  ASSERT_EQ(status, 0);
  CURSEL(1, 1, status);
  GIPNOD(1, a_);
  std::int32_t ld = 0;
  const Idx idx{0, 0};
  EXPECT_EXIT(NEWLOD(1, 2, a_, 1, idx.data(), 1, 1, ld, status), ExitedWithCode(1),
              "MODEL FILE ERROR IN ROUTINE: NEWREC");
  fio::close(kUnit);
}

// Deleting a node or an element deletes the loads hung on it, so that no
// load head is left pointing at a deleted owner.
TEST_F(LoadTest, LoadsGoWithTheirNodeOrElement) {
  const std::int32_t c = node(3);
  load(1, 2, c, 2, {1, 0});
  load(2, 2, c, 2, {1, 0});
  load(2, 5, c, 1, {0, 0});
  load(2, 2, a_, 1, {0, 0});
  std::int32_t status = -99;
  DELNOD(c, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count(213), 1);  // load case 1 held only loads of the node
  EXPECT_EQ(count(214), 1);
  EXPECT_EQ(count(215), 0);
  EXPECT_EQ(count(216), 1);
  EXPECT_NE(head_of(2, 2, a_), kNone);

  load(1, 4, e_, 2, {2, 0});
  load(1, 7, e_, 1, {0, 0});
  load(3, 31, e_, 1, {0, 0});
  DELEL(e_, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count(213), 1);
  EXPECT_EQ(count(216), 1);
  std::int32_t lc = kNone;
  GIPLCA(3, lc);
  EXPECT_EQ(lc, kNone);
}

// --- the shape a load's kind fixes -------------------------------------------------

// A load's owner kind, type code, integers and number of reals.
struct Shape {
  const char* what;
  std::int32_t kind;
  std::int32_t code;
  std::vector<std::int32_t> ints;
  std::int32_t nr;
};

// Every form each kind takes, as LOAD and READ make it: the element loads
// of READ hold M values of each part (integer 3) and M more, imaginary or
// zeros, after two distances for beams; a temperature one value, or M
// times integer 2 of them, and M zeros. Complex inertia, which only the
// printouts read, with or without its spare real.
const Shape kSoundShapes[] = {
    {"gravity", 1, 1, {0, 1}, 3},
    {"rigid-body acceleration", 1, 2, {0, 0}, 9},
    {"rigid-body velocity, complex", 1, 3, {1, 0}, 15},
    {"rotation", 1, 4, {0, 0}, 8},
    {"rotation without acceleration", 1, 4, {0, 0}, 7},
    {"node force by amplitude and phase", 2, 3, {2}, 12},
    {"prescribed acceleration", 2, 1, {0, 3}, 12},
    {"centripetal acceleration of six reals", 2, 4, {1, 0}, 6},
    {"node temperature in radians", 2, 5, {3, 2}, 12},
    {"uniform load of 3 values a part", 4, 1, {0, 1, 3, 0, 0, 0}, 6},
    {"line load of 7 integers", 4, 2, {1, 1, 6, 0, 0, 0, 4}, 12},
    {"volume load without values", 4, 3, {0, 1, 0, 0}, 0},
    {"beam point load", 4, 4, {0, 2, 6, 0, 0, 0, 1}, 14},
    {"beam load of 9 values a part", 4, 4, {1, 1, 9, 0, 0, 0, 0}, 20},
    {"temperature of LOAD, one value", 4, 5, {0, 1, 2, 0, 1}, 4},
    {"temperature of READ, one value", 4, 5, {0, 7, 2, 0, 1}, 3},
    {"temperature per node and layer", 4, 5, {0, 3, 2, 0, 2}, 8},
    {"complex inertia", 1, 5, {2, 0}, 17},
    {"complex inertia without its spare real", 1, 5, {1, 0}, 16},
};

class LoadShapeTest : public LoadTest {
 protected:
  std::int32_t make(const Shape& s) {
    const std::int32_t owner = s.kind == 1 ? kNone : s.kind == 2 ? a_ : e_;
    const auto ni = static_cast<std::int32_t>(s.ints.size());
    const std::int32_t ld = load(1, s.kind, owner, 2, {s.code, 0}, ni, s.nr);
    const std::vector<float> reals(static_cast<std::size_t>(s.nr), 1.0f);
    PLODAR(ld, ni, s.ints.data(), s.nr, reals.data());
    return ld;
  }
  // Overwrites data word FIELD of instance POINTER of TYPE in its buffer.
  static void poke(std::int32_t type, std::int32_t pointer, std::int32_t field, std::int32_t value) {
    std::int32_t off = 0, len = 0;
    BUFDAT(type, pointer, off, len);
    PUI4VA(off, field, len, value);
  }
  static std::int32_t word_of(std::int32_t ld, std::int32_t field) {
    std::int32_t off = 0, len = 0, v = 0;
    BUFDAT(kTypeLoad, ld, off, len);
    GEI4VA(off, field, len, v);
    return v;
  }
  static void read(std::int32_t ld) {
    std::array<std::int32_t, 8> ints{};
    std::array<float, 32> reals{};
    std::int32_t ni = 8, nr = 32;
    GLODAR(ld, ni, ints.data(), nr, reals.data());
  }
};

TEST_F(LoadShapeTest, EveryFormOfEachKindReadsAndGoes) {
  for (const Shape& s : kSoundShapes) {
    SCOPED_TRACE(s.what);
    const std::int32_t ld = make(s);
    std::array<std::int32_t, 8> ints{};
    std::array<float, 32> reals{};
    std::int32_t ni = 8, nr = 32;
    GLODAR(ld, ni, ints.data(), nr, reals.data());
    EXPECT_EQ(ni, static_cast<std::int32_t>(s.ints.size()));
    EXPECT_EQ(nr, s.nr);
    Idx idx{};
    GLODIX(ld, 2, idx.data());
    EXPECT_EQ(idx[0], s.code);
    DELLOD(ld);
    EXPECT_EQ(count(216), 0);
  }
}

// Whole loads of shapes no command or reader makes, as a tool writing the
// file could leave them: each count fits the record, and still the kind
// does not allow it.
TEST_F(LoadShapeTest, ShapesTheKindDoesNotAllowAreDamage) {
  const Shape shapes[] = {
      {"gravity of one integer", 1, 1, {0}, 3},
      {"gravity of four reals", 1, 1, {0, 0}, 4},
      {"rotation of nine reals", 1, 4, {0, 0}, 9},
      {"rigid-body velocity, complex, of one part", 1, 3, {1, 0}, 9},
      {"complex inertia of fifteen reals", 1, 5, {1, 0}, 15},
      {"rotation of three integers", 1, 4, {0, 0, 0}, 8},
      {"rigid-body acceleration, real, of both parts", 1, 2, {0, 0}, 15},
      {"node force of two integers", 2, 3, {0, 0}, 12},
      {"node load of type code 2", 2, 2, {0, 0}, 12},
      {"prescribed displacement of one integer", 2, 1, {0}, 12},
      {"node force of nine reals", 2, 3, {0}, 9},
      {"beam load of six integers", 4, 4, {0, 2, 6, 0, 0, 0}, 14},
      {"beam load without its second part", 4, 4, {0, 2, 6, 0, 0, 0, 0}, 8},
      {"uniform load of five integers", 4, 1, {0, 1, 3, 0, 0}, 6},
      {"uniform load of seven integers", 4, 1, {0, 1, 3, 0, 0, 0, 0}, 6},
      {"line load of five integers", 4, 2, {1, 1, 6, 0, 0}, 12},
      {"line load of eight integers", 4, 2, {1, 1, 6, 0, 0, 0, 4, 0}, 12},
      {"volume load of three integers", 4, 3, {0, 1, 3}, 6},
      {"volume load of five integers", 4, 3, {0, 1, 3, 0, 0}, 6},
      {"temperature of seven integers", 4, 5, {0, 1, 2, 0, 2, 0, 0}, 4},
      {"temperature without its zeros", 4, 5, {0, 1, 2, 0, 2}, 2},
      {"temperature one zero short", 4, 5, {0, 1, 2, 0, 2}, 3},
  };
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    const std::int32_t ld = make(s);
    EXPECT_EXIT(read(ld), ExitedWithCode(1), said);
  }
}

// A damaged word: the shape it is made in, the word (a field of the load,
// counted from its first integer, or the type code in the load's index
// entry when kCode), its values, whether GLODIX and DELLOD are tried too,
// and the name the report gives the damaged value, where it is that word.
constexpr std::int32_t kCode = INT_MIN;
constexpr std::int32_t kNI = -3, kNR = -1;  // the counts before the integers
struct Damaged {
  std::size_t shape;  // in kSoundShapes
  const char* word;
  std::int32_t field;
  std::vector<std::int32_t> values;
  bool every_road = false;
  const char* named = nullptr;
};

const Damaged kDamagedWords[] = {
    // The values of one part of a beam point load (6): those that made
    // WRITE stop as a system error, and 12, which 14 reals would hold as
    // one part alone.
    {12, "beam M", 2, {0, -1, 1, 2, 5, 7, 12, 35, INT_MAX, INT_MIN}, true},
    {12, "beam NI", kNI, {6, 8, INT_MIN}},
    {12, "beam NR", kNR, {13, 15, -1}},
    {12, "beam complex code", 0, {4, -1}},
    {12, "beam form", 1, {0, 3, 4, 5}, false, "IOPT"},
    {12, "beam type code", kCode, {5, 3, 6}},
    {9, "uniform load M", 2, {2, 4}},
    {10, "line load M", 2, {5, 7}},
    {11, "volume load M", 2, {1, -1}},
    {5, "node force NI", kNI, {0, 2}},
    {5, "node force NR", kNR, {6, 13}},
    {5, "node force complex code", 0, {4, -1}, true},
    {5, "node force type code", kCode, {1, 2, 6}},
    {6, "prescribed NI", kNI, {1, 3}},
    {7, "centripetal acceleration NR", kNR, {5, 12}},
    {16, "temperature M", 2, {3, -1}},
    {16, "temperature layers", 1, {4}},
    {16, "temperature layers below none", 1, {-1, INT_MIN}, false, "NLAY"},
    {14, "temperature layers, one value", 1, {-1, INT_MIN}},
    // LOAD makes one layer, READ at most 1,024: the temperature commands
    // select by the layers, and would find none.
    {14, "temperature layers beyond what READ takes", 1, {1025, INT_MAX}, true, "NLAY"},
    {6, "prescribed kind", 1, {0, 2, 4, -1, 7, INT_MAX, INT_MIN}, true},
    {8, "node temperature derivative", 1, {0, 4, -1}},
    {16, "temperature form", 4, {0, 3}, true, "IOPT"},
    {14, "temperature M, one value", 2, {5}},
    {14, "temperature complex code", 0, {1}},
    {0, "gravity complex code", 0, {1}},
    {0, "gravity NR", kNR, {4}},
    {0, "gravity type code", kCode, {2, 4}},
    {1, "rigid-body acceleration complex code 0 -> 1", 0, {1}},
    {2, "rigid-body velocity complex code 1 -> 0 or 2", 0, {0, 2}},
    {3, "rotation complex code", 0, {1}, true},
    {3, "rotation NR", kNR, {9}},
    {3, "rotation type code", kCode, {1, 6}},
    {17, "complex inertia complex code", 0, {4}},
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.word; }

// A load's reference system goes with its references: 2 with the element
// whose axes it takes, 3 with a transformation, anything else global with
// none. The one without the other, or a reference to no such record, is
// damage wherever the load is read, changed or deleted.
TEST_F(LoadShapeTest, AReferenceGoesWithItsSystem) {
  const LoadLayout& l = putget_state().load;
  const std::int32_t ld = make(kSoundShapes[5]);
  std::int32_t trn = kNone, status = -99;
  NEWTRN(1, std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, trn, status);
  ASSERT_EQ(status, 0);
  const auto refer = [&](std::int32_t system, std::int32_t axes, std::int32_t transformation) {
    poke(kTypeLoad, ld, l.load_int, system);
    poke(kTypeLoad, ld, l.load_ptr1, axes);
    poke(kTypeLoad, ld, l.load_ptr2, transformation);
  };
  struct Reference {
    std::int32_t system, axes, transformation;
  };
  for (const Reference& r : {Reference{2, e_, kNone}, Reference{3, kNone, trn}, Reference{7, kNone, kNone},
                             Reference{1, kNone, kNone}}) {
    refer(r.system, r.axes, r.transformation);
    read(ld);
    std::int32_t system = 0, axes = 0, transformation = 0;
    GLODIT(ld, system, axes, transformation);
    EXPECT_EQ(system, r.system);
    EXPECT_EQ(axes, r.axes);
    EXPECT_EQ(transformation, r.transformation);
  }
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  // (Pointers of different types may be equal numbers: a reference is
  // checked to reach a record of its type.)
  const Reference damaged[] = {{2, kNone, kNone}, {3, kNone, kNone}, {0, e_, kNone},
                               {0, kNone, trn},   {2, e_, trn},      {3, e_, trn},
                               {3, kNone, 999},   {2, 999, kNone}};
  for (const Reference& r : damaged) {
    SCOPED_TRACE(std::to_string(r.system) + " " + std::to_string(r.axes) + " " +
                 std::to_string(r.transformation));
    EXPECT_EXIT((refer(r.system, r.axes, r.transformation), read(ld)), ExitedWithCode(1), said);
    std::int32_t a = 0, b = 0, c = 0;
    EXPECT_EXIT((refer(r.system, r.axes, r.transformation), GLODIT(ld, a, b, c)), ExitedWithCode(1), said);
  }
  const std::array<std::int32_t, 1> ints{0};
  const std::vector<float> reals(12, 0.0f);
  EXPECT_EXIT((refer(2, kNone, kNone), PLODAR(ld, 1, ints.data(), 12, reals.data())), ExitedWithCode(1), said);
  EXPECT_EXIT((refer(0, e_, kNone), DELLOD(ld)), ExitedWithCode(1), said);
}

// The loads of a file are reached from their load cases only: a chain or
// an index entry that ends early, goes round or leads to another entry's
// loads, a head listed under another kind or case, a list of heads cut
// short, hide loads from every road alike or show them twice. The first
// road to reach the loads after an opening walks them all and finds each
// such word; the walk is made once.
TEST_F(LoadTest, LoadsOutOfReachOfTheirLoadCaseAreDamage) {
  const LoadLayout& l = putget_state().load;
  const std::int32_t f1 = load(1, 2, a_, 2, {3, 0}), f2 = load(1, 2, a_, 2, {3, 0}),
                     f3 = load(1, 2, a_, 2, {3, 0});
  const std::int32_t prescribed = load(1, 2, a_, 2, {1, 0});
  const std::int32_t other = load(1, 2, b_, 2, {3, 0});
  const std::int32_t beam = load(1, 4, e_, 2, {1, 0});
  load(1, 30, kNone, 1, {0, 0});
  const std::int32_t head = head_of(1, 2, a_), beam_head = head_of(1, 4, e_);
  std::int32_t lc = kNone;
  GIPLCA(1, lc);
  const std::int32_t entry = pg::get_i(kTypeLoad, f1, l.load_node);
  const auto set = [](std::int32_t type, std::int32_t p, std::int32_t field, std::int32_t v) {
    pg::put_i(type, p, field, v);
  };
  // Each road, as at the next opening.
  const std::vector<std::pair<const char*, std::function<void()>>> roads = {
      {"GIPLDF", [&] { std::int32_t x = kNone; GIPLDF(beam_head, x); }},
      {"GLCAIP", [&] { std::int32_t x = kNone; GLCAIP(lc, 54, x); }},
      {"GIPLDI", [&] { const Idx i{1, 1}; std::int32_t x = kNone; GIPLDI(beam_head, 2, i.data(), x); }},
      {"GLODAR", [&] { std::array<std::int32_t, 8> n{}; std::array<float, 32> r{}; std::int32_t ni = 8, nr = 32;
                      GLODAR(beam, ni, n.data(), nr, r.data()); }},
      {"DELLOD", [&] { DELLOD(beam); }},
      {"NEWLOD", [&] { load(2, 4, e_, 2, {1, 0}); }},
  };
  const auto reopened = [](const std::function<void()>& road) {
    pg::forget_caches();
    road();
  };
  for (const auto& [name, road] : roads) {
    SCOPED_TRACE(name);
    EXPECT_EXIT((reopened(road), std::exit(0)), ExitedWithCode(0), "");
  }
  struct Damage {
    const char* what;
    std::function<void()> make;
  };
  const Damage damages[] = {
      {"a chain cut after its first load", [&] { set(kTypeLoad, f1, l.load_next, kNone); }},
      {"a chain cut before its last load", [&] { set(kTypeLoad, f2, l.load_next, kNone); }},
      {"a chain that goes round", [&] { set(kTypeLoad, f3, l.load_next, f1); }},
      {"a chain that skips a load", [&] { set(kTypeLoad, f1, l.load_next, f3); }},
      {"a load without its back link", [&] { set(kTypeLoad, f2, l.load_prev, kNone); }},
      {"a load of another case", [&] { set(kTypeLoad, f2, l.load_case, lc + 1); }},
      {"an entry without its first load", [&] { pg::set_avl_data(kTypeLoadIndex, entry, 0, kNone); }},
      {"an entry that starts at its second load", [&] { pg::set_avl_data(kTypeLoadIndex, entry, 0, f2); }},
      {"an entry that leads to another entry's load",
       [&] { pg::set_avl_data(kTypeLoadIndex, entry, 0, prescribed); }},
      {"an entry that leads to another owner's load", [&] { pg::set_avl_data(kTypeLoadIndex, entry, 0, other); }},
      {"a head of another kind", [&] { set(kTypeLoadHead, head, l.head_kind, 4); }},
      {"a list of node heads cut short",
       [&] { set(kTypeLoadHead, head_of(1, 2, b_), l.head_next_kind, kNone); }},
      {"a load case without its node heads", [&] { set(kTypeLoadCase, lc, l.case_heads + putget_state().p, kNone); }},
      {"a head in the load case's last slot, which no kind has",
       [&] { set(kTypeLoadCase, lc, l.case_heads + 25, head); }},
      {"an owner that lost its head", [&] { SNODIP(a_, 0, 52, kNone); }},
  };
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  for (std::size_t d = 0; d < std::size(damages); ++d) {
    SCOPED_TRACE(damages[d].what);
    // Each damage on a road of its own, in turn.
    const auto& road = roads[d % roads.size()].second;
    EXPECT_EXIT((damages[d].make(), reopened(road)), ExitedWithCode(1), said);
  }
  // A structure load's head holds one index value and no owner: another
  // count, or an owner there, is damage named with that word and its value,
  // not with the head that holds it.
  const std::int32_t structure_head = head_of(1, 30, kNone);
  struct Word {
    const char* named;
    std::int32_t field, value;
  };
  for (const Word& w : {Word{"NIDX", l.head_nidx, 2}, Word{"IPNOE", l.head_owner, 4711}}) {
    SCOPED_TRACE(w.named);
    EXPECT_EXIT((set(kTypeLoadHead, structure_head, w.field, w.value), reopened(roads[0].second)),
                ExitedWithCode(1),
                AllOf(said, ContainsRegex(std::string(w.named) + "[ =:]+" + std::to_string(w.value))));
  }
  // Walked once: a damage made after the walk is not looked for again
  // until the next opening.
  std::int32_t x = kNone;
  GIPLDF(beam_head, x);
  EXPECT_EXIT((set(kTypeLoad, f1, l.load_next, kNone), GIPLDF(beam_head, x), std::exit(0)),
              ExitedWithCode(0), "");
}

class DamagedLoadWordTest : public LoadShapeTest, public ::testing::WithParamInterface<Damaged> {};

// Each count or form a load's kind fixes, changed to what no load of its
// kind holds, is damage wherever the load is read or deleted, never a
// system error of the road that meets it. A count changed alone no longer
// fills the record exactly.
TEST_P(DamagedLoadWordTest, IsDamage) {
  const LoadLayout& l = putget_state().load;
  const Damaged& row = GetParam();
  ASSERT_EQ(l.load_ni - l.load_values, kNI);
  ASSERT_EQ(l.load_nr - l.load_values, kNR);
  const Shape& s = kSoundShapes[row.shape];
  const std::int32_t ld = make(s);
  // Damaged in the child of each check only.
  const auto damage = [&](std::int32_t v) {
    if (row.field == kCode) {
      // The index entry's AVL node: its key follows 8 fixed words.
      poke(kTypeLoadIndex, word_of(ld, l.load_node) - 8, 8, v);
    } else {
      poke(kTypeLoad, ld, l.load_values + row.field, v);
    }
  };
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  for (const std::int32_t v : row.values) {
    SCOPED_TRACE(std::string(s.what) + ": " + row.word + " = " + std::to_string(v));
    if (row.named == nullptr) {
      EXPECT_EXIT((damage(v), read(ld)), ExitedWithCode(1), said);
    } else {
      const std::string value = std::to_string(v);
      EXPECT_EXIT((damage(v), read(ld)), ExitedWithCode(1),
                  AllOf(said, ContainsRegex(std::string(row.named) + "[ =:]+" + value)));
    }
  }
  if (!row.every_road) return;
  Idx idx{};
  EXPECT_EXIT((damage(row.values[0]), GLODIX(ld, 2, idx.data())), ExitedWithCode(1), said);
  EXPECT_EXIT((damage(row.values[0]), DELLOD(ld)), ExitedWithCode(1), said);
}

INSTANTIATE_TEST_SUITE_P(Words, DamagedLoadWordTest, ::testing::ValuesIn(kDamagedWords),
                         [](const ::testing::TestParamInfo<Damaged>& info) {
                           std::string name;
                           for (const char* c = info.param.word; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace blm::pgtest
