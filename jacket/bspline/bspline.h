// B-spline library BSP: intersection curves of tubes kept in the model
// database. A curve is built in two stages: the intersection tracer stores
// the points it finds in a point list (a head record and a circular two-way
// list of point records); NEWBSP fits an interpolating B-spline through them
// and stores it as a curve record with a companion parameter record. All
// other routines work on the stored curve through its database pointer, the
// curve handle (-1, NONE, when there is no curve).
//
// The library keeps no curve data between calls: a handle and the model
// database are all there is. Evaluation writes into the curve record (the
// interval hint and the derivative table of the last knot interval), so a
// curve is never evaluated from a copy.
//
// Start-up: NCMBSC, NCMBSP, BSPTOL, BSPSCL in this order; NTPBSC and NTPBSP
// define the three data types with each super element's directory (through
// the put/get layer's B-spline type seam).
//
// Internal faults put the numbered message of BSPMSG into the message buffer
// and end in the system-error reporter with the name of the routine that met
// them. The numeric routines stop the program with a short stop text
// ("SPLINT: 1") on inconsistent arguments. One fit, one trace and one search
// run at a time: the numeric routines and the searches keep working values
// of their own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "jacket/bspline/realwords.h"

namespace blm {

// ---------------------------------------------------------------------------
// Set-up, identification, messages
// ---------------------------------------------------------------------------

// Define data type 2 (point lists), resp. types 3 (curves) and 4 (parameter
// records, only when type 3 succeeded), each by NEWTYP mode 2 with a length
// and a self-pointer word and no keys. STATUS: 0 or the first failure.
void NTPBSP(std::string_view name, std::int32_t& status);
void NTPBSC(std::string_view name, std::int32_t& status);

// Record layouts for R words per REAL and P words per pointer (integer
// control parameters 131 and 132).
void NCMBSP(std::string_view name, std::int32_t r, std::int32_t p);
void NCMBSC(std::string_view name, std::int32_t r, std::int32_t p);

// The library's tolerances to their base values; BSPSCL then scales the
// length tolerance to 0.1 t and the search tolerance to 0.001 t.
void BSPTOL();
void BSPSCL(float t);

// "BSP", "B-spline library", "6.2-01", blank, blank, "10-FEB-2004"; each
// filled to its text's size.
void BSPIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

// Puts the lines of message I (-1 .. -14) into the message buffer; any other
// number is an illegal use ("INVALID MESSAGE NUMBER").
void BSPMSG(std::int32_t i);

// Library tolerances as BSPTOL/BSPSCL left them.
struct BsplineTolerances {
  float base_length = 0.001f;
  float length = 0.001f;  // TOLL
  float base_search = 1e-5f;
  float search = 1e-5f;   // TOLS
  float fraction = 0.01f;
  std::int32_t substeps = 5;  // NSUB
  float pi = 3.1415927f;
};
const BsplineTolerances& bspline_tolerances();

// Puts the library's start-up calls (NCMBSC, NCMBSP, BSPTOL, BSPSCL and the
// identification BSPIDN) into program control's seam and its type definers
// (NTPBSC, NTPBSP) into the put/get layer's B-spline type seam. Called once
// by the jacket library's install step.
void install_bspline();

// Back to the state of program start: default layouts (R = P = 1), base
// tolerances, no kept numeric state (for tests).
void reset_bspline_state();

// ---------------------------------------------------------------------------
// Point lists
// ---------------------------------------------------------------------------

// New empty point list of dimension M: both links name the head itself.
// STATUS: 0, or the database's status (the returned pointer is then what
// the database returned and nothing is written).
std::int32_t NEWBSL(bool open, std::int32_t m, std::int32_t& status);

// Critical points of the list: COUNT (0..2) and two points.
void PCPBSL(std::int32_t head, std::int32_t count, std::span<const float, 3> point1,
            std::span<const float, 3> point2);
void GCPBSL(std::int32_t head, std::int32_t& count, std::span<float, 3> point1,
            std::span<float, 3> point2);

// Number of point records and total number of derivative vectors.
void PCNBSL(std::int32_t head, std::int32_t records, std::int32_t derivatives);

// Reads the head.
void GHDBSL(std::int32_t head, std::int32_t& records, std::int32_t& derivatives, bool& open,
            std::int32_t& m, std::int32_t& forward, std::int32_t& backward);

// New point record after ANCHOR (the head or a point record): VECTORS holds
// (N+1)·M values (the point, then N derivative vectors), ORDERS the N
// derivative orders. Returns its pointer; STATUS as NEWBSL.
std::int32_t APPBSL(std::span<const float> vectors, std::int32_t m, std::int32_t n,
                    std::span<const std::int32_t> orders, std::int32_t anchor,
                    std::int32_t& status);

// Reads point RECORD: N, its (N+1)·M values into VECTORS, its N orders into
// ORDERS and its links. With KEEP_LENGTH > 0 the buffer holding the words
// KEEP_OFFSET.. stays fixed meanwhile (VECTORS may lie in it).
void GPTBSL(std::int32_t record, std::int32_t keep_offset, std::int32_t keep_length,
            std::int32_t m, RealWords vectors, std::int32_t& n, std::int32_t* orders,
            std::int32_t& forward, std::int32_t& backward);

// The two links of a point record.
void GLKBSL(std::int32_t record, std::int32_t& forward, std::int32_t& backward);

// Deletes the head and all its point records; HEAD becomes NONE.
void DELBSL(std::int32_t& head);

// ---------------------------------------------------------------------------
// Curves
// ---------------------------------------------------------------------------

// Fits a B-spline of order ORDER (lowered to the number of conditions)
// through the point list; interpolating when INTERPOLATE is non-zero.
// Natural end conditions (NO_NATURAL = 0) and derivative vectors in the
// points are not supported: they are refused as internal faults. Returns
// the curve handle; NONE with the database's STATUS when a record could not
// be made (nothing is left behind).
std::int32_t NEWBSP(std::int32_t head, std::int32_t interpolate, std::int32_t order,
                    std::int32_t no_natural, std::int32_t& status);

// Parameters of the point list's critical points on the fitted CURVE, stored
// in the curve header. When they cannot be found the failure is reported
// ("Unable to calculate intersection line"), the curve is deleted and CURVE
// becomes NONE.
void CRITBS(std::int32_t head, std::int32_t& curve);

// Header fields.
void GHDBSP(std::int32_t curve, bool& open, std::int32_t& m, std::int32_t& k, std::int32_t& n,
            float& first, float& last);
void GBSLIM(std::int32_t curve, float& first, float& last);
void GIVBSP(std::int32_t curve, std::int32_t& hint);
// Knot I (from 1).
void GKNBSP(std::int32_t curve, std::int32_t i, float& value);
void GPRBSP(std::int32_t curve, std::int32_t& parameters);
void PCRBSP(std::int32_t curve, std::int32_t count, float parameter1, float parameter2);

// Deletes a parameter record / a curve with its parameter record; the
// handle becomes NONE.
void DPRBSP(std::int32_t& parameters);
void DELBSP(std::int32_t& curve);

// ---------------------------------------------------------------------------
// Evaluation, extent, drawing
// ---------------------------------------------------------------------------

// RESULT (M values) := derivative ORDER (0: the point) of the curve at T.
// A closed curve's T is taken modulo its period.
void EVALBS(std::int32_t curve, float t, std::int32_t order, std::span<float> result);

// Parameter length from T1 to T2 along the curve (a full period for a
// closed curve when T1 = T2).
float SPANBS(std::int32_t curve, float t1, float t2);

// BOX (minimum x, y, z, then maximum x, y, z) of the points visited from T1
// to T2. UNUSED is not read. An open curve with T1 and T2 within the length
// tolerance leaves BOX untouched.
void DRAWBS(std::int32_t curve, float t1, float t2, std::int32_t unused, std::span<float, 6> box);

// Draws the curve from T1 to T2 through the picture module (MOVDRW): a move
// to the first point, then PEN for every further point.
void BSPDRW(std::int32_t curve, float t1, float t2, std::int32_t pen);

// A piece of the curve unrolled onto the cylinder of FRAME (the inverse of
// the chord's frame, handed to CYLDEV), walked from T1 to T2 in DIRECTION
// (1 or -1). PLAIN 0 corrects each abscissa by (RADIUS0 - r) · FACTOR. PEN 0
// only measures: ANGLES and AXIAL get the ranges of the unwrapped angle and
// of the axial coordinate (and MODE non-zero stores the start angle into
// REFERENCE); otherwise the developed points are drawn with PEN (MODE
// non-zero then starts within half a turn of REFERENCE). RUNNING: the
// unwrapped angle of the last point handled, in and out.
void DRWDBS(std::int32_t curve, float t1, float t2, std::int32_t direction,
            std::span<const float, 12> frame, std::int32_t plain, float radius0, float factor,
            std::int32_t mode, std::int32_t pen, float& reference, float& running,
            std::span<float, 2> angles, std::span<float, 2> axial);

// ---------------------------------------------------------------------------
// Closest approach and searches
// ---------------------------------------------------------------------------

// PARAMETER between T1 and T2 of the curve point closest to the line L1-L2,
// and FOOT, the foot of that point on the line. TOL ends the refinement.
void BSPTES(std::int32_t curve, float t1, float t2, std::span<const float, 3> l1,
            std::span<const float, 3> l2, float tol, float& parameter, std::span<float, 3> foot);

// Parameters TA of curve A (between T1 and T2) and TB of curve B (between U1
// and U2) of the closest points of the two pieces; TOL a distance, EPS the
// degeneracy threshold of the point search. An open curve A with T1 and T2
// within the length tolerance leaves TA and TB untouched.
void DISTBS(std::int32_t curve_a, float t1, float t2, std::int32_t curve_b, float u1, float u2,
            float tol, float eps, float& ta, float& tb);

// Closest point of the whole curve to POINT: its parameter and distance.
// STATUS 0, or -1 when the refinement failed (TPAR then not set).
void BSPCLP(std::int32_t curve, std::span<const float, 3> point, float tol, float den,
            float& tpar, float& dist, std::int32_t& status);

// The same within the parameter range from A to B (in the curve's direction,
// wrapping for a closed curve); the result always lies in the range and
// STATUS is always 0.
void BSPCLR(std::int32_t curve, std::span<const float, 3> point, float a, float b, float tol,
            float den, float& tpar, float& dist, std::int32_t& status);

// Squared distance from the curve point at T to the target of the search in
// progress; STATUS 0.
float BSPSQD(float t, std::int32_t& status);

// Open-curve flag of the curve.
void BSPOPN(std::int32_t curve, bool& open);

// FLAG 1 when X lies in the range from A to B (widened by TOL), else 0.
void BSPINR(std::int32_t curve, float a, float b, float x, float tol, std::int32_t& flag);

// Where C lies against the range from A to B: -1 outside, 1 within TOL of
// the start, 2 within TOL of the end (the end wins a tie), 0 inside.
void BSPPOS(std::int32_t curve, float a, float b, float c, float tol, std::int32_t& position);

}  // namespace blm
