// Hardware text of the window layer: the faces Courier New, Arial and Times
// New Roman in four styles, drawn from their metric-compatible free
// counterparts through FreeType as one-bit glyphs (no grey edges, so the
// pixels are the same wherever the same font files are installed).
//
// A font is asked for by face number 0..15 (4 x style + face; style 0
// regular, 1 bold, 2 italic, 3 bold italic; face 0 Courier New, 1 Arial, 2
// and 3 Times New Roman), a cell height in pixels (ascent plus descent) and
// an escapement in tenths of a degree, counter-clockwise on the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gui/bitmap.h"

namespace blm::gui {

class TextFaces {
 public:
  TextFaces();
  ~TextFaces();
  TextFaces(const TextFaces&) = delete;
  TextFaces& operator=(const TextFaces&) = delete;

  // True when FreeType runs and the font files of FACE were found.
  bool available(std::int32_t face) const;
  // Makes (FACE, HEIGHT, ESCAPEMENT) the current font; false when it is not
  // available (the current font is then none).
  bool select(std::int32_t face, std::int32_t height, std::int32_t escapement);
  // Ascent of the current font in pixels.
  std::int32_t ascent() const;
  // Width of TEXT (Latin-1 bytes) in pixels along its baseline.
  std::int32_t measure(std::string_view text) const;
  // Draws TEXT with its character cell's top-left corner at (X, Y), turned
  // about that corner by the escapement. Returns the pixels changed.
  Rect draw(Bitmap& b, std::int32_t x, std::int32_t y, std::string_view text, Colour c) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// File name of the font of FACE (looked for in the system's TrueType
// folders of the free metric-compatible fonts).
std::string_view font_file_name(std::int32_t face);

}  // namespace blm::gui
