// Chord choice and joint lists of a tubular joint node.
//
// Joint members are the BEAS and TESS elements in the node's element list,
// visited in that list's order; everything here is measured between node
// positions. Nothing here changes the model.
#include <algorithm>
#include <array>
#include <cstdint>

#include "control/main/ctlcodes.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using joint::Vec;

// Size of the node's element list, and the upper limit of the places passed to connected(). It
// covers elements of every type, so callers filter with is_beam_or_truss. The count stays 0 if
// GNODID writes nothing.
std::int32_t connected_count(std::int32_t node) {
  std::int32_t count = 0;
  GNODID(node, 202, count);
  return count;
}

// Places are counted from 1, unlike the arrays in CBSORT.
std::int32_t connected(std::int32_t node, std::int32_t place) {
  std::int32_t element = NONEPT();
  GNODIP(node, place, 22, element);
  return element;
}

// Equal within one part in 100,000.
bool larger(float value, float reference) { return value > reference * 1.00001f; }
// Combined with a failed larger(), this means a tie: against 1.0, the value 0.999995 passes and
// 0.99998 does not.
bool not_smaller(float value, float reference) { return value > reference * 0.99999f; }

// Step 3 of the chord choice: among the tied candidates, the one that lines
// up best with another member of the node.
std::int32_t straightest(std::int32_t node, std::int32_t count, float diameter, float thickness) {
  // Doubles as the result and as the marker for the skip in the inner loop.
  std::int32_t chord = NONEPT();
  // Starts above any cosine, so the first pair measured is taken whatever its angle.
  float best = 1.1f;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t mi = connected(node, i);
    if (!joint::is_beam_or_truss(mi)) continue;
    const joint::MemberSection s = joint::member_section(mi);
    // Candidates are found again by the same tolerance that counted them in SELCHO; no list of
    // them is passed in.
    if (!s.pipe || !not_smaller(s.diameter(), diameter) || !not_smaller(s.thickness(), thickness))
      continue;
    const Vec di = joint::direction_from(node, mi, "SELCHO");
    // The partner need not be a candidate or even a pipe; any other beam or truss counts.
    for (std::int32_t j = 1; j <= count; ++j) {
      if (j == i) continue;
      const std::int32_t mj = connected(node, j);
      // The pair with the current holder was already measured when the holder was mi, so it can be
      // skipped.
      if (!joint::is_beam_or_truss(mj) || mj == chord) continue;
      const float c = joint::dot(di, joint::direction_from(node, mj, "SELCHO"));
      // A cosine of -1 is a straight run. The strict comparison lets the earlier member win when
      // two are equally straight.
      if (c < best) {
        chord = mi;
        best = c;
      }
    }
  }
  return chord;
}

}  // namespace

// A chord stored for the node takes precedence. Otherwise one pass finds the largest diameter,
// then the thickest wall, and counts ties; only a tie needs the second pass over directions.
void SELCHO(std::int32_t node, std::int32_t& chord, float& diameter) {
  std::int32_t stored = NONEPT(), second = NONEPT();
  GNDXTR(node, stored, second);
  // The stored chord is returned without a look at its section, and diameter keeps the caller's
  // value.
  if (stored != NONEPT()) {
    chord = stored;
    return;
  }
  chord = NONEPT();
  diameter = 0.0f;
  float thickness = 0.0f;
  std::int32_t ties = 0;
  const std::int32_t count = connected_count(node);
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t m = connected(node, i);
    if (!joint::is_beam_or_truss(m)) continue;
    const joint::MemberSection s = joint::member_section(m);
    if (!s.pipe) continue;
    const float d = s.diameter();
    const float t = s.thickness();
    // Diameter decides first: 1.2 x 0.05 beats 0.8 x 0.10. Wall thickness counts only between
    // equal diameters, and a new leader restarts the tie count.
    if (larger(d, diameter) || (not_smaller(d, diameter) && larger(t, thickness))) {
      chord = m;
      diameter = d;
      thickness = t;
      ties = 1;
    } else if (not_smaller(d, diameter) && not_smaller(t, thickness)) {
      ++ties;
    }
  }
  if (ties > 1) chord = straightest(node, count, diameter, thickness);
}

// On entry chord1 = e with chord2 = -e designates e as the chord; any other pair is overwritten
// and SELCHO chooses.
void CBSORT(std::int32_t node, std::int32_t& chord1, std::int32_t& chord2, std::int32_t& nbrace,
            std::span<std::int32_t, kJointBraces> braces) {
  const float parallel = joint::real_item(ctl::kTubeTolerance);
  // Done before the node test, so it takes effect even when no node is given.
  joint::pick(10, true);
  if (node == NONEPT()) return;

  std::int32_t chord = NONEPT();
  if (chord1 > 0 && chord2 == -chord1) {
    chord = chord1;
    // Clears the negative marker, so that it is not left behind as a second chord if the section
    // check below fails.
    chord2 = NONEPT();
  } else {
    chord1 = NONEPT();
    chord2 = NONEPT();
    float diameter = 0.0f;
    SELCHO(node, chord, diameter);
    if (chord == NONEPT()) {
      nbrace = 0;
      return;
    }
  }

  const joint::MemberSection cs = joint::member_section(chord);
  // This applies to designated and stored chords too. On this return nbrace and braces keep the
  // caller's values.
  if (cs.section == NONEPT() || !cs.pipe) {
    joint::say(cs.section == NONEPT() ? "Chord element must have section defined"
                                      : "Chord element must have pipe section",
               1);
    joint::back_up_one();
    return;
  }

  // e and c run in parallel: c[i] is the cosine of member e[i] to the chord, and slot 0 is the
  // chord itself.
  std::array<std::int32_t, kJointMembers> e{};
  std::array<float, kJointMembers> c{};
  e[0] = chord;
  // Keeps a lone chord from passing the continuation test below as its own second chord.
  c[0] = 1.0f;
  std::int32_t k = 1;
  const Vec u = joint::direction_from(node, chord, "CBSORT");
  std::int32_t no_section = 0, not_pipe = 0;
  const std::int32_t count = connected_count(node);
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t m = connected(node, i);
    if (m == chord || !joint::is_beam_or_truss(m)) continue;
    const float cosine = joint::dot(u, joint::direction_from(node, m, "CBSORT"));
    const joint::MemberSection s = joint::member_section(m);
    if (s.section == NONEPT()) {
      ++no_section;
    } else if (!s.pipe) {
      ++not_pipe;
    } else if (k < kJointMembers) {
      // A joint has room for kJointMembers members; further ones are left out.
      e[static_cast<std::size_t>(k)] = m;
      c[static_cast<std::size_t>(k)] = cosine;
      ++k;
    }
  }
  joint::report_left_out(no_section, not_pipe);

  // Exchange sort of entries 2..k by falling cosine; entry 1 stays.
  for (std::size_t i = 1; i + 1 < static_cast<std::size_t>(k); ++i)
    for (std::size_t j = i + 1; j < static_cast<std::size_t>(k); ++j)
      if (c[i] < c[j]) {
        // Both arrays must be exchanged together, or cosines and members no longer match.
        std::swap(c[i], c[j]);
        std::swap(e[i], e[j]);
      }

  chord1 = e[0];
  const std::size_t last = static_cast<std::size_t>(k - 1);
  // After the sort the last entry points most nearly opposite to the chord, so it alone can be the
  // continuation.
  if (c[last] < parallel - 1.0f) {
    chord2 = e[last];
    nbrace = k - 2;
  } else {
    chord2 = NONEPT();
    nbrace = k - 1;
  }
  // Skips slot 0; a second chord sits in the last slot, just past the copied range. Entries of
  // braces from nbrace on are not written.
  for (std::int32_t i = 0; i < nbrace; ++i)
    braces[static_cast<std::size_t>(i)] = e[static_cast<std::size_t>(i + 1)];
}

}  // namespace blm
