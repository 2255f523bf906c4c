// ASSIGN and CHANGE CAN, STUB and CONE (and ASSIGN SEGMENT): a can is a
// chord segment at a joint, a stub the end segment of a brace there, a cone
// a short transition between two pipes of different diameter. A new one is
// split off an element at the chosen length from the node; the part at the
// node gets its own PIPE section and becomes a member segment of the
// matching role (1 stub, 2 can, 3 cone, 4 plain). An existing one keeps its
// element and gets a new section and length (its seam is moved).
//
// ASSIGN also leads to the attribute dialogues (STABILITY, HYDRODYNAMIC,
// PILE-DATA) and to the soil-data dialogue.
//
// Automatic numbering is on while the command runs (the new node and
// element take the next free numbers, out of the command log) unless
// MANUAL-NUMBERING asks them; it is set back to its state at the start.
#include <algorithm>
#include <array>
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
#include "jacket/joints/joint_commands.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/nodes/nodes.h"
#include "modelling/properties/sectdialog.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kStub = 1;
constexpr std::int32_t kCan = 2;
constexpr std::int32_t kCone = 3;
constexpr std::int32_t kPlain = 4;

// How a step ends: go on, go back to the question before, or end the
// command.
enum class Step { Done, Back, Again, End };

bool aborted() { return TRMNAT() != 0; }

// Settings of one run and what a CAN JOINT run remembers for its second
// chord element.
struct Run {
  bool change = false;
  float tol = 0.0f;
  bool manual = false;
  bool by_number = false;
  bool joint_can = false;
  bool have_first = false;
  std::int32_t first_section = -1;
  float first_d = 0.0f, first_t = 0.0f;
  // The PIPE section made for the element in hand (NONE: an existing one
  // was used) and the next free section number before it was made.
  std::int32_t made_section = -1;
  std::int32_t next_section_before = 0;
};

using List = elemcmd::AltList;

List fetch(std::int32_t code) { return elemcmd::fetch_list(code); }
std::int32_t ask(const List& list) { return elemcmd::ask_list(list); }
std::string prompt(std::int32_t code) { return elemcmd::prompt_text(code); }

enum class Answer { Number, End, Abort };

// A node (CLS 10) or element (CLS 20) number or END from list CODE (-142 or
// -124) with PROMPT as its title; no default. The pick item is on while it
// is asked and off once a number is accepted (the caller's job).
Answer number_or_end(std::int32_t code, std::string_view title, std::int32_t cls,
                     std::int32_t& number) {
  const List l = fetch(code);
  joint::pick(cls, true);
  ALTINT();
  DEFOFF();
  std::int32_t answer = -1;
  NXTALT(answer, 0, title, l.alts, l.count);
  if (aborted()) return Answer::Abort;
  if (answer != 0) {
    joint::pick(cls, false);
    return Answer::End;
  }
  number = GETINT();
  return Answer::Number;
}

void numbered(std::int32_t code, std::int32_t value);

// An existing node by its number, or END; unknown numbers are refused and
// asked again. The NODE pick item stays on for the caller's own checks.
Answer ask_node(std::string_view title, std::int32_t& node) {
  for (;;) {
    std::int32_t number = 0;
    const Answer a = number_or_end(-142, title, 10, number);
    if (a != Answer::Number) return a;
    node = NONEPT();
    if (number >= 1) GIPNOD(number, node);
    if (node != NONEPT()) return a;
    numbered(-105, number);
    NEWTRY(1);
  }
}

void numbered(std::int32_t code) { elemcmd::refuse(code); }

void numbered(std::int32_t code, std::int32_t value) { elemcmd::refuse(code, value); }

std::int32_t element_count(std::int32_t node) {
  std::int32_t count = 0;
  GNODID(node, 202, count);
  return count;
}

// The segment holding ELEMENT (kind 2 or 5) and its member, with its role.
struct SegmentOf {
  std::int32_t segment = -1;
  std::int32_t member = -1;
  std::int32_t role = 0;
};

SegmentOf segment_of(std::int32_t element) {
  SegmentOf s;
  std::array<std::int32_t, 3> counts{};
  std::int32_t status = 0;
  CONELM(element, 2, s.segment, s.member, counts, status);
  if (s.segment != NONEPT()) {
    std::int32_t kind = 0;
    GSCOTR(s.segment, kind, s.role);
  }
  return s;
}

float node_distance(std::int32_t element) {
  const joint::Ends e = joint::ends_of(element);
  return joint::distance(joint::coords(e.n1), joint::coords(e.n2));
}

// A section the segment commands can work from; otherwise the reason is
// given (the command then ends).
bool usable_pipe(const joint::MemberSection& s) {
  if (s.section == NONEPT()) {
    joint::say("Section missing for element !", 1);
    return false;
  }
  if (!s.pipe) {
    joint::say("Command usable on PIPE sections only !", 1);
    return false;
  }
  return true;
}

// Offered pipe dimensions.
struct Dims {
  float d1 = 0.0f, d2 = 0.0f, t1 = 0.0f, t2 = 0.0f;
};

// Numbers of the new node and element, asked (MANUAL-NUMBERING) or taken.
struct Numbers {
  bool given = false;
  std::int32_t node = 0;
  std::int32_t element = 0;
};

// MANUAL-NUMBERING: the numbers asked now, with automatic numbering off.
bool ask_numbers(const Run& run, Numbers& numbers) {
  if (!run.manual) return true;
  SETAUT(0);
  std::array<std::int32_t, 1> n{}, e{};
  INPNNO(1, n);
  if (aborted()) return false;
  INPENO(1, e);
  if (aborted()) return false;
  numbers = Numbers{true, n[0], e[0]};
  return true;
}

// The section of a can, stub or cone: by number among the PIPE sections,
// or from the PIPE dialogue (an equal existing section is used, otherwise
// a new one under the next free section number). False ends the command.
bool choose_section(Run& run, std::int32_t offered, Dims dims, std::int32_t& section) {
  const bool second_chord = run.joint_can && run.have_first;
  if (run.by_number) {
    section = second_chord ? run.first_section : offered;
    std::int32_t status = 0;
    SCTNUM(section, status);
    if (status != 1 || aborted()) return false;
  } else {
    if (second_chord) dims = Dims{run.first_d, run.first_d, run.first_t, run.first_t};
    std::array<float, kSectionValues> values{};
    values[25] = (dims.d1 + dims.d2) / 2.0f;
    values[26] = std::max(dims.t1, dims.t2);
    values[27] = 1.0f;
    values[28] = 1.0f;
    std::int32_t status = 0;
    PIPINP(values, 1, status);
    if (aborted() || status < 0) return false;
    FNDPIP(values, section);
    if (section == NONEPT()) {
      run.next_section_before = command_state().next_section;
      std::int32_t number = std::max(command_state().next_section, 1);
      for (;;) {
        NEWSCT(number, 2, 0, values.data(), 29, section, status);
        if (status != -1070) break;
        ++number;
      }
      if (status != 0) return false;
      run.made_section = section;
      if (command_state().next_section < number + 1) command_state().next_section = number + 1;
    }
    run.first_d = values[25];
    run.first_t = values[26];
  }
  if (run.joint_can && !run.have_first) {
    run.first_section = section;
    run.have_first = true;
  }
  return true;
}

void give_section(std::int32_t element, std::int32_t section) {
  PELIP(element, 1, 8, section);
  PELIP(element, 2, 8, section);
}

// The sections at the two ends of an element.
std::array<std::int32_t, 2> sections_of(std::int32_t element) {
  std::array<std::int32_t, 2> s{NONEPT(), NONEPT()};
  GELIP(element, 1, 8, s[0]);
  GELIP(element, 2, 8, s[1]);
  return s;
}

// The element's own sections back, and the section made for it gone, when
// it could not be split after all.
void take_back_section(Run& run, std::int32_t element, const std::array<std::int32_t, 2>& own) {
  PELIP(element, 1, 8, own[0]);
  PELIP(element, 2, 8, own[1]);
  if (run.made_section == NONEPT()) return;
  DELSCT(run.made_section);
  command_state().next_section = run.next_section_before;
  run.made_section = NONEPT();
}

// A length from PROMPT with default DEFLT: at least the tolerance, and for
// a new part at most L less the tolerance. False after an abort.
bool ask_length(const Run& run, std::string_view text, float deflt, float l, bool fresh,
                float& length) {
  for (;;) {
    NXTREA(length, deflt, text);
    if (aborted()) return false;
    if (length < run.tol) {
      numbered(-247);
      NEWTRY(1);
      continue;
    }
    if (fresh && length > l - run.tol) {
      numbered(-248);
      NEWTRY(1);
      continue;
    }
    return true;
  }
}

// Splits ELEMENT at LENGTH from NODE; the part at the node becomes a
// segment of role KIND. SECTION (NONE: keep the element's) goes to the part
// at the node, OLD_SECTION to the rest. PART receives the part at the node.
// False ends the command; UNSPLIT then tells that nothing was split (the
// member the part needs could not be made, or the command was aborted
// before).
bool split(std::int32_t node, std::int32_t element, float length, float l,
           std::int32_t kind, std::int32_t section, std::int32_t old_section, Numbers numbers,
           const SegmentOf& seg, std::int32_t& part, bool& unsplit) {
  unsplit = true;
  const joint::Ends ends = joint::ends_of(element);
  std::int32_t type = 0, nonstructural = 0, number = 0;
  GELIDT(element, 207, type);
  GELIDT(element, 211, nonstructural);
  GELIDT(element, 206, number);

  // The member is settled before anything is split: an element split
  // without one would be a can, stub or cone of no member.
  PlannedMember plan;
  const bool new_member = seg.segment == NONEPT();
  if (new_member) {
    joint::say("Member Concept must be created !", 1);
    std::array<std::int32_t, 3> member_ends{ends.n1, ends.n2, -1};
    std::int32_t status = 0;
    if (!plan_assign_member(element, number, member_ends, plan, status) || aborted()) return false;
  }
  if (!numbers.given) {
    // Taken automatically and kept out of the command log.
    std::array<std::int32_t, 1> n{}, e{};
    {
      const JournalPause pause;
      INPNNO(1, n);
      INPENO(1, e);
    }
    if (aborted()) return false;
    numbers = Numbers{true, n[0], e[0]};
  }
  const float position = ends.n1 == node ? length / l : 1.0f - length / l;
  const std::array<float, 1> distances{position};
  const std::array<std::int32_t, 1> node_numbers{numbers.node};
  const std::array<std::int32_t, 1> element_numbers{numbers.element};
  std::array<std::int32_t, 2> parts{NONEPT(), NONEPT()};
  std::array<std::int32_t, 3> chain{NONEPT(), NONEPT(), NONEPT()};
  std::int32_t status = 0;
  unsplit = false;
  ESPLIT(type, nonstructural, element, 2, distances, 1.0f, node_numbers, element_numbers, 1, parts,
         chain, status);
  if (status != 0) return false;
  part = ends.n1 == node ? parts[0] : parts[1];
  const std::int32_t rest = ends.n1 == node ? parts[1] : parts[0];
  if (section != NONEPT()) give_section(part, section);
  if (old_section != NONEPT()) give_section(rest, old_section);

  if (new_member) {
    make_assign_member(plan, parts, part, kind, status);
    if (status < 0) return false;
  } else {
    CONLST(part, rest, seg.segment, kind, seg.member, status);
  }
  return true;
}

// ---- can and stub ----------------------------------------------------------

enum class CanStubWay { Single, Joint };

// Step 5 for one element of the can and stub path. ELEMENT NONE: asked.
// Done: finished; Back: END at the element question; Again: the node
// question again (the input backed up); End: the command ends.
Step can_or_stub(Run& run, std::int32_t kind, CanStubWay way, std::int32_t node,
                 std::int32_t joint_concept, std::int32_t chord1, std::int32_t chord2,
                 std::int32_t element) {
  const bool is_can = kind == kCan;
  bool read = false;
  bool ask_it = element == NONEPT();
  for (;;) {
    if (ask_it) {
      std::int32_t number = 0;
      const Answer a = number_or_end(-124, prompt(-6558), 20, number);
      if (a == Answer::Abort) return Step::End;
      if (a == Answer::End) return Step::Back;
      read = true;
      element = elemcmd::element_by_number(number);
      if (element == NONEPT()) {
        numbered(-303);
        NEWTRY(1);
        continue;
      }
    }
    ask_it = true;
    const auto refuse = [&](auto report) {
      report();
      if (read) NEWTRY(1);
    };
    // 1-2: a beam or truss ending at the node (or the end element of its
    // member there).
    if (!joint::is_beam_or_truss(element)) {
      refuse([&] { numbered(-727, elemcmd::element_number(element)); });
      continue;
    }
    if (joint::end_at(element, node) == 0) {
      std::int32_t segment = NONEPT(), related = node, status = 0;
      std::array<std::int32_t, 3> counts{};
      CONELM(element, 5, segment, related, counts, status);
      if (segment == NONEPT() || related == NONEPT()) {
        refuse([] { numbered(-246); });
        continue;
      }
      element = related;
      if (!joint::is_beam_or_truss(element) || joint::end_at(element, node) == 0) {
        refuse([] { numbered(-246); });
        continue;
      }
    }
    joint::pick(20, false);
    const float l = node_distance(element);

    // 4-6: a segment must be one of a member ending at the node.
    const SegmentOf seg = segment_of(element);
    if (seg.segment != NONEPT()) {
      std::int32_t found = NONEPT(), related = node, status = 0;
      std::array<std::int32_t, 3> counts{};
      if (joint_concept != NONEPT()) CONELM(element, 6, found, related, counts, status);
      if (joint_concept == NONEPT() || related == NONEPT()) {
        MSGPUT("Operation not allowed based on selected node + element !");
        MSGUSE(1);
        MSGPUT("Can / stub must be assigned to member joint (end node) !");
        MSGUSE(1);
        NEWTRY(read ? 2 : 1);
        return Step::Again;
      }
    }
    bool existing = false;
    if (seg.segment != NONEPT() && seg.role == kind) {
      existing = true;
    } else if (seg.segment != NONEPT() && (seg.role != kPlain || run.change)) {
      // CHANGE acts on an existing can or stub only.
      refuse([&] {
        joint::say(is_can ? "The element is not a can segment !" : "The element is not a stub segment !",
                   1);
      });
      continue;
    } else if (seg.segment == NONEPT() && run.change) {
      refuse([] { joint::say("The element is not part of member concept !", 1); });
      continue;
    }

    // 7-9: the element's PIPE section and the dimensions offered.
    const joint::MemberSection own = joint::member_section(element);
    if (!usable_pipe(own)) return Step::End;
    std::int32_t ref_chord = NONEPT();
    float ref_d = 0.0f;
    SELCHO(node, ref_chord, ref_d);
    if (ref_chord != NONEPT()) ref_d = joint::member_section(ref_chord).diameter();
    Dims dims{own.diameter(), own.diameter(), own.thickness(), own.thickness()};
    const bool designated = is_can && way == CanStubWay::Single;
    if (element_count(node) > 2) {
      if (designated && own.diameter() <= 0.99999f * ref_d) {
        const std::int32_t other = element == chord1 ? chord2 : element == chord2 ? chord1 : NONEPT();
        if (other != NONEPT()) {
          const joint::MemberSection o = joint::member_section(other);
          dims = Dims{o.diameter(), o.diameter(), o.thickness(), o.thickness()};
        } else {
          joint::say("NB: Other elements have larger pipe dimension", 1);
        }
      }
      if (!is_can && way == CanStubWay::Single && own.diameter() > 0.99999f * ref_d)
        joint::say("NB: A Chord candidate has been selected", 1);
    }

    // 10-11: numbers of a new part, then its section for the whole element.
    Numbers numbers;
    if (!existing && !ask_numbers(run, numbers)) return Step::End;
    std::int32_t section = NONEPT();
    run.made_section = NONEPT();
    if (!choose_section(run, own.section, dims, section)) return Step::End;
    const std::array<std::int32_t, 2> own_sections = sections_of(element);
    give_section(element, section);

    // 12: the length.
    float deflt = 0.0f;
    std::int32_t status = designated ? -element : 0;
    CSLENG(node, element, deflt, status);
    if (status != 0) {
      deflt = 0.0f;
      joint::say("Section missing for element !", 1);
    }
    float length = 0.0f;
    if (!ask_length(run, prompt(is_can ? -6559 : -6560), deflt, l, !existing, length))
      return Step::End;

    // 13.
    if (existing) {
      CHKNOD(node, element, length, status);
      return Step::Done;
    }
    std::int32_t part = NONEPT();
    bool unsplit = false;
    if (!split(node, element, length, l, kind, section, own.section, numbers, seg, part, unsplit)) {
      if (unsplit) take_back_section(run, element, own_sections);
      return Step::End;
    }
    return Step::Done;
  }
}

// The can and stub path. Done or Back lead to the ASSIGN list (CHANGE ends
// after Done); End ends the command.
Step can_stub_path(Run& run, std::int32_t kind) {
  const List options = fetch(kind == kCan ? -167 : -168);
  for (;;) {
    const std::int32_t way = ask(options);
    if (aborted() || way == 3) return Step::End;
    for (;;) {
      std::int32_t node = NONEPT();
      const Answer a = ask_node("REFERENCE NODE ", node);
      if (a == Answer::Abort) return Step::End;
      if (a == Answer::End) {
        if (!run.change) return Step::Back;
        break;
      }
      joint::pick(10, false);
      if (way == 2 && element_count(node) <= 2) {
        joint::say("JOINT alternative not allowed !", 1);
        NEWTRY(2);
        break;
      }
      std::int32_t joint_concept = NONEPT(), parent = NONEPT(), status = 0;
      std::array<std::int32_t, 3> counts{};
      CONELM(node, 1, joint_concept, parent, counts, status);
      std::int32_t chord1 = NONEPT(), chord2 = NONEPT(), nbrace = 0;
      std::array<std::int32_t, kJointBraces> braces{};
      CBSORT(node, chord1, chord2, nbrace, braces);

      std::vector<std::int32_t> work;
      if (way == 1) {
        work.push_back(NONEPT());
      } else if (kind == kCan) {
        for (std::int32_t c : {chord1, chord2})
          if (c != NONEPT()) work.push_back(c);
      } else {
        work.assign(braces.begin(), braces.begin() + nbrace);
      }
      run.joint_can = way == 2 && kind == kCan;
      run.have_first = false;
      Step result = Step::Done;
      for (std::int32_t element : work) {
        if (way == 2) joint::say("CURRENT ELEMENT: $$$$$$ ", elemcmd::element_number(element), 1);
        result = can_or_stub(run, kind, way == 1 ? CanStubWay::Single : CanStubWay::Joint, node,
                             joint_concept, chord1, chord2, element);
        if (result != Step::Done) break;
      }
      if (result == Step::End) return Step::End;
      if (result == Step::Again || result == Step::Back) continue;
      WRILOG();
      joint::redisplay();
      return Step::Done;
    }
  }
}

// ---- cone and plain segment -------------------------------------------------

Step cone_path(Run& run, std::int32_t kind) {
  const bool cone = kind == kCone;
  for (;;) {
    std::int32_t node = NONEPT();
    Answer a = ask_node(prompt(cone ? -6554 : -6561), node);
    if (a == Answer::Abort) return Step::End;
    if (a == Answer::End) return run.change ? Step::End : Step::Back;
    const std::int32_t count = element_count(node);
    if (cone && count != 2) {
      joint::say(count < 2 ? "Two elements must be connected to node"
                           : "More than two elements connected to node",
                 1);
      NEWTRY(1);
      continue;
    }
    joint::pick(10, false);

    for (;;) {
      std::int32_t number = 0;
      a = number_or_end(-124, prompt(cone ? -6555 : -6558), 20, number);
      if (a == Answer::Abort) return Step::End;
      if (a == Answer::End) break;
      const std::int32_t element = elemcmd::element_by_number(number);
      if (element == NONEPT()) {
        numbered(-303);
        NEWTRY(1);
        continue;
      }
      if (!joint::is_beam_or_truss(element)) {
        numbered(-727, number);
        NEWTRY(1);
        continue;
      }
      if (joint::end_at(element, node) == 0) {
        numbered(-246);
        NEWTRY(1);
        continue;
      }
      const float l = node_distance(element);
      const SegmentOf seg = segment_of(element);
      bool existing = false;
      if (run.change) {
        if (seg.segment == NONEPT()) {
          joint::say("The element is not part of member concept !", 1);
          NEWTRY(1);
          continue;
        }
        if (seg.role != kCone) {
          joint::say("The element is not a cone segment !", 1);
          NEWTRY(1);
          continue;
        }
        existing = true;
      } else if (seg.segment != NONEPT() && seg.role != kPlain) {
        joint::say("The element is already a can / stub segment !", 1);
        NEWTRY(1);
        continue;
      }
      joint::pick(20, false);

      // The dimensions: of the two elements at the node for a new cone, of
      // the element itself for an existing one.
      const joint::MemberSection own = joint::member_section(element);
      Dims dims;
      if (cone) {
        std::array<std::int32_t, 2> pair{element, element};
        if (!existing)
          for (std::int32_t i = 1; i <= 2; ++i) GNODIP(node, i, 22, pair[static_cast<std::size_t>(i - 1)]);
        std::array<joint::MemberSection, 2> s{joint::member_section(pair[0]),
                                              joint::member_section(pair[1])};
        for (const joint::MemberSection& m : s)
          if (!usable_pipe(m)) return Step::End;
        dims = Dims{s[0].diameter(), s[1].diameter(), s[0].thickness(), s[1].thickness()};
      } else if (own.section == NONEPT()) {
        joint::say("Section missing for element !", 1);
        return Step::End;
      }

      Numbers numbers;
      if (!existing && !ask_numbers(run, numbers)) return Step::End;

      float length = 0.0f;
      bool have_length = false;
      float deflt = existing ? l : 0.0f;
      if (cone) {
        const List options = fetch(-166);
        const std::int32_t how = ask(options);
        if (aborted() || how == 3) return Step::End;
        if (how == 1) {
          if (!existing) deflt = 3.0f * std::fabs(dims.d1 - dims.d2);
        } else {
          for (;;) {
            float angle = 0.0f;
            NXTREA(angle, 9.4623f, prompt(-6557));
            if (aborted()) return Step::End;
            if (angle < 2.0f || angle > 60.0f) {
              numbered(-319);
              NEWTRY(1);
              continue;
            }
            length = std::fabs(dims.d1 - dims.d2) / 2.0f /
                     std::tan(angle * 3.14159274f / 180.0f);
            if (length < run.tol) {
              numbered(-247);
              NEWTRY(1);
              continue;
            }
            if (!existing && length > l - run.tol) {
              numbered(-248);
              NEWTRY(1);
              continue;
            }
            break;
          }
          have_length = true;
        }
      }
      if (!have_length && !ask_length(run, prompt(-6556), deflt, l, !existing, length))
        return Step::End;

      if (existing) {
        std::int32_t section = NONEPT();
        if (!choose_section(run, own.section, dims, section)) return Step::End;
        give_section(element, section);
        std::int32_t status = 0;
        CHKNOD(node, element, length, status);
      } else {
        std::int32_t part = NONEPT();
        bool unsplit = false;
        if (!split(node, element, length, l, kind, NONEPT(), NONEPT(), numbers, seg, part, unsplit))
          return Step::End;
        if (cone) {
          std::int32_t section = NONEPT();
          if (!choose_section(run, own.section, dims, section)) return Step::End;
          give_section(part, section);
        }
      }
      WRILOG();
      joint::redisplay();
      return Step::Done;
    }
  }
}

// ---- the ASSIGN list -----------------------------------------------------------

Step assign_option(Run& run) {
  const List options = fetch(-165);
  for (;;) {
    const std::int32_t answer = ask(options);
    if (aborted()) return Step::End;
    std::int32_t status = 0;
    switch (answer) {
      case 1:
      case 7:
        if (cone_path(run, answer == 1 ? kCone : kPlain) == Step::End) return Step::End;
        break;
      case 2:
      case 3:
        if (can_stub_path(run, answer == 2 ? kCan : kStub) == Step::End) return Step::End;
        break;
      case 4:
      case 5:
      case 6:
      case 8:
        if (answer == 8)
          SOIDAT(0, 0, status);
        else
          ATTDLG(answer, status);
        if (aborted() || status != 0) return Step::End;
        WRILOG();
        break;
      default:
        return Step::End;
    }
  }
}

}  // namespace

void ASGNCM(std::int32_t change, std::int32_t option) {
  Run run;
  run.change = change != 0;
  run.tol = joint::real_item(ctl::kCoordinateTolerance);
  run.manual = joint::int_item(ctl::kAssignManualNumbering) == 1;
  run.by_number = joint::int_item(ctl::kAssignSectionNumbers) == 1;
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  if (automatic == 0) SETAUT(1);

  if (!run.change)
    assign_option(run);
  else if (option == kCone)
    cone_path(run, kCone);
  else
    can_stub_path(run, option == kCan ? kCan : kStub);

  SETAUT(automatic);
}

}  // namespace blm
