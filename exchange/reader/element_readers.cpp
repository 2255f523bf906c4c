// Record handlers of the elements: basic elements ("GELMNT1") and the unit
// vectors of beam axes ("GUNIVEC") in pass 3, and the removal of the unit
// vectors when the reading ends.
//
// Every check of a "GELMNT1" record comes before the element is made, so a
// rejected record leaves no element behind; the numbers it carries are
// checked against what the model database accepts before they reach it.
#include <array>
#include <cstdint>
#include <span>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "exchange/reader/element_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modeldb/putget/schema.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using reader::illegal_value;
using reader::ivalue;
using reader::report;
using reader::value;

constexpr std::int32_t kMaxElementNodes = 999;
constexpr std::int32_t kUnhandledType = 70;
constexpr std::int32_t kUnitVectorKind = 0;

// The highest external element number plus one that the model takes.
std::int32_t element_number_limit() {
  std::int32_t limit = 0;
  GETI(ctl::kLargestNumber, limit);
  return limit;
}

}  // namespace

void RGELM1(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  const std::int32_t external = ivalue(data, 1);
  const std::int32_t internal = ivalue(data, 2);
  const std::int32_t type = ivalue(data, 3);
  const std::int32_t addition = ivalue(data, 4);

  if (type == kUnhandledType) {
    MSGPUT("Element type 70 not handled, ref.");
    MSGPUT("external element no. $$$$$$");
    MSGINT(external);
    MSGUSE(-1);
    status = -1;
    return;
  }
  std::int32_t index = 0, known = 0;
  ELBCHK(type, index, known);
  if (known != 0) {
    report(-44, type, -1);
    status = -1;
    return;
  }
  std::int32_t existing = NONEPT();
  GSQEL(internal, existing);
  if (existing != NONEPT()) {
    report(-29, internal, -1);
    ok = 0;
    return;
  }
  // The model database takes external numbers 0 up to its limit only.
  if (external < 0 || external >= element_number_limit()) {
    illegal_value("IELNO", external, -1);
    ok = 0;
    return;
  }
  GIPELB(external, existing);
  if (existing != NONEPT()) {
    report(-30, external, -1);
    ok = 0;
    return;
  }

  // Trailing zeros are the padding of the record's last card.
  std::int32_t n = 0;
  for (std::int32_t k = std::min(count, kReaderDataLength); k >= 5; --k) {
    if (ivalue(data, static_cast<std::size_t>(k)) != 0) {
      n = k - 4;
      break;
    }
  }
  if (n > kMaxElementNodes) {
    report(-31, -1);
    ok = 0;
    return;
  }
  std::array<std::int32_t, kMaxElementNodes> nodes{};
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t number = ivalue(data, static_cast<std::size_t>(4 + k));
    std::int32_t node = NONEPT();
    GSQNOD(number, node);
    if (node == NONEPT()) {
      reader::missing_node(number, -1);
      ok = 0;
      return;
    }
    nodes[static_cast<std::size_t>(k - 1)] = node;
  }

  std::int32_t category = 0, st = 0;
  ELBCAT(type, category, st);
  if (category != 0) {
    std::int32_t expected = 0;
    ELBNNO(type, expected, st);
    if (n != expected) {
      REAMSG(-45);
      MSGINT(n);
      MSGINT(type);
      MSGUSE(-1);
      ok = 0;
      return;
    }
  }

  std::int32_t element = NONEPT();
  NEWELB(type, external, 1, nodes.data(), n, element, status);
  if (status != 0) {
    ok = 0;
    return;
  }
  // A new element's type addition is 0 already.
  if (addition != 0) PELIDT(element, 211, addition);
}

void RGUNIV(std::int32_t, std::span<float> data, std::int32_t, std::int32_t& ok, std::int32_t&) {
  ok = 1;
  const std::int32_t number = ivalue(data, 1);
  const std::array<float, 3> vector = {value(data, 2), value(data, 3), value(data, 4)};
  reader::reader_cache().unit_vectors.remember(number, vector);
}

void DELSCK(std::int32_t kind) {
  for (std::int32_t record = GPTNXT(kTypeSca, 1); record != NONEPT();) {
    const std::int32_t next = GPTNXT(kTypeSca, record);
    std::int32_t number = 0, name = NONEPT(), description = NONEPT(), k = 0, n = 0;
    GETSCA(record, number, name, description, k, {}, n);
    if (k == kind) DELSCA(record);
    record = next;
  }
  if (kind == kUnitVectorKind) reader::reader_cache().unit_vectors.clear();
}

}  // namespace blm
