// Menu panel and window buttons: the entries start-up makes, the command
// lines they carry, the rows both panel windows show with their pick
// names, and the learn recording that adds buttons.
#include "picture/menu.h"

#include "control/main/quickcmd.h"
#include "picture/buttons.h"
#include "picture/colours.h"
#include "picture/picture_test_support.h"
#include "picture/request.h"
#include "runtime/callif/callif.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::DeviceData;
using picture_test::fake;
using picture_test::PictureTest;

// One drawn row: its device window, its pick names ("" when none) and text.
struct Row {
  std::int32_t window;
  std::string names;
  std::string text;
  bool operator==(const Row&) const = default;
};

// Lets a failed comparison of rows print each one readably, for example 6 [4074 1] Pan.
std::ostream& operator<<(std::ostream& o, const Row& r) { return o << r.window << " [" << r.names << "] " << r.text; }

// The callbacks registered by start_up capture nothing, so what they receive is left in these
// globals for a test to read.
int g_redraws = 0;
std::string g_picked;
// SetUp resets the redraw count and the picked text but not these two, so they mean something only
// after a print callback has run in the same test.
std::int32_t g_picked_class = 0, g_picked_mode = 0;

// Fixture that gives both panel windows the same size. Tests check either the stored entries,
// through menu(), label() and line(), or what was drawn, by replaying the recorded kernel calls
// with rows(). Start-up is a separate step because one test needs the state before it.
class MenuTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.current = 1;
    s.slot[1].colour_count = 127;
    // The picking routines such as PCKCLS and PBNAMN return at once while this is 0.
    s.interaction_on = 1;
    DeviceData d;
    // The window is 150 wide and 700 high with a raster step of 1, so heights recorded by the fake
    // can be read as raster steps.
    d.reals = {150.0f, 700.0f, 1.0f, 0.00025f, 1.0f, 1.0f, 1.0f};
    fake().windows[6] = d;
    fake().windows[7] = d;
    g_redraws = 0;
    g_picked.clear();
  }
  // Registering the two callbacks leaves the panel with its built-in entries, which the tests
  // count on from here.
  static void start_up() {
    RDWBUT([] { ++g_redraws; });
    PRTBUT([](std::string_view text, std::int32_t cls, std::int32_t mode) {
      // The text can arrive padded with blanks; cutting at TXTLEN turns an 80-character field
      // holding 57 back into two characters.
      g_picked = std::string(text.substr(0, static_cast<std::size_t>(TXTLEN(text))));
      g_picked_class = cls;
      g_picked_mode = mode;
    });
  }
  static const MenuPanel& menu() { return picture_state().window.menu; }
  static std::string label(std::int32_t i) {
    const auto v = field_view(menu().entry[static_cast<std::size_t>(i)].label);
    return std::string(v.substr(0, static_cast<std::size_t>(TXTLEN(v))));
  }
  static std::string line(std::int32_t n) {
    const auto v = panel_line(n);
    return std::string(v.substr(0, static_cast<std::size_t>(TXTLEN(v))));
  }
  // The texts drawn, with the window and the pick names open around them.
  static std::vector<Row> rows() {
    // Replays the calls in order while tracking the selected window and the stack of open names,
    // so each text gets the state in force when it was drawn.
    std::vector<Row> out;
    std::int32_t window = 0;
    std::vector<int> open;
    for (const Call& c : fake().calls) {
      if (c.name == "SELDWI") window = static_cast<std::int32_t>(c.v[0]);
      if (c.name == "BGNNAM") open.push_back(static_cast<int>(c.v[0]));
      if (c.name == "ENDNAM") open.pop_back();
      if (c.name.rfind("CHARC:", 0) == 0) {
        std::string names;
        // Names are joined from the outermost inwards, so pick id 4074 around entry 1 reads "4074
        // 1".
        for (int n : open) names += (names.empty() ? "" : " ") + std::to_string(n);
        std::string text = c.name.substr(6);
        // MNUROW ends each text with the escape character and a full stop; these two are dropped
        // to leave the visible label.
        text = text.substr(0, text.size() - 2);  // the end of text
        out.push_back({window, names, text});
      }
    }
    return out;
  }
  static std::vector<Row> rows_of(std::int32_t window) {
    std::vector<Row> out;
    for (const Row& r : rows())
      if (r.window == window) out.push_back(r);
    return out;
  }
};

TEST_F(MenuTest, StartUpMakesTheFourteenBuiltInEntries) {
  start_up();
  struct Entry {
    const char* label;
    std::int32_t kind;
    std::int32_t id;
  };
  // The order matters: position in this table plus one is the entry number that later appears as
  // the second pick name.
  const Entry expected[] = {{"PAN", 1, 4074},     {"ROTATE", 1, 4087},  {"X-AXIS", 1, 4079}, {"Y-AXIS", 1, 4078},
                            {"Z-AXIS", 1, 4077},  {"DEFAULT", 1, 4076}, {"ZOOM IN", 1, 4089}, {"ZOOM FR", 1, 4090},
                            {"REFRESH", 1, 4092}, {"LEARN", 1, 4086},   {";", 2, 4093},      {"..", 2, 4093},
                            {"//", 2, 4093},      {"INFO", 1, 4084}};
  ASSERT_EQ(menu().entry_count, 14);
  for (std::int32_t i = 1; i <= 14; ++i) {
    SCOPED_TRACE(i);
    const Entry& e = expected[i - 1];
    EXPECT_EQ(label(i), e.label);
    EXPECT_EQ(menu().entry[static_cast<std::size_t>(i)].kind, e.kind);
    EXPECT_EQ(menu().entry[static_cast<std::size_t>(i)].pick_id, e.id);
  }
  // With the mark no longer 0, buttons added from now on belong to window 7.
  EXPECT_EQ(menu().quick_mark, 14);
  ASSERT_EQ(menu().line_count, 3);
  EXPECT_EQ(line(1), ";");
  EXPECT_EQ(line(2), "..");
  EXPECT_EQ(line(3), "");
  EXPECT_EQ(menu().entry[13].first_line, 3);
  EXPECT_EQ(menu().entry[13].lines, 1);

  // The callbacks are known by name to the call interface.
  CALRT0("IMAJ-REDRAW");
  EXPECT_EQ(g_redraws, 1);
  std::string text = "57";
  text.resize(80, ' ');
  std::int32_t cls = 20, mode = 2;
  CALRT3("IMAJ-PRINT", text, cls, mode);
  EXPECT_EQ(g_picked, "57");
  EXPECT_EQ(g_picked_class, 20);
  EXPECT_EQ(g_picked_mode, 2);
}

TEST_F(MenuTest, GroupsAndButtonsKeepTheirLinesInOrder) {
  MNUGRP("Early:", 3);
  EXPECT_EQ(menu().entry_count, 0) << "no group before the built-in entries are complete";
  start_up();
  // The heading takes an entry of its own, number 15, but no command line.
  MNUGRP("Present:", 3);
  const std::vector<std::string> two = {"SET GRA PRES BEAM SILHOU;;", "RE-DISPLAY"};
  ASSERT_TRUE(MNUBUT("SILHOUET", two, 2));
  ASSERT_TRUE(MNUBUT("EMPTY", {}, 0));
  ASSERT_TRUE(MNUBUT("NEXT", std::vector<std::string>{"DISPLAY JOINT"}, 1));
  MNUGRP("        ", 1);
  MNUGRP("Ignored", 4);
  // 14 built-in entries, one heading, three buttons and one separator make 19; the call with kind
  // 4 adds nothing.
  ASSERT_EQ(menu().entry_count, 19);
  const MenuEntry& heading = menu().entry[15];
  // The stored kind differs from the argument: group kind 3 is kept as entry kind 7, and group
  // kind 1 as entry kind 4.
  EXPECT_EQ(heading.kind, 7);
  const MenuEntry& silhouette = menu().entry[16];
  EXPECT_EQ(silhouette.kind, 3);
  EXPECT_EQ(silhouette.first_line, 4);
  EXPECT_EQ(silhouette.lines, 2);
  EXPECT_EQ(line(4), "SET GRA PRES BEAM SILHOU;;");
  EXPECT_EQ(line(5), "RE-DISPLAY");
  const MenuEntry& empty = menu().entry[17];
  EXPECT_EQ(empty.first_line, 6) << "one past the last line in use";
  EXPECT_EQ(empty.lines, 0);
  // The empty button before it used no line, so both entries start at 6 and only the line count
  // tells them apart.
  EXPECT_EQ(menu().entry[18].first_line, 6);
  EXPECT_EQ(line(6), "DISPLAY JOINT");
  EXPECT_EQ(menu().entry[19].kind, 4);
}

TEST_F(MenuTest, FullPanelRefusesFurtherButtonsWithAMessage) {
  start_up();
  // Entries 15 to 60 are 46 buttons, which fill the panel exactly to its limit of 60.
  for (int i = 15; i <= 60; ++i) ASSERT_TRUE(MNUBUT("B" + std::to_string(i), {}, 0));
  EXPECT_FALSE(MNUBUT("LAST", {}, 0));
  EXPECT_EQ(menu().entry_count, 60);
  EXPECT_TRUE(said("THE MENU PANEL IS FULL"));
  shown();

  // Initialising again empties the panel: the line count of 150 below leaves no room for the three
  // built-in lines.
  PICINI(1, std::array<float, 3>{0.5f, -1.0f, 0.5f}, picture_test::kStartColours,
         std::array<std::int32_t, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, std::array<std::int32_t, 1>{3},
         picture_test::kStartSizes, 1);
  std::vector<std::string> many(150, "LABEL ELEMENT-NUMBER;;");
  ASSERT_TRUE(MNUBUT("A", many, 150));
  // 150 lines in use plus 60 would be 210, over the limit of 200. The button is refused as a
  // whole, so the line count stays at 150.
  EXPECT_FALSE(MNUBUT("B", many, 60));
  EXPECT_EQ(menu().line_count, 150);
  EXPECT_TRUE(said("NO ROOM FOR"));
}

TEST_F(MenuTest, LeftWindowShowsViewMiscAndCommandRows) {
  start_up();
  DRWMNU();
  // Rows are not drawn in entry order: Info, entry 14, comes before the command buttons 11 to 13.
  // The second name stays the entry number, whatever the row's place.
  const std::vector<Row> expected = {
      {6, "", "View:"},         {6, "4074 1", "Pan"},       {6, "4087 2", "Rotate"},
      {6, "4079 3", "X axis"},  {6, "4078 4", "Y axis"},    {6, "4077 5", "Z axis"},
      {6, "4076 6", "Default"}, {6, "4089 7", "Zoom In"},   {6, "4090 8", "Zoom Fr"},
      {6, "4092 9", "Refresh"}, {6, "", "Misc:"},           {6, "4086 10", "Learn"},
      {6, "4084 14", "Info"},   {6, "4093 11", ";"},        {6, "4093 12", ".."},
      {6, "4093 13", "//"}};
  EXPECT_EQ(rows_of(6), expected);
  // The separator above "Misc:" lowers the later rows by five raster steps.
  EXPECT_EQ(calls("BGNPIC")[0].v[0], 10.0f);
  EXPECT_EQ(calls("BGNPIC")[1].v[0], 11.0f);
  EXPECT_EQ(calls("PRIPIC")[0].v, (std::vector<float>{10, 10}));
  // The closing selection has to be the very last call, because later drawing goes to whatever was
  // selected last.
  const Call last = fake().calls.back();
  EXPECT_EQ(last.name, "SELBUF");
  EXPECT_EQ(calls("SELDWI").back().v[0], 3.0f);
}

TEST_F(MenuTest, QuickCommandsGoToTheRightWindowDimWhileNoCommandIsAsked) {
  start_up();
  MenuPanelHooks hooks;
  hooks.MNUGRP = MNUGRP;
  // The result of MNUBUT is dropped here, so a refused button would show only in the entry count
  // below.
  hooks.MNUBUT = [](std::string_view label, std::span<const std::string> lines, std::int32_t n) {
    MNUBUT(label, lines, n);
  };
  install_menu_panel_hooks(hooks);
  QCKCMD();
  // The hooks are needed only while QCKCMD fills the panel and are taken out before anything else
  // runs.
  install_menu_panel_hooks({});
  // Entries 15 to 46 are the six headings and 26 buttons; the last one, 47, shows no text, which
  // is why window 7 has 32 rows for 33 entries.
  EXPECT_EQ(menu().entry_count, 14 + 6 + 26 + 1);

  // This prompt asks for a value, not a command, so the quick commands are expected dim; the "#"
  // prompt further down brings back the normal text colour.
  PMNPRM("NODE NUMBER", "?", " ");
  DRWMNU();
  std::vector<Row> right = rows_of(7);
  ASSERT_EQ(right.size(), 32u) << "six headings and 26 buttons";
  EXPECT_EQ(right[0], (Row{7, "", "Present:"}));
  EXPECT_EQ(right[1], (Row{7, "4093 16", "Wirefram"}));
  EXPECT_EQ(right[31], (Row{7, "4093 46", "Boundary"}));
  // COTIND records the device's colour index, so the panel colours 22 and 21 are translated before
  // comparing.
  const float dim = static_cast<float>(picture_state().device_index[22]);
  const float text = static_cast<float>(picture_state().device_index[21]);
  // Colour of the "Wirefram" row's text: the last colour chosen before it.
  auto colour_before = [](const std::string& shown) {
    // A result of -1 means the row was drawn with no colour chosen before it, and -2 that the row
    // was not found.
    float c = -1;
    std::int32_t window = 0;
    for (const Call& k : fake().calls) {
      if (k.name == "SELDWI") window = static_cast<std::int32_t>(k.v[0]);
      if (k.name == "COTIND") c = k.v[0];
      if (window == 7 && k.name == "CHARC:" + shown + "@.") return c;
    }
    return -2.0f;
  };
  EXPECT_EQ(colour_before("Wirefram"), dim);
  // The search stops at the first matching row, so without clearing the record it would find the
  // dim row of the first drawing again.
  fake().calls.clear();
  PMNPRM("#", " ", " ");
  DRWMNU();
  EXPECT_EQ(colour_before("Wirefram"), text);
}

TEST_F(MenuTest, RowsBeyondThirtyFiveGetLowerInsteadOfLeavingTheWindow) {
  start_up();
  // Forty buttons and a heading make 41 text rows; to fit into 700 steps a row must be lower than
  // 700 / 41, about 17 steps.
  for (int i = 1; i <= 40; ++i) MNUBUT("B" + std::to_string(i), {}, 0);
  MNUGRP("Group:", 2);
  DRWMNU();
  // Every row box of window 7 lies inside its 700 raster steps.
  std::int32_t window = 0;
  float lowest = 1e9f;
  for (const Call& c : fake().calls) {
    if (c.name == "SELDWI") window = static_cast<std::int32_t>(c.v[0]);
    // A POLY record holds the corner count and the style, then x and y in turn, so the heights
    // stand at the odd positions from 3.
    if (window == 7 && c.name == "POLY")
      for (std::size_t i = 3; i < c.v.size(); i += 2) lowest = std::min(lowest, c.v[i]);
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_EQ(rows_of(7).size(), 41u);
}

TEST_F(MenuTest, LearnRecordingBecomesAButton) {
  start_up();
  const std::int32_t before = menu().entry_count;
  // LEARN, a name, two commands with their answers, LEARN again.
  learn_start("MYBUTTON-TOO-LONG");
  // Entry 10 is LEARN; its kind changes sign while recording runs and returns to 1 at learn_end.
  EXPECT_EQ(menu().entry[10].kind, -1) << "LEARN drawn pressed";
  learn_append("NODE");
  // Pieces appended to the same line are joined by one blank, giving "NODE 1 0 0 0".
  learn_append("1 0 0 0");
  learn_new_line();
  learn_append("ELEMENT BEAM LINE");
  learn_append("1 2;;");
  // This opens a third line that stays empty; the finished button still has two.
  learn_new_line();
  learn_end();
  EXPECT_EQ(menu().entry[10].kind, 1);
  ASSERT_EQ(menu().entry_count, before + 1);
  const MenuEntry& e = menu().entry[static_cast<std::size_t>(before + 1)];
  // Labels hold 8 characters, so the rest of the name is cut off.
  EXPECT_EQ(label(before + 1), "MYBUTTON");
  EXPECT_EQ(e.kind, 3);
  ASSERT_EQ(e.lines, 2);
  EXPECT_EQ(line(e.first_line), "NODE 1 0 0 0");
  EXPECT_EQ(line(e.first_line + 1), "ELEMENT BEAM LINE 1 2;;");

  learn_start("NOTHING");
  learn_end();
  EXPECT_EQ(menu().entry_count, before + 1) << "an empty recording adds no button";
}

TEST_F(MenuTest, LearnedLinesWrapAndTheTwentyFirstIsRefused) {
  start_up();
  learn_start("LONG");
  // The string has 39 characters in spite of its name; the blank that joins a following piece is
  // the 40th.
  const std::string forty(39, 'A');
  learn_append(forty);
  learn_append(forty);  // column 41 + 39 = 80: a new line first
  EXPECT_EQ(picture_state().window.learn.current, 2);
  for (int i = 3; i <= 20; ++i) {
    learn_new_line();
    learn_append("LINE " + std::to_string(i));
  }
  EXPECT_FALSE(said("NOT RECORDED"));
  learn_append(std::string(75, 'B'));
  learn_new_line();
  learn_append("ONE TOO MANY");
  EXPECT_TRUE(said("IS NOT RECORDED"));
  learn_end();
  const MenuEntry& e = menu().entry[static_cast<std::size_t>(menu().entry_count)];
  ASSERT_EQ(e.lines, 20);
  EXPECT_EQ(line(e.first_line), forty);
  EXPECT_EQ(line(e.first_line + 1), forty);
  EXPECT_EQ(line(e.first_line + 19), "LINE 20");
}

}  // namespace
}  // namespace blm
