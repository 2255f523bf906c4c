// Elements: numbers and keys, node pointers with their node-element links,
// attribute records, data codes, tags, the per-end fields, and elements of
// kind 1 read from other programs' files.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "modeldb/putget/testing.h"

namespace blm::pgtest {
namespace {

using ::testing::ExitedWithCode;

class ElementTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    fresh_model();
    for (std::int32_t k = 1; k <= 4; ++k) n_[k] = node(k);
  }
  // The elements on a node's links, in link order.
  std::vector<std::int32_t> links(std::int32_t nd) {
    std::vector<std::int32_t> out;
    for (std::int32_t k = 1; k <= link_count(nd); ++k) {
      std::int32_t e = kNone;
      GNODIP(nd, k, 22, e);
      out.push_back(e);
    }
    return out;
  }
  std::array<std::int32_t, 5> n_{};
};

TEST_F(ElementTest, ExternalNumbersAndTheirKey) {
  const std::int32_t e0 = beam(0, n_[1], n_[2]);
  const std::int32_t e9 = beam(9999999, n_[2], n_[3]);
  std::int32_t p = kNone;
  GIPELB(0, p);
  EXPECT_EQ(p, e0);
  GIPELB(9999999, p);
  EXPECT_EQ(p, e9);
  GIPELB(5, p);
  EXPECT_EQ(p, kNone);
  std::int32_t key2 = 0;
  GVAKEY(kTypeElement, e0, 2, key2);
  EXPECT_EQ(key2, -10000000);
  std::int32_t a = -1, b = -1, ext = -1;
  GIPEL2(2, a, b, ext, p);
  EXPECT_EQ(p, e9);
  EXPECT_EQ(ext, 9999999);
  EXPECT_EQ(a, 0);
  GIPEL2(3, a, b, ext, p);
  EXPECT_EQ(p, kNone);
  EXPECT_EQ(ext, 0);
  const std::int32_t nodes[2] = {n_[1], n_[2]};
  std::int32_t status = 0;
  EXPECT_EXIT(NEWELB(15, 10000000, 1, nodes, 2, p, status), ExitedWithCode(1),
              "ILLEGAL VALUE OF IELNX");
  EXPECT_EXIT(NEWELB(15, -1, 1, nodes, 2, p, status), ExitedWithCode(1), "IELNX");
  EXPECT_EXIT(GIPELB(10000000, p), ExitedWithCode(1), "IELNX");
}

TEST_F(ElementTest, DuplicateNumberIsRefusedWithNothingMade) {
  beam(7, n_[1], n_[2]);
  const std::int32_t nodes[2] = {n_[3], n_[4]};
  std::int32_t p = 0, status = 0;
  NEWELB(15, 7, 1, nodes, 2, p, status);
  EXPECT_EQ(status, kPgDuplicateElement);
  EXPECT_EQ(p, kNone);
  std::int32_t count = 0;
  NUMEL(count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(link_count(n_[3]), 0);
}

TEST_F(ElementTest, NewElementFields) {
  const std::int32_t e = beam(12, n_[1], n_[2], 10);
  struct Code {
    std::int32_t code, value;
  };
  for (const Code c : {Code{203, 2}, Code{208, 1}, Code{209, 2}, Code{210, 0}, Code{206, 12},
                       Code{207, 10}, Code{211, 0}}) {
    std::int32_t v = -99;
    GELIDT(e, c.code, v);
    EXPECT_EQ(v, c.value) << c.code;
  }
  for (std::int32_t code : {3, 6, 7, 31, 138, 54, 57, 58, 76}) {
    std::int32_t p = 0;
    GELIP(e, 0, code, p);
    EXPECT_EQ(p, kNone) << code;
  }
  std::int32_t ptr = 0, a = -1, b = -1;
  GELXTR(e, 2, ptr, a, b);
  EXPECT_EQ(ptr, kNone);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  std::int32_t nodes[3] = {}, nnod = 0;
  GELBIP(e, 3, nodes, nnod);
  EXPECT_EQ(nnod, 2);
  EXPECT_EQ(nodes[0], n_[1]);
  EXPECT_EQ(nodes[1], n_[2]);
  // Without the nodes-given flag the pointers are null and nothing is linked.
  std::int32_t status = 0, f = kNone;
  NEWELB(18, 13, 0, nullptr, 1, f, status);
  GELIP(f, 1, 5, ptr);
  EXPECT_EQ(ptr, kNone);
}

TEST_F(ElementTest, SameNodeTwiceGivesTwoLinks) {
  const std::int32_t e = beam(1, n_[1], n_[1]);
  EXPECT_EQ(link_count(n_[1]), 2);
  EXPECT_EQ(links(n_[1]), (std::vector<std::int32_t>{e, e}));
  std::int32_t status = -99;
  DELEL(e, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(link_count(n_[1]), 0);
  std::int32_t records = 0;
  ANTDAT(kTypeNodeLink, records);
  EXPECT_EQ(records, 4);  // only the four heads remain
}

TEST_F(ElementTest, DeletingNumberTwoOfThreeRenumbersTheThird) {
  const std::int32_t e1 = beam(1, n_[1], n_[2]), e2 = beam(2, n_[2], n_[3]),
                     e3 = beam(3, n_[3], n_[4]);
  std::int32_t status = -99, p = kNone, v = 0;
  DELEL(e2, status);
  EXPECT_EQ(status, 0);
  GSQEL(2, p);
  EXPECT_EQ(p, e3);
  GELIDT(e3, 208, v);
  EXPECT_EQ(v, 2);
  GSQEL(1, p);
  EXPECT_EQ(p, e1);
  GIPELB(2, p);
  EXPECT_EQ(p, kNone);
  EXPECT_EQ(links(n_[2]), (std::vector<std::int32_t>{e1}));
  EXPECT_EQ(links(n_[3]), (std::vector<std::int32_t>{e3}));
  DELEL(kNone, status);
  EXPECT_EQ(status, 0);
}

TEST_F(ElementTest, NumbersStayDenseUnderScatteredDeletions) {
  std::vector<std::int32_t> elements;
  for (std::int32_t k = 1; k <= 40; ++k) elements.push_back(beam(100 + k, n_[1 + k % 4], n_[1 + (k + 1) % 4]));
  std::uint32_t seed = 99;
  while (elements.size() > 10) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t at = (seed >> 8) % elements.size();
    std::int32_t status = 0;
    DELEL(elements[at], status);
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(at));
    std::int32_t count = 0;
    NUMEL(count);
    ASSERT_EQ(count, static_cast<std::int32_t>(elements.size()));
    for (std::int32_t k = 1; k <= count; ++k) {
      std::int32_t p = kNone, v = 0;
      GSQEL(k, p);
      ASSERT_NE(p, kNone);
      GELIDT(p, 208, v);
      ASSERT_EQ(v, k);
    }
  }
  std::int32_t total = 0;
  for (std::int32_t k = 1; k <= 4; ++k) total += link_count(n_[k]);
  EXPECT_EQ(total, 20);
}

TEST_F(ElementTest, PerNodeAttributeRecords) {
  const std::int32_t e = beam(1, n_[1], n_[2]);
  std::int32_t p = 0;
  GELIP(e, 1, 9, p);
  EXPECT_EQ(p, kNone);
  SELIP(e, 2, 9, 555);
  GELIP(e, 1, 9, p);
  EXPECT_EQ(p, kNone);
  GELIP(e, 2, 9, p);
  EXPECT_EQ(p, 555);
  PELIP(e, 1, 8, 321);
  // Two records on the chain: code 9 first, then code 8.
  std::int32_t first = kNone, found = 0, rec = kNone;
  GELIP(e, 0, 6, p);
  {
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeElement, e, off, len);
    GEI4VA(off, pg_layout().element.attr_list, len, first);
  }
  GELXRC(first, 9, found, rec);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(rec, first);
  GELXRC(first, 10, found, rec);
  EXPECT_EQ(found, 0);
  GELXRP(rec, 1, p);  // the chain's last record: code 8
  EXPECT_EQ(p, 321);
  // Local z-axis vectors live in the code-8 record.
  std::array<float, 3> z{9, 9, 9};
  GELZVC(e, 2, z);
  EXPECT_EQ(z, (std::array<float, 3>{}));
  PELZVC(e, 2, std::array<float, 3>{0, 0, 1});
  GELZVC(e, 2, z);
  EXPECT_EQ(z, (std::array<float, 3>{0, 0, 1}));
  GELIP(e, 1, 8, p);
  EXPECT_EQ(p, 321);
  EXPECT_EXIT(GELIP(e, 3, 5, p), ExitedWithCode(1), "IXNOD");
  EXPECT_EXIT(GELZVC(e, 0, z), ExitedWithCode(1), "IXNOD");
  EXPECT_EXIT(GELIP(e, 1, 13, p), ExitedWithCode(1), "LIP");
  // A second element gets its code-8 record on first use of PELZVC.
  const std::int32_t f = beam(2, n_[3], n_[4]);
  PELZVC(f, 1, std::array<float, 3>{1, 0, 0});
  GELIP(f, 1, 8, p);
  EXPECT_EQ(p, kNone);
  std::int32_t records = 0;
  ANTDAT(kTypeElementAttr, records);
  EXPECT_EQ(records, 3);
  std::int32_t status = 0;
  DELEL(e, status);
  ANTDAT(kTypeElementAttr, records);
  EXPECT_EQ(records, 1);
}

TEST_F(ElementTest, NodePointersMoveTheirLinks) {
  const std::int32_t e = beam(1, n_[1], n_[2]);
  PELIP(e, 2, 5, n_[3]);
  EXPECT_EQ(link_count(n_[2]), 0);
  EXPECT_EQ(links(n_[3]), (std::vector<std::int32_t>{e}));
  // The same list again touches no link record.
  std::int32_t before = 0;
  ANTDAT(kTypeNodeLink, before);
  const std::int32_t same[2] = {n_[1], n_[3]};
  const std::int32_t link_of_1 = [&] {
    std::int32_t head = kNone;
    GNODIP(n_[1], 1, 22, head);
    return head;
  }();
  PELBIP(e, 2, same, 2);
  EXPECT_EQ(links(n_[1]), (std::vector<std::int32_t>{link_of_1}));
  // A changed list moves only the changed position.
  const std::int32_t other[2] = {n_[1], n_[4]};
  PELBIP(e, 2, other, 2);
  EXPECT_EQ(link_count(n_[3]), 0);
  EXPECT_EQ(links(n_[4]), (std::vector<std::int32_t>{e}));
  EXPECT_EQ(link_count(n_[1]), 1);
  std::int32_t after = 0;
  ANTDAT(kTypeNodeLink, after);
  EXPECT_EQ(after, before);
  // A null node pointer has no link.
  PELIP(e, 1, 5, kNone);
  EXPECT_EQ(link_count(n_[1]), 0);
  EXPECT_EXIT(PELBIP(e, 3, other, 3), ExitedWithCode(1), "NNOD");
  EXPECT_EXIT(PELIP(e, 0, 54, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: PELIP");
  EXPECT_EXIT(DELNEL(n_[2], e), ExitedWithCode(1), "IPEL");
  SELIP(e, 0, 54, 77);
  std::int32_t p = 0;
  GELIP(e, 0, 54, p);
  EXPECT_EQ(p, 77);
  SELIP(e, 0, 54, kNone);
}

TEST_F(ElementTest, DataCodesTagsAndEnds) {
  const std::int32_t e = beam(5, n_[1], n_[2]);
  PELIDT(e, 206, 50);
  std::int32_t p = kNone;
  GIPELB(5, p);
  EXPECT_EQ(p, kNone);
  GIPELB(50, p);
  EXPECT_EQ(p, e);
  PELIDT(e, 207, 10);
  PELIDT(e, 211, 1);
  std::int32_t v = 0;
  GELIDT(e, 211, v);
  EXPECT_EQ(v, 1);
  EXPECT_EXIT(PELIDT(e, 208, 3), ExitedWithCode(1), "LIDATA");
  EXPECT_EXIT(GELIDT(e, 204, v), ExitedWithCode(1), "LIDATA");
  EXPECT_EXIT(PELIDT(e, 206, 10000000), ExitedWithCode(1), "IELNX");
  PELTG(e, 1, 1);
  PELTG(e, 3, 4);
  GELIDT(e, 210, v);
  EXPECT_EQ(v, 401);
  PELTG(e, 4, 9);
  GELTG(e, 4, v);
  EXPECT_EQ(v, 9);
  EXPECT_EXIT(PELTG(e, 5, 1), ExitedWithCode(1), "ITAGNO");
  EXPECT_EXIT(PELTG(e, 1, -1), ExitedWithCode(1), "ITAGE");
  PELXTR(e, 1, 777, 3, 4);
  std::int32_t a = 0, b = 0;
  GELXTR(e, 1, p, a, b);
  EXPECT_EQ((std::array<std::int32_t, 3>{p, a, b}), (std::array<std::int32_t, 3>{777, 3, 4}));
  GELXTR(e, 2, p, a, b);
  EXPECT_EQ((std::array<std::int32_t, 3>{p, a, b}), (std::array<std::int32_t, 3>{kNone, 0, 0}));
  p = a = b = 123;
  GELXTR(e, 3, p, a, b);
  EXPECT_EQ(p, 123);
  std::array<float, 12> t{};
  EXPECT_EXIT(GELTMT(e, t), ExitedWithCode(1), "IELKD");
  std::int32_t first = kNone;
  GELFST(first);
  EXPECT_EQ(first, e);
  GELNXT(first, first);
  EXPECT_EQ(first, kNone);
}

// The one-walk readers give what GELIP and GELIDT give call by call, for
// every range of codes, with records made in an order unlike the codes'.
TEST_F(ElementTest, OneWalkReadersMatchTheSingleReads) {
  const std::int32_t e = beam(5, n_[1], n_[2], 10);
  SELIP(e, 2, 10, 710);  // code 10 first on the chain, then 12, then 8
  SELIP(e, 1, 12, 901);
  SELIP(e, 2, 12, 902);
  PELIP(e, 1, 8, 301);
  PELIP(e, 2, 8, 302);
  for (std::int32_t first = 8; first <= 12; ++first)
    for (std::int32_t last = first; last <= 12; ++last) {
      const std::int32_t codes = last - first + 1;
      std::vector<std::int32_t> got(static_cast<std::size_t>(2 * codes), 0);
      std::int32_t nnod = 0;
      element_node_pointers(e, first, last, 2, got.data(), nnod);
      EXPECT_EQ(nnod, 2);
      for (std::int32_t k = 1; k <= 2; ++k)
        for (std::int32_t code = first; code <= last; ++code) {
          std::int32_t one = 0;
          GELIP(e, k, code, one);
          EXPECT_EQ(got[static_cast<std::size_t>(codes * (k - 1) + code - first)], one)
              << "codes " << first << ".." << last << ", node " << k << ", code " << code;
        }
    }
  // MAXIMUM bounds what is stored, not the count reported.
  std::array<std::int32_t, 2> one_node{-7, -7};
  std::int32_t nnod = 0;
  element_node_pointers(e, 8, 9, 1, one_node.data(), nnod);
  EXPECT_EQ(nnod, 2);
  EXPECT_EQ(one_node, (std::array<std::int32_t, 2>{301, kNone}));
  EXPECT_EXIT(element_node_pointers(e, 7, 9, 2, one_node.data(), nnod), ExitedWithCode(1), "LIP");
  // The z vectors of the code-8 record come along, as GELZVC reads them.
  PELZVC(e, 2, std::array<float, 3>{0.6f, 0.0f, 0.8f});
  std::array<float, 6> z{9, 9, 9, 9, 9, 9};
  std::array<std::int32_t, 4> refs{};
  element_node_pointers(e, 8, 9, 2, refs.data(), nnod, z.data());
  EXPECT_EQ(z, (std::array<float, 6>{0.0f, 0.0f, 0.0f, 0.6f, 0.0f, 0.8f}));
  EXPECT_EQ(refs, (std::array<std::int32_t, 4>{301, kNone, 302, kNone}));
  const std::int32_t bare = beam(6, n_[3], n_[4]);  // no code-8 record: zeros
  element_node_pointers(bare, 8, 8, 2, refs.data(), nnod, z.data());
  EXPECT_EQ(z, (std::array<float, 6>{}));
  EXPECT_EXIT(element_node_pointers(e, 9, 9, 2, refs.data(), nnod, z.data()), ExitedWithCode(1), "LIP");
  EXPECT_EXIT(element_node_pointers(e, 10, 9, 2, one_node.data(), nnod), ExitedWithCode(1), "LIP");

  // Data codes: kind 2 and its own values; 0 for the kind-1 codes.
  PELIDT(e, 210, 31);
  const std::array<std::int32_t, 10> codes{203, 204, 205, 206, 207, 208, 209, 210, 211, 203};
  std::array<std::int32_t, 10> values{};
  EXPECT_EQ(element_data(e, codes, values), 2);
  EXPECT_EQ(values, (std::array<std::int32_t, 10>{2, 0, 0, 5, 10, 1, 2, 31, 0, 2}));
  // Fewer values than codes: only as many are read.
  std::array<std::int32_t, 1> type{};
  EXPECT_EQ(element_data(e, std::array<std::int32_t, 2>{207, 206}, type), 2);
  EXPECT_EQ(type[0], 10);
  // The element's own pointer fields come along as GELIP (K = 0) reads them.
  PELIP(e, 0, 7, 123);
  PELIP(e, 0, 138, 456);
  std::array<std::int32_t, 3> own{};
  EXPECT_EQ(element_data(e, {}, {}, std::array<std::int32_t, 3>{7, 138, 3}, own), 2);
  EXPECT_EQ(own, (std::array<std::int32_t, 3>{123, 456, kNone}));
  EXPECT_EXIT(element_data(e, {}, {}, std::array<std::int32_t, 1>{5}, own), ExitedWithCode(1), "LIP");
}

// A list of attribute records that goes round is a damaged file for the
// one-walk reader as for GELXRC, not an endless walk.
TEST_F(ElementTest, AttributeListGoingRoundIsDamage) {
  const std::int32_t e = beam(1, n_[1], n_[2]);
  SELIP(e, 1, 9, 555);
  std::int32_t first = kNone;
  {
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeElement, e, off, len);
    GEI4VA(off, pg_layout().element.attr_list, len, first);
    BUFDAT(kTypeElementAttr, first, off, len);
    PUI4VA(off, pg_layout().element.attr_next, len, first);
  }
  std::array<std::int32_t, 4> got{};
  std::int32_t nnod = 0;
  element_node_pointers(e, 9, 9, 2, got.data(), nnod);  // found before going round
  EXPECT_EQ(got[0], 555);
  EXPECT_EXIT(element_node_pointers(e, 8, 9, 2, got.data(), nnod), ExitedWithCode(1), "IPATR");
  std::int32_t p = 0;
  EXPECT_EXIT(GELIP(e, 1, 8, p), ExitedWithCode(1), "IPATR");
}

// A kind-1 element as other programs store it: nodes in an AVL tree of
// type-21 records keyed by the local index, a 12-real transformation.
TEST_F(ElementTest, KindOneElements) {
  const ElementLayout& l = pg_layout().element;
  const std::int32_t e = beam(1, n_[1], n_[2]);
  std::int32_t status = 0;
  // Undo the kind-2 links and turn the record into kind 1.
  DELNEL(n_[1], e);
  DELNEL(n_[2], e);
  std::int32_t tree = kNone;
  AVLTRE(kTypeElementAttr, tree, status);
  for (std::int32_t k = 1; k <= 2; ++k) {
    std::int32_t nd = kNone;
    AVLNEW(kTypeElementAttr, &k, 1, 1, nd, status);
    AVLINI(kTypeElementAttr, nd, tree, status);
    std::int32_t off = 0, first = 0, len = 0;
    AVLLEN(kTypeElementAttr, nd, off, first, len);
    PUI4VA(off, first, len, n_[k + 1]);
    NEWNEL(n_[k + 1], e);
  }
  {
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeElement, e, off, len);
    PUI4VA(off, l.kind, len, 1);
    PUI4VA(off, l.attr_list, len, tree);
    PUI4VA(off, l.value211, len, kNone);
    for (std::int32_t k = 0; k < 12; ++k) PUREVA(off, l.kind1_transform + k, len, static_cast<float>(k));
  }
  // Keyed by its super element's type, as kind-1 elements are.
  CNGKEY(kTypeElement, e, 2, 3);
  std::int32_t p = kNone;
  GELIP(e, 2, 5, p);
  EXPECT_EQ(p, n_[3]);
  std::array<float, 12> t{};
  GELTMT(e, t);
  EXPECT_EQ(t[11], 11.0f);
  GELIP(e, 0, 59, p);
  EXPECT_EQ(p, kNone);
  EXPECT_EXIT(GELIP(e, 0, 7, p), ExitedWithCode(1), "LIP");
  EXPECT_EXIT(GELIP(e, 3, 5, p), ExitedWithCode(1), "DATA INSTANCE NOT FOUND");
  std::int32_t nodes[2];
  std::int32_t nnod = 0;
  EXPECT_EXIT(GELBIP(e, 2, nodes, nnod), ExitedWithCode(1), "IELKD");
  // Changing a node moves the link.
  PELIP(e, 1, 5, n_[4]);
  EXPECT_EQ(link_count(n_[2]), 0);
  EXPECT_EQ(link_count(n_[4]), 1);
  DELEL(e, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(link_count(n_[3]), 0);
  EXPECT_EQ(link_count(n_[4]), 0);
  std::int32_t records = 0;
  ANTDAT(kTypeElementAttr, records);
  EXPECT_EQ(records, 0);
}

}  // namespace
}  // namespace blm::pgtest
