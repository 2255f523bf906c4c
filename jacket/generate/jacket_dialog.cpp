// GENERATE JACKET: the dialogue that fills the jacket description. Every
// answer is asked before anything is made; only END in "ADDITIONAL JACKET
// DATA" hands the description to the generation. Each finished group of
// answers is committed to the command log, after which a new try can no
// longer back up into it.
//
// The tables hold 40 levels, 4 rows and 100 conductors; answers that would
// run past them are refused rather than written beyond a table.
#include <cmath>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "jacket/generate/generate.h"
#include "jacket/generate/jacket_description.h"
#include "modeldb/engine/engine.h"
#include "modelling/nodes/node_dialog.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace nd = node_dialog;

namespace jacket {
namespace {

// The description lasts from call to call: the conductor element kind is
// set only by its own question.
Description& kept() {
  static Description d;
  return d;
}

// ---- asking ---------------------------------------------------------------------

struct List {
  std::string title = std::string(80, ' ');
  std::vector<std::string> alts = std::vector<std::string>(8, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
};

List fetch(std::int32_t code) {
  List l;
  BLMNXA(code, static_cast<std::int32_t>(l.alts.size()), l.deflt, l.title, l.alts, l.count);
  return l;
}

enum class Also { Nothing, Integer, Real };

constexpr std::int32_t kNoField = -1;

// NXTALT on list CODE, its title's "$" field filled with FIELD when given,
// with the list's default unless NO_DEFAULT. 0 for an allowed number.
std::int32_t ask(std::int32_t code, Also also, bool no_default = false,
                 std::int32_t field = kNoField) {
  const List l = fetch(code);
  const std::string title = field == kNoField ? l.title : nd::filled(l.title, field);
  if (also == Also::Integer) ALTINT();
  if (also == Also::Real) ALTREA();
  if (no_default) DEFOFF();
  std::int32_t choice = -1;
  NXTALT(choice, no_default ? 0 : l.deflt, title, l.alts, l.count);
  return choice;
}

// A real with prompt CODE; no default when DEFLT is null.
float real(std::int32_t code, const float* deflt) {
  float value = 0.0f;
  if (deflt == nullptr) DEFOFF();
  NXTREA(value, deflt == nullptr ? 0.0f : *deflt, nd::prompt(code));
  return value;
}

std::int32_t integer(std::int32_t code) {
  std::int32_t value = 0;
  DEFOFF();
  NXTINT(value, 0, nd::prompt(code));
  return value;
}

void refuse_text(std::string_view text, std::int32_t ntry) {
  MSGPUT(text);
  MSGUSE(-1);
  if (ntry > 0) NEWTRY(ntry);
}

float tolerance() {
  float t = 0.0f;
  GETR(ctl::kCoordinateTolerance, t);
  return t;
}

// A real with prompt CODE into VALUE. False after an abort.
bool real_answer(std::int32_t code, const float* deflt, float& value) {
  value = real(code, deflt);
  return !nd::aborted();
}

// A length of the jacket with prompt CODE: VALUE - BASE positive and at
// least the tolerance, so that legs and frames never fall onto each other;
// asked again until it is. False after an abort.
bool length(std::int32_t code, const float* deflt, float base, float tol, float& value) {
  for (;;) {
    if (!real_answer(code, deflt, value)) return false;
    const float extent = value - base;
    if (extent > 0.0f && extent >= tol) return true;
    nd::refuse(-702, 1);
  }
}

// ---- the dialogue, step by step ----------------------------------------------------

// The launch-leg spacing of an eight-legged jacket, then the dimensions are
// committed. False after an abort.
bool launch_leg_spacing(Description& d, float tol) {
  if (d.legs == 8) {
    const float half_top = d.tl / 2.0f;
    for (;;) {
      d.spacing = real(-6534, &half_top);
      if (nd::aborted()) return false;
      if (tol <= d.spacing && d.spacing < d.tl) break;
      nd::refuse(-32, 1);
    }
  }
  WRILOG();
  return true;
}

// Jacket type and dimensions. False after an abort.
bool ask_frame(Description& d, float tol) {
  const std::int32_t type = ask(-149, Also::Nothing);
  if (nd::aborted()) return false;
  d.legs = type == 2 ? 6 : type == 3 ? 8 : 4;
  d.half = d.legs / 2;
  WRILOG();

  const float zero = 0.0f;
  return length(-6526, nullptr, 0.0f, tol, d.bl) && length(-6527, nullptr, 0.0f, tol, d.bw) &&
         real_answer(-6528, &zero, d.zb) && length(-6529, &d.bl, 0.0f, tol, d.tl) &&
         length(-6530, &d.bw, 0.0f, tol, d.tw) && length(-6531, nullptr, d.zb, tol, d.zt) &&
         launch_leg_spacing(d, tol);
}

// How many levels N elevations from FIRST to LAST make.
int level_count(int n, float first, float last, const Description& d, float tol) {
  if (n == 0) return 2;
  const bool bottom = std::fabs(first - d.zb) <= tol;
  const bool top = std::fabs(last - d.zt) <= tol;
  return n + (bottom ? 0 : 1) + (top ? 0 : 1);
}

// The elevations and the level table. False after an abort.
bool ask_levels(Description& d, float tol) {
  std::vector<float> e;
  for (;;) {
    const std::int32_t i = static_cast<std::int32_t>(e.size()) + 1;
    const std::int32_t choice = ask(-151, Also::Real, true, i);
    if (nd::aborted()) return false;
    if (choice != 0) break;
    const float value = GETREA();
    if (value < d.zb || value > d.zt) {
      nd::refuse(-235, 1);
    } else if (!e.empty() && value < e.back()) {
      nd::refuse(-237, 1);
    } else if (!e.empty() && value - e.back() < tol) {
      nd::refuse(-236, 1);
    } else if (level_count(i, e.empty() ? value : e.front(), value, d, tol) > kMaxLevels) {
      refuse_text("MAXIMUM NUMBER OF ELEVATIONS REACHED", 1);
    } else {
      e.push_back(value);
    }
  }
  const int n = static_cast<int>(e.size());
  d.bottom_inserted = n == 0 || std::fabs(e.front() - d.zb) > tol;
  d.top_inserted = n == 0 || std::fabs(e.back() - d.zt) > tol;
  d.levels = 0;
  if (d.bottom_inserted) d.z[static_cast<std::size_t>(d.levels++)] = d.zb;
  for (float value : e) d.z[static_cast<std::size_t>(d.levels++)] = value;
  if (d.top_inserted) d.z[static_cast<std::size_t>(d.levels++)] = d.zt;
  for (auto& level : d.xbrace) level.fill(false);
  WRILOG();
  return true;
}

// Sections of one member class. LIST the elevation list (its integer
// answer allowed), TABLE the class's entries; LEGS: an elevation number e
// names entry e + 1 and BOTTOM-ELEVATION entry 1. False after an abort.
bool ask_class_sections(Description& d, std::int32_t list,
                        std::array<std::int32_t, kMaxLevels + 1>& table, bool legs) {
  const std::int32_t all = legs ? 2 : 1;
  const std::int32_t end = legs ? 3 : 2;
  for (;;) {
    const std::int32_t choice = ask(list, Also::Integer);
    if (nd::aborted()) return false;
    if (choice == end) return true;
    int first = 1;
    int last = d.levels;
    if (choice == 0) {
      const std::int32_t e = GETINT();
      first = legs ? e + 1 : e;
      if (first < 1 || first > d.levels) {
        nd::refuse(-238, 1);
        continue;
      }
      last = first;
    } else if (choice != all) {
      last = 1;  // BOTTOM-ELEVATION
    }
    std::int32_t section = NONEPT();
    std::int32_t number = 0;
    INPSCT(section, number);
    if (nd::aborted()) return false;
    for (int j = first; j <= last; ++j) table[static_cast<std::size_t>(j)] = section;
    WRILOG();
  }
}

bool ask_sections(Description& d) {
  for (;;) {
    const std::int32_t member = ask(-153, Also::Nothing);
    if (nd::aborted()) return false;
    switch (member) {
      case 1:
        if (!ask_class_sections(d, -161, d.leg_section, true)) return false;
        break;
      case 2:
        if (!ask_class_sections(d, -156, d.horizontal_section, false)) return false;
        break;
      case 3:
        if (!ask_class_sections(d, -156, d.xbracing_section, false)) return false;
        break;
      case 4: {
        std::int32_t number = 0;
        INPSCT(d.conductor_section, number);
        if (nd::aborted()) return false;
        WRILOG();
        break;
      }
      default:
        return true;
    }
  }
}

// The X-bracing flags, row by row. False after an abort.
bool ask_bracings(Description& d) {
  const std::int32_t type = ask(-154, Also::Nothing);
  if (nd::aborted()) return false;
  if (type != 1) return true;
  for (;;) {
    const std::int32_t row = ask(-155, Also::Integer, true);
    if (nd::aborted()) return false;
    int first = 1;
    int last = d.half;
    switch (row) {
      case 0:
        first = GETINT();
        last = first;
        if (first < 1 || first > d.half) {
          nd::refuse(-702, 1);
          continue;
        }
        break;
      case 1:
        break;
      case 2:
        last = d.half - 1;
        break;
      case 3:
        first = d.half;
        break;
      default:
        return true;
    }
    WRILOG();
    for (;;) {
      const std::int32_t choice = ask(-156, Also::Integer);
      if (nd::aborted()) return false;
      if (choice == 1) {
        for (int k = 1; k <= d.levels - 1; ++k)
          for (int r = first; r <= last; ++r) d.xbrace[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = true;
        if (d.bottom_inserted)
          for (int r = first; r <= last; ++r) d.xbrace[1][static_cast<std::size_t>(r)] = false;
        WRILOG();
        break;
      }
      if (choice == 0) {
        const std::int32_t e = GETINT();
        const int k = d.bottom_inserted ? e + 1 : e;
        if (k < 1 || k > d.levels) {
          nd::refuse(-238, 1);
          continue;
        }
        for (int r = first; r <= last; ++r) d.xbrace[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = true;
        continue;
      }
      if (row == 1) return true;  // END after ALL-ROWS
      break;
    }
  }
}

// A conductor position (X, Y) may not lie in an inner transverse frame.
bool clear_of_bracings(const Description& d, float x, float tol) {
  if (d.legs == 6) return std::fabs(x) > tol;
  if (d.legs == 8) return std::fabs(std::fabs(x) - d.spacing / 2.0f) > tol;
  return true;
}

bool duplicate(const Description& d, float x, float y, float tol) {
  const float p[3] = {x, y, 0.0f};
  for (int c = 0; c < d.conductors; ++c) {
    const float q[3] = {d.cx[static_cast<std::size_t>(c)], d.cy[static_cast<std::size_t>(c)], 0.0f};
    if (VECDST(3, p, q) < tol) return true;
  }
  return false;
}

void store_conductor(Description& d, float x, float y) {
  if (d.conductors >= kMaxConductors) return;
  d.cx[static_cast<std::size_t>(d.conductors)] = x;
  d.cy[static_cast<std::size_t>(d.conductors)] = y;
  ++d.conductors;
}

// The conductors from the next number on, one by one or as grids, then
// their element kind. False after an abort.
bool ask_conductors(Description& d, float tol) {
  const float x_limit = d.tl / 2.0f - tol;
  const float y_limit = d.tw / 2.0f - tol;
  // Numbering runs on past the stored count when a grid overflows the table.
  int c = d.conductors + 1;
  for (;;) {
    if (c > kMaxConductors) {
      nd::refuse(-243, 0);
      d.conductors = kMaxConductors;
      return true;
    }
    const std::int32_t choice = ask(-157, Also::Real, true, c);
    if (nd::aborted()) return false;
    if (choice == 0) {
      const float x = GETREA();
      if (!(std::fabs(x) < x_limit)) {
        nd::refuse(-239, 1);
        continue;
      }
      if (!clear_of_bracings(d, x, tol)) {
        nd::refuse(-241, 1);
        continue;
      }
      bool dropped = false;
      float y = 0.0f;
      for (;;) {
        const std::int32_t yes = ask(-158, Also::Real, true, c);
        if (nd::aborted()) return false;
        if (yes != 0) {
          dropped = true;
          break;
        }
        y = GETREA();
        if (std::fabs(y) < y_limit) break;
        nd::refuse(-240, 1);
      }
      if (dropped) continue;
      // A conductor where there is one makes nothing: its X and Y are a
      // refused answer, asked again (a command file stops there).
      if (duplicate(d, x, y, tol)) {
        nd::refuse(-242, 2);
        continue;
      }
      store_conductor(d, x, y);
      WRILOG();
      ++c;
    } else if (choice == 1) {
      const float x0 = real(-6543, nullptr);
      if (nd::aborted()) return false;
      if (!(std::fabs(x0) < x_limit)) {
        nd::refuse(-239, 2);
        continue;
      }
      const float y0 = real(-6544, nullptr);
      if (nd::aborted()) return false;
      if (!(std::fabs(y0) < y_limit)) {
        nd::refuse(-240, 3);
        continue;
      }
      const std::int32_t nx = integer(-6545);
      if (nd::aborted()) return false;
      const float dx = real(-6547, nullptr);
      if (nd::aborted()) return false;
      const std::int32_t ny = integer(-6546);
      if (nd::aborted()) return false;
      const float dy = real(-6548, nullptr);
      if (nd::aborted()) return false;
      for (std::int32_t i = 0; i < nx; ++i) {
        for (std::int32_t j = 0; j < ny; ++j) {
          store_conductor(d, x0 + static_cast<float>(i) * dx, y0 + static_cast<float>(j) * dy);
          ++c;
        }
      }
      WRILOG();
    } else {
      d.conductors = c - 1;
      if (d.conductors >= 1) {
        const std::int32_t kind = ask(-160, Also::Nothing);
        if (nd::aborted()) return false;
        d.kind = kind == 2   ? ConductorKind::Nonstructural
                 : kind == 3 ? ConductorKind::Beams
                             : ConductorKind::NodesOnly;
        WRILOG();
      }
      return true;
    }
  }
}

bool ask_offsets(Description& d) {
  d.ox = real(-6549, nullptr);
  if (nd::aborted()) return false;
  d.oy = real(-6550, nullptr);
  return !nd::aborted();
}

}  // namespace

void reset_dialogue() { kept() = Description{}; }

}  // namespace jacket

void GENJAC(std::int32_t type, std::int32_t nonstructural) {
  using namespace jacket;
  Description& d = kept();
  d.leg_section.fill(NONEPT());
  d.horizontal_section.fill(NONEPT());
  d.xbracing_section.fill(NONEPT());
  d.conductor_section = NONEPT();
  d.conductors = 0;
  d.ox = 0.0f;
  d.oy = 0.0f;
  d.spacing = 0.0f;
  const float tol = tolerance();
  if (!ask_frame(d, tol) || !ask_levels(d, tol)) return;
  for (;;) {
    const std::int32_t branch = ask(-152, Also::Nothing);
    if (nd::aborted()) return;
    bool going = true;
    switch (branch) {
      case 1:
        going = ask_sections(d);
        break;
      case 2:
        going = ask_bracings(d);
        break;
      case 3:
        going = ask_conductors(d, tol);
        break;
      case 4:
        going = ask_offsets(d);
        break;
      default:
        generate(d, type, nonstructural);
        return;
    }
    if (!going) return;
  }
}

}  // namespace blm
