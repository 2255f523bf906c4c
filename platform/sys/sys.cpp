// POSIX side of the host services. Two promises hold throughout:
//   1. No name or text is ever handed to a shell: processes start through
//      posix_spawn with an explicit argument vector.
//   2. A file that is replaced (copy, append) is replaced in one rename of a
//      complete private temporary file, so a failure leaves it as it was.
#include "platform/sys/sys.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace blm::sys {
namespace fs = std::filesystem;

namespace {

// Names the six ASCII blanks itself, so the result does not depend on the locale and a char with a
// negative value needs no cast.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text, which must outlive it; text of blanks alone gives
// an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

bool equal_no_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because toupper is undefined for a negative char. Folding goes byte by
    // byte, so it does not reach letters that take several bytes.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Takes the digits off the front of S and leaves the rest there for the caller: "6.8.0" gives 6
// and leaves ".8.0". Without a leading digit the result is 0 and S stays as it was.
unsigned leading_number(std::string_view& s) {
  unsigned n = 0;
  while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
    n = n * 10 + static_cast<unsigned>(s.front() - '0');
    s.remove_prefix(1);
  }
  return n;
}

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Closes early to learn the result, since a write error may show up only here. The member is
  // cleared first, so the destructor does not close the same number again, even after a failure.
  bool close() {
    int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

// One write may take fewer bytes than asked, so the loop goes on from where it stopped. On false,
// part of the data may already be in the file.
bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Copies FROM to the current position of OUT. A failure can leave a part behind; join_files then
// drops its whole temporary file.
bool append_content(int out, const std::string& from) {
  Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return false;
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(in.fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    if (!write_all(out, buf, static_cast<std::size_t>(r))) return false;
  }
}

// Empty on purpose: merely being caught keeps SIGXFSZ from ending the process, and the write that
// passed the limit fails with EFBIG instead.
extern "C" void on_file_size_limit(int) {}

// The umask can be read only by setting it, so it is cleared and put back at once. A umask of 022
// gives 0644.
mode_t default_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// ---- Environment and profile files -----------------------------------------

namespace {

// True when the environment variable VARIABLE names STEP at this, its
// passage counted in COUNTS; VARIABLE may name several, separated by
// commas.
bool step_named(const char* variable, std::string_view step,
                std::vector<std::pair<std::string, long>>& counts) {
  const char* wanted = std::getenv(variable);
  if (wanted == nullptr || *wanted == '\0') return false;
  // The passages at which STEP is to act: "copy#3,copy#5" gives 3 and 5 for copy, and a plain
  // "copy" gives 1.
  std::vector<long> at;
  std::string_view rest(wanted);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::size_t hash = item.find('#');
    if (item.substr(0, hash) != step) continue;
    at.push_back(hash == std::string_view::npos ? 1 : std::atol(std::string(item.substr(hash + 1)).c_str()));
  }
  // A passage is counted only when the variable names the step, so steps that are not asked for
  // take no room in COUNTS.
  if (at.empty()) return false;
  long count = 1;
  auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& p) { return p.first == step; });
  if (it == counts.end())
    counts.emplace_back(std::string(step), 1);
  else
    count = ++it->second;
  return std::find(at.begin(), at.end(), count) != at.end();
}

}  // namespace

// SIGKILL cannot be caught, so no destructor, buffer flush or exit handler runs, as in a sudden
// death. Each of the three point functions keeps its own counts for the life of the process.
void kill_point(std::string_view step) {
  static std::vector<std::pair<std::string, long>> passages;
  if (step_named("BLM_KILL_AT", step, passages)) ::kill(::getpid(), SIGKILL);
}

// Unlike a kill point, this one may meet a handler, after which the program can go on. BLM_SIGNAL
// gives the signal as a number; SIGTERM stands in when it is unset or empty.
void signal_point(std::string_view step) {
  static std::vector<std::pair<std::string, long>> passages;
  if (!step_named("BLM_SIGNAL_AT", step, passages)) return;
  const char* number = std::getenv("BLM_SIGNAL");
  const int signal = number != nullptr && *number != '\0' ? std::atoi(number) : SIGTERM;
  ::kill(::getpid(), signal);
}

// Returns an errno value for the caller to treat as the step's failure, or 0 to go on.
int fail_point(std::string_view step) {
  static std::vector<std::pair<std::string, long>> passages;
  return step_named("BLM_FAIL_AT", step, passages) ? EIO : 0;
}

// An unset variable gives nothing, a set but empty one gives an empty string; the callers here
// that want a real value test for both.
std::optional<std::string> env(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

// The order is the search order, as find_profile takes the first directory that has the file.
std::vector<fs::path> profile_dirs() {
  std::vector<fs::path> dirs;
  if (auto d = env("KUVRA_INI_DIR"); d && !d->empty()) dirs.emplace_back(*d);
  auto xdg = env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset, and .config under HOME takes its place.
  if (xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    dirs.emplace_back(*xdg);
  } else if (auto home = env("HOME"); home && !home->empty()) {
    dirs.emplace_back(fs::path(*home) / ".config");
  }
  dirs.emplace_back(".");
  return dirs;
}

std::optional<fs::path> find_profile(std::string_view file) {
  if (file.empty()) return std::nullopt;
  // A name with a slash or backslash is a path of its own and is not looked for in the profile
  // directories.
  if (file.find_first_of("/\\") != std::string_view::npos) {
    if (is_regular_file(std::string(file))) return fs::path(file);
    return std::nullopt;
  }
  for (const auto& d : profile_dirs()) {
    fs::path p = d / file;
    if (is_regular_file(p.string())) return p;
  }
  return std::nullopt;
}

namespace {

// The longest profile line taken in: no setting comes near it.
constexpr std::size_t kLongestProfileLine = 4096;

// The next line of IN into LINE, without its newline; false at the end. A
// longer line than kLongestProfileLine is read through without being held
// and comes back empty: no setting.
bool next_profile_line(std::istream& in, std::string& line) {
  line.clear();
  // Reading goes straight to the buffer and leaves the stream's state alone, so the end is known
  // from the return value.
  std::streambuf* from = in.rdbuf();
  auto c = from->sbumpc();
  // Only an end before the first character is the end of the file; a last line without a newline
  // is still returned.
  if (c == std::char_traits<char>::eof()) return false;
  bool longer = false;
  for (; c != std::char_traits<char>::eof() && c != '\n'; c = from->sbumpc()) {
    // A line of exactly 4096 characters is kept; one more makes it too long.
    if (line.size() < kLongestProfileLine)
      line += static_cast<char>(c);
    else
      longer = true;
  }
  if (longer) line.clear();
  return true;
}

}  // namespace

// Returns the first match; a section that appears again later is searched too, and keys before the
// first header are passed over. Section and key ignore case and outer blanks, so "[ Main ]"
// followed by "Name = x" answers for main and NAME.
std::optional<std::string> profile_value(const fs::path& path, std::string_view section,
                                         std::string_view key) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  bool in_section = false;
  std::string line;
  while (next_profile_line(in, line)) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') continue;
    if (t.front() == '[') {
      std::size_t close = t.find(']');
      // Without a closing bracket the rest of the line is the name.
      std::string_view name = t.substr(1, close == std::string_view::npos ? t.npos : close - 1);
      in_section = equal_no_case(trim(name), trim(section));
      continue;
    }
    if (!in_section) continue;
    // Splits at the first equals sign, so "a=b=c" gives "b=c". A semicolon after the value stays
    // part of it.
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) continue;
    if (!equal_no_case(trim(t.substr(0, eq)), trim(key))) continue;
    std::string_view v = trim(t.substr(eq + 1));
    // Takes off one matching pair of quotes, which keeps blanks inside them. The length check
    // leaves a lone quote character as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
      v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
  }
  return std::nullopt;
}

// ---- The machine -----------------------------------------------------------

std::optional<std::string> host_name() {
  char buf[256];
  if (::gethostname(buf, sizeof buf) != 0) return std::nullopt;
  // gethostname may leave a name that was cut short without its final zero.
  buf[sizeof buf - 1] = '\0';
  if (buf[0] == '\0') return std::nullopt;
  return std::string(buf);
}

std::optional<std::string> user_name() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may answer -1 for no fixed limit, hence the fallback size.
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_name && found->pw_name[0] != '\0') {
    // pw_name points into buf, so the name must be copied before buf goes.
    return std::string(found->pw_name);
  }
  for (const char* var : {"USER", "LOGNAME"}) {
    if (auto v = env(var); v && !v->empty()) return v;
  }
  return std::nullopt;
}

// The result 0 stands both for a failed uname and for a machine not listed, such as aarch64.
std::int32_t processor_type() {
  utsname u{};
  if (::uname(&u) != 0) return 0;
  std::string_view m = u.machine;
  if (m == "x86_64" || m == "amd64") return 8664;
  if (m == "ia64") return 2200;
  if (m == "i386") return 386;
  if (m == "i486") return 486;
  if (m == "i586" || m == "i686") return 586;
  return 0;
}

// Reads up to three numbers and stops at the first one not followed by a dot: "6.8.0-45-generic"
// gives 6, 8 and 0, while "6.8-rc1" leaves patch at its initial value.
OsRelease os_release() {
  OsRelease r;
  utsname u{};
  if (::uname(&u) != 0) return r;
  r.system = u.sysname;
  std::string_view rel = u.release;
  r.major = leading_number(rel);
  if (!rel.empty() && rel.front() == '.') {
    rel.remove_prefix(1);
    r.minor = leading_number(rel);
  }
  if (!rel.empty() && rel.front() == '.') {
    rel.remove_prefix(1);
    r.patch = leading_number(rel);
  }
  return r;
}

std::vector<std::optional<MacAddress>> adapter_addresses() {
  std::vector<std::optional<MacAddress>> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested first.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
    if (a->ifa_flags & IFF_LOOPBACK) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    if (ll->sll_halen != 6) {
      // An adapter whose address is not six bytes long keeps its place as an empty entry, which
      // adapter_number treats differently from an absent one.
      out.emplace_back(std::nullopt);
      continue;
    }
    MacAddress mac{};
    std::copy_n(ll->sll_addr, 6, mac.begin());
    out.emplace_back(mac);
  }
  ::freeifaddrs(list);
  return out;
}

// The last adapter decides. If it has no address, or its number comes out as 0, the result is the
// first number found, negated; with no address at all it is 0.
std::int32_t adapter_number(const std::vector<std::optional<MacAddress>>& adapters) {
  std::int32_t number = 0;
  std::optional<std::int32_t> first;
  for (const auto& a : adapters) {
    if (!a) {
      number = 0;
      continue;
    }
    const auto& m = *a;
    // Uses the last four bytes in the order 3, 2, 5, 4: 00:11:22:33:44:55 gives 0x33225544.
    // Clearing the top bit below keeps the number from being negative, so negating it cannot
    // overflow.
    std::uint32_t v =
        ((static_cast<std::uint32_t>(m[3]) * 256u + m[2]) * 256u + m[5]) * 256u + m[4];
    number = static_cast<std::int32_t>(v & 0x7FFFFFFFu);
    if (!first) first = number;
  }
  if (number <= 0 && first) number = -*first;
  return number;
}

// ---- Processes ---------------------------------------------------------------

std::vector<std::string> split_words(std::string_view text) {
  // A double quote switches quoting on or off anywhere in a word and is itself dropped: a "b c"d
  // gives the words a and b cd. An empty pair gives an empty word, and an unclosed quote runs to
  // the end of the text.
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    // Without this, blanks at the end would add an empty word.
    if (i == text.size()) break;
    std::string word;
    bool quoted = false;
    while (i < text.size() && (quoted || !is_space(text[i]))) {
      if (text[i] == '"') {
        quoted = !quoted;
      } else {
        word += text[i];
      }
      ++i;
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Returns 0 or an error number, as posix_spawn does, rather than setting errno. PROGRAM is a path
// and is not looked up in PATH; ARGV must include the program's own name as its first entry.
int spawn(const std::string& program, const std::vector<std::string>& argv, pid_t& pid) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The child shares our standard streams: what we have buffered goes first.
  std::fflush(nullptr);
  return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ);
}

// A child ended by a signal gives 128 plus its number, as in a shell: SIGKILL, 9, gives 137. The
// result -1 means that the child could not be waited for.
int wait_exit(pid_t pid) {
  int st = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &st, 0);
    if (r == pid) break;
    if (r < 0 && errno == EINTR) continue;
    return -1;
  }
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return -1;
}

// Looks without blocking. The result is also true when waitpid fails, as for a child already
// reaped, so a caller that polls does not go on for good. The exit status is dropped.
bool reap_if_ended(pid_t pid) {
  int st = 0;
  pid_t r = ::waitpid(pid, &st, WNOHANG);
  return r != 0;
}

// ---- Files -------------------------------------------------------------------

bool can_access(const std::string& path, bool read, bool write) {
  // With neither READ nor WRITE asked for, the test is for existence alone.
  int mode = (read ? R_OK : 0) | (write ? W_OK : 0);
  return ::access(path.c_str(), mode == 0 ? F_OK : mode) == 0;
}

bool is_regular_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Unlike the two tests above, this does not follow links, so a link that points nowhere counts as
// existing.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// "*.*" also takes names without a dot, such as README. Elsewhere a dot is an ordinary character,
// and case counts.
bool pattern_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // Greedy match with one back-up point for the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and tries again: for "a*bc" against "abxbc" it
      // takes nothing, then "b", then "bx", which fits. Earlier stars need no second try, as the
      // last one can take up any slack.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<DirEntry> search(const std::string& dir, std::string_view pattern) {
  std::vector<DirEntry> out;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  // A directory that cannot be opened looks the same to the caller as one without a match.
  if (ec) return out;
  for (const auto& e : it) {
    std::string name = e.path().filename().string();
    if (!pattern_match(pattern, name)) continue;
    std::error_code sec;
    out.push_back({name, e.is_directory(sec)});
  }
  // A directory gives its entries in no particular order, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

bool copy_file(const std::string& from, const std::string& to) { return join_files({from}, to); }

// Writes the sources one after another into the temporary file, then renames it over TO. TO may be
// among its own sources, which is how a file is appended to: it is read in full before it is
// replaced.
bool join_files(const std::vector<std::string>& from, const std::string& to) {
  if (to.empty()) return false;
  // Write through a link to the file it names, as writing in place would.
  fs::path target(to);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::canonical(target, ec);
    // A link that points nowhere has no canonical path, so writing through it is refused.
    if (ec) return false;
    target = real;
  }
  if (is_directory(target.string())) return false;
  bool had_target = is_regular_file(target.string());

  // The temporary file sits beside the target because rename does not work across file systems.
  // For "out.txt" the template is "./.out.txt.XXXXXX".
  fs::path dir = target.parent_path();
  std::string templ =
      (dir.empty() ? fs::path(".") : dir).string() + "/." + target.filename().string() + ".XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable buffer with a final zero.
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  Fd out{::mkstemp(name.data())};
  if (out.fd < 0) return false;
  std::string tmp(name.data());

  bool ok = true;
  for (const auto& f : from) {
    // A target that is not there yet counts as empty when it is its own source.
    if (f == to && !had_target) continue;
    if (!append_content(out.fd, f)) {
      ok = false;
      break;
    }
  }
  if (ok) {
    struct stat st {};
    // mkstemp creates the file for its owner alone, so the mode must be set either way: that of
    // the file replaced, or the default for a new one.
    mode_t mode =
        had_target && ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : default_file_mode();
    ok = ::fchmod(out.fd, mode) == 0;
  }
  // close() stands first so that it runs even after an earlier failure.
  ok = out.close() && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool rename(const std::string& from, const std::string& to, bool replace) {
  if (from.empty() || to.empty()) return false;
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0;
  // The kernel checks and renames in one step, so a file that appears at the last moment is not
  // overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // These two errors mean that the flag is not supported; others, such as EEXIST, are the real
  // answer.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse a replacement itself.
  if (exists(to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// Must run before a write can pass the size limit, as the signal's default action ends the
// process. Afterwards write_all reports such a write as an ordinary failure.
void catch_file_size_signal() {
  struct sigaction action {};
  action.sa_handler = on_file_size_limit;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGXFSZ, &action, nullptr);
}

bool remove_tree(const fs::path& dir) {
  std::error_code ec;
  // The status of the link itself is asked for, so a link to a directory is refused here and, in
  // the loop below, removed without touching what it points to.
  if (!fs::is_directory(fs::symlink_status(dir, ec))) return false;
  fs::directory_iterator it(dir, ec);
  if (!ec) {
    for (const auto& e : it) {
      std::error_code sec;
      if (fs::is_directory(e.symlink_status(sec))) {
        remove_tree(e.path());
      } else {
        fs::remove(e.path(), sec);
      }
    }
  }
  // rmdir refuses a directory that still holds something, so its result also covers the failures
  // ignored in the loop.
  return ::rmdir(dir.c_str()) == 0;
}

// The umask narrows the mode. Parents are not created, and a directory already there gives false.
bool make_dir(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

std::optional<std::string> current_dir() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  if (ec) return std::nullopt;
  return p.string();
}

bool change_dir(const std::string& path) { return ::chdir(path.c_str()) == 0; }

// Writes in place, so unlike join_files a failure can leave the file cut short.
bool write_text_file(const std::string& path, std::string_view text, bool executable) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed by hand so that an error in writing out the last buffer shows in the test that
    // follows.
    out.close();
    if (!out) return false;
  }
  if (executable) {
    mode_t mode = default_file_mode();
    // Shifts each read bit onto its execute bit: 0644 becomes 0755, and 0600 becomes 0700.
    mode |= (mode & 0444) >> 2;  // execute wherever reading is allowed
    if (::chmod(path.c_str(), mode) != 0) return false;
  }
  return true;
}

}  // namespace blm::sys
