// Test support for the selection, set and RENUMBER routines: a new model
// with the terminal lines given, small model builders, readers of the
// selection marks and set members, and a recorder of the picture calls.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modeldb/putget/testing.h"
#include "modelling/upper_seam.h"

namespace blm::sel_test {

using program_test::has_line;

// What the selection told the picture module.
struct Picture {
  std::map<std::int32_t, std::int32_t> pick;  // pick class -> last state
  // Unlike the map above, which keeps only the last state per class, the histories keep each call
  // in order, so a test can tell on-off-on-off from a single off.
  std::vector<std::int32_t> node_pick_history;
  std::vector<std::int32_t> element_pick_history;
  // Stays -1 until the first call, which tells "never called" apart from a recorded flag of 0.
  std::int32_t selection_mode = -1;           // last SELMOD flag
  std::vector<std::int32_t> selection_mode_history;
  std::set<std::string> set_list;             // the pick list "SET"
};

// One recorder for the whole process, reached through a function because the hooks below capture
// nothing. It returns a reference, so a test can empty it midway by assigning a new Picture.
inline Picture& picture() {
  static Picture p;
  return p;
}

class SelTest : public program_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The recorder outlives a single test, so it is emptied here; otherwise histories would run on
    // from the test before.
    picture() = Picture{};
    reset_upper_seam();
  }
  void TearDown() override {
    reset_upper_seam();
    ProgramTest::TearDown();
  }

  void install_hooks() override {
    ProgramSeam program;
    program.PCKSTA = [](std::int32_t id, std::int32_t state) {
      picture().pick[id] = state;
      // Only classes 10 and 20 get a history; another class, such as 170, leaves just its last
      // state in the map.
      if (id == 10) picture().node_pick_history.push_back(state);
      if (id == 20) picture().element_pick_history.push_back(state);
    };
    install_program_seam(program);
    UpperSeam upper;
    upper.SELMOD = [](std::int32_t flag, std::string_view, std::string_view) {
      picture().selection_mode = flag;
      picture().selection_mode_history.push_back(flag);
    };
    upper.PLSADD = [](std::string_view, std::string_view item, std::int32_t used) {
      // Only the first USED characters count, so padding behind a name is dropped. The delete hook
      // cuts the same way, or its erase would miss the entry: "LEGS    " with 4 is stored and
      // erased as "LEGS".
      picture().set_list.insert(std::string(item.substr(0, static_cast<std::size_t>(used))));
    };
    upper.PLSDEL = [](std::string_view, std::string_view item, std::int32_t used) {
      picture().set_list.erase(std::string(item.substr(0, static_cast<std::size_t>(used))));
    };
    install_upper_seam(upper);
  }

  // A new model M whose terminal gives LINES.
  void begin(std::vector<std::string> lines) {
    // The answers are queued before the program starts. A failed assertion below leaves only this
    // function, not the calling test.
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
  }

  static std::int32_t node(std::int32_t number, float x, float y, float z) {
    const float xyz[3] = {x, y, z};
    std::int32_t pointer = NONEPT(), status = 0;
    NEWNDN(number, xyz, pointer, status);
    EXPECT_EQ(status, 0) << "node " << number;
    return pointer;
  }

  static std::int32_t element(std::int32_t number, std::int32_t n1, std::int32_t n2) {
    // Both end nodes must exist already: an unknown number gives a null pointer here, which is
    // passed on unchecked.
    const std::int32_t nodes[2] = {node_of(n1), node_of(n2)};
    std::int32_t pointer = NONEPT(), status = 0;
    NEWELB(15, number, 1, nodes, 2, pointer, status);
    EXPECT_EQ(status, 0) << "element " << number;
    return pointer;
  }

  // The node, element, section, material and load case of a number, or null.
  static std::int32_t node_of(std::int32_t number) { return found(GIPNOD, number); }
  static std::int32_t element_of(std::int32_t number) { return found(GIPELB, number); }
  static std::int32_t section(std::int32_t number) { return found(GIPSCT, number); }
  static std::int32_t material(std::int32_t number) { return found(GIPMAT, number); }
  static std::int32_t loadcase(std::int32_t number) { return found(GIPLCA, number); }
  static std::int32_t found(void (*lookup)(std::int32_t, std::int32_t&), std::int32_t number) {
    // Preset to null, so a lookup that leaves its output unwritten also reads as not found.
    std::int32_t pointer = NONEPT();
    lookup(number, pointer);
    return pointer;
  }

  static std::int32_t node_number(std::int32_t node) {
    std::array<std::int32_t, 3> key{};
    GNODKY(node, key);
    // The node's number is the third part of its key.
    return key[2];
  }

  static std::int32_t element_number(std::int32_t element) {
    std::int32_t n = 0;
    GELIDT(element, 206, n);
    return n;
  }

  // Numbers of the nodes (elements) whose tag digit DIGIT is 1, ascending;
  // a digit other than 0 and 1 fails the test.
  static std::vector<std::int32_t> marked_nodes(std::int32_t digit) {
    std::vector<std::int32_t> out;
    std::int32_t p = NONEPT();
    // The same variable is the current record and the output for the next one, so the body must be
    // done with p before the step.
    for (GNDFST(p); p != NONEPT(); GNDNXT(p, p)) {
      std::int32_t v = 0;
      GNODTG(p, digit, v);
      EXPECT_TRUE(v == 0 || v == 1);
      if (v == 1) out.push_back(node_number(p));
    }
    // Sorted by number, so expected lists do not depend on the order in which the model walks its
    // records.
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::vector<std::int32_t> marked_elements(std::int32_t digit) {
    std::vector<std::int32_t> out;
    std::int32_t p = NONEPT();
    for (GELFST(p); p != NONEPT(); GELNXT(p, p)) {
      std::int32_t v = 0;
      GELTG(p, digit, v);
      EXPECT_TRUE(v == 0 || v == 1);
      if (v == 1) out.push_back(element_number(p));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The node (element) members of SET by number, ascending.
  static std::vector<std::int32_t> members(std::int32_t set, std::int32_t dtype) {
    std::vector<std::int32_t> out;
    // Any type other than 10 is read as elements, so DTYPE must be 10 or 20.
    for (const std::int32_t member : pgtest::set_members(set, dtype))
      out.push_back(dtype == 10 ? node_number(member) : element_number(member));
    std::sort(out.begin(), out.end());
    return out;
  }

  // The set named NAME, or null.
  static std::int32_t set_named(std::string_view name) {
    std::int32_t record = NONEPT(), k = 0, kind = 0, object = NONEPT();
    GPENAM(name, static_cast<std::int32_t>(name.size()), record, k);
    if (record == NONEPT()) return NONEPT();
    GNAMP(record, kind, object);
    // A name can belong to something other than a set; only kind 170 yields the object.
    return kind == 170 ? object : NONEPT();
  }

  static std::int32_t set_count() {
    std::int32_t n = 0, set = NONEPT();
    // The walk starts from null and ends when null comes back.
    for (GSETNX(set); set != NONEPT(); GSETNX(set)) ++n;
    return n;
  }

  static std::vector<std::int32_t> range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> out;
    // Both ends are included: 2 to 8 gives seven numbers, and FIRST above LAST gives none.
    for (std::int32_t n = first; n <= last; ++n) out.push_back(n);
    return out;
  }

  bool said(std::string_view text) { return has_line(out_lines(), text); }
  // Counts lines, not occurrences: a line holding the text twice adds one.
  int times_said(std::string_view text) {
    int n = 0;
    for (const std::string& line : out_lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace blm::sel_test
