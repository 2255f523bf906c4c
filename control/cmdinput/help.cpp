// The HELP command: a menu of topics installed at run time, each with a
// callback registered in the call interface under "HELP MENU " + the
// 60-character entry name + 10 blanks; and the texts of the four topics the
// library installs itself.
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"
#include "runtime/util/fields.h"
#include "runtime/util/hosttext.h"

namespace blm {

namespace {

// Keeps the help menu as names in the shared command-input state and finds the code behind each
// name through the call interface. HLPINS registers a callback and then adds its name; HLPCMD,
// which NXTCOM runs when HELP is read, offers the names as alternatives and calls the callback of
// the chosen one. The topic callbacks build their text piece by piece with the message routines
// and send it with a closing issue call. HLPNAM, HLPCNT and HLPLST carry the menu and its default
// from one call to the next, so topics must be installed before HELP can offer them.
constexpr std::size_t kEntryLen = 60;

// HLPINS and HLPCMD must build the same key, or an installed topic cannot be found. The prefix,
// the padded name and the trailing blanks give 10 + 60 + 10 = 80 characters.
std::string callback_name(std::string_view entry) {
  return "HELP MENU " + fit(entry, kEntryLen) + std::string(10, ' ');
}

std::string trimmed(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(trimmed_len(text))));
}

// HLPCMD passes the name padded to 60 characters, so the trailing blanks go before the comparison.
// ENTRY must be given without padding.
bool is_entry(std::string_view name, std::string_view entry) { return trimmed(name) == entry; }

// The program's identification (registered as VERSION_0 or VERSION_n):
// false when nothing is registered under NAME.
struct Identification {
  // The fields go to the registered routine as blank strings of 20 characters, which is the room
  // it has for each value.
  std::string tag = std::string(20, ' ');
  std::string description = std::string(20, ' ');
  std::string version = std::string(20, ' ');
  std::string update = std::string(20, ' ');
  std::string field5 = std::string(20, ' ');
  std::string date = std::string(20, ' ');
};

// The status is fetched directly after the call, since it tells how that call went; ID is
// meaningful only when the result is true.
bool identify(std::string_view name, Identification& id) {
  CALRTN(name, id.tag, id.description, id.version, id.update, id.field5, id.date);
  std::int32_t status = 0;
  CALSTS(1, status);
  return status == 0;
}

void line(std::string_view text) { MSGPUT(text); }
void append(std::string_view text) { MSGAPT(1, text); }
void issue() { MSGUSE(0); }

// Brackets the output of a help text while picture-window interaction is on.
class WindowOutput {
 public:
  // The state found here is kept in on_, so the destructor closes only what was opened, on every
  // way out of a help text, early returns included.
  WindowOutput() {
    PICSTA(on_);
    if (on_ != 0) NULWIN(1);
  }
  ~WindowOutput() {
    if (on_ != 0) NULWIN(0);
  }
  // A copy would run the closing call a second time.
  WindowOutput(const WindowOutput&) = delete;
  WindowOutput& operator=(const WindowOutput&) = delete;

 private:
  std::int32_t on_ = 0;
};

}  // namespace

// STATUS returns 0 when installed, 1 for a name already in the menu, 2 for a full menu and -1 when
// the callback cannot be registered. Each refusal puts its reason first, and the common part below
// completes and sends the message. The menu is unchanged after a refusal.
void HLPINS(std::string_view name, HelpCallback routine, std::int32_t& status) {
  CmdInputState& s = cmdin_state();
  status = 0;
  std::string entry = fit(name, kEntryLen);
  CASCNV(entry, "Upper");
  const std::string as_given = fit(name, kEntryLen);
  for (std::int32_t i = 0; i < s.HLPCNT; ++i) {
    if (s.HLPNAM[static_cast<std::size_t>(i)] == as_given) {
      MSGPUT(trimmed(name));
      MSGAPT(1, "command already exists in HELP menu");
      status = 1;
      break;
    }
  }
  if (status == 0 && s.HLPCNT >= kHelpMax) {
    MSGPUT("Too many commands in HELP menu. Max");
    MSGAPI(1, kHelpMax);
    MSGAPT(1, "allowed");
    status = 2;
  }
  // Registration comes before the name is stored, so the menu never gains an entry whose callback
  // was refused.
  if (status == 0) {
    std::int32_t registered = 0;
    REGRTN(routine, callback_name(entry), registered);
    if (registered != 0) {
      MSGPUT("Cannot install command callback routine");
      status = -1;
    }
  }
  if (status != 0) {
    MSGPUT("Cannot install");
    MSGAPT(1, trimmed(name));
    MSGAPT(1, "in HELP menu");
    MSGUSE(1);
    return;
  }
  s.HLPNAM[static_cast<std::size_t>(s.HLPCNT)] = entry;
  // A count above zero is also what makes NXTCOM add HELP to the command words.
  ++s.HLPCNT;
}

// Runs one HELP command. The default offered is the last topic chosen; an aborted choice returns
// before HLPLST is set and so leaves that default as it was.
void HLPCMD() {
  CmdInputState& s = cmdin_state();
  Identification program;
  const bool with_status_list = identify("VERSION_0", program);
  std::vector<std::string> entries;
  for (std::int32_t i = 0; i < s.HLPCNT; ++i) {
    const std::string& entry = s.HLPNAM[static_cast<std::size_t>(i)];
    // STATUS-LIST is offered only when the program has registered its identification as VERSION_0.
    if (!with_status_list && trimmed(entry) == "STATUS-LIST") continue;
    entries.push_back(entry);
  }
  if (entries.empty()) return;
  std::int32_t choice = 0;
  NXTALT(choice, s.HLPLST, fit("Help", 40), entries, static_cast<std::int32_t>(entries.size()));
  if (TRMNAT() == 1) return;
  s.HLPLST = choice;
  // Topic callbacks take the name as a modifiable string, so they get a copy. The index is
  // 1-based, and the error message below goes back to the untouched list entry.
  std::string entry = entries[static_cast<std::size_t>(choice - 1)];
  CALRT1(callback_name(entry), entry);
  std::int32_t status = 0;
  CALSTS(1, status);
  if (status != 0) {
    MSGPUT("Cannot execute callback routine for HELP command:");
    MSGAPT(1, trimmed(entries[static_cast<std::size_t>(choice - 1)]));
    MSGUSE(1);
  }
}

void HLPSUP(std::string& name) {
  if (!is_entry(name, "SUPPORT")) return;
  const WindowOutput window;
  line(" ");
  line("For support, contact the program's support team");
  append("of your installation, or the developers of the program.");
  issue();
  line("Describe what you did, what you expected and what happened,");
  append("and enclose the command log of the run.");
  issue();

  Identification program;
  // Without a registered program the text ends here, after the general advice; the libraries are
  // not listed either.
  if (!identify("VERSION_0", program)) return;
  std::string installation(25, ' ');
  std::string processor(25, ' ');
  std::string system(25, ' ');
  std::int32_t machine = 0;
  bool upper_case = false;
  INSINF(installation, processor, system, machine, upper_case);
  std::string date(11, ' ');
  std::string time(8, ' ');
  DATTXT(date);
  TIMTXT(time);

  line("Please enclose the following information at a");
  append("support request:");
  line(" ");
  line("Program          :");
  MSGAPT(2, program.tag);
  MSGAPT(2, program.version);
  issue();
  line("Impl. update     :");
  MSGAPT(2, trimmed_len(program.update) == 0 ? std::string("None") : program.update);
  line("Program date     :");
  MSGAPT(2, program.date);
  line("Access time      :");
  MSGAPT(2, trimmed(date) + " " + trimmed(time));
  issue();
  line("Installation     :");
  MSGAPT(2, installation);
  line("Operating system :");
  MSGAPT(2, system);
  line("Computer         :");
  MSGAPT(2, processor);
  line("CPU id           :");
  MSGAPI(2, machine);
  line(" ");
  issue();

  std::int32_t rows = 0;
  // Libraries are numbered from 1 without gaps: the first number with nothing registered ends the
  // list. Each round starts with fresh blank fields, so nothing carries over from the library
  // before.
  for (std::int32_t n = 1;; ++n) {
    Identification library;
    if (!identify("VERSION_" + std::to_string(n), library)) break;
    // The heading is sent with the first row, so a program without libraries shows no empty table.
    if (rows == 0) {
      line("Library      Version      Date               I");
      // A gap of 0 joins the two pieces in the middle of the word, giving "Implementation update".
      MSGAPT(0, "mplementation update");
    }
    const std::string update = trimmed(library.update);
    const bool none = update.empty() || update == "NONE" || update == "none" || update == "None";
    // Each run of $ is a field filled by one of the four MSGTXT calls in order. The fields start
    // in columns 1, 14, 27 and 46, the same as the heading words, so heading and row must change
    // together.
    line(std::string(10, '$') + "   " + std::string(9, '$') + "    " + std::string(17, '$') + "  " +
         std::string(23, '$'));
    MSGTXT(trimmed(library.tag));
    MSGTXT(trimmed(library.version));
    MSGTXT(trimmed(library.date));
    // A blank still fills the fourth field when there is no update to show.
    MSGTXT(none ? std::string(" ") : update);
    issue();
    ++rows;
  }
  if (rows > 0) {
    line(" ");
    issue();
  }
}

void HLPSYN(std::string& name) {
  if (!is_entry(name, "GENERAL-SYNTAX")) return;
  const CmdInputState& s = cmdin_state();
  const WindowOutput window;
  line(" ");
  line("--------------------");
  append("Selection between alternatives");
  append("--------------------");
  issue();
  line(" ");
  line("Matching is case insensitive and the alternative");
  append("can be abbreviated up to each hyphen (-) as long");
  append("as the abbreviation is unique.");
  issue();
  line(" ");
  line("COMMAND-INPUT-FILE may eg. be abbreviated");
  append("as C-I-F or COMM or co-i");
  issue();
  line(" ");
  line(std::string(30, '-'));
  append("Text input");
  append(std::string(30, '-'));
  issue();
  line(" ");
  line("Text must be given in single quotes ('') if it");
  append("contains blanks or special keys (");
  // The special keys are taken from the current settings, so the text follows them when they
  // change; with $, .. and ; it reads "( $ .. ; )".
  append(std::string(1, s.ABTLIN));
  append(s.ABTCMD);
  append(std::string(1, s.ENDCHR));
  append(").");
  append("To insert a quote in a text, type it twice.");
  if (s.CASMOD == 1) {
    line("In most or all cases, text input will be");
    append("converted to upper case.");
  }
  issue();
  line(" ");
  line("----------------------");
  append("See also HELP SPECIAL-KEYS");
  append("----------------------");
  line(" ");
  issue();
}

void HLPKEY(std::string& name) {
  if (!is_entry(name, "SPECIAL-KEYS")) return;
  const CmdInputState& s = cmdin_state();
  const WindowOutput window;
  line(" ");
  line("KEY(S)   Function");
  line(std::string(6, '-') + "   " + std::string(42, '-'));
  issue();
  // The keys that can be set come from the state, the others are fixed. The order matters, because
  // the loop below sends the table by row number.
  const std::string keys[6][2] = {
      {"?", "Give short help text"},
      {"!", "Prefix operating system command"},
      {std::string(1, s.ENDCHR), "Accept as many defaults as possible"},
      {",", "Accept one default"},
      {s.ABTCMD, "Abort the command"},
      {std::string(1, s.ABTLIN), "Abort input on command line"},
  };
  for (int row = 0; row < 6; ++row) {
    line("  $$     " + std::string(42, '$'));
    MSGTXT(keys[row][0]);
    MSGTXT(keys[row][1]);
    // Rows 0 to 2 and rows 3 to 5 go out as two messages; a row added at the end needs both the
    // loop limit and this test changed.
    if (row == 2 || row == 5) issue();
  }
  line(" ");
  issue();
}

// Unlike the other three topics it does not look at the name, so it runs under whatever entry it
// is installed for. Any nonzero window state is passed on as 1.
void HLPSTA(std::string& name) {
  std::int32_t on = 0;
  PICSTA(on);
  std::int32_t status = on != 0 ? 1 : 0;
  STSLST(status);
}

}  // namespace blm
