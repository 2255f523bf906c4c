// Whether reading a record of a stream unit may have to wait, and the hook
// that runs before the program blocks for input: for those who must write
// out or keep safe what they hold before a read that can block.
#pragma once

#include <cstdint>

namespace blm::fio {

// True when UNIT is a readable stream (standard input) whose buffer does
// not hold the whole next record, so that reading it goes to the
// descriptor and may wait there (also for the rest of a line already begun).
// False for a unit that is not such a stream.
bool record_may_wait(std::int32_t unit);

// HOOK runs whenever the program is about to block for input: a read of a
// stream unit (a terminal, a pipe) that finds nothing to read, or a wait
// of the window system for events. nullptr: none.
void set_wait_hook(void (*hook)());
// Runs the hook (never from within itself).
void before_wait();

}  // namespace blm::fio
