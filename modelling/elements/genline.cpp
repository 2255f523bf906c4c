// GENERATE LINE: the order of the shared line-generation steps and what
// passes between them; the steps themselves ask, check and create.
#include <array>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/elements/element_commands.h"
#include "modelling/nodes/nodes.h"

namespace blm {

namespace {
constexpr std::int32_t kMaxDivisions = 500;
}  // namespace

void GENLIN(std::int32_t& type, std::int32_t& nonstructural) {
  using elemcmd::aborted;
  for (;;) {
    std::int32_t n1 = -1, n2 = -1, n3 = -1, n4 = -1;
    std::array<float, 3> crossing{};
    std::int32_t end = 0;
    INPLSP(1, n1, n2, n3, n4, crossing, end);
    if (aborted() || end != 0) return;
    std::int32_t divisions = 2;
    INPDIV(kMaxDivisions, divisions);
    if (aborted()) return;
    std::vector<std::int32_t> node_numbers(static_cast<std::size_t>(divisions - 1), 0);
    INPNNO(divisions - 1, node_numbers);
    if (aborted()) return;
    std::vector<std::int32_t> element_numbers(static_cast<std::size_t>(divisions), 0);
    INPENO(divisions, element_numbers);
    if (aborted()) return;
    std::vector<float> spacings(static_cast<std::size_t>(divisions), 0.0f);
    float length = 0.0f;
    INPSPC(n1, n2, divisions, spacings, length);
    if (aborted()) return;
    std::vector<std::int32_t> chain(static_cast<std::size_t>(divisions) + 1, -1);
    std::int32_t status = 0;
    GENLND(n1, n2, divisions - 1, node_numbers, spacings, length, 1, chain, status);
    if (status != 0) return;
    // A failure among the elements leaves what was made and goes on with
    // the next line.
    std::vector<std::int32_t> elements(static_cast<std::size_t>(divisions), -1);
    GENBEA(type, nonstructural, divisions, chain, element_numbers, elements, status);
  }
}

}  // namespace blm
