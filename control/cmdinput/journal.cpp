// Command log: every accepted command is written as one line that reads
// back as a command-input file and replays to the same model. Its lines
// collect in the unit's buffer, written out by flush_logs at the end of
// each command, before a wait for input or a shell command, and made
// durable at each save point of the model file (sync_command_log).
//
// The journalled line LOGBUF is assembled by the token reader; the reading
// calls put the full form of what they accepted in place of what was typed
// (the full alternative, the default actually taken, the compact form of a
// real), so abbreviations and omitted parameters replay exactly. Messages
// issued during a command are queued and follow the part of the command
// read before them as "%% " comment lines, which a replay skips; they are
// written with it at the next read, never ahead of a value not yet judged.
//
// A text is journalled so that it reads back unchanged: quoted when it
// holds a separator, a special key or a quote, inner quotes doubled, and a
// blank text as a quoted blank.
#include <algorithm>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

bool begins_and_ends_quoted(std::string_view r) {
  return r.size() >= 2 && r.front() == kQuote && r.back() == kQuote;
}

}  // namespace

std::string log_record(std::string_view line) {
  // A blank in front, unless the record would then be longer than a line
  // that the token reader reads back.
  if (line.size() >= static_cast<std::size_t>(kLineLen)) return std::string(line);
  std::string record(1, ' ');
  record += line;
  return record;
}

void report_log_failure(std::int32_t status, std::string_view log) {
  CmdInputState& s = cmdin_state();
  if (s.log_failure_reported) return;
  s.log_failure_reported = true;
  s.log_failure_status = status != 0 ? status : fio::kWriteError;
  note_output_failure();
  std::string text(72, ' ');
  IOSTXT(status, text);
  // The log's name on the line after, as the other file messages have it.
  std::string name(log);
  if (name.empty()) {
    bool opened = false;
    fio::inquire_unit(s.LOGUNI, opened, name);
  }
  std::vector<std::string> lines = {"     FAILED TO WRITE ON LOG FILE"};
  if (!name.empty()) lines.push_back("     " + name);
  lines.push_back("     " + text.substr(0, static_cast<std::size_t>(trimmed_len(text))));
  for (const std::string& line : lines) show_refusal(line);
  // Without a message window the lines above reach only the message log.
  std::int32_t window = 0;
  if (control_seam().HaveMsgWin(window) == 0) {
    fio::flush_unheld();
    for (const std::string& line : lines) fio::write_console(line, true);
  }
}

bool write_log_record(std::string_view record) {
  CmdInputState& s = cmdin_state();
  const std::int32_t status = fio::write_record(s.LOGUNI, record);
  if (status == fio::kOk) return true;
  report_log_failure(status);
  LOGOFF();
  return false;
}

namespace {

// The command log written out of its buffer, and with SYNC made durable; a
// failure is reported as a failed write and journalling ends.
void flush_log(bool sync) {
  CmdInputState& s = cmdin_state();
  if (s.LOGOPN != 1) return;
  const std::int32_t status = sync ? fio::sync(s.LOGUNI) : fio::flush(s.LOGUNI);
  if (status == fio::kOk) return;
  report_log_failure(status);
  LOGOFF();
}

}  // namespace

void flush_logs() {
  flush_log(false);
  flush_message_log();
}

void sync_command_log() { flush_log(true); }

namespace {

// The queued message lines written in queue order (while the command is
// journalled) and the queue emptied.
void write_queued_lines() {
  CmdInputState& s = cmdin_state();
  if (s.JOUFLG == 1 && s.LOGOPN == 1) {
    const std::int32_t n = std::min(s.NQUEUE, static_cast<std::int32_t>(s.MSGQUE.size()));
    for (std::int32_t i = 0; i < n; ++i) {
      const std::string& line = s.MSGQUE[static_cast<std::size_t>(i)];
      const std::int32_t len = std::max(trimmed_len(line), 1);
      if (!write_log_record(std::string_view(line).substr(0, static_cast<std::size_t>(len)))) break;
    }
  }
  s.NQUEUE = 0;
}

// Adds LINE to the queue.
void queue_line(std::string_view line) {
  CmdInputState& s = cmdin_state();
  const std::string fitted = fit(line, 80);
  const auto at = static_cast<std::size_t>(std::max(s.NQUEUE, 0));
  if (at < s.MSGQUE.size()) {
    s.MSGQUE[at] = fitted;
  } else {
    s.MSGQUE.push_back(fitted);
  }
  s.NQUEUE = static_cast<std::int32_t>(at) + 1;
}

}  // namespace

void WRILOG() {
  CmdInputState& s = cmdin_state();
  bool ok = true;
  if (s.TOKEND > 0) {
    const std::int32_t n = std::min(s.TOKEND, kLineLen);
    const std::string line = s.LOGBUF.substr(0, static_cast<std::size_t>(n));
    if (INTACT() == 1) SHWLIN(line);
    if (s.JOUFLG == 1 && s.LOGOPN == 1) {
      ok = write_log_record(log_record(line));
      if (ok && s.in_command == 1) s.command_in_log = 1;
    }
    const std::int32_t end = std::min(s.LOGLEN, kLineLen);
    const std::string rest =
        end > n ? s.LOGBUF.substr(static_cast<std::size_t>(n), static_cast<std::size_t>(end - n)) : "";
    s.LOGBUF = fit(rest, kLineLen);
    s.LOGLEN = static_cast<std::int32_t>(rest.size());
    s.TOKEND = -1;
    s.TOKBEG = 0;
  }
  if (ok) write_queued_lines();
  s.NQUEUE = 0;
}

std::int32_t NEEDQT(std::string_view text) {
  const CmdInputState& s = cmdin_state();
  const std::int32_t last = trimmed_len(text);
  if (last == 0) return 1;
  const std::int32_t first = first_nonblank(text);
  const std::string_view body = text.substr(static_cast<std::size_t>(first - 1),
                                            static_cast<std::size_t>(last - first + 1));
  if (body.find(s.ABTLIN) != std::string_view::npos) return 1;
  if (body.find(s.ABTCMD) != std::string_view::npos) return 1;
  if (body.find(s.ENDCHR) != std::string_view::npos) return 1;
  // At the start of a journal line these make a comment or an
  // operating-system line of it.
  if (body.front() == '!' || body.front() == '%') return 1;
  // Characters the token reader would also cut at or interpret: a blank or
  // a comma between the words, a help mark, a quote.
  if (body.find_first_of(" ,?'\t") != std::string_view::npos) return 1;
  return 0;
}

namespace {

// TEXT in quotes, exactly, its own quotes doubled.
std::string quoted(std::string_view text) {
  std::string out(1, kQuote);
  for (char c : text) {
    out += c;
    if (c == kQuote) out += kQuote;
  }
  out += kQuote;
  return out;
}

}  // namespace

std::string log_form(std::string_view text) {
  const std::int32_t last = trimmed_len(text);
  if (last == 0) return "' '";
  const std::int32_t first = first_nonblank(text);
  const std::string_view body = text.substr(static_cast<std::size_t>(first - 1),
                                            static_cast<std::size_t>(last - first + 1));
  if (NEEDQT(body) == 0) return std::string(body);
  return quoted(body);
}

void replace_token(std::string_view text) {
  CmdInputState& s = cmdin_state();
  if (s.LOGLEN < 0) internal_fault("FULLOG", "");
  s.TOKEND = std::clamp(s.TOKEND, s.TOKBEG, std::min(s.LOGLEN, kLineLen));
  while (s.TOKBEG < s.TOKEND && at1(s.LOGBUF, s.TOKBEG + 1) == ' ') ++s.TOKBEG;

  const auto head_of = [&s]() {
    std::string head = s.LOGBUF.substr(0, static_cast<std::size_t>(s.TOKBEG));
    if (!head.empty() && head.back() == ',') {
      // The parameter now carries a value: the comma that stood for an
      // omitted one becomes a blank, and a leading one goes.
      head.back() = ' ';
      if (head.size() == 1) head.clear();
    } else if (!head.empty() && head.back() != ' ') {
      head += ' ';
    }
    return head;
  };
  const auto tail_of = [&s]() {
    const std::int32_t end = std::min(s.LOGLEN, kLineLen);
    return end > s.TOKEND ? s.LOGBUF.substr(static_cast<std::size_t>(s.TOKEND),
                                            static_cast<std::size_t>(end - s.TOKEND))
                          : std::string();
  };

  std::string head = head_of();
  std::string tail = tail_of();
  if (head.size() + text.size() + tail.size() > static_cast<std::size_t>(kLineLen)) {
    // Too long for one line: what stands before the token is written, and
    // the token with what follows it starts the next journalled line.
    const std::int32_t length = s.TOKEND - s.TOKBEG;
    s.TOKEND = s.TOKBEG;
    WRILOG();
    s.TOKBEG = 0;
    s.TOKEND = std::min(length, s.LOGLEN);
    head.clear();
    tail = tail_of();
  }
  const std::string line = head + std::string(text) + tail;
  s.LOGBUF = fit(line, kLineLen);
  s.TOKBEG = static_cast<std::int32_t>(head.size());
  s.TOKEND = std::min(s.TOKBEG + static_cast<std::int32_t>(text.size()), kLineLen);
  s.LOGLEN = std::min(static_cast<std::int32_t>(line.size()), kLineLen);
}

void journal_text_answer() {
  const CmdInputState& s = cmdin_state();
  // What was typed, without the separator in front of it: typed in quotes
  // it reads back as it stands.
  std::string_view typed = std::string_view(s.LOGBUF).substr(
      static_cast<std::size_t>(std::max(s.TOKBEG, 0)),
      static_cast<std::size_t>(std::max(std::min(s.TOKEND, kLineLen) - std::max(s.TOKBEG, 0), 0)));
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == ',')) typed.remove_prefix(1);
  if (!typed.empty() && typed.front() == kQuote) return;
  // Blanks, separators and quotes in the text were typed in quotes and read
  // back as typed; only these three do not.
  const std::string_view token =
      std::string_view(s.TOKBUF).substr(0, static_cast<std::size_t>(std::clamp(s.TOKLEN, 1, kLineLen)));
  if (token.find(s.ABTLIN) != std::string_view::npos || token.front() == '!' || token.front() == '%')
    replace_token(quoted(token));
}

void FULLOG(std::string_view text) {
  if (cmdin_state().LOGLEN < 0) internal_fault("FULLOG", "");
  const std::int32_t first = std::max(first_nonblank(text), 1);
  std::string_view r = text.substr(std::min(text.size(), static_cast<std::size_t>(first - 1)));
  r = r.substr(0, std::min<std::size_t>(r.size(), 160));
  r = r.substr(0, static_cast<std::size_t>(trimmed_len(r)));
  // A text already in its quoted form stands as it is.
  replace_token(begins_and_ends_quoted(r) ? std::string(r) : log_form(r));
}

void journal_abort_mark(bool at_read) {
  CmdInputState& s = cmdin_state();
  if (s.LOGLEN < 0) return;
  if (at_read && s.TOKEND >= 0 && s.TOKBEG <= s.TOKEND) {
    // The parameter of the last read: a replay must end the command at
    // that read, before the parameter is used.
    replace_token(s.ABTCMD);
    return;
  }
  // After the work that follows the read (work that only reads the model),
  // or when the parameter is no longer in the line (taken back after a
  // refusal): a replay must read the abort characters where it reads next.
  // They go on a line of their own, which that read takes whether or not
  // an item of the command ends before it (the end of an item skips the
  // rest of its line).
  WRILOG();
  if (s.LOGLEN > 0) {
    INSTXT(s.ABTCMD);
    return;
  }
  s.LOGLEN = 0;
  s.TOKBEG = 0;
  s.TOKEND = 0;
  replace_token(s.ABTCMD);
}

void LogMsgLine(std::int32_t kind, std::string_view text) {
  CmdInputState& s = cmdin_state();
  if (s.JOUFLG != 1 || s.LOGOPN != 1) return;
  if (kind == 0) {
    // A line of its own: written at once, after what was queued before it.
    WRILOG();
    queue_line(text);
    WRILOG();
    return;
  }
  // The lines wait for the next write of the command read so far, which
  // they follow: the value just read may yet be refused (NEWTRY drops it
  // and the lines together), so a long message never forces it into the
  // log. Only a runaway message goes ahead of it.
  if (s.NQUEUE >= std::min(s.MQUEUE, kQueueLen)) write_queued_lines();
  std::string line = kind == 1 ? "%  " : "%% ";
  line += text.substr(0, std::min<std::size_t>(text.size(), 77));
  queue_line(line);
}

void JOURON() { cmdin_state().JOUFLG = 1; }
void JOUROF() { cmdin_state().JOUFLG = 0; }

JournalPause::JournalPause() : journalled_(cmdin_state().JOUFLG) {
  WRILOG();
  JOUROF();
}

JournalPause::~JournalPause() { cmdin_state().JOUFLG = journalled_; }

void LOGSET(std::int32_t unit) {
  CmdInputState& s = cmdin_state();
  // Written out by flush_logs, not by every terminal line's flush.
  fio::hold(unit);
  s.LOGUNI = unit;
  s.LOGOPN = 1;
  s.JOUFLG = 0;
  s.log_failure_reported = false;
  s.log_failure_status = 0;
  s.command_in_log = 0;
}

void LOGOFF() {
  CmdInputState& s = cmdin_state();
  s.LOGUNI = -1;
  s.JOUFLG = 0;
  s.LOGOPN = 0;
  s.command_in_log = 0;
}

bool log_inside_command() { return cmdin_state().command_in_log == 1; }

std::int32_t command_log_failure() { return cmdin_state().log_failure_status; }

void log_note(std::string_view text) {
  if (cmdin_state().LOGOPN == 1) write_log_record("%% " + std::string(text));
}

void log_abandon_mark() {
  const CmdInputState& s = cmdin_state();
  if (s.LOGOPN == 1) write_log_record(log_record(s.ABTCMD));
}

}  // namespace blm
