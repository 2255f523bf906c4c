// The super-element hierarchy below the written super element: statistics
// ("HSUPSTAT"), transformations ("HSUPTRAN") and the tree ("HIERARCH").
//
// The tree is walked in pre-order from the written super element, which
// gets hierarchy index 1. Each super element's "HIERARCH" record has one
// child slot per element of its own (its contained super elements); a child
// fills the first free slot of its parent's record when it is reached, so
// the slots hold the children in walk order.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// The six stored boundary codes of NODE (all 0 without a boundary record);
// false without one.
bool stored_codes(std::int32_t node, std::span<std::int32_t, 6> codes) {
  std::int32_t boundary = NONEPT();
  GNODIP(node, 0, 2, boundary);
  std::fill(codes.begin(), codes.end(), 0);
  if (boundary == NONEPT()) return false;
  std::int32_t number = 0, link = NONEPT();
  GBNDP(boundary, number, codes, link);
  return true;
}

// Makes super element TYPE current (its first instance).
std::int32_t make_current(std::int32_t type) {
  std::int32_t exists = 0, status = 0;
  EXSSEL(type, 0, exists, status);
  if (status != 0) return status;
  CURSEL(type, exists != 0 ? 0 : 1, status);
  return status;
}

struct Entry {
  std::int32_t record = NONEPT();  // actual super element
  std::int32_t parent = 0;         // hierarchy index of the parent, 0 for the top
  std::int32_t position = 0;       // place among the parent's children
  std::vector<float> values;       // the "HIERARCH" record
};

class HierarchyWriter {
 public:
  HierarchyWriter(std::span<float> values, std::int32_t unit, std::int32_t transform,
                  std::int32_t form, std::int32_t top_level)
      : values_(values), unit_(unit), transform_(transform), form_(form), top_level_(top_level) {}

  // Walks the subtree of ROOT; 0, or the status that ended the walk.
  std::int32_t walk(std::int32_t root) { return visit(root, 0, 0); }

  std::int32_t write_tree(std::int32_t& status) {
    for (Entry& e : entries_)
      if (!write_record("HIERARCH", e.values, static_cast<std::int32_t>(e.values.size()), {},
                        unit_, form_, cards_, status))
        return status;
    return 0;
  }

 private:
  std::int32_t visit(std::int32_t record, std::int32_t parent, std::int32_t position) {
    std::int32_t type = 0, index = 0, level = 0, first = NONEPT(), status = 0;
    GASUDT(record, 204, type, status);
    if (status == 0) GASUDT(record, 205, index, status);
    if (status == 0) GASUDT(record, 312, level, status);
    if (status == 0) GASUIP(record, 302, first, status);
    if (status != 0) return status;
    if ((status = add(record, type, index, level, parent, position)) != 0) return status;
    const auto self = static_cast<std::int32_t>(entries_.size());
    if (index == 1 && (status = write_statistics(type, level)) != 0) return status;
    if (level != top_level_ && (status = write_transformation(self)) != 0) return status;
    std::int32_t k = 0;
    for (std::int32_t child = first; child != NONEPT();) {
      if ((status = visit(child, self, ++k)) != 0) return status;
      GASUIP(child, 303, child, status);
      if (status != 0) return status;
    }
    return 0;
  }

  // HIEADD: the record of the next hierarchy index, hung into its parent's
  // first free child slot. Status 2 without the parent's record, 3 without
  // a free slot.
  std::int32_t add(std::int32_t record, std::int32_t type, std::int32_t index, std::int32_t level,
                   std::int32_t parent, std::int32_t position) {
    std::int32_t children = 0;
    if (level > 1) {
      if (const std::int32_t status = make_current(type); status != 0) return status;
      NUMEL(children);
    }
    const auto self = static_cast<float>(entries_.size() + 1);
    Entry e;
    e.record = record;
    e.parent = parent;
    e.position = position;
    e.values = {static_cast<float>(8 + children), self, static_cast<float>(type),
                static_cast<float>(index), static_cast<float>(level), parent == 0 ? 0.0f : self,
                static_cast<float>(parent), static_cast<float>(children)};
    e.values.resize(static_cast<std::size_t>(8 + children), 0.0f);
    if (parent != 0) {
      if (parent > static_cast<std::int32_t>(entries_.size())) return 2;
      std::vector<float>& slots = entries_[static_cast<std::size_t>(parent - 1)].values;
      const auto free = std::find(slots.begin() + 8, slots.end(), 0.0f);
      if (free == slots.end()) return 3;
      *free = self;
    }
    entries_.push_back(std::move(e));
    return 0;
  }

  std::int32_t write_statistics(std::int32_t type, std::int32_t level) {
    if (const std::int32_t status = make_current(type); status != 0) return status;
    std::array<std::int32_t, 4> s{};
    SUPSTA(s);
    std::int32_t elements = 0, dependencies = 0, cases = 0;
    if (level == 1) NUMEL(elements);
    ANTDAT(60, dependencies);
    CNTLOD(213, cases);
    const float v[] = {9.0f,
                       static_cast<float>(type),
                       static_cast<float>(s[0]),
                       static_cast<float>(s[2]),
                       static_cast<float>(s[1]),
                       static_cast<float>(elements),
                       static_cast<float>(dependencies),
                       static_cast<float>(cases),
                       -1.0f};
    std::copy(std::begin(v), std::end(v), values_.begin());
    return put("HSUPSTAT", 9);
  }

  // The transformation of the element that stands for entry SELF in its
  // parent, inverted when asked.
  std::int32_t write_transformation(std::int32_t self) {
    const Entry& e = entries_[static_cast<std::size_t>(self - 1)];
    const Entry& parent = entries_[static_cast<std::size_t>(e.parent - 1)];
    std::int32_t parent_type = 0, status = 0;
    GASUDT(parent.record, 204, parent_type, status);
    if (status != 0 || (status = make_current(parent_type)) != 0) return status;
    std::int32_t element = NONEPT();
    GSQEL(e.position, element);
    if (element == NONEPT()) return 2;
    std::array<float, 12> t{}, ti{};
    GELTMT(element, t);
    if (transform_ != 0) {
      TRFINV(t.data(), ti.data());
    } else {
      ti = t;
    }
    values_[0] = 18.0f;
    values_[1] = static_cast<float>(self);
    for (std::size_t g = 0; g < 4; ++g) {
      for (std::size_t k = 0; k < 3; ++k) values_[2 + 4 * g + k] = ti[3 * g + k];
      values_[5 + 4 * g] = g == 3 ? 1.0f : 0.0f;
    }
    return put("HSUPTRAN", 18);
  }

  // A statistics or transformation record; any failure ends the hierarchy.
  std::int32_t put(std::string_view name, std::int32_t count) {
    std::int32_t status = 0;
    return write_record(name, values_, count, {}, unit_, form_, cards_, status) ? 0 : -1;
  }

  std::span<float> values_;
  std::int32_t unit_;
  std::int32_t transform_;
  std::int32_t form_;
  std::int32_t top_level_;
  std::int32_t cards_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace

void SUPSTA(std::span<std::int32_t, 4> statistics) {
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  // First and last free equation of each node in internal order; 0 for a
  // node without free degrees of freedom.
  std::vector<std::int32_t> first(static_cast<std::size_t>(nodes) + 1, 0);
  std::vector<std::int32_t> last(first.size(), 0);
  std::int32_t free = 0, super = 0, specified = 0;
  for (std::int32_t i = 1; i <= nodes; ++i) {
    std::int32_t node = NONEPT();
    GSQNOD(i, node);
    if (node == NONEPT()) continue;
    std::array<std::int32_t, 6> codes{};
    stored_codes(node, codes);
    const auto n = static_cast<std::int32_t>(std::count(codes.begin(), codes.end(), 0));
    super += static_cast<std::int32_t>(std::count_if(codes.begin(), codes.end(), [](std::int32_t c) { return c >= 4; }));
    specified += static_cast<std::int32_t>(
        std::count_if(codes.begin(), codes.end(), [](std::int32_t c) { return c >= 1 && c <= 3; }));
    if (n > 0) {
      first[static_cast<std::size_t>(i)] = free + 1;
      last[static_cast<std::size_t>(i)] = free + n;
    }
    free += n;
  }
  std::int32_t bandwidth = 0, elements = 0;
  NUMEL(elements);
  for (std::int32_t e = 1; e <= elements; ++e) {
    std::int32_t element = NONEPT(), kind = 0;
    GSQEL(e, element);
    if (element == NONEPT()) continue;
    GELIDT(element, 203, kind);
    if (kind != 2) continue;
    std::array<std::int32_t, 64> pointers{};
    std::int32_t count = 0;
    GELBIP(element, static_cast<std::int32_t>(pointers.size()), pointers.data(), count);
    std::int32_t low = 0, high = 0;
    for (std::int32_t k = 0; k < std::min<std::int32_t>(count, 64); ++k) {
      if (pointers[static_cast<std::size_t>(k)] == NONEPT()) continue;
      std::int32_t i = 0;
      GNODID(pointers[static_cast<std::size_t>(k)], 201, i);
      if (i < 1 || i > nodes || first[static_cast<std::size_t>(i)] == 0) continue;
      if (low == 0 || i < low) low = i;
      if (high == 0 || i > high) high = i;
    }
    if (low != 0)
      bandwidth = std::max(bandwidth, last[static_cast<std::size_t>(high)] - first[static_cast<std::size_t>(low)]);
  }
  statistics[0] = free;
  statistics[1] = bandwidth;
  statistics[2] = super;
  statistics[3] = specified;
}

void WHIERA(std::span<float> values, std::int32_t length, std::int32_t unit,
            std::int32_t transform, std::int32_t form, std::int32_t type, std::int32_t level,
            std::int32_t& status) {
  (void)length;
  (void)type;  // the file's number: the tree is that of the current super element
  std::int32_t current_type = 0, current_index = 0;
  WHCSEL(current_type, current_index, status);
  if (status != 0) return;
  std::int32_t root = NONEPT();
  GIPASU(current_type, 1, root, status);
  if (status != 0 || root == NONEPT()) {
    WRIMSG(-2);
    MSGUSE(-1);
    if (status == 0) status = 2;
    return;
  }
  std::array<std::int32_t, 4> statistics{};
  SUPSTA(statistics);
  if (statistics[2] > 0) return;  // super nodes: not the top of a hierarchy

  HierarchyWriter writer(values, unit, transform, form, level);
  status = writer.walk(root);
  if (status == 2 || status == 3) {
    WRIMSG(-2);
    MSGUSE(-1);
  }
  std::int32_t back = 0;
  CURSEL(current_type, current_index, back);
  if (status != 0) return;
  writer.write_tree(status);
}

}  // namespace blm
