// Hover hit-testing in the picture window: the cursor moving over a model
// picture of 2,000 and 20,000 pipe members (each in its own pickable item
// segment) on the headless screen. One call of the interaction loop takes
// a mouse move far enough from the last to be sampled (the pick under the
// cursor over every stored segment, the items found looked up and named in
// the status text), then a Return that ends the call. The cost of one move
// is the time of a call with the move less that of a call without; the goal
// is under 5 ms a move with 20,000 members. Clicks that pick nothing are
// measured the same way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/lattice_model.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "drawing/display.h"
#include "drawing/marks.h"
#include "graphics/drivers/winscreen/screen.h"
#include "graphics/kernel/entry.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "picture/interact.h"
#include "picture/picking.h"
#include "picture/request.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "runtime/memory/memory.h"
#include "platform/fio/fio.h"
#include "platform/gui/gui.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace {

using namespace blm;

constexpr std::int32_t kTerminal = 5;

// The lattice of MEMBERS members in a fresh model.
std::vector<std::int32_t> build(std::int32_t members) {
  bench::open_lattice_database("hover", true);
  std::vector<std::int32_t> nodes;
  return bench::build_lattice(members, nodes);
}

// The picture window open on the headless screen with the elements of the
// model drawn in it, ELEMENT wanted by the question being asked.
void open_window(const std::vector<std::int32_t>& elements) {
  gui::HeadlessSetup setup;
  if (const char* folder = std::getenv("HOVER_BENCH_PNG")) setup.png_folder = folder;
  gui::install_window_system(gui::make_headless(setup));
  GRAX();
  PMNUNI(kTerminal);
  const std::array<float, 3> eye = {0.5f, -1.0f, 0.5f};
  const std::array<std::int32_t, 25> colours = {8, 19, 8, 17, 19, 19, 2, 11, 8, 5, 5, 5, 8,
                                                5, 19, 16, 19, 0, 0, 0, 0, 19, 8, 17, 21};
  const std::array<std::int32_t, 10> styles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 1> axes = {3};
  const std::array<float, 25> sizes = {1.5f, 7.5f, 20, 10, 4, 10, 5, 2, 2, 2, 2};
  PICINI(72, eye, colours, styles, axes, sizes, 1);
  WINSIZ(1);
  PCKCLS(10, "NODE", 8, 1);
  PCKCLS(20, "ELEMENT", 11, 1);
  DisplayState& d = command_state().display;
  d = DisplayState{};
  d.kind = 2;
  d.joint_node = NONEPT();
  for (std::int32_t e : elements) PELTG(e, 2, 1);
  SNODEL(2, 2, 1, 2, 1);
  SETPKD(1);
  MODPIC();
  DRWSPC();
  PMNPRM("SELECT ELEMENTS", "?", " ");
  PCKSTA(20, 1);
}

void post(gui::EventType type, std::int32_t x, std::int32_t y, std::int32_t code) {
  gui::Event e;
  e.type = type;
  e.window = wscr::state().win[3].handle;
  e.x = x;
  e.y = y;
  e.code = code;
  gui::window_system().post(e);
}

// One call of the loop with MOVES moves (0 or 1: moves waiting together are
// taken as one sample, at the last place), ended by a Return.
void BM_HoverMoves(benchmark::State& state) {
  const auto elements = build(static_cast<std::int32_t>(state.range(0)));
  open_window(elements);
  const auto moves = static_cast<std::int32_t>(state.range(1));
  const gui::Rect area = gui::window_system().client(wscr::state().win[3].handle);
  std::string line(80, ' ');
  std::int32_t answered = 0;
  std::int32_t m = 0;
  for (auto _ : state) {
    for (std::int32_t k = 0; k < moves; ++k, ++m) {
      // Across the middle of the picture, where the model lies, every move
      // far from the one before.
      const std::int32_t x = area.width() * (20 + (m * 37) % 61) / 100;
      const std::int32_t y = area.height() * (45 + (m * 3) % 11) / 100;
      post(gui::EventType::motion, x, y, 0);
    }
    post(gui::EventType::character, 0, 0, 13);
    std::int32_t result = 0;
    PICLOP(kTerminal, line, 80, result);
    answered += result;
  }
  if (answered != static_cast<std::int32_t>(state.iterations())) state.SkipWithError("a call gave no line");
  // What the last move found under the cursor.
  std::int32_t found = 0, seq = 0, items = 0;
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 3> hit{};
  const std::int32_t table = picture_state().window.loop.candidates;
  if (table != 0)
    for (MBTFST(table, key, seq, hit, found); found == 1; MBTNXT(table, key, seq, hit, found)) ++items;
  state.counters["items_at_last_move"] = static_cast<double>(items);
  state.SetItemsProcessed(state.iterations() * moves);
  WINSIZ(0);
  gui::install_window_system(nullptr);
  fio::close(bench::kLatticeUnit, fio::Disposition::Delete);
}
BENCHMARK(BM_HoverMoves)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

// One call of the loop with CLICKS clicks in an empty corner of the picture
// (each picks nothing and is waited past), ended by a Return: the cost of a
// click is the time of a call with ten clicks less that of one without,
// over ten.
void BM_ClicksOnNothing(benchmark::State& state) {
  const auto elements = build(2000);
  open_window(elements);
  const auto clicks = static_cast<std::int32_t>(state.range(0));
  const gui::Rect area = gui::window_system().client(wscr::state().win[3].handle);
  std::string line(80, ' ');
  std::int32_t answered = 0;
  for (auto _ : state) {
    for (std::int32_t k = 0; k < clicks; ++k) {
      for (const auto type : {gui::EventType::button_press, gui::EventType::button_release}) {
        gui::Event e;
        e.type = type;
        e.window = wscr::state().win[3].handle;
        e.x = area.width() / 50;
        e.y = area.height() / 50;
        e.button = 1;
        e.buttons = type == gui::EventType::button_press ? 1 : 0;
        gui::window_system().post(e);
      }
    }
    post(gui::EventType::character, 0, 0, 13);
    std::int32_t result = 0;
    PICLOP(kTerminal, line, 80, result);
    answered += result;
  }
  if (answered != static_cast<std::int32_t>(state.iterations())) state.SkipWithError("a call gave no line");
  WINSIZ(0);
  gui::install_window_system(nullptr);
  fio::close(bench::kLatticeUnit, fio::Disposition::Delete);
}
BENCHMARK(BM_ClicksOnNothing)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
