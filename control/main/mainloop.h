// The main program and the command loop.
//
// BLMMAI opens the model file, runs the command loop MS5048 and closes
// everything again. MS5048 reads a command word, decides whether the
// command is journalled, keeps the picture flags and hands the command to
// its road; after the road it writes the journal line and turns the NODE
// and ELEMENT pick classes off.
//
// The roads of the other commands (roads.h) ask their lists and call the
// handlers that the modelling, jacket, exchange, report and drawing
// subsystems put into the handler table at start-up; a command whose
// handlers are not in this build says so, changes nothing and is not
// journalled. A whole road can also be replaced with install_command_road().
// SET, "#" and EXIT are roads of their own here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace blm {

// Command words, by the index NXTCOM returns.
inline constexpr std::int32_t kCommandCount = 32;
inline constexpr std::int32_t kCommandSet = 23;
inline constexpr std::int32_t kCommandHash = 31;
inline constexpr std::int32_t kCommandExit = 32;
// The word of command INDEX (1..32), e.g. "NODE", "SET", "#", "EXIT".
std::string_view command_word(std::int32_t index);

// The loop state a road reads and changes.
struct LoopState {
  std::int32_t index = 0;            // the command word
  std::int32_t picture_shown = 0;    // a model picture is on display
  std::int32_t labels = 0;           // LABEL may label the picture
  std::int32_t item_flag = 0;        // 0 for defining commands, 1 for CHANGE
  std::int32_t status = 0;           // shared status of the handlers
  std::int32_t element_type = 15;
  std::int32_t nonstructural = 0;
  std::int32_t last_initial_condition = 1;
  float first_coordinate = 0.0f;
  std::int32_t stop = 0;             // 1: the loop returns after this command
};

// How a road ends: E writes the journal line and turns the pick classes
// off; E' (EndItem) first ends the item (CMDEND).
enum class RoadEnd { E, EndItem };

using CommandRoad = RoadEnd (*)(LoopState& loop);

// Installs ROAD for command INDEX (1..30 except 23, SET); a null ROAD puts
// the loop's own road back.
void install_command_road(std::int32_t index, CommandRoad road);
// Every road back to its start-up state (for tests).
void reset_command_roads();

// The stand-in road: message "COMMAND NOT AVAILABLE IN THIS BUILD:" with the
// command word and "NOTHING HAS BEEN CHANGED" (severity -1); the command is
// not journalled.
RoadEnd unavailable_road(LoopState& loop);
// Reports that FUNCTION (e.g. "SET GRAPHICS") is not in this build.
void report_unavailable(std::string_view function);

// Exit code of a run that saved its model but left a command-input file
// before all of it was run.
inline constexpr std::int32_t kExitCommandFileCutShort = 2;

// The main program body, run once after BLMINI. Its result is the exit
// code: 0 after a normal run, 1 when the command-input file named at
// start-up cannot be read (no model file is opened then), no model file
// could be opened, the model could not be saved or a file the run was asked
// for could not be written or read whole, or a rollback file could not be
// removed, kExitCommandFileCutShort when a command-input file was not run
// to its end.
std::int32_t BLMMAI();

// A file the run was asked for could not be written (the interface file of
// WRITE) or read whole (the file of READ): the run ends with exit code 1, so
// that an unattended run says so, and a command-input file being read stops
// here as at an answer it gave that was not accepted (the rest of the
// command is abandoned, the rest of the file is not read).
void note_failed_output();

// The command loop; FLAG must be non-zero (else system error "MS5048").
// Returns at the end of input or after EXIT.
void MS5048(std::int32_t FLAG);

// Picking in the picture window (INTERFACE=PICK).
void PCKSET();
// Redraw callback of the picture window.
void RDWCBK();

}  // namespace blm
