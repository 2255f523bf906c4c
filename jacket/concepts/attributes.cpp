// Property attributes of concepts: ASSIGN STABILITY, HYDRODYNAMIC and
// PILE-DATA (DEFATT) and the choice of the concepts that get them
// (ASGATT).
//
// An attribute set is one SCA record (data type 701) of a record kind and
// (code, value) pairs, shared by every concept whose attribute list names
// it. A concept holds one record per first code: a new record replaces the
// one with its first code, and the buckling settings 600/602 and 603/605
// replace each other.
//
// The node of a FIXED-TO attribute is held as its database pointer in a
// REAL value, which is exact for pointers below 2 to the power 24; a node
// whose pointer is larger is refused rather than stored wrongly.
#include <array>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/nodes.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using namespace concepts;

// A float holds 24 significant bits: 16777217 would be stored as 16777216. A stored 16777216 could
// thus mean either pointer, so fixed_to refuses the limit itself too.
constexpr std::int32_t kExactPointers = 16777216;  // 2 ** 24

// Picks the test in fits and the first question in ASGATT, which narrows kPileElements to kPiles
// when the user asks for whole piles.
enum Scope : std::int32_t { kMembers = 2, kPiles = 4, kPileElements = 5 };

// One attribute set as DEFATT builds it.
struct Attribute {
  std::int32_t kind = 0;
  std::int32_t scope = kMembers;
  // Code and value alternate, so the size is even. values[0] is the first code, by which attach
  // finds the record to replace: {900, 1} replaces {900, 0}.
  std::vector<float> values;
};

// Value: the attribute is complete and can be stored. End: a list was left without a usable
// choice, and DEFATT decides whether the dialogue may close. Abort: DEFATT returns at once.
enum class Got { Value, End, Abort };

// A REAL answer to prompt CODE with DEFLT, at least 0 (and at most 1 with
// FRACTION).
Got ask_real(std::int32_t code, float deflt, bool fraction, float& value) {
  const std::string prompt = prompt_text(code);
  for (;;) {
    NXTREA(value, deflt, prompt);
    // Tested before the value is looked at, so that an aborted prompt is not answered with a
    // refusal and asked again.
    if (aborted()) return Got::Abort;
    if (value < 0.0f) {
      refuse(-215);
    } else if (fraction && value > 1.0f) {
      say("Value must be between 0.0 and 1.0", -1);
    } else {
      return Got::Value;
    }
    // Takes the refused answer back before the same prompt is put again.
    NEWTRY(1);
  }
}

// Pairs (first code + k, answer k) for the prompts FIRST_PROMPT - k
// (FRACTION: each at most 1).
Got ask_pairs(Attribute& a, std::int32_t first_code, std::int32_t first_prompt,
              std::span<const float> defaults, bool fraction = false) {
  // Codes count up while prompts count down. With first code 501, first prompt -5317 and three
  // defaults, prompts -5317, -5318 and -5319 fill codes 501, 502 and 503, giving six values. An
  // abort midway leaves a partial list, which the caller must drop.
  for (std::size_t k = 0; k < defaults.size(); ++k) {
    float v = 0.0f;
    if (ask_real(first_prompt - static_cast<std::int32_t>(k), defaults[k], fraction, v) ==
        Got::Abort)
      return Got::Abort;
    a.values.push_back(static_cast<float>(first_code + static_cast<std::int32_t>(k)));
    a.values.push_back(v);
  }
  return Got::Value;
}

// Choice 1 works with codes 603 to 605, choice 2 with 600 to 602. The second list then selects a
// single fixed pair (605 or 602) or two asked numbers: choice 1 with both defaults taken gives
// {603, 0.8, 604, 0.8}. paired_code relies on these first codes.
Got stability(std::int32_t choice, Attribute& a) {
  a.kind = 6;
  a.scope = kMembers;
  if (choice != 1 && choice != 2) return Got::End;
  const bool factor = choice == 1;
  const std::int32_t sub = ask_list(fetch_list(factor ? -173 : -174));
  if (aborted()) return Got::Abort;
  if (sub == 1) {
    a.values = {factor ? 605.0f : 602.0f, -1.0f};
    return Got::Value;
  }
  if (sub != 2) return Got::End;
  const std::array<float, 2> defaults = factor ? std::array<float, 2>{0.8f, 0.8f}
                                               : std::array<float, 2>{0.0f, 0.0f};
  return ask_pairs(a, factor ? 603 : 600, factor ? -5312 : -5314, defaults);
}

// The three choices have the first codes 500, 501 and 504, so a concept can hold one record of
// each side by side. The upper limit of 1 applies to code 500 alone.
Got hydrodynamic(std::int32_t choice, Attribute& a) {
  a.kind = 5;
  a.scope = kMembers;
  if (choice == 1) return ask_pairs(a, 500, -5316, std::array<float, 1>{1.0f}, true);
  if (choice == 2) return ask_pairs(a, 501, -5317, std::array<float, 3>{0.0f, 0.7f, 0.7f});
  if (choice == 3) return ask_pairs(a, 504, -5320, std::array<float, 3>{0.0f, 2.0f, 2.0f});
  return Got::End;
}

Got tip_code(Attribute& a) {
  MSGPUT("  0 = Pile tip is free");
  MSGPUT("  1 = Pile tip is fixed");
  MSGPUT("  2 = Pile infinitely long beneath tip");
  MSGPUT("  3 = 2 + modified axial stiffness");
  MSGPUT("-ND = Pile infinitely long below node ND");
  MSGUSE(0);
  const std::string prompt = prompt_text(-5323);
  for (;;) {
    std::int32_t code = 0;
    NXTINT(code, 0, prompt);
    if (aborted()) return Got::Abort;
    // There is no lower limit because a negative answer names a node: -120 is stored as {900,
    // -120}.
    if (code < 4) {
      a.values = {900.0f, static_cast<float>(code)};
      return Got::Value;
    }
    say("Value must be 0, 1, 2 or 3", -1);
    NEWTRY(1);
  }
}

// The node becomes a super node: all six freedoms of its boundary record 4.
void make_super_node(std::int32_t node) {
  // A node without a boundary record gets a new one linked to it. Otherwise the present record is
  // kept and its codes are overwritten.
  const std::array<std::int32_t, 6> codes{4, 4, 4, 4, 4, 4};
  std::int32_t record = NONEPT();
  GNODIP(node, 0, 2, record);
  if (record == NONEPT()) {
    std::int32_t status = 0;
    NEWBND(0, codes, NONEPT(), record, status);
    if (status == 0) PNODIP(node, 0, 2, record);
    return;
  }
  std::int32_t number = 0, link = NONEPT();
  std::array<std::int32_t, 6> old{};
  // PBNDP writes number and link along with the codes, so both are fetched first and handed back
  // unchanged.
  GBNDP(record, number, old, link);
  PBNDP(record, number, codes, link);
  PNODIP(node, 0, 3, NONEPT());
}

Got fixed_to(Attribute& a) {
  const std::string prompt = prompt_text(-5324);
  for (;;) {
    std::int32_t node = NONEPT();
    const Answer answer = ask_node(prompt, node);
    if (answer == Answer::Abort) return Got::Abort;
    if (answer == Answer::End) return Got::End;
    // The pointer is tested, not the node number the user knows, so a node with a small number can
    // be refused as well.
    if (node >= kExactPointers) {
      say_number("Node $$$$$$ cannot be stored as fixed-to node in this model", GETINT(), -1);
      NEWTRY(1);
      continue;
    }
    // The refusal above must come first, since this changes the node in the model before any
    // attribute record exists.
    make_super_node(node);
    a.values = {901.0f, static_cast<float>(node)};
    return Got::Value;
  }
}

// Choices 1 and 2 describe whole piles, the others pile elements, for which ASGATT asks one more
// question. Choices 4 and 5 share kind 2, but their first codes 202 and 206 keep them apart, so
// one does not replace the other.
Got pile_data(std::int32_t choice, Attribute& a) {
  a.kind = choice <= 2 ? 9 : choice == 3 ? 3 : 2;
  a.scope = choice <= 2 ? kPiles : kPileElements;
  switch (choice) {
    case 1:
      return tip_code(a);
    case 2:
      return fixed_to(a);
    case 3:
      return ask_pairs(a, 300, -5326, std::array<float, 1>{345000000.0f});
    case 4:
      return ask_pairs(a, 202, -5327, std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f});
    case 5:
      return ask_pairs(a, 206, -5325, std::array<float, 1>{0.0f});
    default:
      return Got::End;
  }
}

// The first SCA record of the same kind and values, or a new one.
std::int32_t record_for(const Attribute& a, std::int32_t& status) {
  status = 0;
  const std::int32_t n = static_cast<std::int32_t>(a.values.size());
  std::vector<float> stored(a.values.size());
  for (std::int32_t p = GPTNXT(kScaType, 1); p != NONEPT(); p = GPTNXT(kScaType, p)) {
    std::int32_t object = 0, name = 0, description = 0, kind = 0, count = 0;
    GETSCA(p, object, name, description, kind, stored, count);
    // The count must agree too: a longer record could begin with the same values, and the buffer
    // is reused from record to record. A record found here is shared, so a concept's setting is
    // changed by swapping its list entry, not by editing the record.
    if (kind == a.kind && count == n && stored == a.values) return p;
  }
  std::int32_t record = NONEPT();
  NEWSCA(NONEPT(), NONEPT(), a.kind, a.values.data(), n, record, status);
  return status == 0 ? record : NONEPT();
}

void warn_unassigned() {
  say("The created attributes have not been assigned any concepts", 1);
  say("Use .. to break this command,", 1);
  say("or redefine attribute and select concepts", 1);
}

// ---- ASGATT ---------------------------------------------------------------------------

float first_code(std::int32_t record) {
  std::int32_t object = 0, name = 0, description = 0, kind = 0, n = 0;
  // One word is enough room, since n reports the record's own count and the first value is all
  // that is needed. An empty record yields 0.
  std::array<float, 1> value{0.0f};
  GETSCA(record, object, name, description, kind, value, n);
  return n > 0 ? value[0] : 0.0f;
}

// Codes are small whole numbers, exact in a float, so they can be compared with ==. The -1 for an
// unpaired code matches none of the first codes DEFATT builds.
float paired_code(float code) {
  if (code == 600.0f) return 602.0f;
  if (code == 602.0f) return 600.0f;
  if (code == 603.0f) return 605.0f;
  if (code == 605.0f) return 603.0f;
  return -1.0f;
}

// Carried through one run of ASGATT. A nonzero status stops the selection loops: -2 stands for a
// broken-off selection, -1 for a member concept that could not be made, and other values come from
// the database calls.
struct Assignment {
  std::int32_t record = -1;
  std::int32_t scope = kMembers;
  float code = 0.0f;
  // Concepts whose list was changed; one that already held the record is not counted.
  std::int32_t counted = 0;
  std::int32_t status = 0;
};

bool fits(const Assignment& as, std::int32_t c) {
  std::int32_t kind = 0, role = 0;
  GSCOTR(c, kind, role);
  if (as.scope == kMembers) return kind == kMember;
  // Code 901, the FIXED-TO attribute, is limited to piles of role 10; other pile attributes go on
  // any pile.
  if (as.scope == kPiles) return kind == kPile && (as.code != 901.0f || role == 10);
  return kind == kPileElement;
}

// Step 7: the record into C's attribute list.
void attach(Assignment& as, std::int32_t c) {
  // A concept of the wrong kind is passed over silently, which lets the callers offer whatever was
  // selected.
  if (!fits(as, c)) return;
  const Concept r = read_concept(c);
  std::int32_t list = r.attributes;
  std::int32_t count = r.attributes_count;
  if (count < 1 || list == NONEPT()) {
    as.status = make_array({as.record}, list);
    if (as.status != 0) return;
    // The old, empty list is deleted after its successor exists, so a failure in make_array leaves
    // the concept as it was.
    if (r.attributes != NONEPT()) DELVAR(kVirtualArrayType, r.attributes);
    count = 1;
  } else {
    std::vector<std::int32_t> entries = array_entries(list, count);
    // Elements of one member lead to the same concept repeatedly. The first attaches the record;
    // the later ones end here, so the concept is counted once.
    for (const std::int32_t e : entries)
      if (e == as.record) return;
    bool replaced = false;
    const float pair = paired_code(as.code);
    for (std::int32_t& e : entries) {
      if (e == NONEPT()) continue;
      const float code = first_code(e);
      // With 602 in the list, a new record of first code 600 takes over that entry and the count
      // stays the same; with only 603 there, it is appended.
      if (code == as.code || code == pair) {
        e = as.record;
        replaced = true;
      }
    }
    if (!replaced) {
      entries.push_back(as.record);
      ++count;
    }
    Array a(list);
    for (std::size_t i = 0; i < entries.size() && as.status == 0; ++i)
      as.status = a.put(static_cast<std::int32_t>(i) + 1, entries[i]);
    // The concept must be given the list that release returns, not the one read at the start.
    list = a.release();
    if (as.status != 0) return;
  }
  PDSCO5(c, list, count);
  ++as.counted;
}

void by_element(Assignment& as) {
  std::vector<std::int32_t> selected;
  if (!selected_elements(selected)) {
    as.status = -2;
    return;
  }
  for (const std::int32_t element : selected) {
    if (as.status != 0) return;
    const Holder h = holder_of(element);
    std::int32_t taken = NONEPT();
    // An element outside any concept can be turned into a member concept on the spot. For pile
    // attributes it is reported and skipped, and the selection goes on.
    if (h.segment == NONEPT()) {
      if (as.scope != kMembers) {
        say_number("Element $$$$$$$$ is not part of pile concept", element_number(element), 0);
        continue;
      }
      MSGPUT("Element $$$$$$$$ is not part of any concept");
      MSGINT(element_number(element));
      MSGPUT("New member concept created");
      MSGUSE(0);
      std::int32_t status = 0;
      MEMELM(element, taken, status);
      if (status < 0) {
        as.status = -1;
        return;
      }
      if (taken == NONEPT()) continue;
    } else {
      // Member and pile attributes belong to the whole concept, hence the owner; a pile element
      // attribute goes on the segment itself. A segment without an owner stands for itself.
      taken = h.owner != NONEPT() && (as.scope == kMembers || as.scope == kPiles) ? h.owner
                                                                                 : h.segment;
    }
    attach(as, taken);
  }
}

void by_name(Assignment& as, bool& again) {
  again = false;
  for (bool first = true;; first = false) {
    std::int32_t c = NONEPT();
    switch (ask_concept_name(first, c)) {
      case Named::Abort:
        as.status = -2;
        return;
      case Named::Done:
        return;
      case Named::NotConcept:
        // ASGATT then shows its list again. Concepts attached up to here keep the record and stay
        // in the count.
        again = true;
        return;
      case Named::Concept:
        attach(as, c);
        if (as.status != 0) return;
        break;
    }
  }
}

void all_concepts(Assignment& as) {
  for (std::int32_t p = next_concept(1); p != NONEPT() && as.status == 0; p = next_concept(p))
    attach(as, p);
}

void report(const Assignment& as) {
  // A positive status does not suppress the message: concepts handled before the failure did get
  // the attribute.
  if (as.counted < 1 || as.status < 0) return;
  if (as.scope == kMembers)
    say_number("$$$$$$$$ Member concepts assigned property attributes", as.counted, 0);
  else if (as.scope == kPiles)
    say_number("$$$$$$$$ Pile concepts assigned property attributes", as.counted, 0);
  else
    say_number("$$$$$$$$ Pile elements assigned property attributes", as.counted, 0);
}

}  // namespace

// Hands the record to the concepts the user selects. STATUS is 0 when done, -1 when a list was
// left by END, -2 when broken off, or the failure met on the way. VALUES must be those of RECORD,
// because their first code decides what is replaced.
void ASGATT(std::int32_t record, std::int32_t& scope, std::span<const float> values,
            std::int32_t& status) {
  Assignment as;
  as.record = record;
  as.scope = scope;
  as.code = values.empty() ? 0.0f : values[0];
  if (as.scope == kPileElements) {
    const AltList select = fetch_list(-171);
    for (bool asked = false; !asked;) {
      const std::int32_t choice = ask_list(select);
      if (aborted()) {
        status = -2;
        return;
      }
      if (choice == 1) {
        by_element(as);
        report(as);
        status = as.status;
        return;
      }
      if (choice == 2) {
        as.scope = kPiles;
        // From here fits accepts piles instead of pile elements, and the general list below offers
        // the ways to choose them.
        scope = as.scope;
        asked = true;
      } else if (choice == 3) {
        say("Not included yet", 1);
        NEWTRY(1);
      } else {
        status = -1;
        return;
      }
    }
  }
  const AltList options = fetch_list(-172);
  for (;;) {
    const std::int32_t choice = ask_list(options);
    if (aborted()) {
      status = -2;
      return;
    }
    if (choice == 1) {
      bool again = false;
      by_name(as, again);
      if (again) continue;
    } else if (choice == 2) {
      by_element(as);
    } else if (choice == 3) {
      all_concepts(as);
    } else {
      status = -1;
      return;
    }
    // Reached after a completed or failed selection; the loop repeats solely when by_name met a
    // name that is no concept.
    break;
  }
  report(as);
  status = as.status;
}

void DEFATT(std::int32_t option, std::int32_t& status) {
  status = 0;
  const std::int32_t code = option == 4 ? -170 : option == 5 ? -175 : -521;
  const AltList options = fetch_list(code);
  // True while the latest attribute has no concepts. An END then brings the warning and the list
  // again instead of closing the command.
  bool unassigned = false;
  for (;;) {
    const std::int32_t choice = ask_list(options);
    if (aborted()) return;
    Attribute a;
    Got got = Got::End;
    if (option == 4)
      got = stability(choice, a);
    else if (option == 5)
      got = hydrodynamic(choice, a);
    else
      got = pile_data(choice, a);
    if (got == Got::Abort) return;
    // FIXED-TO ended by END leaves the dialogue at once.
    if (got == Got::End && option == 6 && choice == 2) return;
    if (got == Got::End) {
      if (!unassigned) return;
      warn_unassigned();
      // The option's list is asked again: its own END is taken back, and
      // with the END of a further list the option that led there too.
      NEWTRY(choice == options.count ? 1 : 2);
      continue;
    }
    // The record is made before the concepts are chosen. If that choice is left by END and the
    // same answers are given again, record_for finds this record and makes no second one.
    const std::int32_t record = record_for(a, status);
    if (status != 0) return;
    // Set before ASGATT so that it still holds when -1 comes back; it is cleared below once the
    // assignment returns 0.
    unassigned = true;
    std::int32_t scope = a.scope;
    std::int32_t assigned = 0;
    ASGATT(record, scope, a.values, assigned);
    if (aborted()) return;
    if (assigned == -1) {
      // The END that left the concept selection stays in the log, as
      // does the attribute made: the option's list follows.
      warn_unassigned();
      continue;
    }
    if (assigned != 0) {
      status = assigned;
      return;
    }
    unassigned = false;
  }
}

}  // namespace blm
