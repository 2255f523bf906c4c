// The window layer: top-level and child windows that show memory bitmaps,
// the events of the keyboard, the mouse and the window manager, the
// clipboard, message boxes and the beep. Two implementations stand behind
// it:
//  - headless (no display, and in tests): every window is a bitmap, saved
//    as a PNG file, when a folder for them is given, whenever the program
//    waits for input (not at each flush: a picture written for every event
//    would cost more than the events); input comes from an event script
//    (see script.h) whose end answers "no input", so a wait never hangs;
//  - X11 (a display is set and a connection opens): real windows showing the
//    same bitmaps.
//
// Each window has a surface: the bitmap of what it shows, the size of its
// client area, y downward. Whoever draws into a surface tells the layer
// which part changed; flush() makes the changes visible. The layer keeps
// the surface when a window is covered, but still reports the exposure, so
// that a program can repaint from pictures of its own.
//
// Events are taken one at a time with poll(); wait() blocks until one can
// be taken and returns false once no input can come any more (script ended,
// connection closed, waits stopped). Events a program posts itself come before the
// others.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/bitmap.h"

namespace blm::gui {

using WindowId = std::intptr_t;  // 0 = no window

// Key codes of key events (letters and digits are their upper-case
// characters).
namespace key {
inline constexpr std::int32_t backspace = 8, tab = 9, enter = 13, shift = 16, control = 17,
                              alt = 18, caps_lock = 20, escape = 27, space = 32, page_up = 33,
                              page_down = 34, end = 35, home = 36, left = 37, up = 38, right = 39,
                              down = 40, select = 41, print = 42, execute = 43, snapshot = 44,
                              insert = 45, del = 46, help = 47, f1 = 112, f16 = 127, f24 = 135;
}

enum class EventType {
  none,
  key,             // key: key code (pressed)
  character,       // code: the character typed (Latin-1; 22 is Ctrl+V)
  motion,          // x, y; buttons held
  button_press,    // button 1 left, 2 right, 3 middle; x, y; buttons held after it
  button_release,
  close,           // the user asked to close the window
  destroyed,       // the window is gone (after destroy(), also for its children)
  resized,         // width, height: new client size; value 0 restored, 1 minimized, 2 maximized
  exposed,         // area must be shown again
  hot_key,         // code: the hot key's identifier
  user,            // code, value: posted by the program
};

struct Event {
  EventType type = EventType::none;
  WindowId window = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t button = 0;
  std::int32_t buttons = 0;  // held: 1 left, 2 right, 4 middle
  std::int32_t key = 0;
  std::int32_t code = 0;
  std::int32_t value = 0;
  std::int32_t width = 0, height = 0;
  Rect area;
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false, caps_lock = false;
};

struct ScreenInfo {
  std::int32_t width = 0, height = 0;  // pixels
  std::int32_t width_mm = 0;
  std::int32_t bits_per_pixel = 0;
};

enum class WindowKind { top_level, child };

struct WindowSpec {
  WindowKind kind = WindowKind::top_level;
  WindowId parent = 0;  // a child's parent
  // Top-left corner in the parent's client area (the screen's for a
  // top-level window) and the client size.
  std::int32_t x = 0, y = 0, width = 1, height = 1;
  std::string title;
  bool border = false;
  bool hidden = false;
  // The creator's number for the window; event scripts name windows by it
  // and headless windows are saved under it.
  std::int32_t tag = 0;
  Colour background = rgb(255, 255, 255);
};

enum class ShowMode { normal, hidden, minimized };

enum class Cursor {
  arrow, cross, up_arrow, wait, no, size_nesw, size_nwse, size_all, size_ns, size_we,
  text_beam, help, app_starting
};

enum class Buttons { ok, yes_no };
enum class Answer { ok, yes, no };

class WindowSystem {
 public:
  virtual ~WindowSystem() {}

  virtual bool headless() const = 0;
  virtual ScreenInfo screen() const = 0;

  // A new window, or 0 when it cannot be made (last_error() says why).
  virtual WindowId create(const WindowSpec& spec) = 0;
  // Destroys W and its children; each gets a destroyed event.
  virtual void destroy(WindowId w) = 0;
  virtual bool exists(WindowId w) const = 0;
  virtual void show(WindowId w, ShowMode mode) = 0;
  virtual void move(WindowId w, std::int32_t x, std::int32_t y) = 0;
  // New client size (at least 1 x 1); the top-left corner stays.
  virtual void resize(WindowId w, std::int32_t width, std::int32_t height) = 0;
  // Top-left corner in the parent's client area (the screen's).
  virtual Point position(WindowId w) const = 0;
  // {0, 0, width, height} of the client area; empty for no window.
  virtual Rect client(WindowId w) const = 0;
  virtual void raise(WindowId w) = 0;
  virtual void set_cursor(WindowId w, Cursor c) = 0;
  // The tag given at creation, 0 for no window.
  virtual std::int32_t tag(WindowId w) const = 0;

  // The window's surface, null for no window.
  virtual Bitmap* surface(WindowId w) = 0;
  // AREA of W's surface was drawn into.
  virtual void changed(WindowId w, Rect area) = 0;
  // Makes the changes visible (headless: nothing until the program waits).
  virtual void flush() = 0;
  // The windows are to be seen as they are now: the program is about to
  // block on input of its own (a line to read) or lets its windows go. The
  // changes are made visible as wait() makes them (headless: the changed
  // windows are saved).
  virtual void present() { flush(); }

  virtual bool poll(Event& e) = 0;
  // The event poll() would take next, left in place.
  virtual bool peek(Event& e) = 0;
  virtual bool wait() = 0;
  virtual void post(const Event& e) = 0;
  virtual Modifiers modifiers() const = 0;

  virtual std::optional<std::string> clipboard_text() = 0;
  // Shift+Esc in any window becomes a hot_key event with code ID.
  virtual void register_hot_key(WindowId w, std::int32_t id) = 0;
  // Asks the user; nobody at a terminal (and no scripted answer) gives the
  // first button's answer.
  virtual Answer message_box(std::string_view caption, std::string_view text, Buttons b) = 0;
  virtual void beep() = 0;

  virtual std::string last_error() const = 0;

  // Input can come from the windows: a display that is still connected, or
  // an event script.
  virtual bool takes_input() const = 0;
  // Windows are saved as PNG files (headless with a picture folder).
  virtual bool saves_pictures() const { return false; }
  // The display whose connection was lost (its server ended or closed the
  // connection); empty while it holds and on the headless layer.
  virtual std::string lost_display() const { return {}; }
};

// The process's window layer, chosen at first use: X11 when DISPLAY is set
// and a connection opens, else headless with the event script named by
// $KUVRA_EVENTS and PNG files in $KUVRA_SCREEN_DIR, or in the current
// folder when only $KUVRA_EVENTS is set; with neither, nothing is saved.
WindowSystem& window_system();
// The display DISPLAY named when the layer was chosen and no connection to
// it opened, so that the headless layer stands in for it; given once, then
// empty (also when DISPLAY was unset or opened).
std::string take_refused_display();
// The display of the layer in force was lost (see lost_display()): the
// run ends without having shown what it drew. Stays true.
bool display_lost();
// The lost display's name, given once (to tell the user), then empty.
std::string take_lost_display();
// Puts SYSTEM in place of the one in force (tests, start-up); null goes
// back to choosing at the next use.
void install_window_system(std::unique_ptr<WindowSystem> system);
// Makes the changes of the layer in force visible before the program
// blocks on a read of its own (present()); nothing when no layer has
// been chosen yet.
void flush_window_system();

// The process is asked to end: every wait of every layer answers "no input"
// from now on, and one that is blocked already returns. Only sets a flag, so
// a signal handler may call it; other signals that interrupt a wait leave it
// waiting.
void stop_waits();
bool waits_stopped();
// Waits block again (tests, a request taken back).
void resume_waits();

struct HeadlessSetup {
  ScreenInfo screen{1280, 1024, 339, 24};
  // Folder of the PNG files; none: nothing is saved.
  std::optional<std::string> png_folder;
  // The event script's text, or a file to read it from.
  std::string script;
  std::optional<std::string> script_file;
  // Told the tag of each window picture written (tests count them).
  std::function<void(std::int32_t tag)> saved;
};
std::unique_ptr<WindowSystem> make_headless(const HeadlessSetup& setup);

// A connection to DISPLAY (empty: $DISPLAY); null when none opens or this
// build has no X11.
std::unique_ptr<WindowSystem> open_x11(std::string_view display);

// The message box of every implementation: the text on standard error; a
// person at a terminal answers there, anyone else gets the first button.
Answer terminal_message_box(std::string_view caption, std::string_view text, Buttons b);

// Name under which a headless window with TAG is saved: "window-07.png".
std::string window_file_name(std::int32_t tag);

}  // namespace blm::gui
