// The words of a model file, for the damage campaign (damage_campaign.bash):
//
//   model_words pick FILE SEED N      N single-word damages of FILE, one a
//                                      line: case, record, word, old value,
//                                      new value, and 1 when the word is
//                                      plain data, 2 when it is of a class
//                                      the README names as undetectable
//                                      (given a value of the class), else 0
//   model_words poke FILE RECORD WORD VALUE
//   model_words what FILE RECORD WORD  what the word is
//   model_words loads FILE              the count words and integers of
//                                      every load, one a line: load case,
//                                      owner kind, type code, owner's
//                                      number, load index, word (NI, NR,
//                                      I1, I2 ...), record, word, value
//   model_words words FILE              the same for every word of every
//                                      load (its links and references too,
//                                      and its reals R1, R2 ...), and of
//                                      the index entry of each first load
//                                      of an entry (ENTRY-PARENT ...
//                                      ENTRY-KEY, ENTRY-FIRST)
//   model_words concepts FILE           the name word of every concept, one
//                                      a line: its kind, record, word, value
//   model_words records FILE            every word of the first section,
//                                      material, eccentricity, hinge and
//                                      transformation, of the first set
//                                      with a name (its record and the
//                                      entries of its member-type table)
//                                      and of the first member concept,
//                                      one a line: the kind of record, the
//                                      word's name (NUMBER, KIND, COUNT,
//                                      R1 ...), record, word, value
//
// Plain data is a word whose every value the model may hold: a coordinate,
// a load, property or mass value, a coefficient (any but a NaN), the
// characters of a name or description. Every other word (headers, counts, pointers, keys, links,
// kinds, switches, settings, free and spare words) a damaged file must not
// slip past: changed, it is reported or changes nothing.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/state.h"
#include "modeldb/putget/damage_harness.h"
#include "modeldb/putget/internal.h"

namespace blm::damage {
namespace {

using Word = std::pair<std::int32_t, std::int32_t>;  // record, word

// What a word may hold without a check noticing it changed: plain data
// (a real, any value but a NaN; characters, any value), or a word of a
// class the README names as undetectable, given a value of that class.
enum class Rule {
  Real,          // plain
  Text,          // plain
  Any,           // known: an element's nonstructural word, a load's integers,
                 // a concept's role
  None,          // known: a reference, attribute list or boundary link set to none (-1)
  BoundaryCode,  // known: any code but 6 to 99
  ElementType,   // known: another known type
  ConceptKind,   // known: another kind, 0 to 7
  NameLength,    // known: raised over the blanks of the last word
  TextLength,    // known: a description's, within its last word
  Raised,        // known: a concept's attribute count, or a soil profile's counts, raised
};

struct Plain {
  std::map<Word, Rule> words;
  Rule rule = Rule::Real;
  // Marks fields FIRST..FIRST+N-1 of the record at buffer offset OFF.
  void mark(std::int32_t off, std::int32_t len, std::int32_t first, std::int32_t n) {
    for (std::int32_t f = first; f < first + n && f < len; ++f) {
      const std::int32_t at = off + f;
      const std::int32_t b = buffer_of(at);
      words[{engine().record[static_cast<std::size_t>(b)], at - page_base(b)}] = rule;
    }
  }
  // 1 when D leaves plain data holding a value it may hold, 2 when it
  // leaves a word of a known undetectable class holding a value of that
  // class, else 0.
  int holds(const Damage& d, std::int32_t old) const {
    const auto w = words.find({d.record, d.word});
    if (w == words.end()) return 0;
    const std::int32_t v = d.value;
    const auto words_for = [](std::int32_t n) { return n > 0 ? n / 4 + (n % 4 != 0 ? 1 : 0) : 0; };
    switch (w->second) {
      case Rule::Real: return std::isnan(std::bit_cast<float>(v)) ? 0 : 1;
      case Rule::Text: return 1;
      case Rule::Any: return 2;
      case Rule::None: return v == -1 ? 2 : 0;
      case Rule::BoundaryCode: return v <= 5 || v >= 100 ? 2 : 0;
      case Rule::ElementType: {
        std::int32_t index = 0, status = 0;
        ELBCHK(v, index, status);
        return status == 0 ? 2 : 0;
      }
      case Rule::ConceptKind: return v >= 0 && v <= 7 ? 2 : 0;
      case Rule::NameLength: return v >= old && words_for(v) == words_for(old) ? 2 : 0;
      case Rule::TextLength: return v >= 0 && words_for(v) == words_for(old) ? 2 : 0;
      case Rule::Raised: return v > old ? 2 : 0;
    }
    return 0;
  }
};

// The plain fields of every instance of TYPE in the current directory; FN
// gives them for one record as (first field, count) pairs through MARK.
template <class Fn>
void each(Plain& plain, std::int32_t type, Fn fn) {
  std::int32_t absent = 1, keys = 0, split = 0;
  bool f0 = false, f1 = false, f2 = false, f3 = false;
  ATTTYP(type, absent, f0, f1, f2, f3, keys, split);
  if (absent != 0) return;
  for (std::int32_t p = GPTNXT(type, 1); p != kNone; p = GPTNXT(type, p)) {
    const pg::Rec r(type, p);
    fn(r, [&](std::int32_t first, std::int32_t n) { plain.mark(r.off, r.len, first, n); });
  }
}

Plain plain_words(const std::string& file) {
  start_run();
  Plain plain;
  if (open_unit(file, "OLD") != 0) return plain;
  std::string owner(20, ' ');
  std::int32_t version = 0, status = 0, supno = 0, instance = 0;
  NPGFIL(kUnit, -1, 0, owner, version, status);
  if (status != 0) return plain;
  const PutGetState& s = putget_state();
  each(plain, kTypeActualSuperElement,
       [&](const pg::Rec&, auto mark) { mark(s.admin.asu_reals, 12 * s.r); });
  GSELNO(1, supno, instance, status);
  CURSEL(supno, instance, status);
  each(plain, kTypeNode, [&](const pg::Rec&, auto mark) { mark(s.node.coords, 3 * s.r); });
  each(plain, kTypeNodeCompanion, [&](const pg::Rec&, auto mark) { mark(0, 6 * s.r); });
  each(plain, kTypeSection, [&](const pg::Rec& r, auto mark) {
    mark(s.section.values, r.i(s.section.count) * s.r);
  });
  each(plain, kTypeMaterial, [&](const pg::Rec& r, auto mark) {
    mark(s.material.values, r.i(s.material.count) * s.r);
  });
  each(plain, kTypeTransformation,
       [&](const pg::Rec&, auto mark) { mark(s.transformation.values, 12 * s.r); });
  each(plain, kTypeEccentricity,
       [&](const pg::Rec&, auto mark) { mark(s.eccentricity.values, 6 * s.r); });
  each(plain, kTypeHinge, [&](const pg::Rec&, auto mark) { mark(s.hinge.values, 6 * s.r); });
  each(plain, kTypeInitialCondition, [&](const pg::Rec&, auto mark) { mark(4, 6); });
  each(plain, kTypeLoad, [&](const pg::Rec& r, auto mark) {
    mark(s.load.load_values + r.i(s.load.load_ni), r.i(s.load.load_nr) * s.r);
  });
  each(plain, kTypeDependency, [&](const pg::Rec&, auto mark) { mark(6, 36); });
  each(plain, kTypeIeq, [&](const pg::Rec&, auto mark) { mark(45, 42); });
  each(plain, kTypeElement, [&](const pg::Rec& r, auto mark) {
    if (r.i(s.element.kind) == 1) mark(s.element.kind1_transform, 12 * s.r);
  });
  each(plain, kTypeSca, [&](const pg::Rec& r, auto mark) { mark(5, r.i(4) * s.r); });
  plain.rule = Rule::Text;
  each(plain, kTypeName, [&](const pg::Rec& r, auto mark) { mark(5, (r.i(0) + 3) / 4); });
  each(plain, kTypeDescription, [&](const pg::Rec& r, auto mark) { mark(2, (r.i(0) + 3) / 4); });
  // The classes the README names.
  const ElementLayout& e = s.element;
  plain.rule = Rule::Any;
  each(plain, kTypeElement, [&](const pg::Rec& r, auto mark) {
    if (r.i(e.kind) == 2) mark(e.value211, 1);
  });
  each(plain, kTypeConcept, [&](const pg::Rec&, auto mark) { mark(4, 1); });
  each(plain, kTypeLoad, [&](const pg::Rec& r, auto mark) {
    mark(s.load.load_values, r.i(s.load.load_ni));
  });
  plain.rule = Rule::None;
  each(plain, kTypeElement, [&](const pg::Rec&, auto mark) {
    mark(e.material, 1);
    mark(e.attr_list, 1);
  });
  each(plain, kTypeElementAttr, [&](const pg::Rec& r, auto mark) {
    mark(e.attr_nodes, r.len - e.attr_nodes);
  });
  each(plain, kTypeNode, [&](const pg::Rec&, auto mark) { mark(s.node.link2, 1); });
  plain.rule = Rule::BoundaryCode;
  each(plain, kTypeBoundary, [&](const pg::Rec&, auto mark) { mark(s.boundary.codes, 6); });
  plain.rule = Rule::ElementType;
  each(plain, kTypeElement, [&](const pg::Rec& r, auto mark) {
    if (r.i(e.kind) == 2) mark(e.eltype, 1);
  });
  plain.rule = Rule::ConceptKind;
  each(plain, kTypeConcept, [&](const pg::Rec&, auto mark) { mark(3, 1); });
  plain.rule = Rule::NameLength;
  each(plain, kTypeName, [&](const pg::Rec&, auto mark) { mark(0, 1); });
  plain.rule = Rule::Raised;
  each(plain, kTypeConcept, [&](const pg::Rec& r, auto mark) {
    const std::int32_t kind = r.i(3);
    if (kind == 7) mark(8, 2);
    mark(11, 1);
  });
  plain.rule = Rule::TextLength;
  each(plain, kTypeDescription, [&](const pg::Rec&, auto mark) { mark(0, 1); });
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
  return plain;
}

// What word WORD of record RECORD is: its directory, type, page kind and,
// in a data page, the instance and its word (1 = the distance word). The
// file is open.
void describe_open(std::int32_t record, std::int32_t word) {
  std::int32_t status = 0, supno = 0, instance = 0;
  GSELNO(1, supno, instance, status);
  CURSEL(supno, instance, status);
  for (std::int32_t dir : {1, putget_state().se_directory}) {
    std::int32_t value = 0, prev = 0, next = 0;
    CURDIR(kUnit, -1, dir, value, prev, next, status);
    if (record == dir) {
      std::printf("directory %d, header or entry word %d\n", dir, word);
      return;
    }
    for (std::int32_t j = 0; j < dw(10); ++j) {
      const std::int32_t type = dw(12 + 9 * j);
      const TypeInfo t = find_type(type, "WHAT");
      for (std::int32_t s = t.range.first; s <= t.range.last; ++s) {
        const std::int32_t v = dw(s);
        if ((v < 0 ? engine().record[static_cast<std::size_t>(-v)] : v) != record) continue;
        const std::int32_t n = s - t.range.first;
        if (n < t.range.key_pages) {
          std::printf("directory %d type %d key %d page, entry %d %s\n", dir, type,
                      n / std::max(t.range.per_key, 1) + 1,
                      (n % std::max(t.range.per_key, 1)) * kPageWords / 2 + (word + 1) / 2,
                      word % 2 ? "key" : "pointer");
          return;
        }
        const std::int32_t address = (n - t.range.key_pages) * kPageWords + word;
        std::int32_t at = 1;
        for (std::int32_t p = 1; p <= t.range.highest && p <= address;) {
          at = p;
          const std::int32_t d = pw(t.word(p, 1));
          if (d == 0) break;
          p += d > 0 ? d : -d;
        }
        std::printf("directory %d type %d data page, instance %d word %d (header words %d)\n", dir,
                    type, at, address - at + 1, t.extra + 1);
        return;
      }
    }
  }
  std::printf("record %d is listed by no directory\n", record);
}

void describe(const std::string& file, std::int32_t record, std::int32_t word) {
  start_run();
  if (open_unit(file, "OLD") != 0) return;
  std::string owner(20, ' ');
  std::int32_t version = 0, status = 0;
  NPGFIL(kUnit, -1, 0, owner, version, status);
  if (status == 0) describe_open(record, word);
  // Closed as plain_words closes it, so that no rollback file is left
  // beside the model.
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
}

// A damage of the campaign: a word picked as the fuzz test picks it (mostly
// one that holds something), given one of the values a disk or a careless
// tool leaves there: 0, -1, 1, the extremes, any, the old value plus one or
// doubled, or the bit pattern of the real 1E30 or of a NaN.
Damage campaign_damage(std::mt19937& rng, const std::vector<char>& bytes) {
  Damage d = random_damages(rng, bytes, 1).front();
  const auto old = static_cast<std::uint32_t>(get_word(bytes, d.record, d.word));
  std::uint32_t v = 0;
  switch (rng() % 10) {
    case 0: v = 0; break;
    case 1: v = 0xFFFFFFFFu; break;
    case 2: v = 1; break;
    case 3: v = 0x7FFFFFFFu; break;
    case 4: v = 0x80000000u; break;
    case 5: v = static_cast<std::uint32_t>(rng()); break;
    case 6: v = old + 1; break;
    case 7: v = old * 2; break;
    case 8: v = std::bit_cast<std::uint32_t>(1.0e30f); break;
    default: v = 0x7FC00000u; break;
  }
  d.value = static_cast<std::int32_t>(v);
  return d;
}

// Where word FIELD of the record at buffer offset OFF lies in the file.
Word file_word(std::int32_t off, std::int32_t field) {
  const std::int32_t at = off + field;
  const std::int32_t b = buffer_of(at);
  return {engine().record[static_cast<std::size_t>(b)], at - page_base(b)};
}

// The names of a load's fixed words, and of an index entry's.
constexpr const char* kLoadWords[] = {"CASE",   "HEAD",    "NODE",           "NEXT",
                                      "PREV",   "SYSTEM",  "ELEMENT-AXES",   "TRANSFORMATION",
                                      "NI",     "INT2",    "NR"};
constexpr const char* kEntryWords[] = {"ENTRY-PARENT", "ENTRY-SIDE",    "ENTRY-LEFT",
                                       "ENTRY-RIGHT",  "ENTRY-LEFT-H",  "ENTRY-RIGHT-H",
                                       "ENTRY-KEYLEN", "ENTRY-DATALEN"};

// Opens FILE, selects its first superelement and runs FN on it; closed
// as plain_words closes it.
template <class Fn>
void with_selected_model(const std::string& file, Fn fn) {
  start_run();
  if (open_unit(file, "OLD") != 0) return;
  std::string owner(20, ' ');
  std::int32_t version = 0, status = 0, supno = 0, instance = 0;
  NPGFIL(kUnit, -1, 0, owner, version, status);
  if (status == 0) {
    GSELNO(1, supno, instance, status);
    CURSEL(supno, instance, status);
    fn();
  }
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
}

void list_loads(const std::string& file, bool every) {
  with_selected_model(file, [&] {
    const LoadLayout& l = putget_state().load;
    for (std::int32_t p = GPTNXT(kTypeLoad, 1); p != kNone; p = GPTNXT(kTypeLoad, p)) {
      std::int32_t index[2] = {0, 0}, head = kNone, lc = kNone, number = 0, kind = 0, who = kNone;
      GLODIX(p, 2, index);
      {
        const pg::Rec r(kTypeLoad, p);
        head = r.i(l.load_head);
        lc = r.i(l.load_case);
      }
      GLCADT(lc, 218, number);
      kind = pg::get_i(kTypeLoadHead, head, l.head_kind);
      GLHDIP(head, 20, who);
      std::int32_t owner_number = 0;
      if (kind == 2) {
        std::int32_t entry = kNone;
        GNODIP(who, 0, 1, entry);
        if (entry != kNone) GNPEXT(entry, owner_number);
      }
      if (kind == 4) GELIDT(who, 206, owner_number);
      const pg::Rec r(kTypeLoad, p);
      const auto line = [&](const std::string& name, std::int32_t field) {
        const Word w = file_word(r.off, field);
        std::printf("%d %d %d %d %d %s %d %d %d\n", number, kind, index[0], owner_number, index[1],
                    name.c_str(), w.first, w.second, r.i(field));
      };
      if (!every) {
        line("NI", l.load_ni);
        line("NR", l.load_nr);
        for (std::int32_t k = 0; k < r.i(l.load_ni); ++k) line("I" + std::to_string(k + 1), l.load_values + k);
        continue;
      }
      const std::int32_t ni = r.i(l.load_ni), nr = r.i(l.load_nr), node = r.i(l.load_node);
      for (std::int32_t f = 0; f < l.load_values; ++f) line(kLoadWords[f], f);
      for (std::int32_t k = 0; k < ni; ++k) line("I" + std::to_string(k + 1), l.load_values + k);
      for (std::int32_t k = 0; k < nr; ++k) line("R" + std::to_string(k + 1), l.load_values + ni + k);
      if (index[1] != 1 || node == kNone) continue;
      // The entry's index node (its handle is the instance pointer plus 8):
      // its links, key and first load.
      const pg::Rec e(kTypeLoadIndex, node - 8);
      for (std::int32_t f = 0; f < e.len; ++f) {
        const Word w = file_word(e.off, f);
        const std::string name = f < 8 ? kEntryWords[f] : f + 1 < e.len ? "ENTRY-KEY" : "ENTRY-FIRST";
        std::printf("%d %d %d %d %d %s %d %d %d\n", number, kind, index[0], owner_number, index[1],
                    name.c_str(), w.first, w.second, e.i(f));
      }
    }
  });
}

void list_concepts(const std::string& file) {
  with_selected_model(file, [] {
    for (std::int32_t c = GPTNXT(kTypeConcept, 1); c != kNone; c = GPTNXT(kTypeConcept, c)) {
      const pg::Rec r(kTypeConcept, c);
      const Word w = file_word(r.off, 0);
      std::printf("%d %d %d %d\n", r.i(3), w.first, w.second, r.i(0));
    }
  });
}

// The words of one record: NAMES[f] names field f, fields past them are
// reals R1, R2 ... (from field REALS on) or integers W<f>.
void list_record(const char* what, std::int32_t type, std::int32_t pointer,
                 std::initializer_list<const char*> names, std::int32_t reals) {
  if (pointer == kNone) return;
  const pg::Rec r(type, pointer);
  std::int32_t f = 0;
  const auto line = [&](const std::string& name, std::int32_t field) {
    const Word w = file_word(r.off, field);
    std::printf("%s %s %d %d %d\n", what, name.c_str(), w.first, w.second, r.i(field));
  };
  for (const char* name : names) {
    if (f < r.len) line(name, f);
    ++f;
  }
  for (; f < r.len; ++f)
    line(f >= reals ? "R" + std::to_string(f - reals + 1) : "W" + std::to_string(f), f);
}

void list_records(const std::string& file) {
  with_selected_model(file, [] {
    const PutGetState& s = putget_state();
    const auto first = [](std::int32_t type) {
      std::int32_t absent = 1, keys = 0, split = 0;
      bool f0 = false, f1 = false, f2 = false, f3 = false;
      ATTTYP(type, absent, f0, f1, f2, f3, keys, split);
      return absent != 0 ? kNone : GPTNXT(type, 1);
    };
    std::int32_t p = kNone;
    GSQSCT(1, p);
    list_record("section", kTypeSection, p, {"NUMBER", "KIND", "EXTRA", "LINK114", "NAME", "COUNT"},
                s.section.values);
    GSQMAT(1, p);
    list_record("material", kTypeMaterial, p,
                {"NUMBER", "KIND", "LINK114", "NAME", "LAYER", "TRANSFORMATION", "SHARED",
                 "SHARED-TAG", "COUNT"},
                s.material.values);
    GSQECC(1, p);
    list_record("eccentricity", kTypeEccentricity, p, {"NUMBER", "KIND", "ELEMENT", "TRANSFORMATION"},
                s.eccentricity.values);
    GSQHNG(1, p);
    list_record("hinge", kTypeHinge, p, {"NUMBER", "OPTION", "KIND", "TRANSFORMATION"}, s.hinge.values);
    GSQTRN(1, p);
    list_record("transformation", kTypeTransformation, p,
                {"NUMBER", "LINK114", "LINK115", "KIND", "EXTRA"}, s.transformation.values);
    // The first named set, and the entries of its member-type table (nine
    // to a member type), which a table of one leaf holds from its field 3.
    std::int32_t set = kNone;
    for (GSETNX(set); set != kNone && pg::get_i(kTypeSet, set, 0) == kNone;) GSETNX(set);
    if (set != kNone) {
      list_record("set", kTypeSet, set, {"NAME", "TABLE", "TYPES", "KIND"}, 4);
      const std::int32_t table = pg::get_i(kTypeSet, set, 1), types = pg::get_i(kTypeSet, set, 2);
      const pg::Rec t(kTypeArray, table);
      if (table != kNone && t.i(1) == 1 && t.i(2) == 1) {
        static constexpr const char* kEntries[] = {"DTYPE", "ISUTP", "ISUIN", "COUNT", "MODE",
                                                   "SERIAL", "ROOT", "ARRAY", "SPARE"};
        for (std::int32_t k = 0; k < 9 * types && 3 + k < t.len; ++k) {
          const Word w = file_word(t.off, 3 + k);
          std::printf("set T%d-%s %d %d %d\n", k / 9 + 1, kEntries[k % 9], w.first, w.second,
                      t.i(3 + k));
        }
      }
    }
    // The first member concept (kind 3).
    std::int32_t member = kNone;
    for (std::int32_t c = first(kTypeConcept); c != kNone && member == kNone; c = GPTNXT(kTypeConcept, c))
      if (pg::get_i(kTypeConcept, c, 3) == 3) member = c;
    list_record("concept", kTypeConcept, member,
                {"NAME", "OBJECT", "DESCRIPTION", "KIND", "ROLE", "PARENT", "LIST6", "LIST7", "N",
                 "M", "ATTRIBUTES", "NATTR", "LIST12", "LIST13"},
                14);
  });
}

int usage() {
  std::fputs("usage: model_words pick FILE SEED N | poke FILE RECORD WORD VALUE | what FILE RECORD WORD"
             " | loads FILE | words FILE | concepts FILE | records FILE\n", stderr);
  return 2;
}

}  // namespace
}  // namespace blm::damage

int main(int argc, char** argv) {
  using namespace blm::damage;
  if (argc < 2) return usage();
  const std::string what = argv[1];
  if (what == "poke" && argc == 6) {
    std::vector<char> bytes = read_bytes(argv[2]);
    const Damage d{std::atoi(argv[3]), std::atoi(argv[4]),
                   static_cast<std::int32_t>(std::strtoll(argv[5], nullptr, 10))};
    if (d.record < 1 || d.word < 1 || d.word > blm::kPageWords ||
        static_cast<std::size_t>(d.record) * blm::kPageBytes > bytes.size())
      return usage();
    put_word(bytes, d);
    write_bytes(argv[2], bytes);
    return 0;
  }
  if (what == "what" && argc == 5) {
    harness().dir = std::filesystem::temp_directory_path();
    describe(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if ((what == "loads" || what == "words") && argc == 3) {
    harness().dir = std::filesystem::temp_directory_path();
    list_loads(argv[2], what == "words");
    return 0;
  }
  if (what == "concepts" && argc == 3) {
    harness().dir = std::filesystem::temp_directory_path();
    list_concepts(argv[2]);
    return 0;
  }
  if (what == "records" && argc == 3) {
    harness().dir = std::filesystem::temp_directory_path();
    list_records(argv[2]);
    return 0;
  }
  if (what == "pick" && argc == 5) {
    const std::string file = argv[2];
    const std::vector<char> bytes = read_bytes(file);
    harness().dir = std::filesystem::temp_directory_path();
    blm::install_element_tables();
    const Plain plain = plain_words(file);
    std::mt19937 rng(static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    const int n = std::atoi(argv[4]);
    for (int c = 0; c < n; ++c) {
      const Damage d = campaign_damage(rng, bytes);
      std::printf("%d %d %d %d %d %d\n", c, d.record, d.word, get_word(bytes, d.record, d.word),
                  d.value, plain.holds(d, get_word(bytes, d.record, d.word)));
    }
    return 0;
  }
  return usage();
}
