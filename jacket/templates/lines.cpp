// Line writer of the template and end-cut files.
#include "jacket/templates/lines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/util/fields.h"

namespace blm::templates {

std::int32_t nearest(float value) {
  if (std::isnan(value)) return 0;
  // Clamped as double because a float cannot hold 2147483647; it would round up to 2147483648 and
  // overflow the cast.
  const double clamped = std::clamp(static_cast<double>(value), -2147483647.0, 2147483647.0);
  return static_cast<std::int32_t>(std::lround(clamped));
}

void LineWriter::keep(std::int32_t status) {
  if (status_ == 0 && status != fio::kOk) status_ = status;
}

void LineWriter::line(std::string_view text) { keep(fio::write_record(unit_, text)); }

void LineWriter::put(std::string_view format, std::initializer_list<fio::Item> items) {
  keep(fio::write(unit_, format, items));
}

void LineWriter::section(std::string_view title) {
  line("  ");
  put("(1X,A,1X,A)", {"******************", title});
}

void LineWriter::heading(std::string_view program) {
  std::string date(11, ' ');
  std::string time(8, ' ');
  DATTXT(date);
  TIMTXT(time);
  put("(A,A)", {program, "     - Project: "});
  line("C    ");
  put("(A,2X,A11,2X,A11)", {"C   OPENED BY BELMOKAR:", date, time});
  line("C    ");
  line("C     ");
  line("C     ** W A R N I N G");
  line("C     ** This file is a template.");
  put("(A,A,A)", {"C     ** It MUST be checked before ", program, " is executed."});
  line("C     " + std::string(73, '-'));
}

}  // namespace blm::templates
