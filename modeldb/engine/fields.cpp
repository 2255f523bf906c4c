// Field access on an instance's data words, after BUFDAT. One range check
// and one copy each; setters mark the buffer changed so that the page is
// written when it leaves the pool. No entry guard and no page fetch: these
// run for every field of every model object.
#include <algorithm>
#include <cstring>

#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Fields I..I+N-1 must lie inside an instance of LENGTH data words.
void check_range(std::int32_t i, std::int32_t n, std::int32_t length, std::string_view routine) {
  if (i >= 0 && static_cast<std::int64_t>(i) + n <= length) return;
  FPGMSG(-1);
  MSGSYS(routine);
}

void get_words(std::int32_t bufoff, std::int32_t i, std::int32_t length, void* values,
               std::int32_t n, std::string_view routine) {
  check_range(i, n, length, routine);
  if (n > 0) std::memcpy(values, &pw(bufoff + i), sizeof(std::int32_t) * static_cast<std::size_t>(n));
}

void put_words(std::int32_t bufoff, std::int32_t i, std::int32_t length, const void* values,
               std::int32_t n, std::string_view routine) {
  check_range(i, n, length, routine);
  if (n <= 0) return;
  std::memcpy(&pw(bufoff + i), values, sizeof(std::int32_t) * static_cast<std::size_t>(n));
  mark_words(bufoff + i, n);
}

std::int32_t pack(std::string_view text, std::size_t k) {
  std::uint32_t word = 0;
  for (std::size_t j = 0; j < 4; ++j) {
    const std::uint32_t c = k + j < text.size() ? static_cast<unsigned char>(text[k + j]) & 127u : 32u;
    word = (word << 8) | c;
  }
  return static_cast<std::int32_t>(word);
}

}  // namespace

void GEINVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t& value) {
  get_words(bufoff, i, length, &value, 1, "GEINVA");
}
void PUINVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t value) {
  put_words(bufoff, i, length, &value, 1, "PUINVA");
}
void GEI4VA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t& value) {
  get_words(bufoff, i, length, &value, 1, "GEI4VA");
}
void PUI4VA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t value) {
  put_words(bufoff, i, length, &value, 1, "PUI4VA");
}
void GEREVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, float& value) {
  get_words(bufoff, i, length, &value, 1, "GEREVA");
}
void PUREVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, float value) {
  put_words(bufoff, i, length, &value, 1, "PUREVA");
}
void GELOVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, bool& value) {
  std::int32_t word = 0;
  get_words(bufoff, i, length, &word, 1, "GELOVA");
  value = word == -1;
}
void PULOVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, bool value) {
  const std::int32_t word = value ? -1 : 0;
  put_words(bufoff, i, length, &word, 1, "PULOVA");
}

void GEINAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t* values,
            std::int32_t n) {
  get_words(bufoff, i, length, values, n, "GEINAR");
}
void PUINAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, const std::int32_t* values,
            std::int32_t n) {
  put_words(bufoff, i, length, values, n, "PUINAR");
}
void GEI4AR(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::int32_t* values,
            std::int32_t n) {
  get_words(bufoff, i, length, values, n, "GEI4AR");
}
void PUI4AR(std::int32_t bufoff, std::int32_t i, std::int32_t length, const std::int32_t* values,
            std::int32_t n) {
  put_words(bufoff, i, length, values, n, "PUI4AR");
}
void GEREAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, float* values,
            std::int32_t n) {
  get_words(bufoff, i, length, values, n, "GEREAR");
}
void PUREAR(std::int32_t bufoff, std::int32_t i, std::int32_t length, const float* values,
            std::int32_t n) {
  put_words(bufoff, i, length, values, n, "PUREAR");
}

void PUCHVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::string_view text,
            std::int32_t c) {
  const std::int32_t words = (c - 1 > 0 ? c - 1 : 0) / 4 + 1;
  check_range(i, words, length, "PUCHVA");
  for (std::int32_t w = 0; w < words; ++w) pw(bufoff + i + w) = pack(text, 4 * static_cast<std::size_t>(w));
  mark_words(bufoff + i, words);
}

void GECHVA(std::int32_t bufoff, std::int32_t i, std::int32_t length, std::string& text,
            std::int32_t c) {
  std::fill(text.begin(), text.end(), ' ');
  const std::int32_t size = static_cast<std::int32_t>(text.size());
  std::int32_t span = c - 1 > 0 ? c - 1 : 0;
  if (size - 1 < span) span = size - 1;
  const std::int32_t words = span / 4 + 1;
  check_range(i, words, length, "GECHVA");
  for (std::int32_t w = 0; w < words; ++w) {
    const auto word = static_cast<std::uint32_t>(pw(bufoff + i + w));
    for (std::int32_t j = 0; j < 4; ++j) {
      const std::int32_t k = 4 * w + j;
      if (k >= size) return;
      text[static_cast<std::size_t>(k)] = static_cast<char>((word >> (24 - 8 * j)) & 0xFFu);
    }
  }
}

}  // namespace blm
