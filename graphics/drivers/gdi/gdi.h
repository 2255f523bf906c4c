// The drawing core shared by the screen driver and the printer driver: the
// output primitives (polyline, filled polygon, pixel row, hardware text, the
// colour table) on the window layer's bitmaps, and the drawing interpreter
// that turns the instruction stream into calls of those primitives. Each
// driver owns one Primitives and one Drawing of its own; nothing is shared
// between the two drivers.
//
// Device coordinates are integer pixels with the origin at the bottom left
// and y upward; the primitives map them onto a bitmap (y downward), turned
// a quarter for rotated printer pages.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/gui.h"
#include "platform/gui/text.h"

namespace blm::gdi {

// Real to integer, truncating toward zero, held inside 32 bits.
std::int32_t ti(double v);

// The marker strokes on a 5 x 5 grid and the national character table.
struct MarkerStroke {
  bool draw;
  std::int32_t gx, gy;
};
std::span<const MarkerStroke> marker_strokes(std::int32_t type);
// CODE in character language LANG (2..11 replace twelve codes; 0, 1 none).
std::int32_t national(std::int32_t code, std::int32_t lang);

// Where and how a driver's primitives draw.
struct Surfaces {
  gui::Bitmap* screen = nullptr;   // the page (when no window is given)
  gui::WindowId window = 0;        // the window drawn on, told of every change
  gui::Bitmap* memory = nullptr;   // the window's memory bitmap, when it has one
};

// Mapping of device points onto the bitmaps: rotation r (0, 1, -1), the
// offsets of the usable area and the bitmap's extents H (y) and W (x).
struct Mapping {
  std::int32_t r = 0;
  std::int32_t ox = 0, oy = 0;
  std::int32_t H = 0, W = 0;
};

// One call of a primitive, as a trace keeps it.
struct Call {
  enum Kind { polyline, fill, pixel_row, text };
  Kind kind = polyline;
  std::vector<gui::Point> points;  // device points; pixel row: its start
  std::int32_t colour = 0, type = 0, width = 0, mode = 0;
  std::vector<std::int32_t> values;  // pixel row: indices; text: characters
  std::int32_t font = 0, height = 0, alignment = 0, escapement = 0, result = 0;
};

class Primitives {
 public:
  Primitives();

  // When set, every call is also appended here (for tests).
  std::vector<Call>* trace = nullptr;

  Surfaces targets;
  Mapping map;
  std::int32_t width_unit = 1;  // pixels of a pen of width 1
  // Set by every polyline, fill and text drawn (the printer's page content).
  bool drew = false;
  // False draws every text with the stroke font, as when the font files
  // are missing.
  bool font_files = true;

  // Colour table of NUMBER colours (at most 256); LIGHT gives index 0 white
  // and 1 black, else the other way round. The other entries are black
  // until a colour representation sets them.
  void init_colours(std::int32_t number, bool light);
  std::int32_t max_index() const { return static_cast<std::int32_t>(table_.size()) - 1; }
  // Colour of an index: the table for 0..max, the fixed colours for -1
  // (black), -2 (white) and -3 (light grey); black for anything else.
  gui::Colour colour(std::int32_t index) const;
  // Entries FIRST.. from (red, green, blue) triples, within the table.
  void set_colours(std::int32_t first, std::span<const std::int32_t> rgb, std::int32_t count);
  // Code 2: every polyline, fill and text in colour VALUE; others: off.
  void forced_colour(std::int32_t code, std::int32_t value);
  std::int32_t forced() const { return forced_; }

  void polyline(std::span<const gui::Point> points, std::int32_t colour, std::int32_t type,
                std::int32_t width);
  void fill(std::span<const gui::Point> points, std::int32_t colour, std::int32_t mode);
  void pixel_row(std::int32_t x, std::int32_t y, std::span<const std::int32_t> indices);
  // Draws (or with DRAW false only measures) the characters at the
  // reference point (X, Y) on the baseline; returns the width in pixels.
  std::int32_t text(std::span<const std::int32_t> chars, std::int32_t x, std::int32_t y,
                    std::int32_t colour, std::int32_t font, std::int32_t h, std::int32_t alignment,
                    std::int32_t escapement, bool draw);
  void prepare_font();
  void release_font();

  // A point mapped for lines and fills (TEXT false) or text and pixel rows.
  gui::Point mapped(std::int32_t x, std::int32_t y, bool text) const;

 private:
  void changed(gui::Rect screen_area, gui::Rect memory_area);
  // The window's surface as the layer has it now, or the page.
  gui::Bitmap* screen_target() const;
  struct FontKey {
    std::int32_t font = -1, height = 0, escapement = 0;
  };
  std::vector<gui::Colour> table_;
  std::int32_t forced_ = -1;
  FontKey key_;
  bool font_ready_ = false;
  std::unique_ptr<gui::TextFaces> faces_;
};

// What a driver decides for the interpreter.
class DrawingHost {
 public:
  virtual ~DrawingHost() {}
  // Class 2: a device-window request (the operand block holds it).
  virtual void device_window_request() {}
  // Class 8 sub-code 4 and class 13 sub-code 0: clear (U < 255) or release.
  virtual void clear(std::int32_t u) = 0;
  // A picture begins: make the surfaces ready and the transformation right.
  virtual void picture_begin() = 0;
  // The attribute snapshot was restored.
  virtual void snapshot_restored() {}
  // Colour index of the background in erase mode.
  virtual std::int32_t erase_colour() = 0;
};

class Drawing {
 public:
  enum class Kind { screen, printer };
  Drawing(Kind kind, Primitives& out);

  void set_host(DrawingHost* host) { host_ = host; }
  // Start-up values (character language LANGUAGE).
  void reset(std::int32_t language);
  // Executes the instruction in the operand block.
  void execute();
  // The screen's flush: an open polygon is filled, else the buffered
  // polyline drawn.
  void flush();
  // The printer's flush request: the buffered polyline only.
  void flush_polyline();
  // Width of the characters (one to a word) with the baseline vector B and
  // the up vector U (device pixels); nothing is drawn and no point moves.
  std::int32_t text_extent(std::span<const std::int32_t> chars, float bx, float by, float ux,
                           float uy);
  void compute_transformation();
  // The next line starts a polyline with fresh attributes.
  void forget_polyline_attributes() { poly_colour_ = poly_type_ = -1; }

  // Surface scale and extents, set by the driver.
  float S = 1, Sy = 1, aspect = 1;
  std::int32_t xmax = 0, ymax = 0;
  float metres_per_ndc = 0;  // m / 1000

  std::int32_t max_colour = 1;
  std::int32_t pattern_limit = 0;
  std::int32_t picture_open = 0;
  std::int32_t drawing_mode = 0;
  std::int32_t highlight = 1;
  std::int32_t colour = 1;
  std::int32_t pen_state = 0;
  bool transform_valid = false;
  // Printer: nothing drawn since the page began.
  bool page_empty = true;
  std::int32_t marker_half = 0;
  std::int32_t line_type = 1, line_width = 0;

  // Pattern index limit for a table of MAX colours.
  static std::int32_t pattern_limit_for(std::int32_t max);

 private:
  struct PointF {
    float x = 0, y = 0;
  };
  struct Snapshot {
    PointF current;
    float height_fraction = 0;
    std::int32_t line_type = 1, line_width = 0, colour = 1, marker_half = 0, font = 0, language = 0;
  };

  std::int32_t value_u(std::int32_t w, bool arithmetic) const;
  void position(std::int32_t sub);
  void line_to();
  void marker(std::int32_t type);
  void marker_size(float ndc);
  void text(std::int32_t count);
  std::int32_t lay_out_text(std::span<const std::int32_t> chars, std::int32_t bx, std::int32_t by,
                            std::int32_t ux, std::int32_t uy, bool draw);
  void fill_mode(std::int32_t u);
  void colour_representation();
  void pixel_row();
  void begin_picture(std::int32_t v);
  void end_picture();
  void touch() { page_empty = false; }
  void start_polyline_at_current();

  Kind kind_;
  Primitives& out_;
  DrawingHost* host_ = nullptr;

  PointF np_, cp_, ep_, aux_;
  std::array<float, 4> window_{1, 0.5f, 1, 0.5f}, viewport_{1, 0.5f, 1, 0.5f};
  float xs_ = 1, ys_ = 1, xo_ = 0, yo_ = 0;
  std::int32_t fill_mode_ = 0, fill_high_ = 0;
  std::int32_t language_ = 0, font_ = 0;
  float hj_ = 0, width_fraction_ = 0.7f, height_fraction_ = 0.5f;
  // The polyline being assembled (at most 200 points).
  std::vector<gui::Point> line_;
  // The vertices of the open polygon (all of them).
  std::vector<gui::Point> polygon_;
  std::int32_t poly_colour_ = -1, poly_type_ = -1, poly_width_ = -1;
  gui::Point continuation_;
  float text_angle_ = 0;
  Snapshot snapshot_;
};

}  // namespace blm::gdi
