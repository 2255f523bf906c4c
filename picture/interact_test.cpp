// The interaction loop driven by scripted events: typed lines, picked model
// items after a hover, right clicks stepping through overlapping items,
// selections by rectangle, panel buttons, learned sequences, the
// alternatives menu and the window's own events.
#include "picture/interact.h"

#include <deque>
#include <functional>

#include "picture/buttons.h"
#include "picture/classes.h"
#include "picture/menu.h"
#include "picture/picking.h"
#include "picture/picture_test_support.h"
#include "picture/prompt.h"
#include "picture/request.h"
#include "picture/services.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::DeviceData;
using picture_test::fake;
using picture_test::PictureTest;

// Feeds PICLOP a queue of made-up events in place of the kernel's input and checks the result, the
// line and the kernel calls that follow. The queue, the last event handed out and the hits still
// to be read sit in one static Script, which the four scripted port routines work on. A test
// queues its events first and then calls line(); events that one call leaves over wait for the
// next. Many tests end the queue with a window closing, so that result -1 shows that the events
// before it gave no line. SetUp has to empty the Script, because it outlives the fixture.
constexpr std::int32_t kTerminal = 5;

// An event as the keyboard and locator tool reports it.
struct Ev {
  // Kind tells how the rest is read: 1 a mouse button with its number in value, 2 a key with its
  // character code, 5 a move, and 11 to 13 the window's own events. Press is 1 for a button going
  // down and 0 for its release.
  std::int32_t value = 0, kind = 0, modifiers = 0, press = 0;
  // The two points are the corners of a dragged rectangle; a plain click has both at the same
  // place.
  float x = 0, y = 0, x2 = 0, y2 = 0;
  std::int32_t window = 3;
};

// The cast to unsigned char keeps a character above 127 from becoming a negative key value where
// char is signed.
Ev key(char c) { return {static_cast<unsigned char>(c), 2}; }
// Both points are the same, so the loop sees a click and not a rectangle. Button 1 answers with an
// item, button 2 steps to the next one.
Ev release(float x, float y, std::int32_t window = 3, std::int32_t button = 1) {
  return {button, 1, 0, 0, x, y, x, y, window};
}
Ev press(float x, float y) { return {1, 1, 0, 1, x, y, x, y, 3}; }
Ev move(float x, float y) { return {0, 5, 0, 0, x, y, x, y, 3}; }
Ev close_window() { return {1, 13, 0, 0, 0, 0, 0, 0, 1}; }

struct Hit {
  std::int32_t segment, level1, level2;
};

// State shared by the scripted kernel routines. INWAIT sets last, and READWI and SMPHIT answer
// from it, so window and hits belong to the event just delivered.
struct Script {
  std::deque<Ev> events;
  Ev last;
  // Counts the calls of INWAIT, also those that find no event. A count that stays the same between
  // two lines proves that the second came without asking for input.
  std::int32_t waits = 0;
  // What a pick at the last event's place hits.
  std::function<std::vector<Hit>(const Ev&)> hits;
  // Hits of the latest pick that have not been read yet, in the order they will be given.
  std::vector<Hit> pending;
  std::vector<std::array<std::int32_t, 3>> printed;  // IMAJ-PRINT calls
  int redraws = 0;
};

Script& script() {
  static Script s;
  return s;
}

// Hands out the front hit and removes it, so repeated calls walk through the pick. A count of 0
// marks its end; otherwise three words are written, and the caller's span must have room for them.
void give_hit(std::span<std::int32_t> out, std::int32_t& count) {
  Script& s = script();
  if (s.pending.empty()) {
    count = 0;
    return;
  }
  const Hit h = s.pending.front();
  s.pending.erase(s.pending.begin());
  out[0] = h.segment;
  out[1] = h.level1;
  out[2] = h.level2;
  count = 3;
}

KernelPort scripted_port() {
  KernelPort p;
  p.INWAIT = [](float, std::span<const std::int32_t>, std::span<std::int32_t> idata, std::int32_t,
                std::span<float> r, std::int32_t) -> std::int32_t {
    Script& s = script();
    ++s.waits;
    // With the queue empty no tool delivered anything, which is what makes PICLOP give up with
    // result 0. The timeout is ignored, so no test spends time waiting.
    if (s.events.empty()) return 0;
    s.last = s.events.front();
    s.events.pop_front();
    idata[0] = s.last.value;
    idata[1] = s.last.kind;
    idata[2] = s.last.modifiers;
    idata[3] = s.last.press;
    r[0] = s.last.x;
    r[1] = s.last.y;
    r[2] = s.last.x2;
    r[3] = s.last.y2;
    // Position 1 in the caller's list of tools; each scripted event comes from that one tool.
    return 1;
  };
  p.READWI = [](std::int32_t& w) { w = script().last.window; };
  p.SMPHIT = [](std::int32_t, std::int32_t, std::span<std::int32_t> hit, std::int32_t& count) {
    Script& s = script();
    // A new pick replaces what was left of the one before. NXTHIT only goes on reading this list
    // and works out no hits itself.
    s.pending = s.hits ? s.hits(s.last) : std::vector<Hit>{};
    give_hit(hit, count);
  };
  p.NXTHIT = [](std::int32_t, std::span<std::int32_t> hit, std::int32_t& count) { give_hit(hit, count); };
  return p;
}

// The picture window open on a screen, with the standard buttons, the NODE
// and ELEMENT pick classes, and three elements and a node drawn: elements
// 101, 102 and 103 in item segments 130, 131 and 132 all lie at (0.5, 0.5);
// node 7 in segment 133 lies at (0.2, 0.2).
class InteractTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    picture_test::start_module(72);
    DeviceData w;
    w.reals = {500.0f, 500.0f, 1.0f, 0.0002f, 1.0f, 1.0f, 1.0f};
    // Windows 2 to 9 get the same sizes first; window 3, the drawing area, is then overwritten
    // with its own.
    for (std::int32_t i = 2; i <= 9; ++i) fake().windows[i] = w;
    // The drawing area in units of 0 to 1, a thousand steps across.
    fake().windows[3].reals = {1.0f, 1.0f, 1.0f, 0.2f, 0.001f, 1.0f, 0.001f};
    PMNUNI(kTerminal);
    WINSIZ(1);
    // The window is opened before the script is emptied, so the counts start at zero for the
    // test's own events.
    script() = Script{};
    // Only the members that scripted_port sets are replaced. Calls such as HGHPIC, HITPOL and
    // RDRDWI still go to the routines already in the table, and the tests look them up in the
    // fake's record.
    install_kernel_port(scripted_port());
    RDWBUT([] { ++script().redraws; });
    PRTBUT([](std::string_view text, std::int32_t cls, std::int32_t mode) {
      // The printed text is cut at its trailing blanks and read as a number, so it must start with
      // an item number; std::stoi throws on anything else.
      script().printed.push_back({std::stoi(std::string(text.substr(0, static_cast<std::size_t>(TXTLEN(text))))), cls, mode});
    });
    PCKCLS(10, "NODE", 8, 1);
    PCKCLS(20, "ELEMENT", 5, 1);
    // The order of these four calls matters: each appends a name to names_, and the hit function
    // below takes entries 0 to 2 for the elements and 3 for the node.
    draw_item(20, 101, 130);
    draw_item(20, 102, 131);
    draw_item(20, 103, 132);
    draw_item(10, 7, 133);
    script().hits = [this](const Ev& e) {
      std::vector<Hit> out;
      // A square of 0.05 to each side counts as a hit. At (0.5, 0.5) the three elements come back
      // in the order 101, 102, 103, which the stepping tests rely on.
      if (std::fabs(e.x - 0.5f) < 0.05f && std::fabs(e.y - 0.5f) < 0.05f)
        for (int i = 0; i < 3; ++i) out.push_back({130 + i, 2, names_[static_cast<std::size_t>(i)]});
      if (std::fabs(e.x - 0.2f) < 0.05f && std::fabs(e.y - 0.2f) < 0.05f) out.push_back({133, 1, names_[3]});
      for (const Hit& h : panel_hits_)
        if (e.window == h.segment && std::fabs(e.y - static_cast<float>(h.level2)) < 0.5f) out.push_back(h);
      return out;
    };
    PMNPRM("#", " ", " ");
    // Drops the calls made while setting up, so that a test sees only what its own events cause.
    fake().calls.clear();
  }
  // Item ITEM of class ID drawn in its own segment SEG and registered.
  void draw_item(std::int32_t id, std::int32_t item, std::int32_t seg) {
    PSGREG(id, item, seg, 0, 8, 11);
    names_.push_back(PSGNAM(std::array<std::int32_t, 1>{item}, 1));
  }
  // A pick in panel window W at height ROW answers (ID, SECOND).
  void panel_row(std::int32_t window, std::int32_t row, std::int32_t id, std::int32_t second) {
    panel_hits_.push_back({window, id, second});
    panel_rows_.push_back(row);
    // Hits are matched on the window and the row given as the height.
    panel_hits_.back().segment = window;
    panel_hits_.back().level2 = second;
  }
  // A click on the panel row (ID, SECOND) of window W: the event's height
  // is SECOND, which the hit function matches.
  static Ev on_panel(std::int32_t window, std::int32_t second) {
    // A release of button 1. The x of 10 is arbitrary, since panel hits are matched by window and
    // height alone.
    return {1, 1, 0, 0, 10.0f, static_cast<float>(second), 10.0f, static_cast<float>(second), window};
  }
  // One call of the loop: its result and the line without trailing blanks.
  static std::pair<std::int32_t, std::string> line(std::int32_t length = 512) {
    std::string buffer(static_cast<std::size_t>(length), ' ');
    // PICLOP answers 1, 0 or -1, so a 99 that comes back shows that the result was not set.
    std::int32_t result = 99;
    PICLOP(kTerminal, buffer, length, result);
    // The buffer starts blank, so a call that writes no line gives an empty text. Blanks typed at
    // the end of a line are cut off here too and cannot be tested through this helper.
    return {result, buffer.substr(0, static_cast<std::size_t>(TXTLEN(buffer)))};
  }
  static void events(std::initializer_list<Ev> e) { script().events.insert(script().events.end(), e); }
  static void type(std::string_view text) {
    for (char c : text) script().events.push_back(key(c));
  }
  static std::string status() {
    std::string last;
    for (const Call& c : fake().calls)
      if (c.name.rfind("CHARC:", 0) == 0) last = c.name.substr(6);
    return last;
  }

  // Pick names in the order the items were drawn, as PSGNAM gave them.
  std::vector<std::int32_t> names_;
  std::vector<Hit> panel_hits_;
  std::vector<std::int32_t> panel_rows_;
};

using Answer = std::pair<std::int32_t, std::string>;

TEST_F(InteractTest, TypedLines) {
  type("AB\bC\r");
  EXPECT_EQ(line(), (Answer{1, "AC"}));
  type("\bX\r");
  EXPECT_EQ(line(), (Answer{1, "X"})) << "a backspace first leaves the line empty and waiting";
  // No return follows: Ctrl-C as the first key answers at once.
  type("\x03");
  EXPECT_EQ(line(), (Answer{1, ".."})) << "Ctrl-C first";
  type("NO\x03Z\r");
  EXPECT_EQ(line(), (Answer{1, "Z"})) << "Ctrl-C in a typed line drops it";
  type("A\tB \r");
  EXPECT_EQ(line(), (Answer{1, "A B"})) << "a tab types a blank";
  type("ABCDEFGH\r");
  EXPECT_EQ(line(5), (Answer{1, "ABCDE"})) << "typing past the buffer is not kept";
  // The clicks fall between the 1 and the 2, one pair in the drawing area and a right click in
  // window 6. The half-typed line has to survive them all.
  events({key('1'), press(0.5f, 0.5f), release(0.5f, 0.5f), release(0.9f, 0.9f, 6, 2), key('2'), key('\r')});
  EXPECT_EQ(line(), (Answer{1, "12"})) << "a mouse button types nothing";
}

TEST_F(InteractTest, EndsOfInput) {
  EXPECT_EQ(line(), (Answer{0, ""})) << "no event can come: the caller reads its unit";
  events({close_window()});
  EXPECT_EQ(line().first, -1);
  // There is no return after the B, so the loop waits once more, finds the queue empty and gives
  // the line up.
  type("AB");
  EXPECT_EQ(line().first, 0) << "input ended inside a typed line";

  // A buffer with known text shows that the loop leaves the line alone when it answers 0 for
  // another unit.
  std::string buffer = "KEEP";
  std::int32_t result = 7;
  PICLOP(9, buffer, 4, result);
  EXPECT_EQ(result, 0) << "another unit";
  EXPECT_EQ(buffer, "KEEP");
  WINSIZ(0);
  PICLOP(kTerminal, buffer, 4, result);
  EXPECT_EQ(result, 0) << "interaction off";
  EXPECT_EQ(class_count(), 0) << "the classes are silenced";
  WINSIZ(1);
  EXPECT_EQ(class_count(), 2) << "and come back";
}

TEST_F(InteractTest, HoverShowsTheItemsAndAClickAnswersWithOne) {
  // Makes class 20, the elements, an accepted answer; class 10, the nodes, stays unwanted.
  PCKSTA(20, 1);
  // No move comes first, so there are no hovered items for the click to choose from, and the loop
  // runs on to the closing.
  events({release(0.5f, 0.5f), close_window()});
  EXPECT_EQ(line().first, -1) << "a click before any hover finds nothing";

  fake().calls.clear();
  // The move collects the items under the cursor and the click then answers with the first of
  // them.
  events({move(0.5f, 0.5f), release(0.5f, 0.5f)});
  EXPECT_EQ(line(), (Answer{1, "101"}));
  // The status text listed all three, and the picked one was highlighted.
  std::vector<std::string> statuses;
  for (const Call& c : fake().calls)
    if (c.name.rfind("CHARC:101", 0) == 0) statuses.push_back(c.name.substr(6));
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "101 102 103");
  ASSERT_FALSE(calls("HGHPIC").empty());
  // The first value of HGHPIC is the segment, and 130 is the one element 101 was drawn in.
  EXPECT_EQ(calls("HGHPIC").back().v[0], 130.0f);

  events({move(0.2f, 0.2f), release(0.2f, 0.2f), close_window()});
  EXPECT_EQ(line().first, -1) << "a node is no answer while only elements are wanted";
}

TEST_F(InteractTest, RightClicksStepThroughOverlappingItems) {
  PCKSTA(20, 1);
  // The first right click shows 101, the second 102 and the third 103; the left click then answers
  // with the item shown last.
  events({move(0.5f, 0.5f), release(0.5f, 0.5f, 3, 2), release(0.5f, 0.5f, 3, 2), release(0.5f, 0.5f, 3, 2),
          release(0.5f, 0.5f)});
  fake().calls.clear();
  EXPECT_EQ(line(), (Answer{1, "103"}));
  std::vector<std::string> labels;
  for (const Call& c : fake().calls)
    if (c.name.rfind("CHARC:10", 0) == 0 && c.name.size() == 11) labels.push_back(c.name.substr(6, 3));
  EXPECT_EQ(labels, (std::vector<std::string>{"101", "102", "103"}));
}

TEST_F(InteractTest, InfoModePrintsInsteadOfAnswering) {
  panel_row(6, 14, pick_id::info, 14);
  // INFO is clicked first, then the node is hovered and clicked with modifier 1. The click prints
  // the node and gives no line, so only the closing ends the call.
  events({on_panel(6, 14), move(0.2f, 0.2f), {1, 1, 1, 0, 0.2f, 0.2f, 0.2f, 0.2f, 3}, close_window()});
  EXPECT_EQ(line().first, -1);
  ASSERT_EQ(script().printed.size(), 1u);
  EXPECT_EQ(script().printed[0], (std::array<std::int32_t, 3>{7, 10, 2})) << "node 7, class 10, shift held";
  EXPECT_EQ(picture_state().window.menu.entry[14].kind, -1) << "INFO drawn pressed";
}

TEST_F(InteractTest, RectangleSelectionDeliversItemsOneByOne) {
  PCKSTA(20, 1);
  SELMOD(1, "FROM", "END");
  script().hits = [](const Ev&) {
    // Segment 131 comes before 130 on purpose: 101 must still be delivered before 102, and node 7
    // in 133 is left out because only elements are wanted.
    return std::vector<Hit>{{131, 2, 1}, {130, 2, 1}, {133, 1, 1}};  // each the first name of its segment
  };
  // The two corners differ, which makes this release a rectangle; it needs no hover before it.
  events({{1, 1, 0, 0, 0.7f, 0.7f, 0.3f, 0.3f, 3}});
  EXPECT_EQ(line(), (Answer{1, "FROM     101"}));
  EXPECT_EQ(calls("HITPOL").size(), 1u);
  const std::int32_t waits = script().waits;
  EXPECT_EQ(line(), (Answer{1, "102"}));
  EXPECT_EQ(line(), (Answer{1, "END"}));
  EXPECT_EQ(script().waits, waits) << "no wait between the deliveries";
  // The selection is used up after END, so this call waits again and finds no event.
  EXPECT_EQ(line().first, 0);
}

TEST_F(InteractTest, PanelButtonsAndTheAlternativesMenu) {
  // X-AXIS: the eye along x, the picture redrawn before the next wait.
  panel_row(6, 3, pick_id::x_axis, 3);
  // The view button gives no line; the loop carries on until the window closes.
  events({on_panel(6, 3), close_window()});
  EXPECT_EQ(line().first, -1);
  std::array<float, 3> eye{};
  GEYEDR(1, eye);
  EXPECT_EQ(eye, (std::array<float, 3>{1, 0, 0}));
  EXPECT_EQ(script().redraws, 1);

  // ";" is a command button with one line.
  panel_row(6, 11, pick_id::command, 11);
  events({on_panel(6, 11)});
  EXPECT_EQ(line(), (Answer{1, ";"}));

  // A row of the alternatives menu answers with its text.
  const std::vector<std::string> alts = {"GROUP", "LINE", "END"};
  PMNLST(kTerminal, alts, 3, "ELEMENT", -1, 0, 0);
  // Rows count from 1, so row 2 is LINE, the second of the three alternatives.
  panel_row(5, 2, pick_id::alternative, 2);
  events({on_panel(5, 2)});
  EXPECT_EQ(line(), (Answer{1, "LINE"}));

  // A pick that names nothing of the panel or the picture is no answer.
  panel_row(5, 7, 3999, 7);
  panel_row(6, 30, 4080, 30);
  events({on_panel(5, 7), on_panel(6, 30), close_window()});
  EXPECT_EQ(line().first, -1);
}

TEST_F(InteractTest, CommandButtonLinesComeWithoutWaitingAndAnEmptyButtonGivesNothing) {
  const std::vector<std::string> three = {"NODE 1 0 0 0", "NODE 2 1 0 0", "END"};
  MNUBUT("NODES", three, 3);
  MNUBUT("EMPTY", {}, 0);
  MNUBUT("AFTER", std::vector<std::string>{"DISPLAY ELEMENT ALL"}, 1);
  // The three buttons just made are the last entries. With a count of 20, NODES would be 18, EMPTY
  // 19 and AFTER 20.
  const std::int32_t nodes = picture_state().window.menu.entry_count - 2;
  panel_row(7, 1, pick_id::command, nodes);
  panel_row(7, 2, pick_id::command, nodes + 1);
  events({on_panel(7, nodes)});
  EXPECT_EQ(line(), (Answer{1, "NODE 1 0 0 0"}));
  const std::int32_t waits = script().waits;
  EXPECT_EQ(line(), (Answer{1, "NODE 2 1 0 0"}));
  EXPECT_EQ(line(), (Answer{1, "END"}));
  EXPECT_EQ(script().waits, waits);
  // EMPTY lies directly before AFTER, so a button that took its lines without checking their
  // number would answer with DISPLAY ELEMENT ALL.
  events({on_panel(7, nodes + 1), close_window()});
  EXPECT_EQ(line().first, -1) << "not the next button's command";
}

TEST_F(InteractTest, LearnRecordsTheLinesGivenAndReplaysThem) {
  panel_row(6, 10, pick_id::learn, 10);
  // LEARN at the command prompt, the name, then the first command.
  events({on_panel(6, 10)});
  type("TWONODES\r");
  type("NODE 1 0 0 0\r");
  EXPECT_EQ(line(), (Answer{1, "NODE 1 0 0 0"}));
  EXPECT_TRUE(learning());
  // A line given at a prompt other than the command prompt continues the recorded command, so "2 1
  // 0 0" is joined to the line before it. Back at "#", END starts a recorded line of its own.
  PMNPRM("NODE NUMBER", "?", " ");
  type("2 1 0 0\r");
  EXPECT_EQ(line(), (Answer{1, "2 1 0 0"}));
  PMNPRM("#", " ", " ");
  type("END\r");
  EXPECT_EQ(line(), (Answer{1, "END"}));
  PMNPRM("#", " ", " ");
  // The second click on LEARN ends the recording and makes the button.
  events({on_panel(6, 10), close_window()});
  EXPECT_EQ(line().first, -1);
  EXPECT_FALSE(learning());
  const MenuPanel& p = picture_state().window.menu;
  // Entries count from 1, so the count itself is the index of the newest button.
  const MenuEntry& b = p.entry[static_cast<std::size_t>(p.entry_count)];
  EXPECT_EQ(std::string(field_view(b.label)), "TWONODES");
  ASSERT_EQ(b.lines, 2);
  // The joined line has 12 characters, a blank and 7 more, which makes the 20 compared here.
  EXPECT_EQ(std::string(panel_line(b.first_line).substr(0, 20)), "NODE 1 0 0 0 2 1 0 0");
  EXPECT_EQ(std::string(panel_line(b.first_line + 1).substr(0, 4)), "END ");

  panel_row(7, 5, pick_id::command, p.entry_count);
  events({on_panel(7, p.entry_count)});
  // One click gives both recorded lines; the second call finds the queue empty and still answers.
  EXPECT_EQ(line().second, "NODE 1 0 0 0 2 1 0 0");
  EXPECT_EQ(line().second, "END");
}

TEST_F(InteractTest, LearnCancelledAtTheNameRecordsNothing) {
  panel_row(6, 10, pick_id::learn, 10);
  const std::int32_t entries = picture_state().window.menu.entry_count;
  // Ctrl-C while the name is typed only cancels it. It does not answer ".." as it would at the
  // start of a command line, so the call ends with the closing.
  events({on_panel(6, 10), key('A'), key('\x03'), close_window()});
  EXPECT_EQ(line().first, -1);
  EXPECT_FALSE(learning());
  // Kind 1 is the button drawn released; a pressed one has -1.
  EXPECT_EQ(picture_state().window.menu.entry[10].kind, 1);
  EXPECT_EQ(picture_state().window.menu.entry_count, entries);
}

TEST_F(InteractTest, WindowEvents) {
  // Two repaint events, for panel window 6 and for the drawing area 3. Only the first may lead to
  // a RDRDWI.
  events({{6, 12, 0, 0, 0, 0, 0, 0, 6}, {3, 12, 0, 0, 0, 0, 0, 0, 3}, close_window()});
  EXPECT_EQ(line().first, -1);
  ASSERT_EQ(calls("RDRDWI").size(), 1u) << "the drawing area is not repainted from its copy";
  EXPECT_EQ(calls("RDRDWI")[0].v[0], 6.0f);
  fake().calls.clear();
  events({{1, 11, 0, 0, 0, 0, 0, 0, 1}, close_window()});
  EXPECT_EQ(line().first, -1);
  EXPECT_FALSE(calls("RSZDWI").empty()) << "the windows are placed anew";
}

}  // namespace
}  // namespace blm
