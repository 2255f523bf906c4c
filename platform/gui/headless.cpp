// The headless window layer: windows are bitmaps, input is an event script.
//
// Time in a script: poll() takes entries up to the next "pause" and no
// further; wait() steps over pauses. When the script is used up and nothing
// was posted, wait() answers false: the program will get no more input.
//
// The PNG files show the windows as the user would see them while the
// program waits: they are written by wait() and present() (before a line
// is read, when the screen device is released), only for windows drawn
// into since they were last written, and when a window is destroyed. flush() writes nothing: the events of a script come without
// waiting, and a file for each would cost more than the events. Once a
// wait has found the script used up, the files stay as the user last saw
// the windows: what the program does at the end of its input is not shown.
// Once waits are stopped (the run is asked to end) poll() takes no more
// entries, so a long script cannot keep a stopped run busy.
// Answers to message boxes are kept aside as poll() passes them, so an
// answer waits for its box whatever events come between.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/fio/record_wait.h"
#include "platform/gui/gui.h"
#include "platform/gui/script.h"

namespace blm::gui {

namespace {

struct Window {
  WindowSpec spec;
  Bitmap surface;
  Point position;
  bool shown = false;
  bool minimized = false;
  Cursor cursor = Cursor::arrow;
  bool dirty = true;  // drawn into since it was last saved
};

class Headless final : public WindowSystem {
 public:
  explicit Headless(const HeadlessSetup& setup) : setup_(setup) {
    std::string text = setup.script;
    if (setup.script_file) {
      std::ifstream in(*setup.script_file, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "Event script %s cannot be read; no input will come.\n",
                     setup.script_file->c_str());
      }
      std::ostringstream s;
      s << in.rdbuf();
      text = s.str();
    }
    Script script = parse_script(text);
    for (const std::string& e : script.errors) std::fprintf(stderr, "Event script, %s\n", e.c_str());
    entries_ = std::move(script.entries);
  }

  bool headless() const override { return true; }
  ScreenInfo screen() const override { return setup_.screen; }

  WindowId create(const WindowSpec& spec) override {
    if (spec.kind == WindowKind::child && windows_.count(spec.parent) == 0) {
      error_ = "parent window does not exist";
      return 0;
    }
    if (spec.width < 1 || spec.height < 1 || spec.width > 16384 || spec.height > 16384) {
      error_ = "window size out of range";
      return 0;
    }
    const WindowId id = next_id_++;
    Window w;
    w.spec = spec;
    w.surface = Bitmap(spec.width, spec.height, spec.background);
    w.position = {spec.x, spec.y};
    w.shown = !spec.hidden;
    windows_.emplace(id, std::move(w));
    return id;
  }

  void destroy(WindowId id) override {
    if (windows_.count(id) == 0) return;
    std::vector<WindowId> gone{id};
    for (std::size_t k = 0; k < gone.size(); ++k)
      for (const auto& [other, w] : windows_)
        if (w.spec.kind == WindowKind::child && w.spec.parent == gone[k]) gone.push_back(other);
    for (WindowId g : gone) {
      save(g);
      windows_.erase(g);
      Event e;
      e.type = EventType::destroyed;
      e.window = g;
      pending_.push_back(e);
    }
  }

  bool exists(WindowId id) const override { return windows_.count(id) != 0; }

  void show(WindowId id, ShowMode mode) override {
    Window* w = find(id);
    if (w == nullptr) return;
    const bool was_visible = w->shown && !w->minimized;
    w->shown = mode != ShowMode::hidden;
    w->minimized = mode == ShowMode::minimized;
    if (!was_visible && w->shown && !w->minimized) expose(id, *w);
  }

  void move(WindowId id, std::int32_t x, std::int32_t y) override {
    if (Window* w = find(id)) w->position = {x, y};
  }

  void resize(WindowId id, std::int32_t width, std::int32_t height) override {
    Window* w = find(id);
    if (w == nullptr) return;
    set_size(*w, std::clamp(width, 1, 16384), std::clamp(height, 1, 16384));
  }

  Point position(WindowId id) const override {
    const Window* w = find(id);
    return w != nullptr ? w->position : Point{};
  }

  Rect client(WindowId id) const override {
    const Window* w = find(id);
    return w != nullptr ? w->surface.bounds() : Rect{};
  }

  void raise(WindowId) override {}
  void set_cursor(WindowId id, Cursor c) override {
    if (Window* w = find(id)) w->cursor = c;
  }
  std::int32_t tag(WindowId id) const override {
    const Window* w = find(id);
    return w != nullptr ? w->spec.tag : 0;
  }

  Bitmap* surface(WindowId id) override {
    Window* w = find(id);
    return w != nullptr ? &w->surface : nullptr;
  }

  void changed(WindowId id, Rect area) override {
    if (Window* w = find(id); w != nullptr && !area.empty()) w->dirty = true;
  }

  void flush() override {}

  void present() override { save_changed(); }

  bool poll(Event& e) override {
    if (take_queued(e)) return true;
    // A run asked to end takes no more of the script: the user has gone,
    // and the wait that follows ends the input.
    if (waits_stopped()) return false;
    while (at_ < entries_.size()) {
      const ScriptEntry& s = entries_[at_];
      if (s.verb == ScriptVerb::pause) return false;
      ++at_;
      translate(s);
      if (take_queued(e)) return true;
    }
    return false;
  }

  bool peek(Event& e) override {
    if (!poll(e)) return false;
    posted_.push_front(e);
    return true;
  }

  bool wait() override {
    save_changed();
    for (;;) {
      if (waits_stopped()) return false;
      Event e;
      if (peek(e)) return true;
      if (at_ >= entries_.size()) {
        input_ended_ = true;
        return false;
      }
      // A pause: the program waits, so the user goes on.
      fio::before_wait();
      ++at_;
    }
  }

  void post(const Event& e) override { posted_.push_back(e); }

  Modifiers modifiers() const override { return modifiers_; }

  std::optional<std::string> clipboard_text() override { return clipboard_; }

  void register_hot_key(WindowId id, std::int32_t hot_id) override {
    hot_window_ = id;
    hot_id_ = hot_id;
  }

  Answer message_box(std::string_view caption, std::string_view text, Buttons b) override {
    std::optional<std::string> scripted;
    if (!answers_.empty()) {
      scripted = answers_.front();
      answers_.pop_front();
    } else if (at_ < entries_.size() && entries_[at_].verb == ScriptVerb::answer) {
      scripted = entries_[at_++].text;
    }
    if (!scripted) return terminal_message_box(caption, text, b);
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    std::fprintf(stderr, "(answered %s)\n", scripted->c_str());
    if (b == Buttons::ok) return Answer::ok;
    return *scripted == "NO" ? Answer::no : Answer::yes;
  }

  void beep() override {
    if (::isatty(STDERR_FILENO)) std::fputc('\a', stderr);
  }

  std::string last_error() const override { return error_; }

  bool takes_input() const override { return setup_.script_file || !setup_.script.empty(); }
  bool saves_pictures() const override { return setup_.png_folder.has_value(); }

 private:
  Window* find(WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }
  const Window* find(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  WindowId by_tag(std::int32_t tag) const {
    for (const auto& [id, w] : windows_)
      if (w.spec.tag == tag) return id;
    return 0;
  }

  bool take_queued(Event& e) {
    for (auto* q : {&posted_, &pending_}) {
      if (!q->empty()) {
        e = q->front();
        q->pop_front();
        return true;
      }
    }
    return false;
  }

  void expose(WindowId id, const Window& w) {
    Event e;
    e.type = EventType::exposed;
    e.window = id;
    e.area = w.surface.bounds();
    e.width = e.area.width();
    e.height = e.area.height();
    pending_.push_back(e);
  }

  void set_size(Window& w, std::int32_t width, std::int32_t height) {
    if (width == w.surface.width() && height == w.surface.height()) return;
    w.surface = resized(w.surface, width, height, w.spec.background);
    w.dirty = true;
  }

  void save_changed() {
    for (auto& [id, w] : windows_) save(id);
  }

  void save(WindowId id) {
    Window* w = find(id);
    if (w == nullptr || !w->dirty || !setup_.png_folder || w->spec.tag <= 0 || input_ended_) return;
    w->dirty = false;
    const std::filesystem::path p = std::filesystem::path(*setup_.png_folder) / window_file_name(w->spec.tag);
    if (!save_png(w->surface, p)) std::fprintf(stderr, "Window picture %s cannot be written.\n", p.c_str());
    if (setup_.saved) setup_.saved(w->spec.tag);
  }

  // Turns one script entry into queued events.
  void translate(const ScriptEntry& s) {
    Event e;
    switch (s.verb) {
      case ScriptVerb::clipboard:
        clipboard_ = s.text;
        return;
      case ScriptVerb::modifiers:
        modifiers_ = {(s.flags & 1) != 0, (s.flags & 2) != 0, (s.flags & 4) != 0, (s.flags & 8) != 0};
        return;
      case ScriptVerb::answer:
        answers_.push_back(s.text);
        return;
      case ScriptVerb::hotkey:
        if (hot_window_ == 0) return;
        e.type = EventType::hot_key;
        e.window = hot_window_;
        e.code = hot_id_;
        pending_.push_back(e);
        return;
      case ScriptVerb::pause:
        return;
      default:
        break;
    }
    e.window = by_tag(s.tag);
    if (e.window == 0) {
      std::fprintf(stderr, "Event script, line %d: no window %d; entry skipped\n", s.line, s.tag);
      return;
    }
    e.x = s.x;
    e.y = s.y;
    const auto mask = [](std::int32_t button) { return button == 3 ? 4 : button; };
    switch (s.verb) {
      case ScriptVerb::press:
        buttons_ |= mask(s.button);
        pointer(e, EventType::button_press, s.button);
        return;
      case ScriptVerb::release:
        buttons_ &= ~mask(s.button);
        pointer(e, EventType::button_release, s.button);
        return;
      case ScriptVerb::click:
        buttons_ |= mask(s.button);
        pointer(e, EventType::button_press, s.button);
        buttons_ &= ~mask(s.button);
        pointer(e, EventType::button_release, s.button);
        return;
      case ScriptVerb::move:
        pointer(e, EventType::motion, 0);
        return;
      case ScriptVerb::key:
        if (s.key == 27 && modifiers_.shift && hot_window_ != 0) {
          e.type = EventType::hot_key;
          e.code = hot_id_;
          e.window = hot_window_;
          pending_.push_back(e);
          return;
        }
        e.type = EventType::key;
        e.key = s.key;
        pending_.push_back(e);
        // Keys that type a character type it too.
        if (s.key == 8 || s.key == 9 || s.key == 13 || s.key == 27 || s.key == 32)
          character(e.window, s.key);
        return;
      case ScriptVerb::character:
        character(e.window, s.key);
        return;
      case ScriptVerb::text:
        for (char c : s.text) character(e.window, static_cast<unsigned char>(c));
        return;
      case ScriptVerb::paste:
        character(e.window, 22);
        return;
      case ScriptVerb::close:
        e.type = EventType::close;
        pending_.push_back(e);
        return;
      case ScriptVerb::resize: {
        Window& w = *find(e.window);
        w.minimized = false;
        set_size(w, s.x, s.y);
        e.type = EventType::resized;
        e.width = s.x;
        e.height = s.y;
        pending_.push_back(e);
        expose(e.window, w);
        return;
      }
      case ScriptVerb::minimize: {
        Window& w = *find(e.window);
        w.minimized = true;
        e.type = EventType::resized;
        e.value = 1;
        e.width = e.height = 0;
        pending_.push_back(e);
        return;
      }
      case ScriptVerb::restore: {
        Window& w = *find(e.window);
        w.minimized = false;
        e.type = EventType::resized;
        e.width = w.surface.width();
        e.height = w.surface.height();
        pending_.push_back(e);
        expose(e.window, w);
        return;
      }
      case ScriptVerb::expose:
        expose(e.window, *find(e.window));
        return;
      default:
        return;
    }
  }

  void pointer(Event e, EventType type, std::int32_t button) {
    e.type = type;
    e.button = button;
    e.buttons = buttons_;
    pending_.push_back(e);
  }

  void character(WindowId w, std::int32_t code) {
    Event e;
    e.type = EventType::character;
    e.window = w;
    e.code = code;
    pending_.push_back(e);
  }

  HeadlessSetup setup_;
  std::map<WindowId, Window> windows_;
  WindowId next_id_ = 0x1001;
  std::vector<ScriptEntry> entries_;
  std::size_t at_ = 0;
  bool input_ended_ = false;
  std::deque<Event> posted_, pending_;
  std::deque<std::string> answers_;
  Modifiers modifiers_;
  std::int32_t buttons_ = 0;
  std::optional<std::string> clipboard_;
  WindowId hot_window_ = 0;
  std::int32_t hot_id_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<WindowSystem> make_headless(const HeadlessSetup& setup) {
  return std::make_unique<Headless>(setup);
}

}  // namespace blm::gui
