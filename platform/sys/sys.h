// Thin layer over the POSIX host: environment, profile (ini) files, the
// machine's identity, starting processes without a shell, and the file
// operations of the host services done with the file-system library.
//
// Nothing here ever hands a name to a command interpreter. Every routine
// reports failure by its result; none of them throws for an I/O error.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blm::sys {

// ---- Environment and profile files -----------------------------------------

// Value of environment variable NAME; none when unset.
std::optional<std::string> env(const std::string& name);

// Folders searched, in order, for a profile file named without a folder:
// $KUVRA_INI_DIR, the user's config folder ($XDG_CONFIG_HOME when absolute,
// else $HOME/.config), the current folder. Unset settings are left out.
std::vector<std::filesystem::path> profile_dirs();

// The profile file FILE: taken as it is when it names a folder, otherwise
// the first of profile_dirs() that holds it; none when not found.
std::optional<std::filesystem::path> find_profile(std::string_view file);

// Value of KEY in [SECTION] of the profile text at PATH. Section and key
// names are compared without regard to case and without surrounding blanks;
// lines starting with ";" or "#" are comments; blanks around the value and
// one pair of enclosing quotes are dropped. The first occurrence counts.
std::optional<std::string> profile_value(const std::filesystem::path& path,
                                         std::string_view section, std::string_view key);

// ---- The machine -----------------------------------------------------------

std::optional<std::string> host_name();
// The name of the effective user (password database, then $USER/$LOGNAME).
std::optional<std::string> user_name();
// A processor type number: 8664 x86-64, 386/486/586 for the 32-bit x86
// families, 2200 IA-64, 0 for anything else.
std::int32_t processor_type();

struct OsRelease {
  std::string system;  // e.g. Linux
  unsigned major = 0, minor = 0, patch = 0;
};
OsRelease os_release();

using MacAddress = std::array<std::uint8_t, 6>;
// One entry per network adapter other than loopback, in the system's order;
// none for an adapter without a six-byte hardware address.
std::vector<std::optional<MacAddress>> adapter_addresses();

// The adapter number of ADAPTERS: for each adapter in turn, one that has an
// address a0..a5 gives ((a3*256 + a2)*256 + a5)*256 + a4 masked to 31 bits,
// one without gives 0; the last adapter decides. When that is 0 and some
// adapter had an address, the result is minus the first adapter's number.
std::int32_t adapter_number(const std::vector<std::optional<MacAddress>>& adapters);

// ---- Processes ---------------------------------------------------------------

// Splits a command-line text into words at white space; double quotes group
// words (and are dropped), "" stands for an empty word.
std::vector<std::string> split_words(std::string_view text);

// Starts PROGRAM (a path; no search, no shell) with ARGV (argv[0] included),
// sharing the standard streams. 0 and the process id, or an errno value.
int spawn(const std::string& program, const std::vector<std::string>& argv, pid_t& pid);

// Waits for PID: its exit code, 128 + the signal that ended it, or -1.
int wait_exit(pid_t pid);

// Collects PID when it has ended; true when it has (or is unknown).
bool reap_if_ended(pid_t pid);

// ---- Signals -----------------------------------------------------------------

// A write beyond the file-size limit (ulimit -f) fails with EFBIG, for its
// writer to report, instead of ending the process with SIGXFSZ. The signal
// is caught by a handler that does nothing rather than ignored, so that a
// program this one starts gets the default disposition again.
void catch_file_size_signal();

// Test seam between the steps of a file's replacement: when $BLM_KILL_AT
// names STEP ("STEP" or "STEP#N" for its Nth passage in the run), the
// process kills itself there with SIGKILL, leaving exactly what a kill at
// that moment leaves. Unset, it costs one lookup of the environment.
void kill_point(std::string_view step);
// The same for a signal from outside: when $BLM_SIGNAL_AT names STEP, the
// process sends itself there the signal numbered $BLM_SIGNAL (SIGTERM when
// unset), whose handler runs before this returns.
void signal_point(std::string_view step);
// The same for a failing system call: when $BLM_FAIL_AT names STEP, the
// error the step is to fail with there (EIO), else 0.
int fail_point(std::string_view step);

// ---- Files -------------------------------------------------------------------

// PATH exists and allows reading / writing as asked.
bool can_access(const std::string& path, bool read, bool write);
bool is_regular_file(const std::string& path);
bool is_directory(const std::string& path);
bool exists(const std::string& path);

// Directory-search match: "*" any run of characters, "?" one character.
// "*.*" matches every name.
bool pattern_match(std::string_view pattern, std::string_view name);

struct DirEntry {
  std::string name;
  bool directory = false;
};
// Entries of DIR (empty: the current folder) whose names match PATTERN,
// without "." and "..", in name order. Folders are listed but marked.
std::vector<DirEntry> search(const std::string& dir, std::string_view pattern);

// Copies FROM over TO. True on success.
bool copy_file(const std::string& from, const std::string& to);

// Writes the content of each file of FROM, in turn, into a new file TO
// through a private temporary file beside it that replaces TO only once it
// is complete; TO keeps its permissions. A missing TO among FROM counts as
// empty. True on success; on failure TO is as it was.
bool join_files(const std::vector<std::string>& from, const std::string& to);

// Renames FROM to TO; with REPLACE false an existing TO makes it fail.
// The replacement is atomic: a failed rename leaves TO as it was.
bool rename(const std::string& from, const std::string& to, bool replace);

bool remove_file(const std::string& path);
// Removes DIR with everything in it, links not followed. Entries that
// cannot be removed are passed over. True when DIR is gone.
bool remove_tree(const std::filesystem::path& dir);

bool make_dir(const std::string& path);
std::optional<std::string> current_dir();
bool change_dir(const std::string& path);

// Writes TEXT into a new file PATH (replacing one), with mode 0755 when
// EXECUTABLE. True on success.
bool write_text_file(const std::string& path, std::string_view text, bool executable);

}  // namespace blm::sys
