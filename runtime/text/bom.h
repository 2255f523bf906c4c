// The byte-order mark at the start of a text file.
#pragma once

#include <cstddef>
#include <string_view>

namespace blm {

// The mark's length: a reader that bounds a first line allows for it.
inline constexpr std::size_t kByteOrderMarkLength = 3;

// TEXT, the first line of a file, without the UTF-8 byte-order mark that
// some editors put at the start of a file: it is no part of what the file
// says.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace blm
