// GENERATE PILE and PILE-FROM-SOIL.
//
// A pile continues its reference element beyond the pile head node in a
// straight chain of beams. The head node stays outside the chain: the first
// pile node lies D/100 beyond it (D the pile diameter) and the elements are
// made with a coordinate tolerance of 0.95 D/100, so the line routine does
// not pick the head up.
//
// Invariants of one command:
//  - the user's coordinate tolerance is changed only while one pile's nodes
//    and elements are made;
//  - automatic numbering and the next free node and element numbers are as
//    they were once the command ends, so piles leave the ordinary numbering
//    untouched;
//  - the command log is paused only while one pile's elements, concept and
//    codes are made, and journals again however that ends, so the answers
//    and messages after a pile that could not be made are in the log;
//  - the pile data are asked for the first pile after each pile-type choice;
//    a pile made by BY-NODE-SELECT clears that need, a ONE-BY-ONE pile does
//    not.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "control/vocab/vocab.h"
#include "jacket/concepts/concepts.h"
#include "jacket/piles/pile_work.h"
#include "jacket/piles/piles.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/element_commands.h"
#include "modelling/sets/sets.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using piles::aborted;
using piles::PileData;
using piles::pile_data;

constexpr std::int32_t kMaxElements = 100;
constexpr std::int32_t kPipe = 2;
constexpr std::int32_t kGroup = 10;  // sub-kind of a pile group

// Whether the command goes on after a step.
enum class Go { On, End };

// State of one GENERATE PILE command.
struct Run {
  std::int32_t type = 15;
  std::int32_t nonstructural = 0;
  bool from_soil = false;
  std::int32_t soil_id = 1;
  std::int32_t subkind = 7;
  bool data_needed = true;   // the pile data are asked for the next pile
  std::int32_t counter = 0;  // PILE: pile nodes numbered so far in the command
  float saved_tolerance = 0.0f;
  bool tolerance_changed = false;
  bool failed = false;       // a step of the model database failed
  float tip = 0.0f;          // PILE-FROM-SOIL: Z level of the tip
  float diameter = 0.0f;     // outer diameter of segment 1's section
  std::string name;          // name of the pile in hand
};

std::string prompt(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// --- the pile data ---------------------------------------------------------------

// A whole number of at least 1, no default. False after an abort.
bool ask_count(std::string_view question, std::int32_t& value) {
  for (;;) {
    DEFOFF();
    NXTINT(value, 0, question);
    if (aborted()) return false;
    if (value >= 1) return true;
    piles::say("Number must be greater or equal 1", -1);
    NEWTRY(1);
  }
}

// A pipe section by number: its number and outer diameter. DEFLT is offered
// until an unknown number is refused, then 1. False after an abort.
bool ask_section(std::string_view question, std::int32_t deflt, std::int32_t& number,
                 float& diameter) {
  for (;;) {
    NXTINT(number, deflt, question);
    if (aborted()) return false;
    std::int32_t section = NONEPT();
    GIPSCT(number, section);
    if (section == NONEPT()) {
      piles::refuse(-708, number);
      NEWTRY(1);
      deflt = 1;
      continue;
    }
    std::array<float, 36> values{};
    std::int32_t n = 0, kind = 0, extra = 0, count = 36;
    GSCTP(section, n, kind, extra, values.data(), count);
    if (kind != kPipe) {
      piles::say("Only PIPE sections allowed !", 1);
      NEWTRY(1);
      continue;
    }
    diameter = values[25];
    return true;
  }
}

bool ask_material(std::string_view question, std::int32_t deflt, std::int32_t& number) {
  for (;;) {
    NXTINT(number, deflt, question);
    if (aborted()) return false;
    std::int32_t material = NONEPT();
    GIPMAT(number, material);
    if (material != NONEPT()) return true;
    piles::refuse(-706, number);
    NEWTRY(1);
    deflt = 1;
  }
}

// PILE: the segments with their lengths, element counts, sections and
// materials. More than 100 elements end the command.
Go ask_segments(Run& run) {
  PileData& data = pile_data();
  std::int32_t segments = 0;
  if (!ask_count(prompt(-6623), segments)) return Go::End;
  std::int32_t total = 0;
  for (std::int32_t s = 1; s <= segments; ++s) {
    // Every segment has at least one element, so a segment past the 100th
    // is past the element limit as well.
    if (s > kMaxElements) {
      piles::say("Allowable maximum number of pile elements ( $$$ ) exceeded", kMaxElements, 2);
      return Go::End;
    }
    const std::size_t i = static_cast<std::size_t>(s - 1);
    float length = 0.0f;
    for (;;) {
      DEFOFF();
      NXTREA(length, 0.0f, piles::filled(prompt(-6624), s));
      if (aborted()) return Go::End;
      if (length > 0.0f) break;
      piles::say("Length must be greater than 0.0", -1);
      NEWTRY(1);
    }
    std::int32_t elements = 0;
    if (!ask_count(piles::filled(prompt(-6625), s), elements)) return Go::End;
    total += elements;
    if (total > kMaxElements) {
      piles::say("Allowable maximum number of pile elements ( $$$ ) exceeded", kMaxElements, 2);
      return Go::End;
    }
    std::int32_t section = 0, material = 0;
    float diameter = 0.0f;
    if (!ask_section(piles::filled(prompt(-6626), s), s == 1 ? 1 : data.sections[i - 1], section,
                     diameter))
      return Go::End;
    if (!ask_material(piles::filled(prompt(-6627), s), s == 1 ? 1 : data.materials[i - 1],
                      material))
      return Go::End;
    data.lengths[i] = length;
    data.element_counts[i] = elements;
    data.sections[i] = section;
    data.materials[i] = material;
    if (s == 1) run.diameter = diameter;
  }
  data.segments = segments;
  return Go::On;
}

// PILE-FROM-SOIL: the tip level within the soil profile, one section and one
// material.
Go ask_soil_pile(Run& run) {
  PileData& data = pile_data();
  std::vector<float> profile(kSoilCapacity, 0.0f);
  std::vector<std::int32_t> list(kSoilCapacity, 0);
  std::int32_t record = NONEPT(), count = 0;
  FNDSOI(1, kSoilProfileKind, run.soil_id, record, kSoilCapacity, profile, list, count);
  if (record == NONEPT()) {
    piles::say("SOIL ID $$$$ is not defined !", run.soil_id, 2);
    return Go::End;
  }
  const std::int32_t divisions =
      std::min(static_cast<std::int32_t>(std::lround(profile[1])), (count - 2) / 3);
  const auto bottom = [&](std::int32_t k) { return profile[static_cast<std::size_t>(3 * k - 1)]; };
  // The middle of the deepest division; with one division that runs from the
  // mudline (or, without one, is taken as its bottom alone).
  float deflt = 0.0f;
  if (divisions >= 2) {
    deflt = (bottom(divisions - 1) + bottom(divisions)) / 2.0f;
  } else if (divisions == 1) {
    float mudline = 0.0f;
    deflt = soil_mudline(mudline) ? (mudline + bottom(1)) / 2.0f : bottom(1);
  }
  for (;;) {
    NXTREA(run.tip, deflt, "Z LEVEL AT PILE TIP");
    if (aborted()) return Go::End;
    if (divisions < 1 || !(run.tip < bottom(divisions))) break;
    piles::say("Pile tip Z-level given below soil profile", -1);
    NEWTRY(1);
  }
  if (!ask_section("PILE CROSS SECTION NUMBER", 1, data.sections[0], run.diameter))
    return Go::End;
  if (!ask_material("PILE MATERIAL NUMBER", 1, data.materials[0])) return Go::End;
  data.segments = 1;
  return Go::On;
}

// --- the pile name -------------------------------------------------------------------

// "P" and the head node's number.
std::string default_pile_name(std::int32_t head_number) {
  std::string name(1, 'P');
  name += std::to_string(head_number);
  return name;
}

bool name_in_use(std::string_view name) {
  std::int32_t pointer = NONEPT(), k = 0;
  GPENAM(name, static_cast<std::int32_t>(name.size()), pointer, k);
  return pointer != NONEPT();
}

// ONE-BY-ONE: the pile name, default "P" and the head node's number. An
// empty answer or an abort ends the command.
Go ask_name(Run& run, std::int32_t head_number) {
  const std::string deflt = default_pile_name(head_number);
  for (;;) {
    std::string text(80, ' ');
    std::int32_t length = 0;
    NXTTXT(text, length, deflt, prompt(-5008));
    if (aborted() || length <= 0) return Go::End;
    const std::string name = trimmed(text.substr(0, static_cast<std::size_t>(std::min(length, 80))));
    if (std::toupper(static_cast<unsigned char>(name[0])) != 'P') {
      piles::say("Pile name must start with P. Please give a new name", 1);
    } else if (length > 8) {
      piles::say("Name limited to 8 characters", 1);
    } else if (name_in_use(name)) {
      piles::say_name("The name $$$$$$$$ is used. Please give a new name", name, 1);
    } else if (plain_name(name)) {  // says itself why not
      run.name = name;
      return Go::On;
    }
    NEWTRY(1);
  }
}

// --- making one pile --------------------------------------------------------------------

// Gives NODE all six boundary codes 4: its record is rewritten when it has
// one (CLEAR_TRANSFORMATION also drops its boundary transformation),
// otherwise a new one is made. False when the creation failed.
bool make_super(std::int32_t node, bool clear_transformation) {
  const std::array<std::int32_t, 6> supers = {4, 4, 4, 4, 4, 4};
  std::int32_t record = NONEPT();
  GNODIP(node, 0, 2, record);
  if (record == NONEPT()) {
    std::int32_t status = 0;
    NEWBND(0, supers, NONEPT(), record, status);
    if (status != 0) return false;
    PNODIP(node, 0, 2, record);
  } else {
    std::int32_t number = 0, link = NONEPT();
    std::array<std::int32_t, 6> codes{};
    GBNDP(record, number, codes, link);
    PBNDP(record, number, supers, link);
  }
  if (clear_transformation) PNODIP(node, 0, 3, NONEPT());
  return true;
}

// PILE: the segment nodes from the head along DIRECTION (see the file
// comment), in the order of their numbers.
Go make_segment_nodes(Run& run, std::int32_t head, std::int32_t head_number,
                      const std::array<float, 3>& direction) {
  PileData& data = pile_data();
  const std::array<float, 3> h = piles::xyz(head);
  data.inner_count = 0;
  const auto place = [&](float distance, std::int32_t& node) {
    std::int32_t number = 0;
    PNODNO(head_number, run.counter, number);
    if (number == 0) return false;
    std::array<float, 3> p{};
    for (std::size_t i = 0; i < 3; ++i) p[i] = h[i] + distance * direction[i];
    std::int32_t status = 0;
    NEWNDN(number, p, node, status);
    if (status != 0) return false;
    piles::highlight(node);
    return true;
  };
  float start = 0.0f;  // distance of the segment's first end from the head
  for (std::int32_t b = 0; b <= data.segments; ++b) {
    const std::size_t i = static_cast<std::size_t>(b);
    const float at = b == 0 ? run.diameter / 100.0f : start;
    if (!place(at, data.ends[i])) return Go::End;
    if (b == data.segments) break;
    const float length = data.lengths[i];
    const std::int32_t n = data.element_counts[i];
    for (std::int32_t j = 1; j < n; ++j) {
      const float distance = start + static_cast<float>(j) * length / static_cast<float>(n);
      std::int32_t node = NONEPT();
      if (!place(distance, node)) return Go::End;
      data.inner[static_cast<std::size_t>(data.inner_count++)] = node;
    }
    start = start + length;
  }
  return Go::On;
}

// Restores the user's coordinate tolerance when a pile changed it.
void restore_tolerance(Run& run) {
  if (!run.tolerance_changed) return;
  PUTR(ctl::kCoordinateTolerance, run.saved_tolerance);
  run.tolerance_changed = false;
}

// The pile below HEAD continuing REFERENCE (steps of one pile: data, name,
// nodes, elements, concept, boundary codes, properties).
Go make_pile(Run& run, std::int32_t head, std::int32_t reference, bool by_select) {
  PileData& data = pile_data();
  const std::int32_t head_number = piles::node_number(head);
  if (by_select) {
    // No name is asked here; a name that cannot be the pile's own leaves the
    // node without a pile rather than two concepts under one name.
    run.name = default_pile_name(head_number);
    if (run.name.size() > 8) {
      piles::say("Name limited to 8 characters", 1);
      return Go::On;
    }
    if (name_in_use(run.name)) {
      MSGPUT("The name $$$$$$$$ is used: no pile at node $$$$$$$$");
      MSGTXT(run.name);
      MSGINT(head_number);
      MSGUSE(1);
      return Go::On;
    }
  }
  std::array<std::int32_t, 2> ends{};
  std::int32_t nnod = 0;
  GELBIP(reference, 2, ends.data(), nnod);
  const std::int32_t other = ends[0] == head ? ends[1] : ends[0];
  const std::array<float, 3> top = piles::xyz(other);
  const std::array<float, 3> h = piles::xyz(head);
  std::array<float, 3> direction{};
  VECSUB(h.data(), top.data(), 3, direction.data());
  VECNRM(direction.data(), 3, direction.data());

  if (run.data_needed) {
    const Go go = run.from_soil ? ask_soil_pile(run) : ask_segments(run);
    if (go == Go::End) return go;
  }
  if (by_select) {
    run.data_needed = false;
  } else if (ask_name(run, head_number) == Go::End) {
    return Go::End;
  }
  GETR(ctl::kCoordinateTolerance, run.saved_tolerance);
  PUTR(ctl::kCoordinateTolerance, 0.95f * run.diameter / 100.0f);
  run.tolerance_changed = true;
  std::int32_t last = NONEPT();
  if (run.from_soil) {
    std::int32_t status = 0;
    SOIPND(top, h, head_number, run.tip, 0, run.soil_id, run.diameter, status);
    if (status != 0) {
      if (status != 1 && status != -1) run.failed = true;
      return Go::End;
    }
    if (data.inner_count == 0) {
      // A tip at or above the first pile node leaves a pile of no length.
      piles::say("Pile tip Z-level given above the first pile node", 2);
      std::int32_t ignored = 0;
      DELNOD(data.ends[0], ignored);
      return Go::End;
    }
    last = data.ends[1];
  } else {
    if (make_segment_nodes(run, head, head_number, direction) == Go::End) {
      run.failed = true;
      return Go::End;
    }
    last = data.ends[static_cast<std::size_t>(data.segments)];
  }
  // The command up to here goes into the log, with what the placing of the
  // nodes had to say; the making of the elements, the concept and the
  // codes stays out of it, and whatever road it ends by, the answers after
  // it go in again.
  JournalPause pause;

  std::int32_t elements = NONEPT(), count = 0;
  ELEM2N(run.type, run.nonstructural, data.ends[0], last, head_number, elements, count);
  restore_tolerance(run);
  if (elements == NONEPT() || count < 1) {
    run.failed = true;
    return Go::End;
  }
  std::int32_t planned = count;
  if (run.from_soil) {
    data.element_counts[0] = count;
  } else {
    planned = 0;
    for (std::int32_t s = 0; s < data.segments; ++s) planned += data.element_counts[static_cast<std::size_t>(s)];
    if (count != planned) {
      // Other nodes on the pile axis entered the chain; the segments' sections
      // and materials go to the first elements as far as they reach.
      MSGPUT("$$$ pile elements made where $$$ were planned: other nodes lie on the pile axis");
      MSGINT(count);
      MSGINT(planned);
      MSGUSE(1);
    }
  }
  const std::int32_t copied = std::min(count, kMaxElements);
  std::int32_t slot = 0, status = 0;
  FIXARR(kVirtualArrayType, elements, slot, status);
  if (status != 0) {
    run.failed = true;
    return Go::End;
  }
  for (std::int32_t i = 1; i <= copied; ++i) GEPARR(slot, i, data.elements[static_cast<std::size_t>(i - 1)]);
  RELARR(elements, slot, status);

  std::int32_t nodes = NONEPT();
  FIXARR(kVirtualArrayType, NONEPT(), slot, status);
  if (status == 0) PUPARR(slot, 1, data.ends[0], status);
  if (status == 0) PUPARR(slot, 2, last, status);
  std::int32_t released = 0;
  RELARR(nodes, slot, released);
  if (status != 0 || released != 0) {
    run.failed = true;
    return Go::End;
  }
  std::int32_t concept_record = NONEPT();
  MEMBCO(run.name, static_cast<std::int32_t>(run.name.size()), 6, run.subkind, count, 2, elements,
         nodes, false, NONEPT(), 0, concept_record, status);
  if (status != 0) {
    run.failed = true;
    return Go::End;
  }

  bool made = run.subkind == kGroup || make_super(head, true);
  const std::int32_t boundary_nodes = run.from_soil ? 2 : data.segments + 1;
  for (std::int32_t b = 0; made && b < boundary_nodes; ++b)
    made = make_super(data.ends[static_cast<std::size_t>(b)], false);
  for (std::int32_t k = 0; made && k < data.inner_count; ++k) {
    const std::int32_t node = data.inner[static_cast<std::size_t>(k)];
    if (node != last) made = make_super(node, false);
  }
  if (!made) {
    run.failed = true;
    return Go::End;
  }

  std::int32_t next = 0;
  for (std::int32_t s = 0; s < data.segments && next < copied; ++s) {
    const std::size_t i = static_cast<std::size_t>(s);
    std::int32_t section = NONEPT(), material = NONEPT();
    GIPSCT(data.sections[i], section);
    GIPMAT(data.materials[i], material);
    for (std::int32_t j = 0; j < data.element_counts[i] && next < copied; ++j, ++next) {
      const std::int32_t element = data.elements[static_cast<std::size_t>(next)];
      PELIP(element, 1, 8, section);
      PELIP(element, 2, 8, section);
      PELIP(element, 0, 7, material);
    }
  }
  return Go::On;
}

// --- the rounds ---------------------------------------------------------------------------

// The end of a round of piles.
void end_round(const Run& run) {
  piles::redisplay();
  if (run.subkind == kGroup) piles::say("Remember to assign FIXED TO attributes to pile group!", 1);
}

// BY-NODE-SELECT: a pile below every selected free end of a structural beam.
Go by_node_select(Run& run) {
  std::int32_t selected = 0, mode = 0, status = 0;
  std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
  SELNOD(1, selected, mode, nodes, status);
  if (aborted() || status != 1 || selected < 1) return Go::End;
  WRILOG();
  std::int32_t node = NONEPT();
  GNDFST(node);
  while (node != NONEPT()) {
    std::int32_t mark = 0, links = 0;
    GNODTG(node, 1, mark);
    GNODID(node, 202, links);
    if (mark == 1 && links == 1) {
      std::int32_t element = NONEPT();
      GNODIP(node, 1, 22, element);
      std::int32_t type = 0, nonstructural = 0;
      GELIDT(element, 207, type);
      if (type == 15) GELIDT(element, 211, nonstructural);
      if (type == 15 && nonstructural == 0 && make_pile(run, node, element, true) == Go::End)
        return Go::End;
    }
    GNDNXT(node, node);
  }
  end_round(run);
  return Go::On;
}

// ONE-BY-ONE: the head node and the reference element by number.
Go one_by_one(Run& run) {
  const piles::Choice numbers = piles::choice(-142);
  piles::Choice elements = piles::choice(-124);
  elements.title = prompt(-6563);
  std::int32_t head = NONEPT();
  piles::pick(10, 1);
  for (;;) {
    ALTINT();
    DEFOFF();
    piles::Choice reference = numbers;
    reference.title = "REFERENCE NODE";
    const std::int32_t answer = piles::ask(reference, 0);
    if (aborted() || answer != 0) {
      piles::pick(10, 0);
      return Go::End;
    }
    const std::int32_t number = GETINT();
    GIPNOD(number, head);
    if (head != NONEPT()) break;
    piles::refuse(-105, number);
    NEWTRY(1);
  }
  piles::pick(10, 0);
  piles::pick(20, 1);
  std::int32_t element = NONEPT();
  for (;;) {
    ALTINT();
    DEFOFF();
    const std::int32_t answer = piles::ask(elements, 0);
    if (aborted() || answer != 0) {
      piles::pick(20, 0);
      return Go::End;
    }
    element = piles::element_by_number(GETINT());
    if (element == NONEPT()) {
      BLMMSG(-303);
      MSGUSE(-1);
      NEWTRY(1);
      continue;
    }
    std::array<std::int32_t, 2> ends = {NONEPT(), NONEPT()};
    std::int32_t nnod = 0;
    GELBIP(element, 2, ends.data(), nnod);
    if (nnod == 2 && (ends[0] == head || ends[1] == head)) break;
    BLMMSG(-246);
    MSGUSE(-1);
    NEWTRY(1);
  }
  piles::pick(20, 0);
  if (make_pile(run, head, element, false) == Go::End) return Go::End;
  end_round(run);
  return Go::On;
}

// PILE-FROM-SOIL: the soil ID, of which only 1 is known.
Go ask_soil_id(Run& run) {
  piles::Choice list = piles::choice(-142);
  list.title = "SOIL ID";
  for (;;) {
    ALTINT();
    PUTINT(1);
    const std::int32_t answer = piles::ask(list, 0);
    if (aborted() || answer != 0) return Go::End;
    run.soil_id = GETINT();
    if (run.soil_id == 1) return Go::On;
    piles::say("Currently only SOIL ID no 1 allowable", -1);
    NEWTRY(1);
  }
}

// Pile types, each with rounds of pile options, until END or the end of the
// command.
void pile_rounds(Run& run) {
  if (run.from_soil && ask_soil_id(run) == Go::End) return;
  const piles::Choice types = piles::choice(-178);
  const piles::Choice options = piles::choice(-179);
  static constexpr std::int32_t kSubkinds[3] = {7, 9, 10};
  for (;;) {
    const std::int32_t type = piles::ask(types, types.deflt);
    if (aborted() || type < 1 || type > 3) return;
    run.subkind = kSubkinds[type - 1];
    run.data_needed = true;
    for (;;) {
      const std::int32_t option = piles::ask(options, options.deflt);
      if (aborted()) return;
      if (option != 1 && option != 2) break;
      const Go go = option == 1 ? by_node_select(run) : one_by_one(run);
      if (go == Go::End) return;
    }
  }
}

}  // namespace

void GENPIL(std::int32_t type, std::int32_t nonstructural, std::int32_t mode) {
  Run run;
  run.type = type;
  run.nonstructural = nonstructural;
  run.from_soil = mode == 2;
  CommandState& state = command_state();
  const std::int32_t next_node = state.next_node;
  const std::int32_t next_element = state.next_element;
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  if (automatic == 0) SETAUT(1);

  pile_rounds(run);

  restore_tolerance(run);
  if (automatic == 0) SETAUT(0);
  state.next_node = next_node;
  state.next_element = next_element;
  if (!run.failed) {
    std::int32_t supers = 0;
    CNTSUP(supers);
    if (supers > 999) piles::say("WARNING: MORE THAN 999 SUPER-NODES (6*SUPER) IN MODEL", -1);
  }
}

}  // namespace blm
