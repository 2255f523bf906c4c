// Automatic numbering switch and next-free-number proposals.
#include "control/main/numbering.h"

#include <algorithm>

#include "control/main/ctlcodes.h"

namespace blm {
namespace {

// One above the number of the last item of a kind, 1 when there is none.
template <class Count, class Number>
std::int32_t after_last(Count count, Number number) {
  const std::int32_t n = count();
  return n > 0 ? number(n) + 1 : 1;
}

std::int32_t next_element(const NumberSource& m) {
  return after_last([&] { return m.element_count(); },
                    [&](std::int32_t s) { return m.element_offset_number(s); });
}

}  // namespace

void AUTNUM(std::int32_t& ON) {
  std::int32_t v = 0;
  GETI(ctl::kNumbering, v);
  ON = v == 2 ? 1 : 0;
}

void SETAUT(std::int32_t FLAG) { PUTI(ctl::kNumbering, FLAG != 0 ? 2 : 1); }

void next_numbers_after_open(const NumberSource& m, CommandState& s) {
  s.next_node = after_last([&] { return m.node_count(); },
                           [&](std::int32_t q) { return m.node_number(q); });
  s.next_element = next_element(m);
  s.last_node[0] = s.last_node[1] = s.last_node[2] = 1.0E11f;
  s.next_material = after_last([&] { return m.material_count(); },
                               [&](std::int32_t q) { return m.material_number(q); });
  s.next_section = after_last([&] { return m.section_count(); },
                              [&](std::int32_t q) { return m.section_number(q); });
  s.next_transformation = after_last([&] { return m.transformation_count(); },
                                     [&](std::int32_t q) { return m.transformation_number(q); });
  s.load_case = 0;
}

std::int32_t NumberSource::highest_node_number() const {
  std::int32_t highest = node_number(1);
  for (std::int32_t q = 2, n = node_count(); q <= n; ++q) highest = std::max(highest, node_number(q));
  return highest;
}

void next_numbers_before_command(const NumberSource& m, CommandState& s) {
  // The highest number counts as at least 1, so a model with nodes
  // proposes at least 2.
  s.next_node = m.node_count() <= 0 ? 1 : std::max(m.highest_node_number(), 1) + 1;
  s.next_element = next_element(m);
}

}  // namespace blm
