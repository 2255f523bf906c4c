// Material printout: the short table or one detailed block per material.
//
// A block is built whole in at most 40 lines of 79 characters, each with a
// print mark; an optional value at or below the optional-value threshold
// clears its line's mark and the lines below move up. The page check asks
// for the block's full length before its lines, so a block stays on one
// page whenever it fits on one. A layered shell (kind 26) is followed by
// the blocks of its layers (kind 28), which are never printed on their own.
#include "reports/tables/material_printout.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "reports/tables/ptables_support.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// Turns stored materials into rows of text and sends them to the window or the print file. PRIMAT
// sets the headings, picks the materials, reads each into a Material and fills either one short
// row or, through detailed(), the block of its kind. The block functions write nothing themselves:
// they fill a Block with lines, marks and a length, and write_block does the paging and output.
// write_layers follows the chain that starts at a layered shell and sends each layer the same way.
// A false result from write_block ends the whole printout.
constexpr std::size_t kBlockLines = 40;
// The two-node matrix needs the most room: three leading values and a triangle of order 12, 12 *
// 13 / 2 = 78 values, make exactly 81.
constexpr std::int32_t kCapacity = 81;
constexpr std::int32_t kLayer = 28;
constexpr std::int32_t kLayeredShell = 26;

// Type names of the kinds 1 to 36.
constexpr std::array<std::string_view, 36> kTypeNames = {
    "Linear isotropic elastic, structural analysis",
    "Nonlinear isotropic elasto plastic",
    "Nonlinear isotropic hyper elastic",
    "Nonlinear isotropic overlay",
    "Nonlinear isotropic isotropic/kinematic hardening",
    "Nonlinear isotropic elasto plastic concrete",
    "Linear isotropic, heat conduction analysis",
    "Nonlinear isotropic, heat conduction analysis",
    "Linear isotropic, electro-magnetic field",
    "Linear isotropic, acoustic field",
    "Linear orthotropic elastic, 2D membrane",
    "Linear orthotropic elastic, 2D shell",
    "Axial spring",
    "Axial damper",
    "Spring to ground matrix",
    "Damper to ground matrix",
    "Linear isotropic elastic, temperature dependent",
    "Nonlinear elasto plastic, temperature dependent",
    "Nonlinear hyper elastic, temperature dependent",
    "Nonlinear overlay, temperature dependent",
    "Nonlinear kinematic hardening, temperature dependent",
    "Nonlinear concrete, temperature dependent",
    "Scaling curve for temperature variation",
    "Linear orthotropic elastic, 2D membrane",
    "Linear orthotropic elastic, 2D shell",
    "Linear orthotropic elastic, 3D shell",
    "Linear orthotropic elastic, 3D solid",
    "Material data continuation of other",
    "Debonding material",
    "Nonlinear isotropic elasto-plastic concrete",
    "Two-noded shim-element",
    "General spring",
    "Contact material",
    "Mass One Node",
    "Two-noded mass element",
    "Two-noded damper element",
};

// KIND counts from 1 and the table from 0, so kind 13 reads entry 12, "Axial spring". Outside 1 to
// 36 the table is not touched.
std::string_view type_name(std::int32_t kind) {
  return kind >= 1 && kind <= 36 ? kTypeNames[static_cast<std::size_t>(kind - 1)] : "";
}

// Matrix column fields 1 to 6.
constexpr std::array<std::int32_t, 6> kMatrixField = {1, 14, 27, 40, 53, 66};
// Fields start 13 columns apart and are 11 wide, which leaves two blank columns between
// neighbours. The sixth ends in column 66 + 11 - 1 = 76, still inside the row.
constexpr std::int32_t kMatrixFieldWidth = 11;

// A material as read: number, kind and parameters e1..e81 (0 beyond those
// stored).
struct Material {
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::array<float, kCapacity> e{};

  // Element I (from 1).
  float at(std::int32_t i) const {
    // An index outside 1 to 81 reads as 0, so the block functions can pass a computed index
    // without a bounds check of their own.
    return i >= 1 && i <= kCapacity ? e[static_cast<std::size_t>(i - 1)] : 0.0f;
  }
};

// The count is not used after the call, so a block function cannot tell a stored 0 from an element
// that was not stored.
Material read_material(std::int32_t pointer) {
  Material m;
  std::int32_t count = kCapacity;
  GMATP(pointer, m.number, m.kind, m.e.data(), count);
  return m;
}

// The lines of one block with their print marks.
class Block {
 public:
  Block(std::string_view letter, std::int32_t decimals, float threshold)
      : letter_(letter), decimals_(decimals), threshold_(threshold) {
    lines_.fill(blank_row());
    marks_.fill(true);
  }

  // Line N (from 1) holds LABEL from column 1.
  void label(std::size_t n, std::string_view text) { pad::put_at(line(n), 1, text); }
  void text(std::size_t n, std::int32_t col, std::string_view text) { pad::put_at(line(n), col, text); }

  // LABEL and VALUE in columns 52-70; an OPTIONAL value at or below the
  // threshold leaves the line out.
  void value(std::size_t n, std::string_view label_text, float v, bool optional = false) {
    label(n, label_text);
    // The test is a negated "greater than", so a NaN drops the line as well as a small or negative
    // value. The label is already in place by then; the cleared mark is what keeps the line from
    // being printed.
    if (optional && !(v > threshold_)) {
      marks_[n - 1] = false;
      return;
    }
    REAFLD(line(n), 52, 70, letter_, decimals_, v);
  }
  void integer(std::size_t n, std::string_view label_text, std::int32_t v) {
    label(n, label_text);
    INTFLD(line(n), 52, 70, v);
  }
  // A real into columns FIRST..LAST with the caller's format.
  void field(std::size_t n, std::int32_t first, std::int32_t last, float v) {
    REAFLD(line(n), first, last, letter_, decimals_, v);
  }
  // Matrix value V in column field K (0..5), E format with 4 decimals when
  // FIXED_E, else the caller's format.
  void matrix(std::size_t n, std::size_t k, float v, bool fixed_e) {
    // K is not checked here. Callers keep it below 6, by a matrix order of at most 6 or by
    // splitting a larger matrix into two bands.
    const std::int32_t first = kMatrixField[k];
    if (fixed_e)
      REAFLD(line(n), first, first + kMatrixFieldWidth - 1, "E", 4, v);
    else
      REAFLD(line(n), first, first + kMatrixFieldWidth - 1, letter_, decimals_, v);
  }

  // The cap keeps write_block inside the arrays, since marked() does no check of its own.
  void set_length(std::size_t n) { length_ = std::min(n, kBlockLines); }
  std::size_t length() const { return length_; }
  std::string& line(std::size_t n) { return lines_[std::min(n, kBlockLines) - 1]; }
  bool marked(std::size_t n) const { return marks_[n - 1]; }

 private:
  std::array<std::string, kBlockLines> lines_;
  std::array<bool, kBlockLines> marks_;
  std::size_t length_ = 0;
  std::string_view letter_;
  std::int32_t decimals_;
  float threshold_;
};

// ---- blocks by kind ------------------------------------------------------------------

void heading_lines(Block& b, const Material& m) {
  b.label(2, "MATERIAL NUMBER :");
  INTFLD(b.line(2), 20, 30, m.number);
  b.label(3, "MATERIAL TYPE   :");
  b.text(3, 20, type_name(m.kind));
}

void isotropic(Block& b, const Material& m) {
  b.value(5, "Young's modulus", m.at(1));
  b.value(6, "Poisson's ratio", m.at(2));
  b.value(7, "Density", m.at(3), true);
  b.value(8, "Specific damping", m.at(4), true);
  b.value(9, "Thermal expansion coefficient", m.at(5), true);
  b.set_length(10);
}

void heat(Block& b, const Material& m) {
  b.value(5, "Density", m.at(1));
  b.value(6, "Specific heat", m.at(2));
  b.value(7, "Coefficient of heat conductivity", m.at(3));
  b.set_length(8);
}

void acoustic(Block& b, const Material& m) {
  constexpr std::array<std::string_view, 7> kLabels = {
      "Speed of sound in gas:", "Specific heat of gas at constant pressure:",
      "Specific heat of gas at constant volume:", "Specific density of gas:", "Gas pressure:",
      "Gas temperature:", "Universial gas constant:"};
  for (std::size_t k = 0; k < kLabels.size(); ++k)
    b.value(5 + k, kLabels[k], m.at(static_cast<std::int32_t>(k + 1)));
  b.set_length(12);
}

void orthotropic_shell(Block& b, const Material& m) {
  struct Line {
    std::string_view label;
    bool optional;
  };
  constexpr std::array<Line, 15> kLines = {{
      {"Angle x-axis and priciple axis of orthotropy", false},
      {"Young's modulus direction 1", false},
      {"Young's modulus direction 2", false},
      {"Poisson's ratio", false},
      {"Shear modulus", false},
      {"Density", true},
      {"Specific damping along 1st principal direction", true},
      {"Specific damping along 2nd principal direction", true},
      {"Thermal expansion coeff. along 1st direction", true},
      {"Thermal expansion coeff. along 2nd direction", true},
      {"D11", false},
      {"D12", false},
      {"D21", false},
      {"D22", false},
      {"D33", false},
  }};
  for (std::size_t k = 0; k < kLines.size(); ++k)
    b.value(5 + k, kLines[k].label, m.at(static_cast<std::int32_t>(k + 1)), kLines[k].optional);
  b.set_length(21);
}

void single_value(Block& b, std::string_view label, const Material& m) {
  b.value(5, label, m.at(1));
  b.set_length(6);
}

void note(Block& b, std::string_view text) {
  b.label(6, text);
  b.set_length(7);
}

// Lines 5 to 9 of the curve, concrete and debonding blocks; LAST the last
// optional element (5 for debonding, 6 with the hardening).
void elastic_start(Block& b, const Material& m, bool hardening) {
  b.value(5, "Poisson's ratio", m.at(2));
  b.value(6, "Density", m.at(3), true);
  b.value(7, "Specific damping", m.at(4), true);
  b.value(8, "Thermal expansion coefficient", m.at(5), true);
  if (hardening) b.value(9, "Isotropic/kinematic hardening", m.at(6), true);
}

// Stress-strain curve; at most 29 points fit the block (and the vector).
void curve(Block& b, const Material& m) {
  elastic_start(b, m, true);
  // The number of points is stored as a real among the other parameters, so it is rounded before
  // it is used as a count.
  const std::int32_t n = ptables::rounded(m.at(8));
  b.integer(10, "Number of stress-strain points", n);
  const std::int32_t shown = std::clamp(n, 0, 29);
  for (std::int32_t i = 1; i <= shown; ++i) {
    const std::size_t line = 10 + static_cast<std::size_t>(i);
    b.label(line, "Stress");
    // Stress and strain alternate after the count in element 8: point 1 is elements 9 and 10,
    // point 3 is 13 and 14, and point 29 ends at 66.
    b.field(line, 8, 26, m.at(7 + 2 * i));
    b.text(line, 32, "Strain");
    b.field(line, 39, 58, m.at(8 + 2 * i));
  }
  b.set_length(11 + static_cast<std::size_t>(shown));
}

// The elements shown are not consecutive: after 9, 10 and 11 come 15 and 16. Each line therefore
// names its own element instead of using a loop as debonding does.
void concrete(Block& b, const Material& m) {
  elastic_start(b, m, true);
  b.value(10, "Stress elastisity limit at compression", m.at(9));
  b.value(11, "Strain elastisity limit at compression", m.at(10));
  b.value(12, "Stress plastisity limit at compression", m.at(11));
  b.value(13, "Compression strain at crushing", m.at(15));
  b.value(14, "Tensile strain at cracking", m.at(16));
  b.set_length(15);
}

void debonding(Block& b, const Material& m) {
  elastic_start(b, m, false);
  constexpr std::array<std::string_view, 6> kLabels = {
      "First stress point on curve",        "First strain point on curve",
      "Tensile separation stress capacity", "Shear separation stress capacity",
      "Strain when total debonding",        "Friction stiffness for closed gaps"};
  for (std::size_t k = 0; k < kLabels.size(); ++k)
    b.value(9 + k, kLabels[k], m.at(static_cast<std::int32_t>(9 + k)));
  b.set_length(15);
}

void contact(Block& b, const Material& m) {
  const std::int32_t model = ptables::rounded(m.at(1));
  constexpr std::array<std::string_view, 3> kModels = {"Perfect Sliding", "Perfect Sticking",
                                                       "Linear Friction"};
  if (model >= 1 && model <= 3) b.label(5, kModels[static_cast<std::size_t>(model - 1)]);
  b.value(6, "Young's modulus", m.at(2));
  b.value(7, "Stress magnification factor", m.at(3));
  // Element 4 is shown for linear friction alone. The block then has 9 lines instead of 8, and in
  // both cases the last one is blank.
  if (model == 3) {
    b.value(8, "Friction coefficient", m.at(4));
    b.set_length(9);
  } else {
    b.set_length(8);
  }
}

// Lower triangle of order N stored column by column from element FIRST:
// the element of row R and column C (from 1, R >= C).
std::int32_t column_order(std::int32_t first, std::int32_t n, std::int32_t r, std::int32_t c) {
  // Column j of the lower triangle holds n - j + 1 elements, and the loop adds up the columns
  // before C. With first 3, n 3, row 3 and column 2 the first column gives 3, so the result is 3 +
  // 3 + 1 = element 7.
  std::int32_t before = 0;
  for (std::int32_t j = 1; j < c; ++j) before += n - j + 1;
  return first + before + (r - c);
}

// Lower triangle stored row by row from element FIRST.
std::int32_t row_order(std::int32_t first, std::int32_t r, std::int32_t c) {
  // The rows above R hold 1 + 2 + ... + (r - 1) elements. With first 5, row 3 and column 2 this
  // gives 5 + 3 + 1 = element 9.
  return first + r * (r - 1) / 2 + (c - 1);
}

void one_node_matrix(Block& b, const Material& m) {
  b.label(5, "Matrix type");
  std::string_view type = "MASS";
  // The first element decides the type for kind 15 alone; kind 34 keeps the MASS set above.
  if (m.kind == 15) type = m.at(1) > 0.0f ? "FLEXIBILITY" : "STIFFNESS";
  if (m.kind == 16) type = "DAMPING";
  b.text(5, 52, type);
  const std::int32_t n = ptables::rounded(m.at(2));
  b.integer(6, "No. of degrees of freedom", n);
  const std::int32_t order = std::clamp(n, 0, 6);
  for (std::int32_t r = 1; r <= order; ++r)
    for (std::int32_t c = 1; c <= r; ++c)
      b.matrix(6 + static_cast<std::size_t>(r), static_cast<std::size_t>(c - 1),
               m.at(column_order(3, order, r, c)), true);
  b.set_length(static_cast<std::size_t>(order) + 7);
}

void two_node_matrix(Block& b, const Material& m) {
  b.label(5, "Matrix type");
  b.text(5, 52, m.kind == 35 ? "Mass" : m.kind == 36 ? "Damping" : "Stiffness");
  const std::int32_t a = ptables::rounded(m.at(2)), c2 = ptables::rounded(m.at(3));
  b.integer(6, "No. of degrees of freedom in node 1", a);
  b.integer(7, "No. of degrees of freedom in node 2", c2);
  // Each count is clamped before the addition, so two huge stored values cannot overflow the sum.
  // The total is then held to 12, which is two bands of six columns and a last index of 81.
  const std::int32_t n = std::clamp(std::clamp(a, 0, 12) + std::clamp(c2, 0, 12), 0, 12);
  for (std::int32_t r = 1; r <= n; ++r)
    for (std::int32_t c = 1; c <= std::min(r, 6); ++c)
      b.matrix(8 + static_cast<std::size_t>(r), static_cast<std::size_t>(c - 1),
               m.at(column_order(4, n, r, c)), true);
  if (n <= 6) {
    b.set_length(static_cast<std::size_t>(n) + 9);
    return;
  }
  for (std::int32_t r = 7; r <= n; ++r)
    for (std::int32_t c = 7; c <= r; ++c)
      b.matrix(static_cast<std::size_t>(n + 4 + r), static_cast<std::size_t>(c - 7),
               m.at(column_order(4, n, r, c)), true);
  b.set_length(2 * static_cast<std::size_t>(n) + 5);
}

// Elasticity matrix rows of order N stored row by row from FIRST, on the
// lines from FIRST_LINE, in the caller's format.
void elasticity(Block& b, const Material& m, std::size_t first_line, std::int32_t n,
                std::int32_t first) {
  // Row 1 stands on FIRST_LINE itself, so the last row is on FIRST_LINE + N - 1. The elements used
  // run from FIRST to FIRST + N(N + 1)/2 - 1, and callers read their remaining values from beyond
  // that range.
  for (std::int32_t r = 1; r <= n; ++r)
    for (std::int32_t c = 1; c <= r; ++c)
      b.matrix(first_line + static_cast<std::size_t>(r - 1), static_cast<std::size_t>(c - 1),
               m.at(row_order(first, r, c)), false);
}

void membrane(Block& b, const Material& m) {
  b.value(5, "Global components of Q vector", m.at(1));
  b.field(6, 52, 70, m.at(2));
  b.field(7, 52, 70, m.at(3));
  b.value(8, "Density", m.at(4));
  constexpr std::array<std::string_view, 6> kLabels = {
      "psx", "Psy", "Damp 1", "Damp 2", "Thermal expansion coeffisient 1. ax",
      "Thermal expansion coeffisient 2. ax"};
  // The matrix of order 3 takes elements 5 to 10, so these six values start at element 11.
  for (std::size_t k = 0; k < kLabels.size(); ++k)
    b.value(9 + k, kLabels[k], m.at(static_cast<std::int32_t>(11 + k)));
  b.label(15, "Elasticity Matrix");
  elasticity(b, m, 16, 3, 5);
  b.set_length(19);
}

void solid(Block& b, const Material& m) {
  b.value(5, "Density", m.at(1));
  constexpr std::array<std::string_view, 6> kLabels = {
      "Damp 1",
      "Damp 2",
      "Damp 3",
      "Thermal expansion coeffisient 1. ax",
      "Thermal expansion coeffisient 2. ax",
      "Thermal expansion coeffisient 3. ax"};
  // The matrix of order 6 takes elements 2 to 22, so these values start at 23 and end at 28.
  for (std::size_t k = 0; k < kLabels.size(); ++k)
    b.value(6 + k, kLabels[k], m.at(static_cast<std::int32_t>(23 + k)));
  b.label(12, "Elasticity Matrix");
  elasticity(b, m, 13, 6, 2);
  b.set_length(19);
}

void layered_shell(Block& b, const Material& m) {
  b.value(5, "Global components of Q vector", m.at(1));
  b.field(6, 52, 70, m.at(2));
  b.field(7, 52, 70, m.at(3));
  b.value(8, "Density", m.at(4));
  // The stored number of layers is shown as a real and steers nothing; write_layers goes by the
  // chain alone.
  b.value(9, "Number of Layers", m.at(5));
  // No closing blank is counted here, because the layers follow directly and write_layers ends the
  // group with the blank line.
  b.set_length(9);
}

// A layer's block, from line 1; LAST adds the closing blank line.
void layer(Block& b, const Material& m, bool last) {
  b.value(1, "Layer is % of Thickness of Shell", m.at(1));
  b.value(2, "Angel of Orthotropy", m.at(2));
  b.value(3, "Damp 1", m.at(18));
  b.value(4, "Damp 2", m.at(19));
  b.value(5, "Thermal expansion coeffisient 1. ax", m.at(20));
  b.value(6, "Thermal expansion coeffisient 2. ax", m.at(21));
  b.label(7, "Elasticity Matrix for this Layer");
  elasticity(b, m, 8, 5, 3);
  b.set_length(last ? 13 : 12);
}

bool not_implemented(std::int32_t kind) {
  return kind == 3 || kind == 4 || kind == 8 || kind == 11 || (kind >= 17 && kind <= 23) ||
         kind == 25;
}

void detailed(Block& b, const Material& m) {
  heading_lines(b, m);
  switch (m.kind) {
    case 1: isotropic(b, m); return;
    case 2:
    case 5: curve(b, m); return;
    case 7: heat(b, m); return;
    case 9: single_value(b, "Permittivity", m); return;
    case 10: acoustic(b, m); return;
    case 12: orthotropic_shell(b, m); return;
    case 13: single_value(b, "Axial spring constant", m); return;
    case 14: single_value(b, "Axial damper constant", m); return;
    case 15:
    case 16:
    case 34: one_node_matrix(b, m); return;
    case 24: membrane(b, m); return;
    case 26: layered_shell(b, m); return;
    case 27: solid(b, m); return;
    case 29: debonding(b, m); return;
    case 30: concrete(b, m); return;
    case 31:
    case 32:
    case 35:
    case 36: two_node_matrix(b, m); return;
    case 33: contact(b, m); return;
    default:
      note(b, not_implemented(m.kind) ? " Text for this material not implemented"
                                       : " Unknown material type");
  }
}

// The output step: room for the whole block, then its marked lines one by
// one; false when the user ended the table or aborted.
bool write_block(std::int32_t screen, Block& b) {
  // The request covers the full length with its unmarked lines, so it can ask for more rows than
  // are printed in the end.
  if (!room_for(screen, static_cast<std::int32_t>(b.length()))) return false;
  for (std::size_t n = 1; n <= b.length(); ++n) {
    if (!b.marked(n)) continue;
    // Room is asked for again row by row, which covers a block too long for one page.
    if (!room_for(screen, 1)) return false;
    write_row(screen, b.line(n));
  }
  return true;
}

// The layers of a layered shell, in the order of its continuation chain. A
// chain longer than the model's material count goes round: the file is
// damaged.
bool write_layers(std::int32_t screen, std::int32_t shell, std::string_view letter,
                  std::int32_t decimals, float threshold, std::int32_t limit) {
  std::int32_t next = NONEPT();
  GMATIP(shell, 116, next);
  if (next == NONEPT()) {
    // A shell without layers still ends with its blank line.
    Block closing(letter, decimals, threshold);
    closing.set_length(1);
    return write_block(screen, closing);
  }
  for (std::int32_t walked = 0; next != NONEPT(); ++walked) {
    const std::int32_t current = next;
    // The link is read before the block is built, because layer() must know whether this layer is
    // the last one.
    GMATIP(current, 116, next);
    // WALKED counts the layers before this one. With 3 materials in the model, the third layer
    // (walked = 2) must end the chain; if it still has a successor, some layer comes up twice. The
    // check stands before the output, so that third layer is not printed.
    if (walked + 1 >= limit && next != NONEPT()) {
      MSGPUT("A LAYERED MATERIAL'S CHAIN OF LAYERS GOES ROUND");
      damaged_file("PRIMAT", -15);
    }
    Block b(letter, decimals, threshold);
    layer(b, read_material(current), next == NONEPT());
    if (!write_block(screen, b)) return false;
  }
  return true;
}

// The columns match the short table's heading set in PRIMAT: number in 3 to 13, type from 20. A
// change here needs one there.
std::string short_line(const Material& m) {
  std::string line = blank_row();
  INTFLD(line, 3, 13, m.number);
  pad::put_at(line, 20, type_name(m.kind));
  return line;
}

}  // namespace

void PRIMAT(std::int32_t screen, std::int32_t /*page_length*/, std::string_view letter,
            std::int32_t decimals, std::int32_t material, std::int32_t /*flag*/,
            std::int32_t overview) {
  table_sub_heading(screen, "MATERIALS", 25, 9);
  if (overview != 0) {
    std::vector<std::string> heading(3, blank_row());
    pad::put_at(heading[1], 2, "MATERIAL NO");
    pad::put_at(heading[1], 20, "MATERIAL TYPE");
    pad::put_at(heading[2], 1, std::string(16, '-'));
    pad::put_at(heading[2], 19, std::string(16, '-'));
    table_heading(heading);
  } else {
    // Detailed blocks label their own lines, so their table has no column heading.
    table_heading({});
  }
  const float threshold = SMLREA();
  std::int32_t count = 0;
  // The count is read even when one material is asked for, because write_layers needs it as the
  // limit of its walk.
  NUMMAT(count);
  const bool one = material != NONEPT();
  // A single material goes through the same loop once, with its pointer taken from the argument
  // instead of the sequence.
  const std::int32_t last = one ? 1 : count;
  bool taken = false;
  for (std::int32_t k = 1; k <= last; ++k) {
    std::int32_t pointer = material;
    if (!one) GSQMAT(k, pointer);
    if (pointer == NONEPT()) continue;
    // The table is started at the first material found, after both headings are set, so an empty
    // model prints no headings. A layer counts as found too, since its kind is tested later.
    if (!taken) start_table(screen);
    taken = true;
    const Material m = read_material(pointer);
    // Layers are materials in the sequence as well, and without this skip they would appear a
    // second time. A layer asked for by its own pointer gives no block either.
    if (m.kind == kLayer) continue;
    Block b(letter, decimals, threshold);
    if (overview != 0) {
      b.line(1) = short_line(m);
      b.set_length(1);
    } else {
      detailed(b, m);
    }
    // An end or abort leaves at once, so no later material is read.
    if (!write_block(screen, b)) return;
    if (overview == 0 && m.kind == kLayeredShell &&
        !write_layers(screen, pointer, letter, decimals, threshold, count))
      return;
  }
  // The message is for a request for all materials that found none; a request for one material
  // cannot reach it.
  if (!taken && !one) report_empty_table(screen, 506);
}

}  // namespace blm
