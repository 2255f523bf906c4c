// Pieces the concept routines share: the concept record as one value, an
// open virtual array that is released when it goes out of scope, and the
// small dialogue steps (lists, prompts, messages, pick items). Private to
// jacket/concepts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace blm::concepts {

inline constexpr std::int32_t kConceptType = 700;
inline constexpr std::int32_t kScaType = 701;

// Concept kinds.
inline constexpr std::int32_t kJoint = 1, kSegment = 2, kMember = 3, kPileJoint = 4,
                              kPileElement = 5, kPile = 6, kSoilProfile = 7;

// Every field of a concept record (GETSCO).
struct Concept {
  std::int32_t number = 0;
  std::int32_t name = -1;
  std::int32_t description = -1;
  std::int32_t kind = 0;
  std::int32_t role = 0;
  std::int32_t parent = -1;
  std::int32_t segments = -1;
  std::int32_t joints = -1;
  std::int32_t elements_count = 0;
  std::int32_t nodes_count = 0;
  std::int32_t attributes = -1;
  std::int32_t attributes_count = -1;
  std::int32_t elements = -1;
  std::int32_t nodes = -1;
};
Concept read_concept(std::int32_t pointer);

// The first concept after PREVIOUS in storage order (1: the first), -1
// after the last.
std::int32_t next_concept(std::int32_t previous);

// The concept's name (its text cut to 8 characters, blank-padded), blanks
// when it has none.
std::string concept_name(std::int32_t pointer);

// A virtual pointer array open in one of the engine's slots; the slot is
// given back when the value goes out of scope. Opening the null pointer
// opens a new, empty array.
class Array {
 public:
  explicit Array(std::int32_t root);
  ~Array();
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  std::int32_t status() const { return status_; }
  // Entry INDEX (from 1), -1 when not set.
  std::int32_t get(std::int32_t index) const;
  // Writes entry INDEX; the status of the write.
  std::int32_t put(std::int32_t index, std::int32_t pointer);
  // Gives the slot back; the array's root, which a record stores.
  std::int32_t release();
  // Deletes the array with its data and gives the slot back.
  void erase();

 private:
  std::int32_t slot_ = 0;
  std::int32_t status_ = 0;
  bool open_ = false;
};

// A new array holding POINTERS in order: its root into ROOT, the status of
// the first failing write (the array is then deleted and ROOT is -1).
std::int32_t make_array(const std::vector<std::int32_t>& pointers, std::int32_t& root);

// Entry INDEX of the array ROOT (-1 for a null root or an unset entry).
std::int32_t array_entry(std::int32_t root, std::int32_t index);

// Entries 1..COUNT of the array ROOT.
std::vector<std::int32_t> array_entries(std::int32_t root, std::int32_t count);

// The two end nodes of a two-node element.
struct Ends {
  std::int32_t first = -1;
  std::int32_t second = -1;
};
Ends element_ends(std::int32_t element);
bool ends_at(std::int32_t element, std::int32_t node);

// The segment that holds ELEMENT and the member or pile it belongs to
// (CONELM mode 2); null pointers when none.
struct Holder {
  std::int32_t segment = -1;
  std::int32_t owner = -1;
};
Holder holder_of(std::int32_t element);
// True when ELEMENT is held by a segment of a member or pile.
bool in_concept(std::int32_t element);

std::int32_t element_number(std::int32_t element);
std::int32_t element_type(std::int32_t element);
// The element with external NUMBER, -1 when none (no look-up outside the
// range the model database keys).
std::int32_t element_by_number(std::int32_t number);

// ---- dialogue -----------------------------------------------------------------

bool aborted();

// An alternative list of the program's tables.
struct AltList {
  std::string title = std::string(80, ' ');
  std::vector<std::string> alts = std::vector<std::string>(10, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
};
AltList fetch_list(std::int32_t code);
// NXTALT on LIST with DEFLT: the alternative, 0 for an allowed integer,
// real or text answer.
std::int32_t ask_list(const AltList& list, std::int32_t deflt);
std::int32_t ask_list(const AltList& list);

// Prompt CODE, 40 characters.
std::string prompt_text(std::int32_t code);

enum class Answer { Number, End, Abort };
// List -142 or -124 (one alternative END) titled PROMPT, an integer answer
// allowed and no default.
Answer number_or_end(std::int32_t list, std::string_view prompt, std::int32_t& number);

// The node or END with node picking on (list -142 titled PROMPT, no
// default): numbers no node has are refused and asked again. Picking is
// off after a node or END.
Answer ask_node(std::string_view prompt, std::int32_t& node);

// The element selection of the command handlers (tag digit 1): the
// elements chosen, in storage order. False when the user ended it or chose
// none.
bool selected_elements(std::vector<std::int32_t>& elements);

// Message lines issued at SEVERITY: a plain text, one with a text field,
// one with an integer field.
void say(std::string_view text, std::int32_t severity);
void say_text(std::string_view text, std::string_view field, std::int32_t severity);
void say_number(std::string_view text, std::int32_t value, std::int32_t severity);
// Numbered message CODE at severity -1 (with its one number field filled).
void refuse(std::int32_t code);
void refuse(std::int32_t code, std::int32_t value);

// One concept name asked for by BY-NAME (list -309 while FIRST, else
// -308, no wild cards). Names longer than 8 characters and names not in
// the model are refused and asked again. Concept: CONCEPT is the concept
// named; NotConcept: the name names something else (already reported);
// Done: NO or an empty name; Abort: the command was aborted.
enum class Named { Concept, NotConcept, Done, Abort };
Named ask_concept_name(bool first, std::int32_t& concept_record);

// Pick class CLS (10 nodes, 20 elements) on or off.
void pick(std::int32_t cls, std::int32_t state);
// Redraws the current picture (nothing without a drawing subsystem).
void redisplay();

}  // namespace blm::concepts
