// Record handlers of the node data: nodes and transformations in pass 1,
// boundary codes, node transformations, masses and initial conditions in
// pass 3.
//
// A node of fewer than six degrees of freedom is recognised everywhere by
// its boundary record: code -1 marks a degree of freedom it lacks, and the
// file lists values only for the others, in degree-of-freedom order.
#include "exchange/reader/node_readers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "exchange/reader/reader_frame.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

using reader::illegal_value;
using reader::ivalue;
using reader::report;
using reader::value;

namespace {

// The node of internal number N, or the null pointer.
std::int32_t node_numbered(std::int32_t n) {
  // Callers compare the result with NONEPT() and refuse the record when no node has the number.
  std::int32_t node = NONEPT();
  GSQNOD(n, node);
  return node;
}

// Boundary codes of a node with K degrees of freedom named by the decimal
// digits of CODE: the named ones free (0), the others -1. False when a digit
// names no degree of freedom or names one twice.
bool codes_from_digits(std::int32_t code, std::int32_t k, std::array<std::int32_t, 6>& codes) {
  // Digits are taken from the right, so their order in CODE does not matter: code 321 or 123 with
  // k = 3 gives {0, 0, 0, -1, -1, -1}.
  codes.fill(-1);
  std::int64_t rest = code;
  for (std::int32_t i = 0; i < k; ++i) {
    const std::int64_t d = rest % 10;
    rest = (rest - d) / 10;
    // The range test comes first, which keeps the index inside the array. A code already 0 means
    // the digit came before. A code with fewer than k digits runs out into d = 0 and is refused,
    // as is a negative one.
    if (d < 1 || d > 6 || codes[static_cast<std::size_t>(d - 1)] == 0) return false;
    codes[static_cast<std::size_t>(d - 1)] = 0;
  }
  return true;
}

}  // namespace

// Returns how many values the node takes from the list, which RBNMAS and RBNINC compare with the
// count stated in their record. With codes {0, -1, 0, -1, -1, -1} and values 7, 8 the result is
// {7, 0, 8, 0, 0, 0} and 2 is returned. A node without a boundary record takes six.
std::int32_t spread_node_values(std::int32_t node, std::span<const float> from,
                                std::span<float, 6> out) {
  std::int32_t boundary = NONEPT();
  GNODIP(node, 0, 2, boundary);
  if (boundary == NONEPT()) {
    for (std::size_t d = 0; d < 6; ++d) out[d] = value(from, d + 1);
    return 6;
  }
  std::int32_t number = 0, link = NONEPT();
  std::array<std::int32_t, 6> codes{};
  GBNDP(boundary, number, codes, link);
  std::int32_t taken = 0;
  for (std::size_t d = 0; d < 6; ++d) {
    if (codes[d] == -1) {
      out[d] = 0.0f;
    } else {
      // Counted up before the read because value() numbers the list from 1.
      ++taken;
      out[d] = value(from, static_cast<std::size_t>(taken));
    }
  }
  return taken;
}

// EXPECTED carries the last accepted internal number from one call to the next. If it is 4 on
// entry, a record numbered 5 moves it to 5, while one numbered 7 is refused and leaves it at 4, so
// that 5 is still awaited.
void RGNODE(std::int32_t, std::int32_t, std::int32_t& expected, std::span<float> data,
            std::int32_t, std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  const std::int32_t external = ivalue(data, 1);
  const std::int32_t n = ivalue(data, 2);
  const std::int32_t k = ivalue(data, 3);
  const std::int32_t code = ivalue(data, 4);
  ++expected;
  if (n != expected) {
    if (reader::numbering_told()) illegal_value("NODENO", n, -1);
    --expected;
    ok = 0;
    return;
  }
  // The number stays used up: the next node must carry the following one.
  if (k < 1 || k > 6) {
    illegal_value("NDOF", k, -1);
    ok = 0;
    return;
  }
  std::int32_t checked = 0;
  // Only the verdict matters here; the key below uses the number read into external.
  if (!reader::record_number(data, 1, "NODEX", -1, checked)) {
    ok = 0;
    return;
  }
  const std::array<std::int32_t, 3> key = {0, 0, external};
  const std::array<float, 3> origin = {0.0f, 0.0f, 0.0f};
  std::int32_t node = NONEPT();
  NEWNOD(key, origin, node, status);
  // Only a duplicate gets its own message here; other failures go back to the caller through
  // status.
  if (status != 0) {
    if (status == kPgDuplicateNode) report(-35, -1);
    ok = 0;
    return;
  }
  std::int32_t internal = 0;
  GNODID(node, 201, internal);
  // The number the model gave the node must agree with the one in the file, since the pass 3
  // handlers look nodes up by the file's internal number.
  if (internal != expected) {
    if (reader::numbering_told()) illegal_value("INODE", internal, -1);
    --expected;
    ok = 0;
    return;
  }
  // A full node gets no boundary record, and its DOFCODE is not examined. Later handlers take the
  // missing record to mean six degrees of freedom.
  if (k == 6) return;
  std::array<std::int32_t, 6> codes{};
  if (!codes_from_digits(code, k, codes)) {
    illegal_value("DOFCODE", code, -1);
    ok = 0;
    return;
  }
  std::int32_t boundary = NONEPT();
  NEWBND(0, codes, NONEPT(), boundary, status);
  if (status != 0) {
    ok = 0;
    return;
  }
  PNODIP(node, 0, 2, boundary);
}

void RBNTRC(std::int32_t, float tolerance, std::span<float> data, std::int32_t,
            std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  std::int32_t t = 0;
  if (!reader::record_number(data, 1, "ITRANS", -1, t)) {
    ok = 0;
    return;
  }
  if (t < 1) {
    illegal_value("ITRANS", t, -1);
    ok = 0;
    return;
  }
  std::int32_t existing = NONEPT();
  // A transformation number can be defined once; a repeat is refused and the first definition
  // stays.
  GIPTRN(t, existing);
  if (existing != NONEPT()) {
    report(-25, t, -1);
    ok = 0;
    return;
  }
  // The file holds the matrix row by row; the model stores it by columns.
  std::array<float, 12> matrix{};
  // Row 0, column 1 is value 3 of the record and goes to matrix[3]; row 1, column 0 is value 5 and
  // goes to matrix[1]. The last three of the twelve elements stay zero.
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t col = 0; col < 3; ++col) matrix[row + 3 * col] = value(data, 2 + 3 * row + col);
  std::int32_t orthonormal = 0;
  MATORT(matrix.data(), 3, tolerance, orthonormal);
  if (orthonormal == 0) {
    report(-26, -1);
    ok = 0;
    return;
  }
  std::int32_t transformation = NONEPT();
  NEWTRN(t, matrix, transformation, status);
  if (status != 0) ok = 0;
}

// Works in two ways. A node without a boundary record must list all six codes and gets a new
// record; a node that has one gets its existing codes overwritten, except those at -1.
void RBNBCD(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  const std::int32_t n = ivalue(data, 1);
  const std::int32_t k = ivalue(data, 2);
  // Widened to 64 bits because k comes from the file, and k + 2 would overflow 32 bits for k =
  // 2147483647.
  if (static_cast<std::int64_t>(count) < static_cast<std::int64_t>(k) + 2) {
    report(-14, -1);
    ok = 0;
    return;
  }
  const std::int32_t node = node_numbered(n);
  if (node == NONEPT()) {
    reader::missing_node(n, -1);
    ok = 0;
    return;
  }
  // Codes the model knows: free, fixed, prescribed, dependent, super.
  for (std::int32_t i = 1; i <= std::max(k, 0) && i <= 6; ++i) {
    const std::int32_t c = ivalue(data, 2 + static_cast<std::size_t>(i));
    // Code -1 is refused too, so a record cannot take a degree of freedom away from a node.
    if (c < 0 || c > 5) {
      illegal_value("IBOUND", c, -1);
      ok = 0;
      return;
    }
  }
  std::int32_t boundary = NONEPT();
  GNODIP(node, 0, 2, boundary);
  std::array<std::int32_t, 6> codes{};
  if (boundary == NONEPT()) {
    if (k != 6) {
      illegal_value("NDOF", k, -1);
      ok = 0;
      return;
    }
    for (std::size_t d = 0; d < 6; ++d) codes[d] = ivalue(data, 3 + d);
    // None of the new codes is -1, so spread_node_values still counts six for this node.
    NEWBND(0, codes, NONEPT(), boundary, status);
    if (status != 0) {
      ok = 0;
      return;
    }
    PNODIP(node, 0, 2, boundary);
    return;
  }
  std::int32_t number = 0, dependency = NONEPT();
  GBNDP(boundary, number, codes, dependency);
  // A boundary record that already links to a dependency is left as it is.
  if (dependency != NONEPT()) {
    report(-16, -1);
    ok = 0;
    return;
  }
  std::int32_t taken = 0;
  // Codes {0, 0, -1, 0, -1, -1} with listed values 1, 0, 1 become {1, 0, -1, 1, -1, -1}, and taken
  // ends at 3.
  for (std::int32_t& c : codes) {
    if (c == -1) continue;
    ++taken;
    c = ivalue(data, 2 + static_cast<std::size_t>(taken));
  }
  // Until this test passes only the local copy has changed, so a wrong count leaves the stored
  // codes untouched.
  if (taken != k) {
    illegal_value("NDOF", k, -1);
    ok = 0;
    return;
  }
  PBNDP(boundary, number, codes, dependency);
}

void RBNDOF(std::int32_t, std::span<float> data, std::int32_t, std::int32_t& ok,
            std::int32_t&) {
  ok = 1;
  const std::int32_t n = ivalue(data, 1);
  const std::int32_t translational = ivalue(data, 2);
  const std::int32_t rotational = ivalue(data, 3);
  // Zero means that a field names no transformation. The pairs (4, 0), (0, 4) and (4, 4) all lead
  // to transformation 4; (4, 5) is contradictory.
  if (translational != 0 && rotational != 0 && translational != rotational) {
    report(-22, n, -1);  // passed over, not counted as a rejection
    return;
  }
  const std::int32_t node = node_numbered(n);
  if (node == NONEPT()) {
    reader::missing_node(n, -1);
    ok = 0;
    return;
  }
  std::int32_t existing = NONEPT();
  // A node takes one transformation; a second record for it is refused and the first stays.
  GNODIP(node, 0, 3, existing);
  if (existing != NONEPT()) {
    report(-23, -1);
    ok = 0;
    return;
  }
  // A node with rotational degrees of freedom only names its
  // transformation in the rotational field.
  const std::int32_t t = translational != 0 ? translational : rotational;
  std::int32_t transformation = NONEPT();
  GIPTRN(t, transformation);
  if (transformation == NONEPT()) {
    reader::missing_transformation(t, -1);
    ok = 0;
    return;
  }
  PNODIP(node, 0, 3, transformation);
}

// The node's own codes, not the stated k, decide how many masses are read. Only a missing node
// stops the record before anything is stored.
void RBNMAS(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t&) {
  ok = 1;
  const std::int32_t n = ivalue(data, 1);
  const std::int32_t k = ivalue(data, 2);
  const std::int32_t node = node_numbered(n);
  if (node == NONEPT()) {
    reader::missing_node(n, 2);
    ok = 0;
    return;
  }
  std::array<float, 6> masses{};
  const std::int32_t taken = spread_node_values(node, reader::from_value(data, 3), masses);
  PNODXR(node, masses);  // kept even when the record is refused below
  if (taken != k) {
    illegal_value("NDOF", k, 1);
    ok = 0;
    return;
  }
  if (static_cast<std::int64_t>(count) < static_cast<std::int64_t>(k) + 2) {
    report(-14, 1);
    ok = 0;
  }
}

void RBNINC(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  std::int32_t number = 0;
  if (!reader::record_number(data, 1, "ICOND", 2, number)) {
    ok = 0;
    return;
  }
  const std::int32_t kind = ivalue(data, 2);
  const std::int32_t n = ivalue(data, 5);
  const std::int32_t k = ivalue(data, 6);
  // Six leading values come before the k listed ones, which start at value 7.
  if (static_cast<std::int64_t>(count) < static_cast<std::int64_t>(k) + 6) {
    report(-14, -1);
    ok = 0;
    return;
  }
  const std::int32_t node = node_numbered(n);
  if (node == NONEPT()) {
    reader::missing_node(n, 2);
    ok = 0;
    return;
  }
  // Must come before the choice of code below, which would treat every kind other than 1 as 2.
  if (kind != 1 && kind != 2) {
    illegal_value("KIND", kind, 2);
    ok = 0;
    return;
  }
  const std::int32_t code = kind == 1 ? 135 : 136;
  std::int32_t existing = NONEPT();
  // Each kind has its own field, so a node can hold one condition of kind 1 and one of kind 2, but
  // not two of the same kind.
  GNODIP(node, 0, code, existing);
  if (existing != NONEPT()) {
    report(kind == 1 ? -41 : -46, n, 2);
    ok = 0;
    return;
  }
  std::array<float, 6> values{};
  const std::int32_t taken = spread_node_values(node, reader::from_value(data, 7), values);
  std::int32_t condition = NONEPT();
  NEWICO(number, kind, values, condition, status);
  if (status != 0) {
    ok = 0;
    return;
  }
  if (taken != k) {
    illegal_value("NDOF", k, 1);
    ok = 0;
    return;
  }
  // Filling this field is what makes a later record of the same kind for this node count as a
  // repeat.
  PNODIP(node, 0, code, condition);
}

}  // namespace blm
