// Cross-section property calculators. Every formula is evaluated in 32-bit
// reals, left to right as written, so that the stored values (which the
// interface file and the printed section table show) come out the same on
// every run; the tie-breaks test exact equality of the stored reals.
#include "modelling/properties/sectcalc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace blm {

namespace {

constexpr float kPi = 3.1415927f;

float sq(float x) { return x * x; }
float cube(float x) { return x * x * x; }
float pow4(float x) { return x * x * x * x; }
float max3(float a, float b, float c) { return std::max(std::max(a, b), c); }

// The section properties in the order of the section parameter vector;
// what a profile leaves out is 0.
struct Properties {
  float area = 0.0f, ix = 0.0f, iy = 0.0f, iz = 0.0f, iyz = 0.0f;
  float wxmin = 0.0f, wymin = 0.0f, wzmin = 0.0f, shary = 0.0f, sharz = 0.0f;
  float sheny = 0.0f, shenz = 0.0f, sy = 0.0f, sz = 0.0f, cy = 0.0f, cz = 0.0f;
};

// Values 1-14, and 15-16 (the centroid) when WITH_CENTROID.
void store(const Properties& p, bool with_centroid, std::span<float> values) {
  const float all[16] = {p.area,  p.ix,    p.iy,    p.iz,    p.iyz, p.wxmin, p.wymin, p.wzmin,
                         p.shary, p.sharz, p.sheny, p.shenz, p.sy,  p.sz,    p.cy,    p.cz};
  std::copy_n(all, with_centroid ? 16 : 14, values.begin());
}

}  // namespace

void SCTPIP(std::span<const float> dims, std::span<float> values) {
  const float dy = dims[1], t = dims[2], sfy = dims[3], sfz = dims[4];
  const float d = dy - 2.0f * t;
  const float ix = kPi * (pow4(dy) - pow4(d)) / 32.0f;
  const float iy = ix / 2.0f;
  const float iz = iy;
  const float s = (cube(dy) - cube(d)) / 12.0f;
  const Properties p = {
      .area = kPi * t * (dy - t),
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = ix / (dy / 2.0f),
      .wymin = iy / (dy / 2.0f),
      .wzmin = iz / (dy / 2.0f),
      .shary = 2.0f * t * iz / s * sfy,
      .sharz = 2.0f * t * iy / s * sfz,
      .sy = s,
      .sz = s,
  };
  store(p, false, values);
}

void SCTIOR(std::span<const float> dims, std::span<float> values) {
  const float h = dims[0], ty = dims[1], bt = dims[2], tt = dims[3], bb = dims[4], tb = dims[5];
  const float sfy = dims[6], sfz = dims[7];
  const float hw = h - tt - tb;
  const float at_ = bt * tt, aw = ty * hw, ab = bb * tb;
  const float zt = h - tt / 2.0f, zw = tb + hw / 2.0f, zb = tb / 2.0f;
  const float area = at_ + aw + ab;
  const float zc = (zb * ab + zw * aw + zt * at_) / area;

  float ix = 0.0f, wx = 0.0f;
  if (tt == ty && ty == tb) {
    ix = (hw + bt + bb - 1.2f * tt) * cube(tt) / 3.0f;
    wx = ix / tt;
  } else {
    ix = 1.3f * (cube(ty) * hw + bt * cube(tt) + bb * cube(tb)) / 3.0f;
    wx = ix / max3(ty, tb, tt);
  }
  const float iy = bt * cube(tt) / 12.0f + sq(zt - zc) * at_ + ty * cube(hw) / 12.0f +
                   sq(zw - zc) * aw + bb * cube(tb) / 12.0f + sq(zb - zc) * ab;
  const float iz = (cube(ty) * hw + tb * cube(bb) + tt * cube(bt)) / 12.0f;
  const float sy = 0.5f * (ty * sq(hw + tb - zc) / 2.0f + ty * sq(zc - tb) / 2.0f +
                           ab * (zc - zb) + at_ * (zt - zc));
  const float sz = (hw * sq(ty) + tb * sq(bb) + tt * sq(bt)) / 8.0f;

  const Properties p = {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = wx,
      .wymin = std::min(iy / zc, iy / (h - zc)),
      .wzmin = 2.0f * iz / std::max(bt, bb),
      .shary = (tt + tb) * iz / sz * sfy,
      .sharz = ty * iy / sy * sfz,
      .shenz = (tb * cube(bb) * zb + tt * cube(bt) * zt) / (tt * cube(bt) + tb * cube(bb)) - zc,
      .sy = sy,
      .sz = sz,
      .cy = bb / 2.0f,
      .cz = zc,
  };
  store(p, true, values);
}

void SCTUSI(std::span<const float> dims, std::span<float> values) {
  const float h = dims[0], ty = dims[1], bt = dims[2], b1 = dims[3], tt = dims[4];
  const float bb = dims[5], b2 = dims[6], tb = dims[7], sfy = dims[8], sfz = dims[9];
  const float hw = h - tt - tb;
  const float at_ = bt * tt, aw = ty * hw, ab = bb * tb;
  const float area = at_ + aw + ab;
  const float yc = ((b2 - bb / 2.0f) * ab + (b1 - bt / 2.0f) * at_) / area;
  const float zc = ((h - tt / 2.0f) * at_ + (hw / 2.0f + tb) * aw + (tb / 2.0f) * ab) / area;
  const float et = h - tt / 2.0f - zc;
  const float eb = zc - tb / 2.0f;

  float ix = 0.0f, wx = 0.0f;
  if (tt == ty && ty == tb) {
    ix = cube(tt) * (bt + hw + bb - 2.6f * tt) / 3.0f;
    wx = ix / tt;
  } else {
    ix = 1.1f * (cube(tb) * bb + cube(ty) * hw + cube(tt) * bt) / 3.0f;
    wx = ix / max3(ty, tb, tt);
  }
  const float iy = sq(hw / 2.0f + tb - zc) * aw +
                   (cube(tb) * bb + cube(hw) * ty + cube(tt) * bt) / 12.0f + sq(et) * at_ +
                   sq(eb) * ab;
  const float iz = sq(yc) * aw + sq(bt / 2.0f - b1 + yc) * at_ +
                   (cube(bb) * tb + cube(ty) * hw + cube(bt) * tt) / 12.0f +
                   sq(bb / 2.0f - b2 + yc) * ab;
  const float iyz = -((tb / 2.0f - zc) * ab * (bb / 2.0f - b2 + yc) +
                      et * at_ * (bt / 2.0f - b1 + yc) + yc * aw * (hw / 2.0f + tb - zc));
  const float sy = ty * sq(h - tt - zc) / 2.0f + at_ * et;

  // The static moment about z depends on whether the centroid lies in the
  // web (d < 0) and, outside it, on which side.
  const float d = std::fabs(yc) - ty / 2.0f;
  const float flanges = (sq(b1 - yc) * tt + sq(b2 - yc) * tb) / 2.0f;
  float sz = 0.0f;
  if (d < 0.0f) {
    sz = sq(d) * hw / 2.0f + sq(b2 - yc) * tb / 2.0f + sq(b1 - yc) * tt / 2.0f;
  } else if (yc > 0.0f) {
    sz = flanges;
  } else {
    sz = d * hw * ty + flanges;
  }

  const float hm = h - (tt + tb) / 2.0f;
  const float delta = iy * iz - sq(iyz);
  const float g1 = b1 - yc, g2 = b2 - yc;
  const float ft = (cube(b1) + cube(bt - b1)) / 3.0f - ((bt - g1) * sq(bt - b1) + g1 * sq(b1));
  const float fb = (cube(b2) + cube(bb - b2)) / 3.0f - ((bb - g2) * sq(bb - b2) + g2 * sq(b2));

  const Properties p = {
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
      .sheny = (tb * hm / 2.0f) / delta * (fb * iyz - iz * eb * (sq(b2) - sq(bb - b2))) - yc,
      .shenz = (tb / 2.0f - zc) - (tt * hm / 2.0f) / delta * (iyz * et * (sq(b1) - sq(bt - b1)) + ft * iy),
      .sy = sy,
      .sz = sz,
      .cy = yc + bb - b2,
      .cz = zc,
  };
  store(p, true, values);
}

void SCTCHN(std::span<const float> dims, std::span<float> values) {
  const float h = dims[0], ty = dims[1], by = dims[2], tz = dims[3];
  const float sfy = dims[4], sfz = dims[5], k = dims[7];
  const float hw = h - 2.0f * tz;
  const float b = by - ty / 2.0f;
  const float area = 2.0f * by * tz + hw * ty;
  const float yc = (2.0f * tz * sq(by) + hw * sq(ty)) / (2.0f * area);

  float ix = 0.0f, wx = 0.0f;
  if (tz == ty) {
    ix = (hw + 2.0f * by - 2.6f * ty) * cube(ty) / 3.0f;
    wx = ix / ty;
  } else {
    ix = 1.12f * (hw * cube(ty) + 2.0f * by * cube(tz)) / 3.0f;
    wx = ix / std::max(tz, ty);
  }
  const float iy = ty * cube(hw) / 12.0f +
                   2.0f * (by * cube(tz) / 12.0f + sq((hw + tz) / 2.0f) * by * tz);
  const float iz = hw * cube(ty) / 12.0f +
                   2.0f * (tz * cube(by) / 12.0f + sq(by / 2.0f - yc) * by * tz) +
                   hw * ty * sq(yc - ty / 2.0f);
  const float sy = (tz + hw) * by * tz / 2.0f + ty * sq(hw) / 8.0f;
  const float sz = tz * sq(by - yc);

  // Shear centre behind the web, at E from its mid-line.
  const float e = tz == ty ? sq(b) * sq(h - tz) * tz / (4.0f * iy)
                           : sq(b) * tz / ((h - tz) * ty / 3.0f + 2.0f * b * tz);
  const float s = e + yc - ty / 2.0f;
  const bool positive = k >= 0.5f;

  const Properties p = {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = wx,
      .wymin = 2.0f * iy / h,
      .wzmin = std::min(iz / (by - yc), iz / yc),
      .shary = 2.0f * tz * iz / sz * sfy,
      .sharz = ty * iy / sy * sfz,
      .sheny = positive ? s : -s,
      .sy = sy,
      .sz = sz,
      .cy = positive ? by - yc : yc,
      .cz = h / 2.0f,
  };
  store(p, true, values);
}

void SCTBOX(std::span<const float> dims, std::span<float> values) {
  const float h = dims[0], ty = dims[1], tb = dims[2], tt = dims[3], by = dims[4];
  const float sfy = dims[5], sfz = dims[6];
  const float hw = h - tb - tt;
  const float hm = h - (tb + tt) / 2.0f;
  const float b = by - ty;
  const float zw = (h + tb - tt) / 2.0f;
  const float area = by * tb + by * tt + 2.0f * ty * hw;
  const float zc = (2.0f * ty * hw * zw + by * tt * (h - tt / 2.0f) + by * tb * tb / 2.0f) / area;
  // Closed thin-walled cell.
  const float ix = 4.0f * sq(hm * b) / (b / tb + b / tt + 2.0f * hm / ty);
  const float iy = 2.0f * ty * hw * sq(zw - zc) +
                   ((cube(tb) + cube(tt)) * by + 2.0f * ty * cube(hw)) / 12.0f +
                   by * tb * sq(zc - tb / 2.0f) + by * tt * sq(h - tt / 2.0f - zc);
  const float iz = ty * hw * sq(b) / 2.0f + (cube(by) * (tb + tt) + 2.0f * hw * cube(ty)) / 12.0f;
  const float sy = by * tb * (zc - tb / 2.0f) + ty * sq(zc - tb);
  const float sz = (tb + tt) * sq(by) / 8.0f + ty * hw * b / 2.0f;

  const Properties p = {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = ix * (b + hm) / (b * hm),
      .wymin = std::min(iy / (h - zc), iy / zc),
      .wzmin = 2.0f * iz / by,
      .shary = (tb + tt) * iz / sz * sfy,
      .sharz = 2.0f * ty * iy / sy * sfz,
      .shenz = (h - tt / 2.0f - zc) - tb * hm / (tb + tt),
      .sy = sy,
      .sz = sz,
      .cy = by / 2.0f,
      .cz = zc,
  };
  store(p, true, values);
}

void SCTBAR(std::span<const float> dims, std::span<float> values) {
  const float h = dims[0], bb = dims[1], bt = dims[2], sfy = dims[3], sfz = dims[4];
  const float c = (bt - bb) / 2.0f;
  const float area = h * (bb + bt) / 2.0f;
  const float zc = (bb + 4.0f * c / 3.0f) * h / (bb + bt);
  const float w = bt / 2.0f - c * (h - zc) / h;
  const float b = 2.0f * w * sq(h) / (sq(h) + sq(c));

  // A square bar: b comes out of its own rounding steps, so it meets H
  // only within a few units of the last place, not exactly.
  float ix = 0.0f, wx = 0.0f;
  if (std::fabs(h - b) <= 1.0e-5f * h) {
    ix = 0.141f * pow4(h);
    wx = 0.208f * cube(h);
  } else {
    const float l = std::max(h, b), s = std::min(h, b);
    const float r = l / s;
    const float k = (1.0f - 0.63f / r + 0.052f / (r * r * r * r * r)) / 3.0f;
    ix = k * l * cube(s);
    wx = k / (1.0f - 0.63f / (cube(r) + 1.0f)) * l * sq(s);
  }
  const float iy = bb * cube(h) / 12.0f + h * bb * sq(h / 2.0f - zc) + 2.0f * c * cube(h) / 36.0f +
                   c * h * sq(2.0f * h / 3.0f - zc);
  const float iz = cube(bb) * h / 12.0f + cube(c) * h / 18.0f + c * h * sq(bb / 2.0f + c / 3.0f);
  const float sy = bb * sq(zc) / 2.0f + (w - bb / 2.0f) * sq(zc) / 3.0f;
  const float sz = h * (sq(bb) / 8.0f + c * (bb / 4.0f + c / 6.0f));

  const Properties p = {
      .area = area,
      .ix = ix,
      .iy = iy,
      .iz = iz,
      .wxmin = wx,
      .wymin = std::min(iy / zc, iy / (h - zc)),
      .wzmin = 2.0f * iz / std::max(bt, bb),
      .shary = h * iz / sz * sfy,
      .sharz = 2.0f * w * iy / sy * sfz,
      .shenz = 0.354f * h * (bt - bb) / (bb + bt) + h / 2.0f - zc,
      .sy = sy,
      .sz = sz,
      .cy = bb / 2.0f,
      .cz = zc,
  };
  store(p, true, values);
}

void SCTLSC(std::span<const float> dims, std::span<float> values) {
  const float h = dims[0], ty = dims[1], by = dims[2], tz = dims[3];
  const float sfy = dims[4], sfz = dims[5], k = dims[6];
  const float hw = h - tz;
  const float area = ty * hw + by * tz;
  const float yc = (tz * sq(by) + hw * sq(ty)) / (2.0f * area);
  const float zc = (ty * hw * (hw / 2.0f + tz) + by * tz * tz / 2.0f) / area;
  const float dd = 2.0f * (ty + tz - std::sqrt(2.0f * ty * tz));

  float ix = 0.0f;
  if (tz > ty) {
    ix = 0.07f * (ty / tz) * pow4(dd) +
         cube(ty) * (hw - 0.315f * ty * (1.0f - pow4(ty / hw) / 192.0f)) / 3.0f +
         cube(tz) * (by - 0.63f * tz * (1.0f - pow4(tz / by) / 12.0f)) / 3.0f;
  } else {
    ix = 0.07f * (tz / ty) * pow4(dd) +
         cube(tz) * ((by - ty) - 0.315f * tz * (1.0f - pow4(tz / (by - ty)) / 192.0f)) / 3.0f +
         cube(ty) * (h - 0.63f * ty * (1.0f - pow4(ty / h) / 12.0f)) / 3.0f;
  }
  const float iy = by * tz * sq(zc - tz / 2.0f) + ty * hw * sq(hw / 2.0f + tz - zc) +
                   (ty * cube(hw) + by * cube(tz)) / 12.0f;
  const float iz = by * tz * sq(by / 2.0f - yc) + ty * hw * sq(yc - ty / 2.0f) +
                   (hw * cube(ty) + tz * cube(by)) / 12.0f;
  const float product = (zc - tz / 2.0f) * (tz / 2.0f) * (sq(yc) - sq(by - yc)) -
                        (sq(h - zc) - sq(zc - tz)) * (yc - ty / 2.0f) * ty / 2.0f;
  const float sy = ty * sq(h - zc) / 2.0f;
  const float sz = tz * sq(by - yc) / 2.0f;
  const bool positive = k >= 0.5f;

  const Properties p = {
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
      .sheny = positive ? yc - ty / 2.0f : -(yc - ty / 2.0f),
      // The shear centre lies where the legs' mid-lines cross.
      .shenz = -(zc - tz / 2.0f),
      .sy = sy,
      .sz = sz,
      .cy = positive ? by - yc : yc,
      .cz = zc,
  };
  store(p, true, values);
}

void SCTDOB(std::span<const float> dims, std::span<float> values) {
  const float h = dims[0], ty = dims[1], tb = dims[2], tt = dims[3], by = dims[4];
  const float as_i[8] = {h, ty, by, tt, by, tb, dims[5], dims[6]};
  SCTIOR(as_i, values);
  // The closed cell between the plates adds to the torsion.
  const float ix = values[1] + sq(h) * by * tb * tt / (tb + tt);
  values[1] = ix;                     // IX
  values[5] = ix / max3(ty, tb, tt);  // WXMIN
}

}  // namespace blm
