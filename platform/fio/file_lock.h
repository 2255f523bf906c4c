// The lock that keeps a file to one process at a time: flock on the open
// file, so that it belongs to the open file (not to a name, and not lost
// when another descriptor of the same file is closed) and the system drops
// it when the process ends, a killed one too. Shared by the unit table and
// the raw files.
#pragma once

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace blm::fio::detail {

// How often an open gives way to a file moved or replaced under its name
// between the open and the lock before it gives up.
inline constexpr int kLockAttempts = 100;

// Takes the lock of FD's open file without waiting; true when another
// process holds it. A file system that cannot lock leaves the file
// unlocked: the open still goes on.
inline bool lock_held(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return false;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK;
  }
}

// True when PATH still names the file open on FD. Asked once the lock is
// taken: a file moved aside or replaced meanwhile is not the one the name
// stands for.
inline bool names(const std::string& path, int fd) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// What taking the lock of a file just opened under PATH found.
enum class Taken {
  Held,    // the lock is ours and PATH names the file
  Other,   // another process holds the file
  Moved,   // PATH stands for another file now: open it again
};

// Takes the lock of the file open on FD, just opened under PATH; FD is
// closed unless the lock is held.
inline Taken take(const std::string& path, int fd) {
  Taken t = Taken::Held;
  if (lock_held(fd))
    t = Taken::Other;
  else if (!names(path, fd))
    t = Taken::Moved;
  if (t != Taken::Held) ::close(fd);
  return t;
}

}  // namespace blm::fio::detail
