// Hooks of the command-input library into the picture module and the screen
// driver, which live in higher layers and fill this table at start-up with
// install_input_seam(). Until then the defaults apply: picture-window
// interaction is off (PICLOP answers mode 0, so lines come from the current
// input unit), the menu recording calls do nothing, and the abort hot key is
// Ctrl+C at the terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Codes of CheckAbortCommand: the abort hot key, and a termination request
// (a signal) that abandons the command on the way to the end of the run.
inline constexpr std::int32_t kAbortKey = 1;
inline constexpr std::int32_t kTerminationAbort = 2;

struct InputSeam {
  // Interaction loop: MODE 0 no interactive input for UNIT (read it
  // yourself), 1 a line was placed into LINE (LENGTH characters), -1 input ended.
  void (*PICLOP)(std::int32_t unit, std::string& line, std::int32_t length,
                 std::int32_t& mode) = nullptr;
  // The terminal input unit for which requests are recorded.
  void (*PMNUNI)(std::int32_t unit) = nullptr;
  // Request recording for the picture window's prompt field and menus.
  void (*PMNPRM)(std::string_view prompt, std::string_view suffix,
                 std::string_view deflt) = nullptr;
  void (*PMNLST)(std::int32_t unit, std::span<const std::string> alts, std::int32_t nalt,
                 std::string_view display, std::int32_t defindex, std::int32_t defflag,
                 std::int32_t kind) = nullptr;
  void (*PMNVAL)(std::int32_t unit, std::string_view deflt, std::int32_t defflag,
                 std::string_view kindword) = nullptr;
  void (*PMNALB)(std::int32_t unit, std::string_view display, std::int32_t defindex,
                 std::int32_t defflag, std::int32_t kind) = nullptr;
  void (*PMNALD)(std::int32_t position) = nullptr;
  void (*PMNALT)(std::string_view text, std::int32_t kind) = nullptr;
  void (*PMNXAD)(std::string_view text) = nullptr;
  void (*PMNXCL)() = nullptr;
  void (*PMNRST)() = nullptr;
  // Picture-window interaction on (1) or off (other values).
  void (*WINSIZ)(std::int32_t mode) = nullptr;
  // The picture window's interaction-on flag.
  void (*IPCKON)(std::int32_t& on) = nullptr;
  // Abort hot key: CODE positive when the user asked to abort and confirmed
  // (kAbortKey), or when the run is being terminated (kTerminationAbort).
  void (*CheckAbortCommand)(std::int32_t& code) = nullptr;
  // True when CheckAbortCommand finds an abort and changes anything only
  // while the abort test's attention is raised (runtime/util), so that a
  // loop may pass the test by otherwise (abort_test_due). Installing
  // CheckAbortCommand installs this with it.
  bool AbortAfterAttention = false;
  // True once the run is being terminated (a signal): the terminal input
  // then ends, and a line whose reading the signal broke into is not used.
  bool (*TerminationPending)() = nullptr;
  // An item of a command has ended and its journal line is in the log: a
  // point at which the model is whole (program control makes save points
  // there).
  void (*ItemEnded)() = nullptr;
  // A selection is about to mark the records it hits (the marks change the
  // model) and may then wait at its questions: a point at which the model
  // is still as the last item that ended left it (program control makes a
  // save point there when the input may wait).
  void (*SelectionStarts)() = nullptr;
  // A count that moves whenever the model changes (program control: the
  // model database's). The abort test compares it with its value at the
  // last read: a command that changed the model since then is not
  // abandoned half done. The default, without a model, never moves.
  std::uint64_t (*ModelChanges)() = nullptr;
};

// The hooks in force; every member is always callable.
const InputSeam& input_seam();
// Replaces the non-null members of HOOKS; the others keep what they had.
void install_input_seam(const InputSeam& hooks);
// Back to the defaults (for tests).
void reset_input_seam();

// The default abort hot key: Ctrl+C (SIGINT) only marks an abort pending;
// the check takes it and, when standard input is a terminal, confirms it
// with "Enter YES to abort command, NO to continue".
void install_abort_key_handler();
void ctrl_c_abort_check(std::int32_t& code);
// A record of UNIT read so that Ctrl+C ends the wait for it at once: the
// status of fio::read_record, or fio::kInterrupted (LINE empty) when the
// key was pressed before or during the wait. The key stays pending for the
// abort check, or for forget_abort_key where nothing is to be abandoned.
// A line longer than LIMIT is passed over (fio::kInputRecordTooLong).
std::int32_t read_terminal_line(std::int32_t unit, std::string& line, std::size_t limit);
// A record of UNIT, a file that may wait for its lines (a pipe), read so
// that Ctrl+C or a termination request ends the wait at once: the status
// of fio::read_record, or fio::kInterrupted (LINE empty). The key stays
// pending for the abort check.
std::int32_t read_waiting_line(std::int32_t unit, std::string& line, std::size_t limit);
void forget_abort_key();

}  // namespace blm
