// What the LOAD command's routines share: the dialogue helpers (lists,
// prompts with filled fields, refusals), the turning of component triples
// between coordinate systems, the search of a stored load, and the test
// whether a force is a weight under a given gravity.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace blm::loads {

// --- dialogue ------------------------------------------------------------------------

// An alternative list as BLMNXA gives it.
struct AltList {
  std::string title = std::string(80, ' ');
  std::vector<std::string> alts = std::vector<std::string>(12, std::string(40, ' '));
  std::int32_t count = 0;
  std::int32_t own_default = 0;
  explicit AltList(std::int32_t code);
};

// True when the command was terminated (the reading protocol's abort test).
bool aborted();

// Asks list CODE with default IDEF (its own default when IDEF < 0) into
// CHOICE; false on abort.
bool ask_list(std::int32_t code, std::int32_t& choice, std::int32_t idef = -1);

// Asks list CODE with an integer answer allowed and DEFLT as the integer
// default (no default when DEFLT < 1). CHOICE 0 with the integer in VALUE,
// or the alternative; false on abort.
bool ask_list_or_int(std::int32_t code, std::int32_t deflt, std::int32_t& choice,
                     std::int32_t& value);

// Prompt text CODE, trailing blanks dropped.
std::string prompt(std::int32_t code);
// Prompt CODE with its "$" fields filled in order by the texts.
std::string prompt_with(std::int32_t code, std::initializer_list<std::string_view> fields);

// An integer or a real; no default when HAS_DEFAULT is false. False on abort.
bool ask_int(std::string_view text, std::int32_t deflt, bool has_default, std::int32_t& value);
bool ask_real(std::string_view text, float deflt, bool has_default, float& value);

// Message CODE issued with severity SEV; with an integer field.
void say(std::int32_t code, std::int32_t sev);
void say_int(std::int32_t code, std::int32_t value, std::int32_t sev);

// The transformation number dialogue (prompt "TRANSFORMATION NUMBER", an
// unknown number refused and asked again): its 3 x 3 axes into AXES (by
// columns). False on abort.
bool ask_transformation(std::int32_t& pointer, std::array<float, 9>& axes);

// --- coordinates -----------------------------------------------------------------------

// V := M V for the triple at V (M's columns are the axes of the system the
// components are given in, in global coordinates).
void to_global(const std::array<float, 9>& m, float* v);
// V := V M, the components of a global triple along M's axes.
void to_axes(const std::array<float, 9>& m, float* v);
// The 3 x 3 axes of a transformation record.
std::array<float, 9> transformation_axes(std::int32_t pointer);

// --- stored loads ---------------------------------------------------------------------

// The head of OWNER's loads of owner kind KIND in load case LCASE (a number),
// null when there is none.
std::int32_t owner_head(std::int32_t lcase, std::int32_t kind, std::int32_t owner);
// The load of HEAD with type code CODE and load index INDEX whose second
// integer is SUB (any when SUB is 0); null when none. A load of a type code
// this command does not know is a system error.
std::int32_t find_load(std::int32_t head, std::int32_t code, std::int32_t index, std::int32_t sub);
// The structure load (owner kind 1) of type code CODE in load case LCASE.
std::int32_t structure_load(std::int32_t lcase, std::int32_t code);

// A stored load's arrays, read with room to spare.
struct LoadArrays {
  std::int32_t ni = 0;
  std::int32_t nr = 0;
  std::array<std::int32_t, 32> ints{};
  std::array<float, 64> reals{};
};
LoadArrays read_load(std::int32_t load);
// Rewrites a load with the first integers and reals given; whatever the
// load holds beyond them is kept, so that the stored counts never change.
void rewrite_load(std::int32_t load, std::span<const std::int32_t> ints,
                  std::span<const float> reals);

// --- loads and masses --------------------------------------------------------------------

// Whether the force triple Q (and Q2, when given) is a weight under gravity
// G within the relative tolerance TOL: every component where Q, Q2 or G is
// not zero must have the same non-negative ratio Q/G within TOL. RATIO is
// that ratio (0.0 when no component was looked at) and AXIS the component
// that fixed it (-1 when none).
bool weight_ratio(const float* q, const float* q2, const float* g, float tol, float& ratio,
                  std::int32_t& axis);

// Adds MASS to the three translational masses of NODE.
void add_mass(std::int32_t node, float mass);

// Whether a node (owner KIND 2) or an element (KIND 4) is in the current
// selection of tag digit 1.
bool is_selected(std::int32_t kind, std::int32_t owner);

// External number of a node or an element.
std::int32_t node_number(std::int32_t node);
std::int32_t element_number(std::int32_t element);

// --- branches of the handler ----------------------------------------------------------------

// CHANGE LOAD TO-MASSES on load case LCASE: true to go back to the load
// type list, false when the handler ends.
bool to_masses(std::int32_t lcase);

}  // namespace blm::loads
