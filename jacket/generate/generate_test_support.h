// Test support for the jacket and bracing generators: the element
// commands' fixture with the drawing hooks recorded (highlighted nodes,
// redraws, picture kind, pick-list items) and readers of sets and sections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modeldb/putget/testing.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/upper_seam.h"

namespace blm::generate_test {

using elem_test::picks;

// What the generators asked of the picture.
struct Drawn {
  std::vector<std::int32_t> highlighted;  // node pointers
  int redisplays = 0;
  int picture_kind = 0;
  std::vector<std::string> pick_items;  // "SET" list items as given
};
inline Drawn& drawn() {
  static Drawn d;
  return d;
}

class GenerateTest : public elem_test::ElementTest {
 protected:
  void install_hooks() override {
    ElementTest::install_hooks();
    ProgramSeam hooks;
    hooks.REDISP = [](std::int32_t) { ++drawn().redisplays; };
    install_program_seam(hooks);
  }

  // A new model M in a new run whose terminal gives LINES, the drawing
  // hooks recorded from here on.
  void model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    drawn() = Drawn{};
    UpperSeam hooks;
    hooks.HILNOD = [](std::int32_t node, float) { drawn().highlighted.push_back(node); };
    hooks.SETPKD = [](std::int32_t kind) { drawn().picture_kind = kind; };
    hooks.PLSADD = [](std::string_view list, std::string_view item, std::int32_t used) {
      if (list == "SET") drawn().pick_items.emplace_back(item.substr(0, static_cast<std::size_t>(used)));
    };
    install_upper_seam(hooks);
  }

  // The set named NAME (null when there is none).
  static std::int32_t set_named(std::string_view name) {
    std::int32_t pointer = NONEPT();
    std::int32_t unused = 0;
    GPENAM(name, static_cast<std::int32_t>(name.size()), pointer, unused);
    if (pointer == NONEPT()) return NONEPT();
    std::int32_t kind = 0;
    std::int32_t object = NONEPT();
    GNAMP(pointer, kind, object);
    return kind == 170 ? object : NONEPT();
  }

  // Members of data type DTYPE (10 nodes, 20 elements) of SET.
  static std::vector<std::int32_t> members(std::int32_t set, std::int32_t dtype) {
    return pgtest::set_members(set, dtype);
  }

  // The section number at end K of element NUMBER (0 when none).
  static std::int32_t section_at(std::int32_t number, std::int32_t k) {
    const std::int32_t pointer = link(number, k, 8);
    if (pointer == NONEPT()) return 0;
    std::int32_t n = 0, kind = 0, further = 0, count = 36;
    float values[36] = {};
    GSCTP(pointer, n, kind, further, values, count);
    return n;
  }

  static std::int32_t default_section() {
    std::int32_t value = 0;
    GETI(ctl::kDefaultSection, value);
    return value;
  }
};

}  // namespace blm::generate_test
