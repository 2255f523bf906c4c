// Shared pieces of the concept, soil and material printouts.
#include "reports/tables/ptables_support.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm::ptables {

namespace {
// Wraps database and dialogue calls for the table printouts, turning null pointers, failed opens
// and aborts into plain return values that a caller can test.
constexpr std::int32_t kConceptType = 700;
constexpr std::int32_t kNameLength = 8;
}  // namespace

std::int32_t ask_option(std::int32_t list) {
  std::array<std::string, 8> alternatives;
  alternatives.fill(std::string(40, ' '));
  std::string title(40, ' ');
  std::int32_t deflt = 0, count = 0;
  BLMNXA(list, static_cast<std::int32_t>(alternatives.size()), deflt, title, alternatives, count);
  std::int32_t answer = 0;
  NXTALT(answer, deflt, title, alternatives, count);
  // Tested before the answer is used, since after an abort it is not a choice.
  if (TRMNAT() != 0) return -1;
  return answer;
}

std::int32_t rounded(float value) {
  // A double holds both INTEGER limits exactly. NaN and the limits are handled before the cast,
  // which is undefined for values out of range; -2.5 gives -3.
  const double r = std::round(static_cast<double>(value));
  if (std::isnan(r)) return 0;
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

std::int32_t renumber_concepts() {
  std::int32_t k = 0;
  for (std::int32_t c = GPTNXT(kConceptType, 1); c != NONEPT(); c = GPTNXT(kConceptType, c))
    PDISCO(c, ++k);
  // The last number given is also the count, 0 without concepts.
  return k;
}

std::string name_text(std::int32_t name) {
  std::string text(kNameLength, ' ');
  if (name == NONEPT()) return text;
  std::int32_t count = kNameLength;
  GDANAM(name, text, count);
  return text;
}

// A null root or a failed FIXARR leaves open_ false, so at() gives the null pointer and the
// destructor releases nothing.
PointerArray::PointerArray(std::int32_t root) : root_(root) {
  if (root == NONEPT()) return;
  std::int32_t status = 0;
  FIXARR(kVirtualArrayType, root, slot_, status);
  open_ = status == 0;
}

PointerArray::~PointerArray() {
  if (!open_) return;
  std::int32_t status = 0;
  RELARR(root_, slot_, status);
}

std::int32_t PointerArray::at(std::int32_t index) const {
  if (!open_) return NONEPT();
  std::int32_t pointer = NONEPT();
  GEPARR(slot_, index, pointer);
  return pointer;
}

}  // namespace blm::ptables
