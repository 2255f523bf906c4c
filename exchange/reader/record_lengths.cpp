// The lengths of the records READ takes, as the writer writes them (the
// sections' and materials' are beside their handlers).
#include "exchange/reader/record_lengths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "exchange/reader/reader_support.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm::reader {

namespace {

using Rule = RecordLength::Rule;

// Counts larger than this are no count of a record: products of them
// cannot overflow.
constexpr std::int64_t kLargestCount = 1 << 24;

// Value K as a count of LOW to HIGH into N (its nearest integer, as the
// handlers take it); false when it is none.
bool count_of(std::span<const float> data, std::size_t k, std::int64_t low, std::int64_t high,
              std::int64_t& n) {
  // A value beyond the 32-bit range comes back clamped, far out of range;
  // no number (only an unformatted file holds one) would come back as 0.
  const float v = value(data, k);
  if (std::isnan(v)) return false;
  n = nearest_int(v);
  return n >= low && n <= high;
}

// Value K as a whole number into N; false for a fraction, no number or one
// too large to be a code (the handler's checks name such a value).
bool code_of(std::span<const float> data, std::size_t k, std::int32_t& n) {
  const float v = value(data, k);
  n = nearest_int(v);
  return v >= -kLargestNumber && v <= kLargestNumber && static_cast<float>(n) == v;
}

RecordLength illegal(std::size_t k, std::string_view what) {
  return {Rule::Illegal, 0, k, what};
}

RecordLength fixed_by(std::int64_t values, std::size_t k, std::string_view what) {
  return {Rule::Fixed, values, k, what};
}

}  // namespace

RecordLength named_length(std::int64_t values) { return {Rule::Fixed, values, 0, {}}; }

RecordLength length_field(std::span<const float> data, std::size_t k, std::string_view what,
                          std::int64_t low, std::int64_t high) {
  std::int64_t n = 0;
  if (!count_of(data, k, low, high, n)) return illegal(k, what);
  return fixed_by(n, k, what);
}

RecordLength counted_length(std::span<const float> data, std::size_t k, std::string_view what,
                            std::int64_t low, std::int64_t high, std::int64_t base,
                            std::int64_t per) {
  std::int64_t n = 0;
  if (!count_of(data, k, low, std::min(high, kLargestCount), n)) return illegal(k, what);
  return fixed_by(base + per * n, k, what);
}

RecordLength gecc_length(std::span<const float> data) {
  std::int32_t option = 0;
  if (!code_of(data, 2, option) || (option != 1 && option != 2)) return {};
  return fixed_by(option == 1 ? 3 : 5, 2, "IOPT");
}

RecordLength rigid_body_length(std::span<const float> data) {
  std::int32_t c = 0;
  if (!code_of(data, 3, c) || (c != 0 && c != 1)) return {};
  return fixed_by(c == 1 ? 20 : 14, 3, "ICOMPL");
}

RecordLength node_load_length(std::span<const float> data) {
  std::int32_t c = 0;
  if (!code_of(data, 3, c) || (c != 0 && c != 1)) return {};
  std::int64_t n = 0;
  if (!count_of(data, 6, 1, 6, n)) return illegal(6, "NDOF");
  if (c == 0) return fixed_by(6 + n, 6, "NDOF");
  return fixed_by(6 + 2 * n, 0, "VALUES 3 AND 6 (ICOMPL, NDOF)");
}

RecordLength element_load_length(std::int32_t code, std::span<const float> data) {
  std::int32_t c = 0;
  if (!code_of(data, 3, c) || (c != 0 && c != 1)) return {};
  // Where the count of values of one part stands, and the values before
  // the first of them.
  std::size_t at = 6;
  std::int64_t base = 0;
  switch (code) {
    case 1: base = 8; break;   // "BEUSLO"
    case 2: base = 9; break;   // "BELLO2"
    case 3: base = 7; break;   // "BEUVLO"
    case 4: at = 8, base = 9; break;  // "BELOAD1"
    case 5: {                  // "BEISTE": one temperature, or per node and layer
      std::int32_t option = 0;
      if (!code_of(data, 4, option) || (option != 1 && option != 2)) return {};
      std::int64_t m = 0, layers = 0;
      // The layers are a count for one temperature too: the model selects
      // temperatures by them.
      if (option == 1) {
        if (!count_of(data, 2, 0, kReaderDataLength, layers)) return illegal(2, "NLAYER");
        return fixed_by(8, 4, "IOPT");
      }
      if (!count_of(data, 6, 0, kReaderDataLength, m)) return illegal(6, "NDATA");
      if (!count_of(data, 2, 0, kReaderDataLength, layers)) return illegal(2, "NLAYER");
      return fixed_by(7 + m * (c + 1) * layers, 0, "VALUES 2, 3, 4 AND 6 (NLAYER TO NDATA)");
    }
    default: return {};
  }
  std::int64_t m = 0;
  if (!count_of(data, at, 0, kReaderDataLength, m)) return illegal(at, "NDATA");
  if (c == 0) return fixed_by(base + m, at, "NDATA");
  return fixed_by(base + 2 * m, 0, at == 6 ? "VALUES 3 AND 6 (ICOMPL, NDATA)" : "VALUES 3 AND 8 (ICOMPL, NDATA)");
}

RecordLength sandwich_length(std::int32_t code, std::span<const float> data) {
  switch (code) {
    case 2: return counted_length(data, 2, "NLAYER", 0, 100, 2, 1);
    case 3:
    case 4: {
      // The eccentricities (value 4) and the sections counted after them.
      std::int64_t ne = 0, ns = 0;
      if (!count_of(data, 4, 0, 1, ne)) return illegal(4, "NECC");
      const auto at = static_cast<std::size_t>(5 + ne);
      if (!count_of(data, at, 0, 1, ns)) return illegal(at, "NSECT");
      return fixed_by((code == 3 ? 5 : 7) + ne + ns, 0, "THE COUNTS NECC AND NSECT");
    }
    case 5: return counted_length(data, 3, "NDIST", 0, 2, 4, 1);
    default: return {};
  }
}

RecordLength element_length(std::span<const float> data) {
  std::int32_t type = 0, index = 0, unknown = 0, category = 0, nodes = 0, st = 0;
  if (!code_of(data, 3, type)) return {};
  ELBCHK(type, index, unknown);
  if (unknown != 0 || type == 70) return {};
  ELBCAT(type, category, st);
  if (category == 0) return {};
  ELBNNO(type, nodes, st);
  if (st != 0 || nodes < 0) return {};
  RecordLength length = fixed_by(4 + std::int64_t{nodes}, 3, "ELTYP");
  length.padded = false;
  return length;
}

RecordLength reference_length(std::span<const float> data) {
  std::int32_t number = 0;
  if (!code_of(data, 1, number)) return {};
  std::int32_t element = NONEPT();
  GSQEL(number, element);
  if (element == NONEPT()) return {};
  std::int32_t nodes = 0, type = 0;
  GELIDT(element, 209, nodes);
  GELIDT(element, 207, type);
  const bool beam = type == 15 || type == 23;
  std::int64_t values = 12;
  for (std::size_t k = 9; k <= 12; ++k) {
    std::int32_t s = 0;
    if (!code_of(data, k, s) || s < -1) return {};
    // The unit vectors are three, whatever the beam's node count.
    if (s == -1) values += k < 12 ? nodes : beam ? 3 : 0;
  }
  return fixed_by(values, 0, "VALUES 9 TO 12 AND THE ELEMENT'S NODES");
}

}  // namespace blm::reader
