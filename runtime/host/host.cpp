// Host services over the POSIX layer of platform/sys.
//
// File names are used as given (a backslash in a name is a character of the
// name), while the path-name routines treat both "/" and "\" as separators,
// so paths written either way dissect alike. Nothing here hands a file name
// to a shell; only RunSystem runs a command, which is its job.
#include "runtime/host/host.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/sys/sys.h"
#include "runtime/callif/callif.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

// State that outlives a single call. The setters and RunInMode pass the batch names to
// WriteRunBatch through it, SystemEcho steers RunSystem, and SpawnProgram keeps track of its
// unwaited children.
struct HostState {
  // Folder for batch scripts; when absent or empty the script's name is used as it stands.
  NulStr batch_dir;
  // Name for the next batch script; RunInMode uses it once and clears it.
  NulStr batch_file;
  // Non-zero makes RunSystem print a command before running it.
  std::int32_t echo = 0;
  std::vector<pid_t> started;  // started without waiting, not yet collected
};

HostState& state() {
  static HostState s;
  return s;
}

std::string str(StrArg s) { return std::string(s.view()); }

// Present and not empty. A text of blanks still counts as given.
bool given(StrArg s) { return s && !s.view().empty(); }

bool is_sep(char c) { return c == '/' || c == '\\'; }

// The separator to add behind DIR: a backslash only for a path written
// with backslashes alone.
char sep_for(std::string_view dir) {
  return dir.find('\\') != std::string_view::npos && dir.find('/') == std::string_view::npos ? '\\'
                                                                                             : '/';
}

std::size_t last_sep(std::string_view p) { return p.find_last_of("/\\"); }

// The file-name part's start.
std::size_t name_start(std::string_view p) {
  std::size_t s = last_sep(p);
  return s == std::string_view::npos ? 0 : s + 1;
}

// LENGTH is the room on entry and the number of characters stored on return, one character per
// word. With LENGTH 4, "ALPHA" stores ALPH and returns 4. Words behind the text are left as they
// were.
void fill_words(std::string_view s, std::span<std::int32_t> text, std::int32_t& length) {
  // A negative length would turn into a huge unsigned number, so it is raised to 0 first; the
  // span's size caps the rest.
  const std::size_t room = std::min<std::size_t>(std::max(length, 0), text.size());
  const std::size_t n = std::min(room, s.size());
  // Going through unsigned char keeps bytes above 127 as 128 to 255 instead of negative words.
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<unsigned char>(s[i]);
  length = static_cast<std::int32_t>(n);
}

// The way back from fill_words: the low byte of each word becomes a character. A negative length
// gives an empty string, and one beyond the span is cut to it.
std::string from_words(std::span<const std::int32_t> words, std::int32_t length) {
  const std::size_t n = std::min<std::size_t>(std::max(length, 0), words.size());
  std::string s(n, ' ');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(words[i] & 0xFF);
  return s;
}

bool readable_file(const std::string& path) {
  return sys::is_regular_file(path) && sys::can_access(path, true, false);
}

// Single-quoted for the POSIX shell: nothing inside is interpreted.
std::string shell_quote(std::string_view s) {
  std::string q = "'";
  for (char c : s) {
    // A quote can't be escaped inside single quotes, so the quoted part is closed, an escaped
    // quote added and a new part opened: it's becomes 'it'\''s'.
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// Collects the programs started without waiting that have ended.
void collect_started() {
  // An ended child keeps its process entry until its parent collects it. Numbers of collected
  // children leave the list, so they are not asked about again.
  auto& v = state().started;
  v.erase(std::remove_if(v.begin(), v.end(), [](pid_t p) { return sys::reap_if_ended(p); }),
          v.end());
}

// The files a copy source stands for: the entries its pattern finds, or the
// one file it names.
std::vector<std::string> copy_sources(const std::string& source) {
  // A plain name is returned without a look at the disk; CopyFileCmd checks that it can be read.
  if (source.find_first_of("*?") == std::string::npos) return {source};
  const std::size_t start = name_start(source);
  const std::string dir = source.substr(0, start);
  std::vector<std::string> files;
  for (const auto& e : sys::search(dir, std::string_view(source).substr(start))) {
    if (!e.directory) files.push_back(dir + e.name);
  }
  return files;
}

}  // namespace

void ResetHost() {
  HostState& st = state();
  st.batch_dir.reset();
  st.batch_file.reset();
  st.echo = 0;
  // Forgets the children without waiting for them or ending them.
  st.started.clear();
}

// ---- Suite location and programs ----------------------------------------

NulStr ReadProfile(StrArg section, StrArg key, StrArg file) {
  // Section and key may be empty but not absent, while the file needs a real name.
  if (!section || !key || !given(file)) return std::nullopt;
  auto path = sys::find_profile(file.view());
  if (!path) return std::nullopt;
  auto value = sys::profile_value(*path, section.view(), key.view());
  // The value "notfound" counts as a missing entry.
  if (!value || *value == "notfound") return std::nullopt;
  if (value->size() > 255) value->resize(255);
  return value;
}

NulStr SuiteHome() {
  // Both profiles are read before the loop starts. The first value that is present and not blank
  // wins, so pelimaro.ini goes before kuvra.ini.
  for (auto home : {ReadProfile("General", "PELIMARO_HOME", "pelimaro.ini"),
                    ReadProfile("Kuvra", "KUVRA_HOME", "kuvra.ini")}) {
    if (home && StrIsBlank(*home) == 0) return home;
  }
  return std::nullopt;
}

NulStr SuiteBinDir() {
  NulStr home = SuiteHome();
  if (!home) return std::nullopt;
  // The separators follow the style of the home: one holding a "/" gets "/bin/", any other gets
  // backslashes.
  return *home + (home->find('/') != std::string::npos ? "/bin/" : "\\bin\\");
}

// Looks in the environment first when USE_ENV is non-zero, then in the bin folder. For "Solve" the
// order is KUVRA_Solve, KUVRA_SOLVE, solve.exe, solve.
NulStr SuiteProgramPath(std::int32_t use_env, StrArg program) {
  if (!given(program)) return std::nullopt;
  const std::string name = str(program);
  if (use_env != 0) {
    // Environment names are case-blind where the suite comes from.
    for (const std::string& var : {"KUVRA_" + name, "KUVRA_" + *StrUpperNew(name)}) {
      auto v = sys::env(var);
      // The variable holds the program's full path. One that names no readable file is passed over
      // and the search goes on.
      if (v && readable_file(*v)) return v;
    }
  }
  NulStr bin = SuiteBinDir();
  if (!bin) return std::nullopt;
  const std::string lower = *StrLowerNew(name);
  for (const std::string& candidate : {*bin + lower + ".exe", *bin + lower}) {
    if (readable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

// ---- Starting programs -----------------------------------------------------

std::int32_t SpawnProgram(StrArg path, StrArg args, std::int32_t nowait) {
  // An absent path starts nothing and returns 0, the same value as a program that ended well.
  if (!path) return 0;
  // Done at each start, so ended children from earlier unwaited starts don't pile up.
  collect_started();
  const std::string program = str(path);
  // By convention the first argument is the program itself. The rest are words split from ARGS and
  // handed over without a shell, so a ">" or "*" among them is an ordinary character.
  std::vector<std::string> argv{program};
  if (args) {
    for (auto& w : sys::split_words(args.view())) argv.push_back(std::move(w));
  }
  pid_t pid = 0;
  if (sys::spawn(program, argv, pid) != 0) return -1;
  if (nowait != 0) {
    // Remembered so that collect_started can pick the child up once it has ended; the caller gets
    // the process number at once.
    state().started.push_back(pid);
    return static_cast<std::int32_t>(pid);
  }
  return sys::wait_exit(pid);
}

// TITLE and FLAGS have no effect, and the result of the start is dropped.
void RunProgram(StrArg title, StrArg path, StrArg args, std::int32_t flags, std::int32_t nowait) {
  SpawnProgram(path, args, nowait);
}

// Writes a shell script and returns the command that runs it, the script's path with one blank
// behind it. None when FILE is not given or the script can't be written.
NulStr WriteRunBatch(StrArg file, StrArg dir, StrArg program, StrArg args, StrArg input,
                     StrArg output, StrArg pre, StrArg post) {
  if (!given(file)) return std::nullopt;
  std::string text = "#!/bin/sh\n# Run a program in batch\n#\n";
  // Without the exit, a folder that can't be entered would let the program run, and write its
  // output, in the wrong place.
  if (given(dir)) text += "cd " + shell_quote(dir.view()) + " || exit 1\n";
  // PRE, ARGS and POST go in as shell text, so they may hold several words or operators. Folder,
  // program and redirection names are quoted and stay single words.
  if (given(pre)) text += str(pre) + "\n";
  if (given(program)) text += shell_quote(program.view()) + " ";
  if (given(args)) text += str(args) + " ";
  if (given(input)) text += "< " + shell_quote(input.view()) + " ";
  if (given(output)) text += "> " + shell_quote(output.view()) + " ";
  text += "\n";
  if (given(post)) text += str(post) + "\n";

  // The script goes where the returned command looks for it.
  const NulStr& bdir = state().batch_dir;
  NulStr path = given(bdir) ? JoinPath(bdir, file) : NulStr(str(file));
  if (!path || !sys::write_text_file(*path, text, true)) return std::nullopt;
  return *path + " ";
}

// F runs PRE, PROGRAM and POST one after another and waits for each; B writes them into a script
// and starts it without waiting. Another mode does nothing.
void RunInMode(StrArg program, StrArg args, StrArg input, StrArg output, StrArg dir, StrArg pre,
               StrArg post, char mode) {
  if (mode == 'F' || mode == 'f') {
    // A result other than 0 ends the sequence: PROGRAM doesn't run after a failed PRE, nor POST
    // after a failed PROGRAM. PRE and POST are taken whole as program paths, without arguments.
    if (given(pre) && SpawnProgram(pre, std::nullopt, 0) != 0) return;
    if (SpawnProgram(program, args, 0) != 0) return;
    if (given(post)) SpawnProgram(post, std::nullopt, 0);
  } else if (mode == 'B' || mode == 'b') {
    HostState& st = state();
    NulStr name = st.batch_file ? std::move(st.batch_file) : NulStr("runbatch.bat");
    // A moved-from optional still holds a value, so it must be emptied by hand; otherwise the next
    // batch run would not return to the default name.
    st.batch_file.reset();
    NulStr command = WriteRunBatch(name, dir, program, args, input, output, pre, post);
    if (!command) return;
    while (!command->empty() && command->back() == ' ') command->pop_back();
    // SpawnProgram takes its first argument as a path, blanks included, which is why the blank
    // that WriteRunBatch adds was stripped above.
    SpawnProgram(*command, std::nullopt, 1);
  }
}

void SetBatchDir(NulStr dir) { state().batch_dir = std::move(dir); }

void SetBatchFile(StrArg name) {
  // An absent or blank name brings back the default script name in RunInMode.
  if (!name || StrIsBlank(name) == 1) {
    state().batch_file.reset();
  } else {
    state().batch_file = str(name);
  }
}

std::int32_t HostNoop(const void*, const void*, const void*, const void*) { return 0; }

// ---- Commands and files ---------------------------------------------------

void RunSystem(StrArg command) {
  const HostState& st = state();
  if (!command) {
    if (st.echo != 0) {
      std::fputs("Attempt to pass NULL string to system!\n", stdout);
      std::fflush(stdout);
    }
    return;
  }
  if (st.echo != 0) {
    std::fputs((str(command) + "\n").c_str(), stdout);
    // The command writes from another process. Flushing first puts the echoed line ahead of the
    // command's own output.
    std::fflush(stdout);
  }
  RunCmdLine(command, 0);
}

// Returns 1 when the request was handled: G copies the echo switch into VALUE, P and S set it from
// VALUE. Another name or letter returns 0 and changes nothing.
std::int32_t SystemEcho(char op, StrArg name, std::int32_t& value) {
  if (StrEqualNoCase(name, "SYSTEM") != 1) return 0;
  switch (op) {
    case 'G':
    case 'g':
      value = state().echo;
      return 1;
    case 'P':
    case 'p':
    case 'S':
    case 's':
      state().echo = value;
      return 1;
    default:
      return 0;
  }
}

std::int32_t FileAccess(StrArg path, StrArg mode) {
  if (!given(path)) return 0;
  bool read = false, write = false;
  for (char c : mode.view()) {
    // X is treated as a request to read; letters other than R, X and W are ignored.
    if (c == 'R' || c == 'r' || c == 'X' || c == 'x') read = true;
    if (c == 'W' || c == 'w') write = true;
  }
  return sys::can_access(str(path), read, write) ? 1 : 0;
}

std::int32_t CopyFileCmd(StrArg source, StrArg target) {
  if (!given(target) || !given(source)) return 0;
  const std::string to = str(target);
  const std::vector<std::string> files = copy_sources(str(source));
  if (files.empty()) return 0;
  // Checks the whole list before the first copy, so one unreadable source leaves the target
  // untouched.
  for (const auto& f : files) {
    if (!readable_file(f)) return 0;
  }
  bool ok = true;
  if (sys::is_directory(to)) {
    for (const auto& f : files) {
      // The copy stands before "&& ok" so that it is still made after an earlier one has failed;
      // the other way round, the first failure would stop the rest.
      ok = sys::copy_file(f, *JoinPath(to, PathFile(f))) && ok;
    }
  } else {
    // Several sources into one file are joined, in name order.
    ok = sys::join_files(files, to);
  }
  return ok && sys::exists(to) ? 1 : 0;
}

std::int32_t AppendFile(StrArg source, StrArg target) {
  if (!given(source) || !given(target)) return 0;
  const std::string from = str(source);
  const std::string to = str(target);
  if (!readable_file(from)) return 0;
  // The target comes first in the list, so its old contents stay ahead of the appended ones.
  if (!sys::join_files({to, from}, to)) return 0;
  return sys::can_access(to, false, true) ? 1 : 0;
}

std::int32_t RenameFile(StrArg old_path, StrArg new_path) {
  if (!given(old_path) || !given(new_path)) return 0;
  const std::string from = str(old_path);
  const std::string to = str(new_path);
  if (!sys::exists(from)) return 0;
  // Passes false where RenameReplace passes true to have an existing file replaced.
  return sys::rename(from, to, false) && sys::exists(to) ? 1 : 0;
}

// "data/a.txt" with "b.txt" becomes "data/b.txt". A path without a folder part gives the bare new
// name.
std::int32_t RenameInDir(StrArg path, StrArg name) {
  if (!given(path) || !given(name)) return 0;
  return RenameFile(path, JoinPath(PathDir(path), name));
}

// STATUS is 0 when renamed, 1 when the old file doesn't exist, -1 when the rename fails or the new
// name is empty, and -2 when a length is 256 or more.
void RenameReplace(std::span<const std::int32_t> old_name, std::int32_t old_len,
                   std::span<const std::int32_t> new_name, std::int32_t new_len,
                   std::int32_t& status) {
  if (old_len >= 256 || new_len >= 256) {
    status = -2;
    return;
  }
  const std::string from = from_words(old_name, old_len);
  const std::string to = from_words(new_name, new_len);
  if (from.empty() || !sys::exists(from)) {
    status = 1;
    return;
  }
  // One atomic rename replaces the old file of the new name, so a failure
  // leaves that file in place.
  status = !to.empty() && sys::rename(from, to, true) ? 0 : -1;
}

void DeleteFiles(StrArg pattern) {
  if (!given(pattern)) return;
  const std::string_view p = pattern.view();
  const std::size_t start = name_start(p);
  const std::string dir(p.substr(0, start));
  for (const auto& e : sys::search(dir, p.substr(start))) {
    // Folders that match the pattern are left alone.
    if (!e.directory) sys::remove_file(dir + e.name);
  }
}

void RemoveTree(StrArg name) {
  if (!given(name)) return;
  const fs::path rel(str(name));
  // Absolute names are refused, so the tree is named relative to the current folder.
  if (rel.is_absolute()) return;
  std::error_code ec;
  const fs::path cwd = fs::canonical(fs::current_path(ec), ec);
  // When the current folder can't be resolved, the check below has nothing to compare with, so
  // nothing is removed.
  if (ec) return;
  fs::path target = fs::weakly_canonical(cwd / rel, ec);
  if (ec) return;
  // A path ending in a separator has an empty last part, which would stop the comparison below
  // short of the target's end and hide a match.
  if (target.filename().empty()) target = target.parent_path();
  // Never the current folder or a folder above it.
  auto [t, c] = std::mismatch(target.begin(), target.end(), cwd.begin(), cwd.end());
  // Reaching the target's end means all its parts begin the current folder's path. In /work/job
  // this stops /work/job and /work, but not /work/job/tmp.
  if (t == target.end()) return;
  // A name that is a link is not followed: remove_tree leaves it alone.
  sys::remove_tree(cwd / rel);
}

// NAMES receives bare file names without the folder of the pattern. A search that finds nothing
// still returns 1, with COUNT 0.
std::int32_t ListFiles(StrArg pattern, StrArray& names, std::int32_t& count) {
  names.clear();
  const std::string p = given(pattern) ? str(pattern) : std::string("*.*");
  const std::size_t start = name_start(p);
  for (const auto& e : sys::search(p.substr(0, start), std::string_view(p).substr(start))) {
    if (!e.directory) names.emplace_back(e.name);
  }
  count = static_cast<std::int32_t>(names.size());
  return 1;
}

std::int32_t MakeDir(StrArg parent, StrArg sub, const void*) {
  NulStr path = JoinDir(parent, sub);
  return path && sys::make_dir(*path) ? 1 : 0;
}

NulStr GetCwd() { return sys::current_dir(); }

std::int32_t ChangeDir(StrArg path) {
  if (!given(path)) return 0;
  // The current folder belongs to the whole process, so relative names used afterwards resolve
  // from the new one.
  return sys::change_dir(str(path)) ? 1 : 0;
}

// ---- Path names -----------------------------------------------------------

std::int32_t IsPathSep(char c) { return is_sep(c) ? 1 : 0; }

// Counts from 0, and -1 means no separator; "a/b\c" gives 3.
std::int32_t LastSepPos(StrArg path) {
  const std::size_t s = last_sep(path.view());
  return s == std::string_view::npos ? -1 : static_cast<std::int32_t>(s);
}

std::int32_t ExtDotPos(StrArg path) {
  const std::string_view p = path.view();
  // Starting at the file name keeps dots in folder names out: in "v1.2/a.tar.gz" the dot found is
  // the one at 6, the first in the name.
  const std::size_t d = p.find('.', name_start(p));
  return d == std::string_view::npos ? -1 : static_cast<std::int32_t>(d);
}

NulStr PathDir(StrArg path) {
  const std::string_view p = path.view();
  const std::size_t s = last_sep(p);
  if (!path || s == std::string_view::npos) return std::nullopt;
  // The separator stays on, so a file name can be appended directly.
  return std::string(p.substr(0, s + 1));
}

NulStr PathFile(StrArg path) {
  if (!path) return std::nullopt;
  return std::string(path.view().substr(name_start(path.view())));
}

// Cuts at the first dot, where PathExt begins: "a.tar.gz" gives "a" here and ".tar.gz" there. A
// name starting with a dot has no base.
NulStr PathBase(StrArg path) {
  if (!path) return std::nullopt;
  const std::string_view name = path.view().substr(name_start(path.view()));
  if (!name.empty() && name.front() == '.') return std::nullopt;
  return std::string(name.substr(0, name.find('.')));
}

NulStr PathExt(StrArg path) {
  if (!path) return std::nullopt;
  const std::int32_t d = ExtDotPos(path);
  if (d < 0) return std::nullopt;
  return std::string(path.view().substr(static_cast<std::size_t>(d)));
}

NulStr JoinPath(StrArg dir, StrArg name) {
  if (!dir && !name) return std::nullopt;
  const std::string_view d = dir.view();
  // An empty folder adds no separator, which would turn a relative name into one starting at the
  // root.
  if (d.empty()) return str(name);
  std::string out(d);
  if (!is_sep(d.back())) out += sep_for(d);
  return out + str(name);
}

NulStr JoinDir(StrArg dir, StrArg sub) {
  NulStr out = JoinPath(dir, sub);
  if (!out) return std::nullopt;
  // back() on an empty string is undefined, so the test for empty has to come first.
  if (out->empty() || !is_sep(out->back())) *out += sep_for(*out);
  return out;
}

// ---- Machine texts ---------------------------------------------------------

void GetComputerText(std::span<std::int32_t> text, std::int32_t& length) {
  // A host name that can't be had is reported as a single blank, so LENGTH is 1 if there is room.
  fill_words(sys::host_name().value_or(" "), text, length);
}

void GetProcessorText(std::span<std::int32_t> text, std::int32_t& length) {
  fill_words(std::to_string(sys::processor_type()), text, length);
}

void GetWindowsText(std::span<std::int32_t> text, std::int32_t& length) {
  const sys::OsRelease r = sys::os_release();
  // Release 6.1 with patch 20 of a system called Linux reads "Linux 6.1 [20]".
  const std::string s = r.system.empty()
                            ? std::string(" ")
                            : r.system + " " + std::to_string(r.major) + "." +
                                  std::to_string(r.minor) + " [" + std::to_string(r.patch) + "]";
  fill_words(s, text, length);
}

void GetUserText(std::span<std::int32_t> text, std::int32_t& length) {
  fill_words(sys::user_name().value_or(" "), text, length);
}

// The number comes from the addresses found on this machine; the words passed in are not looked
// at.
void GetAdapterNumber(std::int32_t& number, std::span<const std::int32_t>) {
  number = sys::adapter_number(sys::adapter_addresses());
}

// Reports an empty text: LENGTH becomes 0 and the words are left as they were.
void GetAccountText(std::span<std::int32_t>, std::int32_t& length) { length = 0; }

}  // namespace blm
