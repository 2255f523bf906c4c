// The X11 window layer: real windows that show the surfaces.
//
// A surface is the truth of what a window shows; the server only gets
// copies of it. Drawing marks a part of a surface changed, and the changed
// parts are sent at flush() and before the program waits, so a long drawing
// costs one transfer and a waiting user always sees the latest picture.
//
// A lost connection (server gone) never ends the process: Xlib's exit is
// replaced by a flag, after which nothing is sent any more, every wait
// answers "no input" and the windows live on as surfaces only; the program
// learns of it through lost_display().
//
// A window another client destroys (a window manager's kill, xdotool
// windowclose) is gone as after destroy(): it and its children get their
// destroyed events, so that a program waiting in it hears of it.
//
// Test hook: with BLM_WINDOW_WAITS naming a file, every wait that finds
// nothing left to do appends "WAITING n" to it before it sleeps, n the
// number of times another client has set the property BLM_WAIT_MARK on a
// top-level window. The server hands a client its events in the order it
// made them, so a test that sets the mark after its own events and then
// reads its number knows that they have all been handled and drawn.
#include <memory>
#include <string>

#include "platform/fio/record_wait.h"
#include "platform/gui/gui.h"

#ifdef BLM_HAVE_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

namespace blm::gui {

namespace {

struct XWindow {
  Window xid = 0;
  WindowSpec spec;
  Bitmap surface;
  Point position;
  Rect dirty;
  bool mapped = false;
};

class X11 final : public WindowSystem {
 public:
  explicit X11(Display* d) : dpy_(d) {
    screen_ = DefaultScreen(dpy_);
    visual_ = DefaultVisual(dpy_, screen_);
    depth_ = DefaultDepth(dpy_, screen_);
    root_ = RootWindow(dpy_, screen_);
    wm_delete_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    wm_protocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
    utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
    paste_property_ = XInternAtom(dpy_, "BLM_PASTE", False);
    name_ = DisplayString(dpy_);
    if (const char* file = std::getenv("BLM_WINDOW_WAITS"); file != nullptr && *file != '\0') {
      waits_file_ = file;
      wait_mark_ = XInternAtom(dpy_, "BLM_WAIT_MARK", False);
    }
    // The default handler prints and ends the process; ours only returns,
    // after which Xlib calls the exit handler, which only sets the flag.
    XSetIOErrorHandler(&X11::on_io_error);
    XSetIOErrorExitHandler(dpy_, &X11::on_lost, this);
    XSetErrorHandler(&X11::on_error);
    direct_ = visual_->c_class == TrueColor && visual_->red_mask == 0xFF0000 &&
              visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF && depth_ >= 24;
  }

  ~X11() override {
    if (!lost_) {
      for (auto& [id, w] : windows_) XDestroyWindow(dpy_, w.xid);
      for (auto& [shape, c] : cursors_) XFreeCursor(dpy_, c);
    }
    // Also after a lost connection: Xlib then sends nothing, but the GC and
    // the connection's own memory are still ours to free.
    if (gc_ != nullptr) XFreeGC(dpy_, gc_);
    XCloseDisplay(dpy_);
  }

  bool headless() const override { return false; }

  ScreenInfo screen() const override {
    return {DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_), DisplayWidthMM(dpy_, screen_),
            depth_};
  }

  WindowId create(const WindowSpec& spec) override {
    if (lost_) {
      error_ = "the display connection is closed";
      return 0;
    }
    Window parent = root_;
    if (spec.kind == WindowKind::child) {
      const XWindow* p = find(spec.parent);
      if (p == nullptr) {
        error_ = "parent window does not exist";
        return 0;
      }
      parent = p->xid;
    }
    if (spec.width < 1 || spec.height < 1 || spec.width > 16384 || spec.height > 16384) {
      error_ = "window size out of range";
      return 0;
    }
    XSync(dpy_, False);
    failed_ = false;  // errors of earlier requests are not this window's
    XSetWindowAttributes a{};
    a.background_pixmap = None;
    a.bit_gravity = ForgetGravity;
    a.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                   PointerMotionMask | StructureNotifyMask;
    if (wait_mark_ != 0 && spec.kind == WindowKind::top_level) a.event_mask |= PropertyChangeMask;
    const Window xid =
        XCreateWindow(dpy_, parent, spec.x, spec.y, static_cast<unsigned>(spec.width),
                      static_cast<unsigned>(spec.height), spec.border ? 1u : 0u, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &a);
    XSync(dpy_, False);
    if (xid == 0 || lost_ || failed_) {
      failed_ = false;
      error_ = "the X server refused the window";
      return 0;
    }
    if (spec.kind == WindowKind::top_level) {
      XStoreName(dpy_, xid, spec.title.c_str());
      XSetWMProtocols(dpy_, xid, &wm_delete_, 1);
      XSizeHints hints{};
      hints.flags = PPosition | USPosition;
      hints.x = spec.x;
      hints.y = spec.y;
      XSetWMNormalHints(dpy_, xid, &hints);
    }
    const WindowId id = next_id_++;
    XWindow w;
    w.xid = xid;
    w.spec = spec;
    w.surface = Bitmap(spec.width, spec.height, spec.background);
    w.position = {spec.x, spec.y};
    w.dirty = w.surface.bounds();
    windows_.emplace(id, std::move(w));
    if (!spec.hidden) show(id, ShowMode::normal);
    return id;
  }

  void destroy(WindowId id) override {
    XWindow* w = find(id);
    if (w == nullptr) return;
    if (!lost_) XDestroyWindow(dpy_, w->xid);
    forget(id);
  }

  bool exists(WindowId id) const override { return windows_.count(id) != 0; }

  void show(WindowId id, ShowMode mode) override {
    XWindow* w = find(id);
    if (w == nullptr || lost_) return;
    if (mode == ShowMode::normal) {
      XMapRaised(dpy_, w->xid);
      if (!w->mapped) {
        w->mapped = true;
        // Show the window before going on, as a program expects of a window
        // it has just shown.
        wait_for_map(*w);
      }
    } else if (mode == ShowMode::minimized && w->spec.kind == WindowKind::top_level) {
      XIconifyWindow(dpy_, w->xid, screen_);
      w->mapped = false;
    } else {
      XUnmapWindow(dpy_, w->xid);
      w->mapped = false;
    }
    XFlush(dpy_);
  }

  void move(WindowId id, std::int32_t x, std::int32_t y) override {
    XWindow* w = find(id);
    if (w == nullptr) return;
    w->position = {x, y};
    if (!lost_) XMoveWindow(dpy_, w->xid, x, y);
  }

  void resize(WindowId id, std::int32_t width, std::int32_t height) override {
    XWindow* w = find(id);
    if (w == nullptr) return;
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    set_size(*w, width, height);
    if (!lost_) XResizeWindow(dpy_, w->xid, static_cast<unsigned>(width), static_cast<unsigned>(height));
  }

  Point position(WindowId id) const override {
    const XWindow* w = find(id);
    return w != nullptr ? w->position : Point{};
  }

  Rect client(WindowId id) const override {
    const XWindow* w = find(id);
    return w != nullptr ? w->surface.bounds() : Rect{};
  }

  void raise(WindowId id) override {
    if (XWindow* w = find(id); w != nullptr && !lost_) XRaiseWindow(dpy_, w->xid);
  }

  void set_cursor(WindowId id, Cursor c) override {
    XWindow* w = find(id);
    if (w == nullptr || lost_) return;
    XDefineCursor(dpy_, w->xid, cursor(c));
  }

  std::int32_t tag(WindowId id) const override {
    const XWindow* w = find(id);
    return w != nullptr ? w->spec.tag : 0;
  }

  Bitmap* surface(WindowId id) override {
    XWindow* w = find(id);
    return w != nullptr ? &w->surface : nullptr;
  }

  void changed(WindowId id, Rect area) override {
    if (XWindow* w = find(id)) w->dirty = united(w->dirty, intersected(area, w->surface.bounds()));
  }

  void flush() override {
    if (lost_) return;
    bool sent = false;
    for (auto& [id, w] : windows_) sent = send(w) || sent;
    // The round trip only when there was something to show: the program
    // flushes before every line it reads.
    if (sent)
      XSync(dpy_, False);
    else
      XFlush(dpy_);
  }

  bool poll(Event& e) override {
    if (take(e)) return true;
    read_events();
    return take(e);
  }

  bool peek(Event& e) override {
    if (!poll(e)) return false;
    posted_.push_front(e);
    return true;
  }

  bool wait() override {
    flush();
    for (;;) {
      if (waits_stopped()) return false;
      Event e;
      if (peek(e)) return true;
      if (lost_) return false;
      // Nothing to take: the program is about to wait for the person.
      fio::before_wait();
      // Signals are held from the test of the stop until the wait has
      // begun, so that a stop coming between them interrupts the wait
      // instead of being missed. Any other signal only interrupts it.
      sigset_t all, before;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &before);
      if (!waits_stopped()) {
        tell_waiting();
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        ::ppoll(&p, 1, nullptr, &before);
      }
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      // A hang-up shows as readable; reading then notices the loss.
    }
  }

  void post(const Event& e) override { posted_.push_back(e); }

  Modifiers modifiers() const override {
    if (lost_) return {};
    Window r = 0, c = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(dpy_, root_, &r, &c, &rx, &ry, &wx, &wy, &mask);
    return {(mask & ShiftMask) != 0, (mask & ControlMask) != 0, (mask & Mod1Mask) != 0,
            (mask & LockMask) != 0};
  }

  std::optional<std::string> clipboard_text() override {
    if (lost_ || windows_.empty()) return std::nullopt;
    const Window requestor = windows_.begin()->second.xid;
    XConvertSelection(dpy_, clipboard_, XA_STRING, paste_property_, requestor, CurrentTime);
    XFlush(dpy_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!lost_ && std::chrono::steady_clock::now() < until) {
      XEvent x;
      if (XCheckTypedWindowEvent(dpy_, requestor, SelectionNotify, &x)) {
        if (x.xselection.property == None) return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> text;
        if (XGetWindowProperty(dpy_, requestor, paste_property_, 0, 65536, True, AnyPropertyType, &type,
                               &format, &n, &after, &data) == Success &&
            data != nullptr && format == 8)
          text = std::string(reinterpret_cast<char*>(data), n);
        if (data != nullptr) XFree(data);
        return text;
      }
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ::poll(&p, 1, 20);
    }
    return std::nullopt;
  }

  void register_hot_key(WindowId, std::int32_t id) override {
    hot_ = true;
    hot_id_ = id;
  }

  Answer message_box(std::string_view caption, std::string_view text, Buttons b) override {
    flush();
    return terminal_message_box(caption, text, b);
  }

  void beep() override {
    if (!lost_) {
      XBell(dpy_, 0);
      XFlush(dpy_);
    }
  }

  std::string last_error() const override { return error_; }

  bool takes_input() const override { return !lost_; }
  std::string lost_display() const override { return lost_ ? name_ : std::string(); }

 private:
  // ID and its children are gone: forgotten, each with its destroyed event.
  void forget(WindowId id) {
    std::vector<WindowId> gone{id};
    for (std::size_t k = 0; k < gone.size(); ++k)
      for (const auto& [other, o] : windows_)
        if (o.spec.kind == WindowKind::child && o.spec.parent == gone[k]) gone.push_back(other);
    for (WindowId g : gone) {
      windows_.erase(g);
      Event e;
      e.type = EventType::destroyed;
      e.window = g;
      queue_.push_back(e);
    }
  }

  static void on_lost(Display*, void* self) { static_cast<X11*>(self)->lost_ = true; }
  static int on_io_error(Display*) { return 0; }
  static int on_error(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }

  XWindow* find(WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }
  const XWindow* find(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }
  std::pair<WindowId, XWindow*> by_xid(Window xid) {
    for (auto& [id, w] : windows_)
      if (w.xid == xid) return {id, &w};
    return {0, nullptr};
  }

  bool take(Event& e) {
    for (auto* q : {&posted_, &queue_}) {
      if (!q->empty()) {
        e = q->front();
        q->pop_front();
        return true;
      }
    }
    return false;
  }

  void set_size(XWindow& w, std::int32_t width, std::int32_t height) {
    if (width == w.surface.width() && height == w.surface.height()) return;
    w.surface = resized(w.surface, width, height, w.spec.background);
    w.dirty = w.surface.bounds();
  }

  void wait_for_map(XWindow& w) {
    XSync(dpy_, False);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!lost_ && std::chrono::steady_clock::now() < until) {
      XEvent x;
      if (XCheckTypedWindowEvent(dpy_, w.xid, MapNotify, &x)) return;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      ::poll(&p, 1, 10);
    }
  }

  // Sends the changed part of W's surface; false when there was none.
  bool send(XWindow& w) {
    const Rect r = intersected(w.dirty, w.surface.bounds());
    w.dirty = {};
    if (r.empty() || lost_) return false;
    if (gc_ == nullptr) gc_ = XCreateGC(dpy_, w.xid, 0, nullptr);
    XImage* image = nullptr;
    if (direct_) {
      image = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                           reinterpret_cast<char*>(w.surface.data()),
                           static_cast<unsigned>(w.surface.width()),
                           static_cast<unsigned>(w.surface.height()), 32, w.surface.width() * 4);
      if (image == nullptr) return false;
      image->byte_order = LSBFirst;
      XPutImage(dpy_, w.xid, gc_, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.width()),
                static_cast<unsigned>(r.height()));
      image->data = nullptr;  // the surface owns the pixels
      XDestroyImage(image);
      return true;
    }
    // Any other visual: pixel by pixel through the server's own layout.
    image = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()), 32, 0);
    if (image == nullptr) return false;
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * r.height());
    image->data = data.data();
    for (std::int32_t y = 0; y < r.height(); ++y)
      for (std::int32_t x = 0; x < r.width(); ++x) {
        const Colour c = w.surface.at(r.left + x, r.top + y);
        XColor xc{};
        xc.red = static_cast<unsigned short>(red_of(c) * 257);
        xc.green = static_cast<unsigned short>(green_of(c) * 257);
        xc.blue = static_cast<unsigned short>(blue_of(c) * 257);
        xc.flags = DoRed | DoGreen | DoBlue;
        XAllocColor(dpy_, DefaultColormap(dpy_, screen_), &xc);
        XPutPixel(image, x, y, xc.pixel);
      }
    XPutImage(dpy_, w.xid, gc_, image, 0, 0, r.left, r.top, static_cast<unsigned>(r.width()),
              static_cast<unsigned>(r.height()));
    image->data = nullptr;
    XDestroyImage(image);
    return true;
  }

  ::Cursor cursor(gui::Cursor c) {
    static constexpr unsigned kShapes[] = {XC_left_ptr,  XC_crosshair, XC_sb_up_arrow, XC_watch,
                                           XC_X_cursor,  XC_sizing,    XC_sizing,      XC_fleur,
                                           XC_sb_v_double_arrow, XC_sb_h_double_arrow, XC_xterm,
                                           XC_question_arrow, XC_watch};
    const unsigned shape = kShapes[static_cast<int>(c)];
    auto it = cursors_.find(shape);
    if (it != cursors_.end()) return it->second;
    const ::Cursor made = XCreateFontCursor(dpy_, shape);
    cursors_[shape] = made;
    return made;
  }

  std::int32_t held(unsigned state) const {
    return ((state & Button1Mask) != 0 ? 1 : 0) | ((state & Button3Mask) != 0 ? 2 : 0) |
           ((state & Button2Mask) != 0 ? 4 : 0);
  }

  static std::int32_t button_of(unsigned b) { return b == 1 ? 1 : b == 3 ? 2 : b == 2 ? 3 : 0; }

  static std::int32_t key_of(KeySym k) {
    if (k >= XK_F1 && k <= XK_F24) return static_cast<std::int32_t>(112 + (k - XK_F1));
    switch (k) {
      case XK_Prior: return 33;
      case XK_Next: return 34;
      case XK_End: return 35;
      case XK_Home: return 36;
      case XK_Left: return 37;
      case XK_Up: return 38;
      case XK_Right: return 39;
      case XK_Down: return 40;
      case XK_Select: return 41;
      case XK_Print: return 42;
      case XK_Execute: return 43;
      case XK_Insert: return 45;
      case XK_Delete: return 46;
      case XK_Help: return 47;
      case XK_Escape: return 27;
      case XK_Return: case XK_KP_Enter: return 13;
      case XK_Tab: return 9;
      case XK_BackSpace: return 8;
      case XK_space: return 32;
      case XK_Shift_L: case XK_Shift_R: return 16;
      case XK_Control_L: case XK_Control_R: return 17;
      case XK_Alt_L: case XK_Alt_R: return 18;
      case XK_Caps_Lock: return 20;
      default: break;
    }
    if (k >= XK_a && k <= XK_z) return static_cast<std::int32_t>('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z) return static_cast<std::int32_t>(k);
    if (k >= XK_0 && k <= XK_9) return static_cast<std::int32_t>(k);
    return 0;
  }

  // The test hook's word (see the top of the file).
  void tell_waiting() const {
    if (waits_file_.empty()) return;
    const int fd = ::open(waits_file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string word = "WAITING " + std::to_string(marks_) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, word.data(), word.size());
    ::close(fd);
  }

  // Takes everything the server has sent and queues our events for it.
  void read_events() {
    if (lost_) return;
    while (!lost_ && XPending(dpy_) > 0) {
      XEvent x;
      XNextEvent(dpy_, &x);
      translate(x);
    }
  }

  void translate(XEvent& x) {
    auto [id, w] = by_xid(x.xany.window);
    if (w == nullptr) return;
    Event e;
    e.window = id;
    switch (x.type) {
      case Expose:
        w->dirty = united(w->dirty, {x.xexpose.x, x.xexpose.y, x.xexpose.x + x.xexpose.width,
                                     x.xexpose.y + x.xexpose.height});
        if (x.xexpose.count != 0) return;
        e.type = EventType::exposed;
        e.area = w->dirty;
        e.width = e.area.width();
        e.height = e.area.height();
        break;
      case ConfigureNotify:
        if (x.xconfigure.width == w->surface.width() && x.xconfigure.height == w->surface.height())
          return;
        set_size(*w, x.xconfigure.width, x.xconfigure.height);
        e.type = EventType::resized;
        e.width = x.xconfigure.width;
        e.height = x.xconfigure.height;
        break;
      case UnmapNotify:
        if (w->spec.kind != WindowKind::top_level || !w->mapped) return;
        w->mapped = false;
        e.type = EventType::resized;
        e.value = 1;
        break;
      case MapNotify:
        w->mapped = true;
        return;
      case PropertyNotify:
        if (wait_mark_ != 0 && x.xproperty.atom == wait_mark_) ++marks_;
        return;
      case DestroyNotify:
        // Our own destroy() forgets the window first, so this is another
        // client's doing.
        forget(id);
        return;
      case ClientMessage:
        if (x.xclient.message_type != wm_protocols_ ||
            static_cast<Atom>(x.xclient.data.l[0]) != wm_delete_)
          return;
        e.type = EventType::close;
        break;
      case MotionNotify:
        e.type = EventType::motion;
        e.x = x.xmotion.x;
        e.y = x.xmotion.y;
        e.buttons = held(x.xmotion.state);
        break;
      case ButtonPress:
      case ButtonRelease: {
        e.button = button_of(x.xbutton.button);
        if (e.button == 0) return;  // wheel
        const std::int32_t bit = e.button == 3 ? 4 : e.button;
        e.type = x.type == ButtonPress ? EventType::button_press : EventType::button_release;
        e.x = x.xbutton.x;
        e.y = x.xbutton.y;
        e.buttons = x.type == ButtonPress ? (held(x.xbutton.state) | bit) : (held(x.xbutton.state) & ~bit);
        break;
      }
      case KeyPress: {
        char text[16];
        KeySym sym = 0;
        const int n = XLookupString(&x.xkey, text, sizeof text, &sym, nullptr);
        if (hot_ && sym == XK_Escape && (x.xkey.state & ShiftMask) != 0) {
          e.type = EventType::hot_key;
          e.code = hot_id_;
          queue_.push_back(e);
          return;
        }
        e.type = EventType::key;
        e.key = key_of(sym);
        queue_.push_back(e);
        for (int k = 0; k < n; ++k) {
          Event c;
          c.type = EventType::character;
          c.window = id;
          c.code = static_cast<unsigned char>(text[k]);
          queue_.push_back(c);
        }
        return;
      }
      default:
        return;
    }
    queue_.push_back(e);
  }

  Display* dpy_;
  int screen_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 24;
  Window root_ = 0;
  GC gc_ = nullptr;
  bool direct_ = false;
  bool lost_ = false;
  static inline bool failed_ = false;
  Atom wm_delete_ = 0, wm_protocols_ = 0, clipboard_ = 0, utf8_ = 0, paste_property_ = 0;
  std::map<WindowId, XWindow> windows_;
  WindowId next_id_ = 0x2001;
  std::deque<Event> posted_, queue_;
  std::map<unsigned, ::Cursor> cursors_;
  bool hot_ = false;
  std::int32_t hot_id_ = 0;
  std::string error_;
  std::string name_;
  std::string waits_file_;
  Atom wait_mark_ = 0;
  std::int64_t marks_ = 0;
};

}  // namespace

std::unique_ptr<WindowSystem> open_x11(std::string_view display) {
  const std::string name(display);
  Display* d = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (d == nullptr) return nullptr;
  return std::make_unique<X11>(d);
}

}  // namespace blm::gui

#else

namespace blm::gui {

std::unique_ptr<WindowSystem> open_x11(std::string_view) { return nullptr; }

}  // namespace blm::gui

#endif
