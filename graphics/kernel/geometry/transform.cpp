// Window, viewport, current transformation and its stack, and the
// conversions between user, window and normalised device coordinates.
#include "graphics/kernel/geometry/transform.h"

#include <cmath>
#include <utility>

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/instr.h"

namespace blm {

namespace {

// Keeps the window, the viewport and the current 4x4 matrix in the shared graphics state and
// converts points between the coordinate systems. Window and viewport are held per axis as a
// (range, centre) pair, the window also as (min, max). A point goes from user to window
// coordinates through the matrix and a division by its fourth component, then to device
// coordinates by a linear map per axis; the inverse routines undo these steps. Each API routine
// passes ENTCHK first and returns at once, its outputs untouched, when that gives 0.
GraxState& gs() { return grax_state(); }

void send_window() {
  GraxState& g = gs();
  // One instruction word plus six reals: all three axes are sent, even when the caller set only
  // two.
  g.op.count = 7;
  g.op.word[1] = instruction_word(4, 11, 6);
  for (int i = 0; i < 6; ++i) g.op.set_real(2 + i, g.geo.window[i]);
  SNDINS();
}

// First degenerate axis of N (min, max) pairs: 0 when none, else its
// 1-based position of the lower bound (1, 3 or 5).
std::int32_t degenerate_axis(std::int32_t n, const float* b) {
  // The negated test refuses reversed bounds and NaN as well as too small a range. Bounds (0, 10,
  // 5, 5) fail on the second axis and give 3.
  for (std::int32_t i = 0; i < n; ++i)
    if (!(b[2 * i + 1] - b[2 * i] >= 1e-6f)) return 2 * i + 1;
  return 0;
}

}  // namespace

void WINSET(std::int32_t n, const float* b) {
  GraxState& g = gs();
  set_argument_number(1);
  if (const std::int32_t bad = degenerate_axis(n, b); bad != 0) {
    gerrep(error_code(15, 2), bad);
    return;
  }
  Geometry& geo = g.geo;
  geo.window_dim = n;
  for (std::int32_t i = 0; i < n; ++i) {
    const float d = b[2 * i + 1] - b[2 * i];
    geo.wbound[2 * i] = b[2 * i];
    geo.wbound[2 * i + 1] = b[2 * i + 1];
    geo.window[2 * i] = d;
    geo.window[2 * i + 1] = b[2 * i] + 0.5f * d;
  }
  geo.tolerance = geo.window[0] * 1e-6f;
  // Until a text size is set it follows the window: 1/80 of the width and 1/40 of the height, so a
  // 100 by 100 window gives 1.25 by 2.5.
  if (g.text.size_set == 0) {
    g.text.w = std::fabs(geo.wbound[1] - geo.wbound[0]) * 0.0125f;
    g.text.h = std::fabs(geo.wbound[3] - geo.wbound[2]) * 0.025f;
  }
  // With no open segment the window is only stored. The send has to follow the loop above, as it
  // reads the new ranges and centres.
  if (g.open_segment > 0) {
    send_window();
    if (g.hidden != 0) kernel_hooks().HIDMAP();
  }
}

void VPTSET(std::int32_t n, const float* b) {
  GraxState& g = gs();
  set_argument_number(1);
  if (const std::int32_t bad = degenerate_axis(n, b); bad != 0) {
    gerrep(error_code(15, 2), bad);
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const float d = b[2 * i + 1] - b[2 * i];
    g.geo.viewport[2 * i] = d;
    g.geo.viewport[2 * i + 1] = b[2 * i] + 0.5f * d;
  }
  g.geo.viewport_dim = n;
}

void WINDW(const std::array<float, 4>& w) {
  if (ENTCHK(20, -1) == 0) return;
  WINSET(2, w.data());
}

void VPORT(const std::array<float, 4>& v) {
  if (ENTCHK(40, 3) == 0) return;
  VPTSET(2, v.data());
}

void TRNIDN(Matrix4& m) {
  m.fill(0.0f);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void TRNMUL(const Matrix4& a, const Matrix4& b, Matrix4& c) {
  // Matrices are stored by columns, element (row, col) at 4 * col + row. The product A * B is
  // built in a local, so C may be A or B; TRNCMP relies on this.
  Matrix4 r{};
  for (int col = 0; col < 4; ++col) {
    for (int k = 0; k < 4; ++k) {
      const float bk = b[4 * col + k];
      for (int row = 0; row < 4; ++row) {
        const float ark = a[4 * k + row];
        if (ark != 0.0f) r[4 * col + row] += ark * bk;
      }
    }
  }
  c = r;
}

void TRNPNT() {
  GraxState& g = gs();
  TRNVEC(g.line.wp.data(), g.geo.m, g.line.wp.data());
}

void TRNCMP() {
  Geometry& geo = gs().geo;
  // While no transformation is active the work matrix simply replaces the current one. Otherwise
  // the product is M * work: with a shift in M and a rotation in work, a point is rotated first,
  // then shifted.
  if (geo.active == 0) {
    geo.m = geo.work;
    geo.active = 1;
  } else {
    TRNMUL(geo.m, geo.work, geo.m);
  }
}

// Gauss-Jordan elimination in place with full pivoting, on a copy scaled by columns and then rows
// so that the pivot test does not depend on the units of the axes. On status -1 the matrix is left
// partly reduced and must not be used as an inverse.
void TRNINV(Matrix4& a, std::int32_t& status) {
  status = 0;
  auto at = [&a](int r, int c) -> float& { return a[4 * c + r]; };
  float colscale[4], rowscale[4];
  for (int c = 0; c < 4; ++c) {
    float s = 0;
    for (int r = 0; r < 4; ++r) s = std::max(s, std::fabs(at(r, c)));
    colscale[c] = s > 0 ? s : 1.0f;
    if (s > 0)
      for (int r = 0; r < 4; ++r) at(r, c) /= s;
  }
  for (int r = 0; r < 4; ++r) {
    float s = 0;
    for (int c = 0; c < 4; ++c) s = std::max(s, std::fabs(at(r, c)));
    if (s == 0) {
      status = -1;
      return;
    }
    rowscale[r] = 1.0f;
    // Column scaling left no element above 1 in size, so a row needs scaling only when its largest
    // is below 1.
    if (s < 1) {
      rowscale[r] = s;
      for (int c = 0; c < 4; ++c) at(r, c) /= s;
    }
  }
  int pivoted[4] = {0, 0, 0, 0};
  int swap_row[4], swap_col[4];
  for (int pass = 0; pass < 4; ++pass) {
    float big = -1;
    int pr = -1, pc = -1;
    for (int r = 0; r < 4; ++r) {
      if (pivoted[r] == 1) continue;
      for (int c = 0; c < 4; ++c) {
        if (pivoted[c] == 0 && std::fabs(at(r, c)) > big) {
          big = std::fabs(at(r, c));
          pr = r;
          pc = c;
        } else if (pivoted[c] > 1) {
          status = -1;
          return;
        }
      }
    }
    // Even a zero element beats the starting -1, so no pivot is found only when all remaining
    // candidates are NaN.
    if (pc < 0) {
      status = -1;
      return;
    }
    ++pivoted[pc];
    if (pr != pc)
      for (int c = 0; c < 4; ++c) std::swap(at(pr, c), at(pc, c));
    swap_row[pass] = pr;
    swap_col[pass] = pc;
    const float pivot = at(pc, pc);
    if (std::fabs(pivot) <= 1e-6f) {
      status = -1;
      return;
    }
    // The pivot column is reused to hold the inverse: pivot 0.5 leaves 2 here, and a row with
    // factor 0.25 gets 0 - 2 * 0.25 = -0.5 in this column.
    at(pc, pc) = 1.0f;
    for (int c = 0; c < 4; ++c) at(pc, c) /= pivot;
    for (int r = 0; r < 4; ++r) {
      if (r == pc) continue;
      const float f = at(r, pc);
      at(r, pc) = 0.0f;
      for (int c = 0; c < 4; ++c) at(r, c) -= at(pc, c) * f;
    }
  }
  // Row swaps of the matrix turn into column swaps of its inverse, undone last to first.
  for (int pass = 3; pass >= 0; --pass)
    if (swap_row[pass] != swap_col[pass])
      for (int r = 0; r < 4; ++r) std::swap(at(r, swap_row[pass]), at(r, swap_col[pass]));
  // A scaled row i of A becomes a scaled column i of the inverse, and the
  // other way round.
  for (int j = 0; j < 4; ++j)
    for (int c = 0; c < 4; ++c) at(j, c) /= colscale[j];
  for (int i = 0; i < 4; ++i)
    for (int r = 0; r < 4; ++r) at(r, i) /= rowscale[i];
}

void BGNTRN() {
  if (ENTCHK(35, -1) == 0) return;
  Geometry& geo = gs().geo;
  if (geo.depth == Geometry::kStack) {
    gerrep(error_code(16, 2), geo.depth);
    return;
  }
  // Depth goes up before the store, so entries occupy 1 to kStack and depth 0 means empty. The
  // current matrix stays in force, and later compositions build on it.
  ++geo.depth;
  geo.stack[geo.depth] = geo.m;
  geo.stack_active[geo.depth] = geo.active;
}

void ENDTRN() {
  if (ENTCHK(36, -1) == 0) return;
  Geometry& geo = gs().geo;
  if (geo.depth == 0) {
    gerrep(error_code(16, 2), 0);
    return;
  }
  geo.m = geo.stack[geo.depth];
  geo.active = geo.stack_active[geo.depth];
  --geo.depth;
}

void IDEN() {
  if (ENTCHK(26, -1) == 0) return;
  TRNIDN(gs().geo.m);
  gs().geo.active = 0;
}

void SAVTRN(Matrix4& m) {
  if (ENTCHK(34, -1) == 0) return;
  m = gs().geo.m;
}

void USRWIN(float xu, float yu, float zu, float& xw, float& yw, float& zw) {
  if (ENTCHK(250, -1) == 0) return;
  float p[4] = {xu, yu, zu, 1.0f};
  if (gs().geo.active != 0) TRNVEC(p, gs().geo.m, p);
  xw = p[0] / p[3];
  yw = p[1] / p[3];
  zw = p[2] / p[3];
}

void WINUSR(std::int32_t irec, float xw, float yw, float zw, float& xu, float& yu, float& zu) {
  if (ENTCHK(249, -1) == 0) return;
  GraxState& g = gs();
  set_argument_number(1);
  irec = CHKARG(irec, 0, 1);
  // IREC 1 inverts the current matrix and keeps the result; IREC 0 reuses the kept inverse, so a
  // caller must pass 1 again after the transformation changes.
  if (irec == 1) {
    g.geo.inverse = g.geo.m;
    std::int32_t status = 0;
    TRNINV(g.geo.inverse, status);
    if (status != 0) gerrep(error_code(50, 3), 0);
  }
  float q[4] = {xw, yw, zw, 1.0f};
  TRNVEC(q, g.geo.inverse, q);
  // The cache is all zeros until a first call with IREC 1: no meaningful
  // point then, but never a division by zero.
  const float w = q[3] != 0.0f ? q[3] : 1.0f;
  xu = q[0] / w;
  yu = q[1] / w;
  zu = q[2] / w;
}

void WINNDC(float xw, float yw, float zw, float& xn, float& yn, float& zn) {
  if (ENTCHK(248, -1) == 0) return;
  const Geometry& geo = gs().geo;
  const float in[3] = {xw, yw, zw};
  float out[3];
  for (int i = 0; i < 3; ++i) {
    const float wr = geo.window[2 * i], vr = geo.viewport[2 * i], vc = geo.viewport[2 * i + 1];
    // The lower viewport bound is centre minus half the range. Window 0 to 100 on viewport 0.2 to
    // 0.8 takes 50 to 0.5 * 0.6 + 0.2 = 0.5.
    out[i] = (in[i] - geo.wbound[2 * i]) / wr * vr + (vc - vr * 0.5f);
  }
  xn = out[0];
  yn = out[1];
  zn = out[2];
}

void NDCWIN(float xn, float yn, float zn, float& xw, float& yw, float& zw) {
  if (ENTCHK(247, -1) == 0) return;
  const Geometry& geo = gs().geo;
  const float in[3] = {xn, yn, zn};
  float out[3];
  for (int i = 0; i < 3; ++i) {
    const float wr = geo.window[2 * i], vr = geo.viewport[2 * i], vc = geo.viewport[2 * i + 1];
    out[i] = (in[i] - (vc - vr * 0.5f)) * wr / vr + geo.wbound[2 * i];
  }
  xw = out[0];
  yw = out[1];
  zw = out[2];
}

void DATWIN(std::array<float, 6>& w) {
  if (ENTCHK(306, -1) == 0) return;
  w = gs().geo.wbound;
}

}  // namespace blm
