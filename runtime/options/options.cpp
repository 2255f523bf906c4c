// Command-line argument store.
//
// Invariants:
//   - A known option is stored under its full table name with the type of
//     the table; its text, integer and real follow the table of what each
//     type stores, so a reader can trust the type it finds.
//   - While the argument file is read (replace flag off) an entry once stored
//     is never changed, except one that holds the program's default: the
//     command line wins over the file, the first line of the file over later
//     ones, and the file over the program's defaults.
//   - Each entry knows where its value came from (ArgSource), so that the
//     level ALL can say it and the file knows what it may replace.
//   - At most one message is pending at a time; it is written (or, at level
//     NONE, dropped) and cleared before the next one is built.
//
// Memory exhaustion shows up as std::bad_alloc inside; every public routine
// turns it into -99 (or status -99) at its edge.
#include "runtime/options/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "runtime/callif/callif.h"
#include "runtime/text/bom.h"

namespace blm {
namespace {

// ---- Option table --------------------------------------------------------

// clang-format off
constexpr std::string_view kHeaderValues[] = {"NONE", "SHORT"};
constexpr std::string_view kStatusValues[] = {"OLD", "NEW", "UNKNOWN"};
constexpr std::string_view kInterfaceValues[] = {"LINE", "WINDOWS", "PICK", "COMMAND"};
constexpr std::string_view kDisplayDevices[] = {
    "3279",         "APOLLO",         "CDC-721",         "DUMMY",          "EGA",
    "SVGA-600x800", "SVGA-1024x768",  "TDV-2200",        "TPAZ-MONO",      "TPAZ-COLOUR",
    "TX4014-15-16-54", "TX4105",      "TX4107-09-13-15", "VT125",          "VT240",
    "VT340",        "VGA",            "WESTWARD-3219",   "WESTWARD-3220",  "X-WINDOW"};
constexpr std::string_view kOnOff[] = {"ON", "OFF"};
constexpr std::string_view kPlotColours[] = {"ON", "OFF", "GREYSCALE"};
constexpr std::string_view kPlotFormats[] = {"CGM-BINARY", "HPGL-2",     "HPGL-7470",
                                             "HPGL-7550",  "LN03-PLUS",  "POSTSCRIPT",
                                             "KUVRA-NEUTRAL", "WINDOWS-PRINTER"};
constexpr std::string_view kPageSizes[] = {"A0", "A1", "A2", "A3", "A4", "A5"};
constexpr std::string_view kOrientations[] = {"PORTRAIT", "LANDSCAPE"};
constexpr std::string_view kArgInfo[] = {"NONE", "ERROR", "ALL"};
constexpr std::string_view kFormFeeds[] = {"ASCII", "FORTRAN"};
// clang-format on

struct KnownOption {
  std::string_view name;
  std::int32_t type;
  bool negatable;
  std::span<const std::string_view> values;  // keyword options only
};

constexpr KnownOption kOptions[] = {
    {"EXECUTABLE", ARG_FILE, false, {}},
    {"HEADER", ARG_KEYWORD, true, kHeaderValues},
    {"PREFIX", ARG_FILE, false, {}},
    {"NAME", ARG_FILE, false, {}},
    {"STATUS", ARG_KEYWORD, false, kStatusValues},
    {"ARGFILE", ARG_FILE, true, {}},
    {"INTERFACE", ARG_KEYWORD, false, kInterfaceValues},
    {"COMPANY-NAME", ARG_TEXT, true, {}},
    {"DISPLAY-DEVICE", ARG_KEYWORD, false, kDisplayDevices},
    {"DISPLAY-COLOUR", ARG_KEYWORD, false, kOnOff},
    {"PLOT-COLOUR", ARG_KEYWORD, false, kPlotColours},
    {"PLOT-FORMAT", ARG_KEYWORD, false, kPlotFormats},
    {"PLOT-PAGE-SIZE", ARG_KEYWORD, false, kPageSizes},
    {"PLOT-ORIENTATION", ARG_KEYWORD, false, kOrientations},
    {"READ-SUPERELEMENT", ARG_INTEGER, true, {}},
    {"WRITE-SUPERELEMENT", ARG_INTEGER, true, {}},
    {"COMMAND-FILE", ARG_FILE, true, {}},
    {"FORCED-EXIT", ARG_SWITCH, true, {}},
    {"MENUFILE", ARG_FILE, true, {}},
    {"HELPFILE", ARG_FILE, true, {}},
    {"ARGINFO", ARG_KEYWORD, true, kArgInfo},
    {"STRUCTURE-TYPE", ARG_TEXT, false, {}},
    {"EYEDIR-X", ARG_REAL, false, {}},
    {"EYEDIR-Y", ARG_REAL, false, {}},
    {"EYEDIR-Z", ARG_REAL, false, {}},
    {"PROGRAM", ARG_TEXT, true, {}},
    {"VERSION", ARG_TEXT, true, {}},
    {"MODE", ARG_TEXT, true, {}},
    {"PARENT-NETADDR", ARG_INTEGER, false, {}},
    {"PARENT-NODE", ARG_TEXT, false, {}},
    {"NETDEBUG", ARG_SWITCH, true, {}},
    {"WINDOW-SIZE", ARG_INTEGER, false, {}},
    {"PRINT-FORMFEED", ARG_KEYWORD, false, kFormFeeds},
    {"INPUT-FILE", ARG_FILE, true, {}},
};
constexpr std::int32_t kOptionCount = std::size(kOptions);

// Names outside the table that the program reads: the page length of the
// print module and the batch mode of the utility library; NO-PROMPT is
// taken as before (the model-file opening knows the word as a status).
struct PlainOption {
  std::string_view name;
  std::int32_t type;
};
constexpr PlainOption kPlainOptions[] = {
    {"NO-PROMPT", ARG_TEXT}, {"PRINT-PAGESIZE", ARG_INTEGER}, {"RUN-MODE", ARG_TEXT}};
constexpr auto kPlainNames = [] {
  std::array<std::string_view, std::size(kPlainOptions)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kPlainOptions[i].name;
  return names;
}();
constexpr std::int32_t kArgFileIndex = 5;
static_assert(kOptions[kArgFileIndex].name == "ARGFILE");
constexpr std::int32_t kArgInfoIndex = 20;
static_assert(kOptions[kArgInfoIndex].name == "ARGINFO");

// The names an option may be typed as: the table names in table order, then
// "NO" + each negatable name; each remembers its table index.
struct ArgNames {
  std::vector<std::string> text;
  std::vector<std::string_view> views;
  std::vector<std::int32_t> index;
  std::vector<bool> negated;
};

const ArgNames& BuildArgNames() {
  static const ArgNames names = [] {
    ArgNames n;
    for (std::int32_t i = 0; i < kOptionCount; ++i) {
      n.text.emplace_back(kOptions[i].name);
      n.index.push_back(i);
      n.negated.push_back(false);
    }
    for (std::int32_t i = 0; i < kOptionCount; ++i) {
      if (!kOptions[i].negatable) continue;
      n.text.push_back("NO" + std::string(kOptions[i].name));
      n.index.push_back(i);
      n.negated.push_back(true);
    }
    for (const auto& t : n.text) n.views.emplace_back(t);
    return n;
  }();
  return names;
}

// ---- Module state ----------------------------------------------------------

using ArgEntry = StoredArg;

struct ArgStore {
  std::vector<ArgEntry> entries;
  std::int32_t level = 1;  // 0 NONE, 1 ERROR, 2 ALL, -1 nothing
  bool replace = true;
  std::int32_t positional = 0;
  std::string pending;  // with its line end
  NulStr cmdline;
  ArgSource storing = ArgSource::CommandLine;  // of what is stored now
  std::string defaults;                        // SetArgDefaults; kept by InitArgs
};

// Stores made in this scope come from SOURCE.
class StoringFrom {
 public:
  StoringFrom(ArgStore& st, ArgSource source) : st_(st), was_(st.storing) { st.storing = source; }
  ~StoringFrom() { st_.storing = was_; }
  StoringFrom(const StoringFrom&) = delete;
  StoringFrom& operator=(const StoringFrom&) = delete;

 private:
  ArgStore& st_;
  ArgSource was_;
};

ArgStore& state() {
  static ArgStore s;
  return s;
}

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Messages quote option values: their control characters are shown.
void write_out(std::string_view raw) {
  const std::string text = VisibleText(raw, true);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void set_message(std::string text) {
  text += '\n';
  state().pending = std::move(text);
}

// Writes the pending message as the level allows, then forgets it.
void FlushArgMessage() {
  ArgStore& st = state();
  if (st.pending.empty()) return;
  if (st.level == 1 || st.level == 2) write_out("Cmd.Line: " + st.pending);
  st.pending.clear();
}

std::string str(StrArg s) { return std::string(s.view()); }

// ---- Storing ---------------------------------------------------------------

std::int32_t store_value(StrArg name, StrArg text, std::int32_t type, std::int32_t ival,
                         double rval, bool negated = false) {
  ArgStore& st = state();
  if (!name) return -1;
  auto it = std::find_if(st.entries.begin(), st.entries.end(),
                         [&](const ArgEntry& e) { return StrEqualNoCase(e.name, name) == 1; });
  std::int32_t slot;
  if (it == st.entries.end()) {
    if (static_cast<std::int32_t>(st.entries.size()) >= MAX_ARGS) {
      set_message("Too many command line arguments. Max " + std::to_string(MAX_ARGS) + " allowed.");
      return -2;
    }
    ArgEntry e;
    e.name = str(name);
    e.type = type;
    if (text) e.text = str(text);
    e.ival = ival;
    e.rval = rval;
    e.source = st.storing;
    e.negated = negated;
    st.entries.push_back(std::move(e));
    slot = static_cast<std::int32_t>(st.entries.size()) - 1;
  } else {
    slot = static_cast<std::int32_t>(it - st.entries.begin());
    // The program's defaults are no choice of the user's: the file may
    // replace them.
    if (st.replace || it->source == ArgSource::Default) {
      it->type = type;
      it->text = text ? NulStr(str(text)) : std::nullopt;
      it->ival = ival;
      it->rval = rval;
      it->source = st.storing;
      it->negated = negated;
    }
  }
  return slot;
}

std::int32_t lookup_known(StrArg name, std::int32_t& negated) {
  negated = 0;
  if (!name || name.view().empty()) return -2;
  const ArgNames& names = BuildArgNames();
  std::int32_t k = AbbrevFind(std::span<const std::string_view>(names.views), name);
  if (k < 0) return k;
  negated = names.negated[k] ? 1 : 0;
  return names.index[k];
}

// What option INDEX (NEGATED) given VALUE comes to: the text, integer and
// real the store keeps, or the message that refuses it.
struct KnownValue {
  NulStr text;
  std::int32_t ival = 0;
  double rval = 0.0;
  std::string refusal;  // empty when the value is taken
};

KnownValue convert_known(std::int32_t negated, std::int32_t index, StrArg value) {
  const KnownOption& opt = kOptions[index];
  const bool neg = negated != 0 && opt.negatable;
  const std::string name(opt.name);
  KnownValue v;
  switch (opt.type) {
    case ARG_SWITCH:
      v.text = neg ? "OFF" : "ON";
      v.ival = neg ? 0 : 1;
      break;
    case ARG_KEYWORD:
      if (neg) {
        v.text = std::string(opt.values[0]);
      } else if (!value) {
        v.refusal = "/" + name + " must have a value.";
      } else {
        std::int32_t k = AbbrevFind(opt.values, value);
        if (k >= 0) {
          v.text = std::string(opt.values[k]);
          v.ival = k;
        } else if (k == -1) {
          // Several allowed values begin so: nothing is stored, and the
          // user is told rather than left with a silently missing option.
          v.refusal = "Ambiguous value: /" + name + "=" + str(value) + " has been ignored.";
        } else {
          v.text = str(value);
          v.ival = -1;
        }
      }
      break;
    case ARG_FILE:
    case ARG_TEXT:
      if (!neg && value) v.text = str(value);
      break;
    case ARG_INTEGER:
    case ARG_REAL: {
      if (neg) break;
      const bool integer = opt.type == ARG_INTEGER;
      const std::string must =
          integer ? " must have an integer value." : " must have a numerical value.";
      if (!value) {
        v.refusal = "/" + name + must;
      } else if ((integer ? StrToInt(value, v.ival) : StrToDouble(value, v.rval)) != 1) {
        v.refusal = "/" + name + "(=" + str(value) + ")" + must;
      } else {
        v.text = str(value);
      }
      break;
    }
  }
  return v;
}

std::int32_t set_known(std::int32_t negated, std::int32_t index, StrArg value) {
  if (index < 0 || index >= kOptionCount) return -1;
  const KnownOption& opt = kOptions[index];
  const KnownValue v = convert_known(negated, index, value);
  if (!v.refusal.empty()) {
    set_message(v.refusal);
    return -1;
  }
  const bool negated_form = negated != 0 && opt.negatable;
  if (store_value(opt.name, v.text, opt.type, v.ival, v.rval, negated_form) == -2) return -2;
  // The level follows every ARGINFO read, also one the store kept out.
  if (index == kArgInfoIndex) state().level = v.ival;
  return 0;
}

// Stores NAME, which the option table knows as INDEX (NEGATED) or not.
std::int32_t store_named(StrArg name, StrArg value, std::int32_t index, std::int32_t negated) {
  if (index == -1) {
    set_message("Ambiguous match: /" + str(name) + " has been ignored.");
    return -1;
  }
  if (index >= 0) return set_known(negated, index, value);
  return store_value(name, value, ARG_TEXT, 0, 0.0);
}

std::int32_t store_arg(StrArg name, StrArg value) {
  if (!name || name.view().empty()) return 0;
  std::int32_t negated = 0;
  const std::int32_t index = lookup_known(name, negated);
  return store_named(name, value, index, negated);
}

// ---- Finding ---------------------------------------------------------------

std::int32_t find_arg(StrArg name) {
  const ArgStore& st = state();
  if (!name || st.entries.empty()) return -2;
  std::vector<std::string_view> names;
  names.reserve(st.entries.size());
  for (const auto& e : st.entries) names.emplace_back(e.name);
  return AbbrevFind(std::span<const std::string_view>(names), name);
}

// The entry NAME finds, with the getters' status for a miss.
const ArgEntry* find_entry(StrArg name, std::int32_t& status) {
  const std::int32_t i = find_arg(name);
  if (i == -1) {
    status = 2;
    return nullptr;
  }
  if (i < 0) {
    status = 1;
    return nullptr;
  }
  status = 0;
  return &state().entries[i];
}

// A number switched off by its NO form: the 0 it holds is no value given.
bool switched_off_number(const ArgEntry& e) {
  return e.negated && (e.type == ARG_INTEGER || e.type == ARG_REAL);
}

// ---- Parsing -----------------------------------------------------------------

// True when TEXT begins with a word that an argument-file line reads as an
// option: one with its "/", one with "=", or a whole option name (a switch
// such as FORCED-EXIT).
bool starts_option(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !is_white(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  if (word.empty()) return false;
  if (word.front() == '/' || word.find('=') != std::string_view::npos) return true;
  for (std::string_view name : BuildArgNames().views)
    if (StrEqualNoCase(word, name) == 1) return true;
  for (std::string_view name : kPlainNames)
    if (StrEqualNoCase(word, name) == 1) return true;
  return false;
}

std::vector<ArgWord> split_string(std::string_view t, bool file_line) {
  std::vector<ArgWord> words;
  const std::size_t n = t.size();
  std::size_t p = 0;
  for (;;) {
    while (p < n && is_white(t[p])) ++p;
    if (p >= n) break;
    ArgWord& w = words.emplace_back();

    if (!file_line && t[p] == '-' && p + 1 < n && std::toupper(static_cast<unsigned char>(t[p + 1])) == 'L') {
      const std::size_t len = StrNEqualNoCase(t.substr(p), "-LINE", 5) == 1 ? 5 : 2;
      w.kind = ArgWord::Kind::Line;
      w.text = t.substr(p, len);
      w.fault = p + len < n && !is_white(t[p + len]);
      while (p < n && !is_white(t[p])) ++p;
      continue;
    }

    // A line of the argument file may leave the "/" out of any option.
    if (t[p] != '/' && !file_line) {
      const std::size_t b = p;
      while (p < n && !is_white(t[p]) && t[p] != '/') ++p;
      w.kind = ArgWord::Kind::Word;
      w.text = t.substr(b, p - b);
      continue;
    }

    if (t[p] == '/') ++p;
    const std::size_t b = p;
    while (p < n && !is_white(t[p]) && t[p] != '=' && t[p] != '/') ++p;
    w.kind = ArgWord::Kind::Option;
    w.text = t.substr(b, p - b);
    w.index = lookup_known(w.text, w.negated);
    std::size_t q = p;
    while (q < n && is_white(t[q])) ++q;
    if (q >= n || t[q] != '=') {
      p = q;
      continue;
    }
    p = q + 1;
    const std::size_t after_equals = p;
    while (p < n && is_white(t[p])) ++p;
    // In the file, where options go without their "/", an option after "="
    // and a blank is the next option, not the value of this one: the value
    // is missing, as "/NAME= /STATUS=NEW" on the command line.
    if (file_line && p > after_equals && p < n && starts_option(t.substr(p))) {
      w.value = t.substr(p, 0);
      w.fault = true;
      continue;
    }
    if (p < n && (t[p] == '\'' || t[p] == '"')) {
      const char quote = t[p++];
      const std::size_t close = t.find(quote, p);
      const std::size_t end = close == std::string_view::npos ? n : close;
      w.value = t.substr(p, end - p);
      p = close == std::string_view::npos ? n : close + 1;
    } else {
      const std::size_t vb = p;
      while (p < n && !is_white(t[p]) && (file_line || t[p] != '/')) ++p;
      w.value = t.substr(vb, p - vb);
      w.fault = p == vb;
    }
  }
  return words;
}

// Parses option string S, whose words come from SOURCE; on the command line,
// those that begin before DEFAULTS_END are the program's defaults.
std::int32_t parse_string(StrArg s, ArgSource source, std::size_t defaults_end = 0) {
  ArgStore& st = state();
  st.pending.clear();
  if (!s || StrIsBlank(s) == 1) return -1;
  StoringFrom from(st, source);
  std::int32_t errors = 0;
  // A message left by the step just done is one error.
  auto settle = [&] {
    if (!st.pending.empty()) {
      ++errors;
      FlushArgMessage();
    }
  };
  const std::string_view t = s.view();
  for (const ArgWord& w : split_string(t, source == ArgSource::ArgFile)) {
    const auto at = static_cast<std::size_t>(w.text.data() - t.data());
    st.storing = at < defaults_end ? ArgSource::Default : source;
    switch (w.kind) {
      case ArgWord::Kind::Line:
        if (w.fault) {
          set_message(std::string(w.text) + " must stand by itself.");
        } else {
          store_arg("INTERFACE", "LINE");
        }
        settle();
        break;
      case ArgWord::Kind::Word:
        if (++st.positional <= 3) {
          store_value("ARG" + std::to_string(st.positional), w.text, ARG_TEXT, 0, 0.0);
          settle();
        }
        break;
      case ArgWord::Kind::Option:
        if (w.text.empty()) {
          set_message("Missing command line argument after / ");
          settle();
          break;
        }
        if (w.fault) {
          set_message("Missing value after /" + std::string(w.text) + "= ");
          settle();
          return errors;
        }
        store_named(w.text, w.value ? StrArg(*w.value) : StrArg(), w.index, w.negated);
        settle();
        break;
    }
  }
  return errors;
}

// DEFAULTS: the length of the program's defaults at the head of ARGV[0].
std::int32_t parse_argv(std::int32_t argc, const StrArg argv[], std::size_t defaults = 0) {
  std::string joined = " ";
  for (std::int32_t i = 0; i < argc; ++i) {
    joined += argv[i].view();
    joined += ' ';
  }
  std::int32_t n = std::max(parse_string(joined, ArgSource::CommandLine, defaults > 0 ? 1 + defaults : 0), 0);
  if (n >= 2) {
    set_message(std::to_string(n) + " errors in parsing of command line arguments.");
  } else if (n == 1) {
    set_message("1 error in parsing of command line arguments.");
  }
  FlushArgMessage();
  return n;
}

// ---- Checking ------------------------------------------------------------------

bool is_help_word(const ArgWord& w) {
  if (w.kind == ArgWord::Kind::Word)
    return StrEqualNoCase(w.text, "--help") == 1 || StrEqualNoCase(w.text, "-h") == 1;
  return w.kind == ArgWord::Kind::Option &&
         (w.text == "?" || StrEqualNoCase(w.text, "HELP") == 1);
}

// "/NAME=value" as typed, for a complaint.
std::string as_typed(const ArgWord& w) {
  std::string shown = "/";
  shown += w.text;
  if (w.value) {
    shown += '=';
    shown += *w.value;
  }
  return shown;
}

// What is wrong with option word W (a name, not help); empty when nothing
// is. What it gives is added to CHECK.
std::string check_option(const ArgWord& w, ArgCheck& check) {
  const StrArg value = w.value ? StrArg(*w.value) : StrArg();
  if (w.index == -1) return "ambiguous option " + as_typed(w);
  if (w.index < 0) {
    for (const PlainOption& plain : kPlainOptions) {
      if (StrEqualNoCase(w.text, plain.name) != 1) continue;
      std::int32_t number = 0;
      if (plain.type == ARG_INTEGER && (!value || StrToInt(value, number) != 1))
        return "wrong or missing value: " + as_typed(w);
      check.given.push_back({std::string(plain.name), w.value ? NulStr(str(value)) : std::nullopt});
      return {};
    }
    return "unknown option " + as_typed(w);
  }
  const KnownValue v = convert_known(w.negated, w.index, value);
  if (!v.refusal.empty()) return "wrong or missing value: " + as_typed(w);
  if (kOptions[w.index].type == ARG_KEYWORD && v.ival < 0) return "unknown value: " + as_typed(w);
  const KnownOption& option = kOptions[w.index];
  check.given.push_back({std::string(option.name), v.text, w.negated != 0 && option.negatable});
  return {};
}

// What is wrong with word W (not help); empty when nothing is. What it
// gives is added to CHECK.
std::string check_word(const ArgWord& w, ArgCheck& check) {
  switch (w.kind) {
    case ArgWord::Kind::Word:
      return "not an option: " + std::string(w.text);
    case ArgWord::Kind::Line:
      if (w.fault) return std::string(w.text) + " must stand by itself";
      check.given.push_back({"INTERFACE", "LINE"});
      return {};
    case ArgWord::Kind::Option:
      if (w.text.empty()) return "missing option name after /";
      if (w.fault) return "missing value after /" + std::string(w.text) + "=";
      return check_option(w, check);
  }
  return {};
}

ArgCheck check_string(std::string_view s) {
  ArgCheck check;
  // The first wrong word is said; help is looked for to the end.
  for (const ArgWord& w : split_string(s, false)) {
    if (is_help_word(w)) {
      check.help = true;
      continue;
    }
    if (check.complaint.empty()) check.complaint = check_word(w, check);
  }
  return check;
}

// Closes a C stream when it goes out of scope.
struct File {
  std::FILE* f;
  ~File() {
    if (f) std::fclose(f);
  }
};

// The longest line of an argument file taken in; no line of options comes
// near it.
constexpr std::size_t kLongestFileLine = 4096;

// The next line of stream IN into LINE, without its line end (LF, or CR
// LF); false at the end of the stream. A line longer than kLongestFileLine
// is read no further than the character that makes it so (it may never
// end): LONGER says so.
bool next_file_line(std::FILE* in, std::string& line, bool& longer) {
  line.clear();
  longer = false;
  int c = std::getc(in);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(in)) {
    line += static_cast<char>(c);
    // One more may be the CR of a CR LF.
    if (line.size() > kLongestFileLine + 1 || (line.size() > kLongestFileLine && c != '\r')) {
      longer = true;
      return true;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Calls EACH(line, number, false) for every line of stream IN that the
// sections SECTION and KUVRA hold, from its first non-blank character. A
// line longer than kLongestFileLine, wherever it stands, ends the reading:
// EACH(start of the line, number, true).
template <typename F>
void each_file_line(std::FILE* in, StrArg section, F each) {
  bool reading = false;
  std::int32_t number = 0;
  std::string text;
  bool longer = false;
  while (next_file_line(in, text, longer)) {
    ++number;
    if (longer) {
      each(text, number, true);
      return;
    }
    const std::string_view piece = number == 1 ? WithoutByteOrderMark(text) : std::string_view(text);
    std::size_t b = 0;
    while (b < piece.size() && is_white(piece[b])) ++b;
    if (b == piece.size()) continue;
    const std::string line(piece.substr(b));
    if (line.front() == '[') {
      std::string name = line.substr(1);
      if (std::size_t close = name.find(']'); close != std::string::npos) name.resize(close);
      reading = StrEqualNoCase(name, section) == 1 || StrEqualNoCase(name, "KUVRA") == 1;
      continue;
    }
    if (reading) each(line, number, false);
  }
}

// Why a line of the argument file too long to be read is refused.
std::string long_line_complaint() { return "longer than " + std::to_string(kLongestFileLine) + " characters"; }

std::int32_t read_arg_file(StrArg section) {
  ArgStore& st = state();
  const std::int32_t i = find_arg("ARGFILE");
  if (i < 0 || !st.entries[i].text) return -1;
  const std::string file = *st.entries[i].text;
  File in{std::fopen(file.c_str(), "r")};
  if (!in.f) {
    if (st.level == 2) write_out("Arg. file :  " + file + " not found\n");
    return -1;
  }
  if (st.level == 2) write_out("Reading arg. file:  " + file + " \n");

  // Nothing the user gave is replaced until the file is done.
  struct KeepStored {
    ArgStore& st;
    explicit KeepStored(ArgStore& s) : st(s) { st.replace = false; }
    ~KeepStored() { st.replace = true; }
  } keep(st);
  std::int32_t errors = 0;
  each_file_line(in.f, section, [&](const std::string& line, std::int32_t number, bool longer) {
    if (longer) {
      ++errors;
      if (st.level >= 1)
        write_out("Cannot interpret line " + std::to_string(number) + ": " + long_line_complaint() + "\n");
      return;
    }
    const std::int32_t e = parse_string(line, ArgSource::ArgFile);
    if (e > 0) {
      errors += e;
      if (st.level >= 1) write_out("Cannot interpret: " + line + "\n");
    }
  });
  return errors;
}

ArgCheck check_file(std::string_view file, std::string_view section) {
  ArgCheck check;
  const std::string name(file);
  File in{std::fopen(name.c_str(), "r")};
  if (!in.f) return check;
  each_file_line(in.f, section, [&](const std::string& line, std::int32_t number, bool longer) {
    if (!check.complaint.empty()) return;
    const std::string where = "argument file " + name + ", line " + std::to_string(number) + ": ";
    if (longer) {
      check.complaint = where + long_line_complaint();
      return;
    }
    for (const ArgWord& w : split_string(line, true)) {
      // The file is read once, so one it names would be passed over; help
      // is asked for on the command line.
      const bool line_only = is_help_word(w) || (w.kind == ArgWord::Kind::Option && w.index == kArgFileIndex);
      std::string complaint =
          line_only ? "/" + std::string(w.text) + " does not work in an argument file" : check_word(w, check);
      if (complaint.empty()) continue;
      check.complaint = where + complaint;
      return;
    }
  });
  return check;
}

std::string_view source_name(ArgSource source) {
  switch (source) {
    case ArgSource::Program:
      return "the program";
    case ArgSource::Default:
      return "the program's default";
    case ArgSource::CommandLine:
      return "the command line";
    case ArgSource::ArgFile:
      return "the argument file";
  }
  return {};
}

// Every option in force and where its value came from; one switched off
// by its NO form is listed in that form, whatever value stands for off.
void list_in_force() {
  for (const ArgEntry& e : state().entries) {
    const std::string given =
        e.negated ? "/NO" + e.name : "/" + e.name + " = " + (e.text ? *e.text : "(Not specified)");
    write_out("     " + given + "   from " + std::string(source_name(e.source)) + "\n");
  }
}

// The length of the program's defaults at the head of option string
// OPTIONS; 0 when it does not begin with them as whole words.
std::size_t defaults_lead(std::string_view options) {
  const std::string& lead = state().defaults;
  if (lead.empty() || !options.starts_with(lead)) return 0;
  if (options.size() > lead.size() && !is_white(options[lead.size()])) return 0;
  return lead.size();
}

// Runs BODY, turning memory exhaustion into FAILED.
template <typename T, typename F>
T guarded(T failed, F body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return failed;
  }
}

}  // namespace

void ResetArgStore() { state() = ArgStore{}; }

void SetArgDefaults(StrArg lead) { state().defaults = std::string(lead.view()); }

std::int32_t InitArgs(StrArg section, std::int32_t argc, const StrArg argv[]) {
  return guarded<std::int32_t>(-99, [&]() -> std::int32_t {
    ArgStore& st = state();
    {
      std::string defaults = std::move(st.defaults);
      ResetArgStore();
      st.defaults = std::move(defaults);
    }
    std::string cmd = " ";
    for (std::int32_t i = 0; i < argc; ++i) {
      cmd += ' ';
      cmd += argv[i].view();
    }
    st.cmdline = std::move(cmd);
    std::int32_t errors = 0;
    if (argc >= 1) {
      {
        StoringFrom program(st, ArgSource::Program);
        store_arg("EXECUTABLE", argv[0]);
      }
      FlushArgMessage();
      errors += parse_argv(argc - 1, argv + 1, argc >= 2 ? defaults_lead(argv[1].view()) : 0);
    }
    if (section) {
      const std::int32_t e = read_arg_file(section);
      if (e > 0) errors += e;
    }
    if (st.level == 2) list_in_force();
    return errors;
  });
}

std::int32_t ParseArgv(std::int32_t argc, const StrArg argv[]) {
  try {
    return parse_argv(argc, argv);
  } catch (const std::bad_alloc&) {
    write_out("OUT OF MEMORY\n");
    return -99;
  }
}

std::vector<ArgWord> SplitArgString(std::string_view s, bool file_line) {
  return split_string(s, file_line);
}

ArgCheck CheckArgString(std::string_view s) { return check_string(s); }

ArgCheck CheckArgFile(std::string_view file, std::string_view section) { return check_file(file, section); }

std::span<const std::string_view> PlainArgNames() { return kPlainNames; }

std::string_view KnownArgName(std::int32_t index) {
  return index >= 0 && index < kOptionCount ? kOptions[index].name : std::string_view();
}

std::int32_t ParseArgString(StrArg s) {
  return guarded<std::int32_t>(-99, [&] { return parse_string(s, ArgSource::CommandLine); });
}

std::int32_t ReadArgFile(StrArg section) {
  return guarded<std::int32_t>(-99, [&] { return read_arg_file(section); });
}

std::int32_t StoreArg(StrArg name, StrArg value) {
  return guarded<std::int32_t>(-99, [&] { return store_arg(name, value); });
}

std::int32_t SetKnownArg(std::int32_t negated, std::int32_t index, StrArg value) {
  return guarded<std::int32_t>(-99, [&] { return set_known(negated, index, value); });
}

std::int32_t StoreArgValue(StrArg name, StrArg text, std::int32_t type, std::int32_t ival,
                           double rval) {
  return guarded<std::int32_t>(-99, [&] { return store_value(name, text, type, ival, rval); });
}

std::int32_t LookupKnownArg(StrArg name, std::int32_t& negated) {
  return guarded<std::int32_t>(-99, [&] { return lookup_known(name, negated); });
}

std::int32_t SetArgInt(StrArg name, std::int32_t value) {
  StoringFrom program(state(), ArgSource::Program);
  return StoreArgValue(name, std::nullopt, ARG_INTEGER, value, 0.0);
}

std::int32_t IsArgGiven(StrArg name) {
  return guarded<std::int32_t>(-99, [&] { return find_arg(name) >= 0 ? 1 : 0; });
}

std::int32_t FindArg(StrArg name) {
  return guarded<std::int32_t>(-99, [&] { return find_arg(name); });
}

NulStr GetArgText(StrArg name, std::int32_t& status) {
  try {
    const ArgEntry* e = find_entry(name, status);
    if (!e) return std::nullopt;
    if (!e->text) status = 1;
    return e->text;
  } catch (const std::bad_alloc&) {
    status = -99;
    return std::nullopt;
  }
}

std::int32_t GetArgInt(StrArg name, std::int32_t& status) {
  try {
    const ArgEntry* e = find_entry(name, status);
    if (!e) return 0;
    if (switched_off_number(*e)) {
      status = 1;
      return 0;
    }
    if (e->type == ARG_INTEGER) return e->ival;
    if (!e->text) {
      status = 1;
      return 0;
    }
    std::int32_t v = 0;
    if (StrToInt(*e->text, v) == 1) return v;
    status = -1;
    return 0;
  } catch (const std::bad_alloc&) {
    status = -99;
    return 0;
  }
}

double GetArgReal(StrArg name, std::int32_t& status) {
  try {
    const ArgEntry* e = find_entry(name, status);
    if (!e) return 0.0;
    if (switched_off_number(*e)) {
      status = 1;
      return 0.0;
    }
    if (e->type == ARG_INTEGER) return e->ival;
    if (e->type == ARG_REAL) return e->rval;
    if (!e->text) {
      status = 1;
      return 0.0;
    }
    double v = 0.0;
    if (StrToDouble(*e->text, v) != 1) status = -1;
    return v;
  } catch (const std::bad_alloc&) {
    status = -99;
    return 0.0;
  }
}

float GetArgFloat(StrArg name, std::int32_t& status) {
  return static_cast<float>(GetArgReal(name, status));
}

std::int32_t PrintArgs() {
  const ArgStore& st = state();
  for (const auto& e : st.entries) {
    write_out("     /" + e.name + " = " + (e.text ? *e.text : "(no value specified)") + "\n");
  }
  return static_cast<std::int32_t>(st.entries.size());
}

NulStr GetCmdLine() { return state().cmdline; }

std::optional<StoredArg> ArgSlot(std::int32_t slot) {
  const auto& entries = state().entries;
  if (slot < 0 || slot >= static_cast<std::int32_t>(entries.size())) return std::nullopt;
  return entries[slot];
}

// ---- Blank-padded getters ------------------------------------------------

void GETARC(std::string_view name, std::string& value, std::int32_t& status) {
  try {
    NulStr key = BlankToNulStr(name);
    if (!key) {
      status = -99;
      return;
    }
    NulStr text = GetArgText(*key, status);
    if (NulStrToBlank(text, static_cast<std::int32_t>(value.size()), value) == 1) status = -4;
  } catch (const std::bad_alloc&) {
    status = -99;
  }
}

void GETARI(std::string_view name, std::int32_t& value, std::int32_t& status) {
  try {
    NulStr key = BlankToNulStr(name);
    if (!key) {
      status = -99;
      return;
    }
    value = GetArgInt(*key, status);
  } catch (const std::bad_alloc&) {
    status = -99;
  }
}

void GETARR(std::string_view name, float& value, std::int32_t& status) {
  double v = 0.0;
  GETARD(name, v, status);
  value = static_cast<float>(v);
}

void GETARD(std::string_view name, double& value, std::int32_t& status) {
  try {
    NulStr key = BlankToNulStr(name);
    if (!key) {
      status = -99;
      value = 0.0;
      return;
    }
    value = GetArgReal(*key, status);
  } catch (const std::bad_alloc&) {
    status = -99;
    value = 0.0;
  }
}

std::int32_t PRTARG() { return PrintArgs(); }

}  // namespace blm
