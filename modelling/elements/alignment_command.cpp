// ALIGN (element by element or along a line), its automatic form for the
// element-creating commands, the ordering of an element list into a chain,
// and DELETE ALIGNMENT.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/alignment_support.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Links beam and truss elements in pairs at the node they share, and clears such links again. All
// links made here are written by one pairing routine; its callers differ in how the alignment line
// is chosen and in what follows. Pairing by element number re-aligns the geometry afterwards,
// while the automatic form and the line form only write links. The line form first gathers the
// marked elements into a temporary virtual array, has it ordered into a chain, reads it back and
// deletes it, then pairs neighbours.
constexpr std::int32_t kPickElements = 20;

// For the two refusals the message has already been given and no link was written, so callers need
// only decide how to go on.
enum class Pairing { kLinked, kNoCommonNode, kTooMany };

void say(std::string_view text, std::int32_t severity) {
  MSGPUT(text);
  MSGUSE(severity);
}

bool aborted() { return TRMNAT() != 0; }

void pick_elements(bool on) { program_seam().PCKSTA(kPickElements, on ? 1 : 0); }

// The element of external number N, or null (also for numbers no element
// can have, which the database would refuse).
std::int32_t element_numbered(std::int32_t n) {
  // The range test must come before GIPELB, because the number may be whatever the user typed.
  std::int32_t highest = 0;
  GETI(ctl::kLargestNumber, highest);
  if (n < 1 || n >= highest) return NONEPT();
  std::int32_t element = NONEPT();
  GIPELB(n, element);
  return element;
}

void report_undefined(std::int32_t n) {
  BLMMSG(-301);
  MSGINT(n);
  MSGUSE(-1);
}

// Line number of the new pair at C (0 when the node has no room left).
std::int32_t automatic_line(std::int32_t c, std::int32_t e1, std::int32_t e2) {
  std::vector<std::int32_t> at_c;
  std::int32_t count = 0;
  GNODID(c, 202, count);
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t element = NONEPT();
    GNODIP(c, i, 22, element);
    if (align::takes_part(element)) at_c.push_back(element);
  }
  // Two elements taking part are the new pair itself, so an old line number on them does not
  // matter.
  if (at_c.size() == 2) return 1;
  std::int32_t m1 = 0, m2 = 0, k = 0;
  for (const std::int32_t element : at_c) {
    const std::int32_t line = align::get_link(element, align::end_at(element, c)).line;
    if (element == e1 || element == e2) {
      m1 = std::max(m1, line);
    } else {
      m2 = std::max(m2, line);
      if (line > 0) ++k;
    }
  }
  if (k > 2) return 0;
  if (m2 == 1) return 2;
  return m1 == 0 ? 1 : m1;
}

// Line number of the pair at C as the ALIGN command chooses it: the line the
// two already share, else the next free one (0 when none is left).
std::int32_t dialogue_line(std::int32_t c, std::int32_t e1, std::int32_t e2) {
  std::int32_t count = 0, highest = 0;
  GNODID(c, 202, count);
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t element = NONEPT();
    GNODIP(c, i, 22, element);
    if (!align::takes_part(element)) continue;
    const align::Link link = align::get_link(element, align::end_at(element, c));
    // Repeating ALIGN on a pair already linked here must give its own line back; otherwise the
    // pair would count against itself and take a second line.
    if ((element == e1 && link.partner == e2) || (element == e2 && link.partner == e1))
      return link.line;
    highest = std::max(highest, link.line);
  }
  return highest + 1 > 2 ? 0 : highest + 1;
}

// Links E1 and E2 at their common node C (out).
Pairing align_pair(std::int32_t e1, std::int32_t e2, bool automatic, std::int32_t& c) {
  std::array<std::int32_t, 2> n1{}, n2{};
  align::end_nodes(e1, n1[0], n1[1]);
  align::end_nodes(e2, n2[0], n2[1]);
  std::int32_t i = 0, j = 0;
  // The first match ends both loops. If the elements share both nodes, the one at end 1 of E1 is
  // used. The null test keeps two absent nodes from passing as a common one.
  for (std::int32_t a = 0; a < 2 && i == 0; ++a)
    for (std::int32_t b = 0; b < 2 && i == 0; ++b)
      if (n1[a] != NONEPT() && n1[a] == n2[b]) {
        i = a + 1;
        j = b + 1;
      }
  if (i == 0) {
    say("Elements does not have common node", 0);
    return Pairing::kNoCommonNode;
  }
  c = n1[i - 1];
  // The line is settled before anything is written, so a refused pair leaves both elements as they
  // were.
  const std::int32_t line = automatic ? automatic_line(c, e1, e2) : dialogue_line(c, e1, e2);
  if (line == 0) {
    say("Too many alignments at the same node", 3);
    return Pairing::kTooMany;
  }
  // The two calls belong together: each element must name the other with the same kind and line.
  PELXTR(e1, i, e2, 1, line);
  PELXTR(e2, j, e1, 1, line);
  return Pairing::kLinked;
}

// Asks list CODE; the index of the answer (0 an integer), -1 after an abort.
std::int32_t ask_list(std::int32_t code, bool allow_integer) {
  std::string title(40, ' ');
  std::vector<std::string> alts(4, std::string(40, ' '));
  std::int32_t deflt = 0, count = 0, choice = 0;
  BLMNXA(code, static_cast<std::int32_t>(alts.size()), deflt, title, alts, count);
  // An integer answer is the element number itself; CMDALI fetches it with GETINT.
  if (allow_integer) ALTINT();
  NXTALT(choice, deflt, title, alts, count);
  return aborted() ? -1 : choice;
}

// ALIGN element by element, after the first element's number N. False when
// the command ends.
bool align_by_number(std::int32_t n) {
  const std::int32_t e1 = element_numbered(n);
  if (e1 == NONEPT()) {
    report_undefined(n);
    NEWTRY(1);
    return true;
  }
  const std::int32_t how = ask_list(-203, false);
  if (how < 0) return false;
  if (how != 1) return true;
  std::int32_t e2 = NONEPT();
  for (;;) {
    std::int32_t m = 0;
    pick_elements(true);
    DEFOFF();
    NXTINT(m, 0, "Aligned with element no");
    // Switched off before the abort test, so that an aborted question does not leave element
    // picking on.
    pick_elements(false);
    if (aborted()) return false;
    e2 = element_numbered(m);
    if (e2 == NONEPT()) {
      report_undefined(m);
    } else if (e2 == e1) {
      say("An element cannot be aligned with itself", -1);
    } else {
      break;
    }
    NEWTRY(1);
  }
  std::int32_t c = NONEPT();
  if (align_pair(e1, e2, false, c) != Pairing::kLinked) {
    NEWTRY(3);
    return true;
  }
  std::int32_t n1 = NONEPT(), n2 = NONEPT();
  align::end_nodes(e1, n1, n2);
  // Re-alignment starts from E1's far node, which stays fixed, so the common node is the one that
  // moves. With ends at (0,0,0) and (20,0,0), a common node at (10,1,0) goes to (10,0,0).
  const std::int32_t far = n1 == c ? n2 : n1;
  const align::Vec x = align::coords(far);
  ALINOD(far, x);
  return true;
}

// The elements marked in tag digit 3, in database order, as a new element
// list; its pointer (null when it could not be made) and count.
std::int32_t marked_list(std::int32_t& count) {
  count = 0;
  std::int32_t slot = 0, status = 0, root = NONEPT();
  FIXARR(kVirtualArrayType, NONEPT(), slot, status);
  if (status != 0) return NONEPT();
  std::int32_t element = NONEPT();
  GELFST(element);
  for (; element != NONEPT() && status == 0; GELNXT(element, element)) {
    std::int32_t mark = 0;
    GELTG(element, 3, mark);
    if (mark == 1) PUPARR(slot, ++count, element, status);
  }
  std::int32_t released = 0;
  // RELARR gets its own status variable so that it cannot hide an error from the loop above.
  RELARR(root, slot, released);
  return status == 0 ? root : NONEPT();
}

// Reads an element list's N pointers and deletes the list.
std::vector<std::int32_t> take_list(std::int32_t root, std::int32_t n) {
  std::vector<std::int32_t> list;
  std::int32_t slot = 0, status = 0;
  FIXARR(kVirtualArrayType, root, slot, status);
  if (status != 0) return list;
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t element = NONEPT();
    GEPARR(slot, k, element);
    list.push_back(element);
  }
  DELARR(slot, status);
  return list;
}

void drop_list(std::int32_t root) {
  if (root == NONEPT()) return;
  std::int32_t slot = 0, status = 0;
  FIXARR(kVirtualArrayType, root, slot, status);
  if (status == 0) DELARR(slot, status);
}

// ALIGN LINE. False when the command ends.
bool align_line() {
  std::array<std::int32_t, 3> nodes{NONEPT(), NONEPT(), NONEPT()};
  std::int32_t nsel = 0;
  for (;;) {
    std::int32_t mode = 3, status = 0;
    // The first argument matches the tag digit marked_list reads; the two must change together.
    SELELM(3, nsel, mode, nodes, status);
    if (aborted() || status == 2) return false;
    if (nsel >= 2) break;
    say("Only one element in selection", 0);
    NEWTRY(2);
  }
  std::int32_t n = 0;
  std::int32_t root = marked_list(n);
  std::int32_t pos = 0, ierr = root == NONEPT() ? -1 : 0;
  // The marked list is in database order, so neighbours in it need not touch until ELCHAI has
  // sorted it.
  if (ierr == 0) ELCHAI(root, n, nodes[0], nodes[1], NONEPT(), pos, ierr);
  if (ierr != 0) {
    drop_list(root);
    say("Not able to align elements", 1);
    return false;
  }
  // The list is deleted here, before pairing, so the early return below leaves none behind.
  const std::vector<std::int32_t> chain = take_list(root, n);
  // Writing k + 1 < size() avoids the unsigned wrap of size() - 1 on an empty chain. Four elements
  // give three pairs; if one is refused, those before it stay linked.
  for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
    std::int32_t c = NONEPT();
    if (align_pair(chain[k], chain[k + 1], false, c) != Pairing::kLinked) {
      NEWTRY(3);
      return true;
    }
  }
  // The eight $ signs are the field that MSGINT fills, right-aligned.
  MSGPUT("$$$$$$$$ Elements aligned");
  MSGINT(n);
  MSGUSE(0);
  return true;
}

}  // namespace

void CMDALI(std::int32_t e1, std::int32_t e2, std::int32_t mode) {
  if (mode >= 1) {
    if (e1 == NONEPT() || e2 == NONEPT() || e1 == e2) return;
    std::int32_t c = NONEPT();
    // The outcome is not returned; a refusal shows only as a message.
    align_pair(e1, e2, true, c);
    return;
  }
  for (;;) {
    pick_elements(true);
    const std::int32_t choice = ask_list(-202, true);
    pick_elements(false);
    if (choice < 0 || choice == 2) return;
    const bool go_on = choice == 0 ? align_by_number(GETINT()) : align_line();
    if (!go_on) return;
  }
}

void ELCHAI(std::int32_t& arr, std::int32_t n, std::int32_t node1, std::int32_t node2,
            std::int32_t elem, std::int32_t& pos, std::int32_t& ierr) {
  pos = 0;
  ierr = 0;
  std::int32_t slot = 0;
  FIXARR(kVirtualArrayType, arr, slot, ierr);
  if (ierr != 0) return;
  struct Entry {
    std::int32_t element, n1, n2;
    bool placed;
  };
  // Elements are copied out first because the sorted order is written over the same array.
  std::vector<Entry> work;
  bool touches1 = false, touches2 = false;
  for (std::int32_t k = 1; k <= n; ++k) {
    Entry e{NONEPT(), NONEPT(), NONEPT(), false};
    GEPARR(slot, k, e.element);
    align::end_nodes(e.element, e.n1, e.n2);
    touches1 = touches1 || e.n1 == node1 || e.n2 == node1;
    touches2 = touches2 || e.n1 == node2 || e.n2 == node2;
    work.push_back(e);
  }
  std::int32_t current = node1;
  for (std::int32_t k = 1; k <= n && ierr == 0; ++k) {
    // Takes the first unplaced element touching the current node and never backtracks, so at a
    // branch the list order decides. Elements 3, 1, 4, 2 along nodes 1 to 5, started at node 1,
    // become 1, 2, 3, 4.
    const auto next = std::find_if(work.begin(), work.end(), [current](const Entry& e) {
      return !e.placed && (e.n1 == current || e.n2 == current);
    });
    if (next == work.end()) {
      // Slots before k are already overwritten, so after an error the list is no longer a valid
      // set of elements and should be dropped, as align_line does.
      ierr = -1;
      break;
    }
    next->placed = true;
    PUPARR(slot, k, next->element, ierr);
    if (next->element == elem && elem != NONEPT()) pos = k;
    // Steps to the other end, whichever way round the element was defined.
    current = next->n1 == current ? next->n2 : next->n1;
  }
  // NODE2 may be a middle node of the chain; it need not be the last. An empty list touches
  // neither node and gives -1.
  if (ierr == 0 && (!touches1 || !touches2)) ierr = -1;
  std::int32_t status = 0;
  RELARR(arr, slot, status);
  // The release status counts only when nothing failed earlier.
  if (ierr == 0) ierr = status;
}

void DALIGN() {
  std::array<std::int32_t, 3> nodes{NONEPT(), NONEPT(), NONEPT()};
  std::int32_t nsel = 0, mode = 0, status = 0;
  SELELM(1, nsel, mode, nodes, status);
  if (aborted() || status != 1 || nsel <= 0) return;
  std::int32_t element = NONEPT();
  GELFST(element);
  for (; element != NONEPT(); GELNXT(element, element)) {
    std::int32_t mark = 0;
    GELTG(element, 1, mark);
    // CLRALI also clears the partner's link back, so a partner need not be selected; its link at
    // the other end stays.
    if (mark == 1) CLRALI(element);
  }
}

}  // namespace blm
