// Summaries and checks of the printed model reports: the model overview,
// element masses and inertia, the inertia, node and element load tables,
// the loads overview, the sums of loads and the two data checks.
//
// Every printout follows the page frame of reports/page_frame.h: SCREEN
// non-zero sends it to the print window, 0 to the print file; PAGE_LENGTH is
// the page length PRINT passes, which no printout reads. LETTER is the
// one-letter number format ("F", "E" or "G") handed to REAFLD with DECIMALS.
// A selection DIGIT of 0 takes every node or element, another value only
// those whose tag digit DIGIT equals MARK. With a non-zero load-case
// selection flag only load cases whose mark (attribute 217) equals the
// selection value are taken. A real field whose value is 0 stays blank
// unless ZEROS is non-zero.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// ---- model overview and masses --------------------------------------------------

// Overview under "STATUS": file names, tolerances, counts of elements,
// nodes, sections, materials and load cases; mode 2 adds the mass data.
// Prints nothing without a current super element.
void PRISTA(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark);

// Masses of the contributing beam and truss elements (area x length x
// density, end points by ELENDP with OPTION) and of the node masses.
// NODE_CENTROIDS(k + 6 * axis), k = 0..5 the components TX..RZ, axis 0..2
// X, Y, Z. INERTIA about the centroid axes (about the global axes when the
// element mass is 0).
void ELMMAS(std::int32_t option, std::int32_t& count, std::span<float, 3> centroid,
            float& mass, std::int32_t& node_count, std::span<float, 6> node_sums,
            std::span<float, 18> node_centroids, std::span<float, 3> inertia,
            std::int32_t digit, std::int32_t mark);

// Inertia forces of the element masses and translational node masses under
// the acceleration ACCEL, and their moments about the origin; every
// component summed apart by sign (0 counts as positive).
void INRSUM(std::int32_t option, std::span<const float, 3> accel,
            std::span<float, 3> positive_forces, std::span<float, 3> negative_forces,
            std::span<float, 3> positive_moments, std::span<float, 3> negative_moments);

// "ELEMENT MASS" table of the selected elements; mode 2.
void PRIEMA(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark);

// ---- load tables -------------------------------------------------------------------

// "INERTIA LOADS": gravity, rotation and complex inertia loads. KIND 0
// prints every kind, another value only that kind. MODE and THIRD unread.
void PRILGR(std::int32_t mode, std::int32_t screen, std::int32_t third,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t kind, std::int32_t lc_flag, std::int32_t lc_value);

// "NODE LOADS" / "ELEMENT LOADS", per load case ordered by the owner's
// external number. RESERVED must be 0 and FOURTH is unread. KIND 0 prints
// every kind. CAPACITY (at most the spans' sizes) bounds the heads sorted
// per load case; HEADS and KEYS are the caller's work arrays.
void PRILND(std::int32_t mode, std::int32_t screen, std::int32_t reserved, std::int32_t fourth,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t kind, std::int32_t digit, std::int32_t mark, std::int32_t lc_flag,
            std::int32_t lc_value, std::int32_t capacity, std::span<std::int32_t> heads,
            std::span<std::int32_t> keys);
void PRILEL(std::int32_t mode, std::int32_t screen, std::int32_t reserved, std::int32_t fourth,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t kind, std::int32_t digit, std::int32_t mark, std::int32_t lc_flag,
            std::int32_t lc_value, std::int32_t capacity, std::span<std::int32_t> heads,
            std::span<std::int32_t> keys);

// "LOADS OVERVIEW", one line per load case: mode 1 general, 2 nodal, 3
// elemental, 4 inertia. THIRD unread.
void PRILOV(std::int32_t mode, std::int32_t screen, std::int32_t third, std::int32_t zeros,
            std::int32_t lc_flag, std::int32_t lc_value);

// "SUM OF LOADS": mode 1 totals only, mode 2 positive, negative and total.
// RESERVED must be 0; FOURTH and STATUS are unread work words. Without a
// load-case selection a last block sums all load cases.
void PRILSM(std::int32_t mode, std::int32_t screen, std::int32_t reserved, std::int32_t fourth,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t lc_flag, std::int32_t lc_value, std::int32_t& status);

// Resultant force F and moment M about the origin of a line load between
// A1 from P1 and A2 from P2, varying linearly from Q1 to Q2. COMPLEX 0: Q1,
// Q2, F and M hold 3 reals; 1: 6 (real parts, then imaginary parts).
// STATUS 0, -1 when P1 and P2 coincide, -2 when A1 + A2 exceeds |P2 - P1|
// (F and M are then 0).
void LLDRES(std::int32_t complex, std::span<const float, 3> p1, float a1,
            std::span<const float> q1, std::span<const float, 3> p2, float a2,
            std::span<const float> q2, std::span<float> force, std::span<float> moment,
            std::int32_t& status);

// ---- data checks ---------------------------------------------------------------------

// Beam and truss elements without material or section. Sets MODE to 2;
// FORMAT and COUNT are unread.
void PRICKB(std::int32_t& mode, std::int32_t screen, std::int32_t page_length,
            std::string_view format, std::int32_t count, std::string_view letter,
            std::int32_t decimals);

// Nodes that no element uses. Sets MODE to 3 and LAST to 4.
void PRICKN(std::int32_t& mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t& last);

}  // namespace blm
