// The picture module's one state block: device slots, views, zoom, colours,
// drawing and symbol state, the window layout table and the small services,
// all in one structure that lives for the whole run.
//
// Invariants:
//  - PICINI resets the whole block and fills it once; afterwards each group
//    below is written only by the file named beside it.
//  - At most one device slot is current (state 2 or 3), and the current slot
//    index names it once the device has been opened (0 before).
//  - Slot 0 of the device table stands for "no device": its colour count is
//    the colour allocation mark and its interaction flag the default (1).
//  - Matrices are 4 x 4 by columns: element (r, c), counted from 1, is at
//    index 4 (c - 1) + (r - 1).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "control/main/program_seam.h"
#include "picture/window_state.h"

namespace blm {

using PicMatrix = std::array<float, 16>;

// Element (R, C), counted from 1, of a 4 x 4 matrix by columns.
constexpr float& at(PicMatrix& m, int r, int c) { return m[static_cast<std::size_t>(4 * (c - 1) + r - 1)]; }
constexpr float at(const PicMatrix& m, int r, int c) {
  return m[static_cast<std::size_t>(4 * (c - 1) + r - 1)];
}

// --- devices (devices.cpp) ------------------------------------------------------

enum SlotState : std::int32_t { kFree = 0, kOpen = 1, kCurrentNotOpen = 2, kCurrentOpen = 3 };

struct DeviceSlot {
  std::int32_t code = -1;
  std::int32_t state = kFree;
  std::int32_t colour_type = 0;
  std::int32_t colour_count = 0;  // highest device colour index that may be allocated
  std::int32_t interaction = 0;   // 1: retained, pickable segments
};

struct DeviceName {
  std::int32_t code = 0;
  std::string_view name;
};

// The built-in table; a blank name is never offered. The first query keeps
// only the entries whose driver the kernel has, moved down in their group.
struct DeviceTable {
  std::array<DeviceName, 2> display{{{72, "WINDOWS"}, {1, "DUMMY"}}};
  std::array<DeviceName, 9> hardcopy{{{13, "KUVRA-NEUTRAL"},
                                      {90, "POSTSCRIPT"},
                                      {80, "HPGL-7550"},
                                      {6, "WINDOWS-PRINTER"},
                                      {93, "HPGL-2"},
                                      {87, "LN03-PLUS"},
                                      {235, ""},
                                      {335, "CGM-BINARY"},
                                      {435, ""}}};
  std::int32_t filtered = 0;
  std::int32_t display_count = 0, hardcopy_count = 0;
  std::int32_t display_default = 0, hardcopy_default = 0;
};

// --- views (views.cpp) -------------------------------------------------------------

struct ViewSlot {
  std::array<float, 3> eye{};
  float scale = 1.0f;
  std::array<float, 24> edges{};       // left, top, right, bottom: two 3-D points each
  std::array<float, 4> scale_record{};  // model centre x, y, z; reference length
  PicMatrix complete{};
  std::array<float, 6> window{};  // x1, y1, z1, x2, y2, z2
  PicMatrix axono{};
  std::array<float, 3> current{};
  std::int32_t active = 0, selected = 0, unzoomed = 0;
};

// --- window layout table (layout.cpp) ------------------------------------------------

struct LayoutWindow {
  std::int32_t defined = 0;
  std::int32_t container = 0, reference = 0, anchor = 0, ref_corner = 0;
  std::int32_t colour = 0, unit = 0, wmode = 0, hmode = 0;
  std::int32_t width = 0, height = 0, xoff = 0, yoff = 0;
  std::int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // computed, raster steps of the container
};

// --- colours (colours.cpp) -----------------------------------------------------------

struct ColourEntry {
  std::int32_t kind = 0;
  float hue = 0, lightness = 0, saturation = 0;
  std::array<char, 16> name{};
  std::int32_t shade = 0;
};

// --- symbols (symbols.cpp) -----------------------------------------------------------

struct SymbolSlot {
  float size = 0;
  std::array<float, 6> frame{};  // u, v, origin
  std::array<float, 3> pen{};
  std::array<float, 3> end{};    // projected end point or direction
};

struct SymbolState {
  std::int32_t started = 0, sized = 0, directed = 0, ended = 0, drawn = 0;
  std::array<SymbolSlot, 11> slot{};  // slot[0] is not used
};

// --- pick classes, pick lists, pick names (picking.cpp) ----------------------------

struct PickClass {
  std::int32_t id = 0;
  std::int32_t state = 0;
  std::array<char, 20> name{};
  std::int32_t colour = 0;
  std::int32_t kind = 0;
  std::int32_t selectable = 0;
};

struct PickList {
  std::array<char, 8> name{};
  std::int32_t table = 0;  // in-memory table of 8-character names
  std::int32_t count = 0;
  std::int32_t window_state = 0;
  std::int32_t class_id = 0;
};

struct PickingState {
  static constexpr int kClasses = 10;
  static constexpr int kLists = 2;
  std::int32_t class_count = 0;
  std::int32_t saved_class_count = 0;
  std::array<PickClass, kClasses + 1> cls{};  // cls[0] is not used
  std::array<PickList, kLists + 1> list{};    // list[0] is not used
  // Extra name levels open (0 or 1) and the standing names of the last item
  // begun by PBNAMN.
  std::int32_t open_levels = 0;
  std::array<std::int32_t, 2> standing{};
  std::int32_t standing_class = 0;
  // The item segment between HILBGN and HILEND.
  std::int32_t item_segment = 0;
  std::int32_t item_colour = 0;
  std::int32_t item_serial = 0;
  // The open item segment is stored by the device itself, not copied in
  // from the memory device.
  bool item_kept = false;
  // Corner of the last boxed label (0 bottom left .. 3 top left).
  std::int32_t box_corner = 0;
  // Output-control value given to the pickable segments below option_done.
  std::int32_t option_value = -1;
  std::int32_t option_done = 100;
};

// --- the whole block ---------------------------------------------------------------

struct PictureState {
  static constexpr int kSlots = 10;
  static constexpr int kLayoutWindows = 30;
  static constexpr int kColours = 100;
  static constexpr int kMapSize = 128;

  // Parameter block and flags (setup.cpp).
  PictureParameters params{};
  std::int32_t hidden = 0;
  std::int32_t presentation = 0;
  std::int32_t picture_kind = 1;
  std::int32_t update_switch = 0;
  std::array<std::int32_t, 10> line_styles{};
  std::array<std::int32_t, 5> control_chars{};  // line feed, backspace, delete, return, tab
  std::int32_t interaction_on = 0;
  std::array<std::int32_t, 2> menu_rows{};
  float length_tol_factor = 0.001f, point_tol_factor = 1e-8f;
  float length_tol = 0.001f, point_tol = 1e-8f;
  std::int32_t hardcopy_colour = 0;
  std::int32_t orientation = 1;  // 1 portrait, 0 landscape
  std::int32_t paper_width = 210, paper_height = 297;
  std::array<char, 28> title{};
  std::int32_t title_length = 0;
  std::int32_t escape = '@';
  // The open plot file's name, and the output file that a plot file the
  // program writes on a unit is made as (-1 none).
  std::string plot_file_name;
  std::int32_t plot_output = -1;
  std::int32_t pick_lists = 0;
  std::array<std::int32_t, 3> panel_frame_colours{};
  std::int32_t panel_text_colour = 0, panel_dim_colour = 0;
  std::int32_t font = 0;
  std::array<char, 16> selection_text{};
  std::int32_t selection_state = 0;
  std::int32_t pending_delivery = 0;

  // Devices (devices.cpp).
  DeviceTable names{};
  std::array<DeviceSlot, 5> slot{};  // slot[0]: no device
  std::int32_t current = 0;
  std::int32_t input_tools = 0;
  float char_factor = 1.0f;
  std::array<std::int32_t, 4> display_rect{};  // left, right, bottom, top
  std::int32_t pending_resize = 0;
  std::array<char, 10> window_handle{}, instance_handle{};

  // Window layout table (layout.cpp).
  std::int32_t layout_count = 0;
  std::array<LayoutWindow, kLayoutWindows + 1> layout{};  // layout[0] is not used

  // Colours (colours.cpp).
  std::int32_t colour_count = 0;
  std::array<ColourEntry, kColours + 1> colours{};  // colours[0] is not used
  std::array<std::int32_t, kMapSize> device_index{};
  std::int32_t last_allocated = 0;
  std::int32_t value_colour_count = 0;
  std::array<std::int32_t, 19> value_colours{};
  std::array<float, 19> value_limits{};
  std::int32_t prompt_entry = 1, prompt_shade = 1;  // defaults kept between colour prompts

  // Views (views.cpp).
  std::int32_t views = 1;
  std::array<ViewSlot, kSlots + 1> view{};  // view[0] is not used
  std::int32_t develop = 0;
  std::int32_t zoom_in_force = 0;
  float device_scale = 1.0f;
  std::array<float, 3> default_eye{};

  // Zoom (zoom.cpp).
  std::int32_t zoom_path = 0;

  // Drawing primitives (primitives.cpp).
  std::int32_t drawing_slot = 1;
  std::int32_t projection_slot = 1;
  std::array<float, 2> char_size{};
  std::array<float, 2> ratios{};
  std::int32_t extent_empty = 1;
  std::array<float, 3> extent_min{}, extent_max{};

  // Symbols (symbols.cpp).
  SymbolState symbol{};

  // Item extents, registry, segments, sizes (services.cpp).
  std::int32_t extent_table = 0;
  std::array<std::int32_t, 2> extent_key{};
  std::array<float, 3> recorded_max{}, recorded_min{};
  std::int32_t recorded_empty = 1;
  std::int32_t recording = 0;
  // Names are counted within the segment they are given in (names_segment).
  std::int32_t registry_records = 0, registry_names = 0, names_segment = 0;
  std::int32_t registry_record = 0, registry_segment = 0;
  std::int32_t item_key_table = 0, name_table = 0, record_table = 0;
  std::int32_t next_segment = 100;
  std::int32_t pick_mode = 1;
  std::int32_t pick_buffer = 0;
  // The picture buffer made at start-up: every segment a device stores
  // lands in a buffer, so a segment never begins without one.
  std::int32_t picture_buffer = 0;
  float panel_char = 0, corner_char = 0;
  std::array<float, 6> corner_x{}, corner_y{};

  // Pick classes, pick lists, pick names, item segments (picking.cpp).
  PickingState picking{};

  // Picture cycle (cycle.cpp).
  std::array<std::int32_t, 2> hidden_pass{};

  // The picture window's interaction (window_state.h).
  WindowState window{};
};

PictureState& picture_state();

}  // namespace blm
