// CGM driver: entry, initialisation with its options, the metafile
// descriptor, the picture structure and the control requests.
//
// The driver writes only where integer option 1 points: a file descriptor
// for the character and binary encodings, a connected unit for clear text.
// Without one it refuses its initialisation (error 34); it never falls back
// to another descriptor.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/drivers/cgm/cgm.h"
#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"

namespace blm {

namespace cgm {

CgmState detail::cgm_block;

namespace {

CgmState& g_cgm = detail::cgm_block;

constexpr std::int32_t kCharacteristics[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                               33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};

constexpr std::int32_t kDefaultColours[8][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},
                                                {0, 255, 0}, {0, 0, 255},     {0, 255, 255},
                                                {255, 0, 255}, {255, 255, 0}};

// Designating final characters of the character sets 1..11.
constexpr char kSetFinals[11] = {'B', '`', 'G', 'K', 'f', 'A', 'Y', 'Z', 'L', '`', 'H'};

std::int32_t option(const InstructionRegister& ir, int k) { return ir.p[6 + k]; }

// Whether HANDLE can take the output of ENCODING.
bool usable(std::int32_t encoding, std::int32_t handle) {
  if (handle < 1) return false;
  if (encoding == 4) return handle <= fio::kLastUnit && fio::is_open(handle);
  return true;
}

void real_precision() {
  CgmState& s = g_cgm;
  if (s.encoding == 2) {
    const std::int32_t v[3] = {16, -16, -16};
    integers(v);
    enumerated(1, "FORBIDDEN");
  } else if (s.encoding == 3) {
    enumerated(1, "FIXEDPOINT");
    const std::int32_t v[2] = {16, 16};
    integers(v);
  } else {
    real(-32767.0f);
    real(32767.0f);
    integer(5);
  }
}

// One precision element: character, binary and clear-text values.
void precision(std::int32_t id, std::int32_t c, std::int32_t b, std::int32_t t_lo, std::int32_t t_hi) {
  begin(1, id);
  const std::int32_t e = g_cgm.encoding;
  if (e == 2) {
    integer(c);
  } else if (e == 3) {
    integer(b);
  } else if (t_lo != 0) {
    const std::int32_t v[2] = {t_lo, t_hi};
    integers(v);
  } else {
    integer(t_hi);
  }
  end();
}

void descriptor(std::int32_t light_background) {
  CgmState& s = g_cgm;
  std::string date;
  std::int32_t length = 0;
  HDRTXT(5, date, length);
  std::string name = "CGM " + date;
  if (name.size() > 64) name.resize(64);
  begin(0, 1);
  string(name);
  end();
  begin(1, 1);
  integer(1);
  end();
  begin(1, 2);
  string("GRAX-F: CGM driver 1994-06");
  end();
  begin(1, 3);
  enumerated(1, "REAL");
  end();
  precision(4, 16, 16, -32767, 32767);
  begin(1, 5);
  real_precision();
  end();
  precision(6, 14, 16, -8191, 8191);
  precision(7, 8, 8, 0, 255);
  precision(8, 16, 16, 0, 32767);
  // The highest index the driver writes; readers size their tables by it.
  begin(1, 9);
  index(255);
  end();
  begin(1, 10);
  colour(0, 0, 0);
  colour(255, 255, 255);
  end();
  begin(1, 11);
  if (s.encoding == 2) {
    string("A");
  } else if (s.encoding == 3) {
    const std::int32_t v[3] = {1, -1, 1};
    integers(v);
  } else {
    string("DRAWINGPLUS");
  }
  end();
  begin(1, 14);
  for (char f : kSetFinals) {
    enumerated(0, "STD94");
    string(std::string_view(&f, 1));
  }
  end();

  for (int i = 0; i < 8; ++i) {
    s.colours[i] = {kDefaultColours[i][0], kDefaultColours[i][1], kDefaultColours[i][2]};
  }
  if (light_background != 0) {
    s.colours[0] = {255, 255, 255};
    s.colours[1] = {0, 0, 0};
  }
  s.background = s.colours[0];
  begin(1, 12);
  begin(3, 2);
  real_precision();
  end();
  begin(2, 4);
  enumerated(0, "ABSOLUTE");
  end();
  if (s.vdc_extent == 1) {
    begin(2, 6);
    point({0, 0});
    point({s.width, s.height});
    end();
  }
  begin(5, 11);
  enumerated(2, "STROKE");
  end();
  if (s.national != 1) {
    begin(5, 19);
    integer(s.national);
    end();
  }
  write_colour_table(0, 7);
  begin(1, 12);
  end();
}

void initialise() {
  GraxState& g = grax_state();
  InstructionRegister& ir = g.ir;
  CgmState& s = g_cgm;
  s = CgmState{};
  ir.p[4] = 0;
  ir.p[5] = 0;
  ir.p[6] = 1067;
  s.national = ir.p[3] & 255;
  const std::int32_t encoding = option(ir, 3) >= 2 && option(ir, 3) <= 4 ? option(ir, 3) : 2;
  s.handle = option(ir, 1);
  if (!usable(encoding, s.handle)) {
    // No output file was given, or it could not be opened.
    s.status = driver_error(34, 3);
    return;
  }
  reset_writer(encoding);
  if (option(ir, 2) < 1) {
    s.metric = 0;
    s.width = option(ir, 6) > 0 ? static_cast<float>(option(ir, 6)) / 100 : 1.42f;
    s.height = option(ir, 7) > 0 ? static_cast<float>(option(ir, 7)) / 100 : 1.0f;
    s.vdc_extent = 1;
  } else {
    s.metric = 1;
    s.width = option(ir, 6) != 0 ? static_cast<float>(std::abs(option(ir, 6))) : 27.0f;
    s.height = option(ir, 7) != 0 ? static_cast<float>(std::abs(option(ir, 7))) : 19.0f;
    s.vdc_extent = (option(ir, 6) < 0 || option(ir, 7) < 0) ? 0 : 1;
  }
  if (option(ir, 4) == 0) {
    s.res_x = s.res_y = 512;
  } else {
    s.res_x = option(ir, 4);
    s.res_y = option(ir, 5) == 0 ? option(ir, 4) : option(ir, 5);
  }
  s.S = std::min(s.width, s.height);
  s.cell_x = s.S / static_cast<float>(s.res_x);
  s.cell_y = s.S / static_cast<float>(s.res_y);
  s.initialised = true;
  reset_drawing();
  descriptor(option(ir, 8));
  s.pictures = 0;
}

void inquire() {
  GraxState& g = grax_state();
  const CgmState& s = g_cgm;
  const std::int32_t ni = std::clamp(g.ir.p[1], 0, 24);
  const std::int32_t nr = g.ir.p[3] <= 0 ? 7 : std::min(g.ir.p[3], 7);
  for (std::int32_t i = 1; i <= ni; ++i) g.op.word[i] = kCharacteristics[i - 1];
  const float reals[7] = {s.width / s.S,
                          s.height / s.S,
                          10000.0f,
                          s.metric == 1 ? s.S / 100 : s.S,
                          1.0f / (static_cast<float>(s.res_x) + 0.1f),
                          10.0f,
                          1.0f / (static_cast<float>(s.res_y) + 0.1f)};
  for (std::int32_t r = 1; r <= nr; ++r) g.op.set_reply(r, reals[r - 1]);
}

void control() {
  GraxState& g = grax_state();
  CgmState& s = g_cgm;
  const std::int32_t code = g.ir.control & 63;
  if (code == 0) {
    initialise();
    return;
  }
  if (code == 3) {
    g.ir.p[1] = s.status;
    s.status = 0;
    return;
  }
  if (!s.initialised) return;
  if (code == 1) {
    inquire();
  } else if (code == 7) {
    write_pending();
    flush();
  }
}

}  // namespace

void note_error(std::int32_t code) {
  if (g_cgm.status == 0) g_cgm.status = code;
}

void picture_start(std::int32_t value) {
  CgmState& s = g_cgm;
  if (s.ended) return;
  write_pending();
  if (s.picture_open != 0) {
    begin(0, 5);
    end();
  }
  s.picture_open = 0;
  if (value == 255) {
    begin(0, 2);
    end();
    flush();
    s.ended = true;
    return;
  }
  flush();
}

void picture_begin() {
  CgmState& s = g_cgm;
  if (s.ended || s.picture_open != 0) return;
  reset_attribute_memory();
  ++s.pictures;
  char name[16];
  std::snprintf(name, sizeof name, "PICTURE %03d", s.pictures % 1000);
  begin(0, 3);
  string(name);
  end();
  begin(2, 7);
  colour(s.background[0], s.background[1], s.background[2]);
  end();
  if (s.metric == 1) {
    begin(2, 1);
    enumerated(1, "METRIC");
    scale_factor(10.0f);
    end();
  }
  begin(0, 4);
  end();
  // A new picture starts from the default colour and pattern tables: what
  // the kernel defined before is given again.
  std::int32_t first = -1;
  for (std::int32_t i = 0; i <= 256; ++i) {
    const bool defined = i < 256 && s.redefined[i] != 0;
    if (defined && first < 0) first = i;
    if (!defined && first >= 0) {
      write_colour_table(first, i - 1);
      first = -1;
    }
  }
  restore_user_patterns();
  flush();
  s.picture_open = 1;
}

}  // namespace cgm

namespace {

// Everything but the quick draw, out of line so that the quick draw keeps a
// small frame.
[[gnu::noinline]] void operate(std::int32_t operation) {
  cgm::CgmState& s = cgm::state();
  if (operation == 2) {
    if (!s.initialised) return;
    const bool failed = s.write_failed;
    cgm::execute();
    // A failed write is the instruction's failure too.
    if (s.write_failed && !failed && grax_state().op.status == 0)
      grax_state().op.status = driver_error(35, 2);
  } else if (operation == 4) {
    cgm::control();
  }
}

}  // namespace

void DRCGMF(std::int32_t& operation) {
  // A quick draw writes nothing, so it cannot fail a write.
  cgm::CgmState& s = cgm::state();
  if (operation == 2 && s.initialised && cgm::quick_draw(grax_state().op, s)) return;
  operate(operation);
}

std::int32_t cgm_draws(const DrawPoint* p, std::int32_t n, std::int32_t& status) {
  cgm::CgmState& s = cgm::state();
  if (!s.initialised) return n;
  for (std::int32_t i = 0; i < n;) {
    // Quick draws write nothing: a run of them goes up to the end of the
    // polyline at once.
    if (s.picture_open != 0 && s.polygon == 0 && cgm::draw_goes_on(s)) {
      const std::size_t k = std::min(static_cast<std::size_t>(n - i), 128 - s.pts.size());
      cgm::quick_draws_to(p + i, k, s);
      i += static_cast<std::int32_t>(k);
      continue;
    }
    const bool failed = s.write_failed;
    cgm::draw_to(p[i].x, p[i].y);
    ++i;
    if (s.write_failed && !failed) {
      status = driver_error(35, 2);
      return i;
    }
  }
  return n;
}

}  // namespace blm
