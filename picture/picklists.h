// Pick list windows: the named pick lists (the model's sets) shown ten
// names at a time in small device windows 8 and 9, with scroll arrows and
// a bar when a list is longer. A window is shown while the pick class of
// its list is wanted; a pick on a name answers the request with it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// I 0: both lists, else list I. Makes missing device windows and redraws
// the shown ones.
void PLWDRW(std::int32_t i);
// Shows the hidden list windows of class CLASS (or of any class).
void PLWSHO(std::int32_t cls);
void PLWHID();
// A pick (segment, 4091, list, position) at height Y: FOUND 1 with NAME (8
// characters) when a name was picked; the arrows and the bar scroll.
void PLWPCK(std::int32_t kind, std::span<const std::int32_t> pick, float x, float y, std::int32_t& found,
            std::string& name);

}  // namespace blm
