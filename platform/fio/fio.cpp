// The unit table and the transfers on it.
//
// A sequential unit keeps one logical position `pos` (the offset of the next
// byte to read or write) and works through explicit offsets (pread/pwrite),
// so the kernel's file offset never matters. Invariants:
//  1. While `writing`, the bytes of `wbuf` belong at [wstart, pos) and
//     nothing in the file lies beyond wstart (the first write after any
//     positioning cut the file there: a sequential write makes its record
//     the last one; a write that fails part way cuts it back to its last
//     whole record of a formatted file, which wstart then stands behind).
//  2. `rbuf[0, rlen)` mirrors the file at [rstart, rstart + rlen) and is
//     only used while not writing (a write drops it).
//  3. A staged unit (`final_name` set) writes a file under a temporary name
//     beside its final one; only close(Keep) renames it, and only when every
//     byte written is on disk (`failed` 0, the flush and sync good). Any other
//     end of the unit removes it, so the final name never shows a part. The
//     temporary file is a run file (runfiles.h): one that a killed process
//     leaves is removed by the next run.
//  4. An exclusive unit's descriptor holds the lock of its file (flock, on
//     the open file); a claim holds it for a file without a unit, through a
//     descriptor of its own. An exclusive open of a claimed file takes the
//     claim's descriptor over rather than opening anew, so a file claimed
//     before its unit was closed is not free for a moment until it is open
//     again.
// Units 5 and 6 in their standard connection are streams: no positioning,
// and each output record goes to the descriptor at once so that prompts and
// reports appear in order with other output. Connected to files, they still
// write each record at once unless held; other units collect output in a
// buffer. A file that cannot be positioned (a pipe, a terminal, a socket)
// connected by open() is read as a stream is: in order, once, opened for
// reading only unless writing was asked for (a pipe opened to be written
// too never ends, as this process would be a writer of it).
#include "platform/fio/fio.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/fio/file_lock.h"
#include "platform/fio/format.h"
#include "platform/fio/read_only.h"
#include "platform/fio/record_wait.h"
#include "platform/fio/runfiles.h"
#include "platform/sys/sys.h"

namespace blm::fio {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

struct Unit {
  bool connected = false;  // connected to a file by open()
  bool stream = false;     // standard input or output connection
  bool piped = false;      // connected by open() to a file that cannot be positioned
  int fd = -1;
  std::string name;
  bool scratch = false;
  bool write_through = false;  // each record written at once
  bool held = false;           // a log: written out when its owner flushes
  bool direct = false;
  bool formatted = true;
  std::int32_t recl = 0;
  bool readable = false;
  bool writable = false;
  bool exclusive = false;  // holds the lock of its file (OpenSpec::exclusive)
  dev_t dev = 0;
  ino_t ino = 0;

  // Read in order, once: never positioned.
  bool in_order() const { return stream || piped; }

  off_t pos = 0;
  bool at_eof = false;
  // A read stopped inside a record too long (LongRecord::Stop): its rest
  // is passed over before the next record is read.
  bool inside_record = false;
  // Records read since the unit was connected.
  std::int64_t records = 0;
  bool writing = false;
  off_t wstart = 0;
  // A write of buffered records that failed where no caller heard of it
  // (flush_all): the close owns up to it.
  std::int32_t unheard = 0;
  // The first write that failed, heard or not.
  std::int32_t failed = 0;
  // Something may have changed the file since its last fdatasync: a write,
  // a cut or a claim. Set at opening, as the file may come with data of an
  // earlier run or unit not yet on disk.
  bool unsynced = true;
  // Staged: the name the file gets when it is whole (`name` is temporary).
  std::string final_name;
  std::string wbuf;
  std::vector<char> rbuf;
  off_t rstart = 0;
  std::size_t rlen = 0;
};

std::int32_t flush_write(Unit& u);

// Recently parsed format texts: the same few formats are used over and
// over (a card writer formats every card with one text).
struct FormatCache {
  struct Entry {
    std::string text;
    detail::Format format;
  };
  std::array<Entry, 8> entries;
  std::size_t next = 0;
};

// Lines for standard output collected while a batch is open and standard
// output is no terminal (see begin_console_batch).
struct ConsoleBatch {
  std::int32_t depth = 0;
  bool collect = false;
  std::string pending;
  // A write of collected lines that failed where no caller heard of it
  // (the end of a batch): the next write to standard output returns it.
  std::int32_t unheard = 0;
};

std::int32_t flush_console_batch();

// A file held by claim(): the descriptor that keeps its lock.
struct Claim {
  int fd = -1;
  FileId id;
};

struct State {
  std::array<Unit, kLastUnit + 1> units;
  std::vector<Claim> claims;
  ConsoleBatch console;
  FormatCache formats;
  std::int64_t syncs = 0;
  ProcessExit exit_fn = nullptr;
  Clock clock = nullptr;
  void (*wait_hook)() = nullptr;
  bool in_wait_hook = false;
  State() {
    standard(units[kStdIn], kStdIn);
    standard(units[kStdOut], kStdOut);
  }
  // A process that ends without exit_all still gets its buffered output.
  ~State() {
    flush_console_batch();
    for (Unit& u : units) {
      if (!u.final_name.empty()) {
        ::unlink(u.name.c_str());
        continue;
      }
      if (u.writing) flush_write(u);
    }
  }
  static void standard(Unit& u, std::int32_t unit) {
    u = Unit{};
    u.stream = true;
    u.fd = unit == kStdIn ? 0 : 1;
    u.readable = unit == kStdIn;
    u.writable = unit == kStdOut;
  }
};

State& state() {
  static State s;
  return s;
}

Unit* lookup(std::int32_t unit) {
  if (unit < kFirstUnit || unit > kLastUnit) return nullptr;
  return &state().units[static_cast<std::size_t>(unit)];
}

// The unit for a transfer: kInvalidUnit or kNotOpen when there is none.
std::int32_t active(std::int32_t unit, Unit*& u) {
  u = lookup(unit);
  if (!u) return kInvalidUnit;
  if (!u->connected && !u->stream) return kNotOpen;
  return kOk;
}

std::int32_t open_errno(int e) {
  switch (e) {
    case ENOENT: return kFileNotFound;
    case EEXIST: return kFileAlreadyExists;
    case EACCES: case EPERM: return kAccessNotAllowed;
    case EROFS: return kWriteToReadonly;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case ENAMETOOLONG: case ENOTDIR: case EINVAL: return kFileNameError;
    case ENOSPC: return kNoSpace;
    case EFBIG: return kFileTooLarge;
    default: return kOpenFailure;
  }
}

std::int32_t write_errno(int e) {
  switch (e) {
    case ENOSPC: case EDQUOT: return kNoSpace;
    case EFBIG: return kFileTooLarge;
    case EBADF: case EROFS: return kWriteToReadonly;
    // A file made immutable while it is open.
    case EPERM: case EACCES: return kAccessNotAllowed;
    default: return kWriteError;
  }
}

// DONE, when given, gets the count of bytes written, also after a failure.
std::int32_t write_at(int fd, const char* p, std::size_t n, off_t off, std::size_t* done = nullptr) {
  if (done) *done = 0;
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, p, n, off);
    if (w < 0) {
      if (errno == EINTR) continue;
      return write_errno(errno);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    off += w;
    if (done) *done += static_cast<std::size_t>(w);
  }
  return kOk;
}

std::int32_t write_out(int fd, std::string_view a, std::string_view b) {
  iovec iov[2] = {{const_cast<char*>(a.data()), a.size()}, {const_cast<char*>(b.data()), b.size()}};
  int n = 2;
  iovec* v = iov;
  while (n > 0) {
    const ssize_t w = ::writev(fd, v, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return write_errno(errno);
    }
    auto left = static_cast<std::size_t>(w);
    while (n > 0 && left >= v->iov_len) {
      left -= v->iov_len;
      ++v;
      --n;
    }
    if (n > 0) {
      v->iov_base = static_cast<char*>(v->iov_base) + left;
      v->iov_len -= left;
    }
  }
  return kOk;
}

// Writes the collected lines of standard output; they are dropped either
// way, so a failure is returned by exactly one call.
std::int32_t flush_console_batch() {
  ConsoleBatch& c = state().console;
  if (c.pending.empty()) return kOk;
  const std::int32_t st = write_out(STDOUT_FILENO, c.pending, {});
  c.pending.clear();
  return st;
}

// A write to a stream. Standard output in an open batch collects the
// bytes; out of one, what was collected goes first.
std::int32_t write_stream(int fd, std::string_view a, std::string_view b) {
  if (fd == STDOUT_FILENO) {
    ConsoleBatch& c = state().console;
    if (c.unheard != kOk) {
      const std::int32_t st = c.unheard;
      c.unheard = kOk;
      return st;
    }
    if (c.depth > 0 && c.collect) {
      c.pending.append(a);
      c.pending.append(b);
      return c.pending.size() >= kBufferSize ? flush_console_batch() : kOk;
    }
    if (const std::int32_t st = flush_console_batch()) return st;
  }
  return write_out(fd, a, b);
}

// The reads that signals may end (InterruptibleReads): their numbers (0
// for none) and the test of whether they asked to.
struct ReadInterruption {
  std::array<int, 4> signals{};
  bool (*stop)() = nullptr;
};

ReadInterruption& read_interruption() {
  static ReadInterruption r;
  return r;
}

// Waits until FD has input (or its end, or an error, which the read then
// finds). False when an interrupting signal asked to stop first: the
// signals are held back while that is tested and let through only while
// the wait lasts, so that one arriving just before the wait is not lost.
bool wait_for_input(int fd) {
  const ReadInterruption& r = read_interruption();
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  for (const int signal : r.signals)
    if (signal != 0) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before);
  sigset_t during = before;
  for (const int signal : r.signals)
    if (signal != 0) sigdelset(&during, signal);
  bool input = true;
  for (;;) {
    if (r.stop()) {
      input = false;
      break;
    }
    pollfd p{fd, POLLIN, 0};
    if (::ppoll(&p, 1, nullptr, &during) < 0 && errno == EINTR) continue;
    break;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return input;
}

// True when FD has nothing to be read at once (its end counts as something).
bool nothing_ready(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

// Reads up to N bytes at OFF (or from the stream); returns the count or -1
// (errno EINTR when the interrupting signal ended the read).
ssize_t read_at(Unit& u, char* p, std::size_t n, off_t off) {
  // What was said before the program waits for input must be out.
  if (u.stream) flush_console();
  if (u.in_order() && nothing_ready(u.fd)) before_wait();
  const bool interruptible = u.in_order() && read_interruption().stop != nullptr;
  std::size_t got = 0;
  while (got < n) {
    if (interruptible && !wait_for_input(u.fd)) {
      errno = EINTR;
      return -1;
    }
    const ssize_t r = u.in_order() ? ::read(u.fd, p + got, n - got)
                               : ::pread(u.fd, p + got, n - got, off + static_cast<off_t>(got));
    if (r < 0) {
      // A pipe's writer may never write again: a signal that broke into
      // the wait (one that asks the run to end) ends the read.
      if (errno == EINTR && !u.piped && !(interruptible && read_interruption().stop())) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
    if (u.in_order()) break;
  }
  return static_cast<ssize_t>(got);
}

std::int32_t flush_write(Unit& u) {
  if (u.wbuf.empty()) return kOk;
  u.unsynced = true;
  std::size_t done = 0;
  const std::int32_t st = write_at(u.fd, u.wbuf.data(), u.wbuf.size(), u.wstart, &done);
  if (st != kOk) {
    // The file ends with its last whole record: a record cut short would
    // read as another one. What is written later follows that record, so
    // that no gap of zeros is left where the failed part would have been.
    std::size_t whole = done;
    if (u.formatted) {
      const std::size_t nl = std::string_view(u.wbuf.data(), done).rfind('\n');
      whole = nl == std::string_view::npos ? 0 : nl + 1;
    }
    u.wstart += static_cast<off_t>(whole);
    if (whole < done) ::ftruncate(u.fd, u.wstart);
    u.pos = u.wstart;
    u.wbuf.clear();
    if (u.failed == kOk) u.failed = st;
    return st;
  }
  u.wstart += static_cast<off_t>(u.wbuf.size());
  u.wbuf.clear();
  return kOk;
}

// Leaves writing mode before a read or a positioning.
std::int32_t end_write(Unit& u) {
  if (!u.writing) return kOk;
  u.writing = false;
  return flush_write(u);
}

std::int32_t begin_write(Unit& u) {
  if (!u.writable) return kWriteToReadonly;
  if (u.stream || u.writing) return kOk;
  u.rlen = 0;
  u.unsynced = true;
  if (::ftruncate(u.fd, u.pos) != 0) {
    const std::int32_t st = write_errno(errno);
    if (u.failed == kOk) u.failed = st;
    return st;
  }
  u.writing = true;
  u.wstart = u.pos;
  u.at_eof = false;
  u.inside_record = false;
  return kOk;
}

std::int32_t put_bytes(Unit& u, std::string_view a, std::string_view b) {
  u.wbuf.append(a);
  u.wbuf.append(b);
  u.pos += static_cast<off_t>(a.size() + b.size());
  if (u.wbuf.size() >= kBufferSize) return flush_write(u);
  return kOk;
}

// Makes the read buffer hold the byte at u.pos if the file has one; returns
// the number of bytes available from u.pos (0 at the end) or -1.
ssize_t fill(Unit& u) {
  if (u.pos >= u.rstart && u.pos < u.rstart + static_cast<off_t>(u.rlen))
    return static_cast<ssize_t>(u.rstart + static_cast<off_t>(u.rlen) - u.pos);
  if (u.rbuf.size() < kBufferSize) u.rbuf.resize(kBufferSize);
  u.rstart = u.pos;
  u.rlen = 0;
  const ssize_t r = read_at(u, u.rbuf.data(), u.rbuf.size(), u.pos);
  if (r < 0) return -1;
  u.rlen = static_cast<std::size_t>(r);
  return r;
}

// Copies N bytes from u.pos through the read buffer; returns the count.
ssize_t take(Unit& u, char* p, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    if (!u.in_order() && n - got >= kBufferSize && !(u.pos >= u.rstart && u.pos < u.rstart + static_cast<off_t>(u.rlen))) {
      const ssize_t r = read_at(u, p + got, n - got, u.pos);
      if (r < 0) return -1;
      got += static_cast<std::size_t>(r);
      u.pos += r;
      break;
    }
    const ssize_t avail = fill(u);
    if (avail < 0) return -1;
    if (avail == 0) break;
    const std::size_t k = std::min(n - got, static_cast<std::size_t>(avail));
    std::memcpy(p + got, u.rbuf.data() + (u.pos - u.rstart), k);
    got += k;
    u.pos += static_cast<off_t>(k);
  }
  return static_cast<ssize_t>(got);
}

// Skips N bytes (an unformatted record's rest).
void skip_bytes(Unit& u, std::size_t n) {
  if (u.in_order()) {
    char tmp[4096];
    while (n > 0) {
      const ssize_t r = take(u, tmp, std::min(n, sizeof tmp));
      if (r <= 0) return;
      n -= static_cast<std::size_t>(r);
    }
  } else {
    u.pos += static_cast<off_t>(n);
  }
}

// The unit for a sequential transfer of the given form.
std::int32_t sequential_unit(std::int32_t unit, bool formatted, Unit*& u) {
  if (const std::int32_t st = active(unit, u)) return st;
  if (u->direct) return kMixedAccess;
  if (!u->stream && u->formatted != formatted) return kInconsistentRecordType;
  return kOk;
}

// The status of a fill() that failed.
std::int32_t failed_read() { return errno == EINTR ? kInterrupted : kReadError; }

// Reads and drops the rest of the record the unit stands in, through its
// newline (or to the end of the file), a buffer at a time.
std::int32_t pass_over_record(Unit& u) {
  u.inside_record = true;
  for (;;) {
    const ssize_t avail = fill(u);
    if (avail < 0) return failed_read();
    if (avail == 0) break;
    const char* start = u.rbuf.data() + (u.pos - u.rstart);
    if (const auto* nl = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(avail)))) {
      u.pos += (nl - start) + 1;
      break;
    }
    u.pos += avail;
  }
  u.inside_record = false;
  return kOk;
}

// A record longer than its reader's limit: counted as read; its rest is
// passed over or left where it is, never taken into memory.
std::int32_t cut_record(Unit& u, LongRecord rest) {
  ++u.records;
  u.at_eof = false;
  if (rest == LongRecord::Stop) {
    u.inside_record = true;
    return kInputRecordTooLong;
  }
  const std::int32_t st = pass_over_record(u);
  return st == kOk ? kInputRecordTooLong : st;
}

// One record of at most LIMIT characters (see read_record). At most
// LIMIT + 1 are held: the last may be the carriage return of a "\r\n".
std::int32_t read_line(Unit& u, std::string& line, std::size_t limit = kMaxRecordLength,
                       LongRecord rest = LongRecord::Stop) {
  if (!u.readable) return kNotOpenForReading;
  if (const std::int32_t st = end_write(u)) return st;
  line.clear();
  if (u.inside_record) {
    if (const std::int32_t st = pass_over_record(u)) return st;
  }
  bool any = false;
  for (;;) {
    const ssize_t avail = fill(u);
    if (avail < 0) {
      line.clear();
      return failed_read();
    }
    if (avail == 0) {
      if (!any) {
        u.at_eof = true;
        return kEndOfFile;
      }
      break;
    }
    any = true;
    const char* start = u.rbuf.data() + (u.pos - u.rstart);
    if (line.size() > limit) {
      // The carriage return after LIMIT characters ends the record only
      // with its newline.
      if (*start != '\n') return cut_record(u, rest);
      ++u.pos;
      break;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(avail), limit + 1 - line.size());
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', n));
    if (nl) {
      line.append(start, static_cast<std::size_t>(nl - start));
      u.pos += (nl - start) + 1;
      break;
    }
    line.append(start, n);
    u.pos += static_cast<off_t>(n);
    if (line.size() > limit && line.back() != '\r') return cut_record(u, rest);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++u.records;
  u.at_eof = false;
  return kOk;
}

std::int32_t write_line(Unit& u, std::string_view text) {
  if (const std::int32_t st = begin_write(u)) return st;
  if (u.stream) return write_stream(u.fd, text, "\n");
  const std::int32_t st = put_bytes(u, text, "\n");
  if (st != kOk || !u.write_through) return st;
  return flush_write(u);
}

class UnitSink final : public detail::RecordSink {
 public:
  explicit UnitSink(Unit& u) : u_(u) {}
  std::int32_t put(std::string_view record) override { return write_line(u_, record); }

 private:
  Unit& u_;
};

class UnitSource final : public detail::RecordSource {
 public:
  explicit UnitSource(Unit& u) : u_(u) {}
  std::int32_t get(std::string& record) override { return read_line(u_, record); }

 private:
  Unit& u_;
};

// Words of the open specifiers: case-blind, trailing blanks ignored.
bool word_is(std::string_view w, std::string_view key) {
  while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
  if (w.size() != key.size()) return false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    char c = w[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != key[i]) return false;
  }
  return true;
}

// Index of W in KEYS, or -1.
int pick(std::string_view w, std::initializer_list<std::string_view> keys) {
  int i = 0;
  for (std::string_view k : keys) {
    if (word_is(w, k)) return i;
    ++i;
  }
  return -1;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// The unit other than SELF connected to the file DEV/INO, or -1.
std::int32_t unit_of_file(dev_t dev, ino_t ino, const Unit* self) {
  auto& units = state().units;
  for (std::size_t k = kFirstUnit; k < units.size(); ++k) {
    const Unit& u = units[k];
    if (&u != self && u.connected && u.dev == dev && u.ino == ino) return static_cast<std::int32_t>(k);
  }
  return -1;
}

// A pipe, a socket or a terminal: read in order, never positioned.
bool cannot_be_positioned(const struct stat& sb) {
  return S_ISFIFO(sb.st_mode) || S_ISSOCK(sb.st_mode) || S_ISCHR(sb.st_mode);
}

FileId id_of(const struct stat& sb) {
  return {static_cast<std::uint64_t>(sb.st_dev), static_cast<std::uint64_t>(sb.st_ino)};
}

// The unit of this process that holds the file SB exclusively, or null.
const Unit* exclusive_unit(const struct stat& sb) {
  const std::int32_t k = unit_of_file(sb.st_dev, sb.st_ino, nullptr);
  const Unit* u = k >= 0 ? &state().units[static_cast<std::size_t>(k)] : nullptr;
  return u && u->exclusive ? u : nullptr;
}

// The claim of the file ID, or claims.end().
std::vector<Claim>::iterator claim_of(const FileId& id) {
  auto& claims = state().claims;
  return std::find_if(claims.begin(), claims.end(), [&](const Claim& c) { return c.id == id; });
}

// The identity of the file PATH names; false when there is none.
bool named_file(const std::string& path, FileId& id) {
  struct stat sb {};
  if (::stat(path.c_str(), &sb) != 0) return false;
  id = id_of(sb);
  return true;
}

// True when a descriptor opened with FLAGS may do what one opened with
// WANTED may.
bool access_covers(int flags, int wanted) {
  const int have = flags & O_ACCMODE;
  return have == O_RDWR || have == (wanted & O_ACCMODE);
}

// Opens PATH with FLAGS for an exclusive unit and takes its lock. A claim
// of the file by this process is taken over; a file is cut (O_TRUNC) only
// once it is held. READ_ONLY_TOO: without an action asked for, a file we
// may only read is opened for reading. -1 with ERR set to the system's
// error number, or to 0 when another process holds the file.
int open_exclusive(const std::string& path, int flags, bool read_only_too, int& err) {
  const bool cut = (flags & O_TRUNC) != 0;
  flags &= ~O_TRUNC;
  err = 0;
  for (int attempt = 0; attempt < detail::kLockAttempts; ++attempt) {
    FileId id;
    const bool exists = named_file(path, id);
    auto held = exists ? claim_of(id) : state().claims.end();
    int fd = -1;
    if (held != state().claims.end() && (flags & O_EXCL) == 0 && access_covers(::fcntl(held->fd, F_GETFL), flags)) {
      // Taken over: the lock never leaves this process.
      fd = held->fd;
      state().claims.erase(held);
    } else {
      fd = ::open(path.c_str(), flags, 0666);
      if (fd < 0 && read_only_too && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        err = errno;
        return -1;
      }
      // A claim that cannot serve this open gives way to it.
      if (held != state().claims.end()) release_claim(id);
      const detail::Taken taken = detail::take(path, fd);
      if (taken == detail::Taken::Other) return -1;
      if (taken == detail::Taken::Moved) continue;
    }
    if (cut && ::ftruncate(fd, 0) != 0) {
      err = errno;
      ::close(fd);
      return -1;
    }
    return fd;
  }
  return -1;
}

int make_scratch() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir && *dir) ? dir : "/tmp";
  path += "/blmscratchXXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

// Copies the rest of FROM to the end of TO; 0 or the errno of a failure.
int copy_through_buffer(int from, int to) {
  std::vector<char> buffer(kBufferSize);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
}

// Copies the file FROM names to the end of TO; 0 or the errno of a failure.
int copy_file(const std::string& from_name, int to) {
  const int from = ::open(from_name.c_str(), O_RDONLY | O_CLOEXEC);
  int error = from < 0 ? errno : 0;
  while (error == 0) {
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
    if (n == 0) break;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    error = errno;
    // Where the kernel cannot copy between these files, bytes go through
    // a buffer from where it stopped.
    if (error != EXDEV && error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) break;
    error = copy_through_buffer(from, to);
    break;
  }
  if (from >= 0) ::close(from);
  return error;
}

// A new file beside FINAL under its private name (runfiles.h), opened with
// FLAGS; PATH gets the name. With COPY it starts as a copy of FINAL.
int make_staged(const std::string& final, int flags, bool copy, std::string& path) {
  const int fd = make_temporary(final, flags, path);
  if (fd < 0 || !copy) return fd;
  const int error = copy_file(final, fd);
  if (error == 0) return fd;
  ::close(fd);
  ::unlink(path.c_str());
  errno = error;
  return -1;
}

// A link fails so where the file system makes none, or none of this file
// (one of another user under protected links, one with links enough).
bool no_link_here(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV || error == EMLINK;
}

// NAME once more under a private name for BACKUP, PATH: a link, or where
// none can be made a whole copy, on disk, with NAME's permissions. False
// when NAME is not there or neither could be made.
bool second_name(const std::string& name, const std::string& backup, std::string& path) {
  if (link_temporary(name, backup, path) == 0) return true;
  if (!no_link_here(errno)) return false;
  struct stat sb {};
  if (::stat(name.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  const int fd = make_temporary(backup, O_WRONLY, path);
  if (fd < 0) return false;
  bool ok = copy_file(name, fd) == 0 && ::fchmod(fd, sb.st_mode & 07777) == 0;
  while (ok && ::fdatasync(fd) != 0) ok = errno == EINTR;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

// Ends a staged unit: with KEEP and everything written, the file is made
// durable and given its final name (the file it replaces kept as .bak with
// BACKUP); otherwise it is removed. ST is what the flush before found.
std::int32_t end_staged(Unit& u, bool keep, bool backup, std::int32_t st) {
  if (st == kOk) st = u.unheard;
  if (st == kOk) st = u.failed;
  if (keep && st == kOk) {
    while (::fdatasync(u.fd) != 0 && st == kOk) {
      if (errno != EINTR) st = write_errno(errno);
    }
  }
  if (::close(u.fd) != 0 && st == kOk) st = kCloseError;
  if (keep && st == kOk) st = put_in_place(u.name, u.final_name, backup);
  if (!keep || st != kOk) ::unlink(u.name.c_str());
  return keep ? st : kOk;
}

void disconnect(std::int32_t unit, Unit& u) {
  if (unit == kStdIn || unit == kStdOut) {
    State::standard(u, unit);
  } else {
    u = Unit{};
  }
}

DateTime system_now() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = static_cast<std::int32_t>(ts.tv_nsec / 1000000);
  return t;
}

// The parsed form of TEXT, or nullptr with ST set when it does not parse.
const detail::Format* parsed(std::string_view text, std::int32_t& st) {
  FormatCache& c = state().formats;
  for (const FormatCache::Entry& e : c.entries) {
    if (!e.format.tokens.empty() && e.text == text) {
      st = kOk;
      return &e.format;
    }
  }
  FormatCache::Entry& e = c.entries[c.next];
  c.next = (c.next + 1) % c.entries.size();
  e.text.assign(text);
  st = detail::parse_format(text, e.format);
  return st == kOk ? &e.format : nullptr;
}

}  // namespace

std::int32_t open(std::int32_t unit, const OpenSpec& spec) {
  Unit* u = lookup(unit);
  if (!u) return kInvalidUnit;
  if (u->connected) return kUnitAlreadyOpen;
  const int status = pick(spec.status, {"OLD", "NEW", "UNKNOWN", "SCRATCH", "REPLACE"});
  const int access = pick(spec.access, {"SEQUENTIAL", "DIRECT"});
  const int form = trim(spec.form).empty() ? -1 : pick(spec.form, {"FORMATTED", "UNFORMATTED"});
  const int position = pick(spec.position, {"ASIS", "REWIND", "APPEND"});
  const int action = trim(spec.action).empty() ? -1 : pick(spec.action, {"READ", "WRITE", "READWRITE"});
  if (status < 0 || access < 0 || position < 0 || (form < 0 && !trim(spec.form).empty()) ||
      (action < 0 && !trim(spec.action).empty()))
    return kKeywordValueError;
  const bool direct = access == 1;
  if (direct && spec.recl <= 0) return kKeywordValueError;
  if (direct && position == 2) return kInconsistentOpenClose;
  const bool scratch = status == 3;
  const std::string_view file = trim(spec.file);
  if (scratch != file.empty()) return scratch ? kInconsistentOpenClose : kFileNameError;
  if (file.find('\0') != std::string_view::npos) return kFileNameError;
  std::string path(file);
  const bool staged_append = status == 0 && position == 2;
  if (spec.staged && (scratch || direct || (status != 1 && status != 4 && !staged_append)))
    return kInconsistentOpenClose;
  if (spec.exclusive && (scratch || spec.staged)) return kInconsistentOpenClose;

  bool piped = false;
  if (!scratch) {
    // A command-input file is only read, whatever its name.
    const bool writes = spec.staged || action == 1 || action == 2 || status == 1 || status == 2 ||
                        status == 4 || position == 2;
    if (writes && is_read_only(path)) return kDuplicateFile;
    struct stat sb {};
    if (::stat(path.c_str(), &sb) == 0) {
      if (unit_of_file(sb.st_dev, sb.st_ino, u) >= 0) return kDuplicateFile;
      if (spec.staged && status == 1) return kFileAlreadyExists;
      piped = cannot_be_positioned(sb);
    }
  }

  int flags = O_CLOEXEC;
  switch (action) {
    case 0: flags |= O_RDONLY; break;
    case 1: flags |= O_WRONLY; break;
    // An existing pipe, asked for nothing else, is opened to be read: with
    // this process one of its writers it would never end.
    default: flags |= piped && status == 0 && action < 0 && !direct ? O_RDONLY : O_RDWR; break;
  }
  if (status == 1) flags |= O_CREAT | O_EXCL;
  if (status == 2) flags |= O_CREAT;
  if (status == 4) flags |= O_CREAT | O_TRUNC;

  int fd = -1;
  std::string final_name;
  if (scratch) {
    fd = make_scratch();
  } else if (spec.staged) {
    final_name = path;
    fd = make_staged(final_name, flags & ~(O_CREAT | O_EXCL | O_TRUNC), staged_append, path);
  } else if (spec.exclusive) {
    int err = 0;
    fd = open_exclusive(path, flags, action < 0 && (status == 0 || status == 2), err);
    if (fd < 0 && err == 0) return kLockedAgainstWriting;
    if (fd < 0) errno = err;
  } else {
    fd = ::open(path.c_str(), flags, 0666);
    // Without an action asked for, a file we may only read is opened for
    // reading, so that read-only input files can be used.
    if (fd < 0 && action < 0 && (status == 0 || status == 2) &&
        (errno == EACCES || errno == EROFS || errno == EPERM))
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return open_errno(errno);
  struct stat sb {};
  if (::fstat(fd, &sb) != 0 || S_ISDIR(sb.st_mode)) {
    ::close(fd);
    if (spec.staged) ::unlink(path.c_str());
    return kOpenFailure;
  }
  const int mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;

  *u = Unit{};
  u->connected = true;
  u->fd = fd;
  u->name = scratch ? std::string() : path;
  u->final_name = std::move(final_name);
  u->scratch = scratch;
  // The standard units carry the message log: keep it complete on disk
  // even if the run dies without its exit.
  u->write_through = unit == kStdIn || unit == kStdOut;
  u->direct = direct;
  u->formatted = form < 0 ? !direct : form == 0;
  u->recl = spec.recl;
  u->readable = mode != O_WRONLY;
  u->writable = mode != O_RDONLY;
  u->exclusive = spec.exclusive;
  u->dev = sb.st_dev;
  u->ino = sb.st_ino;
  u->piped = cannot_be_positioned(sb);
  u->pos = position == 2 && !u->piped ? sb.st_size : 0;
  return kOk;
}

std::int32_t close(std::int32_t unit, Disposition disposition) {
  Unit* u = lookup(unit);
  if (!u) return kInvalidUnit;
  if (!u->connected) return kOk;
  const bool keep = disposition == Disposition::Keep || disposition == Disposition::KeepWithBackup;
  if (u->scratch && keep) return kInconsistentOpenClose;
  if (!u->final_name.empty()) {
    const std::int32_t st =
        end_staged(*u, keep, disposition == Disposition::KeepWithBackup, end_write(*u));
    disconnect(unit, *u);
    return st;
  }
  std::int32_t st = end_write(*u);
  if (st == kOk) st = u->unheard;
  if (::close(u->fd) != 0 && st == kOk) st = kCloseError;
  if (disposition == Disposition::Delete && !u->scratch && ::unlink(u->name.c_str()) != 0 && st == kOk)
    st = kCloseError;
  disconnect(unit, *u);
  return st;
}

std::int32_t claim(std::string_view file, FileId* id) {
  if (id) *id = FileId{};
  const std::string path(trim(file));
  if (path.empty() || path.find('\0') != std::string::npos) return kFileNameError;
  for (int attempt = 0; attempt < detail::kLockAttempts; ++attempt) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) return errno == ENOENT ? kOk : open_errno(errno);
    // Only files are held; an open of anything else says what is wrong.
    if (!S_ISREG(sb.st_mode)) return kOk;
    const FileId named = id_of(sb);
    if (claim_of(named) != state().claims.end()) {
      if (id) *id = named;
      return kOk;
    }
    int fd = -1;
    if (const Unit* u = exclusive_unit(sb)) {
      // A second descriptor of the unit's open file keeps its lock when the
      // unit is closed.
      fd = ::fcntl(u->fd, F_DUPFD_CLOEXEC, 0);
      if (fd < 0) return open_errno(errno);
    } else {
      fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;
      if (fd < 0) return open_errno(errno);
      const detail::Taken taken = detail::take(path, fd);
      if (taken == detail::Taken::Other) return kLockedAgainstWriting;
      if (taken == detail::Taken::Moved) continue;
    }
    state().claims.push_back({fd, named});
    if (id) *id = named;
    return kOk;
  }
  return kLockedAgainstWriting;
}

void release_claim(const FileId& id) {
  const auto held = claim_of(id);
  if (held == state().claims.end()) return;
  ::close(held->fd);
  state().claims.erase(held);
}

bool held_elsewhere(std::string_view file) {
  const std::string path(trim(file));
  struct stat sb {};
  if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode))
    return false;
  // What this process holds itself would refuse the trial lock below.
  if (claim_of(id_of(sb)) != state().claims.end()) return false;
  if (exclusive_unit(sb)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = detail::lock_held(fd);
  ::close(fd);
  return held;
}

void release_claims() {
  for (const Claim& c : state().claims) ::close(c.fd);
  state().claims.clear();
}

bool is_open(std::int32_t unit) {
  const Unit* u = lookup(unit);
  return u && (u->connected || u->stream);
}

std::int32_t write_failure(std::int32_t unit) {
  const Unit* u = lookup(unit);
  return u ? u->failed : kOk;
}

std::int32_t put_in_place(const std::string& temp, const std::string& name, bool backup) {
  // The backup first, whole under a name of its own, then over the older
  // backup; the older file keeps its name meanwhile. A command-input file
  // is neither kept aside nor replaced by a backup.
  const std::string bak = name + ".bak";
  std::string second;
  if (backup && !is_read_only(name) && !is_read_only(bak) && second_name(name, bak, second)) {
    sys::kill_point("replace-backup-made");
    // Where the backup already is a name of that file, the rename does
    // nothing and the second name would stay behind.
    struct stat sb {};
    if (::rename(second.c_str(), bak.c_str()) != 0 || ::lstat(second.c_str(), &sb) == 0)
      ::unlink(second.c_str());
  }
  sys::kill_point("replace-final-rename");
  return ::rename(temp.c_str(), name.c_str()) == 0 ? kOk : open_errno(errno);
}

std::int32_t backup_second_name(const std::string& name, std::string& path) {
  if (const int error = sys::fail_point("keep-backup"); error != 0) return open_errno(error);
  errno = 0;
  if (!second_name(name, name + ".bak", path)) return open_errno(errno != 0 ? errno : EIO);
  return kOk;
}

std::int32_t put_backup(const std::string& second, const std::string& name) {
  if (::rename(second.c_str(), (name + ".bak").c_str()) != 0) {
    const int error = errno;
    ::unlink(second.c_str());
    return open_errno(error);
  }
  // Where the backup already was a name of that file, the rename did
  // nothing and the second name stays behind.
  struct stat sb {};
  if (::lstat(second.c_str(), &sb) == 0) ::unlink(second.c_str());
  return kOk;
}

std::int32_t open_status(int error) { return open_errno(error); }
std::int32_t write_status(int error) { return write_errno(error); }

std::int32_t inquire_unit(std::int32_t unit, bool& opened, std::string& name) {
  const Unit* u = lookup(unit);
  if (!u) return kInvalidUnit;
  opened = u->connected || u->stream;
  name = !u->connected ? std::string() : u->final_name.empty() ? u->name : u->final_name;
  return kOk;
}

std::int32_t rename_unit_file(std::int32_t unit, const std::string& name, bool replace) {
  Unit* u = lookup(unit);
  if (!u || !u->connected || u->scratch || !u->final_name.empty()) return kInvalidUnit;
  if (const int error = sys::fail_point("rename-unit"); error != 0) return open_errno(error);
  if (replace ? ::rename(u->name.c_str(), name.c_str()) != 0
              : ::renameat2(AT_FDCWD, u->name.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0) {
    if (replace || (errno != EINVAL && errno != ENOSYS)) return open_errno(errno);
    // A file system without that rename: a second name, which a taken
    // name refuses, then the first goes.
    if (::link(u->name.c_str(), name.c_str()) != 0) return open_errno(errno);
    ::unlink(u->name.c_str());
  }
  u->name = name;
  return kOk;
}

bool names_unpositioned_file(std::string_view name) {
  const std::string_view file = trim(name);
  struct stat sb {};
  return !file.empty() && file.find('\0') == std::string_view::npos &&
         ::stat(std::string(file).c_str(), &sb) == 0 && cannot_be_positioned(sb);
}

std::int32_t inquire_file(std::string_view name, bool& exists, bool& opened, std::int32_t& unit) {
  exists = false;
  opened = false;
  unit = -1;
  const std::string_view file = trim(name);
  if (file.empty() || file.find('\0') != std::string_view::npos) return kOk;
  struct stat sb {};
  if (::stat(std::string(file).c_str(), &sb) != 0) return kOk;
  exists = true;
  unit = unit_of_file(sb.st_dev, sb.st_ino, nullptr);
  opened = unit >= 0;
  return kOk;
}

std::int32_t rewind(std::int32_t unit) {
  Unit* u = nullptr;
  if (const std::int32_t st = active(unit, u)) return st;
  if (u->direct) return kMixedAccess;
  if (u->stream) return kOk;
  // What was read from a pipe is gone.
  if (u->piped) return u->pos == 0 ? kOk : kBackspaceError;
  const std::int32_t st = end_write(*u);
  u->pos = 0;
  u->at_eof = false;
  u->inside_record = false;
  return st;
}

std::int32_t seek(std::int32_t unit, std::int64_t offset) {
  Unit* u = nullptr;
  if (const std::int32_t st = active(unit, u)) return st;
  if (u->direct) return kMixedAccess;
  if (u->in_order() || offset < 0) return kBackspaceError;
  const std::int32_t st = end_write(*u);
  u->pos = static_cast<off_t>(offset);
  u->at_eof = false;
  u->inside_record = false;
  return st;
}

std::int32_t count_records(std::int32_t unit, std::int32_t& before, std::int32_t& after) {
  before = 0;
  after = 0;
  Unit* u = nullptr;
  if (const std::int32_t st = sequential_unit(unit, true, u)) return st;
  if (u->in_order()) return kBackspaceError;
  if (const std::int32_t st = end_write(*u)) return st;
  // Records are counted where they begin: at the start of the file and
  // after each newline that something follows. So a record read in part
  // (cut short) lies before the position, and an unended last one read
  // whole does too.
  std::array<char, 65536> chunk;
  off_t off = 0;
  char last = '\n';
  for (;;) {
    const ssize_t r = ::pread(u->fd, chunk.data(), chunk.size(), off);
    if (r < 0) return kReadError;
    if (r == 0) break;
    for (ssize_t i = 0; i < r; ++i) {
      if (last == '\n') ++(off + i < u->pos ? before : after);
      last = chunk[static_cast<std::size_t>(i)];
    }
    off += r;
  }
  return kOk;
}

std::int32_t records_read(std::int32_t unit, std::int64_t& records, bool& at_end) {
  records = 0;
  at_end = false;
  Unit* u = nullptr;
  if (const std::int32_t st = active(unit, u)) return st;
  records = u->records;
  at_end = u->at_eof;
  return kOk;
}

std::int32_t backspace(std::int32_t unit) {
  Unit* u = nullptr;
  if (const std::int32_t st = active(unit, u)) return st;
  if (u->direct) return kMixedAccess;
  if (u->in_order()) return kBackspaceError;
  if (const std::int32_t st = end_write(*u)) return st;
  // A record whose read stopped inside it is the one backspaced over.
  u->inside_record = false;
  if (u->at_eof) {
    // After the end was met the unit stands behind the last record.
    u->at_eof = false;
    return kOk;
  }
  if (u->pos == 0) return kOk;
  if (!u->formatted) {
    unsigned char m[4];
    if (::pread(u->fd, m, 4, u->pos - 4) != 4) return kBadUnformattedFile;
    const std::uint32_t len = m[0] | (m[1] << 8) | (m[2] << 16) | (static_cast<std::uint32_t>(m[3]) << 24);
    const off_t start = u->pos - 8 - static_cast<off_t>(len);
    if (len > 0x7fffffffU || start < 0) return kBadUnformattedFile;
    u->pos = start;
    return kOk;
  }
  // The record before ends with the newline at pos - 1 (or, for a last
  // record without one, at pos); its start follows the newline before it.
  char last = 0;
  if (::pread(u->fd, &last, 1, u->pos - 1) != 1) return kBackspaceError;
  off_t end = last == '\n' ? u->pos - 1 : u->pos;
  char buf[4096];
  while (end > 0) {
    const off_t from = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
    const auto n = static_cast<std::size_t>(end - from);
    if (read_at(*u, buf, n, from) != static_cast<ssize_t>(n)) return kBackspaceError;
    for (std::size_t k = n; k > 0; --k) {
      if (buf[k - 1] == '\n') {
        u->pos = from + static_cast<off_t>(k);
        return kOk;
      }
    }
    end = from;
  }
  u->pos = 0;
  return kOk;
}

std::int32_t endfile(std::int32_t unit) {
  Unit* u = nullptr;
  if (const std::int32_t st = active(unit, u)) return st;
  if (u->direct) return kMixedAccess;
  if (u->stream) return kOk;
  if (!u->writable) return kWriteToReadonly;
  if (const std::int32_t st = end_write(*u)) return st;
  u->unsynced = true;
  if (::ftruncate(u->fd, u->pos) != 0) return kEndfileError;
  u->rlen = 0;
  u->at_eof = true;
  return kOk;
}

namespace {

void flush_units(bool held_too) {
  for (Unit& u : state().units) {
    if (!u.writing || (u.held && !held_too)) continue;
    if (const std::int32_t st = flush_write(u); st != kOk && u.unheard == kOk) u.unheard = st;
  }
}

}  // namespace

void flush_all() {
  flush_console();
  flush_units(true);
}

void flush_unheld() { flush_units(false); }

std::int32_t hold(std::int32_t unit) {
  Unit* u = lookup(unit);
  if (!u) return kInvalidUnit;
  if (!u->connected) return kNotOpen;
  u->held = true;
  u->write_through = false;
  return kOk;
}

std::int32_t flush(std::int32_t unit) {
  Unit* u = nullptr;
  if (active(unit, u) != kOk || !u->writing) return kOk;
  return flush_write(*u);
}

std::int32_t sync(std::int32_t unit) {
  Unit* u = nullptr;
  if (const std::int32_t st = active(unit, u)) return st;
  if (u->stream) return kOk;
  if (u->writing) {
    if (const std::int32_t st = flush_write(*u)) return st;
  }
  // Nothing changed since the last sync that succeeded: it still holds,
  // and an fdatasync of a clean file may still wait on a device flush.
  if (!u->unsynced) return kOk;
  ++state().syncs;
  while (::fdatasync(u->fd) != 0) {
    if (errno != EINTR) return write_errno(errno);
  }
  u->unsynced = false;
  return kOk;
}

std::int64_t sync_count() { return state().syncs; }

std::int32_t file_length(std::int32_t unit, std::int64_t& bytes) {
  Unit* u = nullptr;
  bytes = 0;
  if (const std::int32_t st = active(unit, u)) return st;
  struct stat sb {};
  if (::fstat(u->fd, &sb) != 0) return kReadError;
  bytes = sb.st_size;
  if (u->writing) bytes = std::max<std::int64_t>(bytes, u->wstart + static_cast<off_t>(u->wbuf.size()));
  return kOk;
}

std::int32_t truncate_direct(std::int32_t unit, std::int32_t records) {
  Unit* u = nullptr;
  if (const std::int32_t st = active(unit, u)) return st;
  if (!u->direct) return kMixedAccess;
  if (!u->writable) return kWriteToReadonly;
  if (records < 0) return kRecordOutsideRange;
  u->unsynced = true;
  if (::ftruncate(u->fd, static_cast<off_t>(records) * u->recl) != 0) return write_errno(errno);
  return kOk;
}

void exit_all(std::int32_t code) {
  flush_console();
  auto& units = state().units;
  for (std::size_t k = kFirstUnit; k < units.size(); ++k) close(static_cast<std::int32_t>(k));
  const ProcessExit fn = state().exit_fn;
  if (fn) {
    fn(code);
    return;
  }
  std::exit(code);
}

void set_process_exit(ProcessExit fn) { state().exit_fn = fn; }

std::int32_t write_record(std::int32_t unit, std::string_view text) {
  Unit* u = nullptr;
  if (const std::int32_t st = sequential_unit(unit, true, u)) return st;
  return write_line(*u, text);
}

std::int32_t write_prompt(std::int32_t unit, std::string_view text) {
  Unit* u = nullptr;
  if (const std::int32_t st = sequential_unit(unit, true, u)) return st;
  if (const std::int32_t st = begin_write(*u)) return st;
  if (u->stream) return write_stream(u->fd, text, {});
  if (const std::int32_t st = put_bytes(*u, text, {})) return st;
  return flush_write(*u);
}

std::int32_t write_console(std::string_view text, bool end_line) {
  return write_stream(STDOUT_FILENO, text, end_line ? std::string_view("\n") : std::string_view());
}

void begin_console_batch() {
  ConsoleBatch& c = state().console;
  if (c.depth++ == 0) c.collect = ::isatty(STDOUT_FILENO) == 0;
}

void end_console_batch() {
  ConsoleBatch& c = state().console;
  if (c.depth == 0 || --c.depth > 0) return;
  flush_console();
}

void flush_console() {
  const std::int32_t st = flush_console_batch();
  ConsoleBatch& c = state().console;
  if (st != kOk && c.unheard == kOk) c.unheard = st;
}

bool console_is_interactive() { return ::isatty(STDIN_FILENO) == 1; }

std::string read_console_line(std::size_t longest) {
  std::string line;
  char c = 0;
  bool longer = false;
  while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    if (line.size() < longest)
      line += c;
    else
      longer = true;
  }
  // What was not kept might have made it another answer.
  if (longer) line.clear();
  return line;
}

InterruptibleReads::InterruptibleReads(int signal, bool (*stop)()) : InterruptibleReads({signal}, stop) {}

InterruptibleReads::InterruptibleReads(std::initializer_list<int> signals, bool (*stop)())
    : previous_signals_(read_interruption().signals), previous_stop_(read_interruption().stop) {
  ReadInterruption now{{}, stop};
  std::size_t n = 0;
  for (const int signal : signals) {
    if (n == now.signals.size()) break;
    now.signals[n++] = signal;
    // The signal breaks into a read that found input and then lost it (the
    // terminal drops a line begun when the interrupt key is typed).
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && (action.sa_flags & SA_RESTART) != 0) {
      const int flags = action.sa_flags;
      action.sa_flags &= ~SA_RESTART;
      if (::sigaction(signal, &action, nullptr) == 0) restarted_[restarted_count_++] = {signal, flags};
    }
  }
  read_interruption() = now;
}

InterruptibleReads::~InterruptibleReads() {
  read_interruption() = {previous_signals_, previous_stop_};
  for (std::size_t k = 0; k < restarted_count_; ++k) {
    struct sigaction action {};
    if (::sigaction(restarted_[k].signal, nullptr, &action) != 0) continue;
    action.sa_flags = restarted_[k].flags;
    ::sigaction(restarted_[k].signal, &action, nullptr);
  }
}

std::int64_t write_position(std::int32_t unit) {
  Unit* u = nullptr;
  if (active(unit, u) != kOk) return -1;
  return u->writing ? u->wstart + static_cast<off_t>(u->wbuf.size()) : u->pos;
}

bool read_would_wait(std::int32_t unit) {
  // A line begun in the buffer waits for its rest as much as a new one.
  return record_may_wait(unit) && nothing_ready(state().units[static_cast<std::size_t>(unit)].fd);
}

bool can_wait(std::int32_t unit) {
  Unit* u = nullptr;
  if (active(unit, u) != kOk || !u->in_order() || !u->readable) return false;
  // Standard input is read in order whatever it is: from a file it never
  // waits.
  struct stat sb {};
  return ::fstat(u->fd, &sb) != 0 || !S_ISREG(sb.st_mode);
}

void set_wait_hook(void (*hook)()) { state().wait_hook = hook; }

void before_wait() {
  State& s = state();
  if (s.wait_hook == nullptr || s.in_wait_hook) return;
  // Also when the hook ends the run by an exception (tests of the exit).
  struct Inside {
    bool& flag;
    explicit Inside(bool& f) : flag(f) { flag = true; }
    ~Inside() { flag = false; }
  } inside(s.in_wait_hook);
  s.wait_hook();
}

bool record_may_wait(std::int32_t unit) {
  Unit* u = nullptr;
  if (active(unit, u) != kOk || !u->in_order() || !u->readable) return false;
  if (u->pos < u->rstart || u->pos >= u->rstart + static_cast<off_t>(u->rlen)) return true;
  const char* from = u->rbuf.data() + (u->pos - u->rstart);
  const std::size_t left = static_cast<std::size_t>(u->rstart + static_cast<off_t>(u->rlen) - u->pos);
  return std::memchr(from, '\n', left) == nullptr;
}

std::int32_t read_record(std::int32_t unit, std::string& line, std::size_t limit, LongRecord rest) {
  Unit* u = nullptr;
  if (const std::int32_t st = sequential_unit(unit, true, u)) return st;
  return read_line(*u, line, limit, rest);
}

std::int32_t read_record_view(std::int32_t unit, std::string_view& line, std::int64_t& start) {
  Unit* u = nullptr;
  if (const std::int32_t st = sequential_unit(unit, true, u)) return st;
  // The next record begins behind the rest of one cut short.
  if (u->inside_record) {
    if (const std::int32_t st = pass_over_record(*u)) return st;
  }
  start = u->pos;
  // A record that lies whole in the read buffer is viewed there.
  if (u->readable && !u->writing && u->pos >= u->rstart &&
      u->pos < u->rstart + static_cast<off_t>(u->rlen)) {
    const char* start = u->rbuf.data() + (u->pos - u->rstart);
    const auto avail = static_cast<std::size_t>(u->rstart + static_cast<off_t>(u->rlen) - u->pos);
    if (const auto* nl = static_cast<const char*>(std::memchr(start, '\n', avail))) {
      std::size_t n = static_cast<std::size_t>(nl - start);
      u->pos += static_cast<off_t>(n + 1);
      ++u->records;
      u->at_eof = false;
      if (n > 0 && start[n - 1] == '\r') --n;
      line = std::string_view(start, n);
      return kOk;
    }
  }
  static std::string whole;
  const std::int32_t st = read_line(*u, whole);
  line = whole;
  return st;
}

std::int32_t write(std::int32_t unit, std::string_view format, std::span<const Item> items) {
  Unit* u = nullptr;
  std::int32_t st = sequential_unit(unit, true, u);
  const detail::Format* f = st == kOk ? parsed(format, st) : nullptr;
  if (!f) return st;
  UnitSink sink(*u);
  return detail::write_items(*f, items, sink);
}

std::int32_t write(std::int32_t unit, std::string_view format, std::initializer_list<Item> items) {
  return write(unit, format, std::span<const Item>(items.begin(), items.size()));
}

std::int32_t read(std::int32_t unit, std::string_view format, std::span<const OutItem> items) {
  Unit* u = nullptr;
  std::int32_t st = sequential_unit(unit, true, u);
  const detail::Format* f = st == kOk ? parsed(format, st) : nullptr;
  if (!f) return st;
  UnitSource source(*u);
  return detail::read_items(*f, items, source);
}

std::int32_t read(std::int32_t unit, std::string_view format, std::initializer_list<OutItem> items) {
  return read(unit, format, std::span<const OutItem>(items.begin(), items.size()));
}

namespace {

class InternalSink final : public detail::RecordSink {
 public:
  explicit InternalSink(std::size_t length) : length_(length) {}
  std::int32_t put(std::string_view record) override {
    if (done_ || record.size() > length_) return kRecordOverflow;
    text_.assign(record);
    done_ = true;
    return kOk;
  }
  std::string text_;

 private:
  std::size_t length_;
  bool done_ = false;
};

class JoiningSink final : public detail::RecordSink {
 public:
  std::int32_t put(std::string_view record) override {
    if (records_++ > 0) text_.push_back('\n');
    text_.append(record);
    return kOk;
  }
  std::string text_;

 private:
  int records_ = 0;
};

class InternalSource final : public detail::RecordSource {
 public:
  explicit InternalSource(std::string_view text) : text_(text) {}
  std::int32_t get(std::string& record) override {
    if (used_) return kEndOfFile;
    used_ = true;
    record.assign(text_);
    return kOk;
  }

 private:
  std::string_view text_;
  bool used_ = false;
};

}  // namespace

std::int32_t write_internal(std::string& text, std::string_view format, std::span<const Item> items) {
  std::int32_t st = kOk;
  const detail::Format* f = parsed(format, st);
  if (!f) return st;
  InternalSink sink(text.size());
  if ((st = detail::write_items(*f, items, sink)) != kOk) return st;
  const std::size_t len = text.size();
  text.assign(sink.text_);
  text.resize(len, ' ');
  return kOk;
}

std::int32_t write_internal(std::string& text, std::string_view format, std::initializer_list<Item> items) {
  return write_internal(text, format, std::span<const Item>(items.begin(), items.size()));
}

std::string format(std::string_view format, std::span<const Item> items, std::int32_t* status) {
  std::int32_t st = kOk;
  const detail::Format* f = parsed(format, st);
  JoiningSink sink;
  if (f) st = detail::write_items(*f, items, sink);
  if (status) *status = st;
  return sink.text_;
}

std::string format(std::string_view format, std::initializer_list<Item> items, std::int32_t* status) {
  return fio::format(format, std::span<const Item>(items.begin(), items.size()), status);
}

std::int32_t read_internal(std::string_view text, std::string_view format, std::span<const OutItem> items) {
  std::int32_t st = kOk;
  const detail::Format* f = parsed(format, st);
  if (!f) return st;
  InternalSource source(text);
  return detail::read_items(*f, items, source);
}

std::int32_t read_internal(std::string_view text, std::string_view format, std::initializer_list<OutItem> items) {
  return read_internal(text, format, std::span<const OutItem>(items.begin(), items.size()));
}

std::int32_t write_unformatted(std::int32_t unit, std::span<const std::byte> data) {
  Unit* u = nullptr;
  if (const std::int32_t st = sequential_unit(unit, false, u)) return st;
  if (u->stream) return kInconsistentRecordType;
  if (data.size() > 0x7fffffffU) return kWriteError;
  if (const std::int32_t st = begin_write(*u)) return st;
  const auto n = static_cast<std::uint32_t>(data.size());
  const char m[4] = {static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                     static_cast<char>((n >> 16) & 0xff), static_cast<char>((n >> 24) & 0xff)};
  const std::string_view marker(m, 4);
  if (const std::int32_t st = put_bytes(*u, marker, {reinterpret_cast<const char*>(data.data()), data.size()}))
    return st;
  return put_bytes(*u, marker, {});
}

std::int32_t read_unformatted(std::int32_t unit, std::span<std::byte> out, std::size_t* record_length) {
  Unit* u = nullptr;
  if (const std::int32_t st = sequential_unit(unit, false, u)) return st;
  if (u->stream) return kInconsistentRecordType;
  if (!u->readable) return kNotOpenForReading;
  if (const std::int32_t st = end_write(*u)) return st;
  unsigned char m[4];
  const off_t start = u->pos;
  ssize_t got = take(*u, reinterpret_cast<char*>(m), 4);
  if (got < 0) return kReadError;
  if (got == 0) {
    u->at_eof = true;
    return kEndOfFile;
  }
  const auto len_of = [](const unsigned char* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  };
  const std::uint32_t len = len_of(m);
  if (got != 4 || len > 0x7fffffffU) {
    u->pos = start;
    return kBadUnformattedFile;
  }
  const std::size_t n = std::min<std::size_t>(len, out.size());
  got = take(*u, reinterpret_cast<char*>(out.data()), n);
  if (got < 0) return kReadError;
  if (static_cast<std::size_t>(got) != n) {
    u->pos = start;
    return kBadUnformattedFile;
  }
  skip_bytes(*u, len - n);
  unsigned char t[4];
  if (take(*u, reinterpret_cast<char*>(t), 4) != 4 || len_of(t) != len) {
    u->pos = start;
    return kBadUnformattedFile;
  }
  if (record_length) *record_length = len;
  return len < out.size() ? kTooMuchData : kOk;
}

namespace {

std::int32_t direct_unit(std::int32_t unit, std::int32_t record, Unit*& u, off_t& offset) {
  if (const std::int32_t st = active(unit, u)) return st;
  if (!u->direct) return kMixedAccess;
  if (record < 1) return kRecordOutsideRange;
  offset = static_cast<off_t>(record - 1) * u->recl;
  return kOk;
}

const std::array<char, kBufferSize> kZeros{};

}  // namespace

std::int32_t write_direct(std::int32_t unit, std::int32_t record, std::span<const std::byte> data) {
  Unit* u = nullptr;
  off_t off = 0;
  if (const std::int32_t st = direct_unit(unit, record, u, off)) return st;
  if (!u->writable) return kWriteToReadonly;
  const auto recl = static_cast<std::size_t>(u->recl);
  if (data.size() > recl) return kRecordOverflow;
  u->unsynced = true;
  if (data.size() == recl) return write_at(u->fd, reinterpret_cast<const char*>(data.data()), recl, off);
  if (const std::int32_t st = write_at(u->fd, reinterpret_cast<const char*>(data.data()), data.size(), off))
    return st;
  // The rest of the record is zeros, so that a later read finds it whole.
  off += static_cast<off_t>(data.size());
  for (std::size_t left = recl - data.size(); left > 0;) {
    const std::size_t k = std::min(left, kZeros.size());
    if (const std::int32_t st = write_at(u->fd, kZeros.data(), k, off)) return st;
    off += static_cast<off_t>(k);
    left -= k;
  }
  return kOk;
}

std::int32_t read_direct(std::int32_t unit, std::int32_t record, std::span<std::byte> out) {
  Unit* u = nullptr;
  off_t off = 0;
  if (const std::int32_t st = direct_unit(unit, record, u, off)) return st;
  if (!u->readable) return kNotOpenForReading;
  if (out.size() > static_cast<std::size_t>(u->recl)) return kTooMuchData;
  auto* p = reinterpret_cast<char*>(out.data());
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t r = ::pread(u->fd, p + got, out.size() - got, off + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return kReadError;
    }
    if (r == 0) return kNonExistentRecord;
    got += static_cast<std::size_t>(r);
  }
  return kOk;
}

std::int32_t claim_direct(std::int32_t unit, std::int32_t record) {
  Unit* u = nullptr;
  off_t off = 0;
  if (const std::int32_t st = direct_unit(unit, record, u, off)) return st;
  if (!u->writable) return kWriteToReadonly;
  u->unsynced = true;
  while (::fallocate(u->fd, 0, off, u->recl) != 0) {
    if (errno == EINTR) continue;
    // A file system without room reservation: the record is written.
    if (errno == EOPNOTSUPP || errno == ENOSYS) return write_direct(unit, record, {});
    return write_errno(errno);
  }
  return kOk;
}

DateTime now() {
  const Clock c = state().clock;
  return c ? c() : system_now();
}

void set_clock(Clock clock) { state().clock = clock; }

void date_and_time(std::string& date, std::string& time) {
  const DateTime t = now();
  char d[32];
  char h[32];
  std::snprintf(d, sizeof d, "%04d%02d%02d", static_cast<int>(t.year), static_cast<int>(t.month),
                static_cast<int>(t.day));
  std::snprintf(h, sizeof h, "%02d%02d%02d.%03d", static_cast<int>(t.hour), static_cast<int>(t.minute),
                static_cast<int>(t.second), static_cast<int>(t.millisecond));
  date = d;
  time = h;
}

double cpu_time() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void reset() {
  state().console = ConsoleBatch{};
  auto& units = state().units;
  for (std::size_t k = kFirstUnit; k < units.size(); ++k) close(static_cast<std::int32_t>(k));
  release_claims();
  state().exit_fn = nullptr;
  state().clock = nullptr;
  state().wait_hook = nullptr;
}

}  // namespace blm::fio
