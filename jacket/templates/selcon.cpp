// Concept choice of DISPLAY MEMBER-CONCEPT, PILE-CONCEPT and CONCEPTS: the
// elements of the chosen concepts are marked in one tag digit, which the
// display then draws. Nothing but that digit changes.
//
// Invariant: COUNT goes up by one for each element whose digit this routine
// sets from 0 to 1, so an element shared by two chosen concepts counts once.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "jacket/concepts/concepts.h"
#include "jacket/templates/model_reads.h"
#include "jacket/templates/templates.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {
namespace {

constexpr std::int32_t kMemberKind = 3;
constexpr std::int32_t kPileKind = 6;
constexpr std::int32_t kMainRole = 7;
constexpr std::int32_t kConductorRole = 9;
constexpr std::int32_t kGroupRole = 10;

constexpr std::int32_t kPileTypeList = -205;      // ALL MAIN CONDUCTOR PILE-GROUP END
constexpr std::int32_t kSelectOptionList = -172;  // BY-NAME BY-ELEMENT ALL END
constexpr std::int32_t kGiveNameList = -309;
constexpr std::int32_t kMoreNamesList = -308;

enum class PileType { All = 1, Main, Conductor, Group };
enum Option { kByName = 1, kByElement = 2, kAll = 3 };

// Answer of a list whose last alternative is END (also its default): the
// position chosen, 0 when the input was terminated, -1 for END.
std::int32_t ask_until_end(std::int32_t code) {
  std::int32_t deflt = 0, count = 0;
  std::string title(40, ' ');
  std::vector<std::string> alternatives(8, std::string(40, ' '));
  BLMNXA(code, static_cast<std::int32_t>(alternatives.size()), deflt, title, alternatives, count);
  std::int32_t answer = 0;
  NXTALT(answer, count, title, alternatives, count);
  if (TRMNAT() != 0) return 0;
  return answer == count ? -1 : answer;
}

struct Choice {
  std::int32_t digit = 2;
  std::int32_t mode = 3;
  PileType pile_type = PileType::All;
  std::int32_t& count;

  bool qualifies(std::int32_t concept_record) const {
    std::int32_t kind = 0, role = 0;
    GSCOTR(concept_record, kind, role);
    switch (mode) {
      case 1:
        return kind == kMemberKind;
      case 2:
        if (kind != kPileKind) return false;
        switch (pile_type) {
          case PileType::All: return true;
          case PileType::Main: return role == kMainRole;
          case PileType::Conductor: return role == kConductorRole;
          case PileType::Group: return role == kGroupRole;
        }
        return false;
      default:
        return true;
    }
  }

  void mark(std::int32_t element) {
    std::int32_t value = 0;
    GELTG(element, digit, value);
    if (value == 1) return;
    PELTG(element, digit, 1);
    ++count;
  }

  // Marks every element of the concept; 0, or the status of the failed
  // list access.
  std::int32_t mark_concept(std::int32_t concept_record) {
    return templates::for_each_element(concept_record,
                                       [this](std::int32_t element) { mark(element); });
  }

  void clear_all() const {
    std::int32_t e = NONEPT();
    for (GELFST(e); e != NONEPT(); GELNXT(e, e)) PELTG(e, digit, 0);
  }

  std::int32_t mark_all_concepts() {
    for (std::int32_t c = GPTNXT(kTypeConcept, 1); c != NONEPT(); c = GPTNXT(kTypeConcept, c)) {
      if (!qualifies(c)) continue;
      if (const std::int32_t status = mark_concept(c); status != 0) return status;
    }
    return 0;
  }

  // The selected elements become the whole of their qualifying concepts;
  // an element in no concept, or in one that does not qualify, loses its
  // mark. Elements marked on the way are visited when the walk reaches them.
  std::int32_t widen_selection() {
    std::int32_t e = NONEPT();
    for (GELFST(e); e != NONEPT(); GELNXT(e, e)) {
      std::int32_t value = 0;
      GELTG(e, digit, value);
      if (value != 1) continue;
      std::int32_t segment = NONEPT(), holder = NONEPT(), status = 0;
      std::array<std::int32_t, 3> counts{};
      CONELM(e, 2, segment, holder, counts, status);
      if (holder == NONEPT()) {
        PELTG(e, digit, 0);
        --count;
      } else if (qualifies(holder)) {
        if (const std::int32_t failed = mark_concept(holder); failed != 0) return failed;
      } else {
        PELTG(e, digit, 0);
      }
    }
    return 0;
  }
};

// Says TEXT with NAME and takes back the last NTRY answers.
void refuse_name(std::string_view text, std::string_view name, std::int32_t ntry = 1) {
  MSGPUT(text);
  if (!name.empty()) MSGTXT(name);
  MSGUSE(1);
  if (ntry > 0) NEWTRY(ntry);
}

enum class NameResult { Done, Terminated, NotConcept, Failed };

// BY-NAME: names until NO. READS counts the names asked in this call, so
// that only the very first question is "Give name".
NameResult by_name(Choice& choice, std::int32_t& reads, std::int32_t& status) {
  bool first = true;  // no name taken yet in this call
  for (;;) {
    std::string name(8, ' ');
    std::int32_t length = 0, wild = 0;
    INPCNM(reads++ == 0 ? kGiveNameList : kMoreNamesList, 1, name, length, wild);
    if (TRMNAT() != 0) return NameResult::Terminated;
    if (length <= 0) return NameResult::Done;
    if (length > 8) {
      refuse_name("Name limited to 8 characters", {});
      continue;
    }
    const std::string_view typed = std::string_view(name).substr(0, static_cast<std::size_t>(length));
    std::int32_t name_record = NONEPT(), unused = 0;
    GPENAM(name, length, name_record, unused);
    if (name_record == NONEPT()) {
      refuse_name("The name $$$$$$$$ is undefined. Please give a new name", typed);
      continue;
    }
    std::int32_t concept_record = NONEPT();
    FNDSCN(name_record, concept_record);
    if (concept_record == NONEPT()) {
      // The select option is asked again: the first name goes back with
      // it; after concepts marked by name the name stays in the log.
      refuse_name("The name $$$$$$$$ is not a concept name", typed, first ? 2 : 0);
      return NameResult::NotConcept;
    }
    first = false;
    if (!choice.qualifies(concept_record)) continue;
    status = choice.mark_concept(concept_record);
    if (status != 0) return NameResult::Failed;
  }
}

}  // namespace

void SELCON(std::int32_t digit, std::int32_t mode, std::int32_t& count,
            std::int32_t& selection, std::span<std::int32_t, 3> plane_nodes,
            std::int32_t& status) {
  status = 0;
  count = 0;
  Choice choice{digit, mode, PileType::All, count};
  if (mode == 2) {
    const std::int32_t answer = ask_until_end(kPileTypeList);
    if (answer == 0) return;
    if (answer < 0) {
      status = -1;
      return;
    }
    choice.pile_type = static_cast<PileType>(answer);
  }
  std::int32_t reads = 0;
  for (;;) {
    const std::int32_t option = ask_until_end(kSelectOptionList);
    if (option == 0) return;
    if (option < 0) {
      status = -1;
      return;
    }
    if (option == kByElement) {
      selection = 0;
      // The selection leaves only its own elements marked, so the count
      // starts again from them.
      SELELM(digit, count, selection, plane_nodes, status);
      if (status == 2 || count == 0) {
        status = -2;
        return;
      }
      if (const std::int32_t failed = choice.widen_selection(); failed != 0) status = failed;
      return;
    }
    choice.clear_all();
    if (option == kAll) {
      status = choice.mark_all_concepts();
      return;
    }
    switch (by_name(choice, reads, status)) {
      case NameResult::Done:
      case NameResult::Failed:
        return;
      case NameResult::Terminated:
        status = -2;
        return;
      case NameResult::NotConcept:
        break;
    }
  }
}

}  // namespace blm
