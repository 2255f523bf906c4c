// Node and element selection: one dialogue of turns, each turn one
// alternative (a number, GROUP, LINE, PLANE, ALL, SET and, for elements,
// BY-SECTION, BY-MATERIAL, CONNECTED-TO-NODE), marking hits in a tag digit.
//
// Invariants of the marks: the first turn that performs an alternative
// writes the digit of every record (1 hit, 0 miss), so an earlier selection
// on that digit is gone; later turns only write 1 on their hits, so turns
// add up. A selection that ends with no hit, or is aborted, leaves the digit
// 0 everywhere. The records are only walked, never changed otherwise.
#include <algorithm>
#include <array>
#include <cmath>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/dialog.h"
#include "modelling/sets/sets.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace {

using sel::aborted;
using sel::ask_int;
using sel::prompt_text;
using sel::refuse;
using sel::report;

constexpr std::int32_t kPickSet = 170;
constexpr std::string_view kBlankMode = "        ";
constexpr std::int32_t kMarked = 1;

// Alternatives by their position in the selection lists; MODE takes the
// same values, except that a number answer (position 0) is MODE 1.
enum Alternative : std::int32_t {
  kNumber = 1,
  kGroup = 2,
  kLine = 3,
  kPlane = 4,
  kAll = 5,
  kSet = 6,
  kBySection = 7,
  kByMaterial = 8,
  kConnected = 9,
};
constexpr std::int32_t kNo = 1;  // position of NO in the lists

// What the dialogue needs to know of the records it selects.
struct Records {
  std::int32_t dtype;        // data type of set members
  std::int32_t pick;         // pick class
  std::int32_t first_list;   // list of the first turn
  std::int32_t more_list;    // list of later turns
  std::int32_t last_alternative;
  std::int32_t none_defined, none_selected, undefined;  // messages
  std::int32_t first_prompt, last_prompt, step_prompt;  // GROUP
  bool counts_repeat;   // an undefined number's repeated prompt is a turn
  bool writes_mode;     // a number and ALL write MODE
  void (*first)(std::int32_t& record);
  void (*next)(std::int32_t record, std::int32_t& following);
  std::int32_t (*number)(std::int32_t record);
  void (*get)(std::int32_t record, std::int32_t digit, std::int32_t& value);
  void (*put)(std::int32_t record, std::int32_t digit, std::int32_t value);
  std::int32_t (*count)();
};

std::int32_t node_number(std::int32_t node) {
  std::array<std::int32_t, 3> key{};
  GNODKY(node, key);
  return key[2];
}

std::int32_t element_number(std::int32_t element) {
  std::int32_t kind = 0, n = 0;
  GELIDT(element, 203, kind);
  GELIDT(element, kind == 2 ? 206 : 204, n);
  return n;
}

std::int32_t node_count() {
  std::int32_t n = 0, entries = 0;
  NUMNOD(n, entries);
  return n;
}

std::int32_t element_count() {
  std::int32_t n = 0;
  NUMEL(n);
  return n;
}

const Records kNodes{.dtype = 10,
                     .pick = 10,
                     .first_list = -1002,
                     .more_list = -1007,
                     .last_alternative = kSet,
                     .none_defined = -305,
                     .none_selected = -306,
                     .undefined = -105,
                     .first_prompt = -6510,
                     .last_prompt = -6503,
                     .step_prompt = -6504,
                     .counts_repeat = true,
                     .writes_mode = true,
                     .first = GNDFST,
                     .next = GNDNXT,
                     .number = node_number,
                     .get = GNODTG,
                     .put = PNODTG,
                     .count = node_count};
const Records kElements{.dtype = 20,
                        .pick = 20,
                        .first_list = -1004,
                        .more_list = -1008,
                        .last_alternative = kConnected,
                        .none_defined = -302,
                        .none_selected = -303,
                        .undefined = -301,
                        .first_prompt = -6607,
                        .last_prompt = -6609,
                        .step_prompt = -6608,
                        .counts_repeat = false,
                        .writes_mode = false,
                        .first = GELFST,
                        .next = GELNXT,
                        .number = element_number,
                        .get = GELTG,
                        .put = PELTG,
                        .count = element_count};

template <class Fn>
void walk(const Records& r, Fn fn) {
  std::int32_t record = NONEPT();
  r.first(record);
  while (record != NONEPT()) {
    std::int32_t following = NONEPT();
    r.next(record, following);
    fn(record);
    record = following;
  }
}

// Writes VALUE into the digit unless it holds it already.
void set_digit(const Records& r, std::int32_t record, std::int32_t digit, std::int32_t value) {
  std::int32_t old = 0;
  r.get(record, digit, old);
  if (old != value) r.put(record, digit, value);
}

void clear_digit(const Records& r, std::int32_t digit) {
  walk(r, [&](std::int32_t record) { set_digit(r, record, digit, 0); });
}

void pick(std::int32_t cls, std::int32_t state) { program_seam().PCKSTA(cls, state); }

enum class Turn { Done, Retry, Abort, EndNow, EndAtSetName };

struct Dialogue {
  const Records& r;
  std::int32_t itag;
  std::int32_t& nsel;
  std::int32_t& mode;
  std::span<std::int32_t, 3> nodes;
  bool first = true;
  float tol = 0.0f;
  float ang = 0.0f;
  // The caller's two end nodes offered as defaults of LINE: given in the
  // first two words with -1 in the third when the dialogue began.
  bool offer = false;
  std::array<std::int32_t, 2> offered{};
  std::int32_t third = 0;  // the third word as the caller gave it

  // Marks the hits of one turn; returns their count.
  template <class Hit>
  std::int32_t mark(Hit hit) {
    std::int32_t hits = 0;
    walk(r, [&](std::int32_t record) {
      const bool h = hit(record);
      if (h) ++hits;
      if (h || first) set_digit(r, record, itag, h ? kMarked : 0);
    });
    return hits;
  }
};

// --- alternatives shared by nodes and elements --------------------------------------

Turn by_number(Dialogue& d) {
  const std::int32_t n = GETINT();
  std::int32_t found = NONEPT();
  std::int32_t record = NONEPT();
  d.r.first(record);
  while (record != NONEPT() && found == NONEPT()) {
    if (d.r.number(record) == n) found = record;
    d.r.next(record, record);
  }
  if (found == NONEPT()) {
    refuse(d.r.undefined, n);
    return Turn::Retry;
  }
  if (d.r.writes_mode) d.mode = kNumber;
  if (d.first)
    d.mark([&](std::int32_t rec) { return rec == found; });
  else
    set_digit(d.r, found, d.itag, kMarked);
  d.nsel += 1;
  return Turn::Done;
}

Turn by_group(Dialogue& d) {
  d.mode = kGroup;
  std::int32_t first = 0, last = 0, step = 1;
  for (;;) {
    if (!ask_int(prompt_text(d.r.first_prompt), first)) return Turn::Abort;
    if (!ask_int(prompt_text(d.r.last_prompt), last)) return Turn::Abort;
    pick(d.r.pick, 0);
    NXTINT(step, 1, prompt_text(d.r.step_prompt));
    pick(d.r.pick, 1);
    if (aborted()) return Turn::Abort;
    if (CHKGRP(first, last, step)) break;
    report(-102);
    NEWTRY(3);
  }
  d.nsel += d.mark([&](std::int32_t rec) {
    const std::int32_t n = d.r.number(rec);
    return n >= first && n <= last && (n - first) % step == 0;
  });
  return Turn::Done;
}

Turn all(Dialogue& d) {
  if (d.r.writes_mode) d.mode = kAll;
  d.nsel += d.mark([](std::int32_t) { return true; });
  return Turn::EndNow;
}

Turn by_set(Dialogue& d) {
  d.mode = kSet;
  pick(d.r.pick, 0);
  pick(kPickSet, 1);
  std::int32_t set = NONEPT(), len = 0;
  std::string name;
  const bool named = sel::ask_existing_set(-303, set, name, len);
  pick(kPickSet, 0);
  pick(d.r.pick, 1);
  if (!named) return aborted() ? Turn::Abort : Turn::EndAtSetName;
  if (d.first) clear_digit(d.r, d.itag);
  OPNSET(set);
  SELSET(set, d.r.dtype);
  for (;;) {
    std::int32_t isutp = 0, isuin = 0, dtype = 0, member = NONEPT();
    GNXSEL(set, isutp, isuin, dtype, member);
    if (member == NONEPT()) break;
    set_digit(d.r, member, d.itag, kMarked);
    d.nsel += 1;
  }
  CLSSET(set);
  return Turn::Done;
}

// --- node geometry ------------------------------------------------------------------

// Asks node numbers with PROMPT(k) into d.nodes[k] and their coordinates,
// each undefined number asked again; OFFER(k) is the default node
// (NONEPT: none). False after an abort.
template <class Prompt, class Offer>
bool ask_nodes(Dialogue& d, std::int32_t count, Prompt prompt, Offer offer, std::array<float, 3>* xyz) {
  for (std::int32_t k = 0; k < count;) {
    std::int32_t n = 0;
    const std::int32_t deflt = offer(k);
    if (deflt == NONEPT()) {
      if (!ask_int(prompt(k), n)) return false;
    } else {
      NXTINT(n, node_number(deflt), prompt(k));
      if (aborted()) return false;
    }
    std::int32_t node = NONEPT();
    GIPNOD(n, node);
    if (node == NONEPT()) {
      refuse(-105, n);
      continue;
    }
    d.nodes[static_cast<std::size_t>(k)] = node;
    GNODXZ(node, xyz[k]);
    ++k;
  }
  return true;
}

std::array<float, 3> coordinates(std::int32_t node) {
  std::array<float, 3> xyz{};
  GNODXZ(node, xyz);
  return xyz;
}

Turn node_line(Dialogue& d) {
  d.mode = kLine;
  std::array<float, 3> end[2];
  float length = 0.0f;
  for (;;) {
    const auto prompt = [](std::int32_t k) { return prompt_text(k == 0 ? -6604 : -6605); };
    const auto offer = [&](std::int32_t k) {
      return d.offer ? d.offered[static_cast<std::size_t>(k)] : NONEPT();
    };
    if (!ask_nodes(d, 2, prompt, offer, end)) return Turn::Abort;
    length = VECDST(3, end[0].data(), end[1].data());
    if (length > d.tol) break;
    report(-203);
    NEWTRY(2);
  }
  // The segment between the end nodes, lengthened by the tolerance at
  // each end.
  const float reach = d.tol / length;
  d.nsel += d.mark([&](std::int32_t node) {
    const std::array<float, 3> x = coordinates(node);
    float foot[3], distance = 0.0f, t = 0.0f;
    PRJLIN(x.data(), end[0].data(), end[1].data(), 3, foot, distance, t);
    return distance <= d.tol && t >= -reach && t <= 1.0f + reach;
  });
  return Turn::Done;
}

Turn node_plane(Dialogue& d) {
  d.mode = kPlane;
  const float sine = std::fabs(std::sin(d.ang * 6.28318531f / 360.0f));
  float plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (;;) {
    std::array<float, 3> corner[3];
    const auto prompt = [](std::int32_t k) { return sel::prompt_with(-6520, k + 1); };
    const auto none = [](std::int32_t) { return NONEPT(); };
    if (!ask_nodes(d, 3, prompt, none, corner)) return Turn::Abort;
    std::int32_t status = 0;
    PLN3PT(corner[0].data(), corner[1].data(), corner[2].data(), d.tol, sine, status, plane);
    // With a zero angle tolerance collinear nodes pass the sine test with
    // a zero normal, which spans no plane either.
    const float normal = VECLEN(3, plane);
    if (status == 1 && normal > 0.0f && std::isfinite(normal)) break;
    report(-304);
    NEWTRY(3);
  }
  d.nsel += d.mark([&](std::int32_t node) {
    const std::array<float, 3> x = coordinates(node);
    float foot[3], distance = 0.0f;
    std::int32_t side = 0;
    PRJPLN(x.data(), plane, 3, foot, distance, side);
    return distance <= d.tol;
  });
  return Turn::Done;
}

// --- element alternatives -------------------------------------------------------------

std::int32_t node_digit(std::int32_t node, std::int32_t digit) {
  std::int32_t value = 0;
  GNODTG(node, digit, value);
  return value;
}

// How many nodes ELEMENT has, and how many of them carry the mark in DIGIT.
struct NodeMarks {
  std::int32_t nodes = 0;
  std::int32_t marked = 0;
};

NodeMarks node_marks(std::int32_t element, std::int32_t digit) {
  NodeMarks m;
  std::int32_t kind = 0;
  GELIDT(element, 203, kind);
  if (kind != 2) return m;  // only kind-2 elements have node lists
  std::array<std::int32_t, 64> nodes{};
  GELBIP(element, static_cast<std::int32_t>(nodes.size()), nodes.data(), m.nodes);
  m.nodes = std::min(m.nodes, static_cast<std::int32_t>(nodes.size()));
  for (std::int32_t k = 0; k < m.nodes; ++k)
    if (node_digit(nodes[static_cast<std::size_t>(k)], digit) == kMarked) ++m.marked;
  return m;
}

// LINE, PLANE (MODE 3, 4) and CONNECTED-TO-NODE (MODE 0, interactive): a
// node selection on the same digit, then the elements whose nodes all lie
// in it (ALL_NODES) or that touch it.
Turn by_nodes(Dialogue& d, std::int32_t alternative, std::int32_t node_mode, bool all_nodes) {
  d.mode = alternative;
  pick(d.r.pick, 0);
  std::int32_t count = 0, status = 0;
  // The node dialogue offers the end nodes of LINE only when this one was
  // given them, not the nodes that an earlier turn left in the words.
  if (alternative == kLine) {
    if (d.offer) {
      d.nodes[0] = d.offered[0];
      d.nodes[1] = d.offered[1];
      d.nodes[2] = -1;
    } else {
      d.nodes[2] = 0;
    }
  }
  SELNOD(d.itag, count, node_mode, d.nodes, status);
  if (alternative == kLine) d.nodes[2] = d.third;
  // The node selection cleared the selection mode on its way out.
  upper_seam().SELMOD(1, kBlankMode, kBlankMode);
  pick(d.r.pick, 1);
  if (status == 2) return Turn::Abort;
  d.nsel += d.mark([&](std::int32_t element) {
    const NodeMarks m = node_marks(element, d.itag);
    return all_nodes ? m.nodes > 0 && m.marked == m.nodes : m.marked > 0;
  });
  return Turn::Done;
}

// BY-SECTION (the section at the element's first node) and BY-MATERIAL.
Turn by_property(Dialogue& d, bool section) {
  d.mode = section ? kBySection : kByMaterial;
  std::int32_t property = NONEPT();
  for (;;) {
    pick(d.r.pick, 0);
    std::int32_t n = 0;
    const bool ok = ask_int(prompt_text(section ? -6733 : -6802), n);
    pick(d.r.pick, 1);
    if (!ok) return Turn::Abort;
    if (section)
      GIPSCT(n, property);
    else
      GIPMAT(n, property);
    if (property != NONEPT()) break;
    refuse(section ? -708 : -706, n);
  }
  d.nsel += d.mark([&](std::int32_t element) {
    std::int32_t held = NONEPT();
    if (section)
      GELIP(element, 1, 8, held);
    else
      GELIP(element, 0, 7, held);
    return held == property;
  });
  return Turn::Done;
}

Turn perform(Dialogue& d, std::int32_t alternative) {
  const bool nodes = &d.r == &kNodes;
  switch (alternative) {
    case kNumber: return by_number(d);
    case kGroup: return by_group(d);
    case kLine: return nodes ? node_line(d) : by_nodes(d, kLine, kLine, true);
    case kPlane: return nodes ? node_plane(d) : by_nodes(d, kPlane, kPlane, true);
    case kAll: return all(d);
    case kSet: return by_set(d);
    case kBySection: return by_property(d, true);
    case kByMaterial: return by_property(d, false);
    case kConnected: return by_nodes(d, kConnected, 0, false);
    default: return Turn::Done;
  }
}

// The dialogue of SELNOD and SELELM.
void select(const Records& r, std::int32_t itag, std::int32_t& nsel, std::int32_t& mode,
            std::span<std::int32_t, 3> nodes, std::int32_t& istat) {
  pick(r.pick, 1);
  upper_seam().SELMOD(1, kBlankMode, kBlankMode);
  Dialogue d{r, itag, nsel, mode, nodes};
  d.third = nodes[2];
  d.offer = nodes[2] == -1 && nodes[0] != NONEPT() && nodes[1] != NONEPT();
  d.offered = {nodes[0], nodes[1]};
  GETR(ctl::kCoordinateTolerance, d.tol);
  GETR(ctl::kAngleTolerance, d.ang);
  const std::int32_t total = r.count();
  nsel = 0;
  // What ended before the command is saved before the marks change the
  // model: a run killed at the questions below loses this command only.
  selection_starts();

  // 1 normal end, 2 abort; the MODE 6 rule applies only after prompts.
  const auto finish = [&](std::int32_t how, std::int32_t prompts) {
    if (how == 2) nsel = 0;
    istat = how;
    if (how == 1 && prompts >= 3) mode = kSet;
    if (nsel < 1 && total > 0) {
      clear_digit(r, itag);
      report(r.none_selected);
    }
  };
  const auto close = [&]() {
    pick(r.pick, 0);
    pick(kPickSet, 0);
    upper_seam().SELMOD(0, kBlankMode, kBlankMode);
  };

  if (total == 0) {
    report(r.none_defined);
    istat = 2;
    return close();
  }

  // A preset MODE performs its alternative once without asking; asking
  // starts only when that needs a new answer.
  const bool preset = mode >= 1 && mode <= r.last_alternative;
  std::int32_t pending = preset ? mode : 0;
  std::int32_t prompts = 0;
  bool count_prompt = true;
  for (;;) {
    std::int32_t alternative = pending;
    pending = 0;
    if (alternative == 0) {
      if (count_prompt) ++prompts;
      count_prompt = true;
      ALTINT();
      std::int32_t choice = 0;
      const bool answered = d.first ? sel::ask_list(r.first_list, choice, 0)
                                    : sel::ask_list(r.more_list, choice);
      if (!answered) {
        finish(2, prompts);
        break;
      }
      if (DEFTKN() == 1 || choice == kNo) {
        finish(1, prompts);
        break;
      }
      alternative = choice == 0 ? kNumber : choice;
    }
    const Turn t = perform(d, alternative);
    if (t == Turn::Abort) {
      finish(2, prompts);
      break;
    }
    if (t == Turn::EndNow) {
      finish(1, 0);
      break;
    }
    if (t == Turn::EndAtSetName) {
      // END at the set name ends the selection with what earlier turns
      // chose, without the closing report.
      if (nsel < 1) clear_digit(r, itag);
      istat = 1;
      break;
    }
    if (t == Turn::Retry) {
      count_prompt = r.counts_repeat;
      continue;
    }
    d.first = false;
    if (preset) {
      finish(1, prompts);
      break;
    }
  }
  close();
}

}  // namespace

bool CHKGRP(std::int32_t FIRST, std::int32_t LAST, std::int32_t STEP) {
  return FIRST > 0 && LAST > 0 && STEP > 0 && FIRST < LAST && (LAST - FIRST) % STEP == 0;
}

void SELNOD(std::int32_t ITAG, std::int32_t& NSEL, std::int32_t& MODE,
            std::span<std::int32_t, 3> NODES, std::int32_t& ISTAT) {
  select(kNodes, ITAG, NSEL, MODE, NODES, ISTAT);
}

void SELELM(std::int32_t ITAG, std::int32_t& NSEL, std::int32_t& MODE,
            std::span<std::int32_t, 3> NODES, std::int32_t& ISTAT) {
  select(kElements, ITAG, NSEL, MODE, NODES, ISTAT);
}

}  // namespace blm
