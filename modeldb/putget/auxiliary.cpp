// Auxiliary data sets (extra directories named by type-1030 records of the
// main directory) and the read-only auxiliary records.
//
// No routine of this system makes auxiliary data sets or records; a
// directory holds auxiliary records only when it has the data type of the
// auxiliary-record layout, and a directory without it simply has none.
#include "modeldb/putget/internal.h"
#include "modeldb/putget/modelfile.h"

namespace blm {

namespace {

using pg::kNone;

const AuxRecordLayout& A() { return putget_state().aux_record; }

// Only the absent flag counts; the other ATTTYP outputs are discarded. FNDAUX, GNXAUX and NUMAUX
// ask this first, so they never walk or count a type the current directory lacks.
bool has_aux_records() {
  std::int32_t absent = 1, keys = 0, split = 0;
  bool f0 = false, f1 = false, f2 = false, f3 = false;
  ATTTYP(A().type, absent, f0, f1, f2, f3, keys, split);
  return absent == 0;
}

}  // namespace

// The lookup runs in whatever directory is current, so EXSAUX and CURAUX enter the main one first.
// Status is always 0: a miss shows only as a record of kNone.
void GIPAUX(std::int32_t iaux, std::int32_t& record, std::int32_t& status) {
  status = 0;
  std::int32_t pos = 0;
  record = GPTKEY(kTypeAuxiliary, 1, iaux, pos);
}

// If the main directory cannot be entered, exists stays 0 and status tells why, so callers must
// test status before trusting exists.
void EXSAUX(std::int32_t iaux, std::int32_t& exists, std::int32_t& status) {
  exists = 0;
  if ((status = pg::enter_main("EXSAUX")) != 0) return;
  std::int32_t record = kNone;
  GIPAUX(iaux, record, status);
  exists = record != kNone ? 1 : 0;
  status = pg::leave_main("EXSAUX");
}

// An iaux of -1 goes back to the main directory and clears the remembered pair. Any other number
// must exist, or the call ends in fatal error -112.
void CURAUX(std::int32_t iaux, std::int32_t& status) {
  PutGetState& s = putget_state();
  if (iaux == -1) {
    s.aux_directory = s.aux_admin = -1;
    status = pg::enter_main("CURAUX");
    return;
  }
  std::int32_t exists = 0;
  EXSAUX(iaux, exists, status);
  if (status != 0) return;
  if (exists == 0) pg::fatal(-112, "CURAUX", {iaux});
  // EXSAUX has already left the main directory, so it is entered again before the record is looked
  // up and read.
  if ((status = pg::enter_main("CURAUX")) != 0) return;
  std::int32_t record = kNone;
  GIPAUX(iaux, record, status);
  const std::int32_t dir = pg::get_i(kTypeAuxiliary, record, s.admin.aux_directory);
  if ((status = pg::make_current(dir, "CURAUX")) != 0) return;
  // Set only once the switch has succeeded, so a failed one keeps the earlier pair.
  s.aux_directory = dir;
  s.aux_admin = record;
}

// A linear scan starting from dummy instance 1; the first match in storage order wins, and kNone
// means no match.
void FNDAUX(std::int32_t identifier, std::int32_t& record) {
  record = kNone;
  if (!has_aux_records()) return;
  for (std::int32_t p = GPTNXT(A().type, 1); p != kNone; p = GPTNXT(A().type, p)) {
    if (pg::sized(A().type, p, "FNDAUX").i(A().id) == identifier) {
      record = p;
      return;
    }
  }
}

// The argument is both input and output: passing 1 gives the first record, as in FNDAUX.
void GNXAUX(std::int32_t& record) {
  record = has_aux_records() ? GPTNXT(A().type, record) : kNone;
}

void NUMAUX(std::int32_t& n) {
  n = 0;
  if (has_aux_records()) ANTDAT(A().type, n);
}

void GAUXID(std::int32_t record, std::int32_t& identifier) {
  identifier = pg::sized(A().type, record, "GAUXID").i(A().id);
}

void GAUXD1(std::int32_t record, std::span<std::int32_t, 3> ints) {
  pg::sized(A().type, record, "GAUXD1").geti(A().group1, ints.data(), 3);
}

void GAUXD2(std::int32_t record, std::span<std::int32_t, 2> ints, std::span<float, 3> reals) {
  const pg::Rec r = pg::sized(A().type, record, "GAUXD2");
  r.geti(A().group2_ints, ints.data(), 2);
  r.getr(A().group2_reals, reals.data(), 3);
}

void GAUXD3(std::int32_t record, std::int32_t& ivalue, float& rvalue,
            std::span<std::int32_t, 2> pair1, std::span<std::int32_t, 2> pair2,
            std::span<std::int32_t, 4> pointers) {
  const pg::Rec r = pg::sized(A().type, record, "GAUXD3");
  ivalue = r.i(A().group3_int);
  rvalue = r.r(A().group3_real);
  r.geti(A().group3_pair1, pair1.data(), 2);
  r.geti(A().group3_pair2, pair2.data(), 2);
  r.geti(A().group3_ptrs, pointers.data(), 4);
}

void GAUXD4(std::int32_t record, std::span<std::int32_t, 2> pointers) {
  pg::sized(A().type, record, "GAUXD4").geti(A().group4, pointers.data(), 2);
}

// The unnamed second argument is ignored, here and in PAUXLH, which writes the same field.
void GAUXLH(std::int32_t aux, std::int32_t, std::int32_t& head) {
  head = pg::sized(A().type, aux, "GAUXLH").i(A().load_head);
}

void PAUXLH(std::int32_t aux, std::int32_t, std::int32_t head) {
  pg::sized(A().type, aux, "PAUXLH").set(A().load_head, head);
}

}  // namespace blm
