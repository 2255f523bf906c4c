// Section outlines. Each kind's centroid height zc above the bottom face is
// the area-weighted mean height of its rectangles; a section whose areas add
// up to zero (all dimensions zero) is drawn about its bottom face instead of
// dividing by zero.
#include "drawing/sections.h"

#include <cmath>

#include "modeldb/putget/properties.h"
#include "reports/page_frame.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Turns a section's parameter list into the point-and-flag outline that the beam drawer sweeps
// along a member. GEOSCT fetches the record's values and passes them to section_outline, which
// picks a case by kind, works out the centroid where symmetry does not give it, and writes corners
// relative to it through a Builder. The Builder appends straight into the caller's outline, so the
// order of calls is the order of the points: the reference point goes first, then the figures.
constexpr float kDeg = 0.017453292f;

// a / b, or 0 where b is 0.
float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

class Builder {
 public:
  // Keeps a reference to the caller's outline, which must outlive the builder. The reference point
  // is stored exactly like a move; only its place at index 0 marks it, so it must be added before
  // any figure.
  explicit Builder(SectionOutline& out) : out_(out) { out_.count = 0; }
  void reference(float y, float z) { add(y, z, 0); }
  void move(float y, float z) { add(y, z, 0); }
  void draw(float y, float z) { add(y, z, 1); }
  // A closed figure through the corners, starting with a move.
  void figure(std::initializer_list<std::array<float, 2>> corners) {
    // The first corner is a move, so a second figure is not joined to the one before it. Nothing
    // here closes the figure: callers repeat the first corner at the end of the list.
    bool first = true;
    for (const auto& c : corners) {
      first ? move(c[0], c[1]) : draw(c[0], c[1]);
      first = false;
    }
  }

 private:
  void add(float y, float z, std::int32_t flag) {
    // Points beyond the capacity are dropped silently. The pipe needs the most, 1 + 13 + 13 = 27
    // of the 30.
    if (out_.count >= SectionOutline::kMaxPoints) return;
    const auto i = static_cast<std::size_t>(out_.count++);
    out_.point[i] = {0.0f, y, z};
    out_.flag[i] = flag;
  }
  SectionOutline& out_;
};

// Takes total height, web thickness, then width and thickness of the top plate and of the bottom
// plate. The moments are taken about the bottom face, and subtracting zc then moves every corner
// to centroid coordinates.
void i_shape(Builder& b, float hz, float ty, float bt, float tt, float bb, float tb) {
  const float hw = hz - tt - tb;
  const float zc = ratio(tb / 2 * bb * tb + (tb + hw / 2) * ty * hw + (tb + hw + tt / 2) * bt * tt,
                         bb * tb + ty * hw + bt * tt);
  const float top = hz - zc;
  b.reference(0.0f, top);
  b.figure({{bt / 2, top},
            {bt / 2, top - tt},
            {ty / 2, top - tt},
            {ty / 2, tb - zc},
            {bb / 2, tb - zc},
            {bb / 2, -zc},
            {-bb / 2, -zc},
            {-bb / 2, tb - zc},
            {-ty / 2, tb - zc},
            {-ty / 2, top - tt},
            {-bt / 2, top - tt},
            {-bt / 2, top},
            {bt / 2, top}});
}

}  // namespace

bool section_outline(std::int32_t kind, std::span<const float> values, SectionOutline& out) {
  // Positions count from 1. One beyond the supplied values reads as 0, so a short list acts as if
  // its missing dimensions were zero.
  const auto v = [&](std::size_t position) {
    return position >= 1 && position <= values.size() ? values[position - 1] : 0.0f;
  };
  out = SectionOutline{};
  out.kind = kind;
  Builder b(out);
  switch (kind) {
    case 1: {  // GENERAL: a b x h rectangle from the moduli
      if (v(7) == 0.0f || v(8) == 0.0f) return true;
      // A section modulus is the moment of inertia over half the depth, so the depth is 2 I / W:
      // 18 at position 3 and 6 at position 7 give h = 6.
      const float h = 2 * v(3) / v(7), w = 2 * v(4) / v(8);
      b.reference(0.0f, h / 2);
      b.figure({{w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}});
      return true;
    }
    case 2: {  // PIPE: outer and inner 12-gons
      // Position 26 is the outer diameter, hence the halving. Each ring takes 13 points because
      // the last angle is the first plus 360 degrees, which closes it.
      const float r = v(26) / 2, t = v(27);
      b.reference(0.0f, r);
      for (int a = 60; a <= 420; a += 30)
        a == 60 ? b.move(r * std::cos(a * kDeg), r * std::sin(a * kDeg))
                : b.draw(r * std::cos(a * kDeg), r * std::sin(a * kDeg));
      const float ri = r - t;
      for (int a = 90; a <= 450; a += 30)
        a == 90 ? b.move(ri * std::cos(a * kDeg), ri * std::sin(a * kDeg))
                : b.draw(ri * std::cos(a * kDeg), ri * std::sin(a * kDeg));
      return true;
    }
    case 3:
      i_shape(b, v(25), v(26), v(27), v(28), v(29), v(30));
      return true;
    case 11:  // DOUBLE-BOTTOM: an I with equal plates
      // The plate width at position 29 is passed twice; position 28 is the top thickness and 27
      // the bottom one, the order BOX uses and not that of kind 3.
      i_shape(b, v(25), v(26), v(29), v(28), v(29), v(27));
      return true;
    case 4: {  // UNSYM.-I
      const float hz = v(25), ty = v(26), bt = v(27), b1 = v(28), tt = v(29), bb = v(30), b2 = v(31),
                  tb = v(32);
      const float hw = hz - tb - tt;
      const float at = bt * tt, ab = bb * tb, aw = ty * hw, a = at + ab + aw;
      float c = 0.0f;
      // c is the centroid's y from the web's centre line; b1 and b2 are the distances from that
      // line to the +y edges of the top and bottom flanges. Moments are taken from whichever edge
      // lies farther out, so the flange offset is never negative. With bt 4, b1 3, bb 6, b2 2 and
      // areas 4, 12 and 7 (top, bottom, web), the mean distance is 77 / 23 and c = 3 - 77 / 23 =
      // -8 / 23.
      if (b2 < b1)
        c = b1 - ratio((bb / 2 + b1 - b2) * ab + bt / 2 * at + b1 * aw, a);
      else
        c = b2 - ratio((bt / 2 + b2 - b1) * at + bb / 2 * ab + b2 * aw, a);
      const float zc = ratio((hz - tt / 2) * at + tb / 2 * ab + (tb + hw / 2) * aw, a);
      const float top = hz - zc;
      b.reference(c, top);
      b.figure({{b1 - c, top},
                {b1 - c, top - tt},
                {ty / 2 - c, top - tt},
                {ty / 2 - c, tb - zc},
                {b2 - c, tb - zc},
                {b2 - c, -zc},
                {b2 - c - bb, -zc},
                {b2 - c - bb, tb - zc},
                {-ty / 2 - c, tb - zc},
                {-ty / 2 - c, top - tt},
                {b1 - c - bt, top - tt},
                {b1 - c - bt, top},
                {b1 - c, top}});
      return true;
    }
    case 5: {  // CHANNEL: K = 0 the web on the negative y side
      const float hz = v(25), ty = v(26), by = v(27), tz = v(28);
      // The sign s mirrors the y values, so both web positions share one corner list.
      const float s = std::lround(v(32)) == 0 ? 1.0f : -1.0f;
      const float hw = hz - 2 * tz;
      // yc runs from the web's outer face to the centroid; numerator and denominator both carry a
      // factor 2. For hz 12, ty 1, by 4, tz 1: hw = 10 and yc = 42 / 36. The flanges are equal, so
      // the centroid's height is simply hz / 2.
      const float yc = ratio(ty * ty * hw + 2 * by * by * tz, 2 * (ty * hw + 2 * by * tz));
      b.reference(-s * yc, hz / 2);
      b.figure({{s * (by - yc), hz / 2},
                {s * (by - yc), hw / 2},
                {-s * (yc - ty), hw / 2},
                {-s * (yc - ty), -hw / 2},
                {s * (by - yc), -hw / 2},
                {s * (by - yc), -hz / 2},
                {-s * yc, -hz / 2},
                {-s * yc, hz / 2},
                {s * (by - yc), hz / 2}});
      return true;
    }
    case 6: {  // BOX: the inner rectangle half a side wall inside the outer
      const float hz = v(25), ty = v(26), tb = v(27), tt = v(28), by = v(29);
      const float hw = hz - tb - tt;
      // (hz + tb - tt) / 2 is the mid-height of the side walls, equal to tb + hw / 2, and the 2 in
      // front counts both walls.
      const float zc = ratio(tb / 2 * by * tb + (hz - tt / 2) * by * tt + 2 * (hz + tb - tt) / 2 * ty * hw,
                             by * tb + by * tt + 2 * ty * hw);
      const float top = hz - zc, w = (by - ty) / 2;
      b.reference(0.0f, top);
      b.figure({{by / 2, top}, {by / 2, -zc}, {-by / 2, -zc}, {-by / 2, top}, {by / 2, top}});
      b.figure({{w, top - tt}, {w, tb - zc}, {-w, tb - zc}, {-w, top - tt}, {w, top - tt}});
      return true;
    }
    case 7: {  // BAR: a trapezoid, BB at the bottom
      const float hz = v(25), bb = v(26), bt = v(27);
      // Centroid of a trapezoid above its bottom edge: hz 9, bb 6, bt 3 give 9 x 12 / 27 = 4, and
      // a top width of 0 gives the triangle's hz / 3.
      const float zc = ratio(hz * (bb + 2 * bt), 3 * (bb + bt));
      const float top = hz - zc;
      b.reference(0.0f, top);
      b.figure({{bt / 2, top}, {bb / 2, -zc}, {-bb / 2, -zc}, {-bt / 2, top}, {bt / 2, top}});
      return true;
    }
    // An empty outline counts as success here, so GEOSCT raises no error or message for plates.
    case 8:
    case 9:  // plates: no outline
      return true;
    case 10: {  // L
      const float hz = v(25), ty = v(26), by = v(27), tz = v(28);
      // The mirror flag sits at position 31, one earlier than the channel's.
      const float s = std::lround(v(31)) == 0 ? 1.0f : -1.0f;
      // The leg is counted only above the flange, so the shared corner enters the area once. For
      // hz 8, ty 2, by 6, tz 2: a = 24, yc = 96 / 48 = 2 and zc = 72 / 24 = 3.
      const float a = ty * (hz - tz) + by * tz;
      const float yc = ratio(ty * ty * (hz - tz) + by * by * tz, 2 * a);
      const float zc = ratio((hz - tz) * ((hz - tz) / 2 + tz) * ty + tz / 2 * by * tz, a);
      const float top = hz - zc;
      b.reference(-s * (yc - ty / 2), top);
      b.figure({{-s * (yc - ty), top},
                {-s * (yc - ty), tz - zc},
                {s * (by - yc), tz - zc},
                {s * (by - yc), -zc},
                {-s * yc, -zc},
                {-s * yc, top},
                {-s * (yc - ty), top}});
      return true;
    }
    default:
      out.count = 0;
      return false;
  }
}

// The count goes in as the buffer's capacity and afterwards limits the span, so it has to stay
// within 0 to 36 for first() to be valid.
void GEOSCT(std::int32_t section, std::int32_t, SectionOutline& out) {
  std::array<float, 36> values{};
  std::int32_t number = 0, kind = 0, extra = 0, count = 36;
  GSCTP(section, number, kind, extra, values.data(), count);
  if (!section_outline(kind, std::span<const float>(values).first(static_cast<std::size_t>(count)), out)) {
    PRIMSG(-509);
    MSGTXT("SCTTYP");
    MSGINT(kind);
    MSGSYS("GEOSCT");
  }
  // An empty GENERAL outline means a zero modulus, which is reported with the section's number
  // rather than treated as an unknown kind. The check names kind 1 because plates are empty by
  // design.
  if (kind == 1 && out.count == 0) {
    MSGPUT("GENERAL SECTION $$$$$$ HAS A SECTION MODULUS OF 0: NOT DRAWN");
    MSGINT(number);
    MSGUSE(3);
  }
}

}  // namespace blm
