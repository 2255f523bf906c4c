// What runs that did not end left behind, and what an opening that did not
// come through made: both are removed before a name is used again.
//
// A new model file, made by READ or by a new model over a name
// (/STATUS=NEW), is marked unfinished, from before anything of it is moved
// or made until it is whole and saved, by a run file beside it
// (runfiles.h) named MODEL.<pid>.READ. Its lines: whether the model is
// unfinished and how it was made; the command log the opening begins and
// whether it replaced one; the identity (device and inode) of the model
// file and of the log that were there before, "-" for none. A run killed
// before the mark goes leaves it behind, unlocked; the next opening of
// that name, or a READ asked to make it, removes what the run made and
// puts back what it moved aside, and says so. A file is taken for one the
// run made only when it is not the one that was there, and put back only
// when the .bak is that very file: the mark is written before each step,
// so a kill between two steps finds each file either as it was or as the
// run left it, never a file of the user's taken for the unfinished one.
// So an unfinished model is never opened as a model, never replaces a
// kept .bak, nor does it bar its name.
//
// A new model over a name that replaced a model file or log keeps its
// mark from its first save point until the run closes it, as NEW MADE:
// while the .bak files still are the very files it replaced, the mark of a
// run that did not end refuses a new model over its name, which would roll
// that model back and put it in their place. An opening of the name ends
// it; so does moving the kept files away.
//
// Temporary files of runs that died are removed, once a run for each
// folder, and named. The files an opening made new go again when the
// opening is refused, with the files they replaced put back.
#include <fcntl.h>
#include <sys/stat.h>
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
constexpr std::string_view kUnfinishedNew = "UNFINISHED NEW";
constexpr std::string_view kNewMade = "NEW MADE";
constexpr std::string_view kFinished = "FINISHED READ";
constexpr std::string_view kNoFile = "-";

// The identity of the file PATH ("device inode"), "-" when there is none.
std::string identity_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::string(kNoFile);
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
}

// The text over the mark's, then cut to it: a kill between the two leaves
// the new lines first, the rest of the old ones behind them unread.
void write_mark(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) return;
}

// The folder part of PREFIX (empty: the current folder).
std::string folder_of(std::string_view prefix) {
  const std::string_view p = trimmed(prefix);
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(p.substr(0, slash + 1));
}

// The mark's text as the state holds it.
void rewrite_mark() {
  const ModelFileState& st = state();
  write_mark(st.unfinished_fd, st.mark_kind + "\n" + st.mark_log + "\n" + (st.mark_log_existed ? "1" : "0") +
                                   "\n" + st.mark_model_was + "\n" + st.mark_log_was + "\n");
}

}  // namespace

void mark_unfinished(const std::string& model, bool by_read) {
  ModelFileState& st = state();
  // A mark still held (a model left as a killed run leaves it) stays.
  if (st.unfinished_fd >= 0) ::close(st.unfinished_fd);
  st.unfinished_fd = -1;
  std::string path;
  const int fd = fio::make_run_file(model, fio::RunFileStyle::Beside, kUnfinishedTail, O_WRONLY, path);
  if (fd < 0) return;
  st.unfinished_fd = fd;
  st.unfinished_mark = path;
  st.mark_kind = std::string(by_read ? kUnfinished : kUnfinishedNew);
  st.mark_model_was = identity_of(model);
  st.mark_log.clear();
  st.mark_log_existed = false;
  st.mark_log_was = std::string(kNoFile);
  rewrite_mark();
  ::fsync(fd);
}

void mark_log(const std::string& log) {
  ModelFileState& st = state();
  if (st.unfinished_fd < 0) return;
  st.mark_log = log;
  st.mark_log_was = identity_of(log);
  st.mark_log_existed = st.mark_log_was != kNoFile;
  rewrite_mark();
  ::fsync(st.unfinished_fd);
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

void keep_mark_of_replaced() {
  ModelFileState& st = state();
  if (st.unfinished_fd < 0) return;
  if (st.mark_model_was == kNoFile && !st.mark_log_existed) return drop_mark(true);
  st.mark_kind = std::string(kNewMade);
  rewrite_mark();
  ::fsync(st.unfinished_fd);
}

void drop_made_mark() {
  if (state().mark_kind == kNewMade) drop_mark(true);
}

namespace {

// A mark's lines.
struct Mark {
  std::string kind, log, existed, model_was, log_was;
};

Mark read_mark(const std::string& path) {
  Mark m;
  std::ifstream in(path);
  std::getline(in, m.kind);
  std::getline(in, m.log);
  std::getline(in, m.existed);
  std::getline(in, m.model_was);
  std::getline(in, m.log_was);
  return m;
}

// The marks of MODEL's new models, made by runs that did not end: each
// mark's path and lines.
std::vector<std::pair<std::string, Mark>> made_marks(const std::string& model) {
  std::vector<std::pair<std::string, Mark>> found;
  for (const std::string& path : fio::run_files_of(model, kUnfinishedTail)) {
    if (!fio::left_by_ended_run(path, kUnfinishedTail)) continue;
    Mark m = read_mark(path);
    if (m.kind == kNewMade) found.emplace_back(path, std::move(m));
  }
  return found;
}

// FILE is the very file WAS (an identity, "-" for none).
bool still(const std::string& file, const std::string& was) {
  return was != kNoFile && identity_of(file) == was;
}

}  // namespace

bool refuse_new_over_made(const std::string& model) {
  std::vector<std::string> kept;
  for (const auto& [mark, m] : made_marks(model)) {
    const bool model_kept = still(model + ".bak", m.model_was);
    const bool log_kept = !m.log.empty() && still(m.log + ".bak", m.log_was);
    if (!model_kept && !log_kept) {
      // What it kept has been moved away: nothing left to keep.
      std::remove(mark.c_str());
      continue;
    }
    if (model_kept) kept.push_back(model + ".bak");
    if (log_kept) kept.push_back(m.log + ".bak");
  }
  if (kept.empty()) return false;
  MSGPUT("NO NEW MODEL IS MADE: THE MODEL FILE WAS MADE BY A NEW MODEL OF A RUN");
  MSGPUT("THAT DID NOT END, AND WHAT THAT NEW MODEL REPLACED IS STILL KEPT");
  MSGPUT("FILE: " + model);
  for (const std::string& file : kept) MSGPUT("KEPT: " + file);
  MSGPUT("OPEN THE MODEL WITH /STATUS=OLD, OR MOVE WHAT IS KEPT AWAY, FIRST");
  MSGUSE(-1);
  return true;
}

void end_made_marks(const std::string& model) {
  for (const auto& [mark, m] : made_marks(model)) std::remove(mark.c_str());
}

namespace {

// What a mark left by a run that ended undid: whether it removed a file
// the run made, and put back the model file or the log it had moved aside.
struct Undone {
  bool removed = false, model_back = false, log_back = false;
  std::string log;
};

// FILE, which the run made when it is not the file WAS that was there, is
// removed (with EXTRA, its rollback file, when given); then the one moved
// aside as FILE.bak is put back when it is that very file. A mark of an
// older kind, without identities (WAS empty), took FILE for the run's
// whatever it was and put back a .bak when EXISTED.
void undo_file(const std::string& file, const std::string& was, bool existed, const std::string& extra,
               bool& removed, bool& back) {
  const bool legacy = was.empty();
  const std::string now = identity_of(file);
  if (now != kNoFile && (legacy || now != was)) {
    std::remove(file.c_str());
    removed = true;
  }
  if (identity_of(file) != kNoFile) return;
  if (!extra.empty()) std::remove(extra.c_str());
  const bool ours = legacy ? existed : (was != kNoFile && identity_of(file + ".bak") == was);
  if (!ours) return;
  std::int32_t status = 0;
  RENBAK(file + ".bak", file, status);
  back = status == 0;
}

}  // namespace

// Removes what a run that did not end left of the new model file MODEL it
// was making (see above) and puts back what it moved aside; true when
// there was such a model.
bool remove_unfinished(const std::string& model) {
  Undone undone;
  bool by_read = false;
  for (const std::string& mark : fio::run_files_of(model, kUnfinishedTail)) {
    if (!fio::left_by_ended_run(mark, kUnfinishedTail)) continue;
    const auto [first, log, existed, model_was, log_was] = read_mark(mark);
    // A model that came into being: an opening ends its mark.
    if (first == kNewMade) continue;
    if (first == kUnfinished || first == kUnfinishedNew) {
      by_read = by_read || first == kUnfinished;
      // The model before its log: the log is put back only beside the
      // model it belongs to.
      undo_file(model, model_was, false, rollback_name(model), undone.removed, undone.model_back);
      if (!log.empty()) {
        undo_file(log, log_was, existed == "1", {}, undone.removed, undone.log_back);
        if (undone.log_back) undone.log = log;
      }
    }
    std::remove(mark.c_str());
  }
  if (undone.removed) {
    MSGPUT("THE MODEL FILE " + model + " WAS LEFT UNFINISHED");
    MSGPUT(by_read ? "BY A READ THAT DID NOT END: IT HELD NO MODEL AND HAS BEEN REMOVED"
                   : "BY A NEW MODEL THAT DID NOT COME INTO BEING: IT HELD NO MODEL AND HAS BEEN REMOVED");
  }
  if (undone.model_back) MSGPUT("THE MODEL FILE IT REPLACED IS BACK: " + model);
  if (undone.log_back && !by_read) MSGPUT("THE COMMAND LOG IT REPLACED IS BACK: " + undone.log);
  if (undone.removed || undone.model_back || (undone.log_back && !by_read)) MSGUSE(0);
  return undone.removed || undone.model_back;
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

