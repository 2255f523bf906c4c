// System interface services on the POSIX host.
//
// Output files: every descriptor OpenOutputFile gave is in the table of
// output files with its two names until finish_output_file takes it out.
// Its file exists only under the temporary name while it is in the table;
// it gets its own name in one rename, and only when every write, the sync
// and the close succeeded. Whatever this process leaves in the table at its
// exit is removed then; what a killed process leaves, the next run removes
// (the temporary names are run files, platform/fio/runfiles.h).
#include "graphics/kernel/sysif.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "graphics/kernel/instr.h"
#include "platform/fio/fio.h"
#include "platform/fio/read_only.h"
#include "platform/fio/runfiles.h"

namespace blm {

namespace {

struct OutputFile {
  std::int32_t fd = -1;
  std::string name;  // the name it is to have
  std::string temp;  // the name it is written under
  std::int32_t failure = 0;
  pid_t owner = 0;  // a forked child must not remove its parent's files
};

std::vector<OutputFile>& output_files() {
  static std::vector<OutputFile> files;
  return files;
}

OutputFile* output_file(std::int32_t fd) {
  auto& files = output_files();
  const auto it = std::find_if(files.begin(), files.end(), [fd](const OutputFile& f) { return f.fd == fd; });
  return it == files.end() ? nullptr : &*it;
}

void remove_unfinished() {
  for (const OutputFile& f : output_files())
    if (f.owner == ::getpid()) ::unlink(f.temp.c_str());
}

}  // namespace

bool write_bytes(std::int32_t fd, std::string_view bytes) {
  if (fd == 0) fd = 1;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (OutputFile* f = output_file(fd); f != nullptr && f->failure == 0)
        f->failure = n < 0 ? fio::write_status(errno) : fio::kWriteError;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::int32_t WriteCharWords(std::int32_t fd, std::span<const std::int32_t> chars) {
  std::int32_t written = 0;
  char piece[80];
  while (static_cast<std::size_t>(written) < chars.size()) {
    const std::size_t n = std::min<std::size_t>(80, chars.size() - written);
    for (std::size_t i = 0; i < n; ++i) piece[i] = static_cast<char>(chars[written + i] & 255);
    if (!write_bytes(fd, std::string_view(piece, n))) break;
    written += static_cast<std::int32_t>(n);
  }
  return written;
}

std::int32_t ReadCharLine(std::int32_t fd, std::span<std::int32_t> chars, std::int32_t max) {
  if (fd == 1) fd = 0;
  const std::size_t room = std::min<std::size_t>(max > 0 ? max : 0, chars.size());
  std::size_t count = 0;
  // One byte at a time, so that what follows the newline stays in the input.
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    if (count < room) chars[count++] = static_cast<signed char>(c);
  }
  return static_cast<std::int32_t>(count);
}

void SleepMillis(std::int32_t ms) {
  const std::int32_t t = ms == 0 ? 1000 : (ms >= 1 && ms <= 10000 ? ms : 10000);
  std::this_thread::sleep_for(std::chrono::milliseconds(t));
}

std::int32_t OpenOutputFile(std::string_view name) {
  const std::string path(name);
  if (path.empty() || path.back() == '/') return -fio::kFileNameError;
  if (fio::is_read_only(path)) return -fio::kDuplicateFile;
  // The table first: it is then destroyed only after the clean-up has run.
  static const bool cleanup = (output_files(), std::atexit(remove_unfinished) == 0);
  (void)cleanup;
  // Under its private name beside NAME (runfiles.h), out of sight of the
  // plot files themselves.
  std::string temp;
  const int fd = fio::make_temporary(path, O_RDWR, temp);
  if (fd < 0) return -fio::open_status(errno);
  output_files().push_back({fd, path, temp, 0, ::getpid()});
  return fd;
}

std::string output_file_temp_name(std::int32_t fd) {
  const OutputFile* f = output_file(fd);
  return f != nullptr ? f->temp : std::string();
}

// Draws the kernel still holds back may be for this file: they are written
// (or fail) before the file's state is told or the file is closed.
std::int32_t output_file_failure(std::int32_t fd) {
  hand_over_pending();
  const OutputFile* f = output_file(fd);
  return f != nullptr ? f->failure : 0;
}

std::int32_t finish_output_file(std::int32_t fd, bool keep) { return finish_output_file(fd, keep, false); }

std::int32_t finish_output_file(std::int32_t fd, bool keep, bool backup) {
  hand_over_pending();
  OutputFile* f = output_file(fd);
  if (f == nullptr) return ::close(fd) == 0 ? 0 : fio::kCloseError;
  std::int32_t status = f->failure;
  if (keep && status == 0) {
    while (::fdatasync(fd) != 0) {
      if (errno == EINTR) continue;
      // A file that cannot be synced (a pipe, a device) has nothing to lose.
      if (errno != EINVAL && errno != EROFS) status = fio::write_status(errno);
      break;
    }
  }
  if (::close(fd) != 0 && status == 0 && errno != EINTR) status = fio::write_status(errno);
  // A command-input file of the run may have taken the name meanwhile.
  if (keep && status == 0 && fio::is_read_only(f->name)) status = fio::kDuplicateFile;
  if (keep && status == 0) status = fio::put_in_place(f->temp, f->name, backup);
  if (!keep || status != 0) ::unlink(f->temp.c_str());
  auto& files = output_files();
  files.erase(files.begin() + (f - files.data()));
  return status;
}

std::int32_t CloseFileDesc(std::int32_t fd) { return finish_output_file(fd, true) == 0 ? 0 : -1; }

void GetDateText(std::int32_t kind, std::string& text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &local);
  const std::string full(buf);  // 24 characters
  if (kind == 3) {
    text.assign(full, 0, 11);
    text.append(full, 20, 4);
  } else if (kind == 4) {
    text = full.substr(11, 8);
  } else if (kind == 5) {
    text = full;
  } else {
    text.clear();
  }
}

void HDRTXT(std::int32_t kind, std::string& text, std::int32_t& length) {
  GetDateText(kind, text);
  if (text.empty()) {
    const std::string_view fixed = kind == 1 ? "KUVRA(GRAX-F)" : "?";
    text.assign(fixed.begin(), fixed.end());
  }
  length = static_cast<std::int32_t>(text.size());
}

}  // namespace blm
