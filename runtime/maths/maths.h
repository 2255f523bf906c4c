// Maths library NUMKIT: the small numerical routines of the modeller on
// 32-bit reals.
//
// Conventions that hold for every routine here:
// - Vectors are consecutive floats, element 1 first; a point in space is 3
//   floats (x, y, z). Matrices are stored by columns with the row count as
//   leading dimension: element (i, j) of an M-row matrix is a[(i-1) + M*(j-1)].
// - All arithmetic is float, rounded after every operation, sums added in
//   ascending index order starting from 0 (the build forbids fused
//   multiply-add). Where a routine works in double it says so.
// - A count below 1 means an empty vector or matrix; the routines then do
//   what their comment says and never fail.
// - Nothing allocates and nothing keeps state from one call to the next.
// - Logical results are std::int32_t 1 (true) or 0 (false).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace blm {

// Library identification: tag, description, version, two blank texts, date;
// each copied into the caller's text, blank-padded or cut to its size().
void NUMIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date);

// V rounded once to a 32-bit real; a value beyond its range becomes an
// infinity of its sign (what the callers name as an overflow).
float round_to_float(double v);

// ---- Vectors -------------------------------------------------------------

// S = sum of a(i)*b(i); 0 for N < 1.
void VECDOT(const float* a, const float* b, std::int32_t n, float& s);
// C = A x B (3-vectors); C may be A or B.
void VECCRS(const float* a, const float* b, float* c);
// Lengths: float steps while the sum of squares is a normal float; where it
// overflows or underflows, in double, rounded once (so a length that fits a
// 32-bit real is one, and only one that does not is an infinity).
// Y = X / |X|; a zero vector (or N < 1) is copied unchanged. Y may be X.
void VECNRM(const float* x, std::int32_t n, float* y);
// |X|; 0 for N < 1.
float VECLEN(std::int32_t n, const float* x);
// |A - B|, the distance of two points; 0 for N < 1.
float VECDST(std::int32_t n, const float* a, const float* b);
// C = A + B, C = A - B, B = S*A element by element (outputs may alias inputs).
void VECADD(const float* a, const float* b, std::int32_t n, float* c);
void VECSUB(const float* a, const float* b, std::int32_t n, float* c);
void VECSCL(const float* a, float s, std::int32_t n, float* b);
// Every element set to VAL.
void VECFLR(std::int32_t n, float val, float* v);
void VECFLI(std::int32_t n, std::int32_t ival, std::int32_t* iv);

// ---- Matrices ------------------------------------------------------------

// C (MxN) = A (MxK) * B (KxN). C must not share storage with A or B.
// M < 1 or N < 1: nothing written; K < 1: C becomes zero.
void MATMUL(const float* a, const float* b, float* c, std::int32_t m,
            std::int32_t k, std::int32_t n);
// B = A (MxN).
void MATCPY(const float* a, float* b, std::int32_t m, std::int32_t n);
// A = the MxN unit matrix (for 3x4: an identity transformation).
void MATZER(float* a, std::int32_t m, std::int32_t n);
// Transposes the NxN matrix A in place.
void MATTRP(float* a, std::int32_t n);
// B = S*A (MxN); B may be A.
void MATSCL(float s, const float* a, std::int32_t m, std::int32_t n, float* b);

// ---- Scalars -------------------------------------------------------------

// X brought into the periodic interval [A, B) (the caller ensures A < B).
// A value whole periods below A gives exactly A, never B.
float RNGWRP(float x, float a, float b);
// Y = a tidy scale value at or above X: a power of ten times one of the steps
// 1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4, 5, 6, 7, 7.5, 8, 9, 10. X < 1: Y = -1.
void RNDNIC(float x, float& y);

// ---- Linear equations ----------------------------------------------------
// IERR: 0 success, -1 order below 1, -2 singular (an exactly zero pivot).
// Rows are never exchanged in storage: row k of the permuted matrix is the
// stored row IP(k) (IP holds 1-based row numbers).

// LU factorisation of A (NxN) in place with partial pivoting.
void MATLUF(float* a, std::int32_t* ip, std::int32_t n, std::int32_t& ierr);
// Solves A*x = B with the factors of MATLUF. Component k of the solution is
// stored at X(IP(k)). X may be the same array as B.
void MATLUS(const float* a, const std::int32_t* ip, std::int32_t n, float* x,
            const float* b, std::int32_t& ierr);
// AINV = inverse of A. A is unchanged and may be AINV. W: N x (N+2) work
// matrix; IP: N work integers. On failure AINV is left as it was.
void MATINV(const float* a, std::int32_t n, float* ainv, float* w,
            std::int32_t* ip, std::int32_t& ierr);
// DET = determinant of A (0 when N < 1 or A is singular). W (NxN) receives
// the factors; IP is left holding 1..N.
void MATDET(const float* a, std::int32_t n, float* w, std::int32_t* ip,
            float& det);

// ---- Points, lines and planes ----------------------------------------------
// A line is given by two points, parameter 0 at the first, 1 at the second.
// A plane is its normal n followed by the constant c of n.x = c.

// Foot F of P on the line A-B, its distance D from P and its parameter T
// (not limited to [0, 1]). A = B gives T = 0 and F = A.
void PRJLIN(const float* p, const float* a, const float* b, std::int32_t n,
            float* f, float& d, float& t);
// Unit-normal plane through three points (normal along (P3-P1) x (P2-P1)).
// TOLD: coincidence tolerance; TOLS: smallest sine of the angle between two
// edges. ISTAT 1 found, 0 not found (PLANE then zero).
void PLN3PT(const float* p1, const float* p2, const float* p3, float told,
            float tols, std::int32_t& istat, float* plane);
// Foot F of P on the plane (N normal components + constant), distance
// D >= 0, SIDE +1 when P lies on the side the normal points to (or on the
// plane), else -1. The caller ensures a non-zero normal.
void PRJPLN(const float* p, const float* plane, std::int32_t n, float* f,
            float& d, std::int32_t& side);
// Intersection X of the line A-B with a plane (3-D) and its parameter T.
// TOLA: smallest |cosine| between line and normal. ISTAT 1 found; 0 parallel
// and off the plane; 2 lying in the plane within TOLD (X = 0, T = 0 for 0, 2).
void LINPLN(const float* plane, const float* a, const float* b, float told,
            float tola, std::int32_t& istat, float* x, float& t);
// 1 when the lines A1-A2 and B1-B2 are parallel within the angle TOLA
// (radians; antiparallel counts). ISTAT 0, or -1 line A degenerate (length
// <= TOLL), -2 line B, -3 both; the result is then 0. Computed in double.
std::int32_t LLPRLL(const float* a1, const float* a2, const float* b1,
                    const float* b2, std::int32_t n, float toll, float tola,
                    std::int32_t& istat);
// Parameters S on A1-A2 and T on B1-B2 of the closest points of two lines.
// ISTAT 0 found, -1 parallel, -2 line A degenerate, -3 line B, -4 both;
// S and T untouched on failure.
void LLPARM(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float toll, float tola, float& s,
            float& t, std::int32_t& istat);
// LLPARM with TOLL = 0.
void LLPAR0(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float tola, float& s, float& t,
            std::int32_t& istat);
// The closest points PA, PB, their distance DIST and INSIDE (1 when both lie
// within their segments, ends included). ISTAT as LLPARM; on failure PA, PB,
// DIST and INSIDE are untouched.
void LLCLOS(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float toll, float tola, float* pa,
            float* pb, float& dist, std::int32_t& inside, std::int32_t& istat);
// LLCLOS with TOLL = 0.
void LLCLO0(const float* a1, const float* a2, const float* b1,
            const float* b2, std::int32_t n, float tola, float* pa, float* pb,
            float& dist, std::int32_t& inside, std::int32_t& istat);

// ---- Rotations and transformations -----------------------------------------
// A transformation is 3 x 3 (rotation) or 3 x 4 (rotation, then translation
// column); a point x maps to R*x + t.

// R (MxN) = rotation about axis IAXIS (1..3) by ANGDEG degrees, zero fourth
// column for N = 4. ISTAT 0; -1 when M != 3 or N not 3 or 4; -2 bad axis.
// R is zeroed first in every case.
void ROTAXM(float* r, std::int32_t m, std::int32_t n, std::int32_t iaxis,
            float angdeg, std::int32_t& istat);
// R (MxN) = mirror about axis IAXIS. ISTAT as ROTAXM; R untouched on error.
void MIRMAT(float* r, std::int32_t m, std::int32_t n, std::int32_t iaxis,
            std::int32_t& istat);
// LORT = 1 when Q (NxN) is orthonormal within TOL (squared column lengths and
// column dot products; a deviation equal to TOL passes).
void MATORT(const float* q, std::int32_t n, float tol, std::int32_t& lort);
// TI = inverse of the 3x4 transformation T (TI must not be T). A rigid T gets
// the transposed rotation and -R^T t. A rotation part that is not
// orthonormal (within 0.001) is reported: ISTAT -3, and TI receives the
// exact inverse of the affine map; a singular rotation part gives ISTAT -2
// and TI zero. ISTAT 0 otherwise.
void TRFINV(const float* t, float* ti, std::int32_t& istat);
// As above; a non-zero status is reported through the message buffer as a
// warning (severity 3).
void TRFINV(const float* t, float* ti);
// Decodes the rotation part of T (MxN, 3x3 or 3x4) into MIRROR (1 when it
// holds a reflection), the angles in degrees for rotation order IORDER
// (1 XYZ, 2 ZXY, 3 YZX, 4 XZY, 5 YXZ, 6 ZYX: the sequence of rotations about
// the fixed axes, first to last) and DET of the 3x3 part. TOLORT: the
// orthonormality tolerance; TOLANG: degrees from +-90 that count as gimbal
// lock. ISTAT 0, -1 bad dimensions, -3 not orthonormal, -4 bad order; the
// angles are untouched on failure.
void TRFDEC(const float* t, std::int32_t m, std::int32_t n,
            std::int32_t iorder, float tolort, float tolang,
            std::int32_t& mirror, float& angx, float& angy, float& angz,
            float& det, std::int32_t& istat);

// ---- Extremum search by parabolic interpolation ----------------------------
// F(XV, ISTAT) returns the function value at XV; setting ISTAT non-zero stops
// the search, which then returns that status at once.
using ParabolaFunction = std::function<float(const float& xv, std::int32_t& istat)>;

// Stationary point of F near [A, X]. On entry X is the other end B of the
// interval; on return the stationary point, FX = F(X) and LMIN = 1 when it is
// a minimum. TOLX: abscissa tolerance; TOLD: below this |b - a| the samples
// count as collinear. ISTAT 0 found, -1 linear (no stationary point), -2
// empty interval or 31 steps spent, other values from F. A function flat over
// the bracket gives the middle sample as the point.
void STAPAR(const ParabolaFunction& f, float a, float& x, float& fx,
            float tolx, float told, std::int32_t& lmin, std::int32_t& istat);
// Minimum (LMIN non-zero) or maximum (LMIN 0) of F, shifting the interval
// towards it when a parabola opens the wrong way; at most 50 steps.
// Arguments and statuses as STAPAR.
void EXTPAR(const ParabolaFunction& f, float a, float& x, float& fx,
            float tolx, float told, std::int32_t lmin, std::int32_t& istat);

// ---- Element surface normals -----------------------------------------------

// For every node of side ISIDE of an element of type ITYP (for a surface
// element: of the element itself), VN(node) = SCALE(node) * the unit surface
// normal there. XYZ: 3 floats per local node (node 1 first); SCALE: one per
// node; VN: 3 per node, only the side's nodes are written. The element-type
// tables are reached through the element-type seam (element_seam.h). An
// undefined type or side is reported as a warning and nothing is written; a
// node the tables give no surface definition for gets a zero normal and a
// warning.
void ELSNRM(std::int32_t ityp, std::int32_t iside, const float* xyz,
            const float* scale, float* vn);

}  // namespace blm
