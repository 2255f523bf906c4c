// Run files: their names, their locks and the removal of those left behind.
#include "platform/fio/runfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/sys/sys.h"

namespace blm::fio {

namespace {

constexpr std::size_t kHiddenBaseLimit = 200;

int link_failure = 0;  // fail_links_with
int lock_failure = 0;  // fail_locks_with
int rename_failure = 0;  // fail_mark_renames_with

// renameat2 that keeps an existing TO, or the failure set for tests.
int rename_keeping(const std::string& from, const std::string& to) {
  if (rename_failure != 0) {
    errno = rename_failure;
    return -1;
  }
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

// flock, or the failure of a file system without locks (fail_locks_with).
int lock(int fd, int operation) {
  if (lock_failure != 0) {
    errno = lock_failure;
    return -1;
  }
  // A whole run as on a file system without locks, for tests.
  static const bool none = std::getenv("BLM_NO_LOCKS") != nullptr;
  if (none) {
    errno = ENOLCK;
    return -1;
  }
  return ::flock(fd, operation);
}

// Errors of a file system that gives no locks.
bool no_locks(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL; }

struct Split {
  std::string folder;  // with its closing slash, or empty
  std::string base;
};

Split split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {{}, path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string name_for(const Split& s, RunFileStyle style, std::string_view tail, int k) {
  std::string name = s.folder;
  if (style == RunFileStyle::Hidden) {
    name += '.';
    name.append(s.base, 0, kHiddenBaseLimit);
  } else {
    name += s.base;
  }
  name += '.';
  name += std::to_string(::getpid());
  if (style == RunFileStyle::Hidden || k != 0) {
    name += '-';
    name += std::to_string(style == RunFileStyle::Hidden ? k + 1 : k);
  }
  name += tail;
  return name;
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a folder entry's name says when it is a run file with TAIL: the
// name before the process number and the process number.
struct Parsed {
  std::string head;
  pid_t pid = 0;
};

std::optional<Parsed> parse(std::string_view entry, std::string_view tail) {
  if (entry.size() <= tail.size() || entry.substr(entry.size() - tail.size()) != tail) return std::nullopt;
  entry.remove_suffix(tail.size());
  const std::size_t dot = entry.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string_view number = entry.substr(dot + 1);
  const std::size_t dash = number.find('-');
  if (dash != std::string_view::npos) {
    if (!all_digits(number.substr(dash + 1))) return std::nullopt;
    number = number.substr(0, dash);
  }
  if (!all_digits(number) || number.size() > 9) return std::nullopt;
  const pid_t pid = static_cast<pid_t>(std::stol(std::string(number)));
  if (pid <= 0) return std::nullopt;
  return Parsed{std::string(entry.substr(0, dot)), pid};
}

// A number as the private name gives it: digits, none leading 0, at most
// LIMIT of them.
bool plain_number(std::string_view s, std::size_t limit) {
  return all_digits(s) && s.size() <= limit && s.front() != '0';
}

// The process number in a folder entry's name when it is a private name,
// .BASE.<pid>-<k>.blmtmp, or the rollback file of one; nothing for any
// other name.
std::optional<pid_t> parse_private(std::string_view entry) {
  if (entry.size() > kRollbackTail.size() && entry.substr(entry.size() - kRollbackTail.size()) == kRollbackTail)
    entry.remove_suffix(kRollbackTail.size());
  if (entry.size() <= kTemporaryTail.size() || entry.substr(entry.size() - kTemporaryTail.size()) != kTemporaryTail)
    return std::nullopt;
  entry.remove_suffix(kTemporaryTail.size());
  const std::size_t dot = entry.rfind('.');
  // A dot leads, and BASE is there, no longer than a private name keeps.
  if (entry.front() != '.' || dot == std::string_view::npos || dot < 2 || dot - 1 > kHiddenBaseLimit)
    return std::nullopt;
  const std::string_view number = entry.substr(dot + 1);
  const std::size_t dash = number.find('-');
  if (dash == std::string_view::npos || !plain_number(number.substr(dash + 1), 3) ||
      !plain_number(number.substr(0, dash), 9))
    return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(number.substr(0, dash))));
}

bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Removes PATH while FD, its claimed descriptor, still names it: 0, the
// errno of a removal that failed, or -1 when PATH names another file now.
int remove_claimed(const std::string& path, int fd) {
  struct stat held {}, named {};
  const bool same = ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                    held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  int error = same ? sys::fail_point("remove-left-temporary") : -1;
  if (error == 0 && ::unlink(path.c_str()) != 0) error = errno;
  ::close(fd);
  return error;
}

// What the sweep finds of a file with a private name.
enum class Found {
  Not,        // not a leftover: a live run's, gone, or no plain file
  Ours,       // a leftover of this user, locked on the descriptor
  Others,     // a leftover of another user
  Unopenable, // a leftover that cannot be opened
};

// What PATH, a run file of process PID, is; FD gets the descriptor of a
// leftover of ours, locked, ERROR why one cannot be opened.
Found look_at(const std::string& path, pid_t pid, int& fd, int& error) {
  fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    // Whether a live run holds it cannot be asked: its process answers.
    return error == ENOENT || error == ELOOP || process_exists(pid) ? Found::Not : Found::Unopenable;
  }
  struct stat sb {};
  // Locked first: a live run holds its lock until it closes the file, so
  // that a process number seen as gone below cannot be one in its window.
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) || lock(fd, LOCK_EX | LOCK_NB) != 0 ||
      process_exists(pid)) {
    ::close(fd);
    return Found::Not;
  }
  if (sb.st_uid == ::geteuid()) return Found::Ours;
  ::close(fd);
  return Found::Others;
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int make_run_file(const std::string& name, RunFileStyle style, std::string_view tail, int flags,
                  std::string& path) {
  const Split s = split(name);
  for (int k = 0; k < 100; ++k) {
    path = name_for(s, style, tail, k);
    const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Another file of that name, left by a run of the same process number.
      if (errno == EEXIST) continue;
      return -1;
    }
    // A remover that has just opened the new file may hold the lock for a
    // moment (and then leaves the file, as this process exists). A file
    // system without locks keeps only the test of the process number.
    while (lock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

int link_run_file(const std::string& target, const std::string& name, RunFileStyle style,
                  std::string_view tail, std::string& path) {
  const Split s = split(name);
  for (int k = 0; k < 100; ++k) {
    path = name_for(s, style, tail, k);
    if (link_failure != 0) {
      errno = link_failure;
    } else if (::link(target.c_str(), path.c_str()) == 0) {
      return 0;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

std::string private_name(const std::string& final, int k) {
  return name_for(split(final), RunFileStyle::Hidden, kTemporaryTail, k - 1);
}

int make_temporary(const std::string& final, int flags, std::string& path) {
  return make_run_file(final, RunFileStyle::Hidden, kTemporaryTail, flags, path);
}

int link_temporary(const std::string& target, const std::string& final, std::string& path) {
  return link_run_file(target, final, RunFileStyle::Hidden, kTemporaryTail, path);
}

void fail_links_with(int error) { link_failure = error; }

void fail_locks_with(int error) { lock_failure = error; }

void fail_mark_renames_with(int rename) { rename_failure = rename; }

bool rewrite_run_file(int fd, std::string_view text) {
  if (const int error = sys::fail_point("mark-write"); error != 0) {
    errno = error;
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
}

int make_mark(const std::string& name, std::string_view tail, std::string_view text, std::string& path) {
  // Made, written and locked under a name of its own, which the sweep of
  // temporary files takes away if the run dies before the mark has its.
  std::string own;
  const int fd = make_temporary(name, O_RDWR, own);
  if (fd < 0) return -1;
  // Read by every run that opens the model, whoever started it.
  const auto fail = [&] {
    const int error = errno;
    ::unlink(own.c_str());
    ::close(fd);
    errno = error;
    return -1;
  };
  if (::fchmod(fd, 0644) != 0 || !rewrite_run_file(fd, text)) return fail();
  const Split s = split(name);
  // Never over a mark of that name: it may be one a run left of the same
  // process number.
  errno = EEXIST;
  for (int k = 0; k < 100 && errno == EEXIST; ++k) {
    path = name_for(s, RunFileStyle::Beside, tail, k);
    if (rename_keeping(own, path) == 0) return fd;
  }
  if (errno != EINVAL && errno != ENOSYS) return fail();
  // A file system without that rename: a second name, then the first one
  // goes.
  if (link_run_file(own, name, RunFileStyle::Beside, tail, path) != 0) return fail();
  ::unlink(own.c_str());
  return fd;
}

MarkRun mark_run(const std::string& path, std::string_view tail) {
  const auto parsed = parse(split(path).base, tail);
  if (!parsed) return MarkRun::None;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ELOOP ? MarkRun::None : MarkRun::Unreadable;
  struct stat sb {};
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    return MarkRun::None;
  }
  // Shared: two runs asking at once do not take each other for the live
  // run, which holds its mark's lock exclusively.
  int locked = 0;
  while ((locked = lock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
  }
  const int error = errno;
  ::close(fd);
  if (locked == 0) return MarkRun::Ended;
  if (!no_locks(error)) return MarkRun::Live;
  return process_exists(parsed->pid) ? MarkRun::Live : MarkRun::Ended;
}

bool left_by_ended_run(const std::string& path, std::string_view tail) {
  const auto parsed = parse(split(path).base, tail);
  int fd = -1, error = 0;
  if (!parsed || look_at(path, parsed->pid, fd, error) != Found::Ours) return false;
  ::close(fd);
  return true;
}

std::vector<std::string> run_files_of(const std::string& name, std::string_view tail) {
  const Split s = split(name);
  const std::string hidden = "." + s.base.substr(0, kHiddenBaseLimit);
  std::vector<std::string> found;
  for (const std::string& entry : entries(s.folder)) {
    const auto parsed = parse(entry, tail);
    if (parsed && (parsed->head == s.base || parsed->head == hidden)) found.push_back(s.folder + entry);
  }
  return found;
}

Swept remove_left_temporaries(const std::string& folder) {
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  Swept swept;
  for (const std::string& entry : entries(folder)) {
    const auto pid = parse_private(entry);
    if (!pid) continue;
    const std::string path = prefix + entry;
    int fd = -1, error = 0;
    switch (look_at(path, *pid, fd, error)) {
      case Found::Not:
        break;
      case Found::Others:
        swept.kept.push_back({entry, 0});
        break;
      case Found::Unopenable:
        swept.kept.push_back({entry, error});
        break;
      case Found::Ours:
        error = remove_claimed(path, fd);
        if (error == 0) {
          swept.removed.push_back(entry);
        } else if (error > 0) {
          swept.kept.push_back({entry, error});
        }
        break;
    }
  }
  return swept;
}

}  // namespace blm::fio
