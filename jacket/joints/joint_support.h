// Small pieces the tubular-joint routines and commands share: 3-vectors,
// element ends at a node, pipe sections, end offsets and working points,
// and a few dialogue steps. Private to jacket/joints.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace blm::joint {

using Vec = std::array<float, 3>;

Vec add(const Vec& a, const Vec& b);
Vec sub(const Vec& a, const Vec& b);
Vec scaled(const Vec& a, float s);
float dot(const Vec& a, const Vec& b);
Vec cross(const Vec& a, const Vec& b);
// A / |A|; the zero vector stays zero.
Vec unit(const Vec& a);
float distance(const Vec& a, const Vec& b);
// Angle in degrees of two unit vectors, the cosine clamped to [-1, 1].
float degrees_between(const Vec& a, const Vec& b);

Vec coords(std::int32_t node);

// Element type 15 (BEAS) or 10 (TESS).
bool is_beam_or_truss(std::int32_t element);
// External numbers (as the element commands read them).
std::int32_t element_number(std::int32_t element);
std::int32_t node_number(std::int32_t node);
std::int32_t section_number(std::int32_t section);

// The first two nodes of ELEMENT (NONE where missing).
struct Ends {
  std::int32_t n1 = -1;
  std::int32_t n2 = -1;
};
Ends ends_of(std::int32_t element);
// The end index (1, 2) of ELEMENT at NODE, 0 when it does not end there.
std::int32_t end_at(std::int32_t element, std::int32_t node);
// The node at the other end of ELEMENT from its end NEAR (1 or 2).
std::int32_t other_node(std::int32_t element, std::int32_t near);
// Unit vector from NODE to ELEMENT's other end node; the element must end
// at NODE, otherwise the system-error road under ROUTINE.
Vec direction_from(std::int32_t node, std::int32_t element, std::string_view routine);

// The section of ELEMENT at its first node and what it is.
struct MemberSection {
  std::int32_t section = -1;     // NONE when the element has none
  std::int32_t number = 0;
  bool pipe = false;             // section kind 2
  std::array<float, 29> p{};     // values 1..29 at [0..28]
  float diameter() const { return p[25]; }
  float thickness() const { return p[26]; }
};
MemberSection member_section(std::int32_t element);
// A section's first 29 values and its kind.
MemberSection read_section(std::int32_t section);

// Offset of END of ELEMENT: the first three values of its eccentricity
// record as global components (zero without one).
Vec stored_offset(std::int32_t element, std::int32_t end);
// The same turned into a global vector by the record's kind (GLOECC).
Vec global_offset(std::int32_t element, std::int32_t end, float tol);

// Alternative lists, prompt texts, numbered refusals and the element and
// node numbers come from the element commands' dialogue helpers
// (modelling/elements/elem_dialog.h).

// The one message, severity 0, on the members of a joint node left out for
// want of a section or of a PIPE section (nothing when both counts are 0).
void report_left_out(std::int32_t no_section, std::int32_t not_pipe);

// Backs the command input up by one answer when a read has happened since
// the last back-up; joint routines also run outside dialogues, where there
// is nothing to take back.
void back_up_one();

// Message TEXT at SEVERITY, and the same with its "$" field holding VALUE.
void say(std::string_view text, std::int32_t severity);
void say(std::string_view text, std::int32_t value, std::int32_t severity);

// Redraws the current picture (kept display kind).
void redisplay();

// Pick class CLS (10 nodes, 20 elements) on or off.
void pick(std::int32_t cls, bool on);

float real_item(std::int32_t code);
std::int32_t int_item(std::int32_t code);

}  // namespace blm::joint
