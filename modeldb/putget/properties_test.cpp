// Property records (duplicate numbers, keys, whole-record get and put,
// attribute codes, counting and lookup), linear dependencies and IEQ
// records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <functional>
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

// Works on a model made empty before each test, so the counts, keys and sequence positions
// expected below start from nothing. The base SetUp has to run before fresh_model().
class PropertyTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    fresh_model();
  }
  // Makes a material with as many values as the vector holds and returns its pointer. Status
  // starts at -99, so a call that left it unwritten would fail the check. The check is an EXPECT
  // because gtest's ASSERT macros cannot be used in a function that returns a value.
  std::int32_t material(std::int32_t number, std::vector<float> values, std::int32_t kind = 1) {
    std::int32_t p = kNone, status = -99;
    NEWMAT(number, kind, values.data(), static_cast<std::int32_t>(values.size()), p, status);
    EXPECT_EQ(status, 0);
    return p;
  }
};

// Each kind refuses a second record of a non-zero number with its own
// status and leaves the first one alone.
TEST_F(PropertyTest, DuplicateNumbersAreRefusedWithTheKindsStatus) {
  const std::array<float, 12> twelve{};
  const std::array<float, 6> six{};
  const std::array<std::int32_t, 6> codes{};
  const float one = 1.0f;
  // One row per kind of record. The same steps run on each row, so a new kind needs only a status,
  // a maker and, if there is one, a counting routine.
  struct Case {
    const char* name;
    std::int32_t duplicate;
    // A plain function pointer, so the lambdas in the table can capture nothing. They reach the
    // value arrays through the static pointers below.
    void (*make)(std::int32_t number, std::int32_t& p, std::int32_t& status);
    // Null where the row has no counting routine. The loop then skips the count.
    void (*count)(std::int32_t& n);
  };
  static const std::array<float, 12>* t12 = &twelve;
  static const std::array<float, 6>* t6 = &six;
  static const std::array<std::int32_t, 6>* c6 = &codes;
  static const float* v1 = &one;
  const Case cases[] = {
      {"material", kPgDuplicateMaterial,
       [](std::int32_t n, std::int32_t& p, std::int32_t& s) { NEWMAT(n, 1, v1, 1, p, s); }, NUMMAT},
      {"section", kPgDuplicateSection,
       [](std::int32_t n, std::int32_t& p, std::int32_t& s) { NEWSCT(n, 1, 0, v1, 1, p, s); },
       NUMSCT},
      {"transformation", kPgDuplicateTransformation,
       [](std::int32_t n, std::int32_t& p, std::int32_t& s) { NEWTRN(n, *t12, p, s); }, NUMTRN},
      {"eccentricity", kPgDuplicateEccentricity,
       [](std::int32_t n, std::int32_t& p, std::int32_t& s) { NEWECC(n, 1, -1, -1, *t6, p, s); },
       NUMECC},
      {"hinge", kPgDuplicateHinge,
       [](std::int32_t n, std::int32_t& p, std::int32_t& s) { NEWHNG(n, 1, 2, -1, *t6, p, s); },
       NUMHNG},
      {"boundary", kPgDuplicateBoundary,
       [](std::int32_t n, std::int32_t& p, std::int32_t& s) { NEWBND(n, *c6, -1, p, s); }, nullptr},
  };
  for (const auto& c : cases) {
    // The second pointer starts at 0, so finding kNone in it proves that the refused call wrote
    // it.
    std::int32_t first = kNone, second = 0, status = -99;
    c.make(7, first, status);
    ASSERT_EQ(status, 0) << c.name;
    c.make(7, second, status);
    EXPECT_EQ(status, c.duplicate) << c.name;
    EXPECT_EQ(second, kNone) << c.name;
    if (c.count != nullptr) {
      // The count is of one kind at a time, so it is 1 in each row although earlier rows left
      // their own number 7 in the same model.
      std::int32_t n = 0;
      c.count(n);
      EXPECT_EQ(n, 1) << c.name;
    }
  }
}

// Number 0 asks for a key chosen by the engine: the two records get 1 and 2. A later put with
// number 0 changes the codes and link but leaves key 2 standing, while a put with number 12
// replaces the key by 12.
TEST_F(PropertyTest, NumberZeroOfBoundaryConditionsKeepsTheEnginesKey) {
  const std::array<std::int32_t, 6> codes{1, 1, 1, 0, 0, -1};
  std::int32_t a = kNone, b = kNone, status = -99;
  NEWBND(0, codes, -1, a, status);
  NEWBND(0, codes, -1, b, status);
  EXPECT_EQ(status, 0);
  std::int32_t ka = 0, kb = 0;
  GVAKEY(kTypeBoundary, a, 1, ka);
  GVAKEY(kTypeBoundary, b, 1, kb);
  EXPECT_EQ(ka, 1);
  EXPECT_EQ(kb, 2);
  // New codes and a new link under number 0. The link 99 is handed back by GBNDP as it was given,
  // although no record with that pointer was made here.
  PBNDP(b, 0, std::array<std::int32_t, 6>{3, 3, 3, 3, 3, 3}, 99);
  GVAKEY(kTypeBoundary, b, 1, kb);
  EXPECT_EQ(kb, 2);
  std::int32_t number = -1, link = 0;
  std::array<std::int32_t, 6> got{};
  GBNDP(b, number, got, link);
  EXPECT_EQ(got[5], 3);
  EXPECT_EQ(link, 99);
  // Writes back the codes and link just read, so the number is the one thing that changes.
  PBNDP(b, 12, got, link);
  GVAKEY(kTypeBoundary, b, 1, kb);
  EXPECT_EQ(kb, 12);
}

TEST_F(PropertyTest, MaterialValuesAndCounts) {
  const std::int32_t m = material(3, {1, 2, 3, 4, 5});
  // The count goes in as the room offered and comes out as the number of values delivered. Room
  // for 3 yields 3 of the 5 values and leaves v[3] at 0; room for 10 yields all 5.
  std::int32_t number = 0, kind = 0, count = 3;
  std::array<float, 10> v{};
  GMATP(m, number, kind, v.data(), count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(v[2], 3.0f);
  EXPECT_EQ(v[3], 0.0f);
  count = 10;
  GMATP(m, number, kind, v.data(), count);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(v[4], 5.0f);
  // Rewrite with a new number: the key follows.
  const float w[5] = {9, 8, 7, 6, 5};
  // Same record, kind and length under number 30: a search for 3 then finds nothing and a search
  // for 30 returns the old pointer.
  PMATP(m, 30, 1, w, 5);
  std::int32_t p = kNone;
  GIPMAT(3, p);
  EXPECT_EQ(p, kNone);
  GIPMAT(30, p);
  EXPECT_EQ(p, m);
  // EXPECT_EXIT runs its statement in a child process, so the exit and any change to the model
  // stay there and the test goes on with the record as it was. Here the kind differs (2 against
  // the stored 1); in the next check the length does (4 against 5).
  EXPECT_EXIT(PMATP(m, 30, 2, w, 5), ExitedWithCode(1), "DATA INSTANCE TYPE <> NEW IN PUT");
  EXPECT_EXIT(PMATP(m, 30, 1, w, 4), ExitedWithCode(1), "PREVIOUS LENGTH OF ARRMAT <> NEW, N=   4,M=   5");
  // A count beyond the record's room stops before anything changes.
  const float six[6] = {};
  EXPECT_EXIT(PMATP(m, 31, 1, six, 6), ExitedWithCode(1), "OUTSIDE RANGE OF DATA-INSTANCE");
}

TEST_F(PropertyTest, SectionValuesAndCounts) {
  // A general beam: fourteen values.
  std::array<float, 14> v{};
  // Value k holds k + 1, so a value read from the wrong place shows: got[3] must be 4.
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k + 1);
  std::int32_t s = kNone, status = 0;
  NEWSCT(4, 1, 0, v.data(), 14, s, status);
  // Room for 4 of the 14 values, so got[4] has to stay 0.
  std::int32_t number = 0, kind = 0, extra = -1, count = 4;
  std::array<float, 14> got{};
  GSCTP(s, number, kind, extra, got.data(), count);
  EXPECT_EQ((std::array<std::int32_t, 4>{number, kind, extra, count}),
            (std::array<std::int32_t, 4>{4, 1, 0, 4}));
  EXPECT_EQ(got[3], 4.0f);
  EXPECT_EQ(got[4], 0.0f);
  // Alters the last value, so comparing the whole array after the put shows that all fourteen were
  // written and not just the first few.
  v[13] = -7;
  PSCTP(s, 5, 1, 0, v.data(), 14);
  count = 14;
  GSCTP(s, number, kind, extra, got.data(), count);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(count, 14);
  EXPECT_EQ(got, v);
  // The record has 14 values and a put of 13 is refused. As with materials, a put cannot change
  // the length.
  EXPECT_EXIT(PSCTP(s, 4, 1, 0, v.data(), 13), ExitedWithCode(1), "ARRSCT");
  std::int32_t link = 0;
  // Sections take the link codes 114 and 115. An unset link reads as kNone, and 116, which
  // materials do accept, ends the program.
  GSCTIP(s, 114, link);
  EXPECT_EQ(link, kNone);
  PSCTIP(s, 115, 66);
  GSCTIP(s, 115, link);
  EXPECT_EQ(link, 66);
  EXPECT_EXIT(GSCTIP(s, 116, link), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: GSCTIP");
}

TEST_F(PropertyTest, MaterialAttributeCodesShareOneSlot) {
  // An orthotropic solid (28 values), which may name a transformation.
  const std::int32_t m = material(1, std::vector<float>(28, 1.0f), 27);
  std::int32_t p = 0;
  // Before anything is stored each accepted code reads as kNone, which is a normal answer and no
  // error.
  for (std::int32_t code : {114, 115, 116, 3, 117, 130, 131, 132, 133}) {
    GMATIP(m, code, p);
    EXPECT_EQ(p, kNone) << code;
  }
  // The slot remembers which code it was stored under. After 500 goes in under 130, code 117 reads
  // kNone and 130 reads 500. Storing 600 under 133 then displaces it, so 130 reads kNone in turn.
  PMATIP(m, 130, 500);
  GMATIP(m, 117, p);
  EXPECT_EQ(p, kNone);
  GMATIP(m, 130, p);
  EXPECT_EQ(p, 500);
  PMATIX(m, 133, 600);
  GMATIP(m, 130, p);
  EXPECT_EQ(p, kNone);
  GMATIP(m, 133, p);
  EXPECT_EQ(p, 600);
  std::int32_t t = kNone, status = 0;
  NEWTRN(7, std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, t, status);
  PMATIP(m, 3, t);
  GMATIP(m, 3, p);
  EXPECT_EQ(p, t);
  // Code 118 lies between accepted codes 117 and 130 and is still refused: the codes are a list,
  // not a range.
  EXPECT_EXIT(PMATIP(m, 118, 1), ExitedWithCode(1), "ILLEGAL VALUE OF LIP    =        118");
}

TEST_F(PropertyTest, DeletingAMaterialDeletesItsChain) {
  // A layered material (5 values) and its layer (21).
  const std::int32_t a = material(1, {1, 2, 3, 4, 5}, 26), b = material(0, std::vector<float>(21, 2.0f), 28),
                     c = material(3, {3, 3, 3, 3, 3});
  PMATIP(a, 116, b);
  // DELMAT sets the pointer it is given to kNone, so it gets a copy and a stays constant.
  std::int32_t p = a;
  DELMAT(p);
  EXPECT_EQ(p, kNone);
  std::int32_t n = 0;
  NUMMAT(n);
  // Three materials were made and one delete was called. A count of 1 shows that b went with a,
  // and the record left over is c, which was not linked.
  EXPECT_EQ(n, 1);
  GSQMAT(1, p);
  EXPECT_EQ(p, c);
}

// GSQ routines give the n-th record in order of number, GIP routines find a record by its number,
// and GNX routines step through storage. Numbers are given out of order here so that the first and
// last of these cannot be mistaken for each other.
TEST_F(PropertyTest, CountingFindingAndWalking) {
  const std::array<float, 6> v{1, 2, 3, 4, 5, 6};
  std::int32_t h[3], status = 0;
  std::int32_t t = kNone;
  NEWTRN(1, std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, t, status);
  // Made in the order 30, 10, 20. By number the sequence is h[1], h[2], h[0].
  NEWHNG(30, 1, 2, -1, v, h[0], status);
  NEWHNG(10, 2, 1, -1, v, h[1], status);
  NEWHNG(20, 1, 3, t, v, h[2], status);
  std::int32_t n = 0, p = kNone;
  NUMHNG(n);
  EXPECT_EQ(n, 3);
  GSQHNG(1, p);
  EXPECT_EQ(p, h[1]);
  GSQHNG(3, p);
  EXPECT_EQ(p, h[0]);
  // Positions run from 1 to the count. Position 0 and position 4 of three records give kNone
  // instead of an error.
  GSQHNG(0, p);
  EXPECT_EQ(p, kNone);
  GSQHNG(4, p);
  EXPECT_EQ(p, kNone);
  GIPHNG(20, p);
  EXPECT_EQ(p, h[2]);
  std::int32_t number = 0, i1 = 0, i2 = 0, link = 0;
  std::array<float, 6> got{};
  GHNGP(p, number, i1, i2, link, got);
  EXPECT_EQ((std::array<std::int32_t, 4>{number, i1, i2, link}),
            (std::array<std::int32_t, 4>{20, 1, 3, t}));
  EXPECT_EQ(got, v);
  // With number 10 gone the positions close up, and number 20 moves from second place to first.
  DELHNG(h[1]);
  GSQHNG(1, p);
  EXPECT_EQ(p, h[2]);
  // Sections are walked in storage order.
  std::int32_t s1 = kNone, s2 = kNone;
  // Number 2 is stored before number 1, so a walk by number would return s2 first. Kind 8 takes a
  // single value, hence the count of 1.
  NEWSCT(2, 8, 0, v.data(), 1, s1, status);
  NEWSCT(1, 8, 0, v.data(), 1, s2, status);
  // The walk starts from 1 and ends with kNone. The same variable may serve as input and output,
  // as the next two steps do.
  GNXSCT(1, p);
  EXPECT_EQ(p, s1);
  GNXSCT(p, p);
  EXPECT_EQ(p, s2);
  GNXSCT(p, p);
  EXPECT_EQ(p, kNone);
}

TEST_F(PropertyTest, TransformationsEccentricitiesAndInitialConditions) {
  std::array<float, 12> m{};
  // Halves from 0 to 5.5 are exact in binary, so the arrays can be compared for equality after the
  // round trip.
  for (std::size_t k = 0; k < 12; ++k) m[k] = static_cast<float>(k) / 2;
  std::int32_t t = kNone, status = 0;
  NEWTRN(5, m, t, status);
  std::int32_t kind = 0, number = 0, link = 0;
  // NEWTRN takes no kind, yet the record has one: it is stored as 1, and its link under code 115
  // as kNone.
  GTRNKD(t, kind);
  EXPECT_EQ(kind, 1);
  GTRNIX(t, 115, link);
  EXPECT_EQ(link, kNone);
  std::array<float, 12> got{};
  m[11] = -1;
  PTRNP(t, 6, m);
  GTRNP(t, number, got);
  EXPECT_EQ(number, 6);
  EXPECT_EQ(got, m);
  std::int32_t p = kNone;
  GIPTRN(6, p);
  EXPECT_EQ(p, t);
  std::int32_t e = kNone;
  // An eccentricity of kind 3 names a transformation in its second link. The first stays kNone.
  NEWECC(2, 3, kNone, t, std::array<float, 6>{0, 0, 1, 0, 0, 0}, e, status);
  std::int32_t p1 = 0, p2 = 0;
  std::array<float, 6> ev{};
  GECCP(e, number, kind, p1, p2, ev);
  EXPECT_EQ((std::array<std::int32_t, 4>{number, kind, p1, p2}),
            (std::array<std::int32_t, 4>{2, 3, kNone, t}));
  // Changes number, kind and links at once. Unlike PMATP, which stops on another kind, this put
  // accepts a change from 3 to 1. It also drops the link to t before t is deleted further down.
  PECCP(e, 4, 1, kNone, kNone, ev);
  GSQECC(1, p);
  EXPECT_EQ(p, e);
  GIPECC(4, p);
  EXPECT_EQ(p, e);
  // Initial conditions: no duplicate test, the key is the number.
  std::int32_t i1 = kNone, i2 = kNone;
  NEWICO(8, 1, std::array<float, 6>{1, 0, 0, 0, 0, 0}, i1, status);
  NEWICO(8, 2, std::array<float, 6>{0, 1, 0, 0, 0, 0}, i2, status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(i1, i2);
  std::int32_t k1 = 0, k2 = 0;
  GVAKEY(kTypeInitialCondition, i1, 1, k1);
  GVAKEY(kTypeInitialCondition, i2, 1, k2);
  EXPECT_EQ(k1, 8);
  EXPECT_EQ(k2, 8);
  // The key follows the number on a put here too, from 8 to 9.
  PICOP(i2, 9, 2, std::array<float, 6>{0, 2, 0, 0, 0, 0});
  std::array<float, 6> iv{};
  GICOP(i2, number, kind, iv);
  EXPECT_EQ(number, 9);
  EXPECT_EQ(iv[1], 2.0f);
  GVAKEY(kTypeInitialCondition, i2, 1, k2);
  EXPECT_EQ(k2, 9);
  DELICO(i1);
  DELTRN(t);
  DELECC(e);
  std::int32_t n = 0;
  NUMTRN(n);
  EXPECT_EQ(n, 0);
}

// --- damaged words -------------------------------------------------------------------

// A section, material, transformation, eccentricity and hinge in the
// shapes the commands and READ make them, one word of which a test then
// damages in the file's buffer.
class DamagedPropertyTest : public PropertyTest {
 protected:
  // Builds one sound record of each kind through the ordinary routines, so a report in the tests
  // below can come only from the word changed there. The section is of kind 2 with 29 values and
  // the material of kind 1 with 5; the tables of bad values depend on these shapes.
  void SetUp() override {
    PropertyTest::SetUp();
    std::int32_t status = 0;
    NEWTRN(7, std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, trn_, status);
    const std::vector<float> pipe(29, 1.0f);
    NEWSCT(1, 2, 0, pipe.data(), 29, sct_, status);
    mat_ = material(1, {2.1e11f, 0.3f, 7850, 0, 0});
    NEWECC(1, 1, kNone, kNone, std::array<float, 6>{0, 0.5f, 0, 0, 0, 0}, ecc_, status);
    NEWHNG(1, 1, 2, kNone, std::array<float, 6>{1, 1, 1, 1, 1, 0}, hng_, status);
    ASSERT_EQ(status, 0);
  }
  // Finds the record in the buffer and overwrites one word, with fields counted from 0. This goes
  // round the put routines, whose own tests could refuse the value before it was stored.
  static void poke(std::int32_t type, std::int32_t pointer, std::int32_t field, std::int32_t value) {
    std::int32_t off = 0, len = 0;
    BUFDAT(type, pointer, off, len);
    PUI4VA(off, field, len, value);
  }
  // The roads that read, change and delete a record of each kind.
  void get(std::int32_t type, std::int32_t p) {
    // The count of 64 is the room in v. A material of 81 values is delivered only in part, which
    // is enough where the test asks whether the record is accepted at all.
    std::int32_t number = 0, kind = 0, extra = 0, count = 64, a = 0, b = 0;
    std::array<float, 64> v{};
    std::array<float, 12> twelve{};
    std::array<float, 6> six{};
    switch (type) {
      case kTypeSection: GSCTP(p, number, kind, extra, v.data(), count); break;
      case kTypeMaterial: GMATP(p, number, kind, v.data(), count); break;
      case kTypeTransformation: GTRNP(p, number, twelve); break;
      case kTypeEccentricity: GECCP(p, number, kind, a, b, six); break;
      case kTypeHinge: GHNGP(p, number, kind, a, b, six); break;
      default: FAIL();
    }
  }
  // Passes the same kind and length as SetUp did. Otherwise the put of a sound record would be
  // stopped for a mismatch of its own, and the test could not tell that from damage.
  void put(std::int32_t type, std::int32_t p) {
    const std::vector<float> v(29, 2.0f);
    switch (type) {
      case kTypeSection: PSCTP(p, 1, 2, 0, v.data(), 29); break;
      case kTypeMaterial: PMATP(p, 1, 1, v.data(), 5); break;
      case kTypeTransformation: PTRNP(p, 7, std::array<float, 12>{}); break;
      case kTypeEccentricity: PECCP(p, 1, 1, kNone, kNone, std::array<float, 6>{}); break;
      case kTypeHinge: PHNGP(p, 1, 1, 2, kNone, std::array<float, 6>{}); break;
      default: FAIL();
    }
  }
  // Takes the pointer by value, because a delete routine may set its argument to kNone and the
  // fixture's pointer must survive.
  void remove(std::int32_t type, std::int32_t p) {
    switch (type) {
      case kTypeSection: DELSCT(p); break;
      case kTypeMaterial: DELMAT(p); break;
      case kTypeTransformation: DELTRN(p); break;
      case kTypeEccentricity: DELECC(p); break;
      case kTypeHinge: DELHNG(p); break;
      default: FAIL();
    }
  }
  // Hinge is the default case: FAIL() returns no value and so cannot be used in this function.
  std::int32_t record(std::int32_t type) const {
    switch (type) {
      case kTypeSection: return sct_;
      case kTypeMaterial: return mat_;
      case kTypeTransformation: return trn_;
      case kTypeEccentricity: return ecc_;
      default: return hng_;
    }
  }
  std::int32_t trn_ = kNone, sct_ = kNone, mat_ = kNone, ecc_ = kNone, hng_ = kNone;
};

// A word of a record: its type, its field (by the layout), values that no
// record of the fixture's shape holds, and the name the report gives the
// value.
struct DamagedWord {
  const char* what;
  std::int32_t type;
  // A function instead of a number, so the field's position is looked up in the layout at the
  // moment the word is damaged.
  std::function<std::int32_t()> field;
  // All of these are tried on the reading road. The first also serves for the put and delete
  // roads, so the list must not be empty.
  std::vector<std::int32_t> values;
  // This is the report's own name, which need not resemble the layout's: the hinge field int1 is
  // reported as IOPT.
  const char* named;
};

// The values must be wrong for the fixture's own records. Section kinds 1, 3 and 8 exist but take
// 14, 32 and 1 values, not 29; kind 7 also takes 29 and so cannot be listed. Likewise 31 is
// missing from the bad section counts, since kind 2 accepts that many too. Anyone who changes a
// shape in SetUp has to go through these lists again.
std::vector<DamagedWord> damaged_words() {
  const PutGetState& s = putget_state();
  return {
      {"section kind", kTypeSection, [&s] { return s.section.kind; }, {0, 12, -1, INT_MIN, INT_MAX}, "SCTKD"},
      {"section kind of another count", kTypeSection, [&s] { return s.section.kind; }, {1, 3, 8}, "SCTKD"},
      {"section count", kTypeSection, [&s] { return s.section.count; },
       {0, -1, 1, 28, 30, 35, INT_MIN, INT_MAX}, "NVAL"},
      {"material kind", kTypeMaterial, [&s] { return s.material.kind; },
       {0, 6, 11, 12, 25, 37, -1, INT_MAX}, "MATKD"},
      {"material kind of another count", kTypeMaterial, [&s] { return s.material.kind; }, {9, 28, 3}, "MATKD"},
      {"material count", kTypeMaterial, [&s] { return s.material.count; }, {0, 4, 6, -1, INT_MIN}, "NVAL"},
      {"material layer of no layered material", kTypeMaterial, [&s] { return s.material.link116; }, {5}, "IPLAYR"},
      {"material transformation of no orthotropic solid", kTypeMaterial,
       [&s] { return s.material.link3; }, {5}, "IPTRN"},
      {"material shared tag", kTypeMaterial, [&s] { return s.material.shared_tag; }, {0, 7, 121}, "ITAG"},
      {"material shared link without its tag", kTypeMaterial, [&s] { return s.material.shared; }, {3}, "IPSHAR"},
      {"transformation kind", kTypeTransformation, [&s] { return s.transformation.kind; }, {0, 2, -1}, "TRNKD"},
      {"transformation spare word", kTypeTransformation, [&s] { return s.transformation.extra; }, {1}, "IEXTRA"},
      {"transformation first link", kTypeTransformation, [&s] { return s.transformation.link114; }, {0}, "IP114"},
      {"transformation second link", kTypeTransformation, [&s] { return s.transformation.link115; }, {9}, "IP115"},
      {"eccentricity kind", kTypeEccentricity, [&s] { return s.eccentricity.kind; }, {0, 5, -1, INT_MIN}, "ECCKD"},
      {"hinge option", kTypeHinge, [&s] { return s.hinge.int1; }, {0, 3, -1, INT_MAX}, "IOPT"},
      {"hinge kind", kTypeHinge, [&s] { return s.hinge.int2; }, {0, 4, -1, INT_MIN}, "HNGKD"},
      {"hinge in a transformation's axes without one", kTypeHinge, [&s] { return s.hinge.int2; }, {3}, "HNGKD"},
  };
}

// Each word a record's kind fixes, changed to what no record of its kind
// holds, is damage wherever the record is read, changed or deleted, named
// with the value found, never a system error of the road that meets it.
TEST_F(DamagedPropertyTest, AWordNoRecordOfItsKindHoldsIsDamage) {
  // Both halves matter: the message must speak of damage, and it must not be the system error of
  // whichever routine came upon the word.
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  for (const DamagedWord& w : damaged_words()) {
    const std::int32_t p = record(w.type);
    for (const std::int32_t v : w.values) {
      SCOPED_TRACE(std::string(w.what) + " = " + std::to_string(v));
      // The closing \b keeps a value from matching the start of a longer one, as 1 would match in
      // 12.
      const auto named = AllOf(said, ContainsRegex(std::string(w.named) + " *= *" + std::to_string(v) + "\\b"));
      // The damage and the read share one child process, so the parent's record is still sound for
      // the next value. The outer parentheses make the comma expression a single macro argument.
      // If the read accepted the word, the child would not exit with code 1 and the check would
      // fail.
      EXPECT_EXIT((poke(w.type, p, w.field(), v), get(w.type, p)), ExitedWithCode(1), named);
    }
    SCOPED_TRACE(w.what);
    const std::int32_t v = w.values.front();
    // Put and delete are held to the damage message alone, without the name and value.
    EXPECT_EXIT((poke(w.type, p, w.field(), v), put(w.type, p)), ExitedWithCode(1), said);
    EXPECT_EXIT((poke(w.type, p, w.field(), v), remove(w.type, p)), ExitedWithCode(1), said);
  }
  // The sound records pass every road.
  for (const std::int32_t type : {kTypeSection, kTypeMaterial, kTypeTransformation, kTypeEccentricity, kTypeHinge})
    EXPECT_EXIT((get(type, record(type)), put(type, record(type)), std::exit(0)), ExitedWithCode(0), "");
}

// What a record's kind allows holds: every kind of section with its
// count, a material of each kind with its count (a curve's with the
// points it counts), an eccentricity of each kind, a hinge of each option
// and kind.
TEST_F(DamagedPropertyTest, EveryShapeARoadMakesIsSound) {
  // Values per section kind, indexed by kind - 1: kind 1 takes 14, kind 2 takes 29 and kind 8
  // takes 1.
  const std::int32_t counts[] = {14, 29, 32, 34, 32, 31, 29, 1, 31, 31, 31};
  std::int32_t status = 0;
  for (std::int32_t kind = 1; kind <= 11; ++kind) {
    const std::vector<float> v(static_cast<std::size_t>(counts[kind - 1]), 1.0f);
    std::int32_t p = kNone;
    // Numbers from 101 on keep clear of the fixture's section 1, which would otherwise count as a
    // duplicate.
    NEWSCT(100 + kind, kind, 0, v.data(), counts[kind - 1], p, status);
    get(kTypeSection, p);
  }
  // Pairs of material kind and number of values, for kinds whose length does not depend on their
  // contents. The curve kinds follow separately.
  const std::pair<std::int32_t, std::int32_t> fixed[] = {
      {1, 5}, {7, 5}, {8, 6}, {9, 1}, {10, 7}, {13, 1}, {14, 1}, {15, 23}, {16, 23}, {17, 9}, {24, 16},
      {26, 5}, {27, 28}, {28, 21}, {29, 14}, {30, 16}, {31, 81}, {32, 81}, {33, 4}, {34, 23}, {35, 81}, {36, 81}};
  std::int32_t number = 100;
  // The number is raised before use, so the first material is 101. It runs on through the curves
  // below, and no number comes twice.
  for (const auto& [kind, count] : fixed) get(kTypeMaterial, material(++number, std::vector<float>(count, 1.0f), kind));
  // Curves: 2 N and a base, N the whole number one value holds.
  for (const auto& [kind, base, at] : {std::array<std::int32_t, 3>{2, 8, 8}, {5, 8, 8}, {18, 13, 12}, {22, 13, 12}, {23, 1, 1}})
    for (const std::int32_t points : {0, 3}) {
      // The length is base + 2 * points. Kind 2 with 3 points has 8 + 6 = 14 values, kind 23 has 1
      // + 6 = 7. With 0 points only the base is left, and that is accepted too.
      std::vector<float> v(static_cast<std::size_t>(base + 2 * points), 1.0f);
      // The position in the table counts from 1. For kind 2 the eighth value, v[7], holds the
      // number of points; leaving it at 1 would contradict the length.
      v[static_cast<std::size_t>(at - 1)] = static_cast<float>(points);
      get(kTypeMaterial, material(++number, v, kind));
    }
  for (std::int32_t kind = 1; kind <= 4; ++kind) {
    std::int32_t p = kNone;
    // Kind 3 is the one that gets the transformation, in its second link.
    NEWECC(100 + kind, kind, kind == 2 ? kNone : kNone, kind == 3 ? trn_ : kNone, std::array<float, 6>{}, p, status);
    get(kTypeEccentricity, p);
  }
  for (std::int32_t option = 1; option <= 2; ++option)
    for (std::int32_t kind = 1; kind <= 3; ++kind) {
      std::int32_t p = kNone;
      // The number is distinct for each pair: option 1 gives 104 to 106 and option 2 gives 107 to
      // 109. Kind 3 is in a transformation's axes and must name one.
      NEWHNG(100 + 3 * option + kind, option, kind, kind == 3 ? trn_ : kNone, std::array<float, 6>{}, p, status);
      get(kTypeHinge, p);
    }
  EXPECT_EQ(status, 0);
}

// Words that go together: a count that fits its kind but not its record,
// the points a curve counts against its count, a link to a record of the
// wrong kind.
TEST_F(DamagedPropertyTest, WordsThatGoTogether) {
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  const PutGetState& s = putget_state();
  std::int32_t status = 0;
  // A pipe's record of 31 values whose count says 29.
  const std::vector<float> v(31, 1.0f);
  std::int32_t long_pipe = kNone;
  // Kind 2 allows both 29 and 31 values, so the changed count passes the test against the kind.
  // Only the record's length shows it up: 37 words are 6 more than its 31 values, where a count of
  // 29 would need 35.
  NEWSCT(2, 2, 0, v.data(), 31, long_pipe, status);
  EXPECT_EXIT((poke(kTypeSection, long_pipe, s.section.count, 29), get(kTypeSection, long_pipe)),
              ExitedWithCode(1), AllOf(said, ContainsRegex("NVAL *= *29 <> LENGTH *= *37")));
  // Kind 10 has 7 values and kind 1 has 5. Changing the kind alone sets it against the count.
  // Changing the count to 5 as well makes those two agree, and what remains is the length of 16
  // words, 9 more than the 7 values really there.
  const std::int32_t long_material = material(2, std::vector<float>(7, 1.0f), 10);
  EXPECT_EXIT((poke(kTypeMaterial, long_material, s.material.kind, 1), get(kTypeMaterial, long_material)),
              ExitedWithCode(1), AllOf(said, ContainsRegex("MATKD *= *1 <> NVAL *= *7")));
  EXPECT_EXIT((poke(kTypeMaterial, long_material, s.material.count, 5), poke(kTypeMaterial, long_material, s.material.kind, 1),
               get(kTypeMaterial, long_material)),
              ExitedWithCode(1), AllOf(said, ContainsRegex("NVAL *= *5 <> LENGTH *= *16")));
  // An isotropic plastic curve of 3 points: 14 values, the eighth 3.
  std::vector<float> curve(14, 1.0f);
  // Index 7 is the eighth value, where this kind keeps its number of points: 8 + 2 * 3 = 14
  // values.
  curve[7] = 3;
  const std::int32_t plastic = material(3, curve, 2);
  get(kTypeMaterial, plastic);
  // These point counts would need 12, 16, 68 and 2 values, and the record has 14. The negative one
  // must be reported like the others.
  for (const float points : {2.0f, 4.0f, 30.0f, -3.0f}) {
    SCOPED_TRACE(points);
    // poke writes integer words, so the real number is passed as its bit pattern and not converted
    // to an integer.
    EXPECT_EXIT((poke(kTypeMaterial, plastic, s.material.values + 7, std::bit_cast<std::int32_t>(points)),
                 get(kTypeMaterial, plastic)),
                ExitedWithCode(1),
                AllOf(said, ContainsRegex("NVAL *= *14 <> NPOINT *= *" + std::to_string(static_cast<int>(points)))));
  }
  // No whole number of points gives 15 values, since 8 + 2 N is even. The report therefore sets
  // the count against the kind and not against the points.
  EXPECT_EXIT((poke(kTypeMaterial, plastic, s.material.count, 15), get(kTypeMaterial, plastic)), ExitedWithCode(1),
              AllOf(said, ContainsRegex("MATKD *= *2 <> NVAL *= *15")));
  // A layered material's chain that leads to a material of another kind.
  const std::int32_t layered = material(4, {1, 2, 3, 4, 5}, 26);
  std::int32_t link = kNone;
  // Storing the link does not test what it leads to. Reading and deleting do, and both name the
  // kind found there, 1. This put runs in the parent process, so the link stays until it is
  // replaced below.
  PMATIP(layered, 116, mat_);
  EXPECT_EXIT(GMATIP(layered, 116, link), ExitedWithCode(1), AllOf(said, ContainsRegex("MATKD *= *1\\b")));
  // The assignment yields a variable that DELMAT can set to kNone, as layered itself is constant.
  // Should the delete go through, std::exit(0) ends the child with the wrong code and the check
  // fails.
  EXPECT_EXIT((DELMAT(link = layered), std::exit(0)), ExitedWithCode(1), AllOf(said, ContainsRegex("MATKD *= *1\\b")));
  // A chain that goes round.
  const std::int32_t layer = material(0, std::vector<float>(21, 1.0f), 28);
  // Replaces the link to the wrong material by a proper layer, so the only thing amiss in the
  // chain is the layer that then names itself. A delete that followed such a chain without a test
  // would find no end to it.
  PMATIP(layered, 116, layer);
  PMATIP(layer, 116, layer);
  EXPECT_EXIT((DELMAT(link = layered), std::exit(0)), ExitedWithCode(1), said);
  // An eccentricity that names a transformation but is given otherwise.
  EXPECT_EXIT((poke(kTypeEccentricity, ecc_, s.eccentricity.pointer2, trn_), get(kTypeEccentricity, ecc_)),
              ExitedWithCode(1), AllOf(said, ContainsRegex("ECCKD *= *1 <> IPTRN *= *" + std::to_string(trn_))));
  // A hinge in a transformation's axes that names none; one turned global
  // by CHANGE HINGE keeps the transformation it named, unread.
  EXPECT_EXIT((poke(kTypeHinge, hng_, s.hinge.int2, 3), get(kTypeHinge, hng_)), ExitedWithCode(1),
              AllOf(said, ContainsRegex("HNGKD *= *3 <> IPTRN *= *-1\\b")));
  // The hinge is of kind 2, for which a named transformation is no damage. The read has to return,
  // and std::exit(0) then gives the code that is expected.
  EXPECT_EXIT((poke(kTypeHinge, hng_, s.hinge.pointer, trn_), get(kTypeHinge, hng_), std::exit(0)),
              ExitedWithCode(0), "");
  // Links to what is no transformation or element.
  for (const std::int32_t bad : {0, 1, INT_MAX}) {
    SCOPED_TRACE(bad);
    // The kind has to become 3 first: as shown above, a hinge of another kind may carry a link
    // that is not looked at.
    EXPECT_EXIT((poke(kTypeHinge, hng_, s.hinge.int2, 3), poke(kTypeHinge, hng_, s.hinge.pointer, bad),
                 get(kTypeHinge, hng_)),
                ExitedWithCode(1), said);
    // Kind 3 makes the second link count, kind 2 in the next check the first one. Each is damaged
    // together with the kind that uses it.
    EXPECT_EXIT((poke(kTypeEccentricity, ecc_, s.eccentricity.kind, 3), poke(kTypeEccentricity, ecc_, s.eccentricity.pointer2, bad),
                 get(kTypeEccentricity, ecc_)),
                ExitedWithCode(1), said);
    EXPECT_EXIT((poke(kTypeEccentricity, ecc_, s.eccentricity.kind, 2), poke(kTypeEccentricity, ecc_, s.eccentricity.pointer1, bad),
                 get(kTypeEccentricity, ecc_)),
                ExitedWithCode(1), said);
  }
  // A transformation a hinge names is checked as one.
  EXPECT_EXIT((poke(kTypeHinge, hng_, s.hinge.int2, 3), poke(kTypeHinge, hng_, s.hinge.pointer, trn_),
               poke(kTypeTransformation, trn_, s.transformation.kind, 4), get(kTypeHinge, hng_)),
              ExitedWithCode(1), AllOf(said, ContainsRegex("TRNKD *= *4\\b")));
}

// --- linear dependencies -----------------------------------------------------------

class DependencyTest : public PropertyTest {
 protected:
  // The call program control makes: pair (dependent, independent), one term.
  std::int32_t store(std::int32_t& head, std::int32_t dep, std::int32_t ind, float c,
                     std::int32_t i, std::int32_t j) {
    // Pointers and integers of the independent terms are passed as arrays. With one term, the
    // addresses of two single variables will do.
    const std::int32_t ten = 10;
    std::int32_t status = -99;
    NEWDEP(head, 1, dep, 10, &ind, &ten, 1, c, i, j, status);
    return status;
  }
  // Uses the same fixed integers, 1 and 10, as store(); with others the pair would not be found.
  // The result starts at 0, so kNone has to come from FNDDEP.
  std::int32_t find(std::int32_t head, std::int32_t dep, std::int32_t ind) {
    const std::int32_t ten = 10;
    std::int32_t p = 0;
    FNDDEP(head, 1, dep, 10, &ind, &ten, 1, p);
    return p;
  }
  // A count of 0 asks for no terms, so single variables are enough for the two term arrays. Only
  // the tally is wanted, and it is kept in the first record of a chain.
  std::int32_t tally(std::int32_t p) {
    std::int32_t pf = 0, id2 = 0, id1 = 0, count = 0, t = 0, tp = 0, ti = 0;
    std::array<float, 36> c{};
    GDEPP(p, pf, id2, &tp, &ti, id1, c, count, t);
    return t;
  }
  // Lists the records from the head on, in chain order. A head of kNone gives an empty list.
  std::vector<std::int32_t> chain(std::int32_t head) {
    std::vector<std::int32_t> out;
    for (std::int32_t p = head; p != kNone; GNXDEP(p, p)) out.push_back(p);
    return out;
  }
};

TEST_F(DependencyTest, ChainIsBuiltPairByPair) {
  std::int32_t head = kNone;
  EXPECT_EQ(store(head, 100, 200, 0.5f, 1, 1), 0);
  ASSERT_NE(head, kNone);
  EXPECT_EQ(tally(head), 1);
  // The same pair again with another coefficient goes into the existing record. The chain stays at
  // one record, whereas the next call names a new independent and so appends a second.
  EXPECT_EQ(store(head, 100, 200, -2.0f, 3, 6), 0);
  EXPECT_EQ(chain(head).size(), 1u);
  EXPECT_EQ(store(head, 100, 300, 1.0f, 2, 2), 0);
  EXPECT_EQ(chain(head).size(), 2u);
  EXPECT_EQ(tally(head), 2);
  const std::int32_t p = find(head, 100, 200);
  EXPECT_EQ(p, head);
  // Room for 4 terms is offered and the count comes back as 1, the number the record has.
  std::int32_t pf = 0, id2 = 0, id1 = 0, count = 4, t = 0;
  std::int32_t tp[4] = {}, ti[4] = {};
  std::array<float, 36> c{};
  GDEPP(p, pf, id2, tp, ti, id1, c, count, t);
  EXPECT_EQ((std::array<std::int32_t, 5>{pf, id2, id1, count, tp[0]}),
            (std::array<std::int32_t, 5>{100, 10, 1, 1, 200}));
  EXPECT_EQ(c[0], 0.5f);
  // The 36 coefficients are stored column by column: (i, j) is at (i - 1) + 6 (j - 1), here 2 + 30
  // = 32.
  EXPECT_EQ(c[2 + 6 * 5], -2.0f);  // (3, 6)
  EXPECT_EQ(find(head, 100, 400), kNone);
  // Searching an empty chain is allowed and finds nothing.
  EXPECT_EQ(find(kNone, 100, 200), kNone);
}

TEST_F(DependencyTest, IdentityCoversTermsInOrder) {
  std::int32_t head = kNone, status = 0;
  // The same two pointers in the other order, with the integers left as they are. This makes a
  // second record instead of adding to the first.
  const std::int32_t ptrs[2] = {7, 8}, swapped[2] = {8, 7}, ints[2] = {1, 2};
  NEWDEP(head, 1, 5, 10, ptrs, ints, 2, 1.0f, 1, 1, status);
  NEWDEP(head, 1, 5, 10, swapped, ints, 2, 1.0f, 1, 1, status);
  EXPECT_EQ(chain(head).size(), 2u);
  EXPECT_EQ(tally(head), 3);  // 1 + the second record's 2 terms
  std::int32_t pf = 0, id2 = 0, id1 = 0, count = 1, t = 0, tp[1] = {}, ti[1] = {};
  std::array<float, 36> c{};
  // Room for one of the second record's two terms: the first, 8, is delivered. The tally reads 0,
  // as this record is not the head.
  GDEPP(chain(head)[1], pf, id2, tp, ti, id1, c, count, t);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(tp[0], 8);
  EXPECT_EQ(t, 0);
}

TEST_F(DependencyTest, DegreeOfFreedomOutsideOneToSixIsRefused) {
  std::int32_t head = kNone;
  // The degree 0 falls below the range in the first place and 7 above it in the second. Both are
  // refused before a record is made, so the head stays kNone and the count of records is 0.
  EXPECT_EQ(store(head, 100, 200, 1.0f, 0, 1), kPgBadDof);
  EXPECT_EQ(store(head, 100, 200, 1.0f, 1, 7), kPgBadDof);
  EXPECT_EQ(head, kNone);
  std::int32_t n = 0;
  ANTDAT(kTypeDependency, n);
  EXPECT_EQ(n, 0);
  // On an existing record nothing else is overwritten either.
  store(head, 100, 200, 1.0f, 6, 6);
  EXPECT_EQ(store(head, 100, 200, 9.0f, 7, 6), kPgBadDof);
  EXPECT_EQ(find(head, 100, 200), head);
  EXPECT_EQ(tally(head), 1);
}

TEST_F(DependencyTest, DeletingUnlinksTheRecord) {
  std::int32_t head = kNone;
  // One term each, so the head's tally reaches 4, one per record.
  for (std::int32_t ind : {201, 202, 203, 204}) store(head, 100, ind, 1.0f, 1, 1);
  std::vector<std::int32_t> c = chain(head);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(tally(head), 4);
  // A middle record: its neighbours are joined, the tally loses its term.
  DELDEP(c[2]);
  EXPECT_EQ(chain(head), (std::vector<std::int32_t>{c[0], c[1], c[3]}));
  EXPECT_EQ(tally(head), 3);
  EXPECT_EQ(find(head, 100, 203), kNone);
  // The last record.
  DELDEP(c[3]);
  EXPECT_EQ(chain(head), (std::vector<std::int32_t>{c[0], c[1]}));
  EXPECT_EQ(tally(head), 2);
  // The first record: the next one heads the chain with the tally.
  std::int32_t next = kNone;
  // The next pointer must be fetched before the delete, because afterwards the record that held it
  // is gone.
  GNXDEP(head, next);
  DELDEP(head);
  // DELDEP moves the tally to the next record but does not change the caller's head, which has to
  // be set by hand.
  head = next;
  EXPECT_EQ(chain(head), (std::vector<std::int32_t>{c[1]}));
  EXPECT_EQ(tally(head), 1);
  // A new pair appends to the shortened chain.
  store(head, 100, 205, 1.0f, 1, 1);
  EXPECT_EQ(chain(head).size(), 2u);
  EXPECT_EQ(tally(head), 2);
  // Deleting kNone must return without a word and without ending the program.
  DELDEP(kNone);
  // Deleting from the head on, as the modelling code does, empties it all.
  for (std::int32_t p = head; p != kNone;) {
    std::int32_t n = kNone;
    // Each step reads its successor first and then deletes, for the same reason as above. The
    // record count at the end shows that none was left behind.
    GNXDEP(p, n);
    DELDEP(p);
    p = n;
  }
  std::int32_t n = -1;
  ANTDAT(kTypeDependency, n);
  EXPECT_EQ(n, 0);
}

// With no IEQ record the count is 0 and the first pointer kNone. After one is made, the walk finds
// it and ends after it.
TEST_F(DependencyTest, IeqRecordsAreRead) {
  std::int32_t n = -1, p = 0;
  NUMIEQ(n);
  EXPECT_EQ(n, 0);
  GFSIEQ(p);
  EXPECT_EQ(p, kNone);
  // Only other programs' files hold IEQ records: make one by hand.
  std::int32_t status = 0;
  // The length of 87 words is made up of 3 leading words, 42 integers from word 3 on and 42 reals
  // from word 45 on.
  const std::int32_t rec = NEWDAT(kTypeIeq, 87, status);
  {
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeIeq, rec, off, len);
    PUI4VA(off, 0, len, 11);
    PUI4VA(off, 1, len, 22);
    for (std::int32_t k = 0; k < 42; ++k) {
      // The integer holds its own index and the real that index plus a half. The last pair, 41 and
      // 41.5, shows that both blocks are read from the right start and to the end.
      PUI4VA(off, 3 + k, len, k);
      PUREVA(off, 45 + k, len, static_cast<float>(k) + 0.5f);
    }
  }
  GFSIEQ(p);
  EXPECT_EQ(p, rec);
  std::int32_t i1 = 0, i2 = 0;
  std::array<float, 42> reals{};
  std::array<std::int32_t, 42> ints{};
  status = 0;
  GIEQP(p, i1, i2, reals, ints, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(i1, 11);
  EXPECT_EQ(i2, 22);
  EXPECT_EQ(ints[41], 41);
  EXPECT_EQ(reals[41], 41.5f);
  GNXIEQ(p, p);
  EXPECT_EQ(p, kNone);
}

}  // namespace
}  // namespace blm::pgtest
