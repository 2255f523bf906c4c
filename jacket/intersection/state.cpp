// The intersection library's state block, its set-up, the tube slots, the
// identification and the numbered messages.
#include <array>
#include <string_view>

#include "jacket/intersection/intersection.h"
#include "jacket/intersection/tubes.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Slots and radius sets are checked by the caller's contract; an index
// outside them would write beyond the block, so it is caught here.
std::int32_t slot_index(std::int32_t n, std::string_view routine) {
  // Callers count slots from 1 and the arrays from 0, so slot 2 becomes index 1, while 0 and 3
  // both go to the fault.
  if (n < 1 || n > 2) tube_fault(-2015, routine);
  return n - 1;
}

// K is a flag, not an index: -1 or 7 selects set 1 just as 1 does, so it needs no range check.
std::int32_t set_index(std::int32_t k) { return k == 0 ? 0 : 1; }

// An empty second text marks a one-line message; CONMSG skips it.
struct CatalogueEntry {
  std::int32_t number;
  std::array<std::string_view, 2> lines;
};

// Entries are found by number, so their order is free. The size must match the list: a spare
// element would have number 0 and no text, and CONMSG(0) would then return silently.
constexpr std::array<CatalogueEntry, 8> kCatalogue{{
    {-2004, {"FAIL TO FIND MAXIMUM POINT OF COSINE OF", "ANGLE BETWEEN SURFACE NORMALS"}},
    {-2007, {"THE TUBE AXES FORM A TOO SMALL ANGLE", ""}},
    {-2009, {"THE TUBES HAVE EQUAL INTERNAL NUMBERS", ""}},
    {-2010, {"ERROR IN CALCULATING COSINE OF SURFACE NORMAL ANGLE", ""}},
    {-2011, {"RADIUS OF CYLINDER <= 0", ""}},
    {-2014, {"WRONG DEFINITION OF TUBE SURFACE", ""}},
    {-2015, {"ILLEGAL TUBE NUMBER", ""}},
    {-2018, {"MORE THAN 2 CRITICAL POINTS ON CURVE.", ""}},
}};

}  // namespace

IntersectionState::IntersectionState() : tiny(SMLREA()) {}

// The block is built on the first call, and every later call returns the same object.
IntersectionState& intersection_state() {
  static IntersectionState state;
  return state;
}

// Assigning a fresh block also discards the tube slots, radius sets and any SCLTCC scaling, so
// this must come before those calls.
void INITCC() { intersection_state() = IntersectionState{}; }

void PUTTCC(std::int32_t n, std::span<const float, 12> tube) {
  Frame12& slot = intersection_state().slot_tube[slot_index(n, "PUTTCC")];
  for (std::size_t i = 0; i < 12; ++i) slot[i] = tube[i];
}

void GETTCC(std::int32_t n, std::span<float, 12> tube) {
  const Frame12& slot = intersection_state().slot_tube[slot_index(n, "GETTCC")];
  for (std::size_t i = 0; i < 12; ++i) tube[i] = slot[i];
}

void PUTRCC(std::int32_t n, std::int32_t k, float a, float b, float c) {
  intersection_state().slot_radius[slot_index(n, "PUTRCC")][set_index(k)] = {a, b, c};
}

void GETRCC(std::int32_t n, std::int32_t k, float& a, float& b, float& c) {
  const Vec3& set = intersection_state().slot_radius[slot_index(n, "GETRCC")][set_index(k)];
  a = set[0];
  b = set[1];
  c = set[2];
}

// Scaling starts from the base values, not the current tolerances, so calls do not accumulate: S =
// 10 followed by S = 2 leaves twice the base.
void SCLTCC(float s) {
  IntersectionState& st = intersection_state();
  st.small_length_tol = st.small_length_base * s;
  st.length_tol = st.length_base * s;
}

void IDENCC(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date) {
  fill_identification({"ZOR", "Cone/Cylinder intersection", "5.4-01", "", "", "10-FEB-2004"},
                      tag, description, version, text4, text5, date);
}

void CONMSG(std::int32_t i) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.number != i) continue;
    for (std::string_view line : entry.lines)
      if (!line.empty()) MSGPUT(line);
    return;
  }
  // Reached only when no entry matched, since a match returns from inside the loop.
  MSGILL("CONMSG", "INVALID MESSAGE NUMBER", i);
}

}  // namespace blm
