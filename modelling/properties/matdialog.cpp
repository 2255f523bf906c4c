// Material input dialogs: the REAL values of a LINEAR-ELASTIC material, of a
// spring or damper to ground and of a shim or general spring. They read
// through the command input and write into the caller's array; they create
// nothing in the model.
//
// Matrices are asked, and held, as the lower triangle column by column:
// M(1,1), M(2,1) ... M(N,1), M(2,2) ... M(N,N), the prompt showing the row
// and then the column.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "control/cmdinput/cmdinput.h"
#include "modelling/properties/materials.h"
#include "modelling/properties/matsupport.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using matcmd::aborted;
using matcmd::filled;
using matcmd::prompt;
using matcmd::refuse;

constexpr std::int32_t kMaxDof = 6;

// A too-small array is a fault of the calling code, never of the user.
void require_room(std::span<float> data, std::size_t needed, std::string_view routine) {
  if (data.size() >= needed) return;
  MSGPUT("MATERIAL ARRAY TOO SHORT");
  MSGSYS(routine);
}

std::int32_t rounded(float value) { return static_cast<std::int32_t>(std::lround(value)); }

// Number of values of the lower triangle of a symmetric matrix of ORDER.
std::size_t triangle(std::int32_t order) {
  return static_cast<std::size_t>(order) * static_cast<std::size_t>(order + 1) / 2;
}

// Position of M(ROW, COLUMN), ROW >= COLUMN, both from 1, in the triangle.
std::size_t triangle_index(std::int32_t order, std::int32_t row, std::int32_t column) {
  const std::size_t c = static_cast<std::size_t>(column - 1);
  return c * static_cast<std::size_t>(order) - c * (c - 1) / 2 +
         static_cast<std::size_t>(row - column);
}

// A number of degrees of freedom, 1 to 6, asked with TEXT; false on abort.
bool ask_dof(std::string_view text, std::int32_t deflt, std::int32_t& n) {
  for (;;) {
    NXTINT(n, deflt, text);
    if (aborted()) return false;
    if (n >= 1 && n <= kMaxDof) return true;
    refuse(-716, 1);
  }
}

// The lower triangle of a symmetric matrix of ORDER into MATRIX, one value
// at a time, each stored as soon as it is given. With KEEP the value already
// there is the default; otherwise a diagonal value has none and an
// off-diagonal value defaults to 0.0. False on abort.
bool ask_matrix(std::int32_t prompt_code, std::int32_t order, std::span<float> matrix, bool keep) {
  const std::string text = prompt(prompt_code);
  std::size_t next = 0;
  for (std::int32_t column = 1; column <= order; ++column) {
    for (std::int32_t row = column; row <= order; ++row, ++next) {
      float deflt = 0.0f;
      if (keep) {
        deflt = matrix[next];
      } else if (row == column) {
        DEFOFF();
      }
      float value = 0.0f;
      NXTREA(value, deflt, filled(text, row, column));
      if (aborted()) return false;
      matrix[next] = value;
    }
  }
  return true;
}

// Shim matrix of ORDER p + q: a spring of stiffness K between the first two
// degrees of freedom of the two nodes. A node with one degree of freedom is
// joined in that one only, so that nothing is placed outside the matrix.
void shim_matrix(std::int32_t p, std::int32_t q, float k, std::span<float> matrix) {
  const std::int32_t m = p + q;
  std::fill_n(matrix.begin(), triangle(m), 0.0f);
  for (std::int32_t d = 1; d <= 2 && d <= p && d <= q; ++d) {
    matrix[triangle_index(m, d, d)] = k;
    matrix[triangle_index(m, p + d, p + d)] = k;
    matrix[triangle_index(m, p + d, d)] = -k;
  }
}

// Legal values of the five elastic values: E, Poisson's ratio and density
// above 0, the specific damping at least 0, the expansion free.
bool elastic_value_ok(std::size_t i, float v) {
  if (i < 3) return v > 0.0f;
  if (i == 3) return v >= 0.0f;
  return true;
}

}  // namespace

void LININP(std::span<float> DATA, std::int32_t /*COUNT*/, std::int32_t MODE) {
  require_room(DATA, 5, "LININP");
  constexpr std::array<float, 5> kNew = {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f};
  std::array<float, 5> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const float deflt = MODE == 0 ? kNew[i] : DATA[i];
    const std::string text = prompt(-6805 - static_cast<std::int32_t>(i));
    for (;;) {
      NXTREA(values[i], deflt, text);
      if (aborted()) return;
      if (elastic_value_ok(i, values[i])) break;
      refuse(-702, 1);
    }
  }
  std::copy(values.begin(), values.end(), DATA.begin());
}

void GSPINP(std::int32_t KIND, std::span<float> DATA, std::int32_t /*COUNT*/, std::int32_t MODE) {
  require_room(DATA, 2 + triangle(kMaxDof), "GSPINP");
  const std::int32_t current = MODE == 0 ? 0 : rounded(DATA[1]);
  DATA[0] = KIND == 1 ? -1.0f : KIND == 2 ? 1.0f : 0.0f;
  std::int32_t n = 0;
  if (!ask_dof(prompt(-6812), MODE == 0 ? kMaxDof : current, n)) return;
  DATA[1] = static_cast<float>(n);
  ask_matrix(-6813, n, DATA.subspan(2, triangle(n)), MODE != 0 && n == current);
}

void SHMINP(std::int32_t KIND, std::span<float> DATA, std::int32_t /*COUNT*/, std::int32_t MODE) {
  require_room(DATA, 3 + triangle(2 * kMaxDof), "SHMINP");
  const std::array<std::int32_t, 2> current = {MODE == 0 ? 0 : rounded(DATA[1]),
                                               MODE == 0 ? 0 : rounded(DATA[2])};
  DATA[0] = KIND == 1 ? 1.0f : 2.0f;
  std::array<std::int32_t, 2> dof{};
  const std::string text = prompt(-6816);
  for (std::size_t k = 0; k < dof.size(); ++k) {
    const std::int32_t deflt = MODE == 0 ? kMaxDof : current[k];
    if (!ask_dof(filled(text, static_cast<std::int32_t>(k + 1)), deflt, dof[k])) return;
    DATA[k + 1] = static_cast<float>(dof[k]);
  }
  const std::int32_t m = dof[0] + dof[1];
  std::span<float> matrix = DATA.subspan(3, triangle(m));
  if (KIND != 1) {
    ask_matrix(-6817, m, matrix, MODE != 0 && dof == current);
    return;
  }
  float k = 0.0f;
  NXTREA(k, MODE == 0 ? 5.0e8f : DATA[3], prompt(-6818));
  if (aborted()) return;
  shim_matrix(dof[0], dof[1], k, matrix);
}

}  // namespace blm
