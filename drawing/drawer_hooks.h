// The model drawers as the display commands call them: selection marks,
// the marked nodes' box, the element loop and its options, node symbols,
// element labels, origin and local axes, the element drawing of PLOT, the
// load drawers and the pickable segments. The commands reach them through
// this one table, so that their tests can put recorders in and see what a
// command asks of the drawers; the defaults are the drawers themselves.
//
// A drawing transformation is 3 x 4 by columns, applied to (x, y, z, 1).
#pragma once

#include <array>
#include <cstdint>

namespace blm {

using DrawMatrix = std::array<float, 12>;

// The unit drawing transformation: unit 3 x 3, no translation.
constexpr DrawMatrix kUnitTransform = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

struct DrawerHooks {
  // Kind 1: element marks from node marks; kind 2: node marks from element
  // marks (tag digits and values of nodes and elements).
  void (*SNODEL)(std::int32_t kind, std::int32_t node_digit, std::int32_t node_value,
                 std::int32_t element_digit, std::int32_t element_value) = nullptr;
  // Box (low x, y, z, high x, y, z) of the nodes whose tag DIGIT is VALUE
  // (all nodes for a digit below 1); zeros when none.
  void (*NODBOX)(std::int32_t digit, std::int32_t value, std::array<float, 6>& box) = nullptr;

  // Drawing options, the drawing transformation and the element loop.
  void (*DWEINI)(float tol1, float tol2, float tol3) = nullptr;
  void (*DWESIN)(std::int32_t option, std::int32_t value) = nullptr;
  void (*DWESRE)(std::int32_t option, float value) = nullptr;
  void (*DWETRN)(const DrawMatrix& t) = nullptr;
  void (*DWEALL)() = nullptr;

  // Node symbols, boundary symbols and node numbers (DWNNSY: one item
  // segment per node in COLOUR).
  void (*DRWNSY)(const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t symbols,
                 float symbol_size, std::int32_t boundary, float boundary_size,
                 std::int32_t numbers, float number_size, std::int32_t key1, std::int32_t key2,
                 std::int32_t coordinates) = nullptr;
  void (*DWNNSY)(const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t symbols,
                 float symbol_size, std::int32_t boundary, float boundary_size,
                 std::int32_t numbers, float number_size, std::int32_t key1, std::int32_t key2,
                 std::int32_t coordinates, std::int32_t colour) = nullptr;
  // Element, section and material numbers at the element centroids.
  void (*DRWESY)(const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t numbers,
                 float number_size, std::int32_t sections, float section_size,
                 std::int32_t materials, float material_size, std::int32_t coordinates) = nullptr;
  void (*DRWORI)(std::int32_t mode, float size) = nullptr;
  void (*DRWLOC)(const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t axis,
                 float size, float tolerance) = nullptr;
  // The element drawing of PLOT.
  void (*DRWSEL)(const DrawMatrix& t, std::int32_t digit, std::int32_t value, float shrink,
                 std::int32_t line_mode, std::int32_t polygon_style, std::int32_t line_colour,
                 std::int32_t fill_colour, std::int32_t fill_mode, std::int32_t coordinates,
                 float symbol_size) = nullptr;

  // Loads: the magnitude of a node's summed load, a node's loads drawn
  // (mode 1 value labels, 2 arrows), the largest element load of a kind,
  // one element's loads drawn.
  void (*NLDMAG)(std::int32_t node, std::int32_t kind, std::int32_t load_case, std::int32_t unused,
                 float& magnitude) = nullptr;
  void (*NLDPIC)(std::int32_t node, std::int32_t mode, std::int32_t kind, std::int32_t load_case,
                 float largest, float arrow, std::int32_t precision, std::int32_t format) = nullptr;
  void (*ELDMAX)(std::int32_t element, std::int32_t kind, std::int32_t load_case,
                 std::int32_t unused, float& largest) = nullptr;
  void (*DRWELD)(std::int32_t element, std::int32_t drawing, std::int32_t kind,
                 std::int32_t load_case, float largest, float arrow, float shrink,
                 float eccentricity_scale, std::int32_t eccentricities, std::int32_t unused,
                 std::int32_t precision, std::int32_t format, float tolerance) = nullptr;

  // Pickable segments: one open per item; segment option for every pick
  // segment of the picture.
  void (*OPNSEG)() = nullptr;
  void (*CLSSEG)() = nullptr;
  void (*PCKOPT)(std::int32_t option) = nullptr;
};

// The drawers in force; every member is always callable.
const DrawerHooks& drawers();
// Takes the non-null members of HOOKS.
void install_drawer_hooks(const DrawerHooks& hooks);
// Back to the drawers themselves (for tests).
void reset_drawer_hooks();

}  // namespace blm
