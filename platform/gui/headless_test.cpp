#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/fio/fio.h"
#include "platform/fio/record_wait.h"
#include "platform/gui/gui.h"

namespace blm::gui {
namespace {

namespace fs = std::filesystem;

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("headless_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<WindowSystem> start(const std::string& script) {
    HeadlessSetup s;
    s.png_folder = dir_.string();
    s.script = script;
    return make_headless(s);
  }

  WindowId window(WindowSystem& ws, std::int32_t tag, WindowId parent = 0) {
    WindowSpec spec;
    spec.kind = parent == 0 ? WindowKind::top_level : WindowKind::child;
    spec.parent = parent;
    spec.width = 40;
    spec.height = 30;
    spec.tag = tag;
    return ws.create(spec);
  }

  fs::path dir_;
};

std::vector<EventType> drain(WindowSystem& ws) {
  std::vector<EventType> out;
  Event e;
  while (ws.poll(e)) out.push_back(e.type);
  return out;
}

TEST_F(Headless, PausesHoldPollsButNotWaits) {
  auto ws = start("click 1 5 6 right\npause\nmove 1 7 8\n");
  const WindowId w = window(*ws, 1);
  Event e;
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::button_press);
  EXPECT_EQ(e.window, w);
  EXPECT_EQ(e.button, 2);
  EXPECT_EQ(e.buttons, 2);
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::button_release);
  EXPECT_EQ(e.buttons, 0);
  EXPECT_EQ(e.x, 5);
  EXPECT_EQ(e.y, 6);
  EXPECT_FALSE(ws->poll(e));  // the user pauses
  EXPECT_TRUE(ws->wait());    // the program waits: the user goes on
  ASSERT_TRUE(ws->peek(e));
  EXPECT_EQ(e.type, EventType::motion);
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::motion);
  EXPECT_FALSE(ws->wait());  // the script is used up: no input any more
  EXPECT_FALSE(ws->wait());
}

// The program waits at a pause only: there the wait hook runs first.
int g_waits = 0;

TEST_F(Headless, AWaitRunsTheWaitHookOnlyAtAPause) {
  auto ws = start("move 1 1 1\npause\nmove 1 7 8\n");
  window(*ws, 1);
  g_waits = 0;
  fio::set_wait_hook([] { ++g_waits; });
  EXPECT_TRUE(ws->wait());  // an event is there
  EXPECT_EQ(g_waits, 0);
  drain(*ws);
  EXPECT_TRUE(ws->wait());  // the pause
  EXPECT_EQ(g_waits, 1);
  drain(*ws);
  EXPECT_FALSE(ws->wait());  // no input any more: nothing to wait for
  EXPECT_EQ(g_waits, 1);
  fio::set_wait_hook(nullptr);
}

TEST_F(Headless, StoppedWaitsAnswerNoInputUntilResumed) {
  auto ws = start("pause\nmove 1 7 8\n");
  window(*ws, 1);
  stop_waits();
  EXPECT_TRUE(waits_stopped());
  EXPECT_FALSE(ws->wait());
  Event user;
  user.type = EventType::user;
  ws->post(user);
  EXPECT_FALSE(ws->wait());
  resume_waits();
  EXPECT_FALSE(waits_stopped());
  EXPECT_TRUE(ws->wait());
}

TEST_F(Headless, AStoppedRunTakesNoMoreOfTheScript) {
  auto ws = start("char 1 a\nchar 1 b\nchar 1 c\n");
  window(*ws, 1);
  Event e;
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.code, 'a');
  stop_waits();
  EXPECT_FALSE(ws->poll(e));
  EXPECT_FALSE(ws->peek(e));
  EXPECT_FALSE(ws->wait());
  // The program's own events still come.
  Event user;
  user.type = EventType::user;
  ws->post(user);
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::user);
  resume_waits();
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.code, 'b');
}

TEST_F(Headless, PostedEventsComeFirst) {
  auto ws = start("char 1 x\n");
  window(*ws, 1);
  Event mine;
  mine.type = EventType::user;
  mine.code = 98;
  ws->post(mine);
  Event e;
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::user);
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::character);
  EXPECT_EQ(e.code, 'x');
}

TEST_F(Headless, KeysTextPasteAndModifiers) {
  auto ws = start(
      "key 1 F3\nkey 1 Enter\ntext 1 \"ab\"\npaste 1\nclipboard \"P\"\nmodifiers ctrl alt\n");
  window(*ws, 1);
  Event e;
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::key);
  EXPECT_EQ(e.key, key::f1 + 2);
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.key, key::enter);
  ASSERT_TRUE(ws->poll(e));  // Enter types its character too
  EXPECT_EQ(e.type, EventType::character);
  EXPECT_EQ(e.code, 13);
  std::string typed;
  while (ws->poll(e)) typed += static_cast<char>(e.code);
  EXPECT_EQ(typed, "ab\x16");
  EXPECT_EQ(ws->clipboard_text(), "P");
  const Modifiers m = ws->modifiers();
  EXPECT_FALSE(m.shift);
  EXPECT_TRUE(m.ctrl);
  EXPECT_TRUE(m.alt);
}

TEST_F(Headless, HotKeyOnlyOnceRegistered) {
  auto ws = start("hotkey\nmodifiers shift\nkey 1 Escape\nhotkey\n");
  const WindowId w = window(*ws, 1);
  Event e;
  // Not registered yet: the first hot key is lost, Shift+Esc is a key.
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::key);
  EXPECT_EQ(e.key, 27);
  drain(*ws);
  auto again = start("modifiers shift\nkey 1 Escape\nhotkey\n");
  const WindowId v = window(*again, 1);
  again->register_hot_key(v, 27);
  ASSERT_TRUE(again->poll(e));
  EXPECT_EQ(e.type, EventType::hot_key);
  EXPECT_EQ(e.code, 27);
  EXPECT_EQ(e.window, v);
  ASSERT_TRUE(again->poll(e));
  EXPECT_EQ(e.type, EventType::hot_key);
  (void)w;
}

TEST_F(Headless, AnswersWaitForTheirBox) {
  auto ws = start("answer NO\nchar 1 a\nanswer YES\n");
  window(*ws, 1);
  Event e;
  ASSERT_TRUE(ws->poll(e));  // the first answer is kept aside on the way
  EXPECT_EQ(e.type, EventType::character);
  EXPECT_EQ(ws->message_box("Abort command", "Enter YES to abort command, NO to continue", Buttons::yes_no),
            Answer::no);
  // The next answer is taken from the script directly.
  EXPECT_EQ(ws->message_box("Abort command", "again", Buttons::yes_no), Answer::yes);
  // None left and no terminal: the first button.
  if (::isatty(STDIN_FILENO) == 0) {
    EXPECT_EQ(ws->message_box("Abort command", "third", Buttons::yes_no), Answer::yes);
  }
}

// Standard input a pseudo-terminal on whose other side LINE was typed, and
// standard error thrown away, while the object lives.
class TypedAtTerminal {
 public:
  explicit TypedAtTerminal(const std::string& line)
      : master_(::posix_openpt(O_RDWR | O_NOCTTY)), saved_in_(::dup(0)), saved_err_(::dup(2)) {
    ::grantpt(master_);
    ::unlockpt(master_);
    const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    const std::string typed = line + "\n";
    if (::write(master_, typed.data(), typed.size()) < 0) ADD_FAILURE() << "no terminal";
    ::dup2(slave, 0);
    ::close(slave);
    const int null = ::open("/dev/null", O_WRONLY);
    std::fflush(stderr);
    ::dup2(null, 2);
    ::close(null);
  }
  ~TypedAtTerminal() {
    std::fflush(stderr);
    ::dup2(saved_in_, 0);
    ::dup2(saved_err_, 2);
    ::close(saved_in_);
    ::close(saved_err_);
    ::close(master_);
  }
  TypedAtTerminal(const TypedAtTerminal&) = delete;
  TypedAtTerminal& operator=(const TypedAtTerminal&) = delete;

 private:
  int master_;
  int saved_in_;
  int saved_err_;
};

// A person at a terminal answers the message box there, through the
// standard input unit in its own connection or straight from the terminal
// while the unit reads a file; a line longer than any answer (512
// characters) is none, never a YES.
TEST_F(Headless, TheTerminalsAnswerToAMessageBoxIsOneLineOfItsLength) {
  struct Case {
    std::string typed;
    Answer answer;
  };
  const Case cases[] = {{"YES", Answer::yes},
                        {"no", Answer::no},
                        {"YES" + std::string(509, ' '), Answer::yes},
                        {"YES" + std::string(510, ' '), Answer::no},
                        {"YES" + std::string(600, ' '), Answer::no}};
  const std::string input = (dir_ / "input.txt").string();
  std::ofstream(input) << "NODE 5\n";
  for (const bool straight : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.typed.size()) + (straight ? " straight" : " through the unit"));
      fio::reset();
      Answer got = Answer::ok;
      {
        const TypedAtTerminal at(c.typed);
        if (straight) {
          fio::OpenSpec spec;
          spec.file = input;
          spec.status = "OLD";
          spec.action = "READ";
          ASSERT_EQ(fio::open(fio::kStdIn, spec), fio::kOk);
        }
        got = terminal_message_box("Abort command", "Enter YES to abort command", Buttons::yes_no);
        fio::reset();
      }
      EXPECT_EQ(got, c.answer);
    }
  }
}

TEST_F(Headless, ResizeKeepsThePictureAndExposes) {
  auto ws = start("resize 1 60 20\nclose 1\nresize 9 10 10\nexpose 1\n");
  const WindowId w = window(*ws, 1);
  ws->surface(w)->set(3, 4, rgb(1, 2, 3));
  Event e;
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::resized);
  EXPECT_EQ(e.width, 60);
  EXPECT_EQ(e.height, 20);
  EXPECT_EQ(ws->client(w), (Rect{0, 0, 60, 20}));
  EXPECT_EQ(ws->surface(w)->at(3, 4), rgb(1, 2, 3));
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::exposed);
  EXPECT_EQ(e.area, (Rect{0, 0, 60, 20}));
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::close);
  // Window 9 does not exist: that entry is skipped.
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::exposed);
  EXPECT_FALSE(ws->poll(e));
}

TEST_F(Headless, DestroyTakesTheChildrenAlong) {
  auto ws = start("");
  const WindowId top = window(*ws, 1);
  const WindowId child = window(*ws, 2, top);
  const WindowId grandchild = window(*ws, 3, child);
  const WindowId other = window(*ws, 4);
  WindowSpec orphan;
  orphan.kind = WindowKind::child;
  orphan.parent = 999;
  EXPECT_EQ(ws->create(orphan), 0);
  EXPECT_FALSE(ws->last_error().empty());
  ws->destroy(child);
  EXPECT_TRUE(ws->exists(top));
  EXPECT_FALSE(ws->exists(child));
  EXPECT_FALSE(ws->exists(grandchild));
  EXPECT_TRUE(ws->exists(other));
  std::vector<WindowId> gone;
  Event e;
  while (ws->poll(e)) {
    EXPECT_EQ(e.type, EventType::destroyed);
    gone.push_back(e.window);
  }
  EXPECT_EQ(gone, (std::vector<WindowId>{child, grandchild}));
}

// The pictures are written when the program waits for input, under the
// windows' tags, and only those drawn into since: not at every flush,
// which comes with every event.
TEST_F(Headless, ChangedWindowsAreSavedWhenTheProgramWaits) {
  auto ws = start("move 1 1 1\nmove 1 2 2\npause\nmove 1 3 3\n");
  const WindowId one = window(*ws, 1);
  const WindowId two = window(*ws, 12);
  window(*ws, 0);  // no tag: never saved
  const fs::path p1 = dir_ / "window-01.png", p12 = dir_ / "window-12.png";
  const auto files = [&] { return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()); };
  Event e;
  while (ws->poll(e)) ws->flush();  // the events before the pause
  EXPECT_EQ(files(), 0);
  ASSERT_TRUE(ws->wait());  // the program waits: the user goes on after the pause
  ASSERT_TRUE(fs::exists(p1));
  ASSERT_TRUE(fs::exists(p12));
  EXPECT_EQ(files(), 2);
  auto picture = load_png(p1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(*picture, *ws->surface(one));
  // Only what changed is written again, here before a line is read.
  fs::remove(p1);
  fs::remove(p12);
  ws->surface(two)->set(0, 0, rgb(0, 0, 0));
  ws->changed(two, {0, 0, 1, 1});
  ws->flush();
  EXPECT_EQ(files(), 0);
  ws->present();
  EXPECT_FALSE(fs::exists(p1));
  EXPECT_TRUE(fs::exists(p12));
  // The end of the script is a wait too: what was drawn last is shown, and
  // what comes after the end of input is not.
  fs::remove(p12);
  while (ws->poll(e)) {
  }
  ws->changed(one, {0, 0, 1, 1});
  EXPECT_FALSE(ws->wait());
  EXPECT_TRUE(fs::exists(p1));
  fs::remove(p1);
  ws->changed(one, {0, 0, 1, 1});
  ws->destroy(one);
  EXPECT_EQ(files(), 0);
}

TEST_F(Headless, ShowingAHiddenWindowExposesIt) {
  auto ws = start("");
  WindowSpec spec;
  spec.width = spec.height = 10;
  spec.hidden = true;
  spec.tag = 1;
  const WindowId w = ws->create(spec);
  Event e;
  EXPECT_FALSE(ws->poll(e));
  ws->show(w, ShowMode::normal);
  ASSERT_TRUE(ws->poll(e));
  EXPECT_EQ(e.type, EventType::exposed);
  ws->show(w, ShowMode::normal);
  EXPECT_FALSE(ws->poll(e));
}

}  // namespace
}  // namespace blm::gui
