// The byte-order mark at the start of a text file.
#pragma once

#include <string_view>

namespace blm {

// TEXT, the first line of a file, without the UTF-8 byte-order mark that
// some editors put at the start of a file: it is no part of what the file
// says.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace blm
