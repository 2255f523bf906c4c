// What runs that did not end left behind, and what an opening that did not
// come through made: both are removed before a name is used again.
//
// A new model file, made by READ or by a new model over a name
// (/STATUS=NEW), is marked unfinished, from before anything of it is moved
// or made until it is whole and saved, by a mark beside it (runfiles.h)
// named MODEL.<pid>.READ. Its lines: whether the model is unfinished and
// how it was made; the command log the opening begins, by its name in the
// model's folder (a log elsewhere by its whole path), and whether it
// replaced one; the identity of the model file and of the log that were
// there before, "-" for none. A path in a mark names the same file from
// whatever folder a later run opens the model, and in a copy of the folder
// the copy's file.
//
// What must hold, and is tested:
//  - A mark's run lives while its lock is held (runfiles.h): a free lock is
//    a run that has ended, whatever process now has its number and
//    whichever user made it.
//  - A mark is written before each step it covers, and a run that cannot
//    write it stops before the step: each file is found either as it was
//    or as the run left it. A file's identity is its content (its size and
//    a digest of its first and last 64 KiB), which a copy or a move to
//    another file system keeps: a file is taken for the run's only when it
//    is not the one that was there, and put back only when the .bak is.
//    So an unfinished model is never opened as a model, never replaces a
//    kept .bak, nor does it bar its name; a model file of the user's is
//    never removed on the strength of a mark.
//  - The next opening of that name, or a READ asked to make it, removes
//    what such a run made and puts back what it moved aside, and says so;
//    a file it cannot remove keeps the mark and refuses the opening.
//
// A new model over a name that replaced a model file or log keeps its mark
// from its first save point as NEW MADE, until the run closes it at EXIT
// or at the end of its input (a run stopped by a signal keeps it, as a
// killed one does): while a .bak of what it replaced is there at all, the
// mark of a run that has ended refuses a new model over its name, which
// would roll that model back and put it in its place. An opening of the
// name ends it; so does moving the kept files away.
//
// Temporary files of runs that died are removed, once a run for each
// folder, and named. The files an opening made new go again when the
// opening is refused, with the files they replaced put back, and said.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

constexpr std::string_view kUnfinishedTail = ".READ";
constexpr std::string_view kUnfinished = "UNFINISHED READ";
constexpr std::string_view kUnfinishedNew = "UNFINISHED NEW";
constexpr std::string_view kNewMade = "NEW MADE";
constexpr std::string_view kFinished = "FINISHED READ";
constexpr std::string_view kNoFile = "-";
constexpr std::size_t kDigestSpan = 64 * 1024;

// The system's reason for ERROR, as every file message gives it: that of a
// write, or of an open where a write's says no more.
std::string reason(int error) {
  std::int32_t status = fio::write_status(error);
  if (status == fio::kWriteError && fio::open_status(error) != fio::kOpenFailure) status = fio::open_status(error);
  std::string text(80, ' ');
  IOSTXT(status, text);
  return std::string(trimmed(text));
}

// FNV-1a over BYTES, on from HASH.
std::uint64_t digest(std::uint64_t hash, const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The identity of the file PATH: "device inode size digest", the digest
// over its first and last 64 KiB (the whole of a smaller file); "-" when
// there is none.
std::string identity_of(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    // There, but not to be read: known by where it is alone.
    if (fd < 0 && errno != ENOENT && ::stat(path.c_str(), &st) == 0)
      return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
    return std::string(kNoFile);
  }
  std::uint64_t hash = 14695981039346656037ull;
  std::vector<char> buffer(kDigestSpan);
  const off_t size = st.st_size;
  const off_t spans[2] = {0, size > static_cast<off_t>(2 * kDigestSpan) ? size - static_cast<off_t>(kDigestSpan)
                                                                        : static_cast<off_t>(kDigestSpan)};
  for (const off_t from : spans) {
    ssize_t n = 0;
    while ((n = ::pread(fd, buffer.data(), buffer.size(), from)) < 0 && errno == EINTR) {
    }
    if (n > 0) hash = digest(hash, buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(size) + " " + hex;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  return w;
}

// Whether FILE is the file that WAS (an identity) stands for: by its size
// and digest, which a copy keeps; by its device and inode for a mark of an
// older kind, which has no digest. Unknown for a file that is there but
// cannot be read to be compared.
enum class Same { Yes, No, Unknown };

Same same_file(const std::string& file, const std::string& was) {
  const std::vector<std::string> now = words(identity_of(file));
  if (was.empty() || was == kNoFile || now.size() < 2) return Same::No;
  const std::vector<std::string> then = words(was);
  if (then.size() == 4) {
    if (now.size() < 4) return Same::Unknown;
    return now[2] == then[2] && now[3] == then[3] ? Same::Yes : Same::No;
  }
  return then.size() == 2 && now[0] == then[0] && now[1] == then[1] ? Same::Yes : Same::No;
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

// The log a mark at MARK names with KEPT, from this run's folder. A
// model's log lies beside the model (its prefix and name, or name_LOG), so
// a mark keeps its name alone, taken in the mark's folder; so is the path
// an older mark kept as its run gave it.
std::string log_named(const std::string& mark, const std::string& kept) {
  if (kept.empty()) return kept;
  return folder_of(mark) + base_of(kept);
}

// The mark's text as the state holds it.
std::string mark_text() {
  const ModelFileState& st = state();
  return st.mark_kind + "\n" + base_of(st.mark_log) + "\n" +
         (st.mark_log_was != kNoFile ? "1" : "0") + "\n" + st.mark_model_was + "\n" + st.mark_log_was + "\n";
}

// The mark that could not be made or written, with the system's reason.
void tell_mark_failure(const std::string& mark, int error, std::string_view what) {
  MSGPUT("THE MARK OF THE NEW MODEL COULD NOT BE WRITTEN: " + std::string(what));
  MSGPUT("FILE: " + mark);
  MSGPUT(reason(error));
  MSGUSE(-1);
}

// The mark rewritten as the state holds it; told when it fails.
bool rewrite_mark(std::string_view what) {
  ModelFileState& st = state();
  if (fio::rewrite_run_file(st.unfinished_fd, mark_text())) return true;
  tell_mark_failure(st.unfinished_mark, errno, what);
  return false;
}

}  // namespace

bool mark_unfinished(const std::string& model, bool by_read) {
  ModelFileState& st = state();
  // A mark still held (a model left as a killed run leaves it) stays.
  if (st.unfinished_fd >= 0) ::close(st.unfinished_fd);
  st.unfinished_fd = -1;
  st.unfinished_mark = model + "." + std::to_string(::getpid()) + std::string(kUnfinishedTail);
  st.mark_model = model;
  st.mark_kind = std::string(by_read ? kUnfinished : kUnfinishedNew);
  st.mark_model_was = identity_of(model);
  st.mark_log.clear();
  st.mark_log_was = std::string(kNoFile);
  std::string path;
  const int fd = fio::make_mark(model, kUnfinishedTail, mark_text(), path);
  if (fd < 0) {
    tell_mark_failure(st.unfinished_mark, errno, "NOTHING HAS BEEN MOVED OR MADE");
    st.unfinished_mark.clear();
    return false;
  }
  st.unfinished_fd = fd;
  st.unfinished_mark = path;
  return true;
}

bool mark_log(const std::string& log) {
  ModelFileState& st = state();
  if (st.unfinished_fd < 0) return true;
  st.mark_log = log;
  st.mark_log_was = identity_of(log);
  return rewrite_mark("THE COMMAND LOG IS NOT MADE");
}

bool drop_mark(bool finished) {
  ModelFileState& st = state();
  if (st.unfinished_fd < 0) return true;
  bool dropped = true;
  const int failed = sys::fail_point("mark-remove");
  if (failed != 0 || ::unlink(st.unfinished_mark.c_str()) != 0) {
    const int error = failed != 0 ? failed : errno;
    // A mark that cannot be removed says that the model is finished.
    if (!finished || !fio::rewrite_run_file(st.unfinished_fd, std::string(kFinished) + "\n")) {
      MSGPUT("THE MARK OF THE NEW MODEL COULD NOT BE REMOVED: " + st.unfinished_mark);
      MSGPUT(reason(error));
      MSGUSE(finished ? -1 : 1);
      dropped = !finished;
    }
  }
  ::close(st.unfinished_fd);
  st.unfinished_fd = -1;
  st.unfinished_mark.clear();
  return dropped;
}

bool keep_mark_of_replaced() {
  ModelFileState& st = state();
  if (st.unfinished_fd < 0) return true;
  if (st.mark_model_was == kNoFile && st.mark_log_was == kNoFile) return drop_mark(true);
  st.mark_kind = std::string(kNewMade);
  return rewrite_mark("WHAT THE NEW MODEL REPLACED WOULD NOT BE KEPT");
}

void drop_made_mark() {
  if (state().mark_kind == kNewMade) drop_mark(true);
}

namespace {

// A mark's lines, its log named from this run's folder.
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
  m.log = log_named(path, m.log);
  return m;
}

// The marks of MODEL left by runs that have ended, with their paths; marks
// that cannot be read into UNREADABLE, when given.
std::vector<std::pair<std::string, Mark>> ended_marks(const std::string& model,
                                                      std::vector<std::string>* unreadable = nullptr) {
  std::vector<std::pair<std::string, Mark>> found;
  for (const std::string& path : fio::run_files_of(model, kUnfinishedTail)) {
    const fio::MarkRun run = fio::mark_run(path, kUnfinishedTail);
    if (run == fio::MarkRun::Unreadable && unreadable != nullptr) unreadable->push_back(path);
    if (run == fio::MarkRun::Ended) found.emplace_back(path, read_mark(path));
  }
  return found;
}

// What a NEW MADE mark M of MODEL still keeps: each .bak of what its model
// replaced that is there at all (a copy of it, or another file put in its
// place, is kept the same: a refusal too many is told, a model lost is not).
std::vector<std::string> still_kept(const std::string& model, const Mark& m) {
  std::vector<std::string> kept;
  if (m.model_was != kNoFile && !m.model_was.empty() && exists(model + ".bak")) kept.push_back(model + ".bak");
  if (!m.log.empty() && m.existed == "1" && exists(m.log + ".bak")) kept.push_back(m.log + ".bak");
  return kept;
}

}  // namespace

bool refuse_new_over_made(const std::string& model) {
  std::vector<std::string> kept, unreadable;
  for (const auto& [mark, m] : ended_marks(model, &unreadable)) {
    if (m.kind != kNewMade) continue;
    const std::vector<std::string> files = still_kept(model, m);
    // What it kept has been moved away: nothing left to keep.
    if (files.empty()) std::remove(mark.c_str());
    for (const std::string& file : files)
      if (std::find(kept.begin(), kept.end(), file) == kept.end()) kept.push_back(file);
  }
  if (kept.empty() && unreadable.empty()) return false;
  if (!kept.empty()) {
    MSGPUT("NO NEW MODEL IS MADE: THE MODEL FILE WAS MADE BY A NEW MODEL OF A RUN");
    MSGPUT("THAT DID NOT END, AND WHAT THAT NEW MODEL REPLACED IS STILL KEPT");
    MSGPUT("FILE: " + model);
    for (const std::string& file : kept) MSGPUT("KEPT: " + file);
    MSGPUT("OPEN THE MODEL WITH /STATUS=OLD, OR MOVE WHAT IS KEPT AWAY, FIRST");
  } else {
    // Whatever it says, it may guard a model.
    MSGPUT("NO NEW MODEL IS MADE: A MARK OF A RUN ON THIS MODEL CANNOT BE READ");
    MSGPUT("FILE: " + model);
    for (const std::string& mark : unreadable) MSGPUT("MARK: " + mark);
    MSGPUT("MAKE THE MARK READABLE, OR MOVE IT AWAY, FIRST");
  }
  MSGUSE(-1);
  return true;
}

void end_made_marks(const std::string& model) {
  for (const auto& [mark, m] : ended_marks(model))
    if (m.kind == kNewMade) std::remove(mark.c_str());
}

namespace {

// What undoing a new model's files did: whether it removed a file the run
// made, put back the model file or the log it had moved aside, and what
// it could not do (each a line, with the system's reason).
struct Undone {
  bool removed = false, model_back = false, log_back = false;
  std::string log;
  std::vector<std::string> failed;
};

// FILE, which the run made when it is not the file WAS that was there, is
// removed (with EXTRA, its rollback file, when given); then the one moved
// aside as FILE.bak is put back when it is that very file. A mark of an
// older kind, without identities (WAS empty), took FILE for the run's
// whatever it was and put back a .bak when EXISTED. False when FILE, the
// run's, is still there.
bool undo_file(const std::string& file, const std::string& was, bool existed, const std::string& extra,
               bool& removed, bool& back, std::vector<std::string>& failed) {
  const bool legacy = was.empty();
  const Same same = legacy ? Same::No : same_file(file, was);
  if (same == Same::Unknown) {
    // Never removed unseen: it may be the user's.
    failed.push_back("NOT REMOVED: " + file + ": " + reason(EACCES));
    return false;
  }
  if (exists(file) && same == Same::No) {
    const int error = sys::fail_point("remove-unfinished");
    if (error != 0 || std::remove(file.c_str()) != 0) {
      failed.push_back("NOT REMOVED: " + file + ": " + reason(error != 0 ? error : errno));
      return false;
    }
    removed = true;
  }
  if (exists(file)) return true;
  if (!extra.empty()) std::remove(extra.c_str());
  const bool ours = legacy ? existed : same_file(file + ".bak", was) == Same::Yes;
  if (!ours) return true;
  std::int32_t status = 0;
  RENBAK(file + ".bak", file, status);
  back = status == 0;
  if (!back) failed.push_back("NOT PUT BACK: " + file + ".bak, " + reason(errno));
  return true;
}

// The model and log of a mark undone.
bool undo_marked(const std::string& model, const std::string& model_was, const std::string& log,
                 const std::string& log_was, bool log_existed, Undone& undone) {
  // The model before its log: the log is put back only beside the model
  // it belongs to.
  if (!undo_file(model, model_was, false, rollback_name(model), undone.removed, undone.model_back, undone.failed))
    return false;
  if (log.empty()) return true;
  bool back = false;
  const bool settled = undo_file(log, log_was, log_existed, {}, undone.removed, back, undone.failed);
  if (back) {
    undone.log_back = true;
    undone.log = log;
  }
  return settled;
}

void tell_failures(const Undone& undone) {
  for (const std::string& line : undone.failed) MSGPUT(line);
}

}  // namespace

// Removes what a run that did not end left of the new model file MODEL it
// was making (see above) and puts back what it moved aside. False when a
// file that run made is still there (said): its mark stays, and the model
// is not opened.
bool remove_unfinished(const std::string& model) {
  Undone undone;
  bool by_read = false, settled = true;
  for (const auto& [mark, m] : ended_marks(model)) {
    // A model that came into being: an opening ends its mark.
    if (m.kind == kNewMade) continue;
    if (m.kind == kUnfinished || m.kind == kUnfinishedNew) {
      by_read = by_read || m.kind == kUnfinished;
      if (!undo_marked(model, m.model_was, m.log, m.log_was, m.existed == "1", undone)) {
        settled = false;
        continue;
      }
    }
    std::remove(mark.c_str());
  }
  if (undone.removed || !settled) {
    MSGPUT("THE MODEL FILE " + model + " WAS LEFT UNFINISHED");
    if (!settled)
      MSGPUT(by_read ? "BY A READ THAT DID NOT END: IT HOLDS NO MODEL AND IS NOT OPENED"
                     : "BY A NEW MODEL THAT DID NOT COME INTO BEING: IT HOLDS NO MODEL AND IS NOT OPENED");
    else
      MSGPUT(by_read ? "BY A READ THAT DID NOT END: IT HELD NO MODEL AND HAS BEEN REMOVED"
                     : "BY A NEW MODEL THAT DID NOT COME INTO BEING: IT HELD NO MODEL AND HAS BEEN REMOVED");
  }
  if (undone.model_back) MSGPUT("THE MODEL FILE IT REPLACED IS BACK: " + model);
  if (undone.log_back && !by_read) MSGPUT("THE COMMAND LOG IT REPLACED IS BACK: " + undone.log);
  tell_failures(undone);
  if (!settled) {
    MSGUSE(-1);
  } else if (undone.removed || undone.model_back || (undone.log_back && !by_read) || !undone.failed.empty()) {
    MSGUSE(undone.failed.empty() ? 0 : 1);
  }
  return settled;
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

// Removes the (closed) files that the last opening made new and puts back
// the files they replaced; then what its mark says was moved aside before
// its new file was made (a create that failed). Said when anything was
// put back, or could not be.
void undo_new_files() {
  ModelFileState& st = state();
  Undone undone;
  std::string model = st.mark_model;
  const std::array<std::pair<const std::string*, bool>, 2> files = {
      {{&st.new_model, st.model_existed}, {&st.new_log, st.log_existed}}};
  for (const auto& [name, existed] : files) {
    if (name->empty()) continue;
    if (std::remove(name->c_str()) != 0 && errno != ENOENT)
      undone.failed.push_back("NOT REMOVED: " + *name + ": " + reason(errno));
    if (!existed) continue;
    std::int32_t status = 0;
    RENBAK(*name + ".bak", *name, status);
    if (status != 0) {
      undone.failed.push_back("NOT PUT BACK: " + *name + ".bak, " + reason(errno));
    } else if (name == &st.new_model) {
      undone.model_back = true;
      model = *name;
    } else {
      undone.log_back = true;
      undone.log = *name;
    }
  }
  st.new_model.clear();
  st.new_log.clear();
  const bool settled =
      st.unfinished_fd < 0 ||
      undo_marked(st.mark_model, st.mark_model_was, st.mark_log, st.mark_log_was,
                                           st.mark_log_was != kNoFile, undone);
  if (undone.model_back || undone.log_back || !undone.failed.empty()) {
    MSGPUT("WHAT THE NEW MODEL WAS TO REPLACE IS PUT BACK:");
    if (undone.model_back) MSGPUT("THE MODEL FILE: " + model);
    if (undone.log_back) MSGPUT("THE COMMAND LOG: " + undone.log);
    tell_failures(undone);
    MSGUSE(undone.failed.empty() ? 0 : -1);
  }
  // Last: a mark stands as long as any of its model does.
  if (settled) drop_mark(false);
}

}  // namespace blm::mf
