// Whether reading a record of a stream unit may have to wait: for those who
// must write out what they hold before a read that can block.
#pragma once

#include <cstdint>

namespace blm::fio {

// True when UNIT is a readable stream (standard input) whose buffer does
// not hold the whole next record, so that reading it goes to the
// descriptor and may wait there (also for the rest of a line already begun).
// False for a unit that is not such a stream.
bool record_may_wait(std::int32_t unit);

}  // namespace blm::fio
