// Record handlers of the node loads (pass 3) and element loads (pass 4).
// Each accepted record becomes one load of its node or element, of the kind
// given by the record code, in the load case it names (made by its first
// load).
//
// The counts a record carries (values per part, complex flag, points) are
// checked against the record's own length before any value is taken, so a
// load never holds values that the record did not give.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "exchange/reader/element_readers.h"
#include "exchange/reader/reader_support.h"
#include "exchange/writer/load_records.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using reader::illegal_value;
using reader::ivalue;
using reader::report;
using reader::value;

constexpr std::int32_t kPassedOver = 6;  // "BNLOAX", "BELLAX"
constexpr std::int32_t kNodeOwner = 2;
constexpr std::int32_t kElementOwner = 4;
constexpr float kPointLoadFraction = 0.01f;

enum ElementRecord : std::int32_t { kBeuslo = 1, kBello2, kBeuvlo, kBeload1, kBeiste };

// Creates the load of CODE on OWNER with its arrays; false when it cannot
// be made (the status then stops the reading).
bool store_load(std::int32_t lc, std::int32_t owner_class, std::int32_t owner, std::int32_t code,
                std::span<const std::int32_t> ints, std::span<const float> reals,
                std::int32_t& status) {
  const std::array<std::int32_t, 2> index = {code, 0};
  std::int32_t load = NONEPT();
  NEWLOD(lc, owner_class, owner, 2, index.data(), static_cast<std::int32_t>(ints.size()),
         static_cast<std::int32_t>(reals.size()), load, status);
  if (status != 0) return false;
  PLODAR(load, static_cast<std::int32_t>(ints.size()), ints.data(),
         static_cast<std::int32_t>(reals.size()), reals.data());
  return true;
}

// The complex flag of a load record: the file carries 0 or 1 only.
bool complex_flag(std::span<const float> data, std::int32_t& c) {
  return reader::selector(data, 3, "ICOMPL", [](std::int32_t v) { return v == 0 || v == 1; }, c);
}

// Value 2 of a node load record, the load's subtype where the model knows
// subtypes: a prescribed motion is a displacement (1) or an acceleration
// (3), a temperature its value (1) or its first or second derivative (2,
// 3). Another value is a load no road of the model can take.
bool node_load_type(std::int32_t code, std::span<const float> data, std::int32_t& type) {
  switch (code) {
    case 1:
      return reader::selector(data, 2, "DTYPE", [](std::int32_t t) { return t == 1 || t == 3; }, type);
    case 5:
      return reader::selector(data, 2, "TYPE", [](std::int32_t t) { return t >= 1 && t <= 3; }, type);
    default:
      type = ivalue(data, 2);
      return true;
  }
}

// Values FIRST to FIRST + N - 1 lie within the record's COUNT values.
bool within(std::int64_t first, std::int64_t n, std::int32_t count) {
  if (n >= 0 && first + n - 1 <= count) return true;
  report(-14, 2);
  return false;
}

}  // namespace

void RNLOAD(std::int32_t, std::int32_t code, std::span<float> data, std::int32_t count,
            std::int32_t& ok, std::int32_t& status) {
  if (code == kPassedOver) return;
  std::int32_t lc = 0;
  if (!reader::record_number(data, 1, "LCASE", 2, lc)) {
    ok = 0;
    return;
  }
  const std::int32_t n = ivalue(data, 5);
  const std::int32_t per_part = ivalue(data, 6);
  std::int32_t node = NONEPT();
  GSQNOD(n, node);
  if (node == NONEPT()) {
    reader::missing_node(n, 2);
    ok = 0;
    return;
  }
  std::int32_t c = 0;
  if (!complex_flag(data, c)) {
    ok = 0;
    return;
  }
  std::int32_t type = 0;
  if (!node_load_type(code, data, type)) {
    ok = 0;
    return;
  }

  std::array<float, 12> reals{};
  std::int32_t boundary = NONEPT();
  GNODIP(node, 0, 2, boundary);
  std::int32_t taken = 6;
  if (boundary == NONEPT()) {
    for (std::size_t d = 1; d <= 6; ++d) {
      reals[d - 1] = value(data, 6 + d);
      reals[d + 5] = c == 1 ? value(data, 12 + d) : 0.0f;
    }
  } else {
    std::int32_t number = 0, dependency = NONEPT();
    std::array<std::int32_t, 6> codes{};
    GBNDP(boundary, number, codes, dependency);
    taken = 0;
    for (std::size_t d = 0; d < 6; ++d) {
      if (codes[d] == -1) continue;
      ++taken;
      const auto j = static_cast<std::size_t>(taken);
      reals[d] = value(data, 6 + j);
      reals[d + 6] = c == 1 ? value(data, 6 + static_cast<std::size_t>(std::max(per_part, 0)) + j) : 0.0f;
    }
  }
  if (per_part != taken) {
    report(-38, per_part, 2);
    ok = 0;
    return;
  }
  if (!within(7, static_cast<std::int64_t>(per_part) * (c + 1), count)) {
    ok = 0;
    return;
  }
  // Value 2 is an integer kept with the load but for "BNLOAD", which has 0.0.
  const std::array<std::int32_t, 2> ints = {c, code == 3 ? 0 : type};
  const std::span<const std::int32_t> used(ints.data(), code == 3 ? 1 : 2);
  if (!store_load(lc, kNodeOwner, node, code, used, reals, status)) ok = 0;
}

void RELOAD(std::int32_t, std::int32_t code, std::span<float> data, std::int32_t count,
            std::int32_t& ok, std::int32_t& status) {
  if (code == kPassedOver) return;
  if (code < kBeuslo || code > kBeiste) MSGSYS("RELOAD");
  std::int32_t lc = 0;
  if (!reader::record_number(data, 1, "LCASE", 2, lc)) {
    ok = 0;
    return;
  }
  std::int32_t element = NONEPT();
  const std::int32_t number = ivalue(data, 5);
  GSQEL(number, element);
  if (element == NONEPT()) {
    reader::missing("ELEMENT", number, 2);
    ok = 0;
    return;
  }
  std::int32_t c = 0;
  if (code == kBeiste) {
    c = 0;  // a temperature is never complex
  } else if (!complex_flag(data, c)) {
    ok = 0;
    return;
  }
  // Value 2 is an integer in every record; 4 and 6 to 9 are taken as
  // integers only where the record uses them as such (before its values,
  // and not the distances of "BELOAD1"), so that a real there is never
  // taken for an integer out of range.
  const std::int32_t f2 = ivalue(data, 2);
  const auto f = [&](std::size_t k) { return ivalue(data, k); };

  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  std::int64_t first = 0, n = 0, zeros = 0;
  switch (code) {
    case kBeuslo:
      ints = {c, f2, f(6), f(7), 0, f(8)};
      first = 9, n = std::int64_t{c + 1} * ints[2], zeros = ints[2];
      break;
    case kBello2:
      ints = {c, f2, f(6), f(7), f(8), f(9)};
      first = 10, n = std::int64_t{c + 1} * ints[2], zeros = ints[2];
      break;
    case kBeuvlo:
      ints = {c, f2, f(6), f(7)};
      first = 8, n = std::int64_t{c + 1} * ints[2], zeros = ints[2];
      break;
    case kBeload1: {
      const std::int32_t f4 = f(4);
      ints = {c, f2, f(8), f(9), 0, 0, f4};
      first = 10, n = std::int64_t{c + 1} * ints[2], zeros = ints[2];
      // Its distances are measured on a two-node element between the ends
      // that value 4 chooses; WRITE needs both.
      std::int32_t nodes = 0, option = 0;
      GELIDT(element, 209, nodes);
      if (!reader::selector(data, 4, "IOPT", [](std::int32_t o) { return o >= 0 && o <= 2; }, option)) {
        ok = 0;
        return;
      }
      if (nodes != 2) {
        illegal_value("NNODE", nodes, 2);
        ok = 0;
        return;
      }
      if (f2 == 1) {
        reals = {value(data, 6), value(data, 7)};
      } else if (f2 == 2) {
        // A point load written as a short uniform load: back to its point,
        // on the element's length as WRITE measured it.
        float length = 0.0f, position = 0.0f;
        std::int32_t measured = 0;
        ELFLEN(element, f4, length, measured);
        if (measured != 0) length = 0.0f;
        std::array<float, 2> distances = {value(data, 6), value(data, 7)};
        std::int32_t st = 0;
        for (std::size_t at : {std::size_t{10}, std::size_t{16}}) {
          if (at == 16 && c != 1) break;
          std::array<float, 3> load{};
          std::array<float, 6> intensities{};
          for (std::size_t k = 0; k < 6; ++k) intensities[k] = value(data, at + k);
          CNVPTL(2, kPointLoadFraction, length, position, load, distances, intensities, st);
          if (st != 0) break;
          for (std::size_t k = 0; k < 3; ++k) data[at - 1 + k] = load[k];
        }
        if (st != 0) {
          report(-43, lc, 2);
          ok = 0;
          return;
        }
        reals = {position, 0.0f};
      } else {
        report(-42, lc, 2);
        ok = 0;
        return;
      }
      break;
    }
    case kBeiste: {
      // Value 4: 1 one temperature, 2 one per node and layer.
      std::int32_t form = 0;
      if (!reader::selector(data, 4, "IOPT", [](std::int32_t o) { return o == 1 || o == 2; }, form)) {
        ok = 0;
        return;
      }
      ints = {0, f2, f(6), f(7), f(4)};
      first = 8, zeros = ints[2];
      n = form == 1 ? 1 : std::int64_t{ints[2]} * f2;
      break;
    }
    default:
      break;
  }
  // The values must lie in the record, and a load holds at most what one
  // record can carry.
  if (zeros < 0 || zeros > kReaderDataLength || !within(first, n, count)) {
    if (zeros < 0 || zeros > kReaderDataLength) illegal_value("NDATA", static_cast<std::int32_t>(zeros), 2);
    ok = 0;
    return;
  }
  for (std::int64_t k = 0; k < n; ++k) reals.push_back(value(data, static_cast<std::size_t>(first + k)));
  if (c == 0) reals.insert(reals.end(), static_cast<std::size_t>(zeros), 0.0f);
  if (!store_load(lc, kElementOwner, element, code, ints, reals, status)) ok = 0;
}

}  // namespace blm
