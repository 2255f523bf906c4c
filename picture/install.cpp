// The picture module in the seams of program control, the modelling
// commands and the jacket commands. Where a seam hands its arguments in
// another form than the routine takes them, a small adapter sits between.
#include "picture/install.h"

#include <array>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/program_seam.h"
#include "exchange/upper_seam.h"
#include "jacket/upper_seam.h"
#include "modelling/upper_seam.h"
#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/hardcopy.h"
#include "picture/kernel_port.h"
#include "picture/picking.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/views.h"
#include "picture/window_install.h"

namespace blm {

namespace {

std::int32_t display_default();

// The memory device (type 0) only keeps copies of item segments; as the
// display it would store every picture drawn. A display device read from
// outside (the control values, a model file) that is the memory device is
// replaced by the default display.
std::int32_t display_device(std::int32_t code) {
  return code % 100 == 0 ? display_default() : code;
}

void start(std::int32_t device, std::span<const float> eyes, std::span<const std::int32_t> ints,
           std::span<const std::int32_t> styles, std::int32_t up_axis, std::span<const float> reals,
           std::int32_t views) {
  const std::array<std::int32_t, 4> axes = {up_axis, up_axis, up_axis, up_axis};
  PICINI(display_device(device), eyes, ints, styles, std::span<const std::int32_t>(axes).first(4),
         reals, views);
}

void restore_device(std::int32_t code) { ACTDEV(display_device(code)); }

void start_views(std::span<const float> eyes, std::int32_t up_axis, std::int32_t views) {
  const std::array<std::int32_t, 4> axes = {up_axis, up_axis, up_axis, up_axis};
  VIEINI(eyes, axes, views);
}

// The default display device: the first display device whose driver the
// graphics kernel has.
std::int32_t display_default() {
  std::vector<std::string> name = {std::string(20, ' ')};
  std::vector<std::int32_t> code = {0};
  std::int32_t count = 0;
  std::int32_t result = 0;
  DEVLST("DISPLAY-DEFAULT", name, code, 1, count, result);
  return code[0];
}

// Program control takes status 0 as "answered": a list always is (its count
// says how much), a default or a name when it was found.
void device_lists(std::string_view inquiry, std::span<std::string> names,
                  std::span<std::int32_t> codes, std::int32_t max, std::int32_t& count,
                  std::int32_t& status) {
  std::int32_t result = 0;
  DEVLST(inquiry, names, codes, max, count, result);
  const bool list = inquiry.starts_with("DISPLAY-LIST") || inquiry.starts_with("HARDCOPY-LIST");
  status = (list && result != -99) || result > 0 ? 0 : result;
}

// Program control offers lists whose room is their size.
void size_names(std::span<std::string> names, std::int32_t& count, std::int32_t& deflt) {
  RVISIZ(names, count, deflt, static_cast<std::int32_t>(names.size()));
}
void orientation_names(std::span<std::string> names, std::int32_t& count, std::int32_t& deflt) {
  RVIORI(names, count, deflt, static_cast<std::int32_t>(names.size()));
}

void view_window(std::int32_t view, std::span<float, 6> window) {
  const ViewSlot& v = view_slot(view, "VIEWIN");
  std::copy(v.window.begin(), v.window.end(), window.begin());
}

void set_view_centre(std::int32_t view, std::span<const float, 3> centre, float size) {
  view_slot(view, "VIECEN").scale_record = {centre[0], centre[1], centre[2], size};
}

// The jacket names an item by one number.
void names_of_item(std::int32_t cls, std::int32_t item, std::int32_t number, std::int32_t count) {
  const std::array<std::int32_t, 1> words = {number};
  PBNAMN(cls, item, words, count);
}
void names_after_open(std::int32_t cls, std::int32_t item, std::int32_t number, std::int32_t count) {
  const std::array<std::int32_t, 1> words = {number};
  PBNAMC(cls, item, words, count);
}

void text_extent(std::string_view text, float& extent, float& lines) {
  std::int32_t n = 1;
  grax().DATCXC(text, extent, n);
  lines = static_cast<float>(n);
}

void modelling_selection(std::int32_t flag, std::string_view prefix, std::string_view trailer) {
  SELMOD(flag, prefix, trailer);
}

void pick_class(std::int32_t id, std::string_view name, std::int32_t colour, std::int32_t kind) {
  PCKCLS(id, name, colour, kind);
}

void pick_list(std::string_view list, std::int32_t unused, std::int32_t cls) { PLSDEF(list, unused, cls); }

void box(float extent, std::int32_t lines, std::int32_t fill, std::int32_t frame, std::int32_t corner,
         float x, float y) {
  DRWBOX(extent, lines, fill, frame, corner, x, y);
}

}  // namespace

void install_picture() {
  install_picture_window();
  ProgramSeam program;
  program.PICINI = start;
  program.params = picture_parameters;
  program.RELDEV = RELDEV;
  program.PICFLG = PICFLG;
  program.SETPKD = SETPKD;
  program.IGDEV = IGDEV;
  program.ACTDEV = restore_device;
  program.DEVLST = device_lists;
  program.DEFEYE = DEFEYE;
  program.VIEINI = start_views;
  program.picture_ident = PICIDN;
  program.HCPCOL = HCPCOL;
  program.PAPSET = PAPSET;
  program.RVISIZ = size_names;
  program.RVIORI = orientation_names;
  program.PCKSTA = PCKSTA;
  program.PCKCLS = pick_class;
  program.PLSDEF = pick_list;
  program.PLSADD = PLSADD;
  install_program_seam(program);
  set_display_default_hook(display_default);

  UpperSeam modelling;
  modelling.SETPKD = SETPKD;
  modelling.GETIPP = GETIPP;
  modelling.GETRPP = GETRPP;
  modelling.SELMOD = modelling_selection;
  modelling.PLSADD = PLSADD;
  modelling.PLSDEL = PLSDEL;
  modelling.IPCKON = IPCKON;
  install_upper_seam(modelling);

  JacketUpperSeam jacket;
  jacket.MOVDRW = MOVDRW;
  jacket.SETCOL = SETCOL;
  jacket.SETCHS = SETCHS;
  jacket.CMPSCL = CMPSCL;
  jacket.VPTTRN = VPTTRN;
  jacket.view_window = view_window;
  jacket.set_view_centre = set_view_centre;
  jacket.OPNSEG = OPNSEG;
  jacket.CLSSEG = CLSSEG;
  jacket.HILBGN = HILBGN;
  jacket.HILEND = HILEND;
  jacket.PBNAMN = names_of_item;
  jacket.PBNAMC = names_after_open;
  jacket.PBNEND = PBNEND;
  jacket.PCKOPT = PCKOPT;
  jacket.DRWBOX = box;
  jacket.FPTPID = FPTPID;
  jacket.BGNTRN = [] { grax().BGNTRN(); };
  jacket.ENDTRN = [] { grax().ENDTRN(); };
  jacket.IDEN = [] { grax().IDEN(); };
  jacket.LINWID = [](float width) { grax().LINWID(width); };
  jacket.CJUST = [](float h, float v) { grax().CJUST(h, v); };
  jacket.CHARC = [](std::string_view text) { grax().CHARC(text); };
  jacket.DATCXC = text_extent;
  install_jacket_upper_seam(jacket);

  // READ empties the pick list of sets and fills it with the new model's.
  ExchangeUpperSeam exchange;
  exchange.PLSCLR = PLSCLR;
  exchange.PLSADD = PLSADD;
  install_exchange_upper_seam(exchange);
}

}  // namespace blm
