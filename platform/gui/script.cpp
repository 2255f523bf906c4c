// Reader of event scripts. The script comes from outside the program, so
// every word is checked: unknown verbs, missing or extra words, numbers out
// of range and unclosed quotes make the line an error, never an event.
#include "platform/gui/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace blm::gui {

namespace {

// The spelling must be lower case: entry_of lowers the script's word before comparing, so a
// capital in the table would never match.
struct VerbName {
  std::string_view name;
  ScriptVerb verb;
};

constexpr std::array<VerbName, 18> kVerbs = {{
    {"press", ScriptVerb::press},       {"release", ScriptVerb::release},
    {"click", ScriptVerb::click},       {"move", ScriptVerb::move},
    {"key", ScriptVerb::key},           {"char", ScriptVerb::character},
    {"text", ScriptVerb::text},         {"paste", ScriptVerb::paste},
    {"clipboard", ScriptVerb::clipboard}, {"modifiers", ScriptVerb::modifiers},
    {"close", ScriptVerb::close},       {"resize", ScriptVerb::resize},
    {"minimize", ScriptVerb::minimize}, {"restore", ScriptVerb::restore},
    {"expose", ScriptVerb::expose},     {"hotkey", ScriptVerb::hotkey},
    {"answer", ScriptVerb::answer},     {"pause", ScriptVerb::pause},
}};

// Names are lower case for the same reason as the verbs; key_code compares them with the lowered
// word. Two names may share one code, as "enter" and "return" do with 13.
struct KeyName {
  std::string_view name;
  std::int32_t code;
};

constexpr std::array<KeyName, 21> kKeys = {{
    {"pageup", 33}, {"pagedown", 34}, {"end", 35},     {"home", 36},      {"left", 37},
    {"up", 38},     {"right", 39},    {"down", 40},    {"select", 41},    {"print", 42},
    {"execute", 43}, {"snapshot", 44}, {"insert", 45}, {"delete", 46},    {"help", 47},
    {"escape", 27}, {"enter", 13},    {"tab", 9},      {"backspace", 8},  {"space", 32},
    {"return", 13},
}};

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// and a plain char above 127 may be negative.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits a line into words; a quoted word keeps its blanks. False when a
// quote is not closed or an escape is unknown.
bool split(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted) {
  // The two vectors grow in step, so quoted[k] tells whether words[k] stood in quotes. After a
  // false return they may hold the words read so far; parse_script drops them with the line.
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // A carriage return counts as a blank because parse_script cuts lines at the line feed only,
    // so a CRLF ending does not stick to the last word.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment: "#" opening the line or followed by a blank ("#65" is a
    // character code).
    if (c == '#' && (i == 0 || i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
    // Quotes count only where a word starts: ab"c stays one plain word with the quote in it. The
    // closing quote ends the word even without a blank after it, so "a"b gives two words, and ""
    // gives one empty word.
    if (c == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash as the last character has nothing to escape, and reading on would run past
          // the line.
          if (i >= line.size()) return false;
          const char e = line[i++];
          if (e == '"' || e == '\\') w += e;
          else if (e == 'n') w += '\n';
          else if (e == 'r') w += '\r';
          else if (e == 't') w += '\t';
          else return false;
          continue;
        }
        w += d;
      }
      if (!closed) return false;
      words.push_back(std::move(w));
      quoted.push_back(true);
      continue;
    }
    // In an unquoted word a "#" or a backslash is an ordinary character, so a#b stays whole.
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    words.emplace_back(line.substr(start, i - start));
    quoted.push_back(false);
  }
  return true;
}

// The whole word must be a number: "12x" stops before the end and fails, as do an empty word, a
// leading "+" and a value too large for 32 bits. Both bounds are inclusive.
std::optional<std::int32_t> number(const std::string& w, std::int32_t lo, std::int32_t hi) {
  std::int32_t v = 0;
  const char* end = w.data() + w.size();
  const auto [p, ec] = std::from_chars(w.data(), end, v);
  if (ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::int32_t> key_code(const std::string& word) {
  const std::string w = lower(word);
  for (const KeyName& k : kKeys)
    if (k.name == w) return k.code;
  // "f1" gives 112 and "f24" gives 135; "f25" is refused. A lone "f" is too short for this branch
  // and is taken as the letter below.
  if (w.size() >= 2 && w[0] == 'f') {
    if (auto n = number(w.substr(1), 1, 24)) return 111 + *n;
  }
  // Letters yield their upper-case code, so "a" and "A" are both 65; Shift is given separately by
  // the modifiers entry.
  if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])))
    return std::toupper(static_cast<unsigned char>(word[0]));
  return std::nullopt;
}

std::optional<std::int32_t> button_of(const std::string& word) {
  const std::string w = lower(word);
  if (w == "left") return 1;
  if (w == "right") return 2;
  if (w == "middle") return 3;
  return std::nullopt;
}

// The entry of one line, or the reason it is none.
std::optional<ScriptEntry> entry_of(const std::vector<std::string>& w,
                                    const std::vector<bool>& quoted, std::string& why) {
  // Needs at least one word; parse_script skips lines without any before calling.
  const std::string verb = lower(w[0]);
  const auto* v = std::find_if(kVerbs.begin(), kVerbs.end(),
                               [&](const VerbName& n) { return n.name == verb; });
  // A verb in quotes is refused even when its spelling is right.
  if (v == kVerbs.end() || quoted[0]) {
    why = "unknown entry \"" + w[0] + "\"";
    return std::nullopt;
  }
  ScriptEntry e;
  e.verb = v->verb;
  const std::size_t n = w.size();
  // The counts include the verb itself: "press W X Y" is 4 words, with a button 5.
  const auto expect = [&](std::size_t lo, std::size_t hi) {
    if (n >= lo && n <= hi) return true;
    why = "wrong number of words for \"" + verb + "\"";
    return false;
  };
  // Reads w[1] unchecked, so expect has to come first; the || chains in the cases below keep that
  // order and stop at the first failure, which has then set the reason.
  const auto window = [&]() {
    if (auto t = number(w[1], 0, 1000000)) {
      e.tag = *t;
      return true;
    }
    why = "bad window \"" + w[1] + "\"";
    return false;
  };
  const auto position = [&](std::size_t at) {
    auto x = number(w[at], -kMaxScriptCoordinate, kMaxScriptCoordinate);
    auto y = number(w[at + 1], -kMaxScriptCoordinate, kMaxScriptCoordinate);
    if (!x || !y) {
      why = "bad position";
      return false;
    }
    e.x = *x;
    e.y = *y;
    return true;
  };
  switch (e.verb) {
    case ScriptVerb::press:
    case ScriptVerb::release:
    case ScriptVerb::click:
      if (!expect(4, 5) || !window() || !position(2)) return std::nullopt;
      // Without a fifth word the entry keeps its default button, 1 for left.
      if (n == 5) {
        auto b = button_of(w[4]);
        if (!b) {
          why = "bad button \"" + w[4] + "\"";
          return std::nullopt;
        }
        e.button = *b;
      }
      return e;
    case ScriptVerb::move:
      if (!expect(4, 4) || !window() || !position(2)) return std::nullopt;
      return e;
    case ScriptVerb::key: {
      if (!expect(3, 3) || !window()) return std::nullopt;
      auto k = key_code(w[2]);
      if (!k) {
        why = "unknown key \"" + w[2] + "\"";
        return std::nullopt;
      }
      e.key = *k;
      return e;
    }
    case ScriptVerb::character: {
      if (!expect(3, 3) || !window()) return std::nullopt;
      const std::string& c = w[2];
      // A lone # has to be quoted here, since split takes an unquoted one as a comment and the
      // line would be a word short. Quoted, "#65" is no code but three characters, and is refused.
      if (c.size() == 1) {
        // Going through unsigned char keeps bytes above 127 positive: byte 0xE9 gives 233, not
        // -23.
        e.key = static_cast<unsigned char>(c[0]);
      } else if (c.size() > 1 && c[0] == '#' && !quoted[2]) {
        auto code = number(c.substr(1), 1, 255);
        if (!code) {
          why = "bad character code \"" + c + "\"";
          return std::nullopt;
        }
        e.key = *code;
      } else {
        why = "one character expected";
        return std::nullopt;
      }
      return e;
    }
    case ScriptVerb::text:
      if (!expect(3, 3) || !window()) return std::nullopt;
      e.text = w[2];
      return e;
    case ScriptVerb::clipboard:
      if (!expect(2, 2)) return std::nullopt;
      e.text = w[1];
      return e;
    case ScriptVerb::modifiers:
      // No word after the verb is valid and leaves flags at 0; a repeated modifier just sets the
      // same bit again.
      for (std::size_t k = 1; k < n; ++k) {
        const std::string m = lower(w[k]);
        if (m == "shift") e.flags |= 1;
        else if (m == "ctrl") e.flags |= 2;
        else if (m == "alt") e.flags |= 4;
        else if (m == "caps") e.flags |= 8;
        else {
          why = "unknown modifier \"" + w[k] + "\"";
          return std::nullopt;
        }
      }
      return e;
    case ScriptVerb::resize: {
      if (!expect(4, 4) || !window()) return std::nullopt;
      // The size travels in x and y; the lower bound of 1 refuses an empty window.
      auto width = number(w[2], 1, kMaxScriptSize);
      auto height = number(w[3], 1, kMaxScriptSize);
      if (!width || !height) {
        why = "bad size";
        return std::nullopt;
      }
      e.x = *width;
      e.y = *height;
      return e;
    }
    case ScriptVerb::paste:
    case ScriptVerb::close:
    case ScriptVerb::minimize:
    case ScriptVerb::restore:
    case ScriptVerb::expose:
      if (!expect(2, 2) || !window()) return std::nullopt;
      return e;
    case ScriptVerb::answer: {
      if (!expect(2, 2)) return std::nullopt;
      std::string a = w[1];
      // Case does not matter in the script, but the entry holds the upper-case form, so "yes" is
      // stored as YES.
      for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (a != "YES" && a != "NO" && a != "OK") {
        why = "answer YES, NO or OK expected";
        return std::nullopt;
      }
      e.text = a;
      return e;
    }
    case ScriptVerb::hotkey:
    case ScriptVerb::pause:
      if (!expect(1, 1)) return std::nullopt;
      return e;
  }
  return std::nullopt;
}

}  // namespace

// A bad line adds one error and reading goes on, so entries and errors can both be filled; each
// keeps the order of the script.
Script parse_script(std::string_view text) {
  Script s;
  std::int32_t line_no = 0;
  while (!text.empty()) {
    // On a last line without a line feed, end is npos: substr takes the rest and text becomes
    // empty, which ends the loop.
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the numbers agree with the script as
    // written.
    ++line_no;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    if (!split(line, words, quoted)) {
      s.errors.push_back("line " + std::to_string(line_no) + ": unclosed quote or bad escape");
      continue;
    }
    if (words.empty()) continue;
    std::string why;
    if (auto e = entry_of(words, quoted, why)) {
      e->line = line_no;
      s.entries.push_back(std::move(*e));
    } else {
      s.errors.push_back("line " + std::to_string(line_no) + ": " + why);
    }
  }
  return s;
}

}  // namespace blm::gui
