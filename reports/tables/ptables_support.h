// Pieces shared by the concept, soil and material printouts: the option
// question, rounding of stored codes, the concept renumbering, names, and
// virtual pointer arrays read and given back.
#pragma once

#include <cstdint>
#include <string>

namespace blm::ptables {

// Asks alternative list LIST (negative code) with its default; the answer's
// number, or -1 when the abort test reports an abort.
std::int32_t ask_option(std::int32_t list);

// VALUE rounded to the nearest integer, halves away from zero, clamped to
// the INTEGER range (a stored code or count is never trusted to fit).
std::int32_t rounded(float value);

// Stores 1, 2, ... as the concept numbers of all concept records in
// database order; the number of concept records.
std::int32_t renumber_concepts();

// The first 8 characters of the text of name record NAME, blank-padded;
// blanks for the null pointer.
std::string name_text(std::int32_t name);

// A virtual pointer array open for reading; given back when it goes out of
// scope. The null root reads as an empty array.
class PointerArray {
 public:
  explicit PointerArray(std::int32_t root);
  ~PointerArray();
  PointerArray(const PointerArray&) = delete;
  PointerArray& operator=(const PointerArray&) = delete;

  // Entry INDEX (from 1); the null pointer beyond the end or when the
  // array could not be opened.
  std::int32_t at(std::int32_t index) const;

 private:
  std::int32_t root_;
  std::int32_t slot_ = 0;
  bool open_ = false;
};

}  // namespace blm::ptables
