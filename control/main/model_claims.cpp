// The run's claims on its files: the model file and command log that the
// start-up options name are held before anything of the run is opened,
// moved or written, and a closed model's files stay held while a command
// may open them again (READ). A claim held by another live run refuses the
// file; claims go with the run, or with release_model_files().
#include <cstdio>
#include <string>
#include <utility>

#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile.h"
#include "control/main/modelfile_state.h"
#include "platform/fio/fio.h"
#include "runtime/options/options.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace mf {

std::string in_use_text(std::string_view kind) {
  return std::string(kind == "LOG" ? "COMMAND LOG" : "MODEL FILE") + " IN USE: ANOTHER RUN HAS IT OPEN";
}

bool start_up_model(std::string& prefix, std::string& name) {
  prefix = text_item(ctl::kFilePrefix, 40);
  name = text_item(ctl::kModelFileName, 40);
  bool given = false;
  const auto option = [&given](std::string_view option_name, std::string& field) {
    std::string value(field.size(), ' ');
    std::int32_t status = 0;
    GETARC(option_name, value, status);
    if (status != 0) return;
    field = value;
    given = true;
  };
  std::string status_word(9, ' ');
  option("PREFIX", prefix);
  option("NAME", name);
  option("STATUS", status_word);
  return given;
}

}  // namespace mf

using namespace mf;

bool claim_start_up_files() {
  ModelFileState& st = state();
  std::string prefix, name;
  // Without the options the opening holds the files it is given.
  if (!start_up_model(prefix, name)) return true;
  std::string model(90, ' '), log(90, ' ');
  BLDFNM(prefix, name, text_item(ctl::kModelExtension, 10), model);
  // A model that could have no log was refused before (start_up_log_free).
  const LogChoice log_choice = choose_log(prefix, name);
  if (!log_choice.refusal.empty()) return true;
  BLDFNM(prefix, log_choice.stem, text_item(ctl::kJournalExtension, 10), log);
  for (const auto& [kind, file] : {std::pair{"MODEL", &model}, std::pair{"LOG", &log}}) {
    fio::FileId id;
    if (fio::claim(trimmed(*file), &id) == fio::kLockedAgainstWriting) {
      // Said on standard error alone, as a refused command line is: the
      // message log is the other run's until this run has its files.
      std::fprintf(stderr, "   ** %s\n      %.*s\n      NOTHING HAS BEEN OPENED OR CHANGED\n",
                   in_use_text(kind).c_str(), static_cast<int>(trimmed(*file).size()), trimmed(*file).data());
      std::fflush(stderr);
      release_model_files();
      return false;
    }
    if (id != fio::FileId{}) st.kept.push_back(id);
  }
  return true;
}

void keep_model_files() {
  ModelFileState& st = state();
  if (!st.open) return;
  for (const std::int32_t unit : {int_item(ctl::kModelFileUnit), int_item(ctl::kCommandLogUnit)}) {
    bool opened = false;
    std::string name;
    fio::inquire_unit(unit, opened, name);
    fio::FileId id;
    if (opened && !name.empty() && fio::claim(name, &id) == fio::kOk && id != fio::FileId{})
      st.kept.push_back(id);
  }
}

void release_model_files() {
  for (const fio::FileId& id : state().kept) fio::release_claim(id);
  state().kept.clear();
}

}  // namespace blm

