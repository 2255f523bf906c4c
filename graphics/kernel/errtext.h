// The kernel's built-in error-text records (see errtext.cpp for their
// layout) and its routine-name table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

std::span<const std::string_view> error_text_records();

}  // namespace blm
