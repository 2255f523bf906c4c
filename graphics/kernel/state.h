// The graphics kernel's common state block: everything the kernel keeps
// between calls, in one structure that lives for the whole run.
//
// Invariants:
//  - GDEFLT() gives every item its start-up value; nothing else
//    re-initialises the block. Each group below has one owner (the file named
//    beside it) that writes it; other files only read it.
//  - The operand block, reply block and instruction register hold only the
//    request being sent: the sender fills them right before the send and
//    reads the answers right after it.
//  - Reply block real r is operand word 80 + r: no request uses both at once.
//  - 32-bit items stay 32-bit (std::int32_t, float), as the instruction
//    stream and the drivers read them word by word.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/drivers/contract.h"
#include "graphics/kernel/segments/hittest.h"
#include "graphics/kernel/segments/segstate.h"

namespace blm {

// --- instruction areas (instr.cpp) ------------------------------------------

// The current output instruction: reply status, word count and words 1..120
// (word 1 the instruction word). Words 1..80 also carry the integer data of
// control requests 65, 70, 72 and 73; words 81..120 are the reply block.
struct OperandBlock {
  static constexpr int kWords = 120;
  std::int32_t status = 0;
  std::int32_t count = 0;
  std::array<std::int32_t, kWords + 1> word{};  // word[0] is not used

  float real(int i) const { return std::bit_cast<float>(word[i]); }
  void set_real(int i, float v) { word[i] = std::bit_cast<std::int32_t>(v); }
  // Reply block real r (1..40).
  float reply(int r) const { return real(80 + r); }
  void set_reply(int r, float v) { set_real(80 + r, v); }
};

// The current control request: control word C = count * 256 + code and the
// parameter words P1..P16 (integers, or reals where the request says so).
struct InstructionRegister {
  std::int32_t control = 0;
  std::array<std::int32_t, 17> p{};  // p[0] is not used

  float preal(int i) const { return std::bit_cast<float>(p[i]); }
  void set_preal(int i, float v) { p[i] = std::bit_cast<std::int32_t>(v); }
  // The control code 64..127 that drivers act on.
  std::int32_t code() const { return (control & 63) + 64; }
};

// Draws held back for a driver with a draw entry (contract.h): the kernel
// hands them over in one call before anything else reaches a driver, and
// when the batch is full. Each keeps the call and routine numbers it was
// drawn under, so that a failure is reported as it would have been then.
struct DrawBatch {
  static constexpr int kPoints = 256;
  std::int32_t n = 0;
  std::int32_t driver = 0, slot = 0, code = 0;  // the device they were drawn on
  bool handing_over = false;
  // The draw road: set to the line mode by LINE and LINE3 when they held a
  // draw back, so that the next draw in that mode may add its draw to this
  // batch without checking again what did not change: started, a segment
  // open, the batch the current device's, nothing recorded, no move pending,
  // no hidden lines, and the last point at w = 1 and, with clipping on,
  // inside the window. Every routine's entry check, every hand-over, the
  // line pipeline past a plain draw and the hidden-line module's switches of
  // hidden lines and clipping close it (a draw the window cut that ends
  // inside, held back, opens it again); only the transformation, clipping
  // and the window at the new point are read on every draw. A debug build
  // asserts all of it on the road. 64 bits wide, so that no line mode passed
  // in is ever kNoRoad.
  static constexpr std::uint64_t kNoRoad = ~std::uint64_t{0};
  std::uint64_t road_mode = kNoRoad;
  void close_road() { road_mode = kNoRoad; }
  std::array<DrawPoint, kPoints> point{};
  std::array<std::int32_t, kPoints> call{}, routine{};
};

// --- errors (errors.cpp) ----------------------------------------------------

struct ErrorBlock {
  std::int32_t number = 0;
  std::int32_t routine = 0;
  std::int32_t argument = 0;
  std::int32_t severity = 0;
  std::int32_t call = 0;
  std::int32_t value = 0;
  std::int32_t version = 9408;
};

struct ErrorState {
  ErrorBlock block;
  std::int32_t message_level = 0;          // 0 short block, 1 long form
  std::array<std::int32_t, 201> occurrences{};  // per error number 0..200
  ErrorBlock last_special{};               // last error 23, 91, 92, 93 or 96
  // Set by a caller that has already made the state consistent (argument
  // clamped, device refused): the display then keeps the run going.
  bool recoverable = false;
};

// --- devices (devices.cpp) --------------------------------------------------

struct SlotRecord {
  std::int32_t driver = 0;         // driver number, 0 = slot free
  std::int32_t storage_kind = 0;   // segment-storage kind (P4 of control 64)
  std::int32_t cap1 = 0;           // first capability word
  std::int32_t cap2 = 0;           // second capability word
  std::int32_t max_pattern = 0;    // highest device pattern index
  std::int32_t max_hatch = 0;      // highest device hatch index
  std::int32_t device_window = 0;  // current device window
  std::array<std::int32_t, 11> hatch_defined{};    // indices 3..10
  std::array<std::int32_t, 11> pattern_defined{};  // indices 3..10
  std::int32_t driver_error_reported = 0;          // error 23 shown for this device
};

struct DeviceState {
  static constexpr int kDrivers = 64;
  static constexpr int kSlots = 4;
  std::int32_t current_driver = 0;
  std::int32_t current_code = -1;
  std::int32_t current_slot = 0;  // 1..4; 0 none; -1 none and error 4 reported
  std::array<SlotRecord, kSlots + 1> slot{};  // slot[0] is not used
  std::int32_t background_code = -1;
  std::int32_t driver_count = kDrivers;
  std::array<std::int32_t, kDrivers + 1> driver_code{};  // driver_code[0] is not used
};

// --- device option store (options.cpp) --------------------------------------

struct DeviceOptions {
  std::array<std::int32_t, 21> ints{};  // 1..20
  std::array<float, 21> reals{};        // 1..20
  std::array<std::array<char, 40>, 11> texts{};  // 1..10, blank-filled
  std::array<std::int32_t, 11> lengths{};        // 0 = not set
  std::array<bool, 11> cut{};                    // longer than its 40 characters
  // The whole name DEVFIL gave a driver that opens its file itself: text
  // option 1 keeps only 40 characters of it.
  std::string file;
};

// --- coordinate state (geometry/transform.cpp) -------------------------------

using Matrix4 = std::array<float, 16>;  // by columns: row r, column c at 4c + r

struct Geometry {
  std::int32_t window_dim = 0;
  std::array<float, 6> wbound{0, 1, 0, 1, 0, 1};     // xmin, xmax, ymin, ymax, zmin, zmax
  std::array<float, 6> window{1, 0.5f, 1, 0.5f, 1, 0.5f};  // range, centre per axis
  std::int32_t viewport_dim = 0;
  std::array<float, 6> viewport{1, 0.5f, 1, 0.5f, 1, 0.5f};
  float tolerance = 1e-6f;
  alignas(16) Matrix4 m{};  // aligned: the line pipeline reads it in lanes
  std::int32_t active = 0;
  static constexpr int kStack = 10;
  std::int32_t depth = 0;
  std::array<Matrix4, kStack + 1> stack{};
  std::array<std::int32_t, kStack + 1> stack_active{};
  Matrix4 inverse{};  // cache of the last WINUSR with IREC 1
  Matrix4 work{};     // work matrix composed by TRNCMP
};

// --- line pipeline (geometry/lines.cpp) --------------------------------------

struct LineState {
  std::array<float, 3> current{};            // current point, user coordinates
  std::array<float, 4> last{0, 0, 0, 1};     // last point, window coordinates, undivided
  std::int32_t pending_move = 1;
  std::int32_t last_mode = 1;
  std::int32_t clipping = 0;
  // Work record.
  std::array<float, 4> wp{};                 // work point
  std::int32_t mode = 0;
  std::int32_t relative = 0;
  std::int32_t two_d = 0;
  std::array<float, 3> s{}, e{};             // segment after division by w
  std::int32_t clip_code = 0;
};

// --- colour and line width (attributes/colour.cpp) ---------------------------

struct ColourState {
  std::int32_t index = 1;
  std::int32_t width = 10;
};

// --- text attributes (attributes/text.cpp) ----------------------------------

struct TextState {
  std::int32_t escape = 42;
  float w = 0.0125f, h = 0.025f;
  std::int32_t size_set = 0;
  float a = 0.7f, b = 0.5f;
  float rotation = 0, sin = 0, cos = 1;
  float shear = 0;
  float hj = 0, vj = 0;
  std::int32_t software = 1;
  std::int32_t language = 2, language_eff = 2;
  std::int32_t font = 0, font_eff = 0;
  std::int32_t sizes_flag = 0, just_flag = 0, langfont_flag = 0;
};

// --- polygons, hatches and patterns (fill/) ---------------------------------

struct Pattern {
  std::int32_t width = 0, height = 0;
  std::array<std::int32_t, 257> cell{};  // cell[1..256], row by row from the top
};

// One stage of the reentrant polygon clipper.
struct ClipStage {
  bool has = false;
  std::array<float, 4> first{}, prev{};
  bool first_out = false, prev_out = false;
};

struct FillState {
  std::int32_t interior_type = 0;
  std::int32_t hatch_mode = 1;
  float pattern_x = 0.01f, pattern_y = 0.01f;
  float hatch_spacing = 0.01f;
  float ref_x = 0, ref_y = 0;
  std::int32_t edge_colour = -1;
  std::int32_t fill_index = 0;
  std::array<float, 11> hatch_angle{};  // indices 3..10
  std::array<Pattern, 11> pattern{};    // indices 3..10
  Matrix4 plane{};                      // plane frame of POLPLN
  Matrix4 raster_to_plane{};
  bool plane_valid = false;  // the plane frame applies to the polygon in hand
  // Polygon arrays: the collected polygon (user coordinates) and the clipped
  // one (window coordinates, the first point repeated at the end). Clipping
  // can add vertices, so the clipped set has room for twice the largest
  // polygon.
  static constexpr int kMaxVertices = 10000;
  static constexpr int kClipRoom = 2 * kMaxVertices + 8;
  std::vector<float> cx, cy, cz;  // collected
  std::vector<float> kx, ky, kz;  // clipped
  std::int32_t clipped = 0;
  std::array<ClipStage, 7> stage{};  // stages 1..6
  std::int32_t outputs = 0;
  std::array<float, 3> first_output{};
};

// --- segments, picture buffers and the segment store --------------------------

struct SegmentState {
  std::int32_t retain = 0;
  std::int32_t detectable = 1;
  std::int32_t insert_colour = 0;
  std::int32_t name_depth = 0;
  // Picture buffers.
  std::int32_t buffer_system = 0;  // 0 none, 1 user arrays, 2 allocated
  std::int32_t storage_mode = 0;   // 0 nowhere, 1 picture buffer, 2 library file
  std::int32_t chain_head = 0;     // handle of the current picture buffer
  std::int32_t current_area = 0;
  std::int32_t open_record = 0;
  // Segment-store switches.
  std::int32_t record = 0;
  std::int32_t draw_while_recording = 1;
  std::int32_t record_and_send = 0;
  std::int32_t background = 0;
  std::int32_t background_viewport = 0;
};

// --- input tools (input/tools.cpp) -----------------------------------------

struct InputToolState {
  std::int32_t last_window = 0;               // device window of the last tool read
  std::array<std::int32_t, 2> one_tool{0, -1};  // the list REQLOC waits on
  std::int32_t last_wait = 0;                 // result of the last wait (as INWAIT's)
};

// --- memory blocks of the system services (sysmem.cpp) -----------------------

struct MemoryBlock {
  std::int32_t base = 0;  // handle: address of word 1
  std::vector<std::int32_t> words;
};

struct WordSpace {
  std::vector<MemoryBlock> blocks;  // ascending base
};

// --- the whole block --------------------------------------------------------

struct GraxState {
  std::int32_t started = 0;
  std::array<std::int32_t, 9> first_use{};  // [0] input tools, [1] hidden-line module
  std::int32_t open_segment = 0;
  std::int32_t segment_flag = -1;  // -1 none since start/end, 0 open, 1 error 8 or 1 reported
  std::array<std::int32_t, 128> char_code{};
  std::int32_t hidden = 0;  // hidden processing flag

  ErrorState err;
  DeviceState dev;
  OperandBlock op;
  InstructionRegister ir;
  DrawBatch batch;
  DeviceOptions opt;
  Geometry geo;
  LineState line;
  ColourState colour;
  TextState text;
  FillState fill;
  SegmentState seg;
  InputToolState input;
  hit::HitTest hit;  // the pick in progress (segments/hittest.cpp)
  WordSpace mem;
  BufferWork buf;
  StoreState store;
  ReplayState replay;
  LibraryState lib;
};

namespace detail {
// The library's one state block (entry.cpp); callers go through grax_state(),
// which inlines, since the line pipeline reaches it several times a point.
extern GraxState grax_block;
}  // namespace detail

inline GraxState& grax_state() { return detail::grax_block; }

}  // namespace blm
