// Stroke tables, the load arrows and the outline shapes. The tables are
// constant data read by one routine each: a stroke is (x, y, pen) in symbol
// units, pen 0 a move and 1 a draw from the current point; an outline path
// is a list of node numbers, a negative number starting a new stroke with a
// move.
#include "drawing/symbols.h"

#include <cmath>

#include "picture/picmsg.h"
#include "picture/primitives.h"
#include "picture/state.h"
#include "picture/symbols.h"
#include "picture/views.h"
#include "picture/devices.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Draws symbols, load arrows and element outlines from stroke tables and node paths. A symbol
// routine checks its kind, sets up the symbol with SYMNIT and the calls after it, and sends the
// strokes of the chosen table to SYMDRW in symbol units. DRWARS instead works out its arrows in
// model coordinates and draws them with MOVDRW. For outlines, draw_outline splits a signed path
// into node numbers and move or draw flags, and DRWPTH joins the coordinates. All strokes depend
// on the current point left by the one before, so their order matters.
struct Stroke {
  float x, y;
  std::int32_t pen;
};

// These are 2/3, 1/3, 1/sqrt(3) and 1/6. With them the triangle of kNode1 is equilateral: each
// corner lies 2/3 from the centre and its height is 1.
constexpr float k23 = 0.6666667f, k13 = 0.3333333f, kR3 = 0.5773503f, k16 = 0.1666667f;

// Node symbols 1..7.
constexpr Stroke kNode1[] = {{0, k23, 0}, {kR3, -k13, 1}, {-kR3, -k13, 1}, {0, k23, 1}};
constexpr Stroke kNode2[] = {{0.5f, 0.5f, 0}, {0.5f, -0.5f, 1}, {-0.5f, -0.5f, 1}, {-0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}};
// A diamond that begins with a move, so only its four sides are drawn.
constexpr Stroke kNode3[] = {{0, 0.5f, 0}, {0.5f, 0, 1}, {0, -0.5f, 1}, {-0.5f, 0, 1}, {0, 0.5f, 1}};
// The points of kNode3, but the first stroke draws, which adds a line from the starting point to
// the top corner.
constexpr Stroke kNode4[] = {{0, 0.5f, 1}, {0.5f, 0, 1}, {0, -0.5f, 1}, {-0.5f, 0, 1}, {0, 0.5f, 1}};
// An octagon that starts in the middle of its top side, with a line from the starting point to
// there.
constexpr Stroke kNode5[] = {{0, 0.5f, 1},     {k16, 0.5f, 1},   {0.5f, k16, 1},   {0.5f, -k16, 1},
                             {k16, -0.5f, 1},  {-k16, -0.5f, 1}, {-0.5f, -k16, 1}, {-0.5f, k16, 1},
                             {-k16, 0.5f, 1},  {0, 0.5f, 1}};
// The triangle of kNode1 with its first stroke drawn, in the way kNode4 differs from kNode3.
constexpr Stroke kNode6[] = {{0, k23, 1}, {kR3, -k13, 1}, {-kR3, -k13, 1}, {0, k23, 1}};
constexpr Stroke kNode7[] = {{0, -0.5f, 0}, {0, 0.5f, 1}, {-0.5f, 0, 0}, {0.5f, 0, 1}};
// Kind n is entry n - 1, so the order of the entries is the numbering of the symbols.
constexpr std::span<const Stroke> kNodeSymbols[] = {kNode1, kNode2, kNode3, kNode4, kNode5, kNode6, kNode7};

// Element symbols 201 (spring) and 202 (damper), stretched between points.
constexpr float k115 = 0.06666667f;
// x runs from 0 at the first point to 1 at the second: a straight lead to 1/3, five peaks of
// height 1/15 on alternating sides, and a straight lead from 2/3 to the end.
constexpr Stroke kSpring[] = {{k13, 0, 1},          {0.3666667f, -k115, 1}, {0.4333333f, k115, 1},
                              {0.5f, -k115, 1},     {0.5666667f, k115, 1},  {0.6333333f, -k115, 1},
                              {k23, 0, 1},          {1, 0, 1}};
// The first lead ends at 0.5, inside a box from 1/3 to 2/3 that is open on the side of the first
// point; the second lead starts at the closed side.
constexpr Stroke kDamper[] = {{0.5f, 0, 1}, {k13, -k115, 0}, {k23, -k115, 1}, {k23, k115, 1},
                              {k13, k115, 1}, {k23, 0, 0},   {1, 0, 1}};

// Direction symbols 101..112.
constexpr Stroke kDir101[] = {{0.4f, 0, 1}, {0.4f, 0.15f, 0}, {0.4f, -0.15f, 1}};
// A full-length line with a crossbar at its end and two open heads, with tips at 1 and 0.8.
constexpr Stroke kDir102[] = {{1, 0, 1},       {1, 0.1f, 0},   {1, -0.1f, 1},   {0.8f, -0.1f, 0},
                              {1, 0, 1},       {0.8f, 0.1f, 1}, {0.6f, 0.1f, 0}, {0.8f, 0, 1},
                              {0.6f, -0.1f, 1}};
// Kinds 103 to 106 are heads that DISYMB moves along x. Their first stroke draws to the shifted
// origin and so makes the shaft. This one is a closed triangle with its base at 0 and its tip at
// 0.2.
constexpr Stroke kDir103[] = {{0, 0, 1}, {0, 0.1f, 0}, {0, -0.1f, 1}, {0.2f, 0, 1}, {0, 0.1f, 1}};
// The head of kDir103 without its base line; kDir105 and kDir106 double the closed and the open
// head, with the second tip at 0.4.
constexpr Stroke kDir104[] = {{0, 0, 1}, {0, -0.1f, 0}, {0.2f, 0, 1}, {0, 0.1f, 1}};
constexpr Stroke kDir105[] = {{0, 0, 1},       {0, 0.1f, 0},   {0, -0.1f, 1},    {0.2f, 0, 1},
                              {0, 0.1f, 1},    {0.2f, 0.1f, 0}, {0.2f, -0.1f, 1}, {0.4f, 0, 1},
                              {0.2f, 0.1f, 1}};
constexpr Stroke kDir106[] = {{0, 0, 1},     {0, -0.1f, 0}, {0.2f, 0, 1},     {0, 0.1f, 1},
                              {0.2f, 0.1f, 0}, {0.4f, 0, 1}, {0.2f, -0.1f, 1}};
// A zigzag between 0.4 and 0.8, then three crossbars at 0.9, 0.95 and 1 that get shorter towards
// the end.
constexpr Stroke kDir107[] = {{0.4f, 0, 1},      {0.45f, -0.1f, 1}, {0.55f, 0.1f, 1},    {0.65f, -0.1f, 1},
                              {0.75f, 0.1f, 1},  {0.8f, 0, 1},      {0.9f, 0, 1},        {0.9f, 0.1f, 0},
                              {0.9f, -0.1f, 1},  {0.95f, -0.075f, 0}, {0.95f, 0.075f, 1}, {1, 0.05f, 0},
                              {1, -0.05f, 1}};
// The open box of kDamper, here from 0.3 to 0.7, followed by the crossbars of kDir107.
constexpr Stroke kDir108[] = {{0.5f, 0, 1},     {0.3f, -0.1f, 0},    {0.7f, -0.1f, 1},   {0.7f, 0.1f, 1},
                              {0.3f, 0.1f, 1},  {0.7f, 0, 0},        {0.9f, 0, 1},       {0.9f, 0.1f, 0},
                              {0.9f, -0.1f, 1}, {0.95f, -0.075f, 0}, {0.95f, 0.075f, 1}, {1, 0.05f, 0},
                              {1, -0.05f, 1}};
constexpr Stroke kDir109[] = {{1, 0, 1}};
constexpr Stroke kDir110[] = {{0.3f, 0, 1},       {0.3f, 0.1f, 0},    {0.3f, -0.1f, 1}, {0.35f, -0.075f, 0},
                              {0.35f, 0.075f, 1}, {0.4f, 0.05f, 0},   {0.4f, -0.05f, 1}};
constexpr Stroke kDir111[] = {{1, 0, 1}};
// A closed triangle behind the starting point, with its apex at that point.
constexpr Stroke kDir112[] = {{-0.1f, 0.1f, 1}, {-0.1f, -0.1f, 1}, {0, 0, 1}};
constexpr std::span<const Stroke> kDirectionSymbols[] = {kDir101, kDir102, kDir103, kDir104,
                                                         kDir105, kDir106, kDir107, kDir108,
                                                         kDir109, kDir110, kDir111, kDir112};

// Outline paths.
constexpr std::int32_t kLin2[] = {-1, 2};
constexpr std::int32_t kLin3[] = {-1, 2, 3};
constexpr std::int32_t kTri3[] = {-1, 2, 3, 1};
// Midside nodes 4 to 6 are numbered after the corners, so the path alternates between the two
// groups. In kQua8 the numbers already run around the edge, while kQ8cf again has its corners
// first.
constexpr std::int32_t kTri6[] = {-1, 4, 2, 5, 3, 6, 1};
constexpr std::int32_t kQua4[] = {-1, 2, 3, 4, 1};
constexpr std::int32_t kQua8[] = {-1, 2, 3, 4, 5, 6, 7, 8, 1};
// Draws each of the six edges once; the last edge, 3 to 4, needs a move because the line ends at
// node 2. The other solids also return by a move for the edges left over.
constexpr std::int32_t kTet4[] = {-1, 2, 3, 1, 4, 2, -3, 4};
constexpr std::int32_t kTe10[] = {-1, 2, 3, 4, 5, 6, 1, 7, 10, 8, 3, -5, 9, 10};
constexpr std::int32_t kPri6[] = {-1, 2, 3, 1, 4, 5, 6, 4, -5, 2, -3, 6};
constexpr std::int32_t kPr15[] = {-1, 2, 3, 4, 5, 6, 1, 7, 10, 11, 12, 13, 14, 15, 10, -12, 8, 3, -5, 9, 14};
constexpr std::int32_t kHex8[] = {-1, 2, 3, 4, 1, 5, 6, 7, 8, 5, -6, 2, -3, 7, -8, 4};
// Bottom ring 1 to 8, up through 9 to the top ring 13 to 20, then the three remaining uprights
// through 10, 11 and 12. Its 28 entries fill the arrays in draw_outline.
constexpr std::int32_t kHx20[] = {-1, 2,  3,  4,  5,  6,  7,  8,   1,  9,  13, 14, 15, 16,
                                  17, 18, 19, 20, 13, -15, 10, 3, -5, 11, 17, -19, 12, 7};
constexpr std::int32_t kQ8cf[] = {-1, 5, 2, 6, 3, 7, 4, 8, 1};
constexpr std::int32_t kTs18[] = {-1, 2,  9,  3,  4,  5,   6,  7,  1,  8,  12, 13, 9,
                                  14, 15, 10, 4, -15, 16, 17, 18, 12, -17, 11, 6};
constexpr std::int32_t kTs11[] = {-1, 2, 6, 3, 4, 5, 1, 7, 8, 6, 9, 10, 4, -10, 11, 7, -11, 5};
constexpr std::int32_t kTs15[] = {-1, 2, 7, 12, 11, 6, 1, 5, 4, 3, 9, 8, 7, -9, 13, 14, 10, 4, -14, 15, 11};
constexpr std::int32_t kTs10[] = {-1, 2, 5, 8, 7, 1, 4, 3, 6, 7, -6, 9, 10, 4, -10, 7};
constexpr std::int32_t kTs12[] = {-1, 2, 5, 11, 10, 4, 1, 3, 9, 12, 10, -5, 6, 7, 8, 9};
constexpr std::int32_t kTs09[] = {-1, 2, 4, 8, 7, 1, 3, 6, 9, 7, -4, 5, 6};
// Indexed by the value of Outline, so the order here must be that of the enumeration.
constexpr std::span<const std::int32_t> kPaths[] = {kLin2, kLin3, kTri3, kTri6, kQua4, kQua8, kTet4,
                                                    kTe10, kPri6, kPr15, kHex8, kHx20, kQ8cf, kTs18,
                                                    kTs11, kTs15, kTs10, kTs12, kTs09};

// The shift moves the whole list along x, moves and draws alike: with shift 0.4 the tip of kDir103
// goes from 0.2 to 0.6.
void strokes(std::span<const Stroke> list, float shift) {
  for (const Stroke& s : list) SYMDRW(s.x + shift, s.y, s.pen);
}

// Callers go on to use the kind as a table index, so they rely on MSGSYS not returning.
void fault(std::string_view text, std::int32_t kind, std::string_view routine) {
  MSGPUT(text);
  MSGINT(kind);
  MSGSYS(routine);
}

Point3 plus(const Point3& a, float s, const Point3& b) {
  return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}

// Unit vector of V; a zero vector stays zero.
Point3 unit(const Point3& v) {
  Point3 u{};
  VECNRM(v.data(), 3, u.data());
  return u;
}

void line(const Point3& a, const Point3& b, std::int32_t pen) {
  MOVDRW(a, 0);
  MOVDRW(b, pen);
}

}  // namespace

void NDSYMB(std::int32_t kind, float size, const Point3& p) {
  if (kind < 1 || kind > 7) fault("NODE SYMBOL KIND $$$$$$ OUTSIDE 1 TO 7", kind, "NDSYMB");
  // SYMNIT comes first, and the start point and size must be known before the first stroke; the
  // other symbol routines keep the same order.
  SYMNIT();
  SYMSTR(p);
  SYMSIZ(size);
  strokes(kNodeSymbols[kind - 1], 0.0f);
}

void ELSYMB(std::int32_t kind, const Point3& p1, const Point3& p2, float size) {
  if (kind < 201 || kind > 203) fault("ELEMENT SYMBOL KIND $$$$$$ OUTSIDE 201 TO 203", kind, "ELSYMB");
  // Kind 203 has no table: it is the line between the points and a circle of radius 0.5 symbol
  // units around the second one.
  if (kind == 203) {
    line(p1, p2, 1);
    SYMNIT();
    SYMSTR(p2);
    SYMSIZ(size);
    SYMDRW(0.5f, 0.0f, 0);
    // The last of the 36 steps goes back to the start exactly.
    for (std::int32_t i = 1; i < 36; ++i) {
      // Each step is 10 degrees in radians, so step 9 reaches the point (0, 0.5), a quarter of the
      // way round.
      const float a = 0.1745329f * static_cast<float>(i);
      SYMDRW(0.5f * std::cos(a), 0.5f * std::sin(a), 1);
    }
    SYMDRW(0.5f, 0.0f, 1);
    return;
  }
  SYMNIT();
  SYMSTR(p1);
  // The far end takes the place of a size and a direction, so the symbol stretches with the
  // distance between the points and the size argument has no effect.
  SYMEND(p2);
  strokes(kind == 201 ? std::span<const Stroke>(kSpring) : std::span<const Stroke>(kDamper), 0.0f);
}

void DISYMB(std::int32_t kind, float size, float shift, const Point3& p, const Point3& d) {
  if (kind < 101 || kind > 112) fault("DIRECTION SYMBOL KIND $$$$$$ OUTSIDE 101 TO 112", kind, "DISYMB");
  SYMNIT();
  SYMSTR(p);
  SYMSIZ(size);
  SYMDIR(d);
  // Only the heads of kinds 103 to 106 can slide along the shaft; for other kinds the shift is
  // ignored.
  strokes(kDirectionSymbols[kind - 101], kind >= 103 && kind <= 106 ? shift : 0.0f);
}

void DRWLAR(const Point3& p, const Point3& d, float size, std::int32_t sense) {
  SYMNIT();
  SYMSTR(p);
  SYMSIZ(size);
  SYMDIR(d);
  SYMDRW(1.0f, 0.0f, 1);
  // Sense 1 puts the head at P, so the pen first goes back to the origin. For sense -1 the head is
  // at the far end, where the shaft has just finished, and its first barb can be drawn at once.
  if (sense == 1) {
    SYMDRW(0.0f, 0.0f, 0);
    SYMDRW(0.2f, 0.1f, 1);
    SYMDRW(0.0f, 0.0f, 0);
    SYMDRW(0.2f, -0.1f, 1);
  } else if (sense == -1) {
    SYMDRW(0.8f, 0.1f, 1);
    SYMDRW(1.0f, 0.0f, 0);
    SYMDRW(0.8f, -0.1f, 1);
  } else {
    picture_message(-1001, 3);
    fault("ARROW SENSE $$$$$$ IS NOT 1 OR -1", sense, "DRWLAR");
  }
}

void DRWARS(std::span<const Point3> p, std::span<const Point3> d, std::span<const float> w,
            std::int32_t n, std::int32_t sense, std::int32_t kind) {
  // The count is cut to the shortest of the three spans, so the loop below cannot read past any of
  // them.
  n = std::min({n, static_cast<std::int32_t>(p.size()), static_cast<std::int32_t>(d.size()),
                static_cast<std::int32_t>(w.size())});
  if (n <= 0) return;
  std::array<float, 4> data{};
  DEVDAT(data);
  Point3 e{};
  GVIEWD(picture_state().drawing_slot, e);
  // The length is taken before e is made a unit vector, because it is part of the scale. With le =
  // 2 and data[3] = 0.5 the factor is 0.001, and a value of 30 becomes 0.03 model units. If either
  // is not positive the factor is 0 and the arrows shrink to their points.
  const float le = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  // A value w is drawn w mm long in the screen plane.
  const float f = le > 0.0f && data[3] > 0.0f ? 1.0f / (le * 1000.0f * data[3]) : 0.0f;
  e = unit(e);
  // Kinds from 3 up join the tails, even kinds 2, 4 and 6 have double heads, and kinds 3 and 4
  // also close the line of tails. Kind 6, for example, is joined with double heads but left open.
  const bool joined = kind >= 3;
  const bool twin = kind == 2 || kind == 4 || kind == 6;
  const bool closing = kind == 3 || kind == 4;
  Point3 first_tail{}, previous_tail{};
  for (std::int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const Point3& pi = p[k];
    // A negative value gives a negative length, which puts the tail and the heads on the opposite
    // side of the point.
    const float len = f * w[k];
    const Point3 u = unit(d[k]);
    Point3 ref = e;
    // An arrow along the line of sight has no usable cross product with it, so an axis takes its
    // place: x, or y if the arrow itself lies along x.
    if (std::fabs(e[0] * u[0] + e[1] * u[1] + e[2] * u[2]) >= 1.0f)
      ref = std::fabs(u[0]) >= 1.0f ? Point3{0, 1, 0} : Point3{1, 0, 0};
    Point3 q{};
    // q is perpendicular to the arrow and normally also to the line of sight, so the barbs spread
    // in the screen plane.
    VECCRS(d[k].data(), ref.data(), q.data());
    q = unit(q);
    const Point3 tail = plus(pi, len, u);
    MOVDRW(pi, 0);
    MOVDRW(tail, 1);
    // The current point is still this tail, so one call draws the link back to the previous one.
    // This has to come before the heads, which move the current point.
    if (joined) {
      if (i == 0)
        first_tail = tail;
      else
        MOVDRW(previous_tail, 3);
      previous_tail = tail;
    }
    // Any other sense draws shafts and links without heads.
    if (sense != 1 && sense != -1) continue;
    const Point3& tip = sense == 1 ? pi : tail;
    // s points from the tip back along the shaft. With length 10 and sense -1 the tip is at 10, s
    // is -10 and the barbs end at 8, one unit to each side.
    const float s = sense == 1 ? len : -len;
    const auto head = [&](const Point3& at) {
      const Point3 back = plus(at, 0.2f * s, u);
      line(at, plus(back, 0.1f * len, q), 1);
      line(at, plus(back, -0.1f * len, q), 1);
    };
    head(tip);
    // The second head starts where the barbs of the first one end along the shaft: at length 10
    // and sense 1 the tips are at 0 and 2.
    if (twin) head(plus(tip, 0.2f * s, u));
  }
  // Joins the last tail to the first; for a single arrow both are the same point.
  if (closing) line(previous_tail, first_tail, 3);
}

void SHRPTS(std::span<Point3> p, std::int32_t n, float factor) {
  n = std::min(n, static_cast<std::int32_t>(p.size()));
  if (n <= 0) return;
  Point3 c{};
  // The centre is complete before any point moves, since the points are overwritten in place.
  for (std::int32_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < 3; ++j) c[j] += p[static_cast<std::size_t>(i)][j];
  for (float& cj : c) cj /= static_cast<float>(n);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      float& x = p[static_cast<std::size_t>(i)][j];
      // Each point keeps the given part of its distance from the centre: with factor 0.8,
      // coordinates 0 and 10 become 1 and 9. Factor 1 changes nothing apart from rounding.
      x = factor * x + (1.0f - factor) * c[j];
    }
}

void LINCRN(std::span<std::int32_t, 3> flags, std::int32_t& count) {
  flags[0] = 1;
  flags[1] = 0;
  flags[2] = 1;
  count = 2;
}

// Both nodes and flags must hold at least n entries, as n is not cut to their lengths.
void DRWPTH(std::span<const Point3> coords, std::int32_t n, std::span<const std::int32_t> nodes,
            std::span<const std::int32_t> flags, std::int32_t pen) {
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t node = nodes[static_cast<std::size_t>(k)];
    // Node numbers start at 1, and one without coordinates is skipped. The line then runs on to
    // the next valid node: 1, 9, 3 with eight points draws from 1 straight to 3.
    if (node < 1 || static_cast<std::size_t>(node) > coords.size()) continue;
    MOVDRW(coords[static_cast<std::size_t>(node - 1)], flags[static_cast<std::size_t>(k)] == 0 ? 0 : pen);
  }
}

void draw_outline(Outline shape, std::span<const Point3> coords, std::int32_t pen) {
  const std::span<const std::int32_t> path = kPaths[static_cast<std::size_t>(shape)];
  std::array<std::int32_t, 28> nodes{}, flags{};
  for (std::size_t k = 0; k < path.size(); ++k) {
    // The sign becomes the flag and the magnitude the node: -3, 4 gives nodes 3, 4 with flags 0,
    // 1, a move to 3 and a line to 4.
    nodes[k] = path[k] < 0 ? -path[k] : path[k];
    flags[k] = path[k] < 0 ? 0 : 1;
  }
  DRWPTH(coords, static_cast<std::int32_t>(path.size()), nodes, flags, pen);
}

// The highest node number in the path is the number of coordinates a caller has to supply, for
// example 10 for TE10.
std::int32_t outline_nodes(Outline shape) {
  std::int32_t most = 0;
  for (const std::int32_t k : kPaths[static_cast<std::size_t>(shape)]) most = std::max(most, k < 0 ? -k : k);
  return most;
}

// This and the following routines fix the shape for draw_outline; the coordinates must come in the
// node order of the matching path.
void OLLIN2(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::LIN2, c, pen); }
void OLLIN3(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::LIN3, c, pen); }
void OLTRI3(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TRI3, c, pen); }
void OLTRI6(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TRI6, c, pen); }
void OLQUA4(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::QUA4, c, pen); }
void OLQUA8(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::QUA8, c, pen); }
void OLTET4(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TET4, c, pen); }
void OLTE10(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TE10, c, pen); }
void OLPRI6(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::PRI6, c, pen); }
void OLPR15(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::PR15, c, pen); }
void OLHEX8(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::HEX8, c, pen); }
void OLHX20(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::HX20, c, pen); }
void OLQ8CF(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::Q8CF, c, pen); }
void OLTS18(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TS18, c, pen); }
void OLTS11(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TS11, c, pen); }
void OLTS15(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TS15, c, pen); }
void OLTS10(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TS10, c, pen); }
void OLTS12(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TS12, c, pen); }
void OLTS09(std::span<const Point3> c, std::int32_t pen) { draw_outline(Outline::TS09, c, pen); }

}  // namespace blm
