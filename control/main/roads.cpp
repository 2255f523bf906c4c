// Roads of the command loop.
//
// Every road follows one abort rule: after each handler call and each list
// read TRMNAT is asked, and an abort ends the command at once with end step
// E (the loop writes the journal line and turns the pick classes off). A
// road that takes several items (NODE, ELEMENT, GENERATE, CHANGE JOINT/CAN/
// STUB/CONE) closes each finished item with CMDEND, so the next read starts
// a fresh journal line and skips what is left of the item up to ";".
#include "control/main/roads.h"

#include <string>
#include <string_view>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile.h"
#include "control/main/numbering.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// There is one table for the whole program. The roads look at it when a command runs, so a handler
// installed after start-up is found by the next command.
CommandHandlers& handlers_in_force() {
  static CommandHandlers table;
  return table;
}

const CommandHandlers& h() { return handlers_in_force(); }

bool aborted() { return TRMNAT() == 1; }

// An alternative list as BLMNXA gives it.
struct List {
  std::string title = std::string(80, ' ');
  // The number of entries here is also the limit that fetch passes on. DELETE accepts answers up
  // to 19, so a shorter vector could not hold its list.
  std::vector<std::string> alts = std::vector<std::string>(19, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
};

// Fetching is kept apart from asking so that a road can change the title in between, as NODE and
// ELEMENT do for automatic numbering, or use the alternatives afterwards to name the choice in a
// message.
List fetch(std::int32_t code) {
  List list;
  BLMNXA(code, static_cast<std::int32_t>(list.alts.size()), list.deflt, list.title, list.alts,
         list.count);
  return list;
}

// Answers count the alternatives from 1. In the roads that also accept a number, 0 means that a
// value was entered, which the road then collects with GETINT or GETREA.
std::int32_t ask(const List& list) {
  std::int32_t answer = 0;
  NXTALT(answer, list.deflt, list.title, list.alts, list.count);
  return answer;
}

// Fetches and asks list CODE.
std::int32_t ask(std::int32_t code) { return ask(fetch(code)); }

// A handler of the chosen alternative that is not in this build: the command
// says so, changes nothing and is not journalled.
RoadEnd not_here(std::string_view what) {
  JOUROF();
  report_unavailable(what);
  return RoadEnd::E;
}

// The words "COMMAND ALTERNATIVE" for a message.
std::string words(std::string_view command, const List& list, std::int32_t answer) {
  // Answer 2 reads alts[1] and appends it without its padding. An answer of 0 or beyond the count
  // adds nothing, so the message then names the command alone.
  std::string text(command);
  if (answer >= 1 && answer <= list.count) {
    const std::string& alt = list.alts[static_cast<std::size_t>(answer - 1)];
    text += ' ';
    text += alt.substr(0, static_cast<std::size_t>(LENTRM(alt)));
  }
  return text;
}

// Suits messages without inserted values. One that carries a value needs MSGINT between the two
// calls, as the unknown-node message in element_road has.
void message(std::int32_t number, std::int32_t severity) {
  BLMMSG(number);
  MSGUSE(severity);
}

// REDISP has no default and may be null. Mode 0 redraws only when automatic redraw is on, whereas
// the RE-DISPLAY case in single_road passes 1 to redraw regardless.
void redisplay_after_change() {
  if (program_seam().REDISP != nullptr) program_seam().REDISP(0);
}

// Raises NUMBER past the node numbers that are taken, but not past the
// highest legal number (integer control parameter 118): there the check
// refuses every number, and the handler reports it when it is used.
void step_past_nodes(std::int32_t& number) {
  // Without the check handler no number can be tested, so the proposed one stays as it is. With
  // it, a start at 5 where 5 and 6 are taken ends at 7.
  if (h().CHNDNO == nullptr) return;
  const std::int32_t limit = int_item(ctl::kLargestNumber);
  std::int32_t pointer = 0;
  while (number < limit && h().CHNDNO(number, 0, 0, pointer) != 0) ++number;
}

// Works as step_past_nodes does, for element numbers. A number already at or above the limit is
// not checked and comes back unchanged.
void step_past_elements(std::int32_t& number) {
  if (h().CHELNO == nullptr) return;
  const std::int32_t limit = int_item(ctl::kLargestNumber);
  while (number < limit && h().CHELNO(number, 0, 0) != 0) ++number;
}

// --- NODE --------------------------------------------------------------------

RoadEnd node_road(LoopState& loop) {
  // NODECM is the one handler this command cannot do without. The others are tested when their
  // alternative is chosen, so a partly equipped build can still take single nodes.
  if (h().NODECM == nullptr) return unavailable_road(loop);
  CommandState& state = command_state();
  for (;;) {
    // Cleared for each item, because the test at the end of the loop reads it after the handler
    // has run and must not see a value from the item before.
    loop.item_flag = 0;
    std::int32_t automatic = 0;
    AUTNUM(automatic);
    program_seam().SETPKD(1);
    // The counter itself is moved forward, so the next round starts its search where this one
    // stopped.
    step_past_nodes(state.next_node);
    PUTINT(state.next_node);
    // With automatic numbering the user enters a real value for the node and not its number, so
    // the list has to accept reals. Otherwise it accepts the integer node number.
    if (automatic != 0)
      ALTREA();
    else
      ALTINT();
    DEFOFF();
    List list = fetch(-101);
    // The title must be replaced after the fetch, which fills it, and before the question is put.
    if (automatic != 0) BLMNXT(-6525, list.title);
    const std::int32_t answer = ask(list);
    if (aborted()) return RoadEnd::E;
    switch (answer) {
      case 0: {
        std::int32_t number = 0;
        float first = 0.0f;
        // With next_node at 12 and automatic numbering, entering 3.5 calls NODECM with 12 and 3.5.
        // With manual numbering, entering 12 calls it with 12 and 0.
        if (automatic != 0) {
          number = state.next_node;
          first = GETREA();
        } else {
          number = GETINT();
        }
        h().NODECM(number, first, loop.item_flag);
        break;
      }
      case 1:
        if (h().NODGRP == nullptr) return not_here("NODE GROUP");
        h().NODGRP(loop.item_flag);
        break;
      case 2:
        if (h().NODLIN == nullptr) return not_here("NODE LINE");
        h().NODLIN(loop.item_flag);
        break;
      case 3:
        if (h().NODINT == nullptr) return not_here("NODE INTERSECTION");
        h().NODINT(loop.item_flag);
        break;
      case 4:
        if (h().NODREL == nullptr) return not_here("NODE RELATIVE");
        h().NODREL();
        break;
      case 5:
        if (h().NODEXP == nullptr) return not_here("NODE EXTRAPOLATION");
        h().NODEXP();
        break;
      default:
        return RoadEnd::E;
    }
    if (aborted()) return RoadEnd::E;
    // A non-zero flag after answers 0 to 3, whose handlers receive it, ends the command with
    // EndItem. The handlers of answers 4 and 5 are not given the flag, so those always go round
    // for another node.
    if (answer <= 3 && loop.item_flag != 0) return RoadEnd::EndItem;
    CMDEND();
  }
}

// --- ELEMENT -----------------------------------------------------------------

// The element-type list of ELEMENT: false for END (or any answer that ends the
// command); sets the type and the non-structural flag, and runs the one-node
// element commands itself (ONE_NODE true).
bool element_type(LoopState& loop, bool& one_node, bool& missing) {
  one_node = false;
  missing = false;
  const std::int32_t answer = ask(-102);
  if (aborted()) return false;
  switch (answer) {
    case 1:
      loop.element_type = 15;
      loop.nonstructural = 0;
      break;
    case 2:
      loop.element_type = 10;
      break;
    case 3:
      loop.element_type = 16;
      break;
    case 4:
      loop.element_type = 17;
      break;
    case 5:
    case 6:
      // The one-node commands are complete once ELEM1N returns. The caller sees one_node and goes
      // back to the type list without asking for an element number.
      loop.element_type = answer == 5 ? 18 : 19;
      one_node = true;
      if (h().ELEM1N == nullptr) {
        // END and an absent handler both return false. This flag lets element_road tell them apart
        // and report the second.
        missing = true;
        return false;
      }
      h().ELEM1N(loop.element_type);
      break;
    case 7:
      loop.element_type = 45;
      break;
    // Both answers give type 40, so the handlers called later cannot tell which of the two was
    // chosen.
    case 8:
    case 9:
      loop.element_type = 40;
      break;
    // The same type 15 as answer 1, told apart by the non-structural flag alone. A message is
    // issued before the choice takes effect.
    case 10:
      message(-31, 3);
      loop.element_type = 15;
      loop.nonstructural = 1;
      break;
    case 11:
      return false;
    default:
      loop.element_type = 15;
      loop.nonstructural = 0;
      break;
  }
  return true;
}

RoadEnd element_road(LoopState& loop) {
  if (h().ELELIN == nullptr) return unavailable_road(loop);
  CommandState& state = command_state();
  bool one_node = false;
  bool missing = false;
  // Goes false only after an unknown node number. The next round then repeats the node question
  // with the type already chosen; every other round starts at the type list.
  bool ask_type = true;
  for (;;) {
    if (ask_type) {
      if (!element_type(loop, one_node, missing)) {
        if (missing) return not_here("ELEMENT TO GROUND");
        return RoadEnd::E;
      }
      if (aborted()) return RoadEnd::E;
      if (one_node) {
        CMDEND();
        continue;
      }
    }
    ask_type = true;
    std::int32_t automatic = 0;
    AUTNUM(automatic);
    ALTINT();
    if (automatic == 0) {
      step_past_elements(state.next_element);
      PUTINT(state.next_element);
    } else {
      DEFOFF();
      // With automatic numbering the question is for the first node, so nodes can be picked while
      // it is open. The class is switched off right after the answer and before the abort test, so
      // no return leaves it on.
      program_seam().PCKSTA(10, 1);
    }
    List list = fetch(-104);
    if (automatic != 0) list.title = fitted_text("NODE 1 OR ALTERNATIVE", 40);
    const std::int32_t answer = ask(list);
    if (automatic != 0) program_seam().PCKSTA(10, 0);
    if (aborted()) return RoadEnd::E;
    // Type 45 takes an entered number but none of the alternatives. NEWTRY(2) drops the type along
    // with the answer, so the loop has to start at the type list again.
    if (loop.element_type == 45 && answer >= 1) {
      message(-29, -1);
      NEWTRY(2);
      continue;
    }
    switch (answer) {
      case 0:
        if (automatic != 0) {
          const std::int32_t typed = GETINT();
          // Preset to the "no node" value, which is also what the test below looks for. The
          // pointer serves just this check; the handler gets the number as typed.
          std::int32_t node = NONEPT();
          GIPNOD(typed, node);
          if (node == NONEPT()) {
            BLMMSG(-105);
            MSGINT(typed);
            MSGUSE(-1);
            // Drops the bad node number alone. The type stays valid, which is why ask_type is
            // cleared here but not after the NEWTRY(2) above.
            NEWTRY(1);
            ask_type = false;
            continue;
          }
          // With next_element at 7 and automatic numbering, entering 21 passes element 7 and first
          // node 21. With manual numbering, entering 7 passes element 7 and 0 for the node.
          h().ELELIN(state.next_element, loop.element_type, loop.nonstructural, typed,
                     loop.item_flag);
        } else {
          h().ELELIN(GETINT(), loop.element_type, loop.nonstructural, 0, loop.item_flag);
        }
        break;
      case 1:
        if (h().ELEGRP == nullptr) return not_here("ELEMENT GROUP");
        h().ELEGRP(loop.element_type, loop.nonstructural);
        break;
      case 2: {
        if (h().ELEM2N == nullptr) return not_here("ELEMENT LINE");
        std::int32_t elements = 0;
        std::int32_t count = 0;
        h().ELEM2N(loop.element_type, loop.nonstructural, NONEPT(), NONEPT(), 0, elements, count);
        break;
      }
      // Other answers do no work, but still close the item and return to the type list, where END
      // leaves the command.
      default:
        break;
    }
    if (aborted()) return RoadEnd::E;
    CMDEND();
  }
}

// --- GENERATE ----------------------------------------------------------------

// The element-type list of GENERATE; false for END.
bool generate_type(LoopState& loop) {
  // The answers are numbered differently from those of the ELEMENT list: here 2 is type 10 and 3
  // the non-structural beam. An answer without a case of its own gives the structural beam, type
  // 15 with flag 0, the one combination that the pile generators accept.
  INTOFF();
  const std::int32_t answer = ask(-147);
  if (aborted()) return false;
  switch (answer) {
    case 2:
      loop.element_type = 10;
      break;
    case 3:
      message(-31, 3);
      loop.element_type = 15;
      loop.nonstructural = 1;
      break;
    case 4:
      return false;
    default:
      loop.element_type = 15;
      loop.nonstructural = 0;
      break;
  }
  return true;
}

RoadEnd generate_road(LoopState& loop) {
  const CommandHandlers& t = h();
  if (t.GENLIN == nullptr && t.GENXBR == nullptr && t.GENJAC == nullptr && t.GENKBR == nullptr &&
      t.GENTBR == nullptr && t.GENPIL == nullptr)
    return unavailable_road(loop);
  // The type is asked once and kept for every generator that follows, unlike in ELEMENT. It is
  // asked again only when a pile is refused.
  if (!generate_type(loop)) return RoadEnd::E;
  for (;;) {
    const List list = fetch(-148);
    const std::int32_t answer = ask(list);
    if (aborted()) return RoadEnd::E;
    using Generator = void (*)(std::int32_t, std::int32_t);
    Generator generator = nullptr;
    switch (answer) {
      case 2:
        generator = t.GENXBR;
        break;
      case 3:
        generator = t.GENJAC;
        break;
      case 4:
        generator = t.GENKBR;
        break;
      case 5:
        generator = t.GENTBR;
        break;
      case 6:
      case 7:
        // Type 10 is refused here, and so is type 15 with the non-structural flag set. After a new
        // type has been given, the generator list is put again, because the pile answer was
        // dropped too.
        if (loop.element_type != 15 || loop.nonstructural > 0) {
          MSGPUT(" Must use element type BEAM-(BEAS) for piles");
          MSGUSE(1);
          // The element type and this answer go; the command word stays.
          NEWTRY(2);
          if (!generate_type(loop)) return RoadEnd::E;
          continue;
        }
        if (t.GENPIL == nullptr) return not_here(words("GENERATE", list, answer));
        // Answer 6 passes 1 and answer 7 passes 2. This handler takes a third argument, so it
        // cannot go through the generator pointer.
        t.GENPIL(loop.element_type, loop.nonstructural, answer == 6 ? 1 : 2);
        break;
      case 8:
        return RoadEnd::E;
      default:
        generator = t.GENLIN;
        break;
    }
    // Piles have already been made above and left generator null. Without this test they would be
    // reported as not available.
    if (answer != 6 && answer != 7) {
      if (generator == nullptr)
        return not_here(words("GENERATE", list, answer >= 2 && answer <= 5 ? answer : 1));
      generator(loop.element_type, loop.nonstructural);
    }
    if (aborted()) return RoadEnd::E;
    CMDEND();
  }
}

// --- DEFINE, PROPERTY ---------------------------------------------------------

RoadEnd define_road(LoopState& loop) {
  const CommandHandlers& t = h();
  if (t.DEFSET == nullptr && t.SOIDEF == nullptr && t.SOIMKT == nullptr)
    return unavailable_road(loop);
  const List list = fetch(-307);
  const std::int32_t answer = ask(list);
  if (aborted()) return RoadEnd::E;
  switch (answer) {
    case 2:
      if (t.SOIDEF == nullptr) return not_here(words("DEFINE", list, answer));
      t.SOIDEF(0);
      break;
    case 3:
      if (t.SOIMKT == nullptr) return not_here(words("DEFINE", list, answer));
      t.SOIMKT(0);
      break;
    case 4:
      break;
    default:
      // Answer 1 and answers without a case of their own land here, so the message names
      // alternative 1 outright. DEFSET takes the operation as its argument: 1 from DEFINE, 2 from
      // CHANGE and 3 from DELETE.
      if (t.DEFSET == nullptr) return not_here(words("DEFINE", list, 1));
      t.DEFSET(1);
      break;
  }
  return RoadEnd::E;
}

RoadEnd property_road(LoopState& loop) {
  const CommandHandlers& t = h();
  if (t.SECTCM == nullptr && t.MATECM == nullptr && t.CONNCM == nullptr && t.LCOOCM == nullptr &&
      t.HINGCM == nullptr && t.ECC == nullptr && t.GAP == nullptr && t.SOIPRP == nullptr)
    return unavailable_road(loop);
  INTOFF();
  const List list = fetch(-103);
  std::int32_t answer = ask(list);
  if (aborted()) return RoadEnd::E;
  // An answer outside the list counts as the first alternative. Answer 9 is let through, and ends
  // the command in the default case.
  if (answer < 1 || answer > 9) answer = 1;
  const std::string what = words("PROPERTY", list, answer);
  switch (answer) {
    case 1:
      if (t.SECTCM == nullptr) return not_here(what);
      t.SECTCM(loop.item_flag);
      break;
    case 2:
      if (t.MATECM == nullptr) return not_here(what);
      t.MATECM(loop.item_flag, loop.status);
      break;
    case 3:
      if (t.CONNCM == nullptr) return not_here(what);
      t.CONNCM(loop.status);
      break;
    case 4:
      if (t.LCOOCM == nullptr) return not_here(what);
      t.LCOOCM(loop.status);
      break;
    case 5:
      if (t.HINGCM == nullptr) return not_here(what);
      t.HINGCM(loop.item_flag, loop.status);
      break;
    case 6:
      if (t.ECC == nullptr) return not_here(what);
      t.ECC(loop.item_flag);
      // After an abort the road must end at once, so the redraw is left out.
      if (!aborted()) redisplay_after_change();
      break;
    case 7:
      if (t.GAP == nullptr) return not_here(what);
      t.GAP(loop.item_flag);
      break;
    case 8:
      if (t.SOIPRP == nullptr) return not_here(what);
      t.SOIPRP(0, 0, loop.status);
      break;
    default:
      return RoadEnd::E;
  }
  return RoadEnd::EndItem;
}

// --- CHANGE --------------------------------------------------------------------

RoadEnd change_node(LoopState& loop) {
  const CommandHandlers& t = h();
  // Nodes can be picked while this one question is open. The class goes off again before the abort
  // test, so an abort cannot leave it on.
  program_seam().PCKSTA(10, 1);
  ALTINT();
  PUTINT(command_state().next_node);
  DEFOFF();
  const List list = fetch(-143);
  const std::int32_t answer = ask(list);
  program_seam().PCKSTA(10, 0);
  if (aborted()) return RoadEnd::E;
  const std::string what = "CHANGE " + words("NODE", list, answer);
  switch (answer) {
    case 0:
      if (t.NODECM == nullptr) return not_here("CHANGE NODE");
      // The handler is the one NODE uses. Here item_flag comes in as 1 from change_road, where
      // NODE passes 0, and no first value is entered, so 0 stands in its place.
      t.NODECM(GETINT(), 0.0f, loop.item_flag);
      break;
    case 1:
      if (t.NODGRP == nullptr) return not_here(what);
      t.NODGRP(loop.item_flag);
      break;
    case 2:
      if (t.NODLIN == nullptr) return not_here(what);
      t.NODLIN(loop.item_flag);
      break;
    case 3:
      if (t.NODINT == nullptr) return not_here(what);
      t.NODINT(loop.item_flag);
      break;
    case 4:
    case 5:
      if (t.NODMOV == nullptr) return not_here(what);
      t.NODMOV(answer == 4 ? 1 : 2);
      break;
    default:
      return RoadEnd::E;
  }
  return RoadEnd::EndItem;
}

RoadEnd change_road(LoopState& loop) {
  const CommandHandlers& t = h();
  for (;;) {
    // The value 1 marks a change for the handlers shared with the creating commands, which pass 0.
    // It is set again in each round because handlers may alter the flag.
    loop.item_flag = 1;
    const List list = fetch(-105);
    INTOFF();
    std::int32_t answer = ask(list);
    if (aborted()) return RoadEnd::E;
    // An answer of 0 or above 17 becomes 1 and changes a node. Answer 17 itself reaches the
    // default case and ends the command.
    if (answer < 1 || answer > 17) answer = 1;
    const std::string what = words("CHANGE", list, answer);
    switch (answer) {
      case 1:
        return change_node(loop);
      case 2:
        if (t.ELELIN == nullptr) return not_here(what);
        t.ELELIN(0, 0, loop.nonstructural, 0, loop.item_flag);
        return RoadEnd::EndItem;
      case 3:
        if (t.DEFSET == nullptr) return not_here(what);
        t.DEFSET(2);
        return RoadEnd::EndItem;
      case 4: {
        if (t.LOAD == nullptr) return not_here(what);
        // A local load case, so whatever LOAD does to it is dropped. The LOAD command in
        // single_road writes its value back to the command state instead.
        std::int32_t load_case = 1;
        t.LOAD(1, load_case);
        return RoadEnd::EndItem;
      }
      case 5:
        if (t.SECTCM == nullptr) return not_here(what);
        t.SECTCM(loop.item_flag);
        return RoadEnd::EndItem;
      case 6:
        if (t.MATECM == nullptr) return not_here(what);
        t.MATECM(loop.item_flag, loop.status);
        return RoadEnd::EndItem;
      case 7:
        if (t.MASSCM == nullptr) return not_here(what);
        t.MASSCM(2, loop.status);
        return RoadEnd::EndItem;
      case 8:
        if (t.INICCM == nullptr) return not_here(what);
        t.INICCM(loop.item_flag, loop.last_initial_condition, loop.status);
        return RoadEnd::EndItem;
      case 9:
        if (t.ECC == nullptr) return not_here(what);
        t.ECC(loop.item_flag);
        if (!aborted()) redisplay_after_change();
        return RoadEnd::EndItem;
      case 10:
        if (t.HINGCM == nullptr) return not_here(what);
        t.HINGCM(loop.item_flag, loop.status);
        return RoadEnd::EndItem;
      case 11:
        if (t.TRANCM == nullptr) return not_here(what);
        t.TRANCM(loop.item_flag, loop.status);
        return RoadEnd::EndItem;
      case 12:
        if (t.LDEPCM == nullptr) return not_here(what);
        t.LDEPCM(0);
        return RoadEnd::EndItem;
      case 13:
        if (t.JOINCM == nullptr) return not_here(what);
        t.JOINCM();
        break;
      case 14:
      case 15:
      case 16:
        if (t.ASGNCM == nullptr) return not_here(what);
        // The handler's codes do not follow the list order: answer 14 passes 2, 15 passes 1 and 16
        // passes 3.
        t.ASGNCM(1, answer == 14 ? 2 : answer == 15 ? 1 : 3);
        break;
      default:
        return RoadEnd::E;
    }
    // JOINT, CAN, STUB and CONE: the CHANGE list again for the next one.
    if (aborted()) return RoadEnd::E;
  }
}

// --- RENUMBER, DELETE --------------------------------------------------------------

RoadEnd renumber_road(LoopState& loop) {
  const CommandHandlers& t = h();
  if (t.RNNODE == nullptr && t.RNELEM == nullptr && t.RNSECT == nullptr && t.RNMATE == nullptr &&
      t.RNLDCS == nullptr)
    return unavailable_road(loop);
  DEFOFF();
  const List list = fetch(-107);
  std::int32_t answer = ask(list);
  if (aborted()) return RoadEnd::E;
  if (answer < 1 || answer > 6) answer = 1;
  using Handler = void (*)();
  // The answer is used directly as the index, with slot 0 as filler. The array ends at index 5, so
  // answer 6 has to return before the lookup below.
  const Handler chosen[] = {nullptr, t.RNNODE, t.RNELEM, t.RNSECT, t.RNMATE, t.RNLDCS};
  if (answer == 6) return RoadEnd::E;
  if (chosen[answer] == nullptr) return not_here(words("RENUMBER", list, answer));
  chosen[answer]();
  // Renumbering nodes or elements, answers 1 and 2, asks for a redraw; the other three do not.
  if (answer <= 2 && !aborted()) redisplay_after_change();
  return RoadEnd::EndItem;
}

RoadEnd delete_road(LoopState& loop) {
  const CommandHandlers& t = h();
  DEFOFF();
  const List list = fetch(-106);
  INTOFF();
  std::int32_t answer = ask(list);
  if (aborted()) return RoadEnd::E;
  if (answer < 1 || answer > 19) answer = 1;
  if (answer == 19) return RoadEnd::E;
  const std::string what = words("DELETE", list, answer);
  using Plain = void (*)();
  // Handlers without arguments are only noted in the switch. The null test and the call then
  // happen once, below it.
  Plain plain = nullptr;
  bool redraw = false;
  switch (answer) {
    case 1:
      if (t.DNODE == nullptr) return not_here(what);
      // No node has been chosen at this point, so NONEPT is passed in place of a node pointer.
      t.DNODE(NONEPT(), loop.status);
      redraw = true;
      break;
    case 2:
      if (t.DELELM == nullptr) return not_here(what);
      t.DELELM(NONEPT(), loop.status);
      redraw = true;
      break;
    case 3: plain = t.DELOAD; break;
    case 4: plain = t.DBOUND; break;
    case 5: plain = t.DTRANS; break;
    case 6: plain = t.DHINGE; break;
    case 7: plain = t.DSECT; break;
    case 8: plain = t.DMATER; break;
    case 9:
      if (t.MASSCM == nullptr) return not_here(what);
      t.MASSCM(3, loop.status);
      break;
    case 10: plain = t.DINICO; break;
    case 11:
      plain = t.DECC;
      redraw = true;
      break;
    case 12: plain = t.DLDEP; break;
    case 13:
      if (t.DEFSET == nullptr) return not_here(what);
      t.DEFSET(3);
      break;
    case 14:
      if (t.DMEMCO == nullptr) return not_here(what);
      t.DMEMCO(-1, loop.status);
      // A negative status from this handler ends the command with E and not EndItem. The other
      // cases do not look at the status.
      if (loop.status < 0) return RoadEnd::E;
      break;
    case 15:
      if (t.DPILE == nullptr) return not_here(what);
      t.DPILE(2, loop.status);
      break;
    case 16: plain = t.DALIGN; break;
    case 17:
      if (t.DSOIL == nullptr) return not_here(what);
      t.DSOIL(loop.status);
      break;
    case 18:
      if (t.DUNCON == nullptr) return not_here(what);
      t.DUNCON(loop.status);
      redraw = true;
      break;
    default:
      break;
  }
  // A null plain can mean a missing handler or an answer already served in the switch, so the
  // answers that use the pointer are listed here: 3 to 8, 10 to 12 and 16. A new answer of that
  // kind between 3 and 16 passes as it stands; one outside that range needs this test widened.
  const bool plain_case = answer >= 3 && answer <= 16 && answer != 9 && answer != 13 &&
                          answer != 14 && answer != 15;
  if (plain_case) {
    if (plain == nullptr) return not_here(what);
    plain();
  }
  if (redraw && !aborted()) redisplay_after_change();
  return RoadEnd::EndItem;
}

// --- commands with one handler -------------------------------------------------------

RoadEnd single_road(LoopState& loop) {
  const CommandHandlers& t = h();
  // Leaving a case by break means its handler is absent and leads to unavailable_road at the end.
  // A command that has run must therefore return, and does so with E.
  switch (loop.index) {
    case 2:
      if (t.MASSCM == nullptr) break;
      t.MASSCM(1, loop.status);
      return RoadEnd::E;
    case 3:
      if (t.INICCM == nullptr) break;
      loop.item_flag = 0;
      t.INICCM(loop.item_flag, loop.last_initial_condition, loop.status);
      return RoadEnd::E;
    case 8:
      if (t.TRANCM == nullptr) break;
      loop.item_flag = 0;
      t.TRANCM(loop.item_flag, loop.status);
      return RoadEnd::E;
    case 9:
      if (t.BOUND == nullptr) break;
      t.BOUND();
      return RoadEnd::E;
    case 10:
      if (t.LDEPCM == nullptr) break;
      t.LDEPCM(1);
      return RoadEnd::E;
    case 11: {
      if (t.LOAD == nullptr) break;
      // LOAD works on a copy, which is stored back so that the next LOAD command starts from the
      // load case used last.
      std::int32_t load_case = command_state().load_case;
      t.LOAD(0, load_case);
      command_state().load_case = load_case;
      return RoadEnd::E;
    }
    case 12:
      if (t.COPYCM == nullptr) break;
      t.COPYCM();
      return RoadEnd::E;
    case 15:
      if (t.PRINT == nullptr) break;
      t.PRINT();
      return RoadEnd::E;
    case 16:
      if (t.DISPCM == nullptr) break;
      t.DISPCM(0, loop.labels);
      return RoadEnd::E;
    case 17:
      if (t.ANNSYM == nullptr) break;
      // The handler runs only while loop.labels is 1; otherwise message -607 is issued and the
      // command ends normally.
      if (loop.labels == 1)
        t.ANNSYM();
      else
        message(-607, -1);
      return RoadEnd::E;
    case 18: {
      if (t.ROTACM == nullptr) break;
      std::int32_t flag = 0;
      t.ROTACM(flag);
      return RoadEnd::E;
    }
    case 19:
      if (t.ZOOMCM == nullptr) break;
      t.ZOOMCM(loop.picture_shown);
      return RoadEnd::E;
    case 20: {
      if (t.PLOTCM == nullptr) break;
      DisplayState& d = command_state().display;
      t.PLOTCM(loop.picture_shown, d.saved_eye_set, d.saved_eye);
      return RoadEnd::E;
    }
    case 21:
      if (t.READCM == nullptr) break;
      t.READCM(loop.status);
      // Without a model (neither the new one nor the one before could be
      // opened) no command can go on.
      if (!model_file_open()) {
        loop.stop = 1;
        return RoadEnd::E;
      }
      // These two run only once a model is known to be open. Both are optional: READ still counts
      // as done in a build that lacks them.
      if (t.CONUPD != nullptr) t.CONUPD(loop.status);
      if (t.ALICON != nullptr) t.ALICON(loop.status);
      return RoadEnd::E;
    case 22:
      if (program_seam().WRITCM == nullptr) break;
      program_seam().WRITCM(0);
      return RoadEnd::E;
    case 24:
      if (t.CMDALI == nullptr) break;
      t.CMDALI(NONEPT(), NONEPT(), 0);
      return RoadEnd::E;
    case 25:
      if (program_seam().REDISP == nullptr) break;
      program_seam().REDISP(1);
      return RoadEnd::E;
    case 26:
      if (t.DISPCM == nullptr) break;
      t.DISPCM(2, loop.labels);
      return RoadEnd::E;
    case 27:
      if (t.SPLTCM == nullptr) break;
      t.SPLTCM();
      return RoadEnd::E;
    case 28: {
      if (t.CREACM == nullptr) break;
      std::int32_t result = 0;
      t.CREACM(0, NONEPT(), NONEPT(), -1, result, loop.status);
      return RoadEnd::E;
    }
    case 29:
      if (t.ASGNCM == nullptr) break;
      t.ASGNCM(0, 0);
      return RoadEnd::E;
    default:
      break;
  }
  return unavailable_road(loop);
}

}  // namespace

const CommandHandlers& command_handlers() { return handlers_in_force(); }

// Gives the live table and not a copy, so an assignment through it takes effect at once.
CommandHandlers& edit_command_handlers() { return handlers_in_force(); }

void reset_command_handlers() { handlers_in_force() = CommandHandlers{}; }

// Commands that begin with a list of their own have a road each. Any other index goes to
// single_road, which reports one it has no case for as unavailable.
RoadEnd command_road(std::int32_t index, LoopState& loop) {
  switch (index) {
    case 1:
      return node_road(loop);
    case 4:
      return element_road(loop);
    case 5:
      return define_road(loop);
    case 6:
      return generate_road(loop);
    case 7:
      return property_road(loop);
    case 13:
      return change_road(loop);
    case 14:
      return renumber_road(loop);
    case 30:
      return delete_road(loop);
    default:
      return single_road(loop);
  }
}

}  // namespace blm
