// Element masses and inertia: the mass rule of beams and trusses shared by
// the mass sums (ELMMAS) and the inertia forces of a gravity load (INRSUM),
// and the ELEMENT MASS table (PRIEMA).
//
// A contributing element is a beam (15) or truss (10) with a section of kind
// 1 to 11 but not 8 and a non-zero area, a material of kind 1 with a
// non-zero density, and two distinct end points; its mass is area x length
// x density (in double where the 32-bit product leaves the range). Sums run
// in double and are handed out as REALs, rounded once.
//
// The inertia about the centroid is summed about the centroid itself, not
// reduced from the one about the origin: far from the origin that
// difference of two huge numbers is noise. Positions are taken relative to
// the middle of the first contributing element, so that a structure far
// out keeps the digits of its own size.
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_support.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

using summary::labelled;
using summary::report_overflow;

constexpr std::int32_t kBeam = 15;
constexpr std::int32_t kTruss = 10;
constexpr std::int32_t kThickness = 8;

// One contributing element: its end points and mass.
struct Piece {
  std::array<float, 3> p1{};
  std::array<float, 3> p2{};
  double mass = 0.0;
};

// The mass rule, remembering the last section and material read: runs of
// elements usually share their properties.
class MassRule {
 public:
  explicit MassRule(std::int32_t option) : option_(option) {}

  // True, with PIECE filled, when ELEMENT contributes. DIGIT > 0 asks for
  // tag digit DIGIT to equal MARK as well.
  bool contributes(std::int32_t element, std::int32_t digit, std::int32_t mark, Piece& piece) {
    std::int32_t category = 0, type = 0;
    GELIDT(element, 203, category);
    if (category != 2) return false;
    GELIDT(element, 207, type);
    if (type != kBeam && type != kTruss) return false;
    if (digit > 0) {
      std::int32_t value = 0;
      GELTG(element, digit, value);
      if (value != mark) return false;
    }
    std::int32_t section = NONEPT(), material = NONEPT();
    GELIP(element, 1, 8, section);
    if (!area_of(section)) return false;
    GELIP(element, 0, 7, material);
    if (!density_of(material)) return false;
    std::int32_t status = 0;
    ELENDP(element, option_, piece.p1, piece.p2, status);
    if (status != 0) return false;
    const float length = VECDST(3, piece.p1.data(), piece.p2.data());
    if (length == 0.0f) return false;
    piece.mass = element_mass(length);
    if (!std::isfinite(round_to_float(piece.mass))) {
      // Named where it happens; the sums it goes into show OVERFLOW.
      std::int32_t own = 0;
      GELIDT(element, 206, own);
      report_overflow("MASS OF ELEMENT " + std::to_string(own) + " (AREA X LENGTH X DENSITY)");
    }
    return true;
  }

 private:
  // Area x LENGTH x density: the 32-bit product, or where that leaves the
  // range of the float on its way, the product in double.
  double element_mass(float length) const {
    const float mass = area_ * length * density_;
    if (std::isnormal(mass)) return mass;
    return static_cast<double>(area_) * length * density_;
  }

  bool area_of(std::int32_t section) {
    if (section == NONEPT()) return false;
    if (section != section_) {
      section_ = section;
      std::int32_t number = 0, kind = 0, extra = 0, count = 1;
      float area = 0.0f;
      GSCTP(section, number, kind, extra, &area, count);
      area_ = area;
      section_ok_ = kind >= 1 && kind <= 11 && kind != kThickness && area != 0.0f;
    }
    return section_ok_;
  }

  bool density_of(std::int32_t material) {
    if (material == NONEPT()) return false;
    if (material != material_) {
      material_ = material;
      std::int32_t number = 0, kind = 0, count = 3;
      std::array<float, 3> values{};
      GMATP(material, number, kind, values.data(), count);
      density_ = values[2];
      material_ok_ = kind == 1 && density_ != 0.0f;
    }
    return material_ok_;
  }

  std::int32_t option_;
  std::int32_t section_ = NONEPT();
  bool section_ok_ = false;
  float area_ = 0.0f;
  std::int32_t material_ = NONEPT();
  bool material_ok_ = false;
  float density_ = 0.0f;
};

// Calls VISIT(element) for every element in database order.
template <class Visit>
void each_element(Visit visit) {
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) visit(element);
}

// Calls VISIT(node) for every node in database order.
template <class Visit>
void each_node(Visit visit) {
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) visit(node);
}

// Middle of a piece and half of the vector from its first end to its
// second, in double.
std::array<double, 3> middle(const Piece& b) {
  std::array<double, 3> m{};
  for (std::size_t k = 0; k < 3; ++k) m[k] = (static_cast<double>(b.p1[k]) + b.p2[k]) / 2.0;
  return m;
}

std::array<double, 3> half_span(const Piece& b) {
  std::array<double, 3> h{};
  for (std::size_t k = 0; k < 3; ++k) h[k] = (static_cast<double>(b.p2[k]) - b.p1[k]) / 2.0;
  return h;
}

// Sum of the squares of V's components other than AXIS: the square of its
// distance from that axis.
double off_axis(const std::array<double, 3>& v, std::size_t axis) {
  double s = 0.0;
  for (std::size_t k = 0; k < 3; ++k)
    if (k != axis) s += v[k] * v[k];
  return s;
}

// Adds V to POSITIVE when it is 0 or more, else to NEGATIVE.
void by_sign(double v, double& positive, double& negative) {
  if (v >= 0.0)
    positive += v;
  else
    negative += v;
}

}  // namespace

namespace summary {

MassSums mass_sums(std::int32_t option, std::int32_t digit, std::int32_t mark) {
  MassSums out;
  std::vector<Piece> pieces;
  std::array<double, 3> origin{}, first{};
  MassRule rule(option);
  each_element([&](std::int32_t element) {
    Piece piece;
    if (!rule.contributes(element, digit, mark, piece)) return;
    if (pieces.empty()) origin = middle(piece);
    pieces.push_back(piece);
    out.mass += piece.mass;
    const std::array<double, 3> b = middle(piece);
    for (std::size_t k = 0; k < 3; ++k) first[k] += piece.mass * (b[k] - origin[k]);
  });
  out.count = static_cast<std::int32_t>(pieces.size());

  // The centroid relative to ORIGIN; with no mass the inertia is about the
  // global axes.
  std::array<double, 3> c{};
  for (std::size_t k = 0; k < 3; ++k) {
    c[k] = out.mass != 0.0 ? first[k] / out.mass : -origin[k];
    out.centroid[k] = out.mass != 0.0 ? origin[k] + c[k] : 0.0;
  }
  // Each bar about its own middle, m L^2 / 12 across it, and its middle's
  // mass about the centroid.
  for (const Piece& piece : pieces) {
    const std::array<double, 3> b = middle(piece), h = half_span(piece);
    std::array<double, 3> d{};
    for (std::size_t k = 0; k < 3; ++k) d[k] = (b[k] - origin[k]) - c[k];
    for (std::size_t axis = 0; axis < 3; ++axis)
      out.inertia[axis] += piece.mass * (off_axis(h, axis) / 3.0 + off_axis(d, axis));
  }

  each_node([&](std::int32_t node) {
    std::array<float, 6> m{};
    GNODXR(node, m);
    bool any = false;
    for (float v : m) any = any || v != 0.0f;
    if (!any) return;
    ++out.node_count;
    std::array<float, 3> x{};
    GNODXZ(node, x);
    for (std::size_t k = 0; k < 6; ++k) {
      out.node_sums[k] += m[k];
      for (std::size_t axis = 0; axis < 3; ++axis)
        out.node_first[k + 6 * axis] += static_cast<double>(x[axis]) * m[k];
    }
  });
  return out;
}

}  // namespace summary

void ELMMAS(std::int32_t option, std::int32_t& count, std::span<float, 3> centroid, float& mass,
            std::int32_t& node_count, std::span<float, 6> node_sums,
            std::span<float, 18> node_centroids, std::span<float, 3> inertia,
            std::int32_t digit, std::int32_t mark) {
  const summary::MassSums sums = summary::mass_sums(option, digit, mark);
  count = sums.count;
  node_count = sums.node_count;
  mass = round_to_float(sums.mass);
  for (std::size_t k = 0; k < 3; ++k) {
    centroid[k] = round_to_float(sums.centroid[k]);
    inertia[k] = round_to_float(sums.inertia[k]);
  }
  for (std::size_t k = 0; k < 6; ++k) {
    node_sums[k] = round_to_float(sums.node_sums[k]);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const std::size_t at = k + 6 * axis;
      node_centroids[at] =
          sums.node_sums[k] != 0.0 ? round_to_float(sums.node_first[at] / sums.node_sums[k]) : 0.0f;
    }
  }
}

void INRSUM(std::int32_t option, std::span<const float, 3> accel,
            std::span<float, 3> positive_forces, std::span<float, 3> negative_forces,
            std::span<float, 3> positive_moments, std::span<float, 3> negative_moments) {
  std::array<double, 3> fp{}, fn{}, mp{}, mn{};
  // Force F at point X: each component of F and of X x F by its sign.
  const auto add = [&](const std::array<double, 3>& x, const std::array<double, 3>& f) {
    const std::array<double, 3> m = {x[1] * f[2] - x[2] * f[1], x[2] * f[0] - x[0] * f[2],
                                     x[0] * f[1] - x[1] * f[0]};
    for (std::size_t k = 0; k < 3; ++k) {
      by_sign(f[k], fp[k], fn[k]);
      by_sign(m[k], mp[k], mn[k]);
    }
  };
  MassRule rule(option);
  each_element([&](std::int32_t element) {
    Piece piece;
    if (!rule.contributes(element, 0, 0, piece)) return;
    std::array<double, 3> f{};
    for (std::size_t k = 0; k < 3; ++k) f[k] = piece.mass * accel[k];
    add(middle(piece), f);
  });
  each_node([&](std::int32_t node) {
    std::array<float, 6> m{};
    GNODXR(node, m);
    if (m[0] == 0.0f && m[1] == 0.0f && m[2] == 0.0f) return;
    std::array<float, 3> xf{};
    GNODXZ(node, xf);
    std::array<double, 3> x{}, f{};
    for (std::size_t k = 0; k < 3; ++k) {
      x[k] = xf[k];
      f[k] = m[k] == 0.0f ? 0.0 : static_cast<double>(m[k]) * accel[k];
    }
    add(x, f);
  });
  for (std::size_t k = 0; k < 3; ++k) {
    positive_forces[k] = round_to_float(fp[k]);
    negative_forces[k] = round_to_float(fn[k]);
    positive_moments[k] = round_to_float(mp[k]);
    negative_moments[k] = round_to_float(mn[k]);
  }
}

void PRIEMA(std::int32_t mode, std::int32_t screen, std::int32_t /*page_length*/,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark) {
  if (mode != 2) MSGSYS("PRIEMA");
  table_sub_heading(screen, "ELEMENT MASS", 12);
  table_heading({});

  const summary::MassSums sums = summary::mass_sums(0, digit, mark);
  std::array<std::string, 8> lines = {
      labelled("CENTROID OF STRUCTURAL ELEMENTS"), labelled("                        X  Y  Z"),
      labelled("MASS MOMENT OF INERTIA OF STR."),  labelled("EL. ABOUT CENTROID      X  Y  Z"),
      labelled("MASS MOMENT OF INERTIA OF STR."),  labelled("EL. ABOUT ORIGIN        X  Y  Z"),
      labelled("MASS OF STRUCTURAL ELEMENTS"),     labelled("NO. OF ELEMENTS CONTRIBUTING")};
  summary::structural_values({lines[1], lines[3], lines[5], lines[6]}, letter, decimals, sums);
  INTFLD(lines[7], 35, 48, sums.count);

  start_table(screen);
  if (!room_for(screen, static_cast<std::int32_t>(lines.size()))) return;
  std::string blank = labelled("");
  if (!room_for(screen, 1)) return;
  write_row(screen, blank);
  for (std::string& line : lines) {
    if (!room_for(screen, 1)) return;
    write_row(screen, line);
  }
}

}  // namespace blm
