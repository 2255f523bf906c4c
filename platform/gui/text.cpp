// Hardware text through FreeType. Glyphs are rendered one bit deep and kept
// in a cache by (face, height, escapement, character); a text is laid out
// with whole-pixel advances, so the width measured is the width drawn.
#include "platform/gui/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

namespace blm::gui {

namespace {

// Indexed by 4 x style + face: 9 is style 2, face 1, the sans italic. Faces 2 and 3 of a style
// share one file.
constexpr std::array<std::string_view, 16> kFiles = {
    "LiberationMono-Regular.ttf",    "LiberationSans-Regular.ttf",
    "LiberationSerif-Regular.ttf",   "LiberationSerif-Regular.ttf",
    "LiberationMono-Bold.ttf",       "LiberationSans-Bold.ttf",
    "LiberationSerif-Bold.ttf",      "LiberationSerif-Bold.ttf",
    "LiberationMono-Italic.ttf",     "LiberationSans-Italic.ttf",
    "LiberationSerif-Italic.ttf",    "LiberationSerif-Italic.ttf",
    "LiberationMono-BoldItalic.ttf", "LiberationSans-BoldItalic.ttf",
    "LiberationSerif-BoldItalic.ttf", "LiberationSerif-BoldItalic.ttf"};

// Searched in this order; the first file that FreeType opens is used.
constexpr std::array<std::string_view, 4> kFolders = {
    "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2",
    "/usr/local/share/fonts/truetype/liberation", "/usr/share/fonts/liberation"};

// One rendered character. left and top lead from the pen position on the baseline to the bitmap's
// top-left corner, with top counted upwards.
struct Glyph {
  std::int32_t left = 0, top = 0, width = 0, rows = 0;
  std::vector<std::uint8_t> bits;  // one byte a pixel, 1 = ink
  std::int32_t advance = 0;        // unturned, whole pixels
};

// Packs the four values into separate bit fields: character in bits 0-7, escapement in 8-35,
// height in 36-55, face from 56. The signed values go through uint32_t and a mask first, so that a
// negative escapement such as -900 (0xFFFFC7C) cannot spill its sign bits into the height and
// face.
std::uint64_t key_of(std::int32_t face, std::int32_t height, std::int32_t escapement,
                     std::uint8_t c) {
  return (static_cast<std::uint64_t>(face & 15) << 56) |
         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(height) & 0xFFFFFu) << 36) |
         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(escapement) & 0xFFFFFFFu) << 8) | c;
}

}  // namespace

// The FreeType handles, the current font and the glyph cache. face is -1 while no font is current;
// glyph() may be called only when it is not. Cached glyphs stay for the life of the object.
struct TextFaces::Impl {
  FT_Library library = nullptr;
  std::array<FT_Face, 16> faces{};
  // Set at the first search for a face, found or not, so a missing font costs one search and a
  // file installed later is not noticed by this object.
  std::array<bool, 16> tried{};
  std::int32_t face = -1, height = 0, escapement = 0;
  std::int32_t ascent = 0;
  FT_Matrix turn{0x10000, 0, 0, 0x10000};
  double cos_a = 1, sin_a = 0;
  std::unordered_map<std::uint64_t, Glyph> cache;

  // Opens the face at its first use and returns the kept handle afterwards, or null when there is
  // none.
  FT_Face load(std::int32_t f) {
    if (library == nullptr || f < 0 || f > 15) return nullptr;
    if (!tried[f]) {
      tried[f] = true;
      for (std::string_view folder : kFolders) {
        const std::filesystem::path p = std::filesystem::path(folder) / kFiles[f];
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        FT_Face loaded = nullptr;
        if (FT_New_Face(library, p.c_str(), 0, &loaded) == 0) {
          // Latin-1 codes equal the first 256 Unicode code points, so with this map a text byte
          // serves directly as the character code.
          FT_Select_Charmap(loaded, FT_ENCODING_UNICODE);
          faces[f] = loaded;
          break;
        }
      }
    }
    return faces[f];
  }

  // Returns the glyph of C in the current font, rendering it on a miss. A character that fails to
  // load is cached too, as a blank. The pointer outlives later insertions, since an unordered_map
  // does not move its elements when it grows.
  const Glyph* glyph(std::uint8_t c) {
    const std::uint64_t k = key_of(face, height, escapement, c);
    if (auto it = cache.find(k); it != cache.end()) return &it->second;
    FT_Face ft = faces[face];
    Glyph g;
    // A transform stays set on the face and would turn the advance as well, so the advance is read
    // from a first load without one.
    FT_Set_Transform(ft, nullptr, nullptr);
    // Advances come in 1/64 pixel; adding 32 before the shift rounds to the nearest: 1376 (21.5
    // pixels) gives 1408 >> 6 = 22.
    if (FT_Load_Char(ft, c, FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0)
      g.advance = static_cast<std::int32_t>((ft->glyph->advance.x + 32) >> 6);
    if (escapement != 0) FT_Set_Transform(ft, &turn, nullptr);
    if (FT_Load_Char(ft, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
      const FT_Bitmap& bm = ft->glyph->bitmap;
      g.left = ft->glyph->bitmap_left;
      g.top = ft->glyph->bitmap_top;
      g.width = static_cast<std::int32_t>(bm.width);
      g.rows = static_cast<std::int32_t>(bm.rows);
      g.bits.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
      for (std::int32_t y = 0; y < g.rows; ++y) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (std::int32_t x = 0; x < g.width; ++x) {
          // Mono bitmaps hold eight pixels a byte, leftmost in the highest bit: x = 10 is bit 5 of
          // byte 1. Other bitmaps are read as a byte a pixel, with ink from 128 up.
          const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                               : src[x] >= 128;
          g.bits[static_cast<std::size_t>(y) * g.width + x] = ink ? 1 : 0;
        }
      }
    }
    FT_Set_Transform(ft, nullptr, nullptr);
    return &cache.emplace(k, std::move(g)).first->second;
  }
};

TextFaces::TextFaces() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
}

// Faces go before the library, because FT_Done_FreeType frees the faces still open and their
// handles would then dangle.
TextFaces::~TextFaces() {
  for (FT_Face f : impl_->faces)
    if (f != nullptr) FT_Done_Face(f);
  if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

bool TextFaces::available(std::int32_t face) const { return impl_->load(face) != nullptr; }

bool TextFaces::select(std::int32_t face, std::int32_t height, std::int32_t escapement) {
  Impl& m = *impl_;
  if (face == m.face && height == m.height && escapement == m.escapement) return true;
  // Cleared before the checks, so that a failure below leaves no current font rather than the
  // previous one.
  m.face = -1;
  FT_Face ft = m.load(face);
  if (ft == nullptr || height < 1 || height > 4096) return false;
  FT_Size_RequestRec request{};
  // CELL makes the height mean ascender to descender rather than the em; it is given in 1/64
  // pixel.
  request.type = FT_SIZE_REQUEST_TYPE_CELL;
  request.height = static_cast<FT_Long>(height) * 64;
  if (FT_Request_Size(ft, &request) != 0) return false;
  m.face = face;
  m.height = height;
  m.escapement = escapement;
  m.ascent = static_cast<std::int32_t>((ft->size->metrics.ascender + 32) >> 6);
  // Tenths of a degree to radians: 900 is 90 degrees, or pi / 2.
  const double a = escapement / 10.0 * std::numbers::pi / 180.0;
  m.cos_a = std::cos(a);
  m.sin_a = std::sin(a);
  // A counter-clockwise rotation in 16.16 fixed point, for FreeType's upward y axis; 900 gives {0,
  // -65536, 65536, 0}.
  m.turn = {static_cast<FT_Fixed>(std::lround(m.cos_a * 65536)),
            static_cast<FT_Fixed>(std::lround(-m.sin_a * 65536)),
            static_cast<FT_Fixed>(std::lround(m.sin_a * 65536)),
            static_cast<FT_Fixed>(std::lround(m.cos_a * 65536))};
  return true;
}

std::int32_t TextFaces::ascent() const { return impl_->face < 0 ? 0 : impl_->ascent; }

// Sums the unturned advances, so the width does not depend on the escapement. Characters not yet
// cached are rendered here.
std::int32_t TextFaces::measure(std::string_view text) const {
  if (impl_->face < 0) return 0;
  std::int32_t w = 0;
  for (char c : text) w += impl_->glyph(static_cast<std::uint8_t>(c))->advance;
  return w;
}

Rect TextFaces::draw(Bitmap& b, std::int32_t x, std::int32_t y, std::string_view text,
                     Colour c) const {
  Impl& m = *impl_;
  if (m.face < 0) return {};
  // Baseline origin: the cell's top-left corner moved down by the ascent,
  // turned with the text.
  const double ox = x + m.ascent * m.sin_a, oy = y + m.ascent * m.cos_a;
  Rect touched{};
  // Distance from the origin along the baseline. Each position is worked out from the origin anew,
  // so rounding errors do not add up over a long turned text.
  std::int32_t along = 0;
  for (char ch : text) {
    const Glyph* g = m.glyph(static_cast<std::uint8_t>(ch));
    const auto px = static_cast<std::int32_t>(std::lround(ox + along * m.cos_a));
    const auto py = static_cast<std::int32_t>(std::lround(oy - along * m.sin_a));
    for (std::int32_t r = 0; r < g->rows; ++r) {
      // Bitmap rows grow downwards but top counts upwards from the baseline, hence the
      // subtraction.
      const std::int32_t yy = py - g->top + r;
      if (yy < 0 || yy >= b.height()) continue;
      for (std::int32_t k = 0; k < g->width; ++k) {
        if (g->bits[static_cast<std::size_t>(r) * g->width + k] == 0) continue;
        const std::int32_t xx = px + g->left + k;
        if (xx < 0 || xx >= b.width()) continue;
        b.set(xx, yy, c);
        // Right and bottom are exclusive. Only pixels set inside the bitmap count, so spaces and
        // clipped parts do not widen the result.
        touched = united(touched, {xx, yy, xx + 1, yy + 1});
      }
    }
    along += g->advance;
  }
  return touched;
}

// Gives the name from the table without looking for the file; empty when FACE is outside 0..15.
std::string_view font_file_name(std::int32_t face) {
  return face >= 0 && face < 16 ? kFiles[static_cast<std::size_t>(face)] : std::string_view();
}

}  // namespace blm::gui
