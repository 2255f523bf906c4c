// Test support for real windows: a private X server (Xvfb on a display
// number it picks itself), running the outside tools against it without a
// shell, and reading the window dumps xwd writes.
//
// tools/deps.sh installs Xvfb, xdotool and xwd, so a test that cannot start
// the server fails: the real windows are never left untested unnoticed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"

extern char** environ;

namespace blm::gui::xtest {

inline std::string find_program(const char* name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string p = std::string(dir) + "/" + name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

// Runs PROGRAM with ARGS (environment with DISPLAY set), waits at most
// TIMEOUT (a bound against a hang, far beyond what load makes of a tool's
// run); its exit code, -1 when it could not run or took too long. Its
// standard output goes to OUT when given.
inline int run(const std::string& program, const std::vector<std::string>& args,
               const std::string& display, std::string* out = nullptr, int timeout_ms = 300000) {
  if (program.empty()) return -1;
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env_strings.emplace_back(*e);
  env_strings.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  int pipe_fds[2] = {-1, -1};
  if (::pipe(pipe_fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[0]);
    return -1;
  }
  std::string text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[512];
    const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    ::usleep(5000);
  }
  if (out != nullptr) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A private X server for the life of the object.
class Xvfb {
 public:
  Xvfb() {
    const std::string program = find_program("Xvfb");
    if (program.empty()) return;
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) return;
    std::vector<std::string> args = {program, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
      pid_ = 0;
      ::close(fds[0]);
      return;
    }
    // The server writes its display number once it accepts connections;
    // the bound only ends a hang.
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char c = 0;
      if (::read(fds[0], &c, 1) != 1) break;
      if (c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      stop();
      return;
    }
    display_ = ":" + number;
  }
  ~Xvfb() { stop(); }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }

  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
          ::kill(pid_, SIGKILL);
          ::waitpid(pid_, &status, 0);
          break;
        }
        ::usleep(10000);
      }
    }
    pid_ = 0;
    display_.clear();
  }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// A window dump of xwd (ZPixmap, 24 or 32 bits a pixel) as a bitmap.
inline std::optional<Bitmap> read_xwd(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto word = [&](std::size_t i) -> std::uint32_t {
    const std::size_t o = 4 * i;
    if (o + 4 > d.size()) return 0;
    return (std::uint32_t{d[o]} << 24) | (std::uint32_t{d[o + 1]} << 16) | (std::uint32_t{d[o + 2]} << 8) | d[o + 3];
  };
  if (d.size() < 100 || word(2) != 2) return std::nullopt;
  const std::uint32_t header = word(0), width = word(4), height = word(5), byte_order = word(7);
  const std::uint32_t bpp = word(11), line = word(12);
  const std::uint32_t rmask = word(14), gmask = word(15), bmask = word(16), ncolours = word(19);
  if ((bpp != 32 && bpp != 24) || width == 0 || height == 0 || width > 16384 || height > 16384) return std::nullopt;
  const std::size_t start = header + 12 * static_cast<std::size_t>(ncolours);
  if (start + static_cast<std::size_t>(line) * height > d.size()) return std::nullopt;
  const auto shift = [](std::uint32_t m) {
    int s = 0;
    while (m != 0 && (m & 1) == 0) {
      m >>= 1;
      ++s;
    }
    return s;
  };
  Bitmap b(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  const std::size_t bytes = bpp / 8;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = d.data() + start + static_cast<std::size_t>(y) * line + x * bytes;
      std::uint32_t v = 0;
      for (std::size_t k = 0; k < bytes; ++k) {
        const std::size_t at = byte_order == 0 ? bytes - 1 - k : k;  // 0: least significant first
        v = (v << 8) | p[at];
      }
      b.set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
            rgb((v & rmask) >> shift(rmask), (v & gmask) >> shift(gmask), (v & bmask) >> shift(bmask)));
    }
  return b;
}

}  // namespace blm::gui::xtest
