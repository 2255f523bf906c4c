// LABEL, concept labels and soil labels.
//
// A concept record holds a name, a kind (2 segment, 3 member, 5 pile
// element, 6 pile), its parent, a node list and an attribute list (SCA
// records of one attribute group each, their values as (code, value)
// pairs). The element -> concept map is built once per call from the
// segments, so labelling stays linear in the model size.
#include "drawing/labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "drawing/dialogue.h"
#include "drawing/display.h"
#include "drawing/drawer_hooks.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"
#include "runtime/util/fields.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using display::aborted;
using display::ask;
using display::Ended;

// Type numbers of the records that GPTNXT walks: elements in DRWCON, concepts in holders and
// concepts_to_label.
constexpr std::int32_t kElementType = 20;
constexpr std::int32_t kConceptType = 700;
constexpr std::int32_t kSegment = 2, kMember = 3, kPileElement = 5, kPile = 6;
// Size of the node buffer that element_nodes hands to GELBIP. DRWCON passes over elements with a
// larger node count before it looks for their concept.
constexpr std::int32_t kMaxNodes = 27;

// The part of a concept record that labelling uses. The attributes, elements and nodes fields are
// roots of virtual arrays and are read through entries; joints is only tested for presence, which
// decides where an attribute label goes.
struct Concept {
  std::int32_t name = -1;
  std::int32_t kind = 0;
  std::int32_t parent = -1;
  std::int32_t joints = -1;
  std::int32_t nodes_count = 0;
  std::int32_t attributes = -1;
  std::int32_t attributes_count = 0;
  std::int32_t elements = -1;
  std::int32_t nodes = -1;
};

// GETSCO hands everything back through its argument list, so the order here must match it exactly.
// The locals take values that no caller needs and are dropped.
Concept read_concept(std::int32_t p) {
  Concept c;
  std::int32_t number = 0, description = 0, role = 0, segments = 0, elements_count = 0;
  GETSCO(p, number, c.name, description, c.kind, role, c.parent, segments, c.joints,
         elements_count, c.nodes_count, c.attributes, c.attributes_count, c.elements, c.nodes);
  return c;
}

// Entries 1..COUNT of the virtual array ROOT.
std::vector<std::int32_t> entries(std::int32_t root, std::int32_t count) {
  std::vector<std::int32_t> out;
  // A missing root, a count of zero or less and an array that cannot be fixed all give an empty
  // list, so callers cannot tell them apart. Entries equal to NONEPT are kept in the list and
  // callers test for them.
  if (root == NONEPT() || count <= 0) return out;
  std::int32_t slot = 0, status = 0;
  // A successful fix must be paired with the RELARR below, so an early return added between the
  // two would leave the array fixed.
  FIXARR(kVirtualArrayType, root, slot, status);
  if (status != 0) return out;
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t p = NONEPT();
    GEPARR(slot, i, p);
    out.push_back(p);
  }
  RELARR(root, slot, status);
  return out;
}

// The segment of each element that one holds, and its member or pile.
struct Holders {
  // Keyed by element; the first of the pair is the segment or pile element record, the second its
  // parent, which may be NONEPT.
  std::unordered_map<std::int32_t, std::pair<std::int32_t, std::int32_t>> of;
};

Holders holders() {
  Holders h;
  for (std::int32_t p = GPTNXT(kConceptType, 1); p != NONEPT(); p = GPTNXT(kConceptType, p)) {
    const Concept c = read_concept(p);
    if (c.kind != kSegment && c.kind != kPileElement) continue;
    // Only the first entry of the element list is read, so a segment is found through that one
    // element.
    const std::vector<std::int32_t> e = entries(c.elements, 1);
    // emplace keeps an existing entry, so when two concepts name the same element the first in
    // database order holds it.
    if (!e.empty() && e[0] != NONEPT()) h.of.emplace(e[0], std::make_pair(p, c.parent));
  }
  return h;
}

// The matrix is stored by columns: t[0..2], t[3..5] and t[6..8] multiply x, y and z, and t[9..11]
// is the shift. The first result is thus t[0]*x + t[3]*y + t[6]*z + t[9].
std::array<float, 3> transformed(const DrawMatrix& t, const std::array<float, 3>& p) {
  std::array<float, 3> q{};
  for (std::size_t r = 0; r < 3; ++r)
    q[r] = t[r] * p[0] + t[3 + r] * p[1] + t[6 + r] * p[2] + t[9 + r];
  return q;
}

// The mean of the transformed positions of NODES; false when there are none.
bool mean_of(const DrawMatrix& t, const std::vector<std::int32_t>& nodes, std::array<float, 3>& m) {
  m = {0.0f, 0.0f, 0.0f};
  std::int32_t n = 0;
  for (std::int32_t node : nodes) {
    // A missing node is left out of both the sum and the divisor; a node listed twice counts
    // twice.
    if (node == NONEPT()) continue;
    std::array<float, 3> xyz{};
    GNODXZ(node, xyz);
    const std::array<float, 3> q = transformed(t, xyz);
    for (std::size_t k = 0; k < 3; ++k) m[k] += q[k];
    ++n;
  }
  if (n == 0) return false;
  for (float& v : m) v /= static_cast<float>(n);
  return true;
}

std::vector<std::int32_t> element_nodes(std::int32_t element) {
  std::array<std::int32_t, kMaxNodes> nodes{};
  std::int32_t n = 0;
  GELBIP(element, kMaxNodes, nodes.data(), n);
  // The clamp keeps the end iterator inside the buffer whatever count comes back: 30 would give 27
  // nodes, a negative count none.
  return {nodes.begin(), nodes.begin() + std::clamp(n, 0, kMaxNodes)};
}

// The attribute group is the hundreds of the code, held at 9, with everything below 200 in group
// 0: 150 gives 0, 205 gives 2, 901 and 1250 both give 9.
std::int32_t group_of(std::int32_t code) {
  if (code < 200) return 0;
  return std::min(code / 100, 9);
}

// The stored code that also answers CODE.
std::int32_t alternative_of(std::int32_t code) {
  // A request for 603 or 604 also accepts a pair stored as 605, and 600 or 601 one stored as 602.
  // Other codes return themselves, so the second comparison in attribute_text then adds nothing.
  if (code == 603 || code == 604) return 605;
  if (code == 600 || code == 601) return 602;
  return code;
}

// The attribute text of CODE for the concept's attribute list; empty when
// no pair matches.
std::string attribute_text(const Concept& c, std::int32_t code) {
  const std::int32_t group = group_of(code);
  const std::int32_t alternative = alternative_of(code);
  std::vector<float> values(400);
  for (std::int32_t record : entries(c.attributes, c.attributes_count)) {
    if (record == NONEPT()) continue;
    std::int32_t object = 0, name = 0, description = 0, kind = 0, n = 0;
    GETSCA(record, object, name, description, kind, values, n);
    if (kind != group) continue;
    // Keeps the pair loop inside the 400 values of the buffer, which is 200 pairs.
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(values.size()));
    // Codes sit at even offsets with their values right after them. A last code without a value is
    // not read: with n = 5 the pairs at 0 and 2 are tried and offset 4 is ignored.
    for (std::int32_t i = 0; i + 1 < n; i += 2) {
      const auto stored = static_cast<std::int32_t>(std::lround(values[static_cast<std::size_t>(i)]));
      // The first match in list order wins, whether it is the code itself or its alternative;
      // later records are then not looked at.
      if (stored != code && stored != alternative) continue;
      const float value = values[static_cast<std::size_t>(i + 1)];
      // A negative value under a shared code is a marker and is shown as a fixed text. The
      // alternative differs from the code only for 600, 601, 603 and 604, so a request for 602 or
      // 605 itself prints the number.
      if (stored == 602 && alternative != code && value < 0.0f) return "L-B-J";
      if (stored == 605 && alternative != code && value < 0.0f) return "NPD-NS";
      std::string text;
      if (code == 600 || code == 601 || group == 2 || group == 3) {
        text.assign(8, ' ');
        REAFLD(text, 1, 8, "E", 2, value);
      } else if (group == 9) {
        // Values of group 9 are whole numbers kept as floats, hence the rounding before they are
        // printed.
        std::int32_t number = static_cast<std::int32_t>(std::lround(value));
        // For 901 the number is only a way to a node: the third part of the key that GNODKY
        // returns is printed in its place.
        if (code == 901) {
          std::array<std::int32_t, 3> key{};
          GNODKY(number, key);
          number = key[2];
        }
        text.assign(8, ' ');
        std::int32_t length = 0;
        INTTXT(number, "Left", text, 8, length);
      } else {
        // The field as wide as the value needs.
        char digits[64];
        // snprintf serves only to measure the text; REAFLD writes it. 12.5 measures as 12.5000,
        // seven characters, so the field is seven wide. The clamp also turns a negative error
        // return into a width of 1.
        const int width = std::snprintf(digits, sizeof digits, "%.4f", static_cast<double>(value));
        text.assign(static_cast<std::size_t>(std::clamp(width, 1, 30)), ' ');
        REAFLD(text, 1, static_cast<std::int32_t>(text.size()), "F", 4, value);
      }
      const std::size_t from = text.find_first_not_of(' ');
      return from == std::string::npos ? std::string() : std::string(display::trimmed(text.substr(from)));
    }
  }
  return {};
}

// One concept labelled at the element or at its nodes.
void label_concept(const DrawMatrix& t, std::int32_t concept_record, std::int32_t element,
                   std::int32_t kind, std::int32_t code, float size,
                   std::unordered_set<std::int32_t>& labelled) {
  // A concept can be reached through many elements; the set, shared by all calls within one
  // DRWCON, gives it a single label.
  if (labelled.count(concept_record) != 0) return;
  const Concept c = read_concept(concept_record);
  if (kind == 0 && c.attributes_count <= 0) return;
  if (kind == 1 && c.kind != kMember) return;
  if (kind == 2 && c.kind != kPile) return;
  // Names keep the caller's colour; attributes take their own.
  std::array<float, 3> at{};
  std::int32_t colour = 0;
  // An attribute label of a concept without joints goes to the middle of the element that led
  // here, provided it has at most two nodes. Other labels go to the mean of the concept's own
  // nodes.
  if (kind == 0 && c.joints == NONEPT()) {
    const std::vector<std::int32_t> nodes = element_nodes(element);
    if (nodes.size() > 2 || !mean_of(t, nodes, at)) return;
    colour = GETIPP(8);
  } else {
    if (!mean_of(t, entries(c.nodes, c.nodes_count), at)) return;
    if (kind == 0) colour = GETIPP(13);
  }
  // Marked only once a position is found: after the returns above, another element may still place
  // the label. From here on the concept is done for this call, even if its text turns out empty.
  labelled.insert(concept_record);
  std::string text;
  if (kind == 0) {
    text = attribute_text(c, code);
  } else if (c.name != NONEPT()) {
    text.assign(8, ' ');
    std::int32_t count = 8;
    GDANAM(c.name, text, count);
    text = std::string(display::trimmed(text));
  }
  if (text.empty()) return;
  // Zero means keep the colour in force, which for names is the one draw_label has set.
  if (colour != 0) SETCOL(colour);
  SETCHS(size);
  MOVDRW(at, 0);
  DRWTXP(0.25f * size, 0.25f * size, 1.0f * size, text, static_cast<std::int32_t>(text.size()));
}

// --- LABEL -----------------------------------------------------------------------

enum Item : std::int32_t {
  // The values are the answers to question -501, so their order must follow that menu. kLabelEnd
  // is 13, the first answer past the items, and ANNSYM ends on it.
  kNodeSymbols = 1,
  kBoundarySymbols,
  kOriginSymbol,
  kNodeNumbers,
  kElementNumbers,
  kSectionNumbers,
  kMaterialNumbers,
  kMemberNames,
  kConceptAttributes,
  kLocalCoordinate,
  kPileNames,
  kSoilData,
  kLabelEnd
};

// What one LABEL item draws, in which picture parameter's colour.
struct Label {
  std::int32_t colour = 0;  // integer picture parameter; 0: the drawer's own
  bool characters = true;   // hardware characters may be switched off
  std::int32_t symbols = 0, numbers = 0, boundary = 0;
  std::int32_t element_numbers = 0, sections = 0, materials = 0;
  // -1 draws no concept labels, 0 attributes, 1 member names and 2 pile names; DRWCON takes the
  // same numbers as its kind.
  std::int32_t concept_kind = -1, attribute_code = 0;
  std::int32_t soil_code = 0, soil_id = 1;
  std::int32_t origin = 0, axis = 0;
};

// The sub-question of ITEM into LABEL; Ended::End for an item that ends the
// command.
Ended label_of(std::int32_t item, Label& l) {
  // Only fills in the request; nothing is drawn until ANNSYM passes it to draw_label. Soil data
  // does not come through here, as ANNSYM asks for it separately.
  switch (item) {
    case kNodeSymbols: {
      const std::int32_t answer = ask(-502);
      if (aborted()) return Ended::Abort;
      if (answer != 1 && answer != 2) {
        MSGPUT("ILLEGAL VALUE OF NODE-SYMBOLS = $$$$$$$$");
        MSGINT(answer);
        MSGSYS("ANNSYM");
      }
      // The answer and the symbol code run opposite ways: answer 1 gives symbols 2 in colour
      // parameter 10, answer 2 gives symbols 1 in parameter 8.
      l.symbols = answer == 1 ? 2 : 1;
      l.colour = answer == 1 ? 10 : 8;
      return Ended::Chosen;
    }
    case kBoundarySymbols:
      l.boundary = 1;
      l.colour = 12;
      return Ended::Chosen;
    case kOriginSymbol:
      l.origin = 2;
      l.colour = 15;
      l.characters = false;
      return Ended::Chosen;
    case kNodeNumbers: {
      const std::int32_t answer = ask(-503);
      if (aborted()) return Ended::Abort;
      l.numbers = answer == 2 ? 1 : 4;
      l.colour = 9;
      return Ended::Chosen;
    }
    case kElementNumbers:
      l.element_numbers = 2;
      l.colour = 11;
      return Ended::Chosen;
    case kSectionNumbers:
      l.sections = 1;
      l.colour = 13;
      return Ended::Chosen;
    case kMaterialNumbers:
      l.materials = 1;
      l.colour = 14;
      return Ended::Chosen;
    case kMemberNames:
    case kPileNames:
      l.concept_kind = item == kMemberNames ? 1 : 2;
      // Has no effect on names, since label_concept reads the code only for kind 0.
      l.attribute_code = 1;
      l.colour = 11;
      return Ended::Chosen;
    case kConceptAttributes: {
      l.concept_kind = 0;
      l.colour = 13;
      return display::ask_attribute(l.attribute_code);
    }
    case kLocalCoordinate: {
      const std::int32_t answer = ask(-515);
      if (aborted()) return Ended::Abort;
      l.axis = answer == 2 ? 2 : 1;
      l.colour = 16;
      l.characters = false;
      return Ended::Chosen;
    }
    default:
      return Ended::End;
  }
}

void draw_label(const Label& l) {
  const DrawMatrix& t = kUnitTransform;
  const DrawerHooks& d = drawers();
  const KernelPort& k = grax();
  // The character switch is made before the picture is opened and set back after it is closed, so
  // it spans all the drawing between BGNPIC and ENDPIC.
  if (l.characters && int_item(ctl::kCharacterType) == 1) k.SOFCHA(0);
  k.BGNPIC(1);
  if (l.colour != 0) SETCOL(GETIPP(l.colour));
  // DRWNSY draws symbols, boundary symbols and numbers through one argument list; each of these
  // three calls fills in its own selector and size and leaves the others zero.
  if (l.symbols != 0)
    d.DRWNSY(t, 2, 1, l.symbols, real_item(ctl::kNodeSymbolSize), 0, 0.0f, 0, 0.0f, 0, 0, 0);
  if (l.boundary != 0)
    d.DRWNSY(t, 2, 1, 0, 0.0f, 1, real_item(ctl::kBoundarySymbolSize), 0, 0.0f, 0, 0, 0);
  if (l.numbers != 0)
    d.DRWNSY(t, 2, 1, 0, 0.0f, 0, 0.0f, l.numbers, real_item(ctl::kNodeNumberSize), 0, 0, 0);
  if (l.element_numbers != 0 || l.sections != 0 || l.materials != 0)
    d.DRWESY(t, 2, 1, l.element_numbers, real_item(ctl::kElementNumberSize), l.sections,
             real_item(ctl::kSectionNumberSize), l.materials, real_item(ctl::kMaterialNumberSize), 0);
  // The flag after the kind must be 1 for attributes, because DRWCON returns at once for kind 0
  // without it.
  if (l.concept_kind >= 0)
    DRWCON(t, 2, 1, l.concept_kind, l.concept_kind == 0 ? 1 : 0, l.attribute_code,
           real_item(ctl::kElementNumberSize), 0);
  if (l.soil_code != 0) DRWSOI(t, l.soil_id, l.soil_code, real_item(ctl::kElementNumberSize), 0);
  if (l.origin != 0) d.DRWORI(l.origin, real_item(ctl::kOriginSymbolSize));
  if (l.axis != 0)
    d.DRWLOC(t, 2, 1, l.axis, real_item(ctl::kLocalAxesSymbolSize),
             real_item(ctl::kUnitVectorTolerance));
  k.ENDPIC();
  if (l.characters) k.SOFCHA(1);
  PICUPD();
}

}  // namespace

// Takes one LABEL item after another until the user aborts, answers outside 1 to 12, or leaves a
// sub-question without a choice.
void ANNSYM() {
  for (;;) {
    const std::int32_t item = ask(-501);
    if (aborted() || item < 1 || item >= kLabelEnd) return;
    // A new request each round, so no setting of the previous item is drawn again.
    Label l;
    Ended ended = Ended::Chosen;
    if (item == kSoilData) {
      ended = display::ask_soil(l.soil_code, l.soil_id);
      if (ended == Ended::End) continue;  // back to the LABEL items
    } else {
      ended = label_of(item, l);
    }
    if (ended != Ended::Chosen) return;
    // Labels go where the view puts the items now: a picture drawn with
    // another view (ROTATE without automatic drawing) is drawn again first.
    if (view_changed_since_drawn()) REDISP(1);
    draw_label(l);
    CMDEND();
  }
}

// Walks the elements in database order, finds the concept that holds each one and leaves position,
// text and the once-only rule to label_concept.
void DRWCON(const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t kind,
            std::int32_t attributes, std::int32_t code, float size, std::int32_t skip) {
  if (skip != 0) return;
  if (kind == 0 && attributes != 1) return;
  const Holders h = holders();
  if (h.of.empty()) return;
  std::unordered_set<std::int32_t> labelled;
  // Saves a repeated call for a run of neighbouring elements with the same parent; the labelled
  // set still catches a parent that comes back later.
  std::int32_t last_second = NONEPT();
  for (std::int32_t e = GPTNXT(kElementType, 1); e != NONEPT(); e = GPTNXT(kElementType, e)) {
    std::int32_t basic = 0, count = 0;
    GELIDT(e, 203, basic);
    if (basic != 2) continue;
    // A digit of zero or less switches the tag filter off. draw_label asks for digit 2 with value
    // 1.
    if (digit > 0) {
      std::int32_t tag = 0;
      GELTG(e, digit, tag);
      if (tag != value) continue;
    }
    GELIDT(e, 209, count);
    if (count > kMaxNodes) continue;
    const auto found = h.of.find(e);
    if (found == h.of.end()) continue;
    const auto [first, second] = found->second;
    // Names belong to the parent, a member or pile, so the segment itself is not tried;
    // label_concept rejects a parent of the wrong kind.
    if (kind != 0) {
      if (second != NONEPT()) label_concept(t, second, e, kind, code, size, labelled);
      continue;
    }
    // Attributes may sit on both levels, so the parent is tried first and then the segment or pile
    // element.
    if (second != NONEPT() && second != last_second) {
      label_concept(t, second, e, kind, code, size, labelled);
      last_second = second;
    }
    label_concept(t, first, e, kind, code, size, labelled);
  }
}

// Stops at the first concept that qualifies. It does not look at elements or tags, so true does
// not promise that DRWCON will draw a label.
bool concepts_to_label(std::int32_t kind) {
  for (std::int32_t p = GPTNXT(kConceptType, 1); p != NONEPT(); p = GPTNXT(kConceptType, p)) {
    const Concept c = read_concept(p);
    if (kind == 0 ? c.attributes_count > 0 : c.kind == (kind == 1 ? kMember : kPile)) return true;
  }
  return false;
}

void DRWSOI(const DrawMatrix& t, std::int32_t id, std::int32_t code, float size, std::int32_t skip) {
  if (skip != 0) return;
  const float x = real_item(ctl::kSoilProfileX);
  const float y = real_item(ctl::kSoilProfileY);
  float mudline = 0.0f;
  if (!soil_mudline(mudline)) {
    display::say("Mudline level not defined !", 2);
    return;
  }
  std::vector<float> layers(kSoilCapacity, 0.0f);
  std::vector<std::int32_t> list(kSoilCapacity, 0);
  std::int32_t record = NONEPT(), count = 0;
  FNDSOI(1, kSoilProfileKind, id, record, kSoilCapacity, layers, list, count);
  // Fewer than two values would leave layers[1], the layer count read below, unset.
  if (record == NONEPT() || count < 2) {
    display::say("SOIL ID $$$$ is not defined !", id, 2);
    return;
  }
  const auto n = static_cast<std::int32_t>(std::lround(layers[1]));
  // Each layer takes three values from index 2 on: layer 1 has 2 to 4, layer 2 has 5 to 7. The
  // bottom level comes first, at 3i-1, and the soil type last, at 3i+1.
  const auto zbotm = [&](std::int32_t i) { return layers[static_cast<std::size_t>(3 * i - 1)]; };
  if (n >= 1 && 3 * n + 2 <= count && mudline < zbotm(1)) {
    display::say("Mudline is defined below 1st ZBOTM level", 2);
    return;
  }
  // Soil labels set their own colour here, as their request leaves the colour at 0.
  SETCOL(GETIPP(8));
  SETCHS(size);
  float top = mudline;
  // Stops before the first layer whose three values are not all within count; layer 2 needs a
  // count of at least 8.
  for (std::int32_t i = 1; i <= n && 3 * i + 2 <= count; ++i) {
    const float bottom = zbotm(i);
    // Code 1 labels the layer boundary, other codes the middle of the layer. With the mudline at 0
    // and bottoms at -5 and -12, code 1 writes at -5 and -12, code 10 at -2.5 and -8.5.
    const float upper = code == 1 ? bottom : top;
    const std::array<float, 3> a = transformed(t, {x, y, upper});
    const std::array<float, 3> b = transformed(t, {x, y, bottom});
    const std::array<float, 3> middle = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    std::string text(20, ' ');
    std::int32_t length = 0;
    if (code == 10) {
      const auto type = static_cast<std::int32_t>(std::lround(layers[static_cast<std::size_t>(3 * i + 1)]));
      // A separate buffer, because the loop still needs the profile in layers. The list can be
      // reused since the profile's entries in it are not read.
      std::vector<float> soil(kSoilCapacity, 0.0f);
      std::int32_t soil_record = NONEPT(), soil_count = 0;
      FNDSOI(1, kSoilTypeKind, type, soil_record, kSoilCapacity, soil, list, soil_count);
      // A first value of 3 makes the label SAND, other values CLAY, followed by the type number,
      // as in SAND (4).
      const bool sand = soil_record != NONEPT() && soil_count >= 1 && soil[0] == 3.0f;
      text = (sand ? "SAND (" : "CLAY (") + std::to_string(type) + ")";
      length = static_cast<std::int32_t>(text.size());
    } else {
      REATXT(bottom, "Left", "Pretty", 4, text, 20, length);
    }
    MOVDRW(middle, 0);
    DRWTXP(1.0f * size, -0.5f * size, 0.1f * size, text, length);
    // The bottom of this layer is the top of the next; only the first layer starts at the mudline.
    top = bottom;
  }
}

}  // namespace blm
