// What runs that did not end left behind, and what an opening that did not
// come through made: both are removed before a name is used again.
//
// A new model file that READ fills is marked unfinished, from before it is
// made until it is whole and saved, by a run file beside it (runfiles.h)
// named MODEL.<pid>.READ. Its first line says whether the model is
// unfinished, the next two name the command log the READ began and whether
// it replaced one (kept as .bak). A run killed while READ filled the file
// leaves the mark behind, unlocked; the next opening of that name, or a
// READ asked to make it, removes the model file, its rollback file and the
// log begun with it (the replaced log put back), and says so. So an
// unfinished model is never opened as a model, nor does it bar its name.
//
// Temporary files of runs that died are removed, once a run for each
// folder, and named. The files an opening made new go again when the
// opening is refused, with the files they replaced put back.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "control/main/modelfile_state.h"
#include "modeldb/engine/engine.h"
#include "platform/fio/fio.h"
#include "platform/fio/runfiles.h"
#include "runtime/messages/messages.h"
#include "runtime/util/units.h"

namespace blm::mf {

namespace {

constexpr std::string_view kUnfinishedTail = ".READ";
constexpr std::string_view kUnfinished = "UNFINISHED READ";
constexpr std::string_view kFinished = "FINISHED READ";

void write_mark(int fd, std::string_view text) {
  if (::ftruncate(fd, 0) != 0) return;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The folder part of PREFIX (empty: the current folder).
std::string folder_of(std::string_view prefix) {
  const std::string_view p = trimmed(prefix);
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(p.substr(0, slash + 1));
}

}  // namespace

// Marks MODEL, about to be made by READ, unfinished. Without a mark (a
// folder that takes no new file) the model file cannot be made either, and
// its opening says why.
void mark_unfinished(const std::string& model) {
  ModelFileState& st = state();
  std::string path;
  const int fd = fio::make_run_file(model, fio::RunFileStyle::Beside, kUnfinishedTail, O_WRONLY, path);
  if (fd < 0) return;
  st.unfinished_fd = fd;
  st.unfinished_mark = path;
  write_mark(fd, std::string(kUnfinished) + "\n");
}

// The command log LOG, which the READ began (replacing one when EXISTED).
void mark_log(const std::string& log, bool existed) {
  const ModelFileState& st = state();
  if (st.unfinished_fd < 0) return;
  write_mark(st.unfinished_fd, std::string(kUnfinished) + "\n" + log + "\n" + (existed ? "1" : "0") + "\n");
}

// The mark goes: the model is whole, or gone. A mark that cannot be removed
// says that the model is finished.
void drop_mark(bool finished) {
  ModelFileState& st = state();
  if (st.unfinished_fd < 0) return;
  if (::unlink(st.unfinished_mark.c_str()) != 0 && finished)
    write_mark(st.unfinished_fd, std::string(kFinished) + "\n");
  ::close(st.unfinished_fd);
  st.unfinished_fd = -1;
  st.unfinished_mark.clear();
}

// Removes what a READ that did not end left of the model file MODEL (see
// above); true when there was such a model.
bool remove_unfinished(const std::string& model) {
  bool removed_model = false;
  for (const std::string& mark : fio::run_files_of(model, kUnfinishedTail)) {
    if (!fio::left_by_ended_run(mark, kUnfinishedTail)) continue;
    std::ifstream in(mark);
    std::string first, log, existed;
    std::getline(in, first);
    std::getline(in, log);
    std::getline(in, existed);
    in.close();
    if (first == kUnfinished) {
      std::remove(model.c_str());
      std::remove(rollback_name(model).c_str());
      if (!log.empty()) {
        std::remove(log.c_str());
        std::int32_t status = 0;
        if (existed == "1") RENBAK(log + ".bak", log, status);
      }
      removed_model = true;
    }
    std::remove(mark.c_str());
  }
  if (removed_model) {
    MSGPUT("THE MODEL FILE " + model + " WAS LEFT UNFINISHED");
    MSGPUT("BY A READ THAT DID NOT END: IT HELD NO MODEL AND HAS BEEN REMOVED");
    MSGUSE(0);
  }
  return removed_model;
}

// Removes, once a run for each folder, the temporary files that runs which
// did not end left in the current folder and in the folder of PREFIX, and
// names them.
void remove_left_temporaries(std::string_view prefix) {
  ModelFileState& st = state();
  for (const std::string& folder : {std::string(), folder_of(prefix)}) {
    if (std::find(st.swept.begin(), st.swept.end(), folder) != st.swept.end()) continue;
    st.swept.push_back(folder);
    const std::vector<std::string> removed = fio::remove_left_temporaries(folder);
    if (removed.empty()) continue;
    MSGPUT("REMOVED, LEFT BY A RUN THAT DID NOT END:");
    for (const std::string& name : removed) MSGPUT(folder + name);
    MSGUSE(0);
  }
}

// Removes the (closed) files that the last opening made new and puts back
// the files they replaced.
void undo_new_files() {
  ModelFileState& st = state();
  const std::pair<const std::string*, bool> files[] = {{&st.new_model, st.model_existed},
                                                      {&st.new_log, st.log_existed}};
  for (const auto& [name, existed] : files) {
    if (name->empty()) continue;
    std::remove(name->c_str());
    std::int32_t status = 0;
    if (existed) RENBAK(*name + ".bak", *name, status);
  }
  st.new_model.clear();
  st.new_log.clear();
  // Last: a mark stands as long as any of its model does.
  drop_mark(false);
}

}  // namespace blm::mf

