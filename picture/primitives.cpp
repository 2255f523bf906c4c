// Drawing primitives in model coordinates, labels and the axes symbol.
//
// The current point of a slot is the last point projected into it, in
// surface units; texts and symbols are anchored there. Clipping is done
// here only in a zoomed slot: an unzoomed slot shows the whole model and
// leaves clipping to the kernel. A text (a value label, a name) whose point
// lies in the picture is drawn whole inside it, moved in from an edge it
// would cross.
#include "picture/primitives.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picmsg.h"
#include "picture/services.h"
#include "picture/state.h"
#include "picture/views.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

// Sizes the fixed coordinate arrays in DRAWPL, so a polygon must be refused before its points are
// copied. The message there spells out the 30 and has to change with this value.
constexpr std::int32_t kMaxPolygon = 30;
constexpr std::size_t kMaxText = 256;

// Text handed to the kernel: the characters, then the escape character and
// ".". Built in place, so a label allocates nothing.
class KernelText {
 public:
  // The length is the smallest of the count asked for, the characters present and kMaxText, so the
  // two closing characters fit in the buffer. "12.5" with n = 4 becomes six characters.
  KernelText(std::string_view text, std::size_t n) {
    n_ = std::min({n, text.size(), kMaxText});
    std::copy_n(text.begin(), n_, buf_.begin());
    buf_[n_] = static_cast<char>(picture_state().escape);
    buf_[n_ + 1] = '.';
  }
  // The view points into this object's own buffer. A temporary KernelText is good for one kernel
  // call, as it lives to the end of that full expression; the view must not be kept longer.
  std::string_view view() const { return {buf_.data(), n_ + 2}; }

 private:
  std::array<char, kMaxText + 2> buf_{};
  std::size_t n_ = 0;
};

bool slot_active(const PictureState& s, std::int32_t i) {
  return s.view[static_cast<std::size_t>(i)].active != 0;
}

// Edges of the box: x1, y1, x2, y2.
struct Box {
  float x1, y1, x2, y2;
};
// The 24 numbers are four edges of two 3D points each. The first edge starts at (x1, y1) and ends
// at height y2 (index 4); the third edge starts at index 12, which gives x2.
Box box_of(const std::array<float, 24>& e) { return {e[0], e[1], e[12], e[4]}; }

// Whether the current point of V leaves room for a text of LENGTH surface
// units (LENGTH < 0: no check against the right edge).
bool text_room(const ViewSlot& v, float length) {
  const PictureState& s = picture_state();
  const float x = v.current[0], y = v.current[1];
  const float x1 = v.window[0], y1 = v.window[1], x2 = v.window[3], y2 = v.window[4];
  // Strict comparisons: a point on the left, lower or upper limit has no room. Written as a
  // negated conjunction, the test also refuses a coordinate that is not a number.
  if (!(y < y2 - s.char_size[0] && y > y1 && x > x1)) return false;
  return length < 0.0f || x < x2 - length;
}

// A text at (XS, YS) that may cross an edge of the window X1..X2 by Y1..Y2:
// its box as the kernel measures it is moved in, and a text longer than the
// window keeps only the characters that fit. False when none fits.
bool fit_text(std::string_view text, float x1, float y1, float x2, float y2, float& xs, float& ys,
              std::int32_t& n) {
  const KernelPort& k = grax();
  // Each pass measures the text one character shorter. N comes back as the number of characters to
  // draw, so the caller must use it in place of its own count.
  for (; n > 0; --n) {
    float length = 0, xe = 0, ye = 0;
    std::int32_t lines = 1;
    std::array<float, 4> xb{}, yb{};
    k.DATCXC(KernelText(text, static_cast<std::size_t>(n)).view(), length, lines);
    k.DATCBX(xs, ys, length, lines, xe, ye, xb, yb);
    const auto [left, right] = std::minmax_element(xb.begin(), xb.end());
    const auto [bottom, top] = std::minmax_element(yb.begin(), yb.end());
    if (*right - *left > x2 - x1) continue;
    if (*top - *bottom > y2 - y1) return false;
    // The box is known to be no wider and no higher than the window here, so at most one shift per
    // direction applies and the measured edges need no update between them. With a window from 0
    // to 1 and a box from 0.9 to 1.05, XS moves left by 0.05.
    if (*right > x2) xs -= *right - x2;
    if (*left < x1) xs += x1 - *left;
    if (*top > y2) ys -= *top - y2;
    if (*bottom < y1) ys += y1 - *bottom;
    return true;
  }
  return false;
}

}  // namespace

float ONEVAL() { return 1.0f; }

float mm_to_surface(float mm) {
  std::array<float, 4> data{};
  DEVDAT(data);
  return mm * 0.001f / data[3];
}

// IFLAG 0 moves to P; any other value draws from the slot's current point and is passed on to the
// kernel with the line. The current point is updated either way, which is what later texts and
// symbols hang on.
void MOVDRW(std::span<const float, 3> p, std::int32_t iflag) {
  PictureState& s = picture_state();
  // Comes before the test for an active slot, so the point counts in the picture extent even when
  // nothing is drawn.
  PICEXT(p[0], p[1], p[2]);
  const std::int32_t i = s.drawing_slot;
  ViewSlot& v = s.view[static_cast<std::size_t>(i)];
  if (v.active == 0) return;
  const KernelPort& k = grax();
  // Tells whether plain moves reach the kernel. With slots 1 and 8 both inactive a move is only
  // remembered in the current point, and each unzoomed line then has to send its own start first.
  const bool emitted = slot_active(s, 1) || slot_active(s, 8);
  if (iflag == 0) {
    XFMPNT(v.complete, p.data(), v.current.data());
    if (emitted) k.LINE3(v.current[0], v.current[1], v.current[2], 0);
    return;
  }
  if (v.unzoomed == 0) {
    // A copy, because CLPSEG shifts the start of the segment to the edge. The current point keeps
    // the full, unclipped end, so the next segment starts from the true model point and not from
    // the cut.
    std::array<float, 3> q = v.current;
    XFMPNT(v.complete, p.data(), v.current.data());
    std::array<float, 3> r{};
    std::int32_t ires = 0;
    CLPSEG(q.data(), v.current.data(), v.edges, s.point_tol, r.data(), ires);
    if (ires == 0) {
      // The visible part may start at an edge and not where the last line ended, so each clipped
      // piece begins with its own move.
      k.LINE3(q[0], q[1], q[2], 0);
      k.LINE3(r[0], r[1], r[2], iflag);
    }
    return;
  }
  if (!emitted) k.LINE3(v.current[0], v.current[1], v.current[2], 0);
  XFMPNT(v.complete, p.data(), v.current.data());
  k.LINE3(v.current[0], v.current[1], v.current[2], iflag);
}

// Codes 0 to 3 flag a point beyond the left, lower, right and upper edge; code 4 is 1 when none is
// set. A point exactly on an edge counts as inside.
void OUTCOD(const std::array<float, 24>& edges, const float* p, std::array<std::int32_t, 5>& code) {
  const Box b = box_of(edges);
  code[0] = p[0] < b.x1 ? 1 : 0;
  code[1] = p[1] < b.y1 ? 1 : 0;
  code[2] = p[0] > b.x2 ? 1 : 0;
  code[3] = p[1] > b.y2 ? 1 : 0;
  code[4] = (code[0] | code[1] | code[2] | code[3]) == 0 ? 1 : 0;
}

// Cuts the segment A-B to the box. With IRES 0 the visible part runs from A, which may have been
// overwritten, to C; with IRES -1 nothing is visible and C is not set. C must not overlap A or B,
// since both are still read after C is written.
void CLPSEG(float* a, const float* b, const std::array<float, 24>& edges, float tol, float* c,
            std::int32_t& ires) {
  ires = 0;
  std::array<std::int32_t, 5> ca{}, cb{};
  OUTCOD(edges, a, ca);
  OUTCOD(edges, b, cb);
  for (std::size_t e = 0; e < 4; ++e) {
    // Both ends beyond the same edge: no part can be visible, so the crossings need not be
    // computed.
    if (ca[e] != 0 && cb[e] != 0) {
      ires = -1;
      return;
    }
  }
  const bool a_in = ca[4] != 0;
  const bool b_in = cb[4] != 0;
  if (a_in && b_in) {
    std::copy_n(b, 3, c);
    return;
  }
  auto point = [&](float t, float* out) {
    for (int j = 0; j < 3; ++j) out[j] = a[j] + t * (b[j] - a[j]);
  };
  bool first = false;
  float t1 = 0.0f;
  for (std::size_t e = 0; e < 4; ++e) {
    const float* e1 = edges.data() + 6 * e;
    const float* e2 = e1 + 3;
    float s = 0.0f;
    float t = 0.0f;
    std::int32_t status = 0;
    LLPAR0(e1, e2, a, b, 2, tol, s, t, status);
    // Only crossings strictly inside both the edge and the segment count; s runs along the edge
    // and t from A to B.
    if (status != 0 || !(s > 0.0f && s < 1.0f && t > 0.0f && t < 1.0f)) continue;
    if (a_in) {
      point(t, c);
      return;
    }
    if (b_in) {
      std::copy_n(b, 3, c);
      point(t, a);
      return;
    }
    // Both ends are outside, so two crossings are needed. For the box (0, 0)-(1, 1) and a segment
    // from (-1, 0.5) to (2, 0.5) they lie at t = 1/3 and 2/3, giving A = (0, 0.5) and C = (1,
    // 0.5).
    if (!first) {
      first = true;
      t1 = t;
      continue;
    }
    const float lo = std::min(t1, t), hi = std::max(t1, t);
    // C first: the helper reads A, so overwriting A before this would put C in the wrong place.
    // Sorting the two parameters keeps the direction from A to B whichever edge was met first.
    point(hi, c);
    point(lo, a);
    return;
  }
  ires = -1;
}

// MODE below 2 draws the outline only, 2 and 3 fill the polygon in one piece, and higher modes
// fill it by triangles. An odd mode uses every second point, for the outline from five points up
// and for the triangles of six and eight. The slot's current point is left alone, so a line chain
// after this call should begin with a move.
void DRAWPL(std::span<const float> p, std::int32_t n, std::int32_t mode, std::int32_t ifill,
            std::int32_t iline, std::int32_t lstyle, std::int32_t ipoly) {
  if (n < 1 || n > kMaxPolygon || p.size() < static_cast<std::size_t>(3 * n)) {
    MSGPUT("POLYGON OF $$$$$$ POINTS, 1 TO 30 ALLOWED");
    MSGINT(n);
    MSGSYS("DRAWPL");
  }
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  const ViewSlot& v = s.view[static_cast<std::size_t>(s.drawing_slot)];
  if (v.active != 0) {
    k.CLICTL(1);
    std::array<float, kMaxPolygon> x{}, y{}, z{};
    for (std::int32_t j = 0; j < n; ++j) {
      const float* pj = p.data() + 3 * j;
      PICEXT(pj[0], pj[1], pj[2]);
      std::array<float, 3> q{};
      XFMPNT(v.complete, pj, q.data());
      x[static_cast<std::size_t>(j)] = q[0];
      y[static_cast<std::size_t>(j)] = q[1];
      z[static_cast<std::size_t>(j)] = q[2];
    }
    // Largest squared distance of a point from the first one. A thousandth of that distance is
    // added to z for the outline, so that it does not share the depth of the fill: 0.5 gives
    // 0.0005, and coinciding points give none.
    float d2 = 0.0f;
    for (std::int32_t j = 1; j < n; ++j) {
      const auto u = static_cast<std::size_t>(j);
      const float dx = x[u] - x[0], dy = y[u] - y[0], dz = z[u] - z[0];
      d2 = std::max(d2, dx * dx + dy * dy + dz * dz);
    }
    const float lift = d2 > 0.0f ? std::sqrt(d2) / 1000.0f : 0.0f;
    const bool odd = mode % 2 != 0;
    if (mode >= 2) {
      if (ifill != 0) SETCOL(ifill);
      if (n == 3 || mode == 2 || mode == 3) {
        k.POLY3(x.data(), y.data(), z.data(), n, ipoly);
      } else {
        using Tri = std::array<std::int32_t, 3>;
        // Point numbers count from 1. The full sets for six and eight points run through the
        // even-numbered points between the corners; the odd sets join the odd-numbered points
        // alone.
        static constexpr Tri k4[] = {{1, 2, 3}, {1, 3, 4}};
        static constexpr Tri k6[] = {{1, 2, 6}, {2, 4, 6}, {2, 3, 4}, {4, 5, 6}};
        static constexpr Tri k6odd[] = {{1, 3, 5}};
        static constexpr Tri k8[] = {{1, 2, 8}, {2, 6, 8}, {2, 3, 4}, {2, 4, 6}, {4, 5, 6}, {6, 7, 8}};
        static constexpr Tri k8odd[] = {{1, 3, 5}, {1, 5, 7}};
        std::span<const Tri> tris;
        if (n == 4)
          tris = k4;
        else if (n == 6)
          tris = odd ? std::span<const Tri>(k6odd) : std::span<const Tri>(k6);
        else if (n == 8)
          tris = odd ? std::span<const Tri>(k8odd) : std::span<const Tri>(k8);
        else {
          MSGPUT("NO TRIANGLES FOR A POLYGON OF $$$$$$ POINTS");
          MSGINT(n);
          MSGSYS("DRAWPL");
        }
        for (const Tri& t : tris) {
          std::array<float, 3> tx{}, ty{}, tz{};
          for (std::size_t c = 0; c < 3; ++c) {
            const auto j = static_cast<std::size_t>(t[c] - 1);
            tx[c] = x[j];
            ty[c] = y[j];
            tz[c] = z[j];
          }
          k.POLY3(tx.data(), ty.data(), tz.data(), 3, ipoly);
        }
      }
    }
    SETCOL(iline);
    k.LINE3(x[0], y[0], z[0] + lift, 0);
    // With eight points and an odd mode the outline visits 1, 3, 5, 7 and then closes on 1.
    const std::int32_t step = (odd && n >= 5) ? 2 : 1;
    for (std::int32_t j = step; j < n; j += step) {
      const auto u = static_cast<std::size_t>(j);
      k.LINE3(x[u], y[u], z[u] + lift, lstyle);
    }
    k.LINE3(x[0], y[0], z[0] + lift, lstyle);
  }
  // Reached even when the slot is inactive and nothing was drawn. With a zoom path in force the
  // clip control stays as set.
  if (s.zoom_path == 0) k.CLICTL(0);
}

void PRJPNT(const std::array<float, 3>& p, std::int32_t& i, std::array<float, 3>& q) {
  PictureState& s = picture_state();
  if (i >= 1) {
    view_slot(i, "PRJPNT");
    s.projection_slot = i;
  } else {
    for (std::int32_t j = 1; j <= s.views; ++j) {
      if (slot_active(s, j)) {
        s.projection_slot = j;
        break;
      }
    }
    if (i == -1) i = s.projection_slot;
  }
  const ViewSlot& v = s.view[static_cast<std::size_t>(s.projection_slot)];
  if (v.active != 0) XFMPNT(v.complete, p.data(), q.data());
}

void PICEXT(float x, float y, float z) {
  PictureState& s = picture_state();
  if (s.extent_empty != 0) {
    // The first point sets both corners, so stale values from before a clear never enter the
    // minimum or maximum.
    s.extent_min = s.extent_max = {x, y, z};
    s.extent_empty = 0;
  } else {
    const std::array<float, 3> p = {x, y, z};
    for (std::size_t c = 0; c < 3; ++c) {
      s.extent_min[c] = std::min(s.extent_min[c], p[c]);
      s.extent_max[c] = std::max(s.extent_max[c], p[c]);
    }
  }
  EXTADD(x, y, z);
}

// On false MIN and MAX are left as the caller had them.
bool picture_extent(std::array<float, 3>& min, std::array<float, 3>& max) {
  const PictureState& s = picture_state();
  if (s.extent_empty != 0) return false;
  min = s.extent_min;
  max = s.extent_max;
  return true;
}

void clear_picture_extent() { picture_state().extent_empty = 1; }

// Turns millimetres into surface units, applies the character factor and divides by the second
// ratio to get the height; the width is two thirds of it, so 0.03 high is 0.02 wide. The kernel
// and the stored size are set together, as the text routines below compute room and advance from
// the stored one.
void SETCHS(float size) {
  PictureState& s = picture_state();
  const float t = mm_to_surface(size) * s.char_factor;
  const float h = t / GRATIO(2);
  const float w = h / 1.5f;
  grax().CSIZES(w, h);
  s.char_size = {w, h};
}

float GRATIO(std::int32_t k) {
  if (k != 1 && k != 2) {
    MSGPUT("RATIO NUMBER $$$$$$ IS NOT 1 OR 2");
    MSGINT(k);
    MSGSYS("GRATIO");
  }
  return picture_state().ratios[static_cast<std::size_t>(k - 1)];
}

// Changes the stored size only; the kernel keeps the size it was last given.
void SCRSIZ(std::int32_t k, float value) {
  if (k != 1 && k != 2) {
    MSGPUT("SIZE COMPONENT $$$$$$ IS NOT 1 OR 2");
    MSGINT(k);
    MSGSYS("SCRSIZ");
  }
  picture_state().char_size[static_cast<std::size_t>(k - 1)] = value;
}

float GCRSIZ(std::int32_t k) {
  if (k != 1 && k != 2) {
    MSGPUT("SIZE COMPONENT $$$$$$ IS NOT 1 OR 2");
    MSGINT(k);
    MSGSYS("GCRSIZ");
  }
  return picture_state().char_size[static_cast<std::size_t>(k - 1)];
}

// Draws the text in each active slot whose current point lies strictly inside the window. The
// offsets are millimetres, and the inside test uses the point before they are added. Only the x of
// the current point moves on, past the characters drawn, so a following text continues on the same
// line.
void DRWTXP(float dx, float dy, float dz, std::string_view text, std::int32_t nch) {
  PictureState& s = picture_state();
  nch = std::min(nch, static_cast<std::int32_t>(std::min(text.size(), kMaxText)));
  if (nch < 1) return;
  const KernelPort& k = grax();
  const float ox = mm_to_surface(dx), oy = mm_to_surface(dy), oz = mm_to_surface(dz);
  const float advance = s.char_size[1];
  for (std::int32_t i = 1; i <= s.views; ++i) {
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    if (v.active == 0) continue;
    const float x = v.current[0], y = v.current[1];
    const float x1 = v.window[0], y1 = v.window[1], x2 = v.window[3], y2 = v.window[4];
    // The text of a point outside the picture is not drawn.
    if (!(x > x1 && x < x2 && y > y1 && y < y2)) continue;
    float xs = x + ox, ys = y + oy;
    std::int32_t n = nch;
    // Clear of the edges by a character height all round (the usual case),
    // or measured and moved in.
    const bool clear = xs >= x1 && xs + static_cast<float>(n) * advance <= x2 && ys - advance >= y1 &&
                       ys + 2 * advance <= y2;
    if (!clear && !fit_text(text, x1, y1, x2, y2, xs, ys, n)) continue;
    k.LINE3(xs, ys, v.current[2] + oz, 0);
    k.CHARC(KernelText(text, static_cast<std::size_t>(n)).view());
    // Uses N as possibly shortened by fit_text, not the count asked for.
    v.current[0] = xs + static_cast<float>(n) * advance;
  }
}

// Skips a slot without room for all NDIG characters, leaving its current point where it was;
// elsewhere the point moves right by the length, so successive numbers stand side by side.
void DRWNUM(std::int32_t inum, std::int32_t ndig) {
  PictureState& s = picture_state();
  const float length = static_cast<float>(ndig) * s.char_size[1];
  for (std::int32_t i = 1; i <= s.views; ++i) {
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    if (v.active == 0 || !text_room(v, length)) continue;
    grax().LINE(v.current[0], v.current[1], 0);
    grax().CHARI(inum, ndig);
    v.current[0] += length;
  }
}

void DRWLBL(std::span<const std::int32_t> text, std::int32_t n) {
  PictureState& s = picture_state();
  n = std::clamp(n, 0, static_cast<std::int32_t>(text.size()));
  const float length = static_cast<float>(n) * s.char_size[1];
  for (std::int32_t i = 1; i <= s.views; ++i) {
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    if (v.active == 0 || !text_room(v, length)) continue;
    grax().LINE(v.current[0], v.current[1], 0);
    // One array element per character: each is handed over on its own with a count of 1.
    for (std::int32_t c = 0; c < n; ++c) grax().CHARA(text.subspan(static_cast<std::size_t>(c), 1), 1);
    v.current[0] += length;
  }
}

void DRWVAL(std::span<const float> p, std::span<const float> v, std::int32_t n, float dx, float dy,
            float dz, std::int32_t ndec, std::int32_t ifmt, float tol) {
  if (ifmt != 1 && ifmt != 2) {
    MSGPUT("WRONG VALUE FORMAT $$$$$$");
    MSGINT(ifmt);
    MSGSYS("DRWVAL");
  }
  // Cuts the count to the values and complete coordinate triples present.
  n = std::min({n, static_cast<std::int32_t>(v.size()), static_cast<std::int32_t>(p.size() / 3)});
  if (n < 1) return;
  const std::string_view letter = ifmt == 1 ? "E" : "F";
  auto label = [&](const std::array<float, 3>& at_point, float value) {
    VALCOL(value);
    // Sets the anchor that DRWTXP reads, so it has to come first; it also adds the point to the
    // picture extent.
    MOVDRW(at_point, 0);
    std::string field(30, ' ');
    REAFLD(field, 1, 30, letter, ndec, value);
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) {
      MSGPUT("EMPTY VALUE LABEL");
      MSGSYS("DRWVAL");
    }
    // The number is written into a blank field of 30; the blanks are stripped so that the text
    // starts at the anchor.
    const std::string_view text = std::string_view(field).substr(first);
    const std::size_t used = text.find_last_not_of(' ') + 1;
    DRWTXP(dx, dy, dz, text, static_cast<std::int32_t>(used));
  };
  // Each value is compared with the first, not with its neighbours: 2, 2.5 and 1.5 pass with a
  // tolerance of 0.5. The single label then shows the first value, at the mean of the points.
  bool same = true;
  for (std::int32_t j = 1; j < n; ++j)
    if (std::fabs(v[static_cast<std::size_t>(j)] - v[0]) > tol) same = false;
  if (same) {
    std::array<float, 3> c{};
    for (std::int32_t j = 0; j < n; ++j)
      for (std::size_t d = 0; d < 3; ++d) c[d] += p[static_cast<std::size_t>(3 * j) + d];
    for (float& cd : c) cd /= static_cast<float>(n);
    label(c, v[0]);
    return;
  }
  for (std::int32_t j = 0; j < n; ++j) {
    const auto o = static_cast<std::size_t>(3 * j);
    label({p[o], p[o + 1], p[o + 2]}, v[static_cast<std::size_t>(j)]);
  }
}

// Draws the axes from each active slot's current point, so that point must have been set
// beforehand; it is not moved. The lines and letters go into segment 1, opened and closed here.
void DRWAXS() {
  PictureState& s = picture_state();
  const KernelPort& k = grax();
  const float length = mm_to_surface(s.params.reals[5]);
  k.BGNPIC(1);
  SETCOL(s.params.ints[5]);
  for (std::int32_t i = 1; i <= s.views; ++i) {
    ViewSlot& v = s.view[static_cast<std::size_t>(i)];
    if (v.active == 0) continue;
    // Slots from 4 up get shorter axes: 10 mm becomes 6 mm.
    const float l = i >= 4 ? 0.6f * length : length;
    const float ox = v.current[0], oy = v.current[1];
    for (int axis = 1; axis <= 3; ++axis) {
      // Rows 1 and 2 of the slot's matrix give the screen direction of the model axis, so an axis
      // pointing at the viewer shrinks to a point.
      const float ex = ox + l * at(v.axono, 1, axis);
      const float ey = oy + l * at(v.axono, 2, axis);
      k.LINE(ox, oy, 0);
      k.LINE(ex, ey, 1);
      // Places the letter five per cent beyond the tip; AXLAB writes wherever the kernel stands.
      k.LINE(ox + 1.05f * (ex - ox), oy + 1.05f * (ey - oy), 0);
      SETCHS(s.params.reals[4]);
      AXLAB(axis);
    }
  }
  k.ENDPIC();
}

void AXLAB(std::int32_t k) {
  static constexpr std::string_view kNames = "XYZ";
  if (k < 1 || k > 3) picture_fault(-1003, "AXLAB");
  grax().CHARC(KernelText(kNames.substr(static_cast<std::size_t>(k - 1), 1), 1).view());
}

}  // namespace blm
