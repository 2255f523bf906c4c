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

bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// The descriptor of the run file PATH, locked, when a run that has ended
// left it; -1 otherwise. The lock is held until the descriptor is closed.
int claim_left(const std::string& path, std::string_view tail) {
  const auto parsed = parse(split(path).base, tail);
  if (!parsed) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat sb {};
  const bool ours = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_uid == ::geteuid();
  // Locked first: a live run holds its lock until it closes the file, so
  // that a process number seen as gone below cannot be one in its window.
  if (!ours || lock(fd, LOCK_EX | LOCK_NB) != 0 || process_exists(parsed->pid)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Removes PATH while FD, its claimed descriptor, still names it.
bool remove_claimed(const std::string& path, int fd) {
  struct stat held {}, named {};
  const bool same = ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                    held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  const bool removed = same && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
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
  const int fd = make_run_file(name, RunFileStyle::Hidden, kTemporaryTail, O_RDWR, own);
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
  const int fd = claim_left(path, tail);
  if (fd < 0) return false;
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

std::vector<std::string> remove_left_temporaries(const std::string& folder) {
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> removed;
  for (const std::string& entry : entries(folder)) {
    if (!parse(entry, kTemporaryTail)) continue;
    const std::string path = prefix + entry;
    const int fd = claim_left(path, kTemporaryTail);
    if (fd >= 0 && remove_claimed(path, fd)) removed.push_back(entry);
  }
  return removed;
}

}  // namespace blm::fio
