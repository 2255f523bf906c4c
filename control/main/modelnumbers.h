// The next-free-number proposals of the command state area computed from
// the model of the current super element (the put/get layer's counts and
// sequence walks).
#pragma once

namespace blm {

// After an existing model file has been reopened: every proposal from the
// last item of its kind, no last node, no current load case.
void NUMNXT();
// Before a command: the next free node number above the highest node
// number, the next free element number as after opening.
void NUMUPD();

}  // namespace blm
