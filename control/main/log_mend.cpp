// The command log fitted to a model file rolled back to its last save
// point, after a run that died: the engine calls mend_log (as its rollback
// hook) with the save point's tag, and the opening reports what was done.
//
// Invariants: the log's lines up to the tag are never touched; every
// command line after it becomes a comment line in place (one byte, "%",
// over its first character), so the log keeps its length and a mend that
// is itself cut short, done again, gives the same log. A command the log
// held the start of at the save point is ended with an abandon mark, so a
// replay of the whole log gives the rolled-back model.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile_state.h"
#include "modeldb/engine/engine.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"

namespace blm::mf {

namespace {

// Writes C at each of OFFSETS of the file NAME and makes it durable; 0 or
// the status of the failure.
std::int32_t overwrite_bytes(const std::string& name, const std::vector<std::int64_t>& offsets, char c) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return fio::open_status(errno);
  int error = 0;
  for (const std::int64_t at : offsets) {
    ssize_t n = 0;
    do {
      n = ::pwrite(fd, &c, 1, static_cast<off_t>(at));
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  if (error == 0 && !offsets.empty() && ::fdatasync(fd) != 0) error = errno;
  ::close(fd);
  return error == 0 ? 0 : fio::write_status(error);
}

}  // namespace

// After a run that died the model file is back at its last save point
// (TAG), and the command log is made to replay to it. Each command line
// after the save point (not in the model) becomes a comment line, "%" in
// place of its leading blank (a line of the full length has none: its
// first character goes, as a longer line would not be read back): it
// stays readable where it stood, and a replay passes over it. A command that the log held the start of at the
// save point is then marked abandoned, with the abort characters on a line
// of their own as Ctrl+C marks one, so that a replay ends it there. Done
// again after a run that died while it was done, it leaves a log that
// replays the same. A log this opening made has nothing of the model.
void mend_log(std::int64_t tag) {
  ModelFileState& st = state();
  st.mended = MendedLog{};
  const std::int32_t unit = int_item(ctl::kCommandLogUnit);
  bool opened = false;
  std::string name;
  fio::inquire_unit(unit, opened, name);
  if (!opened || !st.new_log.empty()) return;
  fio::flush(unit);
  std::ifstream in(name, std::ios::binary);
  if (!in) return;
  const std::int64_t length = tag & ~kInsideCommand;
  std::vector<std::int64_t> commands;
  std::int64_t at = 0;
  for (std::string line; std::getline(in, line); at += static_cast<std::int64_t>(line.size()) + 1) {
    if (at < length) {
      ++st.mended.line;
      continue;
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (line.empty() || (first != std::string::npos && line[first] == '%')) continue;
    commands.push_back(at);
    if (first != std::string::npos) st.mended.commands.push_back(line.substr(first));
  }
  in.close();
  // The log ends short of the save point: it is not the log of this model
  // file.
  if (at < length) return;
  const bool inside = (tag & kInsideCommand) != 0;
  if (commands.empty() && !inside) return;
  if (const std::int32_t status = overwrite_bytes(name, commands, '%')) {
    report_log_failure(status);
    LOGOFF();
    return;
  }
  log_note("MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT, AT LINE " + std::to_string(st.mended.line) +
           " OF THIS LOG");
  if (!commands.empty()) log_note("THE COMMAND LINES AFTER IT ARE NOT IN THE MODEL: EACH NOW BEGINS WITH %");
  if (inside) {
    log_note("THE COMMAND UNFINISHED THERE IS ABANDONED");
    log_abandon_mark();
    st.mended.abandoned = true;
  }
  sync_command_log();
}

// After a run that died: the file is back at its last save point, and the
// commands the log holds after it are not in the model.
void report_rollback(std::string_view last) {
  const RollbackReport r = last_rollback();
  if (!r.rolled_back) return;
  const MendedLog& tail = state().mended;
  MSGPUT("MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT, AT LINE $$$$$$$$ OF THE LOG");
  MSGINT(static_cast<std::int32_t>(tail.line));
  MSGPUT("COMMAND LINES OF THE LOG AFTER IT, NOT IN THE MODEL: $$$$$$$$");
  MSGINT(static_cast<std::int32_t>(tail.commands.size()));
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < tail.commands.size() && i < kShown; ++i) {
    std::string line(3, ' ');
    line.append(tail.commands[i], 0, 70);
    MSGPUT(line);
  }
  if (tail.commands.size() > kShown) {
    MSGPUT("   ... AND $$$$$$$$ MORE");
    MSGINT(static_cast<std::int32_t>(tail.commands.size() - kShown));
  }
  if (!tail.commands.empty()) MSGPUT("THE LOG KEEPS THEM AS COMMENT LINES: EACH NOW BEGINS WITH %");
  if (tail.abandoned) MSGPUT("THE COMMAND UNFINISHED AT THE SAVE POINT IS MARKED ABANDONED IN THE LOG");
  if (!last.empty()) MSGPUT(last);
  MSGUSE(-1);
}

}  // namespace blm::mf
