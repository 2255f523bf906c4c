// Files a run makes beside the files it writes and removes again when it
// ends well: the temporary files under which files are written whole, and
// the marks of work in progress. A run that is killed leaves them behind;
// the next run finds them and removes them.
//
// Each such file is named after the file it stands for with the number of
// the process that made it, and that process holds an advisory lock
// (flock) on it from the moment it is made for as long as it has it open.
//
// A temporary file has a private name, of a form no user gives a file:
// FOLDER/.BASE.<pid>-<k>.blmtmp beside the file FOLDER/BASE it becomes
// (private_name). A temporary model file's rollback file is that name and
// ".RBK". Only names of exactly these forms are swept: a user's
// "notes.99999.tmp" is the user's, whatever its number says.
//
// A temporary file is taken for one left by a run that has ended only when
// all of these hold, so that a live run's file is never taken:
//  1. its name has the private form;
//  2. it is a plain file;
//  3. it can be locked: no open descriptor of a live run holds it;
//  4. no process of that number exists. This covers the moment between
//     making a file and locking it, and the one between closing it and
//     giving it its name. A number given again to another process only
//     keeps a leftover a little longer.
// Such a file is removed when it is this user's; one of another user, or
// one that cannot be removed, is kept and reported, never passed over
// without a word.
//
// A mark has no such moments: it is made and written under a private
// name, locked, and only then given its name (make_mark), and its run
// holds it open until it goes. So what a mark says of its run is its lock
// alone: held, the run lives; free, the run has ended, whatever process now
// has its number and whichever user made it. Only on a file system that
// gives no locks does the process number stand in for the lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace blm::fio {

// How the name of a run file is built from the name NAME it stands for.
enum class RunFileStyle {
  Beside,  // NAME.<pid>TAIL, then NAME.<pid>-<k>TAIL while that is taken
  Hidden,  // FOLDER/.BASE.<pid>-<k>TAIL, k from 1 (BASE cut to 200 bytes)
};

// The tail of a temporary file's private name.
inline constexpr std::string_view kTemporaryTail = ".blmtmp";
// What a temporary model file's rollback file adds to its name.
inline constexpr std::string_view kRollbackTail = ".RBK";

// The private name under which this process makes the file FINAL, its Kth
// (K from 1): FOLDER/.BASE.<pid>-<K>.blmtmp. Whoever makes a file under it
// makes it with O_EXCL (the next K while a name is taken) and holds an
// exclusive flock on it while it has it open: the sweep of a later run
// takes the file (and its rollback file, the name and ".RBK") only when
// that lock is free and this process has ended.
std::string private_name(const std::string& final, int k);

// Makes a new temporary file for FINAL under the first free private name,
// opened with FLAGS, locked, as make_run_file does.
int make_temporary(const std::string& final, int flags, std::string& path);
// Gives TARGET a second name, the first free private name for FINAL, as
// link_run_file does.
int link_temporary(const std::string& target, const std::string& final, std::string& path);

// Makes a new run file for NAME with the open flags FLAGS (O_CREAT and
// O_EXCL added, mode 0666 less the umask) and locks it: the descriptor, or
// -1 with errno set. PATH gets its name. The lock goes with the last close
// of the descriptor.
int make_run_file(const std::string& name, RunFileStyle style, std::string_view tail, int flags,
                  std::string& path);

// Gives the existing file TARGET a second name, a new run file for NAME
// (a link: no descriptor holds its lock, so only the test of the process
// number keeps it from another run while this one lives): 0, or -1 with
// errno set. PATH gets its name.
int link_run_file(const std::string& target, const std::string& name, RunFileStyle style,
                  std::string_view tail, std::string& path);
// With ERROR other than 0, link_run_file fails with it as the link would
// (EPERM: a file system without links). For tests.
void fail_links_with(int error);

// Makes the mark for NAME, NAME.<pid>TAIL (or NAME.<pid>-<k>TAIL while
// that is taken), holding TEXT, synced, locked before it has its name and
// readable by every user who shares the folder: its descriptor, open for
// writing, or -1 with errno set (nothing is then left).
int make_mark(const std::string& name, std::string_view tail, std::string_view text, std::string& path);
// TEXT over the content of the run file open on FD, cut to it, synced:
// false with errno set when it could not be written whole.
bool rewrite_run_file(int fd, std::string_view text);

// What a mark's lock says of the run that made it.
enum class MarkRun {
  Live,        // its lock is held (without locks: its process exists)
  Ended,       // its lock is free
  Unreadable,  // it is there, but cannot be opened to be asked
  None,        // no mark of that name: gone, not a plain file, or not named as one
};
MarkRun mark_run(const std::string& path, std::string_view tail);
// With ERROR other than 0, every lock taken or asked fails with it as on a
// file system without locks (ENOLCK); a mark's rename that keeps an
// existing name fails with RENAME as on a file system without it (EINVAL).
// For tests.
void fail_locks_with(int error);
void fail_mark_renames_with(int rename);

// True when the run file PATH was left by a run that has ended (the tests
// above); false for one of a live run, and for any other file.
bool left_by_ended_run(const std::string& path, std::string_view tail);

// The run files with TAIL that stand for NAME (of either style), in name
// order.
std::vector<std::string> run_files_of(const std::string& name, std::string_view tail);

// A temporary file left by a run that has ended and not removed.
struct NotRemoved {
  std::string name;  // as found in its folder
  int error;         // why the removal failed; 0: the file is another user's
};
struct Swept {
  std::vector<std::string> removed;  // as found in the folder, in name order
  std::vector<NotRemoved> kept;
};
// Removes from FOLDER (empty: the current folder) the temporary files, and
// their rollback files, that runs which have ended left there.
Swept remove_left_temporaries(const std::string& folder);

}  // namespace blm::fio
