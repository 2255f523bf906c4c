// Shared pieces of the tubular-joint routines.
#include "jacket/joints/joint_support.h"

#include <algorithm>
#include <cmath>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "control/main/ctlblock.h"
#include "control/main/program_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/elem_dialog.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm::joint {

Vec add(const Vec& a, const Vec& b) {
  Vec c{};
  VECADD(a.data(), b.data(), 3, c.data());
  return c;
}

Vec sub(const Vec& a, const Vec& b) {
  Vec c{};
  VECSUB(a.data(), b.data(), 3, c.data());
  return c;
}

Vec scaled(const Vec& a, float s) {
  Vec c{};
  VECSCL(a.data(), s, 3, c.data());
  return c;
}

float dot(const Vec& a, const Vec& b) {
  float s = 0.0f;
  VECDOT(a.data(), b.data(), 3, s);
  return s;
}

Vec cross(const Vec& a, const Vec& b) {
  Vec c{};
  VECCRS(a.data(), b.data(), c.data());
  return c;
}

Vec unit(const Vec& a) {
  Vec c{};
  VECNRM(a.data(), 3, c.data());
  return c;
}

float distance(const Vec& a, const Vec& b) { return VECDST(3, a.data(), b.data()); }

// Both vectors must already have length 1, because the dot product is used directly as the cosine:
// (0.5, 0, 0) against (1, 0, 0) would give 60 degrees although they are parallel. A zero vector
// gives 90.
float degrees_between(const Vec& a, const Vec& b) {
  // Rounding can leave the dot product of two parallel unit vectors just above 1, where acos
  // returns NaN.
  const float c = std::clamp(dot(a, b), -1.0f, 1.0f);
  return std::acos(c) * 180.0f / 3.14159274f;
}

Vec coords(std::int32_t node) {
  Vec p{};
  GNODXZ(node, p);
  return p;
}

bool is_beam_or_truss(std::int32_t element) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  return type == 15 || type == 10;
}

std::int32_t element_number(std::int32_t element) { return elemcmd::element_number(element); }

std::int32_t node_number(std::int32_t node) { return elemcmd::node_number(node); }

std::int32_t section_number(std::int32_t section) {
  return section == NONEPT() ? 0 : read_section(section).number;
}

// Room for 20 nodes is offered, but just the first two are kept; an end the element lacks keeps
// the -1 from Ends.
Ends ends_of(std::int32_t element) {
  std::array<std::int32_t, 20> nodes{};
  std::int32_t nnod = 0;
  GELBIP(element, 20, nodes.data(), nnod);
  Ends e;
  if (nnod >= 1) e.n1 = nodes[0];
  if (nnod >= 2) e.n2 = nodes[1];
  return e;
}

// Node 1 is tested first, so an element with both ends at the same node reports end 1.
std::int32_t end_at(std::int32_t element, std::int32_t node) {
  const Ends e = ends_of(element);
  if (e.n1 == node) return 1;
  if (e.n2 == node) return 2;
  return 0;
}

// Every value of near other than 1 yields node 1, including the 0 that end_at returns for no
// match, so callers must rule out 0 first.
std::int32_t other_node(std::int32_t element, std::int32_t near) {
  const Ends e = ends_of(element);
  return near == 1 ? e.n2 : e.n1;
}

// Runs between node coordinates alone, without end offsets; coincident end nodes give the zero
// vector.
Vec direction_from(std::int32_t node, std::int32_t element, std::string_view routine) {
  const std::int32_t near = end_at(element, node);
  if (near == 0) MSGSYS(routine);
  return unit(sub(coords(other_node(element, near)), coords(node)));
}

// A null section returns the defaults: number 0, not a pipe, all values zero. Test pipe before
// using diameter() or thickness(), since those slots hold pipe dimensions for kind 2.
MemberSection read_section(std::int32_t section) {
  MemberSection s;
  s.section = section;
  if (section == NONEPT()) return s;
  std::int32_t kind = 0, extra = 0;
  // Passed in as the room available in p, 29 values.
  std::int32_t count = static_cast<std::int32_t>(s.p.size());
  GSCTP(section, s.number, kind, extra, s.p.data(), count);
  s.pipe = kind == 2;
  return s;
}

// Looks at end 1 only, so a different section at end 2 goes unnoticed.
MemberSection member_section(std::int32_t element) {
  std::int32_t section = NONEPT();
  GELIP(element, 1, 8, section);
  return read_section(section);
}

// The record's kind and links are read but ignored, so components come back exactly as stored; use
// global_offset where the kind must be honoured.
Vec stored_offset(std::int32_t element, std::int32_t end) {
  std::int32_t ecc = NONEPT();
  GELIP(element, end, 9, ecc);
  Vec v{};
  if (ecc == NONEPT()) return v;
  std::int32_t number = 0, kind = 0, link1 = 0, link2 = 0;
  std::array<float, 6> values{};
  GECCP(ecc, number, kind, link1, link2, values);
  std::copy(values.begin(), values.begin() + 3, v.begin());
  return v;
}

Vec global_offset(std::int32_t element, std::int32_t end, float tol) {
  std::int32_t ecc = NONEPT();
  GELIP(element, end, 9, ecc);
  Vec v{};
  GLOECC(ecc, tol, v);
  return v;
}

void report_left_out(std::int32_t no_section, std::int32_t not_pipe) {
  if (no_section > 0) {
    MSGPUT("$$$$$$$ elements had no section - ignored");
    MSGINT(no_section);
  }
  if (not_pipe > 0) {
    MSGPUT("$$$$$$$ elements were not pipes - ignored");
    MSGINT(not_pipe);
  }
  // One closing call covers both texts, so counts of 2 and 1 still make a single message.
  if (no_section > 0 || not_pipe > 0) MSGUSE(0);
}

void back_up_one() {
  if (cmdin_state().TRYOK != 0) NEWTRY(1);
}

void say(std::string_view text, std::int32_t severity) {
  MSGPUT(text);
  MSGUSE(severity);
}

void say(std::string_view text, std::int32_t value, std::int32_t severity) {
  elemcmd::say(text, value, severity);
}

void redisplay() {
  // The redraw hook may be unset, in which case nothing is drawn.
  if (program_seam().REDISP != nullptr) program_seam().REDISP(0);
}

void pick(std::int32_t cls, bool on) { program_seam().PCKSTA(cls, on ? 1 : 0); }

float real_item(std::int32_t code) { return elemcmd::real_parameter(code); }

std::int32_t int_item(std::int32_t code) { return elemcmd::int_parameter(code); }

}  // namespace blm::joint
