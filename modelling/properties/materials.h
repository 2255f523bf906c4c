// Materials: the PROPERTY MATERIAL and CHANGE MATERIAL handler and the
// dialogs that fill a material's REAL values.
//
// A material record is a number (its key, 1 to integer control parameter
// 118), a kind and a fixed count of REAL values per kind:
//   kind  1 LINEAR-ELASTIC     5: E, Poisson's ratio, density, specific
//                                 damping, thermal expansion
//   kind 13 AXIAL-SPRING       1: spring coefficient
//   kind 14 AXIAL-DAMPER       1: damping coefficient
//   kind 15 SPRING-TO-GROUND  23: form (-1 stiffness, 1 flexibility), n,
//                                 then the n x n symmetric matrix
//   kind 16 DAMPER-TO-GROUND  23: 0, n, then the n x n damping matrix
//   kind 31 SHIM-ELEMENT      81: 1, n1, n2, then the (n1+n2) square matrix
//   kind 32 GENERAL-SPRING    81: 2, n1, n2, then the (n1+n2) square matrix
// A symmetric matrix of order N is held as its lower triangle column by
// column: M(1,1), M(2,1) ... M(N,1), M(2,2), M(3,2) ... M(N,N).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Room of the material handler's working vector: the largest count.
inline constexpr std::int32_t kMaterialValues = 81;

// PROPERTY MATERIAL (CHANGE 0) or CHANGE MATERIAL (CHANGE non-zero): defines
// or changes materials one after the other until END or an abort. STATUS
// receives the status of a failed record creation, which ends the handler.
void MATECM(std::int32_t& CHANGE, std::int32_t& STATUS);

// The dialogs. DATA holds the values (at least the kind's count); with MODE
// non-zero (a change) it holds the material's current values, which serve as
// defaults. COUNT is not used. Each returns at once on an abort (TRMNAT);
// the caller then stores nothing.
//
// LINEAR-ELASTIC: the five values, written only when all five were given.
void LININP(std::span<float> DATA, std::int32_t COUNT, std::int32_t MODE);
// To-ground matrix: KIND 1 stiffness, 2 flexibility, 3 damping. Value 1 the
// form, 2 the number of degrees of freedom n, from 3 the matrix.
void GSPINP(std::int32_t KIND, std::span<float> DATA, std::int32_t COUNT, std::int32_t MODE);
// Two-noded material: KIND 1 shim, 2 general spring. Value 1 the kind, 2 and
// 3 the degrees of freedom of the two nodes, from 4 the matrix.
void SHMINP(std::int32_t KIND, std::span<float> DATA, std::int32_t COUNT, std::int32_t MODE);

// The same dialogs under the names the element and material commands also
// know them by.
inline void ELSINP(std::span<float> DATA, std::int32_t COUNT, std::int32_t MODE) {
  LININP(DATA, COUNT, MODE);
}
inline void GRDINP(std::int32_t FORM, std::span<float> DATA, std::int32_t COUNT,
                   std::int32_t MODE) {
  GSPINP(FORM, DATA, COUNT, MODE);
}
inline void TWOINP(std::int32_t FORM, std::span<float> DATA, std::int32_t COUNT,
                   std::int32_t MODE) {
  SHMINP(FORM, DATA, COUNT, MODE);
}

}  // namespace blm
