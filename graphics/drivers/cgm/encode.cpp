// The element writer of the CGM driver: every element and parameter in the
// character, binary or clear-text encoding.
//
// Binary: an element starts with four reserved bytes. When it ends, a
// parameter length L below 31 turns them into a no-op element word followed
// by the short header; otherwise they become the long header with L in the
// second word. A parameter list longer than one partition (32766 bytes) is
// cut into partitions, each after the first preceded by its length word.
// Every element ends on an even byte.
//
// Character: the basic format packs 5 bits a byte (bit 5 marks that more
// bytes follow, bit 4 of the first byte is the sign); reals are integers of
// 1/65536 with no exponent, so the steps of a point list are exact when
// taken between the values as written.
//
// Clear text: whole lines to the unit, one parameter group a line.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/drivers/cgm/cgm.h"
#include "graphics/drivers/contract.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"

namespace blm::cgm {

namespace {

// Bytes collect up to this size before a new element writes them out; the
// file does not depend on it. Writes of half a megabyte cost the system
// little more per byte than one write of the whole file.
constexpr std::size_t kThreshold = kWriteThreshold;
constexpr std::int64_t kPartition = 32766;
constexpr float kLargest = 32767.0f;

// Clear-text element names by class and id (ids from 1).
constexpr std::string_view kClass0[] = {"Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
constexpr std::string_view kClass1[] = {"MF_Version", "MF_Desc",          "VDC_Type",   "INTEGER_Prec",
                                        "REAL_Prec",  "INDEX_Prec",       "ColrPrec",   "ColrIndexPrec",
                                        "MaxColrIndex", "ColrValueExt",   "MF_ElemList", "BegMF_Defaults ;",
                                        "FontList",   "CharSetList",      "CharCoding"};
constexpr std::string_view kClass2[] = {"ScaleMode",      "ColrMode", "LineWidthMode", "MarkerSizeMode",
                                        "EdgeWidthMode", "VDC_Ext",  "BackColr"};
constexpr std::string_view kClass3[] = {"VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr",
                                        "Transparency",    "ClipRect",     "Clip"};
constexpr std::string_view kClass4[] = {"Line",     "DisjtLine", "Marker",      "Text",   "RestrText",
                                        "ApndText", "Polygon",   "PolygonSet",  "CellArray", "GDP",
                                        "Rect",     "Circle",    "Arc3pt",      "Arc3ptClose", "ArcCtr",
                                        "ArcCtrClose", "Ellipse", "EllipArc",   "EllipArcClose"};
constexpr std::string_view kClass5[] = {
    "LineIndex", "LineType",     "LineWidth",  "LineColr",  "MarkerIndex",   "MarkerType",
    "MarkerSize", "MarkerColr",  "TextIndex",  "TextFontIndex", "TextPrec",  "CharExpan",
    "CharSpace", "TextColr",     "CharHeight", "CharOri",   "TextPath",      "TextAlign",
    "CharSetIndex", "AltCharSetIndex", "FillIndex", "IntStyle", "FillColr",  "HatchIndex",
    "PatIndex",  "EdgeIndex",    "EdgeType",   "EdgeWidth", "EdgeColr",      "EdgeVis",
    "FillRefPt", "PatTable",     "PatSize",    "ColrTable", "ASF"};

std::string_view element_name(std::int32_t c, std::int32_t i) {
  auto pick = [i](auto& table) -> std::string_view {
    const std::size_t n = std::size(table);
    return i >= 1 && static_cast<std::size_t>(i) <= n ? table[i - 1] : std::string_view("ESCAPE");
  };
  switch (c) {
    case 0: return pick(kClass0);
    case 1: return pick(kClass1);
    case 2: return pick(kClass2);
    case 3: return pick(kClass3);
    case 4: return pick(kClass4);
    case 5: return pick(kClass5);
    case 7: return i == 2 ? "ApplData" : "Message";
    default: return "ESCAPE";
  }
}

// --- bytes ------------------------------------------------------------------

std::uint8_t* room(std::size_t n) {
  CgmState& s = state();
  if (s.used + n > s.buf.size()) s.buf.resize(std::max(s.buf.size() * 2, s.used + n + 1024));
  std::uint8_t* p = s.buf.data() + s.used;
  s.used += n;
  return p;
}

void byte(std::int32_t b) { *room(1) = static_cast<std::uint8_t>(b); }

// Writes the first N bytes and keeps the rest.
void write_first(std::size_t n) {
  CgmState& s = state();
  if (n == 0) return;
  if (!s.write_failed &&
      !write_bytes(s.handle, std::string_view(reinterpret_cast<const char*>(s.buf.data()), n))) {
    s.write_failed = true;
    note_error(driver_error(35, 2));
  }
  std::memmove(s.buf.data(), s.buf.data() + n, s.used - n);
  s.used -= n;
  if (s.header >= 0) s.header -= static_cast<std::int64_t>(n);
  if (s.outer_header >= 0) s.outer_header -= static_cast<std::int64_t>(n);
}

inline float clamp_real(float v) {
  if (v >= -kLargest && v <= kLargest) return v;
  note_error(driver_error(11, 1));
  return std::isnan(v) ? 0.0f : (v < 0 ? -kLargest : kLargest);
}

inline std::int32_t clamp_int(std::int32_t v) {
  if (v >= -32767 && v <= 32767) return v;
  note_error(driver_error(11, 1));
  return v < 0 ? -32767 : 32767;
}

// --- binary -------------------------------------------------------------------

void put16(std::int32_t v) {
  std::uint8_t* p = room(2);
  p[0] = static_cast<std::uint8_t>((v >> 8) & 255);
  p[1] = static_cast<std::uint8_t>(v & 255);
}

// Fixed point 16 + 16: the whole part floor(v) and 16 bits of fraction, that
// is floor(v * 65536) in two's complement (exact in double for any float).
inline void binary_real_at(std::uint8_t* p, float v) {
  // Floor by truncation and a step down, without a call: the callers clamp
  // V to 32767, so the product fits 32 bits.
  const double x = static_cast<double>(v) * 65536.0;
  auto m = static_cast<std::int32_t>(x);
  if (static_cast<double>(m) > x) --m;
  auto u = static_cast<std::uint32_t>(m);
  if constexpr (std::endian::native == std::endian::little) u = __builtin_bswap32(u);
  std::memcpy(p, &u, 4);
}

void binary_real(float v) { binary_real_at(room(4), v); }

// Reals of a point list as vector lanes, four at a time.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Halves = std::uint16_t __attribute__((vector_size(16)));

// Whether the N values at V all lie within +-32767 (none of them not a
// number), so that none needs clamping.
inline bool all_within_range(const float* v, std::size_t n) {
  Ints in = {-1, -1, -1, -1};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Floats f;
    std::memcpy(&f, v + i, sizeof f);
    in &= (f >= -kLargest) & (f <= kLargest);
  }
  bool all = (in[0] & in[1] & in[2] & in[3]) != 0;
  for (; i < n; ++i) all = all && v[i] >= -kLargest && v[i] <= kLargest;
  return all;
}

// binary_real_at for the four values at V, each within +-32767: there a
// float times 65536 is exact in float and below 2^31, so the floor needs no
// double.
inline void binary_reals_at(std::uint8_t* p, const float* v) {
  Floats f;
  std::memcpy(&f, v, sizeof f);
  const Floats x = f * 65536.0f;
  Ints m = __builtin_convertvector(x, Ints);
  m += __builtin_convertvector(m, Floats) > x;  // -1 where truncation went up
  if constexpr (std::endian::native == std::endian::little) {
    // The bytes of each half swapped, then the halves.
    auto h = reinterpret_cast<Halves>(m);
    h = h << 8 | h >> 8;
    m = reinterpret_cast<Ints>(__builtin_shufflevector(h, h, 1, 0, 3, 2, 5, 4, 7, 6));
  }
  std::memcpy(p, &m, sizeof m);
}

// Fills in the header at s.header for a parameter list of LENGTH bytes that
// follows it; cuts a long list into partitions.
void fill_length(std::int64_t length) {
  CgmState& s = state();
  std::uint8_t* h = s.buf.data() + s.header;
  const std::uint8_t h1 = h[0], h2 = h[1];
  if (length < 31) {
    h[0] = 0, h[1] = 0, h[2] = h1, h[3] = static_cast<std::uint8_t>(h2 + length);
    return;
  }
  h[1] = static_cast<std::uint8_t>(h2 + 31);
  std::int64_t at = s.header + 2;  // position of the current length word
  std::int64_t left = length;
  while (left > kPartition) {
    s.buf[at] = static_cast<std::uint8_t>(0x80 | (kPartition >> 8));
    s.buf[at + 1] = static_cast<std::uint8_t>(kPartition & 255);
    at += 2 + kPartition;
    left -= kPartition;
    // A length word for the next partition goes in before its bytes.
    room(2);
    std::memmove(s.buf.data() + at + 2, s.buf.data() + at, s.used - 2 - at);
  }
  s.buf[at] = static_cast<std::uint8_t>(left >> 8);
  s.buf[at + 1] = static_cast<std::uint8_t>(left & 255);
}

// --- character ----------------------------------------------------------------

// Basic format of M (magnitude) with SIGN, in 5-bit groups.
void basic_format(std::uint64_t m, bool negative) {
  std::int32_t group[8];
  int k = 0;
  do {
    group[k++] = static_cast<std::int32_t>(m & 31);
    m >>= 5;
  } while (m != 0);
  if (group[k - 1] >= 16) group[k++] = 0;
  std::uint8_t* p = room(static_cast<std::size_t>(k));
  for (int j = k - 1; j >= 0; --j) {
    std::int32_t b = 64 + group[j];
    if (j == k - 1 && negative) b += 16;
    if (j != 0) b += 32;
    *p++ = static_cast<std::uint8_t>(b);
  }
}

// Mantissa of V in 1/65536, as the binary fraction is made.
std::int64_t mantissa(float v) {
  const double a = std::fabs(static_cast<double>(v));
  const double whole = std::trunc(a);
  const double f = (a - whole) * 2;
  const auto b = static_cast<std::int64_t>(f);
  const auto g = static_cast<std::int64_t>((f - static_cast<double>(b)) * 32768);
  return static_cast<std::int64_t>(whole) * 65536 + b * 32768 + g;
}

void character_mantissa(std::int64_t signed_m) {
  basic_format(static_cast<std::uint64_t>(signed_m < 0 ? -signed_m : signed_m), signed_m < 0);
}

void character_real(float v) {
  const std::int64_t m = mantissa(v);
  character_mantissa(v < 0 ? -m : m);
}

// --- clear text ---------------------------------------------------------------

void text_line(std::string_view text) {
  CgmState& s = state();
  if (s.write_failed) return;
  if (fio::write_record(s.handle, text) != fio::kOk) {
    s.write_failed = true;
    note_error(driver_error(35, 2));
  }
}

void append_fixed(std::string& line, float v, int width) {
  char b[48];
  std::snprintf(b, sizeof b, "%*.5f", width, static_cast<double>(v));
  line += b;
}

void append_int(std::string& line, std::int32_t v, int width) {
  char b[24];
  std::snprintf(b, sizeof b, "%*d", width, v);
  line += b;
}

}  // namespace

std::size_t buffered() { return state().used; }

void reset_writer(std::int32_t encoding) {
  CgmState& s = state();
  s.encoding = encoding;
  if (s.buf.size() < kThreshold * 2) s.buf.assign(kThreshold * 2, 0);
  s.used = 0;
  s.header = -1;
  s.outer_header = -1;
  s.length_set = false;
  s.defaults = false;
}

void flush() {
  CgmState& s = state();
  if (s.encoding == 4) return;
  std::int64_t limit = static_cast<std::int64_t>(s.used);
  if (s.header >= 0) limit = std::min(limit, s.header);
  if (s.outer_header >= 0) limit = std::min(limit, s.outer_header);
  write_first(static_cast<std::size_t>(limit));
}

void begin(std::int32_t c, std::int32_t i) {
  CgmState& s = state();
  const bool mfdr = c == 1 && i == 12;
  if (s.encoding == 4) {
    if (mfdr && s.defaults) {
      s.defaults = false;
      text_line(" EndMF_Defaults");
      return;
    }
    if (mfdr) s.defaults = true;
    std::string line(" ");
    line += element_name(c, i);
    text_line(line);
    return;
  }
  if (mfdr && s.defaults) {  // second call: the outer element is open again
    s.defaults = false;
    if (s.encoding == 3) {
      s.header = s.outer_header;
      s.outer_header = -1;
      s.length_set = false;
    } else {
      byte(49), byte(44);
    }
    return;
  }
  if (mfdr) {
    flush();
    s.defaults = true;
  } else if (s.used > kThreshold) {
    flush();
  }
  if (s.encoding == 3) {
    s.header = static_cast<std::int64_t>(s.used);
    s.length_set = false;
    std::uint8_t* p = room(4);
    p[0] = static_cast<std::uint8_t>(c * 16 + i / 8);
    p[1] = static_cast<std::uint8_t>((i % 8) * 32);
    p[2] = p[3] = 0;
    if (mfdr) s.outer_header = s.header;
    return;
  }
  // Character opcodes.
  switch (c) {
    case 0:
      byte(48), byte(31 + i);
      if (i == 1) byte(27), byte(92);  // the metafile opens with ESC backslash
      break;
    case 2:
    case 3: byte(48 + c), byte(31 + i); break;
    case 1: byte(49), byte(i <= 12 ? 31 + i : 32 + i); break;
    case 4:
      if (i <= 11) {
        byte(31 + i);
      } else {
        byte(52), byte(20 + i);
      }
      break;
    case 5:
      if (i <= 8) {
        byte(53), byte(31 + i);
      } else if (i <= 20) {
        byte(53), byte(39 + i);
      } else if (i <= 33) {
        byte(54), byte(11 + i);
      } else {
        byte(54), byte(14 + i);
      }
      break;
    case 6: byte(55), byte(i < 0 ? 48 : 31 + i); break;
    default: byte(55), byte(32 + i); break;
  }
}

void end() {
  CgmState& s = state();
  if (s.encoding == 4) {
    text_line(" ;");
    return;
  }
  if (s.encoding == 2) {
    byte(10);
    if (s.used > kThreshold && !s.defaults) flush();
    return;
  }
  if (s.header < 0) return;
  const std::int64_t start = s.header + 4;
  std::int64_t length = static_cast<std::int64_t>(s.used) - start;
  if (!s.length_set) {
    fill_length(length);
    length = static_cast<std::int64_t>(s.used) - start;
  }
  if (length % 2 != 0) byte(0);
  s.header = -1;
  s.length_set = false;
  if (s.used > kThreshold && !s.defaults) flush();
}

void explicit_length(std::int32_t length) {
  CgmState& s = state();
  if (s.encoding != 3 || s.header < 0) return;
  fill_length(length);
  s.length_set = true;
}

void integer(std::int32_t v) {
  v = clamp_int(v);
  CgmState& s = state();
  if (s.encoding == 3) {
    put16(v);
  } else if (s.encoding == 2) {
    basic_format(static_cast<std::uint64_t>(v < 0 ? -v : v), v < 0);
  } else {
    std::string line("    ");
    append_int(line, v, 6);
    text_line(line);
  }
}

void integers(std::span<const std::int32_t> v) {
  CgmState& s = state();
  if (s.encoding == 3) {  // cells of cell arrays and patterns
    std::uint8_t* p = room(2 * v.size());
    for (std::int32_t x : v) {
      x = clamp_int(x);
      *p++ = static_cast<std::uint8_t>((x >> 8) & 255);
      *p++ = static_cast<std::uint8_t>(x & 255);
    }
    return;
  }
  if (s.encoding != 4 || v.size() == 1) {
    for (std::int32_t x : v) integer(x);
    return;
  }
  for (std::size_t k = 0; k < v.size(); k += 8) {
    std::string line("  ");
    for (std::size_t j = k; j < std::min(v.size(), k + 8); ++j) {
      line += "  ";
      append_int(line, clamp_int(v[j]), 6);
    }
    text_line(line);
  }
}

void index(std::int32_t v) { integer(v); }

void enumerated(std::int32_t v, std::string_view keyword) {
  if (state().encoding == 4) {
    std::string line("    ");
    line += keyword;
    text_line(line);
  } else {
    integer(v);
  }
}

void real(float v) {
  v = clamp_real(v);
  CgmState& s = state();
  if (s.encoding == 3) {
    binary_real(v);
  } else if (s.encoding == 2) {
    character_real(v);
  } else {
    std::string line("    ");
    append_fixed(line, v, 11);
    text_line(line);
  }
}

void point(Point p) {
  CgmState& s = state();
  if (s.encoding == 4) {
    std::string line("    (");
    append_fixed(line, clamp_real(p.x), 11);
    line += ',';
    append_fixed(line, clamp_real(p.y), 11);
    line += ')';
    text_line(line);
  } else {
    real(p.x);
    real(p.y);
  }
}

void point_list(std::span<const Point> p) {
  CgmState& s = state();
  if (s.encoding == 3) {  // the bulk of every binary file
    std::uint8_t* out = room(8 * p.size());
    static_assert(sizeof(Point) == 2 * sizeof(float));
    std::size_t k = 0;
    // A value to clamp takes the values one at a time, so that it is
    // reported as ever.
    if (!p.empty() && all_within_range(&p[0].x, 2 * p.size()))
      for (; k + 2 <= p.size(); k += 2, out += 16) binary_reals_at(out, &p[k].x);
    for (; k < p.size(); ++k, out += 8) {
      binary_real_at(out, clamp_real(p[k].x));
      binary_real_at(out + 4, clamp_real(p[k].y));
    }
    return;
  }
  if (s.encoding != 2) {
    for (const Point& q : p) point(q);
    return;
  }
  std::int64_t last_x = 0, last_y = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const float x = clamp_real(p[k].x), y = clamp_real(p[k].y);
    const std::int64_t mx = x < 0 ? -mantissa(x) : mantissa(x);
    const std::int64_t my = y < 0 ? -mantissa(y) : mantissa(y);
    character_mantissa(mx - last_x);
    character_mantissa(my - last_y);
    last_x = mx, last_y = my;
  }
}

void colour(std::int32_t r, std::int32_t g, std::int32_t b) {
  CgmState& s = state();
  r &= 255, g &= 255, b &= 255;
  if (s.encoding == 3) {
    std::uint8_t* p = room(3);
    p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g), p[2] = static_cast<std::uint8_t>(b);
  } else if (s.encoding == 2) {
    // Bits interleaved from the most significant: r7 g7 b7 r6 g6 b6, ...
    std::uint8_t* p = room(4);
    for (int k = 0; k < 4; ++k) {
      const int hi = 7 - 2 * k, lo = hi - 1;
      const int six = (((r >> hi) & 1) << 5) | (((g >> hi) & 1) << 4) | (((b >> hi) & 1) << 3) |
                      (((r >> lo) & 1) << 2) | (((g >> lo) & 1) << 1) | ((b >> lo) & 1);
      p[k] = static_cast<std::uint8_t>(64 + six);
    }
  } else {
    char line[32];
    std::snprintf(line, sizeof line, "    %3d,%3d,%3d", r, g, b);
    text_line(line);
  }
}

void string(std::string_view chars) {
  CgmState& s = state();
  if (chars.size() > 254) chars = chars.substr(0, 254);
  if (s.encoding == 3) {
    byte(static_cast<std::int32_t>(chars.size()));
    std::memcpy(room(chars.size()), chars.data(), chars.size());
  } else if (s.encoding == 2) {
    byte(27), byte(88);
    std::memcpy(room(chars.size()), chars.data(), chars.size());
    byte(27), byte(92);
  } else {
    std::string line("    \"");
    for (char c : chars) {
      line += c;
      if (c == '"') line += '"';
    }
    line += '"';
    text_line(line);
  }
}

void scale_factor(float v) {
  CgmState& s = state();
  if (s.encoding != 3) {
    real(v);
    return;
  }
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, 4);
  std::uint8_t* p = room(4);
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>((bits >> (24 - 8 * k)) & 255);
}

}  // namespace blm::cgm
