// Text shown to a person: control characters made visible.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text/text.h"

namespace blm {

namespace {

void caret(std::string& out, unsigned char c) {
  out += '^';
  out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
}

// Length of the well-formed UTF-8 character of two or more bytes at the
// start of TEXT; 0 when none begins there.
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t n = 0;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  if (n == 0 || text.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // Overlong forms and surrogates are no characters.
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  if (lead == 0xED && byte(1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  if (lead == 0xF4 && byte(1) >= 0x90) return 0;
  return n;
}

}  // namespace

std::string VisibleText(std::string_view text, bool keep_line_feeds) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      if (c == '\n' && keep_line_feeds)
        out += '\n';
      else
        caret(out, c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const std::size_t n = utf8_length(text.substr(i));
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += "M-";
      caret(out, static_cast<unsigned char>(text[i + 1] - 0x80));
    } else if (n > 0) {
      out.append(text.substr(i, n));
    } else if (c < 0xA0) {
      out += "M-";
      caret(out, static_cast<unsigned char>(c - 0x80));
    } else {
      out += static_cast<char>(c);
    }
    i += n > 0 ? n : 1;
  }
  return out;
}

}  // namespace blm
