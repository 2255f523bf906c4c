// Shared dialogue pieces of the node commands.
#include "modelling/nodes/node_dialog.h"

#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/putget/putget.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm::node_dialog {

namespace {

// Collects the text built up in the message buffer. The line is cut to the length MSGGET reports;
// a length of zero or less gives an empty string.
std::string take_line() {
  std::string line(80, ' ');
  std::int32_t length = 0;
  MSGGET(line, length);
  line.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return line;
}

}  // namespace

std::string prompt(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

// The text must go in before its values, because MSGINT fills the fields of the text already in
// the buffer.
std::string filled(std::string_view text, std::int32_t a) {
  MSGPUT(text);
  MSGINT(a);
  return take_line();
}

std::string filled(std::string_view text, std::int32_t a, std::int32_t b) {
  MSGPUT(text);
  MSGINT(a);
  MSGINT(b);
  return take_line();
}

std::string filled_text(std::string_view text, std::string_view value) {
  MSGPUT(text);
  MSGTXT(value);
  return take_line();
}

Answer number_or_end(std::string_view title, std::int32_t deflt, std::int32_t& number) {
  std::string list_title(80, ' ');
  std::vector<std::string> alts(1, std::string(40, ' '));
  std::int32_t own = 0;
  std::int32_t count = 0;
  BLMNXA(-142, 1, own, list_title, alts, count);
  ALTINT();
  // The marker is the lowest 32-bit integer, so that one value cannot itself be offered as a
  // default.
  if (deflt == kNoDefault) {
    DEFOFF();
  } else {
    PUTINT(deflt);
  }
  std::int32_t choice = -1;
  NXTALT(choice, 0, title, alts, count);
  // Abort is tested before the choice is looked at. Choice 0 means that an integer was answered,
  // and only then is the caller's number written; after END or an abort it keeps its old value.
  if (aborted()) return Answer::Abort;
  if (choice != 0) return Answer::End;
  number = GETINT();
  return Answer::Number;
}

void refuse(std::int32_t code, std::int32_t ntry) {
  BLMMSG(code);
  MSGUSE(-1);
  if (ntry > 0) NEWTRY(ntry);
}

void refuse_number(std::int32_t code, std::int32_t value, std::int32_t ntry) {
  BLMMSG(code);
  // The value has to be filled in between fetching the message and issuing it.
  MSGINT(value);
  MSGUSE(-1);
  if (ntry > 0) NEWTRY(ntry);
}

bool aborted() { return TRMNAT() != 0; }

void node_picking(bool on) { program_seam().PCKSTA(10, on ? 1 : 0); }

void redisplay() {
  if (program_seam().REDISP != nullptr) program_seam().REDISP(0);
}

void highlight_node(std::int32_t node) {
  float size = 0.0f;
  GETR(ctl::kNodeSymbolSize, size);
  upper_seam().HILNOD(node, size);
}

void raise_next_node(std::int32_t number) {
  CommandState& state = command_state();
  // The number is only ever raised: with 50 next, node 10 changes nothing and node 50 makes it 51.
  if (state.next_node < number + 1) state.next_node = number + 1;
}

Point coordinates(std::int32_t node) {
  Point p;
  GNODXZ(node, p.x);
  return p;
}

std::string number_text(std::int32_t number) {
  std::string text(24, ' ');
  std::int32_t length = 0;
  // The length is ignored on purpose of the fixed form: the text keeps its full 24 characters,
  // blanks included.
  INTTXT(number, "L", text, 24, length);
  return text;
}

// K must be 0, 1 or 2; it is not checked.
char axis_letter(int k) { return "XYZ"[k]; }

}  // namespace blm::node_dialog
