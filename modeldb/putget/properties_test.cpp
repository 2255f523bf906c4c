// Property records (duplicate numbers, keys, whole-record get and put,
// attribute codes, counting and lookup), linear dependencies and IEQ
// records.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "modeldb/putget/testing.h"

namespace blm::pgtest {
namespace {

using ::testing::ExitedWithCode;

class PropertyTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    fresh_model();
  }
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
  struct Case {
    const char* name;
    std::int32_t duplicate;
    void (*make)(std::int32_t number, std::int32_t& p, std::int32_t& status);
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
    std::int32_t first = kNone, second = 0, status = -99;
    c.make(7, first, status);
    ASSERT_EQ(status, 0) << c.name;
    c.make(7, second, status);
    EXPECT_EQ(status, c.duplicate) << c.name;
    EXPECT_EQ(second, kNone) << c.name;
    if (c.count != nullptr) {
      std::int32_t n = 0;
      c.count(n);
      EXPECT_EQ(n, 1) << c.name;
    }
  }
}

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
  PBNDP(b, 0, std::array<std::int32_t, 6>{3, 3, 3, 3, 3, 3}, 99);
  GVAKEY(kTypeBoundary, b, 1, kb);
  EXPECT_EQ(kb, 2);
  std::int32_t number = -1, link = 0;
  std::array<std::int32_t, 6> got{};
  GBNDP(b, number, got, link);
  EXPECT_EQ(got[5], 3);
  EXPECT_EQ(link, 99);
  PBNDP(b, 12, got, link);
  GVAKEY(kTypeBoundary, b, 1, kb);
  EXPECT_EQ(kb, 12);
}

TEST_F(PropertyTest, MaterialValuesAndCounts) {
  const std::int32_t m = material(3, {1, 2, 3, 4, 5});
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
  PMATP(m, 30, 1, w, 5);
  std::int32_t p = kNone;
  GIPMAT(3, p);
  EXPECT_EQ(p, kNone);
  GIPMAT(30, p);
  EXPECT_EQ(p, m);
  EXPECT_EXIT(PMATP(m, 30, 2, w, 5), ExitedWithCode(1), "DATA INSTANCE TYPE <> NEW IN PUT");
  EXPECT_EXIT(PMATP(m, 30, 1, w, 4), ExitedWithCode(1), "PREVIOUS LENGTH OF ARRMAT <> NEW, N=   4,M=   5");
  // A count beyond the record's room stops before anything changes.
  const float six[6] = {};
  EXPECT_EXIT(PMATP(m, 31, 1, six, 6), ExitedWithCode(1), "OUTSIDE RANGE OF DATA-INSTANCE");
}

TEST_F(PropertyTest, SectionValuesAndCounts) {
  const float v[4] = {1, 2, 3, 4};
  std::int32_t s = kNone, status = 0;
  NEWSCT(4, 2, 77, v, 4, s, status);
  std::int32_t number = 0, kind = 0, extra = 0, count = 4;
  std::array<float, 4> got{};
  GSCTP(s, number, kind, extra, got.data(), count);
  EXPECT_EQ((std::array<std::int32_t, 4>{number, kind, extra, count}),
            (std::array<std::int32_t, 4>{4, 2, 77, 4}));
  PSCTP(s, 4, 2, 78, v, 4);
  GSCTP(s, number, kind, extra, got.data(), count);
  EXPECT_EQ(extra, 78);
  EXPECT_EXIT(PSCTP(s, 4, 2, 78, v, 3), ExitedWithCode(1), "ARRSCT");
  std::int32_t link = 0;
  GSCTIP(s, 114, link);
  EXPECT_EQ(link, kNone);
  PSCTIP(s, 115, 66);
  GSCTIP(s, 115, link);
  EXPECT_EQ(link, 66);
  EXPECT_EXIT(GSCTIP(s, 116, link), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: GSCTIP");
}

TEST_F(PropertyTest, MaterialAttributeCodesShareOneSlot) {
  const std::int32_t m = material(1, {1});
  std::int32_t p = 0;
  for (std::int32_t code : {114, 115, 116, 3, 117, 130, 131, 132, 133}) {
    GMATIP(m, code, p);
    EXPECT_EQ(p, kNone) << code;
  }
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
  PMATIP(m, 3, 7);
  GMATIP(m, 3, p);
  EXPECT_EQ(p, 7);
  EXPECT_EXIT(PMATIP(m, 118, 1), ExitedWithCode(1), "ILLEGAL VALUE OF LIP    =        118");
}

TEST_F(PropertyTest, DeletingAMaterialDeletesItsChain) {
  const std::int32_t a = material(1, {1}), b = material(2, {2}), c = material(3, {3});
  PMATIP(a, 116, b);
  std::int32_t p = a;
  DELMAT(p);
  EXPECT_EQ(p, kNone);
  std::int32_t n = 0;
  NUMMAT(n);
  EXPECT_EQ(n, 1);
  GSQMAT(1, p);
  EXPECT_EQ(p, c);
}

TEST_F(PropertyTest, CountingFindingAndWalking) {
  const std::array<float, 6> v{1, 2, 3, 4, 5, 6};
  std::int32_t h[3], status = 0;
  NEWHNG(30, 1, 2, -1, v, h[0], status);
  NEWHNG(10, 3, 4, -1, v, h[1], status);
  NEWHNG(20, 5, 6, 99, v, h[2], status);
  std::int32_t n = 0, p = kNone;
  NUMHNG(n);
  EXPECT_EQ(n, 3);
  GSQHNG(1, p);
  EXPECT_EQ(p, h[1]);
  GSQHNG(3, p);
  EXPECT_EQ(p, h[0]);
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
            (std::array<std::int32_t, 4>{20, 5, 6, 99}));
  EXPECT_EQ(got, v);
  DELHNG(h[1]);
  GSQHNG(1, p);
  EXPECT_EQ(p, h[2]);
  // Sections are walked in storage order.
  std::int32_t s1 = kNone, s2 = kNone;
  NEWSCT(2, 1, 0, v.data(), 1, s1, status);
  NEWSCT(1, 1, 0, v.data(), 1, s2, status);
  GNXSCT(1, p);
  EXPECT_EQ(p, s1);
  GNXSCT(p, p);
  EXPECT_EQ(p, s2);
  GNXSCT(p, p);
  EXPECT_EQ(p, kNone);
}

TEST_F(PropertyTest, TransformationsEccentricitiesAndInitialConditions) {
  std::array<float, 12> m{};
  for (std::size_t k = 0; k < 12; ++k) m[k] = static_cast<float>(k) / 2;
  std::int32_t t = kNone, status = 0;
  NEWTRN(5, m, t, status);
  std::int32_t kind = 0, number = 0, link = 0;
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
  NEWECC(2, 3, t, kNone, std::array<float, 6>{0, 0, 1, 0, 0, 0}, e, status);
  std::int32_t p1 = 0, p2 = 0;
  std::array<float, 6> ev{};
  GECCP(e, number, kind, p1, p2, ev);
  EXPECT_EQ((std::array<std::int32_t, 4>{number, kind, p1, p2}),
            (std::array<std::int32_t, 4>{2, 3, t, kNone}));
  PECCP(e, 4, 2, kNone, t, ev);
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

// --- linear dependencies -----------------------------------------------------------

class DependencyTest : public PropertyTest {
 protected:
  // The call program control makes: pair (dependent, independent), one term.
  std::int32_t store(std::int32_t& head, std::int32_t dep, std::int32_t ind, float c,
                     std::int32_t i, std::int32_t j) {
    const std::int32_t ten = 10;
    std::int32_t status = -99;
    NEWDEP(head, 1, dep, 10, &ind, &ten, 1, c, i, j, status);
    return status;
  }
  std::int32_t find(std::int32_t head, std::int32_t dep, std::int32_t ind) {
    const std::int32_t ten = 10;
    std::int32_t p = 0;
    FNDDEP(head, 1, dep, 10, &ind, &ten, 1, p);
    return p;
  }
  std::int32_t tally(std::int32_t p) {
    std::int32_t pf = 0, id2 = 0, id1 = 0, count = 0, t = 0, tp = 0, ti = 0;
    std::array<float, 36> c{};
    GDEPP(p, pf, id2, &tp, &ti, id1, c, count, t);
    return t;
  }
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
  EXPECT_EQ(store(head, 100, 200, -2.0f, 3, 6), 0);
  EXPECT_EQ(chain(head).size(), 1u);
  EXPECT_EQ(store(head, 100, 300, 1.0f, 2, 2), 0);
  EXPECT_EQ(chain(head).size(), 2u);
  EXPECT_EQ(tally(head), 2);
  const std::int32_t p = find(head, 100, 200);
  EXPECT_EQ(p, head);
  std::int32_t pf = 0, id2 = 0, id1 = 0, count = 4, t = 0;
  std::int32_t tp[4] = {}, ti[4] = {};
  std::array<float, 36> c{};
  GDEPP(p, pf, id2, tp, ti, id1, c, count, t);
  EXPECT_EQ((std::array<std::int32_t, 5>{pf, id2, id1, count, tp[0]}),
            (std::array<std::int32_t, 5>{100, 10, 1, 1, 200}));
  EXPECT_EQ(c[0], 0.5f);
  EXPECT_EQ(c[2 + 6 * 5], -2.0f);  // (3, 6)
  EXPECT_EQ(find(head, 100, 400), kNone);
  EXPECT_EQ(find(kNone, 100, 200), kNone);
}

TEST_F(DependencyTest, IdentityCoversTermsInOrder) {
  std::int32_t head = kNone, status = 0;
  const std::int32_t ptrs[2] = {7, 8}, swapped[2] = {8, 7}, ints[2] = {1, 2};
  NEWDEP(head, 1, 5, 10, ptrs, ints, 2, 1.0f, 1, 1, status);
  NEWDEP(head, 1, 5, 10, swapped, ints, 2, 1.0f, 1, 1, status);
  EXPECT_EQ(chain(head).size(), 2u);
  EXPECT_EQ(tally(head), 3);  // 1 + the second record's 2 terms
  std::int32_t pf = 0, id2 = 0, id1 = 0, count = 1, t = 0, tp[1] = {}, ti[1] = {};
  std::array<float, 36> c{};
  GDEPP(chain(head)[1], pf, id2, tp, ti, id1, c, count, t);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(tp[0], 8);
  EXPECT_EQ(t, 0);
}

TEST_F(DependencyTest, DegreeOfFreedomOutsideOneToSixIsRefused) {
  std::int32_t head = kNone;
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
  GNXDEP(head, next);
  DELDEP(head);
  head = next;
  EXPECT_EQ(chain(head), (std::vector<std::int32_t>{c[1]}));
  EXPECT_EQ(tally(head), 1);
  // A new pair appends to the shortened chain.
  store(head, 100, 205, 1.0f, 1, 1);
  EXPECT_EQ(chain(head).size(), 2u);
  EXPECT_EQ(tally(head), 2);
  DELDEP(kNone);
  // Deleting from the head on, as the modelling code does, empties it all.
  for (std::int32_t p = head; p != kNone;) {
    std::int32_t n = kNone;
    GNXDEP(p, n);
    DELDEP(p);
    p = n;
  }
  std::int32_t n = -1;
  ANTDAT(kTypeDependency, n);
  EXPECT_EQ(n, 0);
}

TEST_F(DependencyTest, IeqRecordsAreRead) {
  std::int32_t n = -1, p = 0;
  NUMIEQ(n);
  EXPECT_EQ(n, 0);
  GFSIEQ(p);
  EXPECT_EQ(p, kNone);
  // Only other programs' files hold IEQ records: make one by hand.
  std::int32_t status = 0;
  const std::int32_t rec = NEWDAT(kTypeIeq, 87, status);
  {
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeIeq, rec, off, len);
    PUI4VA(off, 0, len, 11);
    PUI4VA(off, 1, len, 22);
    for (std::int32_t k = 0; k < 42; ++k) {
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
