// The model file of a run: opening it with its command log (OPNMOD) and
// saving the control values into it and closing it (SAVCTL).
//
// The control values live in two arrays of the model file's header record,
// by slot: integer slot 1 the open count, 2 the windup count, 3-5 integer
// items 150-152, 6 the display device, 10-34 the picture integers, 35-39
// integer items 160, 161, 162, 168, 169; real slots 1-4 real items 201-204,
// 5-29 the picture reals, 30-34 real items 221-225, 35-38 real items
// 228-231. Every save point holds them as they then stand, so a model
// rolled back to it comes back with its settings.
//
// Open and windup counts: every opening adds 1 to the open count; a normal
// save (at EXIT, at the end of the input, or on the road of a termination
// request) clears both counts, a save by the windup takes 1 from the open
// count and keeps the windup count it raised. So a file reports "abnormally
// closed" at its next opening exactly when no normal save has followed the
// last run that died or wound up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// Record layouts of the model database for this program: the
// administrative records (program identifier, file version, value-array
// sizes) and, with DATA_TYPES, the layouts of every model data type.
void set_up_record_layouts(bool data_types);

// Opens the model file and the command log. MODE 1: start-up and SET
// MODEL-FILE (a command-input file named at start-up is started); MODE 0:
// READ (a new model, the interface file is opened for reading). SUPNO: the
// model's super-element number; IFFORM: 1 when the file to read is
// formatted; IERR: 0 when the model is open and ready, else non-zero.
void OPNMOD(std::int32_t MODE, std::int32_t& SUPNO, std::int32_t& IFFORM, std::int32_t& IERR);

// Start-up, before anything is opened: true when the model the options name
// can keep its command log where every run finds it (its name and
// extension; name_LOG when that is a log, or when the name is taken by a
// command file); otherwise says why not (the log would be read as the
// command file of the run, or both names are command files) and returns
// false.
bool start_up_log_free();

// Start-up, before anything is opened: true when the command-input file
// named by COMMAND-FILE or INPUT-FILE (if any) is none of the files the
// run of PROGRAM writes, moves or replaces from the start (its message log,
// the model file, its rollback file and command log, their backups, the
// interface file of WRITE-SUPERELEMENT), and the two are not one file; it
// is then kept from every writer of the run. Otherwise says which file it
// is and returns false.
bool start_up_input_free(std::string_view program);

// The name of the file on the model-file unit; empty when none is open.
std::string model_file_path();

// Saves the control values into the model file, saves and closes it, and
// closes the command log (with its closing lines) and a command-input file
// opened by SET. Every failure is reported; what can still be closed is
// closed. Does nothing when no model file is open.
void SAVCTL();
// SAVCTL as at EXIT, also while the windup is in progress: the counts of
// abnormal closings are cleared, so the next opening says nothing of this
// run. For the road of a termination request, which leaves no command
// half done.
void close_model_as_at_exit();

// Opens the existing model file named by PREFIX and NAME with its command
// log (appended to) as OPNMOD does for an old model, asking nothing: for a
// command that closed the model and must give it back when it fails. STATUS
// 0 when the model is open and ready; otherwise the failure is reported and
// nothing is left open.
void reopen_model(std::string_view prefix, std::string_view name, std::int32_t& status);

// The model that READ made new (OPNMOD mode 0) is whole: it gets a save
// point, and from then on it is a model like any other. Until then it is
// marked unfinished beside its file, and the next opening of its name, or
// a READ asked to make it, removes what a run that did not end left of it
// (saying so) instead of opening it. False when its mark could not be
// taken away (told): the model would be taken for unfinished, and READ
// does not keep it.
bool finish_new_model();

// Closes the model that the last OPNMOD made new without keeping it: the
// model file and its command log are removed, and the files of those names
// that the opening replaced (kept as backups) are put back. Nothing when no
// model is open or the open one was not made new.
void discard_model();

// At the end of a command or of an item of one, when the model is whole
// and the log holds what made it: a save point of the model file (the
// settings, then SAVFIL) when one is due, or when the next read would
// wait for input, so that a run that waits loses nothing. Each save point
// is tagged with the length of the command log, which the opening after a
// run that died reports.
void save_point_if_due();
// Before the program blocks for input (the wait hook of the file layer): a
// save point when nothing has changed the model since the last
// save_point_if_due, so that what is complete is in the model file and
// only the item in hand is not; the logs written out either way.
void save_point_at_wait();
// Before a selection marks records (the selection hook of the input
// layer): when the input may wait at its questions, the save point that a
// wait there would have made, as the marks change the model.
void save_point_before_selection();

// After the model database found the model file damaged, or could no
// longer read or write it: the file is left as it was at its last save
// point (nothing of this run since then is written), closed, and the
// command log closed. After a write that failed the rollback file stays, so
// that the next opening reports the rollback and fits the log to it as
// after a killed run. Also during the opening; does nothing when no model
// file is open or being opened.
void abandon_model_file();

// Before anything of a run is opened, moved or written (its message log
// too): the model file and the command log that the start-up options name
// are held for this run, so that a run that finds one of them in use by
// another run stops with nothing changed. False when another run holds
// one: that is said, and the run must end. The opening takes the files
// over; release_model_files() drops the rest.
bool claim_start_up_files();

// The files of the open model (model file and command log) stay held by
// this run when SAVCTL closes them, until an opening takes them back
// (reopen_model) or release_model_files() drops them: a command that
// closes the model and may have to open it again (READ) keeps other runs
// from taking it meanwhile.
void keep_model_files();
void release_model_files();

// True between a successful OPNMOD and the SAVCTL that closes the file.
bool model_file_open();

// Status of the last SAVCTL: 0 when everything was saved and closed, else
// the first failing status.
std::int32_t last_save_status();

// Forgets the run's model-file state (for tests).
void reset_model_file_state();

}  // namespace blm
