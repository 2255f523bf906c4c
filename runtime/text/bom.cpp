// The byte-order mark at the start of a text file.
#include "runtime/text/bom.h"

namespace blm {

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  static_assert(kMark.size() == kByteOrderMarkLength);
  if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
  return text;
}

}  // namespace blm
