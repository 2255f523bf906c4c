// The COPY command and its geometry helpers.
//
// Phases, each finished before the next starts: the source (nodes and
// elements marked in tag digit 1) and the six points; the target node and
// element lists (existing items the copies may merge with); the
// transformation; the node phase; the element phase. A numbering failure in
// a phase removes everything that phase created and asks for another
// increment, so a copy never stands half numbered by two increments.
//
// Copy links: node attribute 4 of a source node holds its copy (new or
// merged), element attribute 12 (index 1) of a source element its new
// element, or 0 when the element was found in the target plane already.
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/copy.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/elements/element_commands.h"
#include "modelling/elements/geometry.h"
#include "modelling/nodes/nodes.h"
#include "modelling/sets/sets.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using namespace elemcmd;

// add() in build_targets refuses the 1001st node and element 2001 is refused in the same way;
// either refusal ends the command before anything is created.
constexpr std::int32_t kMaxTargetNodes = 1000;
constexpr std::int32_t kMaxTargetElements = 2000;

using Vec3 = std::array<float, 3>;

Vec3 position(std::int32_t node) {
  Vec3 x{};
  node_xyz(node, x.data());
  return x;
}

// The square is compared with a squared tolerance, which saves the root; callers must square their
// limit too.
float squared_distance(const float* a, const float* b) {
  float s = 0.0f;
  for (std::int32_t i = 0; i < 3; ++i) {
    const float d = a[i] - b[i];
    s = s + d * d;
  }
  return s;
}

// Y := T x + t (POINT) or T x (a direction).
Vec3 transformed(const float* t, const float* x, bool point) {
  Vec3 y{};
  for (std::int32_t i = 0; i < 3; ++i) {
    // T is stored by columns: the factor of x[j] in row i is t[i + 3 * j], and t[9] to t[11] hold
    // the translation. A direction leaves the translation out, so it is turned but not shifted.
    float s = point ? t[9 + i] : 0.0f;
    for (std::int32_t j = 0; j < 3; ++j) s = s + t[i + 3 * j] * x[j];
    y[static_cast<std::size_t>(i)] = s;
  }
  return y;
}

// Marked elements of other types are passed over by element_phase without a message, though they
// still count in marked_elements.
bool copied_type(std::int32_t type) {
  return type == 10 || type == 15 || type == 16 || type == 17 || type == 45;
}

// The values are the 1-based answers of the list in copy_command, which casts the answer straight
// to this type.
enum class Way { Plane = 1, Line = 2, Set = 3 };

// The state of one COPY command, filled phase by phase: the points and marks first, then the
// target lists, then T, then what was created.
struct CopyRun {
  float tol = 0.0f;
  float angle = 0.0f;
  // Taken before any node is made; element_phase compares sequence numbers with it to tell merged
  // copies from new ones.
  std::int32_t nodes_at_start = 0;
  std::int32_t elements_at_start = 0;
  Way way = Way::Line;
  // P holds three source points as x, y, z triples and Q the three points they go to, in the same
  // order; T is the map from P to Q.
  std::array<float, 9> p{};
  std::array<float, 9> q{};
  std::array<float, 12> t{};
  // Filled only for Way::Set; the other ways leave it at zero and work from Q.
  Vec3 delta{};
  // Counts marked elements of every type. Below 1, both the target element list and the element
  // phase are skipped.
  std::int32_t marked_elements = 0;
  std::vector<std::int32_t> target_nodes;
  std::vector<std::pair<std::int32_t, std::int32_t>> target_elements;
  // Kept in order of creation, because undo_nodes deletes from the back.
  std::vector<std::int32_t> new_nodes;
  std::vector<std::int32_t> new_elements;
};

// The header line shown above the next question: "SELECT <way> <which>".
void show_header(std::string_view way, std::int32_t which) {
  MSGPUT(prompt_text(-6615));
  MSGTXT(way);
  MSGINT(which);
  std::string line(80, ' ');
  std::int32_t len = 0;
  MSGGET(line, len);
  PUTLIN(line);
}

// Both copy phases find their source by tag digit 1 alone, so a mark left over from an earlier
// selection would be copied along with the set.
void clear_marks() {
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) PNODTG(node, 1, 0);
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) PELTG(element, 1, 0);
}

// SET: the members of a named set marked (elements with their nodes), and
// the points of a translation by the delta. False when the command ends.
bool source_from_set(CopyRun& run) {
  std::int32_t set = NONEPT();
  for (;;) {
    std::string name(8, ' ');
    std::int32_t len = 0;
    std::int32_t wildcard = 0;
    pick(170, 1);
    INPSNM(-303, 1, name, len, wildcard);
    pick(170, 0);
    // An empty name is the normal way out of the question; picking has already been switched off
    // at this point.
    if (len == 0 || aborted()) return false;
    std::int32_t named = NONEPT();
    std::int32_t k = 0;
    GPENAM(name, std::min<std::int32_t>(len, 8), named, k);
    std::int32_t kind = 0;
    if (named != NONEPT()) GNAMP(named, kind, set);
    // The name must exist and also belong to an item of kind 170. A name used by another kind of
    // item gets the same message and a new question.
    if (named != NONEPT() && kind == 170) break;
    MSGPUT("SET $$$$$$$$ does not exist. Please give a new name");
    MSGTXT(name);
    MSGUSE(1);
    NEWTRY(1);
  }
  // The marks are wiped only once a valid set is known, so leaving the name question keeps the
  // earlier marks.
  clear_marks();
  OPNSET(set);
  std::int32_t isutp = 0, isuin = 0, dtype = 0, member = NONEPT();
  SELSET(set, 10);
  for (GNXSEL(set, isutp, isuin, dtype, member); member != NONEPT();
       GNXSEL(set, isutp, isuin, dtype, member))
    PNODTG(member, 1, 1);
  SELSET(set, 20);
  for (GNXSEL(set, isutp, isuin, dtype, member); member != NONEPT();
       GNXSEL(set, isutp, isuin, dtype, member)) {
    PELTG(member, 1, 1);
    ++run.marked_elements;
    std::array<std::int32_t, 20> ends{};
    std::int32_t nnodes = 0;
    GELBIP(member, 20, ends.data(), nnodes);
    // The end nodes are marked even when the set does not list them: node_phase gives only marked
    // nodes a copy link, and element_phase needs that link for both ends.
    for (std::int32_t i = 0; i < nnodes; ++i)
      if (ends[static_cast<std::size_t>(i)] != NONEPT()) PNODTG(ends[static_cast<std::size_t>(i)], 1, 1);
  }
  CLSSET(set);
  static constexpr const char* kAxes[3] = {"X", "Y", "Z"};
  const std::string prompt = prompt_text(-6538);
  for (std::int32_t i = 0; i < 3; ++i) {
    MSGPUT(prompt);
    MSGTXT(kAxes[i]);
    std::string text(40, ' ');
    std::int32_t len = 0;
    MSGGET(text, len);
    NXTREA(run.delta[static_cast<std::size_t>(i)], 0.0f, text);
    if (aborted()) return false;
  }
  // For a pure shift any three points not on one line will do. With delta (5, 0, 2) the points of
  // Q are (5, 0, 2), (105, 0, 2) and (5, 100, 2), and TRF3PT gets the identity with translation
  // (5, 0, 2).
  run.p = {0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f};
  for (std::size_t i = 0; i < 9; ++i) run.q[i] = run.p[i] + run.delta[i % 3];
  return true;
}

// PLANE or LINE: the source by element selection (the defining nodes give
// P), the target by three (two) nodes typed (Q). False when the command
// ends.
bool source_from_selection(CopyRun& run, std::string_view way_name) {
  // A line is given by two nodes; its third point is made further down by PRPPNT, since TRF3PT
  // needs three.
  const std::int32_t count = run.way == Way::Plane ? 3 : 2;
  std::int32_t nsel = 0;
  std::int32_t mode = run.way == Way::Plane ? 4 : 3;
  std::int32_t istat = 0;
  std::array<std::int32_t, 3> defining = {NONEPT(), NONEPT(), NONEPT()};
  SELELM(1, nsel, mode, defining, istat);
  if (aborted() || istat == 2) return false;
  std::int32_t element = NONEPT();
  // The count is read back from the tag marks, as these are what the later phases go by.
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
    std::int32_t mark = 0;
    GELTG(element, 1, mark);
    if (mark == 1) ++run.marked_elements;
  }
  show_header(way_name, 2);
  pick(10, 1);
  const std::string prompt = prompt_text(-6520);
  for (std::int32_t i = 0; i < count; ++i) {
    // An unknown node number is refused and the same point asked again; only an abort leaves the
    // loop early.
    for (;;) {
      std::int32_t number = 0;
      DEFOFF();
      NXTINT(number, 0, filled(prompt, i + 1));
      if (aborted()) return false;
      std::int32_t node = NONEPT();
      GIPNOD(number, node);
      if (node != NONEPT()) {
        node_xyz(node, &run.q[static_cast<std::size_t>(3 * i)]);
        break;
      }
      refuse(-105, number);
      NEWTRY(1);
    }
    // The i-th typed node is paired with the i-th defining node, so the order of typing decides
    // how the copy lies. Typing the two nodes of a line the other way round turns the copy end for
    // end.
    node_xyz(defining[static_cast<std::size_t>(i)], &run.p[static_cast<std::size_t>(3 * i)]);
  }
  pick(10, 0);
  const float* p = run.p.data();
  const float* q = run.q.data();
  // TRF3PT would also accept triangles of different shape and distort the copy, so all three sides
  // must agree within the tolerance. Lines are not compared: a source line of length 10 put on a
  // target of length 20 is stretched to double length.
  if (run.way == Way::Plane) {
    static constexpr std::int32_t kSides[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& side : kSides) {
      const float lp = VECDST(3, p + 3 * side[0], p + 3 * side[1]);
      const float lq = VECDST(3, q + 3 * side[0], q + 3 * side[1]);
      if (std::fabs(lp - lq) > run.tol) {
        refuse(-307);
        return false;
      }
    }
  } else {
    PRPPNT(p, p + 3, run.p.data() + 6);
    PRPPNT(q, q + 3, run.q.data() + 6);
  }
  std::int32_t status = 0;
  float plane[4];
  // Checks that the target points span a plane; only status 1 passes. The plane itself is dropped
  // here and build_targets computes it again from the same Q.
  PLN3PT(q, q + 3, q + 6, run.tol, run.angle, status, plane);
  if (status != 1) {
    refuse(-304);
    return false;
  }
  return true;
}

// The existing nodes a copy may merge with, and the existing elements
// between them. False (after the message) when the command ends.
bool build_targets(CopyRun& run) {
  const float* q = run.q.data();
  // Returns false only after the refusal when the list is full, so a caller can write "near enough
  // and not added" as its condition for ending.
  auto add = [&](std::int32_t node) {
    if (static_cast<std::int32_t>(run.target_nodes.size()) == kMaxTargetNodes) {
      refuse(-308);
      return false;
    }
    run.target_nodes.push_back(node);
    return true;
  };
  std::int32_t node = NONEPT();
  if (run.way == Way::Line) {
    if (squared_distance(q, q + 3) <= run.tol * run.tol) {
      refuse(-310);
      return false;
    }
    // Every node of the model is tried, marked ones included; the distance d alone decides.
    for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
      const Vec3 x = position(node);
      float foot[3];
      float d = 0.0f;
      float t = 0.0f;
      PRJLIN(x.data(), q, q + 3, 3, foot, d, t);
      if (d <= run.tol && !add(node)) return false;
    }
  } else if (run.way == Way::Plane) {
    std::int32_t status = 0;
    float plane[4];
    PLN3PT(q, q + 3, q + 6, run.tol, run.angle, status, plane);
    for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
      const Vec3 x = position(node);
      float foot[3];
      float d = 0.0f;
      std::int32_t side = 0;
      PRJPLN(x.data(), plane, 3, foot, d, side);
      if (d <= run.tol && !add(node)) return false;
    }
  } else {
    // T does not exist yet at this point, so the image is formed with the delta. A marked node at
    // (1, 0, 0) with delta (5, 0, 2) is looked for at (6, 0, 2).
    for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
      std::int32_t mark = 0;
      GNODTG(node, 1, mark);
      if (mark != 1) continue;
      Vec3 x = position(node);
      for (std::size_t i = 0; i < 3; ++i) x[i] = x[i] + run.delta[i];
      std::int32_t near = NONEPT();
      NEANOD(x.data(), near, run.tol);
      // Two source nodes may enter the same target twice. That does no harm to the search in
      // node_phase, which stops at the first match, but each entry counts towards the limit.
      if (near != NONEPT() && !add(near)) return false;
    }
  }
  if (run.marked_elements < 1) return true;
  auto listed = [&](std::int32_t n) {
    for (std::int32_t t : run.target_nodes)
      if (t == n) return true;
    return false;
  };
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
    std::array<std::int32_t, 20> ends{};
    std::int32_t nnodes = 0;
    GELBIP(element, 20, ends.data(), nnodes);
    // Only the first two nodes are tested, and both must be in the target list; elements with
    // fewer than two nodes can never match.
    if (nnodes < 2 || !listed(ends[0]) || !listed(ends[1])) continue;
    if (static_cast<std::int32_t>(run.target_elements.size()) == kMaxTargetElements) {
      refuse(-309);
      return false;
    }
    // The pair keeps the direction of the element: (5, 6) does not match a copy running from 6 to
    // 5. The element type is not kept, so it plays no part in the match.
    run.target_elements.emplace_back(ends[0], ends[1]);
  }
  return true;
}

// An increment: 100 under automatic numbering, else asked (PROMPT). False
// after an abort.
bool ask_increment(bool automatic, std::int32_t prompt, std::int32_t& increment) {
  if (automatic) {
    increment = 100;
    return true;
  }
  DEFOFF();
  NXTINT(increment, 0, prompt_text(prompt));
  return !aborted();
}

// After an automatic increment: the message, and the increment put into the
// command input so that the log replays with it.
void report_automatic(std::int32_t message, std::int32_t increment) {
  refuse(message, increment);
  std::string text(24, ' ');
  std::int32_t len = 0;
  INTTXT(increment, "L", text, 24, len);
  INSTXT(text);
}

// NumberingFailed makes numbered_phase undo the phase and ask again. End stops the whole command
// without calling the undo.
enum class Outcome { Done, NumberingFailed, End };

// Gives each marked node a copy: the first listed target within the tolerance of its image, or
// else a new node numbered with the increment. The copy is stored as a link on the source node,
// which is how element_phase later finds its ends.
Outcome node_phase(CopyRun& run, std::int32_t increment) {
  const float size = real_parameter(ctl::kNodeSymbolSize);
  const std::int64_t highest = highest_number();
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
    std::int32_t mark = 0;
    GNODTG(node, 1, mark);
    if (mark != 1) continue;
    const Vec3 x = position(node);
    const Vec3 image = transformed(run.t.data(), x.data(), true);
    std::int32_t copy = NONEPT();
    // The first match in list order wins, not the nearest one. The distance is tested anew because
    // the list only says that a node lies on the target, not which source node it suits.
    for (std::int32_t target : run.target_nodes) {
      const Vec3 y = position(target);
      if (VECDST(3, image.data(), y.data()) <= run.tol) {
        copy = target;
        break;
      }
    }
    if (copy == NONEPT()) {
      // The sum is formed in 64 bits so that a large increment cannot wrap round. It is then
      // clamped: node 5 with increment -20 gives -15 and becomes 0, and a sum above the highest
      // number becomes highest + 1, for CHNDNO to judge.
      const std::int64_t wide = std::int64_t{node_number(node)} + increment;
      const std::int32_t number = wide < 0 ? 0 : wide > highest ? static_cast<std::int32_t>(highest + 1)
                                                                : static_cast<std::int32_t>(wide);
      std::int32_t existing = NONEPT();
      if (CHNDNO(number, 0, 0, existing) != 0) return Outcome::NumberingFailed;
      std::int32_t status = 0;
      NEWNDN(number, std::span<const float, 3>(image.data(), 3), copy, status);
      if (status != 0) return Outcome::End;
      run.new_nodes.push_back(copy);
      CommandState& state = command_state();
      // Raised but never lowered here: after number 105 the next one is at least 106.
      if (state.next_node < number + 1) state.next_node = number + 1;
      upper_seam().HILNOD(copy, size);
    }
    // Written for merged nodes as well as new ones. After a numbering failure the next attempt
    // writes the link again for each marked node it reaches.
    PNODIP(node, 0, 4, copy);
  }
  return Outcome::Done;
}

// Removes the nodes this command created, the last created first.
void undo_nodes(CopyRun& run) {
  for (auto it = run.new_nodes.rbegin(); it != run.new_nodes.rend(); ++it) {
    std::int32_t status = 0;
    DELNOD(*it, status);
    REMALS(*it, 10);
  }
  // Emptied so that the next attempt starts afresh and the closing message counts only nodes that
  // still exist.
  run.new_nodes.clear();
}

// Copies the eccentricity (code 9) or hinge (code 10) at end K of SOURCE to
// the same end of ELEMENT as a new record numbered after the last one.
bool copy_end_record(const CopyRun& run, std::int32_t source, std::int32_t element, std::int32_t k,
                     std::int32_t code, std::vector<std::pair<std::int32_t, std::int32_t>>& made) {
  std::int32_t record = NONEPT();
  GELIP(source, k, code, record);
  // No record at this end is the usual case and counts as success.
  if (record == NONEPT()) return true;
  std::int32_t count = 0;
  std::int32_t last = NONEPT();
  std::int32_t number = 0;
  std::int32_t int1 = 0, int2 = 0, link = NONEPT();
  std::array<float, 6> values{};
  std::int32_t made_record = NONEPT();
  std::int32_t status = 0;
  if (code == 9) {
    NUMECC(count);
    GSQECC(count, last);
    GECCP(last, number, int1, int2, link, values);
    // The next number must be taken before the second GECCP call, which overwrites number with
    // that of the source record. The hinge branch keeps the same order.
    const std::int32_t next = number + 1;
    GECCP(record, number, int1, int2, link, values);
    // Both vectors of an eccentricity are directions relative to the node, so they are turned with
    // T but not shifted.
    const Vec3 offset = transformed(run.t.data(), values.data(), false);
    const Vec3 second = transformed(run.t.data(), values.data() + 3, false);
    for (std::size_t i = 0; i < 3; ++i) {
      values[i] = offset[i];
      values[i + 3] = second[i];
    }
    // The new element takes the place of int2, while int1 and link pass over unchanged. The hinge
    // branch passes all of them on, and its values are not turned.
    NEWECC(next, int1, element, link, values, made_record, status);
  } else {
    NUMHNG(count);
    GSQHNG(count, last);
    GHNGP(last, number, int1, int2, link, values);
    const std::int32_t next = number + 1;
    GHNGP(record, number, int1, int2, link, values);
    NEWHNG(next, int1, int2, link, values, made_record, status);
  }
  if (status != 0) return false;
  // The code is kept with the record because undo_elements needs it to choose between DELECC and
  // DELHNG.
  made.emplace_back(code, made_record);
  PELIP(element, k, code, made_record);
  return true;
}

// Holds what undo_elements needs: the type and nodes to take back the UPDNBC calls, and the end
// records made for this element alone.
struct NewElement {
  std::int32_t element = NONEPT();
  std::int32_t type = 0;
  std::vector<std::int32_t> nodes;
  std::vector<std::pair<std::int32_t, std::int32_t>> records;  // (code, record)
};

// Rebuilds each marked element between the copies of its end nodes. It relies on the links of a
// finished node phase. Each element is entered in the made list as soon as it exists, so that a
// numbering failure on a later one can take it back.
Outcome element_phase(CopyRun& run, std::int32_t increment, std::vector<NewElement>& made) {
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
    std::int32_t mark = 0;
    GELTG(element, 1, mark);
    const std::int32_t type = element_type(element);
    if (mark != 1 || !copied_type(type)) continue;
    std::array<std::int32_t, 2> ends{NONEPT(), NONEPT()};
    std::int32_t nnodes = 0;
    GELBIP(element, 2, ends.data(), nnodes);
    std::array<std::int32_t, 2> copies{NONEPT(), NONEPT()};
    bool all_old = true;
    for (std::int32_t k = 0; k < nnodes; ++k) {
      GNODIP(ends[static_cast<std::size_t>(k)], 0, 4, copies[static_cast<std::size_t>(k)]);
      std::int32_t sequence = 0;
      GNODID(copies[static_cast<std::size_t>(k)], 201, sequence);
      // A sequence number above the count at the start means a node made by this command. With 40
      // nodes at the start, a copy with sequence 41 is new and one with 40 was merged.
      if (sequence > run.nodes_at_start) all_old = false;
    }
    // An element already in the target plane can only join nodes that were there before, so one
    // new end saves the search. Line and set copies skip this test and make the element in any
    // case.
    if (run.way == Way::Plane && all_old && nnodes == 2) {
      bool there = false;
      for (const auto& pair : run.target_elements)
        if (pair.first == copies[0] && pair.second == copies[1]) there = true;
      if (there) {
        PELIP(element, 1, 12, 0);
        continue;
      }
    }
    // Widened and clamped in the same way as the node numbers in node_phase.
    const std::int64_t wide = std::int64_t{element_number(element)} + increment;
    const std::int64_t highest = highest_element_number();
    const std::int32_t number = wide < 0 ? 0 : wide > highest ? static_cast<std::int32_t>(highest + 1)
                                                              : static_cast<std::int32_t>(wide);
    if (CHELNO(number, 0, 0) != 0) return Outcome::NumberingFailed;
    // The boundary records of the end nodes are brought up to date before the element is made,
    // with 0 as third argument; undo_elements passes 1 to reverse this.
    for (std::int32_t k = 0; k < nnodes; ++k) {
      std::int32_t flag = 0;
      std::int32_t status = 0;
      UPDNBC(copies[static_cast<std::size_t>(k)], type, 0, flag, status);
      if (flag != 0 || status != 0) return Outcome::End;
    }
    NewElement fresh;
    fresh.type = type;
    fresh.nodes.assign(copies.begin(), copies.begin() + nnodes);
    std::int32_t status = 0;
    NEWELB(type, number, 1, copies.data(), nnodes, fresh.element, status);
    if (status != 0) return Outcome::End;
    made.push_back(fresh);
    // From here on the entry in the list must be used, not fresh: push_back stored a copy, and
    // records added to fresh would be unknown to the undo. The reference holds only until the next
    // push_back.
    NewElement& added = made.back();
    raise_next_element(number);
    std::int32_t material = NONEPT();
    GELIP(element, 0, 7, material);
    // Material and, further down, section are shared: the new element points to the same record as
    // its source. Eccentricities and hinges get records of their own.
    if (material != NONEPT()) PELIP(added.element, 0, 7, material);
    for (std::int32_t k = 1; k <= nnodes; ++k) {
      std::array<float, 3> z{};
      GELZVC(element, k, z);
      // A zero vector means that nothing is set at this end, so nothing is written to the copy.
      if (z[0] != 0.0f || z[1] != 0.0f || z[2] != 0.0f) {
        const Vec3 turned = transformed(run.t.data(), z.data(), false);
        PELZVC(added.element, k, turned);
      }
      std::int32_t section = NONEPT();
      GELIP(element, k, 8, section);
      if (section != NONEPT()) PELIP(added.element, k, 8, section);
      if (!copy_end_record(run, element, added.element, k, 9, added.records)) return Outcome::End;
      if (!copy_end_record(run, element, added.element, k, 10, added.records)) return Outcome::End;
    }
    upper_seam().HILELM(added.element);
    PELIP(element, 1, 12, added.element);
  }
  return Outcome::Done;
}

// Removes the elements this command created, the last created first, with
// the end records made for them, and brings their nodes' boundary records
// back to what they were before.
void undo_elements(std::vector<NewElement>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    for (std::int32_t node : it->nodes) {
      std::int32_t flag = 0;
      std::int32_t status = 0;
      UPDNBC(node, it->type, 1, flag, status);
    }
    std::int32_t status = 0;
    DELEL(it->element, status);
    REMALS(it->element, 20);
    // The end records go last, after the element that points to them has been deleted.
    for (const auto& [code, record] : it->records) {
      if (code == 9) {
        DELECC(record);
      } else {
        DELHNG(record);
      }
    }
  }
  made.clear();
}

// One numbered phase: an increment (100 under automatic numbering, else
// asked with PROMPT), the phase, and on a numbering failure the phase undone
// and a new increment asked, automatic numbering being off for the rest of
// the phase. After an automatic increment the message USED and the
// increment in the command input. False when the command ends.
template <class Run, class Undo>
bool numbered_phase(bool automatic, std::int32_t prompt, std::int32_t used, Run phase,
                    Undo undo) {
  std::int32_t increment = 0;
  for (;;) {
    if (!ask_increment(automatic, prompt, increment)) return false;
    const Outcome outcome = phase(increment);
    if (outcome == Outcome::End) return false;
    if (outcome == Outcome::Done) break;
    // The undo comes before the new question, so that the next attempt does not run into numbers
    // taken by the failed one.
    undo();
    refuse(-311);
    if (!automatic) NEWTRY(1);
    // Without this the loop would try the increment 100 again and fail in the same way for ever.
    // It also keeps report_automatic from running for an increment the user typed.
    automatic = false;
  }
  if (automatic) report_automatic(used, increment);
  return true;
}

// Runs the phases in their fixed order. Up to the node phase nothing has been created, so each
// early return before it needs no undo.
void copy_command() {
  CopyRun run;
  run.tol = real_parameter(ctl::kCoordinateTolerance);
  run.angle = real_parameter(ctl::kAngleTolerance);
  NUMEL(run.elements_at_start);
  std::int32_t entries = 0;
  // Must be read before the node phase, as it is the border between old and new nodes.
  NUMNOD(run.nodes_at_start, entries);
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  if (run.nodes_at_start == 0) {
    refuse(-114);
    return;
  }
  const AltList list = fetch_list(-1005);
  const std::int32_t answer = ask_list(list);
  if (aborted() || answer < 1 || answer > 3) return;
  run.way = static_cast<Way>(answer);
  const std::string& alt = list.alts[static_cast<std::size_t>(answer - 1)];
  const std::string way_name = alt.substr(0, static_cast<std::size_t>(LENTRM(alt)));
  show_header(way_name, 1);
  const bool ok = run.way == Way::Set ? source_from_set(run) : source_from_selection(run, way_name);
  if (!ok || !build_targets(run)) return;
  std::int32_t status = 0;
  std::array<float, 9> p = run.p;
  std::array<float, 9> q = run.q;
  TRF3PT(p.data(), q.data(), run.t.data(), status);
  if (status != 0) return;

  if (!numbered_phase(automatic != 0, -6522, -320, [&](std::int32_t increment) {
        return node_phase(run, increment);
      }, [&] { undo_nodes(run); }))
    return;
  // A source of nodes alone needs no second increment, so the command ends here, before the count
  // messages.
  if (run.marked_elements < 1) return;

  // Asked again because a retry in the node phase switched off only the copy of the flag inside
  // numbered_phase.
  AUTNUM(automatic);
  std::vector<NewElement> made;
  if (!numbered_phase(automatic != 0, -6523, -321, [&](std::int32_t increment) {
        return element_phase(run, increment, made);
      }, [&] { undo_elements(made); }))
    return;
  BLMMSG(-115);
  // Only created nodes are counted; merged ones are not in this list.
  MSGINT(static_cast<std::int32_t>(run.new_nodes.size()));
  MSGUSE(0);
  BLMMSG(-116);
  MSGINT(static_cast<std::int32_t>(made.size()));
  MSGUSE(0);
  // Without a picture module there is nothing to redraw.
  if (program_seam().REDISP != nullptr) program_seam().REDISP(0);
}

}  // namespace

void COPYCM() {
  copy_command();
  // An abort while the target nodes are typed returns with pick(10, 1) still in force, so it is
  // switched off here for every way out.
  pick(10, 0);
}

// Sets C so that C - A is at right angles to B - A. The smallest component of B - A is left out
// and the other two are swapped, one with its sign changed. For A (0, 0, 0) and B (3, 4, 0) this
// gives C (-4, 3, 0), with product -12 + 12 = 0. If A and B coincide, C equals A.
void PRPPNT(const float* a, const float* b, float* c) {
  float d[3];
  float m[3];
  for (std::int32_t i = 0; i < 3; ++i) {
    d[i] = b[i] - a[i];
    m[i] = std::fabs(d[i]);
  }
  // The smallest component; on a tie the later axis.
  std::int32_t k = 0;
  for (std::int32_t i = 1; i < 3; ++i)
    if (m[i] <= m[k]) k = i;
  const std::int32_t o1 = k == 0 ? 1 : 0;
  const std::int32_t o2 = k == 2 ? 1 : 2;
  // The larger of the two remaining components decides which one changes sign, and so on which
  // side C falls. Source and target lines both go through this rule, so changing it or the tie
  // rule would turn line copies about their line.
  const std::int32_t la = m[o2] >= m[o1] ? o2 : o1;
  const std::int32_t lb = la == o1 ? o2 : o1;
  c[k] = a[k];
  c[lb] = a[lb] - d[la];
  c[la] = a[la] + d[lb];
}

// Finds the node nearest to X that is closer than TOL, or NONEPT. A distance equal to TOL does not
// count, and of two equally near nodes the first one found stays.
void NEANOD(const float* x, std::int32_t& node, float tol) {
  node = NONEPT();
  std::int32_t candidate = NONEPT();
  GNDFST(candidate);
  float best = tol * tol;
  // A tolerance of exactly 0 means no limit. The first node then serves as the starting value,
  // since with a best distance of 0 no node could pass the test below.
  if (candidate != NONEPT() && tol == 0.0f) {
    node = candidate;
    const Vec3 y = position(candidate);
    best = squared_distance(x, y.data());
  }
  for (; candidate != NONEPT(); GNDNXT(candidate, candidate)) {
    const Vec3 y = position(candidate);
    const float d = squared_distance(x, y.data());
    if (d < best) {
      best = d;
      node = candidate;
    }
  }
}

// Finds the map T with T p + t = q for three pairs of points. The differences to the third point
// give two directions; the normals n and m supply the third, without which T would not be
// determined. Status is 0 on success; otherwise T must not be used.
void TRF3PT(float* p, float* q, float* t, std::int32_t& status) {
  float u1[3], u2[3], w1[3], w2[3];
  VECSUB(p, p + 6, 3, u1);
  VECSUB(p + 3, p + 6, 3, u2);
  VECSUB(q, q + 6, 3, w1);
  VECSUB(q + 3, q + 6, 3, w2);
  const float angle = real_parameter(ctl::kAngleTolerance);
  std::array<float, 3> n{};
  std::array<float, 3> m{};
  std::int32_t flag = 0;
  NRMCRS(std::span<const float, 3>(u1, 3), std::span<const float, 3>(u2, 3), angle, n, flag);
  // Set ahead of both tests, so that it stands for source points or target points that give no
  // normal.
  status = -1;
  if (flag != 1) return;
  NRMCRS(std::span<const float, 3>(w1, 3), std::span<const float, 3>(w2, 3), angle, m, flag);
  if (flag != 1) return;
  // Rows u1, u2, n; the row i of T solves it for (w1_i, w2_i, m_i).
  float a[9];
  for (std::int32_t c = 0; c < 3; ++c) {
    a[0 + 3 * c] = u1[c];
    a[1 + 3 * c] = u2[c];
    a[2 + 3 * c] = n[static_cast<std::size_t>(c)];
  }
  std::int32_t ip[3];
  // The matrix is the same for all three rows of T, so it is factorised once and solved three
  // times.
  MATLUF(a, ip, 3, status);
  if (status != 0) return;
  for (std::int32_t i = 0; i < 3; ++i) {
    const float b[3] = {w1[i], w2[i], m[static_cast<std::size_t>(i)]};
    float x[3];
    MATLUS(a, ip, 3, x, b, status);
    if (status != 0) return;
    // The solution comes back in pivot order: the unknown j stands at the 1-based place ip[j].
    for (std::int32_t j = 0; j < 3; ++j) t[i + 3 * j] = x[ip[j] - 1];
  }
  // The translation is q3 - T p3, which puts the third point exactly on its target. In a pure
  // shift with p3 (0, 100, 0) and q3 (5, 100, 2) it is (5, 0, 2).
  const float* p3 = p + 6;
  for (std::int32_t i = 0; i < 3; ++i) {
    float s = q[6 + i];
    for (std::int32_t j = 0; j < 3; ++j) s = s - t[i + 3 * j] * p3[j];
    t[9 + i] = s;
  }
  status = 0;
}

void ISWAP(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

}  // namespace blm
