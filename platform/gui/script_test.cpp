/*
 * Checks how parse_script turns a text into entries and errors. A good line yields an entry, a bad
 * line yields an error and parsing goes on with the next one. Entries and errors both carry a line
 * number counted from 1, so adding or moving a line in a test's script shifts the numbers expected
 * below it.
 */
#include <gtest/gtest.h>

#include "platform/gui/script.h"

namespace blm::gui {
namespace {

TEST(Script, EntriesOfEveryKind) {
  const Script s = parse_script(
      "# a comment\n"
      "press 1 10 20\n"
      "release 2 -5 7 right   # trailing comment\n"
      "click 3 1 2 middle\n"
      "move 1 30 40\n"
      "key 1 F12\n"
      "key 1 pageup\n"
      "key 1 q\n"
      "char 1 a\n"
      "char 1 #233\n"
      "text 1 \"A \\\"B\\\\\"\n"
      "paste 1\n"
      "clipboard \"one\\tline\\n\"\n"
      "modifiers shift caps\n"
      "modifiers\n"
      "close 4\n"
      "resize 4 640 480\n"
      "minimize 4\n"
      "restore 4\n"
      "expose 4\n"
      "hotkey\n"
      "answer yes\n"
      "\n"
      "pause\n");
  // The streamed front() is evaluated only when the check fails, so it is not called on an empty
  // list.
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  ASSERT_EQ(s.entries.size(), 22u);
  const auto& e = s.entries;
  EXPECT_EQ(e[0].verb, ScriptVerb::press);
  EXPECT_EQ(e[0].line, 2);
  EXPECT_EQ(e[0].tag, 1);
  EXPECT_EQ(e[0].x, 10);
  EXPECT_EQ(e[0].y, 20);
  EXPECT_EQ(e[0].button, 1);
  EXPECT_EQ(e[1].button, 2);
  EXPECT_EQ(e[1].x, -5);
  EXPECT_EQ(e[2].button, 3);
  EXPECT_EQ(e[4].key, 123);  // F12
  EXPECT_EQ(e[5].key, 33);
  // A key entry holds a key code, so q gives 'Q', while a char entry keeps the character as
  // written.
  EXPECT_EQ(e[6].key, 'Q');
  EXPECT_EQ(e[7].key, 'a');
  EXPECT_EQ(e[8].key, 233);
  EXPECT_EQ(e[9].text, "A \"B\\");
  EXPECT_EQ(e[11].text, "one\tline\n");
  EXPECT_EQ(e[12].flags, 1 | 8);
  EXPECT_EQ(e[13].flags, 0);
  EXPECT_EQ(e[15].verb, ScriptVerb::resize);
  EXPECT_EQ(e[15].x, 640);
  EXPECT_EQ(e[15].y, 480);
  EXPECT_EQ(e[20].verb, ScriptVerb::answer);
  EXPECT_EQ(e[20].text, "YES");
  EXPECT_EQ(e[21].verb, ScriptVerb::pause);
  // Comment and blank lines give no entry but are counted: 24 lines, 22 entries.
  EXPECT_EQ(e[21].line, 24);
}

TEST(Script, BadLinesAreReportedAndSkipped) {
  const char* bad[] = {
      "jump 1 2 3",              // unknown verb
      "press 1 10",              // too few words
      "press 1 10 20 left x",    // too many
      "press one 10 20",         // window not a number
      "press 1 10 20 thumb",     // no such button
      "move 1 40000 0",          // beyond a screen
      "key 1 F25",               // no such key
      "key 1 ab",
      "char 1 ab",
      "char 1 #0",
      "char 1 #256",
      "resize 1 9000 10",        // larger than any window may be
      "resize 1 0 10",
      "text 1 \"open",           // quote not closed
      "text 1 \"bad \\q\"",      // unknown escape
      "answer MAYBE",
      "hotkey now",
      "\"press\" 1 2 3",         // a verb is never quoted
  };
  std::string text;
  for (const char* b : bad) text += std::string(b) + "\n";
  text += "close 2\n";
  const Script s = parse_script(text);
  ASSERT_EQ(s.errors.size(), std::size(bad));
  for (std::size_t k = 0; k < std::size(bad); ++k)
    EXPECT_EQ(s.errors[k].rfind("line " + std::to_string(k + 1) + ":", 0), 0u) << s.errors[k];
  ASSERT_EQ(s.entries.size(), 1u);
  EXPECT_EQ(s.entries[0].verb, ScriptVerb::close);
  EXPECT_EQ(s.entries[0].line, static_cast<std::int32_t>(std::size(bad) + 1));
}

TEST(Script, BinaryGarbageGivesNoEntries) {
  std::string junk;
  // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
  for (int c = 0; c < 256; ++c) junk += static_cast<char>(c);
  const Script s = parse_script(junk);
  EXPECT_TRUE(s.entries.empty());
  EXPECT_FALSE(s.errors.empty());
}

}  // namespace
}  // namespace blm::gui
