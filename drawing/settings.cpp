// SET GRAPHICS and SET PLOT.
//
// Sizes changed by SIZE-SYMBOLS live in three places that must agree: the
// picture parameter, the control real and the control value kept in the
// model file. A plot file is open while control integer 155 is 1; whatever
// changes the file or the format first releases the plot device (which
// finishes the file) and then closes the file through the handle that
// opened it.
#include "drawing/settings.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/mainloop.h"
#include "control/main/startup.h"
#include "drawing/dialogue.h"
#include "drawing/plot.h"
#include "modeldb/putget/modelfile.h"
#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/hardcopy.h"
#include "picture/setup.h"
#include "picture/views.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using display::aborted;
using display::ask;
using display::fetch;
using display::List;
using display::message;
using display::prompt;
using display::refuse;
using display::say;

// Runs the two settings dialogues. BLMSEG and BLMSPL each ask for an option, dispatch it through a
// switch, mostly to a helper that asks for values, checks them and stores them, and then ask for
// the next option. A helper that returns false ends the whole dialogue. Answers are alternative
// numbers, so the enumerators follow the order of the option list. Settings go to control items,
// picture parameters and the model file, and BLMSEG also reports through its two arguments whether
// the eye direction changed and whether a picture has become current.
enum GraphicsOption : std::int32_t {
  kEyeDirection = 1,
  kBasicElementMode,
  kShrinkFactor,
  kSizeSymbols,
  kCharacterType,
  kDevice,
  kAlternativeScreen,
  kPlotFile,
  kHidden,
  kPresentation,
  kInput,
  kAuto,
  kColour,
  kGraphicsEnd,
};

// The values are the alternative numbers of option list -412; an answer outside them leaves BLMSPL
// through its default case.
enum PlotOption : std::int32_t { kFile = 1, kFormat, kPlotColour, kOrientation, kPageSize };

// SIZE-SYMBOLS items 1..12 (13 is END): control reals and picture reals.
struct SizeItem {
  // Only the first count entries of codes and params are used, pair by pair; the others are zero
  // from the initialiser.
  std::array<std::int32_t, 4> codes;
  // Parameter p also fixes the real slot in the model file, p + 4: node numbers have parameter 8
  // and slot 12.
  std::array<std::int32_t, 4> params;
  std::int32_t count;
  bool software;  // a number size: the characters become software ones
};
// Answer n uses row n - 1, so the rows must keep the order of the list. Answer 10 sets all four
// number sizes at once, and its flag is false, so unlike answers 6 to 9 it leaves the character
// type alone.
constexpr std::array<SizeItem, 12> kSizes = {{
    {{ctl::kNodeSymbolSize}, {1}, 1, false},
    {{ctl::kBoundarySymbolSize}, {2}, 1, false},
    {{ctl::kOneNodeSymbolSize}, {3}, 1, false},
    {{ctl::kOriginSymbolSize}, {4}, 1, false},
    {{ctl::kLocalAxesSymbolSize}, {7}, 1, false},
    {{ctl::kNodeNumberSize}, {8}, 1, true},
    {{ctl::kElementNumberSize}, {9}, 1, true},
    {{ctl::kSectionNumberSize}, {10}, 1, true},
    {{ctl::kMaterialNumberSize}, {11}, 1, true},
    {{ctl::kNodeNumberSize, ctl::kElementNumberSize, ctl::kSectionNumberSize,
      ctl::kMaterialNumberSize},
     {8, 9, 10, 11},
     4,
     false},
    {{ctl::kLoadValueSize}, {12}, 1, false},
    {{ctl::kLoadArrowSize}, {13}, 1, false},
}};

// The picture items of COLOUR with their integer picture parameters.
constexpr std::array<std::string_view, 11> kColourItems = {
    "ELEMENTS",        "NODE-SYMBOLS",       "NODE-NUMBERS",  "SUPER-NODE-SYMBOLS",
    "ELEMENT-NUMBERS", "BOUNDARY-CONDITIONS", "SECTION-NUMBERS", "MATERIAL- NUMBERS",
    "ORIGIN-SYMBOL",   "LOCAL-COORDINATE-SYSTEM", "LOAD-ARROWS"};
// Paired by position with kColourItems, so both arrays must be changed together: the first name
// has parameter 4, the last has 17.
constexpr std::array<std::int32_t, 11> kColourParams = {4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

void ended_line() {
  WRILOG();
  CMDEND();
}

// The text and the integer fill the two $ fields in the order of the calls. Callers have no path
// for coming back, so this relies on MSGSYS not returning.
[[noreturn]] void inconsistent(std::string_view what, std::int32_t value, std::string_view routine) {
  MSGPUT("ILLEGAL VALUE OF $$$$$$$$$$$$$$$$$$$$ = $$$$$$$$");
  MSGTXT(what);
  MSGINT(value);
  MSGSYS(routine);
}

// A real between LOW and HIGH, asked again after message REFUSAL; false
// after an abort.
bool ask_range(float& value, float deflt, bool has_default, std::string_view text, float low,
               float high, std::int32_t refusal) {
  for (;;) {
    // Repeated on every round, so that a question asked again after a refusal also comes without a
    // default.
    if (!has_default) DEFOFF();
    NXTREA(value, deflt, text);
    if (aborted()) return false;
    // Both limits are allowed values. A NaN fails the comparisons and is asked again like any
    // other refused number.
    if (value >= low && value <= high) return true;
    refuse(refusal);
  }
}

// EYE-DIRECTION; false after an abort.
bool eye_direction(std::int32_t& changed) {
  std::array<float, 3> eye{};
  // The direction of viewport 1 supplies the defaults, although the answer is later stored in all
  // viewports.
  GEYEDR(1, eye);
  const float tolerance = real_item(ctl::kUnitVectorTolerance);
  for (;;) {
    // Cleared for each attempt, so that a refused vector does not leave its mark on the next one.
    changed = 0;
    std::array<float, 3> e{};
    static constexpr std::string_view kAxes[3] = {"X", "Y", "Z"};
    for (std::size_t k = 0; k < 3; ++k) {
      NXTREA(e[k], eye[k], prompt(-5501, kAxes[k]));
      if (aborted()) return false;
      // Components are compared, not directions: going from (1, 0, 0) to (2, 0, 0) counts as a
      // change.
      if (e[k] != eye[k]) changed = 1;
    }
    // The squared length is tested, so a tolerance of 0.01 would accept vectors from length 0.1
    // upwards. The vector is stored as typed, without being normalised.
    if (e[0] * e[0] + e[1] * e[1] + e[2] * e[2] >= tolerance) {
      for (std::int32_t v = 1; v <= NUMVPT(); ++v) PEYEDR(v, e, 3);
      return true;
    }
    message(603);
    NEWTRY(3);
  }
}

bool basic_element_mode() {
  const std::int32_t mode = int_item(ctl::kElementLineMode);
  // A stored mode other than 0 or 1 cannot come from this dialogue, so it is reported as an
  // internal inconsistency and not asked again.
  if (mode != 0 && mode != 1) inconsistent("BASIC-ELEMENT-MODE", mode, "BLMSEG");
  // The current mode is the default. Mode 1 is alternative 1 and mode 0 is alternative 2, and the
  // store below maps the answer back the same way.
  const std::int32_t answer = ask(-602, mode == 1 ? 1 : 2);
  if (aborted()) return false;
  if (answer != 1 && answer != 2) inconsistent("BASIC-ELEMENT-MODE", answer, "BLMSEG");
  PUTI(ctl::kElementLineMode, answer == 1 ? 1 : 0);
  return true;
}

// SIZE-SYMBOLS: false after an abort or a failed store in the model file.
bool size_symbols() {
  for (;;) {
    const std::int32_t item = ask(-603);
    if (aborted()) return false;
    // END and any other number outside the table go back to the option list; this is a normal end,
    // not a failure.
    if (item < 1 || item > static_cast<std::int32_t>(kSizes.size())) return true;
    const SizeItem& s = kSizes[static_cast<std::size_t>(item - 1)];
    // Four sizes set together have no single current value to offer, so the group question has no
    // default.
    const bool has_default = s.count == 1;
    float size = 0.0f;
    if (!ask_range(size, has_default ? GETRPP(s.params[0]) : 0.0f, has_default,
                   prompt(-5503), 1.0f, 100.0f, 602))
      return false;
    for (std::int32_t i = 0; i < s.count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      PUTRPP(s.params[k], size);
      PUTR(s.codes[k], size);
      std::int32_t status = 0;
      // The integer pair is zero here and the real pair carries the size and its slot; device()
      // fills the same call the other way round. A nonzero status also ends SET GRAPHICS, with the
      // entries handled so far already stored.
      PDBVDT(0, 0, size, s.params[k] + 4, status);
      if (status != 0) return false;
    }
    // Type 0 is alternative 1 of character_type(), the software characters.
    if (s.software) PUTI(ctl::kCharacterType, 0);
    CMDEND();
  }
}

bool character_type() {
  // Stored types 0 and 1 are alternatives 1 and 2, hence the shift by one here and back again
  // below.
  const std::int32_t answer = ask(-606, int_item(ctl::kCharacterType) + 1);
  if (aborted()) return false;
  if (answer == 1 || answer == 2) PUTI(ctl::kCharacterType, answer - 1);
  return true;
}

// A device list of KEYWORD as alternatives titled TITLE; an integer device
// code may be typed instead, but only one of the list. CODE is the chosen
// code; false after an abort.
bool ask_device(std::string_view keyword, std::int32_t list_code, std::string_view title,
                std::string_view routine, std::int32_t& code) {
  List list = fetch(list_code);
  if (!title.empty()) fill_text(list.title, title);
  // Has the same length as the list of names, because DEVLST fills names and codes in parallel up
  // to the capacity passed to it.
  std::vector<std::int32_t> codes(list.alts.size(), 0);
  std::int32_t count = 0, result = 0;
  DEVLST(keyword, list.alts, codes, static_cast<std::int32_t>(list.alts.size()), count, result);
  // A result that is not negative serves as the default alternative of the question below.
  if (result < 0) inconsistent(keyword, result, routine);
  list.count = count;
  for (;;) {
    // Called before every question, so that an integer can be typed again after a refused one.
    ALTINT();
    const std::int32_t answer = ask(list, result);
    if (aborted()) return false;
    if (answer >= 1 && answer <= count) {
      code = codes[static_cast<std::size_t>(answer - 1)];
      return true;
    }
    // No alternative was chosen, so the typed integer is taken as a device code. It must occur
    // among the first count codes; with a list lacking 55, typing 55 brings the message and a new
    // question.
    code = GETINT();
    for (std::int32_t i = 0; i < count; ++i)
      if (codes[static_cast<std::size_t>(i)] == code) return true;
    say("DEVICE CODE $$$$$$ IS NOT ONE OF THE LIST", code, -1);
    NEWTRY(1);
  }
}

// Hands DEVLST the chosen code as the only entry of a one-element list, under a default keyword;
// the returned count and result are not used.
void make_default(std::string_view keyword, std::int32_t code) {
  std::array<std::string, 1> name = {std::string(20, ' ')};
  std::array<std::int32_t, 1> codes = {code};
  std::int32_t count = 0, result = 0;
  DEVLST(keyword, name, codes, 1, count, result);
}

// DEVICE: false after an abort or a failed store in the model file.
bool device() {
  std::int32_t code = 0;
  if (!ask_device("DISPLAY-LIST", -605, {}, "BLMSEG", code)) return false;
  make_default("DISPLAY-DEFAULT", code);
  const std::int32_t variant = int_item(ctl::kAlternativeScreen);
  // A positive variant is put in front of the two-digit device type: variant 33 and type 72 give
  // 3372. Zero or a negative variant means the plain type.
  const std::int32_t wanted = variant > 0 ? 100 * variant + code : code;
  // The device is activated only if it differs from the current one, but the model file is written
  // in either case.
  if (wanted != IGDEV()) ACTDEV(wanted);
  std::int32_t status = 0;
  PDBVDT(wanted, 6, 0.0f, 0, status);
  return status == 0;
}

bool alternative_screen() {
  // The sign is the switch and the magnitude is the variant, so switching off keeps the number for
  // the next time: -33 becomes 33 and back.
  std::int32_t variant = int_item(ctl::kAlternativeScreen);
  const std::int32_t deflt = variant > 0 ? 1 : 2;
  const std::int32_t answer = ask(-607, deflt);
  if (aborted()) return false;
  if ((answer != 1 && answer != 2) || answer == deflt) return true;
  variant = -variant;
  PUTI(ctl::kAlternativeScreen, variant);
  // The remainder removes a variant already in front, 3372 giving 72, so that variants do not pile
  // up.
  const std::int32_t type = IGDEV() % 100;
  ACTDEV(variant > 0 ? 100 * variant + type : type);
  return true;
}

// The open plot file of the plot format released and finished.
void close_plot_file() { finish_plot_file(true); }

// One plot-file name part; false after an abort or a refused text.
bool ask_name_part(std::int32_t item, std::int32_t prompt_code, std::string& text) {
  const std::string old = text_item(item, 40);
  text.assign(40, ' ');
  std::int32_t length = 0;
  NXTTXT(text, length, display::trimmed(old), prompt(prompt_code));
  if (aborted()) return false;
  // A text that is too long ends the question with false although nothing was aborted; callers of
  // PLFSET therefore look at aborted() to decide whether to go on.
  if (length > 40) {
    refuse(608);
    return false;
  }
  // The part is kept in a blank-padded field and named in messages: a
  // blank at either end would be lost or taken for another file.
  if (length > 0 && !UsableFileName(std::string_view(text).substr(0, static_cast<std::size_t>(length)))) {
    MSGPUT("NO PLOT FILE NAME: A BLANK AT EITHER END OR A CONTROL CHARACTER");
    MSGPUT("'" + text.substr(0, static_cast<std::size_t>(length)) + "'");
    MSGUSE(-1);
    NEWTRY(1);
    return false;
  }
  return true;
}

bool hidden() {
  // The default is the opposite of the current state, so an empty answer switches hidden lines
  // over.
  const std::int32_t answer = ask(-608, IGHID() != 0 ? 2 : 1);
  if (aborted()) return false;
  if (answer != 1 && answer != 2) inconsistent("HIDDEN", answer, "BLMSEG");
  SETHID(answer == 1 ? 1 : 0);
  return true;
}

bool input(std::int32_t& picture_current) {
  const std::int32_t answer = ask(-611, 1);
  if (aborted()) return false;
  if (answer == 1) {
    PCKSET();
    // Only set here, never cleared: switching input off leaves the caller's value as it was.
    picture_current = 1;
    // A typed line starts again in the picture window; a command file
    // simply goes on.
    if (INTACT() == 1) NEWTRY(5);
  } else if (answer == 2) {
    PICWIN(0);
  }
  return true;
}

bool automatic(std::int32_t& picture_current) {
  const std::int32_t answer = ask(-612, 1);
  if (aborted()) return false;
  if (answer != 1 && answer != 2) return true;
  // A variable is needed because PICFLG takes the flag by reference: operation 1 sets it and
  // operation 2 reads it back.
  std::int32_t on = answer == 1 ? 1 : 0;
  PICFLG(1, on);
  if (on == 1) picture_current = 1;
  return true;
}

void colour() {
  std::vector<std::string> names;
  for (std::string_view item : kColourItems) names.push_back(fitted_text(item, 40));
  CHGCOL(names, static_cast<std::int32_t>(names.size()), kColourParams);
}

bool plot_format() {
  std::int32_t code = 0;
  if (!ask_device("HARDCOPY-LIST", -605, "Set plot format", "BLMSPL", code)) return false;
  make_default("HARDCOPY-DEFAULT", code);
  // Done while the control item still holds the old format, because the open file belongs to that
  // format.
  close_plot_file();
  PUTI(ctl::kHardcopyDevice, code);
  // A new format starts on portrait A4, so a page size or orientation chosen before the format is
  // lost.
  PAPSET("P", "A4");
  return true;
}

bool plot_colour() {
  const std::int32_t answer = ask(-413);
  if (aborted()) return false;
  if (answer != 1 && answer != 2) return true;
  const std::int32_t on = answer == 1 ? 1 : 0;
  // The switch is kept twice, as a control integer and in the hardcopy state, and both must be set
  // together.
  PUTI(ctl::kPlotColour, on);
  HCPCOL(on);
  return true;
}

// ORIENTATION and PAGE-SIZE: a list of the current plot format's names.
bool paper(bool size) {
  List list;
  fill_text(list.title, size ? "Set plot Page-size" : "Set plot orientation");
  const auto room = static_cast<std::int32_t>(list.alts.size());
  std::int32_t deflt = 0;
  if (size)
    RVISIZ(list.alts, list.count, deflt, room);
  else
    RVIORI(list.alts, list.count, deflt, room);
  const std::int32_t answer = ask(list, deflt);
  if (aborted()) return false;
  if (answer < 1 || answer > list.count) return true;
  const std::string& name = list.alts[static_cast<std::size_t>(answer - 1)];
  // The blank argument leaves the other half of the paper setting alone. An orientation is passed
  // by its first letter, LANDSCAPE as L.
  if (size)
    PAPSET(" ", name);
  else
    PAPSET(name.substr(0, 1), " ");
  return true;
}

}  // namespace

void PLFSET() {
  std::string prefix, name;
  // Both parts are asked before either is stored, so an abort at the name also leaves the old
  // prefix in place.
  if (!ask_name_part(ctl::kPlotFilePrefix, -5005, prefix)) return;
  if (!ask_name_part(ctl::kPlotFileName, -5006, name)) return;
  // An unchanged pair returns here and keeps the plot file open, so later plots go on in the same
  // file.
  if (EQLWRD(prefix, text_item(ctl::kPlotFilePrefix, 40)) &&
      EQLWRD(name, text_item(ctl::kPlotFileName, 40)))
    return;
  PUTC(ctl::kPlotFilePrefix, prefix);
  PUTC(ctl::kPlotFileName, name);
  close_plot_file();
}

void PRSSET() {
  const std::int32_t what = ask(-609, 2);
  if (aborted()) return;
  if (what == 1) {
    const std::int32_t answer = ask(-610, IGPRS() != 0 ? 2 : 1);
    if (aborted()) return;
    if (answer == 1 || answer == 2) SETPRS(answer == 1 ? 1 : 0);
  } else if (what == 2) {
    const std::int32_t stored = int_item(ctl::kBeamPresentation);
    // Stored values 0 to 2 are alternatives 1 to 3; a value outside that range offers alternative
    // 1.
    const std::int32_t answer = ask(-613, stored >= 0 && stored <= 2 ? stored + 1 : 1);
    if (aborted()) return;
    if (answer >= 1 && answer <= 3) PUTI(ctl::kBeamPresentation, answer - 1);
  } else if (what == 3) {
    const std::int32_t stored = int_item(ctl::kLoadPresentation);
    // Load presentation is stored as the alternative number itself, without the shift used for
    // beams; a value out of range offers 2.
    const std::int32_t answer = ask(-614, stored >= 1 && stored <= 3 ? stored : 2);
    if (aborted()) return;
    if (answer >= 1 && answer <= 3) PUTI(ctl::kLoadPresentation, answer);
  }
}

void BLMSEG(std::int32_t& eye_changed, std::int32_t& picture_current) {
  // Only the eye flag is reset on entry; picture_current keeps the caller's value until INPUT or
  // AUTO sets it.
  eye_changed = 0;
  for (;;) {
    const std::int32_t option = ask(-601);
    if (aborted()) return;
    bool go_on = true;
    switch (option) {
      case kEyeDirection:
        go_on = eye_direction(eye_changed);
        if (go_on) CMDEND();
        break;
      case kBasicElementMode:
        go_on = basic_element_mode();
        break;
      case kShrinkFactor: {
        float factor = 0.0f;
        go_on = ask_range(factor, real_item(ctl::kShrinkFactor), true, prompt(-5502), 0.1f, 1.0f,
                          601);
        if (go_on) {
          PUTR(ctl::kShrinkFactor, factor);
          CMDEND();
        }
        break;
      }
      case kSizeSymbols:
        go_on = size_symbols();
        break;
      case kCharacterType:
        go_on = character_type();
        if (go_on) CMDEND();
        break;
      case kDevice:
        go_on = device();
        if (go_on) CMDEND();
        break;
      case kAlternativeScreen:
        go_on = alternative_screen();
        if (go_on) CMDEND();
        break;
      case kPlotFile:
        PLFSET();
        // PLFSET returns nothing, so the abort state decides: a refused name goes on with the
        // option list, an abort leaves it.
        go_on = !aborted();
        if (go_on) ended_line();
        break;
      case kHidden:
        go_on = hidden();
        if (go_on) ended_line();
        break;
      case kPresentation:
        PRSSET();
        go_on = !aborted();
        if (go_on) ended_line();
        break;
      case kInput:
        go_on = input(picture_current);
        if (go_on) ended_line();
        break;
      case kAuto:
        go_on = automatic(picture_current);
        if (go_on) ended_line();
        break;
      case kColour:
        colour();
        go_on = !aborted();
        if (go_on) ended_line();
        break;
      default:
        return;
    }
    if (!go_on) return;
  }
}

void BLMSPL() {
  for (;;) {
    const std::int32_t option = ask(-412);
    if (aborted()) return;
    bool go_on = true;
    switch (option) {
      case kFile:
        PLFSET();
        go_on = !aborted();
        break;
      case kFormat:
        go_on = plot_format();
        break;
      case kPlotColour:
        go_on = plot_colour();
        break;
      case kOrientation:
        go_on = paper(false);
        break;
      case kPageSize:
        go_on = paper(true);
        break;
      default:
        return;
    }
    if (!go_on) return;
  }
}

}  // namespace blm
