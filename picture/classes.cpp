// Pick classes and named pick lists as the picture window reads them, from
// the picking tables of the module's state.
#include "picture/classes.h"

#include "picture/state.h"

namespace blm {

namespace {

// Reads and changes the module's class and list records by an index that starts at 1. The views
// are copies, but their names still point into the module's state and change with it. Class
// indices are checked against the live count, so while save_classes has set it to 0 each of them
// is refused: lookups give an empty view and changes do nothing.
PickingState& pick() { return picture_state().picking; }

bool in_range(std::int32_t i, std::int32_t n) { return i >= 1 && i <= n; }

}  // namespace

std::int32_t class_count() { return pick().class_count; }

ClassView class_at(std::int32_t i) {
  if (!in_range(i, pick().class_count)) return {};
  const PickClass& c = pick().cls[static_cast<std::size_t>(i)];
  return {c.id, c.state, std::string_view(c.name.data(), c.name.size()), c.colour, c.kind, c.selectable};
}

void toggle_selectable(std::int32_t i) {
  if (!in_range(i, pick().class_count)) return;
  PickClass& c = pick().cls[static_cast<std::size_t>(i)];
  c.selectable = c.selectable != 0 ? 0 : 1;
}

bool class_wanted() {
  for (std::int32_t i = 1; i <= pick().class_count; ++i)
    if (pick().cls[static_cast<std::size_t>(i)].state != 0) return true;
  return false;
}

void save_classes() {
  PickingState& p = pick();
  // A second save without a restore in between finds a count of 0, which must not replace the
  // saved one, or the classes could not be brought back.
  if (p.class_count != 0) p.saved_class_count = p.class_count;
  p.class_count = 0;
}

void restore_classes() {
  PickingState& p = pick();
  p.class_count = p.saved_class_count;
}

ListView list_at(std::int32_t i) {
  if (!in_range(i, PickingState::kLists)) return {};
  const PickList& l = pick().list[static_cast<std::size_t>(i)];
  return {std::string_view(l.name.data(), l.name.size()), l.table, l.count, l.window_state, l.class_id};
}

void set_list_window_state(std::int32_t i, std::int32_t state) {
  if (in_range(i, PickingState::kLists)) pick().list[static_cast<std::size_t>(i)].window_state = state;
}

}  // namespace blm
