// System-error and illegal-use reports: the two roads by which a fault ends
// the run (windup, walkback, exit code 1).
//
// A fatal report entered again from inside a windup is a fault while saving:
// the windup-in-progress flag is still set, so the windup takes its
// second-entry road ("ERROR WHEN SAVING FILES") and ends the run. A third
// nested fatal report ends the run at once, so that no fault on the fatal
// road itself can loop.
#include <algorithm>

#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/messages/state.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::int32_t kMaxFatalDepth = 2;

// Counts one more fatal report in progress; ends the run when too many are.
void enter_fatal_road() {
  MessageState& st = message_state();
  if (st.fatal_depth >= kMaxFatalDepth) ENDRUN(1);
  ++st.fatal_depth;
}

}  // namespace

void MSGSYS(std::string_view name) {
  enter_fatal_road();
  MessageState& st = message_state();
  std::int32_t log_kind = -1;
  if (st.command_log_switch != 0 &&
      (st.lowest_logged_level == -1 || st.lowest_logged_level <= st.nstars)) {
    log_kind = 2;
  }
  const std::string stars(static_cast<std::size_t>(std::max(st.nstars, 0)), '*');
  MSGOUT(-1, log_kind,
         output_line(stars + " SYSTEM ERROR IN ROUTINE: " + std::string(name) + " ", stars));
  const std::string indent(static_cast<std::size_t>(std::max(st.nstars, 0) + 1), ' ');
  for (std::int32_t i = 1; i <= st.line_count; ++i) {
    const std::string_view line = buffer_line(i);
    MSGOUT(-1, log_kind,
           output_line(indent, line.substr(0, static_cast<std::size_t>(std::max(LENTRM(line), 1)))));
  }
  MSGOUT(-1, log_kind, output_line("", ""));
  MSGOUT(102, log_kind, " ");
  empty_buffer();
  control_seam().WINDUP();
  WALK();
  ENDRUN(1);
}

void model_file_failure(std::string_view name, std::int32_t status) {
  enter_fatal_road();
  MessageState& st = message_state();
  const std::int32_t log_kind = st.command_log_switch != 0 ? 2 : -1;
  const std::string stars(static_cast<std::size_t>(std::max(st.nstars, 0)), '*');
  MSGOUT(-1, log_kind,
         output_line(stars + " MODEL FILE ERROR IN ROUTINE: " + std::string(name) + ", STATUS: " +
                         std::to_string(status) + " ",
                     stars));
  const std::string indent(static_cast<std::size_t>(std::max(st.nstars, 0) + 1), ' ');
  for (std::int32_t i = 1; i <= st.line_count; ++i) {
    const std::string_view line = buffer_line(i);
    MSGOUT(-1, log_kind,
           output_line(indent, line.substr(0, static_cast<std::size_t>(std::max(LENTRM(line), 1)))));
  }
  MSGOUT(-1, log_kind, output_line("", ""));
  MSGOUT(102, log_kind, " ");
  empty_buffer();
  control_seam().WINDUP();
  ENDRUN(1);
}

void MSGILL(std::string_view name, std::string_view text, std::int32_t ival) {
  MessageState& st = message_state();
  if (fitted_text(name, std::max<std::size_t>(name.size(), 8)) ==
      fitted_text("NO ABORT", std::max<std::size_t>(name.size(), 8))) {
    st.abort_on_report = false;
    return;
  }
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  fio::write_record(out, "***** ILLEGAL USE OF \"NOTIKA\" MODULE *****");
  fio::write(out, "(A,A)", {"      SUBROUTINE: ", name});
  fio::write(out, "(6X,A,1X,I8)", {text, ival});
  if (st.line_count > 0) {
    fio::write_record(out, "      CONTENTS OF MESSAGE BUFFER:");
    for (std::int32_t i = 1; i <= st.line_count; ++i) {
      const std::string_view line = buffer_line(i);
      const auto l = static_cast<std::size_t>(LENTRM(line));
      fio::write_record(out, l == 0 ? std::string(" ") : "      " + std::string(line.substr(0, l)));
    }
  } else {
    fio::write_record(out, "      MESSAGE BUFFER IS EMPTY.");
  }
  fio::write_record(out, " ");
  if (!st.abort_on_report) {
    st.abort_on_report = true;
    return;
  }
  enter_fatal_road();
  // The windup-in-progress flag is left as it is. It is set only while a
  // windup runs, and an illegal use reported then (while saving) must make
  // the windup take its fatal road rather than save again, which could
  // repeat without end.
  control_seam().WINDUP();
  WALK();
  ENDRUN(1);
}

}  // namespace blm
