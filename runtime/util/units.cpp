// Files by unit: the general open with its status words, backup of a file
// that a new one replaces, journal header and trailer, direct access,
// closes and the rename with backup.
//
// Backup invariant: before a "NEW" or "PRINT" open (and a direct-access
// "NEW" open) an existing NAME becomes NAME.bak, replacing an older backup,
// so at most one backup generation exists and the open that follows never
// meets the old file: a move that fails stops the open with its reason.
#include "runtime/util/units.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/fio/fio.h"
#include "platform/fio/rawfile.h"
#include "platform/fio/read_only.h"
#include "platform/sys/sys.h"
#include "runtime/host/host.h"
#include "runtime/util/batch.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::size_t kFullNameLength = 255;

// The full name of prefix, name and extension into FULL; false when it is
// longer than its field. Cut to the field it would name another file, one
// that would be read, or written while the named one stays as it was: the
// open is refused instead, as the rename with backup refuses such a name.
bool full_name(std::string_view prefix, std::string_view name, std::string_view extension,
               std::string& full) {
  if (pad::trimmed(prefix).size() + pad::trimmed(name).size() + pad::trimmed(extension).size() >
      kFullNameLength) {
    full.clear();
    return false;
  }
  full.assign(kFullNameLength, ' ');
  BLDFNM(prefix, name, extension, full);
  full = std::string(pad::trimmed(full));
  return true;
}

// FULL -> FULL.bak, an older backup removed first; a missing FULL is left
// alone. A move that failed gives the system's reason: the new file's open
// would only find the old one still in its way ("FILE ALREADY EXISTS").
std::int32_t back_up(const std::string& full) {
  if (full.empty()) return fio::kOk;
  // A command-input file is neither moved aside nor replaced by a backup.
  if (fio::is_read_only(full) || fio::is_read_only(full + ".bak")) return fio::kDuplicateFile;
  std::int32_t status = 0;
  RENBAK(full, full + ".bak", status);
  // RENBAK gives -1 for a failed rename, whose errno it leaves. A file
  // gone meanwhile is no failure: the name is free.
  if (status == -1 && errno != ENOENT) return fio::open_status(errno);
  return fio::kOk;
}

// Form text -> form word and record length ("FORMATTED=132" style).
void split_form(std::string_view form_text, std::string& form, std::int32_t& recl) {
  form = pad::fitted(form_text, 20);
  recl = 0;
  const auto k = form_text.find('=');
  if (k == std::string_view::npos) return;
  if (k < form.size()) {
    const std::string digits(pad::trimmed(std::string_view(form).substr(k + 1, 4)));
    const auto first = digits.find_first_not_of(' ');
    std::int32_t v = 0;
    if (first != std::string::npos) {
      const auto r = std::from_chars(digits.data() + first, digits.data() + digits.size(), v);
      if (r.ec == std::errc() && r.ptr == digits.data() + digits.size()) recl = v;
    }
    form.replace(k, form.size() - k, form.size() - k, ' ');
  }
}

// The form and record length of an open from the form text FORM; SPEC's
// form views HOLDER.
void form_of(std::string_view form, fio::OpenSpec& spec, std::string& holder) {
  std::int32_t recl = 0;
  split_form(form, holder, recl);
  if (pad::same(holder, "IEEE-UNFORMATTED")) holder = "UNFORMATTED";
  holder = std::string(pad::trimmed(holder));
  spec.form = holder;
  spec.recl = recl > 0 ? recl : 0;
}

void journal_lines(std::int32_t unit, std::string_view label) {
  std::string date(11, ' '), time(8, ' ');
  DATTXT(date);
  TIMTXT(time);
  fio::write(unit, "(A,A,2X,A)", {"%%"});
  fio::write(unit, "(A,A,2X,A)", {label, date, time});
  fio::write(unit, "(A,A,2X,A)", {"%%"});
}

std::vector<std::int32_t> as_words(std::string_view s) {
  return std::vector<std::int32_t>(s.begin(), s.end());
}

}  // namespace

void BLDFNM(std::string_view prefix, std::string_view name, std::string_view extension,
            std::string& full) {
  const std::size_t n = full.size();
  full.assign(n, ' ');
  const auto p = pad::trimmed(prefix), nm = pad::trimmed(name), ext = pad::trimmed(extension);
  pad::put_at(full, 1, p);
  if (p.size() < n && !nm.empty()) pad::put_at(full, static_cast<std::int64_t>(p.size()) + 1, nm);
  if (p.size() + nm.size() < n && !ext.empty())
    pad::put_at(full, static_cast<std::int64_t>(p.size() + nm.size()) + 1, ext);
}

namespace {

void (*g_stepped_aside)(const std::string&) = nullptr;

// FULL backed up for the NEW open of an exclusive unit: the file that
// steps aside is held meanwhile, so that one another process has open is
// neither moved nor replaced (STATUS kLockedAgainstWriting, false). ID:
// the claim to drop once the new file is open.
bool back_up_held(const std::string& full, fio::FileId& id, std::int32_t& status) {
  status = fio::claim(full, &id);
  if (status == fio::kLockedAgainstWriting) return false;
  status = back_up(full);
  if (status == fio::kOk) return true;
  fio::release_claim(id);
  return false;
}

void open_sequential(std::int32_t unit, std::string_view prefix, std::string_view name,
                     std::string_view extension, std::string_view status_word, std::string_view form,
                     bool exclusive, std::int32_t& status) {
  std::string full;
  if (!full_name(prefix, name, extension, full) && !pad::same(status_word, "SCRATCH")) {
    status = fio::kFileNameError;
    return;
  }
  std::string form_trim;
  fio::OpenSpec spec;
  spec.file = full;
  spec.exclusive = exclusive;
  fio::FileId replaced;
  form_of(form, spec, form_trim);
  const std::string word(pad::trimmed(status_word.substr(0, 10)));
  bool append = false;
  if (pad::same(status_word, "OLD")) {
    spec.status = "OLD";
  } else if (pad::same(status_word, "READ")) {
    spec.status = "OLD";
    spec.action = "READ";
  } else if (pad::same(status_word, "APPEND")) {
    spec.status = "OLD";
    spec.position = "APPEND";
    append = true;
    // A log this run goes on writing: one it may only read is refused
    // here, with the system's reason, rather than at its first line.
    if (exclusive) spec.action = "READWRITE";
  } else if (pad::same(status_word, "NEW") || pad::same(status_word, "PRINT")) {
    if (!exclusive)
      status = back_up(full);
    else
      back_up_held(full, replaced, status);
    if (status != fio::kOk) return;
    if (exclusive) sys::kill_point("moved-aside:" + full);
    if (g_stepped_aside != nullptr) g_stepped_aside(full);
    spec.status = "NEW";
  } else if (pad::same(status_word, "SCRATCH")) {
    spec.status = "SCRATCH";
    spec.file = "";
    spec.exclusive = false;
  } else if (pad::same(status_word, "UNKNOWN")) {
    spec.status = "UNKNOWN";
  } else {
    // No file is opened for a word outside the table; say so.
    status = fio::kKeywordValueError;
    return;
  }
  status = fio::open(unit, spec);
  fio::release_claim(replaced);
  if (status == fio::kOk && !append) fio::rewind(unit);
}

}  // namespace

void OPNFIL(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::string_view form,
            std::int32_t& status) {
  open_sequential(unit, prefix, name, extension, status_word, form, false, status);
}

void OPNOLD(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::string_view form,
            std::int32_t& status) {
  OPNFIL(unit, prefix, name, extension, status_word.substr(0, 10), form, status);
}

void OPNPRT(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t& status) {
  const std::string_view word = pad::same(status_word, "NEW") ? "PRINT" : status_word.substr(0, 10);
  OPNFIL(unit, prefix, name, extension, word, "FORMATTED", status);
}

void set_stepped_aside_hook(void (*hook)(const std::string& full)) { g_stepped_aside = hook; }

void open_held_print(std::int32_t unit, const std::string& full, std::int32_t& status) {
  open_sequential(unit, "", full, "", "PRINT", "FORMATTED", true, status);
}

void OPNJNL(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t& status) {
  // A log this run writes is its alone; a command file it only reads is not.
  const bool log = pad::same(status_word, "APPEND") || pad::same(status_word, "NEW");
  open_sequential(unit, prefix, name, extension, status_word, "FORMATTED", log, status);
  if (status == fio::kOk && log) journal_lines(unit, "%% OPENED DATE: ");
}

void OPNDIR(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t recl,
            std::int32_t& status) {
  status = 0;
  OPNDAF(unit, prefix, name, extension, status_word, recl, "UNFORMATTED", status);
}

void OPNRD(std::int32_t unit, std::string_view prefix, std::string_view name,
           std::string_view extension, std::string_view form, std::int32_t& status) {
  OPNFIL(unit, prefix, name, extension, "READ", form, status);
}

void OPNDAF(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t recl,
            std::string_view form, std::int32_t& status) {
  std::string full;
  const bool fits = full_name(prefix, name, extension, full);
  const std::string form_word(pad::trimmed(form));
  const std::string word(pad::trimmed(status_word));
  if (!fits && word != "SCRATCH") {
    status = fio::kFileNameError;
    return;
  }
  fio::OpenSpec spec;
  spec.access = "DIRECT";
  spec.form = form_word;
  spec.status = word;
  const std::int64_t bytes = form_word == "UNFORMATTED" ? std::int64_t{4} * recl : recl;
  spec.recl = bytes > 0 && bytes <= INT32_MAX ? static_cast<std::int32_t>(bytes) : 0;
  // A direct-access file is worked on in place: one that may only be read
  // is refused here, at its opening, not at its first save.
  spec.action = "READWRITE";
  // ... and by one run at a time.
  fio::FileId replaced;
  if (word != "SCRATCH") {
    spec.exclusive = true;
    if (word == "NEW" && !back_up_held(full, replaced, status)) return;
    if (word == "NEW") sys::kill_point("moved-aside:" + full);
    spec.file = full;
  }
  status = fio::open(unit, spec);
  fio::release_claim(replaced);
}

void open_staged(std::int32_t unit, std::string_view prefix, std::string_view name,
                 std::string_view extension, std::string_view form, std::int32_t& status,
                 bool append) {
  std::string full;
  if (!full_name(prefix, name, extension, full)) {
    status = fio::kFileNameError;
    return;
  }
  std::string form_trim;
  fio::OpenSpec spec;
  spec.file = full;
  spec.status = append ? "OLD" : "REPLACE";
  spec.position = append ? "APPEND" : "ASIS";
  spec.action = "WRITE";
  spec.staged = true;
  form_of(form, spec, form_trim);
  status = fio::open(unit, spec);
}

void close_staged(std::int32_t unit, bool keep, std::int32_t& status, bool backup) {
  if (!keep) {
    status = fio::close(unit, fio::Disposition::Delete);
    return;
  }
  // The close puts the whole new file in place in one rename, the older
  // one kept by then as .bak (fio::put_in_place): the name never goes
  // missing.
  status = fio::close(unit, backup ? fio::Disposition::KeepWithBackup : fio::Disposition::Keep);
}

void CLSUNT(std::int32_t unit, std::int32_t& status) { status = fio::close(unit); }
void CLSIFL(std::int32_t unit, std::int32_t& status) { CLSUNT(unit, status); }
void CLSPRT(std::int32_t unit, std::int32_t& status) { CLSUNT(unit, status); }
void CLSUNA(std::int32_t unit, std::int32_t& status) { CLSUNT(unit, status); }
void CLSUNB(std::int32_t unit, std::int32_t& status) { status = fio::close(unit); }

void CLSIFV(std::int32_t unit, std::int32_t& status) {
  if (unit >= 0) CLSUNB(unit, status);
}

void CLSJNL(std::int32_t unit, std::int32_t& status) {
  const bool trailer = status == -1;
  if (trailer) {
    journal_lines(unit, "%% CLOSED DATE: ");
    fio::endfile(unit);
  }
  // Closing lines that did not reach the file (the disk filled up with
  // them) fail the close, also when what wrote them out was not the close.
  const std::int32_t failed = trailer ? fio::write_failure(unit) : fio::kOk;
  status = fio::close(unit);
  if (status == fio::kOk) status = failed;
}

void WRIIDH(std::int32_t unit, std::string_view name, std::string_view version,
            std::string_view date, std::int32_t& status) {
  std::array<std::string, 4> lines;
  lines.fill(std::string(72, ' '));
  BLDIDB(name, version, date, 4, lines);
  for (std::size_t i = 1; i < 4; ++i) {
    const auto len = std::max<std::size_t>(static_cast<std::size_t>(LENTRM(lines[i])), 9);
    status = fio::write_record(unit, "%% " + lines[i].substr(8, len - 8));
    if (status != fio::kOk) return;
  }
  status = fio::write_record(unit, "%%");
}

void RENBAK(std::string_view old_name, std::string_view new_name, std::int32_t& status) {
  const auto old_trim = pad::trimmed(old_name), new_trim = pad::trimmed(new_name);
  if (old_trim.size() > kFullNameLength || new_trim.size() > kFullNameLength) {
    status = -2;
    return;
  }
  // A command-input file is neither moved nor replaced.
  if (fio::is_read_only(old_trim) || fio::is_read_only(new_trim)) {
    errno = EEXIST;
    status = -1;
    return;
  }
  const auto o = as_words(old_trim), n = as_words(new_trim);
  RenameReplace(o, static_cast<std::int32_t>(o.size()), n, static_cast<std::int32_t>(n.size()), status);
}

void FILHOK(std::string_view, std::string_view, std::string_view, std::string_view) {}

}  // namespace blm
