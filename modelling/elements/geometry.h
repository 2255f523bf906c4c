// Element geometry: the one answer the whole program uses to where an
// element's flexible part begins and ends, how long it is and which way its
// local axes point.
//
// Conventions:
// - End point k of a two-node element = position of node k + the offset of
//   end k (the first three reals of the eccentricity record linked at end k,
//   element attribute 9 with node index k; zero when there is none).
// - Local axes are 9 reals, x, y, z one after the other (a 3 x 3 matrix
//   stored by columns). x runs from end 1 to end 2; z is the stored z-vector
//   at node 1 when that is a unit vector within the tolerance, otherwise the
//   default direction (DEFZVC); y = z x x.
// - Statuses are 0 on success. Nothing here asks, reports or changes the
//   model, except GLCELM, which ends the run on an internal inconsistency.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// End points of a two-node element. MODE 0: the ends of the flexible part;
// 1: the feet of the two node positions on the line through those ends;
// 2: the node positions. STATUS -1 not a two-node element (points not
// written); -2 an end's eccentricity is not of kind 1, -3 an unknown mode
// with an eccentricity present (both leave the node positions).
void ELENDP(std::int32_t element, std::int32_t mode, std::span<float, 3> point1,
            std::span<float, 3> point2, std::int32_t& status);

// The ends of the flexible part (ELENDP mode 0) whatever the kind of the end
// eccentricities: one of another kind than 1 counts with its global form
// (GLOECC, TOL for the axes of a kind-2 record; a kind that has none gives
// no offset). STATUS -1 not a two-node element.
void flexible_ends(std::int32_t element, float tol, std::span<float, 3> point1,
                   std::span<float, 3> point2, std::int32_t& status);

// |point 2 - point 1| of ELENDP in MODE; 0.0 with ELENDP's status when it
// fails.
void ELFLEN(std::int32_t element, std::int32_t mode, float& length, std::int32_t& status);

// Local axes from the node positions (TRMELM) or from the node positions
// plus the end offsets, whatever the records' kind (TRMECC). DEFLT 1 when the
// default direction was used for z. A stored z-vector is used as it is
// (neither normalised nor made perpendicular), and y is not normalised.
// STATUS -3 not a two-node element, -2 end points exactly equal, -1 no
// default direction (only with TOL >= 1/sqrt(2)).
void TRMELM(std::int32_t element, float tol, std::span<float, 9> axes, std::int32_t& deflt,
            std::int32_t& status);
void TRMECC(std::int32_t element, float tol, std::span<float, 9> axes, std::int32_t& deflt,
            std::int32_t& status);

// Eccentricity records of both ends (null pointer when none) and their full
// 6-real vectors (zeros when none).
void GELECC(std::int32_t element, std::int32_t& ecc1, std::span<float, 6> vector1,
            std::int32_t& ecc2, std::span<float, 6> vector2);

// Local system(s) of an element, 27 reals (up to three systems of 9). A
// two-node element: one system from its flexible part, y normalised. A
// three-node element: systems at end 1, the middle node and end 2 from the
// curve through its nodes (NSYS 3), or one system (NSYS 1) when a unit
// z-vector is stored at node 1 but none at node 2. Only MODE 0 exists: any
// MODE acts as 0 and REF is not used. DEFLT 1 when the z-vector at node 1 is not a unit vector
// within TOL. STATUS -3 neither two nor three nodes, -2 flexible part not
// longer than TOL, -1 no default direction. A null element, or a two-node
// element that does not have two ends, is a system error ("GLCELM").
void GLCELM(std::int32_t element, float tol, std::span<const float, 3> ref, std::int32_t mode,
            std::span<float, 27> axes, std::int32_t& nsys, std::int32_t& deflt,
            std::int32_t& status);

// Default z direction for axis X (normalised in place): the unit component
// of +Z perpendicular to X, or of +Y when X lies along Z within TOL. STATUS
// -1 when neither serves (DIRECTION then (0, 1, 0)).
void DEFZVC(std::span<float, 3> x, float tol, std::span<float, 3> direction,
            std::int32_t& status);

// NORMAL = (A/|A|) x (B/|B|), normalised and FLAG 1 when its length is not
// below TOL. FLAG 0: A or B zero (NORMAL untouched) or the short product
// left as computed.
void NRMCRS(std::span<const float, 3> a, std::span<const float, 3> b, float tol,
            std::span<float, 3> normal, std::int32_t& flag);

// NRMCRS for the callers that want C untouched unless FLAG is 1.
void CRSUNI(std::span<const float, 3> a, std::span<const float, 3> b, float bound,
            std::span<float, 3> c, std::int32_t& flag);

// Local axes for element loads: TRMECC under the name the load code uses.
void ELAXLD(std::int32_t element, float tol, std::span<float, 9> axes, std::int32_t& deflt,
            std::int32_t& status);

}  // namespace blm
