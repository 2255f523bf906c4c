// Shared pieces of the concept routines: record reading, open arrays and
// dialogue steps.
#include "jacket/concepts/concept_support.h"

#include <algorithm>
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/nodes.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm::concepts {

// Wraps the engine's and the dialogue's output-argument calls so that the concept routines can
// work with returned values. Array owns an engine slot from opening until release or erase, and
// the array helpers open one for the length of a call. The dialogue steps build on one another,
// from fetching a list through asking it to complete questions that repeat until the answer is
// usable. After a read they test aborted() before they look at the answer, because an abort can
// otherwise resemble a normal reply.
Concept read_concept(std::int32_t pointer) {
  Concept c;
  GETSCO(pointer, c.number, c.name, c.description, c.kind, c.role, c.parent, c.segments,
         c.joints, c.elements_count, c.nodes_count, c.attributes, c.attributes_count,
         c.elements, c.nodes);
  return c;
}

std::int32_t next_concept(std::int32_t previous) { return GPTNXT(kConceptType, previous); }

std::string concept_name(std::int32_t pointer) {
  std::string text(8, ' ');
  std::int32_t name = NONEPT();
  GESCON(pointer, name);
  if (name == NONEPT()) return text;
  std::int32_t count = 8;
  GDANAM(name, text, count);
  return text;
}

// ---- arrays -----------------------------------------------------------------------

Array::Array(std::int32_t root) {
  FIXARR(kVirtualArrayType, root, slot_, status_);
  // After a failed opening the object stays closed: get() gives -1, put() returns the opening
  // status, and release(), erase() and the destructor do nothing.
  open_ = status_ == 0;
}

Array::~Array() {
  // The root returned here is dropped, so code that makes a new array must call release() itself
  // to keep the root.
  if (open_) release();
}

std::int32_t Array::get(std::int32_t index) const {
  std::int32_t pointer = NONEPT();
  if (open_) GEPARR(slot_, index, pointer);
  return pointer;
}

std::int32_t Array::put(std::int32_t index, std::int32_t pointer) {
  std::int32_t status = status_;
  if (open_) PUPARR(slot_, index, pointer, status);
  return status;
}

std::int32_t Array::release() {
  std::int32_t root = NONEPT();
  if (!open_) return root;
  // Cleared before the engine call so that the destructor cannot give the same slot back a second
  // time.
  open_ = false;
  std::int32_t status = 0;
  RELARR(root, slot_, status);
  return root;
}

void Array::erase() {
  if (!open_) return;
  open_ = false;
  std::int32_t status = 0;
  DELARR(slot_, status);
}

std::int32_t make_array(const std::vector<std::int32_t>& pointers, std::int32_t& root) {
  root = NONEPT();
  Array a(NONEPT());
  if (a.status() != 0) return a.status();
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    // Array entries count from 1, so pointers[0] goes to entry 1 and pointers[1] to entry 2.
    const std::int32_t status = a.put(static_cast<std::int32_t>(i) + 1, pointers[i]);
    if (status != 0) {
      // Deletes the half-filled array; ROOT is still null at this point, so the caller never
      // receives a partial list.
      a.erase();
      return status;
    }
  }
  root = a.release();
  return 0;
}

std::int32_t array_entry(std::int32_t root, std::int32_t index) {
  // Opening a null root would make a new, empty array, so it is answered before an Array is built.
  // Each call opens and closes the array; array_entries reads a whole list with one opening.
  if (root == NONEPT()) return NONEPT();
  const Array a(root);
  return a.get(index);
}

std::vector<std::int32_t> array_entries(std::int32_t root, std::int32_t count) {
  std::vector<std::int32_t> entries;
  if (root == NONEPT()) {
    // The result has COUNT entries even without an array: a count of 3 gives three null pointers.
    // The max turns a count of -1, the default for attributes, into 0 rather than a huge size.
    entries.assign(static_cast<std::size_t>(std::max(count, 0)), NONEPT());
    return entries;
  }
  const Array a(root);
  for (std::int32_t i = 1; i <= count; ++i) entries.push_back(a.get(i));
  return entries;
}

// ---- elements ------------------------------------------------------------------------

Ends element_ends(std::int32_t element) {
  std::array<std::int32_t, 2> nodes{NONEPT(), NONEPT()};
  std::int32_t count = 0;
  GELBIP(element, 2, nodes.data(), count);
  return Ends{nodes[0], count >= 2 ? nodes[1] : NONEPT()};
}

bool ends_at(std::int32_t element, std::int32_t node) {
  // An element with a single node has a null second end, which a null NODE would otherwise match.
  if (element == NONEPT() || node == NONEPT()) return false;
  const Ends e = element_ends(element);
  return e.first == node || e.second == node;
}

// CONELM walks all concepts on each call, so calling this for many elements costs a full walk
// every time. Its status is not passed on; null pointers tell the caller that nothing holds the
// element.
Holder holder_of(std::int32_t element) {
  Holder h;
  std::int32_t status = 0;
  std::array<std::int32_t, 3> counts{};
  CONELM(element, 2, h.segment, h.owner, counts, status);
  return h;
}

bool in_concept(std::int32_t element) { return holder_of(element).segment != NONEPT(); }

std::int32_t element_number(std::int32_t element) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  return number;
}

std::int32_t element_type(std::int32_t element) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  return type;
}

std::int32_t element_by_number(std::int32_t number) {
  std::int32_t element = NONEPT();
  // ELFREE is true outside the numbers the model database keys, where a
  // look-up would be an internal fault.
  if (!ELFREE(number)) GIPELB(number, element);
  return element;
}

// ---- dialogue ----------------------------------------------------------------------

bool aborted() { return TRMNAT() != 0; }

AltList fetch_list(std::int32_t code) {
  AltList list;
  // The size of alts, 10 unless changed, tells BLMNXA how many alternatives there is room for.
  BLMNXA(code, static_cast<std::int32_t>(list.alts.size()), list.deflt, list.title, list.alts,
         list.count);
  return list;
}

std::int32_t ask_list(const AltList& list, std::int32_t deflt) {
  std::int32_t choice = 0;
  NXTALT(choice, deflt, list.title, list.alts, list.count);
  return choice;
}

std::int32_t ask_list(const AltList& list) { return ask_list(list, list.deflt); }

std::string prompt_text(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

Answer number_or_end(std::int32_t list, std::string_view prompt, std::int32_t& number) {
  AltList l = fetch_list(list);
  l.title = std::string(prompt);
  // Both settings apply to the next question, so they must come before ask_list.
  ALTINT();
  DEFOFF();
  const std::int32_t choice = ask_list(l, 0);
  // Tested before the choice, since a choice of 0 after an abort would be taken for a typed
  // integer. Typing 12 gives choice 0 and NUMBER 12; END gives a non-zero choice and leaves NUMBER
  // as it was.
  if (aborted()) return Answer::Abort;
  if (choice != 0) return Answer::End;
  number = GETINT();
  return Answer::Number;
}

Answer ask_node(std::string_view prompt, std::int32_t& node) {
  for (;;) {
    pick(10, 1);
    std::int32_t number = 0;
    const Answer a = number_or_end(-142, prompt, number);
    // An abort returns before picking is turned off; a valid node or END goes through that step.
    if (a == Answer::Abort) return a;
    if (a == Answer::Number && CHNDNO(number, 1, 1, node) != 0) continue;
    pick(10, 0);
    return a;
  }
}

bool selected_elements(std::vector<std::int32_t>& elements) {
  // Emptied first, so a false result never leaves elements of an earlier selection behind.
  elements.clear();
  std::array<std::int32_t, 3> nodes{NONEPT(), NONEPT(), NONEPT()};
  std::int32_t nsel = 0, mode = 0, status = 0;
  SELELM(1, nsel, mode, nodes, status);
  if (aborted() || status == 2 || nsel <= 0) return false;
  std::int32_t element = NONEPT();
  // SELELM marks its choice in tag digit 1 of the elements, so the walk over the whole model must
  // follow it.
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
    std::int32_t mark = 0;
    GELTG(element, 1, mark);
    if (mark == 1) elements.push_back(element);
  }
  return true;
}

void say(std::string_view text, std::int32_t severity) {
  MSGPUT(text);
  MSGUSE(severity);
}

// MSGPUT starts the line, MSGTXT fills its field and MSGUSE issues it, so this order must be kept.
void say_text(std::string_view text, std::string_view field, std::int32_t severity) {
  MSGPUT(text);
  MSGTXT(field);
  MSGUSE(severity);
}

void say_number(std::string_view text, std::int32_t value, std::int32_t severity) {
  MSGPUT(text);
  MSGINT(value);
  MSGUSE(severity);
}

void refuse(std::int32_t code) {
  BLMMSG(code);
  MSGUSE(-1);
}

void refuse(std::int32_t code, std::int32_t value) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(-1);
}

Named ask_concept_name(bool first, std::int32_t& concept_record) {
  concept_record = NONEPT();
  for (;;) {
    std::string name(8, ' ');
    std::int32_t length = 0, wild = 0;
    INPCNM(first ? -309 : -308, 1, name, length, wild);
    // An abort also gives length 0, so testing the length first would report it as Done.
    if (aborted()) return Named::Abort;
    if (length <= 0) return Named::Done;
    // LENGTH is the length as typed, while the name holds only 8 characters. BRACELEG01 arrives as
    // BRACELEG with length 10 and, without this test, could be looked up as a different, shorter
    // name.
    if (length > 8) {
      say("Name limited to 8 characters", 1);
      NEWTRY(1);
      continue;
    }
    std::int32_t record = NONEPT(), k = 0;
    GPENAM(name, length, record, k);
    if (record == NONEPT()) {
      say_text("The name $$$$$$$$ is undefined. Please give a new name",
               std::string_view(name).substr(0, static_cast<std::size_t>(length)), 1);
      NEWTRY(1);
      continue;
    }
    FNDSCN(record, concept_record);
    if (concept_record != NONEPT()) return Named::Concept;
    say_text("The name $$$$$$$$ is not a concept name",
             std::string_view(name).substr(0, static_cast<std::size_t>(length)), 1);
    // A name that belongs to something else is not asked for again here; the caller decides how to
    // go on.
    return Named::NotConcept;
  }
}

// PCKSTA is called without a null test, so the program seam must supply it; REDISP below may be
// absent.
void pick(std::int32_t cls, std::int32_t state) { program_seam().PCKSTA(cls, state); }

void redisplay() {
  if (program_seam().REDISP != nullptr) program_seam().REDISP(0);
}

}  // namespace blm::concepts
