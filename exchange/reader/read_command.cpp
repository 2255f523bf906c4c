// The READ command: the model being edited is replaced by one super element
// read from an interface file into a new model file.
//
// READ takes in the whole file or nothing. The model open before READ is
// saved and closed first and a new model file is filled from the file; when
// the file cannot be opened, or its reading stops or refuses a record, the
// new model file goes again and the model open before READ is opened again
// with the settings it had. A damaged, truncated or foreign file thus never
// leaves a half-read model behind, and the run is marked as one in which a
// command did not do what it was asked. An abort (Ctrl+C, a termination
// request) while it reads abandons it the same way, as the abort says.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/mainloop.h"
#include "control/main/modelfile.h"
#include "control/vocab/vocab.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/upper_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/util/padtext.h"
#include "runtime/util/units.h"

namespace blm {

namespace {

constexpr std::int32_t kReadMode = 2;

std::string text(std::int32_t code, std::size_t length) {
  std::string t(length, ' ');
  GETC(code, t);
  return t;
}

std::int32_t integer(std::int32_t code) {
  std::int32_t v = 0;
  GETI(code, v);
  return v;
}

// The full name of the model's file with extension item EXTENSION.
std::string file_of(std::string_view prefix, std::string_view name, std::int32_t extension) {
  std::string full(255, ' ');
  BLDFNM(prefix, name, text(extension, 10), full);
  return std::string(pad::trimmed(full));
}

// The model open when READ began: its names and the run's settings.
struct Before {
  bool open = false;
  std::string prefix, name;
  std::shared_ptr<const ControlBlockCopy> settings;
};

Before remember_model() {
  Before b;
  b.open = model_file_open();
  b.prefix = text(ctl::kFilePrefix, 40);
  b.name = text(ctl::kModelFileName, 40);
  b.settings = copy_control_block();
  return b;
}

// The model open before READ, open again with the settings it had.
void back_to(const Before& before) {
  if (!before.open) return;
  std::int32_t status = 0;
  reopen_model(before.prefix, before.name, status);
  const std::string model = file_of(before.prefix, before.name, ctl::kModelExtension);
  if (status != 0) {
    MSGPUT("THE MODEL OPEN BEFORE READ COULD NOT BE OPENED AGAIN:");
    MSGPUT(model);
    MSGUSE(-1);
    return;
  }
  restore_control_block(*before.settings);
  // The command-input file that SET opened was closed with the old model.
  PUTI(ctl::kCommandFileOpen, 0);
  MSGPUT("NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:");
  MSGPUT(model);
  MSGUSE(0);
}

// The pick list "SET" holds the names of the current model's named sets.
void refill_set_list() {
  std::int32_t set = NONEPT();
  for (GSETNX(set); set != NONEPT(); GSETNX(set)) {
    std::string name(8, ' ');
    std::int32_t length = 0;
    DMGNAM(set, name, length);
    if (length > 0) exchange_upper_seam().PLSADD("SET", name, length);
  }
}

}  // namespace

void READCM(std::int32_t& status) {
  const Before before = remember_model();
  // No other run may take the model while it is closed: READ opens it
  // again when the new one cannot be read whole, so the hold lasts until
  // the new model is complete or the old one is open again.
  keep_model_files();
  SAVCTL();
  exchange_upper_seam().PLSCLR("SET");
  CTLDEF();
  NCMINI(text(ctl::kProgramId, 10), integer(ctl::kModelFileVersion), 100, 100,
         integer(ctl::kLayoutFirst), integer(ctl::kLayoutSecond), integer(ctl::kIntBytes));
  BLMMSG(-19);
  MSGUSE(0);

  std::int32_t supno = 0, form = 0;
  OPNMOD(0, supno, form, status);
  if (status != 0) {
    back_to(before);
    release_model_files();
    refill_set_list();
    // Abandoned with the abort characters (status -1), nothing failed.
    if (status != -1) note_failed_output();
    return;
  }

  float tolerance = 0.0f;
  GETR(ctl::kUnitVectorTolerance, tolerance);
  const std::int32_t unit = integer(ctl::kReadInterfaceUnit);
  std::int32_t complete = 0, abort = 0;
  // An abort during the reading ends it at once, as for work that only
  // reads the model: the new model goes, the model before READ is as it was.
  reads_model_only();
  REASUP(kReadMode, tolerance, unit, supno, form, complete, abort);
  CLSIFL(unit, status);
  // The reader's abort test, or this one for an abort that came after its
  // last, has told the abort and stopped a command file: nothing failed.
  const bool terminated = TRMNAT() != 0;
  if (!terminated && abort != 0) {
    BLMMSG(-901);
    MSGUSE(-1);
  } else if (!terminated && complete == 0) {
    BLMMSG(-902);
    MSGUSE(-1);
  }
  CMDEND();
  // A model read whole that cannot be marked so is not kept either.
  if (terminated || abort != 0 || complete == 0 || !finish_new_model()) {
    discard_model();
    back_to(before);
    if (!terminated) note_failed_output();
  }
  release_model_files();
  refill_set_list();
}

}  // namespace blm
