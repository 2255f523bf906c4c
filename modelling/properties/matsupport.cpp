// Dialogue pieces shared by the material, hinge, connect and local-coordinate
// handlers.
#include "modelling/properties/matsupport.h"

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm::matcmd {

namespace {

std::string take_line() {
  std::string line(80, ' ');
  std::int32_t length = 0;
  MSGGET(line, length);
  line.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return line;
}

}  // namespace

AltList alt_list(std::int32_t code) {
  AltList list;
  BLMNXA(code, static_cast<std::int32_t>(list.alts.size()), list.deflt, list.title, list.alts,
         list.count);
  return list;
}

std::string prompt(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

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

std::string filled(std::string_view text, std::int32_t a, std::string_view b) {
  MSGPUT(text);
  MSGINT(a);
  MSGTXT(b);
  return take_line();
}

std::string filled(std::string_view text, std::string_view a) {
  MSGPUT(text);
  MSGTXT(a);
  return take_line();
}

void refuse(std::int32_t code, std::int32_t ntry) {
  BLMMSG(code);
  MSGUSE(-1);
  if (ntry > 0) NEWTRY(ntry);
}

void refuse_number(std::int32_t code, std::int32_t value, std::int32_t ntry) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(-1);
  if (ntry > 0) NEWTRY(ntry);
}

void report(std::int32_t code, std::int32_t value, std::int32_t severity) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(severity);
}

bool aborted() { return TRMNAT() != 0; }

std::int32_t element_number(std::int32_t element) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  return number;
}

std::int32_t node_number(std::int32_t node) {
  std::int32_t entry = NONEPT();
  GNODIP(node, 0, 1, entry);
  std::int32_t number = 0;
  if (entry != NONEPT()) GNPEXT(entry, number);
  return number;
}

void name_refused(std::int32_t code, std::int32_t count, std::int32_t element) {
  if (count <= 5) report(code, element_number(element), -1);
}

void total_refused(std::int32_t code, std::int32_t count) {
  if (count > 5) report(code, count, -1);
}

}  // namespace blm::matcmd
