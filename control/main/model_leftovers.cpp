// What runs that did not end left behind beside a model file, and the
// marks of this run's new models.
//
// What must hold, and is tested: a run removes, replaces or puts in place
// only what it positively knows to be its own, and otherwise leaves a
// file alone and says what it found.
//  - A new model (NEW's and READ's) is made with its command log and
//    rollback file under private names in the model's folder, which have
//    the form of the run's temporary files (runfiles.h). They take their
//    names only when the model is whole: NEW's at its first save point,
//    READ's when it has been read. A run that dies before that leaves only
//    private files, which the sweep of temporary files removes; the files
//    at the user's names are never touched before then.
//  - A new model that replaces a model file or log marks that, before any
//    name is given, by a mark beside the model, MODEL.<pid>.READ, written
//    whole and locked before it has its name (runfiles.h). Then what is
//    replaced is kept as .bak (a second name: the file stays at its own
//    name until the new one takes it), the model takes its name, the log
//    last. The mark says NEW MADE, the log's name and whether a log was
//    replaced, and the private model and log with the file number the model
//    had: a run that died between the model's rename and the log's left
//    the model at its name and the log under its private name, and the next
//    opening puts that log in place when the model at the name is that very
//    file.
//  - A mark's run lives while its lock is held. An ended NEW MADE mark
//    refuses a new model over its name while a .bak of what it replaced
//    is there at all (the retry would replace it); an opening of the name
//    ends it, as does moving the kept files away. A mark held by a live
//    run refuses a new model or READ of the name as in use; a mark that
//    cannot be read refuses it too. This run drops its mark exactly when it
//    ends with exit code 0, having done all it was asked.
//  - A mark of an earlier version that says a model was left unfinished
//    cannot tell positively which file is the run's: the opening is
//    refused and the mark and the kept files named, every file untouched.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "control/main/modelfile_state.h"
#include "modeldb/engine/engine.h"
#include "platform/fio/fio.h"
#include "platform/fio/runfiles.h"
#include "platform/sys/sys.h"
#include "runtime/messages/messages.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm::mf {

namespace {

constexpr std::string_view kMarkTail = ".READ";
constexpr std::string_view kNewMade = "NEW MADE";
// A run making a new model under private names: nothing at the names yet.
constexpr std::string_view kNewMaking = "NEW MAKING";
constexpr std::string_view kReadMaking = "READ MAKING";
// Kinds only an earlier version wrote.
constexpr std::string_view kUnfinished = "UNFINISHED READ";
constexpr std::string_view kUnfinishedNew = "UNFINISHED NEW";
constexpr std::string_view kFinished = "FINISHED READ";

// The system's reason for ERROR, as every file message gives it: that of a
// write, or of an open where a write's says no more.
std::string reason(int error) {
  std::int32_t status = fio::write_status(error);
  if (status == fio::kWriteError && fio::open_status(error) != fio::kOpenFailure) status = fio::open_status(error);
  std::string text(80, ' ');
  IOSTXT(status, text);
  return std::string(trimmed(text));
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  return w;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The folder part of PATH, with its closing slash (empty: the current
// folder).
std::string folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string base_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "device inode" of PATH, empty when there is none.
std::string file_number(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
}

// A mark's lines, its files named from this run's folder: a model's log
// and private files lie beside the model, so a mark keeps their names
// alone (an earlier version kept the log's path as its run gave it).
struct Mark {
  std::string kind, log, existed;
  std::string private_model, model_number, private_log;
};

Mark read_mark(const std::string& path) {
  Mark m;
  std::ifstream in(path);
  std::string naming, private_log;
  std::getline(in, m.kind);
  std::getline(in, m.log);
  std::getline(in, m.existed);
  std::getline(in, naming);
  std::getline(in, private_log);
  const std::string folder = folder_of(path);
  if (!m.log.empty()) m.log = folder + base_of(m.log);
  // An earlier version's fourth line is an identity of numbers or "-".
  if (const std::vector<std::string> w = words(naming); w.size() == 3 && w[0].size() > 1 && w[0][0] == '.') {
    m.private_model = folder + w[0];
    m.model_number = w[1] + " " + w[2];
    if (const std::vector<std::string> l = words(private_log); l.size() == 1) m.private_log = folder + l[0];
  }
  return m;
}

// The mark that could not be made or written, with the system's reason;
// a folder that does not exist is named as such.
void tell_mark_failure(const std::string& mark, int error, std::string_view what) {
  const std::string folder = folder_of(mark);
  struct stat sb {};
  MSGPUT("THE MARK OF THE NEW MODEL COULD NOT BE WRITTEN:");
  MSGPUT(std::string(what));
  MSGPUT("FILE: " + mark);
  if (error == ENOENT && !folder.empty() && ::stat(folder.c_str(), &sb) != 0)
    MSGPUT("THE FOLDER DOES NOT EXIST: " + folder);
  else
    MSGPUT(reason(error));
  MSGUSE(-1);
}

std::string made_text(const NewFiles& files) {
  return std::string(kNewMade) + "\n" + base_of(files.log) + "\n" + (files.log_existed ? "1" : "0") + "\n" +
         base_of(files.private_model) + " " + file_number(files.private_model) + "\n" +
         base_of(files.private_log) + "\n";
}

// The marks of MODEL that live runs hold, but PATH.
std::vector<std::string> live_marks(const std::string& model, const std::string& path = {}) {
  std::vector<std::string> live;
  for (const std::string& mark : fio::run_files_of(model, kMarkTail))
    if (mark != path && fio::mark_run(mark, kMarkTail) == fio::MarkRun::Live) live.push_back(mark);
  return live;
}

void tell_in_use(const std::string& model, const std::vector<std::string>& live) {
  MSGPUT(in_use_text("MODEL"));
  MSGPUT("FILE: " + model);
  for (const std::string& mark : live) MSGPUT("MARK: " + mark);
  MSGPUT("NOTHING HAS BEEN OPENED OR CHANGED");
  MSGUSE(-1);
}

// A run that died between its model's rename and its log's: the log is
// put in place, when the model at the name is the file the run named so.
void finish_naming(const std::string& model, const Mark& m) {
  if (m.private_log.empty() || m.log.empty() || !exists(m.private_log)) return;
  if (file_number(model) != m.model_number) return;
  const int failed = sys::fail_point("log-forward");
  if (failed == 0 && std::rename(m.private_log.c_str(), m.log.c_str()) == 0) {
    MSGPUT("THE COMMAND LOG OF A NEW MODEL, LEFT UNDER A PRIVATE NAME, IS PUT IN PLACE:");
    MSGPUT("FILE: " + m.log);
    MSGUSE(0);
    return;
  }
  MSGPUT("THE COMMAND LOG OF A NEW MODEL COULD NOT BE PUT IN PLACE:");
  MSGPUT("FILE: " + m.log);
  MSGPUT("IT STANDS AS: " + m.private_log);
  MSGPUT(reason(failed != 0 ? failed : errno));
  MSGUSE(1);
}

// What a NEW MADE mark M of MODEL still keeps: each .bak of what its model
// replaced that is there at all (a copy of it, or another file put in its
// place, is kept the same: a refusal too many is told, a model lost is not).
std::vector<std::string> still_kept(const std::string& model, const Mark& m) {
  std::vector<std::string> kept;
  if (exists(model + ".bak")) kept.push_back(model + ".bak");
  if (!m.log.empty() && m.existed == "1" && exists(m.log + ".bak")) kept.push_back(m.log + ".bak");
  return kept;
}

void add_once(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

bool settle_marks(const std::string& model, bool replacing) {
  std::vector<std::string> live, unreadable, earlier, kept;
  for (const std::string& path : fio::run_files_of(model, kMarkTail)) {
    const fio::MarkRun run = fio::mark_run(path, kMarkTail);
    if (run == fio::MarkRun::Live) live.push_back(path);
    if (run == fio::MarkRun::Unreadable) unreadable.push_back(path);
    if (run != fio::MarkRun::Ended) continue;
    const Mark m = read_mark(path);
    if (m.kind == kUnfinished || m.kind == kUnfinishedNew) {
      earlier.push_back(path);
    } else if (m.kind == kNewMade) {
      finish_naming(model, m);
      // Its model still under its private name never took the name: the
      // files at the names are the user's, and the mark guards nothing.
      if (!m.private_model.empty() && exists(m.private_model) && file_number(model) != m.model_number) {
        std::remove(path.c_str());
        continue;
      }
      if (!replacing) continue;
      const std::vector<std::string> files = still_kept(model, m);
      // What it kept has been moved away: nothing left to keep.
      if (files.empty()) std::remove(path.c_str());
      for (const std::string& file : files) add_once(kept, file);
    } else if (m.kind == kFinished || m.kind == kNewMaking || m.kind == kReadMaking) {
      // Nothing at the names was that run's: its private files are swept.
      std::remove(path.c_str());
    }
  }
  if (!earlier.empty()) {
    // Which file that run made cannot be told: nothing is touched.
    MSGPUT("THE MODEL IS NOT OPENED: A RUN OF AN EARLIER VERSION THAT DID NOT END");
    MSGPUT("LEFT A MARK THAT THE MODEL FILE WAS UNFINISHED");
    MSGPUT("FILE: " + model);
    for (const std::string& mark : earlier) MSGPUT("MARK: " + mark);
    for (const std::string& file : {model + ".bak"})
      if (exists(file)) MSGPUT("KEPT: " + file);
    MSGPUT("PUT BACK WHAT IS KEPT BY HAND, OR MOVE THE MARK AWAY TO OPEN");
    MSGPUT("THE MODEL FILE AS IT STANDS");
    MSGUSE(-1);
    return false;
  }
  if (!replacing) return true;
  if (!live.empty()) {
    tell_in_use(model, live);
    return false;
  }
  if (!kept.empty()) {
    MSGPUT("NO NEW MODEL IS MADE: THE MODEL FILE WAS MADE BY A NEW MODEL OF A RUN");
    MSGPUT("THAT DID NOT END, AND WHAT THAT NEW MODEL REPLACED IS STILL KEPT");
    MSGPUT("FILE: " + model);
    for (const std::string& file : kept) MSGPUT("KEPT: " + file);
    MSGPUT("OPEN THE MODEL WITH /STATUS=OLD, OR MOVE WHAT IS KEPT AWAY, FIRST");
    MSGUSE(-1);
    return false;
  }
  if (!unreadable.empty()) {
    // Whatever it says, it may guard a model.
    MSGPUT("NO NEW MODEL IS MADE: A MARK OF A RUN ON THIS MODEL CANNOT BE READ");
    MSGPUT("FILE: " + model);
    for (const std::string& mark : unreadable) MSGPUT("MARK: " + mark);
    MSGPUT("MAKE THE MARK READABLE, OR MOVE IT AWAY, FIRST");
    MSGUSE(-1);
    return false;
  }
  return true;
}

void end_made_marks(const std::string& model) {
  for (const std::string& path : fio::run_files_of(model, kMarkTail)) {
    if (fio::mark_run(path, kMarkTail) != fio::MarkRun::Ended) continue;
    if (read_mark(path).kind == kNewMade) std::remove(path.c_str());
  }
}

bool mark_making(const std::string& model, bool by_read) {
  ModelFileState& st = state();
  drop_making_mark();
  std::string path;
  const std::string text = std::string(by_read ? kReadMaking : kNewMaking) + "\n";
  const int fd = fio::make_mark(model, kMarkTail, text, path);
  if (fd < 0) {
    tell_mark_failure(model + "." + std::to_string(::getpid()) + std::string(kMarkTail), errno,
                      "NOTHING HAS BEEN MADE OR CHANGED");
    return false;
  }
  st.making = {path, fd};
  // Two runs that came to the name together: neither goes on.
  if (const std::vector<std::string> live = live_marks(model, path); !live.empty()) {
    drop_making_mark();
    tell_in_use(model, live);
    return false;
  }
  return true;
}

bool mark_new_made(const NewFiles& files) {
  ModelFileState& st = state();
  if (!fio::rewrite_run_file(st.making.fd, made_text(files))) {
    tell_mark_failure(st.making.path, errno, "NOTHING HAS BEEN REPLACED");
    return false;
  }
  st.marks.push_back(st.making);
  st.making = HeldMark{};
  return true;
}

void drop_making_mark() {
  ModelFileState& st = state();
  if (st.making.fd < 0) return;
  ::unlink(st.making.path.c_str());
  ::close(st.making.fd);
  st.making = HeldMark{};
}

void drop_last_mark() {
  ModelFileState& st = state();
  if (st.marks.empty()) return;
  ::unlink(st.marks.back().path.c_str());
  ::close(st.marks.back().fd);
  st.marks.pop_back();
}

bool drop_marks_at_end(bool well) {
  ModelFileState& st = state();
  bool dropped = true;
  for (const HeldMark& mark : st.marks) {
    const int failed = well ? sys::fail_point("mark-remove") : 0;
    if (well && (failed != 0 || ::unlink(mark.path.c_str()) != 0)) {
      MSGPUT("THE MARK OF THE NEW MODEL COULD NOT BE REMOVED:");
      MSGPUT("FILE: " + mark.path);
      MSGPUT(reason(failed != 0 ? failed : errno));
      MSGPUT("A NEW MODEL OF THAT NAME IS REFUSED UNTIL IT IS REMOVED");
      MSGUSE(-1);
      dropped = false;
    }
    ::close(mark.fd);
  }
  st.marks.clear();
  return dropped;
}

// Removes, once a run for each folder, the temporary files that runs which
// did not end left in the current folder and in the folder of MODEL, and
// names them, and those it may not remove with the reason.
void remove_left_temporaries(std::string_view model) {
  ModelFileState& st = state();
  for (const std::string& folder : {std::string(), folder_of(model)}) {
    if (std::find(st.swept.begin(), st.swept.end(), folder) != st.swept.end()) continue;
    st.swept.push_back(folder);
    const fio::Swept swept = fio::remove_left_temporaries(folder);
    if (!swept.removed.empty()) {
      MSGPUT("REMOVED, LEFT BY A RUN THAT DID NOT END:");
      for (const std::string& name : swept.removed) MSGPUT(folder + name);
      MSGUSE(0);
    }
    if (swept.kept.empty()) continue;
    // The reason on a line of its own: a long name is not cut into it.
    MSGPUT("LEFT BY A RUN THAT DID NOT END, NOT REMOVED:");
    for (const fio::NotRemoved& kept : swept.kept) {
      MSGPUT(folder + kept.name);
      MSGPUT("  " + (kept.error == 0 ? std::string("IT IS ANOTHER USER'S FILE") : reason(kept.error)));
    }
    MSGUSE(1);
  }
}

}  // namespace blm::mf
