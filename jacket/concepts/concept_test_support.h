// Test support for the concept routines: a new model on the element
// commands' fixture with the concept query and removal in the modelling
// commands' seam, builders of straight beam lines and of concepts, and
// readers of what the routines made.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/upper_seam.h"

namespace blm::concept_test {

using concepts::Concept;
using concepts::read_concept;

class ConceptTest : public elem_test::ElementTest {
 protected:
  void install_hooks() override {
    elem_test::ElementTest::install_hooks();
    UpperSeam hooks;
    hooks.CONELM = CONELM;
    hooks.DMEMCO = DMEMCO;
    install_upper_seam(hooks);
  }

  // Nodes 1..N+1 at x = 0, STEP, 2 STEP, ... and beams 1..N, beam i from
  // node i to node i+1 (first number FIRST_ELEMENT).
  static void beam_line(std::int32_t n, float step = 1.0f, std::int32_t first_element = 1) {
    for (std::int32_t i = 1; i <= n + 1; ++i)
      node(i, static_cast<float>(i - 1) * step, 0.0f, 0.0f);
    for (std::int32_t i = 1; i <= n; ++i) element(15, first_element + i - 1, i, i + 1);
  }

  static std::int32_t array_of(const std::vector<std::int32_t>& pointers) {
    std::int32_t root = NONEPT();
    EXPECT_EQ(concepts::make_array(pointers, root), 0);
    return root;
  }

  static std::vector<std::int32_t> elements_of(std::vector<std::int32_t> numbers) {
    std::vector<std::int32_t> pointers;
    for (std::int32_t n : numbers) pointers.push_back(element_of(n));
    return pointers;
  }

  // MEMBCO on the elements and end nodes given by number.
  static std::int32_t make_concept(std::string_view name, std::int32_t kind, std::int32_t role,
                                   std::vector<std::int32_t> elements, std::int32_t end1,
                                   std::int32_t end2, bool merge, std::int32_t& status,
                                   std::int32_t special = -1, std::int32_t special_role = 0) {
    const std::vector<std::int32_t> chain = elements_of(std::move(elements));
    std::int32_t created = NONEPT();
    MEMBCO(name, static_cast<std::int32_t>(name.size()), kind, role,
           static_cast<std::int32_t>(chain.size()), 2, array_of(chain),
           array_of({node_of(end1), node_of(end2)}), merge, special, special_role, created,
           status);
    return created;
  }
  static std::int32_t member(std::string_view name, std::vector<std::int32_t> elements,
                             std::int32_t end1, std::int32_t end2) {
    std::int32_t status = 0;
    const std::int32_t m = make_concept(name, 3, 0, std::move(elements), end1, end2, false, status);
    EXPECT_EQ(status, 0);
    return m;
  }

  // Beams 1..5 along x; members M1 (beams 1, 2) and M2 (beam 3), main pile
  // P1 (beam 4) and, with GROUP, pile group G1 (beam 5).
  static void members_and_piles(bool group) {
    beam_line(5);
    member("M1", {1, 2}, 1, 3);
    member("M2", {3}, 3, 4);
    std::int32_t status = 0;
    make_concept("P1", 6, 7, {4}, 4, 5, false, status);
    if (group) make_concept("G1", 6, 10, {5}, 5, 6, false, status);
  }

  // Every concept in storage order.
  static std::vector<std::int32_t> all_concepts() {
    std::vector<std::int32_t> all;
    for (std::int32_t p = GPTNXT(700, 1); p != NONEPT(); p = GPTNXT(700, p)) all.push_back(p);
    return all;
  }
  static std::int32_t concept_count() { return static_cast<std::int32_t>(all_concepts().size()); }

  static std::vector<std::int32_t> entries(std::int32_t root, std::int32_t count) {
    return concepts::array_entries(root, count);
  }

  // The element numbers of a member's element list / of its segments.
  static std::vector<std::int32_t> element_numbers(std::int32_t c) {
    const Concept r = read_concept(c);
    std::vector<std::int32_t> numbers;
    for (std::int32_t e : entries(r.elements, r.elements_count))
      numbers.push_back(concepts::element_number(e));
    return numbers;
  }
  static std::vector<std::int32_t> segment_elements(std::int32_t c) {
    const Concept r = read_concept(c);
    std::vector<std::int32_t> numbers;
    for (std::int32_t s : entries(r.segments, r.elements_count))
      numbers.push_back(concepts::element_number(entries(read_concept(s).elements, 1)[0]));
    return numbers;
  }
  static std::vector<std::int32_t> segment_roles(std::int32_t c) {
    const Concept r = read_concept(c);
    std::vector<std::int32_t> roles;
    for (std::int32_t s : entries(r.segments, r.elements_count)) roles.push_back(read_concept(s).role);
    return roles;
  }

  // The concept named NAME, or null.
  static std::int32_t named(std::string_view name) {
    std::int32_t record = NONEPT(), k = 0, c = NONEPT();
    GPENAM(name, static_cast<std::int32_t>(name.size()), record, k);
    if (record == NONEPT()) return NONEPT();
    FNDSCN(record, c);
    return c;
  }

  // The segment and owner of element NUMBER (CONELM mode 2).
  static std::pair<std::int32_t, std::int32_t> owner(std::int32_t number) {
    std::int32_t segment = NONEPT(), parent = NONEPT(), status = 0;
    std::array<std::int32_t, 3> counts{};
    CONELM(element_of(number), 2, segment, parent, counts, status);
    return {segment, parent};
  }

  static std::array<std::int32_t, 3> counts() {
    std::int32_t found = NONEPT(), related = NONEPT(), status = 0;
    std::array<std::int32_t, 3> c{};
    CONELM(NONEPT(), 0, found, related, c, status);
    return c;
  }

  // The partner of element NUMBER at END (GELXTR), by number; 0 for none.
  static std::int32_t aligned_with(std::int32_t number, std::int32_t end) {
    std::int32_t partner = NONEPT(), kind = 0, line = 0;
    GELXTR(element_of(number), end, partner, kind, line);
    return partner == NONEPT() ? 0 : concepts::element_number(partner);
  }
};

}  // namespace blm::concept_test
