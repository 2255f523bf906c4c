// Default kernel port: the graphics kernel's routines, a few of them in the
// port's own form. Segments, picture buffers and pick names are the
// kernel's own, so what the drawers bracket reaches the kernel's store and
// its hit test.
#include "picture/kernel_port.h"

#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/input/input.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/redraw.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace blm {

namespace {

// Keeps one table of function pointers through which the picture module reaches the graphics
// kernel. The table is filled on first use by defaults(), partly with the kernel's routines
// themselves and partly with the small functions here, which adapt arguments or read the kernel's
// state. grax() hands it out for calling, install_kernel_port() lays single routines over it and
// reset_kernel_port() brings the defaults back. A new member of KernelPort therefore needs a line
// in defaults(), or calling it goes through a null pointer, and one in install_kernel_port(), or a
// replacement for it is ignored.
bool kernel_device_open(std::int32_t code) {
  const DeviceState& d = grax_state().dev;
  // Only the last two digits name the type, so codes 72 and 172 ask for the same device.
  const std::int32_t type = code % 100;
  for (std::int32_t s = 1; s <= DeviceState::kSlots; ++s) {
    const std::int32_t k = d.slot[s].driver;
    // Driver 0 marks an empty slot and is skipped before it is used as an index. Slots count from
    // 1 up to and including kSlots.
    if (k != 0 && d.driver_code[k] == type) return true;
  }
  return false;
}

bool kernel_keeps_segments() {
  const DeviceState& d = grax_state().dev;
  const std::int32_t s = d.current_slot;
  // Without a current slot there is no storage kind to read, and the answer is no.
  if (s <= 0) return false;
  const std::int32_t kind = d.slot[s].storage_kind;
  return kind == 1 || kind == 3 || kind == 4;
}

// Draws the kernel still holds back may yet fail: they go to the driver first.
std::int32_t kernel_last_error() {
  hand_over_pending();
  return grax_state().err.last_special.number;
}
// The held-back draws go out before the number is cleared, so an error they raise is wiped as
// well. Cleared first, it would turn up later as the error of some other drawing.
void kernel_clear_last_error() {
  hand_over_pending();
  grax_state().err.last_special.number = 0;
}

// One colour-table entry; the module always asks for the definition to be
// sent.
void define_hls(std::int32_t index, float hue, float lightness, float saturation, std::int32_t) {
  // The kernel takes tables of colours; one-element arrays with a count of 1 define just entry
  // INDEX. The last argument of the port's form is not used.
  const std::array<float, 1> h = {hue}, l = {lightness}, s = {saturation};
  COTHLS(index, h, l, s, 1);
}

// The module hands the pass its two mode words.
void hidden_pass(std::int32_t first, std::int32_t second) {
  // INSHID reads its modes from an array, with FIRST ahead of SECOND.
  const std::array<std::int32_t, 2> modes = {first, second};
  INSHID(modes, 2);
}

void polygon3(const float* x, const float* y, const float* z, std::int32_t n, std::int32_t flag) {
  // A negative count turned straight into size_t would give a span of enormous length. The spans
  // become empty instead, while POLY3 still gets N as it was passed: -4 arrives as -4 with empty
  // spans.
  const auto count = static_cast<std::size_t>(n < 0 ? 0 : n);
  POLY3({x, count}, {y, count}, {z, count}, n, flag);
}

// Whether BUFFER is still on the kernel's buffer chain (a kernel started
// again has freed every buffer it had).
bool kernel_buffer_known(std::int32_t buffer) {
  const GraxState& g = grax_state();
  // 0 is the end mark of the chain and no buffer, and the chain is followed only under buffer
  // system 2.
  if (buffer == 0 || g.seg.buffer_system != 2) return false;
  std::int32_t at = g.seg.chain_head;
  // The limit of 1000 steps ends the walk even if the links run in a circle. A buffer further down
  // than that is answered as unknown.
  for (std::int32_t n = 0; at != 0 && n < 1000; ++n) {
    if (at == buffer) return true;
    // The link word of each buffer's area holds the identifier of the next buffer, 0 after the
    // last.
    at = Area(at)[kLink];
  }
  return false;
}

// --- kernel routines in the port's own form ------------------------------------
// The kernel's locator request, answering whether a position came.
std::int32_t request_locator(std::int32_t tool, float& x, float& y) {
  // Cleared before the request, because a value left from an earlier wait would otherwise pass for
  // a new position.
  grax_state().input.last_wait = 0;
  REQLOC(tool, x, y);
  // Any positive wait result becomes 1, so callers need only tell 0 from 1.
  return grax_state().input.last_wait > 0 ? 1 : 0;
}

void define_rgb(std::int32_t index, float red, float green, float blue) {
  // As in define_hls, one-element arrays stand in for the tables the kernel expects.
  const std::array<float, 1> r = {red}, g = {green}, b = {blue};
  COTRGB(index, r, g, b, 1);
}

void normalised_to_window(float xn, float yn, float zn, float& xw, float& yw, float& zw) {
  NDCWIN(xn, yn, zn, xw, yw, zw);
}

// Builds a fresh table from one whose members are all null. The rule that every member can be
// called rests on each of them being assigned here.
KernelPort defaults() {
  KernelPort k;
  k.NITDEV = NITDEV;
  k.SELDEV = SELDEV;
  k.RLSDEV = RLSDEV;
  k.CLRDEV = CLRDEV;
  k.INQDRV = INQDRV;
  k.DATDEV = DATDEV;
  k.NITOPT = NITOPT;
  k.DEVOPT = DEVOPT;
  // These four have no kernel routine of their own name; they work on the kernel's state through
  // the functions above.
  k.device_open = kernel_device_open;
  k.keeps_segments = kernel_keeps_segments;
  k.last_error = kernel_last_error;
  k.clear_last_error = kernel_clear_last_error;
  k.WINDW = WINDW;
  k.VPORT = VPORT;
  k.DATWIN = DATWIN;
  k.BGNTRN = BGNTRN;
  k.IDEN = IDEN;
  k.ENDTRN = ENDTRN;
  k.CLICTL = CLICTL;
  k.BGNPIC = BGNPIC;
  k.ENDPIC = ENDPIC;
  k.LINE = LINE;
  k.LINE3 = LINE3;

  k.POLY = POLY;
  k.LINWID = LINWID;
  k.CJUST = CJUST;
  k.DATCXC = DATCXC;
  k.DATCBX = DATCBX;
  k.POLY3 = polygon3;
  k.COTIND = COTIND;
  k.COTHLS = define_hls;
  k.PIREF = PIREF;
  k.PISIZ = PISIZ;
  k.HTCDEF = HTCDEF;
  k.PITYP = PITYP;
  k.CHARC = CHARC;
  k.CHARA = CHARA;
  k.CHARI = CHARI;
  k.CSIZES = CSIZES;
  k.CSIZEL = CSIZEL;
  k.CESCAP = CESCAP;
  k.CLANG = CLANG;
  k.CFONT = CFONT;

  k.SELBUF = SELBUF;
  k.RETAIN = RETAIN;
  k.LPSCTL = LPSCTL;
  k.VISPIC = VISPIC;
  k.LPSPIC = LPSPIC;
  k.PRIPIC = PRIPIC;
  k.INSERT = INSERT;
  k.BGNNAM = BGNNAM;
  k.ENDNAM = ENDNAM;
  k.BFACEV = BFACEV;
  k.NITDWI = NITDWI;
  k.RSZDWI = RSZDWI;
  k.MOVDWI = MOVDWI;
  k.VISDWI = VISDWI;
  k.INPDWI = INPDWI;
  k.SELDWI = SELDWI;
  k.CLRDWI = CLRDWI;
  k.ECHTOL = ECHTOL;
  k.INWAIT = INWAIT;
  // Goes through request_locator because the table's form returns whether a position came.
  k.REQLOC = request_locator;
  k.REATOL = REATOL;
  k.WRITOL = WRITOL;
  k.READWI = READWI;
  k.ALOBUF = ALOBUF;
  k.buffer_known = kernel_buffer_known;
  k.INSCOL = INSCOL;
  k.DELPIC = DELPIC;
  k.HGHPIC = HGHPIC;
  k.REDRAW = REDRAW;
  k.RDRDWI = RDRDWI;
  k.CSHEA = CSHEA;
  k.SOFCHA = SOFCHA;
  k.COTRGB = define_rgb;
  k.NDCWIN = normalised_to_window;
  k.SMPHIT = SMPHIT;
  k.NXTHIT = NXTHIT;
  k.HITPOL = HITPOL;
  k.SMPBUT = SMPBUT;
  k.SMPLOC = SMPLOC;
  k.NITHID = NITHID;
  k.HIDCTL = HIDCTL;
  k.INSHID = hidden_pass;
  k.DEVFIL = DEVFIL;
  // This and the next member carry other names than the kernel functions behind them.
  k.file_failure = output_file_failure;
  k.finish_file = finish_output_file;
  k.CHARF = CHARF;
  k.CHARE = CHARE;
  k.CROTAD = CROTAD;
  return k;
}

// The static inside the function is built on the first call, so the table is ready even for code
// that runs before main. It is returned for writing, which is why it stays private to this file
// and grax() gives it out as const.
KernelPort& port_in_force() {
  static KernelPort k = defaults();
  return k;
}

// A null routine leaves the slot as it is, so a caller fills in just the members it wants to
// replace. Slot and routine must have the same pointer type, which catches a mismatched pair when
// compiling.
template <class F>
void take(F& slot, F routine) {
  if (routine != nullptr) slot = routine;
}

}  // namespace

// The reference is to the live table: a caller that keeps it also sees routines installed later,
// while a copied function pointer goes on calling the old one.
const KernelPort& grax() { return port_in_force(); }

// Installs add up. A port with only INWAIT set changes that one routine and keeps what earlier
// installs put into the others. Null cannot undo a replacement; that takes reset_kernel_port() or
// passing the former routine.
void install_kernel_port(const KernelPort& p) {
  KernelPort& k = port_in_force();
  take(k.NITDEV, p.NITDEV);
  take(k.SELDEV, p.SELDEV);
  take(k.RLSDEV, p.RLSDEV);
  take(k.CLRDEV, p.CLRDEV);
  take(k.INQDRV, p.INQDRV);
  take(k.DATDEV, p.DATDEV);
  take(k.NITOPT, p.NITOPT);
  take(k.DEVOPT, p.DEVOPT);
  take(k.device_open, p.device_open);
  take(k.keeps_segments, p.keeps_segments);
  take(k.last_error, p.last_error);
  take(k.clear_last_error, p.clear_last_error);
  take(k.WINDW, p.WINDW);
  take(k.VPORT, p.VPORT);
  take(k.DATWIN, p.DATWIN);
  take(k.BGNTRN, p.BGNTRN);
  take(k.IDEN, p.IDEN);
  take(k.ENDTRN, p.ENDTRN);
  take(k.CLICTL, p.CLICTL);
  take(k.BGNPIC, p.BGNPIC);
  take(k.ENDPIC, p.ENDPIC);
  take(k.SELBUF, p.SELBUF);
  take(k.RETAIN, p.RETAIN);
  take(k.LPSCTL, p.LPSCTL);
  take(k.VISPIC, p.VISPIC);
  take(k.LPSPIC, p.LPSPIC);
  take(k.PRIPIC, p.PRIPIC);
  take(k.INSERT, p.INSERT);
  take(k.BGNNAM, p.BGNNAM);
  take(k.ENDNAM, p.ENDNAM);
  take(k.POLY, p.POLY);
  take(k.LINWID, p.LINWID);
  take(k.CJUST, p.CJUST);
  take(k.DATCXC, p.DATCXC);
  take(k.DATCBX, p.DATCBX);
  take(k.BFACEV, p.BFACEV);
  take(k.LINE, p.LINE);
  take(k.LINE3, p.LINE3);
  take(k.POLY3, p.POLY3);
  take(k.COTIND, p.COTIND);
  take(k.COTHLS, p.COTHLS);
  take(k.PIREF, p.PIREF);
  take(k.PISIZ, p.PISIZ);
  take(k.HTCDEF, p.HTCDEF);
  take(k.PITYP, p.PITYP);
  take(k.CHARC, p.CHARC);
  take(k.CHARA, p.CHARA);
  take(k.CHARI, p.CHARI);
  take(k.CSIZES, p.CSIZES);
  take(k.CSIZEL, p.CSIZEL);
  take(k.CESCAP, p.CESCAP);
  take(k.CLANG, p.CLANG);
  take(k.CFONT, p.CFONT);
  take(k.NITDWI, p.NITDWI);
  take(k.RSZDWI, p.RSZDWI);
  take(k.MOVDWI, p.MOVDWI);
  take(k.VISDWI, p.VISDWI);
  take(k.INPDWI, p.INPDWI);
  take(k.SELDWI, p.SELDWI);
  take(k.CLRDWI, p.CLRDWI);
  take(k.ECHTOL, p.ECHTOL);
  take(k.INWAIT, p.INWAIT);
  take(k.REQLOC, p.REQLOC);
  take(k.REATOL, p.REATOL);
  take(k.WRITOL, p.WRITOL);
  take(k.READWI, p.READWI);
  take(k.ALOBUF, p.ALOBUF);
  take(k.buffer_known, p.buffer_known);
  take(k.INSCOL, p.INSCOL);
  take(k.DELPIC, p.DELPIC);
  take(k.HGHPIC, p.HGHPIC);
  take(k.REDRAW, p.REDRAW);
  take(k.RDRDWI, p.RDRDWI);
  take(k.CSHEA, p.CSHEA);
  take(k.SOFCHA, p.SOFCHA);
  take(k.COTRGB, p.COTRGB);
  take(k.NDCWIN, p.NDCWIN);
  take(k.SMPHIT, p.SMPHIT);
  take(k.NXTHIT, p.NXTHIT);
  take(k.HITPOL, p.HITPOL);
  take(k.SMPBUT, p.SMPBUT);
  take(k.SMPLOC, p.SMPLOC);
  take(k.NITHID, p.NITHID);
  take(k.HIDCTL, p.HIDCTL);
  take(k.INSHID, p.INSHID);
  take(k.DEVFIL, p.DEVFIL);
  take(k.file_failure, p.file_failure);
  take(k.finish_file, p.finish_file);
  take(k.CHARF, p.CHARF);
  take(k.CHARE, p.CHARE);
  take(k.CROTAD, p.CROTAD);
}

// Overwrites the whole table and so drops the replacements of all earlier installs at once. The
// table keeps its address, and references from grax() stay valid.
void reset_kernel_port() { port_in_force() = defaults(); }

}  // namespace blm
