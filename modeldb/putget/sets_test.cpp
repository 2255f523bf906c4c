// Sets (opening, member types, members, complete types, the set algebra,
// deletion) and names and descriptions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "modeldb/engine/state.h"
#include "modeldb/putget/internal.h"
#include "modeldb/putget/testing.h"
#include "runtime/text/text.h"

namespace blm::pgtest {
namespace {

using ::testing::ExitedWithCode;
using Members = std::vector<std::int32_t>;

class SetTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    fresh_model();
  }
  std::int32_t set_of(std::int32_t dtype, const Members& members) {
    std::int32_t s = kNone;
    NEWSET(s);
    TYPSET(s, 1, 0, dtype);
    for (std::int32_t m : members) ADDSET(s, 1, 0, dtype, m);
    return s;
  }
  // Members of DTYPE (the set is opened for the reading when closed).
  Members members(std::int32_t s, std::int32_t dtype) {
    const bool was_open = slot_of(s) >= 0;
    if (!was_open) OPNSET(s);
    SELSET(s, dtype);
    Members out;
    std::int32_t isutp = 0, isuin = 0, t = 0, m = kNone;
    for (GNXSEL(s, isutp, isuin, t, m); m != kNone; GNXSEL(s, isutp, isuin, t, m)) out.push_back(m);
    if (!was_open) CLSSET(s);
    return out;
  }
  std::int32_t count(std::int32_t s, std::int32_t dtype) {
    OPNSET(s);
    const SetSlot& slot = putget_state().sets[static_cast<std::size_t>(slot_of(s))];
    std::int32_t c = -1;
    for (std::int32_t t = 1; t <= slot.types; ++t) {
      std::int32_t v = 0;
      GEPARR(slot.array_slot, 9 * (t - 1) + 1, v);
      if (v == dtype) GEPARR(slot.array_slot, 9 * (t - 1) + 4, c);
    }
    CLSSET(s);
    return c;
  }
  std::int32_t types(std::int32_t s) {
    std::int32_t off = 0, len = 0, v = 0;
    BUFDAT(kTypeSet, s, off, len);
    GEI4VA(off, 2, len, v);
    return v;
  }
  static std::int32_t slot_of(std::int32_t s) {
    for (std::int32_t k = 0; k < 3; ++k)
      if (putget_state().sets[static_cast<std::size_t>(k)].set == s) return k;
    return -1;
  }
  bool window_has(std::string_view text) {
    return enginetest::all_window_text().find(text) != std::string::npos;
  }
};

TEST_F(SetTest, MembersAreAddedOnceAndReadInPointerOrder) {
  const std::int32_t s = set_of(10, {9, 3, 5, 3});
  EXPECT_EQ(count(s, 10), 3);
  EXPECT_EQ(members(s, 10), (Members{3, 5, 9}));
  REMSET(s, 1, 0, 10, 4);  // not a member
  EXPECT_EQ(count(s, 10), 3);
  REMSET(s, -1, 0, 10, 5);  // any member type of the data type
  EXPECT_EQ(members(s, 10), (Members{3, 9}));
  EXPECT_EQ(types(s), 1);
  std::int32_t link = -5;
  GSETLK(s, link);
  EXPECT_EQ(link, 0);
}

TEST_F(SetTest, OpeningRules) {
  std::int32_t s[5];
  for (auto& x : s) NEWSET(x);
  OPNSET(s[0]);
  OPNSET(s[1]);
  OPNSET(s[2]);
  EXPECT_FALSE(window_has("TOO MANY"));
  OPNSET(s[3]);
  EXPECT_TRUE(window_has("TOO MANY OPENED SETS"));
  // A fifth, closed set cannot even be opened for one call.
  ADDSET(s[4], 1, 0, 10, 7);
  EXPECT_TRUE(window_has("TOO MANY OPEN SETS"));
  CLSSET(s[2]);
  EXPECT_EQ(types(s[4]), 0);
  OPNSET(s[0]);
  EXPECT_TRUE(window_has("SET ALREADY OPENED"));
  OPNSET(kNone);
  EXPECT_TRUE(window_has("CANNOT OPEN NONE-SET"));
  CLSSET(s[3]);
  EXPECT_TRUE(window_has("SET NOT OPEN"));
  std::int32_t a = 0, b = 0, t = 5, m = 0;
  GNXSEL(s[3], a, b, t, m);
  EXPECT_EQ(m, kNone);
  EXPECT_EQ(a, -1);
  // An open set without a selected type reads nothing.
  GNXSEL(s[0], a, b, t, m);
  EXPECT_EQ(m, kNone);
  EXPECT_EQ(t, 0);
  TYPSET(s[0], 1, 0, 10);
  TYPSET(s[0], 1, 0, 10);
  EXPECT_TRUE(window_has("TYPES TWICE IN ITYPS"));
  CLSSET(s[0]);
  EXPECT_EQ(types(s[0]), 1);
}

// A member of a type the set does not hold yet is not dropped.
TEST_F(SetTest, AddingDeclaresAMissingMemberType) {
  const std::int32_t s = set_of(10, {1});
  ADDSET(s, 1, 0, 20, 42);
  EXPECT_EQ(members(s, 20), (Members{42}));
  EXPECT_EQ(types(s), 2);
  // With any super element asked for, nothing is guessed.
  ADDSET(s, -1, 0, 30, 7);
  EXPECT_EQ(types(s), 2);
}

TEST_F(SetTest, CompleteTypesHoldEveryInstanceButTheExcluded) {
  const std::int32_t n1 = node(1), n2 = node(2), n3 = node(3);
  const std::int32_t s = set_of(10, {});
  ALLTYP(s, 1, 0, 10);
  EXPECT_EQ(members(s, 10), (Members{n1, n2, n3}));
  REMSET(s, 1, 0, 10, n2);
  EXPECT_EQ(members(s, 10), (Members{n1, n3}));
  EXPECT_EQ(count(s, 10), 1);  // one excluded
  ADDSET(s, 1, 0, 10, n2);
  EXPECT_EQ(members(s, 10), (Members{n1, n2, n3}));
  const std::int32_t n4 = node(4);
  EXPECT_EQ(members(s, 10), (Members{n1, n2, n3, n4}));
  EMPTYP(s, -1, 0, 10);
  EXPECT_EQ(members(s, 10), Members{});
}

TEST_F(SetTest, IntersectionUnionAndDifference) {
  {
    const std::int32_t a = set_of(10, {3, 5, 9}), b = set_of(10, {5, 9, 12});
    INTSET(a, b, 0);
    EXPECT_EQ(members(a, 10), (Members{5, 9}));
    EXPECT_EQ(count(a, 10), 2);
    EXPECT_EQ(members(b, 10), (Members{5, 9, 12}));
  }
  {
    const std::int32_t a = set_of(10, {3, 5}), b = set_of(10, {5, 9, 12});
    DIFSET(b, a);
    EXPECT_EQ(members(b, 10), (Members{9, 12}));
    UNISET(a, b);
    EXPECT_EQ(members(a, 10), (Members{3, 5, 9, 12}));
    EXPECT_EQ(count(a, 10), 4);
  }
  {
    // B has nodes and elements, A only nodes: A gets B's nodes and the
    // element type that only B has.
    const std::int32_t a = set_of(10, {1, 2});
    const std::int32_t b = set_of(10, {2, 3});
    TYPSET(b, 1, 0, 20);
    ADDSET(b, 1, 0, 20, 50);
    UNISET(a, b);
    EXPECT_EQ(members(a, 10), (Members{1, 2, 3}));
    EXPECT_EQ(members(a, 20), (Members{50}));
  }
  {
    // Intersection with an empty set and with a set lacking the type.
    const std::int32_t a = set_of(10, {1, 2}), b = set_of(10, {}), c = set_of(20, {1});
    const std::int32_t a2 = set_of(10, {1, 2});
    INTSET(a, b, 0);
    EXPECT_EQ(members(a, 10), Members{});
    INTSET(a2, c, 0);
    EXPECT_EQ(members(a2, 10), Members{});
  }
}

// Union, difference and intersection of sets large enough for trees of
// several levels, against worked-out results; the model file they leave
// must be the one that searching every member from the tree's root gives.
TEST_F(SetTest, AlgebraOfLargeSetsMatchesWorkedResults) {
  auto numbers = [](std::int32_t first, std::int32_t last, std::int32_t step = 1) {
    Members out;
    for (std::int32_t m = first; m <= last; m += step) out.push_back(m);
    return out;
  };
  Members by3or5;
  for (std::int32_t m = 3; m <= 900; ++m)
    if (m % 3 == 0 || m % 5 == 0) by3or5.push_back(m);
  Members by3not5;
  for (std::int32_t m = 3; m <= 900; m += 3)
    if (m % 5 != 0) by3not5.push_back(m);
  struct Case {
    const char* what;
    Members a, b;
    Members uni, dif, inter;
  };
  const Case cases[] = {
      {"overlapping", numbers(1, 300), numbers(200, 500), numbers(1, 500), numbers(1, 199),
       numbers(200, 300)},
      {"identical", numbers(1, 300), numbers(1, 300), numbers(1, 300), {}, numbers(1, 300)},
      {"B empty", numbers(1, 300), {}, numbers(1, 300), numbers(1, 300), {}},
      {"A empty", {}, numbers(1, 300), numbers(1, 300), {}, {}},
      {"disjoint, interleaved", numbers(1, 599, 2), numbers(2, 600, 2), numbers(1, 600),
       numbers(1, 599, 2), {}},
      {"disjoint, one above the other", numbers(1, 250), numbers(251, 600), numbers(1, 600),
       numbers(1, 250), {}},
      {"B inside A", numbers(1, 600), numbers(100, 400), numbers(1, 600),
       [&] {
         Members m = numbers(1, 99);
         for (std::int32_t x = 401; x <= 600; ++x) m.push_back(x);
         return m;
       }(),
       numbers(100, 400)},
      {"every third and every fifth", numbers(3, 900, 3), numbers(5, 900, 5), by3or5, by3not5,
       numbers(15, 900, 15)},
      // B's members are read a block at a time while A changes.
      {"thousands, overlapping", numbers(1, 3000), numbers(2001, 5000), numbers(1, 5000),
       numbers(1, 2000), numbers(2001, 3000)},
  };
  enum Op { kUnion, kDifference, kIntersection };
  close_file();  // each case makes its own two models
  for (const Case& c : cases) {
    for (const Op op : {kUnion, kDifference, kIntersection}) {
      SCOPED_TRACE(std::string(c.what) + ", operation " + std::to_string(op));
      const Members& expected = op == kUnion ? c.uni : op == kDifference ? c.dif : c.inter;
      for (const bool near : {true, false}) {
        start_engine();
        layout();
        engine().use_fingers = near;
        fresh_model(near ? "near.mod" : "root.mod");
        const std::int32_t a = set_of(10, c.a), b = set_of(10, c.b);
        if (op == kUnion) UNISET(a, b);
        if (op == kDifference) DIFSET(a, b);
        if (op == kIntersection) INTSET(a, b, 0);
        EXPECT_EQ(members(a, 10), expected);
        EXPECT_EQ(count(a, 10), static_cast<std::int32_t>(expected.size()));
        EXPECT_EQ(members(b, 10), c.b) << "B is left as it was";
        close_file();
      }
      engine().use_fingers = true;
      EXPECT_TRUE(enginetest::file_bytes(path("near.mod")) == enginetest::file_bytes(path("root.mod")));
    }
  }
}

// A set with itself: union and intersection keep it, difference empties it.
TEST_F(SetTest, AlgebraOfASetWithItself) {
  Members many;
  for (std::int32_t m = 1; m <= 3000; ++m) many.push_back(m);
  const std::int32_t u = set_of(10, many), i = set_of(10, many), d = set_of(10, many);
  UNISET(u, u);
  INTSET(i, i, 0);
  DIFSET(d, d);
  EXPECT_EQ(members(u, 10), many);
  EXPECT_EQ(count(u, 10), 3000);
  EXPECT_EQ(members(i, 10), many);
  EXPECT_EQ(members(d, 10), Members{});
  EXPECT_EQ(count(d, 10), 0);
}

TEST_F(SetTest, AlgebraWithCompleteTypes) {
  const std::int32_t n1 = node(1), n2 = node(2), n3 = node(3);
  // B complete: A u B complete, A n B unchanged, A \ B empty.
  const std::int32_t all = set_of(10, {});
  ALLTYP(all, 1, 0, 10);
  const std::int32_t u = set_of(10, {n1});
  UNISET(u, all);
  EXPECT_EQ(members(u, 10), (Members{n1, n2, n3}));
  const std::int32_t i = set_of(10, {n2});
  INTSET(i, all, 0);
  EXPECT_EQ(members(i, 10), (Members{n2}));
  const std::int32_t d = set_of(10, {n2});
  DIFSET(d, all);
  EXPECT_EQ(members(d, 10), Members{});
  // A complete, B explicit: keep 0 gives B's members, keep 1 keeps all.
  const std::int32_t b = set_of(10, {n1, n3});
  const std::int32_t a0 = set_of(10, {}), a1 = set_of(10, {});
  ALLTYP(a0, 1, 0, 10);
  ALLTYP(a1, 1, 0, 10);
  INTSET(a0, b, 0);
  EXPECT_EQ(members(a0, 10), (Members{n1, n3}));
  INTSET(a1, b, 1);
  EXPECT_EQ(members(a1, 10), (Members{n1, n2, n3}));
  // A complete with an exclusion, B explicit.
  const std::int32_t ax = set_of(10, {});
  ALLTYP(ax, 1, 0, 10);
  REMSET(ax, 1, 0, 10, n1);
  INTSET(ax, b, 0);
  EXPECT_EQ(members(ax, 10), (Members{n3}));
}

TEST_F(SetTest, SetsSurviveReopening) {
  // Of super element (1, 1), as every road names the current one.
  std::int32_t s = kNone;
  NEWSET(s);
  TYPSET(s, 1, 1, 10);
  for (const std::int32_t m : {7, 8}) ADDSET(s, 1, 1, 10, m);
  DMPNAM(s, "LEGS", 4);
  reopen();
  std::int32_t found = kNone;
  GSETNX(found);
  EXPECT_EQ(found, s);
  EXPECT_EQ(members(s, 10), (Members{7, 8}));
  std::string name(8, '*');
  std::int32_t n = 0;
  DMGNAM(s, name, n);
  EXPECT_EQ(name, "LEGS    ");
  EXPECT_EQ(n, 4);
  GSETNX(found);
  EXPECT_EQ(found, kNone);
}

TEST_F(SetTest, DeletingASetDeletesEverythingItOwns) {
  const std::int32_t s0 = set_of(10, {1, 2, 3});
  std::int32_t s = s0;
  ADDSET(s, 1, 0, 20, 4);
  DMPNAM(s, "BRACES", 6);
  std::int32_t before[4] = {};
  const std::int32_t kinds[4] = {kTypeSet, kTypeSetMembers, kTypeName, kTypeArray};
  for (int k = 0; k < 4; ++k) ANTDAT(kinds[k], before[k]);
  EXPECT_EQ(before[1], 2);
  OPNSET(s);  // deleting an open set frees its slot too
  DMDEL(s);
  EXPECT_EQ(s, kNone);
  for (int k = 0; k < 4; ++k) {
    std::int32_t n = -1;
    ANTDAT(kinds[k], n);
    EXPECT_EQ(n, 0) << kinds[k];
  }
  EXPECT_EQ(slot_of(s0), -1);
  std::int32_t name = 0, k = 0;
  GPENAM("BRACES", 6, name, k);
  EXPECT_EQ(name, kNone);
  DMDEL(s);
}

// --- names and descriptions -------------------------------------------------------

TEST_F(SetTest, NamesAreFoundWithoutRegardToCase) {
  std::int32_t name = kNone, k = -1, status = -99;
  NEWNAM("Beam1   ", 5, name, k, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(k, 0);
  std::int32_t found = kNone;
  GPENAM("BEAM1", 5, found, k);
  EXPECT_EQ(found, name);
  GPENAM("BEAM", 4, found, k);
  EXPECT_EQ(found, kNone);
  std::string text(8, '*');
  std::int32_t count = 8;
  GDANAM(name, text, count);
  EXPECT_EQ(text, "Beam1   ");
  EXPECT_EQ(count, 5);
  count = 3;
  GDANAM(name, text, count);
  EXPECT_EQ(text, "Bea     ");
  EXPECT_EQ(count, 3);
  // The existing record is returned; nothing is made.
  std::int32_t again = kNone;
  NEWNAM("beam1", 5, again, k, status);
  EXPECT_EQ(again, name);
  std::int32_t n = 0;
  ANTDAT(kTypeName, n);
  EXPECT_EQ(n, 1);
  std::int32_t kind = 0, object = 0;
  GNAMP(name, kind, object);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(object, kNone);
  PNAMP(name, 170, 66);
  GNAMP(name, kind, object);
  EXPECT_EQ(object, 66);
  DELNAM(name);
  GPENAM("Beam1", 5, found, k);
  EXPECT_EQ(found, kNone);
}

// "AAAAAAAA" and "AAAGAAAB" share a hash: groups g0 ^ rotl(g1, 1) give
// 0x41414141 ^ 0x82828282 = 0xC3C3C3C3 and 0x41414147 ^ 0x82828284, the same.
TEST_F(SetTest, NamesSharingAHashAreToldApartByText) {
  std::int32_t h1 = 0, h2 = 0;
  TXTHSH("AAAAAAAA", 8, h1);
  TXTHSH("AAAGAAAB", 8, h2);
  ASSERT_EQ(h1, h2);
  std::int32_t p1 = kNone, p2 = kNone, k = 0, status = 0;
  NEWNAM("AAAAAAAA", 8, p1, k, status);
  NEWNAM("aaagaaab", 8, p2, k, status);
  EXPECT_NE(p1, p2);
  std::int32_t f = kNone;
  GPENAM("aaaaaaaa", 8, f, k);
  EXPECT_EQ(f, p1);
  GPENAM("AAAGAAAB", 8, f, k);
  EXPECT_EQ(f, p2);
  DELNAM(p1);
  GPENAM("AAAGAAAB", 8, f, k);
  EXPECT_EQ(f, p2);
  GPENAM("AAAAAAAA", 8, f, k);
  EXPECT_EQ(f, kNone);
}

TEST_F(SetTest, TextOutsideSevenBitsIsRefused) {
  std::int32_t name = 0, k = 0, status = 0;
  NEWNAM("B\xC4M", 3, name, k, status);
  EXPECT_EQ(status, kPgNot7Bit);
  EXPECT_EQ(name, kNone);
  std::int32_t n = -1;
  ANTDAT(kTypeName, n);
  EXPECT_EQ(n, 0);
  std::int32_t desc = 0;
  NEWDES("caf\xE9", 4, desc, status);
  EXPECT_EQ(status, kPgNot7Bit);
  ANTDAT(kTypeDescription, n);
  EXPECT_EQ(n, 0);
  GPENAM("B\xC4M", 3, name, k);
  EXPECT_EQ(name, kNone);
  // A set keeps its name when the new one is refused.
  const std::int32_t s = set_of(10, {});
  DMPNAM(s, "OLD", 3);
  DMPNAM(s, "N\xC9W", 3, status);
  EXPECT_EQ(status, kPgNot7Bit);
  std::string text(8, ' ');
  std::int32_t count = 0;
  DMGNAM(s, text, count);
  EXPECT_EQ(text, "OLD     ");
}

TEST_F(SetTest, NamingSets) {
  const std::int32_t s = set_of(10, {});
  DMPNAM(s, "CONDUCT ", 7);
  std::int32_t name = kNone, k = 0, kind = 0, object = 0;
  GPENAM("conduct", 7, name, k);
  GNAMP(name, kind, object);
  EXPECT_EQ(kind, 170);
  EXPECT_EQ(object, s);
  DMPNAM(s, "LEGS", 4);
  GPENAM("CONDUCT", 7, name, k);
  EXPECT_EQ(name, kNone);
  DMPNAM(s, "", 0);
  std::string text(8, '*');
  std::int32_t count = 9;
  DMGNAM(s, text, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(text, "        ");
  std::int32_t n = -1;
  ANTDAT(kTypeName, n);
  EXPECT_EQ(n, 0);
}

TEST_F(SetTest, DescriptionChains) {
  std::int32_t d1 = kNone, d2 = kNone, status = 0;
  NEWDES("First line of text", 18, d1, status);
  NEWDES("Second", 6, d2, status);
  PNXDES(d1, d2);
  std::int32_t name = kNone, k = 0;
  NEWNAM("N", 1, name, k, status);
  PNAMDS(name, d1);
  std::int32_t d = kNone;
  GNAMDS(name, d);
  std::vector<std::string> lines;
  while (d != kNone) {
    std::string text(20, '*');
    std::int32_t count = 20;
    GDADES(d, text, count, d);
    lines.push_back(text.substr(0, static_cast<std::size_t>(count)));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"First line of text", "Second"}));
  std::string text(4, '*');
  std::int32_t count = 10, next = 0;
  GDADES(kNone, text, count, next);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(text, "    ");
  EXPECT_EQ(next, kNone);
}

// --- a damaged set -----------------------------------------------------------------

// A set of nodes 7 and 8 and element 9 of super element (1, 1), as the
// commands make it, named; one of its words is damaged in the file's
// buffer, and the caches forgotten as at a new opening.
class DamagedSetTest : public SetTest {
 public:
  void SetUp() override {
    SetTest::SetUp();
    NEWSET(set_);
    TYPSET(set_, 1, 1, 10);
    TYPSET(set_, 1, 1, 20);
    ADDSET(set_, 1, 1, 10, 7);
    ADDSET(set_, 1, 1, 10, 8);
    ADDSET(set_, 1, 1, 20, 9);
    DMPNAM(set_, "BRACES", 6);
  }
  // Word FIELD of the set record := VALUE.
  void poke(std::int32_t field, std::int32_t value) const { pg::put_i(kTypeSet, set_, field, value); }
  // Entry E (1 to 9) of member type T := VALUE.
  void poke_entry(std::int32_t t, std::int32_t e, std::int32_t value) const {
    std::int32_t root = pg::get_i(kTypeSet, set_, 1), slot = 0, status = 0;
    FIXARR(kTypeArray, root, slot, status);
    PUPARR(slot, 9 * (t - 1) + e, value, status);
    RELARR(root, slot, status);
  }
  std::int32_t set_ = kNone;
};

// A word of the set or of a member type's entries, a value no set holds,
// and what the report names.
struct SetDamage {
  const char* what;
  std::function<void(const DamagedSetTest&)> make;
  const char* named;
};

// Each word a set's routines fix, given what no set holds, is damage
// wherever the set is next opened, its kind read or the set deleted, named
// with the value, never a system error; a set checked once is not checked
// again until the next opening.
TEST_F(DamagedSetTest, AWordNoSetHoldsIsDamage) {
  const std::vector<SetDamage> damages = {
      {"kind", [](const DamagedSetTest& t) { t.poke(3, 1); }, "ISKIND *= *1\\b"},
      {"kind below", [](const DamagedSetTest& t) { t.poke(3, -1); }, "ISKIND *= *-1\\b"},
      {"member types below none", [](const DamagedSetTest& t) { t.poke(2, -1); }, "NTYPES *= *-1\\b"},
      {"no member types but a table", [](const DamagedSetTest& t) { t.poke(2, 0); }, "NTYPES *= *0 <> IPTAB"},
      {"one member type less", [](const DamagedSetTest& t) { t.poke(2, 1); }, "NTYPES *= *1 <> DTYPE *= *20"},
      {"more member types than the table holds", [](const DamagedSetTest& t) { t.poke(2, 6); },
       "NTYPES *= *6 <> NENTRY *= *50"},
      {"member types without a table", [](const DamagedSetTest& t) { t.poke(1, kNone); },
       "NTYPES *= *2 <> IPTAB *= *-1"},
      {"a data type no set holds", [](const DamagedSetTest& t) { t.poke_entry(2, 1, 30); }, "DTYPE *= *30\\b"},
      {"another super element", [](const DamagedSetTest& t) { t.poke_entry(1, 2, 0); }, "ISUTP *= *0 <> ISUIN *= *1"},
      {"another instance", [](const DamagedSetTest& t) { t.poke_entry(2, 3, 0); }, "ISUTP *= *1 <> ISUIN *= *0"},
      {"a count below none", [](const DamagedSetTest& t) { t.poke_entry(1, 4, INT_MIN); }, "NMEMB *= *-2147483648"},
      {"a count one short", [](const DamagedSetTest& t) { t.poke_entry(1, 4, 1); }, "NMEMB *= *1 <> FOUND *= *2"},
      {"a count one over", [](const DamagedSetTest& t) { t.poke_entry(1, 4, 3); }, "NMEMB *= *3 <> FOUND *= *2"},
      {"a count without a tree", [](const DamagedSetTest& t) { t.poke_entry(2, 7, kNone); }, "NMEMB *= *1 <> IPROOT *= *-1"},
      {"a mode", [](const DamagedSetTest& t) { t.poke_entry(1, 5, 1); }, "MODE *= *1\\b"},
      {"a serial", [](const DamagedSetTest& t) { t.poke_entry(2, 6, 1); }, "SERIAL *= *1 <> ITYPE *= *2"},
      {"a position array", [](const DamagedSetTest& t) { t.poke_entry(1, 8, 35); }, "IPARR *= *35\\b"},
      {"the spare entry", [](const DamagedSetTest& t) { t.poke_entry(2, 9, 0); }, "ISPARE *= *0\\b"},
  };
  const auto said = ::testing::AllOf(::testing::HasSubstr("THE MODEL FILE IS DAMAGED"),
                                     ::testing::Not(::testing::HasSubstr("SYSTEM ERROR")));
  const std::vector<std::pair<const char*, std::function<void(std::int32_t)>>> roads = {
      {"OPNSET", [](std::int32_t s) { OPNSET(s); }},
      {"GSETLK", [](std::int32_t s) { std::int32_t k = 0; GSETLK(s, k); }},
      {"DMDEL", [](std::int32_t s) { DMDEL(s); }},
  };
  for (std::size_t d = 0; d < damages.size(); ++d) {
    SCOPED_TRACE(damages[d].what);
    const auto& [name, road] = roads[d % roads.size()];
    SCOPED_TRACE(name);
    EXPECT_EXIT((damages[d].make(*this), pg::forget_caches(), road(set_)), ExitedWithCode(1),
                ::testing::AllOf(said, ::testing::ContainsRegex(damages[d].named)));
  }
  // The name of another record.
  std::int32_t other = kNone;
  NEWSET(other);
  DMPNAM(other, "OTHER", 5);
  EXPECT_EXIT((poke(0, pg::get_i(kTypeSet, other, 0)), pg::forget_caches(), OPNSET(set_)), ExitedWithCode(1),
              ::testing::AllOf(said, ::testing::ContainsRegex("ISET *= *" + std::to_string(set_) + " <> IPOBJ *= *" +
                                                              std::to_string(other))));
  // A name whose set lost it: the set, unnamed, would not be written.
  const std::int32_t own = pg::get_i(kTypeSet, set_, 0);
  EXPECT_EXIT((poke(0, kNone), pg::forget_caches(), GSETLK(set_, other)), ExitedWithCode(1),
              ::testing::AllOf(said, ::testing::ContainsRegex("IPNAME *= *" + std::to_string(own) +
                                                              " <> ISNAME *= *-1\\b")));
  // The sound set passes every road; once checked it is not checked again.
  EXPECT_EXIT((pg::forget_caches(), OPNSET(set_), CLSSET(set_), poke(3, 1), OPNSET(set_), std::exit(0)),
              ExitedWithCode(0), "");
  EXPECT_EQ(members(set_, 10), (Members{7, 8}));
  EXPECT_EQ(members(set_, 20), (Members{9}));
}

}  // namespace
}  // namespace blm::pgtest
