// Interface-file writer: the loads of the load cases. "BGRAV", "BRIGAC",
// "BRIGVE" and the "BNACCLO" records of a rotation (whole-structure loads),
// the node loads "BNDISPL", "BNLOAD", "BNACCLO", "BNTEMP" and the element
// loads "BEUSLO", "BELLO2", "BEUVLO", "BELOAD1", "BEISTE".
//
// Nodes and elements are referred to by their internal numbers (place in
// the node or element sequence). A complex load is written as real parts
// followed by imaginary parts (field 3 = 1); amplitude and phase are turned
// into real and imaginary parts first. Arguments as for every record writer
// (writer_frame.h); NIDX and INDEX: the length of a load's index (2) and the
// driver's array that receives it.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Whole-structure loads of every load case: gravity, rigid-body
// acceleration and velocity, and for a rotation about an axis one
// "BNACCLO" per node off the axis with the node's acceleration. Impossible
// load data end the run as a system error naming "WGRAV".
void WGRAV(std::span<float> values, std::int32_t length, std::int32_t dimension,
           std::int32_t unit, std::int32_t nidx, std::span<std::int32_t> index, std::int32_t form,
           std::int32_t& cards, std::int32_t& status);

// Node loads of every load case, values of the node's existing degrees of
// freedom only. Loads in an element's or a transformation's axes, and
// prescribed displacements at a node with a transformation, are turned
// into global values.
void WNLOAD(std::span<float> values, std::int32_t length, float tolerance,
            std::int32_t dimension, std::int32_t unit, std::int32_t nidx,
            std::span<std::int32_t> index, std::int32_t form, std::int32_t& status);

// Element loads of every load case, then "$$$$$$ LOAD CASES WRITTEN" (and
// "THERE ARE NO LOAD CASES" for none). A beam load that does not fit its
// element is reported, left out, and sets UNCONNECTED to 1.
void WELOAD(std::span<float> values, std::int32_t length, float tolerance,
            std::int32_t dimension, std::int32_t unit, std::int32_t nidx,
            std::span<std::int32_t> index, std::int32_t form, std::int32_t& unconnected,
            std::int32_t& status);

// A point load on a beam as a uniform load over the fraction FRACTION of
// the beam's length, and back.
// DIRECTION 1: from LENGTH, POSITION (from end 1) and LOAD to DISTANCES
// (a from end 1, b from end 2 of the loaded part) and INTENSITIES (start
// 3, end 3, both LOAD / loaded length).
// A part that lies beyond an end by no more than a rounding error of the
// length fits, with that distance 0.
// DIRECTION 2: from DISTANCES and the start INTENSITIES to LENGTH,
// POSITION and LOAD. A positive LENGTH on entry is the element's own
// length: taken when the distances agree with it to within rounding, so
// that a load converted to a record and back gives that record again. The
// inputs are read before anything is written, so LOAD may share storage
// with INTENSITIES.
// STATUS 0; -1 a loaded part that does not fit (a negative distance);
// -2 FRACTION outside (0, 1) or (direction 1) LENGTH not positive.
void CNVPTL(std::int32_t direction, float fraction, float& length, float& position,
            std::span<float, 3> load, std::span<float, 2> distances,
            std::span<float, 6> intensities, std::int32_t& status);

}  // namespace blm
