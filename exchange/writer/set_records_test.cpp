// Tests of the set and concept records: a set's name record and members
// (elements before nodes, by internal number, in logical records of at most
// 1019 members), the sets left out, and the concepts of a member with its
// segments and joints, their numbering and their attributes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/loads_sets_test_support.h"
#include "exchange/writer/set_records.h"
#include "jacket/concepts/concept_test_support.h"
#include "platform/fio/fio.h"

namespace blm {
namespace {

using wrl_test::Record;

constexpr std::int32_t kUnit = 11;

class SetRecordsTest : public concept_test::ConceptTest {
 protected:
  void SetUp() override {
    ConceptTest::SetUp();
    model_lines({});
  }
  // Runs WRITE into a fresh file and gives its records.
  template <class Write>
  std::vector<Record> written(Write write) {
    const std::string file = "W" + std::to_string(++files_) + ".FEM";
    fio::OpenSpec spec;
    const std::string name = path(file).string();
    spec.file = name;
    spec.status = "NEW";
    spec.form = "FORMATTED";
    EXPECT_EQ(fio::open(kUnit, spec), fio::kOk);
    status_ = 0;
    cards_ = 0;
    write();
    fio::close(kUnit);
    lines_ = file_lines(file);
    return wrl_test::records_of(lines_);
  }
  std::vector<Record> write_sets() {
    return written([&] { WSET(1, values_, 599, 3, kUnit, 1, "BELMOKAR", 8, cards_, status_); });
  }
  std::vector<Record> write_concepts() {
    return written([&] { WSCONC(kUnit, 1, cards_, status_); });
  }
  static std::int32_t internal_node(std::int32_t number) {
    std::int32_t v = 0;
    GNODID(node_of(number), 201, v);
    return v;
  }
  static std::int32_t concept_number(std::int32_t c) {
    std::int32_t v = 0;
    GESCOP(c, v);
    return v;
  }
  static std::int32_t attribute(std::int32_t kind, std::vector<float> reals) {
    std::int32_t record = NONEPT(), status = 0;
    NEWSCA(0, NONEPT(), kind, reals.data(), static_cast<std::int32_t>(reals.size()), record, status);
    EXPECT_EQ(status, 0);
    return record;
  }
  static std::vector<float> values_of(std::initializer_list<double> v) {
    std::vector<float> out;
    for (double x : v) out.push_back(static_cast<float>(x));
    while (out.size() % 4 != 0) out.push_back(0.0f);
    return out;
  }

  std::vector<float> values_ = std::vector<float>(599, 0.0f);
  std::int32_t status_ = 0;
  std::int32_t cards_ = 0;
  std::vector<std::string> lines_;
  int files_ = 0;
};

// A set of three elements and two nodes: its name record, the element
// members (field 4 2.0), then the node members (1.0), each record's field
// 1 its value count.
TEST_F(SetRecordsTest, NamedSetOfElementsAndNodes) {
  beam_line(4);
  make_set("DECK", {node_of(5), node_of(2)}, {element_of(4), element_of(1), element_of(3)});
  const std::vector<Record> r = write_sets();
  EXPECT_EQ(status_, 0);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].name, "TDSETNAM");
  EXPECT_EQ(r[0].values, (std::vector<float>{4, 1, 104, 0}));
  std::string name_line = "        DECK";
  name_line.resize(72, ' ');
  EXPECT_EQ(lines_[1], name_line);
  EXPECT_EQ(r[1].name, "GSETMEMB");
  EXPECT_EQ(r[1].values.size(), 8u);
  EXPECT_EQ(std::vector<float>(r[1].values.begin(), r[1].values.begin() + 5),
            (std::vector<float>{8, 1, 1, 2, 0}));
  std::vector<float> elements(r[1].values.begin() + 5, r[1].values.end());
  std::sort(elements.begin(), elements.end());
  EXPECT_EQ(elements, (std::vector<float>{1, 3, 4}));
  EXPECT_EQ(std::vector<float>(r[2].values.begin(), r[2].values.begin() + 5),
            (std::vector<float>{7, 1, 1, 1, 0}));
  std::vector<float> nodes(r[2].values.begin() + 5, r[2].values.begin() + 7);
  std::sort(nodes.begin(), nodes.end());
  EXPECT_EQ(nodes, (std::vector<float>{static_cast<float>(internal_node(2)), static_cast<float>(internal_node(5))}));
  EXPECT_TRUE(said("SET DECK     IS WRITTEN : ELEMENTS AND NODES"));
}

// 1,500 elements: a logical record of 1,019 members (field 1 1024) and
// one of 481 (field 1 486), numbered 1 and 2.
TEST_F(SetRecordsTest, LargeSetIsWrittenInLogicalRecordsOf1019Members) {
  beam_line(1500);
  std::vector<std::int32_t> all;
  for (std::int32_t e = 1; e <= 1500; ++e) all.push_back(element_of(e));
  make_set("ALL", {}, all);
  const std::vector<Record> r = write_sets();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].values.size(), 1024u);
  EXPECT_EQ(std::vector<float>(r[1].values.begin(), r[1].values.begin() + 5),
            (std::vector<float>{1024, 1, 1, 2, 0}));
  EXPECT_EQ(r[2].name, "GSETMEMB");
  EXPECT_EQ(r[2].values.size(), 488u);
  EXPECT_EQ(std::vector<float>(r[2].values.begin(), r[2].values.begin() + 5),
            (std::vector<float>{486, 1, 2, 2, 0}));
  std::vector<float> members(r[1].values.begin() + 5, r[1].values.end());
  members.insert(members.end(), r[2].values.begin() + 5, r[2].values.begin() + 486);
  std::sort(members.begin(), members.end());
  for (std::size_t k = 0; k < members.size(); ++k) ASSERT_EQ(members[k], static_cast<float>(k + 1));
}

// A set without members gets no number; one without a name keeps its
// number unused.
TEST_F(SetRecordsTest, EmptyAndUnnamedSetsAreLeftOut) {
  beam_line(2);
  make_set("EMPTY", {}, {});
  make_set("", {node_of(1)}, {});
  make_set("LAST", {node_of(3)}, {});
  const std::vector<Record> r = write_sets();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].values, (std::vector<float>{4, 2, 104, 0}));
  EXPECT_EQ(std::vector<float>(r[1].values.begin(), r[1].values.begin() + 6),
            (std::vector<float>{6, 2, 1, 1, 0, static_cast<float>(internal_node(3))}));
  EXPECT_FALSE(said("SET EMPTY"));
}

// A member of two beams: the member's name record and record (its segments
// in list 1, its joints in list 2, by their numbers), each segment with its
// parent and first element, each joint with its first node. The concepts
// are numbered 1, 2, ... in database order and keep those numbers.
TEST_F(SetRecordsTest, MemberWithItsSegmentsAndJoints) {
  beam_line(2);
  const std::int32_t m = member("M1", {1, 2}, 1, 3);
  const std::vector<Record> r = write_concepts();
  EXPECT_EQ(status_, 0);
  const std::vector<std::int32_t> all = all_concepts();
  for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(concept_number(all[k]), static_cast<std::int32_t>(k + 1));

  const concept_test::Concept mc = concept_test::read_concept(m);
  const std::vector<std::int32_t> segments = entries(mc.segments, mc.elements_count);
  const std::vector<std::int32_t> joints = entries(mc.joints, mc.nodes_count);
  ASSERT_EQ(segments.size(), 2u);
  ASSERT_EQ(joints.size(), 2u);

  std::vector<Record> expected;
  for (std::int32_t c : all) {
    const concept_test::Concept cc = concept_test::read_concept(c);
    const auto number = static_cast<float>(concept_number(c));
    if (cc.kind == 3) {
      expected.push_back({"TDSCONC", values_of({4, number, 102, 0})});
      std::vector<float> v = {11, number, 3, static_cast<float>(cc.role), 0, 2, 2};
      for (std::int32_t s : segments) v.push_back(static_cast<float>(concept_number(s)));
      for (std::int32_t j : joints) v.push_back(static_cast<float>(concept_number(j)));
      while (v.size() % 4 != 0) v.push_back(0.0f);
      expected.push_back({"SCONCEPT", v});
    } else if (cc.kind == 2) {
      std::int32_t internal = 0;
      GELIDT(entries(cc.elements, 1)[0], 208, internal);
      expected.push_back({"SCONCEPT", values_of({5, number, 2, static_cast<double>(cc.role),
                                                 static_cast<double>(concept_number(m))})});
      expected.push_back({"SCONMESH", values_of({6, number, 1, 2, 1, static_cast<double>(internal)})});
    } else if (cc.kind == 1) {
      std::int32_t internal = 0;
      GNODID(entries(cc.nodes, 1)[0], 201, internal);
      expected.push_back({"SCONCEPT", values_of({3, number, 1})});
      expected.push_back({"SCONMESH", values_of({6, number, 1, 1, 1, static_cast<double>(internal)})});
    }
  }
  ASSERT_EQ(r.size(), expected.size());
  for (std::size_t k = 0; k < r.size(); ++k) {
    EXPECT_EQ(r[k].name, expected[k].name) << k;
    EXPECT_EQ(r[k].values, expected[k].values) << k;
  }
  EXPECT_TRUE(said("     1 MEMBER CONCEPTS WRITTEN"));
  EXPECT_TRUE(said("     2 MEMBER JOINT CONCEPTS WRITTEN"));
  EXPECT_FALSE(said("PILE CONCEPTS"));
}

// Attributes: the concept's list ("SCONPLIS", "SPROSELE" with kind and
// number of each), then one record per attribute numbered per kind (the
// soil kinds share one count); a pile attribute's value after 901.0 is a
// node, written by its internal number.
TEST_F(SetRecordsTest, AttributesOfAConcept) {
  beam_line(2);
  const std::int32_t m = member("M1", {1, 2}, 1, 3);
  const std::int32_t stability = attribute(2, {101, 0.5f, 102, 1.5f});
  const std::int32_t pile = attribute(9, {901, static_cast<float>(node_of(3)), 7, 2.5f});
  const std::int32_t soil = attribute(12, {1, 2, 3});
  const std::int32_t soil2 = attribute(10, {4});
  std::int32_t list = NONEPT();
  ASSERT_EQ(concepts::make_array({stability, pile, soil, soil2}, list), 0);
  PDSCO5(m, list, 4);
  const std::vector<Record> r = write_concepts();
  EXPECT_EQ(status_, 0);

  std::vector<Record> tail(r.end() - 4, r.end());
  EXPECT_EQ(tail[0].name, "SPROSECT");
  EXPECT_EQ(tail[0].values, values_of({7, 1, 2, 101, 0.5, 102, 1.5}));
  EXPECT_EQ(tail[1].name, "SPROPILE");
  EXPECT_EQ(tail[1].values, values_of({7, 1, 2, 901, static_cast<double>(internal_node(3)), 7, 2.5}));
  EXPECT_EQ(tail[2].name, "SPROSOIL");
  EXPECT_EQ(tail[2].values, values_of({7, 1, 12, 1000, 1, 2, 3}));
  EXPECT_EQ(tail[3].values, values_of({5, 2, 10, 1000, 4}));

  const auto list_record = std::find_if(r.begin(), r.end(), [](const Record& x) { return x.name == "SCONPLIS"; });
  ASSERT_NE(list_record, r.end());
  const auto number = static_cast<double>(concept_number(m));
  EXPECT_EQ(list_record->values, values_of({5, number, 1, 1, 1}));
  EXPECT_EQ((list_record + 1)->name, "SPROSELE");
  EXPECT_EQ((list_record + 1)->values, values_of({11, 1, 4, 2, 1, 9, 1, 12, 1, 10, 2}));
  EXPECT_TRUE(said("     4 CONCEPT ATTRIBUTES WRITTEN"));
}

TEST_F(SetRecordsTest, ModelWithoutConceptsWritesNothing) {
  beam_line(1);
  EXPECT_TRUE(write_concepts().empty());
  EXPECT_FALSE(said("WRITTEN"));
}

}  // namespace
}  // namespace blm
