/*
 * Drives the window system against a private Xvfb server and checks both what other clients see
 * and which events come back. For each test the fixture starts a server, connects to it and makes
 * a scratch directory. The tests create windows, flush, and then let xdotool, xwd or a second Xlib
 * connection act on them from outside. Tools find a window by its title, so a test flushes before
 * it starts one. Events are taken through a polling helper that drops other types; the last tests
 * cover how a blocked wait ends, by a lost server or by a signal.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <atomic>
#include <set>
#include <thread>

#include "platform/gui/gui.h"
#include "platform/gui/x11_test_support.h"

namespace blm::gui {
namespace {

namespace fs = std::filesystem;

class RealWindows : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so the tests use ws_ without
  // checking it again.
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "Xvfb cannot be started (tools/deps.sh installs it)";
    ws_ = open_x11(server_.display());
    ASSERT_TRUE(ws_) << "no connection to " << server_.display();
    // The process id and the test name keep test binaries that run side by side apart, as in
    // x11_4711_TheWindowShowsItsSurface.
    dir_ = fs::temp_directory_path() /
           ("x11_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Ends the connection while server_, stopped by its own destructor after TearDown, is normally
    // still running.
    ws_.reset();
    fs::remove_all(dir_);
  }

  // The next event of type WANTED; the bound only ends a hang (the events
  // come from a tool that has returned).
  bool next(Event& e, EventType wanted) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until) {
      if (ws_->poll(e)) {
        if (e.type == wanted) return true;
        // The event is consumed and lost, so a test must ask for its events in the order in which
        // they come.
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Fetches the window as the server shows it; empty when xwd fails or read_xwd refuses the file.
  // The title is both the search key and the file name, so it must be unique on the server and
  // hold no slash.
  std::optional<Bitmap> dump(const std::string& title) {
    const fs::path file = dir_ / (title + ".xwd");
    if (xtest::run(xtest::find_program("xwd"), {"-silent", "-name", title, "-out", file.string()},
                   server_.display()) != 0)
      return std::nullopt;
    return xtest::read_xwd(file);
  }

  // Declared before ws_ and so destroyed after it: the connection does not outlive its server.
  xtest::Xvfb server_;
  std::unique_ptr<WindowSystem> ws_;
  fs::path dir_;
};

TEST_F(RealWindows, TheWindowShowsItsSurface) {
  WindowSpec spec;
  spec.x = 10;
  spec.y = 20;
  spec.width = 120;
  spec.height = 80;
  spec.title = "surface-check";
  spec.background = rgb(255, 255, 255);
  const WindowId w = ws_->create(spec);
  ASSERT_NE(w, 0) << ws_->last_error();
  EXPECT_FALSE(ws_->headless());
  Bitmap& s = *ws_->surface(w);
  ws_->changed(w, fill_polygon(s, std::vector<Point>{{10, 10}, {100, 15}, {50, 70}}, rgb(200, 30, 40)));
  ws_->changed(w, draw_polyline(s, std::vector<Point>{{0, 79}, {119, 0}}, {rgb(0, 0, 255), 2, LineStyle::solid}));
  ws_->flush();
  const auto shown = dump("surface-check");
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(*shown, s);
}

TEST_F(RealWindows, ClicksAndKeysBecomeEvents) {
  WindowSpec spec;
  spec.x = 0;
  spec.y = 0;
  spec.width = 200;
  spec.height = 150;
  spec.title = "click-check";
  const WindowId w = ws_->create(spec);
  ASSERT_NE(w, 0);
  ws_->flush();
  const std::string xdotool = xtest::find_program("xdotool");
  ASSERT_FALSE(xdotool.empty());
  std::string id;
  ASSERT_EQ(xtest::run(xdotool, {"search", "--name", "click-check"}, server_.display(), &id), 0);
  // xdotool prints one window id a line; the first match is taken.
  id = id.substr(0, id.find('\n'));
  ASSERT_EQ(xtest::run(xdotool, {"mousemove", "--window", id, "--sync", "30", "40", "click", "3"},
                       server_.display()),
            0);
  Event e;
  ASSERT_TRUE(next(e, EventType::button_press));
  EXPECT_EQ(e.window, w);
  // X counts the right button as 3, while the event is expected to carry 2.
  EXPECT_EQ(e.button, 2);
  EXPECT_EQ(e.x, 30);
  EXPECT_EQ(e.y, 40);
  ASSERT_TRUE(next(e, EventType::button_release));
  EXPECT_EQ(e.button, 2);
  EXPECT_EQ(e.buttons, 0);

  // Naming the window makes xdotool send the keys straight to it, so the test needs no window
  // manager to give it the focus.
  ASSERT_EQ(xtest::run(xdotool, {"key", "--window", id, "F2", "a"}, server_.display()), 0);
  ASSERT_TRUE(next(e, EventType::key));
  // F2 arrives as a key code, one above F1, while the plain letter arrives as a character event.
  EXPECT_EQ(e.key, key::f1 + 1);
  ASSERT_TRUE(next(e, EventType::character));
  EXPECT_EQ(e.code, 'a');
}

TEST_F(RealWindows, ResizesAndExposuresBecomeEvents) {
  WindowSpec spec;
  spec.width = 100;
  spec.height = 60;
  spec.title = "resize-check";
  spec.background = rgb(0, 0, 255);
  const WindowId w = ws_->create(spec);
  ASSERT_NE(w, 0);
  // The red square marks the old picture: (5, 5) lies inside it, while (140, 70) lies outside the
  // old 100 by 60 area and can only show background.
  ws_->changed(w, fill_rect(*ws_->surface(w), {0, 0, 10, 10}, rgb(255, 0, 0)));
  ws_->flush();
  const std::string xdotool = xtest::find_program("xdotool");
  std::string id;
  ASSERT_EQ(xtest::run(xdotool, {"search", "--name", "resize-check"}, server_.display(), &id), 0);
  id = id.substr(0, id.find('\n'));
  ASSERT_EQ(xtest::run(xdotool, {"windowsize", "--sync", id, "150", "80"}, server_.display()), 0);
  Event e;
  ASSERT_TRUE(next(e, EventType::resized));
  EXPECT_EQ(e.window, w);
  EXPECT_EQ(e.width, 150);
  EXPECT_EQ(e.height, 80);
  // The surface grew: the old picture at the top left, the background in
  // the new part.
  const Bitmap& s = *ws_->surface(w);
  // These two must stop the test on failure, as the pixels read next would lie outside a smaller
  // bitmap.
  ASSERT_EQ(s.width(), 150);
  ASSERT_EQ(s.height(), 80);
  EXPECT_EQ(s.at(5, 5), rgb(255, 0, 0));
  EXPECT_EQ(s.at(140, 70), rgb(0, 0, 255));
  // Unmapped and mapped again by someone else, the window is exposed.
  ASSERT_EQ(xtest::run(xdotool, {"windowunmap", "--sync", id}, server_.display()), 0);
  ASSERT_EQ(xtest::run(xdotool, {"windowmap", "--sync", id}, server_.display()), 0);
  ASSERT_TRUE(next(e, EventType::exposed));
  EXPECT_EQ(e.window, w);
  ws_->flush();
  // An X server need not keep the contents of an unmapped window, so a full match shows that the
  // picture was sent again.
  const auto shown = dump("resize-check");
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(*shown, s);
}

// Another client ends the window: a window manager's close box sends the
// WM_DELETE_WINDOW message, which only asks; a destruction (a window
// manager's kill, xdotool windowclose) makes it gone with its child.
TEST_F(RealWindows, AnotherClientClosesOrDestroysTheWindow) {
  WindowSpec spec;
  spec.width = 120;
  spec.height = 80;
  spec.title = "closed-by-others";
  const WindowId top = ws_->create(spec);
  ASSERT_NE(top, 0);
  WindowSpec inner;
  inner.kind = WindowKind::child;
  inner.parent = top;
  inner.width = 40;
  inner.height = 30;
  const WindowId child = ws_->create(inner);
  ASSERT_NE(child, 0);
  ws_->flush();
  const std::string xdotool = xtest::find_program("xdotool");
  std::string id;
  ASSERT_EQ(xtest::run(xdotool, {"search", "--name", "closed-by-others"}, server_.display(), &id), 0);
  const Window xid = std::stoul(id.substr(0, id.find('\n')));

  Display* other = XOpenDisplay(server_.display().c_str());
  ASSERT_NE(other, nullptr);
  XEvent ask{};
  ask.xclient.type = ClientMessage;
  ask.xclient.window = xid;
  ask.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
  // Format 32 makes the receiver read the data as longs: the protocol atom first, then the time.
  ask.xclient.format = 32;
  ask.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
  ask.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window, whatever events it selected.
  XSendEvent(other, xid, False, NoEventMask, &ask);
  // Waits until the server has handled the message before the connection closes.
  XSync(other, False);
  XCloseDisplay(other);
  Event e;
  ASSERT_TRUE(next(e, EventType::close));
  EXPECT_EQ(e.window, top);
  EXPECT_TRUE(ws_->exists(top));

  ASSERT_EQ(xtest::run(xdotool, {"windowclose", std::to_string(xid)}, server_.display()), 0);
  // A set, because the two events may come in either order.
  std::set<WindowId> gone;
  while (gone.size() < 2 && next(e, EventType::destroyed)) gone.insert(e.window);
  EXPECT_EQ(gone, (std::set<WindowId>{top, child}));
  EXPECT_FALSE(ws_->exists(top));
  EXPECT_FALSE(ws_->exists(child));
  EXPECT_EQ(ws_->surface(top), nullptr);
  // The connection holds: nothing lost, and a new window comes.
  ws_->flush();
  EXPECT_TRUE(ws_->takes_input());
  EXPECT_EQ(ws_->lost_display(), "");
  EXPECT_NE(ws_->create(spec), 0) << ws_->last_error();
}

TEST_F(RealWindows, ALostServerEndsTheWaitWithNoInput) {
  WindowSpec spec;
  spec.width = 50;
  spec.height = 50;
  spec.title = "lost";
  const WindowId w = ws_->create(spec);
  ASSERT_NE(w, 0);
  ws_->flush();
  Event e;
  // Empties the queue, as an event still in it could end the wait below with true.
  while (ws_->poll(e)) {
  }
  // A copy, since stop() clears the string that display() refers to.
  const std::string display = server_.display();
  EXPECT_TRUE(ws_->takes_input());
  EXPECT_EQ(ws_->lost_display(), "");
  server_.stop();
  EXPECT_FALSE(ws_->wait());
  // The second call checks that the loss lasts and that no wait blocks on the dead connection.
  EXPECT_FALSE(ws_->wait());
  // The loss is there for the program to tell.
  EXPECT_FALSE(ws_->takes_input());
  EXPECT_EQ(ws_->lost_display(), display);
  // The window lives on as its surface.
  EXPECT_NE(ws_->surface(w), nullptr);
  ws_->flush();
}

// A handler that stops the waits, as the program's termination handler does,
// and one that does nothing, as for a resized terminal or an ended child.
extern "C" void stop_on_signal(int) { stop_waits(); }
extern "C" void ignore_signal(int) {}

TEST_F(RealWindows, AStopEndsABlockedWaitButOtherSignalsDoNot) {
  WindowSpec spec;
  spec.width = 50;
  spec.height = 50;
  spec.title = "stopped";
  ASSERT_NE(ws_->create(spec), 0);
  ws_->flush();
  Event e;
  // The window's own first events are taken before the wait.
  next(e, EventType::exposed);
  while (ws_->poll(e)) {
  }
  // The flags stay zero, without SA_RESTART, so a caught signal can interrupt a blocked system
  // call, and the wait itself must tell a stop from the rest.
  struct sigaction stop {}, other {}, old_stop {}, old_other {};
  stop.sa_handler = stop_on_signal;
  // An empty handler still matters: SIGWINCH is ignored by default, and an ignored signal
  // interrupts nothing.
  other.sa_handler = ignore_signal;
  sigemptyset(&stop.sa_mask);
  sigemptyset(&other.sa_mask);
  ::sigaction(SIGUSR1, &stop, &old_stop);
  ::sigaction(SIGWINCH, &other, &old_other);

  std::atomic<bool> returned{false};
  std::atomic<bool> ended_by_other{false};
  // The signals are aimed at this thread, as one sent to the whole process could be taken by the
  // helper thread instead.
  const pthread_t waiter = ::pthread_self();
  std::thread signals([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < 3; ++i) {
      ::pthread_kill(waiter, SIGWINCH);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Read before SIGUSR1 goes out, so true here means that the wait returned while only SIGWINCH
    // had been sent.
    ended_by_other = returned.load();
    ::pthread_kill(waiter, SIGUSR1);
  });
  // A wait that is never stopped ends the test binary instead of hanging it.
  ::alarm(20);
  const bool input = ws_->wait();
  ::alarm(0);
  returned = true;
  // Joined before the old handlers come back: a late SIGUSR1 under its default action would end
  // the process.
  signals.join();
  EXPECT_FALSE(input);
  EXPECT_FALSE(ended_by_other) << "another signal ended the wait";
  // Stopped waits stay stopped, even with an event there, until resumed.
  Event user;
  user.type = EventType::user;
  ws_->post(user);
  EXPECT_FALSE(ws_->wait());
  resume_waits();
  // The event posted during the stop was kept, and the wait now finds it.
  EXPECT_TRUE(ws_->wait());
  ::sigaction(SIGUSR1, &old_stop, nullptr);
  ::sigaction(SIGWINCH, &old_other, nullptr);
}

}  // namespace
}  // namespace blm::gui
