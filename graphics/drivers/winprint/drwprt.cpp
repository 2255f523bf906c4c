// The printer driver: pictures on the default printer, one print document a
// page. The printer is the "device" entry of section [windows] of the
// profile win.ini ("device,driver,port"), or, without one, the same text
// in the environment variable KUVRA_PRINTER.
//
// Page: begun at initialisation and after each new page; a clear starts
// the next page only when the current one holds something, so two clears in
// a row make one page, not an empty one. Release ends the last document.
// Without a usable printer the initialisation fails with error 23 (severity
// 4), which the kernel reports before it goes on without the device.
#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/gdi/gdi.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/state.h"
#include "platform/gui/printer.h"
#include "platform/sys/sys.h"
#include "runtime/host/host.h"

namespace blm {

namespace {

// RGB rows for colour indices 2 to 15: row i - 2 belongs to index i, so these 14 rows and the
// limit of 15 in initialise() must change together.
constexpr std::int32_t kDefaultColours[14][3] = {
    {255, 0, 0},     {0, 255, 0},    {0, 0, 255},   {0, 255, 255},  {255, 0, 255}, {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219}, {204, 127, 50}, {204, 50, 50},
    {142, 35, 107},  {165, 42, 42}};

// State shared by the functions below. draw is built from out, so out has to stay declared first.
struct PrinterState {
  gdi::Primitives out;
  gdi::Drawing draw{gdi::Drawing::Kind::printer, out};
  std::unique_ptr<gui::PrintJob> job;
  std::int32_t error = 0;
  bool initialised = false;
  std::int32_t language = 0;
  std::array<float, 6> reals{};
};

PrinterState& printer() {
  static PrinterState s;
  return s;
}

void report(const std::string& what) {
  std::string text = "WPRT-" + what;
  if (text.size() > 70) text.resize(70);
  GMSGIV(text, 0, 4);
}

void end_page() {
  PrinterState& p = printer();
  if (!p.job) return;
  // A page without ink is skipped. drew is reset even when the job reports a failure, so the same
  // page is not tried again, and an earlier error is not overwritten.
  if (p.out.drew) {
    std::string reason;
    if (!p.job->end_page(reason)) {
      report(reason);
      if (p.error == 0) p.error = driver_error(23, 2);
    }
  }
  p.out.drew = false;
}

class Host final : public gdi::DrawingHost {
 public:
  void clear(std::int32_t u) override {
    PrinterState& p = printer();
    if (u >= 255) return;
    // The page goes into the old document before that one ends, and the next starts at once, so
    // that one is open for the following picture.
    if (!p.draw.page_empty && p.job) {
      end_page();
      p.job->end_document();
      p.job->start_document("GRAX Printer");
    }
    p.draw.page_empty = true;
    p.draw.marker_half = -1;
    p.draw.forget_polyline_attributes();
  }
  void picture_begin() override {}
  std::int32_t erase_colour() override { return 0; }
};

Host g_host;

// The default printer's entry: the profile, else the environment.
std::string printer_entry() {
  if (auto v = ReadProfile("windows", "device", "win.ini")) return *v;
  if (auto v = sys::env("KUVRA_PRINTER")) return *v;
  return ",,,";
}

void initialise() {
  PrinterState& p = printer();
  InstructionRegister& ir = grax_state().ir;
  p.error = 0;
  // Cleared first and set again as the last step, so drawing is ignored after an early return.
  p.initialised = false;
  p.job.reset();
  p.language = ir.p[3] % 256;
  ir.p[4] = 4;
  ir.p[5] = 289;
  ir.p[6] = 35;
  std::array<std::int32_t, 15> opt{};
  GETDVO(opt, 15, {}, 0, {}, {}, 0);
  const std::int32_t colour_request = ir.p[16];
  const std::int32_t orientation = ir.p[15];

  std::string device, driver, port, reason;
  if (!gui::split_printer_entry(printer_entry(), device, driver, port)) {
    report("no default printer (device entry of [windows] or KUVRA_PRINTER)");
    p.error = driver_error(23, 4);
    return;
  }
  p.job = gui::PrintJob::open(device, driver, port, reason);
  if (!p.job) {
    report(reason);
    p.error = driver_error(23, 4);
    return;
  }
  p.job->start_document("GRAX Printer");
  p.out.drew = false;

  gui::Bitmap& page = p.job->page();
  const std::int32_t horzres = page.width(), vertres = page.height();
  const std::int32_t horzsize = p.job->width_mm(), vertsize = p.job->height_mm();
  // 1.5 tenths of a millimetre in pixels, at least one: 826 pixels over 210 mm give 0.59, so the
  // unit is 1.
  p.out.width_unit = std::max(1, gdi::ti(static_cast<double>(horzres) / horzsize / 10 * 1.5));
  // The picture is turned when the requested orientation does not fit the page. Orientation 2 on a
  // page of 582 x 826 gives r = -1, and W and H become 826 and 582; from here on they describe the
  // picture, not the page.
  std::int32_t r = 0;
  if (orientation == 1 && horzres > vertres) r = 1;
  if (orientation == 2 && vertres > horzres) r = -1;
  std::int32_t W = horzres, H = vertres, Wmm = horzsize, Hmm = vertsize;
  if (r != 0) {
    std::swap(W, H);
    std::swap(Wmm, Hmm);
  }
  const std::int32_t mx = W / Wmm, my = H / Hmm;
  std::int32_t colours = 1 << std::min(p.job->bits_per_pixel(), 8);
  // A positive request n gives n + 1 colours, 0 raises a poorer device to 256, and a negative one
  // keeps what the device's depth allows. The table stops at 256 in all cases.
  if (colour_request > 0) colours = colour_request + 1;
  else if (colour_request == 0 && colours < 256) colours = 256;
  p.out.init_colours(std::min(colours, 256), true);
  // out keeps the address of the job's bitmap, so nothing may be drawn once the job is reset.
  p.out.targets = {&page, 0, nullptr};
  p.out.map = {r, mx, my, H, W};

  gdi::Drawing& d = p.draw;
  d.reset(p.language);
  d.set_host(&g_host);
  // Largest coordinates inside margins of one millimetre, here 3 pixels: 826 - 2 * 3 - 1 = 819 and
  // 1169 - 2 * 3 - 1 = 1162. S is then 819, and the longer side reaches 1162 / 819 in NDC.
  d.xmax = W - 2 * mx - 1;
  d.ymax = H - 2 * my - 1;
  d.S = static_cast<float>(std::max(std::min(d.xmax, d.ymax), 1));
  d.Sy = d.S;
  const std::int32_t A = Wmm - 2;
  // The millimetres between the margins, scaled to S and converted to an integer before the
  // division: 208 * 819 / 819 / 1000 = 0.208.
  d.metres_per_ndc = static_cast<float>(gdi::ti(static_cast<double>(A) * d.S / std::max(d.xmax, 1))) / 1000;
  d.max_colour = p.out.max_index();
  d.pattern_limit = gdi::Drawing::pattern_limit_for(d.max_colour);
  p.reals = {static_cast<float>(d.xmax) / d.S, static_cast<float>(d.ymax) / d.S, 10000.0f, d.metres_per_ndc,
             1.0f / d.S, 0.1f};
  p.out.prepare_font();
  if (d.max_colour > 1) {
    const std::int32_t last = std::min(d.max_colour, 15);
    std::vector<std::int32_t> rgb;
    for (std::int32_t i = 2; i <= last; ++i) rgb.insert(rgb.end(), kDefaultColours[i - 2], kDefaultColours[i - 2] + 3);
    p.out.set_colours(2, rgb, last - 1);
  }
  p.initialised = true;
}

// Words 17 to 19 follow the colour table: with max 255 they are 0, 255 and 2. The rest come from
// kWords, whose element 0 is a filler because words count from 1; other numbers give 0.
std::int32_t description(std::int32_t word) {
  const std::int32_t max = printer().draw.max_colour;
  switch (word) {
    case 17: return max == 1 ? 1 : 0;
    case 18: return max;
    case 19: return max == 1 ? 0 : (max > 0 ? 2 : 1);
    default: break;
  }
  static constexpr std::int32_t kWords[26] = {0, 0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33,
                                              16, 1, 3, 0, 0, 0, 2, 0, 0, 1, 4095, 1};
  return word >= 1 && word <= 25 ? kWords[word] : 0;
}

// The pending page has to be written before its document ends, and both steps need the job, which
// goes last. Without a job nothing happens, so a second release has no effect.
void release() {
  PrinterState& p = printer();
  if (!p.job) return;
  p.out.release_font();
  end_page();
  p.job->end_document();
  p.job.reset();
  p.initialised = false;
}

void control() {
  PrinterState& p = printer();
  GraxState& g = grax_state();
  if (common_control(p.error, initialise) || !p.initialised) return;
  const std::int32_t code = g.ir.code();
  switch (code) {
    case 65: {
      const std::int32_t ni = std::clamp(g.ir.p[1], 0, 25);
      const std::int32_t nr = std::clamp(g.ir.p[3], 0, 6);
      for (std::int32_t i = 1; i <= ni; ++i) g.op.word[i] = description(i);
      for (std::int32_t r = 1; r <= nr; ++r) g.op.set_reply(r, p.reals[static_cast<std::size_t>(r - 1)]);
      return;
    }
    case 71:
      p.draw.flush_polyline();
      return;
    case 73:
      p.error = 0;
      if (p.draw.picture_open != 0) p.draw.flush();
      return;
    case 74: {
      InstructionRegister& ir = g.ir;
      // p[1] holds the number of characters negated: -5 measures the codes in words 1 to 5, and at
      // most 80 are taken. Sizes are multiplied by S for the device and the width is divided by S
      // again.
      if (ir.p[1] >= 1) return;
      const float S = p.draw.S;
      std::vector<std::int32_t> chars;
      for (std::int32_t k = 1; k <= std::min(-ir.p[1], 80); ++k) chars.push_back(g.op.word[k] & 255);
      const std::int32_t w =
          p.draw.text_extent(chars, ir.preal(2) * S, ir.preal(3) * S, ir.preal(4) * S, ir.preal(5) * S);
      ir.set_preal(2, static_cast<float>(w) / S);
      ir.set_preal(3, 0.0f);
      return;
    }
    default:
      return;
  }
}

}  // namespace

void DRWPRT(std::int32_t& operation) {
  PrinterState& p = printer();
  GraxState& g = grax_state();
  switch (operation) {
    case 2:
      if (g.op.word[1] == 0) return;  // the presence probe
      if (!p.initialised || (g.op.word[1] & 15) == 2) return;
      p.draw.execute();
      return;
    case 3:
      release();
      return;
    case 4:
      control();
      return;
    default:
      return;
  }
}

}  // namespace blm
