// Pen-plotter family: the model table, the plotter's dialogue (replies,
// pauses, operator waits), set-up at initialisation, page handling, release
// and the control requests.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/plotter/plotter.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"
#include "runtime/util/util.h"

namespace blm {

namespace plotter {

namespace {

// The one plotter record that all the functions below read and change. initialise clears it whole
// before filling it in, so nothing set earlier survives a new initialisation.
PlotterState g_plotter;

// The escape character that opens each device control such as ESC.( or ESC.O; the drawing
// instructions go without it.
constexpr char ESC = 27;
constexpr std::int32_t kDefaultTimeOut = 30000;

// When set, replaces SleepMillis in pause. Null means the real sleep.
void (*g_sleep)(std::int32_t) = nullptr;
std::int32_t g_time_out = kDefaultTimeOut;

// A row is found by code, the upper part of the instruction's type word, and gives the model
// number and pen count. Tests elsewhere compare model numbers by size, so a new row must fit that
// order.
struct Model {
  std::int32_t code, model, pens;
};
constexpr Model kModels[] = {{4, 7475, 6}, {9, 7470, 2}, {18, 7580, 8}, {80, 7550, 8}, {83, 7440, 8}};

// Character set by language 1..11, for plotters with the fill capability
// or model 7475 and above, and for the others.
constexpr std::int32_t kSetsNew[12] = {0, 0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};
// Index 0 is unused in both tables, because languages count from 1. For example, language 3 gives
// set 30 in the table above and set 3 here.
constexpr std::int32_t kSetsOld[12] = {0, 0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};

using Clock = std::chrono::steady_clock;

// Gives up on replies for good: once answering is false, live() fails and read_reply returns 0 at
// once, so later requests don't wait again. The first test keeps the message to one, and an error
// already recorded is kept.
void time_out() {
  PlotterState& s = g_plotter;
  if (!s.answering) return;
  s.answering = false;
  std::int32_t in = 5, out = 6;
  STDUNT(2, in, out);
  fio::write_record(out, " PLOTTER GAVE NO ANSWER IN TIME - PLOTTING GOES ON WITHOUT ITS REPLIES");
  if (s.error == 0) s.error = driver_error(35, 2);
}

// Reads one line from the plotter, at most 80 characters kept; false when
// nothing came in time.
bool read_line() {
  PlotterState& s = g_plotter;
  // Output on descriptor 1 has its replies read from descriptor 0; any other unit is both written
  // and read.
  const int fd = s.unit == 1 ? 0 : s.unit;
  const auto deadline = Clock::now() + std::chrono::milliseconds(g_time_out);
  s.reply_count = 0;
  for (;;) {
    // Each poll gets only the time still left, so signals and slowly arriving characters cannot
    // stretch the wait beyond g_time_out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') return true;
    // Characters past the 80th are still read but dropped, so the rest of a long line is not taken
    // for the next reply.
    if (s.reply_count < 80) s.reply[static_cast<std::size_t>(s.reply_count++)] = static_cast<signed char>(c);
  }
}

// Tells replies apart by their number of separators, not by the question asked. "24" has none and
// returns 24. "100,200,1" has two and sets the digitised point to 100, 200 with pen 1.
// "0,0,10000,7000" has three and sets the limits x1, y1, x2, y2. A reply with more separators
// returns its first number and changes no state.
std::int32_t parse_reply() {
  PlotterState& s = g_plotter;
  // An empty reply, or one starting with the ACK character (6), carries no number.
  if (s.reply_count == 0 || (s.reply[0] & 127) == 6) return 0;
  std::array<std::int32_t, 4> field{};
  std::int32_t closed = 0, sign = 1, value = 0;
  bool digits = false;
  for (std::int32_t k = 0; k < s.reply_count; ++k) {
    const std::int32_t c = s.reply[static_cast<std::size_t>(k)] & 127;
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      digits = true;
    } else if (c == '-') {
      sign = -1;
    } else {
      // Fields past the fourth are counted but not stored, so the count still shows which kind of
      // reply this is.
      if (closed < 4) field[static_cast<std::size_t>(closed)] = sign * value;
      ++closed;
      sign = 1, value = 0, digits = false;
    }
  }
  // The last number has no separator after it and is stored here without raising the count; hence
  // four numbers give closed == 3.
  if (closed < 4) field[static_cast<std::size_t>(closed)] = sign * value;
  (void)digits;
  switch (closed) {
    case 0: return field[0];
    case 1: return 0;
    case 2:
      s.dig_x = field[0], s.dig_y = field[1];
      s.pen_down = s.dig_pen = field[2];
      return 0;
    case 3:
      s.x1 = field[0], s.y1 = field[1], s.x2 = field[2], s.y2 = field[3];
      return 0;
    default: return field[0];
  }
}

// Asks with TEXT until the reply has BIT set; gives up at the time-out.
void poll_status(std::string_view text, std::int32_t bit) {
  PlotterState& s = g_plotter;
  const auto deadline = Clock::now() + std::chrono::milliseconds(10 * static_cast<std::int64_t>(g_time_out));
  while (s.answering) {
    pause(500);
    s.out.put(text);
    s.out.flush();
    if ((read_reply() & bit) != 0) return;
    if (Clock::now() > deadline) time_out();
  }
}

bool live() { return !g_plotter.file_mode && g_plotter.answering; }

// Stands in for the OH reply in file mode, where the plotter cannot be asked for its limits.
void set_fixed_limits() {
  PlotterState& s = g_plotter;
  const std::int32_t m = s.model, p = s.paper;
  std::int32_t x2 = 0, y2 = 0;
  if (m == 7475) {
    x2 = p == 4 ? 11040 : 16158, y2 = p == 4 ? 7721 : 11040;
  } else if (m == 7550) {
    x2 = p == 4 ? 10870 : 15970, y2 = p == 4 ? 7600 : 10870;
  } else if (p == 0) {
    x2 = 22790, y2 = 16340;
  } else if (p == 1) {
    x2 = 15720, y2 = 11360;
  } else if (p == 2) {
    if (m == 7580) {
      x2 = 10880, y2 = 7860;
    } else {
      x2 = 7475, y2 = 11385;
    }
  } else if (p == 3) {
    x2 = 7380, y2 = 5430;
  } else if (p == 4) {
    x2 = 3300, y2 = 5430;
  } else {
    // Other paper values pack two sizes as hundreds and remainder: 3624 gives x2 = 36 * 200 = 7200
    // and y2 = 24 * 200 = 4800.
    x2 = (p / 100) * 200, y2 = (p % 100) * 200;
  }
  s.x2 = x2, s.y2 = y2;
  // Models from 7580 up have their origin in the middle of the sheet, so the lower limits mirror
  // the upper ones; the others start at 0.
  s.x1 = m >= 7580 ? -x2 : 0;
  s.y1 = m >= 7580 ? -y2 : 0;
}

void initialise() {
  GraxState& g = grax_state();
  PlotterState& s = g_plotter;
  InstructionRegister& ir = g.ir;
  auto option = [&ir](int k) { return ir.p[6 + k]; };
  const std::array<std::int32_t, 3> answer{0, 1, 1};
  s = PlotterState{};
  // The answers overwrite p[4] to p[6] only. The options start at p[7], so they can still be read
  // afterwards.
  ir.p[4] = answer[0], ir.p[5] = answer[1], ir.p[6] = answer[2];
  s.language = ir.p[3] & 255;
  // Only the descriptor the caller gave: never a fallback to another one.
  s.unit = option(1);
  if (s.unit < 1) {
    s.error = driver_error(34, 3);
    return;
  }
  s.out.reset(s.unit);
  // The type word holds the model code above its low byte, which is the language: 20483 = 80 * 256
  // + 3 selects model 7550 with language 3.
  const std::int32_t code = ir.p[3] / 256;
  for (const Model& m : kModels)
    if (m.code == code) s.model = m.model, s.pens = m.pens;
  // Must be set before page_setup runs below, which reads it to choose the pattern factor.
  s.fixed_pattern = option(6) != 0;
  reset_drawing();
  s.file_mode = option(3) != 0;
  if (s.file_mode) {
    if (s.model == 7440) {
      s.fill = option(4) == 1;
    } else if (s.model == 7475 || s.model == 7550) {
      s.paper = std::clamp(option(4), 3, 4);
    } else if (s.model == 7580) {
      s.paper = option(4) < 0 ? 1 : option(4);
      s.page_feed = false;
      // Option 5 refines the 7580 code. 7586 and 9001 turn page feed on, whereas -7586 selects the
      // same 7586 without it, so pages then end with NR instead of PG.
      const std::int32_t v = option(5);
      if (v == -7586) {
        s.model = 7586;
      } else if (v == 7586 || v == 9001) {
        s.model = v;
        s.page_feed = true;
      } else if (v == 7585) {
        s.model = 7585;
      }
      // Paper 0 is kept only for the larger models; a plain 7580 falls back to paper 1.
      if (s.paper == 0 && s.model == 7580) s.paper = 1;
    }
  }
  s.ready = true;
  plotter_on();
  s.out.put(ESC), s.out.put(".I30;;17:");
  s.out.flush();
  pause(500);
  s.out.put(ESC), s.out.put(".N;19;:");
  s.out.put(ESC), s.out.put(".M;0;10:");
  s.out.flush();
  pause(500);
  if (s.model == 7550 && !s.file_mode) {
    s.out.put(ESC), s.out.put(".T;;;;1000:");
    s.out.put(ESC), s.out.put(".L");
    s.out.flush();
    read_reply();
  }
  s.out.put("DF");
  if (s.model >= 7550) s.out.put("AP7CA5");
  s.out.put("DT");
  s.out.put(7);
  s.out.put("VS;");
  if (s.model == 7440) {
    if (!s.file_mode) {
      s.out.put("OO;");
      s.out.flush();
      read_reply();
      // The ninth character is the fifth field when the fields are single digits: in
      // "0,1,0,0,1,0,0,0" it is '1', so fill is on. Having seven separators, such a reply leaves
      // the limits untouched.
      s.fill = s.reply_count >= 9 && (s.reply[8] & 127) == '1';
    }
  } else if (s.model == 7475) {
    page_setup();
  } else if (s.model == 7550) {
    s.out.put("CV0;");
    page_setup();
  } else if (s.model >= 7580) {
    if (s.file_mode) {
      page_setup();
    } else {
      s.out.put(ESC), s.out.put(".O");
      s.out.flush();
      if ((read_reply() & 1) == 0) {
        // With status bit 1 clear, page set-up is put off. describe completes it through
        // page_change before it reports any sizes.
        s.page_pending = s.attr_pending = true;
        s.page_feed = false;
      } else {
        s.page_feed = true;
        page_setup();
      }
    }
  }
  if (s.unit == 1) {
    plotter_off();
  } else {
    s.out.flush();
  }
  // Decided last, because on the 7440 the fill flag is known only after the reply or option above.
  const bool new_sets = s.fill || s.model >= 7475;
  for (int l = 1; l <= 11; ++l) s.charset[static_cast<std::size_t>(l)] = new_sets ? kSetsNew[l] : kSetsOld[l];
}

void release() {
  PlotterState& s = g_plotter;
  if (!s.ready || s.manual_pen) return;
  plotter_on();
  s.out.put("SP");
  end_list();
  // The smaller models have no page instruction here, so the pen is sent to the origin instead.
  if (s.model < 7500) {
    point_out(0, 0, 0);
  } else if (!s.page_feed && s.model != 7550) {
    s.out.put("NR");
  } else {
    s.out.put(s.model == 9001 ? "AH" : "PG");
  }
  s.out.put(';');
  plotter_off();
  s.out.flush();
}

void describe() {
  GraxState& g = grax_state();
  PlotterState& s = g_plotter;
  // The sizes reported below come from page_setup, so a page still pending must be set up first.
  // pen_pending is carried over the page change unaltered.
  if (s.model >= 7550 && s.page_pending) {
    plotter_on();
    const bool pen = s.pen_pending;
    page_change();
    s.page_pending = false;
    s.pen_pending = pen;
    off_after_request();
  }
  // The clamps keep the copies within the 24 words and 6 reals held here, whatever the caller asks
  // for.
  const std::int32_t n = std::clamp(g.ir.p[1], 0, 24);
  const std::int32_t m = std::clamp(g.ir.p[3], 0, 6);
  std::array<std::int32_t, 25> w{};
  w[5] = 1, w[10] = 1, w[13] = 33, w[14] = 1, w[15] = 1, w[16] = 1, w[18] = s.pens;
  if (s.model == 7470 || (s.model == 7440 && !s.fill)) w[15] = 0;
  for (std::int32_t i = 1; i <= n; ++i) g.op.word[i] = w[static_cast<std::size_t>(i)];
  std::array<float, 6> r{};
  // Models 7440 and 7470 leave page_setup at once, so their sizes are constants rather than values
  // from the record.
  if (s.model < 7471) {
    r = {1.424f, 1.0f, 10000.0f, 0.19125f, 0.0001307f, 0.6f};
  } else {
    r = {s.xr, s.yr, 10000.0f, s.metres, 1.0f / s.S, 0.6f};
  }
  for (std::int32_t k = 1; k <= m; ++k) g.op.set_reply(k, r[static_cast<std::size_t>(k - 1)]);
}

void wait_for_input() {
  GraxState& g = grax_state();
  PlotterState& s = g_plotter;
  // Zero means no tool answered. Otherwise p[3] is the position of the first 513 in the list: for
  // 5, 513 it is 2. File mode always answers zero, as no operator can reply.
  g.ir.p[3] = 0;
  if (s.file_mode) return;
  const std::int32_t k = std::clamp(g.ir.p[2], 0, 80);
  for (std::int32_t i = 1; i <= k; ++i) {
    if (g.op.word[i] != 513) continue;
    plotter_on();
    if (s.attr_pending) attribute_flush();
    operator_wait();
    s.mode = Mode::absolute;
    s.move_state = 2;
    off_after_request();
    g.ir.p[3] = i;
    return;
  }
}

void read_tool() {
  GraxState& g = grax_state();
  PlotterState& s = g_plotter;
  if (g.ir.p[1] == 513) {
    g.op.word[1] = s.dig_pen;
    // Turns plotter units back into user units by removing the offset and dividing by the scale:
    // 5000 with offset 0 and scale 10000 gives 0.5.
    g.op.set_reply(1, (static_cast<float>(s.dig_x) - s.xoff) / s.psx);
    g.op.set_reply(2, (static_cast<float>(s.dig_y) - s.yoff) / s.psy);
  } else if (g.ir.p[1] == 2325 && g.ir.p[2] > 0) {
    read_reply();
    const std::int32_t n = std::min({g.ir.p[2], s.reply_count, 80});
    for (std::int32_t i = 0; i < n; ++i) g.op.word[i + 1] = s.reply[static_cast<std::size_t>(i)];
  }
}

void write_tool() {
  GraxState& g = grax_state();
  PlotterState& s = g_plotter;
  if (g.ir.p[1] == 2316) {
    plotter_on();
    end_list();
    s.out.put("VS");
    // p[4] counts the reals supplied. Without one, VS goes out bare, and AS likewise below.
    if (g.ir.p[4] > 0) s.out.put_int(static_cast<std::int32_t>(g.op.reply(1)));
    if (s.model >= 7550) {
      s.out.put("AS");
      if (g.ir.p[4] > 1) s.out.put_int(static_cast<std::int32_t>(g.op.reply(2)));
    }
    s.out.put(';');
  } else if (g.ir.p[1] == 2324 && g.ir.p[2] > 0) {
    plotter_on();
    end_list();
    const std::int32_t n = std::min(g.ir.p[2], 80);
    for (std::int32_t i = 1; i <= n; ++i) s.out.put(g.op.word[i]);
    s.out.flush();
    pause(1000);
  }
  if (s.unit == 1) plotter_off();
  // The caller's own text may have moved the pen or changed the plotting mode, so the next drawing
  // must not rely on the position and mode remembered before it.
  s.mode = Mode::absolute;
  s.move_state = 2;
}

void control() {
  GraxState& g = grax_state();
  PlotterState& s = g_plotter;
  if (common_control(s.error, initialise) || !s.ready) return;
  switch (g.ir.code()) {
    case 65: describe(); break;
    case 70: wait_for_input(); break;
    case 71:
      if (s.unit == 1) {
        plotter_off();
      } else {
        s.out.flush();
      }
      break;
    case 72: read_tool(); break;
    case 73: write_tool(); break;
    default: break;
  }
}

void body(std::int32_t& operation) {
  GraxState& g = grax_state();
  PlotterState& s = g_plotter;
  if (operation == 2) {
    if (!s.ready) return;
    // Taken before execute so that only a failure arising in this instruction is reported, not an
    // old one again.
    const bool failed = s.out.failed();
    execute();
    if (s.out.failed() && !failed) {
      if (s.error == 0) s.error = driver_error(35, 2);
      if (g.op.status == 0) g.op.status = driver_error(35, 2);
    }
  } else if (operation == 4) {
    control();
  } else if (operation == 3) {
    release();
  }
}

}  // namespace

PlotterState& state() { return g_plotter; }

void set_dialogue_hooks(void (*sleep)(std::int32_t), std::int32_t time_out_ms) {
  g_sleep = sleep;
  // Zero or a negative time restores the default, so a reply is always given some time.
  g_time_out = time_out_ms > 0 ? time_out_ms : kDefaultTimeOut;
}

void pause(std::int32_t ms) {
  // Nothing listens in file mode, so every wait is skipped.
  if (g_plotter.file_mode) return;
  if (g_sleep != nullptr) {
    g_sleep(ms);
  } else {
    SleepMillis(ms);
  }
}

// The on flag makes repeated calls harmless, so any request may call this before it writes. The
// 7440 gets no ESC.( and no pause.
void plotter_on() {
  PlotterState& s = g_plotter;
  if (s.on) return;
  if (s.model != 7440) {
    pause(500);
    s.out.put(ESC), s.out.put(".(");
  }
  s.out.flush();
  s.on = true;
}

void plotter_off() {
  PlotterState& s = g_plotter;
  if (!s.on) return;
  if (s.model != 7440) s.out.put(ESC), s.out.put(".)");
  s.on = false;
  s.out.flush();
}

// Descriptor 1 is released between requests, but not while a picture is open.
void off_after_request() {
  const PlotterState& s = g_plotter;
  if (s.unit == 1 && s.picture_open < 1) plotter_off();
}

std::int32_t read_reply() {
  PlotterState& s = g_plotter;
  s.reply_count = 0;
  if (!live()) return 0;
  if (!read_line()) {
    time_out();
    s.reply_count = 0;
    return 0;
  }
  return parse_reply();
}

// Lifts the pen, lets the operator digitise a point, polls OS until bit 4 shows that it is there,
// then fetches it with OD. parse_reply stores the point and pen, which read_tool hands out later.
void operator_wait() {
  PlotterState& s = g_plotter;
  if (s.pen_down != 0) {
    end_list();
    s.out.put("PU");
    s.pen_down = 0;
  }
  end_list();
  s.out.put("DP;");
  s.out.flush();
  if (!live()) return;
  poll_status("OS;", 4);
  s.out.put("OD;");
  s.out.flush();
  read_reply();
}

void page_change() {
  PlotterState& s = g_plotter;
  end_list();
  // For these models in file mode nobody can change the sheet, so only the pending list is closed.
  if (s.file_mode && s.model <= 7475) return;
  if (s.model == 7550) {
    s.out.put("PG1;");
    s.out.flush();
    page_setup();
  } else if (s.model >= 7580) {
    if (!s.page_feed) {
      s.out.put("NR;");
    } else {
      s.out.put(s.model == 9001 ? "AH;" : "PG;");
    }
    s.out.flush();
    if (live()) {
      std::string_view status("\x1b.O");
      poll_status(status, 4);
    }
    page_setup();
  } else {
    // The sheet is changed by hand here: the pen goes to the origin and operator_wait holds the
    // program until the operator enters a point.
    s.current = -1;
    point_out(0, 0, 0);
    s.mode = Mode::absolute;
    operator_wait();
  }
}

void page_setup() {
  PlotterState& s = g_plotter;
  if (s.model == 7440 || s.model == 7470) return;
  end_list();
  if (!s.file_mode) {
    if (s.model >= 7550) {
      s.out.put(ESC), s.out.put(".L");
      s.out.flush();
      // The value is not needed, but the reply must be read or it would be taken for the answer to
      // ESC.O.
      read_reply();
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(10 * static_cast<std::int64_t>(g_time_out));
    s.out.put(ESC), s.out.put(".O");
    s.out.flush();
    std::int32_t status = read_reply();
    // Waits until bit 8 is set and bits 16 and 32 are clear: status 8 goes on, 24 keeps waiting.
    while (live() && ((status & 48) != 0 || (status & 8) == 0)) {
      if (Clock::now() > deadline) {
        time_out();
        break;
      }
      pause(500);
      s.out.put(ESC), s.out.put(".O");
      s.out.flush();
      status = read_reply();
    }
    s.out.put("OH;");
    s.out.flush();
    read_reply();
  } else {
    set_fixed_limits();
  }
  const float w = static_cast<float>(std::abs(s.x1 - s.x2)), h = static_cast<float>(std::abs(s.y1 - s.y2));
  // The shorter side becomes the unit of length; the floor of 1 avoids dividing by zero when the
  // limits coincide. On a 7475 with paper 4 in file mode the sides are 11040 and 7721, so S =
  // 7721, xr = 1.43, yr = 1 and metres = 0.192.
  s.S = std::max(std::min(w, h), 1.0f);
  s.psx = s.psy = s.S;
  if (s.model >= 7580) {
    s.xoff = static_cast<float>(std::min(s.x1, s.x2));
    s.yoff = static_cast<float>(std::min(s.y1, s.y2));
  }
  s.xr = w / s.S, s.yr = h / s.S;
  s.metres = s.S * (s.model == 7475 ? 0.000024875622f : 0.000025f);
  s.mode = Mode::absolute;
  if (s.fixed_pattern) {
    s.factor = 2.0f;
  } else {
    s.last_type = -1;
    if (s.model < 7551) {
      s.factor = s.y2 <= 10000 ? 1.623f : 1.099f;
    } else {
      const float m = s.metres * 100;
      // Fifty over the page diagonal in centimetres, each side first cut by 3. Limits of ±15720 by
      // ±11360 give sides of 78.6 and 56.8, a diagonal of about 92.8 and a factor near 0.54.
      s.factor = 50.0f / std::sqrt((s.xr * m - 3) * (s.xr * m - 3) + (s.yr * m - 3) * (s.yr * m - 3));
    }
  }
  if (s.model >= 7550) transformation();
}

}  // namespace plotter

void DRPL05(std::int32_t& operation) { plotter::body(operation); }
void DRPL10(std::int32_t& operation) { plotter::body(operation); }
void DRPL18(std::int32_t& operation) { plotter::body(operation); }
void DRPL44(std::int32_t& operation) { plotter::body(operation); }
void DRPL47(std::int32_t& operation) { plotter::body(operation); }

}  // namespace blm
