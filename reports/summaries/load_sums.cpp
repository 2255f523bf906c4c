// Sum of loads: per load case the resultants of its gravity loads, node
// forces and beam loads (given forces and moments, moments of the forces
// about the global axes, and both together), split by sign in the long
// form; complex loads give a second block of imaginary parts; without a
// load-case selection a last block sums all load cases.
//
// A sum is a vector of 12 components: FX FY FZ MX MY MZ of the real parts,
// then the same of the imaginary parts.
#include <array>
#include <cmath>
#include <complex>
#include <span>
#include <string>
#include <vector>

#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_support.h"
#include "runtime/messages/messages.h"
#include "runtime/maths/maths.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

using summary::Load;
using Complex = std::complex<double>;
using Sum = std::array<double, 12>;

// ---- line-load resultant -------------------------------------------------------------

using CPoint = std::array<Complex, 3>;

// One resultant part of a component: R at fraction T of P1-P2.
struct Part {
  Complex r;
  Complex t;
};

// The parts of one component with intensities Q1 at the start and Q2 at the
// end of the loaded length L_LOADED, which begins A1 from P1 and ends A2
// before P2 on a line of length L. A load changing sign is split at its
// zero into two triangles.
std::vector<Part> component_parts(Complex q1, Complex q2, double a1, double a2, double length,
                                  double loaded) {
  if (q1 == 0.0 && q2 == 0.0) return {};
  const double re = q1.real() * q2.real(), im = q1.imag() * q2.imag();
  if ((re < 0.0 && im <= 0.0) || (re == 0.0 && im < 0.0)) {
    const Complex d = q1 - q2;
    const double s0 = loaded * (q1.real() * d.real() + q1.imag() * d.imag()) / std::norm(d);
    return {{q1 * s0 / 2.0, (a1 + s0 / 3.0) / length},
            {q2 * (loaded - s0) / 2.0, (length - a2 - (loaded - s0) / 3.0) / length}};
  }
  const Complex t = (a1 + loaded / 3.0 + loaded / 3.0 * q2 / (q1 + q2)) / length;
  return {{loaded * (q1 + q2) / 2.0, t}};
}

// Intensity component K (0..2) of Q, with the imaginary part when COMPLEX.
Complex intensity(std::span<const float> q, std::size_t k, bool complex) {
  const double re = k < q.size() ? q[k] : 0.0;
  const double im = complex && k + 3 < q.size() ? q[k + 3] : 0.0;
  return {re, im};
}

// ---- sums of a load case ---------------------------------------------------------------

struct Sums {
  Sum gp{}, gn{}, mfp{}, mfn{};  // given forces and moments, moments of the forces
  bool complex = false;
  std::int32_t rejected = 0;

  void given(std::size_t i, double v) { (v >= 0.0 ? gp : gn)[i] += v; }
  void moment(std::size_t i, double v) { (v >= 0.0 ? mfp : mfn)[i] += v; }

  void add(const Sums& o) {
    for (std::size_t i = 0; i < 12; ++i) {
      gp[i] += o.gp[i];
      gn[i] += o.gn[i];
      mfp[i] += o.mfp[i];
      mfn[i] += o.mfn[i];
    }
    complex = complex || o.complex;
  }
};

// Force F (components FIRST..FIRST+2) at point X: F and X x F by sign.
void force_at(Sums& s, const std::array<double, 3>& x, const std::array<double, 3>& f,
              std::size_t first) {
  const std::array<double, 3> m = {x[1] * f[2] - x[2] * f[1], x[2] * f[0] - x[0] * f[2],
                                   x[0] * f[1] - x[1] * f[0]};
  for (std::size_t k = 0; k < 3; ++k) {
    s.given(first + k, f[k]);
    s.moment(first + 3 + k, m[k]);
  }
}

// The value vector of a node or beam load from value FIRST on: real and
// imaginary parts, amplitude-phase pairs turned into them (FIRST + 6 on).
std::array<double, 14> value_vector(const Load& l, std::size_t first) {
  std::array<double, 14> v{};
  for (std::size_t k = 0; k < 14; ++k) v[k] = l.reals[k];
  if (l.form() == 2 || l.form() == 3) {
    for (std::size_t k = first; k < first + 6; ++k) {
      const double a = l.reals[k];
      double phi = l.reals[k + 6];
      if (l.form() == 2) phi = phi * 3.1415927 / 180.0;
      v[k] = a * std::cos(phi);
      v[k + 6] = a * std::sin(phi);
    }
  }
  return v;
}

bool is_complex(const Load& l) { return l.form() >= 1; }

void gravity(Sums& s, const Load& l) {
  const std::array<float, 3> a = {l.reals[0], l.reals[1], l.reals[2]};
  std::array<float, 3> fp{}, fn{}, mp{}, mn{};
  INRSUM(l.subtype(), a, fp, fn, mp, mn);
  for (std::size_t k = 0; k < 3; ++k) {
    s.gp[k] += fp[k];
    s.gn[k] += fn[k];
    s.mfp[3 + k] += mp[k];
    s.mfn[3 + k] += mn[k];
  }
}

void node_force(Sums& s, std::int32_t node, const Load& l) {
  const std::array<double, 14> v = value_vector(l, 0);
  std::array<float, 3> xf{};
  GNODXZ(node, xf);
  const std::array<double, 3> x = {xf[0], xf[1], xf[2]};
  const std::size_t parts = is_complex(l) ? 2 : 1;
  for (std::size_t p = 0; p < parts; ++p) {
    const std::size_t o = 6 * p;
    force_at(s, x, {v[o], v[o + 1], v[o + 2]}, o);
    for (std::size_t k = 3; k < 6; ++k) s.given(o + k, v[o + k]);
  }
}

void beam_load(Sums& s, std::int32_t element, const Load& l) {
  std::array<float, 3> p1{}, p2{};
  std::int32_t status = 0;
  ELENDP(element, l.ints[6], p1, p2, status);
  if (status != 0) return;
  const std::array<double, 14> v = value_vector(l, 2);
  const bool complex = is_complex(l);
  if (l.subtype() == 1) {
    const std::array<float, 6> q1 = {float(v[2]), float(v[3]), float(v[4]),
                                     float(v[8]), float(v[9]), float(v[10])};
    const std::array<float, 6> q2 = {float(v[5]), float(v[6]), float(v[7]),
                                     float(v[11]), float(v[12]), float(v[13])};
    const std::size_t n = complex ? 6 : 3;
    std::array<float, 6> force{}, moment{};
    LLDRES(complex ? 1 : 0, p1, float(v[0]), std::span(q1).first(n), p2, float(v[1]),
           std::span(q2).first(n), std::span(force).first(n), std::span(moment).first(n), status);
    if (status != 0) {
      ++s.rejected;
      return;
    }
    for (std::size_t p = 0; p < n / 3; ++p)
      for (std::size_t k = 0; k < 3; ++k) {
        s.given(6 * p + k, force[3 * p + k]);
        s.moment(6 * p + 3 + k, moment[3 * p + k]);
      }
    return;
  }
  // The limits in REAL arithmetic, as the element load table flags them.
  const float length = VECDST(3, p1.data(), p2.data());
  const auto a = static_cast<float>(v[0]);
  if (a < 0.005f * length || a > 0.995f * length) {
    ++s.rejected;
    return;
  }
  std::array<double, 3> x{};
  for (std::size_t k = 0; k < 3; ++k) x[k] = p1[k] + double(a) / length * (double(p2[k]) - p1[k]);
  force_at(s, x, {v[2], v[3], v[4]}, 0);
  if (complex) force_at(s, x, {v[8], v[9], v[10]}, 6);
}

// The sums of load case LC.
Sums sum_load_case(std::int32_t lc) {
  Sums s;
  const std::int32_t inertia = summary::first_head(lc, summary::kInertiaList);
  if (inertia != NONEPT())
    summary::each_load(inertia, [&](std::int32_t pointer) {
      const Load l = summary::read_load(pointer);
      if (l.kind == 1) gravity(s, l);
      return true;
    });
  for (std::int32_t head = summary::first_head(lc, summary::kNodeList); head != NONEPT();
       head = summary::next_head(head)) {
    const std::int32_t node = summary::head_owner(head);
    summary::each_load(head, [&](std::int32_t pointer) {
      const Load l = summary::read_load(pointer);
      if (l.kind != 3) return true;
      s.complex = s.complex || is_complex(l);
      node_force(s, node, l);
      return true;
    });
  }
  for (std::int32_t head = summary::first_head(lc, summary::kElementList); head != NONEPT();
       head = summary::next_head(head)) {
    const std::int32_t element = summary::head_owner(head);
    summary::each_load(head, [&](std::int32_t pointer) {
      const Load l = summary::read_load(pointer);
      if (l.kind != 4) return true;
      s.complex = s.complex || is_complex(l);
      beam_load(s, element, l);
      return true;
    });
  }
  return s;
}

// ---- printing --------------------------------------------------------------------------

struct Printer {
  std::int32_t mode;
  std::int32_t screen;
  std::string_view letter;
  std::int32_t decimals;
  bool zeros;
  // Set when a sum of the block being built overflowed the 32-bit real.
  mutable bool overflow = false;
};

std::string line_of(std::string_view label) { return summary::labelled(label); }

// LABEL with the three values of S from component FIRST.
std::string values_line(const Printer& p, std::string_view label, const Sum& s, std::size_t first) {
  std::string line = line_of(label);
  const std::array<float, 3> v = {float(s[first]), float(s[first + 1]), float(s[first + 2])};
  if (!summary::three_reals(line, p.letter, p.decimals, v.data(), p.zeros, {})) p.overflow = true;
  return line;
}

Sum plus(const Sum& a, const Sum& b) {
  Sum c{};
  for (std::size_t i = 0; i < 12; ++i) c[i] = a[i] + b[i];
  return c;
}

// The rows of the real (OFFSET 0) or imaginary (6) block.
std::vector<std::string> block_rows(const Printer& p, const Sums& s, std::size_t offset) {
  const Sum g = plus(s.gp, s.gn), mf = plus(s.mfp, s.mfn);
  const Sum cp = plus(s.gp, s.mfp), cn = plus(s.gn, s.mfn), c = plus(g, mf);
  const std::size_t f = offset, m = offset + 3;
  if (p.mode == 1)
    return {values_line(p, "SUM OF GIVEN FORCES            :", g, f),
            values_line(p, "SUM OF GIVEN MOMENTS           :", g, m),
            line_of("SUM OF MOMENTS FROM GIVEN       "),
            values_line(p, "FORCES ABOUT GLOBAL AXES       :", mf, m),
            line_of("SUM OF MOMENTS FROM GIVEN       "),
            values_line(p, "FORCES AND GIVEN MOMENTS       :", c, m)};
  constexpr std::string_view kPositive = "                      POSITIVE :";
  constexpr std::string_view kNegative = "                      NEGATIVE :";
  constexpr std::string_view kTotal = "                      TOTAL    :";
  return {line_of("SUM OF GIVEN FORCES             "),
          values_line(p, kPositive, s.gp, f),
          values_line(p, kNegative, s.gn, f),
          values_line(p, kTotal, g, f),
          line_of("SUM OF GIVEN MOMENTS            "),
          values_line(p, kPositive, s.gp, m),
          values_line(p, kNegative, s.gn, m),
          values_line(p, kTotal, g, m),
          line_of("SUM OF MOMENTS FROM GIVEN       "),
          line_of("FORCES ABOUT GLOBAL AXES        "),
          values_line(p, kPositive, s.mfp, m),
          values_line(p, kNegative, s.mfn, m),
          values_line(p, kTotal, mf, m),
          line_of("SUM OF MOMENTS FROM GIVEN       "),
          line_of("FORCES AND GIVEN MOMENTS        "),
          values_line(p, kPositive, cp, m),
          values_line(p, kNegative, cn, m),
          values_line(p, kTotal, c, m)};
}

// The lines above the rows of a block.
std::vector<std::string> block_head(const Printer& p, const std::string& case_line, bool real) {
  const std::string blank(1, ' ');
  const std::string real_line = line_of("R E A L"), imaginary_line = line_of("I M A G I N A R Y");
  if (p.screen == 0)
    return real ? std::vector<std::string>{blank, blank, case_line, blank, real_line}
                : std::vector<std::string>{blank, imaginary_line};
  return real ? std::vector<std::string>{blank, case_line, real_line}
              : std::vector<std::string>{imaginary_line};
}

// Writes a block; false when the user ended the printout or aborted.
bool print_block(const Printer& p, std::vector<std::string> head, std::vector<std::string> rows) {
  if (!room_for(p.screen, static_cast<std::int32_t>(head.size() + rows.size()))) return false;
  for (std::string& line : head) write_row(p.screen, line);
  for (std::string& line : rows) {
    if (!room_for(p.screen, 1)) return false;
    write_row(p.screen, line);
  }
  return true;
}

// The real block and, for complex sums, the imaginary block.
bool print_sums(const Printer& p, const std::string& case_line, const Sums& s,
                std::int32_t lc_number) {
  p.overflow = false;
  std::vector<std::string> rows = block_rows(p, s, 0);
  if (s.complex) block_rows(p, s, 6);
  if (p.overflow)
    summary::report_overflow(lc_number != 0 ? "SUM OF LOADS OF LOAD CASE " + std::to_string(lc_number)
                                            : std::string("SUM OF LOADS OF ALL LOAD CASES"));
  if (s.rejected > 0) {
    BLMMSG(-7033);
    MSGINT(lc_number);
    MSGINT(s.rejected);
    MSGUSE(-1);
  }
  if (!print_block(p, block_head(p, case_line, true), std::move(rows))) return false;
  if (!s.complex) return true;
  return print_block(p, block_head(p, case_line, false), block_rows(p, s, 6));
}

}  // namespace

void LLDRES(std::int32_t complex, std::span<const float, 3> p1, float a1,
            std::span<const float> q1, std::span<const float, 3> p2, float a2,
            std::span<const float> q2, std::span<float> force, std::span<float> moment,
            std::int32_t& status) {
  for (float& v : force) v = 0.0f;
  for (float& v : moment) v = 0.0f;
  status = 0;
  const double length = VECDST(3, p1.data(), p2.data());
  if (length == 0.0) {
    status = -1;
    return;
  }
  if (static_cast<double>(a1) + a2 > length) {
    status = -2;
    return;
  }
  const double loaded = length - a1 - a2;
  const bool is_complex = complex != 0;
  std::array<Complex, 3> f{}, m{};
  for (std::size_t k = 0; k < 3; ++k) {
    for (const Part& part : component_parts(intensity(q1, k, is_complex), intensity(q2, k, is_complex),
                                            a1, a2, length, loaded)) {
      CPoint x;
      for (std::size_t j = 0; j < 3; ++j) x[j] = double(p1[j]) + part.t * (double(p2[j]) - p1[j]);
      f[k] += part.r;
      // x cross (R along axis k).
      const std::size_t a = (k + 1) % 3, b = (k + 2) % 3;
      m[a] += x[b] * part.r;
      m[b] -= x[a] * part.r;
    }
  }
  const std::size_t parts = is_complex ? 2 : 1;
  for (std::size_t p = 0; p < parts; ++p)
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t i = 3 * p + k;
      if (i < force.size()) force[i] = float(p == 0 ? f[k].real() : f[k].imag());
      if (i < moment.size()) moment[i] = float(p == 0 ? m[k].real() : m[k].imag());
    }
}

void PRILSM(std::int32_t mode, std::int32_t screen, std::int32_t reserved, std::int32_t /*fourth*/,
            std::string_view letter, std::int32_t decimals, std::int32_t zeros,
            std::int32_t lc_flag, std::int32_t lc_value, std::int32_t& /*status*/) {
  if (reserved != 0 || (mode != 1 && mode != 2)) MSGSYS("PRILSM");
  table_sub_heading(screen, "SUM OF LOADS", 12);
  std::vector<std::string> heading(3, summary::labelled(""));
  pad::put_at(heading[1], 35, "       X              Y              Z      ");
  pad::put_at(heading[2], 35, "-------------- -------------- --------------");
  table_heading(heading);

  const Printer p{mode, screen, letter, decimals, zeros != 0};
  Sums all;
  bool printed = false;
  const std::int32_t cases = summary::load_case_count();
  for (std::int32_t k = 1; k <= cases; ++k) {
    const std::int32_t lc = summary::load_case_at(k);
    if (lc == NONEPT() || !summary::load_case_selected(lc, lc_flag, lc_value)) continue;
    if (!printed) start_table(screen);
    printed = true;
    const Sums s = sum_load_case(lc);
    if (lc_flag == 0) all.add(s);
    const std::int32_t number = summary::load_case_number(lc);
    std::string case_line = line_of("L O A D C A S E                :");
    INTFLD(case_line, 35, 48, number);
    if (!print_sums(p, case_line, s, number)) return;
  }
  if (lc_flag != 0 || !printed) return;
  std::string all_line = line_of("L O A D C A S E                :");
  pad::put_at(all_line, 35, " A L L   L O A D   C A S E S");
  print_sums(p, all_line, all, 0);
}

}  // namespace blm
