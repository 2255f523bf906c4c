// Interface-file reader: handlers of the node records. Pass 1 creates the
// nodes ("GNODE") and transformations ("BNTRCOS"); pass 3 adds boundary
// codes ("BNBCD"), node transformations ("BNDOF"), masses ("BNMASS") and
// initial conditions ("BNINCO"). Nodes are found by internal number.
// Arguments as for every record handler (reader_frame.h).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// "GNODE": a node (0, 0, value 1) at the origin, which must get internal
// number EXPECTED + 1 (EXPECTED is advanced; a record with another number
// gives the number back). A node with fewer than six degrees of freedom
// gets a boundary record marking the missing ones -1. SUPNO is not used.
void RGNODE(std::int32_t mode, std::int32_t supno, std::int32_t& expected, std::span<float> data,
            std::int32_t count, std::int32_t& ok, std::int32_t& status);

// "BNTRCOS": transformation value 1 from the nine direction cosines,
// refused unless orthonormal within TOLERANCE.
void RBNTRC(std::int32_t mode, float tolerance, std::span<float> data, std::int32_t count,
            std::int32_t& ok, std::int32_t& status);

// "BNBCD": the boundary codes of a node's existing degrees of freedom.
void RBNBCD(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// "BNDOF": ties a node to its transformation.
void RBNDOF(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// "BNMASS": the node's six masses, 0.0 on missing degrees of freedom.
void RBNMAS(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// "BNINCO": an initial displacement (kind 1) or velocity (kind 2) of a node.
void RBNINC(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// Spreads FROM, one value per degree of freedom that NODE has (in order),
// over all six into OUT: 0.0 where the node's boundary record has code -1
// (a node without one has all six). Values past the end of FROM read as
// 0.0. Returns the number of values taken.
std::int32_t spread_node_values(std::int32_t node, std::span<const float> from,
                                std::span<float, 6> out);

}  // namespace blm
