// The run's model-file state (modelfile_state.h), which the opening, the
// claims, the save and the rollback share, and what it answers to callers.
#include "control/main/modelfile.h"

#include <string>

#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile_state.h"
#include "platform/fio/fio.h"

namespace blm {

namespace mf {

ModelFileState& state() {
  static ModelFileState s;
  return s;
}

}  // namespace mf

std::string model_file_path() {
  bool opened = false;
  std::string name;
  fio::inquire_unit(int_item(ctl::kModelFileUnit), opened, name);
  return opened ? name : std::string();
}

bool model_file_open() { return mf::state().open; }

std::int32_t last_save_status() { return mf::state().save_status; }

void reset_model_file_state() {
  release_model_files();
  // Marks still held go as at the end of a run that did all it was asked.
  mf::drop_marks_at_end(true);
  mf::drop_making_mark();
  mf::state() = mf::ModelFileState{};
}

}  // namespace blm
