// Cross-section property calculators. Every formula is evaluated left to
// right as written, in 32-bit reals, so that the stored values (which the
// interface file and the printed section table show) come out the same on
// every run; the tie-breaks test exact equality of the stored reals.
//
// Each formula is written once, for a real type R. The 32-bit steps are the
// answer unless one of them left the range of the 32-bit real (an overflow,
// an underflow, a division by zero or no number): then the steps are done
// again in double and each property rounded once, so that a property is an
// infinity (which the section dialogs refuse) only when the property itself
// does not fit, not when a power on its way did. The floating-point status
// flags tell which; the 32-bit run is a call of its own so that none of its
// steps can move across the test of the flags.
#include "modelling/properties/sectcalc.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "runtime/maths/maths.h"

// The status flags must see the 32-bit steps as written: clang moves and
// speculates floating-point operations unless told that the flags are
// read (g++ keeps operations that may raise them where they stand).
#if defined(__clang__)
#pragma STDC FENV_ACCESS ON
#endif

namespace blm {

namespace {

template <class R> R sq(R x) { return x * x; }
template <class R> R cube(R x) { return x * x * x; }
template <class R> R pow4(R x) { return x * x * x * x; }
template <class R> R max3(R a, R b, R c) { return std::max(std::max(a, b), c); }

// The section properties in the order of the section parameter vector;
// what a profile leaves out is 0.
template <class R>
struct Properties {
  R area = 0, ix = 0, iy = 0, iz = 0, iyz = 0;
  R wxmin = 0, wymin = 0, wzmin = 0, shary = 0, sharz = 0;
  R sheny = 0, shenz = 0, sy = 0, sz = 0, cy = 0, cz = 0;
};

// The dimension K (from 0) as a real of type R.
template <class R>
R dim(std::span<const float> dims, std::size_t k) {
  return static_cast<R>(dims[k]);
}

template <class R>
Properties<R> pipe(std::span<const float> dims) {
  const R dy = dim<R>(dims, 1), t = dim<R>(dims, 2), sfy = dim<R>(dims, 3), sfz = dim<R>(dims, 4);
  const R d = dy - R(2) * t;
  // DY^4 - d^4 and DY^3 - d^3. In double they are taken in factors of
  // DY - d = 2T, so that the thin wall of a wide pipe does not cancel out.
  R quartics = 0, cubes = 0;
  if constexpr (std::is_same_v<R, float>) {
    quartics = pow4(dy) - pow4(d);
    cubes = cube(dy) - cube(d);
  } else {
    const R wall = R(2) * t;
    quartics = wall * (dy + d) * (sq(dy) + sq(d));
    cubes = wall * (sq(dy) + dy * d + sq(d));
  }
  const R ix = R(3.1415927) * quartics / R(32);
  const R iy = ix / R(2);
  const R iz = iy;
  const R s = cubes / R(12);
  return {
      .area = R(3.1415927) * t * (dy - t),
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = ix / (dy / R(2)),
      .wymin = iy / (dy / R(2)),
      .wzmin = iz / (dy / R(2)),
      .shary = R(2) * t * iz / s * sfy,
      .sharz = R(2) * t * iy / s * sfz,
      .sy = s,
      .sz = s,
  };
}

template <class R>
Properties<R> i_profile(std::span<const float> dims) {
  const R h = dim<R>(dims, 0), ty = dim<R>(dims, 1), bt = dim<R>(dims, 2), tt = dim<R>(dims, 3);
  const R bb = dim<R>(dims, 4), tb = dim<R>(dims, 5), sfy = dim<R>(dims, 6), sfz = dim<R>(dims, 7);
  const R hw = h - tt - tb;
  const R at_ = bt * tt, aw = ty * hw, ab = bb * tb;
  const R zt = h - tt / R(2), zw = tb + hw / R(2), zb = tb / R(2);
  const R area = at_ + aw + ab;
  const R zc = (zb * ab + zw * aw + zt * at_) / area;

  R ix = 0, wx = 0;
  if (dims[3] == dims[1] && dims[1] == dims[5]) {
    ix = (hw + bt + bb - R(1.2) * tt) * cube(tt) / R(3);
    wx = ix / tt;
  } else {
    ix = R(1.3) * (cube(ty) * hw + bt * cube(tt) + bb * cube(tb)) / R(3);
    wx = ix / max3(ty, tb, tt);
  }
  const R iy = bt * cube(tt) / R(12) + sq(zt - zc) * at_ + ty * cube(hw) / R(12) +
               sq(zw - zc) * aw + bb * cube(tb) / R(12) + sq(zb - zc) * ab;
  const R iz = (cube(ty) * hw + tb * cube(bb) + tt * cube(bt)) / R(12);
  const R sy = R(0.5) * (ty * sq(hw + tb - zc) / R(2) + ty * sq(zc - tb) / R(2) +
                         ab * (zc - zb) + at_ * (zt - zc));
  const R sz = (hw * sq(ty) + tb * sq(bb) + tt * sq(bt)) / R(8);

  return {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = wx,
      .wymin = std::min(iy / zc, iy / (h - zc)),
      .wzmin = R(2) * iz / std::max(bt, bb),
      .shary = (tt + tb) * iz / sz * sfy,
      .sharz = ty * iy / sy * sfz,
      .shenz = (tb * cube(bb) * zb + tt * cube(bt) * zt) / (tt * cube(bt) + tb * cube(bb)) - zc,
      .sy = sy,
      .sz = sz,
      .cy = bb / R(2),
      .cz = zc,
  };
}

template <class R>
Properties<R> unsymmetrical_i(std::span<const float> dims) {
  const R h = dim<R>(dims, 0), ty = dim<R>(dims, 1), bt = dim<R>(dims, 2), b1 = dim<R>(dims, 3);
  const R tt = dim<R>(dims, 4), bb = dim<R>(dims, 5), b2 = dim<R>(dims, 6), tb = dim<R>(dims, 7);
  const R sfy = dim<R>(dims, 8), sfz = dim<R>(dims, 9);
  const R hw = h - tt - tb;
  const R at_ = bt * tt, aw = ty * hw, ab = bb * tb;
  const R area = at_ + aw + ab;
  const R yc = ((b2 - bb / R(2)) * ab + (b1 - bt / R(2)) * at_) / area;
  const R zc = ((h - tt / R(2)) * at_ + (hw / R(2) + tb) * aw + (tb / R(2)) * ab) / area;
  const R et = h - tt / R(2) - zc;
  const R eb = zc - tb / R(2);

  R ix = 0, wx = 0;
  if (dims[4] == dims[1] && dims[1] == dims[7]) {
    ix = cube(tt) * (bt + hw + bb - R(2.6) * tt) / R(3);
    wx = ix / tt;
  } else {
    ix = R(1.1) * (cube(tb) * bb + cube(ty) * hw + cube(tt) * bt) / R(3);
    wx = ix / max3(ty, tb, tt);
  }
  const R iy = sq(hw / R(2) + tb - zc) * aw + (cube(tb) * bb + cube(hw) * ty + cube(tt) * bt) / R(12) +
               sq(et) * at_ + sq(eb) * ab;
  const R iz = sq(yc) * aw + sq(bt / R(2) - b1 + yc) * at_ +
               (cube(bb) * tb + cube(ty) * hw + cube(bt) * tt) / R(12) + sq(bb / R(2) - b2 + yc) * ab;
  const R iyz = -((tb / R(2) - zc) * ab * (bb / R(2) - b2 + yc) + et * at_ * (bt / R(2) - b1 + yc) +
                  yc * aw * (hw / R(2) + tb - zc));
  const R sy = ty * sq(h - tt - zc) / R(2) + at_ * et;

  // The static moment about z depends on whether the centroid lies in the
  // web (d < 0) and, outside it, on which side.
  const R d = std::fabs(yc) - ty / R(2);
  const R flanges = (sq(b1 - yc) * tt + sq(b2 - yc) * tb) / R(2);
  R sz = 0;
  if (d < R(0)) {
    sz = sq(d) * hw / R(2) + sq(b2 - yc) * tb / R(2) + sq(b1 - yc) * tt / R(2);
  } else if (yc > R(0)) {
    sz = flanges;
  } else {
    sz = d * hw * ty + flanges;
  }

  const R hm = h - (tt + tb) / R(2);
  const R delta = iy * iz - sq(iyz);
  const R g1 = b1 - yc, g2 = b2 - yc;
  const R ft = (cube(b1) + cube(bt - b1)) / R(3) - ((bt - g1) * sq(bt - b1) + g1 * sq(b1));
  const R fb = (cube(b2) + cube(bb - b2)) / R(3) - ((bb - g2) * sq(bb - b2) + g2 * sq(b2));

  return {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .iyz = iyz,
      .wxmin = wx,
      .wymin = std::min(iy / (h - zc), iy / zc),
      .wzmin = std::min(iz / (std::max(b1, b2) - yc), iz / (std::max(bt - b1, bb - b2) + yc)),
      .shary = (tt + tb) * iz / sz * sfy,
      .sharz = ty * iy / sy * sfz,
      .sheny = (tb * hm / R(2)) / delta * (fb * iyz - iz * eb * (sq(b2) - sq(bb - b2))) - yc,
      .shenz = (tb / R(2) - zc) - (tt * hm / R(2)) / delta * (iyz * et * (sq(b1) - sq(bt - b1)) + ft * iy),
      .sy = sy,
      .sz = sz,
      .cy = yc + bb - b2,
      .cz = zc,
  };
}

template <class R>
Properties<R> channel(std::span<const float> dims) {
  const R h = dim<R>(dims, 0), ty = dim<R>(dims, 1), by = dim<R>(dims, 2), tz = dim<R>(dims, 3);
  const R sfy = dim<R>(dims, 4), sfz = dim<R>(dims, 5);
  const R hw = h - R(2) * tz;
  const R b = by - ty / R(2);
  const R area = R(2) * by * tz + hw * ty;
  const R yc = (R(2) * tz * sq(by) + hw * sq(ty)) / (R(2) * area);

  const bool equal = dims[3] == dims[1];
  R ix = 0, wx = 0;
  if (equal) {
    ix = (hw + R(2) * by - R(2.6) * ty) * cube(ty) / R(3);
    wx = ix / ty;
  } else {
    ix = R(1.12) * (hw * cube(ty) + R(2) * by * cube(tz)) / R(3);
    wx = ix / std::max(tz, ty);
  }
  const R iy = ty * cube(hw) / R(12) + R(2) * (by * cube(tz) / R(12) + sq((hw + tz) / R(2)) * by * tz);
  const R iz = hw * cube(ty) / R(12) + R(2) * (tz * cube(by) / R(12) + sq(by / R(2) - yc) * by * tz) +
               hw * ty * sq(yc - ty / R(2));
  const R sy = (tz + hw) * by * tz / R(2) + ty * sq(hw) / R(8);
  const R sz = tz * sq(by - yc);

  // Shear centre behind the web, at E from its mid-line.
  const R e = equal ? sq(b) * sq(h - tz) * tz / (R(4) * iy)
                    : sq(b) * tz / ((h - tz) * ty / R(3) + R(2) * b * tz);
  const R s = e + yc - ty / R(2);
  const bool positive = dims[7] >= 0.5f;

  return {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = wx,
      .wymin = R(2) * iy / h,
      .wzmin = std::min(iz / (by - yc), iz / yc),
      .shary = R(2) * tz * iz / sz * sfy,
      .sharz = ty * iy / sy * sfz,
      .sheny = positive ? s : -s,
      .sy = sy,
      .sz = sz,
      .cy = positive ? by - yc : yc,
      .cz = h / R(2),
  };
}

template <class R>
Properties<R> box(std::span<const float> dims) {
  const R h = dim<R>(dims, 0), ty = dim<R>(dims, 1), tb = dim<R>(dims, 2), tt = dim<R>(dims, 3);
  const R by = dim<R>(dims, 4), sfy = dim<R>(dims, 5), sfz = dim<R>(dims, 6);
  const R hw = h - tb - tt;
  const R hm = h - (tb + tt) / R(2);
  const R b = by - ty;
  const R zw = (h + tb - tt) / R(2);
  const R area = by * tb + by * tt + R(2) * ty * hw;
  const R zc = (R(2) * ty * hw * zw + by * tt * (h - tt / R(2)) + by * tb * tb / R(2)) / area;
  // Closed thin-walled cell.
  const R ix = R(4) * sq(hm * b) / (b / tb + b / tt + R(2) * hm / ty);
  const R iy = R(2) * ty * hw * sq(zw - zc) + ((cube(tb) + cube(tt)) * by + R(2) * ty * cube(hw)) / R(12) +
               by * tb * sq(zc - tb / R(2)) + by * tt * sq(h - tt / R(2) - zc);
  const R iz = ty * hw * sq(b) / R(2) + (cube(by) * (tb + tt) + R(2) * hw * cube(ty)) / R(12);
  const R sy = by * tb * (zc - tb / R(2)) + ty * sq(zc - tb);
  const R sz = (tb + tt) * sq(by) / R(8) + ty * hw * b / R(2);

  return {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = ix * (b + hm) / (b * hm),
      .wymin = std::min(iy / (h - zc), iy / zc),
      .wzmin = R(2) * iz / by,
      .shary = (tb + tt) * iz / sz * sfy,
      .sharz = R(2) * ty * iy / sy * sfz,
      .shenz = (h - tt / R(2) - zc) - tb * hm / (tb + tt),
      .sy = sy,
      .sz = sz,
      .cy = by / R(2),
      .cz = zc,
  };
}

template <class R>
Properties<R> bar(std::span<const float> dims) {
  const R h = dim<R>(dims, 0), bb = dim<R>(dims, 1), bt = dim<R>(dims, 2);
  const R sfy = dim<R>(dims, 3), sfz = dim<R>(dims, 4);
  const R c = (bt - bb) / R(2);
  const R area = h * (bb + bt) / R(2);
  const R zc = (bb + R(4) * c / R(3)) * h / (bb + bt);
  const R w = bt / R(2) - c * (h - zc) / h;
  const R b = R(2) * w * sq(h) / (sq(h) + sq(c));

  // A square bar: b comes out of its own rounding steps, so it meets H
  // only within a few units of the last place, not exactly.
  R ix = 0, wx = 0;
  if (std::fabs(h - b) <= R(1.0e-5) * h) {
    ix = R(0.141) * pow4(h);
    wx = R(0.208) * cube(h);
  } else {
    const R l = std::max(h, b), s = std::min(h, b);
    const R r = l / s;
    const R k = (R(1) - R(0.63) / r + R(0.052) / (r * r * r * r * r)) / R(3);
    ix = k * l * cube(s);
    wx = k / (R(1) - R(0.63) / (cube(r) + R(1))) * l * sq(s);
  }
  const R iy = bb * cube(h) / R(12) + h * bb * sq(h / R(2) - zc) + R(2) * c * cube(h) / R(36) +
               c * h * sq(R(2) * h / R(3) - zc);
  const R iz = cube(bb) * h / R(12) + cube(c) * h / R(18) + c * h * sq(bb / R(2) + c / R(3));
  const R sy = bb * sq(zc) / R(2) + (w - bb / R(2)) * sq(zc) / R(3);
  const R sz = h * (sq(bb) / R(8) + c * (bb / R(4) + c / R(6)));

  return {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = wx,
      .wymin = std::min(iy / zc, iy / (h - zc)),
      .wzmin = R(2) * iz / std::max(bt, bb),
      .shary = h * iz / sz * sfy,
      .sharz = R(2) * w * iy / sy * sfz,
      .shenz = R(0.354) * h * (bt - bb) / (bb + bt) + h / R(2) - zc,
      .sy = sy,
      .sz = sz,
      .cy = bb / R(2),
      .cz = zc,
  };
}

template <class R>
Properties<R> l_profile(std::span<const float> dims) {
  const R h = dim<R>(dims, 0), ty = dim<R>(dims, 1), by = dim<R>(dims, 2), tz = dim<R>(dims, 3);
  const R sfy = dim<R>(dims, 4), sfz = dim<R>(dims, 5);
  const R hw = h - tz;
  const R area = ty * hw + by * tz;
  const R yc = (tz * sq(by) + hw * sq(ty)) / (R(2) * area);
  const R zc = (ty * hw * (hw / R(2) + tz) + by * tz * tz / R(2)) / area;
  const R dd = R(2) * (ty + tz - std::sqrt(R(2) * ty * tz));

  R ix = 0;
  if (dims[3] > dims[1]) {
    ix = R(0.07) * (ty / tz) * pow4(dd) +
         cube(ty) * (hw - R(0.315) * ty * (R(1) - pow4(ty / hw) / R(192))) / R(3) +
         cube(tz) * (by - R(0.63) * tz * (R(1) - pow4(tz / by) / R(12))) / R(3);
  } else {
    ix = R(0.07) * (tz / ty) * pow4(dd) +
         cube(tz) * ((by - ty) - R(0.315) * tz * (R(1) - pow4(tz / (by - ty)) / R(192))) / R(3) +
         cube(ty) * (h - R(0.63) * ty * (R(1) - pow4(ty / h) / R(12))) / R(3);
  }
  const R iy = by * tz * sq(zc - tz / R(2)) + ty * hw * sq(hw / R(2) + tz - zc) +
               (ty * cube(hw) + by * cube(tz)) / R(12);
  const R iz = by * tz * sq(by / R(2) - yc) + ty * hw * sq(yc - ty / R(2)) +
               (hw * cube(ty) + tz * cube(by)) / R(12);
  const R product = (zc - tz / R(2)) * (tz / R(2)) * (sq(yc) - sq(by - yc)) -
                    (sq(h - zc) - sq(zc - tz)) * (yc - ty / R(2)) * ty / R(2);
  const R sy = ty * sq(h - zc) / R(2);
  const R sz = tz * sq(by - yc) / R(2);
  const bool positive = dims[6] >= 0.5f;

  return {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .iyz = positive ? -product : product,
      .wxmin = ix / dd,
      .wymin = iy / std::max(h - zc, zc),
      .wzmin = iz / std::max(yc, by - yc),
      .shary = tz * iz / sz * sfy,
      .sharz = ty * iy / sy * sfz,
      .sheny = positive ? yc - ty / R(2) : -(yc - ty / R(2)),
      // The shear centre lies where the legs' mid-lines cross.
      .shenz = -(zc - tz / R(2)),
      .sy = sy,
      .sz = sz,
      .cy = positive ? by - yc : yc,
      .cz = zc,
  };
}

template <class R>
Properties<R> double_bottom(std::span<const float> dims) {
  const float as_i[8] = {dims[0], dims[1], dims[4], dims[3], dims[4], dims[2], dims[5], dims[6]};
  Properties<R> p = i_profile<R>(as_i);
  const R h = dim<R>(dims, 0), ty = dim<R>(dims, 1), tb = dim<R>(dims, 2), tt = dim<R>(dims, 3);
  const R by = dim<R>(dims, 4);
  // The closed cell between the plates adds to the torsion.
  p.ix = p.ix + sq(h) * by * tb * tt / (tb + tt);
  p.wxmin = p.ix / max3(ty, tb, tt);
  return p;
}

using InFloat = Properties<float> (*)(std::span<const float>);
using InDouble = Properties<double> (*)(std::span<const float>);

constexpr int kOutOfRange = FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO | FE_INVALID;

// The 32-bit steps, in a call the compiler keeps whole (clang knows no
// "noipa"; not inlined is what it offers).
#if defined(__clang__)
#define BLM_WHOLE_CALL [[gnu::noinline]]
#else
#define BLM_WHOLE_CALL [[gnu::noipa]]
#endif
BLM_WHOLE_CALL Properties<float> steps_in_float(InFloat formulas, std::span<const float> dims) {
  return formulas(dims);
}

// The properties in the order of the values they give.
template <class T>
std::array<T, 16> in_order(const Properties<T>& p) {
  return {p.area,  p.ix,    p.iy,    p.iz,    p.iyz, p.wxmin, p.wymin, p.wzmin,
          p.shary, p.sharz, p.sheny, p.shenz, p.sy,  p.sz,    p.cy,    p.cz};
}

// Values 1-14, and 15-16 (the centroid) when WITH_CENTROID: the 32-bit
// steps, or the double ones rounded once when a 32-bit step left the range.
void evaluate(InFloat single, InDouble wide, std::span<const float> dims, bool with_centroid,
              std::span<float> values) {
  std::feclearexcept(kOutOfRange);
  const Properties<float> p = steps_in_float(single, dims);
  const bool in_range = std::fetestexcept(kOutOfRange) == 0;
  std::array<float, 16> all = in_order(p);
  if (!in_range) {
    const std::array<double, 16> exact = in_order(wide(dims));
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = round_to_float(exact[k]);
  }
  std::copy_n(all.begin(), with_centroid ? 16 : 14, values.begin());
}

}  // namespace

void SCTPIP(std::span<const float> dims, std::span<float> values) {
  evaluate(pipe<float>, pipe<double>, dims, false, values);
}

void SCTIOR(std::span<const float> dims, std::span<float> values) {
  evaluate(i_profile<float>, i_profile<double>, dims, true, values);
}

void SCTUSI(std::span<const float> dims, std::span<float> values) {
  evaluate(unsymmetrical_i<float>, unsymmetrical_i<double>, dims, true, values);
}

void SCTCHN(std::span<const float> dims, std::span<float> values) {
  evaluate(channel<float>, channel<double>, dims, true, values);
}

void SCTBOX(std::span<const float> dims, std::span<float> values) {
  evaluate(box<float>, box<double>, dims, true, values);
}

void SCTBAR(std::span<const float> dims, std::span<float> values) {
  evaluate(bar<float>, bar<double>, dims, true, values);
}

void SCTLSC(std::span<const float> dims, std::span<float> values) {
  evaluate(l_profile<float>, l_profile<double>, dims, true, values);
}

void SCTDOB(std::span<const float> dims, std::span<float> values) {
  evaluate(double_bottom<float>, double_bottom<double>, dims, true, values);
}

}  // namespace blm
