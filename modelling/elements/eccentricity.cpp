// Eccentricity records at element ends: global offsets, storing both ends'
// vectors, the far end of an aligned chain, and the z-vector upkeep.
#include "modelling/elements/eccentricity.h"

#include <algorithm>
#include <array>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment_support.h"
#include "modelling/elements/eccentricity_support.h"
#include "modelling/elements/geometry.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// RESULT(j) = sum over i of V(i) M(i, j): the stored vector as a row times
// the 3 x 3 matrix M (stored by columns), i.e. its components along M's axes.
void row_times(std::span<const float, 6> v, const float* m, std::span<float, 3> result) {
  for (std::size_t j = 0; j < 3; ++j) {
    float s = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) s = s + v[i] * m[i + 3 * j];
    result[j] = s;
  }
}

// A record that refers to what is not there: message CODE of the writer's
// catalogue with the record number.
void report_missing_reference(std::int32_t code, std::int32_t number) {
  upper_seam().WRIMSG(code);
  MSGINT(number);
  MSGUSE(2);
}

// The number after the highest eccentricity number (1 when there is none).
std::int32_t next_eccentricity_number() {
  std::int32_t count = 0;
  NUMECC(count);
  if (count == 0) return 1;
  std::int32_t last = NONEPT();
  GSQECC(count, last);
  std::int32_t number = 0, kind = 0, link1 = 0, link2 = 0;
  std::array<float, 6> v{};
  GECCP(last, number, kind, link1, link2, v);
  return number + 1;
}

}  // namespace

std::int32_t store_end_eccentricity(std::int32_t element, std::int32_t end,
                                    std::span<const float, 6> vector) {
  std::int32_t ecc = NONEPT();
  GELIP(element, end, 9, ecc);
  if (ecc != NONEPT()) {
    std::int32_t number = 0, kind = 0, link1 = 0, link2 = 0;
    std::array<float, 6> old{};
    GECCP(ecc, number, kind, link1, link2, old);
    PECCP(ecc, number, kind, link1, link2, vector);
    return 0;
  }
  std::int32_t status = 0;
  NEWECC(next_eccentricity_number(), 1, NONEPT(), NONEPT(), vector, ecc, status);
  if (status != 0) return status;
  PELIP(element, end, 9, ecc);
  return 0;
}

void PELECC(std::int32_t element, std::span<const float, 6> vector1,
            std::span<const float, 6> vector2) {
  for (std::int32_t end = 1; end <= 2; ++end) {
    const std::int32_t status = store_end_eccentricity(element, end, end == 1 ? vector1 : vector2);
    if (status < 0) MSGSYS("PELECC");
    if (status > 0) return;
  }
}

void GLOECC(std::int32_t ecc, float tol, std::span<float, 3> vector) {
  std::fill(vector.begin(), vector.end(), 0.0f);
  if (ecc == NONEPT()) return;
  std::int32_t number = 0, kind = 0, element = NONEPT(), transformation = NONEPT();
  std::array<float, 6> v{};
  GECCP(ecc, number, kind, element, transformation, v);
  if (kind == 1) {
    std::copy(v.begin(), v.begin() + 3, vector.begin());
  } else if (kind == 3) {
    if (transformation == NONEPT()) {
      report_missing_reference(-29, number);
      return;
    }
    std::int32_t tnumber = 0;
    std::array<float, 12> t{};
    GTRNP(transformation, tnumber, t);
    row_times(v, t.data(), vector);
  } else if (kind == 2) {
    if (element == NONEPT()) {
      report_missing_reference(-28, number);
      return;
    }
    std::array<float, 9> axes{};
    std::int32_t deflt = 0, status = 0;
    TRMELM(element, tol, axes, deflt, status);
    if (status != 0) {
      // Without axes the offset cannot be turned: no offset, and the user
      // is told which element lacks them.
      std::int32_t extno = 0;
      GELIDT(element, 206, extno);
      BLMMSG(-213);
      MSGINT(extno);
      MSGUSE(2);
      return;
    }
    row_times(v, axes.data(), vector);
  }
  // Other kinds (the interface-file reader's) have no global form here: no
  // offset.
}

void ALIEND(std::int32_t element, std::int32_t& end_element, std::int32_t& end_node,
            std::int32_t& flag) {
  end_element = NONEPT();
  end_node = NONEPT();
  flag = 0;
  if (element == NONEPT()) return;
  const bool at1 = align::has_partner(align::get_link(element, 1).partner);
  const bool at2 = align::has_partner(align::get_link(element, 2).partner);
  if (at1 && at2) {
    flag = -1;
    return;
  }
  if (!at1 && !at2) {
    end_element = element;
    flag = 1;
    return;
  }
  std::int32_t previous = element;
  std::int32_t current = align::get_link(element, at1 ? 1 : 2).partner;
  // A chain visits each element once; more steps mean links that loop.
  std::int32_t steps = 0;
  NUMEL(steps);
  for (;;) {
    const std::int32_t p1 = align::get_link(current, 1).partner;
    const std::int32_t p2 = align::get_link(current, 2).partner;
    if (!align::has_partner(p1) || !align::has_partner(p2)) break;
    const std::int32_t next = p1 != previous ? p1 : p2;
    if (next == previous || --steps < 0) {
      flag = -1;
      return;
    }
    previous = current;
    current = next;
  }
  std::int32_t n1 = NONEPT(), n2 = NONEPT();
  align::end_nodes(current, n1, n2);
  end_element = current;
  end_node = !align::has_partner(align::get_link(current, 2).partner) ? n2 : n1;
}

void ZVECUP(std::int32_t& element, std::int32_t& status) {
  float unit_tol = 0.0f, angle_tol = 0.0f;
  GETR(ctl::kUnitVectorTolerance, unit_tol);
  GETR(ctl::kAngleTolerance, angle_tol);
  status = 1;
  const bool walk = element == NONEPT();
  if (walk) GELFST(element);
  while (element != NONEPT()) {
    std::int32_t type = 0;
    GELIDT(element, 207, type);
    if (type == 15 || type == 10) {
      const std::array<float, 3> none{};
      std::array<float, 27> axes{};
      std::int32_t nsys = 0, deflt = 0, st = 0;
      GLCELM(element, unit_tol, none, 0, axes, nsys, deflt, st);
      std::int32_t orthonormal = 0;
      if (walk && deflt == 0) MATORT(axes.data(), 3, unit_tol, orthonormal);
      if (deflt == 0 && orthonormal == 0) {
        std::array<float, 3> p1{}, p2{};
        flexible_ends(element, unit_tol, p1, p2, st);
        if (st != 0) MSGSYS("ZVECUP");
        std::array<float, 3> d{};
        VECSUB(p2.data(), p1.data(), 3, d.data());
        const std::array<float, 3> z{axes[6], axes[7], axes[8]};
        std::array<float, 3> n{}, zp{};
        std::int32_t flag = 0;
        NRMCRS(d, z, angle_tol, n, flag);
        if (flag != 0) {
          NRMCRS(n, d, angle_tol, zp, flag);
          std::int32_t nnod = 0;
          GELIDT(element, 209, nnod);
          for (std::int32_t k = 1; k <= nnod; ++k) PELZVC(element, k, zp);
        }
      }
    }
    if (!walk) return;
    GELNXT(element, element);
  }
}

}  // namespace blm
