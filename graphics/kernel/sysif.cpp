// System interface services on the POSIX host.
#include "graphics/kernel/sysif.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

namespace blm {

bool write_bytes(std::int32_t fd, std::string_view bytes) {
  if (fd == 0) fd = 1;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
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
  if (path.empty()) return -1;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? -1 : fd;
}

std::int32_t CloseFileDesc(std::int32_t fd) { return ::close(fd); }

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
