// Record handlers that complete the nodes made in pass 1: their
// coordinates ("GCOORD", pass 3) and their linear dependencies ("BLDEP",
// pass 4), which need the boundary codes of pass 3.
//
// A dependency is kept only where WRITE can give it back: on a degree of
// freedom that the dependent node marks dependent (code 3), towards one
// that the independent node has; a zero coefficient is no term and is not
// stored.
#include <array>
#include <cstdint>
#include <span>

#include "exchange/reader/element_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using reader::illegal_value;
using reader::ivalue;
using reader::report;
using reader::value;

constexpr std::int32_t kDependent = 3;
constexpr std::int32_t kPairKind = 1;
constexpr std::int32_t kNodeType = 10;

std::int32_t node_numbered(std::int32_t n) {
  std::int32_t node = NONEPT();
  GSQNOD(n, node);
  return node;
}

// The six boundary codes of NODE (all 0 without a boundary record).
std::array<std::int32_t, 6> codes_of(std::int32_t node) {
  std::array<std::int32_t, 6> codes{};
  std::int32_t boundary = NONEPT();
  GNODIP(node, 0, 2, boundary);
  if (boundary == NONEPT()) return codes;
  std::int32_t number = 0, chain = NONEPT();
  GBNDP(boundary, number, codes, chain);
  return codes;
}

}  // namespace

void RGCORD(std::int32_t, std::span<float> data, std::int32_t, std::int32_t& ok,
            std::int32_t&) {
  ok = 1;
  const std::int32_t n = ivalue(data, 1);
  const std::int32_t node = node_numbered(n);
  if (node == NONEPT()) {
    reader::missing_node(n, 2);
    ok = 0;
    return;
  }
  const std::array<float, 3> xyz = {value(data, 2), value(data, 3), value(data, 4)};
  PNODXZ(node, xyz);
  auto& unplaced = reader::reader_cache().unplaced;
  if (static_cast<std::size_t>(n) < unplaced.size()) unplaced[static_cast<std::size_t>(n)] = 0;
}

void node_unplaced(std::int32_t n, std::int32_t line) {
  if (n < 1) return;
  auto& unplaced = reader::reader_cache().unplaced;
  const auto k = static_cast<std::size_t>(n);
  if (k >= unplaced.size()) unplaced.resize(k + 1, 0);
  unplaced[k] = line;
}

// A node without coordinates would stand at the origin, where the file
// does not put it.
bool nodes_placed() {
  const auto& unplaced = reader::reader_cache().unplaced;
  bool placed = true;
  for (std::size_t n = 1; n < unplaced.size(); ++n) {
    if (unplaced[n] == 0) continue;
    placed = false;
    reader::missing("GCOORD OF NODE", static_cast<std::int32_t>(n), 2);
    REAMSG(-10);
    MSGINT(unplaced[n]);
    MSGTXT("GNODE");
    issue_with_copy(0);
  }
  return placed;
}

void RBLDEP(std::int32_t, std::span<float> data, std::int32_t& count, std::int32_t,
            std::int32_t unit, std::int32_t form, std::int32_t& end, std::int32_t& next_header,
            std::int32_t& line, std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  if (count < 3) {
    report(-14, 1);
    ok = 0;
    return;
  }
  const std::int32_t dependent_number = ivalue(data, 1);
  const std::int32_t independent_number = ivalue(data, 2);
  const std::int32_t dependent_count = ivalue(data, 3);
  const std::int32_t groups = ivalue(data, 4);
  const std::int32_t dependent = node_numbered(dependent_number);
  const std::int32_t independent = node_numbered(independent_number);
  if (dependent == NONEPT() || independent == NONEPT()) {
    reader::missing_node(dependent == NONEPT() ? dependent_number : independent_number, -1);
    ok = 0;
    return;
  }
  std::int32_t boundary = NONEPT();
  GNODIP(dependent, 0, 2, boundary);
  if (boundary == NONEPT()) {
    report(-19, -1);
    ok = 0;
    return;
  }
  std::int32_t number = 0, chain = NONEPT();
  std::array<std::int32_t, 6> codes{};
  GBNDP(boundary, number, codes, chain);
  std::int32_t marked = 0;
  for (std::int32_t c : codes) marked += c == kDependent ? 1 : 0;
  if (marked != dependent_count) {
    REAMSG(-20);
    MSGINT(dependent_number);
    MSGINT(independent_number);
    MSGUSE(0);
  }
  const std::array<std::int32_t, 6> master = codes_of(independent);

  const std::int32_t head = chain;
  reader::RecordCursor cursor(data, count, 4, unit, form, end, next_header, line, status);
  for (std::int32_t g = 0; g < groups && ok == 1; ++g) {
    std::int32_t d = 0, e = 0;
    float coefficient = 0.0f, unused = 0.0f;
    if (!cursor.next(d) || !cursor.next(e) || !cursor.next(coefficient) || !cursor.next(unused)) {
      ok = 0;
      break;
    }
    if (d < 1 || d > 6 || codes[static_cast<std::size_t>(d - 1)] != kDependent) {
      report(-16, -1);
      ok = 0;
      break;
    }
    if (e < 1 || e > 6 || master[static_cast<std::size_t>(e - 1)] == -1) {
      illegal_value("IDOF", e, -1);
      ok = 0;
      break;
    }
    if (coefficient == 0.0f) continue;
    const std::int32_t ten = kNodeType;
    NEWDEP(chain, kPairKind, dependent, kNodeType, &independent, &ten, 1, coefficient, d, e,
           status);
    if (status != 0) {
      ok = 0;
      break;
    }
  }
  // The chain's first record is linked from the node whatever came after
  // it, so that no stored coefficient is out of reach.
  if (ok == 1 || chain != head) PBNDP(boundary, number, codes, chain);
}

}  // namespace blm
