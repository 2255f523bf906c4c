// Material records of the interface file: one record per material, named by
// the material's kind, each after the material's name record.
//
// The record is the material number followed by E of the stored reals, E
// being the count the kind prescribes; the reals go out as stored, except
// the type value some kinds carry in field 2 and the inverted spring matrix
// of a flexibility-given general spring. Layers of a layered material (kind
// 28) have no record of their own: they continue their parent's record.
#include "exchange/writer/material_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/writer/section_records.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kLayer = 28;
constexpr std::int32_t kLayered = 26;
constexpr std::int32_t kLayerReals = 21;
constexpr std::int32_t kMaxReals = 598;

// How the kind's count E is formed from the stored reals.
enum class Count {
  Fixed,       // E as given
  Plastic,     // 2 A + 8, A = real 8
  Tension,     // 2 A + 13, A = real 12
  Curve,       // 2 A + 1, A = real 1
  Triangle,    // N (N + 1) / 2 + 1, N = real 2; real 1 not written
  TwoNode,     // M (M + 1) / 2 + 3, M = real 2 + real 3
};

// How the stored count n is accepted.
enum class Accept { Equal, AtLeast, EqualOr22, EqualOr81 };

struct KindRow {
  std::int32_t kind;
  const char* record;
  Count count;
  std::int32_t fixed;  // E for Count::Fixed
  Accept accept;
  float type_value;    // field 2 when above 0
  const char* two_node;  // name in message -36 for the two-node kinds
};

constexpr KindRow kKinds[] = {
    {1, "MISOSEL", Count::Fixed, 5, Accept::Equal, 0.0f, nullptr},
    {2, "MISOPL", Count::Plastic, 0, Accept::AtLeast, 1.0f, nullptr},
    {3, "MISOPL", Count::Plastic, 0, Accept::AtLeast, 2.0f, nullptr},
    {4, "MISOPL", Count::Plastic, 0, Accept::AtLeast, 3.0f, nullptr},
    {5, "MISOPL", Count::Plastic, 0, Accept::AtLeast, 4.0f, nullptr},
    {29, "MISOPL", Count::Fixed, 14, Accept::Equal, 0.0f, nullptr},
    {30, "MISOPL", Count::Fixed, 16, Accept::Equal, 0.0f, nullptr},
    {7, "MISOHL", Count::Fixed, 5, Accept::Equal, 0.0f, nullptr},
    {8, "MISOHNL", Count::Fixed, 6, Accept::Equal, 0.0f, nullptr},
    {9, "MISOEML", Count::Fixed, 1, Accept::Equal, 0.0f, nullptr},
    {10, "MISOAL", Count::Fixed, 7, Accept::Equal, 0.0f, nullptr},
    {13, "MAXSPR", Count::Fixed, 1, Accept::Equal, 0.0f, nullptr},
    {14, "MAXDMP", Count::Fixed, 1, Accept::Equal, 0.0f, nullptr},
    {15, "MGSPRNG", Count::Triangle, 0, Accept::EqualOr22, 0.0f, nullptr},
    {16, "MGDAMP", Count::Triangle, 0, Accept::EqualOr22, 0.0f, nullptr},
    {34, "MGMASS", Count::Triangle, 0, Accept::EqualOr22, 0.0f, nullptr},
    {17, "MISTEL", Count::Fixed, 9, Accept::Equal, 0.0f, nullptr},
    {18, "MTENONL", Count::Tension, 0, Accept::Equal, 1.0f, nullptr},
    {19, "MTENONL", Count::Tension, 0, Accept::Equal, 2.0f, nullptr},
    {20, "MTENONL", Count::Tension, 0, Accept::Equal, 3.0f, nullptr},
    {21, "MTENONL", Count::Tension, 0, Accept::Equal, 4.0f, nullptr},
    {22, "MTENONL", Count::Tension, 0, Accept::Equal, 5.0f, nullptr},
    {23, "MTEMP", Count::Curve, 0, Accept::Equal, 0.0f, nullptr},
    {24, "MORSMEL", Count::Fixed, 16, Accept::Equal, 0.0f, nullptr},
    {26, "MORSSEL", Count::Fixed, 5, Accept::Equal, 0.0f, nullptr},
    {27, "MORSSOL", Count::Fixed, 29, Accept::Equal, 0.0f, nullptr},
    {31, "MSHGLSP", Count::TwoNode, 0, Accept::EqualOr81, 0.0f, "SPRING"},
    {32, "MSHGLSP", Count::TwoNode, 0, Accept::EqualOr81, 0.0f, "SPRING"},
    {35, "MGLMASS", Count::TwoNode, 0, Accept::EqualOr81, 0.0f, "MASS"},
    {36, "MGLDAMP", Count::TwoNode, 0, Accept::EqualOr81, 0.0f, "DAMPER"},
    {33, "MCNT", Count::Fixed, 4, Accept::Equal, 0.0f, nullptr},
};

const KindRow* row_of(std::int32_t kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Nearest whole number of a stored real used as a count, kept small
// enough that no count formed from it overflows.
std::int64_t whole(float v) {
  if (!std::isfinite(v)) return -1;
  return std::llround(std::clamp(v, -1.0e6f, 1.0e6f));
}

// Message -10 and the system error: the stored count does not fit the kind.
[[noreturn]] void bad_count() {
  WRIMSG(-10);
  MSGSYS("WMAT");
}

// One material as read: number, kind and its stored reals (with room for
// the transformation number of kind 27).
struct Material {
  std::int32_t pointer = NONEPT();
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::int32_t stored = 0;
  std::array<float, kMaxReals + 1> reals{};
  float real(std::int32_t i) const { return reals[static_cast<std::size_t>(i - 1)]; }
};

Material read_material(std::int32_t pointer) {
  Material m;
  m.pointer = pointer;
  m.stored = kMaxReals;
  GMATP(pointer, m.number, m.kind, m.reals.data(), m.stored);
  return m;
}

// Replaces the stored upper triangle of the N x N spring matrix after
// reals 1 and 2 by the upper triangle of its inverse.
void invert_triangle(Material& m, std::int32_t n) {
  const auto size = static_cast<std::size_t>(n);
  std::vector<float> full(size * size), inverse(size * size), work(size * (size + 2));
  std::vector<std::int32_t> pivots(size);
  std::size_t at = 2;
  for (std::size_t i = 0; i < size; ++i)
    for (std::size_t j = i; j < size; ++j) {
      full[i + size * j] = full[j + size * i] = m.reals[at++];
    }
  std::int32_t error = 0;
  MATINV(full.data(), n, inverse.data(), work.data(), pivots.data(), error);
  if (error != 0) MSGSYS("WMAT");
  at = 2;
  for (std::size_t i = 0; i < size; ++i)
    for (std::size_t j = i; j < size; ++j) m.reals[at++] = inverse[i + size * j];
}

// The two-node and spring kinds whose order is out of range are reported
// and get no record; false for those.
bool order_in_range(const KindRow& row, std::int64_t order) {
  if (row.count == Count::Triangle && row.kind == 15 && (order < 1 || order > 6)) {
    WRIMSG(-26);
    MSGINT(static_cast<std::int32_t>(order));
    MSGUSE(2);
    return false;
  }
  if (row.count == Count::TwoNode && (order < 2 || order > 12)) {
    WRIMSG(-36);
    MSGTXT(row.two_node);
    MSGINT(static_cast<std::int32_t>(order));
    MSGUSE(2);
    return false;
  }
  return true;
}

bool count_accepted(Accept accept, std::int64_t e, std::int64_t n) {
  switch (accept) {
    case Accept::Equal: return n == e;
    case Accept::AtLeast: return n >= e;
    case Accept::EqualOr22: return n == e || n == 22;
    case Accept::EqualOr81: return n == e || n == 81;
  }
  return false;
}

// A layered material with its layers: the named card with the number and
// reals 1-3, then reals 4 and 5 and the 21 reals of each layer in
// continuation cards, whole cards written as they fill.
bool write_layered(const Material& m, std::int32_t chain, std::span<float> values,
                   std::int32_t unit, std::int32_t form, std::int32_t& cards,
                   std::int32_t& status) {
  values[0] = static_cast<float>(m.number);
  std::copy_n(m.reals.begin(), 3, values.begin() + 1);
  if (!write_record("MORSSEL", values, 4, {}, unit, form, cards, status)) return false;
  std::vector<float> waiting = {m.real(4), m.real(5)};
  std::int32_t materials = 0;
  NUMMAT(materials);
  for (std::int32_t layer = chain, walked = 0; layer != NONEPT(); ++walked) {
    // A chain longer than the model's materials goes round.
    if (walked >= materials) {
      MSGPUT("A LAYERED MATERIAL'S CHAIN OF LAYERS GOES ROUND");
      damaged_file("WMAT", -15);
    }
    const Material l = read_material(layer);
    if (l.kind != kLayer) MSGSYS("WMAT");
    if (l.stored != kLayerReals) bad_count();
    waiting.insert(waiting.end(), l.reals.begin(), l.reals.begin() + kLayerReals);
    const std::size_t whole_cards = waiting.size() / 4 * 4;
    std::copy_n(waiting.begin(), whole_cards, values.begin());
    if (!write_record("        ", values, static_cast<std::int32_t>(whole_cards), {}, unit, form,
                      cards, status))
      return false;
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(whole_cards));
    GMATIP(layer, 116, layer);
  }
  if (waiting.empty()) return true;
  std::copy(waiting.begin(), waiting.end(), values.begin());
  return write_record("        ", values, static_cast<std::int32_t>(waiting.size()), {}, unit,
                      form, cards, status);
}

// The record of one material; false after a write failure.
bool write_material(Material& m, std::span<float> values, std::int32_t unit, std::int32_t form,
                    std::int32_t& cards, std::int32_t& status) {
  if (m.kind == kLayer) return true;
  const KindRow* row = row_of(m.kind);
  if (row == nullptr) MSGSYS("WMAT");

  std::int64_t e = row->fixed;
  std::int64_t n = m.stored;
  std::int32_t first = 1;  // first stored real written
  switch (row->count) {
    case Count::Fixed: break;
    case Count::Plastic: e = 2 * whole(m.real(8)) + 8; break;
    case Count::Tension: e = 2 * whole(m.real(12)) + 13; break;
    case Count::Curve: e = 2 * whole(m.real(1)) + 1; break;
    case Count::Triangle: {
      const std::int64_t order = whole(m.real(2));
      if (!order_in_range(*row, order)) return true;
      e = order * (order + 1) / 2 + 1;
      n = m.stored - 1;
      first = 2;
      break;
    }
    case Count::TwoNode: {
      const std::int64_t order = whole(m.real(2)) + whole(m.real(3));
      if (!order_in_range(*row, order)) return true;
      e = order * (order + 1) / 2 + 3;
      break;
    }
  }
  if (m.kind == 21 && (m.real(9) < 0.0f || m.real(9) > 1.0f)) {
    // READ refuses such a value, and no command makes the kind.
    WRIMSG(-22);
    damaged_file("WMAT", -12);
  }
  if (m.kind == 27) {
    // The material's transformation by its number, 0 without one.
    std::int32_t transformation = NONEPT(), number = 0;
    GMATIP(m.pointer, 3, transformation);
    if (transformation != NONEPT()) {
      std::array<float, 12> t{};
      GTRNP(transformation, number, t);
    }
    if (m.stored < kMaxReals + 1) m.reals[static_cast<std::size_t>(m.stored)] = static_cast<float>(number);
    ++m.stored;
    ++n;
  }
  if (e < 1 || !count_accepted(row->accept, e, n) || e + first - 1 > m.stored) bad_count();
  if (m.kind == 15 && m.real(1) > 0.0f) invert_triangle(m, static_cast<std::int32_t>(whole(m.real(2))));

  if (m.kind == kLayered) {
    std::int32_t chain = NONEPT();
    GMATIP(m.pointer, 116, chain);
    if (chain != NONEPT()) return write_layered(m, chain, values, unit, form, cards, status);
  }
  values[0] = static_cast<float>(m.number);
  std::copy_n(m.reals.begin() + (first - 1), e, values.begin() + 1);
  if (row->type_value > 0.0f) values[1] = row->type_value;
  return write_record(row->record, values, static_cast<std::int32_t>(e + 1), {}, unit, form,
                      cards, status);
}

}  // namespace

void WMAT(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
          std::string_view program, std::int32_t program_length, std::int32_t& cards,
          std::int32_t& status) {
  std::int32_t type = 0, index = 0;
  WHCSEL(type, index, status);
  if (status != 0) return;
  std::int32_t count = 0;
  NUMMAT(count);
  std::vector<std::string> texts(5, std::string(64, ' '));
  for (std::int32_t k = 1; k <= count; ++k) {
    if (TRMNAT() != 0) return;
    std::int32_t pointer = NONEPT();
    GSQMAT(k, pointer);
    if (pointer == NONEPT()) continue;
    Material m = read_material(pointer);
    std::int32_t name_length = 0;
    WTDNAM(type, program, program_length, texts, 64, name_length, m.number, 40, values, length,
           unit, form, cards, status);
    if (status != 0) return;
    if (!write_material(m, values, unit, form, cards, status)) return;
  }
}

}  // namespace blm
