// Pick classes and named pick lists as the picture window reads them. The
// tables themselves belong to the picking of the drawers; until they are
// there, no class and no list is defined.
#include "picture/classes.h"

namespace blm {

std::int32_t class_count() { return 0; }
ClassView class_at(std::int32_t) { return {}; }
void toggle_selectable(std::int32_t) {}
bool class_wanted() { return false; }
void save_classes() {}
void restore_classes() {}
ListView list_at(std::int32_t) { return {}; }
void set_list_window_state(std::int32_t, std::int32_t) {}

}  // namespace blm
