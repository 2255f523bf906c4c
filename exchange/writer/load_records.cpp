// Load records of the interface file: whole-structure loads (WGRAV), node
// loads (WNLOAD) and element loads (WELOAD), and the conversion between a
// point load on a beam and a short uniform load (CNVPTL).
//
// Every value written is global: loads stored in an element's axes or a
// transformation's axes are turned by the row-vector product with the axis
// matrix, and amplitude/phase pairs become real and imaginary parts before
// the node's degrees of freedom are picked out.
#include "exchange/writer/load_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "control/cmdinput/cmdinput.h"
#include "exchange/writer/loads_sets_common.h"
#include "exchange/writer/node_records.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/loads.h"
#include "modeldb/putget/nodes.h"
#include "modeldb/putget/properties.h"
#include "modelling/elements/geometry.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

constexpr std::int32_t kNone = NONEPT();

// Fraction of the beam length over which a point load is spread.
constexpr float kPointLoadFraction = 0.01f;

// Rounding allowance of CNVPTL, relative to the element length: a few units
// in the last place of a 32-bit real.
constexpr double kFitSlack = 1.0e-6;

// Complex value form of a load (its integer 1): 0 real, 1 real and
// imaginary parts, 2 and 3 amplitude and phase (degrees, radians).
struct ValueForm {
  std::int32_t flag = 0;     // complex flag written: 0 or 1
  bool polar = false;        // amplitude and phase to be converted
  bool degrees = false;
};

ValueForm value_form(std::int32_t code, std::string_view routine) {
  switch (code) {
    case 0: return {0, false, false};
    case 1: return {1, false, false};
    case 2: return {1, true, true};
    case 3: return {1, true, false};
    default: MSGSYS(routine);
  }
}

// The phase in radians; degrees go through the old constant pi/4.
float phase_radians(float p, bool degrees) {
  if (!degrees) return p;
  const float q = p * 4.0f;
  const float r = q * 0.7853982f;
  return r / 180.0f;
}

// For k = 1..M: amplitude V(k) and phase V(M + k) become V(k) = A cos p and
// V(M + k) = A sin p.
void polar_to_parts(float* v, std::int32_t m, bool degrees) {
  for (std::int32_t k = 0; k < m; ++k) {
    const float a = v[k];
    const float p = phase_radians(v[m + k], degrees);
    v[k] = a * std::cos(p);
    v[m + k] = a * std::sin(p);
  }
}

// The triple at V times the 3 x 3 matrix M (by columns) as a row vector.
void turn_triple(float* v, const float* m) {
  float row[3] = {v[0], v[1], v[2]};
  MATMUL(row, m, v, 1, 3, 3);
}

// Axis matrix of a load given in an element's axes (SYSTEM 2) or a
// transformation's axes (SYSTEM 3); a missing reference ends the run as a
// system error of ROUTINE. An element whose axes cannot be formed (its
// ends were moved onto each other after the load was given) is named, and
// STATUS set: the load cannot be written.
std::array<float, 9> load_axes(std::int32_t system, std::int32_t element,
                               std::int32_t transformation, float tolerance,
                               std::string_view routine, std::int32_t& status) {
  std::array<float, 9> m{};
  if (system == 2) {
    if (element == kNone) MSGSYS(routine);
    std::int32_t deflt = 0, formed = 0;
    TRMELM(element, tolerance, m, deflt, formed);
    if (formed != 0) {
      element_axes_message(element);
      MSGPUT("A LOAD IN ITS AXES CAN NOT BE WRITTEN");
      MSGUSE(4);
      status = -1;
    }
  } else {
    if (transformation == kNone) MSGSYS(routine);
    std::array<float, 12> t{};
    std::int32_t number = 0;
    GTRNP(transformation, number, t);
    std::copy_n(t.begin(), 9, m.begin());
  }
  return m;
}

// The record must fit the writer's value buffer.
void check_fits(std::int32_t count, std::span<float> values, std::string_view routine) {
  if (count < 0 || static_cast<std::size_t>(count) > values.size())
    wrl::bad_load_data(routine);
}

// --- whole-structure loads -------------------------------------------------------------

// "BNACCLO" of every node off the axis of a rotation load.
bool write_rotation(std::span<float> values, std::int32_t lcnum, const wrl::LoadArrays& a,
                    std::int32_t dimension, std::int32_t unit, std::int32_t form,
                    std::int32_t& cards, std::int32_t& status) {
  if (a.ints[0] != 0 || a.nr < 7 || a.nr > static_cast<std::int32_t>(a.reals.size()))
    MSGSYS("WGRAV");
  const float t0 = SMLREA();
  const float* axis_a = &a.reals[0];
  const float* axis_b = &a.reals[3];
  const float w = a.reals[6];
  const float alpha = a.nr >= 8 ? a.reals[7] : 0.0f;
  const float w2 = w * w;
  float e[3];
  VECSUB(axis_b, axis_a, 3, e);
  const auto beyond = [t0](const float* v) {
    return std::fabs(v[0]) > t0 || std::fabs(v[1]) > t0 || std::fabs(v[2]) > t0;
  };

  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  for (std::int32_t i = 1; i <= nodes; ++i) {
    std::int32_t node = kNone;
    GSQNOD(i, node);
    if (node == kNone) continue;
    std::array<float, 3> x{};
    GNODXZ(node, x);
    float foot[3], d = 0.0f, t = 0.0f;
    PRJLIN(x.data(), axis_a, axis_b, 3, foot, d, t);
    float r[3];
    VECSUB(foot, x.data(), 3, r);
    if (!beyond(r)) continue;  // on the axis
    float h[3];
    VECCRS(r, e, h);
    if (!beyond(h)) continue;
    VECNRM(h, 3, h);
    const float ad = alpha * d;
    float acc[3];
    for (int k = 0; k < 3; ++k) {
      const float radial = w2 * r[k];
      const float tangential = ad * h[k];
      acc[k] = radial + tangential;
    }

    std::int32_t boundary = kNone, dependency = kNone, ndof = 0, internal = 0;
    std::array<std::int32_t, 6> codes{};
    WNDDOF(node, dimension, boundary, codes, dependency, ndof);
    GNODID(node, 201, internal);
    values[0] = static_cast<float>(lcnum);
    values[1] = values[2] = values[3] = 0.0f;
    values[4] = static_cast<float>(internal);
    values[5] = static_cast<float>(ndof);
    std::int32_t n = 6;
    for (std::size_t k = 0; k < 6; ++k)
      if (codes[k] != -1) values[static_cast<std::size_t>(n++)] = k < 3 ? acc[k] : 0.0f;
    if (!wrl::put_record("BNACCLO", values, n, unit, form, cards, status)) return false;
  }
  return true;
}

}  // namespace

void WGRAV(std::span<float> values, std::int32_t length, std::int32_t dimension,
           std::int32_t unit, std::int32_t nidx, std::span<std::int32_t> index, std::int32_t form,
           std::int32_t& cards, std::int32_t& status) {
  wrl::check_index_length(nidx, index, "WGRAV");
  check_fits(20, values, "WGRAV");
  std::int32_t cases = 0;
  CNTLOD(213, cases);
  for (std::int32_t c = 1; c <= cases; ++c) {
    std::int32_t lc = kNone, head = kNone, lcnum = 0;
    GSQLCA(c, lc);
    if (lc == kNone) continue;
    GLCAIP(lc, 51, head);
    if (head == kNone) continue;
    GLCADT(lc, 218, lcnum);
    bool seen[5] = {};
    std::int32_t load = kNone;
    for (GIPLDF(head, load); load != kNone; GLODNX(load, load)) {
      GLODIX(load, nidx, index.data());
      const std::int32_t kind = index[0];
      if (kind < 1 || kind > 4 || seen[kind]) MSGSYS("WGRAV");
      seen[kind] = true;
      const wrl::LoadArrays a = wrl::read_load_arrays(load, 2, length - 1);

      if (kind == 4) {
        if (!write_rotation(values, lcnum, a, dimension, unit, form, cards, status)) return;
        continue;
      }
      values[0] = static_cast<float>(lcnum);
      std::int32_t n = 0;
      if (kind == 1) {
        values[1] = values[2] = 0.0f;
        values[3] = static_cast<float>(a.ints[1]);
        std::copy_n(a.reals.begin(), 3, values.begin() + 4);
        n = 7;
      } else {
        // Rigid-body acceleration or velocity: the last three reals, then
        // reals 1-6 and, for real and imaginary parts, reals 7-12.
        const std::int32_t complex = a.ints[0];
        const std::int32_t r = a.nr;
        if (complex == 1 ? r != 15 : r < 9) MSGSYS("WGRAV");
        if (r > static_cast<std::int32_t>(a.reals.size())) MSGSYS("WGRAV");
        values[1] = 0.0f;
        values[2] = static_cast<float>(complex);
        values[3] = 0.0f;
        for (std::int32_t k = 0; k < 3; ++k)
          values[static_cast<std::size_t>(4 + k)] = a.reals[static_cast<std::size_t>(r - 3 + k)];
        values[7] = 0.0f;
        n = complex == 1 ? 20 : 14;
        std::copy_n(a.reals.begin(), n - 8, values.begin() + 8);
      }
      if (!wrl::put_record(kind == 1 ? "BGRAV" : kind == 2 ? "BRIGAC" : "BRIGVE", values, n,
                           unit, form, cards, status))
        return;
    }
  }
}

// --- node loads ---------------------------------------------------------------------------

namespace {

// Node-load records by load kind: the record name and the number of
// integers the load holds; kinds without a record are skipped.
struct NodeRecord {
  std::int32_t kind;
  const char* name;
  std::int32_t ints;
};
constexpr NodeRecord kNodeRecords[] = {
    {1, "BNDISPL", 2}, {3, "BNLOAD", 1}, {4, "BNACCLO", 2}, {5, "BNTEMP", 2}};

const NodeRecord* node_record(std::int32_t kind) {
  for (const NodeRecord& r : kNodeRecords)
    if (r.kind == kind) return &r;
  return nullptr;
}

// The node a head belongs to, with what its records need.
struct LoadedNode {
  std::int32_t internal = 0;
  std::int32_t ndof = 0;
  std::array<std::int32_t, 6> codes{};
  bool transformed = false;
  std::array<float, 9> axes{};
};

LoadedNode loaded_node(std::int32_t node, std::int32_t dimension) {
  LoadedNode n;
  std::int32_t boundary = kNone, dependency = kNone, transformation = kNone;
  GNODID(node, 201, n.internal);
  WNDDOF(node, dimension, boundary, n.codes, dependency, n.ndof);
  GNODIP(node, 0, 3, transformation);
  if (transformation != kNone) {
    std::array<float, 12> t{};
    std::int32_t number = 0;
    GTRNP(transformation, number, t);
    std::copy_n(t.begin(), 9, n.axes.begin());
    n.transformed = true;
  }
  return n;
}

}  // namespace

void WNLOAD(std::span<float> values, std::int32_t length, float tolerance,
            std::int32_t dimension, std::int32_t unit, std::int32_t nidx,
            std::span<std::int32_t> index, std::int32_t form, std::int32_t& status) {
  wrl::check_index_length(nidx, index, "WNLOAD");
  check_fits(18, values, "WNLOAD");
  std::int32_t cards = 0;  // the node-load records are not counted
  std::int32_t cases = 0;
  CNTLOD(213, cases);
  for (std::int32_t c = 1; c <= cases; ++c) {
    if (TRMNAT() != 0) return;
    std::int32_t lc = kNone, head = kNone, lcnum = 0;
    GSQLCA(c, lc);
    if (lc == kNone) continue;
    GLCAIP(lc, 52, head);
    if (head == kNone) continue;
    GLCADT(lc, 218, lcnum);
    for (; head != kNone; GLHDIP(head, 16, head)) {
      std::int32_t node = kNone;
      GLHDIP(head, 20, node);
      const LoadedNode n = loaded_node(node, dimension);
      std::int32_t load = kNone;
      for (GIPLDF(head, load); load != kNone; GLODNX(load, load)) {
        if (TRMNAT() != 0) return;
        GLODIX(load, nidx, index.data());
        const NodeRecord* rec = node_record(index[0]);
        if (rec == nullptr) continue;
        const wrl::LoadArrays a = wrl::read_load_arrays(load, 2, length - 1);
        // The load's own counts and axes must fit the kind its index key
        // gives it.
        if (a.ni != rec->ints) wrl::damaged_load_data("WNLOAD");
        if (a.nr != 6 && a.nr != 12) wrl::damaged_load_data("WNLOAD");
        const ValueForm vf = value_form(a.ints[0], "WNLOAD");

        values[0] = static_cast<float>(lcnum);
        values[1] = rec->kind == 3 ? 0.0f : static_cast<float>(a.ints[1]);
        values[2] = static_cast<float>(vf.flag);
        values[3] = 0.0f;
        values[4] = static_cast<float>(n.internal);
        values[5] = static_cast<float>(n.ndof);
        float* v = &values[6];  // field 7 on: six real parts, six second parts
        std::copy_n(a.reals.begin(), 12, v);

        std::int32_t system = 0, element = kNone, transformation = kNone;
        GLODIT(load, system, element, transformation);
        if (system == 2 || system == 3) {
          if (rec->kind != 1 && rec->kind != 3) wrl::damaged_load_data("WNLOAD");
          const std::array<float, 9> m =
              load_axes(system, element, transformation, tolerance, "WNLOAD", status);
          if (status != 0) return;
          // Forces and moments (or translations and rotations) alike; the
          // second part only when it holds components, not phases.
          turn_triple(v, m.data());
          turn_triple(v + 3, m.data());
          if (a.ints[0] == 1) {
            turn_triple(v + 6, m.data());
            turn_triple(v + 9, m.data());
          }
        }
        if (vf.polar) polar_to_parts(v, 6, vf.degrees);
        if (rec->kind == 1 && n.transformed)
          for (std::int32_t t = 0; t < (a.nr + 2) / 3; ++t) turn_triple(v + 3 * t, n.axes.data());

        // The values of the node's existing degrees of freedom, part by part.
        std::int32_t used = 0;
        for (std::int32_t part = 0; part <= vf.flag; ++part)
          for (std::size_t d = 0; d < 6; ++d)
            if (n.codes[d] != -1) v[used++] = v[6 * part + static_cast<std::int32_t>(d)];
        if (!wrl::put_record(rec->name, values, 6 + used, unit, form, cards, status)) return;
      }
    }
  }
}

// --- element loads --------------------------------------------------------------------------

namespace {

// Message -30 or -31 for a beam load that does not fit its element.
void report_misfit(std::int32_t message, std::int32_t lcnum, std::int32_t element,
                   std::int32_t index) {
  WRIMSG(message);
  MSGINT(lcnum);
  MSGINT(element);
  MSGINT(index);
  MSGUSE(2);
}

// The point load of a "BELOAD1" at its position as a uniform load over a
// hundredth of the element: distances into FIELDS 6 and 7, intensities at
// both ends into reals 3-8 (and, with real and imaginary parts, the
// imaginary point load of reals 9-11 into reals 9-14). False when it does
// not fit.
bool spread_point_load(std::span<float> values, std::vector<float>& reals, float length,
                       bool imaginary) {
  float l = length;
  float x = reals[0];
  std::array<float, 3> p = {reals[2], reals[3], reals[4]};
  std::array<float, 2> ab{};
  std::array<float, 6> q{};
  std::int32_t status = 0;
  CNVPTL(1, kPointLoadFraction, l, x, p, ab, q, status);
  if (status != 0) return false;
  values[5] = ab[0];
  values[6] = ab[1];
  std::copy(q.begin(), q.end(), reals.begin() + 2);
  if (imaginary) {
    p = {reals[8], reals[9], reals[10]};
    CNVPTL(1, kPointLoadFraction, l, x, p, ab, q, status);
    if (status != 0) return false;
    std::copy(q.begin(), q.end(), reals.begin() + 8);
  } else {
    std::copy_n(reals.begin() + 8, 3, reals.begin() + 11);
  }
  return true;
}

}  // namespace

void WELOAD(std::span<float> values, std::int32_t length, float tolerance,
            std::int32_t dimension, std::int32_t unit, std::int32_t nidx,
            std::span<std::int32_t> index, std::int32_t form, std::int32_t& unconnected,
            std::int32_t& status) {
  wrl::check_index_length(nidx, index, "WELOAD");
  std::int32_t cards = 0;  // the element-load records are not counted
  std::int32_t cases = 0;
  CNTLOD(213, cases);
  for (std::int32_t c = 1; c <= cases; ++c) {
    std::int32_t lc = kNone, head = kNone, lcnum = 0;
    GSQLCA(c, lc);
    if (lc != kNone) GLCAIP(lc, 54, head);
    if (TRMNAT() != 0) return;
    if (head == kNone) continue;
    for (; head != kNone; GLHDIP(head, 16, head)) {
      if (TRMNAT() != 0) return;
      std::int32_t element = kNone, internal = 0, own = 0;
      GLCADT(lc, 218, lcnum);
      GLHDIP(head, 20, element);
      GELIDT(element, 208, internal);
      GELIDT(element, 206, own);
      std::int32_t load = kNone;
      for (GIPLDF(head, load); load != kNone; GLODNX(load, load)) {
        if (TRMNAT() != 0) return;
        GLODIX(load, nidx, index.data());
        const std::int32_t kind = index[0];
        wrl::LoadArrays a = wrl::read_load_arrays(load, 7, length - 1);
        const ValueForm vf = value_form(a.ints[0], "WELOAD");
        const auto integer = [&a](std::size_t k) { return static_cast<float>(a.ints[k - 1]); };
        const std::int32_t m = a.ints[2];

        values[0] = static_cast<float>(lcnum);
        values[1] = integer(2);
        values[2] = static_cast<float>(vf.flag);
        values[4] = static_cast<float>(internal);
        std::int32_t first = 0;  // field where the values start
        std::int32_t skip = 0;   // reals before the values
        switch (kind) {
          case 1:  // "BEUSLO"
            values[3] = integer(5);
            values[5] = static_cast<float>(m);
            values[6] = integer(4);
            values[7] = integer(6);
            first = 9;
            break;
          case 2:  // "BELLO2"
            values[3] = a.ni == 7 ? integer(7) : 0.0f;
            values[5] = static_cast<float>(m);
            values[6] = integer(4);
            values[7] = integer(5);
            values[8] = integer(6);
            first = 10;
            break;
          case 3:  // "BEUVLO": field 4 carries integer 5, as "BEUSLO" does
            values[3] = integer(5);
            values[5] = static_cast<float>(m);
            values[6] = integer(4);
            first = 8;
            break;
          case 4:  // "BELOAD1"
            values[3] = integer(7);
            values[7] = static_cast<float>(m);
            values[8] = integer(4);
            first = 10;
            skip = 2;
            break;
          case 5:  // "BEISTE"
            values[3] = integer(5);
            values[5] = static_cast<float>(m);
            values[6] = integer(4);
            first = 8;
            break;
          default:
            MSGSYS("WELOAD");
        }

        if (kind == 4) {
          float beam = 0.0f;
          std::int32_t st = 0;
          ELFLEN(element, a.ints[6], beam, st);
          if (st != 0) MSGSYS("WELOAD");
          const std::int32_t form_of_load = a.ints[1];
          bool fits = true;
          std::int32_t message = -30;
          if (form_of_load == 1 || form_of_load == 3) {
            values[5] = a.reals[0];
            values[6] = a.reals[1];
            fits = !(a.reals[0] + a.reals[1] > beam);
          } else if (form_of_load == 2 || form_of_load == 4) {
            message = -31;
            fits = spread_point_load(values, a.reals, beam, a.ints[0] == 1);
          } else {
            MSGSYS("WELOAD");
          }
          // A load its beam cannot take has no record: the file would
          // lack it, so none is written.
          if (!fits) {
            report_misfit(message, lcnum, own, index[1]);
            unconnected = 1;
            status = -1;
            return;
          }
        }

        std::int32_t system = 0, ref_element = kNone, transformation = kNone;
        GLODIT(load, system, ref_element, transformation);
        if (system == 2 || system == 3) {
          // Only a volume load's record carries values in other axes.
          if (kind != 3) wrl::damaged_load_data("WELOAD");
          const std::array<float, 9> m3 =
              load_axes(system, ref_element, transformation, tolerance, "WELOAD", status);
          if (status != 0) return;
          turn_triple(a.reals.data(), m3.data());
          if (a.ints[0] == 1 && m >= 3 && m + 3 <= static_cast<std::int32_t>(a.reals.size()))
            turn_triple(a.reals.data() + m, m3.data());
        }

        // Counts that would reach past the buffers are load data that cannot be.
        const auto room = static_cast<std::int64_t>(a.reals.size()) - skip;
        if (m < 0 || 2 * static_cast<std::int64_t>(m) > room) wrl::bad_load_data("WELOAD");
        std::int64_t wanted = static_cast<std::int64_t>(m) * (vf.flag + 1);
        if (kind == 5) {
          const std::int32_t same = a.ints[4];
          if (same != 1 && same != 2) MSGSYS("WELOAD");
          wanted = same == 1 ? 1 : wanted * a.ints[1];
        } else if (a.nr != m + skip && a.nr != 2 * m + skip) {
          wrl::bad_load_data("WELOAD");
        }
        if (wanted < 0 || wanted > room) wrl::bad_load_data("WELOAD");
        auto count = static_cast<std::int32_t>(wanted);
        float* v = a.reals.data() + skip;
        if (vf.polar) polar_to_parts(v, m, vf.degrees);

        if (kind == 4 && dimension == 2) {
          // A plane beam keeps of every triple the first and third value.
          if (m != 6 && m != 9) MSGSYS("WELOAD");
          values[7] = m == 6 ? 4.0f : 6.0f;
          std::int32_t kept = 0;
          for (std::int32_t k = 0; k < count; ++k)
            if (k % 3 != 1) v[kept++] = v[k];
          count = kept;
        }
        check_fits(first - 1 + count, values, "WELOAD");
        std::copy_n(v, count, values.begin() + (first - 1));
        static constexpr const char* kNames[] = {"BEUSLO", "BELLO2", "BEUVLO", "BELOAD1",
                                                 "BEISTE"};
        if (!wrl::put_record(kNames[kind - 1], values, first - 1 + count, unit, form, cards,
                             status))
          return;
      }
    }
  }
  WRIMSG(-8);
  MSGINT(cases);
  MSGUSE(0);
  if (cases == 0) {
    WRIMSG(-25);
    MSGUSE(1);
  }
}

// --- point load and short uniform load -------------------------------------------------------

void CNVPTL(std::int32_t direction, float fraction, float& length, float& position,
            std::span<float, 3> load, std::span<float, 2> distances,
            std::span<float, 6> intensities, std::int32_t& status) {
  status = 0;
  const double f = fraction;
  if (!(f > 0.0 && f < 1.0)) {
    status = -2;
    return;
  }
  if (direction == 2) {
    const double a = distances[0], b = distances[1];
    if (a < 0.0 || b < 0.0) {
      status = -1;
      return;
    }
    // The element length that direction 1 was given: the model's own when
    // the distances agree with it, else their sum rounded to 32 bits as the
    // length was. Every result is rounded once, from double precision, so a
    // load converted both ways is converted to the same record again.
    const double estimate = (a + b) / (1.0 - f);
    const double known = length;
    const double total = std::isfinite(known) && known > 0.0 &&
                                 std::abs(estimate - known) <= kFitSlack * known
                             ? known
                             : static_cast<double>(round_to_float(estimate));
    const double part = total * f;
    const double q[3] = {intensities[0], intensities[1], intensities[2]};
    length = round_to_float(total);
    position = round_to_float(a + part / 2.0);
    for (std::size_t k = 0; k < 3; ++k) load[k] = round_to_float(part * q[k]);
    return;
  }
  const double total = length;
  if (!(total > 0.0)) {
    status = -2;
    return;
  }
  const double x = position;
  const double part = total * f;
  const double a = x - part / 2.0;
  const double b = total - (x + part / 2.0);
  // A load at the very end of the range LOAD accepts lies a rounding error
  // beyond it here; it fits, at a distance of 0.
  const double slack = kFitSlack * total;
  if (!(a >= -slack && b >= -slack)) {
    status = -1;
    return;
  }
  const double p[3] = {load[0], load[1], load[2]};
  distances[0] = round_to_float(std::max(a, 0.0));
  distances[1] = round_to_float(std::max(b, 0.0));
  for (std::size_t k = 0; k < 3; ++k) {
    const float q = round_to_float(p[k] / part);
    intensities[k] = q;
    intensities[3 + k] = q;
  }
}

}  // namespace blm
