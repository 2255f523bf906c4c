// Event scripts: the input of a headless run. One entry a line; a "#"
// opening a line or followed by a blank starts a comment; words are
// separated by blanks; W is a window's tag, X and Y client pixels with y
// downward.
//
//   press W X Y [left|right|middle]     a mouse button goes down
//   release W X Y [left|right|middle]   ... and up
//   click W X Y [left|right|middle]     both
//   move W X Y                          the mouse moves
//   key W NAME                          a key: F1..F24, PageUp, PageDown, End,
//                                       Home, Left, Up, Right, Down, Select,
//                                       Print, Execute, Snapshot, Insert,
//                                       Delete, Help, Escape, Enter, Tab,
//                                       Backspace, Space, or a letter or digit
//   char W C                            one character: itself, or #NNN (its code)
//   text W "..."                        characters typed one after the other
//   paste W                             Ctrl+V
//   clipboard "..."                     the clipboard's text from here on
//   modifiers [shift] [ctrl] [alt] [caps]   keys held from here on
//   close W                             the close box is clicked
//   resize W WIDTH HEIGHT               the user gives W a new client size
//   minimize W / restore W
//   expose W                            W is uncovered
//   hotkey                              the abort hot key (Shift+Esc)
//   answer YES|NO|OK                    the answer to the next message box
//   pause                               the user stops for a while: events
//                                       after it are not taken until the
//                                       program waits
//
// In quoted texts \" is a quote, \\ a backslash, \n, \r and \t a line
// feed, a carriage return and a tab. A line that is not an entry is
// reported (with its number) and skipped; numbers are limited to
// what a screen can hold, so no entry can ask for a huge window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace blm::gui {

enum class ScriptVerb {
  press, release, click, move, key, character, text, paste, clipboard, modifiers, close, resize,
  minimize, restore, expose, hotkey, answer, pause
};

struct ScriptEntry {
  ScriptVerb verb = ScriptVerb::pause;
  std::int32_t line = 0;
  std::int32_t tag = 0;
  std::int32_t x = 0, y = 0;  // resize: width, height
  std::int32_t button = 1;    // 1 left, 2 right, 3 middle
  std::int32_t key = 0;       // key code; character: its code
  std::int32_t flags = 0;     // modifiers: 1 shift, 2 ctrl, 4 alt, 8 caps
  std::string text;           // text, clipboard; answer: YES, NO or OK
};

struct Script {
  std::vector<ScriptEntry> entries;
  std::vector<std::string> errors;  // "line N: ..."
};

Script parse_script(std::string_view text);

// Largest coordinate and window size an entry may give.
inline constexpr std::int32_t kMaxScriptCoordinate = 32767;
inline constexpr std::int32_t kMaxScriptSize = 8192;

}  // namespace blm::gui
