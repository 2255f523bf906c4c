// A new model's files under private names until the model is whole, then
// given their names (see model_leftovers.cpp for what must hold).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile_state.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "platform/fio/fio.h"
#include "platform/fio/rawfile.h"
#include "platform/fio/runfiles.h"
#include "platform/sys/sys.h"
#include "runtime/messages/messages.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm::mf {

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A private name for FILE, made empty (and so taken) in its folder: the
// form of the run's temporary files, which the sweep removes when the run
// dies. Empty, with errno set, when it cannot be made.
std::string private_file(const std::string& file) {
  std::string path;
  const int fd = fio::make_run_file(file, fio::RunFileStyle::Hidden, fio::kTemporaryTail, O_RDWR, path);
  if (fd < 0) return {};
  ::close(fd);
  return path;
}

// The file KIND (MODEL, LOG) FILE could not be made or opened: STATUS; a
// missing folder is named as such.
void tell_not_made(std::string_view kind, const std::string& file, std::int32_t status) {
  const std::size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  struct stat sb {};
  const bool no_folder = !folder.empty() && ::stat(folder.c_str(), &sb) != 0;
  if (status == fio::kLockedAgainstWriting) {
    MSGPUT(in_use_text(kind));
    MSGPUT(file);
    MSGUSE(2);
    return;
  }
  BLMMSG(-5);
  MSGTXT(kind);
  MSGTXT(file);
  MSGOPR(status);
  if (no_folder) MSGPUT("THE FOLDER DOES NOT EXIST: " + folder);
  MSGUSE(-1);
}

void remove_private(const NewFiles& f) {
  if (!f.private_model.empty()) {
    std::remove(f.private_model.c_str());
    std::remove(rollback_name(f.private_model).c_str());
  }
  if (!f.private_log.empty()) std::remove(f.private_log.c_str());
}

// A naming step that failed: said, with what stands at the names.
void tell_naming_failure(const std::string& file, std::int32_t status, bool model_named) {
  MSGPUT("THE NEW MODEL COULD NOT TAKE ITS NAMES:");
  MSGPUT("FILE: " + file);
  MSGOPR(status);
  if (model_named) {
    MSGPUT("THE MODEL FILE HAS ITS NAME; ITS COMMAND LOG IS PUT IN PLACE");
    MSGPUT("AT THE NEXT OPENING");
  } else {
    MSGPUT("THE FILES AT THE NAMES ARE AS THEY WERE");
  }
  MSGUSE(-1);
}

}  // namespace

std::int32_t make_new_files(NewFiles& files, std::int32_t unit, std::int32_t log_unit) {
  if (!mark_making(files.model, files.by_read)) return -2;
  sys::kill_point("new-model-marked");
  files.private_model = private_file(files.model);
  if (files.private_model.empty()) {
    const std::int32_t status = fio::open_status(errno);
    tell_not_made("MODEL", files.model, status);
    drop_making_mark();
    return status;
  }
  sys::kill_point("new-model-made");
  std::int32_t io = 0;
  OPNDIR(unit, "", files.private_model, "", fitted_text("OLD", 9), int_item(ctl::kRecordLength), io);
  if (io == 0) {
    files.private_log = private_file(files.log);
    if (files.private_log.empty()) {
      io = fio::open_status(errno);
      tell_not_made("LOG", files.log, io);
    }
  } else {
    tell_not_made("MODEL", files.model, io);
  }
  if (io == 0) {
    OPNJNL(log_unit, "", files.private_log, "", "APPEND", io);
    if (io != 0) tell_not_made("LOG", files.log, io);
  }
  if (io != 0) {
    std::int32_t ignored = 0;
    CLSIFV(unit, ignored);
    remove_private(files);
    files.private_model.clear();
    files.private_log.clear();
    drop_making_mark();
    return io;
  }
  sys::kill_point("new-log-made");
  return 0;
}

bool give_new_names() {
  ModelFileState& st = state();
  NewFiles& f = st.made;
  const bool replaces = f.model_existed || f.log_existed;
  if (replaces && !mark_new_made(f)) return false;
  sys::kill_point("new-model-saved");
  // What is replaced keeps its name until the new file takes it: both
  // second names made before either is the .bak.
  std::vector<std::pair<std::string, std::string>> seconds;  // a file and its second name
  std::string failed;
  std::int32_t status = 0;
  for (const auto& [file, existed] : {std::pair{f.model, f.model_existed}, std::pair{f.log, f.log_existed}}) {
    if (!existed || status != 0) continue;
    std::string second;
    if ((status = fio::backup_second_name(file, second)) == 0)
      seconds.emplace_back(file, second);
    else
      failed = file;
  }
  for (const auto& [file, second] : seconds) {
    if (status != 0)
      std::remove(second.c_str());
    else if ((status = fio::put_backup(second, file)) != 0)
      failed = file;
  }
  if (status != 0) {
    MSGPUT("WHAT THE NEW MODEL REPLACES COULD NOT BE KEPT:");
    MSGPUT("FILE: " + failed + ".bak");
    MSGOPR(status);
    MSGPUT("THE FILES AT THE NAMES ARE AS THEY WERE");
    MSGUSE(-1);
    if (replaces) drop_last_mark();
    return false;
  }
  sys::kill_point("new-model-kept");
  const std::int32_t unit = int_item(ctl::kModelFileUnit);
  // Never over a file that has come at the name meanwhile.
  status = fio::rename_unit_file(unit, f.model, f.model_existed);
  if (status != 0) {
    tell_naming_failure(f.model, status, false);
    if (replaces) drop_last_mark();
    return false;
  }
  f.private_model.clear();
  sys::kill_point("new-model-named");
  // Its rollback file holds nothing at this save point: the model is whole
  // without it, should the run die before it follows. One left at that name
  // (empty: it rolled nothing back into the model replaced) is set aside.
  if (const std::string left = rollback_name(f.model); exists(left)) {
    std::string aside;
    if (fio::set_aside(left, ".SET-ASIDE", aside) == 0) {
      MSGPUT("A ROLLBACK FILE LEFT BESIDE THE MODEL FILE IS SET ASIDE AS:");
      MSGPUT(aside);
      MSGUSE(0);
    }
  }
  if ((status = follow_model_name(unit)) != 0) {
    tell_naming_failure(rollback_name(f.model), status, true);
    // Left for the next opening to put in place.
    f.private_log.clear();
    return false;
  }
  status = fio::rename_unit_file(int_item(ctl::kCommandLogUnit), f.log, f.log_existed);
  if (status != 0) {
    tell_naming_failure(f.log, status, true);
    f.private_log.clear();
    return false;
  }
  f.private_log.clear();
  f.named = true;
  drop_making_mark();
  st.new_log = f.log;
  return true;
}

void undo_new_files() {
  ModelFileState& st = state();
  remove_private(st.made);
  drop_making_mark();
  // An old model's new log, made where there was none.
  if (st.made.model.empty() && !st.new_log.empty() && exists(st.new_log)) std::remove(st.new_log.c_str());
  st.new_log.clear();
  st.made = NewFiles{};
}

}  // namespace blm::mf
