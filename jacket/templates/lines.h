// Line writer shared by the template and end-cut files: every record goes
// to one unit through a run-time format, and the first write that fails is
// kept so that the writer can report it once the file is done (a write
// error must not pass as a file written).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/fio/fio.h"

namespace blm::templates {

class LineWriter {
 public:
  explicit LineWriter(std::int32_t unit) : unit_(unit) {}

  // One record holding TEXT exactly, trailing blanks included.
  void line(std::string_view text);
  // Records of ITEMS through FORMAT.
  void put(std::string_view format, std::initializer_list<fio::Item> items);
  // Section header: a line of two blanks, then " ****************** TITLE".
  void section(std::string_view title);
  // The nine heading lines of a template for PROGRAM (MOSKET or FENTAR),
  // stamped with the current date and time.
  void heading(std::string_view program);

  // 0, or the status of the first write that failed.
  std::int32_t status() const { return status_; }

 private:
  void keep(std::int32_t status);

  std::int32_t unit_;
  std::int32_t status_ = 0;
};

// -VALUE without a negative zero: levels are shown as depths, and an
// unset level of 0.0 is written 0.00, not -0.00.
inline float depth(float value) { return 0.0f - value; }

// The nearest integer of a REAL that stores a code or a count (halves away
// from zero), held within the 32-bit range.
std::int32_t nearest(float value);

}  // namespace blm::templates
