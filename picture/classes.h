// The pick classes and named pick lists as the picture window reads them:
// which kinds of model item can be picked, which of them the running
// command wants, and the names offered in the pick list windows.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

struct ClassView {
  std::int32_t id = 0;
  std::int32_t state = 0;       // non-zero: the running command wants such items
  std::string_view name;        // 20 characters
  std::int32_t colour = 0;
  std::int32_t kind = 0;        // 1 numbered, 2 named, 3 without a text
  std::int32_t selectable = 0;  // collected by a pick
};

// Number of pick classes (0 while the window is closed for interaction).
std::int32_t class_count();
// Class I, 1 <= I <= class_count().
ClassView class_at(std::int32_t i);
// Switches the selectable flag of class I.
void toggle_selectable(std::int32_t i);
// True when a class has a non-zero state.
bool class_wanted();
// Saves the class count and silences the classes (window closed), or
// brings them back (window opened).
void save_classes();
void restore_classes();

struct ListView {
  std::string_view name;        // 8 characters
  std::int32_t table = 0;       // in-memory table of the names, 0 when none
  std::int32_t count = 0;
  std::int32_t window_state = 0;
  std::int32_t class_id = 0;
};

// Named pick list I (1 or 2); its window state 0 when it is not defined.
ListView list_at(std::int32_t i);
void set_list_window_state(std::int32_t i, std::int32_t state);
inline constexpr std::int32_t kPickLists = 2;

}  // namespace blm
