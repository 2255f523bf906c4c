// Dialogue pieces the soil handlers share: lists and prompts, questions that
// refuse a bad answer and ask again, messages, and the replacement of a soil
// record once all of its questions have been answered. Private to the soil
// handlers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm::soil {

// The nearest integer of a stored REAL value (saturated at the INTEGER range).
std::int32_t nearest(float value);

// True when the current command was aborted or its input ended.
bool aborted();

// NXTALT on alternative list CODE with the list's own default (TITLE, when
// given, replaces the list's title): the chosen position, 0 for an allowed
// integer answer.
std::int32_t ask_list(std::int32_t code, std::string_view title = {});

// TEXT blank-padded (or cut) to a 40-character prompt.
std::string prompt(std::string_view text);
// TEXT with its "$" field filled with VALUE, as a 40-character prompt.
std::string numbered(std::string_view text, std::int32_t value);

// The lines issued as one message with SEVERITY.
void say(std::initializer_list<std::string_view> lines, std::int32_t severity);
// One line whose "$" field holds VALUE.
void say(std::string_view line, std::int32_t value, std::int32_t severity);

// How a refused answer is reported: a text, or a numbered message (CODE
// negative); at severity -1, after which the answer is taken back.
struct Refusal {
  std::string_view text;
  std::int32_t code = 0;
};
void refuse(const Refusal& refusal);

inline constexpr Refusal kNotNegative{{}, -215};  // "LEGAL VALUES ARE GREATER OR EQUAL TO 0.0"

// One REAL / INTEGER answer to the 40-character prompt TEXT with default
// DEFLT, asked again after REFUSAL while it is below MINIMUM. False after an
// abort (VALUE is then not to be used).
bool ask_real(float& value, float deflt, std::string_view text);
bool ask_real(float& value, float deflt, std::string_view text, float minimum,
              const Refusal& refusal);
bool ask_int(std::int32_t& value, std::int32_t deflt, std::string_view text, std::int32_t minimum,
             const Refusal& refusal);

// A soil record found by key (FNDSOI mode 1) or by level (mode 3).
struct Found {
  std::int32_t record = -1;
  std::vector<float> values;  // its values, empty when none was found
  bool exists() const { return record != -1; }
  // Value I (from 1), or FALLBACK when the record holds fewer values.
  float value(std::size_t i, float fallback) const;
};
Found find_by_key(std::int32_t kind, std::int32_t identifier);
Found find_by_level(std::int32_t kind, float level);

// Deletes OLD (when not null) and creates the soil record of KIND with
// VALUES. On failure reports "Error in routine ROUTINE" and "Error when
// creating data instance" (severity 2) and returns false with STATUS set.
bool replace_record(std::int32_t old, std::int32_t kind, std::span<const float> values,
                    std::string_view routine, std::int32_t& status);

}  // namespace blm::soil
