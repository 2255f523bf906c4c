// Routine registry, calls by name, identification texts and the conversion
// between blank-padded texts and NUL-terminated strings.
//
// The registry is a list in registration order; entries are never removed,
// and a name registered again keeps its place with the new address.
#include "runtime/callif/callif.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <list>
#include <vector>

#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

// Routines are registered under a name, found again by name or address, and called through that
// name with a check of their signature. The functions fall in two groups over one registry: one
// takes strings that may be null and returns its status, the other takes blank-padded texts, trims
// them with BlankToNulStr() and mostly reports through a status argument or the shared last status
// that CALSTS reads and sets. Version texts are fetched by calling a registered identification
// routine. Shell commands are started here too, and those not waited for are remembered until they
// can be reaped. All state is in g_callif.
extern char** environ;

namespace blm {

namespace {

// The registry is a list because lookups hand out pointers to its entries, and these stay valid
// when more routines are registered. last_status is written by the CALRT calls, CALRTN, SYSCMD and
// CALSTS; the CallNamed functions leave it alone.
struct CallifState {
  std::list<RoutineEntry> registry;
  std::int32_t last_status = 0;
  std::int32_t next_version = 0;
  // Commands started without waiting, reaped when they have ended.
  std::vector<pid_t> running;
};
CallifState g_callif;

// For kind-1 entries, names that agree in the first 95 characters are the same name, whatever
// follows.
constexpr std::size_t kCaseBlindLength = 95;

std::string upper95(std::string_view s) {
  std::string out(s.substr(0, kCaseBlindLength));
  std::transform(out.begin(), out.end(), out.begin(), UPCHAR);
  return out;
}

// The routine of NAME if it has signature F; nullptr otherwise.
template <class F>
F routine_of(const RoutineEntry* entry) {
  if (entry == nullptr) return nullptr;
  // The address is a variant, and get_if gives null when it holds another signature. Callers
  // therefore can't tell an unknown name from a routine of the wrong type: both end as status 1.
  const F* fn = std::get_if<F>(&entry->addr);
  return fn != nullptr ? *fn : nullptr;
}

// Calls FN with TEXT in the way of the entry's kind: kind 1 gets the text
// as it is, kind 2 a trimmed copy that is copied back blank-padded.
template <class Call>
std::int32_t call_with_text(const RoutineEntry& entry, std::string& text, Call call) {
  if (entry.kind == 1) {
    call(text);
    return 0;
  }
  if (entry.kind == 2) {
    NulStr copy = BlankToNulStr(text);
    call(*copy);
    // The result is padded or cut to the length the text had before the call. With a text of 5
    // characters, "AB   " reaches the routine as "AB", and an answer "ABCDEFG" comes back as
    // "ABCDE".
    NulStrToBlank(*copy, static_cast<std::int32_t>(text.size()), text);
    return 0;
  }
  // For any other kind the routine is not called and the text stays as it was.
  return 1;
}

// Lookup: byte for byte, and for kind-1 entries also case-blind on the first
// 95 characters. The first match in registration order wins.
RoutineEntry* find_entry(std::string_view name) {
  const std::string folded = upper95(name);
  for (RoutineEntry& e : g_callif.registry) {
    // Both tests are made entry by entry, so an earlier case-blind match beats a later exact one.
    // With kind-2 "abc" registered before kind-1 "ABC", the name "abc" finds the first, while
    // "ABC" and "Abc" find the second.
    if (e.name == name) return &e;
    if (e.kind == 1 && upper95(e.name) == folded) return &e;
  }
  return nullptr;
}

const RoutineEntry* find_blank_padded(std::string_view name) {
  return FindRoutine(BlankToNulStr(name));
}

void reap_ended_commands() {
  std::erase_if(g_callif.running, [](pid_t pid) {
    int status = 0;
    // waitpid with WNOHANG gives 0 while the command still runs, and only then is the pid kept.
    // The pid of an ended command and an error both remove it from the list.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

void reset_callif_state() {
  // Reaping has to come first, because the assignment below empties the list of pids.
  reap_ended_commands();
  g_callif = CallifState{};
}

// ---- NUL-terminated side ------------------------------------------------

NulStr BlankToNulStr(std::string_view text) {
  // An all-blank text becomes a single blank and only an empty text becomes empty, so the two stay
  // distinct. The result is never null.
  const auto l = static_cast<std::size_t>(LENTRM(text));
  if (l == 0) return std::string(text.empty() ? "" : " ");
  return std::string(text.substr(0, l));
}

// Returns 1 when S did not fit and was cut, else 0. A negative LEN counts as 0 and gives an empty
// text.
std::int32_t NulStrToBlank(StrArg s, std::int32_t len, std::string& dest) {
  const auto n = static_cast<std::size_t>(std::max(len, 0));
  dest = fitted_text(s.view(), n);
  return s.view().size() > n ? 1 : 0;
}

StrArray BlankArrToNulStrs(std::int32_t n, std::string_view texts, std::int32_t len) {
  if (n < 1 || len < 1) return {};
  StrArray out;
  const auto l = static_cast<std::size_t>(len);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    // The start is held to the end of TEXTS, since substr throws beyond it; missing elements read
    // as blank. "AB  CD" with N 3 and LEN 4 gives "AB", "CD" and a single blank.
    out.push_back(BlankToNulStr(fitted_text(texts.substr(std::min(i * l, texts.size())), l)));
  }
  return out;
}

std::string NulStrsToBlankArr(std::span<const NulStr> ptrs, std::int32_t n, std::int32_t len) {
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  const auto l = static_cast<std::size_t>(std::max(len, 0));
  std::string out(count * l, ' ');
  for (std::size_t i = 0; i < count && i < ptrs.size(); ++i) {
    // Null pointers and elements beyond the span stay blank. "AB", null and "CDEFG" with LEN 4
    // give "AB", six blanks and "CDEF".
    if (ptrs[i]) out.replace(i * l, l, fitted_text(*ptrs[i], l));
  }
  return out;
}

// Unlike BlankArrToNulStrs(), a blank element becomes null here, not a single blank. PTRS grows
// when it is too short but is never shortened, and elements from N on keep their values.
void BlankArrToNulPtrs(std::string_view texts, StrArray& ptrs, std::int32_t n, std::int32_t len) {
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  const auto l = static_cast<std::size_t>(std::max(len, 0));
  if (ptrs.size() < count) ptrs.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = fitted_text(texts.substr(std::min(i * l, texts.size())), l);
    const auto t = static_cast<std::size_t>(LENTRM(text));
    ptrs[i] = t == 0 ? NulStr() : NulStr(text.substr(0, t));
  }
}

// The text is first cut to LEN and then loses trailing white space, so "AB  CD" with LEN 4 becomes
// "AB". A negative LEN skips the cut.
void TrimNulStr(std::string& buf, std::int32_t len) {
  if (len >= 0 && static_cast<std::size_t>(len) < buf.size()) buf.resize(static_cast<std::size_t>(len));
  while (!buf.empty() && std::string_view(" \t\n\v\f\r").find(buf.back()) != std::string_view::npos) {
    buf.pop_back();
  }
}

std::int32_t NulStrLen(StrArg s) { return static_cast<std::int32_t>(s.view().size()); }

std::int32_t RegisterRoutine(RoutineAddr addr, StrArg name, std::int32_t kind) {
  if (name.view().empty()) return 1;
  // The same lookup as for calls decides what counts as registered. Registering "abc" over a
  // kind-1 "ABC" replaces address and kind, but the entry keeps the spelling "ABC".
  if (RoutineEntry* e = find_entry(name.view())) {
    e->addr = addr;
    e->kind = kind;
    return 0;
  }
  g_callif.registry.push_back(RoutineEntry{std::string(name.view()), kind, addr});
  return 0;
}

const RoutineEntry* FindRoutine(StrArg name) {
  return name ? find_entry(name.view()) : nullptr;
}

RoutineAddr RoutineAddress(StrArg name) {
  const RoutineEntry* e = FindRoutine(name);
  return e != nullptr ? e->addr : RoutineAddr{};
}

std::int32_t RoutineKind(StrArg name) {
  const RoutineEntry* e = FindRoutine(name);
  return e != nullptr ? e->kind : 0;
}

// A routine registered under several names is found as the earliest entry, so its kind and name
// are those of that entry.
const RoutineEntry* FindRoutineByAddr(const RoutineAddr& addr) {
  for (const RoutineEntry& e : g_callif.registry) {
    if (e.addr == addr) return &e;
  }
  return nullptr;
}

std::int32_t RoutineKindOf(const RoutineAddr& addr) {
  const RoutineEntry* e = FindRoutineByAddr(addr);
  return e != nullptr ? e->kind : 0;
}

NulStr RoutineNameOf(const RoutineAddr& addr) {
  const RoutineEntry* e = FindRoutineByAddr(addr);
  if (e == nullptr) return std::nullopt;
  return e->name;
}

// Without a text to pass, the kind of the entry plays no part here.
std::int32_t CallNamed0(StrArg name) {
  const Routine0 fn = routine_of<Routine0>(FindRoutine(name));
  if (fn == nullptr) return 1;
  fn();
  return 0;
}

std::int32_t CallNamed1(StrArg name, std::string& s) {
  const RoutineEntry* e = FindRoutine(name);
  const Routine1 fn = routine_of<Routine1>(e);
  if (fn == nullptr) return 1;
  // The entry can't be null at this point, because routine_of() gives null for a null entry.
  return call_with_text(*e, s, [&](std::string& t) { fn(t); });
}

std::int32_t CallNamed2(StrArg name, std::string& s, std::int32_t& a) {
  const RoutineEntry* e = FindRoutine(name);
  const Routine2 fn = routine_of<Routine2>(e);
  if (fn == nullptr) return 1;
  return call_with_text(*e, s, [&](std::string& t) { fn(t, a); });
}

NulStr GetVersionText(StrArg name, StrArg selector) {
  if (!name || !selector || FindRoutine(name) == nullptr) return std::nullopt;
  // 255 is the length of the longest field GETVRS collects, so no field is cut before the trailing
  // blanks are removed. The call also changes the last status, since GETVRS goes through CALRTN.
  std::string text(255, ' ');
  GETVRS(name.view(), selector.view(), text);
  return std::string(text.substr(0, static_cast<std::size_t>(LENTRM(text))));
}

// ---- blank-padded side --------------------------------------------------

void REGRTN(RoutineAddr addr, std::string_view name, std::int32_t& status) {
  status = RegisterRoutine(addr, BlankToNulStr(name), 1);
}

void ADDVRS(IdentRoutine routine) {
  // The names run VERSION_0, VERSION_1 and so on. The counter moves only after a successful
  // registration, and 20 columns hold the prefix with any counter value.
  const std::string name = "VERSION_" + std::to_string(g_callif.next_version);
  std::int32_t status = 0;
  REGRTN(routine, fitted_text(name, 20), status);
  if (status == 0) ++g_callif.next_version;
}

void RTNADR(std::string_view name, RoutineAddr& addr, std::int32_t& status) {
  const RoutineEntry* e = find_blank_padded(name);
  addr = e != nullptr ? e->addr : RoutineAddr{};
  status = e != nullptr ? 0 : 1;
}

void RTNKND(std::string_view name, std::int32_t& kind) {
  const RoutineEntry* e = find_blank_padded(name);
  kind = e != nullptr ? e->kind : 0;
}

std::int32_t RTNKDA(const RoutineAddr& addr, std::int32_t& kind) {
  kind = RoutineKindOf(addr);
  return kind;
}

void RTNNAM(const RoutineAddr& addr, std::string& text, std::int32_t& status) {
  const RoutineEntry* e = FindRoutineByAddr(addr);
  if (e == nullptr) {
    status = 1;
    return;
  }
  // Status -4 tells the caller that the text is shorter than the name. For an unknown address the
  // status is 1 and the text is left unchanged.
  status = e->name.size() > text.size() ? -4 : 0;
  fill_text(text, e->name);
}

// Mode 1 reads the status and mode 2 sets it; any other mode does nothing.
void CALSTS(std::int32_t mode, std::int32_t& value) {
  if (mode == 1) value = g_callif.last_status;
  if (mode == 2) g_callif.last_status = value;
}

void CALRT0(std::string_view name) {
  const Routine0 fn = routine_of<Routine0>(find_blank_padded(name));
  // The status is set before the call, so a status the routine sets itself through CALSTS remains.
  // The variants with a text store theirs after the call and overwrite it.
  g_callif.last_status = fn != nullptr ? 0 : 1;
  if (fn != nullptr) fn();
}

void CALRT1(std::string_view name, std::string& text) {
  const RoutineEntry* e = find_blank_padded(name);
  const Routine1 fn = routine_of<Routine1>(e);
  g_callif.last_status = fn == nullptr ? 1 : call_with_text(*e, text, [&](std::string& t) { fn(t); });
}

void CALRT2(std::string_view name, std::string& text, std::int32_t& a) {
  const RoutineEntry* e = find_blank_padded(name);
  const Routine2 fn = routine_of<Routine2>(e);
  g_callif.last_status =
      fn == nullptr ? 1 : call_with_text(*e, text, [&](std::string& t) { fn(t, a); });
}

void CALRT3(std::string_view name, std::string& text, std::int32_t& a, std::int32_t& b) {
  const RoutineEntry* e = find_blank_padded(name);
  const Routine3 fn = routine_of<Routine3>(e);
  g_callif.last_status =
      fn == nullptr ? 1 : call_with_text(*e, text, [&](std::string& t) { fn(t, a, b); });
}

void CALRTN(std::string_view name, std::string& t1, std::string& t2, std::string& t3,
            std::string& t4, std::string& t5, std::string& t6) {
  const RoutineEntry* e = find_blank_padded(name);
  const IdentRoutine fn = routine_of<IdentRoutine>(e);
  if (fn == nullptr) {
    // The six texts are blanked at their own lengths, so a failed call leaves no old contents
    // behind.
    for (std::string* t : {&t1, &t2, &t3, &t4, &t5, &t6}) t->assign(t->size(), ' ');
    g_callif.last_status = 1;
    return;
  }
  fn(t1, t2, t3, t4, t5, t6);
  g_callif.last_status = 0;
}

void GETVRS(std::string_view name, std::string_view selector, std::string& text) {
  std::array<std::string, 6> work{std::string(20, ' '), std::string(255, ' '), std::string(20, ' '),
                                  std::string(20, ' '), std::string(100, ' '), std::string(20, ' ')};
  CALRTN(name, work[0], work[1], work[2], work[3], work[4], work[5]);
  static constexpr std::string_view kLetters = "PSVIRD";
  // The position of the letter is the index of the text: V is 2, the version, and D is 5, the
  // date. Only the first character counts and case matters. An empty or unknown selector gives the
  // error text, while an unknown routine name gives blanks.
  const std::size_t field = selector.empty() ? std::string_view::npos : kLetters.find(selector[0]);
  fill_text(text, field == std::string_view::npos ? std::string_view("Error in GETVRS")
                                                  : std::string_view(work[field]));
}

void SYSCMD(std::string_view text) {
  const std::string command(text.substr(0, static_cast<std::size_t>(LENTRM(text))));
  // Any result from 0 up counts as success, including a non-zero exit status of the command. Last
  // status 0 thus says that the command was run, not that it succeeded.
  if (RunCmdLine(command, 0) >= 0) {
    g_callif.last_status = 0;
    return;
  }
  g_callif.last_status = 1;
  MSGPUT("THE COMMAND INTERPRETER COULD NOT BE STARTED FOR:");
  MSGPUT(command);
  MSGUSE(2);
}

// Returns the exit status of the command, or 128 plus the signal number when a signal ended it, so
// signal 9 gives 137. -1 means a null command or a failure to start or wait. With NOWAIT the
// result is 0 as soon as the shell has started.
std::int32_t RunCmdLine(StrArg cmd, std::int32_t nowait, std::int32_t /*unused*/) {
  reap_ended_commands();
  if (!cmd) return -1;
  // What this program has written so far comes before the command's output.
  fio::flush_all();
  const std::string command(cmd.view());
  char sh[] = "sh";
  char dash_c[] = "-c";
  // The argument list wants writable characters, so the command is copied into a vector and its
  // closing NUL added by hand.
  std::vector<char> text(command.begin(), command.end());
  text.push_back('\0');
  char* argv[] = {sh, dash_c, text.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return -1;
  if (nowait != 0) {
    // The pid is kept so that a later call can reap the command; otherwise it would remain a
    // zombie after ending.
    g_callif.running.push_back(pid);
    return 0;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal can interrupt the wait while the command still runs, so only errors other than
    // EINTR give up.
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The texts follow the order of the selector letters in GETVRS: with this routine V yields
// "1.3-03" and D yields "10-FEB-2004".
void INVIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({"INVOKA", " ", "1.3-03", " ", " ", "10-FEB-2004"},
                      tag, description, version, field4, field5, date);
}

}  // namespace blm
