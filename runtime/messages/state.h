// Internal helpers of the message library, shared by its source files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// Line LINE (from 1) of the message buffer, 80 characters.
std::string_view buffer_line(std::int32_t line);
// Line LINE := TEXT cut or blank-padded to 80 characters.
void set_buffer_line(std::int32_t line, std::string_view text);
// Line count 0, search position 1.
void empty_buffer();
// PREFIX followed by TEXT in a 100-character output line.
std::string output_line(std::string_view prefix, std::string_view text);

}  // namespace blm
