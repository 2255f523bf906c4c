// Opening a model file at the put/get level, and the two control-value
// arrays in its header record.
//
// A model file of this layer is recognised by the first instance of the
// header type 1020 in its main directory, whose format word is 830903. The
// owner and version in the header are handed back; whether the caller may
// work on the file is the caller's decision.
#include "modeldb/putget/internal.h"
#include "modeldb/putget/modelfile.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

using pg::kNone;
using pg::Rec;

// The format words of this layer's files are the dates of their formats
// (yymmdd): a date before this one is the format of an older version.
// Another word where the format word stands, like a file without the
// header, is damage or a file of another kind, and said so.
bool older_format(std::int32_t word) {
  if (word <= 0 || word >= kPgFormatWord) return false;
  const std::int32_t month = word / 100 % 100, day = word % 100;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Refuses the file (status -2000) whose format word is WORD, or which has
// no header at all (HEADER false).
void not_a_model_file(bool header, std::int32_t word, std::int32_t& status) {
  if (!header) {
    SPGMSG(-117);
  } else {
    SPGMSG(older_format(word) ? -114 : -118);
    MSGINT(word);
  }
  MSGUSE(-1);
  status = kPgNotModelFile;
}

// The first header record of the main directory (which must be current).
std::int32_t header_record() { return GPTNXT(kTypeFileHeader, 1); }

// The integer slots of the header that hold the file's token (high, low):
// the engine writes them, no routine of this layer.
constexpr std::int32_t kTokenSlot = 99;

// Tells the engine where the file's token stands in the header record REC
// and what it holds; a file made with fewer slots has no room for one.
void note_token(std::int32_t unit, const Rec& rec, std::int32_t slots) {
  const AdminLayout& a = putget_state().admin;
  if (slots < kTokenSlot + 1 || rec.len < a.hdr_ints + kTokenSlot + 1) return;
  const std::int32_t high = a.hdr_ints + kTokenSlot - 1;
  const std::uint64_t token = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(rec.i(high))) << 32) |
                              static_cast<std::uint32_t>(rec.i(high + 1));
  note_file_token(unit, token, rec.off + high, rec.off + high + 1);
}

// Slot access shared by GDBVDT and PDBVDT: WRITE false reads.
void slot_access(bool write, std::int32_t& ivalue, std::int32_t ixiarr, float& rvalue,
                 std::int32_t ixrarr, std::int32_t& status, std::string_view routine) {
  const PutGetState& s = putget_state();
  const AdminLayout& a = s.admin;
  status = pg::enter_main(routine);
  if (status != 0) return;
  const std::int32_t hdr = header_record();
  if (hdr == kNone) pg::damaged(-14, routine);
  const Rec rec(kTypeFileHeader, hdr);
  // A slot beyond the layout's is the caller's mistake; one the layout has
  // and the file does not, the file's.
  if (ixiarr > 0) {
    if (ixiarr > s.ni_slots) pg::illegal("IXIARR", ixiarr, routine);
    if (ixiarr > rec.i(a.hdr_ni)) pg::damaged_value("IXIARR", ixiarr, routine);
    const std::int32_t f = a.hdr_ints + ixiarr - 1;
    if (write)
      rec.set(f, ivalue);
    else
      ivalue = rec.i(f);
  }
  if (ixrarr > 0) {
    const std::int32_t ni = rec.i(a.hdr_ni);
    if (ixrarr > s.nr_slots) pg::illegal("IXRARR", ixrarr, routine);
    if (ixrarr > rec.i(a.hdr_nr) || ni < 0 || ni > rec.len) pg::damaged_value("IXRARR", ixrarr, routine);
    // The real slots follow the integer slots the file was made with.
    const std::int32_t f = a.hdr_reals - s.ni_slots + ni + (ixrarr - 1) * s.r;
    if (write)
      rec.setr(f, rvalue);
    else
      rvalue = rec.r(f);
  }
  status = pg::leave_main(routine);
}

}  // namespace

void NPGFIL(std::int32_t unit, std::int32_t backup, std::int32_t newflag, std::string& owner,
            std::int32_t& version, std::int32_t& status) {
  PutGetState& s = putget_state();
  const AdminLayout& a = s.admin;
  s.unit = unit;
  s.backup = backup;
  s.se_directory = s.se_record = s.se_third = -1;
  s.se_type = s.se_instance = -1;
  s.aux_directory = s.aux_admin = -1;
  s.current_dir = -1;
  s.checked_dirs.clear();
  pg::forget_caches();
  pg::reset_open_sets();
  status = 0;

  if (newflag != 0) {
    NITFIL(unit, backup, status);
    if (status != 0) return PGSTAT(status, "NPGFIL");
    const std::int32_t main = NEWDIR(unit, backup, 1, status);
    if (status != 0) return PGSTAT(status, "NPGFIL");
    if (main != 1) pg::fatal(-104, "NPGFIL", {main});
    if ((status = pg::enter_main("NPGFIL")) != 0) return;
    constexpr std::int32_t kAdmin[][2] = {{kTypeFileHeader, 0},
                                          {kTypeAuxiliary, 1},
                                          {kTypeSuperElement, 1},
                                          {kTypeActualSuperElement, 1}};
    for (const auto& t : kAdmin) {
      NEWTYP(t[0], 1, 1, 1, 0, 0, t[1], 0, status);
      if (status != 0) return PGSTAT(status, "NPGFIL");
    }
    const std::int32_t hdr = pg::create(kTypeFileHeader, a.hdr_length, status, "NPGFIL");
    if (status != 0) return;
    {
      const Rec rec(kTypeFileHeader, hdr);
      rec.set(a.hdr_format, kPgFormatWord);
      rec.set(a.hdr_version, s.version);
      PUCHVA(rec.off, a.hdr_owner, rec.len, s.program, 20);
      rec.set(a.hdr_ni, s.ni_slots);
      rec.set(a.hdr_nr, s.nr_slots);
      // None yet: the first save point gives it one.
      note_token(unit, rec, s.ni_slots);
    }
    const std::int32_t root =
        pg::create(kTypeActualSuperElement, a.asu_length, status, "NPGFIL");
    if (status != 0) return;
    {
      const Rec rec(kTypeActualSuperElement, root);
      rec.set(a.asu_back, kNone);
      rec.set(a.asu_first, kNone);
      rec.set(a.asu_next, kNone);
      rec.set(a.asu_type, 0);
      rec.set(a.asu_instance, 1);
      rec.set(a.asu_position, 0);
      rec.set(a.asu_height, 1);
      rec.set(a.asu_value, 0);
      rec.set(a.asu_tag, 0);
    }
    CNGKEY(kTypeActualSuperElement, root, 1, 0);
    fill_text(owner, s.program);
    version = s.version;
    return;
  }

  // A file that is no model file at all (unreadable record 1, no directory
  // there, main directory never made) is refused like one of another
  // format, not treated as a fault of the program.
  std::int32_t value = 0, previous = 0, next = 0;
  CURDIR(unit, backup, 1, value, previous, next, status);
  if (status == -29 || status == -4 || status == -38) return not_a_model_file(false, 0, status);
  if (status != 0) return PGSTAT(status, "NPGFIL");
  s.current_dir = 1;
  std::int32_t absent = 1, keys = 0, split = 0;
  bool f0 = false, f1 = false, f2 = false, f3 = false;
  ATTTYP(kTypeFileHeader, absent, f0, f1, f2, f3, keys, split);
  if (absent == 0) {
    // The administrative types as they were made: a type entry that says
    // otherwise is damage (NEWTYP checking them reports it).
    constexpr std::int32_t kAdmin[][2] = {{kTypeFileHeader, 0},
                                          {kTypeAuxiliary, 1},
                                          {kTypeSuperElement, 1},
                                          {kTypeActualSuperElement, 1}};
    for (const auto& t : kAdmin) {
      NEWTYP(t[0], 0, 1, 1, 0, 0, t[1], 0, status);
      if (status != 0) return PGSTAT(status, "NPGFIL");
    }
  }
  const std::int32_t hdr = absent != 0 ? kNone : header_record();
  if (hdr == kNone) return not_a_model_file(false, 0, status);
  const Rec rec(kTypeFileHeader, hdr);
  const std::int32_t format = rec.i(a.hdr_format);
  version = rec.i(a.hdr_version);
  std::string name(20, ' ');
  rec.getc(a.hdr_owner, name, 20);
  fill_text(owner, name);
  if (format != kPgFormatWord) return not_a_model_file(true, format, status);
  // A file of this layer: before anything of it is used, the words that
  // are walked and the header's slot counts must agree.
  check_file_records(unit, "NPGFIL");
  check_directory_types("NPGFIL");
  // The header's length is what its two slot counts make it.
  const Rec again(kTypeFileHeader, hdr);
  const std::int32_t ni = again.i(a.hdr_ni), nr = again.i(a.hdr_nr);
  const std::int64_t fixed = a.hdr_length - s.ni_slots - static_cast<std::int64_t>(s.nr_slots) * s.r;
  if (ni < 0 || nr < 0 || again.len != fixed + ni + static_cast<std::int64_t>(nr) * s.r)
    pg::damaged_mismatch("NI", ni, "NR", nr, "NPGFIL");
  note_token(unit, again, ni);
  s.checked_dirs.push_back(1);
}

void GDBVDT(std::int32_t& ivalue, std::int32_t ixiarr, float& rvalue, std::int32_t ixrarr,
            std::int32_t& status) {
  slot_access(false, ivalue, ixiarr, rvalue, ixrarr, status, "GDBVDT");
}

void PDBVDT(std::int32_t ivalue, std::int32_t ixiarr, float rvalue, std::int32_t ixrarr,
            std::int32_t& status) {
  slot_access(true, ivalue, ixiarr, rvalue, ixrarr, status, "PDBVDT");
}

}  // namespace blm
