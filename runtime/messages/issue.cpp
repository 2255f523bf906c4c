// Issuing a message: severity to level, star prefix, level switches, and the
// router that sends every line to the command log, the message window and
// the message log, and ends a message (with the error box when asked).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/messages/state.h"
#include "runtime/text/text.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

MessageState g_messages;

constexpr std::int32_t kMaxLevel = 10;
constexpr std::size_t kOutputLine = 100;
constexpr std::size_t kErrorCopyLimit = 8192;

// True when descriptors A and B are open on the same file.
bool same_file(int a, int b) {
  struct stat sa {}, sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool blank_padded_is(std::string_view text, std::string_view word) {
  return fitted_text(text, std::max(text.size(), word.size())) ==
         fitted_text(word, std::max(text.size(), word.size()));
}

void soft_report(std::string_view routine, std::string_view text, std::int32_t value) {
  MSGILL("NO ABORT", " ", 0);
  MSGILL(routine, text, value);
}

// Buffer line LINE up to its trimmed length, at least one character.
std::string_view trimmed_line(std::int32_t line) {
  const std::string_view l = buffer_line(line);
  return l.substr(0, static_cast<std::size_t>(std::max(LENTRM(l), 1)));
}

}  // namespace

MessageState& message_state() { return g_messages; }

std::string output_line(std::string_view prefix, std::string_view text) {
  std::string line(prefix);
  line += text;
  return fitted_text(line, kOutputLine);
}

void NOTIKA(std::int32_t iunit, std::int32_t& nstars, std::int32_t& mstaru) {
  g_messages = MessageState{};
  if (mstaru > kMaxLevel) {
    soft_report("NOTIKA", "MSTARU TOO LARGE. MAX VALUE USED:", kMaxLevel);
    mstaru = kMaxLevel;
  }
  if (mstaru < 0) {  // levels start at 0
    soft_report("NOTIKA", "MSTARU TOO SMALL. MIN VALUE USED:", 0);
    mstaru = 0;
  }
  if (nstars < mstaru) {
    soft_report("NOTIKA", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
    nstars = mstaru;
  }
  MessageState& st = g_messages;
  st.line_limit = MessageState::kLines;
  st.line_length = MessageState::kLineLength;
  st.buffer_size = MessageState::kLines * MessageState::kLineLength;
  empty_buffer();
  st.log_unit = iunit;
  st.nstars = nstars;
  st.mstaru = mstaru;
  st.default_level = 0;
  st.command_log_switch = 0;
  st.lowest_logged_level = 0;
  MSGLVL("RESET", 0);
  MSGSEV(4, 2);
  MSGICK(0);
}

void MSGDSU(std::int32_t lstaru) {
  MessageState& st = g_messages;
  if (lstaru >= 0 && lstaru <= st.mstaru) {
    st.default_level = lstaru;
    return;
  }
  st.default_level = std::clamp(lstaru, 0, st.mstaru);
  soft_report("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", st.default_level);
}

void MSGPOP(std::int32_t isw, std::int32_t ilev) {
  g_messages.command_log_switch = isw;
  g_messages.lowest_logged_level = ilev;
}

void MSGSEV(std::int32_t ierr, std::int32_t iwar) {
  if (iwar < ierr) {
    g_messages.ierr = ierr;
    g_messages.iwar = iwar;
    return;
  }
  soft_report("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
}

void MSGLVL(std::string_view option, std::int32_t level) {
  MessageState& st = g_messages;
  const std::int32_t top = std::min(level, kMaxLevel);
  if (blank_padded_is(option, "OFF")) {
    for (std::int32_t l = 0; l <= top; ++l) ++st.level_off[l];
  } else if (blank_padded_is(option, "ON")) {
    for (std::int32_t l = 0; l <= top; ++l) {
      if (st.level_off[l] == 0) {
        soft_report("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
        return;
      }
      --st.level_off[l];
    }
  } else if (blank_padded_is(option, "RESET")) {
    // Every level, MSTARU's included, is switched on again.
    st.level_off.fill(0);
  } else {
    MSGILL("MSGLVL", fitted_text("ILLEGAL VALUE OF OPTION = " + std::string(option), 79), 0);
  }
}

void MSGICK(std::int32_t iflag) {
  if (iflag == 0) {
    g_messages.initialised = true;
  } else if (!g_messages.initialised) {
    MSGILL("MSGICK", "NOTIKA HAS NOT BEEN INITIALISED", 0);
  }
}

namespace {

void issue(std::int32_t isev, bool copied) {
  MessageState& st = g_messages;
  ++st.issued;
  std::int32_t level = st.default_level;
  const bool special = isev == -100;
  if (special) {
    level = 0;
  } else if (isev <= -2) {
    soft_report("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
  } else if (isev >= 0 && isev <= 98) {
    level = std::min(isev, st.mstaru);
  } else if (isev >= 100) {
    level = std::min(isev - 100, st.mstaru);
  }
  level = std::clamp(level, 0, kMaxLevel);
  if (st.level_off[level] > 0 || st.line_count == 0) {
    empty_buffer();
    return;
  }
  std::int32_t log_kind = -1;
  if (st.command_log_switch != 0 && !special &&
      (st.lowest_logged_level == -1 || level >= st.lowest_logged_level)) {
    log_kind = 2;
  }
  const std::string prefix = std::string(static_cast<std::size_t>(std::max(st.nstars - level, 0)), ' ') +
                             std::string(static_cast<std::size_t>(level), '*') + " ";
  const std::string indent(static_cast<std::size_t>(st.nstars + 1), ' ');
  // Anything with stars is a warning, a refusal or an error.
  st.copy_requested = level >= 1 || copied;
  MSGOUT(-1, log_kind, output_line(prefix, trimmed_line(1)));
  for (std::int32_t i = 2; i <= st.line_count; ++i) {
    MSGOUT(-1, log_kind, output_line(indent, trimmed_line(i)));
  }
  std::int32_t code = 0;
  if (special) {
    code = 110;
  } else {
    code = level >= st.ierr ? 2 : (level >= st.iwar ? 1 : 0);
    if (isev >= 99) code += 100;
  }
  MSGOUT(code, log_kind, " ");
  empty_buffer();
}

}  // namespace

void MSGUSE(std::int32_t isev) { issue(isev, false); }

void issue_with_copy(std::int32_t isev) { issue(isev, true); }

void MSGOUT(std::int32_t icode, std::int32_t ikind, std::string_view text) {
  MessageState& st = g_messages;
  const ControlSeam& seam = control_seam();
  if (icode < -1) return;
  if (icode == -1) {
    // A message may quote input (a refused word, a file's name): its control
    // characters reach no terminal, log or standard error as they are, and
    // in the command log it stays one comment line.
    const std::string seen = VisibleText(text, true);
    const auto l = static_cast<std::size_t>(std::clamp(LENTRM(seen), 1, 127));
    const std::string shown = fitted_text(seen, l);
    if (ikind >= 0) seam.LogMsgLine(ikind, VisibleText(text));
    std::int32_t flag = 0;
    if (seam.HaveMsgWin(flag) != 0) {
      seam.WriteMsgWin(shown);
      if (st.window_count < MessageState::kLines) {
        st.window_lines[static_cast<std::size_t>(st.window_count++)] =
            fitted_text(shown, MessageState::kLineLength);
      }
    }
    MSGWLG(seen);
    // A few lines are enough to say what went wrong; a runaway message is
    // not copied whole.
    if (st.error_copy.size() < kErrorCopyLimit) {
      st.error_copy += shown;
      st.error_copy += '\n';
    }
    return;
  }
  const std::int32_t end_class = icode % 100;
  // The one place where messages reach standard error.
  if (end_class <= 2 && (end_class >= 1 || st.copy_requested)) {
    std::string_view lines = st.error_copy;
    while (!lines.empty()) {
      const std::size_t lf = lines.find('\n');
      copy_to_standard_error(lines.substr(0, lf));
      lines.remove_prefix(lf == std::string_view::npos ? lines.size() : lf + 1);
    }
  }
  st.error_copy.clear();
  st.copy_requested = false;
  if (end_class > 2) return;
  if (icode >= 102) {
    const std::string& first = st.window_lines[0];
    seam.ShowMsgBox(102, fitted_text(first, static_cast<std::size_t>(std::max(LENTRM(first), 1))));
  }
  st.window_count = 0;
}

namespace {

// A failed write of the message log is told on the terminal, the only
// place left to tell it, once a run; the run then ends with a non-zero
// exit code. False when the line was not written.
bool message_log_written(std::int32_t status) {
  if (status == fio::kOk) return true;
  MessageState& st = g_messages;
  if (!st.log_failed) {
    st.log_failed = true;
    std::string text(72, ' ');
    IOSTXT(status, text);
    const std::string lines[2] = {"     FAILED TO WRITE ON MESSAGE LOG FILE",
                                  "     " + text.substr(0, static_cast<std::size_t>(std::max(LENTRM(text), 1)))};
    for (const std::string& line : lines) {
      fio::write_console(line, true);
      copy_to_standard_error(line);
    }
    note_output_failure();
  }
  return false;
}

}  // namespace

std::int32_t set_message_log_unit(std::int32_t unit) {
  return std::exchange(g_messages.log_unit, unit);
}

void MSGWLG(std::string_view text) {
  const std::int32_t unit = g_messages.log_unit;
  // The unit is asked on every call, so that the log also receives the
  // messages issued after it was opened late in the start-up. Its lines
  // wait in the unit's buffer for flush_message_log: one write a command
  // rather than one a line.
  if (unit <= 0 || !fio::is_open(unit)) return;
  fio::hold(unit);
  const std::string_view used = text.substr(0, static_cast<std::size_t>(LENTRM(text)));
  if (used.empty()) {
    message_log_written(fio::write_record(unit, "  "));
    return;
  }
  std::size_t from = 0;
  while (from < used.size()) {
    const std::size_t lf = used.find('\n', from);
    const std::string_view piece = used.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
    std::string record(piece.empty() ? 2 : 1, ' ');
    record += piece;
    if (!message_log_written(fio::write_record(unit, record))) return;
    if (lf == std::string_view::npos) break;
    from = lf + 1;
  }
}

void copy_to_standard_error(std::string_view text) {
  // An error is seen at once, after what standard output was told before it.
  fio::flush_console();
  if (same_file(STDOUT_FILENO, STDERR_FILENO)) return;
  std::string line = VisibleText(text.substr(0, static_cast<std::size_t>(std::max(LENTRM(text), 0))));
  line += '\n';
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

void flush_message_log() {
  const std::int32_t unit = g_messages.log_unit;
  if (unit <= 0 || !fio::is_open(unit)) return;
  message_log_written(fio::flush(unit));
}

void MSGIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({"NOTIKA", "Message and simple error handling", "6.1-06", " ", " ", "18-MAR-2005"},
                      tag, description, version, field4, field5, date);
}

}  // namespace blm
