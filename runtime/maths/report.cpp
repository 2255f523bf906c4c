#include "runtime/maths/report.h"

#include "runtime/messages/messages.h"

namespace blm {
namespace {

// Warning class: above the warning threshold, below the error threshold of
// the program's message set-up.
constexpr std::int32_t kWarning = 3;

}  // namespace

void maths_warning(std::string_view line1, std::string_view line2) {
  MSGPUT(line1);
  if (!line2.empty()) MSGPUT(line2);
  MSGUSE(kWarning);
}

void maths_warning(std::string_view line1, std::int32_t value1, std::int32_t value2) {
  MSGPUT(line1);
  MSGINT(value1);
  MSGINT(value2);
  MSGUSE(kWarning);
}

}  // namespace blm
