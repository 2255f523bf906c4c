// Small pieces of dialogue and model access shared by the pile routines.
#include "jacket/piles/pile_work.h"

#include <algorithm>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"

namespace blm::piles {

// The block is a single function-local static handed out by reference, so SOIPND and its caller
// work on the same data. SOIPND resets only inner_count and the entries it writes, so inner
// entries at or beyond that count may belong to an earlier pile.
PileData& pile_data() {
  static PileData data;
  return data;
}

bool aborted() { return TRMNAT() == 1; }

Choice choice(std::int32_t code) {
  Choice c;
  BLMNXA(code, static_cast<std::int32_t>(c.alts.size()), c.deflt, c.title, c.alts, c.count);
  return c;
}

// The default comes from the argument; list.deflt is not consulted, so a caller wanting the
// table's own default must pass it.
std::int32_t ask(const Choice& list, std::int32_t deflt) {
  std::int32_t answer = 0;
  NXTALT(answer, deflt, list.title, list.alts, list.count);
  return answer;
}

// Order matters in these helpers: MSGPUT sets the text, the fillers follow, and MSGUSE comes last
// with the severity.
void say(std::string_view text, std::int32_t severity) {
  MSGPUT(text);
  MSGUSE(severity);
}

void say(std::string_view text, std::int32_t value, std::int32_t severity) {
  MSGPUT(text);
  MSGINT(value);
  MSGUSE(severity);
}

void say_name(std::string_view text, std::string_view name, std::int32_t severity) {
  MSGPUT(text);
  MSGTXT(name);
  MSGUSE(severity);
}

void refuse(std::int32_t code, std::int32_t value) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(-1);
}

// Ends with MSGGET instead of MSGUSE, so the text goes back to the caller; the length is dropped
// and the line is not trimmed to it.
std::string filled(std::string_view text, std::int32_t value) {
  MSGPUT(text);
  MSGINT(value);
  std::string line(40, ' ');
  std::int32_t length = 0;
  MSGGET(line, length);
  return line;
}

void pick(std::int32_t cls, std::int32_t state) { program_seam().PCKSTA(cls, state); }

void redisplay() {
  // Without a drawing subsystem there is no picture to redraw.
  if (program_seam().REDISP != nullptr) program_seam().REDISP(0);
}

// The size is read on each call, so a changed setting applies from the next highlight.
void highlight(std::int32_t node) {
  float size = 0.0f;
  GETR(ctl::kNodeSymbolSize, size);
  upper_seam().HILNOD(node, size);
}

std::int32_t node_number(std::int32_t node) {
  std::array<std::int32_t, 3> key{};
  GNODKY(node, key);
  return key[2];
}

std::int32_t element_number(std::int32_t element) {
  std::int32_t n = 0;
  GELIDT(element, 206, n);
  return n;
}

std::array<float, 3> xyz(std::int32_t node) {
  std::array<float, 3> x{};
  GNODXZ(node, x);
  return x;
}

std::int32_t element_by_number(std::int32_t number) {
  std::int32_t highest = 0;
  GETI(ctl::kLargestNumber, highest);
  // The database's element keys run from 0 to its limit less one.
  highest = std::min(highest, putget_state().element.limit - 1);
  std::int32_t element = NONEPT();
  // With a limit of 1000 and a largest number of 5000, highest becomes 999, so 1000 returns
  // NONEPT() without reaching GIPELB, as do zero and negative numbers.
  if (number < 1 || number > highest) return element;
  GIPELB(number, element);
  return element;
}

}  // namespace blm::piles
