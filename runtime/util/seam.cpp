// Defaults of the control seam: what the lower layers get before program
// control installs its own services. No windows, no command log, and a
// windup that keeps the windup-in-progress protocol but has nothing to save,
// so it never claims that files were saved.
#include "runtime/util/seam.h"
#include "runtime/util/startstop.h"

#include "platform/fio/fio.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

float default_cortol() { return 0.0f; }

void default_getc(std::int32_t code, std::string& text, std::int32_t length) {
  std::string_view value;
  if (code == 1) value = "BELMOKAR";
  if (code == 92) value = "QY5048";
  const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
  text.assign(value.substr(0, n));
  text.resize(n, ' ');
}

std::int32_t default_have_window(std::int32_t& flag) {
  flag = 0;
  return 0;
}

void default_write_window(std::string_view) {}
void default_log_msg_line(std::int32_t, std::string_view) {}
void default_show_msg_box(std::int32_t, std::string_view) {}

// First entry: mark the windup as running and return (nothing to save).
// Second entry (a fault during the first one): report and end the run.
void default_windup() {
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  std::int32_t wip = 0;
  GETWIP(wip);
  if (wip == 0) {
    SETWIP();
    return;
  }
  fio::write_record(out, " ***** ERROR WHEN SAVING FILES");
  fio::write_record(out, "       PROGRAM TERMINATED BY \"BELMOKAR:WINDUP\"");
  WALK();
  PRGSTP("BELMOKAR");
  ENDRUN(1);
}

std::int32_t default_exit_code(std::int32_t code) { return code; }

constexpr ControlSeam kDefaults{
    default_cortol,        default_getc,         default_have_window,
    default_write_window,  default_write_window, default_log_msg_line,
    default_show_msg_box,  default_windup,       default_have_window,
    default_exit_code,
};

ControlSeam g_seam = kDefaults;

template <class F>
void take(F& slot, F hook) {
  if (hook != nullptr) slot = hook;
}

}  // namespace

const ControlSeam& control_seam() { return g_seam; }

void install_control_seam(const ControlSeam& hooks) {
  take(g_seam.CORTOL, hooks.CORTOL);
  take(g_seam.GETC, hooks.GETC);
  take(g_seam.HaveMsgWin, hooks.HaveMsgWin);
  take(g_seam.WriteMsgWin, hooks.WriteMsgWin);
  take(g_seam.WritePrintWin, hooks.WritePrintWin);
  take(g_seam.LogMsgLine, hooks.LogMsgLine);
  take(g_seam.ShowMsgBox, hooks.ShowMsgBox);
  take(g_seam.WINDUP, hooks.WINDUP);
  take(g_seam.HavePrintWin, hooks.HavePrintWin);
  take(g_seam.ExitCode, hooks.ExitCode);
}

void reset_control_seam() { g_seam = kDefaults; }

}  // namespace blm
