// Test support: a decoder of CGM files in the three encodings, written from
// the encoding rules and apart from the driver, that turns a file into its
// list of elements with their parameters as numbers and strings. Parameters
// that only one encoding carries (the further zero of the character
// encoding, the cell representation mode of the binary one) are read and
// dropped, so that one picture decodes the same from every encoding.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace blm::cgm_test {

// Each of the three decoders walks its input once from front to back, finds the class and id of an
// element and appends an Element with its parameters. Binary and character data carry no type
// marks, so those decoders ask signature() for the order of parameter types and pull the values
// through a small reader whose position advances as it reads. Clear text tells values apart by
// their spelling and needs only constant name tables. A defaults replacement comes out flat, as
// (1, 12), its elements, then (1, -12). The helpers at the end work on a finished list, whichever
// decoder made it.
struct Element {
  int c = 0, i = 0;  // (1, -12) marks the end of a defaults replacement
  // Numbers and strings are kept apart, each in file order, so their order relative to each other
  // is lost: the signature "*ES" fills num with the E values and str with the S values.
  std::vector<double> num;
  std::vector<std::string> str;
};

// Parameter signatures: I integer, E enumerated, K colour index, R real, V
// VDC, P point, C colour, S string, F scale factor, z a value the other
// encodings lack (dropped), * the rest repeats. Encoding e: 'B' binary, 'C'
// character.
inline std::string signature(int c, int i, char e) {
  const bool b = e == 'B';
  const std::map<std::pair<int, int>, std::string> common = {
      {{0, 1}, "S"},      {{0, 3}, "S"},      {{1, 1}, "I"},    {{1, 2}, "S"},    {{1, 3}, "E"},
      {{1, 4}, "I"},      {{1, 6}, "I"},      {{1, 7}, "I"},    {{1, 8}, "I"},    {{1, 9}, "K"},
      {{1, 10}, "CC"},    {{1, 14}, "*ES"},   {{2, 1}, "EF"},   {{2, 4}, "E"},    {{2, 6}, "PP"},
      {{2, 7}, "C"},      {{4, 1}, "*P"},     {{4, 3}, "*P"},   {{4, 4}, "PES"},  {{4, 6}, "ES"},
      {{4, 7}, "*P"},     {{4, 12}, "PV"},    {{4, 15}, "PPPV"}, {{5, 2}, "I"},   {{5, 3}, "R"},
      {{5, 4}, "K"},      {{5, 6}, "I"},      {{5, 7}, "R"},    {{5, 8}, "K"},    {{5, 10}, "I"},
      {{5, 11}, "E"},     {{5, 12}, "R"},     {{5, 13}, "R"},   {{5, 14}, "K"},   {{5, 15}, "V"},
      {{5, 16}, "VVVV"},  {{5, 19}, "I"},     {{5, 22}, "E"},   {{5, 23}, "K"},   {{5, 24}, "I"},
      {{5, 25}, "I"},     {{5, 33}, "VVVV"}};
  // Real precision is laid out differently here, so these elements do not compare equal across
  // encodings: the tests expect 1 16 16 from binary and 16 -16 -16 1 from character.
  if ((c == 1 && i == 5) || (c == 3 && i == 2)) return b ? "EII" : "IIIE";
  if (c == 1 && i == 11) return b ? "I*I" : "S";
  if (c == 4 && i == 9) return b ? "PPPIIIz*K" : "PPPIIIz*K";
  if (c == 5 && i == 32) return b ? "KIII*K" : "KIIIz*K";
  if (c == 5 && i == 34) return b ? "K*C" : "Kz*C";
  const auto it = common.find({c, i});
  // An empty signature means that no parameters are known; the binary decoder then keeps the
  // element and ignores its data.
  return it == common.end() ? "" : it->second;
}

// --- binary -------------------------------------------------------------------

struct BinaryReader {
  const std::string& d;
  std::size_t p, end;
  // The cast keeps bytes from 128 up positive, and at() throws when a value is cut off by the end
  // of the data.
  int u8() { return static_cast<unsigned char>(d.at(p++)); }
  int s16() {
    const int v = (u8() << 8) | u8();
    // Two's complement by hand: 65535 becomes -1 and 32768 becomes -32768.
    return v >= 32768 ? v - 65536 : v;
  }
  double fixed() {
    const int whole = s16();
    const int frac = (u8() << 8) | u8();
    // Only the whole part carries a sign; the fraction is unsigned and added upwards. So -0.5 is
    // stored as whole -1 and fraction 32768, giving -1 + 0.5.
    return whole + frac / 65536.0;
  }
};

inline void decode_binary_params(Element& e, const std::string& data) {
  BinaryReader r{data, 0, data.size()};
  const std::string sig = signature(e.c, e.i, 'B');
  // k is the next signature position and star the position just after a '*', or npos while none
  // has been met.
  std::size_t k = 0, star = std::string::npos;
  while (r.p < r.end) {
    if (k == sig.size()) {
      // At the end of the signature a '*' sends reading back to the type after it. With "KIII*K"
      // star is 5, so every value after the first four is read as K until the data runs out.
      // Without a '*' surplus data is ignored.
      if (star == std::string::npos) break;
      k = star;
    }
    const char t = sig[k++];
    if (t == '*') {
      star = k;
      continue;
    }
    switch (t) {
      case 'I':
      case 'E':
      case 'K': e.num.push_back(r.s16()); break;
      // The value must still be read, or all that follow would be taken from the wrong offset.
      case 'z': r.s16(); break;
      case 'R':
      case 'V': e.num.push_back(r.fixed()); break;
      case 'P':
        e.num.push_back(r.fixed());
        e.num.push_back(r.fixed());
        break;
      case 'C':
        for (int j = 0; j < 3; ++j) e.num.push_back(r.u8());
        break;
      case 'F': {
        // The scale factor is a 32-bit float with its highest byte first. Shifting builds the bit
        // pattern independently of the host's byte order, and memcpy reinterprets it without
        // converting the value.
        std::uint32_t bits = 0;
        for (int j = 0; j < 4; ++j) bits = (bits << 8) | static_cast<std::uint32_t>(r.u8());
        float f = 0;
        std::memcpy(&f, &bits, 4);
        e.num.push_back(f);
        break;
      }
      case 'S': {
        const int n = r.u8();
        e.str.push_back(data.substr(r.p, static_cast<std::size_t>(n)));
        r.p += static_cast<std::size_t>(n);
        break;
      }
      default: throw std::runtime_error("bad signature");
    }
  }
}

// The elements of a binary metafile (no-op elements skipped).
inline std::vector<Element> decode_binary(const std::string& d) {
  std::vector<Element> out;
  std::size_t p = 0;
  auto u16 = [&](std::size_t at) {
    return (static_cast<unsigned char>(d.at(at)) << 8) | static_cast<unsigned char>(d.at(at + 1));
  };
  while (p + 2 <= d.size()) {
    const int h = u16(p);
    p += 2;
    // The header word packs 4 bits of class, 7 of id and 5 of length. For example 0x402c is class
    // 4, id 1, with 12 parameter bytes.
    Element e{h >> 12, (h >> 5) & 127, {}, {}};
    std::size_t length = static_cast<std::size_t>(h & 31);
    std::string params;
    // Length 31 announces the long form: partitions that each start with a word holding a 15-bit
    // length, whose top bit says that another partition follows. They are joined first, so that a
    // value may straddle two of them.
    if (length == 31) {
      for (;;) {
        const int w = u16(p);
        p += 2;
        params += d.substr(p, static_cast<std::size_t>(w & 0x7fff));
        p += static_cast<std::size_t>(w & 0x7fff);
        if ((w & 0x8000) == 0) break;
      }
    } else {
      params = d.substr(p, length);
      p += length;
    }
    // Elements start on even offsets and the pad byte is not counted in the length. The test on p
    // also holds in the nested call below, because that gets a string of its own starting at
    // offset 0.
    if (p % 2 != 0) ++p;
    if (e.c == 0 && e.i == 0) continue;
    // The parameters of this element are themselves complete elements, so they are decoded by
    // recursion. The end marker is added by hand to match the other encodings, where the end is an
    // element in the stream.
    if (e.c == 1 && e.i == 12) {
      out.push_back(e);
      for (auto& inner : decode_binary(params)) out.push_back(inner);
      out.push_back({1, -12, {}, {}});
      continue;
    }
    decode_binary_params(e, params);
    out.push_back(std::move(e));
  }
  return out;
}

// --- character ------------------------------------------------------------------

struct CharacterReader {
  const std::string& d;
  std::size_t p = 0;
  // Past the end this gives -1, which fails the tests in value_next() and so ends a parameter
  // list.
  int at(std::size_t k) const { return k < d.size() ? static_cast<unsigned char>(d[k]) : -1; }
  // Skips what carries no meaning between values: control bytes and the
  // ESC backslash after the opening of the metafile.
  void skip() {
    while (p < d.size()) {
      const int b = at(p);
      if (b == 27 && at(p + 1) == 92) {
        p += 2;
      } else if (b < 32 && b != 27) {
        ++p;
      } else {
        break;
      }
    }
  }
  bool value_next() {
    skip();
    const int b = at(p);
    // Parameter bytes are 64 and up, or ESC X for a string, while opcodes begin below 64. This is
    // how a list of unknown length finds its end.
    return b >= 64 || (b == 27 && at(p + 1) == 88);
  }
  // A basic-format number: magnitude and sign.
  std::int64_t basic() {
    skip();
    // The first byte holds the sign in bit 16 and four bits of magnitude, later bytes five bits
    // each, highest first; bit 32 says that another byte follows. Bytes 98, 96, 96, 64 give 2,
    // then 64, 2048 and 65536, which is 1.0 as a real.
    int b = at(p++);
    const bool negative = (b & 16) != 0;
    std::int64_t m = b & 15;
    while ((b & 32) != 0) {
      b = at(p++);
      m = m * 32 + (b & 31);
    }
    return negative ? -m : m;
  }
  std::string str() {
    skip();
    p += 2;  // ESC X
    // The contents are taken raw up to ESC backslash, so control bytes and characters below 64
    // inside a string are neither skipped nor mistaken for opcodes.
    const std::size_t e = d.find("\x1b\\", p);
    std::string s = d.substr(p, e - p);
    p = e + 2;
    return s;
  }
};

inline std::pair<int, int> character_opcode(CharacterReader& r, bool& end_defaults) {
  end_defaults = false;
  const int b = r.at(r.p++);
  // Class 4 has one-byte opcodes for its first ids: 32 is id 1 and 46 is id 15. All other opcodes
  // take a second byte.
  if (b >= 32 && b <= 47) return {4, b - 31};
  const int b2 = r.at(r.p++);
  switch (b) {
    case 48: return {0, b2 - 31};
    case 49:
      if (b2 == 44) {
        end_defaults = true;
        return {1, -12};
      }
      // Second byte 44 is taken by the end of the defaults, so ids after 12 shift by one: 43 gives
      // 12 and 45 gives 13.
      return {1, b2 <= 43 ? b2 - 31 : b2 - 32};
    case 50: return {2, b2 - 31};
    case 51: return {3, b2 - 31};
    case 52: return {4, b2 - 20};
    // Class 5 is spread over two lead bytes with a gap in each. After 53, byte 39 gives id 8 and
    // 48 gives 9; after 54, byte 32 gives 21, 44 gives 33 and 48 gives 34.
    case 53: return {5, b2 <= 39 ? b2 - 31 : b2 - 39};
    case 54: return {5, b2 <= 44 ? b2 - 11 : b2 - 14};
    default: return {7, b2 - 32};
  }
}

inline std::vector<Element> decode_character(const std::string& d) {
  std::vector<Element> out;
  CharacterReader r{d};
  for (;;) {
    r.skip();
    if (r.p >= d.size()) break;
    bool end_defaults = false;
    auto [c, i] = character_opcode(r, end_defaults);
    Element e{c, i, {}, {}};
    // The defaults are bracketed by two plain opcodes here, so the elements between them are
    // decoded by the same loop and need no recursion.
    if (end_defaults || (c == 1 && i == 12)) {
      out.push_back(e);
      continue;
    }
    const std::string sig = signature(c, i, 'C');
    // Lines and polygons store their first point as absolute and each later one as a step from the
    // point before; points of other elements are absolute.
    const bool steps = c == 4 && (i == 1 || i == 7);
    std::size_t k = 0, star = std::string::npos;
    std::int64_t last_x = 0, last_y = 0;
    bool first_point = true;
    while (r.value_next()) {
      if (k == sig.size()) {
        if (star == std::string::npos) break;
        k = star;
      }
      const char t = sig[k++];
      if (t == '*') {
        star = k;
        continue;
      }
      switch (t) {
        case 'I':
        case 'E':
        case 'K': e.num.push_back(static_cast<double>(r.basic())); break;
        case 'z': r.basic(); break;
        case 'R':
        case 'V':
        // Reals are integers in units of 1/65536. That scale is assumed and not taken from the
        // precision elements of the file, so the writer must use it.
        case 'F': e.num.push_back(static_cast<double>(r.basic()) / 65536); break;
        case 'P': {
          std::int64_t x = r.basic(), y = r.basic();
          // Steps are summed as integers and divided only for output, so no rounding builds up:
          // 32768 and then a step of 16384 give 0.5 and 0.75.
          if (steps && !first_point) x += last_x, y += last_y;
          first_point = false;
          last_x = x, last_y = y;
          e.num.push_back(static_cast<double>(x) / 65536);
          e.num.push_back(static_cast<double>(y) / 65536);
          break;
        }
        case 'C': {
          // Four bytes of six bits carry 24 bits, interleaved as r g b r g b with the highest bits
          // first, so each byte adds two bits to every component. Pure red (255, 0, 0) is four
          // times 100, since 100 - 64 is binary 100100.
          int rgb[3] = {0, 0, 0};
          for (int j = 0; j < 4; ++j) {
            r.skip();
            const int six = r.at(r.p++) - 64;
            for (int bit = 0; bit < 2; ++bit)
              for (int comp = 0; comp < 3; ++comp)
                rgb[comp] = rgb[comp] * 2 + ((six >> (5 - 3 * bit - comp)) & 1);
          }
          for (int v : rgb) e.num.push_back(v);
          break;
        }
        case 'S': e.str.push_back(r.str()); break;
        default: throw std::runtime_error("bad signature");
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

// --- clear text -------------------------------------------------------------------

inline std::vector<Element> decode_clear_text(const std::string& text) {
  static const std::map<std::string, std::pair<int, int>> names = [] {
    std::map<std::string, std::pair<int, int>> m;
    const char* c0[] = {"BEG_MF", "END_MF", "BEGPIC", "BEGPICBODY", "ENDPIC"};
    const char* c1[] = {"MF_VERSION", "MF_DESC", "VDC_TYPE", "INTEGER_PREC", "REAL_PREC",
                        "INDEX_PREC", "COLRPREC", "COLRINDEXPREC", "MAXCOLRINDEX", "COLRVALUEEXT",
                        "MF_ELEMLIST", "BEGMF_DEFAULTS", "FONTLIST", "CHARSETLIST", "CHARCODING"};
    const char* c2[] = {"SCALEMODE", "COLRMODE", "LINEWIDTHMODE", "MARKERSIZEMODE", "EDGEWIDTHMODE",
                        "VDC_EXT", "BACKCOLR"};
    const char* c3[] = {"VDC_INTEGERPREC", "VDC_REALPREC"};
    const char* c4[] = {"LINE", "DISJTLINE", "MARKER", "TEXT", "RESTRTEXT", "APNDTEXT", "POLYGON",
                        "POLYGONSET", "CELLARRAY", "GDP", "RECT", "CIRCLE", "ARC3PT", "ARC3PTCLOSE",
                        "ARCCTR"};
    const char* c5[] = {"LINEINDEX", "LINETYPE", "LINEWIDTH", "LINECOLR", "MARKERINDEX", "MARKERTYPE",
                        "MARKERSIZE", "MARKERCOLR", "TEXTINDEX", "TEXTFONTINDEX", "TEXTPREC",
                        "CHAREXPAN", "CHARSPACE", "TEXTCOLR", "CHARHEIGHT", "CHARORI", "TEXTPATH",
                        "TEXTALIGN", "CHARSETINDEX", "ALTCHARSETINDEX", "FILLINDEX", "INTSTYLE",
                        "FILLCOLR", "HATCHINDEX", "PATINDEX", "EDGEINDEX", "EDGETYPE", "EDGEWIDTH",
                        "EDGECOLR", "EDGEVIS", "FILLREFPT", "PATTABLE", "PATSIZE", "COLRTABLE"};
    auto add = [&m](int c, auto& list) {
      // The id is the position in the list, counted from 1, so the order of the names matters and
      // no entry may be left out: TEXT, fourth in c4, becomes (4, 4).
      int i = 1;
      for (const char* n : list) m[n] = {c, i++};
    };
    add(0, c0), add(1, c1), add(2, c2), add(3, c3), add(4, c4), add(5, c5);
    m["ENDMF_DEFAULTS"] = {1, -12};
    return m;
  }();
  // Gives the number that the other encodings store for each word, so that enumerated values
  // compare equal.
  static const std::map<std::string, double> keywords = {
      {"REAL", 1},   {"FORBIDDEN", 1}, {"FIXEDPOINT", 1}, {"STD94", 0}, {"ABSOLUTE", 0},
      {"STROKE", 2}, {"METRIC", 1},    {"HOLLOW", 0},     {"SOLID", 1}, {"PAT", 2},
      {"HATCH", 3},  {"EMPTY", 4},     {"FINAL", 1},      {"NOTFINAL", 0}};
  std::vector<Element> out;
  // The element being filled, or null when the next word must be an element name. It points into
  // out, which is sound because out grows only while cur is null.
  Element* cur = nullptr;
  std::size_t p = 0;
  while (p < text.size()) {
    const char ch = text[p];
    // Brackets and commas only separate, so a point written as (0.1,0.2) yields two numbers, just
    // as a P does elsewhere.
    if (std::isspace(static_cast<unsigned char>(ch)) || ch == ',' || ch == '(' || ch == ')') {
      ++p;
    } else if (ch == ';') {
      cur = nullptr;
      ++p;
    } else if (ch == '"') {
      std::string s;
      ++p;
      for (;;) {
        if (text.at(p) == '"') {
          // A doubled quote stands for one quote inside the string; a single one ends it. An
          // unterminated string makes at() throw.
          if (p + 1 < text.size() && text[p + 1] == '"') {
            s += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s += text[p++];
      }
      cur->str.push_back(s);
    } else {
      std::size_t e = p;
      while (e < text.size() && !std::isspace(static_cast<unsigned char>(text[e])) && text[e] != ',' &&
             text[e] != ';' && text[e] != ')' && text[e] != '(')
        ++e;
      std::string word = text.substr(p, e - p);
      p = e;
      if (cur == nullptr) {
        // Element names match in either case; keywords further down are compared as written.
        for (auto& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto it = names.find(word);
        if (it == names.end()) throw std::runtime_error("unknown element " + word);
        out.push_back({it->second.first, it->second.second, {}, {}});
        cur = &out.back();
        if (it->second == std::pair<int, int>{1, 12}) cur = nullptr;  // its ";" follows at once
      } else if (keywords.count(word) != 0) {
        cur->num.push_back(keywords.at(word));
      } else {
        // A word that is neither a keyword nor a number makes stod throw, so an unexpected
        // parameter stops the test.
        cur->num.push_back(std::stod(word));
      }
    }
  }
  return out;
}

// The elements from BEGIN PICTURE BODY (exclusive) to END PICTURE of picture N (from 1).
inline std::vector<Element> body(const std::vector<Element>& all, int n = 1) {
  std::vector<Element> out;
  int picture = 0;
  bool in = false;
  for (const auto& e : all) {
    if (e.c == 0 && e.i == 4) {
      in = ++picture == n;
      continue;
    }
    // Cleared before the append below, so END PICTURE itself stays out. If there is no picture n
    // the result is empty.
    if (e.c == 0 && e.i == 5) in = false;
    if (in) out.push_back(e);
  }
  return out;
}

inline int count(const std::vector<Element>& all, int c, int i) {
  int n = 0;
  for (const auto& e : all) n += e.c == c && e.i == i ? 1 : 0;
  return n;
}

inline std::string describe(const Element& e) {
  std::ostringstream s;
  // Class and id must stay in front, since tests compare the first characters of this text.
  // Numbers print with the stream's default six digits, so close values can look equal here;
  // compare num for exactness.
  s << "(" << e.c << "," << e.i << ")";
  for (double v : e.num) s << " " << v;
  for (const auto& t : e.str) s << " \"" << t << "\"";
  return s.str();
}

}  // namespace blm::cgm_test
