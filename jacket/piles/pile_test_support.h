// Test support for the pile routines: the element commands' fixture (a new
// model with the terminal lines given, node and element builders, pick
// items, the lines shown) with builders of pipe sections, soil records and
// concepts, readers of piles and boundary codes, and a record of what the
// picture was asked to do.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/program_seam.h"
#include "jacket/concepts/concepts.h"
#include "jacket/piles/piles.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/upper_seam.h"

namespace blm::pile_test {

using elem_test::picks;

// What the picture was asked to do.
struct Picture {
  std::vector<float> tolerance_at_highlight;  // coordinate tolerance at each HILNOD
  int redisplays = 0;
};
inline Picture& picture() {
  static Picture p;
  return p;
}

// A concept as stored, with its lists turned into numbers.
struct Concept {
  std::int32_t pointer = -1;
  std::int32_t kind = 0;
  std::int32_t role = 0;
  std::vector<std::int32_t> elements;  // element numbers in list order
  std::vector<std::int32_t> nodes;     // node numbers in list order
};

class PileTest : public elem_test::ElementTest {
 protected:
  void install_hooks() override {
    ElementTest::install_hooks();
    ProgramSeam hooks;
    hooks.REDISP = [](std::int32_t) { ++picture().redisplays; };
    install_program_seam(hooks);
  }

  // A new model whose terminal gives LINES; the node highlights record the
  // coordinate tolerance in force.
  void model(std::vector<std::string> lines) {
    picture() = Picture{};
    model_lines(std::move(lines));
    UpperSeam hooks;
    hooks.HILNOD = [](std::int32_t, float) { picture().tolerance_at_highlight.push_back(CORTOL()); };
    install_upper_seam(hooks);
  }

  // A PIPE section NUMBER of outer diameter OUTER (wall 0.05).
  static std::int32_t pipe(std::int32_t number, float outer) {
    std::array<float, 29> v{};
    v[0] = 1.0f;
    v[24] = outer - 0.1f;
    v[25] = outer;
    v[26] = 0.05f;
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, 2, 0, v.data(), 29, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  static std::int32_t steel(std::int32_t number) {
    return material(number, 1, {2.1e8f, 0.3f, 7.85f, 1.2e-5f});
  }

  // A soil record of KIND with VALUES.
  static std::int32_t soil_record(std::int32_t kind, std::vector<float> values) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCA(NONEPT(), NONEPT(), kind, values.data(), static_cast<std::int32_t>(values.size()),
           pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  // The soil parameters with MUDLINE and the profile of soil ID 1 with its
  // divisions (bottom level, number of layers), soil type 1 each.
  static void soil(float mudline, std::vector<std::array<float, 2>> divisions) {
    soil_record(kSoilParameterKind, {1.0f, mudline, 1.0f, 1.0f});
    std::vector<float> profile = {1.0f, static_cast<float>(divisions.size())};
    for (const auto& d : divisions) {
      profile.push_back(d[0]);
      profile.push_back(d[1]);
      profile.push_back(1.0f);
    }
    soil_record(kSoilProfileKind, profile);
  }

  // The six boundary codes of node NUMBER (all 0 without a record).
  static std::array<std::int32_t, 6> codes(std::int32_t number) {
    std::array<std::int32_t, 6> c{};
    std::int32_t record = NONEPT();
    GNODIP(node_of(number), 0, 2, record);
    if (record == NONEPT()) return c;
    std::int32_t n = 0, link = 0;
    GBNDP(record, n, c, link);
    return c;
  }
  static constexpr std::array<std::int32_t, 6> kSuper = {4, 4, 4, 4, 4, 4};

  // The concept named NAME (pointer -1 when there is none).
  static Concept concept_named(std::string_view name) {
    std::int32_t pointer = NONEPT(), k = 0;
    GPENAM(name, static_cast<std::int32_t>(name.size()), pointer, k);
    std::int32_t c = NONEPT();
    if (pointer != NONEPT()) FNDSCN(pointer, c);
    return read_concept(c);
  }

  static Concept read_concept(std::int32_t c) {
    Concept r;
    r.pointer = c;
    if (c == NONEPT()) return r;
    std::int32_t object = 0, name = 0, description = 0, parent = 0, segments = 0, joints = 0;
    std::int32_t nel = 0, nnod = 0, attributes = 0, nattr = 0, elements = 0, nodes = 0;
    GETSCO(c, object, name, description, r.kind, r.role, parent, segments, joints, nel, nnod,
           attributes, nattr, elements, nodes);
    r.elements = list(elements, nel, [](std::int32_t e) { return attribute_of(e, 206); });
    r.nodes = list(nodes, nnod, [](std::int32_t n) { return number_of_node(n); });
    return r;
  }

  static std::int32_t attribute_of(std::int32_t element, std::int32_t code) {
    std::int32_t value = 0;
    GELIDT(element, code, value);
    return value;
  }

  template <class F>
  static std::vector<std::int32_t> list(std::int32_t array, std::int32_t n, F number) {
    std::vector<std::int32_t> out;
    if (array == NONEPT()) return out;
    std::int32_t slot = 0, status = 0;
    FIXARR(kVirtualArrayType, array, slot, status);
    EXPECT_EQ(status, 0);
    for (std::int32_t i = 1; i <= n; ++i) {
      std::int32_t p = NONEPT();
      GEPARR(slot, i, p);
      out.push_back(p == NONEPT() ? -1 : number(p));
    }
    RELARR(array, slot, status);
    return out;
  }

  // Every concept of KIND in storage order.
  static std::vector<Concept> concepts(std::int32_t kind) {
    std::vector<Concept> found;
    for (std::int32_t c = GPTNXT(700, 1); c != NONEPT(); c = GPTNXT(700, c)) {
      Concept r = read_concept(c);
      if (r.kind == kind) found.push_back(r);
    }
    return found;
  }

  // A virtual array of the pointers.
  static std::int32_t array_of(std::vector<std::int32_t> pointers) {
    std::int32_t slot = 0, status = 0, root = NONEPT();
    FIXARR(kVirtualArrayType, NONEPT(), slot, status);
    for (std::size_t i = 0; i < pointers.size(); ++i)
      PUPARR(slot, static_cast<std::int32_t>(i + 1), pointers[i], status);
    RELARR(root, slot, status);
    return root;
  }

  // A concept NAME of KIND and ROLE over the chain of ELEMENTS (numbers)
  // from node FIRST to node LAST.
  static std::int32_t make_concept(std::string_view name, std::int32_t kind, std::int32_t role,
                                   std::vector<std::int32_t> elements, std::int32_t first,
                                   std::int32_t last) {
    std::vector<std::int32_t> pointers;
    for (std::int32_t e : elements) pointers.push_back(element_of(e));
    std::int32_t c = NONEPT(), status = 0;
    MEMBCO(name, static_cast<std::int32_t>(name.size()), kind, role,
           static_cast<std::int32_t>(elements.size()), 2, array_of(pointers),
           array_of({node_of(first), node_of(last)}), false, NONEPT(), 0, c, status);
    EXPECT_EQ(status, 0);
    return c;
  }

  // A vertical beam from node TOP down to the head node HEAD (numbers),
  // element number NUMBER.
  static void reference(std::int32_t number, std::int32_t top, std::int32_t head) {
    element(15, number, top, head);
  }
};

}  // namespace blm::pile_test
