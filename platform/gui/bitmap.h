// Memory bitmaps and the deterministic rasteriser that draws every picture
// of the window layer: the same bytes come out on every machine, with or
// without a display, so a window's image can be compared with a reference.
//
// Pixels are 32-bit words 0xAARRGGBB (alpha always 255), rows top to bottom,
// x to the right and y downward, as windows show them. Every drawing
// operation clips to the bitmap; none of them reads outside it.
//
// Lines follow one rule everywhere: a segment covers the cells of the
// integer line walk from its start up to, but not including, its end; a
// polyline adds its last point. A pixel is therefore touched once per
// segment, which is what lets an inverting line be drawn again to erase it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace blm::gui {

using Colour = std::uint32_t;

constexpr Colour rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | ((r & 255u) << 16) | ((g & 255u) << 8) | (b & 255u);
}
constexpr std::uint32_t red_of(Colour c) { return (c >> 16) & 255u; }
constexpr std::uint32_t green_of(Colour c) { return (c >> 8) & 255u; }
constexpr std::uint32_t blue_of(Colour c) { return c & 255u; }

struct Point {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Half-open rectangle [left, right) x [top, bottom).
struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};
// The smallest rectangle holding both (an empty one adds nothing).
Rect united(const Rect& a, const Rect& b);
Rect intersected(const Rect& a, const Rect& b);

// Memory of the pixels: a large bitmap (a window made thousands of pixels
// wide) is asked for in huge pages, so that touching it first costs a
// fault per 2 MB rather than per 4 KB.
void* allocate_pixels(std::size_t bytes);
void free_pixels(void* p, std::size_t bytes) noexcept;
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocate_pixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { free_pixels(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const PixelAllocator&, const PixelAllocator<U>&) {
    return true;
  }
};

class Bitmap {
 public:
  Bitmap() = default;
  // WIDTH x HEIGHT pixels of FILL; sizes below 0 count as 0.
  Bitmap(std::int32_t width, std::int32_t height, Colour fill = rgb(0, 0, 0));

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  bool contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  Colour at(std::int32_t x, std::int32_t y) const { return px_[index(x, y)]; }
  void set(std::int32_t x, std::int32_t y, Colour c) {
    if (contains(x, y)) px_[index(x, y)] = c;
  }
  std::span<Colour> row(std::int32_t y) {
    return {px_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
            static_cast<std::size_t>(width_)};
  }
  std::span<const Colour> row(std::int32_t y) const {
    return {px_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
            static_cast<std::size_t>(width_)};
  }
  const Colour* data() const { return px_.data(); }
  Colour* data() { return px_.data(); }
  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  std::size_t index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  std::int32_t width_ = 0, height_ = 0;
  std::vector<Colour, PixelAllocator<Colour>> px_;
};

// Line styles of a pen. Dashes apply to pens one pixel wide; wider pens
// draw solid lines with round ends and joins.
enum class LineStyle { solid, none, dot, dash, dash_dot };

struct Pen {
  Colour colour = rgb(0, 0, 0);
  std::int32_t width = 1;
  LineStyle style = LineStyle::solid;
};

// Operations below return the rectangle of pixels they may have changed
// (clipped to the bitmap), so a caller can show just that part.
Rect fill_rect(Bitmap& b, Rect r, Colour c);
// Connected segments through POINTS; a single point or a segment of length
// zero leaves a dot. The dash pattern runs on across the corners.
Rect draw_polyline(Bitmap& b, std::span<const Point> points, const Pen& pen);
// Interior by the even-odd rule, sampled at pixel centres; the outline is
// the caller's.
Rect fill_polygon(Bitmap& b, std::span<const Point> points, Colour c);
// Inverts every colour bit of the pixels of the segment A..B (end included);
// drawing it again restores them.
Rect invert_line(Bitmap& b, Point a, Point c);
// The dotted inverting frame of a rubber-band rectangle through the two
// corners, in either order; drawing it again removes it.
Rect focus_rect(Bitmap& b, Point a, Point c);
// Copies FROM of SRC to AT in DST (clipped on both sides).
Rect copy_area(Bitmap& dst, Point at, const Bitmap& src, Rect from);
// Puts N colours in a row from (X, Y) to the right, or downward when
// VERTICAL.
Rect put_pixels(Bitmap& b, std::int32_t x, std::int32_t y, std::span<const Colour> colours,
                bool vertical);
// Moves the contents DY rows down (up when negative); the uncovered rows
// take FILL.
void scroll_rows(Bitmap& b, std::int32_t dy, Colour fill);
// A bitmap of the new size with the part of OLD that fits at the top left,
// the rest FILL.
Bitmap resized(const Bitmap& old, std::int32_t width, std::int32_t height, Colour fill);

// PNG files (8-bit RGB). save_png writes through a temporary file beside
// PATH, so a reader never sees half a file; false when it cannot.
bool save_png(const Bitmap& b, const std::filesystem::path& path);
std::optional<Bitmap> load_png(const std::filesystem::path& path);

}  // namespace blm::gui
