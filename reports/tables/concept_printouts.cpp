// Structure concept and concept attribute printouts.
//
// Both renumber the concept records 1, 2, ... in database order before they
// print (the numbers shown, and those stored, are these). User node numbers
// come from the node index, read once per printout into a table: the first
// index entry of a node gives its number, as a walk of the index would.
#include "reports/tables/concept_printouts.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "reports/tables/item_walk.h"
#include "reports/tables/ptables_support.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// Prints two tables from the concept records of the model, one row per concept or three attribute
// pairs to a row. Each printout runs the same way: ask the options, set the headings, renumber,
// walk the records of type 700 in database order, and start the table at the first concept that
// qualifies. Rows are built in a text line by fixed column numbers, which the heading rules and
// the field writers have to share. Node lookups are held in helpers that live for one printout and
// fill themselves on first use. A false from the row writer ends the printout at once.
constexpr std::int32_t kConceptType = 700;

// Concept types.
enum Type : std::int32_t { kJoint = 1, kSegment, kMember, kPileJoint, kPileElement, kPile };

// The pointers start as NONEPT and the counts as 0, so a field that is not filled reads as absent
// rather than as record 0.
struct Concept {
  std::int32_t number = 0, name = NONEPT(), description = NONEPT();
  std::int32_t type = 0, role = 0, parent = NONEPT();
  std::int32_t parts = NONEPT(), ends = NONEPT();
  std::int32_t part_count = 0, end_count = 0;
  std::int32_t attributes = NONEPT(), attribute_count = 0;
  std::int32_t elements = NONEPT(), nodes = NONEPT();
};

// GETSCO fills the fields by position, so the order of the arguments matters and not the names:
// two integers swapped here would still compile.
Concept read_concept(std::int32_t pointer) {
  Concept c;
  GETSCO(pointer, c.number, c.name, c.description, c.type, c.role, c.parent, c.parts, c.ends,
         c.part_count, c.end_count, c.attributes, c.attribute_count, c.elements, c.nodes);
  return c;
}

// User numbers of the nodes, by the node index, read on first use.
class NodeNumbers {
 public:
  // False, NUMBER untouched, when no index entry holds NODE.
  bool find(std::int32_t node, std::int32_t& number) {
    // A flag of its own marks the table as read, because an empty map would not tell an unread
    // index from one without nodes and the walk would be repeated for each field.
    if (!read_) {
      item_walk::nodes_in_index_order([this](std::int32_t n, std::int32_t external) {
        // emplace leaves an existing key alone, so with two entries for one node the earlier one
        // stands. Assigning with [] would let the last entry win instead.
        numbers_.emplace(n, external);
        return true;
      });
      read_ = true;
    }
    const auto it = numbers_.find(node);
    if (it == numbers_.end()) return false;
    number = it->second;
    return true;
  }

 private:
  bool read_ = false;
  std::unordered_map<std::int32_t, std::int32_t> numbers_;
};

// A heading line: LEFT in columns 1-40, RIGHT from column 41.
std::string halves(std::string_view left, std::string_view right) {
  // LEFT is filled up to 40 characters, so that a shorter text such as the 39 characters of the
  // concept title still lets RIGHT start in column 41.
  return pad::fitted(left, 40) + std::string(right);
}

// Hyphens under the column fields.
std::string rule(std::initializer_list<std::pair<std::int32_t, std::int32_t>> fields) {
  // Columns count from 1 and both ends belong to the field, hence the + 1: {1, 7} gives 7 hyphens
  // and {9, 16} gives 8.
  std::string line = blank_row();
  for (const auto& [first, last] : fields)
    pad::put_at(line, first, std::string(static_cast<std::size_t>(last - first + 1), '-'));
  return line;
}

// ---- structure concepts ------------------------------------------------------------------

constexpr std::array<std::string_view, 7> kTypeTexts = {"UNDEF.", "JOINT", "SEGM.", "MEMBER",
                                                        "PILJOI", "PILELE", "PILE"};
// The position in the list is the stored role code, for example 2 is CAN and 7 is MAIN. The order
// must stay, and the upper limit 10 in concept_line has to follow the length of the list.
constexpr std::array<std::string_view, 11> kRoleTexts = {"UNDEF.", "STUB",  "CAN",   "CONE",
                                                         "MIDSEC", "BRACE", "CHORD", "MAIN",
                                                         "INNER",  "CONDUC", "GROUP"};

// Types printed for the answers to the option lists, as a set of flags
// indexed by type; empty when the dialogue ended without printing.
struct Choice {
  // Indexed by the Type values 1 to 6. Entry 0 stays false, as no answer selects undefined
  // concepts.
  std::array<bool, 7> types{};
  bool incidences = false;
};

// Flags are set only after the last answer needed, so going back from the second question to the
// first leaves nothing selected. A negative answer at either question, or 6 at the first, gives
// false and the caller prints nothing.
bool choose_concepts(Choice& choice) {
  for (;;) {
    const std::int32_t option = ptables::ask_option(-206);
    if (option < 0 || option == 6) return false;
    auto& t = choice.types;
    // Incidences need no second question: the choice is members alone, and the flag switches both
    // the heading and the row layout.
    if (option == 5) {
      choice.incidences = true;
      t[kMember] = true;
      return true;
    }
    CMDEND();
    if (option == 4) {
      const std::int32_t joint = ptables::ask_option(-208);
      if (joint < 0) return false;
      if (joint == 4) continue;
      // Answer 1 takes joints, 2 pile joints and 3 both, so each flag tests its own answer and the
      // 3.
      t[kJoint] = joint == 1 || joint == 3;
      t[kPileJoint] = joint == 2 || joint == 3;
      return true;
    }
    const std::int32_t scope = ptables::ask_option(-207);
    if (scope < 0) return false;
    if (scope == 3) continue;
    // Scope 2 adds the joints and parts to the members or piles; scope 1 leaves the members or
    // piles alone. Option 3 passes through both blocks below and so selects both families.
    const bool all = scope == 2;
    if (option == 1 || option == 3) {
      t[kMember] = true;
      t[kJoint] = t[kSegment] = all;
    }
    if (option == 2 || option == 3) {
      t[kPile] = true;
      t[kPileJoint] = t[kPileElement] = all;
    }
    return true;
  }
}

// The text right of column 40 depends on the layout, while the rule under it is the same for both.
// The pairs in the rule have to match the columns that concept_line writes.
bool concept_heading(std::int32_t screen, bool incidences) {
  table_sub_heading(screen, "STRUCTURE CONCEPT", 25, 17);
  const std::string line4 = halves("|------  STRUCTURE CONCEPT -----------|",
                                   incidences ? "NODE NUMBERS" : "# PART CONCEPT NO.   EXT. NUMBER");
  const std::string line5 = halves("NO.     NAME     TYPE   ROLE   PARENT",
                                   incidences ? "START  END" : "CONC.  START  END    ELEMENT  NODE");
  const std::string line6 = rule({{1, 7}, {9, 16}, {18, 23}, {25, 30}, {32, 39}, {41, 46},
                                  {48, 53}, {55, 60}, {62, 69}, {71, 79}});
  const std::array<std::string_view, 4> columns = {"", line4, line5, line6};
  return table_heading_with_superelement(columns);
}

// Gives the number stored in the record, which is the one shown in the table only once the
// concepts have been renumbered.
std::int32_t concept_number(std::int32_t pointer) {
  std::int32_t number = 0;
  GESCOP(pointer, number);
  return number;
}

// The field stays blank both for an absent node and for a node without an index entry, so no
// internal pointer reaches the printout.
void node_field(std::string& line, std::int32_t first, std::int32_t last, std::int32_t node,
                NodeNumbers& numbers) {
  std::int32_t number = 0;
  if (node != NONEPT() && numbers.find(node, number)) INTFLD(line, first, last, number);
}

// Columns 1 to 39 are common to all types; what follows from column 41 depends on the type. The
// type is used as an index without a check here, so the caller must pass 0 to 6; PRISCO lets
// through 1 to 6.
std::string concept_line(const Concept& c, bool incidences, NodeNumbers& numbers) {
  std::string line = blank_row();
  if (!incidences) INTFLD(line, 1, 7, c.number);
  pad::put_at(line, 9, ptables::name_text(c.name));
  pad::put_at(line, 18, kTypeTexts[static_cast<std::size_t>(c.type)]);
  // Roles are not screened by the caller, so a code outside the list is shown as its number
  // instead of being used as an index.
  if (c.role >= 0 && c.role <= 10)
    pad::put_at(line, 25, kRoleTexts[static_cast<std::size_t>(c.role)]);
  else
    INTFLD(line, 25, 30, c.role);
  if (c.parent == NONEPT())
    pad::put_at(line, 32, "NONE");
  else
    INTFLD(line, 32, 39, concept_number(c.parent));
  if (incidences) {
    // Both ends come straight from the node list of the member, first entry START and second END,
    // without going through its joints.
    const ptables::PointerArray nodes(c.nodes);
    node_field(line, 41, 46, nodes.at(1), numbers);
    node_field(line, 48, 53, nodes.at(2), numbers);
    return line;
  }
  if (c.type == kMember || c.type == kPile) {
    INTFLD(line, 41, 46, c.part_count);
    // The ends are concepts, not nodes, so START and END show concept numbers; an absent end
    // leaves its field blank.
    const ptables::PointerArray ends(c.ends);
    const std::int32_t start = ends.at(1), end = ends.at(2);
    if (start != NONEPT()) INTFLD(line, 48, 53, concept_number(start));
    if (end != NONEPT()) INTFLD(line, 55, 60, concept_number(end));
  } else if (c.type == kSegment || c.type == kPileElement) {
    const ptables::PointerArray elements(c.elements);
    const std::int32_t element = elements.at(1);
    // The category starts at 0, so a segment without an element skips the number and keeps the
    // field blank, as does an element of a category other than 2.
    std::int32_t category = 0, number = 0;
    if (element != NONEPT()) GELIDT(element, 203, category);
    if (category == 2) {
      GELIDT(element, 206, number);
      INTFLD(line, 62, 69, number);
    }
  } else {
    // What remains here are joints and pile joints, which show the first node of their list.
    const ptables::PointerArray nodes(c.nodes);
    node_field(line, 71, 79, nodes.at(1), numbers);
  }
  return line;
}

// ---- concept attributes -------------------------------------------------------------------

struct AttributeName {
  std::int32_t code;
  std::string_view name;
};

// Each name has six characters, the width of the name slots 25-30, 43-48 and 61-66. A longer name
// would run towards the value beside it.
constexpr std::array<AttributeName, 24> kAttributeNames = {{
    {200, "O Dia="}, {201, "Thk  ="}, {202, "EA-new"}, {203, "EI-new"}, {204, "GA-new"},
    {205, "GT-new"}, {206, "GFluid"}, {300, "Fy   ="}, {301, "Ftens="}, {500, "Floo ="},
    {501, "CDx  ="}, {502, "CDy  ="}, {503, "CDz  ="}, {504, "CMx  ="}, {505, "CMy  ="},
    {506, "CMz  ="}, {600, "BLy  ="}, {601, "BLz  ="}, {602, "BLen ="}, {603, "BFKy ="},
    {604, "BFKz ="}, {605, "BFac ="}, {900, "Tipcod"}, {901, "Fix to"},
}};

// Attribute kinds: section, material, hydrodynamic, stability code, pile.
enum Kind : std::int32_t { kSection = 2, kMaterial = 3, kHydro = 5, kCode = 6, kPileData = 9 };

// The default serves pile data, the one remaining kind that the option filter in PRICAT can let
// through.
std::string_view kind_text(std::int32_t kind) {
  switch (kind) {
    case kSection: return "SECT.";
    case kMaterial: return "MATER.";
    case kHydro: return "HYDRO";
    case kCode: return "CODE";
    default: return "PILE";
  }
}

// Columns of the six slots.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> kSlots = {
    {{25, 30}, {32, 41}, {43, 48}, {50, 59}, {61, 66}, {68, 77}}};

// The name of the attribute whose code CODE holds; an unknown code shows
// its number.
void name_slot(std::string& line, std::size_t slot, float code) {
  // Codes are stored as reals among the values, so they are rounded to an integer before the table
  // is searched.
  const std::int32_t c = ptables::rounded(code);
  for (const AttributeName& a : kAttributeNames)
    if (a.code == c) {
      pad::put_at(line, kSlots[slot].first, a.name);
      return;
    }
  INTFLD(line, kSlots[slot].first, kSlots[slot].second, c);
}

// Node pointers of the model, read on first use: a pile's "fixed to" value
// is a stored pointer, used only when it addresses a node.
class NodeSet {
 public:
  // The walk over all nodes is made at the first question only, so a printout without a "Fix to"
  // value does not pay for it.
  bool contains(std::int32_t pointer) {
    if (!read_) {
      std::int32_t node = NONEPT();
      for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) nodes_.insert(node);
      read_ = true;
    }
    return nodes_.count(pointer) != 0;
  }

 private:
  bool read_ = false;
  std::unordered_set<std::int32_t> nodes_;
};

// CODE is the value just before V in the record, the one name_slot has already shown. It decides
// the format for stability and pile data, while the other kinds have one format for all their
// values.
void value_slot(std::string& line, std::size_t slot, std::int32_t kind, float code, float v,
                NodeSet& nodes) {
  const auto [first, last] = kSlots[slot];
  switch (kind) {
    case kSection:
    case kMaterial: REAFLD(line, first, last, "E", 4, v); return;
    case kHydro: REAFLD(line, first, last, "F", 4, v); return;
    case kCode:
      // Whole numbers of this size are exact in a 32-bit real, so == is enough here. Codes 602 and
      // 605 show a fixed text whatever V holds.
      if (code == 602.0f)
        pad::put_at(line, first, "L-B-J");
      else if (code == 605.0f)
        pad::put_at(line, first, "NPD-NS");
      else if (code == 600.0f || code == 601.0f)
        REAFLD(line, first, last, "E", 4, v);
      else
        REAFLD(line, first, last, "F", 4, v);
      return;
    default:
      if (code == 901.0f) {
        // V holds a node pointer as a real. If it matches no node the value field stays blank,
        // though the name "Fix to" is already in the line.
        const std::int32_t node = ptables::rounded(v);
        if (nodes.contains(node)) INTFLD(line, first, last, item_walk::external_node_number(node));
        return;
      }
      INTFLD(line, first, last, ptables::rounded(v));
  }
}

struct Attribute {
  std::int32_t kind = 0;
  std::vector<float> values;
};

// Most of the work is finding the length: the first read offers room for 64 values, and a larger
// count N leads to a second read with room for N.
Attribute read_attribute(std::int32_t record) {
  Attribute a;
  std::int32_t object = 0, name = NONEPT(), description = NONEPT(), n = 0;
  a.values.assign(64, 0.0f);
  GETSCA(record, object, name, description, a.kind, a.values, n);
  if (n > static_cast<std::int32_t>(a.values.size())) {
    a.values.assign(static_cast<std::size_t>(n), 0.0f);
    GETSCA(record, object, name, description, a.kind, a.values, n);
  }
  // Cuts off the unused zeros, which would otherwise print as pairs with code 0. The lower limit 0
  // keeps a negative count from turning into a huge size.
  a.values.resize(static_cast<std::size_t>(std::max(n, 0)));
  return a;
}

bool attribute_heading(std::int32_t screen) {
  table_sub_heading(screen, "CONCEPT ATTRIBUTES", 25, 18);
  const std::string line4 =
      halves("|--- CONCEPT ---|----------------------", "--ATTRIBUTES--------------------------|");
  const std::string line5 =
      halves("NO.     NAME     Type   Attrib   Value", "  Attrib   Value    Attrib   Value");
  const std::string line6 = rule({{1, 7}, {9, 16}, {18, 23}, {25, 30}, {32, 41}, {43, 48},
                                  {50, 59}, {61, 66}, {68, 77}});
  const std::array<std::string_view, 4> columns = {"", line4, line5, line6};
  return table_heading_with_superelement(columns);
}

// Writes LINE; false when the user ended the table or aborted.
bool emit(std::int32_t screen, std::string& line) {
  // Room is asked for before the row is written, so a refusal leaves the row unwritten and the
  // false travels up to end the printout.
  if (!room_for(screen, 1)) return false;
  write_row(screen, line);
  return true;
}

// The selected attribute records of one concept; LINE holds the concept's
// number and name until its first line is written.
bool concept_attributes(std::int32_t screen, const Concept& c, const std::array<bool, 10>& kinds,
                        std::string& line, NodeSet& nodes) {
  const ptables::PointerArray records(c.attributes);
  for (std::int32_t r = 1; r <= c.attribute_count; ++r) {
    const std::int32_t record = records.at(r);
    if (record == NONEPT()) continue;
    const Attribute a = read_attribute(record);
    // The range is tested before the kind serves as an index, so a kind outside 0 to 9 is passed
    // over like one that was not selected.
    if (a.kind < 0 || a.kind >= static_cast<std::int32_t>(kinds.size()) ||
        !kinds[static_cast<std::size_t>(a.kind)])
      continue;
    pad::put_at(line, 18, kind_text(a.kind));
    std::size_t slot = 0;
    // Values alternate code, value, so even slots take names and odd slots take values. With 14
    // values, rows go out after the 6th and the 12th, and the last pair waits in slots 0 and 1 for
    // the check after the loop.
    for (std::size_t v = 0; v < a.values.size(); ++v) {
      if (slot % 2 == 0)
        name_slot(line, slot, a.values[v]);
      else
        value_slot(line, slot, a.kind, a.values[v - 1], a.values[v], nodes);
      if (++slot == kSlots.size()) {
        if (!emit(screen, line)) return false;
        slot = 0;
      }
    }
    // Writes a part-filled row, and a row with the kind alone for a record without values. A
    // record of exactly 6 or 12 values ends with slot 0 and gets no extra row.
    if ((slot != 0 || a.values.empty()) && !emit(screen, line)) return false;
  }
  return true;
}

}  // namespace

void PRISCO(std::int32_t screen, std::int32_t /*page_length*/, std::string_view /*letter1*/,
            std::int32_t /*decimals1*/, std::string_view /*letter2*/,
            std::int32_t /*decimals2*/) {
  Choice choice;
  if (!choose_concepts(choice)) return;
  if (!concept_heading(screen, choice.incidences)) return;
  bool printed = false;
  // Renumbering has to be complete before the first row, because a row may name a concept further
  // on: a segment numbered 3 can show parent 4.
  if (ptables::renumber_concepts() > 0) {
    NodeNumbers numbers;
    for (std::int32_t p = GPTNXT(kConceptType, 1); p != NONEPT(); p = GPTNXT(kConceptType, p)) {
      const Concept c = read_concept(p);
      // The range test comes first and also guards the type index in concept_line.
      if (c.type < 1 || c.type > 6 || !choice.types[static_cast<std::size_t>(c.type)]) continue;
      if (!printed) start_table(screen);
      printed = true;
      std::string line = concept_line(c, choice.incidences, numbers);
      if (!emit(screen, line)) return;
    }
  }
  // Reached with nothing printed when no concept had a selected type; the message is given for a
  // screen other than 0.
  if (!printed && screen != 0) {
    MSGPUT("STRUCTURAL CONCEPT TABLE IS EMPTY");
    MSGUSE(0);
  }
}

void PRICAT(std::int32_t screen, std::int32_t /*page_length*/, std::string_view /*letter1*/,
            std::int32_t /*decimals1*/, std::string_view /*letter2*/,
            std::int32_t /*decimals2*/) {
  const std::int32_t option = ptables::ask_option(-204);
  if (option < 0 || option == 4) return;
  std::array<bool, 10> kinds{};
  if (option == 1) kinds[kHydro] = true;
  if (option == 2) kinds[kCode] = true;
  // Option 3 gathers three kinds, so the section and material records of a concept appear along
  // with its pile data.
  if (option == 3) kinds[kMaterial] = kinds[kSection] = kinds[kPileData] = true;
  if (!attribute_heading(screen)) return;
  bool any = false;
  if (ptables::renumber_concepts() > 0) {
    NodeSet nodes;
    for (std::int32_t p = GPTNXT(kConceptType, 1); p != NONEPT(); p = GPTNXT(kConceptType, p)) {
      const Concept c = read_concept(p);
      // The test is on the number of records, not on their kinds. A concept whose records are all
      // of other groups still starts the table and holds back the empty-table message.
      if (c.attribute_count < 1) continue;
      if (!any) start_table(screen);
      any = true;
      // A fresh row for each concept keeps the number and name of one without printed records from
      // showing up on the next.
      std::string line = blank_row();
      INTFLD(line, 1, 7, c.number);
      pad::put_at(line, 9, ptables::name_text(c.name));
      if (!concept_attributes(screen, c, kinds, line, nodes)) return;
    }
  }
  if (!any && screen != 0) {
    MSGPUT("PROPERTY ATTRIBUTE TABLE IS EMPTY");
    MSGUSE(0);
  }
}

}  // namespace blm
