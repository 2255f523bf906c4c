// Line reader and token reader of the command-input library.
//
// GETPAR cuts input lines into parameters. Blanks and commas separate
// parameters (a run of blanks is one separator, blanks around a comma belong
// to the comma, two commas give an empty parameter); ";" ends the parameter
// before it and is pushed back, so every further parameter of the item is
// empty until CMDEND or NXTCOM moves past it; quoted texts may hold any of
// these, a doubled quote stands for one. A token beginning with ".." or a
// line holding "$" before any quote aborts the command.
//
// While it cuts, GETPAR copies every token with the separator before it and
// the quotes that were typed into LOGBUF, the command line that the journal
// writes (WRILOG) once the command or item is complete.
#include <unistd.h>

#include <cstdio>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"
#include "platform/fio/record_wait.h"
#include "platform/gui/gui.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/text/bom.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// True when LINBUF holds only blanks from column P to its end.
bool rest_blank(const std::string& line, std::int32_t p) {
  for (std::int32_t i = p; i <= kLineLen; ++i)
    if (line[static_cast<std::size_t>(i - 1)] != ' ') return false;
  return true;
}

// An unattended run (FORCED-EXIT) that has left its command-input file
// takes the EXIT road whatever standard input holds: at a command word the
// line EXIT, inside a command the abort characters, after which the next
// command word is EXIT.
bool forced_exit_line() {
  CmdInputState& s = cmdin_state();
  if (s.CMDWRD == 1) {
    SHWLIN("PROGRAM EXIT REQUESTED FROM COMMAND LINE");
    s.LINBUF = fit("EXIT", kLineLen);
  } else {
    s.LINBUF = fit(s.ABTCMD, kLineLen);
  }
  return true;
}

// Standard input has ended, or been stopped: the end of the input, or,
// where it stood in for the command-input file of a forced exit, the EXIT
// road. Returns what next_input_line returns.
bool terminal_input_ended() {
  CmdInputState& s = cmdin_state();
  if (s.FRCSTD == 0) return false;
  s.FRCSTD = 0;
  FRCEXT("ON");
  return forced_exit_line();
}

// The first characters of a line too long to be read, in a message.
void report_long_line(std::string_view line) {
  const std::string_view start = line.substr(0, 40);
  MSGPUT("LINE LONGER THAN " + std::to_string(kLineLen) + " CHARACTERS NOT READ:");
  MSGPUT(std::string(start.substr(0, static_cast<std::size_t>(trimmed_len(start)))) + " ...");
  MSGUSE(2);
}

// Ctrl+C typed at a prompt. At the command word nothing is in hand: the
// prompt comes again. Elsewhere the abort is asked for (and confirmed) now,
// not after the next line: confirmed, the abort characters stand in place
// of the line, so that the command ends here and its log line replays to
// the same point; not confirmed, the same prompt comes again and the next
// line answers it. Returns true when LINBUF holds the abort characters.
bool abort_at_prompt() {
  CmdInputState& s = cmdin_state();
  // The key's echo ends the prompt's line.
  fio::write_console("", true);
  if (s.CMDWRD == 1) {
    forget_abort_key();
    return false;
  }
  std::int32_t code = 0;
  input_seam().CheckAbortCommand(code);
  if (code <= 0) return false;
  // A termination request ends the input at the next read, on its own road.
  if (code != kTerminationAbort) issue_line("TERMINATED BY CONTROL-C OR <SHIFT><ESC>", 1);
  s.LINBUF = fit(s.ABTCMD, kLineLen);
  return true;
}

// Ctrl+C while a command-input file (a pipe) waits for its next line: the
// file stops now, as at the abort test after a line, not when a line comes,
// which may be never. A command in hand is abandoned at this read, so that
// its log line replays to the same point. Returns true when LINBUF holds
// the abort characters for it; false when the abort was not confirmed (the
// wait goes on) or nothing was in hand (the input goes on after the stop).
bool abort_at_file_wait() {
  CmdInputState& s = cmdin_state();
  std::int32_t code = 0;
  input_seam().CheckAbortCommand(code);
  // A termination request takes its own road at the next read.
  if (code != kAbortKey) return false;
  const bool in_hand = s.CMDWRD == 0;
  if (in_hand) issue_line("TERMINATED BY CONTROL-C OR <SHIFT><ESC>", 1);
  s.stopped_by_abort = true;
  stop_command_file("CONTROL-C OR <SHIFT><ESC> WAS PRESSED");
  return in_hand;
}

// Obtains the next input line into LINBUF (steps of a new line): comment
// lines and operating-system lines are handled here and skipped. Returns
// false when no line could be had (end of input, too many read errors).
bool next_input_line(std::string_view prompt) {
  CmdInputState& s = cmdin_state();
  s.INPEND = 0;
  std::int32_t failures = 0;
  if (s.MAXTRY <= 0) return false;
  for (;;) {
    // An unattended run never waits for standard input: once its
    // command-input file has been left, a read inside a command ends it.
    if (s.CMDLFT < 0 && FRCEXT(" ") == 1) return forced_exit_line();
    // Terminal input read as a file and stopped: the input has ended.
    if (s.CMDLFT < 0 && s.TRMSTP == 1) return terminal_input_ended();
    if (s.PUTFLG == 1) SHWLIN(s.PUTBUF);
    // The line is not there yet: what is complete is kept safe before the
    // question shows.
    if (fio::read_would_wait(s.CURUNI)) fio::before_wait();
    PRMOUT(s.OUTUNI, prompt);
    std::int32_t eof = 0;
    std::int32_t status = 0;
    GETLIN(s.CURUNI, s.LINBUF, eof, status);
    if (eof == 1) {
      if (s.CMDLFT < 0) {
        if (reading_from_file()) {
          // The road that ends a terminated run says where input stopped.
          if (input_seam().TerminationPending()) return false;
          if (s.CMDWRD == 0) {
            leave_command_file("THE FILE ENDED INSIDE A COMMAND");
            return terminal_input_ended();
          }
        }
        if (s.FRCSTD == 1) {
          SHWLIN("END OF STANDARD INPUT");
          return terminal_input_ended();
        }
        SHWLIN("* TERMINATED BY END-OF-FILE OR CONTROL-Z");
        return false;
      }
      SHWLIN("END OF COMMAND INPUT FILE");
      if (FRCEXT(" ") == 1) {
        if (s.CMDWRD == 0) leave_command_file("THE FILE ENDED INSIDE A COMMAND");
        INPTRM();
        return forced_exit_line();
      }
      // An input file in place of the terminal does not finish a command
      // the command file left unfinished: both stop there.
      if (s.CMDWRD == 0 && s.TRMFIL == 1) {
        leave_command_file("THE FILE ENDED INSIDE A COMMAND");
        return terminal_input_ended();
      }
      INPTRM();
      if (failures < s.MAXTRY) continue;
      return false;
    }
    // A read that a termination request broke into (of a pipe, say): that
    // road says where the input stopped.
    if (status != 0 && input_seam().TerminationPending()) return false;
    if (status == fio::kInterrupted) {
      if (reading_from_file() ? abort_at_file_wait() : abort_at_prompt()) return true;
      continue;
    }
    if (status != 0) {
      if (status == kLineTooLong) {
        report_long_line(s.LINBUF);
      } else {
        std::string text(72, ' ');
        IOSTXT(status, text);
        show_refusal(text);
      }
      ++failures;
      if (reading_from_file()) {
        const bool terminal = s.CMDLFT < 0;
        leave_command_file(status == kLineTooLong ? "A LINE IS TOO LONG" : "A LINE COULD NOT BE READ");
        if (terminal) return terminal_input_ended();
        if (FRCEXT(" ") == 1) return forced_exit_line();
      }
      INPTRM();
      if (failures < s.MAXTRY) continue;
      return false;
    }
    const std::int32_t last = std::max(trimmed_len(s.LINBUF), 1);
    const std::int32_t first = std::min(std::max(first_nonblank(s.LINBUF), 1), last);
    const char lead = at1(s.LINBUF, first);
    const std::string_view line = std::string_view(s.LINBUF).substr(0, static_cast<std::size_t>(last));
    if (lead == '%') {
      // The comment follows the part of the command read before it; a
      // command not (yet) journalled keeps that part, which a handler may
      // still journal once it has done its work.
      if (s.JOUFLG == 1) WRILOG();
      if (first < kLineLen && at1(s.LINBUF, first + 1) == '%') continue;  // a message of an old log
      if (s.LOGOPN == 1) {
        write_log_record(line.front() == ' ' ? std::string(line) : log_record(line));
      }
      if (s.CMDLFT >= 0) SHWLIN(line);
      continue;
    }
    if (lead == '!') {
      const std::string_view command = std::string_view(s.LINBUF).substr(static_cast<std::size_t>(first));
      if (trimmed_len(command) > 0) {
        // The command may read the logs, or end this run.
        flush_logs();
        SYSCMD(command);
      }
      continue;
    }
    if (s.CMDLFT >= 0) SHWLIN(line);
    ++s.lines_read;
    return true;
  }
}

// A question answered by the ";" that ended the item. When the same
// question comes back at the same place of the input after a message (a
// refusal of that answer), the command would ask it for ever: it ends here,
// journalled with the abort characters so that a replay ends it too.
bool refused_default_again(std::string_view prompt) {
  CmdInputState& s = cmdin_state();
  if (s.still_line != s.lines_read || s.still_column != s.LINPOS) {
    s.still_line = s.lines_read;
    s.still_column = s.LINPOS;
    s.still_answers.clear();
  }
  const std::int64_t issued = message_state().issued;
  for (const auto& [asked, messages] : s.still_answers) {
    if (asked == prompt && messages < issued) return true;
  }
  s.still_answers.emplace_back(std::string(prompt), issued);
  return false;
}

}  // namespace

void report_lost_display() {
  const std::string display = gui::take_lost_display();
  if (display.empty()) return;
  MSGPUT("CONNECTION TO THE DISPLAY LOST: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
  MSGTXT(display);
  MSGPUT("NO MORE PICTURES ARE SHOWN, NO MORE INPUT COMES FROM THE WINDOWS");
  MSGUSE(1);
}

void GETLIN(std::int32_t unit, std::string& line, std::int32_t& eof, std::int32_t& status) {
  std::int32_t mode = 0;
  const std::size_t length = line.size();
  input_seam().PICLOP(unit, line, static_cast<std::int32_t>(length), mode);
  if (line.size() != length) line = fit(line, length);
  eof = 0;
  status = 0;
  if (mode == -1) {
    eof = 1;
    return;
  }
  if (mode == 0) {
    // Device windows show their pictures before the program waits for a
    // line (drawing goes to their bitmaps; the window layer shows them).
    gui::flush_window_system();
    report_lost_display();
    // So are the logs, at the terminal or a pipe: a run that waits there,
    // also for the rest of a line, may be killed rather than ended.
    if (fio::record_may_wait(unit)) flush_logs();
    CmdInputState& s = cmdin_state();
    const bool terminal = unit == s.TRMUNI;
    // Never cut, and never taken in beyond its limit (the byte-order mark
    // aside), however long: at the keyboard the rest of a line too long is
    // passed over, other input stops inside it.
    std::int64_t records = 0;
    bool at_end = false;
    const bool first = fio::records_read(unit, records, at_end) == fio::kOk && records == 0;
    const std::size_t limit = line.size() + (first ? kByteOrderMarkLength : 0);
    // At the keyboard the abort key ends the wait for the line at once; so
    // does it, or a termination request, the wait for a pipe's next line,
    // which its writer may never send.
    std::string record;
    std::int32_t st = fio::kOk;
    if (terminal && fio::console_is_interactive())
      st = read_terminal_line(unit, record, limit);
    else if (fio::can_wait(unit))
      st = read_waiting_line(unit, record, limit);
    else
      st = fio::read_record(unit, record, limit);
    // A termination request that came during the read has ended the
    // terminal input (not the input itself): what the read got may be the
    // start of a line only, and no line is run after the request.
    if (terminal && input_seam().TerminationPending()) {
      eof = 1;
      return;
    }
    if (st == fio::kEndOfFile) {
      if (terminal) s.terminal_at_end = true;
      eof = 1;
      return;
    }
    if (st != fio::kOk && st != fio::kInputRecordTooLong) {
      status = st;
      return;
    }
    if (terminal) ++s.terminal_lines;
    // An editor may start a file with a byte-order mark.
    if (first) record = std::string(WithoutByteOrderMark(record));
    const bool too_long = st == fio::kInputRecordTooLong || record.size() > line.size();
    line = fit(record, line.size());
    if (too_long) {
      status = kLineTooLong;
      return;
    }
  }
  cmdin_state().line_given = line;
  // Operating-system lines keep their letters as typed.
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    if (c == '!') return;
    break;
  }
  if (cmdin_state().CASMOD == 1) CASCNV(line, "Upper");
  CASCNV(line, "-Tab");
}

void GETCAI(char& c, std::int32_t& q, std::int32_t& iq) {
  CmdInputState& s = cmdin_state();
  q = 0;
  std::int32_t p = s.LINPOS + 1;
  if (p < 1) internal_fault("GETCAI", "");
  // The end of the line: beyond column 512, or, inside quotes, the blanks
  // that pad the line (a quote left open closes at the last typed column,
  // so an unclosed text does not take the padding with it).
  const auto at_end = [&](std::int32_t pos) {
    return pos > kLineLen || (iq == 1 && rest_blank(s.LINBUF, pos));
  };
  const auto end_of_line = [&]() {
    if (iq == 1) {
      ++q;
      iq = 0;
    }
    c = ',';
    p = kLineLen + 1;
  };
  for (;;) {
    if (at_end(p)) {
      end_of_line();
    } else {
      c = at1(s.LINBUF, p);
      if (c == kQuote) {
        if (iq == 0) {
          iq = 1;
          ++q;
          ++p;
          continue;
        }
        ++p;
        ++q;
        c = p > kLineLen ? ',' : at1(s.LINBUF, p);
        iq = c == kQuote ? 1 : 0;
        if (p > kLineLen) p = kLineLen + 1;
      }
    }
    break;
  }
  if (iq == 1) {
    s.LINPOS = p;
    return;
  }
  bool after_blanks = false;
  if (c == ' ') {
    std::int32_t next = p + 1;
    while (next <= kLineLen && at1(s.LINBUF, next) == ' ') ++next;
    if (next > kLineLen) {
      c = ',';
      p = kLineLen + 1;
    } else {
      c = at1(s.LINBUF, next);
      p = next;
      after_blanks = true;
    }
  }
  if (c == ',') {
    if (p > kLineLen) {
      s.LINPOS = kLineLen + 1;
    } else {
      std::int32_t next = p + 1;
      while (next <= kLineLen && at1(s.LINBUF, next) == ' ') ++next;
      s.LINPOS = next - 1;
    }
    return;
  }
  if (after_blanks) {
    if (c == ';') {
      s.LINPOS = p;
      return;
    }
    s.LINPOS = p - 1;
    c = ' ';
    return;
  }
  s.LINPOS = p;
}

namespace {

struct Stored {
  bool log = false;
  bool tok = false;
};

// PUTCAR, telling whether C found room in LOGBUF and in TOKBUF.
Stored put_char(char c, std::int32_t& q) {
  CmdInputState& s = cmdin_state();
  Stored stored;
  if (s.LOGLEN < 0) internal_fault("PUTCAR", "");
  if (s.LOGLEN >= kLineLen - std::max(q, 0)) {
    WRILOG();
    if (s.LOGLEN < 0) internal_fault("PUTCAR", "");
  }
  for (; q > 0; --q) {
    if (s.LOGLEN < kLineLen) at1(s.LOGBUF, ++s.LOGLEN) = kQuote;
  }
  if (s.LOGLEN < kLineLen) {
    at1(s.LOGBUF, ++s.LOGLEN) = c;
    stored.log = true;
  }
  if (s.TOKLEN < 0) internal_fault("PUTCAR", "");
  if (s.TOKLEN < kLineLen) {
    at1(s.TOKBUF, ++s.TOKLEN) = c;
    stored.tok = true;
  }
  return stored;
}

}  // namespace

void PUTCAR(char c, std::int32_t& q) { put_char(c, q); }

void GETCAO(char& c, std::int32_t& iq) {
  CmdInputState& s = cmdin_state();
  std::int32_t p = s.LOGLEN - 1;
  if (p > kLineLen) internal_fault("GETCAO", "");
  for (;;) {
    if (p < 1) {
      iq = 0;
      c = ',';
      break;
    }
    c = at1(s.LOGBUF, p);
    if (c != kQuote) break;
    if (iq == 0) {
      iq = 1;
      --p;
      continue;
    }
    // Inside quotes: a doubled quote stays inside, a single one opened the
    // text and the character before it is outside.
    --p;
    c = p >= 1 ? at1(s.LOGBUF, p) : ',';
    iq = c == kQuote ? 1 : 0;
    break;
  }
  s.LOGLEN = std::max(p, 0);
}

void GETPAR(std::string_view prompt, std::int32_t& help) {
  CmdInputState& s = cmdin_state();
  if (s.CMDOK == 0 || s.TRMCAL == 0) {
    MSGPUT(prompt);
    internal_fault("GETPAR", "NOT CALLED TRMNAT OR NXTCOM.");
  }
  if (s.NQUEUE > 0) WRILOG();
  s.TRYOK = 1;
  s.asked = s.CMDWRD == 1 ? std::string() : std::string(prompt);
  char c = s.SEPCHR;
  s.TRMCAL = 0;
  std::int32_t q = 0;
  std::int32_t iq = 0;
  if (s.CMDSTA == 2) {
    s.LINPOS = kLineLen + 1;
  } else if (s.CMDSTA == 1) {
    // Skip the rest of the item up to and past the ";" that ended it.
    WRILOG();
    input_seam().ItemEnded();
    while (s.LINPOS <= kLineLen) {
      GETCAI(c, q, iq);
      if (c == s.ENDCHR && iq == 0) break;
    }
    GETCAI(c, q, iq);
    // The next item starts a journal line of its own, without the blank
    // that separated it from the ";" (as an item on a new line does), so
    // that the log reads the same when it is replayed.
    // Only a "," or ";" that follows at once stays with the item in the log.
    if (s.LOGLEN <= 0 && !(iq == 0 && (c == ',' || c == s.ENDCHR))) s.LOGLEN = -1;
  }
  // An abort that waited for the command's next read ends the command
  // here, as the abort characters in place of an answer: nothing is asked.
  const bool abort_waits = s.deferred_abort != 0;
  if (abort_waits) s.LINPOS = kLineLen + 1;
  if (s.LINPOS > kLineLen) {
    if (abort_waits) {
      s.LINBUF = fit(s.ABTCMD, kLineLen);
    } else if (!next_input_line(prompt)) {
      s.LINBUF = fit(s.ABTCMD, kLineLen);
      s.INPEND = 1;
    }
    // A "$" before any quote aborts the whole line.
    for (std::int32_t p = 1; p <= kLineLen; ++p) {
      const char ch = at1(s.LINBUF, p);
      if (ch == kQuote) break;
      if (ch == s.ABTLIN) {
        s.LINBUF = fit(s.ABTCMD, kLineLen);
        break;
      }
    }
    s.LINPOS = 0;
    q = 0;
    iq = 0;
    GETCAI(c, q, iq);
    // The separator that joins this line to the journalled command line.
    if ((c == ',' || c == s.ENDCHR) && iq == 0) {
      s.SEPCHR = ',';
    } else if (s.LOGLEN <= 0) {
      s.LOGLEN = -1;
    } else {
      s.SEPCHR = at1(s.LOGBUF, std::min(s.LOGLEN, kLineLen)) == ',' ? ',' : ' ';
    }
  }
  // The model as this read finds it: the abort test measures the
  // command's work from here.
  s.changes_at_read = input_seam().ModelChanges();
  s.tests_since_read = 0;
  if (iq == 0 && (c == ' ' || c == ',')) {
    s.SEPCHR = c;
    GETCAI(c, q, iq);
  }
  // A journal line that a handler has just written out leaves an empty
  // one: the token that follows starts it without its blank, as it does
  // on the line of its own it reads from when the log is replayed.
  if (s.LOGLEN > 0 || (s.LOGLEN == 0 && s.SEPCHR != ' ')) {
    std::int32_t none = 0;
    PUTCAR(s.SEPCHR, none);
  } else {
    s.LOGLEN = 0;
  }

  s.TOKLEN = 0;
  s.TOKBEG = s.LOGLEN;
  help = 0;
  s.CMDOK = 1;
  if (iq == 0 && c == s.ENDCHR && refused_default_again(prompt)) {
    // As if the abort characters stood here, before the ";".
    issue_line("THE SAME ANSWER GIVEN BY \";\" WAS REFUSED BEFORE: COMMAND ENDED", 1);
    s.LINPOS -= 1;
    s.SEPCHR = ',';
    s.TOKEND = s.LOGLEN;
    s.TOKBUF = fit(s.ABTCMD, kLineLen);
    s.TOKLEN = static_cast<std::int32_t>(s.ABTCMD.size());
    s.PUTFLG = 0;
    journal_abort_mark(true);
    s.CMDOK = 0;
    return;
  }
  const char dot = s.ABTCMD.front();
  std::int32_t dots = (c == dot && iq == 0) ? 1 : -1;
  bool at_question = c == '?' && iq == 0;
  while (!at_question) {
    if (iq == 0 && (c == ' ' || c == ',' || c == s.ENDCHR)) {
      // The token ends at a separator; quotes consumed with the separator
      // still belong to the journalled token.
      const Stored stored = put_char(' ', q);
      if (stored.log) s.LOGLEN -= 1;
      if (stored.tok) s.TOKLEN -= 1;
      s.TOKLEN = std::max(s.TOKLEN, 1);
      if (c == s.ENDCHR) {
        s.LINPOS -= 1;
        c = ',';
      }
      s.SEPCHR = c;
      s.TOKEND = s.LOGLEN;
      s.PUTFLG = 0;
      return;
    }
    PUTCAR(c, q);
    GETCAI(c, q, iq);
    dots = (dots >= 0 && iq == 0 && c == dot) ? dots + 1 : -1;
    if (dots == 2) {
      s.CMDOK = 0;
      break;
    }
    at_question = c == '?' && iq == 0;
  }
  // The "?" (or the second dot) is the token's last character.
  PUTCAR(c, q);
  help = s.CMDOK;
  s.TOKEND = s.LOGLEN;
  s.PUTFLG = 0;
}

void SHWLIN(std::string_view text) {
  MSGOUT(-1, -1, text);
  MSGOUT(0, -1, "");
}

void show_refusal(std::string_view text) {
  MSGOUT(-1, -1, text);
  MSGOUT(1, -1, "");
}

void PRMOUT(std::int32_t unit, std::string_view prompt) {
  const CmdInputState& s = cmdin_state();
  if (s.PRMECH != 1) return;
  // A prompt shows defaults, which may be input.
  std::string text(1, ' ');
  text += VisibleText(prompt);
  bool opened = false;
  std::string name;
  if (unit == fio::kStdOut && fio::inquire_unit(unit, opened, name) == fio::kOk && name.empty()) {
    // The standard output in its own connection: the prompt stays on the
    // line the user types on.
    fio::flush_unheld();
    fio::write_prompt(unit, text);
    return;
  }
  fio::write_record(unit, text);
  // The output unit is a file (the message log): a person typing at the
  // terminal still needs to see what is asked.
  if (s.CURUNI == s.TRMUNI && fio::console_is_interactive()) {
    fio::flush_unheld();
    fio::write_console(text, false);
  }
}

std::int32_t INTACT() { return cmdin_state().CMDLFT < 0 ? 1 : 0; }

void INPTRM() {
  CmdInputState& s = cmdin_state();
  s.CURUNI = s.TRMUNI;
  s.CMDLFT = -1;
}

void TXTCAS(std::string_view option) {
  const std::string word = upper(fit(option, 8));
  if (word == "UPPER   ") {
    cmdin_state().CASMOD = 1;
  } else if (word == "INPUT   ") {
    cmdin_state().CASMOD = 2;
  } else {
    MSGPUT("Illegal case option: $$$$$");
    MSGTXT(option);
    MSGSYS("TXTCAS");
  }
}

void DEFON() { cmdin_state().DEFALW = 1; }
void INTOFF() { cmdin_state().ACCINT = 0; }
void REAOFF() { cmdin_state().ACCREA = 0; }
void TXTOFF() { cmdin_state().ACCTXT = 0; }

}  // namespace blm
