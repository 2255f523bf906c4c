// The files a run only reads, marked once they are chosen and looked up by
// every writer before it opens, moves or replaces a file.
#include "platform/fio/read_only.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace blm::fio {

namespace {

struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const Identity&) const = default;
};

// A file: its identity when it exists, and its absolute, normalised path.
struct Named {
  std::optional<Identity> id;
  std::string path;
};

Named named(std::string_view name) {
  Named n;
  const std::string text(name);
  struct stat sb {};
  if (!text.empty() && ::stat(text.c_str(), &sb) == 0)
    n.id = Identity{static_cast<std::uint64_t>(sb.st_dev), static_cast<std::uint64_t>(sb.st_ino)};
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(text, error);
  n.path = (error ? std::filesystem::path(text) : absolute).lexically_normal().string();
  return n;
}

// Identity when both exist; else the paths, which then tell the same.
bool same(const Named& a, const Named& b) {
  if (a.id && b.id) return *a.id == *b.id;
  return a.path == b.path;
}

// The marked files by their absolute paths: each is looked up anew, so
// that its identity is the one it has when a writer asks.
std::vector<std::string>& marked() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

void keep_read_only(std::string_view path) {
  if (path.empty() || is_read_only(path)) return;
  // A device (/dev/null, a terminal) is written without harm to what it
  // gives, and cannot be moved or replaced.
  struct stat sb {};
  if (::stat(std::string(path).c_str(), &sb) == 0 && S_ISCHR(sb.st_mode)) return;
  marked().push_back(named(path).path);
}

bool is_read_only(std::string_view path) {
  const auto& files = marked();
  if (files.empty() || path.empty()) return false;
  const Named n = named(path);
  return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return same(named(f), n); });
}

bool same_file(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  return same(named(a), named(b));
}

void forget_read_only() { marked().clear(); }

}  // namespace blm::fio
