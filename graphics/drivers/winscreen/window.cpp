// The window side of the screen driver: device windows on the window layer,
// each (unless made without backing store) with a memory bitmap holding a
// copy of everything drawn, which repaints the window whenever it must be
// shown again; and the window procedure that turns the layer's events into
// the driver's event fields, input events and window statuses.
//
// The window layer's failures are checked: a window it refuses is reported
// by the caller, never used.
#include <algorithm>

#include "graphics/drivers/winscreen/screen.h"
#include "runtime/util/util.h"

namespace blm::wscr {

namespace {

constexpr gui::Cursor kCursors[17] = {
    gui::Cursor::arrow,    gui::Cursor::cross,       gui::Cursor::cross,    gui::Cursor::up_arrow,
    gui::Cursor::cross,    gui::Cursor::wait,        gui::Cursor::no,       gui::Cursor::size_nesw,
    gui::Cursor::text_beam, gui::Cursor::cross,      gui::Cursor::help,     gui::Cursor::app_starting,
    gui::Cursor::size_nesw, gui::Cursor::size_nwse,  gui::Cursor::size_all, gui::Cursor::size_ns,
    gui::Cursor::size_we};

gui::Colour background_of(const WindowRecord& r) { return state().out.colour(r.paint_background); }

// The window shows its memory bitmap, or, without one, its background in
// AREA and reports the exposure.
void paint(std::int32_t n, gui::Rect area) {
  ScreenState& s = state();
  WindowRecord& r = s.win[n];
  gui::Bitmap* surface = s.ws->surface(r.handle);
  if (surface == nullptr) return;
  if (r.memory) {
    s.ws->changed(r.handle, gui::copy_area(*surface, {0, 0}, *r.memory, r.memory->bounds()));
  } else {
    s.ws->changed(r.handle, gui::fill_rect(*surface, area, background_of(r)));
    if (r.status == 0) r.status = 2;
    else if (r.status == 10) r.status = 12;
  }
}

// The user gave window N a client area of W x H (MINIMIZED: made an icon).
void resized_by_user(std::int32_t n, std::int32_t w, std::int32_t h, bool minimized) {
  WindowRecord& r = state().win[n];
  if (!r.memory) {
    r.status = r.status >= 10 ? 11 : 1;
    return;
  }
  if (minimized) return;
  if (w == r.memory->width() && h == r.memory->height()) return;
  r.status = r.status >= 10 ? 11 : 1;
  if (w < r.memory->width() && h < r.memory->height()) return;  // the larger bitmap is kept
  r.memory = gui::resized(*r.memory, std::max(w, 1), std::max(h, 1), background_of(r));
}

void post_user(std::int32_t n, std::int32_t code) {
  gui::Event e;
  e.type = gui::EventType::user;
  e.window = state().win[n].handle;
  e.code = code;
  e.value = n;
  state().ws->post(e);
}

// No line the program reads is longer: characters pasted beyond it would
// only be dropped, one event each.
constexpr std::size_t kLongestPaste = 512;

// Pasted text is typed into the window only when it is one line of
// printable characters; anything else could run as commands unseen. A
// longer line is cut before its characters become events.
void paste(gui::WindowId handle) {
  ScreenState& s = state();
  std::optional<std::string> text = s.ws->clipboard_text();
  if (!text) return;
  std::string line = *text;
  if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
  else if (!line.empty() && line.back() == '\n') line.pop_back();
  const bool printable = !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 32 && u < 127) || u >= 160;
  });
  if (!printable) {
    s.ws->message_box("Paste", "Only one line of printable text can be pasted; the clipboard text was not used.",
                      gui::Buttons::ok);
    return;
  }
  if (line.size() > kLongestPaste) line.resize(kLongestPaste);
  for (char c : line) {
    gui::Event e;
    e.type = gui::EventType::character;
    e.window = handle;
    e.code = static_cast<unsigned char>(c);
    s.ws->post(e);
  }
}

}  // namespace

std::int32_t window_of(gui::WindowId handle) {
  if (handle == 0) return 0;
  const ScreenState& s = state();
  for (std::int32_t n = 1; n <= kWindows; ++n)
    if (s.win[n].handle == handle) return n;
  return 0;
}

bool initialise_screen(std::int32_t colour_request, std::int32_t background_mode) {
  ScreenState& s = state();
  // Each start of the screen registers the hot key anew with the first
  // top-level window it makes: the window layer may be another one (even
  // one at the same address), and the window of an earlier start is gone.
  s.hot_registered = false;
  ask_abort_key_always(false);
  s.hot_window = 0;
  s.ws = &gui::window_system();
  const gui::ScreenInfo info = s.ws->screen();
  if (info.width < 1 || info.height < 1) return false;
  s.screen_xmax = info.width - 1;
  s.screen_ymax = info.height - 1;
  s.screen_mm = info.width_mm > 0 ? info.width_mm : info.width * 254 / 960;
  const std::int32_t colours = 1 << std::clamp(info.bits_per_pixel, 1, 8);
  const bool many = colours >= 3;
  s.light = many ? (background_mode == 1 || background_mode == 2)
                 : (background_mode == 0 || background_mode == 3);
  s.colour_request = colour_request;
  const bool palette = colour_request >= 0 && many;
  s.out.init_colours(colours, s.light);
  s.highest_redefinable = palette ? 235 : colours - 1;
  for (std::int32_t n = 1; n <= kWindows; ++n) {
    s.win[n] = WindowRecord{};
  }
  s.selected = 0;
  s.out.targets = {};
  return true;
}

bool create_window(std::int32_t n, std::int32_t kind, std::intptr_t parent, const WindowBlock& block,
                   const std::string& title, std::string& reason) {
  ScreenState& s = state();
  WindowRecord& r = s.win[n];
  r.paint_background = std::clamp(block.word[2], -3, 256);
  gui::WindowId handle = 0;
  if (kind == 4) {
    if (!s.ws->exists(parent)) {
      reason = "the window to adopt does not exist";
      return false;
    }
    handle = parent;
  } else {
    gui::WindowSpec spec;
    spec.x = block.word[3];
    spec.y = block.word[4];
    spec.width = std::max(block.word[5], 1);
    spec.height = std::max(block.word[6], 1);
    spec.title = title;
    spec.border = block.word[11] != 0;
    spec.hidden = block.word[1] != 0;
    spec.tag = n;
    spec.background = background_of(r);
    if (kind == 1) {
      spec.kind = gui::WindowKind::top_level;
    } else {
      spec.kind = gui::WindowKind::child;
      spec.parent = kind == 2 ? s.win[parent].handle : parent;
    }
    handle = s.ws->create(spec);
    if (handle == 0) {
      reason = s.ws->last_error();
      return false;
    }
    if (kind == 1 && !s.hot_registered) {
      s.hot_window = handle;
      s.ws->register_hot_key(handle, 27);
      s.hot_registered = true;
      // Only asking finds the key: the abort test is to ask every time.
      ask_abort_key_always(true);
    }
  }
  r.handle = handle;
  r.memory.reset();
  if (block.word[8] >= 0) {
    const gui::Rect c = s.ws->client(handle);
    r.memory = gui::Bitmap(std::max(c.width(), 1), std::max(c.height(), 1), background_of(r));
  }
  if (kind != 4 && block.word[1] == 0) paint(n, s.ws->client(handle));
  r.status = 0;
  return true;
}

void select_window(std::int32_t n) {
  ScreenState& s = state();
  WindowRecord& r = s.win[n];
  s.selected = n;
  s.out.targets = {nullptr, r.handle, r.memory ? &*r.memory : nullptr};
  s.out.map = {0, 0, 0, r.stored_ymax, r.stored_xmax};
  s.ws->raise(r.handle);
}

void note_destroyed() {
  ScreenState& s = state();
  for (std::int32_t n = 1; n <= kWindows; ++n) {
    WindowRecord& r = s.win[n];
    if (r.handle == 0 || s.ws->exists(r.handle)) continue;
    r.handle = 0;
    r.memory.reset();
    post_user(n, 99);
    if (s.selected == n) {
      s.selected = 0;
      s.out.targets = {};
    }
  }
}

void window_operation(std::int32_t code, std::int32_t n, std::int32_t a, std::int32_t b) {
  ScreenState& s = state();
  WindowRecord& r = s.win[n];
  switch (code) {
    case 1: {
      if (a != 0 && r.handle != 0 && s.ws->exists(r.handle)) {
        s.ws->destroy(r.handle);
        note_destroyed();
      }
      r.memory.reset();
      if (s.selected == n) {
        s.selected = 0;
        s.out.targets = {};
      }
      return;
    }
    case 4:
      if (a != 0) {
        s.ws->show(r.handle, gui::ShowMode::normal);
      } else {
        s.ws->show(r.handle, b == 1 ? gui::ShowMode::minimized : gui::ShowMode::hidden);
      }
      break;
    case 6:
      if (a != 0) s.ws->raise(r.handle);
      return;
    case 7:
      s.ws->move(r.handle, a, b);
      break;
    case 8: {
      s.ws->resize(r.handle, a, b);
      const gui::Rect c = s.ws->client(r.handle);
      resized_by_user(n, c.width(), c.height(), false);
      break;
    }
    default:
      return;
  }
  // Show, move and resize answer the resize and exposure parts.
  r.status = r.status >= 10 ? 10 : 0;
}

void client_extents(std::int32_t n, gui::WindowId handle, bool store, std::int32_t& xmax,
                    std::int32_t& ymax) {
  ScreenState& s = state();
  const gui::WindowId h = n > 0 ? s.win[n].handle : handle;
  const gui::Rect c = s.ws->client(h);
  xmax = std::max(c.width() - 1, 0);
  ymax = std::max(c.height() - 1, 0);
  if (store && n > 0) {
    s.win[n].stored_xmax = xmax;
    s.win[n].stored_ymax = ymax;
    if (s.selected == n) s.out.map = {0, 0, 0, ymax, xmax};
  }
}

std::int32_t clear_window(std::int32_t n) {
  ScreenState& s = state();
  WindowRecord& r = s.win[n];
  const gui::Colour bg = background_of(r);
  if (gui::Bitmap* surface = s.ws->surface(r.handle)) s.ws->changed(r.handle, gui::fill_rect(*surface, surface->bounds(), bg));
  if (r.memory) gui::fill_rect(*r.memory, r.memory->bounds(), bg);
  if (r.status == 2) r.status = 0;
  if (r.status == 12) r.status = 10;
  return r.status;
}

void window_data(std::int32_t code, std::int32_t w1, std::int32_t w2) {
  ScreenState& s = state();
  if (code == 911) {
    s.window_events = w1 != 0;
    return;
  }
  if (code == 912) {
    if (w1 < 1 || w1 > kWindows || s.win[w1].handle == 0) return;
    WindowRecord& r = s.win[w1];
    if (gui::Bitmap* surface = s.ws->surface(r.handle)) {
      gui::scroll_rows(*surface, w2, background_of(r));
      s.ws->changed(r.handle, surface->bounds());
      if (r.memory) gui::copy_area(*r.memory, {0, 0}, *surface, surface->bounds());
    }
    r.status = 0;
    return;
  }
  s.error = 411;
}

void show_cursor(std::int32_t n, std::int32_t c) {
  ScreenState& s = state();
  if (c >= 0 && c <= 16 && s.win[n].handle != 0) s.ws->set_cursor(s.win[n].handle, kCursors[c]);
}

void dispatch(const gui::Event& e) {
  ScreenState& s = state();
  const std::int32_t n = window_of(e.window);
  switch (e.type) {
    case gui::EventType::destroyed:
      if (n > 0) {
        s.win[n].handle = 0;
        s.win[n].memory.reset();
        post_user(n, 99);
      }
      return;
    case gui::EventType::resized:
      if (n > 0) resized_by_user(n, e.width, e.height, e.value == 1);
      return;
    case gui::EventType::exposed:
      if (n > 0) paint(n, e.area);
      return;
    case gui::EventType::close:
      if (n > 0 && s.win[n].status < 10) {
        s.win[n].status += 10;
        post_user(n, 98);
      }
      return;
    case gui::EventType::key:
      if (e.key >= 112 && e.key <= 127) {
        s.event_code = 9;
        s.event_value = e.key - 111;
      } else if (e.key >= 33 && e.key <= 47) {
        s.event_code = 10;
        s.event_value = e.key;
      } else {
        return;  // swallowed
      }
      break;
    case gui::EventType::character:
      if (e.code == 22) {
        paste(e.window);
        return;
      }
      s.event_code = 7;
      s.event_value = e.code;
      break;
    case gui::EventType::motion:
      s.event_code = 5;
      s.mouse = {e.x, e.y};
      s.left_down = (e.buttons & 1) != 0;
      s.right_down = (e.buttons & 2) != 0;
      break;
    case gui::EventType::button_press:
    case gui::EventType::button_release: {
      if (e.button != 1 && e.button != 2) return;
      const bool press = e.type == gui::EventType::button_press;
      s.event_code = press ? 3 : 4;
      s.event_value = e.button;
      s.mouse = {e.x, e.y};
      (e.button == 1 ? s.left_down : s.right_down) = press;
      break;
    }
    case gui::EventType::hot_key:
      s.hot_value = e.code;
      return;
    case gui::EventType::user:
      s.event_code = e.code;
      s.event_value = e.value;
      return;
    default:
      return;
  }
  s.event_handle = e.window;
  // A window that is not a device window is none of the driver's.
  s.event_window = n;
}

}  // namespace blm::wscr
