// K- and T-bracing split steps: the chord is split at the brace point and
// the braces are run from their far nodes to the new node.
//
// A brace meets the split member on its offset axis: when the first piece
// carries an eccentricity at the new node, every brace gets that same
// record at its end there.
#include <algorithm>
#include <array>

#include "jacket/concepts/concepts.h"
#include "jacket/generate/generate.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/nodes.h"

namespace blm {

namespace {

// Splits ELEMENT in two at POSITION and runs one brace from each of
// CORNERS to the new node. ELEMS: the two pieces, then the braces.
void split_and_brace(std::int32_t type, std::int32_t attribute, std::int32_t element,
                     std::span<const std::int32_t> corners, float position,
                     std::span<const std::int32_t> nodenumbers,
                     std::span<const std::int32_t> elemnumbers, std::int32_t redisplay,
                     std::span<std::int32_t> elems, std::int32_t& node, std::int32_t& status) {
  std::fill(elems.begin(), elems.end(), NONEPT());
  node = NONEPT();
  const float distances[1] = {position};
  std::array<std::int32_t, 2> pieces{NONEPT(), NONEPT()};
  std::array<std::int32_t, 3> chain{NONEPT(), NONEPT(), NONEPT()};
  ESPLIT(type, attribute, element, 2, distances, 1.0f, nodenumbers.first(1),
         elemnumbers.first(1), redisplay, pieces, chain, status);
  if (status != 0) return;
  elems[0] = pieces[0];
  elems[1] = pieces[1];
  node = chain[1];
  std::int32_t offset = NONEPT();
  GELIP(pieces[0], 2, 9, offset);
  for (std::size_t b = 0; b < corners.size(); ++b) {
    const std::int32_t brace_chain[2] = {corners[b], node};
    std::int32_t brace = NONEPT();
    GENBEA(type, attribute, 1, brace_chain, elemnumbers.subspan(b + 1, 1),
           std::span<std::int32_t>(&brace, 1), status);
    if (status != 0) return;
    elems[b + 2] = brace;
    if (offset != NONEPT()) PELIP(brace, 2, 9, offset);
  }
}

}  // namespace

void KBRSPL(std::int32_t type, std::int32_t attribute, std::int32_t element,
            std::span<const std::int32_t, 2> corners, float position,
            std::span<const std::int32_t> nodenumbers, std::span<const std::int32_t, 3> elemnumbers,
            std::int32_t redisplay, std::span<std::int32_t, 4> elems, std::int32_t& node,
            std::int32_t& status) {
  split_and_brace(type, attribute, element, corners, position, nodenumbers, elemnumbers,
                  redisplay, elems, node, status);
}

void TBRSPL(std::int32_t type, std::int32_t attribute, std::int32_t element, std::int32_t corner,
            float position, std::span<const std::int32_t> nodenumbers,
            std::span<const std::int32_t, 2> elemnumbers, std::int32_t redisplay,
            std::span<std::int32_t, 3> elems, std::int32_t& node, std::int32_t& status) {
  const std::int32_t corners[1] = {corner};
  split_and_brace(type, attribute, element, corners, position, nodenumbers, elemnumbers,
                  redisplay, elems, node, status);
}

}  // namespace blm
