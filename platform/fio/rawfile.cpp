/*
 * Opens, locks, reads, writes and renames a file through its descriptor, turning system errors
 * into the status codes of the run time. An open succeeds only once the lock is taken, and the
 * descriptor and path are then stored together for the later calls. Reads and writes carry their
 * own offset, so they share no file position and may come in any order. Renaming the open file and
 * setting a file aside both go through one helper that refuses a name already taken.
 */
#include "platform/fio/rawfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/fio/file_lock.h"
#include "platform/fio/fio.h"
#include "platform/fio/read_only.h"

namespace blm::fio {

namespace {

std::int32_t status_of(int e) {
  switch (e) {
    case ENOENT: return kFileNotFound;
    case EACCES: case EPERM: return kAccessNotAllowed;
    case EROFS: return kWriteToReadonly;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case ENOSPC: case EDQUOT: return kNoSpace;
    case EFBIG: return kFileTooLarge;
    case ENAMETOOLONG: case ENOTDIR: case EINVAL: return kFileNameError;
    default: return kOpenFailure;
  }
}

// Renames FROM to TO unless TO exists: 0, or the error.
int rename_keeping(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors lead to the fallback; any other, EEXIST for a taken name among them, is
  // the answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse a replacement itself: a second name, which
  // a taken one refuses, then the first goes.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    // Saved before the second unlink, which takes back the new name and may overwrite errno.
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  // Nor links.
  struct stat sb {};
  // lstat does not follow links, so even a symbolic link that leads nowhere counts as a taken
  // name.
  if (::lstat(to.c_str(), &sb) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

RawFile::~RawFile() { close(); }

std::int32_t RawFile::open(const std::string& path, bool create) {
  // Whatever was open is given up first, even when the new open then fails.
  close();
  // Opened to be written: never a file the run only reads.
  if (is_read_only(path)) return kDuplicateFile;
  for (int attempt = 0; attempt < detail::kLockAttempts; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0) return status_of(errno);
    const detail::Taken taken = detail::take(path, fd);
    if (taken == detail::Taken::Other) return kLockedAgainstWriting;
    // Moved or removed between the open and the lock: open it again.
    if (taken == detail::Taken::Moved) continue;
    // Set only with the lock held, so after a failed open is_open() is false.
    fd_ = fd;
    path_ = path;
    return kOk;
  }
  return kLockedAgainstWriting;
}

std::int32_t RawFile::rename_to(const std::string& path) {
  if (const int error = rename_keeping(path_, path); error != 0) return status_of(error);
  // Changed only after the rename succeeded. The descriptor follows the file, not its name, and
  // needs no reopening.
  path_ = path;
  return kOk;
}

void RawFile::close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second close, such as the destructor's, do nothing; path() still gives the last name.
  fd_ = -1;
}

std::int32_t RawFile::read_at(std::int64_t offset, std::span<std::byte> out, std::size_t& got) {
  got = 0;
  auto* p = reinterpret_cast<char*>(out.data());
  while (got < out.size()) {
    const ssize_t r = ::pread(fd_, p + got, out.size() - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return kReadError;
    }
    // The end of the file is no error: the caller sees it as a count below the size asked for.
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return kOk;
}

std::int32_t RawFile::write_at(std::int64_t offset, std::span<const std::byte> data) {
  const auto* p = reinterpret_cast<const char*>(data.data());
  std::size_t done = 0;
  // One pwrite may take only part: with 10 bytes asked and 4 written, the next call sends 6 at
  // offset + 4.
  while (done < data.size()) {
    const ssize_t w = ::pwrite(fd_, p + done, data.size() - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return write_status(errno);
    }
    done += static_cast<std::size_t>(w);
  }
  return kOk;
}

std::int32_t RawFile::sync() {
  while (::fdatasync(fd_) != 0) {
    if (errno == EINTR) continue;
    return write_status(errno);
  }
  return kOk;
}

std::int32_t RawFile::truncate(std::int64_t bytes) {
  // A length beyond the present end extends the file with zero bytes.
  if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) return status_of(errno);
  return kOk;
}

std::int32_t RawFile::length(std::int64_t& bytes) {
  struct stat sb {};
  if (::fstat(fd_, &sb) != 0) return kReadError;
  bytes = sb.st_size;
  return kOk;
}

bool file_exists(const std::string& path) {
  struct stat sb {};
  return ::stat(path.c_str(), &sb) == 0;
}

std::int32_t remove_file(const std::string& path) {
  // A file already missing counts as removed.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return kOk;
  return status_of(errno);
}

// With the suffix ".old", T becomes T.old, then T.old-2 if that is taken, up to -9999. Only a
// taken name moves on to the next; after a failure NAME holds the last one tried.
std::int32_t set_aside(const std::string& path, std::string_view suffix, std::string& name) {
  for (int n = 1; n < 10000; ++n) {
    name = path + std::string(suffix) + (n == 1 ? std::string() : "-" + std::to_string(n));
    const int error = rename_keeping(path, name);
    if (error == 0) return kOk;
    if (error != EEXIST) return status_of(error);
  }
  return status_of(EEXIST);
}

}  // namespace blm::fio
