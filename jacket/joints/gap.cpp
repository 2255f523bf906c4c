// PROPERTY GAP: one joint node and its chord, the pipe braces round it in
// order of their angle to the chord, which brace (or symmetric pair) stays,
// and the allowed gaps; after END every other brace is moved, outwards from
// the fixed ones, until its footprint keeps the gap from every brace
// already placed.
//
// Nothing in the model changes before END: the dialogue works on its own
// joint table. Entry 1 of the table is the chord (placed and chosen from
// the start); the braces follow by falling cosine to the chord direction.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "jacket/bspline/bspline.h"
#include "jacket/joints/gap_testing.h"
#include "jacket/joints/gapecc.h"
#include "jacket/joints/joint_commands.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/elem_dialog.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using joint::Vec;

gap_testing::GapRoutine& gap_routine() {
  static gap_testing::GapRoutine routine = GAPECC;
  return routine;
}

struct Entry {
  std::int32_t element = -1;
  float cosine = 1.0f;
  bool placed = false;
  bool chosen = false;
  std::int32_t curve = -1;
  std::array<float, 6> box{};
};

// The joint table of one run: entries 1..n (index 0 unused) and the allowed
// gap of every pair.
struct JointTable {
  std::int32_t node = -1;
  Vec axis{};
  float diameter = 0.0f;
  std::array<Entry, kJointMembers + 1> entry{};
  std::int32_t n = 0;
  std::array<std::array<float, kJointMembers + 1>, kJointMembers + 1> gap{};

  Entry& at(std::int32_t i) { return entry[static_cast<std::size_t>(i)]; }
  float& gap_of(std::int32_t i, std::int32_t j) {
    return gap[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  // The position of brace NUMBER (2..n), 0 when it is none of them.
  std::int32_t brace_position(std::int32_t number) {
    for (std::int32_t i = 2; i <= n; ++i)
      if (elemcmd::element_number(at(i).element) == number) return i;
    return 0;
  }
  void remove(std::int32_t i) {
    for (std::int32_t k = i; k < n; ++k) at(k) = at(k + 1);
    --n;
  }
};

enum class Read { Value, Alternative, Abort };

bool aborted() { return TRMNAT() != 0; }

// An integer with PROMPT; DEFLT offered unless NO_DEFAULT.
Read ask_integer(std::string_view prompt, std::int32_t deflt, bool no_default,
                 std::int32_t& value) {
  if (no_default) DEFOFF();
  NXTINT(value, deflt, prompt);
  return aborted() ? Read::Abort : Read::Value;
}

// An element number with the ELEMENT pick item on while it is asked.
Read ask_element(std::string_view prompt, std::int32_t deflt, bool no_default,
                 std::int32_t& value) {
  joint::pick(20, true);
  return ask_integer(prompt, deflt, no_default, value);
}

using List = elemcmd::AltList;
List fetch(std::int32_t code) { return elemcmd::fetch_list(code); }

void refuse(std::string_view text) {
  joint::say(text, 1);
  NEWTRY(1);
}

// Steps 2 and 3: the joint node and its chord; false after an abort.
bool ask_node_and_chord(JointTable& t, std::int32_t& chord) {
  std::int32_t default_chord = NONEPT();
  float default_diameter = 0.0f;
  for (;;) {
    joint::pick(10, true);
    std::int32_t number = 0;
    if (ask_integer("Node no", 0, true, number) == Read::Abort) return false;
    std::int32_t node = NONEPT();
    if (number >= 1) GIPNOD(number, node);
    if (node == NONEPT()) {
      refuse("No such node");
      continue;
    }
    SELCHO(node, default_chord, default_diameter);
    if (default_chord == NONEPT()) {
      refuse("No possible chord for this node");
      continue;
    }
    joint::pick(10, false);
    t.node = node;
    break;
  }
  default_diameter = joint::member_section(default_chord).diameter();
  for (;;) {
    std::int32_t number = 0;
    if (ask_element("Chord element", elemcmd::element_number(default_chord), false, number) ==
        Read::Abort)
      return false;
    const std::int32_t e = elemcmd::element_by_number(number);
    if (e == NONEPT()) {
      refuse("No such element");
      continue;
    }
    if (joint::end_at(e, t.node) == 0) {
      refuse("Element not connected to the node");
      continue;
    }
    const joint::MemberSection s = joint::member_section(e);
    if (s.section == NONEPT()) {
      refuse("Chord element must have section defined");
      continue;
    }
    if (!s.pipe) {
      refuse("Chord element must have pipe section");
      continue;
    }
    joint::pick(20, false);
    if (s.diameter() <= 0.99f * default_diameter)
      joint::say("NB: Default chord element has larger pipe dimension", 1);
    chord = e;
    t.diameter = s.diameter();
    return true;
  }
}

// Step 4 and 5: the pipe braces at the node by falling cosine.
void collect_braces(JointTable& t, std::int32_t chord) {
  t.axis = joint::direction_from(t.node, chord, "GAP");
  t.at(1) = Entry{};
  t.at(1).element = chord;
  t.at(1).placed = true;
  t.at(1).chosen = true;
  t.n = 1;
  std::int32_t no_section = 0, not_pipe = 0;
  std::int32_t count = 0;
  GNODID(t.node, 202, count);
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t e = NONEPT();
    GNODIP(t.node, i, 22, e);
    if (e == chord) continue;
    const joint::Ends ends = joint::ends_of(e);
    if (ends.n1 != t.node && ends.n2 != t.node) MSGSYS("GAP");
    const joint::MemberSection s = joint::member_section(e);
    if (s.section == NONEPT()) {
      ++no_section;
    } else if (!s.pipe) {
      ++not_pipe;
    } else if (ends.n2 != NONEPT() && t.n < kJointMembers) {
      ++t.n;
      t.at(t.n) = Entry{};
      t.at(t.n).element = e;
      t.at(t.n).cosine = joint::dot(t.axis, joint::direction_from(t.node, e, "GAP"));
    }
  }
  joint::report_left_out(no_section, not_pipe);
  for (std::int32_t i = 2; i <= t.n - 1; ++i)
    for (std::int32_t j = i + 1; j <= t.n; ++j)
      if (t.at(i).cosine < t.at(j).cosine) std::swap(t.at(i), t.at(j));
}

// Steps 6 and 7: the element continuing the chord is taken out, and so is
// every brace at the end of the order that lies along the chord line.
bool drop_aligned(JointTable& t, float parallel) {
  const List list = fetch(-901);
  for (;;) {
    ALTINT();
    std::int32_t deflt = list.deflt;
    const Entry& last = t.at(t.n);
    if (std::fabs(last.cosine) > 1.0f - parallel) {
      PUTINT(elemcmd::element_number(last.element));
      deflt = 0;
    }
    std::int32_t answer = -1;
    joint::pick(20, true);
    NXTALT(answer, deflt, list.title, list.alts, list.count);
    if (aborted()) return false;
    if (answer != 0) break;
    const std::int32_t number = GETINT();
    std::int32_t found = 0;
    for (std::int32_t i = t.n; i >= 2 && found == 0; --i)
      if (elemcmd::element_number(t.at(i).element) == number) found = i;
    if (found == 0) {
      refuse("Illegal element");
      continue;
    }
    t.remove(found);
    break;
  }
  joint::pick(20, false);
  while (t.n >= 2 && std::fabs(t.at(t.n).cosine) > 1.0f - parallel) --t.n;
  return true;
}

// Step 9: the default fixation, by positions in the table.
struct Fixation {
  std::int32_t alternative = 1;  // 1 FIXED-BRACE, 2 SYMMETRIC-ELEMENTS
  std::int32_t candidate = 0;
  std::int32_t partner = 0;      // the other member of the default pair, 0 none
};

Fixation default_fixation(JointTable& t) {
  Fixation f;
  std::int32_t k = 0;
  for (std::int32_t i = 2; i <= t.n && k == 0; ++i)
    if (t.at(i).cosine <= 0.0f) k = i;
  if (k == 0) {
    f.candidate = t.n;
    return f;
  }
  f.candidate = std::fabs(t.at(k).cosine) <= t.at(k - 1).cosine ? k : k - 1;
  const std::int32_t other = f.candidate == k ? k - 1 : k;
  f.partner = other >= 2 ? other : 0;
  f.alternative = std::fabs(t.at(f.candidate).cosine) < 0.2f || f.partner == 0 ? 1 : 2;
  return f;
}

std::int32_t number_at(JointTable& t, std::int32_t i) {
  return i >= 2 && i <= t.n ? elemcmd::element_number(t.at(i).element) : 0;
}

// A brace of the table not chosen yet: its position; 0 after an abort.
std::int32_t ask_free_brace(JointTable& t, std::string_view prompt, std::int32_t deflt,
                            bool no_default) {
  for (;;) {
    std::int32_t number = 0;
    if (ask_element(prompt, deflt, no_default, number) == Read::Abort) return 0;
    const std::int32_t i = t.brace_position(number);
    if (i == 0 || t.at(i).chosen) {
      refuse("Illegal choice of element");
      continue;
    }
    joint::pick(20, false);
    return i;
  }
}

// What the user fixed: the fixed brace, or the pair (earlier, later).
struct Fixed {
  std::int32_t brace = 0;
  std::int32_t first = 0;
  std::int32_t second = 0;
  bool pair() const { return first != 0; }
};

// Step 10; false after an abort or when no brace is left.
bool ask_fixation(JointTable& t, Fixation& f, Fixed& fixed) {
  const List list = fetch(-902);
  for (;;) {
    std::int32_t answer = 0;
    NXTALT(answer, f.alternative, list.title, list.alts, list.count);
    if (aborted()) return false;
    if (answer == 1) {
      const std::int32_t i = ask_free_brace(t, "Fixed brace", number_at(t, f.candidate),
                                            number_at(t, f.candidate) == 0);
      if (i == 0) return false;
      t.at(i).chosen = true;
      t.at(i).placed = true;
      fixed.brace = i;
      return true;
    }
    if (answer == 2) {
      const std::int32_t i = ask_free_brace(t, "First element", number_at(t, f.candidate),
                                            number_at(t, f.candidate) == 0);
      if (i == 0) return false;
      t.at(i).chosen = true;
      std::int32_t other = 0;
      if (f.partner != 0 && i == f.candidate) other = f.partner;
      if (f.partner != 0 && i == f.partner) other = f.candidate;
      for (;;) {
        std::int32_t number = 0;
        if (ask_element("Second element", number_at(t, other), number_at(t, other) == 0,
                        number) == Read::Abort)
          return false;
        const std::int32_t j = t.brace_position(number);
        if (j == 0 || t.at(j).chosen || (j != i - 1 && j != i + 1)) {
          refuse("Illegal choice of element");
          continue;
        }
        joint::pick(20, false);
        t.at(j).chosen = true;
        fixed.first = std::min(i, j);
        fixed.second = std::max(i, j);
        return true;
      }
    }
    // IGNORE-BRACE: the brace leaves the table; the defaults keep their
    // positions.
    for (;;) {
      std::int32_t number = 0;
      if (ask_element("Ignore brace", 0, true, number) == Read::Abort) return false;
      const std::int32_t i = t.brace_position(number);
      if (i == 0) {
        refuse("Illegal choice of element");
        continue;
      }
      joint::pick(20, false);
      t.remove(i);
      break;
    }
    if (t.n < 2) {
      joint::say("No braces at this node", 1);
      return false;
    }
    f.candidate = std::min(f.candidate, t.n);
    if (f.partner > t.n) f.partner = 0;
  }
}

// Step 11: further fixed braces and gaps of single pairs until END; false
// after an abort.
bool ask_additions(JointTable& t, const Fixation& f, const Fixed& fixed) {
  const List list = fetch(fixed.pair() ? -904 : -903);
  const std::int32_t fixed_alternative = fixed.pair() ? 0 : 1;
  const std::int32_t gap_alternative = fixed.pair() ? 1 : 2;
  for (;;) {
    std::int32_t answer = 0;
    NXTALT(answer, f.alternative, list.title, list.alts, list.count);
    if (aborted()) return false;
    if (answer == fixed_alternative) {
      const std::int32_t i = ask_free_brace(t, "fixed brace", 0, true);
      if (i == 0) return false;
      t.at(i).chosen = true;
      t.at(i).placed = true;
    } else if (answer == gap_alternative) {
      std::array<std::int32_t, 2> pair{};
      const std::string_view prompts[2] = {"first brace", "second brace"};
      for (std::size_t k = 0; k < 2; ++k) {
        for (;;) {
          std::int32_t number = 0;
          if (ask_element(prompts[k], 0, true, number) == Read::Abort) return false;
          pair[k] = t.brace_position(number);
          if (pair[k] == 0) {
            refuse("Illegal choice of element");
            continue;
          }
          joint::pick(20, false);
          break;
        }
      }
      float gap = 0.0f;
      NXTREA(gap, t.gap_of(pair[0], pair[1]), "Allowed gap");
      if (aborted()) return false;
      t.gap_of(pair[0], pair[1]) = gap;
      t.gap_of(pair[1], pair[0]) = gap;
    } else {
      return true;
    }
  }
}

void call_gap_routine(JointTable& t, std::int32_t placed, std::int32_t moved, std::int32_t option,
                      float sign) {
  Entry& a = t.at(placed);
  Entry& b = t.at(moved);
  gap_routine()(t.at(1).element, t.axis, a.element, a.curve,
                a.box, b.element, b.curve, b.box, t.gap_of(placed, moved), option, sign,
                t.diameter);
}

// Moves the brace at position I against every placed brace, then places it.
void place(JointTable& t, std::int32_t i, float sign) {
  if (t.at(i).placed) return;
  for (std::int32_t p = 2; p <= t.n; ++p)
    if (t.at(p).placed && p != i) call_gap_routine(t, p, i, 1, sign);
  t.at(i).placed = true;
}

// Step 12.
void compute(JointTable& t, const Fixed& fixed) {
  for (std::int32_t i = 1; i <= t.n; ++i) t.at(i).curve = NONEPT();
  std::int32_t down = 0, up = 0;
  if (fixed.pair()) {
    call_gap_routine(t, fixed.second, fixed.first, 2, 1.0f);
    t.at(fixed.first).placed = true;
    t.at(fixed.second).placed = true;
    down = fixed.first;
    up = fixed.second;
  } else {
    down = fixed.brace - 1;
    up = fixed.brace + 1;
  }
  for (std::int32_t i = down; i >= 2; --i) place(t, i, 1.0f);
  for (std::int32_t i = up; i <= t.n; ++i) place(t, i, -1.0f);
  for (std::int32_t i = 2; i <= t.n; ++i) UPDALI(t.at(i).element, 1);
  joint::redisplay();
  for (std::int32_t i = 1; i <= t.n; ++i)
    if (t.at(i).curve != NONEPT()) DELBSP(t.at(i).curve);
}

}  // namespace

namespace gap_testing {

void use_gap_routine(GapRoutine routine) { gap_routine() = routine != nullptr ? routine : GAPECC; }

}  // namespace gap_testing

void GAP() {
  const float parallel = joint::real_item(ctl::kTubeTolerance);
  const float default_gap = joint::real_item(ctl::kLegalGap);
  JointTable t;
  std::int32_t chord = NONEPT();
  if (!ask_node_and_chord(t, chord)) return;
  collect_braces(t, chord);
  if (t.n < 2) {
    joint::say("No braces at this node", 1);
    return;
  }
  if (!drop_aligned(t, parallel)) return;
  if (t.n < 2) {
    joint::say("No braces at this node", 1);
    return;
  }
  float gap = 0.0f;
  NXTREA(gap, default_gap, "Allowed gap");
  if (aborted()) return;
  for (auto& row : t.gap) row.fill(gap);

  Fixation f = default_fixation(t);
  Fixed fixed;
  if (!ask_fixation(t, f, fixed)) return;
  if (!ask_additions(t, f, fixed)) return;
  compute(t, fixed);
}

}  // namespace blm
