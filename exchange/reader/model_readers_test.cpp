// Handlers that tie the model together: sets with their members and names,
// names and descriptions of sections, materials and concepts, concepts and
// their property records, general sandwiches, coordinates and linear
// dependencies.
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/reader/reader_test_support.h"
#include "modeldb/putget/testing.h"
#include "runtime/memory/memory.h"

namespace blm::reader_test {
namespace {

using Model = ReaderTest;

std::vector<Rec> with(std::vector<Rec> more) {
  std::vector<Rec> body = nodes_records(3);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  body.push_back({"GELMNT1", {101, 2, 15, 0, 2, 3}});
  body.insert(body.end(), more.begin(), more.end());
  return file_of(body);
}

// Members of SET of data type DTYPE as internal numbers.
std::vector<std::int32_t> members(std::int32_t set, std::int32_t dtype) {
  std::vector<std::int32_t> out;
  for (const std::int32_t member : pgtest::set_members(set, dtype)) {
    std::int32_t n = 0;
    if (dtype == 10) GNODID(member, 201, n);
    else GELIDT(member, 208, n);
    out.push_back(n);
  }
  return out;
}

std::string set_name(std::int32_t set) {
  std::string text(64, ' ');
  std::int32_t n = 0;
  DMGNAM(set, text, n);
  return text.substr(0, static_cast<std::size_t>(n));
}

TEST_F(Model, SetRecordsOfOneNumberMakeOneNamedSetWithItsMembers) {
  read_records(with({{"TDSETNAM", {4, 1, 104, 264}, {"LEGS", "FIRST LINE", "SECOND LINE"}},
                     {"GSETMEMB", {7, 1, 1, 2, 0, 1, 2}},
                     {"GSETMEMB", {6, 1, 1, 1, 0, 3}},
                     {"GSETMEMB", {6, 1, 2, 1, 0, 1}}}));
  EXPECT_EQ(complete_, 1);
  std::int32_t set = NONEPT();
  GSETNX(set);
  ASSERT_NE(set, NONEPT());
  EXPECT_EQ(set_name(set), "LEGS");
  EXPECT_EQ(members(set, 20), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(members(set, 10), (std::vector<std::int32_t>{1, 3}));
  std::int32_t name = NONEPT(), k = 0, description = NONEPT(), next = NONEPT();
  GPENAM("LEGS", 4, name, k);
  GNAMDS(name, description);
  std::string line(64, ' ');
  std::int32_t count = 64;
  GDADES(description, line, count, next);
  EXPECT_EQ(line.substr(0, 10), "FIRST LINE");
  EXPECT_NE(next, NONEPT());
  GSETNX(set);
  EXPECT_EQ(set, NONEPT()) << "one set";
}

// The sets of the model in the order they were made: name and node members.
std::vector<std::pair<std::string, std::vector<std::int32_t>>> sets_made() {
  std::vector<std::pair<std::string, std::vector<std::int32_t>>> out;
  std::int32_t set = NONEPT();
  for (GSETNX(set); set != NONEPT(); GSETNX(set)) out.emplace_back(set_name(set), members(set, 10));
  return out;
}

// A set's name and its members each name the set by its number, and either
// may come without the other in a sound file of another writer: a name
// without members is an empty set, passed over with a note; members
// without a name are a set without one, read and told once (nothing writes
// it out again); a set's records of index 2 before 1 declare its member
// type once. None of these refuses the read. Lines: the nodes 2-7, the
// beams 8-11, the sets from 12.
TEST_F(Model, SetNameWithoutMembersOrMembersWithoutNameAreRead) {
  using Sets = std::vector<std::pair<std::string, std::vector<std::int32_t>>>;
  struct Case {
    const char* what;
    std::vector<Rec> sets;
    Sets made;
    std::vector<const char*> said;
    int skipped, unnamed, empty;  // how often each note is given
  };
  const Case cases[] = {
      {"name of a set without members",
       {{"TDSETNAM", {4, 1, 104, 0}, {"LEGS"}}, {"GSETMEMB", {6, 1, 1, 1, 0, 3}},
        {"TDSETNAM", {4, 2, 104, 0}, {"NONE"}}},
       {{"LEGS", {3}}},
       {"Empty set skipped:", "NONE"}, 1, 0, 0},
      {"members of a set without a name, in two records",
       {{"TDSETNAM", {4, 1, 104, 0}, {"LEGS"}}, {"GSETMEMB", {6, 1, 1, 1, 0, 3}},
        {"GSETMEMB", {6, 3, 1, 1, 0, 1}}, {"GSETMEMB", {6, 3, 2, 1, 0, 2}}},
       {{"LEGS", {3}}, {"", {1, 2}}},
       {"SET NUMBER        3 HAS NO NAME (NO TDSETNAM): READ WITHOUT ONE,",
        "IT WILL NOT BE WRITTEN"}, 0, 1, 0},
      // The name may come after the members.
      {"members named by a later record",
       {{"GSETMEMB", {6, 1, 1, 1, 0, 3}}, {"GSETMEMB", {6, 2, 1, 1, 0, 2}},
        {"TDSETNAM", {4, 1, 104, 0}, {"LEGS"}}},
       {{"LEGS", {3}}, {"", {2}}},
       {"SET NUMBER        2 HAS NO NAME"}, 0, 1, 0},
      // A name there, but empty: said as it is.
      {"members of a set whose name is empty",
       {{"GSETMEMB", {6, 2, 1, 1, 0, 2}}, {"TDSETNAM", {4, 2, 100, 0}, {""}}},
       {{"", {2}}},
       {"SET NUMBER        2 HAS AN EMPTY NAME IN ITS TDSETNAM: READ WITHOUT ONE,", "IT WILL NOT BE WRITTEN"},
       0, 0, 1},
      {"records of index 2 before 1",
       {{"TDSETNAM", {4, 4, 104, 0}, {"LEGS"}}, {"GSETMEMB", {6, 4, 2, 1, 0, 1}},
        {"GSETMEMB", {6, 4, 1, 1, 0, 3}}},
       {{"LEGS", {1, 3}}},
       {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    model_lines({});
    reader::reset_reader_cache();
    read_records(with(c.sets));
    EXPECT_EQ(complete_, 1) << c.what;
    EXPECT_EQ(sets_made(), c.made) << c.what;
    for (const char* text : c.said) EXPECT_TRUE(said(text)) << c.what << ": " << text;
    // Each told once, and nothing else of the sets.
    EXPECT_EQ(times_said("Empty set skipped"), c.skipped) << c.what;
    EXPECT_EQ(times_said("HAS NO NAME"), c.unnamed) << c.what;
    EXPECT_EQ(times_said("EMPTY NAME"), c.empty) << c.what;
    EXPECT_FALSE(said("TYPES TWICE")) << c.what;
    EXPECT_EQ(times_said("NEAR LINE"), 0) << c.what;
  }
}

// A "GSETMEMB" whose set the reader's set table does not hold (never made)
// is refused naming that set number.
TEST_F(Model, MemberRecordOfASetTheTableDoesNotHoldNamesItsNumber) {
  std::int32_t sets = 0;
  MBTNEW(sets, 1, 1, 1, 0, 0);
  Data d{6, 5, 1, 1, 0, 1};
  std::int32_t count = d.count, end = 0, next = 0, line = 12, ok = 1, status = 0;
  RSETMB(2, d.span(), kReaderDataLength, sets, kUnit, count, 1, end, next, line, ok, status);
  MBTDEL(sets);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(said("SET             NUMBER       5 DOES NOT EXSIST"));
}

// A member the file does not have would leave the set short of it.
// A refused read makes no model: its sets without a name are not told.
TEST_F(Model, SetMemberThatTheFileDoesNotHaveIsDamage) {
  read_records(with({{"TDSETNAM", {4, 1, 104, 0}, {"LEGS"}},
                     {"GSETMEMB", {7, 1, 1, 1, 0, 1, 9}},
                     {"GSETMEMB", {7, 1, 1, 2, 0, 2, 5}},
                     {"GSETMEMB", {6, 2, 1, 1, 0, 2}}}));
  EXPECT_TRUE(said("NODE            NUMBER       9 DOES NOT EXSIST"));
  EXPECT_TRUE(said("ELEMENT         NUMBER       5 DOES NOT EXSIST"));
  EXPECT_EQ(times_said("NEAR LINE"), 2u);
  EXPECT_EQ(complete_, 0);
  EXPECT_EQ(times_said("HAS NO NAME"), 0u);
}

TEST_F(Model, SetRecordLongerThanTheDataAreaIsReadOnInTheLastPass) {
  // 2,000 members in one record: the first 1,019 come with the data area,
  // the handler of the last pass reads the rest of the record on.
  std::vector<Rec> body = nodes_records(2000);
  std::vector<float> values = {2005, 1, 1, 1, 0};
  for (int i = 2000; i >= 1; --i) values.push_back(float(i));
  body.push_back({"TDSETNAM", {4, 1, 104, 0}, {"LEGS"}});
  body.push_back({"GSETMEMB", values});
  body.push_back({"GNODE", {99999, 2001, 6, 123456}});
  body.push_back({"GCOORD", {2001, 0, 0, 0}});
  read_records(file_of(body));
  EXPECT_EQ(complete_, 1);
  std::int32_t set = NONEPT();
  GSETNX(set);
  ASSERT_NE(set, NONEPT());
  const std::vector<std::int32_t> got = members(set, 10);
  ASSERT_EQ(got.size(), 2000u);
  EXPECT_EQ(node_count(), 2001);
}

TEST_F(Model, NamesOfSectionsMaterialsAndConceptsPointBothWays) {
  read_records(with({general_beam(12),
                     {"MISOSEL", {3, 1, 1, 1, 1, 1}},
                     {"SCONCEPT", {7, 5, 3, 0, 0, 0, 0}},
                     {"TDSECT", {4, 12, 106, 0}, {"PIPE12"}},
                     {"TDMATER", {4, 3, 105, 0}, {"STEEL"}},
                     {"TDSCONC", {4, 5, 103, 0}, {"LEG"}},
                     {"TDSECT", {4, 99, 103, 0}, {"XYZ"}}}));
  EXPECT_EQ(complete_, 1);
  std::int32_t section = NONEPT(), name = NONEPT(), kind = 0, owner = NONEPT();
  GIPSCT(12, section);
  GSCTIP(section, 115, name);
  ASSERT_NE(name, NONEPT());
  GNAMP(name, kind, owner);
  EXPECT_EQ(kind, 30);
  EXPECT_EQ(owner, section);
  std::int32_t material = NONEPT();
  GIPMAT(3, material);
  GMATIP(material, 115, name);
  GNAMP(name, kind, owner);
  EXPECT_EQ(owner, material);
  std::int32_t concept_record = NONEPT();
  FNDSCP(5, concept_record);
  GESCON(concept_record, name);
  GNAMP(name, kind, owner);
  EXPECT_EQ(kind, 700);
  EXPECT_EQ(owner, concept_record);
}

TEST_F(Model, NameThatTheModelCannotHoldIsRefused) {
  read_records(with({general_beam(12), {"TDSECT", {4, 12, 103, 0}, {"P\xE9P"}}}));
  EXPECT_TRUE(said("NOT 7-BIT"));
  EXPECT_EQ(complete_, 0);
}

// A name record holds one owner: sets and concepts delete theirs with them,
// so only sections among sections and materials among materials share one.
struct SharedName {
  const char* what;
  std::vector<Rec> records;
  bool accepted;
};

void PrintTo(const SharedName& c, std::ostream* os) { *os << c.what; }

class NameOwners : public ReaderTest, public ::testing::WithParamInterface<SharedName> {};

TEST_P(NameOwners, NameOfAnotherOwnerIsRefusedUnlessBothKeepItForGood) {
  read_records(with(GetParam().records));
  EXPECT_EQ(complete_, GetParam().accepted ? 1 : 0);
  EXPECT_EQ(said("NAME IS USED BY ANOTHER OWNER:"), !GetParam().accepted);
}

const Rec kSetOne = {"GSETMEMB", {6, 1, 1, 1, 0, 1}};
const Rec kSetTwo = {"GSETMEMB", {6, 2, 1, 1, 0, 2}};

INSTANTIATE_TEST_SUITE_P(
    Model, NameOwners,
    ::testing::Values(
        SharedName{"two sets", {kSetOne, kSetTwo, {"TDSETNAM", {4, 1, 101, 0}, {"H"}},
                                {"TDSETNAM", {4, 2, 101, 0}, {"H"}}}, false},
        // Renaming the second set deleted the name the first still held.
        SharedName{"set renamed after sharing", {kSetOne, kSetTwo,
                   {"TDSETNAM", {4, 1, 101, 0}, {"H"}}, {"TDSETNAM", {4, 2, 101, 0}, {"H"}},
                   {"TDSETNAM", {4, 1, 101, 0}, {"H"}}, {"TDSETNAM", {4, 2, 101, 0}, {"X"}}},
                   false},
        SharedName{"one set named twice", {kSetOne, {"TDSETNAM", {4, 1, 101, 0}, {"H"}},
                                           {"TDSETNAM", {4, 1, 101, 0}, {"H"}},
                                           {"TDSETNAM", {4, 1, 101, 0}, {"K"}}}, true},
        SharedName{"set and section", {kSetOne, general_beam(12),
                                       {"TDSETNAM", {4, 1, 104, 0}, {"PIPE"}},
                                       {"TDSECT", {4, 12, 104, 0}, {"PIPE"}}}, false},
        SharedName{"section and set", {kSetOne, general_beam(12),
                                       {"TDSECT", {4, 12, 104, 0}, {"PIPE"}},
                                       {"TDSETNAM", {4, 1, 104, 0}, {"PIPE"}}}, false},
        SharedName{"two sections", {general_beam(12),
                                    general_beam(13),
                                    {"TDSECT", {4, 12, 104, 0}, {"PIPE"}},
                                    {"TDSECT", {4, 13, 104, 0}, {"PIPE"}}}, true},
        SharedName{"section and material", {general_beam(12),
                                            {"MISOSEL", {3, 1, 1, 1, 1, 1}},
                                            {"TDSECT", {4, 12, 101, 0}, {"S"}},
                                            {"TDMATER", {4, 3, 101, 0}, {"S"}}}, false},
        SharedName{"two concepts", {{"SCONCEPT", {7, 5, 3, 0, 0, 0, 0}},
                                    {"SCONCEPT", {7, 6, 3, 0, 0, 0, 0}},
                                    {"TDSCONC", {4, 5, 103, 0}, {"LEG"}},
                                    {"TDSCONC", {4, 6, 103, 0}, {"LEG"}}}, false},
        // A section that is not there leaves a name without owner, free to take.
        SharedName{"name without owner", {kSetOne, {"TDSECT", {4, 99, 101, 0}, {"H"}},
                                          {"TDSETNAM", {4, 1, 101, 0}, {"H"}}}, true}),
    [](const ::testing::TestParamInfo<SharedName>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST_F(Model, ConceptsGetTheirListsPropertiesAndMesh) {
  read_records(with({{"SCONCEPT", {3, 1, 1}},
                     {"SCONCEPT", {5, 2, 2, 1, 3}},
                     {"SCONCEPT", {9, 3, 3, 4, 0, 2, 0, 1, 2}},
                     {"SCONMESH", {6, 1, 1, 1, 1, 3}},
                     {"SCONMESH", {6, 2, 1, 2, 1, 2}},
                     {"SPROSECT", {7, 12, 2, 201, 0.5f, 202, 1}},
                     {"SPROSOIL", {7, 1, 11, 1000, 1, 2, 3}},
                     {"SPROPILE", {5, 1, 1, 901, 2}},
                     {"SPROSELE", {7, 1, 2, 2, 12, 11, 1}},
                     {"SCONPLIS", {5, 3, 1, 1, 1}}}));
  EXPECT_EQ(complete_, 1);
  std::int32_t joint = NONEPT(), segment = NONEPT(), member = NONEPT();
  FNDSCP(1, joint);
  FNDSCP(2, segment);
  FNDSCP(3, member);
  std::int32_t o, n, d, type, role, parent, a6, a7, i8, i9, a10, i11, a13, a12;
  GETSCO(member, o, n, d, type, role, parent, a6, a7, i8, i9, a10, i11, a13, a12);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(role, 4);
  EXPECT_EQ(parent, NONEPT());
  EXPECT_EQ(i8, 2);
  EXPECT_EQ(i9, 0);
  std::int32_t slot = 0, status = 0, entry = NONEPT();
  FIXARR(kVirtualArrayType, a6, slot, status);
  GEPARR(slot, 2, entry);
  EXPECT_EQ(entry, segment);
  RELARR(a6, slot, status);
  EXPECT_EQ(i11, 2);
  FIXARR(kVirtualArrayType, a10, slot, status);
  GEPARR(slot, 1, entry);
  std::int32_t section_attribute = NONEPT();
  FNDSCA(12, 2, section_attribute);
  EXPECT_EQ(entry, section_attribute);
  RELARR(a10, slot, status);

  GETSCO(segment, o, n, d, type, role, parent, a6, a7, i8, i9, a10, i11, a13, a12);
  EXPECT_EQ(parent, member) << "every concept is made in pass 1";
  FIXARR(kVirtualArrayType, a13, slot, status);
  GEPARR(slot, 1, entry);
  EXPECT_EQ(entry, element_number(2));
  RELARR(a13, slot, status);

  GETSCO(joint, o, n, d, type, role, parent, a6, a7, i8, i9, a10, i11, a13, a12);
  FIXARR(kVirtualArrayType, a12, slot, status);
  GEPARR(slot, 1, entry);
  EXPECT_EQ(entry, node_number(3));
  RELARR(a12, slot, status);

  std::int32_t soil = NONEPT(), pile = NONEPT();
  FNDSCA(1, 11, soil);
  EXPECT_NE(soil, NONEPT());
  FNDSCA(1, 9, pile);
  ASSERT_NE(pile, NONEPT());
  std::array<float, 2> v{};
  std::int32_t object = 0, name = 0, description = 0, kind = 0, count = 0;
  GETSCA(pile, object, name, description, kind, v, count);
  EXPECT_EQ(v[1], static_cast<float>(node_number(2))) << "a node reference after 901";
}

// A concept that names a concept, node or element the file does not have
// is damage, as is a joint or segment that no "SCONMESH" gives its node or
// element: the read names what is missing and the record with its last
// line, and is not whole. Each case changes one value of a whole member
// with one segment and one joint (or leaves a mesh out).
TEST_F(Model, ConceptReferencesThatNameNothingAreDamage) {
  const std::vector<Rec> whole = {
      {"SCONCEPT", {3, 1, 1}},                    // joint, line 12
      {"SCONCEPT", {5, 2, 2, 4, 3}},              // segment of 3, lines 13-14
      {"SCONCEPT", {9, 3, 3, 0, 0, 1, 1, 2, 1}},  // member, lines 15-17
      {"SCONMESH", {6, 1, 1, 1, 1, 3}},           // the joint's node 3, lines 18-19
      {"SCONMESH", {6, 2, 1, 2, 1, 2}},           // the segment's beam 2, lines 20-21
  };
  read_records(with(whole));
  ASSERT_EQ(complete_, 1);
  struct Case {
    const char* what;
    std::size_t record, value;  // the value changed (value 0: the record left out)
    float v;
    const char* said;
    const char* where;
  };
  const Case cases[] = {
      {"segment's parent", 1, 5, 9, "CONCEPT         NUMBER       9 DOES NOT EXSIST",
       "NEAR LINE       14, CARD : SCONCEPT"},
      {"member's parent", 2, 5, 9, "CONCEPT         NUMBER       9 DOES NOT EXSIST",
       "NEAR LINE       17, CARD : SCONCEPT"},
      {"member's segment", 2, 8, 9, "CONCEPT         NUMBER       9 DOES NOT EXSIST",
       "NEAR LINE       17, CARD : SCONCEPT"},
      {"member's joint", 2, 9, 0, "CONCEPT         NUMBER       0 DOES NOT EXSIST",
       "NEAR LINE       17, CARD : SCONCEPT"},
      {"joint's node", 3, 6, 7, "NODE            NUMBER       7 DOES NOT EXSIST",
       "NEAR LINE       19, CARD : SCONMESH"},
      {"segment's element", 4, 6, 0, "ELEMENT         NUMBER       0 DOES NOT EXSIST",
       "NEAR LINE       21, CARD : SCONMESH"},
      {"joint's mesh", 3, 0, 0, "MESH OF CONCEPT NUMBER       1 DOES NOT EXSIST",
       "NEAR LINE       12, CARD : SCONCEPT"},
      {"segment's mesh", 4, 0, 0, "MESH OF CONCEPT NUMBER       2 DOES NOT EXSIST",
       "NEAR LINE       14, CARD : SCONCEPT"},
  };
  for (const Case& c : cases) {
    model_lines({});
    reader::reset_reader_cache();
    std::vector<Rec> records = whole;
    if (c.value == 0)
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(c.record));
    else
      records[c.record].values[c.value - 1] = c.v;
    read_records(with(records));
    EXPECT_EQ(complete_, 0) << c.what;
    EXPECT_TRUE(said(c.said)) << c.what;
    EXPECT_TRUE(said(c.where)) << c.what;
  }
}

// A number that names a set or a concept names one the file has (they are
// numbered from 1), and a load's type is one the model knows: otherwise
// the set, the name or the load would be lost or kept as nothing can use
// it. Each case changes one value of a whole file.
TEST_F(Model, NumbersThatNameNothingAndTypesOutOfRangeAreDamage) {
  const std::vector<Rec> whole = {
      {"TDSETNAM", {4, 1, 104, 0}, {"LEGS"}},
      {"GSETMEMB", {7, 1, 1, 1, 0, 1, 2}},
      {"SCONCEPT", {7, 5, 3, 0, 0, 0, 0}},
      {"TDSCONC", {4, 5, 103, 0}, {"LEG"}},
      {"BNDISPL", {1, 3, 0, 0, 3, 6, 0.01f, 0, 0, 0, 0, 0}},  // an acceleration
      {"BNDISPL", {1, 1, 0, 0, 2, 6, 0.01f, 0, 0, 0, 0, 0}},  // a displacement
      {"BNTEMP", {2, 3, 0, 0, 2, 6, 1, 1, 1, 0, 0, 0}},       // a second derivative
      {"BNTEMP", {2, 1, 0, 0, 3, 6, 1, 1, 1, 0, 0, 0}},       // a temperature
  };
  read_records(with(whole));
  ASSERT_EQ(complete_, 1);
  struct Case {
    const char* what;
    std::size_t record, value;
    float v;
    const char* said;
    const char* where;
  };
  const Case cases[] = {
      {"set number of TDSETNAM", 0, 2, 0, "ILLEGAL VALUE OF: ISREF   =               0",
       "CARD : TDSETNAM"},
      {"set number of GSETMEMB", 1, 2, 0, "ILLEGAL VALUE OF: ISREF   =               0",
       "CARD : GSETMEMB"},
      {"negative set number", 1, 2, -1, "ILLEGAL VALUE OF: ISREF   =              -1",
       "CARD : GSETMEMB"},
      // Not taken as set 2, which no record names.
      {"fractional set number of GSETMEMB", 1, 2, 1.5f,
       "ILLEGAL VALUE OF: ISREF   =  1.50000000E+00", "CARD : GSETMEMB"},
      {"fractional set number of TDSETNAM", 0, 2, 1.5f,
       "ILLEGAL VALUE OF: ISREF   =  1.50000000E+00", "CARD : TDSETNAM"},
      {"concept number of TDSCONC", 3, 2, 0, "CONCEPT         NUMBER       0 DOES NOT EXSIST",
       "CARD : TDSCONC"},
      {"TDSCONC of a concept not in the file", 3, 2, 6,
       "CONCEPT         NUMBER       6 DOES NOT EXSIST", "CARD : TDSCONC"},
      {"BNDISPL type blank", 4, 2, 0, "ILLEGAL VALUE OF: DTYPE   =               0",
       "CARD : BNDISPL"},
      {"BNDISPL type no motion of the model", 5, 2, 2, "ILLEGAL VALUE OF: DTYPE   =               2",
       "CARD : BNDISPL"},
      {"BNTEMP type blank", 6, 2, 0, "ILLEGAL VALUE OF: TYPE    =               0", "CARD : BNTEMP"},
      {"BNTEMP type beyond the second derivative", 7, 2, 4,
       "ILLEGAL VALUE OF: TYPE    =               4", "CARD : BNTEMP"},
  };
  for (const Case& c : cases) {
    model_lines({});
    reader::reset_reader_cache();
    std::vector<Rec> records = whole;
    records[c.record].values[c.value - 1] = c.v;
    read_records(with(records));
    EXPECT_EQ(complete_, 0) << c.what;
    EXPECT_TRUE(said(c.said)) << c.what;
    EXPECT_TRUE(said(c.where)) << c.what;
    EXPECT_EQ(times_said("NEAR LINE"), 1) << c.what;
    // The refusal is all the record says: no set looked for under the
    // number, and the other record of the set, which may have lost its
    // match by it, not blamed.
    const bool names_nothing = std::string_view(c.said).find("DOES NOT EXSIST") != std::string_view::npos;
    EXPECT_EQ(times_said("DOES NOT EXSIST"), names_nothing ? 1 : 0) << c.what;
    // Nor is a name whose members were refused an empty set.
    EXPECT_FALSE(said("Empty set skipped")) << c.what;
  }
}

// A node whose "GCOORD" is missing would stand at the origin: the read
// names it with the line of its "GNODE" once every pass is done.
TEST_F(Model, NodeWithoutItsCoordinatesIsDamage) {
  // Nodes 1 to 3: their GNODE on lines 2 to 4, their GCOORD on lines 5 to 7.
  const char* const said_of[] = {"GCOORD OF NODE  NUMBER       1 DOES NOT EXSIST",
                                 "GCOORD OF NODE  NUMBER       2 DOES NOT EXSIST",
                                 "GCOORD OF NODE  NUMBER       3 DOES NOT EXSIST"};
  const char* const where_of[] = {"NEAR LINE        2, CARD : GNODE",
                                  "NEAR LINE        3, CARD : GNODE",
                                  "NEAR LINE        4, CARD : GNODE"};
  for (std::size_t k = 0; k < 3; ++k) {
    model_lines({});
    reader::reset_reader_cache();
    std::vector<Rec> body = nodes_records(3);
    body.erase(body.begin() + static_cast<std::ptrdiff_t>(3 + k));
    read_records(file_of(body));
    EXPECT_EQ(complete_, 0) << k + 1;
    EXPECT_TRUE(said(said_of[k])) << k + 1;
    EXPECT_TRUE(said(where_of[k])) << k + 1;
    EXPECT_EQ(times_said("NEAR LINE"), 1) << k + 1;
  }
}

TEST_F(Model, ConceptListLongerThanItsRecordIsRefused) {
  read_records(with({{"SCONCEPT", {9, 3, 3, 4, 0, 200, 0, 1, 2}}}));
  EXPECT_TRUE(said("NOT ENOUGH DATA ON CARD"));
  EXPECT_EQ(complete_, 0);
}

TEST_F(Model, GeneralSandwichesByKindWithinTheModelsLimits) {
  read_records(with({{"MISOSEL", {3, 1, 1, 1, 1, 1}},
                     general_beam(4),
                     {"GSLAYER", {7, 3, 11, 12, 13}},
                     {"GSLPLATE", {8, 3, 0.5f, 0, 1, 4}},
                     {"GSLSTIFF", {9, 3, 0.5f, 0, 1, 4, 6, 0.25f}},
                     {"GSEPSPEC", {10, 2, 2, 1, 2, 3}},
                     {"GSLAYER", {11, 101}},
                     {"GSEPSPEC", {12, 2, 3, 1, 2, 3, 4}},
                     {"GSLAYER", {7, 1, 11}}}));
  std::int32_t layers = NONEPT();
  GIPGSW(7, layers);
  ASSERT_NE(layers, NONEPT());
  std::array<std::int32_t, 100> entries{};
  std::int32_t length = 0, ivalue = -1, n = 0;
  GGSGSW(layers, length, ivalue, entries.data(), n, 100);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(entries[2], 13);
  EXPECT_EQ(ivalue, 0);
  std::int32_t record = NONEPT(), kinds = 0;
  for (GFSGSW(record); record != NONEPT(); GNXGSW(record, record)) ++kinds;
  EXPECT_EQ(kinds, 5) << "the four kinds and the second layer list 7";
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NLAYER  =             101"));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NDIST   =               3"));
  EXPECT_TRUE(said("Key for COMPOSITE (GSW) data type is already present"));
  EXPECT_EQ(times_said("NEAR LINE"), 3);
}

TEST_F(Model, CoordinatesMoveTheNodesOfPassOne) {
  read_records(file_of({{"GNODE", {10, 1, 6, 123456}},
                        {"GCOORD", {1, 1.5f, -2, 3}},
                        {"GCOORD", {2, 0, 0, 0}}}));
  EXPECT_EQ(at(10), (std::array<float, 3>{1.5f, -2, 3}));
  EXPECT_TRUE(said("NODE WITH NODENO=       2 DOES NOT EXIST"));
}

TEST_F(Model, DependenciesOfOnePairGoIntoOneRecord) {
  read_records(with({{"BNBCD", {1, 6, 3, 3, 3, 0, 0, 0}},
                     {"BLDEP", {1, 2, 3, 3, 1, 1, 0.5f, 0, 2, 2, 0.25f, 0, 3, 5, 1, 0}},
                     {"BLDEP", {1, 3, 2, 1, 1, 1, 2, 0}},
                     {"BLDEP", {1, 2, 3, 2, 3, 3, 9, 0, 4, 1, 1, 0}}}));
  EXPECT_TRUE(said("NOT CORRESPONDING NUMBERS OF DEPENDENT"));
  EXPECT_TRUE(said("BOUNDARY AND DEPENDENCY DOES NOT CORRESPOND"));
  std::int32_t boundary = NONEPT(), number = 0, chain = NONEPT();
  std::array<std::int32_t, 6> codes{};
  GNODIP(node_number(1), 0, 2, boundary);
  GBNDP(boundary, number, codes, chain);
  ASSERT_NE(chain, NONEPT());
  std::int32_t pfield = 0, id2 = 0, master = NONEPT(), ten = 0, id1 = 0, count = 1, tally = 0;
  std::array<float, 36> c{};
  GDEPP(chain, pfield, id2, &master, &ten, id1, c, count, tally);
  EXPECT_EQ(master, node_number(2));
  EXPECT_EQ(c[0], 0.5f);
  EXPECT_EQ(c[1 + 6], 0.25f);
  EXPECT_EQ(c[2 + 6 * 4], 1.0f);
  EXPECT_EQ(c[2 + 6 * 2], 9.0f) << "the group before the refused one";
  std::int32_t next = NONEPT();
  GNXDEP(chain, next);
  EXPECT_NE(next, NONEPT()) << "the pair with node 3";
  EXPECT_EQ(complete_, 0);
}

TEST_F(Model, DependentNodeNeedsABoundaryRecord) {
  read_records(with({{"BLDEP", {1, 2, 1, 1, 1, 1, 0.5f, 0}}, {"BLDEP", {1, 9, 1, 1, 1, 1, 0.5f, 0}}}));
  EXPECT_TRUE(said("NODE DOES NOT HAVE A BOUNDARY"));
  EXPECT_TRUE(said("NODE WITH NODENO=       9 DOES NOT EXIST"));
  EXPECT_EQ(times_said("NEAR LINE"), 2);
}

}  // namespace
}  // namespace blm::reader_test
