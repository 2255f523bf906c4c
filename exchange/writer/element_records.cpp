// Element connectivity records of the interface file, and the table of the
// plane element types that stand for the space types in a plane model.
#include "exchange/writer/element_records.h"

#include <algorithm>
#include <array>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Plane counterpart of element types 0..49 (-1: none).
constexpr std::array<std::int32_t, 50> kPlaneType = [] {
  std::array<std::int32_t, 50> t{};
  t.fill(-1);
  t[0] = 0;
  t[2] = 2;    // BEPS
  t[3] = 35;   // CSTA -> LCQS
  t[9] = 34;   // LQUA -> LCTS
  t[10] = 46;  // TESS -> PCAB
  t[15] = 2;   // BEAS -> BEPS
  t[18] = 47;  // GSPR -> PSPR
  t[34] = 34;
  t[35] = 35;
  t[41] = 41;
  t[42] = 42;
  t[46] = 46;
  t[47] = 47;
  return t;
}();

// Reports of elements or nodes by number: the first five one by one, then
// the total when there were more.
class CappedReport {
 public:
  CappedReport(std::int32_t single, std::int32_t total) : single_(single), total_(total) {}
  void add(std::int32_t number) {
    if (++count_ > 5) return;
    WRIMSG(single_);
    MSGINT(number);
    MSGUSE(2);
  }
  void finish() const {
    if (count_ <= 5) return;
    WRIMSG(total_);
    MSGINT(count_);
    MSGUSE(2);
  }
  std::int32_t count() const { return count_; }

 private:
  std::int32_t single_;
  std::int32_t total_;
  std::int32_t count_ = 0;
};

float as_real(std::int32_t value) { return static_cast<float>(value); }

std::int32_t internal_number(std::int32_t node) {
  std::int32_t n = 0;
  GNODID(node, 201, n);
  return n;
}

// The nodes some element uses, by internal number (1..N). Kept here rather
// than in the nodes' tags, which belong to the user's selection.
class ConnectedNodes {
 public:
  ConnectedNodes() {
    std::int32_t nodes = 0, entries = 0;
    NUMNOD(nodes, entries);
    used_.assign(static_cast<std::size_t>(std::max(nodes, 0)) + 1, false);
  }
  void mark(std::int32_t internal) {
    if (internal >= 1 && static_cast<std::size_t>(internal) < used_.size())
      used_[static_cast<std::size_t>(internal)] = true;
  }
  // The check after all elements were written: the first five unused
  // nodes by number, then their count; UNCONNECTED set when there are any.
  void report(std::int32_t& unconnected) const {
    CappedReport report(-14, -15);
    for (std::size_t i = 1; i < used_.size(); ++i) {
      if (used_[i]) continue;
      std::int32_t node = NONEPT();
      GSQNOD(static_cast<std::int32_t>(i), node);
      if (node == NONEPT()) continue;
      std::array<std::int32_t, 3> key{};
      GNODKY(node, key);
      report.add(key[2]);
    }
    report.finish();
    if (report.count() > 0) unconnected = 1;
  }

 private:
  std::vector<bool> used_;
};

}  // namespace

std::int32_t plane_type(std::int32_t type) {
  if (type < 0 || type >= static_cast<std::int32_t>(kPlaneType.size())) return -1;
  return kPlaneType[static_cast<std::size_t>(type)];
}

void WGELM2(std::span<float> values, std::int32_t length, std::int32_t unit,
            std::int32_t transform, std::int32_t form, std::int32_t& count,
            std::int32_t& status) {
  (void)length;
  count = 0;
  std::int32_t elements = 0, cards = 0;
  NUMEL(elements);
  std::vector<float> record;
  for (std::int32_t e = 1; e <= elements; ++e) {
    if (TRMNAT() != 0) return;
    std::int32_t element = NONEPT(), kind = 0;
    GSQEL(e, element);
    if (element == NONEPT()) continue;
    GELIDT(element, 203, kind);
    if (kind != 1) continue;
    std::int32_t type = 0, index = 0, nodes = 0, super = NONEPT(), place = 0, level = 0;
    GELIDT(element, 204, type);
    GELIDT(element, 205, index);
    GELIDT(element, 209, nodes);
    GIPASU(type, index, super, status);
    if (status == 0 && super != NONEPT()) GASUDT(super, 311, place, status);
    if (status == 0 && super != NONEPT()) GASUDT(super, 312, level, status);
    if (status != 0 || super == NONEPT()) {
      WRIMSG(-2);
      MSGUSE(-1);
      if (status == 0) status = 2;
      return;
    }
    std::array<float, 12> t{}, ti{};
    GELTMT(element, t);
    if (transform != 0) {
      TRFINV(t.data(), ti.data());
    } else {
      ti = t;
    }
    record.assign({as_real(place), as_real(level), as_real(type), 0.0f});
    record.insert(record.end(), ti.begin(), ti.end());
    record.push_back(as_real(nodes));
    for (std::int32_t k = 1; k <= nodes; ++k) {
      if (TRMNAT() != 0) return;
      std::int32_t node = NONEPT();
      GELIP(element, k, 5, node);
      if (node == NONEPT()) {
        WRIMSG(-9);
        MSGSYS("WGELM2");
      }
      record.push_back(as_real(internal_number(node)));
    }
    if (!write_record("GELMNT2", record, static_cast<std::int32_t>(record.size()), {}, unit, form,
                      cards, status))
      return;
    ++count;
  }
}

void WGELM1(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, std::int32_t unit, std::int32_t form,
            std::int32_t& unconnected, std::int32_t& count, std::int32_t& status) {
  (void)values;
  (void)length;
  count = 0;
  std::int32_t cards = 0;
  ConnectedNodes connected;
  std::int32_t elements = 0;
  NUMEL(elements);
  bool supers = false;
  CappedReport no_plane(-34, -35);
  std::vector<std::int32_t> pointers;
  std::vector<float> record;
  {
    WriterProgress bar("GELMNT1", elements);
    for (std::int32_t e = 1; e <= elements; ++e) {
      if (TRMNAT() != 0) return;
      std::int32_t element = NONEPT(), kind = 0;
      GSQEL(e, element);
      if (element == NONEPT()) continue;
      static constexpr std::int32_t kData[] = {206, 208, 207, 211};
      std::array<std::int32_t, 4> data{};
      kind = element_data(element, kData, data);
      if (kind != 2) {
        supers = true;
        bar.step();
        continue;
      }
      const auto [external, internal, type, addition] = data;
      std::int32_t written_type = type;
      if (dimension == 2) {
        written_type = plane_type(type);
        if (written_type == -1) {
          no_plane.add(external);
          bar.step();
          continue;
        }
      }
      // The element's own nodes: types without a fixed count hold any
      // number. A fixed type is written to its full count, zeros for nodes
      // it lacks.
      std::int32_t nominal = 0, known = 0, given = 0;
      ELBNNO(type, nominal, known);
      pointers.assign(static_cast<std::size_t>(std::max(nominal, 1)), NONEPT());
      GELBIP(element, static_cast<std::int32_t>(pointers.size()), pointers.data(), given);
      if (given > static_cast<std::int32_t>(pointers.size())) {
        pointers.assign(static_cast<std::size_t>(given), NONEPT());
        GELBIP(element, given, pointers.data(), given);
      }
      pointers.resize(static_cast<std::size_t>(std::max({given, nominal, 0})), NONEPT());
      record.assign({as_real(option == 2 ? external : internal), as_real(internal),
                     as_real(written_type), as_real(addition)});
      for (std::int32_t node : pointers) {
        const std::int32_t number = node != NONEPT() ? internal_number(node) : 0;
        record.push_back(as_real(number));
        connected.mark(number);
      }
      // One longer than the value buffer goes out in pieces of whole cards.
      if (!write_record("GELMNT1", record, static_cast<std::int32_t>(record.size()), {}, unit,
                        form, cards, status))
        return;
      ++count;
      bar.step();
    }
  }
  no_plane.finish();
  if (!supers) connected.report(unconnected);
}

}  // namespace blm
