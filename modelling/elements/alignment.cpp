// Re-alignment of aligned beam pairs after nodes or eccentricities changed,
// and the removal of alignment links.
//
// The re-alignment is a work-list walk: ALINOD puts the far nodes of the
// elements at a moved node on the re-check list and records the moved node's
// old position; CLCALI moves (or, in eccentricity mode, offsets) each node
// taken off the list back onto its line and puts the far nodes of its line
// back on the list when it moved by more than TOL. A node's first recorded
// position is the one the fractions along a line are measured from.
#include "modelling/elements/alignment.h"

#include <algorithm>
#include <array>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment_support.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/geometry.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using align::Vec;

// Re-checks one ALIRUN may make. A node can come back to the list after it
// was taken off; this bound stops a re-alignment that does not settle.
constexpr std::int32_t kMaxRechecks = 10000;

// The line gathered at a node: first element, its partner, the kind.
struct Line {
  std::int32_t first = NONEPT();
  std::int32_t partner = NONEPT();
  std::int32_t kind = 0;
};

// Coordinates of the far node of ELEMENT (the node that is not C) plus the
// global offset of the element's end there.
Vec far_point(std::int32_t element, std::int32_t c, float tol, std::int32_t& far_node,
              bool with_offset) {
  std::int32_t n1 = NONEPT(), n2 = NONEPT();
  align::end_nodes(element, n1, n2);
  const std::int32_t far_end = n1 == c ? 2 : 1;
  far_node = far_end == 1 ? n1 : n2;
  Vec p = align::coords(far_node);
  if (with_offset) p = align::plus(p, align::end_offset(element, far_end, tol));
  return p;
}

// Position of NODE recorded in this run, or its current one.
Vec recorded_or_current(std::int32_t node) {
  Vec p{};
  std::int32_t status = 1;
  ALIGET(node, p, status);
  return status == 0 ? p : align::coords(node);
}

// F = |V - A'| / (|V - A'| + |V - B'|), the fraction of the way from A' to
// B' at which V lay. False when V coincides with both.
bool fraction(const Vec& v, const Vec& a_old, const Vec& b_old, float& f) {
  const float da = VECDST(3, v.data(), a_old.data());
  const float db = VECDST(3, v.data(), b_old.data());
  const float sum = da + db;
  if (!(sum > 0.0f)) return false;
  f = da / sum;
  return true;
}

// A + F (B - A).
Vec along(const Vec& a, const Vec& b, float f) {
  Vec n{};
  for (std::size_t i = 0; i < 3; ++i) n[i] = a[i] + f * (b[i] - a[i]);
  return n;
}

// One alignment line at C, formed by E1 and P1 (see CLCALI).
void realign_one_line(std::int32_t c, const Line& line, float tol) {
  const std::int32_t e1 = line.first;
  const std::int32_t p1 = line.partner;
  std::int32_t mode = 0;
  GETI(ctl::kAlignmentState, mode);
  const bool eccentric = mode == 1;

  Vec x = align::coords(c);
  const Vec x0 = x;
  const Vec v = recorded_or_current(c);
  std::int32_t far_a = NONEPT(), far_b = NONEPT();
  Vec a = far_point(e1, c, tol, far_a, false);
  Vec b = far_point(p1, c, tol, far_b, false);

  Vec target{};
  float d = 0.0f;
  if (!eccentric) {
    std::int32_t status_a = 1, status_b = 1;
    Vec a_old = a, b_old = b;
    ALIGET(far_a, a_old, status_a);
    ALIGET(far_b, b_old, status_b);
    if (status_a == 0 || status_b == 0) {
      float f = 0.0f;
      if (!fraction(v, a_old, b_old, f)) return;
      target = along(a, b, f);
      d = VECDST(3, x.data(), target.data());
    } else {
      a = far_point(e1, c, tol, far_a, true);
      b = far_point(p1, c, tol, far_b, true);
      float t = 0.0f;
      PRJLIN(x.data(), a.data(), b.data(), 3, target.data(), d, t);
    }
  } else {
    const Vec a_old = a, b_old = b;
    a = far_point(e1, c, tol, far_a, true);
    b = far_point(p1, c, tol, far_b, true);
    x = align::plus(x, align::end_offset(e1, align::end_at(e1, c), tol));
    float f = 0.0f;
    if (!fraction(v, a_old, b_old, f)) return;
    target = along(a, b, f);
    d = VECDST(3, x.data(), target.data());
  }

  ALIREC(c, x0);
  if (!eccentric) {
    PNODXZ(c, target);
  } else if (d >= tol) {
    const Vec delta = align::minus(target, x0);
    std::int32_t count = 0;
    GNODID(c, 202, count);
    for (std::int32_t i = 1; i <= count; ++i) {
      std::int32_t element = NONEPT();
      GNODIP(c, i, 22, element);
      const std::int32_t end = align::end_at(element, c);
      if (end == 0 || !align::has_partner(align::get_link(element, end).partner)) continue;
      std::int32_t ecc1 = NONEPT(), ecc2 = NONEPT();
      std::array<float, 6> v1{}, v2{};
      GELECC(element, ecc1, v1, ecc2, v2);
      std::array<float, 6>& mine = end == 1 ? v1 : v2;
      std::copy(delta.begin(), delta.end(), mine.begin());
      PELECC(element, v1, v2);
    }
  }
  if (d > tol) {
    ALIPSH(far_a);
    ALIPSH(far_b);
  }
}

// Two alignment lines at C: C goes to the point of line 1 closest to line 2.
void realign_two_lines(std::int32_t c, const Line& line1, const Line& line2, float tol) {
  std::array<std::int32_t, 4> far{};
  std::array<Vec, 4> p{};
  p[0] = far_point(line1.first, c, tol, far[0], true);
  p[1] = far_point(line1.partner, c, tol, far[1], true);
  p[2] = far_point(line2.first, c, tol, far[2], true);
  p[3] = far_point(line2.partner, c, tol, far[3], true);
  Vec on1{}, on2{};
  float distance = 0.0f;
  std::int32_t inside = 0, status = 0;
  LLCLO0(p[0].data(), p[1].data(), p[2].data(), p[3].data(), 3, tol, on1.data(), on2.data(),
         distance, inside, status);
  // Parallel (or degenerate) lines have no closest point: C stays put.
  if (status != 0) return;
  const Vec x = align::coords(c);
  const float d = VECDST(3, x.data(), on1.data());
  PNODXZ(c, on1);
  if (d > tol)
    for (const std::int32_t node : far) ALIPSH(node);
}

}  // namespace

// --- the alignment table ----------------------------------------------------------

AlignmentTable& alignment_table() {
  static AlignmentTable table;
  return table;
}

void ALICLR() {
  AlignmentTable& t = alignment_table();
  t.pending = 0;
  t.recorded = 0;
}

void ALIPSH(std::int32_t node) {
  AlignmentTable& t = alignment_table();
  const auto end = t.stack.begin() + t.pending;
  if (std::find(t.stack.begin(), end, node) != end) return;
  if (t.pending >= AlignmentTable::kSize) return;
  t.stack[static_cast<std::size_t>(t.pending++)] = node;
}

void ALIPOP(std::int32_t& node) {
  AlignmentTable& t = alignment_table();
  node = t.pending > 0 ? t.stack[static_cast<std::size_t>(--t.pending)] : NONEPT();
}

void ALIREC(std::int32_t node, std::span<const float, 3> xyz) {
  AlignmentTable& t = alignment_table();
  const auto end = t.nodes.begin() + t.recorded;
  if (std::find(t.nodes.begin(), end, node) != end) return;
  if (t.recorded >= AlignmentTable::kSize) return;
  const std::size_t at = static_cast<std::size_t>(t.recorded++);
  t.nodes[at] = node;
  std::copy(xyz.begin(), xyz.end(), t.positions[at].begin());
}

void ALIGET(std::int32_t node, std::span<float, 3> xyz, std::int32_t& status) {
  const AlignmentTable& t = alignment_table();
  const auto end = t.nodes.begin() + t.recorded;
  const auto it = std::find(t.nodes.begin(), end, node);
  if (it == end) {
    status = 1;
    return;
  }
  const auto& p = t.positions[static_cast<std::size_t>(it - t.nodes.begin())];
  std::copy(p.begin(), p.end(), xyz.begin());
  status = 0;
}

// --- re-alignment -----------------------------------------------------------------

void ALINOD(std::int32_t node, std::span<const float, 3> xn) {
  ALICLR();
  const float tol = align::realign_tolerance();
  std::int32_t count = 0;
  GNODID(node, 202, count);
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t element = NONEPT();
    GNODIP(node, i, 22, element);
    CHKALI(element, node, xn, tol);
  }
}

void CHKALI(std::int32_t e, std::int32_t n, std::span<const float, 3> xn, float tol) {
  std::int32_t n1 = NONEPT(), n2 = NONEPT();
  if (align::end_nodes(e, n1, n2) != 2) return;
  if (n1 != n && n2 != n) MSGSYS("CHKALI");
  const std::int32_t this_end = n1 == n ? 1 : 2;
  const std::int32_t far_end = 3 - this_end;
  if (align::get_link(e, far_end).kind == 0) return;

  // E does not count at N while the re-alignment runs.
  const align::Link saved = align::get_link(e, this_end);
  PELXTR(e, this_end, 0, 0, 0);
  ALIPSH(far_end == 1 ? n1 : n2);
  ALIREC(n, xn);
  ALIRUN(tol);
  PELXTR(e, this_end, saved.partner, saved.kind, saved.line);
}

void CLCALI(std::int32_t c, float tol) {
  std::array<Line, 2> lines{};
  bool any = false;
  std::int32_t count = 0;
  GNODID(c, 202, count);
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t element = NONEPT();
    GNODIP(c, i, 22, element);
    if (!align::takes_part(element)) continue;
    const std::int32_t end = align::end_at(element, c);
    if (end == 0) MSGSYS("CLCALI");
    const align::Link link = align::get_link(element, end);
    if (link.kind == 0) continue;
    any = true;
    if (link.line != 1 && link.line != 2) continue;
    Line& line = lines[static_cast<std::size_t>(link.line - 1)];
    if (line.first == NONEPT()) {
      line.first = element;
      line.partner = link.partner;
      line.kind = link.kind;
    } else if (element != line.partner) {
      MSGSYS("CLCALI");
    }
  }
  if (!any) return;
  if (lines[0].kind == 1 && lines[1].kind == 0) {
    if (align::has_partner(lines[0].partner)) realign_one_line(c, lines[0], tol);
  } else if (lines[0].kind == 1 && lines[1].kind == 1) {
    if (align::has_partner(lines[0].partner) && align::has_partner(lines[1].partner))
      realign_two_lines(c, lines[0], lines[1], tol);
  }
}

void ALIRUN(float tol) {
  for (std::int32_t checks = 0; checks < kMaxRechecks; ++checks) {
    std::int32_t node = NONEPT();
    ALIPOP(node);
    if (node == NONEPT()) return;
    CLCALI(node, tol);
  }
  ALICLR();
}

void UPDALI(std::int32_t e, std::int32_t flag) {
  if (flag != 0) PUTI(ctl::kAlignmentState, 1);
  std::int32_t element = e;
  if (e == NONEPT()) GELFST(element);
  while (element != NONEPT()) {
    std::int32_t n1 = NONEPT(), n2 = NONEPT();
    if (align::end_nodes(element, n1, n2) == 2) {
      const bool linked1 = align::has_partner(align::get_link(element, 1).partner);
      const bool linked2 = align::has_partner(align::get_link(element, 2).partner);
      if (linked1 != linked2) {
        const std::int32_t node = linked1 ? n2 : n1;
        const Vec x = align::coords(node);
        ALINOD(node, x);
      }
    }
    if (e != NONEPT()) break;
    GELNXT(element, element);
  }
  PUTI(ctl::kAlignmentState, 0);
}

// --- removing links ------------------------------------------------------------------

void CLRALI(std::int32_t e) {
  if (e == NONEPT()) return;
  const std::array<std::int32_t, 2> partner{align::get_link(e, 1).partner,
                                            align::get_link(e, 2).partner};
  PELXTR(e, 1, NONEPT(), 0, 0);
  PELXTR(e, 2, NONEPT(), 0, 0);
  std::array<std::int32_t, 2> node{NONEPT(), NONEPT()};
  align::end_nodes(e, node[0], node[1]);
  for (std::size_t k = 0; k < 2; ++k) {
    const std::int32_t p = partner[k];
    if (!align::has_partner(p)) continue;
    ELMNOD(node[k], e, p);
    // The partner is looked for among the live elements, so a stale link
    // never leads to a record that is no element.
    std::int32_t element = NONEPT();
    GELFST(element);
    while (element != NONEPT() && element != p) GELNXT(element, element);
    if (element == NONEPT()) continue;
    for (std::int32_t end = 1; end <= 2; ++end)
      if (align::get_link(p, end).partner == e) PELXTR(p, end, NONEPT(), 0, 0);
  }
}

void ELMNOD(std::int32_t n, std::int32_t e, std::int32_t p) {
  if (n == NONEPT()) return;
  std::int32_t count = 0;
  GNODID(n, 202, count);
  if (count <= 2) return;
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t element = NONEPT();
    GNODIP(n, i, 22, element);
    if (element == e || element == p) continue;
    std::int32_t n1 = NONEPT(), n2 = NONEPT();
    if (align::end_nodes(element, n1, n2) < 1) continue;
    for (std::int32_t end = 1; end <= 2; ++end) {
      if ((end == 1 ? n1 : n2) != n) continue;
      const align::Link link = align::get_link(element, end);
      if (link.line > 1) PELXTR(element, end, link.partner, link.kind, 1);
    }
  }
}

}  // namespace blm
