// Banner page.
//
// The logo is data: polygons of straight and cubic pieces in a 376 by 588
// frame (offset 8, 12), each filled in one of three roles. A polygon is
// built into a bounded point buffer: points beyond its room are not kept.
#include "picture/banner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "picture/kernel_port.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// Draws the banner as a series of kernel calls in a window of 0 to 1 both ways. BANPIC sets up
// that window and hands over to BANLAY, which paints the background, has BANLOG draw the logo, and
// then places rules and texts downwards from the logo's lower edge. BANLOG runs the step table
// through one polygon buffer and paints at each fill step, so later polygons cover earlier ones.
// BANPIC uses colour entries 16 and 17, which BANCOL defines in a separate call.
constexpr float kFrameWidth = 376.0f;
constexpr float kFrameHeight = 588.0f;
// A curve adds at most 10 points, so the longest polygon of the table, the shield with its start,
// four lines and four curves, needs at most 45.
constexpr std::size_t kPoints = 1000;

// A step of the logo: S start, L line, C cubic curve, F fill in role
// V[0] (0 background, 1 and 2 the logo colours).
struct Step {
  char kind;
  // S and L use the first two values as the point. C uses all six: two control points, then the
  // end point. Values left out of the table are zero.
  std::array<float, 6> v;
};

// The order of the polygons is part of the drawing: role 0 cuts holes by painting background over
// what is there, and the sea comes after the legs so that it hides their lower ends.
constexpr std::array kLogo = std::to_array<Step>({
    // Outer shield and its inner face: a frame in colour 1.
    {'S', {48, 12}}, {'L', {344, 12}}, {'C', {366, 12, 384, 30, 384, 52}}, {'L', {384, 560}},
    {'C', {384, 582, 366, 600, 344, 600}}, {'L', {48, 600}}, {'C', {26, 600, 8, 582, 8, 560}},
    {'L', {8, 52}}, {'C', {8, 30, 26, 12, 48, 12}}, {'F', {1}},
    {'S', {56, 28}}, {'L', {336, 28}}, {'C', {356, 28, 368, 40, 368, 60}}, {'L', {368, 552}},
    {'C', {368, 572, 356, 584, 336, 584}}, {'L', {56, 584}}, {'C', {36, 584, 24, 572, 24, 552}},
    {'L', {24, 60}}, {'C', {24, 40, 36, 28, 56, 28}}, {'F', {0}},
    // The sea runs out through the frame on both sides.
    {'S', {8, 180}}, {'L', {24, 180}}, {'L', {24, 200}}, {'L', {8, 200}}, {'F', {0}},
    {'S', {368, 180}}, {'L', {384, 180}}, {'L', {384, 200}}, {'L', {368, 200}}, {'F', {0}},
    // Deck and the two legs of the jacket, with a slot in the deck.
    {'S', {96, 420}}, {'L', {296, 420}}, {'L', {296, 460}}, {'L', {96, 460}}, {'F', {1}},
    {'S', {120, 420}}, {'L', {140, 420}}, {'L', {112, 100}}, {'L', {88, 100}}, {'F', {1}},
    {'S', {252, 420}}, {'L', {272, 420}}, {'L', {304, 100}}, {'L', {280, 100}}, {'F', {1}},
    {'S', {150, 432}}, {'L', {242, 432}}, {'L', {242, 448}}, {'L', {150, 448}}, {'F', {0}},
    // The sea with a waved surface, and eleven crests in it.
    {'S', {24, 60}}, {'L', {368, 60}}, {'L', {368, 190}}, {'C', {340, 210, 312, 170, 284, 190}},
    {'C', {256, 210, 228, 170, 200, 190}}, {'C', {172, 210, 144, 170, 116, 190}},
    {'C', {88, 210, 60, 170, 24, 190}}, {'L', {24, 60}}, {'F', {2}},
    {'S', {40, 150}}, {'C', {50, 158, 70, 158, 80, 150}}, {'C', {70, 154, 50, 154, 40, 150}}, {'F', {0}},
    {'S', {100, 150}}, {'C', {110, 158, 130, 158, 140, 150}}, {'C', {130, 154, 110, 154, 100, 150}}, {'F', {0}},
    {'S', {160, 150}}, {'C', {170, 158, 190, 158, 200, 150}}, {'C', {190, 154, 170, 154, 160, 150}}, {'F', {0}},
    {'S', {220, 150}}, {'C', {230, 158, 250, 158, 260, 150}}, {'C', {250, 154, 230, 154, 220, 150}}, {'F', {0}},
    {'S', {280, 150}}, {'C', {290, 158, 310, 158, 320, 150}}, {'C', {310, 154, 290, 154, 280, 150}}, {'F', {0}},
    {'S', {70, 110}}, {'C', {80, 118, 100, 118, 110, 110}}, {'C', {100, 114, 80, 114, 70, 110}}, {'F', {0}},
    {'S', {130, 110}}, {'C', {140, 118, 160, 118, 170, 110}}, {'C', {160, 114, 140, 114, 130, 110}}, {'F', {0}},
    {'S', {190, 110}}, {'C', {200, 118, 220, 118, 230, 110}}, {'C', {220, 114, 200, 114, 190, 110}}, {'F', {0}},
    {'S', {250, 110}}, {'C', {260, 118, 280, 118, 290, 110}}, {'C', {280, 114, 260, 114, 250, 110}}, {'F', {0}},
    {'S', {310, 110}}, {'C', {320, 118, 340, 118, 350, 110}}, {'C', {340, 114, 320, 114, 310, 110}}, {'F', {0}},
    {'S', {170, 80}}, {'C', {180, 88, 200, 88, 210, 80}}, {'C', {200, 84, 180, 84, 170, 80}}, {'F', {0}},
    // The flare: a ring in colour 2.
    {'S', {346, 530}}, {'C', {346, 546.57f, 332.57f, 560, 316, 560}}, {'C', {299.43f, 560, 286, 546.57f, 286, 530}},
    {'C', {286, 513.43f, 299.43f, 500, 316, 500}}, {'C', {332.57f, 500, 346, 513.43f, 346, 530}}, {'F', {2}},
    {'S', {334, 530}}, {'C', {334, 539.94f, 325.94f, 548, 316, 548}}, {'C', {306.06f, 548, 298, 539.94f, 298, 530}},
    {'C', {298, 520.06f, 306.06f, 512, 316, 512}}, {'C', {325.94f, 512, 334, 520.06f, 334, 530}}, {'F', {0}},
});

// Two logo colours as red, green, blue.
constexpr std::array<std::array<float, 3>, 2> kLogoColours = {{{0.05f, 0.20f, 0.45f}, {0.00f, 0.55f, 0.65f}}};

constexpr std::string_view kSuite = "KUVRA";
constexpr std::string_view kMaker = "KUVRA Structural Software";
constexpr std::array<std::string_view, 4> kContactLabels = {"Support:", "Documentation:", "Installation:",
                                                            "Licence:"};
// Paired by position with kContactLabels: the two arrays are drawn as separate columns starting at
// the same height, so they need the same order and length.
constexpr std::array<std::string_view, 4> kContactValues = {
    "your local KUVRA administrator", "README.md beside the program", "KUVRA_HOME or the program folder",
    "for use within the KUVRA suite"};

// The polygon being built, in window coordinates, and where it stands in
// logo units.
struct PolygonBuffer {
  std::array<float, kPoints> x{}, y{}, z{};
  std::size_t count = 0;
  // The pen position, which moves on even when line_to() drops a point, because the next curve
  // starts from it.
  float cu = 0, cv = 0;
  float tol = 0;
  // Scale and offset from logo units to window coordinates: x = sx * u + ox, and likewise for y.
  float sx = 1, sy = 1, ox = 0, oy = 0;
};

void keep(PolygonBuffer& b, float u, float v) {
  if (b.count >= kPoints) return;
  b.x[b.count] = b.sx * u + b.ox;
  b.y[b.count] = b.sy * v + b.oy;
  b.z[b.count] = 0.0f;
  ++b.count;
}

void start(PolygonBuffer& b, float u, float v) {
  // Only a start empties the buffer; fill() leaves the points in place, so each polygon of the
  // table must begin with an S step.
  b.count = 0;
  keep(b, u, v);
  b.cu = u;
  b.cv = v;
}

void line_to(PolygonBuffer& b, float u, float v) {
  if (std::fabs(u - b.cu) > b.tol || std::fabs(v - b.cv) > b.tol) keep(b, u, v);
  b.cu = u;
  b.cv = v;
}

void curve_to(PolygonBuffer& b, const std::array<float, 6>& c) {
  // Copied before the loop, because line_to() moves the pen at every step while the curve's
  // formula needs its original start.
  const float u0 = b.cu, v0 = b.cv;
  for (int i = 1; i <= 10; ++i) {
    const float t = 0.1f * static_cast<float>(i);
    const float s = 1.0f - t;
    // Cubic Bezier weights, which add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125,
    // so the shield's first corner, from (344, 12) to (384, 52), passes through (372.25, 23.75).
    const float a = s * s * s, p = 3.0f * s * s * t, q = 3.0f * s * t * t, r = t * t * t;
    line_to(b, a * u0 + p * c[0] + q * c[2] + r * c[4], a * v0 + p * c[1] + q * c[3] + r * c[5]);
  }
  // Puts the pen on the table's own end point, so that rounding in the tenth step cannot carry
  // over into the next piece.
  b.cu = c[4];
  b.cv = c[5];
}

// Begins and ends a picture segment of its own for each polygon. BANLAY therefore ends its
// background segment before it calls BANLOG and begins the text segment afterwards.
void fill(const PolygonBuffer& b, std::int32_t colour) {
  const KernelPort& k = grax();
  k.BGNPIC(1);
  k.COTIND(colour);
  k.POLY3(b.x.data(), b.y.data(), b.z.data(), static_cast<std::int32_t>(b.count), 1);
  k.ENDPIC();
}

// Drops the trailing blanks of fixed-width fields, which would otherwise count in the centring of
// a text. The result is a view into the argument and must not outlive it.
std::string_view trimmed(std::string_view t) { return t.substr(0, static_cast<std::size_t>(TXTLEN(t))); }

std::string ended(std::string_view text, char escape, char code) {
  std::string s(text);
  s += escape;
  s += code;
  return s;
}

void text_at(float x, float y, std::string_view text) {
  const KernelPort& k = grax();
  k.LINE(x, y, 0);
  k.CHARC(text);
}

// One line per text, each ended by a new line; the block ended as a text.
std::string block(std::span<const std::string_view> lines, char escape, bool double_escape) {
  // With '@' as the escape, the lines "A" and "B" become "A@NB@N@.". When doubling is asked for,
  // an '@' inside a line is written twice, which keeps it distinct from the codes added here.
  std::string s;
  for (std::string_view l : lines) {
    for (char c : l) {
      s += c;
      if (double_escape && c == escape) s += c;
    }
    s += escape;
    s += 'N';
  }
  s += escape;
  s += '.';
  return s;
}

void BANLAY(std::string_view tag, std::string_view description, std::string_view version,
            std::string_view field4, std::string_view date, char escape, std::int32_t text,
            std::int32_t background, std::int32_t c1, std::int32_t c2, std::int32_t kind, float& rx1,
            float& rx2, float& ry1, float& ry2) {
  const KernelPort& k = grax();
  // The whole window is reported as free unless layout 1 narrows it below.
  rx1 = 0.0f;
  rx2 = 1.0f;
  ry1 = 0.0f;
  ry2 = 1.0f;
  float lx1 = 0, lx2 = 0, ly1 = 0, ly2 = 0;
  // The box is centred at (0.5, 0.879) and 0.22 high, so it reaches from 0.769 to 0.989 and is
  // about 0.141 wide.
  ORUSIZ("C", 0.5f, 0.879f, "H", 0.22f, lx1, lx2, ly1, ly2);
  const float l = ly1;
  float y1 = 0, y2 = 0, y3 = 0, y4 = 0, y5 = 0, y6 = 0;
  if (kind == 1) {
    // With l = 0.769 the suite name stands at 0.699, the lower rule at 0.684, the tag at 0.624 and
    // the version at 0.594. The description and the contact lines go to the foot of the page, at
    // 0.15 and 0.12, which leaves the middle free.
    y1 = l - 0.07f;
    y2 = y1 - 0.015f;
    y3 = y2 - 0.06f;
    y5 = y3 - 0.03f;
    y4 = 0.15f;
    y6 = 0.12f;
    ry1 = y4 + 0.05f;
    ry2 = y5 - 0.05f;
    // Makes the free rectangle as wide as it is high and centres it: a height of 0.344 gives 0.328
    // to 0.672.
    rx1 = (1.0f - (ry2 - ry1)) / 2.0f;
    rx2 = 1.0f - rx1;
  } else {
    // Here all texts follow one another downwards, from the suite name at 0.689 to the contact
    // lines at 0.349, with the description above the version.
    y1 = l - 0.08f;
    y2 = y1 - 0.02f;
    y3 = y2 - 0.08f;
    y4 = y3 - 0.08f;
    y5 = y4 - 0.08f;
    y6 = y5 - 0.08f;
  }

  // The background covers the full window and must come first, or it would paint over the logo and
  // the texts.
  k.BGNPIC(1);
  k.COTIND(background);
  const std::array<float, 4> wx = {0.0f, 1.0f, 1.0f, 0.0f};
  const std::array<float, 4> wy = {0.0f, 0.0f, 1.0f, 1.0f};
  k.POLY(wx, wy, 4, 1);
  k.ENDPIC();

  BANLOG(lx1, lx2, ly1, ly2, c1, c2, background);

  k.BGNPIC(1);
  k.COTIND(text);
  k.CFONT(2);
  // A last argument of 0 moves the pen and 1 draws. The rule at the logo's lower edge is broken to
  // leave 0.02 clear on either side of the logo; the one at y2 runs right across.
  k.LINE(0.01f, l, 0);
  k.LINE(lx1 - 0.02f, l, 1);
  k.LINE(lx2 + 0.02f, l, 0);
  k.LINE(0.99f, l, 1);
  k.LINE(0.01f, y2, 0);
  k.LINE(0.99f, y2, 1);

  // Centres the texts that follow on x = 0.5. It stays in force until the contact columns switch
  // to left justification.
  k.CJUST(0.5f, 0.0f);
  // In each size pair on this page the first value is 0.7 of the second, which keeps the
  // characters' proportions alike.
  k.CSIZES(0.049f, 0.07f);
  k.LINWID(5.0f);
  text_at(0.5f, y1, ended(kSuite, escape, '.'));
  k.CSIZES(0.035f, 0.05f);
  k.LINWID(3.0f);
  text_at(0.5f, y3, ended(trimmed(tag), escape, '.'));
  k.CSIZES(0.014f, 0.02f);
  k.LINWID(2.0f);
  text_at(0.5f, y4, ended(trimmed(description), escape, '.'));
  k.CSIZES(0.021f, 0.03f);
  k.LINWID(3.0f);
  text_at(0.5f, 0.02f, ended(kMaker, escape, '.'));

  k.LINWID(1.0f);
  k.CSIZES(0.0105f, 0.015f);
  k.CFONT(1);
  // At most 128 characters come back, so the new line code added here brings the text to 130 at
  // most.
  std::string version_text = version_line(version, field4, date);
  version_text += escape;
  version_text += 'N';
  text_at(0.5f, y5, ended(version_text, escape, '.'));

  k.CJUST(0.0f, 0.0f);
  text_at(0.22f, y6, block(kContactLabels, escape, false));
  text_at(0.62f, y6, block(kContactValues, escape, true));
  k.CFONT(1);
  k.ENDPIC();
}

}  // namespace

void ORUSIZ(std::string_view anchor, float x, float y, std::string_view axis, float size, float& x1,
            float& x2, float& y1, float& y2) {
  float w = 0, h = 0;
  if (axis == "W" || axis == "w") {
    w = size;
    // Keeps the logo's proportions of 376 to 588: a width of 0.376 gives a height of 0.588.
    h = size * kFrameHeight / kFrameWidth;
  } else if (axis == "H" || axis == "h") {
    h = size;
    w = size * kFrameWidth / kFrameHeight;
  } else {
    MSGPUT("ILLEGAL SIZE AXIS OF THE LOGO: $");
    MSGTXT(axis.substr(0, std::min<std::size_t>(axis.size(), 1)));
    MSGSYS("ORUSIZ");
  }
  if (anchor == "UL") {
    // Each anchor fixes only the left and the upper edge; the right and lower edges follow from
    // the size at the end.
    x1 = x;
    y2 = y;
  } else if (anchor == "UR") {
    x1 = x - w;
    y2 = y;
  } else if (anchor == "LL") {
    x1 = x;
    y2 = y + h;
  } else if (anchor == "LR") {
    x1 = x - w;
    y2 = y + h;
  } else if (anchor == "C") {
    x1 = x - w / 2.0f;
    y2 = y + h / 2.0f;
  } else {
    MSGPUT("ILLEGAL ANCHOR OF THE LOGO: $$");
    MSGTXT(anchor.substr(0, std::min<std::size_t>(anchor.size(), 2)));
    MSGSYS("ORUSIZ");
  }
  x2 = x1 + w;
  y1 = y2 - h;
}

void BANLOG(float x1, float x2, float y1, float y2, std::int32_t c1, std::int32_t c2,
            std::int32_t background) {
  PolygonBuffer b;
  b.sx = (x2 - x1) / kFrameWidth;
  b.sy = (y2 - y1) / kFrameHeight;
  // Takes off the frame's offset, so that logo point (8, 12) falls on (x1, y1) and (384, 600) on
  // (x2, y2).
  b.ox = x1 - 8.0f * b.sx;
  b.oy = y1 - 12.0f * b.sy;
  float d1 = 0, d2 = 0, d4 = 0, d5 = 0, d7 = 0;
  DEVSIZ(d1, d2, d4, d5, d7);
  b.tol = 0.5f * std::min(d5, d7);
  for (const Step& s : kLogo) {
    switch (s.kind) {
      case 'S': start(b, s.v[0], s.v[1]); break;
      case 'L': line_to(b, s.v[0], s.v[1]); break;
      case 'C': curve_to(b, s.v); break;
      default: {
        const auto role = static_cast<std::int32_t>(s.v[0]);
        fill(b, role == 1 ? c1 : role == 2 ? c2 : background);
        break;
      }
    }
  }
}

void BANCOL() {
  const KernelPort& k = grax();
  k.COTRGB(16, kLogoColours[0][0], kLogoColours[0][1], kLogoColours[0][2]);
  k.COTRGB(17, kLogoColours[1][0], kLogoColours[1][1], kLogoColours[1][2]);
}

std::string version_line(std::string_view version, std::string_view field4, std::string_view date) {
  std::string line = "Version: ";
  line += trimmed(version);
  const std::string_view f4 = trimmed(field4);
  // The field is compared after trimming, so a padded "NONE      " is left out just as a blank one
  // is.
  if (!f4.empty() && f4 != "NONE") {
    line += '/';
    line += f4;
  }
  line += "     ";
  line += trimmed(date);
  if (line.size() > 128) line.resize(128);  // room for the new line that ends it
  return line;
}

void BANPIC(std::string_view tag, std::string_view description, std::string_view version,
            std::string_view field4, std::string_view field5, std::string_view date, std::int32_t kind,
            float& x1, float& x2, float& y1, float& y2) {
  (void)field5;
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  float w = 0, h = 0, d4 = 0, d5 = 0, d7 = 0;
  DEVSIZ(w, h, d4, d5, d7);
  // A device that reports no size keeps the viewport it has.
  if (w > 0.0f && h > 0.0f) k.VPORT({0.0f, w, 0.0f, h});
  k.WINDW({0.0f, 1.0f, 0.0f, 1.0f});
  // Text is drawn in colour 1 on background 0. The 16 and 17 must stay the same as the entries
  // BANCOL defines.
  BANLAY(tag, description, version, field4, date, static_cast<char>(s.escape), 1, 0, 16, 17, kind, x1, x2,
         y1, y2);
}

}  // namespace blm
