// Internals of the CGM driver, shared by its source files.
//
// The driver writes one metafile per device in one of three encodings:
// character (2), binary (3) or clear text (4). Every element goes through
// the element writer (encode.cpp), which alone knows the encodings; the
// metafile and picture structure live in drcgmf.cpp and the drawing
// interpreter in interp.cpp.
//
// Invariants:
//  - Bytes of a binary element stay in the buffer until its length is known:
//    a flush never writes past the header of an element still open.
//  - Nothing is written while no picture is open (before initialisation, after
//    END METAFILE and between pictures).
//  - A page control ends the open picture; the next one begins with the next
//    instruction that is not itself a page control or a flush, so a metafile
//    holds exactly the pictures something was sent to.
//  - Values beyond what the metafile descriptor announces (integers and
//    reals of magnitude above 32767) are clamped, never wrapped; the first
//    such value leaves a warning as the pending error.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/drivers/contract.h"
#include "graphics/kernel/state.h"

namespace blm::cgm {

struct Point {
  float x = 0, y = 0;
};

// The writer's bytes collect beyond this size before a new element writes
// them out.
inline constexpr std::size_t kWriteThreshold = std::size_t{1} << 19;

// A user pattern as the kernel defined it, kept so that every picture can
// have it again (a new picture starts with the default pattern table).
struct UserPattern {
  std::int32_t nx = 0, ny = 0;
  std::vector<std::int32_t> cells;
  bool complete = false;
};

struct CgmState {
  // --- output ---------------------------------------------------------------
  std::int32_t encoding = 2;  // 2 character, 3 binary, 4 clear text
  std::int32_t handle = -1;   // descriptor (2, 3) or unit (4)
  std::vector<std::uint8_t> buf;  // bytes 0..used-1 wait to be written
  std::size_t used = 0;
  std::int32_t status = 0;  // pending driver error, answered to control 67
  bool write_failed = false;
  bool initialised = false;
  // Binary element bookkeeping: header position of the open element (-1
  // none), whether its length was given explicitly, and the outer element
  // of a metafile defaults replacement while its inner elements are written.
  std::int64_t header = -1;
  bool length_set = false;
  std::int64_t outer_header = -1;
  bool defaults = false;

  // --- metafile ---------------------------------------------------------------
  std::int32_t metric = 0;
  float width = 1.42f, height = 1.0f;
  std::int32_t vdc_extent = 1;
  float S = 1.0f;
  std::int32_t res_x = 512, res_y = 512;
  float cell_x = 1.0f / 512, cell_y = 1.0f / 512;
  std::int32_t national = 2;
  std::array<std::array<std::int32_t, 3>, 256> colours{};  // the table as last defined
  std::array<std::uint8_t, 256> redefined{};               // differs from the defaults
  std::array<std::int32_t, 3> background{};
  std::int32_t picture_open = 0;
  std::int32_t pictures = 0;
  bool ended = false;

  // --- drawing state ----------------------------------------------------------
  std::array<float, 4> window{1, 0.5f, 1, 0.5f}, viewport{1, 0.5f, 1, 0.5f};
  float ax = 0, bx = 0, ay = 0, by = 0;
  std::int32_t mapping_valid = 0;
  Point np, cp, ep, centre;
  std::vector<Point> pts;  // pending polyline (at most 128) or polygon (any number)
  std::int32_t pen_up = 0;
  std::int32_t polygon = 0;
  // Pending values.
  std::int32_t colour = 1;
  std::int32_t line_code = 1, line_type = 1;
  float line_width = 1.0f;
  float marker_size = 0.003f;
  float text_w = 0.7f, text_h = 0.5f;
  std::int32_t text_set = 2;
  std::int32_t text_font = 1;
  std::int32_t pattern_high = 0, fill_kind = 0;
  // Attribute memory: the value last written of each attribute element.
  std::int32_t IPLTYP = 1, IPLCOL = 1, IMKTYP = 3, IMKCOL = 1, IFONTC = 1, ILANGC = 1,
               ITXCOL = 1, IFAIS = 1, IFACI = 1, IHTCH = 1, IPATT = 1;
  float CLWIDT = 1.0f, CMARSZ = -1.0f;
  float char_height = -1.0f, char_spacing = 0, char_expansion = 1.0f;
  std::array<float, 4> char_orientation{0, 1, 1, 0};
  std::array<std::int32_t, 2> pattern_size{-1, -1};
  // User patterns 3..10 (pattern indices 1..8) and the definition in progress.
  std::array<UserPattern, 11> user{};
  std::int32_t defining = 0;  // pattern number being defined, 0 none
  // Two-colour patterns: the colour pair each design 1..24 was last defined with.
  std::array<std::int32_t, 25> design_pair{};
};

namespace detail {
// The driver's one state record (drcgmf.cpp), reached through state(),
// which inlines: the drawing interpreter asks for it several times a point.
extern CgmState cgm_block;
}  // namespace detail

inline CgmState& state() { return detail::cgm_block; }

// Sets the pending error to CODE unless one is already pending.
void note_error(std::int32_t code);

// One more point of the polyline in hand, with the attributes as written.
inline bool draw_goes_on(const CgmState& s) {
  return s.pen_up == 0 && s.line_code != 2 && s.pts.size() < 128 && !s.pts.empty() && s.IPLCOL == s.colour &&
         s.CLWIDT == s.line_width && s.line_type == s.IPLTYP;
}

// The bulk of any picture, taken before the interpreter: a draw to (X, Y)
// along the open polyline, done as the interpreter would do it. False, with
// nothing done, for anything else.
inline bool quick_draw_to(float x, float y, CgmState& s) {
  if (s.picture_open == 0 || s.polygon != 0 || !draw_goes_on(s)) return false;
  // The point goes from a register everywhere: read back from the state
  // it would wait for its own store.
  const Point p{s.ax * x + s.bx, s.ay * y + s.by};
  s.pts.push_back(p);
  s.np = p;
  s.cp = p;
  return true;
}
// quick_draw_to for the K points P[0..K-1] (K at least 1, no more than the
// polyline has room for), when draw_goes_on holds and a picture is open
// without a polygon.
inline void quick_draws_to(const DrawPoint* p, std::size_t k, CgmState& s) {
  const float ax = s.ax, bx = s.bx, ay = s.ay, by = s.by;
  const std::size_t base = s.pts.size();
  s.pts.resize(base + k);
  Point* out = s.pts.data() + base;
  for (std::size_t i = 0; i < k; ++i) out[i] = {ax * p[i].x + bx, ay * p[i].y + by};
  s.np = out[k - 1];
  s.cp = out[k - 1];
}
inline bool quick_draw(const OperandBlock& op, CgmState& s) {
  return op.word[1] == 5 + 16 * 3 && quick_draw_to(op.real(2), op.real(3), s);
}

// --- element writer (encode.cpp) ---------------------------------------------
void begin(std::int32_t cls, std::int32_t id);
void end();
void integer(std::int32_t v);
void integers(std::span<const std::int32_t> v);
void index(std::int32_t v);
void enumerated(std::int32_t v, std::string_view keyword);
void real(float v);
void point(Point p);
// The points of POLYLINE and POLYGON: the character encoding writes every
// point after the first as the step from the one before.
void point_list(std::span<const Point> p);
void colour(std::int32_t r, std::int32_t g, std::int32_t b);
void string(std::string_view chars);
void explicit_length(std::int32_t length);
// The scale factor of SCALING MODE: a 32-bit floating-point value in the
// binary encoding, a real in the others.
void scale_factor(float v);
// Writes what the buffer holds (never an unfinished binary element).
void flush();
// Bytes waiting in the buffer.
std::size_t buffered();
// Resets the writer for ENCODING.
void reset_writer(std::int32_t encoding);

// --- metafile and pictures (drcgmf.cpp) -----------------------------------------
// Page control: ends the open picture; VALUE 255 then ends the metafile.
void picture_start(std::int32_t value);
// Begins the next picture.
void picture_begin();

// --- drawing interpreter (interp.cpp) ---------------------------------------------
void reset_drawing();
void reset_attribute_memory();
void recompute_mapping();
void execute();
// A draw to (X, Y) as the interpreter takes the instruction.
void draw_to(float x, float y);
// Writes the pending polyline (outside a polygon).
void write_pending();
// Writes the user patterns that the new picture has lost.
void restore_user_patterns();
// COLOUR TABLE of the entries FIRST..LAST as the table holds them.
void write_colour_table(std::int32_t first, std::int32_t last);

}  // namespace blm::cgm
