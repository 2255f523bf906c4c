// The brace footprint picture of one tubular joint.
//
// The chord is cut open along the line facing away from the first brace and
// rolled out flat: a point at angle a round the chord axis, axial
// coordinate w and distance r from the axis is drawn at (a r, w, 0). The
// frame of the development has z along the chord (from the joint node to
// the chord's other node), y = unit(b x z) for b the first brace's
// direction, and x = unit(y x z), so the first brace lies on the -x side,
// near a = pi. Angles are unwrapped against a running angle, so footprints
// that straddle the cut are drawn in one piece.
//
// The footprint curves are made here, used by every pass of the picture,
// and deleted before the routine returns.
#include "jacket/joints/dwfoot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/joints/gapecc.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "jacket/upper_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

constexpr float kPi = 3.1415927f;
constexpr std::size_t kMaxBraces = 100;
constexpr std::size_t kMaxListed = 10;  // aligned (and not-pipe) elements in the legend
constexpr float kTiny = 1.0e-35f;

// Fixed logical colours of the picture.
constexpr std::int32_t kFootprintColour = 8;
constexpr std::int32_t kLegalGapColour = 10;
constexpr std::int32_t kSmallGapColour = 17;
constexpr std::int32_t kFrameColour = 19;
constexpr std::int32_t kFillColour = 21;

struct Settings {
  float zero_gap = 0.0f;
  float legal_gap = 0.0f;
  float display_gap = 0.0f;
  float alignment = 0.0f;
  float char_size = 0.0f;
  std::int32_t node_colour = 0;
  std::int32_t label_colour = 0;
};

Settings read_settings() {
  Settings s;
  GETR(ctl::kZeroGap, s.zero_gap);
  GETR(ctl::kLegalGap, s.legal_gap);
  GETR(ctl::kGapDisplayLimit, s.display_gap);
  GETR(ctl::kTubeTolerance, s.alignment);
  GETR(ctl::kNodeNumberSize, s.char_size);
  s.node_colour = upper_seam().GETIPP(9);
  s.label_colour = upper_seam().GETIPP(11);
  return s;
}

struct Brace {
  std::int32_t element = NONEPT();
  std::int32_t number = 0;
  std::int32_t curve = NONEPT();
  float first = 0.0f;
  float last = 0.0f;
  std::array<float, 6> box{};
  std::array<float, 3> label{};
};

// An element named in the legend.
struct Listed {
  std::int32_t element = NONEPT();
  std::int32_t number = 0;
};

// A shifted towards reference B by whole turns, to within about half a turn.
float shifted(float a, float b) {
  const std::int32_t n = static_cast<std::int32_t>((b - a) / kPi);
  const std::int32_t sign = n >= 0 ? 1 : -1;
  const std::int32_t turns = (n + sign) / 2;
  return a + 2.0f * kPi * static_cast<float>(turns);
}

std::int32_t digits(std::int32_t value) {
  std::int32_t n = 1;
  for (std::int32_t v = value < 0 ? -value : value; v >= 10; v /= 10) ++n;
  return value < 0 ? n + 1 : n;
}

std::string number_text(std::int32_t value, std::string_view code, std::int32_t width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  std::int32_t length = 0;
  INTTXT(value, code, text, width, length);
  return text;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The elements at NODE sorted into braces with footprints, elements in
// line with the chord, and elements without a pipe section.
struct Joint {
  float radius = 0.0f;
  std::array<float, 3> first_brace{};
  std::vector<Brace> braces;
  std::vector<Listed> aligned;
  std::vector<Listed> not_pipe;
};

void gather(std::int32_t node, std::int32_t chord, const std::array<float, 3>& z,
            const Settings& s, Joint& j) {
  std::int32_t count = 0;
  GNODID(node, 202, count);
  for (std::int32_t k = 1; k <= count; ++k) {
    std::int32_t element = NONEPT();
    GNODIP(node, k, 22, element);
    const joint::MemberSection section = joint::member_section(element);
    if (element == chord) {
      j.radius = section.diameter() / 2.0f;
      continue;
    }
    std::int32_t nnod = 0;
    GELIDT(element, 209, nnod);
    // An element with no single far end cannot lie in line with the chord
    // nor leave a footprint; it is listed with the elements that are no pipe.
    if (!section.pipe || nnod != 2) {
      if (j.not_pipe.size() < kMaxListed) j.not_pipe.push_back({element, joint::element_number(element)});
      continue;
    }
    const std::array<float, 3> d = joint::direction_from(node, element, "DWFOOT");
    const float c = std::fabs(joint::dot(d, z));
    if (c > 1.0f - s.alignment) {
      if (j.aligned.size() < kMaxListed) j.aligned.push_back({element, joint::element_number(element)});
      continue;
    }
    if (j.braces.size() >= kMaxBraces) continue;
    Brace b;
    b.element = element;
    b.number = joint::element_number(element);
    TUBINT(chord, element, b.curve);
    if (b.curve == NONEPT()) continue;
    GBSLIM(b.curve, b.first, b.last);
    DRAWBS(b.curve, b.first, b.last, 0, b.box);
    if (j.braces.empty()) j.first_brace = d;
    j.braces.push_back(b);
  }
}

// The legend of the node, the chord and the listed elements, in the fixed
// coordinates of the picture.
void legend(std::int32_t node, std::int32_t node_number, std::int32_t chord,
            std::int32_t chord_number, const Joint& j, const Settings& s) {
  const JacketUpperSeam& g = jacket_upper_seam();
  std::size_t label_width = 5;  // "Chord"
  if (!j.aligned.empty()) label_width = 7;
  if (!j.not_pipe.empty()) label_width = 8;
  std::int32_t largest = std::max(node_number, chord_number);
  for (const std::vector<Listed>* group : {&j.aligned, &j.not_pipe})
    for (const Listed& l : *group) largest = std::max(largest, l.number);
  const std::size_t n = static_cast<std::size_t>(digits(largest));

  g.CLSSEG();
  g.BGNTRN();
  g.IDEN();
  g.SETCHS(s.char_size);
  const std::string longest = !j.not_pipe.empty() ? "Not pipe" : !j.aligned.empty() ? "Aligned" : "Chord";
  const std::string sample = " " + longest + " " + std::string(n, '0') + " ";
  float extent = 0.0f, second = 0.0f;
  g.DATCXC(sample, extent, second);
  g.HILBGN(10, node, 1, s.node_colour, 3);
  g.PBNAMN(10, node, node_number, 1);
  float x = 0.0f, y = 0.0f;
  g.FPTPID(1, 2, x, y);
  const std::int32_t lines = static_cast<std::int32_t>(j.aligned.size() + j.not_pipe.size()) + 4;
  g.DRWBOX(extent, lines, kFillColour, kFrameColour, 2, x, y);

  const std::int32_t width = static_cast<std::int32_t>(label_width + n + 2);
  const auto line = [&](std::int32_t number, std::string_view label) {
    std::string text = number_text(number, "Right", width);
    for (std::size_t i = 0; i < label.size() && i + 1 < text.size(); ++i) text[i + 1] = label[i];
    return text + "@N";
  };
  g.CHARC("@N");
  g.SETCOL(s.node_colour);
  g.CHARC(line(node_number, "Node"));
  g.SETCOL(s.label_colour);
  g.PBNAMC(20, chord, chord_number, 1);
  g.CHARC(line(chord_number, "Chord"));
  for (const auto& [group, label] : {std::pair{&j.aligned, "Aligned"}, std::pair{&j.not_pipe, "Not pipe"}}) {
    for (std::size_t i = 0; i < group->size(); ++i) {
      const Listed& l = (*group)[i];
      g.PBNAMC(20, l.element, l.number, 1);
      g.CHARC(line(l.number, i == 0 ? label : ""));
    }
  }
  g.ENDTRN();
  g.PBNEND();
  g.HILEND();
  g.PCKOPT(1);
}

}  // namespace

void FITVEW(std::span<const float, 3> centre, float size) {
  const JacketUpperSeam& g = jacket_upper_seam();
  g.set_view_centre(1, centre, 1.1f * size);
  std::array<float, 6> window{};
  g.view_window(1, window);
  const float width = window[3] - window[0];
  const float height = window[4] - window[1];
  g.CMPSCL(std::min(width, height), 1);
  g.VPTTRN(1);
}

void DWFOOT(std::int32_t node, std::int32_t second) {
  const JacketUpperSeam& g = jacket_upper_seam();
  const Settings s = read_settings();
  g.SETCHS(s.char_size);

  std::int32_t chord = NONEPT();
  float chord_diameter = 0.0f;
  SELCHO(node, chord, chord_diameter);
  if (chord == NONEPT()) {
    MSGPUT("No possible chord for this node");
    MSGUSE(1);
    return;
  }
  const std::int32_t chord_number = joint::element_number(chord);
  std::int32_t entry = NONEPT();
  GNODIP(node, 0, 1, entry);
  std::array<std::int32_t, 3> key{};
  GNPKEY(entry, key);
  const std::int32_t node_number = key[2];
  const std::array<float, 3> z = joint::direction_from(node, chord, "DWFOOT");

  Joint j;
  gather(node, chord, z, s, j);
  if (j.braces.empty()) return;
  const float r = j.radius;

  // The development's frame (axes as columns, then the joint node) and its
  // inverse, which takes global points into it.
  std::array<float, 12> frame{};
  std::array<float, 3> x{}, y{};
  VECCRS(j.first_brace.data(), z.data(), y.data());
  VECNRM(y.data(), 3, y.data());
  VECCRS(y.data(), z.data(), x.data());
  VECNRM(x.data(), 3, x.data());
  const std::array<float, 3> origin = joint::coords(node);
  for (std::size_t i = 0; i < 3; ++i) {
    frame[i] = x[i];
    frame[3 + i] = y[i];
    frame[6 + i] = z[i];
    frame[9 + i] = origin[i];
  }
  std::array<float, 12> inverse{};
  std::int32_t inverted = 0;
  TRFINV(frame.data(), inverse.data(), inverted);

  // Extents: each footprint's unwrapped angles and axial coordinates, the
  // first from its own start angle, every later one from where the one
  // before ended.
  float reference = 0.0f, running = 0.0f;
  std::array<float, 2> u_all{}, w_all{};
  for (std::size_t i = 0; i < j.braces.size(); ++i) {
    Brace& b = j.braces[i];
    std::array<float, 2> u{}, w{};
    DRWDBS(b.curve, b.first, b.last, 1, inverse, 1, 0.0f, 0.0f, i == 0 ? 1 : 0, 0, reference,
           running, u, w);
    b.label = {(u[0] + u[1]) * r / 2.0f, (w[0] + w[1]) / 2.0f, 0.0f};
    if (i == 0) {
      u_all = u;
      w_all = w;
    } else {
      u_all = {std::min(u_all[0], u[0]), std::max(u_all[1], u[1])};
      w_all = {std::min(w_all[0], w[0]), std::max(w_all[1], w[1])};
    }
  }
  const float c = (u_all[0] + u_all[1]) / 2.0f;
  const std::array<float, 3> centre = {c * r, (w_all[0] + w_all[1]) / 2.0f, 0.0f};
  FITVEW(centre, std::max(2.0f * kPi * r, w_all[1] - w_all[0]));

  // The developed chord.
  const float x0 = c * r - kPi * r, x1 = c * r + kPi * r;
  const float w0 = w_all[0] - r, w1 = w_all[1] + r;
  const std::array<std::array<float, 3>, 5> outline = {{{x0, w0, 0.0f}, {x0, w1, 0.0f},
                                                        {x1, w1, 0.0f}, {x1, w0, 0.0f},
                                                        {x0, w0, 0.0f}}};
  static constexpr std::int32_t kOutlinePens[5] = {0, 1, 4, 1, 4};
  g.OPNSEG();
  for (std::size_t i = 0; i < outline.size(); ++i) g.MOVDRW(outline[i], kOutlinePens[i]);
  g.CLSSEG();

  // The footprints with their element numbers.
  for (const Brace& b : j.braces) {
    g.HILBGN(20, b.element, 1, kFootprintColour, 3);
    g.PBNAMN(20, b.element, b.number, 1);
    g.SETCOL(kFootprintColour);
    float start = c;
    std::array<float, 2> u{}, w{};
    DRWDBS(b.curve, b.first, b.last, 1, inverse, 1, 0.0f, 0.0f, 1, 1, start, running, u, w);
    g.MOVDRW(b.label, 0);
    g.CJUST(0.5f, 0.5f);
    g.SETCOL(s.label_colour);
    g.CHARC(trimmed(number_text(b.number, "Left", 20)));
    g.CJUST(0.0f, 0.0f);
    g.PBNEND();
    g.HILEND();
  }

  // The gaps between footprints that come close.
  g.OPNSEG();
  g.SETCOL(kSmallGapColour);
  for (std::size_t i = 0; i < j.braces.size(); ++i) {
    for (std::size_t k = i + 1; k < j.braces.size(); ++k) {
      const Brace& a = j.braces[i];
      const Brace& b = j.braces[k];
      float apart = 0.0f;
      BOXDST(a.box, b.box, apart);
      if (apart > s.display_gap) continue;
      float ta = a.first, tb = b.first;
      DISTBS(a.curve, a.first, a.last, b.curve, b.first, b.last, s.zero_gap / 2.0f, kTiny, ta, tb);
      std::array<float, 3> pa{}, pb{};
      EVALBS(a.curve, ta, 0, pa);
      EVALBS(b.curve, tb, 0, pb);
      const float d = VECDST(3, pa.data(), pb.data());
      if (!(d > s.zero_gap && d <= s.display_gap)) continue;
      std::array<std::array<float, 3>, 2> ends{};
      const std::array<float, 3>* points[2] = {&pa, &pb};
      for (std::size_t e = 0; e < 2; ++e) {
        float angle = 0.0f, radius = 0.0f;
        CYLDEV(inverse, *points[e], ends[e], angle, radius);
        ends[e][0] = shifted(angle, running) * radius;
      }
      g.MOVDRW(ends[0], 0);
      g.SETCOL(d >= s.legal_gap ? kLegalGapColour : kSmallGapColour);
      g.LINWID(3.0f);
      g.MOVDRW(ends[1], 1);
      g.LINWID(1.0f);
      std::string text(20, ' ');
      std::int32_t length = 0;
      REATXT(d, "Left", "Pretty", 2, text, 20, length);
      g.CJUST(0.0f, -0.5f);
      std::string label(1, ' ');
      label += trimmed(text);
      g.CHARC(label);
      g.CJUST(0.0f, 0.0f);
    }
  }

  legend(node, node_number, chord, chord_number, j, s);
  for (Brace& b : j.braces) DELBSP(b.curve);
}

}  // namespace blm
