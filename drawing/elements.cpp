// Element drawing.
//
// An element's points are its nodes' coordinates plus the eccentricity
// vectors as stored, through the drawing transformation, or in coordinate
// mode 1 the nodes' developed plane positions. Line-like types are drawn
// by an outline shape or a symbol, surfaces and solids face by face.
#include "drawing/elements.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/options.h"
#include "drawing/sections.h"
#include "drawing/state.h"
#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/nodes.h"
#include "modeldb/putget/properties.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/geometry.h"
#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/picking.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/views.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Element type numbers the drawing tells apart.
enum Type : std::int32_t {
  // These are the values that GELIDT gives for item 207. A type not named here can still be drawn
  // face by face when the element tables know its faces; without faces it ends in the default case
  // of draw_line_element.
  BEPS = 2, TESS = 10, GMAS = 11, GLMA = 12, GLDA = 13, BEAS = 15, AXIS = 16, AXDA = 17, GSPR = 18,
  GDAM = 19, SECB = 23, GLSH = 40, PILS = 45, PCAB = 46, PSPR = 47, T48 = 48, T49 = 49, CTPL = 51,
  CTLL = 52, CTAQ = 55, FTAS = 59, FQAS = 60
};
// Section kinds, not element types: a pipe section sends a beam to DWETUB, and a general one
// changes the line mode in DWEBEA.
constexpr std::int32_t kPipe = 2;
constexpr std::int32_t kGeneral = 1;

// Slots from count on stay at the origin, except that a mass element fills p[1] while count is 1.
struct Points {
  std::array<Point3, kMaxElementNodes + 1> p{};
  std::int32_t count = 0;  // what the shrink and face steps read
};

Point3 add(const Point3& a, const Point3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point3 sub(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point3 scale(float s, const Point3& a) { return {s * a[0], s * a[1], s * a[2]}; }
float dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point3 cross(const Point3& a, const Point3& b) {
  Point3 c{};
  VECCRS(a.data(), b.data(), c.data());
  return c;
}
Point3 unit(const Point3& v) {
  Point3 u{};
  VECNRM(v.data(), 3, u.data());
  return u;
}

// The stored position, with neither eccentricity nor transformation applied.
Point3 coords(std::int32_t node) {
  Point3 p{};
  GNODXZ(node, p);
  return p;
}

// Takes no transformation as an argument, unlike element_points, which applies the one its caller
// passes.
Point3 transformed(const Point3& p) {
  Point3 q{};
  transform_point(p, q);
  return q;
}

bool has_name(std::int32_t type) {
  std::string name(4, ' ');
  std::int32_t status = 0;
  ELBNAM(type, name, status);
  return status == 0;
}

// The placeholders are filled in the order of the MSGINT calls, so the element's number must go
// before the node count.
void report_too_many_nodes(std::int32_t element, std::int32_t n) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  MSGPUT("ELEMENT $$$$$$ HAS $$$$$$ NODES, AT MOST 27 ARE DRAWN: NOT DRAWN");
  MSGINT(number);
  MSGINT(n);
  MSGUSE(3);
}

void report_seam(std::int32_t element) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  MSGPUT("ELEMENT $$$$$$ LIES ON THE DEVELOPMENT SEAM: NOT DRAWN");
  MSGINT(number);
  MSGUSE(3);
}

// The first column of ELEMENT's transformation, global x without one.
Point3 first_axis(std::int32_t element) {
  // The first three of the twelve values are the first column. The springs, the damper and GLSH
  // use it as the direction of their symbols.
  std::int32_t trn = NONEPT();
  GELIP(element, 0, 3, trn);
  if (trn == NONEPT()) return {1, 0, 0};
  std::int32_t number = 0;
  std::array<float, 12> m{};
  GTRNP(trn, number, m);
  return {m[0], m[1], m[2]};
}

// The section record of a beam (NONE when none) and its kind.
std::int32_t section_of(std::int32_t element, std::int32_t& kind) {
  std::int32_t sct = NONEPT();
  GELIP(element, 1, 8, sct);
  // The kind is cleared first, so a beam without a section reports kind 0, which is neither kPipe
  // nor kGeneral.
  kind = 0;
  if (sct == NONEPT()) return sct;
  std::array<float, 26> values{};
  std::int32_t number = 0, extra = 0, count = 26;
  GSCTP(sct, number, kind, extra, values.data(), count);
  return sct;
}

// Element points in coordinate mode MODE (0 model space, 1 developed).
// CORNERS non-null keeps only the flagged nodes. False when the element
// cannot be drawn (reported). Without eccentricities a mass element goes
// from its node to the node itself.
bool element_points(std::int32_t element, std::int32_t type, std::int32_t mode, const std::int32_t* corners,
                    bool eccentricities, std::span<const float, 12> t, Points& out) {
  std::array<std::int32_t, kMaxElementNodes> nodes{};
  std::int32_t n = 0;
  GELBIP(element, kMaxElementNodes, nodes.data(), n);
  // The node buffer holds kMaxElementNodes entries, so a larger count must stop here, before the
  // loop reads past its end.
  if (n > kMaxElementNodes) {
    report_too_many_nodes(element, n);
    return false;
  }
  std::array<std::int32_t, kMaxElementNodes> kept{};
  std::array<std::int32_t, kMaxElementNodes> index{};
  std::int32_t m = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // The corner flags cover three nodes only; testing i first keeps the read inside them.
    if (corners != nullptr && (i >= 3 || corners[i] == 0)) continue;
    kept[static_cast<std::size_t>(m)] = nodes[static_cast<std::size_t>(i)];
    // The kept points move up without gaps, but eccentricities are stored by the original node
    // number. With flags 1, 0, 1 the second kept point is node 3, and its eccentricity must be
    // looked up with 3, not 2.
    index[static_cast<std::size_t>(m++)] = i + 1;
  }
  // Developed positions are already plane coordinates, so neither the transformation nor the
  // eccentricities are applied to them.
  if (mode == 1) {
    if (!developed_points(kept, m, out.p)) {
      report_seam(element);
      return false;
    }
    out.count = m;
    if (type == GMAS && m >= 1) out.p[1] = out.p[0];
    return true;
  }
  const auto through = [&](const Point3& p) {
    Point3 q{};
    apply_transform(t, p, q);
    return q;
  };
  if (type == GMAS && n >= 1) {
    const Point3 x = coords(nodes[0]);
    out.p[0] = through(x);
    out.p[1] = eccentricities ? through(add(x, node_eccentricity(element, 1))) : out.p[0];
    // Two points are filled but count stays 1, so shrinking and the depth key see the node alone
    // and not the eccentric end.
    out.count = 1;
    return true;
  }
  for (std::int32_t k = 0; k < m; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const Point3 x = coords(kept[u]);
    // The eccentricity is added in model space, before the transformation, so that it is turned
    // and scaled along with the node.
    out.p[u] = through(eccentricities ? add(x, node_eccentricity(element, index[u])) : x);
  }
  out.count = m;
  return true;
}

void flatten(const Points& pts, std::span<const std::int32_t> face, std::int32_t count,
             std::array<float, 90>& flat) {
  // Node numbers in FACE count from 1: node 4 is read from slot 3. The clamp keeps a stray number
  // inside the points, and the limit of 30 matches the 90 floats of FLAT.
  for (std::int32_t j = 0; j < count && j < 30; ++j) {
    const std::int32_t node = face[static_cast<std::size_t>(j)];
    const Point3& p = pts.p[static_cast<std::size_t>(std::clamp(node, 1, kMaxElementNodes) - 1)];
    std::copy(p.begin(), p.end(), flat.begin() + 3 * j);
  }
}

// Line-like types and types without faces.
void draw_line_element(std::int32_t element, std::int32_t type, const Points& pts, bool corner_only,
                       const ElementStyle& style, bool reported) {
  const std::int32_t pen = style.pen;
  const float size = style.symbol_size;
  // The span covers all the slots, not just the filled ones, so each case must use only the points
  // its type really has.
  const std::span<const Point3> c(pts.p.data(), pts.p.size());
  switch (type) {
    case BEPS:
    case TESS:
    case BEAS:
    case PCAB:
    case T49:
      OLLIN2(c, pen);
      return;
    case T48:
      OLQUA4(c, pen);
      return;
    case SECB:
    case CTAQ:
      // element_points has already closed the gap left by the middle node, so the two corners lie
      // in slots 0 and 1, where a two-point line expects them.
      corner_only ? OLLIN2(c, pen) : OLLIN3(c, pen);
      return;
    case GMAS:
      ELSYMB(203, pts.p[0], pts.p[1], size);
      return;
    case AXIS:
      ELSYMB(201, pts.p[0], pts.p[1], size);
      return;
    case AXDA:
      ELSYMB(202, pts.p[0], pts.p[1], size);
      return;
    case GSPR:
    case PSPR:
      DISYMB(107, size, 0.0f, pts.p[0], first_axis(element));
      return;
    case GDAM:
      DISYMB(108, size, 0.0f, pts.p[0], first_axis(element));
      return;
    // One symbol joins the two nodes, and each node gets a second one. The direction is reversed
    // at the far node, so the pair is drawn with opposite directions.
    case GLSH: {
      const Point3 d = first_axis(element);
      ELSYMB(201, pts.p[0], pts.p[1], size);
      DISYMB(112, size, 0.0f, pts.p[0], d);
      DISYMB(112, size, 0.0f, pts.p[1], scale(-1.0f, d));
      return;
    }
    case PILS:
      DISYMB(110, size, 0.0f, pts.p[0], {0, 1, 0});
      return;
    default:
      // draw_element may already have reported this type; the flag keeps the message from
      // appearing twice.
      if (!reported) report_unknown_type(type, style.unknown_severity, style.short_unknown);
      return;
  }
}

// Surfaces and solids: face by face. False after a graphics error.
bool draw_faces(std::int32_t type, std::int32_t dim, std::int32_t faces, const Points& pts,
                const ElementStyle& style, std::int32_t keep_back) {
  const KernelPort& k = grax();
  // Types of other dimensions than 3 get the BFACEV bracket at all times, solids only when the
  // caller asks for it.
  const bool keep = dim != 3 || keep_back != 0;
  if (keep) k.BFACEV(1);
  // Hidden drawing is coded as 4 on top of the fill mode: mode 2 becomes 6.
  const std::int32_t mode = style.fill_mode + (style.hidden != 0 ? 4 : 0);
  bool clean = true;
  for (std::int32_t f = 1; f <= faces; ++f) {
    std::array<std::int32_t, 30> face{};
    std::int32_t count = 0, status = 0;
    ELBNSD(type, f, count, face, status);
    // A face that cannot be read, or that has more corners than the buffers hold, is left out and
    // the others are still drawn.
    if (status != 0 || count < 1 || count > 30) continue;
    std::array<float, 90> flat{};
    flatten(pts, face, count, flat);
    DRAWPL(flat, count, mode, style.fill_colour, style.line_colour, style.pen, style.poly_style);
    std::int32_t error = 0;
    IGGERR(error);
    if (error != 0) {
      clean = false;
      // Leaves the loop instead of returning, so that BFACEV is switched back below even after an
      // error.
      break;
    }
  }
  if (keep) k.BFACEV(0);
  return clean;
}

// The pick names of NODE by option 13 (1 its number, 3 its key); false
// when the option asks for none.
bool begin_node_names(std::int32_t node) {
  // A true result obliges the caller to call end_node_names once the named parts are drawn.
  const std::int32_t mode = drawing_option(13);
  if (mode != 1 && mode != 3) return false;
  const std::array<std::int32_t, 3> key = node_key(node);
  // The number is the third word of the node's key; mode 3 passes all three words.
  if (mode == 1)
    PBNAMC(10, node, std::span<const std::int32_t>(key).subspan(2, 1), 1);
  else
    PBNAMC(10, node, key, 3);
  return true;
}

void end_node_names() {
  if (drawing_option(13) != 0) PBNRST();
}

// The corners must be given in order around the edge, or the polygon crosses itself. The pen is 0
// because DWETUB draws its lines separately with segment.
void quad(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
  const std::array<float, 12> f = {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], d[0], d[1], d[2]};
  DRAWPL(f, 4, 2, drawing_option(6), drawing_option(5), 0, drawing_option(4));
}

// Both ends are shifted by O. DWETUB passes a small step along the viewing direction, which sets
// the lines off from the filled surfaces they lie on.
void segment(const Point3& a, const Point3& b, const Point3& o, std::int32_t pen) {
  MOVDRW(add(a, o), 0);
  MOVDRW(add(b, o), pen);
}

// One cut end of a tube: the chord's intersection curve and its range.
struct Cut {
  // A curve of NONEPT() marks an end that is not cut; first and last mean something only when
  // there is a curve.
  std::int32_t curve = NONEPT();
  float first = 0.0f, last = 0.0f;
};

Cut cut_end(std::int32_t element, std::int32_t node, bool only_at_joint) {
  Cut c;
  std::int32_t digit = 0;
  GNODTG(node, 1, digit);
  // Under this restriction only nodes whose first tag digit is 1 are cut.
  if (only_at_joint && digit != 1) return c;
  std::int32_t chord = NONEPT();
  float diameter = 0.0f;
  SELCHO(node, chord, diameter);
  // An element that is itself the chord at this node runs through and is not cut.
  if (chord == NONEPT() || chord == element) return c;
  // The curve is a new record that outlives this call; DWETUB deletes it after drawing.
  TUBINT(chord, element, c.curve);
  if (c.curve != NONEPT()) GBSLIM(c.curve, c.first, c.last);
  return c;
}

}  // namespace

Point3 node_eccentricity(std::int32_t element, std::int32_t i) {
  std::int32_t ecc = NONEPT();
  GELIP(element, i, 9, ecc);
  if (ecc == NONEPT()) return {0, 0, 0};
  std::int32_t number = 0, kind = 0, p1 = 0, p2 = 0;
  std::array<float, 6> v{};
  GECCP(ecc, number, kind, p1, p2, v);
  return {v[0], v[1], v[2]};
}

std::array<std::int32_t, 3> node_key(std::int32_t node) {
  std::array<std::int32_t, 3> key{};
  GNODKY(node, key);
  return key;
}

// A node on the seam has two developed positions, one at each side of the plane. Each such node
// takes the one nearer to the next node off the seam, so the element is not stretched across the
// whole development. The result is false when all the nodes lie on the seam, as nothing then tells
// the sides apart. COUNT may be at most kMaxElementNodes, and OUT needs that much room.
bool developed_points(std::span<const std::int32_t> nodes, std::int32_t count, std::span<Point3> out) {
  std::array<std::array<float, 2>, kMaxElementNodes> first{};
  std::array<std::int32_t, kMaxElementNodes> seam{};
  for (std::int32_t i = 0; i < count; ++i) {
    const auto u = static_cast<std::size_t>(i);
    GNODXD(nodes[u], 1, first[u]);
    GNODID(nodes[u], 220, seam[u]);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const auto u = static_cast<std::size_t>(i);
    std::array<float, 2> at = first[u];
    if (seam[u] == 1) {
      std::int32_t off = -1;
      for (std::int32_t s = 1; s < count; ++s) {
        // The search runs forward and wraps around: for i = 2 of 4 nodes it tries 3, 0 and 1.
        const std::int32_t j = (i + s) % count;
        if (seam[static_cast<std::size_t>(j)] != 1) {
          off = j;
          break;
        }
      }
      if (off < 0) return false;
      std::array<float, 2> second{};
      GNODXD(nodes[u], 2, second);
      const auto& o = first[static_cast<std::size_t>(off)];
      const float d1 = std::hypot(first[u][0] - o[0], first[u][1] - o[1]);
      const float d2 = std::hypot(second[0] - o[0], second[1] - o[1]);
      // With positions x = 0 and x = 10 and the other node at x = 8, the distances are 8 and 2, so
      // the second is taken. A tie also goes to the second.
      if (d2 <= d1) at = second;
    }
    out[u] = {at[0], at[1], 0.0f};
  }
  return true;
}

void report_unknown_type(std::int32_t type, std::int32_t severity, bool short_form) {
  if (short_form) {
    MSGPUT("UNKNOWN ELEMENT TYPE =");
    MSGAPI(1, type);
  } else {
    MSGPUT("UNKNOWN ELEMENT TYPE = $$$$$");
    MSGINT(type);
  }
  MSGUSE(severity);
}

bool element_selected(std::int32_t element, std::int32_t digit, std::int32_t value) {
  std::int32_t kind = 0;
  // Only elements with the value 2 in item 203 take part; the tag test comes after that, and a
  // digit of 0 or less accepts all of them.
  GELIDT(element, 203, kind);
  if (kind != 2) return false;
  if (digit <= 0) return true;
  std::int32_t tag = 0;
  GELTG(element, digit, tag);
  return tag == value;
}

// Collects the points, shrinks them, then draws either an outline or symbol or the faces. kSkipped
// means that the reason has been reported and nothing drawn. kDrawn is also returned for a type
// without faces that draw_line_element does not know, so it does not prove that lines were drawn.
ElementDrawn draw_element(std::int32_t element, const ElementStyle& style, std::int32_t keep_back) {
  std::int32_t n = 0, type = 0;
  GELIDT(element, 209, n);
  if (n > kMaxElementNodes) {
    report_too_many_nodes(element, n);
    return ElementDrawn::kSkipped;
  }
  GELIDT(element, 207, type);

  // Corner-only drawing of three-node lines.
  std::array<std::int32_t, 3> flags{};
  const std::int32_t* corners = nullptr;
  bool reported = false;
  // Fill mode 1 reduces three-node lines to their corners. The types in the second branch are
  // reported but not stopped: they go on below, with the flag set against a second message.
  if (style.fill_mode == 1) {
    if (type == SECB || type == CTAQ) {
      std::int32_t count = 0;
      LINCRN(flags, count);
      corners = flags.data();
    } else if (type == GLMA || type == GLDA || type == CTPL || type == CTLL || type == FTAS ||
               type == FQAS || type == 22 || (type != GMAS && !has_name(type))) {
      report_unknown_type(type, style.unknown_severity, style.short_unknown);
      reported = true;
    }
  }
  Points pts;
  if (!element_points(element, type, style.coord_mode, corners, style.eccentricities, style.transform, pts))
    return ElementDrawn::kSkipped;
  const float f = style.shrink;
  // Only the first count points are shrunk, and only by a factor strictly between 0 and 1.
  if (f > 0.0f && f < 1.0f) SHRPTS(std::span<Point3>(pts.p.data(), pts.p.size()), pts.count, f);

  std::int32_t dim = 0, status = 0, faces = 0;
  ELBDIM(type, dim, status);
  if (status != 0) {
    if (!reported) report_unknown_type(type, style.unknown_severity, style.short_unknown);
    return ElementDrawn::kUnknownType;
  }
  if (dim >= 2) ELBNTF(type, faces);
  // A type of dimension 2 or more without any faces is also treated as line-like.
  if (dim <= 1 || faces == 0) {
    draw_line_element(element, type, pts, corners != nullptr, style, reported);
    return ElementDrawn::kDrawn;
  }
  return draw_faces(type, dim, faces, pts, style, keep_back) ? ElementDrawn::kDrawn
                                                             : ElementDrawn::kGraphicsError;
}

// Draws one element by the current options: a beam with a section by its real shape when option 11
// is positive, other elements by draw_element. KEEP_BACK matters only for the faces of solids.
void DWEELB(std::int32_t element, std::int32_t keep_back) {
  const std::int32_t mode = drawing_option(9);
  if (mode != 0 && mode != 1) {
    MSGPUT("COORDINATE MODE $$$$$$ IS NOT 0 OR 1");
    MSGINT(mode);
    MSGSYS("DWEELB");
  }
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  // Section shapes exist in model space only; in developed mode a beam stays a plain line. The
  // section is checked here because DWEBEA ends the run for a beam without one.
  if (mode == 0 && drawing_option(11) > 0 && type == BEAS) {
    std::int32_t kind = 0;
    if (section_of(element, kind) != NONEPT()) {
      kind == kPipe ? DWETUB(element) : DWEBEA(element);
      return;
    }
  }
  const DrawingOptions& o = drawing_state().options;
  // Fields of the style not set below keep the defaults of ElementStyle.
  ElementStyle style;
  style.pen = o.option[3];
  style.poly_style = o.option[4];
  style.line_colour = o.option[5];
  style.fill_colour = o.option[6];
  style.fill_mode = o.option[7];
  style.hidden = o.option[8];
  style.coord_mode = mode;
  style.shrink = o.shrink;
  style.symbol_size = o.symbol_size;
  style.transform = o.transform;
  draw_element(element, style, keep_back);
}

// Sweeps the section's outline along the beam: each outline segment becomes one four-cornered
// facet between the two eccentric ends.
void DWEBEA(std::int32_t element) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  if (type != BEAS) {
    MSGPUT("ELEMENT TYPE $$$$$$ IS NOT A BEAM");
    MSGINT(type);
    MSGSYS("DWEBEA");
  }
  std::array<std::int32_t, 2> nodes{};
  std::int32_t n = 0;
  GELBIP(element, 2, nodes.data(), n);
  const Point3 e1 = add(coords(nodes[0]), node_eccentricity(element, 1));
  const Point3 e2 = add(coords(nodes[1]), node_eccentricity(element, 2));

  const float tol = drawing_tolerance(3);
  std::array<float, 27> axes{};
  std::int32_t nsys = 0, deflt = 0, status = 0;
  const std::array<float, 3> ref{};
  GLCELM(element, tol, ref, 0, axes, nsys, deflt, status);
  if (status != 0) return;
  std::int32_t orthonormal = 0;
  MATORT(axes.data(), 3, tol, orthonormal);
  // Without a proper right-angled frame the outline would be skewed, so the beam is left out.
  if (orthonormal == 0) return;

  std::int32_t sct = NONEPT();
  GELIP(element, 1, 8, sct);
  if (sct == NONEPT()) {
    MSGPUT("BEAM WITHOUT SECTION");
    MSGSYS("DWEBEA");
  }
  SectionOutline outline;
  GEOSCT(sct, 2, outline);
  const std::int32_t line_mode = outline.kind == kGeneral ? 4 : 1;
  const KernelPort& k = grax();
  const auto offset = [&](std::int32_t j) {
    const Point3& q = outline.point[static_cast<std::size_t>(j)];
    Point3 d{};
    // The axes are stored one after the other, three values each, so this is q[0] times the first
    // axis plus q[1] times the second plus q[2] times the third. For q = (0, 1, 0) the offset is
    // axes[3] to axes[5].
    for (std::size_t r = 0; r < 3; ++r) d[r] = axes[r] * q[0] + axes[3 + r] * q[1] + axes[6 + r] * q[2];
    return d;
  };
  Point3 before = offset(0);
  for (std::int32_t j = 1; j < outline.count; ++j) {
    const Point3 d = offset(j);
    // Flag 1 joins a point to the one before it; other values start a new run. Flags 0, 1, 1, 0, 1
    // give facets between points 0-1, 1-2 and 3-4, and the first flag is never read.
    if (outline.flag[static_cast<std::size_t>(j)] == 1) {
      const Point3 a = add(e1, d), b = add(e2, d), c = add(e2, before), e = add(e1, before);
      const std::array<float, 12> facet = {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], e[0], e[1], e[2]};
      k.BFACEV(1);
      DRAWPL(facet, 4, 2, drawing_option(6), drawing_option(5), line_mode, drawing_option(4));
      k.BFACEV(0);
    }
    // Needed after unflagged points too, since the next run starts from them.
    before = d;
  }
}

// Draws a pipe as a middle part and two short end parts, so that the end parts can carry the pick
// names of their nodes. The generators, lines along the tube, are worked out first, then shortened
// to the intersection curves where the tube is cut, and only then drawn.
void DWETUB(std::int32_t element) {
  std::int32_t p = drawing_option(11);
  if (p == 0) return;
  std::int32_t sct = NONEPT();
  GELIP(element, 1, 8, sct);
  if (sct == NONEPT()) return;
  std::array<float, 36> values{};
  std::int32_t number = 0, kind = 0, extra = 0, count = 36;
  GSCTP(sct, number, kind, extra, values.data(), count);
  if (kind != kPipe) return;
  const float r = values[25] * 0.5f * 0.9999f;
  // The tolerance follows the size of this tube, and the setting stays in place after the return.
  set_drawing_tolerance(2, r / 1000.0f);
  const float tol = drawing_tolerance(2);

  bool only_at_joint = false, cut = false, curves = false;
  // Option 11 packs several choices, peeled off from the top, so the order of these tests matters.
  // 22 is above 16, which restricts cuts to joints and leaves 6; 6 is above 4, which asks for cuts
  // and their curves and leaves 2. 13 gives a cut and leaves 5, then curves, and leaves 1.
  if (p > 16) {
    only_at_joint = true;
    p %= 16;
  }
  if (p > 8) {
    cut = true;
    p %= 8;
  }
  if (p > 4) {
    cut = curves = true;
    p %= 4;
  }
  // A remainder of 1 draws just two generators, half a turn apart, instead of 16.
  const std::int32_t n = p == 1 ? 2 : 16;

  std::array<std::int32_t, 2> nodes{};
  std::int32_t nn = 0;
  GELBIP(element, 2, nodes.data(), nn);
  std::array<std::int32_t, 2> ecc{NONEPT(), NONEPT()};
  GELIP(element, 1, 9, ecc[0]);
  GELIP(element, 2, 9, ecc[1]);
  std::array<Point3, 2> end{};
  for (std::size_t i = 0; i < 2; ++i) {
    Point3 v{};
    GLOECC(ecc[i], tol, v);
    end[i] = transformed(add(coords(nodes[i]), v));
  }
  const Point3 axis = sub(end[1], end[0]);
  // A tube of length 0 has no direction to build a frame from. Written with the negation, the test
  // also catches a result that is not a number.
  if (!(dot(axis, axis) > 0.0f)) {
    std::int32_t enumber = 0;
    GELIDT(element, 206, enumber);
    MSGPUT("ELEMENT $$$$$$ HAS LENGTH 0: NO TUBE DRAWN");
    MSGINT(enumber);
    MSGUSE(3);
    return;
  }

  std::array<Cut, 2> cuts{};
  if (cut)
    for (std::size_t i = 0; i < 2; ++i) cuts[i] = cut_end(element, nodes[i], only_at_joint);
  const bool any_cut = cuts[0].curve != NONEPT() || cuts[1].curve != NONEPT();

  // The parts meet at 10 and 90 percent of the axis.
  const Point3 q1 = add(end[0], scale(0.1f, axis)), q2 = add(end[0], scale(0.9f, axis));
  Point3 e{};
  GVIEWD(1, e);
  e = unit(e);
  const Point3 o = scale(r * 0.001f, e);
  const Point3 a = unit(axis);
  // A tube pointing at the eye or away from it takes its frame from x or y.
  Point3 u0 = e;
  if (!(std::fabs(dot(e, a)) < 1.0f)) u0 = std::fabs(a[0]) >= 1.0f ? Point3{0, 1, 0} : Point3{1, 0, 0};
  // w is at right angles to both the tube and the view, so the generators at angles 0 and pi, at
  // +w and -w, are the two side lines of the tube as seen. These are the ones drawn when n is 2.
  const Point3 w = unit(cross(a, u0));
  const Point3 u = unit(cross(a, w));

  // Seventeen entries hold 16 points and a copy of the first, which closes the ring.
  std::array<Point3, 17> ring1{}, ring2{}, mid1{}, mid2{};
  for (std::int32_t k = 0; k < n; ++k) {
    const auto j = static_cast<std::size_t>(k);
    const float phi = static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    const Point3 rv = add(scale(r * std::sin(phi), u), scale(r * std::cos(phi), w));
    ring1[j] = add(end[0], rv);
    ring2[j] = add(end[1], rv);
    mid1[j] = add(q1, rv);
    mid2[j] = add(q2, rv);
    // Both ends must be cut with the original generator. Without these copies the second cut would
    // work on a line whose first end had already moved.
    const Point3 g1 = ring1[j], g2 = ring2[j];
    for (std::size_t c = 0; c < 2; ++c) {
      if (cuts[c].curve == NONEPT()) continue;
      float parameter = 0.0f;
      Point3 foot{};
      BSPTES(cuts[c].curve, cuts[c].first, cuts[c].last, g1, g2, tol, parameter, foot);
      (c == 0 ? ring1 : ring2)[j] = foot;
    }
    // A cut can reach past the 10 percent mark, which would fold the end part back on itself. The
    // marks are therefore set again on the shortened generator: from 2 to 10 they lie at 2.8 and
    // 9.2.
    if (any_cut) {
      const Point3 g = sub(ring2[j], ring1[j]);
      mid1[j] = add(ring1[j], scale(0.1f, g));
      mid2[j] = add(ring1[j], scale(0.9f, g));
    }
  }
  // The loops below join point k - 1 to point k up to k = n, so entry n must repeat entry 0.
  ring1[static_cast<std::size_t>(n)] = ring1[0];
  ring2[static_cast<std::size_t>(n)] = ring2[0];
  mid1[static_cast<std::size_t>(n)] = mid1[0];
  mid2[static_cast<std::size_t>(n)] = mid2[0];

  const std::int32_t pen = drawing_option(3);
  for (std::int32_t k = 1; k <= n; ++k) {
    const auto j = static_cast<std::size_t>(k);
    quad(mid1[j - 1], mid1[j], mid2[j], mid2[j - 1]);
    segment(mid1[j - 1], mid2[j - 1], o, pen);
  }
  for (std::size_t c = 0; c < 2; ++c) {
    const auto& ring = c == 0 ? ring1 : ring2;
    const auto& mid = c == 0 ? mid1 : mid2;
    const bool named = begin_node_names(nodes[c]);
    for (std::int32_t k = 1; k <= n; ++k) {
      const auto j = static_cast<std::size_t>(k);
      quad(ring[j - 1], ring[j], mid[j], mid[j - 1]);
      segment(ring[j - 1], mid[j - 1], o, pen);
      // An uncut end is closed by its ring. A cut end gets its intersection curve instead, and
      // only if the curves were asked for.
      if (cuts[c].curve == NONEPT()) segment(ring[j - 1], ring[j], o, pen);
    }
    if (named) end_node_names();
  }
  if (curves) {
    SETCOL(8);
    for (std::size_t c = 0; c < 2; ++c) {
      if (cuts[c].curve == NONEPT()) continue;
      const bool named = begin_node_names(nodes[c]);
      BSPDRW(cuts[c].curve, cuts[c].first, cuts[c].last, pen);
      if (named) end_node_names();
    }
  }
  // Frees the curves made by cut_end. A return added between there and here would leave them in
  // the model.
  for (Cut& c : cuts)
    if (c.curve != NONEPT()) DELBSP(c.curve);
}

// The depth of the element's mean point in VIEW, used by DWEALL for sorting. Model space is used
// even when the drawing is developed. The key is 0 when the element has no usable points.
void DWEZEL(std::int32_t element, std::int32_t view, float& key) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  Points pts;
  key = 0.0f;
  if (!element_points(element, type, 0, nullptr, true, drawing_state().options.transform, pts) ||
      pts.count < 1)
    return;
  Point3 c{};
  for (std::int32_t i = 0; i < pts.count; ++i) c = add(c, pts.p[static_cast<std::size_t>(i)]);
  c = scale(1.0f / static_cast<float>(pts.count), c);
  std::array<float, 3> q{};
  std::int32_t v = view;
  PRJPNT(c, v, q);
  key = q[2];
}

namespace {

// The names are opened inside the segment and must be closed before it: PBNEND comes before
// HILEND.
void draw_in_segment(std::int32_t element, std::int32_t mirror) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  const std::int32_t colour = drawing_option(5);
  HILBGN(20, element, 1, colour, drawing_option(15));
  SETCOL(colour);
  const bool named = drawing_option(14) == 1;
  if (named) {
    const std::array<std::int32_t, 1> words = {number};
    PBNAMN(20, element, words, 1);
  }
  DWEELB(element, mirror);
  if (named) PBNEND();
  HILEND();
}

}  // namespace

// Draws the selected elements, in database order for option 12 = 0 or by depth for 1; other values
// draw nothing.
void DWEALL() {
  const std::array<float, 12>& t = drawing_state().options.transform;
  const std::array<float, 9> m = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]};
  std::array<float, 9> work{};
  std::array<std::int32_t, 3> pivots{};
  float det = 0.0f;
  MATDET(m.data(), 3, work.data(), pivots.data(), det);
  // A negative determinant means that the transformation reflects, as diag(1, 1, -1) with -1 does.
  // That turns the faces' sense of rotation around, so solids are then drawn with the BFACEV
  // bracket as well.
  const std::int32_t mirror = det < 0.0f ? 1 : 0;
  const std::int32_t digit = drawing_option(1), value = drawing_option(2);
  const std::int32_t order = drawing_option(12);

  if (order == 0) {
    for (std::int32_t e = GPTNXT(20, 1); e != NONEPT(); e = GPTNXT(20, e))
      if (element_selected(e, digit, value)) draw_in_segment(e, mirror);
    return;
  }
  if (order != 1) return;
  // Back to front: a stable sort, so elements of equal depth keep their
  // database order.
  struct Keyed {
    float key;
    std::int32_t element;
  };
  std::vector<Keyed> list;
  // All the keys are gathered before anything is drawn, because the order is known only once the
  // last element has been measured.
  for (std::int32_t e = GPTNXT(20, 1); e != NONEPT(); e = GPTNXT(20, e)) {
    if (!element_selected(e, digit, value)) continue;
    float key = 0.0f;
    DWEZEL(e, -1, key);
    list.push_back({key, e});
  }
  // Smaller keys come first, so later elements are painted over them. Keys 3, 1, 3 for elements A,
  // B, C give the order B, A, C.
  std::stable_sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (const Keyed& k : list) draw_in_segment(k.element, mirror);
}

}  // namespace blm
