// Record handler of the material records: one material per record, its
// kind and number of reals chosen by the record name (and for three names
// by an option value), the layers of a "MORSSEL" record chained behind it,
// and the transformation of a "MORSSOL" record (read in pass 2, after every
// transformation exists).
//
// Counts that come from the file are checked before use: a material never
// takes more reals than a record can carry, and reals the record does not
// give are 0.0.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "exchange/reader/property_readers.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/reader/reader_support.h"
#include "exchange/reader/record_lengths.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

using reader::illegal_value;
using reader::ivalue;
using reader::value;

constexpr std::int32_t kLayered = 26;
constexpr std::int32_t kLayer = 28;
constexpr std::int32_t kLayerReals = 21;
constexpr std::int32_t kKinematicHardening = 21;

// How a record becomes a material.
struct MaterialRule {
  std::int32_t kind = 0;      // 0: no material for this option; -1: no material record
  std::int32_t count = 0;     // reals stored
  bool from_first = false;    // reals start at value 1 (set to 0.0), not 2
  std::string_view counted;   // the field a count from the file comes from
  std::int32_t counted_value = 0;
};

// Reals 2 * A + B, A the nearest integer of value AT.
MaterialRule counted_rule(std::int32_t kind, std::span<const float> data, std::int32_t at,
                          std::int32_t b, std::string_view field) {
  const std::int64_t a = ivalue(data, static_cast<std::size_t>(at));
  MaterialRule r;
  r.kind = kind;
  const std::int64_t n = 2 * a + b;
  r.count = n < 0 || n > kReaderDataLength - 1 ? -1 : static_cast<std::int32_t>(n);
  r.counted = field;
  r.counted_value = static_cast<std::int32_t>(a);
  return r;
}

MaterialRule fixed(std::int32_t kind, std::int32_t count, bool from_first = false) {
  MaterialRule r;
  r.kind = kind;
  r.count = count;
  r.from_first = from_first;
  return r;
}

MaterialRule rule_of(std::string_view name, std::span<const float> data) {
  // Value 2 is an option only in the records that have one; in the others
  // it is a real.
  const bool optioned = name == "MISOPL" || name == "MTENONL" || name == "MSHGLSP";
  const std::int32_t option = optioned ? ivalue(data, 2) : 0;
  if (name == "MISOPL") {
    if (option >= 1 && option <= 4) return counted_rule(option + 1, data, 9, 8, "NPOINTS");
    if (option == 5) return fixed(30, 16);
    if (option == 6) return fixed(29, 14);
    return {};
  }
  if (name == "MTENONL") {
    if (option >= 1 && option <= 5) return counted_rule(option + 17, data, 13, 13, "NPOINTS");
    return {};
  }
  if (name == "MSHGLSP") {
    if (option == 1 || option == 2) return fixed(option + 30, 81);
    return {};
  }
  if (name == "MTEMP") return counted_rule(23, data, 2, 1, "NPOINTS");
  struct Fixed {
    std::string_view name;
    std::int32_t kind;
    std::int32_t count;
    bool from_first;
  };
  static constexpr std::array<Fixed, 17> kFixed = {{
      {"MISOSEL", 1, 5, false},   {"MISOHL", 7, 5, false},    {"MISOHNL", 8, 6, false},
      {"MISOEML", 9, 1, false},   {"MISOAL", 10, 7, false},   {"MAXSPR", 13, 1, false},
      {"MAXDMP", 14, 1, false},   {"MGSPRNG", 15, 23, true},  {"MGDAMP", 16, 23, true},
      {"MGMASS", 34, 23, true},   {"MISTEL", 17, 9, false},   {"MORSMEL", 24, 16, false},
      {"MORSSEL", 26, 5, false},  {"MORSSOL", 27, 28, false}, {"MGLMASS", 35, 81, false},
      {"MGLDAMP", 36, 81, false}, {"MCNT", 33, 4, false},
  }};
  for (const Fixed& f : kFixed)
    if (f.name == name) return fixed(f.kind, f.count, f.from_first);
  MaterialRule none;
  none.kind = -1;
  return none;
}

// The layers of a "MORSSEL" record after its material FIRST: 21 values
// each from value 7 on, the record read on where it runs past DATA. False
// when the record (or the file) ends before its last layer, or the rest of
// the record cannot be read (STATUS then stays set).
bool read_layers(std::int32_t first, std::span<float> data, std::int32_t unit,
                 std::int32_t& count, std::int32_t form, std::int32_t& end,
                 std::int32_t& next_header, std::int32_t& line, std::int32_t& status) {
  const std::int32_t layers = ivalue(data, 6);
  std::int32_t previous = first;
  reader::RecordCursor cursor(data, count, 6, unit, form, end, next_header, line, status);
  for (std::int32_t l = 1; l <= layers; ++l) {
    std::array<float, kLayerReals> reals{};
    for (float& r : reals)
      if (!cursor.next(r)) return false;
    std::int32_t layer = NONEPT();
    NEWMAT(0, kLayer, reals.data(), kLayerReals, layer, status);
    if (status != 0) return false;
    PMATIP(previous, 116, layer);
    previous = layer;
  }
  return true;
}

}  // namespace

reader::RecordLength reader::material_length(std::string_view name, std::span<const float> data) {
  const std::string_view record = pad::trimmed(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  const MaterialRule rule = rule_of(record, data);
  if (rule.kind <= 0) return {};  // the handler names the option
  // The number of points of a curve, the order of a spring matrix, the
  // degrees of freedom of the two nodes of a spring and the layers are
  // counts; the other records' reals are as many as their kind stores.
  if (record == "MISOPL" && rule.kind <= 5) return counted_length(data, 9, "NPOINTS", 0, kReaderDataLength, 9, 2);
  if (record == "MTENONL") return counted_length(data, 13, "NPOINTS", 0, kReaderDataLength, 14, 2);
  if (record == "MTEMP") return counted_length(data, 2, "NPOINTS", 0, kReaderDataLength, 2, 2);
  if (record == "MORSSEL") return counted_length(data, 6, "NLAYER", 0, kReaderDataLength, 6, kLayerReals);
  // Its transformation's number follows the reals.
  if (record == "MORSSOL") return named_length(std::int64_t{2} + rule.count);
  if (record == "MGSPRNG" || record == "MGDAMP" || record == "MGMASS") {
    const RecordLength order = counted_length(data, 2, "NDOF", 0, 44, 0, 1);
    if (order.rule != RecordLength::Rule::Fixed) return order;
    return {RecordLength::Rule::Fixed, order.values * (order.values + 1) / 2 + 2, 2, "NDOF"};
  }
  if (record == "MSHGLSP" || record == "MGLMASS" || record == "MGLDAMP") {
    const RecordLength a = counted_length(data, 3, "NDOF1", 0, 12, 0, 1);
    if (a.rule != RecordLength::Rule::Fixed) return a;
    const RecordLength b = counted_length(data, 4, "NDOF2", 0, 12, 0, 1);
    if (b.rule != RecordLength::Rule::Fixed) return b;
    const std::int64_t m = a.values + b.values;
    return {RecordLength::Rule::Fixed, m * (m + 1) / 2 + 4, 0, "VALUES 3 AND 4 (NDOF1, NDOF2)"};
  }
  return named_length(std::int64_t{1} + rule.count);
}

void RMAT(std::int32_t, std::string_view name, std::span<float> data, std::int32_t length,
          std::int32_t unit, std::int32_t& count, std::int32_t form, std::int32_t& end,
          std::int32_t& next_header, std::int32_t& line, std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  const std::span<float> area =
      data.first(static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0,
                                                                   static_cast<std::int32_t>(data.size()))));
  const std::string_view record = pad::trimmed(name.substr(0, 7));
  const MaterialRule rule = rule_of(record, area);
  if (rule.kind < 0) MSGSYS("RMAT");
  if (rule.kind == 0) {
    illegal_value("OPTION", ivalue(area, 2), 1);
    ok = 0;
    return;
  }
  if (rule.count < 0) {
    illegal_value(rule.counted, rule.counted_value, 1);
    ok = 0;
    return;
  }
  std::int32_t m = 0;
  if (!reader::record_number(area, 1, "MATNO", 1, m)) {
    ok = 0;
    return;
  }
  std::int32_t existing = NONEPT();
  GIPMAT(m, existing);
  if (existing != NONEPT()) {
    REAMSG(-50);
    MSGINT(m);
    MSGUSE(1);
    ok = 0;
    return;
  }
  if (rule.kind == kKinematicHardening && !(value(area, 10) >= 0.0f && value(area, 10) <= 1.0f)) {
    WRIMSG(-22);
    MSGUSE(-1);
    ok = 0;
    return;
  }

  // Reals the record does not give (past its data count) are 0.0.
  const std::size_t start = rule.from_first ? 1 : 2;
  std::vector<float> reals(static_cast<std::size_t>(rule.count), 0.0f);
  for (std::size_t i = 0; i < reals.size(); ++i) {
    const std::size_t k = start + i;
    if (k <= static_cast<std::size_t>(std::max(count, 0))) reals[i] = value(area, k);
  }
  if (rule.from_first && !reals.empty()) reals[0] = 0.0f;
  std::int32_t material = NONEPT();
  NEWMAT(m, rule.kind, reals.data(), rule.count, material, status);
  if (status != 0) {
    ok = 0;
    return;
  }

  if (record == "MORSSOL") {
    const std::int32_t t = ivalue(area, 30);
    if (t == 0) return;
    std::int32_t transformation = NONEPT();
    GIPTRN(t, transformation);
    if (transformation == NONEPT()) {
      reader::missing("TRANSFORMATION", t, 2);
      ok = 0;
      return;
    }
    PMATIX(material, 3, transformation);
  } else if (rule.kind == kLayered) {
    // A record that ends before its last layer is not the material that
    // was written.
    if (!read_layers(material, area, unit, count, form, end, next_header, line, status)) ok = 0;
  }
}

}  // namespace blm
