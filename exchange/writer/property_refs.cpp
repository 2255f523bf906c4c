// Element property reference records of the interface file: eccentricities,
// hinges, local axis vectors and the per-element reference record that ties
// a basic element to them.
//
// Everything an element refers to goes out by number: materials, sections,
// hinges and eccentricities by their own numbers, local systems by their
// local-axis numbers i + (k - 1) E. So "GELREF1" can be written only after
// the records it names, which the driver's order ensures.
#include "exchange/writer/property_refs.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/writer/element_records.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kNone = NONEPT();
constexpr std::int32_t kTypeCode = 207;  // element data: the element type

float as_real(std::int32_t value) { return static_cast<float>(value); }

std::int32_t element_count() {
  std::int32_t elements = 0;
  NUMEL(elements);
  return elements;
}

// Numbers of the records an element refers to (0 for none).
std::int32_t material_number(std::int32_t material) {
  if (material == kNone) return 0;
  std::int32_t number = 0, kind = 0, count = 0;
  GMATP(material, number, kind, nullptr, count);
  return number;
}

std::int32_t section_number(std::int32_t section) {
  if (section == kNone) return 0;
  std::int32_t number = 0, kind = 0, extra = 0, count = 0;
  GSCTP(section, number, kind, extra, nullptr, count);
  return number;
}

std::int32_t eccentricity_number(std::int32_t eccentricity) {
  if (eccentricity == kNone) return 0;
  std::int32_t number = 0, kind = 0, element = kNone, transformation = kNone;
  std::array<float, 6> v{};
  GECCP(eccentricity, number, kind, element, transformation, v);
  return number;
}

std::int32_t hinge_number(std::int32_t hinge) {
  if (hinge == kNone) return 0;
  std::int32_t number = 0, option = 0, kind = 0, link = kNone;
  std::array<float, 6> v{};
  GHNGP(hinge, number, option, kind, link, v);
  return number;
}

std::int32_t transformation_number(std::int32_t transformation) {
  if (transformation == kNone) return 0;
  std::int32_t number = 0;
  std::array<float, 12> t{};
  GTRNP(transformation, number, t);
  return number;
}

// Numbers of the records elements refer to, read once per record: the
// same few sections, materials, hinges and eccentricities serve many
// elements.
class NumberMemo {
 public:
  explicit NumberMemo(std::int32_t (*read)(std::int32_t)) : read_(read) {}
  std::int32_t operator()(std::int32_t pointer) {
    if (pointer == kNone) return 0;
    const auto [at, fresh] = known_.try_emplace(pointer, 0);
    if (fresh) at->second = read_(pointer);
    return at->second;
  }

 private:
  std::int32_t (*read_)(std::int32_t);
  std::unordered_map<std::int32_t, std::int32_t> known_;
};

// The row vector E times the 3 x 3 matrix M (stored by columns).
std::array<float, 3> row_times(const float* e, const float* m) {
  std::array<float, 3> out{};
  MATMUL(e, m, out.data(), 1, 3, 3);
  return out;
}

// The local systems of a beam element as the records carry them: their
// count (1 or 3) when they can be formed and are orthonormal, else 0.
// DEFAULTED: the element's z vector was not a unit vector.
struct LocalSystems {
  std::array<float, 27> axes{};
  std::int32_t count = 0;
  bool defaulted = false;
};

LocalSystems local_systems(std::int32_t element, float tolerance, std::string_view routine) {
  LocalSystems s;
  constexpr std::array<float, 3> kReference{0.0f, 0.0f, 0.0f};
  std::int32_t count = 0, deflt = 0, status = 0;
  GLCELM(element, tolerance, kReference, 0, s.axes, count, deflt, status);
  s.defaulted = deflt != 0;
  std::int32_t orthonormal = 0;
  MATORT(s.axes.data(), 3, tolerance, orthonormal);
  if (status != 0 || orthonormal != 1) return s;
  if (count != 1 && count != 3) MSGSYS(routine);
  s.count = count;
  return s;
}

// Elements counted for one kind of missing property: the first five kept
// by number, reported after the last element.
class MissingProperty {
 public:
  MissingProperty(std::int32_t single, std::int32_t total) : single_(single), total_(total) {}
  void add(std::int32_t number) {
    if (count_ < 5) first_[static_cast<std::size_t>(count_)] = number;
    ++count_;
  }
  // The messages; true when there was anything to report.
  bool report() const {
    if (count_ == 0) return false;
    for (std::int32_t k = 0; k < std::min(count_, 5); ++k) {
      WRIMSG(single_);
      MSGINT(first_[static_cast<std::size_t>(k)]);
      MSGUSE(2);
    }
    if (count_ > 5) {
      WRIMSG(total_);
      MSGINT(count_);
      MSGUSE(2);
    }
    return true;
  }

 private:
  std::int32_t single_;
  std::int32_t total_;
  std::int32_t count_ = 0;
  std::array<std::int32_t, 5> first_{};
};

// What a base type of element needs besides its "GELREF1" record.
enum class Check { SectionOrThickness, Material, Sandwich, None, NotImplemented };

Check check_of(std::int32_t base) {
  auto in = [base](std::int32_t low, std::int32_t high) { return base >= low && base <= high; };
  if (base == 3 || base == 6 || base == 8 || base == 9 || base == 10 || base == 15 ||
      in(23, 29) || in(36, 38) || base == 45 || in(56, 61))
    return Check::SectionOrThickness;
  if (in(11, 13) || in(16, 21) || in(30, 33) || in(40, 44) || base == 100) return Check::Material;
  if (base == 34 || base == 35) return Check::Sandwich;
  if (base == 55) return Check::None;
  return Check::NotImplemented;
}

// The per-node references of an element that "GELREF1" names: sections
// (code 8), eccentricities (9) and hinges (10), read in one walk.
class NodeReferences {
 public:
  void read(std::int32_t element, std::int32_t nodes) {
    nodes_ = nodes;
    pointers_.resize(static_cast<std::size_t>(kCodes * std::max(nodes, 0)));
    if (nodes < 1) return;
    std::int32_t given = 0;
    element_node_pointers(element, 8, 10, nodes, pointers_.data(), given);
  }
  std::int32_t nodes() const { return nodes_; }
  // The reference of CODE at node K (1..nodes).
  std::int32_t at(std::int32_t k, std::int32_t code) const {
    return pointers_[static_cast<std::size_t>(kCodes * (k - 1) + code - 8)];
  }

 private:
  static constexpr std::int32_t kCodes = 3;
  std::int32_t nodes_ = 0;
  std::vector<std::int32_t> pointers_;
};

// Per-node references of code CODE (9 eccentricity, 10 hinge) by number:
// the field (0, the one number, or -1) and the list that -1 announces. One
// number stands for every node of the element, so it is written only when
// every node has that same reference; otherwise the list says node by node,
// 0 for a node without one.
float per_node_field(const NodeReferences& refs, std::int32_t code, NumberMemo& number_of,
                     std::vector<float>& list) {
  const std::size_t start = list.size();
  std::int32_t with = 0;
  bool same = true;
  for (std::int32_t k = 1; k <= refs.nodes(); ++k) {
    const std::int32_t reference = refs.at(k, code);
    if (reference != kNone) ++with;
    if (reference != refs.at(1, code)) same = false;
    list.push_back(as_real(number_of(reference)));
  }
  if (with == 0) {
    list.resize(start);
    return 0.0f;
  }
  if (same) {
    list.resize(start);
    return as_real(number_of(refs.at(1, code)));
  }
  return -1.0f;
}

}  // namespace

void WGECCE(std::span<float> values, std::int32_t length, float tolerance, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& unconnected,
            std::int32_t& status) {
  (void)length;
  (void)dimension;
  std::int32_t count = 0, cards = 0;
  NUMECC(count);
  for (std::int32_t k = 1; k <= count; ++k) {
    if (TRMNAT() != 0) return;
    std::int32_t pointer = kNone;
    GSQECC(k, pointer);
    if (pointer == kNone) continue;
    std::int32_t number = 0, kind = 0, element = kNone, transformation = kNone;
    std::array<float, 6> e{};
    GECCP(pointer, number, kind, element, transformation, e);
    const char* record = "GECCEN";
    std::int32_t n = 4;
    values[0] = as_real(number);
    switch (kind) {
      case 1:
        std::copy_n(e.begin(), 3, values.begin() + 1);
        break;
      case 2:
      case 3: {
        const bool by_element = kind == 2;
        if ((by_element ? element : transformation) == kNone) {
          WRIMSG(by_element ? -28 : -29);
          MSGINT(number);
          MSGUSE(2);
          unconnected = 1;
          continue;
        }
        std::array<float, 9> m{};
        if (by_element) {
          std::int32_t deflt = 0, st = 0;
          TRMELM(element, tolerance, m, deflt, st);
          if (st != 0) {
            // The element's ends were moved onto each other after the
            // eccentricity was given in its axes.
            element_axes_message(element);
            MSGPUT("ECCENTRICITY $$$$$$$$ IN ITS AXES CAN NOT BE WRITTEN");
            MSGINT(number);
            MSGUSE(4);
            status = -1;
            return;
          }
        } else {
          std::array<float, 12> t{};
          std::int32_t tnumber = 0;
          GTRNP(transformation, tnumber, t);
          std::copy_n(t.begin(), 9, m.begin());
        }
        const std::array<float, 3> g = row_times(e.data(), m.data());
        std::copy(g.begin(), g.end(), values.begin() + 1);
        break;
      }
      case 4:
        record = "GECC";
        if (e[0] == 0.0f && e[1] == 0.0f) {
          values[1] = 1.0f;
          values[2] = e[2];
          n = 3;
        } else {
          values[1] = 2.0f;
          std::copy_n(e.begin(), 3, values.begin() + 2);
          n = 5;
        }
        break;
      default:
        MSGSYS("WGECCE");
    }
    if (!write_record(record, values, n, {}, unit, form, cards, status)) return;
  }
}

void WBELFI(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  std::int32_t count = 0;
  NUMHNG(count);
  for (std::int32_t k = 1; k <= count; ++k) {
    if (TRMNAT() != 0) return;
    std::int32_t pointer = kNone;
    GSQHNG(k, pointer);
    if (pointer == kNone) continue;
    std::int32_t number = 0, option = 0, kind = 0, link = kNone;
    std::array<float, 6> h{};
    GHNGP(pointer, number, option, kind, link, h);
    values[0] = as_real(number);
    values[1] = as_real(option);
    switch (kind) {
      case 1: values[2] = -1.0f; break;
      case 2: values[2] = 0.0f; break;
      case 3:
        // A hinge in a transformation's axes cannot be without it.
        if (link == kNone) MSGSYS("WBELFI");
        values[2] = as_real(transformation_number(link));
        break;
      default: MSGSYS("WBELFI");
    }
    values[3] = 0.0f;
    std::copy(h.begin(), h.end(), values.begin() + 4);
    if (dimension == 2) values[5] = values[7] = values[9] = 0.0f;
    if (!write_record("BELFIX", values, 10, {}, unit, form, cards, status)) return;
  }
}

void WGUNIV(std::span<float> values, std::int32_t length, float tolerance, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  WGUNIV(values, length, tolerance, dimension, unit, form, cards, status, nullptr);
}

void WGUNIV(std::span<float> values, std::int32_t length, float tolerance, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status,
            LocalSystemCounts* counts) {
  (void)length;
  const std::int32_t elements = element_count();
  if (counts != nullptr) counts->assign(static_cast<std::size_t>(elements) + 1, -1);
  std::int32_t defaulted = 0, without = 0;
  for (std::int32_t i = 1; i <= elements; ++i) {
    if (TRMNAT() != 0) return;
    std::int32_t element = kNone, category = 0, type = 0;
    GSQEL(i, element);
    if (element == kNone) continue;
    category = element_data(element, std::span<const std::int32_t>(&kTypeCode, 1),
                            std::span<std::int32_t>(&type, 1));
    if (category != 2) continue;
    if (type != 23 && type != 15) continue;
    if (dimension == 2 && plane_type(type) == -1) continue;

    const LocalSystems s = local_systems(element, tolerance, "WGUNIV");
    if (counts != nullptr) (*counts)[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(s.count);
    if (s.defaulted) ++defaulted;
    if (s.count == 0) {
      // Every such element is named before the write fails, so that one
      // run shows all of them.
      element_axes_message(element);
      MSGUSE(2);
      ++without;
      continue;
    }
    if (without > 0) continue;  // the file is lost already
    for (std::int32_t k = 0; k < s.count; ++k) {
      values[0] = as_real(i + k * elements);
      std::copy_n(s.axes.begin() + 9 * k + 6, 3, values.begin() + 1);
      if (!write_record("GUNIVEC", values, 4, {}, unit, form, cards, status)) return;
    }
  }
  if (defaulted > 0) {
    WRIMSG(-32);
    MSGINT(defaulted);
    MSGUSE(1);
  }
  if (without > 0) {
    // A beam without its axes would reach the solver with none, or with
    // the solver's own guess: the file is not written at all.
    MSGPUT("$$$$$$ BEAM ELEMENTS CAN NOT BE WRITTEN: NO LOCAL COORDINATE SYSTEM");
    MSGINT(without);
    MSGUSE(4);
    status = -1;
  }
}

void WGELR1(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, float tolerance, std::int32_t unit, std::int32_t form,
            std::int32_t& unconnected, std::int32_t& status) {
  WGELR1(values, length, option, dimension, tolerance, unit, form, unconnected, status, nullptr);
}

void WGELR1(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, float tolerance, std::int32_t unit, std::int32_t form,
            std::int32_t& unconnected, std::int32_t& status, const LocalSystemCounts* counts) {
  (void)values;
  (void)length;
  unconnected = 0;
  MissingProperty no_section(-18, -19), no_thickness(-38, -39), no_material(-16, -17),
      no_sandwich(-16, -17);
  const std::int32_t elements = element_count();
  std::int32_t cards = 0;
  NumberMemo materials(material_number), sections(section_number), hinges(hinge_number),
      eccentricities(eccentricity_number), transformations(transformation_number);
  {
    WriterProgress bar("GELREF1", elements);
    // The record is built in its own array: the per-node lists of an
    // element with many nodes outgrow the value buffer, and write_record
    // puts a long record out in pieces of whole cards.
    std::vector<float> record;
    NodeReferences refs;
    for (std::int32_t i = 1; i <= elements; ++i) {
      bar.step();
      if (TRMNAT() != 0) return;
      std::int32_t element = kNone, category = 0;
      GSQEL(i, element);
      if (element == kNone) continue;
      static constexpr std::int32_t kData[] = {207, 209, 206};
      static constexpr std::int32_t kPointers[] = {7, 138};  // material, sandwich
      std::array<std::int32_t, 3> data{};
      std::array<std::int32_t, 2> pointers{};
      category = element_data(element, kData, data, kPointers, pointers);
      if (category != 2) continue;
      auto [type, nodes, own] = data;
      std::int32_t base = 0, dim = 0, known = 0;
      ELBBAS(type, base);
      ELBDIM(type, dim, known);
      if (dimension == 2) {
        type = plane_type(type);
        if (type == -1) continue;
      }
      const std::int32_t named = option == 1 ? i : own;
      const Check check = check_of(base);
      if (check == Check::NotImplemented) {
        // A type the file has no reference record for can come from an
        // interface file read in: no program fault, but the file cannot
        // be written whole.
        WRIMSG(-21);
        MSGINT(type);
        MSGPUT("ELEMENT $$$$$$$$ CAN NOT BE WRITTEN");
        MSGINT(named);
        MSGUSE(4);
        status = -1;
        return;
      }
      const auto [material, sandwich] = pointers;
      record.assign(12, 0.0f);
      record[0] = as_real(i);
      record[1] = as_real(materials(material));

      // Sections: one for the element, or one per node when node 2 has
      // its own; a general sandwich takes the field instead.
      refs.read(element, nodes);
      std::int32_t first_section = kNone;
      if (nodes >= 1) first_section = refs.at(1, 8);
      record[8] = as_real(sections(first_section));
      if (first_section != kNone && nodes >= 2 && refs.at(2, 8) != kNone) {
        for (std::int32_t k = 1; k <= nodes; ++k) record.push_back(as_real(sections(refs.at(k, 8))));
        record[8] = -1.0f;
      }
      if (sandwich != kNone) {
        std::int32_t kind = 0, number = 0;
        GGSWHD(sandwich, kind, number);
        if (kind != 2) {
          MSGPUT("UNKNOWN GENERAL SANDWICH TYPE : $$$$$$$$");
          MSGINT(kind);
          MSGSYS("WGELR1");
        }
        record[8] = as_real(number);
      }
      record[9] = per_node_field(refs, 10, hinges, record);
      record[10] = per_node_field(refs, 9, eccentricities, record);

      if (base == 15 || base == 23) {
        std::int32_t systems = -1;
        if (counts != nullptr && static_cast<std::size_t>(i) < counts->size())
          systems = (*counts)[static_cast<std::size_t>(i)];
        if (systems < 0) systems = local_systems(element, tolerance, "WGELR1").count;
        record[11] = systems == 0 ? 0.0f : systems == 1 ? as_real(i) : -1.0f;
        if (systems == 3)
          for (std::int32_t k = 0; k < 3; ++k) record.push_back(as_real(i + k * elements));
      } else {
        std::int32_t transformation = kNone;
        GELIP(element, 0, 3, transformation);
        record[11] = as_real(transformations(transformation));
      }
      if (!write_record("GELREF1", record, static_cast<std::int32_t>(record.size()), {}, unit, form,
                        cards, status))
        return;

      const bool without_section = record[8] == 0.0f;
      const bool without_material = record[1] == 0.0f;
      switch (check) {
        case Check::SectionOrThickness:
          if (without_section) (dim == 2 ? no_thickness : no_section).add(named);
          if (without_material) no_material.add(named);
          break;
        case Check::Material:
          if (without_material) no_material.add(named);
          break;
        case Check::Sandwich:
          if (sandwich == kNone) no_sandwich.add(named);
          break;
        case Check::None:
        case Check::NotImplemented:
          break;
      }
    }
  }
  for (const MissingProperty* missing : {&no_section, &no_thickness, &no_material, &no_sandwich})
    if (missing->report()) unconnected = 1;
}

}  // namespace blm
