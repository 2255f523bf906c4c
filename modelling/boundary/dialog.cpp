// Shared questions, reports, node selection and boundary-record access of
// the node-condition handlers.
#include "modelling/boundary/dialog.h"

#include <span>

#include "control/cmdinput/cmdinput.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm::bnd {

namespace {

constexpr std::size_t kAltWidth = 40;
// Titles may hold a "$" field beyond the 40th character.
constexpr std::size_t kTitleWidth = 80;
// Serves both as the number of strings allocated and as the limit given to BLMNXA; the two must
// agree.
constexpr std::int32_t kMaxAlternatives = 20;
constexpr std::int32_t kReportedOneByOne = 5;

// Node attributes.
constexpr std::int32_t kIndexEntry = 1;
constexpr std::int32_t kBoundaryLink = 2;
constexpr std::int32_t kTransformationLink = 3;

// The first line of the message buffer, WIDTH characters.
std::string take_line(std::size_t width) {
  // The length from MSGGET is not used to cut the line, so callers get the text with its trailing
  // blanks.
  std::string line(width, ' ');
  std::int32_t len = 0;
  MSGGET(line, len);
  return line;
}

}  // namespace

// Title and alternatives are allocated at full width before BLMNXA fills them. Only the first
// COUNT entries are meaningful; DELETE LOAD also takes COUNT as the number of its closing
// alternative.
Alternatives alternatives(std::int32_t code) {
  Alternatives list;
  list.title.assign(kTitleWidth, ' ');
  list.alts.assign(kMaxAlternatives, std::string(kAltWidth, ' '));
  BLMNXA(code, kMaxAlternatives, list.deflt, list.title, list.alts, list.count);
  return list;
}

std::string prompt_text(std::int32_t code, std::size_t width) {
  std::string text(width, ' ');
  BLMNXT(code, text);
  return text;
}

// Works through the shared message buffer in a fixed order: text, field value, then the finished
// line. Don't call it while another message is being put together.
std::string with_field(std::string_view text, std::string_view word, std::size_t width) {
  MSGPUT(text);
  MSGTXT(word);
  return take_line(width);
}

std::string with_field(std::string_view text, std::int32_t value, std::size_t width) {
  MSGPUT(text);
  MSGINT(value);
  return take_line(width);
}

bool choose(const Alternatives& list, std::int32_t deflt, std::int32_t& ialt) {
  return choose(list, list.title, deflt, ialt);
}

// Check the result before IALT. After ALTINT, true with IALT 0 means an integer was given instead
// of an alternative, which DELOAD then fetches with GETINT.
bool choose(const Alternatives& list, std::string_view title, std::int32_t deflt,
            std::int32_t& ialt) {
  NXTALT(ialt, deflt, title, list.alts, list.count);
  return TRMNAT() == 0;
}

bool read_real(float& value, float deflt, std::string_view prompt) {
  NXTREA(value, deflt, prompt);
  return TRMNAT() == 0;
}

bool read_int(std::int32_t& value, std::int32_t deflt, std::string_view prompt) {
  NXTINT(value, deflt, prompt);
  return TRMNAT() == 0;
}

void pick_nodes(bool on) { program_seam().PCKSTA(10, on ? 1 : 0); }

void report(std::int32_t code, std::int32_t severity) {
  BLMMSG(code);
  MSGUSE(severity);
}

// Mind the overloads: the second argument is the value here but the severity in the two-argument
// form. The value must be put in before MSGUSE issues the message.
void report(std::int32_t code, std::int32_t value, std::int32_t severity) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(severity);
}

// With seven refusals the first five are reported by number and the last two only counted; close
// then reports the total, 7, not the remaining 2.
void Refusals::add(std::int32_t number) {
  ++count_;
  if (count_ <= kReportedOneByOne) report(single_, number, -1);
}

void Refusals::close() const {
  if (count_ > kReportedOneByOne) report(summary_, count_, -1);
}

namespace {

using Selection = void (*)(std::int32_t, std::int32_t&, std::int32_t&, std::span<std::int32_t, 3>,
                           std::int32_t&);

// True only for a completed selection that is not empty. False doesn't tell an empty selection
// from an abort, so a caller that must know, like DELETE LOAD, tests STATUS and TRMNAT itself.
bool run_selection(Selection selection, std::int32_t& count, std::int32_t& status) {
  // The selection leaves STATUS unwritten after END at a set name.
  count = 0;
  // Must differ from 1, the value for a completed selection, so that an unwritten status doesn't
  // pass as success.
  status = 2;
  std::int32_t mode = 0;
  std::array<std::int32_t, 3> line{kNone, kNone, kNone};
  selection(1, count, mode, line, status);
  const bool aborted = TRMNAT() != 0;
  return status == 1 && !aborted && count > 0;
}

}  // namespace

bool select_nodes(std::int32_t& count, std::int32_t& status) {
  return run_selection(SELNOD, count, status);
}

bool select_elements(std::int32_t& count, std::int32_t& status) {
  return run_selection(SELELM, count, status);
}

bool selected(std::int32_t node) {
  std::int32_t digit = 0;
  GNODTG(node, 1, digit);
  return digit == 1;
}

std::int32_t external_number(std::int32_t node) {
  std::int32_t entry = kNone, number = 0;
  GNODIP(node, 0, kIndexEntry, entry);
  GNPEXT(entry, number);
  return number;
}

std::int32_t first_node() {
  std::int32_t node = kNone;
  GNDFST(node);
  return node;
}

std::int32_t next_node(std::int32_t node) {
  std::int32_t next = kNone;
  GNDNXT(node, next);
  return next;
}

// Without a record the defaults of Boundary stand, and the pointer kNone later makes
// write_boundary create one.
Boundary read_boundary(std::int32_t node) {
  Boundary b;
  GNODIP(node, 0, kBoundaryLink, b.pointer);
  if (b.pointer != kNone) GBNDP(b.pointer, b.number, b.codes, b.link);
  return b;
}

// Updates the existing record or creates one and links it to the node. B then holds the new
// pointer, so a second write updates the same record. If creation fails, the node's link is
// untouched and B.pointer is kNone again.
std::int32_t write_boundary(std::int32_t node, Boundary& b) {
  if (b.pointer != kNone) {
    PBNDP(b.pointer, b.number, b.codes, b.link);
    return 0;
  }
  std::int32_t status = 0;
  b.number = 0;
  NEWBND(0, b.codes, b.link, b.pointer, status);
  if (status != 0) {
    b.pointer = kNone;
    return status;
  }
  PNODIP(node, 0, kBoundaryLink, b.pointer);
  return 0;
}

// Clears the node's transformation link along with the boundary link, even when there was no
// record. B keeps its codes and dependency link; only its pointer is reset.
void drop_boundary(std::int32_t node, Boundary& b) {
  if (b.pointer != kNone) DELBND(b.pointer);
  b.pointer = kNone;
  PNODIP(node, 0, kBoundaryLink, kNone);
  PNODIP(node, 0, kTransformationLink, kNone);
}

}  // namespace blm::bnd
