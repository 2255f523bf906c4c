// Member concepts, SCA records and general-sandwich section records.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <vector>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/testing.h"

namespace blm::pgtest {
namespace {

using ::testing::AllOf;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks three kinds of records through the public calls that make, change, find and delete them:
// concepts, SCA records and sandwich sections. Tests build a record, read it back field by field,
// and then count what is left of a data type to show what a deletion took with it. Wrong calls and
// damaged words end the process, so they run inside EXPECT_EXIT, whose child process keeps the
// damage away from the statements that follow. The helpers make one-entry arrays to hang on a
// concept and count the instances of a type.
class ConceptTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    // The counts the tests expect are absolute (two concepts, five arrays, no names), so they hold
    // only when a test starts on a model of its own.
    fresh_model();
  }
  // A virtual array with one entry, as the concept code makes them.
  std::int32_t array(std::int32_t value) {
    std::int32_t slot = 0, status = 0, root = kNone;
    // The array is first filled through a slot; RELARR then gives the root, and it is the root
    // that a concept stores.
    FIXARR(-1, kNone, slot, status);
    PUPARR(slot, 1, value, status);
    RELARR(root, slot, status);
    return root;
  }
  std::int32_t count(std::int32_t type) {
    // Starts at -1 so that a call that leaves n alone cannot pass for a count of 0.
    std::int32_t n = -1;
    ANTDAT(type, n);
    return n;
  }
};

TEST_F(ConceptTest, ConceptFieldsAndPartialAccess) {
  std::int32_t name = kNone, k = 0, status = -99;
  NEWNAM("MEMBER1", 7, name, k, status);
  const std::int32_t a6 = array(6), a7 = array(7), a12 = array(12), a13 = array(13);
  std::int32_t c = kNone;
  NEWSCO(500, name, 3, 4, 55, a6, a7, 8, 9, a13, a12, c, status);
  ASSERT_EQ(status, 0);
  PNAMP(name, kTypeConcept, c);  // as the concept code names its concepts
  // f is laid out by the concept's field numbers, not by GETSCO's argument order: the object comes
  // out first but is field 1, the name second but field 0, and the last two outputs are fields 13
  // and 12. NEWSCO likewise takes a13 before a12. Fields 10 and 11, the attribute list and its
  // count, read kNone and -1 until PDSCO5 sets them.
  std::array<std::int32_t, 14> f{};
  GETSCO(c, f[1], f[0], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[13], f[12]);
  EXPECT_EQ(f, (std::array<std::int32_t, 14>{name, 500, kNone, 3, 4, 55, a6, a7, 8, 9, kNone, -1,
                                             a12, a13}));
  // 61 and 62 are plain numbers to show that the pair is stored and read back; they are no arrays.
  PDSCO6(c, 61, 62);
  std::int32_t x = 0, y = 0;
  GDSCO1(c, x, y);
  EXPECT_EQ(x, 61);
  EXPECT_EQ(y, 62);
  // The real arrays go back before the deletion below, which is expected to free them through
  // these two fields.
  PDSCO6(c, a13, a12);
  PDSCO2(c, 6, 40, 50, 80, 90);
  // Overwrites only the two counts just set by PDSCO2: 80 and 90 become 81 and 91, as PDSCO7 next
  // turns field 5 from 50 into 51.
  PDSCO3(c, 81, 91);
  PDSCO7(c, 51);
  GSCOTR(c, x, y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 40);
  PDISCO(c, 501);
  GESCOP(c, x);
  EXPECT_EQ(x, 501);
  GESCON(c, x);
  EXPECT_EQ(x, name);
  GETSCO(c, f[1], f[0], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[13], f[12]);
  EXPECT_EQ(f[5], 51);
  EXPECT_EQ(f[8], 81);
  EXPECT_EQ(f[9], 91);
  // Finders and the count.
  std::int32_t other = kNone;
  // A concept with no name, lists or parent, so that the finders have a second record to tell from
  // the first and DELSCO has one that owns nothing.
  NEWSCO(502, kNone, 0, 0, kNone, kNone, kNone, 0, 0, kNone, kNone, other, status);
  std::int32_t n = 0;
  NUMSCO(n);
  EXPECT_EQ(n, 2);
  FNDSCP(502, x);
  EXPECT_EQ(x, other);
  FNDSCP(999, x);
  EXPECT_EQ(x, kNone);
  FNDSCN(name, x);
  EXPECT_EQ(x, c);
  // Deletion takes the name and every array the concept owns.
  PDSCO5(c, array(10), 2);
  const std::int32_t arrays_before = count(kTypeArray);
  // The five are a6, a7, a12, a13 and the attribute array just attached; all must be gone once c
  // is deleted.
  EXPECT_EQ(arrays_before, 5);
  DELSCO(c);
  EXPECT_EQ(count(kTypeArray), 0);
  EXPECT_EQ(count(kTypeName), 0);
  EXPECT_EQ(count(kTypeConcept), 1);
  DELSCO(other);  // arrays and name NONE
  DELSCO(kNone);
  EXPECT_EQ(count(kTypeConcept), 0);
}

// A named concept and its name point at each other. A concept that lost
// its name word, or holds another's, and a name whose owner word names
// another concept, are damage, found by the first reading of a concept
// once the file is opened again.
TEST_F(ConceptTest, ANamedConceptAndItsNameNameEachOther) {
  std::int32_t status = -99, k = 0, first = kNone, second = kNone, m1 = kNone, m2 = kNone,
               part = kNone;
  NEWNAM("M1", 2, first, k, status);
  NEWNAM("M2", 2, second, k, status);
  NEWSCO(0, first, 3, 0, kNone, kNone, kNone, 0, 0, kNone, kNone, m1, status);
  NEWSCO(0, second, 3, 0, kNone, kNone, kNone, 0, 0, kNone, kNone, m2, status);
  // The nameless concept is the one read below: damage to m1 or m2 must be found even though only
  // this one is asked for.
  NEWSCO(0, kNone, 0, 0, kNone, kNone, kNone, 0, 0, kNone, kNone, part, status);
  ASSERT_EQ(status, 0);
  PNAMP(first, kTypeConcept, m1);
  PNAMP(second, kTypeConcept, m2);
  const auto read = [&] {
    // Without this the checks made at the first reading would not run again, and the damage set
    // just before would not be looked for.
    pg::forget_caches();  // as at the next opening
    std::int32_t name = 0;
    GESCON(part, name);
  };
  // The sound model must pass first, or the exits below would prove nothing about the damage.
  read();
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  // The five cases in turn: m1 without its name; m1 holding the name that belongs to m2; a second
  // concept claiming the name of m1; then the name of m1 pointing at the nameless concept, and at
  // m2, while m1 still holds it.
  EXPECT_EXIT((PDSCO4(m1, kNone), read()), ExitedWithCode(1), said);
  EXPECT_EXIT((PDSCO4(m1, second), read()), ExitedWithCode(1), said);
  EXPECT_EXIT((PDSCO4(part, first), read()), ExitedWithCode(1), said);
  EXPECT_EXIT((PNAMP(first, kTypeConcept, part), read()), ExitedWithCode(1), said);
  EXPECT_EXIT((PNAMP(first, kTypeConcept, m2), read()), ExitedWithCode(1), said);
}

// What the first road that reaches the concepts after an opening checks
// of each: its lists as long as its counts, parts only on a member, pile
// or soil profile, no description, a parent that is a concept. Each is
// damage, named, never a system error.
TEST_F(ConceptTest, ListsAsLongAsTheirCountsAndWordsNoRoadSets) {
  std::int32_t status = -99, member = kNone, joint = kNone;
  const auto two = [this](std::int32_t a, std::int32_t b) {
    std::int32_t slot = 0, st = 0, root = kNone;
    FIXARR(-1, kNone, slot, st);
    PUPARR(slot, 1, a, st);
    PUPARR(slot, 2, b, st);
    RELARR(root, slot, st);
    return root;
  };
  // The joint is made first because the member's two lists are filled with its pointer.
  NEWSCO(0, kNone, 1, 0, kNone, kNone, kNone, 0, 1, kNone, array(21), joint, status);
  // A member of two segments (joints standing in) and two joints.
  NEWSCO(0, kNone, 3, 0, kNone, two(joint, joint), two(joint, joint), 2, 2, two(31, 32), two(41, 42), member,
         status);
  PDSCO5(member, two(51, 52), 2);
  ASSERT_EQ(status, 0);
  const auto read = [&] {
    pg::forget_caches();  // as at the next opening
    std::int32_t i3 = 0, i4 = 0;
    GSCOTR(joint, i3, i4);
  };
  read();
  const auto said = AllOf(HasSubstr("THE MODEL FILE IS DAMAGED"), Not(HasSubstr("SYSTEM ERROR")));
  // Writes the field directly, since the aim is a state in which one word contradicts the others.
  const auto set = [](std::int32_t c, std::int32_t field, std::int32_t v) { pg::put_i(kTypeConcept, c, field, v); };
  struct Case {
    const char* what;
    std::int32_t concept_field, value;
    const char* named;
  };
  // Field numbers are those of the concept record: 2 description, 3 kind, 6 and 7 the segment and
  // joint lists, 8 and 9 their counts, 11 the attribute count. Setting field 8 to 1 while the list
  // holds two entries must be reported as N = 1 <> NENTRY = 2. The patterns allow padding around
  // the numbers, and the closing word boundary keeps 2 from matching 20.
  const Case cases[] = {
      {"a member's segments one short of its list", 8, 1, "N *= *1 <> NENTRY *= *2\\b"},
      {"a member's segments beyond its list's room", 8, 51, "N *= *51 <> NENTRY *= *2\\b"},
      {"a member's segments far beyond", 8, INT_MAX, "N *= *2147483647 <> NENTRY *= *2\\b"},
      {"a member's joints one short", 9, 1, "M *= *1 <> NENTRY *= *2\\b"},
      {"a member's joints beyond", 9, 35, "M *= *35 <> NENTRY *= *2\\b"},
      {"a member's attributes one short", 11, 1, "NATTR *= *1 <> NENTRY *= *50"},
      {"a member's segments without their list", 6, kNone, "N *= *2 <> IPLIST *= *-1\\b"},
      {"a member's joints without their list", 7, kNone, "M *= *2 <> IPLIST *= *-1\\b"},
      {"a member's description", 2, 0, "IPDESC *= *0\\b"},
      {"a member turned joint keeps its parts", 3, 1, "KIND *= *1 <> N *= *2"},
      {"a member turned part keeps its parts", 3, 0, "KIND *= *0 <> IPLIST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT((set(member, c.concept_field, c.value), read()), ExitedWithCode(1),
                AllOf(said, ::testing::ContainsRegex(c.named)));
  }
  // A pile's parts counted without their list.
  EXPECT_EXIT((set(member, 3, 6), set(member, 6, kNone), read()), ExitedWithCode(1),
              AllOf(said, ::testing::ContainsRegex("N *= *2 <> IPLIST *= *-1\\b")));
  // A parent that is no concept.
  EXPECT_EXIT((set(joint, 5, 3), read()), ExitedWithCode(1), said);
  // The counterpart: a parent that is a concept passes the check, so the child must end itself
  // with code 0; a statement that merely returned would fail EXPECT_EXIT.
  EXPECT_EXIT((set(joint, 5, member), read(), std::exit(0)), ExitedWithCode(0), "");
}

TEST_F(ConceptTest, ScaRecords) {
  const float values[4] = {1, 2, 3, 4};
  std::int32_t r1 = kNone, r2 = kNone, status = -99, name = kNone, k = 0;
  NEWNAM("SOIL", 4, name, k, status);
  NEWSCA(700, name, 10, values, 4, r1, status);
  // Same object as r1 but 13 instead of 10, so FNDSCA(700, 13) finds r2 only if it compares both
  // numbers.
  NEWSCA(700, kNone, 13, values, 2, r2, status);
  ASSERT_EQ(status, 0);
  // N comes back as stored, and never more values than the array holds.
  std::array<float, 6> got{-1, -1, -1, -1, -1, -1};
  std::int32_t object = 0, nm = 0, desc = 0, iv = 0, n = 99;
  // The span has room for two of the four values; the -1 entries after them show that nothing was
  // written past it, while n still reports 4.
  GETSCA(r1, object, nm, desc, iv, std::span<float>(got.data(), 2), n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(got, (std::array<float, 6>{1, 2, -1, -1, -1, -1}));
  GETSCA(r1, object, nm, desc, iv, got, n);
  EXPECT_EQ((std::array<std::int32_t, 5>{object, nm, desc, iv, n}),
            (std::array<std::int32_t, 5>{700, name, kNone, 10, 4}));
  EXPECT_EQ(got[3], 4.0f);
  std::int32_t p = kNone;
  FNDSCA(700, 13, p);
  EXPECT_EQ(p, r2);
  FNDSCA(701, 13, p);
  EXPECT_EQ(p, kNone);
  // Moves r2 to object 701, where the search that just found nothing must now find it.
  PDISCA(r2, 701);
  FNDSCA(701, 13, p);
  EXPECT_EQ(p, r2);
  DELSCA(r1);
  EXPECT_EQ(count(kTypeName), 0);
  DELSCA(r2);
  DELSCA(kNone);
  EXPECT_EQ(count(kTypeSca), 0);
}

TEST_F(ConceptTest, SandwichLayersPlatesStiffenersAndSeparations) {
  const std::int32_t layers[3] = {11, 12, 13};
  std::int32_t status = -99;
  NGSGSW(2, 7, 99, layers, 3, 3, status);
  ASSERT_EQ(status, 0);
  std::int32_t rec = kNone;
  GIPGSW(7, rec);
  ASSERT_NE(rec, kNone);
  std::int32_t length = 0, iv = 0, n = 0;
  std::int32_t got[3] = {};
  GGSGSW(rec, length, iv, got, n, 3);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(iv, 99);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(got[2], 13);
  // The last argument is the room in the caller's array. Three layers into room for two ends the
  // process instead of cutting the list short.
  EXPECT_EXIT(GGSGSW(rec, length, iv, got, n, 2), ExitedWithCode(1),
              "Number of layers:       3, are larger than");
  GIPGSW(8, rec);
  EXPECT_EQ(rec, kNone);

  const std::int32_t ecc[2] = {5, 6};
  const float thick[3] = {0.5f, 0.25f, 0.125f};
  NPLGSW(3, 1, 20, 1.5f, ecc, 2, 40, 2, thick, 3, 77, 3, status);
  const std::int32_t sections[1] = {31};
  NSTGSW(4, 1, 21, 2.5f, ecc, 2, 41, 4, sections, 1, 1, 88, 9.5f, status);
  // Three values go with a count of 2, because the leading value is not counted as a distance.
  const float dists[3] = {1.0f, 0.3f, 0.4f};
  NSPGSW(5, 1, 2, 66, 2, dists, status);
  std::vector<std::array<std::int32_t, 2>> heads;
  for (GFSGSW(rec); rec != kNone; GNXGSW(rec, rec)) {
    std::array<std::int32_t, 2> h{};
    GGSWHD(rec, h[0], h[1]);
    heads.push_back(h);
  }
  // The first key word tells the kind of record: 2 layers, 3 plate, 4 stiffener, 5 separation. The
  // reads below rely on this order as they step from one record to the next.
  EXPECT_EQ(heads, (std::vector<std::array<std::int32_t, 2>>{{2, 7}, {3, 1}, {4, 1}, {5, 1}}));
  GFSGSW(rec);
  GNXGSW(rec, rec);
  std::int32_t i2 = 0, i4 = 0, ne = 0, nt = 0, last = 0;
  float r3 = 0;
  std::int32_t e[2] = {};
  float t[3] = {};
  GPLGSW(rec, i2, r3, e, ne, i4, 2, t, nt, last, 3);
  EXPECT_EQ((std::array<std::int32_t, 5>{i2, i4, ne, nt, last}),
            (std::array<std::int32_t, 5>{20, 40, 2, 3, 77}));
  EXPECT_EQ(r3, 1.5f);
  EXPECT_EQ(t[2], 0.125f);
  EXPECT_EXIT(GPLGSW(rec, i2, r3, e, ne, i4, 2, t, nt, last, 2), ExitedWithCode(1),
              "Number of Thick.ref.:");
  GNXGSW(rec, rec);
  std::int32_t ns = 0, s[1] = {}, sv = 0;
  float sr = 0;
  GSTGSW(rec, i2, r3, e, ne, i4, 2, s, ns, 1, sv, sr);
  EXPECT_EQ((std::array<std::int32_t, 4>{i2, ns, s[0], sv}), (std::array<std::int32_t, 4>{21, 1, 31, 88}));
  EXPECT_EQ(sr, 9.5f);
  // rec is the stiffener record here, and a separation may not be written over it.
  EXPECT_EXIT(PSPGSW(rec, 2, 66, 2, dists), ExitedWithCode(1), "IS NOT SEPARATION CARD.");
  GNXGSW(rec, rec);
  float d[3] = {};
  GSPGSW(rec, 2, iv, n, d);
  EXPECT_EQ(iv, 66);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(d[0], 1.0f);  // the field-4 value first, then the distances
  EXPECT_EQ(d[2], 0.4f);
  EXPECT_EXIT(PSPGSW(rec, 1, 66, 2, dists), ExitedWithCode(1),
              "Number of Dist. between stiffeners :        2, is greater");
  // rec is now the separation record, so writing layers to it is refused by kind, although the
  // layer count fits.
  EXPECT_EXIT(PGSGSW(rec, 7, 1, layers, 3, 3), ExitedWithCode(1), "is not GSLAYER.");
}

TEST_F(ConceptTest, DuplicateSandwichKeyIsReportedAndLeftOutOfTheIndex) {
  const std::int32_t layers[1] = {1};
  std::int32_t status = 0, first = kNone;
  NGSGSW(2, 7, 1, layers, 1, 1, status);
  GIPGSW(7, first);
  NGSGSW(2, 7, 2, layers, 1, 1, status);
  // The status does not tell of the duplicate: it stays 0 and the second record is made, so the
  // count is 2. Only the message window reports it, and a search by key 7 still leads to the first
  // record.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count(kTypeSandwich), 2);
  std::int32_t found = kNone;
  GIPGSW(7, found);
  EXPECT_EQ(found, first);
  const std::string text = enginetest::all_window_text();
  EXPECT_NE(text.find("Key for COMPOSITE (GSW) data type is already present"), std::string::npos);
  EXPECT_NE(text.find("KEY(1):         2,  KEY(2):        7"), std::string::npos);
}

}  // namespace
}  // namespace blm::pgtest
