/*
 * Checks the numbering switch through the control parameters, and the next-number proposals
 * against a model held in plain vectors, so that the proposal tests need no model file. Each
 * proposal test fills the vectors, runs the opening or before-command function on a command state
 * and compares the fields it leaves. The fake model does not override the highest-node search, so
 * the base class's walk over the node numbers is tested here too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"

namespace blm {
namespace {

std::int32_t autnum() {
  // AUTNUM stores only 0 or 1, so a -1 coming back would show that it left its argument unset.
  std::int32_t on = -1;
  AUTNUM(on);
  return on;
}

TEST(AutomaticNumbering, SwitchIsOnOnlyForTwo) {
  CTLDEF();
  PUTI(ctl::kNumbering, 0);  // before any model file set it
  EXPECT_EQ(autnum(), 0);
  const struct {
    // The last row repeats the first to show that the switch also goes off again after being on.
    std::int32_t flag, item162, on;
  } cases[] = {{0, 1, 0}, {1, 2, 1}, {-1, 2, 1}, {7, 2, 1}, {0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    SETAUT(c.flag);
    std::int32_t v = 0;
    GETI(ctl::kNumbering, v);
    EXPECT_EQ(v, c.item162);
    EXPECT_EQ(autnum(), c.on);
  }
  // SETAUT stores only 1 or 2, so 3 is put directly: the switch compares with 2 and does not take
  // every non-zero value as on.
  PUTI(ctl::kNumbering, 3);
  EXPECT_EQ(autnum(), 0);
}

// A model as the database's sequences show it.
struct FakeModel : NumberSource {
  std::vector<std::int32_t> nodes;  // external numbers in internal order
  std::vector<std::int32_t> element_offsets;
  std::vector<std::int32_t> materials, sections, transformations;

  static std::int32_t count(const std::vector<std::int32_t>& v) {
    return static_cast<std::int32_t>(v.size());
  }
  static std::int32_t at(const std::vector<std::int32_t>& v, std::int32_t seq) {
    // Sequence 1 is index 0. The checked access throws for sequence 0 or one past the count, so a
    // wrong walk fails the test.
    return v.at(static_cast<std::size_t>(seq - 1));
  }
  std::int32_t node_count() const override { return count(nodes); }
  std::int32_t node_number(std::int32_t q) const override { return at(nodes, q); }
  std::int32_t element_count() const override { return count(element_offsets); }
  std::int32_t element_offset_number(std::int32_t q) const override {
    return at(element_offsets, q);
  }
  std::int32_t material_count() const override { return count(materials); }
  std::int32_t material_number(std::int32_t q) const override { return at(materials, q); }
  std::int32_t section_count() const override { return count(sections); }
  std::int32_t section_number(std::int32_t q) const override { return at(sections, q); }
  std::int32_t transformation_count() const override { return count(transformations); }
  std::int32_t transformation_number(std::int32_t q) const override {
    return at(transformations, q);
  }
};

CommandState stale_state() {
  CommandState s;
  // No case here expects -5 as a proposal, so a field still holding it was not written.
  s.next_node = s.next_element = s.next_material = s.next_section = s.next_transformation = -5;
  s.load_case = 3;
  s.member_counter = 11;
  return s;
}

TEST(AutomaticNumbering, EmptyModelProposesOneForEverything) {
  const FakeModel empty;
  CommandState s = stale_state();
  next_numbers_after_open(empty, s);
  EXPECT_EQ(s.next_node, 1);
  EXPECT_EQ(s.next_element, 1);
  EXPECT_EQ(s.next_material, 1);
  EXPECT_EQ(s.next_section, 1);
  EXPECT_EQ(s.next_transformation, 1);
  EXPECT_EQ(s.last_node[0], 1.0E11f);
  EXPECT_EQ(s.last_node[1], 1.0E11f);
  EXPECT_EQ(s.last_node[2], 1.0E11f);
  EXPECT_EQ(s.load_case, 0);
  EXPECT_EQ(s.member_counter, 11);

  // Made stale again, or the values left by the opening would hide which fields this call writes.
  s = stale_state();
  next_numbers_before_command(empty, s);
  EXPECT_EQ(s.next_node, 1);
  EXPECT_EQ(s.next_element, 1);
  EXPECT_EQ(s.next_material, -5);  // only nodes and elements are recomputed
  EXPECT_EQ(s.load_case, 3);
}

TEST(AutomaticNumbering, OpeningFollowsTheLastItemBeforeACommandTheHighestNode) {
  FakeModel m;
  m.nodes = {100, 5};  // node 100 made first
  m.element_offsets = {0, 0, 41};
  m.materials = {3, 7};
  m.sections = {12};
  // The last number, 4, gives 5 although 9 is higher: the opening does not search for the maximum.
  m.transformations = {2, 9, 4};
  CommandState s = stale_state();
  next_numbers_after_open(m, s);
  EXPECT_EQ(s.next_node, 6);
  EXPECT_EQ(s.next_element, 42);
  EXPECT_EQ(s.next_material, 8);
  EXPECT_EQ(s.next_section, 13);
  EXPECT_EQ(s.next_transformation, 5);

  next_numbers_before_command(m, s);
  EXPECT_EQ(s.next_node, 101);
  EXPECT_EQ(s.next_element, 42);
  EXPECT_EQ(s.next_material, 8);
}

TEST(AutomaticNumbering, BeforeACommandANodeGivesAtLeastTwo) {
  const struct {
    std::vector<std::int32_t> nodes;
    // Node 0 alone counts as 1 and gives 2; for 3, 2, 1 the highest gives 4, where the last would
    // give 2.
    std::int32_t next;
  } cases[] = {{{1}, 2}, {{0}, 2}, {{3, 2, 1}, 4}, {{10000000}, 10000001}};
  for (const auto& c : cases) {
    FakeModel m;
    m.nodes = c.nodes;
    CommandState s;
    next_numbers_before_command(m, s);
    EXPECT_EQ(s.next_node, c.next);
  }
}

}  // namespace
}  // namespace blm
