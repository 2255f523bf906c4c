// PLOT and its title block.
//
// A plot runs as a state change of the devices: the screen (or the dummy
// device when no picture is current) is remembered, the plot format's
// device made current and the pages drawn; whatever happens after that, the
// remembered device is made current again before the command ends, and the
// view the plot remapped gets its viewing matrix back.
#include "drawing/plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/mainloop.h"
#include "control/vocab/vocab.h"
#include "drawing/dialogue.h"
#include "drawing/display.h"
#include "drawing/drawer_hooks.h"
#include "drawing/labels.h"
#include "drawing/pictures.h"
#include "jacket/joints/dwfoot.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/sets.h"
#include "picture/colours.h"
#include "picture/cycle.h"
#include "picture/devices.h"
#include "picture/hardcopy.h"
#include "picture/kernel_port.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "picture/views.h"
#include "picture/zoom.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using display::aborted;
using display::ask;
using display::Ended;

// Runs the plot command: a dialogue fills a Choice, the plot file and its device are opened, and
// each page gets a title block, an axes symbol and the model, labels or a footprint. Page sizes
// come from the paper width divided by the device's metres per unit, and the title block is drawn
// in fractions of that page width. PLOTCM changes the current device, the views and the eye
// direction, and its give_back restores them. Once the device has been switched to the plot
// format, each way out must pass through give_back. The plot file stays open between plots, with
// its state in a control value, until finish_plot_file ends it.
constexpr std::int32_t kNodeType = 10;
constexpr std::int32_t kDummy = 1;
constexpr std::int32_t kTextLines = 4;
constexpr std::size_t kTextLength = 24;

// The values are the answers to the first question of the dialogue, so their order must follow
// that list.
enum PlotKind : std::int32_t { kAsLastDisplay = 1, kAll, kFootprint, kNone };

// --- title block ---------------------------------------------------------------

// Draws in title-block units: (x, y) at (x, y) S upright, at (y, 1 - x) S
// turned.
struct Block {
  float s;
  std::int32_t layout;
  // With S = 0.2 the point (0.3, 0.4) lands at (0.06, 0.08) upright and at (0.08, 0.14) turned.
  // The turned block runs downwards along x, which is why PLTTIT writes its texts at -90 degrees.
  std::array<float, 2> at(float x, float y) const {
    return layout == 1 ? std::array<float, 2>{x * s, y * s}
                       : std::array<float, 2>{y * s, (1.0f - x) * s};
  }
  void move(float x, float y) const {
    const auto p = at(x, y);
    grax().LINE(p[0], p[1], 0);
  }
  void draw(float x, float y) const {
    const auto p = at(x, y);
    grax().LINE(p[0], p[1], 1);
  }
  void size(float c) const { grax().CSIZES(c * s, c * s); }
  static void text(std::string_view t) {
    std::vector<std::int32_t> codes(t.begin(), t.end());
    // A plain char may be signed; the mask keeps codes above 127 from reaching the kernel as
    // negative numbers.
    for (std::int32_t& c : codes) c &= 255;
    grax().CHARA(codes, static_cast<std::int32_t>(codes.size()));
  }
  void text_at(float x, float y, float c, std::string_view t) const {
    move(x, y);
    size(c);
    text(t);
  }
};

// Exactly WIDTH characters come back: a longer label is cut, a shorter one filled with blanks.
std::string padded(std::string_view label, std::size_t width) {
  std::string out(label.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Only leading blanks are added, so 4 characters in a width of 12 get 4 blanks and come back 8
// long. A text longer than WIDTH is returned whole, and the caller has to cut it.
std::string centred(std::string_view t, std::size_t width) {
  const std::size_t left = t.size() < width ? (width - t.size()) / 2 : 0;
  return std::string(left, ' ') + std::string(t);
}

std::int32_t digits(std::int32_t v) {
  std::int32_t n = 1;
  for (; v >= 10; v /= 10) ++n;
  return n;
}

// One info line: LABEL and VALUE right-aligned, 20 characters together.
void integer_line(const Block& b, float y, std::string_view label, std::int32_t value) {
  if (value <= 0) return;
  const std::int32_t n = digits(value);
  b.move(0.025f, y);
  Block::text(padded(label, static_cast<std::size_t>(20 - n)));
  grax().CHARI(value, n);
}

// Here too the label and number share 20 places. For 250 the exponent is 2 and d is 5: the label
// gets 13 places, followed either by "1:" and 5 places or by a number 7 wide with 2 decimals. For
// 0.05 d is -4, giving a label of 13 and a number 7 wide with 4 decimals. The negated test also
// leaves the line out for a value that is not a number.
void scale_info(const Block& b, float y, float v, std::int32_t rounded) {
  if (!(v > 0.0f)) return;
  const auto e = static_cast<std::int32_t>(std::trunc(std::log10(v)));
  const std::int32_t d = e >= 0 ? e + 3 : e - 3;
  const std::int32_t label = 20 - std::min(std::abs(d) + 2, 14);
  const KernelPort& k = grax();
  b.move(0.025f, y);
  if (rounded != 0) {
    Block::text(padded("SCALE", static_cast<std::size_t>(label)));
    Block::text("1:");
    k.CHARI(static_cast<std::int32_t>(std::lround(v)), std::abs(d));
  } else if (d > 3) {
    Block::text(padded("SCALE", static_cast<std::size_t>(label)));
    k.CHARF(v, d + 2, 2);
  } else if (d == 3) {
    Block::text(padded("SCALE", static_cast<std::size_t>(label - 1)));
    k.CHARF(v, 6, 3);
  } else {
    Block::text(padded("SCALE", static_cast<std::size_t>(label - 1)));
    if (3 - d > 14)
      k.CHARE(v, 14, 3);
    else
      k.CHARF(v, 3 - d, -d);
  }
}

// --- dialogue ----------------------------------------------------------------------

struct Choice {
  std::int32_t kind = 0;
  std::int32_t digit = 0;  // tag digit of the drawn items, 0 for all
  std::int32_t origin = 0, boundary = 0, symbols = 0, numbers = 0;
  std::int32_t element_numbers = 0, sections = 0, materials = 0;
  std::int32_t concept_kind = -1, attribute_code = 0;
  std::int32_t soil_code = 0, soil_id = 1;
  std::int32_t axis = 0;
  std::vector<std::string> texts;
  // In metres: dividing it by the device's metres per unit gives the page width in surface units.
  float width = 0.0f;

  bool concept_labels() const { return concept_kind >= 0; }
  // Labels alone, and none of them with anything to label: concept labels
  // count only where the model has such concepts.
  bool nothing() const {
    return kind == kNone && origin == 0 && boundary == 0 && symbols == 0 && numbers == 0 &&
           element_numbers == 0 && sections == 0 && materials == 0 &&
           !(concept_labels() && concepts_to_label(concept_kind)) && soil_code == 0 && axis == 0;
  }
};

[[noreturn]] void illegal(std::string_view what, std::int32_t answer) {
  MSGPUT("ILLEGAL VALUE OF $$$$$$$$$$$$$$$$$$$$ = $$$$$$$$");
  MSGTXT(what);
  MSGINT(answer);
  MSGSYS("PLOTCM");
}

// One YES/NO or three-way list mapped through VALUES (answer 1.. to value).
bool ask_mapped(std::int32_t list, std::string_view what, std::span<const std::int32_t> values,
                std::int32_t& out, bool strict) {
  const std::int32_t answer = ask(list);
  if (aborted()) return false;
  if (answer < 1 || answer > static_cast<std::int32_t>(values.size())) {
    if (strict) illegal(what, answer);
    out = 0;
    return true;
  }
  out = values[static_cast<std::size_t>(answer - 1)];
  return true;
}

// ELEMENT-CONCEPT-LABELS with its sub-dialogues; false after an abort.
bool ask_labels(Choice& c) {
  for (;;) {
    const std::int32_t answer = ask(-514);
    if (aborted()) return false;
    switch (answer) {
      case 1: c.element_numbers = 2; return true;
      case 2: c.sections = 1; return true;
      case 3: c.materials = 1; return true;
      case 4:
      case 5:
        c.concept_kind = answer == 4 ? 1 : 2;
        c.attribute_code = 1;
        return true;
      case 6: {
        const Ended e = display::ask_attribute(c.attribute_code);
        if (e == Ended::Abort) return false;
        if (e == Ended::End) continue;
        c.concept_kind = 0;
        return true;
      }
      case 7: {
        const Ended e = display::ask_soil(c.soil_code, c.soil_id);
        if (e == Ended::Abort) return false;
        if (e == Ended::End) {
          // plot_labels draws soil labels whenever the code is not 0, so a code left from the
          // abandoned sub-dialogue has to go.
          c.soil_code = 0;
          continue;
        }
        return true;
      }
      default:
        return true;
    }
  }
}

// The stored text of each line is offered as its default, and the answer is stored at once. Lines
// already answered are therefore kept for the next plot even when a later question is aborted.
bool ask_texts(Choice& c) {
  c.texts.clear();
  for (std::int32_t i = 0; i < kTextLines; ++i) {
    const std::int32_t item = ctl::kPlotTextFirst + i;
    const std::string stored = text_item(item, kTextLength);
    std::string text(kTextLength, ' ');
    std::int32_t length = 0;
    NXTTXT(text, length, display::trimmed(stored), display::prompt(-5504, std::to_string(i + 1)));
    if (aborted()) return false;
    PUTC(item, text);
    c.texts.push_back(text);
  }
  return true;
}

// Answers 1 to 5 take the width from PLTSIZ. Answer 6 asks for it, and repeats the question until
// the width lies between 0.1 and 0.8.
bool ask_paper(Choice& c) {
  const std::int32_t answer = ask(-511);
  if (aborted()) return false;
  if (answer >= 1 && answer <= 5) {
    PLTSIZ(answer, c.width);
    return true;
  }
  if (answer != 6) illegal("PAPER-SIZE", answer);
  const std::string text = display::prompt(-5507);
  for (;;) {
    DEFOFF();
    NXTREA(c.width, 0.0f, text);
    if (aborted()) return false;
    if (c.width >= 0.1f && c.width <= 0.8f) return true;
    display::refuse(604);
  }
}

// The whole dialogue; false when the command ends without plotting.
bool dialogue(std::int32_t picture_current, std::int32_t& eye_saved, float* saved_eye, Choice& c) {
  for (;;) {
    c.kind = ask(-506);
    if (aborted()) return false;
    // Repeating the last display needs a current picture; without one the question is put again.
    if (c.kind != kAsLastDisplay || picture_current != 0) break;
    display::refuse(607);
  }
  if (c.kind < kAsLastDisplay || c.kind > kNone) return false;
  c.digit = (c.kind == kAsLastDisplay || c.kind == kFootprint) ? 2 : 0;
  if (c.kind == kAll || c.kind == kNone) {
    // Asks for a new fit, which fit_plot carries out once the plot device is current.
    SETPKD(1);
    // A saved eye direction is put back in all views and used up by clearing EYE_SAVED. SAVED_EYE
    // is read only here, and must hold three values when EYE_SAVED is not 0.
    if (c.kind == kAll && eye_saved != 0) {
      for (std::int32_t v = 1; v <= NUMVPT(); ++v)
        PEYEDR(v, {saved_eye[0], saved_eye[1], saved_eye[2]}, 3);
      eye_saved = 0;
    }
  }
  if (c.kind == kFootprint) {
    std::array<std::int32_t, 3> plane = {NONEPT(), NONEPT(), NONEPT()};
    std::int32_t count = 0, mode = 0, status = 0;
    // The footprint loop in PLOTCM draws one page for each node with digit 2 equal to 1, so the
    // selection has to be complete before the dialogue goes on.
    SELNOD(2, count, mode, plane, status);
    if (aborted() || status != 1) return false;
  } else {
    static constexpr std::array<std::int32_t, 2> kYesNo = {1, 0};
    static constexpr std::array<std::int32_t, 3> kSymbols = {2, 1, 0};
    static constexpr std::array<std::int32_t, 3> kNumbers = {4, 1, 0};
    static constexpr std::array<std::int32_t, 3> kAxes = {1, 2, 0};
    if (!ask_mapped(-510, "ORIGIN", kYesNo, c.origin, false)) return false;
    if (!ask_mapped(-508, "BOUNDARY-CONDITIONS", kYesNo, c.boundary, true)) return false;
    if (!ask_mapped(-507, "NODE-SYMBOLS", kSymbols, c.symbols, true)) return false;
    if (!ask_mapped(-509, "NODE-NUMBERS", kNumbers, c.numbers, false)) return false;
    if (!ask_labels(c)) return false;
    if (!ask_mapped(-516, "LOCAL-Y-OR-Z-AXIS", kAxes, c.axis, false)) return false;
  }
  if (!ask_texts(c) || !ask_paper(c)) return false;
  if (c.nothing()) {
    display::message(605);
    return false;
  }
  return true;
}

// --- output --------------------------------------------------------------------

// Opens the plot file unless it is open; false (after saying why) when it
// cannot be opened.
bool plot_file_open(std::int32_t format) {
  if (int_item(ctl::kPlotFileState) == 1) return true;
  const std::string prefix = text_item(ctl::kPlotFilePrefix, 40);
  const std::string name = text_item(ctl::kPlotFileName, 40);
  std::string suffix = text_item(ctl::kPlotExtension, 40);
  FILHOK("PUT-IDENT", "BELMOKAR-PLOT", prefix, name);
  // A driver's descriptor comes back in the unit: the control value keeps
  // the program's unit.
  std::int32_t unit = int_item(ctl::kPlotFileUnit);
  std::int32_t status = 0;
  OPNPLT("", format, unit, prefix, name, suffix, status);
  if (status != 0) {
    BLMMSG(-5);
    MSGTXT("PLOT");
    MSGTXT(plot_file_name());
    MSGOPR(status);
    MSGUSE(-1);
    CMDEND();
    note_failed_output();
    return false;
  }
  PUTI(ctl::kPlotFileState, 1);
  return true;
}

// The name of the plot file in a line of its own.
void name_line() {
  // The 60 marks are the field that the next MSGTXT fills, so the two calls belong together.
  MSGPUT(std::string(60, '$'));
  MSGTXT(plot_file_name());
}

// The current super element's type and level; false when it cannot be
// found.
bool super_element(std::int32_t& type, std::int32_t& level) {
  std::int32_t index = 0, status = 0, record = NONEPT();
  WHCSEL(type, index, status);
  if (status == 0) GIPASU(type, index, record, status);
  if (status == 0) GASUDT(record, 312, level, status);
  return status == 0;
}

// Fits to the nodes this plot draws, where digit 0 stands for all of them. The request is cleared
// afterwards, since a model picture drawn later would otherwise fit the views again, to the nodes
// of digit 2.
void fit_plot(const Choice& c) {
  if (GETPKD() != 1) return;
  std::array<float, 6> box{};
  drawers().NODBOX(c.digit, 1, box);
  const float dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
  const float d = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f);
  const std::array<float, 3> centre = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2,
                                       (box[2] + box[5]) / 2};
  for (std::int32_t v = 1; v <= NUMVPT(); ++v) SCLTRN(1.1f * d, centre, v);
  SETPKD(0);
}

// The labels of the plot, each kind in its own segment.
void plot_labels(const Choice& c) {
  const DrawMatrix& t = kUnitTransform;
  const DrawerHooks& d = drawers();
  const KernelPort& k = grax();
  // Colour 0 sets no colour at the start of the segment, leaving that to the drawer.
  const auto segment = [&](std::int32_t colour, auto draw) {
    k.BGNPIC(1);
    if (colour != 0) SETCOL(GETIPP(colour));
    draw();
    k.ENDPIC();
  };
  if (c.element_numbers != 0 || c.sections != 0 || c.materials != 0)
    segment(11, [&] {
      d.DRWESY(t, c.digit, 1, c.element_numbers, real_item(ctl::kElementNumberSize), c.sections,
               real_item(ctl::kSectionNumberSize), c.materials,
               real_item(ctl::kMaterialNumberSize), 0);
    });
  if (c.concept_labels())
    segment(11, [&] {
      DRWCON(t, c.digit, 1, c.concept_kind, c.concept_kind == 0 ? 1 : 0, c.attribute_code,
             real_item(ctl::kElementNumberSize), 0);
    });
  if (c.soil_code != 0)
    segment(0, [&] { DRWSOI(t, c.soil_id, c.soil_code, real_item(ctl::kElementNumberSize), 0); });
  if (c.origin != 0) segment(5, [&] { d.DRWORI(2, real_item(ctl::kOriginSymbolSize)); });
  // This call and the next two go to the same drawer, each with one of its three parts switched
  // on: symbols, boundary conditions, then numbers. Splitting them gives each a segment of its
  // own.
  if (c.symbols != 0)
    segment(0, [&] {
      d.DRWNSY(t, c.digit, 1, c.symbols, real_item(ctl::kNodeSymbolSize), 0, 0.0f, 0, 0.0f, 0, 0, 0);
    });
  if (c.boundary != 0)
    segment(0, [&] {
      d.DRWNSY(t, c.digit, 1, 0, 0.0f, 1, real_item(ctl::kBoundarySymbolSize), 0, 0.0f, 0, 0, 0);
    });
  if (c.numbers != 0)
    segment(0, [&] {
      d.DRWNSY(t, c.digit, 1, 0, 0.0f, 0, 0.0f, c.numbers, real_item(ctl::kNodeNumberSize), 0, 0, 0);
    });
  if (c.axis != 0)
    segment(16, [&] {
      d.DRWLOC(t, c.digit, 1, c.axis, real_item(ctl::kLocalAxesSymbolSize),
               real_item(ctl::kUnitVectorTolerance));
    });
}

// Every element of the model (PLOT ALL).
void all_elements() {
  std::int32_t mode = 0, imode = 0;
  PICMOD(IGHID(), IGPRS(), int_item(ctl::kElementLineMode) != 0 ? 1 : 0, mode, imode);
  const float shrink = real_item(ctl::kShrinkFactor);
  const float symbol = real_item(ctl::kOneNodeSymbolSize);
  const std::int32_t colour = GETIPP(4);
  // The drawing may run several times, once for each zoom piece after a kernel error, so the
  // lambda changes nothing it reads.
  draw_piecewise(
      [&] {
        drawers().DRWSEL(kUnitTransform, 0, 0, shrink, 1, imode, colour, 6, mode, 0, symbol);
      },
      false);
}

// S is the page width in surface units. DATA is what DEVDAT reports: the surface's extent in x and
// y comes first, and the metres per unit are in data[3]. For a footprint the scale stays 0, which
// leaves the scale line out of the title block.
struct Page {
  float s = 0.0f, scale = 0.0f;
  std::int32_t rounded = 0, super_type = 0, super_level = 0, layout = 1;
  std::array<float, 4> data{};
};

// The page is 1 by 1.4 S with the title block below the model (layout 1).
// A sheet too low for that but wide enough (landscape) takes the page
// turned, 1.4 by 1 S with the title block beside the model (layout 0).
std::int32_t layout_for(const std::array<float, 4>& data, float s) {
  const float long_side = 1.4f * s;
  return long_side > data[1] && long_side <= data[0] ? 0 : 1;
}

// One page's title block in segment 1; AXES and AREA as PLTTIT returns
// them.
void title_page(const Choice& c, const Page& p, std::array<float, 3>& axes,
                std::array<float, 4>& area) {
  const KernelPort& k = grax();
  k.BGNPIC(1);
  SETCOL(GETIPP(5));
  // The zeros for the super element index and the load case make PLTTIT leave those two lines out.
  PLTTIT(p.s, p.scale, p.rounded, p.super_type, 0, p.super_level, 0, c.texts, kTextLines,
         text_item(ctl::kSuiteName, 8), text_item(ctl::kProgramName, 8),
         text_item(ctl::kProgramVersion, 6), p.layout, axes, area);
  k.ENDPIC();
}

// The axes symbol at AXES (position and size in surface units), the real
// picture parameter 6 kept as it was.
void axes_symbol(const std::array<float, 3>& axes, float metres_per_unit) {
  const float kept = GETRPP(6);
  // The size is passed in millimetres: a symbol of 0.05 units at 0.4 metres per unit gives 0.75 x
  // 0.05 x 0.4 x 1000 = 15.
  VPTSIZ(axes[0], axes[1], 0.75f * axes[2] * metres_per_unit * 1000.0f, 1);
  grax().BGNPIC(1);
  SETCOL(GETIPP(5));
  grax().ENDPIC();
  DRWAXS();
  PUTRPP(6, kept);
}

}  // namespace

// True only when a file was open, was written without error and is kept. With no open file it
// returns at once, so a second call does no harm.
bool finish_plot_file(bool keep) {
  if (int_item(ctl::kPlotFileState) != 1) return false;
  const std::int32_t format = int_item(ctl::kHardcopyDevice);
  // The release writes the file's last bytes.
  RELDEV(format);
  const std::int32_t status = end_plot_file(format, int_item(ctl::kPlotFileUnit), keep);
  // Cleared before the status is looked at, so that the next plot opens a new file even when this
  // one failed.
  PUTI(ctl::kPlotFileState, 0);
  if (status != 0) {
    MSGPUT("ERROR WHEN WRITING PLOT FILE");
    name_line();
    MSGOPR(status);
    MSGPUT("THE PLOT FILE IS REMOVED");
    MSGUSE(2);
    note_failed_output();
    return false;
  }
  if (!keep) {
    MSGPUT("THE PLOT FILE IS REMOVED:");
    name_line();
    MSGUSE(1);
  }
  return keep;
}

// The page is framed 1 by 1.4, with the title block in the lowest 0.4: axes symbol and info lines
// left of 0.3, texts to the right. AXES and AREA tell the caller where the symbol and the model
// go, in surface units. The character rotation is put back to 0 at the end.
void PLTTIT(float s, float scale, std::int32_t rounded, std::int32_t super_type,
            std::int32_t super_index, std::int32_t super_level, std::int32_t load_case,
            std::span<const std::string> texts, std::int32_t count, std::string_view suite,
            std::string_view program, std::string_view version, std::int32_t layout,
            std::array<float, 3>& axes, std::array<float, 4>& area) {
  const Block b{s, layout};
  const KernelPort& k = grax();
  k.CROTAD(layout == 1 ? 0.0f : -90.0f);
  b.move(0, 0);
  b.draw(0, 1.4f);
  b.draw(1, 1.4f);
  b.draw(1, 0);
  b.draw(0, 0);
  b.move(0, 0.4f);
  b.draw(1, 0.4f);
  b.move(0.3f, 0.4f);
  b.draw(0.3f, 0);
  b.move(1, 0.15f);
  b.draw(0.3f, 0.15f);

  b.text_at(0.35f, 0.075f, 0.05f, centred(display::trimmed(suite), 12));
  std::string name = std::string(display::trimmed(program)) + " " +
                     std::string(display::trimmed(version));
  // At size 0.025, 24 characters take 0.6 of the page width, from 0.35 to 0.95, so the cut keeps a
  // long name inside the frame.
  name = centred(name, 23).substr(0, 24);
  b.text_at(0.35f, 0.025f, 0.025f, name);
  static constexpr float kTextY[kTextLines] = {0.35f, 0.30f, 0.25f, 0.20f};
  // COUNT may be negative or larger than the texts given; the smallest of the three limits holds,
  // and never more than there are positions in kTextY.
  const auto lines = std::min<std::size_t>({static_cast<std::size_t>(std::max(count, 0)),
                                            static_cast<std::size_t>(kTextLines), texts.size()});
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string_view t = display::trimmed(std::string_view(texts[i]).substr(0, kTextLength));
    if (!t.empty()) b.text_at(0.35f, kTextY[i], 0.025f, t);
  }

  // At this size 20 characters take 0.25, which fits the column of 0.3 from its margin at 0.025.
  // Date (9 + 11) and time (12 + 8) fill the same 20 places.
  b.size(0.0125f);
  std::string date(11, ' '), time(8, ' ');
  DATTXT(date);
  TIMTXT(time);
  b.move(0.025f, 0.175f);
  Block::text(padded("DATE", 9) + date);
  b.move(0.025f, 0.150f);
  Block::text(padded("TIME", 12) + time);
  scale_info(b, 0.125f, scale, rounded);
  integer_line(b, 0.100f, "SUP.EL.TYPE", super_type);
  integer_line(b, 0.075f, "SUP.EL.INDEX", super_index);
  integer_line(b, 0.050f, "SUP.EL.LEVEL", super_level);
  integer_line(b, 0.025f, "LOADCASE", load_case);

  const auto centre = b.at(0.15f, 0.30f);
  axes = {centre[0], centre[1], 0.1f * s};
  // Smallest and largest x, then smallest and largest y. Either way the model gets a square of
  // side S, above the title block or beside it when turned.
  area = layout == 1 ? std::array<float, 4>{0.0f, s, 0.4f * s, 1.4f * s}
                     : std::array<float, 4>{0.4f * s, 1.4f * s, 0.0f, s};
  k.CROTAD(0.0f);
}

void PLOTCM(std::int32_t picture_current, std::int32_t& eye_saved, float* saved_eye) {
  std::int32_t top = 0;
  ZOMPTH(1, 0, top);
  Choice c;
  if (!dialogue(picture_current, eye_saved, saved_eye, c)) return;

  // Taken before any device change, because give_back returns to this device.
  const std::int32_t remembered = IGDEV();
  if (picture_current == 0) ACTDEV(kDummy);
  INIDEV(0);
  const std::int32_t format = int_item(ctl::kHardcopyDevice);
  const bool footprint = c.kind == kFootprint;
  std::array<float, 3> eye_before{};
  GEYEDR(1, eye_before);
  PicMatrix view_before = view_slot(1, "PLOTCM").complete;
  bool completed = false;
  bool begun = false;  // the page has been started

  // Everything below ends here: the remembered device current again.
  // Hardware characters, when chosen, write the plot's texts as texts of
  // the plot file.
  const bool hardware = int_item(ctl::kCharacterType) == 1;
  const auto give_back = [&] {
    // The character setting and the page belong to the plot device, so both are dealt with before
    // the remembered device becomes current.
    if (hardware) grax().SOFCHA(1);
    CLRPIC();
    ACTDEV(remembered);
    // The page has gone to the file: a plot that did not reach it whole,
    // or was cut short, leaves no file that looks complete.
    if (plot_file_failure() != 0) {
      // Also suppresses the closing message 606 further down.
      completed = false;
      finish_plot_file(false);
    } else if (begun && !completed) {
      MSGPUT("PLOT INTERRUPTED: THE PAGE IS NOT COMPLETE");
      MSGUSE(1);
      finish_plot_file(false);
    }
    if (footprint)
      for (std::int32_t v = 1; v <= NUMVPT(); ++v) PEYEDR(v, eye_before, 3);
    // With no picture to show again, only the viewing matrix is put back.
    if (picture_current == 0) {
      if (!footprint) SETPRJ(1, view_before);
      return;
    }
    // The view matrix is restored after the device is initialised, and before the screen picture
    // is drawn anew.
    INIDEV(0);
    if (!footprint) SETPRJ(1, view_before);
    if (completed) display::message(606, 0);
    MODPIC();
    DRWSPC();
    PICUPD();
  };

  if (!plot_file_open(format)) {
    // The plot device was never made current, so give_back is not needed on this way out.
    ACTDEV(remembered);
    if (picture_current != 0) INIDEV(0);
    return;
  }
  ACTDEV(format);
  INIDEV(0);
  if (hardware) grax().SOFCHA(0);
  Page page;
  DEVDAT(page.data);
  // Device numbers are compared by their last two digits. The size test also protects the division
  // by data[3] that follows.
  if (IGDEV() % 100 != format % 100 || !(page.data[3] > 0.0f)) {
    // The device fell back to the dummy (or has no size): nothing is
    // plotted, and the file its opening made is closed again.
    if (IGDEV() % 100 == format % 100)
      display::say("THE PLOT DEVICE GIVES NO PAGE SIZE: NOTHING IS PLOTTED");
    RELDEV(format);
    end_plot_file(format, int_item(ctl::kPlotFileUnit), false);
    PUTI(ctl::kPlotFileState, 0);
    note_failed_output();
    give_back();
    return;
  }
  // A paper width of 0.2 on a device with 0.4 metres per unit gives S = 0.5.
  page.s = c.width / page.data[3];
  page.layout = layout_for(page.data, page.s);
  std::int32_t iform = 1;
  float shrink = 1.0f;
  if (!footprint) {
    fit_plot(c);
    // Taken again after the fit, so that give_back undoes the remapping for the page but keeps the
    // new fit.
    view_before = view_slot(1, "PLOTCM").complete;
    PLTSCL(c.width, page.data[3], 1, iform, page.scale, shrink);
    page.rounded = iform == 0 ? 1 : 0;
  }
  if (!super_element(page.super_type, page.super_level)) {
    display::say("PLOT: THE CURRENT SUPER ELEMENT CANNOT BE FOUND, NOTHING IS PLOTTED");
    // BEGUN is still false here, so give_back reports no interrupted page.
    give_back();
    return;
  }

  std::array<float, 4> area{};
  std::array<float, 3> axes{};
  begun = true;
  if (footprint) {
    // The footprints are drawn looking down the Z axis, one page per node.
    for (std::int32_t v = 1; v <= NUMVPT(); ++v) PEYEDR(v, {0.0f, 0.0f, 1.0f}, 3);
    bool first = true;
    for (std::int32_t n = GPTNXT(kNodeType, 1); n != NONEPT(); n = GPTNXT(kNodeType, n)) {
      std::int32_t digit = 0;
      GNODTG(n, 2, digit);
      if (digit != 1) continue;
      // Ends the previous node's page; the last page is ended by the CLRPIC in give_back.
      if (!first) CLRPIC();
      first = false;
      title_page(c, page, axes, area);
      axes_symbol(axes, page.data[3]);
      DWFOOT(n, 0);
      if (aborted()) break;
    }
    completed = !aborted();
    give_back();
    return;
  }

  title_page(c, page, axes, area);
  PicMatrix remapped{};
  // Remaps view 1 into the model area that title_page returned, so the title block has to come
  // first.
  PLTWIN(area, shrink, 1, remapped);
  axes_symbol(axes, page.data[3]);
  ZOMWIN(1);
  // A plot of labels alone matches neither case and goes straight on to plot_labels.
  if (c.kind == kAsLastDisplay)
    DRWSPC();
  else if (c.kind == kAll)
    all_elements();
  if (!aborted()) plot_labels(c);
  // Must be settled before give_back, which removes the file of a page that was begun but not
  // completed.
  completed = !aborted();
  give_back();
}

}  // namespace blm
