// The LOAD command (LOAD and CHANGE LOAD) and its input routines: load
// cases with node loads (forces and moments, prescribed displacements and
// accelerations), element loads (point, distributed, line and temperature
// loads), gravity and rotation of the structure, and the conversion of
// weight loads into node masses (CHANGE LOAD TO-MASSES).
//
// Storage (put/get load records, index depth 2: load type code, load index):
//   owner kind 1 (the structure): code 1 gravity, code 4 rotation;
//   owner kind 2 (a node):        code 1 prescribed, code 3 force;
//   owner kind 4 (an element):    code 4 point/distributed, code 5 temperature.
// Every load is stored in global coordinates; phase angles are not rotated.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace blm {

// Handler of LOAD (CHANGE 0) and CHANGE LOAD (CHANGE 1). LCASE in: the load
// case offered as default (none when below 1); out: the last load case
// given. Returns at END of the load-case question, on abort, when a
// selection does not end normally, or when a load cannot be created.
void LOAD(std::int32_t CHANGE, std::int32_t& LCASE);

// Asks the values of one load into VALUES (NR reals).
//  MODE  0 a new load (the NR values are set to 0.0 first); otherwise a
//        change, and VALUES and CPLX hold the load's values as defaults.
//  FORM  1 node force, 2 prescribed displacement, 3 prescribed acceleration
//        (12 values: 1-6 components, 7-12 their second part); 4 distributed,
//        5 point, 9 line load (14 values: 1-2 distances, 3-5 and 6-8 the
//        forces at point 1 and 2, 9-11 and 12-14 their second part); 6 and 7
//        temperatures (1 or 2 values). Another form is a system error.
//  CPLX  in/out: 0 real, 1 imaginary parts, 2 phase angles in degrees;
//        written back after forms 1-5 and 9 unless the input was aborted.
//  ZERO  out: 1 when every component or temperature given is 0.0.
// Returns at once on abort (the caller tests TRMNAT).
void LODINP(std::int32_t MODE, std::int32_t FORM, std::int32_t& CPLX, std::int32_t NR,
            std::span<float> VALUES, std::int32_t& ZERO);

// Whether the distance of point P (0 or 1) in VALUES can be taken; when it
// cannot, the check has said why.
using DistanceCheck = std::function<bool(std::int32_t p, std::span<const float> values)>;

// LODINP whose distances must also pass CHECK (none when empty): one that
// does not is a refused answer, asked again (a command file stops there).
// ANSWERS out: the number of answers taken, so that a caller can refuse
// them all with NEWTRY.
void load_values(std::int32_t MODE, std::int32_t FORM, std::int32_t& CPLX, std::int32_t NR,
                 std::span<float> VALUES, std::int32_t& ZERO, const DistanceCheck& check,
                 std::int32_t& answers);

// CHANGE LOAD TO-MASSES for element loads: asks an element selection (tag
// digit 1) and turns the real point loads (POINT 1) or distributed loads
// (POINT 0) of load case LC (a load-case pointer, null for none) at the
// selected elements that are parallel to GRAVITY (its first three values)
// into masses at the elements' nodes, deleting them. NR out: 17. STATUS
// out: the selection's status (1 normal), or -2 when nothing was selected.
void ELOD2M(std::int32_t LC, std::int32_t POINT, std::span<const float> GRAVITY,
            std::int32_t& NR, std::int32_t& STATUS);

// The handler's remembered subtypes back to their start values.
void reset_load_command();

}  // namespace blm
